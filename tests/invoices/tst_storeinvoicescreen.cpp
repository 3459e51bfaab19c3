// The store invoice screen from the main menu, driven offscreen as demo
// users on the demo's Tehran receipts and invoices: one window per click in
// each mode with its caption and its own invoices; an invoice entered on a
// free receipt gets the receipt's lines; the supplier's prices typed; pricing
// fills the lines and the totals and marks the line that departs; a future
// date and a negative whole discount refused; deleting every line leaves
// zero sums; a cash-paid invoice's return document recorded, never changed,
// and deleted again while the invoice is temporary; the receipt search names two invoices; the receipt combo asks
// for the supplier first; print tells that the invoice print is not defined;
// the status buttons: a store invoice made final, a cash-paid one sent for
// payment and sent back to temporary under a final authorisation, one
// approved and its tax changed ("12500" accepted, "12a" refused).

#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/StatusBarText.h"
#include "invoices/screens/frmFactorPOS.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace rowkit::Prompts;

namespace {

// The key text goes through Key::parse, so the tests name rows as the database shows them, such as
// "6.101". Both parts matter: 6.101 and 6.999 are different rows.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Amounts are parsed from text so that 139697.5 or 1147.5 is compared as an exact decimal and
// never passes through a binary floating-point literal.
Decimal d(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// The demo's free receipt of supplier 6 at Tehran: 15 of goods 3 and 10 of
// goods 4, priced by the Tehran list.
const QString kFreeReceipt = QStringLiteral("4111.101"), kSupplier = QStringLiteral("6.101");

} // namespace

// One session and its database serve the whole class, and Qt Test runs the slots in the order they
// are declared. That order matters: menusOpenWindows counts invoices before later tests store
// their own, and cashPaidInvoiceWithItsReturn uses up receipt 4108.101, which saveRefusals and
// receiptComboAsksForTheSupplier need free. Put a new test that stores invoices after those that
// count them.
class TestStoreInvoiceScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void menusOpenWindows_data();
    void menusOpenWindows();
    void invoiceOnAReceiptPricedAndEmptied();
    void saveRefusals_data();
    void saveRefusals();
    void receiptComboAsksForTheSupplier();
    void receiptSearchAndPrint();
    void cashPaidInvoiceWithItsReturn();
    void statusButtons();

private:
    // The cast gives null when the menu item opened some other kind of window, so callers check
    // the pointer before using it.
    frmFactorPOS *open(const QString &item) { return qobject_cast<frmFactorPOS *>(m_site->open(item)); }
    // The window's list from the first day of the year.
    void showYear(frmFactorPOS *screen);
    // Reads the table directly, past the screen's own view, so a check sees what was really stored
    // and not what the grid still shows.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }

    // Owns the logged-in session and its database. It is created in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<testsupport::LoggedIn> m_site;
    // Today as eight digits, year, month and day, read once. For 14050317, left(4) is the year
    // 1405 and left(6) the month 140503; the tests build first-of-year and first-of-month dates
    // from these.
    QString m_today;
};

void TestStoreInvoiceScreen::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_storeinvoicescreen"));
    m_today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
}

// Releasing the session here, and not when the test object dies, keeps its teardown inside the
// test run.
void TestStoreInvoiceScreen::cleanupTestCase()
{
    m_site.reset();
}

// Qt Test calls this after each test function and each data row, also when a check failed and the
// function returned early. The next login therefore does not start with a window left open by the
// previous case.
void TestStoreInvoiceScreen::cleanup()
{
    m_site->closeWindow();
}

// The window opens with the first of the current month as its from date, so the number of invoices
// listed would depend on the day the test runs. Setting the year's four digits plus "0101",
// 14050101 for 1405, and clicking Show removes that dependence.
void TestStoreInvoiceScreen::showYear(frmFactorPOS *screen)
{
    screen->txtFromDate->SetDateString(m_today.left(4) + QStringLiteral("0101"));
    QTest::mouseClick(screen->cmdShow, Qt::LeftButton);
}

void TestStoreInvoiceScreen::menusOpenWindows_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("invoices"); // this year's of the mode he sees
    // The mode key is the invoice type the window works on: 1.842 for store invoices, 2.842 for
    // cash-paid ones. The last column is the number of rows expected once the list reaches back to
    // the start of the year.
    QTest::newRow("store invoices, procurement expert") << 104 << "mnuFactor"
                                                        << "فاكتورها"
                                                        << "1.842" << 5;
    QTest::newRow("cash-paid invoices of his own fund, accountant") << 106 << "mnuFunFactor"
                                                                    << "فاكتورهاي تنخواه پرداخت نقدي"
                                                                    << "2.842" << 5;
}

void TestStoreInvoiceScreen::menusOpenWindows()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, mode);
    QFETCH(int, invoices);
    QVERIFY(m_site->loginAs(user));
    testsupport::checkMenuOpensScreen(item, QStringLiteral("frmFactorPOS"), caption);
    frmFactorPOS *first = open(item);
    frmFactorPOS *second = open(item);
    // Two clicks must give two separate windows. A menu that only raised the window already open
    // would return the same pointer twice.
    QVERIFY(first && second && first != second);
    QCOMPARE(first->NoeFactorId, Key::parse(mode).value());
    QCOMPARE(first->windowTitle(), caption);
    // The month's first day comes from the first six digits of today plus "01": 14050317 gives
    // 14050301.
    QCOMPARE(first->txtFromDate->DateString(), m_today.left(6) + QStringLiteral("01"));
    // The second tab of the lines belongs to the cash-paid mode alone.
    QCOMPARE(first->tabLines->isTabVisible(1), mode == u"2.842");
    // In the store mode the fund combo is not merely hidden: its pointer is null. Code shared by
    // the two modes has to test it before use.
    QCOMPARE(first->dbcFundId != nullptr, mode == u"2.842");
    showYear(first);
    // The count alone could be right with a mixture of types, so the loop after it also checks the
    // type of each row. Data rows are numbered from 1, hence the loop runs up to and including
    // DataRows().
    QCOMPARE(first->dvFactor->DataRows(), invoices);
    for (int row = 1; row <= first->dvFactor->DataRows(); ++row)
        QCOMPARE(Key::fromVariantOrZero(first->dvFactor->FieldValue(QStringLiteral("NoeFactorID"), row)),
                 Key::parse(mode).value());
}

// Follows one invoice through its life: entered on a receipt, the supplier's prices typed, priced
// from the lists, then emptied. Each step builds on the figures left by the one before, so a
// changed price or quantity in the demo data shifts the expected values in all the later steps.
void TestStoreInvoiceScreen::invoiceOnAReceiptPricedAndEmptied()
{
    QVERIFY(m_site->loginAs(104));
    frmFactorPOS *screen = open(QStringLiteral("mnuFactor"));
    QVERIFY(screen);
    // No prompt but those each step expects.
    testsupport::ScriptedPrompts unexpected;
    CXDataView *header = screen->dvFactor;
    QVERIFY(header->AddNew());
    header->Fields()(QStringLiteral("FactorNO"))->SetText(QStringLiteral("9911"));
    // The supplier is set before the receipt, the same order the receipt combo demands of a user.
    header->Fields()(QStringLiteral("SaderKonandehID"))->SetValue(kv(kSupplier));
    header->Fields()(QStringLiteral("SanadId"))->SetValue(kv(kFreeReceipt));
    QVERIFY(header->Save());
    // The test never sets FactorSN. The key given by the save is read back from the current record
    // and identifies the invoice in the queries below.
    const QVariant invoice = header->CurrentRecord().value(u"FactorSN");
    QCOMPARE(
        Key::fromVariantOrZero(stored(QStringLiteral("SELECT SanadId FROM tFactor WHERE FactorSN = ?"), {invoice})),
        Key::parse(kFreeReceipt).value());
    // Nobody typed these lines: saving the header copied the receipt's two goods. They arrive
    // without prices, which is why the sum is still 0.
    CXDataView *lines = screen->dvFactorHa;
    QCOMPARE(lines->DataRows(), 2);
    QCOMPARE(screen->lblSumFactor->text(), QStringLiteral("0"));

    // The supplier's prices: the first line as the list will price it, the
    // second 120 000 against a net of 125 800 (5 percent).
    const char *typed[] = {"13897.5", "120000"};
    // Grid rows count from 1 and the array from 0, hence row - 1. The row must be made current
    // before Edit, because Edit works on the current line.
    for (int row = 1; row <= 2; ++row) {
        lines->Grid()->SetRow(row);
        QVERIFY(lines->Edit());
        lines->Fields()(QStringLiteral("SupplierPrice"))->SetText(QString::fromLatin1(typed[row - 1]));
        QVERIFY(lines->Save());
    }
    // 13 897.5 + 120 000 = 133 897.5, which the label shows rounded to a whole number with a
    // thousands separator.
    QCOMPARE(screen->lblSumSupplier->text(), QStringLiteral("133,898"));

    QVERIFY(screen->cmdRial->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        // The answer has to be scripted before the click, since the prompt is asked while the
        // click is still being handled.
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdRial, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد؟")});
    }
    const db::RecordSet priced =
        m_site->db().main().query(QStringLiteral("SELECT Fee, DisCount, Vat, GharardadHaId FROM tFactorHa"
                                                 " WHERE FactorID = ? ORDER BY Row"),
                                  {invoice});
    // First line: 15 at 850 is 12 750, the tax of 1 147.5 is 9 percent of it, and together they
    // make 13 897.5, exactly the supplier's price typed above.
    QCOMPARE(priced.decimal(0, u"Fee"), d("850"));
    QCOMPARE(priced.decimal(0, u"Vat"), d("1147.5"));
    // Second line: 10 at 12 000 is 120 000, less the discount of 5 000, plus tax of 10 800, gives
    // 125 800. The tax is 9 percent of the 120 000 before the discount; taken after it, the tax
    // would be 10 350.
    QCOMPARE(priced.decimal(1, u"Fee"), d("12000"));
    QCOMPARE(priced.decimal(1, u"DisCount"), d("5000"));
    QCOMPARE(priced.decimal(1, u"Vat"), d("10800"));
    QVERIFY(!priced.value(1, u"GharardadHaId").isNull());
    // The header's price is the sum of the net lines: 13 897.5 + 125 800 = 139 697.5.
    QCOMPARE(
        Decimal::fromVariantOrZero(stored(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {invoice})),
        d("139697.5"));
    // The header row on screen must carry the new total too, without the list being shown again;
    // otherwise the user would see a stale amount beside freshly priced lines.
    QCOMPARE(Decimal::fromVariantOrZero(header->CurrentRecord().value(u"Price")), d("139697.5"));
    // This label sums quantity times fee before discount and tax: 12 750 + 120 000 = 132 750. It
    // is therefore not the header's price.
    QCOMPARE(screen->lblSumFactor->text(), QStringLiteral("132,750"));
    QCOMPARE(screen->lblSumDiscount->text(), QStringLiteral("5,000"));
    QCOMPARE(screen->MarkedRows(), QList<int>{2});
    QCOMPARE(lines->Grid()->Cell(rowkit::cpBackColor, 2, 1).value<QColor>(), QColor(245, 170, 141));

    // Every line goes; the sums are zero and so are the header's totals.
    QVERIFY(screen->cmdDeleteAll->isEnabled());
    QVERIFY(screen->cmdDeleteAll->isVisible());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdDeleteAll, Qt::LeftButton);
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("كليه رديفهاي مربوط به اين فاكتور حذف خواهد شد\nآيا مطمئن هستيد؟")});
    }
    QCOMPARE(lines->DataRows(), 0);
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {invoice}).toInt(), 0);
    // The supplier's prices were typed by hand and not set by pricing, yet their sum has to return
    // to zero as well, because the lines that held them are gone.
    for (QLabel *sum : {screen->lblSumFactor, screen->lblSumDiscount, screen->lblSumVat, screen->lblSumSupplier})
        QCOMPARE(sum->text(), QStringLiteral("0"));
    QVERIFY(
        Decimal::fromVariantOrZero(stored(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {invoice}))
            .isZero());
}

void TestStoreInvoiceScreen::saveRefusals_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Tomorrow is found by way of a day number, so the end of a month or year needs no special
    // case: 14050631 plus one day becomes 14050701. Adding 1 to the digits would give a date that
    // does not exist.
    const QString tomorrow = jalali::compose8(jalali::fromDayNumber(
        jalali::dayNumber(*jalali::parse8(Date_Module::TodayShamsi(QStringLiteral("LONG")))) + 1));
    QTest::newRow("dated tomorrow") << "Date" << tomorrow << "امكان ثبت فاكتور به تاريخ آينده وجود ندارد";
    QTest::newRow("a negative whole discount") << "vDiscount"
                                               << "-1"
                                               << "مبلغ تخفيف نمي تواند منفي باشد";
}

void TestStoreInvoiceScreen::saveRefusals()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QVERIFY(m_site->loginAs(104));
    frmFactorPOS *screen = open(QStringLiteral("mnuFactor"));
    QVERIFY(screen);
    // The number of invoices before the attempt; the same number afterwards proves that the
    // refused save left no row behind.
    const int before = stored(QStringLiteral("SELECT COUNT(*) FROM tFactor")).toInt();
    CXDataView *header = screen->dvFactor;
    QVERIFY(header->AddNew());
    header->Fields()(QStringLiteral("SaderKonandehID"))->SetValue(kv(kSupplier));
    header->Fields()(QStringLiteral("SanadId"))->SetValue(kv(QStringLiteral("4108.101")));
    // The value under test is set last, on an invoice that already has its supplier and receipt.
    // The exact message compared below then shows that the refusal comes from this value.
    header->Fields()(column)->SetText(value);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QVERIFY(!header->Save());
        QCOMPARE(prompts.texts(), QStringList{message});
    }
    // A refused save keeps the new record open with what was typed, so the user can correct it.
    // Abort at the end is what gives it up.
    QCOMPARE(header->State(), 1);
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tFactor")).toInt(), before);
    header->Abort();
}

// The receipt combo does its work when it gains the focus: without a supplier it prompts, with one
// it fills itself with his receipts. The test sends the focus event directly, so the first two
// parts do not depend on which window is active.
void TestStoreInvoiceScreen::receiptComboAsksForTheSupplier()
{
    QVERIFY(m_site->loginAs(104));
    frmFactorPOS *screen = open(QStringLiteral("mnuFactor"));
    QVERIFY(screen && screen->dbcSanadId);
    QVERIFY(screen->dvFactor->AddNew());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QFocusEvent in(QEvent::FocusIn);
        // sendEvent returns only after the combo has handled the event, so the prompt has been
        // asked and answered by the next line and the event may live on the stack.
        QCoreApplication::sendEvent(screen->dbcSanadId, &in);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("لطفا ابتدا تامين كننده را انتخاب نماييد.")});
    }
    // With the supplier, the receipts offered: his free receipt, not those
    // of his live invoices nor his documents that go back to him.
    screen->dvFactor->Fields()(QStringLiteral("SaderKonandehID"))->SetValue(kv(kSupplier));
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(screen->dbcSanadId, &in);
    // The keys are read from the item data and not from the visible texts, in the combo's own
    // order. The key presses further down rely on that order.
    QStringList offered;
    for (int i = 0; i < screen->dbcSanadId->count(); ++i)
        offered << Key::fromVariantOrZero(screen->dbcSanadId->itemData(i)).toString();
    QVERIFY(offered.contains(QStringLiteral("4108.101")));
    for (const char *taken : {"4104.101", "4105.101", "4112.101", "4113.101"})
        QVERIFY2(!offered.contains(QString::fromLatin1(taken)), taken);
    // Chosen in the opened list with the keys, the receipt stays chosen when
    // the focus comes back from the list.
    screen->window()->activateWindow();
    // From here on real mouse and key events are used, and the opened list takes keys only in an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(screen->window()));
    QTest::mouseClick(screen->dbcSanadId, Qt::LeftButton);
    QAbstractItemView *list = screen->dbcSanadId->view();
    QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }));
    // The position in the collected list is also the row in the combo. With position 2, for
    // instance, Home and two presses of Down reach the receipt.
    const int wanted = int(offered.indexOf(QStringLiteral("4108.101")));
    QVERIFY(wanted >= 0);
    // The list can open on any row, so Home gives the Down presses a known starting point.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < wanted; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Key::fromVariantOrZero(screen->dbcSanadId->currentData()), Key::parse(u"4108.101").value());
    screen->dvFactor->Abort();
}

void TestStoreInvoiceScreen::receiptSearchAndPrint()
{
    // Two demo invoices whose lines are tied to receipt 88123.
    db::Database &db = m_site->db().main();
    // Numbers the link rows 1.999 and 2.999, a fraction that keeps them apart from the demo rows,
    // whose keys here end in .101.
    int serial = 0;
    for (const char *invoice : {"8004.101", "8005.101"}) {
        // One linked line is enough for an invoice to be found; the lowest key simply makes the
        // choice repeatable.
        const QVariant line = stored(QStringLiteral("SELECT MIN(FactorHaSN) FROM tFactorHa WHERE FactorID = ?"),
                                     {kv(QString::fromLatin1(invoice))});
        db.exec(
            QStringLiteral(
                "INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, Shomareh, Meghdar) VALUES (?, ?, '88123', 1)"),
            {kv(QStringLiteral("%1.999").arg(++serial)), line});
    }
    QVERIFY(m_site->loginAs(104));
    frmFactorPOS *screen = open(QStringLiteral("mnuFactor"));
    QVERIFY(screen);
    {
        testsupport::ScriptedPrompts prompts;
        // Answers are used in the order the prompts appear: the number for the question, then OK
        // for the message with the result.
        prompts.answerText(QStringLiteral("88123"));
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdSearchResid, Qt::LeftButton);
        QCOMPARE(prompts.prompts().size(), 2);
        QCOMPARE(prompts.prompts().at(0).text, QStringLiteral("شماره رسيد مورد نظر را وارد كنيد"));
        // Both invoices must be named in a single message. The check looks for parts of the text,
        // since the message also holds the invoices' dates.
        const QString found = prompts.prompts().at(1).text;
        QVERIFY2(found.contains(QStringLiteral("فاكتور 7690 به تاريخ"))
                     && found.contains(QStringLiteral("فاكتور 7655 به تاريخ")),
                 qPrintable(found));
    }
    { // An empty answer ends it.
        testsupport::ScriptedPrompts prompts;
        prompts.answerText(QString());
        QTest::mouseClick(screen->cmdSearchResid, Qt::LeftButton);
        QCOMPARE(prompts.prompts().size(), 1);
    }
    // Invoice 8005.101 can be made current only if the list holds it, whatever day of the month it
    // is, so the list is first widened to the whole year.
    showYear(screen);
    screen->dvFactor->SetCurrentKey(QStringLiteral("8005.101"));
    QVERIFY(screen->dvFactorHa->DataRows() > 0);
    { // The lines' print shows the invoice form of the current invoice.
        testsupport::ScriptedPrompts unexpected;
        screen->dvFactorHa->RunCommand(rowkit::cmdPrint);
        QVERIFY(!unexpected.hadUnexpected());
        // RunCommand does not hand back the report window, so it is looked for among the
        // application's widgets by its type and tag.
        reports::ReportWindow *printed = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *r = qobject_cast<reports::ReportWindow *>(w); r && r->Tag == QStringLiteral("چاپ فرم فاكتور"))
                printed = r;
        QVERIFY(printed);
        QCOMPARE(printed->layout().name, QStringLiteral("dsr_Factors_Full"));
        QVERIFY(printed->maximised);
        // The report goes on running after the command has returned. Its error text and pages are
        // checked only once it has stopped, with a limit of 20 seconds.
        QVERIFY(QTest::qWaitFor([printed] { return !printed->isRunning(); }, 20000));
        QVERIFY2(printed->lastError().isEmpty(), qPrintable(printed->lastError()));
        QVERIFY(testsupport::pageTexts(printed->Pages()).contains(QStringLiteral("فاكتور خريد")));
        printed->close();
        // Deleted at once, so that a later search through the widgets cannot find this report
        // again.
        delete printed;
    }
}

void TestStoreInvoiceScreen::cashPaidInvoiceWithItsReturn()
{
    QVERIFY(m_site->loginAs(106));
    frmFactorPOS *screen = open(QStringLiteral("mnuFunFactor"));
    QVERIFY(screen && screen->DVFactorReject);
    testsupport::ScriptedPrompts unexpected;
    CXDataView *header = screen->dvFactor;
    const int before = stored(QStringLiteral("SELECT COUNT(*) FROM tFactor")).toInt();
    // A supplier Tehran does not pay in cash is refused.
    QVERIFY(header->AddNew());
    // Supplier 1.101 has no cash-payment row for Tehran at this point. The last part of this test
    // adds one and sees him appear in the supplier list.
    header->Fields()(QStringLiteral("SaderKonandehID"))->SetValue(kv(QStringLiteral("1.101")));
    header->Fields()(QStringLiteral("SanadId"))->SetValue(kv(QStringLiteral("4107.101")));
    header->Fields()(QStringLiteral("FundId"))->SetValue(kv(QStringLiteral("2.101")));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QVERIFY(!header->Save());
        QCOMPARE(prompts.prompts().size(), 1);
    }
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tFactor")).toInt(), before);
    header->Abort();

    // His own fund and a cash-payment supplier: stored with the receipt's
    // line, in his list.
    QVERIFY(header->AddNew());
    header->Fields()(QStringLiteral("FactorNO"))->SetText(QStringLiteral("3390"));
    header->Fields()(QStringLiteral("SaderKonandehID"))->SetValue(kv(kSupplier));
    header->Fields()(QStringLiteral("SanadId"))->SetValue(kv(QStringLiteral("4108.101")));
    header->Fields()(QStringLiteral("FundId"))->SetValue(kv(QStringLiteral("2.101")));
    QVERIFY(header->Save());
    const QVariant invoice = header->CurrentRecord().value(u"FactorSN");
    // The test never sets the type. The window's mode supplies it, so an invoice entered here is
    // stored as 2.842.
    QCOMPARE(
        Key::fromVariantOrZero(stored(QStringLiteral("SELECT NoeFactorID FROM tFactor WHERE FactorSN = ?"), {invoice})),
        Key::parse(u"2.842").value());
    QCOMPARE(screen->dvFactorHa->DataRows(), 1);

    // One of the supplier's return documents goes with it.
    CXDataView *returns = screen->DVFactorReject;
    QVERIFY(returns->AddNew());
    // 4113.101 goes back to the supplier: the receipt combo does not offer it, and the returns
    // list is the place that takes it.
    returns->Fields()(QStringLiteral("SanadId"))->SetValue(kv(QStringLiteral("4113.101")));
    QVERIFY(returns->Save());
    QCOMPARE(Key::fromVariantOrZero(
                 stored(QStringLiteral("SELECT SanadId FROM tFactorReject WHERE FactorID = ?"), {invoice})),
             Key::parse(u"4113.101").value());
    // A return document is never changed; one recorded by mistake is
    // deleted again while the invoice is temporary.
    QVERIFY(!returns->RunCommand(rowkit::cmdEdit));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QVERIFY(returns->RunCommand(rowkit::cmdDelete));
        QVERIFY(!prompts.hadUnexpected());
    }
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tFactorReject WHERE FactorID = ?"), {invoice}).toInt(), 0);
    QCOMPARE(returns->DataRows(), 0);

    // The supplier list is the store's cash-payment suppliers, read again
    // each time it is entered.
    const auto listed = [&] {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(screen->dbcSaderKonandehID, &in);
        QStringList keys;
        for (int i = 0; i < screen->dbcSaderKonandehID->count(); ++i)
            keys << Key::fromVariantOrZero(screen->dbcSaderKonandehID->itemData(i)).toString();
        keys.sort();
        return keys;
    };
    QCOMPARE(listed(), (QStringList{QStringLiteral("6.101"), QStringLiteral("9.101")}));
    // Written straight to the table while the screen stays open. The supplier can appear in the
    // next list only if the combo reads the table again on focus.
    m_site->db().main().exec(QStringLiteral(
        "INSERT INTO tCashPayment (CashPaymentId, PeymankarId, KelvandarId) VALUES (9.999, 1.101, 1.101)"));
    QCOMPARE(listed(), (QStringList{QStringLiteral("1.101"), QStringLiteral("6.101"), QStringLiteral("9.101")}));
    // Takes the supplier out again, so the tests that follow meet the same cash-payment suppliers
    // as before.
    m_site->db().main().exec(QStringLiteral("DELETE FROM tCashPayment WHERE CashPaymentId = 9.999"));
}

// Walks the status column Res4f through its steps: 1 temporary, 2 final or sent for payment, 3
// approved. Each step checks the stored status and not just the buttons, and three different
// invoices are used so that one path does not disturb another.
void TestStoreInvoiceScreen::statusButtons()
{
    const auto status = [this](const QString &invoice) {
        return stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toString().toInt();
    };
    // Lists the year and makes the invoice current. Calling it again for the same invoice reads
    // the list anew, which the test uses after it has changed the tables behind the screen's back.
    const auto choose = [this](frmFactorPOS *screen, const QString &invoice) {
        screen->txtFromDate->SetDateString(m_today.left(4) + QStringLiteral("0101"));
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdShow")));
        screen->dvFactor->SetCurrentKey(invoice);
    };
    // 104 makes a temporary store invoice with lines final.
    QVERIFY(m_site->loginAs(104));
    // The invoice is searched for instead of named. The EXISTS clause passes over invoices without
    // lines, such as the one emptied by an earlier test.
    const QString temporary =
        Key::fromVariantOrZero(
            stored(QStringLiteral(
                "SELECT MIN(f.FactorSN) FROM tFactor f WHERE f.NoeFactorID = 1.842 AND f.Res4f = '1' AND f.KelvandarID = 1.101"
                " AND EXISTS (SELECT 1 FROM tFactorHa h WHERE h.FactorID = f.FactorSN)")))
            .toString();
    frmFactorPOS *screen = open(QStringLiteral("mnuFactor"));
    choose(screen, temporary);
    QVERIFY(screen->cmdFinal->isEnabled());
    QVERIFY(!screen->cmdTaeed->isEnabled());
    {
        // Not yet priced: refused, and priced from the lists.
        testsupport::ScriptedPrompts prompts;
        // Two prompts are expected: the confirmation, then the refusal. value(1) gives an empty
        // text when the second is absent, so the check fails with a readable message instead of
        // reading past the end.
        prompts.answerButton(IdYes);
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QVERIFY2(prompts.texts().value(1).contains(QStringLiteral("ريالي نشده است")),
                 qPrintable(prompts.texts().join(u'\n')));
        QCOMPARE(status(temporary), 1);
        prompts.answerButton(IdYes);
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdRial, Qt::LeftButton);
    }
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        // With the prices in place there is one prompt only, the confirmation; the exact list
        // would not match if a refusal followed it.
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("فاكتور بعد از نهايي كردن قابل تغيير نمي باشد.\nآيا مطمئن هستيد؟")});
        // The second button is the default, so pressing Enter out of habit does not make the
        // invoice final.
        QVERIFY(prompts.prompts().at(0).flags & DefaultButton2);
    }
    QCOMPARE(status(temporary), 2);
    // The status bar says what was done.
    QCOMPARE(statusbar::told(),
             QStringLiteral("فاكتور %1 نهايي شد").arg(screen->dvFactor->CurrentRecord().text(u"FactorNO")));
    QVERIFY(!screen->cmdFinal->isEnabled());

    // 106 sends a cash-paid invoice for payment, then back to temporary
    // under a final authorisation.
    QVERIFY(m_site->loginAs(106));
    // Another user has logged in, so the window is opened again and the old pointer replaced
    // before it is used.
    screen = open(QStringLiteral("mnuFunFactor"));
    const QString cash = QStringLiteral("8007.101");
    choose(screen, cash);
    QCOMPARE(status(cash), 1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QVERIFY(prompts.texts().value(0).contains(QStringLiteral("به سيستم پرداخت ارسال خواهد شد")));
    }
    QCOMPARE(status(cash), 2);
    // Counts the payment requests still in force. It goes from 1 to 0 when the invoice returns to
    // temporary, whether the request is cancelled or removed.
    const QString live = QStringLiteral(
        "SELECT COUNT(*) FROM SornikaFinanceDataBase.FundPayRequest WHERE FactorSN = ? AND Canceled = 0");
    QCOMPARE(stored(live, {kv(cash)}).toInt(), 1);
    // The authorisation copies store, supplier and date from the invoice itself, so it is sure to
    // match it. The invoice is then chosen again, and the button back to temporary is expected to
    // show.
    m_site->db().main().exec(
        QStringLiteral(
            "INSERT INTO tFactorChanges (FactorChangeId, KelvandarId, PeymankarId, FactorId, Date, Status)"
            " SELECT 56001.101, KelvandarID, SaderKonandehID, FactorSN, Date, 2 FROM tFactor WHERE FactorSN = ?"),
        {kv(cash)});
    choose(screen, cash);
    // isVisibleTo asks whether the button would show when the screen does, so the result does not
    // depend on the window itself being on view.
    QVERIFY(screen->cmdMovaghat->isVisibleTo(screen));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdMovaghat, Qt::LeftButton);
    }
    QCOMPARE(status(cash), 1);
    QCOMPARE(stored(live, {kv(cash)}).toInt(), 0);

    // A final one approved, and its tax changed.
    const QString final = QStringLiteral("8008.101");
    choose(screen, final);
    QCOMPARE(status(final), 2);
    QVERIFY(screen->cmdTaeed->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdTaeed, Qt::LeftButton);
    }
    QCOMPARE(status(final), 3);
    // The tax can be changed on this invoice now that it has been approved with status 3.
    QVERIFY(screen->fraTax->isEnabled());
    const QString vat = QStringLiteral("SELECT Vat FROM tFactor WHERE FactorSN = ?");
    const Decimal before = Decimal::fromVariantOrZero(stored(vat, {kv(final)}));
    screen->txtTax->setText(QStringLiteral("12a"));
    {
        testsupport::ScriptedPrompts prompts;
        // The confirmation comes before the amount is examined, so even "12a" is first answered
        // with Yes and refused only in the second prompt.
        prompts.answerButton(IdYes);
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdTax, Qt::LeftButton);
        QCOMPARE(prompts.texts().size(), 2);
        QCOMPARE(prompts.texts().at(0), QStringLiteral("ماليات/عوارض تغيير كند؟"));
        QVERIFY(prompts.texts().at(1).contains(QStringLiteral("ماليات/عوارض")));
    }
    QCOMPARE(Decimal::fromVariantOrZero(stored(vat, {kv(final)})), before);
    screen->txtTax->setText(QStringLiteral("12500"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes);
        QTest::mouseClick(screen->cmdTax, Qt::LeftButton);
        // The texts are joined with a slash, so any second prompt would make the comparison fail
        // and show both texts.
        QCOMPARE(prompts.texts().join(u"/"), QStringLiteral("ماليات/عوارض تغيير كند؟"));
    }
    QCOMPARE(Decimal::fromVariantOrZero(stored(vat, {kv(final)})), d("12500"));
    // Changing the tax must not move the invoice: it stays approved.
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(final)}).toString(),
             QStringLiteral("3"));
}

// The screens are widgets, so the main function has to create a QApplication. The .moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestStoreInvoiceScreen)
#include "tst_storeinvoicescreen.moc"
