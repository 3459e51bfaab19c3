#pragma once
// The rows a permit takes from its transfer request.

#include "db/Key.h"

#include <QString>

class QVariant;

namespace db {
class Database;
}

namespace permits {

// Copies onto the permit the rows of `request` that are open, have an
// approved quantity above 0 and are not yet on the permit, in row order;
// each row's quantity and approved quantity are the request row's approved
// quantity. The new rows are keyed at `fraction` and stamped with `user`
// and `date`. Returns how many rows it copied.
int copyRequestRows(db::Database &db, const QVariant &permit, const QVariant &request, Key fraction, int user,
                    const QString &date);

} // namespace permits
