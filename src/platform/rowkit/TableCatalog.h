#pragma once
// Which tables a data view can read and what their keys are. The SELECT
// builder asks it to resolve "the table whose key is the foreign key's name
// with SN in place of ID" and the tables lookups name.
//
// DatabaseCatalog reads the database's own metadata (the tables and views of
// each logical database and their primary keys) once per connection, a
// database when a name first needs it (the home database first), and reads
// it again when a name is not found (a table made since). Tables of
// another logical database are written "Anbar.aKala"; a table the connection
// maps with DefineDatabaseOfTables is written as mapped. Names are compared
// without regard to case.
//
// MapCatalog is an explicit registry (tests, and views that must not depend
// on the metadata).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
struct LogicalDatabase;
} // namespace db

namespace rowkit {

class Connection;

struct TableInfo {
    QString name;     // the table's own name ("aKala")
    QString database; // its logical database ("Anbar")
    QString sqlName;  // as the connection's SQL writes it ("Anbar.aKala", or "aKala" at home)
    QString key;      // its one-column primary key; empty when none (views)
    bool isView = false;
};

class TableCatalog {
public:
    virtual ~TableCatalog() = default;
    // A table or view by name ("aKala" or "Anbar.aKala"); nullopt when unknown.
    virtual std::optional<TableInfo> table(const QString &name) = 0;
    // The table whose primary key is `keyColumn` (the home database's first);
    // nullopt when none.
    virtual std::optional<TableInfo> tableKeyedBy(const QString &keyColumn) = 0;
    // The columns of a table or view in their order; empty when unknown.
    virtual QStringList columns(const QString &name) = 0;
};

class MapCatalog : public TableCatalog {
public:
    void add(const TableInfo &info, const QStringList &columns = {});
    std::optional<TableInfo> table(const QString &name) override;
    std::optional<TableInfo> tableKeyedBy(const QString &keyColumn) override;
    QStringList columns(const QString &name) override;

private:
    QList<TableInfo> m_tables;
    QHash<QString, QStringList> m_columns; // lower-case name -> columns
};

class DatabaseCatalog : public TableCatalog {
public:
    // `qualify` maps a table name to the connection's own spelling, or
    // returns it unchanged (Connection::QualifiedTable).
    DatabaseCatalog(db::Database &db, std::function<QString(const QString &)> qualify = {});
    std::optional<TableInfo> table(const QString &name) override;
    std::optional<TableInfo> tableKeyedBy(const QString &keyColumn) override;
    QStringList columns(const QString &name) override;
    // Forgets what was read.
    void reload();

    // The catalogue of a connection's open database, kept while the
    // connection lives.
    static DatabaseCatalog &of(Connection &connection);

private:
    QList<db::LogicalDatabase> databasesInOrder() const;
    void readDatabase(const db::LogicalDatabase &database);
    std::optional<TableInfo> find(const QString &name);
    TableInfo finish(TableInfo t) const;

    db::Database &m_db;
    std::function<QString(const QString &)> m_qualify;
    QSet<QString> m_read;                  // the logical databases read
    QList<TableInfo> m_tables;             // home database first, then the catalogue's order
    QHash<QString, QStringList> m_columns; // lower-case "database.table" -> columns
    QSet<QString> m_missing;               // names not found even after reading again
};

} // namespace rowkit
