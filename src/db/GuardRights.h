#pragma once
// What a write guard asks of the acting user first: that someone has logged
// in on the connection, and that he holds the table right the write needs
// (insert, update or delete, with the item enabled). A refusal throws
// WriteRefusal.

#include "db/Session.h"

#include <QString>

namespace db {

class Database;
struct GuardedWrite;

namespace GuardRights {

// The logged-in user; refuses the write when nobody is.
const Session &loggedIn(Database &db);
// The right bit of the write's kind (Rights::Insert, Update or Delete).
int bitOf(const GuardedWrite &write);
// Refuses with `refusal` unless the logged-in user holds the item enabled
// with the write's bit; returns him.
const Session &requireTableRight(Database &db, const QString &item, const GuardedWrite &write, const QString &refusal);

} // namespace GuardRights
} // namespace db
