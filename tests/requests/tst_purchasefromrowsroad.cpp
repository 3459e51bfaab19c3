// Purchase requests made from warehouse-request rows driven offscreen by the
// demo users: drafting by picking (each kind of picked row, a second pick),
// sending, confirming, approving with the purchase step and closing a row;
// the pickers through their protocol, their keyboard conveniences and saved
// filters; procurement's follow-up list with its masks, its marks saved
// through the screen, its tab guard, buttons and print; the menu items. The
// database is compared after each step.

#include "support/RequestStageFixture.h"
#include "support/MenuScreens.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "requests/RequestRules.h"
#include "framework/RegistrySettings.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/reporting/DocumentText.h"
#include "reports/ReportWindow.h"
#include "requests/screens/frmDarkhastEjra.h"
#include "requests/screens/frmDarkhastHaHaml.h"
#include "requests/screens/frmDarkhastMake_.h"
#include "requests/screens/frmDarkhastTaeed_.h"
#include "requests/screens/frmDarkhastTasvib_.h"
#include "requests/screens/frmSelectDarkhast.h"
#include "requests/screens/frmSelectViewerDarkhast.h"
#include "requests/screens/frmVDarkhastOldV.h"
#include "shell/HelpWindow.h"
#include "shell/ScreenRegistry.h"
#include "shell/frmUserSystemLocation.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <tuple>

using testsupport::clickNamed;
using testsupport::clickNamedQuietly;
using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

// Turns a literal key such as u"9901.101" into the QVariant form that the SQL parameters and
// data-view fields here take. The text must parse as a key, because value() is called on the
// result without a check; every caller passes a literal or a column of test data.
QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Runs `act` on the picker once it shows modally.
template<class Picker>
void whenPickerShows(std::function<void(Picker *)> act)
{
    // Has to be called before the picker's exec(): the zero timer is queued first and fires inside
    // the modal event loop, when the picker is already the active modal widget. Started after
    // exec() it would come too late, since exec() does not return until the picker closes.
    QTimer::singleShot(0, [act] {
        auto *picker = qobject_cast<Picker *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        act(picker);
    });
}

// The grid row of a row key in a picker's list; -1 when not listed.
int rowOf(frmSelectDarkhast *picker, const QVariant &row)
{
    // Grid rows are counted from FixedRows(), so with one fixed row and three data rows the loop
    // visits 1, 2 and 3. Both keys go through fromVariantOrZero, so the comparison does not depend
    // on how the list or the caller stores them in a QVariant.
    const rowkit::Grid *g = picker->Viewer->Grid();
    for (int r = g->FixedRows(); r < g->FixedRows() + picker->Viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(picker->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), r))
            == Key::fromVariantOrZero(row))
            return r;
    return -1;
}

} // namespace

// Qt Test runs the slots in the order declared, and the database is filled once in initTestCase
// instead of before each test, so what one test stores is still there for the next.
// pickedRowFillsTheRow therefore comes before roadThroughTheStages, which uses up row 99013.101. A
// test that needs a known start value, such as followUpMarksThroughTheScreen, resets it itself.
class TestPurchaseFromRowsRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pickedRowFillsTheRow_data();
    void pickedRowFillsTheRow();
    void roadThroughTheStages();
    void orderPickerProtocol();
    void viewerOfARequestApprovedStraightFromSent();
    void followUpMasks_data();
    void followUpMasks();
    void followUpMarksSavedOrRefused_data();
    void followUpMarksSavedOrRefused();
    void followUpMarksThroughTheScreen_data();
    void followUpMarksThroughTheScreen();
    void followUpListButtonsAndPrint();
    void followUpListNewRequestIsAPurchaseRequest();
    void pickerConveniences_data();
    void pickerConveniences();
    void pickerFiltersRemembered_data();
    void pickerFiltersRemembered();
    void menuOpensTheScreens_data();
    void menuOpensTheScreens();

private:
    // A new type-5 request of 101 with one row being added.
    frmDarkhastMake_ *newRequestWithRowBeingAdded();
    void pick(frmDarkhastMake_ *form, const QVariant &source);
    // Whether the row grid's cell of that column offers the "..." button.
    static bool offersPick(CXDataView *rows, const char *column);
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }
    // Logs in at the Tehran central unit, as the main window's login does.
    void login(int user)
    {
        // A user of several locations (the super user) takes the first.
        QTimer poll;
        // The poll repeats because the location picker may not be up at the first tick, and may
        // not come at all for a user of one location. It starts before loginAs, which can sit in
        // the picker's modal loop, and it ends with this function because the timer is a local.
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            auto *picker = qobject_cast<frmUserSystemLocation *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            // Stopped before the click, so that a tick arriving while the picker closes cannot
            // select a second time.
            poll.stop();
            picker->picGrid->setCurrentIndex(picker->picGrid->model()->index(0, 1));
            testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
        });
        poll.start();
        f.loginAs(user);
        // This is the same key that initTestCase gives its orders as KelvandarID, so the session
        // and the inserted orders agree.
        gKelvandarSN = Key::parse(u"1.101").value();
    }

    // Procurement's follow-up list as the user, at the request when named.
    frmDarkhastEjra *openFollowUpList(int user, const QString &request = {})
    {
        // The login comes first, so the screen opens with the rights of this user and not of
        // whoever the previous test left logged in. The result can be null when the screen does
        // not open, so callers check it before use.
        login(user);
        return f.open<frmDarkhastEjra>(request);
    }

    testsupport::RequestStageFixture f;
    QVariant m_left; // what was left of the row last picked
};

void TestPurchaseFromRowsRoad::initTestCase()
{
    // The static part runs before the fixture object's own init(), and cleanupTestCase undoes the
    // two in the opposite order.
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_purchasefromrowsroad"));
    f.init();
    // An approved request from the warehouse with a row of a group alone and
    // a row of goods whose group was left empty.
    db::Database &d = f.db().main();
    // Type 2 with Vaziat 4 is what the query in pickedRowFillsTheRow takes for an open warehouse
    // request. followUpMasks uses the same request the other way round: it must not appear in the
    // follow-up list for any user tested.
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, 99990001, 2, ?, ?, ?, 101, 4)"),
           {k(u"9901.101"), k(u"1.111"), k(u"2.101"), f.today()});
    // The goods belong to group 11.101, but the row that gets them has its own group left NULL.
    // The group expected after picking that row can then come from the goods alone.
    const QVariant goods =
        d.scalar(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE GorooheKalaID = ?"), {k(u"11.101")});
    // Shared by all the request rows inserted here. The last two parameters, Tedad and
    // TedadTasvib, get the same figure in each use, and an empty QVariant stores NULL for a
    // missing group or goods. No row carries group 11.101 itself, so the search for the demo's own
    // row of that group does not find one of these.
    const QString insert =
        QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                       " VahedeSanjeshID, Tedad, TedadTasvib) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    d.exec(insert,
           {k(u"99011.101"), k(u"9901.101"), 1, k(u"12.101"), QVariant(), k(u"1.101"),
            QVariant::fromValue(Decimal::fromWhole(70)), QVariant::fromValue(Decimal::fromWhole(70))});
    d.exec(insert,
           {k(u"99012.101"), k(u"9901.101"), 2, QVariant(), QVariant::fromValue(Key::fromVariantOrZero(goods)),
            k(u"1.101"), QVariant::fromValue(Decimal::fromWhole(60)), QVariant::fromValue(Decimal::fromWhole(60))});
    // A purchase request approved straight from "sent", with order lines of
    // two orders on its first row.
    d.exec(
        QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                       " DarkhastKonandehID, TasvibKonandehID, Vaziat) VALUES (?, 99990002, 1, ?, ?, ?, 101, 103, 4)"),
        {k(u"9902.101"), k(u"1.111"), k(u"2.101"), f.today()});
    // This row of 100 gets the order lines below, while the next row of 50 gets none. The viewer
    // test reads both to compare a row with orders against a row without.
    d.exec(insert,
           {k(u"99021.101"), k(u"9902.101"), 1, k(u"12.101"), QVariant(), k(u"1.101"),
            QVariant::fromValue(Decimal::fromWhole(100)), QVariant::fromValue(Decimal::fromWhole(100))});
    d.exec(insert,
           {k(u"99022.101"), k(u"9902.101"), 2, k(u"12.101"), QVariant(), k(u"1.101"),
            QVariant::fromValue(Decimal::fromWhole(50)), QVariant::fromValue(Decimal::fromWhole(50))});
    // Two orders of one line each, both on row 99021.101: 20 + 30 = 50. The lines are spread over
    // two orders on purpose for the viewer's sum, since counting a single order would give 20 or
    // 30 instead of 50.
    for (const auto &[order, line, quantity] :
         {std::tuple{u"9950.101", u"99501.101", 20}, {u"9951.101", u"99511.101", 30}}) {
        d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, KelvandarID, Date) VALUES (?, ?, ?)"),
               {k(order), k(u"1.101"), f.today()});
        d.exec(QStringLiteral(
                   "INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, Tedad) VALUES (?, ?, ?, ?)"),
               {k(line), k(order), k(u"99021.101"), QVariant::fromValue(Decimal::fromWhole(quantity))});
    }
    // A large row, picked first and replaced, and taken by the road at last.
    d.exec(insert,
           {k(u"99013.101"), k(u"9901.101"), 3, k(u"12.101"), QVariant(), k(u"1.101"),
            QVariant::fromValue(Decimal::fromWhole(1000)), QVariant::fromValue(Decimal::fromWhole(1000))});
    // Procurement's follow-up list: an approved purchase request with a row
    // of a group and a row without one; one approved without rows; one only
    // confirmed; one of the next year; an approved type-5 request.
    f.add({QStringLiteral("9903.101"), int(Approved), 1});
    // The row that the fixture adds for 9903.101 is used by the later tests as 99031.101, so this
    // second one takes the next key and Radif 2. With neither group nor goods, it is the row for
    // which the old-requests button must stay disabled.
    d.exec(insert,
           {k(u"99032.101"), k(u"9903.101"), 2, QVariant(), QVariant(), k(u"1.101"),
            QVariant::fromValue(Decimal::fromWhole(5)), QVariant::fromValue(Decimal::fromWhole(5))});
    f.add({QStringLiteral("9904.101"), int(Approved), 0});
    f.add({QStringLiteral("9905.101"), int(Confirmed), 1});
    testsupport::FixtureRequest nextYear{QStringLiteral("9906.101"), int(Approved), 1};
    // Dates are eight digits, year first, so the year is the first four. If today is 14030720,
    // this gives 14040105, which lies after the current year and stays off the follow-up list
    // until the filter test opens the range.
    nextYear.date = QString::number(f.today().left(4).toInt() + 1) + QStringLiteral("0105");
    f.add(nextYear);
    // Type 5 without rows. It shows in followUpMasks that the list covers both purchase types, not
    // just the plain one.
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, 99990007, 5, ?, ?, ?, 101, 4)"),
           {k(u"9907.101"), k(u"1.111"), k(u"2.101"), f.today()});
}

void TestPurchaseFromRowsRoad::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// Returns null when the screen does not open or one of the commands fails, so callers must check
// the pointer. On success the header is stored and the row grid holds a new, unsaved row that is
// ready for pick().
frmDarkhastMake_ *TestPurchaseFromRowsRoad::newRequestWithRowBeingAdded()
{
    login(101);
    auto *form = f.open<frmDarkhastMake_>();
    if (!form)
        return nullptr;
    CXDataView *kinds = form->DataViewTKhadamat;
    // Makes kind 1.111 current before the header is added. It is the TKhadamatID that the requests
    // inserted in initTestCase carry as well.
    kinds->Grid()->SetRow(kinds->GetKeyRow(k(u"1.111")));
    CXDataView *header = form->DataViewDarkhast;
    if (!header->RunCommand(rowkit::cmdNew))
        return nullptr;
    // The department is the one header field set by hand. The number check in roadThroughTheStages
    // counts on it, because the department's part of the number comes from this choice.
    header->Fields()(QStringLiteral("DepID"))->SetValue(k(u"2.101"));
    // The || keeps the order strict: the row is added only after the header was saved, so a
    // refused header ends here and leaves no row without a stored request.
    if (!header->RunCommand(rowkit::cmdSave) || !form->DataViewDarkhastHa->RunCommand(rowkit::cmdNew))
        return nullptr;
    return form;
}

// Goes through the real button and dialog instead of setting the field, so all that the pick fills
// in is tested too. The current row must be in edit or being added, otherwise the cell offers no
// button. Afterwards DarkhastHaID must hold the source, and m_left holds the picker's
// DarkhastJadid figure for it.
void TestPurchaseFromRowsRoad::pick(frmDarkhastMake_ *form, const QVariant &source)
{
    // Cleared first, so a pick that finds no row cannot leave the figure of an earlier one behind.
    // After two picks it holds the second row's figure, not a sum.
    m_left = QVariant();
    // The "..." button of the row's "انتخاب درخواست" cell.
    CXDataView *rows = form->DataViewDarkhastHa;
    rowkit::Grid *g = rows->FlexGrid();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // ColIndex gives a grid column, which modelColOf translates into the model's column.
    // CurrentRow() is used as a model row as it stands, unlike the rows given to Grid()->SetRow,
    // which start at FixedRows().
    const QModelIndex cell =
        g->model()->index(rows->CurrentRow(), g->modelColOf(g->ColIndex(QStringLiteral("DarkhastHaID"))));
    g->setCurrentIndex(cell);
    g->edit(cell);
    // The button lives inside the cell's editor, so it exists only while the cell is being edited.
    // When no editor opened, the pointer stays null and the next check reports it.
    QToolButton *button = g->activeEditor() ? g->activeEditor()->findChild<QToolButton *>() : nullptr;
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("..."));
    testsupport::clickPick(button, [this, source](QWidget *window) {
        auto *picker = qobject_cast<frmSelectDarkhast_ *>(window);
        QVERIFY(picker);
        // Fills the list, which has to happen before rowOf can look for the source in it.
        clickNamedQuietly(picker, QStringLiteral("cmdOk"));
        const int row = rowOf(picker, source);
        if (row < 0) {
            // The dialog is closed even when the source is not listed, because the modal loop
            // would otherwise hold the test. The failure is then reported by the comparison of
            // DarkhastHaID after the click.
            clickNamed(picker, QStringLiteral("cmdCancel"));
            return;
        }
        picker->Viewer->Grid()->SetRow(row);
        // Read before cmdSelect, while the picker and its list are still there to be asked.
        m_left = picker->Viewer->FieldValue(QStringLiteral("DarkhastJadid"), row);
        clickNamed(picker, QStringLiteral("cmdSelect"));
    });
    QCOMPARE(Key::fromVariantOrZero(rows->Fields()(QStringLiteral("DarkhastHaID"))->Value()),
             Key::fromVariantOrZero(source));
}

// Tries the cell as a user would: opens it for editing and looks for the button in its editor. A
// cell that cannot be edited gives no editor and so counts as not offering a pick. The answer is
// kept before cancelEdit, which closes the editor and leaves the cell's value alone.
bool TestPurchaseFromRowsRoad::offersPick(CXDataView *rows, const char *column)
{
    rowkit::Grid *g = rows->FlexGrid();
    g->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(g->window()))
        return false;
    const QModelIndex cell =
        g->model()->index(rows->CurrentRow(), g->modelColOf(g->ColIndex(QString::fromLatin1(column))));
    g->setCurrentIndex(cell);
    g->edit(cell);
    const bool offered = g->activeEditor() && g->activeEditor()->findChild<QToolButton *>();
    g->cancelEdit();
    return offered;
}

// goodsOpen and unitOpen tell whether the goods and unit boxes must be enabled after the pick. A
// source with a group of its own leaves the goods open, while one with goods and no group closes
// them. The unit stays open just for the source without goods. An empty source stands for the
// demo's own row of group 11.101.
void TestPurchaseFromRowsRoad::pickedRowFillsTheRow_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("goodsOpen");
    QTest::addColumn<bool>("unitOpen");
    QTest::newRow("group alone") << "99011.101" << true << true;
    QTest::newRow("goods and group") << "" << true << false;
    QTest::newRow("goods, no group") << "99012.101" << false << false;
}

void TestPurchaseFromRowsRoad::pickedRowFillsTheRow()
{
    QFETCH(QString, source);
    QFETCH(bool, goodsOpen);
    QFETCH(bool, unitOpen);
    // The demo's open warehouse row of group 11.101, when none is named.
    const QVariant from = source.isEmpty()
        ? QVariant::fromValue(Key::fromVariantOrZero(
            value(QStringLiteral(
                      "SELECT MIN(h.DarkhastHaSN) FROM tDarkhastHa h JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                      " WHERE d.DarkhastType = 2 AND d.Vaziat = 4 AND h.GorooheKalaID = ? AND h.TavaghofeSefaresh = 0"),
                  {k(u"11.101")})))
        : k(source);
    frmDarkhastMake_ *form = newRequestWithRowBeingAdded();
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    rowkit::FieldCollection &fields = rows->Fields();

    // Without a pick the row is refused.
    ScriptedPrompts prompts;
    // The answer is queued before the command runs, because the prompt opens and waits inside
    // RunCommand.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درخواست انتخاب نشده است")});

    // A first pick, then a second one that replaces it.
    pick(form, k(u"99013.101"));
    // All the checks below are against this second source, so anything left over from the first
    // pick, such as its far larger quantity of 1000, shows up as a difference.
    pick(form, from);
    // A LEFT JOIN, because the source may have no goods: for 99011.101 an inner join would return
    // no row at all, and its group could not be compared.
    const db::RecordSet src = f.db().main().query(
        QStringLiteral(
            "SELECT h.GorooheKalaID, h.KalaID, h.VahedeSanjeshID, h.TedadTasvib, k.GorooheKalaID AS KalaGroup"
            " FROM tDarkhastHa h LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID WHERE h.DarkhastHaSN = ?"),
        {from});
    QCOMPARE(Key::fromVariantOrZero(fields(QStringLiteral("DarkhastHaID"))->Value()), Key::fromVariantOrZero(from));
    QCOMPARE(Decimal::fromVariantOrZero(fields(QStringLiteral("Tedad"))->Value()), Decimal::fromVariantOrZero(m_left));
    // The expected group is the source's own, or else the group of its goods. 99011.101 gives
    // 12.101 directly, while 99012.101 has NULL there and gives 11.101 through its goods.
    const Key group = src.value(0, u"GorooheKalaID").isNull() ? src.key(0, u"KalaGroup") : src.key(0, u"GorooheKalaID");
    QCOMPARE(Key::fromVariantOrZero(fields(QStringLiteral("GorooheKalaID"))->Value()), group);
    QCOMPARE(Key::fromVariantOrZero(fields(QStringLiteral("KalaID"))->Value()), src.key(0, u"KalaID"));
    QCOMPARE(form->dbcKalaID->isEnabled(), goodsOpen);
    QCOMPARE(form->dbcVahedeSanjeshID->isEnabled(), unitOpen);
    // The group box is closed in all three cases, including the one where the goods may still be
    // chosen.
    QVERIFY(!form->dbcGKalaID->isEnabled());

    // The quantity may exceed what is left once the user agrees to it.
    const Decimal more = Decimal::fromVariantOrZero(m_left) + Decimal::fromWhole(5);
    // Five more than what is left: with 60 left, 65 is entered, which is enough to raise the
    // question.
    fields(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(more));
    // Saving is tried only when the row's unit is settled, either because the unit box is closed
    // or because the source has a unit. A source without either would leave the user a unit to
    // choose first.
    if (!unitOpen || !src.value(0, u"VahedeSanjeshID").isNull()) {
        const QString question = QStringLiteral("مقدار اين رديف (%1) از مانده رديف درخواست انبار (%2) بيشتر است."
                                                " آيا ادامه مي دهيد؟")
                                     .arg(more.toString(), Decimal::fromVariantOrZero(m_left).toString());
        prompts.clear();
        // With "No" the save must fail and store nothing. The count is limited to this request, so
        // rows that other requests took from the same source do not matter.
        prompts.answerButton(rowkit::Prompts::IdNo);
        QVERIFY(!rows->RunCommand(rowkit::cmdSave));
        QCOMPARE(prompts.texts(), QStringList{question});
        QVERIFY(value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastHaID = ? AND DarkhastID = ?"),
                      {from, rows->Fields()(QStringLiteral("DarkhastID"))->Value()})
                    .toInt()
                == 0);
        // Cleared between the two attempts, so that the list of texts afterwards holds the one
        // question of the second attempt and not the refused one as well.
        prompts.clear();
        prompts.answerButton(rowkit::Prompts::IdYes);
        QVERIFY2(rows->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u" / ")));
        QCOMPARE(prompts.texts(), QStringList{question});
        // Read back from the database by the key of the current record, so it shows what was
        // stored and not what the screen still holds.
        QCOMPARE(
            Key::fromVariantOrZero(value(QStringLiteral("SELECT DarkhastHaID FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                                         {rows->CurrentRecord().value(u"DarkhastHaSN")})),
            Key::fromVariantOrZero(from));
        // The row shows the number of the request it came from.
        QCOMPARE(rows->CurrentRecord().text(u"DarkhastNo"),
                 value(QStringLiteral(
                           "SELECT d.DarkhastNO FROM tDarkhast d JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                           " WHERE h.DarkhastHaSN = ?"),
                       {from})
                     .toString());
    }
}

// Takes one request through its stages, each under its own user: 101 drafts and sends, 102
// confirms, 103 approves and closes a row. After each status button the Vaziat is read from the
// database, since the screen could show a change that was not stored.
void TestPurchaseFromRowsRoad::roadThroughTheStages()
{
    const QVariant source = k(u"99013.101");
    frmDarkhastMake_ *make = newRequestWithRowBeingAdded();
    QVERIFY(make);
    // isVisibleTo asks whether the button would show within the form, so it tells a hidden button
    // from one that is merely inside a window not shown yet.
    QVERIFY(!make->cmdOldDarkhast->isVisibleTo(make));
    QVERIFY(!make->cmdDarkhastHaHaml->isVisibleTo(make));
    const QVariant request = make->DataViewDarkhast->CurrentRecord().value(u"DarkhastSN");
    // Numbered 1000 × yy + 500 + the department's part (code 120).
    const qint64 number =
        value(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toLongLong();
    // By the formula above, a yy of 3 and the part 20 give 3000 + 500 + 20 = 3520. The year is
    // asked for at run time, so the check holds in any year.
    QCOMPARE(baseOfNumber(number), numberBase(mdlPublic::ServerShamsiYear().toInt(), PurchaseFromRows, 20));
    pick(make, source);
    ScriptedPrompts prompts;
    // The quantity is still the one the pick filled in, which equals what is left, so no question
    // about exceeding it is expected and no answer is queued.
    QVERIFY2(make->DataViewDarkhastHa->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u" / ")));
    // A row only browsed offers no pick; one being edited offers it on its
    // pick cell alone.
    QVERIFY(!offersPick(make->DataViewDarkhastHa, "DarkhastHaID"));
    QVERIFY(make->DataViewDarkhastHa->RunCommand(rowkit::cmdEdit));
    QVERIFY(offersPick(make->DataViewDarkhastHa, "DarkhastHaID"));
    QVERIFY(!offersPick(make->DataViewDarkhastHa, "Tedad"));
    // The edit is ended without saving before the status button is used, so the request is sent
    // with the row as it was stored.
    QVERIFY(make->DataViewDarkhastHa->RunCommand(rowkit::cmdAbort));
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(make, StatusButton::Tanzim));
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(), int(Sent));

    login(102);
    auto *taeed = f.open<frmDarkhastTaeed_>(Key::fromVariantOrZero(request).toString());
    QVERIFY(taeed);
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(taeed, StatusButton::Taeed));
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(),
             int(Confirmed));

    login(103);
    auto *tasvib = f.open<frmDarkhastTasvib_>(Key::fromVariantOrZero(request).toString());
    QVERIFY(tasvib);
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(tasvib, StatusButton::Tasvib));
    // Comparing the whole list proves that approving asked its own question and raised no other
    // message, such as one about the purchase step.
    QCOMPARE(prompts.texts(), QStringList{rule(StatusButton::Tasvib).question});
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(),
             int(Approved));
    // The source is the warehouse row and belongs to request 9901.101, not to the one being
    // approved. Approving a purchase row thus also marks the row it was made from.
    QCOMPARE(value(QStringLiteral("SELECT Res4f FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {source}).toString(),
             QStringLiteral("1"));

    // Rows of type 5 close by "cmdCloseDarkhastHa_5"; "_1" alone does not.
    CXDataView *rows = tasvib->DataViewDarkhastHa;
    rows->Grid()->SetRow(rows->Grid()->FixedRows());
    QVERIFY(tasvib->cmdCloseDarkhastHa->isEnabled());
    const QVariant row = rows->CurrentRecord().value(u"DarkhastHaSN");
    // Takes the "_5" right away from group 4.111 by the name of the access. The login and the
    // screen are then repeated, so that the checks below run with the changed rights and not with
    // those of the earlier login.
    f.db().main().exec(QStringLiteral("DELETE FROM Common.uGroupAccess WHERE UserGroupID = ? AND AccessID IN"
                                      " (SELECT AccessSN FROM Common.uAccess WHERE Name = ?)"),
                       {k(u"4.111"), QStringLiteral("cmdCloseDarkhastHa_5")});
    login(103);
    // Shows that the "_1" right is still held, so the disabled button can only be explained by the
    // missing "_5".
    QVERIFY(mdlUserspj::HasAccess(QStringLiteral("cmdCloseDarkhastHa_1"), 8));
    tasvib = f.open<frmDarkhastTasvib_>(Key::fromVariantOrZero(request).toString());
    QVERIFY(tasvib);
    QVERIFY(!tasvib->cmdCloseDarkhastHa->isEnabled());
    // The procedure is called directly as well, past the disabled button: a result other than 0
    // means it refused, and TavaghofeSefaresh must still be 0 afterwards.
    QVERIFY(gMainConnection->CallSP(QStringLiteral("_sp_Close_DarkhastHa"), {row, 1, 103, 23}) != 0);
    QCOMPARE(value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt(),
             0);
    // Grants the right again under a key of its own, 9999.111, looking up the access by name. The
    // tests that follow then find the group with this right once more.
    f.db().main().exec(
        QStringLiteral("INSERT INTO Common.uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins,"
                       " Upd, Del) SELECT ?, ?, AccessSN, 1, 0, 0, 0 FROM Common.uAccess WHERE Name = ?"),
        {k(u"9999.111"), k(u"4.111"), QStringLiteral("cmdCloseDarkhastHa_5")});
    login(103);
    // The arguments are the same as in the refused call, so the restored right is what makes the
    // difference. This time the result is 0 and the row's TavaghofeSefaresh becomes 1.
    QCOMPARE(gMainConnection->CallSP(QStringLiteral("_sp_Close_DarkhastHa"), {row, 1, 103, 23}), 0);
    QCOMPARE(value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt(),
             1);
}

void TestPurchaseFromRowsRoad::orderPickerProtocol()
{
    login(104);
    // An order with a line on the demo's first approved purchase row.
    const QVariant line = value(QStringLiteral("SELECT MIN(DarkhastHaID) FROM tSefareshHa"));
    QVERIFY(line.isValid() && !line.isNull());

    // Pre-set, then cancelled: nothing comes back.
    {
        frmSelectDarkhast picker;
        picker.Load();
        picker.SelectDarkhast(Key());
        picker.SetSelectedSN(Key::fromVariantOrZero(line));
        // Arranged before exec(), which blocks until the dialog closes. After the cancel
        // SelectedSN() must be zero again, so that a caller cannot take the preset row for a
        // choice of the user.
        whenPickerShows<frmSelectDarkhast>([](frmSelectDarkhast *p) { clickNamed(p, QStringLiteral("cmdCancel")); });
        picker.exec();
        QVERIFY(picker.SelectedSN().isZero());
        QVERIFY(!picker.blnOk);
    }
    // Single mode: a double click takes nothing; "انتخاب" takes the row.
    {
        frmSelectDarkhast picker;
        picker.Load();
        picker.show();
        QVERIFY(clickNamedQuietly(&picker, QStringLiteral("cmdOk")));
        QVERIFY(picker.Viewer->DataRows() > 0);
        rowkit::Grid *g = picker.Viewer->Grid();
        // blnGrp was not set here, so there is no tick grid, and the row is taken from the
        // viewer's own grid.
        QVERIFY(!picker.vsFlx);
        g->SetRow(g->FixedRows());
        // Model row 0 is the grid's FixedRows(), the row made current just above. The click goes
        // to the viewport, which is where an item view receives its mouse events.
        const QRect cell = g->visualRect(g->model()->index(0, 2));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!picker.blnOk);
        QVERIFY(picker.SelectedSN().isZero());
        // A row named once the list is filled becomes the current row.
        QVERIFY(picker.Viewer->DataRows() > 1);
        const Key second =
            Key::fromVariantOrZero(picker.Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), g->FixedRows() + 1));
        picker.SetSelectedSN(second);
        QCOMPARE(g->Row(), g->FixedRows() + 1);
        // Moved back to the first row, so that cmdSelect is seen to take the current row and not
        // the second one, named through SetSelectedSN.
        g->SetRow(g->FixedRows());
        QVERIFY(clickNamed(&picker, QStringLiteral("cmdSelect")));
        QVERIFY(picker.blnOk);
        QCOMPARE(picker.SelectedSN(),
                 Key::fromVariantOrZero(picker.Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), g->FixedRows())));
    }
    // Group mode: a click ticks, a second click unticks, space ticks; a
    // double click takes.
    {
        frmSelectDarkhast picker;
        // Set before Load(), after which the tick grid vsFlx must exist.
        picker.blnGrp = true;
        picker.Load();
        picker.show();
        QVERIFY(clickNamedQuietly(&picker, QStringLiteral("cmdOk")));
        rowkit::Grid *g = picker.vsFlx;
        QVERIFY(g);
        const int sel = g->ColIndex(QStringLiteral("Sel"));
        QCOMPARE(sel, 1);
        const int first = g->FixedRows();
        // Column 3 is not the tick column, which is column 1, so this shows that a click elsewhere
        // in the row ticks it too. A ticked row reads "1" in Sel and an unticked one "0".
        const QRect cell = g->visualRect(g->model()->index(0, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g->TextMatrix(first, sel), QStringLiteral("1"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g->TextMatrix(first, sel), QStringLiteral("0"));
        // Space works on the current row, so the row is set before the key is sent to the grid.
        g->SetRow(first);
        QTest::keyClick(g, Qt::Key_Space);
        QCOMPARE(g->TextMatrix(first, sel), QStringLiteral("1"));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(picker.blnOk);
        QVERIFY(picker.isHidden());
    }
}

void TestPurchaseFromRowsRoad::viewerOfARequestApprovedStraightFromSent()
{
    login(104);
    frmSelectViewerDarkhast viewer;
    // The row is handed over before show(), and the header boxes are read straight after it. The
    // viewer is given a row, not a request, and has to find the request through it.
    viewer.pDarkhastHaSN = Key::fromVariantOrZero(k(u"99022.101"));
    viewer.show();
    QCOMPARE(viewer.txtDarkhastNO->text(), QStringLiteral("99990002"));
    QCOMPARE(viewer.txtUser_Make->text(), QStringLiteral("علي رضايي"));
    // Empty because request 9902.101 was inserted without a confirming user. The drafter and the
    // approver, 101 and 103, are there and must be shown by name.
    QCOMPARE(viewer.txtUser_Taeed->text(), QString());
    QCOMPARE(viewer.txtUser_Tasvib->text(), QStringLiteral("حسين كريمي"));
    QCOMPARE(viewer.txtDep->text(), QStringLiteral("واحد توليد"));
    CXViewer *rows = viewer.DataViewSefareshHa_DarkhastHa;
    QCOMPARE(rows->DataRows(), 2);
    rowkit::Grid *g = rows->Grid();
    const int first = g->FixedRows();
    // Every order line of the row counts, across orders.
    QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("SumSef"), first)), Decimal::fromWhole(50));
    // The second row has no order lines, so its sum must be zero and must not repeat the first
    // row's 50.
    QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("SumSef"), first + 1)), Decimal());
    // The line's own row: current and red.
    QCOMPARE(g->Row(), first + 1);
    QCOMPARE(g->Cell(rowkit::cpBackColor, first + 1, g->FixedCols()).value<QColor>(), QColor(255, 0, 0));
    // Without this check, a viewer that painted all its rows red would pass.
    QVERIFY(g->Cell(rowkit::cpBackColor, first, g->FixedCols()).value<QColor>() != QColor(255, 0, 0));
}

// The masks are sums of bits: the approver has 8 alone, the holder of the marks gets 2 on top,
// making 10, and the super user has 15, which is 8 + 4 + 2 + 1. The marks column says whether the
// user may set the follow-up marks.
void TestPurchaseFromRowsRoad::followUpMasks_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<bool>("superUser");
    QTest::newRow("super user") << 55 << 15 << true << true;
    QTest::newRow("buyer, holder") << 104 << (8 | 2) << true << false;
    QTest::newRow("approver") << 103 << 8 << false << false;
}

void TestPurchaseFromRowsRoad::followUpMasks()
{
    QFETCH(int, user);
    QFETCH(int, mask);
    QFETCH(bool, marks);
    QFETCH(bool, superUser);
    // The rule is checked alone first and then through the screen, where both data views must
    // carry the same mask. A difference further down then points at the screen and not at the
    // rule.
    QCOMPARE(followUpMask(superUser, marks), mask);
    ScriptedPrompts prompts;
    auto *form = openFollowUpList(user);
    QVERIFY(form);
    QCOMPARE(gIsSuperUser, superUser);
    QCOMPARE(mdlUserspj::HasAccess(QStringLiteral("AccessSetDoItDarkhast"), 8), marks);
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(form->DataViewDarkhast->AccessRight(), mask);
    QCOMPARE(form->DataViewDarkhastHa->AccessRight(), mask);

    // Approved requests of both purchase types; the others of these types
    // for the super user alone; never a warehouse request.
    // Each request's row takes the colour of its status.
    const auto colour = [form] {
        // Reads the colour of the current row, so makeCurrent has to succeed for the wanted
        // request before this is called.
        rowkit::Grid *g = form->DataViewDarkhast->FlexGrid();
        return g->Cell(rowkit::cpBackColor, g->Row(), g->FixedCols()).value<QColor>();
    };
    QVERIFY(f.makeCurrent(form, QStringLiteral("9907.101")));
    QCOMPARE(colour(), QColor(199, 254, 226));
    QCOMPARE(f.makeCurrent(form, QStringLiteral("9905.101")), superUser);
    if (superUser)
        QCOMPARE(colour(), QColor(200, 230, 253));
    QVERIFY(!f.makeCurrent(form, QStringLiteral("9901.101")));
    // Besides checking that the request is listed, this leaves 9903.101 current, and the header
    // and row checks that follow depend on it.
    QVERIFY(f.makeCurrent(form, QStringLiteral("9903.101")));

    // The header: the marks for their holders, the request itself for the
    // super user alone.
    form->sstParent->setCurrentIndex(0);
    QCOMPARE(form->fraVaz->isEnabled(), marks);
    QCOMPARE(form->fraKha->isEnabled(), marks);
    for (QWidget *w : std::initializer_list<QWidget *>{
             form->txtDarkhastNO, form->dbcDepID, form->txtDate, form->dbcDarkhastKonandeh, form->dbcTaeedKonandeh,
             form->dbcTasvibKonandeh, form->txtTozih, form->txtDalilEbtal, form->fraVaziat})
        QVERIFY2(w->isEnabled() == superUser, qPrintable(w->objectName()));

    // The rows: only a row's mark is edited, by the holders.
    CXDataView *rows = form->DataViewDarkhastHa;
    rowkit::Grid *g = rows->FlexGrid();
    rows->Grid()->SetRow(rows->GetKeyRow(k(u"99031.101")));
    // A missing column gives a negative index and counts as not editable, so the list of closed
    // columns passes as well when one of them is not shown.
    const auto editable = [&](const char *column) {
        const int c = g->modelColOf(g->ColIndex(QString::fromLatin1(column)));
        return c >= 0 && (g->model()->flags(g->model()->index(rows->CurrentRow(), c)) & Qt::ItemIsEditable);
    };
    QCOMPARE(editable("Res2f_Text"), marks);
    // These cells are closed for the super user too, although the database layer accepts a row
    // quantity from that user in followUpMarksSavedOrRefused. The screen is stricter here than the
    // guard.
    for (const char *column : {"Tedad", "TedadTasvib", "Description", "aKala_KalaID"})
        QVERIFY2(!editable(column), column);
    // A button that is missing, hidden or disabled counts as not offered, so the check does not
    // depend on which of these ways the screen uses.
    const auto offered = [form](const char *command) {
        auto *b = form->picCommands1->findChild<QToolButton *>(QString::fromLatin1(command));
        return b && b->isVisible() && b->isEnabled();
    };
    QCOMPARE(offered("cmdEdit"), marks);
    QCOMPARE(offered("cmdNew"), superUser);
    QCOMPARE(offered("cmdDelete"), superUser);
}

// Each case names one column that a user tries to write. The holder of the marks may write Res2f
// and Res4f but neither the remarks nor the quantity, the approver none of those tried, and the
// super user the remarks and the quantity as well.
void TestPurchaseFromRowsRoad::followUpMarksSavedOrRefused_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("saved");
    QTest::newRow("holder, action mark") << 104 << "tDarkhast"
                                         << "Res2f" << true;
    QTest::newRow("holder, purchase status") << 104 << "tDarkhast"
                                             << "Res4f" << true;
    QTest::newRow("holder, remarks") << 104 << "tDarkhast"
                                     << "Tozih" << false;
    QTest::newRow("holder, row mark") << 104 << "tDarkhastHa"
                                      << "Res2f" << true;
    QTest::newRow("holder, row quantity") << 104 << "tDarkhastHa"
                                          << "TedadTasvib" << false;
    QTest::newRow("approver, action mark") << 103 << "tDarkhast"
                                           << "Res2f" << false;
    QTest::newRow("approver, row mark") << 103 << "tDarkhastHa"
                                        << "Res2f" << false;
    QTest::newRow("super user, remarks") << 55 << "tDarkhast"
                                         << "Tozih" << true;
    QTest::newRow("super user, row quantity") << 55 << "tDarkhastHa"
                                              << "TedadTasvib" << true;
}

void TestPurchaseFromRowsRoad::followUpMarksSavedOrRefused()
{
    QFETCH(int, user);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, saved);
    // An approved purchase request's header or row, written through a data
    // view as the user: the database layer decides, whatever the screen offers.
    const bool header = table == u"tDarkhast";
    const QVariant key = header ? k(u"9903.101") : k(u"99031.101");
    login(user);
    // A value that suits the column: text for the remarks, 7 for the quantity, "3" for Res4f and
    // "1" for Res2f.
    const QVariant next = column == u"Tozih" ? QVariant(QStringLiteral("پيگيري شد"))
        : column == u"TedadTasvib"           ? QVariant::fromValue(Decimal::fromWhole(7))
                                             : QVariant(column == u"Res4f" ? "3" : "1");
    bool ok = true;
    // Only a WriteRefusal counts as "refused"; any other exception passes on and fails the test.
    // No update follows the check, and followUpMarksThroughTheScreen still expects the row's
    // TedadTasvib to be 10, not 7.
    try {
        db::WriteGuards::check(gMainConnection->db(),
                               db::GuardedWrite{db::GuardedWrite::Update,
                                                table,
                                                header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN"),
                                                key,
                                                {{column, next}}});
    } catch (const db::WriteRefusal &) {
        ok = false;
    }
    QCOMPARE(ok, saved);
}

// mark is both the number at the end of the option's name and the value expected in the database.
// It is above 0 in the refused cases too, so a mark stored by mistake differs from the 0 they
// start with.
void TestPurchaseFromRowsRoad::followUpMarksThroughTheScreen_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("control"); // the header's frame, or "row" for the row grid
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("saved");
    QTest::newRow("holder, action mark") << 104 << "fraVaz" << 1 << true;
    QTest::newRow("holder, purchase status") << 104 << "fraKha" << 3 << true;
    QTest::newRow("holder, row mark") << 104 << "row" << 4 << true;
    QTest::newRow("super user, row mark") << 55 << "row" << 2 << true;
    QTest::newRow("approver, action mark") << 103 << "fraVaz" << 1 << false;
    QTest::newRow("approver, purchase status") << 103 << "fraKha" << 2 << false;
    QTest::newRow("approver, row mark") << 103 << "row" << 1 << false;
}

void TestPurchaseFromRowsRoad::followUpMarksThroughTheScreen()
{
    QFETCH(int, user);
    QFETCH(QString, control);
    QFETCH(int, mark);
    QFETCH(bool, saved);
    const QVariant request = k(u"9903.101"), row = k(u"99031.101");
    // All the cases share one request, so the marks are put back before each, and before the
    // screen opens and loads them. The NULL in Res4f reads as 0 through toInt(), so a refused case
    // expects 0 in either column.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Res2f = 0, Res4f = NULL WHERE DarkhastSN = ?"), {request});
    f.db().main().exec(QStringLiteral("UPDATE tDarkhastHa SET Res2f = 0 WHERE DarkhastHaSN = ?"), {row});
    ScriptedPrompts prompts;
    auto *form = openFollowUpList(user, QStringLiteral("9903.101"));
    QVERIFY(form);
    const bool header = control != u"row";
    if (header) {
        CXDataView *dv = form->DataViewDarkhast;
        form->sstParent->setCurrentIndex(0);
        QCOMPARE(dv->RunCommand(rowkit::cmdEdit), saved);
        // The options are named after their frame and number: "fraKha" with mark 3 gives
        // "fraKha_3".
        auto *option = form->findChild<QRadioButton *>(QStringLiteral("%1_%2").arg(control).arg(mark));
        QVERIFY(option);
        // On its indicator, at the right of a right-to-left option.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->width() - 6, option->height() / 2));
        QCOMPARE(option->isChecked(), saved);
        // The list tab waits for the edit to end.
        form->sstParent->setCurrentIndex(1);
        // While the header is in edit, the move to tab 1 is turned back to 0. The approver's edit
        // was refused, so nothing holds the tab and it changes at once. After the save the same
        // move must work for all users.
        QCOMPARE(form->sstParent->currentIndex(), saved ? 0 : 1);
        QCOMPARE(dv->RunCommand(rowkit::cmdSave), saved);
        form->sstParent->setCurrentIndex(1);
        QCOMPARE(form->sstParent->currentIndex(), 1);
    } else {
        // The mark's caption chosen in the row's cell.
        CXDataView *rows = form->DataViewDarkhastHa;
        rows->Grid()->SetRow(rows->GetKeyRow(row));
        rowkit::Grid *g = rows->FlexGrid();
        const int c = g->modelColOf(g->ColIndex(QStringLiteral("Res2f_Text")));
        QVERIFY(c >= 0);
        const QModelIndex cell = g->model()->index(rows->CurrentRow(), c);
        // The position in the list is the mark: 0 is the caption of an untouched row and 4 that of
        // the last choice. The grid shows captions while the table stores the number, so both are
        // compared after the save.
        const QStringList captions{QStringLiteral("اقدام نشده"), QStringLiteral("خريداري شده"),
                                   QStringLiteral("عدم خريد"), QStringLiteral("صرف نظر كردن"),
                                   QStringLiteral("مغايرت خريد")};
        // No cmdEdit comes first: the value goes straight into the cell and cmdSave follows. For
        // the approver the save must fail and the cell must still show caption 0.
        g->model()->setData(cell, captions.at(mark));
        QCOMPARE(rows->RunCommand(rowkit::cmdSave), saved);
        QCOMPARE(cell.data().toString(), saved ? captions.at(mark) : captions.at(0));
    }
    // A refusal is silent as well: the approver gets no message, just no change.
    QCOMPARE(prompts.texts(), QStringList());
    // fraKha writes Res4f, while fraVaz and the row's mark both write Res2f, the first in the
    // request and the second in its row.
    const QString column = control == u"fraKha" ? QStringLiteral("Res4f") : QStringLiteral("Res2f");
    const QVariant stored = header
        ? value(QStringLiteral("SELECT %1 FROM tDarkhast WHERE DarkhastSN = ?").arg(column), {request})
        : value(QStringLiteral("SELECT Res2f FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row});
    QCOMPARE(stored.toInt(), saved ? mark : 0);
    // Nothing but the mark changed (and who changed it).
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(),
             int(Approved));
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row})),
             Decimal::fromWhole(10));
}

namespace {

// The row key that the delivery schedule was shown for while `act` ran;
// zero when none showed.
Key scheduleShownBy(const std::function<void()> &act)
{
    // Starts as a zero key, which is also the answer when `act` opened no schedule.
    Key shown;
    QTimer watch;
    // A timer object and not QTimer::singleShot, so that it can be stopped when `act` returns
    // without having opened a dialog. When the schedule does open, the tick arrives inside its
    // modal loop, reads the key and ends the dialog, which lets `act` return.
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (auto *h = qobject_cast<frmDarkhastHaHaml *>(QApplication::activeModalWidget())) {
            shown = h->pDarkhastHaID;
            h->done(QDialog::Rejected);
        }
    });
    watch.start(0);
    act();
    watch.stop();
    return shown;
}

QList<reports::ReportWindow *> reportWindows()
{
    // Goes through all widgets of the application, as a report window need not be a child of the
    // screen that opened it. Windows left by earlier steps are included, so a caller has to
    // compare the lists from before and after.
    QList<reports::ReportWindow *> out;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            out << r;
    return out;
}

} // namespace

void TestPurchaseFromRowsRoad::followUpListButtonsAndPrint()
{
    ScriptedPrompts prompts;
    auto *form = openFollowUpList(104, QStringLiteral("9903.101"));
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    // Moves to the row and then confirms by the current record that it really is the one asked
    // for, so a key missing from the grid gives false instead of a test on the wrong row.
    const auto toRow = [rows](QStringView row) {
        rows->Grid()->SetRow(rows->GetKeyRow(k(row)));
        return Key::fromVariantOrZero(rows->CurrentRecord().value(u"DarkhastHaSN")) == Key::fromVariantOrZero(k(row));
    };

    // "درخواستهاي قديم": only for a row with a goods group, over both purchase types.
    QVERIFY(toRow(u"99032.101"));
    QVERIFY(!form->cmdOldDarkhast->isEnabled());
    QVERIFY(toRow(u"99031.101"));
    QVERIFY(form->cmdOldDarkhast->isEnabled());
    QTest::mouseClick(form->cmdOldDarkhast, Qt::LeftButton);
    frmVDarkhastOldV *old = frmVDarkhastOldV::Instance();
    QVERIFY(old);
    // Both purchase types are passed in one text, which is compared to the letter, including the
    // space before the comma.
    QCOMPARE(old->pDarkhastType, QStringLiteral("1 ,5"));
    QCOMPARE(old->pDarkhastHaSN, Key::fromVariantOrZero(k(u"99031.101")));
    old->close();

    // "برنامه حمل": the schedule of the row browsed; nothing while the row's
    // mark is edited, nor for a request without rows.
    QCOMPARE(scheduleShownBy([form] { QTest::mouseClick(form->cmdDarkhastHaHaml, Qt::LeftButton); }),
             Key::fromVariantOrZero(k(u"99031.101")));
    // The row is put in edit for one click only. The abort afterwards frees the grid, so the next
    // request can be made current.
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    QVERIFY(scheduleShownBy([form] { QTest::mouseClick(form->cmdDarkhastHaHaml, Qt::LeftButton); }).isZero());
    QVERIFY(rows->RunCommand(rowkit::cmdAbort));
    QVERIFY(f.makeCurrent(form, QStringLiteral("9904.101")));
    QCOMPARE(rows->DataRows(), 0);
    QVERIFY(scheduleShownBy([form] { QTest::mouseClick(form->cmdDarkhastHaHaml, Qt::LeftButton); }).isZero());

    // Printing from the rows prints the request document of the unit.
    QVERIFY(f.makeCurrent(form, QStringLiteral("9903.101")));
    // Taken before printing, so the new window can be told from any that are already open.
    const QList<reports::ReportWindow *> before = reportWindows();
    QVERIFY(rows->RunCommand(rowkit::cmdPrint));
    QCOMPARE(prompts.texts(), QStringList());
    reports::ReportWindow *printed = nullptr;
    for (reports::ReportWindow *w : reportWindows())
        if (!before.contains(w))
            printed = w;
    QVERIFY(printed);
    QCOMPARE(Key::fromVariantOrZero(printed->DataControl1.parameters.value(0)), Key::fromVariantOrZero(k(u"9903.101")));
    // The report may still be running when the command returns, so the test waits with the event
    // loop going before it reads the error text and the pages.
    QTRY_VERIFY(!printed->isRunning());
    QVERIFY2(printed->lastError().isEmpty(), qPrintable(printed->lastError()));
    const QString number =
        value(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"), {k(u"9903.101")}).toString();
    QVERIFY2(reporting::documentText(printed->Pages()).contains(number), qPrintable(number));
    printed->deleteLater();

    // "انتخاب": from the bound typed on, with no upper limit; remembered for
    // the next opening.
    QVERIFY(!f.makeCurrent(form, QStringLiteral("9906.101")));
    // The first day of the current year: with today in 1403 it is 14030101, and the request dated
    // 14040105 lies beyond it. It can appear only if the range has no upper end within this year.
    const QString bound = f.today().left(4) + QStringLiteral("0101");
    form->txtFilter->setText(bound);
    QTest::mouseClick(form->cmdFilter, Qt::LeftButton);
    QVERIFY(f.makeCurrent(form, QStringLiteral("9906.101")));
    QCOMPARE(FromDateSetting(QStringLiteral("frmDarkhastEjra")), bound);
    QCOMPARE(prompts.texts(), QStringList());

    // F1: the purchase requests' help page.
    QTest::keyClick(form, Qt::Key_F1);
    HelpWindow *help = testsupport::shownHelpWindow();
    QVERIFY(help);
    QCOMPARE(help->pageFile(), mdlPublic::HelpPagePath(QStringLiteral("Html\\Darkhast Kharid.htm")));
    help->close();
}

void TestPurchaseFromRowsRoad::followUpListNewRequestIsAPurchaseRequest()
{
    // Only the super user adds a request here: of the plain purchase type,
    // under the kind shown, sent.
    ScriptedPrompts prompts;
    auto *form = openFollowUpList(55, QStringLiteral("9903.101"));
    QVERIFY(form);
    CXDataView *header = form->DataViewDarkhast;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    rowkit::FieldCollection &fields = header->Fields();
    // Number, department and date are the only fields filled in. Type, status and kind are left to
    // the screen, and those three are what the stored record is checked for.
    fields(QStringLiteral("DarkhastNO"))->SetValue(99990008);
    fields(QStringLiteral("DepID"))->SetValue(k(u"1.101"));
    fields(QStringLiteral("Date"))->SetValue(f.today());
    QVERIFY2(header->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u" / ")));
    const db::RecordSet saved = f.db().main().query(
        QStringLiteral("SELECT DarkhastType, Vaziat, TKhadamatID FROM tDarkhast WHERE DarkhastNO = 99990008"));
    // No request inserted in initTestCase has the number 99990008, so exactly one record means
    // that the save stored the request once.
    QCOMPARE(saved.rowCount(), 1);
    QCOMPARE(saved.integer(0, u"DarkhastType"), qint64(Purchase));
    QCOMPARE(saved.integer(0, u"Vaziat"), qint64(Sent));
    QCOMPARE(saved.key(0, u"TKhadamatID"), Key::fromVariantOrZero(k(u"1.111")));
}

void TestPurchaseFromRowsRoad::pickerConveniences_data()
{
    QTest::addColumn<bool>("forOrders");
    QTest::newRow("warehouse rows") << false;
    QTest::newRow("order rows") << true;
}

void TestPurchaseFromRowsRoad::pickerConveniences()
{
    QFETCH(bool, forOrders);
    login(104);
    // Both pickers are handled through a frmSelectDarkhast pointer, since frmSelectDarkhast_
    // derives from it. The steps are the same for the two, and they differ only in how an empty
    // to-end is filled.
    std::unique_ptr<frmSelectDarkhast> picker(forOrders ? new frmSelectDarkhast : new frmSelectDarkhast_);
    picker->Load();
    picker->show();
    picker->activateWindow();
    // Keyboard focus is given only in an active window, and all the steps below depend on focus.
    QVERIFY(QTest::qWaitForWindowActive(picker.get()));
    const auto enter = [](QWidget *w) {
        // The reason is given as Tab, because a line edit selects its text when it is entered by
        // Tab but not when focus comes for other reasons.
        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
    };

    // Enter moves on as Tab does, from a box and from a list, and takes
    // nothing; a list keeps its entries.
    for (QWidget *w : std::initializer_list<QWidget *>{picker->txtFShomareh, picker->dbcDep, picker->dbcFKala}) {
        enter(w);
        // Tab is pressed first to learn where it leads, and Enter must then reach the same widget.
        // The ancestor check rules out a move to an inner part of the same control, such as a
        // list's own line edit.
        QTest::keyClick(w, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next && next != w && !w->isAncestorOf(next));
        enter(w);
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            const int entries = c->count();
            // An editable QComboBox by default adds unknown text to its list on Return, so the
            // number of entries is compared before and after.
            c->setEditText(QStringLiteral("بي نام"));
            QTest::keyClick(c, Qt::Key_Return);
            QCOMPARE(c->count(), entries);
        } else {
            QTest::keyClick(w, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), next);
        QVERIFY(picker->isVisible());
        // Return in a dialog normally presses its default button, so the picker must still be open
        // with nothing taken.
        QVERIFY(!picker->blnOk);
    }

    // A number range: entering a box selects its text; leaving one end with
    // a number fills the other end when that one is empty.
    picker->txtFShomareh->setText(QStringLiteral("120"));
    picker->txtTShomareh->clear();
    enter(picker->txtFShomareh);
    QTRY_COMPARE(picker->txtFShomareh->selectedText(), QStringLiteral("120"));
    // Entering the second box means leaving the first, which carries its 120 over to the empty
    // one. The next lines do the same the other way round with 130.
    enter(picker->txtTShomareh);
    QCOMPARE(picker->txtTShomareh->text(), QStringLiteral("120"));
    picker->txtTShomareh->setText(QStringLiteral("130"));
    picker->txtFShomareh->clear();
    enter(picker->txtFShomareh);
    QCOMPARE(picker->txtFShomareh->text(), QStringLiteral("130"));
    // Now both ends are filled, 130 and 140, and leaving the second box must not overwrite the
    // first.
    picker->txtTShomareh->setText(QStringLiteral("140"));
    enter(picker->txtTShomareh);
    enter(picker->txtFShomareh);
    QCOMPARE(picker->txtFShomareh->text(), QStringLiteral("130"));

    // A group or goods range: an end entered empty or unmatched takes the
    // other end's entry; the order picker also fills an empty to-end when
    // the from-end is left.
    const QPair<QComboBox *, QComboBox *> ranges[] = {{picker->dbcFGKala, picker->dbcTGKala},
                                                      {picker->dbcFKala, picker->dbcTKala}};
    for (const auto &[from, to] : ranges) {
        // Entries 1 and 2 are used below, so at least three are needed.
        QVERIFY(from->count() > 2);
        from->setCurrentIndex(-1);
        from->setEditText(QString());
        to->setCurrentIndex(2);
        enter(from);
        QCOMPARE(from->currentIndex(), 2);
        to->setEditText(QStringLiteral("بي نام"));
        enter(to);
        QCOMPARE(to->currentIndex(), 2);
        from->setCurrentIndex(1);
        to->setCurrentIndex(-1);
        to->setEditText(QString());
        // `from` already has entry 1 and keeps it when entered. Leaving it for another box is what
        // fills the empty to-end: the order picker sets it to 1, the other leaves it at -1.
        enter(from);
        enter(picker->txtFShomareh);
        QCOMPARE(to->currentIndex(), forOrders ? 1 : -1);
    }
    QVERIFY(clickNamed(picker.get(), QStringLiteral("cmdCancel")));
}

void TestPurchaseFromRowsRoad::pickerFiltersRemembered_data()
{
    pickerConveniences_data();
}

void TestPurchaseFromRowsRoad::pickerFiltersRemembered()
{
    QFETCH(bool, forOrders);
    login(104);
    // Both openings use the same steps, with the kind set before Load(), so a difference between
    // the two pickers can only come from what was saved.
    const auto make = [forOrders] {
        std::unique_ptr<frmSelectDarkhast> p(forOrders ? new frmSelectDarkhast : new frmSelectDarkhast_);
        p->NoeDarkhast = Key::parse(u"1.111").value();
        p->Load();
        return p;
    };
    // Yesterday and not today, so a date read back cannot be confused with one made from today's
    // date. It is eight digits without slashes: 14030719 is typed as 1403/07/19, saved as 14030719
    // and compared without slashes.
    const QString yesterday = mdlTemplate::ShamsiDate(os::Clock::today().addDays(-1), 0);
    QString group;
    QVariant goods, kind;
    int listed = 0;
    {
        auto picker = make();
        picker->show();
        // "انتخاب" waits for a list with rows.
        QVERIFY(!picker->cmdSelect->isEnabled());
        QVERIFY(clickNamedQuietly(picker.get(), QStringLiteral("cmdOk")));
        // The unfiltered count is the measure for the later search: a department or kind without a
        // match must bring back exactly as many rows.
        listed = picker->Viewer->DataRows();
        QVERIFY(listed > 0);
        QVERIFY(picker->cmdSelect->isEnabled());
        // No listed request has a number from 1 to 2, so the list becomes empty and the select
        // button must be disabled again.
        picker->txtFShomareh->setText(QStringLiteral("1"));
        picker->txtTShomareh->setText(QStringLiteral("2"));
        QVERIFY(clickNamedQuietly(picker.get(), QStringLiteral("cmdOk")));
        QCOMPARE(picker->Viewer->DataRows(), 0);
        QVERIFY(!picker->cmdSelect->isEnabled());
        picker->txtFShomareh->clear();
        picker->txtTShomareh->clear();
        // A department or kind typed that matches no entry filters nothing.
        picker->dbcDep->setEditText(QStringLiteral("واحد بي نام"));
        // Only checked when the picker has this list; the pointer may be null, here and in the
        // steps below.
        if (picker->dbcNoeDarkhast)
            picker->dbcNoeDarkhast->setEditText(QStringLiteral("نوع بي نام"));
        QVERIFY(clickNamedQuietly(picker.get(), QStringLiteral("cmdOk")));
        QCOMPARE(picker->Viewer->DataRows(), listed);
        picker->txtTDate->setText(
            QStringLiteral("%1/%2/%3").arg(yesterday.left(4), yesterday.mid(4, 2), yesterday.right(2)));
        picker->txtFShomareh->setText(QStringLiteral("1"));
        picker->txtTShomareh->setText(QStringLiteral("99999999"));
        picker->dbcFGKala->setCurrentIndex(1);
        group = picker->dbcFGKala->currentData().toString();
        // A goods (a numeric code) and a request kind (a key) come back too.
        picker->dbcFKala->setCurrentIndex(2);
        goods = picker->dbcFKala->currentData();
        if (picker->dbcNoeDarkhast) {
            picker->dbcNoeDarkhast->setCurrentIndex(1);
            kind = picker->dbcNoeDarkhast->currentData();
        }
        // The last search with all the filters set. This picker is destroyed at the end of the
        // block, so the one opened later can get its values only from what was saved.
        QVERIFY(clickNamedQuietly(picker.get(), QStringLiteral("cmdOk")));
    }
    // Kept under the picker's own name, read at the next opening.
    const QString section = (forOrders ? QStringLiteral("frmSelectDarkhast") : QStringLiteral("frmSelectDarkhast_"))
        + QStringLiteral("\\FilterData");
    QCOMPARE(RegistrySettings::GetSetting(section, QStringLiteral("txtTDate")), yesterday);
    // The unmatched department is saved as empty text, not as typed, which is why the new picker
    // opens with no department chosen.
    QCOMPARE(RegistrySettings::GetSetting(section, QStringLiteral("dbcDep")), QString());
    QCOMPARE(RegistrySettings::GetSetting(section, QStringLiteral("dbcFGKala")), group);
    auto again = make();
    QCOMPARE(again->txtTDate->text().remove(u'/'), yesterday);
    QCOMPARE(again->txtFShomareh->text(), QStringLiteral("1"));
    QCOMPARE(again->txtTShomareh->text(), QStringLiteral("99999999"));
    QCOMPARE(again->dbcFGKala->currentData().toString(), group);
    QVERIFY(goods.isValid());
    QCOMPARE(again->dbcFKala->currentIndex(), 2);
    // The position alone could match by chance, so the value behind the entry is compared too.
    // sameValue is used because the data is a QVariant holding a numeric code.
    QVERIFY(rowkit::sameValue(again->dbcFKala->currentData(), goods));
    if (again->dbcNoeDarkhast) {
        QVERIFY(kind.isValid());
        QCOMPARE(again->dbcNoeDarkhast->currentIndex(), 1);
    }
    QCOMPARE(again->dbcDep->currentIndex(), -1);
    // The other picker keeps its own.
    const QString other = (forOrders ? QStringLiteral("frmSelectDarkhast_") : QStringLiteral("frmSelectDarkhast"))
        + QStringLiteral("\\FilterData");
    // The upper number 99999999 is typed by this test alone, so finding it in the other section
    // would mean that the two pickers share their settings.
    QVERIFY(RegistrySettings::GetSetting(other, QStringLiteral("txtTShomareh")) != QStringLiteral("99999999"));
    // Cleared for the other tests.
    for (const char *key : {"txtTDate", "txtFShomareh", "txtTShomareh", "dbcFGKala", "dbcFKala", "dbcNoeDarkhast"})
        RegistrySettings::SaveSetting(section, QString::fromLatin1(key), QString());
}

// Each case runs under a user whose work the item belongs to. The captions are compared as they
// stand, including the double spaces that some of them contain.
void TestPurchaseFromRowsRoad::menuOpensTheScreens_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("drafting") << 101 << "mnuRefDarkhastMake"
                              << "frmDarkhastMake_"
                              << "تنظيم درخواست خريد كالا از درخواست هاي  كالا از انبار";
    QTest::newRow("confirmation") << 102 << "mnuRefDarkhastTaeed"
                                  << "frmDarkhastTaeed_"
                                  << "تاييد درخواست خريد كالا از درخواست هاي  كالا از انبار";
    QTest::newRow("approval") << 103 << "mnuRefDarkhastTasvib"
                              << "frmDarkhastTasvib_"
                              << "تصويب درخواست خريد كالا از درخواست هاي  كالا از انبار";
    // No caption of its own: titled by its menu item.
    QTest::newRow("approved list") << 104 << "mnuRefDarkhastEjra"
                                   << "frmDarkhastKharidEjra_"
                                   << "درخواستهاي تصويب شده";
    QTest::newRow("follow-up list") << 104 << "mnuDarkhast"
                                    << "frmDarkhastEjra"
                                    << "درخواست خريد كالا";
}

void TestPurchaseFromRowsRoad::menuOpensTheScreens()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    // The login comes before the menu is used, so the item is tried with this user's rights.
    login(user);
    testsupport::checkMenuOpensScreen(item, form, caption);
}

// Makes the main() of this test program, with the QApplication that the widgets need. The moc file
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestPurchaseFromRowsRoad)
#include "tst_purchasefromrowsroad.moc"
