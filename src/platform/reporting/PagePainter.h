#pragma once
// Draws rendered pages: on the preview, a printer or a PDF file. Fonts are
// sized in twips (the painter works in twips and is scaled to the device),
// so what the preview shows is what the printer prints.

#include "platform/reporting/Document.h"

#include <QFont>

class QPainter;
class QPrinter;

namespace reporting {

// Room between a framed text and its frame (twips), on the left and right.
inline constexpr double CellPadding = 60;

// The font of a text style, its size in twips.
QFont printFont(const TextStyle &style);
// Height (twips) the text takes at `width` twips, wrapped when the style wraps.
double textHeight(const QString &text, const TextStyle &style, double width, Qt::LayoutDirection direction);

// Draws one page; the painter's coordinates are twips of the sheet.
void paintPage(QPainter &painter, const Page &page);
// Draws one page scaled into `target` (device coordinates of the painter).
void paintPage(QPainter &painter, const Document &document, int pageIndex, const QRectF &target);

// Writes the pages as a PDF file; false with `error` set when it cannot.
bool writePdf(const Document &document, const QString &path, QString *error = nullptr);
// Prints pages `from` to `to` (0-based, inclusive; -1 the last).
bool print(const Document &document, QPrinter &printer, int from = 0, int to = -1);

} // namespace reporting
