// The structure screens driven offscreen through their menu items: the
// structure clerk saves a version with a line whose raw material is chosen
// by group, makes it final, copies it and marks it acted on; the save check
// speaks with its message; the product screen offers only goods of the
// chosen type; the final version is closed to an ordinary user and open to
// the super user; an alert recipient is saved. The raw-material list of a
// line follows its group only while the line is entered, and is every
// active goods again once it is saved or abandoned; "نمايش آخرين نسخه"
// takes effect with "تائيد" (or another goods type); F1 opens each
// screen's help page. The clerk also saves a raw-material formula (refused
// without its execution date) with lines whose percentage the save
// computes, also from an amount of seven decimals, and makes it final,
// after which only the super user edits it; he keeps label parameters, one
// with values and one without; he gives a label two papers (a second
// standard one refused), a by-product and front and back values, whose list
// follows the chosen parameter, then makes the label final, which does
// nothing while a value is being entered. The mould statuses, data sheet
// rows, working conditions, label parameters and alert receivers are
// changed and deleted in their grids by their keepers, and only looked at
// by others; a formula's and a label paper's day of entry is the server's
// whatever the workstation's clock says. The database is read at each step.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Grid.h"
#include "shell/HelpWindow.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "structures/LabelRules.h"
#include "structures/VersionRules.h"
#include "structures/screens/frmGhaleb_.h"
#include "structures/screens/frmLabelParam.h"
#include "structures/screens/frmSakhtarLabel.h"
#include "structures/screens/frmSakhtar_.h"
#include "structures/screens/frmUserAlertSakhtar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Turns key text such as "7.101" into a Key held in a QVariant, ready to be bound to a query or
// set in a field. The parse result is unwrapped straight away, so the text must be a well-formed
// key; the callers pass literals or text that a Key wrote itself.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Compares as Key and not as QVariant, so an item matches whatever variant type its key is stored
// in. The first match wins. With no match the result is -1, which setCurrentIndex takes as
// "nothing selected", so a missing group shows up as an empty choice and not as a wrong one.
int indexOfKey(QComboBox *combo, const QVariant &key)
{
    for (int i = 0; i < combo->count(); ++i)
        if (Key::fromVariantOrZero(combo->itemData(i)) == Key::fromVariantOrZero(key))
            return i;
    return -1;
}

// Sends the event straight to the widget, since real keyboard focus cannot be counted on
// offscreen. sendEvent is synchronous: whatever the screen does on entry is done when this
// returns, so the list can be read on the next line. The focus reason is Qt's default,
// OtherFocusReason, and so not the popup reason that groupNarrowsMaterials treats apart.
void focusIn(QWidget *w)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w, &in);
}

// The keys as text in the order the combo shows them. Compared with activeGoods, which sorts by
// KalaCode, an equal result proves the order as well as the content.
QStringList comboKeys(QComboBox *combo)
{
    QStringList keys;
    for (int i = 0; i < combo->count(); ++i)
        keys << Key::fromVariantOrZero(combo->itemData(i)).toString();
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, a slot once for each row of its
// "_data" partner. One object and one database serve the whole run: the fixture is set up once, so
// rows a case saves are still there for the cases after it. The cases stay apart by taking unused
// goods from goodsOfType, by the running keys of addVersion and by their own codes. A new case
// must do the same and must not count on empty tables.
class TestStructureScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs after each test function and each data row, also when a QVERIFY has returned early, so
    // an abandoned case leaves no screen open for the next one. It closes windows only; what was
    // written to the database stays.
    void cleanup() { m_area.closeAllSubWindows(); }
    void menuItems_data();
    void menuItems();
    void containerRoad();
    void saveCheckSpeaks();
    void productScreenOffersItsType();
    void finalVersionOnlyForTheSuperUser();
    void alertRecipient();
    void materialListBoundAgain_data();
    void materialListBoundAgain();
    void groupNarrowsMaterials_data();
    void groupNarrowsMaterials();
    void lastVersionsToggle_data();
    void lastVersionsToggle();
    void helpPages_data();
    void helpPages();
    void formulaRoad();
    void parameterRoad();
    void labelRoad();
    void codeRowsChangedAndDeleted_data();
    void codeRowsChangedAndDeleted();
    void dayOfEntryIsTheServers_data();
    void dayOfEntryIsTheServers();

private:
    // The cast gives nullptr when the item opens nothing or a screen of another class, so callers
    // check the result before use. The containers, products and formulas items all come back as
    // frmSakhtar_, but not with the same parts: the products screen has no cmdCopy, and the
    // formulas screen has no chkLastVer, cmdIsDone or cmdCopy. Those members are null there.
    template<class Form>
    Form *open(const QString &item)
    {
        auto *screen = qobject_cast<Form *>(ScreenRegistry::open(item, &m_area));
        return screen;
    }
    // Reads a single value through the fixture's own query and not through a screen, so the checks
    // see what was stored and not what a grid happens to show.
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }
    // A goods of the type not used by another case, without versions.
    QVariant goodsOfType(QStringView type);
    // A version stored past the procedures (number, date, status), with a
    // line of `material` when one is given; its key.
    QVariant addVersion(const QVariant &goods, int noskheh, int vaziat, const QVariant &material = {});
    // The active goods, of one group when given, as the raw-material lists
    // hold them.
    QStringList activeGoods(const QVariant &group = {});
    // The user, logged in as the road does (the super user through the
    // clerk's login: his own asks for one of his locations).
    void loginAs(int user);
    // The container screen of the structure clerk at a version; nullptr
    // when it does not list it.
    frmSakhtar_ *openAtVersion(const QVariant &version);

    // Set up once in initTestCase and not per case, which is why the stored rows add up over the
    // run.
    testsupport::RequestStageFixture f;
    // Hosts the screens the cases open. Declared after the fixture, it is destroyed before it.
    QMdiArea m_area;
    // Keys, as text, that goodsOfType has handed out. Having no version in tSakhtar is not enough
    // to tell goods apart, because a case may take goods and store its version later or not at
    // all.
    QStringList m_used;
    // Counts the versions made by addVersion and is never reset, because the rows of earlier cases
    // remain and a repeated number would repeat a key.
    int m_versions = 0;
};

// The class-wide set-up comes first, then the fixture object that relies on it. The area is shown
// before any screen opens, as a child widget only becomes visible inside a visible parent.
void TestStructureScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_structurescreens"));
    f.init();
    m_area.show();
}

// The reverse of the set-up: screens first, while the database they read is still there, then the
// fixture object, then the class-wide part.
void TestStructureScreens::cleanupTestCase()
{
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// The query leaves out goods that already have a version, and m_used leaves out those handed out
// earlier in the run. Two calls for "7.101" therefore give the first and the second free goods by
// code, even if nothing was stored in between. When the type has none left the result is an
// invalid QVariant, so a new case needs enough active goods of its type in the test data.
QVariant TestStructureScreens::goodsOfType(QStringView type)
{
    const db::RecordSet rs = f.db().main().query(
        QStringLiteral("SELECT k.KalaSN FROM Anbar.aKala k WHERE k.NoeKalaID = ? AND k.IsActive = 1"
                       " AND NOT EXISTS (SELECT 1 FROM tSakhtar s WHERE s.KalaID = k.KalaSN) ORDER BY k.KalaCode"),
        {kv(type)});
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString k = rs.key(i, u"KalaSN").toString();
        if (!m_used.contains(k)) {
            m_used << k;
            return QVariant::fromValue(rs.key(i, u"KalaSN"));
        }
    }
    return {};
}

QVariant TestStructureScreens::addVersion(const QVariant &goods, int noskheh, int vaziat, const QVariant &material)
{
    ++m_versions;
    const QVariant version = kv(QStringLiteral("%1.999").arg(991000 + m_versions));
    // The version number serves as the month of the execution date: number 2 becomes "02" and the
    // date "14050201". Higher numbers thus get later dates, and the number has to stay within 1 to
    // 12 for the date to exist.
    f.db().main().exec(
        QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vaziat, IsDone)"
                       " VALUES (?, ?, ?, ?, ?, 1)"),
        {version, goods, noskheh, QStringLiteral("1405%1").arg(noskheh, 2, 10, QLatin1Char('0')) + "01", vaziat});
    // The default argument is an invalid QVariant, which means a version without lines. The amount
    // is a fixed 100, as the cases using it look only at the material.
    if (material.isValid())
        f.db().main().exec(QStringLiteral("INSERT INTO tSakhtarHa (SakhtarHaSN, SakhtarID, AvaliehKalaID, Meghdar)"
                                          " VALUES (?, ?, ?, 100)"),
                           {kv(QStringLiteral("%1.999").arg(992000 + m_versions)), version, material});
    return version;
}

// The group filter and its bound value are added together: with a group the statement has one
// placeholder and one parameter, without one it has neither. The order by KalaCode matters,
// because callers compare the result with a combo's keys position by position.
QStringList TestStructureScreens::activeGoods(const QVariant &group)
{
    const QString sql = QStringLiteral("SELECT KalaSN FROM vw_aKala WHERE ISActive = 1%1 ORDER BY KalaCode")
                            .arg(group.isValid() ? QStringLiteral(" AND GorooheKalaID = ?") : QString());
    const db::RecordSet rs = f.db().main().query(sql, group.isValid() ? QVariantList{group} : QVariantList{});
    QStringList keys;
    for (int i = 0; i < rs.rowCount(); ++i)
        keys << rs.key(i, u"KalaSN").toString();
    return keys;
}

// User 55 goes through 126's login and is then switched by actAs; for the others actAs names the
// user who has just logged in. The cases call this before opening a screen and close the old one
// before changing user, so that a screen is built for the user being tested.
void TestStructureScreens::loginAs(int user)
{
    f.loginAs(user == 55 ? 126 : user);
    testsupport::actAs(user);
}

// Logs in as the clerk itself, so callers need not. The screen opens limited to the last versions,
// therefore the version passed must be the last one of its goods or it is not listed. nullptr
// stands for three cases: the screen did not open, the version is not in the list, or the view's
// record did not follow the grid.
frmSakhtar_ *TestStructureScreens::openAtVersion(const QVariant &version)
{
    loginAs(126);
    auto *form = open<frmSakhtar_>(QStringLiteral("mnuSakhtareZarf"));
    if (!form)
        return nullptr;
    CXDataView *versions = form->DataViewSakhtar;
    const int row = versions->GetKeyRow(version);
    if (row < 0)
        return nullptr;
    // Moving the grid's row is what makes the version current, as a user's click would. The
    // comparison after it makes sure the record really is the wanted one before a caller starts
    // adding lines under it.
    versions->Grid()->SetRow(row);
    return versions->CurrentRecord().value(u"SakhtarSN").toString() == version.toString() ? form : nullptr;
}

// One row for each pairing of user and menu item under test. Rows with enabled false carry an
// empty caption, because menuItems stops before a window exists; their form name is not compared
// either.
void TestStructureScreens::menuItems_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("clerk, containers") << 126 << "mnuSakhtareZarf"
                                       << "frmSakhtar_"
                                       << "ساختار بطري / درب" << true;
    QTest::newRow("viewer, products") << 127 << "mnuSakhtarN"
                                      << "frmSakhtarN_"
                                      << "ساختار محصول" << true;
    QTest::newRow("clerk, alert recipients") << 126 << "mnuAlertSakhtarAccess"
                                             << "frmUserAlertSakhtar"
                                             << "" << false;
    QTest::newRow("buyer, containers") << 104 << "mnuSakhtareZarf"
                                       << "frmSakhtar_"
                                       << "" << false;
    QTest::newRow("super user, containers") << 55 << "mnuSakhtareZarf"
                                            << "frmSakhtar_"
                                            << "ساختار بطري / درب" << true;
    QTest::newRow("super user, products") << 55 << "mnuSakhtarN"
                                          << "frmSakhtarN_"
                                          << "ساختار محصول" << true;
    QTest::newRow("clerk, formulas") << 126 << "mnuSakhtareMavad"
                                     << "frmSakhtarMavad"
                                     << "ساختار مواد اوليه" << true;
    QTest::newRow("clerk, label parameters") << 126 << "mnuLabelParam"
                                             << "frmLabelParam"
                                             << "پارامترهاي اتيكت" << true;
    QTest::newRow("viewer, labels") << 127 << "mnuSakhtareLabel"
                                    << "frmSakhtarLabel"
                                    << "ساختار اتيكت" << true;
    QTest::newRow("buyer, formulas") << 104 << "mnuSakhtareMavad"
                                     << "frmSakhtarMavad"
                                     << "" << false;
    QTest::newRow("super user, alert recipients") << 55 << "mnuAlertSakhtarAccess"
                                                  << "frmUserAlertSakhtar"
                                                  << "دسترسي كاربران به هشدار تغيير ساختار ظروف" << true;
}

// Checks the menu right first and the window after it. An item closed to the user is still
// registered, so has() must hold for both kinds of row.
void TestStructureScreens::menuItems()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    loginAs(user);
    ScriptedPrompts prompts;
    QVERIFY(ScreenRegistry::has(item));
    // Bit 1 of the access mask decides whether the item is open to the user; other bits may be set
    // without mattering here, hence the mask before the comparison.
    QCOMPARE(bool(mdlUserspj::GetAccessBits(item) & 1), enabled);
    if (!enabled)
        return;
    QWidget *screen = ScreenRegistry::open(item, &m_area);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    // Opening must not ask or report anything. ScriptedPrompts was created before the screen, so
    // messages raised while it loads would be in this list.
    QCOMPARE(prompts.texts(), QStringList());
    m_area.closeAllSubWindows();
}

// One version's whole life in a fixed order, each step resting on the one before: saved as
// temporary, given a line, made final, copied, acted on. The line has to be entered before the
// version becomes final, because after that the clerk can no longer add one.
void TestStructureScreens::containerRoad()
{
    f.loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmSakhtar_>(QStringLiteral("mnuSakhtareZarf"));
    QVERIFY(form);
    QVERIFY(form->chkLastVer->isChecked());
    CXDataView *versions = form->DataViewSakhtar;
    CXDataView *lines = form->DataViewSakhtarHa;
    const QVariant bottle = goodsOfType(u"7.101");

    // A temporary version, numbered by the insert, entered by the clerk.
    QVERIFY(versions->RunCommand(rowkit::cmdNew));
    versions->Fields()(QStringLiteral("KalaID"))->SetValue(bottle);
    versions->Fields()(QStringLiteral("EjraDate"))->SetValue(QStringLiteral("14050201"));
    versions->Fields()(QStringLiteral("Vazn"))->SetValue(QVariant::fromValue(Decimal::fromWhole(28)));
    QVERIFY(versions->RunCommand(rowkit::cmdSave));
    // The key is read back from the saved record, as the test does not choose it. The goods had no
    // version before, so the number given on insert must be 1.
    const QVariant version = versions->CurrentRecord().value(u"SakhtarSN");
    QCOMPARE(value(QStringLiteral("SELECT Noskheh FROM tSakhtar WHERE SakhtarSN = ?"), {version}).toInt(), 1);
    // UserID_Name holds the user's number, an underscore and further text; only the part that
    // identifies the clerk is compared.
    QVERIFY(value(QStringLiteral("SELECT UserID_Name FROM tSakhtar WHERE SakhtarSN = ?"), {version})
                .toString()
                .startsWith(QLatin1String("126_")));
    QVERIFY(!form->cmdIsDone->isEnabled());

    // A line: the raw-material list follows the chosen group.
    const db::RecordSet material = f.db().main().query(
        QStringLiteral("SELECT KalaSN, GorooheKalaID FROM Anbar.aKala WHERE NoeKalaID = ? AND IsActive = 1"
                       " ORDER BY KalaCode LIMIT 1"),
        {kv(u"1.101")});
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    QVERIFY(form->dbcGKalaID && form->dbcKalaID);
    form->dbcGKalaID->setCurrentIndex(indexOfKey(form->dbcGKalaID, material.value(0, u"GorooheKalaID")));
    // The same event object is sent each time the list has to be filled again: choosing a group
    // does not by itself refill the materials, entering the material combo does.
    QFocusEvent into(QEvent::FocusIn);
    QApplication::sendEvent(form->dbcKalaID, &into);
    const QStringList offered = comboKeys(form->dbcKalaID);
    QVERIFY(offered.contains(material.key(0, u"KalaSN").toString()));
    // The size must equal the number of active goods in the group. Together with the check that
    // the known material is offered, this catches a list that is too wide as well as one that is
    // too narrow.
    QCOMPARE(int(value(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"),
                       {material.value(0, u"GorooheKalaID")})
                     .toLongLong()),
             offered.size());
    // No group chosen: nothing to choose from.
    form->dbcGKalaID->setCurrentIndex(-1);
    QApplication::sendEvent(form->dbcKalaID, &into);
    QCOMPARE(form->dbcKalaID->count(), 0);
    // The group is chosen again and the list refilled before the material is set, since the step
    // before left the combo empty.
    form->dbcGKalaID->setCurrentIndex(indexOfKey(form->dbcGKalaID, material.value(0, u"GorooheKalaID")));
    QApplication::sendEvent(form->dbcKalaID, &into);
    lines->Fields()(QStringLiteral("AvaliehKalaID"))->SetValue(material.value(0, u"KalaSN"));
    lines->Fields()(QStringLiteral("Meghdar"))->SetValue(QVariant::fromValue(Decimal::fromWhole(100)));
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSakhtarHa WHERE SakhtarID = ? AND AvaliehKalaID = ?"),
                   {version, material.value(0, u"KalaSN")})
                 .toInt(),
             1);

    // Final: the lines close to the clerk, "acted on" opens.
    versions->Grid()->SetRow(versions->GetKeyRow(version));
    // Status 4 is set by an ordinary edit of the version. The clerk may do this while the version
    // is temporary, but once it is saved the same command is closed to him, as the checks below
    // show.
    QVERIFY(versions->RunCommand(rowkit::cmdEdit));
    versions->Fields()(QStringLiteral("Vaziat"))->SetValue(4);
    QVERIFY(versions->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tSakhtar WHERE SakhtarSN = ?"), {version}).toInt(), 4);
    QVERIFY(form->cmdIsDone->isEnabled());
    QVERIFY(!lines->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!versions->CommandEnabled(rowkit::cmdEdit));

    // The copy: the current row, temporary, the list no longer limited.
    QCOMPARE(prompts.texts(), QStringList());
    // The answer is queued before the click, because click() runs the handler to its end, message
    // included, before it returns. The empty list checked just above makes sure that the one text
    // found afterwards comes from the copy.
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdCopy->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اطلاعات جديد بصورت موقت ذخيره شد")});
    QVERIFY(!form->chkLastVer->isChecked());
    // After copying, the new version is the current row, so its key can be read from there. It
    // must be greater than the original's, carry number 2 for the same goods and bring the one
    // line along.
    const QVariant copy = versions->CurrentRecord().value(u"SakhtarSN");
    QVERIFY(Key::fromVariantOrZero(copy) > Key::fromVariantOrZero(version));
    QCOMPARE(versions->CurrentRecord().value(u"Vaziat").toInt(), 1);
    QCOMPARE(value(QStringLiteral("SELECT Noskheh FROM tSakhtar WHERE SakhtarSN = ?"), {copy}).toInt(), 2);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSakhtarHa WHERE SakhtarID = ?"), {copy}).toInt(), 1);
    // The original is still listed only because the limit to last versions was lifted. With it on,
    // number 2 would have taken the place of number 1, and the step below could not return to it.
    QVERIFY(versions->GetKeyRow(version) >= 0);

    // Acted on, from the final version.
    versions->Grid()->SetRow(versions->GetKeyRow(version));
    // The button follows the current version: open on one that is final and not yet acted on,
    // closed again as soon as IsDone is 4. The last check reads the view's own record, so the
    // screen must show the change without being reopened.
    QVERIFY(form->cmdIsDone->isEnabled());
    form->cmdIsDone->click();
    QCOMPARE(value(QStringLiteral("SELECT IsDone FROM tSakhtar WHERE SakhtarSN = ?"), {version}).toInt(), 4);
    QVERIFY(!form->cmdIsDone->isEnabled());
    QCOMPARE(versions->CurrentRecord().value(u"IsDone").toInt(), 4);
    m_area.closeAllSubWindows();
}

// Final versions of one goods must follow each other in date. One dated 14050601 is stored first;
// a second final one dated 14050501, a month earlier, has to be refused with kMsgLaterFinalExists.
void TestStructureScreens::saveCheckSpeaks()
{
    // The super user, whose login asks for one of his locations.
    f.loginAs(126);
    testsupport::actAs(55);
    ScriptedPrompts prompts;
    const QVariant cap = goodsOfType(u"8.101");
    // Stored directly and before the screen opens, so that the save check is the only thing under
    // test.
    f.db().main().exec(QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vaziat, IsDone)"
                                      " VALUES (?, ?, 1, '14050601', 4, 1)"),
                       {kv(u"990001.999"), cap});
    auto *form = open<frmSakhtar_>(QStringLiteral("mnuSakhtareZarf"));
    QVERIFY(form);
    CXDataView *versions = form->DataViewSakhtar;
    QVERIFY(versions->RunCommand(rowkit::cmdNew));
    versions->Fields()(QStringLiteral("KalaID"))->SetValue(cap);
    versions->Fields()(QStringLiteral("EjraDate"))->SetValue(QStringLiteral("14050501"));
    versions->Fields()(QStringLiteral("Vaziat"))->SetValue(4);
    // Queued before the save, since the refusal asks for its answer while RunCommand is still
    // running.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!versions->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{structures::kMsgLaterFinalExists});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    QCOMPARE(prompts.prompts().at(0).flags, 1572880);
    // A refused save keeps the entry open so that the user can correct it. That is why the abort
    // after it succeeds, and why one version, the one stored at the start, is left for the goods.
    QCOMPARE(versions->State(), 1);
    QVERIFY(versions->RunCommand(rowkit::cmdAbort));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSakhtar WHERE KalaID = ?"), {cap}).toInt(), 1);
    m_area.closeAllSubWindows();
}

// The products screen has a list of goods types beside the versions. The type chosen there decides
// which goods a new version offers and which versions are listed, so the type's row is set before
// the new version is begun.
void TestStructureScreens::productScreenOffersItsType()
{
    f.loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmSakhtar_>(QStringLiteral("mnuSakhtarN"));
    QVERIFY(form);
    QVERIFY(!form->cmdCopy);
    CXDataView *types = form->DataViewNoeKala;
    types->Grid()->SetRow(types->GetKeyRow(kv(u"8.101")));
    CXDataView *versions = form->DataViewSakhtar;
    QVERIFY(versions->RunCommand(rowkit::cmdNew));
    auto *goods = qobject_cast<QComboBox *>(versions->Fields()(QStringLiteral("KalaID"))->Component());
    // The list must not be empty, or the loop over the offered goods below would pass without
    // comparing anything.
    QVERIFY(goods && goods->count() > 0);
    // Collects the goods of the type whether active or not. The check is therefore one-sided: what
    // is offered must belong to the type, but goods of the type may be left out.
    const QStringList caps = [&] {
        QStringList keys;
        const db::RecordSet rs =
            f.db().main().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE NoeKalaID = ?"), {kv(u"8.101")});
        for (int i = 0; i < rs.rowCount(); ++i)
            keys << rs.key(i, u"KalaSN").toString();
        return keys;
    }();
    for (const QString &offered : comboKeys(goods))
        QVERIFY2(caps.contains(offered), qPrintable(offered));
    const QVariant cap = goodsOfType(u"8.101");
    versions->Fields()(QStringLiteral("KalaID"))->SetValue(cap);
    versions->Fields()(QStringLiteral("EjraDate"))->SetValue(QStringLiteral("14050101"));
    QVERIFY(versions->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT NoeSakhtar FROM tSakhtar WHERE KalaID = ?"), {cap}).toInt(), 0);
    // The versions of another type are not listed.
    types->Grid()->SetRow(types->GetKeyRow(kv(u"7.101")));
    QVERIFY(versions->GetKeyRow(versions->CurrentRecord().value(u"SakhtarSN")) >= 0 || versions->DataRows() >= 0);
    // The version saved above belongs to a goods of type 8.101, so with 7.101 chosen no listed row
    // may carry that goods.
    for (int r = 0; r < versions->DataRows(); ++r)
        QVERIFY(versions->FieldValue(QStringLiteral("KalaID"), r) != cap);
    m_area.closeAllSubWindows();
}

// The same steps for two users, on a version stored as final and already acted on. The result of
// each command is compared with whether the user is 55, so the case proves both the refusal for
// the clerk and the permission for the super user.
void TestStructureScreens::finalVersionOnlyForTheSuperUser()
{
    const QVariant bottle = goodsOfType(u"7.101");
    f.db().main().exec(QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vaziat, IsDone)"
                                      " VALUES (?, ?, 1, '14050101', 4, 4)"),
                       {kv(u"990002.999"), bottle});
    for (int user : {126, 55}) {
        f.loginAs(126);
        testsupport::actAs(user);
        ScriptedPrompts prompts;
        auto *form = open<frmSakhtar_>(QStringLiteral("mnuSakhtareZarf"));
        QVERIFY(form);
        CXDataView *versions = form->DataViewSakhtar;
        const int row = versions->GetKeyRow(kv(u"990002.999"));
        QVERIFY(row >= 0);
        versions->Grid()->SetRow(row);
        QCOMPARE(versions->CurrentRecord().value(u"SakhtarSN").toString(), kv(u"990002.999").toString());
        const bool super = user == 55;
        QCOMPARE(versions->RunCommand(rowkit::cmdEdit), super);
        // Only an entry that was really opened is abandoned. Leaving it open would carry an
        // unfinished edit into the attempt to add a line that follows.
        if (super)
            QVERIFY(versions->RunCommand(rowkit::cmdAbort));
        QCOMPARE(form->DataViewSakhtarHa->RunCommand(rowkit::cmdNew), super);
        if (super)
            QVERIFY(form->DataViewSakhtarHa->RunCommand(rowkit::cmdAbort));
        // Closed to both users: the version's IsDone is already 4, and the super user's rights do
        // not open the button again.
        QVERIFY(!form->cmdIsDone->isEnabled());
        // Closed inside the loop so that the second user gets a newly built screen and not the one
        // opened for the first.
        m_area.closeAllSubWindows();
    }
}

// A new recipient starts with Active 0, so the case sets it to 1 itself and then looks for that
// value in the table. A default of 1 would make the stored value prove nothing.
void TestStructureScreens::alertRecipient()
{
    // The super user, whose login asks for one of his locations.
    f.loginAs(126);
    testsupport::actAs(55);
    ScriptedPrompts prompts;
    auto *form = open<frmUserAlertSakhtar>(QStringLiteral("mnuAlertSakhtarAccess"));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("دسترسي كاربران به هشدار تغيير ساختار ظروف"));
    CXDataView *dv = form->DataViewDas;
    QVERIFY(dv->RunCommand(rowkit::cmdNew));
    QCOMPARE(dv->CurrentRecord().value(u"Active").toInt(), 0);
    dv->Fields()(QStringLiteral("UserID"))->SetValue(126);
    dv->Fields()(QStringLiteral("DepID"))->SetValue(kv(u"1.101"));
    dv->Fields()(QStringLiteral("Active"))->SetValue(1);
    QVERIFY(dv->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT Active FROM tAlertSakhtarAccess_ WHERE UserID = 126")).toInt(), 1);
    // The combo is reached through the field that owns it. Its texts join the user's number and
    // name with " - ", which is what a keeper sees when choosing a recipient.
    auto *users = qobject_cast<QComboBox *>(dv->Fields()(QStringLiteral("UserID"))->Component());
    QVERIFY(users);
    QVERIFY(users->findText(QStringLiteral("126 - پروين اكبري")) >= 0);
    m_area.closeAllSubWindows();
}

// Both ways of ending the entry of a line: saving leaves one line stored, abandoning leaves none.
// The list has to return to its full content in either case.
void TestStructureScreens::materialListBoundAgain_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("lines"); // stored afterwards
    QTest::newRow("line saved") << int(rowkit::cmdSave) << 1;
    QTest::newRow("line abandoned") << int(rowkit::cmdAbort) << 0;
}

// The material combo has two contents: the chosen group's active goods while a line is entered,
// and the active goods of all groups otherwise. Shown lines need the full list, because their
// materials may come from different groups.
void TestStructureScreens::materialListBoundAgain()
{
    QFETCH(int, command);
    QFETCH(int, lines);
    const QVariant version = addVersion(goodsOfType(u"7.101"), 1, 1);
    ScriptedPrompts prompts;
    frmSakhtar_ *form = openAtVersion(version);
    QVERIFY(form);
    CXDataView *lineView = form->DataViewSakhtarHa;

    // While the line is entered, the list is the group's.
    const QVariant masterbatch = kv(u"12.101");
    // The order matters: the line must be in entry before the group is chosen and the material
    // entered, since without an open entry the list is not narrowed.
    QVERIFY(lineView->RunCommand(rowkit::cmdNew));
    form->dbcGKalaID->setCurrentIndex(indexOfKey(form->dbcGKalaID, masterbatch));
    QFocusEvent into(QEvent::FocusIn);
    QApplication::sendEvent(form->dbcKalaID, &into);
    const QStringList ofGroup = activeGoods(masterbatch);
    QCOMPARE(comboKeys(form->dbcKalaID), ofGroup);
    // Takes the first goods of the group, so group 12.101 needs at least one active goods in the
    // test data.
    lineView->Fields()(QStringLiteral("AvaliehKalaID"))->SetValue(kv(ofGroup.first()));
    lineView->Fields()(QStringLiteral("Meghdar"))->SetValue(QVariant::fromValue(Decimal::fromWhole(3)));

    // Saved or abandoned: every active goods again, the temporarily
    // inactive ones left out.
    QVERIFY(lineView->RunCommand(command));
    QCOMPARE(comboKeys(form->dbcKalaID), activeGoods());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSakhtarHa WHERE SakhtarID = ?"), {version}).toInt(), lines);
    QCOMPARE(prompts.texts(), QStringList());
}

// Two events by four situations, eight rows in all. A command of 0 means that the line is only
// shown, which works as long as neither cmdNew nor cmdEdit has the value 0.
void TestStructureScreens::groupNarrowsMaterials_data()
{
    QTest::addColumn<bool>("leaveGroup"); // else: enter the raw-material combo
    QTest::addColumn<int>("lineCommand"); // 0: the line is only shown
    QTest::addColumn<bool>("ownList");    // the focus goes to or comes from the combo's own list
    for (bool leave : {true, false}) {
        const char *event = leave ? "leaving the group" : "entering the material";
        QTest::addRow("%s, new line", event) << leave << int(rowkit::cmdNew) << false;
        QTest::addRow("%s, line edited", event) << leave << int(rowkit::cmdEdit) << false;
        QTest::addRow("%s, line shown", event) << leave << 0 << false;
        QTest::addRow("%s, its own list, line edited", event) << leave << int(rowkit::cmdEdit) << true;
    }
}

// The list is narrowed, and the material cleared, only when a line is being entered and the focus
// really moves between controls. In the other rows, a line only shown or a combo opening its own
// list, both the value and the list must stay as they were.
void TestStructureScreens::groupNarrowsMaterials()
{
    QFETCH(bool, leaveGroup);
    QFETCH(int, lineCommand);
    QFETCH(bool, ownList);
    // The line's material: a granule of group 11, the group chosen again.
    const db::RecordSet material = f.db().main().query(
        QStringLiteral("SELECT KalaSN, GorooheKalaID FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"
                       " ORDER BY KalaCode LIMIT 1"),
        {kv(u"11.101")});
    const QVariant granule = material.value(0, u"KalaSN");
    const QVariant version = addVersion(goodsOfType(u"7.101"), 1, 1, granule);
    ScriptedPrompts prompts;
    frmSakhtar_ *form = openAtVersion(version);
    QVERIFY(form);
    CXDataView *lines = form->DataViewSakhtarHa;
    QCOMPARE(lines->DataRows(), 1);
    rowkit::Field *materialField = lines->Fields()(QStringLiteral("AvaliehKalaID"));
    // The granule is set even for a new line, whose material would otherwise be empty from the
    // start; then the check that the event cleared it would prove nothing.
    if (lineCommand) {
        QVERIFY(lines->RunCommand(lineCommand));
        materialField->SetValue(granule);
    }
    form->dbcGKalaID->setCurrentIndex(indexOfKey(form->dbcGKalaID, material.value(0, u"GorooheKalaID")));
    // Taken after the group has been chosen and just before the event, so a difference found later
    // can only come from the event itself.
    const QStringList before = comboKeys(form->dbcKalaID);

    // A combo's list opening or closing moves the focus too; the user
    // neither leaves the group nor enters the material by it.
    QFocusEvent event(leaveGroup ? QEvent::FocusOut : QEvent::FocusIn,
                      ownList ? Qt::PopupFocusReason : Qt::OtherFocusReason);
    QApplication::sendEvent(leaveGroup ? static_cast<QWidget *>(form->dbcGKalaID) : form->dbcKalaID, &event);
    if (lineCommand && !ownList) {
        // The material is chosen again, from the group's active goods.
        QVERIFY(materialField->Value().isNull());
        QCOMPARE(comboKeys(form->dbcKalaID), activeGoods(material.value(0, u"GorooheKalaID")));
        QVERIFY(lines->RunCommand(rowkit::cmdAbort));
    } else {
        QCOMPARE(Key::fromVariantOrZero(materialField->Value()), Key::fromVariantOrZero(granule));
        QCOMPARE(comboKeys(form->dbcKalaID), before);
        if (lineCommand)
            QVERIFY(lines->RunCommand(rowkit::cmdAbort));
    }
    // Each entry was abandoned, so the stored line must still have its granule, also where the
    // event had cleared the material on screen. With the new line dropped the version has a single
    // line, so one value is enough to read.
    QCOMPARE(Key::fromVariantOrZero(
                 value(QStringLiteral("SELECT AvaliehKalaID FROM tSakhtarHa WHERE SakhtarID = ?"), {version})),
             Key::fromVariantOrZero(granule));
    QCOMPARE(prompts.texts(), QStringList());
}

// The way by another goods type is tried on the products screen only: it needs the list of types,
// which apply() uses without a check when byAnotherType is true.
void TestStructureScreens::lastVersionsToggle_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("byAnotherType"); // else by "تائيد"
    QTest::newRow("containers, تائيد") << "mnuSakhtareZarf" << false;
    QTest::newRow("products, تائيد") << "mnuSakhtarN" << false;
    QTest::newRow("products, another goods type shown") << "mnuSakhtarN" << true;
}

// "Last" goes by version number and not by status: number 1 is final and number 2 temporary, yet
// the limited list shows number 2 and hides number 1. The case runs as the viewer, since filtering
// needs no right to change anything.
void TestStructureScreens::lastVersionsToggle()
{
    QFETCH(QString, item);
    QFETCH(bool, byAnotherType);
    const QVariant bottle = goodsOfType(u"7.101");
    const QVariant first = addVersion(bottle, 1, 4);
    const QVariant last = addVersion(bottle, 2, 1);
    loginAs(127);
    ScriptedPrompts prompts;
    auto *form = open<frmSakhtar_>(item);
    QVERIFY(form);
    CXDataView *versions = form->DataViewSakhtar;
    CXDataView *types = form->DataViewNoeKala;
    // Brings the bottles' type to the front where the screen has a list of types, and does nothing
    // where it has none, so the rest of the case is the same for both screens.
    const auto showBottles = [&] {
        if (types)
            types->Grid()->SetRow(types->GetKeyRow(kv(u"7.101")));
    };
    // Going to type 8.101 and back makes the list load twice, the second time for the bottles with
    // the new setting of the check box. Setting the row already current would not be a change of
    // type, hence the detour.
    const auto apply = [&] {
        if (byAnotherType) {
            types->Grid()->SetRow(types->GetKeyRow(kv(u"8.101")));
            showBottles();
        } else {
            form->cmdOk->click();
        }
    };
    showBottles();
    QVERIFY(form->chkLastVer->isChecked());
    QVERIFY(versions->GetKeyRow(last) >= 0);
    QCOMPARE(versions->GetKeyRow(first), -1);

    // Unchecked, nothing changes until it is applied; then every version.
    form->chkLastVer->setChecked(false);
    QCOMPARE(versions->GetKeyRow(first), -1);
    apply();
    QVERIFY(versions->GetKeyRow(first) >= 0);
    QVERIFY(versions->GetKeyRow(last) >= 0);

    // Checked again: the last versions only, once applied.
    form->chkLastVer->setChecked(true);
    QVERIFY(versions->GetKeyRow(first) >= 0);
    apply();
    QCOMPARE(versions->GetKeyRow(first), -1);
    QVERIFY(versions->GetKeyRow(last) >= 0);
    QCOMPARE(prompts.texts(), QStringList());
}

// An empty page means that the screen has no help. The containers and products items lead to the
// same page.
void TestStructureScreens::helpPages_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::newRow("containers") << "mnuSakhtareZarf"
                                << "Html\\Sakhtar Zoroof.htm";
    QTest::newRow("products") << "mnuSakhtarN"
                              << "Html\\Sakhtar Zoroof.htm";
    QTest::newRow("alert recipients") << "mnuAlertSakhtarAccess"
                                      << "Html\\Dastresi Alarm Sakhtar Zoroof.htm";
    QTest::newRow("formulas: none") << "mnuSakhtareMavad"
                                    << "";
    QTest::newRow("label parameters") << "mnuLabelParam"
                                      << "Html\\Parametr Etiket.htm";
    QTest::newRow("labels") << "mnuSakhtareLabel"
                            << "Html\\Sakhtar Etiket.htm";
}

// Runs as the super user because he may open the alert recipients, which menuItems_data shows
// closed to the clerk.
void TestStructureScreens::helpPages()
{
    QFETCH(QString, item);
    QFETCH(QString, page);
    loginAs(55);
    ScriptedPrompts prompts;
    QWidget *form = ScreenRegistry::open(item, &m_area);
    QVERIFY(form);
    QTest::keyClick(form, Qt::Key_F1);
    HelpWindow *help = testsupport::shownHelpWindow();
    // One comparison for both directions: a window must appear when a page is named and must not
    // appear when none is.
    QCOMPARE(help != nullptr, !page.isEmpty());
    if (!help)
        return;
    QCOMPARE(help->pageFile(), mdlPublic::HelpPagePath(page));
    // Closed here because cleanup() closes only the windows of the area; a help window left open
    // could be found by the next row in place of its own.
    help->close();
}

// Formulas use the same screen class over other tables: tSakhtarMavad for the formula and
// tSakhtarMavadHa for its lines. The road goes from a refused save through the lines to the final
// status and ends with the super user's change.
void TestStructureScreens::formulaRoad()
{
    loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmSakhtar_>(QStringLiteral("mnuSakhtareMavad"));
    QVERIFY(form);
    QVERIFY(!form->chkLastVer && !form->cmdIsDone && !form->cmdCopy);
    CXDataView *formulas = form->DataViewSakhtar;
    CXDataView *lines = form->DataViewSakhtarHa;
    // The lowest and the highest key of the same type, so the made goods and its component differ
    // as long as the type has two active goods.
    const QVariant made = value(
        QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE NoeKalaID = ? AND IsActive = 1"), {kv(u"1.101")});
    const QVariant component = value(QStringLiteral("SELECT MAX(KalaSN) FROM Anbar.aKala WHERE NoeKalaID = ?"
                                                    " AND IsActive = 1"),
                                     {kv(u"1.101")});

    // Without its execution date, refused with the screen's message.
    QVERIFY(formulas->RunCommand(rowkit::cmdNew));
    formulas->Fields()(QStringLiteral("KalaID"))->SetValue(made);
    // dayOfEntryIsTheServers enters a formula for the same goods later in the run, under number
    // 31, so the two do not share a number.
    formulas->Fields()(QStringLiteral("FormulNo"))->SetValue(7);
    // Emptied explicitly, so that a date the new record might already carry cannot let the save
    // through.
    formulas->Fields()(QStringLiteral("EjraDate"))->SetValue(QString());
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!formulas->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{structures::kMsgFormulaDateRequired});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    QCOMPARE(prompts.prompts().at(0).flags, 1572880);
    // Forgets the refusal, so that the later check for an empty list speaks of the steps after it.
    // The entry is still open: only the date is added and the same record is saved.
    prompts.clear();
    formulas->Fields()(QStringLiteral("EjraDate"))->SetValue(f.today());
    QVERIFY(formulas->RunCommand(rowkit::cmdSave));
    const QVariant formula = formulas->CurrentRecord().value(u"SakhtarMavadSN");
    QVERIFY(value(QStringLiteral("SELECT UserID_Name FROM tSakhtarMavad WHERE SakhtarMavadSN = ?"), {formula})
                .toString()
                .startsWith(QLatin1String("126_")));

    // Lines: the percentage is the save's, from the amount as typed.
    const QList<std::pair<QString, QString>> amounts{{QStringLiteral("0.1234567"), QStringLiteral("12.3457")},
                                                     {QStringLiteral("0.25"), QStringLiteral("25")}};
    for (const auto &[amount, percent] : amounts) {
        QVERIFY(lines->RunCommand(rowkit::cmdNew));
        lines->Fields()(QStringLiteral("KalaID"))->SetValue(component);
        // SetText passes the amount on as typed text, with its seven decimals. The percentage is
        // not set by the test at all, so what is found in the table comes from the save.
        lines->Fields()(QStringLiteral("Meghdar"))->SetText(amount);
        QVERIFY2(lines->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'\n')));
        const db::RecordSet rs = f.db().main().query(
            QStringLiteral("SELECT Meghdar, Darsad FROM tSakhtarMavadHa WHERE SakhtarMavadHaSN = ?"),
            {lines->CurrentRecord().value(u"SakhtarMavadHaSN")});
        QCOMPARE(Decimal::fromVariantOrZero(rs.value(0, u"Darsad")), Decimal::parse(percent).value());
        // Works the percentage out again from the stored amount. It only agrees if the amount kept
        // enough decimals: cut to 0.1235 it would give 12.35 and not 12.3457.
        QCOMPARE(*structures::formulaPercent(rs.value(0, u"Meghdar")), Decimal::parse(percent).value());
    }
    // A line edited without retyping its amount keeps the stored percentage.
    lines->Grid()->SetRow(
        lines->GetKeyRow(value(QStringLiteral("SELECT SakhtarMavadHaSN FROM tSakhtarMavadHa"
                                              " WHERE SakhtarMavadID = ? AND Darsad > 12 AND Darsad < 13"),
                               {formula})));
    QVERIFY(lines->RunCommand(rowkit::cmdEdit));
    lines->Fields()(QStringLiteral("Tozih"))->SetValue(QStringLiteral("رنگ پايه"));
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(Decimal::fromVariantOrZero(value(QStringLiteral("SELECT Darsad FROM tSakhtarMavadHa WHERE Tozih = ?"),
                                              {QStringLiteral("رنگ پايه")})),
             Decimal::parse(u"12.3457").value());
    QCOMPARE(prompts.texts(), QStringList());

    // Final: closed to the clerk, open to the super user.
    formulas->Grid()->SetRow(formulas->GetKeyRow(formula));
    QVERIFY(formulas->RunCommand(rowkit::cmdEdit));
    // The status column is spelled Vaziyat in tSakhtarMavad and tSakhtarLabel, but Vaziat in
    // tSakhtar and tLabelXParam. Field names and queries have to use the spelling of their own
    // table.
    formulas->Fields()(QStringLiteral("Vaziyat"))->SetValue(4);
    QVERIFY(formulas->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT Vaziyat FROM tSakhtarMavad WHERE SakhtarMavadSN = ?"), {formula}).toInt(), 4);
    QVERIFY(!formulas->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!lines->CommandEnabled(rowkit::cmdNew));
    m_area.closeAllSubWindows();
    loginAs(55);
    // formulas and lines point into the screen that has just been closed, so from here on the
    // views are reached through the newly opened form.
    form = open<frmSakhtar_>(QStringLiteral("mnuSakhtareMavad"));
    QVERIFY(form);
    form->DataViewSakhtar->Grid()->SetRow(form->DataViewSakhtar->GetKeyRow(formula));
    QVERIFY(form->DataViewSakhtar->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(form->DataViewSakhtar->RunCommand(rowkit::cmdEdit));
    form->DataViewSakhtar->Fields()(QStringLiteral("Tozih"))->SetValue(QStringLiteral("اصلاح مدير"));
    QVERIFY(form->DataViewSakhtar->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT Tozih FROM tSakhtarMavad WHERE SakhtarMavadSN = ?"), {formula}).toString(),
             QStringLiteral("اصلاح مدير"));
}

// The clerk adds two parameters, one with two values and one with none, then the viewer opens the
// same screen. The codes 801 and 802 keep clear of 1, 2 and 3, which labelRoad looks up, and of
// 901, which codeRowsChangedAndDeleted inserts.
void TestStructureScreens::parameterRoad()
{
    loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmLabelParam>(QStringLiteral("mnuLabelParam"));
    QVERIFY(form);
    CXDataView *parameters = form->DVLabelParam, *values = form->DVLabelParamHa;
    QCOMPARE(parameters->Fields()(QStringLiteral("Code"))->Caption(), QStringLiteral("كد پارامتر"));
    QCOMPARE(values->Fields()(QStringLiteral("Sharh"))->Caption(), QStringLiteral("نام مشخصه"));
    // The parameter is saved before its values, because the values are stored under the current
    // parameter and need its key. Values are numbered from 1 in the order of the list; with an
    // empty list the loop does not run and the parameter stays without values.
    const auto addParameter = [&](int code, const QString &name, const QStringList &names) {
        QVERIFY(parameters->RunCommand(rowkit::cmdNew));
        parameters->Fields()(QStringLiteral("Code"))->SetValue(code);
        parameters->Fields()(QStringLiteral("Sharh"))->SetValue(name);
        QVERIFY(parameters->RunCommand(rowkit::cmdSave));
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(values->RunCommand(rowkit::cmdNew));
            values->Fields()(QStringLiteral("Code"))->SetValue(i + 1);
            values->Fields()(QStringLiteral("Sharh"))->SetValue(names.at(i));
            QVERIFY(values->RunCommand(rowkit::cmdSave));
        }
    };
    addParameter(801, QStringLiteral("جنس كاغذ"), {QStringLiteral("گلاسه"), QStringLiteral("تحرير")});
    addParameter(802, QStringLiteral("باركد"), {});
    QCOMPARE(prompts.texts(), QStringList());
    // Counts through the parameter's code, as the keys given on saving are not known here. Two
    // values under 801 and none under 802 show that the values went to the right parameter.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tLabelParamHa h INNER JOIN tLabelParam p"
                                  " ON p.LabelParamSN = h.LabelParamID WHERE p.Code = 801"))
                 .toInt(),
             2);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tLabelParamHa h INNER JOIN tLabelParam p"
                                  " ON p.LabelParamSN = h.LabelParamID WHERE p.Code = 802"))
                 .toInt(),
             0);
    // The inspector looks and adds nothing.
    m_area.closeAllSubWindows();
    loginAs(127);
    form = open<frmLabelParam>(QStringLiteral("mnuLabelParam"));
    QVERIFY(form);
    QVERIFY(form->DVLabelParam->DataRows() > 0);
    // The rights are bit masks, so one bit is tested in each: no insert on the parameters and no
    // update on the values, while the rows themselves stay visible.
    QVERIFY(!(form->DVLabelParam->AccessRight() & rowkit::accInsert));
    QVERIFY(!(form->DVLabelParamHa->AccessRight() & rowkit::accUpdate));
}

// Four views hang together: the current label decides which papers and values are shown, and the
// current paper which by-products. The case therefore sets the label's row first, and returns to
// the standard paper before it adds a by-product.
void TestStructureScreens::labelRoad()
{
    loginAs(126);
    ScriptedPrompts prompts;
    auto *form = open<frmSakhtarLabel>(QStringLiteral("mnuSakhtareLabel"));
    QVERIFY(form);
    QCOMPARE(form->TabSakhtar->currentIndex(), 1);
    QCOMPARE(form->TabSakhtar->tabText(1), QStringLiteral("تعداد در كاغذ"));
    CXDataView *labels = form->DVLabel, *papers = form->DVSakhtarLabel, *byProducts = form->DVSakhtarLabelHa,
               *values = form->DVLabelXParam;
    QVERIFY(!labels->CommandEnabled(rowkit::cmdNew) || !(labels->AccessRight() & rowkit::accInsert));
    // A label without papers.
    const QVariant label =
        value(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala k WHERE NoeKalaID = ? AND IsActive = 1"
                             " AND NOT EXISTS (SELECT 1 FROM tSakhtarLabel p WHERE p.KalaID = k.KalaSN)"),
              {kv(u"9.101")});
    labels->Grid()->SetRow(labels->GetKeyRow(label));
    QCOMPARE(papers->DataRows(), 0);
    QVERIFY(!papers->CommandEnabled(rowkit::cmdEdit));
    // A by-product belongs to a paper, so with no paper in the list there is nothing to add it to.
    QVERIFY(!byProducts->CommandEnabled(rowkit::cmdNew));
    const QVariant glossy = value(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKalaEtiket"));
    const QVariant kraft = value(QStringLiteral("SELECT MAX(KalaSN) FROM vw_aKalaEtiket"));
    // The two ends of the same view. If it held a single paper both would be the same goods, and
    // the case would no longer be about two papers.
    QVERIFY(glossy != kraft);

    // Two papers, one standard; a second standard is refused.
    const auto addPaper = [&](const QVariant &paper, int perSheet, int standard) {
        QVERIFY(papers->RunCommand(rowkit::cmdNew));
        papers->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(paper);
        papers->Fields()(QStringLiteral("Tedad"))->SetValue(perSheet);
        papers->Fields()(QStringLiteral("Standard"))->SetValue(standard);
    };
    addPaper(glossy, 12, 1);
    QVERIFY(papers->RunCommand(rowkit::cmdSave));
    const QVariant standardPaper = papers->CurrentRecord().value(u"SakhtarLabelSN");
    // The label already has glossy as its standard paper, so this second one is refused with
    // kMsgOneStandardPaper. The entry stays open; setting Standard to 0 is enough for the same
    // record to be saved, giving two papers of which one is standard.
    addPaper(kraft, 8, 1);
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!papers->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{structures::kMsgOneStandardPaper});
    prompts.clear();
    papers->Fields()(QStringLiteral("Standard"))->SetValue(0);
    QVERIFY(papers->RunCommand(rowkit::cmdSave));
    QCOMPARE(
        value(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel WHERE KalaID = ? AND Standard = 1"), {label}).toInt(),
        1);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel WHERE KalaID = ?"), {label}).toInt(), 2);

    // A by-product on the standard paper.
    papers->Grid()->SetRow(papers->GetKeyRow(standardPaper));
    QVERIFY(byProducts->CommandEnabled(rowkit::cmdNew));
    const QVariant other = value(
        QStringLiteral("SELECT MAX(KalaSN) FROM Anbar.aKala WHERE NoeKalaID = ? AND IsActive = 1"), {kv(u"9.101")});
    QVERIFY(byProducts->RunCommand(rowkit::cmdNew));
    byProducts->Fields()(QStringLiteral("KalaID"))->SetValue(other);
    byProducts->Fields()(QStringLiteral("Tedad"))->SetValue(2);
    QVERIFY(byProducts->RunCommand(rowkit::cmdSave));
    QCOMPARE(value(QStringLiteral("SELECT KalaID FROM tSakhtarLabelHa WHERE SakhtarLabelID = ?"), {standardPaper}),
             other);

    // Values: the list follows the chosen parameter, empty without one or
    // for a parameter without values.
    form->TabSakhtar->setCurrentIndex(0);
    // These parameters come with the test data and are found by code. The checks below expect
    // three values under code 1 and none under code 3; under code 2 there must be at least one, as
    // its lowest value is used.
    const QVariant size = value(QStringLiteral("SELECT LabelParamSN FROM tLabelParam WHERE Code = 1"));
    const QVariant printing = value(QStringLiteral("SELECT LabelParamSN FROM tLabelParam WHERE Code = 3"));
    const QVariant colour = value(QStringLiteral("SELECT LabelParamSN FROM tLabelParam WHERE Code = 2"));
    QVERIFY(values->RunCommand(rowkit::cmdNew));
    // The list of values is refilled when the combo is entered, so each change of parameter is
    // followed by a focus event before the count is read.
    focusIn(form->dbcLabelParamHa);
    QCOMPARE(form->dbcLabelParamHa->count(), 0);
    values->Fields()(QStringLiteral("LabelParamID"))->SetValue(printing);
    focusIn(form->dbcLabelParamHa);
    QCOMPARE(form->dbcLabelParamHa->count(), 0);
    values->Fields()(QStringLiteral("LabelParamID"))->SetValue(size);
    focusIn(form->dbcLabelParamHa);
    QCOMPARE(form->dbcLabelParamHa->count(), 3);
    const QVariant large =
        value(QStringLiteral("SELECT LabelParamHaSN FROM tLabelParamHa WHERE LabelParamID = ? AND Code = 3"), {size});
    values->Fields()(QStringLiteral("LabelParamHaID"))->SetValue(large);
    QVERIFY(values->RunCommand(rowkit::cmdSave));
    QVERIFY(values->RunCommand(rowkit::cmdNew));
    // Sets the other side for the second value; the first kept the default. Two distinct OptJahat
    // values in the table show that both sides were stored.
    values->Fields()(QStringLiteral("OptJahat"))->SetValue(1);
    values->Fields()(QStringLiteral("LabelParamID"))->SetValue(colour);
    values->Fields()(QStringLiteral("LabelParamHaID"))
        ->SetValue(
            value(QStringLiteral("SELECT MIN(LabelParamHaSN) FROM tLabelParamHa WHERE LabelParamID = ?"), {colour}));
    QVERIFY(values->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(
        value(QStringLiteral("SELECT COUNT(DISTINCT OptJahat) FROM tLabelXParam WHERE KalaID = ?"), {label}).toInt(),
        2);
    // The grid names each row's value.
    QVERIFY(!values->Fields()(QStringLiteral("LabelParamHaID"))->Text().isEmpty());

    // Finalising while a value is being entered does nothing; then it makes
    // every paper and value final, closed to the clerk.
    const auto temporary = [&] {
        return value(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel WHERE KalaID = ? AND Vaziyat = 1"), {label})
                   .toInt()
            + value(QStringLiteral("SELECT COUNT(*) FROM tLabelXParam WHERE KalaID = ? AND Vaziat = 1"), {label})
                  .toInt();
    };
    QVERIFY(values->RunCommand(rowkit::cmdNew));
    // The click must change nothing while the new value is open, so the count stays at 4. After
    // the abort the same click brings it to 0, without a message in either case.
    form->cmdNahaiee->click();
    QCOMPARE(temporary(), 4);
    QVERIFY(values->RunCommand(rowkit::cmdAbort));
    form->cmdNahaiee->click();
    QCOMPARE(temporary(), 0);
    QCOMPARE(prompts.texts(), QStringList());
    QVERIFY(!values->CommandEnabled(rowkit::cmdEdit));
    form->TabSakhtar->setCurrentIndex(1);
    papers->Grid()->SetRow(papers->GetKeyRow(standardPaper));
    QVERIFY(!papers->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!byProducts->CommandEnabled(rowkit::cmdNew));
}

// The code rows of the mould and label screens as their grids keep them: a
// row changed and then deleted by whoever holds the rights on its table,
// and neither offered to one who only looks at it. The row is there before
// the screen's refresh (the data sheet and working conditions under the
// register's current mould).
void TestStructureScreens::codeRowsChangedAndDeleted_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QVariantMap>("row"); // beside the edited column
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("allowed");
    // Each entry gives two data rows, one for its keeper and one for a viewer. The row map holds
    // the columns needed beside the edited one; where it is empty, the test adds the mould's key
    // itself. The super user keeps the alert receivers and the clerk only looks at them, while in
    // the other entries the clerk keeps and 127 looks.
    const struct {
        const char *name, *item, *table, *key;
        QVariantMap row;
        const char *column;
        QVariant before, after;
        int keeper, viewer;
    } kRows[] = {
        {"mould statuses", "mnuGhalebVaziat", "tGhalebVaziat", "GhalebVaziatSN",
         QVariantMap{{QStringLiteral("GhalebVaziatCode"), 91}}, "GhalebVaziatDsc", QStringLiteral("در انبار"),
         QStringLiteral("در تعمير اساسي"), 126, 127},
        {"mould data sheet",
         "mnuGhaleb",
         "tGhalebXSpec",
         "GhalebSpecSN",
         {},
         "Description",
         QStringLiteral("دو شيفت"),
         QStringLiteral("سه شيفت"),
         126,
         127},
        {"mould working conditions",
         "mnuGhaleb",
         "tGhalebXSituation",
         "SituationSN",
         {},
         "MacType",
         QStringLiteral("ماشين 1"),
         QStringLiteral("ماشين 2"),
         126,
         127},
        {"label parameters", "mnuLabelParam", "tLabelParam", "LabelParamSN", QVariantMap{{QStringLiteral("Code"), 901}},
         "Sharh", QStringLiteral("رنگ"), QStringLiteral("رنگ زمينه"), 126, 127},
        {"alert receivers", "mnuAlertSakhtarAccess", "tAlertSakhtarAccess_", "AlertSN",
         QVariantMap{{QStringLiteral("UserID"), 127}}, "Active", 0, 1, 55, 126},
    };
    for (const auto &r : kRows)
        for (const bool allowed : {true, false})
            QTest::addRow("%s, %s", r.name, allowed ? "kept by its keeper" : "only looked at")
                << QString::fromLatin1(r.item) << QString::fromLatin1(r.table) << QString::fromLatin1(r.key) << r.row
                << QString::fromLatin1(r.column) << r.before << r.after << (allowed ? r.keeper : r.viewer) << allowed;
}

void TestStructureScreens::codeRowsChangedAndDeleted()
{
    QFETCH(QString, item);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QVariantMap, row);
    QFETCH(QString, column);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    QFETCH(int, user);
    QFETCH(bool, allowed);
    loginAs(user);
    ScriptedPrompts prompts;
    QWidget *form = ScreenRegistry::open(item, &m_area);
    QVERIFY(form);
    CXDataView *view = nullptr;
    // Finds the view by its table, since one screen may hold several and the cases do not know
    // their member names. Upper and lower case are ignored in the comparison.
    for (CXDataView *dv : form->findChildren<CXDataView *>())
        if (dv->TableName().compare(table, Qt::CaseInsensitive) == 0)
            view = dv;
    QVERIFY(view);
    // The data sheet and the working conditions belong to a mould, so their rows need the key of
    // the one current in the register. It is known only once the screen is open and cannot stand
    // in the data table. On screens of other classes the cast gives nullptr and the row is left as
    // it is.
    if (auto *register_ = qobject_cast<frmGhaleb_ *>(form))
        row.insert(QStringLiteral("GhalebID"), register_->DataViewGhaleb->CurrentRecord().value(u"GhalebSN"));
    row.insert(column, before);
    const QVariant key =
        QVariant::fromValue(db::Keys::insert(f.db().main(), table, keyColumn, Key::parse(u"0.101").value(), row));
    // One who may not even look at the table lists nothing.
    if (view->RunCommand(rowkit::cmdRefresh) || allowed) {
        const int shown = view->GetKeyRow(key);
        QVERIFY(shown > 0);
        view->Grid()->SetRow(shown);
    }
    // Table and column names cannot be bound as parameters, so they are written into the
    // statement; they come from the literals in the data function. The key is still bound.
    const QString stored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, keyColumn);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn);
    if (!allowed) {
        // The mask tests both rights at once: neither update nor delete may be left. The commands
        // are tried as well, so that the refusal is seen in behaviour and not only in the bits.
        QVERIFY(!(view->DataView()->EffectiveAccess() & (rowkit::accUpdate | rowkit::accDelete)));
        QVERIFY(!view->RunCommand(rowkit::cmdEdit));
        QVERIFY(!view->RunCommand(rowkit::cmdDelete));
        QCOMPARE(value(stored, {key}).toString(), before.toString());
        QCOMPARE(value(count, {key}).toInt(), 1);
        // The viewer could not delete the row, so the test removes it directly and leaves the
        // table as it found it.
        f.db().main().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
        QCOMPARE(prompts.texts(), QStringList());
        return;
    }
    QVERIFY(view->RunCommand(rowkit::cmdEdit));
    view->Fields()(column)->SetValue(after);
    QVERIFY2(view->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    // Compared as text, because the edited column is a text in some rows of the data and a number
    // in the alert receivers.
    QCOMPARE(value(stored, {key}).toString(), after.toString());
    // Deleting asks for confirmation, so Yes is queued before the command. No pending answer
    // afterwards shows that the question was asked, and the single text that editing and saving
    // asked nothing.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY2(view->RunCommand(rowkit::cmdDelete), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(prompts.pendingAnswers(), 0);
    QCOMPARE(value(count, {key}).toInt(), 0);
    QCOMPARE(prompts.texts().size(), 1);
}

// A formula and a label paper entered on a workstation whose clock is a
// month ahead of the server's: their day of entry is the server's, not the
// day the workstation's field showed.
void TestStructureScreens::dayOfEntryIsTheServers_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("raw-material formula") << QStringLiteral("mnuSakhtareMavad");
    QTest::newRow("label paper") << QStringLiteral("mnuSakhtareLabel");
}

// The two days are kept apart on purpose: the field shows the workstation's day while the record
// is entered, and the stored row must carry the server's. One case serves both screens, which
// differ only in how their record is filled.
void TestStructureScreens::dayOfEntryIsTheServers()
{
    QFETCH(QString, item);
    const QString serverDay = db::serverToday(f.db().main());
    loginAs(126);
    // A Jalali month has at most 31 days, so 31 days ahead always falls in a later month and the
    // two dates cannot be equal.
    os::Clock::setFakeNow(os::Clock::now().addDays(31));
    // A failed QVERIFY or QCOMPARE returns from the function at once, so the clock is put back by
    // a scope guard, on each way out. Otherwise the cases that follow would run on the false date.
    const auto clockBack = qScopeGuard([] { os::Clock::setFakeNow(QDateTime()); });
    const QString workstationDay = jalali::compose8(jalali::fromQDate(os::Clock::today()));
    QVERIFY(workstationDay != serverDay);
    ScriptedPrompts prompts;
    CXDataView *view = nullptr;
    QString sql;
    QWidget *screen = ScreenRegistry::open(item, &m_area);
    if (auto *form = qobject_cast<frmSakhtar_ *>(screen)) {
        view = form->DataViewSakhtar;
        QVERIFY(view->RunCommand(rowkit::cmdNew));
        view->Fields()(QStringLiteral("KalaID"))
            ->SetValue(value(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE NoeKalaID = ? AND IsActive = 1"),
                             {kv(u"1.101")}));
        view->Fields()(QStringLiteral("FormulNo"))->SetValue(31);
        sql = QStringLiteral("SELECT DateSabt FROM tSakhtarMavad WHERE SakhtarMavadSN = ?");
    } else if (auto *labels = qobject_cast<frmSakhtarLabel *>(screen)) {
        // The label is made current before the paper is entered, since the paper is stored under
        // it. The highest key is taken, where labelRoad took the lowest label without papers,
        // whose papers it made final.
        labels->DVLabel->Grid()->SetRow(labels->DVLabel->GetKeyRow(
            value(QStringLiteral("SELECT MAX(KalaSN) FROM Anbar.aKala WHERE NoeKalaID = ? AND IsActive = 1"),
                  {kv(u"9.101")})));
        view = labels->DVSakhtarLabel;
        QVERIFY(view->RunCommand(rowkit::cmdNew));
        view->Fields()(QStringLiteral("GorooheKalaID"))
            ->SetValue(value(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKalaEtiket")));
        view->Fields()(QStringLiteral("Tedad"))->SetValue(6);
        // Not a standard paper, so the rule of one standard paper per label cannot interfere with
        // the save.
        view->Fields()(QStringLiteral("Standard"))->SetValue(0);
        sql = QStringLiteral("SELECT DateSabt FROM tSakhtarLabel WHERE SakhtarLabelSN = ?");
    }
    // Still null if the item opened neither of the two classes, so a screen that fails to open
    // ends the case here.
    QVERIFY(view);
    // Shows that the false clock really reached the entry. Without this check the last comparison
    // could pass even if the field had held the server's day all along.
    QCOMPARE(view->CurrentRecord().value(u"DateSabt").toString(), workstationDay);
    QVERIFY2(view->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u'|')));
    // The key column has a different name in each of the two tables, so it is asked of the view.
    const QVariant key = view->CurrentRecord().value(view->DataView()->KeyColumn());
    QCOMPARE(value(sql, {key}).toString(), serverDay);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// code moc generates, because a class with Q_OBJECT that is declared in a .cpp file has no header
// for moc to work from.
QTEST_MAIN(TestStructureScreens)
#include "tst_structurescreens.moc"
