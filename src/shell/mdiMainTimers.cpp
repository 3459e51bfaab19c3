// The main window's timers and the server clock.
//
// The workstation's clock is never set. Where the date check would set the
// workstation's date and time from the server, it sets the offset of the
// program's clock (os::Clock) instead, so the program's today and time of day
// follow the database server. A workstation whose date moves after login (the
// user changed it, or the server's midnight passed) still ends the program.

#include "shell/mdiMain.h"

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/AlertHost.h"
#include "shell/mdlLog.h"

#include <cstdlib>
#include <exception>

std::function<void()> mdiMain::EndProgramHook;

namespace {

const QString ClockFailure = QStringLiteral("خطا در تنظيم اوليه تاريخ و ساعت");
const QString DateMoved = QStringLiteral("تاريخ سيستم نسبت به لحظه ورود تغيير پيدا کرده است");
const QString DateMovedTitle = QStringLiteral("خروج اضطراري از سيستم");

// The workstation's own time: the program's clock without the server offset
// (a test's fake time when one is set).
QDateTime workstationNow()
{
    const qint64 offset = os::Clock::serverOffsetSeconds();
    os::Clock::setServerOffsetSeconds(0);
    const QDateTime now = os::Clock::now();
    os::Clock::setServerOffsetSeconds(offset);
    return now;
}

} // namespace

void mdiMain::setUpTimers()
{
    // No wait: the login form comes on the event loop's first pass, which the
    // program enters right after showing this window.
    tmrFirstForm.setObjectName(QStringLiteral("tmrFirstForm"));
    tmrFirstForm.setSingleShot(true);
    tmrFirstForm.setInterval(0);
    connect(&tmrFirstForm, &QTimer::timeout, this, &mdiMain::ShowLoginForm);
    tmrFirstForm.start();

    tmrCheckDate.setObjectName(QStringLiteral("tmrCheckDate"));
    tmrCheckDate.setInterval(16000);
    connect(&tmrCheckDate, &QTimer::timeout, this, &mdiMain::tmrCheckDate_Timer);

    tmrRefreshAccess.setObjectName(QStringLiteral("tmrRefreshAccess"));
    tmrRefreshAccess.setInterval(30000);
    connect(&tmrRefreshAccess, &QTimer::timeout, this, &mdiMain::ReloadAccess);

    // Would show the alert screens once; nothing enables it.
    TimerAlertGharardad.setObjectName(QStringLiteral("TimerAlertGharardad"));
    TimerAlertGharardad.setInterval(0);
    connect(&TimerAlertGharardad, &QTimer::timeout, this, [this] {
        TimerAlertGharardad.stop();
        AlertHost::Load(mdiArea(), false);
    });

    // Started at login: the open alert lists follow the requests they list.
    tmrDarkhastAlert.setObjectName(QStringLiteral("tmrDarkhastAlert"));
    tmrDarkhastAlert.setInterval(1000);
    connect(&tmrDarkhastAlert, &QTimer::timeout, this, [] { AlertHost::Refresh(); });
}

void mdiMain::endProgram(const QString &message, const QString &title)
{
    tmrCheckDate.stop();
    mdlTemplate::MsgBox(message, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading, title);
    if (EndProgramHook)
        EndProgramHook();
    else
        std::exit(1);
}

std::optional<QDateTime> mdiMain::serverTime() const
{
    if (!gMainConnection || !gMainConnection->database())
        return std::nullopt;
    try {
        return gMainConnection->db().serverNow();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void mdiMain::followServer(const QDateTime &server)
{
    os::Clock::setServerOffsetSeconds(workstationNow().secsTo(server));
}

void mdiMain::Init_Rst_DateTime()
{
    if (!serverTime())
        endProgram(ClockFailure, QStringLiteral("خطا"));
}

void mdiMain::tmrCheckDate_Timer()
{
    // 1. The date moved since login (or since the last correction).
    const QDate today = os::Clock::today();
    if (today != m_loginDate) {
        endProgram(DateMoved, DateMovedTitle);
        return;
    }

    // 2-3. The program's date against the server's: a difference is logged
    // and the program's clock takes the server's date.
    const QString mine = mdlTemplate::ShamsiDate(today, 3);
    const QString server = Date_Module::ServerShamsiDate(QStringLiteral("Full"));
    if (!server.isEmpty() && mine != server) {
        mdlLog::WriteLog(QStringLiteral("Date"), QVariant::fromValue(Key()), -1, QStringLiteral("SysDate"), mine,
                         server, QString());
        if (const auto t = serverTime())
            followServer(*t);
        m_loginDate = os::Clock::today();
    }

    // 4. The time of day from the server; an unreadable server changes nothing.
    if (const auto t = serverTime())
        followServer(*t);
}
