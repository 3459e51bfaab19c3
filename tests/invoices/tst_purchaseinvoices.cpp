// Purchase invoices below their screen, on a small fixture: a type that
// requires lines and receipts in unit A, one disabled in A and enabled in B,
// one without conditions, one without unit rows; a compared supplier and a
// special one. Making final (each condition, quantities, the special
// supplier, a line added meanwhile), the duty tolerance in the duty's own
// write path, the special suppliers' history, the types a unit offers, the
// write guards by status and right, and the header's save checks. The
// payable after every write of lines, operations, duties and the typed
// total; a linked line keeps its goods and the invoice its supplier; and a
// line written by one workstation while another makes the invoice final.

#include "support/LockWait.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/PurchaseInvoices.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace invoices;
using namespace invoices::purchase;

namespace {

// The text has to be a well-formed key: value() is taken with no fallback for a failed parse. The
// result is wrapped in a QVariant so that it can be bound as a query parameter or put into a
// column map.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Goes through text rather than a double, so an amount such as 999.9999 reaches the database
// exactly. Callers often pass the buffer of a temporary QByteArray. That holds because the text is
// copied into a QString before the call returns.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// Given as the key value of the rows inserted through RowWriter and also as the last member of
// each target. The real key of such a row comes back in the result's key, so a test that needs the
// row again reads it there and never assumes a serial.
const Key kFraction = Key::parse(u"0.999").value();
// Describes a table for RowWriter by its name and key column. The third and fifth members stay
// empty for all the tests. Just specialSupplierHistory fills `update`, to have its write go
// through a named procedure; the rest leave it empty.
rowkit::RowWriter::Target target(const char *table, const char *key, const char *update = "")
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, QString::fromLatin1(update), {}, kFraction};
}

// Types: 961 lines and receipts required in A, 962 disabled in A and
// enabled in B, 963 without conditions in A, 964 without unit rows.
const QString kNeedsReceipts = QStringLiteral("961.999"), kDisabledInA = QStringLiteral("962.999"),
              kFree = QStringLiteral("963.999"), kNoUnitRow = QStringLiteral("964.999");
// Suppliers: 961 compared in A, 962 special (not compared) in A.
const QString kCompared = QStringLiteral("961.999"), kSpecial = QStringLiteral("962.999");

} // namespace

// The slots share one database, built once by initTestCase, and Qt Test runs them in the order
// declared here. Rows stay behind from one slot to the next, so each test makes invoices of its
// own, and a test that changes shared rows (the EditAvarez preference, the compared supplier's
// res3f) puts them back. A slot ending in _data supplies the rows for the slot of the same name,
// which runs once per row.
class TestPurchaseInvoices : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void makingFinal_data();
    void makingFinal();
    void dutyTolerance_data();
    void dutyTolerance();
    void finalMoney_data();
    void finalMoney();
    void finalKeepsItsMoney_data();
    void finalKeepsItsMoney();
    void specialSupplierHistory();
    void typesOfferedPerUnit();
    void typeKeptWhileNamed();
    void guards_data();
    void guards();
    void headerSaveChecks_data();
    void headerSaveChecks();
    void lineRules_data();
    void lineRules();
    void payableFollowsEveryWrite();
    void payableFollowsWritesOfTwoWorkstations_data();
    void payableFollowsWritesOfTwoWorkstations();
    void linkedLineKeepsItsGoods();
    void finalWaitsForALineBeingWritten();

private:
    // Changes the user on the main connection, and it stays changed for the tests that follow. A
    // test whose outcome depends on rights therefore has to call this itself. Connections got from
    // open() and the workstations' own connections need their session set separately.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // An invoice keyed serial.999 of unit A, stored directly.
    QVariant addInvoice(const QString &type, const QString &supplier, int status, const char *jameKol = "0");
    // A line of `quantity` of the fixture's goods worth `amount`, linked to
    // a receipt row of its own with `linked` (none when empty).
    // A line of one of the fixture's orders, by name (see lineRules_data).
    QVariant orderLine(const QString &which);
    // `amount` is the worth of the whole line, not of one unit: a line of 40 and a line of 10 at
    // the default both count 1000.
    QVariant addLine(const QVariant &invoice, const char *quantity, const char *linked, const char *amount = "1000");
    // A duty of the fixture's type (9 percent of the lines) of `amount`,
    // stored directly.
    QVariant addDuty(const QVariant &invoice, const QByteArray &amount);

    // Empty until initTestCase has run; the helpers and tests use it without checking.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Filled by initTestCase. The two units are different rows, and m_goods is the goods row with
    // the lowest key, so that a test needing other goods can take the one with the highest.
    QVariant m_unitA, m_unitB, m_goods;
    // The server's date as eight digits, year first. It is read once, so the dates the tests write
    // and the date headerSaveChecks compares with agree even if the day changes during the run.
    QString m_today;
    // Counters behind the stored keys, raised before each use: the first invoice is 9601.999.
    // Lines and duties share m_rows, so a line gets 90000 plus the counter with .997 and a duty
    // 91000 plus the counter with .999. After addLine, m_rows still identifies the line just
    // added, until the next addLine or addDuty.
    int m_serial = 9600, m_rows = 0;
};

// The order of inserts follows the references: parties before the suppliers that name them, types
// before their unit rows, and parties before the receipts. Everything here is written with plain
// SQL, so none of it depends on a session being set.
void TestPurchaseInvoices::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    m_today = db::serverToday(d);
    // The database has to hold at least two units, as the second row becomes unit B. The ordering
    // makes the choice the same on each run.
    const RecordSet units = d.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN LIMIT 2"));
    m_unitA = units.value(0, u"KelvandarSN");
    m_unitB = units.value(1, u"KelvandarSN");
    m_goods = d.scalar(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala"));
    // Each supplier with a party of its own (a party belongs to one supplier).
    d.exec(QStringLiteral(
        "INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (961.999, 9961, 'طرف آزمون')"));
    d.exec(QStringLiteral(
        "INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (962.999, 9962, 'طرف آزمون دوم')"));
    // The supplier, its party and its link to unit A all carry the same key, which is why
    // specialSupplierHistory can address the link row with kCompared. res3f is 1 for the special
    // supplier and 0 for the compared one. Neither supplier is linked to unit B.
    for (const QString &s : {kCompared, kSpecial}) {
        d.exec(
            QStringLiteral(
                "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (?, ?, 'تامين كننده آزمون', ?)"),
            {kv(s), s.section(u'.', 0, 0).toInt() + 9000, kv(s)});
        d.exec(
            QStringLiteral(
                "INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, res3f) VALUES (?, ?, ?, ?)"),
            {kv(s), m_unitA, kv(s), s == kSpecial ? 1 : 0});
    }
    for (const QString &t : {kNeedsReceipts, kDisabledInA, kFree, kNoUnitRow})
        d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (?, 'نوع آزمون', '3')"),
               {kv(t)});
    // Stores what one unit asks of one type. The last argument fills both Amaliat and Sefaresh, so
    // a type here requires operation types and orders together or neither. The row has a key of
    // its own, which need not match the type's.
    const auto unitRow = [&](const QString &key, const QString &type, const QVariant &unit, int lines, int receipts,
                             int disabled, int operationsAndOrders = 0) {
        d.exec(QStringLiteral(
                   "INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID, FactorHa, Sanad,"
                   " Amaliat, Sefaresh, Disabled) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {kv(key), kv(type), unit, lines, receipts, operationsAndOrders, operationsAndOrders, disabled});
    };
    // Lines and receipts both required, and not disabled.
    unitRow(QStringLiteral("961.999"), kNeedsReceipts, m_unitA, 1, 1, 0);
    // The same type gets two rows: disabled here in unit A, and enabled for unit B by the next
    // call. That makes a check that ignores the unit show up.
    unitRow(QStringLiteral("962.999"), kDisabledInA, m_unitA, 0, 0, 1);
    unitRow(QStringLiteral("963.999"), kDisabledInA, m_unitB, 0, 0, 0);
    // Row 964.999 belongs to type 963.999. Type 964.999 gets no row at all, which is what
    // kNoUnitRow stands for.
    unitRow(QStringLiteral("964.999"), kFree, m_unitA, 0, 0, 0);
    // 965: operation types and orders required.
    d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (965.999, 'نوع آزمون', '3')"));
    unitRow(QStringLiteral("965.999"), QStringLiteral("965.999"), m_unitA, 1, 0, 0, 1);
    // The receipt of the compared supplier: its party is 961.999, the same as that supplier's
    // TarafeSanadID, and that is how addLine finds it. Its number 88961 appears in a refusal that
    // makingFinal expects, so the two have to change together.
    d.exec(QStringLiteral(
        "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID, Vaziyat)"
        " SELECT 961.999, 88961, '14050101', '14050101', 1, MIN(AnbarSN), 961.999, 4 FROM Anbar.aAnbar"));
    // The special supplier's own receipt, of its own party.
    d.exec(QStringLiteral(
        "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID, Vaziyat)"
        " SELECT 962.999, 88962, '14050101', '14050101', 1, MIN(AnbarSN), 962.999, 4 FROM Anbar.aAnbar"));
    // Two rates far enough apart that a duty right for one type is out of range for the other: on
    // lines of 10000 this one proposes 900 and the next one 300.
    d.exec(QStringLiteral("INSERT INTO tNoeAvarez (NoeAvarezSN, Sharh, Darsad) VALUES (961.999, 'ماليات', 9)"));
    d.exec(QStringLiteral("INSERT INTO tNoeAvarez (NoeAvarezSN, Sharh, Darsad) VALUES (962.999, 'عوارض', 3)"));
}

// An empty `jameKol` stores NULL, which means no typed total, while "0" stores a total of zero. No
// Mablagh is given, so an invoice has no payable from here. As the insert bypasses the write
// guards, a final invoice can be made directly with status 4.
QVariant TestPurchaseInvoices::addInvoice(const QString &type, const QString &supplier, int status, const char *jameKol)
{
    const QVariant invoice = kv(QStringLiteral("%1.999").arg(++m_serial));
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res3f, Res4f,"
                       " JameKol, Takhfif, darsadehazineh) VALUES (?, ?, ?, ?, '14050201', '14050201', ?, ?, 0, 0)"),
        {invoice, m_unitA, kv(type), kv(supplier), QString::number(status), *jameKol ? dec(jameKol) : QVariant()});
    return invoice;
}

// Bypasses the tolerance check that a duty written through RowWriter goes through, so a test can
// give an invoice whatever duty it needs. The type is fixed at 961.999, the 9 percent one.
QVariant TestPurchaseInvoices::addDuty(const QVariant &invoice, const QByteArray &amount)
{
    const QVariant duty = kv(QStringLiteral("%1.999").arg(91000 + ++m_rows));
    m_db->main().exec(
        QStringLiteral(
            "INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh) VALUES (?, ?, 961.999, ?)"),
        {duty, invoice, dec(amount.constData())});
    return duty;
}

// Stores a line directly and returns its key. With `linked` given it also makes a receipt row and
// the link between the two. An empty `linked` leaves the line without a receipt, which a type
// requiring receipts refuses when the invoice is made final.
QVariant TestPurchaseInvoices::addLine(const QVariant &invoice, const char *quantity, const char *linked,
                                       const char *amount)
{
    Database &d = m_db->main();
    // Keys of their own fraction: the data views' writes number theirs in
    // the fixture's.
    const QVariant line = kv(QStringLiteral("%1.997").arg(90000 + ++m_rows));
    // Selecting from aKala gives the line the unit of measure its goods are listed with. It also
    // means that goods not listed would insert no line at all, without an error.
    d.exec(QStringLiteral(
               "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed, res2f)"
               " SELECT ?, ?, KalaSN, VahedeSanjeshID, ?, ?, '1' FROM Anbar.aKala WHERE KalaSN = ?"),
           {line, invoice, dec(quantity), dec(amount), m_goods});
    // Line quantity and linked quantity are separate arguments so that they can disagree: "40"
    // with "30" stores a line of 40 whose receipt row and link both say 30.
    if (*linked) {
        // A row of the receipt of the invoice's supplier's party.
        const RecordSet receipt =
            d.query(QStringLiteral("SELECT s.SanadSN, s.Shomareh FROM tFactor f"
                                   " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                                   " INNER JOIN Anbar.aSanad s ON s.TarafeSanadID = p.TarafeSanadID"
                                   " WHERE f.FactorSN = ? AND s.SanadSN IN (961.999, 962.999)"),
                    {invoice});
        // The counter has not moved since the line was keyed, so the line, its receipt row and its
        // link share one number. They live in three tables, so the keys do not clash.
        const QVariant row = kv(QStringLiteral("%1.997").arg(90000 + m_rows));
        d.exec(
            QStringLiteral(
                "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, ?)"),
            {row, receipt.value(0, u"SanadSN"), m_goods, dec(linked)});
        // The receipt's number is copied into the link as text beside the reference to the receipt
        // row, and the linked quantity is stored here as well as on the receipt row.
        d.exec(QStringLiteral(
                   "INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Shomareh, Meghdar)"
                   " VALUES (?, ?, ?, ?, ?)"),
               {row, line, row, receipt.value(0, u"Shomareh").toString(), dec(linked)});
    }
    return line;
}

// Each row names a type, a supplier and the lines, and the refusal expected word for word. In
// `lines`, "40:40,10:" means a line of 40 linked with 40 and a line of 10 without a link. The
// value "goods" in `typed` is no total but a switch that moves the last line to other goods after
// it has been linked.
void TestPurchaseInvoices::makingFinal_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("lines"); // quantity:linked, ...; linked empty: no link
    QTest::addColumn<bool>("lineAddedMeanwhile");
    QTest::addColumn<QString>("typed");   // the typed total; empty: the lines' (1000 each)
    QTest::addColumn<QString>("refusal"); // empty: made final
    QTest::newRow("no unit row for the type") << kNoUnitRow << kCompared << "" << false << ""
                                              << "اين نوع فاكتور در اين كلوندار تعريف نشده است";
    QTest::newRow("disabled in the unit") << kDisabledInA << kCompared << "" << false << ""
                                          << "اين نوع فاكتور غير فعال شده است";
    // The type requires lines, and an empty list leaves the invoice with none. The total typed is
    // then 0, so it is the missing line that refuses and not the sum.
    QTest::newRow("no lines") << kNeedsReceipts << kCompared << "" << false << ""
                              << "اين فاكتور بايد رديف داشته باشد";
    // One linked line does not cover the other: 40 is linked in full, 10 has nothing, and the
    // whole invoice is refused.
    QTest::newRow("one of two lines unlinked") << kNeedsReceipts << kCompared << "40:40,10:" << false << ""
                                               << "تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند";
    // The line has 40 and its receipt 30. The link exists, so the condition on receipts is met and
    // the difference of 10 is what refuses.
    QTest::newRow("quantity against receipts differs")
        << kNeedsReceipts << kCompared << "40:30" << false << ""
        << "مقدار وارد شده در رديفهاي فاكتور برابر با مقدار وارده شده در اسناد انبار نيست ";
    // The type asks for no receipts, but once a line has a link its quantity has to match: 40
    // against 30 is refused here as well.
    QTest::newRow("receipts not required: quantities still compared")
        << kFree << kCompared << "40:30" << false << ""
        << "مقدار وارد شده در رديفهاي فاكتور برابر با مقدار وارده شده در اسناد انبار نيست ";
    // The same 40 against 30 passes because the supplier's res3f is 1 in the unit. The line is
    // still linked, as its type requires a receipt whoever the supplier is.
    QTest::newRow("special supplier: not compared") << kNeedsReceipts << kSpecial << "40:30" << false << ""
                                                    << "";
    QTest::newRow("every line linked with its quantity") << kNeedsReceipts << kCompared << "40:40,10:10" << false << ""
                                                         << "";
    // The line that arrives from the other connection has no receipt, so the invoice is refused
    // although the line it was made with is in order.
    QTest::newRow("a line added meanwhile by another workstation")
        << kNeedsReceipts << kCompared << "40:40" << true << ""
        << "تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند";
    // Two lines of 1000 give 2000, against 20000 typed. The message shows both figures with
    // thousands separators.
    QTest::newRow("typed total ten times the lines")
        << kNeedsReceipts << kCompared << "40:40,10:10" << false << "20000"
        << "جمع كل رديف (20,000) با جمع مبالغ رديفهاي فاكتور (2,000) برابر نيست";
    // The typed total is just 0.0001 below the line's 1000 and is still refused, so the two have
    // to be exactly equal. The special supplier and the type without conditions keep other
    // refusals out of the way.
    QTest::newRow("typed total short of the lines")
        << kFree << kSpecial << "40:" << false << "999.9999"
        << "جمع كل رديف (999.9999) با جمع مبالغ رديفهاي فاكتور (1,000) برابر نيست";
    // Quantities and links are correct here. What no longer fits is the goods: the receipt row was
    // made for the old goods, so the receipt is named in the refusal by its number, 88961.
    QTest::newRow("a line whose goods left its receipt's")
        << kNeedsReceipts << kCompared << "40:40,10:10" << false << "goods"
        << "رسيد انبار 88961 از رسيدهاي كالاي رديف آن و تامين كننده فاكتور نيست";
}

// Builds the invoice with direct inserts, calls the status procedure as the buyer, then checks the
// answer and the stored row. A refusal has to leave the status as it was.
void TestPurchaseInvoices::makingFinal()
{
    QFETCH(QString, type);
    QFETCH(QString, supplier);
    QFETCH(QString, lines);
    QFETCH(bool, lineAddedMeanwhile);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    // Without skipping empty parts an empty text would give one empty entry, and the rows meant to
    // have no lines would get one.
    const QStringList lineList = lines.split(u',', Qt::SkipEmptyParts);
    const bool goodsChanged = typed == u"goods";
    // Without a typed figure the total agrees with the lines at 1000 each, so two lines type 2000
    // and the sum is no reason for refusal.
    const QString total = typed.isEmpty() || goodsChanged ? QString::number(1000 * lineList.size()) : typed;
    const QVariant invoice = addInvoice(type, supplier, 1, total.toLatin1().constData());
    // For "10:" the part after the colon is empty, and addLine then makes no link.
    for (const QString &line : lineList)
        addLine(invoice, line.section(u':', 0, 0).toLatin1().constData(), line.section(u':', 1).toLatin1().constData());
    // m_rows still identifies the last line added, so that is the line changed. This has to come
    // before addDuty, which raises the counter.
    if (goodsChanged) // as no guard lets a line with receipts change its goods
        m_db->main().exec(
            QStringLiteral("UPDATE tFactorHa SET KalaID = (SELECT MAX(KalaSN) FROM Anbar.aKala) WHERE FactorHaSN = ?"),
            {kv(QStringLiteral("%1.997").arg(90000 + m_rows))});
    // The duty its type proposes: 9 percent of the lines.
    addDuty(invoice, QByteArray::number(90 * lineList.size()));
    // The second connection writes its line before the procedure is called, so there is no waiting
    // here; finalWaitsForALineBeingWritten covers a line that is still uncommitted. The line has
    // no goods and no amount.
    if (lineAddedMeanwhile) {
        auto other = m_db->open();
        other->exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad) VALUES (?, ?, 5)"),
                    {kv(QStringLiteral("%1.997").arg(90000 + ++m_rows)), invoice});
    }
    actAs(104);
    // The call passes the new status 4 together with "1", the status the invoice was stored with.
    const ProcedureResult r = Procedures::call(m_db->main(), QStringLiteral("_sp_Change_Vaziyat_Factor"),
                                               {{QStringLiteral("FactorSN"), invoice},
                                                {QStringLiteral("NewStatus"), 4},
                                                {QStringLiteral("Status"), QStringLiteral("1")}});
    // Read back from the table, so the check covers what was stored and not just what the
    // procedure answered.
    const RecordSet stored =
        m_db->main().query(QStringLiteral("SELECT Res4f, Mablagh FROM tFactor WHERE FactorSN = ?"), {invoice});
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        // For two lines this is 2180: lines of 2000 and a duty of 180, with no discount.
        QCOMPARE(stored.text(0, u"Res4f"), QStringLiteral("4"));
        // The payable amount is the lines' total and the duty.
        QCOMPARE(stored.decimal(0, u"Mablagh"), Decimal::fromWhole(1090 * lineList.size()));
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, refusal);
        // The kind is compared as well as the text, so that a refusal by a rule is told apart from
        // other failures. Both sides are cast to int, which QCOMPARE can print.
        QCOMPARE(int(r.kind), int(RefusalKind::Rule));
        // The one refusal the invoice screen shows under its own title.
        QCOMPARE(purchase::refusedForQuantities(r),
                 refusal.startsWith(QStringLiteral("مقدار وارد شده در رديفهاي فاكتور")));
        QCOMPARE(stored.text(0, u"Res4f"), QStringLiteral("1"));
    }
}

// The invoice's one line is 10000 and the duty type 9 percent, so the proposal is 900 throughout.
// In "1,5" the first number allows editing and the second is the tolerance. Both ends are
// included: 895 and 905 are saved, 894 and 906 refused.
void TestPurchaseInvoices::dutyTolerance_data()
{
    QTest::addColumn<QString>("preference"); // EditAvarez "int1,int2", or "none"
    QTest::addColumn<QString>("amount");     // the proposal is 900
    QTest::addColumn<bool>("typeChanged");   // saved at 900, then its type changed (proposal 300)
    QTest::addColumn<bool>("saved");
    QTest::newRow("5 above with tolerance 5") << "1,5"
                                              << "905" << false << true;
    QTest::newRow("5 below with tolerance 5") << "1,5"
                                              << "895" << false << true;
    QTest::newRow("6 above with tolerance 5") << "1,5"
                                              << "906" << false << false;
    QTest::newRow("6 below with tolerance 5") << "1,5"
                                              << "894" << false << false;
    // Without a preference row the tolerance is nothing, not a default: 901 is refused while
    // exactly 900 is saved.
    QTest::newRow("no row: not editable, the proposal only") << "none"
                                                             << "901" << false << false;
    QTest::newRow("no row: the proposal itself") << "none"
                                                 << "900" << false << true;
    // 903 would be within the tolerance of 5, but the first number is 0 and the second then counts
    // for nothing.
    QTest::newRow("editing switched off: tolerance ignored") << "0,5"
                                                             << "903" << false << false;
    // 900 is right for 9 percent and is saved. Moving the same duty to the 3 percent type makes
    // the proposal 300, so leaving the amount at 900 is refused.
    QTest::newRow("type changed without a new proposal") << "1,5"
                                                         << "900" << true << false;
}

// Writes a duty through RowWriter under a given EditAvarez preference and compares the outcome
// with the row's. The preference belongs to the shared database, so it is kept before the change
// and restored before anything is checked.
void TestPurchaseInvoices::dutyTolerance()
{
    QFETCH(QString, preference);
    QFETCH(QString, amount);
    QFETCH(bool, typeChanged);
    QFETCH(bool, saved);
    Database &d = m_db->main();
    // Kept so that the row can be put back. The finalMoney and finalKeepsItsMoney tests run later
    // and depend on the database's own tolerance.
    const RecordSet before = d.query(
        QStringLiteral("SELECT PrefInt1Value, PrefInt2Value FROM Preferences WHERE PreferenceKey = 'EditAvarez'"));
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'EditAvarez'"));
    if (preference != u"none")
        d.exec(QStringLiteral(
                   "INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefInt2Value) VALUES ('EditAvarez', ?, ?)"),
               {preference.section(u',', 0, 0).toInt(), preference.section(u',', 1).toInt()});
    // The duty's base: one line of 10000 without a discount, with a typed total that agrees.
    const QVariant invoice = addInvoice(kFree, kCompared, 1, "10000");
    addLine(invoice, "1", "", "10000");
    actAs(104);
    const auto duties = target("tAvarezeFactor", "AvarezeFactorSN");
    rowkit::RowWriter::Result r =
        rowkit::RowWriter::insert(d, duties,
                                  {{QStringLiteral("AvarezeFactorSN"), QVariant::fromValue(kFraction)},
                                   {QStringLiteral("FactorID"), invoice},
                                   {QStringLiteral("NoeAvarezID"), kv(u"961.999")},
                                   {QStringLiteral("Mablagh"), dec(amount.toLatin1().constData())}});
    // The second write needs the key the first one produced, so it runs just after a successful
    // insert. It names both the new type and the one it replaces, and leaves Mablagh alone, which
    // is the case being checked.
    if (typeChanged && r.ok)
        r = rowkit::RowWriter::update(d, duties, r.key, {{QStringLiteral("NoeAvarezID"), kv(u"962.999")}},
                                      {{QStringLiteral("NoeAvarezID"), kv(u"961.999")}}, {});
    // Restoring has to come before the comparisons below: a failing QCOMPARE returns from the test
    // at once and would leave this row's preference in place for the tests after it.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'EditAvarez'"));
    // Where there was no row before, none is written, since a missing row and a row with zeros are
    // separate cases.
    if (!before.isEmpty())
        d.exec(QStringLiteral(
                   "INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefInt2Value) VALUES ('EditAvarez', ?, ?)"),
               {before.value(0, u"PrefInt1Value"), before.value(0, u"PrefInt2Value")});
    // The expected message is taken from the same function the application uses, so a change of
    // wording needs no change here.
    QCOMPARE(r.ok, saved);
    if (!saved)
        QCOMPARE(r.error, dutyOutOfRangeMessage());
}

void TestPurchaseInvoices::finalMoney_data()
{
    // One line of `amount` on an invoice of the special supplier (not
    // compared with receipts), of the type without conditions; the buyer
    // (the accountant on a petty-cash invoice) types the discount, takes
    // the duty the database proposes on the line as it is then, corrects
    // the line's amount, and makes it final.
    QTest::addColumn<QString>("family"); // "purchase" or "petty cash"
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<bool>("duty");
    QTest::addColumn<QString>("corrected"); // the line's amount afterwards; empty: kept
    QTest::addColumn<QString>("refusal");   // part of it; empty: made final
    QTest::newRow("a discount within the lines") << "purchase"
                                                 << "301000"
                                                 << "10000" << false << ""
                                                 << "";
    // A discount equal to the lines leaves a payable of exactly 0, which is still allowed. The
    // next row goes past that, to 99000 below zero, and is refused.
    QTest::newRow("a discount of all the lines") << "purchase"
                                                 << "301000"
                                                 << "301000" << false << ""
                                                 << "";
    QTest::newRow("a discount above the lines") << "purchase"
                                                << "301000"
                                                << "400000" << false << ""
                                                << "تخفيف فاكتور";
    // A petty-cash invoice is made final by another route than a purchase invoice, so the rule on
    // the discount is checked on both.
    QTest::newRow("petty cash: a discount above the lines") << "petty cash"
                                                            << "301000"
                                                            << "400000" << false << ""
                                                            << "تخفيف فاكتور";
    QTest::newRow("petty cash: a discount within the lines") << "petty cash"
                                                             << "301000"
                                                             << "10000" << false << ""
                                                             << "";
    QTest::newRow("the duty as proposed") << "purchase"
                                          << "1000"
                                          << "0" << true << ""
                                          << "";
    // At 1050 the proposal is 94.5 while the duty stored is 90. The difference of 4.5 lies within
    // the tolerance the database comes with.
    QTest::newRow("the line corrected within the tolerance") << "purchase"
                                                             << "1000"
                                                             << "0" << true << "1050"
                                                             << "";
    // The duty stays at 90 while the corrected line would propose 900, so the duty accepted
    // earlier is judged again when the invoice is made final.
    QTest::newRow("the line corrected after the duty") << "purchase"
                                                       << "1000"
                                                       << "0" << true << "10000"
                                                       << "مقدار عوارض را خارج از حد مجاز وارد نموده ايد";
    // The proposal is worked out on the lines less the discount. The duty is taken as 900 on
    // 10000. With 5000 off it would be 450, so the stored duty no longer fits.
    QTest::newRow("the discount typed after the duty") << "purchase"
                                                       << "10000"
                                                       << "5000" << true << ""
                                                       << "مقدار عوارض را خارج از حد مجاز وارد نموده ايد";
    // The same figures as the purchase row that is refused, 90 stored against 900. Here they pass
    // because a petty-cash invoice does not have its duties compared.
    QTest::newRow("petty cash: no tolerance on duties") << "petty cash"
                                                        << "1000"
                                                        << "0" << true << "10000"
                                                        << "";
}

// Goes through the buyer's steps in order with RowWriter, so each write passes the guards that
// apply to a temporary invoice. Any refusal is expected at the last step alone, when the invoice
// is made final.
void TestPurchaseInvoices::finalMoney()
{
    QFETCH(QString, family);
    QFETCH(QString, amount);
    QFETCH(QString, discount);
    QFETCH(bool, duty);
    QFETCH(QString, corrected);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const bool petty = family == u"petty cash";
    // No total is typed, so that correcting the line later does not clash with a typed figure.
    const QVariant invoice = addInvoice(kFree, kSpecial, 1, "");
    // Res2f '1' is what makes the invoice a petty-cash one here. It is set directly, before the
    // line is added and the user chosen.
    if (petty)
        d.exec(QStringLiteral("UPDATE tFactor SET Res2f = '1' WHERE FactorSN = ?"), {invoice});
    const QVariant line = addLine(invoice, "1", "", amount.toLatin1().constData());
    actAs(petty ? 106 : 104);
    const auto headers = target("tFactor", "FactorSN");
    // For the steps that have to succeed. On failure the macro returns from this lambda alone: the
    // failure is recorded and the steps after it still run.
    const auto write = [&](const rowkit::RowWriter::Result &r) { QVERIFY2(r.ok, qPrintable(r.error)); };
    // The discount typed first when there is no duty, after it otherwise.
    const auto typeDiscount = [&] {
        write(rowkit::RowWriter::update(d, headers, invoice,
                                        {{QStringLiteral("Takhfif"), dec(discount.toLatin1().constData())}}, {}, {}));
    };
    if (!duty)
        typeDiscount();
    // The amount is the procedure's own output and not a figure worked out in the test, so the
    // insert is within the tolerance by construction. On a line of 1000 it is 90. The discount
    // comes afterwards, so the proposal does not include it.
    if (duty) {
        const ProcedureResult proposal =
            Procedures::call(d, QStringLiteral("_sp_Calculate_Avarez_Factor"),
                             {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("NoeAvarezID"), kv(u"961.999")}});
        QVERIFY2(proposal.ok, qPrintable(proposal.error));
        write(rowkit::RowWriter::insert(d, target("tAvarezeFactor", "AvarezeFactorSN"),
                                        {{QStringLiteral("AvarezeFactorSN"), QVariant::fromValue(kFraction)},
                                         {QStringLiteral("FactorID"), invoice},
                                         {QStringLiteral("NoeAvarezID"), kv(u"961.999")},
                                         {QStringLiteral("Mablagh"), proposal.output(u"Mablagh")}}));
        typeDiscount();
    }
    // Changes the line and leaves the duty as it was, which is how the two can come to disagree.
    if (!corrected.isEmpty())
        write(rowkit::RowWriter::update(d, target("tFactorHa", "FactorHaSN"), line,
                                        {{QStringLiteral("GheymateVahed"), dec(corrected.toLatin1().constData())}}, {},
                                        {}));
    // A petty-cash invoice becomes final by writing Res4f in the header. A purchase invoice has to
    // go through the status procedure, and guards checks that the same header write is refused for
    // it. Both ways end in an error text that is empty on success.
    const QString error = petty
        ? rowkit::RowWriter::update(d, headers, invoice, {{QStringLiteral("Res4f"), QStringLiteral("4")}}, {}, {}).error
        : Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Factor"),
                           {{QStringLiteral("FactorSN"), invoice},
                            {QStringLiteral("NewStatus"), 4},
                            {QStringLiteral("Status"), QStringLiteral("1")}})
              .error;
    const QString status =
        d.scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString();
    if (refusal.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(status, QStringLiteral("4"));
        // A payable of 0 passes, as for the discount of all the lines; a negative one would mean
        // that the rule let too large a discount through.
        QVERIFY(!Decimal::fromVariantOrZero(
                     d.scalar(QStringLiteral("SELECT Mablagh FROM tFactor WHERE FactorSN = ?"), {invoice}))
                     .isNegative());
    } else {
        // Compared by a part of the text, as the expected refusals in the data are not whole
        // messages.
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(status, QStringLiteral("1"));
    }
}

void TestPurchaseInvoices::finalKeepsItsMoney_data()
{
    // A final purchase invoice: one line of 1000, its duty of 90 (9
    // percent), no discount; the super user corrects it.
    QTest::addColumn<QString>("write"); // "amount=<n>", "discount=<n>", "delete line", "delete duty"
    QTest::addColumn<bool>("allowed");
    // The proposal becomes 94.5 against the stored 90, a difference of 4.5.
    QTest::newRow("the line's amount within the duty's tolerance") << "amount=1050" << true;
    QTest::newRow("the line's amount past it") << "amount=10000" << false;
    // The base falls from 1000 to 950 and the proposal to 85.5, which is 4.5 below the stored
    // duty.
    QTest::newRow("a discount within the duty's tolerance") << "discount=50" << true;
    QTest::newRow("a discount above the lines") << "discount=2000" << false;
    // With no lines the proposal would be 0, so a duty of 90 cannot stay. Deleting the duty
    // itself, in the next row, leaves nothing to compare and is allowed.
    QTest::newRow("the only line deleted under its duty") << "delete line" << false;
    QTest::newRow("the duty deleted") << "delete duty" << true;
}

// The super user may write to a final invoice, as guards shows, so a refusal here comes from the
// money rules and not from the status or the right.
void TestPurchaseInvoices::finalKeepsItsMoney()
{
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    Database &d = m_db->main();
    // Stored as final from the start, since what is checked is the correction of such an invoice
    // and not the way it became final.
    const QVariant invoice = addInvoice(kFree, kSpecial, 4, "");
    const QVariant line = addLine(invoice, "1", "", "1000");
    const QVariant duty = addDuty(invoice, "90");
    actAs(55);
    rowkit::RowWriter::Result r;
    // Empty for the two deletions, which have no "=" in their text and do not use it.
    const QString value = write.section(u'=', 1);
    if (write.startsWith(u"amount="))
        r = rowkit::RowWriter::update(d, target("tFactorHa", "FactorHaSN"), line,
                                      {{QStringLiteral("GheymateVahed"), dec(value.toLatin1().constData())}}, {}, {});
    else if (write.startsWith(u"discount="))
        r = rowkit::RowWriter::update(d, target("tFactor", "FactorSN"), invoice,
                                      {{QStringLiteral("Takhfif"), dec(value.toLatin1().constData())}}, {}, {});
    else if (write == u"delete line")
        r = rowkit::RowWriter::remove(d, target("tFactorHa", "FactorHaSN"), line, {});
    else
        r = rowkit::RowWriter::remove(d, target("tAvarezeFactor", "AvarezeFactorSN"), duty, {});
    QVERIFY2(r.ok == allowed, qPrintable(r.error));
    if (!allowed) {
        // The refusals begin by saying that the invoice is final, before giving their reason, so
        // the start of the text is enough for all the rows.
        QVERIFY2(r.error.startsWith(QStringLiteral("فاكتور نهايي است")), qPrintable(r.error));
        // A refused write has to leave nothing behind: the line is still there and still worth
        // 1000, whichever write was tried.
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {invoice}).toInt(), 1);
        QCOMPARE(Decimal::fromVariantOrZero(
                     d.scalar(QStringLiteral("SELECT GheymateVahed FROM tFactorHa WHERE FactorHaSN = ?"), {line})),
                 Decimal::fromWhole(1000));
    }
}

// Runs the flag on the compared supplier's link through its own update procedure and counts the
// history. The order matters, since each count builds on the saves before it.
void TestPurchaseInvoices::specialSupplierHistory()
{
    // Two saves of the same flag write two rows; a refused save none.
    Database &d = m_db->main();
    // With a procedure named here the update goes through it, and the last map in `save` supplies
    // its arguments: the key of the link and the flag.
    const auto links =
        target("tKelvandarXPeymankar", "KelvandarXPeymankarSN", "SP_tKelvandarXPeymankar_Update_Compare");
    const auto save = [&](int flag) {
        return rowkit::RowWriter::update(
            d, links, kv(kCompared), {{QStringLiteral("res3f"), flag}}, {},
            {{QStringLiteral("KelvandarXPeymankarSN"), kv(kCompared)}, {QStringLiteral("res3f"), flag}});
    };
    // Counts the rows of one user and one flag value, so it also checks that the history records
    // who saved and what was saved.
    const auto history = [&] {
        return d
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = ? AND PeymankarID = ?"
                        " AND userid = 104 AND disable = 1"),
                    {kv(kCompared), kv(kCompared)})
            .toInt();
    };
    actAs(104);
    // The second save changes nothing in the link and still adds a row: the history records saves,
    // not changes of value.
    for (int save1 = 1; save1 <= 2; ++save1) {
        const auto r = save(1);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(history(), save1);
    }
    // 0 and 1 are the flag's values in these tests, and 2 is refused.
    QVERIFY(!save(2).ok);
    actAs(106); // an accountant: no update right on the unit's suppliers
    QVERIFY(!save(0).ok);
    QCOMPARE(history(), 2);
    // The count above sees rows of user 104 with flag 1. Without that filter, a row wrongly
    // written by one of the two refused saves would show up here.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = ?"),
                      {kv(kCompared)})
                 .toInt(),
             2);
    QCOMPARE(d.scalar(QStringLiteral("SELECT res3f FROM tKelvandarXPeymankar WHERE KelvandarXPeymankarSN = ?"),
                      {kv(kCompared)})
                 .toInt(),
             1);
    const QString when =
        d.scalar(QStringLiteral("SELECT MAX(date) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = ?"),
                 {kv(kCompared)})
            .toString();
    // The history stores its time as text, time of day first and then the date, such as "08:05:09
    // - 1405/02/01". The pattern is anchored at both ends, so extra text fails too.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - \\d{4}/\\d\\d/\\d\\d$")).match(when).hasMatch(),
             qPrintable(when));
    // The tests that follow use this supplier as the compared one. Writing directly adds no
    // history through the procedure.
    d.exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = 0 WHERE KelvandarXPeymankarSN = ?"),
           {kv(kCompared)});
}

// Checks the condition that decides which types can be chosen in a unit, by putting it into a
// query of the test's own.
void TestPurchaseInvoices::typesOfferedPerUnit()
{
    Database &d = m_db->main();
    const auto offered = [&](const QVariant &unit) {
        // The fragment is a piece of SQL with its own parameters. It stands first in the WHERE
        // clause, so its parameters have to be bound before the four keys.
        const Fragment f = offeredTypes(Key::fromVariantOrZero(unit));
        QStringList keys;
        // The list of keys limits the answer to this test's types, whatever else the database
        // holds. 1.842 and 2.842 are listed so that their absence from the result means something.
        const RecordSet rs = d.query(
            QStringLiteral("SELECT NoeFactorSN FROM tNoeFactor WHERE %1 AND NoeFactorSN IN (?, ?, ?, ?, 1.842, 2.842)"
                           " ORDER BY NoeFactorSN")
                .arg(f.text),
            f.params + QVariantList{kv(kNeedsReceipts), kv(kDisabledInA), kv(kFree), kv(kNoUnitRow)});
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.key(r, u"NoeFactorSN").toString();
        return keys.join(u' ');
    };
    // In unit A type 962.999 is disabled and 964.999 has no row, which leaves 961.999 and 963.999.
    // In unit B just 962.999 has a row, and it is enabled there.
    QCOMPARE(offered(m_unitA), QStringLiteral("961.999 963.999"));
    QCOMPARE(offered(m_unitB), QStringLiteral("962.999"));
    // The store modes are no types: they get no unit rows and do not change
    // as types.
    actAs(55);
    // Tried as the super user, so the refusal is about the type and not about a missing right.
    const auto unitRow =
        rowkit::RowWriter::insert(d, target("tNoeFactorXKelvandar", "NoeFactorXKelvandarSN"),
                                  {{QStringLiteral("NoeFactorXKelvandarSN"), QVariant::fromValue(kFraction)},
                                   {QStringLiteral("NoeFactorID"), kv(u"1.842")},
                                   {QStringLiteral("KelvandarID"), m_unitA}});
    QVERIFY(!unitRow.ok);
    const auto renamed = rowkit::RowWriter::update(d, target("tNoeFactor", "NoeFactorSN"), kv(u"2.842"),
                                                   {{QStringLiteral("Sharh"), QStringLiteral("نوع ديگر")}}, {}, {});
    QVERIFY(!renamed.ok);
}

// Two types alike but for an invoice naming the first. Neither has a unit row, so the invoice is
// what makes the difference between the two deletions.
void TestPurchaseInvoices::typeKeptWhileNamed()
{
    // A type without unit rows: deleted while no invoice names it, kept
    // while one does.
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (967.999, 'نوع آزمون', '3')"));
    d.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (968.999, 'نوع آزمون', '3')"));
    addInvoice(QStringLiteral("967.999"), kCompared, 1);
    actAs(55);
    const auto types = target("tNoeFactor", "NoeFactorSN");
    const auto named = rowkit::RowWriter::remove(d, types, kv(u"967.999"), {});
    QVERIFY(!named.ok);
    QVERIFY2(named.error.contains(QStringLiteral("tFactor")) || !named.error.isEmpty(), qPrintable(named.error));
    // The refusal has to leave the type in place, not just report an error.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tNoeFactor WHERE NoeFactorSN = 967.999")).toInt(), 1);
    const auto free = rowkit::RowWriter::remove(d, types, kv(u"968.999"), {});
    QVERIFY2(free.ok, qPrintable(free.error));
}

// The `write` texts are "header:Column=value", "cost", "line", or "new:" with a type and an
// optional status: without one the invoice is saved with status 1, and "-" means no status at all.
// The rows with "new:" make an invoice themselves, so their `status` and `withLine` are not used.
void TestPurchaseInvoices::guards_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("write"); // "header:Column=value", "new header:...", "cost", "line"
    QTest::addColumn<bool>("allowed");
    QTest::newRow("temporary header changed by the buyer") << 104 << 1 << false << "header:FactorNO=77" << true;
    QTest::newRow("final header changed by the buyer") << 104 << 4 << false << "header:FactorNO=77" << false;
    QTest::newRow("final header changed by the super user") << 55 << 4 << false << "header:FactorNO=77" << true;
    // The buyer may change a temporary header, but not its status: that goes through the
    // procedure, where the conditions for a final invoice are checked.
    QTest::newRow("status written past its procedure") << 104 << 1 << false << "header:Res4f=4" << false;
    // A line is enough to fix the type of an invoice, since the conditions on lines depend on it.
    // The next row makes the same change without a line and is allowed.
    QTest::newRow("type of an invoice with lines") << 104 << 1 << true << "header:NoeFactorID=961.999" << false;
    QTest::newRow("type of one without lines") << 104 << 1 << false << "header:NoeFactorID=961.999" << true;
    // This invoice has no lines, so the refusal comes from the type being disabled in unit A.
    QTest::newRow("type disabled in the unit") << 104 << 1 << false << "header:NoeFactorID=962.999" << false;
    // Only a store invoice names a receipt, which it takes whole.
    QTest::newRow("a warehouse receipt named by a purchase invoice")
        << 55 << 1 << false << "header:SanadId=961.999" << false;
    QTest::newRow("header changed by a user without the right") << 107 << 1 << false << "header:FactorNO=77" << false;
    QTest::newRow("a cost on a temporary invoice") << 104 << 1 << false << "cost" << true;
    QTest::newRow("a cost on a final invoice") << 104 << 4 << false << "cost" << false;
    // The status stops the buyer, not the super user, who may still correct a final invoice.
    QTest::newRow("a line of a final invoice by the super user") << 55 << 4 << false << "line" << true;
    QTest::newRow("a discount below zero") << 104 << 1 << false << "header:Takhfif=-50000" << false;
    QTest::newRow("a discount of zero") << 104 << 1 << false << "header:Takhfif=0" << true;
    // One line of 1000 against a discount of 5000. The invoice is already final, so the rule is
    // applied at the header's own save and not when the status changes.
    QTest::newRow("a discount above the lines of a final invoice") << 55 << 4 << true << "header:Takhfif=5000" << false;
    QTest::newRow("new invoice of an offered type") << 104 << 0 << false << "new:963.999" << true;
    // 964.999 exists as a type but has no row for unit A, so a new invoice cannot take it.
    QTest::newRow("new invoice of a type not offered") << 104 << 0 << false << "new:964.999" << false;
    QTest::newRow("new invoice saved as final") << 104 << 0 << false << "new:963.999:4" << false;
    QTest::newRow("new invoice without a status") << 104 << 0 << false << "new:963.999:-" << false;
}

// Performs the one write a row describes, as the given user, and checks whether it was accepted.
// All fixture rows are stored directly beforehand, so a refusal can come from that write alone.
void TestPurchaseInvoices::guards()
{
    QFETCH(int, user);
    QFETCH(int, status);
    QFETCH(bool, withLine);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    Database &d = m_db->main();
    const auto headers = target("tFactor", "FactorSN");
    rowkit::RowWriter::Result r;
    if (write.startsWith(u"new:")) {
        actAs(user);
        // Dated with the server's today, so that the date cannot be a reason for refusal. Apart
        // from the type and status taken from the row, the values are the same each time.
        r = rowkit::RowWriter::insert(
            d, headers,
            {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
             {QStringLiteral("KelvandarID"), m_unitA},
             {QStringLiteral("NoeFactorID"), kv(write.section(u':', 1, 1))},
             {QStringLiteral("SaderKonandehID"), kv(kCompared)},
             {QStringLiteral("Date"), m_today},
             {QStringLiteral("darsadehazineh"), 0},
             {QStringLiteral("Res4f"),
              write.section(u':', 2, 2).isEmpty()     ? QVariant(QStringLiteral("1"))
                  : write.section(u':', 2, 2) == u"-" ? QVariant()
                                                      : QVariant(write.section(u':', 2, 2))}});
    } else {
        const QVariant invoice = addInvoice(kFree, kCompared, status);
        // The line has no receipt, which is fine for the type without conditions that these
        // invoices have.
        if (withLine)
            addLine(invoice, "1", "");
        actAs(user);
        if (write.startsWith(u"header:")) {
            const QString column = write.section(u':', 1).section(u'=', 0, 0);
            // The value goes in as text, except for the two columns that hold keys, which need a
            // Key to be bound correctly.
            QVariant value = write.section(u'=', 1);
            if (column == u"NoeFactorID" || column == u"SanadId")
                value = kv(value.toString());
            r = rowkit::RowWriter::update(d, headers, invoice, {{column, value}}, {}, {});
        } else if (write == u"cost") {
            r = rowkit::RowWriter::insert(d, target("tHazinehFactor", "HazinehFactorSN"),
                                          {{QStringLiteral("HazinehFactorSN"), QVariant::fromValue(kFraction)},
                                           {QStringLiteral("FactorID"), invoice},
                                           {QStringLiteral("Mablagh"), dec("500")}});
        } else {
            // A complete line, with goods, their own unit and an amount, so that no rule on lines
            // refuses it and just the status and the right decide.
            r = rowkit::RowWriter::insert(
                d, target("tFactorHa", "FactorHaSN"),
                {{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                 {QStringLiteral("FactorID"), invoice},
                 {QStringLiteral("KalaID"), m_goods},
                 {QStringLiteral("VahedeSanjeshID"),
                  d.scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {m_goods})},
                 {QStringLiteral("Tedad"), dec("2")},
                 {QStringLiteral("GheymateVahed"), dec("500")},
                 {QStringLiteral("res2f"), QStringLiteral("1")}});
        }
    }
    // The error goes into the failure message, so a write refused against expectation says why.
    QVERIFY2(r.ok == allowed, qPrintable(r.error));
    // A refusal without a text would leave the user with no reason, so it counts as a failure as
    // well.
    if (!allowed)
        QVERIFY(!r.error.isEmpty());
}

// An empty message list means that the header may be saved. The percent is a QVariant because it
// can arrive as typed text, as a number from the stored row, or not at all.
void TestPurchaseInvoices::headerSaveChecks_data()
{
    QTest::addColumn<QString>("date");     // "today", "tomorrow" or a date
    QTest::addColumn<QVariant>("percent"); // typed text, or the number read back from the row
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QStringList>("messages");
    const QVariant none;
    QTest::newRow("sound") << "today" << QVariant(QStringLiteral("0")) << "today" << QStringList{};
    // A number 0 counts as given, just like the text "0". Treating zero as empty would refuse an
    // unchanged header read back from the database.
    QTest::newRow("stored percent of 0 read back: sound")
        << "today" << QVariant::fromValue(Decimal()) << "today" << QStringList{};
    // Both problems are reported at once, and the order of the messages is part of what is
    // compared.
    QTest::newRow("empty date and cost percent: both") << "" << none << "today"
                                                       << QStringList{QStringLiteral(" تاريخ فاکتور وارد نشده است."),
                                                                      QStringLiteral(" ثبت درصد هزينه اجباري ميباشد.")};
    // A space alone counts as no percent.
    QTest::newRow("blank cost percent") << "today" << QVariant(QStringLiteral(" ")) << "today"
                                        << QStringList{QStringLiteral(" ثبت درصد هزينه اجباري ميباشد.")};
    QTest::newRow("delivered tomorrow: that message only")
        << "today" << QVariant(QStringLiteral("10")) << "tomorrow"
        << QStringList{QStringLiteral("تاريخ تحويل فاكتور از تاريخ روز جلوتر است.")};
    QTest::newRow("dated tomorrow") << "tomorrow" << QVariant(QStringLiteral("10")) << "today"
                                    << QStringList{QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است")};
}

// Calls the check directly with a map of header values. No invoice is stored and no session is
// needed.
void TestPurchaseInvoices::headerSaveChecks()
{
    QFETCH(QString, date);
    QFETCH(QVariant, percent);
    QFETCH(QString, delivery);
    QFETCH(QStringList, messages);
    // The next day is found by way of the Gregorian calendar, so the end of a Jalali month or year
    // needs no special care.
    const QDate now = jalali::toQDate(*jalali::parse8(m_today));
    const auto day = [&](const QString &which) {
        return which == u"today"   ? m_today
            : which == u"tomorrow" ? jalali::compose8(jalali::fromQDate(now.addDays(1)))
                                   : which;
    };
    const QVariantMap header{{QStringLiteral("Date"), day(date)},
                             {QStringLiteral("darsadehazineh"), percent},
                             {QStringLiteral("Res3f"), day(delivery)}};
    // The server's date is passed in, so "tomorrow" above and the check's idea of today come from
    // the same value.
    QCOMPARE(headerSaveMessages(m_db->main(), header, std::nullopt, m_today), messages);
}

// Words such as goods, unit and operation stand for values that lineRules looks up in the
// database. The item "early" names no column: it dates the invoice before the orders.
void TestPurchaseInvoices::lineRules_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("line"); // column=value; "...Order" a line of the fixture's orders
    QTest::addColumn<QString>("refusal");  // empty: saved
    // A line with nothing missing. The rows on operations and orders add to it, so their refusals
    // cannot come from one of these columns.
    const QStringList full{"KalaID=goods", "VahedeSanjeshID=unit", "Tedad=2", "GheymateVahed=2000", "res2f=1"};
    QTest::newRow("no conditions: a whole line") << kFree << full << "";
    // An amount that is missing and an amount of 0 are refused with different messages; this row
    // has no GheymateVahed at all, the next one has 0.
    QTest::newRow("no amount") << kFree << QStringList{"KalaID=goods", "VahedeSanjeshID=unit", "res2f=1"}
                               << "رديف فاكتور بايد مبلغ کل داشته باشد.";
    QTest::newRow("an amount of 0") << kFree
                                    << QStringList{"KalaID=goods", "VahedeSanjeshID=unit", "GheymateVahed=0", "res2f=1"}
                                    << "رديف فاكتور بايد مبلغ کل بزرگتر از صفر داشته باشد.";
    // With res2f 2 the amount comes from the line's operations, so leaving it out is accepted. The
    // same line with res2f 1 is refused in the row "no amount".
    QTest::newRow("several operations need no amount of their own")
        << kFree << QStringList{"KalaID=goods", "VahedeSanjeshID=unit", "res2f=2"} << "";
    QTest::newRow("no goods") << kFree << QStringList{"VahedeSanjeshID=unit", "GheymateVahed=5", "res2f=1"}
                              << "نام كالا  خالي ميباشد";
    QTest::newRow("no unit") << kFree << QStringList{"KalaID=goods", "GheymateVahed=5", "res2f=1"}
                             << "واحد كالا خالي ميباشد";
    QTest::newRow("goods the warehouse does not list")
        << kFree << QStringList{"KalaID=999999.999", "VahedeSanjeshID=unit", "GheymateVahed=5", "res2f=1"}
        << "اين كالا در فهرست كالاهاي انبار نيست";
    QTest::newRow("operation type required") << QStringLiteral("965.999") << full + QStringList{"SefareshHaID=order"}
                                             << "انتخاب نوع عمليات براي هر رديف اجباري است.";
    QTest::newRow("order required") << QStringLiteral("965.999") << full + QStringList{"NoeAmaliatID=operation"}
                                    << "فاکتور بايد طبق سفارش باشد.";
    // The order is dated 14010101 and the invoice 13000101. The operation and the order are both
    // given, so the date is the one thing wrong.
    QTest::newRow("dated before its order")
        << QStringLiteral("965.999") << full + QStringList{"NoeAmaliatID=operation", "SefareshHaID=order", "early"}
        << "تاريخ فاکتور قبل از تاريخ سفارش ميباشد.";
    QTest::newRow("operation and order given")
        << QStringLiteral("965.999") << full + QStringList{"NoeAmaliatID=operation", "SefareshHaID=order"} << "";
    // The order picker offers lines of final orders of the invoice's unit
    // and supplier, masters left out: a line names nothing else.
    const QString notOffered = QStringLiteral("اين رديف سفارش از سفارشهاي نهايي اين كلوندار و تامين كننده فاكتور نيست");
    // Each of these orders differs from the accepted one in a single point: supplier, kind, status
    // or unit. That shows the four conditions apart from one another. The name serves both as the
    // row's title and as the word looked up.
    for (const char *order : {"otherSupplierOrder", "masterOrder", "temporaryOrder", "otherUnitOrder"})
        QTest::newRow(order) << QStringLiteral("965.999")
                             << full
                + QStringList{"NoeAmaliatID=operation", QStringLiteral("SefareshHaID=") + QLatin1String(order)}
                             << notOffered;
}

// Returns the key of the order line with this name and makes the order on first use. A name that
// is not in the table gives an invalid QVariant.
QVariant TestPurchaseInvoices::orderLine(const QString &which)
{
    // Orders of the fixture, made once: a final plain order of the compared
    // supplier in unit A, and orders the picker leaves out.
    Database &d = m_db->main();
    // The first entry is the one that is accepted. `kind` 1 marks a master order, and `status` 4 a
    // final order as opposed to 1.
    const struct {
        const char *name, *key;
        QVariant unit;
        QString supplier;
        int kind, status;
    } orders[] = {{"order", "9701.999", m_unitA, kCompared, 0, 4},
                  {"otherSupplierOrder", "9702.999", m_unitA, kSpecial, 0, 4},
                  {"masterOrder", "9703.999", m_unitA, kCompared, 1, 4},
                  {"temporaryOrder", "9704.999", m_unitA, kCompared, 0, 1},
                  {"otherUnitOrder", "9705.999", m_unitB, kCompared, 0, 4}};
    for (const auto &o : orders) {
        if (which != QLatin1String(o.name))
            continue;
        // Asked of the database because several data rows use the same order and a second insert
        // would repeat its key.
        if (!d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSefaresh WHERE SefareshSN = ?"),
                      {kv(QString::fromLatin1(o.key))})
                 .toInt()) {
            d.exec(
                QStringLiteral(
                    "INSERT INTO tSefaresh (SefareshSN, SefareshNO, Date, KelvandarID, PeymankarID, NoeSefaresh, Res2f)"
                    " VALUES (?, ?, '14010101', ?, ?, ?, ?)"),
                {kv(QString::fromLatin1(o.key)), QString::fromLatin1(o.key).section(u'.', 0, 0).toInt(), o.unit,
                 kv(o.supplier), o.kind, o.status});
            // The order has one line, which carries the same key as the order itself, so the key
            // returned below fits SefareshHaID.
            d.exec(QStringLiteral(
                       "INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, Tedad) VALUES (?, ?, ?, 10)"),
                   {kv(QString::fromLatin1(o.key)), kv(QString::fromLatin1(o.key)), m_goods});
        }
        return kv(QString::fromLatin1(o.key));
    }
    return {};
}

// Turns the row's items into column values, inserts the line as the buyer and compares the refusal
// word for word.
void TestPurchaseInvoices::lineRules()
{
    // Through the lines' data view, as the screen saves a line.
    QFETCH(QString, type);
    QFETCH(QStringList, line);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(type, kCompared, 1, "");
    // 13000101 lies before the date of the orders, 14010101. Otherwise the invoice is dated today,
    // so the order's date is no obstacle.
    d.exec(QStringLiteral("UPDATE tFactor SET Date = ? WHERE FactorSN = ?"),
           {line.contains(QStringLiteral("early")) ? QStringLiteral("13000101") : m_today, invoice});
    QVariantMap values{{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                       {QStringLiteral("FactorID"), invoice}};
    for (const QString &item : line) {
        // "early" has no "=", so its value is empty and it adds nothing to the map; it has already
        // done its work in the date above.
        const QString column = item.section(u'=', 0, 0), value = item.section(u'=', 1);
        // The words are tested before the columns, because KalaID can hold either the word goods
        // or a literal key such as 999999.999. The ending "rder" covers both "order" and names
        // such as "masterOrder".
        if (value == u"goods")
            values.insert(column, m_goods);
        else if (value == u"unit")
            values.insert(
                column,
                d.scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {m_goods}));
        else if (value.endsWith(u"rder"))
            values.insert(column, orderLine(value));
        else if (value == u"operation")
            values.insert(column, d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat")));
        else if (column == u"res2f")
            values.insert(column, value);
        else if (column == u"KalaID")
            values.insert(column, kv(value));
        else if (!value.isEmpty())
            values.insert(column, dec(value.toLatin1().constData()));
    }
    actAs(104);
    const auto r = rowkit::RowWriter::insert(d, target("tFactorHa", "FactorHaSN"), values);
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok)
        QCOMPARE(r.error, refusal);
}

// One invoice is carried through a chain of writes, and each expected payable builds on the one
// before, so a step cannot be moved without working out the figures after it again. The discount
// stays at 100 until it is set to 0 near the end.
void TestPurchaseInvoices::payableFollowsEveryWrite()
{
    // Each write through the data view's path, then the stored payable: the
    // lines less the discount plus the duties, whatever the typed total.
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(kFree, kCompared, 1, "");
    d.exec(QStringLiteral("UPDATE tFactor SET Takhfif = 100 WHERE FactorSN = ?"), {invoice});
    actAs(104);
    // Reads the stored column each time, so a payable worked out but not saved would be noticed.
    const auto payable = [&] {
        return d.query(QStringLiteral("SELECT Mablagh FROM tFactor WHERE FactorSN = ?"), {invoice})
            .decimal(0, u"Mablagh")
            .toString();
    };
    const auto lines = target("tFactorHa", "FactorHaSN");
    const auto line = [&](const char *amount) {
        return rowkit::RowWriter::insert(
            d, lines,
            {{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
             {QStringLiteral("FactorID"), invoice},
             {QStringLiteral("KalaID"), m_goods},
             {QStringLiteral("VahedeSanjeshID"),
              d.scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {m_goods})},
             {QStringLiteral("Tedad"), dec("1")},
             {QStringLiteral("GheymateVahed"), dec(amount)},
             {QStringLiteral("res2f"), QStringLiteral("1")}});
    };
    const auto first = line("2000");
    QVERIFY2(first.ok, qPrintable(first.error));
    // 2000 less the discount of 100. The second line then brings 301000 more, giving 302900, and
    // its correction to 3000 leaves 2000 + 3000 - 100 = 4900.
    QCOMPARE(payable(), QStringLiteral("1900"));
    const auto second = line("301000");
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(payable(), QStringLiteral("302900"));
    QVERIFY(
        rowkit::RowWriter::update(d, lines, second.key, {{QStringLiteral("GheymateVahed"), dec("3000")}}, {}, {}).ok);
    QCOMPARE(payable(), QStringLiteral("4900"));
    // A line of several operations is worth its operations.
    QVERIFY(rowkit::RowWriter::update(
                d, lines, second.key,
                {{QStringLiteral("res2f"), QStringLiteral("2")}, {QStringLiteral("GheymateVahed"), QVariant()}}, {}, {})
                .ok);
    const auto operations = target("tFactorHaAmaliat", "FactorHaAmaliatSN");
    const auto operation =
        rowkit::RowWriter::insert(d, operations,
                                  {{QStringLiteral("FactorHaAmaliatSN"), QVariant::fromValue(kFraction)},
                                   {QStringLiteral("FactorHaID"), second.key},
                                   {QStringLiteral("Mablagh"), dec("500")}});
    QVERIFY2(operation.ok, qPrintable(operation.error));
    // The second line now counts as its one operation of 500, so 2000 + 500 - 100 = 2400.
    QCOMPARE(payable(), QStringLiteral("2400"));
    // A duty, then gone again; the operation gone; the first line gone.
    const auto duties = target("tAvarezeFactor", "AvarezeFactorSN");
    // 216 is 9 percent of 2400, the lines less the discount, and so exactly the amount the type
    // proposes. It is written through RowWriter, where another amount could be refused.
    const auto duty = rowkit::RowWriter::insert(d, duties,
                                                {{QStringLiteral("AvarezeFactorSN"), QVariant::fromValue(kFraction)},
                                                 {QStringLiteral("FactorID"), invoice},
                                                 {QStringLiteral("NoeAvarezID"), kv(u"961.999")},
                                                 {QStringLiteral("Mablagh"), dec("216")}});
    QVERIFY2(duty.ok, qPrintable(duty.error));
    QCOMPARE(payable(), QStringLiteral("2616"));
    QVERIFY(rowkit::RowWriter::remove(d, duties, duty.key, {}).ok);
    QCOMPARE(payable(), QStringLiteral("2400"));
    // The second line is still there but has no operations, so it is worth 0 and the payable falls
    // back to 1900.
    QVERIFY(rowkit::RowWriter::remove(d, operations, operation.key, {}).ok);
    QCOMPARE(payable(), QStringLiteral("1900"));
    QVERIFY(rowkit::RowWriter::remove(d, lines, first.key, {}).ok);
    // Nothing is left but the discount. A temporary invoice may have a negative payable; it is
    // when it is made final that a discount above the lines is refused.
    QCOMPARE(payable(), QStringLiteral("-100"));
    // The discount and a typed total of the lines follow too; another total
    // is refused on an invoice with lines.
    const auto headers = target("tFactor", "FactorSN");
    QVERIFY(rowkit::RowWriter::update(d, headers, invoice, {{QStringLiteral("Takhfif"), dec("0")}}, {}, {}).ok);
    QCOMPARE(payable(), QStringLiteral("0"));
    // The lines now come to 0, so a typed total of 3010000 disagrees with them. A total of 0
    // agrees and is accepted just below.
    const auto wrong =
        rowkit::RowWriter::update(d, headers, invoice, {{QStringLiteral("JameKol"), dec("3010000")}}, {}, {});
    QVERIFY(!wrong.ok);
    QCOMPARE(wrong.error, QStringLiteral("جمع كل رديف (3,010,000) با جمع مبالغ رديفهاي فاكتور (0) برابر نيست"));
    QVERIFY(rowkit::RowWriter::update(d, headers, invoice, {{QStringLiteral("JameKol"), dec("0")}}, {}, {}).ok);
    // A payable typed into the header is computed over.
    QVERIFY(rowkit::RowWriter::update(d, headers, invoice, {{QStringLiteral("Mablagh"), dec("999999")}}, {}, {}).ok);
    QCOMPARE(payable(), QStringLiteral("0"));
    // A new invoice's payable from its save on: its discount, no lines yet.
    const auto fresh = rowkit::RowWriter::insert(d, headers,
                                                 {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
                                                  {QStringLiteral("KelvandarID"), m_unitA},
                                                  {QStringLiteral("NoeFactorID"), kv(kFree)},
                                                  {QStringLiteral("SaderKonandehID"), kv(kCompared)},
                                                  {QStringLiteral("Date"), m_today},
                                                  {QStringLiteral("darsadehazineh"), 0},
                                                  {QStringLiteral("Takhfif"), dec("100")},
                                                  {QStringLiteral("Mablagh"), dec("5000")},
                                                  {QStringLiteral("Res4f"), QStringLiteral("1")}});
    QVERIFY2(fresh.ok, qPrintable(fresh.error));
    // The 5000 sent with the insert is replaced: no lines, less the discount of 100, gives -100.
    QCOMPARE(d.query(QStringLiteral("SELECT Mablagh FROM tFactor WHERE FactorSN = ?"), {fresh.key})
                 .decimal(0, u"Mablagh")
                 .toString(),
             QStringLiteral("-100"));
}

// The pairs cover writes that touch different rows of the same invoice. Each changes the payable,
// so working it out from rows read before the other write was committed would lose one of the two
// changes. For a line and a duty added and deleted, "add line" with "delete line" should end at
// 300 + 90 = 390.
void TestPurchaseInvoices::payableFollowsWritesOfTwoWorkstations_data()
{
    // Workstation A writes to a temporary invoice (a line of 1000 and a
    // duty of 90) and holds its transaction open while B writes to it too;
    // a duty added is the 3% its type proposes on the one line.
    QTest::addColumn<QString>("held"); // "add line", "delete line", "add duty", "delete duty"
    QTest::addColumn<QString>("other");
    QTest::newRow("a line deleted while a duty is added") << "add duty"
                                                          << "delete line";
    QTest::newRow("a duty deleted while a line is added") << "add line"
                                                          << "delete duty";
    QTest::newRow("a duty deleted while a line is deleted") << "delete line"
                                                            << "delete duty";
    QTest::newRow("a line added while a duty is deleted") << "delete duty"
                                                          << "add line";
    QTest::newRow("a line deleted while another is added") << "add line"
                                                           << "delete line";
    QTest::newRow("a line added while another is deleted") << "delete line"
                                                           << "add line";
    QTest::newRow("a line added while another is added") << "add line"
                                                         << "add line";
}

void TestPurchaseInvoices::payableFollowsWritesOfTwoWorkstations()
{
    // The case needs two write transactions open at once, so it runs on PostgreSQL alone.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    QFETCH(QString, held);
    QFETCH(QString, other);
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(kFree, kSpecial, 1, "");
    const QVariant line = addLine(invoice, "1", "", "1000");
    const QVariant duty = addDuty(invoice, "90");
    // The fixture's inserts leave Mablagh out, so the payable is brought up to date first: 1000
    // and a duty of 90 make 1090. Both writes then start from a correct figure.
    QCOMPARE(invoices::amounts::refreshPayable(d, Key::fromVariant(invoice).value()),
             std::optional<Decimal>(Decimal(1090)));
    // Looked up before the two writers start, so that the lambda below uses no connection but the
    // one it is given.
    const QVariant unit =
        d.scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {m_goods});
    // One writer for both sides: it sets the session on the connection it receives and returns the
    // error text, empty on success. The added line is worth 300, and the added duty is 30, which
    // is 3 percent of the line of 1000.
    const auto write = [&](Database &w, const QString &what) {
        w.setSession(Session{104, 23, Key::parse(u"1.111").value()});
        rowkit::RowWriter::Result r;
        if (what == u"add line")
            r = rowkit::RowWriter::insert(w, target("tFactorHa", "FactorHaSN"),
                                          {{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                                           {QStringLiteral("FactorID"), invoice},
                                           {QStringLiteral("KalaID"), m_goods},
                                           {QStringLiteral("VahedeSanjeshID"), unit},
                                           {QStringLiteral("Tedad"), dec("1")},
                                           {QStringLiteral("GheymateVahed"), dec("300")},
                                           {QStringLiteral("res2f"), QStringLiteral("1")}});
        else if (what == u"delete line")
            r = rowkit::RowWriter::remove(w, target("tFactorHa", "FactorHaSN"), line, {});
        else if (what == u"add duty")
            r = rowkit::RowWriter::insert(w, target("tAvarezeFactor", "AvarezeFactorSN"),
                                          {{QStringLiteral("AvarezeFactorSN"), QVariant::fromValue(kFraction)},
                                           {QStringLiteral("FactorID"), invoice},
                                           {QStringLiteral("NoeAvarezID"), kv(u"962.999")},
                                           {QStringLiteral("Mablagh"), dec("30")}});
        else
            r = rowkit::RowWriter::remove(w, target("tAvarezeFactor", "AvarezeFactorSN"), duty, {});
        return r.ok ? QString() : r.error;
    };
    QString heldError;
    // The second write starts while the first is still uncommitted. The error of the held write
    // comes out through heldError and the other one as the return value; both writes have to
    // succeed, one merely after the other.
    const QString otherError = testsupport::writeWhileHeld(
        d, m_db->server(), [&](Database &w) { heldError = write(w, held); },
        [&](Database &w) { return write(w, other); });
    QVERIFY2(heldError.isEmpty(), qPrintable(heldError));
    QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    // The stored payable is what the invoice's lines and duties now give.
    const Decimal stored =
        d.query(QStringLiteral("SELECT Mablagh FROM tFactor WHERE FactorSN = ?"), {invoice}).decimal(0, u"Mablagh");
    // `stored` is read before refreshPayable works the figure out again, so it is what the two
    // writes left. The fallback of -1 cannot equal a payable from these rows, so a missing result
    // fails the comparison.
    QCOMPARE(stored, invoices::amounts::refreshPayable(d, Key::fromVariant(invoice).value()).value_or(Decimal(-1)));
}

// The invoice has a linked and an unlinked line. The same change of goods is tried on both, so the
// link is what makes the difference.
void TestPurchaseInvoices::linkedLineKeepsItsGoods()
{
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(kNeedsReceipts, kCompared, 1, "2000");
    const QVariant linked = addLine(invoice, "40", "40");
    const QVariant free = addLine(invoice, "10", "");
    // The goods with the highest key, against the lowest that the lines use. The database has to
    // hold at least two, or the change would be no change.
    const QVariant other = d.scalar(QStringLiteral("SELECT MAX(KalaSN) FROM Anbar.aKala"));
    actAs(104);
    const auto lines = target("tFactorHa", "FactorHaSN");
    const auto changed = rowkit::RowWriter::update(d, lines, linked, {{QStringLiteral("KalaID"), other}}, {}, {});
    QVERIFY(!changed.ok);
    QVERIFY2(changed.error.contains(QStringLiteral("رسيد انبار متصل")), qPrintable(changed.error));
    // Needs no link to be undone first: a line of 10 without a receipt may take other goods.
    QVERIFY2(rowkit::RowWriter::update(d, lines, free, {{QStringLiteral("KalaID"), other}}, {}, {}).ok,
             "a line without links");
    // The invoice keeps the supplier whose party its receipts are.
    const auto supplier = rowkit::RowWriter::update(d, target("tFactor", "FactorSN"), invoice,
                                                    {{QStringLiteral("SaderKonandehID"), kv(kSpecial)}}, {}, {});
    QVERIFY(!supplier.ok);
    QVERIFY2(supplier.error.contains(QStringLiteral("رسيد انبار متصل")), qPrintable(supplier.error));
    // The refused update has left the line with the goods its receipt row was made for.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorHaSN = ? AND KalaID = ?"),
                      {linked, m_goods})
                 .toInt(),
             1);
}

// Two connections and one lock: the order insert, wait, commit, answer is the whole case, and the
// checks are placed so that none of them returns while the workstation is still waiting.
void TestPurchaseInvoices::finalWaitsForALineBeingWritten()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Workstation B adds a line without a receipt to a temporary invoice
    // whose type needs receipts and has not committed yet; workstation A
    // makes the invoice final meanwhile. A waits for B and then refuses: a
    // final invoice never holds a line without its receipt.
    const QVariant invoice = addInvoice(kNeedsReceipts, kCompared, 1, "1000");
    // A line in order, fully linked, so that the line B adds is the one without a receipt.
    addLine(invoice, "40", "40");
    auto b = m_db->open();
    b->setSession(Session{104, 23, Key::parse(u"1.111").value()});
    // Keeps B's insert uncommitted until commit() below. Without it the line would be visible to A
    // at once and there would be nothing to wait for.
    Transaction open(*b);
    const auto added = rowkit::RowWriter::insert(
        *b, target("tFactorHa", "FactorHaSN"),
        {{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
         {QStringLiteral("FactorID"), invoice},
         {QStringLiteral("KalaID"), m_goods},
         {QStringLiteral("VahedeSanjeshID"),
          m_db->main().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {m_goods})},
         {QStringLiteral("Tedad"), dec("5")},
         {QStringLiteral("GheymateVahed"), dec("500")},
         {QStringLiteral("res2f"), QStringLiteral("1")}});
    QVERIFY2(added.ok, qPrintable(added.error));
    // Declared outside because the workstation fills it while it runs; it is read after the
    // workstation has ended.
    ProcedureResult moved;
    testsupport::Workstation a(m_db->server(), 1, [&](Database &w, int, QString &) {
        w.setSession(Session{104, 23, Key::parse(u"1.111").value()});
        moved = Procedures::call(w, QStringLiteral("_sp_Change_Vaziyat_Factor"),
                                 {{QStringLiteral("FactorSN"), invoice},
                                  {QStringLiteral("NewStatus"), 4},
                                  {QStringLiteral("Status"), QStringLiteral("1")}});
    });
    a.start();
    // Has to be asked before the commit, which releases the lock. The answer is kept and checked
    // later: a failing check at this point would leave the test with A still running.
    const bool waited = testsupport::waitsForALock(m_db->main(), a);
    open.commit();
    // With B committed A can go on. The wait is limited, so a lock that is never released fails
    // the test instead of hanging it.
    QVERIFY(a.wait(60000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    // If A had not waited, it could have decided before B's line was visible. The refusal below
    // has to come from having seen that line.
    QVERIFY(waited);
    QVERIFY(!moved.ok);
    QCOMPARE(moved.error, QStringLiteral("تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند"));
    // The refusal has left the invoice temporary, and B's committed line stays on it.
    QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString(),
             QStringLiteral("1"));
}

// The guiless main gives the tests a QCoreApplication, so they run without a display. The moc file
// is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPurchaseInvoices)
#include "tst_purchaseinvoices.moc"
