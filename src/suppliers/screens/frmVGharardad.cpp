/*
 * Lists contract rows by the filters the user sets and leads from a row to its contract. The
 * constructor adds the filter boxes to the panel of the base screen; composeQuery() later reads
 * them into a ContractsReportFilter, from which the query is made. The base screen's current row
 * governs the button that opens the contract screen. Closing unbinds the combos before the base
 * class handles the event.
 */
#include "suppliers/screens/frmVGharardad.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "reports/rptPrintGrid.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/ContractsReport.h"
#include "suppliers/screens/frmGharardad.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The captions and hidden columns come from the same module as the query, so a change to the
// query's columns is made there and not in this screen.
QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVGharardad");
    d.caption = QStringLiteral("گزارش قراردادها");
    d.helpPage = QStringLiteral("Html\\Re Gharardad.htm");
    d.dateCaption = QStringLiteral("تاريخ قرارداد");
    d.columnCaptions = suppliers::contractsReportCaptions();
    d.hiddenColumns = suppliers::contractsReportHidden();
    d.prints = true;
    return d;
}

} // namespace

frmVGharardad::frmVGharardad(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    lstAnbar = new QListWidget(this);
    lstAnbar->setObjectName(QStringLiteral("lstAnbar"));
    lstAnbar->setSelectionMode(QAbstractItemView::MultiSelection);
    // Both ends of the range offer the same goods in code order, so that From and To are picked
    // from one list.
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode");
    dbcFKala = reportparts::rangeBox(this, QStringLiteral("dbcFKala"), goods, QStringLiteral("KalaCode"),
                                     QStringLiteral("Dsc"));
    dbcTKala = reportparts::rangeBox(this, QStringLiteral("dbcTKala"), goods, QStringLiteral("KalaCode"),
                                     QStringLiteral("Dsc"));
    queryfilters::pairRange(dbcFKala, dbcTKala);
    dbcFPeymankar = new QComboBox(this);
    dbcFPeymankar->setObjectName(QStringLiteral("dbcFPeymankar"));
    // The box accepts typed text, which need not match an entry; composeQuery() therefore asks for
    // the listed value and not for the text.
    dbcFPeymankar->setEditable(true);
    optReceived = reportparts::option(QStringLiteral("optReceived"), QStringLiteral("رسيد شده"));
    optNotReceived = reportparts::option(QStringLiteral("optNotReceived"), QStringLiteral("رسيد نشده"));
    optBoth = reportparts::option(QStringLiteral("optBoth"), QStringLiteral("هر دو"));
    // Starting on "both" means the first search is not narrowed by receipts.
    optBoth->setChecked(true);
    auto *receipts = new QGroupBox(QStringLiteral("وضعيت رسيد"), this);
    auto *receiptsLayout = new QVBoxLayout(receipts);
    // Adding the buttons to this layout gives them the group box as common parent, and Qt makes
    // radio buttons with one parent exclude one another.
    for (QRadioButton *o : {optReceived, optNotReceived, optBoth})
        receiptsLayout->addWidget(o);

    auto *types = new QWidget(this);
    auto *typesLayout = new QVBoxLayout(types);
    typesLayout->addWidget(new QLabel(QStringLiteral("نوع قرارداد"), types));
    typesLayout->addWidget(lstAnbar);
    filterPanel()->addWidget(types);
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("كالا"), dbcFKala, dbcTKala));
    auto *supplier = new QGroupBox(QStringLiteral("پيمانكار"), this);
    (new QVBoxLayout(supplier))->addWidget(dbcFPeymankar);
    filterPanel()->addWidget(supplier);
    filterPanel()->addWidget(receipts);

    cmdRojooFactor = new QPushButton(QStringLiteral("رجوع به قرارداد"), this);
    cmdRojooFactor->setObjectName(QStringLiteral("cmdRojooFactor"));
    // Stays disabled until currentRowChanged() finds rows in the viewer.
    cmdRojooFactor->setEnabled(false);
    addCommand(cmdRojooFactor);
    connect(cmdRojooFactor, &QPushButton::clicked, this, &frmVGharardad::cmdRojooFactor_Click);

    // Without a connection the constructor stops here: the controls exist and are laid out, but
    // the type list and the supplier box remain empty.
    if (!gMainConnection)
        return;
    db::Database &d = gMainConnection->db();
    queryfilters::fillKeyedList(
        lstAnbar, d.query(QStringLiteral("SELECT NoeGharardadSN, Sharh FROM tNoeGharardad ORDER BY Sharh")),
        QStringLiteral("NoeGharardadSN"), QStringLiteral("Sharh"));
    // Offers just the suppliers linked to the current unit in tKelvandarXPeymankar. The unit's key
    // is bound to the placeholder.
    gMainConnection->BindComponent(
        dbcFPeymankar,
        QStringLiteral("SELECT PeymankarSN, Sharh, PeymankarNo FROM tPeymankar WHERE PeymankarSN IN"
                       " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?)"
                       " ORDER BY Sharh"),
        QStringLiteral("PeymankarSN"), QStringLiteral("Sharh"), {QVariant::fromValue(gKelvandarSN)});
    // No supplier is preselected, so a search is limited to one supplier only after the user has
    // picked it.
    dbcFPeymankar->setCurrentIndex(-1);
}

// Collects the filters anew on each call, so the query follows the controls as they stand at that
// moment.
std::optional<db::ReportQuery> frmVGharardad::composeQuery()
{
    suppliers::ContractsReportFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.types = queryfilters::selectedKeys(lstAnbar);
    // A box whose text matches none of its entries adds no condition.
    const auto code = [](const QComboBox *c) -> std::optional<Decimal> {
        const QVariant v = queryfilters::listedValue(c);
        if (!v.isValid())
            return std::nullopt;
        // The filter takes goods codes as numbers, so the number at the start of the listed value
        // is used.
        return db::ReportQuery::leadingNumber(v.toString());
    };
    f.fromGoodsCode = code(dbcFKala);
    f.toGoodsCode = code(dbcTKala);
    // The supplier is left unset unless the box holds a listed entry.
    if (const QVariant v = queryfilters::listedValue(dbcFPeymankar); v.isValid())
        f.supplier = Key::fromVariant(v);
    // With optBoth checked neither branch runs and the filter keeps its default for receipts.
    if (optReceived->isChecked())
        f.receipts = suppliers::ContractsReportFilter::Receipts::Received;
    else if (optNotReceived->isChecked())
        f.receipts = suppliers::ContractsReportFilter::Receipts::NotReceived;
    // The condition's text and its values belong together: both go into the same filter, and one
    // must not be changed without the other.
    f.subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("Res1f"), f.subUnitValues);
    return suppliers::contractsReportQuery(f);
}

// The viewer may still be null here, which counts as having no rows.
void frmVGharardad::currentRowChanged()
{
    cmdRojooFactor->setEnabled(Viewer && Viewer->HasRows());
}

void frmVGharardad::cmdRojooFactor_Click()
{
    rowkit::Grid *g = Viewer ? Viewer->Grid() : nullptr;
    // A current row above FixedRows() is a heading and has no contract. With one fixed row, row 0
    // is refused and row 1 is the first accepted.
    if (!g || !Viewer->HasRows() || g->Row() < g->FixedRows())
        return;
    const QVariant contract = Viewer->FieldValue(QStringLiteral("GharardadSN"), g->Row());
    // The contract screen opens inside the main window's MDI area; without a main window the click
    // does nothing.
    QMdiArea *area = mdiMain::instance() ? mdiMain::instance()->mdiArea() : nullptr;
    if (!area)
        return;
    frmGharardad *screen = frmGharardad::DefaultInstance(area);
    // SearchGharardad() takes no argument, so the key has to be set on the screen before the call.
    screen->pSearchGharardadSN = contract;
    screen->SearchGharardad();
}

reports::rptPrintGrid *frmVGharardad::PrintGrid()
{
    return PrintViewerGrid();
}

// The print window is already shown by PrintGrid(), so its pointer is not needed here.
void frmVGharardad::CmdPrint_Click()
{
    PrintGrid();
}

void frmVGharardad::closeEvent(QCloseEvent *event)
{
    // Unbinding is done before the base class handles the close, while the boxes still exist.
    if (gMainConnection)
        reportparts::unbind({dbcFPeymankar, dbcFKala, dbcTKala});
    QueryScreen::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmVGharardad);
