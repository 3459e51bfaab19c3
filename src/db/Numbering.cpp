#include "db/Numbering.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Keys.h"

namespace db::Numbering {

namespace {

void requireNames(const Series &s)
{
    // The names come from the program's own lists; anything else is a fault.
    if (!Keys::isIdentifier(s.table) || !Keys::isIdentifier(s.column) || !Keys::isIdentifier(s.lockTable))
        throw DbError(QStringLiteral("نام جدول شماره گذاري نادرست است"));
}

// A number as the column keeps it.
QVariant stored(const Series &s, qint64 number)
{
    return s.digits ? QVariant(QString::number(number)) : QVariant(number);
}

} // namespace

std::optional<qint64> nextFree(Database &db, const Series &s)
{
    requireNames(s);
    const QVariant top = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 BETWEEN ? AND ?")
                                       .arg(s.column, s.table),
                                   {stored(s, s.first), stored(s, s.last)});
    const qint64 next = top.isNull() ? s.first : top.toLongLong() + 1;
    if (next > s.last)
        return std::nullopt;
    return next;
}

void lock(Database &db, const Series &s)
{
    requireNames(s);
    db.exec(QStringLiteral("INSERT INTO %1 (Base, Uses) VALUES (?, 0) ON CONFLICT (Base) DO NOTHING").arg(s.lockTable),
            {s.base});
    db.exec(QStringLiteral("UPDATE %1 SET Uses = Uses + 1 WHERE Base = ?").arg(s.lockTable), {s.base});
}

std::optional<qint64> confirm(Database &db, const Series &s, qint64 proposed)
{
    lock(db, s);
    if (proposed >= s.first && proposed <= s.last
        && db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(s.table, s.column), {stored(s, proposed)})
               .isEmpty())
        return proposed;
    return nextFree(db, s);
}

} // namespace db::Numbering
