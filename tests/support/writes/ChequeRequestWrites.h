#pragma once
// The writes of cheque requests for random runs, as the cheque request
// screen makes them: its header, lines and deductions through the data
// views' targets, the status buttons through the treasury functions the
// screen calls (local treasury), the payment document through its issue;
// and beside them the treasury's own system writing a pay order's cheque or
// cancelling a pay order (plain SQL on Khazaneh, marked as such) and the
// warehouse's recording a supplier's return or shortage. Each
// write acts as the accountant (106) or the super user (55), now and then
// as a user without the rights (107, 101), and mostly on the documents the
// run made last; amounts lean to what is left of an invoice or contract.
// Another subsystem's run may take all of them (writes()) or some.

#include "support/RandomWrites.h"

namespace testsupport::chequewrites {

// The targets of the screen's three data views.
const rowkit::RowWriter::Target &headers();
const rowkit::RowWriter::Target &lines();
const rowkit::RowWriter::Target &deductions();
// The production contract screen's target.
const rowkit::RowWriter::Target &productionContracts();

void newRequest(WriteStep &s);
void changeHeader(WriteStep &s);
void deleteRequest(WriteStep &s);
void addLine(WriteStep &s);
void changeLine(WriteStep &s);
void deleteLine(WriteStep &s);
// The production contract screen on a contract that lines pay from.
void changeContract(WriteStep &s);
void addDeduction(WriteStep &s);
void changeDeduction(WriteStep &s);
void deleteDeduction(WriteStep &s);
// "تاييد ", "موقت " and "ابطال/بستن", with the status the screen showed
// (now and then a stale one).
void moveStatus(WriteStep &s);
// "صدور سند حسابداري": needs the site's accounting login
// (support/AccountingSite.h).
void issueDocument(WriteStep &s);
// The treasury's own system: a live pay order's cheque written; a live pay
// order without a cheque cancelled.
void treasuryWritesCheque(WriteStep &s);
void treasuryCancels(WriteStep &s);
// The warehouse's own system: a final return or shortage document of a
// supplier's party, which a deduction may take.
void warehouseDocument(WriteStep &s);

// Every write above, weighted; the moves the lock rules name may run on a
// second workstation.
QList<RandomWrite> writes();

} // namespace testsupport::chequewrites
