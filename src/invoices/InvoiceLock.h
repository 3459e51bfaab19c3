#pragma once
// The locks that keep a document's lines, links and status moves in step:
// every write to an invoice's lines, operations, receipt links, costs,
// duties, allocation or return documents, and every move of its status,
// takes the row lock of its header first, so that a status move never
// commits beside a line write it did not see. Settlements lock their own
// header the same way, and a warehouse receipt whose rows an invoice takes
// is locked while what is left of it is decided.
//
// The locks last until the running transaction ends. On PostgreSQL they are
// row locks (SELECT ... FOR UPDATE); SQLite writes one transaction at a time
// (BEGIN IMMEDIATE), so there they take nothing.

#include "db/Key.h"

#include <QVariant>

namespace db {
class Database;
}

namespace invoices {

void lockInvoice(db::Database &db, Key invoice);
void lockInvoice(db::Database &db, const QVariant &invoice);
void lockSettlement(db::Database &db, Key settlement);
// Every row of the warehouse receipt, in key order.
void lockReceipt(db::Database &db, Key receipt);
// One row of a warehouse receipt.
void lockReceiptRow(db::Database &db, Key receiptRow);

} // namespace invoices
