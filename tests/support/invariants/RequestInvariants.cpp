// What the stored data of purchase requests always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> requestInvariants()
{
    return {};
}

} // namespace testsupport
