/*
 * Builds the two queries behind the issue screens: the rows of a request with their issued totals,
 * and the notes that make up the total of one row. Both return text with ? marks and the values
 * for them in the order of the marks; the caller runs them.
 */
#include "warehouse_requests/IssueQueries.h"

namespace warehouse_requests {

db::stock::Fragment issueCheckQuery(const db::Database &db, Key request)
{
    // Both fragments refer to v.DarkhastHaSN of the outer query, so the alias v has to stay as it
    // is in the text below.
    const db::stock::Fragment sum = db::stock::requestRowIssuedSql(db, QStringLiteral("v.DarkhastHaSN"));
    const db::stock::Fragment count = db::stock::requestRowIssueCountSql(db, QStringLiteral("v.DarkhastHaSN"));
    db::stock::Fragment q;
    q.text =
        QStringLiteral("SELECT v.Sharh, v.DarkhastDate, v.DarkhastNO, v.Depname, v.GorooheKalaCode, v.GorooheKalaDsc,"
                       " v.KalaCode, v.KalaDsc, v.Vahed, v.TedadTasvib, v.TozihDarkhast, v.TozihDarkhastHa, v.ISClosed,"
                       " v.DarkhastSN, v.TKhadamatID, v.DepId, v.TasvibKonandehID, v.DarkhastHaSN, v.GorooheKalaID,"
                       " v.KalaID, v.VahedeSanjeshID, %1 AS SumHavaleh, %2 AS CountHavaleh"
                       " FROM vw_AllDarkhastKala v WHERE v.DarkhastSN = ?"
                       " ORDER BY v.Sharh, v.DarkhastDate, v.GorooheKalaDsc, v.KalaDsc, v.DarkhastHaSN")
            .arg(sum.text, count.text);
    // The sum stands before the count in the select list and the request's mark comes after both,
    // so the values are joined in that order.
    q.params = sum.params + count.params;
    q.params << QVariant::fromValue(request);
    return q;
}

db::stock::Fragment issueNotesQuery(Key requestRow)
{
    // The store and the other party are joined by LEFT OUTER JOIN, so a note that lacks either is
    // still listed, with an empty name.
    return {QStringLiteral("SELECT s.Shomareh, fnc_ShowDate(s.MoaserDate) AS Date, a.Dsc AS Anbar,"
                           " t.Dsc AS TarafeSanad, r.MeghdareSadereh"
                           " FROM vw_aRadifeSanad r INNER JOIN vw_aSanad s ON r.SanadID = s.SanadSN"
                           " LEFT OUTER JOIN vw_aAnbar a ON s.AnbarID = a.AnbarSN"
                           " LEFT OUTER JOIN vw_aTarafeSanad t ON s.TarafeSanadID = t.TarafeSanadSN"
                           " WHERE r.ESVaziyat IS NULL AND r.DarkhastHaID = ?"
                           " ORDER BY s.MoaserDate, s.Shomareh, r.RadifeSanadSN"),
            {QVariant::fromValue(requestRow)}};
}

} // namespace warehouse_requests
