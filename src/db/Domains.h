#pragma once
// What each column that users and procedures write may hold, declared once
// per column by the subsystem that owns the table: a Jalali day, a from-to
// pair of days, an amount or quantity with its sign, a percentage, a whole
// number within bounds, one of a fixed set of codes.
//
// The schema loader makes every declaration a CHECK constraint of its table
// on both engines (named kd_<table>_<column>), so that every path that
// writes is held to it: a data view's row, a procedure's statement, an
// import. A value refused so is told in one Persian message that names the
// field (message()). The same condition is an invariant of the tests.
//
// Amounts: the main database keeps money and quantities in NUMERIC(19,4)
// columns, which PostgreSQL holds exactly to 15 digits before the point but
// SQLite as a double: 15 significant digits. So an amount of four places is
// below 10^11 in size (99,999,999,999.9999 at most), of six places below
// 10^9, and so on: every value a column accepts is then kept exactly, and
// reads back the same, on both engines.

#include "db/ServerInfo.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace db::Domains {

enum class Kind {
    Day,      // a real Jalali day "yyyymmdd" of the years 1300 to 1499 (or empty where allowed)
    DayRange, // two day columns of a row: the first is not after the second
    Amount,   // a number of `scale` places within the exact range, with its sign
    Whole,    // a whole number between `least` and `most`
    Codes,    // one of `codes`
};

enum class Sign {
    Any,
    NotNegative,
    Positive,
};

struct Domain {
    QString subsystem; // the declaring subsystem ("suppliers")
    QString table;     // a table of the main database, as SQL names it
    QString column;    // DayRange: the first ("from") column
    QString caption;   // the field as the screens caption it
    Kind kind = Kind::Amount;
    bool emptyAllowed = true;    // Day: "" (no date) allowed
    bool nullAllowed = true;     // NULL allowed (a column that is not written)
    QString toColumn, toCaption; // DayRange: the second ("to") column
    Sign sign = Sign::Any;       // Amount
    int scale = 4;               // Amount: places after the point the column keeps
    QString least, most;         // Amount (percentages: "0", "100"), Whole: inclusive bounds as SQL numbers
    QVariantList codes;          // Codes: texts (for a text column) or numbers
    bool stamp = false;          // written by the program alone (the day a row was made or changed)

    // The constraint's name.
    QString name() const;
    // What must hold, over the row's bare column names.
    QString condition(Engine engine) const;
    // The Persian message of a value that breaks it.
    QString message() const;
    // Whether `value` keeps it, judged here as the constraint judges it (a
    // day range is judged by its constraint alone: true): a guard or an
    // import refuses with message() before the write, naming where the
    // value came from.
    bool admits(const QVariant &value) const;
};

// Declaring, in a subsystem's domains file.
Domain day(const QString &table, const QString &column, const QString &caption, bool emptyAllowed = true);
Domain dayRange(const QString &table, const QString &from, const QString &fromCaption, const QString &to,
                const QString &toCaption);
Domain amount(const QString &table, const QString &column, const QString &caption, Sign sign);
// 0 to 100 (a percentage of a price, a share).
Domain percent(const QString &table, const QString &column, const QString &caption);
Domain whole(const QString &table, const QString &column, const QString &caption, qint64 least, qint64 most);
Domain codes(const QString &table, const QString &column, const QString &caption, const QVariantList &values);
// The days of a table's stamps: IDate ("تاريخ ثبت") and UDate ("تاريخ تغيير").
QList<Domain> stampDays(const QString &table);

// Registers a subsystem's domains; returns true so that a static can keep it.
bool declare(const QString &subsystem, QList<Domain> domains);

// Every declared domain, in order of declaration.
const QList<Domain> &all();
// Those of one subsystem, or of one table.
QList<Domain> ofSubsystem(const QString &subsystem);
QList<Domain> ofTable(const QString &table);
// The message of the first domain of `table`.`column` that `value` breaks;
// empty when it keeps them all (or the column has none).
QString refusal(const QString &table, const QString &column, const QVariant &value);
// The domain a constraint's name belongs to (without regard to case, as
// PostgreSQL folds names); nullptr when it is not one.
const Domain *byName(const QString &constraint);

// The domain of `table` that a CHECK the schema scripts wrote themselves
// holds too: the one whose column the engine's words for the check name
// (SQLite gives the check's text, PostgreSQL a name made of the table and
// the column); nullptr unless exactly one of the table's domains is named.
const Domain *namedIn(const QString &table, const QString &checkText);

// The exact range of an amount of `scale` places: values are below this in
// size ("100000000000" for four places).
QString exactLimit(int scale);
// The years a day may fall in.
inline constexpr int FirstYear = 1300;
inline constexpr int LastYear = 1499;

} // namespace db::Domains
