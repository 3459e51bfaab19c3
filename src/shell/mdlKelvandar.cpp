#include "shell/mdlKelvandar.h"

#include "framework/Globals.h"
#include "framework/TableDictionary.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/os/IniFile.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/CSystem.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlUserspj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mdlKelvandar {

namespace {

const QString kLogin = QStringLiteral("Kelvandar");

QList<std::function<void(rowkit::Connection &)>> &setups()
{
    static QList<std::function<void(rowkit::Connection &)>> l;
    return l;
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

// The StartInfo.ini that the first start wrote into the user's settings
// folder is the program's own; the installation's beside the program is only
// read.
bool ownsStartInfo()
{
    return StartInfoPath() != programFolder() + QStringLiteral("StartInfo.ini");
}

// A server password that StartInfo.ini still holds in the old coding is
// written again in the current one once it has opened a connection (so it
// was read right). The site settings' default password is the
// installation's and stays as it is.
void renewServerPassword(const QString &coded)
{
    const QString key = QStringLiteral("ServerPassword");
    if (!rowkit::CSystem::IsOldCode(coded) || !ownsStartInfo() || ReadStartInfo(key, QString()) != coded)
        return;
    const QString password = mdlTemplate::DecodeStr(coded);
    const QString renewed = mdlTemplate::EncodeStr(password);
    if (!renewed.isEmpty() && mdlTemplate::DecodeStr(renewed) == password)
        os::IniFile::replace(StartInfoPath(), gExeName, key, renewed);
}

// The Common and security connections: same server, login and password.
rowkit::Connection *openCentral(const QString &database)
{
    const QString server = ReadStartInfo(QStringLiteral("ServerIP"), mdlUserspj::GetDefaultServer());
    const QString coded =
        ReadStartInfo(QStringLiteral("ServerPassword"),
                      os::SiteSettings::value(QStringLiteral("Server"), QStringLiteral("DefaultPassword")));
    rowkit::Connection *c = gTemplate->NewConnection(server, database, kLogin, mdlTemplate::DecodeStr(coded));
    c->ConnectionTimeout = 60;
    c->IniFileName = programFolder() + QStringLiteral("KelCom.dbi");
    const bool opened = c->OpenConnection();
    if (opened)
        renewServerPassword(coded);
    c->DateFormat = 0;
    // Screens write the users database's tables on it.
    DefineTableDictionary(*c);
    return opened ? c : (delete c, nullptr);
}

} // namespace

QString StartInfoPath()
{
    const QString beside = programFolder() + QStringLiteral("StartInfo.ini");
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("StartInfo.ini"));
}

QString ReadStartInfo(const QString &key, const QString &defaultValue)
{
    return mdlPJ::ReadIni(StartInfoPath(), gExeName, key, defaultValue);
}

bool OpenCommonConnection()
{
    CloseConnection(gCommonConnection);
    gCommonConnection = openCentral(QStringLiteral("Common"));
    return gCommonConnection != nullptr;
}

bool OpenCommonConnectionForScreen()
{
    if (!OpenCommonConnection())
        return false;
    gCommonConnection->SetSession(db::Session{gUserID, gCompanyID, gSystemLocationSN});
    return true;
}

bool OpenSecurityConnection()
{
    CloseConnection(gSecurityConnection);
    gSecurityConnection = openCentral(QStringLiteral("SornikaSecurity"));
    return gSecurityConnection != nullptr;
}

void CloseConnection(rowkit::Connection *&connection)
{
    if (connection) {
        connection->Close();
        delete connection;
        connection = nullptr;
    }
}

void OpenMainConnection()
{
    bool ok = false;
    const bool ready =
        !gSystemLocationSN.isZero() && mdlUserspj::MakeConnection(gMainConnection, QStringLiteral("Main"), ok);
    // Procedures and write guards act as the user who logged in, at his
    // location: also on a main connection kept from an earlier login.
    if (ready && gMainConnection)
        gMainConnection->SetSession(db::Session{gUserID, gCompanyID, gSystemLocationSN});
    if (!ok)
        return;
    for (const auto &setup : setups())
        setup(*gMainConnection);
    DefineNeighbourTables(*gMainConnection);
}

void DefineNeighbourTables(rowkit::Connection &connection)
{
    connection.DefineDatabaseOfTables(QStringLiteral("Anbar.."),
                                      QStringLiteral("aTarafeSanad, aKala, aVahedeSanjesh, aAnbar, aGorooheKala"));
    connection.DefineDatabaseOfTables(QStringLiteral("SornikaSecurity.."), QStringLiteral("Users"));
    connection.DefineDatabaseOfTables(QStringLiteral("ProductPlanning.."), QStringLiteral("pFactory"));
    connection.DefineDatabaseOfTables(QStringLiteral("Pos.."), QStringLiteral("Product, Store, StoreStock"));
}

void AddMainConnectionSetup(std::function<void(rowkit::Connection &)> setup)
{
    setups().append(std::move(setup));
}

rowkit::Connection *OpenConnectionString(const QString &connectionString)
{
    if (!gMainConnection || connectionString != gConnectionString)
        return nullptr;
    auto *c = gTemplate->NewConnection(gMainConnection->SQLServerName(), gMainConnection->SQLDatabaseName(),
                                       gMainConnection->SQLUserId(), gMainConnection->SQLPassword());
    c->ConnectionTimeout = gMainConnection->ConnectionTimeout;
    c->SetSession(gMainConnection->Session());
    c->CommandTimeout = gMainConnection->CommandTimeout;
    if (!c->OpenConnection()) {
        delete c;
        return nullptr;
    }
    return c;
}

} // namespace mdlKelvandar
