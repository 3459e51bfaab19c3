/*
 * Hands out numbers from series in which each base owns a fixed block of serials. nextFreeNumber
 * proposes the number after the highest one used, without locking; confirmNumber locks the base,
 * keeps the proposal if it is still free and otherwise takes the next one. The number has to be
 * saved in the same transaction, as the lock ends with it.
 */
#include "requests/NumberSeries.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "requests/RequestRules.h"

namespace requests {

namespace {

QVariant bound(const NumberSeries &s, qint64 number)
{
    // Digits of one base have one length, so as text they sort as numbers.
    return s.textColumn ? QVariant(QString::number(number)) : QVariant(number);
}

// Two workstations numbering one base wait for each other here until the
// first one's save ends.
void lockBase(db::Database &db, const NumberSeries &s, qint64 base)
{
    // The row must exist first, since an UPDATE that finds none locks nothing.
    db.exec(QStringLiteral("INSERT INTO %1 (Base, Uses) VALUES (?, 0) ON CONFLICT (Base) DO NOTHING").arg(s.baseTable),
            {base});
    db.exec(QStringLiteral("UPDATE %1 SET Uses = Uses + 1 WHERE Base = ?").arg(s.baseTable), {base});
}

} // namespace

qint64 lastNumber(qint64 base)
{
    // With 1000 serials per base, say, base 12 would end at 12 * 1000 + 1000 - 1 = 12999.
    return base * kSerialsPerBase + kSerialsPerBase - 1;
}

int partOfDepartment(db::Database &db, const QVariant &dep, QString *name)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT DepName, DepCode FROM tDeparteman WHERE DepID = ?"), {dep});
    if (name)
        *name = rs.isEmpty() ? QString() : rs.text(0, u"DepName");
    return rs.isEmpty() ? 0 : departmentPart(rs.text(0, u"DepCode"));
}

qint64 nextFreeNumber(db::ProcedureContext &c, const NumberSeries &s, qint64 base)
{
    const QVariant top = c.db().scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 BETWEEN ? AND ?")
                                           .arg(s.column, s.table),
                                       {bound(s, firstNumber(base)), bound(s, lastNumber(base))});
    // Gaps are not refilled: with serials 1, 2 and 7 used, the next is 8.
    const qint64 next = top.isNull() ? firstNumber(base) : top.toString().toLongLong() + 1;
    if (next > lastNumber(base))
        c.fail(s.exhausted);
    return next;
}

qint64 confirmNumber(db::ProcedureContext &c, const NumberSeries &s, qint64 base, qint64 proposed)
{
    // Locked before the look-up; otherwise two saves could both find the same number free.
    lockBase(c.db(), s, base);
    // A proposal of 0 or less, or one from another base, is replaced just as a taken one is.
    if (proposed <= 0 || baseOfNumber(proposed) != base
        || !c.db().query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(s.table, s.column), {bound(s, proposed)})
                .isEmpty())
        return nextFreeNumber(c, s, base);
    return proposed;
}

} // namespace requests
