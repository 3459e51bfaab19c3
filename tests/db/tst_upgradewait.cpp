// A start that upgrades the site's databases while another workstation has
// a list open on what the upgrade changes: the upgrade waits the lock wait
// at most, then the start says which workstation (its address and user)
// holds the data, and nothing of the site is lost; once that workstation
// has closed its list, the next start upgrades. On a PostgreSQL server (a
// SQLite site is one workstation's).

#include "support/TestDb.h"

#include "db/Cursor.h"
#include "db/ListSession.h"
#include "db/LockHolder.h"
#include "db/SiteUpgrade.h"

#include <QThread>
#include <QtTest>

using namespace db;

namespace {

const int kDrafter = 101;
const Key kLocation = Key::parse(u"1.111").value();

// A start of a newer program on another workstation: its upgrade, and what
// it told.
class Start : public QThread {
public:
    explicit Start(const ServerInfo &server) : m_server(server) {}
    QString told;
    bool held = false;

protected:
    void run() override
    {
        try {
            SiteUpgrade::bringUpToDate(m_server, false);
        } catch (const DbError &e) {
            told = e.message();
            held = e.refusal() == RefusalKind::Lock;
        }
    }

private:
    ServerInfo m_server;
};

} // namespace

class TestUpgradeWait : public QObject {
    Q_OBJECT

private slots:
    void anUnreadListElsewhereIsNamed()
    {
        testsupport::TestDb site;
        if (!site.isPostgres())
            QSKIP("a SQLite site is one workstation's: nobody else holds its tables");
        Database &main = site.main();
        // The program brings views of another text: the start re-creates them.
        main.exec(QStringLiteral("UPDATE SchemaVersion SET Checksum = ? WHERE Module = ?"),
                  {QStringLiteral("older"), QStringLiteral("views")});

        // The drafter's workstation shows a list over one of them, not read
        // to its end.
        const std::unique_ptr<Database> drafter = site.open();
        drafter->setSession(Session{kDrafter, 23, kLocation});
        auto list = std::make_unique<Cursor>(*drafter, QStringLiteral("SELECT * FROM vw_Departeman"), QVariantList{},
                                             Cursor::Reach::Anywhere);
        QVERIFY(list->fetchBlock(1));
        const QString address =
            main.scalar(QStringLiteral("SELECT host(client_addr) FROM pg_stat_activity WHERE pid = ?"),
                        {lists::sessionOf(*drafter).scalar(QStringLiteral("SELECT pg_backend_pid()"))})
                .toString();

        ServerInfo newer = site.server();
        newer.lockWaitSeconds = 1;
        Start start(newer);
        start.start();
        // A start that waits without limit is a fault: the list closes after
        // a generous while so that the test ends either way.
        const bool ended = start.wait(30000);
        list.reset();
        start.wait();
        QVERIFY2(ended, "the upgrade waited without limit for the list of another workstation");
        QVERIFY2(start.held, qPrintable(start.told));
        QCOMPARE(start.told, heldWhileUpgradingMessage(QStringLiteral("علي رضايي"), address));

        // The list closed: the next start upgrades, the site whole.
        Start again(newer);
        again.start();
        QVERIFY(again.wait(60000));
        QVERIFY2(again.told.isEmpty(), qPrintable(again.told));
        QVERIFY(main.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_Departeman")).toInt() > 0);
        QVERIFY(main.scalar(QStringLiteral("SELECT Checksum FROM SchemaVersion WHERE Module = ?"),
                            {QStringLiteral("views")})
                    .toString()
                != QStringLiteral("older"));
    }
};

QTEST_GUILESS_MAIN(TestUpgradeWait)
#include "tst_upgradewait.moc"
