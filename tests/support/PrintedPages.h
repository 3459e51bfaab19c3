#pragma once
// Reading a rendered report back: its texts, the item that shows a text, the
// line number beside a text in a right-to-left table, the page as an image
// and its red ink, and the text of its PDF and its pages drawn by pdftoppm.

#include "platform/reporting/Renderer.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace testsupport {

QStringList pageTexts(const reporting::Document &d);
const reporting::PageItem *itemWithText(const reporting::Document &d, const QString &text);
// The text printed on the same line as `anchor` in its rightmost cell (the
// row number of a right-to-left table).
QString leadingCellBeside(const reporting::Document &d, const QString &anchor);
// The texts printed below the column head `head`, in the head's own column
// (same left edge and width), top to bottom: a table's cells of that column.
QStringList columnBelow(const reporting::Document &d, const QString &head);
// The texts printed on the same line as `anchor` (the first item showing
// it) on its page, from the right; "<no anchor>" when nothing shows it.
// Empty cells are left out unless `withEmptyCells`, which keeps a table
// row's blank columns in their places.
QStringList textsOnLineOf(const reporting::Document &d, const QString &anchor, bool withEmptyCells = false);
// The first page painted on a white image, a pixel per 12 twips.
QImage pageImage(const reporting::Document &d);
// How many pixels of the image are strongly red.
int redPixels(const QImage &image);
// The letters and digits of a text, in compatibility form: what a text read
// back with pdftotext is compared by (it writes Persian in presentation
// forms, may reorder the runs of a line and drops the lam-alef ligature, so
// compare texts without "لا").
QString pdfLetters(const QString &text);
// Writes the document as PDF into `path` (false with `error` when that
// fails) and gives pdftotext's text of it in `text` (empty when pdftotext
// is missing).
bool pdfText(const reporting::Document &d, const QString &path, QString *text, QString *error);
// Writes the document as PDF into `path` and checks it: pdftotext reads it
// and pdftoppm draws its first page like the painted page, not blank. Gives
// the PDF's letters (pdfLetters), empty when pdftotext is missing, or a
// "<pdf: …>" / "<pdftoppm: …>" text saying what failed.
QString checkedPdfLetters(const reporting::Document &d, const QString &path);
// Page `page` (from 1) of the PDF at `path` as pdftoppm draws it at `dpi`
// dots per inch; a null image when pdftoppm is missing or fails.
QImage pdfPageImage(const QString &path, int page = 1, int dpi = 60);
// How many pixels of `area` (the whole image when empty) are dark ink.
int inkedPixels(const QImage &image, const QRect &area = {});
// Compares the first page of the PDF at `path`, as pdftoppm draws it at the
// painted page's scale (120 dots per inch), with the page pageImage paints:
// the same size and, in the top two quarters and in each half, the same dark ink within 15
// percent (fonts hint a little differently in the two; a missing table, row
// band or header is far more). Empty when they agree, else what differs;
// `drawn` (when given) takes pdftoppm's image, null when pdftoppm is missing
// (then nothing is compared).
QString pdfPageDiffers(const reporting::Document &d, const QString &path, QImage *drawn = nullptr);

} // namespace testsupport
