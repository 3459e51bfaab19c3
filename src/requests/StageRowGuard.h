#pragma once
// The write guard of request rows past drafting: a row update that neither
// the confirmation nor the approval stage lets the logged-in user make, in
// the columns it writes, is refused, whatever the screen offered.

#include "db/Key.h"

namespace db {
class Database;
struct GuardedWrite;
struct Session;
} // namespace db

namespace requests {

struct RowOfRequest {
    Key row;                  // DarkhastHaSN
    int type = 0, status = 0; // of the request
    Key kind, department;
};

// Throws WriteRefusal unless a later stage allows the update `w` of the row.
void guardLaterStageRowUpdate(db::Database &db, const db::Session &session, const RowOfRequest &r,
                              const db::GuardedWrite &w);

} // namespace requests
