#pragma once
// Numbers typed into report boxes.

#include <QString>
#include <optional>

namespace db {

// A whole number of digits only (no sign, point or inner blank; Latin,
// Persian or Arabic-Indic digits) once trimmed, or nothing when the text is
// empty; `ok` false for any other text.
std::optional<qint64> wholeNumber(const QString &text, bool *ok);

// The refusal of a box named `label` whose text is no whole number.
QString notWholeNumber(const QString &label);
// The labels of the request-number range of the reports and pickers.
inline const QString kFromRequestNumber = QStringLiteral("از شماره درخواست");
inline const QString kToRequestNumber = QStringLiteral("تا شماره درخواست");

} // namespace db
