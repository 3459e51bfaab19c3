#pragma once
// Document numbers by base: the numbers of a base run firstNumber(base),
// + 1, ... up to the base's last. A screen may peek at the next free number;
// the insert confirms it inside its own transaction, serialised per base by
// a row lock of the series' base table, and takes the next free one when the
// proposed number was taken meanwhile. The unique index on the number
// column stays the last guard.

#include <QString>

class QVariant;

namespace db {
class Database;
class ProcedureContext;
}

namespace requests {

struct NumberSeries {
    // Fixed program names, never user text.
    QString table;
    QString column;
    QString baseTable;        // Base BIGINT PRIMARY KEY, Uses BIGINT
    bool textColumn = false;  // the number is kept as its digits
    QString exhausted;        // the refusal when a base is used up
};

qint64 lastNumber(qint64 base);
// The number part of a department (tDeparteman.DepID); 0 for an unknown
// department. `name` takes its name.
int partOfDepartment(db::Database &db, const QVariant &dep, QString *name = nullptr);
// The next number of the base after its largest one; refuses when the base
// is used up.
qint64 nextFreeNumber(db::ProcedureContext &c, const NumberSeries &series, qint64 base);
// The number an insert stores: `proposed` when it is of `base` and still
// free, else the next free one. Holds the base's lock until the caller's
// transaction ends.
qint64 confirmNumber(db::ProcedureContext &c, const NumberSeries &series, qint64 base, qint64 proposed);

} // namespace requests
