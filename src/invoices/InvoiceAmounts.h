#pragma once
// The money of the purchase and petty-cash families (Res2f NULL, 1, 2, 3)
// as their lines hold it. A line's amount is its GheymateVahed; a purchase
// line kept in operations mode 2 the sum of its operations; a unit
// petty-cash line (family 2) its quantity x unit price. The invoice's lines
// total is the sum of its lines' amounts.
//
// The total the user types from the supplier's invoice ("جمع كل رديف":
// JameKol, TotalPrice on family 2), when it is typed, must equal the lines
// total when it is saved on an invoice with lines and when the invoice is
// made final. The
// payable ("مبلغ پرداختي": Mablagh, and Price on family 2) is computed, never
// typed: the lines total less the discount (Takhfif, Discount on family 2)
// plus the duties. It is stored again by every write of a line, an
// operation, a duty, the typed total or the discount, so it never goes
// stale. Extra costs (tHazinehFactor) carry their own payment (cheque or
// petty cash) and are not part of it. Store invoices keep theirs in
// StoreTotals.h.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
struct GuardedWrite;
} // namespace db

namespace invoices::amounts {

// Rows a delete is about to remove, left out of the sums and counts.
struct Leaving {
    std::optional<Key> line, operation, duty, link;
};

// A table of rows under an invoice: its lines, their operations and links,
// its duties, the allocations of its lines.
struct ChildTable {
    const char *table, *keyColumn;
    bool underLine;                       // parent column FactorHaID (a line) rather than FactorID
    std::optional<Key> Leaving::*leaving; // where a delete of its row is left out; null: nowhere
};

// The invoice of the child row `key`: through its parent column as written
// (`writtenParent`) when that holds a value, else as stored; zero when gone.
Key invoiceOfChild(db::Database &db, const ChildTable &child, const QVariant &key, const QVariant &writtenParent = {});

// Σ the amounts of the invoice's lines.
Decimal linesTotal(db::Database &db, Key invoice, const Leaving &leaving = {});

// The lines total less the invoice's discount; nothing when the invoice is
// gone.
std::optional<Decimal> amountBeforeDuties(db::Database &db, Key invoice, const Leaving &leaving = {});

// The typed total (`typed`, or the stored one when not given) against the
// lines total: the refusal, or nothing when they are equal or no total was
// typed.
std::optional<QString> typedTotalRefusal(db::Database &db, Key invoice, std::optional<Decimal> typed = std::nullopt,
                                         const Leaving &leaving = {});

// What a final invoice's money keeps: its discount (`discount`, or the
// stored one when not given) zero or more and not above the lines total,
// and its payable zero or more. The refusal, or nothing.
std::optional<QString> finalMoneyRefusal(db::Database &db, Key invoice, std::optional<Decimal> discount = std::nullopt,
                                         const Leaving &leaving = {});
QString negativeDiscountMessage(); // "مبلغ تخفيف نمي تواند منفي باشد"

// A header write that gives the family's discount column (`column`) a
// value below zero: the refusal.
std::optional<QString> negativeDiscountRefusal(const db::GuardedWrite &w, QStringView column);

// A header write that changes the typed total (`column`) of an invoice
// with lines: the refusal when it is not the lines' total.
std::optional<QString> typedTotalWriteRefusal(db::Database &db, Key invoice, const db::GuardedWrite &w,
                                              QStringView column);

// Stores the payable, read and written under the header's lock, and returns
// it; nothing when the invoice is gone or is a store invoice.
std::optional<Decimal> refreshPayable(db::Database &db, Key invoice, const Leaving &leaving = {});

} // namespace invoices::amounts
