#pragma once
// The writes of the permit screens, for the random runs that touch permits:
// transfer and trust-delivery permits through the stage screens' data views
// and procedures (new permits, the copy of a request's rows, typed rows,
// edits at every stage, deletes, status moves, row closing, the super
// user's corrections), the registration of an approved transfer request's
// permit, and the purchase permits of an order, as the demo users make them
// and as others try.

#include "support/RandomWrites.h"

namespace testsupport::permitwrites {

const rowkit::RowWriter::Target &permitHeaders();   // tMojavez, saved through tMojavez_Insert
const rowkit::RowWriter::Target &permitRows();      // tMojavezHa

// Every write of the permit screens, the registration below included.
QList<RandomWrite> permitWrites();
// The permit of an approved transfer request, registered from its approval
// screen or approved list.
RandomWrite transferRegistration();
// The purchase permits of an order ("درج مجوز خريد").
RandomWrite purchasePermits();

} // namespace testsupport::permitwrites
