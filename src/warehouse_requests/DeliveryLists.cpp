/*
 * Builds the SQL of the delivery screen's lists as text with ? marks plus a list of bound values;
 * apart from the preference lookup, nothing is run here. The marks are filled by position, so each
 * method adds its values in the order in which the marks stand in the finished text, including
 * those inside the stock fragments put into it. Selects, conditions and orders of the requests
 * list are handed out separately, and the latter two use the output names of the select.
 */
#include "warehouse_requests/DeliveryLists.h"
#include "db/Bind.h"
#include "db/Preferences.h"

#include "db/Database.h"
#include "requests/RequestRules.h"
#include "requests/TypeRules.h"

namespace warehouse_requests::delivery {

namespace {

using db::kv;

// The rows of `select` (ending in WHERE or AND) whose `key` some request from
// the warehouse names in its `requestColumn`; only `only` when not zero.
Query namedInRequests(const QString &select, const QString &key, const QString &requestColumn, Key only,
                      const QString &order)
{
    // The request type is the first bound value because its mark stands in the subquery, ahead of
    // the optional key. With a zero key, departmentsQuery() yields SELECT DepID, DepName FROM
    // vw_Departeman WHERE DepID IN (SELECT DepID FROM tDarkhast WHERE DarkhastType = ?) ORDER BY
    // DepName.
    Query q{QStringLiteral("%1 %2 IN (SELECT %3 FROM tDarkhast WHERE DarkhastType = ?)").arg(select, key, requestColumn),
            {int(requests::FromWarehouse)}};
    // Narrows the list further without replacing the subquery: a key that no request from the
    // warehouse names still gives an empty list.
    if (!only.isZero()) {
        q.text += QStringLiteral(" AND %1 = ?").arg(key);
        q.params << kv(only);
    }
    q.text += QStringLiteral(" ORDER BY ") + order;
    return q;
}

} // namespace

QString deliveredText() { return QStringLiteral("تحويل شد"); }
QString notDeliveredText() { return QStringLiteral("تحويل نشده"); }

bool siteKeepsDelivery(db::Database &db)
{
    return db::preferences::deliveryButtons(db);
}

Query kindsQuery(Key kind)
{
    // The select ends in AND because it already has a condition of its own, Res2f = 1;
    // namedInRequests() carries on directly after it.
    return namedInRequests(QStringLiteral("SELECT TKhadamatSN, Sharh FROM tTKhadamat WHERE Res2f = 1 AND"),
                           QStringLiteral("TKhadamatSN"), QStringLiteral("TKhadamatID"), kind, QStringLiteral("Sharh"));
}

Query departmentsQuery(Key department)
{
    return namedInRequests(QStringLiteral("SELECT DepID, DepName FROM vw_Departeman WHERE"), QStringLiteral("DepID"),
                           QStringLiteral("DepID"), department, QStringLiteral("DepName"));
}

Query requestsSelect(const db::Database &db)
{
    // The fragment is tied to the outer query through tDarkhast.DarkhastSN, so it is worked out
    // for each request listed.
    const Query numbers = db::stock::requestIssueNumbersSql(db, QStringLiteral("tDarkhast.DarkhastSN"));
    Query q;
    q.text = QStringLiteral(
                 "SELECT tDarkhast.DarkhastSN, tDarkhast.DarkhastNO, fnc_ShowDate(tDarkhast.Date) AS Date,"
                 " %1 AS HavalehNo, dar.UserName AS Tanz, tae.UserName AS Taee, tas.UserName AS Tasv,"
                 " CASE WHEN tDarkhast.Res4f = ? THEN CAST(? AS VARCHAR(20)) ELSE CAST(? AS VARCHAR(20)) END AS TahSt,"
                 " tDarkhast.TKhadamatID, tDarkhast.DepID, tDarkhast.Date AS DarkhastDate"
                 " FROM tDarkhast"
                 " LEFT OUTER JOIN vw_Users dar ON dar.UserId = tDarkhast.DarkhastKonandehID"
                 " LEFT OUTER JOIN vw_Users tae ON tae.UserId = tDarkhast.TaeedKonandehID"
                 " LEFT OUTER JOIN vw_Users tas ON tas.UserId = tDarkhast.TasvibKonandehID"
                 " WHERE tDarkhast.DarkhastType = ? AND tDarkhast.Vaziat = ?")
                 .arg(numbers.text);
    // The fragment stands in the select list before the CASE, so its values come first; then the
    // mark and the two texts of the CASE, and last the type and status of the WHERE. Moving a
    // column that holds a mark means moving its value here too.
    q.params = numbers.params;
    q.params << QString::fromUtf16(requests::kDeliveredMark) << deliveredText() << notDeliveredText()
             << int(requests::FromWarehouse) << int(requests::Approved);
    return q;
}

// Sorts on the stored date, since the Date column holds the text made by fnc_ShowDate.
QString requestsOrder() { return QStringLiteral("DarkhastDate, DarkhastNO"); }

QString requestsDateColumn() { return QStringLiteral("DarkhastDate"); }

Query requestsCondition(std::optional<Key> kind, std::optional<Key> department, Key request)
{
    // A condition that is never true keeps the list valid but empty until both a kind and a
    // department are chosen. A missing key is not the same as a zero one, which would be compared
    // as a value.
    if (!kind || !department)
        return {QStringLiteral("1 > 2"), {}};
    Query q{QStringLiteral("TKhadamatID = ? AND DepID = ?"), {kv(*kind), kv(*department)}};
    if (!request.isZero()) {
        q.text += QStringLiteral(" AND DarkhastSN = ?");
        q.params << kv(request);
    }
    return q;
}

Query rowsQuery(const db::Database &db, std::optional<Key> request, const QString &date)
{
    // What was issued belongs to the request row, while the two stocks are taken at the given
    // date, one for the row's group and one for its goods. The goods stock is used only where the
    // row names goods, so a row with just a group shows NULL instead of a figure.
    const Query issued = db::stock::requestRowIssuedSql(db, QStringLiteral("tDarkhastHa.DarkhastHaSN"));
    const Query group = db::stock::groupStockSql(db, QStringLiteral("tDarkhastHa.GorooheKalaID"), date);
    const Query goods = db::stock::goodsStockSql(db, QStringLiteral("tDarkhastHa.KalaID"), date);
    Query q;
    q.text = QStringLiteral(
                 "SELECT tDarkhastHa.DarkhastHaSN, vw_aGorooheKala.Dsc AS GKalaDsc, vw_aKala.Dsc AS KalaDsc,"
                 " vw_aVahedeSanjesh.Dsc AS Vahed, tDarkhastHa.Tedad, tDarkhastHa.TedadTasvib, %1 AS SumHavaleh,"
                 " %2 AS MojoodiGorooh,"
                 " CASE WHEN tDarkhastHa.KalaID IS NULL THEN NULL ELSE %3 END AS MojoodiKala,"
                 " tDarkhastHa.Description,"
                 " CASE WHEN tDarkhastHa.TavaghofeSefaresh = 1 THEN CAST(? AS VARCHAR(20)) ELSE CAST(? AS VARCHAR(20)) END AS VAZ"
                 " FROM tDarkhastHa"
                 " INNER JOIN vw_aGorooheKala ON vw_aGorooheKala.GorooheKalaSN = tDarkhastHa.GorooheKalaID"
                 " LEFT OUTER JOIN vw_aVahedeSanjesh ON vw_aVahedeSanjesh.VahedeSanjeshSN = tDarkhastHa.VahedeSanjeshID"
                 " LEFT OUTER JOIN vw_aKala ON vw_aKala.KalaSN = tDarkhastHa.KalaID")
                 .arg(issued.text, group.text, goods.text);
    // The same order as %1, %2 and %3 in the text, followed by the two texts of the CASE; the
    // request's key comes last, with the WHERE.
    q.params = issued.params + group.params + goods.params;
    q.params << QStringLiteral("بسته شده") << QStringLiteral("باز");
    if (request) {
        q.text += QStringLiteral(" WHERE tDarkhastHa.DarkhastID = ?");
        q.params << kv(*request);
    } else {
        // Without a request the query still has all its columns, so the list can be set up with no
        // rows.
        q.text += QStringLiteral(" WHERE 1 > 2");
    }
    return q;
}

QString rowsOrder() { return QStringLiteral("GKalaDsc, KalaDsc"); }

} // namespace warehouse_requests::delivery
