#pragma once
// The reads of invoices held against their oracles (support/ReadChecks.h):
// each report, print view and evaluation of the invoices as the program
// reads it, set against a statement written on its own from what the
// report is to show, on the site a random sequence leaves.

#include "support/ReadChecks.h"

#include <QList>

namespace testsupport {

// Reports 09, 10, 11, 12, 15 and 21, the goods of the printed invoice and
// the goods evaluation, over the unit the random writes work in (1.101).
QList<ReadCheck> invoiceReads();

} // namespace testsupport
