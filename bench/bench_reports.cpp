// Reports' heavy paths: a long grid exported to .xlsx (rows streamed to disk,
// memory flat as rows grow) and a 1,000-row list laid out and written as PDF.
// Each benchmark reports the growth of the process's peak memory while it
// ran ("peak_growth_MB") and the peak itself ("peak_MB").

#include "platform/reporting/PagePainter.h"
#include "platform/reporting/Renderer.h"
#include "reports/GridPrint.h"
#include "reports/GridSource.h"
#include "reports/GridXlsx.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A grid that makes its cells when asked: the export is measured, not the
// data behind it.
class GeneratedGrid : public reports::GridSource {
public:
    GeneratedGrid(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    int rows() const override { return m_rows + 1; }
    int cols() const override { return m_cols; }
    int colDataType(int col) const override { return col % 3 == 2 ? 5 : 8; }
    QString text(int row, int col) const override
    {
        if (row == 0)
            return QStringLiteral("ستون %1").arg(col + 1);
        if (col % 3 == 2)
            return QString::number(row * 10 + col);
        return QStringLiteral("كالاي شماره %1 - %2").arg(row).arg(col);
    }
    QVariant value(int row, int col) const override
    {
        return row > 0 && col % 3 == 2 ? QVariant(row * 10.25 + col) : QVariant(text(row, col));
    }

private:
    int m_rows;
    int m_cols;
};

void BM_ExportGridXlsx(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const GeneratedGrid grid(rows, 12);
    QTemporaryDir dir;
    const double before = peakMegabytes();
    for (auto _ : state) {
        QString error;
        if (!reports::WriteGridXlsx(grid, dir.filePath(QStringLiteral("grid.xlsx")), {}, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_ExportGridXlsx)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RenderListPdf(benchmark::State &state)
{
    const GeneratedGrid grid(int(state.range(0)), 8);
    reporting::PageSetup page;
    page.orientation = reporting::Orientation::Landscape;
    page.setMargins(720);
    QTemporaryDir dir;
    const double before = peakMegabytes();
    int pages = 0;
    for (auto _ : state) {
        reports::GridPrintJob job = reports::makeGridPrint(grid, reports::GridTemplate::PrintGrid, page);
        const reporting::Document doc = reporting::Renderer::render(std::move(job.layout), std::move(job.rows));
        pages = doc.pageCount();
        QString error;
        if (!reporting::writePdf(doc, dir.filePath(QStringLiteral("list.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_RenderListPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
