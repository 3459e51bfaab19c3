#pragma once
// Writes one row of a data view: insert, update or delete, through the
// table's own statements or through the named procedures of the registry,
// each in one transaction. Inside it, before the statement, the table's
// write guards run (db/WriteGuards.h), and an update first compares the
// columns it changes with the values the screen read: a row another
// workstation changed or deleted meanwhile is not written over.
//
// Own statements: a new row gets its key from db::Keys when the key value
// given is a fraction alone (the site identifier, or 0.111 / 0.101), whatever
// the key column is called, and always when the column ends in SN (its
// fraction is kept); other keys are taken as given, and a key left empty is
// completed from the target's newKeyFraction when it has one. An
// update writes only the columns given; a delete removes the row by its key.
// Procedures are called with the row's values as named parameters (those the
// procedure declares, matched without regard to case); on insert the key
// parameter carries the fraction and the output named like the key column
// gives the new key.
// A delete by the table's own statement is refused while other rows refer to
// the row (db::References).

#include "db/DbError.h"
#include "db/Key.h"
#include "platform/rowkit/Record.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace rowkit {

class RowWriter {
public:
    struct Target {
        QString table;        // as SQL writes it ("tKelvandar", "Anbar.aKala")
        QString keyColumn;
        QString insertProcedure, updateProcedure, deleteProcedure;
        // The fraction an empty key of a new row is completed from.
        std::optional<Key> newKeyFraction;
    };
    struct Result {
        bool ok = false;
        QString error;        // the database's or procedure's message
        // The stored row is not what the screen shows (changed or deleted
        // meanwhile, or its state refuses the write): the screen reads it
        // again. `gone`: the row no longer exists.
        bool stale = false;
        bool gone = false;
        std::optional<db::DbError> failure;   // what failed (WriteFailure names the field)
        // What kind of refusal `error` is, and the refusing rule's code
        // (empty unless the rule gives one).
        db::RefusalKind kind = db::RefusalKind::Rule;
        QString reason;
        QVariant key;         // the row's key after the write
        WriteCommand command;
    };

    // `values`: column -> value, the key column included.
    static Result insert(db::Database &db, const Target &target, const QVariantMap &values);
    // `changed`: the columns to write; `original`: their values as the
    // screen read them; `values`: the whole row (for a procedure).
    static Result update(db::Database &db, const Target &target, const QVariant &key, const QVariantMap &changed,
                         const QVariantMap &original, const QVariantMap &values);
    static Result remove(db::Database &db, const Target &target, const QVariant &key, const QVariantMap &values);
};

} // namespace rowkit
