#include "requests/StageGoodsLists.h"

namespace requests {

namespace {

// Kind 31.111 asks for the goods marked St1, every other kind for the others.
int st1Of(Key kind)
{
    return kind == Key::parse(u"31.111").value() ? 1 : 0;
}

} // namespace

Condition goodsListOf(const StageConfig &config, Key kind, const QVariant &group, const QVariant &warehouse)
{
    const QString active = config.offersPausedGoods ? QStringLiteral("IsActive IN (1, 2)") : QStringLiteral("IsActive = 1");
    Condition c{QStringLiteral("SELECT KalaSN, Dsc, KalaCode FROM vw_aKala WHERE %1 AND GorooheKalaID = ?").arg(active),
                {group}};
    switch (config.goodsSource) {
    case GoodsSource::KindServices:
        c.text += QStringLiteral(" AND KalaSN IN (SELECT KalaID FROM tTKhadamatXKala WHERE TKhadamatID = ?)");
        c.params << QVariant::fromValue(kind);
        break;
    case GoodsSource::AllowedGoods:
        c.text += QStringLiteral(" AND KalaSN IN (SELECT KalaID FROM tDarkhastXKala_ WHERE TKhadamatID = ?)");
        c.params << QVariant::fromValue(kind);
        break;
    case GoodsSource::St1ByKind:
        c.text += QStringLiteral(" AND COALESCE(St1, 0) = ?");
        c.params << st1Of(kind);
        break;
    case GoodsSource::SendingWarehouse:
        c.text += QStringLiteral(" AND KalaSN IN (SELECT vw_aKalaAnbar.KalaID FROM vw_aKalaAnbar WHERE vw_aKalaAnbar.AnbarID = ?)");
        c.params << warehouse;
        break;
    case GoodsSource::Group:
        break;
    }
    c.text += QStringLiteral(" ORDER BY KalaCode");
    return c;
}

Condition groupListOf(const StageConfig &config, Key kind)
{
    const QString select = QStringLiteral("SELECT GorooheKalaSN, Dsc, GorooheKalaCode FROM vw_aGorooheKala WHERE GorooheKalaSN IN ");
    switch (config.goodsSource) {
    case GoodsSource::KindServices:
        return {select + QStringLiteral("(SELECT GorooheKalaID FROM tTKhadamatXKala WHERE TKhadamatID = ?)"
                                        " ORDER BY GorooheKalaCode"),
                {QVariant::fromValue(kind)}};
    case GoodsSource::AllowedGoods:
        return {select + QStringLiteral("(SELECT vw_aKala.GorooheKalaID FROM tDarkhastXKala_ INNER JOIN vw_aKala"
                                        " ON tDarkhastXKala_.KalaID = vw_aKala.KalaSN WHERE tDarkhastXKala_.TKhadamatID = ?)"
                                        " ORDER BY Dsc"),
                {QVariant::fromValue(kind)}};
    case GoodsSource::St1ByKind:
        return {select + QStringLiteral("(SELECT GorooheKalaID FROM vw_aKala WHERE COALESCE(St1, 0) = ?) ORDER BY Dsc"),
                {st1Of(kind)}};
    case GoodsSource::Group:
    case GoodsSource::SendingWarehouse:
        break;
    }
    return {};
}

} // namespace requests
