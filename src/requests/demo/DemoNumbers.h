#pragma once

// Request numbers for demo rows. Several demos number requests of the same
// base (year, type, department part); each takes the next free number the
// way a save does, so that the demos may run in any order.

#include <QtGlobal>

namespace db {
class Database;
}

namespace requests {

// The base's next free number, counted in the numbering lock row.
qint64 takeDemoNumber(db::Database &d, qint64 base);

} // namespace requests
