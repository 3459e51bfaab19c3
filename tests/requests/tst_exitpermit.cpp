// Exit-permit lines against the rows of approved requests: the write guard
// below any screen (a logged-in user with the right on the lines and the
// approver's scope of the line's request, deletes included; a line only for
// a row of an approved request, with a quantity above 0, staying on its
// row), and the screen that walks down from the approver's kinds and
// departments to the lines of one request row.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastMojavez.h"
#include "shell/mdiMain.h"
#include "support/MenuScreens.h"

#include <QtTest>

using namespace requests;
using testsupport::RequestStageFixture;
using testsupport::ScriptedPrompts;

namespace {

QVariant keyValue(QStringView text)
{
    return RequestStageFixture::keyValue(text);
}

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
        // cancelled, with a line written while it was approved; 5404:
        // approved, of department 3.101, which 103 does not approve.
        f.add({QStringLiteral("5401.101"), Approved, 2});
        f.add({QStringLiteral("5402.101"), Sent, 1});
        f.add({QStringLiteral("5403.101"), Cancelled, 1});
        f.add({QStringLiteral("5404.101"), Approved, 1, QStringLiteral("3.101")});
        db::Database &d = f.db().main();
        const QString line = QStringLiteral("INSERT INTO tDarkhastHaMojavez (DarkhastHaMojavezSN, DarkhastHaID,"
                                            " MojavezDate, Meghdar) VALUES (?, ?, '14050101', ?)");
        d.exec(line, {keyValue(u"1.541"), keyValue(u"54011.101"), quantity("4")});
        d.exec(line, {keyValue(u"2.541"), keyValue(u"54031.101"), quantity("4")});
        d.exec(line, {keyValue(u"3.541"), keyValue(u"54041.101"), quantity("4")});
    }
    void cleanupTestCase()
    {
        f.cleanup();
        RequestStageFixture::cleanupTestCase();
    }

    void permitLineGuard_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("target"); // insert: the request row; otherwise the line
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("allowed");

        const auto q = [](const char *text) { return QVariantMap{{QStringLiteral("Meghdar"), quantity(text)}}; };
        QTest::newRow("row of an approved request") << 103 << "insert"
                                                    << "54011.101" << q("5") << true;
        QTest::newRow("a fraction above 0") << 103 << "insert"
                                            << "54012.101" << q("0.001") << true;
        QTest::newRow("quantity 0") << 103 << "insert"
                                    << "54011.101" << q("0") << false;
        QTest::newRow("negative quantity") << 103 << "insert"
                                           << "54011.101" << q("-2") << false;
        QTest::newRow("no quantity") << 103 << "insert"
                                     << "54011.101" << q("null") << false;
        QTest::newRow("row of a sent request") << 103 << "insert"
                                               << "54021.101" << q("5") << false;
        QTest::newRow("row of a cancelled request") << 103 << "insert"
                                                    << "54031.101" << q("5") << false;
        QTest::newRow("row that does not exist") << 103 << "insert"
                                                 << "99991.101" << q("5") << false;
        QTest::newRow("no row") << 103 << "insert"
                                << "" << q("5") << false;
        QTest::newRow("quantity changed") << 103 << "update"
                                          << "1.541" << q("7") << true;
        QTest::newRow("quantity changed to 0") << 103 << "update"
                                               << "1.541" << q("0") << false;
        QTest::newRow("note changed") << 103 << "update"
                                      << "1.541" << QVariantMap{{QStringLiteral("Tozih"), QStringLiteral("x")}} << true;
        QTest::newRow("moved to another approved row")
            << 103 << "update"
            << "1.541" << QVariantMap{{QStringLiteral("DarkhastHaID"), keyValue(u"54012.101")}} << false;
        QTest::newRow("line of a request no longer approved")
            << 103 << "update"
            << "2.541" << QVariantMap{{QStringLiteral("Tozih"), QStringLiteral("x")}} << false;
        QTest::newRow("line that does not exist") << 103 << "update"
                                                  << "9.541" << q("3") << false;
        QTest::newRow("deleted, request no longer approved") << 103 << "delete"
                                                             << "2.541" << QVariantMap() << true;
        // Whoever writes is logged in, holds the right on the lines for what
        // he does, and approves the kind and the department of the line's
        // request, as the screen lists them.
        QTest::newRow("nobody logged in") << 0 << "insert"
                                          << "54011.101" << q("5") << false;
        QTest::newRow("nobody logged in deletes") << 0 << "delete"
                                                  << "1.541" << QVariantMap() << false;
        QTest::newRow("drafter without the right") << 101 << "insert"
                                                   << "54011.101" << q("5") << false;
        QTest::newRow("drafter without the right updates") << 101 << "update"
                                                           << "1.541" << q("7") << false;
        QTest::newRow("drafter without the right deletes") << 101 << "delete"
                                                           << "1.541" << QVariantMap() << false;
        QTest::newRow("approver, another department") << 103 << "insert"
                                                      << "54041.101" << q("5") << false;
        QTest::newRow("approver, another department's line")
            << 103 << "update"
            << "3.541" << QVariantMap{{QStringLiteral("Tozih"), QStringLiteral("x")}} << false;
        QTest::newRow("approver deletes another department's line") << 103 << "delete"
                                                                    << "3.541" << QVariantMap() << false;
    }
    void permitLineGuard()
    {
        QFETCH(int, user);
        QFETCH(QString, op);
        QFETCH(QString, target);
        QFETCH(QVariantMap, values);
        QFETCH(bool, allowed);
        db::Database &d = f.db().main();
        // At the Tehran location, where the demo grants the rights.
        d.setSession(db::Session{user, 23, Key::parse(u"1.111").value()});
        db::GuardedWrite w;
        w.table = QStringLiteral("tDarkhastHaMojavez");
        w.keyColumn = QStringLiteral("DarkhastHaMojavezSN");
        w.op = op == u"insert" ? db::GuardedWrite::Insert
            : op == u"update"  ? db::GuardedWrite::Update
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

    // On a server: while one workstation moves a request's status (it holds
    // the request), another's exit line for one of its rows, new or changed,
    // waits for it, so that it is judged by the status the move leaves.
    void lineWaitsForItsRequest_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("target");
        QTest::newRow("new line") << "insert"
                                  << "54012.101";
        QTest::newRow("changed line") << "update"
                                      << "1.541";
    }
    void lineWaitsForItsRequest()
    {
        QFETCH(QString, op);
        QFETCH(QString, target);
        if (!f.db().isPostgres())
            QSKIP("SQLite writes one transaction at a time");
        db::Database &d = f.db().main();
        auto other = f.db().open();
        other->setSession(db::Session{103, 23, Key::parse(u"1.111").value()});
        db::GuardedWrite w;
        w.table = QStringLiteral("tDarkhastHaMojavez");
        w.keyColumn = QStringLiteral("DarkhastHaMojavezSN");
        w.values = {{QStringLiteral("Meghdar"), quantity("2")}};
        if (op == u"insert") {
            w.op = db::GuardedWrite::Insert;
            w.values.insert(QStringLiteral("DarkhastHaID"), keyValue(target));
        } else {
            w.op = db::GuardedWrite::Update;
            w.key = keyValue(target);
        }
        db::Transaction holding(d);
        d.query(QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastSN = ? FOR UPDATE"),
                {keyValue(u"5401.101")});
        bool waited = false;
        try {
            db::Transaction t(*other);
            other->exec(QStringLiteral("SET LOCAL lock_timeout = 300"));
            db::WriteGuards::check(*other, w);
        } catch (const db::DbError &e) {
            waited = e.isHeldElsewhere();
        }
        QVERIFY2(waited, "the exit line went ahead while its request was held");
    }

    // As the approver of kind 1.111 in department 1.101: the menu opens the
    // screen; its lists walk down to one row's lines; new lines are saved
    // for the selected row, and a quantity of 0 is refused.
    void screenWalksDownToTheLines()
    {
        f.loginAs(103);
        ScriptedPrompts opening;
        auto main = std::make_unique<mdiMain>();
        main->tmrFirstForm.stop();
        main->GetSystemSN();
        main->show();
        main->EnableMenus();
        testsupport::checkMenuOpensScreen(QStringLiteral("mnuMojavez"), QStringLiteral("frmDarkhastMojavez"),
                                          QStringLiteral("درخواست كالا"));
        if (QTest::currentTestFailed())
            return;
        auto *form = qobject_cast<frmDarkhastMojavez *>(main->OpenScreen(QStringLiteral("mnuMojavez")));
        QVERIFY(form);
        QVERIFY2(opening.texts().isEmpty(), qPrintable(opening.texts().join(u" / ")));
        QCOMPARE(form->StockDate(), RequestStageFixture::today());
        QVERIFY(select(form->DvNoe, u"TKhadamatSN", u"1.111"));
        QVERIFY(select(form->DvDep, u"DepID", u"1.101"));
        // The approved requests of that kind and department only.
        const QStringList requests = keys(form->DvDarkhast, u"DarkhastSN");
        QVERIFY(requests.contains(QStringLiteral("5401.101")));
        QVERIFY(!requests.contains(QStringLiteral("5402.101")) && !requests.contains(QStringLiteral("5403.101")));
        QCOMPARE(
            f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhast WHERE Vaziat = ? AND TKhadamatID = ? AND DepID = ?"),
                    {int(Approved), keyValue(u"1.111"), keyValue(u"1.101")})
                .toInt(),
            requests.size());
        QVERIFY(select(form->DvDarkhast, u"DarkhastSN", u"5401.101"));
        QCOMPARE(keys(form->DvDarkhastHa, u"DarkhastHaSN"),
                 (QStringList{QStringLiteral("54011.101"), QStringLiteral("54012.101")}));
        QVERIFY(select(form->DvDarkhastHa, u"DarkhastHaSN", u"54011.101"));
        QCOMPARE(lineKeys(form), QStringList{QStringLiteral("1.541")});
        QVERIFY(select(form->DvDarkhastHa, u"DarkhastHaSN", u"54012.101"));
        QCOMPARE(lineKeys(form), QStringList());

        // Two rows get a line each; a line of 0 is refused and not written.
        CXDataView *lines = form->DvMojavez;
        QVERIFY(addLine(lines, "3"));
        QVERIFY(select(form->DvDarkhastHa, u"DarkhastHaSN", u"54011.101"));
        QVERIFY(addLine(lines, "2.5"));
        QCOMPARE(lineKeys(form).size(), 2);
        {
            ScriptedPrompts prompts;
            prompts.answerButton(rowkit::Prompts::IdOk);
            QVERIFY(!addLine(lines, "0"));
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("مقدار مجوز خروج بايد بيشتر از صفر باشد")});
            lines->RunCommand(rowkit::cmdAbort);
        }
        const db::RecordSet stored = f.db().main().query(
            QStringLiteral("SELECT DarkhastHaID, Meghdar FROM tDarkhastHaMojavez WHERE DarkhastHaMojavezSN <> ?"
                           " AND DarkhastHaID IN (?, ?) ORDER BY Meghdar"),
            {keyValue(u"1.541"), keyValue(u"54011.101"), keyValue(u"54012.101")});
        QCOMPARE(stored.rowCount(), 2);
        QCOMPARE(stored.key(0, u"DarkhastHaID").toString(), QStringLiteral("54011.101"));
        QCOMPARE(stored.decimal(0, u"Meghdar").toString(), QStringLiteral("2.5"));
        QCOMPARE(stored.key(1, u"DarkhastHaID").toString(), QStringLiteral("54012.101"));
        QCOMPARE(stored.decimal(1, u"Meghdar").toString(), QStringLiteral("3"));
        form->close();
    }

private:
    static bool select(CXViewer *viewer, QStringView column, QStringView key)
    {
        for (int r = 0; r < viewer->DataRows(); ++r)
            if (Key::fromVariantOrZero(viewer->FieldValue(column.toString(), r + 1)) == Key::parse(key).value()) {
                viewer->Grid()->SetRow(r + 1);
                return true;
            }
        return false;
    }
    static QStringList keys(CXViewer *viewer, QStringView column)
    {
        QStringList out;
        for (int r = 0; r < viewer->DataRows(); ++r)
            out << Key::fromVariantOrZero(viewer->FieldValue(column.toString(), r + 1)).toString();
        return out;
    }
    static QStringList lineKeys(frmDarkhastMojavez *form)
    {
        QStringList out;
        CXDataView *lines = form->DvMojavez;
        for (int r = 0; r < lines->DataRows(); ++r)
            out << Key::fromVariantOrZero(lines->FieldValue(QStringLiteral("DarkhastHaMojavezSN"), r + 1)).toString();
        return out;
    }
    bool addLine(CXDataView *lines, const char *amount)
    {
        if (!lines->RunCommand(rowkit::cmdNew))
            return false;
        lines->Fields()(QStringLiteral("KalaID"))->SetValue(goods());
        lines->Fields()(QStringLiteral("Meghdar"))->SetValue(quantity(amount));
        return lines->RunCommand(rowkit::cmdSave);
    }
    QVariant goods()
    {
        return f.value(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE GorooheKalaID = ?"),
                       {keyValue(u"11.101")});
    }

    RequestStageFixture f;
};

QTEST_MAIN(TestExitPermit)
#include "tst_exitpermit.moc"
