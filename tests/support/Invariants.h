#pragma once
// What the stored data always keeps, whatever wrote it: each invariant is a
// name, the sentence it promises, and one query (portable to both engines)
// that returns the rows breaking it. No row: it holds.
//
// Each subsystem declares its own in tests/support/invariants/; the random
// write runs (support/RandomWrites.h) check them after every step.

#include "db/RecordSet.h"
#include "db/ServerInfo.h"

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace testsupport {

struct Invariant {
    QString name;  // short, unique: "paid-within-payable"
    QString holds; // the one sentence it promises
    QString sql;   // the rows that break it; its first columns name them
};

struct Violation {
    Invariant invariant;
    db::RecordSet rows;
    // The invariant, its sentence and the first rows that break it.
    QString text(int maxRows = 5) const;
};

// The invariants that do not hold on `db` (a query that fails is reported as
// broken too: an invariant that cannot be read guards nothing).
QList<Violation> brokenInvariants(db::Database &db, const QList<Invariant> &invariants);
// Only `invariant`; nullopt-like empty list when it holds.
QList<Violation> brokenInvariant(db::Database &db, const Invariant &invariant);

// One list per subsystem.
QList<Invariant> supplierInvariants();
QList<Invariant> requestInvariants();
QList<Invariant> warehouseRequestInvariants();
QList<Invariant> permitInvariants();
QList<Invariant> orderInvariants();
QList<Invariant> invoiceInvariants();
QList<Invariant> paymentInvariants();
QList<Invariant> structureInvariants();
// The mould allocation's results on the connection that ran it (its plan and
// mould tables, structures::allocation), and a material need list filled
// from them into `materialTable`; not among allInvariants(): the tables are
// the connection's own.
QList<Invariant> allocationInvariants(const QString &materialTable);

// Every subsystem's.
QList<Invariant> allInvariants();

// Every declared column domain (db/Domains.h) as one invariant; the random
// write runs check it beside their own.
Invariant domainInvariant(db::Engine engine);

// The query of a reference invariant: the rows of the columns ("table.column",
// blank between them) whose value names no row of `target` by `key`, as the
// place (Reference) and the value (Missing).
QString unmatchedReferences(const QString &columns, const QString &target, const QString &key);

} // namespace testsupport
