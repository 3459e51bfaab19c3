// The connections a site's server must take: as many as the README's
// PostgreSQL section asks for N workstations, on a cluster of this test's
// own set up that way (an ordinary login role: the connections the server
// keeps for superusers are not the program's). Every workstation works with
// a list open, several log in at the same moment, and one more logs in and
// works; then, with the server full, a login is told that the server cannot
// be reached, whichever of its connections could not be made, and nothing
// counts towards the lock-out of the user number.

#include "support/PgCluster.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/DemoData.h"
#include "db/SchemaLoader.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// The README's rule: two connections for each workstation, three more for
// each that logs in at the same moment, and the connections the server
// keeps for superusers (superuser_reserved_connections, 3).
constexpr int kWorkstations = 60;
constexpr int kLoggingInAtOnce = 5;
constexpr int kReserved = 3;
constexpr int kMaxConnections = 2 * kWorkstations + 3 * kLoggingInAtOnce + kReserved;

const QString kNoConnection = QStringLiteral("خطا در اتصال");

// A workstation at work: its main connection and a list open on it.
struct Working {
    std::unique_ptr<db::Database> main;
    std::unique_ptr<db::Cursor> list;
};

} // namespace

class TestConnectionBudget : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void theReadmesNumberServesTheSite();
    void aFullServerIsNoWrongPassword_data();
    void aFullServerIsNoWrongPassword();

private:
    // A login of the drafter with his right password: whether it succeeded,
    // and the prompts it put.
    bool logIn(QStringList *told);
    int failuresCounted();
    // Waits until the server holds `count` sessions of the program's role
    // at most: a closed connection's server process ends a moment after.
    bool settles(int count);

    std::unique_ptr<testsupport::PgCluster> m_cluster;
    db::ServerInfo m_server;
    std::vector<std::unique_ptr<db::Database>> m_taken;
    std::vector<Working> m_working;
};

void TestConnectionBudget::initTestCase()
{
    QString why;
    if (!testsupport::PgCluster::programsInstalled(&why))
        QSKIP(qPrintable(why));
    testsupport::isolateSettings(QStringLiteral("tst_connectionbudget"));
    m_cluster = std::make_unique<testsupport::PgCluster>();
    QVERIFY2(m_cluster->started(), qPrintable(m_cluster->error()));
    QVERIFY2(m_cluster->configure(QStringLiteral("max_connections"), QString::number(kMaxConnections)),
             qPrintable(m_cluster->error()));
    QVERIFY2(m_cluster->configure(QStringLiteral("superuser_reserved_connections"), QString::number(kReserved)),
             qPrintable(m_cluster->error()));
    m_server = m_cluster->createSiteDatabase(QStringLiteral("kelvandar_budget"));
    QVERIFY2(!m_server.database.isEmpty(), qPrintable(m_cluster->error()));
    try {
        db::SchemaLoader::upgrade(m_server);
        db::DemoData::apply(*db::Database::open(m_server, QStringLiteral("Kelvandar")), true);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    }
    QVERIFY(mdlTemplate::CreateTemplate());
    QVERIFY(testsupport::writeStartInfo(m_server));

    // Every workstation of the site at work, a list open on each.
    for (int i = 0; i < kWorkstations; ++i) {
        Working w;
        try {
            w.main = db::Database::open(m_server, QStringLiteral("Kelvandar"));
            w.main->setSession(db::Session{101, 23, {}});
            w.list =
                std::make_unique<db::Cursor>(*w.main, QStringLiteral("SELECT * FROM tDarkhast ORDER BY DarkhastSN"),
                                             QVariantList{}, db::Cursor::Reach::Anywhere);
        } catch (const db::DbError &e) {
            QFAIL(qPrintable(QStringLiteral("workstation %1: %2 %3").arg(i).arg(e.message(), e.engineText())));
        }
        QVERIFY(w.list->fetchBlock(10));
        m_working.push_back(std::move(w));
    }
}

void TestConnectionBudget::cleanupTestCase()
{
    mdlKelvandar::CloseConnection(gMainConnection);
    m_working.clear();
    m_taken.clear();
    testsupport::removeStartInfo();
    mdlTemplate::DoneTemplate();
    m_cluster.reset();
}

bool TestConnectionBudget::logIn(QStringList *told)
{
    ScriptedPrompts prompts;
    const bool ok = mdlUserspj::Login(mdlUserspj::ApplicationNo, QStringLiteral("101"),
                                      testsupport::encodedPassword(QStringLiteral("101"), QStringLiteral("1234")));
    *told = prompts.texts();
    prompts.acknowledgeUnexpected();
    return ok;
}

int TestConnectionBudget::failuresCounted()
{
    return m_working.front()
        .main->scalar(QStringLiteral("SELECT COUNT(*) FROM common.uLoginFailure WHERE UserID = ?"), {101})
        .toInt();
}

// While every workstation works with a list open and others log in at the
// same moment (each holding what a login holds at its most: the security
// and users databases and the password check), one more logs in and works.
void TestConnectionBudget::theReadmesNumberServesTheSite()
{
    std::vector<std::unique_ptr<db::Database>> loggingIn;
    try {
        for (int i = 0; i < kLoggingInAtOnce - 1; ++i) {
            loggingIn.push_back(db::Database::open(m_server, QStringLiteral("SornikaSecurity")));
            loggingIn.push_back(db::Database::open(m_server, QStringLiteral("Common")));
            loggingIn.push_back(db::Database::open(m_server, QStringLiteral("SornikaSecurity")));
        }
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    }
    mdlKelvandar::CloseConnection(gMainConnection);
    QVERIFY(settles(2 * kWorkstations + 3 * (kLoggingInAtOnce - 1)));
    QStringList told;
    QVERIFY2(logIn(&told), qPrintable(told.join(u'\n')));
    QVERIFY(told.isEmpty());
    QVERIFY(gMainConnection && gMainConnection->IsAlive());
    QCOMPARE(gMainConnection->Session().userId, 101);
    mdlKelvandar::CloseConnection(gMainConnection);
}

void TestConnectionBudget::aFullServerIsNoWrongPassword_data()
{
    // How many connections are left when the login begins: it cannot make
    // its password check's, its users database's, or any.
    QTest::addColumn<int>("left");
    QTest::newRow("the password check") << 2;
    QTest::newRow("the users database") << 1;
    QTest::newRow("the security database") << 0;
}

void TestConnectionBudget::aFullServerIsNoWrongPassword()
{
    QFETCH(int, left);
    mdlKelvandar::CloseConnection(gMainConnection);
    QVERIFY(settles(2 * kWorkstations));
    const int before = failuresCounted();
    // Workstations beyond the site's number take what is left but `left`.
    try {
        while (int(m_taken.size()) < kMaxConnections - kReserved - 2 * kWorkstations - left)
            m_taken.push_back(db::Database::open(m_server, QStringLiteral("Kelvandar"), false));
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    }

    QStringList told;
    QVERIFY(!logIn(&told));
    QCOMPARE(told, QStringList{kNoConnection});
    m_taken.clear();
    QCOMPARE(failuresCounted(), before);

    // Room again: the same password logs in.
    QVERIFY(settles(2 * kWorkstations));
    QVERIFY2(logIn(&told), qPrintable(told.join(u'\n')));
    mdlKelvandar::CloseConnection(gMainConnection);
}

bool TestConnectionBudget::settles(int count)
{
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (m_working.front()
                .main->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = 'kelvandar'"))
                .toInt()
            <= count)
            return true;
        QThread::msleep(20);
    }
    return false;
}

QTEST_MAIN(TestConnectionBudget)
#include "tst_connectionbudget.moc"
