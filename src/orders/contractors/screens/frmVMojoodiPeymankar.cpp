/*
 * Reports the materials held by contractors, with the columns reshaped for each run. The option
 * buttons choose a display and a calculation kind; composeQuery reads them through Filter, records
 * both in members, and sets captions, hidden columns and widths to match before returning the
 * query. chooserName and PrintCard then depend on those recorded kinds, which describe the last
 * composed run and not necessarily the buttons as they stand now. A further command hands the
 * contractor and the dates to a single performance screen.
 */
#include "orders/contractors/screens/frmVMojoodiPeymankar.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "orders/contractors/screens/frmContractorParts.h"
#include "orders/contractors/prints/dsrPeymankarKardex.h"
#include "orders/contractors/screens/frmVMojoodiPeymankar_2.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

KEL_REGISTER_SCREEN(frmVMojoodiPeymankar);

using namespace contractors;

namespace {

// Column widths in twips by display kind.
QHash<QString, int> stockWidths(StockDisplay display)
{
    // A summary gives each of the two description columns 567 twips more than a detail run, which
    // is one centimetre: 2268 against 1701 for the group and 2552 against 1985 for the goods.
    const bool summary = display == StockDisplay::Summary;
    QHash<QString, int> w{{QStringLiteral("PeymankarNo"), 567},
                          {QStringLiteral("Sharh"), 1418},
                          {QStringLiteral("MavadGorooheKalaCode"), 851},
                          {QStringLiteral("MavadKalaCode"), 851},
                          {QStringLiteral("MavadGKalaDsc"), summary ? 2268 : 1701},
                          {QStringLiteral("MavadKalaDsc"), summary ? 2552 : 1985},
                          {QStringLiteral("MavadVahed"), 737}};
    // The figure columns share one width, 1247 twips or about 2.2 cm. The two stock columns are
    // added by name because they are listed apart from materialFigureColumns.
    for (const QString &figure : materialFigureColumns()
             + QStringList{QStringLiteral("MojoodiPeymankar"), QStringLiteral("MojoodiPeymankarSakhtar")})
        w.insert(figure, 1247);
    return w;
}

QueryScreenDesign stockDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVMojoodiPeymankar");
    d.caption = QStringLiteral("گزارش موجودي پيمانکار");
    d.dateCaption = QStringLiteral("تاريخ محاسبه");
    // The opening look is summary by group, the same pair that m_display and m_calculation start
    // with. Keep them in step, since chooserName may be read before the first run; composeQuery
    // replaces captions, hidden columns and widths later.
    d.columnCaptions = materialStockCaptions(StockDisplay::Summary, StockCalculation::ByGroup);
    d.hiddenColumns = materialStockHidden(StockCalculation::ByGroup);
    d.mergedColumns = {QStringLiteral("PeymankarSN"), QStringLiteral("PeymankarNo"), QStringLiteral("Sharh")};
    d.prints = true;
    d.columnWidths = stockWidths(StockDisplay::Summary);
    d.headerHeight = 851;
    d.wordWrap = true;
    return d;
}

// Turns a chosen goods code into a number and keeps "none chosen" as an invalid variant. Without
// the isValid test an empty box would turn into code 0 and act as a real limit. A text code such
// as "00123" becomes 123.
QVariant goodsCode(const QComboBox *box)
{
    const QVariant v = queryfilters::listedValue(box);
    return v.isValid() ? QVariant(v.toLongLong()) : QVariant();
}

} // namespace

frmVMojoodiPeymankar::frmVMojoodiPeymankar(QWidget *parent) : QueryScreen(stockDesign(), parent)
{
    using reportparts::option;
    dbcFPeymankar = contractorBox(this, QStringLiteral("dbcFPeymankar"));
    auto *contractor = new QGroupBox(QStringLiteral("پيمانكار"), this);
    contractor->setObjectName(QStringLiteral("Frame1"));
    (new QHBoxLayout(contractor))->addWidget(dbcFPeymankar);
    filterPanel()->addWidget(contractor);

    // This call sets the four box pointers, so it has to come before the range frames that take
    // them.
    reportparts::groupAndGoodsBoxes(this, &dbcFGkala, &dbcTGKala, &dbcFKala, &dbcTKala);
    auto *goods = reportparts::rangeFrame(this, QStringLiteral("كالاي مواد"), dbcFKala, dbcTKala);
    goods->setObjectName(QStringLiteral("fraKala"));
    filterPanel()->addWidget(goods);

    optKholase = option(QStringLiteral("optKholase"), QStringLiteral("خلاصه"));
    optTafsili = option(QStringLiteral("optTafsili"), QStringLiteral("تفصيلي"));
    auto *display = reportparts::optionFrame(this, QStringLiteral("نوع نمايش"), optKholase, optTafsili, true);
    display->setObjectName(QStringLiteral("fraSarjam"));
    filterPanel()->addWidget(display);

    auto *groups = reportparts::rangeFrame(this, QStringLiteral("گروه كالاي مواد"), dbcFGkala, dbcTGKala);
    groups->setObjectName(QStringLiteral("Frame3"));
    filterPanel()->addWidget(groups);

    optKala = option(QStringLiteral("optKala"), QStringLiteral("بر اساس كالا"));
    optGorooh = option(QStringLiteral("optGorooh"), QStringLiteral("براساس گروه كالا"));
    auto *calculation = reportparts::optionFrame(this, QStringLiteral("نوع محاسبه"), optKala, optGorooh, false);
    calculation->setObjectName(QStringLiteral("Frame4"));
    filterPanel()->addWidget(calculation);
    // By group the goods range means nothing: it is emptied and disabled.
    const auto goodsFollow = [this] {
        const bool byGoods = optKala->isChecked();
        // Index and text are both cleared, so that no typed code stays visible in a disabled box.
        // Going back to goods enables the boxes but does not bring the old range back.
        if (!byGoods) {
            dbcFKala->setCurrentIndex(-1);
            dbcFKala->setEditText(QString());
            dbcTKala->setCurrentIndex(-1);
            dbcTKala->setEditText(QString());
        }
        dbcFKala->setEnabled(byGoods);
        dbcTKala->setEnabled(byGoods);
    };
    connect(optKala, &QRadioButton::toggled, this, goodsFollow);
    // The toggled signal comes only with a change, so the starting state has to be applied once by
    // hand.
    goodsFollow();

    cmdMojoodiPeymankar =
        screenparts::button(this, QStringLiteral("cmdMojoodiPeymankar"), QStringLiteral("گزارش عملكرد پيمانكار"));
    addCommand(cmdMojoodiPeymankar);
    connect(cmdMojoodiPeymankar, &QPushButton::clicked, this, [this] { cmdMojoodiPeymankar_Click(); });
}

MaterialStockFilter frmVMojoodiPeymankar::Filter() const
{
    MaterialStockFilter f;
    f.period.unit = gKelvandarSN;
    f.period.contractor = queryfilters::listedValue(dbcFPeymankar);
    f.period.from = FromDate();
    f.period.to = ToDate();
    f.fromGroup = queryfilters::listedValue(dbcFGkala);
    f.toGroup = queryfilters::listedValue(dbcTGKala);
    // Each pair is decided by one button: anything but optTafsili means summary, and anything but
    // optKala means by group.
    f.display = optTafsili->isChecked() ? StockDisplay::Detail : StockDisplay::Summary;
    f.calculation = optKala->isChecked() ? StockCalculation::ByGoods : StockCalculation::ByGroup;
    // By group the goods limits keep their default values, so the query does not depend on the
    // state of the goods boxes.
    if (f.calculation == StockCalculation::ByGoods) {
        f.fromGoods = goodsCode(dbcFKala);
        f.toGoods = goodsCode(dbcTKala);
    }
    return f;
}

QString frmVMojoodiPeymankar::chooserName() const
{
    // Built from the kinds of the last composed run, so each of the four pairs of display and
    // calculation has its own stored column choice.
    return QStringLiteral("frmVMojoodiPeymankar\\%1\\%2").arg(int(m_display)).arg(int(m_calculation));
}

std::optional<db::ReportQuery> frmVMojoodiPeymankar::composeQuery()
{
    if (!gMainConnection)
        return std::nullopt;
    const MaterialStockFilter f = Filter();
    // Recorded before the columns are set up, as chooserName and PrintCard must describe the run
    // being composed even if the buttons are changed afterwards.
    m_display = f.display;
    m_calculation = f.calculation;
    setColumnCaptions(materialStockCaptions(f.display, f.calculation));
    setHiddenColumns(materialStockHidden(f.calculation));
    setColumnWidths(stockWidths(f.display));
    return materialStockQuery(gMainConnection->db(), f);
}

reports::ReportWindow *frmVMojoodiPeymankar::PrintCard()
{
    // The card needs a run already made, in detail and by group. The button is tested besides the
    // recorded kind, so switching to goods after such a run also withholds the card until the user
    // switches back.
    if (Viewer->SQLSelect().isEmpty() || m_display != StockDisplay::Detail || !optGorooh->isChecked()
        || m_calculation != StockCalculation::ByGroup)
        return nullptr;
    return showPeymankarKardex(Viewer->Sql(), Viewer->SqlParams(), txtFDate->text(), txtTDate->text());
}

frmVMojoodiPeymankar_2 *frmVMojoodiPeymankar::cmdMojoodiPeymankar_Click()
{
    // One performance screen: an open one takes the new values.
    static QPointer<frmVMojoodiPeymankar_2> open;
    if (!open)
        open = new frmVMojoodiPeymankar_2;
    frmVMojoodiPeymankar_2 *performance = open;
    performance->takeOver(queryfilters::listedValue(dbcFPeymankar), txtFDate->text(), txtTDate->text());
    screenparts::showSingle(performance);
    return performance;
}

void frmVMojoodiPeymankar::closeEvent(QCloseEvent *event)
{
    reportparts::unbind({dbcFPeymankar, dbcFKala, dbcTKala, dbcFGkala, dbcTGKala});
    QueryScreen::closeEvent(event);
}
