#pragma once
// A grid saved as an HTML table: right to left, in windows-1256 (characters
// outside it as numeric references), one table cell per visible cell with
// its merged span, colours, font styles, alignment and width.

#include "reports/GridSource.h"

#include <QColor>
#include <QString>

namespace MdlFlexGridHtml {

// True when the file was written; false when it cannot be opened or
// written.
bool SaveGridAsHtml(const reports::GridSource &grid, const QString &path);
// The whole page as text (what SaveGridAsHtml encodes and writes).
QString GridHtml(const reports::GridSource &grid);

// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;"; an empty text -> "&nbsp;".
QString HtmlEncode(const QString &text);
// Replaces every occurrence, searching on after each replacement (so a
// replacement holding the searched text is not replaced again); nothing for
// an empty `find`.
void ReplaceAll(QString &text, const QString &find, const QString &replacement);
// Digits, "," and at most one "." after trimming (an empty text counts).
bool IsNumericText(const QString &text);
// "\"#RRGGBB\"" of a colour.
QString ColorToHtml(const QColor &color);
// Of a Windows colour number (0x00BBGGRR); one with the high bit set is the
// system colour of that index, as this system draws it.
QString ColorToHtml(quint32 windowsColor);

} // namespace MdlFlexGridHtml
