#pragma once
// The queries of the issue screens: every row of an approved request from
// the warehouse with what was issued against it, and the issue-note rows of
// one request row.

#include "db/Key.h"
#include "db/WarehouseStock.h"

namespace warehouse_requests {

// The rows of the request with SumHavaleh and CountHavaleh over the issue
// rows in force; a row without any shows 0 and 0.
db::stock::Fragment issueCheckQuery(const db::Database &db, Key request);
// The issue-note rows in force of a request row (or of a permit row: the
// same reference), by effective date.
db::stock::Fragment issueNotesQuery(Key requestRow);

} // namespace warehouse_requests
