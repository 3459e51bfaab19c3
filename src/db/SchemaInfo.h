#pragma once
// What the database itself says about its tables: columns with their types,
// lengths and nullability, and foreign keys, read from the engine's own
// catalogue (SQLite: pragma_table_info and pragma_foreign_key_list over the
// main and the attached databases; PostgreSQL: pg_catalog over the schemas of
// the logical databases), and kept with the open Database: a table is read
// alone when it is first asked for, every table once something needs them
// all (the references to a table) or a name is not found; reload() forgets
// what was read, and a table not found is looked for once more (a table
// made since).
//
// Tables of the connection's home database are named bare ("tDarkhast"),
// those of another logical database with its name ("Anbar.aKala"). Names
// compare without regard to case; they are returned as the schema scripts
// spell them (PostgreSQL keeps only lower case: the scripts give the
// spelling back where they define the table or column).

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace db {

class Database;
struct LogicalDatabase;

struct ColumnInfo {
    QString name;
    enum class Type { Text, Integer, Decimal, Other } type = Type::Other;
    int length = 0;    // VARCHAR(n)/CHAR(n): n; 0 when unlimited or not text
    int precision = 0; // NUMERIC(p,s): p
    int scale = 0;     // NUMERIC(p,s): s; 0 for integers
    bool notNull = false;
    bool hasDefault = false;
    bool primaryKey = false;
};

struct ForeignKey {
    QString table, column;       // the referring table ("tDarkhast", "Anbar.aX") and column
    QString refTable, refColumn; // the referred table and column
    enum class OnDelete { NoAction, Restrict, Cascade, SetNull, SetDefault } onDelete = OnDelete::NoAction;
};

class SchemaInfo {
public:
    // The schema of this open database; kept while the Database lives.
    static SchemaInfo &of(Database &db);
    explicit SchemaInfo(Database &db);
    ~SchemaInfo();

    QList<ColumnInfo> columns(const QString &table); // "tDarkhast" or "Anbar.aKala"; empty when unknown
    std::optional<ColumnInfo> column(const QString &table, const QString &column);
    QList<ForeignKey> foreignKeysOf(const QString &table); // the table's own references
    QList<ForeignKey> referencesTo(const QString &table);  // other tables' references to it
    void reload();

    // The table's name as this schema spells it ("Anbar.aKala"); empty when unknown.
    QString tableName(const QString &table);
    // A unique index or a named constraint: its table and columns.
    struct Constraint {
        QString table;
        QStringList columns;
    };
    std::optional<Constraint> constraint(const QString &name);

    // The type of a declared column type text ("VARCHAR(100)", "numeric(19,4)",
    // "character varying(50)", "INTEGER"): type, length, precision and scale.
    static ColumnInfo parseType(const QString &declared);

private:
    struct Table;
    struct Data;
    void load();
    QList<LogicalDatabase> databasesInOrder() const;
    bool readOne(const LogicalDatabase &database, const QString &table);
    void read(const QList<LogicalDatabase> &databases, const QString &onlyTable);
    const Table *find(const QString &table);

    Database &m_db;
    std::unique_ptr<Data> d;
};

} // namespace db
