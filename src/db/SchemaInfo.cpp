/*
 * Reads tables, columns and foreign keys from the engine's own catalogue and answers lookups from
 * a cache kept with the connection. Lookups by table name go through find(), which reads tables
 * one at a time until load() has read them all; both ways end in read(), which has one branch per
 * engine. d->byName and d->bare hold indexes into d->tables, so entries are only appended, or
 * dropped together with both maps. On PostgreSQL, folded names are turned back into the spelling
 * of the schema scripts. constraint() does not use the cache and queries each time.
 */
#include "db/SchemaInfo.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "db/SchemaLoader.h"
#include "db/SqlScript.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace db {

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ------------------------------------------------------------ spelling

// The spelling of tables and columns as the schema scripts write them, by
// lower-case "database.table" and "database.table.column".
class Spellings {
public:
    // Collects the names from the CREATE TABLE and ALTER TABLE ... ADD statements of every
    // module's scripts. A script that cannot be opened is passed over, and its names then come
    // back as the catalogue gives them.
    Spellings()
    {
        // The body is matched greedily up to the last closing bracket, so inner brackets, as in
        // "numeric(18, 2)", stay inside the captured text.
        static const QRegularExpression create(
            QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?([A-Za-z_]\\w*)\\s*\\((.*)\\)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression alterAdd(
            QStringLiteral("^\\s*ALTER\\s+TABLE\\s+([A-Za-z_]\\w*)\\s+ADD\\s+(?:COLUMN\\s+)?([A-Za-z_]\\w*)"),
            QRegularExpression::CaseInsensitiveOption);
        // Words that begin a table constraint instead of a column: without them "PRIMARY KEY (a,
        // b)" would be recorded as a column named PRIMARY.
        static const QSet<QString> notColumns = {QStringLiteral("constraint"), QStringLiteral("primary"),
                                                 QStringLiteral("unique"), QStringLiteral("foreign"),
                                                 QStringLiteral("check")};
        for (const SchemaLoader::Module &m : SchemaLoader::modules()) {
            for (const QString &path : m.scripts) {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(f.readAll());
                for (const QString &s : SqlScript::statements(text, Engine::PostgreSQL)) {
                    if (const auto c = create.match(s); c.hasMatch()) {
                        const QString table = c.captured(1);
                        addTable(m.database, table);
                        for (const QString &part : SqlScript::topLevelParts(c.captured(2))) {
                            // The first word of a part is the column name: "Title VARCHAR(50)"
                            // gives "Title".
                            const QString first =
                                part.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
                            if (!first.isEmpty() && !notColumns.contains(first.toLower()))
                                addColumn(m.database, table, first);
                        }
                    } else if (const auto a = alterAdd.match(s);
                               a.hasMatch() && !notColumns.contains(a.captured(2).toLower())) {
                        addColumn(m.database, a.captured(1), a.captured(2));
                    }
                }
            }
        }
    }

    // A name the scripts do not hold is returned as it was given, so callers always get a usable
    // name.
    QString table(const QString &database, const QString &table) const
    {
        return m_names.value(key(database, table), table);
    }
    QString column(const QString &database, const QString &table, const QString &column) const
    {
        return m_names.value(key(database, table) + u'.' + column.toLower(), column);
    }

private:
    static QString key(const QString &database, const QString &table)
    {
        return database.toLower() + u'.' + table.toLower();
    }
    void addTable(const QString &database, const QString &table) { m_names.insert(key(database, table), table); }
    void addColumn(const QString &database, const QString &table, const QString &column)
    {
        m_names.insert(key(database, table) + u'.' + column.toLower(), column);
    }
    QHash<QString, QString> m_names;
};

// The scripts are read once, on the first call, and the result is shared by all connections. Only
// the PostgreSQL branches call this, so a program running on SQLite alone does not pay for the
// reading.
const Spellings &spellings()
{
    static const Spellings s;
    return s;
}

ForeignKey::OnDelete onDeleteOf(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    // SQLite writes the action, PostgreSQL a letter.
    if (t == QLatin1String("CASCADE") || t == QLatin1String("C"))
        return ForeignKey::OnDelete::Cascade;
    if (t == QLatin1String("RESTRICT") || t == QLatin1String("R"))
        return ForeignKey::OnDelete::Restrict;
    if (t == QLatin1String("SET NULL") || t == QLatin1String("N"))
        return ForeignKey::OnDelete::SetNull;
    if (t == QLatin1String("SET DEFAULT") || t == QLatin1String("D"))
        return ForeignKey::OnDelete::SetDefault;
    // Reached by "NO ACTION", by PostgreSQL's letter "a" and by any text not listed above. This is
    // the strict side: an unknown action is treated as one that keeps the referred row.
    return ForeignKey::OnDelete::NoAction;
}

} // namespace

// ------------------------------------------------------------ the data

struct SchemaInfo::Table {
    QString database; // logical database ("Anbar")
    QString name;     // as spelled ("aKala")
    QString sqlName;  // as this connection names it ("Anbar.aKala" or "aKala")
    QList<ColumnInfo> columns;
    QList<ForeignKey> foreignKeys;
};

struct SchemaInfo::Data {
    bool loaded = false;        // every table read (home database first)
    QList<Table> tables;        // until then, those read one by one
    QHash<QString, int> byName; // lower-case "database.table" -> index
    QHash<QString, int> bare;   // until then: a bare name found in another database
    QSet<QString> missing;      // names not found even after reading again
};

SchemaInfo::SchemaInfo(Database &db) : m_db(db), d(std::make_unique<Data>()) {}

SchemaInfo::~SchemaInfo() = default;

// Each Database owns one SchemaInfo, made at the first call, so the returned reference lives no
// longer than the connection object.
SchemaInfo &SchemaInfo::of(Database &db)
{
    if (!db.m_schemaInfo)
        db.m_schemaInfo = std::make_unique<SchemaInfo>(db);
    return *db.m_schemaInfo;
}

// Sorts a declared type into text, decimal or integer by its name and takes the sizes from the
// brackets. "numeric(18, 2)" gives precision 18 and scale 2, "character varying(50)" gives text of
// length 50, and a type without brackets gives 0 for its sizes. A type that fits no branch keeps
// the defaults of ColumnInfo.
ColumnInfo SchemaInfo::parseType(const QString &declared)
{
    static const QRegularExpression args(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    ColumnInfo c;
    const QString t = declared.trimmed().toLower();
    const auto m = args.match(t);
    const int first = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int second = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    if (t.contains(QLatin1String("char")) || t.startsWith(QLatin1String("text")) || t.contains(QLatin1String("clob"))) {
        c.type = ColumnInfo::Type::Text;
        c.length = first;
    } else if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"))) {
        c.type = ColumnInfo::Type::Decimal;
        c.precision = first;
        c.scale = second;
    } else if (t.contains(QLatin1String("int"))) {
        c.type = ColumnInfo::Type::Integer;
    }
    return c;
}

// Forgets everything, including the names listed as missing; nothing is read until the next lookup
// asks for it.
void SchemaInfo::reload()
{
    d = std::make_unique<Data>();
}

void SchemaInfo::load()
{
    // Both index maps are emptied together with the table list, since their numbers would
    // otherwise point at other entries or past the end. The missing names are left as they are.
    // The empty table name passed to read() means every table.
    d->loaded = true;
    d->tables.clear();
    d->byName.clear();
    d->bare.clear();
    read(databasesInOrder(), QString());
}

QList<LogicalDatabase> SchemaInfo::databasesInOrder() const
{
    QList<LogicalDatabase> order = catalog::all();
    // The partition is stable: the home database moves to the front and the others keep their
    // catalogue order. find() tries databases in this order, so it decides which table a bare name
    // means when several databases have one.
    std::stable_partition(order.begin(), order.end(),
                          [&](const LogicalDatabase &l) { return same(l.name, m_db.home()); });
    return order;
}

// Reads one table and tells by the growth of d->tables whether it exists there. A table already in
// the list is refreshed in place and therefore gives false.
bool SchemaInfo::readOne(const LogicalDatabase &database, const QString &table)
{
    const qsizetype before = d->tables.size();
    read({database}, table);
    return d->tables.size() > before;
}

// Reads the tables of `databases` (all of them, or only the one named
// `onlyTable`) into d->tables, completing what is already there.
void SchemaInfo::read(const QList<LogicalDatabase> &databases, const QString &onlyTable)
{
    const QString home = m_db.home();
    const bool pg = m_db.engine() == Engine::PostgreSQL;
    // Only PostgreSQL folds names: SQLite gives them as the scripts wrote them.
    const Spellings *spelt = pg ? &spellings() : nullptr;
    const bool one = !onlyTable.isEmpty();

    // Finds the entry of a table or appends an empty one. With "Anbar" as home database, its aKala
    // gets the sqlName "aKala"; seen from another home it is "Anbar.aKala". The returned reference
    // points into d->tables and must not be used after a call that may append another entry.
    auto tableAt = [&](const QString &database, const QString &name) -> Table & {
        const QString spelled = pg ? spelt->table(database, name) : name;
        const QString k = database.toLower() + u'.' + spelled.toLower();
        auto it = d->byName.constFind(k);
        if (it == d->byName.cend()) {
            Table t;
            t.database = database;
            t.name = spelled;
            t.sqlName = same(database, home) ? spelled : database + u'.' + spelled;
            d->tables << t;
            it = d->byName.insert(k, int(d->tables.size()) - 1);
        }
        return d->tables[*it];
    };
    // Names a table without adding an entry for it. Referred tables are named this way because an
    // entry without columns would pass in find() for a table already read.
    auto sqlNameOf = [&](const QString &database, const QString &name) {
        const QString spelled = pg ? spelt->table(database, name) : name;
        return same(database, home) ? spelled : database + u'.' + spelled;
    };

    if (!pg) {
        for (const LogicalDatabase &ld : databases) {
            // The schema alias comes from the fixed catalogue, never from input.
            const QString schema = same(ld.name, home) ? QStringLiteral("main") : ld.name;
            const QString which = one ? QStringLiteral(" AND m.name = ? COLLATE NOCASE") : QString();
            QVariantList params{schema};
            if (one)
                params << onlyTable;
            const RecordSet cols = m_db.query(
                QStringLiteral("SELECT m.name AS tname, p.name AS cname, p.type AS ctype, p.\"notnull\" AS nn,"
                               " p.dflt_value AS dflt, p.pk AS pk"
                               " FROM %1.sqlite_master m JOIN pragma_table_info(m.name, ?) p"
                               " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'%2 ORDER BY m.name, p.cid")
                    .arg(schema, which),
                params);
            // Entries met in this pass. The first row of a table empties its old columns and keys,
            // so reading a table again replaces them instead of doubling them; the list then tells
            // the last step which tables to complete.
            QList<int> readNow;
            for (int r = 0; r < cols.rowCount(); ++r) {
                ColumnInfo c = parseType(cols.text(r, u"ctype"));
                c.name = cols.text(r, u"cname");
                c.notNull = cols.integer(r, u"nn") != 0;
                c.hasDefault = !cols.value(r, u"dflt").isNull();
                c.primaryKey = cols.integer(r, u"pk") > 0;
                Table &t = tableAt(ld.name, cols.text(r, u"tname"));
                const int at = d->byName.value(t.database.toLower() + u'.' + t.name.toLower());
                if (!readNow.contains(at)) {
                    readNow << at;
                    t.columns.clear();
                    t.foreignKeys.clear();
                }
                t.columns << c;
            }
            QVariantList fkParams{schema, schema};
            if (one)
                fkParams << onlyTable;
            const RecordSet fks = m_db.query(
                QStringLiteral("SELECT m.name AS tname, f.id AS fid, f.\"table\" AS rtable, f.\"from\" AS fcol,"
                               " f.\"to\" AS rcol, f.on_delete AS ondelete,"
                               " (SELECT COUNT(*) FROM pragma_foreign_key_list(m.name, ?) g WHERE g.id = f.id) AS n"
                               " FROM %1.sqlite_master m JOIN pragma_foreign_key_list(m.name, ?) f"
                               " WHERE m.type = 'table'%2 ORDER BY m.name, f.id")
                    .arg(schema, which),
                fkParams);
            for (int r = 0; r < fks.rowCount(); ++r) {
                if (fks.integer(r, u"n") != 1)
                    continue; // references of several columns name no single field
                ForeignKey k;
                Table &t = tableAt(ld.name, fks.text(r, u"tname"));
                k.table = t.sqlName;
                k.column = fks.text(r, u"fcol");
                k.refTable = fks.text(r, u"rtable"); // completed below: same database
                k.refColumn = fks.text(r, u"rcol");
                k.onDelete = onDeleteOf(fks.text(r, u"ondelete"));
                t.foreignKeys << k;
            }
            // A reference is to a table of the same file; "REFERENCES t" without
            // a column means t's primary key.
            for (const int at : std::as_const(readNow)) {
                // This waits until all columns of the file are in, because a referred table may
                // sort after the one that names it and its primary key would not be known yet.
                for (ForeignKey &k : d->tables[at].foreignKeys) {
                    const QString database = d->tables.at(at).database;
                    const auto it = d->byName.constFind(database.toLower() + u'.' + k.refTable.toLower());
                    if (it != d->byName.cend()) {
                        const Table &ref = d->tables.at(*it);
                        // The referred table takes the same form as Table::sqlName, which
                        // referencesTo() relies on when it compares the two.
                        k.refTable = ref.sqlName;
                        if (k.refColumn.isEmpty()) {
                            for (const ColumnInfo &c : ref.columns)
                                if (c.primaryKey)
                                    k.refColumn = c.name;
                        }
                        continue;
                    }
                    // The whole file has been read, so the referred table does not exist in it.
                    // SQLite accepts such a declaration, and the name is kept as declared.
                    if (!one) {
                        k.refTable = sqlNameOf(database, k.refTable);
                        continue;
                    }
                    // A table read alone: its referred table as the file spells
                    // it, with its key, without reading that table whole.
                    const RecordSet ref = m_db.query(
                        QStringLiteral("SELECT m.name AS tname, (SELECT MAX(p.name) FROM pragma_table_info(m.name, ?) p"
                                       " WHERE p.pk > 0) AS pk FROM %1.sqlite_master m"
                                       " WHERE m.type = 'table' AND m.name = ? COLLATE NOCASE")
                            .arg(schema),
                        {schema, k.refTable});
                    // No such table in the file: the key keeps its declared name, and refColumn
                    // may stay empty.
                    if (ref.isEmpty()) {
                        k.refTable = sqlNameOf(database, k.refTable);
                        continue;
                    }
                    k.refTable = sqlNameOf(database, ref.text(0, u"tname"));
                    if (k.refColumn.isEmpty())
                        k.refColumn = ref.text(0, u"pk");
                }
            }
        }
    } else {
        // One statement covers all the schemas, with one mark for each. Its rows carry only the
        // schema name, and databaseOf leads from that back to the logical database.
        QStringList marks;
        QVariantList schemas;
        QHash<QString, QString> databaseOf; // schema -> logical database
        for (const LogicalDatabase &ld : databases) {
            marks << QStringLiteral("?");
            schemas << ld.schema().toLower();
            databaseOf.insert(ld.schema().toLower(), ld.name);
        }
        const QString in = marks.join(u", ");
        // PostgreSQL keeps unquoted names in lower case.
        const QString which = one ? QStringLiteral(" AND c.relname = ?") : QString();
        QVariantList params = schemas;
        if (one)
            params << onlyTable.toLower();
        // Only ordinary and partitioned tables are read (relkind r and p), so a view is unknown
        // here. System columns have numbers below 1, and dropped columns stay in pg_attribute with
        // a flag, so both are filtered out. format_type() writes types as "numeric(18,2)", the
        // form parseType() takes apart.
        const RecordSet cols =
            m_db.query(QStringLiteral("SELECT n.nspname AS sch, c.relname AS tname, a.attname AS cname,"
                                      " format_type(a.atttypid, a.atttypmod) AS ctype,"
                                      " CASE WHEN a.attnotnull THEN 1 ELSE 0 END AS nn,"
                                      " CASE WHEN a.atthasdef THEN 1 ELSE 0 END AS dflt,"
                                      " CASE WHEN EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid"
                                      "   AND k.contype = 'p' AND a.attnum = ANY (k.conkey)) THEN 1 ELSE 0 END AS pk"
                                      " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                                      " JOIN pg_attribute a ON a.attrelid = c.oid"
                                      " WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped"
                                      " AND n.nspname IN (%1)%2 ORDER BY n.nspname, c.relname, a.attnum")
                           .arg(in, which),
                       params);
        // Serves as in the SQLite branch: the first row of a table clears what an earlier reading
        // left in its entry.
        QList<int> readNow;
        for (int r = 0; r < cols.rowCount(); ++r) {
            const QString database = databaseOf.value(cols.text(r, u"sch"));
            Table &t = tableAt(database, cols.text(r, u"tname"));
            const int at = d->byName.value(t.database.toLower() + u'.' + t.name.toLower());
            if (!readNow.contains(at)) {
                readNow << at;
                t.columns.clear();
                t.foreignKeys.clear();
            }
            ColumnInfo c = parseType(cols.text(r, u"ctype"));
            c.name = spelt->column(database, t.name, cols.text(r, u"cname"));
            c.notNull = cols.integer(r, u"nn") != 0;
            c.hasDefault = cols.integer(r, u"dflt") != 0;
            c.primaryKey = cols.integer(r, u"pk") != 0;
            t.columns << c;
        }
        const QString fkWhich = one ? QStringLiteral(" AND c.relname = ?") : QString();
        // Only keys of a single column are taken, so element 1 of conkey and confkey is the whole
        // key. The marks come in the same order as in the column query, schemas first and then the
        // table, which is why params is used again.
        const RecordSet fks = m_db.query(
            QStringLiteral("SELECT n.nspname AS sch, c.relname AS tname, a.attname AS cname,"
                           " rn.nspname AS rsch, rc.relname AS rtname, ra.attname AS rcname,"
                           " CAST(k.confdeltype AS VARCHAR(1)) AS ondelete"
                           " FROM pg_constraint k"
                           " JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                           " JOIN pg_class rc ON rc.oid = k.confrelid JOIN pg_namespace rn ON rn.oid = rc.relnamespace"
                           " JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1]"
                           " JOIN pg_attribute ra ON ra.attrelid = k.confrelid AND ra.attnum = k.confkey[1]"
                           " WHERE k.contype = 'f' AND cardinality(k.conkey) = 1 AND n.nspname IN (%1)%2"
                           " ORDER BY n.nspname, c.relname, k.conname")
                .arg(in, fkWhich),
            params);
        QHash<QString, QString> allDatabases; // the referred table may be in any of them
        for (const LogicalDatabase &ld : catalog::all())
            allDatabases.insert(ld.schema().toLower(), ld.name);
        for (int r = 0; r < fks.rowCount(); ++r) {
            const QString database = databaseOf.value(fks.text(r, u"sch"));
            const QString refDatabase = allDatabases.value(fks.text(r, u"rsch"));
            // The key refers to a schema outside the catalogue; it has no logical name to be
            // written with, so the key is left out.
            if (refDatabase.isEmpty())
                continue;
            Table &t = tableAt(database, fks.text(r, u"tname"));
            ForeignKey k;
            k.table = t.sqlName;
            k.column = spelt->column(database, t.name, fks.text(r, u"cname"));
            const QString refName = spelt->table(refDatabase, fks.text(r, u"rtname"));
            k.refTable = sqlNameOf(refDatabase, refName);
            k.refColumn = spelt->column(refDatabase, refName, fks.text(r, u"rcname"));
            k.onDelete = onDeleteOf(fks.text(r, u"ondelete"));
            t.foreignKeys << k;
        }
    }
}

// Looks in the cache first. Before the full reading, a miss reads the table alone from each
// database that may hold it, and then everything; after it, a miss reads everything once more
// unless the name is known to be missing. Case does not matter. The pointer goes into d->tables
// and holds only until the next reading, so the public methods return copies.
const SchemaInfo::Table *SchemaInfo::find(const QString &table)
{
    const QString t = table.trimmed();
    if (t.isEmpty())
        return nullptr;
    // The first part is the database and the last the table; parts between them are ignored.
    // "Anbar.x.aKala" gives "anbar" and "akala".
    const qsizetype dot = t.lastIndexOf(u'.');
    const QString bare = (dot < 0 ? t : t.mid(dot + 1)).toLower();
    const QString database = dot < 0 ? QString() : t.left(dot).section(u'.', 0, 0).toLower();
    auto lookup = [&]() -> const Table * {
        if (!database.isEmpty()) {
            const auto it = d->byName.constFind(database + u'.' + bare);
            return it == d->byName.cend() ? nullptr : &d->tables.at(*it);
        }
        // A bare name: the home database's table, else another's of that name.
        const auto own = d->byName.constFind(m_db.home().toLower() + u'.' + bare);
        if (own != d->byName.cend())
            return &d->tables.at(*own);
        // Until everything is read, finding the name in another database proves nothing: the home
        // database may have a table of that name not yet read. Only names that the search below
        // has settled, kept in d->bare, are answered here.
        if (!d->loaded) {
            const auto it = d->bare.constFind(bare);
            return it == d->bare.cend() ? nullptr : &d->tables.at(*it);
        }
        for (const Table &x : d->tables)
            if (x.name.toLower() == bare)
                return &x;
        return nullptr;
    };
    if (!d->loaded) {
        // Until something needs them all, a table is read alone when it is
        // first asked for: a new connection reads what its first screen uses.
        if (const Table *x = lookup())
            return x;
        for (const LogicalDatabase &ld : databasesInOrder()) {
            if (!database.isEmpty() && ld.name.toLower() != database)
                continue;
            // The search ends at the first database that has the table, so a bare name settles on
            // the home database if it can.
            if (readOne(ld, bare)) {
                // The entry is filed under "database.table", where a bare name would not find it;
                // this notes its index under the bare name too.
                if (database.isEmpty() && !same(ld.name, m_db.home()))
                    d->bare.insert(bare, d->byName.value(ld.name.toLower() + u'.' + bare));
                break;
            }
        }
        if (const Table *x = lookup())
            return x;
        // Not found alone: every table is read, once.
        load();
        const Table *x = lookup();
        // The full reading has just been done, so the name can be listed as missing without
        // another attempt.
        if (!x)
            d->missing.insert(t.toLower());
        return x;
    }
    if (const Table *x = lookup())
        return x;
    // Without this list, each question about an unknown name would read the whole catalogue again.
    // The cache is asked before it, so a name listed here is still found once a later reading
    // brings the table in.
    if (d->missing.contains(t.toLower()))
        return nullptr;
    // Made since the catalogue was read?
    QSet<QString> missing = d->missing;
    load();
    d->missing = missing;
    const Table *x = lookup();
    // One more full reading did not help, so later calls for this name stop at the list.
    if (!x)
        d->missing.insert(t.toLower());
    return x;
}

// An unknown table and a table without columns both give an empty list; tableName() tells them
// apart.
QList<ColumnInfo> SchemaInfo::columns(const QString &table)
{
    const Table *t = find(table);
    return t ? t->columns : QList<ColumnInfo>();
}

std::optional<ColumnInfo> SchemaInfo::column(const QString &table, const QString &column)
{
    if (const Table *t = find(table)) {
        for (const ColumnInfo &c : t->columns)
            if (same(c.name, column))
                return c;
    }
    return std::nullopt;
}

QList<ForeignKey> SchemaInfo::foreignKeysOf(const QString &table)
{
    const Table *t = find(table);
    return t ? t->foreignKeys : QList<ForeignKey>();
}

// Goes through the keys of all tables and picks those that name this one, including keys of the
// table to itself. An unknown table gives an empty list.
QList<ForeignKey> SchemaInfo::referencesTo(const QString &table)
{
    // Any table may refer to it: every table is read.
    if (!d->loaded)
        load();
    // find() may read everything again, so it has to come before the loop below: a reading during
    // the loop would replace the list being walked.
    const Table *t = find(table);
    if (!t)
        return {};
    QList<ForeignKey> out;
    for (const Table &x : d->tables) {
        for (const ForeignKey &k : x.foreignKeys)
            if (same(k.refTable, t->sqlName))
                out << k;
    }
    return out;
}

// Gives the name to use in SQL on this connection. The result is empty when the table does not
// exist, so it also serves as a test for that.
QString SchemaInfo::tableName(const QString &table)
{
    const Table *t = find(table);
    return t ? t->sqlName : QString();
}

// Leads from the name of an index or constraint to its table and columns. An empty name, or one
// not found, gives nullopt.
std::optional<SchemaInfo::Constraint> SchemaInfo::constraint(const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    Constraint c;
    if (m_db.engine() == Engine::PostgreSQL) {
        QStringList marks;
        QVariantList params{name.trimmed().toLower()};
        QHash<QString, QString> databaseOf;
        for (const LogicalDatabase &ld : catalog::all()) {
            marks << QStringLiteral("?");
            params << ld.schema().toLower();
            databaseOf.insert(ld.schema().toLower(), ld.name);
        }
        // The name and the schemas are needed in both halves of the UNION, so the whole list is
        // bound twice: with three databases, four values become eight.
        const QVariantList both = params + params;
        // The first half finds indexes, among them those PostgreSQL makes for primary keys and
        // unique constraints. The second adds check and foreign key constraints, which have no
        // index of their own.
        const RecordSet rs = m_db.query(
            QStringLiteral("SELECT n.nspname AS sch, t.relname AS tname, a.attname AS cname"
                           " FROM pg_class i JOIN pg_index x ON x.indexrelid = i.oid"
                           " JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
                           " JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY (x.indkey)"
                           " WHERE i.relname = ? AND n.nspname IN (%1)"
                           " UNION ALL"
                           " SELECT n.nspname, t.relname, a.attname"
                           " FROM pg_constraint k JOIN pg_class t ON t.oid = k.conrelid"
                           " JOIN pg_namespace n ON n.oid = t.relnamespace"
                           " JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = ANY (k.conkey)"
                           " WHERE k.conname = ? AND k.contype IN ('c', 'f') AND n.nspname IN (%1)")
                .arg(marks.join(u", ")),
            both);
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString database = databaseOf.value(rs.text(r, u"sch"));
            const QString table = spellings().table(database, rs.text(r, u"tname"));
            if (c.table.isEmpty())
                c.table = same(database, m_db.home()) ? table : database + u'.' + table;
            const QString col = spellings().column(database, table, rs.text(r, u"cname"));
            if (!c.columns.contains(col))
                c.columns << col;
        }
    } else {
        // Here only indexes can be found by name: SQLite gives check and foreign key constraints
        // no row in sqlite_master, so their names end in nullopt. Ordering by seqno keeps the
        // columns as the index has them.
        for (const LogicalDatabase &ld : catalog::all()) {
            const QString schema = same(ld.name, m_db.home()) ? QStringLiteral("main") : ld.name;
            const RecordSet rs =
                m_db.query(QStringLiteral("SELECT m.tbl_name AS tname, i.name AS cname FROM %1.sqlite_master m"
                                          " JOIN pragma_index_info(m.name, ?) i"
                                          " WHERE m.type = 'index' AND m.name = ? COLLATE NOCASE ORDER BY i.seqno")
                               .arg(schema),
                           {schema, name.trimmed()});
            for (int r = 0; r < rs.rowCount(); ++r) {
                if (c.table.isEmpty())
                    c.table = same(ld.name, m_db.home()) ? rs.text(r, u"tname") : ld.name + u'.' + rs.text(r, u"tname");
                c.columns << rs.text(r, u"cname");
            }
            // The first database that has the index decides; going on could mix in columns of
            // another index with the same name.
            if (!c.table.isEmpty())
                break;
        }
    }
    if (c.table.isEmpty())
        return std::nullopt;
    return c;
}

} // namespace db
