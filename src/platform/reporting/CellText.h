#pragma once
// A control's text laid out once: the same shaping tells whether the text
// fits its room and draws it where QPainter::drawText(rect, text, option)
// would, so that a cell is not shaped once to be measured and again to be
// drawn.
//
// A text with line breaks, tabs or spaces at its end is not laid out here
// (isDrawable() and knowsFit() are false); nor is an underlined one, or one
// whose lines a right-to-left layout would shift by their end spaces. The
// width of a text laid out over more than one line is not known here
// either (knowsFit() is false). The caller asks the painter for those.

#include <QTextLayout>

class QPainter;

namespace reporting {

class CellText {
public:
    // Lays `text` out in the painter's font as drawText would in a box of
    // `room`'s size with `option`.
    CellText(const QPainter &painter, const QString &text, const QTextOption &option, const QSizeF &room);

    bool isDrawable() const { return m_drawable; }
    bool knowsFit() const { return m_knowsFit; }
    // The whole text on one line is no wider than the room.
    bool fits() const { return m_fits; }
    // Draws the text in `room` (of the size it was laid out for), clipped
    // to it when it goes beyond it.
    void draw(QPainter &painter, const QRectF &room) const;

private:
    QTextLayout m_layout;
    Qt::Alignment m_alignment;
    double m_width = 0;  // of the widest line
    double m_height = 0; // of the lines and the leading between them
    bool m_drawable = false;
    bool m_knowsFit = false;
    bool m_fits = false;
};

} // namespace reporting
