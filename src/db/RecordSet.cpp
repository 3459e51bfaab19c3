/*
 * Holds the rows in memory and finds columns through a hash of lower-cased names that the
 * constructor fills. The typed readers go through value() by name, so an unknown column throws
 * there too; row numbers are not checked and must be below rowCount().
 */
#include "db/RecordSet.h"
#include "db/DbError.h"

namespace db {

RecordSet::RecordSet(QStringList columns) : m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString k = m_columns.at(i).toLower();
        // The first of equal names wins: with columns id, name, ID, looking up "id" gives 0.
        if (!m_index.contains(k))
            m_index.insert(k, i);
    }
}

int RecordSet::columnIndex(QStringView name) const
{
    return m_index.value(name.toString().toLower(), -1);
}

void RecordSet::appendRow(QVariantList row)
{
    // Short rows are padded with invalid values and long ones cut, so each row has a value for
    // every column.
    row.resize(m_columns.size());
    m_rows.append(std::move(row));
}

QVariant RecordSet::value(int row, int column) const
{
    return m_rows.at(row).at(column);
}

QVariant RecordSet::value(int row, QStringView column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("ستون %1 در نتيجه وجود ندارد").arg(column));
    return m_rows.at(row).at(c);
}

QString RecordSet::text(int row, QStringView column) const
{
    const QVariant v = value(row, column);
    return v.isNull() ? QString() : v.toString();
}

Key RecordSet::key(int row, QStringView column) const
{
    return Key::fromVariantOrZero(value(row, column));
}

Decimal RecordSet::decimal(int row, QStringView column) const
{
    return Decimal::fromVariantOrZero(value(row, column));
}

qint64 RecordSet::integer(int row, QStringView column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return 0;
    return Decimal::fromVariantOrZero(v).wholePart();
}

} // namespace db
