/*
 * Turns a connection description stored in the users database into an open connection, and works
 * out a default server for the workstation. MakeConnection reads the description through
 * gCommonConnection, fills its gaps, then keeps the caller's connection or replaces it with one
 * made by gTemplate, so both globals must be set up first. Along the way it updates gServerName
 * and gConnectionString. GetDefaultServer is independent of this: it combines the workstation's
 * address, the site settings and the command line.
 */
#include "shell/mdlUserspj.h"

#include "framework/Globals.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/CSystem.h"
#include "platform/rowkit/Connection.h"
#include "shell/clsIP.h"

#include <QCoreApplication>

namespace mdlUserspj {

namespace {

constexpr int kErrorFlags = 16 | 1048576; // critical icon, right-to-left reading

QString connectionStringOf(const rowkit::Connection &c)
{
    // Names the server, database and login; never the password.
    return QStringLiteral("Server=%1;Database=%2;User ID=%3")
        .arg(c.SQLServerName(), c.SQLDatabaseName(), c.SQLUserId());
}

} // namespace

bool MakeConnection(rowkit::Connection *&connection, const QString &name, bool &ok)
{
    // Cleared first, so a kept connection and every failure both leave it false; the return value
    // tells the two apart.
    ok = false;
    if (!gCommonConnection || gCommonConnection->State() == 0) {
        mdlTemplate::MsgBox(QStringLiteral("خطا در تابع MakeConnection "), kErrorFlags, QStringLiteral("خطا"));
        return false;
    }
    QVariantList out;
    if (gCommonConnection->CallSP(QStringLiteral("_sp_GetConnectionInfo"),
                                  {QVariant::fromValue(gSystemLocationSN), name}, out)
        != 0) {
        mdlTemplate::MsgBox(gCommonConnection->LastError(), kErrorFlags, QStringLiteral("خطا"));
        mdlTemplate::MsgBox(QStringLiteral("خطا در تابع MakeConnection "), kErrorFlags, QStringLiteral("خطا"));
        return false;
    }
    // ServerName, Description, DatabaseName, UserName, Password,
    // ConnectionTimeout, CommandTimeout, Flag, IniFileName
    const QString description = out.value(1).toString();
    if (description.isEmpty()) {
        mdlTemplate::MsgBox(QStringLiteral("Connections not defined"), 0, QString());
        return false;
    }
    // An empty server, database, login or password means the users
    // database's own.
    QString server = out.value(0).toString().trimmed();
    if (server.isEmpty())
        server = gCommonConnection->SQLServerName();
    QString database = out.value(2).toString().trimmed();
    // An empty database name becomes this fixed one, while server, login and password fall back to
    // those of gCommonConnection.
    if (database.isEmpty())
        database = QString::fromLatin1("Kelvandar");
    QString login = out.value(3).toString().trimmed();
    if (login.isEmpty())
        login = gCommonConnection->SQLUserId();
    const QString coded = out.value(4).toString().trimmed();
    const QString password = coded.isEmpty() ? gCommonConnection->SQLPassword() : mdlTemplate::DecodeStr(coded);

    // Set before the connection is tried, so it names the described server even when opening fails
    // or the old connection is kept.
    if (name.toUpper() == QLatin1String("MAIN"))
        gServerName = server;

    if (connection) {
        // The same description keeps the connection, unless it is dead (the
        // server restarted or ended its session): that one is replaced.
        if (connection->SQLServerName() == server && connection->SQLDatabaseName() == database
            && connection->SQLUserId() == login && connection->SQLPassword() == password && connection->IsAlive())
            return true;
        // The old object is deleted before the new one opens. If opening then fails, the caller's
        // pointer stays null, and other copies of the old pointer are dangling either way.
        connection->Close();
        connection->Done();
        delete connection;
        connection = nullptr;
    }
    auto *c = gTemplate->NewConnection(server, database, login, password);
    // Zero, negative or non-numeric timeouts take the defaults, 60 and 30.
    c->ConnectionTimeout = out.value(5).toInt() > 0 ? out.value(5).toInt() : 60;
    c->CommandTimeout = out.value(6).toInt() > 0 ? out.value(6).toInt() : 30;
    c->IniFileName = QCoreApplication::applicationDirPath() + u'/' + out.value(8).toString() + QStringLiteral(".dbi");
    if (!c->OpenConnection()) {
        mdlTemplate::MsgBox(c->LastError(), kErrorFlags, QStringLiteral("خطا"));
        mdlTemplate::MsgBox(QStringLiteral("خطا در تابع MakeConnection "), kErrorFlags, QStringLiteral("خطا"));
        delete c;
        return false;
    }
    connection = c;
    // Holds the connection opened last, whatever its name; a kept connection leaves it unchanged.
    gConnectionString = connectionStringOf(*c);
    ok = true;
    return true;
}

QString DefaultServerFor(const QString &ipAddress)
{
    if (!clsIP::ipv4Of(ipAddress))
        return {};
    const QStringList parts = ipAddress.split(u'.');
    const QString third = parts.value(2);
    // The third octet's text is the settings key: for a.b.7.d the key is "7", then "Other", then
    // host 1, which gives a.b.7.1.
    QString host = os::SiteSettings::value(QStringLiteral("DefaultServer"), third);
    if (host.isEmpty())
        host = os::SiteSettings::value(QStringLiteral("DefaultServer"), QStringLiteral("Other"), QStringLiteral("1"));
    return parts.mid(0, 3).join(u'.') + u'.' + host;
}

QString GetDefaultServer()
{
    clsIP ip;
    QString server = ip.IPValid() ? DefaultServerFor(ip.IPAddress()) : QString();
    QStringList words(5);
    mdlPJ::GetCommandLineWords(words);
    // The fifth word wins even when the workstation has no valid address; with neither, the result
    // is empty.
    if (!words.value(4).isEmpty())
        server = words.value(4);
    return server;
}

} // namespace mdlUserspj
