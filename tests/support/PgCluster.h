#pragma once
// A PostgreSQL cluster of one test's own, in a temporary folder, for tests
// that stop or restart the server or end its processes: the shared server the
// other tests use is never touched. It is made and removed with the project's
// scripts (scripts/start-postgres.sh, stop-postgres.sh), listens on
// 127.0.0.1 and trusts the user postgres.

#include "db/ServerInfo.h"

#include <QString>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

class PgCluster {
public:
    // Starts the cluster; started() says whether it runs, error() why not.
    PgCluster();
    // Stops it and removes its folder.
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    // Whether the PostgreSQL server programs are installed; when not, `why`
    // says so (a test then skips).
    static bool programsInstalled(QString *why);

    bool started() const { return m_port > 0; }
    // The port it listens on at 127.0.0.1.
    int port() const { return m_port; }
    QString error() const { return m_error; }

    // A new database on the cluster with the program's login role, and the
    // settings that reach it (user postgres).
    db::ServerInfo createDatabase(const QString &name);
    // A new database as a site sets it up: owned by the program's login
    // role kelvandar, an ordinary role (no superuser: it has no part of the
    // connections the server keeps for superusers), and the settings that
    // reach it as that role. Empty database name on failure.
    db::ServerInfo createSiteDatabase(const QString &name);
    // Sets a server setting (ALTER SYSTEM) and restarts the server for it.
    bool configure(const QString &setting, const QString &value);

    // pg_ctl: a fast restart (every session ends), a fast stop and a start;
    // each waits until the server is up or down. False with error() set on
    // failure.
    bool restart();
    bool stop();
    bool start();

    // Ends every server process working on `database` and waits until they
    // are gone; returns how many were ended, -1 on failure.
    int terminateSessions(const QString &database);

private:
    bool control(const QString &command);
    // Runs `work` on a connection to the cluster's postgres database; false
    // with error() set when it does not open.
    bool withAdmin(const std::function<void(QSqlDatabase &)> &work);
    bool admin(const QString &sql);

    QTemporaryDir m_dir;
    int m_port = 0;
    QString m_error;
};

} // namespace testsupport
