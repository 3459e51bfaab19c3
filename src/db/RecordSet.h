#pragma once
// The rows a query or procedure returns, held in memory. Column names are
// looked up without regard to case (PostgreSQL folds unquoted names to lower
// case, SQLite keeps them as written).

#include "db/Decimal.h"
#include "db/Key.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QList>

namespace db {

class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(QStringList columns);

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // -1 when there is no such column.
    int columnIndex(QStringView name) const;
    bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }

    void appendRow(QVariantList row);
    const QVariantList &row(int r) const { return m_rows.at(r); }

    QVariant value(int row, int column) const;
    // Throws DbError for an unknown column: a misspelt name is a defect, not NULL.
    QVariant value(int row, QStringView column) const;
    QString text(int row, QStringView column) const;
    Key key(int row, QStringView column) const;
    Decimal decimal(int row, QStringView column) const;
    qint64 integer(int row, QStringView column) const;

private:
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case name -> column
    QList<QVariantList> m_rows;
};

} // namespace db
