#pragma once
// Tables a test makes for itself ("tTestRow"), declared to the write layer
// as the site's own tables are: a data view writes them for whoever holds
// the table's right (the super user holds every right), and the test's
// procedures write them too. And the logged-in user the write layer writes
// for, on a site made without the demo (which holds no account).

#include "db/Database.h"

#include <initializer_list>

namespace rowkit {
class Connection;
}

namespace testsupport {

// Declares the tables once per test program; returns true so that a static
// can keep it.
bool declareTestTables(std::initializer_list<const char *> tables);

// Gives the super user an enabled account where the site has none, and
// logs him in on `db`.
void logInSuperUser(db::Database &db);
void logInSuperUser(rowkit::Connection &connection);

// Gives `user` an enabled account (in the users' database and in the
// programs' list of users) where he has none, and every flag of each of
// `items` at the demo's location: what a test user needs for the write
// layer to write for him. The items are made where the site lacks them.
void addAccount(db::Database &db, int user, std::initializer_list<const char *> items = {});
// Takes a right away again (every flag of the item, for `user` alone).
void removeRight(db::Database &db, int user, const char *item);
// Clears one flag ("Enable", "Ins", "Upd" or "Del") of the item for `user`,
// as an administrator takes it away: on every group he belongs to and on
// his own rights.
void takeFlag(db::Database &db, int user, const char *item, const char *flag);

} // namespace testsupport
