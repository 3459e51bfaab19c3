/*
 * Recovers lines and columns from the positions of the texts on rendered pages, for the plain
 * text, RTF and table forms. pageLines() is the base of all three: it groups a page's texts into
 * lines by their tops and puts each line in reading order. documentTable() also merges the
 * starting edges of the whole document into shared columns, so that rows of different pages line
 * up.
 */
#include "platform/reporting/DocumentText.h"

#include <QSaveFile>
#include <algorithm>
#include <map>

namespace reporting {

namespace {

// Texts whose tops lie this close (twips) share a line.
constexpr double LineTolerance = 60;
// Starting edges this close (twips) share a column.
constexpr double ColumnTolerance = 120;

// The conditions run in order, so commit() replaces the target only after all bytes were taken;
// otherwise the old file stays.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Negating the right edge lets one ascending sort serve both directions: right edges at 9000 and
// 4000 become -9000 and -4000, so the rightmost text comes first.
double startEdge(const PageItem &item, bool rtl)
{
    return rtl ? -item.rect.right() : item.rect.left();
}

} // namespace

// The lines hold pointers into `page.items`, so the page must outlive them and stay unchanged.
QList<TextLine> pageLines(const Page &page, bool rightToLeft)
{
    QList<const PageItem *> texts;
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty())
            texts.append(&item);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageItem *a, const PageItem *b) { return a->rect.top() < b->rect.top(); });
    QList<TextLine> lines;
    for (const PageItem *item : texts) {
        // Measured from the line's first text, not the previous one, so a line cannot creep down
        // the page. Tops 100, 150 and 165 give two lines: 150 is 50 below 100 and joins it, 165 is
        // 65 below and starts a new one.
        if (lines.isEmpty() || item->rect.top() - lines.last().top > LineTolerance)
            lines.append(TextLine{item->rect.top(), {}});
        lines.last().items.append(item);
    }
    for (TextLine &line : lines)
        std::stable_sort(line.items.begin(), line.items.end(), [rightToLeft](const PageItem *a, const PageItem *b) {
            return startEdge(*a, rightToLeft) < startEdge(*b, rightToLeft);
        });
    return lines;
}

QString documentText(const Document &document, bool rightToLeft)
{
    QStringList pages;
    for (const Page &page : document.pages) {
        QStringList lines;
        for (const TextLine &line : pageLines(page, rightToLeft)) {
            QStringList texts;
            // simplified() turns tabs and line breaks inside a text into single spaces, which
            // leaves the tab and CR LF as separators only.
            for (const PageItem *item : line.items)
                texts.append(item->text.simplified());
            lines.append(texts.join(u'\t'));
        }
        pages.append(lines.join(QStringLiteral("\r\n")));
    }
    return pages.join(QStringLiteral("\r\n\f"));
}

bool writeText(const Document &document, const QString &path, QString *error)
{
    // The three bytes are the UTF-8 byte order mark, by which a reader can tell the encoding.
    return writeFile(path, QByteArray("\xEF\xBB\xBF") + documentText(document).toUtf8() + "\r\n", error);
}

namespace {

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These three are RTF syntax and need a backslash to print as themselves.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == u'\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

} // namespace

QByteArray documentRtf(const Document &document)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset178 "
        + PrintFontFamily.toLatin1() + ";}}\n";
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        // The break goes before each page but the first, so no empty page follows the last.
        if (p > 0)
            rtf += "\\page\n";
        for (const TextLine &line : pageLines(document.pages.at(p))) {
            QStringList texts;
            for (const PageItem *item : line.items)
                texts.append(item->text.simplified());
            rtf += "\\pard\\rtlpar\\qr\\rtlch\\f0\\fs20 " + rtfEscape(texts.join(u'\t')) + "\\par\n";
        }
    }
    rtf += "}\n";
    return rtf;
}

bool writeRtf(const Document &document, const QString &path, QString *error)
{
    return writeFile(path, documentRtf(document), error);
}

TextTable documentTable(const Document &document, bool rightToLeft)
{
    // Columns: the starting edges of all texts, near ones merged.
    std::vector<double> edges;
    // The same filter as in pageLines(), so each text placed below has its edge among these.
    for (const Page &page : document.pages)
        for (const PageItem &item : page.items)
            if (item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty())
                edges.push_back(startEdge(item, rightToLeft));
    std::sort(edges.begin(), edges.end());
    std::vector<double> columns;
    // Compared with the column's start, not the previous edge: 0, 100 and 230 make columns at 0
    // and 230.
    for (double e : edges)
        if (columns.empty() || e - columns.back() > ColumnTolerance)
            columns.push_back(e);
    // Takes the last column that starts no later than the edge plus the tolerance. With columns at
    // 0 and 500, an edge of 90 looks up to 210 and gets column 0.
    const auto columnOf = [&](double edge) {
        const auto it = std::upper_bound(columns.begin(), columns.end(), edge + ColumnTolerance);
        return int(std::max<std::ptrdiff_t>(0, (it - columns.begin()) - 1));
    };

    TextTable table;
    table.columns = int(columns.size());
    for (const Page &page : document.pages) {
        for (const TextLine &line : pageLines(page, rightToLeft)) {
            // Ordered by column, so cells are appended from the starting side on; a column without
            // text gets no cell in that row.
            std::map<int, TextCell> cells;
            for (const PageItem *item : line.items) {
                const int column = columnOf(startEdge(*item, rightToLeft));
                TextCell &cell = cells[column];
                cell.row = table.rows;
                cell.column = column;
                // Texts of one line that fall into the same column share a cell, joined by a space
                // in reading order.
                cell.text = cell.text.isEmpty() ? item->text.simplified() : cell.text + u' ' + item->text.simplified();
                cell.bold = item->style.bold;
                cell.numeric = item->direction == Qt::LeftToRight && rightToLeft;
            }
            for (auto &[column, cell] : cells)
                table.cells.append(cell);
            // Runs on across pages, which makes the whole document one table.
            ++table.rows;
        }
    }
    return table;
}

} // namespace reporting
