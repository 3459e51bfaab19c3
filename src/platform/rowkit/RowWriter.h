#pragma once
// Writes one row of a data view: insert, update or delete, through the
// table's own statements or through the named procedures of the registry,
// each in one transaction.
//
// Own statements: a new row whose key column ends in SN gets its key from
// db::Keys (the key value given carries the fraction: the site identifier,
// or 0.111 / 0.101); other tables take the key as given, and a key left
// empty is completed from the target's newKeyFraction when it has one. An
// update writes only the columns given; a delete removes the row by its key.
// Procedures are called with the row's values as named parameters (those the
// procedure declares, matched without regard to case); on insert the key
// parameter carries the fraction and the output named like the key column
// gives the new key.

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
        QVariant key;         // the row's key after the write
        WriteCommand command;
    };

    // `values`: column -> value, the key column included.
    static Result insert(db::Database &db, const Target &target, const QVariantMap &values);
    // `changed`: the columns to write; `values`: the whole row (for a procedure).
    static Result update(db::Database &db, const Target &target, const QVariant &key, const QVariantMap &changed,
                         const QVariantMap &values);
    static Result remove(db::Database &db, const Target &target, const QVariant &key, const QVariantMap &values);
};

} // namespace rowkit
