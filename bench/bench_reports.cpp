// Reports' heavy paths, each against a reference doing the same work
// plainly:
//   ExportGridXlsx  a long grid (10,000 and 100,000 rows of twelve columns)
//                   written to .xlsx, rows streamed to disk, against the same
//                   cells written straight to libxlsxwriter in constant-memory
//                   mode (bench/run.sh also compares the peak memory of the
//                   100,000 rows: flat as rows grow);
//   RenderListPdf   a 1,000-row list laid out by the report engine and
//                   written as PDF, against the same cells drawn straight
//                   with QPainter on a QPdfWriter, row under row, a page
//                   after as many rows as the engine put on one.
// The grid makes its cells when asked: the writers are measured, not the
// data behind them. Each pair ends with its time ratio; the counter
// peak_rss_mb is the process's peak resident memory (run one benchmark per
// process to read it, as bench/run.sh does).

#include "support/BigList.h"
#include "support/StraightWorkbook.h"
#include "support/Compare.h"

#include "platform/reporting/PagePainter.h"
#include "platform/reporting/Renderer.h"
#include "reports/GridPrint.h"
#include "reports/GridSource.h"
#include "reports/GridXlsx.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

// A grid that makes its cells when asked.
class GeneratedGrid : public reports::GridSource {
public:
    GeneratedGrid(int rows, int cols) : m_rows(rows), m_cols(cols) {}
    int rows() const override { return m_rows + 1; }
    int cols() const override { return m_cols; }
    int colDataType(int col) const override { return isNumber(col) ? 5 : 8; }
    QString text(int row, int col) const override
    {
        if (row == 0)
            return QStringLiteral("ستون %1").arg(col + 1);
        if (isNumber(col))
            return QString::number(row * 10 + col);
        return QStringLiteral("كالاي شماره %1 - %2").arg(row).arg(col);
    }
    QVariant value(int row, int col) const override
    {
        return row > 0 && isNumber(col) ? QVariant(row * 10.25 + col) : QVariant(text(row, col));
    }
    static bool isNumber(int col) { return col % 3 == 2; }

private:
    int m_rows;
    int m_cols;
};

void exportGrid(benchmark::State &state, int rows)
{
    const GeneratedGrid grid(rows, 12);
    QTemporaryDir dir;
    for (auto _ : state) {
        QString error;
        if (!reports::WriteGridXlsx(grid, dir.filePath(QStringLiteral("grid.xlsx")), {}, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["rows"] = rows;
    bench::notePeakMemory(state);
}
void BM_ExportGridXlsx10k(benchmark::State &state)
{
    exportGrid(state, 10000);
}
void BM_ExportGridXlsx100k(benchmark::State &state)
{
    exportGrid(state, 100000);
}
BENCHMARK(BM_ExportGridXlsx10k)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_ExportGridXlsx100k)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

// The same cells straight into a constant-memory workbook: captions and
// texts right to left, numbers as numbers.
bool writeStraight(const GeneratedGrid &grid, const QString &path)
{
    bench::StraightWorkbook book(path);
    if (!book.ok())
        return false;
    lxw_worksheet *sheet = book.sheet;
    lxw_format *text = book.text;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.cols(); ++c) {
            if (r > 0 && GeneratedGrid::isNumber(c))
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), grid.value(r, c).toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), grid.text(r, c).toUtf8().constData(), text);
        }
    }
    return book.close();
}

void exportStraight(benchmark::State &state, int rows)
{
    const GeneratedGrid grid(rows, 12);
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!writeStraight(grid, dir.filePath(QStringLiteral("grid.xlsx"))))
            state.SkipWithError("the workbook was not written");
    }
    state.counters["rows"] = rows;
    bench::notePeakMemory(state);
}
void BM_ExportGridXlsx10k_Straight(benchmark::State &state)
{
    exportStraight(state, 10000);
}
void BM_ExportGridXlsx100k_Straight(benchmark::State &state)
{
    exportStraight(state, 100000);
}
BENCHMARK(BM_ExportGridXlsx10k_Straight)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_ExportGridXlsx100k_Straight)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

constexpr int kPdfRows = 1000;
constexpr int kPdfCols = 8;

reporting::PageSetup landscape()
{
    reporting::PageSetup page;
    page.orientation = reporting::Orientation::Landscape;
    page.setMargins(720);
    return page;
}

// How many pages the engine makes of the list: the reference breaks its
// pages to the same count.
int g_enginePages = 0;

void BM_RenderListPdf(benchmark::State &state)
{
    const GeneratedGrid grid(kPdfRows, kPdfCols);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        reports::GridPrintJob job = reports::makeGridPrint(grid, reports::GridTemplate::PrintGrid, landscape());
        const reporting::Document doc = reporting::Renderer::render(std::move(job.layout), std::move(job.rows));
        pages = doc.pageCount();
        QString error;
        if (!reporting::writePdf(doc, dir.filePath(QStringLiteral("list.pdf")), &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    g_enginePages = pages;
    state.counters["pages"] = pages;
    bench::notePeakMemory(state);
}
BENCHMARK(BM_RenderListPdf)->Unit(benchmark::kMillisecond)->MinTime(0.67)->Repetitions(bench::kInterleavedRepetitions);

// The cells drawn straight: a caption row, then the rows, right to left in
// equal columns, as many pages as the engine makes.
bool drawStraight(const GeneratedGrid &grid, int pages, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                  QPageLayout::Millimeter));
    pdf.setResolution(1440);
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    p.setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Noto Naskh Arabic"));
    font.setPointSizeF(9);
    p.setFont(font);
    const QRect page = p.viewport();
    const int rowHeight = QFontMetrics(font, &pdf).height() * 5 / 4;
    const int perPage = std::max(1, (grid.rows() - 1 + pages - 1) / std::max(1, pages));
    const int width = page.width() / grid.cols();
    int row = 1;
    for (int n = 0; n < pages && row < grid.rows(); ++n) {
        if (n > 0)
            pdf.newPage();
        int y = 0;
        auto line = [&](int r) {
            for (int c = 0; c < grid.cols(); ++c) {
                const QRect cell(page.width() - (c + 1) * width, y, width, rowHeight);
                p.drawText(cell, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, grid.text(r, c));
            }
            y += rowHeight;
        };
        line(0);
        for (int i = 0; i < perPage && row < grid.rows(); ++i)
            line(row++);
    }
    return p.end();
}

void BM_RenderListPdf_Straight(benchmark::State &state)
{
    const GeneratedGrid grid(kPdfRows, kPdfCols);
    if (g_enginePages == 0) {
        // Run alone: the engine's page count first, untimed.
        reports::GridPrintJob job = reports::makeGridPrint(grid, reports::GridTemplate::PrintGrid, landscape());
        g_enginePages = reporting::Renderer::render(std::move(job.layout), std::move(job.rows)).pageCount();
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!drawStraight(grid, g_enginePages, dir.filePath(QStringLiteral("list.pdf"))))
            state.SkipWithError("the PDF was not written");
    }
    state.counters["pages"] = g_enginePages;
    bench::notePeakMemory(state);
}
BENCHMARK(BM_RenderListPdf_Straight)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runAndCompare(argc, argv,
                                {{"BM_ExportGridXlsx10k", "BM_ExportGridXlsx10k_Straight", 1.5},
                                 {"BM_ExportGridXlsx100k", "BM_ExportGridXlsx100k_Straight", 1.5},
                                 {"BM_RenderListPdf", "BM_RenderListPdf_Straight", 2.0}});
}
