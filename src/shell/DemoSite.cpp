#include "shell/DemoSite.h"

#include "db/DbError.h"
#include "db/SiteUpgrade.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/PeerLogin.h"
#include "platform/os/SiteSettings.h"
#include "shell/mdlKelvandar.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

namespace DemoSite {

namespace {

// The password of the demo's finance site towards the accounting-document
// channel: demo data, like the demo's users.
const QString kDemoAccountingPassword = QStringLiteral("KoPlenz");

} // namespace

bool storeDemoLogins()
{
    return os::PeerLogin::storePassword(QStringLiteral("Accounting"), QStringLiteral("Password"),
                                        kDemoAccountingPassword);
}

QString dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("data"));
}

bool prepare(QString *error)
{
    const QString startInfo = mdlKelvandar::StartInfoPath();
    const bool firstStart = !QFileInfo::exists(startInfo);
    db::ServerInfo server;
    if (firstStart) {
        server.engine = db::Engine::SQLite;
        server.folder = dataFolder();
    } else {
        server = db::ServerInfo::fromServerText(mdlKelvandar::ReadStartInfo(QStringLiteral("ServerIP"), QString()));
        if (server.engine == db::Engine::SQLite && server.folder.isEmpty())
            return true; // a server the login will name; nothing to prepare here
        server.user = QStringLiteral("Kelvandar");
        server.password = mdlTemplate::DecodeStr(mdlKelvandar::ReadStartInfo(
            QStringLiteral("ServerPassword"),
            os::SiteSettings::value(QStringLiteral("Server"), QStringLiteral("DefaultPassword"))));
    }
    try {
        // A newer program brings its new tables and demo rows; a site that
        // has them already is only read.
        db::SiteUpgrade::bringUpToDate(server, firstStart);
    } catch (const db::DbError &e) {
        // The engine's own reason is for whoever looks after the site.
        if (e.isEngineFailure())
            std::fprintf(stderr, "Kelvandar: %s\n", qPrintable(e.engineText()));
        if (error)
            *error = e.message();
        return false;
    }
    if (firstStart) {
        QDir().mkpath(QFileInfo(startInfo).absolutePath());
        QSettings ini(startInfo, QSettings::IniFormat);
        ini.setValue(gExeName + QStringLiteral("/ServerIP"), server.serverText());
        ini.sync();
        // The demo's documents are sent with the workstation user's own
        // login, the site file shipping none.
        if (!storeDemoLogins())
            std::fprintf(stderr, "Kelvandar: the demo's accounting login could not be written into %s\n",
                         qPrintable(QDir::toNativeSeparators(os::PeerLogin::path())));
        std::printf("Kelvandar demo data folder: %s\n", qPrintable(QDir::toNativeSeparators(server.folder)));
        std::fflush(stdout);
    }
    return true;
}

} // namespace DemoSite
