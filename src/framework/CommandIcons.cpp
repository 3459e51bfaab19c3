/*
 * Draws the program's button icons in code and ties command names to them. IconName turns a
 * command into an icon name; Icon looks that name up in a table of drawing functions and runs the
 * one it finds once per pixel size. The drawings share one palette and a few helpers, and work in
 * the coordinates of a single 32-unit canvas. Both tables are built on first use and stay
 * unchanged; finished icons are not kept here, so each Icon call draws again.
 */
#include "framework/CommandIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace CommandIcons {

namespace {

// Every icon is drawn on a 32 x 32 canvas, scaled to the pixmap's size.
using Drawing = std::function<void(QPainter &)>;

const QColor kInk(0x30, 0x3a, 0x4a);
const QColor kBlue(0x2f, 0x6f, 0xc0);
const QColor kGreen(0x2e, 0x9a, 0x48);
const QColor kRed(0xc8, 0x32, 0x32);
const QColor kPaper(0xfb, 0xfb, 0xf6);
const QColor kAmber(0xe0, 0xa0, 0x20);

QPen pen(const QColor &c, qreal width = 2)
{
    // The width is in canvas units and scales with the painter: 2 gives 1 pixel in the 16-pixel
    // icon and 3 in the 48-pixel one. Round caps reach half the width past a line's ends, so
    // strokes near the canvas edge need that much room.
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A solid triangle pointing left (dx < 0) or right, centred on x.
void triangle(QPainter &p, qreal x, int direction)
{
    QPolygonF t;
    // With x = 15 and direction -1 the tip lies at 10.5 and the upright edge at 19.5.
    const qreal w = 9;
    if (direction < 0)
        t << QPointF(x - w / 2, 16) << QPointF(x + w / 2, 7) << QPointF(x + w / 2, 25);
    else
        t << QPointF(x + w / 2, 16) << QPointF(x - w / 2, 7) << QPointF(x - w / 2, 25);
    p.setPen(pen(kBlue.darker(130), 1));
    p.setBrush(kBlue);
    p.drawPolygon(t);
}

void bar(QPainter &p, qreal x)
{
    // Without an outline the bar is exactly 3 units wide, and its height, 7 to 25, matches the
    // triangle beside it.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue.darker(130));
    p.drawRect(QRectF(x - 1.5, 7, 3, 18));
}

void page(QPainter &p)
{
    QPainterPath sheet;
    sheet.moveTo(7, 3);
    sheet.lineTo(19, 3);
    sheet.lineTo(25, 9);
    sheet.lineTo(25, 29);
    sheet.lineTo(7, 29);
    // Closing the path adds the left edge, from (7, 29) back to (7, 3).
    sheet.closeSubpath();
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    // Adds just the two inner edges of the folded corner; the slanted one already belongs to the
    // sheet.
    p.drawPolyline(QPolygonF() << QPointF(19, 3) << QPointF(19, 9) << QPointF(25, 9));
}

const QHash<QString, Drawing> &drawings()
{
    // Icon compares iterators taken from separate calls, which is valid only because each call
    // returns this same table. Each drawing starts on a fresh painter, so it has to set its own
    // pen and brush.
    static const QHash<QString, Drawing> d = {
        // Next in a right-to-left grid goes left.
        {QStringLiteral("BACKOVER"), [](QPainter &p) { triangle(p, 15, -1); }},
        {QStringLiteral("NextOver"), [](QPainter &p) { triangle(p, 17, +1); }},
        {QStringLiteral("SkipTop1"),
         [](QPainter &p) {
             // The triangle covers x 13.5 to 22.5 and the bar 8.5 to 11.5, which leaves 2 units
             // between the shapes.
             triangle(p, 18, -1);
             bar(p, 10);
         }}, // last: to the left end
        {QStringLiteral("SkipTop2"),
         [](QPainter &p) {
             triangle(p, 14, +1);
             bar(p, 22);
         }}, // first: to the right end
        {QStringLiteral("mNew"),
         [](QPainter &p) {
             // The sheet goes first, as its fill would cover the plus sign.
             page(p);
             p.setPen(pen(kGreen, 3));
             p.drawLine(QPointF(16, 14), QPointF(16, 24));
             p.drawLine(QPointF(11, 19), QPointF(21, 19));
         }},
        {QStringLiteral("mEdit"),
         [](QPainter &p) {
             QPainterPath pencil;
             pencil.moveTo(6, 26);
             pencil.lineTo(8, 19);
             pencil.lineTo(22, 5);
             pencil.lineTo(27, 10);
             pencil.lineTo(13, 24);
             pencil.closeSubpath();
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kAmber);
             p.drawPath(pencil);
             // Divides the tip from the shaft; the small polygon after it fills the point with
             // ink.
             p.drawLine(QPointF(8, 19), QPointF(13, 24));
             p.setBrush(kInk);
             p.drawPolygon(QPolygonF() << QPointF(6, 26) << QPointF(7, 22.5) << QPointF(9.5, 25));
         }},
        {QStringLiteral("XDel3"),
         [](QPainter &p) {
             p.setPen(pen(kRed, 5));
             p.drawLine(QPointF(8, 8), QPointF(24, 24));
             p.drawLine(QPointF(24, 8), QPointF(8, 24));
         }},
        {QStringLiteral("mFind"),
         [](QPainter &p) {
             p.setPen(pen(kInk, 3));
             p.setBrush(QColor(0xd8, 0xe8, 0xf8));
             p.drawEllipse(QPointF(13, 13), 8, 8);
             p.setPen(pen(kInk, 5));
             // The handle starts about 8.5 units from the lens centre, just outside its radius of
             // 8, so the thick stroke meets the rim.
             p.drawLine(QPointF(19, 19), QPointF(27, 27));
         }},
        {QStringLiteral("mFilter"),
         [](QPainter &p) {
             QPolygonF funnel;
             funnel << QPointF(4, 6) << QPointF(28, 6) << QPointF(19, 17) << QPointF(19, 27) << QPointF(13, 24)
                    << QPointF(13, 17);
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kBlue);
             p.drawPolygon(funnel);
         }},
        {QStringLiteral("mDataeX"), // refresh: a turning arrow
         [](QPainter &p) {
             p.setPen(pen(kGreen, 3.5));
             p.setBrush(Qt::NoBrush);
             // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
             // o'clock. This arc runs from twelve o'clock over the left side to three o'clock, and
             // the arrowhead sits at its upper end pointing right, so the arrow turns clockwise.
             p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 270 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF() << QPointF(14, 1) << QPointF(22, 6) << QPointF(14, 11));
         }},
        {QStringLiteral("mPrint"),
         [](QPainter &p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kPaper);
             // Painted from back to front: the body hides the lower edge of this sheet, and the
             // printed page is then laid over the body.
             p.drawRect(QRectF(10, 3, 12, 9));
             p.setBrush(QColor(0x9a, 0xa4, 0xb2));
             p.drawRoundedRect(QRectF(4, 11, 24, 11), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(9, 18, 14, 10));
             p.drawLine(QPointF(12, 22), QPointF(20, 22));
             p.drawLine(QPointF(12, 25), QPointF(20, 25));
         }},
        {QStringLiteral("mClose"), // a door left open with an arrow going out
         [](QPainter &p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0xb0, 0x7a, 0x48));
             p.drawRect(QRectF(14, 4, 13, 24));
             p.setBrush(QColor(0x7a, 0x50, 0x2c));
             // The door leaf is painted over the opening and reaches 2 units below it, which makes
             // it look swung forward.
             p.drawPolygon(QPolygonF() << QPointF(14, 4) << QPointF(21, 8) << QPointF(21, 30) << QPointF(14, 28));
             p.setPen(pen(kRed, 3));
             p.drawLine(QPointF(3, 16), QPointF(11, 16));
             p.drawLine(QPointF(3, 16), QPointF(7, 12));
             p.drawLine(QPointF(3, 16), QPointF(7, 20));
         }},
        {QStringLiteral("mSave"), // a diskette
         [](QPainter &p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kBlue);
             p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(9, 4, 14, 9));
             p.setBrush(QColor(0x20, 0x30, 0x40));
             p.drawRect(QRectF(18, 5.5, 3, 6));
             p.setBrush(kPaper);
             p.drawRect(QRectF(8, 18, 16, 10));
         }},
        {QStringLiteral("F1"), // abort: a crossed-out circle
         [](QPainter &p) {
             p.setPen(pen(kRed, 3.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(16, 16), 11, 11);
             // Both ends lie about 10.6 units from the centre, within the circle's radius of 11.
             p.drawLine(QPointF(8.5, 8.5), QPointF(23.5, 23.5));
         }},
    };
    return d;
}

QPixmap draw(const Drawing &drawing, int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined content, so it must be cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit canvas onto the pixmap: a factor of 0.5 for 16 pixels, 1.5 for 48.
    p.scale(size / 32.0, size / 32.0);
    drawing(p);
    return pm;
}

} // namespace

QString IconName(const QString &commandName)
{
    // Each value here must also be a key in drawings(), or the command's button gets a null icon.
    // Two commands may share an icon, as Save and BatchSave do.
    static const QHash<QString, QString> names = {
        {QStringLiteral("Next"), QStringLiteral("BACKOVER")},   {QStringLiteral("Last"), QStringLiteral("SkipTop1")},
        {QStringLiteral("Prev"), QStringLiteral("NextOver")},   {QStringLiteral("First"), QStringLiteral("SkipTop2")},
        {QStringLiteral("New"), QStringLiteral("mNew")},        {QStringLiteral("Edit"), QStringLiteral("mEdit")},
        {QStringLiteral("Delete"), QStringLiteral("XDel3")},    {QStringLiteral("Find"), QStringLiteral("mFind")},
        {QStringLiteral("Filter"), QStringLiteral("mFilter")},  {QStringLiteral("Refresh"), QStringLiteral("mDataeX")},
        {QStringLiteral("Print"), QStringLiteral("mPrint")},    {QStringLiteral("Close"), QStringLiteral("mClose")},
        {QStringLiteral("Save"), QStringLiteral("mSave")},      {QStringLiteral("Abort"), QStringLiteral("F1")},
        {QStringLiteral("BatchSave"), QStringLiteral("mSave")}, {QStringLiteral("BatchAbort"), QStringLiteral("F1")},
    };
    return names.value(commandName);
}

QStringList IconNames()
{
    // The order is that of a hash, so callers must not rely on it.
    return drawings().keys();
}

QIcon Icon(const QString &iconName)
{
    const auto it = drawings().constFind(iconName);
    if (it == drawings().cend())
        return {};
    QIcon icon;
    // Each size is drawn from the shapes themselves rather than resized from another pixmap, so
    // edges stay sharp.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(draw(*it, size));
    return icon;
}

} // namespace CommandIcons
