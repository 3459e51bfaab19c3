// The printed invoice forms through the report manager. A small fixture in
// the year 1380 (far from the demo invoices) holds a final purchase invoice
// with a side cost, a duty and a line taken from two receipts, a final
// store invoice, a temporary store invoice of the same goods, a purchase
// invoice without duties or costs and a final one with a discount.
// "Factor_Full" prints each line with its price, its cost price (its share
// of costs and duties less the discount, by amount) and the sum; "Factor_Full_New" adds the receipts under each line, the unit's price
// range of the goods on final invoices of the last year, the duties and the
// side costs with their sums. Rendered to PDF, read back with pdftotext and
// drawn by pdftoppm.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "invoices/FactorCostPrice.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace testsupport;

namespace {

// Turns a text such as "66001.101" into a bound key. The text must be a valid key, as the parsed
// result is taken without a fallback.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Amounts are bound as exact decimals and not as doubles, so that the comparisons to the last
// digit further down do not suffer from rounding.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

const QString kPurchase = QStringLiteral("66001.101");   // final, costs, duties, receipts
const QString kStore = QStringLiteral("66002.101");      // final store invoice
const QString kTemporary = QStringLiteral("66003.101");  // temporary store invoice
const QString kPlain = QStringLiteral("66004.101");      // no duties, no costs
const QString kDiscounted = QStringLiteral("66006.101"); // final, a discount of a tenth
const QString kCompany = QStringLiteral("كارخانه چاپ فاكتور");

} // namespace

// The fixture is written once in initTestCase() and then only printed and queried, so the tests do
// not depend on each other's order. A new row in it can still change what others expect, above all
// the price range in factorFullNewWithReceiptsDutiesAndCosts().
class TestInvoicePrints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void costPrice_data();
    void costPrice();
    void factorFull_data();
    void factorFull();
    void factorFullNewWithReceiptsDutiesAndCosts();
    void factorFullNewWithoutDuties();
    void printViewsByFamily_data();
    void printViewsByFamily();

private:
    ReportWindow *print(const QString &report, const QString &invoice);
    // The PDF's letters and digits, and the check that pdftoppm draws the
    // page as painted; empty text when pdftotext is missing.
    QString checkedPdf(const reporting::Document &doc, const QString &name);

    // Declared before the report manager, which reaches the database through a lambda on this
    // pointer. Members are destroyed in reverse order, so the manager goes first even without
    // cleanupTestCase().
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<CReportMan> m_man;
    QTemporaryDir m_dir;
    // The texts as the forms print them, read from the database, so that the expected lines follow
    // whatever goods are found there.
    struct Goods {
        QString code, name, unit;
    } m_a, m_b;
    // The names of the supplier, warehouse, duty and side cost that the fixture refers to, kept
    // because the printed forms show these and not the keys.
    QString m_supplier, m_store, m_duty, m_cost;
    QString m_receiptNo, m_receiptDate; // of the store invoice
};

void TestInvoicePrints::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Database &d = m_db->main();
    // The fixture borrows two existing goods, the lowest two by code, and calls them a and b. Both
    // must exist, as the next check demands, because rows 0 and 1 are read without a further test.
    const db::RecordSet goods = d.query(QStringLiteral(
        "SELECT k.KalaSN, k.KalaCode, k.Dsc, v.Dsc AS Vahed, k.VahedeSanjeshID FROM vw_aKala k"
        " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID ORDER BY k.KalaCode LIMIT 2"));
    QCOMPARE(goods.rowCount(), 2);
    m_a = {goods.text(0, u"KalaCode"), goods.text(0, u"Dsc"), goods.text(0, u"Vahed")};
    m_b = {goods.text(1, u"KalaCode"), goods.text(1, u"Dsc"), goods.text(1, u"Vahed")};
    const QVariant supplier = d.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar WHERE PeymankarSN > 4"));
    m_supplier = d.scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {supplier}).toString();
    const QVariant anbar = d.scalar(QStringLiteral("SELECT MIN(AnbarSN) FROM vw_aAnbar"));
    m_store = d.scalar(QStringLiteral("SELECT Dsc FROM vw_aAnbar WHERE AnbarSN = ?"), {anbar}).toString();
    const QVariant hazineh = d.scalar(QStringLiteral("SELECT MIN(HazinehSN) FROM tHazineh"));
    m_cost = d.scalar(QStringLiteral("SELECT Sharh FROM tHazineh WHERE HazinehSN = ?"), {hazineh}).toString();
    const QVariant avarez = d.scalar(QStringLiteral("SELECT MIN(NoeAvarezSN) FROM tNoeAvarez"));
    m_duty = d.scalar(QStringLiteral("SELECT Sharh FROM tNoeAvarez WHERE NoeAvarezSN = ?"), {avarez}).toString();

    // One statement serves both families of invoices, which keep their sums in different columns:
    // purchases in JameKol, Takhfif and Mablagh, store invoices in TotalPrice, Discount and Price.
    // The unused three are bound as null. The last value, Res4f, carries the state: a purchase is
    // final here with 4, a store invoice with 2, and 1 is temporary for both.
    const QString header = QStringLiteral(
        "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, JameKol, Takhfif,"
        " Mablagh, TotalPrice, Discount, Price, Res2f, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)");
    const QVariant none;
    const QVariant unit = kv(u"1.101");
    // The total of 1,500,000 equals the two lines added below, 1,000,000 and 500,000. Costs and
    // duties are shared out in that proportion, so the header and the lines must be changed
    // together.
    d.exec(header,
           {kv(kPurchase), unit, none, QStringLiteral("P-6601"), QStringLiteral("13800510"), supplier, dec("1500000"),
            dec("0"), dec("1500000"), none, none, none, QStringLiteral("4")});
    // Dated some two months before the purchase invoice, so that it falls into the year whose
    // prices "Factor_Full_New" shows for the same goods.
    d.exec(header,
           {kv(kStore), unit, kv(u"1.842"), QStringLiteral("S-6602"), QStringLiteral("13800301"), supplier, none, none,
            none, dec("1210000"), dec("0"), dec("1210000"), QStringLiteral("2")});
    // Its price of 10 is far below the others on purpose: were this temporary invoice counted, the
    // lowest price of the range would drop from 100,000 to 10.
    d.exec(header,
           {kv(kTemporary), unit, kv(u"1.842"), QStringLiteral("S-6603"), QStringLiteral("13800401"), supplier, none,
            none, none, dec("10"), dec("0"), dec("10"), QStringLiteral("1")});
    // Left temporary and without duties or side costs; factorFullNewWithoutDuties() and the status
    // rows of printViewsByFamily_data() rely on that.
    d.exec(header,
           {kv(kPlain), unit, none, QStringLiteral("P-6604"), QStringLiteral("13800601"), supplier, dec("180000"),
            dec("0"), dec("180000"), none, none, none, QStringLiteral("1")});
    // A tenth of 301,000 is 30,100, which leaves 270,900 to pay.
    d.exec(header,
           {kv(kDiscounted), unit, none, QStringLiteral("P-6606"), QStringLiteral("13800705"), supplier, dec("301000"),
            dec("30100"), dec("270900"), none, none, none, QStringLiteral("4")});

    // The goods and their unit are copied from vw_aKala by code, so the code is the last value
    // bound. A code that matches nothing inserts no row and raises no error, which is why the
    // calls below compare the number of inserted rows with 1.
    const QString line = QStringLiteral(
        "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, Fee, GheymateVahed, DisCount,"
        " vDisCount, Vat) SELECT ?, ?, KalaSN, VahedeSanjeshID, ?, ?, ?, ?, ?, ? FROM vw_aKala WHERE KalaCode = ?");
    // The code was read as text and is bound as a number. A code that is not a whole number would
    // become 0 here.
    const auto code = [](const Goods &g) { return QVariant(g.code.toLongLong()); };
    // Purchase lines keep their amount in GheymateVahed.
    QCOMPARE(
        d.exec(line, {kv(u"66011.101"), kv(kPurchase), dec("10"), none, dec("1000000"), none, none, none, code(m_a)}),
        1);
    QCOMPARE(
        d.exec(line, {kv(u"66012.101"), kv(kPurchase), dec("3"), none, dec("500000"), none, none, none, code(m_b)}), 1);
    // A store line: 5 x 250,000 (its amount) less 50,000 and 20,000, plus
    // 30,000 tax.
    QCOMPARE(d.exec(line,
                    {kv(u"66013.101"), kv(kStore), dec("5"), dec("250000"), dec("1250000"), dec("50000"), dec("20000"),
                     dec("30000"), code(m_a)}),
             1);
    QCOMPARE(
        d.exec(line, {kv(u"66014.101"), kv(kTemporary), dec("1"), dec("10"), dec("10"), none, none, none, code(m_a)}),
        1);
    QCOMPARE(d.exec(line, {kv(u"66015.101"), kv(kPlain), dec("2"), none, dec("180000"), none, none, none, code(m_b)}),
             1);
    // Ten units for 301,000 give a price of 30,100 and, after the invoice's discount of a tenth, a
    // cost price of 27,090.
    QCOMPARE(
        d.exec(line, {kv(u"66018.101"), kv(kDiscounted), dec("10"), none, dec("301000"), none, none, none, code(m_b)}),
        1);

    const QString receipt =
        QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, AnbarID, Shomareh,"
                       " Date, Meghdar) VALUES (?, ?, ?, ?, ?, ?)");
    // The later receipt is inserted first, so that the number order on the printed form cannot
    // come from the order of insertion. The quantities 6 and 4 make up the 10 units of the line.
    d.exec(receipt,
           {kv(u"66022.101"), kv(u"66011.101"), anbar, QStringLiteral("66102"), QStringLiteral("13800503"), dec("6")});
    d.exec(receipt,
           {kv(u"66021.101"), kv(u"66011.101"), anbar, QStringLiteral("66101"), QStringLiteral("13800502"), dec("4")});
    // This cost of 150,000 and the duty of 60,000 below make 210,000 to share out. The first line
    // has two thirds of the invoice amount and takes 140,000, so its 10 units cost 1,140,000, or
    // 114,000 each.
    d.exec(
        QStringLiteral(
            "INSERT INTO tHazinehFactor (HazinehFactorSN, FactorID, HazinehID, Date, Mablagh) VALUES (?, ?, ?, ?, ?)"),
        {kv(u"66031.101"), kv(kPurchase), hazineh, QStringLiteral("13800511"), dec("150000")});
    d.exec(QStringLiteral(
               "INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh) VALUES (?, ?, ?, ?)"),
           {kv(u"66041.101"), kv(kPurchase), avarez, dec("60000")});

    // A unit petty-cash invoice (its sums in TotalPrice, Discount, Price; a
    // line of quantity x unit price) dated Esfand 30, and a purchase line
    // kept in operations mode 2.
    d.exec(QStringLiteral(
        "INSERT INTO tFactor (FactorSN, KelvandarID, FactorNO, Date, JameKol, Takhfif, Mablagh, TotalPrice,"
        " Discount, Price, Res2f, Res4f) VALUES (66005.101, 1.101, 'U-6605', '13791230', 999, 99, 900,"
        " 700, 50, 650, '2', '4')"));
    // The line has a quantity and a unit price but no amount, so 2 x 350 = 700 has to be worked
    // out by the view.
    QCOMPARE(
        d.exec(line, {kv(u"66016.101"), kv(u"66005.101"), dec("2"), dec("350"), none, none, none, none, code(m_b)}), 1);
    // A second line on the plain invoice, without price or amount. Its value can only come from
    // the two operations added below, 100 and 250, which make 350. The tests on that invoice look
    // at the line of the other goods.
    QCOMPARE(d.exec(line, {kv(u"66017.101"), kv(kPlain), dec("1"), none, none, none, none, none, code(m_a)}), 1);
    // The shared insert statement does not fill res2f, so the mode is set afterwards.
    d.exec(QStringLiteral("UPDATE tFactorHa SET res2f = '2' WHERE FactorHaSN = 66017.101"));
    const QString operation =
        QStringLiteral("INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, Mablagh) VALUES (?, ?, ?)");
    d.exec(operation, {kv(u"66051.101"), kv(u"66017.101"), dec("100")});
    d.exec(operation, {kv(u"66052.101"), kv(u"66017.101"), dec("250")});

    // The store invoice pays for a final receipt no other invoice names; it
    // has no delivery date of its own.
    const db::RecordSet receipts = d.query(
        QStringLiteral("SELECT s.SanadId, s.Shomareh, s.SanadDate FROM vw_Sanad s"
                       " WHERE NOT EXISTS (SELECT 1 FROM tFactor f WHERE f.SanadId = s.SanadId) ORDER BY s.SanadId"));
    // Without a free receipt the store invoice would have nothing to refer to, and the rows that
    // expect its number and date could not be built.
    QVERIFY(receipts.rowCount() > 0);
    m_receiptNo = receipts.text(0, u"Shomareh");
    m_receiptDate = receipts.text(0, u"SanadDate");
    // The number and date kept above must belong to this same row 0, as printViewsByFamily_data()
    // expects them back through the invoice.
    d.exec(QStringLiteral("UPDATE tFactor SET SanadId = ? WHERE FactorSN = ?"),
           {receipts.value(0, u"SanadId"), kv(kStore)});

    // The old entry is removed first, so that just one company name is left for the forms to find,
    // whatever the database held before.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'ReportCompName'"));
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('ReportCompName', ?)"),
           {kCompany});

    m_man = std::make_unique<CReportMan>();
    // The manager asks for the database through this function, which looks m_db up at the time of
    // the call. It must not be called once m_db is reset.
    m_man->mainDatabase = [this] { return &m_db->main(); };
    // The same unit, 1.101, that the fixture's invoices carry in KelvandarID.
    gKelvandarSN = Key::parse(u"1.101").value();
    gCompanyID = 23;
    gUserName = QStringLiteral("چاپگر آزمايشي");
    QVERIFY(m_dir.isValid());
}

// The manager goes first, since its function for the main database dereferences m_db.
void TestInvoicePrints::cleanupTestCase()
{
    m_man.reset();
    m_db.reset();
}

// Removes the windows that print() left open, also after a failed test. They are gathered first
// and held by QPointer, so a window that disappears along with another is not deleted again.
void TestInvoicePrints::cleanup()
{
    QList<QPointer<ReportWindow>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w))
            windows.append(r);
    qDeleteAll(windows);
}

// Shows one report for one invoice and waits up to 20 seconds for its run to end. It gives null
// when no window came up, the run did not finish, a message was shown or the window holds an
// error, so a caller needs just one check. The window stays open, since the callers go on reading
// its pages, and cleanup() deletes it.
ReportWindow *TestInvoicePrints::print(const QString &report, const QString &invoice)
{
    // Lives for the whole call, so that a message raised while the report opens or runs is
    // recorded and not left waiting for a user.
    ScriptedPrompts prompts;
    ReportWindow *w = m_man->ShowReport(report, QString(), {kv(invoice)});
    if (!w || !QTest::qWaitFor([w] { return !w->isRunning(); }, 20000))
        return nullptr;
    if (!prompts.prompts().isEmpty() || !w->lastError().isEmpty()) {
        qWarning() << prompts.texts() << w->lastError();
        return nullptr;
    }
    return w;
}

// The name must differ between the documents of a run, as all PDFs go to one directory. Callers
// take a text that starts with "<" as a failure and show it, and an empty one as a reason to skip.
QString TestInvoicePrints::checkedPdf(const reporting::Document &doc, const QString &name)
{
    return checkedPdfLetters(doc, m_dir.filePath(name + QStringLiteral(".pdf")));
}

// Exact decimals: the share of the costs and duties follows the line's
// amount, and a line or invoice of nothing does not divide by zero.
void TestInvoicePrints::costPrice_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("extras");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("expected"); // empty: no price
    // Nothing to share: 1,210,000 over 5 units is 242,000.
    QTest::newRow("no extras") << "1210000"
                               << "1210000"
                               << "0"
                               << "5"
                               << "242000";
    // The line holds two thirds of the invoice, so it takes 140,000 of the 210,000: 1,140,000 / 10
    // = 114,000.
    QTest::newRow("share by amount") << "1000000"
                                     << "1500000"
                                     << "210000"
                                     << "10"
                                     << "114000";
    // The remaining third is 70,000: 570,000 / 3 = 190,000. Together with the row above the whole
    // 210,000 is given out.
    QTest::newRow("the other line's share") << "500000"
                                            << "1500000"
                                            << "210000"
                                            << "3"
                                            << "190000";
    QTest::newRow("thirds stay exact to four places") << "1"
                                                      << "3"
                                                      << "1"
                                                      << "1"
                                                      << "1.3333";
    // The share would be 0 / 0. The extras are dropped instead, and the result is a price of zero,
    // which differs from having no price.
    QTest::newRow("invoice of nothing shares nothing") << "0"
                                                       << "0"
                                                       << "5000"
                                                       << "2"
                                                       << "0";
    // Here the division by the quantity is the one that cannot be done, and the function gives no
    // value at all.
    QTest::newRow("no quantity, no price") << "1000"
                                           << "1000"
                                           << "10"
                                           << "0"
                                           << "";
    // Half of the invoice takes 250 of the 500, and 1,250 / 0.5 = 2,500: a quantity below one
    // raises the unit price.
    QTest::newRow("fractional quantity") << "1000"
                                         << "2000"
                                         << "500"
                                         << "0.5"
                                         << "2500";
}

void TestInvoicePrints::costPrice()
{
    QFETCH(QString, line);
    QFETCH(QString, invoice);
    QFETCH(QString, extras);
    QFETCH(QString, quantity);
    QFETCH(QString, expected);
    const auto price = invoices::unitCostPrice(*Decimal::parse(line), *Decimal::parse(invoice), *Decimal::parse(extras),
                                               *Decimal::parse(quantity));
    // Whether there is a price is compared first, so that a missing one is reported as such and
    // the value is read only when present.
    QCOMPARE(price.has_value(), !expected.isEmpty());
    if (price)
        QCOMPARE(*price, *Decimal::parse(expected));
}

// "Factor_Full" of a purchase and of a store invoice: header, status, each
// line (code, goods, unit, quantity, price, cost price, amount) and the sum.
void TestInvoicePrints::factorFull_data()
{
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QStringList>>("lines"); // cells after code, name, unit; first cell: which goods
    QTest::addColumn<QString>("sum");
    // 500,000 / 3 is not a whole number and prints rounded as 166,667, while the cost price of the
    // same line, 570,000 / 3, comes out even. The receipt in the header is 66101, the lower number
    // of the two on the first line.
    QTest::newRow("purchase, costs and duties shared out")
        << kPurchase
        << QStringList{QStringLiteral("P-6601"), QStringLiteral("1380/05/10"), QStringLiteral("نهايي"),
                       QStringLiteral("66101")}
        << QList<QStringList>{{QStringLiteral("a"), QStringLiteral("10"), QStringLiteral("100,000"),
                               QStringLiteral("114,000"), QStringLiteral("1,000,000")},
                              {QStringLiteral("b"), QStringLiteral("3"), QStringLiteral("166,667"),
                               QStringLiteral("190,000"), QStringLiteral("500,000")}}
        << QStringLiteral("1,500,000");
    // The discount is spread over the goods as the invoice's document
    // spreads it: the cost prices x quantities come to 270,900.
    QTest::newRow("purchase, its discount shared out")
        << kDiscounted << QStringList{QStringLiteral("P-6606"), QStringLiteral("1380/07/05"), QStringLiteral("نهايي")}
        << QList<QStringList>{{QStringLiteral("b"), QStringLiteral("10"), QStringLiteral("30,100"),
                               QStringLiteral("27,090"), QStringLiteral("301,000")}}
        << QStringLiteral("301,000");
    // The price printed is 242,000, the line's amount of 1,210,000 over 5, and not the 250,000
    // stored as unit price. Without costs or duties the cost price is the same.
    QTest::newRow("store, discounts and tax in the amount")
        << kStore << QStringList{QStringLiteral("S-6602"), QStringLiteral("1380/03/01"), QStringLiteral("نهايي")}
        << QList<QStringList>{{QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("242,000"),
                               QStringLiteral("242,000"), QStringLiteral("1,210,000")}}
        << QStringLiteral("1,210,000");
}

void TestInvoicePrints::factorFull()
{
    QFETCH(QString, invoice);
    QFETCH(QStringList, header);
    QFETCH(QList<QStringList>, lines);
    QFETCH(QString, sum);
    ReportWindow *w = print(QStringLiteral("Factor_Full"), invoice);
    QVERIFY(w);
    QCOMPARE(w->layout().name, QStringLiteral("dsr_Factors_Full"));
    QCOMPARE(w->Tag, QStringLiteral("چاپ فرم فاكتور"));
    QVERIFY(w->maximised);
    const reporting::Document &doc = w->Pages();
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.page.paperSize, reporting::PageSetup::A4);
    const QStringList texts = pageTexts(doc);
    for (const QString &t : header + QStringList{QStringLiteral("فاكتور خريد"), kCompany, m_supplier, gUserName})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // The layout's own words for the company name must be gone, as the name from Preferences takes
    // their place.
    QVERIFY(!texts.contains(QStringLiteral("نام شركت")));

    for (const QStringList &l : lines) {
        const Goods &g = l.first() == QLatin1String("a") ? m_a : m_b;
        // The first cell of a row only tells which goods are meant, so mid(1) drops it and the
        // code, name and unit read from the database go in front. The comparison is of the full
        // line, so an extra cell or another order fails as well.
        QCOMPARE(textsOnLineOf(doc, g.name), QStringList({g.code, g.name, g.unit}) + l.mid(1));
    }
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع مبالغ كل كالاهاي فاكتور")),
             (QStringList{QStringLiteral("مجموع مبالغ كل كالاهاي فاكتور"), sum}));

    // The invoice number in the file name keeps the PDFs of the data rows apart.
    const QString pdf = checkedPdf(doc, QStringLiteral("full-") + header.first());
    QVERIFY2(!pdf.startsWith(u'<'), qPrintable(pdf));
    // The skip comes after all checks on the painted pages, so without the tool only the reading
    // back from the PDF is lost.
    if (pdf.isEmpty())
        QSKIP("pdftotext is not installed");
    // Index 3 of a line is its cost price, after the label, the quantity and the price.
    for (const QString &t : {header.first(), pdfLetters(sum), pdfLetters(lines.first().at(3))})
        QVERIFY2(pdf.contains(pdfLetters(t)), qPrintable(t));
}

// A line on two receipts prints both rows under it and their sum; the
// duties and side costs print with their sums; the price range counts the
// final store invoice and the invoice itself, not the temporary one.
void TestInvoicePrints::factorFullNewWithReceiptsDutiesAndCosts()
{
    ReportWindow *w = print(QStringLiteral("Factor_Full_New"), kPurchase);
    QVERIFY(w);
    QCOMPARE(w->layout().name, QStringLiteral("dsrDCH_Factors"));
    QCOMPARE(w->Tag, QStringLiteral(" چاپ فرم فاكتور- هزينه ها"));
    QVERIFY(w->maximised);
    const reporting::Document &doc = w->Pages();
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    const QStringList texts = pageTexts(doc);
    for (const QString &t : {QStringLiteral("فاكتور"), kCompany, QStringLiteral("P-6601"), QStringLiteral("1,500,000")})
        QVERIFY2(texts.contains(t), qPrintable(t));

    // The last three cells are the lowest, highest and average price. The invoice's own 100,000
    // and the store invoice's 242,000 average 171,000, the plain mean of the two prices; weighted
    // by the 10 and 5 units it would be about 147,333.
    QCOMPARE(textsOnLineOf(doc, m_a.name),
             (QStringList{m_a.code, m_a.name, m_a.unit, QStringLiteral("10"), QStringLiteral("100,000"),
                          QStringLiteral("114,000"), QStringLiteral("1,000,000"), QStringLiteral("100,000"),
                          QStringLiteral("242,000"), QStringLiteral("171,000")}));
    // The two receipts in number order, then their sum; the other line has none.
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("66101")),
             (QStringList{QStringLiteral("66101"), QStringLiteral("1380/05/02"), m_store, QStringLiteral("0"),
                          QStringLiteral("4")}));
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("66102")).last(), QStringLiteral("6"));
    // These point into the document, which belongs to the report window, so they hold until
    // cleanup() deletes it.
    const reporting::PageItem *first = itemWithText(doc, QStringLiteral("66101"));
    const reporting::PageItem *second = itemWithText(doc, QStringLiteral("66102"));
    const reporting::PageItem *otherLine = itemWithText(doc, m_b.name);
    QVERIFY(first && second && otherLine);
    // Smaller is higher on the page: both receipts stand below one another and above the next
    // goods line. The comparison has a meaning only while all three are on the same page.
    QVERIFY(first->rect.top() < second->rect.top() && second->rect.top() < otherLine->rect.top());
    // One sum per line, the second of nothing.
    QCOMPARE(texts.count(QStringLiteral("مجموع رسيدهاي كالاي فاكتور")), 2);
    // The line found is that of the first goods, whose receipts of 4 and 6 add up to 10.
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع رسيدهاي كالاي فاكتور")),
             (QStringList{QStringLiteral("مجموع رسيدهاي كالاي فاكتور"), QStringLiteral("10")}));

    QCOMPARE(textsOnLineOf(doc, m_duty), (QStringList{m_duty, QStringLiteral("60,000")}));
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع مبالغ عوارض")),
             (QStringList{QStringLiteral("مجموع مبالغ عوارض"), QStringLiteral("60,000")}));
    QCOMPARE(textsOnLineOf(doc, m_cost), (QStringList{m_cost, QStringLiteral("150,000")}));
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع هزينه هاي جانبي")),
             (QStringList{QStringLiteral("مجموع هزينه هاي جانبي"), QStringLiteral("150,000")}));
    // The goods alone come to 1,500,000; the 210,000 of duties and side costs is not in this sum.
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع مبالغ كالاهاي فاكتور")),
             (QStringList{QStringLiteral("مجموع مبالغ كالاهاي فاكتور"), QStringLiteral("1,500,000")}));

    const QString pdf = checkedPdf(doc, QStringLiteral("full-new"));
    QVERIFY2(!pdf.startsWith(u'<'), qPrintable(pdf));
    if (pdf.isEmpty())
        QSKIP("pdftotext is not installed");
    // The numbers are written without separators, as the text read back is reduced to letters and
    // digits.
    for (const char *t : {"66101", "66102", "60000", "150000", "114000", "171000"})
        QVERIFY2(pdf.contains(QLatin1String(t)), t);
}

// Without duties or side costs both sections keep their heading and sum
// to zero.
void TestInvoicePrints::factorFullNewWithoutDuties()
{
    ReportWindow *w = print(QStringLiteral("Factor_Full_New"), kPlain);
    QVERIFY(w);
    const reporting::Document &doc = w->Pages();
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    const QStringList texts = pageTexts(doc);
    for (const QString &t : {QStringLiteral("عوارض فاكتور"), QStringLiteral("نوع عوارض"), QStringLiteral("مبلغ عوارض"),
                             QStringLiteral("هزينه هاي جانبي فاكتور"), QStringLiteral("P-6604")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // The name of the duty on the other invoice must not turn up here, which shows that the
    // section is limited to the invoice printed.
    QVERIFY(!texts.contains(m_duty));
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع مبالغ عوارض")),
             (QStringList{QStringLiteral("مجموع مبالغ عوارض"), QStringLiteral("0")}));
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع هزينه هاي جانبي")),
             (QStringList{QStringLiteral("مجموع هزينه هاي جانبي"), QStringLiteral("0")}));
    // Without costs the cost price is the price: 180,000 / 2.
    QCOMPARE(textsOnLineOf(doc, m_b.name).mid(3, 4),
             (QStringList{QStringLiteral("2"), QStringLiteral("90,000"), QStringLiteral("90,000"),
                          QStringLiteral("180,000")}));

    const QString pdf = checkedPdf(doc, QStringLiteral("full-new-plain"));
    QVERIFY2(!pdf.startsWith(u'<'), qPrintable(pdf));
    if (pdf.isEmpty())
        QSKIP("pdftotext is not installed");
    QVERIFY(pdf.contains(QStringLiteral("180000")));
}

// What the print views give for each family: the header's sums, a line's
// amount and where the last year's price window starts.
void TestInvoicePrints::printViewsByFamily_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The column name is put in for %1, since a column cannot be bound; the key stays a bound
    // parameter.
    const QString header = QStringLiteral("SELECT %1 FROM vw_Factor_Full_Print WHERE FactorSN = ?");
    const QString line = QStringLiteral("SELECT %1 FROM vw_Factor_PrintLines WHERE FactorHaSN = ?");
    // The fixture also stores 999, 99 and 900 in JameKol, Takhfif and Mablagh of this invoice. The
    // expected 700, 50 and 650 can thus only come from TotalPrice, Discount and Price.
    QTest::newRow("unit petty cash: total") << header.arg(u"JameKol") << "66005.101"
                                            << "700";
    QTest::newRow("unit petty cash: discount") << header.arg(u"Takhfif") << "66005.101"
                                               << "50";
    QTest::newRow("unit petty cash: final amount") << header.arg(u"Mablagh") << "66005.101"
                                                   << "650";
    QTest::newRow("store: total") << header.arg(u"JameKol") << kStore << "1210000";
    QTest::newRow("purchase: total") << header.arg(u"JameKol") << kPurchase << "1500000";
    // The number and date come from initTestCase(), which QtTest runs before it asks for any data
    // rows.
    QTest::newRow("store: its receipt") << header.arg(u"Sanad") << kStore << m_receiptNo;
    // The store invoice has no delivery date, so the receipt's is expected, with its eight digits
    // written as year/month/day.
    QTest::newRow("store: delivered on the receipt's date")
        << header.arg(u"DateTahvil") << kStore
        << m_receiptDate.left(4) + u'/' + m_receiptDate.mid(4, 2) + u'/' + m_receiptDate.mid(6, 2);
    // The smaller of the line's two receipt numbers, although it was inserted second.
    QTest::newRow("purchase: its lines' first receipt") << header.arg(u"Sanad") << kPurchase << "66101";
    QTest::newRow("purchase: status") << header.arg(u"VaziyatText") << kPlain << "موقت";
    QTest::newRow("store: temporary status") << header.arg(u"VaziyatText") << kTemporary << "موقت";
    QTest::newRow("unit petty cash line: quantity x price") << line.arg(u"Mablagh") << "66016.101"
                                                            << "700";
    QTest::newRow("purchase line of operations: their sum") << line.arg(u"Mablagh") << "66017.101"
                                                            << "350";
    // 1,250,000 less 50,000 and 20,000, plus 30,000 tax, is 1,210,000.
    QTest::newRow("store line: less discounts, plus tax") << line.arg(u"Mablagh") << "66013.101"
                                                          << "1210000";
    QTest::newRow("window: a year back") << line.arg(u"WindowFrom") << "66011.101"
                                         << "13790510";
    // The invoice is dated 13791230, and Esfand of 1378 has only 29 days. Taking one from the year
    // alone would give a date that does not exist, so the day has to step back too.
    QTest::newRow("window: Esfand 30 to Esfand 29") << line.arg(u"WindowFrom") << "66016.101"
                                                    << "13781229";
    QTest::newRow("final store invoice counts") << line.arg(u"IsFinal") << "66013.101"
                                                << "1";
    // The pair of store rows differs in the state of the invoice, so the two together show that it
    // decides what enters the price range.
    QTest::newRow("temporary store invoice does not") << line.arg(u"IsFinal") << "66014.101"
                                                      << "0";
    QTest::newRow("temporary purchase invoice does not") << line.arg(u"IsFinal") << "66015.101"
                                                         << "0";
}

void TestInvoicePrints::printViewsByFamily()
{
    QFETCH(QString, sql);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QVariant value = m_db->main().scalar(sql, {kv(key)});
    const auto number = Decimal::parse(expected);
    // Amounts are compared as numbers, so 700 matches whatever number of decimals the view
    // returns. Texts of eight characters or more, such as the date 13790510, and those that are no
    // number, such as a status, are compared letter by letter. An expected amount must therefore
    // stay below eight characters.
    if (number && expected.size() < 8)
        QCOMPARE(Decimal::fromVariant(value), number);
    else
        QCOMPARE(value.toString(), expected);
}

QTEST_MAIN(TestInvoicePrints)
#include "tst_invoiceprints.moc"
