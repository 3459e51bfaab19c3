#pragma once
// Who pays an invoice: the one rule the two roads of payment ask. The petty
// cash pays the petty-cash invoices of the register (family 1) and of the
// units (families 2 and 3, made final with the holder who pays them), the
// cash-paid store invoices (2.842, handed to the payment system when they
// are made final) and every invoice a settlement that is not void gathers;
// cheque requests pay every other invoice. An invoice on a line of a cheque
// request that is not void is the cheque requests' to pay: no settlement
// gathers it. It lives here, below the cheque requests, so that the
// settlements ask the same rule the cheque requests ask.

#include "db/Key.h"
#include "invoices/InvoiceRules.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace invoices::payer {

// tFactor of `alias` (a fixed alias of the caller's query) is paid through
// the petty cash. Its values are bound.
Fragment pettyCash(const QString &alias);

// tFactor of `alias` stands on a line of a cheque request that is not void.
Fragment onChequeRequest(const QString &alias);

// Why the invoice may not be gathered by a settlement, or nothing: a cheque
// request that is not void pays it (named by its number). The caller holds
// the invoice's lock.
std::optional<QString> settlementRefusal(db::Database &db, Key invoice);

// What the cheque requests that are not void ask of the invoice.
Decimal requested(db::Database &db, Key invoice);

// What an invoice owes never falls below what the cheque requests that are
// not void ask of it: every write that stores a payable lower than the
// stored one passes here first, under the invoice's lock, and is refused
// (db::WriteRefusal, naming the request) when `payable` is below what they
// ask.
void requireCoversRequests(db::Database &db, Key invoice, Decimal payable);

} // namespace invoices::payer
