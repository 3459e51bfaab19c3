// Opening a big list: a data view over 100,000 rows (with a lookup join, a
// date and a number column) against a bare QSqlQueryModel with a QTableView
// over the same query. "FirstRows" is the time until the first screen of rows
// is painted, "AllRows" until every row is loaded and its cells read. The
// counter peak_rss_mb is the process's peak resident memory: run one
// benchmark per process to read it (--benchmark_filter=...); BM_Baseline
// gives the peak of the set-up alone.
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=56543 user=postgres"
// runs the same on PostgreSQL (a database kelvandar_bench is made and dropped).

#include "db/Database.h"
#include "db/SchemaLoader.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/RowModel.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

double memoryMb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void adminExec(const db::ServerInfo &s, const QString &sql)
{
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_admin"));
        d.setHostName(s.host);
        d.setPort(s.port);
        d.setUserName(s.user);
        d.setDatabaseName(QStringLiteral("postgres"));
        if (!d.open())
            qFatal("%s", qPrintable(d.lastError().text()));
        QSqlQuery q(d);
        q.exec(sql);
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));
}

struct Site {
    QTemporaryDir dir;
    db::ServerInfo server;
    std::unique_ptr<rowkit::Connection> connection;
    QString sql;
    QVariantList params;

    Site()
    {
        const QString pg = qEnvironmentVariable("KELVANDAR_BENCH_PG");
        if (pg.isEmpty()) {
            server.engine = db::Engine::SQLite;
            server.folder = dir.path();
        } else {
            server.engine = db::Engine::PostgreSQL;
            server.host = QStringLiteral("127.0.0.1");
            server.user = QStringLiteral("postgres");
            for (const QString &part : pg.split(u' ', Qt::SkipEmptyParts)) {
                const QString k = part.section(u'=', 0, 0), v = part.section(u'=', 1);
                if (k == QLatin1String("host")) server.host = v;
                else if (k == QLatin1String("port")) server.port = v.toInt();
                else if (k == QLatin1String("user")) server.user = v;
            }
            server.database = QStringLiteral("kelvandar_bench");
            adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS kelvandar_bench"));
            adminExec(server, QStringLiteral("CREATE DATABASE kelvandar_bench"));
        }
        db::SchemaLoader::upgrade(server);
        connection = std::make_unique<rowkit::Connection>(server.serverText(), QStringLiteral("Kelvandar"),
                                                          server.user, server.password);
        if (!connection->OpenConnection())
            qFatal("%s", qPrintable(connection->LastError()));
        db::Database &d = connection->db();
        d.exec(QStringLiteral("CREATE TABLE tBenchGorooh (BenchGoroohSN NUMERIC(19,4) PRIMARY KEY, Dsc VARCHAR(100))"));
        d.exec(QStringLiteral("CREATE TABLE tBenchKala (BenchKalaSN NUMERIC(19,4) PRIMARY KEY,"
                              " BenchGoroohID NUMERIC(19,4), Code INTEGER, Dsc VARCHAR(100), Tedad NUMERIC(19,4),"
                              " Date VARCHAR(8))"));
        const bool sqlite = server.engine == db::Engine::SQLite;
        const QString series = sqlite
            ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            : QString();
        const QString from = sqlite ? QStringLiteral(" FROM n") : QStringLiteral(" FROM generate_series(1, %1) AS n(i)");
        d.exec(series.arg(100) + QStringLiteral("INSERT INTO tBenchGorooh SELECT i + 0.101, 'گروه ' || i") + from.arg(100));
        d.exec(series.arg(kRows)
               + QStringLiteral("INSERT INTO tBenchKala SELECT i + 0.101, (i % 100) + 1.101, i, 'كالاي شماره ' || i,"
                                " i * 1.25, '1405' || '0' || ((i % 9) + 1) || '1' || (i % 10)")
               + from.arg(kRows));
    }
    ~Site()
    {
        connection.reset();
        if (server.engine == db::Engine::PostgreSQL)
            adminExec(server, QStringLiteral("DROP DATABASE IF EXISTS kelvandar_bench"));
    }
};

Site &site()
{
    static Site s;
    return s;
}

struct Screen {
    QWidget window;
    QWidget *grid;
    Screen()
    {
        window.resize(900, 700);
        auto *l = new QVBoxLayout(&window);
        grid = new QWidget(&window);
        l->addWidget(grid);
    }
};

void buildView(rowkit::CDataView &v, QWidget *grid)
{
    v.Init(grid, nullptr, nullptr, nullptr, 127);
    v.SetTableName(QStringLiteral("tBenchKala"));
    v.SetSQLOrderBy(QStringLiteral("tBenchKala.Code"));
    v.Fields().Add(QStringLiteral("BenchKalaSN"), QString(), 1);
    v.Fields().Add(QStringLiteral("Code"));
    v.Fields().Add(QStringLiteral("Dsc"));
    v.Fields().Add(QStringLiteral("BenchGoroohID->Dsc as Gorooh"));
    v.Fields().Add(QStringLiteral("Tedad"))->SetFormat(QStringLiteral("#,#.##"));
    v.Fields().Add(QStringLiteral("Date"), QString(), 2);
}

// The query the view runs, for the bare model.
void learnQuery()
{
    Site &s = site();
    if (!s.sql.isEmpty())
        return;
    Screen screen;
    rowkit::CDataView v(s.connection.get());
    buildView(v, screen.grid);
    v.Refresh();
    s.sql = v.Sql();
    s.params = v.SqlParams();
}

void BM_Baseline(benchmark::State &state)
{
    learnQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(site().sql.size());
    state.counters["peak_rss_mb"] = memoryMb("VmHWM:");
}
BENCHMARK(BM_Baseline);

void BM_FirstRows_DataView(benchmark::State &state)
{
    Site &s = site();
    for (auto _ : state) {
        Screen screen;
        rowkit::CDataView v(s.connection.get());
        buildView(v, screen.grid);
        screen.window.show();
        v.Refresh();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(v.Grid()->LoadedRows());
    }
    state.counters["peak_rss_mb"] = memoryMb("VmHWM:");
}
BENCHMARK(BM_FirstRows_DataView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FirstRows_QSqlQueryModel(benchmark::State &state)
{
    learnQuery();
    Site &s = site();
    db::Database &d = s.connection->db();
    for (auto _ : state) {
        Screen screen;
        QSqlQueryModel model;
        QSqlQuery q(d.handle());
        q.prepare(s.sql);
        for (const QVariant &p : s.params)
            q.addBindValue(d.toSqlValue(p));
        q.exec();
        model.setQuery(std::move(q));
        auto *view = new QTableView(screen.grid);
        view->setModel(&model);
        screen.window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["peak_rss_mb"] = memoryMb("VmHWM:");
}
BENCHMARK(BM_FirstRows_QSqlQueryModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AllRows_DataView(benchmark::State &state)
{
    Site &s = site();
    for (auto _ : state) {
        Screen screen;
        rowkit::CDataView v(s.connection.get());
        buildView(v, screen.grid);
        screen.window.show();
        v.Refresh();
        if (v.Grid()->Rows() != kRows + 1)
            state.SkipWithError("rows missing");
        // What a list shows: every cell's text read once.
        QAbstractItemModel *model = v.Grid()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                benchmark::DoNotOptimize(model->index(r, c).data().toString());
    }
    state.counters["peak_rss_mb"] = memoryMb("VmHWM:");
}
BENCHMARK(BM_AllRows_DataView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AllRows_QSqlQueryModel(benchmark::State &state)
{
    learnQuery();
    Site &s = site();
    db::Database &d = s.connection->db();
    for (auto _ : state) {
        Screen screen;
        QSqlQueryModel model;
        QSqlQuery q(d.handle());
        q.prepare(s.sql);
        for (const QVariant &p : s.params)
            q.addBindValue(d.toSqlValue(p));
        q.exec();
        model.setQuery(std::move(q));
        auto *view = new QTableView(screen.grid);
        view->setModel(&model);
        screen.window.show();
        while (model.canFetchMore())
            model.fetchMore();
        // What a list shows: every cell's text read once.
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.index(r, c).data().toString());
        if (model.rowCount() != kRows)
            state.SkipWithError("rows missing");
    }
    state.counters["peak_rss_mb"] = memoryMb("VmHWM:");
}
BENCHMARK(BM_AllRows_QSqlQueryModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    site();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
