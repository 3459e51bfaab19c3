#pragma once
// Values as the data views keep them. What the engines return is normalised
// once, when a row is read: NUMERIC and REAL columns named ...SN or ...ID
// become Key, other NUMERIC and REAL columns Decimal (PostgreSQL gives them
// as text, SQLite as double), integer columns qint64, the rest stays as read.

#include "db/Decimal.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

namespace rowkit {

enum class ValueKind { Text, Integer, Decimal, Key, Other };

// Whether a column's name names a record's key or a link to one: it ends in
// "SN" or "ID", in any case ("KalaID", "FactorHaEditedSn",
// "NoeGharardadid"), save the Persian words that end so ("ZarfiateTolid",
// "Kharid", "Resid").
bool isKeyName(const QString &column);
// The kind of a result column from its name and the engine's type.
ValueKind valueKindOf(const QString &column, QMetaType engineType);
// A value as read from the engine, in the column's kind. Null stays null.
QVariant normalise(const QVariant &raw, ValueKind kind);
// A value typed by the user, in the column's kind; empty text gives null for
// every kind but Text. Text is kept with the system's letters (ي, ك) whatever
// the keyboard gave. nullopt when the text is not a value of the kind: not a
// number at all, a fraction for a whole number, or more fractional digits
// than `scale` (the column's, when known; -1 for any) for a decimal or key.
// A decimal with more fractional digits than Decimal keeps, in a column of a
// larger scale, is kept as its exact text (Latin digits, "." as sign).
std::optional<QVariant> fromUserText(const QString &text, ValueKind kind, int scale = -1);
// Whether `v` is such an exact text: kept as it is when it is set into a
// decimal column's value (not when rows are read).
bool isWideDecimalText(const QVariant &v);
// The plain text of a value ("" for null; keys as "1.101", decimals without
// trailing zeros).
QString valueText(const QVariant &v);
// The name of a text kept as "<number>_<name>" (who registered a row: the
// user's number and name, "104_زهرا محمدي" -> "زهرا محمدي"); any other
// text as it is.
QString nameOfNumbered(const QString &text);
// Equality as the views need it: keys and decimals by their exact value,
// numbers across types, null equal to null only.
bool sameValue(const QVariant &a, const QVariant &b);
bool isEmptyValue(const QVariant &v);
// A number of any kind (Key included) as Decimal; nullopt for null and text
// that is not a number.
std::optional<Decimal> toDecimal(const QVariant &v);

} // namespace rowkit
