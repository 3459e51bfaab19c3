// A list that reads long: after a short while a small window says it is
// reading and offers "انصراف"; the user stops the read, the list stays as it
// was, nothing is told as a failure, and the next read works on the same
// connection. On both engines (SQLite interrupts its statement, PostgreSQL
// cancels it on the server).

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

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
        bool offered = false;
        QTimer stopper;
        stopper.setInterval(50);
        connect(&stopper, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String(SlowReads::kObjectName) && w->isVisible()) {
                    offered = true;
                    if (auto *stop = w->findChild<QPushButton *>(QStringLiteral("cmdStopRead")))
                        QTest::mouseClick(stop, Qt::LeftButton);
                }
            }
        });
        stopper.start();
        QElapsedTimer clock;
        clock.start();
        view.Refresh();
        stopper.stop();
        QVERIFY2(offered, "no window offered to stop the read");
        QCOMPARE(counted(view), QStringLiteral("1"));
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String(SlowReads::kObjectName) || !w->isVisible());

        // The connection reads on as before.
        setRows(3);
        view.Refresh();
        QCOMPARE(counted(view), QStringLiteral("3"));
    }

private:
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
