#include "reports/GridPrint.h"

#include "framework/Date_Module.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"

#include "db/Decimal.h"

QString gReportHeaderText;

namespace reports {

namespace {

constexpr double RowHeight = 330;
constexpr double HeaderHeight = 1000;
const QString CaptionColumn = QStringLiteral("__caption");

QString columnName(int i)
{
    return QStringLiteral("c%1").arg(i);
}

reporting::Align alignOf(int flexAlignment)
{
    if (flexAlignment >= 0 && flexAlignment <= 2)
        return reporting::Align::Trailing;   // the screen's left: the far end in a right-to-left list
    if (flexAlignment >= 3 && flexAlignment <= 5)
        return reporting::Align::Center;
    return reporting::Align::Leading;
}

QString printedText(const GridSource &grid, int row, int col)
{
    if (grid.colDataType(col) == 11 && row >= grid.fixedRows()) {
        const auto v = Decimal::fromVariant(grid.value(row, col));
        return v && !v->isZero() ? QStringLiteral("Y") : QString();
    }
    return grid.text(row, col);
}

} // namespace

QString shortToday()
{
    return Date_Module::CompactToSlashDate(Date_Module::TodayShamsi(QStringLiteral("SHORT")));
}

QString timeNow()
{
    return os::Clock::now().time().toString(QStringLiteral("HH:mm"));
}

QList<int> printedColumns(const GridSource &grid, GridTemplate kind)
{
    QList<int> columns;
    for (int c = grid.fixedCols(); c < grid.cols(); ++c) {
        if (!grid.isVisibleColumn(c))
            continue;
        const QString key = grid.colKey(c);
        if (key.contains(QLatin1String("HIDDEN"), Qt::CaseInsensitive))
            continue;
        if (kind == GridTemplate::GridPrint
            && (key.compare(QLatin1String("PPYear"), Qt::CaseInsensitive) == 0
                || key.compare(QLatin1String("BarnameTitleSN"), Qt::CaseInsensitive) == 0))
            continue;
        columns.append(c);
    }
    return columns;
}

GridPrintJob makeGridPrint(const GridSource &grid, GridTemplate kind, const reporting::PageSetup &page)
{
    const QList<int> columns = printedColumns(grid, kind);
    reporting::LayoutBuilder b(kind == GridTemplate::Public ? QStringLiteral("rptPublic")
                               : kind == GridTemplate::GridPrint ? QStringLiteral("dsrGridPrint")
                               : kind == GridTemplate::FlexTemplate ? QStringLiteral("rptMSFlexTemplate")
                                                                    : QStringLiteral("rptPrintGrid"));
    b.layout().page = page;
    const double fontSize = kind == GridTemplate::Public ? 8 : 9;
    b.fontSize(fontSize);

    // Column places from the right, then scaled down when wider than the paper.
    const double printWidth = b.printWidth();
    QList<double> widths, lefts;
    double position = 0;
    const double k = kind == GridTemplate::FlexTemplate && grid.width() > 0 ? printWidth / grid.width() : 1.0;
    for (int c : columns) {
        const double w = kind == GridTemplate::FlexTemplate ? grid.colWidth(c) * k : grid.colWidth(c) + 50;
        lefts.append(position);
        widths.append(w);
        position += w + 144 * k;
    }
    // A framed cell takes its column's gap as well: the columns keep their
    // places and the cells meet.
    for (qsizetype i = 0; i + 1 < widths.size(); ++i)
        widths[i] = lefts.at(i + 1) - lefts.at(i);
    double total = columns.isEmpty() ? 0 : position - 144 * k;
    if (total > printWidth) {
        const double fit = printWidth / total;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            lefts[i] *= fit;
            widths[i] *= fit;
        }
        total = printWidth;
    }
    const double blockWidth = columns.isEmpty() ? printWidth : total;

    auto header = b.pageHeader(kind == GridTemplate::Public ? HeaderHeight + RowHeight : HeaderHeight);
    header.label(QStringLiteral("lblTitle"), {0, 0, blockWidth, 400}, QString()).center().bold().size(fontSize + 3);
    header.label(QStringLiteral("lblHeaderText"), {0, 420, blockWidth, 300}, gReportHeaderText).center();
    header.label(QStringLiteral("lblDate"), {blockWidth - 1400, 0, 1400, 300}, QString())
        .align(reporting::Align::Trailing).noWrap();
    header.label(QStringLiteral("lblTime"), {blockWidth - 1400, 300, 1400, 300}, QString())
        .align(reporting::Align::Trailing).noWrap();
    if (kind == GridTemplate::Public)
        header.label(QStringLiteral("Label1"), {0, 720, blockWidth, 260}, QString()).center().bold();

    auto detail = b.detail(RowHeight);
    QStringList recordColumns{CaptionColumn};
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        recordColumns.append(columnName(c));
        detail.field(columnName(c), {lefts.at(i), 0, widths.at(i), RowHeight}, columnName(c))
            .border()
            .canGrow()
            .align(alignOf(grid.colAlignment(c)));
        if (kind == GridTemplate::Public)
            header.label(QStringLiteral("lblCaption%1").arg(c), {lefts.at(i), HeaderHeight, widths.at(i), RowHeight},
                         grid.text(qMax(0, grid.fixedRows() - 1), c))
                .border()
                .center()
                .bold()
                .background(QColor(235, 235, 235));
    }
    // The grid's caption rows print as the list's first lines, in bold.
    detail.onFormat([](reporting::Band &band) {
        if (band.value(CaptionColumn).toInt() != 1)
            return;
        for (reporting::BandItem &item : band.items()) {
            item.style.bold = true;
            item.style.background = QColor(235, 235, 235);
            item.style.align = reporting::Align::Center;
        }
    });

    auto footer = b.pageFooter(360);
    footer.pageNumber(QStringLiteral("txtPageNo"), {0, 60, 2500, 300}, QStringLiteral("صفحه {page} از {pages}"));
    footer.label(QStringLiteral("txtUser"), {blockWidth - 3000, 60, 3000, 300}, QString())
        .align(reporting::Align::Trailing);

    GridPrintJob job{b.build(), db::RecordSet(recordColumns)};
    const int firstRow = kind == GridTemplate::Public ? grid.fixedRows() : 0;
    for (int r = firstRow; r < grid.rows(); ++r) {
        if (grid.rowHidden(r))
            continue;
        QVariantList row{r < grid.fixedRows() ? 1 : 0};
        for (int c : columns)
            row.append(printedText(grid, r, c));
        job.rows.appendRow(std::move(row));
    }
    return job;
}

} // namespace reports
