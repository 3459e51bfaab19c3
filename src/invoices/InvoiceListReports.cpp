/*
 * Turns the options of three report windows into queries with bound values, or into a refusal with
 * a message and the field to focus. Each builder first passes its two combos through refused, then
 * names its view and order and adds conditions through the shared helpers. A refused result may
 * hold an empty or half-built query, so callers must look at ok() before using it. The helpers add
 * nothing for a choice of "all" or an empty "from", which leaves that column unrestricted.
 */
#include "invoices/InvoiceListReports.h"

#include "invoices/InvoiceRules.h"

namespace invoices::reports {

namespace {

// Also shown when the store of the store report is left empty, because refused serves all three
// windows.
const QString kChooseWarehouse = QStringLiteral("لطفا انبار مورد نظر را انتخاب كنيد. ");
const QString kChooseSupplier = QStringLiteral("لطفا تامين كننده مورد نظر را انتخاب كنيد. ");

// Tells whether a combo still needs an answer. Blank text counts as none, but a number does not: a
// key of 0 passes as chosen.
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
    // The order decides what the user sees: with both combos empty the message and the focus go to
    // the warehouse, and the supplier is asked for on the next try.
    if (empty(place)) {
        result.message = kChooseWarehouse;
        result.focus = OptionField::Warehouse;
    } else if (empty(supplier)) {
        result.message = kChooseSupplier;
        result.focus = OptionField::Supplier;
    }
    // Reads the message just set, so the result must come in without one; an older message would
    // refuse valid choices.
    return !result.ok();
}

// Relies on refused having run first: a null value would become a comparison with NULL, which
// matches no row.
void chosen(db::ReportQuery &q, const QString &column, const Choice &choice)
{
    if (!choice.all)
        q.where(column + QStringLiteral(" = ?"), {choice.value});
}

// A "from" alone asks for that value; with a "to" for the range.
void range(db::ReportQuery &q, const QString &column, const Range &range)
{
    // Trimmed first, so a box holding just spaces counts as empty.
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
    // toOk starts true because an empty "to" is never parsed; fromOk must be earned by the parse
    // below.
    bool fromOk = false, toOk = true;
    // Text such as "12a", or a number beyond 64 bits, leaves fromOk false and ends in the refusal
    // below.
    const qint64 low = from.toLongLong(&fromOk);
    const qint64 high = to.isEmpty() ? low : to.toLongLong(&toOk);
    if (!fromOk || !toOk) {
        result.message = QStringLiteral("شماره رسيد بايد عدد باشد");
        result.focus = OptionField::Numbers;
        return false;
    }
    // low and high are bound as integers, not as the typed text, which is what makes the
    // comparison numeric.
    if (to.isEmpty())
        result.query.where(column + QStringLiteral(" = ?"), {low});
    else
        result.query.between(column, low, high);
    return true;
}

// The choices of the three windows' status combos, in one order: all,
// void, temporary, final, approved; then the invoice list's "final or
// approved" or the store list's "document issued".
enum class StatusChoice { All, Void, Temporary, Final, Approved, FinalOrApproved, DocumentIssued };

// The casts hold as long as the window's enum lists its members in the same order as StatusChoice.
StatusChoice choiceOf(ReceiptReportStatus s) { return StatusChoice(int(s)); }
StatusChoice choiceOf(InvoiceReportStatus s) { return StatusChoice(int(s)); }
StatusChoice choiceOf(StoreReportStatus s)
{
    // DocumentIssued is 5 in the store enum, but 5 in StatusChoice is FinalOrApproved. A plain
    // cast would list final invoices and everything above them, so this member is mapped by name.
    return s == StoreReportStatus::DocumentIssued ? StatusChoice::DocumentIssued : StatusChoice(int(s));
}
// Each assertion checks the last member its enum shares by position, so a member inserted earlier
// in just one of the two enums stops the build.
static_assert(int(ReceiptReportStatus::Final) == int(StatusChoice::Final));
static_assert(int(InvoiceReportStatus::FinalOrApproved) == int(StatusChoice::FinalOrApproved));
static_assert(int(StoreReportStatus::Approved) == int(StatusChoice::Approved));

// The stored status (res4f) the choice asks for; nothing under "all".
template<typename Status>
void status(db::ReportQuery &q, Status chosen)
{
    // The type of the argument picks the choiceOf overload, so one switch serves all three enums.
    switch (choiceOf(chosen)) {
    case StatusChoice::All: break;
    case StatusChoice::Void: q.where(QStringLiteral("res4f = ?"), {int(StoreVoid)}); break;
    case StatusChoice::Temporary: q.where(QStringLiteral("res4f = ?"), {int(StoreTemporary)}); break;
    case StatusChoice::Final: q.where(QStringLiteral("res4f = ?"), {int(StoreFinal)}); break;
    case StatusChoice::Approved: q.where(QStringLiteral("res4f = ?"), {int(StoreApproved)}); break;
    // Takes every status code from StoreFinal upwards, not a list of two codes.
    case StatusChoice::FinalOrApproved: q.where(QStringLiteral("res4f >= ?"), {int(StoreFinal)}); break;
    case StatusChoice::DocumentIssued: q.where(QStringLiteral("res4f = ?"), {int(StoreDocumentIssued)}); break;
    }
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
    // A NULL invoice number and an empty one both count as no invoice.
    if (o.withoutInvoiceOnly)
        q.where(QStringLiteral("COALESCE(FactorNo, '') = ''"));
    chosen(q, QStringLiteral("peymankarsn"), o.supplier);
    // The bounds compare as text: "100" to "20" takes in "1500", because "1" sorts before "2".
    range(q, QStringLiteral("COALESCE(FactorNo, '')"), o.invoiceNumbers);
    // Invoice dates count only once a status is chosen: under "همه" the
    // receipts without invoice are listed too.
    if (o.status != ReceiptReportStatus::All)
        range(q, QStringLiteral("date"), o.invoiceDates);
    // Unlike the invoice dates, the receipt dates apply under every status.
    range(q, QStringLiteral("moaserdate"), o.receiptDates);
    status(q, o.status);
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
    // A refusal here comes after the combo conditions were added, so the query returned with it is
    // incomplete.
    if (!numberRange(result, QStringLiteral("ShomarehNo"), o.receiptNumbers))
        return result;
    range(q, QStringLiteral("date"), o.invoiceDates);
    status(q, o.status);
    // Ticking both boxes asks for either mode. With neither ticked the list goes empty to inList,
    // as the empty type list of the invoice lines report does for every type.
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
    // Matches the supplier's number, where the other two reports match the key peymankarsn; the
    // window must fill this choice accordingly.
    chosen(q, QStringLiteral("PeymankarNo"), o.supplier);
    range(q, QStringLiteral("FactorNo"), o.invoiceNumbers);
    range(q, QStringLiteral("date"), o.invoiceDates);
    status(q, o.status);
    return result;
}

} // namespace invoices::reports
