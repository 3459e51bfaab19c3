// Petty-cash settlements and the petty-cash invoices' hand-set statuses,
// below the screens, on a small fixture: invoices of every family and a
// store invoice in two units. Which invoices a settlement gathers and the
// one live settlement per invoice (also from two workstations at once),
// making a settlement final by its command and by hand, the settlement's
// locks by status, reopening an invoice that a cheque request or a final
// settlement holds, and the write rules of family-1 invoices.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "invoices/Settlements.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace invoices;

namespace {

// The text must be a well-formed key, since the parsed result is unwrapped with no check. The
// variant holds a Key rather than a string, like the keys that the tests later read back with
// `value<Key>()`.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The inserts through the writer pass this as the row's key, and each target carries it too. It is
// the same fraction that next() puts on the keys of the fixture's rows. It must stay above the
// targets below: objects at namespace scope are initialised from top to bottom, and target() reads
// it while they are being built.
const Key kFraction = Key::parse(u"0.998").value();
rowkit::RowWriter::Target target(const char *table, const char *key)
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, {}, {}, kFraction};
}
const auto kSettlements = target("tTankhah", "TankhahSN");
const auto kSettlementLines = target("tTankhahHa", "TankhahHaSN");
const auto kInvoices = target("tFactor", "FactorSN");
const auto kLines = target("tFactorHa", "FactorHaSN");

// 104 keeps the invoices but not the settlements; 107 holds no right.
constexpr int kAccountant = 106, kBuyer = 104, kClerk = 107, kSuper = 55;

} // namespace

// A test first stores its invoices, settlements and cheque requests with plain SQL, which can set
// up states the writer would refuse, then takes on a user with actAs(), makes one write through
// RowWriter or Procedures, and checks both the answer and what is stored. Nothing is rolled back
// between data rows, so each row works on invoices of its own, told apart by the rising serial.
class TestSettlements : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests, then the test slots in the order declared here; a
    // slot ending in _data supplies the rows for the slot it is named after.
    void initTestCase();
    void offeredInvoices();
    void settlementLines_data();
    void settlementLines();
    void makingFinal_data();
    void makingFinal();
    void settlementWrites_data();
    void settlementWrites();
    void reopening_data();
    void reopening();
    void pettyCashStatuses_data();
    void pettyCashStatuses();
    void twoWorkstationsOnOneInvoice();
    void settlementFinalWhileItsInvoiceReopens();

private:
    // The session stays on the main connection until the next call, so a test calls this after its
    // fixture and right before the write it checks. The two race tests do not use it: their
    // workers set a session on the connection handed to them.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // An invoice keyed serial.998, stored directly: family "" purchase, "1"
    // to "3", "S" a store invoice; unit "A" or "B".
    QVariant addInvoice(const QString &family, int status, const QString &unit = QStringLiteral("A"), int lines = 1);
    // A settlement of unit A at `status` holding `invoices`, stored directly.
    QVariant addSettlement(int status, const QVariantList &invoices, const QString &number = {});
    // A cheque request at `status` with one line of 1000 for `invoice`, stored directly. The
    // amount equals the total of an invoice made with the default single line.
    QVariant addCheque(const QVariant &invoice, int status);
    QString status(const char *table, const char *keyColumn, const char *column, const QVariant &key);
    // One counter serves every table, so keys rise in the order rows are made: the first is
    // 9801.998, the next 9802.998. After a call m_serial still holds the serial just given, and
    // the helpers build the printed number from it.
    QVariant next() { return kv(QStringLiteral("%1.998").arg(++m_serial)); }

    std::unique_ptr<testsupport::TestDb> m_db;
    // Keys of the two units as read from the database. Settlements made by addSettlement() belong
    // to unit A, so an invoice of unit B is a foreign one to them.
    QVariant m_unitA, m_unitB;
    // Jalali dates as text, taken from the database server's clock rather than this machine's.
    QString m_today, m_tomorrow;
    int m_serial = 9800;
};

// Builds what all the tests share: the database, two units, the two dates and one supplier. The
// supplier's serial, 981, lies below the 9801 where next() starts, so it cannot meet a generated
// key.
void TestSettlements::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    const QDate today = d.serverNow().date();
    m_today = jalali::compose8(jalali::fromQDate(today));
    // The day is added to the Gregorian date before the conversion, so QDate takes care of month
    // and year ends and no Jalali month length is needed here.
    m_tomorrow = jalali::compose8(jalali::fromQDate(today.addDays(1)));
    // The base data must hold at least two units. Ordering by key makes the choice the same on
    // each run and on either database.
    const RecordSet units = d.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN LIMIT 2"));
    m_unitA = units.value(0, u"KelvandarSN");
    m_unitB = units.value(1, u"KelvandarSN");
    // This row comes first because the supplier stored next refers to it by the key 981.998. The
    // supplier has that same key in its own table, and addInvoice() puts it on each invoice.
    d.exec(QStringLiteral(
        "INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (981.998, 9981, 'طرف آزمون')"));
    d.exec(
        QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (981.998, 9981,"
                       " 'تامين كننده تنخواه', 981.998)"));
}

// Stores the invoice and its lines without going through the writer, so any mix of family, status
// and line count can be set up, such as a final invoice in unit B or one with no lines.
QVariant TestSettlements::addInvoice(const QString &family, int status, const QString &unit, int lines)
{
    Database &d = m_db->main();
    const QVariant invoice = next();
    // "S" is a marker of this fixture and is never stored. It gives the type 1.842 and a null
    // Res2f; "2" gives a null type and Res2f '2'; the empty family leaves both null. The nulls
    // carry a type, Key or QString, matching the value that would otherwise be bound.
    const bool store = family == u"S";
    d.exec(QStringLiteral(
               "INSERT INTO tFactor (FactorSN, FactorNO, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res2f, Res4f)"
               " VALUES (?, ?, ?, ?, 981.998, '14050201', ?, ?)"),
           {invoice, QStringLiteral("F%1").arg(m_serial), unit == u"A" ? m_unitA : m_unitB,
            store ? kv(u"1.842") : QVariant(QMetaType::fromType<Key>()),
            store || family.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(family),
            QString::number(status)});
    // Each line is one piece at 1000, so two lines make a JameKol of 2000. Zero lines leave a bare
    // invoice with a total of 0, which the rows about finalising or voiding without lines rely on.
    for (int i = 0; i < lines; ++i)
        d.exec(
            QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad, GheymateVahed) VALUES (?, ?, 1, 1000)"),
            {next(), invoice});
    // The total typed from the supplier's invoice is its lines'.
    d.exec(QStringLiteral("UPDATE tFactor SET JameKol = ? WHERE FactorSN = ?"), {1000 * lines, invoice});
    return invoice;
}

// The settlement is always dated today and in unit A. Its default number is "T" and the serial of
// its key, for example T9805 for 9805.998, read before the line keys move the counter on. The
// expected refusals that end in "T" depend on that letter.
QVariant TestSettlements::addSettlement(int status, const QVariantList &invoices, const QString &number)
{
    Database &d = m_db->main();
    const QVariant settlement = next();
    d.exec(QStringLiteral(
               "INSERT INTO tTankhah (TankhahSN, TankhahNo, TankhahDate, KelvandarID, Vaziyat) VALUES (?, ?, ?, ?, ?)"),
           {settlement, number.isEmpty() ? QStringLiteral("T%1").arg(m_serial) : number, m_today, m_unitA, status});
    // No rule is applied to these lines, so a test can put an invoice on two settlements at once
    // or on a settlement that is already final. An empty list leaves a settlement with no lines.
    for (const QVariant &invoice : invoices)
        d.exec(QStringLiteral("INSERT INTO tTankhahHa (TankhahHaSN, TankhahID, FactorID) VALUES (?, ?, ?)"),
               {next(), settlement, invoice});
    return settlement;
}

// The number starts with "C", which the refusals expected in settlementLines_data() look for, so a
// message passes only if the letter follows the words for the request's number.
QVariant TestSettlements::addCheque(const QVariant &invoice, int status)
{
    Database &d = m_db->main();
    const QVariant cheque = next();
    d.exec(
        QStringLiteral(
            "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, Vaziyat) VALUES (?, ?, '14050101', ?)"),
        {cheque, QStringLiteral("C%1").arg(m_serial), status});
    d.exec(
        QStringLiteral(
            "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh) VALUES (?, ?, ?, 1000)"),
        {next(), cheque, invoice});
    return cheque;
}

// Table and column names go into the text because SQL cannot bind identifiers, while the key is
// bound. Returning trimmed text lets the numeric Vaziyat and the textual Res4f be compared in the
// same way, whatever padding a column adds.
QString TestSettlements::status(const char *table, const char *keyColumn, const char *column, const QVariant &key)
{
    return m_db->main()
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(QLatin1String(column), QLatin1String(table), QLatin1String(keyColumn)),
                {key})
        .toString()
        .trimmed();
}

void TestSettlements::offeredInvoices()
{
    // Final invoices of unit A in the purchase and petty-cash families; not
    // temporary ones, not a store invoice at 4, not unit B's, not one a
    // cheque request pays.
    const QVariantList offered{addInvoice({}, 4), addInvoice(QStringLiteral("1"), 4),
                               addInvoice(QStringLiteral("2"), 4), addInvoice(QStringLiteral("3"), 4)};
    // Each of these misses the offer for a single reason: status 1, a store invoice, unit B, the
    // void status 6, and a cheque request added below. If one condition were lost, exactly one
    // extra key would show up in the list. The last is otherwise identical to the first invoice
    // offered.
    const QVariantList others{addInvoice(QStringLiteral("1"), 1), addInvoice(QStringLiteral("S"), 4),
                              addInvoice(QStringLiteral("1"), 4, QStringLiteral("B")),
                              addInvoice(QStringLiteral("1"), 6), addInvoice({}, 4)};
    // The last one a cheque request pays.
    addCheque(others.last(), 1);
    // The fragment is a condition with its own parameters, written for the table alias given here,
    // so "f" has to match the alias in the query below.
    const Fragment f = settlements::offeredInvoices(Key::fromVariantOrZero(m_unitA), QStringLiteral("f"));
    // The fragment's placeholders stand before those of BETWEEN, so its parameters must come
    // first. The range runs from the first invoice made here to the last, which works because
    // serials only rise, and it keeps invoices of the base data out of the result.
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT f.FactorSN FROM tFactor f WHERE %1 AND f.FactorSN BETWEEN ? AND ?"
                                          " ORDER BY f.FactorSN")
                               .arg(f.text),
                           f.params + QVariantList{offered.first(), others.last()});
    // Both lists are compared in order. The query sorts by key and the offered invoices were made
    // in rising key order, so no sorting is needed here.
    QStringList listed, expected;
    for (int r = 0; r < rs.rowCount(); ++r)
        listed << rs.key(r, u"FactorSN").toString();
    for (const QVariant &v : offered)
        expected << v.value<Key>().toString();
    QCOMPARE(listed, expected);
}

// A row changes one circumstance at a time around an accountant putting a final invoice on a
// temporary settlement. Status 1 is temporary, 4 final and 6 void for settlements; an `other` or
// `cheque` of 6 must no longer hold the invoice.
void TestSettlements::settlementLines_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("invoice"); // family:status[:unit]
    QTest::addColumn<int>("other");       // the status of another settlement holding it; 0 none; -1 this one
    QTest::addColumn<int>("settlement");  // the status of the settlement written
    QTest::addColumn<QString>("refusal"); // a part of the message; empty: written
    QTest::addColumn<int>("cheque");      // the status of a cheque request paying it; 0 none
    QTest::newRow("final purchase invoice") << kAccountant << ":4" << 0 << 1 << "" << 0;
    QTest::newRow("final unit petty-cash invoice") << kAccountant << "2:4" << 0 << 1 << "" << 0;
    QTest::newRow("temporary petty-cash invoice") << kAccountant << "1:1" << 0 << 1 << "فقط فاكتور نهايي" << 0;
    QTest::newRow("store invoice at document issued") << kAccountant << "S:4" << 0 << 1 << "فقط فاكتور نهايي" << 0;
    QTest::newRow("final invoice of another unit") << kAccountant << "1:4:B" << 0 << 1 << "فقط فاكتور نهايي" << 0;
    QTest::newRow("on another temporary settlement") << kAccountant << "1:4" << 1 << 1 << "در تنخواه شماره T" << 0;
    QTest::newRow("on another final settlement") << kAccountant << "3:4" << 4 << 1 << "در تنخواه شماره T" << 0;
    QTest::newRow("the other settlement void frees it") << kAccountant << "1:4" << 6 << 1 << "" << 0;
    QTest::newRow("on this settlement already") << kAccountant << "1:4" << -1 << 1 << "در تنخواه شماره" << 0;
    // This user may keep invoices but not settlements, so the refusal must speak of permission
    // although the invoice itself would be accepted.
    QTest::newRow("user without the right on settlement lines") << kBuyer << "1:4" << 0 << 1 << "اجازه" << 0;
    QTest::newRow("a final settlement is locked") << kAccountant << "1:4" << 0 << 4 << "فقط توسط مدير سيستم" << 0;
    QTest::newRow("the super user on a final settlement") << kSuper << "1:4" << 0 << 4 << "" << 0;
    // Taken with the row above, this separates two rules: the super user passes the lock on a
    // final settlement, but the rule of one live settlement per invoice still binds.
    QTest::newRow("the super user still one live settlement") << kSuper << "1:4" << 1 << 4 << "در تنخواه شماره T" << 0;
    // The cheque requests pay an invoice on one of theirs that is not void.
    QTest::newRow("on a draft cheque request") << kAccountant << ":4" << 0 << 1 << "در درخواست چك شماره C" << 1;
    QTest::newRow("on a confirmed cheque request") << kAccountant << "3:4" << 0 << 1 << "در درخواست چك شماره C" << 2;
    QTest::newRow("the cheque request void frees it") << kAccountant << ":4" << 0 << 1 << "" << 6;
}

void TestSettlements::settlementLines()
{
    QFETCH(int, user);
    QFETCH(QString, invoice);
    QFETCH(int, other);
    QFETCH(int, settlement);
    QFETCH(QString, refusal);
    QFETCH(int, cheque);
    // "1:4:B" splits into family 1, status 4 and unit B. ":4" gives an empty family, a purchase
    // invoice, and has no third part, so value() supplies unit A where at() would be out of range.
    const QStringList parts = invoice.split(u':');
    const QVariant factor = addInvoice(parts.at(0), parts.at(1).toInt(), parts.value(2, QStringLiteral("A")));
    if (other > 0)
        addSettlement(other, {factor});
    if (cheque)
        addCheque(factor, cheque);
    // With `other` at -1 the invoice already stands on the very settlement the line is written to,
    // so one line is there before the write and `before` starts at 1 instead of 0.
    const QVariant written = addSettlement(settlement, other < 0 ? QVariantList{factor} : QVariantList{});
    const int before = other < 0 ? 1 : 0;
    actAs(user);
    const auto r = rowkit::RowWriter::insert(m_db->main(), kSettlementLines,
                                             {{QStringLiteral("TankhahHaSN"), QVariant::fromValue(kFraction)},
                                              {QStringLiteral("TankhahID"), written},
                                              {QStringLiteral("FactorID"), factor}});
    // Counted whatever the outcome: a refused insert must leave the number of lines as it was, not
    // merely report an error.
    const int held =
        m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTankhahHa WHERE TankhahID = ?"), {written}).toInt();
    // An empty refusal means the write has to succeed. Otherwise only a part of the message is
    // matched, because the full text holds a number that changes with the serial.
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(held, before + 1);
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        QCOMPARE(held, before);
    }
}

void TestSettlements::makingFinal_data()
{
    QTest::addColumn<bool>("byHand"); // the status saved on the frame rather than "نهايي گردد"
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("stored");    // the settlement's status
    QTest::addColumn<bool>("reopened"); // its second invoice back at temporary meanwhile
    QTest::addColumn<QString>("refusal");
    // The same three cases run through both ways of making a settlement final, since the rules
    // must hold for each. addRow() formats the row name, giving for example "by hand: two final
    // invoices".
    for (const bool byHand : {false, true}) {
        const char *how = byHand ? "by hand: " : "command: ";
        QTest::addRow("%stwo final invoices", how) << byHand << kAccountant << 1 << false << "";
        QTest::addRow("%san invoice reopened meanwhile", how)
            << byHand << kAccountant << 1 << true << "ديگر نهايي نيست";
        QTest::addRow("%suser without the update right", how) << byHand << kBuyer << 1 << false << "اجازه";
    }
    // The command accepts only a temporary settlement, and the super user gets no exception. The
    // rows after these show that the same step saved by hand is allowed, as long as the invoices
    // are still final.
    QTest::newRow("command: a void settlement") << false << kAccountant << 6 << false << "فقط تنخواه موقت";
    QTest::newRow("command: the super user on a void settlement") << false << kSuper << 6 << false << "فقط تنخواه موقت";
    // The status frame offers every option: a void settlement saved final
    // passes the same rule.
    QTest::newRow("by hand: a void settlement, its invoices free") << true << kAccountant << 6 << false << "";
    QTest::newRow("by hand: a void settlement, an invoice reopened")
        << true << kAccountant << 6 << true << "ديگر نهايي نيست";
}

void TestSettlements::makingFinal()
{
    QFETCH(bool, byHand);
    QFETCH(int, user);
    QFETCH(int, stored);
    QFETCH(bool, reopened);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant second = addInvoice(QStringLiteral("1"), 4);
    // The settlement holds a purchase invoice and a petty-cash one. Only the second is ever
    // reopened, so one invoice that is no longer final must be enough to refuse the whole
    // settlement.
    const QVariant settlement = addSettlement(stored, {addInvoice({}, 4), second});
    // Done with plain SQL after the settlement exists, so the invoice changes under it without any
    // rule of the writer taking part.
    if (reopened)
        d.exec(QStringLiteral("UPDATE tFactor SET Res4f = '1' WHERE FactorSN = ?"), {second});
    actAs(user);
    bool ok = false;
    QString error;
    if (byHand) {
        // The first map is the new value and the second the value stored before the change, as a
        // screen that had loaded the row would hold them.
        const auto r = rowkit::RowWriter::update(d, kSettlements, settlement, {{QStringLiteral("Vaziyat"), 4}},
                                                 {{QStringLiteral("Vaziyat"), stored}}, {});
        ok = r.ok;
        error = r.error;
    } else {
        const ProcedureResult r = Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Tankhah"),
                                                   {{QStringLiteral("TankhahSN"), settlement},
                                                    {QStringLiteral("Vaziyat"), 4},
                                                    {QStringLiteral("Status"), stored}});
        ok = r.ok;
        error = r.error;
    }
    // Read back from the table in either case: 4 after success, and after a refusal the status the
    // settlement started with, so a half-done change would fail the test.
    const QString now = status("tTankhah", "TankhahSN", "Vaziyat", settlement);
    if (refusal.isEmpty()) {
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(now, QStringLiteral("4"));
    } else {
        QVERIFY(!ok);
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(now, QString::number(stored));
    }
}

void TestSettlements::settlementWrites_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("stored");    // 0: a new settlement
    QTest::addColumn<QString>("write"); // Column=value; "delete"
    QTest::addColumn<QString>("refusal");
    QTest::newRow("new, dated today") << kAccountant << 0 << "TankhahDate=today"
                                      << "";
    QTest::newRow("new, dated tomorrow") << kAccountant << 0 << "TankhahDate=tomorrow"
                                         << "تاريخ تنخواه از تاريخ روز جلوتر است.";
    QTest::newRow("new, entered final") << kAccountant << 0 << "Vaziyat=4"
                                        << "تنخواه موقت ثبت مي شود";
    QTest::newRow("new, by a user without the right") << kBuyer << 0 << "TankhahDate=today"
                                                      << "اجازه";
    QTest::newRow("temporary, redated tomorrow") << kAccountant << 1 << "TankhahDate=tomorrow"
                                                 << "تاريخ تنخواه از تاريخ روز جلوتر است.";
    QTest::newRow("temporary, its notes") << kAccountant << 1 << "Tozih=x"
                                          << "";
    QTest::newRow("temporary, moved to another unit") << kAccountant << 1 << "KelvandarID=B"
                                                      << "كلوندار";
    QTest::newRow("temporary, voided by hand") << kAccountant << 1 << "Vaziyat=6"
                                               << "";
    QTest::newRow("final, its notes") << kAccountant << 4 << "Tozih=x"
                                      << "فقط توسط مدير سيستم";
    QTest::newRow("final, deleted") << kAccountant << 4 << "delete"
                                    << "فقط توسط مدير سيستم";
    QTest::newRow("final, notes by the super user") << kSuper << 4 << "Tozih=x"
                                                    << "";
    // The void settlement had freed its invoice and another live one has since taken it. Bringing
    // the first back to temporary would put the invoice on two live settlements, so even the super
    // user is refused.
    QTest::newRow("void, its invoice taken meanwhile: back to temporary") << kSuper << 6 << "Vaziyat=1"
                                                                          << "در تنخواه شماره";
}

void TestSettlements::settlementWrites()
{
    QFETCH(int, user);
    QFETCH(int, stored);
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    // "TankhahDate=today" gives the column TankhahDate and the word today, which is then swapped
    // for the real date; "B" becomes the second unit's key. "delete" has no equals sign, so it
    // lands whole in `column`, which the delete branch never uses.
    const QString column = write.section(u'=', 0, 0);
    const QString typed = write.section(u'=', 1);
    QVariant value = typed;
    if (typed == u"today" || typed == u"tomorrow")
        value = typed == u"today" ? m_today : m_tomorrow;
    else if (typed == u"B")
        value = m_unitB;
    QVariant settlement;
    // A void settlement also gets a temporary rival holding the same invoice, which is the state
    // the last data row needs. It can only be set up here because addSettlement() applies no
    // rules.
    if (stored) {
        const QVariant invoice = addInvoice(QStringLiteral("1"), 4);
        settlement = addSettlement(stored, {invoice});
        if (stored == settlements::Void)
            addSettlement(1, {invoice});
    }
    actAs(user);
    rowkit::RowWriter::Result r;
    // For a new settlement the tested column comes last in the list on purpose: a map built from a
    // list keeps the later of two equal keys, so "TankhahDate=tomorrow" replaces today's date,
    // while "Vaziyat=4" is simply added to a valid row.
    if (!stored)
        r = rowkit::RowWriter::insert(d, kSettlements,
                                      {{QStringLiteral("TankhahSN"), QVariant::fromValue(kFraction)},
                                       {QStringLiteral("KelvandarID"), m_unitA},
                                       {QStringLiteral("TankhahNo"), QStringLiteral("N1")},
                                       {QStringLiteral("TankhahDate"), m_today},
                                       {column, value}});
    else if (write == u"delete")
        r = rowkit::RowWriter::remove(d, kSettlements, settlement, {});
    else
        r = rowkit::RowWriter::update(
            d, kSettlements, settlement, {{column, value}},
            {{column,
              d.scalar(QStringLiteral("SELECT %1 FROM tTankhah WHERE TankhahSN = ?").arg(column), {settlement})}},
            {});
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // A new settlement that was refused has no key to look up, so the stored status is checked
        // only for one that existed before.
        if (stored)
            QCOMPARE(status("tTankhah", "TankhahSN", "Vaziyat", settlement), QString::number(stored));
    }
}

void TestSettlements::reopening_data()
{
    QTest::addColumn<QString>("family"); // "" purchase invoice (its procedure), "1" petty cash (by hand)
    QTest::addColumn<int>("cheque");     // status of a cheque request paying it; 0 none
    QTest::addColumn<int>("settlement"); // status of a settlement naming it; 0 none
    QTest::addColumn<QString>("refusal");
    // Each case runs for a purchase invoice and for a petty-cash one, as they are reopened by
    // different paths. A cheque request at 1 holds the invoice and one at 6 does not; of the
    // settlements only the one at 4 holds it.
    for (const char *family : {"", "1"}) {
        const char *how = *family ? "petty cash by hand: " : "purchase: ";
        QTest::addRow("%sfree", how) << family << 0 << 0 << "";
        QTest::addRow("%sa live cheque request", how) << family << 1 << 0 << "درخواست چك";
        QTest::addRow("%sa void cheque request", how) << family << 6 << 0 << "";
        QTest::addRow("%sa final settlement", how) << family << 0 << 4 << "در تنخواه نهايي شماره T";
        QTest::addRow("%sa temporary settlement", how) << family << 0 << 1 << "";
        QTest::addRow("%sa void settlement", how) << family << 0 << 6 << "";
    }
}

void TestSettlements::reopening()
{
    QFETCH(QString, family);
    QFETCH(int, cheque);
    QFETCH(int, settlement);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(family, 4);
    if (cheque)
        addCheque(invoice, cheque);
    if (settlement)
        addSettlement(settlement, {invoice});
    // A final petty-cash invoice is locked to other users, so the super user does the reopening
    // here. A refusal then comes from the cheque request or the settlement and not from that lock.
    actAs(kSuper);
    bool ok = false;
    QString error;
    // Purchase invoices go back through the procedure, petty-cash ones by saving Res4f directly.
    // Both must give the same answers, so the checks after this branch are shared.
    if (family.isEmpty()) {
        const ProcedureResult r = Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Factor"),
                                                   {{QStringLiteral("FactorSN"), invoice},
                                                    {QStringLiteral("NewStatus"), 1},
                                                    {QStringLiteral("Status"), QStringLiteral("4")}});
        ok = r.ok;
        error = r.error;
    } else {
        const auto r =
            rowkit::RowWriter::update(d, kInvoices, invoice, {{QStringLiteral("Res4f"), QStringLiteral("1")}},
                                      {{QStringLiteral("Res4f"), QStringLiteral("4")}}, {});
        ok = r.ok;
        error = r.error;
    }
    const QString now = status("tFactor", "FactorSN", "Res4f", invoice);
    if (refusal.isEmpty()) {
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(now, QStringLiteral("1"));
    } else {
        QVERIFY(!ok);
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(now, QStringLiteral("4"));
    }
}

void TestSettlements::pettyCashStatuses_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("stored"); // 0: a new invoice
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("write"); // "Res4f=N", "FactorNO=x", "line", "delete line", "duty"
    QTest::addColumn<bool>("allowed");
    QTest::newRow("new, temporary") << kAccountant << 0 << 0 << "Res4f=1" << true;
    QTest::newRow("new, final without lines") << kAccountant << 0 << 0 << "Res4f=4" << false;
    // Voiding needs no lines, unlike the row above, where making the invoice final without a line
    // is refused.
    QTest::newRow("new, void by hand") << kAccountant << 0 << 0 << "Res4f=6" << true;
    QTest::newRow("new, by a user without the right") << kClerk << 0 << 0 << "Res4f=1" << false;
    QTest::newRow("final without lines") << kAccountant << 1 << 0 << "Res4f=4" << false;
    QTest::newRow("final with a line") << kAccountant << 1 << 1 << "Res4f=4" << true;
    QTest::newRow("void with no line") << kAccountant << 1 << 0 << "Res4f=6" << true;
    QTest::newRow("a final invoice is locked") << kAccountant << 4 << 1 << "FactorNO=x" << false;
    QTest::newRow("a void invoice is locked, back too") << kAccountant << 6 << 1 << "Res4f=1" << false;
    QTest::newRow("a line of a final invoice") << kAccountant << 4 << 1 << "line" << false;
    QTest::newRow("the super user changes a final invoice") << kSuper << 4 << 1 << "FactorNO=x" << true;
    QTest::newRow("the super user adds a line to it") << kSuper << 4 << 1 << "line" << true;
    // The super user passes the lock on a final invoice, but such an invoice must keep at least
    // one line. The next row starts with two lines, so removing one is allowed.
    QTest::newRow("the super user deletes its last line") << kSuper << 4 << 1 << "delete line" << false;
    QTest::newRow("the super user deletes one of two lines") << kSuper << 4 << 2 << "delete line" << true;
    QTest::newRow("a temporary invoice's line") << kAccountant << 1 << 0 << "line" << true;
    QTest::newRow("a line without its goods and unit") << kAccountant << 1 << 0 << "line without goods" << false;
    QTest::newRow("new, dated tomorrow") << kAccountant << 0 << 0 << "Date=tomorrow" << false;
    QTest::newRow("delivered tomorrow") << kAccountant << 1 << 1 << "Res3f=tomorrow" << false;
    // No proposal or tolerance binds a petty-cash invoice's duty.
    QTest::newRow("a duty typed freely") << kAccountant << 1 << 1 << "duty" << true;
    QTest::newRow("a duty of a final invoice") << kAccountant << 4 << 1 << "duty" << false;
    // The type the screen offers: a petty-cash invoice may change it with
    // lines, never to a store invoice's.
    QTest::newRow("another type with lines") << kAccountant << 1 << 1 << "NoeFactorID=52003.101" << true;
    QTest::newRow("a store invoice's type") << kAccountant << 1 << 1 << "NoeFactorID=1.842" << false;
    // With no line on the invoice, the refusal cannot be put down to its lines: a store type is
    // closed to a petty-cash invoice either way.
    QTest::newRow("the other store type, no line") << kAccountant << 1 << 0 << "NoeFactorID=2.842" << false;
}

void TestSettlements::pettyCashStatuses()
{
    QFETCH(int, user);
    QFETCH(int, stored);
    QFETCH(int, lines);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    Database &d = m_db->main();
    // "Res4f=4" splits into the column and its value. Words without an equals sign, such as "duty"
    // or "delete line", are matched whole by the branches below before `column` could be used as a
    // name.
    const QString column = write.section(u'=', 0, 0);
    const QString value = write.section(u'=', 1);
    QVariant invoice;
    if (stored)
        invoice = addInvoice(QStringLiteral("1"), stored, QStringLiteral("A"), lines);
    actAs(user);
    rowkit::RowWriter::Result r;
    if (!stored) {
        // As with a new settlement, the tested column stands last so that it wins over an equal
        // key before it: "Date=tomorrow" replaces today's date in an otherwise valid petty-cash
        // invoice.
        r = rowkit::RowWriter::insert(d, kInvoices,
                                      {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
                                       {QStringLiteral("KelvandarID"), m_unitA},
                                       {QStringLiteral("Res2f"), QStringLiteral("1")},
                                       {QStringLiteral("Date"), m_today},
                                       {column, value == u"tomorrow" ? m_tomorrow : value}});
    } else if (write == u"line" || write == u"line without goods") {
        QVariantMap line{{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                         {QStringLiteral("FactorID"), invoice},
                         {QStringLiteral("Tedad"), 1},
                         {QStringLiteral("GheymateVahed"), 500}};
        // The two kinds of line differ only in these keys, so "line without goods" is refused for
        // lacking goods and unit and for nothing else.
        if (write == u"line") {
            line.insert(QStringLiteral("KalaID"), kv(u"1.101"));
            line.insert(QStringLiteral("VahedeSanjeshID"), kv(u"1.101"));
        }
        r = rowkit::RowWriter::insert(d, kLines, line);
    } else if (write == u"duty") {
        r = rowkit::RowWriter::insert(d, target("tAvarezeFactor", "AvarezeFactorSN"),
                                      {{QStringLiteral("AvarezeFactorSN"), QVariant::fromValue(kFraction)},
                                       {QStringLiteral("FactorID"), invoice},
                                       {QStringLiteral("NoeAvarezID"), kv(u"1.111")},
                                       {QStringLiteral("Mablagh"), 12345}});
    } else if (write == u"delete line") {
        // MIN picks the first line made. On an invoice with one line that is also its last, the
        // case that must be refused while the invoice is final.
        r = rowkit::RowWriter::remove(
            d, kLines, d.scalar(QStringLiteral("SELECT MIN(FactorHaSN) FROM tFactorHa WHERE FactorID = ?"), {invoice}),
            {});
    } else {
        r = rowkit::RowWriter::update(
            d, kInvoices, invoice, {{column, value == u"tomorrow" ? m_tomorrow : value}},
            {{column, d.scalar(QStringLiteral("SELECT %1 FROM tFactor WHERE FactorSN = ?").arg(column), {invoice})}},
            {});
    }
    QVERIFY2(r.ok == allowed, qPrintable(r.error));
    if (stored && !allowed)
        QCOMPARE(status("tFactor", "FactorSN", "Res4f", invoice), QString::number(stored));
}

void TestSettlements::twoWorkstationsOnOneInvoice()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of one new final invoice put at once on two temporary
    // settlements, one by each workstation: one is refused, the invoice
    // never stands on two.
    constexpr int rounds = 6;
    // Everything is stored before the workers start, and they only read these lists through at(),
    // which does not detach a shared list. settlementsOf[0] belongs to one workstation and
    // settlementsOf[1] to the other.
    QVariantList invoices, settlementsOf[2];
    for (int i = 0; i < rounds; ++i) {
        invoices << addInvoice(QStringLiteral("1"), 4);
        settlementsOf[0] << addSettlement(1, {});
        settlementsOf[1] << addSettlement(1, {});
    }
    QAtomicInt refused;
    static QAtomicInt threads;
    threads.storeRelaxed(0);
    const auto work = [&](Database &w, int round, QString &error) {
        w.setSession(Session{kAccountant, 23, Key::parse(u"1.111").value()});
        // Set once per thread, on its first pass, and kept for its later rounds: the first thread
        // to arrive draws 0, the second 1. The two therefore aim at different settlements in the
        // same round while competing for the same invoice.
        thread_local const int station = threads.fetchAndAddRelaxed(1) % 2;
        const auto r = rowkit::RowWriter::insert(w, kSettlementLines,
                                                 {{QStringLiteral("TankhahHaSN"), QVariant::fromValue(kFraction)},
                                                  {QStringLiteral("TankhahID"), settlementsOf[station].at(round)},
                                                  {QStringLiteral("FactorID"), invoices.at(round)}});
        // Losing the race is expected and only counted. Any other failure, such as a missing
        // right, is passed out through `error` and fails the test.
        if (!r.ok) {
            if (r.error.contains(QStringLiteral("در تنخواه شماره")))
                refused.fetchAndAddRelaxed(1);
            else
                error = r.error;
        }
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Two tries in each of 6 rounds make 12, of which 6 must be refused. The sum alone could hide
    // a round with two refusals and another with none, so the loop below also checks that each
    // invoice stands on exactly one settlement.
    QCOMPARE(refused.loadRelaxed(), rounds);
    for (const QVariant &invoice : invoices)
        QCOMPARE(m_db->main()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM tTankhahHa WHERE FactorID = ?"), {invoice})
                     .toInt(),
                 1);
}

void TestSettlements::settlementFinalWhileItsInvoiceReopens()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of a temporary settlement of one final purchase invoice: one
    // workstation makes the settlement final while the other takes the
    // invoice back to temporary. One of them wins; never both.
    constexpr int rounds = 6;
    QVariantList invoices, settlementsOf;
    for (int i = 0; i < rounds; ++i) {
        invoices << addInvoice({}, 4);
        settlementsOf << addSettlement(1, {invoices.last()});
    }
    static QAtomicInt threads;
    threads.storeRelaxed(0);
    QAtomicInt won;
    // Station 0 makes the settlement final as the accountant, station 1 reopens its invoice as the
    // super user. The station has to be known before the session is set, because it decides the
    // user as well as the procedure.
    const auto work = [&](Database &w, int round, QString &error) {
        thread_local const int station = threads.fetchAndAddRelaxed(1) % 2;
        w.setSession(Session{station == 0 ? kAccountant : kSuper, 23, Key::parse(u"1.111").value()});
        const ProcedureResult r = station == 0
            ? Procedures::call(w, QStringLiteral("_sp_Change_Vaziyat_Tankhah"),
                               {{QStringLiteral("TankhahSN"), settlementsOf.at(round)}, {QStringLiteral("Vaziyat"), 4}})
            : Procedures::call(w, QStringLiteral("_sp_Change_Vaziyat_Factor"),
                               {{QStringLiteral("FactorSN"), invoices.at(round)}, {QStringLiteral("NewStatus"), 1}});
        // Either side may lose, and the messages differ: one says the invoice is no longer final,
        // the other that it stands on a final settlement. Both contain the word matched here, so
        // any other error is reported as a real failure.
        if (r.ok)
            won.fetchAndAddRelaxed(1);
        else if (!r.error.contains(QStringLiteral("نهايي")))
            error = r.error;
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // One winner a round gives 6 in all, but so would two in one round and none in another. The
    // loop below rules that out: after each round either the settlement is at 4 or the invoice is
    // back at 1, and both or neither fails.
    QCOMPARE(won.loadRelaxed(), rounds);
    for (int i = 0; i < rounds; ++i) {
        const bool settled = status("tTankhah", "TankhahSN", "Vaziyat", settlementsOf.at(i)) == u"4";
        const bool reopened = status("tFactor", "FactorSN", "Res4f", invoices.at(i)) == u"1";
        QVERIFY(settled != reopened);
    }
}

QTEST_MAIN(TestSettlements)
#include "tst_settlements.moc"
