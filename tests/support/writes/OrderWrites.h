#pragma once
// The writes of purchase orders and contractor documents for the random
// write runs, as the screens make them: order headers, lines taken from
// request rows (through the picker's list, and rows or goods no list
// offers), the status moves, purchase permits, delivery and stage plans,
// management's decision and the date correction; send-and-receive
// documents, their lines and notices, and stock documents at contractors;
// every header column, and values at and past the edges of their domains.
// Beside them the request side that gives orders approved rows (drafted by
// 101, confirmed by 102, approved by 103), the purchase invoice lines that
// take order lines, and the reference data orders name (the stage
// catalogue, suppliers and their unit links, the goods' state), each
// through the guard or procedure its screen calls.
//
// Orders are of the Tehran unit; the buyers 104 and 109 (at his own
// locations), the super user, management (103) and a user without rights
// (107) act.

#include "support/RandomWrites.h"

#include <QList>

namespace testsupport::orderwrites {

// The screens' targets.
const rowkit::RowWriter::Target &orders();
const rowkit::RowWriter::Target &orderLines();
const rowkit::RowWriter::Target &invoiceLines();

// The fixture of a run: the key counters past the keys the demo typed by
// hand, so that the newest rows are those with the highest keys.
void pastTheDemoKeys(db::Database &db);

// Every write, by name and weight; `concurrent` on the header and line
// writes of orders and contractor documents, the status moves, the invoice
// lines on order lines and the deletes of suppliers.
QList<RandomWrite> all();
// The deletes of rows whose status leaves them open to a user (a
// delivery, a goods line or a whole temporary document, a stock row, a
// stage no order names), a line's figures typed at their edges, a stage, a
// delivery and a send-and-receive document entered by mistake (their
// fields at and past their edges) and deleted again, and an order made at
// another site and bought (its purchase permits take that site's keys in
// the warehouse): rare among the writes above, so run beside them in runs
// of their own.
QList<RandomWrite> openRowDeletes();

// One by one, for runs of other subsystems that need orders beside them.
void approvedRequest(WriteStep &s);
void newOrder(WriteStep &s);
void lineFromRequestRow(WriteStep &s);
void orderStatus(WriteStep &s);
void invoiceLineOnOrderLine(WriteStep &s);

} // namespace testsupport::orderwrites
