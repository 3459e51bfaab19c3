#pragma once
// Writes .xlsx workbooks (libxlsxwriter). Sheets are right to left by
// default and text cells read right to left. In constant-memory mode (the
// default) each row goes to disk as soon as the next one starts, so memory
// stays flat however many rows are written; rows must then be written top
// to bottom.
//
//   office::XlsxWriter book(path);
//   book.addSheet(QStringLiteral("گزارش"));
//   const int bold = book.style({.bold = true, .border = true});
//   book.writeText(0, 0, QStringLiteral("كالا"), bold);
//   book.writeNumber(1, 0, 1250.5);
//   if (!book.close()) show(book.errorText());

#include <QString>
#include <QList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace office {

class XlsxWriter {
public:
    struct Style {
        bool bold = false;
        bool border = false;
        bool center = false;
        bool wrap = false;
        int color = -1;       // 0xRRGGBB; -1 automatic
        int background = -1;  // 0xRRGGBB; -1 none
        QString numberFormat; // Excel's number format, e.g. "#,##0.###"
        friend bool operator==(const Style &, const Style &) = default;
    };

    explicit XlsxWriter(const QString &path, bool constantMemory = true);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // False when the workbook could not be started; errorText() says why.
    bool isOpen() const { return m_book != nullptr; }

    // A new sheet; the name is cut to what Excel accepts (31 characters,
    // none of []:*?/\). Empty names become "Sheet1", "Sheet2", ...
    bool addSheet(const QString &name = {}, bool rightToLeft = true);

    // A cell format; the same style gives the same number.
    int style(const Style &style);

    void writeText(int row, int column, const QString &text, int style = -1);
    void writeNumber(int row, int column, double value, int style = -1);
    // Width in characters of the default font.
    void setColumnWidth(int column, double characters);

    // Writes the file. False with errorText() set when anything went wrong
    // since the workbook was started.
    bool close();
    QString errorText() const { return m_error; }

private:
    void fail(int error);
    lxw_format *formatOf(int style, bool text);

    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    int m_sheets = 0;
    QList<Style> m_styles;
    QList<lxw_format *> m_textFormats;   // per style, reading right to left
    QList<lxw_format *> m_numberFormats; // per style
    lxw_format *m_plainText = nullptr;
    QString m_error;
};

} // namespace office
