#pragma once
// What happened to requests and permits, in the order it happened: the
// system keeps no history of its status moves (a header holds only its last
// signatures), so the random runs of requests and permits record one in the
// test site itself. Triggers on the request and permit tables append to
// tstHistory, in statement order (its Seq), each new document, status move,
// delivery mark, row closing, added row and warehouse row taken, with the
// roles its actor held on the document's kind, department and type at that
// moment (a move to 4 that signs the approval is marked 'signed'); the
// documents the site starts with are recorded first, as they stand.
//
// The order is that of the statements, not of the commits: a write that read
// a state another workstation was changing, without waiting for it, shows up
// as acting after that change.
//
// The invariants that read the history (what every move, added row and
// taken row had to find at its moment) hold only on a site where
// recordRequestHistory ran.

#include "support/Invariants.h"

namespace db {
class Database;
}

namespace testsupport {

// Creates tstHistory and its triggers on `db`'s site and records the
// requests, rows and permits already there. Run once on a fresh site.
void recordRequestHistory(db::Database &db);

// The invariants of the recorded history of requests, of requests from the
// warehouse and of permits.
QList<Invariant> requestHistoryInvariants();
QList<Invariant> warehouseRequestHistoryInvariants();
QList<Invariant> permitHistoryInvariants();

// SQL of the invariants: what stood just before the history row numbered
// `seq` (an SQL expression), of the document `doc` ('R' a request, 'P' a
// permit) whose key is the SQL expression `key`: its status, a request's
// delivery mark, and a request row's closed mark ('1' closed).
QString historyStatusAt(const QString &doc, const QString &key, const QString &seq);
QString historyMarkAt(const QString &key, const QString &seq);
QString historyClosedAt(const QString &row, const QString &seq);
// Whether the super user wrote the document by hand (the approved lists
// let him change every column, the status included, outside the stage
// rules): an SQL condition, true when he did not.
QString historyNotBySuperUser(const QString &doc, const QString &key);

} // namespace testsupport
