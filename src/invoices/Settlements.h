#pragma once
// Petty-cash settlements below their screen: which invoices a settlement
// may gather, the one settlement not void that each invoice stands on, what
// a settlement needs before it is final, and what keeps a paid invoice from
// going back to temporary.

#include "db/Key.h"
#include "invoices/InvoiceLock.h"
#include "invoices/InvoiceRules.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace invoices::settlements {

// tTankhah.Vaziyat: temporary on insert, final, void.
enum Status { Temporary = 1, Final = 4, Void = 6 };

// The invoices a settlement of `unit` gathers, on tFactor's columns of
// `alias`: final invoices of the unit in the purchase and petty-cash
// families (never a store invoice, whose 4 means "document issued") that no
// cheque request pays.
Fragment offeredInvoices(Key unit, const QString &alias = {});

// Why `invoice` may not stand on `settlement`, or nothing: it must be one
// the settlement's unit offers, stand on no cheque request that is not void
// (the cheque requests pay it), on no other settlement that is not void
// and not on this one already but by its own line `exceptLine` (named by
// its number). Takes the invoice's lock first.
std::optional<QString> lineRefusal(db::Database &db, Key invoice, Key settlement,
                                   std::optional<Key> exceptLine = std::nullopt);

// Why the settlement may not be made final, or nothing: every invoice on it
// still final. Takes the invoices' locks first.
std::optional<QString> finalRefusal(db::Database &db, Key settlement);

// Why a final invoice may not go back to temporary, or nothing: a cheque
// request not void pays it, or a final settlement names it. Takes the
// invoice's lock first.
std::optional<QString> reopeningRefusal(db::Database &db, Key invoice);

} // namespace invoices::settlements
