#include "support/TestDb.h"

#include "db/DemoData.h"
#include "db/SchemaLoader.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <map>

namespace testsupport {

namespace {

bool adminExec(const db::ServerInfo &s, const QString &sql, const QVariantList &params = {})
{
    const QString name = QStringLiteral("kel_test_admin");
    bool row = false;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(s.host);
        d.setPort(s.port);
        d.setUserName(s.user);
        d.setPassword(s.password);
        d.setDatabaseName(QStringLiteral("postgres"));
        if (!d.open())
            qFatal("PostgreSQL test server not reachable: %s", qPrintable(d.lastError().text()));
        QSqlQuery q(d);
        // Statements of databases and roles take no values and are sent
        // as they are; a read with values is prepared.
        bool ok = false;
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant &p : params)
                q.addBindValue(p);
            ok = q.exec();
        }
        if (!ok)
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        row = q.isSelect() && q.next();
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return row;
}

} // namespace

bool TestDb::adminStatement(const db::ServerInfo &server, const QString &sql, const QVariantList &params)
{
    return adminExec(server, sql, params);
}

db::ServerInfo TestDb::postgresFromEnvironment(bool *present)
{
    db::ServerInfo s;
    const QString env = qEnvironmentVariable("KELVANDAR_TEST_PG").trimmed();
    *present = !env.isEmpty();
    if (!*present)
        return s;
    s.engine = db::Engine::PostgreSQL;
    s.host = QStringLiteral("127.0.0.1");
    s.user = QStringLiteral("postgres");
    for (const QString &part : env.split(u' ', Qt::SkipEmptyParts)) {
        const QString k = part.section(u'=', 0, 0).toLower();
        const QString v = part.section(u'=', 1);
        if (k == QLatin1String("host"))
            s.host = v;
        else if (k == QLatin1String("port"))
            s.port = v.toInt();
        else if (k == QLatin1String("user"))
            s.user = v;
        else if (k == QLatin1String("password"))
            s.password = v;
    }
    return s;
}

namespace {

// The schema and demo data are loaded once per test program, into a site of
// its own; every TestDb after the first is a copy of it. Loading the schema is
// most of a new site's cost, and a copy is the same site byte for byte. The
// demo data's dates follow the day it is written on, so a test that moves the
// clock gets a template of that day.
struct SiteTemplate {
    db::ServerInfo server;
    QTemporaryDir dir; // SQLite
    bool ready = false;
};

std::map<QString, std::unique_ptr<SiteTemplate>> &siteTemplates()
{
    static std::map<QString, std::unique_ptr<SiteTemplate>> templates;
    return templates;
}

SiteTemplate *siteTemplate(bool withDemoData)
{
    const QString key = withDemoData ? os::Clock::today().toString(Qt::ISODate) : QStringLiteral("empty");
    std::unique_ptr<SiteTemplate> &t = siteTemplates()[key];
    if (!t)
        t = std::make_unique<SiteTemplate>();
    return t.get();
}

QString newPgName(const char *prefix)
{
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 0, 16);
}

void loadSite(const db::ServerInfo &server, bool withDemoData)
{
    try {
        db::SchemaLoader::upgrade(server);
        if (withDemoData) {
            auto d = db::Database::open(server, QStringLiteral("Kelvandar"));
            db::DemoData::apply(*d, true);
        }
    } catch (const db::DbError &e) {
        qFatal("test database not created: %s %s", qPrintable(e.message()), qPrintable(e.engineText()));
    }
}

// The template databases on the PostgreSQL server go with the program.
void dropPgTemplates()
{
    for (auto &[key, t] : siteTemplates()) {
        if (t->ready && t->server.engine == db::Engine::PostgreSQL)
            adminExec(t->server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t->server.database));
        t->ready = false;
    }
}

const SiteTemplate &readyTemplate(const db::ServerInfo &base, bool withDemoData)
{
    SiteTemplate *t = siteTemplate(withDemoData);
    if (t->ready)
        return *t;
    t->server = base;
    if (base.engine == db::Engine::PostgreSQL) {
        t->server.database = newPgName("ktt");
        adminExec(base, QStringLiteral("CREATE DATABASE %1").arg(t->server.database));
        static const bool dropAtExit = (qAddPostRoutine(dropPgTemplates), true);
        Q_UNUSED(dropAtExit);
    } else {
        if (!t->dir.isValid())
            qFatal("no temporary folder");
        t->server.folder = t->dir.path();
    }
    loadSite(t->server, withDemoData);
    // Every connection the loader opened is closed by now: a copy taken
    // from here on is a whole site.
    t->ready = true;
    return *t;
}

} // namespace

TestDb::TestDb(bool withDemoData)
{
    bool pg = false;
    m_server = postgresFromEnvironment(&pg);
    if (pg) {
        // The program's own login, as a site creates it.
        adminExec(m_server,
                  QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN SUPERUSER;"
                                 " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
    } else {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        m_server.engine = db::Engine::SQLite;
    }
    m_server.connectTimeoutSeconds = 20;
    // Workstations of a test that race for one thing wait for each other
    // generously on a loaded machine; a test of the wait itself sets its own.
    m_server.lockWaitSeconds = 20;
    const SiteTemplate &t = readyTemplate(m_server, withDemoData);
    if (pg) {
        m_pgDatabase = newPgName("kt");
        adminExec(m_server, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, t.server.database));
        m_server.database = m_pgDatabase;
    } else {
        m_server.folder = m_dir.path();
        const QDir from(t.server.folder);
        for (const QString &file : from.entryList(QDir::Files)) {
            if (!QFile::copy(from.filePath(file), QDir(m_server.folder).filePath(file)))
                qFatal("test database not copied: %s", qPrintable(file));
        }
    }
}

TestDb::~TestDb()
{
    m_main.reset();
    if (!m_pgDatabase.isEmpty())
        adminExec(m_server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
}

std::unique_ptr<db::Database> TestDb::open(const QString &home) const
{
    return db::Database::open(m_server, home);
}

std::unique_ptr<rowkit::Connection> TestDb::connection(const QString &home) const
{
    auto c = std::make_unique<rowkit::Connection>(m_server.serverText(), home, m_server.user, m_server.password);
    if (!c->OpenConnection())
        qFatal("test connection not opened: %s", qPrintable(c->LastError()));
    return c;
}

db::Database &TestDb::main()
{
    if (!m_main)
        m_main = open();
    return *m_main;
}

} // namespace testsupport
