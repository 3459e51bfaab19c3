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
    return {t.left(dot).section(u'.', 0, 0), t.mid(dot + 1)};
}

} // namespace

// ---------------------------------------------------------------- MapCatalog

void MapCatalog::add(const TableInfo &info, const QStringList &columns)
{
    TableInfo t = info;
    if (t.sqlName.isEmpty())
        t.sqlName = t.database.isEmpty() ? t.name : t.database + u'.' + t.name;
    m_tables << t;
    if (!columns.isEmpty())
        m_columns.insert(t.name.toLower(), columns);
}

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

QStringList MapCatalog::columns(const QString &name)
{
    return m_columns.value(splitName(name).second.toLower());
}

// ----------------------------------------------------------- DatabaseCatalog

DatabaseCatalog::DatabaseCatalog(db::Database &db, std::function<QString(const QString &)> qualify)
    : m_db(db), m_qualify(std::move(qualify))
{
}

void DatabaseCatalog::reload()
{
    m_loaded = false;
    m_missing.clear();
    m_tables.clear();
    m_columns.clear();
}

void DatabaseCatalog::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_tables.clear();
    const QString home = m_db.home();
    QList<db::LogicalDatabase> order;
    for (const db::LogicalDatabase &ld : db::catalog::all()) {
        if (ld.name == home)
            order.prepend(ld);
        else
            order.append(ld);
    }

    if (m_db.engine() == db::Engine::SQLite) {
        auto readSchema = [&](const QString &schema, const QString &database) {
            // The schema names come from the fixed catalogue, never from input.
            const db::RecordSet rs = m_db.query(QStringLiteral(
                "SELECT m.name AS tname, m.type AS ttype,"
                " (SELECT group_concat(p.name) FROM pragma_table_info(m.name, '%1') p WHERE p.pk > 0) AS pk"
                " FROM %1.sqlite_master m WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%'")
                                                    .arg(schema));
            for (int r = 0; r < rs.rowCount(); ++r) {
                TableInfo t;
                t.name = rs.text(r, u"tname");
                t.database = database;
                t.isView = rs.text(r, u"ttype") == QLatin1String("view");
                const QString pk = rs.text(r, u"pk");
                if (!pk.contains(u','))
                    t.key = pk;
                m_tables << finish(t);
            }
        };
        for (const db::LogicalDatabase &ld : order)
            readSchema(ld.name == home ? QStringLiteral("main") : ld.name, ld.name);
        // Views over other databases live as TEMP views of the connection.
        readSchema(QStringLiteral("temp"), home);
    } else {
        QStringList schemas;
        QHash<QString, QString> databaseOf;
        for (const db::LogicalDatabase &ld : order) {
            schemas << ld.schema();
            databaseOf.insert(ld.schema().toLower(), ld.name);
        }
        QStringList marks;
        QVariantList params;
        for (const QString &s : schemas) {
            marks << QStringLiteral("?");
            params << s.toLower();
        }
        const db::RecordSet tables = m_db.query(
            QStringLiteral("SELECT table_schema, table_name, table_type FROM information_schema.tables"
                           " WHERE table_schema IN (%1)").arg(marks.join(u", ")), params);
        const db::RecordSet keys = m_db.query(
            QStringLiteral("SELECT tc.table_schema, tc.table_name, MIN(kcu.column_name) AS column_name,"
                           " COUNT(*) AS n"
                           " FROM information_schema.table_constraints tc"
                           " JOIN information_schema.key_column_usage kcu"
                           "   ON kcu.constraint_name = tc.constraint_name AND kcu.table_schema = tc.table_schema"
                           "  AND kcu.table_name = tc.table_name"
                           " WHERE tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema IN (%1)"
                           " GROUP BY tc.table_schema, tc.table_name").arg(marks.join(u", ")), params);
        QHash<QString, QString> keyOf;
        for (int r = 0; r < keys.rowCount(); ++r) {
            if (keys.integer(r, u"n") == 1)
                keyOf.insert(keys.text(r, u"table_schema") + u'.' + keys.text(r, u"table_name"),
                             keys.text(r, u"column_name"));
        }
        QList<TableInfo> found;
        for (int r = 0; r < tables.rowCount(); ++r) {
            TableInfo t;
            const QString schema = tables.text(r, u"table_schema");
            t.name = tables.text(r, u"table_name");
            t.database = databaseOf.value(schema.toLower());
            t.isView = tables.text(r, u"table_type") == QLatin1String("VIEW");
            t.key = keyOf.value(schema + u'.' + t.name);
            found << finish(t);
        }
        // Home database first, then the catalogue's order.
        for (const db::LogicalDatabase &ld : order) {
            for (const TableInfo &t : found) {
                if (t.database == ld.name)
                    m_tables << t;
            }
        }
    }
}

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

std::optional<TableInfo> DatabaseCatalog::find(const QString &name) const
{
    const auto [database, bare] = splitName(name);
    if (database.isEmpty() && m_qualify) {
        // A table the connection maps to another database is looked for there.
        const QString mapped = m_qualify(bare);
        if (!sameName(mapped, bare)) {
            const auto [mdb, mbare] = splitName(mapped);
            for (const TableInfo &t : m_tables) {
                if (sameName(t.name, mbare) && sameName(t.database, mdb))
                    return t;
            }
        }
    }
    for (const TableInfo &t : m_tables) {
        if (sameName(t.name, bare) && (database.isEmpty() || sameName(t.database, database)))
            return t;
    }
    return std::nullopt;
}

std::optional<TableInfo> DatabaseCatalog::table(const QString &name)
{
    load();
    if (auto t = find(name))
        return t;
    const QString missKey = QStringLiteral("t:") + name.toLower();
    if (m_missing.contains(missKey))
        return std::nullopt;
    const QSet<QString> missing = m_missing;
    reload();
    m_missing = missing;
    load();
    auto t = find(name);
    if (!t)
        m_missing.insert(missKey);
    return t;
}

std::optional<TableInfo> DatabaseCatalog::tableKeyedBy(const QString &keyColumn)
{
    load();
    auto search = [&]() -> std::optional<TableInfo> {
        for (const TableInfo &t : m_tables) {
            if (!t.isView && !t.key.isEmpty() && sameName(t.key, keyColumn))
                return t;
        }
        return std::nullopt;
    };
    if (auto t = search())
        return t;
    const QString missKey = QStringLiteral("k:") + keyColumn.toLower();
    if (m_missing.contains(missKey))
        return std::nullopt;
    const QSet<QString> missing = m_missing;
    reload();
    m_missing = missing;
    load();
    auto t = search();
    if (!t)
        m_missing.insert(missKey);
    return t;
}

QStringList DatabaseCatalog::columns(const QString &name)
{
    const std::optional<TableInfo> t = table(name);
    if (!t)
        return {};
    const QString cacheKey = (t->database + u'.' + t->name).toLower();
    const auto it = m_columns.constFind(cacheKey);
    if (it != m_columns.cend())
        return *it;
    QStringList cols;
    if (m_db.engine() == db::Engine::SQLite) {
        QString schema = t->database == m_db.home() ? QStringLiteral("main") : t->database;
        db::RecordSet rs = m_db.query(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"),
                                      {t->name, schema});
        if (rs.isEmpty() && t->database == m_db.home())
            rs = m_db.query(QStringLiteral("SELECT name FROM pragma_table_info(?, 'temp') ORDER BY cid"), {t->name});
        for (int r = 0; r < rs.rowCount(); ++r)
            cols << rs.text(r, u"name");
    } else {
        const db::LogicalDatabase *ld = db::catalog::find(t->database);
        const db::RecordSet rs = m_db.query(
            QStringLiteral("SELECT column_name FROM information_schema.columns"
                           " WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
            {ld ? ld->schema().toLower() : QStringLiteral("public"), t->name});
        for (int r = 0; r < rs.rowCount(); ++r)
            cols << rs.text(r, u"column_name");
    }
    m_columns.insert(cacheKey, cols);
    return cols;
}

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
        if (!it->second.connection)
            it = cache.erase(it);
        else
            ++it;
    }
    Entry &e = cache[&connection];
    db::Database &database = connection.db();
    if (!e.catalog || e.database != &database || e.connection != &connection) {
        e.connection = &connection;
        e.database = &database;
        Connection *c = &connection;
        e.catalog = std::make_unique<DatabaseCatalog>(database, [c](const QString &t) { return c->QualifiedTable(t); });
    }
    return *e.catalog;
}

} // namespace rowkit
