#include "reports/GridXlsx.h"

#include "platform/office/XlsxWriter.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/ViewRows.h"

#include "db/DbError.h"
#include "db/Decimal.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace reports {

namespace {

struct Styles {
    int caption = -1, text = -1, whole = -1, fraction = -1;
};

Styles addStyles(office::XlsxWriter &book, bool tableFormat)
{
    office::XlsxWriter::Style caption;
    caption.bold = true;
    caption.center = true;
    caption.border = tableFormat;
    if (tableFormat)
        caption.background = 0xD9D9D9;
    office::XlsxWriter::Style text;
    text.border = tableFormat;
    office::XlsxWriter::Style whole = text;
    whole.numberFormat = QStringLiteral("#,##0");
    office::XlsxWriter::Style fraction = text;
    fraction.numberFormat = QStringLiteral("#,##0.0###");
    return {book.style(caption), book.style(text), book.style(whole), book.style(fraction)};
}

// A column's width in the sheet from the grid's width in twips.
double sheetWidth(int twips)
{
    return std::clamp(twips / 105.0, 4.0, 80.0);
}

// A cell of a numeric column whose value is a number is written as that
// number; any other cell as the text it shows.
void writeCell(office::XlsxWriter &book, const Styles &styles, int row, int column, bool numeric, const QVariant &value,
               const QString &text)
{
    if (numeric) {
        if (const auto v = Decimal::fromVariant(value)) {
            book.writeNumber(row, column, v->toDouble(), v->units() % Decimal::One ? styles.fraction : styles.whole);
            return;
        }
    }
    book.writeText(row, column, text, styles.text);
}

// A column's caption as the sheet heads it: the blanks that pad it on the
// screen left out, a caption of two lines kept on two.
QString captionText(const QString &caption)
{
    QStringList lines;
    for (const QString &line : caption.split(u'\n')) {
        const QString words = line.simplified();
        if (!words.isEmpty())
            lines << words;
    }
    return lines.join(u'\n');
}

bool finish(office::XlsxWriter &book, QString *error)
{
    if (book.close())
        return true;
    if (error)
        *error = book.errorText();
    return false;
}

bool start(office::XlsxWriter &book, const QString &sheetName, QString *error)
{
    if (book.isOpen() && book.addSheet(sheetName))
        return true;
    if (error)
        *error = book.errorText();
    return false;
}

// The view's rows into a new workbook; throws db::DbError when reading fails.
bool writeViewRows(rowkit::ViewRows &rows, bool captions, const QString &path, QString *error)
{
    office::XlsxWriter book(path);
    if (!start(book, QString(), error))
        return false;
    const Styles styles = addStyles(book, false);
    const QList<rowkit::ViewRows::Column> &columns = rows.columns();
    for (qsizetype i = 0; i < columns.size(); ++i)
        book.setColumnWidth(int(i), sheetWidth(columns.at(i).width));
    int sheetRow = 0;
    if (captions) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            book.writeText(sheetRow, int(i), captionText(columns.at(i).caption), styles.caption);
        ++sheetRow;
    }
    // A column the grid declares a type for is written by it; in any other
    // a value the engine gives as a number is a number (an empty cell in a
    // column of numbers, its first row's included, says nothing of the
    // others).
    QStringList texts;
    QVariantList values;
    while (rows.next(texts, values)) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int declared = columns.at(i).dataType;
            const bool numeric = isNumericType(declared != rowkit::dtEmpty ? declared : dataTypeOf(values.at(i)));
            writeCell(book, styles, sheetRow, int(i), numeric, values.at(i), texts.at(i));
        }
        ++sheetRow;
    }
    return finish(book, error);
}

} // namespace

bool WriteGridXlsx(const GridSource &grid, const QString &path, const GridXlsxOptions &options, QString *error)
{
    office::XlsxWriter book(path);
    if (!start(book, options.sheetName, error))
        return false;

    QList<int> columns;
    for (int c = grid.fixedCols(); c < grid.cols(); ++c)
        if (grid.isVisibleColumn(c))
            columns.append(c);

    const Styles styles = addStyles(book, options.tableFormat);
    QList<qsizetype> longest(columns.size(), 0);
    QList<bool> numeric;
    for (int c : columns)
        numeric.append(grid.isNumericColumn(c));

    // Widths first: in constant-memory mode they must precede the rows.
    if (!options.tableFormat)
        for (qsizetype i = 0; i < columns.size(); ++i)
            book.setColumnWidth(options.sheetColumn + int(i), sheetWidth(grid.colWidth(columns.at(i))));
    else
        for (int r = options.firstRow; r < grid.rows(); ++r)
            for (qsizetype i = 0; i < columns.size(); ++i)
                longest[i] = std::max(longest.at(i), grid.text(r, columns.at(i)).size());
    if (options.tableFormat)
        for (qsizetype i = 0; i < columns.size(); ++i)
            book.setColumnWidth(options.sheetColumn + int(i), double(std::clamp<qsizetype>(longest.at(i) + 2, 6, 80)));

    int sheetRow = options.sheetRow;
    for (int r = options.firstRow; r < grid.rows(); ++r) {
        if (grid.rowHidden(r))
            continue;
        const bool captionRow = r < grid.fixedRows();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int c = columns.at(i);
            const int sheetColumn = options.sheetColumn + int(i);
            if (captionRow)
                book.writeText(sheetRow, sheetColumn, captionText(grid.text(r, c)), styles.caption);
            else
                writeCell(book, styles, sheetRow, sheetColumn, numeric.at(i), grid.value(r, c), grid.text(r, c));
        }
        ++sheetRow;
    }
    return finish(book, error);
}

bool ExportGridXlsx(const rowkit::Grid &grid, const QString &path, QString *error)
{
    const rowkit::CDataView *view = rowkit::ViewRows::viewOf(grid);
    if (!view)
        return WriteGridXlsx(FlexGridSource(grid), path, {}, error);
    bool written = false;
    try {
        rowkit::ViewRows rows(*view);
        written = writeViewRows(rows, grid.FixedRows() > 0, path, error);
    } catch (const db::DbError &e) {
        if (error)
            *error = e.message();
    }
    if (!written)
        QFile::remove(path);
    return written;
}

} // namespace reports
