/*
 * Turns a grid into a right-to-left HTML page. One template, writeHtml, walks the rows and columns
 * and hands the markup to a callback in pieces, asking cellLine for each cell's TD element.
 * GridHtml joins the pieces into one string, while SaveGridAsHtml encodes and writes each as it
 * comes, so the page is not held in memory as a whole. Column widths are summed in twips and
 * become percentages for the cells and pixels for the table.
 */
#include "reports/MdlFlexGridHtml.h"

#include "reports/Windows1256.h"

#include "db/Decimal.h"
#include "db/NumberFormat.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QScreen>

namespace MdlFlexGridHtml {

namespace {

// The line ends are spelled out here because the file is opened without text mode, so the bytes
// reach it unchanged on every platform.
const QString Eol = QStringLiteral("\r\n");

// The screen's twips per pixel.
double twipsPerPixel()
{
    // There may be no screen, and a screen may report no resolution; both fall back to 96 dpi,
    // which gives 1440 / 96 = 15 twips per pixel and keeps the division away from zero.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// Takes the index out of a Windows system colour number and answers from the application's
// palette; an index without a case of its own gets the window background.
QColor systemColor(int index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case 1: return p.color(QPalette::Window);     // desktop
    case 4: return p.color(QPalette::Window);     // menu
    case 5: return p.color(QPalette::Base);       // window
    case 7: return p.color(QPalette::WindowText); // menu text
    case 8: return p.color(QPalette::Text);       // window text
    case 12: return p.color(QPalette::Dark);      // application workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);          // button face
    case 16: return p.color(QPalette::Dark);            // button shadow
    case 17: return p.color(QPalette::PlaceholderText); // grey text
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light); // button highlight
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

QString alignmentAttributes(const reports::GridSource &grid, int col, const QString &text)
{
    // An alignment set on the column decides at once. Value 1 adds nothing, because left and
    // vertically centred is how a cell is drawn anyway; a value outside 0 to 8 falls through to
    // the choice by data type.
    switch (grid.colAlignment(col)) {
    case 0: return QStringLiteral(" VALIGN=TOP");
    case 1: return {};
    case 2: return QStringLiteral(" VALIGN=BOTTOM");
    case 3: return QStringLiteral(" ALIGN=CENTER VALIGN=TOP");
    case 4: return QStringLiteral(" ALIGN=CENTER");
    case 5: return QStringLiteral(" ALIGN=CENTER VALIGN=BOTTOM");
    case 6: return QStringLiteral(" ALIGN=RIGHT VALIGN=TOP");
    case 7: return QStringLiteral(" ALIGN=RIGHT");
    case 8: return QStringLiteral(" ALIGN=RIGHT VALIGN=BOTTOM");
    default: break;
    }
    // Here the text decides only for types other than 11 and 7: a numeric one goes right. An empty
    // text passes as numeric too, so blank cells line up with the numbers around them.
    switch (grid.colDataType(col)) {
    case 11: return QStringLiteral(" ALIGN=CENTER");
    case 7: return {};
    default: return IsNumericText(text) ? QStringLiteral(" ALIGN=RIGHT") : QString();
    }
}

// "25%": the share of the table's width, as the picture "#%" writes it.
QString percentOf(double part, double whole)
{
    // Without any width the share is 0 rather than a division by zero. 1500 of 6000 twips is 0.25
    // and comes out as "25%".
    const double share = whole > 0 ? part / whole : 0;
    return NumberFormat::format(Decimal::fromDouble(share * 100), u"#") + u'%';
}

QString cellLine(const reports::GridSource &grid, int r, int c, double tableTwips)
{
    // Only the top left cell of a merged range writes a TD; the cells it covers return an empty
    // string, which writeHtml leaves out of the row.
    const reports::GridSource::Range range = grid.mergedRange(r, c);
    if (range.col1 < c || range.row1 < r)
        return {};
    QString spans;
    // Both ends of the range are inclusive, hence the + 1: a cell merged over columns 2 to 4 gets
    // COLSPAN=3.
    if (c < range.col2)
        spans += QStringLiteral(" COLSPAN=%1").arg(range.col2 - c + 1);
    if (r < range.row2)
        spans += QStringLiteral(" ROWSPAN=%1").arg(range.row2 - r + 1);

    QString text = grid.text(r, c);
    // Below the caption rows a type 11 column shows "Y" for a value other than zero and nothing
    // for zero or a value that is no number. Caption rows keep their own text.
    if (grid.colDataType(c) == 11 && r >= grid.fixedRows()) {
        const auto v = Decimal::fromVariant(grid.value(r, c));
        text = v && !v->isZero() ? QStringLiteral("Y") : QString();
    }
    // Kept from before the encoding, because the alignment is chosen by this text: HtmlEncode
    // turns an empty one into "&nbsp;", which would no longer pass as numeric.
    const QString shown = text;
    text = HtmlEncode(text);
    // The indent is added after the encoding, or its ampersands would be encoded as well. A
    // subtotal at outline level 2 moves in by eight spaces.
    if (grid.outlineBar() > 0 && grid.outlineCol() == c && grid.isSubtotal(r))
        text.prepend(QStringLiteral("&nbsp&nbsp&nbsp&nbsp").repeated(grid.rowOutlineLevel(r)));

    const bool fixed = r < grid.fixedRows() || c < grid.fixedCols();
    const reports::GridSource::CellStyle style = grid.cellStyle(r, c);
    // A colour of the cell's own wins over the one for fixed cells. A plain cell without one gets
    // no attribute and shows the table's background.
    QString background, border;
    if (style.back.isValid())
        background = QStringLiteral(" BGCOLOR=") + ColorToHtml(style.back);
    else if (fixed)
        background = QStringLiteral(" BGCOLOR=") + ColorToHtml(grid.backColorFixed());
    if (fixed)
        border = QStringLiteral(" BORDERCOLOR=") + ColorToHtml(grid.gridColorFixed());

    // Collects only what differs from the page's font. If it stays empty, neither the opening nor
    // the closing FONT tag is written.
    QString font;
    if (!style.fontName.isEmpty() && style.fontName != grid.fontName())
        font += QStringLiteral(" FACE=\"%1\"").arg(style.fontName);
    if (style.fore.isValid())
        font += QStringLiteral(" COLOR=") + ColorToHtml(style.fore);
    else if (fixed)
        font += QStringLiteral(" COLOR=") + ColorToHtml(grid.foreColorFixed());

    // The width covers all columns of the merged range, so a cell over two columns of 1500 twips
    // each claims 3000 twips of the table.
    double spanTwips = 0;
    for (int cc = range.col1; cc <= range.col2; ++cc)
        spanTwips += grid.colWidth(cc);

    QString line = QStringLiteral("<TD WIDTH=\"") + percentOf(spanTwips, tableTwips) + u'"' + background
        + alignmentAttributes(grid, c, shown) + border + spans + u'>';
    if (!font.isEmpty())
        line += QStringLiteral("<FONT") + font + u'>';
    if (style.bold)
        line += QStringLiteral("<B>");
    if (style.italic)
        line += QStringLiteral("<I>");
    if (style.underline)
        line += QStringLiteral("<U>");
    line += text;
    if (style.bold)
        line += QStringLiteral("</B>");
    if (style.italic)
        line += QStringLiteral("</I>");
    if (style.underline)
        line += QStringLiteral("</U>");
    if (!font.isEmpty())
        line += QStringLiteral("</FONT>");
    return line + QStringLiteral("</TD>");
}

// Writes the page piece by piece; `out` takes each piece with its line end.
template<typename Emit>
void writeHtml(const reports::GridSource &grid, Emit out)
{
    double tableTwips = 0;
    for (int c = 0; c < grid.cols(); ++c)
        tableTwips += grid.colWidth(c);
    // The table is 1.3 times the grid's width on screen: at 15 twips per pixel, 6000 twips are 400
    // pixels and give a WIDTH of 520.
    const int tableWidth = int(1.3 * tableTwips / twipsPerPixel());

    // The character set named here has to stay the one SaveGridAsHtml encodes to, or browsers
    // would misread the saved letters.
    out(QStringLiteral("<HTML>") + Eol + QStringLiteral("<HEAD>") + Eol
        + QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1256\">") + Eol
        + QStringLiteral("<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">") + Eol
        + QStringLiteral("<TITLE>VSFlexGrid Pro</TITLE>") + Eol + QStringLiteral("</HEAD>") + Eol
        + QStringLiteral("<BODY dir = rtl>") + Eol + Eol + Eol);
    out(QStringLiteral("<FONT FACE=\"") + grid.fontName() + QStringLiteral("\" SIZE=1>") + Eol
        + QStringLiteral("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER") + QStringLiteral(" BGCOLOR=")
        + ColorToHtml(grid.backColor()) + QStringLiteral(" BORDERCOLOR=") + ColorToHtml(grid.gridColor())
        + QStringLiteral(" WIDTH=") + QString::number(tableWidth) + u'>' + Eol);

    const int rows = grid.rows(), cols = grid.cols();
    for (int r = 0; r < rows; ++r) {
        // A row of height 0 counts as hidden, just as a column of width 0 does below.
        if (grid.rowHidden(r) || grid.rowHeight(r) == 0)
            continue;
        QString row = QStringLiteral("<TR>") + Eol;
        for (int c = 0; c < cols; ++c) {
            if (grid.colHidden(c) || grid.colWidth(c) == 0)
                continue;
            const QString cell = cellLine(grid, r, c, tableTwips);
            if (!cell.isEmpty())
                row += cell + Eol;
        }
        // The TR is written even when merges cover all its cells, since a ROWSPAN from above
        // counts this row.
        out(row + QStringLiteral("</TR>") + Eol);
    }
    out(QStringLiteral("</TABLE>") + Eol + Eol + QStringLiteral("</BODY>") + Eol + QStringLiteral("</HTML>") + Eol
        + Eol);
}

} // namespace

QString GridHtml(const reports::GridSource &grid)
{
    QString html;
    writeHtml(grid, [&html](const QString &piece) { html += piece; });
    return html;
}

bool SaveGridAsHtml(const reports::GridSource &grid, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = true;
    // The walk cannot be broken off from inside the callback, so after a failed write the
    // remaining pieces are passed over and `ok` stays false. A short write counts as a failure.
    writeHtml(grid, [&](const QString &piece) {
        if (ok) {
            const QByteArray bytes = reports::toWindows1256Html(piece);
            ok = file.write(bytes) == bytes.size();
        }
    });
    file.close();
    // The error is read after closing because writes are buffered, and a full disk may show up
    // only when the buffer is flushed.
    return ok && file.error() == QFileDevice::NoError;
}

QString HtmlEncode(const QString &text)
{
    QString t = text;
    // The ampersand has to go first; otherwise the "&lt;" made from "<" would become "&amp;lt;".
    ReplaceAll(t, QStringLiteral("&"), QStringLiteral("&amp;"));
    ReplaceAll(t, QStringLiteral("<"), QStringLiteral("&lt;"));
    ReplaceAll(t, QStringLiteral(">"), QStringLiteral("&gt;"));
    return t.isEmpty() ? QStringLiteral("&nbsp;") : t;
}

void ReplaceAll(QString &text, const QString &find, const QString &replacement)
{
    // An empty text is found at every position, so the loop below would not end.
    if (find.isEmpty())
        return;
    qsizetype at = text.indexOf(find);
    while (at >= 0) {
        text.replace(at, find.size(), replacement);
        // After "&" at position 0 becomes "&amp;", the search goes on at 1, behind the new
        // ampersand.
        at = text.indexOf(find, at + 1);
    }
}

bool IsNumericText(const QString &text)
{
    const QString t = text.trimmed();
    int points = 0;
    // "1,250.5" passes; "1.2.3" fails at its second point, and a sign, a letter or an inner space
    // fails at once. Commas may stand anywhere.
    for (const QChar ch : t) {
        if (ch == u'.') {
            if (++points > 1)
                return false;
        } else if (ch != u',' && !(ch >= u'0' && ch <= u'9')) {
            return false;
        }
    }
    return true;
}

QString ColorToHtml(const QColor &color)
{
    // The mask drops the alpha byte, and the padding keeps six digits: pure blue is 0000FF, not
    // FF. The quotes are part of the result, so callers put it straight behind the "=".
    return QStringLiteral("\"#%1\"").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString ColorToHtml(quint32 windowsColor)
{
    // For 0x8000000F the low 16 bits give index 15, the button colour.
    if (windowsColor & 0x80000000u)
        return ColorToHtml(systemColor(int(windowsColor & 0xFFFF)));
    // Red sits in the lowest byte, the reverse of HTML's order: 0x000000FF is red and becomes
    // "#FF0000".
    return ColorToHtml(
        QColor(int(windowsColor & 0xFF), int((windowsColor >> 8) & 0xFF), int((windowsColor >> 16) & 0xFF)));
}

} // namespace MdlFlexGridHtml
