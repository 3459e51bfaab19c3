// A list or a report that reads long: after a short while a small window
// says it is reading and offers "انصراف"; the user stops the read, the list
// stays as it was, nothing is told as a failure, and the next read works on
// the same connection. On both engines (SQLite interrupts its statement,
// PostgreSQL cancels it on the server). A list whose read waits past the
// lock wait for what another workstation holds is told so as a read (not as
// a save), and stays as it was.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/LockHolder.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"
#include "shell/SlowReads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using rowkit::CDataView;

class TestSlowReads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>(false);
        db::Database &d = m_db->main();
        // The rows the list counts: one, or very many.
        d.exec(QStringLiteral("CREATE TABLE tSlowKnob (Rows BIGINT NOT NULL)"));
        d.exec(QStringLiteral("INSERT INTO tSlowKnob (Rows) VALUES (1)"));
        d.exec(m_db->isPostgres()
                   ? QStringLiteral("CREATE VIEW vSlowCount AS SELECT 1 AS SlowSN, COUNT(*) AS Counted"
                                    " FROM generate_series(1, (SELECT Rows FROM tSlowKnob)) g")
                   : QStringLiteral("CREATE VIEW vSlowCount AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL"
                                    " SELECT x + 1 FROM c WHERE x < (SELECT Rows FROM tSlowKnob))"
                                    " SELECT 1 AS SlowSN, COUNT(*) AS Counted FROM c"));
        m_connection = m_db->connection();
        SlowReads::install();
    }
    void cleanupTestCase()
    {
        SlowReads::uninstall();
        m_connection.reset();
        m_db.reset();
        mdlTemplate::DoneTemplate();
    }

    void aLongReadIsStoppedAndTheListStays()
    {
        testsupport::ScriptedPrompts prompts;
        QWidget host;
        host.resize(600, 300);
        auto *gridHost = new QWidget(&host);
        (new QVBoxLayout(&host))->addWidget(gridHost);
        CDataView view(m_connection.get());
        view.Init(gridHost, nullptr, nullptr, nullptr, 127);
        view.SetTableName(QStringLiteral("vSlowCount"));
        view.SetAccessRight(8);
        view.Fields().Add(QStringLiteral("SlowSN"), QString(), rowkit::fmNoGrid);
        view.Fields().Add(QStringLiteral("Counted"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد"));
        host.show();
        setRows(1);
        view.Refresh();
        QCOMPARE(counted(view), QStringLiteral("1"));

        // Now it reads for many seconds; the user stops it once the window
        // offers to.
        setRows(m_db->isPostgres() ? 400000000 : 60000000);
        qint64 offeredAfter = -1;
        QElapsedTimer clock;
        QTimer stopper;
        stopper.setInterval(20);
        connect(&stopper, &QTimer::timeout, this, [&] {
            if (QWidget *w = slowReadWindow()) {
                if (offeredAfter < 0)
                    offeredAfter = clock.elapsed();
                if (auto *stop = w->findChild<QPushButton *>(QStringLiteral("cmdStopRead")))
                    QTest::mouseClick(stop, Qt::LeftButton);
            }
        });
        stopper.start();
        clock.start();
        view.Refresh();
        stopper.stop();
        QVERIFY2(offeredAfter >= 0, "no window offered to stop the read");
        // Shown once the read has run the delay set, give or take a loaded
        // machine's while.
        QVERIFY2(offeredAfter < SlowReads::delayMs() + 2000, qPrintable(QString::number(offeredAfter)));
        QCOMPARE(counted(view), QStringLiteral("1"));
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String(SlowReads::kObjectName) || !w->isVisible());

        // The connection reads on as before.
        setRows(3);
        view.Refresh();
        QCOMPARE(counted(view), QStringLiteral("3"));
    }

    // A report's read (a query whose rows come whole): the window comes
    // once the read has run the delay set, and "انصراف" stops it.
    void aLongQueryIsStopped()
    {
        testsupport::ScriptedPrompts prompts;
        setRows(m_db->isPostgres() ? 400000000 : 60000000);
        qint64 offeredAfter = -1;
        QElapsedTimer clock;
        QTimer stopper;
        stopper.setInterval(20);
        connect(&stopper, &QTimer::timeout, this, [&] {
            if (QWidget *w = slowReadWindow()) {
                if (offeredAfter < 0)
                    offeredAfter = clock.elapsed();
                if (auto *stop = w->findChild<QPushButton *>(QStringLiteral("cmdStopRead")))
                    QTest::mouseClick(stop, Qt::LeftButton);
            }
        });
        stopper.start();
        clock.start();
        bool cancelled = false;
        try {
            m_connection->db().query(QStringLiteral("SELECT Counted FROM vSlowCount"));
        } catch (const db::DbError &e) {
            cancelled = e.isCancelled();
        }
        stopper.stop();
        QVERIFY2(offeredAfter >= 0, "no window offered to stop the read");
        QVERIFY(cancelled);
        // Shown once the read has run the delay set, give or take a loaded
        // machine's while.
        QVERIFY2(offeredAfter < SlowReads::delayMs() + 2000, qPrintable(QString::number(offeredAfter)));
        QVERIFY(!slowReadWindow());
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
        setRows(2);
        QCOMPARE(m_connection->db().scalar(QStringLiteral("SELECT Counted FROM vSlowCount")).toInt(), 2);
    }

    // Another workstation changes the layout of what the list reads and
    // holds it past the lock wait: the list tells that it was not read and
    // who holds it, and shows what it showed.
    void aHeldReadIsToldAsARead()
    {
        if (!m_db->isPostgres())
            QSKIP("a SQLite reader never waits for a writer");
        testsupport::ScriptedPrompts prompts;
        QWidget host;
        host.resize(600, 300);
        auto *gridHost = new QWidget(&host);
        (new QVBoxLayout(&host))->addWidget(gridHost);
        CDataView view(m_connection.get());
        view.Init(gridHost, nullptr, nullptr, nullptr, 127);
        view.SetTableName(QStringLiteral("vSlowCount"));
        view.SetAccessRight(8);
        view.Fields().Add(QStringLiteral("SlowSN"), QString(), rowkit::fmNoGrid);
        view.Fields().Add(QStringLiteral("Counted"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد"));
        host.show();
        setRows(1);
        view.Refresh();
        QCOMPARE(counted(view), QStringLiteral("1"));

        const std::unique_ptr<db::Database> other = m_db->open();
        other->setSession(db::Session{55, 23, {}});
        other->begin();
        other->exec(QStringLiteral("LOCK TABLE tSlowKnob IN ACCESS EXCLUSIVE MODE"));
        view.Refresh();
        other->rollback();
        // The site holds no users: the holder is named by his number.
        QCOMPARE(prompts.texts(), QStringList{db::heldWhileReadingMessage(QStringLiteral("كاربر 55"))});
        prompts.acknowledgeUnexpected();
        QCOMPARE(counted(view), QStringLiteral("1"));
        QVERIFY(!slowReadWindow());

        view.Refresh();
        QCOMPARE(counted(view), QStringLiteral("1"));
    }

private:
    static QWidget *slowReadWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(SlowReads::kObjectName) && w->isVisible())
                return w;
        return nullptr;
    }
    void setRows(qint64 rows) { m_db->main().exec(QStringLiteral("UPDATE tSlowKnob SET Rows = ?"), {rows}); }
    static QString counted(CDataView &view)
    {
        rowkit::Grid *g = view.Grid();
        return g->Rows() > g->FixedRows()
            ? g->TextMatrix(g->FixedRows(), g->ColIndex(QStringLiteral("Counted"))).remove(u',')
            : QString();
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
};

QTEST_MAIN(TestSlowReads)
#include "tst_slowreads.moc"

namespace {
const bool testTables = testsupport::declareTestTables({"tSlowKnob"});
} // namespace
