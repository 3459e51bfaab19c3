#pragma once
// Reads the sheets of an Excel workbook: .xlsx (minizip and
// QXmlStreamReader) or the older .xls (libfreexl, and XlsRecords for what it
// leaves out), chosen by the file's extension. A sheet is its header row
// (the sheet's first row: the column names) and the data rows below it.
// Sheets are kept sparse: only the columns and the rows that hold a cell, so
// that one stray cell far away costs one column or one row; a sheet that
// still holds more than kMaxSheetCells cells is refused with a message. A
// blank header gets a generated name ("F" and the column's number in the
// sheet, from 1), and a repeated one its number after it, so that every
// column has a name of its own.
//
// Cells read as the sheet shows them. A number keeps the digits the file
// holds: a whole number is its digits, never an exponent; a number shown as
// a percentage reads as the percentage (0.05 shown as 5% reads 5); one
// shown as a date or a time reads as that text ("2024-03-15"), no number.
// A truth value reads "TRUE" or "FALSE" and an error its text ("#DIV/0!"),
// no number either. A formula cell gives the value stored with it, never its
// formula; an .xlsx formula saved without its value (or with the 0 of a
// program that leaves the calculation to the next opening) gives the value
// computed where CellFormula computes it, and is Unknown otherwise. Each
// cell of a merged range reads as the range's first cell, which the sheet
// shows across the range.
//
//   office::Workbook book;
//   if (!book.open(path)) show(book.errorText());
//   for (const QString &name : book.sheetNames()) ...
//   const office::Sheet sheet = book.sheet(name);

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace office {

struct Cell {
    // Unknown: a formula whose value the file does not hold and the reader
    // cannot compute; it has no value, and its text is the formula
    // ("=SUM(B2:B9)"), or "#?" where an .xls holds a value it cannot read.
    enum Kind { Empty, Text, Number, Unknown };
    Kind kind = Empty;
    // A number as plain decimal digits ("-12.5", "1234567890123456"); a text
    // as it stands in the file.
    QString text;
    bool isEmpty() const { return kind == Empty || (kind == Text && text.trimmed().isEmpty()); }
};

struct Sheet {
    QStringList columns;     // header names, one per column that holds a cell
    QList<QList<Cell>> rows; // data rows that hold a cell; each as wide as `columns`
    QList<int> rowNumbers;   // the sheet's number of each data row (the header is 1)
    int column(const QString &name) const { return columns.indexOf(name); }
    // The number the sheet shows for data row `row` (rows made by hand,
    // without rowNumbers, follow the header one by one).
    int rowNumber(int row) const { return row < rowNumbers.size() ? rowNumbers.at(row) : row + 2; }
};

// The most cells a sheet may hold, its rows times its columns once the
// empty ones are left out.
constexpr qint64 kMaxSheetCells = 2000000;

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Opens a workbook; false with errorText() when it cannot be read.
    bool open(const QString &path);
    QStringList sheetNames() const;
    // The sheet named `name`; an empty sheet and errorText() when it cannot
    // be read.
    Sheet sheet(const QString &name);
    QString errorText() const { return m_error; }

    class Source;

private:
    std::unique_ptr<Source> m_source;
    QString m_error;
};

// A number as plain digits: whole numbers without fraction or exponent, the
// others with the digits they need (at most 15 significant).
QString numberText(double value);

} // namespace office
