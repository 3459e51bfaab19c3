#pragma once

// The number part of a department, which request and permit numbers carry.

#include <QString>

class QVariant;

namespace db {
class Database;
}

namespace requests {

// The number part of a department (tDeparteman.DepID); 0 for an unknown
// department. `name` takes its name.
int partOfDepartment(db::Database &db, const QVariant &dep, QString *name = nullptr);

} // namespace requests
