// The write guards of requests, below any screen: whatever a screen showed,
// a data-view write to a request's header or rows is refused unless the
// stored status lets one of the logged-in user's roles make it. The stale
// screens that run into these refusals are driven in tst_stalerequest.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastMake.h"

#include <QtTest>

using namespace requests;
using testsupport::RequestStageFixture;
using testsupport::ScriptedPrompts;

namespace {

QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

class TestRequestGuards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RequestStageFixture::initTestCase(QStringLiteral("tst_requestguards"));
        m_db = std::make_unique<testsupport::TestDb>();
    }
    void cleanupTestCase()
    {
        m_db.reset();
        RequestStageFixture::cleanupTestCase();
    }

    void rulesOfTheStoredStatus_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("write");   // "header update", "row insert", ...
        QTest::addColumn<QString>("columns"); // the columns an update changes
        QTest::addColumn<bool>("allowed");

        // 101 drafts, 102 confirms, 103 approves kind 1.111 of department
        // 1.101; 104 buys; 55 holds every right.
        QTest::newRow("drafter edits a draft") << 101 << 5 << "header update" << "Tozih" << true;
        QTest::newRow("drafter edits a sent request") << 101 << 1 << "header update" << "Tozih" << true;
        QTest::newRow("drafter edits a confirmed request") << 101 << 2 << "header update" << "Tozih" << false;
        QTest::newRow("drafter edits an approved request") << 101 << 4 << "header update" << "Tozih" << false;
        QTest::newRow("drafter sets the status by hand") << 101 << 5 << "header update" << "Vaziat" << false;
        QTest::newRow("drafter deletes a draft") << 101 << 5 << "header delete" << "" << true;
        QTest::newRow("drafter deletes an approved request") << 101 << 4 << "header delete" << "" << false;
        QTest::newRow("drafter adds a row to a draft") << 101 << 5 << "row insert" << "" << true;
        QTest::newRow("drafter adds a row to an approved request") << 101 << 4 << "row insert" << "" << false;
        QTest::newRow("drafter changes a row of a cancelled request") << 101 << 6 << "row update" << "Tedad" << false;
        QTest::newRow("drafter deletes a row of a confirmed request") << 101 << 2 << "row delete" << "" << false;
        QTest::newRow("confirmer edits a row of a sent request") << 102 << 1 << "row update" << "AnbarID" << true;
        QTest::newRow("confirmer edits a row of a confirmed request") << 102 << 2 << "row update" << "AnbarID" << false;
        QTest::newRow("confirmer edits the header") << 102 << 1 << "header update" << "Tozih" << false;
        QTest::newRow("confirmer adds a row") << 102 << 1 << "row insert" << "" << false;
        QTest::newRow("approver sets an approved quantity") << 103 << 2 << "row update" << "TedadTasvib" << true;
        QTest::newRow("approver changes an approved request") << 103 << 4 << "row update" << "TedadTasvib" << false;
        QTest::newRow("buyer changes an approved row") << 104 << 4 << "row update" << "Tedad" << false;
        QTest::newRow("super user corrects an approved request") << 55 << 4 << "header update" << "Vaziat" << true;
        QTest::newRow("super user deletes a row of a cancelled request") << 55 << 6 << "row delete" << "" << true;
        QTest::newRow("nobody logged in") << 0 << 5 << "header update" << "Tozih" << false;
    }
    void rulesOfTheStoredStatus()
    {
        QFETCH(int, user);
        QFETCH(int, status);
        QFETCH(QString, write);
        QFETCH(QString, columns);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        const QString sn = addRequest(d, status);
        d.setSession(db::Session{user, 23, Key()});

        db::GuardedWrite w;
        const bool header = write.startsWith(QLatin1String("header"));
        w.table = header ? QStringLiteral("tDarkhast") : QStringLiteral("tDarkhastHa");
        w.keyColumn = header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN");
        w.op = write.endsWith(QLatin1String("insert"))   ? db::GuardedWrite::Insert
               : write.endsWith(QLatin1String("update")) ? db::GuardedWrite::Update
                                                         : db::GuardedWrite::Delete;
        if (w.op == db::GuardedWrite::Insert)
            w.values = {{QStringLiteral("DarkhastID"), k(sn)}, {QStringLiteral("Tedad"), 1}};
        else
            w.key = header ? k(sn) : k(QStringLiteral("%1%2").arg(sn.section(u'.', 0, 0), QStringLiteral("1.101")));
        for (const QString &c : columns.split(u',', Qt::SkipEmptyParts))
            w.values.insert(c, 4);
        bool refused = false;
        QString message;
        {
            db::Transaction t(d);
            try {
                db::WriteGuards::check(d, w);
            } catch (const db::WriteRefusal &e) {
                refused = true;
                message = e.message();
            }
        }
        QVERIFY2(refused != allowed, qPrintable(message));
        if (refused)
            QVERIFY(!message.isEmpty());
    }

    void newHeaders_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("drafter, his department") << 101 << "1.101" << 5 << true;
        QTest::newRow("drafter, sent at once") << 101 << "2.101" << 1 << true;
        QTest::newRow("drafter, another department") << 101 << "3.101" << 5 << false;
        QTest::newRow("drafter, approved at once") << 101 << "1.101" << 4 << false;
        QTest::newRow("confirmer") << 102 << "1.101" << 5 << false;
        QTest::newRow("super user") << 55 << "3.101" << 5 << true;
    }
    void newHeaders()
    {
        QFETCH(int, user);
        QFETCH(QString, department);
        QFETCH(int, status);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        d.setSession(db::Session{user, 23, Key()});
        db::GuardedWrite w;
        w.op = db::GuardedWrite::Insert;
        w.table = QStringLiteral("tDarkhast");
        w.keyColumn = QStringLiteral("DarkhastSN");
        w.values = {{QStringLiteral("DarkhastType"), 1}, {QStringLiteral("TKhadamatID"), k(u"1.111")},
                    {QStringLiteral("DepID"), k(department)}, {QStringLiteral("Vaziat"), status}};
        bool refused = false;
        {
            db::Transaction t(d);
            try {
                db::WriteGuards::check(d, w);
            } catch (const db::WriteRefusal &) {
                refused = true;
            }
        }
        QCOMPARE(!refused, allowed);
    }

private:
    // A request of kind 1.111, department 1.101, drafted by 101, with two rows
    // (keys: the request's serial followed by 1 and 2).
    QString addRequest(db::Database &d, int status)
    {
        const QString sn = QStringLiteral("%1.101").arg(++m_serial);
        d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                              " DarkhastKonandehID, Vaziat) VALUES (?, ?, 1, ?, ?, '14050101', 101, ?)"),
               {k(sn), 99000000 + m_serial, k(u"1.111"), k(u"1.101"), status});
        for (int i = 1; i <= 2; ++i)
            d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, Tedad, TedadTasvib)"
                                  " VALUES (?, ?, ?, 10, 10)"),
                   {k(QStringLiteral("%1%2.101").arg(m_serial).arg(i)), k(sn), i});
        return sn;
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    int m_serial = 7700;
};

QTEST_MAIN(TestRequestGuards)
#include "tst_requestguards.moc"
