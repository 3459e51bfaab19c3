// Which header each child table of requests belongs to (db/HeaderRelations.h):
// a request's rows are written under the request's lock, a row's delivery
// schedule and exit permits under the row's. A request's rows were judged
// against its kind (the goods the kind carries or allows, the warehouse
// rows a purchase request made from rows may take) and its type: no screen
// writes either after drafting, and neither changes while the request has
// rows.

#include "db/HeaderRelations.h"

namespace requests {

namespace {

using db::HeaderRelations::declare;
using db::HeaderRelations::relation;

const bool rows = declare(relation("tDarkhastHa", "DarkhastHaSN", "DarkhastID", "tDarkhast", "DarkhastSN",
                                   {QStringLiteral("TKhadamatID"), QStringLiteral("DarkhastType")},
                                   QStringLiteral("تا اين درخواست رديف دارد، نوع آن تغيير نمي كند")));

const bool schedules =
    declare(relation("tDarkhastHaHaml", "DarkhastHaHamlSN", "DarkhastHaID", "tDarkhastHa", "DarkhastHaSN"));

const bool exitPermits =
    declare(relation("tDarkhastHaMojavez", "DarkhastHaMojavezSN", "DarkhastHaID", "tDarkhastHa", "DarkhastHaSN"));

} // namespace

} // namespace requests
