// The income screens from the main menu (and the menu items of the supplier
// balances and statement beside them), driven offscreen as demo users on a
// small fixture of this year's incomes of both modes: types entered under
// the site's keys, each register window listing only its mode's incomes with
// their total and summary, the period boxes, an income made final (its
// payments closed, a new income still added) and taken back by the super
// user, the only one who sees "موقت"; a type and a staff row changed in
// their grids by a user holding the right (a type an income names kept), and
// not offered to one who may only look.

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "platform/rowkit/Connection.h"
#include "payments/screens/frmInCome.h"
#include "payments/screens/frmInComeType.h"
#include "platform/rowkit/Grid.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Builds a bindable key parameter from text such as "8001.999". The parse result is unwrapped
// without a check, so pass only literals that parse as a key.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The incomes of the fixture by name; their keys are n.999.
const QMap<QString, int> kIncome{{"A", 8001}, {"B", 8002}, {"C", 8003}, {"D", 8004}, {"F", 8005}};

} // namespace

// The cases share one database, seeded once in initTestCase, and expect its five incomes
// unchanged. A case that adds an income or alters a row puts it back before it ends. The two types
// added by typesTakeTheSiteKeys stay; later checks look types up by key, so extra rows do not
// disturb them.
class TestIncomeScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void menusOpenTheScreens_data();
    void menusOpenTheScreens();
    void typesTakeTheSiteKeys();
    void windowsListTheirModeOnly();
    void periodBoxes_data();
    void periodBoxes();
    void finalAndBack();
    void typesAndStaffChangedInTheirGrids_data();
    void typesAndStaffChangedInTheirGrids();

private:
    // Returns a plain QWidget. Callers cast it with qobject_cast and verify the result, so a wrong
    // or missing window ends the case before it is used.
    QWidget *open(const QString &item) { return m_site->open(item); }
    // The names of the incomes a window lists.
    static QStringList listed(frmInCome *screen);
    // One "label=amount" string per row, from the text the grid displays, so the thousands
    // separators are part of what is compared.
    static QStringList summary(frmInCome *screen);
    // The QCOMPARE inside returns only from this helper. On a mismatch the failure is recorded,
    // but the calling case runs on.
    void selectIncome(frmInCome *screen, const QString &name);
    // Reads one value straight from the main database and not through a view, so a check with it
    // shows what was really saved.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }

    std::unique_ptr<testsupport::LoggedIn> m_site;
    // Four-digit Shamsi year as text. Dates are made by appending month and day, as in m_year +
    // "0210".
    QString m_year;
};

void TestIncomeScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_incomescreens"));
    // The fixture is dated relative to today because the windows open on the current year; fixed
    // dates would drop out of the default period.
    m_year = Date_Module::TodayShamsi(QStringLiteral("LONG")).left(4);
    const QString last = QString::number(m_year.toInt() - 1);

    db::Database &d = m_site->db().main();
    // Which supplier it is does not matter to the cases, so one that is already in the table is
    // taken.
    const QVariant supplier = d.scalar(QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar"));
    // The cases count every income: the demo's go first.
    for (const char *table : {"tInComeOwner", "tInComeD", "tInCome"})
        d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // The five incomes all name this type. The refused deletion in
    // typesAndStaffChangedInTheirGrids depends on that.
    d.exec(QStringLiteral("INSERT INTO tIncomeType (InComeTypeId, InComeTypeCode, InComeTypeDesc) VALUES (?, 1, ?)"),
           {kv("9001.999"), QStringLiteral("اجاره قالب")});
    d.exec(QStringLiteral("INSERT INTO tOwner (OwnerId, OwnerName, OwnerLastName) VALUES (?, ?, ?)"),
           {kv("9001.999"), QStringLiteral("مريم"), QStringLiteral("كاظمي")});
    // Mode 0: A paid this year in cash and by cheque, with staff; B without
    // payments; C paid only last year. Mode 1: D paid this year; F without
    // payments.
    const struct {
        // Serves both as the lookup into kIncome and as the stored Dsc, by which the cases
        // recognise an income.
        const char *name;
        // Goes into IsNoneInCome: 0 is listed by the mnuInCome window, 1 by the mnuNoneInCome
        // windows.
        int mode;
    } incomes[] = {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 1}, {"F", 1}};
    // The incomes share the same fDate and tDate, so what a window lists can differ only by mode
    // and payments. "A" becomes key 8001.999. Status is not set here; finalAndBack expects to find
    // it as 1.
    for (const auto &i : incomes)
        d.exec(
            QStringLiteral("INSERT INTO tInCome (IncomeId, PeymankarId, InComeTypeId, fDate, tDate, IsNoneInCome, Dsc)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {kv(QStringLiteral("%1.999").arg(kIncome[i.name])), supplier, kv("9001.999"), m_year + "0101",
             m_year + "1229", i.mode, QString::fromLatin1(i.name)});
    // This year's totals follow from these rows: A gives 1,500,000 + 2,000,000 = 3,500,000 for
    // mode 0, and D gives 5,000,000 for mode 1. A's two payments lie in months 02 and 04 so that
    // periodBoxes can catch one without the other.
    const struct {
        int serial;
        const char *income;
        // Key of a payment type the database must already hold. The summary grid shows it by name:
        // 1.111 as نقدي, 2.111 as چك and 3.111 as واريز به حساب.
        const char *type;
        QString date;
        // Kept as text until Decimal::parse, so the amount never passes through a double.
        const char *amount;
    } payments[] = {{1, "A", "1.111", m_year + "0210", "1500000"},
                    {2, "A", "2.111", m_year + "0420", "2000000"},
                    {3, "C", "1.111", last + "1210", "700000"},
                    {4, "D", "3.111", m_year + "0215", "5000000"}};
    for (const auto &p : payments)
        d.exec(QStringLiteral(
                   "INSERT INTO tInComeD (IncomeDId, IncomeId, PayTypeId, Amount, Date) VALUES (?, ?, ?, ?, ?)"),
               {kv(QStringLiteral("%1.999").arg(p.serial)), kv(QStringLiteral("%1.999").arg(kIncome[p.income])),
                kv(QString::fromLatin1(p.type)),
                QVariant::fromValue(Decimal::parse(QString::fromLatin1(p.amount)).value()), p.date});
    // The only staff row, on income A. Two cases expect DvOwner to show exactly one row for A, and
    // the staff change edits this one.
    d.exec(QStringLiteral("INSERT INTO tInComeOwner (IncomeOwnerId, IncomeId, OwnerId) VALUES (?, ?, ?)"),
           {kv("1.999"), kv("8001.999"), kv("9001.999")});
}

void TestIncomeScreens::cleanupTestCase()
{
    m_site.reset();
}

// Qt Test runs this after each case and each data row, failed ones included, so the next login
// does not meet the previous user's window.
void TestIncomeScreens::cleanup()
{
    m_site->closeWindow();
}

// A real login (password 1234) and a main window of his; the super user,
// who would be asked for one of his locations, at this site.

QStringList TestIncomeScreens::listed(frmInCome *screen)
{
    QStringList names;
    // Data rows count from 1, and the last one is DataRows() itself.
    for (int row = 1; row <= screen->DvInCome->DataRows(); ++row)
        names << screen->DvInCome->FieldValue(QStringLiteral("Dsc"), row).toString();
    // Sorted so that the comparisons do not depend on the order in which the view lists its rows.
    names.sort();
    return names;
}

QStringList TestIncomeScreens::summary(frmInCome *screen)
{
    QStringList rows;
    rowkit::Grid *g = screen->DvSummary->Grid();
    // Starting at FixedRows() skips the header. Column 1 holds the payment type, column 2 its sum.
    for (int row = g->FixedRows(); row < g->Rows(); ++row)
        rows << g->TextDisplay(row, 1) + QStringLiteral("=") + g->TextDisplay(row, 2);
    return rows;
}

void TestIncomeScreens::selectIncome(frmInCome *screen, const QString &name)
{
    // A name not in kIncome yields 0, hence key 0.999; the comparison of Dsc below then reports
    // it.
    screen->DvInCome->SetCurrentKey(QStringLiteral("%1.999").arg(kIncome[name]));
    QCOMPARE(screen->DvInCome->CurrentRecord().value(u"Dsc").toString(), name);
}

void TestIncomeScreens::menusOpenTheScreens_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");

    // Five menu items for each of two users, ten rows in all. The user's role goes into the row
    // name so that a failure tells whose menu broke.
    for (int user : {106, 104}) {
        const QByteArray who = user == 106 ? "accountant: " : "procurement expert: ";
        QTest::newRow(who + "types") << user << "mnuIncomeType"
                                     << "frmInComeType"
                                     << "انواع در آمد هاي غير عملياتي";
        QTest::newRow(who + "incomes") << user << "mnuInCome"
                                       << "frmInCome"
                                       << "در آمدهاي غيرعملياتي";
        // The same form class as the row above, so only the caption tells the two modes apart.
        QTest::newRow(who + "outside income") << user << "mnuNoneInCome"
                                              << "frmInCome"
                                              << "درآمدهاي غيرعملياتي هاي خارج از درآمد";
        QTest::newRow(who + "supplier balances") << user << "mnuSupplierBalance"
                                                 << "frmSupplierBalance"
                                                 << "مانده حساب تامين كنندگان";
        QTest::newRow(who + "supplier statement") << user << "mnuR04SupplierBalance"
                                                  << "frmRptSupplierBalance"
                                                  << "گزارش صورت وضعيت تامين كنندگان";
    }
}

void TestIncomeScreens::menusOpenTheScreens()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QVERIFY(m_site->loginAs(user));
    testsupport::checkMenuOpensScreen(item, form, caption);
}

void TestIncomeScreens::typesTakeTheSiteKeys()
{
    QVERIFY(m_site->loginAs(106));
    auto *screen = qobject_cast<frmInComeType *>(open(QStringLiteral("mnuIncomeType")));
    QVERIFY(screen);
    CXDataView *view = screen->DvInComeType;
    // Two new types: each numbered in the site's fraction, not both under
    // the bare identifier.
    QList<Key> keys;
    for (const char *desc : {"تخفيف خريد", "جريمه تاخير"}) {
        QVERIFY(view->AddNew());
        view->Fields()(QStringLiteral("InComeTypeDesc"))->SetText(QString::fromUtf8(desc));
        QVERIFY(view->Save());
        // The key is read back from the saved record, since the case never enters one itself.
        keys << Key::fromVariantOrZero(view->CurrentRecord().value(u"InComeTypeId"));
        QCOMPARE(keys.last().fraction(), gIdentifier.fraction());
        // Looking the row up by that key proves that the view and the table agree on it, not
        // merely that some row was written.
        QCOMPARE(stored(QStringLiteral("SELECT InComeTypeDesc FROM tIncomeType WHERE InComeTypeId = ?"),
                        {QVariant::fromValue(keys.last())})
                     .toString(),
                 QString::fromUtf8(desc));
    }
    QVERIFY(keys[0] != keys[1]);
}

void TestIncomeScreens::windowsListTheirModeOnly()
{
    QVERIFY(m_site->loginAs(106));
    // All three windows stay open together, so a mode or total shared between them would show up
    // in the checks below.
    auto *outside1 = qobject_cast<frmInCome *>(open(QStringLiteral("mnuNoneInCome")));
    auto *outside2 = qobject_cast<frmInCome *>(open(QStringLiteral("mnuNoneInCome")));
    auto *incomes = qobject_cast<frmInCome *>(open(QStringLiteral("mnuInCome")));
    QVERIFY(outside1 && outside2 && incomes);
    // Choosing the item a second time must give another window, not bring back the first.
    QVERIFY(outside1 != outside2);
    QCOMPARE(outside2->windowTitle(), QStringLiteral("درآمدهاي غيرعملياتي هاي خارج از درآمد"));

    // The default period is this year: C's payment last year keeps it out.
    for (frmInCome *outside : {outside1, outside2}) {
        // F has no payment and is listed all the same: an income drops out only when its payments
        // all lie outside the period.
        QCOMPARE(listed(outside), (QStringList{"D", "F"}));
        QCOMPARE(outside->lblTotal->text(), QStringLiteral("5,000,000"));
        QCOMPARE(summary(outside), QStringList{QStringLiteral("واريز به حساب=5,000,000")});
    }
    QCOMPARE(listed(incomes), (QStringList{"A", "B"}));
    // 1,500,000 + 2,000,000; the 700,000 that C received last year is not counted.
    QCOMPARE(incomes->lblTotal->text(), QStringLiteral("3,500,000"));
    QCOMPARE(summary(incomes), (QStringList{QStringLiteral("نقدي=1,500,000"), QStringLiteral("چك=2,000,000")}));
    QCOMPARE(incomes->DvSummary->Grid()->TextMatrix(0, 2), QStringLiteral("سرجمع ريال"));

    // A new income of a window takes its mode.
    QVERIFY(outside1->DvInCome->AddNew());
    outside1->DvInCome->Fields()(QStringLiteral("Dsc"))->SetText(QStringLiteral("G"));
    QVERIFY(outside1->DvInCome->Save());
    // The case enters only Dsc, so the 1 has to come from the window it was added in.
    QCOMPARE(stored(QStringLiteral("SELECT IsNoneInCome FROM tInCome WHERE Dsc = 'G'")).toInt(), 1);
    QCOMPARE(stored(QStringLiteral("SELECT iUserid FROM tInCome WHERE Dsc = 'G'")).toInt(), 106);
    // Back to the five incomes of the fixture, which the later cases expect.
    m_site->db().main().exec(QStringLiteral("DELETE FROM tInCome WHERE Dsc = 'G'"));
}

void TestIncomeScreens::periodBoxes_data()
{
    QTest::addColumn<QString>("from"); // month and day in this year
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("incomes");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("summary");

    // 0201 to 0331 takes in A's payment of 0210 but not that of 0420, so A counts with 1,500,000
    // only. B has no payments and is listed in either period.
    QTest::newRow("A's cash payment only")
        << "0201"
        << "0331" << QStringList{"A", "B"} << "1,500,000" << QStringList{QStringLiteral("نقدي=1,500,000")};
    // Neither payment of A falls in month 06, so A drops out. With nothing to sum, the total reads
    // "0" and the summary has no rows.
    QTest::newRow("no payment: the unpaid income, total 0") << "0601"
                                                            << "0630" << QStringList{"B"} << "0" << QStringList{};
}

void TestIncomeScreens::periodBoxes()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, incomes);
    QFETCH(QString, total);
    QFETCH(QStringList, summary);
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmInCome *>(open(QStringLiteral("mnuInCome")));
    QVERIFY(screen);
    screen->txtFromDate->SetDateString(m_year + from);
    screen->txtToDate->SetDateString(m_year + to);
    // The dates set above are applied by this click; the lists are read only after it.
    QTest::mouseClick(screen->cmdOk, Qt::LeftButton);
    QCOMPARE(listed(screen), incomes);
    QCOMPARE(screen->lblTotal->text(), total);
    // The fetched local named summary hides the method, hence this->.
    QCOMPARE(this->summary(screen), summary);
}

// Takes A from status 1 to 2 and back to 1, so the fixture ends as it began. The way back needs a
// second login, because the first user has no button for it.
void TestIncomeScreens::finalAndBack()
{
    const QString statusOfA = QStringLiteral("SELECT Status FROM tInCome WHERE IncomeId = ?");
    QVERIFY(m_site->loginAs(106));
    auto *screen = qobject_cast<frmInCome *>(open(QStringLiteral("mnuInCome")));
    QVERIFY(screen);
    // isHidden() asks whether the button itself was hidden, whereas isVisible() would also depend
    // on its parent windows being shown.
    QVERIFY(screen->cmdTemporary->isHidden());
    selectIncome(screen, QStringLiteral("A"));
    QVERIFY(screen->cmdFinal->isEnabled());
    QCOMPARE(screen->DvOwner->DataRows(), 1);

    { // No changes nothing.
        testsupport::ScriptedPrompts prompts;
        // Queued before the click, because the question comes up while the click is still being
        // handled.
        prompts.answerButton(rowkit::Prompts::IdNo);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا مطمئن هستيد؟")});
        // Enter alone does not change a status.
        QCOMPARE(rowkit::Prompts::defaultResult(prompts.prompts().at(0).flags), int(rowkit::Prompts::IdNo));
    }
    // 1 is the temporary status, 2 the final one.
    QCOMPARE(stored(statusOfA, {kv("8001.999")}).toInt(), 1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        QTest::mouseClick(screen->cmdFinal, Qt::LeftButton);
        QVERIFY(!prompts.hadUnexpected());
    }
    QCOMPARE(stored(statusOfA, {kv("8001.999")}).toInt(), 2);
    QCOMPARE(stored(QStringLiteral("SELECT uUserid FROM tInCome WHERE IncomeId = ?"), {kv("8001.999")}).toInt(), 106);

    // Still current and listed: its payments shown and locked, "نهايي" off.
    QCOMPARE(screen->DvInCome->CurrentRecord().value(u"Dsc").toString(), QStringLiteral("A"));
    QCOMPARE(screen->DvInComeD->DataRows(), 2);
    QVERIFY(!screen->cmdFinal->isEnabled());
    // Only the three changing rights are masked out and must be gone; other bits may remain, since
    // the payments are still shown.
    QCOMPARE(screen->DvInComeD->AccessRight() & (rowkit::accInsert | rowkit::accUpdate | rowkit::accDelete), 0);
    QCOMPARE(screen->DvOwner->AccessRight() & (rowkit::accInsert | rowkit::accUpdate | rowkit::accDelete), 0);
    // accInsert is left out of this mask on purpose: a final income must not block adding another.
    QCOMPARE(screen->DvInCome->AccessRight() & (rowkit::accUpdate | rowkit::accDelete), 0);
    {
        testsupport::ScriptedPrompts prompts;
        QVERIFY(!screen->DvInComeD->Edit());
        // Accepts whatever message the refused edit brought up, so that it does not count as an
        // unexpected prompt.
        prompts.acknowledgeUnexpected();
    }
    // A new income is still added beside it.
    QVERIFY(screen->DvInCome->AddNew());
    screen->DvInCome->Fields()(QStringLiteral("Dsc"))->SetText(QStringLiteral("H"));
    QVERIFY(screen->DvInCome->Save());
    QCOMPARE(stored(QStringLiteral("SELECT Status FROM tInCome WHERE Dsc = 'H'")).toInt(), 1);
    m_site->db().main().exec(QStringLiteral("DELETE FROM tInCome WHERE Dsc = 'H'"));

    // The super user sees "موقت" and takes it back.
    QVERIFY(m_site->loginAs(55));
    // The earlier pointer belongs to the previous user's window, so the screen is opened and
    // fetched anew after the login.
    screen = qobject_cast<frmInCome *>(open(QStringLiteral("mnuInCome")));
    QVERIFY(screen);
    QVERIFY(!screen->cmdTemporary->isHidden());
    selectIncome(screen, QStringLiteral("A"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        QTest::mouseClick(screen->cmdTemporary, Qt::LeftButton);
        QVERIFY(!prompts.hadUnexpected());
        QCOMPARE(rowkit::Prompts::defaultResult(prompts.prompts().at(0).flags), int(rowkit::Prompts::IdNo));
    }
    QCOMPARE(stored(statusOfA, {kv("8001.999")}).toInt(), 1);
    QVERIFY(screen->cmdFinal->isEnabled());
    // Compared with the user's whole right on the table, so unlocking has to restore every bit and
    // not just enable editing.
    QCOMPARE(screen->DvInComeD->AccessRight(), mdlUserspj::GetAccessRight(QStringLiteral("tInComeD")));
}

void TestIncomeScreens::typesAndStaffChangedInTheirGrids_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("holdsTheRights");
    QTest::newRow("accountant, every right on types and staff") << 106 << true;
    QTest::newRow("procurement expert, who may only look") << 104 << false;
}

// The types' grid is edited in place and deletes a type entered by mistake;
// the staff grid of a temporary income changes its staff member.
void TestIncomeScreens::typesAndStaffChangedInTheirGrids()
{
    QFETCH(int, user);
    QFETCH(bool, holdsTheRights);
    db::Database &d = m_site->db().main();
    // A second type that no income names, so it can be deleted, and below it a second staff member
    // to change to.
    d.exec(QStringLiteral("INSERT INTO tIncomeType (InComeTypeId, InComeTypeCode, InComeTypeDesc) VALUES (?, 2, ?)"),
           {kv("9002.999"), QStringLiteral("نوع اشتباه")});
    d.exec(QStringLiteral("INSERT INTO tOwner (OwnerId, OwnerName, OwnerLastName) VALUES (?, ?, ?)"),
           {kv("9002.999"), QStringLiteral("رضا"), QStringLiteral("اميني")});
    // QVERIFY and QCOMPARE return from the case on failure; the guard restores the fixture on
    // those paths too, and on the early return further down. The staff row is pointed back to
    // 9001.999 before staff member 9002.999 is deleted.
    const auto cleanUp = qScopeGuard([&d] {
        d.exec(QStringLiteral("UPDATE tInComeOwner SET OwnerId = ? WHERE IncomeOwnerId = ?"),
               {kv("9001.999"), kv("1.999")});
        d.exec(QStringLiteral("DELETE FROM tIncomeType WHERE InComeTypeId = ?"), {kv("9002.999")});
        d.exec(QStringLiteral("DELETE FROM tOwner WHERE OwnerId = ?"), {kv("9002.999")});
        d.exec(QStringLiteral("UPDATE tIncomeType SET InComeTypeDesc = ? WHERE InComeTypeId = ?"),
               {QStringLiteral("اجاره قالب"), kv("9001.999")});
    });
    const QString typeName = QStringLiteral("SELECT InComeTypeDesc FROM tIncomeType WHERE InComeTypeId = ?");
    const QString types = QStringLiteral("SELECT COUNT(*) FROM tIncomeType WHERE InComeTypeId = ?");
    QVERIFY(m_site->loginAs(user));

    auto *typesScreen = qobject_cast<frmInComeType *>(open(QStringLiteral("mnuIncomeType")));
    QVERIFY(typesScreen);
    CXDataView *view = typesScreen->DvInComeType;
    view->SetCurrentKey(QStringLiteral("9001.999"));
    QCOMPARE(view->CurrentKey(), QStringLiteral("9001.999"));
    // Lives to the end of the case, so it covers the prompts of both screens.
    testsupport::ScriptedPrompts prompts;
    if (!holdsTheRights) {
        QVERIFY(!view->Edit());
        QVERIFY(!view->Delete());
        prompts.acknowledgeUnexpected();
        QCOMPARE(stored(typeName, {kv("9001.999")}).toString(), QStringLiteral("اجاره قالب"));
        // A count of 1 shows that the refused deletion left the row in place.
        QCOMPARE(stored(types, {kv("9002.999")}).toInt(), 1);
    } else {
        QVERIFY(view->Edit());
        view->Fields()(QStringLiteral("InComeTypeDesc"))->SetText(QStringLiteral("اجاره قالب و ماشين"));
        QVERIFY(view->Save());
        QCOMPARE(stored(typeName, {kv("9001.999")}).toString(), QStringLiteral("اجاره قالب و ماشين"));
        // Named by the incomes: kept.
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!view->RunCommand(rowkit::cmdDelete));
        // One prompt in all: the refusal comes at once, without a confirming question before it.
        QCOMPARE(prompts.texts().size(), 1);
        // Only the ending is compared; what precedes it in the message is left open.
        QVERIFY2(prompts.texts().constFirst().endsWith(QStringLiteral("به كار رفته است و حذف نمي شود")),
                 qPrintable(prompts.texts().constFirst()));
        QCOMPARE(stored(types, {kv("9001.999")}).toInt(), 1);
        view->SetCurrentKey(QStringLiteral("9002.999"));
        // This type is in no income, so the deletion goes ahead and its question is answered with
        // Yes.
        prompts.answerButton(rowkit::Prompts::IdYes);
        QVERIFY(view->Delete());
        QCOMPARE(stored(types, {kv("9002.999")}).toInt(), 0);
        QVERIFY(!prompts.hadUnexpected());
    }
    typesScreen->close();

    auto *screen = qobject_cast<frmInCome *>(open(QStringLiteral("mnuInCome")));
    QVERIFY(screen);
    selectIncome(screen, QStringLiteral("A"));
    QCOMPARE(screen->DvOwner->DataRows(), 1);
    const QString staffOf = QStringLiteral("SELECT OwnerId FROM tInComeOwner WHERE IncomeOwnerId = ?");
    if (!holdsTheRights) {
        QVERIFY(!screen->DvOwner->Edit());
        prompts.acknowledgeUnexpected();
        // Both sides are compared as Key, so the form in which the database returns the number
        // does not matter.
        QCOMPARE(Key::fromVariantOrZero(stored(staffOf, {kv("1.999")})), Key::parse(u"9001.999").value());
        return;
    }
    QVERIFY(screen->DvOwner->Edit());
    // The field takes the staff member's key, not the name.
    screen->DvOwner->Fields()(QStringLiteral("OwnerId"))->SetValue(kv("9002.999"));
    QVERIFY(screen->DvOwner->Save());
    QVERIFY(!prompts.hadUnexpected());
    QCOMPARE(Key::fromVariantOrZero(stored(staffOf, {kv("1.999")})), Key::parse(u"9002.999").value());
    // The change must also be stamped with the user who made it.
    QCOMPARE(stored(QStringLiteral("SELECT uUserid FROM tInComeOwner WHERE IncomeOwnerId = ?"), {kv("1.999")}).toInt(),
             user);
}

// The Q_OBJECT class is declared in this .cpp, so its moc file has to be included after it for the
// program to link.
QTEST_MAIN(TestIncomeScreens)
#include "tst_incomescreens.moc"
