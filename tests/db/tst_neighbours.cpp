// The neighbour databases (users, security, warehouse, planning), the main
// database's foundation tables, their procedures and the demo site, on both
// engines.

#include "support/TestDb.h"

#include "db/DemoData.h"
#include "db/PasswordHash.h"
#include "db/Procedures.h"
#include "db/SchemaLoader.h"
#include "db/SiteUpgrade.h"
#include "db/SqliteFile.h"

#include <QRegularExpression>
#include <QtTest>
#include <optional>

using namespace db;

namespace {

// A demo step of this test's own: counts its runs.
int g_probeRuns = 0;
// Registered while static objects are set up, before main() runs, so the step is known by the time
// the first site is made. The variable is never read; only the call that initialises it matters.
// The upgrade tests compare g_probeRuns before and after a start to see whether demo steps were
// run again.
[[maybe_unused]] const bool g_probe =
    DemoData::add({1000000, QStringLiteral("start-up probe"), [](Database &) { ++g_probeRuns; }});

// Wraps the key as a Key inside the QVariant, so the tests can read it back with value<Key>(). The
// text must parse, since the result is unwrapped unchecked. It differs from QVariant(0), which the
// tests pass as "no location".
QVariant k(const char *text)
{
    return QVariant::fromValue(Key::parse(QString::fromLatin1(text)).value());
}

// Item bits as the rights loader reads them: 1 enabled, 2 insert, 4 update, 8 delete.
int bitsOf(const RecordSet &rs, int row)
{
    const auto set = [&](const char *col) { return rs.integer(row, QString::fromLatin1(col)) != 0; };
    // A row with Enabled and Upd set and the other two clear gives 1 | 4 = 5; all four set give
    // 15, and a row without rights gives 0.
    return (set("Enabled") ? 1 : 0) | (set("Ins") ? 2 : 0) | (set("Upd") ? 4 : 0) | (set("Del") ? 8 : 0);
}

// Everything a repeated upgrade could touch: schema versions and row counts.
QStringList snapshot(const testsupport::TestDb &t)
{
    // Two snapshots are compared as lists, so the order of entries has to be the same each time:
    // catalogue order, then module name, then the fixed list of tables.
    QStringList out;
    for (const LogicalDatabase &ld : catalog::all()) {
        // Each logical database is opened as a connection of its own, so the unprefixed
        // SchemaVersion below is that database's own table, and what is read is what other
        // connections can see, not something still pending on the shared one.
        auto d = t.open(ld.name);
        const RecordSet rs =
            d->query(QStringLiteral("SELECT Module, Version, Checksum FROM SchemaVersion ORDER BY Module"));
        for (int r = 0; r < rs.rowCount(); ++r)
            out << ld.name + u':' + rs.text(r, u"Module") + u'=' + rs.text(r, u"Version") + u'/'
                    + rs.text(r, u"Checksum");
    }
    // The row counts go through one main connection, which reaches the neighbours by prefix. They
    // reveal a filler that added its rows a second time; a value changed in place leaves a count
    // as it was.
    auto main = t.open();
    for (const char *table :
         {"Common.uGroupAccess", "Common.uGroupUser", "SornikaSecurity.UserPasswords", "Anbar.aKala",
          "ProductPlanning.pFactory", "tKelvandar", "Preferences", "Logs", "KeySerials"})
        out << QString::fromLatin1(table) + u'#'
                + main->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toString();
    return out;
}

// SQLite: the mark of every file of the site (its user version), through a
// main connection; `set` writes that mark first.
QList<int> siteMarks(Database &main, std::optional<int> set = std::nullopt)
{
    QList<int> marks;
    for (const LogicalDatabase &ld : catalog::all()) {
        // SQLite calls the file a connection was opened on "main"; the neighbours are addressed by
        // their logical names.
        const QString alias = ld.isMain ? QStringLiteral("main") : ld.name;
        if (set)
            main.exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(alias).arg(*set));
        // Read back after the optional write, in catalogue order, so the lists of two calls can be
        // compared entry by entry.
        marks << main.scalar(QStringLiteral("PRAGMA %1.user_version").arg(alias)).toInt();
    }
    return marks;
}

// SQLite: folds every file's log into the file, leaving the logs empty.
void foldLogs(Database &main)
{
    // A TRUNCATE checkpoint copies the logged pages into the database file and then cuts the log
    // to zero bytes. Another connection still reading can keep it from finishing, which is why the
    // test that relies on it checks logSize() afterwards.
    for (const LogicalDatabase &ld : catalog::all())
        main.exec(
            QStringLiteral("PRAGMA %1.wal_checkpoint(TRUNCATE)").arg(ld.isMain ? QStringLiteral("main") : ld.name));
}

// SQLite: the size of the log beside the file of `name`; 0 when there is none.
qint64 logSize(const ServerInfo &server, const QString &name)
{
    // QFileInfo gives size 0 for a file that does not exist, so a missing log and an emptied one
    // look the same: neither holds newer pages. The name must be in the catalogue, as the result
    // of find() is dereferenced directly.
    return QFileInfo(sqliteFile(server, *catalog::find(name)) + QStringLiteral("-wal")).size();
}

} // namespace

// Checks the neighbour databases' procedures and views, password hashing, the demo content, the
// activity log and the start-up upgrade against one site. initTestCase() builds that site and its
// connections once, and Qt Test then runs the slots in the order they are declared, each fed by
// its _data slot where it has one. Because the site is shared, a test that changes the session or
// a version row has to put it back, or let the upgrade under test repair it, before the next one
// runs. The upgrade tests take a snapshot first and compare it at the end, so rows left by earlier
// log tests do not disturb them.
class TestNeighbours : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;
    // Opened on the users database itself, so its tables and views need no prefix here, while
    // m_db->main() reaches them as Common.*.
    std::unique_ptr<Database> m_common;
    std::unique_ptr<Database> m_security;
    // Made once and shared by the hash tests, since each make() works through 120000 iterations.
    QString m_hash1234;

    // Passes the result on whatever it is and only logs a failure, so that a QVERIFY(r.ok) that
    // fails in a test has the procedure's own message beside it in the output.
    ProcedureResult call(Database &d, const char *name, const QVariantList &args)
    {
        const ProcedureResult r = Procedures::callPositional(d, QString::fromLatin1(name), args);
        if (!r.ok)
            qWarning("%s: %s", name, qPrintable(r.error));
        return r;
    }

private slots:
    void initTestCase()
    {
        // The site comes first: both connections below are opened from it.
        m_db = std::make_unique<testsupport::TestDb>();
        // The log's procedures act as the logged-in user: the super user here.
        m_db->main().setSession(Session{55, 23, Key()});
        m_common = m_db->open(QStringLiteral("Common"));
        m_security = m_db->open(QStringLiteral("SornikaSecurity"));
        m_hash1234 = PasswordHash::make(QStringLiteral("1234"));
    }
    void cleanupTestCase()
    {
        // The connections opened from m_db are closed before m_db itself goes, so that neither
        // outlives the object they came from.
        m_common.reset();
        m_security.reset();
        m_db.reset();
    }

    // ---- users database -------------------------------------------------

    void connectionInfo_data()
    {
        // The rows with defined = false are no errors: the procedure is expected to succeed and
        // give an empty Description. A null location is another matter and is refused, see
        // refusals_data().
        QTest::addColumn<QVariant>("location");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("defined");
        QTest::newRow("main of the central unit") << k("1.111") << QStringLiteral("Main") << true;
        QTest::newRow("name in other case") << k("3.111") << QStringLiteral("MAIN") << true;
        QTest::newRow("view-only location") << k("4.111") << QStringLiteral("Main") << true;
        QTest::newRow("unknown location") << k("99.111") << QStringLiteral("Main") << false;
        QTest::newRow("no location") << QVariant(0) << QStringLiteral("Main") << false;
        QTest::newRow("unknown connection name") << k("1.111") << QStringLiteral("Khazaneh") << false;
        QTest::newRow("location of another application") << k("5.111") << QStringLiteral("Main") << false;
    }
    void connectionInfo()
    {
        QFETCH(QVariant, location);
        QFETCH(QString, name);
        QFETCH(bool, defined);
        const ProcedureResult r = call(*m_common, "_sp_GetConnectionInfo", {location, name});
        QVERIFY(r.ok);
        // Found under a lower-case name, so the lookup of procedures ignores case. The list also
        // fixes the order of the outputs, not just their names.
        QCOMPARE(Procedures::find(u"_sp_getconnectioninfo")->outputs,
                 (QStringList{"ServerName", "Description", "DatabaseName", "UserName", "Password", "ConnectionTimeout",
                              "CommandTimeout", "Flag", "IniFileName"}));
        // Description is the output that tells a defined connection from an undefined one; r.ok is
        // true for both.
        QCOMPARE(r.output(u"Description").toString().isEmpty(), !defined);
        if (defined) {
            QCOMPARE(r.output(u"ServerName").toString(), QString());
            QCOMPARE(r.output(u"DatabaseName").toString(), QStringLiteral("Kelvandar"));
            QCOMPARE(r.output(u"Password").toString(), QString());
            QCOMPARE(r.output(u"ConnectionTimeout").toInt(), 60);
            QCOMPARE(r.output(u"CommandTimeout").toInt(), 300);
            QVERIFY(r.output(u"IniFileName").toString().startsWith(QLatin1String("Kelvandar")));
        }
    }

    void locationsOfUser_data()
    {
        // The columns from location on are compared only in rows whose count is 1; rows with none
        // or several locations carry fillers there.
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVariant>("location");
        QTest::addColumn<QString>("locationName");
        QTest::addColumn<int>("company");
        QTest::addColumn<QVariant>("identifier");
        QTest::newRow("drafter, one location")
            << 101 << 1 << k("1.111") << QStringLiteral("كلوندار مركزي تهران") << 23 << k("0.101");
        // Membership in two groups at the same location must count as one location, not two.
        QTest::newRow("two groups at one location")
            << 110 << 1 << k("3.111") << QStringLiteral("كلوندار كارخانه ساوه") << 2 << k("0.315");
        QTest::newRow("view-only location")
            << 108 << 1 << k("4.111") << QStringLiteral("نظارت مالي ستاد (فقط مشاهده)") << 23 << QVariant(0);
        QTest::newRow("two locations") << 109 << 2 << QVariant() << QString() << 0 << QVariant();
        QTest::newRow("super user") << 55 << 3 << QVariant() << QString() << 0 << QVariant();
        QTest::newRow("only another application") << 111 << 0 << QVariant() << QString() << 0 << QVariant();
        QTest::newRow("unknown user") << 4321 << 0 << QVariant() << QString() << 0 << QVariant();
    }
    void locationsOfUser()
    {
        QFETCH(int, user);
        QFETCH(int, count);
        QFETCH(QVariant, location);
        QFETCH(QString, locationName);
        QFETCH(int, company);
        QFETCH(QVariant, identifier);
        const ProcedureResult n = call(*m_common, "_sp_Count_SystemLocation", {29, user});
        QVERIFY(n.ok);
        // Having no location is an ordinary answer here: the count is 0 and the call succeeds. The
        // next procedure refuses the same user instead.
        QCOMPARE(n.output(u"LocationCount").toInt(), count);

        // Called directly rather than through call(), because users without a location are meant
        // to be refused here and need no warning in the output.
        const ProcedureResult info =
            Procedures::callPositional(*m_common, QStringLiteral("_sp_GetSystemLocationInfo"), {29, user});
        // With several locations the procedure still succeeds; only a count of 0 makes it fail.
        QCOMPARE(info.ok, count > 0);
        // Which of several locations would be returned is not laid down here, so the details are
        // compared only when there is exactly one.
        if (count != 1)
            return;
        QCOMPARE(info.output(u"SystemLocationSN").value<Key>(), location.value<Key>());
        QCOMPARE(info.output(u"Sharh").toString(), locationName);

        // The company and the identifier are asked for the location confirmed just above, in the
        // way one answer leads to the next question.
        const ProcedureResult co = call(*m_common, "_sp_GetCompanyID_A2", {location});
        QVERIFY(co.ok);
        QCOMPARE(co.output(u"CompanyID").toInt(), company);
        QVERIFY(!co.output(u"CompanyName").toString().isEmpty());

        const ProcedureResult id = call(*m_common, "_sp_GetIdentifier", {location});
        QVERIFY(id.ok);
        // The view-only location expects QVariant(0), which becomes the zero key, so "no
        // identifier" and a real one such as 0.101 go through the same comparison.
        QCOMPARE(id.output(u"Identifier").value<Key>(), Key::fromVariantOrZero(identifier));
    }

    void noLocationGivesNoCompanyAndIdentifierZero()
    {
        // A zero location and a well-formed key that matches nothing have to give the same answer:
        // success, company 0 with an empty name, and a zero identifier. A null location is refused
        // instead.
        for (const QVariant &location : {QVariant(0), k("77.111")}) {
            const ProcedureResult co = call(*m_common, "_sp_GetCompanyID_A2", {location});
            QVERIFY(co.ok);
            QCOMPARE(co.output(u"CompanyID").toInt(), 0);
            QCOMPARE(co.output(u"CompanyName").toString(), QString());
            const ProcedureResult id = call(*m_common, "_sp_GetIdentifier", {location});
            QVERIFY(id.ok);
            QVERIFY(id.output(u"Identifier").value<Key>().isZero());
        }
    }

    void sameAnswersFromTheMainConnection()
    {
        // The same procedure must work from a main connection, where the users database is a
        // neighbour, and from a connection to that database itself. The complete set of outputs is
        // compared here; for the rights below only the number of rows is.
        const ProcedureResult viaMain =
            call(m_db->main(), "_sp_GetConnectionInfo", {k("2.111"), QStringLiteral("Main")});
        const ProcedureResult viaCommon =
            call(*m_common, "_sp_GetConnectionInfo", {k("2.111"), QStringLiteral("Main")});
        QVERIFY(viaMain.ok && viaCommon.ok);
        QCOMPARE(viaMain.outputs, viaCommon.outputs);
        const ProcedureResult rights = call(m_db->main(), "_spv_SystemUserAccess", {29, 101, k("1.111")});
        QVERIFY(rights.ok);
        QCOMPARE(rights.rows.rowCount(),
                 call(*m_common, "_spv_SystemUserAccess", {29, 101, k("1.111")}).rows.rowCount());
    }

    void locationPicker()
    {
        // User 109 has two locations. The ordering by SystemLocationSN makes the row numbers used
        // below dependable: row 0 is 2.111, and row 1 is the location of company 2.
        const RecordSet rs = m_common->query(
            QStringLiteral(
                "SELECT * FROM V_UserSystemLocation WHERE UserId = ? AND SystemNO = 29 ORDER BY SystemLocationSN"),
            {109});
        QStringList cols;
        // Lower-cased because the engines differ: PostgreSQL folds unquoted names to lower case,
        // while SQLite gives them as they were declared. The order of the columns still counts.
        for (const QString &c : rs.columns())
            cols << c.toLower();
        QCOMPARE(cols,
                 (QStringList{"systemlocationsn", "sharh", "usergroupsharh", "companysharh", "identifier", "serverip",
                              "servername", "userid", "companyno", "systemno", "systemlocationno"}));
        QCOMPARE(rs.rowCount(), 2);
        QCOMPARE(rs.key(0, u"SystemLocationSN"), Key::parse(u"2.111").value());
        QCOMPARE(rs.integer(1, u"CompanyNO"), 2);
        QCOMPARE(rs.text(0, u"UserGroupSharh"), QStringLiteral("كارشناسان خريد"));
        // One row per location even for a member of two groups there.
        QCOMPARE(m_db->main()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Common.V_UserSystemLocation WHERE UserID = ?"), {110})
                     .toInt(),
                 1);
    }

    void userRights_data()
    {
        // The bits column holds the sum that bitsOf() builds: 15 is all four rights, 1 is enabled
        // only, 0 is none.
        QTest::addColumn<int>("user");
        QTest::addColumn<QVariant>("location");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("bits");
        QTest::newRow("administrators' group") << 55 << k("2.111") << QStringLiteral("tKelvandar") << 15;
        QTest::newRow("drafter: filters") << 101 << k("1.111") << QStringLiteral("tFilterName") << 15;
        QTest::newRow("drafter: exit menu") << 101 << k("1.111") << QStringLiteral("mnuExit") << 1;
        QTest::newRow("drafter: no right on units") << 101 << k("1.111") << QStringLiteral("tKelvandar") << 0;
        QTest::newRow("not his location") << 101 << k("3.111") << QStringLiteral("mnuExit") << 0;
        // This row and the next ask for the same user and item at two locations: a right given to
        // the user himself holds at 1.111 and does not carry over to 2.111.
        QTest::newRow("own right on top of the group's") << 106 << k("1.111") << QStringLiteral("Logs") << 1;
        QTest::newRow("own right only where given") << 106 << k("2.111") << QStringLiteral("Logs") << 0;
        QTest::newRow("two groups combined") << 110 << k("3.111") << QStringLiteral("ZururazudUriroza") << 1;
        QTest::newRow("group without rights") << 107 << k("1.111") << QStringLiteral("mnuExit") << 0;
        QTest::newRow("view-only group") << 108 << k("4.111") << QStringLiteral("tKelvandar") << 1;
        QTest::newRow("no location") << 101 << QVariant(0) << QStringLiteral("mnuExit") << 0;
    }
    void userRights()
    {
        QFETCH(int, user);
        QFETCH(QVariant, location);
        QFETCH(QString, item);
        QFETCH(int, bits);
        const ProcedureResult r = call(*m_common, "_spv_SystemUserAccess", {29, user, location});
        QVERIFY(r.ok);
        // Every item of application 29 comes back, rights or not.
        const int items =
            m_common->scalar(QStringLiteral("SELECT COUNT(*) FROM _vw_uAccess WHERE SystemNo = 29")).toInt();
        // Items without rights must be listed too, so a join that dropped them would show up here
        // as too few rows, whichever user is asked for.
        QCOMPARE(r.rows.rowCount(), items);
        QVERIFY(r.rows.hasColumn(u"ActionID"));
        // Stays -1 when the item is missing, and the QVERIFY after the loop then stops the test
        // before bitsOf() could read a row that does not exist.
        int found = -1;
        for (int row = 0; row < r.rows.rowCount(); ++row)
            if (r.rows.text(row, u"Name").compare(item, Qt::CaseInsensitive) == 0)
                found = row;
        QVERIFY(found >= 0);
        QCOMPARE(bitsOf(r.rows, found), bits);
    }

    void rightsReport()
    {
        // A user number of 0 asks for the users of the location together; a real number, as
        // further down, narrows the report to that user.
        const ProcedureResult all = call(*m_common, "_spv_SystemUserAccess_M", {29, k("1.111"), 0});
        QVERIFY(all.ok);
        QStringList cols;
        for (const QString &c : all.rows.columns())
            cols << c.toLower();
        QCOMPARE(cols,
                 (QStringList{"userid", "username", "accessid", "acname", "acsharh", "enable", "ins", "upd", "del",
                              "value"}));
        // Each user's rows come together.
        QList<qint64> order;
        for (int r = 0; r < all.rows.rowCount(); ++r) {
            const qint64 user = all.rows.integer(r, u"UserID");
            // A number is added to the list only when it differs from the row before. Rows for 55,
            // 55, 106 give the list 55, 106; rows for 55, 106, 55 fail at the third, because 55 is
            // already in the list but is not its last entry.
            if (order.isEmpty() || order.last() != user) {
                QVERIFY(!order.contains(user));
                order << user;
            }
        }
        QVERIFY(order.contains(55) && order.contains(106) && order.contains(112));
        QVERIFY(!order.contains(107)); // a member without any right
        QVERIFY(!order.contains(105)); // works at another location

        const ProcedureResult one = call(*m_common, "_spv_SystemUserAccess_M", {29, k("1.111"), 106});
        QVERIFY(one.ok);
        QVERIFY(one.rows.rowCount() > 0);
        bool logs = false;
        // Each row must belong to the user asked for, and at least one must be the Logs right that
        // userRights_data() shows this user holding at the same location.
        for (int r = 0; r < one.rows.rowCount(); ++r) {
            QCOMPARE(one.rows.integer(r, u"UserID"), 106);
            logs = logs || one.rows.text(r, u"AcName") == QLatin1String("Logs");
        }
        QVERIFY(logs);
    }

    void refusals_data()
    {
        // Messages are compared word for word, so a change to a text in a procedure has to be made
        // here as well.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("message");
        const QString noLocation = QStringLiteral("محل سيستم داده نشده است");
        QTest::newRow("connection: no location")
            << "_sp_GetConnectionInfo" << QVariantList{QVariant(), "Main"} << noLocation;
        // A name made of spaces only counts as not given.
        QTest::newRow("connection: no name")
            << "_sp_GetConnectionInfo" << QVariantList{k("1.111"), "  "} << QStringLiteral("نام اتصال داده نشده است");
        QTest::newRow("count: no application") << "_sp_Count_SystemLocation" << QVariantList{QVariant(), 55}
                                               << QStringLiteral("شماره سيستم داده نشده است");
        QTest::newRow("count: user not a number")
            << "_sp_Count_SystemLocation" << QVariantList{29, "علي"} << QStringLiteral("شماره كاربر نادرست است");
        // User 111 is the one whose location count is 0 in locationsOfUser_data(): counting
        // answers 0, while asking for the location itself is refused.
        QTest::newRow("location info: no location")
            << "_sp_GetSystemLocationInfo" << QVariantList{29, 111}
            << QStringLiteral("براي اين كاربر محلي در اين سيستم تعريف نشده است");
        // Arguments left off at the end are treated as not given; no explicit null is needed.
        QTest::newRow("location info: no user")
            << "_sp_GetSystemLocationInfo" << QVariantList{29} << QStringLiteral("شماره كاربر داده نشده است");
        QTest::newRow("company: no location") << "_sp_GetCompanyID_A2" << QVariantList{} << noLocation;
        QTest::newRow("identifier: location not a number")
            << "_sp_GetIdentifier" << QVariantList{"x"} << QStringLiteral("محل سيستم نادرست است");
        QTest::newRow("rights: no location") << "_spv_SystemUserAccess" << QVariantList{29, 101} << noLocation;
        QTest::newRow("rights report: no location") << "_spv_SystemUserAccess_M" << QVariantList{29} << noLocation;
        QTest::newRow("user info: no user")
            << "_sp_GetAppUserInfo" << QVariantList{29} << QStringLiteral("شماره كاربر داده نشده است");
        QTest::newRow("log: no identifier")
            << "_Logs_Insert" << QVariantList{QVariant(), 55, "x", "x", QVariant(), "Form", "0", 4}
            << QStringLiteral("شناسه محل داده نشده است");
        QTest::newRow("log: no kind") << "_Logs_Insert"
                                      << QVariantList{k("0.101"), 55, "x", "x", QVariant(), "", "0", 4}
                                      << QStringLiteral("نوع رويداد داده نشده است");
        // The last argument is the action. The rows above it pass 4 and are refused for other
        // reasons; here the rest is in order, so the 7 is what is refused.
        QTest::newRow("log: unknown action")
            << "_Logs_Insert" << QVariantList{k("0.101"), 55, "x", "x", QVariant(), "Form", "0", 7}
            << QStringLiteral("نوع عمل نادرست است");
        // Deleting a row that does not exist is reported as an error rather than passing as a
        // delete of nothing.
        QTest::newRow("log delete: no such row")
            << "_Logs_Delete" << QVariantList{k("999.101")} << QStringLiteral("رديف رويداد پيدا نشد");
    }
    void refusals()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, message);
        // Bypasses call(), as every row here expects a refusal and its warning would only fill the
        // output.
        const ProcedureResult r = Procedures::callPositional(m_db->main(), procedure, args);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message);
        // A refused call must leave no transaction open. The connection is shared, so the tests
        // after this one would otherwise run inside it.
        QCOMPARE(m_db->main().transactionDepth(), 0);
    }

    // ---- security database ----------------------------------------------

    void appUserInfo_data()
    {
        // An inactive user is answered exactly like one who does not exist: the call succeeds with
        // count 0 and an empty name.
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::newRow("super user") << 55 << 1 << QStringLiteral("مدير سيستم");
        QTest::newRow("buyer") << 104 << 1 << QStringLiteral("زهرا محمدي");
        QTest::newRow("inactive user") << 112 << 0 << QString();
        QTest::newRow("unknown user") << 999 << 0 << QString();
    }
    void appUserInfo()
    {
        QFETCH(int, user);
        QFETCH(int, count);
        QFETCH(QString, name);
        const ProcedureResult r = call(*m_security, "_sp_GetAppUserInfo", {29, user});
        QVERIFY(r.ok);
        QCOMPARE(r.output(u"UserCount").toInt(), count);
        QCOMPARE(r.output(u"UserName").toString(), name);
    }

    void passwordHash_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        const QString h = m_hash1234;
        // The stored text has four parts separated by "$": scheme, iterations, salt and hash. The
        // rows below spoil one part at a time and leave the others valid, so each failure can have
        // one cause only.
        const QStringList p = h.split(u'$');
        const auto with = [&](int part, const QString &text) {
            QStringList q = p;
            q[part] = text;
            return q.join(u'$');
        };
        QString flipped = p.at(3);
        // Swaps one character for another that is also valid base64, well away from the padding.
        // The text still decodes to the same length, so it is the comparison that has to fail, not
        // the decoding.
        flipped[5] = flipped.at(5) == u'A' ? u'B' : u'A';
        QTest::newRow("right password") << "1234" << h << true;
        QTest::newRow("wrong password") << "1235" << h << false;
        QTest::newRow("empty password") << "" << h << false;
        QTest::newRow("tampered hash") << "1234" << with(3, flipped) << false;
        QTest::newRow("other salt") << "1234" << with(2, QStringLiteral("c2FsdHNhbHRzYWx0c2FsdA==")) << false;
        // The count is read from the stored text, so 1000 rounds are worked out and give a hash
        // other than the one made with 120000.
        QTest::newRow("fewer iterations") << "1234" << with(1, QStringLiteral("1000")) << false;
        // Close to a billion rounds: an answer reached by really working them out would hold the
        // run up for a long while.
        QTest::newRow("huge iterations") << "1234" << with(1, QStringLiteral("999999999")) << false;
        QTest::newRow("other scheme") << "1234" << with(0, QStringLiteral("pbkdf2-sha1")) << false;
        QTest::newRow("bad base64") << "1234" << with(3, QStringLiteral("@@@")) << false;
        // Four base64 characters are 3 bytes, where SHA-256 gives 32. A comparison over the
        // shorter length alone would be too weak.
        QTest::newRow("short hash") << "1234" << with(3, QStringLiteral("AAAA")) << false;
        QTest::newRow("missing part") << "1234" << p.mid(0, 3).join(u'$') << false;
        QTest::newRow("empty") << "1234" << QString() << false;
        // A stored value that is plain text must not match even when it equals the password typed.
        QTest::newRow("the password itself") << "1234" << QStringLiteral("1234") << false;
        // PBKDF2-HMAC-SHA256("password", "salt", 1 iteration), the published vector.
        QTest::newRow("known vector") << "password"
                                      << QStringLiteral("pbkdf2-sha256$1$c2FsdA==$%1")
                                             .arg(QString::fromLatin1(
                                                 QByteArray::fromHex(
                                                     "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b")
                                                     .toBase64()))
                                      << true;
        // Same password and salt as the row before but another count and another result, which
        // shows that the count in the text is really used.
        QTest::newRow("known vector, 4096 iterations")
            << "password"
            << QStringLiteral("pbkdf2-sha256$4096$c2FsdA==$%1")
                   .arg(QString::fromLatin1(
                       QByteArray::fromHex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a")
                           .toBase64()))
            << true;
        // The expected hash depends on the bytes the password text is turned into, so a change of
        // encoding, which the ASCII rows would not notice, breaks this one.
        QTest::newRow("Persian password, binary salt")
            << QStringLiteral("كلمه عبور")
            << QStringLiteral("pbkdf2-sha256$1000$c2FsdAD/$O1GAqcmX+PCVXz11pd+o9zfaAtMXIR3lZv8X/gkT/Qs=") << true;
    }
    void passwordHash()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        // Malformed text has to come back as a plain false; the rows without a usable hash or
        // scheme go through this same line.
        QCOMPARE(PasswordHash::verify(password, stored), matches);
    }

    void passwordHashIsSaltedAndFormatted()
    {
        // In base64 a 16-byte salt takes 24 characters and a 32-byte SHA-256 result takes 44,
        // padding included. The iteration count is part of the pattern, so raising it in make()
        // means changing it here too.
        static const QRegularExpression form(
            QStringLiteral("^pbkdf2-sha256\\$120000\\$[A-Za-z0-9+/=]{24}\\$[A-Za-z0-9+/=]{44}$"));
        QVERIFY(form.match(m_hash1234).hasMatch());
        // The same password hashed again must give another text, because the salt is new, and both
        // texts must still verify.
        const QString again = PasswordHash::make(QStringLiteral("1234"));
        QVERIFY(again != m_hash1234);
        QVERIFY(PasswordHash::verify(QStringLiteral("1234"), again));
        QVERIFY(!PasswordHash::make(QStringLiteral("كلمه عبور")).contains(QStringLiteral("كلمه")));
    }

    void demoPasswordsAreHashed()
    {
        const RecordSet rs = m_db->main().query(
            QStringLiteral("SELECT u.UserId, p.PasswordHash FROM SornikaSecurity.Users u"
                           " JOIN SornikaSecurity.UserPasswords p ON p.UserId = u.UserId ORDER BY u.UserId"));
        QVERIFY(rs.rowCount() >= 10);
        // Ordered by user number, so row 0 is the super user, whose password is tried below.
        QCOMPARE(rs.integer(0, u"UserId"), 55);
        QVERIFY(PasswordHash::verify(QStringLiteral("1234"), rs.text(0, u"PasswordHash")));
        QVERIFY(!PasswordHash::verify(QStringLiteral("4321"), rs.text(0, u"PasswordHash")));
        // Users with the same password would share a hash if they shared a salt, and the set would
        // then be smaller than the number of rows.
        QSet<QString> distinct;
        for (int r = 0; r < rs.rowCount(); ++r)
            distinct.insert(rs.text(r, u"PasswordHash"));
        QCOMPARE(int(distinct.size()), rs.rowCount()); // a salt of its own each
    }

    // ---- demo site --------------------------------------------------------

    void demoData()
    {
        Database &d = m_db->main();
        const auto count = [&](const char *sql, const QVariantList &params = {}) {
            return d.scalar(QString::fromUtf8(sql), params).toInt();
        };
        // Lower bounds leave room for the demo lists to grow, while the factories and procurement
        // units below are held to an exact number.
        QVERIFY(count("SELECT COUNT(*) FROM Anbar.aKala") >= 250);
        QVERIFY(count("SELECT COUNT(*) FROM Anbar.aGorooheKala") >= 12);
        QVERIFY(count("SELECT COUNT(*) FROM Anbar.aAnbar") >= 4);
        QVERIFY(count("SELECT COUNT(*) FROM Anbar.aTarafeSanad") >= 10);
        QCOMPARE(count("SELECT COUNT(*) FROM ProductPlanning.pFactory"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM tKelvandar"), 6);
        QCOMPARE(count("SELECT COUNT(*) FROM Anbar.aKala WHERE Dsc = ?", {QStringLiteral("بطري پت 500 سي سي شفاف")}),
                 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Common.tUsers WHERE UserID = 55 AND UserName = ?",
                       {QStringLiteral("مدير سيستم")}),
                 1);
        QCOMPARE(
            d.scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = 'ReportCompName'"))
                .toString(),
            QStringLiteral("شركت صنايع بسته بندي كلوندار"));
        // The goods types the system relies on, and the goods that use them.
        for (const char *type : {"1.101", "7.101", "8.101", "9.101"})
            QVERIFY2(count("SELECT COUNT(*) FROM Anbar.aKala WHERE NoeKalaID = ?", {k(type)}) > 0, type);
        // Counts the exceptions: goods whose name begins with this word but whose type is not
        // 7.101. There must be none.
        QCOMPARE(count("SELECT COUNT(*) FROM Anbar.aKala WHERE Dsc LIKE ? AND NoeKalaID <> ?",
                       {QStringLiteral("بطري%"), k("7.101")}),
                 0);
        for (int state : {1, 2, 3})
            QVERIFY(count("SELECT COUNT(*) FROM Anbar.aKala WHERE IsActive = ?", {state}) > 0);
        // Every working location of application 29 finds its procurement unit.
        QCOMPARE(count("SELECT COUNT(*) FROM Common.uSystemLocation l JOIN Common.uSystem s ON s.SystemSN = l.SystemID"
                       " LEFT JOIN tKelvandar u ON u.Identifier = l.Identifier"
                       " WHERE s.SystemNO = 29 AND l.Identifier <> 0 AND u.KelvandarSN IS NULL"),
                 0);
        // Persian texts use the Arabic yeh and kaf, as the system writes them.
        const RecordSet names = d.query(
            QStringLiteral("SELECT Dsc FROM Anbar.aKala UNION ALL SELECT Dsc FROM Anbar.aGorooheKala"
                           " UNION ALL SELECT Sharh FROM tKelvandar UNION ALL SELECT UserName FROM Common.tUsers"));
        for (int r = 0; r < names.rowCount(); ++r) {
            // A UNION takes its column names from the first SELECT, so the unit and user names are
            // read as Dsc too.
            const QString n = names.text(r, u"Dsc");
            // U+06CC and U+06A9 are the Persian forms of the two letters. They look much like the
            // Arabic ones but compare as different characters, so a mixture would make searches
            // and equality tests miss rows.
            QVERIFY2(!n.contains(QChar(0x06CC)) && !n.contains(QChar(0x06A9)), qPrintable(n));
        }
    }

    // ---- activity log -----------------------------------------------------

    void logInsertCompletesKeyAndTime()
    {
        Database &d = m_db->main();
        // The log's procedures act as the session's user, so the session is switched to the user
        // the arguments name. It is set back to the super user further down.
        d.setSession(Session{104, 23, Key()});
        // Year first and zero-padded, so comparing these texts as strings is the same as comparing
        // the times.
        const QString before = d.serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Of the first key only the fraction is kept: 5.842 asks for a row in the .842 range, and
        // the serial 5 is replaced by the next free one.
        const QVariantList args{k("5.842"),
                                104,
                                QStringLiteral("زهرا محمدي"),
                                QStringLiteral("zahra"),
                                QVariant(),
                                QStringLiteral("Form"),
                                QStringLiteral("0"),
                                4,
                                QStringLiteral("frmKelvandar"),
                                QStringLiteral("تعريف واحدهاي كلونداري"),
                                QString(),
                                QString(),
                                0,
                                23,
                                k("0.842")};
        // The arguments are matched by position, so one dropped or added in the list above would
        // shift the ones after it.
        QCOMPARE(args.size(), 15);
        const ProcedureResult first = call(d, "_Logs_Insert", args);
        const ProcedureResult second = call(d, "_Logs_Insert", args);
        const QString after = d.serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(first.ok && second.ok);
        const Key key = first.output(u"LogSN").value<Key>();
        QCOMPARE(key.fraction(), Key::parse(u"0.842").value());
        QVERIFY(key.serial() >= 1);
        // Serials follow one another within the fraction: if the first row is 1.842, the second is
        // 2.842.
        QCOMPARE(second.output(u"LogSN").value<Key>().serial(), key.serial() + 1);

        const RecordSet rs = d.query(QStringLiteral("SELECT * FROM Logs WHERE LogSN = ?"), {QVariant::fromValue(key)});
        QCOMPARE(rs.rowCount(), 1);
        const QString at = rs.text(0, u"DateTime");
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(at).hasMatch(),
                 qPrintable(at));
        // Both ends may be equal, since the times are in whole seconds and the insert often falls
        // within the same one.
        QVERIFY(before <= at && at <= after);
        QCOMPARE(rs.integer(0, u"UserID"), 104);
        QCOMPARE(rs.text(0, u"TableName"), QStringLiteral("Form"));
        QCOMPARE(rs.integer(0, u"Status"), 4);
        QCOMPARE(rs.text(0, u"Field1Value"), QStringLiteral("تعريف واحدهاي كلونداري"));
        QCOMPARE(rs.integer(0, u"CompanyID"), 23);
        QCOMPARE(rs.key(0, u"Identifier"), Key::parse(u"0.842").value());
        QVERIFY(rs.value(0, u"ComputerName").isNull());

        // A record stays as it was written, even for the super user.
        d.setSession(Session{55, 23, Key()});
        // The update asks for status 2 while the row holds 4, so the query that follows would show
        // a write that got through. The refusal is expected, and call() logs it as a warning all
        // the same.
        QVERIFY(!call(d, "_Logs_Update",
                      {QVariant::fromValue(key), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("Form"),
                       QStringLiteral("0"), 2})
                     .ok);
        QCOMPARE(
            d.scalar(QStringLiteral("SELECT Status FROM Logs WHERE LogSN = ?"), {QVariant::fromValue(key)}).toInt(), 4);
        // Deleting is allowed where changing is not. Only the first of the two rows goes; the
        // second stays in the shared site.
        QVERIFY(call(d, "_Logs_Delete", {QVariant::fromValue(key)}).ok);
        QCOMPARE(
            d.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE LogSN = ?"), {QVariant::fromValue(key)}).toInt(),
            0);
    }

    void logInsertCutsLongTexts()
    {
        Database &d = m_db->main();
        // 1500 characters against the 1000 kept: the insert must succeed with the text cut, not be
        // refused for its length.
        const QString longText(1500, QChar(u'ك'));
        // Only ten of the fifteen arguments are given; the rest are left off at the end.
        const ProcedureResult r =
            call(d, "_Logs_Insert",
                 {k("0.101"), 55, QStringLiteral("مدير سيستم"), QString(), QVariant(), QStringLiteral("tKelvandar"),
                  QStringLiteral("1.101"), 2, QStringLiteral("Sharh"), longText});
        QVERIFY(r.ok);
        QCOMPARE(
            d.scalar(QStringLiteral("SELECT Field1Value FROM Logs WHERE LogSN = ?"), {r.output(u"LogSN")}).toString(),
            longText.left(1000));
    }

    // ---- upgrades -----------------------------------------------------------

    void upgradeTwiceChangesNothing()
    {
        // Taken before the calls rather than written down as fixed numbers, because earlier tests
        // have already added log rows to this site.
        const QStringList before = snapshot(*m_db);
        // The return value says whether anything had to be done. False twice means that a first
        // run does not leave work for a second.
        QVERIFY(!SchemaLoader::upgrade(m_db->server()));
        QVERIFY(!SchemaLoader::upgrade(m_db->server()));
        {
            auto main = m_db->open();
            // Run directly, without the check that would skip it on a current site, so the steps
            // themselves must notice that they have been done. The connection closes with the
            // block, before the snapshot is read.
            DemoData::apply(*main, true); // every filler has run already
        }
        QCOMPARE(snapshot(*m_db), before);
    }

    // ---- start-up: the upgrade and demo steps run only when needed ------

    void currentSiteIsOnlyRead()
    {
        const QStringList before = snapshot(*m_db);
        const int probeRuns = g_probeRuns;
        // Asked first on its own: were the site out of date here, the two calls below would bring
        // it up to date and hide why.
        QVERIFY(SchemaLoader::isCurrent(m_db->main()));
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), false));
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), true)); // a demo site already
        // The snapshot alone would not show a demo step that ran again and left no trace; the
        // counter does.
        QCOMPARE(g_probeRuns, probeRuns);
        QCOMPARE(snapshot(*m_db), before);
    }

    void outOfDateSiteIsBroughtUpToDate_data()
    {
        // Each row is one statement that makes exactly one recorded version wrong or missing, as
        // if the site came from an earlier program or a step had never run.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("postgresOnly");
        QTest::addColumn<bool>("newDemoSite");
        QTest::addColumn<int>("probeRuns"); // runs of the demo probe it causes

        QTest::newRow("a neighbour's views changed")
            << QStringLiteral("UPDATE Common.SchemaVersion SET Checksum = 'old' WHERE Module = 'views'") << false
            << false << 0;
        QTest::newRow("a neighbour's views never recorded")
            << QStringLiteral("DELETE FROM Anbar.SchemaVersion WHERE Module = 'views'") << false << false << 0;
        QTest::newRow("the main database's views changed")
            << QStringLiteral("UPDATE SchemaVersion SET Checksum = 'old' WHERE Module = 'views'") << true << false << 0;
        QTest::newRow("the SQL functions changed")
            << QStringLiteral("UPDATE SchemaVersion SET Checksum = 'old' WHERE Module = 'functions'") << true << false
            << 0;
        QTest::newRow("the SQL functions never recorded")
            << QStringLiteral("DELETE FROM SchemaVersion WHERE Module = 'functions'") << true << false << 0;
        // Without its row the probe step counts as not yet run, so this start runs it once and
        // records it again.
        QTest::newRow("a demo step not run yet")
            << QStringLiteral("DELETE FROM SchemaVersion WHERE Module = 'demo:start-up probe'") << false << false << 1;
        // Only the row that marks the site as a demo site goes. The steps keep their own rows, so
        // turning the demo on again runs none of them and the probe count stays at 0.
        QTest::newRow("a site made a demo site")
            << QStringLiteral("DELETE FROM SchemaVersion WHERE Module = 'demo:*'") << false << true << 0;
    }
    void outOfDateSiteIsBroughtUpToDate()
    {
        QFETCH(QString, change);
        QFETCH(bool, postgresOnly);
        QFETCH(bool, newDemoSite);
        QFETCH(int, probeRuns);
        if (postgresOnly && !m_db->isPostgres())
            QSKIP("SQLite keeps the main database's views and the SQL functions per connection");

        // Taken before the damage, so the comparison at the end demands a full repair, checksum
        // included.
        const QStringList before = snapshot(*m_db);
        const int runs = g_probeRuns;
        // Exactly one row must change. With 0 the module name would no longer match, and the test
        // would be checking an undamaged site.
        QCOMPARE(m_db->main().exec(change), 1);
        // With the marks in place the start would trust them and not look at the changed row, as
        // aCurrentSiteIsKnownByTheMarksOfItsFiles() shows.
        if (!m_db->isPostgres()) // files an older program left carry no mark of this one
            siteMarks(m_db->main(), 0);
        if (newDemoSite) // no demo site any more: a plain start leaves it so
            QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), false));
        QVERIFY(SiteUpgrade::bringUpToDate(m_db->server(), newDemoSite));
        // Only the step whose row is missing may run: the probe's own case adds 1, the others add
        // 0.
        QCOMPARE(g_probeRuns, runs + probeRuns);
        // Everything is as a full upgrade leaves it, nothing written twice.
        QCOMPARE(snapshot(*m_db), before);
        // The repair must settle the matter, so the next start finds nothing to do.
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), newDemoSite));
    }

    // SQLite: a start that finds the site current marks every file; the next
    // reads the marks alone, until a file comes without this program's mark
    // (put back from an older copy): then the whole site is checked again.
    // (A plain site's mark does not stand for a demo site: the row "a site
    // made a demo site" above.)
    void aCurrentSiteIsKnownByTheMarksOfItsFiles()
    {
        if (m_db->isPostgres())
            QSKIP("the marks are in the SQLite files' headers");
        Database &main = m_db->main();
        // False means that nothing was out of date, yet on SQLite this call still has an effect:
        // it puts the marks on the files.
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), false));
        const QList<int> marks = siteMarks(main);
        QCOMPARE(marks.size(), catalog::all().size());
        // SQLite leaves user_version at 0 in a file where nobody set it, so 0 has to stand for
        // "not marked".
        QVERIFY(marks.first() != 0);
        // The first mark occurs as often as there are files, so they are all the same.
        QCOMPARE(marks.count(marks.first()), marks.size());

        // Read through the marks: a version row changed since is not seen.
        const QStringList before = snapshot(*m_db);
        QCOMPARE(main.exec(QStringLiteral("UPDATE Common.SchemaVersion SET Checksum = 'old' WHERE Module = 'views'")),
                 1);
        // The wrong checksum goes unnoticed because the marks answer first. This is the price of a
        // start that reads only marks, and the reason a change of version rows by hand needs the
        // marks cleared too.
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), false));
        // Confirms that the damage is still there, so the repair below is what removes it.
        QVERIFY(snapshot(*m_db) != before);

        // The file put back from a copy older than the marks.
        main.exec(QStringLiteral("PRAGMA Common.user_version = 0"));
        // One unmarked file out of the whole set is enough to have the versions read again, and
        // with that the wrong checksum is found and put right.
        QVERIFY(SiteUpgrade::bringUpToDate(m_db->server(), false));
        QCOMPARE(snapshot(*m_db), before);
        QCOMPARE(siteMarks(main), marks);
    }

    // SQLite: a closed site's marks are read straight from the files'
    // headers, but never past a log that holds newer pages of a file.
    void marksInTheHeadersAreTrustedOnlyWithoutNewerPagesInALog_data()
    {
        // In both rows the mark of one file is set to 0; they differ only in whether that change
        // has reached the file or still sits in its log.
        QTest::addColumn<bool>("foldedIntoTheFile");
        QTest::newRow("a file unmarked in its header") << true;
        QTest::newRow("a file marked in its header, unmarked in its log") << false;
    }
    void marksInTheHeadersAreTrustedOnlyWithoutNewerPagesInALog()
    {
        QFETCH(bool, foldedIntoTheFile);
        if (m_db->isPostgres())
            QSKIP("the marks are in the SQLite files' headers");
        Database &main = m_db->main();
        // Puts the marks on the files first, so the rest starts from a marked site whatever ran
        // before.
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), false));
        const QList<int> marks = siteMarks(main);
        const QStringList before = snapshot(*m_db);
        // A version row out of date, unseen behind the marks.
        QCOMPARE(main.exec(QStringLiteral("UPDATE Common.SchemaVersion SET Checksum = 'old' WHERE Module = 'views'")),
                 1);
        // Moves the marks and the wrong checksum into the files themselves, so the next start can
        // go by the headers with no log beside them.
        foldLogs(main);
        QCOMPARE(logSize(m_db->server(), QStringLiteral("Common")), 0);
        // False although a row is wrong: the marks in the headers were believed. The next line
        // confirms that the row was left alone.
        QVERIFY(!SiteUpgrade::bringUpToDate(m_db->server(), false));
        QVERIFY(snapshot(*m_db) != before);

        // The user version is part of the file's first page, so in write-ahead mode this change
        // goes to the log first and the header in the file keeps the old mark.
        main.exec(QStringLiteral("PRAGMA Common.user_version = 0"));
        if (foldedIntoTheFile)
            foldLogs(main);
        // Makes sure the case is the one intended: an empty log after folding, a log with pages in
        // it otherwise.
        QCOMPARE(logSize(m_db->server(), QStringLiteral("Common")) > 0, !foldedIntoTheFile);
        // Both rows must end in a repair. In the second the file's header still shows a good mark,
        // and only the presence of the log tells that it is out of date.
        QVERIFY(SiteUpgrade::bringUpToDate(m_db->server(), false));
        QCOMPARE(snapshot(*m_db), before);
        QCOMPARE(siteMarks(main), marks);
    }

    void moduleBehindIsNotCurrent_data()
    {
        // One module of the main database and one of a neighbour, because the versions are kept in
        // a separate table for each database.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("module");
        QTest::newRow("main database") << QStringLiteral("SchemaVersion") << QStringLiteral("requests");
        QTest::newRow("neighbour") << QStringLiteral("Anbar.SchemaVersion") << QStringLiteral("db/neighbours/Anbar");
    }
    void moduleBehindIsNotCurrent()
    {
        QFETCH(QString, table);
        QFETCH(QString, module);
        // Its last script would run; the script itself is not run here.
        Database &d = m_db->main();
        // The table name is put into the text since it cannot be a bound parameter. The step is
        // bound, so the same statement moves the version down by 1 and back up again.
        const QString move = QStringLiteral("UPDATE %1 SET Version = Version + ? WHERE Module = ?").arg(table);
        QCOMPARE(d.exec(move, {-1, module}), 1);
        // Kept in a variable instead of being verified at once: a failing QVERIFY leaves the
        // function, and the version would then stay one too low in the shared site. It is verified
        // only after the row is put back.
        const bool current = SchemaLoader::isCurrent(d);
        QCOMPARE(d.exec(move, {1, module}), 1);
        QVERIFY(!current);
        // The same question after the version is restored, which shows that the answer came from
        // the version row and not from something else in the site.
        QVERIFY(SchemaLoader::isCurrent(d));
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNeighbours)
#include "tst_neighbours.moc"
