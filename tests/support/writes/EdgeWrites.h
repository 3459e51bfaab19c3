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

// The same typing, each field of `subsystem` once at a bound and once just
// past one, in one step: what a single edge write reaches by chance, the
// sweep reaches whenever the run holds a row of the field's table.
RandomWrite edgeSweep(const QString &subsystem, int weight = 1);

// A value of `domain` at one of its bounds or just past one, at random.
QVariant edgeValue(WriteStep &s, const db::Domains::Domain &domain);

} // namespace testsupport::writes
