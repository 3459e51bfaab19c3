// Procedures of the users database that count failed logins per typed user
// number (uLoginFailure). After MaxFailures failures within the window the
// number is refused for the lock time, whatever the workstation, and also
// after the program starts again: the count lives here, at the database
// server's time. A successful login clears the number's failures.
//
// A failure refused during a lock-out is not recorded: the lock runs from the
// failure that completed the count and nothing the user does extends it. The
// recording and clearing procedures belong to the login alone: a connection
// on which a user has logged in is refused.

#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"

namespace {

using namespace db;

constexpr int kMaxFailures = 5;
constexpr qint64 kWindowSeconds = 15 * 60;
constexpr qint64 kLockSeconds = 15 * 60;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kUser = QStringLiteral("شماره كاربر");

QString failuresTable(ProcedureContext &c)
{
    return ProcedureArgs::table(c.db(), QStringLiteral("Common"), QStringLiteral("uLoginFailure"));
}

QString timeText(const QDateTime &t)
{
    return t.toString(kTimeFormat);
}

// No failure older than this can still matter: the oldest of a count that
// locks lies at most the window before its last, which is at most the lock
// time ago.
QString oldestThatMatters(const QDateTime &now)
{
    return timeText(now.addSecs(-(kWindowSeconds + kLockSeconds)));
}

struct Lock {
    bool locked = false;
    int minutes = 0; // left, rounded up
};

// The lock-out of `user` at `now`: his last MaxFailures failures lie within
// the window and the last of them is less than the lock time ago.
Lock lockAt(ProcedureContext &c, qint64 user, const QDateTime &now)
{
    const RecordSet rs = c.db().query(QStringLiteral("SELECT FailTime FROM %1 WHERE UserID = ? AND FailTime >= ?"
                                                     " ORDER BY FailTime DESC LIMIT %2")
                                          .arg(failuresTable(c))
                                          .arg(kMaxFailures),
                                      {user, oldestThatMatters(now)});
    if (rs.rowCount() < kMaxFailures)
        return {};
    const QDateTime last = QDateTime::fromString(rs.text(0, u"FailTime"), kTimeFormat);
    const QDateTime first = QDateTime::fromString(rs.text(kMaxFailures - 1, u"FailTime"), kTimeFormat);
    if (!last.isValid() || !first.isValid() || first.secsTo(last) > kWindowSeconds)
        return {};
    const qint64 left = now.secsTo(last.addSecs(kLockSeconds));
    if (left <= 0)
        return {};
    return {true, int((left + 59) / 60)};
}

void setLockOutputs(ProcedureContext &c, const Lock &lock)
{
    c.setOutput(QStringLiteral("Locked"), lock.locked ? 1 : 0);
    c.setOutput(QStringLiteral("Minutes"), lock.minutes);
}

// User number -> whether it is refused now, and for how many more minutes.
const bool r1 = Procedures::add({QStringLiteral("_sp_LoginLockout"),
                                 {QStringLiteral("UserID")},
                                 {QStringLiteral("Locked"), QStringLiteral("Minutes")},
                                 [](ProcedureContext &c) {
                                     const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", kUser);
                                     setLockOutputs(c, lockAt(c, user, c.db().serverNow()));
                                 }});

// User number, workstation user -> one more failure, unless the number is
// refused already; then whether it is refused now. Failures too old to
// matter are dropped on the way.
const bool r2 =
    Procedures::add({QStringLiteral("_sp_LoginFailed"),
                     {QStringLiteral("UserID"), QStringLiteral("HostName")},
                     {QStringLiteral("Locked"), QStringLiteral("Minutes")},
                     [](ProcedureContext &c) {
                         c.requireNoSession();
                         const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", kUser);
                         Database &db = c.db();
                         const QDateTime now = db.serverNow();
                         Lock lock = lockAt(c, user, now);
                         if (!lock.locked) {
                             Keys::insert(db, failuresTable(c), QStringLiteral("LoginFailureSN"), Key(),
                                          {{QStringLiteral("UserID"), user},
                                           {QStringLiteral("FailTime"), timeText(now)},
                                           {QStringLiteral("HostName"), c.text(u"HostName").left(100)}});
                             db.exec(QStringLiteral("DELETE FROM %1 WHERE FailTime < ?").arg(failuresTable(c)),
                                     {oldestThatMatters(now)});
                             lock = lockAt(c, user, now);
                         }
                         setLockOutputs(c, lock);
                     }});

// User number -> his failures are forgotten (he has just logged in).
const bool r3 =
    Procedures::add({QStringLiteral("_sp_LoginSucceeded"), {QStringLiteral("UserID")}, {}, [](ProcedureContext &c) {
                         c.requireNoSession();
                         const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", kUser);
                         c.db().exec(QStringLiteral("DELETE FROM %1 WHERE UserID = ?").arg(failuresTable(c)), {user});
                     }});

} // namespace
