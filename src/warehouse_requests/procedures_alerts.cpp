// What waits for the logged-in user among the requests of his company: at
// "sent" those he confirms, at "confirmed" those he approves (an enabled
// rights row with that flag for the request's own kind, department and
// type); approved purchase requests with an open row where he approves, and
// approved requests from the warehouse not yet delivered where he delivers
// (only where the site keeps delivery marks).

#include "db/Database.h"
#include "db/Procedures.h"
#include "requests/RequestRules.h"
#include "requests/TypeRules.h"
#include "warehouse_requests/DeliveryLists.h"

namespace {

using namespace db;
using namespace requests;

// The user's enabled rights row with `flag` for the request `d`.
QString holds(const char *flag)
{
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM tDastresiDarkhast r WHERE r.UserID = ? AND r.TKhadamatID = d.TKhadamatID"
               " AND r.DepID = d.DepID AND r.DarkhastType = d.DarkhastType AND r.Res4f = ?"
               " AND COALESCE(r.Disabled, 0) = 0 AND r.%1 = 1)")
        .arg(QString::fromLatin1(flag));
}

// User (the logged-in one), company -> the waiting requests.
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_MSG_New"),
     {QStringLiteral("UserID"), QStringLiteral("CompanyID")},
     {},
     [](ProcedureContext &c) {
         const int user = c.actingUser();
         const int company = c.session().companyId;
         Database &db = c.db();
         const bool delivery = warehouse_requests::delivery::siteKeepsDelivery(db);
         QVariantList params;
         const auto rights = [&](const char *flag) {
             params << user << company;
             return holds(flag);
         };
         QString where = QStringLiteral("(d.Vaziat = ? AND d.DarkhastType IN (?, ?, ?, ?) AND ");
         params << int(Sent) << int(Purchase) << int(FromWarehouse) << int(Transfer) << int(Production);
         where +=
             rights("TaeedKonandeh") + QStringLiteral(") OR (d.Vaziat = ? AND d.DarkhastType IN (?, ?, ?, ?) AND ");
         params << int(Confirmed) << int(Purchase) << int(FromWarehouse) << int(Transfer) << int(Production);
         where += rights("TasvibKonandeh") + QStringLiteral(") OR (d.Vaziat = ? AND d.DarkhastType = ? AND ");
         params << int(Approved) << int(Purchase);
         where += rights("TasvibKonandeh")
             + QStringLiteral(" AND EXISTS (SELECT 1 FROM tDarkhastHa h WHERE h.DarkhastID = d.DarkhastSN"
                              " AND COALESCE(h.TavaghofeSefaresh, 0) <> 1))");
         if (delivery) {
             where += QStringLiteral(" OR (d.Vaziat = ? AND d.DarkhastType = ? AND COALESCE(d.Res4f, '') <> ? AND ");
             params << int(Approved) << int(FromWarehouse) << QString::fromUtf16(kDeliveredMark);
             where += rights("res1f") + u')';
         }
         c.setRows(db.query(
             QStringLiteral(
                 "SELECT d.DarkhastSN, d.DarkhastNO, fnc_ShowDate(d.DarkhastKonandehDate) AS DarkhastKonandehDate,"
                 " fnc_ShowDate(d.TaeedKonandehDate) AS TaeedKonandehDate,"
                 " fnc_ShowDate(d.TasvibKonandehDate) AS TasvibKonandehDate, k.Sharh, p.DepName AS Depname,"
                 " d.DarkhastType, d.Vaziat, d.Date, d.TKhadamatID, d.DepID"
                 " FROM tDarkhast d"
                 " LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID"
                 " LEFT OUTER JOIN vw_Departeman p ON p.DepID = d.DepID"
                 " WHERE %1"
                 " ORDER BY d.DarkhastType, d.Vaziat, d.TKhadamatID, d.DepID, d.DarkhastSN")
                 .arg(where),
             params));
     }});

} // namespace
