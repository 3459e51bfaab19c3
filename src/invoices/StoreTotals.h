#pragma once
// The money of a store invoice as its lines hold it. Each priced line keeps
// its amount, quantity x unit price rounded once to four places, in
// GheymateVahed; its discount, its share of the whole-invoice discount and
// its tax are stored amounts too. Everything else is summed from these same
// rounded amounts: the header's totals, the accounting document's debit and
// credit (FactorFinDoc) and the cash-paid invoice's payment request.
//
// Every write that changes a line's money or the whole-invoice discount
// ends with totalsFromLines, inside its own transaction, so the header never
// goes stale; a status move refuses an invoice whose header and lines
// disagree (totalsRefusal).

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace invoices::store {

// The line's amount as stored: quantity x unit price, rounded once.
Decimal lineAmount(Decimal quantity, Decimal fee);

// Spreads the header's whole-invoice discount (vDiscount) over the priced
// lines by their nets (amount less discount plus tax), in line order, the
// last priced line taking what the rounding left; unpriced lines take none.
// `leavingOut`: a line a delete is about to remove.
void spreadWholeDiscount(db::Database &db, Key invoice, std::optional<Key> leavingOut = std::nullopt);

// The header's TotalPrice, Discount, Vat and Price from the lines (Σ amount,
// Σ discount, Σ tax, Σ amount - discount - share of the whole discount +
// tax); a cash-paid invoice's live payment request follows Price.
void totalsFromLines(db::Database &db, Key invoice, std::optional<Key> leavingOut = std::nullopt);

// Why the invoice's header and lines disagree, or nothing: a line not
// priced, a line whose amount is not its quantity x unit price, a
// whole-invoice discount not spread over the lines or above what it
// discounts, header totals other than the lines' sums.
std::optional<QString> totalsRefusal(db::Database &db, Key invoice);

// Why the invoice's whole-invoice discount is above what it discounts (the
// lines' amounts less their discounts plus their tax: the payable would be
// below zero), or nothing. From final on every write of an invoice's money
// keeps it so.
std::optional<QString> wholeDiscountRefusal(db::Database &db, Key invoice);

// The payment request of a cash-paid invoice (SornikaFinanceDataBase's
// FundPayRequest): at most one live per invoice.
// A new live request of `amount` from `fund`, numbered after the earlier
// ones, dated `day` (today when empty), by `user`.
void issuePayRequest(db::Database &db, Key invoice, Key fund, Decimal amount, int user, const QString &day = {});
// The live request, when there is one, is cancelled.
void cancelPayRequest(db::Database &db, Key invoice);

} // namespace invoices::store
