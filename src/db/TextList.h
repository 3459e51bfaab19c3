#pragma once
// A list of texts gathered into one text, in the engine's own words
// (group_concat on SQLite, string_agg on PostgreSQL).

#include "db/ServerInfo.h"

#include <QString>

namespace db {

// An aggregate that joins `textExpression` with `separator` (a literal of the
// program, quoted here) over the rows of `orderedSource`, a subquery whose
// rows come in the order wanted and that names the column `orderColumn`
// (PostgreSQL orders inside the aggregate). Every text is program text.
QString textListOf(Engine engine, const QString &textExpression, const QString &separator, const QString &orderedSource,
                   const QString &orderColumn);

} // namespace db
