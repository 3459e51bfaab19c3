#pragma once
// What a user types as a Jalali date: "1405/09/22", "05/9/22", "14050922" or
// "050922", in Latin, Persian or Arabic-Indic digits, blanks allowed. A
// two-digit year reads as 14yy below 80 and 13yy from 80. Nothing typed, or
// only zeros, means no date. Shared by the library's date control and the
// program's date box.

#include "db/JalaliCalendar.h"

#include <QString>
#include <QStringView>
#include <QValidator>

namespace rowkit::DateEntry {

// Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits become
// Latin digits; everything else stays.
QString latinDigits(QStringView text);

struct Reading {
    enum State { Empty, Valid, Invalid };
    State state = Empty;
    jalali::JDate date;      // when Valid
    QString compact() const; // "14050922" when Valid, otherwise ""
};
Reading read(QStringView text);

// Lets into a box only digits (any of the three scripts, turned Latin), "/"
// and blanks, at most twelve characters.
class Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace rowkit::DateEntry
