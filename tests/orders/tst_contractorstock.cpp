// The figures of goods held at a contractor over a period: the opening
// stock from final stock counts, the five movement kinds from final
// warehouse documents of the contractor's party, and the materials in
// products by the structure version in force at each document's date, by
// its weight, its approximate weight and the row's weighed grams. Each case
// stores its rows for a contractor of its own.

#include "support/TestDb.h"

#include "db/Bind.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "orders/contractors/ContractorStock.h"

#include <QtTest>

using namespace db;
using namespace contractors;

namespace {

// The null carries the QString type, so addRow can bind it as SQL NULL for a column left unset.
QVariant null() { return QVariant(QMetaType::fromType<QString>()); }

// Shared by every key that next() composes; only the serial tells those keys apart.
const Key kFraction = Key::parse(u"0.998").value();
// Both bounds are eight-digit year, month, day texts. The last day belongs to the period: a count
// dated 14051229 is expected in the opening stock.
const QString kFrom = QStringLiteral("14050101"), kTo = QStringLiteral("14051229");

// One warehouse row: its kind, document status, whether the row is void,
// its document date, quantity and weighed grams (empty: not weighed).
struct Row {
    // The cases fill this aggregate by position, so the order of the fields matters.
    // Row{TrustReturn} keeps all the defaults: a final, valid, unweighed row of 100 pieces within
    // the period.
    int kind;
    int status = 4;
    bool isVoid = false;
    // The default date falls before the structure version of 14050601, so such a row is reckoned
    // by the first version.
    QString date = QStringLiteral("14050301");
    int quantity = 100;
    QString grams{};
};

} // namespace

// QTest::addColumn and QFETCH carry these types through the meta-type system, which needs the
// declarations at global scope.
Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(Movement)
Q_DECLARE_METATYPE(Measure)

class TestContractorStock : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, and each _data slot before the test it feeds.
    // The structure versions stored here are therefore shared by all cases.
    void initTestCase();
    void openingStock_data();
    void openingStock();
    void movements_data();
    void movements();
    void materialsInProducts_data();
    void materialsInProducts();

private:
    // Dereferences m_db, so it may be called only once initTestCase has created the database.
    Database &db() { return m_db->main(); }
    // Raises the serial before composing, so m_serial afterwards still holds the serial of the key
    // just returned. The insert helpers rely on this when they reuse it as a code or document
    // number.
    Key next() { return Key::compose(++m_serial, kFraction); }
    // A contractor with a warehouse party of its own.
    Key addContractor();
    void addRow(Key contractor, Key goods, const Row &row);
    Decimal figure(const Fragment &f, Key contractor, Key goods);
    StockScope scope() const
    {
        // The keys are given as column expressions, not values. The aliases c and g exist only in
        // the query that figure() builds around the fragment, so the two must change together.
        return {QStringLiteral("c.PeymankarSN"), QStringLiteral("g.KalaSN"), kFrom, kTo};
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    qint64 m_serial = 58900;
    Key m_product, m_material;
};

void TestContractorStock::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // A product without a structure of the demo's, and another goods as its material.
    m_product = db().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE KalaSN NOT IN (SELECT KalaID FROM tSakhtar)"
                                          " ORDER BY KalaSN LIMIT 1"))
                    .key(0, u"KalaSN");
    // Excluding the product keeps the two goods distinct; the tests rely on that to show that
    // one's rows never count for the other.
    m_material = db().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE KalaSN <> ? ORDER BY KalaSN LIMIT 1"),
                            {kv(m_product)})
                     .key(0, u"KalaSN");
    // Final versions from 1404/06/01 (20 g, 22 g approximate, half the
    // material) and from 1405/06/01 (30 g, 33 g, 40 percent); a temporary
    // version between them never counts.
    struct Version {
        int number;
        const char *from;
        int status, grams, approximate, percent;
    };
    // Version 3 has the highest number but an earlier date than version 2. Were it picked by
    // number despite its status, 100 pieces on 14050701 would give 100 × 90 g × 90 percent = 8.1
    // instead of 1.2.
    for (const Version &v : {Version{1, "14040601", 4, 20, 22, 50}, Version{2, "14050601", 4, 30, 33, 40},
                             Version{3, "14050401", 1, 90, 90, 90}}) {
        const Key version = next();
        db().exec(QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vazn, Taghrib, Vaziat, IsDone)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {kv(version), kv(m_product), v.number, QString::fromLatin1(v.from), v.grams, v.approximate, v.status,
                   v.status == 4 ? 4 : 1});
        // Meghdar holds the material's share as a percentage of the product's weight, as the
        // expected figures show: 50 turns 2000 g of product into 1000 g of material.
        db().exec(QStringLiteral("INSERT INTO tSakhtarHa (SakhtarHaSN, SakhtarID, AvaliehKalaID, Meghdar) VALUES (?, ?, ?, ?)"),
                  {kv(next()), kv(version), kv(m_material), v.percent});
    }
}

// The party is stored first because the contractor's row refers to it. Each of the two takes its
// own serial, so the number in the contractor's name is one above the party's code: 58907 and
// 58908 on the first call, after the six keys of initTestCase.
Key TestContractorStock::addContractor()
{
    const Key party = next();
    demo::insert(db(), QStringLiteral("Anbar.aTarafeSanad"),
                 {QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc")},
                 {kv(party), int(m_serial), QStringLiteral("طرف %1").arg(m_serial)});
    const Key contractor = next();
    db().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, Sharh, IsPeymankar, TarafeSanadID) VALUES (?, ?, 1, ?)"),
              {kv(contractor), QStringLiteral("پيمانكار %1").arg(m_serial), kv(party)});
    return contractor;
}

// Stores one document with a single row. The contractor is not written to the document itself; the
// link runs through the party, read back from the contractor's record.
void TestContractorStock::addRow(Key contractor, Key goods, const Row &row)
{
    const Key document = next();
    // Kinds below 100 put the quantity in the received column and 0 in the issued one; the others
    // do the reverse.
    const bool received = row.kind < 100;
    demo::insert(db(), QStringLiteral("Anbar.aSanad"),
                 {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                  QStringLiteral("TarakoneshID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
                 {kv(document), m_serial, row.date, row.date, row.kind,
                  db().scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {kv(contractor)}),
                  row.status});
    // A valid row has NULL, not 0, in ESVaziyat, and an unweighed row has NULL in Vazn, which
    // keeps it apart from a weighed 0.
    demo::insert(db(), QStringLiteral("Anbar.aRadifeSanad"),
                 {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                  QStringLiteral("MeghdareVaredeh"), QStringLiteral("MeghdareSadereh"), QStringLiteral("ESVaziyat"),
                  QStringLiteral("Vazn")},
                 {kv(next()), kv(document), kv(goods), received ? row.quantity : 0, received ? 0 : row.quantity,
                  row.isVoid ? QVariant(1) : null(), row.grams.isEmpty() ? null() : QVariant(row.grams)});
}

// Evaluates a fragment as one selected column, with c and g each narrowed to a single record. The
// fragment's parameters are bound first because its placeholders stand in the SELECT list, ahead
// of the two in WHERE.
Decimal TestContractorStock::figure(const Fragment &f, Key contractor, Key goods)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM tPeymankar c, Anbar.aKala g"
                                                  " WHERE c.PeymankarSN = ? AND g.KalaSN = ?")
                                       .arg(f.text),
                                   f.params + QVariantList{kv(contractor), kv(goods)});
    return Decimal::fromVariantOrZero(v);
}

void TestContractorStock::openingStock_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("ownContractor");
    QTest::addColumn<QString>("expected");
    QTest::newRow("final count in the period") << 4 << "14050301" << true << "12.5";
    QTest::newRow("final count on the last day") << 4 << "14051229" << true << "12.5";
    // This and the next two cases each change one condition of the first case, so a 0 points to
    // the condition that excluded the count.
    QTest::newRow("temporary count") << 1 << "14050301" << true << "0";
    QTest::newRow("count before the period") << 4 << "14041229" << true << "0";
    QTest::newRow("another contractor's count") << 4 << "14050301" << false << "0";
}

void TestContractorStock::openingStock()
{
    QFETCH(int, status);
    QFETCH(QString, date);
    QFETCH(bool, ownContractor);
    QFETCH(QString, expected);
    const Key contractor = addContractor();
    // For a foreign count a second contractor is created and receives the rows, while the figure
    // is still asked for the first.
    const Key counted = ownContractor ? contractor : addContractor();
    const Key count = next();
    db().exec(QStringLiteral("INSERT INTO tMojoodiePeymankar (MojoodiePeymankarSN, PeymankarID, Date, Res2f, Shomareh)"
                             " VALUES (?, ?, ?, ?, ?)"),
              {kv(count), kv(counted), date, status, int(m_serial)});
    // Two rows of the goods add up; a row of another goods does not count.
    for (const auto &[goods, quantity] : {std::pair{m_material, "10"}, std::pair{m_material, "2.5"},
                                          std::pair{m_product, "99"}})
        db().exec(QStringLiteral("INSERT INTO tMojoodiePeymankarHa (MojoodiePeymankarHaSN, MojoodiePeymankarID, KalaID, Meghdar)"
                                 " VALUES (?, ?, ?, ?)"),
                  {kv(next()), kv(count), kv(goods), QString::fromLatin1(quantity)});
    // With both material rows counted the figure is 10 + 2.5 = 12.5; letting in the product's row
    // would make it 111.5.
    QCOMPARE(figure(openingStockSql(db(), scope()), contractor, m_material), Decimal::parse(expected).value());
}

void TestContractorStock::movements_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<bool>("ownParty");
    // The count and weighed grams under each of the five kinds, in table order.
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("grams");
    using namespace warehouse;
    // The base row for the excluded cases: each copy below changes a single field, so nothing else
    // can explain its zeros.
    const Row trust{TrustIssue};
    Row voided = trust;
    voided.isVoid = true;
    Row temporary = trust;
    temporary.status = 1;
    Row late = trust;
    // The first day after kTo, which is 14051229.
    late.date = QStringLiteral("14060101");
    Row weighed{RecyclingIssue, 4, false, QStringLiteral("14050301"), 100, QStringLiteral("2500")};
    QTest::newRow("trust issue") << trust << true << QStringList{"100", "0", "0", "0", "0"} << "0";
    QTest::newRow("trust return") << Row{TrustReturn} << true << QStringList{"0", "100", "0", "0", "0"} << "0";
    QTest::newRow("products for recycling, weighed") << weighed << true << QStringList{"0", "0", "100", "0", "0"}
                                                     << "2500";
    QTest::newRow("products returned") << Row{ProductReturnIssue} << true << QStringList{"0", "0", "0", "100", "0"}
                                       << "0";
    QTest::newRow("products received") << Row{ContractorReceipt} << true << QStringList{"0", "0", "0", "0", "100"}
                                       << "0";
    QTest::newRow("void row") << voided << true << QStringList{"0", "0", "0", "0", "0"} << "0";
    QTest::newRow("temporary document") << temporary << true << QStringList{"0", "0", "0", "0", "0"} << "0";
    QTest::newRow("effective after the period") << late << true << QStringList{"0", "0", "0", "0", "0"} << "0";
    QTest::newRow("another contractor's party") << trust << false << QStringList{"0", "0", "0", "0", "0"} << "0";
    // A kind outside the five must appear under none of them, although its row is otherwise valid.
    QTest::newRow("other kind of document") << Row{ConsumptionIssue} << true << QStringList{"0", "0", "0", "0", "0"}
                                            << "0";
}

void TestContractorStock::movements()
{
    QFETCH(Row, row);
    QFETCH(bool, ownParty);
    QFETCH(QStringList, counts);
    QFETCH(QString, grams);
    const Key contractor = addContractor();
    addRow(ownParty ? contractor : addContractor(), m_material, row);
    const auto kinds = movementKinds();
    // QCOMPARE leaves the function on a mismatch, so the loop below never indexes past the end of
    // counts.
    QCOMPARE(qsizetype(kinds.size()), counts.size());
    // Every kind is asked for, not just the expected one, so a row counted under two kinds fails
    // as well.
    for (size_t i = 0; i < kinds.size(); ++i)
        QCOMPARE(figure(movementSql(db(), kinds[i].movement, scope()), contractor, m_material),
                 Decimal::parse(counts[qsizetype(i)]).value());
    // The grams are the total of the row, not per piece: 100 pieces weighed at 2500 give 2500.
    // Only the recycling movement is asked, so rows of other kinds expect 0.
    QCOMPARE(figure(movementWeightSql(db(), Movement::ProductsToRecycle, scope()), contractor, m_material),
             Decimal::parse(grams).value());
}

void TestContractorStock::materialsInProducts_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<Movement>("movement");
    // By the structure, by its approximate weight, by the weighed grams.
    QTest::addColumn<QStringList>("expected");
    using namespace warehouse;
    // First version: 100 × 20 g × 50 percent = 1000 g, expected as 1 kilogram, and 1.1 with 22 g.
    // Without weighed grams the third measure falls back on the structure's weight, not the
    // approximate one.
    QTest::newRow("before the new version, not weighed")
        << Row{RecyclingIssue} << Movement::ProductsToRecycle << QStringList{"1", "1.1", "1"};
    // Second version: 100 × 30 g × 40 percent = 1.2 and 1.32 with 33 g. The weighed 3500 g
    // replaces quantity times weight, but the share still comes from the structure: 3500 × 40
    // percent = 1.4.
    QTest::newRow("after the new version, weighed")
        << Row{ProductReturnIssue, 4, false, QStringLiteral("14050701"), 100, QStringLiteral("3500")}
        << Movement::ProductsReturned << QStringList{"1.2", "1.32", "1.4"};
    // A version applies from its own date on: 50 × 30 g × 40 percent = 0.6, where the first
    // version would give 0.5.
    QTest::newRow("on the new version's first day")
        << Row{ContractorReceipt, 4, false, QStringLiteral("14050601"), 50} << Movement::ProductsReceived
        << QStringList{"0.6", "0.66", "0.6"};
    QTest::newRow("received, counted under another kind")
        << Row{ContractorReceipt} << Movement::ProductsToRecycle << QStringList{"0", "0", "0"};
    QTest::newRow("void row") << Row{RecyclingIssue, 4, true} << Movement::ProductsToRecycle
                              << QStringList{"0", "0", "0"};
    QTest::newRow("temporary document") << Row{RecyclingIssue, 1} << Movement::ProductsToRecycle
                                        << QStringList{"0", "0", "0"};
}

void TestContractorStock::materialsInProducts()
{
    QFETCH(Row, row);
    QFETCH(Movement, movement);
    QFETCH(QStringList, expected);
    const Key contractor = addContractor();
    // The row moves the product, yet the figure is asked for the material, so any amount found
    // must have come through the structure.
    addRow(contractor, m_product, row);
    // The order must match the three texts in the expected column, which are read by the same
    // index.
    const Measure measures[] = {Measure::Structure, Measure::Approximate, Measure::Weighed};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(figure(materialInProductsSql(db(), movement, measures[i], scope()), contractor, m_material),
                 Decimal::parse(expected[i]).value());
    // The product itself is no material of its structure.
    QCOMPARE(figure(materialInProductsSql(db(), movement, Measure::Structure, scope()), contractor, m_product),
             Decimal());
}

// Supplies main() and runs the slots. The moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestContractorStock)
#include "tst_contractorstock.moc"
