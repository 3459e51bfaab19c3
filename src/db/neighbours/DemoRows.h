#pragma once
// Small helpers of the demo-data fillers: rows with explicit keys.

#include "db/Database.h"
#include "db/Key.h"

#include <QStringList>
#include <QVariantList>

namespace demo {

// A key from its serial and fraction: key(3, 111) is 3.111.
inline QVariant key(qint64 serial, int fraction)
{
    return QVariant::fromValue(Key::fromUnits(serial * Key::One + qint64(fraction) * 10));
}

// The site identifier 0.fraction (0.101, 0.842); key(0, 0) is 0.
inline QVariant identifier(int fraction) { return key(0, fraction); }

// One INSERT; table and column names are fixed texts of the fillers.
inline void insert(db::Database &d, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), marks.join(u", ")),
           values);
}

} // namespace demo
