#pragma once
// The data-view library's connection object: one per database, made by the
// system object's NewConnection. It carries the server, database, login and
// password it was made with, opens the database, knows the captions of the
// main tables' columns (the field dictionary), which tables live in other
// databases, the access mask every data view on it is limited to, and runs
// server procedures and recordsets.

#include "db/Database.h"
#include "db/Procedures.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>

class QComboBox;

namespace rowkit {

class Connection : public QObject {
    Q_OBJECT
public:
    // `server` is a server text (see db::ServerInfo::fromServerText);
    // `database` a neighbour's name ("Common", "SornikaSecurity") or the
    // name of a main database ("Kelvandar"). Nothing is opened yet.
    Connection(const QString &server, const QString &database, const QString &login, const QString &password,
               QObject *parent = nullptr);
    ~Connection() override;

    // Settings as the connection was made with.
    QString SQLServerName() const { return m_serverText; }
    QString SQLDatabaseName() const { return m_database; }
    QString SQLUserId() const { return m_login; }
    // The password as given; used only to compare two descriptions and to
    // open. Never logged or shown.
    QString SQLPassword() const { return m_password; }

    QString IniFileName; // per-connection settings file (kept for the library's own use)
    int DateFormat = 0;
    int ConnectionTimeout = 60; // seconds
    int CommandTimeout = 30;    // seconds

    // Opens the database; false (with LastError set) when it cannot.
    bool OpenConnection();
    // How long a statement waits for what another workstation holds: the
    // site's [Database] LockWaitSeconds (Kelvandar.site.ini), 5 by default.
    static int lockWaitSeconds();
    // 1 open, 0 closed: the state of the underlying connection.
    int State() const;
    // Open and the database still answers on it: false when the server was
    // restarted or ended the session since (State() still says open then).
    bool IsAlive();
    void Close();
    // The open database, or nullptr.
    db::Database *database() { return m_db.get(); }
    db::Database &db(); // throws db::DbError when not open
    db::ServerInfo serverInfo() const { return m_info; }
    QString LastError() const { return m_lastError; }

    // The logged-in user working on this connection; kept across a reopen.
    // Procedures and write guards act as him.
    void SetSession(const db::Session &session);
    const db::Session &Session() const { return m_session; }

    // The access mask every data view and viewer on this connection is
    // limited to (8 view, 1 insert, 2 update, 4 delete; 15 everything).
    int AccessRight = 15;

    // Field dictionary: the caption of a column ("tDarkhast.Tozih" or "Tozih").
    void DefineField(const QString &column, const QString &caption);
    QString FieldCaption(const QString &table, const QString &column) const;
    // Whether the dictionary defines the column at all (its caption may be
    // empty on purpose: keys and links show no caption).
    bool HasFieldCaption(const QString &table, const QString &column) const;
    // Table dictionary: what the user calls a table ("tDarkhast" -> "درخواست"),
    // named in messages about its rows. Empty when not defined.
    void DefineTable(const QString &table, const QString &caption);
    QString TableCaption(const QString &table) const;
    // Tables of other databases: DefineDatabaseOfTables("Anbar..", "aKala, aAnbar").
    void DefineDatabaseOfTables(const QString &prefix, const QString &tables);
    // "aKala" -> "Anbar.aKala" when defined, else the name unchanged.
    QString QualifiedTable(const QString &table) const;

    // Runs a server procedure with its arguments in declared order. Output
    // values are written into `outputs` in declared order. Returns 0 on
    // success; otherwise the error text is in LastError and nothing the
    // procedure wrote is kept. A constraint the database refused inside the
    // procedure is told in Persian naming the field (WriteFailure).
    int CallSP(const QString &procedure, const QVariantList &arguments, QVariantList &outputs);
    int CallSP(const QString &procedure, const QVariantList &arguments);
    // Named form.
    db::ProcedureResult CallProcedure(const QString &procedure, const QVariantMap &arguments);
    // The rows a procedure returns; empty with LastError set on failure.
    db::RecordSet SPRecordset(const QString &procedure, const QVariantList &arguments);

    // Fills a combo box from a query: the list shows `listColumn`, the item
    // data holds `boundColumn`. The SQL is the program's own text; values
    // reach it as bound parameters.
    bool BindComponent(QComboBox *combo, const QString &sql, const QString &boundColumn, const QString &listColumn,
                       const QVariantList &params = {});
    void UnboundComponent(QComboBox *combo);

    // Writes the settings file (kept for the library's interface).
    void SaveAllIniData() {}
    void Done();

private:
    QString m_serverText, m_database, m_login, m_password;
    db::ServerInfo m_info;
    QString m_home;
    std::unique_ptr<db::Database> m_db;
    QString m_lastError;
    db::Session m_session;
    QHash<QString, QString> m_captions;      // lower-case "table.column" or "column"
    QHash<QString, QString> m_tableCaptions; // lower-case table
    QHash<QString, QString> m_foreignTables; // lower-case table -> "Db.table"
};

} // namespace rowkit
