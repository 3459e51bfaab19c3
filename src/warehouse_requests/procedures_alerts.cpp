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

// The user holds an enabled rights row with `flag` for the request `d`: its
// kind, department and type among those of his rows (a list read once, so
// that the requests are found through their kind).
QString holds(const char *flag)
{
    return QStringLiteral("(d.TKhadamatID, d.DepID, d.DarkhastType) IN (SELECT r.TKhadamatID, r.DepID, r.DarkhastType"
                          " FROM tDastresiDarkhast r WHERE r.UserID = ? AND r.Res4f = ?"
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
         // One branch per status the user acts at, each a list of its own
         // (the statuses part them), so that each is planned on its own
         // instead of testing every request against all of them.
         QStringList branches;
         const auto branch = [&](const QString &where, const QVariantList &values, const char *flag) {
             branches << QStringLiteral(
                             "SELECT d.DarkhastSN, d.DarkhastNO, d.DarkhastKonandehDate, d.TaeedKonandehDate,"
                             " d.TasvibKonandehDate, d.DarkhastType, d.Vaziat, d.Date, d.TKhadamatID, d.DepID"
                             " FROM tDarkhast d WHERE ")
                     + where + QStringLiteral(" AND ") + holds(flag);
             params << values << user << company;
         };
         const QVariantList everyKind{int(Purchase), int(FromWarehouse), int(Transfer), int(Production)};
         branch(QStringLiteral("d.Vaziat = ? AND d.DarkhastType IN (?, ?, ?, ?)"), QVariantList{int(Sent)} + everyKind,
                "TaeedKonandeh");
         branch(QStringLiteral("d.Vaziat = ? AND d.DarkhastType IN (?, ?, ?, ?)"),
                QVariantList{int(Confirmed)} + everyKind, "TasvibKonandeh");
         branch(QStringLiteral("d.Vaziat = ? AND d.DarkhastType = ? AND EXISTS (SELECT 1 FROM tDarkhastHa h"
                               " WHERE h.DarkhastID = d.DarkhastSN AND COALESCE(h.TavaghofeSefaresh, 0) <> 1)"),
                {int(Approved), int(Purchase)}, "TasvibKonandeh");
         if (delivery)
             branch(QStringLiteral("d.Vaziat = ? AND d.DarkhastType = ? AND COALESCE(d.Res4f, '') <> ?"),
                    {int(Approved), int(FromWarehouse), QString::fromUtf16(kDeliveredMark)}, "res1f");
         c.setRows(db.query(
             QStringLiteral(
                 "SELECT d.DarkhastSN, d.DarkhastNO, fnc_ShowDate(d.DarkhastKonandehDate) AS DarkhastKonandehDate,"
                 " fnc_ShowDate(d.TaeedKonandehDate) AS TaeedKonandehDate,"
                 " fnc_ShowDate(d.TasvibKonandehDate) AS TasvibKonandehDate, k.Sharh, p.DepName AS Depname,"
                 " d.DarkhastType, d.Vaziat, d.Date, d.TKhadamatID, d.DepID"
                 " FROM (%1) d"
                 " LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID"
                 " LEFT OUTER JOIN vw_Departeman p ON p.DepID = d.DepID"
                 " ORDER BY d.DarkhastType, d.Vaziat, d.TKhadamatID, d.DepID, d.DarkhastSN")
                 .arg(branches.join(QStringLiteral(" UNION ALL "))),
             params));
     }});

} // namespace
