/*
 * Draws laid-out pages through a QPainter. The PDF writer and the printer both go through the
 * document overload of paintPage, which sets the scale from twips to device units and hands the
 * page to the plain overload, where the items are drawn in list order. Text is measured and drawn
 * with the same font and wrap rule, so a height computed by textHeight during layout still holds
 * when drawText runs. writePdf and print add the device set-up, the page breaks and the failure
 * result.
 */
#include "platform/reporting/PagePainter.h"

#include "platform/reporting/CellText.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

namespace reporting {

namespace {

// A number, an amount or a date: printed on one line, whole or not at all.
bool isFigure(const QString &text)
{
    // A digit must follow the optional sign or bracket, so "-1,250.5", "(300)", "45%" and
    // "12/05/2024" match, while "12 kg" does not and wraps like other text.
    static const QRegularExpression figure(QStringLiteral("^[-+(]?[0-9٠-٩۰-۹][0-9٠-٩۰-۹,٬./:]*[)%]?$"));
    return figure.match(text.trimmed()).hasMatch();
}

QTextOption textOption(const PageItem &item)
{
    QTextOption option(item.alignment);
    // Keep this test equal to the one in textHeight: if only one of them wrapped, a cell would be
    // drawn with other line breaks than its height was computed for.
    option.setWrapMode(item.style.wrap && !isFigure(item.text) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                               : QTextOption::NoWrap);
    option.setTextDirection(item.direction);
    return option;
}

void drawText(QPainter &p, const PageItem &item)
{
    if (item.style.background.isValid())
        p.fillRect(item.rect, item.style.background);
    if (!item.text.isEmpty()) {
        const QFont font = printFont(item.style);
        p.setFont(font);
        p.setPen(item.style.color);
        // The frame takes CellPadding from each side; makeBand subtracts the same two paddings
        // before it measures a growing cell.
        const QRectF room = item.border ? item.rect.adjusted(CellPadding, 0, -CellPadding, 0) : item.rect;
        const QTextOption option = textOption(item);
        // One shaping measures the text and draws it.
        const CellText cell(p, item.text, option, room.size());
        // Text that does not fit stays inside its control.
        const bool clip = cell.knowsFit()
            ? !cell.fits()
            : QFontMetricsF(font).horizontalAdvance(item.text) > room.width() || item.text.contains(u'\n');
        // The saved state confines the clip to the text, so the frame drawn afterwards keeps its
        // full pen width. IntersectClip keeps a clip the caller has already set.
        if (clip) {
            p.save();
            p.setClipRect(item.rect, Qt::IntersectClip);
        }
        // A number its control cannot hold shows "…", never some of its digits.
        if (clip && isFigure(item.text))
            p.drawText(room, QStringLiteral("…"), option);
        else if (cell.isDrawable())
            cell.draw(p, room);
        else
            p.drawText(room, item.text, option);
        if (clip)
            p.restore();
    }
    // Drawn last, so neither the background nor the text covers the frame.
    if (item.border) {
        p.setPen(QPen(item.penColor, item.penWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(item.rect);
    }
}

void drawItem(QPainter &p, const PageItem &item)
{
    switch (item.kind) {
    case PageItem::Kind::Text: drawText(p, item); break;
    case PageItem::Kind::Line:
        p.setPen(QPen(item.penColor, item.penWidth));
        p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    case PageItem::Kind::Box:
        // A QPen of width 0 would still draw a hairline, so a box without an outline, such as a
        // section background, needs NoPen.
        p.setPen(item.penWidth > 0 ? QPen(item.penColor, item.penWidth) : QPen(Qt::NoPen));
        p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        p.drawRect(item.rect);
        break;
    case PageItem::Kind::Image:
        if (!item.image.isNull())
            p.drawImage(item.rect, item.image);
        break;
    }
}

} // namespace

QFont printFont(const TextStyle &style)
{
    QFont font(style.effectiveFamily());
    // A 10 point style gives 200 pixels, which are twips once the painter is scaled. A pixel size
    // keeps the device's own resolution out of the result, and Qt rejects sizes below 1.
    font.setPixelSize(qMax(1, qRound(style.pointSize * TwipsPerPoint)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // Hinting would fit glyph widths to one device's pixels, and lines could then break
    // differently on screen and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double textHeight(const QString &text, const TextStyle &style, double width, Qt::LayoutDirection direction)
{
    QTextLayout layout(text, printFont(style));
    QTextOption option;
    option.setWrapMode(style.wrap && !isFigure(text) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    // Each line needs its width before its height is read, since the width decides how much text
    // it takes; an invalid line marks the end of the text.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

void paintPage(QPainter &painter, const Page &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageItem &item : page.items)
        drawItem(painter, item);
    painter.restore();
}

void paintPage(QPainter &painter, const Document &document, int pageIndex, const QRectF &target)
{
    // An index outside the document draws nothing, not even the white sheet.
    if (pageIndex < 0 || pageIndex >= document.pageCount())
        return;
    const QSizeF sheet = document.sheetTwips();
    painter.save();
    // Translate comes before scale so that the target's corner is taken in device units, not in
    // twips.
    painter.translate(target.topLeft());
    painter.scale(target.width() / sheet.width(), target.height() / sheet.height());
    painter.fillRect(QRectF(QPointF(0, 0), sheet), Qt::white);
    paintPage(painter, document.pages.at(pageIndex));
    painter.restore();
}

bool writePdf(const Document &document, const QString &path, QString *error)
{
    {
        // Opening for writing tests the path and yields the system's error text. It also empties
        // an existing file, even if a later step fails. The inner scope closes the probe before
        // the writer opens the same path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setPageLayout(document.page.pageLayout());
    writer.setResolution(600);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Kelvandar"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("the PDF file cannot be written");
        return false;
    }
    // At 600 dots per inch this is 600 / 1440, about 0.417, so an A4 width of 11906 twips becomes
    // about 4961 dots.
    const double scale = writer.resolution() / TwipsPerInch;
    const QSizeF sheet = document.sheetTwips();
    for (int i = 0; i < document.pageCount(); ++i) {
        // Starting the painter already opens the first page, so breaks belong only between pages.
        if (i > 0)
            writer.newPage();
        paintPage(painter, document, i, QRectF(0, 0, sheet.width() * scale, sheet.height() * scale));
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("the PDF file cannot be written");
        return false;
    }
    return true;
}

bool print(const Document &document, QPrinter &printer, int from, int to)
{
    // With five pages, -1 or 9 both become 4, the last index.
    if (to < 0 || to >= document.pageCount())
        to = document.pageCount() - 1;
    printer.setFullPage(true);
    printer.setPageLayout(document.page.pageLayout());
    printer.setDocName(document.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    for (int i = qMax(0, from); i <= to; ++i) {
        if (i > qMax(0, from))
            printer.newPage();
        paintPage(painter, document, i, QRectF(QPointF(0, 0), paper.size()));
    }
    return painter.end();
}

} // namespace reporting
