#pragma once
// Numbers typed into report boxes.

#include <QString>
#include <optional>

namespace db {

// A whole number of digits only (no sign, point or inner blank) once
// trimmed, or nothing when the text is empty; `ok` false for any other text.
std::optional<qint64> wholeNumber(const QString &text, bool *ok);

} // namespace db
