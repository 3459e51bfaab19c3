#pragma once
// The reads of purchase orders and contractor documents held against
// oracles on the sites the random write runs leave: report 18 (orders under
// masters), the order picker of the invoice screens, the printed order with
// its delivery table, the send-and-receive lines report, the printed
// send-and-receive note, the opening stock of the contractor stock report
// and its sums per material group, and the dormant reports of orders per
// contractor and daily deliveries. Each oracle is a statement of its own
// from what the report is to show; beside them the properties every report
// keeps (a range holds its sub-range, a filter typed in Persian digits finds
// what Latin digits find, a group's figure is the sum of its goods).

#include "support/ReadChecks.h"

#include <QList>

namespace testsupport::orderreads {

// Every read, for RandomRun::reads.
QList<ReadCheck> all();

} // namespace testsupport::orderreads
