#pragma once
// The long list the benchmarks share: a goods table of 100,000 rows with a
// lookup group, a date, a quantity, a price and some text columns, made once
// per process, and the data view that lists twelve of its columns.
//
// The benchmarks' sites are SQLite in a temporary folder, or, when
// KELVANDAR_BENCH_PG names a server ("host=127.0.0.1 port=55432
// user=postgres"), a database of their own there, dropped afterwards.

#include "support/Compare.h"

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <memory>

class QSqlQuery;

namespace benchmark {
class State;
}

namespace db {
class Database;
struct ServerInfo;
} // namespace db

namespace rowkit {
class CDataView;
class Connection;
} // namespace rowkit

namespace testsupport {
class TestDb;
}

namespace bench {

inline constexpr int kListRows = 100000;

// Makes the sites follow KELVANDAR_BENCH_PG (not the tests' setting). Call
// first in main.
void chooseServer();

class BigList {
public:
    // The list, made on first call.
    static BigList &instance();
    // Drops it (and a PostgreSQL site's database); call before main returns.
    static void release();
    ~BigList();

    rowkit::Connection &connection() { return *m_connection; }
    db::Database &db();
    // Where the list lives, for another process to open it.
    const db::ServerInfo &server() const;

    // Sets up `view` in `gridHost` to list the table's twelve shown columns
    // in code order.
    static void buildView(rowkit::CDataView &view, QWidget *gridHost);
    // The query such a view runs, with its values: what the bare baselines
    // read.
    const QString &sql();
    const QVariantList &params();
    // That query, executed forward-only or not.
    QSqlQuery exec(bool forwardOnly);

private:
    BigList();
    void learnQuery();

    std::unique_ptr<testsupport::TestDb> m_site;
    std::unique_ptr<rowkit::Connection> m_connection;
    QString m_sql;
    QVariantList m_params;
};

// A screen of a working size whose list host fills it through a layout: the
// data view's grid and a bare QTableView get the same room.
struct Screen {
    QWidget window;
    QWidget *host;
    Screen();
};

// The process's peak resident memory so far (VmHWM), in MB. It only grows:
// read it from a process that ran one benchmark.
double peakMemoryMb();
// Sets the benchmark's counter peak_rss_mb.
void notePeakMemory(benchmark::State &state);
// The main of a benchmark program over the list: an offscreen application,
// the list made, BM_Baseline (the list made and its query learned, nothing
// more: the peak memory the others' peaks are compared with), the selected
// benchmarks run and compared, the list dropped.
int runOverBigList(int argc, char **argv, const std::vector<Comparison> &comparisons);

} // namespace bench
