/*
 * Turns typed digits into Latin ones and sorts the text into no date, a valid date or an invalid
 * one. The validator filters characters only, so a half-typed or impossible date passes it and is
 * judged later by read.
 */
#include "platform/rowkit/DateEntry.h"

namespace rowkit::DateEntry {

QString latinDigits(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            out += QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            out += QChar(u'0' + (u - 0x0660));
        else
            out += c;
    }
    return out;
}

QString Reading::compact() const
{
    return state == Valid ? jalali::compose8(date) : QString();
}

Reading read(QStringView text)
{
    QString t = latinDigits(text);
    t.remove(u' ');
    bool onlyZeros = true;
    for (QChar c : t) {
        if (c != u'0' && c != u'/') {
            onlyZeros = false;
            break;
        }
    }
    Reading r;
    // Empty text and "0000/00/00" both leave here as Empty and never reach the parser.
    if (onlyZeros)
        return r;
    if (const auto d = jalali::parseSlashOrCompact(t)) {
        r.state = Reading::Valid;
        r.date = *d;
    } else {
        r.state = Reading::Invalid;
    }
    return r;
}

QValidator::State Validator::validate(QString &input, int &) const
{
    input = latinDigits(input);
    if (input.size() > 12)
        return Invalid;
    for (QChar c : input) {
        // isDigit also accepts digits of further scripts, so the code point test is needed to keep
        // ASCII ones only.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'/' && c != u' ')
            return Invalid;
    }
    return Acceptable;
}

} // namespace rowkit::DateEntry
