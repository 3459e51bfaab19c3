// Exit-permit lines against the rows of approved requests: the write guard
// below any screen (a line only for a row of an approved request, with a
// quantity above 0, staying on its row), and the screen that walks down from
// the approver's kinds and departments to the lines of one request row.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "requests/RequestRules.h"

#include <QtTest>

using namespace requests;
using testsupport::RequestStageFixture;
using testsupport::ScriptedPrompts;

namespace {

QVariant keyValue(QStringView text) { return RequestStageFixture::keyValue(text); }

QVariant quantity(const char *text)
{
    if (QByteArray(text) == "null")
        return QVariant();
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

} // namespace

class TestExitPermit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RequestStageFixture::initTestCase(QStringLiteral("tst_exitpermit"));
        f.init();
        // 5401: approved, two rows; 5402: sent; 5403: approved and then
        // cancelled, with a line written while it was approved.
        f.add({QStringLiteral("5401.101"), Approved, 2});
        f.add({QStringLiteral("5402.101"), Sent, 1});
        f.add({QStringLiteral("5403.101"), Cancelled, 1});
        db::Database &d = f.db().main();
        const QString line = QStringLiteral("INSERT INTO tDarkhastHaMojavez (DarkhastHaMojavezSN, DarkhastHaID,"
                                            " MojavezDate, Meghdar) VALUES (?, ?, '14050101', ?)");
        d.exec(line, {keyValue(u"1.54"), keyValue(u"54011.101"), quantity("4")});
        d.exec(line, {keyValue(u"2.54"), keyValue(u"54031.101"), quantity("4")});
    }
    void cleanupTestCase()
    {
        f.cleanup();
        RequestStageFixture::cleanupTestCase();
    }

    void permitLineGuard_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("target");   // insert: the request row; otherwise the line
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("allowed");

        const auto q = [](const char *text) { return QVariantMap{{QStringLiteral("Meghdar"), quantity(text)}}; };
        QTest::newRow("row of an approved request") << "insert" << "54011.101" << q("5") << true;
        QTest::newRow("a fraction above 0") << "insert" << "54012.101" << q("0.001") << true;
        QTest::newRow("quantity 0") << "insert" << "54011.101" << q("0") << false;
        QTest::newRow("negative quantity") << "insert" << "54011.101" << q("-2") << false;
        QTest::newRow("no quantity") << "insert" << "54011.101" << q("null") << false;
        QTest::newRow("row of a sent request") << "insert" << "54021.101" << q("5") << false;
        QTest::newRow("row of a cancelled request") << "insert" << "54031.101" << q("5") << false;
        QTest::newRow("row that does not exist") << "insert" << "99991.101" << q("5") << false;
        QTest::newRow("no row") << "insert" << "" << q("5") << false;
        QTest::newRow("quantity changed") << "update" << "1.54" << q("7") << true;
        QTest::newRow("quantity changed to 0") << "update" << "1.54" << q("0") << false;
        QTest::newRow("note changed") << "update" << "1.54" << QVariantMap{{QStringLiteral("Tozih"), QStringLiteral("x")}}
                                      << true;
        QTest::newRow("moved to another approved row")
            << "update" << "1.54" << QVariantMap{{QStringLiteral("DarkhastHaID"), keyValue(u"54012.101")}} << false;
        QTest::newRow("line of a request no longer approved")
            << "update" << "2.54" << QVariantMap{{QStringLiteral("Tozih"), QStringLiteral("x")}} << false;
        QTest::newRow("line that does not exist") << "update" << "9.54" << q("3") << false;
        QTest::newRow("deleted, request no longer approved") << "delete" << "2.54" << QVariantMap() << true;
    }
    void permitLineGuard()
    {
        QFETCH(QString, op);
        QFETCH(QString, target);
        QFETCH(QVariantMap, values);
        QFETCH(bool, allowed);
        db::Database &d = f.db().main();
        db::GuardedWrite w;
        w.table = QStringLiteral("tDarkhastHaMojavez");
        w.keyColumn = QStringLiteral("DarkhastHaMojavezSN");
        w.op = op == u"insert" ? db::GuardedWrite::Insert
               : op == u"update" ? db::GuardedWrite::Update
                                 : db::GuardedWrite::Delete;
        w.values = values;
        if (w.op == db::GuardedWrite::Insert)
            w.values.insert(QStringLiteral("DarkhastHaID"), target.isEmpty() ? QVariant() : keyValue(target));
        else
            w.key = keyValue(target);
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

private:
    RequestStageFixture f;
};

QTEST_MAIN(TestExitPermit)
#include "tst_exitpermit.moc"
