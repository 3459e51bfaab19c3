#include "shell/SiteStart.h"

#include "db/DbError.h"
#include "db/FirstAdministrator.h"
#include "db/SiteFiles.h"
#include "db/SiteInUse.h"
#include "db/SiteUpgrade.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/PeerLogin.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/Prompts.h"
#include "shell/DemoSite.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlPublic.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <cstdio>
#include <unistd.h>

namespace SiteStart {

namespace {

using namespace rowkit::Prompts;

const QString kTitle = QStringLiteral("سايت كلوندار");

// Ends the start with `message`, also on the terminal for whoever started
// the program from one.
bool refuse(QString *error, const QString &message)
{
    std::fprintf(stderr, "Kelvandar: %s\n", qPrintable(message));
    if (error)
        *error = message;
    return false;
}

// The place the settings name, as its user knows it.
QString placeOf(const db::ServerInfo &server)
{
    if (server.engine == db::Engine::SQLite)
        return QDir::toNativeSeparators(server.folder);
    return QStringLiteral("پايگاه داده %1 روي سرور %2:%3").arg(server.database, server.host).arg(server.port);
}

// Whether the user wants a site made at an empty place the settings name.
bool agreesToNewSite(const db::ServerInfo &server)
{
    const QString question =
        QStringLiteral("در اين جا هنوز سايتي ساخته نشده است:\n%1\nسايت تازه اي در آن ساخته شود؟\n"
                       "اگر سايت اين ايستگاه جاي ديگري است يا فايلهاي آن اين جا بوده است، «خير» را بزنيد:"
                       " چيزي ساخته نمي شود و مي توانيد ServerIP را در StartInfo.ini درست كنيد")
            .arg(placeOf(server));
    return messageBox(question, YesNo | Question | DefaultButton2 | MsgBoxRtlReading, kTitle) == IdYes;
}

bool wantsDemo()
{
    return messageBox(QStringLiteral("سايت تازه با داده نمونه (براي آزمودن برنامه) ساخته شود؟\n"
                                     "«خير»: سايتي خالي ساخته مي شود با مدير سيستم (كاربر %1) براي ورود")
                          .arg(db::FirstAdministrator::UserId),
                      YesNo | Question | DefaultButton2 | MsgBoxRtlReading, kTitle)
        == IdYes;
}

// Shows the first administrator's one-time password, once: in a box, and
// on the terminal of whoever set the site up from one (a server's first
// start under a virtual display shows its box to nobody). Output that is no
// terminal (a service's journal, a file) never gets it: a password is never
// logged. It is worth nothing once he has logged in and set his own.
void tellAdministrator(const QString &password, bool newSite)
{
    if (::isatty(STDOUT_FILENO) == 1)
        std::printf("Kelvandar: the site's first administrator, user %d, logs in with the one-time password %s"
                    " and sets his own at that login\n",
                    db::FirstAdministrator::UserId, qPrintable(password));
    std::fflush(stdout);
    const QString made =
        newSite ? QStringLiteral("سايت تازه ساخته شد.") : QStringLiteral("اين سايت هنوز هيچ كاربري نداشت.");
    messageBox(made
                   + QStringLiteral(" مدير سيستم با كد كاربر %1 و اين رمز موقت وارد مي شود:\n\n%2\n\n"
                                    "رمز را يادداشت كنيد: در اولين ورود، رمزي از خود مي گذارد و از آن پس اين رمز"
                                    " كار نمي كند.")
                         .arg(db::FirstAdministrator::UserId)
                         .arg(password),
               OkOnly | Information | MsgBoxRtlReading, kTitle);
}

// The workstation's own demo site is named in its new StartInfo.ini.
void rememberDemoSite(const db::ServerInfo &server)
{
    const QString startInfo = mdlKelvandar::StartInfoPath();
    QDir().mkpath(QFileInfo(startInfo).absolutePath());
    QSettings ini(startInfo, QSettings::IniFormat);
    ini.setValue(gExeName + QStringLiteral("/ServerIP"), server.serverText());
    ini.sync();
    // The demo's documents are sent with the workstation user's own
    // login, the site file shipping none.
    if (!DemoSite::storeDemoLogins())
        std::fprintf(stderr, "Kelvandar: the demo's accounting login could not be written into %s\n",
                     qPrintable(QDir::toNativeSeparators(os::PeerLogin::path())));
    std::printf("Kelvandar demo data folder: %s\n", qPrintable(QDir::toNativeSeparators(server.folder)));
    std::fflush(stdout);
}

// Whether `folder` is the workstation's own demo folder.
bool isDemoFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(DemoSite::dataFolder()).absoluteFilePath());
}

} // namespace

bool prepare(QString *error, std::unique_ptr<db::SiteInUse> *held)
{
    const bool firstStart = !QFileInfo::exists(mdlKelvandar::StartInfoPath());
    db::ServerInfo server;
    if (firstStart) {
        server.engine = db::Engine::SQLite;
        server.folder = DemoSite::dataFolder();
    } else {
        server = db::ServerInfo::fromServerText(mdlKelvandar::ReadStartInfo(QStringLiteral("ServerIP"), QString()));
        if (server.engine == db::Engine::SQLite && server.folder.isEmpty())
            return true; // a server the login will name; nothing to prepare here
        server.user = QStringLiteral("Kelvandar");
        server.password = mdlTemplate::DecodeStr(mdlKelvandar::ReadStartInfo(
            QStringLiteral("ServerPassword"),
            os::SiteSettings::value(QStringLiteral("Server"), QStringLiteral("DefaultPassword"))));
    }
    const bool embedded = server.engine == db::Engine::SQLite;
    // The workstation's own demo folder is made again once it was deleted
    // (README); a site the settings name is made only when the user says so.
    const bool ownDemo = embedded && (firstStart || isDemoFolder(server.folder));
    QString password;
    bool madeNew = false;
    try {
        // Read before anything is opened or made.
        if (embedded) {
            const db::SiteFiles::Survey survey = db::SiteFiles::survey(server);
            if (!survey.folderExists && !ownDemo)
                return refuse(error, db::SiteFiles::missingFolderMessage(server.folder));
            if (const auto fault = db::SiteFiles::fault(survey))
                return refuse(error, db::SiteFiles::message(*fault));
        }
        const bool isNew = db::SiteUpgrade::isNew(server);
        bool demo = ownDemo;
        if (isNew && !ownDemo) {
            if (!agreesToNewSite(server)) {
                if (error)
                    error->clear();
                return false;
            }
            demo = wantsDemo();
        }
        if (embedded) {
            if (ownDemo)
                QDir().mkpath(server.folder);
            QString user, computer;
            auto hold = db::SiteInUse::take(server.folder, mdlPublic::GetWindowsUserName(), QSysInfo::machineHostName(),
                                            &user, &computer);
            if (!hold)
                return refuse(error, db::SiteInUse::refusalMessage(server.folder, user, computer));
            if (held)
                *held = std::move(hold);
        }
        // Another program may have made it while the user was asked.
        if (isNew && db::SiteUpgrade::isNew(server)) {
            password = db::SiteUpgrade::create(server, demo);
            madeNew = true;
        } else {
            // A newer program brings its new tables and demo rows; a site
            // that has them already is only read.
            db::SiteUpgrade::bringUpToDate(server, firstStart, &password);
        }
    } catch (const db::DbError &e) {
        // The engine's own reason is for whoever looks after the site.
        if (e.isEngineFailure())
            std::fprintf(stderr, "Kelvandar: %s\n", qPrintable(e.engineText()));
        if (held)
            held->reset();
        return refuse(error, e.message());
    }
    if (firstStart)
        rememberDemoSite(server);
    if (!password.isEmpty())
        tellAdministrator(password, madeNew);
    return true;
}

} // namespace SiteStart
