// Access rights: item bits and the data-view mask that follows from them,
// HasAccess, the super user, the procurement sub-unit codes, the rights as a
// whole, and the main menu shown by them.

#include "db/RecordSet.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/MainMenu.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {

// Turns small hand-written rights tables into a record set, hands it to mdlUserspj, and checks the
// item bits, masks, yes/no answers, sub-unit codes and menu visibility that come out. A test first
// calls SetAccessRows with the rows from rightsRows and only then asks its questions, because the
// answers depend on the rights last set. Those rights and gIsSuperUser are global, so init() puts
// them back before each test and each data row. The menu tests go one step further and let a
// mdiMain apply the rights to its controls.
struct Row {
    const char *name;
    const char *enabled, *ins, *upd, *del;
};

db::RecordSet rightsRows(const QList<Row> &rows)
{
    db::RecordSet rs(QStringList{QStringLiteral("Name"), QStringLiteral("Sharh"), QStringLiteral("Enabled"),
                                 QStringLiteral("Ins"), QStringLiteral("Upd"), QStringLiteral("Del"),
                                 QStringLiteral("ActionID")});
    int id = 0;
    for (const Row &r : rows) {
        // A null pointer becomes an invalid QVariant, while "" stays an empty string, so a row can
        // hold a missing flag and an empty one side by side.
        const auto flag = [](const char *f) { return f ? QVariant(QString::fromLatin1(f)) : QVariant(); };
        // The values go in by position and must keep the order of the column list above. ActionID
        // starts at 1 because id is raised before use.
        rs.appendRow(
            {QString::fromLatin1(r.name), QString(), flag(r.enabled), flag(r.ins), flag(r.upd), flag(r.del), ++id});
    }
    return rs;
}

// Names of the menu controls whose own visibility is on.
QStringList shownControls(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions) {
        // Actions without an object name are left out, as the result is compared by name.
        if (a->isVisible() && !a->objectName().isEmpty())
            names << a->objectName();
        // The descent does not depend on the heading's own visibility, so a visible item below a
        // hidden or nameless heading is still listed.
        if (a->menu())
            names << shownControls(a->menu()->actions());
    }
    return names;
}

} // namespace

class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mdlTemplate::CreateTemplate());
        // With both hooks null, no login form or direct login can be started through them when the
        // menu tests build a mdiMain.
        mdiMain::ShowLoginFormHook = nullptr;
        mdiMain::DirectLoginHook = nullptr;
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }
    void init()
    {
        // The super user tests leave this flag true. Without the reset, later rows would get 255
        // for any item, whatever their rights rows say.
        gIsSuperUser = false;
        mdlTemplate::SetUserID(101);
        mdlUserspj::ClearAccessRows();
    }

    // The two numberings differ. Item bits are Enabled 1, Ins 2, Upd 4, Del 8; mask bits are
    // insert 1, update 2, delete 4, view 8. So the last three move down one place and Enabled
    // moves from 1 to 8: bits 9 (1 + 8) give mask 8 + 4 = 12.
    void bitsGiveTheDataViewMask_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("mask");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("Enabled -> view") << 1 << 8;
        QTest::newRow("Ins -> insert") << 2 << 1;
        QTest::newRow("Upd -> update") << 4 << 2;
        QTest::newRow("Del -> delete") << 8 << 4;
        QTest::newRow("Ins and Upd") << 6 << 3;
        QTest::newRow("Enabled and Ins") << 3 << 9;
        QTest::newRow("Enabled and Del") << 9 << 12;
        QTest::newRow("every flag") << 15 << 15;
        // Only the low four item bits reach the mask, so 255 gives no more than 15, and 16 alone
        // gives 0.
        QTest::newRow("super user's bits") << 255 << 15;
        QTest::newRow("higher bit only") << 16 << 0;
    }
    void bitsGiveTheDataViewMask()
    {
        QFETCH(int, bits);
        QFETCH(int, mask);
        QCOMPARE(mdlUserspj::DataViewAccessRight(bits), mask);
    }

    void rowsGiveItemBits_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("mask");
        QTest::newRow("all flags") << QStringLiteral("tFilterName") << 15 << 15;
        QTest::newRow("case does not matter") << QStringLiteral("TFILTERNAME") << 15 << 15;
        QTest::newRow("enabled only") << QStringLiteral("tKelvandar") << 1 << 8;
        // The Logs row holds "0", "", "1" and null. Only Upd counts, which is item bit 4 and mask
        // bit 2.
        QTest::newRow("'0' and empty are not set") << QStringLiteral("Logs") << 4 << 2;
        QTest::newRow("row without any flag") << QStringLiteral("mnuLog") << 0 << 0;
        QTest::newRow("no row") << QStringLiteral("tDarkhast") << 0 << 0;
        // Names must match in full: the rows hold tFactorHa only, so tFactor gets nothing.
        QTest::newRow("start of a longer name") << QStringLiteral("tFactor") << 0 << 0;
        QTest::newRow("longer name") << QStringLiteral("tFactorHa") << 8 << 4;
        // The rows hold mnuExit and MNUEXIT, the same name once case is ignored. The first gives
        // 1; the second would have given 15.
        QTest::newRow("first row of a name counts") << QStringLiteral("mnuExit") << 1 << 8;
    }
    void rowsGiveItemBits()
    {
        QFETCH(QString, item);
        QFETCH(int, bits);
        QFETCH(int, mask);
        mdlUserspj::SetAccessRows(rightsRows({
            {"tFilterName", "1", "1", "1", "1"},
            {"tKelvandar", "1", "0", "0", "0"},
            {"Logs", "0", "", "1", nullptr},
            {"mnuLog", "0", "0", "0", "0"},
            {"tFactorHa", "0", "0", "0", "1"},
            {"mnuExit", "1", "0", "0", "0"},
            {"MNUEXIT", "1", "1", "1", "1"},
        }));
        QCOMPARE(mdlUserspj::GetAccessBits(item), bits);
        QCOMPARE(mdlUserspj::GetAccessRight(item), mask);
    }

    // The second argument of HasAccess is in mask numbering, not item bits, and one matching bit
    // is enough.
    void hasAccessTestsMaskBits_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("maskBits");
        QTest::addColumn<bool>("has");
        QTest::newRow("view of an enabled item") << QStringLiteral("tKelvandar") << 8 << true;
        QTest::newRow("insert of an enabled item") << QStringLiteral("tKelvandar") << 1 << false;
        // tGharardad has only Upd, so its mask is 2. Asking for 2 | 4 succeeds although the delete
        // bit is absent.
        QTest::newRow("update or delete of an updatable item") << QStringLiteral("tGharardad") << (2 | 4) << true;
        QTest::newRow("view of an updatable item") << QStringLiteral("tGharardad") << 8 << false;
        QTest::newRow("delete right") << QStringLiteral("tSefaresh") << 4 << true;
        // Del is item bit 8 but mask bit 4. Asking for 8 means view, which this item lacks.
        QTest::newRow("item bit 8 is not the view bit") << QStringLiteral("tSefaresh") << 8 << false;
        QTest::newRow("no row") << QStringLiteral("tDarkhast") << 15 << false;
    }
    void hasAccessTestsMaskBits()
    {
        QFETCH(QString, item);
        QFETCH(int, maskBits);
        QFETCH(bool, has);
        mdlUserspj::SetAccessRows(rightsRows({
            {"tKelvandar", "1", "0", "0", "0"},
            {"tGharardad", "0", "0", "1", "0"},
            {"tSefaresh", "0", "0", "0", "1"},
        }));
        QCOMPARE(mdlUserspj::HasAccess(item, maskBits), has);
    }

    void superUserHoldsEveryRight()
    {
        // IsSuperUser judges the user number it is given. It is asked here while gIsSuperUser is
        // still false, so 55 passes by its number alone.
        QVERIFY(IsSuperUser(55));
        QVERIFY(!IsSuperUser(101));
        QVERIFY(!IsSuperUser(0));
        gIsSuperUser = true;
        // The row refuses everything, yet the flag wins, and names without a row get the same 255.
        // The user number is still 101 here.
        mdlUserspj::SetAccessRows(rightsRows({{"tKelvandar", "0", "0", "0", "0"}}));
        QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("tKelvandar")), 255);
        QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("anything")), 255);
        QCOMPARE(mdlUserspj::GetAccessRight(QStringLiteral("anything")), 15);
        QVERIFY(mdlUserspj::HasAccess(QStringLiteral("anything"), 4));
    }

    // Relies on init() having cleared the rows: an unloaded state must answer 0 for any right
    // asked.
    void noRightsBeforeTheFirstLoad()
    {
        QVERIFY(!mdlUserspj::AccessLoaded());
        QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("mnuExit")), 0);
    }

    void aLoadReplacesTheRightsAsAWhole()
    {
        mdlUserspj::SetAccessRows(rightsRows({{"tKelvandar", "1", "1", "1", "1"}}));
        mdlUserspj::SetAccessRows(rightsRows({{"Logs", "1", "0", "0", "0"}}));
        QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("tKelvandar")), 0);
        QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("Logs")), 1);

        // An empty set still counts as a load. AccessLoaded() stays true while every earlier right
        // is gone, which differs from the state before the first load.
        mdlUserspj::SetAccessRows(rightsRows({}));
        QVERIFY(mdlUserspj::AccessLoaded());
        QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("Logs")), 0);
    }

    void subUnitCodesFollowTheViewRight_data()
    {
        QTest::addColumn<QString>("zururazud"); // Enabled flag of the item, "" for no row
        QTest::addColumn<QString>("revovoziv");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("condition");
        // The codes are expected in this order although the test adds the ZururazudUriroza row
        // first, so the order does not come from the rows.
        QTest::newRow("both") << "1"
                              << "1" << QStringList{"REVOVOZIVIROZ", "ZURURAZUDURIROZA"}
                              << "(Res1f IS NULL OR Res1f IN (?, ?))";
        QTest::newRow("ZururazudUriroza only")
            << "1"
            << "" << QStringList{"ZURURAZUDURIROZA"} << "(Res1f IS NULL OR Res1f IN (?))";
        QTest::newRow("RevovozivIroz only") << "0"
                                            << "1" << QStringList{"REVOVOZIVIROZ"} << "(Res1f IS NULL OR Res1f IN (?))";
        // With no visible code the condition is empty text, not one that matches nothing.
        QTest::newRow("neither: no restriction") << "0"
                                                 << "" << QStringList{} << "";
    }
    void subUnitCodesFollowTheViewRight()
    {
        QFETCH(QString, zururazud);
        QFETCH(QString, revovoziv);
        QFETCH(QStringList, codes);
        QFETCH(QString, condition);
        QList<Row> rows;
        // Row keeps bare pointers, so these byte arrays must live until rightsRows has copied
        // their text into the record set.
        const QByteArray z = zururazud.toLatin1(), r = revovoziv.toLatin1();
        // Ins, Upd and Del are on here even when Enabled is "0". That gives mask 7 without the
        // view bit 8, so only the view right can bring the code in.
        if (!zururazud.isEmpty())
            rows.append({"ZururazudUriroza", z.constData(), "1", "1", "1"});
        if (!revovoziv.isEmpty())
            rows.append({"RevovozivIroz", r.constData(), "0", "0", "0"});
        mdlUserspj::SetAccessRows(rightsRows(rows));

        QCOMPARE(mdlUserspj::VisibleSubUnitCodes(), codes);
        // A parameter already in the list shows that SubUnitCondition appends its values after it,
        // one for each placeholder. mid(1) below skips it.
        QVariantList params{QStringLiteral("earlier")};
        QCOMPARE(mdlUserspj::SubUnitCondition(QStringLiteral("Res1f"), params), condition);
        QCOMPARE(params.mid(1), QVariantList(codes.cbegin(), codes.cend()));
    }

    void menusFollowTheRights_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("shown");
        QTest::newRow("enabled") << QStringLiteral("mnuLog") << true;
        // Any item bit shows a control, not only Enabled: this row has bits 2 and view is off.
        QTest::newRow("insert only (Enabled 0)") << QStringLiteral("mnuKalaSearch") << true;
        QTest::newRow("row without any flag") << QStringLiteral("mnuAccess") << false;
        QTest::newRow("no row for the exit") << QStringLiteral("mnuExit") << false;
        QTest::newRow("no row for a separator") << QStringLiteral("mnuSysManSep1") << false;
        QTest::newRow("menu heading with a row") << QStringLiteral("mnuSystemManage") << true;
        QTest::newRow("menu heading without a row") << QStringLiteral("mnuBaseInfo") << false;
    }
    void menusFollowTheRights()
    {
        QFETCH(QString, control);
        QFETCH(bool, shown);
        mdlUserspj::SetAccessRows(rightsRows({
            {"mnuLog", "1", "0", "0", "0"},
            {"mnuKalaSearch", "0", "1", "0", "0"},
            {"mnuAccess", "0", "0", "0", "0"},
            {"mnuSystemManage", "1", "0", "0", "0"},
        }));
        // The rights must be set before EnableMenus() runs. The window is never shown, since
        // isVisible() of an action reports its own flag.
        mdiMain w;
        w.DisableMenus();
        w.EnableMenus();
        QAction *a = w.menuControl(control);
        QVERIFY(a);
        QCOMPARE(a->isVisible(), shown);
    }

    void superUserSeesEveryMenuEvenWithoutRows()
    {
        mdlTemplate::SetUserID(55);
        gIsSuperUser = true;
        mdlUserspj::SetAccessRows(rightsRows({}));
        mdiMain w;
        w.DisableMenus();
        w.EnableMenus();
        QStringList all;
        for (const MainMenu::Entry &e : MainMenu::Entries())
            all << e.name;
        QStringList shown = shownControls(w.menuBar()->actions());
        // Both lists are sorted because the menu tree and the entry table need not share an order.
        // Comparing lists instead of sets also catches a missing, extra or doubled name.
        all.sort();
        shown.sort();
        QCOMPARE(shown, all);
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
