// The rules of production contracts below the screen, on one small fixture:
// a supplier with a warehouse party, goods, a final receipt row of 100 of
// which an invoice line of sum group 7 took 60, contract types of the sum
// groups 7 and 8, and contracts with rows. The number, the payable amount,
// the type's group, the receipt links of contract rows under the lock, a
// contract going with its child rows, and two workstations tying the last of
// one receipt row at once.

#include "support/Session.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"
#include "suppliers/ContractsReport.h"
#include "suppliers/ProductionContracts.h"

#include <QtTest>

using namespace db;

namespace {

// Makes a bound key parameter from text such as "958.999". The parse result is taken without a
// check, so the text has to be a valid key.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Empty text becomes an invalid QVariant, the null value, and not a 0. The payable amount rows
// depend on this to tell a missing total or discount from a given one.
QVariant dec(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant::fromValue(Decimal::parse(text).value());
}
// serial(958) gives "958.999". The fixture's SQL spells the same keys out as literals, so the
// fraction here, the literals and kFraction have to stay equal.
QString serial(int n)
{
    return QStringLiteral("%1.999").arg(n);
}

// Serves twice: as the last member of the targets and as the key value handed to
// RowWriter::insert. The key a row really got is read back from the result's key, not worked out
// by the test.
const Key kFraction = Key::parse(u"0.999").value();
using Target = rowkit::RowWriter::Target;
// For inserts and updates of contracts. It names no delete procedure; removing a whole contract
// goes through kProductionContracts, which differs from this target in that member alone.
const Target kContracts{QStringLiteral("tGharardad"), QStringLiteral("GharardadSN"), {}, {}, {}, kFraction};
const Target kProductionContracts{QStringLiteral("tGharardad"),
                                  QStringLiteral("GharardadSN"),
                                  {},
                                  {},
                                  suppliers::production::deleteProcedure(),
                                  kFraction};
// Ties a contract row to a receipt row with a quantity. The quantity bound is tested by writing
// through this target, both on insert and on update.
const Target kLinks{QStringLiteral("tGharardadHaXSanad"), QStringLiteral("GharardadHaXSanadSN"), {}, {}, {}, kFraction};

// Keys: supplier, party and goods 958; types 958 (group 7) and 959 (group
// 8); contracts 958 (type 958, row 958) and 959 (type 959, row 959); receipt
// rows 95811 (100, 60 taken by an invoice line of group 7) and 95821 (30).
const QString kRow100 = serial(95811), kRow30 = serial(95821);

} // namespace

// QtTest runs the slots in the order declared here, feeding a test from its _data twin where it
// has one. They share one database, so a test that ties receipt quantity or reuses a fixed key
// clears it again. Contracts 961, 962 and 964 stay behind, so a new test needs a serial of its
// own.
class TestProductionContracts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void contractNumbers_data();
    void contractNumbers();
    void markKept_data();
    void markKept();
    void payableAmount_data();
    void payableAmount();
    void typeGroups_data();
    void typeGroups();
    void rowLinks_data();
    void rowLinks();
    void repickedLink();
    void contractGoesWithItsRows();
    void contractNamedByAChequeRequest();
    void rowGoesWithItsChildren();
    void reportGoodsRange_data();
    void reportGoodsRange();
    void reportRemainders_data();
    void reportRemainders();
    void twoWorkstationsOnTheLastOfARow();

private:
    void addReceipt(int n, const char *quantity);
    Key addContract(int n, const QString &type);
    rowkit::RowWriter::Result insertContract(const QVariant &number, const QString &total, const QString &discount);
    // Takes the database as a parameter because the racing test writes through each workstation's
    // own connection, while the other tests pass the main one.
    rowkit::RowWriter::Result link(Database &db, const QString &row, const QString &receiptRow, const char *quantity);
    int count(const QString &sql, const QVariantList &params = {});

    // Created once in initTestCase and dropped in cleanupTestCase, so what one test leaves in the
    // tables is seen by the tests after it.
    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestProductionContracts::initTestCase()
{
    testsupport::isolateSettings(QStringLiteral("tst_productioncontracts"));
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    // Set before the fixture is written. The racing test gives its workstations the same session
    // values, so both sides of the race write as the same user.
    db.setSession(Session{kSuperUserId, 23, Key::parse(u"1.111").value()});
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, Identifier) VALUES (958.999, 9958, 'انبار آزمون', 0.999)"));
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (958.999, 99958, 'طرف آزمون')"));
    db.exec(QStringLiteral(
        "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (958.999, 9958, 'پيمانكار آزمون', 958.999)"));
    // The unit, group and kind of the new goods are borrowed from the goods row with the lowest
    // key. The test database therefore has to hold at least one goods row before the fixture is
    // added.
    const RecordSet any = db.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    db.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                           " VALUES (958.999, 9995801, 'قطعه آزمون', ?, ?, ?)"),
            {any.value(0, u"VahedeSanjeshID"), any.value(0, u"GorooheKalaID"), any.value(0, u"NoeKalaID")});
    // The receipt row's key is the document's number times 10 plus 1, so 9581 makes row 95811,
    // which is kRow100, and 9582 makes 95821, which is kRow30.
    addReceipt(9581, "100");
    addReceipt(9582, "30");
    db.exec(
        QStringLiteral("INSERT INTO tNoeGharardad (NoeGharardadSN, Sharh, Res2f) VALUES (958.999, 'توليد قطعه', '7')"));
    db.exec(
        QStringLiteral("INSERT INTO tNoeGharardad (NoeGharardadSN, Sharh, Res2f) VALUES (959.999, 'توليد قالب', '8')"));
    // Both contracts are for the same supplier and goods and differ in their type, hence in their
    // sum group. That lets rowLinks show one receipt row counted separately for group 7 and group
    // 8.
    addContract(958, serial(958));
    addContract(959, serial(959));
    // An invoice line of group 7 took 60 of the row of 100.
    db.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (958.999, 'خريد آزمون', '7')"));
    db.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res4f)"
                           " VALUES (958.999, 1.101, 958.999, 958.999, '14050312', '1')"));
    db.exec(QStringLiteral(
        "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, Tedad) VALUES (958.999, 958.999, 958.999, 60)"));
    // The link tests rest on this row. Of the 100 received, 60 are gone for group 7, so contract
    // rows of type 958 find 40 left, while a contract row of type 959, in group 8, can still take
    // all 100.
    db.exec(QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar, Res2f)"
                           " VALUES (958.999, 958.999, ?, 60, '7')"),
            {kv(kRow100)});
}

void TestProductionContracts::cleanupTestCase()
{
    m_db.reset();
}

// Adds a receipt document with a single row of the fixture's goods. Row keys are n * 10 + 1, so
// documents with different n never share one; the racing test repeats this formula to find its
// rows.
void TestProductionContracts::addReceipt(int n, const char *quantity)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral(
                "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID,"
                " Vaziyat) VALUES (?, ?, '14050310', '14050310', 1, 958.999, 958.999, 4)"),
            {kv(serial(n)), 77000 + n});
    db.exec(
        QStringLiteral(
            "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, 958.999, ?)"),
        {kv(serial(n * 10 + 1)), kv(serial(n)), dec(QString::fromLatin1(quantity))});
}

// The contract and its one row get the same key, serial(n). Tests use this to look up the children
// of both levels with a single parameter. The contract number is 9950000 + n, so contract 958 has
// number 9950958, which contractNumbers tries to use again.
Key TestProductionContracts::addContract(int n, const QString &type)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral(
                "INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID, AzDate, TaDate,"
                " Vaziyat, IsProduction, KelvandarID) VALUES (?, ?, ?, 958.999, '14050101', '14051229', 1, 1, 1.101)"),
            {kv(serial(n)), 9950000 + n, kv(type)});
    db.exec(
        QStringLiteral(
            "INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Tedad, Ojrat) VALUES (?, ?, 958.999, 200, 1000)"),
        {kv(serial(n)), kv(serial(n))});
    return Key::parse(serial(n)).value();
}

// Writes through RowWriter, unlike addContract, and hands back its result so that a caller can
// check a refusal. The number is passed on as it comes, so text, negative and fractional values
// reach the write unchanged. The payable amount is left out on purpose of the values:
// payableAmount reads what was stored for it.
rowkit::RowWriter::Result TestProductionContracts::insertContract(const QVariant &number, const QString &total,
                                                                  const QString &discount)
{
    return rowkit::RowWriter::insert(m_db->main(), kContracts,
                                     {{QStringLiteral("GharardadSN"), QVariant::fromValue(kFraction)},
                                      {QStringLiteral("GharardadNO"), number},
                                      {QStringLiteral("NoeGharardadID"), kv(serial(958))},
                                      {QStringLiteral("TarafeGharardadID"), kv(serial(958))},
                                      {QStringLiteral("AzDate"), QStringLiteral("14050201")},
                                      {QStringLiteral("JameKol"), dec(total)},
                                      {QStringLiteral("Takhfif"), dec(discount)},
                                      {QStringLiteral("IsProduction"), 1}});
}

// The sum group is not among the values written. rowLinks reads it back from the saved link to see
// that it was filled in from the contract's type.
rowkit::RowWriter::Result TestProductionContracts::link(Database &db, const QString &row, const QString &receiptRow,
                                                        const char *quantity)
{
    return rowkit::RowWriter::insert(db, kLinks,
                                     {{QStringLiteral("GharardadHaXSanadSN"), QVariant::fromValue(kFraction)},
                                      {QStringLiteral("GharardadHaID"), kv(row)},
                                      {QStringLiteral("RadifeSanadID"), kv(receiptRow)},
                                      {QStringLiteral("Meghdar"), dec(QString::fromLatin1(quantity))}});
}

// A null or missing result reads as 0, because QVariant::toInt gives 0 for it.
int TestProductionContracts::count(const QString &sql, const QVariantList &params)
{
    return m_db->main().scalar(sql, params).toInt();
}

void TestProductionContracts::contractNumbers_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("refusal"); // a part of the message; empty: saved
    QTest::newRow("a new number") << QVariant(qint64(9958100)) << "";
    QTest::newRow("typed as text") << QVariant(QStringLiteral("9958101")) << "";
    QTest::newRow("none") << QVariant(0) << "وارد نشده";
    QTest::newRow("below 0") << QVariant(-12) << "فقط از رقم";
    QTest::newRow("with a fraction") << QVariant(QStringLiteral("12.5")) << "فقط از رقم";
    // This is the number addContract gave contract 958: 9950000 + 958.
    QTest::newRow("another production contract's") << QVariant(9950958) << "تكراري";
    // The invalid variant is a marker and not a value to save. The test replaces it with a number
    // read from the database when it runs.
    QTest::newRow("a price list's") << QVariant() << "تكراري";
}

void TestProductionContracts::contractNumbers()
{
    QFETCH(QVariant, number);
    QFETCH(QString, refusal);
    // Takes the highest number in use among the price lists, so the expected duplicate does not
    // depend on fixed data. At least one contract with IsProduction = 0 has to exist, else the
    // number stays null.
    if (!number.isValid())
        number = m_db->main().scalar(QStringLiteral("SELECT MAX(GharardadNO) FROM tGharardad WHERE IsProduction = 0"));
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM tGharardad"));
    const auto r = insertContract(number, QStringLiteral("1000"), QString());
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        // Compared as whole numbers, so the row typed as text has to come back as 9958101.
        QCOMPARE(m_db->main()
                     .scalar(QStringLiteral("SELECT GharardadNO FROM tGharardad WHERE GharardadSN = ?"), {r.key})
                     .toLongLong(),
                 number.toLongLong());
        m_db->main().exec(QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = ?"), {r.key});
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // The message alone would not show whether a row was left behind, so the table must also
        // have its former size.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad")), before);
    }
}

void TestProductionContracts::markKept_data()
{
    QTest::addColumn<bool>("production"); // a production contract, else a price list
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a production contract made a price list") << true << 0 << "به مصوبه تبديل نمي شود";
    QTest::newRow("a price list made a production contract") << false << 1 << "فقط با دستورهاي قرارداد";
}

void TestProductionContracts::markKept()
{
    QFETCH(bool, production);
    QFETCH(int, mark);
    QFETCH(QString, refusal);
    Database &db = m_db->main();
    // The price list is looked up, since the fixture makes production contracts only. MIN over no
    // rows gives null, and the check below then stops the test before a null key is used for the
    // update.
    const QVariant key = production
        ? kv(serial(958))
        : db.scalar(QStringLiteral("SELECT MIN(GharardadSN) FROM tGharardad WHERE IsProduction = 0 AND Vaziyat = 1"));
    QVERIFY(!key.isNull());
    // The old value handed along is 1 - mark, which is what the row holds: 1 when the mark would
    // become 0, and 0 when it would become 1. The update is thus a well-formed change, and its
    // refusal has to come from the rule on the mark.
    const auto r = rowkit::RowWriter::update(db, kContracts, key, {{QStringLiteral("IsProduction"), mark}},
                                             {{QStringLiteral("IsProduction"), 1 - mark}}, {});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    QCOMPARE(db.scalar(QStringLiteral("SELECT IsProduction FROM tGharardad WHERE GharardadSN = ?"), {key}).toInt(),
             1 - mark);
}

void TestProductionContracts::payableAmount_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("changedDiscount");
    QTest::addColumn<QString>("payable");      // after the insert
    QTest::addColumn<QString>("payableAfter"); // after the discount changed
    QTest::addColumn<QString>("refusal");      // of the change, if refused
    const QString above = QStringLiteral("تخفيف قرارداد از جمع كل آن بيشتر است");
    // The payable is the total less the discount: 1000000 - 250000 = 750000 after the insert, then
    // 1000000 - 300000 = 700000 after the change.
    QTest::newRow("whole amounts") << "1000000"
                                   << "250000"
                                   << "300000"
                                   << "750000"
                                   << "700000" << QString();
    // Guards against binary floating point, where 0.3 - 0.1 comes out as 0.19999999999999998. The
    // stored amounts have to read exactly 0.2 and then 0.1.
    QTest::newRow("fractions exact") << "0.3"
                                     << "0.1"
                                     << "0.2"
                                     << "0.2"
                                     << "0.1" << QString();
    // The empty discount is written as null and counts as 0, so the payable is the whole 5000. A
    // discount equal to the total is still allowed and brings it to 0.
    QTest::newRow("no discount") << "5000"
                                 << ""
                                 << "5000"
                                 << "5000"
                                 << "0" << QString();
    // A discount is never more than the total: the payable stays as it was.
    QTest::newRow("no total, a discount") << ""
                                          << ""
                                          << "100"
                                          << "0"
                                          << "0" << above;
    // Over the total by 0.0001, which is enough to be refused. The payable stays at 5000 - 1000 =
    // 4000.
    QTest::newRow("a discount above the total") << "5000"
                                                << "1000"
                                                << "5000.0001"
                                                << "4000"
                                                << "4000" << above;
}

void TestProductionContracts::payableAmount()
{
    QFETCH(QString, total);
    QFETCH(QString, discount);
    QFETCH(QString, changedDiscount);
    QFETCH(QString, payable);
    QFETCH(QString, payableAfter);
    QFETCH(QString, refusal);
    Database &db = m_db->main();
    // The same number serves each data row, which works because the contract is deleted at the end
    // of the test. Left in place, it would make the next insert a duplicate.
    const auto r = insertContract(qint64(9958200), total, discount);
    QVERIFY2(r.ok, qPrintable(r.error));
    // Reads the table anew at each call, so one lambda serves the check after the insert and the
    // one after the update. A null amount counts as 0, which the row without a total allows for.
    const auto stored = [&] {
        return Decimal::fromVariantOrZero(
            db.scalar(QStringLiteral("SELECT Mablagh FROM tGharardad WHERE GharardadSN = ?"), {r.key}));
    };
    QCOMPARE(stored().toString(), payable);
    // Sends the discount alone. The payable is not part of the update, so a changed amount shows
    // that it was worked out again on the way to the table.
    const auto u = rowkit::RowWriter::update(db, kContracts, r.key, {{QStringLiteral("Takhfif"), dec(changedDiscount)}},
                                             {{QStringLiteral("Takhfif"), dec(discount)}}, {});
    if (refusal.isEmpty())
        QVERIFY2(u.ok, qPrintable(u.error));
    else
        QCOMPARE(u.error, refusal);
    QCOMPARE(stored().toString(), payableAfter);
    db.exec(QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = ?"), {r.key});
}

void TestProductionContracts::typeGroups_data()
{
    QTest::addColumn<QVariant>("res2f");
    QTest::addColumn<int>("group");
    QTest::newRow("a whole number") << QVariant(QStringLiteral("3")) << 3;
    // The fraction is cut off and not rounded: 2.75 gives group 2, where rounding would give 3.
    QTest::newRow("its whole part") << QVariant(QStringLiteral("2.75")) << 2;
    QTest::newRow("spaces around") << QVariant(QStringLiteral(" 4 ")) << 4;
    QTest::newRow("no group") << QVariant() << 0;
    // Text that is no number gives group 0, the same as a null, and the procedure still has to
    // succeed.
    QTest::newRow("not a number") << QVariant(QStringLiteral("الف")) << 0;
}

void TestProductionContracts::typeGroups()
{
    QFETCH(QVariant, res2f);
    QFETCH(int, group);
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO tNoeGharardad (NoeGharardadSN, Sharh, Res2f) VALUES (957.999, 'نوع آزمون', ?)"),
            {res2f});
    const ProcedureResult r =
        Procedures::callPositional(db, QStringLiteral("_sp_Get_NoeGharardad_Group"), {kv(serial(957))});
    // Deleted before the checks, because a failed check leaves the function at once. A type left
    // behind would then stand in the way of the next data row, which inserts the same key 957.999.
    db.exec(QStringLiteral("DELETE FROM tNoeGharardad WHERE NoeGharardadSN = 957.999"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.output(u"Group").toInt(), group);
}

void TestProductionContracts::rowLinks_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("receiptRow");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("refusal"); // a part of the message; empty: saved
    QTest::newRow("25 of the 40 left") << serial(958) << kRow100 << "25"
                                       << "";
    // The bound is inclusive: 60 + 40 = 100 takes the last of the row and is saved.
    QTest::newRow("all 40 left") << serial(958) << kRow100 << "40"
                                 << "";
    // The expected text ends in the quantity left, 100 - 60 = 40, so this row checks the reported
    // remainder as well as the refusal.
    QTest::newRow("45: over the 40 left") << serial(958) << kRow100 << "45"
                                          << "مانده قابل تخصيص اين رديف رسيد: 40";
    QTest::newRow("0") << serial(958) << kRow100 << "0"
                       << "بزرگتر از صفر";
    // The 60 were taken in group 7 and do not count for group 8, so contract row 959 gets the full
    // 100.
    QTest::newRow("another sum group takes the whole 100") << serial(959) << kRow100 << "100"
                                                           << "";
    // Key 1.999 belongs to no receipt row of the fixture. The refusal has to be the one about
    // final warehouse documents, not the one about the quantity left.
    QTest::newRow("a receipt row that is none") << serial(958) << serial(1) << "1"
                                                << "اسناد نهايي انبار";
}

void TestProductionContracts::rowLinks()
{
    QFETCH(QString, row);
    QFETCH(QString, receiptRow);
    QFETCH(QString, quantity);
    QFETCH(QString, refusal);
    Database &db = m_db->main();
    const auto r = link(db, row, receiptRow, quantity.toLatin1().constData());
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        // The link carries its contract type's sum group.
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT Res2f FROM tGharardadHaXSanad WHERE GharardadHaXSanadSN = ?"), {r.key})
                .toString(),
            row == serial(959) ? QStringLiteral("8") : QStringLiteral("7"));
        // Gives the quantity back for the next data row. With the 25 still linked, the following
        // link of 40 would find just 15 left and be refused.
        db.exec(QStringLiteral("DELETE FROM tGharardadHaXSanad WHERE GharardadHaXSanadSN = ?"), {r.key});
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    }
    // Holds on both paths: a saved link has been deleted by now, and a refused one must not have
    // been stored.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHaXSanad WHERE GharardadHaID IN (958.999, 959.999)")),
             0);
}

void TestProductionContracts::repickedLink()
{
    // A link of 40 re-picked to the row of 30 keeps the new row's bound and
    // frees the old one; its own 40 never counts against itself.
    Database &db = m_db->main();
    const auto saved = link(db, serial(958), kRow100, "40");
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // Changes the receipt row but not the quantity, so the link's 40 are measured against the 30
    // of the new row. The bound has to be checked on a change of the receipt row, not just on a
    // change of the quantity.
    const auto tooMuch =
        rowkit::RowWriter::update(db, kLinks, saved.key, {{QStringLiteral("RadifeSanadID"), kv(kRow30)}},
                                  {{QStringLiteral("RadifeSanadID"), kv(kRow100)}}, {});
    QVERIFY(!tooMuch.ok);
    QVERIFY2(tooMuch.error.contains(QStringLiteral(": 30")), qPrintable(tooMuch.error));
    // Row and quantity change in one update and are judged together: 30 of 30 fits, although
    // neither the old quantity on the new row nor a check against the old row would describe the
    // result.
    const auto moved = rowkit::RowWriter::update(
        db, kLinks, saved.key,
        {{QStringLiteral("RadifeSanadID"), kv(kRow30)}, {QStringLiteral("Meghdar"), dec(QStringLiteral("30"))}},
        {{QStringLiteral("RadifeSanadID"), kv(kRow100)}, {QStringLiteral("Meghdar"), dec(QStringLiteral("40"))}}, {});
    QVERIFY2(moved.ok, qPrintable(moved.error));
    // The row of 100 has its 40 again for another link of the group.
    const auto again = link(db, serial(958), kRow100, "40");
    QVERIFY2(again.ok, qPrintable(again.error));
    // Also frees kRow30. The tests after this one tie 10 and 5 of it to contract rows of the same
    // group and would be refused while the 30 are taken.
    db.exec(QStringLiteral("DELETE FROM tGharardadHaXSanad WHERE GharardadHaID IN (958.999, 959.999)"));
}

void TestProductionContracts::contractGoesWithItsRows()
{
    Database &db = m_db->main();
    // Children are added on both levels below: some tables name the contract through GharardadID,
    // others name its row through GharardadHaID. Both ids are 960.999 here.
    const Key contract = addContract(960, serial(958));
    const QVariant c = QVariant::fromValue(contract);
    db.exec(QStringLiteral(
        "INSERT INTO tGharardadXParam (GharardadXParamSN, GharardadID, Meghdar) VALUES (960.999, 960.999, '12')"));
    db.exec(QStringLiteral(
        "INSERT INTO tZamanbandiePardakht (ZamanbandiePardakhtSN, GharardadID, Date, NahvehPardakht, Mablagh)"
        " VALUES (960.999, 960.999, '14050501', 1, 5000)"));
    db.exec(QStringLiteral(
        "INSERT INTO tAvarezeGharardad (AvarezeGharardadSN, GharardadID, Mablagh) VALUES (960.999, 960.999, 90)"));
    db.exec(QStringLiteral(
        "INSERT INTO tGharardadHaXParam (GharardadHaXParamSN, GharardadHaID, Meghdar) VALUES (960.999, 960.999, '3')"));
    db.exec(QStringLiteral(
        "INSERT INTO tZamanbandieTahvil (ZamanbandieTahvilSN, GharardadHaID, Dately, Tedad) VALUES (960.999, 960.999, '14050601', 50)"));
    QVERIFY(link(db, serial(960), kRow30, "10").ok);
    // Uses the target that carries the delete procedure, since the child rows have to go along
    // with the contract.
    const auto r = rowkit::RowWriter::remove(db, kProductionContracts, c, {});
    QVERIFY2(r.ok, qPrintable(r.error));
    // Each entry is a table with its key column, completed to a query such as "SELECT COUNT(*)
    // FROM tGharardadHa WHERE GharardadId = ?". One parameter fits them all because the contract
    // and its row share a key. A new child table belongs in this list and among the inserts above.
    for (const char *table : {"tGharardad WHERE GharardadSN", "tGharardadHa WHERE GharardadId",
                              "tGharardadXParam WHERE GharardadID", "tZamanbandiePardakht WHERE GharardadID",
                              "tAvarezeGharardad WHERE GharardadID", "tGharardadHaXParam WHERE GharardadHaID",
                              "tZamanbandieTahvil WHERE GharardadHaID", "tGharardadHaXSanad WHERE GharardadHaID"})
        QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(table)), {c}) == 0, table);
}

void TestProductionContracts::contractNamedByAChequeRequest()
{
    Database &db = m_db->main();
    const Key contract = addContract(961, serial(958));
    const QVariant c = QVariant::fromValue(contract);
    // This child row is here to be counted after the refusal: a delete that cleared the children
    // first and then stopped at the contract would show up as a missing delivery.
    db.exec(QStringLiteral(
        "INSERT INTO tZamanbandieTahvil (ZamanbandieTahvilSN, GharardadHaID, Dately, Tedad) VALUES (961.999, 961.999, '14050601', 50)"));
    db.exec(
        // A void request: its line still names the contract, which keeps it.
        QStringLiteral(
            "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckDate, Vaziyat) VALUES (961.999, '14050701', 6)"));
    db.exec(QStringLiteral(
        "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, GharardadID, Mablagh) VALUES (961.999, 961.999, 961.999, 100)"));
    const auto r = rowkit::RowWriter::remove(db, kProductionContracts, c, {});
    QVERIFY(!r.ok);
    // The failure has to be present before its kind and message are read. Checking the kind as
    // well shows that the contract was kept because something refers to it, and not because of
    // some other error.
    QVERIFY(r.failure);
    QCOMPARE(r.failure->kind(), DbError::Kind::Referenced);
    QVERIFY2(r.failure->message().contains(QStringLiteral("حذف نمي شود")), qPrintable(r.failure->message()));
    // Nothing of it went.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ?"), {c}), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tZamanbandieTahvil WHERE GharardadHaID = ?"), {c}), 1);
    db.exec(QStringLiteral("DELETE FROM tDarkhastCheck WHERE DarkhastCheckSN = 961.999"));
}

void TestProductionContracts::rowGoesWithItsChildren()
{
    // A contract row deleted from the rows grid takes its parameters,
    // deliveries and receipt links along; the contract stays.
    Database &db = m_db->main();
    addContract(964, serial(958));
    db.exec(QStringLiteral(
        "INSERT INTO tGharardadHaXParam (GharardadHaXParamSN, GharardadHaID, Meghdar) VALUES (964.999, 964.999, '3')"));
    db.exec(QStringLiteral(
        "INSERT INTO tZamanbandieTahvil (ZamanbandieTahvilSN, GharardadHaID, Dately, Tedad) VALUES (964.999, 964.999, '14050601', 50)"));
    QVERIFY(link(db, serial(964), kRow30, "5").ok);
    // Names no delete procedure, unlike kProductionContracts, so the children of a single contract
    // row have to go without one.
    const Target rows{QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"), {}, {}, {}, kFraction};
    const auto r = rowkit::RowWriter::remove(db, rows, kv(serial(964)), {});
    QVERIFY2(r.ok, qPrintable(r.error));
    for (const char *table : {"tGharardadHaXParam", "tZamanbandieTahvil", "tGharardadHaXSanad"})
        QVERIFY2(
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GharardadHaID = 964.999").arg(QLatin1String(table)))
                == 0,
            table);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = 964.999")), 1);
}

void TestProductionContracts::reportGoodsRange_data()
{
    // The fixture's goods code is 9995801: compared as text, "20000000"
    // would come before it.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("listed");
    // As numbers 20000000 is above 9995801 and the goods are within the range; as text "2" sorts
    // before "9" and they would drop out.
    QTest::newRow("up to a longer code") << ""
                                         << "20000000" << true;
    QTest::newRow("from a shorter code") << "100000"
                                         << "" << true;
    // Both bounds are inclusive, so a range from the code to itself still lists it. The next two
    // rows miss it by one on either side.
    QTest::newRow("the code itself") << "9995801"
                                     << "9995801" << true;
    QTest::newRow("below it") << ""
                              << "9995800" << false;
    QTest::newRow("above it") << "9995802"
                              << "" << false;
}

void TestProductionContracts::reportGoodsRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, listed);
    suppliers::ContractsReportFilter f;
    f.unit = Key::parse(u"1.101").value();
    // Both dates are the start date addContract gives its contracts, so a range of a single day
    // has to include them.
    f.fromDate = QStringLiteral("14050101");
    f.toDate = QStringLiteral("14050101");
    f.types = {kv(serial(958))};
    // An empty bound leaves the filter's field unset, which stands for an open end of the range.
    if (!from.isEmpty())
        f.fromGoodsCode = db::ReportQuery::leadingNumber(from);
    if (!to.isEmpty())
        f.toGoodsCode = db::ReportQuery::leadingNumber(to);
    const db::ReportQuery q = suppliers::contractsReportQuery(f);
    const RecordSet rows = m_db->main().query(q.sql(), q.params());
    // Looks for contract 958 among the rows instead of expecting a row count, because earlier
    // tests leave other contracts of this type, such as 961, in the database.
    bool found = false;
    for (int r = 0; r < rows.rowCount(); ++r)
        found = found || rows.key(r, u"GharardadSN") == Key::parse(serial(958)).value();
    QCOMPARE(found, listed);
}

void TestProductionContracts::reportRemainders_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("remainder");
    QTest::addColumn<bool>("received"); // listed as "رسيد شده", else as "رسيد نشده"
    QTest::newRow("nothing linked") << "100" << QStringList{} << "100" << false;
    // 60 + 15.5 = 75.5 received, so 100 - 75.5 = 24.5 remain and the row is not yet received.
    QTest::newRow("linked in part") << "100" << QStringList{"60", "15.5"} << "24.5" << false;
    // With binary floating point 0.1 + 0.2 exceeds 0.3 by a tiny amount and the remainder would
    // not be 0.
    QTest::newRow("0.1 and 0.2 of 0.3: received in full") << "0.3" << QStringList{"0.1", "0.2"} << "0" << true;
    // The remainder may go below 0, here 10 - 12 = -2, and the row then counts as received.
    QTest::newRow("more linked than contracted") << "10" << QStringList{"12"} << "-2" << true;
}

void TestProductionContracts::reportRemainders()
{
    QFETCH(QString, quantity);
    QFETCH(QStringList, links);
    QFETCH(QString, remainder);
    QFETCH(bool, received);
    Database &db = m_db->main();
    const QVariant contract = QVariant::fromValue(addContract(963, serial(958)));
    // addContract always writes a quantity of 200; this puts the data row's quantity in its place.
    db.exec(QStringLiteral("UPDATE tGharardadHa SET Tedad = ? WHERE GharardadHaSN = 963.999"), {dec(quantity)});
    int n = 0;
    // Inserted by plain SQL and not through link(), which would refuse the 60: group 7 has 40 left
    // on this receipt row. The sum group is therefore given by hand. The keys run from 9631.999
    // and are free again for the next data row after the deletes at the end.
    for (const QString &l : links)
        db.exec(QStringLiteral(
                    "INSERT INTO tGharardadHaXSanad (GharardadHaXSanadSN, GharardadHaID, RadifeSanadID, Meghdar, Res2f)"
                    " VALUES (?, 963.999, ?, ?, '7')"),
                {kv(serial(9630 + ++n)), kv(kRow100), dec(l)});
    const RecordSet row = db.query(QStringLiteral("SELECT TedadResid, MajmooResid, Mandeh FROM vw_Gharardad_Report"
                                                  " WHERE GharardadSN = ?"),
                                   {contract});
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(row.value(0, u"TedadResid").toInt(), int(links.size()));
    QCOMPARE(row.decimal(0, u"Mandeh").toString(), remainder);
    // The report's receipt filters put the row on one side only.
    for (const auto receipts : {suppliers::ContractsReportFilter::Receipts::Received,
                                suppliers::ContractsReportFilter::Receipts::NotReceived}) {
        suppliers::ContractsReportFilter f;
        f.unit = Key::parse(u"1.101").value();
        f.fromDate = QStringLiteral("14050101");
        f.toDate = QStringLiteral("14050101");
        f.supplier = Key::parse(serial(958)).value();
        f.receipts = receipts;
        const db::ReportQuery q = suppliers::contractsReportQuery(f);
        const RecordSet listed = db.query(q.sql(), q.params());
        // True when the filter's side matches the expected state: an open row is wanted by
        // NotReceived (false == false) and a received one by Received.
        const bool wanted = received == (receipts == suppliers::ContractsReportFilter::Receipts::Received);
        int rows = 0;
        // Counts the rows instead of noting a hit, so a contract row listed once for each of its
        // receipt links would fail the test.
        for (int r = 0; r < listed.rowCount(); ++r)
            rows += listed.key(r, u"GharardadSN") == Key::parse(u"963.999").value() ? 1 : 0;
        QCOMPARE(rows, wanted ? 1 : 0);
    }
    // Children go first: the links, then the contract row, then the contract. The next data row
    // adds contract 963 again and needs its key and number free.
    db.exec(QStringLiteral("DELETE FROM tGharardadHaXSanad WHERE GharardadHaID = 963.999"));
    db.exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadHaSN = 963.999"));
    db.exec(QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = 963.999"));
}

void TestProductionContracts::twoWorkstationsOnTheLastOfARow()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of one new receipt row of 40: contract rows 958 and 962 (both
    // of group 7) tie all 40 of it at once; one is refused each time.
    addContract(962, serial(958));
    constexpr int rounds = 6;
    // The receipts are added before the race starts, one for each round, so a round never meets
    // quantity taken in an earlier one.
    for (int i = 0; i < rounds; ++i)
        addReceipt(9590 + i, "40");
    QAtomicInt refused;
    // The callback returns an empty text for a saved link and the message for a refused one. The
    // expected text is a word of the refusal for too little quantity left, so another kind of
    // error is not taken for the intended outcome.
    const QString error = testsupport::runRacing(
        m_db->server(), 2, rounds,
        [&](Database &w, int round, int workstation) {
            w.setSession(Session{kSuperUserId, 23, Key::parse(u"1.111").value()});
            // The receipt row's key follows addReceipt's formula: round 2 gives (9590 + 2) * 10 +
            // 1 = 95921. Both workstations ask for the full 40, so whichever comes second finds
            // nothing left.
            const auto r = link(w, workstation == 0 ? serial(958) : serial(962), serial((9590 + round) * 10 + 1), "40");
            return r.ok ? QString() : r.error;
        },
        QStringLiteral("مانده"), refused);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // One refusal for each round, 6 in all. Fewer would mean that both links were saved in some
    // round.
    QCOMPARE(refused.loadRelaxed(), rounds);
    // Checks the table itself as well: each receipt row carries exactly one link, neither two from
    // the race nor none because both were refused.
    for (int i = 0; i < rounds; ++i)
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHaXSanad WHERE RadifeSanadID = ?"),
                       {kv(serial((9590 + i) * 10 + 1))}),
                 1);
}

QTEST_MAIN(TestProductionContracts)
#include "tst_productioncontracts.moc"
