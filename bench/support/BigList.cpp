/*
 * Fills a test database with a list of kListRows goods in 100 groups and shares it among the
 * benchmarks of one process. The list is built on the first call of instance() and kept until
 * release(). A view over it is refreshed once to obtain the SQL text and parameters, which exec()
 * then runs directly, without the view. runOverBigList() fixes the order: server choice,
 * application, list, benchmarks, release.
 */
#include "support/BigList.h"

#include "support/TestDb.h"

#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace bench {

void chooseServer()
{
    // The test variable is cleared as well as set, so a value left in the environment cannot
    // decide the engine. This has to come before the first instance().
    if (qEnvironmentVariableIsSet("KELVANDAR_BENCH_PG"))
        qputenv("KELVANDAR_TEST_PG", qgetenv("KELVANDAR_BENCH_PG"));
    else
        qunsetenv("KELVANDAR_TEST_PG");
}

namespace {
std::unique_ptr<BigList> g_list;
}

BigList &BigList::instance()
{
    if (!g_list)
        g_list.reset(new BigList);
    return *g_list;
}

void BigList::release()
{
    g_list.reset();
}

BigList::BigList()
{
    m_site = std::make_unique<testsupport::TestDb>(false);
    m_connection = m_site->connection();
    const bool sqlite = !m_site->isPostgres();
    db::Database &d = db();
    d.exec(QStringLiteral("CREATE TABLE tBenchGorooh (BenchGoroohSN NUMERIC(19,4) PRIMARY KEY, Dsc VARCHAR(100))"));
    d.exec(QStringLiteral("CREATE TABLE tBenchKala (BenchKalaSN NUMERIC(19,4) PRIMARY KEY,"
                          " BenchGoroohID NUMERIC(19,4), Code INTEGER, Dsc VARCHAR(100), Tedad NUMERIC(19,4),"
                          " Vahed VARCHAR(20), Fi NUMERIC(19,4), Mablagh NUMERIC(19,4), Date VARCHAR(8),"
                          " Anbar VARCHAR(50), Shomareh VARCHAR(20), Vaziat SMALLINT, Tozih VARCHAR(200))"));
    // Rows from a number series, in one statement on either engine.
    const QString series = sqlite
        ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
        : QString();
    // On SQLite the count is already in the series that opens the statement, so both must be given
    // the same number.
    auto from = [sqlite](int count) {
        return sqlite ? QStringLiteral(" FROM n") : QStringLiteral(" FROM generate_series(1, %1) AS n(i)").arg(count);
    };
    d.exec(series.arg(100) + QStringLiteral("INSERT INTO tBenchGorooh SELECT i + 0.101, 'گروه ' || i") + from(100));
    // Row 250 gets group 51.101, quantity 312.5, price 4125, amount 1289062.5 and date 14050810.
    // The group keys run from 1.101 to 100.101, exactly those inserted above, so each row finds
    // its group. The date is eight digits for every i, as its column requires.
    d.exec(series.arg(kListRows)
           + QStringLiteral("INSERT INTO tBenchKala SELECT i + 0.101, (i % 100) + 1.101, i, 'كالاي شماره ' || i,"
                            " i * 1.25, 'عدد', 1000 + (i % 997) * 12.5, i * 1.25 * (1000 + (i % 997) * 12.5),"
                            " '1405' || '0' || ((i % 9) + 1) || '1' || (i % 10), 'انبار ' || (i % 7 + 1),"
                            " 'P-' || i, i % 5, 'شرح رديف ' || i || ' براي خريد'")
           + from(kListRows));
}

BigList::~BigList()
{
    // The connection is closed while the database it came from still exists.
    m_connection.reset();
}

db::Database &BigList::db()
{
    return m_connection->db();
}

const db::ServerInfo &BigList::server() const
{
    return m_site->server();
}

void BigList::buildView(rowkit::CDataView &view, QWidget *gridHost)
{
    view.Init(gridHost, nullptr, nullptr, nullptr, 127);
    view.SetTableName(QStringLiteral("tBenchKala"));
    view.SetSQLOrderBy(QStringLiteral("tBenchKala.Code"));
    rowkit::FieldCollection &f = view.Fields();
    f.Add(QStringLiteral("BenchKalaSN"), QString(), 1);
    f.Add(QStringLiteral("Code"));
    f.Add(QStringLiteral("Dsc"));
    f.Add(QStringLiteral("BenchGoroohID->Dsc as Gorooh"));
    f.Add(QStringLiteral("Tedad"))->SetFormat(QStringLiteral("#,#.##"));
    f.Add(QStringLiteral("Vahed"));
    f.Add(QStringLiteral("Fi"))->SetFormat(QStringLiteral("#,#"));
    f.Add(QStringLiteral("Mablagh"))->SetFormat(QStringLiteral("#,#"));
    f.Add(QStringLiteral("Date"), QString(), 2);
    f.Add(QStringLiteral("Anbar"));
    f.Add(QStringLiteral("Shomareh"));
    f.Add(QStringLiteral("Vaziat"));
    f.Add(QStringLiteral("Tozih"));
}

void BigList::learnQuery()
{
    // A filled m_sql marks the work as done, so the widgets and the refresh cost only the first
    // caller.
    if (!m_sql.isEmpty())
        return;
    Screen screen;
    // Declared after the screen, so the view is destroyed before the widget that hosts it.
    rowkit::CDataView view(m_connection.get());
    buildView(view, screen.host);
    view.Refresh();
    m_sql = view.Sql();
    m_params = view.SqlParams();
}

const QString &BigList::sql()
{
    learnQuery();
    return m_sql;
}

const QVariantList &BigList::params()
{
    learnQuery();
    return m_params;
}

QSqlQuery BigList::exec(bool forwardOnly)
{
    db::Database &d = db();
    QSqlQuery q(d.handle());
    // Qt wants this set before the query is executed.
    q.setForwardOnly(forwardOnly);
    q.prepare(sql());
    for (const QVariant &p : params())
        q.addBindValue(d.toSqlValue(p));
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q;
}

Screen::Screen()
{
    window.resize(1200, 800);
    auto *layout = new QVBoxLayout(&window);
    host = new QWidget(&window);
    layout->addWidget(host);
}

double peakMemoryMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray field("VmHWM:");
    for (const QByteArray &line : f.readAll().split('\n')) {
        // A line "VmHWM:   204800 kB" gives 200; without trimming, the first piece of the split
        // would be empty. The result is 0 where the file or field is absent.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void notePeakMemory(benchmark::State &state)
{
    state.counters["peak_rss_mb"] = peakMemoryMb();
}

int runOverBigList(int argc, char **argv, const std::vector<Comparison> &comparisons)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    chooseServer();
    QApplication app(argc, argv);
    // Built here so that filling the tables falls outside every timing.
    BigList::instance();
    // Does next to no work per iteration, so its peak shows the memory the process needs just to
    // hold the list and learn its query.
    benchmark::RegisterBenchmark("BM_Baseline", [](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(BigList::instance().sql().size());
        notePeakMemory(state);
    });
    const int code = runAndCompare(argc, argv, comparisons);
    // The list must go while the application object is still alive.
    BigList::release();
    return code;
}

} // namespace bench
