// The cheque request screen from the main menu, driven offscreen on the
// demo's requests: the accountant (106) adds a line and a deduction to the
// draft, confirms it (its pay order appears in the treasury's view), reads the
// treasury's state, returns it to draft, confirms it again (still one pay
// order), keeps it confirmed when the reason dialog is dismissed and voids
// it with a reason; the procurement expert (104) only looks. The
// deductions' document box offers the documents of the kind chosen and
// prices the one chosen; leaving the supplier box shows his settlement
// days; a new line of a request without a supplier says so.

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "payments/ChequeRequestRules.h"
#include "payments/screens/frmDarkhastCheck.h"
#include "payments/screens/frmDialog.h"
#include "platform/os/Clock.h"
#include "platform/os/PeerLogin.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Turns key text such as "1.101" into the variant form that SQL parameters, fields and combo data
// take. The parse result is unwrapped without a test, so pass only well-formed keys.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }

// The demo's draft request 360 and its confirmed request 361.
const QString kDraft = QStringLiteral("64001.101"), kConfirmed = QStringLiteral("64002.101");
// A request of next year, written ahead.
const QString kNextYear = QStringLiteral("64091.999");
// Dates are compact year-month-day text. This one is the first day of 1405, so requests dated
// 14050301 and 14050303 fall after it.
const QString kChosenBound = QStringLiteral("14050101");

} // namespace

// Drives the cheque request screen through one logged-in site and one database that all the test
// functions share. Qt Test runs the slots in the order declared, and rows added or changed by one
// test are still there for the next. A new test should therefore insert its own request, or take
// account of what the earlier ones did to 360.
class TestChequeRequestScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void menuOpensTheScreen_data();
    void menuOpensTheScreen();
    // Has to run before accountantsRoad: it expects one line and one deduction on request 360, and
    // that test adds a second of each.
    void expertOnlyLooks();
    void accountantsRoad();
    void treasuryModes_data();
    void treasuryModes();
    void chequeBoxesFollowTheCostType();
    void openingBound_data();
    void openingBound();
    void deductionsOfferedAndPriced();
    void settlementDaysFollowTheSupplierBox();
    void newLineWithoutSupplier();

private:
    void loginAs(int user);
    frmDarkhastCheck *openOn(const QString &request);
    // Reads straight from the database, so a check made with it shows what was really saved and
    // not what the screen displays.
    QVariant stored(const QString &sql, const QVariantList &params = {}) { return m_site->db().main().scalar(sql, params); }
    // The states met in these tests are 1 for a draft, 2 for confirmed and 6 for voided. A request
    // that doesn't exist gives 0, because an empty variant converts to 0.
    int status(const QString &request)
    {
        return stored(QStringLiteral("SELECT Vaziyat FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                      {QVariant::fromValue(Key::parse(request).value())})
            .toInt();
    }
    // Counts the pay orders in the treasury's view whose number equals the one the payment rules
    // derive for the request. With liveOnly the voided ones (Ebtaled other than 0) are left out;
    // without it they count too, which shows whether confirming twice left an extra order behind.
    int payOrders(const QString &request, bool liveOnly)
    {
        // Both markers are filled by a single arg call, so a percent sign inside the inserted SQL
        // can't be mistaken for a marker. The cast is there because the order number expression is
        // compared with OrderNo as a whole number.
        return stored(QStringLiteral("SELECT COUNT(*) FROM _vw_Khazaneh_PayOrder v INNER JOIN tDarkhastCheck d"
                                     " ON CAST(%1 AS BIGINT) = v.OrderNo WHERE d.DarkhastCheckSN = ?%2")
                          .arg(payments::cheques::orderNumberSql(QStringLiteral("d")),
                               liveOnly ? QStringLiteral(" AND v.Ebtaled = 0") : QString()),
                      {QVariant::fromValue(Key::parse(request).value())})
            .toInt();
    }

    // Lives from initTestCase to cleanupTestCase; the logins, windows and queries of the tests all
    // go through it.
    std::unique_ptr<testsupport::LoggedIn> m_site;
};

// Fixes the date before the site is built, then prepares the saved bound and the rows that several
// tests rely on. The fixed date also decides what openingBound expects as "today": 14050923.
void TestChequeRequestScreen::initTestCase()
{
    // 23 Azar 1405, after the demo's requests of Khordad.
    os::Clock::setFakeNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_chequerequestscreen"));
    // The bound the accountant chose last time, so that the list opens on
    // the demo's requests.
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"), kChosenBound);
    // A shortage document of the contractor's party: 4 x 12500 rials.
    db::Database &d = m_site->db().main();
    // The party 8.101 is the contractor for whom the tests write their own drafts. accountantsRoad
    // books this document as a deduction of kind 2.111.
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, TarafeSanadID, Vaziyat)"
                          " VALUES (?, 64090, '14050301', '14050301', 106, ?, 4)"),
           {kv(u"64090.999"), kv(u"8.101")});
    // Only quantity and unit price are stored here. The 50000 expected later has to be worked out
    // from them, which is what the deduction checks prove.
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh, FeeRiali) VALUES (?, ?, 4, 12500)"),
           {kv(u"64090.999"), kv(u"64090.999")});
    // Copies cost type, contractor and unit from request 360, so the new request differs in what
    // matters to openingBound: its date, 14060110, lies past the end of 1405. The INSERT takes its
    // row from the SELECT, so without request 360 it would add nothing and raise no error.
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, DarkhastCheckMablagh,"
                          " HazinehID, PeymankarID, res2f, Vaziyat, KelvandarID)"
                          " SELECT ?, '64091', '14060110', 0, HazinehID, PeymankarID, res2f, 1, KelvandarID FROM tDarkhastCheck"
                          " WHERE DarkhastCheckSN = ?"),
           {kv(kNextYear), kv(kDraft)});
}

void TestChequeRequestScreen::cleanupTestCase()
{
    // The site goes first, while the fixed date still holds, and only then is the clock changed.
    m_site.reset();
    os::Clock::setFakeNow(QDateTime());
}

// Qt Test calls this after each test function and each data row, even when a check failed and the
// function returned early.
void TestChequeRequestScreen::cleanup()
{
    // The hook is static and would outlive the test that set it, so a failure in the middle of
    // accountantsRoad would otherwise leave its scripted reason in force for later tests.
    frmDialog::AnswerHook = nullptr;
    m_site->closeWindow();
}

void TestChequeRequestScreen::loginAs(int user)
{
    // A failing QVERIFY returns from this helper only. The calling test is marked as failed but
    // carries on with its next statement.
    QVERIFY(m_site->loginAs(user));
    // The unit the first form would have chosen: Tehran.
    gKelvandarSN = Key::parse(u"1.101").value();
}

// Opens the screen through its menu entry and moves the list to the request. Returns null when the
// menu gave no such screen, hence the QVERIFY(screen) in the callers.
frmDarkhastCheck *TestChequeRequestScreen::openOn(const QString &request)
{
    auto *screen = qobject_cast<frmDarkhastCheck *>(m_site->open(QStringLiteral("mnuDarkhastCheck")));
    if (!screen)
        return nullptr;
    // Does not tell whether the request is in the list. If the opening bound hides it, another key
    // stays current, so tests that depend on the row compare CurrentKey or a field of the record
    // afterwards.
    screen->DataViewDarkhastCheck->SetCurrentKey(request);
    return screen;
}

void TestChequeRequestScreen::menuOpensTheScreen_data()
{
    QTest::addColumn<int>("user");
    QTest::newRow("accountant") << 106;
    QTest::newRow("procurement expert") << 104;
}

void TestChequeRequestScreen::menuOpensTheScreen()
{
    QFETCH(int, user);
    loginAs(user);
    testsupport::checkMenuOpensScreen(QStringLiteral("mnuDarkhastCheck"), QStringLiteral("frmDarkhastCheck"),
                                      QStringLiteral("درخواست چك"));
}

void TestChequeRequestScreen::expertOnlyLooks()
{
    loginAs(104);
    frmDarkhastCheck *screen = openOn(kDraft);
    QVERIFY(screen);
    // Proves that the screen stands on request 360 before its rows are counted and its buttons
    // judged.
    QCOMPARE(screen->DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckNO").toString(), QStringLiteral("360"));
    QCOMPARE(screen->DataViewDarkhastCheckHa->DataRows(), 1);
    QCOMPARE(screen->DVDarkhastCheckHaBes->DataRows(), 1);
    // The accountant finds the confirm button enabled on this same draft, so what disables it here
    // is the user and not the state of the request.
    QVERIFY(!screen->cmdDarkhastCheckTaeed->isEnabled());
    QVERIFY(!screen->cmdDarkhastCheckEbtal->isEnabled());
    QVERIFY(!screen->cmdVaziatDarkhast->isEnabled());
    // Returning to draft makes sense only for a confirmed request, so that button has to be judged
    // on 361; on the draft it would be disabled for the accountant as well.
    screen->DataViewDarkhastCheck->SetCurrentKey(kConfirmed);
    QVERIFY(!screen->cmdDarkhastCheckMovaghat->isEnabled());
    QVERIFY(!screen->cmdDarkhastCheckEbtal->isEnabled());
}

// One long road in which each step needs the state left by the one before: 1 to 2, back to 1,
// again to 2, then 6. It leaves request 360 voided, with two lines and two deductions.
void TestChequeRequestScreen::accountantsRoad()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kDraft);
    QVERIFY(screen);
    // The draft's amount is its line less its deduction.
    QCOMPARE(Decimal::fromVariantOrZero(screen->DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckMablagh")),
             Decimal::fromWhole(59699200));
    QVERIFY(screen->cmdDarkhastCheckTaeed->isEnabled());
    QVERIFY(!screen->cmdDarkhastCheckMovaghat->isEnabled());

    // A second line on the contract: the amount proposed is what is left of
    // it; a smaller amount is saved.
    CXDataView *lines = screen->DataViewDarkhastCheckHa;
    QVERIFY(lines->AddNew());
    // The contract is set before the amount because choosing it brings the proposal; the 1000000
    // that follows replaces it. The other way round, the proposal could overwrite the amount.
    lines->Fields()(QStringLiteral("GharardadID"))->SetValue(kv(u"64001.101"));
    lines->Fields()(QStringLiteral("Mablagh"))->SetValue(QVariant::fromValue(Decimal::fromWhole(1000000)));
    QVERIFY(lines->Save());
    QCOMPARE(lines->DataRows(), 2);
    // The shortage document as a deduction, valued on the server.
    CXDataView *deductions = screen->DVDarkhastCheckHaBes;
    QVERIFY(deductions->AddNew());
    // The kind comes before the document, since the documents on offer depend on it. No amount is
    // set here: the 50000 must come from the document itself.
    deductions->Fields()(QStringLiteral("kosooratID"))->SetValue(kv(u"2.111"));
    deductions->Fields()(QStringLiteral("SanadID"))->SetValue(kv(u"64090.999"));
    QVERIFY(deductions->Save());
    QCOMPARE(deductions->DataRows(), 2);
    // Saving a line or a deduction must also bring the stored header amount up to date: 59699200 +
    // 1000000 - 50000 = 60649200.
    QCOMPARE(Decimal::fromVariantOrZero(stored(QStringLiteral("SELECT DarkhastCheckMablagh FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                                               {kv(kDraft)})),
             Decimal::fromWhole(59699200 + 1000000 - 50000));
    {
        // Each action gets a script of its own, ended by the block, so answers and recorded
        // prompts don't carry over to the next click.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        screen->cmdDarkhastCheckTaeed->click();
    }
    QCOMPARE(status(kDraft), 2);
    QCOMPARE(payOrders(kDraft, true), 1);
    // The two buttons have changed places compared with the draft: confirming is closed and
    // returning to draft is open.
    QVERIFY(!screen->cmdDarkhastCheckTaeed->isEnabled());
    QVERIFY(screen->cmdDarkhastCheckMovaghat->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        screen->cmdVaziatDarkhast->click();
        // Reading the treasury's state only informs: a single prompt, naming the request by its
        // number and telling that the pay order was received.
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("آخرين وضعيت درخواست چك"));
        QVERIFY(prompts.prompts().at(0).text.contains(QStringLiteral("360")));
        QVERIFY(prompts.prompts().at(0).text.contains(QStringLiteral("دريافت دستور پرداخت")));
    }
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        screen->cmdDarkhastCheckMovaghat->click();
    }
    QCOMPARE(status(kDraft), 1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        screen->cmdDarkhastCheckTaeed->click();
    }
    QCOMPARE(status(kDraft), 2);
    // Voided orders are counted as well here, so the second confirmation may not leave even a
    // cancelled order beside the live one.
    QCOMPARE(payOrders(kDraft, false), 1);
    // A dismissed reason dialog keeps the request confirmed.
    frmDialog::AnswerHook = [](frmDialog &) { return QString(); };
    {
        testsupport::ScriptedPrompts prompts;
        // Yes answers the question whether to void; OK closes the notice that follows when no
        // reason came back from the dialog.
        prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdOk);
        screen->cmdDarkhastCheckEbtal->click();
        QCOMPARE(prompts.prompts().size(), 2);
        QCOMPARE(prompts.prompts().at(1).text, QStringLiteral("دليل ابطال وارد نشده"));
    }
    QCOMPARE(status(kDraft), 2);
    // The reason is returned only if the dialog's own list offers it. Otherwise the answer is
    // empty, which counts as a dismissal, and the check for state 6 below fails.
    frmDialog::AnswerHook = [](frmDialog &d) {
        return d.dbc->findText(QStringLiteral("درخواست تكراري")) >= 0 ? QStringLiteral("درخواست تكراري") : QString();
    };
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        screen->cmdDarkhastCheckEbtal->click();
    }
    QCOMPARE(status(kDraft), 6);
    // The pay order must not stay live once its request is voided.
    QCOMPARE(payOrders(kDraft, true), 0);
    QCOMPARE(stored(QStringLiteral("SELECT res3f FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                    {QVariant::fromValue(Key::parse(kDraft).value())})
                 .toString(),
             QStringLiteral("درخواست تكراري"));
    // Voided is the end of the road: the request can be neither voided again nor returned to
    // draft.
    QVERIFY(!screen->cmdDarkhastCheckEbtal->isEnabled());
    QVERIFY(!screen->cmdDarkhastCheckMovaghat->isEnabled());
}

void TestChequeRequestScreen::treasuryModes_data()
{
    QTest::addColumn<QString>("mode");       // RemoteKhazaneh
    QTest::addColumn<bool>("password");      // the treasury's password is set (the user's own)
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Only the capital letter switches to the remote treasury. With "y" the request is confirmed
    // locally and reaches state 2, without any message, although the remote address is unusable
    // here too.
    QTest::newRow("lower-case y stays local") << "y" << false << 2 << "";
    // Both remote rows expect the request to remain a draft (1), so a failure at the treasury must
    // not leave it half confirmed.
    QTest::newRow("remote treasury unreachable") << "Y" << true << 1 << "ارتباط با سرور خزانه داري برقرار نمي باشد";
    QTest::newRow("remote treasury without its password")
        << "Y" << false << 1
        << "[Khazaneh] Password در تنظيمات سايت (Kelvandar.site.ini) يا تنظيمات كاربر (Kelvandar.logins.ini) داده نشده است";
}

void TestChequeRequestScreen::treasuryModes()
{
    QFETCH(QString, mode);
    QFETCH(bool, password);
    QFETCH(int, status);
    QFETCH(QString, message);
    db::Database &d = m_site->db().main();
    // Forgets the password a previous row stored; without this the row that expects a missing
    // password would find one.
    QFile::remove(os::PeerLogin::path());
    if (password)
        QVERIFY(os::PeerLogin::storePassword(QStringLiteral("Khazaneh"), QStringLiteral("Password"), QStringLiteral("treasury")));
    // Static, so each data row gets a request of its own: 64092, 64093, 64094. With four more rows
    // the count would reach 64098, whose key deductionsOfferedAndPriced inserts itself.
    static int serial = 64091;
    const QString request = QStringLiteral("%1.101").arg(++serial);
    // Dated 14050401, between the saved bound and the end of the year, so the list shows it. The
    // amount of 1000 agrees with the single line added next.
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, DarkhastCheckMablagh,"
                          " HazinehID, PeymankarID, res2f, Vaziyat, KelvandarID) VALUES (?, ?, '14050401', 1000, ?, ?, '1', 1, ?)"),
           {kv(request), QString::number(serial), kv(u"1.111"), kv(u"8.101"), kv(u"1.101")});
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, GharardadID, Mablagh) VALUES (?, ?, ?, 1000)"),
           {kv(request), kv(request), kv(u"64001.101")});
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'RemoteKhazaneh'"), {mode});
    // An address of the same database engine as the test's own, chosen so that connecting fails.
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'RemoteKIP'"),
           {m_site->db().isPostgres() ? QStringLiteral("127.0.0.1:1/none") : QStringLiteral("sqlite:/nonexistent/treasury")});
    loginAs(106);
    frmDarkhastCheck *screen = openOn(request);
    QVERIFY(screen);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        // A refused confirmation shows a notice after the question, so a second answer is needed;
        // a successful one asks only the question.
        if (!message.isEmpty())
            prompts.answerButton(rowkit::Prompts::IdOk);
        screen->cmdDarkhastCheckTaeed->click();
        QCOMPARE(prompts.prompts().size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QCOMPARE(prompts.prompts().at(1).text, message);
    }
    // The local variable fetched from the data row hides the method of the same name, hence the
    // explicit this.
    QCOMPARE(this->status(request), status);
    // The database outlives this test, so the mode is put back for the tests that follow.
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'N' WHERE PreferenceKey = 'RemoteKhazaneh'"));
}

void TestChequeRequestScreen::chequeBoxesFollowTheCostType()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kConfirmed);
    QVERIFY(screen);
    CXDataView *header = screen->DataViewDarkhastCheck;
    QWidget *number = header->Fields()(QStringLiteral("CheckNO"))->Component();
    QVERIFY(number);
    // The cheque number box is closed on a confirmed request, so the cost type has to be tried on
    // a new record.
    QVERIFY(!number->isEnabled());
    QVERIFY(header->AddNew());
    auto *cost = qobject_cast<QComboBox *>(header->Fields()(QStringLiteral("HazinehID"))->Component());
    QVERIFY(cost);
    // The type that opens the box comes first, then the one that closes it, so the second pass
    // shows that the box really closes again and was not simply never opened.
    for (const auto &[type, typed] : {std::pair{QStringLiteral("6.111"), true}, std::pair{QStringLiteral("1.111"), false}}) {
        const int i = cost->findData(kv(type));
        QVERIFY2(i >= 0, qPrintable(type));
        cost->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit cost->activated(i);
        QCOMPARE(number->isEnabled(), typed);
    }
    header->Abort();
}


// The list opens from the saved bound (today when none is valid) to the end
// of the year; "انتخاب" lifts the year's end and saves the box's date.
void TestChequeRequestScreen::openingBound_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("draftListed");      // 360 of 14050301
    QTest::addColumn<bool>("confirmedListed");  // 361 of 14050303
    // With today, 14050923, as the bound, both demo requests of month 03 are too old to be listed.
    QTest::newRow("nothing saved") << QString() << QStringLiteral("14050923") << false << false;
    // There is no month 13, so the saved text is refused and today is used in its place.
    QTest::newRow("not a date") << QStringLiteral("1405/13/01") << QStringLiteral("14050923") << false << false;
    // The bound falls after 360 (14050301) and before 361 (14050303), so exactly one of them is
    // listed.
    QTest::newRow("between the two") << QStringLiteral("14050302") << QStringLiteral("14050302") << false << true;
    QTest::newRow("the year's start") << kChosenBound << kChosenBound << true << true;
}

void TestChequeRequestScreen::openingBound()
{
    QFETCH(QString, saved);
    QFETCH(QString, shown);
    QFETCH(bool, draftListed);
    QFETCH(bool, confirmedListed);
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"), saved);
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kDraft);
    // The screen has read its bound by now. Restoring the usual one before the first check keeps a
    // failure below from passing this row's value on to later tests.
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"), kChosenBound);
    QVERIFY(screen);
    QCOMPARE(screen->dateFilter->Value(), shown);
    QCOMPARE(screen->SSTab1->currentIndex(), 0);
    CXDataView *list = screen->DataViewDarkhastCheck;
    // Tries to move the list to the request and looks whether it got there; for a request that
    // isn't listed the current key remains a different one.
    const auto listed = [list](const QString &request) {
        list->SetCurrentKey(request);
        return list->CurrentKey() == request;
    };
    QCOMPARE(listed(kDraft), draftListed);
    QCOMPARE(listed(kConfirmed), confirmedListed);
    // Dated 14060110, it lies beyond the end of 1405 in all the rows, whatever the lower bound.
    QVERIFY(!listed(kNextYear));

    // The chosen date, with no end.
    screen->findChild<QLineEdit *>(QStringLiteral("txtFromDate"))->setText(QStringLiteral("1405/03/02"));
    // The box takes the date with slashes, while the setting is saved without them: 1405/03/02
    // becomes 14050302. Request 360 drops out by one day, 361 stays, and next year's request
    // appears because the upper end is gone.
    screen->cmdFilter->click();
    QVERIFY(!listed(kDraft));
    QVERIFY(listed(kConfirmed));
    QVERIFY(listed(kNextYear));
    QCOMPARE(RegistrySettings::GetSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck")),
             QStringLiteral("14050302"));
    // The click has saved its own date, so the usual bound has to be restored a second time.
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"), kChosenBound);
}

void TestChequeRequestScreen::deductionsOfferedAndPriced()
{
    // A draft of the contractor deducting his returned document, and a
    // shortage document of his: 4 x 12500 rials.
    db::Database &d = m_site->db().main();
    const QString draft = QStringLiteral("64098.101");
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, DarkhastCheckMablagh,"
                          " HazinehID, PeymankarID, res2f, Vaziyat, KelvandarID) VALUES (?, '64098', '14050401', 0, ?, ?, '1', 1, ?)"),
           {kv(draft), kv(u"1.111"), kv(u"8.101"), kv(u"1.101")});
    // This ties the returned document 64001.101 to the draft, which is why it must not be offered
    // again for a new deduction.
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheckHaBes (DarkhastCheckHaBesSN, DarkhastCheckID, kosooratID, SanadID, Mablagh)"
                          " VALUES (?, ?, 1.111, ?, 300800)"),
           {kv(u"64098.101"), kv(draft), kv(u"64001.101")});
    // A document of its own, because accountantsRoad has already put the similar 64090.999 on
    // request 360.
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, TarafeSanadID, Vaziyat)"
                          " VALUES (?, 64097, '14050301', '14050301', 106, ?, 4)"),
           {kv(u"64097.999"), kv(u"8.101")});
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh, FeeRiali) VALUES (?, ?, 4, 12500)"),
           {kv(u"64097.999"), kv(u"64097.999")});
    loginAs(106);
    frmDarkhastCheck *screen = openOn(draft);
    QVERIFY(screen);
    QCOMPARE(screen->DataViewDarkhastCheck->CurrentKey(), draft);
    CXDataView *deductions = screen->DVDarkhastCheckHaBes;
    // Grid, command bar and navigation bar.
    QCOMPARE(deductions->DataView()->Options(), 79);
    QVERIFY(deductions->AddNew());
    auto *box = qobject_cast<QComboBox *>(deductions->Fields()(QStringLiteral("SanadID"))->Component());
    QVERIFY(box);
    // The screen fills the box when it receives the focus. Sending the event directly does not
    // depend on a window being active offscreen, and the handler has finished when the call
    // returns.
    const auto enter = [box] {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
    };
    // The item of a document, whatever type the engine hands its key in.
    const auto item = [box](QStringView document) {
        for (int i = 0; i < box->count(); ++i)
            if (Key::fromVariantOrZero(box->itemData(i)) == Key::parse(document).value())
                return i;
        return -1;
    };
    {
        // The kind first.
        testsupport::ScriptedPrompts prompts;
        // Entering the box before a kind is chosen must bring this message, so this step has to
        // come before kosooratID is set.
        prompts.answerButton(rowkit::Prompts::IdOk);
        enter();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("نوع كسورات را انتخاب نماييد")});
    }
    // Returned goods: the contractor's returned document stands on this very
    // draft already, by another row; a shortage document is no return.
    deductions->Fields()(QStringLiteral("kosooratID"))->SetValue(kv(u"1.111"));
    enter();
    QCOMPARE(item(u"64001.101"), -1);
    QCOMPARE(item(u"64097.999"), -1);
    // A shortage: his shortage document, priced when chosen.
    deductions->Fields()(QStringLiteral("kosooratID"))->SetValue(kv(u"2.111"));
    // The offer is built on entering the box, so it has to be entered again after each change of
    // kind.
    enter();
    QCOMPARE(item(u"64001.101"), -1);
    const int i = item(u"64097.999");
    QVERIFY(i >= 0);
    box->setCurrentIndex(i);
    // Sent by hand as the user's choice would send it; the screen then prices the document at 4 x
    // 12500 = 50000.
    emit box->activated(i);
    QCOMPARE(Decimal::fromVariantOrZero(deductions->Fields()(QStringLiteral("Mablagh"))->Value()), Decimal::fromWhole(50000));
    deductions->Abort();
}

void TestChequeRequestScreen::settlementDaysFollowTheSupplierBox()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kDraft);
    QVERIFY(screen);
    CXDataView *header = screen->DataViewDarkhastCheck;
    QVERIFY(header->AddNew());
    auto *supplier = qobject_cast<QComboBox *>(header->Fields()(QStringLiteral("PeymankarID"))->Component());
    QVERIFY(supplier);
    // The dairy company sells on a final list settled in 45 days.
    const int i = supplier->findData(kv(u"8401.101"));
    QVERIFY(i >= 0);
    supplier->setCurrentIndex(i);
    // It is leaving the box that shows the days, not the change of index, so the loss of focus is
    // sent as an event.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(supplier, &out);
    QCOMPARE(screen->txtTasviehDays->text(), QStringLiteral("45"));
    header->Abort();
}

void TestChequeRequestScreen::newLineWithoutSupplier()
{
    db::Database &d = m_site->db().main();
    // PeymankarID is left out of the column list on purpose: this is the request without a
    // supplier.
    d.exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, DarkhastCheckMablagh,"
                          " HazinehID, res2f, Vaziyat, KelvandarID) VALUES (?, '64099', '14050401', 0, ?, '1', 1, ?)"),
           {kv(u"64099.101"), kv(u"1.111"), kv(u"1.101")});
    loginAs(106);
    frmDarkhastCheck *screen = openOn(QStringLiteral("64099.101"));
    QVERIFY(screen);
    // Makes sure the new request is the current one; on any other the message about the supplier
    // would not be expected.
    QCOMPARE(screen->DataViewDarkhastCheck->CurrentKey(), QStringLiteral("64099.101"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        // The message is a notice and not a refusal: AddNew still succeeds and the new line is
        // open afterwards.
        QVERIFY(screen->DataViewDarkhastCheckHa->AddNew());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("نام پيمانكار طرف چك ثبت نشده است")});
    }
    // Nothing to offer: no supplier's invoice or contract.
    auto *invoices = qobject_cast<QComboBox *>(screen->DataViewDarkhastCheckHa->Fields()(QStringLiteral("FactorID"))->Component());
    QVERIFY(invoices);
    // Not even a blank entry is allowed, so the list has to be truly empty.
    QCOMPARE(invoices->count(), 0);
    screen->DataViewDarkhastCheckHa->Abort();
}

// Supplies main with the QApplication that the widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChequeRequestScreen)
#include "tst_chequerequestscreen.moc"
