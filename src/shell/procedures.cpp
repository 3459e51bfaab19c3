// Procedures of the activity log (table Logs).

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"

#include <limits>

namespace {

using namespace db;

// The writable columns after the key, in the order the insert takes them,
// with their widths: a longer text is cut rather than losing the record.
struct Column {
    const char *name;
    int width; // 0: a number
};
const Column kColumns[] = {
    {"UserID", 0},         {"UserName", 100},   {"HostName", 100},   {"ComputerName", 100}, {"TableName", 100},
    {"PrimaryKey", 50},    {"Status", 0},       {"Field1Name", 100}, {"Field1Value", 1000}, {"Field2Name", 100},
    {"Field2Value", 1000}, {"CompanyAppID", 0}, {"CompanyID", 0},    {"Identifier", 0},
};

QStringList parameterNames()
{
    QStringList names{QStringLiteral("LogSN")};
    for (const Column &c : kColumns)
        names << QString::fromLatin1(c.name);
    return names;
}

// A value as its column takes it: a number, a key, or a text cut to width
// (a key or decimal written as its digits).
QVariant columnValue(const Column &col, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (qstrcmp(col.name, "Identifier") == 0)
        return QVariant::fromValue(Key::fromVariantOrZero(v));
    if (col.width == 0)
        return Decimal::fromVariantOrZero(v).wholePart();
    if (v.metaType() == QMetaType::fromType<Key>())
        return v.value<Key>().toString().left(col.width);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString().left(col.width);
    return v.toString().left(col.width);
}

QVariant valueOf(ProcedureContext &c, const Column &col)
{
    return columnValue(col, c.param(QString::fromLatin1(col.name)));
}

// One record into `table` (the log as the connection names it), keyed with
// `fraction` and stamped with the server's time.
Key writeRecord(Database &db, const QString &table, Key fraction, const QVariantMap &values)
{
    QVariantMap row = values;
    row.insert(QStringLiteral("DateTime"), db.serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return Keys::insert(db, table, QStringLiteral("LogSN"), fraction.fraction(), row);
}

// The log is changed and emptied only by users who hold that right on "Logs".
void requireRight(ProcedureContext &c, int bit, const QString &refusal)
{
    if (!Rights::holds(c.db(), c.session(), QStringLiteral("Logs"), bit))
        c.failRight(refusal);
}

void checkKindAndStatus(ProcedureContext &c)
{
    ProcedureArgs::requireText(c, u"TableName", QStringLiteral("نوع رويداد"));
    const qint64 status = ProcedureArgs::requireInteger(c, u"Status", QStringLiteral("نوع عمل"));
    if (status < 1 || status > 4)
        c.fail(QStringLiteral("نوع عمل نادرست است"));
}

// The first argument brings the key's fraction (the site identifier); the
// serial is added here and the server's time written into DateTime.
const bool r1 = Procedures::add(
    {QStringLiteral("_Logs_Insert"), parameterNames(), {QStringLiteral("LogSN")}, [](ProcedureContext &c) {
         const Key fraction = ProcedureArgs::requireKey(c, u"LogSN", QStringLiteral("شناسه محل"));
         checkKindAndStatus(c);
         // The record names the user who is logged in, whatever the caller says.
         const int user = c.actingUser();
         QVariantMap values;
         for (const Column &col : kColumns)
             values.insert(QString::fromLatin1(col.name), valueOf(c, col));
         values.insert(QStringLiteral("UserID"), user);
         const Key key = writeRecord(c.db(), QStringLiteral("Logs"), fraction, values);
         c.setOutput(QStringLiteral("LogSN"), QVariant::fromValue(key));
     }});

// A refused login, written while nobody is logged in: through the users
// database's connection during the login, into the main database on that
// server. The actor (UserID) is the user number that was typed, so the record
// is a fixed one: kind "Login", action 4, field 1 "LoginFailed" with the typed
// number, field 2 "Reason" with the refusal shown; nothing else of the caller
// reaches it, and never a password. A connection on which a user has logged
// in is refused, so no one can write such records under another's number.
const bool r1b = Procedures::add(
    {QStringLiteral("_Logs_InsertFailedLogin"),
     {QStringLiteral("UserID"), QStringLiteral("HostName"), QStringLiteral("Reason")},
     {QStringLiteral("LogSN")},
     [](ProcedureContext &c) {
         Database &db = c.db();
         c.requireNoSession();
         const qint64 user = ProcedureArgs::requireInteger(c, u"UserID", QStringLiteral("شماره كاربر"));
         if (user <= 0 || user > std::numeric_limits<int>::max())
             c.fail(QStringLiteral("شماره كاربر نادرست است"));
         const QVariant name =
             db.scalar(QStringLiteral("SELECT UserName FROM %1 WHERE UserID = ?")
                           .arg(ProcedureArgs::table(db, QStringLiteral("Common"), QStringLiteral("tUsers"))),
                       {user});
         const QVariantMap given = {
             {QStringLiteral("UserID"), user},
             {QStringLiteral("UserName"), name.toString()},
             {QStringLiteral("HostName"), c.text(u"HostName")},
             {QStringLiteral("TableName"), QStringLiteral("Login")},
             {QStringLiteral("PrimaryKey"), QStringLiteral("0")},
             {QStringLiteral("Status"), 4},
             {QStringLiteral("Field1Name"), QStringLiteral("LoginFailed")},
             {QStringLiteral("Field1Value"), QString::number(user)},
             {QStringLiteral("Field2Name"), QStringLiteral("Reason")},
             {QStringLiteral("Field2Value"), c.text(u"Reason")},
             {QStringLiteral("CompanyAppID"), 0},
             {QStringLiteral("CompanyID"), 0},
             {QStringLiteral("Identifier"), QVariant::fromValue(Key())},
         };
         QVariantMap values;
         for (const Column &col : kColumns) {
             const QString column = QString::fromLatin1(col.name);
             values.insert(column, columnValue(col, given.value(column)));
         }
         const QString logs =
             ProcedureArgs::table(db, QString::fromLatin1(catalog::MainDatabase), QStringLiteral("Logs"));
         c.setOutput(QStringLiteral("LogSN"), QVariant::fromValue(writeRecord(db, logs, Key(), values)));
     }});

// Who did it: the user and his name, as the record was written.
bool isActor(const Column &col)
{
    return qstrcmp(col.name, "UserID") == 0 || qstrcmp(col.name, "UserName") == 0;
}

// Changes the given columns of one record; its key, its time and who did it
// stay (a user or name given is the record's own, or nothing). The log's
// view names it, but the log declares no change of a record to the write
// layer (its screen deletes records and changes none): the write is refused.
const bool r2 = Procedures::add(
    {QStringLiteral("_Logs_Update"), parameterNames(), {}, [](ProcedureContext &c) {
         const Key key = ProcedureArgs::requireKey(c, u"LogSN", QStringLiteral("كليد رديف"));
         requireRight(c, Rights::Update, QStringLiteral("شما اجازه تغيير رويدادها را نداريد"));
         if (c.has(u"TableName") || c.has(u"Status"))
             checkKindAndStatus(c);
         const RecordSet stored = c.db().query(QStringLiteral("SELECT UserID, UserName FROM Logs WHERE LogSN = ?"),
                                               {QVariant::fromValue(key)});
         if (stored.isEmpty())
             c.fail(QStringLiteral("رديف رويداد پيدا نشد"));
         QStringList sets;
         QVariantList params;
         for (const Column &col : kColumns) {
             if (!c.has(QString::fromLatin1(col.name)))
                 continue;
             if (isActor(col)) {
                 const QVariant given = valueOf(c, col);
                 if (given.isNull())
                     continue;
                 const QString column = QString::fromLatin1(col.name);
                 if (given.toString() != columnValue(col, stored.value(0, column)).toString())
                     c.failRight(QStringLiteral("كاربر ثبت كننده رويداد تغيير نمي كند"));
                 continue;
             }
             sets << QStringLiteral("%1 = ?").arg(QLatin1String(col.name));
             params << valueOf(c, col);
         }
         if (sets.isEmpty())
             return;
         params << QVariant::fromValue(key);
         if (c.db().exec(QStringLiteral("UPDATE Logs SET %1 WHERE LogSN = ?").arg(sets.join(u", ")), params) == 0)
             c.fail(QStringLiteral("رديف رويداد پيدا نشد"));
     }});

const bool r3 = Procedures::add(
    {QStringLiteral("_Logs_Delete"), {QStringLiteral("LogSN")}, {}, [](ProcedureContext &c) {
         const Key key = ProcedureArgs::requireKey(c, u"LogSN", QStringLiteral("كليد رديف"));
         requireRight(c, Rights::Delete, QStringLiteral("شما اجازه حذف رويدادها را نداريد"));
         Database &db = c.db();
         const RecordSet gone = db.query(QStringLiteral("SELECT TableName, DateTime, UserID, Identifier FROM Logs"
                                                        " WHERE LogSN = ?"),
                                         {QVariant::fromValue(key)});
         if (gone.isEmpty()
             || db.exec(QStringLiteral("DELETE FROM Logs WHERE LogSN = ?"), {QVariant::fromValue(key)}) == 0)
             c.fail(QStringLiteral("رديف رويداد پيدا نشد"));
         // A removed record leaves a trace of who removed which one, as
         // emptying the whole log does.
         const QVariant name =
             db.scalar(QStringLiteral("SELECT UserName FROM %1 WHERE UserID = ?")
                           .arg(ProcedureArgs::table(db, QStringLiteral("Common"), QStringLiteral("tUsers"))),
                       {c.actingUser()});
         c.call(QStringLiteral("_Logs_Insert"),
                {{QStringLiteral("LogSN"), QVariant::fromValue(Key::fromVariantOrZero(gone.value(0, u"Identifier")))},
                 {QStringLiteral("UserName"), name.toString()},
                 {QStringLiteral("TableName"), QStringLiteral("Logs")},
                 {QStringLiteral("PrimaryKey"), key.toString()},
                 {QStringLiteral("Status"), 3},
                 {QStringLiteral("Field1Name"), QStringLiteral("Delete")},
                 {QStringLiteral("Field1Value"), gone.text(0, u"TableName")},
                 {QStringLiteral("Field2Name"), gone.text(0, u"DateTime")},
                 {QStringLiteral("Field2Value"), gone.text(0, u"UserID")},
                 {QStringLiteral("CompanyAppID"), 0},
                 {QStringLiteral("CompanyID"), db.session().companyId},
                 {QStringLiteral("Identifier"), gone.value(0, u"Identifier")}});
     }});

} // namespace
