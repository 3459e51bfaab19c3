#pragma once
// Writes of a production contract's screen that the suppliers' random runs
// make beside their own: a contract row tied to the supplier's warehouse
// receipts through the receipt picker, and the contract's schedules typed at
// the edges of their days and figures.

#include "support/RandomWrites.h"

namespace testsupport::writes {

// A receipt row the picker offers tied to a contract row (the procurement
// experts, the super user; a confirmer without the right is refused).
RandomWrite contractRowReceipts(int weight = 3);

// A payment schedule (its day and its cheque's day) and a delivery schedule
// (its day and its quantity) typed at and just past their edges on the
// newest production contract and row: what is past is refused and leaves
// nothing.
RandomWrite schedulesAtTheirEdges(int weight = 1);

} // namespace testsupport::writes
