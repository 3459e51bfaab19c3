#pragma once
// Document numbers. A series is a range of numbers of one column (a base:
// the year of a price list, the year, type and department of a request).
// A screen may peek at the next free number to show it; the insert confirms
// the number inside its own transaction while holding the series' lock, so
// two workstations saving at once wait for each other and never share a
// number. A unique index on the number column stays the last guard.

#include <QString>
#include <QVariant>
#include <optional>

namespace db {

class Database;

namespace Numbering {

struct Series {
    QString table;     // the numbered table
    QString column;    // its number column
    QString lockTable; // one row (Base, Uses) per base: the series' lock
    qint64 base = 0;
    qint64 first = 0; // the base's numbers run first .. last
    qint64 last = 0;
    bool digits = false; // the number column keeps the number as its digits;
                         // all numbers of a range have as many digits
};

// A series within the rows of one value of another column (the orders of
// one unit). With `digits`, numbers of another length than the range's
// (typed by hand) are not the series'.
struct Scope {
    QString column;
    QVariant value;
};

// The number after the largest one of the range, or the first; empty when
// the range is used up. Nothing is reserved.
std::optional<qint64> nextFree(Database &db, const Series &series, const Scope *scope = nullptr);

// Takes the series' lock until the running transaction ends.
void lock(Database &db, const Series &series);

// Under the lock: `proposed` when it lies in the range and is still free,
// otherwise the next free number; empty when the range is used up. Must run
// inside the insert's transaction.
std::optional<qint64> confirm(Database &db, const Series &series, qint64 proposed, const Scope *scope = nullptr);

} // namespace Numbering
} // namespace db
