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
#include "shell/frmChgPassword.h"
#include "shell/frmUserSystemLocation.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlLog.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QCoreApplication>
#include <limits>

namespace mdlUserspj {

namespace {

using namespace rowkit::Prompts;

bool g_succeeded = false;

const QString kTitle = QStringLiteral("خطا");
const QString kWrongPassword = QStringLiteral("كلمه رمز اشتباه است");
const QString kNoConnection = QStringLiteral("خطا در اتصال");
constexpr int kPasswordFlags = MsgBoxRtlReading | MsgBoxRight;

// A user number refused for a while after too many failed logins; %1: the
// minutes left.
QString lockedOutMessage(int minutes)
{
    return QStringLiteral("به علت چند بار ورود نادرست، ورود با اين كد كاربر تا %1 دقيقه ديگر ممكن نيست").arg(minutes);
}

// The login's connections to the users and security databases are closed on
// every way out.
struct LoginConnections {
    ~LoginConnections()
    {
        mdlKelvandar::CloseConnection(gCommonConnection);
        mdlKelvandar::CloseConnection(gSecurityConnection);
    }
};

// Shows a refusal of the typed user number and writes it to the activity
// log under that number (through the users database's connection, so also
// before any main connection exists); never anything of the password.
bool refuse(qint64 user, const QString &message, int flags, const QString &title)
{
    if (gCommonConnection)
        mdlLog::WriteFailedLogin(*gCommonConnection, user, message);
    mdlTemplate::MsgBox(message, flags, title);
    return false;
}

// A password that is not the user's, or a user who does not exist or may not
// log in: the same message, counted as a failure of the user number.
bool refusePassword(qint64 user)
{
    if (gCommonConnection)
        gCommonConnection->CallSP(QStringLiteral("_sp_LoginFailed"), {user, mdlPublic::GetWindowsUserName()});
    return refuse(user, kWrongPassword, kPasswordFlags, kTitle);
}

// The minutes the user number is still refused for after too many failures;
// 0 when it may log in, -1 when that cannot be read.
int lockedOutMinutes(qint64 user)
{
    QVariantList out; // Locked, Minutes
    if (gCommonConnection->CallSP(QStringLiteral("_sp_LoginLockout"), {user}, out) != 0)
        return -1;
    return out.value(0).toInt() != 0 ? qMax(1, out.value(1).toInt()) : 0;
}

enum class Check { Accepted, Refused, Unchecked };

// The user exists, is active and the password text is his. The password is
// checked for an unknown or inactive user too, so that every refusal takes
// the same time. Unchecked when the server could not be asked (no room for
// one more connection, or it went): no wrong password, and nothing counted.
Check checkPassword(int application, qint64 user, const QString &userText, const QString &passwordText)
{
    QVariantList out; // PersonelID, UserName, Semat, UserCount
    const bool read = gSecurityConnection->CallSP(QStringLiteral("_sp_GetAppUserInfo"), {application, user}, out) == 0;
    const bool known = read && out.value(3).toInt() > 0;
    auth::CLoginAuth component;
    component.SetKey(auth::CLoginAuth::SiteKey());
    bool unreachable = false;
    const bool checked = component.CheckUser(gSecurityConnection->SQLServerName(), gSecurityConnection->SQLUserId(),
                                             gSecurityConnection->SQLPassword(), userText, passwordText, &unreachable);
    if (!read || unreachable)
        return Check::Unchecked;
    if (!known || !checked)
        return Check::Refused;
    gUserName = out.value(1).toString();
    return Check::Accepted;
}

// Whether the user's password is one he must replace before he works (a new
// site's first administrator's one-time password).
bool mustChangePassword(qint64 user)
{
    QVariantList out; // MustChange
    return gSecurityConnection->CallSP(QStringLiteral("_sp_PasswordMustChange"), {user}, out) == 0
        && out.value(0).toInt() != 0;
}

// The password change, over the main window; the new password once stored,
// empty when the user left it.
QString changePassword(const QString &userText)
{
    frmChgPassword form(mdiMain::instance(), userText);
    return form.exec() == QDialog::Accepted ? form.NewPassword() : QString();
}

// The user's location: the only one he has, or the one he picks. False when
// he has none or it cannot be read (the refusal is shown).
bool chooseLocation(int application, qint64 user, const QString &userText)
{
    QVariantList out;
    const int count =
        gCommonConnection->CallSP(QStringLiteral("_sp_Count_SystemLocation"), {application, user}, out) == 0
        ? out.value(0).toInt()
        : 0;
    if (count <= 0)
        return refuse(user, QStringLiteral("اجازه كار با اين سيستم را نداريد"),
                      Critical | MsgBoxRight | MsgBoxRtlReading, kTitle);
    if (count == 1) {
        out.clear();
        if (gCommonConnection->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), {application, user}, out) != 0)
            return refuse(user, QStringLiteral("اجازه كار با سيستم را نداريد"), OkCancel | MsgBoxRight, kTitle);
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
    // A text that cannot be a user number names nobody: it is refused before
    // anything is checked, and kept nowhere (it may be a password typed into
    // the wrong box).
    bool numeric = false;
    const qint64 user = userText.toLongLong(&numeric);
    if (userText.isEmpty() || !numeric || user <= 0 || user > std::numeric_limits<int>::max()) {
        mdlTemplate::MsgBox(kWrongPassword, kPasswordFlags, kTitle);
        return false;
    }

    LoginConnections connections;
    if (!mdlKelvandar::OpenSecurityConnection() || !mdlKelvandar::OpenCommonConnection()) {
        // Nothing can be checked; an empty password is still refused as one.
        if (passwordText.isEmpty())
            mdlTemplate::MsgBox(kWrongPassword, kPasswordFlags, kTitle);
        else
            mdlTemplate::MsgBox(kNoConnection, OkOnly, QString());
        return false;
    }

    // A number refused after too many failures is refused without looking
    // at the password: a right one too, and the refusal does not lengthen
    // the wait.
    const int lockedMinutes = lockedOutMinutes(user);
    if (lockedMinutes < 0)
        return refuse(user, kNoConnection, OkOnly, QString());
    if (lockedMinutes > 0)
        return refuse(user, lockedOutMessage(lockedMinutes), Critical | kPasswordFlags, kTitle);

    // An empty password is a failure of the number like a wrong one.
    if (passwordText.isEmpty())
        return refusePassword(user);
    switch (checkPassword(application, user, userText, passwordText)) {
    case Check::Accepted: break;
    case Check::Refused: return refusePassword(user);
    case Check::Unchecked: return refuse(user, kNoConnection, OkOnly, QString());
    }
    // A password he did not choose is replaced first; the login goes on with
    // his own.
    QString password = passwordText;
    if (mustChangePassword(user)) {
        const QString chosen = changePassword(userText);
        if (chosen.isEmpty())
            return refuse(user, QStringLiteral("تا رمزي از خود نگذاريد، ورود ممكن نيست"), Exclamation | kPasswordFlags,
                          kTitle);
        auth::CLoginAuth component;
        component.SetKey(auth::CLoginAuth::SiteKey());
        password = component.EncodePassword(userText + chosen);
    }
    gCommonConnection->CallSP(QStringLiteral("_sp_LoginSucceeded"), {user});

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

    gPassword = password;
    gUserID = int(user);
    mdlTemplate::SetUserID(gUserID);

    frmAccess::load().RefreshAccess();
    QCoreApplication::processEvents();
    // Every data view's Filter command uses the filter form from now on.
    frmFilter::Install();

    mdlKelvandar::OpenMainConnection();
    if (!mainConnectionReady())
        return refuse(user, kNoConnection, OkOnly, QString());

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
