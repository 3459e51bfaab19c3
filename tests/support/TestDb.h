#pragma once
// A fresh site for one test: SQLite in a temporary folder, or, when
// KELVANDAR_TEST_PG names a PostgreSQL server ("host=127.0.0.1 port=55432
// user=postgres"), a new database on it that is dropped afterwards. The
// schema is loaded and the demo data written, as on a new demo site: once per
// test program, into a template site; each TestDb is a fresh copy of it.

#include "db/Database.h"

#include <QTemporaryDir>
#include <memory>

namespace rowkit {
class Connection;
}

namespace testsupport {

class TestDb {
public:
    // `withDemoData` false leaves the tables empty.
    explicit TestDb(bool withDemoData = true);
    ~TestDb();

    const db::ServerInfo &server() const { return m_server; }
    bool isPostgres() const { return m_server.engine == db::Engine::PostgreSQL; }
    // A new connection with the given home database.
    std::unique_ptr<db::Database> open(const QString &home = QStringLiteral("Kelvandar")) const;
    // An open connection object of the data-view library, as the program
    // makes it (home: "Kelvandar" or a neighbour's name).
    std::unique_ptr<rowkit::Connection> connection(const QString &home = QStringLiteral("Kelvandar")) const;
    // One shared connection to the main database.
    db::Database &main();

    // A statement on the PostgreSQL server's maintenance database (making
    // and dropping databases and roles); fatal when it fails. True when it
    // returned a row.
    static bool adminStatement(const db::ServerInfo &server, const QString &sql, const QVariantList &params = {});

    // The server settings of KELVANDAR_TEST_PG; engine SQLite when unset.
    static db::ServerInfo postgresFromEnvironment(bool *present);

private:
    db::ServerInfo m_server;
    QTemporaryDir m_dir;
    QString m_pgDatabase;
    std::unique_ptr<db::Database> m_main;
};

} // namespace testsupport
