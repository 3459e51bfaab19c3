#include "platform/reporting/CellText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QtMath>

namespace reporting {

namespace {

// Characters drawText reads otherwise than a layout does: line breaks,
// tabs and the separator of a text's length variants.
bool hasControlBreaks(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\t':
        case 0x9c:
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator: return true;
        default: break;
        }
    }
    return false;
}

} // namespace

CellText::CellText(const QPainter &painter, const QString &text, const QTextOption &option, const QSizeF &room)
    : m_layout(text, painter.font())
{
    const QFont &font = painter.font();
    const Qt::LayoutDirection direction = option.textDirection();
    if (text.isEmpty() || text.back().isSpace() || hasControlBreaks(text) || direction == Qt::LayoutDirectionAuto
        || (option.alignment() & Qt::AlignJustify) || font.underline() || font.strikeOut() || font.overline())
        return;
    m_alignment = QStyle::visualAlignment(direction, option.alignment());

    QTextOption layoutOption = option;
    layoutOption.setAlignment(Qt::AlignLeft); // each line is placed below, as drawText places it
    m_layout.setTextOption(layoutOption);
    // The shaped glyphs stay for the drawing.
    m_layout.setCacheEnabled(true);

    const bool wrap = option.wrapMode() != QTextOption::NoWrap;
    const double lineWidth = wrap ? qMax<double>(0, room.width()) : double(0x01000000);
    const double leading = QFontMetricsF(font).leading();
    double height = -leading;
    double width = 0;
    m_layout.beginLayout();
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        // Lines start on whole pixels; a line is as high as its type, not
        // rounded up as QTextLine::height() rounds it.
        height = qCeil(height);
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        // Lines below the room are not drawn.
        if (height >= room.height())
            break;
    }
    m_layout.endLayout();
    m_width = width;
    m_height = height;

    // One line holding the whole text: its advance is the text's width (the
    // natural width adds what a slanted last letter leans out).
    const QTextLine first = m_layout.lineAt(0);
    m_knowsFit = m_layout.lineCount() == 1 && first.textStart() + first.textLength() == text.size();
    m_fits = m_knowsFit && first.horizontalAdvance() <= room.width();

    // A right-to-left line ending in spaces is placed by their width, which
    // the layout does not tell.
    m_drawable = true;
    if (direction == Qt::RightToLeft)
        for (int i = 0; i < m_layout.lineCount(); ++i) {
            const QTextLine line = m_layout.lineAt(i);
            const int end = line.textStart() + line.textLength();
            if (end > 0 && text.at(end - 1).isSpace()) {
                m_drawable = false;
                m_knowsFit = false;
                break;
            }
        }
}

void CellText::draw(QPainter &painter, const QRectF &room) const
{
    double yoff = 0;
    double xoff = 0;
    if (m_alignment & Qt::AlignBottom)
        yoff = room.height() - m_height;
    else if (m_alignment & Qt::AlignVCenter)
        yoff = (room.height() - m_height) / 2;
    if (m_alignment & Qt::AlignRight)
        xoff = room.width() - m_width;
    else if (m_alignment & Qt::AlignHCenter)
        xoff = (room.width() - m_width) / 2;
    const bool clip = !room.contains(QRectF(room.x() + xoff, room.y() + yoff, m_width, m_height));
    if (clip) {
        painter.save();
        painter.setClipRect(room, Qt::IntersectClip);
    }
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const double advance = line.horizontalAdvance();
        double x = 0;
        if (m_alignment & Qt::AlignRight)
            x = room.width() - advance;
        else if (m_alignment & Qt::AlignHCenter)
            x = (room.width() - advance) / 2;
        line.draw(&painter, QPointF(room.x() + x, room.y() + yoff));
    }
    if (clip)
        painter.restore();
}

} // namespace reporting
