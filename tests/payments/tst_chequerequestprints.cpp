// The printed cheque request, its summary sheet and its invoices print, on
// the demo's requests of the Arak petrochemical company (430 confirmed with
// two invoices, a line on two weighed receipts and a returned-goods
// deduction; 431 confirmed without lines or purpose; 432 a draft) and the
// contractor's 360 (a contract line). A small fixture adds request 439 whose
// invoices' dates run against their numbers and share a receipt, and two
// receipts of the contractor's contract. Below the screens: the number
// lists, the document query and the print views; through the report
// manager: the layout per print kind and form setting, rendered to PDF;
// offscreen as the accountant: which prints the screen offers and what they
// open, and the missing-printer message.

#include "support/LoggedIn.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "payments/ChequeRequestPrints.h"
#include "payments/RequestNumbers.h"
#include "payments/screens/frmDarkhastCheck.h"
#include "platform/os/Clock.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using payments::cheques::NumbersOf;

// Lets numberLists_data() put the enum into a typed column and numberLists() fetch it. It stands
// outside the unnamed namespace because the macro specialises a Qt template and has to be at
// global scope.
Q_DECLARE_METATYPE(NumbersOf)

namespace {

// Wraps a key as an SQL parameter. The text must be a well-formed key such as 7801.101, since the
// parsed result is unwrapped at once.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }

const QString kConfirmed = QStringLiteral("7801.101");   // 430
const QString kNoLines = QStringLiteral("7802.101");     // 431
const QString kDraft = QStringLiteral("7803.101");       // 432
const QString kContract = QStringLiteral("64001.101");   // 360, a contract line
const QString kVoid = QStringLiteral("64004.101");       // 363
const QString kCrossed = QStringLiteral("7990.999");     // 439 of the fixture
// Written to the ReportCompName preference by initTestCase() and then looked for on the printed
// forms, which shows that the heading comes from the setting.
const QString kCompany = QStringLiteral("كارخانه چاپ درخواست چك");
const QString kSupplier = QStringLiteral("شركت پتروشيمي اراك");

// Letters and digits only: pdftotext writes Persian in presentation forms
// and may reorder the runs of a line.
} // namespace

// Three levels share one database: SQL run directly, layouts shown through m_man, and prints
// started from the screen in m_site's main window. Windows made by a test are deleted after it,
// but rows added by initTestCase() stay for the whole run, so a test that changes a demo request
// has to put it back.
class TestChequeRequestPrints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void numberLists_data();
    void numberLists();
    void documentQuery_data();
    void documentQuery();
    void printViews_data();
    void printViews();
    void requestLayouts_data();
    void requestLayouts();
    void summary();
    void invoices();
    void screenPrints_data();
    void screenPrints();
    void printerMissing();
    void changedMeanwhile();

private:
    // Reads a single value straight from the database, for expectations that should follow the
    // stored data.
    QVariant stored(const QString &sql, const QVariantList &params = {}) { return m_site->db().main().scalar(sql, params); }
    void setFormPreference(const QString &value);
    reports::ReportWindow *waited(reports::ReportWindow *w);
    QString checkedPdf(const reporting::Document &doc, const QString &name);
    void loginAs(int user);
    frmDarkhastCheck *openOn(const QString &request);

    // Both are created in initTestCase() and not with the object, because the clock has to be
    // faked first. m_man calls back into m_site for its database and so must be released before
    // it.
    std::unique_ptr<testsupport::LoggedIn> m_site;
    std::unique_ptr<reports::CReportMan> m_man;
    QTemporaryDir m_dir;
};

void TestChequeRequestPrints::initTestCase()
{
    // 14 December 2026 is 1405/09/23 in the Jalali calendar.
    os::Clock::setFakeNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_chequerequestprints"));
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"), QStringLiteral("14050101"));
    db::Database &d = m_site->db().main();

    // Request 439: invoice 78099 is dated before 78098; both are tied to
    // receipt 78097, the first also to the later 78095.
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, DarkhastCheckMablagh,"
                          " HazinehID, PeymankarID, res2f, Vaziyat, KelvandarID) VALUES (?, '439', '14050310', 0, 1.111, 1.101, '1', 1, 1.101)"),
           {kv(kCrossed)});
    // Invoice 78099 is dated 1405/03/01 and 78098 a day later. Ordering by date gives "78099 -
    // 78098", ordering by number the reverse, so the expected text tells the two apart.
    const struct {
        const char *invoice, *number, *date, *line;
    } crossed[] = {{"7990.999", "78099", "14050301", "7990.999"}, {"7991.999", "78098", "14050302", "7991.999"}};
    for (const auto &c : crossed) {
        // Parents go in before the rows that name them: the invoice, then its goods line, then the
        // line that ties it to request 439.
        d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, FactorNO, Date, SaderKonandehID, Mablagh, Res4f)"
                              " VALUES (?, 1.101, ?, ?, 1.101, 1000, '4')"),
               {kv(QString::fromLatin1(c.invoice)), QString::fromLatin1(c.number), QString::fromLatin1(c.date)});
        d.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaName, Tedad, GheymateVahed) VALUES (?, ?, 'كالاي آزمايشي', 1, 1000)"),
               {kv(QString::fromLatin1(c.line)), kv(QString::fromLatin1(c.invoice))});
        // The invoice's key serves as the key of the request's line as well; they are in different
        // tables, and each invoice has one such line.
        d.exec(QStringLiteral("INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh) VALUES (?, ?, ?, 1000)"),
               {kv(QString::fromLatin1(c.invoice)), kv(kCrossed), kv(QString::fromLatin1(c.invoice))});
    }
    const QString link = QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, Shomareh, Date, Meghdar) VALUES (?, ?, ?, ?, 1)");
    // Receipt 78095 is dated 1405/03/03 and 78097 1405/02/28. Since 78097 hangs on both invoices,
    // the three links must come out as "78097 - 78095": each number once, the earlier date first.
    d.exec(link, {kv(u"7990.999"), kv(u"7990.999"), QStringLiteral("78095"), QStringLiteral("14050303")});
    d.exec(link, {kv(u"7991.999"), kv(u"7990.999"), QStringLiteral("78097"), QStringLiteral("14050228")});
    d.exec(link, {kv(u"7992.999"), kv(u"7991.999"), QStringLiteral("78097"), QStringLiteral("14050228")});
    // The contractor's contract took goods in on two receipts, the later
    // one numbered lower.
    d.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, Tedad, Price) VALUES (?, ?, 10, 1000)"),
           {kv(u"7990.999"), kv(u"64001.101")});
    const QString contractLink = QStringLiteral("INSERT INTO tGharardadHaXSanad (GharardadHaXSanadSN, GharardadHaID, Shomareh, Date, Meghdar)"
                                                " VALUES (?, 7990.999, ?, ?, 5)");
    // 78094 of 1405/03/05 and 78093 of 1405/03/06 each take in 5 of the line's 10, so the list by
    // date is "78094 - 78093".
    d.exec(contractLink, {kv(u"7990.999"), QStringLiteral("78094"), QStringLiteral("14050305")});
    d.exec(contractLink, {kv(u"7991.999"), QStringLiteral("78093"), QStringLiteral("14050306")});

    // Any existing rows go first, so that each of the two keys ends up with exactly one value.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey IN ('ReportCompName', 'SodoreCheque')"));
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('ReportCompName', ?)"), {kCompany});
    // requestLayouts() expects this signatory on the form printed without a group setting and
    // expects it to be absent from the group form.
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('SodoreCheque', 'مدير مالي كارخانه')"));

    m_man = std::make_unique<reports::CReportMan>();
    // The manager gets a function and not a reference, so the database is looked up through m_site
    // at each call.
    m_man->mainDatabase = [this] { return &m_site->db().main(); };
    gKelvandarSN = Key::parse(u"1.101").value();
    gCompanyID = 23;
    gUserName = QStringLiteral("چاپگر آزمايشي");
    QVERIFY(m_dir.isValid());
}

void TestChequeRequestPrints::cleanupTestCase()
{
    // The order matters: the main window closes while its database is open, then the manager goes,
    // whose callback reads m_site, and then the site itself.
    m_site->closeWindow();
    m_man.reset();
    m_site.reset();
    os::Clock::setFakeNow(QDateTime());
    // printerDefined belongs to the class and not to a window, so a replacement outlives the test
    // that made it.
    reports::ReportWindow::printerDefined = [] { return true; };
}

// Removes the report windows left by a test or a data row. The screen tests count the windows
// under the main window and expect exactly one, so a leftover would fail the next of them.
void TestChequeRequestPrints::cleanup()
{
    // The windows are gathered first and deleted afterwards. Should one go along with another, its
    // QPointer turns null and the delete does nothing.
    QList<QPointer<reports::ReportWindow>> windows;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            windows.append(r);
    qDeleteAll(windows);
}

void TestChequeRequestPrints::setFormPreference(const QString &value)
{
    db::Database &d = m_site->db().main();
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'PrintChequeBarimet'"));
    if (value != QLatin1String("<none>"))
        d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('PrintChequeBarimet', ?)"),
               {value == QLatin1String("<null>") ? QVariant(QMetaType::fromType<QString>()) : QVariant(value)});
}

// Waits up to 20 seconds for the report to finish and hands the window back when its pages can be
// examined. A null window, a timeout, a report error or a layout column the data lacks all give
// null, so callers need a single check; the last two are also written to the log.
reports::ReportWindow *TestChequeRequestPrints::waited(reports::ReportWindow *w)
{
    if (!w || !QTest::qWaitFor([w] { return !w->isRunning(); }, 20000))
        return nullptr;
    if (!w->lastError().isEmpty() || !w->Pages().unknownColumns.isEmpty()) {
        qWarning() << w->lastError() << w->Pages().unknownColumns;
        return nullptr;
    }
    return w;
}

// Renders into the test's own folder and returns the letters read back. Callers tell three results
// apart: text starting with "<" is a failure they print, an empty string means pdftotext is not
// installed and the test is skipped, and anything else is the content.
QString TestChequeRequestPrints::checkedPdf(const reporting::Document &doc, const QString &name)
{
    return checkedPdfLetters(doc, m_dir.filePath(name + QStringLiteral(".pdf")));
}

// Each list in date order (not number order), a number met twice listed
// once; none gives NULL.
void TestChequeRequestPrints::numberLists_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<NumbersOf>("list");
    QTest::addColumn<QString>("expected");   // "<null>": no numbers
    QTest::newRow("two invoices") << kConfirmed << NumbersOf::Invoices << "78001 - 78002";
    QTest::newRow("their receipts") << kConfirmed << NumbersOf::InvoiceReceipts << "78011 - 78012";
    QTest::newRow("no contracts") << kConfirmed << NumbersOf::Contracts << "<null>";
    QTest::newRow("invoices by date") << kCrossed << NumbersOf::Invoices << "78099 - 78098";
    // Three links but two numbers: 78097 is reached through both invoices.
    QTest::newRow("shared receipt once, by date") << kCrossed << NumbersOf::InvoiceReceipts << "78097 - 78095";
    QTest::newRow("a contract") << kContract << NumbersOf::Contracts << "365";
    QTest::newRow("contract receipts by date") << kContract << NumbersOf::ContractReceipts << "78094 - 78093";
    QTest::newRow("no invoices") << kContract << NumbersOf::Invoices << "<null>";
    // Request 431 has no lines at all, which must give NULL just as lines of another kind do in
    // the rows above.
    QTest::newRow("no lines at all") << kNoLines << NumbersOf::InvoiceReceipts << "<null>";
}

void TestChequeRequestPrints::numberLists()
{
    QFETCH(QString, request);
    QFETCH(NumbersOf, list);
    QFETCH(QString, expected);
    db::Database &d = m_site->db().main();
    // requestNumbers() returns an SQL expression for the given engine, not a value. It is set into
    // a select whose alias d supplies the request's key, the way a larger query would use it.
    const QVariant v = d.scalar(QStringLiteral("SELECT %1 FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = ?")
                                    .arg(payments::cheques::requestNumbers(d.engine(), list, QStringLiteral("d.DarkhastCheckSN"))),
                                {kv(request)});
    // NULL is turned into a marker, so a list that came back as an empty string would fail where
    // "<null>" is expected.
    QCOMPARE(v.isNull() ? QStringLiteral("<null>") : v.toString(), expected);
}

// The purpose line of the printed request: the four lists after their
// captions, lists without numbers left out with their captions; Babat
// falls back to the description.
void TestChequeRequestPrints::documentQuery_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("factorsGharardads");
    QTest::addColumn<QString>("babat");
    QTest::addColumn<QString>("amount");
    // The purpose line is compared as a whole, so the leading blank and the double blanks after
    // the captions are part of the expectation.
    QTest::newRow("invoices and receipts") << kConfirmed << QStringLiteral(" فاكتور  78001 - 78002 رسيد  78011 - 78012")
                                           << QStringLiteral("تسويه فاكتورهاي گرانول") << "1402300000";
    QTest::newRow("contract and receipts") << kContract << QStringLiteral(" قرارداد / پيش فاکتور 365 رسيد 78094 - 78093")
                                           << QStringLiteral("تسويه قطعات توليدي") << "59699200";
    // Request 431 has neither invoices nor a contract. Its lists and their captions vanish
    // together, and Babat shows the description.
    QTest::newRow("neither: the description as purpose") << kNoLines << QString()
                                                         << QStringLiteral("پيش پرداخت خريد گرانول مرداد") << "300000000";
}

void TestChequeRequestPrints::documentQuery()
{
    QFETCH(QString, request);
    QFETCH(QString, factorsGharardads);
    QFETCH(QString, babat);
    QFETCH(QString, amount);
    db::Database &d = m_site->db().main();
    const db::RecordSet rs = d.query(payments::cheques::chequeRequestPrintSql(d.engine()), {kv(request)});
    // Request 430 has two invoices and several receipts, yet the query must give one row: the
    // numbers are gathered into text and do not multiply the request.
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, u"FactorsGharardads"), factorsGharardads);
    QCOMPARE(rs.text(0, u"Babat"), babat);
    // The amount is compared as a decimal number, so the way the engine writes it does not matter.
    QCOMPARE(rs.decimal(0, u"Mablagh"), *Decimal::parse(amount));
    QCOMPARE(rs.text(0, u"CurrencyName"), QStringLiteral("ريال"));
    QCOMPARE(rs.text(0, u"Peymankar").isEmpty(), false);
}

// The views the summary and the invoices print read.
void TestChequeRequestPrints::printViews_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("rows");   // each row's columns joined by "|"
    // The cost type's wording is not compared, just that there is one: the CASE turns it into 1 or
    // 0.
    QTest::newRow("header, confirmed") << "SELECT DCHNo, DCHDate, DCHMablagh, CASE WHEN NoeHazineh IS NULL THEN 0 ELSE 1 END, VaziyatText FROM vw_DCH_Header WHERE DarkhastCheckSN = ?"
                                       << kConfirmed << QStringList{QStringLiteral("430|1405/04/13|1402300000|1|تاييد شده")};
    QTest::newRow("header, draft") << "SELECT DCHNo, VaziyatText FROM vw_DCH_Header WHERE DarkhastCheckSN = ?" << kDraft
                                   << QStringList{QStringLiteral("432|تاييد نشده")};
    QTest::newRow("header, void") << "SELECT DCHNo, VaziyatText FROM vw_DCH_Header WHERE DarkhastCheckSN = ?" << kVoid
                                  << QStringList{QStringLiteral("363|باطل شده")};
    QTest::newRow("invoices at the amounts asked")
        << "SELECT FactorNO, FactorDate, Price, Store FROM vw_DCH_List_Factors WHERE DarkhastCheckID = ? ORDER BY FactorNO"
        << kConfirmed
        << QStringList{QStringLiteral("78001|1405/04/10|1180000000|انبار مواد اوليه"),
                       QStringLiteral("78002|1405/04/12|240000000|انبار مواد اوليه")};
    // The deduction taken off, named by its kind: the list adds up to what
    // the request asks.
    QTest::newRow("receipts at their rial value, less the deduction")
        << "SELECT Shomareh, Kind, Price, Anbar FROM vw_DCH_List_Sanads WHERE DarkhastCheckID = ? ORDER BY Shomareh"
        << kConfirmed
        << QStringList{QStringLiteral("78011|1|708000000|انبار مواد اوليه"), QStringLiteral("78012|1|712000000|انبار مواد اوليه"),
                       QStringLiteral("78021|2|-17700000|مرجوعي - انبار مواد اوليه")};
    // 708,000,000 + 712,000,000 - 17,700,000 = 1,402,300,000, the amount request 430 asks for.
    QTest::newRow("the documents add up to the amount asked")
        << "SELECT SUM(Price) FROM vw_DCH_List_Sanads WHERE DarkhastCheckID = ?" << kConfirmed
        << QStringList{QStringLiteral("1402300000")};
    // An empty list expects no rows at all, which differs from one row with empty columns.
    QTest::newRow("a request without invoices has no documents")
        << "SELECT Shomareh FROM vw_DCH_List_Sanads WHERE DarkhastCheckID = ?" << kNoLines << QStringList{};
    QTest::newRow("one row per invoice under the request's head")
        << "SELECT FactorNO, Date, DCHNo, VaziyatText, Mablagh FROM vw_Factor_DCHFactors_DCH WHERE DarkhastCheckSN = ? ORDER BY FactorNO"
        << kConfirmed
        << QStringList{QStringLiteral("78001|1405/04/10|430|تاييد شده|1180000000"),
                       QStringLiteral("78002|1405/04/12|430|تاييد شده|240000000")};
    // The key here is that of a warehouse document's row, compared with RadifeSanadSN. That it
    // reads like the key of request 430 means nothing.
    QTest::newRow("a weighed row") << "SELECT VaznRadifSanad, Vazn FROM vw_aRadifeSanad_Vazn_Resid WHERE RadifeSanadSN = ?"
                                   << "7801.101" << QStringList{QStringLiteral("6012.5|6012.5")};
    // The view leaves out a row that was not weighed. The goods receipts query further down keeps
    // such a row and gives its weight as 0.
    QTest::newRow("a row not weighed") << "SELECT Vazn FROM vw_aRadifeSanad_Vazn_Resid WHERE RadifeSanadSN = ?"
                                       << "7803.101" << QStringList{};
    // goodsReceiptsSql() is wrapped as a subquery, so the test can choose and order the columns;
    // the key fills the placeholder inside it.
    QTest::newRow("receipts of a line with weights")
        << QStringLiteral("SELECT q.Shomareh, q.Meghdar, q.Vazn, q.NoeAnbarDsc, q.AnbarNoeAnbarDsc FROM (%1) q ORDER BY q.Shomareh")
               .arg(payments::cheques::goodsReceiptsSql())
        << "7801.101"
        << QStringList{QStringLiteral("78011|6000|6012.5|انبار مواد اوليه|انبار مواد اوليه - انبار مواد اوليه"),
                       QStringLiteral("78012|4000|3990|انبار مواد اوليه|انبار مواد اوليه - انبار مواد اوليه")};
    QTest::newRow("a line on a receipt row not weighed")
        << QStringLiteral("SELECT q.Shomareh, q.Vazn FROM (%1) q").arg(payments::cheques::goodsReceiptsSql()) << "7802.101"
        << QStringList{QStringLiteral("78012|0")};
    QTest::newRow("goods of an invoice")
        << QStringLiteral("SELECT q.Tedad, CASE WHEN q.KalaDsc IS NULL THEN 0 ELSE 1 END FROM (%1) q").arg(payments::cheques::invoiceGoodsSql())
        << "7801.101" << QStringList{QStringLiteral("10000|1")};
    // The line added by initTestCase() was stored with a name typed in and no reference to a goods
    // item, so KalaDsc has to come from that name.
    QTest::newRow("a line without goods of the list keeps its name")
        << QStringLiteral("SELECT q.KalaDsc, q.Tedad FROM (%1) q").arg(payments::cheques::invoiceGoodsSql())
        << "7990.999" << QStringList{QStringLiteral("كالاي آزمايشي|1")};
}

// Runs each statement with its key as the single parameter and flattens the result to one string
// per row, so columns, values, order and number of rows are settled in one comparison.
void TestChequeRequestPrints::printViews()
{
    QFETCH(QString, sql);
    QFETCH(QString, key);
    QFETCH(QStringList, rows);
    const db::RecordSet rs = m_site->db().main().query(sql, {kv(key)});
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(r, c);
            // Whatever reads as a number is written by Decimal and the rest as text, so the
            // expected strings need not follow the column types the engine reports.
            const std::optional<Decimal> number = Decimal::fromVariant(v);
            cells << (number ? number->toString() : v.toString());
        }
        got << cells.join(u'|');
    }
    QCOMPARE(got, rows);
}

// The report manager's layout per print kind and form setting, each with
// the request's number, amount, supplier and purpose line (or its purpose
// when it pays nothing) on A4, read back from the PDF.
void TestChequeRequestPrints::requestLayouts_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("repType");
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    // What each layout must show for request 430, whatever the paper: number, amount, supplier,
    // purpose line and two dates.
    const QStringList invoices{QStringLiteral("430"), QStringLiteral("1,402,300,000"), kSupplier,
                               QStringLiteral(" فاكتور  78001 - 78002 رسيد  78011 - 78012"), QStringLiteral("1405/04/15"),
                               QStringLiteral("1405/04/20")};
    // Texts of the printed form. The plain sheet must lack its heading, since it is the print
    // without the form.
    const QStringList form{QStringLiteral("برگ صدور چك"), kCompany, QStringLiteral("لطفاً نسبت به صدور چك به مبلغ"),
                           QStringLiteral("تحويل گيرنده چك")};
    // Kind 0 is plain paper and does not look at the setting: "Y", which picks the group form for
    // kind 1, changes nothing here.
    QTest::newRow("plain paper") << kConfirmed << 0 << "Y" << "dsrDarkhastCheckSelf"
                                 << invoices + QStringList{QStringLiteral("دو فاكتور خريد گرانول تيرماه")}
                                 << QStringList{QStringLiteral("برگ صدور چك"), QStringLiteral("تسويه فاكتورهاي گرانول")};
    QTest::newRow("form, no setting") << kConfirmed << 1 << "<none>" << "dsrDarkhastCheckSelf_"
                                      << invoices + form + QStringList{QStringLiteral("مدير مالي كارخانه")}
                                      << QStringList{QStringLiteral(":معاونت مالي اقتصادي")};
    QTest::newRow("form, setting null") << kConfirmed << 1 << "<null>" << "dsrDarkhastCheckSelf_" << form << QStringList{};
    QTest::newRow("form, setting N") << kConfirmed << 1 << "N" << "dsrDarkhastCheckSelf_" << form << QStringList{};
    // The setting is read without regard to case or surrounding blanks, so " y " chooses the group
    // form. N, NULL and a missing row all lead to the ordinary form.
    QTest::newRow("group form, setting ' y '") << kConfirmed << 1 << " y " << "dsrDarkhastCheckSelf_G"
                                               << invoices + form + QStringList{QStringLiteral(":معاونت مالي اقتصادي")}
                                               << QStringList{QStringLiteral("مدير مالي كارخانه"), QStringLiteral("مدير واحد")};
    QTest::newRow("no lines: purpose on plain paper")
        << kNoLines << 0 << "<none>" << "dsrDarkhastCheckSelf"
        << QStringList{QStringLiteral("431"), QStringLiteral("300,000,000"), QStringLiteral("پيش پرداخت خريد گرانول مرداد")}
        << QStringList{QStringLiteral("فاكتور")};
    QTest::newRow("no lines: purpose on the group form")
        << kNoLines << 1 << "Y" << "dsrDarkhastCheckSelf_G"
        << QStringList{QStringLiteral("431"), QStringLiteral("پيش پرداخت خريد گرانول مرداد")} << QStringList{};
}

void TestChequeRequestPrints::requestLayouts()
{
    QFETCH(QString, request);
    QFETCH(int, repType);
    QFETCH(QString, preference);
    QFETCH(QString, layout);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    // The setting and the print kind must both be in place before ShowReport(), which chooses the
    // layout from them.
    setFormPreference(preference);
    m_man->bytRepType = repType;
    ScriptedPrompts prompts;
    reports::ReportWindow *w = waited(m_man->ShowReport(QStringLiteral("DarkhastCheck"), QString(), {kv(request)}));
    QVERIFY(w);
    // No answers were queued, and none may have been needed: a message here would mean that the
    // report ran into something it had to tell the user.
    QVERIFY2(prompts.prompts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(w->layout().name, layout);
    const reporting::Document &doc = w->Pages();
    QCOMPARE(doc.page.paperSize, reporting::PageSetup::A4);
    QCOMPARE(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc);
    // The comparison is with whole texts of the page, not with parts of them, so each expected
    // string must be printed as one item with exactly these blanks.
    for (const QString &t : shown)
        QVERIFY2(texts.contains(t), qPrintable(t + QStringLiteral(" in ") + texts.join(u'|')));
    for (const QString &t : absent)
        QVERIFY2(!texts.contains(t), qPrintable(t));
    // The request is part of the file name because two requests are printed on the same layout
    // with the same kind.
    const QString pdf = checkedPdf(doc, layout + QString::number(repType) + request);
    QVERIFY2(!pdf.startsWith(u'<'), qPrintable(pdf));
    // The skip comes after the checks on the page items, so those have been made even where
    // pdftotext is missing.
    if (pdf.isEmpty())
        QSKIP("pdftotext is not installed");
    // Texts made of digits, commas and slashes are the ones sought in the PDF, for digits are not
    // subject to the reshaping of Persian letters. pdfLetters() drops the separators, so
    // 1,402,300,000 is looked for as 1402300000.
    for (const QString &t : shown)
        if (t.contains(QRegularExpression(QStringLiteral("^[0-9,/]+$"))))
            QVERIFY2(pdf.contains(pdfLetters(t)), qPrintable(t));
}

// The summary: the request's head, its invoices with the amounts asked and
// its warehouse documents at their rial value, each list with its sum.
void TestChequeRequestPrints::summary()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kConfirmed);
    QVERIFY(screen);
    screen->cmdPrintKholase->click();
    QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    // The click returns no window, so it is found among the main window's children; exactly one
    // shows that the button opened one report.
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *w = waited(windows.first());
    QVERIFY(w);
    QCOMPARE(w->layout().name, QStringLiteral("dsrDCh_List_FactorAsnad"));
    QVERIFY(w->checksPrinter);
    const reporting::Document &doc = w->Pages();
    // The summary is laid out on a paper size of its own, unlike the request's layouts and the
    // invoices print, which are A4.
    QCOMPARE(doc.page.paperSize, reporting::PageSetup::Custom);
    const QStringList texts = pageTexts(doc);
    for (const QString &t : {QStringLiteral("برگ درخواست چك و متعلقات"), kCompany, QStringLiteral("430"),
                             QStringLiteral("1,402,300,000"), kSupplier, QStringLiteral("تاييد شده"),
                             QStringLiteral("ليست فاكتورهاي مرتبط"), QStringLiteral("ليست  اسناد انبار مرتبط")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // The texts sharing a line with the invoice's number, in the order the helper returns them; a
    // value printed in another column or on another line would break the match.
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("78001")),
             (QStringList{QStringLiteral("1405/04/10"), QStringLiteral("1,180,000,000"), QStringLiteral("78001"),
                          QStringLiteral("انبار مواد اوليه")}));
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("78012")),
             (QStringList{QStringLiteral("78012"), QStringLiteral("1405/04/07"), QStringLiteral("712,000,000"),
                          QStringLiteral("انبار مواد اوليه")}));
    // One sum under each list.
    QCOMPARE(texts.count(QStringLiteral("مجموع")), 2);
    // The invoices' sum: 1,180,000,000 + 240,000,000. The receipts before the deduction happen to
    // add up to the same figure.
    QVERIFY(texts.contains(QStringLiteral("1,420,000,000")));
    // The documents' sum is the amount asked: the receipts less the
    // returned goods, shown as taken off.
    QVERIFY(!texts.contains(QStringLiteral("1,437,700,000")));
    // The amount appears twice, in the request's head and as the sum of the documents. If the
    // deduction were added instead of taken off, the sum would read 1,420,000,000 + 17,700,000 =
    // 1,437,700,000.
    QCOMPARE(texts.count(QStringLiteral("1,402,300,000")), 2);
    // value(2) gives an empty string when the line has fewer texts, so a missing amount fails the
    // comparison without an out-of-range access.
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("78021")).value(2), QStringLiteral("-17,700,000"));
    const reporting::PageItem *invoiceSum = itemWithText(doc, QStringLiteral("1,420,000,000"));
    const reporting::PageItem *documentsHead = itemWithText(doc, QStringLiteral("ليست  اسناد انبار مرتبط"));
    // Both sums carry the same caption, so the position settles which list this one closes: it
    // stands above the heading of the warehouse documents.
    QVERIFY(invoiceSum && documentsHead && invoiceSum->rect.top() < documentsHead->rect.top());

    const QString pdf = checkedPdf(doc, QStringLiteral("summary"));
    QVERIFY2(!pdf.startsWith(u'<'), qPrintable(pdf));
    if (pdf.isEmpty())
        QSKIP("pdftotext is not installed");
    for (const char *t : {"78001", "78002", "78011", "78012", "78021", "1420000000", "1402300000", "17700000"})
        QVERIFY2(pdf.contains(QLatin1String(t)), t);
    QVERIFY(!pdf.contains(QLatin1String("1437700000")));
}

// The invoices print: each invoice with its goods; the first line's two
// weighed receipts and their sum under it.
void TestChequeRequestPrints::invoices()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kConfirmed);
    QVERIFY(screen);
    screen->cmdPrintAllFactors->click();
    QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *w = waited(windows.first());
    QVERIFY(w);
    QCOMPARE(w->layout().name, QStringLiteral("dsrDCH_Factors_4"));
    QVERIFY(w->checksPrinter);
    const reporting::Document &doc = w->Pages();
    QCOMPARE(doc.page.paperSize, reporting::PageSetup::A4);
    const QStringList texts = pageTexts(doc);
    for (const QString &t : {QStringLiteral("درخواست چك و فاكتورهاي مرتبط"), kCompany, QStringLiteral("430"), kSupplier,
                             QStringLiteral("1,402,300,000"), QStringLiteral("تاييد شده"), QStringLiteral("78001"),
                             QStringLiteral("78002"), QStringLiteral("1405/04/10")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    // The wording of the transaction kind is read from the database, so the expectation follows
    // the table and not a copy of it.
    const QString kind = stored(QStringLiteral("SELECT Dsc FROM vw_aTarakonesh WHERE TarakoneshID = 1")).toString();
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("78011")),
             (QStringList{QStringLiteral("78011"), kind, QStringLiteral("1405/04/05"), QStringLiteral("6,000"),
                          QStringLiteral("6,012.5"), QStringLiteral("انبار مواد اوليه"), QStringLiteral("انبار مواد اوليه")}));
    // Positions 3 and 4 of the line are quantity and weight, after the number, the kind and the
    // date.
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("78012")).mid(3, 2), (QStringList{QStringLiteral("4,000"), QStringLiteral("3,990")}));
    // Two lines, two sums: 6,000 + 4,000 under the first, 2,500 under the second.
    QCOMPARE(texts.count(QStringLiteral("مجموع رسيدها")), 2);
    QCOMPARE(textsOnLineOf(doc, QStringLiteral("مجموع رسيدها")),
             (QStringList{QStringLiteral("مجموع رسيدها"), QStringLiteral("10,000")}));
    // The vertical order shows the nesting: a receipt of the first invoice, then the sum of its
    // receipts, and only then the second invoice.
    const reporting::PageItem *first = itemWithText(doc, QStringLiteral("78011"));
    const reporting::PageItem *sum = itemWithText(doc, QStringLiteral("مجموع رسيدها"));
    const reporting::PageItem *second = itemWithText(doc, QStringLiteral("78002"));
    QVERIFY(first && sum && second);
    QVERIFY(first->rect.top() < sum->rect.top() && sum->rect.top() < second->rect.top());

    const QString pdf = checkedPdf(doc, QStringLiteral("invoices"));
    QVERIFY2(!pdf.startsWith(u'<'), qPrintable(pdf));
    if (pdf.isEmpty())
        QSKIP("pdftotext is not installed");
    // 60125 is the weight 6,012.5 without its separators, and 10000 the sum of the first line's
    // receipts.
    for (const char *t : {"78011", "78012", "60125", "3990", "10000"})
        QVERIFY2(pdf.contains(QLatin1String(t)), t);
}

// Offscreen as the accountant: Print only on a confirmed request, asking
// whether to print without the form; the summary and the invoices on
// drafts too.
void TestChequeRequestPrints::screenPrints_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("companions");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("layout");
    // Yes to "without the form" leads to plain paper and No to the form. The draft and void rows
    // give no answer or layout, because their test ends once the buttons are checked.
    QTest::newRow("confirmed, without form") << kConfirmed << true << true << int(rowkit::Prompts::IdYes) << "dsrDarkhastCheckSelf";
    QTest::newRow("confirmed, on the form") << kConfirmed << true << true << int(rowkit::Prompts::IdNo) << "dsrDarkhastCheckSelf_";
    QTest::newRow("draft") << kDraft << false << true << 0 << "";
    QTest::newRow("void") << kVoid << false << false << 0 << "";
}

void TestChequeRequestPrints::screenPrints()
{
    QFETCH(QString, request);
    QFETCH(bool, print);
    QFETCH(bool, companions);
    QFETCH(int, answer);
    QFETCH(QString, layout);
    // requestLayouts() leaves a setting behind that would turn the form into the group form.
    // Without any setting, No has to give the ordinary one.
    setFormPreference(QStringLiteral("<none>"));
    loginAs(106);
    frmDarkhastCheck *screen = openOn(request);
    QVERIFY(screen);
    QCOMPARE(screen->DataViewDarkhastCheck->CommandEnabled(rowkit::cmdPrint), print);
    QCOMPARE(screen->cmdPrintKholase->isEnabled(), companions);
    QCOMPARE(screen->cmdPrintAllFactors->isEnabled(), companions);
    if (!print)
        return;
    {
        ScriptedPrompts prompts;
        // The answer is queued before the command runs, since the question is asked while
        // RunCommand() is still at work.
        prompts.answerButton(answer);
        screen->DataViewDarkhastCheck->RunCommand(rowkit::cmdPrint);
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.prompts().at(0).text, QStringLiteral("چاپ بدون فرم؟"));
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("پيغام"));
    }
    const QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    // A single window also shows that the answer chose between the two layouts and did not open
    // both.
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *w = waited(windows.first());
    QVERIFY(w);
    QCOMPARE(w->layout().name, layout);
    QVERIFY(pageTexts(w->Pages()).contains(QStringLiteral("1,402,300,000")));
}

// Printing the summary on paper without a printer says so and prints
// nothing; the request's own layouts keep A4 whatever the printer.
void TestChequeRequestPrints::printerMissing()
{
    loginAs(106);
    // A draft serves here because the summary is offered for it as well, and its status text
    // proves that the page is the draft's.
    frmDarkhastCheck *screen = openOn(kDraft);
    QVERIFY(screen);
    screen->cmdPrintKholase->click();
    const QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *w = waited(windows.first());
    QVERIFY(w);
    QVERIFY(pageTexts(w->Pages()).contains(QStringLiteral("تاييد نشده")));
    // Set after the report has finished, so the print button is what meets the missing printer and
    // not the making of the pages.
    reports::ReportWindow::printerDefined = [] { return false; };
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    w->clickTool(QStringLiteral("چاپ"));
    // Put back before the checks: a failing QCOMPARE leaves the function at once, and the
    // replacement would then reach the tests that follow.
    reports::ReportWindow::printerDefined = [] { return true; };
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().at(0).text, QStringLiteral("چاپگر تعريف نشده است"));
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
}

// A request voided on another workstation after the screen showed it is
// not printed: the screen says so and shows it afresh.
void TestChequeRequestPrints::changedMeanwhile()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kConfirmed);
    QVERIFY(screen);
    // Establishes that printing was offered at first; the last check, that it no longer is, means
    // something only against this.
    QVERIFY(screen->DataViewDarkhastCheck->CommandEnabled(rowkit::cmdPrint));
    // The guard is set up before the change, so request 430 becomes confirmed (2) again however
    // the function ends. Other tests rely on that status.
    auto restore = qScopeGuard([this] {
        m_site->db().main().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 2 WHERE DarkhastCheckSN = ?"), {kv(kConfirmed)});
    });
    // The change to void (6) goes straight to the database, past the screen, which keeps showing
    // the record it had read.
    m_site->db().main().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {kv(kConfirmed)});
    {
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        screen->DataViewDarkhastCheck->RunCommand(rowkit::cmdPrint);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("وضعيت اين درخواست چك در اين فاصله تغيير كرده است")});
    }
    QVERIFY(m_site->main()->findChildren<reports::ReportWindow *>().isEmpty());
    // The command has gone dead without the test reloading anything, so the screen itself must
    // have read the request again after the message.
    QVERIFY(!screen->DataViewDarkhastCheck->CommandEnabled(rowkit::cmdPrint));
}

void TestChequeRequestPrints::loginAs(int user)
{
    // A failed QVERIFY in here returns from this helper and not from the test, so each caller goes
    // on to openOn() and verifies the screen that it returns.
    QVERIFY(m_site->loginAs(user));
    gKelvandarSN = Key::parse(u"1.101").value();
}

// Opens the request screen and moves it to the given key. It gives null when there is no main
// window, when the menu item did not open this screen, or when the record shown afterwards is not
// the one asked for.
frmDarkhastCheck *TestChequeRequestPrints::openOn(const QString &request)
{
    if (!m_site->main())
        return nullptr;
    auto *screen = qobject_cast<frmDarkhastCheck *>(m_site->open(QStringLiteral("mnuDarkhastCheck")));
    if (!screen)
        return nullptr;
    screen->DataViewDarkhastCheck->SetCurrentKey(request);
    // The key is read back from the loaded record, so a request that could not be found does not
    // leave the test working on whichever record was shown before.
    if (Key::fromVariantOrZero(screen->DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN")) != Key::parse(request))
        return nullptr;
    return screen;
}

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the moc output has to
// be included after it.
QTEST_MAIN(TestChequeRequestPrints)
#include "tst_chequerequestprints.moc"
