// What the stored data of suppliers, price lists, contracts and reference data always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> supplierInvariants()
{
    return {};
}

} // namespace testsupport
