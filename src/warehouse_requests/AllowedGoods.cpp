#include "warehouse_requests/AllowedGoods.h"

namespace warehouse_requests {

std::optional<GoodsRange> goodsRange(const QString &from, const QString &to)
{
    bool okFrom = false, okTo = false;
    const qint64 f = from.trimmed().toLongLong(&okFrom);
    const qint64 t = to.trimmed().toLongLong(&okTo);
    if (!okFrom || !okTo)
        return std::nullopt;
    return GoodsRange{f, t};
}

Selection goodsSelection(const GoodsRange &range, Key group)
{
    if (!group.isZero())
        return {QStringLiteral("vw_aKala.GorooheKalaID = ?"), {QVariant::fromValue(group)}};
    return {QStringLiteral("vw_aKala.KalaCode BETWEEN ? AND ?"), {range.from, range.to}};
}

} // namespace warehouse_requests
