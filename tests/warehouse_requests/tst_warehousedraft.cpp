// The drafting screens of requests from the warehouse, transfer and
// production requests driven offscreen by the demo users: the menu opens
// them (and the screens past drafting); a type-2 request is numbered,
// refuses a row without goods, is sent, locked and taken back; a transfer request stays editable until confirmed;
// a date after today is refused; kinds 1.111 and 4.111 hide the need
// columns; the stock message; printing; the issue check of an approved
// request and its issue notes, with every "EXCEL" read back; the allowed
// goods, in bulk and on their screen.

#include "support/RequestStageFixture.h"
#include "support/MenuScreens.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Viewer.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "db/WarehouseStock.h"
#include "requests/StageGoodsLists.h"
#include "warehouse_requests/screens/frmDarkhastEnteghalMake.h"
#include "warehouse_requests/screens/frmDarkhastKalaMake_.h"
#include "warehouse_requests/screens/frmDarkhastTFAMake.h"
#include "warehouse_requests/screens/frmDarkhastXKala_.h"
#include "warehouse_requests/screens/frmVDarkhastKalaHavaleh.h"
#include "warehouse_requests/screens/frmVDarkhast_Havaleh.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

// Meant for key literals written in the tests: the parse result is unwrapped with value(), so
// there is no fallback for text that is not a key.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
// Keys travel as QVariant wherever they are put into a field, looked up with GetKeyRow or bound to
// a "?" in SQL, so this wraps the parsed key once for those uses.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// Keeps the order of prompts(), so a test can set the titles beside the texts of the same prompts.
QStringList titles(const ScriptedPrompts &p)
{
    QStringList t;
    for (const rowkit::Prompts::Prompt &prompt : p.prompts())
        t << prompt.title;
    return t;
}

// Finds the button by its object name among the form's extra row buttons. A name that is not there
// gives nullptr, so callers must verify the result before they read the button's text.
QPushButton *rowButton(frmDarkhastStage *form, const QString &name)
{
    for (QPushButton *b : form->extraRowButtons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. The fixture is set up once
// for the whole run and not between functions, so whatever a function leaves in the tables can be
// met by a later one. Kind 2.111 shows why this matters: fromWarehouseRoad and allowedGoodsInBulk
// both need it to have no allowed goods, and the functions that add some remove them again at the
// end.
class TestWarehouseDraft : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuOpensTheScreens_data();
    void menuOpensTheScreens();
    void fromWarehouseRoad();
    void transferEditableUntilConfirmed();
    void productionHeaderAndHiddenColumns();
    void stockMessage();
    void printing();
    void issueCheck();
    void allowedGoodsInBulk_data();
    void allowedGoodsInBulk();
    void allowedGoodsLists();

private:
    QVariant firstAllowed(QStringView kind, QStringView group);
    QString saveExcelTo(const QString &name);
    // One fixture for the whole class; initTestCase and cleanupTestCase call its init() and
    // cleanup().
    testsupport::RequestStageFixture f;
    // Receives the exported workbooks. QTemporaryDir deletes the directory with its contents when
    // the test object is destroyed.
    QTemporaryDir m_dir;
};

// The static part of the fixture comes first, with the name of this test, and the instance is
// initialised after it. Qt Test calls this once, before the first test function.
void TestWarehouseDraft::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_warehousedraft"));
    f.init();
}

// Mirrors initTestCase in reverse: the instance is cleaned up before the static part it was set up
// on.
void TestWarehouseDraft::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// Picks the smallest KalaSN that is active, lies in the group and is allowed for the kind through
// tDarkhastXKala_. MIN over no match still returns one row holding NULL, so a missing item does
// not show up as an empty result. The value goes through Key so that the caller gets the same kind
// of QVariant as from kv().
QVariant TestWarehouseDraft::firstAllowed(QStringView kind, QStringView group)
{
    return QVariant::fromValue(Key::fromVariantOrZero(f.value(
        QStringLiteral("SELECT MIN(k.KalaSN) FROM Anbar.aKala k INNER JOIN tDarkhastXKala_ x ON x.KalaID = k.KalaSN"
                       " WHERE x.TKhadamatID = ? AND k.GorooheKalaID = ? AND k.IsActive = 1"),
        {kv(kind), kv(group)})));
}

// Builds a path and saves nothing. The export writes the file once this path has been given as the
// answer to its prompt; calling again with the same name yields the same path, which is how the
// tests read the file back.
QString TestWarehouseDraft::saveExcelTo(const QString &name)
{
    return m_dir.filePath(name);
}

// One row per menu entry: the user who logs in, the menu item, the screen expected and its
// caption. The user changes with the stage: 101 drafts, 102 confirms, 103 approves, 104 sees the
// approved requests and the allowed goods, 105 delivers. Some captions hold double or trailing
// spaces, which are part of the expected text and should not be tidied.
void TestWarehouseDraft::menuOpensTheScreens_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("from the warehouse") << 101 << "mnuTanzimDarkhastKala"
                                        << "frmDarkhastKalaMake_"
                                        << "تنظيم درخواست كالا از انبار";
    QTest::newRow("transfer") << 101 << "mnuDarkhastEnteghalMake"
                              << "frmDarkhastEnteghalMake"
                              << "تنظيم درخواست انتقال كالا ";
    QTest::newRow("production") << 101 << "mnuDarkhastTFATanzim"
                                << "frmDarkhastTFAMake"
                                << "تنظيم درخواست توليد از انبار";
    QTest::newRow("allowed goods") << 104 << "mnuDarkhastKala"
                                   << "frmDarkhastXKala_"
                                   << "درخواست / كالا";
    QTest::newRow("confirm from the warehouse") << 102 << "mnuTaeedDarkhastKala"
                                                << "frmDarkhastKalaTaeed"
                                                << "تاييد درخواست كالا  از انبار";
    QTest::newRow("confirm transfer") << 102 << "mnuDarkhastEnteghalTaeed"
                                      << "frmDarkhastEnteghalTaeed"
                                      << "تاييد درخواست انتقال";
    QTest::newRow("confirm production") << 102 << "mnuDarkhastTFATaeed"
                                        << "frmDarkhastTFATaeed"
                                        << "تاييد درخواست توليد از انبار";
    QTest::newRow("approve from the warehouse") << 103 << "mnuTasvibDarkhastKala"
                                                << "frmDarkhastKalaTasvib_"
                                                << "تصويب درخواست كالا  از انبار";
    QTest::newRow("approve transfer") << 103 << "mnuDarkhastEnteghalTasvib"
                                      << "frmDarkhastEnteghalTasvib"
                                      << "تصويب درخواست انتقال";
    QTest::newRow("approve production") << 103 << "mnuDarkhastTFATasvib"
                                        << "frmDarkhastTFATasvib"
                                        << "تصويب درخواست توليد از انبار";
    QTest::newRow("approved from the warehouse") << 104 << "mnuDarkhastKalaEjra"
                                                 << "frmDarkhastKalaEjra"
                                                 << "درخواست كالا  از انبار";
    QTest::newRow("approved transfer") << 104 << "mnuDarkhastEnteghalEjra"
                                       << "frmDarkhastEnteghalEjra"
                                       << "درخواست انتقال از انبار";
    QTest::newRow("approved production") << 104 << "mnuDarkhastTFAEjra"
                                         << "frmDarkhastTFAEjra"
                                         << "درخواست توليد از انبار";
    QTest::newRow("delivery") << 105 << "mnuDarkhastTahvil"
                              << "frmDarkhastTahvil"
                              << "تحويل درخواست هاي از انبار";
    QTest::newRow("referred work") << 102 << "mnuAlertTree"
                                   << "frmAlertTree"
                                   << "كارهاي ارجاعي";
}

void TestWarehouseDraft::menuOpensTheScreens()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    // The login has to come before the menu is tried, because the rows belong to different users.
    f.loginAs(user);
    testsupport::checkMenuOpensScreen(item, form, caption);
}

// Takes one request through its steps on a single open form, so the steps depend on each other and
// cannot be reordered. The prompts object gathers texts over the whole function; it is cleared
// before a phase that compares them afresh.
void TestWarehouseDraft::fromWarehouseRoad()
{
    f.loginAs(101);
    auto *form = f.open<frmDarkhastKalaMake_>();
    QVERIFY(form);
    // The state captions depend on the screen: the same button, index 4, reads differently on the
    // transfer screen tested below.
    QCOMPARE(form->opnVaziyat[4]->text(), QStringLiteral("درحال تنظيم"));
    QVERIFY(!form->cmdDarkhastHaHaml->isVisible());
    CXDataView *kinds = form->DataViewTKhadamat;
    // The kind is chosen before the header is created, because the groups offered on the rows
    // depend on it. GetKeyRow turns the key into the grid row that SetRow needs.
    kinds->Grid()->SetRow(kinds->GetKeyRow(kv(u"2.111")));

    // A kind that allows no goods offers no group.
    CXDataView *header = form->DataViewDarkhast;
    ScriptedPrompts prompts;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    header->Fields()(QStringLiteral("DepID"))->SetValue(kv(u"2.101"));
    // The header is saved before a row is started, since rows refer to it by its key in
    // DarkhastID.
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    CXDataView *rows = form->DataViewDarkhastHa;
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    // Holds as long as tDarkhastXKala_ has no goods for kind 2.111, which allowedGoodsInBulk also
    // counts on.
    QCOMPARE(form->dbcGKalaID->count(), 0);
    // Drops the unfinished row before the kind is changed. The header saved above stays in the
    // database.
    QVERIFY(rows->RunCommand(rowkit::cmdAbort));

    // Under kind 1.111: numbered in the type-2 base of its department.
    kinds->Grid()->SetRow(kinds->GetKeyRow(kv(u"1.111")));
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    header->Fields()(QStringLiteral("DepID"))->SetValue(kv(u"1.101"));
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    // The list has not been cleared since the prompts object was made, so this also shows that the
    // steps under kind 2.111 ran without a message.
    QCOMPARE(prompts.texts(), QStringList());
    // The key is known only after the save, so it is taken from the current record. It stays in a
    // QVariant to be bound in the queries that follow.
    const QVariant sn = QVariant::fromValue(Key::fromVariantOrZero(header->CurrentRecord().value(u"DarkhastSN")));
    // Reads the column from the table and not from the form, so the checks see what was really
    // written. The column name is pasted into the SQL text, as a name cannot be bound; pass
    // literals only.
    const auto stored = [&](const QString &column) {
        return f.value(QStringLiteral("SELECT %1 FROM tDarkhast WHERE DarkhastSN = ?").arg(column), {sn});
    };
    // Compares the base of the number and leaves its running part out, so the check does not
    // depend on how many requests have been numbered before. The year is the server's, not that of
    // the machine running the test.
    QCOMPARE(baseOfNumber(stored(QStringLiteral("DarkhastNO")).toLongLong()),
             numberBase(mdlPublic::ServerShamsiYear().toInt(), FromWarehouse, 10));
    QCOMPARE(stored(QStringLiteral("Vaziat")).toInt(), 5);
    QCOMPARE(stored(QStringLiteral("DarkhastType")).toInt(), 2);

    // The groups offered are those with goods allowed for the kind.
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    // Collected as text and sorted, because the order of the combo box is not what is tested. The
    // expected list must be kept in text order too.
    QStringList groups;
    for (int i = 0; i < form->dbcGKalaID->count(); ++i)
        groups << Key::fromVariantOrZero(form->dbcGKalaID->itemData(i)).toString();
    groups.sort();
    QCOMPARE(groups, (QStringList{"13.101", "31.101", "41.101"}));

    // A row of a group without goods is refused; with goods it is kept.
    prompts.answerButton(rowkit::Prompts::IdOk);
    rows->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(kv(u"13.101"));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(4)));
    // Group and quantity are filled in but KalaID is not. The refused save leaves the row in
    // editing, so the next lines add the missing item and save again without a second cmdNew.
    QVERIFY(!rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral(" كالا انتخاب نشده است")});
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(firstAllowed(u"1.111", u"13.101"));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    // The quantity 4 was entered as Tedad and is looked for in TedadTasvib, so the save must have
    // filled both. A count of exactly 1 also shows that the refused attempt left no row behind.
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastID = ? AND TedadTasvib = 4"), {sn})
                 .toInt(),
             1);

    // Sent: locked here at 1; taken back: open again.
    prompts.clear();
    // The answer has to be queued before the click, because the question comes up while the click
    // is being handled.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(form, StatusButton::Tanzim));
    QCOMPARE(stored(QStringLiteral("Vaziat")).toInt(), 1);
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    // Checks the command itself besides its enabled flag: a locked request must refuse a new row
    // even when cmdNew is called directly.
    QVERIFY(!rows->RunCommand(rowkit::cmdNew));
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(form, StatusButton::Ret));
    QCOMPARE(stored(QStringLiteral("Vaziat")).toInt(), 5);
    QVERIFY(header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(rows->CommandEnabled(rowkit::cmdNew));

    // A date after today is refused.
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(header->RunCommand(rowkit::cmdEdit));
    // One day past today is the smallest step that must be refused. The day is added by the Shamsi
    // calendar routine, so the ends of months and years are handled there and not by editing the
    // text.
    header->Fields()(QStringLiteral("Date"))
        ->SetValue(Date_Module::ShamsiAddDays(f.today(), 1, QStringLiteral("LONG")));
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تاريخ درخواست از تاريخ روز جلوتر است")});
    // After the refused save the header is still being edited, so the edit has to be given up. The
    // stored date is then read to show that tomorrow's date never reached the table.
    QVERIFY(header->RunCommand(rowkit::cmdAbort));
    QCOMPARE(stored(QStringLiteral("Date")).toString(), f.today());
}

// The counterpart of fromWarehouseRoad: state 1, which locks a request from the warehouse, is here
// the state a new request starts in and can still be edited.
void TestWarehouseDraft::transferEditableUntilConfirmed()
{
    f.loginAs(101);
    auto *form = f.open<frmDarkhastEnteghalMake>();
    QVERIFY(form);
    QCOMPARE(form->opnVaziyat[4]->text(), QStringLiteral("رزرو2"));
    // value() gives a null pointer for a name that is not in the map, so these two lines test that
    // the boxes for both warehouses exist.
    QVERIFY(form->headerExtraBoxes.value(QStringLiteral("FAnbarID")));
    QVERIFY(form->headerExtraBoxes.value(QStringLiteral("TAnbarID")));
    CXDataView *header = form->DataViewDarkhast;
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);

    // A header without department is refused before it is numbered.
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    // value(0) yields an empty string when no prompt came up, so the check then fails in the
    // normal way instead of reading past the end of the list.
    QVERIFY(prompts.texts().value(0).contains(QStringLiteral("واحد درخواست كننده")));
    header->Fields()(QStringLiteral("DepID"))->SetValue(kv(u"2.101"));
    // The field is addressed by its name with the joined description, but it is set with the key
    // of the warehouse. The query on FAnbarID below confirms that the key is what gets stored.
    header->Fields()(QStringLiteral("FAnbarID->vw_aAnbar.Dsc"))->SetValue(kv(u"3.101"));
    // Removes the text of the refusal, so that the empty list after the next save speaks for that
    // save alone.
    prompts.clear();
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    const QVariant sn = QVariant::fromValue(Key::fromVariantOrZero(header->CurrentRecord().value(u"DarkhastSN")));
    // Reads both columns as one text: "1/3" is Vaziat 1 and DarkhastType 3. The request is at 1
    // right after saving, with no sending step in between.
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || DarkhastType FROM tDarkhast WHERE DarkhastSN = ?"), {sn})
                 .toString(),
             QStringLiteral("1/3"));
    QCOMPARE(
        Key::fromVariantOrZero(f.value(QStringLiteral("SELECT FAnbarID FROM tDarkhast WHERE DarkhastSN = ?"), {sn})),
        key(u"3.101"));

    // Editable at 1: a row of a group alone is kept.
    CXDataView *rows = form->DataViewDarkhastHa;
    QVERIFY(header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    // KalaID is left out on purpose. The same gap is refused on the screen for requests from the
    // warehouse.
    rows->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(kv(u"41.101"));
    // With no item chosen the unit has to be given separately; the smallest unit key among the
    // goods of the group serves, so the value is one that really occurs there.
    rows->Fields()(QStringLiteral("VahedeSanjeshID"))
        ->SetValue(f.value(QStringLiteral("SELECT MIN(VahedeSanjeshID) FROM Anbar.aKala WHERE GorooheKalaID = ?"),
                           {kv(u"41.101")}));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(2)));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());

    // Confirmed by 102: locked on the drafting screen.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 2 WHERE DarkhastSN = ?"), {sn});
    // The state was changed directly in the table, which the open form cannot know. The header is
    // read again first and the rows are refreshed after it, so that both are checked against state
    // 2.
    header->FetchCurRecord();
    rows->Refresh(false, false);
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));
}

void TestWarehouseDraft::productionHeaderAndHiddenColumns()
{
    f.loginAs(101);
    auto *form = f.open<frmDarkhastTFAMake>();
    QVERIFY(form);
    QVERIFY(form->headerExtraBoxes.value(QStringLiteral("FactoryID")));
    // Kind 4.111 hides the need dates, the instalments and the ship-to.
    CXDataView *kinds = form->DataViewTKhadamat;
    // The kind is set before the request is made current, so the columns are judged under 4.111.
    kinds->Grid()->SetRow(kinds->GetKeyRow(kv(u"4.111")));
    const QString sent =
        Key::fromVariantOrZero(
            f.value(QStringLiteral(
                "SELECT MIN(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 4 AND Vaziat = 1 AND DarkhastKonandehID = 101")))
            .toString();
    // The request is one of type 4 that user 101 sent; taking the smallest key makes the choice
    // repeatable.
    QVERIFY(f.makeCurrent(form, sent));
    rowkit::Grid *grid = form->DataViewDarkhastHa->FlexGrid();
    for (const char *column : {"NiazDate_Text", "NiazTDate_Text", "HamlDafaat_Text", "aAnbar_AnbarID"}) {
        const int c = grid->ColIndex(QString::fromLatin1(column));
        // ColIndex gives -1 for a column that does not exist. This is checked first so that a
        // renamed column fails under its own name and is not taken for a hidden one.
        QVERIFY2(c >= 0, column);
        QVERIFY2(grid->ColHidden(c), column);
    }
    // The purchase columns are not there; the quantities carry the captions
    // of these screens.
    QCOMPARE(grid->ColIndex(QStringLiteral("res1f")), -1);
    QCOMPARE(form->DataViewDarkhastHa->Fields()(QStringLiteral("Tedad"))->Caption(), QStringLiteral("مقدار درخواستي"));
}

// Works out the expected figures with db::stock::movement and compares them with the message shown
// by the button, so no stock amounts are written into the test.
void TestWarehouseDraft::stockMessage()
{
    // An approved demo request whose first row had goods issued against it.
    const QString request =
        Key::fromVariantOrZero(
            f.value(
                QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastType = 2 AND Vaziat = 4 AND Tozih = ?"),
                {QStringLiteral("ملزومات آزمايشگاه كنترل كيفيت")}))
            .toString();
    f.loginAs(101);
    auto *form = f.open<frmDarkhastKalaMake_>(request);
    QVERIFY(form);
    const rowkit::Record row = form->DataViewDarkhastHa->CurrentRecord();
    // The item comes from the current row and the date from the request, not today's, so the
    // figures are those that belong to the request.
    const db::stock::Movement m =
        db::stock::movement(f.db().main(), Key::fromVariantOrZero(row.value(u"KalaID")),
                            form->DataViewDarkhast->CurrentRecord().text(u"Date"), key(u"1.101"));
    // Guards the demo data: with nothing issued, the comparison of the issued amount would prove
    // very little.
    QVERIFY(!m.issuedConfirmed.isZero());
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    QPushButton *stock = rowButton(form, QStringLiteral("Command1"));
    QVERIFY(stock);
    QCOMPARE(stock->text(), QStringLiteral("موجودي كالا"));
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("Command1")));
    // The title ends with a space while the caption of the button does not; both are compared
    // exactly.
    QCOMPARE(titles(prompts), QStringList{QStringLiteral("موجودي كالا ")});
    const QString text = prompts.texts().value(0);
    // The amount passes through FormatAmount, so the expected text has the same format as the
    // message. On failure the whole message is printed.
    QVERIFY2(text.contains(QStringLiteral("مقدارصادره تاييد شده = ") + mdlPublic::FormatAmount(m.issuedConfirmed)),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("موجودي كالا = ") + mdlPublic::FormatAmount(m.stock())));
}

// Tries one form with an unapproved and then an approved request. The report is registered in
// between, before the second print needs it.
void TestWarehouseDraft::printing()
{
    f.loginAs(101);
    const QString drafting =
        Key::fromVariantOrZero(
            f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 2 AND Vaziat = 5")))
            .toString();
    auto *form = f.open<frmDarkhastKalaMake_>(drafting);
    QVERIFY(form);
    // Not approved: refused, nothing opened.
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    // The result of the command is not looked at; the refusal is recognised by the prompt's text
    // and title.
    form->DataViewDarkhastHa->RunCommand(rowkit::cmdPrint);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اين درخواست تصويب نشده است")});
    QCOMPARE(titles(prompts), QStringList{QStringLiteral("توجه")});
    QCOMPARE(form->config().reportName, QStringLiteral("DarkhastKala"));
    QCOMPARE(form->config().reportCommand, QStringLiteral("spr_ResidOrHavaleh"));
    // Approved: the report manager gets the type's report and the key. The
    // layouts come later; a stand-in serves here.
    reports::ReportRegistry::instance().addDocument(
        {QStringLiteral("DarkhastKala"), QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastSN = ?")});
    // The layout is registered under the same name as the document, and that name equals the
    // form's reportName, through which the report is found. The registry is one shared instance,
    // so the entries remain for the functions that run later.
    reports::ReportRegistry::instance().addLayout({QStringLiteral("DarkhastKala"), std::nullopt, std::nullopt,
                                                   QString(), QStringLiteral("test"),
                                                   [](const reports::ReportContext &) { return reporting::Layout(); }});
    const QString approved =
        Key::fromVariantOrZero(
            f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 2 AND Vaziat = 4")))
            .toString();
    QVERIFY(f.makeCurrent(form, approved));
    prompts.clear();
    form->DataViewDarkhastHa->RunCommand(rowkit::cmdPrint);
    QCOMPARE(prompts.texts(), QStringList());
    // The print command does not hand back the window it opens, so it is looked for among the
    // application's widgets. If there were several, the last one found would be used.
    reports::ReportWindow *window = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            window = r;
    QVERIFY(window);
    QCOMPARE(Key::fromVariantOrZero(window->DataControl1.parameters.value(0)), key(approved));
    // deleteLater frees the window when control returns to the event loop, so it may still exist
    // for the rest of this function.
    window->deleteLater();

    // Opened just to read its settings: this type has a report of its own and, unlike the type
    // before, no report command.
    auto *transfer = f.open<frmDarkhastEnteghalMake>();
    QCOMPARE(transfer->config().reportName, QStringLiteral("DarkhastEnteghal"));
    QVERIFY(transfer->config().reportCommand.isEmpty());
}

void TestWarehouseDraft::issueCheck()
{
    f.loginAs(101);
    // The request of the demo whose first row has a final, a temporary and a
    // void issue row, and a third row with none.
    const QString request =
        Key::fromVariantOrZero(
            f.value(
                QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastType = 2 AND Vaziat = 4 AND Tozih = ?"),
                {QStringLiteral("ملزومات آزمايشگاه كنترل كيفيت")}))
            .toString();
    auto *form = f.open<frmDarkhastKalaMake_>(request);
    QVERIFY(form);
    ScriptedPrompts prompts;
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdViewHavaleh")));
    QCOMPARE(prompts.texts(), QStringList());
    // The click opens the screen without returning it, so the open instance is fetched afterwards;
    // null means that the click opened nothing.
    frmVDarkhast_Havaleh *check = frmVDarkhast_Havaleh::OpenInstance();
    QVERIFY(check);
    QCOMPARE(check->txtDarkhastNo->text(), form->txtDarkhastNO->text());
    const rowkit::CViewer *viewer = check->Viewer->Viewer();
    QCOMPARE(viewer->DataRows(), 3);
    // Each data row becomes "sum/count". FieldValue counts rows from 1, hence r + 1 in a loop that
    // starts at 0.
    QStringList sums;
    for (int r = 0; r < 3; ++r)
        sums << QStringLiteral("%1/%2").arg(
            Decimal::fromVariantOrZero(viewer->FieldValue(QStringLiteral("SumHavaleh"), r + 1)).toString(),
            viewer->FieldValue(QStringLiteral("CountHavaleh"), r + 1).toString());
    // The row order is not part of the test. The sort is by text, so "150/2" comes before "80/1".
    sums.sort();
    // 120 final + 30 temporary on the first row (the void 50 not counted),
    // 80 on the second, nothing on the third.
    QCOMPARE(sums, (QStringList{"0/0", "150/2", "80/1"}));

    // "مشاهده حواله ها" follows the current row's count.
    rowkit::Grid *g = check->Viewer->Grid();
    const int countCol = g->ColIndex(QStringLiteral("CountHavaleh"));
    // Looks for one row without issue notes and one with some, starting below the fixed heading
    // rows. Later matches replace earlier ones, so full ends on the last row with a count other
    // than 0, which may be 150/2 or 80/1.
    int empty = -1, full = -1;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        (g->TextMatrix(r, countCol) == u"0" ? empty : full) = r;
    g->SetRow(empty);
    QVERIFY(!check->cmdSefaresh->isEnabled());
    g->SetRow(full);
    QVERIFY(check->cmdSefaresh->isEnabled());
    QVERIFY(testsupport::clickNamed(check, QStringLiteral("cmdSefaresh")));
    frmVDarkhastKalaHavaleh *notes = frmVDarkhastKalaHavaleh::OpenInstance(QStringLiteral("frmVDarkhastKalaHavaleh"));
    QVERIFY(notes);
    // Since full can be either of two rows, the count is compared with the grid cell and not with
    // a fixed number. The list of notes must then hold just as many rows.
    QCOMPARE(notes->txtCountSef->text(), g->TextMatrix(full, countCol));
    QCOMPARE(notes->Viewer->Viewer()->DataRows(), notes->txtCountSef->text().toInt());

    // Both lists export what they show.
    prompts.answerText(saveExcelTo(QStringLiteral("check.xlsx"))).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(check, QStringLiteral("cmdExcel")));
    const QList<QStringList> checkRows = testsupport::xlsxRows(saveExcelTo(QStringLiteral("check.xlsx")));
    // Three data rows and the heading row make 4.
    QCOMPARE(checkRows.size(), 4);
    QVERIFY(checkRows.value(0).contains(QStringLiteral("مجموع حواله")));
    prompts.answerText(saveExcelTo(QStringLiteral("notes.xlsx"))).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(notes, QStringLiteral("cmdExcel")));
    const QList<QStringList> noteRows = testsupport::xlsxRows(saveExcelTo(QStringLiteral("notes.xlsx")));
    QCOMPARE(noteRows.size(), 1 + notes->Viewer->Viewer()->DataRows());
    QVERIFY(noteRows.value(0).contains(QStringLiteral("شماره حواله")));
    notes->close();
    check->close();

    // Not approved: refused.
    const QString sent =
        Key::fromVariantOrZero(
            f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 2 AND Vaziat = 1")))
            .toString();
    // The form opened at the start is used again and moved to a request in state 1, so the same
    // button now meets one that is not approved.
    QVERIFY(f.makeCurrent(form, sent));
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdViewHavaleh")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اين درخواست تصويب نشده است")});
}

// The rows cover the ways of naming goods: a range of codes, a group, and a range that cannot be
// read. An empty refusal means that the call must succeed; otherwise goodsWhere stays empty, as
// nothing is to be added.
void TestWarehouseDraft::allowedGoodsInBulk_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("goodsWhere"); // the goods expected, over Anbar.aKala
    QTest::addColumn<QString>("refusal");
    QTest::newRow("equal codes") << "110001"
                                 << "110001"
                                 << ""
                                 << "KalaCode = 110001"
                                 << "";
    // Compared as text, "9" comes after "110002" and the range would be empty. Compared as numbers
    // it runs from 9 to 110002, and the test insists on finding goods in it.
    QTest::newRow("codes as numbers") << "9"
                                      << "110002"
                                      << ""
                                      << "KalaCode BETWEEN 9 AND 110002"
                                      << "";
    // Both codes are "0" here, so the group alone decides which goods are taken.
    QTest::newRow("a group") << "0"
                             << "0"
                             << "12.101"
                             << "GorooheKalaID = 12.101"
                             << "";
    QTest::newRow("not a number") << "11000a"
                                  << "110002"
                                  << ""
                                  << ""
                                  << "محدوده كالا درست تعريف نشده";
}

// Calls the stored procedures directly, without the screen. The count is compared with the full
// number expected, so kind 2.111 must have no allowed goods at the start of each data row; the
// delete at the end restores that for the next one.
void TestWarehouseDraft::allowedGoodsInBulk()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, group);
    QFETCH(QString, goodsWhere);
    QFETCH(QString, refusal);
    f.loginAs(104);
    const QVariant kind = kv(u"2.111");
    // A row without a group passes a default-constructed key, so the argument keeps its place and
    // type.
    const QVariant groupKey = group.isEmpty() ? QVariant::fromValue(Key()) : kv(group);
    const auto allowed = [&] {
        return f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastXKala_ WHERE TKhadamatID = ?"), {kind}).toInt();
    };
    // CallSP returns 0 on success. This turns the outcome into text: empty when the call
    // succeeded, otherwise the connection's last error.
    const auto call = [&](const QString &name, QVariantList args) {
        return gMainConnection->CallSP(name, args) == 0 ? QString() : gMainConnection->LastError();
    };
    // The arguments go by position, so their order must match the procedure. The same list is used
    // for the second run, which makes that run an exact repeat.
    const QVariantList insert{from,       to,         groupKey,  QVariant::fromValue(key(u"0.101")),
                              kind,       104,        f.today(), QStringLiteral("ws"),
                              QVariant(), QVariant(), QVariant()};
    const QString error = call(QStringLiteral("__SP_GroupInsert_tDarkhastXKala_"), insert);
    if (!refusal.isEmpty()) {
        QVERIFY2(error.contains(refusal), qPrintable(error));
        // A refused call must not have added part of the range. The function ends here because
        // there is nothing to repeat or remove.
        QCOMPARE(allowed(), 0);
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A group key has to be bound and cannot stand in the SQL as a number, so "GorooheKalaID =
    // 12.101" becomes "GorooheKalaID = ?" with the key as parameter. The conditions on codes pass
    // through unchanged with no parameters.
    const QString where = QString(goodsWhere).replace(QStringLiteral("12.101"), QStringLiteral("?"));
    const QVariantList whereParams = goodsWhere.contains(u"12.101") ? QVariantList{kv(u"12.101")} : QVariantList{};
    const int expected =
        f.value(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala WHERE ") + where, whereParams).toInt();
    // Without goods to match, the comparison below would be 0 with 0 and would pass even if the
    // insert did nothing.
    QVERIFY(expected > 0);
    QCOMPARE(allowed(), expected);
    // A second run adds nothing.
    QVERIFY(call(QStringLiteral("__SP_GroupInsert_tDarkhastXKala_"), insert).isEmpty());
    QCOMPARE(allowed(), expected);
    // The same criterion removes them again.
    QVERIFY(call(QStringLiteral("__SP_GroupDelete_tDarkhastXKala_"), {from, to, groupKey, kind}).isEmpty());
    QCOMPARE(allowed(), 0);
}

// Does through the screen what allowedGoodsInBulk does by direct calls, then follows the result
// into the goods list used for drafting.
void TestWarehouseDraft::allowedGoodsLists()
{
    f.loginAs(104);
    // Created directly and not through the fixture's open(), so this function shows it and closes
    // it itself at the end.
    auto *form = new frmDarkhastXKala_;
    form->show();
    CXDataView *kinds = form->DVDarkhast;
    kinds->Grid()->SetRow(kinds->GetKeyRow(kv(u"2.111")));
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);

    // Refusals before anything is written.
    const auto allowed = [this] {
        return f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastXKala_ WHERE TKhadamatID = ?"), {kv(u"2.111")})
            .toInt();
    };
    // Taken before the first click, so the two refusals can be shown to have changed nothing.
    const int before = allowed();
    form->optKalaXGroup[0]->setChecked(true);
    // A single blank must count as no code at all.
    form->txtFrom->setText(QStringLiteral(" "));
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdSel")));
    form->optKalaXGroup[1]->setChecked(true);
    // Switching to the choice by group clears the code box, so the blank typed above does not
    // carry over. The second click then fails for want of a group.
    QVERIFY(form->txtFrom->text().isEmpty());
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdSel")));
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral("محدوده كالا درست تعريف نشده"), QStringLiteral("گروه كالا مشخص نشده")}));
    QCOMPARE(titles(prompts).value(0), QStringLiteral("هشدار"));
    QCOMPARE(allowed(), before);

    // A group in bulk: the list shows it, and its export reads back.
    for (int i = 0; i < form->dcbKalaGroupF->count(); ++i)
        if (Key::fromVariantOrZero(form->dcbKalaGroupF->itemData(i)) == key(u"22.101"))
            form->dcbKalaGroupF->setCurrentIndex(i);
    prompts.clear();
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdSel")));
    QCOMPARE(prompts.texts(), QStringList());
    // Inactive goods are counted as well, because the bulk entry takes the whole group; the active
    // ones are counted separately further down.
    const int inGroup =
        f.value(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala WHERE GorooheKalaID = ?"), {kv(u"22.101")}).toInt();
    // The grid edited in place ends with its entry line.
    QCOMPARE(form->DVDarkhastXKala->Grid()->Rows() - form->DVDarkhastXKala->Grid()->FixedRows(), inGroup + 1);
    prompts.answerText(saveExcelTo(QStringLiteral("allowed.xlsx"))).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    // The heading row and the goods are exported, but not the empty entry line that the grid shows
    // at its end.
    QCOMPARE(testsupport::xlsxRows(saveExcelTo(QStringLiteral("allowed.xlsx"))).size(), 1 + inGroup);

    // The drafting screen then offers that group, and only its active goods.
    const int active =
        f.value(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"),
                {kv(u"22.101")})
            .toInt();
    // goodsListOf needs a stage configuration, of which only the source of goods is set here. The
    // object is static because the lambda returns its address, which must stay valid after the
    // lambda has ended.
    const Condition goods = goodsListOf(
        *[] {
            static StageConfig c;
            c.goodsSource = GoodsSource::AllowedGoods;
            return &c;
        }(),
        key(u"2.111"), kv(u"22.101"));
    // Runs the condition's text with its own parameters and counts the rows, so the query is
    // tested as it is executed and not by its wording.
    QCOMPARE(f.db().main().query(goods.text, goods.params).rowCount(), active);

    // Removed again, after the question.
    prompts.clear();
    // Unlike the adding, the removal asks first, so a Yes must be waiting before the click.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdDeSel")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("حذف انجام شود؟")});
    // Counts the goods of the kind and not just those of the group, so it also requires that the
    // kind had none before this function began.
    QCOMPARE(
        f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastXKala_ WHERE TKhadamatID = ?"), {kv(u"2.111")}).toInt(),
        0);
    form->close();
}

// Supplies main() with the application object that the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWarehouseDraft)
#include "tst_warehousedraft.moc"
