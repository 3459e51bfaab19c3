#include "support/PgCluster.h"
#include "support/SourceDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace testsupport {

namespace {

QString scriptsFolder()
{
    return sourceDir() + QStringLiteral("/scripts");
}

// Runs bash with the given arguments; the exit code, standard output and
// standard error.
struct Run {
    int code = -1;
    QString out, err;
};

Run bash(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), arguments);
    Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("bash did not finish: %1").arg(arguments.join(u' '));
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A command run with the project's script helpers and the cluster's env file
// loaded (PG_BIN, PG_DATA, PG_DIR, PG_PORT).
Run withCluster(const QString &folder, const QString &command)
{
    return bash({QStringLiteral("-c"),
                 QStringLiteral("set -e; source \"$0/common.sh\"; source \"$1/env\"; %1").arg(command), scriptsFolder(),
                 folder});
}

// The lowest port of a block of 2,100 that ends below the ports the system
// gives outgoing connections (Linux: net.ipv4.ip_local_port_range), where
// there is room for one above the reserved ports.
int firstPortBelowOutgoing()
{
    int lowestOutgoing = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        const QStringList parts =
            QString::fromLatin1(range.readAll()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool ok = false;
        const int low = parts.value(0).toInt(&ok);
        if (ok)
            lowestOutgoing = low;
    }
    return qMax(1024, lowestOutgoing - 2200);
}

// The last lines of the cluster's server log, for a failure's message.
QString logTail(const QString &folder)
{
    QFile log(folder + QStringLiteral("/server.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
    return lines.mid(qMax(0, int(lines.size()) - 15)).join(u'\n');
}

} // namespace

bool PgCluster::programsInstalled(QString *why)
{
    const Run r = bash({QStringLiteral("-c"), QStringLiteral("source \"$0/common.sh\"; pg_bindir"), scriptsFolder()});
    if (r.code == 0)
        return true;
    if (why)
        *why = QStringLiteral("PostgreSQL server programs not installed (bash scripts/setup.sh installs them): %1")
                   .arg(r.err.trimmed());
    return false;
}

PgCluster::PgCluster() : m_dir(QDir::tempPath() + QStringLiteral("/kelvandar-own-pg-XXXXXX"))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // A first port of its own, away from the shared server's 55432 and below
    // the ports the system hands out to outgoing connections: while the server
    // restarts, the workstations' attempts to reach it could otherwise take
    // its port as their own end (a connection to itself) and the server would
    // not start again. The script moves on when a port is taken.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVANDAR_PG_PORT"),
               QString::number(firstPortBelowOutgoing() + QCoreApplication::applicationPid() % 2000));
    const Run r = bash({scriptsFolder() + QStringLiteral("/start-postgres.sh"), m_dir.path()}, env);
    const auto m = QRegularExpression(QStringLiteral("port=(\\d+)")).match(r.out);
    if (r.code != 0 || !m.hasMatch()) {
        m_error = QStringLiteral("the cluster did not start: %1").arg(r.err.trimmed());
        return;
    }
    m_port = m.captured(1).toInt();
}

PgCluster::~PgCluster()
{
    if (m_dir.isValid())
        bash({scriptsFolder() + QStringLiteral("/stop-postgres.sh"), m_dir.path()});
}

bool PgCluster::control(const QString &command)
{
    const Run r = withCluster(m_dir.path(), command);
    if (r.code != 0)
        m_error = r.err.trimmed() + r.out.trimmed() + QStringLiteral("\nserver log:\n") + logTail(m_dir.path());
    return r.code == 0;
}

bool PgCluster::restart()
{
    return control(QStringLiteral("as_pg_owner \"$PG_BIN/pg_ctl\" -D \"$PG_DATA\" -l \"$PG_DIR/server.log\""
                                  " -w -t 60 -m fast restart >/dev/null"));
}

bool PgCluster::stop()
{
    return control(QStringLiteral("as_pg_owner \"$PG_BIN/pg_ctl\" -D \"$PG_DATA\" -w -t 60 -m fast stop >/dev/null"));
}

bool PgCluster::start()
{
    return control(QStringLiteral("as_pg_owner \"$PG_BIN/pg_ctl\" -D \"$PG_DATA\" -l \"$PG_DIR/server.log\""
                                  " -w -t 60 -o \"-p $PG_PORT\" start >/dev/null"));
}

bool PgCluster::withAdmin(const std::function<void(QSqlDatabase &)> &work)
{
    const QString name = QStringLiteral("kel_own_cluster_admin");
    bool opened = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(QStringLiteral("127.0.0.1"));
        d.setPort(m_port);
        d.setUserName(QStringLiteral("postgres"));
        d.setDatabaseName(QStringLiteral("postgres"));
        opened = d.open();
        if (opened)
            work(d);
        else
            m_error = d.lastError().text();
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return opened;
}

bool PgCluster::admin(const QString &sql)
{
    bool ok = false;
    withAdmin([&](QSqlDatabase &d) {
        QSqlQuery q(d);
        ok = q.exec(sql);
        if (!ok)
            m_error = q.lastError().text();
    });
    return ok;
}

db::ServerInfo PgCluster::createDatabase(const QString &name)
{
    db::ServerInfo s;
    s.engine = db::Engine::PostgreSQL;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.user = QStringLiteral("postgres");
    s.database = name;
    s.connectTimeoutSeconds = 5;
    if (!admin(QStringLiteral("CREATE DATABASE %1").arg(name))
        || !admin(QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN SUPERUSER;"
                                 " EXCEPTION WHEN duplicate_object THEN NULL; END $$")))
        s.database.clear();
    return s;
}

db::ServerInfo PgCluster::createSiteDatabase(const QString &name)
{
    db::ServerInfo s;
    s.engine = db::Engine::PostgreSQL;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.user = QStringLiteral("kelvandar");
    s.database = name;
    s.connectTimeoutSeconds = 5;
    if (!admin(QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN;"
                              " EXCEPTION WHEN duplicate_object THEN NULL; END $$"))
        || !admin(QStringLiteral("CREATE DATABASE %1 OWNER kelvandar").arg(name)))
        s.database.clear();
    return s;
}

bool PgCluster::configure(const QString &setting, const QString &value)
{
    // The setting's name and value are the test's own text.
    return admin(QStringLiteral("ALTER SYSTEM SET %1 = '%2'").arg(setting, value)) && restart();
}

int PgCluster::terminateSessions(const QString &database)
{
    int ended = -1;
    withAdmin([&](QSqlDatabase &d) {
        const auto pidsOf = [&d, &database] {
            QSet<int> pids;
            QSqlQuery q(d);
            q.prepare(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"));
            q.addBindValue(database);
            if (q.exec())
                while (q.next())
                    pids.insert(q.value(0).toInt());
            return pids;
        };
        const QSet<int> victims = pidsOf();
        for (int pid : victims) {
            QSqlQuery q(d);
            q.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"));
            q.addBindValue(pid);
            q.exec();
        }
        // Gone, not only told to go: a session that still answered could
        // take one more statement.
        QDeadlineTimer deadline(30000);
        while (pidsOf().intersects(victims) && !deadline.hasExpired())
            QThread::msleep(10);
        ended = pidsOf().intersects(victims) ? -1 : int(victims.size());
    });
    return ended;
}

} // namespace testsupport
