// The login side of the main window: opening the login form, the direct
// login from the command line, the current procurement unit, the work after
// every successful login, the menus by the user's rights, the re-selection
// of the unit and the refresh of the rights.

#include "shell/mdiMain.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/OpenFormsGuard.h"
#include "shell/frmAccess.h"
#include "shell/frmXLogin.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlLog.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace rowkit::Prompts;

// The forms that may be open when the login form opens.
const QStringList kAllowedAtLoginForm = {QStringLiteral("frmXLogin"), QStringLiteral("frmAccess"),
                                         QStringLiteral("frmFilter"), QStringLiteral("frmAlert"),
                                         QStringLiteral("frmSplash")};
// The forms that may be open when the unit is chosen again.
const QStringList kAllowedAtReselection = {QStringLiteral("frmAccess"), QStringLiteral("frmFilter"),
                                           QStringLiteral("frmAlert")};

void showLoginForm(mdiMain &main)
{
    if (!OpenFormsGuard::Check(kAllowedAtLoginForm))
        return;
    frmXLogin *form = main.findChild<frmXLogin *>();
    if (!form)
        form = new frmXLogin(main);
    main.activateWindow();
    form->show();
    form->raise();
    form->activateWindow();
    form->txtUserID->setFocus();
}

// Command-line words: user number, password text (already in the
// authentication component's encoded form), company word, -, server. Others
// can read a command line in the process list: a password text that is no
// longer fresh counts as no password, and the login refuses it as it
// refuses a wrong one.
bool directLogin(mdiMain &main, const QStringList &words)
{
    auth::CLoginAuth component;
    component.SetKey(auth::CLoginAuth::SiteKey());
    const QString passwordText =
        component.IsFresh(words.value(1), auth::CLoginAuth::SiteCommandLineMinutes()) ? words.value(1) : QString();
    if (!mdlUserspj::Login(mdlUserspj::ApplicationNo, words.value(0), passwordText))
        return false;
    main.GetSystemSN();
    main.NewUserInfo();
    main.EnableMenus();
    main.After_Login();
    return true;
}

void showByRights(const QList<QAction *> &actions, bool everything)
{
    for (QAction *a : actions) {
        if (!a->objectName().isEmpty())
            a->setVisible(everything || mdlUserspj::GetAccessBits(a->objectName()) != 0);
        if (a->menu())
            showByRights(a->menu()->actions(), everything);
    }
}

// The hooks are installed once the application exists, after every static
// initialiser of the main window has run.
void installHooks()
{
    mdiMain::ShowLoginFormHook = showLoginForm;
    mdiMain::DirectLoginHook = directLogin;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installHooks)

Key mdiMain::GetSystemSN()
{
    db::RecordSet unit;
    if (gMainConnection && gMainConnection->database()) {
        try {
            unit = gMainConnection->db().query(
                QStringLiteral(
                    "SELECT KelvandarSN, Sharh, KelvandarNO, Identifier FROM tKelvandar WHERE Identifier = ?"),
                {QVariant::fromValue(gIdentifier)});
        } catch (const db::DbError &) {
        }
    }
    if (unit.isEmpty()) {
        mdlTemplate::MsgBox(QStringLiteral(" سيستم ") + gKelvandarName + QStringLiteral(" وجود ندارد"),
                            Critical | MsgBoxRtlReading, QStringLiteral("خطا"));
        return gKelvandarSN;
    }
    gKelvandarSN = unit.key(0, u"KelvandarSN");
    gKelvandarName = unit.text(0, u"Sharh");
    return gKelvandarSN;
}

void mdiMain::After_Login()
{
    Init_Rst_DateTime();
    gIsSuperUser = IsSuperUser(mdlTemplate::UserID());
    gKeyFieldMode = gIsSuperUser ? 0 : 1;
    tmrCheckDate.start();
    tmrCheckDate_Timer();
    LoadAlerts();
    tmrDarkhastAlert.start();
    mdlLog::WriteLog(QStringLiteral("Login"), 0, -1, objectName(), windowTitle(), QStringLiteral("Version"),
                     mdlMain::ProgramVersion);
}

void mdiMain::EnableMenus()
{
    showByRights(menuBar()->actions(), IsSuperUser(mdlTemplate::UserID()));
    ApplyScreenRegistry();
}

void mdiMain::SelectKelvandar()
{
    if (!OpenFormsGuard::Check(kAllowedAtReselection))
        return;
    if (mdlUserspj::Login(mdlUserspj::ApplicationNo, QString::number(gUserID), gPassword)) {
        GetSystemSN();
        mdlTemplate::SetUserID(gUserID);
        EnableMenus();
        NewUserInfo();
        After_Login();
        return;
    }
    gIsSuperUser = false;
    gUserName.clear();
    DisableMenus();
    NewUserInfo();
}

void mdiMain::ReloadAccess()
{
    if (!mdlUserspj::LoginSucceededThisRun())
        return;
    mdlKelvandar::OpenCommonConnection();
    frmAccess::load().RefreshAccess();
    mdlKelvandar::CloseConnection(gCommonConnection);
    DisableMenus();
    EnableMenus();
}

void mdiMain::mnuLoginClicked()
{
    tellItemDisabled();
}
