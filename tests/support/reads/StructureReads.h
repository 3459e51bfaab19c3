#pragma once
// The allocation's result lists held against oracles: the plan need
// comparison against the production plan and what the moulds took on, the
// material need against the structure version in force per month, and
// every summed list against the sum of its monthly rows. The random write
// runs of the structures read them on the sites their sequences leave,
// after an allocation of the run's own.

#include "support/ReadChecks.h"

#include <QList>

namespace db {
class Database;
}

namespace testsupport {

QList<ReadCheck> structureReads();

// Keeps the production plan as a calculation reads it, on the connection
// that calculated: the result lists show that plan until the next
// calculation, whatever the plan says since. Called after each calculation.
void keepPlanOfCalculation(db::Database &db);

} // namespace testsupport
