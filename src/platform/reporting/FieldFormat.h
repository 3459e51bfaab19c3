#pragma once
// How a field turns its data value into the text it prints.
//
//  - Picture: a numeric picture of NumberFormat ("#,#", "0.###", "#,#.###");
//    a value that is not a number prints as it is.
//  - NumberField: whole numbers "#,#", fractions between -1 and 1 "0.###",
//    other fractions "#,#.###"; zero or no value prints "0".
//  - JalaliDate: an eight-digit Jalali date "14050922" as "1405/09/22".
//  - JalaliShortDate: the same as "05/09/22".
//  - MonthDay: the last five characters of the date as JalaliDate shows it
//    ("09/22").
// Other texts pass through the date formats unchanged.

#include <QString>
#include <QVariant>

namespace reporting {

struct FieldFormat {
    enum class Kind : quint8 { Plain, Picture, NumberField, JalaliDate, JalaliShortDate, MonthDay };
    Kind kind = Kind::Plain;
    QString picture;

    static FieldFormat plain() { return {}; }
    static FieldFormat number(const QString &picture) { return {Kind::Picture, picture}; }
    static FieldFormat numberField() { return {Kind::NumberField, {}}; }
    static FieldFormat jalaliDate() { return {Kind::JalaliDate, {}}; }
    static FieldFormat jalaliShortDate() { return {Kind::JalaliShortDate, {}}; }
    static FieldFormat monthDay() { return {Kind::MonthDay, {}}; }

    bool isNumeric() const { return kind == Kind::Picture || kind == Kind::NumberField; }
    friend bool operator==(const FieldFormat &, const FieldFormat &) = default;
};

// The text a value prints under a format. Null prints as empty text, except
// under NumberField.
QString formatValue(const QVariant &value, const FieldFormat &format);

// The plain text of a value: numbers without exponent or trailing zeros,
// dates as they come.
QString plainText(const QVariant &value);

} // namespace reporting
