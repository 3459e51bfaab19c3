// Rights administration: a right given to a group in the rights screen shows
// its menu item to a user of the group after "بازخواني دسترسي", and taking it
// away hides the item again; the location tabs need "mgAccess"; a screen
// left open after its user's right went saves nothing.

#include "support/ProgramProcess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/rowkit/Connection.h"
#include "shell/frmProgramsAccess.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Searches depth first and enters only menus that are themselves visible, so true means the item
// and every menu above it are shown. The first action with the name decides by its own visibility.
// False covers three cases: the item is hidden, it lies under a hidden menu, or no such item was
// found.
bool shown(const QList<QAction *> &actions, const QString &name)
{
    for (QAction *a : actions) {
        if (a->objectName() == name)
            return a->isVisible();
        if (a->menu() && a->isVisible() && shown(a->menu()->actions(), name))
            return true;
    }
    return false;
}

// User and password are joined without a separator before encoding: "101" and "1234" are encoded
// as "1011234". logIn puts the result behind the plain user number.
QString encoded(const QString &user, const QString &password)
{
    auth::CLoginAuth component;
    component.SetKey(auth::CLoginAuth::SiteKey());
    return component.EncodePassword(user + password);
}

// The rights screen as the administrator (user 55) uses it, in the session
// of the logged-in user: the screen reads the rights of gUserID.
class AsAdministrator {
public:
    // The initialisers save both globals before the body overwrites them, which is what lets the
    // destructor put the logged-in user back.
    AsAdministrator() : m_user(gUserID), m_super(gIsSuperUser)
    {
        gUserID = 55;
        gIsSuperUser = true;
    }
    // Runs also when a failed QVERIFY or QCOMPARE returns from the test early, so user 55 does not
    // leak into the next test through the globals.
    ~AsAdministrator()
    {
        gUserID = m_user;
        gIsSuperUser = m_super;
    }

private:
    int m_user;
    bool m_super;
};

} // namespace

// Each test and each data row gets its own database and start file from init, then logs in through
// logIn. The rights screen is built directly, not opened from the menu, and it reads gUserID; so
// the same session can show it as the logged-in user or, inside an AsAdministrator, as user 55.
class TestProgramsAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // From here QStandardPaths answers with test directories instead of the user's own, so
        // this has to precede any path asked of it.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationVersion(mdlMain::ProgramVersion);
        gExeName = QStringLiteral("Kelvandar");
        // An empty hook, so a call to it leaves the test process running.
        mdiMain::EndProgramHook = [] {};
    }
    // Removes the whole directory around the start file, not only the file that init wrote.
    void cleanupTestCase() { QDir(QFileInfo(mdlKelvandar::StartInfoPath()).absolutePath()).removeRecursively(); }

    // Qt Test calls this before every test function and again for every data row.
    void init()
    {
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>();
        const QString ini = mdlKelvandar::StartInfoPath();
        QDir().mkpath(QFileInfo(ini).absolutePath());
        QFile f(ini);
        // Truncate drops the text of the test before, whose server address belonged to another
        // TestDb.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QStringLiteral("[Kelvandar]\nServerIP=%1\nServerPassword=\n").arg(m_db->server().serverText()).toUtf8());
        // Closing flushes the text, so the login that follows reads a complete file.
        f.close();
        mdlUserspj::ClearAccessRows();
    }
    // The window goes first and the database last, because the program is connected to the server
    // that m_db holds.
    void cleanup()
    {
        m_main.reset();
        testsupport::endProgramProcess();
        m_db.reset();
    }

    void grantAndRevokeAMenuItemForAGroup()
    {
        ScriptedPrompts prompts;
        logIn(101); // a drafter: group "تنظيم كنندگان درخواست" (2.111) at Tehran
        const QString item = QStringLiteral("mnuViewUserAccess");
        // The starting point must be hidden, otherwise finding the item shown later would prove
        // nothing about the grant.
        QVERIFY(!shown(m_main->menuBar()->actions(), item));
        // A connection of the test's own, so the counts below see what is stored and not what the
        // screen holds.
        auto common = m_db->open(QStringLiteral("Common"));
        const Key itemKey = Key::fromVariantOrZero(
            common->scalar(QStringLiteral("SELECT AccessSN FROM uAccess a JOIN uSystem s ON s.SystemSN = a.SystemID"
                                          " WHERE a.Name = ? AND s.SystemNO = 29"),
                           {item}));
        const Key group = Key::parse(u"2.111").value();

        // ---- the right given in the screen
        Key newRight;
        {
            // Declared before the screen: the screen is built as user 55 and, as locals go in
            // reverse order, is destroyed before the globals are restored.
            AsAdministrator admin;
            frmProgramsAccess f;
            QVERIFY(f.connection());
            CXDataView *groups = f.dvUserGroup, *rights = f.dvGroupAccess;
            const int row = groups->GetKeyRow(QVariant::fromValue(group));
            QVERIFY(row >= 0);
            // GetKeyRow gives a grid row while SetCurrentRow takes a model row, hence the
            // conversion.
            groups->DataView()->SetCurrentRow(groups->Grid()->modelRowOf(row));
            // The new right is given no group by the test. It belongs to the group current here,
            // which the count by UserGroupID confirms after the save.
            QCOMPARE(Key::fromVariantOrZero(groups->CurrentRecord().value(u"UserGroupSN")), group);
            const int before = rights->DataRows();
            QVERIFY(rights->AddNew());
            rights->Fields()(QStringLiteral("AccessID"))->SetValue(QVariant::fromValue(itemKey));
            rights->Fields()(QStringLiteral("Enable"))->SetValue(1);
            QVERIFY(rights->Save());
            QCOMPARE(rights->DataRows(), before + 1);
            // Read after the save and kept outside the block, since the second half finds the row
            // to delete by this key in a newly built screen.
            newRight = Key::fromVariantOrZero(rights->Fields()(QStringLiteral("GroupAccessSN"))->Value());
        }
        QCOMPARE(common
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM uGroupAccess WHERE UserGroupID = ? AND AccessID = ?"
                                             " AND Enable = 1"),
                              {QVariant::fromValue(group), QVariant::fromValue(itemKey)})
                     .toInt(),
                 1);
        QVERIFY(!shown(m_main->menuBar()->actions(), item)); // not before the refresh
        m_main->menuControl(QStringLiteral("mnuRefreshAccess"))->trigger();
        QVERIFY(shown(m_main->menuBar()->actions(), item));

        // ---- and taken away again
        {
            AsAdministrator admin;
            frmProgramsAccess f;
            CXDataView *groups = f.dvUserGroup, *rights = f.dvGroupAccess;
            groups->DataView()->SetCurrentRow(
                groups->Grid()->modelRowOf(groups->GetKeyRow(QVariant::fromValue(group))));
            const int row = rights->GetKeyRow(QVariant::fromValue(newRight));
            QVERIFY(row >= 0);
            rights->DataView()->SetCurrentRow(rights->Grid()->modelRowOf(row));
            // The answer is queued beforehand because the question would come up inside Delete.
            // With a blank question text no answer is queued.
            if (!rights->DeleteQuestion().trimmed().isEmpty())
                prompts.answerButton(rowkit::Prompts::IdYes);
            QVERIFY(rights->Delete());
        }
        // Unlike the count after the grant, this one does not ask for Enable = 1: the row itself
        // must be gone, not just switched off.
        QCOMPARE(
            common
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM uGroupAccess WHERE UserGroupID = ? AND AccessID = ?"),
                         {QVariant::fromValue(group), QVariant::fromValue(itemKey)})
                .toInt(),
            0);
        m_main->menuControl(QStringLiteral("mnuRefreshAccess"))->trigger();
        QVERIFY(!shown(m_main->menuBar()->actions(), item));
        QVERIFY(!prompts.hadUnexpected());
    }

    void locationTabsNeedTheManagementRight_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::newRow("with mgAccess") << true;
        QTest::newRow("without mgAccess") << false;
    }
    void locationTabsNeedTheManagementRight()
    {
        QFETCH(bool, administrator);
        ScriptedPrompts prompts;
        logIn(101);
        // Held by pointer so that only one data row switches to user 55, and declared before the
        // screen so that it outlives it.
        std::unique_ptr<AsAdministrator> admin;
        if (administrator)
            admin = std::make_unique<AsAdministrator>();
        frmProgramsAccess f;
        QCOMPARE(f.SSTab1->isTabVisible(0), true);
        QCOMPARE(f.SSTab1->isTabVisible(1), true);
        // Tabs count from 0: the first two show in both data rows, the last two only for the
        // administrator.
        QCOMPARE(f.SSTab1->isTabVisible(2), administrator);
        QCOMPARE(f.SSTab1->isTabVisible(3), administrator);
        QCOMPARE(f.SSTab1->currentIndex(), 1);
        // The label names the group of the user the screen is open for.
        QCOMPARE(f.lblGroup->text(),
                 administrator ? QStringLiteral("مديران سيستم") : QStringLiteral("تنظيم كنندگان درخواست"));
        // Without rights on the users database's tables nothing is offered.
        if (!administrator) {
            QVERIFY(!f.dvGroupAccess->DataView()->CommandAllowed(rowkit::cmdNew));
            QCOMPARE(f.dvAccess->DataRows(), 0);
        } else {
            QVERIFY(f.dvAccess->DataRows() > 0);
        }
    }

    // Each list follows the row chosen in the list before it.
    void chainedListsFollowTheChosenRow()
    {
        ScriptedPrompts prompts;
        logIn(101);
        AsAdministrator admin;
        frmProgramsAccess f;
        // Makes each row current in turn, because CurrentRecord reads only the current one, and
        // stops on the match, which stays chosen for the lists that depend on it. Values are
        // compared as text, so the number 2 matches "2". Without a match the last row stays
        // current.
        auto choose = [](CXDataView *dv, const char *column, const QVariant &value) {
            for (int r = 0; r < dv->DataRows(); ++r) {
                dv->DataView()->SetCurrentRow(r);
                if (dv->CurrentRecord().text(QString::fromLatin1(column)) == value.toString())
                    return true;
            }
            return false;
        };
        // Reads the column without moving the current row. Sorting makes the comparison
        // independent of the order of the list.
        auto texts = [](CXDataView *dv, const char *column) {
            QStringList t;
            for (int r = 0; r < dv->DataRows(); ++r)
                t << dv->FieldText(QString::fromLatin1(column), dv->Grid()->gridRowOf(r));
            t.sort();
            return t;
        };
        // Qazvin (2.111): the groups offered there; the storekeepers' users.
        QVERIFY(choose(f.dvSystemLocation, "SystemLocationNO", 2));
        QCOMPARE(f.dvSysLocGrp->DataRows(), 7);
        QVERIFY(choose(f.dvSysLocGrp, "UserGroupNO", 6));
        QCOMPARE(texts(f.dvUserAccUser, "UserName"), QStringList{QStringLiteral("رضا حسيني")});

        // User 109: one group (buyers) in the company, at Qazvin and Saveh.
        QVERIFY(choose(f.dvUsers, "UserID", 109));
        QCOMPARE(f.dvGrpUser->DataRows(), 1);
        QVERIFY(choose(f.dvGrpUser, "UserGroupNO", 5));
        QCOMPARE(f.dvUAccessSysLoc->DataRows(), 2);
        QVERIFY(!prompts.hadUnexpected());
    }

    // 104 opens the rights screen while he holds the right on group rights;
    // the administrator takes it away; his open screen's save of a right
    // for his own group is refused with the rights message.
    void anOpenScreenSavesByTheRightAsStoredNow_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("right still held") << false;
        QTest::newRow("right taken away meanwhile") << true;
    }
    void anOpenScreenSavesByTheRightAsStoredNow()
    {
        QFETCH(bool, taken);
        ScriptedPrompts prompts;
        auto common = m_db->open(QStringLiteral("Common"));
        const int buyer = 104;
        // The rights are stored before the login, so the session starts with them.
        testsupport::addAccount(*common, buyer, {"uGroupAccess", "uUserGroup"});
        logIn(buyer);
        const Key buyers = Key::parse(u"5.111").value();
        const QVariant logsItem = common->scalar(QStringLiteral("SELECT AccessSN FROM uAccess WHERE Name = 'Logs'"));
        // Counts whatever the flags are, and is asked again after the save.
        const auto rightsOnLogs = [&] {
            return common
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM uGroupAccess WHERE UserGroupID = ? AND AccessID = ?"),
                         {QVariant::fromValue(buyers), logsItem})
                .toInt();
        };
        // Comparing with this count keeps the check valid even if the group already has a right on
        // the item.
        const int before = rightsOnLogs();
        frmProgramsAccess f;
        CXDataView *groups = f.dvUserGroup, *rights = f.dvGroupAccess;
        const int row = groups->GetKeyRow(QVariant::fromValue(buyers));
        QVERIFY(row >= 0);
        groups->DataView()->SetCurrentRow(groups->Grid()->modelRowOf(row));
        // Asked with the screen already open and before the removal, so both data rows start from
        // the same held right.
        QCOMPARE(mdlUserspj::GetAccessRight(QStringLiteral("uGroupAccess")), 15);
        // Taken away through the test's own connection, with no refresh of the session, so the
        // open screen is not told.
        if (taken)
            testsupport::removeRight(*common, buyer, "uGroupAccess");
        QVERIFY(rights->AddNew());
        rights->Fields()(QStringLiteral("AccessID"))->SetValue(logsItem);
        for (const char *flag : {"Enable", "Ins", "Upd", "Del"})
            rights->Fields()(QString::fromLatin1(flag))->SetValue(1);
        // Queued before Save, since the refusal is shown inside that call.
        if (taken)
            prompts.answerButton(rowkit::Prompts::IdOk);
        // With the right held, Save returns true and the count grows by 1; with it taken away,
        // Save returns false and the count stays.
        QCOMPARE(rights->Save(), !taken);
        QCOMPARE(rightsOnLogs(), before + (taken ? 0 : 1));
        if (taken) {
            QVERIFY(!prompts.prompts().isEmpty());
            QCOMPARE(prompts.prompts().last().text, QStringLiteral("شما مجاز به اين كار نيستيد"));
            // The refused record is still pending after the failed save, and the screen must be
            // able to drop it.
            QVERIFY(rights->Abort());
        }
        QVERIFY(!prompts.hadUnexpected());
    }

private:
    // Passes the login as one text, the user number, a space and the encoded pair, then checks
    // that the session really belongs to that user.
    void logIn(int user)
    {
        m_main = std::make_unique<mdiMain>();
        m_main->Load(QString::number(user) + u' ' + encoded(QString::number(user), QStringLiteral("1234")));
        m_main->show();
        QCOMPARE(gUserID, user);
    }

    // Declared before m_main, so that it is destroyed after it, the same order cleanup keeps.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
};

QTEST_MAIN(TestProgramsAccess)
#include "tst_programsaccess.moc"
