#pragma once
// Which header each line, link, plan and detail table belongs to, declared
// once by the subsystem that owns the tables. The write layer takes the
// header's row lock before every guarded write to a child row (its guards
// then read the header's status under it; where the header is itself a line
// of another, the document's header is held first, down to the child's
// own), so that a status move and a line
// write of two workstations never commit beside each other unseen; and an
// update of a header column that its lines were judged against (the
// document's type, kind, supplier, unit) is refused while lines exist.
//
// A header that is itself the child of a declared relation (a plan row
// under an order line, the line under its order) is held after its own
// header: the locks are always taken from the top down.
//
// Procedures that write lines take the same lock with lockHeaderOf.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

namespace db {

class Database;
struct GuardedWrite;

namespace HeaderRelations {

struct Relation {
    QString child;     // the child table, as SQL names it ("tFactorHa")
    QString childKey;  // its key column ("FactorHaSN")
    QString link;      // its column naming the header ("FactorID")
    QString header;    // the header table ("tFactor")
    QString headerKey; // the header's key column ("FactorSN")
    // Header columns the child rows were judged against: refused while the
    // header has child rows of this table.
    QStringList judged;
    // The refusal's message; a general one when empty.
    QString judgedMessage;
};

// A relation named as the owning subsystem lists its tables.
Relation relation(const char *child, const char *childKey, const char *link, const char *header, const char *headerKey,
                  const QStringList &judged = {}, const QString &judgedMessage = {});

// Registers relations; returns true so that a static can keep it.
bool declare(const Relation &relation);
bool declare(std::initializer_list<Relation> relations);

// Every declared relation, in order of declaration.
const QList<Relation> &all();
// The relations whose child, or whose header, is `table`.
QList<Relation> ofChild(const QString &table);
QList<Relation> ofHeader(const QString &table);

// Inside a write's transaction, before its guards: for a child table, holds
// the header named by the new values and, for an update or delete, the one
// the stored row names; for a header, refuses a change of a judged column
// while child rows exist. Throws WriteRefusal.
void check(Database &db, const GuardedWrite &write);

// Holds the header row of the child row `childKey` of `child` (nothing when
// the row is gone); returns the header's key.
QVariant lockHeaderOf(Database &db, const QString &child, const QVariant &childKey);

} // namespace HeaderRelations
} // namespace db
