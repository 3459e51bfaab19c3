// The write guards of requests, below any screen: whatever a screen showed,
// a data-view write to a request's header or rows is refused unless the
// stored status lets one of the logged-in user's roles make it, in the
// columns his stage writes; a header's date and number are what the
// drafting screen lets them be. The stale screens that run into these
// refusals are driven in tst_stalerequest.

#include "support/GuardCheck.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/WriteGuards.h"
#include "platform/os/Clock.h"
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

// Puts write descriptions straight to the guards and checks which are refused, without carrying
// the writes out. A test seeds a request with addRequest, fills a db::GuardedWrite with table,
// key, operation and values, and has it judged for one user. Some tests set the session and call
// WriteGuards::check inside a transaction, where a refusal arrives as a WriteRefusal; others leave
// that to guardRefusal, whose empty text means allowed. The database and the serial counter are
// shared by the tests, so the session must be set anew before each check.
QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The write layer's refusal of a judged header column while rows exist.
const QString kJudged = QStringLiteral("تا اين درخواست رديف دارد، نوع آن تغيير نمي كند");

// Today, and a day `days` away from it.
QString day(int days = 0)
{
    // The days are added on the Gregorian date and the result is converted afterwards, so month
    // and year ends need no care here: day(-7) is a week ago and day(1) tomorrow, both as eight
    // Jalali digits.
    return jalali::compose8(jalali::fromQDate(os::Clock::today().addDays(days)));
}

} // namespace

// The tests share one database and do not remove the requests they seed; they stay apart because
// each request takes a fresh serial.
class TestRequestGuards : public QObject {
    Q_OBJECT

private slots:
    // The static setup has to come before the TestDb is built, which is why the database is a
    // pointer filled here and not a plain member.
    void initTestCase()
    {
        RequestStageFixture::initTestCase(QStringLiteral("tst_requestguards"));
        m_db = std::make_unique<testsupport::TestDb>();
    }
    void cleanupTestCase()
    {
        // Released by hand, because the member would otherwise outlive the static cleanup on the
        // next line and go only with the test object.
        m_db.reset();
        RequestStageFixture::cleanupTestCase();
    }

    // The status numbers, as the row names use them: 5 is a draft, 1 sent, 2 confirmed, 4 approved
    // and 6 cancelled. Rows come in near pairs that differ in one thing, so a failure points to
    // the rule that moved.
    void rulesOfTheStoredStatus_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("write");   // "header update", "row insert", ...
        QTest::addColumn<QString>("columns"); // the columns an update changes
        QTest::addColumn<bool>("allowed");

        // 101 drafts, 102 confirms, 103 approves kind 1.111 of department
        // 1.101; 104 buys; 55 holds every right.
        QTest::newRow("drafter edits a draft") << 101 << 5 << "header update"
                                               << "Tozih" << true;
        // Sending does not yet close the header to its drafter; the next row shows that confirming
        // does.
        QTest::newRow("drafter edits a sent request") << 101 << 1 << "header update"
                                                      << "Tozih" << true;
        QTest::newRow("drafter edits a confirmed request") << 101 << 2 << "header update"
                                                           << "Tozih" << false;
        QTest::newRow("drafter edits an approved request") << 101 << 4 << "header update"
                                                           << "Tozih" << false;
        // Same user and same draft as the first row, another column: being allowed to edit the
        // header does not cover its status.
        QTest::newRow("drafter sets the status by hand") << 101 << 5 << "header update"
                                                         << "Vaziat" << false;
        QTest::newRow("drafter deletes a draft") << 101 << 5 << "header delete"
                                                 << "" << true;
        // The drafter's right to delete ends with the status, not with who drafted it: the same
        // user may delete at status 5.
        QTest::newRow("drafter deletes an approved request") << 101 << 4 << "header delete"
                                                             << "" << false;
        QTest::newRow("drafter adds a row to a draft") << 101 << 5 << "row insert"
                                                       << "" << true;
        QTest::newRow("drafter adds a row to an approved request") << 101 << 4 << "row insert"
                                                                   << "" << false;
        QTest::newRow("drafter changes a row of a cancelled request") << 101 << 6 << "row update"
                                                                      << "Tedad" << false;
        QTest::newRow("drafter deletes a row of a confirmed request") << 101 << 2 << "row delete"
                                                                      << "" << false;
        // AnbarID may be written by the confirmer while the request waits for him at status 1; at
        // status 2, in the next row, his turn is over.
        QTest::newRow("confirmer edits a row of a sent request") << 102 << 1 << "row update"
                                                                 << "AnbarID" << true;
        QTest::newRow("confirmer edits a row of a confirmed request") << 102 << 2 << "row update"
                                                                      << "AnbarID" << false;
        // The confirmer works on rows only. The status is the one at which he may edit a row, so
        // it is the table that refuses him here.
        QTest::newRow("confirmer edits the header") << 102 << 1 << "header update"
                                                    << "Tozih" << false;
        QTest::newRow("confirmer adds a row") << 102 << 1 << "row insert"
                                              << "" << false;
        // The approver's turn is status 2, between the confirmer's and the approved state; at
        // status 4 the same write is refused.
        QTest::newRow("approver sets an approved quantity") << 103 << 2 << "row update"
                                                            << "TedadTasvib" << true;
        QTest::newRow("approver changes an approved request") << 103 << 4 << "row update"
                                                              << "TedadTasvib" << false;
        QTest::newRow("buyer changes an approved row") << 104 << 4 << "row update"
                                                       << "Tedad" << false;
        // The super user may write the very column the drafter is refused, and at a status closed
        // to the other roles tried here.
        QTest::newRow("super user corrects an approved request") << 55 << 4 << "header update"
                                                                 << "Vaziat" << true;
        // What the order lines order is theirs to keep: the report and the
        // pickers read it.
        QTest::newRow("super user types what a row's orders order") << 55 << 4 << "row update"
                                                                    << "SumSefaresh" << false;
        // The approver is at his own stage here, so the refusal comes from the column and not from
        // the status.
        QTest::newRow("approver types what a row's orders order") << 103 << 2 << "row update"
                                                                  << "SumSefaresh" << false;
        QTest::newRow("super user deletes a row of a cancelled request") << 55 << 6 << "row delete"
                                                                         << "" << true;
        // User 0 stands for a session without a login; the draft and the column are those the
        // drafter may edit.
        QTest::newRow("nobody logged in") << 0 << 5 << "header update"
                                          << "Tozih" << false;
        // Past drafting, each stage writes its own columns of a row.
        QTest::newRow("confirmer corrects a quantity and its approved copy") << 102 << 1 << "row update"
                                                                             << "Tedad,TedadTasvib" << true;
        // Alone, Tedad would go from 10 to 4 while TedadTasvib stayed at 10. The row before it
        // writes 4 to both columns and passes, so the two have to move together at this stage.
        QTest::newRow("confirmer's quantity without its approved copy") << 102 << 1 << "row update"
                                                                        << "Tedad" << false;
        // What is asked for stays as drafted: at his own stage the confirmer may change how much,
        // but neither the goods nor, in the next row, their group.
        QTest::newRow("confirmer changes the goods") << 102 << 1 << "row update"
                                                     << "KalaID" << false;
        QTest::newRow("confirmer changes the group") << 102 << 1 << "row update"
                                                     << "GorooheKalaID" << false;
        QTest::newRow("approver sets the place of use") << 103 << 2 << "row update"
                                                        << "res1f" << true;
        // The approver decides through TedadTasvib; the quantity that was asked for is not his to
        // rewrite, even at status 2.
        QTest::newRow("approver changes the requested quantity") << 103 << 2 << "row update"
                                                                 << "Tedad" << false;
        QTest::newRow("approver changes the need date") << 103 << 2 << "row update"
                                                        << "NiazDate" << false;
        // The signatures, requester and marks move only through their
        // procedures and screens.
        QTest::newRow("drafter changes the requester") << 101 << 5 << "header update"
                                                       << "DarkhastKonandehID" << false;
        // A draft is open to its drafter, yet the columns in which the later stages sign are
        // refused to him.
        QTest::newRow("drafter signs as confirmer") << 101 << 5 << "header update"
                                                    << "TaeedKonandehDate" << false;
        QTest::newRow("drafter sets the purchase result") << 101 << 5 << "header update"
                                                          << "Res4f" << false;
    }
    // Turns one data row into a write on a freshly seeded request and checks that the guard
    // refuses it exactly when the row says so.
    void rulesOfTheStoredStatus()
    {
        QFETCH(int, user);
        QFETCH(int, status);
        QFETCH(QString, write);
        QFETCH(QString, columns);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        const QString sn = addRequest(d, status);
        // Set after the seeding and right before the check, as the guard judges the user of the
        // session.
        d.setSession(db::Session{user, 23, Key::parse(u"1.111").value()});

        db::GuardedWrite w;
        // The first word of the text picks the table and the last the operation: "row insert"
        // becomes an insert into tDarkhastHa. A last word other than insert or update counts as a
        // delete.
        const bool header = write.startsWith(QLatin1String("header"));
        w.table = header ? QStringLiteral("tDarkhast") : QStringLiteral("tDarkhastHa");
        w.keyColumn = header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN");
        w.op = write.endsWith(QLatin1String("insert")) ? db::GuardedWrite::Insert
            : write.endsWith(QLatin1String("update"))  ? db::GuardedWrite::Update
                                                       : db::GuardedWrite::Delete;
        // An insert has no key yet and names its request, group, goods and quantities. An update
        // or delete is keyed instead: for request 7701.101 the part before the dot is joined to
        // "1.101", giving 77011.101, the first row as addRequest keys it.
        if (w.op == db::GuardedWrite::Insert)
            w.values = {{QStringLiteral("DarkhastID"), k(sn)},
                        {QStringLiteral("GorooheKalaID"), k(u"11.101")},
                        {QStringLiteral("KalaID"), kindGoods(d)},
                        {QStringLiteral("Tedad"), 1},
                        {QStringLiteral("TedadTasvib"), 1}};
        else
            w.key = header ? k(sn) : k(QStringLiteral("%1%2").arg(sn.section(u'.', 0, 0), QStringLiteral("1.101")));
        // Each listed column gets the value 4, so "Tedad,TedadTasvib" writes equal quantities.
        // Inserts and deletes list no columns; skipping empty parts keeps an empty column name out
        // of the values.
        for (const QString &c : columns.split(u',', Qt::SkipEmptyParts))
            w.values.insert(c, 4);
        bool refused = false;
        QString message;
        {
            // The transaction ends with the block, before the result is judged. Only a
            // WriteRefusal counts as a refusal; another exception is not caught and fails the
            // test.
            db::Transaction t(d);
            try {
                db::WriteGuards::check(d, w);
            } catch (const db::WriteRefusal &e) {
                refused = true;
                message = e.message();
            }
        }
        // The two flags must be opposites; the guard's text is printed when a write that should
        // pass was refused.
        QVERIFY2(refused != allowed, qPrintable(message));
        if (refused)
            QVERIFY(!message.isEmpty());
    }

    // The first row is the accepted case, and the rows after it change the department, the status
    // or the user to find what makes the guard refuse a new header.
    void newHeaders_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("drafter, his department") << 101 << "1.101" << 5 << true;
        // A request is sent only by the status procedure, which sends one
        // with rows.
        QTest::newRow("drafter, sent at once") << 101 << "2.101" << 1 << false;
        // Differs from the first row only in the department.
        QTest::newRow("drafter, another department") << 101 << "3.101" << 5 << false;
        // Same user and department as the first row, but a status that would skip the confirmer
        // and the approver.
        QTest::newRow("drafter, approved at once") << 101 << "1.101" << 4 << false;
        QTest::newRow("confirmer") << 102 << "1.101" << 5 << false;
        // The department refused to user 101 is open to the super user.
        QTest::newRow("super user") << 55 << "3.101" << 5 << true;
    }
    // No request is seeded, since the header being judged is itself the new record. Only the
    // verdict is compared, not the wording.
    void newHeaders()
    {
        QFETCH(int, user);
        QFETCH(QString, department);
        QFETCH(int, status);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        d.setSession(db::Session{user, 23, Key::parse(u"1.111").value()});
        db::GuardedWrite w;
        w.op = db::GuardedWrite::Insert;
        w.table = QStringLiteral("tDarkhast");
        w.keyColumn = QStringLiteral("DarkhastSN");
        // Type, kind, today's date and the acting user as requester are the same in each data row,
        // so only the user, the department and the status can tip the result.
        w.values = {{QStringLiteral("DarkhastType"), 1},      {QStringLiteral("TKhadamatID"), k(u"1.111")},
                    {QStringLiteral("DepID"), k(department)}, {QStringLiteral("Vaziat"), status},
                    {QStringLiteral("Date"), day()},          {QStringLiteral("DarkhastKonandehID"), user}};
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

    // Carries whole maps of values, as the rule under test is about what is written and not only
    // about which column is.
    void rowsAsTheScreensWriteThem_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("write"); // "insert" or "update"
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<bool>("allowed");
        // Builds a map of one column, which is all most of these rows need.
        const auto m = [](const char *column, const QVariant &v) {
            return QVariantMap{{QString::fromLatin1(column), v}};
        };
        // Both quantities are lowered together, so the confirmer's row cannot be refused merely
        // for leaving the approved copy behind.
        const QVariantMap negative{{QStringLiteral("Tedad"), -100}, {QStringLiteral("TedadTasvib"), -100}};
        // DarkhastHaID names the row that a row is taken from; the requests seeded in this test
        // are plain purchase requests of type 1.
        const QVariantMap source{{QStringLiteral("DarkhastHaID"), k(u"40011.101")}};
        // With 1 the insert is refused and with 0, three rows further down, it passes: the value
        // counts, not the presence of the column.
        QTest::newRow("drafter adds a closed row") << 101 << 5 << "insert" << m("TavaghofeSefaresh", 1) << false;
        QTest::newRow("drafter closes a row of a draft") << 101 << 5 << "update" << m("TavaghofeSefaresh", 1) << false;
        // The super user is let through where the drafter in the row above is not.
        QTest::newRow("super user closes a row by hand") << 55 << 4 << "update" << m("TavaghofeSefaresh", 1) << true;
        QTest::newRow("drafter adds an open row") << 101 << 5 << "insert" << m("TavaghofeSefaresh", 0) << true;
        QTest::newRow("drafter asks for a negative quantity") << 101 << 5 << "insert" << negative << false;
        QTest::newRow("drafter lowers a quantity below zero") << 101 << 1 << "update" << negative << false;
        QTest::newRow("confirmer lowers a quantity below zero") << 102 << 1 << "update" << negative << false;
        // Zero passes at this layer, so the limit checked here is "below zero". The drafting
        // screen is stricter and refuses a typed 0, as tst_requestentry checks.
        QTest::newRow("drafter asks for nothing")
            << 101 << 5 << "update" << QVariantMap{{QStringLiteral("Tedad"), 0}, {QStringLiteral("TedadTasvib"), 0}}
            << true;
        QTest::newRow("a purchase row taken from a warehouse row") << 101 << 5 << "insert" << source << false;
        QTest::newRow("a purchase row made to name a warehouse row") << 101 << 5 << "update" << source << false;
        // The super user's rights do not help here, unlike with the closed mark.
        QTest::newRow("the super user names a warehouse row") << 55 << 4 << "update" << source << false;
        QTest::newRow("drafter adds a row already ordered") << 101 << 5 << "insert" << m("SumSefaresh", 5) << false;
    }
    // What a row holds is what the stage screens of a purchase request
    // write: never a closed mark but through the row-closing procedure, no
    // quantity below zero, no warehouse-request row to take from, and never
    // an ordered sum that no order line ordered.
    void rowsAsTheScreensWriteThem()
    {
        QFETCH(int, user);
        QFETCH(int, status);
        QFETCH(QString, write);
        QFETCH(QVariantMap, values);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        // An insert needs the request as well, as the parent its new row names.
        const QString sn = addRequest(d, status);
        db::GuardedWrite w;
        w.table = QStringLiteral("tDarkhastHa");
        w.keyColumn = QStringLiteral("DarkhastHaSN");
        if (write == u"insert") {
            w.op = db::GuardedWrite::Insert;
            w.values = {{QStringLiteral("DarkhastID"), k(sn)},
                        {QStringLiteral("GorooheKalaID"), k(u"11.101")},
                        {QStringLiteral("KalaID"), kindGoods(d)},
                        {QStringLiteral("Tedad"), 1},
                        {QStringLiteral("TedadTasvib"), 1}};
        } else {
            w.op = db::GuardedWrite::Update;
            w.key = k(QStringLiteral("%1%2").arg(sn.section(u'.', 0, 0), QStringLiteral("1.101")));
            // The fixture's rows name no goods yet: the drafter's save names them.
            if (user == 101)
                w.values = {{QStringLiteral("GorooheKalaID"), k(u"11.101")}, {QStringLiteral("KalaID"), kindGoods(d)}};
        }
        // Applied over the defaults, replacing a column already there: for the negative insert,
        // Tedad goes from 1 to -100 before the guard sees it.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            w.values.insert(it.key(), it.value());
        // The helper is given the user and no session is set in this test. On a mismatch its text
        // is printed.
        const QString refusal = testsupport::guardRefusal(*m_db, user, w);
        QVERIFY2(refusal.isEmpty() == allowed, qPrintable(refusal));
    }

    // The request is seeded as type 1, so each type listed is a real change. The rows column then
    // decides which of the two refusals is expected.
    void headerKeepsItsType_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        // 101 drafts purchase requests made from rows (5) of the kind and
        // department too.
        QTest::newRow("drafter turns his draft into a request made from rows") << 101 << 5 << 5 << 2;
        // Without rows there is nothing that was judged for the type, and the change is refused
        // all the same, with the other message.
        QTest::newRow("drafter turns his empty draft into a request made from rows") << 101 << 5 << 5 << 0;
        QTest::newRow("super user turns a request into a request from the warehouse") << 55 << 4 << 2 << 2;
    }
    // A saved request keeps the type it was drafted as, whoever writes it;
    // with rows, the write layer refuses it first, as the rows were judged
    // for that type.
    void headerKeepsItsType()
    {
        QFETCH(int, user);
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(int, rows);
        db::Database &d = m_db->main();
        db::GuardedWrite w;
        w.op = db::GuardedWrite::Update;
        w.table = QStringLiteral("tDarkhast");
        w.keyColumn = QStringLiteral("DarkhastSN");
        w.key = k(addRequest(d, status, 1, rows));
        w.values = {{QStringLiteral("DarkhastType"), type}};
        // Comparing the exact text proves which rule answered: with rows it is the shared refusal
        // of judged columns, without them the one saying that a registered request's type does not
        // change.
        QCOMPARE(testsupport::guardRefusal(*m_db, user, w),
                 rows ? kJudged : QStringLiteral("نوع درخواست ثبت شده تغيير نمي كند"));
    }

    // An empty refusal means the write is allowed. The rows vary the status, the type and the
    // number of rows around one change, from kind 1.111 to 2.111.
    void headerKeepsItsKindWhileItHasRows_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        // 101 drafts kinds 1.111 and 2.111 of department 1.101 (types 1 and 5).
        QTest::newRow("drafted request made from rows, to another kind") << 101 << 5 << 5 << 2 << "2.111" << kJudged;
        QTest::newRow("drafted purchase request, to another kind") << 101 << 5 << 1 << 2 << "2.111" << kJudged;
        QTest::newRow("super user, approved request, to another kind") << 55 << 4 << 1 << 2 << "2.111" << kJudged;
        // The seeded kind is 1.111 already, so the column is written but not changed. A screen
        // that sends an untouched kind along with other values must not be refused.
        QTest::newRow("the same kind written back") << 101 << 5 << 5 << 2 << "1.111" << QString();
        // Compare with the drafted purchase request above: same user, status and type, but no rows
        // that were judged against the old kind.
        QTest::newRow("a draft without rows, to another kind") << 101 << 5 << 1 << 0 << "2.111" << QString();
    }
    // The kind a request's rows were judged against (its goods, the
    // warehouse rows a request made from rows takes) stays while it has rows.
    void headerKeepsItsKindWhileItHasRows()
    {
        QFETCH(int, user);
        QFETCH(int, status);
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        db::Database &d = m_db->main();
        db::GuardedWrite w;
        w.op = db::GuardedWrite::Update;
        w.table = QStringLiteral("tDarkhast");
        w.keyColumn = QStringLiteral("DarkhastSN");
        // The new request gets kind 1.111 whatever the data row says; the type and the number of
        // rows are the data row's.
        w.key = k(addRequest(d, status, type, rows));
        w.values = {{QStringLiteral("TKhadamatID"), k(kind)}};
        QCOMPARE(testsupport::guardRefusal(*m_db, user, w), refusal);
    }

    // Tries values on both sides of what is offered, on the header's two marks and on the row's
    // one, including values of the wrong type.
    void followUpMarksAsOffered_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        // The two messages differ only in the mark they name, so an exact comparison also shows
        // that the right column was blamed.
        const QString action = QStringLiteral("«وضعيت اقدام» يكي از گزينه هاي آن نيست");
        const QString purchase = QStringLiteral("«وضعيت خريد» يكي از گزينه هاي آن نيست");
        // 104 buys and holds "AccessSetDoItDarkhast".
        QTest::newRow("header acted on") << 104 << true << "Res2f" << QVariant(1) << QString();
        QTest::newRow("header mark 7") << 104 << true << "Res2f" << QVariant(7) << action;
        QTest::newRow("header mark -1") << 104 << true << "Res2f" << QVariant(-1) << action;
        QTest::newRow("header bought") << 104 << true << "Res4f" << QVariant(QStringLiteral("1")) << QString();
        // Given as the text "0", while the next row gives 4 as a number: the guard has to accept
        // an offered value in either form.
        QTest::newRow("header purchase status none yet")
            << 104 << true << "Res4f" << QVariant(QStringLiteral("0")) << QString();
        QTest::newRow("header purchase status 4") << 104 << true << "Res4f" << QVariant(4) << QString();
        QTest::newRow("header status \"9\"") << 104 << true << "Res4f" << QVariant(QStringLiteral("9")) << purchase;
        QTest::newRow("header status \"5\", a warehouse mark")
            << 104 << true << "Res4f" << QVariant(QStringLiteral("5")) << purchase;
        QTest::newRow("header status text") << 104 << true << "Res4f" << QVariant(QStringLiteral("x")) << purchase;
        // An empty text is no way of clearing the mark; "0" is the accepted value for a purchase
        // that has not happened.
        QTest::newRow("header status empty") << 104 << true << "Res4f" << QVariant(QString()) << purchase;
        QTest::newRow("row bought") << 104 << false << "Res2f" << QVariant(1) << QString();
        // On a row, 4 is an accepted value of Res2f.
        QTest::newRow("row with a purchase difference") << 104 << false << "Res2f" << QVariant(4) << QString();
        QTest::newRow("row mark 9") << 104 << false << "Res2f" << QVariant(9) << action;
        QTest::newRow("row mark -1") << 104 << false << "Res2f" << QVariant(-1) << action;
        // A fraction must be refused as it stands; rounded or cut to a whole number it could pass
        // for an offered mark.
        QTest::newRow("row mark 2.5") << 104 << false << "Res2f" << QVariant(2.5) << action;
        // The super user is bound by the same list of values, on the header here and on a row in
        // the next case.
        QTest::newRow("super user, header mark 7") << 55 << true << "Res2f" << QVariant(7) << action;
        QTest::newRow("super user, row mark 9") << 55 << false << "Res2f" << QVariant(9) << action;
    }
    // The follow-up marks of an approved purchase request are only the
    // values their frames offer, whoever writes them.
    void followUpMarksAsOffered()
    {
        QFETCH(int, user);
        QFETCH(bool, header);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        db::Database &d = m_db->main();
        // The request is seeded as approved, the status at which these marks are followed up.
        const QString sn = addRequest(d, 4);
        db::GuardedWrite w;
        w.op = db::GuardedWrite::Update;
        w.table = header ? QStringLiteral("tDarkhast") : QStringLiteral("tDarkhastHa");
        w.keyColumn = header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN");
        w.key = header ? k(sn) : k(QStringLiteral("%1%2").arg(sn.section(u'.', 0, 0), QStringLiteral("1.101")));
        // One column is written at a time, so a refusal can only concern the mark under test.
        w.values = {{column, value}};
        QCOMPARE(testsupport::guardRefusal(*m_db, user, w), refusal);
    }

    // The message is part of the data: later, badDate and badNumber tell a date in the future, a
    // text that is no date and a bad number apart.
    void datesAndNumbers_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("write"); // "insert" or "update"
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("refusal");
        const QString later = QStringLiteral("تاريخ درخواست از تاريخ روز جلوتر است");
        const QString badDate = QStringLiteral("تاريخ درخواست نادرست است");
        const QString badNumber = QStringLiteral("شماره درخواست بايد عدد صحيح بزرگتر از صفر باشد");
        const auto m = [](const char *column, const QVariant &v) {
            return QVariantMap{{QString::fromLatin1(column), v}};
        };
        // Today is the last day allowed; tomorrow, two rows below, is the first one refused.
        QTest::newRow("new, today") << 101 << "insert" << m("Date", day()) << QString();
        QTest::newRow("new, yesterday") << 101 << "insert" << m("Date", day(-1)) << QString();
        QTest::newRow("new, tomorrow") << 101 << "insert" << m("Date", day(1)) << later;
        QTest::newRow("new, no date") << 101 << "insert" << m("Date", QString()) << badDate;
        // Eight digits, but month 13: it has to be refused as not being a date, not as lying in
        // the future.
        QTest::newRow("new, not a date") << 101 << "insert" << m("Date", QStringLiteral("14051340")) << badDate;
        QTest::newRow("new by the super user, tomorrow") << 55 << "insert" << m("Date", day(1)) << later;
        // An edit is held to the same limit as a new request, and the next row shows that moving
        // the date back is allowed.
        QTest::newRow("edited, tomorrow") << 101 << "update" << m("Date", day(1)) << later;
        QTest::newRow("edited, a week ago") << 101 << "update" << m("Date", day(-7)) << QString();
        QTest::newRow("super user numbers it -5") << 55 << "update" << m("DarkhastNO", -5) << badNumber;
        QTest::newRow("super user numbers it 0") << 55 << "update" << m("DarkhastNO", 0) << badNumber;
        // Above zero but not whole, so it fails the other half of the number's rule than -5 and 0
        // do.
        QTest::newRow("super user numbers it 12.5") << 55 << "update" << m("DarkhastNO", 12.5) << badNumber;
        // Clear of the seeded numbers, which are 99000000 plus the serial: request 7701 has
        // 99007701.
        QTest::newRow("super user numbers it anew") << 55 << "update" << m("DarkhastNO", 99120001) << QString();
    }
    // A request's date is never after today nor other than a date, and its
    // number a whole number above 0, whoever writes it.
    void datesAndNumbers()
    {
        QFETCH(int, user);
        QFETCH(QString, write);
        QFETCH(QVariantMap, values);
        QFETCH(QString, refusal);
        db::Database &d = m_db->main();
        db::GuardedWrite w;
        w.table = QStringLiteral("tDarkhast");
        w.keyColumn = QStringLiteral("DarkhastSN");
        // The new header is complete but for its date, which comes from the data row. An update
        // starts from a seeded draft dated 14050101 and changes only the column under test.
        if (write == u"insert") {
            w.op = db::GuardedWrite::Insert;
            w.values = {{QStringLiteral("DarkhastType"), 1},
                        {QStringLiteral("TKhadamatID"), k(u"1.111")},
                        {QStringLiteral("DepID"), k(u"1.101")},
                        {QStringLiteral("Vaziat"), 5},
                        {QStringLiteral("DarkhastKonandehID"), user}};
        } else {
            w.op = db::GuardedWrite::Update;
            w.key = k(addRequest(d, 5));
        }
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            w.values.insert(it.key(), it.value());
        // Comes after addRequest and before the check, so the user of the data row is the one
        // judged.
        d.setSession(db::Session{user, 23, Key::parse(u"1.111").value()});
        QString message;
        {
            db::Transaction t(d);
            try {
                db::WriteGuards::check(d, w);
            } catch (const db::WriteRefusal &e) {
                message = e.message();
            }
        }
        // An exact comparison serves both outcomes: the message stays empty when nothing was
        // thrown.
        QCOMPARE(message, refusal);
    }

    void tablesKeptByTheirRight_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("allowed");
        // 55 holds every right; 107's group holds none.
        for (const char *table : {"tDastresiDarkhast", "tDarkhastHaHaml", "tDarkhastXKala_"}) {
            // Three tables, three operations and three users make 27 rows. The operation travels
            // as an int because that is the type of the column, and it is turned back into an Op
            // in the test.
            for (const int op :
                 {int(db::GuardedWrite::Insert), int(db::GuardedWrite::Update), int(db::GuardedWrite::Delete)}) {
                // addRow formats the name as printf does, so a failure shows the table, the
                // operation and the kind of user.
                QTest::addRow("%s, op %d, the super user", table, op) << QString::fromLatin1(table) << 55 << op << true;
                QTest::addRow("%s, op %d, without the right", table, op)
                    << QString::fromLatin1(table) << 107 << op << false;
                QTest::addRow("%s, op %d, nobody logged in", table, op)
                    << QString::fromLatin1(table) << 0 << op << false;
            }
        }
    }
    // The tables no status governs are written only with the right on
    // their access item, whatever the screen offered.
    void tablesKeptByTheirRight()
    {
        QFETCH(QString, table);
        QFETCH(int, user);
        QFETCH(int, op);
        QFETCH(bool, allowed);
        db::GuardedWrite w;
        w.op = db::GuardedWrite::Op(op);
        w.table = table;
        // The same key and value go with each of the three operations, so the table, the operation
        // and the user are all that varies.
        w.key = k(u"1.101");
        w.values = {{QStringLiteral("Res1f"), 1}};
        QCOMPARE(testsupport::guardRefusal(*m_db, user, w).isEmpty(), allowed);
    }

    // An empty flag leaves the rights as they are. Rows with a flag repeat a write the role
    // allows, so the missing flag alone explains the refusal.
    void tableRightOnTopOfTheRoles_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("write"); // "header insert", "row update", ...
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("flag"); // the flag the administrator takes from the user's groups
        QTest::addColumn<bool>("allowed");
        // Each write is one the user's role lets him make; with the flag of
        // the table's item taken from his groups it is refused.
        QTest::newRow("drafter saves a new request") << 101 << 5 << "header insert"
                                                     << ""
                                                     << "" << true;
        QTest::newRow("drafter saves a new request without insert") << 101 << 5 << "header insert"
                                                                    << ""
                                                                    << "Ins" << false;
        // Taking a flag that the operation does not need changes nothing: an insert without the
        // delete flag still passes.
        QTest::newRow("drafter, only delete taken") << 101 << 5 << "header insert"
                                                    << ""
                                                    << "Del" << true;
        QTest::newRow("drafter deletes a draft without delete") << 101 << 5 << "header delete"
                                                                << ""
                                                                << "Del" << false;
        QTest::newRow("drafter adds a row without insert") << 101 << 5 << "row insert"
                                                           << ""
                                                           << "Ins" << false;
        QTest::newRow("approver lowers an approved quantity") << 103 << 2 << "row update"
                                                              << "TedadTasvib"
                                                              << "" << true;
        QTest::newRow("approver lowers an approved quantity without update") << 103 << 2 << "row update"
                                                                             << "TedadTasvib"
                                                                             << "Upd" << false;
        // Enable is asked as well: without it the update is refused although the update flag
        // itself was not taken.
        QTest::newRow("approver without the item enabled") << 103 << 2 << "row update"
                                                           << "TedadTasvib"
                                                           << "Enable" << false;
        QTest::newRow("confirmer corrects a row without update") << 102 << 1 << "row update"
                                                                 << "AnbarID"
                                                                 << "Upd" << false;
        // The right does not stand in for the role.
        QTest::newRow("confirmer with every flag edits the header") << 102 << 1 << "header update"
                                                                    << "Tozih"
                                                                    << "" << false;
    }
    // The right on the table's item, as the administrator left it, is asked
    // on top of the roles: a role alone writes nothing.
    void tableRightOnTopOfTheRoles()
    {
        // Seeds the request, describes the write, takes the flag away if one is named, and only
        // then asks the guard.
        QFETCH(int, user);
        QFETCH(int, status);
        QFETCH(QString, write);
        QFETCH(QString, columns);
        QFETCH(QString, flag);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        const QString sn = addRequest(d, status);
        const bool header = write.startsWith(QLatin1String("header"));
        db::GuardedWrite w;
        w.table = header ? QStringLiteral("tDarkhast") : QStringLiteral("tDarkhastHa");
        w.keyColumn = header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN");
        w.op = write.endsWith(QLatin1String("insert")) ? db::GuardedWrite::Insert
            : write.endsWith(QLatin1String("update"))  ? db::GuardedWrite::Update
                                                       : db::GuardedWrite::Delete;
        // The two inserts need different values: a new header carries its type, kind, department,
        // status, date and requester, while a new row names the seeded request, its goods and its
        // quantities.
        if (w.op == db::GuardedWrite::Insert && header)
            w.values = {{QStringLiteral("DarkhastType"), 1},    {QStringLiteral("TKhadamatID"), k(u"1.111")},
                        {QStringLiteral("DepID"), k(u"1.101")}, {QStringLiteral("Vaziat"), 5},
                        {QStringLiteral("Date"), day()},        {QStringLiteral("DarkhastKonandehID"), user}};
        else if (w.op == db::GuardedWrite::Insert)
            w.values = {{QStringLiteral("DarkhastID"), k(sn)},
                        {QStringLiteral("GorooheKalaID"), k(u"11.101")},
                        {QStringLiteral("KalaID"), kindGoods(d)},
                        {QStringLiteral("Tedad"), 1},
                        {QStringLiteral("TedadTasvib"), 1}};
        else
            w.key = header ? k(sn) : k(QStringLiteral("%1%2").arg(sn.section(u'.', 0, 0), QStringLiteral("1.101")));
        // Seeded quantities are 10, so the value 4 is what makes the approver's case a lowering.
        for (const QString &c : columns.split(u',', Qt::SkipEmptyParts))
            w.values.insert(c, 4);
        QString message;
        {
            db::Transaction t(d); // rolled back: the rights come back with it
            // The flag has to be gone before the check, and inside the transaction, so that the
            // next data row finds the user's groups with their full rights.
            if (!flag.isEmpty())
                testsupport::takeFlag(d, user, header ? "tDarkhast" : "tDarkhastHa", qPrintable(flag));
            d.setSession(db::Session{user, 23, Key::parse(u"1.111").value()});
            try {
                db::WriteGuards::check(d, w);
            } catch (const db::WriteRefusal &e) {
                message = e.message();
            }
        }
        QVERIFY2(message.isEmpty() == allowed, qPrintable(message));
        // A write refused for a missing flag must say that the user is not permitted, which tells
        // it from a refusal by role. The confirmer's header edit names no flag and is not held to
        // this text.
        if (!flag.isEmpty() && !allowed)
            QCOMPARE(message, QStringLiteral("شما مجاز به اين كار نيستيد"));
    }

    // What other documents took from an approved request row and its
    // request: order lines, the rows of a purchase request made from
    // warehouse-request rows, exit-permit lines and the warehouse's issues.
    // The super user corrects approved requests by hand; while such a
    // document stands, what it was judged against stays.
    void requestHeldByWhatTookFromIt_data()
    {
        // Crosses each write with each kind of document and derives the expected verdict from one
        // table, so a new write or document needs only an entry in these lists.
        QTest::addColumn<QString>("consumer");
        QTest::addColumn<QString>("write");
        QTest::addColumn<bool>("allowed");
        // The writes, and the consumers that judged what each changes.
        const struct {
            // judgedBy lists the documents that hold the value a write changes. An empty list, as
            // for the remark, means that no document here holds it back.
            const char *write;
            QStringList judgedBy;
        } writes[] = {
            {"approved quantity", {"order", "purchase", "issue"}},
            {"goods", {"order", "purchase", "exit permit", "issue"}},
            {"unit", {"order", "purchase"}},
            {"remark", {}},
            {"row delete", {"order", "purchase", "exit permit", "issue"}},
            {"status by hand", {"order", "purchase", "exit permit", "issue"}},
            {"date", {"order"}},
            {"warehouse", {"issue"}},
            {"request delete", {"order", "purchase", "exit permit", "issue"}},
        };
        // The cancelled and void forms appear in no judgedBy list, so each write is expected to
        // pass under them: a document that no longer stands holds nothing.
        const char *consumers[] = {"order",       "cancelled order", "purchase",  "cancelled purchase",
                                   "exit permit", "issue",           "void issue"};
        // Nine writes by seven documents make 63 rows, 23 of them refused. The lookup compares
        // whole names, so "cancelled order" does not match "order".
        for (const auto &w : writes)
            for (const char *c : consumers)
                QTest::addRow("%s under %s", w.write, c) << QString::fromLatin1(c) << QString::fromLatin1(w.write)
                                                         << !w.judgedBy.contains(QString::fromLatin1(c));
    }
    // Seeds an approved request, lets one document take from its first row, and then tries one
    // write on the row or on the request as the super user.
    void requestHeldByWhatTookFromIt()
    {
        QFETCH(QString, consumer);
        QFETCH(QString, write);
        QFETCH(bool, allowed);
        db::Database &d = m_db->main();
        // Purchase requests and issues take from a warehouse request, so those cases seed type 2;
        // orders and exit permits are tried on type 1. Searching within the name covers the
        // cancelled and void forms too.
        const bool warehouse =
            consumer.contains(QLatin1String("purchase")) || consumer.contains(QLatin1String("issue"));
        const QString sn = addRequest(d, 4, warehouse ? 2 : 1);
        // The key of the first seeded row: 7701.101 gives 77011.101. It is this row that the
        // document takes from and that the row writes change.
        const QVariant row = k(QStringLiteral("%1%2").arg(sn.section(u'.', 0, 0), QStringLiteral("1.101")));
        // A serial of its own for the document. Its records share this number and differ in the
        // part after the dot, for example 7702.102 for an order and 7702.103 for its line.
        const QString n = QString::number(++m_serial);
        if (consumer.endsWith(QLatin1String("order"))) {
            // A cancelled order is marked by 6 in Res2f, a standing one has 1 here; the order line
            // below is the same for both.
            d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, Date, Res2f) VALUES (?, '14050102', ?)"),
                   {k(n + QStringLiteral(".102")), consumer.startsWith(QLatin1String("cancelled")) ? 6 : 1});
            d.exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, Tedad)"
                                  " VALUES (?, ?, ?, 5)"),
                   {k(n + QStringLiteral(".103")), k(n + QStringLiteral(".102")), row});
        } else if (consumer.endsWith(QLatin1String("purchase"))) {
            // The purchase request is seeded without rows, because its row must point back to the
            // warehouse row, which addRequest does not do. It is still a draft at status 5, and
            // even so it is expected to hold what it took.
            const QString purchase = addRequest(d, consumer.startsWith(QLatin1String("cancelled")) ? 6 : 5, 5, 0);
            d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, Tedad, TedadTasvib,"
                                  " DarkhastHaID) VALUES (?, ?, 1, 5, 5, ?)"),
                   {k(n + QStringLiteral(".104")), k(purchase), row});
        } else if (consumer == QLatin1String("exit permit")) {
            // An exit permit has no document above it: one record tied straight to the request row
            // is enough.
            d.exec(QStringLiteral("INSERT INTO tDarkhastHaMojavez (DarkhastHaMojavezSN, DarkhastHaID, MojavezDate,"
                                  " Meghdar) VALUES (?, ?, '14050102', 5)"),
                   {k(n + QStringLiteral(".105")), row});
        } else {
            d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat)"
                                  " VALUES (?, ?, '14050102', '14050102', 4)"),
                   {k(n + QStringLiteral(".106")), 77000 + m_serial});
            // An issue is voided on its line, not on its document: the document has Vaziyat 4 in
            // both cases, and ESVaziyat is 1 for the void line and null for the standing one.
            d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, DarkhastHaID,"
                                  " MeghdareSadereh, ESVaziyat) VALUES (?, ?, ?, 5, ?)"),
                   {k(n + QStringLiteral(".107")), k(n + QStringLiteral(".106")), row,
                    consumer.startsWith(QLatin1String("void")) ? QVariant(1) : QVariant()});
        }
        db::GuardedWrite w;
        // These four writes change the request itself; the remaining five are made on its row.
        const bool header = write == QLatin1String("status by hand") || write == QLatin1String("date")
            || write == QLatin1String("warehouse") || write == QLatin1String("request delete");
        w.table = header ? QStringLiteral("tDarkhast") : QStringLiteral("tDarkhastHa");
        w.keyColumn = header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN");
        w.key = header ? k(sn) : row;
        // Both "row delete" and "request delete" end this way and go without values.
        w.op = write.endsWith(QLatin1String("delete")) ? db::GuardedWrite::Delete : db::GuardedWrite::Update;
        // The values collide with what was taken. The approved quantity drops from 10 to 3, below
        // the 5 taken. The date moves from 14050101 to 14050103, past the order's 14050102. The
        // seeded row has no goods, so naming some is a change as well.
        if (write == QLatin1String("approved quantity"))
            w.values = {{QStringLiteral("TedadTasvib"), 3}};
        else if (write == QLatin1String("goods"))
            w.values = {{QStringLiteral("KalaID"), kindGoods(d)}};
        else if (write == QLatin1String("unit"))
            w.values = {{QStringLiteral("VahedeSanjeshID"), k(u"2.101")}};
        else if (write == QLatin1String("remark"))
            w.values = {{QStringLiteral("Description"), QStringLiteral("متن")}};
        else if (write == QLatin1String("status by hand"))
            w.values = {{QStringLiteral("Vaziat"), 6}};
        else if (write == QLatin1String("date"))
            w.values = {{QStringLiteral("Date"), QStringLiteral("14050103")}};
        else if (write == QLatin1String("warehouse"))
            w.values = {{QStringLiteral("FAnbarID"), k(u"2.101")}};
        QString message;
        {
            db::Transaction t(d);
            // User 55 may correct approved requests, as the status tests show, so a refusal here
            // is owed to the document and not to the role.
            d.setSession(db::Session{55, 23, Key::parse(u"1.111").value()});
            try {
                db::WriteGuards::check(d, w);
            } catch (const db::WriteRefusal &e) {
                message = e.message();
            }
        }
        QVERIFY2(message.isEmpty() == allowed, qPrintable(message));
        // The word for the document that the message must contain. The last choice is the issue;
        // the cancelled and void forms would also end there, but they expect no refusal, so the
        // word is not used for them.
        const QString named = consumer == QLatin1String("order") ? QStringLiteral("سفارش")
            : consumer == QLatin1String("purchase")              ? QStringLiteral("درخواست خريد")
            : consumer == QLatin1String("exit permit")           ? QStringLiteral("مجوز خروج")
                                                                 : QStringLiteral("حواله");
        if (!allowed)
            QVERIFY2(message.contains(named), qPrintable(message));
    }

private:
    // The first goods of group 11.101 that kind 1.111 carries.
    static QVariant kindGoods(db::Database &d)
    {
        // Reads the goods from the table that links kinds to goods, so they fit both the kind and
        // the group that the tests write. Taking the lowest key gives the same goods on each call.
        return d.scalar(
            QStringLiteral("SELECT MIN(KalaID) FROM tTKhadamatXKala WHERE TKhadamatID = ? AND GorooheKalaID = ?"),
            {k(u"1.111"), k(u"11.101")});
    }
    // A request of kind 1.111, department 1.101, drafted by 101, with `rows`
    // rows (keys: the request's serial followed by 1 and 2).
    QString addRequest(db::Database &d, int status, int type = 1, int rows = 2)
    {
        // The counter moves before it is used, so the first request is 7701.101. The number and
        // the row keys below read the same new value.
        const QString sn = QStringLiteral("%1.101").arg(++m_serial);
        // Plain SQL, not a guarded write: a request can be seeded at status 4 at once, which the
        // guard refuses to a drafter. The requester is 101 whoever is tested later, and the date
        // is fixed at 14050101.
        d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                              " DarkhastKonandehID, Vaziat) VALUES (?, ?, ?, ?, ?, '14050101', 101, ?)"),
               {k(sn), 99000000 + m_serial, type, k(u"1.111"), k(u"1.101"), status});
        // Rows are numbered from 1 and get quantities of 10 but no goods. For serial 7701 the keys
        // are 77011.101 and 77012.101; with `rows` at 0 the loop does nothing and the request
        // stays empty.
        for (int i = 1; i <= rows; ++i)
            d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, Tedad, TedadTasvib)"
                                  " VALUES (?, ?, ?, 10, 10)"),
                   {k(QStringLiteral("%1%2.101").arg(m_serial).arg(i)), k(sn), i});
        return sn;
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    // Shared by the requests and by the documents that take from them, and not reset between
    // tests; the keys and numbers built from it rely on each value being used once.
    int m_serial = 7700;
};

QTEST_MAIN(TestRequestGuards)
#include "tst_requestguards.moc"
