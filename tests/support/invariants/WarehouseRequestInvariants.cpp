// What the stored data of requests from the warehouse, transfer and production requests always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> warehouseRequestInvariants()
{
    return {};
}

} // namespace testsupport
