#pragma once
// The written authorisations to send a final store invoice back to
// temporary (tFactorChanges). An authorisation names a store invoice of its
// own store and supplier; it is born temporary, may change or go while
// temporary, and once made final (SP_MakeFactorChangesFinal) no longer
// changes. The back-to-temporary command uses up a final one: each
// authorisation sends its invoice back once, and records who did it and
// when (UsedUserid, UsedDate).

#include "db/Key.h"

namespace db {
class Database;
}

namespace invoices::changes {

enum Status { Temporary = 1, Final = 2 };

// Whether a final authorisation not used yet names the invoice together
// with the invoice's store and supplier as they are stored now.
bool finalAuthorisationFor(db::Database &db, Key invoice);

// Uses up one such authorisation (the oldest) for `user` on `day`; false
// when there is none. Inside the caller's transaction; of two workstations
// using the last one, one gets false.
bool useAuthorisation(db::Database &db, Key invoice, int user, const QString &day);

} // namespace invoices::changes
