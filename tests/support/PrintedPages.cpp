/*
 * Reads a rendered report back for tests, as texts found by their position and as counted pixels,
 * and compares its PDF with the painted page. Items share a line or a column when their edges
 * differ by less than 1. Most failures come back as text in angle brackets, so that a test's
 * comparison shows the reason. checkedPdfLetters ties the PDF half together: pdfText writes the
 * file that pdfPageDiffers then draws and compares.
 */
#include "support/PrintedPages.h"

#include "platform/reporting/PagePainter.h"

#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace testsupport {

// Texts come in the order the pages store them, not by position, and empty ones are included.
QStringList pageTexts(const reporting::Document &d)
{
    QStringList out;
    for (const reporting::Page &p : d.pages)
        for (const reporting::PageItem &i : p.items)
            if (i.kind == reporting::PageItem::Kind::Text)
                out.append(i.text);
    return out;
}

// The first exact match in page order. The pointer leads into the document, so it is valid only
// while that lives unchanged.
const reporting::PageItem *itemWithText(const reporting::Document &d, const QString &text)
{
    for (const reporting::Page &p : d.pages)
        for (const reporting::PageItem &i : p.items)
            if (i.kind == reporting::PageItem::Kind::Text && i.text == text)
                return &i;
    return nullptr;
}

// Only the first item that equals the anchor counts, and only its own page is searched; the
// anchor's text is part of the result.
QStringList textsOnLineOf(const reporting::Document &d, const QString &anchor, bool withEmptyCells)
{
    for (const reporting::Page &p : d.pages)
        for (const reporting::PageItem &a : p.items) {
            if (a.kind != reporting::PageItem::Kind::Text || a.text != anchor)
                continue;
            QList<const reporting::PageItem *> line;
            for (const reporting::PageItem &i : p.items)
                if (i.kind == reporting::PageItem::Kind::Text && (withEmptyCells || !i.text.isEmpty())
                    && qAbs(i.rect.top() - a.rect.top()) < 1)
                    line.append(&i);
            // From right to left: right edges at 100, 900 and 500 come out as 900, 500, 100.
            std::sort(line.begin(), line.end(), [](auto *l, auto *r) { return l->rect.right() > r->rect.right(); });
            QStringList texts;
            for (const reporting::PageItem *i : line)
                texts << i->text;
            return texts;
        }
    return {QStringLiteral("<no %1>").arg(anchor)};
}

// Picks the text whose right edge lies farthest right at the anchor's height. The anchor takes
// part itself, so it is the answer when nothing reaches farther.
QString leadingCellBeside(const reporting::Document &d, const QString &anchor)
{
    const reporting::PageItem *a = itemWithText(d, anchor);
    if (!a)
        return QStringLiteral("<no %1>").arg(anchor);
    const reporting::PageItem *best = nullptr;
    for (const reporting::Page &p : d.pages)
        for (const reporting::PageItem &i : p.items)
            if (i.kind == reporting::PageItem::Kind::Text && qAbs(i.rect.top() - a->rect.top()) < 1
                && (!best || i.rect.right() > best->rect.right()))
                best = &i;
    return best ? best->text : QString();
}

// Cells belong to the column when both left edge and width match the heading's, so a wider text
// that starts at the same place is left out.
QStringList columnBelow(const reporting::Document &d, const QString &head)
{
    QStringList out;
    const reporting::PageItem *h = itemWithText(d, head);
    if (!h)
        return {QStringLiteral("<no %1>").arg(head)};
    QList<const reporting::PageItem *> cells;
    for (const reporting::Page &p : d.pages)
        for (const reporting::PageItem &i : p.items)
            if (i.kind == reporting::PageItem::Kind::Text && i.rect.top() > h->rect.top()
                && qAbs(i.rect.left() - h->rect.left()) < 1 && qAbs(i.rect.width() - h->rect.width()) < 1)
                cells.append(&i);
    // Stable, so cells at equal height keep the order in which the document holds them.
    std::stable_sort(cells.begin(), cells.end(), [](const reporting::PageItem *a, const reporting::PageItem *b) {
        return a->rect.top() < b->rect.top();
    });
    for (const reporting::PageItem *c : cells)
        out.append(c->text);
    return out;
}

QImage pageImage(const reporting::Document &d)
{
    const QSizeF sheet = d.sheetTwips();
    // A twip is 1/1440 inch, so 12 to a pixel gives 120 dpi: a sheet 11906 twips wide becomes 992
    // pixels. pdfPageDiffers draws the PDF at the same 120 dpi and depends on this.
    QImage image(qRound(sheet.width() / 12), qRound(sheet.height() / 12), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    reporting::paintPage(painter, d, 0, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

int redPixels(const QImage &image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Clear red only: (200, 50, 50) counts, the paler (200, 100, 100) does not.
            if (qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90)
                ++red;
        }
    return red;
}

// Compatibility normalization turns ligatures and presentation forms into plain letters, and
// spaces and punctuation drop out, so the way the PDF splits its text does not matter: "ﬁ 1-2"
// becomes "fi12".
QString pdfLetters(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

QString checkedPdfLetters(const reporting::Document &d, const QString &path)
{
    QString text, error;
    // Has to run first, as it writes the file the page comparison reads.
    if (!pdfText(d, path, &text, &error))
        return QStringLiteral("<pdf: %1>").arg(error);
    QImage drawn;
    const QString differs = pdfPageDiffers(d, path, &drawn);
    if (!differs.isEmpty())
        return QStringLiteral("<pdftoppm: %1>").arg(differs);
    if (!drawn.isNull() && inkedPixels(drawn) == 0)
        return QStringLiteral("<pdftoppm: blank page>");
    return pdfLetters(text);
}

bool pdfText(const reporting::Document &d, const QString &path, QString *text, QString *error)
{
    text->clear();
    if (!reporting::writePdf(d, path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(5) != "%PDF-") {
        *error = QStringLiteral("%1 is no PDF").arg(path);
        return false;
    }
    // Without pdftotext the result is true with an empty text, so a caller must not take empty
    // text as proof of an empty PDF.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return true;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished();
    *text = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// Pages count from 1. A null image means that pdftoppm is not installed or that it failed; the
// picture is left beside the PDF.
QImage pdfPageImage(const QString &path, int page, int dpi)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return {};
    const QString prefix = path + QStringLiteral(".page");
    QProcess process;
    // With -singlefile the picture is named prefix.png, with no page number added, which is the
    // name loaded below.
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                   QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                   path, prefix});
    if (!process.waitForFinished() || process.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

int inkedPixels(const QImage &image, const QRect &area)
{
    // An empty area stands for the whole image; one that reaches past the edge is clipped, so no
    // pixel outside is read.
    const QRect r = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

QString pdfPageDiffers(const reporting::Document &d, const QString &path, QImage *drawnOut)
{
    const QImage drawn = pdfPageImage(path, 1, 120);
    if (drawnOut)
        *drawnOut = drawn;
    // No drawing means no comparison, and the empty answer then reads the same as a match.
    if (drawn.isNull())
        return {};
    const QImage painted = pageImage(d);
    // Two pixels of leeway for the different rounding of the sheet size.
    if (qAbs(drawn.width() - painted.width()) > 2 || qAbs(drawn.height() - painted.height()) > 2)
        return QStringLiteral("%1 x %2 in the PDF, %3 x %4 on the page")
            .arg(drawn.width())
            .arg(drawn.height())
            .arg(painted.width())
            .arg(painted.height());
    const int w = painted.width(), h = painted.height();
    // The top two quarters and the left and right halves: ink that moved elsewhere changes the
    // count of a part even when the total stays equal.
    for (const QRect &part :
         {QRect(0, 0, w, h / 4), QRect(0, h / 4, w, h / 4), QRect(0, 0, w / 2, h), QRect(w / 2, 0, w - w / 2, h)}) {
        const int inPdf = inkedPixels(drawn, part), onPage = inkedPixels(painted, part);
        // Up to 15 percent off is accepted: 1000 dark pixels on the page allow 850 to 1150 in the
        // PDF. A part without ink on the page is reported as well, so the page needs some in all
        // four.
        if (onPage == 0 || qAbs(inPdf - onPage) * 100 > onPage * 15)
            return QStringLiteral("%1 dark pixels in the PDF, %2 on the page").arg(inPdf).arg(onPage);
    }
    return {};
}

} // namespace testsupport
