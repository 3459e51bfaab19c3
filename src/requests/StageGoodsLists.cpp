#include "requests/StageGoodsLists.h"

namespace requests {

Condition goodsListOf(const StageConfig &config, Key kind, const QVariant &group)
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
    case GoodsSource::Group:
        break;
    }
    return {};
}

} // namespace requests
