#pragma once
// A value typed at the edge of what a column holds, in any field a data view
// of a subsystem edits: a random run adds this write beside its own so that
// every such field is written at its bounds and just past them (a day at the
// calendar's ends, the largest amount kept exactly and one step past it, a
// percentage past 100, a code outside its set), on a row the run made or the
// demo holds, by the super user or a demo user, through the write path the
// screens use. The write is accepted or refused as the rules say; the run's
// invariants judge what it left.

#include "support/RandomWrites.h"

#include "db/Domains.h"

namespace testsupport::writes {

// The write, over the declared fields of `subsystem` whose tables a data
// view updates.
RandomWrite edgeWrite(const QString &subsystem, int weight = 2);

// Every value of `domain` at one of its bounds or just past one (a day at
// the calendar's ends and one past each, the smallest and largest amounts
// kept and one step past, a whole number's ends and one past, a code set's
// values and one outside it).
QList<QVariant> edgeValues(const db::Domains::Domain &domain);

// A value of `domain` at one of its bounds or just past one, at random.
QVariant edgeValue(WriteStep &s, const db::Domains::Domain &domain);

// Every field of `subsystem` that a data view edits typed at each of its
// bounds and just past each, one after the other on the newest row of its
// table, by the super user: so that a run reaches every bound whatever its
// other writes drew (a heavy write: give it a small weight).
RandomWrite edgeSweep(const QString &subsystem, int weight = 1);

} // namespace testsupport::writes
