// The petty-cash screens driven offscreen as the demo's petty-cash user (an
// accountant) on the demo's petty-cash invoices and settlements: the two
// menu items; the settlement register's invoice list (final invoices only,
// no store invoice), a settlement of two final invoices left by "No" and
// made final by "Yes", then locked and its invoices printed to PDF; the
// holder dialog; the petty-cash invoices' list and a status set by hand; a
// settlement's invoice line changed in its grid (its remark; an invoice of
// another settlement refused), and offered no change without the right.

#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "invoices/screens/frmFactorTankhah.h"
#include "invoices/screens/frmFundDlg.h"
#include "invoices/Settlements.h"
#include "invoices/screens/frmTankhah.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Values.h"
#include "reports/rptPublic.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "reports/ReportWindow.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace db;

namespace {

// Wraps a key written as text in a QVariant, the form in which field values and SQL parameters are
// passed. The text must parse, as value() is taken without a check.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// The same key unwrapped, for comparisons and for calls that take a Key.
Key k(QStringView text)
{
    return Key::parse(text).value();
}

// The user behind every login in these tests. settlementLineChanged takes a right from this same
// user, so a test placed after it would run without that right.
constexpr int kAccountant = 106;

// Positions `view` on the row whose `column` holds `key`; false when none.
bool goTo(CXDataView *view, const QString &column, const QString &key)
{
    // Grid rows count from 1 to DataRows(), both included.
    for (int r = 1; r <= view->DataRows(); ++r)
        if (Key::fromVariantOrZero(view->FieldValue(column, r)) == k(key)) {
            // The row becomes the grid's current one. Callers rely on this: the buttons, Edit()
            // and the lines' view they check next all go by the current row. The first match wins.
            view->Grid()->SetRow(r);
            return true;
        }
    // Without a match the current row stays as it was, so callers wrap the call in QVERIFY instead
    // of going on with the wrong row.
    return false;
}

// Gives the texts in list order with duplicates kept, so that callers can check both for a text
// and for the number of entries.
QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The open window of type T, shown on its own or in the main window.
template<class T>
T *openWindow()
{
    // allWidgets() also returns hidden widgets and promises no order. With two windows of type T
    // alive either could be returned, so a caller should delete its window when done with it.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}

} // namespace

// The tests share one session and one database, and QtTest runs them in the order of their
// declaration. Some changes stay: settlement 351 becomes final, then TF-62003 does, and the update
// right goes last. The order therefore matters: settlementMadeFinalAndPrinted expects TF-62003 to
// be missing from the offered invoices, which holds only until pettyCashInvoiceSetFinalByHand has
// made it final.
class TestPettyCashScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs after each test and each data row, also when a QVERIFY has returned early, so the next
    // one doesn't start with an old screen. Some tests close the window themselves first, so
    // closeWindow() must accept being called again.
    void cleanup() { m_site->closeWindow(); }
    void menuItems_data();
    void menuItems();
    void settlementMadeFinalAndPrinted();
    void holderDialog_data();
    void holderDialog();
    void pettyCashInvoiceSetFinalByHand();
    void pettyCashHeaderChecks_data();
    void pettyCashHeaderChecks();
    void pettyCashListBounds();
    void pettyCashLineSaved_data();
    void pettyCashLineSaved();
    void pettyCashInvoicePrinted();
    void settlementLineChanged();

private:
    // Reads one value straight from the database, past the screen and its records. A null value
    // comes back as an empty string, which pettyCashLineSaved uses to tell that no line was
    // stored.
    QString stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params).toString().trimmed();
    }

    // Built in initTestCase and dropped in cleanupTestCase, so logins change between tests while
    // the database and what was written to it remain.
    std::unique_ptr<testsupport::LoggedIn> m_site;
};

void TestPettyCashScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_pettycashscreens"));
}

void TestPettyCashScreens::cleanupTestCase()
{
    m_site.reset();
}

void TestPettyCashScreens::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("settlements") << "mnuTankhah"
                                 << "frmTankhah"
                                 << "اطلاعات تنخواه";
    // The leading space is part of the expected caption.
    QTest::newRow("petty-cash invoices") << "mnuFactorTankhah"
                                         << "frmFactorTankhah"
                                         << " فاكتورها - مربوط به تنخواه";
}

void TestPettyCashScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QVERIFY(m_site->loginAs(kAccountant));
    testsupport::checkMenuOpensScreen(item, form, caption);
}

// Walks from the final settlement to the temporary one, fills it, makes it final and prints it.
// The lines' view follows the row set in the settlements' grid. Nothing is put back afterwards:
// settlement 62002.101 stays final with two invoices.
void TestPettyCashScreens::settlementMadeFinalAndPrinted()
{
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmTankhah *>(m_site->open(QStringLiteral("mnuTankhah")));
    QVERIFY(screen);
    CXDataView *settlements = screen->DataViewTankhah;
    CXDataView *invoices = screen->DataViewTankhahHa;
    // The final settlement 350: locked, its invoices printed.
    QVERIFY(goTo(settlements, QStringLiteral("TankhahSN"), QStringLiteral("62001.101")));
    // A lock shows in two ways: a disabled button, and AddNew() or Edit() returning false.
    QVERIFY(!screen->cmdNahaei->isEnabled());
    QVERIFY(invoices->CommandEnabled(rowkit::cmdPrint));
    QVERIFY(!invoices->AddNew());
    // The temporary settlement 351 with TF-62002: the list offers the final
    // invoices, not the temporary or void ones nor the store invoices.
    QVERIFY(goTo(settlements, QStringLiteral("TankhahSN"), QStringLiteral("62002.101")));
    // The button and the print command are both the reverse of what they were on settlement 350,
    // so they must be worked out again whenever the current row changes.
    QVERIFY(screen->cmdNahaei->isEnabled());
    QVERIFY(!invoices->CommandEnabled(rowkit::cmdPrint));
    QCOMPARE(invoices->DataRows(), 1);
    QVERIFY(screen->dbcFactorID);
    // The list is checked by number and then by its whole size against a count in SQL, so that an
    // entry nobody named fails too. That count admits a null NoeFactorID separately, because NOT
    // IN yields null for it and would drop the row.
    const QStringList offered = comboTexts(screen->dbcFactorID);
    // The number is searched within each entry's text, and exactly one hit is wanted, which also
    // rules out duplicates. TF-62001 is on offer although settlement 350 already holds it; that is
    // refused only on saving.
    for (const char *number : {"TF-62001", "TF-62002", "TF-62005", "PF-52001"})
        QVERIFY2(offered.filter(QString::fromLatin1(number)).size() == 1, qPrintable(offered.join(u'|')));
    for (const char *number : {"TF-62003", "TF-62004", "PF-52002"})
        QVERIFY2(offered.filter(QString::fromLatin1(number)).isEmpty(), qPrintable(offered.join(u'|')));
    const int storeInvoices =
        stored(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE NoeFactorID = 1.842 AND Res4f = '4'"
                              " AND KelvandarID = 1.101"))
            .toInt();
    // If the unit had no store invoices, their absence from the list would prove nothing.
    QVERIFY(storeInvoices > 0);
    // Nor an invoice a live cheque request pays.
    QCOMPARE(offered.size(),
             int(stored(QStringLiteral("SELECT COUNT(*) FROM tFactor f WHERE f.KelvandarID = 1.101 AND f.Res4f = '4'"
                                       " AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))"
                                       " AND NOT EXISTS (SELECT 1 FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                                       " ON d.DarkhastCheckSN = h.DarkhastCheckID"
                                       " WHERE h.FactorID = f.FactorSN AND d.Vaziyat <> 6)"))
                     .toInt()));
    // TF-62001 stands on the final settlement 350: refused, named.
    {
        // Each step has its own prompts object in its own block, so texts() holds the messages of
        // that step alone.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(invoices->AddNew());
        // Here 62001.101 is the key of invoice TF-62001. Settlement 350 has the same key value in
        // its own table, so the two are easily confused.
        invoices->Fields()(QStringLiteral("FactorID"))->SetValue(kv(u"62001.101"));
        QVERIFY(!invoices->Save());
        QVERIFY2(prompts.texts().join(u' ').contains(QStringLiteral("در تنخواه شماره 350")),
                 qPrintable(prompts.texts().join(u'|')));
        prompts.acknowledgeUnexpected();
        // The refused save leaves the new line open for editing. Aborting drops it, so that the
        // AddNew() below starts a fresh one.
        invoices->RunCommand(rowkit::cmdAbort);
    }
    QVERIFY(invoices->AddNew());
    invoices->Fields()(QStringLiteral("FactorID"))->SetValue(kv(u"62005.101"));
    QVERIFY(invoices->Save());
    QCOMPARE(invoices->DataRows(), 2);

    // "No" (preselected) leaves it; "Yes" makes it final and locks it.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdNo);
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdNahaei")));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا نهايي گردد ؟ ")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("هشدار"));
        // flags combines several settings, so the default button is tested as a bit. The second
        // button is "No", which keeps a hasty Enter from making the settlement final.
        QVERIFY(prompts.prompts().at(0).flags & rowkit::Prompts::DefaultButton2);
        // Read from the database to show that "No" wrote nothing: the status is still 1, where
        // "Yes" turns it into 4.
        QCOMPARE(stored(QStringLiteral("SELECT Vaziyat FROM tTankhah WHERE TankhahSN = 62002.101")),
                 QStringLiteral("1"));
    }
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdNahaei")));
        // One text means that only the question was asked, with no refusal or error after it.
        QCOMPARE(prompts.texts().size(), 1);
    }
    QCOMPARE(stored(QStringLiteral("SELECT Vaziyat FROM tTankhah WHERE TankhahSN = 62002.101")), QStringLiteral("4"));
    // The record held by the view must show the new status as well, without the screen being
    // opened again.
    QCOMPARE(settlements->CurrentRecord().value(u"Vaziyat").toInt(), 4);
    QVERIFY(!screen->cmdNahaei->isEnabled());
    QVERIFY(!settlements->Edit());
    QVERIFY(!invoices->AddNew());
    QVERIFY(invoices->CommandEnabled(rowkit::cmdPrint));

    // The settlement's invoices printed, read back from the PDF.
    invoices->PrintGrid();
    // PrintGrid() hands back no window, so the report is looked up among the application's
    // widgets.
    auto *report = openWindow<reports::rptPublic>();
    QVERIFY(report);
    // The report is still running when PrintGrid() returns. The macro keeps handling events for up
    // to 20 seconds while it waits; the pages are read only once the run is over.
    QTRY_VERIFY_WITH_TIMEOUT(!report->isRunning(), 20000);
    // The directory and the PDF in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(testsupport::pdfText(report->Pages(), dir.filePath(QStringLiteral("settlement.pdf")), &text, &error),
             qPrintable(error));
    // Deleted ahead of the skip, since QSKIP leaves the function at once and the window would
    // otherwise stay behind for later tests.
    delete report;
    // Only the reading of the printed text depends on the external tool; every check above has
    // already run by now.
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    for (const char *number : {"TF-62002", "TF-62005"})
        QVERIFY2(text.contains(QString::fromLatin1(number)), qPrintable(text));
    // TF-62001 belongs to settlement 350, so its absence shows that the print keeps to the current
    // settlement.
    QVERIFY2(!text.contains(QStringLiteral("TF-62001")), qPrintable(text));
}

// "listed" is a marker and not a key: the holder's key isn't known when the table is built, so the
// test takes it from the combo box. "0" stands for the zero key. The last row shows that a choice
// is dropped when the dialog is closed without confirming.
void TestPettyCashScreens::holderDialog_data()
{
    QTest::addColumn<int>("choice");     // the list's row; -1 none
    QTest::addColumn<bool>("confirmed"); // "تائيد" pressed, else closed
    QTest::addColumn<QString>("fund");
    QTest::newRow("a listed holder confirmed") << 0 << true << "listed";
    QTest::newRow("no choice confirmed") << -1 << true << "0";
    QTest::newRow("a holder chosen, the dialog closed") << 0 << false << "0";
}

void TestPettyCashScreens::holderDialog()
{
    QFETCH(int, choice);
    QFETCH(bool, confirmed);
    QFETCH(QString, fund);
    QVERIFY(m_site->loginAs(kAccountant));
    // The dialog is never run modally. Its button and close() are called directly, and FundID is
    // read afterwards from the object, which is still alive.
    frmFundDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("انتخاب تنخواه دار"));
    // Equal counts also mean that the list has no blank entry of its own.
    QCOMPARE(dialog.dbcFund->count(), stored(QStringLiteral("SELECT COUNT(*) FROM vwFundKelvandar")).toInt());
    // An index of -1 clears the selection, which gives the case without a choice.
    dialog.dbcFund->setCurrentIndex(choice);
    if (confirmed)
        dialog.cmdOk->click();
    else
        dialog.close();
    const Key expected = fund == u"listed" ? Key::fromVariantOrZero(dialog.dbcFund->itemData(choice)) : Key();
    QCOMPARE(dialog.FundID, expected);
    // A separate check, because fromVariantOrZero turns unreadable item data into zero, and two
    // zero keys would pass the comparison above.
    if (fund == u"listed")
        QVERIFY(!dialog.FundID.isZero());
}

void TestPettyCashScreens::pettyCashInvoiceSetFinalByHand()
{
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorTankhah *>(m_site->open(QStringLiteral("mnuFactorTankhah")));
    QVERIFY(screen);
    CXDataView *headers = screen->DataViewFactor;
    // Only the unit's petty-cash invoices (family 1).
    QVERIFY(headers->DataRows() >= 5);
    // The family is looked up in the table for each listed key, so the check doesn't depend on
    // what the grid shows.
    for (int r = 1; r <= headers->DataRows(); ++r)
        QCOMPARE(stored(QStringLiteral("SELECT Res2f FROM tFactor WHERE FactorSN = ?"),
                        {headers->FieldValue(QStringLiteral("FactorSN"), r)}),
                 QStringLiteral("1"));
    QVERIFY(screen->fraVaziat->isEnabled());
    QVERIFY(!screen->cmdNahaei->isVisible());
    // No operations rows or receipt links beside the lines.
    QVERIFY(!screen->fraAmaliat->isVisible());
    QVERIFY(!screen->cmdSumResid->isVisible());
    // The temporary TF-62003 saved final by hand on its status frame: the
    // row locks for the accountant.
    QVERIFY(goTo(headers, QStringLiteral("FactorSN"), QStringLiteral("62003.101")));
    QVERIFY(headers->Edit());
    headers->Fields()(QStringLiteral("Res4f"))->SetValue(QStringLiteral("4"));
    {
        // No answer is scripted, as this save should ask nothing.
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(headers->Save());
    }
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = 62003.101")), QStringLiteral("4"));
    // The payable amount shown again after the save, grouped.
    auto *payable = qobject_cast<QLineEdit *>(headers->Fields()(QStringLiteral("Mablagh"))->Component());
    QVERIFY(payable);
    QCOMPARE(payable->text(), QStringLiteral("950,000"));
    // The lock covers both the invoice and its lines: the header can't be edited and no line can
    // be added.
    QVERIFY(!headers->Edit());
    QVERIFY(!screen->DataViewFactorHa->AddNew());
    // A new invoice saved final without a line is refused.
    QVERIFY(headers->AddNew());
    rowkit::FieldCollection &f = headers->Fields();
    f(QStringLiteral("FactorNO"))->SetValue(QStringLiteral("TF-NEW"));
    // Today by the server's clock, so that the check against future dates doesn't get in the way
    // of the refusal tested here.
    f(QStringLiteral("Date"))->SetValue(db::serverToday(m_site->db().main()));
    f(QStringLiteral("SaderKonandehID"))->SetValue(kv(u"2.101"));
    f(QStringLiteral("Res4f"))->SetValue(QStringLiteral("4"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!headers->Save());
        QVERIFY2(prompts.texts().join(u'|').contains(QStringLiteral("فاکتور بدون رديف فاکتور نهايي نمي گردد.")),
                 qPrintable(prompts.texts().join(u'|')));
        prompts.acknowledgeUnexpected();
    }
    headers->RunCommand(rowkit::cmdAbort);
    // The refusal must come before anything is written; a count of 0 shows that no header without
    // lines was left in the table.
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE FactorNO = 'TF-NEW'")), QStringLiteral("0"));
}

void TestPettyCashScreens::pettyCashHeaderChecks_data()
{
    QTest::addColumn<int>("date");     // days from today; 99: left empty
    QTest::addColumn<int>("delivery"); // days from today
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("dated today") << 0 << 0 << QStringList{};
    QTest::newRow("no date") << 99 << 0 << QStringList{QStringLiteral(" تاريخ فاکتور وارد نشده است.")};
    QTest::newRow("dated tomorrow") << 1 << 0 << QStringList{QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است.")};
    // Both messages are expected from a single save, in this order, so the checks must go on after
    // the first one fails.
    QTest::newRow("delivered tomorrow, dated tomorrow")
        << 1 << 1
        << QStringList{QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است."),
                       QStringLiteral("تاريخ تحويل فاكتور از تاريخ روز جلوتر است.")};
}

// Sets the two dates on a new invoice and compares the messages of one save, in order, with those
// of the data row. The save must succeed exactly when no message is expected.
void TestPettyCashScreens::pettyCashHeaderChecks()
{
    QFETCH(int, date);
    QFETCH(int, delivery);
    QFETCH(QStringList, messages);
    // Taken from the server, so that a test machine with another date doesn't shift what counts as
    // tomorrow.
    const QDate today = m_site->db().main().serverNow().date();
    // Days are added to a real date before it becomes Jalali text of eight digits. Adding to the
    // text would break at the end of a month: the day after 14030131 is 14030201, not 14030132.
    const auto day = [&](int days) { return jalali::compose8(jalali::fromQDate(today.addDays(days))); };
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorTankhah *>(m_site->open(QStringLiteral("mnuFactorTankhah")));
    QVERIFY(screen);
    CXDataView *headers = screen->DataViewFactor;
    QVERIFY(headers->AddNew());
    rowkit::FieldCollection &f = headers->Fields();
    f(QStringLiteral("FactorNO"))->SetValue(QStringLiteral("TF-CHECK"));
    f(QStringLiteral("SaderKonandehID"))->SetValue(kv(u"2.101"));
    f(QStringLiteral("Date"))->SetValue(date == 99 ? QString() : day(date));
    f(QStringLiteral("Res3f"))->SetValue(day(delivery));
    testsupport::ScriptedPrompts prompts;
    // One OK for each expected message. A message too many or too few then shows in the comparison
    // of the texts.
    for (qsizetype i = 0; i < messages.size(); ++i)
        prompts.answerButton(rowkit::Prompts::IdOk);
    const bool saved = headers->Save();
    QCOMPARE(prompts.texts(), messages);
    QCOMPARE(saved, messages.isEmpty());
    // After a successful save there is no open edit left to abort.
    if (!saved)
        headers->RunCommand(rowkit::cmdAbort);
    // The screen is closed before the row it shows is deleted underneath it. The deletion lets the
    // next data row use the same number again, and matches nothing when the save was refused.
    m_site->closeWindow();
    m_site->db().main().exec(QStringLiteral("DELETE FROM tFactor WHERE FactorNO = 'TF-CHECK'"));
}

void TestPettyCashScreens::pettyCashListBounds()
{
    // Petty-cash invoices of next year and of last year, and one of
    // another family of this year.
    Database &d = m_site->db().main();
    const QString today = db::serverToday(d);
    // The first four digits of the date text are the year. For 1403 the three invoices are dated
    // 14040215, 14020215 and 14030215.
    const int year = today.left(4).toInt();
    // Inserts a temporary invoice dated the 15th of the second month, a day that exists in every
    // year. Only year and family vary, so each absence from the list has a single cause.
    const auto add = [&](const char *key, const char *number, int inYear, const char *family) {
        d.exec(
            QStringLiteral(
                "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res2f, Res4f)"
                " VALUES (?, 1.101, 52002.101, ?, ?, 2.101, ?, '1')"),
            {kv(QString::fromLatin1(key)), QString::fromLatin1(number),
             QString::number(inYear) + QStringLiteral("0215"), QString::fromLatin1(family)});
    };
    add("62091.101", "TF-NEXT", year + 1, "1");
    add("62092.101", "TF-LAST", year - 1, "1");
    add("62093.101", "TU-THIS", year, "2");
    // The screen is opened after the inserts, so that its first list could already hold the three
    // rows.
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorTankhah *>(m_site->open(QStringLiteral("mnuFactorTankhah")));
    QVERIFY(screen);
    // Reads the grid anew on each call, since the list changes once the start date is applied.
    const auto listed = [screen] {
        QStringList numbers;
        for (int r = 1; r <= screen->DataViewFactor->DataRows(); ++r)
            numbers << screen->DataViewFactor->FieldValue(QStringLiteral("FactorNO"), r).toString();
        return numbers;
    };
    // An invoice known to be listed comes first; with an empty list the three absences below would
    // mean nothing.
    QVERIFY(listed().contains(QStringLiteral("TF-62001")));
    QVERIFY(!listed().contains(QStringLiteral("TF-NEXT")));
    QVERIFY(!listed().contains(QStringLiteral("TF-LAST")));
    // This one is dated in the current year, so it is the family that keeps it out. It must stay
    // out after the period is widened too.
    QVERIFY(!listed().contains(QStringLiteral("TU-THIS")));
    // "انتخاب" from the first of last year: no upper bound any more.
    screen->txtFromDate->setText(QString::number(year - 1) + QStringLiteral("0101"));
    QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdFromDate")));
    // For 1403 the list now starts at 14020101, before both 14020215 and 14040215.
    QVERIFY2(listed().contains(QStringLiteral("TF-NEXT")), qPrintable(listed().join(u' ')));
    QVERIFY(listed().contains(QStringLiteral("TF-LAST")));
    QVERIFY(!listed().contains(QStringLiteral("TU-THIS")));
    d.exec(QStringLiteral("DELETE FROM tFactor WHERE FactorSN IN (62091.101, 62092.101, 62093.101)"));
}

// Each refused row leaves out exactly one of goods, unit and amount, which ties the message to
// that field. Missing goods and a missing unit share one message.
void TestPettyCashScreens::pettyCashLineSaved_data()
{
    QTest::addColumn<bool>("goods");
    QTest::addColumn<bool>("unit");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal"); // empty: saved
    QTest::newRow("without an amount") << true << true << ""
                                       << "رديف فاكتور بايد قيمت کل داشته باشد.";
    QTest::newRow("without a unit") << true << false << "120000"
                                    << "نام كالا يا واحد آن خالي ميباشد";
    QTest::newRow("without goods") << false << true << "120000"
                                   << "نام كالا يا واحد آن خالي ميباشد";
    QTest::newRow("goods, unit and amount typed") << true << true << "120000"
                                                  << "";
}

void TestPettyCashScreens::pettyCashLineSaved()
{
    QFETCH(bool, goods);
    QFETCH(bool, unit);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    Database &d = m_site->db().main();
    // The test uses an invoice of its own, so the demo invoices keep their lines. It copies the
    // date of TF-62001, which the list shows on opening, and has status 1, because a final invoice
    // would accept no line.
    d.exec(QStringLiteral(
        "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res2f, Res4f)"
        " SELECT 62094.101, 1.101, 52002.101, 'TF-LINES', Date, 2.101, '1', '1' FROM tFactor WHERE FactorSN = 62001.101"));
    // The order makes every run pick the same item, and the unit is the one stored with that item.
    const RecordSet item =
        d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorTankhah *>(m_site->open(QStringLiteral("mnuFactorTankhah")));
    QVERIFY(screen);
    QVERIFY(goTo(screen->DataViewFactor, QStringLiteral("FactorSN"), QStringLiteral("62094.101")));
    CXDataView *lines = screen->DataViewFactorHa;
    QVERIFY(lines->AddNew());
    rowkit::FieldCollection &f = lines->Fields();
    // A field to be left out isn't touched at all, as when the user never fills it in.
    if (goods)
        f(QStringLiteral("KalaID"))->SetValue(item.value(0, u"KalaSN"));
    if (unit)
        f(QStringLiteral("VahedeSanjeshID"))->SetValue(item.value(0, u"VahedeSanjeshID"));
    // SetText enters the value as typed text, unlike the SetValue calls above, so its conversion
    // is covered as well.
    f(QStringLiteral("Tedad"))->SetText(QStringLiteral("2"));
    if (!amount.isEmpty())
        f(QStringLiteral("GheymateVahed"))->SetText(amount);
    testsupport::ScriptedPrompts prompts;
    if (!refusal.isEmpty())
        prompts.answerButton(rowkit::Prompts::IdOk);
    const bool saved = lines->Save();
    // The local name hides the member function, hence the call through this.
    const QString stored =
        this->stored(QStringLiteral("SELECT GheymateVahed FROM tFactorHa WHERE FactorID = 62094.101"));
    if (refusal.isEmpty()) {
        QVERIFY(saved);
        // Parsed first, so the way the column writes its decimals doesn't matter; unreadable text
        // becomes zero and fails the comparison. With a quantity of 2 the stored amount is still
        // 120000, neither doubled nor halved.
        QCOMPARE(Decimal::parse(stored).value_or(Decimal()).toString(), QStringLiteral("120000"));
    } else {
        QVERIFY(!saved);
        QCOMPARE(prompts.texts(), QStringList{refusal});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
        // Empty means that the refused line never reached the table.
        QVERIFY(stored.isEmpty());
        lines->RunCommand(rowkit::cmdAbort);
    }
    m_site->closeWindow();
    // Every data row inserts the same key, so this invoice must be gone before the next one
    // starts.
    d.exec(QStringLiteral("DELETE FROM tFactor WHERE FactorSN = 62094.101"));
}

// The lines' print shows the invoice form of the current petty-cash invoice.
void TestPettyCashScreens::pettyCashInvoicePrinted()
{
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorTankhah *>(m_site->open(QStringLiteral("mnuFactorTankhah")));
    QVERIFY(screen);
    QVERIFY(goTo(screen->DataViewFactor, QStringLiteral("FactorSN"), QStringLiteral("62001.101")));
    // Nothing is scripted: printing must open its window without asking, which the check after the
    // command confirms.
    testsupport::ScriptedPrompts unexpected;
    screen->DataViewFactorHa->RunCommand(rowkit::cmdPrint);
    QVERIFY(!unexpected.hadUnexpected());
    const QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    // A report window left open in the main window by an earlier test would be counted here too.
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *printed = windows.first();
    QCOMPARE(printed->layout().name, QStringLiteral("dsr_Factors_Full"));
    QCOMPARE(printed->Tag, QStringLiteral("چاپ فرم فاكتور"));
    // Events are handled while waiting, for up to 20 seconds. The error text and the pages are
    // looked at only after the run has ended.
    QVERIFY(QTest::qWaitFor([printed] { return !printed->isRunning(); }, 20000));
    QVERIFY2(printed->lastError().isEmpty(), qPrintable(printed->lastError()));
    // The text comes from the report's pages directly, so this check needs no external tool and is
    // never skipped.
    QVERIFY(testsupport::pageTexts(printed->Pages()).contains(QStringLiteral("TF-62001")));
}

// Last: it takes the accountant's update right on the settlements' lines.
void TestPettyCashScreens::settlementLineChanged()
{
    db::Database &db = m_site->db().main();
    // Returns an SQL condition with its parameters. The alias passed in must match the one in the
    // query below, where the condition replaces %1.
    const invoices::Fragment offered = invoices::settlements::offeredInvoices(k(u"1.101"), QStringLiteral("f"));
    // Invoices already on a settlement can be among those offered, as TF-62001 is, yet saving them
    // is refused; NOT EXISTS leaves them out. MIN gives null when no invoice is left, which the
    // next check catches.
    const QVariant free = db.scalar(QStringLiteral("SELECT MIN(f.FactorSN) FROM tFactor f WHERE %1 AND NOT EXISTS"
                                                   " (SELECT 1 FROM tTankhahHa h WHERE h.FactorID = f.FactorSN)")
                                        .arg(offered.text),
                                    offered.params);
    QVERIFY(!free.isNull());
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmTankhah *>(m_site->open(QStringLiteral("mnuTankhah")));
    QVERIFY(screen);
    CXDataView *settlements = screen->DataViewTankhah;
    CXDataView *invoices = screen->DataViewTankhahHa;
    testsupport::ScriptedPrompts prompts;
    QVERIFY(settlements->RunCommand(rowkit::cmdNew));
    settlements->Fields()(QStringLiteral("TankhahNo"))->SetValue(QStringLiteral("777"));
    settlements->Fields()(QStringLiteral("TankhahDate"))->SetValue(db::serverToday(db));
    QVERIFY2(settlements->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    // Kept as text because the screen is closed later, and the settlement has to be found again
    // after the second login.
    const QString settlement = Key::fromVariantOrZero(settlements->CurrentRecord().value(u"TankhahSN")).toString();
    QVERIFY(invoices->RunCommand(rowkit::cmdNew));
    invoices->Fields()(QStringLiteral("FactorID"))->SetValue(free);
    QVERIFY2(invoices->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    // The line's own key, with which the table is queried after each change.
    const QVariant line = invoices->CurrentRecord().value(u"TankhahHaSN");

    // Its remark typed again and saved.
    QVERIFY(invoices->RunCommand(rowkit::cmdEdit));
    // Only the remark changes. The line's invoice is on a settlement by now, namely this one, so
    // the save also shows that a line isn't refused because of itself.
    invoices->Fields()(QStringLiteral("Tozih"))->SetValue(QStringLiteral("فاكتور خريد نقدي"));
    QVERIFY2(invoices->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(stored(QStringLiteral("SELECT Tozih FROM tTankhahHa WHERE TankhahHaSN = ?"), {line}),
             QStringLiteral("فاكتور خريد نقدي"));
    // An invoice of the final settlement 350 chosen instead: refused, named.
    QVERIFY(invoices->RunCommand(rowkit::cmdEdit));
    invoices->Fields()(QStringLiteral("FactorID"))->SetValue(kv(u"62001.101"));
    // Scripted just before the one save that should be refused; the saves above had no answer
    // waiting.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!invoices->RunCommand(rowkit::cmdSave));
    QVERIFY2(prompts.texts().join(u' ').contains(QStringLiteral("در تنخواه شماره 350")),
             qPrintable(prompts.texts().join(u'|')));
    prompts.acknowledgeUnexpected();
    invoices->RunCommand(rowkit::cmdAbort);
    // After the refusal the stored line must still point to its first invoice.
    QCOMPARE(Key::fromVariantOrZero(
                 db.scalar(QStringLiteral("SELECT FactorID FROM tTankhahHa WHERE TankhahHaSN = ?"), {line})),
             Key::fromVariantOrZero(free));
    m_site->closeWindow();

    // Without the update right, no change is offered.
    testsupport::takeFlag(db, kAccountant, "tTankhahHa", "Upd");
    QVERIFY(m_site->loginAs(kAccountant));
    // The screen is assigned again because the earlier window was closed. The variables
    // settlements and invoices still point into that old window, so the checks below go through
    // screen instead.
    screen = qobject_cast<frmTankhah *>(m_site->open(QStringLiteral("mnuTankhah")));
    QVERIFY(screen);
    QVERIFY(goTo(screen->DataViewTankhah, QStringLiteral("TankhahSN"), settlement));
    // With one line present, the refused edit can't be put down to an empty list.
    QCOMPARE(screen->DataViewTankhahHa->DataRows(), 1);
    // The access is a set of bits, and only the update bit is tested here.
    QVERIFY(!(screen->DataViewTankhahHa->DataView()->EffectiveAccess() & rowkit::accUpdate));
    QVERIFY(!screen->DataViewTankhahHa->RunCommand(rowkit::cmdEdit));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPettyCashScreens)
#include "tst_pettycashscreens.moc"
