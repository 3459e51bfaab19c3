#pragma once
// Numbers as the program shows them and as users type them.
// Output always uses Latin digits, "." as decimal sign and "," as thousands
// sign, whatever the workstation's locale or QLocale::setDefault say.

#include "db/Decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace NumberFormat {

// Formats with a numeric picture such as "#,#", "0.###", "#,##0.00":
//  - integer part: any "," turns on grouping by three; each "0" is a digit
//    that is always shown (a value below one under "#,#" shows nothing of
//    its integer part, so 0 gives "");
//  - fraction part: "0" is a digit always shown, "#" a digit shown only when
//    it is not a trailing zero. The point is left out when no fraction
//    digit remains.
// The value is rounded half away from zero at the last digit the picture
// can show. A negative value gets a leading "-" unless what is shown is zero.
QString format(Decimal value, QStringView pattern);

// Whole amount with thousands signs: 1234567.5 -> "1,234,568"; a value that
// shows as nothing (zero, or below one half) gives "0".
QString formatAmount(Decimal value);

// A numeric field in lists and reports: whole numbers "#,#", fractions
// between -1 and 1 "0.###", other fractions "#,#.###"; zero gives "0".
QString formatNumberField(Decimal value);

// The text with its Persian (U+06F0..U+06F9) and Arabic-Indic
// (U+0660..U+0669) digits as Latin digits and the Arabic decimal separator
// U+066B as "."; every other character stays.
QString latinDigits(QStringView text);

// What a user types into a number box: Latin, Persian (U+06F0..U+06F9) or
// Arabic-Indic (U+0660..U+0669) digits, "," as thousands sign, "." or the
// Arabic decimal separator U+066B as decimal sign, a leading minus.
// Anything else gives nullopt.
std::optional<Decimal> parseUserNumber(QStringView text);
// The same text with Latin digits, "." as decimal sign and no thousands
// signs: a number exactly as typed, for a column with more decimals than a
// Decimal keeps. Not checked to be a number.
QString latinNumberText(QStringView text);

// The number a text shows (a spreadsheet cell written as text): Latin,
// Persian or Arabic-Indic digits, the thousands signs "," or U+066C only
// between groups of three digits, "." or U+066B as decimal sign, a leading
// "+" or "-", blanks and direction marks around it. Gives the number as
// plain text (Latin digits, "." as sign, no thousands signs: "-1200000.5"),
// nullopt when the text shows anything else.
std::optional<QString> plainNumberText(QStringView text);

} // namespace NumberFormat
