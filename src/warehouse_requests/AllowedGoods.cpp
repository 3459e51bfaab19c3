/*
 * Turns what the user typed or picked for a bulk command into an SQL condition over vw_aKala with
 * its bound values.
 */
#include "warehouse_requests/AllowedGoods.h"

#include "db/TypedNumbers.h"

namespace warehouse_requests {

std::optional<GoodsRange> goodsRange(const QString &from, const QString &to)
{
    // Codes typed with either kind of digit.
    bool okFrom = false, okTo = false;
    const std::optional<qint64> f = db::wholeNumber(from, &okFrom);
    const std::optional<qint64> t = db::wholeNumber(to, &okTo);
    if (!f || !t)
        return std::nullopt;
    // The bounds are not swapped: 9 to 5 becomes BETWEEN 9 AND 5, which matches no goods.
    return GoodsRange{*f, *t};
}

Selection goodsSelection(const GoodsRange &range, Key group)
{
    // A group wins over the range, which is then not read.
    if (!group.isZero())
        return {QStringLiteral("vw_aKala.GorooheKalaID = ?"), {QVariant::fromValue(group)}};
    return {QStringLiteral("vw_aKala.KalaCode BETWEEN ? AND ?"), {range.from, range.to}};
}

} // namespace warehouse_requests
