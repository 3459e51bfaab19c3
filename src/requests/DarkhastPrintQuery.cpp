/*
 * Builds the SQL text for printing one request. Two helpers wrap a column name in CASE
 * expressions, one for dates and one for the status, and darkhastPrintSql joins the pieces into a
 * single select, which it keeps for later calls. The caller binds the request's key to the one
 * placeholder.
 */
#include "requests/DarkhastPrintQuery.h"

namespace requests {

namespace {

// An eight-digit date "14030510" as "1403/05/10"; other texts as they are.
QString shownDate(const QString &column)
{
    // arg() replaces each %1, so the column is written out several times and must be a column name
    // fixed in the code, not a value. "14030510" is cut into "1403", "05" and "10"; a null fails
    // the length test and comes out null through ELSE.
    return QStringLiteral("CASE WHEN LENGTH(%1) = 8 THEN SUBSTR(%1, 1, 4) || '/' || SUBSTR(%1, 5, 2) || '/' || "
                          "SUBSTR(%1, 7, 2) ELSE %1 END")
        .arg(column);
}

// The status texts; a request being drafted (5) has none.
QString statusCase(const QString &column)
{
    // With no ELSE, a status other than 1, 2, 4 or 6 gives null; the number itself is still there
    // in Vaziyat.
    return QStringLiteral("CASE %1 WHEN 1 THEN 'تاييد نشده' WHEN 2 THEN 'تاييد شده' WHEN 4 THEN 'تصويب شده' "
                          "WHEN 6 THEN 'باطل شده' END")
        .arg(column);
}

} // namespace

QString darkhastPrintSql()
{
    // Built once, which is possible since the text holds no values. The rows table is outer joined
    // and WHERE names tDarkhast alone: a condition on tDarkhastHa there would drop a request that
    // has no rows. vw_Users is joined three times, under an alias for each signer, so a missing
    // signature empties just that name. Kala takes the goods list's name and falls back to the one
    // written on the row.
    static const QString sql =
        QStringLiteral("SELECT tDarkhast.DarkhastSN, tDarkhast.DarkhastNO, ")
        + shownDate(QStringLiteral("tDarkhast.Date"))
        + QStringLiteral(" AS Date, "
                         "COALESCE(vw_UsersDar.UserName, '') AS DarkhastKonandeh, "
                         "COALESCE(vw_UsersTae.UserName, '') AS TaeedKonandeh, "
                         "COALESCE(vw_UsersTas.UserName, '') AS TasvibKonandeh, "
                         "COALESCE(tDarkhast.Tozih, '') AS Tozih, "
                         "tDarkhast.Vaziat AS Vaziyat, ")
        + statusCase(QStringLiteral("tDarkhast.Vaziat"))
        + QStringLiteral(" AS Vaziat, "
                         "tTKhadamat.Sharh AS Sharh, "
                         "vw_Departeman.DepName AS Depname, "
                         "tDarkhastHa.Radif AS Radif, "
                         "COALESCE(vw_aKala.Dsc, tDarkhastHa.KalaName) AS Kala, "
                         "COALESCE(CAST(vw_aKala.KalaCode AS VARCHAR(30)), '') AS KalaCode, "
                         "vw_aVahedeSanjesh.Dsc AS Vahed, "
                         "tDarkhastHa.Tedad AS Tedad, "
                         "tDarkhastHa.TedadTasvib AS TedadTasvib, "
                         "COALESCE(vw_aAnbar.Dsc, '') AS Anbar, ")
        + shownDate(QStringLiteral("tDarkhastHa.NiazDate")) + QStringLiteral(" AS NiazDate, ")
        + shownDate(QStringLiteral("tDarkhastHa.NiazTDate"))
        + QStringLiteral(" AS NiazTDate, "
                         "tDarkhastHa.Description AS Description, "
                         "vw_aGorooheKala.Dsc AS GKala, "
                         "COALESCE(vw_aKala.St1, 0) AS Amvali, ")
        + shownDate(QStringLiteral("tDarkhast.DarkhastKonandehDate")) + QStringLiteral(" AS DarkhastKonandehDate, ")
        + shownDate(QStringLiteral("tDarkhast.TaeedKonandehDate")) + QStringLiteral(" AS TaeedKonandehDate, ")
        + shownDate(QStringLiteral("tDarkhast.TasvibKonandehDate"))
        + QStringLiteral(
            " AS TasvibKonandehDate, "
            "vw_Departeman.DepName AS DepName "
            "FROM tDarkhast "
            "LEFT JOIN tDarkhastHa ON tDarkhastHa.DarkhastID = tDarkhast.DarkhastSN "
            "LEFT JOIN vw_Users vw_UsersDar ON vw_UsersDar.UserId = tDarkhast.DarkhastKonandehID "
            "LEFT JOIN vw_Users vw_UsersTae ON vw_UsersTae.UserId = tDarkhast.TaeedKonandehID "
            "LEFT JOIN vw_Users vw_UsersTas ON vw_UsersTas.UserId = tDarkhast.TasvibKonandehID "
            "LEFT JOIN vw_Departeman ON vw_Departeman.DepID = tDarkhast.DepID "
            "LEFT JOIN tTKhadamat ON tTKhadamat.TKhadamatSN = tDarkhast.TKhadamatID "
            "LEFT JOIN vw_aGorooheKala ON vw_aGorooheKala.GorooheKalaSN = tDarkhastHa.GorooheKalaID "
            "LEFT JOIN vw_aVahedeSanjesh ON vw_aVahedeSanjesh.VahedeSanjeshSN = tDarkhastHa.VahedeSanjeshID "
            "LEFT JOIN vw_aKala ON vw_aKala.KalaSN = tDarkhastHa.KalaID "
            "LEFT JOIN vw_aAnbar ON vw_aAnbar.AnbarSN = tDarkhastHa.AnbarID "
            "WHERE tDarkhast.DarkhastSN = ? "
            "ORDER BY tDarkhast.DarkhastNO, tDarkhastHa.Radif");
    return sql;
}

} // namespace requests
