// Supplier balances and the supplier statement below their screens, on a
// small fixture of one document party, its supplier and a second supplier
// without a party (a party belongs to one supplier): making a balance
// final by the acting user's right and the stored status; a final balance
// closed to every write while new rows go in, every update stamped; the
// statement's rows of each kind per document, month and year, its opening
// row from the latest final balance and what came after it; the padded
// supplier number on both engines; and the printed statement's running
// balance in its two columns, its totals and its row colours.

#include "support/PrintedPages.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "payments/SupplierBalanceRules.h"
#include "payments/SupplierStatement.h"
#include "payments/prints/rptSupplierBalance.h"
#include "platform/reporting/Renderer.h"
#include "platform/rowkit/RowWriter.h"
#include "reports/ReportRegistry.h"

#include <QtTest>

using namespace db;
using namespace payments;

namespace {

// As value() is taken without a fallback, the text has to be a valid key.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Gives the fixture's rows a fraction of their own: 9101 becomes the key 9101.999. Tests can then
// work with plain serials and still select their rows by key, as the deletions above 9200.999 do.
QVariant kv(int serial)
{
    return kv(QStringLiteral("%1.999").arg(serial));
}
// For amounts written as literals in Latin digits. They are bound as Decimal, and the text must
// parse.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// The same fraction that kv(int) appends. It must stay above kBalances, which copies it: objects
// in one source file are initialised in the order they are defined.
const Key kFraction = Key::parse(u"0.999").value();
const rowkit::RowWriter::Target kBalances{
    QStringLiteral("tSupplierBalance"), QStringLiteral("BalanceId"), {}, {}, {}, kFraction};

// The fixture's party and its two suppliers; the first has a final price
// list settled in 30 days.
constexpr int kParty = 9100, kS1 = 9101, kS2 = 9102;

// Today by the database layer's clock, in the eight-digit form that the update stamps are compared
// with.
QString today8()
{
    return db::clockToday();
}

} // namespace

// The tests share one database, filled once by initTestCase(). The fixture's invoices, documents
// and cheques stay throughout, while balances and extra invoices are removed by the test that
// added them. This matters most for opening(), whose amounts depend on which balances exist. The
// statement tests go through statement(), which always asks as the viewer.
class TestSupplierBalances : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void makeFinal_data();
    void makeFinal();
    void finalBalanceClosedToWrites();
    void madeFinalWhileChanged_data();
    void madeFinalWhileChanged();
    void tableRightsDecide_data();
    void tableRightsDecide();
    void statementKinds_data();
    void statementKinds();
    void statementInDateOrder();
    void opening_data();
    void opening();
    void zeroPad_data();
    void zeroPad();
    void runningBalance_data();
    void runningBalance();
    void statementOwesWhatChequesPay_data();
    void statementOwesWhatChequesPay();

private:
    // The session stays on the shared database after the test that set it, so a test that depends
    // on the acting user has to call this itself.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    QVariant addBalance(int supplier, const QString &date, const char *amount, int status);
    RecordSet statement(const QString &from, const QString &to, const statement::Modes &modes);
    void addDocument(int serial, int kind, int status, const char *date, const char *quantity, const char *fee);
    void addCheque(int serial, int supplier, int requestStatus, int payOrderVoid, const char *date, const char *amount);

    // Built in initTestCase() and not in the constructor, so it is null until the first slot has
    // run.
    std::unique_ptr<testsupport::TestDb> m_db;
    // The last serial used. It is raised before use, so the first balance is 9201.999 and a
    // deletion above 9200.999 takes in whatever addBalance() stored.
    int m_balance = 9200;
};

// Builds what the statement tests read. The amounts are chosen so that a row counted by mistake
// changes a total recognisably. Supplier 9101 gets the number 101, which the statement later shows
// padded as 000101.
void TestSupplierBalances::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc, IsForooshandeh)"
                          " VALUES (?, ?, ?, 1)"),
           {kv(kParty), kParty, QStringLiteral("شركت آزمايش")});
    // The party is the first supplier's (a party belongs to one supplier);
    // the second has none.
    for (int s : {kS1, kS2})
        d.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID, IsForooshandeh)"
                              " VALUES (?, ?, ?, ?, 1)"),
               {kv(s), s - 9000, QStringLiteral("تامين كننده %1").arg(s - 9100), s == kS1 ? kv(kParty) : QVariant()});
    // The supplier's list is in force until the first month's end: an
    // invoice after it is settled on its own date.
    d.exec(
        QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, Vaziyat,"
                       " DaysTasvieh, IsProduction) VALUES (?, 91000, ?, '14040101', '14050131', 2, 30, 0)"),
        {kv(9100), kv(kS1)});
    // Invoices: final, with its document, approved; one void and one
    // temporary never count; one of last year opens the year.
    const struct {
        int serial, supplier;
        // The status is kept as text and goes to Res4f. F1, F2 and F3 count, giving 1,500 in the
        // first month and 2,000 in the second. F4 and F5 must not appear, and F0 belongs only to
        // the opening row.
        const char *no, *date, *status, *price;
    } invoices[] = {{9111, kS1, "F1", "14050115", "2", "1000"}, {9112, kS1, "F2", "14050120", "4", "500"},
                    {9113, kS1, "F3", "14050210", "3", "2000"}, {9114, kS1, "F4", "14050212", "0", "777"},
                    {9115, kS1, "F5", "14050214", "1", "888"},  {9110, kS1, "F0", "14041220", "2", "300"}};
    // The invoices are of kind 1.842 and fill Price alone. Their dates decide the settlement: F1
    // and F2 fall inside the list's period, F3 after its end on 14050131.
    for (const auto &i : invoices)
        d.exec(
            QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID,"
                           " Price, Res4f) VALUES (?, ?, 1.842, ?, ?, ?, ?, ?)"),
            {kv(i.serial), kv(u"1.101"), QString::fromLatin1(i.no), QString::fromLatin1(i.date), kv(i.supplier),
             dec(i.price), QString::fromLatin1(i.status)});
    // Warehouse documents of the party: returns, a shortage, a sale, and a
    // return and a sale not yet final.
    addDocument(9121, warehouse::SupplierReturn, 4, "14050118", "2", "100");
    // A second return two months later, so that the monthly rows (200 and 50) differ from the
    // yearly one (250).
    addDocument(9122, warehouse::SupplierReturn, 4, "14050305", "1", "50");
    addDocument(9123, warehouse::ReceiptShortage, 4, "14050211", "3", "10");
    addDocument(9124, warehouse::SaleToSupplier, 4, "14050216", "4", "25");
    // Status 1 instead of 4, so neither this return nor the sale after it counts. Each would add 9
    // × 9 = 81 to its kind.
    addDocument(9125, warehouse::SupplierReturn, 1, "14050219", "9", "9");
    addDocument(9126, warehouse::SaleToSupplier, 1, "14050219", "9", "9");
    // Cheques: one on a confirmed request; none on a void request or on a
    // cancelled pay order.
    addCheque(9131, kS1, 2, 0, "14050125", "800");
    // Here both the request and the pay order are void. In the next cheque the request stands and
    // only the pay order is cancelled.
    addCheque(9132, kS1, 6, 1, "14050126", "99");
    addCheque(9133, kS1, 2, 1, "14050127", "55");
}

// Stores a document with a single line under the same key. The statement's amount is quantity
// times fee, so 9121 with 2 at 100 shows as 200. The serial is also the document number, which is
// how the expected rows refer to it.
void TestSupplierBalances::addDocument(int serial, int kind, int status, const char *date, const char *quantity,
                                       const char *fee)
{
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                          " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {kv(serial), serial, QString::fromLatin1(date), QString::fromLatin1(date), kind, kv(u"1.101"), kv(kParty),
            status});
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh, FeeRiali)"
                          " VALUES (?, ?, ?, ?)"),
           {kv(serial), kv(serial), dec(quantity), dec(fee)});
}

// Stores a request, a pay order and its cheque under one serial: 9131 gives request 9131.999,
// order 9131 and cheque number C9131. Either side can be voided separately, by the request's
// status or by the order's Ebtaled flag.
void TestSupplierBalances::addCheque(int serial, int supplier, int requestStatus, int payOrderVoid, const char *date,
                                     const char *amount)
{
    Database &d = m_db->main();
    d.exec(QStringLiteral(
               "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, PeymankarID, Vaziyat,"
               " KelvandarID) VALUES (?, ?, ?, ?, ?, ?)"),
           {kv(serial), QString::number(serial), QString::fromLatin1(date), kv(supplier), requestStatus, kv(u"1.101")});
    // The order must exist before the cheque, which refers to it by OrderID. Both carry the full
    // amount.
    d.exec(QStringLiteral("INSERT INTO Khazaneh.PayOrder (OrderID, OrderNo, Payamount, PayCode, CurrentStepID,"
                          " CurrentLocationID, Ebtaled) VALUES (?, ?, ?, ?, 3, 3, ?)"),
           {serial, serial, dec(amount), QStringLiteral("T%1").arg(serial), payOrderVoid});
    d.exec(QStringLiteral(
               "INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
               " VALUES (?, ?, ?, ?, ?, 1)"),
           {serial, serial, QStringLiteral("C%1").arg(serial), QString::fromLatin1(date), dec(amount)});
}

// Inserts with plain SQL instead of RowWriter, so a test can start from a balance that is already
// final, whoever is acting. The update stamp is left unset, which lets later checks see whether a
// write has stamped the row.
QVariant TestSupplierBalances::addBalance(int supplier, const QString &date, const char *amount, int status)
{
    const QVariant key = kv(++m_balance);
    m_db->main().exec(QStringLiteral("INSERT INTO tSupplierBalance (BalanceId, SupplierId, BalanceDate, BalanceAmount,"
                                     " BalanceStatus, iUserid) VALUES (?, ?, ?, ?, ?, 106)"),
                      {key, kv(supplier), date, dec(amount), status});
    return key;
}

// Runs the statement for the fixture's party and leaves user 104 as the acting user. The arguments
// go by position, so the order of the four modes (purchase, returns, sale, shortage) must be kept.
RecordSet TestSupplierBalances::statement(const QString &from, const QString &to, const statement::Modes &modes)
{
    actAs(104);
    const ProcedureResult r =
        Procedures::callPositional(m_db->main(), QStringLiteral("SP_SupplierBalance_5"),
                                   {kv(kParty), from, to, modes.purchase, modes.returns, modes.sale, modes.shortage});
    // The test macros return without a value and so cannot be used in a function that returns
    // rows. The reason is logged here, and the caller's own comparison fails.
    if (!r.ok)
        qWarning() << r.error;
    return r.rows;
}

// The acting user and the UserID argument vary separately, to show that the session decides. The
// argument may be null, but it may not name somebody else.
void TestSupplierBalances::makeFinal_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QVariant>("userParam");
    QTest::addColumn<bool>("made");
    QTest::newRow("accountant, temporary") << 106 << 1 << QVariant(106) << true;
    // No user number is passed, yet the row must be stamped 55, which can only come from the
    // session.
    QTest::newRow("super user, temporary") << 55 << 1 << QVariant() << true;
    QTest::newRow("viewer may not") << 104 << 1 << QVariant(104) << false;
    QTest::newRow("already final: refused, stamp kept") << 106 << 2 << QVariant(106) << false;
    // User 106 may make balances final, so this refusal is due to the number 55 alone.
    QTest::newRow("another user's number") << 106 << 1 << QVariant(55) << false;
}

void TestSupplierBalances::makeFinal()
{
    QFETCH(int, user);
    QFETCH(int, stored);
    QFETCH(QVariant, userParam);
    QFETCH(bool, made);
    Database &d = m_db->main();
    const QVariant balance = addBalance(kS1, QStringLiteral("14060101"), "10", stored);
    actAs(user);
    const ProcedureResult r =
        Procedures::call(d, QStringLiteral("SP_MakeBalanceFinal"),
                         {{QStringLiteral("BalanceId"), balance}, {QStringLiteral("UserID"), userParam}});
    QCOMPARE(r.ok, made);
    const RecordSet row = d.query(
        QStringLiteral("SELECT BalanceStatus, uUserid, uDate FROM tSupplierBalance WHERE BalanceId = ?"), {balance});
    // A refusal must leave the status as it was: 1 for the temporary rows and 2 for the one
    // already final.
    QCOMPARE(int(row.integer(0, u"BalanceStatus")), made ? 2 : stored);
    if (made) {
        QCOMPARE(int(row.integer(0, u"uUserid")), user);
        QCOMPARE(row.text(0, u"uDate"), today8());
    } else {
        QVERIFY(!r.error.isEmpty());
        // addBalance() sets no update stamp, so a null here shows that the refused call did not
        // touch the row.
        QVERIFY(row.value(0, u"uUserid").isNull());
    }
    // The balance would otherwise remain in the shared database for the tests that follow.
    d.exec(QStringLiteral("DELETE FROM tSupplierBalance WHERE BalanceId = ?"), {balance});
}

// Works on two balances of one supplier, a final and a temporary one, so that the refusals can be
// seen to follow the row's status and not the table or the user.
void TestSupplierBalances::finalBalanceClosedToWrites()
{
    Database &d = m_db->main();
    const QVariant final = addBalance(kS1, QStringLiteral("14060101"), "10", balances::BalanceFinal);
    const QVariant open = addBalance(kS1, QStringLiteral("14060102"), "20", balances::BalanceTemporary);
    // The null key leaves it to the insert to supply one. No status is given either, and the check
    // below expects such a row to be stored as temporary.
    const QVariantMap newRow{{QStringLiteral("BalanceId"), QVariant()},
                             {QStringLiteral("SupplierId"), kv(kS2)},
                             {QStringLiteral("BalanceDate"), QStringLiteral("14060103")},
                             {QStringLiteral("BalanceAmount"), QStringLiteral("30")}};
    // The super user is tried as well: a final balance is closed to him too, not only to the
    // accountant.
    for (int user : {55, 106}) {
        actAs(user);
        // The old value given, 10, is the one stored, so the update cannot be refused for being
        // out of date.
        QVERIFY(!rowkit::RowWriter::update(d, kBalances, final,
                                           {{QStringLiteral("BalanceAmount"), QStringLiteral("11")}},
                                           {{QStringLiteral("BalanceAmount"), dec("10")}}, {})
                     .ok);
        QVERIFY(!rowkit::RowWriter::remove(d, kBalances, final, {}).ok);
    }
    QCOMPARE(Decimal::fromVariantOrZero(
                 d.scalar(QStringLiteral("SELECT BalanceAmount FROM tSupplierBalance WHERE BalanceId = ?"), {final})),
             Decimal(10));

    // A temporary row changes, stamped; a new row goes in beside the final.
    actAs(106);
    const auto edit =
        rowkit::RowWriter::update(d, kBalances, open, {{QStringLiteral("BalanceAmount"), QStringLiteral("25")}},
                                  {{QStringLiteral("BalanceAmount"), dec("20")}}, {});
    QVERIFY2(edit.ok, qPrintable(edit.error));
    // The edit passed neither column, so the user and the date must have been filled in by the
    // write itself.
    const RecordSet stamp =
        d.query(QStringLiteral("SELECT uUserid, uDate FROM tSupplierBalance WHERE BalanceId = ?"), {open});
    QCOMPARE(int(stamp.integer(0, u"uUserid")), 106);
    QCOMPARE(stamp.text(0, u"uDate"), today8());
    // A final balance of one supplier does not stop rows from being added to the table, here for
    // the second supplier.
    const auto added = rowkit::RowWriter::insert(d, kBalances, newRow);
    QVERIFY2(added.ok, qPrintable(added.error));
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT BalanceStatus FROM tSupplierBalance WHERE BalanceDate = '14060103'")).toInt(),
        1);
    // Saved as final at once, or made final through an edit, needs the
    // right that "نهايي" needs.
    actAs(104);
    QVariantMap finalAtOnce = newRow;
    finalAtOnce.insert(QStringLiteral("BalanceStatus"), 2);
    QVERIFY(!rowkit::RowWriter::insert(d, kBalances, finalAtOnce).ok);
    d.exec(QStringLiteral("DELETE FROM tSupplierBalance WHERE BalanceId > ?"), {kv(9200)});
}

// Both kinds of write are tried, since a deletion leaves no row whose status or amount could show
// what happened.
void TestSupplierBalances::madeFinalWhileChanged_data()
{
    QTest::addColumn<QString>("write"); // on the second workstation while the first makes the row final
    QTest::newRow("its amount changed") << "changed";
    QTest::newRow("deleted") << "deleted";
}

// One workstation makes a balance final and has not committed when another
// changes or deletes it: the second waits for the first and is refused, so
// the final balance is the one made final.
void TestSupplierBalances::madeFinalWhileChanged()
{
    QFETCH(QString, write);
    Database &d = m_db->main();
    const QVariant balance = addBalance(kS1, QStringLiteral("14060105"), "10", balances::BalanceTemporary);
    actAs(106);
    // The holder makes the balance final without committing, and the second connection then tries
    // its write. The returned text is the second write's error, empty if it went through.
    const QString told = testsupport::writeWhileHeld(
        d, m_db->server(),
        [&](Database &held) {
            // Runs under the session set just above, user 106. No UserID is passed, so the right
            // is judged by the session.
            const ProcedureResult r =
                Procedures::call(held, QStringLiteral("SP_MakeBalanceFinal"), {{QStringLiteral("BalanceId"), balance}});
            QVERIFY2(r.ok, qPrintable(r.error));
        },
        [&](Database &w) {
            w.setSession(Session{106, 23, Key::parse(u"1.111").value()});
            // The update still names 10 as the old amount, which remains true after the balance is
            // made final. The changed status is therefore what has to stop it.
            return (write == QLatin1String("changed") ? rowkit::RowWriter::update(
                        w, kBalances, balance, {{QStringLiteral("BalanceAmount"), dec("99")}},
                        {{QStringLiteral("BalanceAmount"), dec("10")}}, {})
                                                      : rowkit::RowWriter::remove(w, kBalances, balance, {}))
                .error;
        });
    QVERIFY2(!told.isEmpty(), "the change went through beside the final");
    const RecordSet row = d.query(
        QStringLiteral("SELECT BalanceStatus, BalanceAmount FROM tSupplierBalance WHERE BalanceId = ?"), {balance});
    // The row count is checked first because a deletion that slipped through would leave no row to
    // read the status from.
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(int(row.integer(0, u"BalanceStatus")), int(balances::BalanceFinal));
    QCOMPARE(row.decimal(0, u"BalanceAmount"), Decimal(10));
    d.exec(QStringLiteral("DELETE FROM tSupplierBalance WHERE BalanceId = ?"), {balance});
}

// Nine rows: three users by three kinds of write. Only the accountant's are expected to succeed.
void TestSupplierBalances::tableRightsDecide_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("done");
    // 106 keeps the balances; 104 looks at them; 107 holds no right.
    for (const char *write : {"added", "changed", "deleted"}) {
        QTest::addRow("accountant: %s", write) << 106 << QString::fromLatin1(write) << true;
        QTest::addRow("viewer: %s", write) << 104 << QString::fromLatin1(write) << false;
        QTest::addRow("no right: %s", write) << 107 << QString::fromLatin1(write) << false;
    }
}

// A temporary balance row is written only by those holding the rights on
// the table, whatever the screen showed.
void TestSupplierBalances::tableRightsDecide()
{
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, done);
    Database &d = m_db->main();
    // A temporary balance, so that a refusal cannot come from the row being final. It is stored
    // even for the insert case, which does not use it.
    const QVariant balance = addBalance(kS1, QStringLiteral("14060201"), "10", balances::BalanceTemporary);
    actAs(user);
    rowkit::RowWriter::Result r;
    if (write == QLatin1String("added"))
        r = rowkit::RowWriter::insert(d, kBalances,
                                      {{QStringLiteral("BalanceId"), QVariant()},
                                       {QStringLiteral("SupplierId"), kv(kS2)},
                                       {QStringLiteral("BalanceDate"), QStringLiteral("14060202")},
                                       {QStringLiteral("BalanceAmount"), QStringLiteral("30")}});
    else if (write == QLatin1String("changed"))
        r = rowkit::RowWriter::update(d, kBalances, balance, {{QStringLiteral("BalanceAmount"), QStringLiteral("11")}},
                                      {{QStringLiteral("BalanceAmount"), dec("10")}}, {});
    else
        r = rowkit::RowWriter::remove(d, kBalances, balance, {});
    QCOMPARE(r.ok, done);
    // The error must contain the word for permission. Without that check, a refusal for another
    // reason would pass as a missing right.
    if (!done)
        QVERIFY2(r.error.contains(QStringLiteral("اجازه")), qPrintable(r.error));
    // Deletes by date and not by key, because the inserted row has a key chosen by the writer. The
    // two dates belong to this test alone, so it works whichever write was made.
    d.exec(QStringLiteral("DELETE FROM tSupplierBalance WHERE BalanceDate IN ('14060201', '14060202')"));
}

// Each expected row is the statement's fields joined with bars, in the order given below. Mode 0
// lists the documents, 1 totals them by month and 2 by year.
void TestSupplierBalances::statementKinds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("mode");
    // date | store or description | number | bed | bes | settlement date
    QTest::addColumn<QStringList>("rows");
    const QString tehran = QStringLiteral("كلوندار مركزي تهران");
    const QString kala = QStringLiteral("انبار مواد اوليه");
    // Turns literals with Persian text into a QString. The rows that start with plain digits and
    // are joined to a QString do not need it.
    const auto t = [](const char *text) { return QString::fromUtf8(text); };

    // The first month has 31 days, so 30 days after 1405/01/15 is 1405/02/14: 16 days to the
    // month's end and 14 more. In the same way 01/20 gives 02/19. F3 is dated after the list's end
    // on 01/31, so it settles on its own date.
    QTest::newRow("purchases per document, settled by the list's days")
        << statement::kInvoice << 0
        << QStringList{"1405/01/15|" + tehran + "|F1|0|1000|1405/02/14",
                       "1405/01/20|" + tehran + "|F2|0|500|1405/02/19",
                       "1405/02/10|" + tehran + "|F3|0|2000|1405/02/10"};
    // A total has no document number and no settlement date, and its description replaces the
    // store's name. 1000 + 500 gives the 1500 of the first month.
    QTest::newRow("purchases monthly") << statement::kInvoice << 1
                                       << QStringList{t("1405/01|سرجمع 1405/01||0|1500|"),
                                                      t("1405/02|سرجمع 1405/02||0|2000|")};
    // 1500 + 2000. Last year's 300 is outside the period, and the void 777 and temporary 888 must
    // not be in it.
    QTest::newRow("purchases yearly") << statement::kInvoice << 2 << QStringList{t("1405|سرجمع 1405||0|3500|")};
    // Returns reduce what is owed, so they stand in bed, while purchases stand in bes. The amounts
    // are 2 × 100 and 1 × 50.
    QTest::newRow("returns per document, each once")
        << statement::kReturn << 0
        << QStringList{"1405/01/18|" + kala + "|9121|200|0|", "1405/03/05|" + kala + "|9122|50|0|"};
    QTest::newRow("returns monthly") << statement::kReturn << 1
                                     << QStringList{t("1405/01|سرجمع 1405/01||200|0|"),
                                                    t("1405/03|سرجمع 1405/03||50|0|")};
    QTest::newRow("returns yearly") << statement::kReturn << 2 << QStringList{t("1405|سرجمع 1405||250|0|")};
    QTest::newRow("shortage per document")
        << statement::kShortage << 0 << QStringList{"1405/02/11|" + kala + "|9123|30|0|"};
    QTest::newRow("shortage monthly") << statement::kShortage << 1 << QStringList{t("1405/02|سرجمع 1405/02||30|0|")};
    QTest::newRow("sale per document") << statement::kSale << 0 << QStringList{"1405/02/16|" + kala + "|9124|100|0|"};
    QTest::newRow("sale yearly") << statement::kSale << 2 << QStringList{t("1405|سرجمع 1405||100|0|")};
    // Asked with the yearly mode and still listed as a single cheque with its number: the modes do
    // not total cheques.
    QTest::newRow("cheques: the live pay order of a request not void")
        << statement::kCheque << 2 << QStringList{"1405/01/25|" + tehran + "|C9131|800|0|"};
}

// Asks the whole year 1405 and picks out the rows of one kind.
void TestSupplierBalances::statementKinds()
{
    QFETCH(QString, type);
    QFETCH(int, mode);
    QFETCH(QStringList, rows);
    // The mode asked of every kind: each kind's rows follow their own only.
    const statement::Modes modes{mode, mode, mode, mode};
    const RecordSet rs = statement(QStringLiteral("14050101"), QStringLiteral("14051229"), modes);
    QCOMPARE(rs.columns(), statement::columns());
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Checked before the filter by kind, so rows of the other kinds are covered as well, the
        // opening row included. Each row must hold a value in both columns and belong to the party
        // asked for.
        QVERIFY(!rs.value(r, u"bed").isNull() && !rs.value(r, u"bes").isNull());
        QCOMPARE(rs.key(r, u"TarafeSanadId"), Key::fromVariantOrZero(kv(kParty)));
        if (rs.text(r, u"Type") != type)
            continue;
        got << QStringList{rs.text(r, u"FactorDate"),        rs.text(r, u"Kelvandar"),
                           rs.text(r, u"FactorNo"),          rs.decimal(r, u"bed").toString(),
                           rs.decimal(r, u"bes").toString(), rs.text(r, u"DateTasvieh")}
                   .join(u'|');
    }
    // Compares the whole list, so a repeated, missing or misplaced row fails as much as a wrong
    // amount.
    QCOMPARE(got, rows);
}

// Mixes the modes to show that each total takes its place among the single documents.
void TestSupplierBalances::statementInDateOrder()
{
    // Purchases per document, the rest per year: the yearly totals stand at
    // their last document's date; the sale mode follows its own group.
    const RecordSet rs =
        statement(QStringLiteral("14050101"), QStringLiteral("14051229"),
                  {statement::PerDocument, statement::Yearly, statement::PerDocument, statement::Yearly});
    QStringList types;
    for (int r = 0; r < rs.rowCount(); ++r)
        types << rs.text(r, u"Type") + u' ' + rs.text(r, u"FactorDate");
    // A yearly total prints only 1405 but is placed by its last document. The shortage of 02/11
    // therefore comes between F3 of 02/10 and the sale of 02/16, and the returns come last because
    // of the document of 03/05.
    QCOMPARE(
        types,
        (QStringList{
            statement::kOpening + QStringLiteral(" 1405/01/01"), statement::kInvoice + QStringLiteral(" 1405/01/15"),
            statement::kInvoice + QStringLiteral(" 1405/01/20"), statement::kCheque + QStringLiteral(" 1405/01/25"),
            statement::kInvoice + QStringLiteral(" 1405/02/10"), statement::kShortage + QStringLiteral(" 1405"),
            statement::kSale + QStringLiteral(" 1405/02/16"), statement::kReturn + QStringLiteral(" 1405")}));
    // The supplier's number 101 padded to six digits, followed by his name.
    QCOMPARE(rs.text(0, u"Peymankar"), QStringLiteral("000101 - تامين كننده 1"));
}

// Each balance is written as "serial date amount status". The opening amount goes in one column,
// bes when the supplier is owed and bed when he owes, and the other shows 0.
void TestSupplierBalances::opening_data()
{
    QTest::addColumn<QStringList>("balances"); // supplier serial, date, amount, status
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("bed");
    QTest::addColumn<QString>("bes");
    // Only F0, 300, is dated before the period.
    QTest::newRow("no balance: everything before the period") << QStringList{} << "14050101"
                                                              << "0"
                                                              << "300";
    // The balance of 14041225 is taken and the earlier 100 ignored. F0, dated 14041220, lies
    // before that balance and so is already part of it: 5,000 and not 5,300.
    QTest::newRow("the latest final balance, nothing after it")
        << QStringList{"9101 14041201 100 2", "9101 14041225 5000 2"} << "14050101"
        << "0"
        << "5000";
    QTest::newRow("a temporary balance does not count") << QStringList{"9101 14041225 9999 1"} << "14050101"
                                                        << "0"
                                                        << "300";
    QTest::newRow("a balance on the from-date opens it") << QStringList{"9101 14050101 7000 2"} << "14050101"
                                                         << "0"
                                                         << "7000";
    // The balance's own day counts. 100 plus F0 of the same day (300), F1 (1,000) and F2 (500),
    // less the return (200) and the cheque (800), is 900.
    QTest::newRow("documents from the balance's day to the day before")
        << QStringList{"9101 14041220 100 2"} << "14050201"
        << "0"
        << "900";
    // The balance lies after the from-date, so everything earlier is added up instead: 300 + 1,500
    // - 200 - 800 = 800.
    QTest::newRow("a balance after the from-date does not count") << QStringList{"9101 14050301 100 2"} << "14050201"
                                                                  << "0"
                                                                  << "800";
    // A negative balance is not printed with its sign: it moves to the debit column as 5,000.
    QTest::newRow("owed by the supplier: a debit") << QStringList{"9101 14050101 -5000 2"} << "14050101"
                                                   << "5000"
                                                   << "0";
}

void TestSupplierBalances::opening()
{
    QFETCH(QStringList, balances);
    QFETCH(QString, from);
    QFETCH(QString, bed);
    QFETCH(QString, bes);
    for (const QString &b : balances) {
        const QStringList p = b.split(u' ');
        // The four parts must be separated by single spaces, since they are read by position.
        addBalance(p[0].toInt(), p[1], p[2].toLatin1().constData(), p[3].toInt());
    }
    const RecordSet rs = statement(from, QStringLiteral("14051229"), {});
    // Removed before anything is checked, because a failing check leaves the function at once and
    // its balances would then open the next row's statement.
    m_db->main().exec(QStringLiteral("DELETE FROM tSupplierBalance WHERE BalanceId > ?"), {kv(9200)});
    QVERIFY(!rs.isEmpty());
    QCOMPARE(rs.text(0, u"Type"), statement::kOpening);
    QCOMPARE(rs.text(0, u"FactorDate"), jalali::toSlash(from));
    QCOMPARE(rs.decimal(0, u"bed").toString(), bed);
    QCOMPARE(rs.decimal(0, u"bes").toString(), bes);
}

// The function pads and never cuts: a number with more digits than the width comes back whole, and
// a null stays null.
void TestSupplierBalances::zeroPad_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("padded");
    QTest::newRow("short") << QVariant(123) << QVariant(QStringLiteral("000123"));
    QTest::newRow("six digits") << QVariant(654321) << QVariant(QStringLiteral("654321"));
    QTest::newRow("longer stays whole") << QVariant(1234567) << QVariant(QStringLiteral("1234567"));
    QTest::newRow("zero") << QVariant(0) << QVariant(QStringLiteral("000000"));
    // A null of type int and not a bare QVariant, so the parameter is still bound as an integer.
    QTest::newRow("null") << QVariant(QMetaType::fromType<int>()) << QVariant();
}

void TestSupplierBalances::zeroPad()
{
    QFETCH(QVariant, number);
    QFETCH(QVariant, padded);
    // The cast gives the parameter a definite type in the SQL itself, also when the value is null.
    const QVariant got = m_db->main().scalar(QStringLiteral("SELECT fnc_ZeroPad(CAST(? AS INTEGER), 6)"), {number});
    QCOMPARE(got.isNull(), padded.isNull());
    if (!padded.isNull())
        QCOMPARE(got.toString(), padded.toString());
}

// All rows print the same statement and each checks one line of it. The balance runs 300 in
// credit, 0, 500 in debit, 500 again, then 1,200 in credit. One of the two columns is blank on
// every line, and exactly 0 is shown as a credit.
void TestSupplierBalances::runningBalance_data()
{
    QTest::addColumn<QString>("number"); // the row's document number
    QTest::addColumn<QString>("debit");  // "مانده بدهكار"
    QTest::addColumn<QString>("credit"); // "مانده بستانكار"
    QTest::newRow("owed to him: credit") << "N1"
                                         << ""
                                         << "300";
    QTest::newRow("exactly 0: credit 0") << "N2"
                                         << ""
                                         << "0";
    QTest::newRow("paid ahead: debit") << "N3"
                                       << "500"
                                       << "";
    // This line has a null debit and a credit of 100. The credit does not move the running
    // balance, so the 500 of the line before is repeated.
    QTest::newRow("no debit value: unchanged") << "N4"
                                               << "500"
                                               << "";
    QTest::newRow("back to credit") << "N5"
                                    << ""
                                    << "1,200";
}

// Builds the rows by hand instead of asking the procedure, which allows a null debit: the
// procedure's own rows are checked in statementKinds() to have none.
void TestSupplierBalances::runningBalance()
{
    QFETCH(QString, number);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    RecordSet rows(statement::columns());
    const struct {
        const char *no;
        QString type;
        QVariant bed, bes;
    } data[] = {{"N1", statement::kInvoice, dec("0"), dec("300")},
                {"N2", statement::kCheque, dec("300"), dec("0")},
                {"N3", statement::kShortage, dec("500"), dec("0")},
                {"N4", statement::kReturn, QVariant(), dec("100")},
                {"N5", statement::kInvoice, dec("0"), dec("1700")}};
    // The values are placed by position and must follow the order of statement::columns(). The
    // store and the settlement date are left as empty text.
    for (const auto &r : data)
        rows.appendRow({kv(kParty), QStringLiteral("000101 - تامين كننده 1"), r.type, QString(),
                        QString::fromLatin1(r.no), QStringLiteral("1405/01/01"), r.bed, r.bes, QString()});
    reports::ReportContext context;
    context.database = &m_db->main();
    const reporting::Layout layout = RptSupplierBalance(context);
    const reporting::Document doc = reporting::Renderer::render(layout, rows);
    const QStringList line = testsupport::textsOnLineOf(doc, number, true);
    // From the right: kind, store, number, date, debit, credit, the two
    // balances, the settlement date.
    QVERIFY2(line.size() == 9, qPrintable(line.join(u'|')));
    QCOMPARE(line.at(6), debit);
    QCOMPARE(line.at(7), credit);
    // Under the party: the sums and the final balance.
    const QStringList total = testsupport::textsOnLineOf(doc, QStringLiteral(" :مجموع"), true);
    // The debits add up to 300 + 500 = 800 and the credits to 300 + 100 + 1,700 = 2,100. The
    // credit sum includes the 100 of N4, which the running balance leaves out, so the final
    // balance is 1,200.
    QVERIFY2(total.contains(QStringLiteral("800")) && total.contains(QStringLiteral("2,100"))
                 && total.contains(QStringLiteral("1,200")),
             qPrintable(total.join(u'|')));
    // Each row's background by its kind.
    const reporting::PageItem *item = testsupport::itemWithText(doc, number);
    QVERIFY(item);
    // Finds the kind of the row under test by its number, since the data table gives the number
    // alone.
    const QString type = [&] {
        for (const auto &r : data)
            if (QString::fromLatin1(r.no) == number)
                return r.type;
        return QString();
    }();
    // The expected colour comes from the same function for each kind, so this checks that a row is
    // given its own kind's colour, not which colour that is.
    QCOMPARE(item->style.background, statementRowColor(type));
}

// Each row stores one invoice and says whether the statement lists it. The family picks the kind,
// the Res2f value or the currency, and the settlement adds a tTankhah row that gathers the
// invoice.
void TestSupplierBalances::statementOwesWhatChequesPay_data()
{
    QTest::addColumn<QString>("family"); // Res2f; "S" a store invoice, "C" a cash-paid one, "$" a purchase in dollars
    QTest::addColumn<int>("settlement"); // the status of a settlement gathering it; 0 none
    QTest::addColumn<QString>("amount"); // empty: none
    QTest::addColumn<bool>("owed");
    QTest::newRow("final purchase invoice") << "" << 0 << "4000" << true;
    QTest::newRow("final store invoice") << "S" << 0 << "4000" << true;
    QTest::newRow("petty-cash invoice") << "1" << 0 << "4000" << false;
    QTest::newRow("unit petty-cash invoice") << "2" << 0 << "4000" << false;
    QTest::newRow("unit expense petty-cash invoice") << "3" << 0 << "4000" << false;
    QTest::newRow("cash-paid store invoice") << "C" << 0 << "4000" << false;
    QTest::newRow("purchase invoice a settlement gathers") << "" << 4 << "4000" << false;
    // Status 6 makes the settlement void, so the invoice counts as owed again, unlike the row
    // before it with status 4.
    QTest::newRow("purchase invoice of a void settlement") << "" << 6 << "4000" << true;
    QTest::newRow("final invoice without an amount") << "" << 0 << "" << false;
    // Its payable is no rial amount, and no cheque request pays it.
    QTest::newRow("final purchase invoice in a foreign currency") << "$" << 0 << "301000" << false;
}

// The statement owes the supplier what cheque requests pay him in rials:
// never what the petty cash pays, never an invoice without an amount or in
// a currency.
void TestSupplierBalances::statementOwesWhatChequesPay()
{
    QFETCH(QString, family);
    QFETCH(int, settlement);
    QFETCH(QString, amount);
    QFETCH(bool, owed);
    Database &d = m_db->main();
    // Kept between data rows, so each invoice has its own key and number and cannot be confused
    // with another's. The 9300s stay clear of the fixture's 9100s and the balances' 9200s.
    static int serial = 9300;
    const QVariant invoice = kv(++serial);
    const bool store = family == u"S" || family == u"C";
    const bool dollars = family == u"$";
    // An empty amount becomes a null of type Decimal, which is not the same as an invoice of 0.
    const QVariant value =
        amount.isEmpty() ? QVariant(QMetaType::fromType<Decimal>()) : dec(amount.toLatin1().constData());
    // The amount goes into both Mablagh and Price, so the result does not depend on which of them
    // the invoice's kind uses. A store invoice is stored with status 2, a purchase with 4. Res2f
    // is filled only for the petty-cash families 1, 2 and 3.
    d.exec(
        QStringLiteral(
            "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Mablagh, Price,"
            " Res2f, Res4f) VALUES (?, ?, ?, ?, '14060510', ?, ?, ?, ?, ?)"),
        {invoice, kv(u"1.101"), store ? kv(family == u"S" ? u"1.842" : u"2.842") : QVariant(QMetaType::fromType<Key>()),
         QStringLiteral("P%1").arg(serial), kv(kS1), value, value,
         store || dollars || family.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(family),
         store ? QStringLiteral("2") : QStringLiteral("4")});
    // The currency is set afterwards, so the insert above can be the same for every family.
    if (dollars)
        d.exec(QStringLiteral("UPDATE tFactor SET CurrencyID = 2.111, NerkhArz = 500000 WHERE FactorSN = ?"),
               {invoice});
    // The settlement and its line reuse the invoice's key, which is enough to find all three again
    // for the deletion.
    if (settlement) {
        d.exec(
            QStringLiteral(
                "INSERT INTO tTankhah (TankhahSN, TankhahNo, TankhahDate, KelvandarID, Vaziyat) VALUES (?, ?, '14060512', ?, ?)"),
            {invoice, QStringLiteral("T%1").arg(serial), kv(u"1.101"), settlement});
        d.exec(QStringLiteral("INSERT INTO tTankhahHa (TankhahHaSN, TankhahID, FactorID) VALUES (?, ?, ?)"),
               {invoice, invoice, invoice});
    }
    // The month asked holds only this test's invoice date, 14060510. The default modes have to
    // list purchases one by one, since a total carries no number to find the invoice by.
    const RecordSet rs = statement(QStringLiteral("14060501"), QStringLiteral("14060531"), statement::Modes{});
    int rows = 0;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.text(r, u"FactorNo") == QStringLiteral("P%1").arg(serial)) {
            ++rows;
            // Reached only for an invoice that is listed. An empty amount would be compared as
            // zero.
            QCOMPARE(rs.decimal(r, u"bes"), Decimal::parse(amount).value_or(Decimal()));
        }
    // Counts the rows instead of stopping at the first, so an invoice listed twice fails too.
    QCOMPARE(rows, owed ? 1 : 0);
    // Deleted in the reverse order of insertion, so that no row is removed while another still
    // refers to it.
    d.exec(QStringLiteral("DELETE FROM tTankhahHa WHERE TankhahHaSN = ?"), {invoice});
    d.exec(QStringLiteral("DELETE FROM tTankhah WHERE TankhahSN = ?"), {invoice});
    d.exec(QStringLiteral("DELETE FROM tFactor WHERE FactorSN = ?"), {invoice});
}

// Unlike the guiless form, this starts a GUI application when Qt's GUI modules are linked;
// runningBalance() renders a printed report.
QTEST_MAIN(TestSupplierBalances)
#include "tst_supplierbalances.moc"
