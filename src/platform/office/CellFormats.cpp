#include "platform/office/CellFormats.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace office {

namespace {

// The number's digits with the point two places to the right.
QString timesHundred(const QString &number)
{
    QString t = number.trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    const qsizetype point = t.indexOf(u'.');
    QString whole = point < 0 ? t : t.left(point);
    QString fraction = (point < 0 ? QString() : t.mid(point + 1)) + QStringLiteral("00");
    whole += fraction.left(2);
    fraction = fraction.mid(2);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    if (negative && text != u"0")
        text.prepend(u'-');
    return text;
}

// The day a serial number counts to. In the 1900 system the sheet counts
// a 29 February 1900 that never was (day 60).
QString dayText(qint64 days, bool date1904)
{
    if (date1904)
        return QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    if (days == 60)
        return QStringLiteral("1900-02-29");
    const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    return base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

CellFormat builtinFormat(int id)
{
    if (id == 9 || id == 10)
        return CellFormat::Percent;
    if (id >= 14 && id <= 17)
        return CellFormat::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return CellFormat::Time;
    if (id == 22)
        return CellFormat::DateTime;
    return CellFormat::Number;
}

CellFormat formatOfCode(QStringView code)
{
    // The first section (the one of positive numbers), without its quoted
    // texts, escaped characters, fills, widths and bracketed parts (colours,
    // currencies, locales) other than elapsed times ("[h]", "[mm]").
    bool percent = false, date = false, time = false, month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u';')
            break;
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                break;
            const QString inside = code.sliced(i + 1, end - i - 1).toString().toLower();
            if (!inside.isEmpty() && QStringLiteral("hms").contains(inside.at(0))
                && inside.count(inside.at(0)) == inside.size())
                time = true;
            i = end;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'%': percent = true; break;
        case u'y':
        case u'd': date = true; break;
        case u'h':
        case u's': time = true; break;
        case u'm':
            month = true; // a month, or the minutes of a time
            break;
        default: break;
        }
    }
    if (month && !time)
        date = true;
    if (date && time)
        return CellFormat::DateTime;
    if (date)
        return CellFormat::Date;
    if (time)
        return CellFormat::Time;
    return percent ? CellFormat::Percent : CellFormat::Number;
}

Cell shownAs(const Cell &cell, CellFormat format, bool date1904)
{
    if (cell.kind != Cell::Number || format == CellFormat::Number)
        return cell;
    if (format == CellFormat::Percent)
        return {Cell::Number, timesHundred(cell.text)};
    // A count of days and its fraction, in whole seconds; a date before the
    // first day shows as no date in the sheet, and stays a number here.
    bool ok = false;
    const double serial = cell.text.toDouble(&ok);
    if (!ok || serial < 0 || serial > 2958465)
        return cell;
    qint64 days = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("HH:mm:ss"));
    switch (format) {
    case CellFormat::Date: return {Cell::Text, dayText(days, date1904)};
    case CellFormat::Time: return {Cell::Text, time};
    default: return {Cell::Text, dayText(days, date1904) + u' ' + time};
    }
}

} // namespace office
