#pragma once
// What the write guard of request rows judges a row by: the row as a write
// leaves it, and the checks of its content that the screens make before a
// save, made again below them. A drafted row is one the drafting screen of
// its type could have saved; a purchase row made from a warehouse-request
// row takes an open row of the kind and, beyond what is left of it, only
// what the user agreed to and nobody took meanwhile.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QVariant>
#include <optional>

namespace db {
class Database;
struct GuardedWrite;
} // namespace db

namespace requests {

// A request row as stored (an empty one for an insert) and as the write
// leaves it.
struct RowValues {
    QVariant group, goods, unit, source; // GorooheKalaID, KalaID, VahedeSanjeshID, DarkhastHaID
    Decimal requested, approved;         // Tedad, TedadTasvib
};
struct RowWrite {
    QVariant key; // DarkhastHaSN; invalid for an insert
    RowValues before, after;
    bool insert = false;
};
// The stored row `key` (empty when it is gone) and the write `w` on it.
std::optional<RowValues> storedRow(db::Database &db, const QVariant &key);
RowWrite rowWrite(const db::GuardedWrite &w, const RowValues &stored);

// Throws WriteRefusal unless the drafter's write leaves a row the drafting
// screen of `type` saves for a request of `kind`: its group (and on
// requests from the warehouse its goods), goods and group its lists offer,
// a requested quantity not below zero and the approved quantity equal to
// it.
void guardDraftedRow(db::Database &db, int type, Key kind, const db::GuardedWrite &w, const RowWrite &row);

// Throws WriteRefusal unless a row of a purchase request made from rows, of
// `kind`, takes what it may of its warehouse-request row; judged when the
// write names another source or takes more than the row did.
void guardTakenRow(db::Database &db, Key kind, const RowWrite &row);

} // namespace requests
