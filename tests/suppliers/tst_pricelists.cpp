// The approved price lists below the screens, on both engines: the number
// series of a year (first and next, a moved list, production contracts, a
// taken number, two workstations at once), sending and the stage moves with
// each refusal, making final, the amendment copy and its permit, the write
// guards of a final list, a national list's stores, a used permit, a row's
// goods and margin, the margin rule with the same net price in C++ and in
// SQL, and the bulk commands.

#include "support/TestDb.h"
#include "support/Workstation.h"
#include "support/writes/SupplierWrites.h"

#include "platform/rowkit/RowWriter.h"

#include "db/Procedures.h"
#include "db/WriteGuards.h"
#include "suppliers/PriceLists.h"

#include <QtTest>

using namespace db;
using namespace suppliers::pricelists;

namespace {

// Turns a key written as text, such as "1.101", into the bound parameter the statements and
// procedures take. The text has to parse, since the result's value is taken without a check, so
// this is for literals and for keys built here.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The demo stages: 10 (users 104, 55), 20 (102, 55), 30 the end (103, 55).
const QString kStage10 = QStringLiteral("1.101"), kStage20 = QStringLiteral("2.101"),
              kStage30 = QStringLiteral("3.101");
// Values of a list's LimitId. Their text equals that of the first two stages, but those go into
// StatusId, so the two pairs of constants must not be exchanged even though a mix-up would still
// bind.
const QString kNational = QStringLiteral("1.101"), kStoreScope = QStringLiteral("2.101");

// The refusals are compared with the procedures' answers letter by letter. They are written with
// the Arabic forms of yeh and kaf, so retyping one on a Persian keyboard gives a text that looks
// the same and fails the comparison.
const QString kStale = QStringLiteral("وضعيت اين قرارداد در اين فاصله تغيير كرده است");
const QString kNotAtStage = QStringLiteral("شما در مرحله فعلي اين قرارداد دسترسي نداريد");
const QString kNotNeighbour = QStringLiteral("مرحله مقصد، مرحله بعد يا قبل اين قرارداد نيست");
const QString kNoReason = QStringLiteral("دليل برگشت داده نشده است");
const QString kNotEnd = QStringLiteral("اين قرارداد در مرحله پاياني نيست");
// This text and kAmended end in a full stop and the other refusals here do not. The comparison is
// exact, so the stop is part of the expected message.
const QString kNoRows = QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.");
const QString kAlreadySent = QStringLiteral("اين قرارداد قبلا براي تاييد ارسال شده است");
const QString kAmended = QStringLiteral("براي اين قرارداد قبلاً اصلاحيه صادر شده است.");

// A new list as the entry screen saves it: the number it proposed, its
// start date, its type.
ProcedureResult insertList(Database &d, qint64 proposed, const QString &azDate,
                           const QString &type = QStringLiteral("1.111"), int hire = 0)
{
    // The key 0.101 stands for a row that has none yet; the procedure gives back the real key and
    // the number as outputs, which numbering() reads. The end date is built from the start date's
    // year, so "14200510" ends on "14201229", and both dates stay in one year whatever start a
    // case gives.
    return Procedures::call(d, QStringLiteral("SP_tGharardad_Insert"),
                            {{QStringLiteral("GharardadSN"), kv(QStringLiteral("0.101"))},
                             {QStringLiteral("GharardadNO"), proposed},
                             {QStringLiteral("Sharh"), QStringLiteral("مصوبه آزمايشي")},
                             {QStringLiteral("NoeGharardadID"), kv(type)},
                             {QStringLiteral("TarafeGharardadID"), kv(QStringLiteral("1.101"))},
                             {QStringLiteral("AzDate"), azDate},
                             {QStringLiteral("TaDate"), azDate.left(4) + QStringLiteral("1229")},
                             {QStringLiteral("LimitId"), kv(kNational)},
                             {QStringLiteral("HireAmount"), hire}});
}

// The job each workstation runs in twoWorkstationsNumberLists(), on its own connection. It writes
// to error only when a save fails, so an error left by an earlier round is not wiped by a later
// success.
void saveLists(Database &d, int, QString &error)
{
    d.setSession({55, 23, Key::parse(u"1.111").value()});
    // The proposal is read before the insert and in a separate step, so the other workstation may
    // read the same number in between. That is the race under test: the insert has to settle it,
    // because the proposal alone reserves nothing.
    const std::optional<qint64> proposal = Numbering::nextFree(d, numberSeries(1420));
    // With no proposal the insert is given 0, which makes the procedure choose the number itself,
    // as the numbering cases that propose 0 show.
    const ProcedureResult r = insertList(d, proposal.value_or(0), QStringLiteral("14200510"));
    if (!r.ok)
        error = r.error;
}

} // namespace

// One database serves every case and nothing is rolled back between them, so rows pile up as the
// run goes on. The cases stay apart by using their own years, goods, suppliers and key endings; a
// new case has to do the same. Qt Test runs the slots in the order declared here and runs a slot
// once for each row of its _data partner.
class TestPriceLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // First, before the cases add rows of their own.
    void demoRowsKeepTheMargin();
    void numbering_data();
    void numbering();
    void twoWorkstationsNumberLists();
    void sendAndMove_data();
    void sendAndMove();
    void amendment();
    void writeGuards_data();
    void writeGuards();
    void margin_data();
    void margin();
    void rowWithoutItsPrices_data();
    void rowWithoutItsPrices();
    void headerRowsAndStoresInTurn_data();
    void headerRowsAndStoresInTurn();
    void whoWritesTheTables_data();
    void whoWritesTheTables();
    void lastPrices_data();
    void lastPrices();
    void listViews();
    void deleteAndBulkCommands();
    void taxableFlag_data();
    void taxableFlag();

private:
    // The main connection, shared by all cases. A session set on it stays until it is set again,
    // so whoever sets one clears it afterwards.
    Database &d() { return m_db->main(); }
    ProcedureResult callAs(int user, const QString &name, const QVariantMap &params);
    // A list of the case's own starting in 1399 with one row (or none) and
    // two stores when it is not national; its key. Its number lies outside
    // the 1399 series, which the amendment copies take.
    QString addList(int vaziyat, const QString &stage, bool withRow = true, const QString &scope = kNational);
    QString stageOf(const QString &list);

    std::unique_ptr<testsupport::TestDb> m_db;
    // Counts the lists made by addList(), across all cases. After a call it still holds that
    // list's number, and several cases build the keys of their extra rows from it, so such a key
    // must be built before addList() is called again.
    int m_serial = 0;
};

void TestPriceLists::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

// The database is released in the last slot, while the test run is still going, and not left to
// the destruction of the test object.
void TestPriceLists::cleanupTestCase()
{
    m_db.reset();
}

// Runs one procedure as the given user. The session decides who is acting; some procedures also
// take a UserID parameter, and the callers pass the same user there. Both have to agree for a case
// to mean what its name says.
ProcedureResult TestPriceLists::callAs(int user, const QString &name, const QVariantMap &params)
{
    d().setSession({user, 23, Key::parse(u"1.111").value()});
    ProcedureResult r = Procedures::call(d(), name, params);
    // The session is cleared before the result goes back, so the fixture rows and the checks that
    // follow are not run as the user of the last command.
    d().setSession({});
    return r;
}

QString TestPriceLists::addList(int vaziyat, const QString &stage, bool withRow, const QString &scope)
{
    // Keys counted down: the copies the procedures make take the next key up.
    const int n = ++m_serial;
    // The first list gets key 4999.999, the second 4998.999. The part after the point differs by
    // table (.998 for the row, .997 for the stores), which keeps the keys of one list's records
    // easy to tell apart.
    const int serial = 5000 - n;
    const QString sn = QStringLiteral("%1.999").arg(serial);
    // Plain SQL is used so that a list can begin final or at any stage without passing the
    // commands that lead there. The first list is numbered 98100001, in the series of 1398, while
    // its start date lies in 1399. An empty stage is stored as NULL, meaning not sent yet.
    d().exec(
        QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, Sharh, NoeGharardadID, TarafeGharardadID,"
                       " AzDate, TaDate, LimitId, StatusId, Vaziyat) VALUES (?, ?, 'fixture', ?, ?, '13990105',"
                       " '13991229', ?, ?, ?)"),
        {kv(sn), 98100000 + n, kv(QStringLiteral("1.111")), kv(QStringLiteral("2.101")), kv(scope),
         stage.isEmpty() ? QVariant() : kv(stage), vaziyat});
    // Price 1000 and consumer price 1200 give a margin of 200 / 1200, about 16.7 percent. That is
    // above both demo limits, so a case that changes something else is not refused for its margin.
    if (withRow)
        d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                " VALUES (?, ?, ?, 1000, 1200)"),
                 {kv(QStringLiteral("%1.998").arg(serial)), kv(sn), kv(QStringLiteral("7.101"))});
    // A national list may not have stores of its own, so the two stores are added for the other
    // scope only. Store 33.101 is left free for the cases that add one.
    if (scope != kNational) {
        // The second character of the store's key chooses the digit put into the row's key: for
        // list 4999 the store rows become 49991.997 and 49992.997. Another store in this loop
        // would need a digit of its own, or its key would repeat the second one.
        for (const char *store : {"31.101", "32.101"})
            d().exec(QStringLiteral("INSERT INTO tGharardadKelvandar (GharardadKelvandarSN, KelvandarID, GharardadID)"
                                    " VALUES (?, ?, ?)"),
                     {kv(QStringLiteral("%1%2.997").arg(serial).arg(store[1] == '1' ? 1 : 2)),
                      kv(QString::fromLatin1(store)), kv(sn)});
    }
    return sn;
}

// Gives the stage in the same text form as the stage constants, and an empty text for a list that
// has none, so a case can compare it directly with its stageAfter column.
QString TestPriceLists::stageOf(const QString &list)
{
    const QVariant s = d().scalar(QStringLiteral("SELECT StatusId FROM tGharardad WHERE GharardadSN = ?"), {kv(list)});
    return s.isNull() ? QString() : Key::fromVariantOrZero(s).toString();
}

// Rows stored before the new list ("number@date", "number@date@production"
// for a production contract, ';' between rows); then the list saved with
// the proposed number and start date. Each case uses years of its own.
void TestPriceLists::numbering_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<qint64>("proposed");
    QTest::addColumn<QString>("azDate");
    QTest::addColumn<qint64>("expected");

    // A number is the last two digits of the year times a million, plus 100000, plus a counter
    // from 0. For 1407 that is 7000000 + 100000, so the first list is 7100000; the leading zero of
    // "07" disappears.
    QTest::newRow("first of a year") << QString() << qint64(0) << "14070201" << qint64(7100000);
    // The new list starts before the second stored one, yet it comes after both in number. The
    // order of start dates within the year plays no part.
    QTest::newRow("next of a year") << "8100000@14080101;8100001@14080301" << qint64(0) << "14080210"
                                    << qint64(8100002);
    QTest::newRow("last year's lists do not count")
        << "10100000@14100101;10100001@14100501" << qint64(0) << "14110101" << qint64(11100000);
    // The stored list carries a number of the 1412 series and a start date in 1413. The series is
    // read from the number, so 1413 still begins at 13100000; counting by date would have
    // continued from the moved list.
    QTest::newRow("a list moved to the next year keeps its series")
        << "12100000@14130101" << qint64(0) << "14130101" << qint64(13100000);
    // The other side of the same rule: the list now starts in 1415 but its number still takes up
    // 14100000, so a new list of 1414 gets 14100001. Counting by date would hand out the same
    // number twice.
    QTest::newRow("a list moved from the last year counts there")
        << "14100000@14150101" << qint64(0) << "14140601" << qint64(14100001);
    QTest::newRow("production contracts count")
        << "16100000@14160101@production" << qint64(0) << "14160301" << qint64(16100001);
    QTest::newRow("the proposal is kept while free")
        << "17100000@14170101" << qint64(17100001) << "14170301" << qint64(17100001);
    // Both 18100000 and 18100001 are stored and the second is proposed again. The save does not
    // fail; it goes on to 18100002 and returns that, which is why a caller has to read the number
    // from the outputs.
    QTest::newRow("a taken proposal gives the next free one")
        << "18100000@14180101;18100001@14180102" << qint64(18100001) << "14180301" << qint64(18100002);
    // 4100099 belongs to the 1404 series. Although nobody holds it, a list starting in 1419 gets
    // 19100000, because a proposal counts only within the series of the start date's year.
    QTest::newRow("a proposal of another year is not taken")
        << QString() << qint64(4100099) << "14190301" << qint64(19100000);
}

void TestPriceLists::numbering()
{
    QFETCH(QString, before);
    QFETCH(qint64, proposed);
    QFETCH(QString, azDate);
    QFETCH(qint64, expected);

    int n = 0;
    // Empty parts are skipped, so a case with nothing stored before it runs no insert at all.
    for (const QString &row : before.split(u';', Qt::SkipEmptyParts)) {
        const QStringList p = row.split(u'@');
        // The key is made of the number's first two digits and a running count: 8100001 as the
        // second row gives 812.996. It stays unique over the cases only while their numbers begin
        // with different digit pairs, which a new case has to respect. A third part in the text
        // marks a production contract.
        d().exec(
            QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, AzDate, IsProduction)"
                           " VALUES (?, ?, ?, ?)"),
            {kv(QStringLiteral("%1%2.996").arg(p[0].left(2)).arg(++n)), p[0].toLongLong(), p[1], p.size() > 2 ? 1 : 0});
    }
    d().setSession({55, 23, Key::parse(u"1.111").value()});
    const ProcedureResult r = insertList(d(), proposed, azDate);
    // The session is cleared before the first check, because a failing check leaves the function
    // at once and would otherwise hand the session on to the next case.
    d().setSession({});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.output(u"GharardadNO").toLongLong(), expected);
    const RecordSet stored = d().query(QStringLiteral("SELECT GharardadNO, Vaziyat, Version, StatusId, iUserid"
                                                      " FROM tGharardad WHERE GharardadSN = ?"),
                                       {r.output(u"GharardadSN")});
    // The stored row is read back as well, so that an output which differs from what was saved is
    // noticed. A new list is temporary, version 1 and at no stage.
    QCOMPARE(stored.integer(0, u"GharardadNO"), expected);
    QCOMPARE(stored.integer(0, u"Vaziyat"), qint64(kTemporary));
    QCOMPARE(stored.integer(0, u"Version"), qint64(1));
    QVERIFY(stored.value(0, u"StatusId").isNull());
    // insertList() passes no user, so the 55 stored here can only have come from the session.
    QCOMPARE(stored.integer(0, u"iUserid"), qint64(55));
}

// Checks that two connections saving at the same time neither share a number nor leave one out. It
// needs writers that really overlap, so it is skipped on SQLite.
void TestPriceLists::twoWorkstationsNumberLists()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    constexpr int perWorkstation = 12;
    // Each workstation saves 12 lists through saveLists(). The year 1420 is used by no other case,
    // so the count below sees these lists and nothing else.
    const QString error = testsupport::runTogether(m_db->server(), 2, perWorkstation, saveLists);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const RecordSet after = d().query(QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT GharardadNO) AS d,"
                                                     " MIN(GharardadNO) AS lo, MAX(GharardadNO) AS hi FROM tGharardad"
                                                     " WHERE AzDate LIKE '1420%'"));
    // The four checks work together. 24 lists with 24 different numbers, the lowest 20100000 and
    // the highest 20100023, can only be an unbroken run; the distinct count alone would miss a gap
    // and the range alone would miss a repeated number.
    QCOMPARE(after.integer(0, u"n"), qint64(2 * perWorkstation));
    QCOMPARE(after.integer(0, u"d"), qint64(2 * perWorkstation));
    QCOMPARE(after.integer(0, u"lo"), qint64(20100000));
    QCOMPARE(after.integer(0, u"hi"), qint64(20100000 + 2 * perWorkstation - 1));
}

// A list of the case's own (temporary or final, at a stage, with or
// without rows); a user runs one command; the refusal, or the stage and
// status after it, and the referral written.
void TestPriceLists::sendAndMove_data()
{
    // In these rows 1 is a temporary list and 2 a final one. Each refusal is set up so that the
    // other conditions hold as far as possible, which ties the expected message to one rule; keep
    // that when adding a row.
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("command"); // send, move, final
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown"); // the stage the screen showed; empty: not said
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("stageAfter");
    QTest::addColumn<int>("vaziyatAfter");

    QTest::newRow("sent to the first stage")
        << 1 << QString() << true << 55 << "send" << QString() << QString() << QString() << QString() << kStage10 << 1;
    QTest::newRow("sent without rows") << 1 << QString() << false << 55 << "send" << QString() << QString() << QString()
                                       << kNoRows << QString() << 1;
    // The stage is already set when the list is sent, and that alone marks it as sent. The list
    // has its row, so the refusal for missing rows cannot come first.
    QTest::newRow("sent twice") << 1 << kStage10 << true << 55 << "send" << QString() << QString() << QString()
                                << kAlreadySent << kStage10 << 1;
    QTest::newRow("10 to 20") << 1 << kStage10 << true << 104 << "move" << kStage20 << QString() << kStage10
                              << QString() << kStage20 << 1;
    // Going back is the one move that needs a reason; the step from 10 to 20 above succeeds with
    // none.
    QTest::newRow("20 back to 10 with a reason")
        << 1 << kStage20 << true << 102 << "move" << kStage10 << QStringLiteral("قيمت خريد بايد اصلاح شود") << QString()
        << QString() << kStage10 << 1;
    // The reason is two blanks. They count as no reason, so a user cannot get past the rule by
    // typing spaces.
    QTest::newRow("back without a reason")
        << 1 << kStage20 << true << 102 << "move" << kStage10 << "  " << QString() << kNoReason << kStage20 << 1;
    // User 104 does belong to stage 10, so the refusal is about the target: 30 is two steps away
    // and stage 20 may not be skipped.
    QTest::newRow("10 straight to 30") << 1 << kStage10 << true << 104 << "move" << kStage30 << QString() << QString()
                                       << kNotNeighbour << kStage10 << 1;
    QTest::newRow("a user not at the stage")
        << 1 << kStage10 << true << 102 << "move" << kStage20 << QString() << QString() << kNotAtStage << kStage10 << 1;
    // User 102 belongs to stage 20 and 30 is its neighbour, so the move would be allowed on its
    // own. Only the stage the screen showed, 10, differs from the stored 20, and that is enough to
    // refuse.
    QTest::newRow("moved meanwhile") << 1 << kStage20 << true << 102 << "move" << kStage30 << QString() << kStage10
                                     << kStale << kStage20 << 1;
    // The user belongs to stage 30, the target is the stage before and a reason is given. What is
    // left to refuse the move is the final state of the list.
    QTest::newRow("a final list does not move")
        << 2 << kStage30 << true << 103 << "move" << kStage20 << QStringLiteral("دليل") << QString()
        << QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد") << kStage30 << 2;
    // Making a list final changes its status from 1 to 2 and leaves the stage at 30.
    QTest::newRow("final at the end stage")
        << 1 << kStage30 << true << 103 << "final" << QString() << QString() << kStage30 << QString() << kStage30 << 2;
    QTest::newRow("final before the end stage")
        << 1 << kStage20 << true << 102 << "final" << QString() << QString() << QString() << kNotEnd << kStage20 << 1;
    QTest::newRow("final by a user of another stage") << 1 << kStage30 << true << 104 << "final" << QString()
                                                      << QString() << QString() << kNotAtStage << kStage30 << 1;
    // The list is at stage 20, where user 103 does not belong and which is not the end stage, so
    // three refusals would fit. The expected one shows that the stale screen is judged first,
    // which tells the user what really happened.
    QTest::newRow("final after it was returned meanwhile")
        << 1 << kStage20 << true << 103 << "final" << QString() << QString() << kStage30 << kStale << kStage20 << 1;
}

void TestPriceLists::sendAndMove()
{
    QFETCH(int, vaziyat);
    QFETCH(QString, stage);
    QFETCH(bool, withRow);
    QFETCH(int, user);
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    QFETCH(QString, stageAfter);
    QFETCH(int, vaziyatAfter);

    const QString list = addList(vaziyat, stage, withRow);
    QVariantMap params{{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), user}};
    // The stage shown is passed only when the case names one. Without it the procedure has nothing
    // to compare and goes on with the stored stage, as the rows with an empty column rely on.
    if (!shown.isEmpty())
        params.insert(QStringLiteral("OldStatusId"), kv(shown));
    // Sending is the default here; the two branches below change the procedure, and the move alone
    // adds a target stage and a reason. A misspelt command in the table would therefore quietly
    // run as a send.
    QString procedure = QStringLiteral("SP_SendGharardadToKartable");
    if (command == QLatin1String("move")) {
        procedure = QStringLiteral("SP_SendGharardadToStatus");
        params.insert(QStringLiteral("StatusId"), kv(target));
        params.insert(QStringLiteral("ReasonDsc"), reason);
    } else if (command == QLatin1String("final")) {
        procedure = QStringLiteral("SP_MakeGharardadFinal_II");
    }
    const ProcedureResult r = callAs(user, procedure, params);
    // Both the message and the ok flag are compared, so a result that carries an error while
    // claiming success, or fails without a message, does not pass.
    QCOMPARE(r.error, error);
    QCOMPARE(r.ok, error.isEmpty());
    QCOMPARE(stageOf(list), stageAfter);
    QCOMPARE(d().scalar(QStringLiteral("SELECT Vaziyat FROM tGharardad WHERE GharardadSN = ?"), {kv(list)}).toInt(),
             vaziyatAfter);
    const RecordSet cycle = d().query(QStringLiteral("SELECT StatusId, UserId, ReasonDsc, Priority FROM Cycle"
                                                     " WHERE GharardadID = ? ORDER BY Priority"),
                                      {kv(list)});
    // A refused command must leave no referral. addList() writes none either, even for a list that
    // begins at a stage, so the expected count is exactly zero.
    if (!error.isEmpty()) {
        QCOMPARE(cycle.rowCount(), 0);
        return;
    }
    // Every accepted command, making final included, writes one referral that names the stage
    // after the command, not the one it left. It is the list's first, so its Priority is 1.
    QCOMPARE(cycle.rowCount(), 1);
    QCOMPARE(cycle.key(0, u"StatusId").toString(), stageAfter);
    QCOMPARE(cycle.integer(0, u"UserId"), qint64(user));
    // The reason is passed as typed and stored trimmed. For sending and making final no reason is
    // passed, and an empty text is expected.
    QCOMPARE(cycle.text(0, u"ReasonDsc"), reason.trimmed());
    QCOMPARE(cycle.integer(0, u"Priority"), qint64(1));
}

void TestPriceLists::amendment()
{
    // A final two-store list at the end stage with two permits, the older
    // one first in line.
    const QString list = addList(2, kStage30, true, kStoreScope);
    // The permit of the later date, 13990301, has the lower key and is inserted first. Taking
    // permits by key or by order of entry would therefore use the wrong one; the date has to
    // decide.
    d().exec(QStringLiteral("INSERT INTO AutomaticDemandsEdits (TableId, GharardadId, Mojavezdate, InsertUserid)"
                            " VALUES (?, ?, '13990301', 55), (?, ?, '13990201', 55)"),
             {kv(QStringLiteral("901.999")), kv(list), kv(QStringLiteral("902.999")), kv(list)});
    const QVariantMap params{{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), 103}};
    const ProcedureResult r = callAs(103, QStringLiteral("SP_CopyGharardad"), params);
    QVERIFY2(r.ok, qPrintable(r.error));

    // The copy's key is known only from the output, and all checks on the copy go through it.
    const QVariant copy = r.output(u"NewGharardadSN");
    const RecordSet c = d().query(QStringLiteral("SELECT GharardadNO, Version, ParentId, Vaziyat, StatusId, LimitId"
                                                 " FROM tGharardad WHERE GharardadSN = ?"),
                                  {copy});
    QCOMPARE(c.rowCount(), 1);
    const qint64 number = c.integer(0, u"GharardadNO");
    // The copy is numbered in the series of its start date's year, 1399, which runs from 99100000
    // to 99999999. The original holds a number of the 1398 series, so a copy that just kept or
    // continued the old number would fall outside this range.
    QVERIFY(number >= 99100000 && number <= 99999999);
    QVERIFY(number
            != d().scalar(QStringLiteral("SELECT GharardadNO FROM tGharardad WHERE GharardadSN = ?"), {kv(list)})
                   .toLongLong());
    // The copy is one version on and points to the original as its parent. It starts its own way
    // as a temporary list at no stage, and keeps the scope so that its copied stores remain valid.
    QCOMPARE(c.integer(0, u"Version"), qint64(2));
    QCOMPARE(c.key(0, u"ParentId").toString(), list);
    QCOMPARE(c.integer(0, u"Vaziyat"), qint64(kTemporary));
    QVERIFY(c.value(0, u"StatusId").isNull());
    QCOMPARE(c.key(0, u"LimitId").toString(), kStoreScope);
    // Takes the key as a bound value and not as text, because the copy's key comes straight from
    // the procedure's output.
    const auto count = [this](const char *sql, const QVariant &key) {
        return d().scalar(QString::fromLatin1(sql), {key}).toInt();
    };
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?", copy), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadKelvandar WHERE GharardadID = ?", copy), 2);
    // The original still has its row, so the rows were copied and not moved to the amendment.
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?", kv(list)), 1);
    // The older permit is used, by the acting user; the other stays unused.
    const RecordSet permits = d().query(QStringLiteral("SELECT TableId, EditDate, EditUserId FROM AutomaticDemandsEdits"
                                                       " WHERE GharardadId = ? ORDER BY Mojavezdate"),
                                        {kv(list)});
    // The rows are ordered by permit date, so row 0 is 902.999. Of its use date only the length of
    // eight digits is checked, since the value itself is not fixed by the test.
    QCOMPARE(permits.key(0, u"TableId").toString(), QStringLiteral("902.999"));
    QCOMPARE(permits.text(0, u"EditDate").size(), 8);
    QCOMPARE(permits.integer(0, u"EditUserId"), qint64(103));
    QCOMPARE(permits.text(1, u"EditDate"), QString());

    // A second amendment, and an amendment of a temporary list, are refused.
    const ProcedureResult second = callAs(103, QStringLiteral("SP_CopyGharardad"), params);
    // The list still has the unused permit 901.999, so this refusal comes from the amendment that
    // already exists and not from a lack of permits.
    QVERIFY(!second.ok);
    QCOMPARE(second.error, kAmended);
    const ProcedureResult ofCopy = callAs(55, QStringLiteral("SP_CopyGharardad"),
                                          {{QStringLiteral("GharardadSN"), copy}, {QStringLiteral("UserID"), 55}});
    QVERIFY(!ofCopy.ok);
    QCOMPARE(ofCopy.error, QStringLiteral("فقط قرارداد نهايي اصلاحيه مي گيرد"));
    // The refused second call has left no further copy behind.
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardad WHERE ParentId = ?", kv(list)), 1);
    // A user with no right and at no stage of the list may not amend it.
    const QString other = addList(2, kStage30);
    // A fresh final list is used because the first one would be refused as already amended,
    // whoever asks. User 107 is passed both in the session and as the parameter.
    const ProcedureResult stranger =
        callAs(107, QStringLiteral("SP_CopyGharardad"),
               {{QStringLiteral("GharardadSN"), kv(other)}, {QStringLiteral("UserID"), 107}});
    QCOMPARE(stranger.error, QStringLiteral("شما مجاز به اين كار نيستيد"));
}

// One write a data view would make, on a list of the case's own: allowed,
// or refused with the message.
void TestPriceLists::writeGuards_data()
{
    // An empty column means that the write carries no value beyond those writeGuards() fills in
    // itself. The operation is held as an int and turned back into the enum there.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error");

    const QString locked = QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
    const QString moved = QStringLiteral("شماره، وضعيت، مرحله و نسخه قرارداد فقط با دستورهاي قرارداد تغيير مي كند");
    const QString hire = QStringLiteral("اجاره بها فقط براي مصوبه هاي غرفه اي مي باشد");
    const QString national = QStringLiteral("مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
    const int ins = GuardedWrite::Insert, upd = GuardedWrite::Update, del = GuardedWrite::Delete;

    QTest::newRow("title of a temporary list")
        << "tGharardad" << upd << 1 << kNational << "Sharh" << QVariant(QStringLiteral("عنوان تازه")) << QString();
    QTest::newRow("title of a final list")
        << "tGharardad" << upd << 2 << kNational << "Sharh" << QVariant(QStringLiteral("عنوان تازه")) << locked;
    QTest::newRow("a final list deleted") << "tGharardad" << del << 2 << kNational << QString() << QVariant() << locked;
    QTest::newRow("the stage set by hand")
        << "tGharardad" << upd << 1 << kNational << "StatusId" << kv(kStage30) << moved;
    QTest::newRow("made final by hand") << "tGharardad" << upd << 1 << kNational << "Vaziyat" << QVariant(2) << moved;
    // The fixture lists have type 1.111, the firm purchase, and rent is allowed for another type
    // only.
    QTest::newRow("rent on a firm-purchase list")
        << "tGharardad" << upd << 1 << kNational << "HireAmount" << QVariant(5000) << hire;
    // addList() gave the list a row, and that is what fixes its type. On an empty list this case
    // would test something else.
    QTest::newRow("the type changed once rows exist")
        << "tGharardad" << upd << 1 << kNational << "NoeGharardadID" << kv(QStringLiteral("2.111"))
        << QStringLiteral("نوع قرارداد پس از ثبت رديفها قابل تغيير نمي باشد");
    QTest::newRow("a row of a temporary list")
        << "tGharardadHa" << upd << 1 << kNational << "SalePrice" << QVariant(1300) << QString();
    QTest::newRow("a row of a final list")
        << "tGharardadHa" << upd << 2 << kNational << "SalePrice" << QVariant(1300) << locked;
    QTest::newRow("a row added to a final list")
        << "tGharardadHa" << ins << 2 << kNational << QString() << QVariant() << locked;
    // The row's margin as the entry screen requires it (the demo refuses
    // below 5 and asks below 10; the row is 1000 and 1200).
    QTest::newRow("a consumer price under the least margin")
        << "tGharardadHa" << upd << 1 << kNational << "SalePrice" << QVariant(1040)
        << QStringLiteral("حاشيه سود اين كالا كمتر از 5 است");
    // The margin is judged on the row as it would be after the write, mixing the new price with
    // the stored consumer price: (1200 - 1150) / 1200 is about 4.2 percent, below 5. A guard
    // looking at the changed column alone would miss it.
    QTest::newRow("a price raised past the margin")
        << "tGharardadHa" << upd << 1 << kNational << "Price" << QVariant(1150)
        << QStringLiteral("حاشيه سود اين كالا كمتر از 5 است");
    QTest::newRow("a consumer price taken away")
        << "tGharardadHa" << upd << 1 << kNational << "SalePrice" << QVariant(0)
        << QStringLiteral("قيمت مصرف كننده اين كالا وارد نشده است");
    // (1100 - 1000) / 1100 is about 9.1 percent, between the two limits. Asking is left to the
    // screen; the guard refuses only what lies below the lower one.
    QTest::newRow("a margin the screen asks about")
        << "tGharardadHa" << upd << 1 << kNational << "SalePrice" << QVariant(1100) << QString();
    // 7.101 is the goods of the row that addList() writes, so this insert would make it appear
    // twice in the list.
    QTest::newRow("a row of a goods the list holds")
        << "tGharardadHa" << ins << 1 << kNational << "KalaID" << kv(QStringLiteral("7.101"))
        << QStringLiteral("اين كالا در اين قرارداد ثبت شده است؛ هر كالا يك بار در قرارداد مي آيد");
    QTest::newRow("a row of another goods")
        << "tGharardadHa" << ins << 1 << kNational << "KalaID" << kv(QStringLiteral("8.101")) << QString();
    QTest::newRow("a goods the warehouse does not hold")
        << "tGharardadHa" << ins << 1 << kNational << "KalaID" << kv(QStringLiteral("99999.101"))
        << QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد");
    QTest::newRow("a store added to a store list")
        << "tGharardadKelvandar" << ins << 1 << kStoreScope << QString() << QVariant() << QString();
    QTest::newRow("a store added to a national list")
        << "tGharardadKelvandar" << ins << 1 << kNational << QString() << QVariant() << national;
    // The stored stores stand against the change of scope. The next case goes the other way and is
    // accepted, since a national list has no stores that could conflict.
    QTest::newRow("a list with stores made national")
        << "tGharardad" << upd << 1 << kStoreScope << "LimitId" << kv(kNational)
        << QStringLiteral("اين مصوبه فروشگاه دارد؛ مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
    QTest::newRow("a national list made a list of stores")
        << "tGharardad" << upd << 1 << kNational << "LimitId" << kv(kStoreScope) << QString();
    QTest::newRow("a store of a final list removed")
        << "tGharardadKelvandar" << del << 2 << kStoreScope << QString() << QVariant() << locked;
    QTest::newRow("a permit for a final list")
        << "AutomaticDemandsEdits" << ins << 2 << kNational << QString() << QVariant() << QString();
    QTest::newRow("a permit for a temporary list")
        << "AutomaticDemandsEdits" << ins << 1 << kNational << QString() << QVariant()
        << QStringLiteral("مجوز اصلاحيه فقط براي قرارداد نهايي صادر مي شود");
    // The list is final, so a permit for it is in order; what blocks the change here and the
    // deletion below is that the permit has been used.
    QTest::newRow("a used permit changed")
        << "AutomaticDemandsEdits" << upd << 2 << kNational << "Mojavezdate" << QVariant(QStringLiteral("13990401"))
        << QStringLiteral("اين مجوز استفاده شده است و قابل تغيير نمي باشد");
    QTest::newRow("a used permit deleted")
        << "AutomaticDemandsEdits" << del << 2 << kNational << QString() << QVariant()
        << QStringLiteral("اين مجوز استفاده شده است و قابل تغيير نمي باشد");
}

void TestPriceLists::writeGuards()
{
    QFETCH(QString, table);
    QFETCH(int, op);
    QFETCH(int, vaziyat);
    QFETCH(QString, scope);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, error);

    // Final lists are placed at the end stage and temporary ones are left unsent, the states the
    // commands would have brought them to.
    const QString list = addList(vaziyat, vaziyat == 2 ? kStage30 : QString(), true, scope);
    // The write is put together by hand, in the form in which it reaches the guards, so each rule
    // can be tested without performing the write.
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = table;
    if (table == QLatin1String("tGharardad")) {
        w.keyColumn = QStringLiteral("GharardadSN");
        w.key = kv(list);
    } else if (table == QLatin1String("tGharardadHa")) {
        w.keyColumn = QStringLiteral("GharardadHaSN");
        // An insert names its list among the values, while a change or a deletion gives the row's
        // key alone. In the second case the guard has to find the list from the stored row, and
        // both ways are tested.
        if (w.op == GuardedWrite::Insert)
            w.values.insert(QStringLiteral("GharardadId"), kv(list));
        else
            w.key =
                d().scalar(QStringLiteral("SELECT GharardadHaSN FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)});
    } else if (table == QLatin1String("tGharardadKelvandar")) {
        w.keyColumn = QStringLiteral("GharardadKelvandarSN");
        if (w.op == GuardedWrite::Insert) {
            w.values.insert(QStringLiteral("GharardadID"), kv(list));
            w.values.insert(QStringLiteral("KelvandarID"), kv(QStringLiteral("33.101")));
        } else {
            // Either of the two stores would do; the ordering makes the choice the same on each
            // run.
            w.key = d().scalar(QStringLiteral("SELECT GharardadKelvandarSN FROM tGharardadKelvandar"
                                              " WHERE GharardadID = ? ORDER BY GharardadKelvandarSN LIMIT 1"),
                               {kv(list)});
        }
    } else {
        w.keyColumn = QStringLiteral("TableId");
        if (w.op == GuardedWrite::Insert) {
            w.values.insert(QStringLiteral("GharardadId"), kv(list));
        } else {
            // A permit of the list, used by an amendment.
            w.key = kv(QStringLiteral("%1.995").arg(m_serial));
            // A filled EditDate is what makes the permit a used one. It is written by plain SQL,
            // so no amendment has to be made first.
            d().exec(QStringLiteral("INSERT INTO AutomaticDemandsEdits (TableId, GharardadId, Mojavezdate, EditDate,"
                                    " InsertUserid, EditUserId) VALUES (?, ?, '13990301', '13990310', 55, 103)"),
                     {w.key, kv(list)});
        }
    }
    if (!column.isEmpty())
        w.values.insert(column, value);

    // The check runs on a connection of its own, whose session goes away with it and does not
    // touch the main one. The rows written through the main connection must already be committed
    // to be seen here.
    auto conn = m_db->open();
    conn->setSession({55, 23, Key::parse(u"1.111").value()});
    QString refused;
    {
        // The block closes the transaction before the comparison, so a failing check does not
        // leave it open. Nothing is written or committed in it; the guard only judges.
        Transaction t(*conn);
        try {
            WriteGuards::check(*conn, w);
        } catch (const WriteRefusal &e) {
            // A refusal arrives as an exception. When none is thrown the text stays empty, which
            // is what the allowed cases expect.
            refused = e.message();
        }
    }
    QCOMPARE(refused, error);
}

void TestPriceLists::margin_data()
{
    QTest::addColumn<QString>("row"); // price/discount/duties/consumer price, then % columns
    QTest::addColumn<QString>("finalPrice");
    QTest::addColumn<QString>("marginText"); // empty: no margin
    QTest::addColumn<int>("minValue");       // -1: key missing
    QTest::addColumn<int>("minWarning");
    QTest::addColumn<int>("verdict");

    const int accept = int(MarginVerdict::Accept), ask = int(MarginVerdict::Ask), refuse = int(MarginVerdict::Refuse);
    // The net price is 1000 - 50 + 90 = 1040. The margin is taken on the consumer price: (1200 -
    // 1040) / 1200 = 13.3333 percent. That is below 15, so the row is refused; the next three rows
    // keep these prices and move the limits only.
    QTest::newRow("refused below the least margin") << "1000/50/90/1200/0/0/0"
                                                    << "1040"
                                                    << "13.3333" << 15 << 20 << refuse;
    QTest::newRow("asked below the warning") << "1000/50/90/1200/0/0/0"
                                             << "1040"
                                             << "13.3333" << 10 << 14 << ask;
    QTest::newRow("accepted above both") << "1000/50/90/1200/0/0/0"
                                         << "1040"
                                         << "13.3333" << 10 << 13 << accept;
    QTest::newRow("missing keys skip their checks") << "1000/50/90/1200/0/0/0"
                                                    << "1040"
                                                    << "13.3333" << -1 << -1 << accept;
    // Discount is 10 percent of 2000 = 200 and duties are 9 percent of the full 2000 = 180, not of
    // the discounted 1800, so the net price is 1980. The margin is (2500 - 1980) / 2500 = 20.8
    // percent.
    QTest::newRow("percent discount and duties") << "2000/0/0/2500/10/9/0"
                                                 << "1980"
                                                 << "20.8" << 15 << 20 << accept;
    // The consumer discount is taken off before the margin: 1250 less 20 percent is 1000, equal to
    // the net price, which leaves a margin of 0. Without it the margin would be 20 and the row
    // would be accepted.
    QTest::newRow("consumer discount lowers the margin") << "1000/0/0/1250/0/0/20"
                                                         << "1000"
                                                         << "0" << 5 << 10 << refuse;
    // With a consumer price of 0 the margin would mean dividing by zero, so there is none, and the
    // row gets a verdict of its own whatever the limits are.
    QTest::newRow("no consumer price") << "1000/0/0/0/0/0/0"
                                       << "1000" << QString() << 15 << 20 << int(MarginVerdict::NoConsumerPrice);
}

void TestPriceLists::margin()
{
    QFETCH(QString, row);
    QFETCH(QString, finalPrice);
    QFETCH(QString, marginText);
    QFETCH(int, minValue);
    QFETCH(int, minWarning);
    QFETCH(int, verdict);

    const QStringList p = row.split(u'/');
    const auto dec = [&p](int i) { return Decimal::parse(p[i]).value(); };
    // The members are filled by position and the order is not that of the case text: each
    // percentage follows its amount here, while the text lists the amounts first. Changing the
    // order of either side without the other would swap prices silently.
    const RowPrices prices{dec(0), dec(1), dec(4), dec(2), dec(5), dec(3), dec(6)};
    // The full name is needed because the fetched column of the same name hides the function in
    // this scope.
    QCOMPARE(suppliers::pricelists::finalPrice(prices), Decimal::parse(finalPrice).value());
    const std::optional<Decimal> m = suppliers::pricelists::margin(prices);
    // Both sides are compared as text. 160 / 1200 never ends, so the margin has to come back
    // rounded to four places to equal 13.3333.
    QCOMPARE(m ? m->toString() : QString(), marginText.isEmpty() ? QString() : Decimal::parse(marginText)->toString());
    const auto threshold = [](int t) { return t < 0 ? std::nullopt : std::optional(Decimal(t)); };
    QCOMPARE(int(checkMargin(prices, threshold(minValue), threshold(minWarning))), verdict);

    // The database computes the same net price from a stored row.
    const QString list = addList(1, QString(), false);
    const QVariant rowKey = kv(QStringLiteral("%1.994").arg(m_serial));
    // The row is stored by plain SQL, so that also the prices the rule refuses can be put through
    // the view.
    d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, Price, Discount, Vat, SalePrice,"
                            " DiscountPercent, VatPercent, SaleDiscountPercent) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {rowKey, kv(list), p[0], p[1], p[2], p[3], p[4], p[5], p[6]});
    // Rounding to four places in the query removes digits the engines may carry further or
    // represent differently, so one expected value serves both.
    const QVariant sql =
        d().scalar(QStringLiteral("SELECT ROUND(CAST(FinalPrice AS NUMERIC), 4) FROM vw_GharardadHaPrice"
                                  " WHERE GharardadHaSN = ?"),
                   {rowKey});
    QCOMPARE(Decimal::fromVariant(sql).value(), Decimal::parse(finalPrice).value());
}

// A row inserted through the procedures the entry screen and the Excel
// import call, with the prices given ("column=value;..."): a price left out
// is the 0 the table keeps, and is judged as that 0.
void TestPriceLists::rowWithoutItsPrices_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("prices");
    QTest::addColumn<QString>("error");

    const QString noConsumerPrice = QStringLiteral("قيمت مصرف كننده اين كالا وارد نشده است");
    // The same six cases run through both procedures, because each is an entrance to the table and
    // one could lose the rule while the other keeps it.
    for (const char *procedure : {"SP_tGharardadHa_Insert", "tGharardadha_Insert"}) {
        const QString p = QString::fromLatin1(procedure);
        QTest::addRow("%s: no price at all", procedure) << p << QString() << noConsumerPrice;
        QTest::addRow("%s: the consumer price left out", procedure)
            << p << QStringLiteral("Price=1000") << noConsumerPrice;
        QTest::addRow("%s: percentages only", procedure)
            << p << QStringLiteral("PricePercent=20;AdsPercent=5") << noConsumerPrice;
        QTest::addRow("%s: a consumer price of 0", procedure)
            << p << QStringLiteral("Price=1000;SalePrice=0") << noConsumerPrice;
        QTest::addRow("%s: priced", procedure) << p << QStringLiteral("Price=1000;SalePrice=1200") << QString();
        // The price left out counts as 0, so the net price is 0 and the margin is the whole
        // consumer price. That is above the limits and the row is accepted, unlike a missing
        // consumer price.
        QTest::addRow("%s: a consumer price alone", procedure) << p << QStringLiteral("SalePrice=1200") << QString();
    }
}

void TestPriceLists::rowWithoutItsPrices()
{
    QFETCH(QString, procedure);
    QFETCH(QString, prices);
    QFETCH(QString, error);

    const QString list = addList(1, QString(), false);
    // The Tehran unit's buyer.
    d().setSession({104, 23, Key::parse(u"1.111").value()});
    // The goods 8.101 and the list are the same for each case; only the prices named in the text
    // vary, and the helper turns that text into parameters. A price that is not named must not be
    // sent as 0 there, or the case would lose its point.
    const ProcedureResult r = Procedures::call(
        d(), procedure, testsupport::writes::newListRow(kv(list), kv(QStringLiteral("8.101")), prices));
    d().setSession({});
    QCOMPARE(r.ok ? QString() : r.error, error);
    // The list was made without rows, so the count is 1 after an accepted insert and 0 after a
    // refused one, which must leave nothing behind.
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)}).toInt(),
             error.isEmpty() ? 1 : 0);
}

// Two workstations on one list (PostgreSQL): the first keeps its write
// open while the second writes the same list; the second waits for the
// first, then is judged by what the first committed.
void TestPriceLists::headerRowsAndStoresInTurn_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("refusal");

    const QString locked = QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
    // The same two writes are run in both orders, here and in the next case. Each is fine alone;
    // together they would make a national list with a store, so whichever comes second has to be
    // refused.
    QTest::newRow("made national, then a store")
        << "national"
        << "store" << QStringLiteral("مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
    QTest::newRow("a store, then made national")
        << "store"
        << "national"
        << QStringLiteral("اين مصوبه فروشگاه دارد؛ مصوبه ملي براي همه فروشگاهها است و فروشگاه جداگانه نمي گيرد");
    QTest::newRow("made final, then a row") << "final"
                                            << "row" << locked;
    QTest::newRow("made final, then a store") << "final"
                                              << "store" << locked;
    QTest::newRow("made final, then the title") << "final"
                                                << "title" << locked;
}

void TestPriceLists::headerRowsAndStoresInTurn()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, refusal);

    // A temporary list of stores at the end stage, with a row and no store.
    const QString list = addList(1, kStage30, true, kStoreScope);
    // addList() gives a list of this scope two stores. They are removed so that the first write
    // can make the list national at all, and so that store 31.101 is free to be added.
    d().exec(QStringLiteral("DELETE FROM tGharardadKelvandar WHERE GharardadID = ?"), {kv(list)});
    const rowkit::RowWriter::Target header{QStringLiteral("tGharardad"), QStringLiteral("GharardadSN"), {}, {}, {}, {}};
    const rowkit::RowWriter::Target stores{
        QStringLiteral("tGharardadKelvandar"), QStringLiteral("GharardadKelvandarSN"), {}, {}, {},
        Key::parse(u"0.101").value()};
    // Performs one named write on the given connection and returns its refusal, or an empty text.
    // Both workstations use it, so the two orders of a pair differ in nothing but who comes first.
    const auto write = [&](Database &w, const QString &what) -> QString {
        w.setSession({55, 23, Key::parse(u"1.111").value()});
        if (what == u"national" || what == u"title") {
            const QVariantMap changed = what == u"national"
                ? QVariantMap{{QStringLiteral("LimitId"), kv(kNational)}}
                : QVariantMap{{QStringLiteral("Sharh"), QStringLiteral("عنوان تازه")}};
            // The old values are read through the same connection just before the update. The
            // second workstation thus works from what it can see while the first one's write is
            // still open, as a screen loaded in that moment would.
            QVariantMap original;
            for (auto it = changed.cbegin(); it != changed.cend(); ++it)
                original.insert(
                    it.key(),
                    w.scalar(QStringLiteral("SELECT %1 FROM tGharardad WHERE GharardadSN = ?").arg(it.key()),
                             {kv(list)}));
            const auto r = rowkit::RowWriter::update(w, header, kv(list), changed, original, changed);
            return r.ok ? QString() : r.error;
        }
        if (what == u"store") {
            const auto r =
                rowkit::RowWriter::insert(w, stores,
                                          {{QStringLiteral("GharardadKelvandarSN"), kv(QStringLiteral("0.101"))},
                                           {QStringLiteral("GharardadID"), kv(list)},
                                           {QStringLiteral("KelvandarID"), kv(QStringLiteral("31.101"))}});
            return r.ok ? QString() : r.error;
        }
        ProcedureResult r;
        // User 55 belongs to the end stage where the list stands, so making final is accepted. Any
        // name not matched above ends in the row insert.
        if (what == u"final")
            r = Procedures::call(w, QStringLiteral("SP_MakeGharardadFinal_II"),
                                 {{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), 55}});
        else
            r = Procedures::call(w, QStringLiteral("SP_tGharardadHa_Insert"),
                                 {{QStringLiteral("GharardadHaSN"), kv(QStringLiteral("0.101"))},
                                  {QStringLiteral("GharardadId"), kv(list)},
                                  {QStringLiteral("KalaID"), kv(QStringLiteral("8.101"))},
                                  {QStringLiteral("Price"), 1000},
                                  {QStringLiteral("SalePrice"), 1200}});
        return r.ok ? QString() : r.error;
    };
    QString firstTold;
    // The first write is held open on the main connection while the second runs on another. Its
    // own outcome is kept in firstTold, because the helper returns only what the second was told.
    const QString told = testsupport::writeWhileHeld(
        d(), m_db->server(), [&](Database &m) { firstTold = write(m, first); },
        [&](Database &w) { return write(w, second); });
    d().setSession({});
    // The first write has to succeed. If it were refused, the second would face an unchanged list
    // and its answer would prove nothing.
    QCOMPARE(firstTold, QString());
    QCOMPARE(told, refusal);
    // Whatever was answered, the stored state is checked too: the list must not be national and
    // have a store. The literal 1.101 is the national scope.
    QVERIFY(d().query(QStringLiteral(
                          "SELECT 1 FROM tGharardad g INNER JOIN tGharardadKelvandar s ON s.GharardadID = g.GharardadSN"
                          " WHERE g.GharardadSN = ? AND g.LimitId = 1.101"),
                      {kv(list)})
                .isEmpty());
}

// The tables of the entry screen, the cartable and the permits screen,
// written by their data views' own statements as a user of Tehran: only
// with the right of the table's item for the write (104 keeps the lists,
// 102 may change rows, 103 keeps the permits, 107 holds nothing).
void TestPriceLists::whoWritesTheTables_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("allowed");

    // The three flags belong to users 104, 102 and 103 in that order. User 107 needs no flag,
    // since the loop expects a refusal for each write; six writes by four users give 24 cases.
    const struct {
        const char *write;
        bool byBuyer, byConfirmer, byApprover;
    } writes[] = {{"header title", true, false, false},  {"row price", true, true, true},
                  {"row deleted", true, false, false},   {"store added", true, false, false},
                  {"store removed", true, false, false}, {"permit added", false, false, true}};
    for (const auto &w : writes) {
        QTest::addRow("%s by the buyer", w.write) << 104 << QString::fromLatin1(w.write) << w.byBuyer;
        QTest::addRow("%s by the confirmer", w.write) << 102 << QString::fromLatin1(w.write) << w.byConfirmer;
        QTest::addRow("%s by the approver", w.write) << 103 << QString::fromLatin1(w.write) << w.byApprover;
        QTest::addRow("%s by a user without rights", w.write) << 107 << QString::fromLatin1(w.write) << false;
    }
}

void TestPriceLists::whoWritesTheTables()
{
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, allowed);

    // A permit can be added to a final list only, and the other writes need a temporary one. With
    // the wrong state a guard could refuse the write before or in place of the missing right.
    const bool permit = write == u"permit added";
    const QString list = addList(permit ? 2 : 1, permit ? kStage30 : QString(), true, kStoreScope);
    const auto target = [](const char *table, const char *key) {
        return rowkit::RowWriter::Target{QString::fromLatin1(table),  QString::fromLatin1(key), {}, {}, {},
                                         Key::parse(u"0.101").value()};
    };
    // The keys of the row and of one store are looked up before the session is set, so reading
    // them does not depend on the rights of the user under test.
    const QVariant row =
        d().scalar(QStringLiteral("SELECT GharardadHaSN FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)});
    const QVariant store = d().scalar(
        QStringLiteral("SELECT MIN(GharardadKelvandarSN) FROM tGharardadKelvandar WHERE GharardadID = ?"), {kv(list)});
    d().setSession({user, 23, Key::parse(u"1.111").value()});
    rowkit::RowWriter::Result r;
    // The old values given here are those addList() wrote: the title "fixture" and, for the row
    // below, 1200. They have to match, or the write could be refused as changed meanwhile. The new
    // consumer price 1300 keeps the margin well above the limits.
    if (write == u"header title")
        r = rowkit::RowWriter::update(d(), target("tGharardad", "GharardadSN"), kv(list),
                                      {{QStringLiteral("Sharh"), QStringLiteral("عنوان تازه")}},
                                      {{QStringLiteral("Sharh"), QStringLiteral("fixture")}}, {});
    else if (write == u"row price")
        r = rowkit::RowWriter::update(d(), target("tGharardadHa", "GharardadHaSN"), row,
                                      {{QStringLiteral("SalePrice"), 1300}}, {{QStringLiteral("SalePrice"), 1200}}, {});
    else if (write == u"row deleted")
        r = rowkit::RowWriter::remove(d(), target("tGharardadHa", "GharardadHaSN"), row, {});
    else if (write == u"store added")
        r = rowkit::RowWriter::insert(d(), target("tGharardadKelvandar", "GharardadKelvandarSN"),
                                      {{QStringLiteral("GharardadKelvandarSN"), kv(QStringLiteral("0.101"))},
                                       {QStringLiteral("GharardadID"), kv(list)},
                                       {QStringLiteral("KelvandarID"), kv(QStringLiteral("33.101"))}});
    else if (write == u"store removed")
        r = rowkit::RowWriter::remove(d(), target("tGharardadKelvandar", "GharardadKelvandarSN"), store, {});
    else
        r = rowkit::RowWriter::insert(d(), target("AutomaticDemandsEdits", "TableId"),
                                      {{QStringLiteral("TableId"), kv(QStringLiteral("0.101"))},
                                       {QStringLiteral("GharardadId"), kv(list)},
                                       {QStringLiteral("Mojavezdate"), QStringLiteral("14050101")}});
    d().setSession({});
    // One message covers every refused write, so any other refusal, for example by a list's state,
    // fails the case even when no write was expected.
    QCOMPARE(r.ok ? QString() : r.error, allowed ? QString() : QStringLiteral("شما مجاز به اين كار نيستيد"));
}

// One supplier's lists (key, start date, final or not) and their rows
// (goods, price, discount, consumer price):
//   A 951  13980101 final      G1 100/0/150
//   B 952  13980601 final      G1 120/0/170
//   C 953  13980601 final      G1 130/10/180, G2 200/0/260
//   D 954  13990101 temporary  G1, G2, G3
//   E 955  13990201 final      G1 999/0/999
//   F 956  13980901 temporary  G1 555/0/555
// The previous prices of a row come from the supplier's latest other final
// list that starts no later (on equal dates the larger key), else none.
void TestPriceLists::lastPrices_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("lastPrice"); // empty: none
    QTest::addColumn<QString>("lastSalePrice");

    // List 954 starts on 13990101. Of the final lists before it, 952 and 953 share the latest date
    // and 953 has the larger key, so its prices count: 130 - 10 = 120 net, and 180 for the
    // consumer.
    QTest::newRow("the latest final list before") << "954"
                                                  << "11"
                                                  << "120"
                                                  << "180";
    QTest::newRow("another goods of that list") << "954"
                                                << "12"
                                                << "200"
                                                << "260";
    // 953 is the list looked at and it has no goods 13, so there are no previous prices.
    QTest::newRow("goods missing in that list") << "954"
                                                << "13" << QString() << QString();
    QTest::newRow("no earlier list") << "951"
                                     << "11" << QString() << QString();
    // 953 starts on the same day as 952 and has the larger key, so it counts as the list before
    // it. That is why an equal start date is included.
    QTest::newRow("same start: the larger key") << "952"
                                                << "11"
                                                << "120"
                                                << "180";
    // 954 starts closest before 955 and 956 comes next, but both are temporary. The search passes
    // over them to 953; taking 956 would have given 555.
    QTest::newRow("temporary lists do not count") << "955"
                                                  << "11"
                                                  << "120"
                                                  << "180";
    // By date and key 953 itself would be the best match. With the list left out the answer is
    // 952, at 120 and 170.
    QTest::newRow("never the list itself") << "953"
                                           << "11"
                                           << "120"
                                           << "170";
}

void TestPriceLists::lastPrices()
{
    QFETCH(QString, list);
    QFETCH(QString, goods);
    QFETCH(QString, lastPrice);
    QFETCH(QString, lastSalePrice);

    // Qt Test calls this function once per row, while the lists have fixed keys. The flag has them
    // inserted the first time only; a second insert would repeat the keys.
    static bool filled = false;
    if (!filled) {
        filled = true;
        struct L {
            const char *key, *date;
            int vaziyat;
        };
        // The lists belong to supplier 9.101, which addList() does not use, so lists of other
        // cases cannot become the latest one. Their numbers, such as 98900951, also stay away from
        // those of addList().
        for (const L &l : {L{"951", "13980101", 2}, L{"952", "13980601", 2}, L{"953", "13980601", 2},
                           L{"954", "13990101", 1}, L{"955", "13990201", 2}, L{"956", "13980901", 1}})
            d().exec(
                QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, Vaziyat)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {kv(QStringLiteral("%1.999").arg(QLatin1String(l.key))), 98900000 + QByteArray(l.key).toInt(),
                 kv(QStringLiteral("9.101")), QString::fromLatin1(l.date), l.vaziyat});
        struct R {
            const char *list;
            int goods, price, discount, sale;
        };
        int n = 0;
        for (const R &r : {R{"951", 11, 100, 0, 150}, R{"952", 11, 120, 0, 170}, R{"953", 11, 130, 10, 180},
                           R{"953", 12, 200, 0, 260}, R{"954", 11, 1, 0, 1}, R{"954", 12, 1, 0, 1},
                           R{"954", 13, 1, 0, 1}, R{"955", 11, 999, 0, 999}, R{"956", 11, 555, 0, 555}})
            d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, Discount,"
                                    " SalePrice) VALUES (?, ?, ?, ?, ?, ?)"),
                     {kv(QStringLiteral("%1.992").arg(++n)), kv(QStringLiteral("%1.999").arg(QLatin1String(r.list))),
                      kv(QStringLiteral("%1.101").arg(r.goods)), r.price, r.discount, r.sale});
    }
    const RecordSet rs = d().query(QStringLiteral("SELECT v.LastPrice, v.LastSalePrice FROM vw_GharardadHaPrice v"
                                                  " INNER JOIN tGharardadHa h ON h.GharardadHaSN = v.GharardadHaSN"
                                                  " WHERE h.GharardadId = ? AND h.KalaID = ?"),
                                   {kv(list + QStringLiteral(".999")), kv(goods + QStringLiteral(".101"))});
    QCOMPARE(rs.rowCount(), 1);
    // The view's values and the expected ones both pass through Decimal, so 120 and 120.0000 give
    // the same text. NULL becomes an empty text, which stands for no previous price in the cases.
    const auto shown = [&rs](QStringView column) {
        const QVariant v = rs.value(0, column);
        return v.isNull() ? QString() : Decimal::fromVariant(v).value().toString();
    };
    const auto expected = [](const QString &t) { return t.isEmpty() ? t : Decimal::parse(t)->toString(); };
    QCOMPARE(shown(u"LastPrice"), expected(lastPrice));
    QCOMPARE(shown(u"LastSalePrice"), expected(lastSalePrice));
}

// The lookups of the lists: a production contract is no list; the end of
// the supplier's latest final contract; the stores' taxable flag and the
// national stock of a goods.
void TestPriceLists::listViews()
{
    d().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, IsProduction)"
                            " VALUES (?, 97100000, ?, '13970101', 1)"),
             {kv(QStringLiteral("970.999")), kv(QStringLiteral("10.101"))});
    // The production contract is stored but must not appear in the view. The next check finds a
    // list of the demo there, so the zero is not owed to an empty view.
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM vw_Gharardad WHERE GharardadSN = ?"),
                        {kv(QStringLiteral("970.999"))})
                 .toInt(),
             0);
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM vw_Gharardad WHERE GharardadNO = 4100000")).toInt(), 1);

    const QString list = addList(1, QString()); // supplier 2.101
    struct C {
        const char *key, *start, *end;
        int status;
    };
    // Status 2 is the final one. 973 ends later than the rest but is not final, and 971 is final
    // but ends earlier, so only 972 with its end 14021229 fits. A plain latest end date would have
    // given 14031229.
    for (const C &c : {C{"971", "14000101", "14001229", 2}, C{"972", "14020101", "14021229", 2},
                       C{"973", "14030101", "14031229", 1}, C{"974", "14010101", "14011229", 0}})
        d().exec(QStringLiteral("INSERT INTO tContract (ContractID, Tarafegharardadid, SDate, EDate, Status)"
                                " VALUES (?, ?, ?, ?, ?)"),
                 {kv(QStringLiteral("%1.999").arg(QLatin1String(c.key))), kv(QStringLiteral("2.101")),
                  QString::fromLatin1(c.start), QString::fromLatin1(c.end), c.status});
    QCOMPARE(
        d().scalar(QStringLiteral("SELECT EndContract FROM vw_Gharardad_Contract WHERE GharardadSN = ?"), {kv(list)})
            .toString(),
        QStringLiteral("14021229"));

    const auto taxable = [this](const char *goods) {
        return d()
            .scalar(QStringLiteral("SELECT IsTaxable FROM VW_Product_Kala WHERE ProductId = ?"),
                    {kv(QString::fromLatin1(goods))})
            .toInt();
    };
    QCOMPARE(taxable("9.101"), 1);
    QCOMPARE(taxable("10.101"), 0);
    const Decimal perStore = Decimal::fromVariant(d().scalar(QStringLiteral("SELECT SUM(Mojoodi) FROM Pos.StoreStock"
                                                                            " WHERE ProductId = ?"),
                                                             {kv(QStringLiteral("5.101"))}))
                                 .value();
    // The view's stock of a goods has to equal the sum over the stores, worked out here from the
    // stock table itself.
    QCOMPARE(Decimal::fromVariant(d().scalar(QStringLiteral("SELECT Mojoodi FROM _Vw_AlertSupplier_Product"
                                                            " WHERE KalaSn = ?"),
                                             {kv(QStringLiteral("5.101"))}))
                 .value(),
             perStore);
    // The sum must be above zero, or the comparison before it would also hold for goods without
    // any stock.
    QVERIFY(perStore > Decimal(0));
}

void TestPriceLists::deleteAndBulkCommands()
{
    const auto count = [this](const char *sql, const QString &key) {
        return d().scalar(QString::fromLatin1(sql), {kv(key)}).toInt();
    };
    // Deleting a temporary list takes its rows, stores and referrals along.
    const QString list = addList(1, kStage10, true, kStoreScope);
    // addList() writes no referral, so one is added by hand; otherwise the count of zero after the
    // deletion would hold from the start.
    d().exec(
        QStringLiteral("INSERT INTO Cycle (CycleId, GharardadID, StatusId, UserId, Priority) VALUES (?, ?, ?, 104, 1)"),
        {kv(QStringLiteral("%1.993").arg(m_serial)), kv(list), kv(kStage10)});
    const QVariantMap key{{QStringLiteral("GharardadSN"), kv(list)}};
    // The list is at stage 10 and still temporary. Being sent does not prevent deletion; only
    // being final does.
    QVERIFY(callAs(55, QStringLiteral("SP_tGharardad_Delete"), key).ok);
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ?", list), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?", list), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadKelvandar WHERE GharardadID = ?", list), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM Cycle WHERE GharardadID = ?", list), 0);

    // A final list is neither deleted nor emptied.
    const QString final = addList(2, kStage30);
    const QVariantMap finalKey{{QStringLiteral("GharardadSN"), kv(final)}};
    const QString locked = QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
    QCOMPARE(callAs(55, QStringLiteral("SP_tGharardad_Delete"), finalKey).error, locked);
    QCOMPARE(callAs(55, QStringLiteral("SP_DeleteGharardadRows"), finalKey).error, locked);
    QCOMPARE(callAs(55, QStringLiteral("SP_SetGharardadDutyDiscount"), finalKey).error, locked);
    // All three commands were refused, and the row is still there, so none of them did part of its
    // work first.
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?", final), 1);

    // The discount mark fills every row before the list is sent, not after.
    const QString fresh = addList(1, QString());
    const QVariantMap freshKey{{QStringLiteral("GharardadSN"), kv(fresh)}};
    // A list that has not been sent takes the mark. The same command on a list at stage 10 is
    // refused below, although that list is temporary too, so here the stage decides and not the
    // status.
    QVERIFY(callAs(55, QStringLiteral("SP_SetGharardadDutyDiscount"), freshKey).ok);
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ? AND vDisPercent = 1", fresh), 1);
    const QString sent = addList(1, kStage10);
    QCOMPARE(
        callAs(55, QStringLiteral("SP_SetGharardadDutyDiscount"), {{QStringLiteral("GharardadSN"), kv(sent)}}).error,
        kAlreadySent);
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ? AND vDisPercent = 1", sent), 0);
    // Deleting every row of a temporary list.
    QVERIFY(callAs(55, QStringLiteral("SP_DeleteGharardadRows"), freshKey).ok);
    // The rows are gone but the list remains, and the refused deletion after this needs it to
    // exist.
    QCOMPARE(count("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?", fresh), 0);
    // A user without the right deletes nothing.
    QCOMPARE(callAs(107, QStringLiteral("SP_tGharardad_Delete"), freshKey).error,
             QStringLiteral("شما مجاز به اين كار نيستيد"));
}

// The taxable flag the screen showed; the goods; the refusal or the flag after.
void TestPriceLists::taxableFlag_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("error");
    // The expected flag afterwards, with -1 for goods that have no record among the stores'
    // products.
    QTest::addColumn<int>("after");

    // Goods 3.101 is taxable in the demo stores' data, 4.101 is not.
    QTest::newRow("taxable made exempt") << "3.101" << 1 << QString() << 0;
    QTest::newRow("exempt made taxable") << "4.101" << 0 << QString() << 1;
    // Goods 6.101 is stored as taxable, while the screen showed 0. The command is refused and the
    // flag stays 1; switching it blindly would undo what another user had just done.
    QTest::newRow("changed meanwhile") << "6.101" << 0
                                       << QStringLiteral("مشمول ماليات بودن اين كالا در اين فاصله تغيير كرده است") << 1;
    QTest::newRow("goods the stores do not sell")
        << "300.101" << 0 << QStringLiteral("اين كالا در اطلاعات فروشگاهها تعريف نشده است") << -1;
}

void TestPriceLists::taxableFlag()
{
    QFETCH(QString, goods);
    QFETCH(int, shown);
    QFETCH(QString, error);
    QFETCH(int, after);

    // The IsTaxable parameter carries the flag as it was shown, not the wanted one. The procedure
    // compares it with the stored flag and then turns that over: 1 shown and stored becomes 0.
    const ProcedureResult r = callAs(55, QStringLiteral("SP_SetProductTaxable"),
                                     {{QStringLiteral("KalaID"), kv(goods)}, {QStringLiteral("IsTaxable"), shown}});
    QCOMPARE(r.error, error);
    const QVariant stored =
        d().scalar(QStringLiteral("SELECT IsTaxable FROM Pos.Product WHERE ProductId = ?"), {kv(goods)});
    // A missing product and an empty flag both become -1, so the comparison does not confuse them
    // with 0, the value for exempt.
    QCOMPARE(stored.isNull() || !stored.isValid() ? -1 : stored.toInt(), after);
}

// The demo holds only rows the program could have saved: each row of a
// price list and of a local list has a consumer price and a margin the
// entry screen accepts.
void TestPriceLists::demoRowsKeepTheMargin()
{
    // The limits are read from the database, as the rule needs them, and are not repeated here as
    // numbers.
    const MarginThresholds margins = marginThresholds(d());
    // Without a least margin the check would be skipped, and every row with a consumer price would
    // pass for the wrong reason.
    QVERIFY(margins.minValue);
    // The price lists and the local lists are kept in tables of the same shape, so one query
    // serves both. The flag drops the production filter for the local ones and tells rowPrices()
    // which kind of row it reads.
    for (const auto &[table, header, local] :
         {std::tuple{"tGharardadHa", "tGharardad", false}, std::tuple{"tGharardadHaLocal", "tGharardadLocal", true}}) {
        const RecordSet rows =
            d().query(QStringLiteral("SELECT h.GharardadHaSN, h.Price, h.Discount, h.DiscountPercent,"
                                     " h.Vat, h.VatPercent, h.SalePrice, h.SaleDiscountPercent"
                                     " FROM %1 h JOIN %2 g ON g.GharardadSN = h.GharardadId%3")
                          .arg(QString::fromLatin1(table), QString::fromLatin1(header),
                               local ? QString() : QStringLiteral(" WHERE g.IsProduction = 0")));
        // Without rows the loop would check nothing and the test would still pass.
        QVERIFY(rows.rowCount() > 0);
        for (int r = 0; r < rows.rowCount(); ++r) {
            QVariantMap row;
            for (const QString &c : rows.columns())
                row.insert(c, rows.value(r, c));
            // The rule used here is the one that refuses a row, so a margin between the two limits
            // is accepted. On failure the table and the row's key are printed, which is enough to
            // find the demo row.
            QVERIFY2(marginRefusal(rowPrices(row, local), margins).isEmpty(),
                     qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(table),
                                                            rows.key(r, u"GharardadHaSN").toString())));
        }
    }
}

// The test class is declared in this source file, so the generated meta-object code is included
// after it. Without that include the slots could not be found and the program would not link.
QTEST_MAIN(TestPriceLists)
#include "tst_pricelists.moc"
