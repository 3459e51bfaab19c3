/*
 * Defines three store-invoice report windows on top of frmRptFactorOptions: the comparison of
 * invoices with receipts, the invoice list and the store's invoice view. Their constructors supply
 * the design and add date ranges and checks; query() packs the choices for a query builder, and
 * show() wraps the rows in the matching print. The shared base runs query(), then the read, then
 * show(). The status captions and the status enums are tied by position, so they have to change
 * together.
 */
#include "invoices/reports/frmRptFactors.h"

#include "db/ServerToday.h"
#include "framework/Globals.h"
#include "invoices/prints/rptInvoiceLists.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportWindow.h"
#include "shell/ScreenRegistry.h"

#include <QCheckBox>

namespace invoices::reports {

namespace {

// The columns selected here must include AnbarSN and Dsc, which the designs using this query name
// as key and text of the combo.
const QString kWarehouses = QStringLiteral("SELECT AnbarSN, Dsc FROM Anbar.aAnbar ORDER BY AnbarCode");

// Keeps the year of the server's eight-digit date and appends month 01, day 01: 14030517 gives
// 14030101.
QString yearStart()
{
    return db::serverToday(gMainConnection->db()).left(4) + QStringLiteral("0101");
}

// The cast checks nothing: the third caption has index 2 and becomes the enumerator of value 2.
// Inserting or moving a caption without the same change in the enum would silently select another
// status.
template <typename Status>
Status status(int index)
{
    return static_cast<Status>(index);
}

} // namespace

// The final true sets noRowsMessage, so an empty comparison gives a message and no window.
frmRptFactor::frmRptFactor(QWidget *parent)
    : frmRptFactorOptions({"frmRptFactor", QStringLiteral("گزارش مقايسه فاكتور با رسيد"), QStringLiteral("انبار"),
                           kWarehouses, QStringLiteral("AnbarSN"), QStringLiteral("Dsc"), QStringLiteral("PeymankarSN"),
                           {QStringLiteral("همه"), QStringLiteral("ابطال"), QStringLiteral("موقت"),
                            QStringLiteral("نهائي")},
                           true},
                          parent)
{
    // The order of these calls is the order on screen: the check, the invoice dates, then the
    // receipt dates, all above the statuses.
    chkNotFactor = addCheck("chkNotFactor", QStringLiteral("فقط رسيد هايي كه فاكتور آنها صادر نشده است"));
    invoiceDates = addDates(QStringLiteral("از تاريخ فاكتور"), QStringLiteral("تا تاريخ فاكتور"), QStringLiteral("13900101"));
    receiptDates = addDates(QStringLiteral("از تاريخ رسيد"), QStringLiteral("تا تاريخ رسيد"), QStringLiteral("13900101"));
}

ListReportQuery frmRptFactor::query() const
{
    // The values fill the filter by position. The two date ranges have the same type, so swapping
    // them would still compile and would filter invoices by receipt dates.
    return receiptInvoiceQuery({placeChoice(), chkNotFactor->isChecked(), supplierChoice(), numbers(),
                                dates(invoiceDates), dates(receiptDates), status<ReceiptReportStatus>(statusIndex())});
}

::reports::ReportWindow *frmRptFactor::show(db::RecordSet rows)
{
    return prepare(new ::reports::ReportWindow(RptFactor(printLabels())), std::move(rows));
}

// This design has six statuses against the four of frmRptFactor, which is why it converts its
// index to a different enum. An empty result still opens the report.
frmRptFactors::frmRptFactors(QWidget *parent)
    : frmRptFactorOptions({"frmRptFactors", QStringLiteral("گزارش فاكتور"), QStringLiteral("فروشگاه"), kWarehouses,
                           QStringLiteral("AnbarSN"), QStringLiteral("Dsc"), QStringLiteral("PeymankarSN"),
                           {QStringLiteral("همه"), QStringLiteral("ابطال"), QStringLiteral("موقت"),
                            QStringLiteral("نهائي"), QStringLiteral("تاييدمالي"), QStringLiteral("نهايي و تاييد")},
                           false},
                          parent)
{
    // The range opens on the first day of the current year instead of a fixed date.
    invoiceDates = addDates(QStringLiteral("از تاريخ فاكتور"), QStringLiteral("تا تاريخ فاكتور"), yearStart());
    chkNaghdi = addCheck("chkNaghdi", QStringLiteral("نقدي تنخواهي"));
    chkGheirNaghdi = addCheck("chkGheirNaghdi", QStringLiteral("غير نقدي"));
    chkNotSettled = addCheck("chkNotSettled", QStringLiteral("فقط نمايش فاكتورهاي تسويه نشده"));
    chkBySupplier = addCheck("chkBySupplier", QStringLiteral("نمايش سرجمع به تفكيك تامين كننده"));
}

ListReportQuery frmRptFactors::query() const
{
    // chkBySupplier is left out because it does not change which rows are read; show() passes it
    // to the print.
    return invoiceListQuery({placeChoice(), supplierChoice(), numbers(), dates(invoiceDates),
                             status<InvoiceReportStatus>(statusIndex()), chkNaghdi->isChecked(),
                             chkGheirNaghdi->isChecked(), chkNotSettled->isChecked()});
}

::reports::ReportWindow *frmRptFactors::show(db::RecordSet rows)
{
    // The shared labels are taken as a copy, and the supplier totals flag is added before the
    // print is built from it.
    InvoiceListPrint print = printLabels();
    print.bySupplier = chkBySupplier->isChecked();
    return prepare(new ::reports::ReportWindow(RptFactors(print)), std::move(rows));
}

// Here the place is a row of tKelvandar rather than a warehouse, and the supplier combo yields
// PeymankarNo instead of PeymankarSN. storeInvoiceQuery therefore receives a supplier number, and
// the two keys must not be exchanged.
FrmRptFactorView::FrmRptFactorView(QWidget *parent)
    : frmRptFactorOptions({"FrmRptFactorView", QStringLiteral("نمايش فاکتور ها"), QStringLiteral("فروشگاه"),
                           QStringLiteral("SELECT KelvandarSN, Sharh FROM tKelvandar ORDER BY KelvandarNO"),
                           QStringLiteral("KelvandarSN"), QStringLiteral("Sharh"), QStringLiteral("PeymankarNo"),
                           {QStringLiteral("همه"), QStringLiteral("ابطال"), QStringLiteral("موقت"),
                            QStringLiteral("نهائي"), QStringLiteral("تاييد مالي"), QStringLiteral("سند حسابداري")},
                           false},
                          parent)
{
    invoiceDates = addDates(QStringLiteral("از تاريخ"), QStringLiteral("تا تاريخ"), yearStart());
}

ListReportQuery FrmRptFactorView::query() const
{
    // The short filter matches what this window offers: it adds one date range and no checks to
    // the shared options.
    return storeInvoiceQuery({placeChoice(), supplierChoice(), numbers(), dates(invoiceDates),
                              status<StoreReportStatus>(statusIndex())});
}

::reports::ReportWindow *FrmRptFactorView::show(db::RecordSet rows)
{
    return prepare(new ::reports::ReportWindow(RPTFactorview(printLabels())), std::move(rows));
}

} // namespace invoices::reports

using invoices::reports::frmRptFactor;
using invoices::reports::frmRptFactors;
using invoices::reports::FrmRptFactorView;
// The using declarations above let the macro take the plain class names outside the namespace. The
// first two names differ by a final s and stand for different reports.
KEL_REGISTER_SCREEN(frmRptFactor);
KEL_REGISTER_SCREEN(frmRptFactors);
KEL_REGISTER_SCREEN(FrmRptFactorView);
