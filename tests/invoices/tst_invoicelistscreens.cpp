// The store-invoice lists 02, 03 and 21 driven offscreen on the demo site as
// the buyer (104) and the accountant (106): each menu item opens its options
// window and runs its report; a combo chosen but left empty stops with its
// message; report 02 without rows tells so and opens nothing, 03 opens an
// empty report; the printed lists read back from PDF: the warehouse title
// of 02, the red row and the supplier and page sums of 03, the sum of all of
// 21.

#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/UserActions.h"

#include "framework/Globals.h"
#include "invoices/reports/frmRptFactors.h"
#include "invoices/prints/rptInvoiceLists.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace invoices::reports;

namespace {

const QString kNoRows = QStringLiteral("اطلاعاتي براي نمايش وجود ندارد ");

// The report once its run is over.
bool finished(reports::ReportWindow *window)
{
    // A null window gives false at once, so a click that brought up no report fails the caller's
    // check instead of crashing it. Otherwise the event loop runs until the report stops, for at
    // most qWaitFor's default five seconds.
    return window && QTest::qWaitFor([window] { return !window->isRunning(); });
}

// Writes the pages to a PDF that lives only as long as this call and returns its text. A failure
// comes back as text too, starting with "no pdf: ", so the caller's contains() check fails and
// QVERIFY2 prints the reason.
QString printedText(reports::ReportWindow *window)
{
    QTemporaryDir dir;
    QString text, error;
    if (!testsupport::pdfText(window->Pages(), dir.filePath(QStringLiteral("list.pdf")), &text, &error))
        return QStringLiteral("no pdf: ") + error;
    // pdftotext gives the letters' presentation forms inside direction marks.
    text = text.normalized(QString::NormalizationForm_KC);
    // The marks go after the normalization, which turns presentation forms into plain letters but
    // leaves direction marks in place. A mark left between letters would keep a plain Persian word
    // from matching.
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return text;
}

// Expects the first field to be the start of the range and the second its end, so the list needs
// at least two entries. Dates are written as eight digits, year, month, day.
void widen(const QList<rowkit::DateCtrl *> &dates)
{
    dates.at(0)->SetValue(QStringLiteral("13000101"));
    dates.at(1)->SetValue(QStringLiteral("14991229"));
}

} // namespace

// All tests share one fixture and one MDI area. Each test logs in first, opens its screens through
// open() and hands its report windows to keep(), so that cleanup() can remove them even when a
// check returned early.
class TestInvoiceListScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void menuItems_data();
    void menuItems();
    void emptyChoice_data();
    void emptyChoice();
    void noRows();
    void receiptPrint();
    void invoicePrint();
    void storePrint();
    void pageSums();

private:
    // Gives null when the registry opens nothing or a screen of another class, so callers verify
    // the result before using it. Form may also be the common base frmRptFactorOptions, which lets
    // one test body drive all three screens.
    template<class Form>
    Form *open(const QString &item)
    {
        return qobject_cast<Form *>(ScreenRegistry::open(item, &m_area));
    }
    // Passes the pointer through, so a call can wrap the click that brings the window up. A null
    // is recorded too and costs nothing, since deleting null does nothing.
    reports::ReportWindow *keep(reports::ReportWindow *window)
    {
        m_windows << window;
        return window;
    }

    testsupport::RequestStageFixture f;
    QMdiArea m_area;
    // A window that was destroyed by other means turns its entry to null here, so cleanup() does
    // not delete it twice.
    QList<QPointer<reports::ReportWindow>> m_windows;
};

void TestInvoiceListScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_invoicelistscreens"));
    f.init();
    m_area.show();
}

// The windows go before the fixture is taken down, so none of them outlives the data it was opened
// on. QtTest has already run cleanup() after the last test; this further call meets an empty list.
void TestInvoiceListScreens::cleanupTestCase()
{
    cleanup();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// QtTest runs this after each test and each data row, also after a failed one. A row therefore
// starts without report windows or open option screens from the row before.
void TestInvoiceListScreens::cleanup()
{
    for (const QPointer<reports::ReportWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
    m_area.closeAllSubWindows();
}

void TestInvoiceListScreens::menuItems_data()
{
    // The caption serves twice in menuItems(): as the title of the options window and as the Tag
    // of the report it opens, so the two must stay the same text.
    testsupport::menuItemRows({{"mnuR40CompareFactorWithSanad", "frmRptFactor", u"گزارش مقايسه فاكتور با رسيد"},
                               {"mnuR03Factor", "frmRptFactors", u"گزارش فاكتور"},
                               {"mnuR21FactorView", "FrmRptFactorView", u"نمايش فاکتور ها"}},
                              {104, 106});
}

// Opened from the menu, run with the options it starts with (receipt dates
// of 02 widened to the demo's), a report with rows.
void TestInvoiceListScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(int, user);
    f.loginAs(user);
    ScriptedPrompts prompts;
    // The lowest access bit must be set for the logged-in user. Checking it before the screen is
    // opened tells a missing right apart from a screen that does not open.
    QVERIFY(mdlUserspj::GetAccessBits(item) & 1);
    auto *screen = open<frmRptFactorOptions>(item);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    // The warehouse combo starts disabled, and the supplier combo is enabled by its option. The
    // choice then goes back to all suppliers, because a supplier option with an empty combo would
    // stop the run with a message, as emptyChoice() shows.
    QVERIFY(!screen->dcbPlace->isEnabled());
    screen->optSupplier->setChecked(true);
    QVERIFY(screen->dcbSupplier->isEnabled());
    screen->optAllSuppliers->setChecked(true);
    // The date fields belong to the separate screens and not to the base class, under the name
    // receiptDates in 02 and invoiceDates in 03 and 21, hence the casts.
    if (auto *r02 = qobject_cast<frmRptFactor *>(screen))
        widen(r02->receiptDates);
    if (auto *r03 = qobject_cast<frmRptFactors *>(screen))
        widen(r03->invoiceDates);
    if (auto *r21 = qobject_cast<FrmRptFactorView *>(screen))
        widen(r21->invoiceDates);
    reports::ReportWindow *report =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(screen, QStringLiteral("cmdOk")));
    QVERIFY(finished(report));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(report->Tag, caption);
    // The record set is tested for presence before it is asked for rows, as a report that never
    // got its data would have none to ask.
    QVERIFY(report->DataControl1.recordset && !report->DataControl1.recordset->isEmpty());
    QVERIFY(testsupport::pageTexts(report->Pages()).contains(QStringLiteral("سال مالي :  ")));
    screen->cmdExit->click();
}

void TestInvoiceListScreens::emptyChoice_data()
{
    // The flag place picks which option and combo the row tries: true for the warehouse, false for
    // the supplier. Three screens with two choices each make six rows. The messages end in a
    // space, which the exact comparison needs.
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("place");
    QTest::addColumn<QString>("message");
    for (const char *item : {"mnuR40CompareFactorWithSanad", "mnuR03Factor", "mnuR21FactorView"}) {
        QTest::addRow("%s warehouse", item)
            << QString::fromLatin1(item) << true << QStringLiteral("لطفا انبار مورد نظر را انتخاب كنيد. ");
        QTest::addRow("%s supplier", item)
            << QString::fromLatin1(item) << false << QStringLiteral("لطفا تامين كننده مورد نظر را انتخاب كنيد. ");
    }
}

void TestInvoiceListScreens::emptyChoice()
{
    QFETCH(QString, item);
    QFETCH(bool, place);
    QFETCH(QString, message);
    f.loginAs(104);
    ScriptedPrompts prompts;
    auto *screen = open<frmRptFactorOptions>(item);
    QVERIFY(screen);
    (place ? screen->optPlace : screen->optSupplier)->setChecked(true);
    // The answer is queued before the click, since the message comes up while the click is still
    // being handled.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("خطاي اپراتور"));
    // After the message the focus must be on the combo that still wants a choice. focusWidget() of
    // the screen is asked and not the application's, so the check does not depend on the window
    // being active, which offscreen is not assured.
    QCOMPARE(screen->focusWidget(), place ? screen->dcbPlace : screen->dcbSupplier);
}

// No rows: report 02 tells so and opens nothing, report 03 an empty report.
void TestInvoiceListScreens::noRows()
{
    f.loginAs(104);
    ScriptedPrompts prompts;
    auto *r02 = open<frmRptFactor>(QStringLiteral("mnuR40CompareFactorWithSanad"));
    QVERIFY(r02);
    // Two days at the start of 1301, far before the receipts the other tests print, leave the
    // report without rows.
    r02->receiptDates.at(0)->SetValue(QStringLiteral("13010101"));
    r02->receiptDates.at(1)->SetValue(QStringLiteral("13010102"));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(r02, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList{kNoRows});

    auto *r03 = open<frmRptFactors>(QStringLiteral("mnuR03Factor"));
    QVERIFY(r03);
    // For 03 the rows are ruled out by a receipt number that matches nothing; the dates stay as
    // the screen sets them.
    r03->txtFromNo->setText(QStringLiteral("987654321"));
    reports::ReportWindow *report =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(r03, QStringLiteral("cmdOk")));
    QVERIFY(finished(report));
    QVERIFY(report->DataControl1.recordset->isEmpty());
    // The list still holds only the message of report 02, which shows that 03 added none of its
    // own for an empty result.
    QCOMPARE(prompts.texts(), QStringList{kNoRows});
    // A receipt number is a number.
    r03->txtFromNo->setText(QStringLiteral("no such receipt"));
    // The same screen is used again, so the new message is the last of two and the check below
    // reads last() and not the whole list.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(r03, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts().last(), QStringLiteral("شماره رسيد بايد عدد باشد"));
    QCOMPARE(r03->focusWidget(), r03->txtFromNo);
}

// One warehouse: its name in the title, its group and sums.
void TestInvoiceListScreens::receiptPrint()
{
    f.loginAs(104);
    ScriptedPrompts prompts;
    auto *r02 = open<frmRptFactor>(QStringLiteral("mnuR40CompareFactorWithSanad"));
    QVERIFY(r02);
    widen(r02->receiptDates);
    // The warehouse is taken from the view of invoiced receipts, so that choosing it with the
    // widened dates yields rows. MIN makes the pick the same in each run.
    const QVariant warehouse = gMainConnection->db().scalar(
        QStringLiteral("SELECT MIN(AnbarId) FROM vw_k_GetFactor WHERE FactorNo IS NOT NULL"));
    const QString name = gMainConnection->db()
                             .scalar(QStringLiteral("SELECT Dsc FROM Anbar.aAnbar WHERE AnbarSN = ?"), {warehouse})
                             .toString();
    r02->optPlace->setChecked(true);
    // The combo is set by the warehouse name. A name it does not hold would give index -1, which
    // empties the combo, and the run would stop at the message that emptyChoice() expects.
    r02->dcbPlace->setCurrentIndex(r02->dcbPlace->findText(name));
    reports::ReportWindow *report =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(r02, QStringLiteral("cmdOk")));
    QVERIFY(finished(report));
    const QStringList texts = testsupport::pageTexts(report->Pages());
    // The list is searched for a whole item, so the title must be exactly this text followed by
    // the name. The PDF check further down is looser, as it looks for a part of the running text.
    QVERIFY2(texts.contains(QStringLiteral("گزارش مقايسه فاكتور با رسيد انبار ") + name), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral(":فروشگاه")));
    QVERIFY(texts.contains(QStringLiteral("مجموع")));
    const QString pdf = printedText(report);
    QVERIFY2(pdf.contains(QStringLiteral("مجموع")), qPrintable(pdf));
}

// An invoice on a cheque request (the demo's request 380) prints red, one
// that is not in black; sums per supplier and page.
void TestInvoiceListScreens::invoicePrint()
{
    f.loginAs(104);
    ScriptedPrompts prompts;
    db::Database &db = gMainConnection->db();
    const QString onRequest =
        db.scalar(QStringLiteral("SELECT MIN(shomareh) FROM vw_k_GetFactor WHERE DarkhastCheckSn IS NOT NULL"))
            .toString();
    // The NOT IN part is needed because one number can stand on several rows of the view. Without
    // it, a number could be picked that has a row without a cheque request and another with one,
    // and the page would still show red.
    const QString notOnRequest =
        db.scalar(QStringLiteral(
                      "SELECT MIN(shomareh) FROM vw_k_GetFactor WHERE FactorSN IS NOT NULL AND DarkhastCheckSn IS NULL"
                      " AND shomareh NOT IN (SELECT shomareh FROM vw_k_GetFactor WHERE DarkhastCheckSn IS NOT NULL)"))
            .toString();
    QVERIFY(!onRequest.isEmpty() && !notOnRequest.isEmpty());

    auto *r03 = open<frmRptFactors>(QStringLiteral("mnuR03Factor"));
    QVERIFY(r03);
    widen(r03->invoiceDates);
    r03->chkBySupplier->setChecked(true);
    r03->txtFromNo->setText(onRequest);
    reports::ReportWindow *report =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(r03, QStringLiteral("cmdOk")));
    QVERIFY(finished(report));
    QCOMPARE(prompts.texts(), QStringList());
    QVERIFY(!report->DataControl1.recordset->isEmpty());
    QVERIFY(testsupport::redPixels(testsupport::pageImage(report->Pages())) > 0);
    const QStringList texts = testsupport::pageTexts(report->Pages());
    QVERIFY(texts.contains(QStringLiteral("مجموع")));
    QVERIFY(texts.contains(QStringLiteral("مجموع صفحه")));
    QVERIFY(texts.contains(QStringLiteral("گزارش فاكتورهاي انبارها")));
    // The page count comes from the finished document, so the footer must give the final total
    // already on page one.
    QVERIFY(texts.contains(QStringLiteral(" صفحه 1 از %1").arg(report->Pages().pages.size())));
    const QString pdf = printedText(report);
    QVERIFY2(pdf.contains(QStringLiteral("مجموع صفحه")), qPrintable(pdf));

    // The screen keeps its other options from the first run, so the colour is the only thing
    // expected to differ: some red pixels before, none at all now.
    r03->txtFromNo->setText(notOnRequest);
    reports::ReportWindow *black =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(r03, QStringLiteral("cmdOk")));
    QVERIFY(finished(black));
    QVERIFY(!black->DataControl1.recordset->isEmpty());
    QCOMPARE(testsupport::redPixels(testsupport::pageImage(black->Pages())), 0);

    // Not settled yet: the invoice on the request is left out.
    r03->txtFromNo->setText(onRequest);
    r03->chkNotSettled->setChecked(true);
    reports::ReportWindow *unsettled =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(r03, QStringLiteral("cmdOk")));
    QVERIFY(finished(unsettled));
    // The reference points into the report window's own record set. It stays valid because keep()
    // holds the window until cleanup().
    const db::RecordSet &rows = *unsettled->DataControl1.recordset;
    for (int r = 0; r < rows.rowCount(); ++r)
        QVERIFY(rows.value(r, u"DarkhastCheckSn").isNull());
}

// The accountant's run of 21: the grand total and the title must be there, and no item may start
// with the "prepared by" label that the last check looks for.
void TestInvoiceListScreens::storePrint()
{
    f.loginAs(106);
    ScriptedPrompts prompts;
    auto *r21 = open<FrmRptFactorView>(QStringLiteral("mnuR21FactorView"));
    QVERIFY(r21);
    widen(r21->invoiceDates);
    reports::ReportWindow *report =
        keep(testsupport::broughtUpByClickOn<reports::ReportWindow>(r21, QStringLiteral("cmdOk")));
    QVERIFY(finished(report));
    const QStringList texts = testsupport::pageTexts(report->Pages());
    QVERIFY(texts.contains(QStringLiteral("مجموع كل")));
    QVERIFY(texts.contains(QStringLiteral("گزارش فاكتورهاي کلوندار")));
    QVERIFY(!std::any_of(texts.begin(), texts.end(),
                         [](const QString &t) { return t.startsWith(QStringLiteral("تهيه : ")); }));
    const QString pdf = printedText(report);
    QVERIFY2(pdf.contains(QStringLiteral("مجموع كل")), qPrintable(pdf));
}

// Each page's sums cover the rows that page prints, also the row that did not
// fit on the page before; a void invoice (every tenth) is printed and counts
// in no sum.
void TestInvoiceListScreens::pageSums()
{
    // The rows are built in memory, so the page breaks do not depend on the demo data. All 150
    // share the supplier 97001 and thus one group, and the price of row i is i x 1000, so that a
    // sum can be worked out from the invoice numbers alone.
    db::RecordSet rows({QStringLiteral("FactorNo"), QStringLiteral("PeymankarNo"), QStringLiteral("Totalprice"),
                        QStringLiteral("Discount"), QStringLiteral("vat"), QStringLiteral("Price"),
                        QStringLiteral("DarkhastCheckSn"), QStringLiteral("Counted")});
    const auto isVoid = [](int i) { return i % 10 == 0; };
    for (int i = 1; i <= 150; ++i)
        rows.appendRow({QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')), 97001, 0, 0, 0, i * 1000, QVariant(),
                        isVoid(i) ? 0 : 1});
    auto *report =
        keep(new reports::ReportWindow(RptFactors({QStringLiteral("كاربر"), QStringLiteral("10:00 - 1405/01/01")})));
    // The rows must be in place before Show(), so that the run finds them.
    report->DataControl1.recordset = rows;
    report->Show();
    QVERIFY(finished(report));
    const reporting::Document &doc = report->Pages();
    // With a single page the row carried over a page break would never occur, and the test would
    // prove nothing about it.
    QVERIFY(doc.pages.size() > 1);
    static const QRegularExpression number(QStringLiteral("^N(\\d{3})$"));
    int printed = 0;
    for (const reporting::Page &page : doc.pages) {
        // Starts anew for each page. A page with N001 to N012 would add 1 to 12, which is 78, less
        // the void 10, and so must print 68,000.
        qint64 sum = 0;
        QStringList texts;
        for (const reporting::PageItem &item : page.items) {
            texts << item.text;
            if (const QRegularExpressionMatch m = number.match(item.text); m.hasMatch()) {
                if (!isVoid(m.captured(1).toInt()))
                    sum += m.captured(1).toInt() * 1000;
                ++printed;
            }
        }
        // The expected sum is written with English digit grouping, as the page prints it, and must
        // stand as an item of its own on the same page.
        QVERIFY2(texts.contains(QLocale(QLocale::English).toString(sum)), qPrintable(QString::number(sum)));
    }
    // Void rows count here although they add to no sum. A row lost at a page break, or printed on
    // both sides of it, would change the count.
    QCOMPARE(printed, 150);
}

QTEST_MAIN(TestInvoiceListScreens)
#include "tst_invoicelistscreens.moc"
