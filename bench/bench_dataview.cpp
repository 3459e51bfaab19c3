// Opening a big list: a data view over the 100,000-row list (a lookup join, a
// date and number columns) against a bare QSqlQueryModel with a QTableView
// over the same query, both filling the same screen through a layout.
//   FirstRows    until the first screen of rows is painted;
//   FirstOpen    the first screen of rows painted by a process that has
//                just opened its connection: the program is started again
//                for each iteration, and times itself from its open
//                connection to the painted rows (the catalogue the view
//                reads on a new connection included);
//   JumpToLast   the screen opened and the last row current and painted
//                (the view's "last" command; the bare model fetches every
//                row and selects the last);
//   ScrollToEnd  the screen opened, then the scroll bar dragged to the
//                bottom again and again until the last row shows (rows
//                arrive as the grid asks for them). The open is timed too,
//                as for JumpToLast: what the user waits for from the command
//                that opens the list to the last row painted. Without it the
//                pair compares unlike work on PostgreSQL, whose bare model
//                receives every row at its open and so only repaints here,
//                while the view reads then what it did not read at its open;
//   AllRows      the screen opened, every row loaded and every cell's text
//                read. The open is timed too, for the same reason: the bare
//                PostgreSQL model has every row in memory once open, the view
//                reads them from the server after it.
// Each pair ends with its time ratio. The counter peak_rss_mb is the
// process's peak resident memory: run one benchmark per process to read it;
// BM_Baseline gives the peak of the set-up alone. bench/run.sh does that and
// prints the memory ratios.

#include "support/BigList.h"

#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"

#include "db/Database.h"
#include "platform/rowkit/Connection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using bench::BigList;
using bench::Screen;

// A data view listing the big list on a shown screen.
struct ViewScreen {
    Screen screen;
    rowkit::CDataView view{&BigList::instance().connection()};
    ViewScreen()
    {
        BigList::buildView(view, screen.host);
        screen.window.show();
        view.Refresh();
        QCoreApplication::processEvents();
    }
    QAbstractItemView *grid() const { return view.Grid(); }
};

// The bare model and table in the same place.
struct BareScreen {
    Screen screen;
    QSqlQueryModel model;
    QTableView *table;
    BareScreen()
    {
        model.setQuery(BigList::instance().exec(false));
        table = new QTableView(screen.host);
        auto *layout = new QVBoxLayout(screen.host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        table->setModel(&model);
        screen.window.show();
        QCoreApplication::processEvents();
    }
    QAbstractItemView *grid() const { return table; }
};

// Drags the scroll bar to its bottom until the model has no more rows; false
// when rows stop arriving.
bool scrollToEnd(QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    QScrollBar *bar = view->verticalScrollBar();
    int still = 0;
    while (model->canFetchMore({})) {
        const int rows = model->rowCount();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        // At the bottom already: the bar's new range comes with the next
        // layout; the grid asks for rows when the bar reaches it.
        still = model->rowCount() == rows ? still + 1 : 0;
        if (still > 100)
            return false;
    }
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    return true;
}

void readEveryCell(const QAbstractItemModel &model)
{
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.index(r, c).data().toString());
}

template<class S>
void firstRows(benchmark::State &state)
{
    for (auto _ : state) {
        auto s = std::make_unique<S>();
        benchmark::DoNotOptimize(s->grid()->model()->rowCount());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    bench::notePeakMemory(state);
}

void BM_FirstRows_DataView(benchmark::State &state)
{
    firstRows<ViewScreen>(state);
}
void BM_FirstRows_QSqlQueryModel(benchmark::State &state)
{
    firstRows<BareScreen>(state);
}
BENCHMARK(BM_FirstRows_DataView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_FirstRows_QSqlQueryModel)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

// Runs `act` on a freshly opened screen, timing only `act`, or the opening
// too.
template<class S, class Act>
void onOpenScreen(benchmark::State &state, Act act, bool timeTheOpen = false)
{
    for (auto _ : state) {
        if (!timeTheOpen)
            state.PauseTiming();
        auto s = std::make_unique<S>();
        if (!timeTheOpen)
            state.ResumeTiming();
        if (!act(*s))
            state.SkipWithError("the last row was not reached");
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    bench::notePeakMemory(state);
}

// The first open in a new process. The child is this program again, told
// by the environment which side to open and where the list lives; it prints
// the nanoseconds from its open connection to the painted first screen.
const char *const kChildSide = "KELVANDAR_BENCH_FIRST_OPEN";
const char *const kChildServer = "KELVANDAR_BENCH_SERVER";
const char *const kChildUser = "KELVANDAR_BENCH_USER";
const char *const kChildSql = "KELVANDAR_BENCH_SQL";

int firstOpenChild(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString side = qEnvironmentVariable(kChildSide);
    const QString server = qEnvironmentVariable(kChildServer);
    const QString user = qEnvironmentVariable(kChildUser);
    QElapsedTimer timer;
    int rows = 0;
    if (side == u"view") {
        rowkit::Connection connection(server, QStringLiteral("Kelvandar"), user, QString());
        if (!connection.OpenConnection()) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(connection.LastError()));
            return 1;
        }
        timer.start();
        Screen screen;
        rowkit::CDataView view(&connection);
        BigList::buildView(view, screen.host);
        screen.window.show();
        view.Refresh();
        QCoreApplication::processEvents();
        rows = view.Grid()->model()->rowCount();
    } else {
        db::ServerInfo info = db::ServerInfo::fromServerText(server);
        info.user = user;
        std::unique_ptr<db::Database> d = db::Database::open(info, QStringLiteral("Kelvandar"));
        timer.start();
        Screen screen;
        QSqlQueryModel model;
        QSqlQuery q(d->handle());
        if (!q.exec(qEnvironmentVariable(kChildSql))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return 1;
        }
        model.setQuery(std::move(q));
        auto *table = new QTableView(screen.host);
        auto *layout = new QVBoxLayout(screen.host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        table->setModel(&model);
        screen.window.show();
        QCoreApplication::processEvents();
        rows = model.rowCount();
    }
    const qint64 elapsed = timer.nsecsElapsed();
    if (rows <= 0) {
        std::fprintf(stderr, "no rows shown\n");
        return 1;
    }
    std::printf("%lld\n", elapsed);
    return 0;
}

void firstOpen(benchmark::State &state, const char *side)
{
    BigList &list = BigList::instance();
    if (!list.params().isEmpty()) {
        state.SkipWithError("the list's query takes values; the child cannot bind them");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildSide), QString::fromLatin1(side));
    env.insert(QString::fromLatin1(kChildServer), list.server().serverText());
    env.insert(QString::fromLatin1(kChildUser), list.server().user);
    env.insert(QString::fromLatin1(kChildSql), list.sql());
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            child.kill();
            child.waitForFinished();
            state.SkipWithError(("the child failed: " + child.readAllStandardError().right(300)).constData());
            break;
        }
        bool ok = false;
        const qint64 ns = child.readAllStandardOutput().trimmed().split('\n').last().toLongLong(&ok);
        if (!ok) {
            state.SkipWithError("the child printed no time");
            break;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
}

void BM_FirstOpen_DataView(benchmark::State &state)
{
    firstOpen(state, "view");
}
void BM_FirstOpen_QSqlQueryModel(benchmark::State &state)
{
    firstOpen(state, "bare");
}
BENCHMARK(BM_FirstOpen_DataView)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_FirstOpen_QSqlQueryModel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Repetitions(bench::kInterleavedRepetitions);

bool lastRowCurrent(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    return current.isValid() && current.row() >= bench::kListRows - 1;
}

void BM_JumpToLast_DataView(benchmark::State &state)
{
    onOpenScreen<ViewScreen>(
        state,
        [](ViewScreen &s) {
            s.view.RunCommand(rowkit::cmdLast);
            QCoreApplication::processEvents();
            return s.view.CurrentRow() == bench::kListRows - 1;
        },
        true);
}

void BM_JumpToLast_QSqlQueryModel(benchmark::State &state)
{
    onOpenScreen<BareScreen>(
        state,
        [](BareScreen &s) {
            while (s.model.canFetchMore())
                s.model.fetchMore();
            s.table->setCurrentIndex(s.model.index(s.model.rowCount() - 1, 0));
            QCoreApplication::processEvents();
            return lastRowCurrent(s.table);
        },
        true);
}
BENCHMARK(BM_JumpToLast_DataView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_JumpToLast_QSqlQueryModel)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

template<class S>
void scrollToEndOf(benchmark::State &state)
{
    onOpenScreen<S>(
        state, [](S &s) { return scrollToEnd(s.grid()) && s.grid()->model()->rowCount() >= bench::kListRows; }, true);
}

void BM_ScrollToEnd_DataView(benchmark::State &state)
{
    scrollToEndOf<ViewScreen>(state);
}
void BM_ScrollToEnd_QSqlQueryModel(benchmark::State &state)
{
    scrollToEndOf<BareScreen>(state);
}
BENCHMARK(BM_ScrollToEnd_DataView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_ScrollToEnd_QSqlQueryModel)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

void BM_AllRows_DataView(benchmark::State &state)
{
    onOpenScreen<ViewScreen>(
        state,
        [](ViewScreen &s) {
            s.view.Grid()->fetchAll();
            readEveryCell(*s.view.Grid()->model());
            return s.view.DataRows() == bench::kListRows;
        },
        true);
}

void BM_AllRows_QSqlQueryModel(benchmark::State &state)
{
    onOpenScreen<BareScreen>(
        state,
        [](BareScreen &s) {
            while (s.model.canFetchMore())
                s.model.fetchMore();
            readEveryCell(s.model);
            return s.model.rowCount() == bench::kListRows;
        },
        true);
}
BENCHMARK(BM_AllRows_DataView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_AllRows_QSqlQueryModel)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildSide))
        return firstOpenChild(argc, argv);
    return bench::runOverBigList(argc, argv,
                                 {{"BM_FirstRows_DataView", "BM_FirstRows_QSqlQueryModel", 1.2},
                                  {"BM_FirstOpen_DataView", "BM_FirstOpen_QSqlQueryModel", 1.2, true},
                                  {"BM_JumpToLast_DataView", "BM_JumpToLast_QSqlQueryModel", 1.2},
                                  {"BM_ScrollToEnd_DataView", "BM_ScrollToEnd_QSqlQueryModel", 1.2},
                                  {"BM_AllRows_DataView", "BM_AllRows_QSqlQueryModel", 1.2}});
}
