#pragma once
// The rows 1..n of one or more number series crossed, as the engine writes
// them, for the generators' INSERT ... SELECT: SQLite through recursive WITH
// clauses, PostgreSQL through generate_series (BIGINT, so that formulas of
// large numbers do not overflow). Each series is a column of its own name.
//
//   const SeriesRows s = seriesRows(pg, {{"i", 1000}, {"j", 3}});
//   d.exec(s.with + "INSERT INTO t (a, b) SELECT i, j" + s.from);

#include <QString>

#include <initializer_list>
#include <utility>

namespace bench {

struct SeriesRows {
    QString with; // "" or "WITH RECURSIVE ... " to put before the statement
    QString from; // " FROM ..." naming every series
};

SeriesRows seriesRows(bool pg, std::initializer_list<std::pair<const char *, int>> series);

} // namespace bench
