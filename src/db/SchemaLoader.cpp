#include "db/SchemaLoader.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "db/DomainConstraints.h"
#include "db/LockHolder.h"
#include "db/SchemaInfo.h"
#include "db/SiteFiles.h"
#include "db/SqlFunctions.h"
#include "db/SqlScript.h"
#include "db/TableRebuild.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace db::SchemaLoader {

namespace {

// Folders of the foundation first, then the subsystems in the order they
// build on each other; anything else after them by name.
const QStringList kOrder = {
    QStringLiteral("db"),         QStringLiteral("platform"),
    QStringLiteral("shell"),      QStringLiteral("framework"),
    QStringLiteral("reports"),    QStringLiteral("suppliers"),
    QStringLiteral("requests"),   QStringLiteral("warehouse_requests"),
    QStringLiteral("permits"),    QStringLiteral("orders"),
    QStringLiteral("invoices"),   QStringLiteral("payments"),
    QStringLiteral("structures"),
};

int rank(const QString &path)
{
    const QString top = path.section(u'/', 0, 0);
    const int i = int(kOrder.indexOf(top));
    return i < 0 ? int(kOrder.size()) : i;
}

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("فايل %1 خوانده نشد").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString checksum(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void ensureBaseTables(Database &d)
{
    d.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion ("
                          " Module VARCHAR(200) NOT NULL PRIMARY KEY,"
                          " Version INTEGER NOT NULL,"
                          " Checksum VARCHAR(64))"));
    d.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS KeySerials ("
                          " TableName VARCHAR(128) NOT NULL,"
                          " FractionUnits INTEGER NOT NULL,"
                          " LastSerial BIGINT NOT NULL,"
                          " PRIMARY KEY (TableName, FractionUnits))"));
}

void setVersion(Database &d, const QString &module, int version, const QString &sum)
{
    d.exec(QStringLiteral("DELETE FROM SchemaVersion WHERE Module = ?"), {module});
    d.exec(QStringLiteral("INSERT INTO SchemaVersion (Module, Version, Checksum) VALUES (?, ?, ?)"),
           {module, version, sum});
}

QStringList viewNames(const QStringList &statements)
{
    // A view the main database keeps in a neighbour's schema is named with
    // it ("Common.vw_RptMjd").
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &s : statements) {
        const auto m = re.match(s);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

void applyModules(Database &d, const QList<Module> &mods)
{
    for (const Module &m : mods) {
        const QVariant cur = d.scalar(QStringLiteral("SELECT Version FROM SchemaVersion WHERE Module = ?"), {m.path});
        const int applied = cur.isValid() ? cur.toInt() : 0;
        for (auto it = m.scripts.cbegin(); it != m.scripts.cend(); ++it) {
            if (it.key() <= applied)
                continue;
            runScript(d, SqlScript::statements(readResource(it.value()), d.engine()),
                      [&] { setVersion(d, m.path, it.key(), QString()); });
        }
    }
}

// The texts of the modules' views.sql files, in their order.
QStringList viewsTexts(const QList<Module> &mods)
{
    QStringList texts;
    for (const Module &m : mods)
        if (!m.views.isEmpty())
            texts << readResource(m.views);
    return texts;
}

// What the database records of its permanent views: the checksum of all
// their texts together.
QString viewsChecksum(const QStringList &texts)
{
    return checksum(texts.join(QString()));
}

// Permanent views: re-created when the text of any views.sql changed.
void applyViews(Database &d, const QList<Module> &mods)
{
    const QStringList texts = viewsTexts(mods);
    const QString sum = viewsChecksum(texts);
    const QVariant stored =
        d.scalar(QStringLiteral("SELECT Checksum FROM SchemaVersion WHERE Module = ?"), {QStringLiteral("views")});
    if (stored.isValid() && stored.toString() == sum)
        return;
    QStringList statements;
    for (const QString &text : texts)
        statements += SqlScript::statements(text, d.engine());
    Transaction t(d);
    const QStringList names = viewNames(statements);
    for (auto it = names.crbegin(); it != names.crend(); ++it)
        d.exec(d.engine() == Engine::PostgreSQL ? QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(*it)
                                                : QStringLiteral("DROP VIEW IF EXISTS %1").arg(*it));
    for (const QString &s : statements)
        d.exec(s);
    setVersion(d, QStringLiteral("views"), 1, sum);
    t.commit();
}

// The modules whose scripts run in `ld`.
QList<Module> modulesOf(const QList<Module> &mods, const LogicalDatabase &ld)
{
    QList<Module> own;
    for (const Module &m : mods)
        if (m.database.compare(ld.name, Qt::CaseInsensitive) == 0)
            own << m;
    return own;
}

// Whether `ld` keeps permanent views: every database on PostgreSQL; on
// SQLite the neighbours only (the main database's views are TEMP views).
bool keepsViews(const LogicalDatabase &ld, Engine engine)
{
    return !ld.isMain || engine == Engine::PostgreSQL;
}

// PostgreSQL: the SQL functions' definitions are recorded in the main
// database under this name with the checksum of their texts.
const QString kFunctions = QStringLiteral("functions");

QString functionsChecksum()
{
    QString all;
    for (const SqlFunctions::Function &f : SqlFunctions::all())
        all += f.postgresDefinition;
    return checksum(all);
}

// A database's SchemaVersion table as the main connection reaches it.
QString versionTable(const LogicalDatabase &ld)
{
    // The name comes from the fixed catalogue.
    return ld.isMain ? QStringLiteral("SchemaVersion") : ld.name + QStringLiteral(".SchemaVersion");
}

} // namespace

QList<Module> modules()
{
    QMap<QString, Module> byPath;
    static const QRegularExpression versioned(QStringLiteral("^schema_(\\d+)\\.sql$"));
    QDirIterator it(QStringLiteral(":/sql"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = file.mid(QStringLiteral(":/sql/").size());
        const QString dir = rel.section(u'/', 0, -2);
        const QString name = rel.section(u'/', -1);
        int version = 0;
        bool isViews = false;
        if (name == QLatin1String("schema.sql"))
            version = 1;
        else if (const auto m = versioned.match(name); m.hasMatch())
            version = m.captured(1).toInt();
        else if (name == QLatin1String("views.sql"))
            isViews = true;
        else
            continue;
        Module &mod = byPath[dir];
        mod.path = dir;
        if (dir.startsWith(QLatin1String("db/neighbours/")))
            mod.database = dir.section(u'/', 2, 2);
        else
            mod.database = QString::fromLatin1(catalog::MainDatabase);
        if (isViews)
            mod.views = file;
        else
            mod.scripts.insert(version, file);
    }
    QList<Module> list = byPath.values();
    std::stable_sort(list.begin(), list.end(), [](const Module &a, const Module &b) {
        const int ra = rank(a.path), rb = rank(b.path);
        return ra != rb ? ra < rb : a.path < b.path;
    });
    return list;
}

void runScript(Database &d, const QStringList &statements, const std::function<void()> &more)
{
    // SQLite adds a constraint by rebuilding the table: the rows of other
    // tables that refer to it must not go with the old one.
    const bool rebuilds = d.engine() == Engine::SQLite
        && std::any_of(statements.cbegin(), statements.cend(), TableRebuild::addsConstraint);
    // Inside a transaction SQLite would keep enforcing them, and the old
    // table's drop would delete what refers to it.
    if (rebuilds && d.transactionDepth() > 0)
        throw DbError(QStringLiteral("ساختار جدول در ميان تراكنش ديگري تغيير داده نمي شود"));
    if (rebuilds)
        d.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        Transaction t(d);
        for (const QString &s : statements) {
            if (rebuilds && TableRebuild::addsConstraint(s))
                TableRebuild::addConstraint(d, s);
            else
                d.exec(s);
        }
        if (more)
            more();
        t.commit();
    } catch (...) {
        if (rebuilds)
            d.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    if (rebuilds)
        d.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    SchemaInfo::of(d).reload();
}

namespace {

// A table another workstation holds is waited for as a save waits for a
// row (the database asks meanwhile who holds it), not without limit.
void waitAtMost(Database &d, const ServerInfo &server)
{
    if (server.engine == Engine::PostgreSQL && server.lockWaitSeconds > 0)
        d.exec(QStringLiteral("SET lock_timeout = %1").arg(server.lockWaitSeconds * 1000));
}

} // namespace

bool upgrade(const ServerInfo &server)
{
    const QList<Module> mods = modules();
    bool mainWasNew = false;
    std::unique_ptr<Database> lockHolder;
    // What another workstation holds (a list open on a view the upgrade
    // makes again, a save under way) is waited for as a save waits for it:
    // then the start says which workstation holds it and ends, its upgrade
    // rolled back, for the next start to do.
    try {
        if (server.engine == Engine::PostgreSQL) {
            // One workstation upgrades at a time; the others wait for it.
            lockHolder = Database::open(server, QString::fromLatin1(catalog::MainDatabase), false);
            lockHolder->query(QStringLiteral("SELECT pg_advisory_lock(58219)"));
            waitAtMost(*lockHolder, server);
            for (const LogicalDatabase &ld : catalog::all())
                lockHolder->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(ld.schema()));
            SqlFunctions::createOnPostgres(*lockHolder);
        }
        // Neighbours first: the main database's scripts may read them.
        QList<LogicalDatabase> order = catalog::all();
        std::stable_partition(order.begin(), order.end(), [](const LogicalDatabase &l) { return !l.isMain; });
        for (const LogicalDatabase &ld : order) {
            auto d = Database::open(server, ld.name, false);
            waitAtMost(*d, server);
            ensureBaseTables(*d);
            const QList<Module> own = modulesOf(mods, ld);
            if (ld.isMain)
                mainWasNew = d->scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaVersion")).toInt() == 0;
            applyModules(*d, own);
            if (keepsViews(ld, server.engine))
                applyViews(*d, own);
            if (ld.isMain)
                DomainConstraints::apply(*d);
            // The main database, brought up last, records every database the
            // site now has: a later start tells a lost file from a new one.
            if (ld.isMain)
                SiteFiles::record(*d);
        }
        if (lockHolder) {
            setVersion(*lockHolder, kFunctions, 1, functionsChecksum());
            lockHolder->query(QStringLiteral("SELECT pg_advisory_unlock(58219)"));
        }
    } catch (const DbError &e) {
        if (!e.isHeldElsewhere() || server.engine != Engine::PostgreSQL)
            throw;
        const Holder holder = lastHolder();
        DbError held(heldWhileUpgradingMessage(holder.user, holder.workstation));
        held.setRefusal(RefusalKind::Lock);
        throw held;
    }
    return mainWasNew;
}

bool isCurrent(Database &main)
{
    const QList<Module> mods = modules();
    try {
        for (const LogicalDatabase &ld : catalog::all()) {
            QHash<QString, std::pair<int, QString>> stored;
            const RecordSet rs =
                main.query(QStringLiteral("SELECT Module, Version, Checksum FROM %1").arg(versionTable(ld)));
            for (int r = 0; r < rs.rowCount(); ++r)
                stored.insert(rs.text(r, u"Module"), {int(rs.integer(r, u"Version")), rs.text(r, u"Checksum")});
            const QList<Module> own = modulesOf(mods, ld);
            for (const Module &m : own) {
                if (!m.scripts.isEmpty() && stored.value(m.path, {0, QString()}).first < m.scripts.lastKey())
                    return false;
            }
            if (keepsViews(ld, main.engine())) {
                const auto views = stored.constFind(QStringLiteral("views"));
                if (views == stored.cend() || views->second != viewsChecksum(viewsTexts(own)))
                    return false;
            }
            if (ld.isMain) {
                const auto domains = stored.constFind(DomainConstraints::moduleName());
                if (domains == stored.cend() || domains->second != DomainConstraints::checksum(main.engine()))
                    return false;
            }
            if (ld.isMain && main.engine() == Engine::PostgreSQL) {
                const auto functions = stored.constFind(kFunctions);
                if (functions == stored.cend() || functions->second != functionsChecksum())
                    return false;
            }
        }
        if (!SiteFiles::recordsEvery(main))
            return false;
    } catch (const DbError &) {
        // A database or its version table missing: the upgrade makes them.
        return false;
    }
    return true;
}

QString fingerprint(Engine engine)
{
    const QList<Module> mods = modules();
    QString text;
    for (const Module &m : mods)
        if (!m.scripts.isEmpty())
            text += QStringLiteral("%1 %2 %3\n").arg(m.path, m.database).arg(m.scripts.lastKey());
    for (const LogicalDatabase &ld : catalog::all())
        if (keepsViews(ld, engine))
            text += QStringLiteral("views %1 %2\n").arg(ld.name, viewsChecksum(viewsTexts(modulesOf(mods, ld))));
    text += DomainConstraints::moduleName() + u' ' + DomainConstraints::checksum(engine) + u'\n';
    if (engine == Engine::PostgreSQL)
        text += kFunctions + u' ' + functionsChecksum();
    // The databases a site has are recorded in it (SiteFiles).
    for (const LogicalDatabase &ld : catalog::all())
        text += QStringLiteral("database %1\n").arg(ld.name);
    return checksum(text);
}

void createTempViews(Database &db)
{
    if (db.engine() != Engine::SQLite || !catalog::find(db.home())->isMain)
        return;
    static const QStringList statements = [] {
        static const QRegularExpression createView(QStringLiteral("^\\s*CREATE\\s+VIEW\\s+"),
                                                   QRegularExpression::CaseInsensitiveOption);
        QStringList out;
        for (const Module &m : modules()) {
            if (m.views.isEmpty() || m.database != QLatin1String(catalog::MainDatabase))
                continue;
            for (QString s : SqlScript::statements(readResource(m.views), Engine::SQLite)) {
                s.replace(createView, QStringLiteral("CREATE TEMP VIEW "));
                out << s;
            }
        }
        return out;
    }();
    for (const QString &s : statements)
        db.exec(s);
}

} // namespace db::SchemaLoader
