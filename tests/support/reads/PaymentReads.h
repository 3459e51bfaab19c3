#pragma once
// The reads of cheque requests, incomes and supplier balances held against
// their oracles (support/ReadChecks.h), on the site a random sequence
// leaves.

#include "support/ReadChecks.h"

#include <QList>

namespace testsupport {

// Reports 08 and 19 of the unit the random writes work in (1.101), the
// printed request's invoices, the supplier statement's invoices, and the
// income register's list, total and summary.
QList<ReadCheck> paymentReads();

} // namespace testsupport
