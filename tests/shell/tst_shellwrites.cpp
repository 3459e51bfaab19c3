// The users database's tables and the activity log, written through the data
// views' write path as the rights screen and the log screen write them:
// nobody without the right, and nobody at all on a connection where no one
// has logged in, gives himself rights, joins a group, renames an item,
// repoints a connection, lifts a lock-out, sets a password or disables an
// account; the log keeps who did what; an account disabled while its user is
// logged in writes nothing more.

#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using db::Database;
using rowkit::RowWriter;

namespace {

constexpr int kNoRights = 107; // group "بدون دسترسي" at Tehran
const Key kTehran = Key::parse(u"1.111").value();

QVariant key(const char *text)
{
    return QVariant::fromValue(Key::parse(QString::fromLatin1(text)).value());
}

// The table's rows as text, to compare before and after a refused write.
QString snapshot(Database &db, const QString &table)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c)
            cells << rs.value(r, c).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

enum Op { Insert, Update, Delete };

struct Write {
    QString home;     // the connection's database: "Common" (the rights screen) or "Kelvandar" (the log)
    QString database; // the table's logical database
    QString table;
    QString keyColumn;
    int op = Insert;
    QVariant key = {};
    QVariantMap values = {};
    QString procedure = {}; // the log screen's procedure for the write, if any
};

RowWriter::Result attempt(Database &db, const Write &w)
{
    RowWriter::Target target;
    target.table = w.database == w.home ? w.table : db::ProcedureArgs::table(db, w.database, w.table);
    target.keyColumn = w.keyColumn;
    if (w.op == Update)
        target.updateProcedure = w.procedure;
    if (w.op == Delete)
        target.deleteProcedure = w.procedure;
    switch (w.op) {
    case Insert: return RowWriter::insert(db, target, w.values);
    case Update: {
        QVariantMap original;
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            original.insert(
                it.key(),
                db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(it.key(), target.table, w.keyColumn),
                          {w.key}));
        QVariantMap row = original;
        row.insert(w.keyColumn, w.key);
        for (auto it = w.values.cbegin(); it != w.values.cend(); ++it)
            row.insert(it.key(), it.value());
        return RowWriter::update(db, target, w.key, w.values, original, row);
    }
    default: return RowWriter::remove(db, target, w.key, {{w.keyColumn, w.key}});
    }
}

} // namespace

Q_DECLARE_METATYPE(Write)

class TestShellWrites : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;
    QVariant m_logOf101;

private slots:
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        Database &d = m_db->main();
        // A record of 101's and a lock-out count of his, as the log and the login write them.
        const QString failures = db::ProcedureArgs::table(d, QStringLiteral("Common"), QStringLiteral("uLoginFailure"));
        for (int i = 1; i <= 3; ++i)
            d.exec(QStringLiteral("INSERT INTO %1 (LoginFailureSN, UserID, FailTime, HostName) VALUES (?, ?, ?, ?)")
                       .arg(failures),
                   {QVariant::fromValue(Key::parse(QStringLiteral("%1.111").arg(i)).value()), 101,
                    QStringLiteral("1405-09-2%1 10:00:00").arg(i), QStringLiteral("pc101")});
        m_logOf101 = key("900.101");
        d.exec(QStringLiteral("INSERT INTO Logs (LogSN, UserID, UserName, DateTime, TableName, PrimaryKey, Status)"
                              " VALUES (?, 101, ?, '2026-12-01 09:00:00', 'tDarkhast', '12', 1)"),
               {m_logOf101, QStringLiteral("علي رضايي")});
    }
    void cleanup() { m_db.reset(); }

    // Each write the rights and log screens' views could send, by a user
    // without any right and on a connection where nobody has logged in;
    // the super user's own makes sure the write itself is sound.
    void writesNeedTheRightAsStoredNow_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<Write>("write");
        QTest::addColumn<bool>("allowed");

        const QString common = QStringLiteral("Common"), security = QStringLiteral("SornikaSecurity"),
                      kel = QStringLiteral("Kelvandar");
        const auto everyFlag = [](QVariantMap row) {
            for (const char *f : {"Enable", "Ins", "Upd", "Del"})
                row.insert(QString::fromLatin1(f), 1);
            return row;
        };
        const QVariant logsItem = key("10.111"); // "Logs"
        const QList<QPair<const char *, Write>> writes = {
            {"himself every flag on Logs",
             {common,
              common,
              "uUserAccess",
              "UserAccessSN",
              Insert,
              {},
              everyFlag({{"UserAccessSN", key("0.111")},
                         {"SystemLocationID", QVariant::fromValue(kTehran)},
                         {"UserID", kNoRights},
                         {"AccessID", logsItem}})}},
            {"joins the administrators at Tehran",
             {common,
              common,
              "uGroupUser",
              "GroupUserSN",
              Insert,
              {},
              {{"GroupUserSN", key("0.111")},
               {"SystemLocationID", QVariant::fromValue(kTehran)},
               {"UserGroupID", key("1.111")},
               {"UserID", kNoRights}}}},
            {"his group every flag on Logs",
             {common,
              common,
              "uGroupAccess",
              "GroupAccessSN",
              Insert,
              {},
              everyFlag({{"GroupAccessSN", key("0.111")}, {"UserGroupID", key("9.111")}, {"AccessID", logsItem}})}},
            {"renames the item Logs",
             {common, common, "uAccess", "AccessSN", Update, logsItem, {{"Name", QStringLiteral("LogsOld")}}}},
            {"points Tehran's main connection elsewhere",
             {common,
              common,
              "uConnection",
              "ConnectionSN",
              Update,
              key("1.111"),
              {{"DatabaseName", QStringLiteral("Other")}}}},
            {"clears 101's login failures",
             {common, common, "uLoginFailure", "LoginFailureSN", Delete, key("1.111"), {}}},
            {"sets the super user's password",
             {common,
              security,
              "UserPasswords",
              "UserId",
              Update,
              55,
              {{"PasswordHash", QStringLiteral("pbkdf2-sha256$1$00$00")}}}},
            {"disables the super user's account", {common, security, "Users", "UserId", Update, 55, {{"IsActive", 0}}}},
            {"deletes 101's log record",
             {kel, kel, "Logs", "LogSN", Delete, key("900.101"), {}, QStringLiteral("_Logs_Delete")}},
            {"rewrites the user of 101's log record",
             {kel,
              kel,
              "Logs",
              "LogSN",
              Update,
              key("900.101"),
              {{"UserID", kNoRights}},
              QStringLiteral("_Logs_Update")}},
        };
        for (const auto &[name, write] : writes) {
            QTest::addRow("107 %s", name) << kNoRights << write << false;
            QTest::addRow("nobody %s", name) << 0 << write << false;
        }
        QTest::addRow("55 joins a user to a group") << 55 << writes.at(1).second << true;
        QTest::addRow("55 gives a group a right") << 55 << writes.at(2).second << true;
        QTest::addRow("55 renames an item") << 55 << writes.at(3).second << true;
        QTest::addRow("55 deletes a log record") << 55 << writes.at(8).second << true;
    }
    void writesNeedTheRightAsStoredNow()
    {
        QFETCH(int, user);
        QFETCH(Write, write);
        QFETCH(bool, allowed);
        auto connection = m_db->open(write.home);
        Database &db = *connection;
        if (user)
            db.setSession(db::Session{user, 23, kTehran});
        const QString table =
            write.database == write.home ? write.table : db::ProcedureArgs::table(db, write.database, write.table);
        const QString before = snapshot(db, table);
        const RowWriter::Result r = attempt(db, write);
        QVERIFY2(r.ok == allowed, qPrintable(r.error));
        if (!allowed) {
            QVERIFY(!r.error.isEmpty());
            QCOMPARE(snapshot(db, table), before);
        }
    }

    // Who belongs to which group where is managed by holders of "mgAccess"
    // alone, the right on the table itself besides.
    void membershipNeedsTheManagementRight_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("the table's right alone") << false;
        QTest::newRow("and mgAccess") << true;
    }
    void membershipNeedsTheManagementRight()
    {
        QFETCH(bool, manager);
        auto connection = m_db->open(QStringLiteral("Common"));
        Database &db = *connection;
        const int buyer = 104;
        if (manager)
            testsupport::addAccount(db, buyer, {"uGroupUser", "mgAccess"});
        else
            testsupport::addAccount(db, buyer, {"uGroupUser"});
        db.setSession(db::Session{buyer, 23, kTehran});
        const Write join{QStringLiteral("Common"),
                         QStringLiteral("Common"),
                         QStringLiteral("uGroupUser"),
                         QStringLiteral("GroupUserSN"),
                         Insert,
                         {},
                         {{QStringLiteral("GroupUserSN"), key("0.111")},
                          {QStringLiteral("SystemLocationID"), QVariant::fromValue(kTehran)},
                          {QStringLiteral("UserGroupID"), key("1.111")},
                          {QStringLiteral("UserID"), buyer}}};
        const RowWriter::Result r = attempt(db, join);
        QVERIFY2(r.ok == manager, qPrintable(r.error));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM uGroupUser WHERE UserID = ? AND UserGroupID = ?"),
                           {buyer, key("1.111")})
                     .toInt(),
                 manager ? 1 : 0);
    }

    // The log's records are the program's: a holder of every right on the
    // log changes none through the log's view (its screen deletes them
    // only), neither its texts nor who wrote it, nor through the procedure
    // the view names.
    void aLogRecordIsNotChanged_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("its text") << "Field1Name" << QVariant(QStringLiteral("Dsc"));
        QTest::newRow("another user") << "UserID" << QVariant(kNoRights);
        QTest::newRow("another name") << "UserName" << QVariant(QStringLiteral("كسي ديگر"));
    }
    void aLogRecordIsNotChanged()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        auto connection = m_db->open();
        Database &db = *connection;
        testsupport::addAccount(db, 108, {"Logs"});
        db.setSession(db::Session{108, 23, kTehran});
        const QString before = snapshot(db, QStringLiteral("Logs"));
        const Write change{QStringLiteral("Kelvandar"),
                           QStringLiteral("Kelvandar"),
                           QStringLiteral("Logs"),
                           QStringLiteral("LogSN"),
                           Update,
                           m_logOf101,
                           {{column, value}},
                           QStringLiteral("_Logs_Update")};
        const RowWriter::Result r = attempt(db, change);
        QVERIFY(!r.ok);
        const db::ProcedureResult called = db::Procedures::call(
            db, QStringLiteral("_Logs_Update"), {{QStringLiteral("LogSN"), m_logOf101}, {column, value}});
        QVERIFY(!called.ok);
        QCOMPARE(snapshot(db, QStringLiteral("Logs")), before);
    }

    // 106 keeps the incomes; her account is disabled while she is logged
    // in: her next income and her move of one to final are refused.
    void aDisabledAccountWritesNothing_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled while logged in") << true;
    }
    void aDisabledAccountWritesNothing()
    {
        QFETCH(bool, disabled);
        Database &d = m_db->main();
        const int accountant = 106;
        d.setSession(db::Session{accountant, 23, kTehran});
        const QVariant supplier = d.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar"));
        const QVariant type = d.scalar(QStringLiteral("SELECT MIN(InComeTypeId) FROM tIncomeType"));
        const QVariant temporary = d.scalar(QStringLiteral("SELECT MIN(IncomeId) FROM tInCome WHERE Status = 1"));
        QVERIFY(!supplier.isNull() && !type.isNull() && !temporary.isNull());
        if (disabled)
            d.exec(QStringLiteral("UPDATE %1 SET IsActive = 0 WHERE UserId = ?")
                       .arg(db::ProcedureArgs::table(d, QStringLiteral("SornikaSecurity"), QStringLiteral("Users"))),
                   {accountant});
        const int incomes = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tInCome")).toInt();

        const RowWriter::Result saved = RowWriter::insert(
            d, {QStringLiteral("tInCome"), QStringLiteral("IncomeId"), {}, {}, {}, Key::parse(u"0.101").value()},
            {{QStringLiteral("IncomeId"), QVariant()},
             {QStringLiteral("PeymankarId"), supplier},
             {QStringLiteral("InComeTypeId"), type},
             {QStringLiteral("IsNoneInCome"), 0}});
        QVERIFY2(saved.ok == !disabled, qPrintable(saved.error));
        const db::ProcedureResult confirmed = db::Procedures::call(
            d, QStringLiteral("__SP_tInCome_Status"),
            {{QStringLiteral("IncomeId"), temporary}, {QStringLiteral("Status"), 1}, {QStringLiteral("NewStatus"), 2}});
        QVERIFY2(confirmed.ok == !disabled, qPrintable(confirmed.error));
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tInCome")).toInt(), incomes + (disabled ? 0 : 1));
        QCOMPARE(d.scalar(QStringLiteral("SELECT Status FROM tInCome WHERE IncomeId = ?"), {temporary}).toInt(),
                 disabled ? 1 : 2);
    }
};

QTEST_GUILESS_MAIN(TestShellWrites)
#include "tst_shellwrites.moc"
