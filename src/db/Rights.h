#pragma once
// The rights of the logged-in user, as the users database grants them at the
// location he logged in at: one helper for every procedure and write guard
// that decides by a right. The super user holds every right.

#include "db/Session.h"

#include <QString>

namespace db {

class Database;

namespace Rights {

// The flags of an access item (1 enabled, 2 insert, 4 update, 8 delete).
enum Bit { Enabled = 1, Insert = 2, Update = 4, Delete = 8 };

// The flags the session's user holds on the item; 0 without a session.
// Reads the users database through its rights procedure; throws DbError
// when it cannot be read.
int of(Database &db, const Session &session, const QString &item);
// Whether he holds every flag of `bits` on the item.
bool holds(Database &db, const Session &session, const QString &item, int bits);

} // namespace Rights
} // namespace db
