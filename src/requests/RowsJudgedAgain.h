#pragma once
// A request's rows judged again when its status moves on: where the
// drafting lists of its type follow the kind's reference data (the goods a
// purchase kind carries, the goods allowed for a kind of requests from the
// warehouse), which may have changed while the request waited, its rows'
// goods and goods groups are still among those the kind's lists carry.

#include "db/Key.h"

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace requests {

// Why the rows of `request` (of `type` and `kind`) no longer stand; empty
// when they do. The entries of the kind's lists the rows rely on are held
// (db::holdReferenced's way) until the transaction ends, so that a removal
// made meanwhile by another workstation is waited for and seen.
QString rowsNoLongerOffered(db::Database &db, int type, Key kind, const QVariant &request);

} // namespace requests
