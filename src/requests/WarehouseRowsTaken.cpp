/*
 * Decides what purchase requests made from rows may take of approved warehouse requests. One
 * condition says which rows are on offer, and one shared FROM and WHERE says which purchase rows
 * count as takers; the subquery and the exact remainder are both built on the latter. For a write,
 * refusalFor and a locking remainderOf belong inside its transaction, since their locks keep the
 * answers true only until it ends.
 */
#include "requests/WarehouseRowsTaken.h"

#include "db/Database.h"
#include "db/RowLock.h"
#include "requests/RequestRules.h"
#include "requests/TypeRules.h"

namespace requests::rowstaken {

namespace {

// The purchase rows that take a warehouse row, requests cancelled left out.
QString takers()
{
    // Ends inside an open WHERE, so callers append their own AND conditions on the aliases p and
    // pd.
    return QStringLiteral("FROM tDarkhastHa p INNER JOIN tDarkhast pd ON pd.DarkhastSN = p.DarkhastID"
                          " WHERE pd.DarkhastType = %1 AND pd.Vaziat <> %2")
        .arg(int(PurchaseFromRows))
        .arg(int(Cancelled));
}

} // namespace

Condition offeredFor(Key kind)
{
    // The COALESCEs let rows with NULL marks through: NULL <> '5' is unknown and would drop an
    // undelivered request. A kind's entry without KalaID stands for its whole group, matched to
    // the row's own group or, failing that, its goods' group.
    return {QStringLiteral("d.Vaziat = %1 AND d.DarkhastType = %2 AND COALESCE(d.Res4f, '') <> '%3'"
                           " AND COALESCE(h.TavaghofeSefaresh, 0) <> 1"
                           " AND EXISTS (SELECT 1 FROM tTKhadamatXKala c WHERE c.TKhadamatID = ? AND c.Disabled = 0"
                           " AND (c.KalaID = h.KalaID"
                           " OR (c.KalaID IS NULL AND c.GorooheKalaID = COALESCE(h.GorooheKalaID, k.GorooheKalaID))))")
                .arg(int(Approved))
                .arg(int(FromWarehouse))
                .arg(QString::fromUtf16(kDeliveredMark)),
            {QVariant::fromValue(kind)}};
}

QString takenSql(const QString &rowColumn)
{
    // The outer COALESCE gives 0 when nothing takes the row. `rowColumn` is pasted into the SQL,
    // so it must be a column name.
    return QStringLiteral("SELECT COALESCE(SUM(COALESCE(p.TedadTasvib, p.Tedad)), 0) %1 AND p.DarkhastHaID = %2")
        .arg(takers(), rowColumn);
}

std::optional<Remainder> remainderOf(db::Database &db, const QVariant &row, const QVariant &taker, bool lock)
{
    // Locked before the takers are read, so a second workstation sums after the first has
    // finished.
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?") + db::forUpdate(db, lock),
        {row});
    if (rs.isEmpty())
        return std::nullopt;
    Remainder r;
    r.approved = rs.decimal(0, u"TedadTasvib");
    // A purchase row not yet saved has no key. Binding NULL instead would make the <> unknown for
    // every taker and leave `taken` at 0.
    const QVariant other = taker.isValid() && !taker.isNull() ? taker : QVariant::fromValue(Key());
    // Summed here, exactly: SQLite keeps the quantities as REAL.
    const db::RecordSet taken = db.query(QStringLiteral("SELECT COALESCE(p.TedadTasvib, p.Tedad) AS Taken %1"
                                                        " AND p.DarkhastHaID = ? AND p.DarkhastHaSN <> ?")
                                             .arg(takers()),
                                         {row, other});
    // With 10 approved and takers of 4 and 3, left() is 3; takers of 8 and 4 make it -2.
    for (int i = 0; i < taken.rowCount(); ++i)
        r.taken += taken.decimal(i, u"Taken");
    return r;
}

QString refusalFor(db::Database &db, const QVariant &row, Key kind)
{
    if (row.isNull() || !row.isValid() || Key::fromVariantOrZero(row).isZero())
        return QStringLiteral("درخواست انتخاب نشده است");
    const QVariant request = db.scalar(QStringLiteral("SELECT DarkhastID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row});
    if (!request.isValid() || request.isNull())
        return QStringLiteral("رديف درخواست انتخاب شده ديگر وجود ندارد");
    // The warehouse request's header is held until the write ends, as its
    // delivery mark, row closing and status moves hold it: its state is read
    // after any of them that came first.
    db::lockRow(db, QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), request);
    // The same condition the picker lists by, so the joins must supply its aliases h, d and k, and
    // the row's key must be bound before the condition's own parameter.
    const Condition offered = offeredFor(kind);
    if (db.query(QStringLiteral("SELECT 1 FROM tDarkhastHa h INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                                " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                " WHERE h.DarkhastHaSN = ? AND ")
                     + offered.text,
                 QVariantList{row} + offered.params)
            .isEmpty())
        return QStringLiteral("رديف انتخاب شده از رديفهاي باز درخواستهاي تصويب شده كالا از انبار براي اين نوع"
                              " درخواست نيست");
    return {};
}

QString moreThanLeftMessage(Decimal left)
{
    return QStringLiteral("مقدار اين رديف از مانده رديف درخواست انبار بيشتر است. مانده : %1").arg(left.toString());
}

QString takenMeanwhileMessage(Decimal left)
{
    return QStringLiteral("از رديف درخواست انبار در اين فاصله در جاي ديگري درخواست خريد ثبت شد. مانده : %1")
        .arg(left.toString());
}

QString moreThanLeftQuestion(Decimal quantity, Decimal left)
{
    return QStringLiteral("مقدار اين رديف (%1) از مانده رديف درخواست انبار (%2) بيشتر است. آيا ادامه مي دهيد؟")
        .arg(quantity.toString(), left.toString());
}

} // namespace requests::rowstaken
