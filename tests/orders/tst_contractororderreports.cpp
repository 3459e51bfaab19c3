// The order reports for contractors over small orders of a contractor of
// their own (each case makes one): the cap and bottle differences (Dif,
// takhir and the amount per receipt row; void rows, temporary receipts and
// temporary orders left out; the lines no receipt names), the consumption of
// materials by the structure in force with the contractor's stock of the
// material and of its group, the orders per contractor by status, the
// orders against their receipts and the delivery-plan rows. Then the six
// layouts over the demo's orders, rendered to PDF and read back, and one as
// an Excel workbook.

#include "support/GoodsCodes.h"
#include "support/PrintedPages.h"
#include "support/RowsDiffer.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"

#include "db/Bind.h"
#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "orders/contractors/ContractorStock.h"
#include "orders/contractors/OrderReports.h"
#include "orders/contractors/prints/dsrOrderReports.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Renderer.h"
#include "reports/ReportRegistry.h"
#include "reports/reportsetting.h"
#include "structures/VersionInForce.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace contractors;

namespace {

using db::kv;
// The text has to be a well-formed decimal: value() is taken without a check, so this is for
// literals in the cases and not for data that may fail to parse.
Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// The fraction part that next() gives each key it composes; only the serial before it changes from
// row to row.
const Key kFraction = Key::parse(u"0.997").value();
// Contractors are linked to this unit, their orders are stored under it and filterFor() asks for
// it, so the three must keep using the same key.
const Key kUnit = Key::parse(u"1.101").value();
// Jalali dates as eight digits, year first, so comparing them as text also puts them in date
// order. The order date lies inside the range of filterFor(), and the planned day is the one from
// which the expected delays are counted.
const QString kOrderDate = QStringLiteral("14050110"), kPlanned = QStringLiteral("14050301");

// A receipt of an order line: its date, quantity, whether its row is void
// and whether its document is final.
struct Receipt {
    // Eight digits like the other dates; addReceipt() stores it both as the document's date and as
    // its effective date.
    QString date;
    int quantity;
    // Ends up on the receipt's row as ESVaziyat 1; a row that is not void gets a null there.
    bool isVoid = false;
    // Ends up on the document as Vaziyat, 4 when final and 1 when temporary. The order of the
    // fields matters, because the cases fill this struct by position.
    bool final = true;
};

// The consumption statement as it was before the contractor's stock was
// computed once per contractor and goods: six correlated figures per row for
// the material, and again per goods of its group. The reference of its result.
db::stock::Fragment stockOfOnePair(const db::Database &db, const StockScope &s)
{
    // What puts material into the contractor's hands is added and what takes it out is subtracted.
    // Products count by the material in them: those sent to the contractor add to the stock, those
    // received from the contractor lower it.
    const std::pair<db::stock::Fragment, char> parts[] = {
        {openingStockSql(db, s), '+'},
        {movementSql(db, Movement::MaterialsInTrust, s), '+'},
        {movementSql(db, Movement::MaterialsReturned, s), '-'},
        {materialInProductsSql(db, Movement::ProductsToRecycle, Measure::Weighed, s), '+'},
        {materialInProductsSql(db, Movement::ProductsReturned, Measure::Weighed, s), '+'},
        {materialInProductsSql(db, Movement::ProductsReceived, Measure::Weighed, s), '-'},
    };
    // The text and its parameters grow in the same step, because the placeholders are bound by
    // position; a part appended to one but not to the other would shift every value after it.
    db::stock::Fragment sum;
    for (const auto &[f, sign] : parts) {
        // The first part is written without its sign, so the list above has to begin with an added
        // figure.
        sum.text += sum.text.isEmpty() ? f.text : QStringLiteral(" %1 %2").arg(QChar::fromLatin1(sign), f.text);
        sum.params << f.params;
    }
    // The brackets keep the sum whole when a caller puts it inside a larger expression.
    sum.text = u'(' + sum.text + u')';
    return sum;
}

// Builds the expected side of consumptionAsPerRow(): the same filter goes through this statement
// and through consumptionQuery(), and the rows must agree. A change to what the report means has
// to be made here as well.
db::ReportQuery consumptionPerRow(const db::Database &db, const OrderReportFilter &f)
{
    db::ReportQuery q;
    // The weight on the order line wins over the weight in the structure. Dividing by 100000 turns
    // grams into kilograms (1000) and takes the percentage (100): 500 pieces x 20 g x 60 / 100000
    // = 6.
    q.select =
        QStringLiteral("o.SefareshSN, o.SefareshNO AS SefareshNo, fnc_ShowDate(o.Date) AS SefareshDate, o.Date AS SfDt,"
                       " pc.PeymankarSN, pc.Sharh AS Peymankar, pc.Sharh AS Pemankar, mk.KalaCode, mk.Dsc AS KalaDsc,"
                       " mg.GorooheKalaCode, mg.Dsc AS GKalaDsc, sh.Res1f AS Tozih,"
                       " ROUND(sh.Tedad * COALESCE(sh.Vazn, sv.Vazn) * sl.Meghdar / 100000.0, 4) AS Meghdar");
    // The scope holds column names of the outer query and not values, which ties the stock figures
    // to the contractor and material of each row. Movements are bounded by the filter's today, not
    // by the order's date.
    StockScope scope{QStringLiteral("o.PeymankarID"), QStringLiteral("mk.KalaSN"), QStringLiteral("00000000"), f.today};
    const db::stock::Fragment material = stockOfOnePair(db, scope);
    q.selectAlso(material.text + QStringLiteral(" AS mandeh1"), material.params);
    // The same scope now points at the goods of the inner query over the group, so the six figures
    // are worked out again for each goods there.
    scope.goodsColumn = QStringLiteral("gk.KalaSN");
    const db::stock::Fragment group = stockOfOnePair(db, scope);
    // The group's figure runs over all goods with the material's group, the material itself
    // included. With 40 of the material and 15 of its sibling it comes to 55.
    q.selectAlso(QStringLiteral("(SELECT %1 FROM vw_aKala gk WHERE gk.GorooheKalaID = mk.GorooheKalaID) AS MandehG")
                     .arg(db::stock::roundedSumSql(group.text)),
                 group.params);
    // An order line yields one row per material of its structure. The inner joins drop a line
    // whose goods has no structure, while a missing unit of measure does not cost the row.
    q.from = QStringLiteral("tSefaresh o INNER JOIN tSefareshHa sh ON sh.SefareshID = o.SefareshSN"
                            " INNER JOIN tPeymankar pc ON pc.PeymankarSN = o.PeymankarID"
                            " INNER JOIN vw_aKala k ON k.KalaSN = sh.KalaID"
                            " LEFT JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID"
                            " INNER JOIN tSakhtar sv ON sv.KalaID = sh.KalaID"
                            " INNER JOIN tSakhtarHa sl ON sl.SakhtarID = sv.SakhtarSN"
                            " INNER JOIN vw_aKala mk ON mk.KalaSN = sl.AvaliehKalaID"
                            " INNER JOIN vw_aGorooheKala mg ON mg.GorooheKalaSN = mk.GorooheKalaID");
    // The version is chosen by the order's date and not by today, so a structure that takes effect
    // later leaves the consumption of earlier orders as it was.
    const db::stock::Fragment version =
        structures::versionInForceSql(db, structures::Operand::column(QStringLiteral("sh.KalaID")),
                                      structures::Operand::column(QStringLiteral("o.Date")));
    // The join brings in every version of the goods' structure, and this condition keeps the one
    // in force. Where no version is in force the comparison is not true and the line drops out.
    q.where(QStringLiteral("sv.SakhtarSN = ") + version.text, version.params);
    // Only orders of status 4 count, and only goods of the two kinds that the bottles of these
    // cases are taken from.
    q.where(QStringLiteral("o.Res2f = 4 AND k.NoeKalaID IN (7.101, 8.101)"));
    q.where(QStringLiteral("o.KelvandarID = ? AND o.NoeSefaresh <> 1"), {QVariant::fromValue(f.unit)});
    // An invalid or empty bound adds no condition, which leaves that side of the range open. Both
    // ends are inclusive, so equal bounds select a single value.
    const auto range = [&](const QString &column, const QVariant &from, const QVariant &to) {
        if (from.isValid() && !from.toString().isEmpty())
            q.where(column + QStringLiteral(" >= ?"), {from});
        if (to.isValid() && !to.toString().isEmpty())
            q.where(column + QStringLiteral(" <= ?"), {to});
    };
    range(QStringLiteral("o.Date"), f.from, f.to);
    // Without a contractor in the filter the statement covers all contractors of the unit.
    if (f.contractor.isValid())
        q.where(QStringLiteral("o.PeymankarID = ?"), {f.contractor});
    range(QStringLiteral("mg.GorooheKalaCode"), f.fromGroup, f.toGroup);
    range(QStringLiteral("mk.KalaCode"), f.fromGoods, f.toGoods);
    q.orderBy = QStringLiteral("pc.PeymankarSN, mk.KalaCode, o.Date, o.SefareshSN");
    return q;
}
} // namespace

// Lets a Receipt travel in a QVariant, as the data table and QFETCH need. It stands outside the
// unnamed namespace because the macro specialises a template of Qt's at global scope.
Q_DECLARE_METATYPE(Receipt)

class TestContractorOrderReports : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and then calls them in the order of declaration,
    // each once per row of its _data slot. Rows stored by one case are still there for the next,
    // so counts are only meaningful for a contractor of the case's own.
    void initTestCase();
    void differences_data();
    void differences();
    void unreferencedLines();
    void differencePerLine_data();
    void differencePerLine();
    void consumption();
    void consumptionAsPerRow();
    void ordersPerContractor_data();
    void ordersPerContractor();
    void ordersAgainstReceipts();
    void dailyOrders();
    void dailyOrdersByGoodsCode_data();
    void dailyOrdersByGoodsCode();
    void pageBreaksOfOrdersAgainstReceipts();
    void layouts_data();
    void layouts();

private:
    // Usable only once initTestCase() has created the database; the reference belongs to m_db.
    db::Database &db() { return m_db->main(); }
    // Advances m_serial first, so right after the call m_serial is the serial of the key just
    // returned. The helpers rely on this when they store m_serial as a number or code of the same
    // row.
    Key next() { return Key::compose(++m_serial, kFraction); }
    // Makes the party, the contractor that points to it and the contractor's link to kUnit. Orders
    // name the contractor, warehouse documents name the party.
    Key addContractor();
    // A final (else temporary) warehouse document of the contractor's party
    // of a kind with one row of the goods; a void row when `isVoid`.
    void addMovement(Key contractor, int kind, const QString &date, Key goods, const char *column,
                     const QVariant &quantity, const QVariant &grams = {}, bool final = true, bool isVoid = false);
    // A line of a bottle order (status 4 final) of the contractor, with one
    // planned delivery on kPlanned; its permit row when `permit`.
    Key addLine(Key contractor, const char *quantity, const char *price, int status = 4, Key *permitRow = nullptr,
                Key goods = {});
    // Stores a purchase receipt of m_bottle that reaches the order line through the permit row, so
    // permitRow must come from an addLine() call that asked for one.
    void addReceipt(Key contractor, Key permitRow, const Receipt &r);
    OrderReportFilter filterFor(Key contractor) const
    {
        // The range covers the order date, the planned deliveries and the receipts of the cases.
        // Today is ten days after kPlanned, which is where the delay of lines with no receipt
        // comes from.
        OrderReportFilter f;
        f.unit = kUnit;
        f.contractor = kv(contractor);
        f.from = QStringLiteral("14050101");
        f.to = QStringLiteral("14051229");
        f.today = QStringLiteral("14050311");
        return f;
    }

    // Empty until initTestCase() runs; every helper reaches the database through it.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Shared by all cases and never set back, so no two rows made through next() get the same key.
    // The first key has the serial 59701.
    qint64 m_serial = 59700;
    // Found once by initTestCase() and then only read: the bottle ordered by default, the material
    // in its structure and another goods of the material's group.
    Key m_bottle, m_material, m_sibling;
};

void TestContractorOrderReports::initTestCase()
{
    // Has to come first, as db() dereferences this pointer.
    m_db = std::make_unique<testsupport::TestDb>();
    // A bottle without a structure of the demo's; two materials of one group.
    m_bottle = db().query(QStringLiteral("SELECT MIN(KalaSN) AS K FROM Anbar.aKala WHERE NoeKalaID = 7.101"
                                         " AND KalaSN NOT IN (SELECT KalaID FROM tSakhtar)"))
                   .key(0, u"K");
    // At least two goods in the group make the smallest and the largest key differ, which gives a
    // material and a sibling. Sorting before the limit makes the choice the same on each run.
    const db::RecordSet pair =
        db().query(QStringLiteral("SELECT MIN(KalaSN) AS A, MAX(KalaSN) AS B FROM Anbar.aKala WHERE NoeKalaID = 1.101"
                                  " GROUP BY GorooheKalaID HAVING COUNT(*) >= 2 ORDER BY GorooheKalaID LIMIT 1"));
    m_material = pair.key(0, u"A");
    m_sibling = pair.key(0, u"B");
    // A failure here makes Qt Test skip the cases, which could not mean anything without these
    // three goods.
    QVERIFY(!m_bottle.isZero() && !m_material.isZero() && m_material != m_sibling);
    // Its structure from 1404: 20 g a piece, 60 percent the material.
    const Key version = next();
    // In force well before kOrderDate, so orders of the bottle find this version. The bottle had
    // no structure before, which leaves this as its only one.
    db().exec(
        QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vazn, Taghrib, Vaziat, IsDone)"
                       " VALUES (?, ?, 1, '14040101', 20, 21, 4, 4)"),
        {kv(version), kv(m_bottle)});
    // With 20 g a piece this single line means 12 g of the material per bottle.
    db().exec(
        QStringLiteral("INSERT INTO tSakhtarHa (SakhtarHaSN, SakhtarID, AvaliehKalaID, Meghdar) VALUES (?, ?, ?, 60)"),
        {kv(next()), kv(version), kv(m_material)});
}

Key TestContractorOrderReports::addContractor()
{
    // The party must exist before the contractor, whose row refers to it; its code is the serial
    // of its own key.
    const Key party = next();
    demo::insert(db(), QStringLiteral("Anbar.aTarafeSanad"),
                 {QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc")},
                 {kv(party), int(m_serial), QStringLiteral("طرف %1").arg(m_serial)});
    // m_serial now belongs to the contractor, so the name stored below ends in
    // contractor.serial(). ordersPerContractor() builds the expected name from that.
    const Key contractor = next();
    db().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, IsPeymankar, TarafeSanadID,"
                             " Telephone) VALUES (?, ?, ?, 1, ?, '021-5550000')"),
              {kv(contractor), int(m_serial), QStringLiteral("پيمانكار %1").arg(m_serial), kv(party)});
    // Ties the contractor to the unit that the orders and the filter use.
    db().exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                             " VALUES (?, ?, ?, 1)"),
              {kv(next()), kv(kUnit), kv(contractor)});
    return contractor;
}

Key TestContractorOrderReports::addLine(Key contractor, const char *quantity, const char *price, int status,
                                        Key *permitRow, Key goods)
{
    // Each call makes an order of its own with a single line, so two calls for one contractor give
    // two orders and not one order with two lines.
    const Key order = next();
    // The order's number is the serial of its key. It has to be stored before next() is called for
    // the line, which would move m_serial on.
    db().exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID, Res2f)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              {kv(order), QString::number(m_serial), kv(kUnit), kOrderDate, kv(contractor), status});
    const Key line = next();
    // A zero goods key stands for the default bottle. Quantity and price are handed over as text,
    // so a value like 12.5 does not pass through a binary floating-point number.
    db().exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, Tedad, Gheymat)"
                             " VALUES (?, ?, ?, ?, ?)"),
              {kv(line), kv(order), kv(goods.isZero() ? m_bottle : goods), QString::fromLatin1(quantity),
               QString::fromLatin1(price)});
    // The whole quantity is planned as one delivery from 1405/02/20 to kPlanned into warehouse
    // 2.101. dailyOrders() depends on the first day and on the warehouse.
    db().exec(QStringLiteral(
                  "INSERT INTO tZamanBandieErsal (ZamanBandieErsalSN, SefareshHaID, fDate, tDate, Meghdar, AnbarID)"
                  " VALUES (?, ?, '14050220', ?, ?, ?)"),
              {kv(next()), kv(line), kPlanned, QString::fromLatin1(quantity), kv(Key::parse(u"2.101").value())});
    // The permit is a plan for the order with one row naming the order line. Without it nothing
    // connects a receipt to the line, which is the state unreferencedLines() needs for one of its
    // lines.
    if (permitRow) {
        const Key plan = next();
        demo::insert(db(), QStringLiteral("Anbar.aBarnameh"),
                     {QStringLiteral("BarnamehSN"), QStringLiteral("SefareshID")}, {kv(plan), kv(order)});
        *permitRow = next();
        demo::insert(db(), QStringLiteral("Anbar.aRadifeBarnameh"),
                     {QStringLiteral("RadifeBarnamehSN"), QStringLiteral("BarnamehID"), QStringLiteral("SefareshHaID")},
                     {kv(*permitRow), kv(plan), kv(line)});
    }
    return line;
}

void TestContractorOrderReports::addReceipt(Key contractor, Key permitRow, const Receipt &r)
{
    // The document's key is made first because both the document and its row use it, and its
    // serial doubles as the document's number.
    const Key document = next();
    // The document names the contractor's party, so the party is looked up from the contractor's
    // row.
    demo::insert(
        db(), QStringLiteral("Anbar.aSanad"),
        {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
         QStringLiteral("TarakoneshID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
        {kv(document), m_serial, r.date, r.date, int(warehouse::PurchaseReceipt),
         db().scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {kv(contractor)}),
         r.final ? 4 : 1});
    // RadifeBarnamehID is the link from the received row to the order line, by way of the permit
    // row. A row that is not void stores a null of type int in ESVaziyat.
    demo::insert(db(), QStringLiteral("Anbar.aRadifeSanad"),
                 {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                  QStringLiteral("MeghdareVaredeh"), QStringLiteral("ESVaziyat"), QStringLiteral("RadifeBarnamehID")},
                 {kv(next()), kv(document), kv(m_bottle), r.quantity,
                  r.isVoid ? QVariant(1) : QVariant(QMetaType::fromType<int>()), kv(permitRow)});
}

void TestContractorOrderReports::differences_data()
{
    // One receipt per row, against a line that is always the same; rows tells how many lines the
    // report must list. Where that is 0 the three figures after it are never compared.
    QTest::addColumn<Receipt>("receipt");
    QTest::addColumn<int>("orderStatus");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("dif");
    QTest::addColumn<int>("takhir");
    QTest::addColumn<QString>("mablagh");
    // 1000 ordered at 12.5 a piece, planned for 1405/03/01.
    QTest::newRow("before the planned day") << Receipt{QStringLiteral("14050225"), 1000} << 4 << 1 << "0" << 0 << "0";
    // 1000 - 600 = 400 short, and 400 x 12.5 = 5000. A receipt on the planned day itself has no
    // delay.
    QTest::newRow("on the planned day, short") << Receipt{kPlanned, 600} << 4 << 1 << "400" << 0 << "5000";
    // From 1405/03/01 to 1405/03/11 is 10 days; 1000 - 900 = 100 short at 12.5 is 1250.
    QTest::newRow("ten days late") << Receipt{QStringLiteral("14050311"), 900} << 4 << 1 << "100" << 10 << "1250";
    // Too much received gives a negative difference and amount, 1000 - 1040 = -40 and -40 x 12.5 =
    // -500. The one day of delay is counted all the same.
    QTest::newRow("more than ordered") << Receipt{QStringLiteral("14050302"), 1040} << 4 << 1 << "-40" << 1 << "-500";
    QTest::newRow("void receipt row") << Receipt{kPlanned, 600, true} << 4 << 0 << "" << 0 << "";
    QTest::newRow("temporary receipt") << Receipt{kPlanned, 600, false, false} << 4 << 0 << "" << 0 << "";
    // The receipt is the same good one as in the short case; only the order's status 1 keeps it
    // off the list.
    QTest::newRow("temporary order") << Receipt{kPlanned, 600} << 1 << 0 << "" << 0 << "";
}

void TestContractorOrderReports::differences()
{
    QFETCH(Receipt, receipt);
    QFETCH(int, orderStatus);
    QFETCH(int, rows);
    QFETCH(QString, dif);
    QFETCH(int, takhir);
    QFETCH(QString, mablagh);
    // A fresh contractor for every data row, so that the row count below sees this one receipt and
    // none of an earlier row.
    const Key contractor = addContractor();
    Key permitRow;
    addLine(contractor, "1000", "12.5", orderStatus, &permitRow);
    addReceipt(contractor, permitRow, receipt);
    // The last argument picks the list: false gives a row per receipt, true gives the order lines
    // that no receipt names.
    const db::RecordSet list = capBottleDifferences(db(), filterFor(contractor), false);
    QCOMPARE(list.rowCount(), rows);
    // An empty list has no row 0 to read.
    if (rows == 0)
        return;
    QCOMPARE(list.decimal(0, u"sfTedad"), dec("1000"));
    QCOMPARE(list.decimal(0, u"Meghdar"), Decimal::fromWhole(receipt.quantity));
    QCOMPARE(list.decimal(0, u"Dif"), Decimal::parse(dif).value());
    QCOMPARE(list.value(0, u"takhir").toInt(), takhir);
    QCOMPARE(list.decimal(0, u"Mablagh"), Decimal::parse(mablagh).value());
    // The report shows dates with slashes, so 14050225 is expected as 1405/02/25.
    QCOMPARE(list.text(0, u"RsDate"),
             receipt.date.left(4) + u'/' + receipt.date.mid(4, 2) + u'/' + receipt.date.mid(6, 2));
    QCOMPARE(list.text(0, u"sfDate"), QStringLiteral("1405/01/10"));
}

void TestContractorOrderReports::unreferencedLines()
{
    // One line received, one with a permit but no receipt, one without a permit.
    const Key contractor = addContractor();
    // Filled in by addLine() with the permit rows, to which the receipts are then tied.
    Key received, waiting;
    addLine(contractor, "1000", "12.5", 4, &received);
    addReceipt(contractor, received, {kPlanned, 1000});
    addLine(contractor, "300", "10", 4, &waiting);
    addLine(contractor, "50", "2", 4);
    const db::RecordSet list = capBottleDifferences(db(), filterFor(contractor), true);
    // A permit alone does not count as a receipt: the line of 300 is listed beside the line of 50
    // that has none.
    QCOMPARE(list.rowCount(), 2);
    // Nothing received: the whole line differs, late up to today (1405/03/11).
    for (int r = 0; r < 2; ++r) {
        // From the planned 1405/03/01 to the filter's today, 1405/03/11, is 10 days for both
        // lines.
        QCOMPARE(list.value(r, u"takhir").toInt(), 10);
        // The amounts are 300 x 10 = 3000 and 50 x 2 = 100. Comparing through the row's own
        // columns keeps the check free of the order in which the two lines come.
        QCOMPARE(list.decimal(r, u"Mablagh"), list.decimal(r, u"sfTedad") * list.decimal(r, u"GhymateVahed"));
        // The received quantity is null and not zero, since there is no receipt to take it from.
        QVERIFY(list.value(r, u"Meghdar").isNull());
    }
    // The received line is no longer unreferenced; a later receipt of the
    // waiting one takes it off the list too.
    addReceipt(contractor, waiting, {QStringLiteral("14050305"), 300});
    // Only the line of 50, which has no permit, is left.
    QCOMPARE(capBottleDifferences(db(), filterFor(contractor), true).rowCount(), 1);
}

void TestContractorOrderReports::differencePerLine_data()
{
    // One order line of 100 bottles at 38,000 and its receipts; the line's
    // difference is what it ordered less all they brought, told and summed
    // once (on its last receipt).
    QTest::addColumn<QList<int>>("receipts");
    // Both are written as the layout prints them, with thousands separators, because they are
    // looked up in the rendered page; dif is also read back into a number for the rows.
    QTest::addColumn<QString>("dif");
    QTest::addColumn<QString>("amount");
    QTest::newRow("one receipt short") << QList<int>{40} << "60"
                                       << "2,280,000";
    // 100 - (60 + 20) = 20, and 20 x 38,000 = 760,000.
    QTest::newRow("two receipts, 20 short") << QList<int>{60, 20} << "20"
                                            << "760,000";
    // 100 - (500 + 400) = -800, and -800 x 38,000 = -30,400,000.
    QTest::newRow("two receipts over the order") << QList<int>{500, 400} << "-800"
                                                 << "-30,400,000";
    // A line received in full still shows a difference of 0 on its last receipt, which is not the
    // same as the empty cells of the receipts before it.
    QTest::newRow("three receipts in full") << QList<int>{30, 30, 40} << "0"
                                            << "0";
}

void TestContractorOrderReports::differencePerLine()
{
    QFETCH(QList<int>, receipts);
    QFETCH(QString, dif);
    QFETCH(QString, amount);
    const Key contractor = addContractor();
    Key permitRow;
    addLine(contractor, "100", "38000", 4, &permitRow);
    const QList<int> &quantities = receipts;
    // The receipts are dated 1405/02/21, 22, 23 and so on, in the order of the list, so the last
    // quantity is also the latest receipt. The date pattern has room for one digit, hence at most
    // nine receipts.
    for (int i = 0; i < quantities.size(); ++i)
        addReceipt(contractor, permitRow, {QStringLiteral("1405022%1").arg(i + 1), quantities.at(i)});
    const db::RecordSet list = capBottleDifferences(db(), filterFor(contractor), false);
    QCOMPARE(list.rowCount(), int(quantities.size()));
    // Each receipt as it came; the line's figures on its last row only.
    for (int r = 0; r < list.rowCount(); ++r) {
        QCOMPARE(list.decimal(r, u"Meghdar"), Decimal::fromWhole(quantities.at(r)));
        // Dif and Mablagh must be null on all rows but the last. Repeated on each receipt, they
        // would be added up several times in the sums of the layout.
        const bool last = r + 1 == list.rowCount();
        QCOMPARE(list.value(r, u"Dif").isNull(), !last);
        QCOMPARE(list.value(r, u"Mablagh").isNull(), !last);
    }
    // parseUserNumber() is used because the expected text may hold separators.
    const Decimal expectedDif = NumberFormat::parseUserNumber(dif).value();
    QCOMPARE(list.decimal(list.rowCount() - 1, u"Dif"), expectedDif);
    QCOMPARE(list.decimal(list.rowCount() - 1, u"Mablagh"), expectedDif * dec("38000"));

    // As printed: the order's and the contractor's sums are the line's
    // amount, and the other receipts print no difference.
    reports::ReportContext context;
    context.database = &db();
    // Renders the rows already checked, so what is tested from here on is the layout's own summing
    // and its handling of null cells.
    const reporting::Document doc = reporting::Renderer::render(dsrDifDarbBotri(context, false), list);
    QCOMPARE(testsupport::textsOnLineOf(doc, QStringLiteral("جمع مبالغ بر اساس يك سفارش")).contains(amount), true);
    QCOMPARE(testsupport::textsOnLineOf(doc, QStringLiteral("جمع مبالغ بر اساس پيمانكار")).contains(amount), true);
    // Everything printed under the heading of the difference column. Blank cells are removed, and
    // exactly one figure must remain however many receipts the line has.
    QStringList differences = testsupport::columnBelow(doc, QStringLiteral("مغايرت"));
    differences.removeAll(QString());
    QCOMPARE(differences, QStringList{dif});
}

void TestContractorOrderReports::consumption()
{
    const Key contractor = addContractor();
    // 1000 bottles of the order: 1000 x 20 g x 60% = 12 of the material.
    addLine(contractor, "1000", "12.5");
    // The contractor holds 40 of the material (issued in trust) and 15 of
    // its sibling of the same group; a temporary order counts nothing.
    const auto issue = [&](Key goods, int quantity) {
        // Goods issued in trust leave the warehouse, so the quantity goes into the outgoing
        // column; for the contractor the same movement is an addition.
        const Key document = next();
        demo::insert(db(), QStringLiteral("Anbar.aSanad"),
                     {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                      QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("TarafeSanadID"),
                      QStringLiteral("Vaziyat")},
                     {kv(document), m_serial, kOrderDate, kOrderDate, int(warehouse::TrustIssue),
                      db().scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                  {kv(contractor)}),
                      4});
        demo::insert(db(), QStringLiteral("Anbar.aRadifeSanad"),
                     {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                      QStringLiteral("MeghdareSadereh")},
                     {kv(next()), kv(document), kv(goods), quantity});
    };
    issue(m_material, 40);
    issue(m_sibling, 15);
    addLine(contractor, "5000", "12.5", 1);
    // The query is kept, as its text and parameters do not depend on the rows: it is run again
    // below after another order is added.
    const db::ReportQuery q = consumptionQuery(db(), filterFor(contractor));
    const db::RecordSet list = db().query(q.sql(), q.params());
    // The sibling is in stock but not in the bottle's structure, so it gets no row of its own and
    // shows up only in the group's figure.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.key(0, u"PeymankarSN"), contractor);
    QCOMPARE(list.decimal(0, u"Meghdar"), dec("12"));
    // Compared as text, so the way the number is written out has to agree as well as its value.
    QCOMPARE(list.decimal(0, u"mandeh1").toString(), dec("40").toString());
    // 40 of the material and 15 of its sibling, both in the same group.
    QCOMPARE(list.decimal(0, u"MandehG"), dec("55"));
    QCOMPARE(list.text(0, u"SfDt"), kOrderDate);

    // The printed footers: the stock, what stays of it after the 12
    // consumed, the group's stock and what stays of that, per goods and per
    // contractor. A second order row of the material counts its stock once.
    addLine(contractor, "500", "12.5");
    // The new order of 500 consumes 6. Both rows carry the same stock of 40, which a plain sum in
    // the footer would turn into 80.
    const db::RecordSet two = db().query(q.sql(), q.params());
    QCOMPARE(two.rowCount(), 2);
    reports::ReportContext context;
    context.database = &db();
    const reporting::Document doc = reporting::Renderer::render(dsrConsumeSefPey(context), two);
    QCOMPARE(doc.unknownColumns, QStringList());
    const QStringList texts = testsupport::pageTexts(doc);
    // 18 consumed (12 + 6): 40 - 18 = 22 and 55 - 18 = 37.
    const QStringList footer{QStringLiteral("40.00"), QStringLiteral("22.00"), QStringLiteral("18.00"),
                             QStringLiteral("55.00"), QStringLiteral("37.00")};
    // Two times each, once in the footer of the goods and once in that of the contractor; the
    // contractor has only this material, so the figures are the same.
    QCOMPARE(texts.count(QStringLiteral("22.00")), 2);
    QCOMPARE(texts.count(QStringLiteral("37.00")), 2);
    for (const QString &t : footer)
        QVERIFY2(texts.contains(t), qPrintable(t));
    // A group range that leaves the material's group out: nothing.
    OrderReportFilter f = filterFor(contractor);
    // The code is read from the goods itself, as the group was picked from the demo's rows and is
    // not fixed here.
    const qint64 group = db().scalar(QStringLiteral("SELECT g.GorooheKalaCode FROM Anbar.aKala k INNER JOIN"
                                                    " Anbar.aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID"
                                                    " WHERE k.KalaSN = ?"),
                                     {kv(m_material)})
                             .toLongLong();
    // Only the lower bound is set, one above the material's own group code, so that group is the
    // first one left out.
    f.fromGroup = group + 1;
    const db::ReportQuery none = consumptionQuery(db(), f);
    QCOMPARE(db().query(none.sql(), none.params()).rowCount(), 0);
}

void TestContractorOrderReports::addMovement(Key contractor, int kind, const QString &date, Key goods,
                                             const char *column, const QVariant &quantity, const QVariant &grams,
                                             bool final, bool isVoid)
{
    // The caller names the quantity column, outgoing for issues and incoming for returns and
    // receipts. It has to suit the kind of the document.
    const Key document = next();
    demo::insert(
        db(), QStringLiteral("Anbar.aSanad"),
        {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
         QStringLiteral("TarakoneshID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
        {kv(document), m_serial, date, date, kind,
         db().scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {kv(contractor)}),
         final ? 4 : 1});
    // The weight goes in as given, and a null means the row was not weighed. Void rows are marked
    // the same way as in addReceipt().
    demo::insert(db(), QStringLiteral("Anbar.aRadifeSanad"),
                 {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                  QString::fromLatin1(column), QStringLiteral("Vazn"), QStringLiteral("ESVaziyat")},
                 {kv(next()), kv(document), kv(goods), quantity, grams,
                  isVoid ? QVariant(1) : QVariant(QMetaType::fromType<int>())});
}

// The stock computed once per contractor and goods gives every row the
// per-row statement gave: over the demo's orders, and over contractors that
// counted, sent and received every kind (void rows, temporary documents,
// rows not weighed, movements after today), a product whose structure names
// two materials of one group and changes version, and a contractor holding
// only the material's sibling.
void TestContractorOrderReports::consumptionAsPerRow()
{
    // A typed null for the weight, needed where a call has to name the arguments after it.
    const QVariant none(QMetaType::fromType<int>());
    // A bottle of the other kind, also without a structure, so the two versions added below do not
    // touch the structure of m_bottle that other cases count on.
    const Key bottle = db().query(QStringLiteral("SELECT MIN(KalaSN) AS K FROM Anbar.aKala WHERE NoeKalaID = 8.101"
                                                 " AND KalaSN NOT IN (SELECT KalaID FROM tSakhtar)"))
                           .key(0, u"K");
    QVERIFY(!bottle.isZero());
    // Stores one version of the bottle's structure with its materials and percentages. The version
    // number is the serial of the new key, which keeps the two versions apart.
    const auto version = [&](const char *from, const char *weight, std::initializer_list<std::pair<Key, int>> lines) {
        const Key v = next();
        db().exec(
            QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vazn, Taghrib, Vaziat, IsDone)"
                           " VALUES (?, ?, ?, ?, ?, 21, 4, 4)"),
            {kv(v), kv(bottle), int(m_serial), QString::fromLatin1(from), QString::fromLatin1(weight)});
        for (const auto &[material, percent] : lines)
            db().exec(QStringLiteral("INSERT INTO tSakhtarHa (SakhtarHaSN, SakhtarID, AvaliehKalaID, Meghdar)"
                                     " VALUES (?, ?, ?, ?)"),
                      {kv(next()), kv(v), kv(material), percent});
    };
    // The orders are of 1405/01/10, so this first version holds for them: 300 bottles take 300 x
    // 20 x 60 / 100000 = 3.6 of the material and 2.4 of the sibling.
    version("14040101", "20", {{m_material, 60}, {m_sibling, 40}});
    // Takes effect after the orders but before the later movements, so products moved on
    // 1405/02/05 contain other amounts of material than those moved earlier.
    version("14050201", "25", {{m_material, 100}});

    const Key holder = addContractor();
    addLine(holder, "1000", "1", 4, nullptr, bottle);
    addLine(holder, "300", "1", 4, nullptr, bottle);
    const Key count = next();
    // A final count of the contractor's stock. One of its two lines has no quantity, to see that
    // both statements treat a null count alike.
    db().exec(QStringLiteral(
                  "INSERT INTO tMojoodiePeymankar (MojoodiePeymankarSN, PeymankarID, Date, Res2f) VALUES (?, ?, ?, ?)"),
              {kv(count), kv(holder), QStringLiteral("14040105"), 4});
    db().exec(
        QStringLiteral("INSERT INTO tMojoodiePeymankarHa (MojoodiePeymankarHaSN, MojoodiePeymankarID, KalaID, Meghdar)"
                       " VALUES (?, ?, ?, 12.5), (?, ?, ?, NULL)"),
        {kv(next()), kv(count), kv(m_material), kv(next()), kv(count), kv(m_sibling)});
    // A second count of the same day with status 1. Its 100 is large enough to show at once if one
    // statement took it in and the other did not.
    const Key draft = next();
    db().exec(QStringLiteral(
                  "INSERT INTO tMojoodiePeymankar (MojoodiePeymankarSN, PeymankarID, Date, Res2f) VALUES (?, ?, ?, ?)"),
              {kv(draft), kv(holder), QStringLiteral("14040105"), 1});
    db().exec(
        QStringLiteral("INSERT INTO tMojoodiePeymankarHa (MojoodiePeymankarHaSN, MojoodiePeymankarID, KalaID, Meghdar)"
                       " VALUES (?, ?, ?, 100)"),
        {kv(next()), kv(draft), kv(m_material)});
    // One date on each side of 1405/02/01, when the structure changes.
    const QString before = QStringLiteral("14041001"), after = QStringLiteral("14050205");
    addMovement(holder, warehouse::TrustIssue, before, m_material, "MeghdareSadereh", 40);
    addMovement(holder, warehouse::TrustIssue, before, m_sibling, "MeghdareSadereh", 15.25);
    // A temporary document here and a void row next, each with a quantity of its own, so that a
    // wrong total tells which of them slipped in.
    addMovement(holder, warehouse::TrustIssue, before, m_material, "MeghdareSadereh", 7, none, false);
    addMovement(holder, warehouse::TrustIssue, before, m_material, "MeghdareSadereh", 9, none, true, true);
    // Later than any today used for this contractor below, so it must stay out of the stock.
    addMovement(holder, warehouse::TrustIssue, QStringLiteral("14060101"), m_material, "MeghdareSadereh", 11);
    addMovement(holder, warehouse::TrustReturn, after, m_material, "MeghdareVaredeh", 5);
    // Not weighed, so the material in these products has to be worked out without a weight on the
    // row; the next movement is of the same kind with a weight.
    addMovement(holder, warehouse::RecyclingIssue, before, bottle, "MeghdareSadereh", 100);
    addMovement(holder, warehouse::RecyclingIssue, after, bottle, "MeghdareSadereh", 10, 333);
    addMovement(holder, warehouse::ProductReturnIssue, after, bottle, "MeghdareSadereh", 50, 900);
    addMovement(holder, warehouse::ContractorReceipt, before, bottle, "MeghdareVaredeh", 30);
    addMovement(holder, warehouse::ContractorReceipt, after, bottle, "MeghdareVaredeh", 70, 1777);
    // A row with a weight but a quantity of zero, the opposite of the rows that have a quantity
    // and no weight.
    addMovement(holder, warehouse::ContractorReceipt, after, bottle, "MeghdareVaredeh", 0, 12);
    // Dated before the first version of the structure and before the count, so there is no version
    // in force on the day of the movement.
    addMovement(holder, warehouse::ContractorReceipt, QStringLiteral("13991229"), bottle, "MeghdareVaredeh", 3);
    // The ordered material itself has no movement with this contractor, but its group has 8
    // through the sibling. The row must appear with the same figures from both statements.
    const Key sibling = addContractor();
    addLine(sibling, "400", "1", 4, nullptr, bottle);
    addMovement(sibling, warehouse::TrustIssue, before, m_sibling, "MeghdareSadereh", 8);

    // Runs both statements for one filter and fails with the first argument's case named in the
    // message. Equal results are all it asks for, so expected figures belong in other checks.
    const auto same = [&](const OrderReportFilter &f, const char *what) {
        const db::ReportQuery expected = consumptionPerRow(db(), f);
        const db::ReportQuery actual = consumptionQuery(db(), f);
        const QString difference = testsupport::rowsDiffer(
            db().query(expected.sql(), expected.params()), db().query(actual.sql(), actual.params()),
            {QStringLiteral("Meghdar"), QStringLiteral("mandeh1"), QStringLiteral("MandehG")});
        QVERIFY2(difference.isEmpty(), qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") + difference));
    };
    OrderReportFilter f = filterFor(holder);
    // Moved to the end of the year so that the movements of 1405/02/05 fall within the stock and
    // the one of 1406 does not.
    f.today = QStringLiteral("14051229");
    same(f, "the contractor of every kind");
    // Two lines, each of both materials of the version in force at the order's date.
    const db::ReportQuery rows = consumptionQuery(db(), f);
    // 2 lines x 2 materials = 4. Had the version of 1405/02/01 been taken, each line would have
    // one material and the count would be 2. The check also rules out two empty results that
    // agree.
    QCOMPARE(db().query(rows.sql(), rows.params()).rowCount(), 4);
    f.contractor = kv(sibling);
    same(f, "the contractor of the sibling");
    // An invalid value lifts the condition on the contractor, which brings in the orders left by
    // the earlier cases too.
    f.contractor = QVariant();
    same(f, "every contractor");
    // Equal bounds at both ends of an inclusive range leave this one material.
    f.fromGoods = f.toGoods =
        db().scalar(QStringLiteral("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?"), {kv(m_material)});
    same(f, "one material");
    f.fromGoods = f.toGoods = QVariant();
    // Today is now before the orders themselves. The orders stay listed, as their range is from
    // and to, but the movements of 1405 no longer count.
    f.today = QStringLiteral("14041231");
    same(f, "an earlier day");

    // The demo's orders, each unit, every date.
    const db::RecordSet units = db().query(QStringLiteral("SELECT DISTINCT KelvandarID FROM tSefaresh"));
    for (int u = 0; u < units.rowCount(); ++u) {
        // A new filter with no dates, contractor or ranges, so each unit is compared over all its
        // orders.
        OrderReportFilter demoFilter;
        demoFilter.unit = units.key(u, u"KelvandarID");
        // Far ahead, so that the demo's movements are not cut off by the day on which the test
        // runs.
        demoFilter.today = QStringLiteral("14101229");
        same(demoFilter, "the demo");
    }
}

void TestContractorOrderReports::ordersPerContractor_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("tedad");
    // A temporary order of 300 and two final ones of 1000 and 200; a cancelled one of 7.
    QTest::newRow("both") << 0 << "1500";
    QTest::newRow("temporary") << 1 << "300";
    QTest::newRow("final") << 4 << "1200";
}

void TestContractorOrderReports::ordersPerContractor()
{
    QFETCH(int, status);
    QFETCH(QString, tedad);
    const Key contractor = addContractor();
    // The four quantities add up differently in every combination, so the total alone tells which
    // orders were counted.
    addLine(contractor, "300", "1", 1);
    addLine(contractor, "1000", "1", 4);
    addLine(contractor, "200", "1", 4);
    addLine(contractor, "7", "1", 6);
    OrderReportFilter f = filterFor(contractor);
    f.status = status;
    const db::ReportQuery q = ordersPerContractorQuery(f);
    const db::RecordSet list = db().query(q.sql(), q.params());
    // The three or fewer orders that count are summed into one row for the contractor.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.decimal(0, u"Tedad"), Decimal::parse(tedad).value());
    // The name ends in the serial of the contractor's key, as addContractor() stored it.
    QCOMPARE(list.text(0, u"PaymankarName"), QStringLiteral("پيمانكار %1").arg(contractor.serial()));
}

void TestContractorOrderReports::ordersAgainstReceipts()
{
    const Key contractor = addContractor();
    Key permitRow;
    addLine(contractor, "1000", "12.5", 4, &permitRow);
    addReceipt(contractor, permitRow, {kPlanned, 600});
    addReceipt(contractor, permitRow, {QStringLiteral("14050305"), 150});
    addReceipt(contractor, permitRow, {QStringLiteral("14050306"), 99, true});
    // The namespace is spelled out because the test slot has the same name and would hide the
    // function inside the class.
    const db::RecordSet list = contractors::ordersAgainstReceipts(db(), filterFor(contractor));
    // One row per order line, with its receipts summed, unlike the list of differences with its
    // row per receipt.
    QCOMPARE(list.rowCount(), 1);
    // 600 + 150 = 750; the void 99 is not in it. That leaves 1000 - 750 = 250, and 250 x 12.5 =
    // 3125.
    QCOMPARE(list.decimal(0, u"Meghdar"), dec("750"));
    QCOMPARE(list.decimal(0, u"Rem"), dec("250"));
    QCOMPARE(list.decimal(0, u"Jarimeh"), dec("3125"));
    // The latest receipt that counts. The void one is a day later and must not set the date.
    QCOMPARE(list.text(0, u"rsDate"), QStringLiteral("1405/03/05"));
    QCOMPARE(list.text(0, u"TelePhone"), QStringLiteral("021-5550000"));
}

void TestContractorOrderReports::dailyOrders()
{
    const Key contractor = addContractor();
    addLine(contractor, "1000", "12.5");
    // A temporary order with the same delivery plan, which must not appear beside the final one.
    addLine(contractor, "400", "12.5", 1);
    OrderReportFilter f = filterFor(contractor);
    db::ReportQuery q = dailyOrdersQuery(f);
    db::RecordSet list = db().query(q.sql(), q.params());
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.decimal(0, u"Meghdar"), dec("1000"));
    QCOMPARE(list.text(0, u"FromDate"), QStringLiteral("1405/02/20"));
    // Delivery dates after the plan's, or another warehouse: nothing.
    f.from = QStringLiteral("14050221");
    q = dailyOrdersQuery(f);
    QCOMPARE(db().query(q.sql(), q.params()).rowCount(), 0);
    f = filterFor(contractor);
    // addLine() plans its deliveries into 2.101, so this warehouse has none for the contractor.
    f.warehouse = kv(Key::parse(u"1.101").value());
    q = dailyOrdersQuery(f);
    QCOMPARE(db().query(q.sql(), q.params()).rowCount(), 0);
}

void TestContractorOrderReports::dailyOrdersByGoodsCode_data()
{
    testsupport::addGoodsCodeRangeRows();
}

// The delivery plan's goods range takes the goods whose codes lie between
// the bounds as numbers.
void TestContractorOrderReports::dailyOrdersByGoodsCode()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    // Static, because the slot runs once for each data row: the coded goods and their orders are
    // made on the first run and used by the following ones, instead of being added again under the
    // same codes.
    static Key contractor;
    if (contractor.isZero()) {
        contractor = addContractor();
        // One order per code, all within the dates of the filter, so that the goods range alone
        // decides what is listed.
        for (const qint64 code : testsupport::kFarApartCodes) {
            const Key goods = next();
            testsupport::addCodedGoods(db(), kv(goods), code, kv(m_bottle));
            addLine(contractor, "100", "1", 4, nullptr, goods);
        }
    }
    OrderReportFilter f = filterFor(contractor);
    // The bounds go in as text, just as the data rows give them.
    f.fromGoods = from;
    f.toGoods = to;
    const db::ReportQuery q = dailyOrdersQuery(f);
    const db::RecordSet rs = db().query(q.sql(), q.params());
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i)
        got << QString::number(rs.integer(i, u"KalaCode"));
    // Sorted as text, where 10 comes before 9, so the expected list has to be in that order too.
    got.sort();
    QCOMPARE(got, listed);
}

void TestContractorOrderReports::pageBreaksOfOrdersAgainstReceipts()
{
    // One contractor: 6 lines of a goods, then 10 of another. The count
    // reaches 13 at the fourth line of the second goods (6 + 3 for the first
    // goods' footer + 4): the fifth starts the second page.
    db::RecordSet rows({QStringLiteral("Peymankar"), QStringLiteral("TelePhone"), QStringLiteral("Fax"),
                        QStringLiteral("KalaCode"), QStringLiteral("KalaDsc"), QStringLiteral("VahedeSanjesh"),
                        QStringLiteral("SefareshNo"), QStringLiteral("sfDate"), QStringLiteral("sfTedad"),
                        QStringLiteral("rsDate"), QStringLiteral("Meghdar"), QStringLiteral("Rem"),
                        QStringLiteral("Fee"), QStringLiteral("Jarimeh"), QStringLiteral("Anbar")});
    // The rows are numbered S-0 to S-15. The first goods has S-0 to S-5, and the fourth line of
    // the second is S-9, the last one expected on page one.
    for (int i = 0; i < 16; ++i)
        rows.appendRow({QStringLiteral("پيمانكار"), QString(), QString(), i < 6 ? 101 : 102, QStringLiteral("كالا"),
                        QStringLiteral("عدد"), QStringLiteral("S-%1").arg(i), QStringLiteral("1405/01/10"), 10,
                        QString(), 0, 10, 1, 10, QString()});
    // Rendered from rows made by hand and without a database, so the page break depends on the
    // layout alone.
    const reporting::Document doc = reporting::Renderer::render(dsrSefareshResid2(reports::ReportContext()), rows);
    QCOMPARE(doc.pageCount(), 2);
    QStringList first, second;
    for (const reporting::PageItem &item : doc.pages.at(0).items)
        first << item.text;
    for (const reporting::PageItem &item : doc.pages.at(1).items)
        second << item.text;
    // Both sides of the break are checked: S-9 must still be on the first page and S-10 must not.
    QVERIFY(first.contains(QStringLiteral("S-9")) && !first.contains(QStringLiteral("S-10")));
    QVERIFY(second.contains(QStringLiteral("S-10")) && second.contains(QStringLiteral("S-15")));
}

void TestContractorOrderReports::layouts_data()
{
    QTest::addColumn<QString>("layout");
    // Texts that must be found in the printed pages. The first of them is also looked for in the
    // workbook, so it has to be one that lands in a cell there.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("consumption") << "dsrConsumeSefPey"
                                 << QStringList{QStringLiteral("گزارش محاسبه مصرف بر اساس سفارش"),
                                                QStringLiteral("جمع كل مصرفي")};
    QTest::newRow("orders per contractor")
        << "rptTotalSefaresh" << QStringList{QStringLiteral("مقدار سفارش"), QStringLiteral("شركت پلاستيك سازان شرق")};
    QTest::newRow("differences") << "dsrDifDarbBotri_"
                                 << QStringList{QStringLiteral("جمع مبالغ بر اساس پيمانكار"), QStringLiteral("مغايرت")};
    QTest::newRow("lines without receipts")
        << "dsrDifDarbBotriNoRef_" << QStringList{QStringLiteral("جمع مبالغ بر اساس يك سفارش")};
    QTest::newRow("orders against receipts")
        << "dsrSefareshResid2_" << QStringList{QStringLiteral(" :جمع مبلغ براي كالا"), QStringLiteral("051-35667788")};
    QTest::newRow("daily orders") << "dsrSefareshatRoz_"
                                  << QStringList{QStringLiteral(": جمع مقدار ارسالي "),
                                                 QStringLiteral("تحويل به انبار ظروف")};
}

void TestContractorOrderReports::layouts()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, texts);
    // The demo's orders of the Sharq contractor, this year.
    OrderReportFilter f;
    f.unit = kUnit;
    // The dates follow the clock, from the first day of the current Jalali year up to today, which
    // is also the day the stock is taken at.
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    f.from = jalali::compose8(today.year, 1, 1);
    f.to = f.today = jalali::compose8(today);
    f.contractor = db().scalar(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE PeymankarNo = 1012"));
    reports::ReportContext context;
    context.database = &db();
    context.userName = QStringLiteral("كاربر آزمون");
    const auto rowsOf = [this](const db::ReportQuery &q) { return db().query(q.sql(), q.params()); };
    reporting::Layout l;
    db::RecordSet rows;
    // Each branch pairs a layout with the rows it is made for. A name that matches none ends in
    // the last branch and is then caught by the comparison of the names below.
    if (layout == u"dsrConsumeSefPey") {
        l = dsrConsumeSefPey(context);
        rows = rowsOf(consumptionQuery(db(), f));
    } else if (layout == u"rptTotalSefaresh") {
        l = rptTotalSefaresh(context);
        rows = rowsOf(ordersPerContractorQuery(f));
    } else if (layout.startsWith(u"dsrDifDarbBotri")) {
        // Both lists of differences share one layout function, and the same flag has to go to the
        // layout and to the rows.
        const bool unreferenced = layout.contains(u"NoRef");
        l = dsrDifDarbBotri(context, unreferenced);
        rows = capBottleDifferences(db(), f, unreferenced);
    } else if (layout == u"dsrSefareshResid2_") {
        l = dsrSefareshResid2(context);
        rows = contractors::ordersAgainstReceipts(db(), f);
    } else {
        l = dsrSefareshatRoz(context);
        rows = rowsOf(dailyOrdersQuery(f));
    }
    QCOMPARE(l.name, layout);
    // Without rows the checks on the printed texts would say little, so an empty result fails here
    // with a message of its own.
    QVERIFY2(rows.rowCount() > 0, "the demo has rows for the report");
    const reporting::Document doc = reporting::Renderer::render(l, rows);
    QCOMPARE(doc.unknownColumns, QStringList());
    const QStringList printed = testsupport::pageTexts(doc);
    // The user's name and the page label are expected on all six layouts, in addition to the texts
    // of the data row.
    for (const QString &t : texts + QStringList{QStringLiteral("كاربر آزمون"), QStringLiteral(":صفحه ")})
        QVERIFY2(printed.contains(t), qPrintable(t));
    // Removes the directory with the PDF and the workbook when the case ends, also after a failed
    // check.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QString text, error;
    QVERIFY2(testsupport::pdfText(doc, pdf, &text, &error), qPrintable(error));
    // An empty text is accepted; when there is text it must show the current Jalali year.
    QVERIFY(text.isEmpty() || text.contains(QString::number(today.year)));
    // The PDF's first page is drawn with ink (when pdftoppm is there).
    const QImage drawn = testsupport::pdfPageImage(pdf);
    QVERIFY(drawn.isNull() || testsupport::inkedPixels(drawn) > 0);
    // The pages as a workbook, read back: the heads and the contractor.
    const QString xlsx = dir.filePath(QStringLiteral("report.xlsx"));
    QVERIFY(reportsetting::WriteExcel(doc, xlsx));
    const QList<QStringList> sheet = testsupport::xlsxRows(xlsx);
    // The sheet is flattened because only the presence of the text matters, not its row or column.
    // Cells and the expected text are both trimmed, since some labels begin or end with a space.
    QStringList cells;
    for (const QStringList &row : sheet)
        for (const QString &cell : row)
            cells << cell.trimmed();
    QVERIFY2(cells.contains(texts.first().trimmed()), qPrintable(texts.first()));
}

// Supplies main() and runs the slots. The class with Q_OBJECT is declared in this source and not
// in a header, which is why the generated moc code is included after it.
QTEST_MAIN(TestContractorOrderReports)
#include "tst_contractororderreports.moc"
