// The login routine: the user's check, the choice of system location, the
// location's company and site identifier, the user's rights and the main
// connection.

#include "framework/Globals.h"
#include "framework/frmFilter.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/frmAccess.h"
#include "shell/frmUserSystemLocation.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlLog.h"
#include "shell/mdlUserspj.h"

#include <QCoreApplication>

namespace mdlUserspj {

namespace {

using namespace rowkit::Prompts;

bool g_succeeded = false;

const QString kTitle = QStringLiteral("خطا");
const QString kWrongPassword = QStringLiteral("كلمه رمز اشتباه است");
const QString kNoConnection = QStringLiteral("خطا در اتصال");

// The login's connections to the users and security databases are closed on
// every way out.
struct LoginConnections {
    ~LoginConnections()
    {
        mdlKelvandar::CloseConnection(gCommonConnection);
        mdlKelvandar::CloseConnection(gSecurityConnection);
    }
};

// Shows the refusal and writes it to the activity log: the user number as
// typed, never anything of the password.
bool refuse(const QString &userText, const QString &message, int flags, const QString &title)
{
    mdlTemplate::MsgBox(message, flags, title);
    mdlLog::WriteLog(QStringLiteral("Login"), 0, -1, QStringLiteral("LoginFailed"), userText,
                     QStringLiteral("Reason"), message);
    return false;
}

// The user exists, is active and the password text is his.
bool passwordAccepted(int application, qint64 user, const QString &userText, const QString &passwordText)
{
    QVariantList out;   // PersonelID, UserName, Semat, UserCount
    if (gSecurityConnection->CallSP(QStringLiteral("_sp_GetAppUserInfo"), {application, user}, out) != 0
        || out.value(3).toInt() <= 0)
        return false;
    auth::CLoginAuth component;
    component.SetKey(auth::CLoginAuth::SiteKey());
    if (!component.CheckUser(gSecurityConnection->SQLServerName(), gSecurityConnection->SQLUserId(),
                             gSecurityConnection->SQLPassword(), userText, passwordText))
        return false;
    gUserName = out.value(1).toString();
    return true;
}

// The user's location: the only one he has, or the one he picks. False when
// he has none or it cannot be read (the refusal is shown).
bool chooseLocation(int application, qint64 user, const QString &userText)
{
    QVariantList out;
    const int count = gCommonConnection->CallSP(QStringLiteral("_sp_Count_SystemLocation"), {application, user}, out) == 0
                          ? out.value(0).toInt()
                          : 0;
    if (count <= 0)
        return refuse(userText, QStringLiteral("اجازه كار با اين سيستم را نداريد"),
                      Critical | MsgBoxRight | MsgBoxRtlReading, kTitle);
    if (count == 1) {
        out.clear();
        if (gCommonConnection->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), {application, user}, out) != 0)
            return refuse(userText, QStringLiteral("اجازه كار با سيستم را نداريد"), OkCancel | MsgBoxRight, kTitle);
        gSystemLocationSN = Key::fromVariantOrZero(out.value(0));
        gLocationServerName = out.value(1).toString();
        return true;
    }
    // Several: he picks one over the main window; leaving the picker keeps
    // the location as it was.
    mdiMain *main = mdiMain::instance();
    frmUserSystemLocation picker(main);
    picker.aUserID = userText;
    picker.Load();
    if (main) {
        main->tmrFirstForm.stop();
        main->show();
    }
    picker.exec();
    return true;
}

// The chosen location describes a main connection and it is open.
bool mainConnectionReady()
{
    if (!gMainConnection || gSystemLocationSN.isZero())
        return false;
    QVariantList out;
    return gCommonConnection->CallSP(QStringLiteral("_sp_GetConnectionInfo"),
                                     {QVariant::fromValue(gSystemLocationSN), QStringLiteral("Main")}, out)
               == 0
        && !out.value(1).toString().isEmpty();
}

bool loginSteps(int application, const QString &userText, const QString &passwordText)
{
    // An empty user number or password is refused before anything is checked.
    bool numeric = false;
    const qint64 user = userText.toLongLong(&numeric);
    if (userText.isEmpty() || passwordText.isEmpty() || !numeric)
        return refuse(userText, kWrongPassword, MsgBoxRtlReading | MsgBoxRight, kTitle);

    LoginConnections connections;
    if (!mdlKelvandar::OpenSecurityConnection() || !mdlKelvandar::OpenCommonConnection())
        return refuse(userText, kNoConnection, OkOnly, QString());

    if (!passwordAccepted(application, user, userText, passwordText))
        return refuse(userText, kWrongPassword, MsgBoxRtlReading | MsgBoxRight, kTitle);

    gIsSuperUser = IsSuperUser(int(user));
    if (!chooseLocation(application, user, userText))
        return false;

    QVariantList out;
    const QVariant location = QVariant::fromValue(gSystemLocationSN);
    if (gCommonConnection->CallSP(QStringLiteral("_sp_GetCompanyID_A2"), {location}, out) == 0) {
        gCompanyName = out.value(0).toString();
        gCompanyID = out.value(1).toInt();
    }
    out.clear();
    if (gCommonConnection->CallSP(QStringLiteral("_sp_GetIdentifier"), {location}, out) == 0)
        gIdentifier = Key::fromVariantOrZero(out.value(0));

    gPassword = passwordText;
    gUserID = int(user);
    mdlTemplate::SetUserID(gUserID);

    frmAccess::load().RefreshAccess();
    QCoreApplication::processEvents();
    // Every data view's Filter command uses the filter form from now on.
    frmFilter::Install();

    mdlKelvandar::OpenMainConnection();
    if (!mainConnectionReady())
        return refuse(userText, kNoConnection, OkOnly, QString());

    // A location without a site identifier only shows data.
    gMainConnection->AccessRight = gIdentifier.isZero() ? 8 : 15;

    return true;
}

} // namespace

bool Login(int application, const QString &userText, const QString &passwordText)
{
    if (loginSteps(application, userText, passwordText)) {
        g_succeeded = true;
        return true;
    }
    gIsSuperUser = false;
    return false;
}

bool LoginSucceededThisRun()
{
    return g_succeeded;
}

} // namespace mdlUserspj
