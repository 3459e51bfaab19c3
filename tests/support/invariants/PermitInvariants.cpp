// What the stored data of warehouse permits always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> permitInvariants()
{
    return {};
}

} // namespace testsupport
