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
    // The last transaction ended by a read refused or stopped there: its
    // lists are over (one ended with its connection is not: its lists are
    // declared again as they read on).
    quint64 failed = 0;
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
// How long a list may be left unread while it holds its read transaction
// before the server ends that transaction, with its session (0: without
// limit; kQuietSeconds unless set). The lists there read on from where they stood,
// declared again on a new session (ServerCursor). Set for the sessions
// opened from then on.
constexpr int kQuietSeconds = 300;
int quietSeconds();
void setQuietSeconds(int seconds);
// Sets a list session up as its owner's lists need: it waits for rows as
// long as the owner does, only reads, and a read transaction left idle past
// quietSeconds() ends. Run when it opens and each time its connection is
// opened again (Database::reopen); a connection that is no list session is
// left alone. Throws DbError.
void setUp(Database &session);
// Whether `d` is a list session (its transactions only read).
bool isSession(const Database &d);
// The owner closes: its list session with it.
void closeSessionOf(const Database &owner);
// The owner's user changed: the list session works as him too.
void sessionChanged(const Database &owner);

} // namespace lists

} // namespace db
