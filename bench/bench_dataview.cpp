// Opening a big list: a data view over the 100,000-row list (a lookup join, a
// date and number columns) against a bare QSqlQueryModel with a QTableView
// over the same query, both filling the same screen through a layout.
//   FirstRows    until the first screen of rows is painted;
//   JumpToLast   from the first screen to the last row current and painted
//                (the view's "last" command; the bare model fetches every
//                row and selects the last);
//   ScrollToEnd  from the first screen, the scroll bar dragged to the bottom
//                again and again until the last row shows (rows arrive as
//                the grid asks for them);
//   AllRows      every row loaded and every cell's text read.
// Each pair ends with its time ratio. The counter peak_rss_mb is the
// process's peak resident memory: run one benchmark per process to read it;
// BM_Baseline gives the peak of the set-up alone. bench/run.sh does that and
// prints the memory ratios.

#include "support/BigList.h"

#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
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

void BM_FirstRows_DataView(benchmark::State &state) { firstRows<ViewScreen>(state); }
void BM_FirstRows_QSqlQueryModel(benchmark::State &state) { firstRows<BareScreen>(state); }
BENCHMARK(BM_FirstRows_DataView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstRows_QSqlQueryModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Runs `act` on a freshly opened screen, timing only `act`.
template<class S, class Act>
void onOpenScreen(benchmark::State &state, Act act)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<S>();
        state.ResumeTiming();
        if (!act(*s))
            state.SkipWithError("the last row was not reached");
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    bench::notePeakMemory(state);
}

bool lastRowCurrent(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    return current.isValid() && current.row() >= bench::kListRows - 1;
}

void BM_JumpToLast_DataView(benchmark::State &state)
{
    onOpenScreen<ViewScreen>(state, [](ViewScreen &s) {
        s.view.RunCommand(rowkit::cmdLast);
        QCoreApplication::processEvents();
        return s.view.CurrentRow() == bench::kListRows - 1;
    });
}

void BM_JumpToLast_QSqlQueryModel(benchmark::State &state)
{
    onOpenScreen<BareScreen>(state, [](BareScreen &s) {
        while (s.model.canFetchMore())
            s.model.fetchMore();
        s.table->setCurrentIndex(s.model.index(s.model.rowCount() - 1, 0));
        QCoreApplication::processEvents();
        return lastRowCurrent(s.table);
    });
}
BENCHMARK(BM_JumpToLast_DataView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JumpToLast_QSqlQueryModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

template<class S>
void scrollToEndOf(benchmark::State &state)
{
    onOpenScreen<S>(state, [](S &s) {
        return scrollToEnd(s.grid()) && s.grid()->model()->rowCount() >= bench::kListRows;
    });
}

void BM_ScrollToEnd_DataView(benchmark::State &state) { scrollToEndOf<ViewScreen>(state); }
void BM_ScrollToEnd_QSqlQueryModel(benchmark::State &state) { scrollToEndOf<BareScreen>(state); }
BENCHMARK(BM_ScrollToEnd_DataView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScrollToEnd_QSqlQueryModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AllRows_DataView(benchmark::State &state)
{
    onOpenScreen<ViewScreen>(state, [](ViewScreen &s) {
        s.view.Grid()->fetchAll();
        readEveryCell(*s.view.Grid()->model());
        return s.view.DataRows() == bench::kListRows;
    });
}

void BM_AllRows_QSqlQueryModel(benchmark::State &state)
{
    onOpenScreen<BareScreen>(state, [](BareScreen &s) {
        while (s.model.canFetchMore())
            s.model.fetchMore();
        readEveryCell(s.model);
        return s.model.rowCount() == bench::kListRows;
    });
}
BENCHMARK(BM_AllRows_DataView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AllRows_QSqlQueryModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOverBigList(argc, argv,
                                 {{"BM_FirstRows_DataView", "BM_FirstRows_QSqlQueryModel", 1.2},
                                  {"BM_JumpToLast_DataView", "BM_JumpToLast_QSqlQueryModel", 1.2},
                                  {"BM_ScrollToEnd_DataView", "BM_ScrollToEnd_QSqlQueryModel", 1.2},
                                  {"BM_AllRows_DataView", "BM_AllRows_QSqlQueryModel", 1.2}});
}
