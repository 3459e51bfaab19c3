/*
 * Turns a server text into SQLite or PostgreSQL settings and back. For PostgreSQL, fromServerText
 * strips prefix, database and port in turn, and what is left is the host.
 */
#include "db/ServerInfo.h"

#include <QSysInfo>

namespace db {

QString ServerInfo::describe() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("QSQLITE:%1/%2").arg(folder, mainFile);
    return QStringLiteral("QPSQL:%1:%2/%3:%4").arg(host).arg(port).arg(database, user);
}

} // namespace db

namespace db {

ServerInfo ServerInfo::fromServerText(const QString &text)
{
    ServerInfo s;
    QString t = text.trimmed();
    const bool explicitSqlite = t.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
    // The slash after the colon tells C:/data from a one-letter host with a port, a:5432.
    const bool isPath =
        t.startsWith(u'/') || (t.size() > 2 && t.at(1) == u':' && (t.at(2) == u'\\' || t.at(2) == u'/'));
    if (explicitSqlite || isPath) {
        s.engine = Engine::SQLite;
        s.folder = explicitSqlite ? t.mid(7) : t;
        return s;
    }
    if (t.startsWith(QLatin1String("pg:"), Qt::CaseInsensitive))
        t = t.mid(3);
    s.engine = Engine::PostgreSQL;
    s.database = QStringLiteral("kelvandar");
    // The database is cut off first, so that db1:5433/shop leaves db1:5433 for the port search; an
    // empty name, as in db1/, keeps the default.
    const int slash = int(t.indexOf(u'/'));
    if (slash >= 0) {
        if (!t.mid(slash + 1).isEmpty())
            s.database = t.mid(slash + 1);
        t = t.left(slash);
    }
    const int colon = int(t.lastIndexOf(u':'));
    if (colon > 0) {
        bool ok = false;
        const int port = t.mid(colon + 1).toInt(&ok);
        // Text after the colon that is no number stays in the host, and the port keeps its
        // default.
        if (ok) {
            s.port = port;
            t = t.left(colon);
        }
    }
    s.host = t;
    return s;
}

QString ServerInfo::serverText() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + folder;
    return QStringLiteral("pg:%1:%2/%3").arg(host).arg(port).arg(database);
}

QString ServerInfo::shownName() const
{
    if (engine == Engine::SQLite)
        return QSysInfo::machineHostName();
    return host;
}

} // namespace db
