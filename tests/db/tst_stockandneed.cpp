// The stock, receipt and plan-need figures of the need reports, on a small
// fixture of its own: final and temporary documents, a void row, an own and
// a contractor's warehouse, dates on and beside the bounds, two groups, plan
// rows of two factories and two years. Then the plan view (one row per year,
// month and goods) and the goods lists by state and type.

#include "support/TestDb.h"

#include "db/StockAndNeed.h"

#include <QtTest>

using namespace db;

namespace {

// The text must be a valid key; the result is unwrapped without a check.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
QVariant kv(QStringView text)
{
    return QVariant::fromValue(key(text));
}
// Quantities are parsed from text and never pass through a double, so "0.1" reaches the database
// as exactly 0.1. The exact sums expected below depend on that.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// The fixture's goods: A and B in group 1, C in group 2.
const QString kA = QStringLiteral("9201.999"), kB = QStringLiteral("9202.999"), kC = QStringLiteral("9203.999");
const QString kGroup1 = QStringLiteral("9101.999"), kGroup2 = QStringLiteral("9102.999");

using Figure = std::function<stock::Fragment(const Database &, const QString &column)>;

} // namespace

// Lets a std::function be stored in a QVariant, which is how a test table hands its columns to
// QFETCH. The macro specialises a Qt template, so it must stand outside the unnamed namespace and
// before the first use of Figure as a column.
Q_DECLARE_METATYPE(Figure)

class TestStockAndNeed : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void figures_data();
    void figures();
    void planViewOneRowPerYearMonthAndGoods();
    void goodsListsByStateAndType_data();
    void goodsListsByStateAndType();

private:
    // Filled once in initTestCase; the tests after it only query, so they share the fixture
    // without depending on each other's order.
    std::unique_ptr<testsupport::TestDb> m_db;
};

// Inserts in the order the references need: groups, goods, warehouses, documents with their rows,
// and last the plan. The amounts are chosen so that counting a wrong row, warehouse or day changes
// the sum.
void TestStockAndNeed::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    for (const auto &[sn, code] : {std::pair{kGroup1, 99101}, std::pair{kGroup2, 99102}})
        d.exec(QStringLiteral("INSERT INTO Anbar.aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (?, ?, ?)"),
               {kv(sn), code, QStringLiteral("گروه آزمايشي %1").arg(code)});
    // Goods: key, code, group, type, state.
    const struct {
        QString sn;
        int code;
        QString group, type;
        int state;
    } goods[] = {{kA, 9920001, kGroup1, QStringLiteral("7.101"), 1},
                 {kB, 9920002, kGroup1, QStringLiteral("8.101"), 2},
                 {kC, 9920003, kGroup2, QStringLiteral("1.101"), 3}};
    // The unit is the lowest key found in the unit table, so no key has to be fixed here. MIN
    // without GROUP BY yields one row, hence each statement inserts one item. The placeholders
    // skip the unit: the group follows directly after the description.
    for (const auto &g : goods)
        d.exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID,"
                           " IsActive) SELECT ?, ?, ?, MIN(VahedeSanjeshSN), ?, ?, ? FROM Anbar.aVahedeSanjesh"),
            {kv(g.sn), g.code, QStringLiteral("كالاي آزمايشي %1").arg(g.code), kv(g.group), kv(g.type), g.state});
    // An own warehouse and one held at a contractor.
    d.exec(QStringLiteral("INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, ISPeymankari) VALUES"
                          " (?, 99301, 'انبار آزمايشي', 0), (?, 99302, 'انبار پيمانكار آزمايشي', 1)"),
           {kv(u"9301.999"), kv(u"9302.999")});

    // Documents: effective date, state, warehouse, rows (goods, received,
    // issued, void).
    struct Row {
        // Received and issued amounts are separate, since stock is their difference while receipts
        // count the first alone. A row is not void unless it says so.
        QString goods;
        const char *in, *out;
        bool voided = false;
    };
    const struct {
        const char *date;
        int vaziyat;
        const char *warehouse;
        // State 4 is a final document and state 1 a temporary one. Warehouse 9301.999 is the own
        // one, 9302.999 the contractor's. The last document, with 1000 received, lies after the
        // date the figures ask about, so counting it by mistake is plain to see.
        QList<Row> rows;
    } docs[] = {
        {"14050110", 4, "9301.999", {{kA, "100", "0"}, {kB, "40", "0"}}},
        {"14050210", 4, "9302.999", {{kA, "30", "0"}, {kC, "7", "0"}}},
        {"14050215", 1, "9301.999", {{kA, "5", "20"}}},
        {"14050215", 1, "9302.999", {{kB, "3", "0"}}},
        {"14050301", 4, "9302.999", {{kA, "0", "10"}, {kB, "8", "0", true}}},
        {"14050401", 4, "9301.999", {{kA, "1000", "0"}}},
    };
    // Both counters are raised before use and run on across the documents, so keys stay unique:
    // documents from 9401.999, rows from 9501.999. The number 99400 + docNo is built after the
    // raise and thus matches the key.
    int docNo = 0, rowNo = 0;
    for (const auto &doc : docs) {
        const QVariant sanad = kv(QStringLiteral("%1.999").arg(9400 + ++docNo));
        // Both dates get the same value, so this fixture cannot show which of the two a figure
        // goes by.
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, AnbarID, Vaziyat)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {sanad, 99400 + docNo, QString::fromLatin1(doc.date), QString::fromLatin1(doc.date),
                kv(QString::fromLatin1(doc.warehouse)), doc.vaziyat});
        // A void row is marked by 2 in ESVaziyat, any other row has null there. A condition on
        // this column has to allow for null, or it would lose the ordinary rows.
        for (const Row &r : doc.rows)
            d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh,"
                                  " MeghdareSadereh, ESVaziyat) VALUES (?, ?, ?, ?, ?, ?)"),
                   {kv(QStringLiteral("%1.999").arg(9500 + ++rowNo)), sanad, kv(r.goods), dec(r.in), dec(r.out),
                    r.voided ? QVariant(2) : QVariant()});
    }

    // The plan: year, month, factory, goods, need.
    const struct {
        // Goods A is planned by two factories in the same month, and again in the next year, so a
        // figure has to add up factories but keep years apart.
        int year, month;
        const char *factory;
        QString goods;
        const char *niaz;
    } plan[] = {
        {1405, 1, "1.101", kA, "10"},  {1405, 1, "2.101", kA, "5"},   {1405, 3, "1.101", kA, "7.5"},
        {1405, 4, "1.101", kA, "100"}, {1406, 1, "1.101", kA, "50"},  {1405, 2, "1.101", kC, "20"},
        {1405, 2, "1.101", kB, "0.1"}, {1405, 2, "2.101", kB, "0.2"},
    };
    for (const auto &p : plan)
        d.exec(QStringLiteral("INSERT INTO ProductPlanning.pPlanKala (PPYear, Mah, FactoryID, KalaSN, Niaz)"
                              " VALUES (?, ?, ?, ?, ?)"),
               {p.year, p.month, kv(QString::fromLatin1(p.factory)), kv(p.goods), dec(p.niaz)});
}

void TestStockAndNeed::figures_data()
{
    using namespace stockneed;
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<bool>("byGroup");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("expected");
    // Each of these helpers returns a function that runs only later, in figures(). The arguments
    // are references to strings that may be gone by then, so the capture by value, which copies
    // the strings, is needed.
    const auto stock = [](const QString &date, Documents docs) {
        return Figure([=](const Database &d, const QString &c) { return mojoodiAnbarVaziyat(d, date, c, docs); });
    };
    const auto stockVin = [](const QString &date, Documents docs) {
        return Figure(
            [=](const Database &d, const QString &c) { return mojoodiAnbarVaziyatVintaro(d, date, c, docs); });
    };
    const auto groupStock = [](const QString &date) {
        return Figure([=](const Database &d, const QString &c) { return mojoodiAnbarG(d, date, c); });
    };
    const auto groupStockVin = [](const QString &date) {
        return Figure([=](const Database &d, const QString &c) { return mojoodiAnbarGVintaro(d, date, c); });
    };
    const auto received = [](const QString &from, const QString &to) {
        return Figure([=](const Database &d, const QString &c) { return sumResidAnbarMavad(d, c, from, to); });
    };
    const auto groupReceived = [](const QString &from, const QString &to) {
        return Figure([=](const Database &d, const QString &c) { return sumResidAnbarMavadG(d, c, from, to); });
    };
    const auto need = [](int year, int from, int to) {
        return Figure([=](const Database &d, const QString &c) { return sumPPNiaz(d, c, year, from, to); });
    };
    const auto groupNeed = [](int year, int from, int to) {
        return Figure([=](const Database &d, const QString &c) { return sumPPNiazG(d, c, year, from, to); });
    };
    // The date of a document, so that day's issue of 10 must count, while the 1000 of 14050401
    // must not.
    const QString mid = QStringLiteral("14050301");
    const Documents fin = Documents::FinalOnly, every = Documents::Every;

    // Both warehouses count: 100 own + 30 at the contractor - 10 issued = 120.
    QTest::newRow("stock, final documents") << stock(mid, fin) << false << kA << "120";
    // The temporary document adds 5 and takes 20: 120 + 5 - 20 = 105.
    QTest::newRow("stock, every document") << stock(mid, every) << false << kA << "105";
    // This row and the next pin down the bound: 100 on the day before the second receipt, 130 on
    // its very day.
    QTest::newRow("stock, the day before a document") << stock(QStringLiteral("14050209"), fin) << false << kA << "100";
    QTest::newRow("stock, on a document's day") << stock(QStringLiteral("14050210"), fin) << false << kA << "130";
    // Goods B has 40 in a final document; the void 8 and the temporary 3 are both left out.
    QTest::newRow("stock, void row ignored") << stock(mid, fin) << false << kB << "40";
    // The contractor's warehouse alone: 30 received - 10 issued. The own 100 is not in it.
    QTest::newRow("contractors' stock, final") << stockVin(mid, fin) << false << kA << "20";
    // All that is left for B here is a temporary 3 and a void 8, so the sum runs over no rows and
    // must still come out as 0, not null.
    QTest::newRow("contractors' stock, temporary not in final") << stockVin(mid, fin) << false << kB << "0";
    QTest::newRow("contractors' stock, every document") << stockVin(mid, every) << false << kB << "3";
    // Goods A with 120 and goods B with 40, final documents only.
    QTest::newRow("group stock") << groupStock(mid) << true << kGroup1 << "160";
    QTest::newRow("group stock, other group") << groupStock(mid) << true << kGroup2 << "7";
    QTest::newRow("contractors' group stock") << groupStockVin(mid) << true << kGroup1 << "20";
    // 100 + 30; the issue of 10 is not taken off, and the temporary 5 is not counted.
    QTest::newRow("received in the period")
        << received(QStringLiteral("14050101"), QStringLiteral("14050331")) << false << kA << "130";
    // Both bounds belong to the period, so a period of one day finds that day's receipt.
    QTest::newRow("received, both bounds one day")
        << received(QStringLiteral("14050210"), QStringLiteral("14050210")) << false << kA << "30";
    QTest::newRow("received, period after the receipts")
        << received(QStringLiteral("14050211"), QStringLiteral("14050331")) << false << kA << "0";
    // A gives 100 + 30 and B gives 40; B's temporary 3 and void 8 would have made it 181.
    QTest::newRow("group received, void and temporary rows left out")
        << groupReceived(QStringLiteral("14050101"), QStringLiteral("14050331")) << true << kGroup1 << "170";
    // Month 1 has 10 + 5 from two factories, month 3 has 7.5; month 4 with its 100 lies outside.
    QTest::newRow("need over months, factories summed") << need(1405, 1, 3) << false << kA << "22.5";
    QTest::newRow("need of one month") << need(1405, 4, 4) << false << kA << "100";
    QTest::newRow("need of the next year") << need(1406, 1, 12) << false << kA << "50";
    QTest::newRow("need of a month without plan") << need(1405, 2, 2) << false << kA << "0";
    // 0.1 + 0.2 from two factories. Summed as doubles this would not be exactly 0.3.
    QTest::newRow("need in exact decimals") << need(1405, 1, 12) << false << kB << "0.3";
    // 22.5 for goods A and 0.3 for goods B.
    QTest::newRow("group need") << groupNeed(1405, 1, 3) << true << kGroup1 << "22.8";
    QTest::newRow("group need, other group") << groupNeed(1405, 1, 3) << true << kGroup2 << "20";
}

// Puts the figure's SQL text into the select list of a one-row query and ties it to the outer row
// by the column name it was given. This tests the fragment as a correlated expression, including
// its own parameters.
void TestStockAndNeed::figures()
{
    QFETCH(Figure, figure);
    QFETCH(bool, byGroup);
    QFETCH(QString, subject);
    QFETCH(QString, expected);
    Database &d = m_db->main();
    // The figure over a column of an outer table, as a list shows it.
    const stock::Fragment f = figure(d, byGroup ? QStringLiteral("o.GorooheKalaSN") : QStringLiteral("o.KalaSN"));
    const QString outer = byGroup ? QStringLiteral("Anbar.aGorooheKala o WHERE o.GorooheKalaSN = ?")
                                  : QStringLiteral("Anbar.aKala o WHERE o.KalaSN = ?");
    // Placeholders are bound by position. The fragment stands before the WHERE clause, so its
    // parameters must come first and the subject's key last.
    const RecordSet rs =
        d.query(QStringLiteral("SELECT %1 AS Figure FROM %2").arg(f.text, outer), f.params + QVariantList{kv(subject)});
    QCOMPARE(rs.rowCount(), 1);
    // Compared as text, so the form counts too: 22.5 with trailing zeros would not pass.
    QCOMPARE(rs.decimal(0, u"Figure").toString(), expected);
}

// Goods A in month 1 is planned by two factories with 10 and 5 and must come out as a single row
// of 15. Goods C is left out of the query, and the sort order makes the whole list comparable.
void TestStockAndNeed::planViewOneRowPerYearMonthAndGoods()
{
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed FROM vw_pNiazFromProductPlanning"
                       " WHERE KalaSN IN (?, ?) ORDER BY KalaCode, PPYear, Mah"),
        {kv(kA), kv(kB)});
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i) {
        got << QStringLiteral("%1 %2/%3 %4")
                   .arg(rs.text(i, u"KalaCode"), rs.text(i, u"PPYear"), rs.text(i, u"Mah"),
                        rs.decimal(i, u"Niaz").toString());
        QCOMPARE(rs.text(i, u"KalaDsc"), QStringLiteral("كالاي آزمايشي %1").arg(rs.text(i, u"KalaCode")));
        // The unit is whichever one the fixture's MIN picked, so only its presence can be checked
        // and not its name.
        QVERIFY(!rs.text(i, u"Vahed").isEmpty());
    }
    QCOMPARE(got,
             QStringList({"9920001 1405/1 15", "9920001 1405/3 7.5", "9920001 1405/4 100", "9920001 1406/1 50",
                          "9920002 1405/2 0.3"}));
}

void TestStockAndNeed::goodsListsByStateAndType_data()
{
    // A: bottle, active; B: cap, temporarily inactive; C: raw material,
    // finally inactive.
    QTest::addColumn<QString>("condition");
    // Each condition is pasted behind an existing WHERE clause, so it has to begin with " AND",
    // and an empty one leaves all three goods.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no condition") << QString() << QStringList{"9920001", "9920002", "9920003"};
    QTest::newRow("= 1") << QStringLiteral(" AND ISActive = 1") << QStringList{"9920001"};
    QTest::newRow("In (1,2)") << QStringLiteral(" AND ISActive In (1,2)") << QStringList{"9920001", "9920002"};
    QTest::newRow("<= 2") << QStringLiteral(" AND ISActive <= 2") << QStringList{"9920001", "9920002"};
    // The type keys stand in the SQL as bare decimal numbers, spaces included, and not as
    // parameters, so they must match the stored keys by numeric value.
    QTest::newRow("bottles") << QStringLiteral(" AND NoeKalaID IN ( 7.101)") << QStringList{"9920001"};
    QTest::newRow("caps") << QStringLiteral(" AND NoeKalaID IN ( 8.101)") << QStringList{"9920002"};
    QTest::newRow("bottles and caps") << QStringLiteral(" AND NoeKalaID IN ( 7.101 , 8.101)")
                                      << QStringList{"9920001", "9920002"};
}

void TestStockAndNeed::goodsListsByStateAndType()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, expected);
    // The inner join drops goods whose type is missing from the type view, so a gap there shows up
    // as a shorter list of codes.
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT k.KalaCode, t.Dsc AS NoeKala FROM vw_aKala k INNER JOIN vw_aNoeKala t"
                       " ON t.NoeKalaSN = k.NoeKalaID WHERE k.KalaSN IN (?, ?, ?)%1 ORDER BY k.KalaCode")
            .arg(condition),
        {kv(kA), kv(kB), kv(kC)});
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i)
        got << rs.text(i, u"KalaCode");
    QCOMPARE(got, expected);
    // The goods-type view names each type.
    for (int i = 0; i < rs.rowCount(); ++i)
        QVERIFY(!rs.text(i, u"NoeKala").isEmpty());
}

QTEST_GUILESS_MAIN(TestStockAndNeed)
#include "tst_stockandneed.moc"
