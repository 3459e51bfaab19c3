#include "invoices/InvoiceListReports.h"

#include "invoices/InvoiceRules.h"

namespace invoices::reports {

namespace {

const QString kChooseWarehouse = QStringLiteral("لطفا انبار مورد نظر را انتخاب كنيد. ");
const QString kChooseSupplier = QStringLiteral("لطفا تامين كننده مورد نظر را انتخاب كنيد. ");

bool empty(const Choice &choice)
{
    if (choice.all)
        return false;
    if (!choice.value.isValid() || choice.value.isNull())
        return true;
    return choice.value.typeId() == QMetaType::QString && choice.value.toString().trimmed().isEmpty();
}

// The two combos every window checks, the warehouse or store first.
bool refused(ListReportQuery &result, const Choice &place, const Choice &supplier)
{
    if (empty(place)) {
        result.message = kChooseWarehouse;
        result.focus = OptionField::Warehouse;
    } else if (empty(supplier)) {
        result.message = kChooseSupplier;
        result.focus = OptionField::Supplier;
    }
    return !result.ok();
}

void chosen(db::ReportQuery &q, const QString &column, const Choice &choice)
{
    if (!choice.all)
        q.where(column + QStringLiteral(" = ?"), {choice.value});
}

// A "from" alone asks for that value; with a "to" for the range.
void range(db::ReportQuery &q, const QString &column, const Range &range)
{
    const QString from = range.from.trimmed(), to = range.to.trimmed();
    if (from.isEmpty())
        return;
    if (to.isEmpty())
        q.where(column + QStringLiteral(" = ?"), {from});
    else
        q.between(column, from, to);
}

// Receipt numbers are numbers: "7000" to "50000" holds 10000. A box that
// holds no whole number refuses the query.
bool numberRange(ListReportQuery &result, const QString &column, const Range &range)
{
    const QString from = range.from.trimmed(), to = range.to.trimmed();
    if (from.isEmpty())
        return true;
    bool fromOk = false, toOk = true;
    const qint64 low = from.toLongLong(&fromOk);
    const qint64 high = to.isEmpty() ? low : to.toLongLong(&toOk);
    if (!fromOk || !toOk) {
        result.message = QStringLiteral("شماره رسيد بايد عدد باشد");
        result.focus = OptionField::Numbers;
        return false;
    }
    if (to.isEmpty())
        result.query.where(column + QStringLiteral(" = ?"), {low});
    else
        result.query.between(column, low, high);
    return true;
}

void status(db::ReportQuery &q, int code)
{
    q.where(QStringLiteral("res4f = ?"), {code});
}

} // namespace

ListReportQuery receiptInvoiceQuery(const ReceiptInvoiceOptions &o)
{
    ListReportQuery result;
    if (refused(result, o.warehouse, o.supplier))
        return result;
    db::ReportQuery &q = result.query;
    q.select = QStringLiteral("*");
    q.from = QStringLiteral("vw_k_GetFactor");
    q.orderBy = QStringLiteral("AnbarId, peymankarsn, date, moaserdate");
    chosen(q, QStringLiteral("AnbarId"), o.warehouse);
    if (o.withoutInvoiceOnly)
        q.where(QStringLiteral("COALESCE(FactorNo, '') = ''"));
    chosen(q, QStringLiteral("peymankarsn"), o.supplier);
    range(q, QStringLiteral("COALESCE(FactorNo, '')"), o.invoiceNumbers);
    // Invoice dates count only once a status is chosen: under "همه" the
    // receipts without invoice are listed too.
    if (o.status != ReceiptReportStatus::All)
        range(q, QStringLiteral("date"), o.invoiceDates);
    range(q, QStringLiteral("moaserdate"), o.receiptDates);
    switch (o.status) {
    case ReceiptReportStatus::All: break;
    case ReceiptReportStatus::Void: status(q, StoreVoid); break;
    case ReceiptReportStatus::Temporary: status(q, StoreTemporary); break;
    case ReceiptReportStatus::Final: status(q, StoreFinal); break;
    }
    return result;
}

ListReportQuery invoiceListQuery(const InvoiceListOptions &o)
{
    ListReportQuery result;
    if (refused(result, o.warehouse, o.supplier))
        return result;
    db::ReportQuery &q = result.query;
    q.select = QStringLiteral("*");
    q.from = QStringLiteral("vw_k_GetFactor");
    q.orderBy = QStringLiteral("PeymankarNo, date, FactorNo");
    chosen(q, QStringLiteral("AnbarId"), o.warehouse);
    chosen(q, QStringLiteral("peymankarsn"), o.supplier);
    if (!numberRange(result, QStringLiteral("ShomarehNo"), o.receiptNumbers))
        return result;
    range(q, QStringLiteral("date"), o.invoiceDates);
    switch (o.status) {
    case InvoiceReportStatus::All: break;
    case InvoiceReportStatus::Void: status(q, StoreVoid); break;
    case InvoiceReportStatus::Temporary: status(q, StoreTemporary); break;
    case InvoiceReportStatus::Final: status(q, StoreFinal); break;
    case InvoiceReportStatus::Approved: status(q, StoreApproved); break;
    case InvoiceReportStatus::FinalOrApproved: q.where(QStringLiteral("res4f >= ?"), {int(StoreFinal)}); break;
    }
    QVariantList kinds;
    if (o.cashPaid)
        kinds << QVariant::fromValue(kCashPaidMode);
    if (o.notCashPaid)
        kinds << QVariant::fromValue(kStoreMode);
    q.inList(QStringLiteral("NoeFactorId"), kinds);
    if (o.unsettledOnly)
        q.where(QStringLiteral("DarkhastCheckSn IS NULL"));
    return result;
}

ListReportQuery storeInvoiceQuery(const StoreInvoiceOptions &o)
{
    ListReportQuery result;
    if (refused(result, o.store, o.supplier))
        return result;
    db::ReportQuery &q = result.query;
    q.select = QStringLiteral("*");
    q.from = QStringLiteral("VW_Rpt_Factor");
    q.orderBy = QStringLiteral("KelvandarId, date, FactorNo");
    chosen(q, QStringLiteral("KelvandarId"), o.store);
    chosen(q, QStringLiteral("PeymankarNo"), o.supplier);
    range(q, QStringLiteral("FactorNo"), o.invoiceNumbers);
    range(q, QStringLiteral("date"), o.invoiceDates);
    switch (o.status) {
    case StoreReportStatus::All: break;
    case StoreReportStatus::Void: status(q, StoreVoid); break;
    case StoreReportStatus::Temporary: status(q, StoreTemporary); break;
    case StoreReportStatus::Final: status(q, StoreFinal); break;
    case StoreReportStatus::Approved: status(q, StoreApproved); break;
    case StoreReportStatus::DocumentIssued: status(q, StoreDocumentIssued); break;
    }
    return result;
}

} // namespace invoices::reports
