#include "reports/GridXlsx.h"

#include "platform/office/XlsxWriter.h"

#include "db/Decimal.h"

#include <algorithm>

namespace reports {

bool WriteGridXlsx(const GridSource &grid, const QString &path, const GridXlsxOptions &options, QString *error)
{
    office::XlsxWriter book(path);
    if (!book.isOpen() || !book.addSheet(options.sheetName)) {
        if (error)
            *error = book.errorText();
        return false;
    }

    QList<int> columns;
    for (int c = grid.fixedCols(); c < grid.cols(); ++c)
        if (grid.isVisibleColumn(c))
            columns.append(c);

    office::XlsxWriter::Style caption;
    caption.bold = true;
    caption.center = true;
    caption.border = options.tableFormat;
    if (options.tableFormat)
        caption.background = 0xD9D9D9;
    office::XlsxWriter::Style text;
    text.border = options.tableFormat;
    office::XlsxWriter::Style whole = text;
    whole.numberFormat = QStringLiteral("#,##0");
    office::XlsxWriter::Style fraction = text;
    fraction.numberFormat = QStringLiteral("#,##0.0###");
    const int captionStyle = book.style(caption);
    const int textStyle = book.style(text);
    const int wholeStyle = book.style(whole);
    const int fractionStyle = book.style(fraction);

    QList<qsizetype> longest(columns.size(), 0);
    QList<bool> numeric;
    for (int c : columns)
        numeric.append(grid.isNumericColumn(c));

    // Widths first: in constant-memory mode they must precede the rows.
    if (!options.tableFormat)
        for (qsizetype i = 0; i < columns.size(); ++i)
            book.setColumnWidth(options.sheetColumn + int(i), std::clamp(grid.colWidth(columns.at(i)) / 105.0, 4.0, 80.0));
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
            if (!captionRow && numeric.at(i)) {
                if (const auto v = Decimal::fromVariant(grid.value(r, c))) {
                    book.writeNumber(sheetRow, sheetColumn, v->toDouble(), v->units() % Decimal::One ? fractionStyle : wholeStyle);
                    continue;
                }
            }
            book.writeText(sheetRow, sheetColumn, grid.text(r, c), captionRow ? captionStyle : textStyle);
        }
        ++sheetRow;
    }
    if (!book.close()) {
        if (error)
            *error = book.errorText();
        return false;
    }
    return true;
}

} // namespace reports
