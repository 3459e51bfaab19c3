#pragma once
// Persian text as the system keeps and searches it.
//
// The system's texts use the Arabic-form letters ي (U+064A) and ك (U+0643);
// a Persian keyboard types ی (U+06CC) and ک (U+06A9). What users type into
// the data views is stored with the system's letters. Searches fold both
// sides the same way, so a row typed either way is found by a search typed
// either way: the two Persian letters become the system's, the Persian (and
// Arabic-Indic) digits become Latin ones, and the Latin letters A-Z become
// a-z. Nothing else is folded (other letters keep their case on both
// engines: SQLite lowers only A-Z).
//
//   sql    << searchableSql(QStringLiteral("Dsc"), db.engine()) << " LIKE ?";
//   params << u'%' + searchableValue(typed) + u'%';

#include "db/ServerInfo.h"

#include <QString>

namespace persian {

// ی -> ي and ک -> ك; every other character stays (digits too: only a
// search folds them).
QString toSystemLetters(QString text);

// The SQL text of a text expression folded for searching; compare it (=, <>,
// LIKE) with a value prepared by searchableValue. `expression` is program
// text (a column or a CAST of one), never what a user typed.
QString searchableSql(const QString &expression, db::Engine engine);

// A typed search text folded as searchableSql folds the column.
QString searchableValue(const QString &text);

} // namespace persian
