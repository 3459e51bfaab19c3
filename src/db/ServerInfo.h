#pragma once
#include <QString>

namespace db {

enum class Engine { SQLite, PostgreSQL };

// Where the databases of one site live.
//  SQLite:     one file per logical database in `folder` ("<folder>/Common.sqlite").
//  PostgreSQL: one database `database` on host:port; each logical database is a
//              schema in it (the main database's tables in the default schema).
// The password is held here only in memory; it is never logged or shown.
struct ServerInfo {
    Engine engine = Engine::SQLite;
    QString folder;                                 // SQLite
    QString mainFile = QStringLiteral("Kelvandar"); // SQLite: file stem of the main database
    QString host;                                   // PostgreSQL
    int port = 5432;
    QString database; // PostgreSQL database name
    QString user;
    QString password;
    int connectTimeoutSeconds = 60;
    // How long a statement waits for a row or file that another
    // workstation holds before it gives up with a message (0: the engine's
    // own wait, without limit on PostgreSQL).
    int lockWaitSeconds = 5;

    // A text naming the server without its password ("QSQLITE:/data" or
    // "QPSQL:host:port/db:user"); equal texts mean the same server and login.
    QString describe() const;

    // A server text as settings and connection descriptions write it:
    //   "sqlite:/path/to/folder" or an absolute path  -> SQLite data folder
    //   "pg:host[:port][/database]"                   -> PostgreSQL
    //   any other text "host[:port][/database]"       -> PostgreSQL
    // The PostgreSQL database defaults to "kelvandar".
    static ServerInfo fromServerText(const QString &text);
    // The inverse, without user or password.
    QString serverText() const;
    // The server as its users name it, in the main window's caption: a
    // PostgreSQL server's host; for the embedded databases the workstation
    // that keeps them (its host name), never their folder.
    QString shownName() const;
};

} // namespace db
