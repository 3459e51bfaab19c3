/*
 * Turns a grid into a printable list: a layout and the record set it prints. makeGridPrint reads
 * the grid's visible cells into a GridPrintList, chooses the orientation, builds the layout and
 * hands over both. The two halves meet only through column names, a caption mark followed by one
 * name for each printed grid column, so they have to come from the same list. Column widths start
 * from the grid's, are raised to what the text needs, and are then stretched, narrowed or shrunk
 * to fill the page.
 */
#include "reports/GridPrint.h"

#include "framework/Date_Module.h"
#include "platform/os/Clock.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/reporting/PagePainter.h"

#include "db/Decimal.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>
#include <numeric>

// layoutGridPrint reads this while it builds the page header, so it has to be set before the
// layout is made.
QString gReportHeaderText;

namespace reports {

namespace {

constexpr double RowHeight = 330;
constexpr double HeaderHeight = 1000;
// Cannot clash with a data column, whose names all begin with "c".
const QString CaptionColumn = QStringLiteral("__caption");

QString columnName(int i)
{
    return QStringLiteral("c%1").arg(i);
}

// Codes 0 to 2 go to the far end, 3 to 5 to the centre, and everything else, negative codes
// included, to the leading side.
reporting::Align alignOf(int flexAlignment)
{
    if (flexAlignment >= 0 && flexAlignment <= 2)
        return reporting::Align::Trailing; // the screen's left: the far end in a right-to-left list
    if (flexAlignment >= 3 && flexAlignment <= 5)
        return reporting::Align::Center;
    return reporting::Align::Leading;
}

QString printedText(const GridSource &grid, int row, int col)
{
    // In a column of this type the data rows print "Y" for any number but zero, so -1 gives "Y",
    // while 0 or a value that is no number prints blank. Caption rows keep their text.
    if (grid.colDataType(col) == 11 && row >= grid.fixedRows()) {
        const auto v = Decimal::fromVariant(grid.value(row, col));
        return v && !v->isZero() ? QStringLiteral("Y") : QString();
    }
    return grid.text(row, col);
}

} // namespace

QString printedToday()
{
    return Date_Module::TodaySlash();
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
        // "HIDDEN" anywhere in the key, in any letter case, keeps a visible column off the paper.
        if (key.contains(QLatin1String("HIDDEN"), Qt::CaseInsensitive))
            continue;
        // These two keys are left out for this one template only; the others print them.
        if (kind == GridTemplate::GridPrint
            && (key.compare(QLatin1String("PPYear"), Qt::CaseInsensitive) == 0
                || key.compare(QLatin1String("BarnameTitleSN"), Qt::CaseInsensitive) == 0))
            continue;
        columns.append(c);
    }
    return columns;
}

GridPrintList readGridPrint(const GridSource &grid, GridTemplate kind)
{
    GridPrintList list;
    list.kind = kind;
    list.gridWidth = grid.width();
    QStringList recordColumns{CaptionColumn};
    for (int c : printedColumns(grid, kind)) {
        GridPrintList::Column column;
        column.col = c;
        column.width = grid.colWidth(c);
        column.alignment = grid.colAlignment(c);
        // A one-line column is never wrapped in its data rows, so leastWidths has to reserve room
        // for its widest value.
        column.oneLine = grid.isNumericColumn(c) || grid.colDataType(c) == 7;
        // The caption is the lowest fixed row, the one next to the data: with 2 fixed rows that is
        // row 1, with none row 0.
        column.caption = grid.text(qMax(0, grid.fixedRows() - 1), c);
        list.columns.append(column);
        recordColumns.append(columnName(c));
    }
    list.rows = db::RecordSet(recordColumns);
    // The Public template prints its captions in the page header, so its rows start below the
    // fixed ones. For the others the caption rows become lines of the list.
    const int firstRow = kind == GridTemplate::Public ? grid.fixedRows() : 0;
    for (int r = firstRow; r < grid.rows(); ++r) {
        if (grid.rowHidden(r))
            continue;
        // The first value is the caption mark, so column i of the list sits at i + 1 in the
        // record. leastWidths counts on that shift.
        QVariantList row{r < grid.fixedRows() ? 1 : 0};
        for (const GridPrintList::Column &column : std::as_const(list.columns))
            row.append(printedText(grid, r, column.col));
        list.rows.appendRow(std::move(row));
    }
    return list;
}

namespace {

double fontSizeOf(const GridPrintList &list)
{
    return list.kind == GridTemplate::Public ? 8 : 9;
}

reporting::TextStyle printStyle(double points, bool bold)
{
    reporting::TextStyle style;
    style.pointSize = points;
    style.bold = bold;
    return style;
}

// The width each column cannot go below at `points`: its header's longest
// word in bold and, for numbers and dates, its widest value, within the
// cell's padding.
QList<double> leastWidths(const GridPrintList &list, double points)
{
    // Measured with the fonts made by reporting::printFont at the size to be printed; bold is for
    // captions, plain for values.
    const QFontMetricsF plain(reporting::printFont(printStyle(points, false)));
    const QFontMetricsF bold(reporting::printFont(printStyle(points, true)));
    QList<double> least;
    for (qsizetype i = 0; i < list.columns.size(); ++i) {
        const GridPrintList::Column &column = list.columns.at(i);
        double width = 0;
        const auto words = [&](const QString &text) {
            for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                width = qMax(width, bold.horizontalAdvance(word));
        };
        words(column.caption);
        QString widest;
        for (int r = 0; r < list.rows.rowCount(); ++r) {
            const QString text = list.rows.value(r, i + 1).toString();
            // Caption rows count word by word, as they may wrap. For data only the text with the
            // most characters is kept, so a column needs one measurement of values instead of one
            // for each row.
            if (list.rows.value(r, 0).toInt() == 1)
                words(text);
            else if (column.oneLine && text.size() > widest.size())
                widest = text;
        }
        if (!widest.isEmpty())
            width = qMax(width, plain.horizontalAdvance(widest));
        least.append(width + 2 * reporting::CellPadding + 30);
    }
    return least;
}

// The columns' widths as the grid has them, each with the gap that
// follows it (a framed cell takes its gap: the cells meet).
QList<double> naturalWidths(const GridPrintList &list, double printWidth)
{
    // Only the FlexTemplate kind scales with the page: a grid 8000 wide on a print width of 10000
    // gives 1.25, so a column of 1000 takes 1250 plus a gap of 180. In the other kinds it takes
    // 1050 plus 144. The last column has no gap.
    const double k = list.kind == GridTemplate::FlexTemplate && list.gridWidth > 0 ? printWidth / list.gridWidth : 1.0;
    QList<double> widths;
    for (qsizetype i = 0; i < list.columns.size(); ++i) {
        const double w =
            list.kind == GridTemplate::FlexTemplate ? list.columns.at(i).width * k : list.columns.at(i).width + 50;
        widths.append(w + (i + 1 < list.columns.size() ? 144 * k : 0));
    }
    return widths;
}

double sum(const QList<double> &values)
{
    return std::accumulate(values.cbegin(), values.cend(), 0.0);
}

struct Placement {
    QList<double> widths;
    double points = 9;
};

// The columns fitted to `printWidth`.
Placement place(const GridPrintList &list, double printWidth)
{
    Placement p;
    p.points = fontSizeOf(list);
    p.widths = naturalWidths(list, printWidth);
    // Without columns the total would be 0 and the stretching below would divide by it.
    if (list.columns.isEmpty())
        return p;
    const QList<double> least = leastWidths(list, p.points);
    for (qsizetype i = 0; i < p.widths.size(); ++i)
        p.widths[i] = qMax(p.widths.at(i), least.at(i));
    const double total = sum(p.widths);
    // Room to spare is shared in proportion: a total of 8000 on 10000 makes each column 1.25 times
    // as wide.
    if (total <= printWidth) {
        for (double &w : p.widths)
            w *= printWidth / total;
        return p;
    }
    const double leastTotal = sum(least);
    if (leastTotal <= printWidth) {
        // Narrow the columns by their room above the least width.
        const double cut = (total - printWidth) / (total - leastTotal);
        for (qsizetype i = 0; i < p.widths.size(); ++i)
            p.widths[i] -= (p.widths.at(i) - least.at(i)) * cut;
        return p;
    }
    // Not even the least widths fit: smaller type, the columns as the least widths.
    const double k = printWidth / leastTotal;
    // The size goes down to a half point: least widths of 12500 on 10000 give 0.8, and 9 points
    // become 7.2, then 7. It stops at 5 points, though the columns go on shrinking to fit the
    // page.
    p.points = qMax(5.0, std::floor(p.points * k * 2) / 2);
    for (qsizetype i = 0; i < p.widths.size(); ++i)
        p.widths[i] = least.at(i) * k;
    return p;
}

double neededWidth(const GridPrintList &list, double printWidth)
{
    const QList<double> natural = naturalWidths(list, printWidth);
    const QList<double> least = leastWidths(list, fontSizeOf(list));
    double total = 0;
    // FlexTemplate widths are already scaled to the page, so only the text's needs can call for
    // more room; for the other kinds the grid's own widths count too.
    for (qsizetype i = 0; i < natural.size(); ++i)
        total += list.kind == GridTemplate::FlexTemplate ? least.at(i) : qMax(natural.at(i), least.at(i));
    return total;
}

} // namespace

reporting::PageSetup pageForList(const GridPrintList &list, reporting::PageSetup page)
{
    // Turns only from portrait to landscape, when the list at its full type size is too wide; a
    // page handed over as landscape stays so.
    if (page.orientation == reporting::Orientation::Portrait
        && neededWidth(list, page.printWidth()) > page.printWidth())
        page.orientation = reporting::Orientation::Landscape;
    return page;
}

reporting::Layout layoutGridPrint(const GridPrintList &list, const reporting::PageSetup &page)
{
    const GridTemplate kind = list.kind;
    reporting::LayoutBuilder b(kind == GridTemplate::Public             ? QStringLiteral("rptPublic")
                                   : kind == GridTemplate::GridPrint    ? QStringLiteral("dsrGridPrint")
                                   : kind == GridTemplate::FlexTemplate ? QStringLiteral("rptMSFlexTemplate")
                                                                        : QStringLiteral("rptPrintGrid"));
    // Has to precede printWidth, which depends on the page's size, margins and orientation.
    b.layout().page = page;
    const double printWidth = b.printWidth();
    const Placement placement = place(list, printWidth);
    const double fontSize = placement.points;
    b.fontSize(fontSize);
    QList<double> lefts;
    double position = 0;
    // Each column starts where the one before it ends: widths of 2000, 3000 and 1500 start at 0,
    // 2000 and 5000.
    for (double w : placement.widths) {
        lefts.append(position);
        position += w;
    }
    const double blockWidth = printWidth;

    // The captions above the list wrap between words: the row takes the
    // height of the tallest.
    double captionHeight = RowHeight;
    if (kind == GridTemplate::Public)
        for (qsizetype i = 0; i < list.columns.size(); ++i)
            captionHeight =
                qMax(captionHeight,
                     reporting::textHeight(list.columns.at(i).caption, printStyle(fontSize, true),
                                           placement.widths.at(i) - 2 * reporting::CellPadding, Qt::RightToLeft)
                         + 60);

    // Only the Public template adds room for captions here, below the fixed 1000 of titles; its
    // caption labels start at exactly that height.
    auto header = b.pageHeader(kind == GridTemplate::Public ? HeaderHeight + captionHeight : HeaderHeight);
    header.label(QStringLiteral("lblTitle"), {0, 0, blockWidth, 400}, QString()).center().bold().size(fontSize + 3);
    header.label(QStringLiteral("lblCompany"), {0, 0, qMin(4000.0, blockWidth / 3), 300}, QString()).bold().noWrap();
    header.label(QStringLiteral("lblHeaderText"), {0, 420, blockWidth, 300}, gReportHeaderText).center();
    header.label(QStringLiteral("lblDate"), {blockWidth - 1400, 0, 1400, 300}, QString())
        .align(reporting::Align::Trailing)
        .noWrap();
    header.label(QStringLiteral("lblTime"), {blockWidth - 1400, 300, 1400, 300}, QString())
        .align(reporting::Align::Trailing)
        .noWrap();
    if (kind == GridTemplate::Public)
        header.label(QStringLiteral("Label1"), {0, 720, blockWidth, 260}, QString()).center().bold();

    auto detail = b.detail(RowHeight);
    for (qsizetype i = 0; i < list.columns.size(); ++i) {
        const GridPrintList::Column &column = list.columns.at(i);
        const QString name = columnName(column.col);
        // The same name serves as the control's name and as the record column it reads, the one
        // readGridPrint made from this grid column.
        auto field = detail.field(name, {lefts.at(i), 0, placement.widths.at(i), RowHeight}, name);
        field.border().canGrow().align(alignOf(column.alignment));
        if (column.oneLine)
            field.noWrap();
        if (kind == GridTemplate::Public)
            header
                .label(QStringLiteral("lblCaption%1").arg(column.col),
                       {lefts.at(i), HeaderHeight, placement.widths.at(i), captionHeight}, column.caption)
                .border()
                .center()
                .bold()
                .background(QColor(235, 235, 235));
    }
    // The grid's caption rows print as the list's first lines, in bold,
    // wrapping between words.
    detail.onFormat([](reporting::Band &band) {
        // Public lists hold no marked rows, so this changes nothing there.
        if (band.value(CaptionColumn).toInt() != 1)
            return;
        for (reporting::BandItem &item : band.items()) {
            item.style.bold = true;
            item.style.background = QColor(235, 235, 235);
            item.style.align = reporting::Align::Center;
            // Undoes, for caption lines, the noWrap that one-line columns were given above.
            item.style.wrap = true;
        }
    });

    auto footer = b.pageFooter(360);
    footer.pageNumber(QStringLiteral("txtPageNo"), {0, 60, 2500, 300}, QStringLiteral("صفحه {page} از {pages}"));
    footer.label(QStringLiteral("txtUser"), {blockWidth - 3000, 60, 3000, 300}, QString())
        .align(reporting::Align::Trailing);
    return b.build();
}

GridPrintJob makeGridPrint(const GridSource &grid, GridTemplate kind, const reporting::PageSetup &page)
{
    GridPrintList list = readGridPrint(grid, kind);
    reporting::Layout layout = layoutGridPrint(list, pageForList(list, page));
    // The rows are moved out last, since both the orientation and the layout measure them.
    return {std::move(layout), std::move(list.rows)};
}

} // namespace reports
