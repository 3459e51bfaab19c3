#pragma once
// Key allocation. A new row brings only the fraction of its key (the site
// identifier, or 0.111 / 0.101 for code tables); the serial is taken here from
// the counter table of the row's database, inside the insert's transaction,
// so two workstations never get the same key.

#include "db/Key.h"
#include <QVariantMap>

namespace db {

class Database;

namespace Keys {

// The next key of `table` for that fraction, never one the table already
// holds. Must run inside a transaction.
// `table` may be qualified with its database ("Common.tUsers").
Key next(Database &db, const QString &table, const QString &keyColumn, Key fraction);

// Reserves `count` new keys of `table` for that fraction at once (a batch
// of inserts): the serials first .. first + count - 1, none of which the
// table holds; returns the first key. Must run inside a transaction.
Key reserve(Database &db, const QString &table, const QString &keyColumn, Key fraction, int count);

// Inserts one row, its key completed from `fraction`; returns the key.
// Opens its own transaction when none is running.
Key insert(Database &db, const QString &table, const QString &keyColumn, Key fraction, const QVariantMap &values);

// Table and column names reach SQL as text: only plain identifiers pass.
bool isIdentifier(QStringView name, bool allowQualified = false);

} // namespace Keys
} // namespace db
