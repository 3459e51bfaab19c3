/*
 * Supplies the SQL pieces of the exit-permit screen, as selects and as conditions paired with
 * their bound values. The approver conditions rest on one subselect of tDastresiDarkhast, and the
 * write guard of the permit lines uses the same two, so a change here alters both what is listed
 * and what may be written. Placeholders are positional: a select's values go before those of its
 * condition.
 */
#include "requests/ExitPermitLists.h"

#include "db/Bind.h"
#include "requests/RequestRules.h"
#include "requests/ShownDate.h"

#include <QVariant>

namespace requests {

namespace {

QString approverRows(const QString &column)
{
    // Two placeholders, in this order: user, then company. The values added by the callers must
    // match it.
    return QStringLiteral("(SELECT %1 FROM tDastresiDarkhast WHERE UserID = ? AND TasvibKonandeh = 1"
                          " AND Disabled = 0 AND Res4f = ?)")
        .arg(column);
}

using db::kv;

} // namespace

Fragment approverKindsWhere(int userId, int companyId)
{
    // tTKhadamat is named outright, so the query using this condition needs that table in its
    // FROM.
    return {QStringLiteral("tTKhadamat.Res2f = 1 AND tTKhadamat.TKhadamatSN IN ") + approverRows(QStringLiteral("TKhadamatID")),
            {userId, companyId}};
}

Fragment approverDepartmentsWhere(int userId, int companyId)
{
    // The text has to begin with the bare column name: ExitPermitGuards.cpp writes "tDarkhast."
    // directly in front of it.
    return {QStringLiteral("DepID IN ") + approverRows(QStringLiteral("DepID")), {userId, companyId}};
}

QString approvedRequestsSelect()
{
    return QStringLiteral("SELECT tDarkhast.DarkhastSN, tDarkhast.DarkhastNO, %1 AS Date,"
                          " vw_Users_Tanz.UserName AS Tanz, vw_Users_Taee.UserName AS Taee, vw_Users_Tasv.UserName AS Tasv"
                          " FROM tDarkhast"
                          " LEFT OUTER JOIN vw_Users vw_Users_Tasv ON tDarkhast.TasvibKonandehID = vw_Users_Tasv.UserID"
                          " LEFT OUTER JOIN vw_Users vw_Users_Taee ON tDarkhast.TaeedKonandehID = vw_Users_Taee.UserID"
                          " LEFT OUTER JOIN vw_Users vw_Users_Tanz ON tDarkhast.DarkhastKonandehID = vw_Users_Tanz.UserID")
        .arg(shownDateSql(QStringLiteral("tDarkhast.Date")));
}

Fragment approvedRequestsWhere(Key kind, Key department)
{
    return {QStringLiteral("tDarkhast.Vaziat = ? AND tDarkhast.TKhadamatID = ? AND tDarkhast.DepID = ?"),
            {int(Approved), kv(kind), kv(department)}};
}

Fragment requestRowsSelect(const db::Database &db, const QString &stockDate)
{
    const Fragment group = db::stock::groupStockSql(db, QStringLiteral("tDarkhastHa.GorooheKalaID"), stockDate);
    const Fragment goods = db::stock::goodsStockSql(db, QStringLiteral("tDarkhastHa.KalaID"), stockDate);
    Fragment f;
    // The two-argument arg() fills both places in one pass, so nothing inside the group's SQL is
    // taken for a marker. A row without goods gets a null stock, not a stock of 0.
    f.text = QStringLiteral("SELECT tDarkhastHa.DarkhastHaSN, vw_aGorooheKala.Dsc AS GKalaDsc, vw_aKala.Dsc AS KalaDsc,"
                            " vw_aVahedeSanjesh.Dsc AS Vahed, tDarkhastHa.Tedad, (%1) AS MojoodiGorooh,"
                            " CASE WHEN tDarkhastHa.KalaID IS NOT NULL THEN (%2) ELSE NULL END AS MojoodiKala"
                            " FROM tDarkhastHa"
                            " INNER JOIN vw_aGorooheKala ON tDarkhastHa.GorooheKalaID = vw_aGorooheKala.GorooheKalaSN"
                            " LEFT OUTER JOIN vw_aVahedeSanjesh ON tDarkhastHa.VahedeSanjeshID = vw_aVahedeSanjesh.VahedeSanjeshSN"
                            " LEFT OUTER JOIN vw_aKala ON tDarkhastHa.KalaID = vw_aKala.KalaSN")
                 .arg(group.text, goods.text);
    // Same order as %1 and %2 in the text; swapped, the stock queries would read each other's
    // values.
    f.params = group.params + goods.params;
    return f;
}

Fragment requestRowsWhere(Key request)
{
    return {QStringLiteral("tDarkhastHa.DarkhastID = ?"), {kv(request)}};
}

Fragment permitLinesWhere(Key requestRow)
{
    return {QStringLiteral("DarkhastHaID = ?"), {kv(requestRow)}};
}

} // namespace requests
