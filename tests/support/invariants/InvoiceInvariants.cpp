// What the stored data of invoices, petty cash and invoice documents always keeps.

#include "support/Invariants.h"

namespace testsupport {

QList<Invariant> invoiceInvariants()
{
    return {};
}

} // namespace testsupport
