// Procedures of the security database.

#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"

namespace {

using namespace db;

const QString kUser = QStringLiteral("شماره كاربر");

QString passwordsTable(ProcedureContext &c)
{
    return ProcedureArgs::table(c.db(), QStringLiteral("SornikaSecurity"), QStringLiteral("UserPasswords"));
}

QString usersTable(ProcedureContext &c)
{
    return ProcedureArgs::table(c.db(), QStringLiteral("SornikaSecurity"), QStringLiteral("Users"));
}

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

// User -> MustChange: 1 when his stored password is one he did not choose
// (a new site's first administrator's one-time password), which he
// replaces before his login goes on. For the login's own work.
const bool r2 = Procedures::add(
    {QStringLiteral("_sp_PasswordMustChange"),
     {QStringLiteral("UserID")},
     {QStringLiteral("MustChange")},
     [](ProcedureContext &c) {
         c.requireNoSession();
         const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", kUser);
         const QVariant must =
             c.db().scalar(QStringLiteral("SELECT MustChange FROM %1 WHERE UserId = ?").arg(passwordsTable(c)), {user});
         c.setOutput(QStringLiteral("MustChange"), must.toInt() != 0 ? 1 : 0);
     }});

// User, his present password and the new one (as typed: the call runs in
// the program) -> the new one stored as a salted hash, dated today, no
// longer one to change. Refused, with nothing written, when the present
// password is not his (or he may not log in), and when the new one is empty
// or the same.
const bool r3 = Procedures::add(
    {QStringLiteral("_sp_ChangePassword"),
     {QStringLiteral("UserID"), QStringLiteral("Password"), QStringLiteral("NewPassword")},
     {},
     [](ProcedureContext &c) {
         const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", kUser);
         const QString present = c.text(u"Password");
         const QString next = c.text(u"NewPassword");
         const QString stored = c.db()
                                    .scalar(QStringLiteral("SELECT p.PasswordHash FROM %1 p JOIN %2 u ON u.UserId ="
                                                           " p.UserId WHERE p.UserId = ? AND u.IsActive = 1")
                                                .arg(passwordsTable(c), usersTable(c)),
                                            {user})
                                    .toString();
         // An unknown user costs the same hashing as a wrong password.
         if (!PasswordHash::verify(present, stored))
             c.fail(QStringLiteral("شماره كاربر يا رمز ورود اشتباه ميباشد"));
         if (next.isEmpty())
             c.fail(QStringLiteral("رمز جديد وارد نشده است"));
         if (next == present)
             c.fail(QStringLiteral("رمز جديد بايد با رمز فعلي فرق داشته باشد"));
         c.db().exec(QStringLiteral("UPDATE %1 SET PasswordHash = ?, ChangeDate = ?, MustChange = 0 WHERE UserId = ?")
                         .arg(passwordsTable(c)),
                     {PasswordHash::make(next), serverToday(c.db()), user});
     }});

} // namespace
