/*
 * Puts together one SELECT for the printed request. A column list and a join list grow side by
 * side: a part common to the three types, then the warehouse and factory parts that depend on the
 * type. They are joined at the end with the row filter and the print order, so a column added to
 * one list needs its table in the other.
 */
#include "warehouse_requests/WarehousePrintQuery.h"

#include "requests/RequestRules.h"

namespace warehouse_requests {

QString warehousePrintSql(int type)
{
    QString columns = QStringLiteral(
        "SELECT tDarkhast.DarkhastSN, tDarkhast.DarkhastNO, fnc_ShowDate(tDarkhast.Date) AS Date,"
        " COALESCE(vw_UsersDar.UserName, '') AS DarkhastKonandeh,"
        " COALESCE(vw_UsersTae.UserName, '') AS TaeedKonandeh,"
        " COALESCE(vw_UsersTas.UserName, '') AS TasvibKonandeh,"
        " COALESCE(tDarkhast.Tozih, '') AS Tozih, tDarkhast.Vaziat AS Vaziyat,"
        " CASE tDarkhast.Vaziat WHEN 1 THEN 'تاييد نشده' WHEN 2 THEN 'تصويب نشده' WHEN 4 THEN 'تصويب شده'"
        " WHEN 6 THEN 'باطل شده' END AS Vaziat,"
        " tTKhadamat.Sharh AS Sharh, vw_Departeman.DepName AS Depname, vw_Departeman.DepName AS DepName,"
        " tDarkhastHa.Radif AS Radif, COALESCE(vw_aKala.Dsc, tDarkhastHa.KalaName) AS Kala,"
        " COALESCE(CAST(vw_aKala.KalaCode AS VARCHAR(30)), '') AS KalaCode, vw_aVahedeSanjesh.Dsc AS Vahed,"
        " tDarkhastHa.Tedad AS Tedad, tDarkhastHa.TedadTasvib AS TedadTasvib,"
        " fnc_ShowDate(tDarkhastHa.NiazDate) AS NiazDate, fnc_ShowDate(tDarkhastHa.NiazTDate) AS NiazTDate,"
        " COALESCE(tDarkhastHa.Description, '') AS Description, vw_aGorooheKala.Dsc AS GKala, 0 AS Amvali,"
        " fnc_ShowDate(tDarkhast.DarkhastKonandehDate) AS DarkhastKonandehDate,"
        " fnc_ShowDate(tDarkhast.TaeedKonandehDate) AS TaeedKonandehDate,"
        " fnc_ShowDate(tDarkhast.TasvibKonandehDate) AS TasvibKonandehDate");
    // The same user view is joined three times under its own alias, once per signer, so that a
    // step nobody has signed leaves only its own name empty.
    QString joins =
        QStringLiteral(" FROM tDarkhast"
                       " LEFT JOIN tDarkhastHa ON tDarkhastHa.DarkhastID = tDarkhast.DarkhastSN"
                       " LEFT JOIN vw_Users vw_UsersDar ON vw_UsersDar.UserId = tDarkhast.DarkhastKonandehID"
                       " LEFT JOIN vw_Users vw_UsersTae ON vw_UsersTae.UserId = tDarkhast.TaeedKonandehID"
                       " LEFT JOIN vw_Users vw_UsersTas ON vw_UsersTas.UserId = tDarkhast.TasvibKonandehID"
                       " LEFT JOIN vw_Departeman ON vw_Departeman.DepID = tDarkhast.DepID"
                       " LEFT JOIN tTKhadamat ON tTKhadamat.TKhadamatSN = tDarkhast.TKhadamatID"
                       " LEFT JOIN vw_aGorooheKala ON vw_aGorooheKala.GorooheKalaSN = tDarkhastHa.GorooheKalaID"
                       " LEFT JOIN vw_aVahedeSanjesh ON vw_aVahedeSanjesh.VahedeSanjeshSN = tDarkhastHa.VahedeSanjeshID"
                       " LEFT JOIN vw_aKala ON vw_aKala.KalaSN = tDarkhastHa.KalaID");
    // Type 2 reads the warehouse from each row, the other types from the request header, so there
    // all lines of a print show the same one.
    if (type == requests::FromWarehouse) {
        columns += QStringLiteral(", COALESCE(vw_aAnbar.Dsc, '') AS Anbar");
        joins += QStringLiteral(" LEFT JOIN vw_aAnbar ON vw_aAnbar.AnbarSN = tDarkhastHa.AnbarID");
    } else {
        columns += QStringLiteral(", COALESCE(vw_aAnbar_F.Dsc, '') AS FAnbar");
        joins += QStringLiteral(" LEFT JOIN vw_aAnbar vw_aAnbar_F ON vw_aAnbar_F.AnbarSN = tDarkhast.FAnbarID");
    }
    // A separate test and not a branch of the one above: a production request prints both its
    // warehouse and its factory.
    if (type == requests::Production) {
        columns += QStringLiteral(", vw_pFactory.Name AS Factory");
        joins += QStringLiteral(" LEFT JOIN vw_pFactory ON vw_pFactory.FactorySN = tDarkhast.FactoryID");
    }
    // The outer join leaves TavaghofeSefaresh null for a request without rows, and a bare null <>
    // 1 would drop its line; COALESCE turns it into 0 <> 1 and keeps it. A request whose rows are
    // all closed matches nothing and gives no line.
    return columns + joins
        + QStringLiteral(" WHERE tDarkhast.DarkhastSN = ? AND COALESCE(tDarkhastHa.TavaghofeSefaresh, 0) <> 1"
                         " ORDER BY tDarkhast.DarkhastNO, tDarkhastHa.Radif");
}

} // namespace warehouse_requests
