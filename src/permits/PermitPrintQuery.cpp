/*
 * Builds the SELECT that prints one permit, in three pieces: a column list, a chain of joins and a
 * closing filter and order. The type decides only whether the receiving party's column and its
 * join are added; the rest is the same for both types. The text holds a single placeholder, which
 * the caller fills with the permit's key.
 */
#include "permits/PermitPrintQuery.h"

#include "permits/PermitRules.h"

namespace permits {

QString permitPrintSql(int type)
{
    // KalaCode is cast to text before COALESCE so that it and the empty string share a type.
    // Columns without COALESCE, such as Kala or Tedad, come back null when their join finds
    // nothing.
    QString columns =
        QStringLiteral("SELECT tMojavez.MojavezSN, tMojavez.MojavezNO, fnc_ShowDate(tMojavez.Date) AS Date,"
                       " COALESCE(vw_UsersDar.UserName, '') AS DarkhastKonandeh,"
                       " COALESCE(vw_UsersTae.UserName, '') AS TaeedKonandeh,"
                       " COALESCE(vw_UsersTas.UserName, '') AS TasvibKonandeh,"
                       " COALESCE(tMojavez.Tozih, '') AS Tozih, tMojavez.Vaziat AS Vaziyat,"
                       " CASE tMojavez.Vaziat WHEN 1 THEN 'تاييد نشده' WHEN 2 THEN 'تصويب نشده' WHEN 4 THEN 'تصويب شده'"
                       " WHEN 6 THEN 'باطل شده' END AS Vaziat,"
                       " tTKhadamat.Sharh AS Sharh, vw_Departeman.DepName AS Depname,"
                       " vw_aKala.Dsc AS Kala, COALESCE(CAST(vw_aKala.KalaCode AS VARCHAR(30)), '') AS KalaCode,"
                       " vw_aGorooheKala.Dsc AS GKala, vw_aVahedeSanjesh.Dsc AS Vahed,"
                       " tMojavezHa.Tedad AS Tedad, tMojavezHa.TedadTasvib AS TedadTasvib,"
                       " COALESCE(tMojavezHa.Tozih, '') AS Description,"
                       " COALESCE(vw_aAnbar_F.Dsc, '') AS FAnbar, COALESCE(vw_aAnbar_T.Dsc, '') AS TAnbar,"
                       " tDarkhast.DarkhastNO AS DarkhastNO");
    // The order of the joins matters: the goods, group and unit joins hang on tMojavezHa, and the
    // unit is reached through vw_aKala. The user and warehouse views are joined once per role
    // under their own aliases, so drafter, confirmer and approver can be three different people on
    // one line.
    QString joins =
        QStringLiteral(" FROM tMojavez"
                       " LEFT JOIN tMojavezHa ON tMojavezHa.MojavezID = tMojavez.MojavezSN"
                       " LEFT JOIN tDarkhast ON tDarkhast.DarkhastSN = tMojavez.DarkhastID"
                       " LEFT JOIN tTKhadamat ON tTKhadamat.TKhadamatSN = tMojavez.TKhadamatID"
                       " LEFT JOIN vw_Users vw_UsersDar ON vw_UsersDar.UserId = tMojavez.TanzimKonandehID"
                       " LEFT JOIN vw_Users vw_UsersTae ON vw_UsersTae.UserId = tMojavez.TaeedKonandehID"
                       " LEFT JOIN vw_Users vw_UsersTas ON vw_UsersTas.UserId = tMojavez.TasvibKonandehID"
                       " LEFT JOIN vw_Departeman ON vw_Departeman.DepID = tMojavez.DepID"
                       " LEFT JOIN vw_aAnbar vw_aAnbar_F ON vw_aAnbar_F.AnbarSN = tMojavez.FAnbarID"
                       " LEFT JOIN vw_aAnbar vw_aAnbar_T ON vw_aAnbar_T.AnbarSN = tMojavez.TAnbarID"
                       " LEFT JOIN vw_aGorooheKala ON vw_aGorooheKala.GorooheKalaSN = tMojavezHa.GorooheKalaID"
                       " LEFT JOIN vw_aKala ON vw_aKala.KalaSN = tMojavezHa.KalaID"
                       " LEFT JOIN vw_aVahedeSanjesh ON vw_aVahedeSanjesh.VahedeSanjeshSN = vw_aKala.VahedeSanjeshID");
    // Column and join are added together, since either the column without its join would not
    // resolve or the join would serve nothing.
    if (type == Trust) {
        columns += QStringLiteral(", vw_aTarafeSanad.Dsc AS TarafeSanad");
        joins += QStringLiteral(" LEFT JOIN vw_aTarafeSanad ON vw_aTarafeSanad.TarafeSanadSN = tMojavez.TarafeSanadID");
    }
    // The filter names the header's key; a condition on tMojavezHa here would drop a permit that
    // has no rows.
    return columns + joins + QStringLiteral(" WHERE tMojavez.MojavezSN = ? ORDER BY tMojavezHa.MojavezHaSN");
}

} // namespace permits
