// A list exported to .xlsx: the 100,000-row, twelve-column list saved from
// its data view as a screen saves it (the grid's file save, from the open
// list showing its first rows), against the same query read by a QSqlQuery
// and written straight to libxlsxwriter in constant-memory mode. The pair
// ends with its time ratio. The counter peak_rss_mb is the process's peak
// resident memory: run one benchmark per process to read it (bench/run.sh
// does, and prints the memory ratio); BM_Baseline gives the peak of the
// set-up alone.

#include "support/BigList.h"
#include "support/StraightWorkbook.h"

#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <xlsxwriter.h>

namespace {

using bench::BigList;

// The list's columns that hold numbers; the others are written as text.
bool isNumberColumn(const QString &name)
{
    for (const char *n : {"Code", "Tedad", "Fi", "Mablagh", "Vaziat"})
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The query's rows as a right-to-left sheet with a caption row; the key
// column stays out, as the grid hides it.
bool writeCursor(const QString &path)
{
    QSqlQuery q = BigList::instance().exec(true);
    const QSqlRecord record = q.record();
    QList<int> columns;
    QList<bool> numbers;
    for (int c = 0; c < record.count(); ++c) {
        if (record.fieldName(c).endsWith(QLatin1String("SN"), Qt::CaseInsensitive))
            continue;
        columns << c;
        numbers << isNumberColumn(record.fieldName(c));
    }
    bench::StraightWorkbook book(path);
    if (!book.ok())
        return false;
    lxw_worksheet *sheet = book.sheet;
    lxw_format *text = book.text;
    for (int i = 0; i < columns.size(); ++i)
        worksheet_write_string(sheet, 0, lxw_col_t(i), record.fieldName(columns[i]).toUtf8().constData(), text);
    lxw_row_t row = 1;
    while (q.next()) {
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(columns[i]);
            if (v.isNull())
                continue;
            if (numbers[i])
                worksheet_write_number(sheet, row, lxw_col_t(i), v.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, row, lxw_col_t(i), v.toString().toUtf8().constData(), text);
        }
        ++row;
    }
    return book.close() && row == lxw_row_t(bench::kListRows + 1);
}

void BM_ExportXlsx_DataView(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<bench::Screen>();
        auto view = std::make_unique<rowkit::CDataView>(&BigList::instance().connection());
        BigList::buildView(*view, screen->host);
        screen->window.show();
        view->Refresh();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!view->Grid()->SaveGrid(path))
            state.SkipWithError("the list was not saved");
        state.PauseTiming();
        view.reset();
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["file_mb"] = QFileInfo(path).size() / 1048576.0;
    bench::notePeakMemory(state);
}
BENCHMARK(BM_ExportXlsx_DataView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(bench::kInterleavedRepetitions);

void BM_ExportXlsx_Cursor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    BigList::instance().sql();
    for (auto _ : state) {
        if (!writeCursor(path))
            state.SkipWithError("the list was not saved");
    }
    state.counters["file_mb"] = QFileInfo(path).size() / 1048576.0;
    bench::notePeakMemory(state);
}
BENCHMARK(BM_ExportXlsx_Cursor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(bench::kInterleavedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOverBigList(argc, argv, {{"BM_ExportXlsx_DataView", "BM_ExportXlsx_Cursor", 1.2}});
}
