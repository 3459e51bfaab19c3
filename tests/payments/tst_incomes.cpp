// Non-operating income below its screens, on a small fixture of incomes of
// both modes: which incomes a window lists for its period (a payment inside,
// payments outside only, none yet), the period's total and its summary per
// payment type; moving an income between temporary and final by the acting
// user's right and the status shown; a final income, its payments and its
// staff rows closed to the data view's writes while new incomes stay open,
// and every update stamped; the types, incomes, payments and staff rows
// written only by those holding the rights on their tables; a payment
// without a real day or a payment type never stored.

#include "support/TestDb.h"

#include "db/NumberFormat.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "payments/IncomeRules.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace payments;

namespace {

// Gives a key as a QVariant for binding. The fixture's own rows end in .999 and the payment types
// used here in .111.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Parses as a Decimal, so that an old value such as 100 is handed to the row writer as an exact
// number and not as a double.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

const Key kFraction = Key::parse(u"0.999").value();
// The targets tell the row writer which table and key column to use. Writes through them are the
// ones the cases expect to be checked, while addIncome goes to the tables directly.
const rowkit::RowWriter::Target kIncomes{QStringLiteral("tInCome"), QStringLiteral("IncomeId"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kPayments{
    QStringLiteral("tInComeD"), QStringLiteral("IncomeDId"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kStaff{
    QStringLiteral("tInComeOwner"), QStringLiteral("IncomeOwnerId"), {}, {}, {}, kFraction};

// Keys of payment types the test database already has. Their descriptions, as the summary shows
// them, are نقدي, چك and واريز به حساب.
const QString kCash = QStringLiteral("1.111"), kCheque = QStringLiteral("2.111"), kDeposit = QStringLiteral("3.111");

} // namespace

// The cases share one database and add to it without cleaning up. Qt Test runs the slots in the
// order they are declared, and listTotalAndSummary counts the whole table, so it must stay ahead
// of the cases that add incomes of their own.
class TestIncomes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void listTotalAndSummary_data();
    void listTotalAndSummary();
    void statusMoves_data();
    void statusMoves();
    void finalIncomeClosedToWrites();
    void tableRightsDecide_data();
    void tableRightsDecide();
    void paymentNeedsDayAndType_data();
    void paymentNeedsDayAndType();

private:
    // Changes the user of the shared main connection, which stays in force until the next call.
    // Cases that switch to a limited user therefore set the one they need before each group of
    // writes.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // An income of the fixture (key serial.999) and its payments (date,
    // type, amount).
    struct Payment {
        const char *date;
        QString type;
        const char *amount;
    };
    // Returns the income's key. The key of its last payment is not returned; callers build it from
    // m_payment right after the call.
    QVariant addIncome(int serial, int mode, int status, const QList<Payment> &payments);
    QVariant stored(const QString &column, const QVariant &income);

    std::unique_ptr<testsupport::TestDb> m_db;
    QVariant m_supplier, m_type;
    // Number of the last payment written, where payment n has the key 8100 + n with the fraction
    // .999. The fixture leaves it at 6.
    int m_payment = 0;
    // Raised before use, so the six status cases take 8021 to 8026. The fixture has 8001 to 8004,
    // and the later cases start at other numbers, so the keys do not meet.
    int m_serial = 20; // the status cases' incomes
};

void TestIncomes::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    m_supplier =
        QVariant::fromValue(d.query(QStringLiteral("SELECT MIN(PeymankarSN) AS s FROM tPeymankar")).key(0, u"s"));
    m_type = kv(u"9001.999");
    // The cases count every income: the demo's go first.
    for (const char *table : {"tInComeOwner", "tInComeD", "tInCome"})
        d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    d.exec(QStringLiteral("INSERT INTO tIncomeType (InComeTypeId, InComeTypeCode, InComeTypeDesc) VALUES (?, 1, ?)"),
           {m_type, QStringLiteral("اجاره قالب")});
    // Mode 0: A paid inside the first period, B only in Shahrivar though its
    // own period covers the year, C without payments; mode 1: D.
    addIncome(1, 0, IncomeTemporary,
              {{"14050210", kCash, "1500000"}, {"14050305", kCash, "250000"}, {"14050420", kCheque, "2000000"}});
    // Its single payment is on 14050620, so it belongs in the lists for that month although the
    // income itself runs over the whole year.
    addIncome(2, 0, IncomeTemporary, {{"14050620", kCheque, "3000000"}});
    addIncome(3, 0, IncomeTemporary, {});
    // The only income of mode 1, with payments of two types on neighbouring days, so that one
    // short period gives a summary of two rows.
    addIncome(4, 1, IncomeTemporary, {{"14050215", kDeposit, "5000000"}, {"14050216", kCash, "250000"}});
}

// Inserts with plain SQL and not through the row writer, so a case can start from an income that
// is already final and still has payments. The creating user is 106 and uUserid stays null, which
// lets statusMoves tell whether a later move left a stamp.
QVariant TestIncomes::addIncome(int serial, int mode, int status, const QList<Payment> &payments)
{
    Database &d = m_db->main();
    // Serial 1 becomes the key 8001.999. Negative serials are allowed too: -1999 gives 6001.999,
    // below the fixture.
    const QVariant income = kv(QStringLiteral("%1.999").arg(8000 + serial));
    d.exec(
        QStringLiteral("INSERT INTO tInCome (IncomeId, PeymankarId, InComeTypeId, fDate, tDate, Status, IsNoneInCome,"
                       " iUserid, iDate) VALUES (?, ?, ?, '14050101', '14051229', ?, ?, 106, '14050101')"),
        {income, m_supplier, m_type, status, mode});
    // The counter goes up before each insert, so after the call it stands at the last payment
    // written. For an income without payments it does not move.
    for (const Payment &p : payments)
        d.exec(QStringLiteral(
                   "INSERT INTO tInComeD (IncomeDId, IncomeId, PayTypeId, Amount, Date) VALUES (?, ?, ?, ?, ?)"),
               {kv(QStringLiteral("%1.999").arg(8100 + ++m_payment)), income, kv(p.type), dec(p.amount),
                QString::fromLatin1(p.date)});
    return income;
}

// The column name cannot be bound as a parameter, so it is put into the text; the callers pass
// fixed names. The value is returned as a QVariant so that a null can be told from 0.
QVariant TestIncomes::stored(const QString &column, const QVariant &income)
{
    return m_db->main().scalar(QStringLiteral("SELECT %1 FROM tInCome WHERE IncomeId = ?").arg(column), {income});
}

void TestIncomes::listTotalAndSummary_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");  // fixture serials
    QTest::addColumn<QString>("total");       // as the screen shows it
    QTest::addColumn<QStringList>("summary"); // payment type and sum
    // Income 8001 counts with 1500000 and 250000, together 1750000, while its cheque of 14050420
    // falls outside. 8003 is listed because it has no payment yet, and 8002 is left out because
    // its one payment lies in another month.
    QTest::newRow("payments inside, one income without payments")
        << 0 << "14050201"
        << "14050331" << QStringList{"8001", "8003"} << "1,750,000" << QStringList{"نقدي 1750000"};
    // The payment's day decides, not the income's own period: 8001 also runs over the whole year
    // but has no payment in this month, so it is missing from the list.
    QTest::newRow("payments only outside, though the income's own period covers it")
        << 0 << "14050601"
        << "14050630" << QStringList{"8002", "8003"} << "3,000,000" << QStringList{"چك 3000000"};
    // From and to are the same day, the day of the cheque for 2000000, so the row fails if either
    // end of the period is left out of the comparison.
    QTest::newRow("both bounds on a payment's day")
        << 0 << "14050420"
        << "14050420" << QStringList{"8001", "8003"} << "2,000,000" << QStringList{"چك 2000000"};
    // Cash is 1500000 + 250000 from 8001. Cheques are 2000000 from 8001 and 3000000 from 8002, so
    // a type is summed across incomes. Together they make the total of 6750000.
    QTest::newRow("types summed apart, over the whole year")
        << 0 << "14050101"
        << "14051229" << QStringList{"8001", "8002", "8003"} << "6,750,000"
        << QStringList{"نقدي 1750000", "چك 5000000"};
    QTest::newRow("the other mode sees only its own")
        << 1 << "14050201"
        << "14050331" << QStringList{"8004"} << "5,250,000" << QStringList{"نقدي 250000", "واريز به حساب 5000000"};
    // Income 8004 has payments, but both are in 1405, so it is not listed. An empty period gives a
    // total of 0 and a summary without rows.
    QTest::newRow("a period without payments") << 1 << "14060101"
                                               << "14061229" << QStringList{} << "0" << QStringList{};
}

// Checks three answers for the same mode and period: the list, the total and the summary. They
// must agree on which payments lie inside, or the screen's total would not match its rows.
void TestIncomes::listTotalAndSummary()
{
    QFETCH(int, mode);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    QFETCH(QString, total);
    QFETCH(QStringList, summary);
    Database &d = m_db->main();
    // The condition comes as text together with its parameters, which must be bound in the same
    // order. It is put into a query over tInCome without an alias, so its text has to work that
    // way.
    const Fragment c = incomeListCondition(mode, from, to);
    const RecordSet rs =
        d.query(QStringLiteral("SELECT IncomeId FROM tInCome WHERE %1 ORDER BY IncomeId").arg(c.text), c.params);
    QStringList got;
    // Keeps the part before the dot, so 8001.999 is compared as 8001.
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.key(r, u"IncomeId").toString().section(u'.', 0, 0);
    QCOMPARE(got, listed);
    QCOMPARE(NumberFormat::formatAmount(periodTotal(d, mode, from, to)), total);
    const RecordSet s = summaryByPaymentType(d, mode, from, to);
    QStringList sums;
    // Joins the description and the sum into one text, as in "نقدي 1750000". The lists are
    // compared in order, so the order in which the summary returns the types is checked too.
    for (int r = 0; r < s.rowCount(); ++r)
        sums << s.text(r, u"PayTypeDesc") + QLatin1Char(' ') + s.decimal(r, u"Amount").toString();
    QCOMPARE(sums, summary);
}

// Status 1 is temporary and 2 is final. The user, the stored status and the status the screen
// showed are varied apart, so a refusal for a missing right and one for an outdated screen each
// have their own row.
void TestIncomes::statusMoves_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("storedStatus");
    QTest::addColumn<int>("shownStatus");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<bool>("moved");
    QTest::newRow("accountant makes it final") << 106 << 1 << 1 << 2 << true;
    QTest::newRow("viewer may not make it final") << 104 << 1 << 1 << 2 << false;
    // The same user may make an income final but not take it back, so the two directions need
    // separate rights.
    QTest::newRow("accountant may not take it back") << 106 << 2 << 2 << 1 << false;
    QTest::newRow("super user takes it back") << 55 << 2 << 2 << 1 << true;
    // The user has the right and the wanted status is valid, but the screen still showed 1 while
    // the row already holds 2, so the move is refused.
    QTest::newRow("final meanwhile: the shown status is stale") << 106 << 2 << 1 << 2 << false;
    // Asking for the status the income already has is refused as well, even for the user who may
    // move it either way.
    QTest::newRow("already final") << 55 << 2 << 2 << 2 << false;
}

void TestIncomes::statusMoves()
{
    QFETCH(int, user);
    QFETCH(int, storedStatus);
    QFETCH(int, shownStatus);
    QFETCH(int, wanted);
    QFETCH(bool, moved);
    // Each row gets an income of its own, so one move cannot change the starting status of the
    // next.
    const QVariant income = addIncome(++m_serial, 0, storedStatus, {{"14050301", kCash, "100"}});
    actAs(user);
    // The shown status goes along with the wanted one, so the procedure can compare it with the
    // stored one before it moves anything.
    const ProcedureResult r = Procedures::call(m_db->main(), QStringLiteral("__SP_tInCome_Status"),
                                               {{QStringLiteral("IncomeId"), income},
                                                {QStringLiteral("Status"), shownStatus},
                                                {QStringLiteral("NewStatus"), wanted}});
    QCOMPARE(r.ok, moved);
    // A refused move must give a reason and leave the row as it was. The null uUserid shows that
    // not even the stamp was written, since addIncome never fills it.
    if (!moved) {
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(stored(QStringLiteral("Status"), income).toInt(), storedStatus);
        QVERIFY(stored(QStringLiteral("uUserid"), income).isNull());
        return;
    }
    QCOMPARE(stored(QStringLiteral("Status"), income).toInt(), wanted);
    // The stamp must name the acting user and not 106, whom addIncome records as the creator; the
    // row with user 55 tells the two apart.
    QCOMPARE(stored(QStringLiteral("uUserid"), income).toInt(), user);
    QCOMPARE(stored(QStringLiteral("uDate"), income).toString(), db::clockToday());
}

// Sets up a final income and a temporary one side by side, tries the writes that would change the
// final one, and then shows that the same kinds of write go through on the temporary one.
void TestIncomes::finalIncomeClosedToWrites()
{
    Database &d = m_db->main();
    const QVariant income = addIncome(40, 0, IncomeFinal, {{"14050301", kCash, "100"}});
    // Must be worked out before the next addIncome moves the counter. After the fixture's 6
    // payments and 6 status cases this is payment 13, key 8113.999, and the one below it is
    // 8114.999.
    const QVariant payment = kv(QStringLiteral("%1.999").arg(8100 + m_payment));
    const QVariant open = addIncome(41, 0, IncomeTemporary, {{"14050301", kCash, "100"}});
    const QVariant openPayment = kv(QStringLiteral("%1.999").arg(8100 + m_payment));
    const QVariant finalStaff = kv(u"8240.999");
    // Written with plain SQL, because the row writer is expected to refuse a staff row for a final
    // income, and the deletion below needs one to try.
    d.exec(QStringLiteral("INSERT INTO tInComeOwner (IncomeOwnerId, IncomeId) VALUES (?, ?)"), {finalStaff, income});
    // Reads the stored Dsc for the map of old values, so the value handed in matches the row and
    // the refusal is not owed to a wrong old value.
    const auto header = [&](const QVariant &key) {
        return QVariantMap{{QStringLiteral("Dsc"), stored(QStringLiteral("Dsc"), key)}};
    };
    // Has no Status, so it is saved as the table's writer decides; the last check of the method
    // adds Status 2 to a copy of it.
    const QVariantMap newIncome{{QStringLiteral("IncomeId"), QVariant()},
                                {QStringLiteral("PeymankarId"), m_supplier},
                                {QStringLiteral("InComeTypeId"), m_type},
                                {QStringLiteral("IsNoneInCome"), 0}};

    // Even the super user changes a final income only through "موقت".
    actAs(55);
    // The writes run while this array is being built, one after the other in the order listed, and
    // the results are only looked at in the loop below. The first string names the write in the
    // failure message. Two entries start from the temporary income: moving its payment onto the
    // final one, and changing its mode.
    const struct {
        const char *what;
        rowkit::RowWriter::Result result;
    } refused[] = {
        {"header changed",
         rowkit::RowWriter::update(d, kIncomes, income, {{QStringLiteral("Dsc"), QStringLiteral("x")}}, header(income),
                                   {})},
        {"header deleted", rowkit::RowWriter::remove(d, kIncomes, income, {})},
        {"payment added",
         rowkit::RowWriter::insert(d, kPayments,
                                   {{QStringLiteral("IncomeDId"), QVariant()},
                                    {QStringLiteral("IncomeId"), income},
                                    {QStringLiteral("PayTypeId"), kv(kCash)},
                                    {QStringLiteral("Amount"), QStringLiteral("5")},
                                    {QStringLiteral("Date"), QStringLiteral("14050302")}})},
        {"payment changed",
         rowkit::RowWriter::update(d, kPayments, payment, {{QStringLiteral("Amount"), QStringLiteral("7")}},
                                   {{QStringLiteral("Amount"), dec("100")}}, {})},
        {"payment deleted", rowkit::RowWriter::remove(d, kPayments, payment, {})},
        {"payment moved onto it",
         rowkit::RowWriter::update(d, kPayments, openPayment, {{QStringLiteral("IncomeId"), income}},
                                   {{QStringLiteral("IncomeId"), open}}, {})},
        {"mode changed",
         rowkit::RowWriter::update(d, kIncomes, open, {{QStringLiteral("IsNoneInCome"), 1}},
                                   {{QStringLiteral("IsNoneInCome"), 0}}, {})},
        {"staff added to it",
         rowkit::RowWriter::insert(
             d, kStaff, {{QStringLiteral("IncomeOwnerId"), QVariant()}, {QStringLiteral("IncomeId"), income}})},
        {"its staff row deleted", rowkit::RowWriter::remove(d, kStaff, finalStaff, {})},
    };
    for (const auto &r : refused)
        QVERIFY2(!r.result.ok, r.what);
    // Looks at the rows themselves and not just at the answers: the final income must still have
    // its one payment of 100 and its one staff row.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tInComeD WHERE IncomeId = ?"), {income}).toInt(), 1);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tInComeOwner WHERE IncomeId = ?"), {income}).toInt(), 1);
    QCOMPARE(Decimal::fromVariantOrZero(
                 d.scalar(QStringLiteral("SELECT Amount FROM tInComeD WHERE IncomeDId = ?"), {payment}))
                 .toString(),
             QStringLiteral("100"));

    // Still open: a new income, the staff and a payment of a temporary
    // income, stamped with the user and the day.
    actAs(106);
    QVERIFY(rowkit::RowWriter::insert(d, kIncomes, newIncome).ok);
    const rowkit::RowWriter::Result staff = rowkit::RowWriter::insert(
        d, kStaff, {{QStringLiteral("IncomeOwnerId"), QVariant()}, {QStringLiteral("IncomeId"), open}});
    QVERIFY2(staff.ok, qPrintable(staff.error));
    // The old value of 100 is still right here, as the refused move above must have left this
    // payment untouched on the temporary income.
    const rowkit::RowWriter::Result edit =
        rowkit::RowWriter::update(d, kPayments, openPayment, {{QStringLiteral("Amount"), QStringLiteral("150")}},
                                  {{QStringLiteral("Amount"), dec("100")}}, {});
    QVERIFY2(edit.ok, qPrintable(edit.error));
    // addIncome sets no update stamp on a payment, so user 106 and today's date can only come from
    // the edit just made.
    const RecordSet stamp =
        d.query(QStringLiteral("SELECT uUserid, uDate FROM tInComeD WHERE IncomeDId = ?"), {openPayment});
    QCOMPARE(stamp.integer(0, u"uUserid"), 106);
    QCOMPARE(stamp.text(0, u"uDate"), db::clockToday());
    // Saved as final at once needs the right to make it final.
    actAs(104);
    QVariantMap finalAtOnce = newIncome;
    finalAtOnce.insert(QStringLiteral("Status"), 2);
    QVERIFY(!rowkit::RowWriter::insert(d, kIncomes, finalAtOnce).ok);
}

void TestIncomes::tableRightsDecide_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("done");
    // 106 keeps the incomes; 104 looks at them; 107 holds no right.
    for (const char *write : {"type added", "income added", "income changed", "income deleted", "payment added",
                              "payment changed", "payment deleted", "staff added", "staff deleted"}) {
        QTest::addRow("accountant: %s", write) << 106 << QString::fromLatin1(write) << true;
        QTest::addRow("viewer: %s", write) << 104 << QString::fromLatin1(write) << false;
        QTest::addRow("no right: %s", write) << 107 << QString::fromLatin1(write) << false;
    }
}

// Gives each row an income and a payment of its own, runs the one write named by the row as the
// given user, and checks that it was done or was refused for want of a right.
void TestIncomes::tableRightsDecide()
{
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, done);
    Database &d = m_db->main();
    // Keys below the fixture's: the new rows the writes make come above.
    static int serial = -2000, payments = -4000;
    m_payment = payments++;
    const QVariant income = addIncome(++serial, 0, IncomeTemporary, {{"14050301", kCash, "100"}});
    const QVariant payment = kv(QStringLiteral("%1.999").arg(8100 + m_payment));
    // Set after the income is in place, so the user's rights bear on the write under test and not
    // on its preparation.
    actAs(user);
    rowkit::RowWriter::Result r;
    if (write == QLatin1String("type added"))
        r = rowkit::RowWriter::insert(
            d, {QStringLiteral("tIncomeType"), QStringLiteral("InComeTypeId"), {}, {}, {}, kFraction},
            {{QStringLiteral("InComeTypeId"), QVariant()}, {QStringLiteral("InComeTypeDesc"), QStringLiteral("ساير")}});
    else if (write == QLatin1String("income added"))
        r = rowkit::RowWriter::insert(d, kIncomes,
                                      {{QStringLiteral("IncomeId"), QVariant()},
                                       {QStringLiteral("PeymankarId"), m_supplier},
                                       {QStringLiteral("InComeTypeId"), m_type},
                                       {QStringLiteral("IsNoneInCome"), 0}});
    else if (write == QLatin1String("income changed"))
        r = rowkit::RowWriter::update(d, kIncomes, income, {{QStringLiteral("Dsc"), QStringLiteral("x")}}, {}, {});
    else if (write == QLatin1String("income deleted"))
        r = rowkit::RowWriter::remove(d, kIncomes, income, {});
    else if (write == QLatin1String("payment added"))
        r = rowkit::RowWriter::insert(d, kPayments,
                                      {{QStringLiteral("IncomeDId"), QVariant()},
                                       {QStringLiteral("IncomeId"), income},
                                       {QStringLiteral("PayTypeId"), kv(kCash)},
                                       {QStringLiteral("Amount"), QStringLiteral("5")},
                                       {QStringLiteral("Date"), QStringLiteral("14050302")}});
    else if (write == QLatin1String("payment changed"))
        r = rowkit::RowWriter::update(d, kPayments, payment, {{QStringLiteral("Amount"), QStringLiteral("7")}},
                                      {{QStringLiteral("Amount"), dec("100")}}, {});
    else if (write == QLatin1String("staff added"))
        r = rowkit::RowWriter::insert(
            d, kStaff, {{QStringLiteral("IncomeOwnerId"), QVariant()}, {QStringLiteral("IncomeId"), income}});
    else if (write == QLatin1String("staff deleted")) {
        // The deletion needs a row to delete, so one is put in with plain SQL, which does not go
        // through the row writer. Its key follows the income's serial: -1999 gives 6301.999.
        const QVariant staff = kv(QStringLiteral("%1.999").arg(8300 + serial));
        d.exec(QStringLiteral("INSERT INTO tInComeOwner (IncomeOwnerId, IncomeId) VALUES (?, ?)"), {staff, income});
        r = rowkit::RowWriter::remove(d, kStaff, staff, {});
    } else
        r = rowkit::RowWriter::remove(d, kPayments, payment, {});
    // Goes back to the super user before the checks, so a failing one does not leave the shared
    // connection with a limited user.
    actAs(55);
    QCOMPARE(r.ok, done);
    // The refusal must speak of permission, which tells it from a write refused for some other
    // reason, such as a wrong value.
    if (!done)
        QVERIFY2(r.error.contains(QStringLiteral("اجازه")), qPrintable(r.error));
}

// A payment is counted in its period's list, total and summary: one
// without a real day or a payment type is never stored, whichever way it is
// written.
void TestIncomes::paymentNeedsDayAndType_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("refusal");
    // The refusals are compared in full and not by a part, so a change to their wording has to be
    // made here too.
    const QString noDay = QStringLiteral("تاريخ پرداخت وارد نشده يا تاريخ درستي نيست");
    const QString noType = QStringLiteral("نوع پرداخت انتخاب نشده است");
    QTest::newRow("a real day and type") << "14050513" << kCash << false << QString();
    QTest::newRow("month 13") << "14051305" << kCash << false << noDay;
    QTest::newRow("no day") << "" << kCash << false << noDay;
    // Esfand has 30 days in leap years alone, and 1404 is not one. Month and day are each in range
    // here, so only a check against the calendar finds the mistake.
    QTest::newRow("Esfand 30 of a common year") << "14041230" << kCash << false << noDay;
    QTest::newRow("no payment type") << "14050513" << QString() << false << noType;
    // The key is well formed but belongs to no payment type, so testing for a missing value would
    // not be enough; it must be looked up.
    QTest::newRow("a type of no list") << "14050513" << QStringLiteral("99.111") << false << noType;
    // The same two mistakes made on a payment that was stored correctly, so that changing a row is
    // checked as strictly as adding one.
    QTest::newRow("changed to month 13") << "14051305" << kCash << true << noDay;
    QTest::newRow("its type taken away") << "14050513" << QString() << true << noType;
}

void TestIncomes::paymentNeedsDayAndType()
{
    QFETCH(QString, date);
    QFETCH(QString, type);
    QFETCH(bool, update);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    // Static, so the eight rows take the incomes 8061 to 8068.
    static int serial = 60;
    // The payment an earlier case wrote took the table's next number: this
    // case's own comes after it, whichever cases ran before (this one alone
    // too).
    const qint64 top =
        Key::fromVariantOrZero(d.scalar(QStringLiteral("SELECT MAX(IncomeDId) FROM tInComeD"))).serial() - 8100;
    m_payment = int(std::max<qint64>(m_payment, top));
    const QVariant income = addIncome(++serial, 0, IncomeTemporary, {{"14050301", kCash, "100"}});
    const QVariant payment = kv(QStringLiteral("%1.999").arg(8100 + m_payment));
    // A null stands for no type chosen, because an empty text is not a key that kv could parse.
    const QVariant typeKey = type.isEmpty() ? QVariant() : kv(type);
    actAs(106);
    rowkit::RowWriter::Result r;
    // Hands in both columns whichever one the row is about. The old values are those addIncome
    // wrote a few lines above, so they match the stored payment.
    if (update)
        r = rowkit::RowWriter::update(
            d, kPayments, payment, {{QStringLiteral("Date"), date}, {QStringLiteral("PayTypeId"), typeKey}},
            {{QStringLiteral("Date"), QStringLiteral("14050301")}, {QStringLiteral("PayTypeId"), kv(kCash)}}, {});
    else
        r = rowkit::RowWriter::insert(d, kPayments,
                                      {{QStringLiteral("IncomeDId"), QVariant()},
                                       {QStringLiteral("IncomeId"), income},
                                       {QStringLiteral("PayTypeId"), typeKey},
                                       {QStringLiteral("Amount"), QStringLiteral("28250000")},
                                       {QStringLiteral("Date"), date}});
    actAs(55);
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok)
        QCOMPARE(r.error, refusal);
    // What is stored is what every period's total and summary count.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tInComeD WHERE IncomeId = ? AND (PayTypeId IS NULL"
                                     " OR Date NOT BETWEEN '13000101' AND '14991229' OR SUBSTR(Date, 5, 2) > '12')"),
                      {income})
                 .toInt(),
             0);
    // An accepted insert leaves two payments, the one from addIncome and the new one. A refused
    // insert or an update leaves one. This also catches a stored 14041230 or an unknown type,
    // which the pattern above would let pass.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tInComeD WHERE IncomeId = ?"), {income}).toInt(),
             r.ok && !update ? 2 : 1);
}

// Needs no display, as the cases stay below the screens. The generated moc file follows because
// the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestIncomes)
#include "tst_incomes.moc"
