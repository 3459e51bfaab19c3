#pragma once
// A user group of a test's own at the first demo location (1.111), with one
// member: rights are then given to the group (demo::insertGroupRight).

#include <QString>

namespace db {
class Database;
}

namespace testsupport {

// The group numbered `group` (keyed group.111) with `user` in it.
void addUserGroup(db::Database &d, int group, int user, const QString &name);

} // namespace testsupport
