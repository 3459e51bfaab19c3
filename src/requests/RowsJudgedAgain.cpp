/*
 * Checks a waiting request's rows against its kind's current lists and reports the first row that
 * no longer fits. Types whose drafting lists do not depend on the kind are passed at once. For the
 * others the relevant list entries are locked first, and only then are the rows read and judged,
 * so the answer still holds when the caller's transaction commits.
 */
#include "requests/RowsJudgedAgain.h"

#include "db/Database.h"
#include "db/RowLock.h"
#include "requests/StageGoodsLists.h"

namespace requests {

namespace {

// Holds the entries of the kind's list that the request's rows name, so
// that none is removed before the transaction ends.
void holdEntries(db::Database &db, GoodsSource source, Key kind, const QVariant &request)
{
    if (!db::takesRowLocks(db))
        return;
    const QVariant k = QVariant::fromValue(kind);
    const QString goods = QStringLiteral("(SELECT r.KalaID FROM tDarkhastHa r WHERE r.DarkhastID = ?)");
    const QString groups = QStringLiteral("(SELECT r.GorooheKalaID FROM tDarkhastHa r WHERE r.DarkhastID = ?)");
    // FOR KEY SHARE blocks deletion of the entries and changes to their keys, but lets other
    // sessions lock them the same way. The services list can match by goods or by group, so the
    // request is bound once for each subselect.
    if (source == GoodsSource::AllowedGoods)
        db.query(QStringLiteral("SELECT 1 FROM tDarkhastXKala_ WHERE TKhadamatID = ? AND KalaID IN %1 FOR KEY SHARE")
                     .arg(goods),
                 {k, request});
    else
        db.query(QStringLiteral("SELECT 1 FROM tTKhadamatXKala WHERE TKhadamatID = ?"
                                " AND (KalaID IN %1 OR GorooheKalaID IN %2) FOR KEY SHARE")
                     .arg(goods, groups),
                 {k, request, request});
}

bool named(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !Key::fromVariantOrZero(v).isZero();
}

} // namespace

QString rowsNoLongerOffered(db::Database &db, int type, Key kind, const QVariant &request)
{
    StageConfig lists;
    lists.type = type;
    lists.goodsSource = draftGoodsSource(type);
    lists.offersPausedGoods = draftOffersPausedGoods(type);
    // Lists that do not follow the kind stand as the rows were judged.
    if (lists.goodsSource != GoodsSource::AllowedGoods && lists.goodsSource != GoodsSource::KindServices)
        return {};
    // Has to come before the checks below: an entry removed between a check and the commit would
    // otherwise go unnoticed.
    holdEntries(db, lists.goodsSource, kind, request);
    const db::RecordSet rows = db.query(QStringLiteral("SELECT r.Radif, r.GorooheKalaID, r.KalaID, k.Dsc"
                                                       " FROM tDarkhastHa r LEFT OUTER JOIN vw_aKala k"
                                                       " ON k.KalaSN = r.KalaID WHERE r.DarkhastID = ?"
                                                       " ORDER BY r.Radif, r.DarkhastHaSN"),
                                        {request});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QVariant group = rows.value(i, u"GorooheKalaID"), goods = rows.value(i, u"KalaID");
        // A row without a number is named by its position, so the third row is shown as 3.
        const QString row = rows.value(i, u"Radif").isNull() ? QString::number(i + 1) : rows.text(i, u"Radif");
        if (named(goods) && !kindCarriesGoods(db, lists.goodsSource, kind, goods))
            return QStringLiteral("رديف %1: كالاي «%2» ديگر براي اين نوع درخواست مجاز نيست")
                .arg(row, rows.text(i, u"Dsc").trimmed());
        // The group is judged only when the row names no goods; with goods, the goods decide.
        if (!named(goods) && named(group) && !groupOffered(db, lists, kind, group))
            return QStringLiteral("رديف %1: اين گروه كالا ديگر براي اين نوع درخواست مجاز نيست").arg(row);
    }
    return {};
}

} // namespace requests
