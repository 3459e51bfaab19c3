#include "support/TestDb.h"

#include "db/DemoData.h"
#include "db/SchemaLoader.h"
#include "platform/rowkit/Connection.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace testsupport {

namespace {

void adminExec(const db::ServerInfo &s, const QString &sql)
{
    const QString name = QStringLiteral("kel_test_admin");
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
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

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
        if (k == QLatin1String("host")) s.host = v;
        else if (k == QLatin1String("port")) s.port = v.toInt();
        else if (k == QLatin1String("user")) s.user = v;
        else if (k == QLatin1String("password")) s.password = v;
    }
    return s;
}

TestDb::TestDb(bool withDemoData)
{
    bool pg = false;
    m_server = postgresFromEnvironment(&pg);
    if (pg) {
        m_pgDatabase = QStringLiteral("kt_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 0, 16);
        adminExec(m_server, QStringLiteral("CREATE DATABASE %1").arg(m_pgDatabase));
        // The program's own login, as a site creates it.
        adminExec(m_server, QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN SUPERUSER;"
                                           " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        m_server.database = m_pgDatabase;
    } else {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        m_server.engine = db::Engine::SQLite;
        m_server.folder = m_dir.path();
    }
    m_server.connectTimeoutSeconds = 20;
    try {
        db::SchemaLoader::upgrade(m_server);
        if (withDemoData) {
            auto d = open();
            db::DemoData::apply(*d, true);
        }
    } catch (const db::DbError &e) {
        qFatal("test database not created: %s %s", qPrintable(e.message()), qPrintable(e.engineText()));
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
