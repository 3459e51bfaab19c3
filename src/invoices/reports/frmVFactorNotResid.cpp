/*
 * Lists invoice lines without a receipt and leads from a row to its invoice. The constructor
 * builds the filters for invoice types, goods, one supplier and status, and composeQuery() reads
 * them into an UnreceivedLinesFilter for the unit in gKelvandarSN. currentRowChanged() enables the
 * button only while there are rows. A click takes the hidden FactorSN of the current row and hands
 * it to a frmFactor screen, which is found or made on the spot.
 */
#include "invoices/reports/frmVFactorNotResid.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/screens/frmFactor.h"
#include "invoices/ReceiptComparisonReports.h"
#include "invoices/reports/frmReportFilters.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVFactorNotResid");
    d.caption = QStringLiteral("گزارش فاكتورهاي رسيد نشده");
    d.helpPage = QStringLiteral("Html\\Re Factor Resid Nashode.htm");
    d.dateCaption = QStringLiteral("تاريخ فاكتور");
    // Splits into 13 entries: an empty one first, ten captions, and two empty ones at the end, as
    // many as there are hidden columns.
    d.columnCaptions =
        QStringLiteral(
            "|نوع فاكتور|شماره فاكتور|تاريخ فاكتور|صادركننده|طرف حساب مالي|كد كالا|شرح كالا| واحد | مقدار|وضعيت||")
            .split(u'|');
    // FactorSN is hidden but must stay in the query, because cmdRojooFactor_Click() reads it from
    // the current record.
    d.hiddenColumns = {QStringLiteral("SaderKonandehID"), QStringLiteral("FactorSN")};
    d.chooserName = QStringLiteral("frmVFactorNotResid");
    return d;
}

} // namespace

frmVFactorNotResid::frmVFactorNotResid(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    invoices::reports::goodsBoxes(this, &dbcFKala, &dbcTKala);
    // The value goes through Key::fromVariant() in composeQuery(), so this box works with the key
    // column although its list shows suppliers.
    dbcFPeymankar = invoices::reports::supplierBox(this, QStringLiteral("dbcFPeymankar"), QStringLiteral("PeymankarSN"),
                                                   QStringLiteral("Sharh"));
    optMovaghat = reportparts::option(QStringLiteral("optMovaghat"), QStringLiteral("موقت"));
    optNahaiee = reportparts::option(QStringLiteral("optNahaiee"), QStringLiteral("نهايي"));
    optBoth = reportparts::option(QStringLiteral("optBoth"), QStringLiteral("هر دو"));
    optBoth->setChecked(true);

    filterPanel()->addWidget(invoices::reports::invoiceTypesPanel(this, &lstAnbar));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral(" كالا"), dbcFKala, dbcTKala));
    auto *supplier = new QGroupBox(QStringLiteral("پيمانکار"), this);
    auto *supplierLayout = new QVBoxLayout(supplier);
    supplierLayout->addWidget(new QLabel(QStringLiteral("انتخاب پيمانكار"), supplier));
    supplierLayout->addWidget(dbcFPeymankar);
    filterPanel()->addWidget(supplier);
    auto *status = new QGroupBox(QStringLiteral("وضعيت"), this);
    auto *statusLayout = new QVBoxLayout(status);
    for (QRadioButton *o : {optMovaghat, optNahaiee, optBoth})
        statusLayout->addWidget(o);
    filterPanel()->addWidget(status);

    cmdRojooFactor = screenparts::button(this, QStringLiteral("cmdRojooFactor"), QStringLiteral("رجوع به فاكتور"));
    // Stays off until currentRowChanged() finds rows.
    cmdRojooFactor->setEnabled(false);
    addCommand(cmdRojooFactor);
    connect(cmdRojooFactor, &QPushButton::clicked, this, [this] { cmdRojooFactor_Click(); });
}

frmVFactorNotResid::~frmVFactorNotResid()
{
    // The boxes are still alive here, as Qt deletes child widgets only after this body has run.
    reportparts::unbind({dbcFKala, dbcTKala, dbcFPeymankar});
}

std::optional<db::ReportQuery> frmVFactorNotResid::composeQuery()
{
    invoices::reports::UnreceivedLinesFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    invoices::reports::readTypesAndGoods(f, lstAnbar, dbcFKala, dbcTKala);
    // Without a chosen supplier the value is invalid and f.supplier keeps its default, so no key
    // is made out of nothing.
    if (const QVariant v = queryfilters::listedValue(dbcFPeymankar); v.isValid())
        f.supplier = Key::fromVariant(v);
    using invoices::reports::StatusChoice;
    // Both is the fallback, in line with the option the constructor checks.
    f.status = optMovaghat->isChecked() ? StatusChoice::Temporary
        : optNahaiee->isChecked()       ? StatusChoice::Final
                                        : StatusChoice::Both;
    return invoices::reports::unreceivedLinesQuery(f);
}

void frmVFactorNotResid::currentRowChanged()
{
    // The tests go from the outside in: HasRows() is asked only when the viewer and its inner
    // viewer both exist.
    cmdRojooFactor->setEnabled(Viewer && Viewer->Viewer() && Viewer->HasRows());
}

frmFactor *frmVFactorNotResid::cmdRojooFactor_Click()
{
    // Repeats the test behind the button's state because the method is public and can be called
    // without a click.
    if (!Viewer || !Viewer->HasRows())
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Copied before the other screen comes up, so it stays the invoice of the row that was current
    // at the click.
    const QVariant invoice = Viewer->CurrentRecord().value(u"FactorSN");
    // The invoices screen of the area the report stands in.
    QMdiArea *area = nullptr;
    // Climbs from parent to parent and stops at the first QMdiArea or at the top. The main
    // window's area is the second choice; with neither, the screen opens as a window of its own.
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea *>(w);
    if (!area && mdiMain::instance())
        area = mdiMain::instance()->mdiArea();
    frmFactor *screen = nullptr;
    if (area) {
        screen = frmFactor::DefaultInstance(area);
    } else {
        screen = new frmFactor;
        // This window is given no parent here, so closing it is what frees it.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    }
    screen->setFocus();
    // SearchFactor() takes no argument, so the key has to be in place before the call.
    screen->pSearchFactorSN = invoice;
    screen->SearchFactor();
    // Undoes the setOverrideCursor() above. Qt keeps override cursors on a stack, so a return
    // added between the two would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    return screen;
}

KEL_REGISTER_SCREEN(frmVFactorNotResid);
