#pragma once
// Field definitions: the first argument of Fields::Add. One parser for
// every form; the SELECT builder turns the result into select items and
// LEFT JOINs (SelectBuilder.h).
//
//   form        text                                   meaning
//   Column      "Date", "MarkazeArzeshID as M2"        a column of the view's table
//   Lookup      "KalaID->Dsc", "KalaID->VahedeSanjeshID as Vahed",
//               "aKala.VahedeSanjeshID->Dsc"           a column of the table the key refers to
//   TableLookup "TahvilGirandehID->tPeymankar2.Sharh as T",
//               "InsertUserId-><AddJoin alias>.UserName"
//                                                      a column of a named table or alias
//   KeyExpression "GharardadId->{expr} As Gharardad"   an expression over the referred table
//                                                      (with a data combo: a list of the referred
//                                                      rows showing it, writing the key)
//   Expression  "{CASE ... END} as VaziatBaz"          an expression over the row (read only)
//
// "as" is matched without regard to case. The key column may name the alias
// it belongs to ("aKala.VahedeSanjeshID"); without one it is a column of the
// view's table. Names must be plain identifiers; expressions in braces are
// program text and are copied into the query unchanged (portable SQL).

#include <QString>
#include <optional>

namespace rowkit {

struct FieldSpec {
    enum Form { Column, Lookup, TableLookup, KeyExpression, Expression };

    Form form = Column;
    QString text;       // the definition as given (trimmed)
    QString keyOwner;   // alias qualifying the key column ("aKala"), or empty
    QString keyColumn;  // the foreign key (Lookup, TableLookup, KeyExpression)
    QString table;      // TableLookup: the table or alias before the dot
    QString column;     // Column: the column; Lookup/TableLookup: the referred column
    QString expression; // KeyExpression/Expression: the text inside the braces
    QString alias;      // after "as"; empty when none

    bool isLookup() const { return form == Lookup || form == TableLookup || form == KeyExpression; }
    bool isExpression() const { return form == KeyExpression || form == Expression; }

    // Parses a definition; nullopt with the reason in `error` when the
    // text is none of the forms above.
    static std::optional<FieldSpec> parse(const QString &text, QString *error = nullptr);
};

} // namespace rowkit
