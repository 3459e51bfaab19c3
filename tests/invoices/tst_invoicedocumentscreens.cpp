// The accounting documents from the screens, driven offscreen as demo users
// on the demo's Tehran invoices: the accountant sends an approved cash-paid
// invoice from its screen (one balanced document, issued, the problem
// report shown), a second sending is refused, the document is shown; the
// procurement expert's sending with an account missing leaves the invoice
// approved and lists the problem; the invoice-document screen from its menu
// item: its refusals, three days of two parties posted in order, a rerun
// posting nothing. Both sendings are held by the write layer: an account
// disabled while its user is logged in posts nothing from either screen.

#include "db/JalaliCalendar.h"
#include "db/TableAccess.h"
#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/ShamsiD.h"
#include "invoices/InvoiceDocuments.h"
#include "invoices/screens/frmFactorPOS.h"
#include "invoices/screens/frmSanad.h"
#include "platform/reporting/Document.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/AccountingSite.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace rowkit::Prompts;

namespace {

// Turns key text such as "8009.101" into a Key inside a QVariant, so SQL parameters are bound as
// keys and not as strings. The text has to parse, because the result is taken without a check.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The report window of that title the last command opened, run to its end.
reports::ReportWindow *reportTitled(const QString &tag)
{
    // The loop runs to the end and keeps the last match, and Qt promises no order for
    // allWidgets(). A test that expects a fresh window therefore must not leave an older one with
    // the same tag alive.
    reports::ReportWindow *found = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w); r && r->Tag == tag)
            found = r;
    // Null covers two outcomes: no window with the tag, or one still running when qWaitFor's
    // default five seconds are up. A returned window has finished, so its pages can be read at
    // once.
    if (found && !QTest::qWaitFor([found] { return !found->isRunning(); }))
        return nullptr;
    return found;
}

// deleteLater() keeps the pointers in the widget list valid during the loop, since deleting a
// window directly would also destroy children that may come later in it. Sending the deferred
// deletes by hand then removes the windows now, so the next reportTitled() cannot find them.
void closeReports()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            r->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// One database serves all the tests, and Qt Test runs the slots in the order they are declared.
// That order matters: disabledAccountPostsNothing() must leave invoice 8009.101 at status 3,
// because sendFromTheInvoiceScreen() starts from 3 and moves it to 4.
class TestInvoiceDocumentScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after every test function and also after each data row, so each row logs
    // in and opens its screen afresh.
    void cleanup();
    void disabledAccountPostsNothing_data();
    void disabledAccountPostsNothing();
    void sendFromTheInvoiceScreen();
    void missingAccountListed();
    void invoiceDocumentScreen();

private:
    void choose(frmFactorPOS *screen, const QString &invoice);
    // Reads a single value straight from the database, so a check sees what was stored and not
    // what a screen happens to show.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }
    // The invoice's state as a number. The tests rely on two values: 3 is approved and may be
    // sent, 4 is issued.
    int status(const QString &invoice)
    {
        return stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt();
    }
    // Counts the source rows that name the invoice, not document headers. 0 means it was never
    // posted, and a 2 after a second sending would mean it was posted twice.
    int documentsOf(const QString &invoice)
    {
        return stored(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadSource WHERE factorsn = ?"),
                      {kv(invoice)})
            .toInt();
    }

    // Held by pointer so that it is created in initTestCase() and can be destroyed in
    // cleanupTestCase() before the accounting site is left.
    std::unique_ptr<testsupport::LoggedIn> m_site;
    // Directory handed to useAccountingSite(). As a member it outlives every test and is removed
    // only with the test object.
    QTemporaryDir m_dir;
    // Today's Shamsi date, read once. Its first four characters are the year, and the tests build
    // other dates by appending month and day to them, as in year + "0205".
    QString m_today;
};

void TestInvoiceDocumentScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_invoicedocumentscreens"));
    m_today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    QVERIFY(m_dir.isValid());
    QVERIFY(testsupport::useAccountingSite(m_dir.path()));
    // Recording has to be on before anything is sent, because sendFromTheInvoiceScreen() later
    // asks reached() which tables were inserted into.
    db::TableAccess::setRecording(true);
}

void TestInvoiceDocumentScreens::cleanupTestCase()
{
    // The logged-in session goes first, while the accounting site it was using is still set up.
    m_site.reset();
    testsupport::leaveAccountingSite();
}

void TestInvoiceDocumentScreens::cleanup()
{
    // A report left open here would be found by reportTitled() in the next test and would break
    // the checks that no problem report appeared.
    closeReports();
    m_site->closeWindow();
}

void TestInvoiceDocumentScreens::choose(frmFactorPOS *screen, const QString &invoice)
{
    // The range is moved back to the first day of the year before the list is shown, so an invoice
    // from earlier in the year is in it and can be made current. The order is date, show, select.
    screen->txtFromDate->SetDateString(m_today.left(4) + QStringLiteral("0101"));
    // A failed QVERIFY leaves only this helper, not the calling test, which goes on with whatever
    // record is current.
    QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdShow")));
    screen->dvFactor->SetCurrentKey(invoice);
}

void TestInvoiceDocumentScreens::disabledAccountPostsNothing_data()
{
    // What is taken from 106 once the screen is open: her account, or the
    // document screen's own item.
    QTest::addColumn<bool>("fromInvoice");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<bool>("rightTaken");
    QTest::addColumn<QString>("message");
    const QString disabled = QStringLiteral("حساب كاربري شما غيرفعال شده است؛ اين كار انجام نشد");
    // In this row and the next the whole account is switched off, so both screens must give the
    // same refusal. Invoice 8009.101 is used as the demo data has it, already approved.
    QTest::newRow("invoice screen") << true << QStringLiteral("8009.101") << false << disabled;
    QTest::newRow("document screen") << false << QStringLiteral("8003.101") << false << disabled;
    QTest::newRow("document screen, its item taken")
        << false << QStringLiteral("8003.101") << true << QStringLiteral("شما اجازه ارسال سند حسابداري را نداريد");
}

void TestInvoiceDocumentScreens::disabledAccountPostsNothing()
{
    QFETCH(bool, fromInvoice);
    QFETCH(QString, invoice);
    QFETCH(bool, rightTaken);
    QFETCH(QString, message);
    // An approved invoice; the document screen's of supplier 1, on a day of
    // its own.
    const QString day = m_today.left(4) + QStringLiteral("0205");
    // The document screen picks invoices by supplier and date and not by number, so the invoice is
    // approved and moved to the fifth day of the second month. invoiceDocumentScreen() works on
    // days 1 to 3 of that month and later moves this invoice there.
    if (!fromInvoice)
        m_site->db().main().exec(QStringLiteral("UPDATE tFactor SET Res4f = '3', Date = ? WHERE FactorSN = ?"),
                                 {day, kv(invoice)});
    // Without an approved invoice the sending could be refused for its status, and the test would
    // prove nothing about the account.
    QCOMPARE(status(invoice), 3);
    const QString documents = QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad");
    const int before = stored(documents).toInt();
    QVERIFY(m_site->loginAs(106));
    // Takes away (0) or gives back (1) what the row is about: the account's IsActive flag, or only
    // the Enable flag of mnuSanad. It writes to the database directly, so the session already
    // logged in is not told of the change.
    const auto enable = [this, rightTaken](int on) {
        if (!rightTaken)
            m_site->db().main().exec(QStringLiteral("UPDATE SornikaSecurity.Users SET IsActive = ? WHERE UserId = 106"),
                                     {on});
        else if (on)
            testsupport::addAccount(m_site->db().main(), 106, {"mnuSanad"});
        else
            testsupport::takeFlag(m_site->db().main(), 106, "mnuSanad", "Enable");
    };
    QStringList texts;
    if (fromInvoice) {
        auto *screen = qobject_cast<frmFactorPOS *>(m_site->open(QStringLiteral("mnuFunFactor")));
        QVERIFY(screen);
        choose(screen, invoice);
        // Confirms that the wanted invoice is the current record, since the send button acts on
        // the screen's selection and choose() cannot stop this test itself.
        QCOMPARE(Key::fromVariantOrZero(screen->dvFactor->CurrentRecord().value(u"FactorSN")),
                 kv(invoice).value<Key>());
        // Done only after the screen is open and the invoice chosen, so the refusal has to come
        // from the sending and not from the login or the menu.
        enable(0);
        testsupport::ScriptedPrompts prompts;
        // Answers are used in order: Yes to the question whether to send, then OK to the message
        // that follows. The refusal is therefore text 1, and the texts are copied out because the
        // prompts object ends with this block.
        prompts.answerButton(IdYes).answerButton(IdOk);
        QTest::mouseClick(screen->cmdSanad, Qt::LeftButton);
        texts = prompts.texts();
    } else {
        auto *screen = qobject_cast<frmSanad *>(m_site->open(QStringLiteral("mnuSanad")));
        QVERIFY(screen);
        // Column 0 carries the check box, and column 3 keeps the supplier's key in its user data.
        // Rows are matched by key, so the test does not depend on how the grid is sorted.
        for (int r = 0; r < screen->grdParties->rowCount(); ++r)
            if (Key::fromVariantOrZero(screen->grdParties->item(r, 3)->data(Qt::UserRole))
                == Key::parse(u"1.101").value())
                screen->grdParties->item(r, 0)->setCheckState(Qt::Checked);
        // Exactly one checked party shows that supplier 1 was found in the grid; with none, the
        // screen would refuse for a different reason.
        QCOMPARE(screen->CheckedParties().size(), 1);
        screen->txtFromDate->SetDateString(day);
        screen->txtToDate->SetDateString(day);
        enable(0);
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
        texts = prompts.texts();
    }
    // Restored before any comparison, because a failing QCOMPARE returns at once and would leave
    // user 106 locked out for the following tests.
    enable(1);
    // value(1) gives an empty string when no second prompt came, so a missing message fails the
    // comparison and does not index past the list.
    QCOMPARE(texts.value(1), message);
    QCOMPARE(stored(documents).toInt(), before);
    QCOMPARE(documentsOf(invoice), 0);
    QCOMPARE(status(invoice), 3);
}

void TestInvoiceDocumentScreens::sendFromTheInvoiceScreen()
{
    QVERIFY(m_site->loginAs(106));
    auto *screen = qobject_cast<frmFactorPOS *>(m_site->open(QStringLiteral("mnuFunFactor")));
    QVERIFY(screen);
    const QString invoice = QStringLiteral("8009.101");
    choose(screen, invoice);
    // Holds only while the earlier refused sending really left this invoice untouched.
    QCOMPARE(status(invoice), 3);
    QVERIFY(screen->cmdSanad->isVisibleTo(screen) && screen->cmdSanad->isEnabled());
    QVERIFY(screen->cmdSanadLocal->isEnabled());
    QVERIFY(screen->cmdViewSanad->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        QTest::mouseClick(screen->cmdSanad, Qt::LeftButton);
        // Sending asks with "خير" the default, then names the document
        // posted; no empty problem list opens.
        QCOMPARE(prompts.texts().value(0), QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟"));
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("هشدار"));
        QVERIFY(prompts.prompts().at(0).flags & DefaultButton2);
        // The number is looked up through the source row that names the invoice, so the message is
        // compared with the document actually stored for it.
        const QString number =
            stored(QStringLiteral("SELECT s.SanadNo FROM SornikaFinanceDataBase.Sanad s"
                                  " INNER JOIN SornikaFinanceDataBase.SanadSource o ON o.SanadID = s.SanadID"
                                  " WHERE o.factorsn = ?"),
                   {kv(invoice)})
                .toString();
        QVERIFY(!number.isEmpty());
        QCOMPARE(prompts.texts().value(1), QStringLiteral("سند حسابداري شماره %1 ثبت شد").arg(number));
        QCOMPARE(prompts.prompts().at(1).title, QStringLiteral("ارسال سند"));
    }
    QCOMPARE(status(invoice), 4);
    QCOMPARE(documentsOf(invoice), 1);
    QVERIFY(!reportTitled(QStringLiteral("گزارش ارسال سند")));
    // Every table the sending wrote is held as declared.
    for (const char *table : {"Sanad", "SanadRow", "SanadSource"}) {
        // ops is a set of bits, so the Insert bit is tested on its own and other operations on the
        // same table do not matter. Names are compared with their schema, for example
        // SornikaFinanceDataBase.SanadRow.
        bool held = false;
        for (const db::TableAccess::Reached &r : db::TableAccess::reached())
            held = held
                || (r.table == QStringLiteral("SornikaFinanceDataBase.") + QLatin1String(table)
                    && (r.ops & db::TableAccess::Insert));
        QVERIFY2(held, table);
    }
    // The screen shows the invoice as issued.
    QCOMPARE(screen->dvFactor->CurrentRecord().text(u"Res4f").toInt(), 4);
    reports::ReportWindow *report = nullptr;

    // Sent again: refused, nothing posted.
    QVERIFY(screen->cmdSanad->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        // The question is asked again even for an issued invoice; the refusal comes only after
        // Yes, as the second text.
        prompts.answerButton(IdYes);
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdSanad, Qt::LeftButton);
        QCOMPARE(prompts.texts().value(1), invoices::documents::alreadyPostedMessage());
    }
    QCOMPARE(documentsOf(invoice), 1);
    QVERIFY(!reportTitled(QStringLiteral("گزارش ارسال سند")));

    // The document's lines, as the print-out shows them.
    QTest::mouseClick(screen->cmdViewSanad, Qt::LeftButton);
    report = reportTitled(QStringLiteral("مشاهده اسناد مالي"));
    QVERIFY(report);
    QCOMPARE(report->Pages().contents.value(0).text, QStringLiteral("خريد كالا به شماره فاكتور 3310"));
    QVERIFY(!testsupport::columnBelow(report->Pages(), QStringLiteral("معين")).isEmpty());
}

void TestInvoiceDocumentScreens::missingAccountListed()
{
    const QString invoice = QStringLiteral("8004.101");
    QCOMPARE(status(invoice), 3);
    // Spoils the account setting for every row of this kind, so the sending finds an account
    // missing.
    m_site->db().main().exec(QStringLiteral("UPDATE tFactorSanadAccount SET RefID = 9 WHERE AccountKind = 3"));
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmFactorPOS *>(m_site->open(QStringLiteral("mnuFactor")));
    QVERIFY(screen);
    choose(screen, invoice);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        QTest::mouseClick(screen->cmdSanad, Qt::LeftButton);
        // Exactly two prompts: the question and one closing message. The individual problems go to
        // the report and do not each raise a prompt.
        QCOMPARE(prompts.texts().size(), 2);
        QCOMPARE(prompts.texts().at(1),
                 QStringLiteral("سندي ثبت نشد") + u'\n' + QStringLiteral("اشكالات ارسال در گزارش آمده است"));
    }
    // The setting must be back before invoiceDocumentScreen(), which posts this same invoice for
    // real and needs the account.
    m_site->db().main().exec(QStringLiteral("UPDATE tFactorSanadAccount SET RefID = 0 WHERE AccountKind = 3"));
    QCOMPARE(status(invoice), 3);
    QCOMPARE(documentsOf(invoice), 0);
    reports::ReportWindow *report = reportTitled(QStringLiteral("گزارش ارسال سند"));
    QVERIFY(report);
    const QStringList problems = testsupport::columnBelow(report->Pages(), QStringLiteral("عنوان اشكال"));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("معين")), qPrintable(problems.first()));
}

void TestInvoiceDocumentScreens::invoiceDocumentScreen()
{
    // Three days: supplier 1 on the first two, supplier 6 on the first.
    const int year = m_today.left(4).toInt();
    // Eight-digit dates with padded month and day sort as text in calendar order, which the
    // BETWEEN query further down depends on. The third day gets no invoice here, so the range also
    // covers a day with nothing to post.
    const QString d1 = jalali::compose8(year, 2, 1), d2 = jalali::compose8(year, 2, 2),
                  d3 = jalali::compose8(year, 2, 3);
    // Sets status and date together, since the screen needs both to match. It also pulls 8003.101
    // back from the day disabledAccountPostsNothing() gave it.
    const auto set = [this](const char *invoice, int status, const QString &date) {
        m_site->db().main().exec(QStringLiteral("UPDATE tFactor SET Res4f = ?, Date = ? WHERE FactorSN = ?"),
                                 {QString::number(status), date, kv(QString::fromLatin1(invoice))});
    };
    set("8003.101", 3, d1);
    set("8008.101", 3, d1);
    set("8004.101", 3, d2);
    // Supplier 6, paid in cash at Tehran, is also one of its own suppliers here.
    m_site->db().main().exec(
        QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                       " VALUES (52001.101, 1.101, 6.101, 1)"));

    QVERIFY(m_site->loginAs(106));
    testsupport::checkMenuOpensScreen(QStringLiteral("mnuSanad"), QStringLiteral("frmSanad"),
                                      QStringLiteral("صدور سند حسابداري"));
    // A check that fails inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    auto *screen = qobject_cast<frmSanad *>(m_site->open(QStringLiteral("mnuSanad")));
    QVERIFY(screen);
    QCOMPARE(screen->txtFromDate->DateString(), m_today.left(4) + QStringLiteral("0101"));
    QCOMPARE(screen->txtToDate->DateString(), m_today);
    // The unit's active suppliers, none checked.
    QCOMPARE(screen->grdParties->rowCount(),
             stored(QStringLiteral("SELECT COUNT(*) FROM vw_k_Peymankar WHERE KelvandarID = 1.101")).toInt());
    QVERIFY(screen->CheckedParties().isEmpty());

    // Refused: no party; then years that differ.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
        // Comparing the whole list proves that the refusal was the only prompt and the question
        // whether to send was never reached.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("طرف سندي انتخاب نشده")});
    }
    int row1 = -1, row6 = -1;
    for (int r = 0; r < screen->grdParties->rowCount(); ++r) {
        const Key key = Key::fromVariantOrZero(screen->grdParties->item(r, 3)->data(Qt::UserRole));
        if (key == Key::parse(u"1.101").value())
            row1 = r;
        if (key == Key::parse(u"6.101").value())
            row6 = r;
    }
    // -1 means the supplier was not in the grid. Both rows are used as indexes below, so the test
    // stops here if either is missing.
    QVERIFY(row1 >= 0 && row6 >= 0);
    QTest::mouseClick(screen->cmdCheckAll, Qt::LeftButton);
    QCOMPARE(screen->CheckedParties().size(), screen->grdParties->rowCount());
    // Clearing all the checks first leaves exactly the two suppliers checked next.
    QTest::mouseClick(screen->cmdUncheckAll, Qt::LeftButton);
    screen->grdParties->item(row1, 0)->setCheckState(Qt::Checked);
    screen->grdParties->item(row6, 0)->setCheckState(Qt::Checked);
    // From the twelfth month of last year to the second month of this one: the dates are in the
    // right order and parties are checked, so only the change of year can cause the refusal.
    screen->txtFromDate->SetDateString(jalali::compose8(year - 1, 12, 1));
    screen->txtToDate->SetDateString(d1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("سال از تاريخ با سال تا تاريخ مغايرت دارد ")});
    }

    // The preview shows what the sending will post: the two parties' lines.
    screen->txtFromDate->SetDateString(d1);
    screen->txtToDate->SetDateString(d3);
    QTest::mouseClick(screen->cmdView, Qt::LeftButton);
    reports::ReportWindow *preview = reportTitled(QStringLiteral("مشاهده اسناد مالي"));
    QVERIFY(preview);
    // One entry for each party, not for each invoice: supplier 1 has invoices on two days but
    // still counts once.
    QCOMPARE(preview->Pages().contents.size(), 2);
    closeReports();

    // Three days, two parties: posted in order, each posted invoice recorded
    // as issued.
    const QString documents = QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad");
    // Earlier tests may have posted documents already, so the checks below look at the difference
    // from this count.
    const int before = stored(documents).toInt();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
        QCOMPARE(prompts.texts().value(0), QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟"));
        QVERIFY(prompts.prompts().at(0).flags & DefaultButton2);
        // The three documents named by their numbers.
        const db::RecordSet numbers = m_site->db().main().query(QStringLiteral(
            "SELECT SanadNo FROM SornikaFinanceDataBase.Sanad ORDER BY SanadYear DESC, SanadNo DESC LIMIT 3"));
        QCOMPARE(numbers.rowCount(), 3);
        // The query returns the newest number first, so the rows are read backwards. If it gives
        // 7, 6, 5, the message must name 5, 6, 7, the order of posting.
        QCOMPARE(prompts.texts().value(1),
                 QStringLiteral("اسناد حسابداري شماره %1، %2، %3 ثبت شدند")
                     .arg(numbers.text(2, u"SanadNo"), numbers.text(1, u"SanadNo"), numbers.text(0, u"SanadNo")));
    }
    QCOMPARE(stored(documents).toInt() - before, 3);
    const db::RecordSet order =
        m_site->db().main().query(QStringLiteral("SELECT SanadDate, Sharh FROM SornikaFinanceDataBase.Sanad"
                                                 " WHERE SanadDate BETWEEN ? AND ? ORDER BY SanadYear, SanadNo"),
                                  {d1, d3});
    // Sorted by document number, the dates must come out as first day, first day, second day,
    // which shows that numbers were given in date order. The description of the first document
    // then shows that supplier 1 went before supplier 6 on the shared day.
    QCOMPARE(order.rowCount(), 3);
    QCOMPARE(order.text(0, u"SanadDate"), d1);
    QCOMPARE(order.text(1, u"SanadDate"), d1);
    QCOMPARE(order.text(2, u"SanadDate"), d2);
    QCOMPARE(order.text(0, u"Sharh"), QStringLiteral("خريد كالا از ") + screen->grdParties->item(row1, 2)->text());
    QCOMPARE(status(QStringLiteral("8003.101")), 4);
    QCOMPARE(status(QStringLiteral("8004.101")), 4);
    // The progress bar and its label are put away once the sending ends.
    QVERIFY(!screen->prgSend->isVisible());
    QVERIFY(screen->lblProgress->text().isEmpty());
    QVERIFY(!reportTitled(QStringLiteral("گزارش ارسال سند")));

    // A rerun finds nothing left to post, and says so.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
        // The message is this one line alone, without the pointer to a report that
        // missingAccountListed() expects: having nothing left to post does not count as a problem.
        QCOMPARE(prompts.texts().value(1), QStringLiteral("سندي ثبت نشد"));
    }
    QCOMPARE(stored(documents).toInt() - before, 3);
    QVERIFY(!reportTitled(QStringLiteral("گزارش ارسال سند")));
}

// The class is declared in this source file, so the moc output has to be included at its end for
// the slots to be found and run.
QTEST_MAIN(TestInvoiceDocumentScreens)
#include "tst_invoicedocumentscreens.moc"
