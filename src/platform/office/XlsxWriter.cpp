/*
 * Builds an .xlsx file through libxlsxwriter's table of functions, one current sheet at a time.
 * The constructor starts the workbook, addSheet() chooses the sheet that later writes go to, and
 * close() saves and ends it. Library failures on the way don't stop the caller: fail() keeps the
 * first one, and close() reports it. A null m_book or m_sheet turns the write calls into no-ops,
 * so a caller may check only the result of close().
 */
#include "platform/office/XlsxWriter.h"

#include <QFile>
#include <QRegularExpression>
#include "platform/office/OfficeLibraries.h"

namespace office {

namespace {

constexpr uint8_t RightToLeftReading = 2;

// Forbidden characters go first, then outer spaces, so a name such as "[ ]" ends up empty and, as
// number 2, becomes "Sheet2".
QString sheetName(const QString &name, int number)
{
    QString n = name;
    n.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Sheet%1").arg(number) : n;
}

} // namespace

XlsxWriter::XlsxWriter(const QString &path, bool constantMemory) : m_path(path)
{
    // Without the library m_book stays null: addSheet() and close() return false and the message
    // set here remains in errorText().
    if (!xlsxwriter().ok) {
        m_error = missingMessage();
        return;
    }
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = nullptr;
    options.use_zip64 = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    m_book = xlsxwriter().workbook_new_opt(file.constData(), &options);
    if (!m_book) {
        m_error = QStringLiteral("the workbook cannot be started: %1").arg(path);
        return;
    }
    m_plainText = xlsxwriter().workbook_add_format(m_book);
    xlsxwriter().format_set_reading_order(m_plainText, RightToLeftReading);
}

XlsxWriter::~XlsxWriter()
{
    if (m_book)
        close();
}

void XlsxWriter::fail(int error)
{
    // Only the first error is kept, since later ones are often its consequences.
    if (error != LXW_NO_ERROR && m_error.isEmpty())
        m_error = QString::fromUtf8(xlsxwriter().lxw_strerror(lxw_error(error)));
}

bool XlsxWriter::addSheet(const QString &name, bool rightToLeft)
{
    if (!m_book)
        return false;
    const QByteArray n = sheetName(name, m_sheets + 1).toUtf8();
    m_sheet = xlsxwriter().workbook_add_worksheet(m_book, n.constData());
    // A refused sheet, for example one with a duplicate name, leaves m_sheet null, so writes are
    // dropped until another addSheet() succeeds. The recorded error still makes close() return
    // false.
    if (!m_sheet) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("the sheet cannot be added: %1").arg(name);
        return false;
    }
    ++m_sheets;
    if (rightToLeft)
        xlsxwriter().worksheet_right_to_left(m_sheet);
    return true;
}

// The number returned is an index into three lists that grow together. The library's formats are
// made later, by formatOf(), when a cell first uses the style.
int XlsxWriter::style(const Style &s)
{
    const qsizetype known = m_styles.indexOf(s);
    if (known >= 0)
        return int(known);
    m_styles.append(s);
    m_textFormats.append(nullptr);
    m_numberFormats.append(nullptr);
    return int(m_styles.size() - 1);
}

// One style can need two library formats, because only text cells get the reading order and only
// number cells the number format. An unknown style, such as the default -1, gives the plain
// right-to-left format for text and none for numbers.
lxw_format *XlsxWriter::formatOf(int style, bool text)
{
    if (!m_book)
        return nullptr;
    if (style < 0 || style >= m_styles.size())
        return text ? m_plainText : nullptr;
    // A reference into the list, so that storing the new format through it below caches it for the
    // next cell.
    lxw_format *&slot = text ? m_textFormats[style] : m_numberFormats[style];
    if (slot)
        return slot;
    const Style &s = m_styles.at(style);
    lxw_format *f = xlsxwriter().workbook_add_format(m_book);
    if (s.bold)
        xlsxwriter().format_set_bold(f);
    if (s.border)
        xlsxwriter().format_set_border(f, LXW_BORDER_THIN);
    if (s.center)
        xlsxwriter().format_set_align(f, LXW_ALIGN_CENTER);
    xlsxwriter().format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (s.wrap)
        xlsxwriter().format_set_text_wrap(f);
    if (s.color >= 0)
        xlsxwriter().format_set_font_color(f, lxw_color_t(s.color));
    if (s.background >= 0) {
        xlsxwriter().format_set_pattern(f, LXW_PATTERN_SOLID);
        xlsxwriter().format_set_bg_color(f, lxw_color_t(s.background));
    }
    if (!text && !s.numberFormat.isEmpty())
        xlsxwriter().format_set_num_format(f, s.numberFormat.toUtf8().constData());
    if (text)
        xlsxwriter().format_set_reading_order(f, RightToLeftReading);
    slot = f;
    return f;
}

void XlsxWriter::writeText(int row, int column, const QString &text, int style)
{
    if (!m_sheet)
        return;
    lxw_format *f = formatOf(style, true);
    // An empty text becomes a blank cell, which still carries the format, so borders and
    // background show.
    if (text.isEmpty())
        fail(xlsxwriter().worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), f));
    else
        fail(xlsxwriter().worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                                 f));
}

void XlsxWriter::writeNumber(int row, int column, double value, int style)
{
    if (!m_sheet)
        return;
    fail(
        xlsxwriter().worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, formatOf(style, false)));
}

void XlsxWriter::setColumnWidth(int column, double characters)
{
    if (!m_sheet)
        return;
    fail(xlsxwriter().worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), characters, nullptr));
}

bool XlsxWriter::close()
{
    if (!m_book)
        return false;
    // A workbook needs at least one sheet, so an empty one gets "Sheet1".
    if (m_sheets == 0)
        addSheet();
    fail(xlsxwriter().workbook_close(m_book));
    // workbook_close() frees the workbook even when it fails, so both pointers are cleared; the
    // destructor then won't close it again.
    m_book = nullptr;
    m_sheet = nullptr;
    if (!m_error.isEmpty()) {
        m_error = QStringLiteral("%1: %2").arg(m_path, m_error);
        return false;
    }
    return true;
}

} // namespace office
