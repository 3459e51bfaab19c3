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
// The item's flags as the data-view mask the screens compare (8 view,
// 1 insert, 2 update, 4 delete; 15 everything): a rule written as "mask 8
// or 15" holds for view alone or for every right, not for view and insert (9).
int mask(Database &db, const Session &session, const QString &item);

} // namespace Rights
} // namespace db
