/*
 * Answers which table a name means, which table a key column belongs to and which columns a table
 * has. MapCatalog answers from a list filled through add(). DatabaseCatalog reads the engine's
 * system catalogue, one logical database at a time as a search reaches it, and keeps the results
 * in m_tables and m_columns. A failed search reloads once in case the schema has changed, and
 * m_missing then remembers the name so that repeating it costs no further reload. of() keeps one
 * DatabaseCatalog for each live connection.
 */
#include "platform/rowkit/TableCatalog.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "platform/rowkit/Connection.h"

#include <QPointer>
#include <map>
#include <memory>

namespace rowkit {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "Anbar.aKala" -> {"Anbar", "aKala"}; "aKala" -> {"", "aKala"}.
std::pair<QString, QString> splitName(const QString &name)
{
    const QString t = name.trimmed();
    const qsizetype dot = t.lastIndexOf(u'.');
    if (dot < 0)
        return {QString(), t};
    // With more than two parts the first is the database and the last the table: "Anbar.dbo.aKala"
    // gives {"Anbar", "aKala"}.
    return {t.left(dot).section(u'.', 0, 0), t.mid(dot + 1)};
}

} // namespace

// ---------------------------------------------------------------- MapCatalog

void MapCatalog::add(const TableInfo &info, const QStringList &columns)
{
    TableInfo t = info;
    // A given sqlName is kept; otherwise a table of database Anbar becomes "Anbar.aKala" and one
    // without a database keeps its bare name.
    if (t.sqlName.isEmpty())
        t.sqlName = t.database.isEmpty() ? t.name : t.database + u'.' + t.name;
    m_tables << t;
    if (!columns.isEmpty())
        m_columns.insert(t.name.toLower(), columns);
}

// Without a database in the name the first added table of that name wins, so the order of add()
// calls matters.
std::optional<TableInfo> MapCatalog::table(const QString &name)
{
    const auto [database, bare] = splitName(name);
    for (const TableInfo &t : m_tables) {
        if (sameName(t.name, bare) && (database.isEmpty() || sameName(t.database, database)))
            return t;
    }
    return std::nullopt;
}

std::optional<TableInfo> MapCatalog::tableKeyedBy(const QString &keyColumn)
{
    for (const TableInfo &t : m_tables) {
        if (!t.key.isEmpty() && sameName(t.key, keyColumn))
            return t;
    }
    return std::nullopt;
}

// Looked up by the bare name in lower case, just as add() stores it; an unknown table gives an
// empty list.
QStringList MapCatalog::columns(const QString &name)
{
    return m_columns.value(splitName(name).second.toLower());
}

// ----------------------------------------------------------- DatabaseCatalog

DatabaseCatalog::DatabaseCatalog(db::Database &db, std::function<QString(const QString &)> qualify)
    : m_db(db), m_qualify(std::move(qualify))
{}

// Clearing m_read is what makes readDatabase query again; the other three hold what was learned
// from the old schema.
void DatabaseCatalog::reload()
{
    m_missing.clear();
    m_tables.clear();
    m_read.clear();
    m_columns.clear();
}

QList<db::LogicalDatabase> DatabaseCatalog::databasesInOrder() const
{
    QList<db::LogicalDatabase> order;
    for (const db::LogicalDatabase &ld : db::catalog::all()) {
        // The home database moves to the front and the others keep the catalogue's order, so a
        // bare name resolves to the home table first.
        if (ld.name == m_db.home())
            order.prepend(ld);
        else
            order.append(ld);
    }
    return order;
}

// The tables and views of one logical database, once; m_tables keeps the
// home database first, then the catalogue's order.
void DatabaseCatalog::readDatabase(const db::LogicalDatabase &ld)
{
    if (m_read.contains(ld.name))
        return;
    m_read.insert(ld.name);
    QList<TableInfo> found;
    const QString home = m_db.home();
    if (m_db.engine() == db::Engine::SQLite) {
        // Reads one SQLite schema. A key of several columns arrives as "A,B" and is left empty,
        // because a join here equates a single column; a lone "KalaSN" becomes the key.
        auto readSchema = [&](const QString &schema) {
            // The schema names come from the fixed catalogue, never from input.
            const db::RecordSet rs = m_db.query(
                QStringLiteral(
                    "SELECT m.name AS tname, m.type AS ttype,"
                    " (SELECT group_concat(p.name) FROM pragma_table_info(m.name, '%1') p WHERE p.pk > 0) AS pk"
                    " FROM %1.sqlite_master m WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%'")
                    .arg(schema));
            for (int r = 0; r < rs.rowCount(); ++r) {
                TableInfo t;
                t.name = rs.text(r, u"tname");
                t.database = ld.name;
                t.isView = rs.text(r, u"ttype") == QLatin1String("view");
                const QString pk = rs.text(r, u"pk");
                if (!pk.contains(u','))
                    t.key = pk;
                found << finish(t);
            }
        };
        // The home database is the connection's main schema; the others are addressed by their own
        // name as schema.
        readSchema(ld.name == home ? QStringLiteral("main") : ld.name);
        // Views over other databases live as TEMP views of the connection.
        if (ld.name == home)
            readSchema(QStringLiteral("temp"));
    } else {
        // The server's own catalogue: tables, views and their one-column
        // primary keys in the database's schema.
        const db::RecordSet rs = m_db.query(
            QStringLiteral("SELECT c.relname AS tname, CASE WHEN c.relkind = 'v' THEN 1 ELSE 0 END AS isview,"
                           " (SELECT string_agg(CAST(a.attname AS VARCHAR(64)), ',') FROM pg_constraint k"
                           "   JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)"
                           "   WHERE k.conrelid = c.oid AND k.contype = 'p') AS pk"
                           " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                           " WHERE n.nspname = ? AND c.relkind IN ('r', 'p', 'v', 'f')"),
            {ld.schema().toLower()});
        for (int r = 0; r < rs.rowCount(); ++r) {
            TableInfo t;
            t.name = rs.text(r, u"tname");
            t.database = ld.name;
            t.isView = rs.integer(r, u"isview") == 1;
            const QString pk = rs.text(r, u"pk");
            // As with SQLite, a comma marks a key of several columns, which is not recorded.
            if (!pk.contains(u','))
                t.key = pk;
            found << finish(t);
        }
    }
    // In the order of the databases: the new ones go before those of any
    // database that comes later.
    const QList<db::LogicalDatabase> order = databasesInOrder();
    // The place of a database in the search order; one that is not in the list ranks after all
    // others.
    auto rank = [&](const QString &database) {
        for (int i = 0; i < order.size(); ++i)
            if (order.at(i).name == database)
                return i;
        return int(order.size());
    };
    const int mine = rank(ld.name);
    qsizetype at = 0;
    // Databases may be read out of order, for instance when a qualified name asks for a later one
    // first. With the order Home, Anbar and Anbar already read, Home ranks 0 against 1, so its
    // tables go in at position 0.
    while (at < m_tables.size() && rank(m_tables.at(at).database) <= mine)
        ++at;
    for (const TableInfo &t : std::as_const(found))
        m_tables.insert(at++, t);
}

// Settles how SQL must write the table. A name the connection maps elsewhere takes the mapped
// form; otherwise a home table stays bare and one from Anbar becomes "Anbar.aKala".
TableInfo DatabaseCatalog::finish(TableInfo t) const
{
    if (m_qualify) {
        const QString mapped = m_qualify(t.name);
        if (!sameName(mapped, t.name)) {
            t.sqlName = mapped;
            return t;
        }
    }
    t.sqlName = t.database == m_db.home() ? t.name : t.database + u'.' + t.name;
    return t;
}

std::optional<TableInfo> DatabaseCatalog::find(const QString &name)
{
    const auto [database, bare] = splitName(name);
    // Searches only what is already in m_tables, so readDatabase must run for that database first.
    auto in = [&](const QString &db, const QString &table) -> std::optional<TableInfo> {
        for (const TableInfo &t : m_tables) {
            if (sameName(t.database, db) && sameName(t.name, table))
                return t;
        }
        return std::nullopt;
    };
    const QList<db::LogicalDatabase> order = databasesInOrder();
    if (database.isEmpty() && m_qualify) {
        // A table the connection maps to another database is looked for there.
        const QString mapped = m_qualify(bare);
        // A mapping that returns the same name means there is none. If the mapped table is not
        // found in its database, the ordinary search below still runs.
        if (!sameName(mapped, bare)) {
            const auto [mdb, mbare] = splitName(mapped);
            for (const db::LogicalDatabase &ld : order) {
                if (sameName(ld.name, mdb)) {
                    readDatabase(ld);
                    if (auto t = in(ld.name, mbare))
                        return t;
                }
            }
        }
    }
    // The databases are read as a name needs them: the one it names, else
    // the home database first, then the others in order.
    for (const db::LogicalDatabase &ld : order) {
        // A qualified name is looked for only in its own database; if no database bears that name,
        // nothing is read and the result is empty.
        if (!database.isEmpty() && !sameName(ld.name, database))
            continue;
        readDatabase(ld);
        if (auto t = in(ld.name, bare))
            return t;
    }
    return std::nullopt;
}

std::optional<TableInfo> DatabaseCatalog::table(const QString &name)
{
    // Runs even for a name remembered as missing, so a table created since is found once some
    // other miss has caused a reload.
    if (auto t = find(name))
        return t;
    // The prefix keeps table names apart from the key columns that tableKeyedBy records in the
    // same set under "k:".
    const QString missKey = QStringLiteral("t:") + name.toLower();
    if (m_missing.contains(missKey))
        return std::nullopt;
    // reload() also empties m_missing. Without putting the copy back, two missing names asked for
    // in turn would each forget the other and reload every time.
    const QSet<QString> missing = m_missing;
    reload();
    m_missing = missing;
    auto t = find(name);
    if (!t)
        m_missing.insert(missKey);
    return t;
}

// Stops at the first database that has a match, so later ones may stay unread. Views are passed
// over and only a single-column primary key can match. A miss is handled as in table(): one
// reload, then remembered.
std::optional<TableInfo> DatabaseCatalog::tableKeyedBy(const QString &keyColumn)
{
    auto searchInOrder = [&]() -> std::optional<TableInfo> {
        // The home database's table first: the databases are read in order
        // until one has it.
        for (const db::LogicalDatabase &ld : databasesInOrder()) {
            readDatabase(ld);
            for (const TableInfo &t : m_tables) {
                if (t.database == ld.name && !t.isView && !t.key.isEmpty() && sameName(t.key, keyColumn))
                    return t;
            }
        }
        return std::nullopt;
    };
    if (auto t = searchInOrder())
        return t;
    const QString missKey = QStringLiteral("k:") + keyColumn.toLower();
    if (m_missing.contains(missKey))
        return std::nullopt;
    const QSet<QString> missing = m_missing;
    reload();
    m_missing = missing;
    auto t = searchInOrder();
    if (!t)
        m_missing.insert(missKey);
    return t;
}

QStringList DatabaseCatalog::columns(const QString &name)
{
    // Resolved before the cache is searched, because table() may reload and clear m_columns.
    const std::optional<TableInfo> t = table(name);
    if (!t)
        return {};
    // Built from the resolved table, so "aKala" and "Anbar.aKala" share one entry when they mean
    // the same table.
    const QString cacheKey = (t->database + u'.' + t->name).toLower();
    const auto it = m_columns.constFind(cacheKey);
    if (it != m_columns.cend())
        return *it;
    QStringList cols;
    if (m_db.engine() == db::Engine::SQLite) {
        QString schema = t->database == m_db.home() ? QStringLiteral("main") : t->database;
        db::RecordSet rs =
            m_db.query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), {t->name, schema});
        // A home view that stands in the temp schema has no columns under main, so an empty answer
        // is tried again there.
        if (rs.isEmpty() && t->database == m_db.home())
            rs = m_db.query(QStringLiteral("SELECT name FROM pragma_table_info(?, 'temp') ORDER BY cid"), {t->name});
        for (int r = 0; r < rs.rowCount(); ++r)
            cols << rs.text(r, u"name");
    } else {
        // Without a catalogue entry for the database the "public" schema is read. The query leaves
        // out system columns, which have numbers below 1, and dropped ones.
        const db::LogicalDatabase *ld = db::catalog::find(t->database);
        const db::RecordSet rs = m_db.query(
            QStringLiteral("SELECT a.attname AS column_name FROM pg_attribute a"
                           " JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                           " WHERE n.nspname = ? AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped"
                           " ORDER BY a.attnum"),
            {ld ? ld->schema().toLower() : QStringLiteral("public"), t->name});
        for (int r = 0; r < rs.rowCount(); ++r)
            cols << rs.text(r, u"column_name");
    }
    // An empty list is kept too and stays until the next reload.
    m_columns.insert(cacheKey, cols);
    return cols;
}

// The returned reference holds until a later call drops or rebuilds this connection's entry.
DatabaseCatalog &DatabaseCatalog::of(Connection &connection)
{
    struct Entry {
        QPointer<Connection> connection;
        db::Database *database = nullptr;
        std::unique_ptr<DatabaseCatalog> catalog;
    };
    static std::map<const Connection *, Entry> cache;
    // Forget connections that are gone.
    for (auto it = cache.begin(); it != cache.end();) {
        // The QPointer turns null when its connection is destroyed. Removing such entries before
        // the lookup matters because a new connection may get the same address and would otherwise
        // meet the old catalog.
        if (!it->second.connection)
            it = cache.erase(it);
        else
            ++it;
    }
    Entry &e = cache[&connection];
    db::Database &database = connection.db();
    // A new entry has no catalog yet. One whose connection now returns another Database object is
    // rebuilt, since the old catalog holds a reference to the former one.
    if (!e.catalog || e.database != &database || e.connection != &connection) {
        e.connection = &connection;
        e.database = &database;
        Connection *c = &connection;
        e.catalog = std::make_unique<DatabaseCatalog>(database, [c](const QString &t) { return c->QualifiedTable(t); });
    }
    return *e.catalog;
}

} // namespace rowkit
