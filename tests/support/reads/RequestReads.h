#pragma once
// The reads of requests, warehouse requests and permits held against the
// stored truth on the sites the random runs leave (support/ReadChecks.h):
// each report, list and printed document through the query builder its
// screen uses, against a statement written on its own from what it is to
// show; and what every report keeps (a text filter finds the same rows
// however it is typed, a range holds its sub-ranges, a line appears once,
// a total is the sum of its rows).

#include "support/ReadChecks.h"

#include <QList>

namespace testsupport {

// Purchase requests: report 07 in its three layouts with its open rows,
// goods-name filter and date range, the orders of a row, report 07.5, the
// waiting counts, the earlier requests of a row and the printed request.
QList<ReadCheck> requestReads();
// Requests from the warehouse, transfer and production requests: the
// administrative and production reports, the warehouse requests report
// with its goods-name filter, and the printed requests.
QList<ReadCheck> warehouseRequestReads();
// Permits: the trust-delivery permits report with its number range, and
// the printed permits.
QList<ReadCheck> permitReads();

} // namespace testsupport
