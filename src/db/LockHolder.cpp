#include "db/LockHolder.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace db {

namespace {

QAtomicInt g_counter;

} // namespace

QString lockHolder(const ServerInfo &server, qint64 waitingPid)
{
    if (server.engine != Engine::PostgreSQL)
        return {};
    const QString name = QStringLiteral("kel_holder_%1").arg(g_counter.fetchAndAddRelaxed(1));
    QString holder;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(server.host);
        d.setPort(server.port);
        d.setDatabaseName(server.database);
        d.setUserName(server.user.toLower());
        d.setPassword(server.password);
        d.setConnectOptions(QStringLiteral("connect_timeout=2"));
        if (d.open()) {
            QSqlQuery q(d);
            q.prepare(QStringLiteral("SELECT DISTINCT application_name FROM pg_stat_activity"
                                     " WHERE datname = current_database() AND pid <> ? AND backend_xid IS NOT NULL"
                                     " AND application_name LIKE 'kelvandar u%'"));
            q.addBindValue(waitingPid);
            QStringList names;
            if (q.exec()) {
                while (q.next())
                    names << q.value(0).toString();
            }
            static const QRegularExpression userOf(QStringLiteral("^kelvandar u(\\d+)$"));
            const auto m = names.size() == 1 ? userOf.match(names.first()) : QRegularExpressionMatch();
            if (m.hasMatch() && m.captured(1).toInt() > 0) {
                const int user = m.captured(1).toInt();
                holder = QStringLiteral("كاربر %1").arg(user);
                QSqlQuery u(d);
                u.prepare(QStringLiteral("SELECT UserName FROM common.tUsers WHERE UserID = ?"));
                u.addBindValue(user);
                if (u.exec() && u.next() && !u.value(0).toString().trimmed().isEmpty())
                    holder = u.value(0).toString().trimmed();
            }
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return holder;
}

} // namespace db
