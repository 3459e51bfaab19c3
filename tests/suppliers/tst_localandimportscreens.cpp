// The local price lists' screen and the Excel import dialog offscreen as the
// demo users. Local lists: the menu item by rights, the buttons and masks by
// status, the supplier, goods and store combos of a list, a new list with a
// row and two stores made final and then locked, a list without rows
// refused. Import: the committed .xls and an .xlsx made here into a
// temporary list from the entry screen's "دريافت از Excel", values as typed,
// unmatched barcodes listed, a second insert refused, a final list refused.
// The approvals alert: three days shown, four not, across a month's end and
// a leap year's end; its group rows.

#include "db/JalaliCalendar.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "shell/AlertHost.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmAlertGharardad.h"
#include "suppliers/screens/frmFetchGharardadFromExcel.h"
#include "suppliers/screens/frmGharardadPos.h"
#include "support/GridReading.h"
#include "support/MainWindowLogin.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/SourceDir.h"
#include "support/TestDb.h"
#include "support/XlsxBook.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// For literals that surely parse; the result is unwrapped with no branch for a bad text.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
// A key in the form that SQL parameters and Field::SetValue take here.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(key(text));
}

const Key kTehranSite = key(u"0.101");
// Demo local lists: 1 final for Vanak and Sadeghieh, 2 temporary for Vanak.
const QString kFinalLocal = QStringLiteral("1.101"), kTemporaryLocal = QStringLiteral("2.101");
// Demo main lists: 3 booth, temporary; 4 final.
const QString kTemporaryBooth = QStringLiteral("3.101"), kFinalMain = QStringLiteral("4.101");

// The keys a field offers, read from the combo box behind it. A field without a combo gives an
// empty list, and items whose data is not a key, such as a blank entry, are left out. The keys are
// sorted as text ("10.101" comes before "2.101"), so a comparison does not depend on the order of
// display; an expected list must be written in the same order.
QStringList comboKeys(rowkit::Field *field)
{
    QStringList keys;
    if (auto *combo = qobject_cast<QComboBox *>(field->Component()))
        for (int i = 0; i < combo->count(); ++i)
            if (const auto k = Key::fromVariant(combo->itemData(i)))
                keys << k->toString();
    keys.sort();
    return keys;
}

} // namespace

// One database and one set of goods serve the whole run, while the main window is set up and taken
// down around each test and each data row. Rows a test saves may thus meet later tests, so the
// tests use keys of their own, delete what they inserted by SQL for the alerts, or compare with a
// count taken before.
class TestLocalAndImportScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void menuItem_data();
    void menuItem();
    void showingRules_data();
    void showingRules();
    void combosOfAList();
    void newListMadeFinalThenLocked();
    void listWithoutRowsIsNotMadeFinal();
    void importFromTheEntryScreen_data();
    void importFromTheEntryScreen();
    void importIntoAFinalListIsRefused();
    void importAsksAboutLowMargins();
    void alertWindow_data();
    void alertWindow();
    void alertAtLogin_data();
    void alertAtLogin();

private:
    // Gives the base class that the local and the main price list screens share, so the tests use
    // the same members on both.
    frmGharardadPos *openLocal();
    int count(const QString &sql, const QVariantList &params = {});
    QString xlsxOfFirmRows();
    QString xlsxNotCalculated();

    // Built in initTestCase and let go in cleanupTestCase after the main connection is closed.
    std::unique_ptr<testsupport::TestDb> m_db;
    testsupport::MainWindowLogin m_window;
    // Holds the workbooks made by the tests; the folder and its files go with the test object.
    QTemporaryDir m_dir;
};

void TestLocalAndImportScreens::initTestCase()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_localandimportscreens"));
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY(testsupport::writeStartInfo(*m_db));
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, kTehranSite), qPrintable(gMainConnection->LastError()));
    // A fixed day makes the expected dates and numbers hold whenever the tests run: the first
    // local list number of 1420, and the list of 1420/01/21 that counts as started yesterday.
    os::Clock::setFakeNow(QDateTime(QDate(2041, 4, 10), QTime(10, 0))); // 1420/01/22
    // Goods the sheets name.
    const db::RecordSet first = m_db->main().query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    // The new goods borrow unit, group and type from the first goods in the table, so those
    // references exist. Their keys run from 1.977 to 4.977, apart from the demo keys ending in
    // .101. Codes 1235 and 1237 are left out, so the sheet's barcodes for them find no goods.
    int n = 0;
    for (int code : {1234, 1236, 1238, 1239})
        m_db->main().exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                           " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?)"),
            {kv(QStringLiteral("%1.977").arg(++n)), code, QStringLiteral("كالاي %1").arg(code), first.value(0, 0),
             first.value(0, 1), first.value(0, 2)});
}

void TestLocalAndImportScreens::cleanupTestCase()
{
    // An empty time ends the faking. The connection is then closed before the database under it is
    // destroyed.
    os::Clock::setFakeNow({});
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

void TestLocalAndImportScreens::init()
{
    m_window.init();
}

void TestLocalAndImportScreens::cleanup()
{
    m_window.cleanup(*m_db, kTehranSite);
}

frmGharardadPos *TestLocalAndImportScreens::openLocal()
{
    auto *s = qobject_cast<frmGharardadPos *>(m_window.open(QStringLiteral("mnutGharardadLocal")));
    // The clock stands in 1420, so the filter date is moved back to 1390/01/01 and applied; the
    // demo lists can then be selected by key. Null is passed on when the menu gave no such screen,
    // and callers check for it.
    if (s) {
        s->txtDate->SetDateString(QStringLiteral("13900101"));
        s->applyFilter();
    }
    return s;
}

int TestLocalAndImportScreens::count(const QString &sql, const QVariantList &params)
{
    // A null result counts as 0, so a missing row and a stored 0 look the same here.
    return m_db->main().scalar(sql, params).toInt();
}

void TestLocalAndImportScreens::menuItem_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("reached");

    QTest::newRow("super user") << 55 << true;
    QTest::newRow("procurement expert") << 104 << true;
    QTest::newRow("confirmer") << 102 << false;
}

void TestLocalAndImportScreens::menuItem()
{
    QFETCH(int, user);
    QFETCH(bool, reached);

    // The super user's menus are brought up by a call of their own; the other users go through the
    // ordinary login.
    if (user == 55) {
        m_window.superUserMenus();
    } else {
        m_window.loginAs(user);
    }
    const QString item = QStringLiteral("mnutGharardadLocal");
    QCOMPARE(testsupport::menuItemReachable(m_window.main(), item), reached);
    // For a user who must not reach the item, its absence is the whole test.
    if (!reached)
        return;
    QVERIFY(m_window.main().menuControl(item)->isEnabled());
    QWidget *screen = m_window.open(item);
    // Compares the exact class. A cast to frmGharardadPos would also let the main lists' screen
    // through, as both share that base. The static_cast below rests on this check.
    QVERIFY(screen && screen->metaObject() == &frmGharardadLocal::staticMetaObject);
    QCOMPARE(screen->windowTitle(), QStringLiteral("مصوبه هاي محلي ") + gKelvandarName);
    auto *s = static_cast<frmGharardadPos *>(screen);
    // The main lists' commands are not on the local screen.
    for (QPushButton *b : {s->cmdSendToKartable, s->cmdvDiscount, s->CmdDeleteAll, s->cmdFromExcel, s->cmdMashmool})
        QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
    QVERIFY(!s->dcbPeymankar->isVisible());
    QVERIFY(s->cmdFinal->isVisible());
    // The same base screen must work on the local tables here; the table name shows which set it
    // was given.
    QCOMPARE(s->DvGharardadHa->TableName(), QStringLiteral("tGharardadHaLocal"));
    screen->close();
}

void TestLocalAndImportScreens::showingRules_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("headerMask");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<bool>("finalEnabled");
    QTest::addColumn<int>("rowsMask");
    QTest::addColumn<int>("storesMask");

    // The masks add up access bits: 15 is 8 + 4 + 2 + 1, everything. Rows and stores of a final
    // list keep only the 8, and its header keeps 8 + 1, where the 1 still lets a new list be
    // added.
    QTest::newRow("final: new lists only") << kFinalLocal << 9 << false << false << 8 << 8;
    QTest::newRow("temporary") << kTemporaryLocal << 15 << true << true << 15 << 15;
}

void TestLocalAndImportScreens::showingRules()
{
    QFETCH(QString, list);
    QFETCH(int, headerMask);
    QFETCH(bool, deletable);
    QFETCH(bool, finalEnabled);
    QFETCH(int, rowsMask);
    QFETCH(int, storesMask);

    m_window.loginAs(104);
    frmGharardadPos *s = openLocal();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    // Confirms that the list was found; otherwise the masks below would be those of some other
    // row.
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    QCOMPARE(s->dvGharardad->DataView()->EffectiveAccess(), headerMask);
    QCOMPARE(s->dvGharardad->CommandEnabled(rowkit::cmdDelete), deletable);
    QCOMPARE(s->cmdFinal->isEnabled(), finalEnabled);
    QCOMPARE(s->DvGharardadHa->DataView()->EffectiveAccess(), rowsMask);
    QCOMPARE(s->dvKelvandar->DataView()->EffectiveAccess(), storesMask);
    // Asks about two columns and expects one back, so it also proves that the margin column is
    // shown.
    QCOMPARE(
        testsupport::hiddenColumns(s->DvGharardadHa->FlexGrid(), {QStringLiteral("Tedad"), QStringLiteral("Margin")}),
        QStringList{QStringLiteral("Tedad")});
    // The net price and margin computed in the query: 980 - 40 + 88 = 1028,
    // (1200 - 1028) x 100 / 1200 = 14.3333.
    s->DvGharardadHa->Refresh();
    QCOMPARE(Decimal::fromVariantOrZero(s->DvGharardadHa->CurrentRecord().value(u"FinalPrice")), Decimal(1028));
    // The quotient never ends, so it is rounded to two places before it is compared as text. The
    // net price is exact and needs no rounding.
    QCOMPARE(Decimal::fromVariantOrZero(s->DvGharardadHa->CurrentRecord().value(u"Margin")).rounded(2).toString(),
             QStringLiteral("14.33"));
    s->close();
}

// The header offers the unit's active suppliers; the rows the goods of the
// header's supplier's price lists; the stores those of the user's store
// locations.
void TestLocalAndImportScreens::combosOfAList()
{
    // Each combo depends on something else: the goods on the supplier of the current header, the
    // stores on the user. The steps therefore change the header first and read the goods combo
    // after it.
    m_window.loginAs(104);
    frmGharardadPos *s = openLocal();
    QVERIFY(s);
    const QStringList suppliers = comboKeys(s->dvGharardad->Fields()(QStringLiteral("TarafeGharardadID")));
    // Tehran's suppliers: 1 active, 5 stopped; 6 works for Qazvin only.
    QVERIFY(suppliers.contains(QStringLiteral("1.101")));
    QVERIFY(!suppliers.contains(QStringLiteral("5.101")));
    QVERIFY(!suppliers.contains(QStringLiteral("6.101")));
    // Only the header row is changed; the goods offered in the rows below must follow it without a
    // further call.
    s->dvGharardad->SetCurrentKey(kTemporaryLocal);
    // Supplier 1's national list holds goods 1, 2 and 3.
    QCOMPARE(comboKeys(s->DvGharardadHa->Fields()(QStringLiteral("KalaID"))),
             (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101"), QStringLiteral("3.101")}));
    // The stores of the user's store locations; Qazvin's is none of them.
    QCOMPARE(comboKeys(s->dvKelvandar->Fields()(QStringLiteral("KelvandarID"))),
             (QStringList{QStringLiteral("31.101"), QStringLiteral("32.101")}));
    // A new list offers no goods until it has a supplier.
    QVERIFY(s->dvGharardad->AddNew());
    QCOMPARE(comboKeys(s->DvGharardadHa->Fields()(QStringLiteral("KalaID"))), QStringList{});
    // Setting the supplier in the unsaved header is enough to fill the goods combo; no save comes
    // in between.
    s->dvGharardad->Fields()(QStringLiteral("TarafeGharardadID"))->SetValue(kv(u"2.101"));
    // Supplier 2's list holds goods 2, 3 and 4.
    QCOMPARE(comboKeys(s->DvGharardadHa->Fields()(QStringLiteral("KalaID"))),
             (QStringList{QStringLiteral("2.101"), QStringLiteral("3.101"), QStringLiteral("4.101")}));
    // Drops the unsaved list, so nothing is stored and the screen closes without an open edit.
    QVERIFY(s->dvGharardad->Abort());
    s->close();
}

// Expects the first local list number of the year, so no test that runs earlier may save a local
// list. QtTest runs the slots in the order they are declared: combosOfAList aborts its new list,
// and listWithoutRowsIsNotMadeFinal, which does save one, comes later.
void TestLocalAndImportScreens::newListMadeFinalThenLocked()
{
    m_window.loginAs(104);
    frmGharardadPos *s = openLocal();
    QVERIFY(s);
    CXDataView *h = s->dvGharardad;
    QVERIFY(h->AddNew());
    h->Fields()(QStringLiteral("Sharh"))->SetText(QStringLiteral("مصوبه محلي آزمايشي"));
    h->Fields()(QStringLiteral("NoeGharardadID"))->SetValue(kv(u"1.111"));
    h->Fields()(QStringLiteral("TarafeGharardadID"))->SetValue(kv(u"1.101"));
    QVERIFY(h->Save());
    // Given by the save; the SQL checks and the call of the delete procedure all go by it.
    const QString list = h->CurrentKey();
    // The first local list of 1420, whatever the main lists hold.
    QCOMPARE(count(QStringLiteral("SELECT GharardadNO FROM tGharardadLocal WHERE GharardadSN = ?"), {kv(list)}),
             20100001);
    // The button is ready as soon as the list is saved, before it has rows; whether there are rows
    // is looked at on the click.
    QVERIFY(s->cmdFinal->isEnabled());

    CXDataView *rows = s->DvGharardadHa;
    QVERIFY(rows->AddNew());
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(kv(u"1.101"));
    rows->Fields()(QStringLiteral("Price"))->SetText(QStringLiteral("1000"));
    rows->Fields()(QStringLiteral("SalePrice"))->SetText(QStringLiteral("1300"));
    QVERIFY(rows->Save());
    // The two stores that the combo offers this user. Each needs its own AddNew and Save, and
    // neither is given the list's key here; the count below shows that they took it from the
    // header.
    for (const char16_t *store : {u"31.101", u"32.101"}) {
        QVERIFY(s->dvKelvandar->AddNew());
        s->dvKelvandar->Fields()(QStringLiteral("KelvandarID"))->SetValue(kv(store));
        QVERIFY(s->dvKelvandar->Save());
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardadKelvandarLocal WHERE GharardadID = ?"), {kv(list)}),
             2);

    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        s->cmdFinal->click();
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("قرارداد بعد از نهايي كردن قابل تغيير نمي باشد.") + u'\n'
                             + QStringLiteral("آيا مطمئن هستيد؟")});
    }
    QCOMPARE(count(QStringLiteral("SELECT Vaziyat FROM tGharardadLocal WHERE GharardadSN = ?"), {kv(list)}), 2);
    // The list must still be the current one, or the rights checked next would belong to another
    // list.
    QCOMPARE(h->CurrentKey(), list);
    QVERIFY(!s->cmdFinal->isEnabled());
    QCOMPARE(rows->DataView()->EffectiveAccess(), 8);
    QCOMPARE(s->dvKelvandar->DataView()->EffectiveAccess(), 8);
    QVERIFY(!h->CommandEnabled(rowkit::cmdDelete));
    // Locked below the screen too.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        // Calls the procedure directly, past the disabled delete command, so the refusal has to
        // come from the database side. The text is read from the call's result and not from a
        // prompt.
        const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("SP_tGharardadLocal_Delete"),
                                                                     {{QStringLiteral("GharardadSN"), kv(list)}});
        QCOMPARE(r.error, QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد"));
        prompts.acknowledgeUnexpected();
    }
    // A new list may still follow.
    QVERIFY(h->CommandEnabled(rowkit::cmdNew));
    s->close();
}

// The single message expected shows that the check for rows comes before the "are you sure"
// question: the user is not asked to confirm something that cannot be done.
void TestLocalAndImportScreens::listWithoutRowsIsNotMadeFinal()
{
    m_window.loginAs(104);
    frmGharardadPos *s = openLocal();
    QVERIFY(s);
    CXDataView *h = s->dvGharardad;
    QVERIFY(h->AddNew());
    h->Fields()(QStringLiteral("Sharh"))->SetText(QStringLiteral("بدون رديف"));
    h->Fields()(QStringLiteral("NoeGharardadID"))->SetValue(kv(u"1.111"));
    h->Fields()(QStringLiteral("TarafeGharardadID"))->SetValue(kv(u"1.101"));
    QVERIFY(h->Save());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        s->cmdFinal->click();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.")});
    }
    // The press changed nothing: the status is still 1, temporary.
    QCOMPARE(count(QStringLiteral("SELECT Vaziyat FROM tGharardadLocal WHERE GharardadSN = ?"), {kv(h->CurrentKey())}),
             1);
    s->close();
}

// Writes a small workbook and gives its path, or an empty one if it could not be written. It
// covers a barcode stored as text with leading zeros (0000000000001234 must match goods 1234), a
// formula with its stored value 1250.5, a discount typed as text in Arabic-Indic digits that must
// read as 10, and a short row whose barcode belongs to no goods. Empty cells are expected as 0.
QString TestLocalAndImportScreens::xlsxOfFirmRows()
{
    const QString path = m_dir.filePath(QStringLiteral("firm.xlsx"));
    if (!testsupport::writeXlsxBook(path,
                                    {{QStringLiteral("Sheet1"),
                                      {{"barcode", "price", "discount", "duties", "consumer"},
                                       {"0000000000001234", "=1000+250.5:1250.5", "", "", "#1500"},
                                       {"x'; DROP TABLE tGharardadHa; --", "#10"},
                                       {"#1236", "#777", QStringLiteral("١٠"), "", "#900"}}}}))
        return {};
    return path;
}

// An .xlsx as a program that does not calculate writes it: a consumer
// price as a formula without its value, a purchase price merged over two
// rows, a barcode in Persian digits, a discount shown as a percentage.
QString TestLocalAndImportScreens::xlsxNotCalculated()
{
    const QString path = m_dir.filePath(QStringLiteral("written.xlsx"));
    testsupport::XlsxXml xml;
    // Cells marked t="s" hold a position in this list and not a value: 0 to 4 are the headings and
    // 5 is the barcode in Persian digits.
    xml.strings = QStringList{"barcode", "price", "discount", "duties", "consumer", QStringLiteral("۰۰۱۲۳۴")};
    // E2 has a formula and no value, so the reader must work out 1000 x 1.2 = 1200. B3 is empty
    // and lies inside the merged range, so row 3 must take its price of 1000 from B2. C3 holds 0.1
    // with style 1 and must come out as 10. No cell is written for the duties, which are expected
    // as 0.
    xml.sheetData = QStringLiteral(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
        "<c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\" t=\"s\"><v>4</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>5</v></c><c r=\"B2\"><v>1000</v></c><c r=\"E2\"><f>B2*1.2</f></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>1236</v></c><c r=\"B3\"/><c r=\"C3\" s=\"1\"><v>0.1</v></c>"
        "<c r=\"E3\"><v>1500</v></c></row>");
    // Without the merge B3 would be just an empty cell, and goods 1236 would have no price.
    xml.afterData = QStringLiteral("<mergeCells count=\"1\"><mergeCell ref=\"B2:B3\"/></mergeCells>");
    // Style 0 is the general format. Style 1 uses number format 9, the built-in "0%", which makes
    // the 0.1 of C3 show as 10%.
    xml.styles = QStringLiteral("<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/></cellXfs>");
    return testsupport::writeXlsxXml(path, xml) ? path : QString();
}

// From the entry screen, as a procurement expert, into a new temporary
// firm-purchase list: rows as the sheet shows them, unmatched barcodes
// listed.
void TestLocalAndImportScreens::importFromTheEntryScreen_data()
{
    QTest::addColumn<QString>("file"); // "xls": the committed one; "xlsx", "written": made here
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QStringList>("rows"); // goods code|price|discount%|duties%|consumer price
    QTest::addColumn<QStringList>("unmatched");
    QTest::addColumn<QString>("refused"); // the insert's refusal; empty: the rows are inserted

    // The committed sheet's last goods has a consumer price past what an
    // amount can be: its row is refused by name, and nothing is inserted.
    QTest::newRow("xls") << "xls" << 3
                         << QStringList{"1234|1000|5|9|1200", "1236|1500.5|2.5|0|1800", "1238|1500|10|0|1900",
                                        "1239|99999999999|0|0|120000000000"}
                         << QStringList{"'--; DROP TABLE tGharardadHa", "000000000000001235", "AB1237"}
                         << QStringLiteral("رديف 9 اكسل، باركد 1239: «قيمت مصرف كننده» بايد صفر يا بيشتر و كمتر از"
                                           " 100,000,000,000 باشد");
    // The formula's stored value and the digits typed as text arrive as plain numbers, and the
    // second goods' price of 777 keeps its discount of 10.
    QTest::newRow("xlsx") << "xlsx" << 1 << QStringList{"1234|1250.5|0|0|1500", "1236|777|10|0|900"}
                          << QStringList{"x'; DROP TABLE tGharardadHa; --"} << QString();
    // Both goods are expected with the price 1000: the first from its own cell, the second through
    // the merged one.
    QTest::newRow("xlsx not calculated") << "written" << 1 << QStringList{"1234|1000|0|0|1200", "1236|1000|10|0|1500"}
                                         << QStringList{} << QString();
}

void TestLocalAndImportScreens::importFromTheEntryScreen()
{
    QFETCH(QString, file);
    QFETCH(int, sheets);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, unmatched);
    QFETCH(QString, refused);

    m_window.loginAs(104);
    auto *s = qobject_cast<frmGharardadPos *>(m_window.open(QStringLiteral("mnuGharardad")));
    QVERIFY(s);
    CXDataView *h = s->dvGharardad;
    QVERIFY(h->AddNew());
    h->Fields()(QStringLiteral("Sharh"))->SetText(QStringLiteral("مصوبه از اكسل"));
    h->Fields()(QStringLiteral("NoeGharardadID"))->SetValue(kv(u"1.111"));
    h->Fields()(QStringLiteral("TarafeGharardadID"))->SetValue(kv(u"3.101"));
    // The import goes into a stored list, so the header is saved first; the button for Excel is
    // checked as enabled only after that.
    QVERIFY(h->Save());
    const QString list = h->CurrentKey();
    QVERIFY(s->cmdFromExcel->isEnabled());

    // The names in the data rows stand for one file from the source tree and two that are written
    // now; a fresh copy is made for each data row.
    const QString path = file == u"xls"
        ? testsupport::sourceDir() + QStringLiteral("/tests/suppliers/fixtures/pricelist.xls")
        : file == u"written" ? xlsxNotCalculated()
                             : xlsxOfFirmRows();
    QStringList shownUnmatched, messages;
    // Set inside the dialog's callback and checked after it. The checks are kept out of the lambda
    // because a failing QVERIFY there would return from the lambda alone and leave the dialog
    // open.
    bool driven = false;
    int sheetsShown = 0, tempRows = 0;
    QString priceCaption;
    // Queued before the click, since the click does not return until the modal dialog closes; the
    // callback then runs inside the dialog's own event loop. Capturing locals by reference works
    // because this function is still waiting in the click. If no such dialog is active, the
    // callback returns and `driven` stays false.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<Frm_FetchGharardadFromExcel *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        driven = true;
        testsupport::ScriptedPrompts prompts;
        // Queued before the button is pressed, because the file question is answered while click()
        // is still running.
        prompts.answerText(path);
        dialog->CmdShowDialog->click();
        sheetsShown = dialog->dvSheetList->DataRows();
        dialog->CVmdFetchData->click();
        // The map: the list's five columns, every sheet column offered after "Blank...".
        if (dialog->Grdstructure->Cols() != 5
            || !dialog->Grdstructure->ColComboList(0).startsWith(QStringLiteral("Blank...|barcode|price|")))
            driven = false;
        // Ties each column of the list to a heading of the sheet. The sheets use the same five
        // headings, so one mapping serves all three files.
        dialog->choose(QStringLiteral("BarCode"), QStringLiteral("barcode"));
        dialog->choose(QStringLiteral("Price"), QStringLiteral("price"));
        dialog->choose(QStringLiteral("DiscountPercent"), QStringLiteral("discount"));
        dialog->choose(QStringLiteral("VatPercent"), QStringLiteral("duties"));
        dialog->choose(QStringLiteral("SalePrice"), QStringLiteral("consumer"));
        dialog->CmdInsertData->click();
        // Read before the insert: the temporary rows hold the matched and the unmatched barcodes
        // together.
        tempRows = dialog->dvTempRows->DataRows();
        priceCaption = testsupport::columnCaption(dialog->dvTempRows->Grid(), QStringLiteral("Price"));
        // One Yes for the question and one OK for the message that follows it. The second press
        // gets its own pair.
        prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdOk);
        dialog->CmdInsertDataBase->click();
        // Read between the two presses, so it shows what the first one found. FieldText counts
        // rows from 1, hence r + 1.
        for (int r = 0; r < dialog->dvBadBarcodes->DataRows(); ++r)
            shownUnmatched << dialog->dvBadBarcodes->FieldText(QStringLiteral("BarCode"), r + 1);
        // A second press of the same load is refused.
        prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdOk);
        dialog->CmdInsertDataBase->click();
        messages = prompts.texts();
        // Ends the modal loop. Without it the click on the entry screen would never return and the
        // test would hang.
        dialog->close();
    });
    s->cmdFromExcel->click();
    QVERIFY(driven);
    QCOMPARE(sheetsShown, sheets);
    // For the .xls that is 4 + 3 = 7 rows, for the .xlsx 2 + 1 = 3, and for the uncalculated one 2
    // + 0 = 2.
    QCOMPARE(tempRows, int(rows.size() + unmatched.size()));
    QCOMPARE(priceCaption, QStringLiteral("قيمت خريد"));
    if (refused.isEmpty()) {
        QCOMPARE(shownUnmatched, unmatched);
        // One message comes before the insert, then two for each press: 1 + 2 + 2 = 5. Index 2 is
        // thus the result of the first press and index 4 that of the second.
        QCOMPARE(messages.size(), 5);
        QCOMPARE(messages.at(2), QStringLiteral("عمليات درج با موفقيت به اتمام رسيد."));
        QVERIFY2(messages.at(4).startsWith(QStringLiteral("اين اطلاعات يك بار درج شده است")),
                 qPrintable(messages.at(4)));
    } else {
        // Refused on each press, the load kept for a corrected try.
        QCOMPARE(shownUnmatched, QStringList());
        // Goods 1239 has a price of 99,999,999,999, just under the limit, and a consumer price of
        // 120,000,000,000, above it, so the message names the consumer price. mid(1) leaves out
        // the message from before the insert.
        const QString sure = QStringLiteral("آيا براي عمل درج مطمئن هستيد ؟");
        const QString shown = refused + QStringLiteral("\nهيچ رديفي به قرارداد اضافه نشد");
        QCOMPARE(messages.mid(1), (QStringList{sure, shown, sure, shown}));
        // One bad row stops the whole sheet, so the comparisons below must find nothing stored and
        // nothing on the screen.
        rows.clear();
    }

    // Sorted by goods code, the order in which the expected rows are written. Reading the code
    // through the join also proves that each barcode was tied to the right goods.
    const db::RecordSet stored = m_db->main().query(
        QStringLiteral("SELECT k.KalaCode, h.Price, h.DiscountPercent, h.VatPercent, h.SalePrice FROM tGharardadHa h"
                       " JOIN Anbar.aKala k ON k.KalaSN = h.KalaID WHERE h.GharardadId = ? ORDER BY k.KalaCode"),
        {kv(list)});
    QStringList got;
    for (int r = 0; r < stored.rowCount(); ++r)
        got << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(stored.value(r, u"KalaCode").toLongLong())
                   .arg(stored.decimal(r, u"Price").toString(), stored.decimal(r, u"DiscountPercent").toString(),
                        stored.decimal(r, u"VatPercent").toString(), stored.decimal(r, u"SalePrice").toString());
    QCOMPARE(got, rows);
    // The screen shows the rows it received.
    QCOMPARE(s->DvGharardadHa->DataRows(), int(rows.size()));
    s->close();
}

// Drives the dialog through its methods with no modal loop, so plain checks can stand between the
// steps. The order is that of a user: list, workbook, sheet, mapping, temporary rows, insert.
void TestLocalAndImportScreens::importIntoAFinalListIsRefused()
{
    m_window.loginAs(104);
    Frm_FetchGharardadFromExcel dialog;
    // The target list is set before prepare(), as the entry screen is not there to hand it over.
    dialog.GharardadId = key(kFinalMain);
    dialog.prepare();
    QVERIFY(dialog.openWorkbook(xlsxOfFirmRows()));
    dialog.fetchSheet();
    dialog.choose(QStringLiteral("BarCode"), QStringLiteral("barcode"));
    dialog.loadTemporary();
    // All three rows are loaded, with the unmatched barcode among them and only the barcode column
    // mapped. A final list does not stop the loading; the refusal comes at the insert.
    QCOMPARE(dialog.dvTempRows->DataRows(), 3);
    const int before =
        count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(kFinalMain)});
    // Made only now, so its texts hold nothing but the question and the refusal of the insert.
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdOk);
    dialog.insertIntoList();
    QCOMPARE(prompts.texts().size(), 2);
    QVERIFY2(prompts.texts().at(1).startsWith(QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد")),
             qPrintable(prompts.texts().at(1)));
    // Compared with the count from before, not with a fixed number, so the check does not depend
    // on how many rows the demo list has.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(kFinalMain)}),
             before);
}

// A row whose margin the entry screen would question (9.09, the demo asks
// below 10) is asked about once before the insert: No inserts nothing, Yes
// inserts the sheet.
void TestLocalAndImportScreens::importAsksAboutLowMargins()
{
    m_window.loginAs(104);
    const QString path = m_dir.filePath(QStringLiteral("margins.xlsx"));
    // Goods 1238 has (1100 - 1000) x 100 / 1100 = 9.09 and is asked about. Goods 1239 has (1500 -
    // 1000) x 100 / 1500 = 33.3 and passes without a question, so only one is expected.
    QVERIFY(testsupport::writeXlsxBook(
        path,
        {{QStringLiteral("Sheet1"),
          {{"barcode", "price", "consumer"}, {"#1238", "#1000", "#1100"}, {"#1239", "#1000", "#1500"}}}}));
    db::Database &d = m_db->main();
    // The list is put in by SQL with status 1, temporary, under a key of its own; it starts
    // without rows, which lets the counts below be plain numbers.
    d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, Sharh, NoeGharardadID, TarafeGharardadID,"
                          " AzDate, TaDate, LimitId, Vaziyat) VALUES (?, 98800001, 'margins', ?, ?, '13980101',"
                          " '13981229', ?, 1)"),
           {kv(u"988.999"), kv(u"1.111"), kv(u"3.101"), kv(u"1.101")});
    Frm_FetchGharardadFromExcel dialog;
    dialog.GharardadId = key(u"988.999");
    dialog.prepare();
    QVERIFY(dialog.openWorkbook(path));
    dialog.fetchSheet();
    dialog.choose(QStringLiteral("BarCode"), QStringLiteral("barcode"));
    dialog.choose(QStringLiteral("Price"), QStringLiteral("price"));
    dialog.choose(QStringLiteral("SalePrice"), QStringLiteral("consumer"));
    dialog.loadTemporary();
    QCOMPARE(dialog.dvTempRows->DataRows(), 2);
    const QString question =
        QStringLiteral("باركد 1238:") + u'\n' + QStringLiteral("حاشيه سود اين كالا كمتراز 10 است آيا ادامه مي دهيد؟");
    // A function and not a value, because the rows are counted again after each press.
    const auto rows = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(u"988.999")});
    };
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdNo);
        dialog.CmdInsertDataBase->click();
        // value(1) is the prompt after the first confirmation. It gives an empty text if there
        // were fewer prompts, so the comparison fails cleanly where at(1) would stop the program.
        QCOMPARE(prompts.texts().value(1), question);
    }
    QCOMPARE(rows(), 0);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes)
            .answerButton(rowkit::Prompts::IdYes)
            .answerButton(rowkit::Prompts::IdOk);
        // The same load may be pressed again because No inserted nothing; only a load that went in
        // is refused a second time. Both goods go in now, the questioned one too.
        dialog.CmdInsertDataBase->click();
        QCOMPARE(prompts.texts().value(1), question);
        QCOMPARE(prompts.texts().value(2), QStringLiteral("عمليات درج با موفقيت به اتمام رسيد."));
    }
    QCOMPARE(rows(), 2);
}

// Final lists of the case's own start on the given days; the alert on
// `today` shows the goods rows of those from three days before on, each
// supplier's and each list's under their group rows.
void TestLocalAndImportScreens::alertWindow_data()
{
    // The data rows of this test choose the day themselves, apart from the day set for the whole
    // run.
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("starts"); // start dates of final lists, ':t' for a temporary one
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("three days shown, four not")
        << "14240330" << QStringList{"14240327", "14240326", "14240330:t"} << QStringList{"14240327"};
    // Month 3 has 31 days, so the three days before 1424/04/02 are 04/01, 03/31 and 03/30. 03/29
    // is the fourth and must be missing; taking 3 from the day number alone would not find them.
    QTest::newRow("across a month's end") << "14240402" << QStringList{"14240330", "14240329", "14240331", "14240401"}
                                          << QStringList{"14240330", "14240331", "14240401"};
    // 1428 is a leap year: Esfand has 30 days.
    QTest::newRow("across a leap year's end")
        << "14290102" << QStringList{"14281229", "14281228", "14281230"} << QStringList{"14281229", "14281230"};
}

// Inserts the lists of the data row, builds the alert on the chosen day, and reads the shown start
// dates back from its grid.
void TestLocalAndImportScreens::alertWindow()
{
    QFETCH(QString, today);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, shown);

    db::Database &d = m_db->main();
    // Static, so it runs on through the data rows (1 to 3, 4 to 7, 8 to 10) and no key or list
    // number is used twice.
    static int serial = 0;
    QStringList keys;
    for (const QString &start : starts) {
        const QString sn = QStringLiteral("%1.978").arg(++serial);
        // Odd numbers go to supplier 1.101 and even ones to 2.101, so neighbouring lists fall
        // under different suppliers. left(8) cuts off the ":t", and that ending gives status 1 in
        // place of 2.
        d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID,"
                              " AzDate, LimitId, Vaziyat) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {kv(sn), 97600000 + serial, kv(u"1.111"), kv(serial % 2 ? u"1.101" : u"2.101"), start.left(8),
                kv(u"1.101"), start.endsWith(u":t") ? 1 : 2});
        // Two goods for each list. The row's key is the list's number followed by 1 or 2: list 3
        // gets 31.978 and 32.978.
        for (const char16_t *goods : {u"1.101", u"2.101"})
            d.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                  " VALUES (?, ?, ?, 100, 120)"),
                   {kv(QStringLiteral("%1%2.978").arg(serial).arg(goods[0] == u'1' ? 1 : 2)), kv(sn), kv(goods)});
        keys << sn;
    }
    // Runs at every way out of the function, including a failed QCOMPARE, so the lists do not
    // reach the next data row or test. The goods rows go before the list they point to.
    const auto removeLists = qScopeGuard([&] {
        for (const QString &k : keys) {
            d.exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), {kv(k)});
            d.exec(QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = ?"), {kv(k)});
        }
    });
    // The alert reads the day while it is built, so the clock is moved just around its
    // construction. It is set back before the first check, because a failing check returns at once
    // and would leave the wrong day for later tests.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate(*jalali::parse8(today)), QTime(9, 0)));
    frmAlertGharardad alert;
    os::Clock::setFakeNow(QDateTime(QDate(2041, 4, 10), QTime(10, 0)));
    QStringList dates;
    int groups = 0;
    rowkit::Grid *g = alert.VS1;
    for (int r = 1; r < g->Rows(); ++r) {
        // Column 10 holds a start date in goods rows and is empty in group rows, which is how the
        // two are told apart.
        const QString date = g->TextMatrix(r, 10);
        if (date.isEmpty()) {
            ++groups;
            continue;
        }
        // Each list has two goods, so its date comes up twice and is kept once.
        if (!dates.contains(date))
            dates << date;
    }
    // The grid is ordered by its groups and not by date. Dates as year, month and day in eight
    // digits sort by text just as they do by time.
    std::sort(dates.begin(), dates.end());
    QCOMPARE(dates, shown);
    // Two goods rows for each list shown, so the first data row expects 1 x 2 = 2. The total also
    // fails if a list from elsewhere slips in.
    QCOMPARE(alert.DataRows(), int(shown.size()) * 2);
    // A group row per supplier and per list above the goods rows.
    QVERIFY(groups >= int(shown.size()) + 1);
    // The first two rows below the heading are group rows of the two levels, and each level has
    // its own colour.
    QCOMPARE(g->Cell(rowkit::cpBackColor, 1, 0).value<QColor>(), QColor(254, 253, 224));
    QCOMPARE(g->Cell(rowkit::cpBackColor, 2, 0).value<QColor>(), QColor(255, 255, 0));
}

// The main window keeps the alert after login only when it found new lists.
void TestLocalAndImportScreens::alertAtLogin_data()
{
    QTest::addColumn<QString>("start"); // of a final list; empty: none new
    QTest::addColumn<bool>("shown");

    // The clock of the run stands at 1420/01/22, so this is one day back and within the three
    // days.
    QTest::newRow("a list started yesterday") << "14200121" << true;
    QTest::newRow("nothing new") << QString() << false;
}

void TestLocalAndImportScreens::alertAtLogin()
{
    QFETCH(QString, start);
    QFETCH(bool, shown);

    db::Database &d = m_db->main();
    const QVariant list = kv(u"99.978");
    // Without a start date nothing is inserted, and the alert must find no list at all.
    if (!start.isEmpty()) {
        d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID,"
                              " AzDate, LimitId, Vaziyat) VALUES (?, 97699999, ?, ?, ?, ?, 2)"),
               {list, kv(u"1.111"), kv(u"1.101"), start, kv(u"1.101")});
        d.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                              " VALUES (?, ?, ?, 100, 120)"),
               {kv(u"99.979"), list, kv(u"1.101")});
    }
    // Serves both data rows: when nothing was inserted, the deletes simply match no row.
    const auto removeList = qScopeGuard([&] {
        d.exec(QStringLiteral("DELETE FROM tGharardadHa WHERE GharardadId = ?"), {list});
        d.exec(QStringLiteral("DELETE FROM tGharardad WHERE GharardadSN = ?"), {list});
    });
    // Called directly, so the test decides when the alerts load: after the list is in place.
    m_window.main().LoadAlerts();
    // The cast of a null instance stays null, so "not open" and "open" are settled by the one
    // comparison below.
    auto *alert = qobject_cast<frmAlertGharardad *>(AlertHost::openInstance(QStringLiteral("frmAlertGharardad")));
    QCOMPARE(alert != nullptr, shown);
    if (alert) {
        // The one goods row inserted above; group rows are not counted in DataRows.
        QCOMPARE(alert->DataRows(), 1);
        alert->close();
    }
}

// Makes the QApplication that the screens need and runs the slots in their declared order. The
// .moc include belongs to the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestLocalAndImportScreens)
#include "tst_localandimportscreens.moc"
