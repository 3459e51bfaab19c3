#pragma once
// The rendered pages read back as text: lines of texts in reading order,
// for the text and RTF exports, and a grid of cells for the Excel export.
// Texts are lines when they share the same height on the page; within a
// line they run from the right in a right-to-left report.

#include "platform/reporting/Document.h"

#include <QStringList>

namespace reporting {

struct TextLine {
    double top = 0;
    QList<const PageItem *> items; // in reading order
};

// The lines of one page.
QList<TextLine> pageLines(const Page &page, bool rightToLeft = true);

// Every page as lines whose texts are separated by a tab, pages by a form
// feed.
QString documentText(const Document &document, bool rightToLeft = true);

// Writes the text export (UTF-8 with a byte-order mark, CR LF line ends).
bool writeText(const Document &document, const QString &path, QString *error = nullptr);
// Writes a plain RTF file: each line a right-to-left paragraph, each page
// ended by a page break, the print font.
bool writeRtf(const Document &document, const QString &path, QString *error = nullptr);
// RTF text of the document (what writeRtf writes).
QByteArray documentRtf(const Document &document);

// The texts of all pages as a table: a row per line, a column per distinct
// starting edge of the texts, pages one under the other.
struct TextCell {
    int row = 0;
    int column = 0;
    QString text;
    bool bold = false;
    bool numeric = false; // printed left to right as a number
};
struct TextTable {
    int rows = 0;
    int columns = 0;
    QList<TextCell> cells;
};
TextTable documentTable(const Document &document, bool rightToLeft = true);

} // namespace reporting
