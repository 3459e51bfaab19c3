// Which header the rows of permits belong to (db/HeaderRelations.h): a
// permit's rows are written under the permit's lock. They were judged
// against its type (the goods lists of a transfer or a trust delivery) and,
// on a transfer permit, its request, whose rows they copy: neither changes
// while the permit has rows.

#include "db/HeaderRelations.h"

namespace permits {

namespace {

using db::HeaderRelations::declare;
using db::HeaderRelations::relation;

const bool rows = declare(relation("tMojavezHa", "MojavezHaSN", "MojavezID", "tMojavez", "MojavezSN",
                                   {QStringLiteral("MojavezType"), QStringLiteral("DarkhastID")},
                                   QStringLiteral("تا اين مجوز رديف دارد، نوع و درخواست آن تغيير نمي كند")));

} // namespace

} // namespace permits
