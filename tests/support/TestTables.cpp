/*
 * Sets up what the write layer asks for before a test may write: declared tables, a logged-in
 * user, accounts and rights. Accounts and access items are looked up before they are inserted, so
 * the calls can be repeated on one site. The functions for rights reach their item through
 * accessItem(), which makes a missing one on the way.
 */
#include "support/TestTables.h"

#include "db/ProcedureArgs.h"
#include "db/Session.h"
#include "db/TableAccess.h"
#include "db/Key.h"
#include "platform/rowkit/Connection.h"

namespace testsupport {

bool declareTestTables(std::initializer_list<const char *> tables)
{
    using namespace db::TableAccess;
    // A table already declared is passed over, so several tests of one program may name the same
    // one.
    for (const char *table : tables)
        if (!find(QString::fromLatin1(table)))
            declare(QStringLiteral("tests"), {viewTable("Kelvandar", table, table, "IUD", "IUD", Guard::RightAlone)});
    return true;
}

void logInSuperUser(db::Database &db)
{
    // An account that is there keeps its row as it is; the session is set in either case.
    const QString users = db::ProcedureArgs::table(db, QStringLiteral("SornikaSecurity"), QStringLiteral("Users"));
    if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE UserId = ?").arg(users), {db::kSuperUserId}).isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (UserId, UserName, IsActive) VALUES (?, ?, 1)").arg(users),
                {db::kSuperUserId, QStringLiteral("مدير سيستم")});
    db.setSession(db::Session{db::kSuperUserId, 23, Key()});
}

namespace {

QString tableOf(db::Database &db, const char *database, const char *table)
{
    return db::ProcedureArgs::table(db, QString::fromLatin1(database), QString::fromLatin1(table));
}

QVariant key(const char *text)
{
    // The text has to be a valid key, as the result of the parse is taken without a check.
    return QVariant::fromValue(Key::parse(QString::fromLatin1(text)).value());
}

// The item `name` of the program, made with the next free number where the
// site lacks it.
QVariant accessItem(db::Database &db, const QString &name)
{
    const QString access = tableOf(db, "Common", "uAccess");
    const QVariant found = db.scalar(
        QStringLiteral("SELECT AccessSN FROM %1 WHERE SystemID = ? AND Name = ?").arg(access), {key("1.111"), name});
    if (found.isValid() && !found.isNull())
        return found;
    // COALESCE makes an empty table start at 1, which gives the item 800001. The next item starts
    // from that maximum and gets 800002 + 800000 = 1600002, so the numbers keep rising and do not
    // repeat.
    const int number = db.scalar(QStringLiteral("SELECT COALESCE(MAX(AccessNO), 0) + 1 FROM %1").arg(access)).toInt();
    const QVariant made = QVariant::fromValue(Key::compose(800000 + number, Key::parse(u"0.111").value()));
    db.exec(QStringLiteral("INSERT INTO %1 (AccessSN, SystemID, AccessNO, Name) VALUES (?, ?, ?, ?)").arg(access),
            {made, key("1.111"), 800000 + number, name});
    return made;
}

} // namespace

void addAccount(db::Database &db, int user, std::initializer_list<const char *> items)
{
    const QString name = QStringLiteral("كاربر %1").arg(user);
    const QString users = tableOf(db, "SornikaSecurity", "Users");
    if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE UserId = ?").arg(users), {user}).isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (UserId, UserName, IsActive) VALUES (?, ?, 1)").arg(users),
                {user, name});
    const QString programUsers = tableOf(db, "Common", "tUsers");
    if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE UserID = ?").arg(programUsers), {user}).isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (UserID, UserName) VALUES (?, ?)").arg(programUsers), {user, name});
    const QString rights = tableOf(db, "Common", "uUserAccess");
    for (const char *item : items) {
        const QVariant access = accessItem(db, QString::fromLatin1(item));
        // Deleting first leaves one row with all flags set, so a second call also gives back a
        // flag that takeFlag() cleared on the user's own row.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE SystemLocationID = ? AND UserID = ? AND AccessID = ?").arg(rights),
                {key("1.111"), user, access});
        // The cast drops the fraction of the largest key: 12.111 gives 12, and the new serial is
        // 13.
        const qint64 serial =
            qint64(db.scalar(QStringLiteral("SELECT COALESCE(MAX(UserAccessSN), 0) FROM %1").arg(rights)).toDouble())
            + 1;
        db.exec(
            QStringLiteral("INSERT INTO %1 (UserAccessSN, SystemLocationID, UserID, AccessID, Enable, Ins, Upd, Del)"
                           " VALUES (?, ?, ?, ?, 1, 1, 1, 1)")
                .arg(rights),
            {QVariant::fromValue(Key::compose(serial, Key::parse(u"0.111").value())), key("1.111"), user, access});
    }
}

void removeRight(db::Database &db, int user, const char *item)
{
    // The location is not part of the condition, so the user's own right goes at every location;
    // what he holds through a group stays.
    db.exec(
        QStringLiteral("DELETE FROM %1 WHERE UserID = ? AND AccessID = ?").arg(tableOf(db, "Common", "uUserAccess")),
        {user, accessItem(db, QString::fromLatin1(item))});
}

void takeFlag(db::Database &db, int user, const char *item, const char *flag)
{
    const QString column = QString::fromLatin1(flag);
    // A column name cannot be bound as a value and goes into the SQL text, so it has to be one of
    // these four.
    Q_ASSERT(
        QStringList({QStringLiteral("Enable"), QStringLiteral("Ins"), QStringLiteral("Upd"), QStringLiteral("Del")})
            .contains(column));
    const QVariant access = accessItem(db, QString::fromLatin1(item));
    // The flag is cleared on the group's row itself, so the other members of the group lose it
    // too.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE AccessID = ? AND UserGroupID IN"
                           " (SELECT UserGroupID FROM %3 WHERE UserID = ?)")
                .arg(tableOf(db, "Common", "uGroupAccess"), column, tableOf(db, "Common", "uGroupUser")),
            {access, user});
    db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE AccessID = ? AND UserID = ?")
                .arg(tableOf(db, "Common", "uUserAccess"), column),
            {access, user});
}

void logInSuperUser(rowkit::Connection &connection)
{
    // The login is made on the database first and the same session then handed to the connection
    // object, so that both name one user.
    logInSuperUser(connection.db());
    connection.SetSession(connection.db().session());
}

} // namespace testsupport
