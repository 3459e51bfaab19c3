// Procedures of the log screen: emptying the log, and the server's current
// activity.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"

namespace {

using namespace db;

// Empties the log and leaves one row saying who emptied it (user, name,
// workstation user) and when (the row's time); field 2 gives how many rows
// went. Only for holders of the delete right on "Logs".
const bool r1 = Procedures::add({
    QStringLiteral("_Logs_DeleteAll"),
    {QStringLiteral("Identifier"), QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("HostName"),
     QStringLiteral("CompanyID"), QStringLiteral("SystemLocationSN")},
    {},
    [](ProcedureContext &c) {
        const Key identifier = ProcedureArgs::requireKey(c, u"Identifier", QStringLiteral("شناسه محل"));
        const int user = c.actingUser();
        if (!Rights::holds(c.db(), c.session(), QStringLiteral("Logs"), Rights::Delete))
            c.failRight(QStringLiteral("شما اجازه حذف رويدادها را نداريد"));
        const int removed = c.db().exec(QStringLiteral("DELETE FROM Logs"), {});
        c.call(QStringLiteral("_Logs_Insert"),
               {{QStringLiteral("LogSN"), QVariant::fromValue(identifier)},
                {QStringLiteral("UserID"), user},
                {QStringLiteral("UserName"), c.text(u"UserName")},
                {QStringLiteral("HostName"), c.text(u"HostName")},
                {QStringLiteral("TableName"), QStringLiteral("Logs")},
                {QStringLiteral("PrimaryKey"), QStringLiteral("0")},
                {QStringLiteral("Status"), 3},
                {QStringLiteral("Field1Name"), QStringLiteral("Delete All")},
                {QStringLiteral("Field1Value"), c.text(u"UserName")},
                {QStringLiteral("Field2Name"), QStringLiteral("Rows")},
                {QStringLiteral("Field2Value"), QString::number(removed)},
                {QStringLiteral("CompanyAppID"), 0},
                {QStringLiteral("CompanyID"), c.session().companyId},
                {QStringLiteral("Identifier"), QVariant::fromValue(identifier)}});
    }});

// The sessions on the server's database, in the columns the log screen's
// activity grid shows. PostgreSQL only: SQLite has no such view.
const bool r2 = Procedures::add({
    QStringLiteral("sp_GetActivity"),
    {QStringLiteral("Filter"), QStringLiteral("DBName")},
    {},
    [](ProcedureContext &c) {
        if (c.db().engine() != Engine::PostgreSQL)
            c.fail(QStringLiteral("نمايش فعاليتهاي جاري در اين پايگاه داده امكان پذير نيست"));
        c.setRows(c.db().query(QStringLiteral(
            "SELECT pid AS spID,"
            " COALESCE(array_to_string(pg_blocking_pids(pid), ','), '') AS Blck,"
            " COALESCE(wait_event_type || ':' || wait_event, '') AS Wait,"
            " '' AS CPU, '' AS IO, '' AS Mem,"
            " CAST(backend_start AS VARCHAR(40)) AS login_time,"
            " CASE WHEN xact_start IS NULL THEN 0 ELSE 1 END AS open_tran,"
            " COALESCE(state, '') AS status,"
            " COALESCE(client_hostname, CAST(client_addr AS VARCHAR(60)), '') AS hostname,"
            " COALESCE(application_name, '') AS program_name,"
            " COALESCE(query, '') AS Command,"
            " COALESCE(CAST(usename AS VARCHAR(100)), '') AS loginame,"
            " COALESCE(CAST(datname AS VARCHAR(100)), '') AS DBname"
            " FROM pg_stat_activity WHERE datname = current_database() ORDER BY pid"), {}));
    }});

} // namespace
