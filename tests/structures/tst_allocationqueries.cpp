// The result queries of the allocation over small scratch tables: the plan
// need and the mould capacity per month and summed, limited by months,
// goods kind and code ranges; the material need in its four layouts by the
// structure version in force in each month (1000 pieces x 40 % x 25 g make
// 10 kg), a goods without structure listed with none, after the materials.
// The need report's lists read the production plan itself (every factory's
// need summed) and show today's stock of the goods and of the material,
// final warehouse documents only.

#include "support/TestDb.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/WarehouseStock.h"
#include "structures/AllocationQueries.h"
#include "structures/MouldAllocation.h"

#include <QtTest>

using namespace db;
using namespace structures::allocation;

namespace {

// The text must be a readable number, as the parse result is unwrapped at once. Binding a Decimal
// instead of a double keeps values such as 500.5 or 616.5 exact on their way into the tables.
QVariant dec(const char *t)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(t)).value());
}
// Handed to Keys::insert for the structure rows; the keys written by hand for moulds and stock
// documents end in the same .999.
const Key kFraction = Key::parse(u"0.999").value();
// Used twice, and both uses must agree: initTestCase reads the expected stock at this date, and
// needReport asks the report for it. It lies after the 14050110 of the stock documents, so those
// are counted.
const QString kStockDate = QStringLiteral("14051229");

} // namespace

// QTest::addColumn and QFETCH carry a column's type through Qt's metatype system, which is what
// these declarations are for. The macro has to stand at global scope, hence outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Split)
Q_DECLARE_METATYPE(GoodsKind)
Q_DECLARE_METATYPE(MaterialMode)

class TestAllocationQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void planNeed_data();
    void planNeed();
    void mouldCapacity_data();
    void mouldCapacity();
    void materialNeed_data();
    void materialNeed();
    void materialNeedTooLarge();
    void materialNeedRoundedOnce_data();
    void materialNeedRoundedOnce();
    void needReport_data();
    void needReport();

private:
    // The serial becomes the document number and the whole part of its key, so each call needs one
    // not used before.
    void addStock(int serial, int vaziyat, Key goods, const char *quantity);
    // The rows as text: the named columns joined by "/".
    QStringList rows(const ReportQuery &q, const QStringList &columns);
    Key goodsOf(const char *kind, int skip);
    Key addVersion(Key goods, int noskheh, const char *date, const char *vazn, Key material, const char *meghdar);

    // One database for the whole class: rows a test leaves behind are seen by the tests after it.
    // That is why the tests adding plan rows for months 7 and 9 delete them again.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Looked up once in initTestCase. Bottle B stays without a structure, apart from the version
    // materialNeedRoundedOnce gives it for a while.
    Key m_bottleA, m_bottleB, m_cap, m_material;
    QString m_stockA, m_stockB, m_stockM; // at kStockDate, as the report prints them
    // Qt Test runs initTestCase before the data functions, so those may build expected rows from
    // these codes and from the stock texts.
    qint64 m_codeA = 0, m_codeB = 0;
};

// Takes the goods of a kind in code order and returns the one after the first skip of them, or an
// empty key when there are too few. Goods that already have a structure are left out, so the
// answer changes once addVersion has run: with bottles A, B, C and a version on A, a skip of 1
// gives C instead of B.
Key TestAllocationQueries::goodsOf(const char *kind, int skip)
{
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE NoeKalaID = ? AND NOT EXISTS"
                                          " (SELECT 1 FROM tSakhtar s WHERE s.KalaID = KalaSN)"
                                          " ORDER BY KalaCode"),
                           {kv(Key::parse(QString::fromLatin1(kind)).value())});
    return rs.rowCount() > skip ? rs.key(skip, u"KalaSN") : Key();
}

// Writes a structure of a single material: the head with the weight of a piece in grams, then one
// line with the material's percentage. The head goes first because the line refers to its key,
// which is also returned so that a test can delete the version.
Key TestAllocationQueries::addVersion(Key goods, int noskheh, const char *date, const char *vazn, Key material,
                                      const char *meghdar)
{
    Database &d = m_db->main();
    const Key v = Keys::insert(d, QStringLiteral("tSakhtar"), QStringLiteral("SakhtarSN"), kFraction,
                               {{QStringLiteral("KalaID"), kv(goods)},
                                {QStringLiteral("Noskheh"), noskheh},
                                {QStringLiteral("EjraDate"), QString::fromLatin1(date)},
                                {QStringLiteral("Vazn"), dec(vazn)},
                                {QStringLiteral("Taghrib"), dec(vazn)},
                                {QStringLiteral("Vaziat"), 4}});
    Keys::insert(d, QStringLiteral("tSakhtarHa"), QStringLiteral("SakhtarHaSN"), kFraction,
                 {{QStringLiteral("SakhtarID"), kv(v)},
                  {QStringLiteral("AvaliehKalaID"), kv(material)},
                  {QStringLiteral("Meghdar"), dec(meghdar)}});
    return v;
}

void TestAllocationQueries::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    // All four goods are picked before any version is added, since goodsOf passes over goods that
    // have one.
    m_bottleA = goodsOf("7.101", 0);
    m_bottleB = goodsOf("7.101", 1);
    m_cap = goodsOf("8.101", 0);
    m_material = goodsOf("1.101", 0);
    // goodsOf answers an empty key when the database has too few goods of a kind; stopping here
    // keeps that from showing up later as odd query results.
    QVERIFY(m_bottleA.isValid() && m_bottleB.isValid() && m_cap.isValid() && m_material.isValid());
    m_codeA =
        d.scalar(QStringLiteral("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?"), {kv(m_bottleA)}).toLongLong();
    m_codeB =
        d.scalar(QStringLiteral("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?"), {kv(m_bottleB)}).toLongLong();
    // Bottle A: version 1 from Farvardin (25 g, 40 %), version 2 from
    // Khordad (30 g, 50 %); a later temporary version does not count.
    addVersion(m_bottleA, 1, "14050101", "25", m_material, "40");
    addVersion(m_bottleA, 2, "14050301", "30", m_material, "50");
    // The cap's only version comes into force in Tir.
    addVersion(m_cap, 1, "14050401", "4", m_material, "100");

    createTables(d);
    // The quantity taken is less than the need on purpose: bottle A leaves 1200 - 1000 = 200 a
    // month and bottle B 500.5 - 500 = 0.5, the differences planNeed expects.
    const struct {
        Key goods;
        qint64 code;
        const char *niaz;
        int taken;
    } plan[] = {{m_bottleA, m_codeA, "1200", 1000}, {m_bottleB, m_codeB, "500.5", 500}};
    // A plan row and the quantity the moulds took of it.
    const auto planned = [&](int month, Key goods, QVariant code, const char *niaz, int taken) {
        // RowNo is not given, so the table numbers the row itself.
        d.exec(QStringLiteral("INSERT INTO %1 (PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed)"
                              " VALUES (1405, ?, ?, ?, 'x', ?, 'عدد')")
                   .arg(kPlanRows),
               {month, kv(goods), code, dec(niaz)});
        // MAX(RowNo) finds the plan row just inserted, so this must follow that insert directly,
        // with no other plan row in between.
        d.exec(QStringLiteral("INSERT INTO %1 (RowNo, TakhsisKala) SELECT MAX(RowNo), ? FROM %2")
                   .arg(kPlanTaken, kPlanRows),
               {taken});
    };
    // Months 1 to 4 put two months under each version of bottle A, which the summed layouts need
    // to show one row per version.
    for (int month = 1; month <= 4; ++month)
        for (const auto &p : plan)
            planned(month, p.goods, p.code, p.niaz, p.taken);
    // The cap is taken in full, so its difference is 0, and its only month is the one in which its
    // version comes into force.
    planned(4, m_cap, d.scalar(QStringLiteral("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?"), {kv(m_cap)}), "100",
            100);

    // The production plan of the year: bottle A planned by two factories,
    // bottle B by one, the cap in Tir only.
    d.exec(QStringLiteral("DELETE FROM ProductPlanning.pPlanKala WHERE PPYear = 1405"));
    // Ordered, so that the factory index used below means the same factory in each month.
    const RecordSet factories =
        d.query(QStringLiteral("SELECT FactorySN FROM ProductPlanning.pFactory ORDER BY FactorySN"));
    // planRow reaches for factory rows 0 and 1, so two are required.
    QVERIFY(factories.rowCount() >= 2);
    // The factory argument is a row index in the list above, not a key.
    const auto planRow = [&](int month, int factory, Key goods, const char *niaz) {
        d.exec(QStringLiteral("INSERT INTO ProductPlanning.pPlanKala (PPYear, Mah, FactoryID, KalaSN, Niaz)"
                              " VALUES (1405, ?, ?, ?, ?)"),
               {month, factories.value(factory, u"FactorySN"), kv(goods), dec(niaz)});
    };
    // Bottle A's need is split 1200 + 300, so a report reading only one factory would miss the
    // expected 1500.
    for (int month = 1; month <= 4; ++month) {
        planRow(month, 0, m_bottleA, "1200");
        planRow(month, 1, m_bottleA, "300");
        planRow(month, 0, m_bottleB, "500.5");
    }
    // 1000 caps x 100 % x 4 g make the 4 kg expected for month 4. The allocation's own plan rows
    // have 100 caps, so the two sources can be told apart.
    planRow(4, 0, m_cap, "1000");
    // Stock: final receipts count, a temporary one does not.
    addStock(980001, 4, m_bottleA, "700");
    addStock(980002, 4, m_material, "2500");
    // Were this receipt counted, the material's stock would be 999 too high.
    addStock(980003, 1, m_material, "999");
    // The expected stock is read from goodsStock instead of being written down, because the
    // database may hold other documents of these goods. It must run after the addStock calls.
    const auto stockText = [&](Key goods) { return stock::goodsStock(d, kStockDate, goods).toString(); };
    m_stockA = stockText(m_bottleA);
    m_stockB = stockText(m_bottleB);
    m_stockM = stockText(m_material);
    // A lower bound only, for the same reason: the receipt of 700 must be in the figure, whatever
    // else is.
    QVERIFY(Decimal::parse(m_stockA).value() >= Decimal::fromWhole(700));

    // MouldRow ties these two moulds to their month rows below.
    d.exec(QStringLiteral(
               "INSERT INTO %1 (MouldRow, GhalebSN, GhalebNO, Sharh) VALUES (1, 1.999, 11, 'الف'), (2, 2.999, 12, 'ب')")
               .arg(kMoulds));
    // Mould 11 is given away completely (600 of 600) and mould 12 not at all (0 of 616.5), so both
    // ends of the spare capacity are covered.
    for (int month = 1; month <= 2; ++month)
        d.exec(QStringLiteral("INSERT INTO %1 (MouldRow, PPYear, Mah, ZarfiatGhaleb, TakhsisGhaleb)"
                              " VALUES (1, 1405, ?, 600, 600), (2, 1405, ?, 616.5, 0)")
                   .arg(kMouldMonths),
               {month, month});
}

// A warehouse receipt of one row, final at Vaziyat 4.
void TestAllocationQueries::addStock(int serial, int vaziyat, Key goods, const char *quantity)
{
    Database &d = m_db->main();
    // Serial 980001 gives the key 980001.999, used for the document and for its single row alike.
    // The temporary byte array lives until the end of the full expression, long enough for dec to
    // read it.
    const QVariant sanad = dec(QString::number(serial).append(QStringLiteral(".999")).toLatin1().constData());
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat)"
                          " VALUES (?, ?, '14050110', '14050110', ?)"),
           {sanad, serial, vaziyat});
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh)"
                          " VALUES (?, ?, ?, ?)"),
           {sanad, sanad, kv(goods), dec(quantity)});
}

// Turns a result into comparable text, one string a row in the query's own order, so the
// comparisons check the sorting as well as the values.
QStringList TestAllocationQueries::rows(const ReportQuery &q, const QStringList &columns)
{
    const RecordSet rs = m_db->main().query(q.sql(), q.params());
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i) {
        QStringList values;
        for (const QString &c : columns) {
            // Null is tested first and shown as "-", which keeps a missing version or material
            // apart from a 0. Whatever reads as a number is printed through Decimal, for one
            // spelling whatever type the driver returned; other values stay as they come.
            const QVariant v = rs.value(i, c);
            const auto d = Decimal::fromVariant(v);
            values << (v.isNull() ? QStringLiteral("-") : d ? d->toString() : v.toString());
        }
        out << values.join(u'/');
    }
    return out;
}

void TestAllocationQueries::planNeed_data()
{
    QTest::addColumn<Split>("split");
    QTest::addColumn<int>("fromMonth");
    QTest::addColumn<int>("toMonth");
    QTest::addColumn<GoodsKind>("kind");
    QTest::addColumn<bool>("onlyB");
    QTest::addColumn<QStringList>("expected"); // month or -, goods A/B/C, taken, need - taken
    // Each row is 1000 of 1200 and 500 of 500.5 pieces; month 2 only, though months 1 to 4 are
    // filled.
    QTest::newRow("per month, one month")
        << Split::PerMonth << 2 << 2 << GoodsKind::Both << false << QStringList{"2/A/1000/200", "2/B/500/0.5"};
    QTest::newRow("from-month after to-month: empty")
        << Split::PerMonth << 3 << 2 << GoodsKind::Both << false << QStringList{};
    // The whole year is asked, but the cap has a plan row in month 4 alone.
    QTest::newRow("caps only") << Split::PerMonth << 1 << 12 << GoodsKind::Cap << false << QStringList{"4/C/100/0"};
    // Three months of bottle B: 3 x 500 = 1500 taken and 3 x 0.5 = 1.5 left. The code range starts
    // and ends at B's code, so both bounds are inclusive.
    QTest::newRow("summed, one goods by its code")
        << Split::Summed << 1 << 3 << GoodsKind::Bottle << true << QStringList{"-/B/1500/1.5"};
}

void TestAllocationQueries::planNeed()
{
    QFETCH(Split, split);
    QFETCH(int, fromMonth);
    QFETCH(int, toMonth);
    QFETCH(GoodsKind, kind);
    QFETCH(bool, onlyB);
    QFETCH(QStringList, expected);
    // An empty range sets no limit; the rows without onlyB expect both bottles.
    const CodeRange goods = onlyB ? CodeRange{m_codeB, m_codeB} : CodeRange{};
    const ReportQuery q = planNeedQuery(split, {1405, fromMonth, toMonth}, kind, goods);
    QStringList got;
    for (QString row : rows(q,
                            {split == Split::PerMonth ? QStringLiteral("Mah") : QStringLiteral("PPYear"),
                             QStringLiteral("KalaSN"), QStringLiteral("TakhsisKala"), QStringLiteral("DiffTakhsis")})) {
        QStringList parts = row.split(u'/');
        // A summed row has no month, so the year was read in its place and is now replaced by the
        // "-" of the expected rows.
        if (split == Split::Summed)
            parts[0] = QStringLiteral("-");
        // The generated keys differ between databases, so they become letters. Any goods other
        // than the two bottles turns into C, and a key that can't be read does too.
        const Key goodsKey = Key::parse(parts[1]).value_or(Key());
        parts[1] = goodsKey == m_bottleA ? QStringLiteral("A")
            : goodsKey == m_bottleB      ? QStringLiteral("B")
                                         : QStringLiteral("C");
        got << parts.join(u'/');
    }
    QCOMPARE(got, expected);
}

void TestAllocationQueries::mouldCapacity_data()
{
    QTest::addColumn<Split>("split");
    QTest::addColumn<int>("fromNo");
    QTest::addColumn<QStringList>("expected"); // month or year, mould number, capacity, given, spare
    QTest::newRow("per month") << Split::PerMonth << 0
                               << QStringList{"1/11/600/600/0", "1/12/616.5/0/616.5", "2/11/600/600/0",
                                              "2/12/616.5/0/616.5"};
    // 616.5 in each of two months makes 1233. Mould 11 lies below the lower bound and is left out.
    QTest::newRow("summed, from mould 12") << Split::Summed << 12 << QStringList{"1405/12/1233/0/1233"};
}

void TestAllocationQueries::mouldCapacity()
{
    QFETCH(Split, split);
    QFETCH(int, fromNo);
    QFETCH(QStringList, expected);
    // 0 in the data table means no limit; otherwise the range is open at the top.
    const CodeRange moulds = fromNo ? CodeRange{fromNo, std::nullopt} : CodeRange{};
    const ReportQuery q = mouldCapacityQuery(split, {1405, 1, 12}, moulds);
    QCOMPARE(
        rows(q,
             {split == Split::PerMonth ? QStringLiteral("Mah") : QStringLiteral("PPYear"), QStringLiteral("GhalebNO"),
              QStringLiteral("ZarfiatGhaleb"), QStringLiteral("TakhsisGhaleb"), QStringLiteral("DiffTakhsisGhaleb")}),
        expected);
}

void TestAllocationQueries::materialNeed_data()
{
    QTest::addColumn<MaterialMode>("mode");
    QTest::addColumn<int>("fromMonth");
    QTest::addColumn<int>("toMonth");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected");
    const QStringList goodsColumns{"Mah", "KalaCode", "Noskheh", "Meghdar", "NiazMavad"};
    // Month 2 falls under version 1 and month 3 under version 2, where 1000 x 50 % x 30 g make 15
    // kg. Bottle B has no version, so its percentage and need are 0 and not null.
    QTest::newRow("by goods per month: the version in force each month")
        << MaterialMode::GoodsPerMonth << 2 << 3 << goodsColumns
        << QStringList{QStringLiteral("2/%1/1/40/10").arg(m_codeA), QStringLiteral("2/%1/-/0/0").arg(m_codeB),
                       QStringLiteral("3/%1/2/50/15").arg(m_codeA), QStringLiteral("3/%1/-/0/0").arg(m_codeB)};
    // Bottle A has two months of 1000 pieces under each version: 2 x 10 = 20 kg and 2 x 15 = 30
    // kg. Bottle B's 4 x 500 pieces stay in one row.
    QTest::newRow("by goods summed: one row per version")
        << MaterialMode::GoodsSummed << 1 << 4 << QStringList{"KalaCode", "Noskheh", "TakhsisKala", "NiazMavad"}
        << QStringList{QStringLiteral("%1/1/2000/20").arg(m_codeA), QStringLiteral("%1/2/2000/30").arg(m_codeA),
                       QStringLiteral("%1/-/2000/0").arg(m_codeB)};
    // The row without material comes from bottle B and stands last in each month.
    QTest::newRow("by material per month")
        << MaterialMode::MaterialPerMonth << 1 << 4 << QStringList{"Mah", "AvaliehKalaID", "NiazMavad"}
        << QStringList{"1/M/10", "1/-/0", "2/M/10", "2/-/0", "3/M/15", "3/-/0", "4/M/15", "4/-/0"};
    QTest::newRow("by material summed, from-month after to-month: empty")
        << MaterialMode::MaterialSummed << 4 << 1 << QStringList{"AvaliehKalaID", "NiazMavad"} << QStringList{};
    // 10 + 10 + 15 + 15 = 50 kg. The cap uses the same material in month 4 but is kept out by the
    // bottle kind given to the query.
    QTest::newRow("by material summed") << MaterialMode::MaterialSummed << 1 << 4
                                        << QStringList{"AvaliehKalaID", "NiazMavad"} << QStringList{"M/50", "-/0"};
}

void TestAllocationQueries::materialNeed()
{
    QFETCH(MaterialMode, mode);
    QFETCH(int, fromMonth);
    QFETCH(int, toMonth);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, expected);
    const Period period{1405, fromMonth, toMonth};
    // This name links the fill, the query and the drop, which have to come in that order.
    const QString table = newMaterialTable();
    fillMaterialNeed(m_db->main(), table, period);
    QStringList got = rows(materialNeedQuery(table, mode, period, GoodsKind::Bottle, {}, {}), columns);
    // Dropped before the comparison, because a failing QCOMPARE returns from the test at once and
    // would leave the table behind.
    dropMaterialTable(m_db->main(), table);
    for (QString &row : got)
        row.replace(Key::fromVariantOrZero(kv(m_material)).toString(), QStringLiteral("M"));
    QCOMPARE(got, expected);
}

// A quantity no computation of kilograms can hold names its goods and month
// instead of stopping with an overflow.
void TestAllocationQueries::materialNeedTooLarge()
{
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO %1 (PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed)"
                          " VALUES (1405, 9, ?, ?, 'x', 1, 'عدد')")
               .arg(kPlanRows),
           {kv(m_bottleA), m_codeA});
    // Bottle A's version 2 is still in force in month 9, so the fill does have a weight and a
    // percentage to multiply this quantity by.
    d.exec(QStringLiteral("INSERT INTO %1 (RowNo, TakhsisKala) SELECT MAX(RowNo), 100000000000000 FROM %2")
               .arg(kPlanTaken, kPlanRows));
    const QString table = newMaterialTable();
    // Stays empty if the fill does not throw, so an accepted quantity fails the comparison below.
    QString refusal;
    try {
        fillMaterialNeed(d, table, {1405, 9, 9});
    } catch (const DbError &e) {
        refusal = e.message();
    }
    // The month is expected with two digits, 1405/09, and the goods by its code, not its key.
    QCOMPARE(refusal,
             QStringLiteral("نياز مواد كالاي %1 در ماه 1405/09 بيش از اندازه بزرگ است؛ مقدار آن يا وزن"
                            " و درصدهاي ساختار آن را بررسي كنيد")
                 .arg(m_codeA));
    dropMaterialTable(d, table);
    // The taken rows go first: they are found through the plan rows of month 9, which the next
    // statement deletes.
    d.exec(QStringLiteral("DELETE FROM %1 WHERE RowNo IN (SELECT RowNo FROM %2 WHERE Mah = 9)")
               .arg(kPlanTaken, kPlanRows));
    d.exec(QStringLiteral("DELETE FROM %1 WHERE Mah = 9").arg(kPlanRows));
}

// A line's kilograms are rounded to the whole once: with a version of 42.5 g
// a piece and a line of 98.5 %, 21,702 pieces need 908.499975 kg, which is
// 908 kg (not 908.5 rounded again to 909).
void TestAllocationQueries::materialNeedRoundedOnce_data()
{
    QTest::addColumn<int>("taken");
    QTest::addColumn<QString>("kilograms");
    // 21703 pieces need 908.5418375 kg and so round up to 909; one piece needs 0.0418625 kg, which
    // rounds to 0 and still gives a row.
    QTest::newRow("just below a half") << 21702 << "908";
    QTest::newRow("above a half") << 21703 << "909";
    QTest::newRow("one piece") << 1 << "0";
}

void TestAllocationQueries::materialNeedRoundedOnce()
{
    QFETCH(int, taken);
    QFETCH(QString, kilograms);
    Database &d = m_db->main();
    // Bottle B has a version from Mehr only for this case.
    const Key version = addVersion(m_bottleB, 1, "14050701", "42.5", m_material, "98.5");
    d.exec(QStringLiteral("INSERT INTO %1 (PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed)"
                          " VALUES (1405, 7, ?, ?, 'x', 100000, 'عدد')")
               .arg(kPlanRows),
           {kv(m_bottleB), m_codeB});
    // The need of the plan row is 100000, but the expected kilograms follow from this quantity
    // taken.
    d.exec(
        QStringLiteral("INSERT INTO %1 (RowNo, TakhsisKala) SELECT MAX(RowNo), ? FROM %2").arg(kPlanTaken, kPlanRows),
        {taken});
    const QString table = newMaterialTable();
    fillMaterialNeed(d, table, {1405, 7, 7});
    // No condition is needed, as the table was filled for month 7 alone, where bottle B has the
    // only plan row.
    const RecordSet need = d.query(QStringLiteral("SELECT NiazMavad FROM %1").arg(table));
    // All clean-up stands before the comparisons, so one failing data row does not leave a second
    // version or plan row to the next.
    dropMaterialTable(d, table);
    d.exec(QStringLiteral("DELETE FROM %1 WHERE RowNo IN (SELECT RowNo FROM %2 WHERE Mah = 7)")
               .arg(kPlanTaken, kPlanRows));
    d.exec(QStringLiteral("DELETE FROM %1 WHERE Mah = 7").arg(kPlanRows));
    // Lines before their head, as they refer to it by SakhtarID.
    d.exec(QStringLiteral("DELETE FROM tSakhtarHa WHERE SakhtarID = ?"), {kv(version)});
    d.exec(QStringLiteral("DELETE FROM tSakhtar WHERE SakhtarSN = ?"), {kv(version)});
    QCOMPARE(need.rowCount(), 1);
    QCOMPARE(need.decimal(0, u"NiazMavad"), Decimal::parse(kilograms).value());
}

void TestAllocationQueries::needReport_data()
{
    QTest::addColumn<MaterialMode>("mode");
    QTest::addColumn<int>("fromMonth");
    QTest::addColumn<int>("toMonth");
    QTest::addColumn<GoodsKind>("kind");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("expected");
    const QString a = QString::number(m_codeA), b = QString::number(m_codeB);
    // 1500 pieces x 40 % x 25 g = 15 kg; x 50 % x 30 g = 22.5, rounded 23.
    QTest::newRow("by goods per month: the plan's need, both factories, with stock")
        << MaterialMode::GoodsPerMonth << 2 << 3 << GoodsKind::Bottle
        << QStringList{"Mah", "KalaCode", "Niaz", "Noskheh", "NiazMavad", "Mojoodi", "MojoodiMavad"}
        << QStringList{QStringList{"2", a, "1500", "1", "15", m_stockA, m_stockM}.join(u'/'),
                       QStringList{"2", b, "500.5", "-", "0", m_stockB, "-"}.join(u'/'),
                       QStringList{"3", a, "1500", "2", "23", m_stockA, m_stockM}.join(u'/'),
                       QStringList{"3", b, "500.5", "-", "0", m_stockB, "-"}.join(u'/')};
    // Each month is rounded before it is summed: version 2 gives 23 + 23 = 46 kg, not the 45 of
    // 3000 pieces at 15 g. Bottle B's need is 4 x 500.5 = 2002. The stock is a single figure for
    // the goods and is not added up over the months.
    QTest::newRow("by goods summed: one row per version")
        << MaterialMode::GoodsSummed << 1 << 4 << GoodsKind::Bottle
        << QStringList{"KalaCode", "Noskheh", "Niaz", "NiazMavad", "Mojoodi"}
        << QStringList{QStringList{a, "1", "3000", "30", m_stockA}.join(u'/'),
                       QStringList{a, "2", "3000", "46", m_stockA}.join(u'/'),
                       QStringList{b, "-", "2002", "0", m_stockB}.join(u'/')};
    // The cap has a version in its only planned month, so no row without material follows.
    QTest::newRow("by material per month, caps")
        << MaterialMode::MaterialPerMonth << 1 << 4 << GoodsKind::Cap
        << QStringList{"Mah", "AvaliehKalaID", "NiazMavad"} << QStringList{"4/M/4"};
    // Bottle A's 15 + 15 + 23 + 23 and the cap's 4 make 80 kg.
    QTest::newRow("by material summed, bottles and caps")
        << MaterialMode::MaterialSummed << 1 << 4 << GoodsKind::Both << QStringList{"AvaliehKalaID", "NiazMavad"}
        << QStringList{"M/80", "-/0"};
    QTest::newRow("from-month after to-month: empty")
        << MaterialMode::GoodsPerMonth << 3 << 2 << GoodsKind::Both << QStringList{"KalaCode"} << QStringList{};
}

void TestAllocationQueries::needReport()
{
    QFETCH(MaterialMode, mode);
    QFETCH(int, fromMonth);
    QFETCH(int, toMonth);
    QFETCH(GoodsKind, kind);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, expected);
    const Period period{1405, fromMonth, toMonth};
    Database &d = m_db->main();
    const QString table = newMaterialTable();
    // The source is named here; materialNeed leaves it out and gets the quantities the moulds
    // took.
    fillMaterialNeed(d, table, period, PlanSource::ProductionPlan);
    QStringList got = rows(needReportQuery(d, table, mode, period, kind, {}, {}, kStockDate), columns);
    dropMaterialTable(d, table);
    for (QString &row : got)
        row.replace(Key::fromVariantOrZero(kv(m_material)).toString(), QStringLiteral("M"));
    QCOMPARE(got, expected);
}

// A main with a core application only, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAllocationQueries)
#include "tst_allocationqueries.moc"
