/*
 * Builds WHERE fragments with their bound values and tests single goods against them by one-row
 * lookups. The formula and label conditions bind their goods type rather than writing it into the
 * SQL.
 */
#include "structures/GoodsChoices.h"

#include "db/Database.h"

namespace structures {

namespace {

QVariant typeKey(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

suppliers::Condition lineMaterials(const QString &prefix)
{
    // A null ISActive makes this comparison unknown in SQL, so such a goods does not qualify.
    return {QStringLiteral("%1ISActive <= 2").arg(prefix), {}};
}

suppliers::Condition formulaGoods(bool component, const QString &prefix)
{
    if (!component)
        return {QStringLiteral("%1NoeKalaID = ?").arg(prefix), {typeKey(u"1.101")}};
    return {QStringLiteral("%1NoeKalaID = ? AND %1ISActive <= 2").arg(prefix), {typeKey(u"1.101")}};
}

suppliers::Condition labelGoods(const QString &prefix)
{
    return {QStringLiteral("%1NoeKalaID = ? AND %1IsActive <= 2").arg(prefix), {typeKey(u"9.101")}};
}

bool offered(db::Database &db, const QVariant &goods, const std::optional<suppliers::Condition> &choices)
{
    // The view is aliased k, so `choices` must be built with the prefix "k." or none. Its values
    // follow the goods key, matching the order of the marks.
    QString sql = QStringLiteral("SELECT 1 FROM vw_aKala k WHERE k.KalaSN = ?");
    QVariantList params{goods};
    if (choices) {
        sql += QStringLiteral(" AND ") + choices->sql;
        params += choices->params;
    }
    return !db.query(sql + QStringLiteral(" LIMIT 1"), params).isEmpty();
}

bool labelPaper(db::Database &db, const QVariant &paper)
{
    return !db.query(QStringLiteral("SELECT 1 FROM vw_aKalaEtiket WHERE KalaSN = ? LIMIT 1"), {paper}).isEmpty();
}

} // namespace structures
