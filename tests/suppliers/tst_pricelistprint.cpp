// The printed price lists. The profits by form and list type from a row's
// values; the list form printed from the entry screen and the cartable (a
// national list without its stores line, a two-store consignment list with
// "درصد مشاركت" and the stores' names, the previous profit empty or not);
// the local form with the site's store name; the goods-approvals report
// with one group per supplier, a booth list in the price layout there. Each
// document is read back from its pages and from its PDF, a list printed from
// a screen also from the preview's Excel export.

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Renderer.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/Connection.h"
#include "reports/CReportMan.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"
#include "shell/mdiMain.h"
#include "suppliers/PriceListPrint.h"
#include "suppliers/screens/frmGharardadKartable.h"
#include "suppliers/screens/frmGharardadPos.h"
#include "suppliers/prints/rptPrintGharardad.h"
#include "support/PrintedPages.h"
#include "support/XlsxSheet.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using suppliers::pricelistprint::Form;

namespace {

// Takes the parse result without testing it, so pass only well-formed key literals such as 2.101.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
// Binds the key as a Key inside the variant and not as its text, which is how the SQL parameters
// and the report arguments below receive it.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// Persian comes out of a PDF one joined letter form at a time: the letters
// and digits alone, forms folded to letters.
QString letters(const QString &text)
{
    // Spaces, commas, slashes and points are dropped as well: "1404/12/29" becomes "14041229" and
    // "13.3" becomes "133". Callers must fold the expected text in the same way, and a very short
    // number proves little, since it can match inside a longer run of digits.
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// The data tables carry the form as a plain int column, filled by int(Form::...). This turns it
// back, with no range check.
Form formOf(int f)
{
    return static_cast<Form>(f);
}

} // namespace

// One database and one report manager serve every test, while cleanup() runs after each data row
// and removes the report windows that row left open. The printing tests depend on the fixture rows
// and the fixed clock set in initTestCase(); the profit tests work on numbers alone.
class TestPriceListPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void profits_data();
    void profits();
    void lastProfit_data();
    void lastProfit();
    void printedDocuments_data();
    void printedDocuments();
    void printedFromTheScreens_data();
    void printedFromTheScreens();

private:
    reporting::Document printed(const QString &report, const QVariant &list);
    reporting::Document approvalsReport(const QVariantList &lists);
    void checkPdf(const reporting::Document &doc, const QStringList &expected);

    // Declared before m_man so that it is destroyed after it: the manager reaches the database
    // through this pointer.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<reports::CReportMan> m_man;
};

void TestPriceListPrint::initTestCase()
{
    // The screen tests build an mdiMain and set the user themselves, so both login hooks are
    // cleared before the first window exists.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_pricelistprint"));
    m_db = std::make_unique<testsupport::TestDb>();
    // User 55 is the same one the screen tests pass to SetUserID(). A failure here ends
    // initTestCase(), and QtTest then runs none of the tests.
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, key(u"0.101")), qPrintable(gMainConnection->LastError()));
    m_man = std::make_unique<reports::CReportMan>();
    // The lambda looks m_db up at each call and keeps no database pointer of its own, so m_db has
    // to be set for as long as the manager may be asked to print.
    m_man->mainDatabase = [this] { return &m_db->main(); };
    // The global only borrows the manager; m_man stays the owner, and cleanupTestCase() has to
    // clear the global before the object goes.
    gReportMan = m_man.get();
    // The approvals report prints the current date and time, and its data row expects exactly
    // 1420/01/22 and 10:05. Change those texts together with this line.
    os::Clock::setFakeNow(QDateTime(QDate(2041, 4, 10), QTime(10, 5))); // 1420/01/22

    // A booth list of the site's store, kept locally: one row at a price,
    // one at 0 (no profit).
    db::Database &d = m_db->main();
    // The list goes in before its rows, which refer to it by the key 90.101. Its number 4100900 is
    // what the "local booth list" row looks for in the pages and in the PDF.
    d.exec(QStringLiteral("INSERT INTO tGharardadLocal (GharardadSN, GharardadNO, Sharh, NoeGharardadID,"
                          " TarafeGharardadID, AzDate, TaDate, Vaziyat, DaysTasvieh, iUserid, uUserid)"
                          " VALUES (?, 4100900, 'مصوبه محلي', ?, ?, '14040201', '14041229', 2, 45, 104, 55)"),
           {kv(u"90.101"), kv(u"3.111"), kv(u"3.101")});
    const QString row = QStringLiteral(
        "INSERT INTO tGharardadHaLocal (GharardadHaSN, GharardadId, KalaID, PricePercent, AdsPercent, KasrPercent,"
        " VatPercent, SalePrice) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The numbers follow the column order price, ads, deduction, VAT, sale price. They give the
    // printed profit 12 + 2 + 1 - 9 = 6.0 that the "local booth list" row expects.
    d.exec(row, {kv(u"91.101"), kv(u"90.101"), kv(u"1.101"), 12, 2, 1, 9, 5000});
    d.exec(row, {kv(u"92.101"), kv(u"90.101"), kv(u"2.101"), 20, 0, 0, 0, 0});
}

void TestPriceListPrint::cleanupTestCase()
{
    os::Clock::setFakeNow({});
    // The manager is deleted only while the global still points to it. If the global has changed
    // since, ownership is given up without deleting, so the reset below has nothing to free and
    // cannot delete an object that is already gone.
    if (gReportMan == m_man.get())
        gReportMan = nullptr;
    else
        (void)m_man.release();
    // The order matters: first the manager, whose lambda reads m_db, then the connection, and the
    // database last.
    m_man.reset();
    testsupport::closeMainConnection();
    m_db.reset();
}

void TestPriceListPrint::cleanup()
{
    // deleteLater() and not delete: allWidgets() returned a list that may also hold children of
    // these windows, and deleting one at once would leave dangling pointers in the rest of the
    // loop.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            r->deleteLater();
    // Carries out the deletions now, without waiting for an event loop. A window left from one
    // data row could otherwise be picked up by the search in printedFromTheScreens() for the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each row gives the seven numbers as one text separated by spaces, in the field order of
// RowValues. An empty profit means that no profit is returned. The results are unformatted, so 5
// is expected here where a printed cell would show 5.0.
void TestPriceListPrint::profits_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("row"); // pricePercent ads kasr vat sale saleDiscount final
    QTest::addColumn<QString>("profit");

    // The type decides together with the form whether a list is reckoned in percent or by prices:
    // firm lists go by prices, consignment lists by percent, and booth lists by percent except in
    // the approvals report.
    const QString firm = QStringLiteral("خريد قطعي"), consignment = QStringLiteral("اماني"),
                  booth = QStringLiteral("غرفه اي");
    // F = 1000 - 50 + 90 = 1040 against 1200: 13.33...
    QTest::newRow("list, firm") << int(Form::List) << firm << "0 0 0 0 1200 0 1040"
                                << "13.3";
    // The list form takes the consumer's 10 % off first: (1080 - 1040) / 1200.
    QTest::newRow("list, consumer discount") << int(Form::List) << firm << "0 0 0 0 1200 10 1040"
                                             << "3.3";
    // Same numbers as the row above, only the form differs: (1200 - 1040) / 1200, with the 10 %
    // left out.
    QTest::newRow("local ignores the consumer discount") << int(Form::Local) << firm << "0 0 0 0 1200 10 1040"
                                                         << "13.3";
    // (1000 - 1040) / 1000 is -4 %: a loss keeps its sign and is not cut off at zero.
    QTest::newRow("a loss") << int(Form::Local) << firm << "0 0 0 0 1000 0 1040"
                            << "-4";
    // The consumer price is the divisor, so at 0 there is no profit at all, which is not the same
    // as a profit of 0.
    QTest::newRow("no consumer price") << int(Form::List) << firm << "0 0 0 0 0 0 1040"
                                       << "";
    // 12 + 2 - 9 = 5. The deduction of 1 is left out in this form, and the 450000 plays no part in
    // the percent layout.
    QTest::newRow("list, consignment: no deduction") << int(Form::List) << consignment << "12 2 1 9 450000 0 0"
                                                     << "5";
    // The same values with the deduction added: 12 + 2 + 1 - 9 = 6.
    QTest::newRow("local, consignment: with deduction") << int(Form::Local) << consignment << "12 2 1 9 450000 0 0"
                                                        << "6";
    QTest::newRow("local, booth in percent") << int(Form::Local) << booth << "12 2 1 9 450000 0 0"
                                             << "6";
    // The report adds the deduction as the local form does; compare the 5 of the list form above.
    QTest::newRow("report, consignment in percent") << int(Form::Approvals) << consignment << "12 2 1 9 450000 0 0"
                                                    << "6";
    // The report prints a booth list by its prices: (450000 - 0) / 450000.
    QTest::newRow("report, booth by prices") << int(Form::Approvals) << booth << "12 2 1 9 450000 0 0"
                                             << "100";
    // (800 - 799.6) / 800 is exactly 0.05 %, which goes up to 0.1. Rounding half to even would
    // give 0.0.
    QTest::newRow("rounded half away from zero") << int(Form::Local) << firm << "0 0 0 0 800 0 799.6"
                                                 << "0.1";
    // 0.049996 %: rounded once to 0.0, never 0.05 first and then 0.1.
    QTest::newRow("rounded once") << int(Form::Local) << firm << "0 0 0 0 100000 0 99950.004"
                                  << "0";
}

void TestPriceListPrint::profits()
{
    QFETCH(int, form);
    QFETCH(QString, type);
    QFETCH(QString, row);
    QFETCH(QString, profit);
    const QStringList v = row.split(u' ');
    auto at = [&v](int i) { return Decimal::parse(v.at(i)).value(); };
    // Filled by position: the order must stay that of the row text, price percent, ads, deduction,
    // VAT, sale price, consumer discount, final price. A text with fewer than seven numbers would
    // make at() read past the end of the list.
    const suppliers::pricelistprint::RowValues values{at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
    // The layout is derived from form and type and then handed to profit(), so each data row tests
    // the choice and the arithmetic together.
    const bool percent = suppliers::pricelistprint::percentLayout(formOf(form), type);
    const auto result = suppliers::pricelistprint::profit(formOf(form), percent, values);
    // A missing result is compared as an empty string, which keeps it apart from a profit of "0".
    QCOMPARE(result ? result->toString() : QString(), profit);
}

// The previous profit is reckoned from the previous consumer price and the previous price alone:
// (1500 - 1200) / 1500 = 20 %. Unless both are there and not zero, the result is empty.
void TestPriceListPrint::lastProfit_data()
{
    QTest::addColumn<QString>("lastSale");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("profit");
    QTest::newRow("both") << "1500"
                          << "1200"
                          << "20";
    QTest::newRow("no previous price") << "1500"
                                       << ""
                                       << "";
    QTest::newRow("no previous consumer price") << ""
                                                << "1200"
                                                << "";
    QTest::newRow("consumer price 0") << "0"
                                      << "1200"
                                      << "";
    // A previous price of 0 counts as no price. Reckoned through, it would give (1500 - 0) / 1500
    // = 100 %.
    QTest::newRow("price 0") << "1500"
                             << "0"
                             << "";
    // (100000 - 99950.004) / 100000 is 0.049996 %, the same single rounding that profits() checks.
    QTest::newRow("rounded once") << "100000"
                                  << "99950.004"
                                  << "0";
}

void TestPriceListPrint::lastProfit()
{
    QFETCH(QString, lastSale);
    QFETCH(QString, last);
    QFETCH(QString, profit);
    // The parse results are passed on without value(), unlike in profits(), because a missing
    // price is one of the cases under test.
    const auto result = suppliers::pricelistprint::lastProfit(Decimal::parse(lastSale), Decimal::parse(last));
    QCOMPARE(result ? result->toString() : QString(), profit);
}

// Prints through the report manager and its window, as a user would, and waits for the run to end.
// Whatever fails, be it no window, a timeout or a report error, comes back as an empty document,
// which the caller catches by its page count. The window stays open until cleanup().
reporting::Document TestPriceListPrint::printed(const QString &report, const QVariant &list)
{
    reports::ReportWindow *w = m_man->ShowReport(report, QString(), {list});
    if (!w)
        return {};
    // The error is read only after the run has ended; the wait keeps handling events, so the
    // report can go on meanwhile.
    if (!QTest::qWaitFor([w] { return !w->isRunning(); }, 10000) || !w->lastError().isEmpty())
        return {};
    return w->Pages();
}

// Renders the layout directly, without a report window. The query has two placeholders, so lists
// must hold exactly two keys.
reporting::Document TestPriceListPrint::approvalsReport(const QVariantList &lists)
{
    // The report's caller (a later screen) selects the rows; here a fixture
    // query over the same view.
    const reports::LayoutChoice *choice =
        reports::ReportRegistry::instance().chooseLayout(QStringLiteral("PrintGharardad2"), Key(), 0, QString());
    if (!choice)
        return {};
    // The last value is the user's name that the report prints as its receiver; the data row
    // expects the same text.
    reports::ReportContext context{&m_db->main(), Key(), QString(), 0, QString(), QStringLiteral("مدير سيستم")};
    // Sorting by supplier first keeps the rows of one supplier together, as a report with one
    // group per supplier needs; the row key then fixes the order inside the group.
    return reporting::Renderer::render(
        choice->make(context),
        m_db->main().query(QStringLiteral("SELECT * FROM vw_PrintGharardad WHERE GharardadSn IN (?, ?)"
                                          " ORDER BY TarfeGharardad, GharardadHaSN"),
                           lists));
}

// Writes the document to a PDF and checks it twice: its text through letters(), then its first
// page as a picture. The QtTest macros in here normally return from this function only, so the
// caller still goes on to compare its row.
void TestPriceListPrint::checkPdf(const reporting::Document &doc, const QStringList &expected)
{
    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(testsupport::pdfText(doc, dir.filePath(QStringLiteral("list.pdf")), &text, &error), qPrintable(error));
    // An empty text with no error is taken as a missing tool and skips the check, while a failed
    // conversion has already failed above.
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    // Both sides go through letters(), so the spacing and joined forms that pdftotext gives make
    // no difference.
    const QString printed = letters(text);
    for (const QString &e : expected)
        QVERIFY2(printed.contains(letters(e)), qPrintable(e + QStringLiteral(" in ") + text));

    // The PDF's first page as pdftoppm draws it: a landscape sheet with the
    // same ink, in the same place, as the page the preview paints.
    QImage drawn;
    const QString differs = testsupport::pdfPageDiffers(doc, dir.filePath(QStringLiteral("list.pdf")), &drawn);
    // Has to come before the size check: a null image is 0 by 0 and would fail it, where a missing
    // tool should only skip.
    if (drawn.isNull())
        QSKIP("pdftoppm is not installed");
    QVERIFY(drawn.width() > drawn.height());
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Texts in "present" and "absent" are compared with whole printed texts, while those in "pdf" are
// searched for inside the folded text of the file. In "row" each empty string stands for an empty
// cell and holds its column's place.
void TestPriceListPrint::printedDocuments_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QVariantList>("lists");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // What the PDF's text shows: texts on one line of their cell (pdftotext
    // gives a wrapped title's lines apart) and without the lam-alef ligature
    // (which it drops).
    QTest::addColumn<QStringList>("pdf");
    // A printed row, cell by cell from the leading edge (its goods code,
    // the second cell, found first in the document).
    QTest::addColumn<QStringList>("row");

    // The row can be followed by hand: 1,000 - 50 = 950, + 90 = 1040, and (1200 - 1040) / 1200
    // gives 13.3.
    QTest::newRow("national firm list")
        << "PrintGharardad" << QVariantList{kv(u"1.101")} << QStringList{QStringLiteral("فرم قرارداد"),
                                                                         QStringLiteral("في خريد"),
                                                                         QStringLiteral("تخفيف مقابل ماليات"),
                                                                         QStringLiteral("1404/01/05"),
                                                                         QStringLiteral("1404/12/29"),
                                                                         QStringLiteral("نهايي"),
                                                                         QStringLiteral("13.3"),
                                                                         QStringLiteral("معاونت بازرگاني")}
        << QStringList{QStringLiteral(":مربوط به فروشگاه"), QStringLiteral("درصد مشاركت")}
        << QStringList{QStringLiteral("فرم قرارداد"), QStringLiteral("4100000"), QStringLiteral("13.3")}
        // No previous list: empty previous prices and profit.
        << (QStringList{QStringLiteral("1"), QStringLiteral("110001"),
                        QStringLiteral("گرانول پلي اتيلن سبك گريد تزريقي"), QStringLiteral("كيلوگرم")}
            << QStringList{"1,000", "50", "0.0", "90", "0.0", "", "950", "", "1040", "13.3", "1,200", "0.0", "",
                           "1,200", ""});
    // The counterpart of the list above: the three cells empty there now hold the previous price
    // 1,040, the previous consumer price 1,200 and the profit from those two, (1200 - 1040) / 1200
    // = 13.3.
    QTest::newRow("amendment with its previous prices")
        << "PrintGharardad" << QVariantList{kv(u"5.101")} << QStringList{QStringLiteral("موقت"), QStringLiteral("2")}
        << QStringList{QStringLiteral(":مربوط به فروشگاه")} << QStringList{QStringLiteral("4100004")}
        << (QStringList{QStringLiteral("1"), QStringLiteral("110001"),
                        QStringLiteral("گرانول پلي اتيلن سبك گريد تزريقي"), QStringLiteral("كيلوگرم")}
            << QStringList{"1,000", "50", "0.0", "90", "0.0", "", "950", "1,040", "1040", "13.3", "1,200", "0.0",
                           "1,200", "1,200", "13.3"});
    // The percent layout replaces headings, so the one for the tax discount must be gone. The two
    // stores' names are expected as a single text joined by a comma.
    QTest::newRow("consignment list of two stores")
        << "PrintGharardad" << QVariantList{kv(u"2.101")}
        << QStringList{QStringLiteral("درصد مشاركت"), QStringLiteral("درصد تبليغات"),
                       QStringLiteral(":مربوط به فروشگاه"), QStringLiteral("فروشگاه ونك, فروشگاه صادقيه"),
                       QStringLiteral("موقت")}
        << QStringList{QStringLiteral("تخفيف مقابل ماليات"), QStringLiteral("كلوندار فروشگاه ونك")}
        << QStringList{QStringLiteral("فروشگاه ونك, فروشگاه صادقيه"), QStringLiteral("4100001")}
        // The participation percent in the price column, the advertising
        // percent printed; profit 12 + 2 - 0.
        << (QStringList{QStringLiteral("1"), QStringLiteral("110008"), QStringLiteral("گرانول پلي پروپيلن گريد بادي"),
                        QStringLiteral("كيلوگرم")}
            << QStringList{"12", "0", "0.0", "0", "0.0", "2.0", "0", "", "", "14.0", "450,000", "0.0", "", "450,000",
                           ""});
    // Prints the list inserted by initTestCase(). The local form has no column for the previous
    // profit, so its row is one cell shorter than those above.
    QTest::newRow("local booth list")
        << "PrintGharardadLocal" << QVariantList{kv(u"90.101")}
        << QStringList{QStringLiteral("درصد مشاركت"), QStringLiteral("درصد كسري"), QStringLiteral("مسئول فروش"),
                       QStringLiteral("مدير استان"), QStringLiteral("4100900")}
        << QStringList{QStringLiteral("درصد سود قبل"), QStringLiteral("خريد قبل از ماليات"),
                       QStringLiteral("معاونت بازرگاني")}
        << QStringList{QStringLiteral("مسئول فروش"), QStringLiteral("4100900")}
        // 12 + 2 + 1 - 9, the deduction in its own column.
        << (QStringList{QStringLiteral("1"), QStringLiteral("110001"),
                        QStringLiteral("گرانول پلي اتيلن سبك گريد تزريقي"), QStringLiteral("كيلوگرم")}
            << QStringList{"12", "0", "0.0", "0", "9.0", "2.0", "1.0", "", "", "6.0", "5,000", "0.0", "", "5,000"});
    // The headings of both layouts must appear in the one document, since the layout changes with
    // the group. The row number 2 shows the new count: numbered on from the two booth rows it
    // would be 4.
    QTest::newRow("approvals report: consignment and booth")
        << "PrintGharardad2" << QVariantList{kv(u"2.101"), kv(u"3.101")}
        << QStringList{QStringLiteral("گزارش مصوبه كالاها"), QStringLiteral("درصد مشاركت"), QStringLiteral("في خريد"),
                       QStringLiteral(":گزارش گيرنده"), QStringLiteral("مدير سيستم"), QStringLiteral("1420/01/22"),
                       QStringLiteral("10:05"),
                       // the second group's supplier, printed only above its group
                       QStringLiteral("شركت مواد شيميايي شيمي تك")}
        << QStringList{QStringLiteral("فرم قرارداد")}
        << QStringList{QStringLiteral("مدير سيستم"), QStringLiteral("1420/01/22"), QStringLiteral("10:05")}
        // The booth group (two rows) comes first; the consignment group
        // numbers its rows anew and prints 15 + 3 + 2 - 0.
        << (QStringList{QStringLiteral("2"), QStringLiteral("110009"), QStringLiteral("گرانول پلي پروپيلن گريد فيلم"),
                        QStringLiteral("كيلوگرم")}
            << QStringList{"15", "0", "0.0", "0", "0.0", "3.0", "2.0", "", "", "20.0", "380,000", "0.0", "",
                           "380,000"});
}

void TestPriceListPrint::printedDocuments()
{
    QFETCH(QString, report);
    QFETCH(QVariantList, lists);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, pdf);
    QFETCH(QStringList, row);

    // The approvals report takes the whole set of keys, the other forms print one list at a time.
    const reporting::Document doc =
        report == QLatin1String("PrintGharardad2") ? approvalsReport(lists) : printed(report, lists.first());
    QVERIFY(doc.pageCount() > 0);
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.page.orientation, reporting::Orientation::Landscape);
    const QStringList texts = testsupport::pageTexts(doc);
    // contains() matches a complete text and not a part of one, so "2" has to stand in a cell by
    // itself.
    for (const QString &p : present)
        QVERIFY2(texts.contains(p), qPrintable(p));
    for (const QString &a : absent)
        QVERIFY2(!texts.contains(a), qPrintable(a));
    checkPdf(doc, pdf);
    // The line of a row, from the row number to the last column.
    QCOMPARE(testsupport::textsOnLineOf(doc, row.at(1), true), row);
}

void TestPriceListPrint::printedFromTheScreens_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("texts");
    // Shared by the next two rows: the same list must print the same texts whichever screen it is
    // printed from.
    const QStringList twoStores{QStringLiteral("4100001"), QStringLiteral("فروشگاه ونك, فروشگاه صادقيه")};
    QTest::newRow("entry screen, print command") << "mnuGharardad"
                                                 << "2.101" << twoStores;
    QTest::newRow("cartable, print button") << "mnuGharardadKartable"
                                            << "2.101" << twoStores;
    // At the end stage the lists view may be edited (for an amendment): it
    // prints there too.
    QTest::newRow("cartable, a list at the end stage")
        << "mnuGharardadKartable"
        << "1.101" << QStringList{QStringLiteral("4100000"), QStringLiteral("نهايي")};
}

// Goes the user's way: opens the screen from the menu, selects the list and prints it, then reads
// both the preview's pages and its Excel export.
void TestPriceListPrint::printedFromTheScreens()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, list);
    QFETCH(QStringList, texts);
    mdiMain main;
    // Stopped before the window is shown, so that it cannot fire while the test is waiting for
    // events.
    main.tmrFirstForm.stop();
    main.show();
    main.GetSystemSN();
    // The user is set before EnableMenus(), and is the one the main connection was opened with.
    mdlTemplate::SetUserID(55);
    main.EnableMenus();
    QWidget *screen = testsupport::openMenuItem(main, menuItem);
    QVERIFY(screen);
    CXDataView *lists = nullptr;
    if (auto *entry = qobject_cast<frmGharardadPos *>(screen)) {
        // 1390/01/01 lies long before the lists' dates in 1404. The date is set first and the
        // filter applied after it, before a list is selected.
        entry->txtDate->SetDateString(QStringLiteral("13900101"));
        entry->applyFilter();
        lists = entry->dvGharardad;
        // The key has to be current before the command runs, as the command itself is not told
        // which list to print.
        lists->SetCurrentKey(list);
        lists->RunCommand(rowkit::cmdPrint);
    } else {
        auto *cartable = qobject_cast<frmGharardadKartable *>(screen);
        QVERIFY(cartable);
        cartable->txtDate->SetDateString(QStringLiteral("13900101"));
        cartable->applyFilter();
        lists = cartable->dvGharardad;
        lists->SetCurrentKey(list);
        // click() does nothing on a disabled button, so without this check a locked button would
        // only show up later as a missing report window. It also relies on main.show(), because a
        // widget in a hidden window is not visible.
        QVERIFY(cartable->cmdPrint->isVisible() && cartable->cmdPrint->isEnabled());
        cartable->cmdPrint->click();
    }
    // Confirms that the selection took hold and that printing did not move it to another list.
    QCOMPARE(lists->CurrentKey(), list);

    // The report window opens inside the main window.
    reports::ReportWindow *w = nullptr;
    // The last window found wins, so this relies on cleanup() having removed those of earlier
    // rows.
    for (QWidget *top : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(top))
            w = r;
    QVERIFY(w);
    // Keeps handling events while it waits; neither the error nor the pages are read before the
    // run has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!w->isRunning(), 10000);
    QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
    const QStringList printed = testsupport::pageTexts(w->Pages());
    // The title of the list form, which the approvals report does not carry, shows that the right
    // report was opened.
    QVERIFY(printed.contains(QStringLiteral("فرم قرارداد")));
    for (const QString &t : texts)
        QVERIFY2(printed.contains(t), qPrintable(t));

    // The preview's Excel export, read back: the same texts in its cells.
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("list.xlsx"));
    QString error;
    QVERIFY2(reportsetting::WriteExcel(w->Pages(), book, &error), qPrintable(error));
    QStringList cells;
    // The rows are joined into one list of cells, so the check is that the texts are there, not
    // where they stand.
    for (const QStringList &row : testsupport::xlsxRows(book))
        cells += row;
    for (const QString &t : texts)
        QVERIFY2(cells.contains(t), qPrintable(t));
    screen->close();
}

// The class is declared in this source file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
QTEST_MAIN(TestPriceListPrint)
#include "tst_pricelistprint.moc"
