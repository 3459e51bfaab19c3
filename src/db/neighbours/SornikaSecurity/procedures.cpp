// Procedures of the security database.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"

namespace {

using namespace db;

// Application, user -> PersonelID, UserName, Semat and UserCount (1 for an
// active user, else 0, with empty texts). Nothing about the password.
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_GetAppUserInfo"),
     {QStringLiteral("SystemNo"), QStringLiteral("UserID")},
     {QStringLiteral("PersonelID"), QStringLiteral("UserName"), QStringLiteral("Semat"), QStringLiteral("UserCount")},
     [](ProcedureContext &c) {
         ProcedureArgs::requireInteger(c, u"SystemNo", QStringLiteral("شماره سيستم"));
         const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", QStringLiteral("شماره كاربر"));
         const RecordSet rs = c.db().query(
             QStringLiteral("SELECT PersonelID, UserName, Semat FROM %1 WHERE UserId = ? AND IsActive = 1")
                 .arg(ProcedureArgs::table(c.db(), QStringLiteral("SornikaSecurity"), QStringLiteral("Users"))),
             {user});
         const bool found = !rs.isEmpty();
         c.setOutput(QStringLiteral("PersonelID"), found ? rs.integer(0, u"PersonelID") : 0);
         c.setOutput(QStringLiteral("UserName"), found ? rs.text(0, u"UserName") : QString());
         c.setOutput(QStringLiteral("Semat"), found ? rs.text(0, u"Semat") : QString());
         c.setOutput(QStringLiteral("UserCount"), found ? 1 : 0);
     }});

} // namespace
