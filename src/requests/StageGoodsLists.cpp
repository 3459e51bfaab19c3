/*
 * Builds the SQL conditions that decide which goods and groups a request row may take, and uses
 * them in two ways: wrapped into list queries for the caller to run, or run here as an existence
 * test for a single goods or group. Because the list and the test share goodsCondition or
 * groupsCondition, a change to a condition reaches both. Each condition carries its values in the
 * order of its '?' marks, so text and parameters must always grow together. An empty text means
 * that the source sets no condition of its own.
 */
#include "requests/StageGoodsLists.h"

#include "db/Database.h"

namespace requests {

namespace {

// Kind 31.111 asks for the goods marked St1, every other kind for the others.
int st1Of(Key kind)
{
    return kind == Key::parse(u"31.111").value() ? 1 : 0;
}

// The goods the kind's own list carries, over vw_aKala; empty text where the
// source has no list of the kind.
Condition kindGoodsCondition(GoodsSource source, Key kind)
{
    switch (source) {
    case GoodsSource::KindServices:
        // Neither the group nor IsActive is tested here. goodsCondition adds those itself, while
        // kindCarriesGoods uses the bare condition and so also accepts paused goods.
        return {QStringLiteral("KalaSN IN (SELECT KalaID FROM tTKhadamatXKala WHERE TKhadamatID = ?)"),
                {QVariant::fromValue(kind)}};
    case GoodsSource::AllowedGoods:
        return {QStringLiteral("KalaSN IN (SELECT KalaID FROM tDarkhastXKala_ WHERE TKhadamatID = ?)"),
                {QVariant::fromValue(kind)}};
    default: break;
    }
    return {};
}

// The goods a list offers, over vw_aKala.
Condition goodsCondition(const StageConfig &config, Key kind, const QVariant &group, const QVariant &warehouse)
{
    const QString active =
        config.offersPausedGoods ? QStringLiteral("IsActive IN (1, 2)") : QStringLiteral("IsActive = 1");
    // The group is the first bound value, and each case below appends its text and its value
    // together. For SendingWarehouse the parameters end up as group, warehouse; for AllowedGoods
    // as group, kind.
    Condition c{QStringLiteral("%1 AND GorooheKalaID = ?").arg(active), {group}};
    switch (config.goodsSource) {
    case GoodsSource::KindServices:
    case GoodsSource::AllowedGoods: {
        const Condition ofKind = kindGoodsCondition(config.goodsSource, kind);
        // The text cannot be empty here, because these two cases are the ones kindGoodsCondition
        // answers. Another source sharing this branch would leave a dangling AND.
        c.text += QStringLiteral(" AND ") + ofKind.text;
        c.params += ofKind.params;
        break;
    }
    case GoodsSource::St1ByKind:
        // COALESCE makes a goods with null St1 count as unmarked; a plain comparison with 0 would
        // drop it from the list of every kind but 31.111.
        c.text += QStringLiteral(" AND COALESCE(St1, 0) = ?");
        c.params << st1Of(kind);
        break;
    case GoodsSource::SendingWarehouse:
        c.text += QStringLiteral(
            " AND KalaSN IN (SELECT vw_aKalaAnbar.KalaID FROM vw_aKalaAnbar WHERE vw_aKalaAnbar.AnbarID = ?)");
        c.params << warehouse;
        break;
    case GoodsSource::Group: break;
    }
    return c;
}

// The groups a list offers, as the list of GorooheKalaSN it takes them
// from; empty text: every group.
Condition groupsCondition(const StageConfig &config, Key kind)
{
    // The groups are found through their goods, without testing IsActive. A group can therefore be
    // offered although goodsListOf finds no active goods in it.
    switch (config.goodsSource) {
    case GoodsSource::KindServices:
        return {QStringLiteral("(SELECT GorooheKalaID FROM tTKhadamatXKala WHERE TKhadamatID = ?)"),
                {QVariant::fromValue(kind)}};
    case GoodsSource::AllowedGoods:
        return {QStringLiteral("(SELECT vw_aKala.GorooheKalaID FROM tDarkhastXKala_ INNER JOIN vw_aKala"
                               " ON tDarkhastXKala_.KalaID = vw_aKala.KalaSN WHERE tDarkhastXKala_.TKhadamatID = ?)"),
                {QVariant::fromValue(kind)}};
    case GoodsSource::St1ByKind:
        return {QStringLiteral("(SELECT GorooheKalaID FROM vw_aKala WHERE COALESCE(St1, 0) = ?)"), {st1Of(kind)}};
    case GoodsSource::Group:
    case GoodsSource::SendingWarehouse: break;
    }
    return {};
}

} // namespace

Condition goodsListOf(const StageConfig &config, Key kind, const QVariant &group, const QVariant &warehouse)
{
    Condition c = goodsCondition(config, kind, group, warehouse);
    // ORDER BY closes the statement, so any further condition has to be added in goodsCondition,
    // not to the returned text.
    c.text = QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala WHERE ") + c.text
        + QStringLiteral(" ORDER BY KalaCode");
    return c;
}

Condition groupListOf(const StageConfig &config, Key kind)
{
    Condition c = groupsCondition(config, kind);
    // The empty text is passed on as the sign to keep the view's own list. Wrapping it would
    // produce an IN with nothing after it.
    if (c.text.isEmpty())
        return {};
    const QString order = config.goodsSource == GoodsSource::KindServices ? QStringLiteral(" ORDER BY GorooheKalaCode")
                                                                          : QStringLiteral(" ORDER BY Dsc");
    c.text = QStringLiteral("SELECT GorooheKalaSN, Dsc, GorooheKalaCode FROM vw_aGorooheKala WHERE GorooheKalaSN IN ")
        + c.text + order;
    return c;
}

GoodsSource draftGoodsSource(int type)
{
    switch (type) {
    case FromWarehouse: return GoodsSource::AllowedGoods;
    case Transfer:
    case Production: return GoodsSource::Group;
    default: break;
    }
    // Types not named above, the purchase types among them, take the goods of the kind's services.
    return GoodsSource::KindServices;
}

bool draftOffersPausedGoods(int type)
{
    return type == Production;
}

bool goodsOffered(db::Database &db, const StageConfig &config, Key kind, const QVariant &group, const QVariant &goods,
                  const QVariant &warehouse)
{
    const Condition c = goodsCondition(config, kind, group, warehouse);
    // The goods' mark stands before the condition's marks, so its value is put in front of theirs:
    // for AllowedGoods the order is goods, group, kind.
    return !db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ? AND ") + c.text,
                     QVariantList{goods} + c.params)
                .isEmpty();
}

bool kindCarriesGoods(db::Database &db, GoodsSource source, Key kind, const QVariant &goods)
{
    const Condition c = kindGoodsCondition(source, kind);
    // With no list for the kind there is nothing to contradict the goods, so no query is run and
    // even an unknown goods passes.
    if (c.text.isEmpty())
        return true;
    return !db.query(QStringLiteral("SELECT 1 FROM vw_aKala WHERE KalaSN = ? AND ") + c.text,
                     QVariantList{goods} + c.params)
                .isEmpty();
}

bool groupOffered(db::Database &db, const StageConfig &config, Key kind, const QVariant &group)
{
    const Condition c = groupsCondition(config, kind);
    // Without a group condition, it is enough that the group exists in the view.
    if (c.text.isEmpty())
        return !db.query(QStringLiteral("SELECT 1 FROM vw_aGorooheKala WHERE GorooheKalaSN = ?"), {group}).isEmpty();
    return !db.query(QStringLiteral("SELECT 1 FROM vw_aGorooheKala WHERE GorooheKalaSN = ? AND GorooheKalaSN IN ")
                         + c.text,
                     QVariantList{group} + c.params)
                .isEmpty();
}

} // namespace requests
