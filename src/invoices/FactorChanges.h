#pragma once
// The written authorisations to send a final store invoice back to
// temporary (tFactorChanges). An authorisation names a store invoice of its
// own store and supplier; it is born temporary, may change or go while
// temporary, and once made final (SP_MakeFactorChangesFinal) no longer
// changes. The back-to-temporary command relies on a final one.

#include "db/Key.h"

namespace db {
class Database;
}

namespace invoices::changes {

enum Status { Temporary = 1, Final = 2 };

// Whether a final authorisation names the invoice together with the
// invoice's store and supplier as they are stored now.
bool finalAuthorisationFor(db::Database &db, Key invoice);

} // namespace invoices::changes
