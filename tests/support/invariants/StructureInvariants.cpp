// What the stored data of product structures, moulds and the mould allocation always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> structureInvariants()
{
    return {};
}

} // namespace testsupport
