#pragma once
// PostgreSQL: the session the lists on screen are read through
// (ServerCursor). A second connection with the settings and user of a
// Database, opened at its first list and closed with it. A list holds a read
// transaction there while it reads, so that the server makes its rows as
// they are read, and the Database's own statements never fall into that
// transaction.

#include <QtGlobal>

namespace db {

class Database;

namespace lists {

// What the lists of a database hold on its list session: the cursors open
// in the read transaction, and that transaction's number, which changes
// whenever one ends.
struct Reads {
    int open = 0;
    quint64 transaction = 0;
};

// Whether a list of `sql` must be read on `owner` itself rather than on its
// list session: when the statement names a temporary table or view of
// `owner`'s session, which no other session sees. Throws DbError.
bool readOnOwner(Database &owner, const QString &sql);
// The list session of `owner`, opened when it has none; throws DbError.
Database &sessionOf(Database &owner);
// The list session of `owner` when it has one open; nullptr otherwise.
Database *openedSessionOf(const Database &owner);
// The reads of `owner`'s lists (its list session must be open).
Reads &readsOf(const Database &owner);
// Ends the read transaction of `owner`'s lists: committed once the last
// list in it closed, rolled back after a failure. Its number changes and no
// list is open in it any more. Never throws: a session lost took its
// transaction along.
void endReads(const Database &owner, bool commit);
// The owner closes: its list session with it.
void closeSessionOf(const Database &owner);
// The owner's user changed: the list session works as him too.
void sessionChanged(const Database &owner);

} // namespace lists

} // namespace db
