/*
 * Finds the next document number by reading the largest one used in a range and adding one.
 * nextFree just looks, lock makes writers of one base wait for each other, and confirm locks
 * first, then keeps the proposed number or falls back to nextFree. Table and column names go into
 * the SQL text, since placeholders carry values, so they are checked as identifiers beforehand.
 */
#include "db/Numbering.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Keys.h"

namespace db::Numbering {

namespace {

void requireNames(const Series &s)
{
    // The names come from the program's own lists; anything else is a fault.
    // Tables may be qualified with their database ("SornikaFinanceDataBase.Sanad").
    if (!Keys::isIdentifier(s.table, true) || !Keys::isIdentifier(s.column) || !Keys::isIdentifier(s.lockTable, true))
        throw DbError(QStringLiteral("نام جدول شماره گذاري نادرست است"));
}

// A number as the column keeps it.
QVariant stored(const Series &s, qint64 number)
{
    return s.digits ? QVariant(QString::number(number)) : QVariant(number);
}

// The rows of the scope, when there is one.
QString scoped(const Scope *scope, QVariantList &params)
{
    if (!scope)
        return {};
    if (!Keys::isIdentifier(scope->column))
        throw DbError(QStringLiteral("نام جدول شماره گذاري نادرست است"));
    // Appended in step with the returned condition, which must therefore follow the placeholders
    // whose values params already holds.
    params << scope->value;
    return QStringLiteral(" AND %1 = ?").arg(scope->column);
}

} // namespace

std::optional<qint64> nextFree(Database &db, const Series &s, const Scope *scope)
{
    requireNames(s);
    QVariantList params{stored(s, s.first), stored(s, s.last)};
    QString where = scoped(scope, params);
    // Text compares character by character, so "15" lies between "1000" and "1999"; the length
    // test keeps such numbers out of the maximum.
    if (scope && s.digits) {
        where += QStringLiteral(" AND LENGTH(%1) = ?").arg(s.column);
        params << int(QString::number(s.first).size());
    }
    const QVariant top = db.scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 BETWEEN ? AND ?%3").arg(s.column, s.table, where), params);
    // For 1000 to 1999: no rows give 1000, a top of 1041 gives 1042, and 1999 gives 2000, past the
    // end, so empty. Gaps below the largest are not refilled.
    const qint64 next = top.isNull() ? s.first : top.toLongLong() + 1;
    if (next > s.last)
        return std::nullopt;
    return next;
}

void lock(Database &db, const Series &s)
{
    requireNames(s);
    // The row must exist before it can be locked; DO NOTHING lets later callers pass to the
    // UPDATE, whose row lock lasts until the transaction ends.
    db.exec(QStringLiteral("INSERT INTO %1 (Base, Uses) VALUES (?, 0) ON CONFLICT (Base) DO NOTHING").arg(s.lockTable),
            {s.base});
    db.exec(QStringLiteral("UPDATE %1 SET Uses = Uses + 1 WHERE Base = ?").arg(s.lockTable), {s.base});
}

std::optional<qint64> confirm(Database &db, const Series &s, qint64 proposed, const Scope *scope)
{
    // Locking comes before the look: otherwise two transactions could both find the proposed
    // number free.
    lock(db, s);
    QVariantList params{stored(s, proposed)};
    const QString where = scoped(scope, params);
    if (proposed >= s.first && proposed <= s.last
        && db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3").arg(s.table, s.column, where), params).isEmpty())
        return proposed;
    return nextFree(db, s, scope);
}

} // namespace db::Numbering
