#pragma once
// The writes of the permit screens, for the random runs that touch permits:
// transfer and trust-delivery permits through the stage screens' data views
// and procedures (new permits, the copy of a request's rows, typed rows,
// edits at every stage, deletes, status moves, row closing, the super
// user's corrections), the registration of an approved transfer request's
// permit, and the purchase permits of an order, as the demo users make them
// and as others try.

#include "support/RandomWrites.h"

namespace testsupport::permitwrites {

// The data views' targets: permit headers are saved through their insert
// procedure.
inline const rowkit::RowWriter::Target kPermitHeaders{
    QStringLiteral("tMojavez"), QStringLiteral("MojavezSN"), QStringLiteral("tMojavez_Insert"), {}, {}, {}};
inline const rowkit::RowWriter::Target kPermitRows{
    QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"), {}, {}, {}, {}};

// Every write of the permit screens, the registration below included.
QList<RandomWrite> permitWrites();
// The permit of an approved transfer request, registered from its approval
// screen or approved list.
RandomWrite transferRegistration();
// The purchase permits of an order ("درج مجوز خريد").
RandomWrite purchasePermits();

} // namespace testsupport::permitwrites
