// The reports of the accounting-document sendings: the document print-out
// of two documents (a group each, on its own page, with its own line
// numbers, page numbers and sums, listed in the contents), an empty
// preview, a failing fill; the problem report of a sending with its year
// and line numbers; a second preparation of one window; the preview's
// Excel export read back.

#include "support/AccountingSite.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"
#include "support/TestTables.h"

#include "db/JalaliCalendar.h"
#include "platform/accounting/ChannelSetup.h"
#include "reports/FinSanadRpt.h"
#include "reports/FinanceDocExportModule.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;

namespace {

// The initialiser runs at static initialisation, before the main that QTEST_MAIN supplies, so the
// name is declared before a test opens a database. badlines is the temporary table problemReport()
// creates.
const bool testTables = testsupport::declareTestTables({"badlines"});

// Bound to the placeholders of kTwoDocuments. Lines with the same text form one document, and the
// text comes back as that document's entry in the contents.
const QString kFirst = QStringLiteral("خريد كالا به شماره فاكتور 301");
const QString kSecond = QStringLiteral("خريد كالا به شماره فاكتور 302");

// The lines of two documents, out of order: the print-out orders them.
const QString kTwoDocuments =
    QStringLiteral("SELECT CAST(? AS VARCHAR(500)), '21101', '5001', NULL, 'بستانكاري', 0, 1250, 0"
                   " UNION ALL SELECT CAST(? AS VARCHAR(500)), '11301', NULL, '7001', 'خريد بطري', 1000, 0, 40"
                   " UNION ALL SELECT CAST(? AS VARCHAR(500)), '11401', NULL, NULL, 'ماليات', 250, 0, 0"
                   " UNION ALL SELECT CAST(? AS VARCHAR(500)), '21101', '5002', NULL, 'بستانكاري', 0, 400, 0"
                   " UNION ALL SELECT CAST(? AS VARCHAR(500)), '11302', NULL, NULL, 'خريد كارتن', 400, 0, 10");

// Takes ownership of the window and waits for its run to end. A null window or a run that outlasts
// the wait gives nullptr, and in the second case the window is deleted on return; callers check
// the result before using it.
std::unique_ptr<reports::ReportWindow> finished(reports::ReportWindow *window)
{
    std::unique_ptr<reports::ReportWindow> w(window);
    // qWaitFor keeps processing events while it polls, so a run driven by the event loop can go
    // on.
    if (!w || !QTest::qWaitFor([&w] { return !w->isRunning(); }))
        return nullptr;
    return w;
}

// A copy of the document cut down to one page, so that the text helpers see a single group's
// lines. The page index counts from 0 and must exist; the contents stay those of the whole
// document.
reporting::Document pageOf(const reporting::Document &d, int page)
{
    reporting::Document one = d;
    one.pages = {d.pages.at(page)};
    return one;
}

} // namespace

// The tests share one database and one directory, set up once in initTestCase(). Qt Test runs the
// slots in the order declared, so a test that prints documents starts with CreatePrintSanad() and
// does not rely on what an earlier one left.
class TestFinDocReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void twoDocuments();
    void emptyAndFailingFill();
    void problemReport();

private:
    // Usable between initTestCase() and cleanupTestCase(); outside them m_db is null.
    Database &db() { return m_db->main(); }

    std::unique_ptr<testsupport::TestDb> m_db;
    // Its path is given to the accounting site, and the PDF and the workbook are written into it.
    // The directory goes with the test object.
    QTemporaryDir m_dir;
};

void TestFinDocReports::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The site comes before the database, and cleanupTestCase() takes the two down in the opposite
    // order.
    QVERIFY(testsupport::useAccountingSite(m_dir.path()));
    m_db = std::make_unique<testsupport::TestDb>();
    // 104 is also the user the print-outs are opened for, and twoDocuments() looks up that user's
    // name to find it on the pages.
    db().setSession(Session{104, 23, Key::parse(u"1.111").value()});
}

void TestFinDocReports::cleanupTestCase()
{
    m_db.reset();
    testsupport::leaveAccountingSite();
}

void TestFinDocReports::twoDocuments()
{
    // Readies the store the print-out reads. emptyAndFailingFill() calls it again and expects none
    // of the lines added here to remain.
    FinanceDocExportModule::CreatePrintSanad(db());
    // One value for each placeholder, in order: the first three SELECT branches go to the first
    // document and the last two to the second.
    QVERIFY(FinanceDocExportModule::InsertPrintSanad(QStringLiteral("14050105"), kTwoDocuments,
                                                     {kFirst, kFirst, kFirst, kSecond, kSecond}, db()));
    const auto window = finished(reports::ShowFinSanadRpt(db(), 104));
    QVERIFY(window);
    QCOMPARE(window->Tag, QStringLiteral("مشاهده اسناد مالي"));
    QCOMPARE(window->layout().page.paperSize, 1);
    const reporting::Document &d = window->Pages();
    // One document a page, each listed in the contents.
    QCOMPARE(d.pageCount(), 2);
    // Contents entries count pages from 1, while pageOf() counts from 0.
    QCOMPARE(d.contents, (QList<reporting::ContentsEntry>{{kFirst, 1}, {kSecond, 2}}));
    const QString user = QStringLiteral("كاربر گزارش گيرنده:")
        + db().scalar(QStringLiteral("SELECT UserName FROM SornikaSecurity.Users WHERE UserId = 104")).toString();
    for (int p = 0; p < 2; ++p) {
        const reporting::Document page = pageOf(d, p);
        const QStringList texts = testsupport::pageTexts(page);
        // Expected on both pages: numbering restarts with each document, so the second sheet also
        // prints page 1.
        QVERIFY2(texts.contains(QStringLiteral("1 صفحه ")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(user));
        for (const QString &head :
             {QStringLiteral("رديف"), QStringLiteral("مركز"), QStringLiteral("معين"), QStringLiteral("تفصيلي"),
              QStringLiteral("شرح"), QStringLiteral("بدهكار"), QStringLiteral("بستانكار"), QStringLiteral("مقدار")})
            QVERIFY2(texts.contains(head), qPrintable(head));
    }
    // Debits first; lines numbered from 1 in each document; the group's
    // own sums under the debit and credit columns.
    QCOMPARE(testsupport::columnBelow(pageOf(d, 0), QStringLiteral("رديف")), (QStringList{"1", "2", "3"}));
    // The selection gives 21101 first; its debit is 0, so it prints third, after the two debit
    // lines.
    QCOMPARE(testsupport::columnBelow(pageOf(d, 0), QStringLiteral("معين")), (QStringList{"11301", "11401", "21101"}));
    // columnBelow() also picks up the sum under the lines: 1,000 + 250 + 0 = 1,250. The line
    // number and account columns have no sum, hence one entry fewer.
    QCOMPARE(testsupport::columnBelow(pageOf(d, 0), QStringLiteral("بدهكار")),
             (QStringList{"1,000", "250", "0", "1,250"}));
    QCOMPARE(testsupport::columnBelow(pageOf(d, 0), QStringLiteral("بستانكار")),
             (QStringList{"0", "0", "1,250", "1,250"}));
    QCOMPARE(testsupport::columnBelow(pageOf(d, 1), QStringLiteral("رديف")), (QStringList{"1", "2"}));
    // The second document sums to 400 by itself; a sum carried over from the first would read
    // 1,650.
    QCOMPARE(testsupport::columnBelow(pageOf(d, 1), QStringLiteral("بدهكار")), (QStringList{"400", "0", "400"}));

    // The PDF as printed and drawn.
    QString text, error;
    const QString pdf = m_dir.filePath(QStringLiteral("sanad.pdf"));
    // Also leaves the file at pdf, which the page image below is drawn from.
    QVERIFY2(testsupport::pdfText(d, pdf, &text, &error), qPrintable(error));
    // The first three texts stand in the first document and 5002 in the second, so both pages must
    // have reached the PDF.
    for (const char *t : {"1,250", "11401", "7001", "5002"})
        QVERIFY2(text.contains(QLatin1String(t)), t);
    const QImage drawn = testsupport::pdfPageImage(pdf, 2);
    QVERIFY(!drawn.isNull());
    // A low bound that tells a drawn page from a blank one without depending on the exact
    // rendering.
    QVERIFY(testsupport::inkedPixels(drawn) > 300);

    // The preview's Excel export: a row per printed line.
    const QString xlsx = m_dir.filePath(QStringLiteral("sanad.xlsx"));
    QVERIFY(reportsetting::WriteExcel(d, xlsx));
    QVERIFY(testsupport::xlsxRightToLeft(xlsx));
    // 21101 occurs in both documents; together with 5002 in the same row it can only be the credit
    // line of the second.
    bool creditRow = false;
    for (const QStringList &row : testsupport::xlsxRows(xlsx))
        creditRow = creditRow || (row.contains(QStringLiteral("21101")) && row.contains(QStringLiteral("5002")));
    QVERIFY(creditRow);
}

void TestFinDocReports::emptyAndFailingFill()
{
    FinanceDocExportModule::CreatePrintSanad(db());
    {
        // A selection the database refuses: its message, nothing added.
        testsupport::ScriptedPrompts prompts;
        // One OK for the message of the failing fill. The scripted prompts end with this block,
        // before the report is opened.
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!FinanceDocExportModule::InsertPrintSanad(QString(), QStringLiteral("SELECT 1 FROM NoSuchTable"), {},
                                                          db()));
        QCOMPARE(prompts.texts().size(), 1);
    }
    const auto window = finished(reports::ShowFinSanadRpt(db(), 104));
    QVERIFY(window);
    // With no lines there is still one page to show, but no group, and so neither contents nor
    // column headings.
    QCOMPARE(window->Pages().pageCount(), 1);
    QVERIFY(window->Pages().contents.isEmpty());
    const QStringList texts = testsupport::pageTexts(window->Pages());
    QVERIFY2(!texts.contains(QStringLiteral("رديف")), qPrintable(texts.join(u'|')));
}

void TestFinDocReports::problemReport()
{
    // A sending with two problems in a document of last year.
    db().exec(QStringLiteral(
        "CREATE TEMP TABLE badlines (row INTEGER, Moin VARCHAR(20), Tafzili VARCHAR(20), MarkazCode VARCHAR(20),"
        " Sharh VARCHAR(50), Bed NUMERIC(19,4), Bes NUMERIC(19,4), Amount NUMERIC(19,4))"));
    db().exec(QStringLiteral(
        "INSERT INTO badlines VALUES (1, '99999', NULL, NULL, 'a', 10, 0, 1), (3, '21101', NULL, NULL, 'b', 0, 9, 0)"));
    // Taken from the database's clock and stepped back a year, so the report must show the
    // document's year and not the current one.
    const int lastYear = jalali::fromQDate(db().serverNow().date()).year - 1;
    auto channel = accounting::setUpChannel(db());
    channel->MakeSanad(jalali::compose8(lastYear, 6, 1), {QStringLiteral("SELECT * FROM badlines"), {}},
                       QStringLiteral("سند"), 25, db());
    const auto window = finished(reports::ShowFinimporterror(db(), nullptr, QStringLiteral("گزارش ارسال سند")));
    QVERIFY(window);
    const QStringList texts = testsupport::pageTexts(window->Pages());
    for (const QString &t : {QStringLiteral("گزارش ارسال سند"), QStringLiteral("ليست اشكالات فايل سند"),
                             QStringLiteral("سال مالي :  %1").arg(lastYear), QStringLiteral("رديف"),
                             QStringLiteral("عنوان اشكال"), QStringLiteral("1 صفحه ")})
        QVERIFY2(texts.contains(t), qPrintable(t + u'|' + texts.join(u'|')));
    // Looked for as a part of a text, since what follows the label varies; it must stand on the
    // report once.
    QVERIFY(texts.filter(QStringLiteral("تهيه : ")).size() == 1);
    QCOMPARE(testsupport::columnBelow(window->Pages(), QStringLiteral("رديف")), (QStringList{"1", "2"}));
    const QStringList messages = testsupport::columnBelow(window->Pages(), QStringLiteral("عنوان اشكال"));
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages.at(0).contains(QStringLiteral("تراز")));
    QVERIFY(messages.at(1).contains(QStringLiteral("99999")));
    QCOMPARE(window->layout().page.marginLeft, 144.0);

    // Prepared again with the same caption: no second set of tools.
    const QStringList tools = window->toolCaptions();
    QCOMPARE(tools.count(QStringLiteral("Excel")), 1);
    QVERIFY(!tools.contains(QStringLiteral("PDF")));
    FinanceDocExportModule::SetupFinanceReport(*window, &db(), nullptr, QStringLiteral("سال مالي :  1405"), QString());
    // The whole list is compared, so a tool added twice, dropped or moved shows up.
    QCOMPARE(window->toolCaptions(), tools);
}

QTEST_MAIN(TestFinDocReports)
#include "tst_findocreports.moc"
