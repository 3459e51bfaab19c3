#pragma once
// The rules of cheque requests below their screen: the statuses, the order
// number by which the treasury knows a request, which invoices and
// contracts a line may cover and what of them is still free to request,
// which warehouse documents a deduction may take and their rial value, and
// the request's amount. The procedures and the write guards decide by these.

#include "db/Decimal.h"
#include "db/Key.h"
#include "invoices/ChequeRequestCodes.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

namespace payments::cheques {

// A number box's text as stored: empty stays NULL (nullopt), a whole
// number > 0 becomes its plain digits; anything else is refused (false).
struct StoredNumber {
    bool valid = true;
    std::optional<QString> digits;
};
StoredNumber storedNumber(const QVariant &value);

// What an invoice or a contract holds for cheque requests: its amount, what
// requests that are not void already ask of it (the line `exceptLine` left
// out), and the remainder.
struct Remainder {
    Decimal total;
    Decimal requested;
    Decimal remainder;
};
// Exactly one of `invoice` and `contract` is valid. With `lock` the invoice
// or contract row is held until the transaction ends (PostgreSQL), so two
// claims on it wait for each other. Empty when it does not exist.
std::optional<Remainder> remainderOf(db::Database &db, Key invoice, Key contract, Key exceptLine, bool lock = false);

// The invoices a line of a request of `supplier` is offered: final (Res4f
// 2 or more), not void, issued by the supplier, dated after 13910101, in
// no currency (CurrencyID empty: their payable is no rial amount), paid
// through cheque requests and not the petty cash (invoices::payer), on no
// line of a request that is not void, plus `ownInvoice` (the line's own).
// A condition on tFactor aliased "f"; its values follow in `params`.
QString offeredInvoicesCondition(Key supplier, Key ownInvoice, QVariantList &params);
// The supplier's production contracts that are not void. A condition on
// tGharardad aliased "g".
QString offeredContractsCondition(Key supplier, QVariantList &params);
bool invoiceOffered(db::Database &db, Key invoice, Key supplier, Key ownInvoice);
bool contractOffered(db::Database &db, Key contract, Key supplier);

// The pick lists of a line, one builder for every moment the screen binds
// them (a header row shown, a line shown, New, Edit, the focus on the box):
// what the request's supplier is offered plus the line's own invoice or
// contract; nothing without a supplier. Columns: the key, the text shown
// (FactorNoName / GharardadNoName) and the number. `params` receives the
// values of the marks.
QString invoicePickList(Key supplier, Key ownInvoice, QVariantList &params);
QString contractPickList(Key supplier, Key ownContract, QVariantList &params);

// The suppliers a request may name: parties of a final price list or of a
// production contract that is not void. A condition on tPeymankar.
QString supplierCondition();
bool supplierOffered(db::Database &db, Key supplier);
// The cost types a request may name. A condition on tHazineh.
QString costTypeCondition();
bool costTypeOffered(db::Database &db, Key costType);

// The warehouse documents a deduction of `kind` on a request of `supplier`
// is offered: documents of that kind of the supplier's party
// (VW_Asnad_Reject), set against no request that is not void but by the
// deduction `ownDeduction` itself. A condition on VW_Asnad_Reject aliased
// "r"; nothing without a kind or a supplier.
QString offeredDocumentsCondition(Key kind, Key supplier, Key ownDeduction, QVariantList &params);
// The pick list of a deduction's document: SanadSN, Shomareh.
QString documentPickList(Key kind, Key supplier, Key ownDeduction, QVariantList &params);

// The rial value of a warehouse document as a deduction of `kind`: its rows
// in force, each quantity times its unit value, rounded to rials; empty
// when the document is not one of that kind.
std::optional<Decimal> documentRialValue(db::Database &db, Key kind, Key document);
// The same value of any warehouse document, whatever its kind.
Decimal rialValue(db::Database &db, Key document);

// The amount an invoice of table alias `alias` is requested and owed at:
// store invoices keep it in Price, the others in Mablagh.
QString invoiceAmountSql(const QString &alias);

// Lines less deductions. `exceptLine`/`exceptDeduction`: a row about to be
// deleted.
struct Covered {
    Decimal lines, deductions;
    bool hasLines = false, hasDeductions = false;
    Decimal amount() const { return lines - deductions; }
};
Covered covered(db::Database &db, Key request, Key exceptLine = {}, Key exceptDeduction = {});
// Lines less deductions: the request's amount as stored. Writes it and
// returns it.
Decimal writeTotal(db::Database &db, Key request, Key exceptLine = {}, Key exceptDeduction = {});
// Where the site computes the amount (AutoTotalChequePrice): the amount of
// a request with rows follows them; one without rows (cost type 2.111)
// keeps the amount it was given.
void followRows(db::Database &db, Key request);

// The join of the requests of alias "d" to the one pay order of their
// number each shows, as _vw_Khazaneh_PayOrder "o": the live one, or the
// latest when none is live (a request taken back and confirmed again after
// the treasury cancelled its first pay order has two).
QString shownPayOrderJoin();

// The request's order number (orderNumberSql); 0 when it has none.
qint64 orderNumber(db::Database &db, Key request);
// Whether the treasury holds a live pay order of the request: in local
// mode its own pay orders say so; a remote treasury's cannot be read here,
// and a request that was handed its pay code is held by it.
bool payOrderHeld(db::Database &db, Key request);
// Why no deduction of the request is added, changed or deleted, or nothing:
// the live pay order pays what its lines less its deductions came to.
std::optional<QString> heldDeductionRefusal(db::Database &db, Key request);

// The header's rules on save, each tested whatever the others give: the
// messages of those that fail (empty when none does). Dates "yyyymmdd".
QStringList headerRefusals(const QString &payOrderType, const QString &date, const QString &needDate,
                           const QString &today);

// The settlement days of the supplier's final price list in force at the
// date (latest AzDate); 0 when none.
int settlementDays(db::Database &db, Key supplier, const QString &date);

} // namespace payments::cheques
