// The purchase request report's query on both engines: what became of each
// request row (ordered in two orders, invoiced with a cancelled invoice left
// out, received through purchase permit rows with a void row and a
// temporary document left out, 0.1 + 0.2 ordered against 0.3 requested);
// its conditions (units, kinds, dates, goods and number ranges, open rows,
// "%", "_" and a quote in the description taken literally) in each layout.

#include "support/TestDb.h"

#include "db/Decimal.h"
#include "db/Key.h"
#include "requests/PurchaseRequestReport.h"

#include <QtTest>

using namespace requests::purchasereport;

Q_DECLARE_METATYPE(requests::purchasereport::Filter)

namespace {

QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
QVariant dv(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }

// Fixture (.550 keys): kinds K1 of the Tehran unit (1.101) and K2 of Qazvin
// (2.101); goods G1 (95501) and G2 (95502, a name with "%", "_" and a quote).
struct RequestRow {
    const char *name, *key, *request, *goods, *quantity;
    bool closed;
};
struct Request {
    const char *name, *key;
    int type, number, vaziat;
    const char *kind, *date;
};
const Request kRequests[] = {
    {"R1", "1.552", 1, 955001, 4, "1.550", "13700110"}, {"R2", "2.552", 5, 955002, 4, "1.550", "13700112"},
    {"R3", "3.552", 1, 955003, 1, "1.550", "13700110"}, {"R4", "4.552", 1, 955004, 4, "2.550", "13700111"},
    {"R5", "5.552", 2, 955005, 4, "1.550", "13700110"},
};
const RequestRow kRows[] = {
    {"r1", "1.553", "1.552", "1.554", "10", false}, {"r2", "2.553", "1.552", "2.554", "0.3", false},
    {"r3", "3.553", "1.552", "2.554", "5", true},   {"r4", "4.553", "1.552", nullptr, "2", false},
    {"r5", "5.553", "2.552", "1.554", "1", false},  {"r6", "6.553", "4.552", "1.554", "1", false},
    {"r7", "7.553", "3.552", "1.554", "1", false},  {"r8", "8.553", "5.552", "1.554", "1", false},
};

} // namespace

class TestPurchaseRequestReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rowFigures_data();
    void rowFigures();
    void conditions_data();
    void conditions();

private:
    QStringList lines(const Filter &filter);

    std::unique_ptr<testsupport::TestDb> m_db;
    QHash<QString, QString> m_rowNames;   // DarkhastHaSN -> fixture name
};

void TestPurchaseRequestReport::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    db::Database &d = m_db->main();
    const db::RecordSet like = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    const QVariant unit = like.value(0, 0), group = like.value(0, 1);
    const struct {
        const char *key;
        int code;
        const char16_t *name;
    } goods[] = {{"1.554", 95501, u"پيچ آزمايشي"}, {"2.554", 95502, u"مهره 5_50% 'آزمايشي'"}};
    for (const auto &g : goods)
        d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(g.key)), g.code, QString::fromUtf16(g.name), unit, group, like.value(0, 2)});
    for (const auto &[kind, link, unitKey] : {std::tuple{"1.550", "1.551", "1.101"}, std::tuple{"2.550", "2.551", "2.101"}}) {
        d.exec(QStringLiteral("INSERT INTO tTKhadamat (TKhadamatSN, Sharh) VALUES (?, ?)"),
               {kv(QString::fromLatin1(kind)), QStringLiteral("نوع آزمايشي ") + QString::fromLatin1(kind)});
        d.exec(QStringLiteral("INSERT INTO tKelvandarXTKhadamat (KelvandarXTKhadamatSN, KelvandarID, TKhadamatID)"
                              " VALUES (?, ?, ?)"),
               {kv(QString::fromLatin1(link)), kv(QString::fromLatin1(unitKey)), kv(QString::fromLatin1(kind))});
    }
    for (const Request &r : kRequests)
        d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, Date, Vaziat)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), r.number, r.type, kv(QString::fromLatin1(r.kind)),
                QString::fromLatin1(r.date), r.vaziat});
    for (const RequestRow &r : kRows) {
        m_rowNames.insert(Key::parse(QString::fromLatin1(r.key))->toString(), QString::fromLatin1(r.name));
        d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, VahedeSanjeshID,"
                              " Tedad, TedadTasvib, TavaghofeSefaresh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), kv(QString::fromLatin1(r.request)), group,
                r.goods ? kv(QString::fromLatin1(r.goods)) : QVariant(), unit, dv(r.quantity), dv(r.quantity),
                r.closed ? 1 : 0});
    }

    // Orders O1, O2: r1 ordered 4 + 6, r2 0.1 + 0.2.
    for (const auto &[key, no] : {std::pair{"1.555", "955101"}, std::pair{"2.555", "955102"}})
        d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date) VALUES (?, ?, ?, ?)"),
               {kv(QString::fromLatin1(key)), QString::fromLatin1(no), kv(u"1.101"), QStringLiteral("13700115")});
    const struct {
        const char *key, *order, *row, *quantity;
    } lines[] = {{"1.556", "1.555", "1.553", "4"}, {"2.556", "2.555", "1.553", "6"},
                 {"3.556", "1.555", "2.553", "0.1"}, {"4.556", "2.555", "2.553", "0.2"}};
    for (const auto &l : lines)
        d.exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaID, Tedad)"
                              " VALUES (?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(l.key)), kv(QString::fromLatin1(l.order)), kv(QString::fromLatin1(l.row)),
                kv(u"1.554"), dv(l.quantity)});
    // Invoices: 4 on the first line; a cancelled one (6) of 6 on the second.
    for (const auto &[key, status] : {std::pair{"1.557", "4"}, std::pair{"2.557", "6"}})
        d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, Date, Res4f) VALUES (?, ?, ?, ?)"),
               {kv(QString::fromLatin1(key)), kv(u"1.101"), QStringLiteral("13700120"), QString::fromLatin1(status)});
    d.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, SefareshHaID, Tedad) VALUES (?, ?, ?, ?),"
                          " (?, ?, ?, ?)"),
           {kv(u"1.558"), kv(u"1.557"), kv(u"1.556"), dv("4"), kv(u"2.558"), kv(u"2.557"), kv(u"2.556"), dv("6")});
    // Purchase permits of both orders, one row per line of r1; receipts: a
    // final 3 (and a void 1) on the first, a temporary 5 on the first, a
    // final 0.5 on the second, later.
    d.exec(QStringLiteral("INSERT INTO Anbar.aBarnameh (BarnamehSN, SefareshID) VALUES (?, ?), (?, ?)"),
           {kv(u"1.559"), kv(u"1.555"), kv(u"2.559"), kv(u"2.555")});
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, SefareshHaID) VALUES"
                          " (?, ?, ?), (?, ?, ?)"),
           {kv(u"1.560"), kv(u"1.559"), kv(u"1.556"), kv(u"2.560"), kv(u"2.559"), kv(u"2.556")});
    const struct {
        const char *key;
        int number;
        const char *date;
        int vaziyat;
    } documents[] = {{"1.561", 955201, "13700201", 4}, {"2.561", 955202, "13700205", 1}, {"3.561", 955203, "13700215", 4}};
    for (const auto &s : documents)
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat) VALUES (?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(s.key)), s.number, QString::fromLatin1(s.date), QString::fromLatin1(s.date),
                s.vaziyat});
    const struct {
        const char *key, *document, *permitRow, *in;
        bool voided;
    } receipts[] = {{"1.562", "1.561", "1.560", "3", false}, {"2.562", "1.561", "1.560", "1", true},
                    {"3.562", "2.561", "1.560", "5", false}, {"4.562", "3.561", "2.560", "0.5", false}};
    for (const auto &r : receipts)
        d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh,"
                              " MeghdareSadereh, ESVaziyat, RadifeBarnamehID) VALUES (?, ?, ?, ?, 0, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), kv(QString::fromLatin1(r.document)), kv(u"1.554"), dv(r.in),
                r.voided ? QVariant(1) : QVariant(), kv(QString::fromLatin1(r.permitRow))});
}

void TestPurchaseRequestReport::cleanupTestCase()
{
    m_db.reset();
}

namespace {

Filter baseFilter()
{
    Filter f;
    f.fromDate = QStringLiteral("13700101");
    f.toDate = QStringLiteral("13700131");
    f.units = {Key::parse(u"1.101").value()};
    return f;
}

} // namespace

// The lines of the report, sorted: row names (by date), "R1".. (per
// request), or "code:requested:requests:ordered" (per goods).
QStringList TestPurchaseRequestReport::lines(const Filter &filter)
{
    const db::ReportQuery q = query(m_db->main(), filter);
    const db::RecordSet rs = m_db->main().query(q.sql(), q.params());
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        switch (filter.layout) {
        case Layout::ByDate:
            out << m_rowNames.value(rs.key(r, u"DarkhastHaSN").toString(), QStringLiteral("?"));
            break;
        case Layout::PerRequest:
            out << QStringLiteral("R%1").arg(rs.value(r, u"DarkhastNO").toLongLong() - 955000);
            break;
        case Layout::PerGoods:
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(rs.value(r, u"KalaCode").toLongLong())
                       .arg(rs.decimal(r, u"DarkhastTedad").toString())
                       .arg(rs.value(r, u"CountDarkhast").toLongLong())
                       .arg(rs.decimal(r, u"SumSef").toString());
            break;
        }
    }
    out.sort();
    return out;
}

void TestPurchaseRequestReport::rowFigures_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("orders");
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("invoiced");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("receivedOn");

    QTest::newRow("two orders, a cancelled invoice, permit receipts") << "r1" << 2 << "10" << "4" << "3.5" << "13700215";
    QTest::newRow("0.1 + 0.2 ordered") << "r2" << 2 << "0.3" << "0" << "0" << "";
    QTest::newRow("nothing ordered") << "r4" << 0 << "0" << "0" << "0" << "";
}

void TestPurchaseRequestReport::rowFigures()
{
    QFETCH(QString, row);
    QFETCH(int, orders);
    QFETCH(QString, ordered);
    QFETCH(QString, invoiced);
    QFETCH(QString, received);
    QFETCH(QString, receivedOn);
    const db::ReportQuery q = query(m_db->main(), baseFilter());
    const db::RecordSet rs = m_db->main().query(q.sql(), q.params());
    int found = -1;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (m_rowNames.value(rs.key(r, u"DarkhastHaSN").toString()) == row)
            found = r;
    QVERIFY(found >= 0);
    QCOMPARE(rs.value(found, u"CountSef").toInt(), orders);
    QCOMPARE(rs.decimal(found, u"SumSef").toString(), ordered);
    QCOMPARE(rs.decimal(found, u"SumFactor").toString(), invoiced);
    QCOMPARE(rs.decimal(found, u"SumAnbar").toString(), received);
    QCOMPARE(rs.text(found, u"DateAnbar").trimmed(), receivedOn);
}

void TestPurchaseRequestReport::conditions_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("lines");

    const Filter all = baseFilter();
    // Approved purchase requests (types 1 and 5) of the unit's kinds: not
    // R3 (sent), R4 (another unit's kind), R5 (from the warehouse).
    QTest::newRow("the unit's approved rows") << all << QStringList{"r1", "r2", "r3", "r4", "r5"};
    Filter open = all;
    open.openOnly = true;
    // r1 and r2 ordered in full (0.1 + 0.2 is 0.3), r3 closed.
    QTest::newRow("open rows") << open << QStringList{"r4", "r5"};
    Filter units = all;
    units.units << Key::parse(u"2.101").value();
    QTest::newRow("two units") << units << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"};
    Filter kind = units;
    kind.kinds = {kv(u"2.550")};
    QTest::newRow("a kind") << kind << QStringList{"r6"};
    Filter noUnit = all;
    noUnit.units.clear();
    QTest::newRow("no unit") << noUnit << QStringList{};
    Filter day = all;
    day.toDate = QStringLiteral("13700110");
    QTest::newRow("dates") << day << QStringList{"r1", "r2", "r3", "r4"};
    Filter goods = all;
    goods.fromGoods = goods.toGoods = 95501;
    QTest::newRow("a goods") << goods << QStringList{"r1", "r5"};
    Filter fromGoods = all;
    fromGoods.fromGoods = 95502;
    QTest::newRow("goods from") << fromGoods << QStringList{"r2", "r3"};
    Filter number = all;
    number.fromNo = number.toNo = 955002;
    QTest::newRow("a request number") << number << QStringList{"r5"};
    for (const char *text : {"%", "_", "'", "5_50%"}) {
        Filter d = all;
        d.description = QString::fromLatin1(text);
        QTest::addRow("description %s", text) << d << QStringList{"r2", "r3"};
    }
    Filter wildcard = all;
    wildcard.description = QStringLiteral("5%5");
    QTest::newRow("description not a pattern") << wildcard << QStringList{};

    Filter perRequest = open;
    perRequest.layout = Layout::PerRequest;
    QTest::newRow("per request: open has no effect") << perRequest << QStringList{"R1", "R2"};
    Filter perRequestGoods = all;
    perRequestGoods.layout = Layout::PerRequest;
    perRequestGoods.fromGoods = perRequestGoods.toGoods = 95502;
    QTest::newRow("per request: goods narrow") << perRequestGoods << QStringList{"R1"};
    Filter perGoods = all;
    perGoods.layout = Layout::PerGoods;
    perGoods.fromGoods = perGoods.toGoods = 95501;
    QTest::newRow("per goods") << perGoods << QStringList{"95501:11:2:10"};
}

void TestPurchaseRequestReport::conditions()
{
    QFETCH(Filter, filter);
    QFETCH(QStringList, lines);
    QCOMPARE(this->lines(filter), lines);
}


QTEST_MAIN(TestPurchaseRequestReport)
#include "tst_purchaserequestreport.moc"
