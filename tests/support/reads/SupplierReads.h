#pragma once
// The reports, print views and searches of suppliers and price lists held
// against oracles: statements written from what each report is to show,
// over the stored tables, never through the program's query builders or
// views. The random write runs of the suppliers read them on the sites
// their sequences leave.

#include "support/ReadChecks.h"

#include <QList>

namespace testsupport {

QList<ReadCheck> supplierReads();

} // namespace testsupport
