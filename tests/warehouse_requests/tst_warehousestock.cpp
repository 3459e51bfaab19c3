// Stock and issued quantities from the warehouse documents: what counts (in
// force, effective by the date, final or every document), the same answers
// from the evaluation and from the SQL fragments of a list, the stock
// procedure of the request screens, the issued sum and numbers of a request,
// and fnc_ShowDate and formatDate on both engines.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "db/WarehouseStock.h"
#include "warehouse_requests/IssueQueries.h"

#include <QtTest>

using namespace db;

namespace {

Key key(QStringView text)
{
    // Every key in this test is a literal written in the source, so the parse result is unwrapped
    // with value() and there is no branch for a bad text.
    return Key::parse(text).value();
}
QVariant kv(QStringView text)
{
    // Wraps the key as a QVariant because the parameter lists of exec and query are built from
    // QVariants.
    return QVariant::fromValue(key(text));
}
QVariant dec(const char *text)
{
    // Quantities go from text straight to Decimal and never pass through a double, so 0.1 reaches
    // the database as 0.1.
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// One document of a case: its state, effective date and rows (received,
// issued, void).
struct Row {
    // Quantities are kept as decimal text for dec(). In the cases below a row either receives or
    // issues, and the other side is "0".
    const char *in;
    const char *out;
    // The default lets a plain row be written as {"100", "0"}; only void rows spell out the third
    // value.
    bool voided = false;
};
struct Doc {
    // The cases use 4 for a confirmed (final) document and 1 for an unconfirmed one.
    int vaziyat;
    // Eight digits, year first, so that comparing the texts also compares the days. addCase stores
    // it both as the document's date and as its effective date.
    QString date;
    QList<Row> rows;
    // Only the number before the dot: addCase turns 1 into the key 1.101. Cases that don't care
    // about warehouses all land in 1.
    int warehouse = 1;
};

} // namespace

// Lets a QVariant hold the list, which is how Qt Test passes a data column to QFETCH. The macro
// has to stand outside any namespace, so it comes after the unnamed one is closed.
Q_DECLARE_METATYPE(QList<Doc>)

class TestWarehouseStock : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, which then run in the order declared here. A
    // slot named with _data supplies the rows for the slot without that suffix, which is called
    // once per row.
    void initTestCase();
    void movementOfAGoods_data();
    void movementOfAGoods();
    void oneWarehouseOrEvery();
    void issuedSumAndNumbersOfARequest();
    void showDate_data();
    void showDate();

private:
    // A goods of its own for a case, with the case's documents; returns it.
    Key addCase(const QList<Doc> &docs, Key group);
    // One database serves the whole run, and the tests don't delete what they insert. New test
    // data must therefore use keys that no other test uses.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Number of the last case added. addCase derives the keys of a case from it, so it must only
    // grow.
    int m_serial = 0;
};

void TestWarehouseStock::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

// Case n gets goods 90000+n, documents n*100+1 and up, and rows numbered from ten times the
// document's number. For n = 2 these are goods 90002.999, first document 201.999 and its first row
// 2011.999. The keys stay apart while a case has fewer than 100 documents and a document fewer
// than 10 rows.
Key TestWarehouseStock::addCase(const QList<Doc> &docs, Key group)
{
    Database &d = m_db->main();
    const int n = ++m_serial;
    const Key goods = key(QStringLiteral("%1.999").arg(90000 + n));
    // Copies unit, group and kind from the existing goods with the lowest key, so those columns
    // hold values the table already uses. With no goods in the table the SELECT would yield
    // nothing and no goods would be added.
    d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                          " SELECT ?, ?, ?, VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala"
                          " WHERE KalaSN = (SELECT MIN(KalaSN) FROM Anbar.aKala)"),
           {QVariant::fromValue(goods), 990000 + n, QStringLiteral("كالاي آزمايشي %1").arg(n)});
    int docNo = 0;
    for (const Doc &doc : docs) {
        // docNo is raised here and read again below for the document number and the row keys, so
        // this line has to come first.
        const Key sn = key(QStringLiteral("%1.999").arg(n * 100 + ++docNo));
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, AnbarID, Vaziyat)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {QVariant::fromValue(sn), 50000 + n * 100 + docNo, doc.date, doc.date,
                kv(QStringLiteral("%1.101").arg(doc.warehouse)), doc.vaziyat});
        int rowNo = 0;
        // The group is written on the document row itself and is not the one copied into the
        // goods. Void rows get 2 in ESVaziyat and rows in force get NULL.
        for (const Row &r : doc.rows)
            d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                                  " MeghdareVaredeh, MeghdareSadereh, ESVaziyat) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {kv(QStringLiteral("%1.999").arg((n * 100 + docNo) * 10 + ++rowNo)), QVariant::fromValue(sn),
                    QVariant::fromValue(goods), QVariant::fromValue(group), dec(r.in), dec(r.out),
                    r.voided ? QVariant(2) : QVariant()});
    }
    return goods;
}

void TestWarehouseStock::movementOfAGoods_data()
{
    QTest::addColumn<QList<Doc>>("docs");
    // received unconfirmed, received confirmed, issued unconfirmed, issued
    // confirmed, the screen's stock, and the final-only stock of the lists.
    QTest::addColumn<QStringList>("expected");
    // The same day as the date asked for in movementOfAGoods, so these documents also show that
    // the day itself is included.
    const QString day = QStringLiteral("14050510");
    QTest::newRow("no movement") << QList<Doc>{} << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("final receipt and issue") << QList<Doc>{{4, day, {{"100", "0"}}}, {4, day, {{"0", "30"}}}}
                                             << QStringList{"0", "100", "0", "30", "70", "70"};
    // The two stocks differ here: the screen's is 100 - 20 = 80, as an unconfirmed issue already
    // lowers it while the unconfirmed receipt of 50 does not raise it. The final-only stock leaves
    // out both and stays 100.
    QTest::newRow("unconfirmed issue subtracted, unconfirmed receipt not")
        << QList<Doc>{{4, day, {{"100", "0"}}}, {1, day, {{"0", "20"}}}, {1, day, {{"50", "0"}}}}
        << QStringList{"50", "100", "20", "0", "80", "100"};
    QTest::newRow("void rows ignored") << QList<Doc>{{4, day, {{"100", "0"}, {"40", "0", true}}},
                                                     {4, day, {{"0", "25", true}}}}
                                       << QStringList{"0", "100", "0", "0", "100", "100"};
    // The confirmed issue is dated just one day after the date asked for, which pins the edge of
    // the comparison.
    QTest::newRow("later dates ignored") << QList<Doc>{{4, day, {{"100", "0"}}},
                                                       {4, QStringLiteral("14050511"), {{"0", "60"}}},
                                                       {1, QStringLiteral("14050601"), {{"0", "5"}}}}
                                         << QStringList{"0", "100", "0", "0", "100", "100"};
    // 0.1 + 0.2 - 0.3 must be exactly 0; in binary floating point a small remainder would be left.
    QTest::newRow("exact decimals") << QList<Doc>{{4, day, {{"0.1", "0"}, {"0.2", "0"}}}, {4, day, {{"0", "0.3"}}}}
                                    << QStringList{"0", "0.3", "0", "0.3", "0", "0"};
}

void TestWarehouseStock::movementOfAGoods()
{
    QFETCH(QList<Doc>, docs);
    QFETCH(QStringList, expected);
    // Read before addCase raises m_serial, so the + 1 gives the number the case is about to get:
    // goods 90003.999 goes with group 80003.999. A group of its own keeps other cases out of the
    // group stock.
    const Key group = key(QStringLiteral("%1.999").arg(80000 + m_serial + 1));
    const Key goods = addCase(docs, group);
    Database &d = m_db->main();
    const QString date = QStringLiteral("14050510");

    // Mind the argument order: movement takes the goods before the date, goodsStock the date
    // before the goods.
    const stock::Movement m = stock::movement(d, goods, date);
    const QStringList got{
        m.receivedUnconfirmed.toString(), m.receivedConfirmed.toString(), m.issuedUnconfirmed.toString(),
        m.issuedConfirmed.toString(),     m.stock().toString(),           stock::goodsStock(d, date, goods).toString()};
    // Compared as text, so the test also fixes how a Decimal prints: "0.3" and "0", without
    // trailing zeros.
    QCOMPARE(got, expected);
    // The group form counts the same rows here: the case's rows are its group.
    QCOMPARE(stock::groupStock(d, date, group).toString(), expected.last());

    // The fragments of a list give what the evaluation gives.
    const stock::Fragment byGoods = stock::goodsStockSql(d, QStringLiteral("k.KalaSN"), date);
    const stock::Fragment byGroup = stock::groupStockSql(d, QStringLiteral("k.GroupSN"), date);
    // The derived table k offers the two columns the fragments refer to. Placeholders are bound by
    // position, so the parameters follow the order in the text: both fragments, then the group in
    // the CAST, then the goods in the WHERE.
    const RecordSet rs = d.query(
        QStringLiteral("SELECT %1 AS ByGoods, %2 AS ByGroup FROM"
                       " (SELECT KalaSN, CAST(? AS NUMERIC(19,4)) AS GroupSN FROM Anbar.aKala WHERE KalaSN = ?) k")
            .arg(byGoods.text, byGroup.text),
        byGoods.params + byGroup.params + QVariantList{QVariant::fromValue(group), QVariant::fromValue(goods)});
    QCOMPARE(rs.decimal(0, u"ByGoods").toString(), expected.last());
    QCOMPARE(rs.decimal(0, u"ByGroup").toString(), expected.last());

    // The screens' procedure: every warehouse when none is given.
    const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("sp_GetVaredehSadereh"),
                                                         {QString(), date, QVariant::fromValue(goods), QString()});
    QVERIFY2(r.ok, qPrintable(r.error));
    // The outputs are listed in the order of the first four expected values; the two stocks at the
    // end are not among the outputs read here.
    QCOMPARE(QStringList({Decimal::fromVariantOrZero(r.output(u"VaredehTaeedNashodeh")).toString(),
                          Decimal::fromVariantOrZero(r.output(u"VaredehTaeedShodeh")).toString(),
                          Decimal::fromVariantOrZero(r.output(u"SaderehTaeedNashodeh")).toString(),
                          Decimal::fromVariantOrZero(r.output(u"SaderehTaeedShodeh")).toString()}),
             expected.mid(0, 4));
}

void TestWarehouseStock::oneWarehouseOrEvery()
{
    const QString day = QStringLiteral("14050510");
    // Warehouse 1 receives 100; warehouse 2 receives 30 and issues 10.
    const Key goods = addCase({{4, day, {{"100", "0"}}, 1}, {4, day, {{"30", "0"}}, 2}, {4, day, {{"0", "10"}}, 2}},
                              key(u"70001.999"));
    Database &d = m_db->main();
    const auto confirmedIn = [&](const QVariant &warehouse) {
        const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("sp_GetVaredehSadereh"),
                                                             {warehouse, day, QVariant::fromValue(goods), QString()});
        // Returns the error text on failure, so a failed call shows its reason in the comparison
        // below.
        return r.ok ? Decimal::fromVariantOrZero(r.output(u"VaredehTaeedShodeh")).toString() : r.error;
    };
    QCOMPARE(confirmedIn(QStringLiteral("2.101")), QStringLiteral("30"));
    QCOMPARE(confirmedIn(QStringLiteral("1.101")), QStringLiteral("100"));
    // 100 + 30 over both warehouses. The issue of 10 doesn't lower it, since this output holds
    // receipts only; it shows in the stock of warehouse 2 below, 30 - 10 = 20.
    QCOMPARE(confirmedIn(QString()), QStringLiteral("130"));
    QCOMPARE(stock::movement(d, goods, day, key(u"2.101")).stock().toString(), QStringLiteral("20"));
    // A warehouse setting that names no key is said so, not read as "every".
    QVERIFY(!Procedures::callPositional(d, QStringLiteral("sp_GetVaredehSadereh"),
                                        {QStringLiteral("انبار"), day, QVariant::fromValue(goods), QString()})
                 .ok);
}

void TestWarehouseStock::issuedSumAndNumbersOfARequest()
{
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, Date, Vaziat)"
                          " VALUES (?, 99990001, 2, '14050501', 4)"),
           {kv(u"9901.999")});
    // Three rows of one request: the first is issued by two notes, the second by one note plus a
    // void row, the third by a void row only.
    for (const char *row : {"99011.999", "99012.999", "99013.999"})
        d.exec(QStringLiteral(
                   "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Tedad, TedadTasvib) VALUES (?, ?, 10, 10)"),
               {kv(QString::fromLatin1(row)), kv(u"9901.999")});
    // Notes: 8801 later than 8802; 8803 holds only a void row; 8802 is
    // temporary but issued all the same.
    const struct {
        const char *sanad;
        int number;
        const char *date;
        int vaziyat;
    } notes[] = {
        {"8801.999", 8801, "14050520", 4}, {"8802.999", 8802, "14050505", 1}, {"8803.999", 8803, "14050501", 4}};
    for (const auto &n : notes)
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat)"
                              " VALUES (?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(n.sanad)), n.number, QString::fromLatin1(n.date), QString::fromLatin1(n.date),
                n.vaziyat});
    const struct {
        const char *sn, *sanad, *row, *out;
        bool voided;
    } rows[] = {{"880101.999", "8801.999", "99011.999", "2.5", false},
                {"880201.999", "8802.999", "99011.999", "1.5", false},
                {"880202.999", "8802.999", "99012.999", "4", false},
                {"880301.999", "8803.999", "99012.999", "9", true},
                {"880302.999", "8803.999", "99013.999", "7", true}};
    // Void rows carry 1 here and 2 in addCase; both values must keep a row from counting.
    for (const auto &r : rows)
        d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, DarkhastHaID, MeghdareSadereh,"
                              " ESVaziyat) VALUES (?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.sn)), kv(QString::fromLatin1(r.sanad)), kv(QString::fromLatin1(r.row)),
                dec(r.out), r.voided ? QVariant(1) : QVariant()});

    // 2.5 from note 8801 and 1.5 from 8802.
    QCOMPARE(stock::requestRowIssued(d, key(u"99011.999")).toString(), QStringLiteral("4"));
    QCOMPARE(stock::requestRowIssued(d, key(u"99012.999")).toString(), QStringLiteral("4"));
    // Ordered by date and not by number: 8802 is of 14050505 and 8801 of 14050520. Note 8803 has
    // the earliest date but is left out, as both its rows are void.
    QCOMPARE(stock::requestIssueNumbers(d, key(u"9901.999")), QStringLiteral("8802, 8801"));
    QCOMPARE(stock::requestIssueNumbers(d, key(u"9999.999")), QString());

    const stock::Fragment sum = stock::requestRowIssuedSql(d, QStringLiteral("h.DarkhastHaSN"));
    const stock::Fragment count = stock::requestRowIssueCountSql(d, QStringLiteral("h.DarkhastHaSN"));
    const stock::Fragment numbers = stock::requestIssueNumbersSql(d, QStringLiteral("h.DarkhastID"));
    // The parameters are joined in the order the fragments stand in the SELECT, with the request
    // key last for the WHERE. ORDER BY fixes which row the indexes below mean: 0 is 99011.999 and
    // 1 is 99012.999.
    const RecordSet rs = d.query(QStringLiteral("SELECT %1 AS Issued, %2 AS Notes, %3 AS Numbers FROM tDarkhastHa h"
                                                " WHERE h.DarkhastID = ? ORDER BY h.DarkhastHaSN")
                                     .arg(sum.text, count.text, numbers.text),
                                 sum.params + count.params + numbers.params + QVariantList{kv(u"9901.999")});
    QCOMPARE(rs.rowCount(), 3);
    QCOMPARE(rs.decimal(0, u"Issued").toString(), QStringLiteral("4"));
    QCOMPARE(rs.integer(0, u"Notes"), qint64(2));
    // The void row of 9 in note 8803 adds neither to the sum nor to the count of notes.
    QCOMPARE(rs.integer(1, u"Notes"), qint64(1));
    // The numbers belong to the whole request, so this row lists 8801 too, though only 8802 issued
    // it.
    QCOMPARE(rs.text(1, u"Numbers"), QStringLiteral("8802, 8801"));

    // The issue check lists every row, one whose notes are all void with 0
    // and 0.
    const stock::Fragment check = warehouse_requests::issueCheckQuery(d, key(u"9901.999"));
    const RecordSet listed = d.query(check.text, check.params);
    QStringList rowsListed;
    for (int r = 0; r < listed.rowCount(); ++r)
        rowsListed << QStringLiteral("%1 %2/%3")
                          .arg(listed.key(r, u"DarkhastHaSN").toString(), listed.decimal(r, u"SumHavaleh").toString())
                          .arg(listed.integer(r, u"CountHavaleh"));
    // Each entry reads row, issued sum / number of notes. The extra parentheses keep the macro
    // from splitting the list at its commas.
    QCOMPARE(rowsListed, (QStringList{"99011.999 4/2", "99012.999 4/1", "99013.999 0/0"}));
}

void TestWarehouseStock::showDate_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("shown");
    QTest::newRow("eight digits") << QVariant(QStringLiteral("14050922")) << QVariant(QStringLiteral("1405/09/22"));
    QTest::newRow("other text unchanged") << QVariant(QStringLiteral("050922")) << QVariant(QStringLiteral("050922"));
    // Together with the next row this keeps empty and NULL apart: empty text must come back as
    // empty text, NULL as NULL.
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << QVariant(QStringLiteral(""));
    QTest::newRow("null") << QVariant() << QVariant();
}

void TestWarehouseStock::showDate()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, shown);
    // The function name is put into the text because a name can't be a bound parameter. It is also
    // the failure message, which tells which of the two went wrong.
    for (const char *function : {"fnc_ShowDate", "formatDate"}) {
        const QVariant got =
            m_db->main().scalar(QStringLiteral("SELECT %1(CAST(? AS VARCHAR(8)))").arg(QLatin1String(function)),
                                {stored.isValid() ? stored : QVariant(QMetaType::fromType<QString>())});
        // Nullness is checked first and by itself, because toString() gives an empty string for a
        // null value too and would hide the difference.
        QVERIFY2(got.isNull() == (shown.isNull() || !shown.isValid()), function);
        if (shown.isValid())
            QVERIFY2(got.toString() == shown.toString(), function);
    }
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestWarehouseStock)
#include "tst_warehousestock.moc"
