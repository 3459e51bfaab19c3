// What the purchase request stage screens list and let edit: the lists by
// role, the date window and its bound, one request opened from outside, the
// columns a kind hides, the tab guard, and the confirmer's row edits (the
// quantity and the ship-to warehouse, not the goods).

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/DateBoundFilter.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "requests/screens/frmDarkhastMake.h"
#include "requests/screens/frmDarkhastTaeed.h"
#include "requests/screens/frmDarkhastTasvib.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using testsupport::FixtureRequest;
using testsupport::RequestStageFixture;

namespace {

// Keys travel as QVariant here, both as bound SQL parameters and as the property values handed to
// a form before it is shown.
QVariant keyValue(QStringView text)
{
    return RequestStageFixture::keyValue(text);
}

} // namespace

// Tests that need requests add them first, then log in, then open or show the screen, so rights
// and lists are read from finished data. Qt Test runs init() and cleanup() around each data row
// too, and both rows of kindHidesNeedColumns add 8104.101, so the fixture must not carry requests
// over.
class TestDarkhastStageLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RequestStageFixture::initTestCase(QStringLiteral("tst_darkhaststagelists")); }
    void cleanupTestCase() { RequestStageFixture::cleanupTestCase(); }
    void init() { f.init(); }
    void cleanup() { f.cleanup(); }

    void withoutRequesterRightsNothingIsListed();
    void draftingListsOwnRequestsOfHeldDepartments();
    void kindHidesNeedColumns_data();
    void kindHidesNeedColumns();
    void tabGuardKeepsAnUnsavedHeader();
    void dateBoundHasNoUpperLimit();
    void confirmationOpensAtOneRequest();
    void approvalNeverListsSentRequests();
    void confirmerEditsRowsUntilConfirmed();

private:
    RequestStageFixture f;
};

// The form itself still has to open; the missing rights must show as two empty lists and no
// enabled button.
void TestDarkhastStageLists::withoutRequesterRightsNothingIsListed()
{
    f.loginAs(104);
    auto *form = f.open<frmDarkhastMake>();
    QVERIFY(form);
    QCOMPARE(form->DataViewTKhadamat->DataRows(), 0);
    QCOMPARE(form->DataViewDarkhast->DataRows(), 0);
    QCOMPARE(RequestStageFixture::enabledButtons(form), QStringList());
}

// Three requests differ by one trait each: 8101.101 keeps the defaults, 8102.101 has another
// drafter, 8103.101 another department. Finding the first keeps the two negative checks from
// passing on a list that is simply empty.
void TestDarkhastStageLists::draftingListsOwnRequestsOfHeldDepartments()
{
    f.add({QStringLiteral("8101.101"), 5, 1});
    FixtureRequest bySuperUser{QStringLiteral("8102.101"), 5, 1};
    bySuperUser.drafter = 55;
    f.add(bySuperUser);
    FixtureRequest otherDepartment{QStringLiteral("8103.101"), 5, 1};
    otherDepartment.dep = QStringLiteral("2.101");
    f.add(otherDepartment);
    // The flag for the second department was taken away.
    f.db().main().exec(QStringLiteral("UPDATE tDastresiDarkhast SET Disabled = 1 WHERE UserID = 101 AND DepID = ?"),
                       {keyValue(u"2.101")});
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>();
    QVERIFY(form);
    QVERIFY(f.makeCurrent(form, QStringLiteral("8101.101")));
    // makeCurrent doubles as the listing check: a false result is read as the request not being in
    // the list.
    QVERIFY(!f.makeCurrent(form, QStringLiteral("8102.101")));
    QVERIFY(!f.makeCurrent(form, QStringLiteral("8103.101")));
}

void TestDarkhastStageLists::kindHidesNeedColumns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("domestic purchase") << "1.111" << true;
    QTest::newRow("foreign purchase") << "2.111" << false;
}

// The same four columns are checked in both directions, so a column that is hidden for every kind
// fails the 2.111 row and one that stays visible fails the 1.111 row.
void TestDarkhastStageLists::kindHidesNeedColumns()
{
    QFETCH(QString, kind);
    QFETCH(bool, hidden);
    FixtureRequest r{QStringLiteral("8104.101"), 5, 1};
    r.kind = kind;
    f.add(r);
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QStringLiteral("8104.101"));
    QVERIFY(form);
    rowkit::Grid *grid = form->DataViewDarkhastHa->FlexGrid();
    for (const char *column : {"NiazDate_Text", "NiazTDate_Text", "HamlDafaat_Text", "aAnbar_AnbarID"}) {
        const int c = grid->ColIndex(QString::fromLatin1(column));
        // A negative index means the column is absent. It is caught before ColHidden is asked, and
        // the column name is the failure message because the loop has no data tag of its own.
        QVERIFY2(c >= 0, column);
        QCOMPARE(grid->ColHidden(c), hidden);
    }
}

void TestDarkhastStageLists::tabGuardKeepsAnUnsavedHeader()
{
    f.add({QStringLiteral("8105.101"), 5, 1});
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QStringLiteral("8105.101"));
    QVERIFY(form);
    // Starting on tab 0 explicitly makes the later refusal visible as an index that stays 0,
    // wherever open() left the tabs.
    form->sstParent->setCurrentIndex(0);
    QVERIFY(form->DataViewDarkhast->RunCommand(rowkit::cmdEdit));
    form->DataViewDarkhast->Fields()(QStringLiteral("Tozih"))->SetValue(QStringLiteral("فوري"));
    form->sstParent->setCurrentIndex(1);
    // The index is compared straight after the attempted switch, without running the event loop,
    // so the guard has to put the tab back within that call. Once the edit is saved, the same
    // switch goes through.
    QCOMPARE(form->sstParent->currentIndex(), 0);
    QVERIFY(form->DataViewDarkhast->RunCommand(rowkit::cmdSave));
    form->sstParent->setCurrentIndex(1);
    QCOMPARE(form->sstParent->currentIndex(), 1);
}

void TestDarkhastStageLists::dateBoundHasNoUpperLimit()
{
    // A request dated in the next Jalali year is outside the opening window
    // and listed after "انتخاب"; the bound is remembered for the screen.
    const QString nextYear = QString::number(FirstDayOfYear().left(4).toInt() + 1) + QStringLiteral("0105");
    FixtureRequest later{QStringLiteral("8106.101"), 5, 1};
    later.date = nextYear;
    f.add(later);
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>();
    QVERIFY(form);
    QVERIFY(!f.makeCurrent(form, QStringLiteral("8106.101")));
    // The bound is the first day of the current year, more than a year before the request. An
    // upper limit at the end of that year would still drop the request, so finding it shows that
    // only the lower side counts.
    const QString bound = FirstDayOfYear();
    form->txtFilter->setText(bound);
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdFilter")));
    QVERIFY(f.makeCurrent(form, QStringLiteral("8106.101")));
    QCOMPARE(FromDateSetting(QStringLiteral("frmDarkhastMake")), bound);
}

void TestDarkhastStageLists::confirmationOpensAtOneRequest()
{
    f.add({QStringLiteral("8107.101"), 1, 1});
    f.add({QStringLiteral("8108.101"), 1, 1});
    f.loginAs(102);
    // Built by hand because the properties must be set before show(). setProperty accepts an
    // unknown name without an error, so the spelling has to match what the form reads.
    auto *form = new frmDarkhastTaeed;
    form->setProperty("curDrakhastSN", keyValue(u"8107.101"));
    form->setProperty("curTKhadamatSN", keyValue(u"1.111"));
    std::unique_ptr<frmDarkhastTaeed> owner(form);
    // A second form without the properties lists 8108.101 for the same user, which shows that the
    // single row below comes from the properties and not from missing rights.
    auto *unrestricted = f.open<frmDarkhastTaeed>();
    QVERIFY(unrestricted);
    QVERIFY(f.makeCurrent(unrestricted, QStringLiteral("8108.101")));
    form->show();
    QCOMPARE(form->DataViewTKhadamat->DataRows(), 1);
    QCOMPARE(form->DataViewDarkhast->DataRows(), 1);
    QVERIFY(f.makeCurrent(form, QStringLiteral("8107.101")));
    QCOMPARE(RequestStageFixture::enabledButtons(form), QStringList{QStringLiteral("cmdTaeed")});
}

// The request is added with the same 1, 1 as those the confirmation screen lists, and it is even
// handed in by key, yet the approval list must stay empty.
void TestDarkhastStageLists::approvalNeverListsSentRequests()
{
    f.add({QStringLiteral("8109.101"), 1, 1});
    f.loginAs(103);
    auto *form = new frmDarkhastTasvib;
    std::unique_ptr<frmDarkhastTasvib> owner(form);
    form->setProperty("curDrakhastSN", keyValue(u"8109.101"));
    form->show();
    QCOMPARE(form->DataViewDarkhast->DataRows(), 0);
}

void TestDarkhastStageLists::confirmerEditsRowsUntilConfirmed()
{
    f.add({QStringLiteral("8110.101"), 1, 1});
    f.add({QStringLiteral("8111.101"), 2, 1});
    f.loginAs(102);
    auto *form = f.open<frmDarkhastTaeed>(QStringLiteral("8110.101"));
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    // The confirmer may change existing rows but not append one.
    QVERIFY(!rows->AddNew());
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(33)));

    // In the grid the ship-to warehouse is chosen again; the goods stay fixed.
    rowkit::Grid *grid = rows->FlexGrid();
    // ColIndex answers in grid columns while flags() and setData() work on the model, hence
    // modelColOf. The flags are read while the row is in edit mode.
    const int row = rows->CurrentRow();
    const int anbar = grid->modelColOf(grid->ColIndex(QStringLiteral("aAnbar_AnbarID")));
    const int goods = grid->modelColOf(grid->ColIndex(QStringLiteral("aGorooheKala_GorooheKalaID")));
    QVERIFY(anbar >= 0 && goods >= 0);
    QVERIFY(grid->model()->flags(grid->model()->index(row, anbar)) & Qt::ItemIsEditable);
    QVERIFY(!(grid->model()->flags(grid->model()->index(row, goods)) & Qt::ItemIsEditable));
    const db::RecordSet store = f.db().main().query(
        QStringLiteral("SELECT AnbarSN, Dsc FROM vw_aAnbar WHERE AnbarSN = ?"), {keyValue(u"3.101")});
    // The cell is given the warehouse's text, but the saved column holds its key, so this also
    // covers the way back from text to key.
    QVERIFY(grid->model()->setData(grid->model()->index(row, anbar), store.text(0, u"Dsc")));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    const db::RecordSet saved = f.db().main().query(
        QStringLiteral("SELECT Tedad, TedadTasvib, AnbarID FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
        {keyValue(u"81101.101")});
    QCOMPARE(saved.decimal(0, u"Tedad"), Decimal::fromWhole(33));
    // Only Tedad was set to 33; TedadTasvib has to follow it by the time the row is stored.
    QCOMPARE(saved.decimal(0, u"TedadTasvib"), Decimal::fromWhole(33));
    QCOMPARE(saved.key(0, u"AnbarID"), store.key(0, u"AnbarSN"));

    // The same view now shows the rows of 8111.101, added with 2 where 8110.101 has 1, and editing
    // must be off there.
    QVERIFY(f.makeCurrent(form, QStringLiteral("8111.101")));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));
}

QTEST_MAIN(TestDarkhastStageLists)
#include "tst_darkhaststagelists.moc"
