// The invoice drill-down reports. A small fixture in the year 1381: a
// supplier with a final purchase invoice (a line of one operation, a line
// of two operations, a side cost and a duty), a store invoice without
// costs or duties, a petty-cash invoice of another supplier on which it
// holds the economic code, an invoice that is not its own, and two that
// count in no total of its list: a void store invoice and a purchase
// invoice in dollars. The views
// give each report its rows; in the previews a click on a supplier opens
// its invoices, a click on an invoice number that invoice, a click on a
// line its side costs, a click on a side cost (or on the invoice number of
// the side costs) its duties, each modal over the report clicked; the
// printed invoice's side costs open the duties too. Every layout is
// rendered to PDF and read back.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"

#include "db/ReportQuery.h"
#include "framework/Globals.h"
#include "invoices/prints/dsrRFactorChain.h"
#include "reports/CReportMan.h"
#include "reports/DrillDown.h"
#include "reports/ReportWindow.h"
#include "platform/reporting/ReportViewer.h"
#include "suppliers/prints/dsrRPeymankar.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace testsupport;

namespace {

// Takes key text such as "8101.101" and gives it as a bound parameter holding a Key, not a string.
// The text must parse, since the result is unwrapped without a check; callers pass only the key
// literals of these tests.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The keys stay text because they serve two ways: through kv() as row keys and query parameters,
// and as they stand as the link handed to openDrillDown().
const QString kSupplier = QStringLiteral("8101.101");
const QString kOther = QStringLiteral("8102.101");
const QString kPurchase = QStringLiteral("8111.101"); // final, costs, duties, two operations
const QString kPetty = QStringLiteral("8112.101");    // the other's, the supplier holds the code
const QString kStore = QStringLiteral("8113.101");    // no costs, no duties
const QString kNotOurs = QStringLiteral("8114.101");
const QString kVoid = QStringLiteral("8115.101");    // a void store invoice
const QString kDollars = QStringLiteral("8116.101"); // final, in a currency
const QString kSupplierName = QStringLiteral("تامين كننده گزارش دريل");
const QString kOtherName = QStringLiteral("دارنده كد گزارش دريل");
const QString kCompany = QStringLiteral("كارخانه گزارش دريل");

// The visible report window of a layout.
ReportWindow *windowOf(const QString &layout)
{
    // Hidden windows are passed over and the first match wins, so a caller that opens the same
    // layout twice must delete the earlier window first.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w); r && r->isVisible() && r->layout().name == layout)
            return r;
    return nullptr;
}

bool finished(ReportWindow *w)
{
    // Accepts null, so the result of windowOf() or openDrillDown() can be passed straight in. It
    // keeps the event loop turning for up to 20 seconds; a timeout and a reported error both count
    // as not finished.
    return w && QTest::qWaitFor([w] { return !w->isRunning(); }, 20000) && w->lastError().isEmpty();
}

} // namespace

class TestInvoiceDrillDown : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the tests and cleanupTestCase() once after them,
    // but cleanup() after each test and each data row. The database rows are therefore shared by
    // all the tests, while the windows are not.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void viewRows_data();
    void viewRows();
    void linkWithoutKeyOpensNothing_data();
    void linkWithoutKeyOpensNothing();
    void chainFromTheSupplierList();
    void sideCostOfThePrintedInvoiceOpensItsDuties();
    void layoutsPrintToPdf_data();
    void layoutsPrintToPdf();
    void previewExportsToExcel();

private:
    // Clicks the first text `text` of the window's pages in its preview and
    // gives the report window it opened, run to its end.
    ReportWindow *clickThrough(ReportWindow *w, const QString &text, const QString &opens);
    ReportWindow *supplierList();

    // Report windows keep a pointer to this database's main connection, so it must outlive them.
    std::unique_ptr<TestDb> m_db;
    QTemporaryDir m_dir;
    struct Goods {
        QString code, name;
    } m_a, m_b;
    // Descriptions read from the database in initTestCase(); the expected rows and the clicks use
    // them, so no test depends on the wording of the existing records.
    QString m_cost, m_duty, m_opOne, m_opTwo;
};

void TestInvoiceDrillDown::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Database &d = m_db->main();
    // Two existing goods in code order. The inner join leaves out goods whose unit of measure has
    // no record. Fewer than two rows fails the setup, and Qt Test then runs none of the tests.
    const db::RecordSet goods = d.query(QStringLiteral(
        "SELECT k.KalaSN, k.KalaCode, k.Dsc, k.VahedeSanjeshID FROM vw_aKala k"
        " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID ORDER BY k.KalaCode LIMIT 2"));
    QCOMPARE(goods.rowCount(), 2);
    m_a = {goods.text(0, u"KalaCode"), goods.text(0, u"Dsc")};
    m_b = {goods.text(1, u"KalaCode"), goods.text(1, u"Dsc")};
    const QVariant hazineh = d.scalar(QStringLiteral("SELECT MIN(HazinehSN) FROM tHazineh"));
    m_cost = d.scalar(QStringLiteral("SELECT Sharh FROM tHazineh WHERE HazinehSN = ?"), {hazineh}).toString();
    const QVariant avarez = d.scalar(QStringLiteral("SELECT MIN(NoeAvarezSN) FROM tNoeAvarez"));
    m_duty = d.scalar(QStringLiteral("SELECT Sharh FROM tNoeAvarez WHERE NoeAvarezSN = ?"), {avarez}).toString();
    const QVariant opOne = d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat"));
    const QVariant opTwo = d.scalar(QStringLiteral("SELECT MAX(NoeAmaliatSN) FROM tNoeAmaliat"));
    m_opOne = d.scalar(QStringLiteral("SELECT Sharh FROM tNoeAmaliat WHERE NoeAmaliatSN = ?"), {opOne}).toString();
    m_opTwo = d.scalar(QStringLiteral("SELECT Sharh FROM tNoeAmaliat WHERE NoeAmaliatSN = ?"), {opTwo}).toString();
    // MIN and MAX pick the same record if there is only one operation type. The second purchase
    // line needs two that can be told apart by their text.
    QVERIFY(m_opOne != m_opTwo);

    const QString supplier =
        QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, Sharh, PeymankarNo) VALUES (?, ?, ?)");
    QCOMPARE(d.exec(supplier, {kv(kSupplier), kSupplierName, 441}), 1);
    QCOMPARE(d.exec(supplier, {kv(kOther), kOtherName, 442}), 1);
    // Ties the supplier to unit 1.101, the same key that goes into gKelvandarSN below and by which
    // supplierList() selects its suppliers.
    d.exec(QStringLiteral(
               "INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID) VALUES (?, ?, ?)"),
           {kv(u"8103.101"), kv(u"1.101"), kv(kSupplier)});

    // Amounts go into one of two column sets: JameKol, Takhfif, Mablagh for the purchase and
    // petty-cash invoices, TotalPrice, Discount, Price for the store ones. The list is expected to
    // show both under the first three names.
    const QString header = QStringLiteral(
        "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, TahvilGirandehID,"
        " JameKol, Takhfif, Mablagh, TotalPrice, Discount, Price, Res2f, Res4f)"
        " VALUES (?, 1.101, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none;
    QCOMPARE(d.exec(header,
                    {kv(kPurchase), none, QStringLiteral("D-8111"), QStringLiteral("13810205"), kv(kSupplier),
                     kv(kOther), 900000, 40000, 937000, none, none, none, none, QStringLiteral("4")}),
             1);
    // The other supplier issues this one and kSupplier stands only in TahvilGirandehID. It reaches
    // the supplier's list through that column alone.
    QCOMPARE(d.exec(header,
                    {kv(kPetty), none, QStringLiteral("D-8112"), QStringLiteral("13810101"), kv(kOther), kv(kSupplier),
                     70000, 0, 70000, none, none, none, QStringLiteral("1"), QStringLiteral("1")}),
             1);
    // The amounts sit in the second column set: 500000 - 20000 = 480000. No lines, side costs or
    // duties are added for it, which the "header alone" rows rely on.
    QCOMPARE(d.exec(header,
                    {kv(kStore), kv(u"1.842"), QStringLiteral("D-8113"), QStringLiteral("13810301"), kv(kSupplier),
                     none, none, none, none, 500000, 20000, 480000, none, QStringLiteral("2")}),
             1);
    // Neither party is kSupplier, so this invoice must stay out of the list; if it got in, it
    // would show as an extra row in viewRows().
    QCOMPARE(d.exec(header,
                    {kv(kNotOurs), none, QStringLiteral("D-8114"), QStringLiteral("13810102"), kv(kOther), none, 1000,
                     0, 1000, none, none, none, none, QStringLiteral("1")}),
             1);

    // Set up like kStore except for Res4f, "0" here and "2" there. Its 300000 must appear in the
    // list and be missing from the totals.
    QCOMPARE(d.exec(header,
                    {kv(kVoid), kv(u"1.842"), QStringLiteral("D-8115"), QStringLiteral("13810401"), kv(kSupplier), none,
                     none, none, none, 300000, 0, 300000, none, QStringLiteral("0")}),
             1);
    QCOMPARE(d.exec(header,
                    {kv(kDollars), none, QStringLiteral("D-8116"), QStringLiteral("13810402"), kv(kSupplier), none, 70,
                     0, 70, none, none, none, none, QStringLiteral("4")}),
             1);
    // Without this check a database with no such currency would store NULL in the update below,
    // and the invoice would no longer be one in a currency.
    const QVariant currency = d.scalar(QStringLiteral("SELECT MIN(CurrencyTypeID) FROM vw_Currency WHERE ISRaiej = 1"));
    QVERIFY(!currency.isNull());
    d.exec(QStringLiteral("UPDATE tFactor SET CurrencyID = ?, NerkhArz = 500000 WHERE FactorSN = ?"),
           {currency, kv(kDollars)});

    // INSERT ... SELECT copies the goods key and its unit from vw_aKala, so the goods code is
    // bound last. An unknown code inserts nothing, which the expected count of 1 catches.
    const QString line = QStringLiteral(
        "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed, NoeAmaliatID, res2f)"
        " SELECT ?, ?, KalaSN, VahedeSanjeshID, ?, ?, ?, ? FROM vw_aKala WHERE KalaCode = ?");
    // A line of one operation carries its amount and operation itself. The reports are expected to
    // show 600000 for it, not 4 times that.
    QCOMPARE(
        d.exec(line,
               {kv(u"8121.101"), kv(kPurchase), 4, 600000, opOne, QStringLiteral("1"), goods.value(0, u"KalaCode")}),
        1);
    // Amount and operation stay NULL here; the two tFactorHaAmaliat rows below, 100000 and 200000,
    // supply them.
    QCOMPARE(
        d.exec(line, {kv(u"8122.101"), kv(kPurchase), 3, none, none, QStringLiteral("2"), goods.value(1, u"KalaCode")}),
        1);
    QCOMPARE(d.exec(line, {kv(u"8123.101"), kv(kPetty), 1, 70000, none, none, goods.value(1, u"KalaCode")}), 1);
    const QString operation = QStringLiteral(
        "INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliatID, Mablagh) VALUES (?, ?, ?, ?)");
    d.exec(operation, {kv(u"8131.101"), kv(u"8122.101"), opOne, 100000});
    d.exec(operation, {kv(u"8132.101"), kv(u"8122.101"), opTwo, 200000});
    // The payment method is the fixed 1 in the statement, which the reports are expected to print
    // as "چك". The date, the cheque date and the cheque number all differ, so a swapped column
    // shows.
    d.exec(QStringLiteral("INSERT INTO tHazinehFactor (HazinehFactorSN, FactorID, HazinehID, Date, NahvehPardakht,"
                          " ShomarehCheque, ChequeDate, Mablagh, Tozih) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
           {kv(u"8141.101"), kv(kPurchase), hazineh, QStringLiteral("13810206"), QStringLiteral("80012"),
            QStringLiteral("13810210"), 50000, QStringLiteral("حمل دريل")});
    d.exec(QStringLiteral(
               "INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh) VALUES (?, ?, ?, ?)"),
           {kv(u"8151.101"), kv(kPurchase), avarez, 27000});

    // Deleting first leaves this name as the single value under the key, whatever the database
    // held before. The printed invoice is expected to carry it.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'ReportCompName'"));
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('ReportCompName', ?)"),
           {kCompany});
    // supplierList() reads both globals: the unit narrows its query, and the user name goes into
    // its report context and is later looked for on the invoice page.
    gKelvandarSN = Key::parse(u"1.101").value();
    gUserName = QStringLiteral("گيرنده دريل");
    QVERIFY(m_dir.isValid());
}

void TestInvoiceDrillDown::cleanupTestCase()
{
    // cleanup() has run after the last test by now, so no report window is left pointing at the
    // connection.
    m_db.reset();
}

void TestInvoiceDrillDown::cleanup()
{
    // Collected first and deleted afterwards, because a drill-down window is a child of the report
    // it was opened from, and deleting the parent deletes it too. The QPointer then turns null and
    // its delete does nothing. Runs after failed tests as well, so a leftover window cannot be
    // found by windowOf() in the next one.
    QList<QPointer<ReportWindow>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w))
            windows.append(r);
    qDeleteAll(windows);
}

// Each view's rows for the fixture, in the order the reports read them.
void TestInvoiceDrillDown::viewRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QList<QStringList>>("rows"); // NULL as "-"
    using namespace invoices::drilldown;
    // Wraps the report's own SQL as a subquery to pick the compared columns by name, so added or
    // reordered columns inside it do not disturb the expected rows.
    const QString r02 = QStringLiteral("SELECT FactorNo, Date, SaderKonandeh, SaderKonandehCode,"
                                       " JameKol, Takhfif, Mablagh FROM (%1) q")
                            .arg(invoicesOfSupplierSql());
    // The statement takes the supplier's key twice. D-8114 is absent because the supplier is
    // neither of its parties, while the void and the dollar invoice are present: leaving them out
    // is a matter for the totals, not for the rows.
    QTest::newRow("a supplier's invoices, issued or holding the code, by date")
        << r02 << QStringList{kSupplier, kSupplier}
        << QList<QStringList>{{"D-8112", "13810101", kOtherName, kSupplierName, "70000", "0", "70000"},
                              {"D-8111", "13810205", kSupplierName, kOtherName, "900000", "40000", "937000"},
                              {"D-8113", "13810301", kSupplierName, "-", "500000", "20000", "480000"},
                              {"D-8115", "13810401", kSupplierName, "-", "300000", "0", "300000"},
                              {"D-8116", "13810402", kSupplierName, "-", "70", "0", "70"}};
    QTest::newRow("one invoice") << QStringLiteral("SELECT FactorNo, SaderKonandeh FROM (%1) q").arg(invoiceSql())
                                 << QStringList{kPurchase} << QList<QStringList>{{"D-8111", kSupplierName}};
    QTest::newRow("the printed form: the party holding the economic code")
        << QStringLiteral(
               "SELECT FactorNo, SaderKonandeh, SaderKonandehCode FROM vw_Factor_Full_Print WHERE FactorSN = ?")
        << QStringList{kPurchase} << QList<QStringList>{{"D-8111", kSupplierName, kOtherName}};
    // Both names are filled here: the issuer comes from SaderKonandehID and the code holder from
    // TahvilGirandehID.
    QTest::newRow("lines: one row per operation, the quantity once")
        << QStringLiteral("SELECT KalaCode, NoeAmaliat, Tedad, Gheymat FROM (%1) q").arg(linesSql())
        << QStringList{kPurchase}
        << QList<QStringList>{{m_a.code, m_opOne, "4", "600000"},
                              {m_b.code, m_opOne, "3", "100000"},
                              {m_b.code, m_opTwo, "-", "200000"}};
    QTest::newRow("duties") << QStringLiteral("SELECT NoeAvarez, MablaghAvarez FROM (%1) q").arg(dutiesSql())
                            << QStringList{kPurchase} << QList<QStringList>{{m_duty, "27000"}};
    QTest::newRow("side costs")
        << QStringLiteral(
               "SELECT Sharh, HazineDate, NahvehPardakht, ChekDate, ShomarehCheque, Mablagh, Tozih FROM (%1) q")
               .arg(costsSql())
        << QStringList{kPurchase}
        << QList<QStringList>{{m_cost, "13810206", "چك", "13810210", "80012", "50000", "حمل دريل"}};
    QTest::newRow("an invoice's side costs under its header")
        << QStringLiteral("SELECT FactorNo, Mablagh, Sharh, MablaghChek FROM (%1) q").arg(invoiceCostsSql())
        << QStringList{kPurchase} << QList<QStringList>{{"D-8111", "937000", m_cost, "50000"}};
    // Exactly one row must come back, with the cost columns NULL. With no row at all the report
    // would have no header to print.
    QTest::newRow("an invoice without side costs: its header alone")
        << QStringLiteral("SELECT FactorNo, JameKol, HazinehFactorSN, MablaghChek FROM (%1) q").arg(invoiceCostsSql())
        << QStringList{kStore} << QList<QStringList>{{"D-8113", "500000", "-", "-"}};
    QTest::newRow("an invoice's duties under its header")
        << QStringLiteral("SELECT FactorNo, NoeAvarez, MablaghAvarez FROM (%1) q").arg(invoiceDutiesSql())
        << QStringList{kPurchase} << QList<QStringList>{{"D-8111", m_duty, "27000"}};
    // This line is not part of the fixture inserted above; its key and its two receipts come with
    // the test database.
    QTest::newRow("the demo's line on two receipts")
        << QStringLiteral(
               "SELECT Shomareh, Meghdar FROM vw_Factor_DCHFactorHaXSanad WHERE FactorHaID = ? ORDER BY Shomareh")
        << QStringList{QStringLiteral("8191.101")} << QList<QStringList>{{"80001", "30"}, {"80002", "20"}};
    QTest::newRow("an invoice without duties: its header alone")
        << QStringLiteral("SELECT FactorNo, AvarezeFactorSN FROM (%1) q").arg(invoiceDutiesSql()) << QStringList{kStore}
        << QList<QStringList>{{"D-8113", "-"}};
}

void TestInvoiceDrillDown::viewRows()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, params);
    QFETCH(QList<QStringList>, rows);
    QVariantList values;
    // Parameters travel as key text in the data table and become Key values only here.
    for (const QString &p : params)
        values.append(kv(p));
    const db::RecordSet rs = m_db->main().query(sql, values);
    QList<QStringList> got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(r, c);
            // value() gives an empty string past the end, so surplus rows or columns do not stop
            // the loop; they end up in `got` and fail the final comparison.
            const QString want = rows.value(r).value(c);
            // If the database returns 937000.00 where "937000" is expected, the two are equal as
            // decimals and the expected text is recorded, so the string lists match. Otherwise the
            // value's own text is recorded, and a failure shows what was really read.
            const auto number = Decimal::fromVariant(v);
            const auto expected = Decimal::parse(want);
            // Numbers compare as numbers (PostgreSQL keeps the column's scale).
            row.append(v.isNull()                                       ? QStringLiteral("-")
                           : number && expected && *number == *expected ? want
                                                                        : reporting::plainText(v));
        }
        got.append(row);
    }
    // One comparison of the whole lists catches missing, extra and reordered rows alike.
    QCOMPARE(got, rows);
}

// A link is followed only to a registered drill-down and with a key.
void TestInvoiceDrillDown::linkWithoutKeyOpensNothing_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    // The control case: it differs from the next two only in the link, so their missing window is
    // due to the link.
    QTest::newRow("a key") << "dsrRFactorAvarez" << kPurchase << true;
    // The text starts with a valid key, so reading just the leading number would open the report.
    // The whole link has to be a key.
    QTest::newRow("not a number") << "dsrRFactorAvarez"
                                  << "8111.101 OR 1=1" << false;
    QTest::newRow("empty") << "dsrRFactorAvarez"
                           << "" << false;
    QTest::newRow("no such report") << "dsrNothing" << kPurchase << false;
}

void TestInvoiceDrillDown::linkWithoutKeyOpensNothing()
{
    QFETCH(QString, layout);
    QFETCH(QString, link);
    QFETCH(bool, opens);
    ReportWindow *owner = supplierList();
    QVERIFY(owner);
    ReportWindow *opened = openDrillDown(layout, owner, link);
    QCOMPARE(opened != nullptr, opens);
    // An opened window is run to its end, so that cleanup() does not delete it in the middle of
    // its query.
    if (opened)
        QVERIFY(finished(opened));
}

// Builds and shows the supplier list, the start of every drill-down here except the one from the
// printed invoice. Gives null if the run fails or times out, so callers must check. The window has
// no parent; cleanup() finds it among the top-level widgets and deletes it.
ReportWindow *TestInvoiceDrillDown::supplierList()
{
    const ReportContext context{&m_db->main(), Key(), QString(), 0, QString(), gUserName};
    auto *w = new ReportWindow(suppliers::supplierListLayout(context));
    w->MDIChild = false;
    db::ReportQuery q = suppliers::suppliersOfUnit(gKelvandarSN);
    // Narrows the list to the fixture's supplier, so other suppliers in the database do not get
    // onto the page.
    q.where(QStringLiteral("PeymankarSN = ?"), {kv(kSupplier)});
    w->DataControl1.connection = &m_db->main();
    // The SQL and its parameters are both read after where(), so the added placeholder and its key
    // arrive together.
    w->DataControl1.source = q.sql();
    w->DataControl1.parameters = q.params();
    w->Show();
    return finished(w) ? w : nullptr;
}

ReportWindow *TestInvoiceDrillDown::clickThrough(ReportWindow *w, const QString &text, const QString &opens)
{
    // Goes through the pages in order and clicks the first item whose text equals `text` exactly.
    // A caller must pass a text whose first occurrence is the link it means.
    const reporting::Document &doc = w->Pages();
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const reporting::PageItem &item : doc.pages.at(p).items)
            if (item.kind == reporting::PageItem::Kind::Text && item.text == text) {
                reporting::ReportViewer *viewer = w->viewer();
                // The click goes to the viewer's canvas, with the item's centre converted from
                // page to canvas coordinates. The new window is looked up right after it, so it
                // must be open when the click returns; only the end of its run is waited for.
                QTest::mouseClick(viewer->canvas(), Qt::LeftButton, {}, viewer->canvasPoint(p, item.rect.center()));
                ReportWindow *next = windowOf(opens);
                if (!finished(next))
                    return nullptr;
                // Modal over the report clicked.
                if (next->windowModality() == Qt::NonModal || next->parentWidget() != w->window())
                    return nullptr;
                return next;
            }
    // Only a text that was not found leaves this message. A null result without it means the click
    // opened no window, its run failed, or it was not modal over its parent.
    qWarning() << "no text" << text << "in" << w->layout().name;
    return nullptr;
}

// From the supplier list down the chain: each click opens the next report
// with the rows of what was clicked.
void TestInvoiceDrillDown::chainFromTheSupplierList()
{
    // Set up before the first click so that it covers the whole chain; the last check requires
    // that no prompt came up.
    ScriptedPrompts prompts;
    ReportWindow *list = supplierList();
    QVERIFY(list);

    ReportWindow *invoices = clickThrough(list, kSupplierName, QStringLiteral("dsrRFactor"));
    QVERIFY(invoices);
    QCOMPARE(invoices->windowTitle(), QStringLiteral("ليست فاكتورها"));
    const reporting::Document &listed = invoices->Pages();
    QVERIFY2(listed.unknownColumns.isEmpty(), qPrintable(listed.unknownColumns.join(u',')));
    QCOMPARE(textsOnLineOf(listed, QStringLiteral("فاكتورهاي مربوط به")),
             (QStringList{QStringLiteral("فاكتورهاي مربوط به"), kSupplierName}));
    // Date order, not number order: D-8112 is dated 13810101 and comes before D-8111 of 13810205.
    QCOMPARE(columnBelow(listed, QStringLiteral("شماره فاكتور")),
             (QStringList{QStringLiteral("D-8112"), QStringLiteral("D-8111"), QStringLiteral("D-8113"),
                          QStringLiteral("D-8115"), QStringLiteral("D-8116")}));
    QCOMPARE(textsOnLineOf(listed, QStringLiteral("D-8111")),
             (QStringList{QStringLiteral("D-8111"), kSupplierName, kOtherName, QStringLiteral("1381/02/05"),
                          QStringLiteral("900,000"), QStringLiteral("40,000"), QStringLiteral("937,000")}));
    // The void invoice and the one in dollars are listed and counted in no
    // rial total.
    QCOMPARE(textsOnLineOf(listed, QStringLiteral("مجموع")),
             (QStringList{QStringLiteral("مجموع"), QStringLiteral("1,470,000"), QStringLiteral("60,000"),
                          QStringLiteral("1,487,000")}));

    ReportWindow *invoice = clickThrough(invoices, QStringLiteral("D-8111"), QStringLiteral("dsrRFactorHead"));
    QVERIFY(invoice);
    const reporting::Document &head = invoice->Pages();
    QVERIFY2(head.unknownColumns.isEmpty(), qPrintable(head.unknownColumns.join(u',')));
    const QStringList texts = pageTexts(head);
    for (const QString &t : {kCompany, gUserName, QStringLiteral("رديفهاي فاكتور"), QStringLiteral("عوارض فاكتور"),
                             QStringLiteral("هزينه هاي فاكتور"), QStringLiteral("937,000")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // Another invoice of the same supplier must not appear, which shows that the report was
    // narrowed to the number clicked.
    QVERIFY(!texts.contains(QStringLiteral("D-8113")));
    // The first four texts are the three operation rows and their total, 600,000 + 100,000 +
    // 200,000 = 900,000. Whatever stands lower in the same column is cut off.
    QCOMPARE(columnBelow(head, QStringLiteral("مبلغ رديف")).mid(0, 4),
             (QStringList{QStringLiteral("600,000"), QStringLiteral("100,000"), QStringLiteral("200,000"),
                          QStringLiteral("900,000")}));
    // The second operation of a line has a NULL quantity, printed as 0, so the total is 4 + 3 = 7.
    // Repeating the 3 on that row would give 10.
    QCOMPARE(columnBelow(head, QStringLiteral("تعداد")).mid(0, 4),
             (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("7")}));
    QCOMPARE(textsOnLineOf(head, m_duty).constFirst(), m_duty);
    QCOMPARE(textsOnLineOf(head, m_duty).constLast(), QStringLiteral("27,000"));
    QCOMPARE(textsOnLineOf(head, m_cost).mid(0, 2), (QStringList{m_cost, QStringLiteral("1381/02/06")}));

    // A line: the invoice's side costs, whose invoice number gives its duties.
    ReportWindow *costs = clickThrough(invoice, m_a.code, QStringLiteral("dsrRFactorHazineh"));
    QVERIFY(costs);
    QCOMPARE(textsOnLineOf(costs->Pages(), m_cost),
             (QStringList{m_cost, QStringLiteral("1381/02/06"), QStringLiteral("چك"), QStringLiteral("1381/02/10"),
                          QStringLiteral("80012"), QStringLiteral("50,000"), QStringLiteral("حمل دريل")}));
    QCOMPARE(textsOnLineOf(costs->Pages(), QStringLiteral("مجموع")),
             (QStringList{QStringLiteral("مجموع"), QStringLiteral("50,000")}));
    ReportWindow *duties = clickThrough(costs, QStringLiteral("D-8111"), QStringLiteral("dsrRFactorAvarez"));
    QVERIFY(duties);
    QCOMPARE(textsOnLineOf(duties->Pages(), m_duty).constLast(), QStringLiteral("27,000"));
    // Back to the invoice, which the two windows held.
    delete duties;
    delete costs;

    // A side cost of the invoice: its duties.
    duties = clickThrough(invoice, m_cost, QStringLiteral("dsrRFactorAvarez"));
    QVERIFY(duties);
    QCOMPARE(textsOnLineOf(duties->Pages(), QStringLiteral("مجموع")),
             (QStringList{QStringLiteral("مجموع"), QStringLiteral("27,000")}));
    QVERIFY2(prompts.prompts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
}

void TestInvoiceDrillDown::sideCostOfThePrintedInvoiceOpensItsDuties()
{
    CReportMan man;
    // The report manager gets its database through this callback, so the printed invoice reads the
    // same fixture as the drill-downs.
    man.mainDatabase = [this] { return &m_db->main(); };
    ReportWindow *print = man.ShowReport(QStringLiteral("Factor_Full_New"), QString(), {kv(kPurchase)});
    QVERIFY(finished(print));
    ReportWindow *duties = clickThrough(print, m_cost, QStringLiteral("dsrRFactorAvarez"));
    QVERIFY(duties);
    const reporting::Document &doc = duties->Pages();
    QCOMPARE(textsOnLineOf(doc, m_duty).constLast(), QStringLiteral("27,000"));
    // The duty alone does not say which invoice was opened; the number in the header ties it to
    // the printed one.
    QVERIFY(pageTexts(doc).contains(QStringLiteral("D-8111")));
}

// Each layout of the chain on paper: what pdftotext reads, and pdftoppm
// draws the page as painted.
void TestInvoiceDrillDown::layoutsPrintToPdf_data()
{
    // The expected texts leave out dashes and thousands separators, "D8112" and "1487000", because
    // both sides pass through pdfLetters() before they are compared.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("dsrRFactor") << "dsrRFactor" << kSupplier
                                << QStringList{"ليست فاكتورها", kSupplierName, "D8112", "D8111", "D8113", "1487000"};
    QTest::newRow("dsrRFactorHead") << "dsrRFactorHead" << kPurchase
                                    << QStringList{kCompany, "D8111", "600000", "900000", "27000", "50000", "80012"};
    QTest::newRow("dsrRFactorHazineh") << "dsrRFactorHazineh" << kPurchase
                                       << QStringList{"D8111", "937000", "هزينه", "50000", "80012"};
    QTest::newRow("dsrRFactorAvarez") << "dsrRFactorAvarez" << kPurchase
                                      << QStringList{"D8111", "937000", "عوارض", "27000"};
    // Without duties the page must still carry the invoice's number, its net amount from the Price
    // column and the total row.
    QTest::newRow("dsrRFactorAvarez without duties")
        << "dsrRFactorAvarez" << kStore << QStringList{"D8113", "480000", "مجموع"};
}

void TestInvoiceDrillDown::layoutsPrintToPdf()
{
    QFETCH(QString, layout);
    QFETCH(QString, key);
    QFETCH(QStringList, texts);
    ReportWindow *owner = supplierList();
    QVERIFY(owner);
    // Opens the layout by name through openDrillDown() rather than by clicks, so each one is
    // tested without depending on the reports before it in the chain.
    ReportWindow *w = openDrillDown(layout, owner, key);
    QVERIFY(finished(w));
    QCOMPARE(w->layout().name, layout);
    const reporting::Document &doc = w->Pages();
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.page.customSize.width(), 11907.0);

    // Named after the data row, not the layout, since dsrRFactorAvarez is printed twice and the
    // files share one directory.
    const QString path = m_dir.filePath(QString(QTest::currentDataTag()) + QStringLiteral(".pdf"));
    QString text, error;
    QVERIFY2(pdfText(doc, path, &text, &error), qPrintable(error));
    // Text that is empty although pdfText() succeeded is taken to mean the tool is missing. The
    // row is then skipped, the ink comparison included.
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    // The short page drawn by pdftoppm carries the ink the page painted.
    const QImage drawn = pdfPageImage(path, 1, 120);
    // A null image leaves out only the ink comparison; the texts are still checked.
    if (!drawn.isNull()) {
        const int inPdf = inkedPixels(drawn), onPage = inkedPixels(pageImage(doc));
        // With no ink on the painted page the tolerance below would be zero, and a blank PDF would
        // pass.
        QVERIFY(onPage > 0);
        // Allows 15 percent either way: with 10000 inked pixels on the page, the PDF may have 8500
        // to 11500. Multiplying both sides keeps the test in whole numbers.
        QVERIFY2(qAbs(inPdf - onPage) * 100 <= onPage * 15,
                 qPrintable(QStringLiteral("%1 / %2").arg(inPdf).arg(onPage)));
    }
    const QString read = pdfLetters(text);
    for (const QString &t : texts)
        QVERIFY2(read.contains(pdfLetters(t)), qPrintable(t));
}

// The invoice's preview saved by its "Excel" tool and read back: right to
// left, a line's cells on one row, its amount a number.
void TestInvoiceDrillDown::previewExportsToExcel()
{
    ReportWindow *owner = supplierList();
    QVERIFY(owner);
    ReportWindow *w = openDrillDown(QStringLiteral("dsrRFactorHead"), owner, kPurchase);
    QVERIFY(finished(w));
    const QString chosen = m_dir.filePath(QStringLiteral("invoice"));
    ScriptedPrompts prompts;
    // The answers are scripted before the tool is clicked, because the export asks its questions
    // while it runs. The name given has no extension, and the file is expected with ".xlsx" added.
    prompts.answerText(chosen).answerButton(rowkit::Prompts::IdOk);
    w->clickTool(QStringLiteral("Excel"));
    const QString path = chosen + QStringLiteral(".xlsx");
    QVERIFY2(QFile::exists(path), qPrintable(prompts.texts().join(u'\n')));
    QVERIFY(xlsxRightToLeft(path));
    const QList<QList<XlsxCell>> rows = xlsxCells(path);
    QVERIFY(!rows.isEmpty());
    // Gives the first row holding a cell with exactly this text, or an empty list if there is
    // none, so an empty result means the text is not in the sheet.
    const auto rowOf = [&rows](const QString &text) -> QList<XlsxCell> {
        for (const QList<XlsxCell> &r : rows)
            for (const XlsxCell &c : r)
                if (c.text == text)
                    return r;
        return {};
    };
    const QList<XlsxCell> line = rowOf(m_a.name);
    QVERIFY(!line.isEmpty());
    bool amount = false;
    // The amount must be in the same row as the goods name and in a numeric cell; the same digits
    // stored as text do not count.
    for (const XlsxCell &c : line)
        amount = amount || (c.number && Decimal::parse(c.text) == Decimal::parse(u"600000"));
    QVERIFY(amount);
    QVERIFY(!rowOf(QStringLiteral("D-8111")).isEmpty());
    QVERIFY(!rowOf(m_duty).isEmpty());
}

// The class is declared in this .cpp with Q_OBJECT, so its generated moc code is included below,
// after the full declaration.
QTEST_MAIN(TestInvoiceDrillDown)
#include "tst_invoicedrilldown.moc"
