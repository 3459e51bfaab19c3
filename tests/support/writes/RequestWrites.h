#pragma once
// The writes of the request screens, for the random runs of purchase
// requests, requests from the warehouse, transfer and production requests,
// and permits: headers and rows through the data views' targets (the
// insert procedures included), the status procedure, row closing, the
// delivery mark, the purchase step and the requester rights, as the demo
// users make them (each at his own location), with the users who hold a
// role now and then another drafter of the same kind and department, a
// user without rights or nobody logged in, and values no screen offers.

#include "support/RandomWrites.h"

namespace testsupport::requestwrites {

// The data views' targets.
const rowkit::RowWriter::Target &requestHeaders();   // tDarkhast, saved through tDarkhast_Insert
const rowkit::RowWriter::Target &requestRows();      // tDarkhastHa, saved through tDarkhastHa_Insert
const rowkit::RowWriter::Target &requesterRights();  // tDastresiDarkhast

// Acts as a demo user at his own location (105 at Qazvin, 110 at Saveh, the
// others at Tehran); 0: a connection on which nobody has logged in.
void actAsUser(WriteStep &s, int user);
// The site fraction of a new key made at the acting user's location.
Key newKeyFraction(const WriteStep &s);
// Today (the server's), and `days` from it, as stored.
QString today();
QString dayFrom(const QString &day, int days);
// The audit columns a screen stamps on a saved row.
QVariantMap insertStamp(const WriteStep &s);
QVariantMap updateStamp(const WriteStep &s);

// A user to act in a role (a column of tDastresiDarkhast: "DarkhastKonandeh",
// "TaeedKonandeh", "TasvibKonandeh") on a kind, department and type: mostly
// one whose enabled rights row holds it, now and then the demo user of the
// role, the super user, or anyone else.
int userForRole(WriteStep &s, const QString &role, const QVariant &kind, const QVariant &department, int type);

// The writes of requests of `types` (DarkhastType 1 to 5): new headers
// (through the data view and, now and then, a direct call of the insert
// procedure), rows, header and row edits at every stage, deletes, status
// moves, the super user's corrections.
QList<RandomWrite> requestWrites(const QList<int> &types);
// Closing rows of approved requests of `types`.
RandomWrite rowClosing(const QList<int> &types);
// The delivery mark of approved requests from the warehouse, set and taken
// back.
RandomWrite delivery();
// The purchase step of an approved purchase request made from rows, called
// again as its screen calls it after the approval.
RandomWrite purchaseStep();
// Requester rights of `types` kept by the super user (and tried by others).
RandomWrite rightsEdit(const QList<int> &types);

} // namespace testsupport::requestwrites
