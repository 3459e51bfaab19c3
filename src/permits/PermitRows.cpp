/*
 * Fills a permit from its request: one query picks the request rows still to be taken, then each
 * is inserted under a new key with a link back to its source row.
 */
#include "permits/PermitRows.h"

#include "db/Database.h"
#include "db/Keys.h"

namespace permits {

int copyRequestRows(db::Database &db, const QVariant &permit, const QVariant &request, Key fraction, int user,
                    const QString &date)
{
    // The NOT EXISTS test looks only at this permit, so a second call adds just the rows it still
    // lacks, while rows of the same request on other permits do not count.
    const db::RecordSet rows =
        db.query(QStringLiteral("SELECT h.DarkhastHaSN, h.GorooheKalaID, h.KalaID, h.TedadTasvib FROM tDarkhastHa h"
                                " WHERE h.DarkhastID = ? AND h.TavaghofeSefaresh = 0 AND h.TedadTasvib > 0"
                                " AND NOT EXISTS (SELECT 1 FROM tMojavezHa m WHERE m.MojavezID = ?"
                                " AND m.DarkhastHaID = h.DarkhastHaSN)"
                                " ORDER BY h.Radif, h.DarkhastHaSN"),
                 {request, permit});
    for (int i = 0; i < rows.rowCount(); ++i) {
        // An approved 5 becomes 5 in both columns, which meets the guards' rule that the two stay
        // equal until confirmation.
        const QVariant quantity = QVariant::fromValue(rows.decimal(i, u"TedadTasvib"));
        db::Keys::insert(db, QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"), fraction,
                         {{QStringLiteral("MojavezID"), permit},
                          {QStringLiteral("DarkhastHaID"), rows.value(i, u"DarkhastHaSN")},
                          {QStringLiteral("GorooheKalaID"), rows.value(i, u"GorooheKalaID")},
                          {QStringLiteral("KalaID"), rows.value(i, u"KalaID")},
                          {QStringLiteral("Tedad"), quantity},
                          {QStringLiteral("TedadTasvib"), quantity},
                          {QStringLiteral("IUserid"), user},
                          {QStringLiteral("IDate"), date}});
    }
    // Zero when nothing was left to copy.
    return rows.rowCount();
}

} // namespace permits
