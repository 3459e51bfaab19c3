/*
 * Turns the filter of an earlier-requests list into the matching query over permits and their
 * rows. It builds only the parts of the statement and runs nothing; each condition is added
 * together with its values.
 */
#include "permits/MojavezOldQuery.h"

#include "requests/ShownDate.h"

namespace permits {

std::optional<requests::DarkhastOldQuery> mojavezOldQuery(const requests::DarkhastOldFilter &filter)
{
    // The condition below takes a single type, so an empty list or one of two types is refused
    // just like text that does not parse.
    const std::optional<QList<int>> types = requests::parseRequestTypes(filter.types);
    if (!types || types->size() != 1)
        return std::nullopt;

    requests::DarkhastOldQuery q;
    q.select = requests::shownDateSql(QStringLiteral("tMojavez.Date"))
        + QStringLiteral(" AS MojavezDate, tMojavez.MojavezNO, vw_aGorooheKala.Dsc AS GorooheKalaDsc,"
                         " vw_aKala.KalaCode, vw_aKala.Dsc AS KalaDsc, vw_aVahedeSanjesh.Dsc AS Vahed,"
                         " tMojavezHa.Tedad AS MojavezTedad, tMojavezHa.TedadTasvib,"
                         " tMojavez.Tozih AS TozihMojavez, tMojavezHa.Tozih AS TozihMojavezHa,"
                         " CASE COALESCE(tMojavezHa.Res1f, 0) WHEN 0 THEN 'باز' WHEN 1 THEN 'بسته' END AS ISClosed");
    // Goods and unit are outer joined, so a row that names only a goods group is still listed.
    q.from = QStringLiteral(
        "tMojavez INNER JOIN tMojavezHa ON tMojavez.MojavezSN = tMojavezHa.MojavezID"
        " INNER JOIN vw_aGorooheKala ON tMojavezHa.GorooheKalaID = vw_aGorooheKala.GorooheKalaSN"
        " LEFT OUTER JOIN vw_aKala ON tMojavezHa.KalaID = vw_aKala.KalaSN"
        " LEFT OUTER JOIN vw_aVahedeSanjesh ON vw_aKala.VahedeSanjeshID = vw_aVahedeSanjesh.VahedeSanjeshSN");
    q.between(QStringLiteral("tMojavez.Date"), filter.fromDate, filter.toDate);
    // darkhastHaSN carries the key of a permit row here, and that one row is left out. The values
    // stand in the order of the placeholders.
    q.where(QStringLiteral("tMojavezHa.MojavezHaSN <> ? AND tMojavez.MojavezType = ? AND tMojavez.TKhadamatID = ?"
                           " AND tMojavez.DepID = ? AND tMojavezHa.GorooheKalaID = ?"),
            {QVariant::fromValue(filter.darkhastHaSN), types->first(), QVariant::fromValue(filter.tkhadamatSN),
             QVariant::fromValue(filter.depID), QVariant::fromValue(filter.gorooheKalaSN)});
    // A zero goods key means any goods, and below a zero Vaziat means any status.
    if (filter.kalaSN > Key())
        q.where(QStringLiteral("tMojavezHa.KalaID = ?"), {QVariant::fromValue(filter.kalaSN)});
    if (filter.vaziat != 0)
        q.where(QStringLiteral("tMojavez.Vaziat = ?"), {filter.vaziat});
    q.orderBy = QStringLiteral("tMojavez.Date DESC, tMojavez.MojavezNO, vw_aGorooheKala.Dsc, vw_aKala.KalaCode");
    return q;
}

} // namespace permits
