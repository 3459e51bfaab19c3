// Contractor documents below the screens: the demo's documents as they
// stand; what the send-and-receive screen
// offers per status and rights, the two checks of a header save and the
// site's receipt-number rule, the status moves by rights and shown status,
// the write guards of documents, lines, notices, stock documents and their
// rows per status and user, the numbers of both series (and two
// workstations saving documents of one unit at once), the notice dates the
// printed note lists, what goes with a deleted document, and the filters
// of the send-and-receive lines report; a line or a header written while
// another workstation makes the document final (a final document keeps a
// line), and a stock document's date or rows while another makes it final.

#include "support/GoodsCodes.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Bind.h"
#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "orders/contractors/ContractorDocuments.h"
#include "orders/contractors/SendReceiveLines.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace contractors;

namespace {

// A typed null: the variant is valid and holds a null string, unlike a default QVariant, which is
// invalid. It serves both as a new value that empties a column and as the former value of a column
// that was never filled.
QVariant null()
{
    return QVariant(QMetaType::fromType<QString>());
}

// The fraction of the keys made in this test. next() joins it to a running serial for rows stored
// directly. Inserts through RowWriter send it bare, with serial 0, and the row's real key is then
// read from the result.
const Key kFraction = Key::parse(u"0.998").value();
const Key kUnit = Key::parse(u"1.101").value();
const Key kOtherUnit = Key::parse(u"2.101").value();
constexpr int kCompany = 23;
// The cases use these users for their different rights: kSuper passes most locks on final
// documents, kBuyer may write temporary ones, and kApprover is refused the writes tried with it
// here.
constexpr int kSuper = 55, kBuyer = 104, kApprover = 103;
// A member of a group of this test's own: every right on the three
// send-and-receive tables and the stock tables, not the cancel item.
constexpr int kClerk = 107;

// This target and the four after it name a table and its key column for RowWriter; the remaining
// parts stay empty. Writes that go through them meet the database's guards under the session's
// user.
const rowkit::RowWriter::Target kDocuments{
    QStringLiteral("tErsalDaryaft"), QStringLiteral("ErsalDaryaftSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kLines{
    QStringLiteral("tErsalDaryaftHa"), QStringLiteral("ErsalDaryaftHaSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kNotices{
    QStringLiteral("tElameErsalDaryaft"), QStringLiteral("ElameErsalDaryaftSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kStock{
    QStringLiteral("tMojoodiePeymankar"), QStringLiteral("MojoodiePeymankarSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kStockRows{
    QStringLiteral("tMojoodiePeymankarHa"), QStringLiteral("MojoodiePeymankarHaSN"), {}, {}, {}, {}};

// Moves an eight-digit Jalali date by a number of days by way of a day number, so month and year
// ends come out right: 14050131 and 1 give 14050201, as the first month has 31 days. The parse
// result is dereferenced without a test, so the text has to be a valid date.
QString shifted(const QString &date, int days)
{
    return jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*jalali::parse8(date)) + days));
}

} // namespace

// All cases share one database and leave their rows in it. They therefore work on keys of their
// own, read the current highest number before they expect the next, and use separate units where a
// report would otherwise list foreign rows. Qt Test runs the slots in the order declared here, and
// some cases depend on it.
class TestContractorDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // First, before the other cases add documents of their own.
    void demoDocuments();
    void commands_data();
    void commands();
    void stockCommands_data();
    void stockCommands();
    void headerChecks_data();
    void headerChecks();
    void receiptRule_data();
    void receiptRule();
    void statusMoves_data();
    void statusMoves();
    void documentGuard_data();
    void documentGuard();
    void stockGuard_data();
    void stockGuard();
    void numbers();
    void twoWorkstations();
    void noticeDates();
    void deletedDocument();
    void linesReport_data();
    void linesReport();
    void linesByGoodsCode_data();
    void linesByGoodsCode();
    void linesBesideAStatusMove_data();
    void linesBesideAStatusMove();
    void stockBesideItsStatus_data();
    void stockBesideItsStatus();

private:
    Database &db() { return m_db->main(); }
    // Sets the user on the main connection, and the setting stays until the next call. Cases
    // prepare their rows first and call this just before the write they test. A second connection
    // needs its own setSession.
    void actAs(int user) { db().setSession(Session{user, kCompany, Key::parse(u"1.111").value()}); }
    // Raises the serial before use, so the first key is serial 880001 in kFraction and no key
    // comes twice in a run.
    Key next() { return Key::compose(++m_serial, kFraction); }
    // Rows stored past the guards.
    Key addDocument(int status, Key unit = kUnit);
    Key addLine(Key document);
    Key addNotice(Key line, int kind, const QString &date);
    Key addStock(int status);
    Key addStockRow(Key stock);
    // Reads any single number, not just a count: several cases use it for a status or a document
    // number. NULL or no row comes out as 0.
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    std::unique_ptr<testsupport::TestDb> m_db;
    qint64 m_serial = 880000;
    // m_supplier is active for both units of this test and m_inactiveSupplier is active for none.
    // m_goods is the ordinary goods of the prepared lines, and m_deadGoods is a copy of it in
    // state 3.
    Key m_supplier, m_inactiveSupplier, m_goods, m_deadGoods;
    // The server's date, read once in initTestCase; prepared rows are dated with it, and the cases
    // for yesterday and tomorrow are shifted from it.
    QString m_today;
};

void TestContractorDocuments::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // Three linked rows make the clerk's group work: the group itself, its tie to a system
    // location, and the clerk's membership. The rights added below are given to this group and
    // reach the clerk through the membership.
    demo::insert(db(), QStringLiteral("Common.uUserGroup"),
                 {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
                  QStringLiteral("Sharh")},
                 {demo::key(9811, 111), demo::key(1, 111), 9811, QStringLiteral("test")});
    demo::insert(
        db(), QStringLiteral("Common.uSystemLocationGroup"),
        {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID")},
        {demo::key(9811, 111), demo::key(1, 111), demo::key(9811, 111)});
    demo::insert(db(), QStringLiteral("Common.uGroupUser"),
                 {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                  QStringLiteral("UserID")},
                 {demo::key(9811, 111), demo::key(1, 111), demo::key(9811, 111), kClerk});
    // Gives the five rights rows the serials 98101 to 98105. The item for cancelling is left out
    // on purpose: the case in which the clerk tries to cancel a final document relies on that.
    int serial = 98100;
    for (const char *item :
         {"tErsalDaryaft", "tErsalDaryaftHa", "tElameErsalDaryaft", "tMojoodiePeymankar", "tMojoodiePeymankarHa"})
        demo::insertGroupRight(db(), ++serial, 9811, demo::accessItemNo(db(), item), demo::All);
    // A supplier active for both units; one active for neither.
    m_supplier =
        db().query(QStringLiteral("SELECT MIN(a.PeymankarID) AS P FROM tKelvandarXPeymankar a"
                                  " INNER JOIN tKelvandarXPeymankar b ON b.PeymankarID = a.PeymankarID"
                                  " WHERE a.KelvandarID = ? AND a.Res2f = 1 AND b.KelvandarID = ? AND b.Res2f = 1"),
                   {kv(kUnit), kv(kOtherUnit)})
            .key(0, u"P");
    m_inactiveSupplier =
        db().query(QStringLiteral("SELECT MIN(PeymankarSN) AS P FROM tPeymankar WHERE PeymankarSN NOT IN"
                                  " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE Res2f = 1)"))
            .key(0, u"P");
    // Later cases need one supplier of each sort. If the demo data lacks either, the run ends
    // here, because Qt Test skips the test functions when initTestCase fails.
    QVERIFY(!m_supplier.isZero() && !m_inactiveSupplier.isZero());
    m_goods = db().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala ORDER BY KalaSN LIMIT 1")).key(0, u"KalaSN");
    // Goods finally inactive (state 3).
    m_deadGoods = next();
    // (the highest code: the lists by code keep their first goods)
    const qint64 code = db().scalar(QStringLiteral("SELECT MAX(KalaCode) FROM Anbar.aKala")).toLongLong() + 1;
    // The unit, group and kind are copied from m_goods, so the new goods are complete and differ
    // in what matters here by state 3. A write refused for them is then refused for the state.
    db().exec(QStringLiteral(
                  "INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID, IsActive)"
                  " SELECT ?, ?, 'كالاي از رده خارج', VahedeSanjeshID, GorooheKalaID, NoeKalaID, 3"
                  " FROM Anbar.aKala WHERE KalaSN = ?"),
              {kv(m_deadGoods), code, kv(m_goods)});
    m_today = db::serverToday(db());
    // The site asks for no contractor's receipt number unless a case says
    // so (the demo asks for one).
    db().exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DarjResidPeymankar'"));
}

// Stores a document directly in the wanted status, which the guarded path would not allow for a
// final or cancelled one. next() has to run before m_serial is read, as the document number is
// taken from the serial just used. Sender and receiver are the same supplier, active for both
// units.
Key TestContractorDocuments::addDocument(int status, Key unit)
{
    const Key k = next();
    db().exec(
        QStringLiteral("INSERT INTO tErsalDaryaft (ErsalDaryaftSN, Shomareh, Date, ErsalID, DaryaftID, KelvandarID,"
                       " Res2f) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {kv(k), int(m_serial), m_today, kv(m_supplier), kv(m_supplier), kv(unit), status});
    return k;
}

// The amount 5 is repeated as the former value when documentGuard changes a line, so the two have
// to be altered together.
Key TestContractorDocuments::addLine(Key document)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tErsalDaryaftHa (ErsalDaryaftHaSN, ErsalDaryaftID, KalaID, Meghdar)"
                             " VALUES (?, ?, ?, 5)"),
              {kv(k), kv(document), kv(m_goods)});
    return k;
}

// The kind is Sending or Receipt. The amount 1 is likewise the former value that documentGuard
// names when it changes a notice.
Key TestContractorDocuments::addNotice(Key line, int kind, const QString &date)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tElameErsalDaryaft (ElameErsalDaryaftSN, ErsalDaryaftHaID, IsDaryaft, Date,"
                             " Meghdar) VALUES (?, ?, ?, ?, 1)"),
              {kv(k), kv(line), kind, date});
    return k;
}

// Stores a stock document directly in the wanted status. The insert gives no number, since the
// cases that use it find the document by its key.
Key TestContractorDocuments::addStock(int status)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tMojoodiePeymankar (MojoodiePeymankarSN, PeymankarID, Date, Res2f)"
                             " VALUES (?, ?, ?, ?)"),
              {kv(k), kv(m_supplier), m_today, status});
    return k;
}

// The amount 3 is the former value that stockGuard names when it changes a row.
Key TestContractorDocuments::addStockRow(Key stock)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tMojoodiePeymankarHa (MojoodiePeymankarHaSN, MojoodiePeymankarID, KalaID,"
                             " Meghdar) VALUES (?, ?, ?, 3)"),
              {kv(k), kv(stock), kv(m_goods)});
    return k;
}

void TestContractorDocuments::demoDocuments()
{
    // Documents temporary, final and cancelled, each with a line and a
    // notice, numbered 1, 2, 3 in the unit; notices of both kinds.
    const RecordSet docs = db().query(QStringLiteral(
        "SELECT d.Res2f, d.Shomareh, COUNT(DISTINCT h.ErsalDaryaftHaSN) AS Lines, COUNT(e.ElameErsalDaryaftSN) AS Notices"
        " FROM tErsalDaryaft d INNER JOIN tErsalDaryaftHa h ON h.ErsalDaryaftID = d.ErsalDaryaftSN"
        " INNER JOIN tElameErsalDaryaft e ON e.ErsalDaryaftHaID = h.ErsalDaryaftHaSN"
        " GROUP BY d.ErsalDaryaftSN, d.Res2f, d.Shomareh ORDER BY d.Res2f"));
    // The inner joins drop a document without a line or without a notice, so three rows mean that
    // each of the three has both. The rows come ordered by status, which lets the list below be
    // compared directly.
    QCOMPARE(docs.rowCount(), 3);
    QList<int> statuses, numbers;
    for (int i = 0; i < docs.rowCount(); ++i) {
        statuses << docs.value(i, u"Res2f").toInt();
        numbers << docs.value(i, u"Shomareh").toInt();
    }
    QCOMPARE(statuses, (QList<int>{Temporary, Final, Cancelled}));
    // The query orders by status, and nothing ties a number to a status, so the numbers are sorted
    // before the comparison.
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, (QList<int>{1, 2, 3}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT IsDaryaft) FROM tElameErsalDaryaft")), 2);
    // None is dated after today; the final one prints with its notice dates.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE Date > ?"), {m_today}), 0);
    // Stock counts: a temporary and a final one, with rows; the final one is
    // locked for a buyer.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT m.Res2f) FROM tMojoodiePeymankar m WHERE EXISTS (SELECT 1 FROM"
                                  " tMojoodiePeymankarHa r WHERE r.MojoodiePeymankarID = m.MojoodiePeymankarSN)")),
             2);
    const QVariant final =
        db().scalar(QStringLiteral("SELECT MojoodiePeymankarSN FROM tMojoodiePeymankar WHERE Res2f = 4"));
    // From here on the writes are judged as the buyer's; the reads above do not depend on a user.
    actAs(kBuyer);
    QVERIFY(!rowkit::RowWriter::update(db(), kStock, final, {{QStringLiteral("Date"), m_today}},
                                       {{QStringLiteral("Date"), null()}}, {})
                 .ok);
}

void TestContractorDocuments::commands_data()
{
    // Offered: "نهايي", "ابطال", header Edit, Delete, lines New, Edit,
    // Delete, Print, as one text of 0 and 1; "موقت" is never offered.
    QTest::addColumn<int>("status"); // 0: no document fetched
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<bool>("tableRights");
    QTest::addColumn<bool>("cancelItem");
    QTest::addColumn<QString>("offered");
    QTest::newRow("nothing fetched") << 0 << true << true << true << QStringLiteral("00000000");
    QTest::newRow("temporary, all rights") << 1 << false << true << true << QStringLiteral("10111110");
    QTest::newRow("temporary, no rights") << 1 << false << false << true << QStringLiteral("00000000");
    QTest::newRow("final, rights, cancel item") << 4 << false << true << true << QStringLiteral("01000001");
    QTest::newRow("final, rights, no cancel item") << 4 << false << true << false << QStringLiteral("00000001");
    QTest::newRow("final, super user") << 4 << true << true << true << QStringLiteral("01111111");
    QTest::newRow("cancelled, super user") << 6 << true << true << true << QStringLiteral("00111110");
    QTest::newRow("cancelled, rights") << 6 << false << true << true << QStringLiteral("00000000");
}

void TestContractorDocuments::commands()
{
    QFETCH(int, status);
    QFETCH(bool, superUser);
    QFETCH(bool, tableRights);
    QFETCH(bool, cancelItem);
    QFETCH(QString, offered);
    // A super user is given every right here, as one would have in practice, so the rows for super
    // users test the status rules and not a missing right.
    const bool t = tableRights || superUser;
    // Filled by position: the super-user flag, the five table rights under one value, then the
    // cancel item, which varies on its own so that a final document can be tried with and without
    // it.
    const DocumentRights rights{superUser, t, t, t, t, t, cancelItem || superUser};
    // Status 0 in the data stands for no document and becomes an empty optional, for which nothing
    // may be offered, not even to a super user.
    const DocumentCommands c = documentCommands(status ? std::optional<int>(status) : std::nullopt, rights);
    QString got;
    // The order of this list fixes the meaning of the digits in the data. A final document for a
    // user with rights and the cancel item offers cancel and print, the second and the last, and
    // so gives "01000001".
    for (const bool on : {c.final, c.cancel, c.edit, c.remove, c.lineNew, c.lineEdit, c.lineDelete, c.print})
        got += on ? u'1' : u'0';
    QCOMPARE(got, offered);
    QVERIFY(!c.temporary);
}

void TestContractorDocuments::stockCommands_data()
{
    // Offered: Edit, Delete, rows New, Edit, Delete.
    QTest::addColumn<int>("status"); // 0: no document fetched
    QTest::addColumn<bool>("hasRows");
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<bool>("tableRights");
    QTest::addColumn<QString>("offered");
    QTest::newRow("nothing fetched") << 0 << true << true << true << QStringLiteral("00000");
    QTest::newRow("temporary with rows") << 1 << true << false << true << QStringLiteral("11111");
    // Without a row there is nothing to edit or delete below the header, so the last two digits
    // are 0 while a new row stays on offer. The super user's final document further down also has
    // no rows, yet gets all five.
    QTest::newRow("temporary, no row yet") << 1 << false << false << true << QStringLiteral("11100");
    QTest::newRow("temporary, no rights") << 1 << true << false << false << QStringLiteral("00000");
    QTest::newRow("final, rights") << 4 << true << false << true << QStringLiteral("00000");
    QTest::newRow("final, super user") << 4 << false << true << true << QStringLiteral("11111");
    QTest::newRow("reserved 2, super user") << 2 << true << true << false << QStringLiteral("11111");
}

void TestContractorDocuments::stockCommands()
{
    QFETCH(int, status);
    QFETCH(bool, hasRows);
    QFETCH(bool, superUser);
    QFETCH(bool, tableRights);
    QFETCH(QString, offered);
    // The super-user flag is not mixed into the table rights here, unlike in commands(). The row
    // with status 2 has no table rights and still expects everything, which shows that the flag is
    // enough by itself.
    const bool t = tableRights;
    // The namespace has to be written out: inside this member function the plain name would find
    // the test's own stockCommands.
    const StockCommands c = contractors::stockCommands(status ? std::optional<int>(status) : std::nullopt, hasRows,
                                                       {superUser, t, t, t, t, t});
    QString got;
    // Joins the offers in the order named in the data: edit, delete, new row, edit row, delete
    // row. A temporary document without rows gives "11100".
    for (const bool on : {c.edit, c.remove, c.rowNew, c.rowEdit, c.rowDelete})
        got += on ? u'1' : u'0';
    QCOMPARE(got, offered);
}

void TestContractorDocuments::headerChecks_data()
{
    QTest::addColumn<int>("daysAfterToday");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QStringList>("refusals");
    QTest::newRow("today, no rule") << 0 << false << QString() << QStringList();
    QTest::newRow("yesterday, rule, number") << -1 << true << QStringLiteral("12") << QStringList();
    QTest::newRow("tomorrow") << 1 << false << QString() << QStringList{kDateAfterToday};
    // A number made of blanks counts as missing, so testing for an empty text alone would not do.
    QTest::newRow("rule, blank number") << 0 << true << QStringLiteral("  ") << QStringList{kNoReceiptNumber};
    // Both checks run in one save and both refusals are reported, the date first; the comparison
    // depends on that order.
    QTest::newRow("both in one save") << 1 << true << QString() << QStringList{kDateAfterToday, kNoReceiptNumber};
}

void TestContractorDocuments::headerChecks()
{
    QFETCH(int, daysAfterToday);
    QFETCH(bool, required);
    QFETCH(QString, receipt);
    QFETCH(QStringList, refusals);
    // Passes the document's date, the receipt number, today and the site's rule, by position. With
    // 1 day after today and the rule off, the date check alone answers.
    QCOMPARE(headerRefusals({shifted(m_today, daysAfterToday), receipt, m_today, required}), refusals);
}

void TestContractorDocuments::receiptRule_data()
{
    QTest::addColumn<QVariant>("value"); // invalid: no row
    QTest::addColumn<bool>("required");
    QTest::newRow("no row") << QVariant() << false;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(0) << false;
    // A null of type int is still a valid QVariant, so this case stores a row whose value is NULL,
    // while the first case stores no row. Being last, it also leaves the site not asking for a
    // number, which the later cases count on.
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<int>()) << false;
}

void TestContractorDocuments::receiptRule()
{
    QFETCH(QVariant, value);
    QFETCH(bool, required);
    // Each data row starts without the preference; the row left by the one before would otherwise
    // decide the answer or stand beside the new one.
    db().exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DarjResidPeymankar'"));
    if (value.isValid())
        db().exec(
            QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES ('DarjResidPeymankar', ?)"),
            {value});
    QCOMPARE(receiptNumberRequired(db()), required);
}

void TestContractorDocuments::statusMoves_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<bool>("moves");
    // A local struct keeps each case on one line, and the loop below spreads it over the columns.
    // The field shown is the status the user's screen had when the button was pressed. In the last
    // case the document is at 1 while the screen showed 4, so the move is refused.
    struct Case {
        const char *name;
        int from, to, shown, user;
        bool withLine, moves;
    };
    const Case cases[] = {
        {"buyer makes final", 1, 4, 1, kBuyer, true, true},
        {"clerk makes final", 1, 4, 1, kClerk, true, true},
        {"no line, not final", 1, 4, 1, kBuyer, false, false},
        {"approver may not", 1, 4, 1, kApprover, true, false},
        {"buyer cancels", 4, 6, 4, kBuyer, true, true},
        {"clerk lacks the cancel item", 4, 6, 4, kClerk, true, false},
        {"super user cancels", 4, 6, 4, kSuper, true, true},
        {"never back to temporary", 4, 1, 4, kSuper, true, false},
        {"a temporary one is not cancelled", 1, 6, 1, kSuper, true, false},
        {"a cancelled one stays", 6, 4, 6, kSuper, true, false},
        {"stale shown status", 1, 4, 4, kBuyer, true, false},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.from << c.to << c.shown << c.user << c.withLine << c.moves;
}

void TestContractorDocuments::statusMoves()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, shown);
    QFETCH(int, user);
    QFETCH(bool, withLine);
    QFETCH(bool, moves);
    // The document and its line are stored before the user is set, so what the user may do affects
    // the procedure call alone.
    const Key document = addDocument(from);
    if (withLine)
        addLine(document);
    actAs(user);
    // The arguments go by position: the document, the status wanted, the status shown. The
    // procedure can refuse a move when the shown status is no longer the stored one.
    const ProcedureResult r =
        Procedures::callPositional(db(), QStringLiteral("_sp_ChangeVaziyatErsalDaryaft"), {kv(document), to, shown});
    // Compares the outcome with the expectation instead of asking for success, as most cases here
    // are refusals. The procedure's error text is printed if the two differ.
    QVERIFY2(r.ok == moves, qPrintable(r.error));
    // A refused move must also leave the stored status as it was, so the expected value falls back
    // to the starting one.
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {kv(document)}),
             moves ? to : from);
    // Finishing writes no warehouse document.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE ErsalDaryaftSN = ? AND (R_SanadID IS NOT NULL"
                             " OR H_SanadID IS NOT NULL)"),
              {kv(document)}),
        0);
}

void TestContractorDocuments::documentGuard_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    const char *writes[] = {"header",      "delete",     "new line", "line",
                            "delete line", "new notice", "notice",   "delete notice"};
    // Builds 48 rows: three statuses, two users and eight writes. A temporary document can be
    // written by both users, and a final or cancelled one by the super user alone, except for its
    // notices, which stay open to both. With status 4 and the buyer, "notice" is written and
    // "line" is refused.
    for (const int status : {1, 4, 6})
        for (const int user : {kBuyer, kSuper})
            for (const char *write : writes) {
                // Matches "new notice", "notice" and "delete notice" alike, the three writes whose
                // permission does not depend on the document's status.
                const bool notice = QByteArray(write).contains("notice");
                QTest::addRow("status %d, user %d, %s", status, user, write)
                    << status << user << QString::fromLatin1(write) << (status == 1 || user == kSuper || notice);
            }
    QTest::newRow("approver edits a temporary one") << 1 << kApprover << QStringLiteral("header") << false;
    QTest::newRow("approver adds a notice") << 1 << kApprover << QStringLiteral("new notice") << false;
    QTest::newRow("approver deletes a notice") << 1 << kApprover << QStringLiteral("delete notice") << false;
    // The status moves forward only by its buttons; the super user's save
    // of a final document stores 1.
    QTest::newRow("final by a data view") << 1 << kSuper << QStringLiteral("status 4") << false;
    QTest::newRow("super user's save stores 1") << 4 << kSuper << QStringLiteral("status 1") << true;
    QTest::newRow("buyer's save of a final one") << 4 << kBuyer << QStringLiteral("status 1") << false;
    QTest::newRow("a number by hand") << 1 << kSuper << QStringLiteral("number") << false;
    QTest::newRow("a warehouse link by hand") << 1 << kSuper << QStringLiteral("link") << false;
    QTest::newRow("dated tomorrow") << 1 << kBuyer << QStringLiteral("tomorrow") << false;
    QTest::newRow("dated today") << 1 << kBuyer << QStringLiteral("today") << true;
    QTest::newRow("a notice of a third kind") << 1 << kBuyer << QStringLiteral("notice kind 2") << false;
    // A document that is not temporary keeps a line.
    QTest::newRow("the super user deletes a final one's last line")
        << 4 << kSuper << QStringLiteral("delete the last line") << false;
    QTest::newRow("the super user deletes a cancelled one's last line")
        << 6 << kSuper << QStringLiteral("delete the last line") << false;
    QTest::newRow("a temporary one's last line") << 1 << kBuyer << QStringLiteral("delete the last line") << true;
    // What the screen's lists offer: parties active for the unit, goods not
    // finally inactive; the contractor's receipt number where the site asks.
    QTest::newRow("a sender not active for the unit") << 1 << kBuyer << QStringLiteral("inactive sender") << false;
    QTest::newRow("a receiver active for the unit") << 1 << kBuyer << QStringLiteral("active receiver") << true;
    QTest::newRow("a line of goods finally inactive") << 1 << kBuyer << QStringLiteral("dead goods") << false;
    // The reports and the printed note list a line by its goods and its
    // document's parties.
    QTest::newRow("the sender emptied") << 1 << kBuyer << QStringLiteral("no sender") << false;
    QTest::newRow("a new line without goods") << 1 << kBuyer << QStringLiteral("new line without goods") << false;
    QTest::newRow("a line's goods emptied") << 1 << kBuyer << QStringLiteral("goods emptied") << false;
    QTest::newRow("the site asks for a receipt number: none")
        << 1 << kBuyer << QStringLiteral("no receipt number") << false;
    QTest::newRow("the site asks for a receipt number: given")
        << 1 << kBuyer << QStringLiteral("receipt number") << true;
}

// Prepares a document in the given status, performs the one write named in the data as the given
// user, and compares success or refusal with the expectation. The names in the data and the chain
// of branches below belong together.
void TestContractorDocuments::documentGuard()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, written);
    const Key document = addDocument(status);
    // This line is the target of the line writes and carries the notice. The second line added
    // below keeps the rule about a last line out of the cases that test something else.
    const Key line = addLine(document);
    const Key notice = addNotice(line, Receipt, m_today);
    // Beside it another line, but where its last line is the write.
    if (write != u"delete the last line")
        addLine(document);
    actAs(user);
    // Updates one column of the document and passes the value it had before. That value has to
    // agree with what addDocument stored, which is why columns it leaves empty are given null()
    // here.
    const auto header = [&](const QString &column, const QVariant &value, const QVariant &was) {
        return rowkit::RowWriter::update(db(), kDocuments, kv(document), {{column, value}}, {{column, was}}, {});
    };
    // The kind is a parameter so that the same insert serves the permitted Sending notice and the
    // refused kind 2; everything else in the row is valid.
    const auto newNotice = [&](int kind) {
        return rowkit::RowWriter::insert(db(), kNotices,
                                         {{QStringLiteral("ElameErsalDaryaftSN"), kv(kFraction)},
                                          {QStringLiteral("ErsalDaryaftHaID"), kv(line)},
                                          {QStringLiteral("IsDaryaft"), kind},
                                          {QStringLiteral("Date"), m_today},
                                          {QStringLiteral("Meghdar"), 2}});
    };
    // Each branch below replaces this result. A write name added to the data needs a branch of its
    // own, or nothing is written and the empty result is what gets compared.
    rowkit::RowWriter::Result r;
    if (write == u"header")
        r = header(QStringLiteral("Res5f"), QStringLiteral("x"), null());
    else if (write == u"delete")
        r = rowkit::RowWriter::remove(db(), kDocuments, kv(document), {});
    else if (write == u"new line")
        r = rowkit::RowWriter::insert(db(), kLines,
                                      {{QStringLiteral("ErsalDaryaftHaSN"), kv(kFraction)},
                                       {QStringLiteral("ErsalDaryaftID"), kv(document)},
                                       {QStringLiteral("KalaID"), kv(m_goods)},
                                       {QStringLiteral("Meghdar"), 1}});
    else if (write == u"line")
        r = rowkit::RowWriter::update(db(), kLines, kv(line), {{QStringLiteral("Meghdar"), 7}},
                                      {{QStringLiteral("Meghdar"), 5}}, {});
    else if (write == u"delete line" || write == u"delete the last line")
        r = rowkit::RowWriter::remove(db(), kLines, kv(line), {});
    else if (write == u"notice")
        r = rowkit::RowWriter::update(db(), kNotices, kv(notice), {{QStringLiteral("Meghdar"), 3}},
                                      {{QStringLiteral("Meghdar"), 1}}, {});
    else if (write == u"delete notice")
        r = rowkit::RowWriter::remove(db(), kNotices, kv(notice), {});
    else if (write == u"new notice")
        r = newNotice(Sending);
    else if (write == u"notice kind 2")
        r = newNotice(2);
    else if (write == u"status 4")
        r = header(QStringLiteral("Res2f"), 4, status);
    else if (write == u"status 1")
        r = header(QStringLiteral("Res2f"), 1, status);
    else if (write == u"number")
        r = header(QStringLiteral("Shomareh"), 999, null());
    else if (write == u"link")
        r = header(QStringLiteral("H_SanadID"), kv(next()), null());
    else if (write == u"tomorrow")
        r = header(QStringLiteral("Date"), shifted(m_today, 1), m_today);
    else if (write == u"today")
        r = header(QStringLiteral("Date"), m_today, m_today);
    else if (write == u"inactive sender")
        r = header(QStringLiteral("ErsalID"), kv(m_inactiveSupplier), kv(m_supplier));
    else if (write == u"active receiver")
        r = header(QStringLiteral("DaryaftID"), kv(m_supplier), kv(m_supplier));
    else if (write == u"dead goods")
        r = rowkit::RowWriter::update(db(), kLines, kv(line), {{QStringLiteral("KalaID"), kv(m_deadGoods)}},
                                      {{QStringLiteral("KalaID"), kv(m_goods)}}, {});
    else if (write == u"no sender")
        r = header(QStringLiteral("ErsalID"), null(), kv(m_supplier));
    else if (write == u"goods emptied")
        r = rowkit::RowWriter::update(db(), kLines, kv(line), {{QStringLiteral("KalaID"), null()}},
                                      {{QStringLiteral("KalaID"), kv(m_goods)}}, {});
    else if (write == u"new line without goods")
        r = rowkit::RowWriter::insert(db(), kLines,
                                      {{QStringLiteral("ErsalDaryaftHaSN"), kv(kFraction)},
                                       {QStringLiteral("ErsalDaryaftID"), kv(document)},
                                       {QStringLiteral("Meghdar"), 1}});
    else if (write.endsWith(u"receipt number")) {
        // Turns the site's rule on for this single write. The first delete makes sure that one row
        // exists afterwards, and the delete after the write turns the rule off again, so the
        // header saves of later cases are not refused for a missing number.
        db().exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DarjResidPeymankar'"));
        db().exec(
            QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES ('DarjResidPeymankar', 1)"));
        // Both write names end in "receipt number" and share this branch; the one that begins with
        // "no" sends a blank number, the other "R-77".
        r = header(QStringLiteral("ShomarehSanad"), write.startsWith(u"no") ? QString() : QStringLiteral("R-77"),
                   null());
        db().exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DarjResidPeymankar'"));
    }
    // The expectation is compared with the outcome in both directions, so a write that should have
    // been refused fails the case just as an unexpected refusal does.
    QVERIFY2(r.ok == written, qPrintable(r.error));
    // Reads the status back: 1 if the save was accepted, otherwise the one the document started
    // with. For the super user's save of a final document this proves that 1 was really stored in
    // place of 4.
    if (write == u"status 1")
        QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {kv(document)}),
                 written ? 1 : status);
    // Success alone does not show what happened to the row, so the table is asked: no row is left
    // after a permitted delete, and one remains after a refusal.
    if (write == u"delete")
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {kv(document)}),
                 written ? 0 : 1);
}

void TestContractorDocuments::stockGuard_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    // Builds 30 rows: three statuses, two users and five writes. Status 2 is expected to lock the
    // clerk out in the same way as the final status 4, and the super user is held back by neither.
    for (const int status : {1, 4, 2})
        for (const int user : {kClerk, kSuper})
            for (const char *write : {"date", "delete", "new row", "row", "delete row"})
                QTest::addRow("status %d, user %d, %s", status, user, write)
                    << status << user << QString::fromLatin1(write) << (status == 1 || user == kSuper);
    // The user makes a count final by its status and a save; then it is
    // the super user's.
    QTest::newRow("clerk makes it final") << 1 << kClerk << QStringLiteral("status 4") << true;
    QTest::newRow("clerk takes it back") << 4 << kClerk << QStringLiteral("status 1") << false;
    QTest::newRow("super user takes it back") << 4 << kSuper << QStringLiteral("status 1") << true;
    // The status itself is refused here and not the user: even the super user cannot store 6 in a
    // stock document.
    QTest::newRow("no status 6") << 1 << kSuper << QStringLiteral("status 6") << false;
    QTest::newRow("dated tomorrow") << 1 << kClerk << QStringLiteral("tomorrow") << false;
    QTest::newRow("approver") << 1 << kApprover << QStringLiteral("row") << false;
    QTest::newRow("to another contractor") << 1 << kSuper << QStringLiteral("contractor") << false;
    QTest::newRow("a row of goods finally inactive") << 1 << kClerk << QStringLiteral("dead goods") << false;
}

void TestContractorDocuments::stockGuard()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, written);
    const Key stock = addStock(status);
    // The target of the writes "row" and "delete row"; the other writes leave it as it is.
    const Key row = addStockRow(stock);
    actAs(user);
    // Like its namesake in documentGuard, this changes one column and passes its former value,
    // which has to be the one addStock stored.
    const auto header = [&](const QString &column, const QVariant &value, const QVariant &was) {
        return rowkit::RowWriter::update(db(), kStock, kv(stock), {{column, value}}, {{column, was}}, {});
    };
    // The branch for status writes reads the wanted status out of the name: "status " has seven
    // characters, so mid(7) of "status 4" leaves "4". Further status cases therefore need a row in
    // the data and no new branch.
    rowkit::RowWriter::Result r;
    if (write == u"date")
        r = header(QStringLiteral("Date"), shifted(m_today, -1), m_today);
    else if (write == u"tomorrow")
        r = header(QStringLiteral("Date"), shifted(m_today, 1), m_today);
    else if (write == u"delete")
        r = rowkit::RowWriter::remove(db(), kStock, kv(stock), {});
    else if (write == u"new row")
        r = rowkit::RowWriter::insert(db(), kStockRows,
                                      {{QStringLiteral("MojoodiePeymankarHaSN"), kv(kFraction)},
                                       {QStringLiteral("MojoodiePeymankarID"), kv(stock)},
                                       {QStringLiteral("KalaID"), kv(m_goods)},
                                       {QStringLiteral("Meghdar"), 1}});
    else if (write == u"row")
        r = rowkit::RowWriter::update(db(), kStockRows, kv(row), {{QStringLiteral("Meghdar"), 9}},
                                      {{QStringLiteral("Meghdar"), 3}}, {});
    else if (write == u"delete row")
        r = rowkit::RowWriter::remove(db(), kStockRows, kv(row), {});
    else if (write.startsWith(u"status "))
        r = header(QStringLiteral("Res2f"), write.mid(7).toInt(), status);
    else if (write == u"contractor")
        r = header(QStringLiteral("PeymankarID"), kv(next()), kv(m_supplier));
    else if (write == u"dead goods")
        r = rowkit::RowWriter::insert(db(), kStockRows,
                                      {{QStringLiteral("MojoodiePeymankarHaSN"), kv(kFraction)},
                                       {QStringLiteral("MojoodiePeymankarID"), kv(stock)},
                                       {QStringLiteral("KalaID"), kv(m_deadGoods)},
                                       {QStringLiteral("Meghdar"), 1}});
    QVERIFY2(r.ok == written, qPrintable(r.error));
}

void TestContractorDocuments::numbers()
{
    actAs(kBuyer);
    // Saves a temporary document as a screen would, without a number, and returns the number it
    // was given. A refused save returns -1, which cannot match an expected number.
    const auto save = [&](Key unit) {
        const auto r = rowkit::RowWriter::insert(db(), kDocuments,
                                                 {{QStringLiteral("ErsalDaryaftSN"), kv(kFraction)},
                                                  {QStringLiteral("Date"), m_today},
                                                  {QStringLiteral("ErsalID"), kv(m_supplier)},
                                                  {QStringLiteral("DaryaftID"), kv(m_supplier)},
                                                  {QStringLiteral("KelvandarID"), kv(unit)},
                                                  {QStringLiteral("Res2f"), 1}});
        // The key sent was the bare fraction, so the stored row has to be found by the key that
        // comes back in the result.
        return r.ok
            ? db().scalar(QStringLiteral("SELECT Shomareh FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {r.key})
                  .toInt()
            : -1;
    };
    // The highest numbers are read first because earlier cases have left documents behind, some
    // numbered from the running serial. If the highest is 880040, the next two saves must give
    // 880041 and 880042.
    const int top = count(QStringLiteral("SELECT COALESCE(MAX(Shomareh), 0) FROM tErsalDaryaft WHERE KelvandarID = ?"),
                          {kv(kUnit)});
    const int otherTop = count(
        QStringLiteral("SELECT COALESCE(MAX(Shomareh), 0) FROM tErsalDaryaft WHERE KelvandarID = ?"), {kv(kOtherUnit)});
    QCOMPARE(save(kUnit), top + 1);
    QCOMPARE(save(kUnit), top + 2);
    // Another unit runs its own series.
    QCOMPARE(save(kOtherUnit), otherTop + 1);
    // Stock documents: one series over every contractor.
    const int stockTop = count(QStringLiteral("SELECT COALESCE(MAX(Shomareh), 0) FROM tMojoodiePeymankar"));
    // Counts from 1 so that the first save is compared with stockTop + 1 and the second with
    // stockTop + 2.
    for (int i = 1; i <= 2; ++i) {
        const auto r = rowkit::RowWriter::insert(db(), kStock,
                                                 {{QStringLiteral("MojoodiePeymankarSN"), kv(kFraction)},
                                                  {QStringLiteral("PeymankarID"), kv(m_supplier)},
                                                  {QStringLiteral("Date"), m_today},
                                                  {QStringLiteral("Res2f"), 1}});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(
            count(QStringLiteral("SELECT Shomareh FROM tMojoodiePeymankar WHERE MojoodiePeymankarSN = ?"), {r.key}),
            stockTop + i);
    }
}

void TestContractorDocuments::twoWorkstations()
{
    // The case needs two transactions writing at the same time, which the other database cannot
    // provide.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Two workstations save documents of one unit at once, round after
    // round: every document gets a number of its own.
    constexpr int rounds = 10;
    // Each workstation writes over its own connection, so the session is set on w and not through
    // actAs, which reaches the main connection alone. A failure is handed back as text and checked
    // after both have finished.
    const auto work = [&](Database &w, int, QString &error) {
        w.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
        const auto r = rowkit::RowWriter::insert(w, kDocuments,
                                                 {{QStringLiteral("ErsalDaryaftSN"), kv(kFraction)},
                                                  {QStringLiteral("Date"), m_today},
                                                  {QStringLiteral("ErsalID"), kv(m_supplier)},
                                                  {QStringLiteral("DaryaftID"), kv(m_supplier)},
                                                  {QStringLiteral("KelvandarID"), kv(kOtherUnit)},
                                                  {QStringLiteral("Res2f"), 1}});
        if (!r.ok)
            error = r.error;
    };
    // Taken before the run because the unit already holds documents. With 2 workstations and 10
    // rounds the count has to grow by 20.
    const int before =
        count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE KelvandarID = ?"), {kv(kOtherUnit)});
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE KelvandarID = ?"), {kv(kOtherUnit)}),
             before + 2 * rounds);
    // Equal to the plain count above exactly when no number occurs twice in the unit. A lost
    // document would show in the first comparison, a shared number in this one.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT Shomareh) FROM tErsalDaryaft WHERE KelvandarID = ?"),
                   {kv(kOtherUnit)}),
             before + 2 * rounds);
}

void TestContractorDocuments::noticeDates()
{
    // Two lines; receipts on two days (one day twice), a sending notice on
    // a third: each kind lists its own days once, ascending.
    const Key document = addDocument(Final);
    // The notices are spread over both lines, so the lists have to be gathered for the whole
    // document and not for one line.
    const Key a = addLine(document), b = addLine(document);
    addNotice(a, Receipt, QStringLiteral("14050310"));
    addNotice(b, Receipt, QStringLiteral("14050302"));
    addNotice(b, Receipt, QStringLiteral("14050310"));
    addNotice(a, Sending, QStringLiteral("14050301"));
    const Key empty = addDocument(Temporary);
    // The two expressions are put in by a single arg() call with two arguments, which replaces
    // both markers in one pass, so text inserted for the first is not searched for the second.
    const QString sql =
        QStringLiteral("SELECT %1 AS Ersal, %2 AS Daryaft FROM tErsalDaryaft d WHERE d.ErsalDaryaftSN = ?")
            .arg(noticeDatesSql(db(), QStringLiteral("d.ErsalDaryaftSN"), Sending),
                 noticeDatesSql(db(), QStringLiteral("d.ErsalDaryaftSN"), Receipt));
    RecordSet rs = db().query(sql, {kv(document)});
    // The dates are stored as eight digits and shown with slashes: 14050301 becomes 1405/03/01. It
    // is missing from the receipt list below, as it belongs to the other kind.
    QCOMPARE(rs.text(0, u"Ersal"), QStringLiteral("1405/03/01"));
    // 14050310 was entered for each of the two lines and appears once. 14050302 was entered later
    // than the first of them and still comes first.
    QCOMPARE(rs.text(0, u"Daryaft"), QStringLiteral("1405/03/02, 1405/03/10"));
    rs = db().query(sql, {kv(empty)});
    // A document without lines has no dates to list and must give an empty text. The comparison
    // treats a null QString and an empty one as equal.
    QCOMPARE(rs.text(0, u"Daryaft"), QString());
}

void TestContractorDocuments::deletedDocument()
{
    // Lines and notices go with their document; rows with their stock
    // document.
    const Key document = addDocument(Temporary);
    addNotice(addLine(document), Sending, m_today);
    const Key stock = addStock(Temporary);
    addStockRow(stock);
    // The buyer may delete both documents because they are temporary; the lines, notices and rows
    // are not deleted by the test itself.
    actAs(kBuyer);
    QVERIFY(rowkit::RowWriter::remove(db(), kDocuments, kv(document), {}).ok);
    QVERIFY(rowkit::RowWriter::remove(db(), kStock, kv(stock), {}).ok);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaftHa WHERE ErsalDaryaftID = ?"), {kv(document)}), 0);
    // The deleted document's notices can no longer be reached through its lines, so the whole
    // table is searched for notices whose line does not exist.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tElameErsalDaryaft e WHERE NOT EXISTS (SELECT 1 FROM"
                                  " tErsalDaryaftHa h WHERE h.ErsalDaryaftHaSN = e.ErsalDaryaftHaID)")),
             0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tMojoodiePeymankarHa WHERE MojoodiePeymankarID = ?"), {kv(stock)}),
        0);
}

void TestContractorDocuments::linesReport_data()
{
    // A unit of this test's own: document A (10th, first supplier to the
    // second, temporary) with two lines of the lower goods code, B (20th,
    // back, cancelled) with one of the higher; C of another unit.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("toLowerGoods");
    QTest::addColumn<int>("sender"); // 0 anyone, 1 first supplier, 2 second
    QTest::addColumn<int>("receiver");
    QTest::addColumn<QStringList>("rows"); // status text per row, in order
    // The status texts serve as marks for the documents: the temporary document A gives the first
    // and the cancelled document B the second, so a list of texts tells which lines were reported
    // and in what order.
    const QString a = QStringLiteral("موقت"), b = QStringLiteral("باطل");
    QTest::newRow("the whole range") << "14050101"
                                     << "14050131" << false << 0 << 0 << QStringList{a, a, b};
    QTest::newRow("from after to") << "14050131"
                                   << "14050101" << false << 0 << 0 << QStringList();
    QTest::newRow("up to the 15th") << "14050101"
                                    << "14050115" << false << 0 << 0 << QStringList{a, a};
    QTest::newRow("only a to goods code") << "14050101"
                                          << "14050131" << true << 0 << 0 << QStringList{a, a};
    QTest::newRow("sender") << "14050101"
                            << "14050131" << false << 2 << 0 << QStringList{b};
    QTest::newRow("receiver") << "14050101"
                              << "14050131" << false << 0 << 2 << QStringList{a, a};
    // A runs from the first supplier to the second and B the other way round, so the first
    // supplier as both sender and receiver fits neither. Both conditions have to hold together.
    QTest::newRow("both, none such") << "14050101"
                                     << "14050131" << false << 1 << 1 << QStringList();
}

void TestContractorDocuments::linesReport()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, toLowerGoods);
    QFETCH(int, sender);
    QFETCH(int, receiver);
    QFETCH(QStringList, rows);
    // A unit used by no other case here, so the report cannot pick up documents they have left
    // behind.
    const Key unit = Key::parse(u"7.101").value();
    // Ordered by code, so index 0 is the lower goods and index 1 the higher. They are read again
    // for each data row while the lines are stored once, so the two lowest codes must stay the
    // same throughout the case.
    const RecordSet goods =
        db().query(QStringLiteral("SELECT KalaSN, KalaCode FROM Anbar.aKala ORDER BY KalaCode LIMIT 2"));
    const RecordSet suppliers =
        db().query(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN LIMIT 2"));
    const QVariant s1 = suppliers.value(0, u"PeymankarSN"), s2 = suppliers.value(1, u"PeymankarSN");
    // The function runs once for each data row against the same database. The documents are stored
    // on the first pass alone; storing them again would repeat every line in the report.
    if (!count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE KelvandarID = ?"), {kv(unit)})) {
        // Takes its own date and parties, which addDocument fixes to today and one supplier. As
        // there, the key is made first and the number is then taken from the serial.
        const auto document = [&](Key u, const char *date, const QVariant &from, const QVariant &to, int status) {
            const Key k = next();
            db().exec(QStringLiteral("INSERT INTO tErsalDaryaft (ErsalDaryaftSN, Shomareh, Date, ErsalID, DaryaftID,"
                                     " KelvandarID, Res2f) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {kv(k), int(m_serial), QString::fromLatin1(date), from, to, kv(u), status});
            return k;
        };
        // The second argument picks the goods: 0 for the lower code, 1 for the higher.
        const auto line = [&](Key document, int which) {
            db().exec(QStringLiteral("INSERT INTO tErsalDaryaftHa (ErsalDaryaftHaSN, ErsalDaryaftID, KalaID, Meghdar)"
                                     " VALUES (?, ?, ?, 1)"),
                      {kv(next()), kv(document), goods.value(which, u"KalaSN")});
        };
        const Key a = document(unit, "14050110", s1, s2, Temporary);
        line(a, 0);
        line(a, 0);
        line(document(unit, "14050120", s2, s1, Cancelled), 1);
        // Dated inside the range and with the lower goods, so apart from its unit it would match
        // several of the filters. It must not appear in the expected rows.
        line(document(kOtherUnit, "14050112", s1, s2, Final), 0);
    }
    // Starts with no goods bounds. The upper bound is set in one case alone, which shows that an
    // upper bound works without a lower one.
    SendReceiveLinesFilter f;
    f.unit = unit;
    f.fromDate = from;
    f.toDate = to;
    if (toLowerGoods)
        f.toGoods = goods.text(0, u"KalaCode");
    // Translates the numbers in the data into filter values. Index 0 is an invalid QVariant, which
    // leaves that party unrestricted.
    const QVariant parties[] = {QVariant(), s1, s2};
    f.sender = parties[sender];
    f.receiver = parties[receiver];
    const db::ReportQuery q = sendReceiveLinesQuery(f);
    const RecordSet rs = db().query(q.sql(), q.params());
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i)
        got << rs.text(i, u"Vaziyat");
    // The list is not sorted before the comparison, so the order of the report's rows is tested
    // too: A, dated the 10th, comes before B, dated the 20th.
    QCOMPARE(got, rows);
}

void TestContractorDocuments::linesByGoodsCode_data()
{
    testsupport::addGoodsCodeRangeRows();
}

// The send-and-receive lines' goods range takes the goods whose codes lie
// between the bounds as numbers.
void TestContractorDocuments::linesByGoodsCode()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    // Again a unit of its own, so the goods listed are just those stored below.
    const Key unit = Key::parse(u"8.101").value();
    // Stored on the first data row and reused by the others, which keeps each goods code in the
    // report once.
    if (!count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft WHERE KelvandarID = ?"), {kv(unit)})) {
        const Key document = addDocument(Final, unit);
        // Each code gets its own goods and one line, so the codes in the report show directly
        // which goods passed the range.
        for (const qint64 code : testsupport::kFarApartCodes) {
            const Key goods = next();
            testsupport::addCodedGoods(db(), kv(goods), code, kv(m_goods));
            db().exec(QStringLiteral("INSERT INTO tErsalDaryaftHa (ErsalDaryaftHaSN, ErsalDaryaftID, KalaID, Meghdar)"
                                     " VALUES (?, ?, ?, 1)"),
                      {kv(next()), kv(document), kv(goods)});
        }
    }
    SendReceiveLinesFilter f;
    f.unit = unit;
    // The dates span far more than the test's single document, dated today, so the goods bounds
    // alone decide what is listed.
    f.fromDate = QStringLiteral("13000101");
    f.toDate = QStringLiteral("19991229");
    f.fromGoods = from;
    f.toGoods = to;
    const db::ReportQuery q = sendReceiveLinesQuery(f);
    const RecordSet rs = db().query(q.sql(), q.params());
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i)
        got << QString::number(rs.integer(i, u"KalaCode"));
    // Sorted as text, so the expected lists have to be in text order too, where "100" stands
    // before "20".
    got.sort();
    QCOMPARE(got, listed);
}

void TestContractorDocuments::linesBesideAStatusMove_data()
{
    // A temporary document with one line (or none); the first workstation
    // writes and holds its transaction while the second writes (on SQLite
    // the two writes follow each other).
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondDone");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    // The delete comes first and takes the last line, so the document can no longer be made final:
    // it stays temporary with no line.
    QTest::newRow("the only line deleted while the document is made final") << true << "delete the line"
                                                                            << "final" << false << int(Temporary) << 0;
    // The reverse order of the case above: once the document is final, the buyer may not remove
    // its line, so the line remains.
    QTest::newRow("made final while its only line is deleted") << true << "final"
                                                               << "delete the line" << false << int(Final) << 1;
    // The document has no line at the start. Finalising succeeds because it takes into account the
    // line that the first workstation has just written.
    QTest::newRow("a first line added while the document is made final") << false << "add a line"
                                                                         << "final" << true << int(Final) << 1;
    QTest::newRow("made final while a line is added") << true << "final"
                                                      << "add a line" << false << int(Final) << 1;
    QTest::newRow("made final while its header is edited") << true << "final"
                                                           << "edit the header" << false << int(Final) << 1;
    // Editing the header does not stand in the way of finalising, so here both writes succeed.
    QTest::newRow("its header edited while it is made final") << true << "edit the header"
                                                              << "final" << true << int(Final) << 1;
}

void TestContractorDocuments::linesBesideAStatusMove()
{
    QFETCH(bool, withLine);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondDone);
    QFETCH(int, status);
    QFETCH(int, lines);
    const Key document = addDocument(Temporary);
    // The zero key stands for no line. It is used by the delete alone, and the cases that delete
    // start with a line.
    const Key line = withLine ? addLine(document) : Key();
    // Performs the named write on whichever connection it is given and returns the error text,
    // empty on success. The session is set on every call because the connection may not be the
    // main one, and both workstations act as the buyer.
    const auto write = [&](Database &d, const QString &what) {
        d.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
        if (what == u"final") {
            // Finalising goes through the status procedure, with Temporary as the status shown, as
            // on a screen opened before the other workstation wrote.
            const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("_sp_ChangeVaziyatErsalDaryaft"),
                                                                 {kv(document), int(Final), int(Temporary)});
            return r.ok ? QString() : r.error;
        }
        if (what == u"edit the header") {
            const auto r = rowkit::RowWriter::update(d, kDocuments, kv(document),
                                                     {{QStringLiteral("Res5f"), QStringLiteral("اصلاح")}}, {}, {});
            return r.ok ? QString() : r.error;
        }
        // Any name not handled so far and other than "delete the line" ends up as the insert, so a
        // new kind of write has to be told apart before this point.
        const auto r = what == u"delete the line"
            ? rowkit::RowWriter::remove(d, kLines, kv(line), {})
            : rowkit::RowWriter::insert(d, kLines,
                                        {{QStringLiteral("ErsalDaryaftHaSN"), kv(kFraction)},
                                         {QStringLiteral("ErsalDaryaftID"), kv(document)},
                                         {QStringLiteral("KalaID"), kv(m_goods)},
                                         {QStringLiteral("Meghdar"), 2}});
        return r.ok ? QString() : r.error;
    };
    // Returns the error texts of both writes. The first has no one ahead of it and must succeed in
    // every case; the second depends on what the first has left.
    const auto told = testsupport::writeBeside(db(), m_db->server(), write, first, second);
    QVERIFY2(told.first.isEmpty(), qPrintable(told.first));
    QVERIFY2(told.second.isEmpty() == secondDone, qPrintable(told.second));
    // Status and line count are read after both writes, since the aim is the state they leave
    // together: a final document must still have a line.
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {kv(document)}), status);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaftHa WHERE ErsalDaryaftID = ?"), {kv(document)}),
             lines);
}

void TestContractorDocuments::stockBesideItsStatus_data()
{
    // A temporary stock document with one row; the first workstation writes
    // and holds its transaction while the second writes.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondDone");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows");
    // The second write names today as the former date and would be valid for a temporary document;
    // it is refused because the document has become final.
    QTest::newRow("made final while its date is changed") << "final"
                                                          << "date" << false << int(Final) << 1;
    QTest::newRow("its date changed while it is made final") << "date"
                                                             << "final" << true << int(Final) << 1;
    QTest::newRow("made final while a row is added") << "final"
                                                     << "add a row" << false << int(Final) << 1;
    // Both writes succeed, so the count is 2: the row prepared at the start and the one added.
    QTest::newRow("a row added while it is made final") << "add a row"
                                                        << "final" << true << int(Final) << 2;
}

void TestContractorDocuments::stockBesideItsStatus()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondDone);
    QFETCH(int, status);
    QFETCH(int, rows);
    const Key stock = addStock(Temporary);
    addStockRow(stock);
    // Both workstations act as the clerk, who has the rights on the stock tables. A stock document
    // is made final by an ordinary update of its status, not by a procedure. Any name other than
    // "final" and "date" adds a row.
    const auto write = [&](Database &d, const QString &what) {
        d.setSession(Session{kClerk, kCompany, Key::parse(u"1.111").value()});
        rowkit::RowWriter::Result r;
        if (what == u"final")
            r = rowkit::RowWriter::update(d, kStock, kv(stock), {{QStringLiteral("Res2f"), int(Final)}},
                                          {{QStringLiteral("Res2f"), int(Temporary)}}, {});
        else if (what == u"date")
            r = rowkit::RowWriter::update(d, kStock, kv(stock), {{QStringLiteral("Date"), shifted(m_today, -1)}},
                                          {{QStringLiteral("Date"), m_today}}, {});
        else
            r = rowkit::RowWriter::insert(d, kStockRows,
                                          {{QStringLiteral("MojoodiePeymankarHaSN"), kv(kFraction)},
                                           {QStringLiteral("MojoodiePeymankarID"), kv(stock)},
                                           {QStringLiteral("KalaID"), kv(m_goods)},
                                           {QStringLiteral("Meghdar"), 4}});
        return r.ok ? QString() : r.error;
    };
    const auto told = testsupport::writeBeside(db(), m_db->server(), write, first, second);
    QVERIFY2(told.first.isEmpty(), qPrintable(told.first));
    // An empty error text means the write was done, so the comparison covers the expected refusals
    // and the expected successes in one check.
    QVERIFY2(told.second.isEmpty() == secondDone, qPrintable(told.second));
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tMojoodiePeymankar WHERE MojoodiePeymankarSN = ?"), {kv(stock)}),
             status);
    // Together with the status this shows that a refused row has not slipped into the final
    // document: where the first write was "final", the count stays at 1.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tMojoodiePeymankarHa WHERE MojoodiePeymankarID = ?"), {kv(stock)}),
        rows);
}

QTEST_MAIN(TestContractorDocuments)
#include "tst_contractordocuments.moc"
