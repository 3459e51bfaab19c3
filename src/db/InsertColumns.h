#pragma once
// The columns an insert procedure of a document table takes as parameters,
// and the values of one call ready for Keys::insert: a value left out or
// empty lets the column's default apply; a number that cannot be read
// refuses the call.

#include <QStringList>
#include <QVariantMap>
#include <span>

namespace db {

class ProcedureContext;

enum class ColumnKind { Number, Integer, Text };

struct InsertColumn {
    const char *name;
    ColumnKind kind;
    // The table's default, written when the call leaves the column out: a
    // required value left out is refused like the same value given.
    const char *whenMissing = nullptr;
};

QStringList parameterNames(std::span<const InsertColumn> columns);

// The given values of every column but `keyColumn`.
QVariantMap insertValues(ProcedureContext &c, std::span<const InsertColumn> columns, const QString &keyColumn);

} // namespace db
