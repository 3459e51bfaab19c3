// The program's connections: the users database from StartInfo.ini, the main
// connection that the users database describes per system location, and the
// server's date and time read through it.

#include "support/ScriptedPrompts.h"
#include "support/ServerSessions.h"
#include "support/TestDb.h"

#include "db/SchemaLoader.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {
// The system locations that the cases select through gSystemLocationSN. init() puts each case at
// kTehran, and a case that needs another unit moves to kQazvin itself.
const Key kTehran = Key::parse(u"1.111").value();
const Key kQazvin = Key::parse(u"2.111").value();
} // namespace

// Each case runs between init(), which builds a new TestDb and points StartInfo.ini at it, and
// cleanup(), which closes what the case opened. The connections under test are globals, so an
// unclosed one would reach the next case. A case that wants the main connection opens the common
// one first, because the description of the main connection is found there.
class TestConnections : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Switches QStandardPaths to its test directories before a path is asked for, so that a
        // path taken from it does not lead to the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        gExeName = QStringLiteral("Kelvandar");
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    // The TestDb has to exist before the ini file is written, since the ServerIP entry is the text
    // of that TestDb's server.
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        const QString ini = mdlKelvandar::StartInfoPath();
        // QFile::open creates a missing file but not a missing directory.
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A PostgreSQL server text carries no password: the test role trusts.
        f.write(
            QStringLiteral("[Kelvandar]\nServerIP=%1\nServerPassword=\n").arg(m_db->server().serverText()).toUtf8());
        f.close();
        gSystemLocationSN = kTehran;
    }
    // QtTest calls this after a failed case too. The connections close before the TestDb they
    // reach into is released. CloseConnection must accept a pointer that is already null:
    // usersAndSecurityDatabasesOpenFromStartInfo() has closed gSecurityConnection by then.
    void cleanup()
    {
        mdlKelvandar::CloseConnection(gMainConnection);
        mdlKelvandar::CloseConnection(gCommonConnection);
        mdlKelvandar::CloseConnection(gSecurityConnection);
        gConnectionString.clear();
        gServerName.clear();
        // The server date is kept between calls, so without the reset the next case could be given
        // a date read from this case's server.
        Date_Module::ResetServerDateCache();
        m_db.reset();
    }

    void usersAndSecurityDatabasesOpenFromStartInfo()
    {
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        QCOMPARE(gCommonConnection->State(), 1);
        QCOMPARE(gCommonConnection->SQLUserId(), QStringLiteral("Kelvandar"));
        QVERIFY(gCommonConnection->db().scalar(QStringLiteral("SELECT COUNT(*) FROM tUsers")).toInt() > 0);
        QVERIFY(mdlKelvandar::OpenSecurityConnection());
        QVERIFY(gSecurityConnection->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt() > 0);
        mdlKelvandar::CloseConnection(gSecurityConnection);
        QVERIFY(gSecurityConnection == nullptr);
    }

    // Opens the main connection at one unit, moves to another whose description names the same
    // database, and opens again. The pointer, the count of set-up runs and the connection string
    // together show that the first connection was kept.
    void mainConnectionOpensOnceAndIsKept()
    {
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        // Counted for the whole run: the set-up stays registered for the
        // later cases too.
        static int setupRuns = 0;
        // A static keeps its value between calls, so the count is set back to 0 here.
        setupRuns = 0;
        static int *runs = &setupRuns;
        static bool added = false;
        if (!added) {
            // The lambda needs no capture because it reaches the counter through a static pointer.
            // The flag keeps the set-up from being registered twice, which would make a single
            // opening count 2.
            mdlKelvandar::AddMainConnectionSetup([](rowkit::Connection &) { ++*runs; });
            added = true;
        }
        mdlKelvandar::OpenMainConnection();
        QVERIFY(gMainConnection);
        rowkit::Connection *first = gMainConnection;
        QCOMPARE(setupRuns, 1);
        QCOMPARE(gMainConnection->QualifiedTable(QStringLiteral("aKala")), QStringLiteral("Anbar.aKala"));
        QCOMPARE(gMainConnection->QualifiedTable(QStringLiteral("Users")), QStringLiteral("SornikaSecurity.Users"));
        QCOMPARE(gMainConnection->QualifiedTable(QStringLiteral("tDarkhast")), QStringLiteral("tDarkhast"));
        QVERIFY(gMainConnection->db().scalar(QStringLiteral("SELECT COUNT(*) FROM tKelvandar")).toInt() > 0);
        QVERIFY(!gServerName.isEmpty());
        const QString described = gConnectionString;
        QVERIFY(described.contains(QStringLiteral("Database=Kelvandar")));

        // The same description again (another unit of the same database):
        // nothing is reopened and the set-up does not run again.
        gSystemLocationSN = kQazvin;
        // Starts as true, so the false found below was written by the call. The return value tells
        // that a connection is there; ok tells whether a new one was made, which is not the case
        // here.
        bool ok = true;
        QVERIFY(mdlUserspj::MakeConnection(gMainConnection, QStringLiteral("Main"), ok));
        QVERIFY(!ok);
        mdlKelvandar::OpenMainConnection();
        QCOMPARE(gMainConnection, first);
        QCOMPARE(setupRuns, 1);
        QCOMPARE(gConnectionString, described);

        // A connection string opens a second connection without the password
        // ever leaving the connection objects.
        std::unique_ptr<rowkit::Connection> other(mdlKelvandar::OpenConnectionString(gConnectionString));
        QVERIFY(other);
        QCOMPARE(other->State(), 1);
        // A string it cannot use comes back as null. A connection it does open belongs to the
        // caller, hence the unique_ptr above.
        QVERIFY(!mdlKelvandar::OpenConnectionString(QStringLiteral("Server=elsewhere")));
    }

    void anotherDatabaseReplacesTheMainConnection()
    {
        // On SQLite the other main database is a file of its own.
        if (!m_db->isPostgres()) {
            db::ServerInfo qazvin = m_db->server();
            qazvin.mainFile = QStringLiteral("KelvandarQazvin");
            db::SchemaLoader::upgrade(qazvin);
        }
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        mdlKelvandar::OpenMainConnection();
        QVERIFY(gMainConnection);
        // Changed while the main connection is still open on the first database, so MakeConnection
        // meets an open connection that no longer fits the description. It then reports ok as true
        // and leaves gMainConnection on the new database.
        gCommonConnection->db().exec(QStringLiteral("UPDATE uConnection SET DatabaseName = 'KelvandarQazvin'"
                                                    " WHERE SystemLocationID = ?"),
                                     {QVariant::fromValue(kQazvin)});
        gSystemLocationSN = kQazvin;
        bool ok = false;
        QVERIFY(mdlUserspj::MakeConnection(gMainConnection, QStringLiteral("Main"), ok));
        QVERIFY(ok);
        QCOMPARE(gMainConnection->SQLDatabaseName(), QStringLiteral("KelvandarQazvin"));
        QVERIFY(gConnectionString.contains(QStringLiteral("KelvandarQazvin")));
    }

    // The connection object stays, but its session has to follow gUserID: 101 at the first
    // opening, 102 at the second. The database object beneath the connection is asked as well, so
    // the two cannot disagree unnoticed.
    void keptMainConnectionActsForTheNewLogin()
    {
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        gUserID = 101;
        mdlKelvandar::OpenMainConnection();
        QVERIFY(gMainConnection);
        rowkit::Connection *first = gMainConnection;
        QCOMPARE(gMainConnection->Session().userId, 101);
        // Another user logs in at a unit of the same database.
        gUserID = 102;
        mdlKelvandar::OpenMainConnection();
        QCOMPARE(gMainConnection, first);
        QCOMPARE(gMainConnection->Session().userId, 102);
        QCOMPARE(gMainConnection->db().session().userId, 102);
        // init() does not set gUserID, so the case puts it back itself.
        gUserID = 0;
    }

    void deadMainConnectionIsReplaced_data()
    {
        QTest::addColumn<bool>("serverEnded");
        QTest::newRow("closed") << false;
        QTest::newRow("session ended by the server") << true;
    }
    void deadMainConnectionIsReplaced()
    {
        QFETCH(bool, serverEnded);
        if (serverEnded && !m_db->isPostgres())
            QSKIP("a SQLite connection has no server to end it");
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        mdlKelvandar::OpenMainConnection();
        QVERIFY(gMainConnection);
        // Marks the old object. Comparing pointers would not do, because a new connection may be
        // allocated at the address of the freed one; a new QObject starts with an empty name.
        gMainConnection->setObjectName(QStringLiteral("dead"));
        if (serverEnded) {
            // Asked through the connection that is to die, because pg_backend_pid() names the
            // process that serves the asking session.
            const int pid = gMainConnection->db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            // The session is ended from a second connection, so the driver of the first gets no
            // call on which it could notice.
            db::Database &admin = m_db->main();
            QVERIFY(testsupport::endServerSession(admin, pid));
            QCOMPARE(gMainConnection->State(), 1); // the driver has not noticed
        } else {
            gMainConnection->Close();
        }
        ScriptedPrompts prompts;
        bool ok = false;
        QVERIFY(mdlUserspj::MakeConnection(gMainConnection, QStringLiteral("Main"), ok));
        QVERIFY(ok);
        QVERIFY(gMainConnection->objectName() != QStringLiteral("dead"));
        // State() would not settle this, as it still gave 1 for the session that the server had
        // ended.
        QVERIFY(gMainConnection->IsAlive());
        QVERIFY(gMainConnection->db().scalar(QStringLiteral("SELECT COUNT(*) FROM tKelvandar")).toInt() > 0);
    }

    void undefinedConnectionIsRefused_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown location") << QStringLiteral("99.111") << QStringLiteral("Main");
        QTest::newRow("unknown name") << QStringLiteral("1.111") << QStringLiteral("Archive");
    }
    void undefinedConnectionIsRefused()
    {
        QFETCH(QString, location);
        QFETCH(QString, name);
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        gSystemLocationSN = Key::parse(location).value();
        ScriptedPrompts prompts;
        // Queued before the call, because the message appears and is answered inside it.
        prompts.answerButton(rowkit::Prompts::IdOk);
        rowkit::Connection *c = nullptr;
        // Starts as true so that the refusal has to turn it to false, while c starts as null and
        // has to stay null.
        bool ok = true;
        QVERIFY(!mdlUserspj::MakeConnection(c, name, ok));
        QVERIFY(!ok);
        QVERIFY(!c);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Connections not defined")});
    }

    void noLocationOpensNothing()
    {
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        // A default Key names no location, and OpenMainConnection() then leaves the pointer null.
        gSystemLocationSN = Key();
        mdlKelvandar::OpenMainConnection();
        QVERIFY(!gMainConnection);
    }

    void serverDateIsReadOnceAndTimeEveryCall()
    {
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        mdlKelvandar::OpenMainConnection();
        QVERIFY(gMainConnection);
        const QString full = Date_Module::ServerShamsiDate(QStringLiteral("Full"));
        // The expected date comes from the same server's clock, which may differ from the clock of
        // the machine running the test.
        const jalali::JDate j = jalali::fromQDate(gMainConnection->db().serverNow().date());
        QCOMPARE(full, jalali::toSlash(jalali::compose8(j)));
        QCOMPARE(Date_Module::ServerShamsiDate(QStringLiteral("SysYear")), QString::number(j.year));
        // Without an argument the two century digits are dropped: 14030215 becomes 030215.
        QCOMPARE(Date_Module::ServerShamsiDate(), jalali::compose8(j).mid(2));
        QCOMPARE(Date_Module::ServerTime(QStringLiteral("View")).size(), 5);
        QCOMPARE(Date_Module::ServerTime().size(), 8);
        QVERIFY(Date_Module::ServerMiladiDate().count(u'/') == 2);

        // Kept for the run: even without a connection the date still answers,
        // while the time needs the server every time.
        mdlKelvandar::CloseConnection(gMainConnection);
        QCOMPARE(Date_Module::ServerShamsiDate(QStringLiteral("Full")), full);
        QStringList fatal;
        // The handler writes into a local list by reference, so it has to be removed again before
        // the case ends.
        Date_Module::SetFatalHandler([&fatal](const QString &m) { fatal << m; });
        QVERIFY(Date_Module::ServerTime().isEmpty());
        // With the cache gone the date has to ask the server too and fails like the time. That
        // gives the order of the messages below: first the time, then the date.
        Date_Module::ResetServerDateCache();
        QVERIFY(Date_Module::ServerShamsiDate().isEmpty());
        Date_Module::SetFatalHandler({});
        QCOMPARE(fatal,
                 (QStringList{QStringLiteral("خطا در تهيه ساعت سيستم"), QStringLiteral("خطا در تهيه تاريخ سيستم")}));
    }

    void defaultServerFromTheSiteTable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("server");
        QTest::newRow("listed third octet") << QStringLiteral("192.168.2.77") << QStringLiteral("192.168.2.20");
        QTest::newRow("any other") << QStringLiteral("10.0.9.5") << QStringLiteral("10.0.9.1");
        QTest::newRow("no address") << QString() << QString();
        QTest::newRow("not IPv4") << QStringLiteral("fe80::1") << QString();
    }
    void defaultServerFromTheSiteTable()
    {
        QFETCH(QString, address);
        QFETCH(QString, server);
        QTemporaryDir dir;
        const QString site = dir.filePath(QStringLiteral("site.ini"));
        QFile f(site);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[DefaultServer]\n2=20\nOther=1\n");
        f.close();
        os::SiteSettings::setPath(site);
        QCOMPARE(mdlUserspj::DefaultServerFor(address), server);
        // The directory that holds the file is removed when dir goes out of scope, so the path
        // must not outlive the case.
        os::SiteSettings::setPath(QString());
    }

private:
    std::unique_ptr<testsupport::TestDb> m_db;
};

QTEST_MAIN(TestConnections)
#include "tst_connections.moc"
