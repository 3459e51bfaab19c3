// The contractor screens driven offscreen as demo users: each menu item
// opens its screen, its commands enabled by the user's rights; a
// send-and-receive document saved with a number, a line and notices kept
// apart by tab (one entered twice deleted again), made final, printed (PDF text and page image: notice
// dates, signatures, user) and cancelled; the two save checks in one save;
// the super user's edit of a final document returns it to temporary; a
// stock count made final and then locked for anyone but the super user.

#include "support/GridReading.h"
#include "support/PrintCapture.h"
#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "orders/contractors/ContractorDocuments.h"
#include "orders/contractors/screens/frmErsalDaryaft.h"
#include "orders/contractors/screens/frmMojoodiePeymankar.h"
#include "orders/contractors/screens/frmVErsalDaryaft.h"
#include "orders/contractors/screens/frmOrderReportDialogs.h"
#include "orders/contractors/screens/frmVMojoodiPeymankar.h"
#include "orders/contractors/screens/frmVMojoodiPeymankar_2.h"
#include "framework/CXViewer.h"
#include "framework/frmShowHideCols.h"
#include "shell/mdlUserspj.h"
#include "db/Procedures.h"
#include "platform/rowkit/Values.h"

#include <QApplication>
#include <QFocusEvent>
#include "platform/rowkit/Grid.h"
#include "platform/reporting/Band.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"
#include "shell/ScreenRegistry.h"

#include <QMdiArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// The parse result is unwrapped unchecked, so pass a well-formed key literal such as 1.101. The
// Key then travels inside a QVariant, ready to be bound as a query parameter.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Quantities and weights go into the fields as Decimal, not int, so dv(12) hands the field the
// number 12 in the type the test also compares with.
QVariant dv(int whole)
{
    return QVariant::fromValue(Decimal::fromWhole(whole));
}

// Three users with different rights. 104 may add send-and-receive documents and stock counts, 103
// may open the same screens but add nothing, and 55 may still edit a document after it has been
// made final.
constexpr int kSuper = 55, kApprover = 103, kBuyer = 104;

// Gives the day after today as eight digits, year, month and day. The step goes through the day
// number because adding 1 to the digits breaks at a month's end: 14001229 must become 14010101,
// not 14001230.
QString tomorrow()
{
    // The date comes from the fixture, the same source the tests use for "today", so the two stay
    // one day apart. A run that crosses midnight between the two calls is the exception.
    const QString today = testsupport::RequestStageFixture::today();
    return jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*jalali::parse8(today)) + 1));
}

} // namespace

// The test functions run in the order declared here, and some need what earlier ones saved.
// documentRoad leaves one cancelled document and one final one; superUserEditsFinal takes up the
// final one, and linesReport counts the lines of both. Moving documentRoad after either of them
// makes it fail.
class TestContractorScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QTest calls this after each test function and each data row. The registry hands back a
    // screen that is still open, so closing them here keeps one user's screen from being met by
    // the next test's login.
    void cleanup() { m_area.closeAllSubWindows(); }
    void menuItems_data();
    void menuItems();
    void documentRoad();
    void saveChecks();
    void weightFromStructure();
    void superUserEditsFinal();
    void stockCount();
    void linesReport();
    void stockReport();
    void performanceReport();
    void orderReports_data();
    void orderReports();
    void orderReportFilters();
    void orderReportFrames_data();
    void orderReportFrames();

private:
    // Everyone logs in at unit 1.101. The SQL checks bind the same key, so a change of unit here
    // must be made there too.
    void login(int user) { f.loginAtUnit(user, Key::parse(u"1.101").value()); }
    // Opens by menu item name, the way the shell does. Callers cast the result with qobject_cast
    // and then check it, which covers both no screen and a screen of another class.
    QWidget *open(const QString &item) { return ScreenRegistry::open(item, &m_area); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }
    // A new document of the buyer's unit, saved through the screen.
    QVariant newDocument(frmErsalDaryaft *form, const QString &receipt);

    // Prepared once in initTestCase and cleaned up once at the end, not around each test, so
    // documents saved by one test are still there for the next.
    testsupport::RequestStageFixture f;
    QMdiArea m_area;
    // Picked from the demo data in initTestCase: the two contractors serve as sender and receiver,
    // and m_goods is the goods put on the document and stock rows.
    QVariant m_supplier, m_other, m_goods;
    QVariant m_final; // the document the road leaves cancelled
    // Key of the second document saved in documentRoad, left at status 4. It stays invalid if that
    // test stops early, and superUserEditsFinal checks for this first.
    QVariant m_finalForSuper;
};

void TestContractorScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_contractorscreens"));
    f.init();
    // This query is set in as %1 inside the two outer ones, each of which binds its single
    // placeholder with the unit's key. It limits the choice to contractors of the unit with Res2f
    // = 1.
    const QString active =
        QStringLiteral("SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ? AND Res2f = 1"
                       " ORDER BY PeymankarID");
    m_supplier = value(QStringLiteral("SELECT MIN(PeymankarID) FROM (%1) a").arg(active), {kv(u"1.101")});
    // MAX against the MIN above gives a second contractor whenever the unit has more than one
    // active.
    m_other = value(QStringLiteral("SELECT MAX(PeymankarID) FROM (%1) a").arg(active), {kv(u"1.101")});
    m_goods = value(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE IsActive = 1"));
    // MIN over no rows still returns one row holding NULL, so missing demo data shows up as a null
    // value here and stops the run before any screen is opened.
    QVERIFY(!m_supplier.isNull() && !m_goods.isNull());
    // A subwindow counts as visible only when the area around it is shown, and orderReportFrames
    // checks isVisible() on the screens it opens.
    m_area.show();
}

void TestContractorScreens::cleanupTestCase()
{
    // Screens go first, while the fixture and its database are still up.
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// One row per menu item and user. canAdd is compared only for the two entry screens; in the report
// rows it is false and merely fills the column.
void TestContractorScreens::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("canAdd");
    // The caption ends in a zero-width non-joiner, written as an escape because it cannot be seen.
    // The window title is compared exactly, so dropping it makes the row fail.
    const QString ed = QStringLiteral("ارسال / دريافت مستقيم (بين فروشنده / پيمانكار)\u200c");
    const QString stock = QStringLiteral("موجودي نزد پيمانكاران");
    QTest::newRow("send and receive, buyer") << "mnuErsalDaryaft"
                                             << "frmErsalDaryaft" << ed << kBuyer << true;
    QTest::newRow("send and receive, approver") << "mnuErsalDaryaft"
                                                << "frmErsalDaryaft" << ed << kApprover << false;
    QTest::newRow("stock, buyer") << "mnuMojoodiePeymankar"
                                  << "frmMojoodiePeymankar" << stock << kBuyer << true;
    QTest::newRow("stock, approver") << "mnuMojoodiePeymankar"
                                     << "frmMojoodiePeymankar" << stock << kApprover << false;
    // A report: nothing to add.
    QTest::newRow("lines report, approver")
        << "mnuVErsalDaryaft"
        << "frmVErsalDaryaft" << QStringLiteral("گزارش ارسال /دريافت مستقيم") << kApprover << false;
    QTest::newRow("stock report, buyer") << "mnuVMojoodiPeymankar"
                                         << "frmVMojoodiPeymankar" << QStringLiteral("گزارش موجودي پيمانکار") << kBuyer
                                         << false;
    QTest::newRow("stock report, approver")
        << "mnuVMojoodiPeymankar"
        << "frmVMojoodiPeymankar" << QStringLiteral("گزارش موجودي پيمانکار") << kApprover << false;
    QTest::newRow("consumption, approver")
        << "mnuRepConsume"
        << "frmRepConsume_" << QStringLiteral("گزارش محاسبه مصرف") << kApprover << false;
    QTest::newRow("orders per contractor, buyer")
        << "mnuRepTotalSefareshPaymenkar"
        << "frmRepTotalSefareshPaymenkar" << QStringLiteral("سفارشات داده شده به هرپيمانكار به تفكيك سرجمه كالا")
        << kBuyer << false;
    QTest::newRow("cap and bottle differences, buyer")
        << "mnuRepDifDarbBotri"
        << "frmRepDifDarbBotri_" << QStringLiteral("گزارش مغايرت درب و بطري") << kBuyer << false;
    QTest::newRow("orders and deliveries, approver")
        << "mnuRepSefaresh2"
        << "frmRepSefaresh2_" << QStringLiteral("گزارش سفارش و زمان بندي ارسال") << kApprover << false;
    QTest::newRow("daily orders, buyer") << "mnuRepSefareshRoz"
                                         << "frmRepSefareshRoz_" << QStringLiteral("گزارش سفارشات روزانه") << kBuyer
                                         << false;
}

// Runs once per data row, with a fresh login each time. It checks the screen's identity and
// caption, the user's rights, that a second opening gives the same widget, and that none of this
// raised a message.
void TestContractorScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(int, user);
    QFETCH(bool, canAdd);
    login(user);
    ScriptedPrompts prompts;
    QWidget *w = open(item);
    QVERIFY(w);
    QCOMPARE(w->objectName(), form);
    QCOMPARE(w->windowTitle(), caption);
    // Stays null for the report screens, which have no view for entering documents, and so skips
    // the insert check below.
    CXDataView *adding = nullptr;
    if (auto *ed = qobject_cast<frmErsalDaryaft *>(w))
        adding = ed->DataViewErsalDaryaft;
    else if (auto *stockForm = qobject_cast<frmMojoodiePeymankar *>(w))
        adding = stockForm->DataViewMojoodiePeymankar;
    // The lowest access bit must be set for the row's user on this item, including the approver,
    // who may open the screens but not add to them.
    QVERIFY(mdlUserspj::GetAccessBits(item) & 1);
    if (adding)
        QCOMPARE((adding->AccessRight() & rowkit::accInsert) != 0, canAdd);
    // A single instance: the item again shows the same screen.
    QCOMPARE(open(item), w);
    // The list covers both calls of open(), so a message raised while showing the existing screen
    // again would fail here too.
    QCOMPARE(prompts.texts(), QStringList());
}

// Goes through New, three fields and Save on the header view, and returns the key of the saved
// record. A refused New or Save gives an invalid QVariant instead of a failed check, so callers
// must test isValid(). The date is left as New sets it.
QVariant TestContractorScreens::newDocument(frmErsalDaryaft *form, const QString &receipt)
{
    CXDataView *header = form->DataViewErsalDaryaft;
    if (!header->RunCommand(rowkit::cmdNew))
        return {};
    header->Fields()(QStringLiteral("ErsalID"))->SetValue(m_supplier);
    header->Fields()(QStringLiteral("DaryaftID"))->SetValue(m_other);
    header->Fields()(QStringLiteral("ShomarehSanad"))->SetValue(receipt);
    if (!header->RunCommand(rowkit::cmdSave))
        return {};
    // Read after the save from the record the view now stands on; callers use this key for their
    // SQL checks and for selecting the row later.
    return header->CurrentRecord().value(u"ErsalDaryaftSN");
}

// Follows Res2f of one document through 1 (temporary), 4 (final) and 6 (cancelled), checking at
// each stage which commands are offered. It then saves a second document and stops at 4 for
// superUserEditsFinal.
void TestContractorScreens::documentRoad()
{
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *form = qobject_cast<frmErsalDaryaft *>(open(QStringLiteral("mnuErsalDaryaft")));
    QVERIFY(form);
    CXDataView *header = form->DataViewErsalDaryaft;
    CXDataView *lines = form->DataViewErsalDaryaftHa;

    // Saved with the unit's next number, temporary, registered by the buyer.
    const int top = value(QStringLiteral("SELECT COALESCE(MAX(Shomareh), 0) FROM tErsalDaryaft WHERE KelvandarID = ?"),
                          {kv(u"1.101")})
                        .toInt();
    // The highest number was read before this save. With a highest number of 41 the new document
    // must get 42; in a unit without documents COALESCE makes it 0, so the first gets 1.
    const QVariant document = newDocument(form, QStringLiteral("R-77"));
    QVERIFY2(document.isValid(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(value(QStringLiteral("SELECT Shomareh FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {document}).toInt(),
             top + 1);
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {document}).toInt(), 1);
    // The column holds user number and name joined by an underscore, 104_ and then the name for
    // the buyer, while the field's text on the screen is the name alone.
    QCOMPARE(value(QStringLiteral("SELECT Res3f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {document}).toString(),
             QStringLiteral("%1_%2").arg(kBuyer).arg(gUserName));
    // Kept so, read by the name.
    QCOMPARE(header->Fields()(QStringLiteral("Res3f"))->Text(), gUserName);
    // Status 1 offers making final, but neither cancelling nor printing; those two must wait for
    // status 4.
    QVERIFY(form->cmdNahaieeED->isEnabled());
    QVERIFY(!form->cmdEbtalED->isEnabled());
    QVERIFY(!lines->CommandEnabled(rowkit::cmdPrint));

    // "نهايي" without a line: refused by the procedure, told, still 1.
    prompts.answerButton(rowkit::Prompts::IdYes);
    // Answers are queued before the click because the prompts run inside it: Yes for the
    // confirmation question, then Ok for the refusal message.
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdNahaieeED->click();
    // Index 1 is the second prompt, after the question. value() gives an empty string when there
    // was no second prompt, so a missing refusal fails the comparison instead of running past the
    // list.
    QCOMPARE(prompts.texts().value(1), QStringLiteral("اين ارسال/دريافت بايد رديف كالا داشته باشد"));
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {document}).toInt(), 1);
    // The recorded texts are emptied so that later comparisons of the whole list see just what
    // came after this point.
    prompts.clear();

    // A line, and one notice in each tab.
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    lines->Fields()(QStringLiteral("KalaID"))->SetValue(m_goods);
    lines->Fields()(QStringLiteral("Meghdar"))->SetValue(dv(12));
    // 350 is looked for again in the text of the printed note, as are 12 and R-77, so changing a
    // number here means changing it there.
    lines->Fields()(QStringLiteral("Kholoos"))->SetValue(dv(350));
    QVERIFY2(lines->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    // The notices hang on this line, not on the document, so their rows are found by the line's
    // key.
    const QVariant line = lines->CurrentRecord().value(u"ErsalDaryaftHaSN");
    const QString today = f.today();
    // Adds one notice to the given view. A failed check inside returns from the lambda alone: the
    // test is marked failed but carries on with the next statement.
    const auto notice = [&](CXDataView *view, const QString &date, int quantity) {
        QVERIFY(view->RunCommand(rowkit::cmdNew));
        view->Fields()(QStringLiteral("Date"))->SetValue(date);
        view->Fields()(QStringLiteral("Meghdar"))->SetValue(dv(quantity));
        QVERIFY2(view->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    };
    // Fixes which tab is which. Tab 0 is the receipt notice and belongs to the view whose name
    // ends in 2; tab 1 belongs to the view without a number.
    QCOMPARE(form->sstChild2->tabText(0), QStringLiteral("اعلام دريافت"));
    form->sstChild2->setCurrentIndex(0);
    // The tab is made current before its view is used, as a user would have it. The two notices
    // carry different dates so that each can be recognised in its own list.
    notice(form->DataViewElameErsalDaryaft2, today, 5);
    form->sstChild2->setCurrentIndex(1);
    notice(form->DataViewElameErsalDaryaft, QStringLiteral("14000105"), 12);
    // The test never sets IsDaryaft. The 1 must come from the view of the receipt tab, and it is
    // what keeps the two kinds apart in one table.
    QCOMPARE(value(QStringLiteral("SELECT IsDaryaft FROM tElameErsalDaryaft WHERE ErsalDaryaftHaID = ? AND Date = ?"),
                   {line, today})
                 .toInt(),
             1);
    QCOMPARE(form->DataViewElameErsalDaryaft->DataRows(), 1);
    QCOMPARE(form->DataViewElameErsalDaryaft2->DataRows(), 1);
    // A count of one could also be the wrong notice; the date shows that this view holds the one
    // dated 14000105 and not today's.
    QCOMPARE(form->DataViewElameErsalDaryaft->CurrentRecord().value(u"Date").toString(), QStringLiteral("14000105"));
    // A receipt notice entered twice is deleted again in its tab.
    form->sstChild2->setCurrentIndex(0);
    notice(form->DataViewElameErsalDaryaft2, today, 5);
    // The same date and quantity are accepted a second time, so a repeated notice is a row of its
    // own and not refused as a duplicate.
    QCOMPARE(form->DataViewElameErsalDaryaft2->DataRows(), 2);
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY2(form->DataViewElameErsalDaryaft2->RunCommand(rowkit::cmdDelete), qPrintable(prompts.texts().join(u'|')));
    // No answer left over means the deletion did ask for confirmation. Had it gone ahead silently,
    // the Yes would still be queued and would answer some later prompt.
    QCOMPARE(prompts.pendingAnswers(), 0);
    prompts.clear();
    QCOMPARE(form->DataViewElameErsalDaryaft2->DataRows(), 1);
    // Counted over both kinds: two receipt notices less the deleted one, plus the one in the other
    // tab, makes 2. A deletion that took both equal rows would leave 1.
    QCOMPARE(
        value(QStringLiteral("SELECT COUNT(*) FROM tElameErsalDaryaft WHERE ErsalDaryaftHaID = ?"), {line}).toInt(), 2);

    // Final: print offered, "ابطال" for a holder of its item, lines locked.
    prompts.answerButton(rowkit::Prompts::IdYes);
    // The same button that was refused before; this time the document has a line, so the question
    // is the only prompt.
    form->cmdNahaieeED->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد كه اين ارسال/دريافت نهايي گردد؟")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("تاييد"));
    prompts.clear();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {document}).toInt(), 4);
    QVERIFY(!form->cmdNahaieeED->isEnabled());
    QVERIFY(form->cmdEbtalED->isEnabled());
    // A final document is locked at both levels, header and lines, for the buyer. Printing becomes
    // available at this same moment.
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!lines->CommandEnabled(rowkit::cmdNew));
    QVERIFY(lines->CommandEnabled(rowkit::cmdPrint));
    // The screen has no button of this name, so no click leads back to temporary;
    // superUserEditsFinal shows the way that exists.
    QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("cmdMovaghatED")));

    // The printed note.
    const auto printed = testsupport::printedWindow(f.db().main(), [lines] { lines->RunCommand(rowkit::cmdPrint); });
    // Null when the command brought up no report window, so this comes before anything is read
    // from it.
    QVERIFY(printed);
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(printed->layout().name, QStringLiteral("dsrErsalDaryaft"));
    // The pages are read below, so the report must have finished building them.
    QVERIFY(!printed->isRunning());
    QTemporaryDir dir;
    QString text, error;
    // Writes note.pdf as well as reading its text; the page image further down is made from the
    // same file and must come after this.
    QVERIFY2(testsupport::pdfText(printed->Pages(), dir.filePath(QStringLiteral("note.pdf")), &text, &error),
             qPrintable(error));
    // The note prints dates with slashes, so the eight digits are cut at 4 and 6: 14000105 becomes
    // 1400/01/05.
    const QString slashToday = today.left(4) + u'/' + today.mid(4, 2) + u'/' + today.mid(6, 2);
    // Searched as parts of the whole PDF text, so position and neighbouring text do not matter.
    for (const QString &t : {QStringLiteral("1400/01/05"), slashToday, QStringLiteral("R-77"), QStringLiteral("350"),
                             QStringLiteral("12")})
        QVERIFY2(text.contains(t), qPrintable(t));
    // Here each text must equal a whole item of the page, including its leading or trailing colon
    // and spaces. The Persian labels are read from the report's pages rather than from the PDF
    // text.
    const QStringList texts = testsupport::pageTexts(printed->Pages());
    for (const QString &t :
         {QStringLiteral("ارسال دريافت مستقيم كالا"), QStringLiteral(":حسابداري انبار "),
          QStringLiteral(": مدير كلوندار "), QStringLiteral(":مسئول واحد"), QStringLiteral("تهيه كننده ") + gUserName})
        QVERIFY2(texts.contains(t), qPrintable(t));
    const QImage page = testsupport::pdfPageImage(dir.filePath(QStringLiteral("note.pdf")));
    QVERIFY(!page.isNull());
    // Shows that the page has been drawn on, which the text checks alone do not. The limit of 500
    // pixels is far below exact and does not depend on the font's shapes.
    QVERIFY(testsupport::inkedPixels(page) > 500);

    // Cancelled: nothing offered any more.
    prompts.answerButton(rowkit::Prompts::IdYes);
    // Cancelling asks one question, and the Yes queued above answers it; the full list is
    // compared, so any further message would fail.
    form->cmdEbtalED->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد كه اين ارسال/دريافت ابطال گردد؟")});
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {document}).toInt(), 6);
    // Status 6 is the end of the road for the buyer: cancelling, making final and printing are all
    // closed.
    QVERIFY(!form->cmdEbtalED->isEnabled());
    QVERIFY(!form->cmdNahaieeED->isEnabled());
    QVERIFY(!lines->CommandEnabled(rowkit::cmdPrint));
    m_final = document;

    // One more, left final for the super user's edit.
    prompts.clear();
    // The header view moves on to a new document although the current one is cancelled, so the
    // lock belongs to the document and not to the screen.
    m_finalForSuper = newDocument(form, QStringLiteral("R-78"));
    QVERIFY(m_finalForSuper.isValid());
    // No document key is set on the line; it belongs to the document the header view stands on,
    // which is the one just saved.
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    lines->Fields()(QStringLiteral("KalaID"))->SetValue(m_goods);
    lines->Fields()(QStringLiteral("Meghdar"))->SetValue(dv(3));
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    prompts.answerButton(rowkit::Prompts::IdYes);
    form->cmdNahaieeED->click();
    // superUserEditsFinal starts from this status, so it is confirmed here, where a failure is
    // easier to trace.
    QCOMPARE(
        value(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {m_finalForSuper}).toInt(),
        4);
}

void TestContractorScreens::saveChecks()
{
    // With the site's receipt-number rule on, a document dated tomorrow
    // without a number is told both, and nothing is saved.
    login(kBuyer);
    ScriptedPrompts prompts;
    db::Database &d = f.db().main();
    // Deleted before the insert so that exactly one row for this key exists, whatever the demo
    // data held.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DarjResidPeymankar'"));
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES ('DarjResidPeymankar', 1)"));
    auto *form = qobject_cast<frmErsalDaryaft *>(open(QStringLiteral("mnuErsalDaryaft")));
    QVERIFY(form);
    CXDataView *header = form->DataViewErsalDaryaft;
    // The count is taken before New and compared after the abort, so a document written in spite
    // of the refusal would be noticed.
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft")).toInt();
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    header->Fields()(QStringLiteral("ErsalID"))->SetValue(m_supplier);
    header->Fields()(QStringLiteral("DaryaftID"))->SetValue(m_other);
    header->Fields()(QStringLiteral("Date"))->SetValue(tomorrow());
    // Two Oks, one for each message: the first failed check does not end the save's checking.
    prompts.answerButton(rowkit::Prompts::IdOk);
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    // The order counts too: the date is reported first, then the missing receipt number.
    QCOMPARE(prompts.texts(), (QStringList{contractors::kDateAfterToday, contractors::kNoReceiptNumber}));
    // The two messages carry different titles, the first the word for error and the second the
    // screen's own caption.
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    QCOMPARE(prompts.prompts().at(1).title, form->windowTitle());
    // A refused save leaves the record being edited, so it must be aborted before the screen is
    // closed and the count compared.
    QVERIFY(header->RunCommand(rowkit::cmdAbort));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaft")).toInt(), before);
    // Switches the receipt-number rule off again, so the tests that follow run under the settings
    // they would have without this one.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DarjResidPeymankar'"));
}

void TestContractorScreens::weightFromStructure()
{
    // Entering an empty weight box fills it from the goods' structure; a
    // goods without one leaves it empty.
    db::Database &d = f.db().main();
    // The demo data is searched for one goods of each kind instead of naming them, so the test
    // does not depend on particular goods codes.
    QVariant weighed, unweighed;
    Decimal weight;
    const db::RecordSet goods =
        d.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE IsActive = 1 ORDER BY KalaCode"));
    // Stops as soon as both kinds are found, since each step costs a procedure call. The first
    // match of either kind, in order of code, is kept.
    for (int i = 0; i < goods.rowCount() && (!weighed.isValid() || !unweighed.isValid()); ++i) {
        const db::ProcedureResult r = db::Procedures::callPositional(d, QStringLiteral("_sp_Get_VaznKala_FromSakhtar"),
                                                                     {goods.value(i, u"KalaSN")});
        // A null output counts as zero, so goods without a structure and goods whose structure
        // weighs nothing both land among the unweighed.
        const Decimal w = Decimal::fromVariantOrZero(r.output(u"Vazn"));
        if (!w.isZero() && !weighed.isValid()) {
            weighed = goods.value(i, u"KalaSN");
            weight = w;
        } else if (w.isZero() && !unweighed.isValid()) {
            unweighed = goods.value(i, u"KalaSN");
        }
    }
    // Without one goods of each kind the checks below would have nothing to compare, so this fails
    // openly instead of passing on half a test.
    QVERIFY(weighed.isValid() && unweighed.isValid());
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *form = qobject_cast<frmErsalDaryaft *>(open(QStringLiteral("mnuErsalDaryaft")));
    QVERIFY(form);
    QVERIFY(form->txtVazn);
    const QVariant document = newDocument(form, QStringLiteral("W-1"));
    QVERIFY(document.isValid());
    CXDataView *lines = form->DataViewErsalDaryaftHa;
    // Chooses a goods, then enters the weight box and returns what the weight field now holds.
    const auto enterWeight = [&](const QVariant &kala) {
        lines->Fields()(QStringLiteral("KalaID"))->SetValue(kala);
        // The event is sent straight to the box. Real focus would need an active window, which an
        // offscreen run cannot be relied on to give.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(form->txtVazn, &in);
        return lines->Fields()(QStringLiteral("Kholoos"))->Value();
    };
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    // The goods without a weight must come first. The box is filled only while it is empty, so
    // after the weighed goods a leftover weight would spoil this check.
    QVERIFY(rowkit::isEmptyValue(enterWeight(unweighed)));
    QCOMPARE(Decimal::fromVariantOrZero(enterWeight(weighed)), weight);
    // The line is given up, so document W-1 stays behind without lines and adds nothing to the
    // lines report.
    QVERIFY(lines->RunCommand(rowkit::cmdAbort));
    QCOMPARE(prompts.texts(), QStringList());
}

// Needs the final document from documentRoad. It looks at the document first as the buyer and then
// as the super user, so the difference in what is enabled comes from the login alone.
void TestContractorScreens::superUserEditsFinal()
{
    QVERIFY(m_finalForSuper.isValid());
    // The buyer may not edit it; the super user may, and his save makes it
    // temporary again.
    login(kBuyer);
    auto *form = qobject_cast<frmErsalDaryaft *>(open(QStringLiteral("mnuErsalDaryaft")));
    QVERIFY(form);
    QVERIFY(testsupport::selectRow(form->DataViewErsalDaryaft, m_finalForSuper));
    QVERIFY(!form->DataViewErsalDaryaft->CommandEnabled(rowkit::cmdEdit));
    // The buyer's screen must be closed before the next login, because opening the item again
    // would otherwise give back the same screen.
    m_area.closeAllSubWindows();

    login(kSuper);
    ScriptedPrompts prompts;
    form = qobject_cast<frmErsalDaryaft *>(open(QStringLiteral("mnuErsalDaryaft")));
    QVERIFY(form);
    CXDataView *header = form->DataViewErsalDaryaft;
    QVERIFY(testsupport::selectRow(header, m_finalForSuper));
    // The status is still 4; the super user finds the header's edit and the lines' New open where
    // they were closed to the buyer.
    QVERIFY(header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(form->DataViewErsalDaryaftHa->CommandEnabled(rowkit::cmdNew));
    QVERIFY(header->RunCommand(rowkit::cmdEdit));
    // Any change will do to have something to save. The test does not touch the status field, so
    // the return to 1 comes from the save itself.
    header->Fields()(QStringLiteral("Res5f"))->SetValue(QStringLiteral("اصلاح مدير"));
    QVERIFY2(header->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(
        value(QStringLiteral("SELECT Res2f FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {m_finalForSuper}).toInt(),
        1);
    // The save also leaves today's date as the date of registration.
    QCOMPARE(value(QStringLiteral("SELECT DateSabt FROM tErsalDaryaft WHERE ErsalDaryaftSN = ?"), {m_finalForSuper})
                 .toString(),
             f.today());
    // Back at 1, the document can be made final again by the usual button.
    QVERIFY(form->cmdNahaieeED->isEnabled());
}

// Works through three linked views: contractors, the chosen contractor's stock documents, and the
// rows of the chosen document. Selecting in one decides what the next one adds to, so the order of
// the selections matters.
void TestContractorScreens::stockCount()
{
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *form = qobject_cast<frmMojoodiePeymankar *>(open(QStringLiteral("mnuMojoodiePeymankar")));
    QVERIFY(form);
    CXDataView *contractors = form->DataViewPeymankar;
    CXDataView *documents = form->DataViewMojoodiePeymankar;
    CXDataView *rows = form->DataViewMojoodiePeymankarHa;
    // The whole right must equal viewing, so the contractor list cannot be changed here even by a
    // user who may add documents.
    QCOMPARE(contractors->AccessRight(), int(rowkit::accView));
    QVERIFY(testsupport::selectRow(contractors, m_other));

    // Dated tomorrow: refused; today: saved temporary, rows New only.
    QVERIFY(documents->RunCommand(rowkit::cmdNew));
    documents->Fields()(QStringLiteral("Date"))->SetValue(tomorrow());
    prompts.answerButton(rowkit::Prompts::IdOk);
    // The refused record stays open for editing, which is why the date is simply set again below
    // and saved without a second New.
    QVERIFY(!documents->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{contractors::kStockDateAfterToday});
    prompts.clear();
    documents->Fields()(QStringLiteral("Date"))->SetValue(f.today());
    QVERIFY2(documents->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    const QVariant stock = documents->CurrentRecord().value(u"MojoodiePeymankarSN");
    // No number is entered by the test, so one above zero must have been given by the save.
    QVERIFY(
        value(QStringLiteral("SELECT Shomareh FROM tMojoodiePeymankar WHERE MojoodiePeymankarSN = ?"), {stock}).toInt()
        > 0);
    QVERIFY(rows->CommandEnabled(rowkit::cmdNew));
    // An empty list of rows has nothing to edit or delete; Edit opens further down, once the first
    // row has been saved.
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdDelete));
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(m_goods);
    rows->Fields()(QStringLiteral("Meghdar"))->SetValue(dv(40));
    QVERIFY2(rows->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    QVERIFY(rows->CommandEnabled(rowkit::cmdEdit));

    // Made final by the status frame and a save; then locked for the buyer.
    QVERIFY(testsupport::selectRow(documents, stock));
    QVERIFY(documents->RunCommand(rowkit::cmdEdit));
    // The send-and-receive screen has a button for this step; here the status is an ordinary
    // field, and the lock takes hold when the edit is saved.
    documents->Fields()(QStringLiteral("Res2f"))->SetValue(int(contractors::Final));
    QVERIFY2(documents->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    // Confirms that contractors::Final is stored as 4, the same number the send-and-receive
    // documents use.
    QCOMPARE(
        value(QStringLiteral("SELECT Res2f FROM tMojoodiePeymankar WHERE MojoodiePeymankarSN = ?"), {stock}).toInt(),
        4);
    // Two views by two commands make four checks. New on the rows is checked apart, because New on
    // the documents is not part of this lock.
    for (CXDataView *v : {documents, rows})
        for (const int command : {rowkit::cmdEdit, rowkit::cmdDelete})
            QVERIFY(!v->CommandEnabled(command));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    m_area.closeAllSubWindows();

    // The super user may still change it.
    login(kSuper);
    form = qobject_cast<frmMojoodiePeymankar *>(open(QStringLiteral("mnuMojoodiePeymankar")));
    QVERIFY(form);
    // Selected in the same order as before, contractor and then document, since the reopened
    // screen does not start on the buyer's rows.
    QVERIFY(testsupport::selectRow(form->DataViewPeymankar, m_other));
    QVERIFY(testsupport::selectRow(form->DataViewMojoodiePeymankar, stock));
    QVERIFY(form->DataViewMojoodiePeymankar->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(form->DataViewMojoodiePeymankarHa->CommandEnabled(rowkit::cmdDelete));
}

void TestContractorScreens::linesReport()
{
    // After the road: the unit's lines of the year, cancelled ones too.
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *form = qobject_cast<frmVErsalDaryaft *>(open(QStringLiteral("mnuVErsalDaryaft")));
    QVERIFY(form);
    // Printing is closed until the report has been run once with the Ok button.
    QVERIFY(!form->CmdPrint->isEnabled());
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList());
    // The expected figure is counted straight from the tables with the dates the screen itself
    // shows. There is no condition on the status, so cancelled documents are counted as well.
    const int lines = value(QStringLiteral("SELECT COUNT(*) FROM tErsalDaryaftHa h INNER JOIN tErsalDaryaft d"
                                           " ON d.ErsalDaryaftSN = h.ErsalDaryaftID WHERE d.KelvandarID = ?"
                                           " AND d.Date BETWEEN ? AND ?"),
                            {kv(u"1.101"), form->FromDate(), form->ToDate()})
                          .toInt();
    // The two lines saved in documentRoad at the least, those of R-77 and R-78. Without this, an
    // empty report equal to an empty count would pass.
    QVERIFY(lines >= 2);
    QCOMPARE(form->Viewer->DataRows(), lines);
    rowkit::Grid *g = form->Viewer->Grid();
    QCOMPARE(testsupport::columnCaption(g, QStringLiteral("Kholoos")), QStringLiteral("وزن/خلوص(گرم)"));

    // A column hidden is kept for the next time the report opens.
    g->SetColHidden(g->ColIndex(QStringLiteral("SabtKonandeh")), true);
    // Saved under the report's own chooser name, the name under which the reopened screen looks
    // for its settings.
    frmShowHideCols::SaveColsSetting(g, form->chooserName());
    m_area.closeAllSubWindows();
    // Closing only queues the old screen for deletion. Deleting it now makes the next open() build
    // a new one that must read the saved setting, instead of showing the old one with its column
    // still hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = qobject_cast<frmVErsalDaryaft *>(open(QStringLiteral("mnuVErsalDaryaft")));
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    // KalaDsc is asked about as well and must not come back: it shows that just the saved column
    // is hidden.
    QCOMPARE(
        testsupport::hiddenColumns(form->Viewer->Grid(), {QStringLiteral("SabtKonandeh"), QStringLiteral("KalaDsc")}),
        QStringList{QStringLiteral("SabtKonandeh")});

    // Excel, read back: right to left, the captions and the statuses.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.xlsx"));
    // Two prompts are answered, first the file name and then the closing message.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    // One more than the list because the captions take the first row: 2 lines make 3 rows.
    QCOMPARE(rows.size(), lines + 1);
    QVERIFY(rows.at(0).contains(QStringLiteral("فرستنده")));
    bool cancelled = false;
    for (const QStringList &row : rows)
        cancelled |= row.contains(QStringLiteral("باطل"));
    // At least one row carries the word for cancelled; R-77 from documentRoad provides it.
    QVERIFY(cancelled);
    QVERIFY(testsupport::xlsxRightToLeft(path));
}

namespace {

// The grid's rows of a contractor: its value of `column` per group (or goods) key.
QMap<QString, Decimal> figuresOf(CXViewer *viewer, const QVariant &contractor, const QString &keyColumn,
                                 const QString &column)
{
    // Assigns rather than adds, so when a key occurs on several rows the last one counts. Rows
    // start after the fixed caption rows, and an empty key is filed under zero.
    QMap<QString, Decimal> out;
    rowkit::Grid *g = viewer->Grid();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (Key::fromVariant(viewer->FieldValue(QStringLiteral("PeymankarSN"), r)) == Key::fromVariant(contractor))
            out[Key::fromVariantOrZero(viewer->FieldValue(keyColumn, r)).toString()] =
                Decimal::fromVariantOrZero(viewer->FieldValue(column, r));
    return out;
}

} // namespace

// Runs the same report as a summary by group, as a detail list by group and as a list by goods,
// and holds the contractor's figures against each other. The first run's figures in byGroup are
// the measure for the others.
void TestContractorScreens::stockReport()
{
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *form = qobject_cast<frmVMojoodiPeymankar *>(open(QStringLiteral("mnuVMojoodiPeymankar")));
    QVERIFY(form);
    // The screen opens on summary by group, which leaves the goods range closed because goods have
    // no part in it.
    QVERIFY(form->optKholase->isChecked() && form->optGorooh->isChecked());
    QVERIFY(!form->dbcFKala->isEnabled());
    // The demo's contractors moved materials this year.
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList());
    QVERIFY(form->Viewer->DataRows() >= 2);
    const QVariant sharq = value(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE PeymankarNo = 1012"));
    const QMap<QString, Decimal> byGroup =
        figuresOf(form->Viewer, sharq, QStringLiteral("MavadGorooheKalaID"), QStringLiteral("MojoodiPeymankar"));
    // An empty map would make the later comparisons and the loop over the card meaningless.
    QVERIFY(!byGroup.isEmpty());
    rowkit::Grid *g = form->Viewer->Grid();
    QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("MojoodiPeymankarSakhtar"))),
             QStringLiteral("موجودي پيمانكار طبق وزن ساختار"));
    // Hidden from the user but still filled: figuresOf reads the group key from this very column.
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("MavadGorooheKalaID"))));
    // Widths in twips by kind: the group's description narrower in detail.
    // (kept to whole pixels of 15 twips)
    QVERIFY(qAbs(g->ColWidth(g->ColIndex(QStringLiteral("MavadGKalaDsc"))) - 2268) < 15);
    // The grid keeps whole pixels of 15 twips. 1418 is 94.5 pixels, so it comes back as 1410 or
    // 1425, both less than 15 away.
    QVERIFY(qAbs(g->ColWidth(g->ColIndex(QStringLiteral("Sharh"))) - 1418) < 15);

    // A column hidden in the summary by group stays shown in the detail list.
    g->SetColHidden(g->ColIndex(QStringLiteral("MasrafMavadTaghrib")), true);
    // The chooser name is asked for while the summary by group is chosen. The detail list must use
    // another one, or the hiding would carry over.
    frmShowHideCols::SaveColsSetting(g, form->chooserName());
    form->optTafsili->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    g = form->Viewer->Grid();
    QVERIFY(!g->ColHidden(g->ColIndex(QStringLiteral("MasrafMavadTaghrib"))));
    // 1701 twips against 2268 in the summary; 113.4 pixels are kept as 1695 or 1710.
    QVERIFY(qAbs(g->ColWidth(g->ColIndex(QStringLiteral("MavadGKalaDsc"))) - 1701) < 15);
    // figuresOf keeps the last row of a group, so a group's last detail row must show the same
    // stock as its single row in the summary.
    QCOMPARE(figuresOf(form->Viewer, sharq, QStringLiteral("MavadGorooheKalaID"), QStringLiteral("MojoodiPeymankar")),
             byGroup);

    // The card of the detail list by group: the balance of each group is the list's stock.
    auto card = testsupport::printedWindow(f.db().main(),
                                           [form] { testsupport::clickNamed(form, QStringLiteral("CmdPrint")); });
    QVERIFY(card);
    QCOMPARE(card->layout().name, QStringLiteral("dsrPeymankarKardex"));
    // Every column the layout asks for was found in the data; a misspelt name would be listed
    // here.
    QCOMPARE(card->Pages().unknownColumns, QStringList());
    const QStringList texts = testsupport::pageTexts(card->Pages());
    QVERIFY(texts.contains(QStringLiteral("كارت حساب مواد اماني نزد پيمانكار")));
    QVERIFY(texts.contains(form->txtTDate->text()));
    for (const Decimal &stock : byGroup) {
        // The expected text goes through the report's own number formatting, so the comparison
        // does not depend on how digits are grouped.
        reporting::BandItem item;
        item.text = stock.toString();
        reportsetting::FormatNumberText(item);
        QVERIFY2(texts.contains(item.text), qPrintable(item.text));
    }
    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(testsupport::pdfText(card->Pages(), dir.filePath(QStringLiteral("card.pdf")), &text, &error),
             qPrintable(error));
    // Compares the pages with the PDF written just above; the returned text says what differs and
    // is empty when nothing does.
    const QString differs = testsupport::pdfPageDiffers(card->Pages(), dir.filePath(QStringLiteral("card.pdf")));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // The first report window is let go before the next print is tried.
    card.reset();

    // By goods: the goods range opens; the goods of a group add up to the
    // group; a detail run by goods prints nothing.
    form->optKala->setChecked(true);
    QVERIFY(form->dbcFKala->isEnabled());
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    g = form->Viewer->Grid();
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("MavadKalaID"))));
    // Added up here because figuresOf would keep a single goods per group. Goods of 30 and 12 in
    // one group must give the 42 that the summary shows.
    QMap<QString, Decimal> summed;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (Key::fromVariant(form->Viewer->FieldValue(QStringLiteral("PeymankarSN"), r)) == Key::fromVariant(sharq))
            summed[Key::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("MavadGorooheKalaID"), r))
                       .toString()] +=
                Decimal::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("MojoodiPeymankar"), r));
    QCOMPARE(summed, byGroup);
    // The report is still set to detail, now by goods, and the click must bring up no window at
    // all.
    QVERIFY(!testsupport::printedWindow(f.db().main(),
                                        [form] { testsupport::clickNamed(form, QStringLiteral("CmdPrint")); }));

    // Excel, read back: a row per list row under the captions, right to left.
    const QString path = dir.filePath(QStringLiteral("stock.xlsx"));
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    QCOMPARE(rows.size(), form->Viewer->DataRows() + 1);
    QVERIFY(rows.at(0).contains(QStringLiteral("شرح کالا")));
    QVERIFY(testsupport::xlsxRightToLeft(path));

    // Back to the groups: a goods range already chosen is emptied.
    form->dbcFKala->setCurrentIndex(0);
    // Shows that there is a text to lose, otherwise the emptiness checked after the switch would
    // prove nothing.
    QVERIFY(!form->dbcFKala->currentText().isEmpty());
    form->optGorooh->setChecked(true);
    QVERIFY(form->dbcFKala->currentText().isEmpty());
    QVERIFY(!form->dbcFKala->isEnabled());
}

// The screen is reached through a button of the stock report and not through the menu, so that
// report is opened first and its choices are expected to be carried over.
void TestContractorScreens::performanceReport()
{
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *stock = qobject_cast<frmVMojoodiPeymankar *>(open(QStringLiteral("mnuVMojoodiPeymankar")));
    QVERIFY(stock);
    stock->dbcFPeymankar->setCurrentIndex(stock->dbcFPeymankar->findText(QStringLiteral("شركت پلاستيك سازان شرق")));
    // findText gives -1 for a name that is not there, and that would leave the box without a
    // choice.
    QVERIFY(stock->dbcFPeymankar->currentIndex() >= 0);
    auto *form = testsupport::broughtUpByClickOn<frmVMojoodiPeymankar_2>(stock, QStringLiteral("cmdMojoodiPeymankar"));
    QVERIFY(form);
    // The contractor and the start date have been taken over from the stock report that opened the
    // screen.
    QCOMPARE(form->dbcFPeymankar->currentText(), QStringLiteral("شركت پلاستيك سازان شرق"));
    QCOMPARE(form->FromDate(), stock->FromDate());
    // The button again brings the same screen forward.
    QVERIFY(testsupport::clickNamed(stock, QStringLiteral("cmdMojoodiPeymankar")));
    const QList<frmVMojoodiPeymankar_2 *> shown = testsupport::shownWindowsOf<frmVMojoodiPeymankar_2>();
    // A second window would make the list longer, so this also proves that no new one was built.
    QCOMPARE(shown, QList<frmVMojoodiPeymankar_2 *>{form});
    QVERIFY(!form->CmdPrint->isVisible());
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList());
    // The material, the bottle and the cap of the demo's movements.
    QVERIFY(form->Viewer->DataRows() >= 3);
    rowkit::Grid *g = form->Viewer->Grid();
    QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("SumHavalehBaziaftMahsoolVazn"))),
             QStringLiteral("مجموع وزن محصول ارسال شده براي بازيافت(گرم)"));
    // -1 means not found yet. The loop keeps the first row of each kind: later matches leave the
    // value as it is.
    int bottle = -1, material = -1;
    for (int r = g->FixedRows(); r < g->Rows(); ++r) {
        if (contractors::hasMaterialStructure(form->Viewer->FieldValue(QStringLiteral("NoeKalaID"), r)))
            bottle = bottle < 0 ? r : bottle;
        else
            material = material < 0 ? r : material;
    }
    // Above 0 covers both cases, since row 0 holds the captions and -1 means that no such row
    // exists.
    QVERIFY(bottle > 0 && material > 0);
    // A bottle or cap row lists its structure materials; a material row none.
    g->SetRow(bottle);
    // The lower list follows the selected row at once, without a further command.
    QVERIFY(form->ViewerDetail->DataRows() > 0);
    rowkit::Grid *lower = form->ViewerDetail->Grid();
    QCOMPARE(lower->TextMatrix(0, lower->ColIndex(QStringLiteral("Darsad"))), QStringLiteral("درصد ترکيب"));
    QVERIFY(lower->ColHidden(lower->ColIndex(QStringLiteral("MavadKalaID"))));
    g->SetRow(material);
    // Checked after the bottle row on purpose: materials left over from that row would show up as
    // a count above 0.
    QCOMPARE(form->ViewerDetail->DataRows(), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("performance.xlsx"));
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    QCOMPARE(rows.size(), form->Viewer->DataRows() + 1);
    QVERIFY(rows.at(0).contains(QStringLiteral("مجموع محصول رسيد شده")));
}

// Each row names the layout expected and one text that must be printed. The two consumption rows
// use the same layout and differ in the option chosen and the total that proves it.
void TestContractorScreens::orderReports_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("option");  // an option to choose first; empty: none
    QTest::addColumn<QString>("printed"); // a text the report prints
    QTest::newRow("consumption by contractor") << "mnuRepConsume"
                                               << "dsrConsumeSefPey"
                                               << "OptReport0" << QStringLiteral("جمع كل مصرفي");
    QTest::newRow("consumption summed") << "mnuRepConsume"
                                        << "dsrConsumeSefPey"
                                        << "OptReport1" << QStringLiteral("جمع مانده گروه كالا");
    QTest::newRow("orders per contractor, final") << "mnuRepTotalSefareshPaymenkar"
                                                  << "rptTotalSefaresh"
                                                  << "OptStatus2" << QStringLiteral("شركت حمل و نقل بار گستر");
    QTest::newRow("receipts against orders") << "mnuRepDifDarbBotri"
                                             << "dsrDifDarbBotri_"
                                             << "" << QStringLiteral("جمع مبالغ بر اساس پيمانكار");
    QTest::newRow("lines without receipts") << "mnuRepDifDarbBotri"
                                            << "dsrDifDarbBotriNoRef_"
                                            << "optNoref" << QStringLiteral("شركت پلاستيك سازان شرق");
    QTest::newRow("orders and deliveries") << "mnuRepSefaresh2"
                                           << "dsrSefareshResid2_"
                                           << "" << QStringLiteral(" :جمع مبلغ براي يك پيمانكار");
    QTest::newRow("daily orders") << "mnuRepSefareshRoz"
                                  << "dsrSefareshatRoz_"
                                  << "" << QStringLiteral("تحويل به انبار ظروف");
}

// Runs each report with its dates as they open, then checks the pages for the expected text, and
// once more after a round trip through a workbook.
void TestContractorScreens::orderReports()
{
    QFETCH(QString, item);
    QFETCH(QString, layout);
    QFETCH(QString, option);
    QFETCH(QString, printed);
    login(kBuyer);
    ScriptedPrompts prompts;
    auto *form = qobject_cast<frmOrderReportDialog *>(open(item));
    QVERIFY(form);
    // An empty option keeps the dialog's own choice. The consumption report opens with neither
    // option chosen, so its rows must name one.
    if (!option.isEmpty())
        form->findChild<QRadioButton *>(option)->setChecked(true);
    // The Sharq contractor where the report asks for one.
    if (auto *contractor = form->findChild<QComboBox *>(QStringLiteral("dbcPeymankar"));
        contractor && contractor->isEnabled() && item == u"mnuRepSefaresh2")
        contractor->setCurrentIndex(contractor->findText(QStringLiteral("شركت پلاستيك سازان شرق")));
    // The contractor is set for the deliveries report alone; other dialogs have a box of the same
    // name and run without a choice in it.
    const auto window =
        testsupport::printedWindow(f.db().main(), [form] { testsupport::clickNamed(form, QStringLiteral("cmdOk")); });
    // Compared before the window is checked, so when the report refuses to print, the failure
    // shows the message and not just a missing window.
    QCOMPARE(prompts.texts(), QStringList());
    QVERIFY(window);
    QCOMPARE(window->layout().name, layout);
    QCOMPARE(window->lastError(), QString());
    QCOMPARE(window->Pages().unknownColumns, QStringList());
    const QStringList texts = testsupport::pageTexts(window->Pages());
    // The text must be a whole item of a page; on failure all printed texts are listed.
    QVERIFY2(texts.contains(printed), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(gUserName));
    // The pages as a workbook, read back.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QVERIFY(reportsetting::WriteExcel(window->Pages(), path));
    QStringList cells;
    for (const QStringList &row : testsupport::xlsxRows(path))
        for (const QString &cell : row)
            cells << cell.trimmed();
    // Both sides are trimmed because one of the expected texts begins with a space.
    QVERIFY(cells.contains(printed.trimmed()));
}

// Covers what the dialogs do with missing, closed or mistyped choices: some are refused with a
// message, others are quietly put right.
void TestContractorScreens::orderReportFilters()
{
    login(kBuyer);
    ScriptedPrompts prompts;
    // Orders and deliveries: a contractor is required.
    auto *deliveries = qobject_cast<frmRepSefaresh2_ *>(open(QStringLiteral("mnuRepSefaresh2")));
    QVERIFY(deliveries);
    QVERIFY(testsupport::clickNamed(deliveries, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("پيمانكار مشخص نشده!")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    prompts.clear();
    // Orders per contractor: both dates are required.
    auto *perContractor =
        qobject_cast<frmRepTotalSefareshPaymenkar *>(open(QStringLiteral("mnuRepTotalSefareshPaymenkar")));
    QVERIFY(perContractor);
    // Kept so that the start date can be put back; the second click then has just the end date to
    // complain about.
    const QString from = perContractor->txtFDate->text();
    perContractor->txtFDate->clear();
    QVERIFY(testsupport::clickNamed(perContractor, QStringLiteral("cmdOk")));
    perContractor->txtFDate->setText(from);
    perContractor->txtTDate->clear();
    QVERIFY(testsupport::clickNamed(perContractor, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("تاريخ شروع وارد نشده!"), QStringLiteral("تاريخ انتها وارد نشده!")}));
    prompts.clear();
    // Summed consumption: the contractor box is emptied and closed.
    auto *consumption = qobject_cast<frmRepConsume_ *>(open(QStringLiteral("mnuRepConsume")));
    QVERIFY(consumption);
    // Neither option is chosen at first, so the effect checked below comes from choosing the
    // summed one.
    QVERIFY(!consumption->OptReport0->isChecked() && !consumption->OptReport1->isChecked());
    // A contractor is chosen first so that there is something to be emptied.
    consumption->dbcPeymankar->setCurrentIndex(0);
    consumption->OptReport1->setChecked(true);
    QVERIFY(consumption->dbcPeymankar->currentText().isEmpty());
    QVERIFY(!consumption->dbcPeymankar->isEnabled());
    // The filter handed to the report must drop the contractor too, not just the box on the
    // screen.
    QVERIFY(!consumption->Filter().contractor.isValid());
    // Both group boxes on one group: the goods boxes list that group's goods only.
    consumption->dbcFGKala->setCurrentIndex(1);
    consumption->dbcTGKala->setCurrentIndex(1);
    // The box shows code and description joined by a dash, so the query builds the same text and
    // finds the group by it.
    const int inGroup = value(QStringLiteral("SELECT COUNT(*) FROM vw_aKala k INNER JOIN vw_aGorooheKala g"
                                             " ON g.GorooheKalaSN = k.GorooheKalaID WHERE CAST(g.GorooheKalaCode AS"
                                             " VARCHAR(20)) || ' - ' || g.Dsc = ?"),
                              {consumption->dbcFGKala->currentText()})
                            .toInt();
    const int every = consumption->dbcFKala->count();
    // Called directly, which fills the list anew for the groups now chosen without acting out the
    // opening of the box.
    consumption->fillGoods(consumption->dbcFKala);
    // The group must have some goods but not all of them, otherwise the narrowed list could not be
    // told from the full one.
    QVERIFY(inGroup > 0 && inGroup < every);
    QCOMPARE(consumption->dbcFKala->count(), inGroup);
    consumption->dbcTGKala->setCurrentIndex(2);
    consumption->fillGoods(consumption->dbcFKala);
    // With groups 1 and 2 chosen the two boxes no longer agree, and the list goes back to all
    // goods.
    QCOMPARE(consumption->dbcFKala->count(), every);
    // Leaving the boxes: an empty group "to" takes the "from" group, a goods
    // code goes on to the "to" box, a "to" box without a code takes the "from".
    const auto leave = [](QComboBox *box) {
        // Sent directly for the same reason as the focus event in weightFromStructure: real focus
        // cannot be counted on offscreen.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    };
    consumption->dbcTGKala->setEditText(QString());
    leave(consumption->dbcFGKala);
    // An empty "to" box takes over the group, so the range covers just the one chosen.
    QCOMPARE(consumption->dbcTGKala->currentText(), consumption->dbcFGKala->currentText());
    consumption->dbcFKala->setCurrentIndex(3);
    leave(consumption->dbcFKala);
    QCOMPARE(consumption->dbcTKala->currentText(), consumption->dbcFKala->currentText());
    consumption->dbcTKala->setEditText(QStringLiteral("بدون كد"));
    leave(consumption->dbcTKala);
    // The typed words hold no code, so leaving the "to" box replaces them with the "from" goods.
    QCOMPARE(consumption->dbcTKala->currentText(), consumption->dbcFKala->currentText());
    consumption->dbcFKala->setEditText(QStringLiteral("بدون كد"));
    consumption->dbcTKala->setEditText(QStringLiteral("12"));
    leave(consumption->dbcFKala);
    // The other way round nothing is copied: a "from" text without a code leaves the 12 already
    // typed in place.
    QCOMPARE(consumption->dbcTKala->currentText(), QStringLiteral("12"));
    // Cap and bottle differences: a contractor typed wrong is emptied.
    auto *differences = qobject_cast<frmRepDifDarbBotri_ *>(open(QStringLiteral("mnuRepDifDarbBotri")));
    QVERIFY(differences);
    differences->dbcPeymankar->setEditText(QStringLiteral("نامعلوم"));
    const auto window = testsupport::printedWindow(
        f.db().main(), [differences] { testsupport::clickNamed(differences, QStringLiteral("cmdOk")); });
    // The mistyped contractor does not stop the report; the box is emptied and the window comes up
    // without a message.
    QVERIFY(window);
    QVERIFY(differences->dbcPeymankar->currentText().isEmpty());
    QCOMPARE(prompts.texts(), QStringList());
}

void TestContractorScreens::orderReportFrames_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("tuned"); // the captions of the frames tuned, in order
    QTest::newRow("orders per contractor") << "mnuRepTotalSefareshPaymenkar" << QStringList{QStringLiteral("وضعيت")};
    // The spaces at the start of the second caption belong to it, as the captions are compared
    // exactly and in order.
    QTest::newRow("cap and bottle differences")
        << "mnuRepDifDarbBotri" << QStringList{QStringLiteral("سفارشهايي كه به رسيد"), QStringLiteral("    نوع كالا")};
    // The others keep their frames as they are.
    QTest::newRow("consumption") << "mnuRepConsume" << QStringList{};
    QTest::newRow("orders and deliveries") << "mnuRepSefaresh2" << QStringList{};
    QTest::newRow("daily orders") << "mnuRepSefareshRoz" << QStringList{};
}

// Every frame of option buttons of the two reports that tune their frames
// is tuned on opening, those the report adds below the dates too; closing
// undoes it.
void TestContractorScreens::orderReportFrames()
{
    QFETCH(QString, item);
    QFETCH(QStringList, tuned);
    login(kBuyer);
    ScriptedPrompts prompts;
    QWidget *form = open(item);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QStringList captions;
    int frames = 0;
    for (QGroupBox *frame : form->findChildren<QGroupBox *>()) {
        // Counts a box only if option buttons lie directly in it. A box that merely surrounds
        // another frame is passed over.
        if (frame->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).isEmpty())
            continue;
        ++frames;
        const QList<QLabel *> labels =
            frame->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^FrameTuning_lbl")));
        // Tuning adds at most one caption label to a frame; a second would mean the frame had been
        // tuned twice.
        QVERIFY(labels.size() <= 1);
        if (!labels.isEmpty())
            captions << labels.first()->text();
    }
    QCOMPARE(captions, tuned);
    // As many captions as option frames means that none was left out. For the reports without
    // tuning, the empty list compared above says enough.
    if (!tuned.isEmpty())
        QCOMPARE(captions.size(), frames);
    QVERIFY(form->close());
    // Closing does not delete the form at once, so it can still be searched here for anything the
    // tuning left behind.
    QVERIFY(form->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^FrameTuning_"))).isEmpty());
    QCOMPARE(prompts.texts(), QStringList());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestContractorScreens)
#include "tst_contractorscreens.moc"
