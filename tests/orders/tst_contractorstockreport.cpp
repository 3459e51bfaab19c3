// The contractor stock reports over one contractor of the unit with its own
// warehouse party: two materials of one group and a third of another, an
// opening count, materials issued in trust and returned, and a product of
// the first material issued for recycling (weighed), returned and received
// under two structure versions. The rows per material, the four list kinds
// with their ranges, the materials account card (its balance per group is
// the contractor's stock of the group), the performance per goods and the
// structure materials of a product.

#include "support/PrintedPages.h"
#include "support/RowsDiffer.h"
#include "support/TestDb.h"

#include "db/Bind.h"
#include "db/Decimal.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "orders/contractors/ContractorStock.h"
#include "orders/contractors/ContractorStockReport.h"
#include "orders/contractors/prints/dsrPeymankarKardex.h"
#include "platform/reporting/Renderer.h"
#include "reports/ReportRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace contractors;

namespace {

using db::kv;
QVariant null()
{
    return QVariant(QMetaType::fromType<QString>());
}
Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}

const Key kFraction = Key::parse(u"0.998").value();
const Key kUnit = Key::parse(u"1.101").value();
const QString kFrom = QStringLiteral("14050101"), kTo = QStringLiteral("14051229");

// The materials statement as it was before the figures were computed once
// per contractor and material: twelve correlated figures per row. The
// reference of its result.
db::ReportQuery materialRowsPerPair(const db::Database &db, const StockPeriod &period)
{
    const QString rows = QStringLiteral("FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN"
                                        " INNER JOIN tPeymankar p ON p.TarafeSanadID = s.TarafeSanadID%3"
                                        " WHERE s.TarakoneshID IN (%4)")
                             .arg(anbarTable(db, "aRadifeSanad"), anbarTable(db, "aSanad"));
    db::ReportQuery q;
    q.select =
        QStringLiteral("c.PeymankarSN, c.PeymankarNo, c.Sharh, gg.GorooheKalaSN AS MavadGorooheKalaID,"
                       " gg.GorooheKalaCode AS MavadGorooheKalaCode, gg.Dsc AS MavadGKalaDsc, g.KalaSN AS MavadKalaID,"
                       " g.KalaCode AS MavadKalaCode, g.Dsc AS MavadKalaDsc, v.Dsc AS MavadVahed");
    q.from = QStringLiteral("(SELECT m.PeymankarID AS PeymankarSN, h.KalaID FROM tMojoodiePeymankarHa h"
                            " INNER JOIN tMojoodiePeymankar m ON h.MojoodiePeymankarID = m.MojoodiePeymankarSN"
                            " UNION SELECT p.PeymankarSN, r.KalaID %1 UNION SELECT p.PeymankarSN, l.AvaliehKalaID %2) x"
                            " INNER JOIN tPeymankar c ON c.PeymankarSN = x.PeymankarSN"
                            " INNER JOIN vw_aKala g ON g.KalaSN = x.KalaID"
                            " INNER JOIN vw_aGorooheKala gg ON gg.GorooheKalaSN = g.GorooheKalaID"
                            " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = g.VahedeSanjeshID")
                 .arg(QString(rows).arg(
                          QString(), QStringLiteral("%1, %2").arg(warehouse::TrustIssue).arg(warehouse::TrustReturn)),
                      QString(rows).arg(QStringLiteral(" INNER JOIN tSakhtar w ON w.KalaID = r.KalaID"
                                                       " INNER JOIN tSakhtarHa l ON l.SakhtarID = w.SakhtarSN"),
                                        QStringLiteral("%1, %2, %3")
                                            .arg(warehouse::RecyclingIssue)
                                            .arg(warehouse::ProductReturnIssue)
                                            .arg(warehouse::ContractorReceipt)));
    q.where(QStringLiteral("c.PeymankarSN IN (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?)"),
            {QVariant::fromValue(period.unit)});
    if (period.contractor.isValid() && !period.contractor.isNull())
        q.where(QStringLiteral("c.PeymankarSN = ?"), {period.contractor});
    const StockScope scope{QStringLiteral("c.PeymankarSN"), QStringLiteral("g.KalaSN"), period.from, period.to, {}, {}};
    const auto figure = [&](const db::stock::Fragment &f, const char *column) {
        q.selectAlso(f.text + QStringLiteral(" AS ") + QString::fromLatin1(column), f.params);
    };
    figure(openingStockSql(db, scope), "SumMojoodi");
    figure(movementSql(db, Movement::MaterialsInTrust, scope), "SumHavalehMavad");
    figure(movementSql(db, Movement::MaterialsReturned, scope), "SumBargashtMavad");
    const struct {
        Movement movement;
        Measure measure;
        const char *column;
    } products[] = {
        {Movement::ProductsToRecycle, Measure::Weighed, "MavadBaziaft"},
        {Movement::ProductsReturned, Measure::Weighed, "MavadBargasht"},
        {Movement::ProductsReceived, Measure::Weighed, "MasrafMavad"},
        {Movement::ProductsToRecycle, Measure::Structure, "MavadBaziaftSakhtar"},
        {Movement::ProductsReturned, Measure::Structure, "MavadBargashtSakhtar"},
        {Movement::ProductsReceived, Measure::Structure, "MasrafMavadSakhtar"},
        {Movement::ProductsToRecycle, Measure::Approximate, "MavadBaziaftTaghrib"},
        {Movement::ProductsReturned, Measure::Approximate, "MavadBargashtTaghrib"},
        {Movement::ProductsReceived, Measure::Approximate, "MasrafMavadTaghrib"},
    };
    for (const auto &p : products)
        figure(materialInProductsSql(db, p.movement, p.measure, scope), p.column);
    db::ReportQuery out = db::ReportQuery::over(q, QStringLiteral("f"));
    out.select = QStringLiteral(
        "f.*, f.SumMojoodi + f.SumHavalehMavad - f.SumBargashtMavad + f.MavadBaziaft + f.MavadBargasht"
        " - f.MasrafMavad AS MojoodiPeymankar, f.SumMojoodi + f.SumHavalehMavad - f.SumBargashtMavad"
        " + f.MavadBaziaftSakhtar + f.MavadBargashtSakhtar - f.MasrafMavadSakhtar AS MojoodiPeymankarSakhtar");
    QStringList any;
    for (const QString &c : materialFigureColumns())
        any << QStringLiteral("f.%1 <> 0").arg(c);
    out.where(any.join(QStringLiteral(" OR ")));
    return out;
}
} // namespace

Q_DECLARE_METATYPE(StockDisplay)
Q_DECLARE_METATYPE(StockCalculation)

class TestContractorStockReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void materialRow();
    void materialRowsAsPerPair();
    void listKinds_data();
    void listKinds();
    void cardBalanceIsStock();
    void performance();
    void structureMaterials();

private:
    db::Database &db() { return m_db->main(); }
    Key next() { return Key::compose(++m_serial, kFraction); }
    void addRow(int kind, Key goods, int quantity, const QString &date, const QVariant &grams = null());
    StockPeriod period() const { return {kUnit, kv(m_contractor), kFrom, kTo}; }
    db::RecordSet run(const db::ReportQuery &q) { return db().query(q.sql(), q.params()); }
    // The row of `rows` whose `column` is `key`; -1 when none.
    static int rowOf(const db::RecordSet &rows, QStringView column, Key key)
    {
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.key(r, column) == key)
                return r;
        return -1;
    }
    static Decimal figure(const db::RecordSet &rows, int row, QStringView column)
    {
        return Decimal::fromVariantOrZero(rows.value(row, column));
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    qint64 m_serial = 59500;
    Key m_contractor, m_party, m_product, m_a, m_b, m_c;
    Key m_group1, m_group2;
    qint64 m_codeA = 0, m_codeC = 0;
    qint64 m_groupCode1 = 0, m_groupCode2 = 0;
};

void TestContractorStockReport::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // Two goods of one group (A and B) and one of another (C); a product
    // without a structure of the demo's that is none of them.
    const db::RecordSet pair =
        db().query(QStringLiteral("SELECT g.GorooheKalaID, MIN(g.KalaSN) AS A, MAX(g.KalaSN) AS B FROM Anbar.aKala g"
                                  " WHERE g.KalaSN NOT IN (SELECT KalaID FROM tSakhtar)"
                                  " GROUP BY g.GorooheKalaID HAVING COUNT(*) >= 3 ORDER BY g.GorooheKalaID LIMIT 1"));
    QCOMPARE(pair.rowCount(), 1);
    m_group1 = pair.key(0, u"GorooheKalaID");
    m_a = pair.key(0, u"A");
    m_b = pair.key(0, u"B");
    m_product =
        db().query(QStringLiteral("SELECT MIN(KalaSN) AS K FROM Anbar.aKala WHERE GorooheKalaID = ?"
                                  " AND KalaSN <> ? AND KalaSN <> ? AND KalaSN NOT IN (SELECT KalaID FROM tSakhtar)"),
                   {kv(m_group1), kv(m_a), kv(m_b)})
            .key(0, u"K");
    const db::RecordSet other =
        db().query(QStringLiteral("SELECT MIN(KalaSN) AS C FROM Anbar.aKala WHERE GorooheKalaID <> ?"), {kv(m_group1)});
    m_c = other.key(0, u"C");
    m_group2 = db().query(QStringLiteral("SELECT GorooheKalaID FROM Anbar.aKala WHERE KalaSN = ?"), {kv(m_c)})
                   .key(0, u"GorooheKalaID");
    const auto code = [this](const char *sql, Key k) {
        return db().scalar(QString::fromLatin1(sql), {kv(k)}).toLongLong();
    };
    // Codes of A and C of different lengths: as numbers A's is below C's,
    // as texts above it.
    for (const auto &[goods, number] : {std::pair{m_a, qint64(9000095)}, std::pair{m_c, qint64(10000001)}})
        db().exec(QStringLiteral("UPDATE Anbar.aKala SET KalaCode = ? WHERE KalaSN = ?"), {number, kv(goods)});
    m_codeA = code("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?", m_a);
    m_codeC = code("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?", m_c);
    m_groupCode1 = code("SELECT GorooheKalaCode FROM Anbar.aGorooheKala WHERE GorooheKalaSN = ?", m_group1);
    m_groupCode2 = code("SELECT GorooheKalaCode FROM Anbar.aGorooheKala WHERE GorooheKalaSN = ?", m_group2);

    // The contractor of the unit, with a party of its own.
    m_party = next();
    demo::insert(db(), QStringLiteral("Anbar.aTarafeSanad"),
                 {QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc")},
                 {kv(m_party), int(m_serial), QStringLiteral("طرف آزمون")});
    m_contractor = next();
    db().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, IsPeymankar, TarafeSanadID)"
                             " VALUES (?, ?, ?, 1, ?)"),
              {kv(m_contractor), 9959, QStringLiteral("پيمانكار آزمون"), kv(m_party)});
    db().exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                             " VALUES (?, ?, ?, 1)"),
              {kv(next()), kv(kUnit), kv(m_contractor)});

    // Final versions of the product from 1404/06/01 (20 g, 22 g
    // approximate, half of it A) and from 1405/06/01 (30 g, 33 g, 40
    // percent A).
    struct Version {
        int number;
        const char *from;
        int grams, approximate, percent;
    };
    for (const Version &v : {Version{1, "14040601", 20, 22, 50}, Version{2, "14050601", 30, 33, 40}}) {
        const Key version = next();
        db().exec(
            QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vazn, Taghrib, Vaziat, IsDone)"
                           " VALUES (?, ?, ?, ?, ?, ?, 4, 4)"),
            {kv(version), kv(m_product), v.number, QString::fromLatin1(v.from), v.grams, v.approximate});
        db().exec(QStringLiteral(
                      "INSERT INTO tSakhtarHa (SakhtarHaSN, SakhtarID, AvaliehKalaID, Meghdar) VALUES (?, ?, ?, ?)"),
                  {kv(next()), kv(version), kv(m_a), v.percent});
    }

    // A final opening count: 100 of A, 30 of C.
    const Key count = next();
    db().exec(QStringLiteral("INSERT INTO tMojoodiePeymankar (MojoodiePeymankarSN, PeymankarID, Date, Res2f, Shomareh)"
                             " VALUES (?, ?, ?, 4, ?)"),
              {kv(count), kv(m_contractor), QStringLiteral("14050102"), int(m_serial)});
    for (const auto &[goods, quantity] : {std::pair{m_a, 100}, std::pair{m_c, 30}})
        db().exec(QStringLiteral(
                      "INSERT INTO tMojoodiePeymankarHa (MojoodiePeymankarHaSN, MojoodiePeymankarID, KalaID, Meghdar)"
                      " VALUES (?, ?, ?, ?)"),
                  {kv(next()), kv(count), kv(goods), quantity});

    using namespace warehouse;
    addRow(TrustIssue, m_a, 50, QStringLiteral("14050201"));
    addRow(TrustReturn, m_a, 20, QStringLiteral("14050301"));
    addRow(TrustIssue, m_b, 8, QStringLiteral("14050301"));
    addRow(TrustIssue, m_c, 5, QStringLiteral("14050301"));
    // 100 pieces weighed at 2500 g under version 1; 100 returned and 50
    // received under version 2, not weighed.
    addRow(RecyclingIssue, m_product, 100, QStringLiteral("14050401"), QStringLiteral("2500"));
    addRow(ProductReturnIssue, m_product, 100, QStringLiteral("14050701"));
    addRow(ContractorReceipt, m_product, 50, QStringLiteral("14050801"));
}

void TestContractorStockReport::addRow(int kind, Key goods, int quantity, const QString &date, const QVariant &grams)
{
    const Key document = next();
    const bool received = kind < 100;
    demo::insert(db(), QStringLiteral("Anbar.aSanad"),
                 {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                  QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("TarafeSanadID"),
                  QStringLiteral("Vaziyat")},
                 {kv(document), m_serial, date, date, kind, kv(m_party), 4});
    demo::insert(db(), QStringLiteral("Anbar.aRadifeSanad"),
                 {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                  QStringLiteral("MeghdareVaredeh"), QStringLiteral("MeghdareSadereh"), QStringLiteral("Vazn")},
                 {kv(next()), kv(document), kv(goods), received ? quantity : 0, received ? 0 : quantity, grams});
}

void TestContractorStockReport::materialRow()
{
    const db::RecordSet rows = run(materialStockRows(db(), period()));
    // A, B and C; the product itself is no material of the contractor.
    QCOMPARE(rows.rowCount(), 3);
    QCOMPARE(rowOf(rows, u"MavadKalaID", m_product), -1);
    const int a = rowOf(rows, u"MavadKalaID", m_a);
    QVERIFY(a >= 0);
    QCOMPARE(rows.text(a, u"Sharh"), QStringLiteral("پيمانكار آزمون"));
    QCOMPARE(rows.key(a, u"MavadGorooheKalaID"), m_group1);
    // Recycling: 2500 g weighed x 50% = 1.25, by the structure 100 x 20 g x
    // 50% = 1, approximately 1.1; returned under version 2: 100 x 30 g x 40%
    // = 1.2 (approximately 1.32); received: 50 x 30 g x 40% = 0.6 (0.66).
    const QList<std::pair<const char16_t *, const char *>> expected = {
        {u"SumMojoodi", "100"},
        {u"SumHavalehMavad", "50"},
        {u"SumBargashtMavad", "20"},
        {u"MavadBaziaft", "1.25"},
        {u"MavadBargasht", "1.2"},
        {u"MasrafMavad", "0.6"},
        {u"MavadBaziaftSakhtar", "1"},
        {u"MavadBargashtSakhtar", "1.2"},
        {u"MasrafMavadSakhtar", "0.6"},
        {u"MavadBaziaftTaghrib", "1.1"},
        {u"MavadBargashtTaghrib", "1.32"},
        {u"MasrafMavadTaghrib", "0.66"},
        {u"MojoodiPeymankar", "131.85"},
        {u"MojoodiPeymankarSakhtar", "131.6"},
    };
    for (const auto &[column, value] : expected)
        QVERIFY2(figure(rows, a, column) == dec(value),
                 qPrintable(QString::fromUtf16(column) + u' ' + figure(rows, a, column).toString()));
    // Another contractor asked for: none of these rows.
    StockPeriod other = period();
    other.contractor =
        db().scalar(QStringLiteral("SELECT MIN(PeymankarID) FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                                   " AND PeymankarID <> ?"),
                    {kv(kUnit), kv(m_contractor)});
    QCOMPARE(rowOf(run(materialStockRows(db(), other)), u"PeymankarSN", m_contractor), -1);
}

// The figures computed once per contractor and material give every row the
// per-pair statement gave, over this contractor's period and over the
// demo's contractors of every unit.
void TestContractorStockReport::materialRowsAsPerPair()
{
    const auto same = [&](const StockPeriod &p, const char *what) {
        db::ReportQuery expected = db::ReportQuery::over(materialRowsPerPair(db(), p), QStringLiteral("e"));
        expected.select = QStringLiteral("e.*");
        expected.orderBy = QStringLiteral("e.PeymankarSN, e.MavadKalaID");
        db::ReportQuery actual = db::ReportQuery::over(materialStockRows(db(), p), QStringLiteral("e"));
        actual.select = expected.select;
        actual.orderBy = expected.orderBy;
        const QString difference = testsupport::rowsDiffer(
            run(expected), run(actual),
            materialFigureColumns() << QStringLiteral("MojoodiPeymankar") << QStringLiteral("MojoodiPeymankarSakhtar"));
        QVERIFY2(difference.isEmpty(), qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") + difference));
    };
    same(period(), "the contractor");
    QVERIFY(run(materialStockRows(db(), period())).rowCount() > 0);
    const db::RecordSet units = db().query(QStringLiteral("SELECT DISTINCT KelvandarID FROM tKelvandarXPeymankar"));
    for (int u = 0; u < units.rowCount(); ++u)
        same({units.key(u, u"KelvandarID"), QVariant(), QStringLiteral("00000000"), QStringLiteral("14101229")},
             "the demo");
}

void TestContractorStockReport::listKinds_data()
{
    QTest::addColumn<StockDisplay>("display");
    QTest::addColumn<StockCalculation>("calculation");
    QTest::addColumn<bool>("groupTwoOnly"); // group range from the second group's code
    QTest::addColumn<bool>("goodsUpToA");   // goods range up to A's code (by goods only)
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstGroupStock"); // empty: the first group is not listed
    using D = StockDisplay;
    using C = StockCalculation;
    // The first group: A 131.85 and B 8; the second: C 35.
    QTest::newRow("summary by group") << D::Summary << C::ByGroup << false << false << 2 << "139.85";
    QTest::newRow("detail by group") << D::Detail << C::ByGroup << false << false << 2 << "139.85";
    QTest::newRow("summary by goods") << D::Summary << C::ByGoods << false << false << 3 << "131.85";
    QTest::newRow("detail by goods, up to A") << D::Detail << C::ByGoods << false << true << 1 << "131.85";
    QTest::newRow("by group, from the second group") << D::Summary << C::ByGroup << true << false << 1 << "";
}

void TestContractorStockReport::listKinds()
{
    QFETCH(StockDisplay, display);
    QFETCH(StockCalculation, calculation);
    QFETCH(bool, groupTwoOnly);
    QFETCH(bool, goodsUpToA);
    QFETCH(int, rows);
    QFETCH(QString, firstGroupStock);
    MaterialStockFilter f{period(), {}, {}, {}, {}, display, calculation};
    if (groupTwoOnly)
        f.fromGroup = f.toGroup = m_groupCode2;
    if (goodsUpToA) {
        f.fromGoods = m_codeA;
        f.toGoods = m_codeA;
    }
    const db::RecordSet list = run(materialStockQuery(db(), f));
    QCOMPARE(list.rowCount(), rows);
    // One column per caption after the fixed one.
    QCOMPARE(list.columnCount(), materialStockCaptions(display, calculation).size() - 1);
    // By goods, the first group's row of A.
    const int first = calculation == StockCalculation::ByGoods ? rowOf(list, u"MavadKalaID", m_a)
                                                               : rowOf(list, u"MavadGorooheKalaID", m_group1);
    if (firstGroupStock.isEmpty()) {
        QCOMPARE(first, -1);
        return;
    }
    QVERIFY(first >= 0);
    QCOMPARE(figure(list, first, u"MojoodiPeymankar"), Decimal::parse(firstGroupStock).value());
    if (display == StockDisplay::Detail)
        QCOMPARE(figure(list, first, u"SumMojoodi"), dec("100"));
}

void TestContractorStockReport::cardBalanceIsStock()
{
    // The card prints over the detail list by group.
    const MaterialStockFilter f{period(), {}, {}, {}, {}, StockDisplay::Detail, StockCalculation::ByGroup};
    const db::ReportQuery q = materialStockQuery(db(), f);
    const db::RecordSet list = run(q);
    QCOMPARE(list.rowCount(), 2);
    reports::ReportContext context;
    context.database = &db();
    context.userName = QStringLiteral("كاربر آزمون");
    const reporting::Document card = reporting::Renderer::render(
        dsrPeymankarKardex(context, QStringLiteral("1405/01/01"), QStringLiteral("1405/12/29")), list);
    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(testsupport::pdfText(card, dir.filePath(QStringLiteral("card.pdf")), &text, &error), qPrintable(error));
    // The PDF holds the dates and figures; the Persian texts are read from the pages.
    for (const QString &t : {QStringLiteral("1405/12/29"), QStringLiteral("160.45"), QStringLiteral("139.85")})
        QVERIFY2(text.isEmpty() || text.contains(t), qPrintable(t));
    const QStringList texts = testsupport::pageTexts(card);
    for (const QString &caption :
         {QStringLiteral("كارت حساب مواد اماني نزد پيمانكار"), QStringLiteral("پيمانكار آزمون"),
          QStringLiteral("كاربر آزمون"), QStringLiteral("مجموع ارسال جهت بازيافت")})
        QVERIFY2(texts.contains(caption), qPrintable(caption));
    // The page is drawn as the PDF shows it.
    const QString differs = testsupport::pdfPageDiffers(card, dir.filePath(QStringLiteral("card.pdf")));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // Every field is a column of the list.
    QCOMPARE(card.unknownColumns, QStringList());

    // Under each group, on the line of its caption from the right: in, out
    // and the balance, which is the group's stock.
    QStringList footers;
    for (const reporting::Page &page : card.pages)
        for (const reporting::PageItem &caption : page.items) {
            if (caption.text != u"مجموع وارده صادره - موجودي")
                continue;
            QList<const reporting::PageItem *> line;
            for (const reporting::PageItem &item : page.items)
                if (item.kind == reporting::PageItem::Kind::Text && &item != &caption
                    && qAbs(item.rect.top() - caption.rect.top()) < 1)
                    line << &item;
            std::sort(line.begin(), line.end(),
                      [](const auto *x, const auto *y) { return x->rect.left() > y->rect.left(); });
            QStringList texts;
            for (const auto *item : line)
                texts << item->text;
            footers << texts.join(u' ');
        }
    // The first group: in 100 + 58 + 1.25 + 1.2, out 20 + 0.6; the second: in 30 + 5.
    const int first = rowOf(list, u"MavadGorooheKalaID", m_group1);
    QCOMPARE(figure(list, first, u"MojoodiPeymankar"), dec("139.85"));
    QCOMPARE(figure(list, 1 - first, u"MojoodiPeymankar"), dec("35"));
    QStringList expected{QStringLiteral("160.45 20.6 139.85"), QStringLiteral("35 0 35")};
    if (first == 1)
        std::swap(expected[0], expected[1]);
    QCOMPARE(footers, expected);
}

void TestContractorStockReport::performance()
{
    PerformanceFilter f{period(), {}, {}, {}, {}};
    db::RecordSet rows = run(performanceQuery(db(), f));
    // A, B, C and the product.
    QCOMPARE(rows.rowCount(), 4);
    QCOMPARE(rows.columnCount(), performanceCaptions().size() - 1);
    const int product = rowOf(rows, u"KalaID", m_product);
    QVERIFY(product >= 0);
    QCOMPARE(rows.key(product, u"TarafeSanadID"), m_party);
    QCOMPARE(figure(rows, product, u"SumHavalehBaziaftMahsool"), dec("100"));
    QCOMPARE(figure(rows, product, u"SumHavalehBaziaftMahsoolVazn"), dec("2500"));
    QCOMPARE(figure(rows, product, u"SumHavalehBargashtMahsool"), dec("100"));
    QCOMPARE(figure(rows, product, u"SumHavalehBargashtMahsoolVazn"), dec("0"));
    QCOMPARE(figure(rows, product, u"SumResidMahsool"), dec("50"));
    const int a = rowOf(rows, u"KalaID", m_a);
    QCOMPARE(figure(rows, a, u"SumMojoodi"), dec("100"));
    QCOMPARE(figure(rows, a, u"SumHavalehMavad"), dec("50"));
    QCOMPARE(figure(rows, a, u"SumBargashtMavad"), dec("20"));

    // The groups' range: the second group alone is C.
    f.fromGroup = f.toGroup = m_groupCode2;
    rows = run(performanceQuery(db(), f));
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.key(0, u"KalaID"), m_c);
    // Only a "to" goods code: the goods up to it, codes as numbers.
    f = PerformanceFilter{period(), {}, {}, {}, QString::number(m_codeC)};
    rows = run(performanceQuery(db(), f));
    QCOMPARE(rows.rowCount(), 4);
    // Only a "from" goods code: A and C, whose codes are the largest.
    f = PerformanceFilter{period(), {}, {}, QString::number(m_codeA), {}};
    rows = run(performanceQuery(db(), f));
    QCOMPARE(rows.rowCount(), 2);
    QVERIFY(rowOf(rows, u"KalaID", m_a) >= 0);
    QVERIFY(rowOf(rows, u"KalaID", m_c) >= 0);
}

void TestContractorStockReport::structureMaterials()
{
    // Bottles and caps have structure materials; raw materials do not.
    QVERIFY(hasMaterialStructure(kv(Key::parse(u"7.101").value())));
    QVERIFY(hasMaterialStructure(kv(Key::parse(u"8.101").value())));
    QVERIFY(!hasMaterialStructure(kv(Key::parse(u"1.101").value())));

    db::RecordSet rows = run(structureQuery(db(), period(), kv(m_contractor), kv(m_product)));
    QCOMPARE(rows.columnCount(), structureCaptions().size() - 1);
    // Version 1 counts the recycling, version 2 the return and the receipt.
    QCOMPARE(rows.rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(rows.key(r, u"MavadKalaID"), m_a);
        const bool first = rows.value(r, u"Noskheh").toInt() == 1;
        QCOMPARE(figure(rows, r, u"Darsad"), dec(first ? "50" : "40"));
        QCOMPARE(figure(rows, r, u"MavadBaziaft"), dec(first ? "1.25" : "0"));
        QCOMPARE(figure(rows, r, u"MavadBaziaftSakhtar"), dec(first ? "1" : "0"));
        QCOMPARE(figure(rows, r, u"MavadBargashtSakhtar"), dec(first ? "0" : "1.2"));
        QCOMPARE(figure(rows, r, u"MasrafMavadTaghrib"), dec(first ? "0" : "0.66"));
    }
    // No product asked for (a raw-material row): nothing.
    QCOMPARE(run(structureQuery(db(), period(), kv(m_contractor), QVariant())).rowCount(), 0);
}

QTEST_MAIN(TestContractorStockReport)
#include "tst_contractorstockreport.moc"
