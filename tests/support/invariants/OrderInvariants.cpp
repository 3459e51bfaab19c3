// What the stored data of orders and contractor documents always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> orderInvariants()
{
    return {};
}

} // namespace testsupport
