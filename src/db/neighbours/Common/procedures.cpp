// Procedures of the users database: the login reads the user's system
// locations, the location's company, site identifier and connection
// descriptions; the rights loader and the rights report read the effective
// rights. They read only; every one works on a connection to "Common" and on
// one whose home is another database.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"

namespace {

using namespace db;
using ProcedureArgs::requireInteger;
using ProcedureArgs::requireKey;
using ProcedureArgs::requireText;

const QString kSystemNo = QStringLiteral("شماره سيستم");
const QString kUser = QStringLiteral("شماره كاربر");
const QString kLocation = QStringLiteral("محل سيستم");
const QString kConnectionName = QStringLiteral("نام اتصال");

// Table names of this database are fixed texts, never input.
QString t(ProcedureContext &c, const char *name)
{
    return ProcedureArgs::table(c.db(), QStringLiteral("Common"), QString::fromLatin1(name));
}

// The user's locations of one application.
QString userLocationsFrom(ProcedureContext &c)
{
    return QStringLiteral(" FROM %1 gu"
                          " JOIN %2 l ON l.SystemLocationSN = gu.SystemLocationID"
                          " JOIN %3 s ON s.SystemSN = l.SystemID"
                          " WHERE s.SystemNO = ? AND gu.UserID = ?")
        .arg(t(c, "uGroupUser"), t(c, "uSystemLocation"), t(c, "uSystem"));
}

// Every access item of the application with the flags one user holds at one
// location: the rights of all his groups there and his own rights, combined.
QString rightsOfUsers(ProcedureContext &c, const QString &userCondition)
{
    return QStringLiteral("SELECT r.UserID, a.AccessSN, a.Name, a.Sharh, a.AccessNO,"
                          " MAX(r.Enable) AS Enable, MAX(r.Ins) AS Ins, MAX(r.Upd) AS Upd, MAX(r.Del) AS Del,"
                          " MAX(r.Value) AS Value"
                          " FROM (SELECT gu.UserID, ga.AccessID, ga.Enable, ga.Ins, ga.Upd, ga.Del, ga.Value"
                          "       FROM %1 gu JOIN %2 ga ON ga.UserGroupID = gu.UserGroupID"
                          "       WHERE gu.SystemLocationID = ? AND %5"
                          "       UNION ALL"
                          "       SELECT ua.UserID, ua.AccessID, ua.Enable, ua.Ins, ua.Upd, ua.Del, ua.Value"
                          "       FROM %3 ua"
                          "       WHERE ua.SystemLocationID = ? AND %6) r"
                          " JOIN %4 a ON a.AccessSN = r.AccessID")
        .arg(t(c, "uGroupUser"), t(c, "uGroupAccess"), t(c, "uUserAccess"), t(c, "uAccess"),
             QString(userCondition).replace(QLatin1String("@"), QLatin1String("gu")),
             QString(userCondition).replace(QLatin1String("@"), QLatin1String("ua")));
}

// Location, connection name -> how to reach that database. An unknown
// location or name gives an empty description (the caller's "not defined").
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_GetConnectionInfo"),
     {QStringLiteral("SystemLocationSN"), QStringLiteral("ConnectionName")},
     {QStringLiteral("ServerName"), QStringLiteral("Description"), QStringLiteral("DatabaseName"),
      QStringLiteral("UserName"), QStringLiteral("Password"), QStringLiteral("ConnectionTimeout"),
      QStringLiteral("CommandTimeout"), QStringLiteral("Flag"), QStringLiteral("IniFileName")},
     [](ProcedureContext &c) {
         const Key location = requireKey(c, u"SystemLocationSN", kLocation);
         const QString name = requireText(c, u"ConnectionName", kConnectionName);
         const RecordSet rs =
             c.db().query(QStringLiteral("SELECT ServerName, Sharh, DatabaseName, UserName, Password,"
                                         " ConnectionTimeout, CommandTimeout, Flag, IniFileName FROM %1"
                                         " WHERE SystemLocationID = ? AND UPPER(ConnectionName) = ?")
                              .arg(t(c, "uConnection")),
                          {QVariant::fromValue(location), name.toUpper()});
         const bool found = !rs.isEmpty();
         const auto text = [&](const char *col) { return found ? rs.text(0, QString::fromLatin1(col)) : QString(); };
         const auto number = [&](const char *col) { return found ? rs.integer(0, QString::fromLatin1(col)) : 0; };
         c.setOutput(QStringLiteral("ServerName"), text("ServerName"));
         c.setOutput(QStringLiteral("Description"), text("Sharh"));
         c.setOutput(QStringLiteral("DatabaseName"), text("DatabaseName"));
         c.setOutput(QStringLiteral("UserName"), text("UserName"));
         c.setOutput(QStringLiteral("Password"), text("Password"));
         c.setOutput(QStringLiteral("ConnectionTimeout"), number("ConnectionTimeout"));
         c.setOutput(QStringLiteral("CommandTimeout"), number("CommandTimeout"));
         c.setOutput(QStringLiteral("Flag"), number("Flag") != 0);
         c.setOutput(QStringLiteral("IniFileName"), text("IniFileName"));
     }});

// Application, user -> how many locations he may work at.
const bool r2 = Procedures::add(
    {QStringLiteral("_sp_Count_SystemLocation"),
     {QStringLiteral("SystemNo"), QStringLiteral("UserID")},
     {QStringLiteral("LocationCount")},
     [](ProcedureContext &c) {
         const qint64 system = requireInteger(c, u"SystemNo", kSystemNo);
         const qint64 user = requireInteger(c, u"UserID", kUser);
         const QVariant n = c.db().scalar(
             QStringLiteral("SELECT COUNT(DISTINCT gu.SystemLocationID)") + userLocationsFrom(c), {system, user});
         c.setOutput(QStringLiteral("LocationCount"), n.toInt());
     }});

// Application, user -> his location (the first, when he has several).
const bool r3 = Procedures::add(
    {QStringLiteral("_sp_GetSystemLocationInfo"),
     {QStringLiteral("SystemNo"), QStringLiteral("UserID")},
     {QStringLiteral("SystemLocationSN"), QStringLiteral("Sharh")},
     [](ProcedureContext &c) {
         const qint64 system = requireInteger(c, u"SystemNo", kSystemNo);
         const qint64 user = requireInteger(c, u"UserID", kUser);
         const RecordSet rs = c.db().query(QStringLiteral("SELECT l.SystemLocationSN, l.Sharh") + userLocationsFrom(c)
                                               + QStringLiteral(" ORDER BY l.SystemLocationSN LIMIT 1"),
                                           {system, user});
         if (rs.isEmpty())
             c.fail(QStringLiteral("براي اين كاربر محلي در اين سيستم تعريف نشده است"));
         c.setOutput(QStringLiteral("SystemLocationSN"), QVariant::fromValue(rs.key(0, u"SystemLocationSN")));
         c.setOutput(QStringLiteral("Sharh"), rs.text(0, u"Sharh"));
     }});

// Location -> its company. No location (0) or an unknown one gives an empty
// name and company 0.
const bool r4 = Procedures::add(
    {QStringLiteral("_sp_GetCompanyID_A2"),
     {QStringLiteral("SystemLocationSN")},
     {QStringLiteral("CompanyName"), QStringLiteral("CompanyID")},
     [](ProcedureContext &c) {
         const Key location = requireKey(c, u"SystemLocationSN", kLocation);
         const RecordSet rs =
             c.db().query(QStringLiteral("SELECT c.Sharh, c.CompanyNO FROM %1 l JOIN %2 c ON c.CompanySN = l.CompanyID"
                                         " WHERE l.SystemLocationSN = ?")
                              .arg(t(c, "uSystemLocation"), t(c, "uCompany")),
                          {QVariant::fromValue(location)});
         c.setOutput(QStringLiteral("CompanyName"), rs.isEmpty() ? QString() : rs.text(0, u"Sharh"));
         c.setOutput(QStringLiteral("CompanyID"), rs.isEmpty() ? 0 : int(rs.integer(0, u"CompanyNO")));
     }});

// Location -> its site identifier; 0 for no location or an unknown one.
const bool r5 = Procedures::add(
    {QStringLiteral("_sp_GetIdentifier"),
     {QStringLiteral("SystemLocationSN")},
     {QStringLiteral("Identifier")},
     [](ProcedureContext &c) {
         const Key location = requireKey(c, u"SystemLocationSN", kLocation);
         const QVariant v = c.db().scalar(
             QStringLiteral("SELECT Identifier FROM %1 WHERE SystemLocationSN = ?").arg(t(c, "uSystemLocation")),
             {QVariant::fromValue(location)});
         c.setOutput(QStringLiteral("Identifier"), QVariant::fromValue(Key::fromVariantOrZero(v)));
     }});

// Application, user, location -> one row per access item of the application
// with the flags the user holds there (0 or 1): Name, Sharh, Enabled, Ins,
// Upd, Del, ActionID. Every item comes back, so a user whose rights were all
// taken away gets rows without any flag set, never an empty list.
const bool r6 = Procedures::add(
    {QStringLiteral("_spv_SystemUserAccess"),
     {QStringLiteral("SystemNo"), QStringLiteral("UserID"), QStringLiteral("SystemLocationSN")},
     {},
     [](ProcedureContext &c) {
         const qint64 system = requireInteger(c, u"SystemNo", kSystemNo);
         const qint64 user = requireInteger(c, u"UserID", kUser);
         const Key location = requireKey(c, u"SystemLocationSN", kLocation);
         const QString sql =
             QStringLiteral("SELECT a.Name, a.Sharh,"
                            " COALESCE(h.Enable, 0) AS Enabled, COALESCE(h.Ins, 0) AS Ins,"
                            " COALESCE(h.Upd, 0) AS Upd, COALESCE(h.Del, 0) AS Del, a.AccessNO AS ActionID"
                            " FROM %1 a JOIN %2 s ON s.SystemSN = a.SystemID"
                            " LEFT JOIN (%3 GROUP BY r.UserID, a.AccessSN, a.Name, a.Sharh, a.AccessNO) h"
                            "   ON h.AccessSN = a.AccessSN"
                            " WHERE s.SystemNO = ?"
                            " ORDER BY a.Name")
                 .arg(t(c, "uAccess"), t(c, "uSystem"), rightsOfUsers(c, QStringLiteral("@.UserID = ?")));
         const QVariant loc = QVariant::fromValue(location);
         c.setRows(c.db().query(sql, {loc, user, loc, user, system}));
     }});

// Application, location, user (0: every user) -> the effective rights of the
// users at the location, one row per user and item on which he holds any
// flag: UserID, UserName, AccessID, AcName (the item's name), AcSharh (its
// description), Enable, Ins, Upd, Del, Value; ordered by user name and item.
const bool r7 = Procedures::add(
    {QStringLiteral("_spv_SystemUserAccess_M"),
     {QStringLiteral("SystemNo"), QStringLiteral("SystemLocationSN"), QStringLiteral("UserID")},
     {},
     [](ProcedureContext &c) {
         const qint64 system = requireInteger(c, u"SystemNo", kSystemNo);
         const Key location = requireKey(c, u"SystemLocationSN", kLocation);
         const qint64 user = c.has(u"UserID") ? requireInteger(c, u"UserID", kUser) : 0;
         const QString sql =
             QStringLiteral(
                 "SELECT h.UserID, u.UserName, h.AccessSN AS AccessID, h.Name AS AcName,"
                 " COALESCE(h.Sharh, '') AS AcSharh, h.Enable, h.Ins, h.Upd, h.Del, COALESCE(h.Value, '') AS Value"
                 " FROM (%1 JOIN %2 s ON s.SystemSN = a.SystemID WHERE s.SystemNO = ?"
                 "       GROUP BY r.UserID, a.AccessSN, a.Name, a.Sharh, a.AccessNO) h"
                 " JOIN %3 u ON u.UserID = h.UserID"
                 " WHERE h.Enable + h.Ins + h.Upd + h.Del > 0"
                 " ORDER BY u.UserName, h.UserID, h.Name")
                 .arg(rightsOfUsers(c, QStringLiteral("(? = 0 OR @.UserID = ?)")), t(c, "uSystem"), t(c, "tUsers"));
         const QVariant loc = QVariant::fromValue(location);
         c.setRows(c.db().query(sql, {loc, user, user, loc, user, user, system}));
     }});

} // namespace
