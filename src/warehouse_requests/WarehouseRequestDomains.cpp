// What the columns of the goods allowed per request kind may hold
// (db/Domains.h): the write layer refuses anything else on every path.

#include "db/Domains.h"

namespace warehouse_requests {

namespace {

const bool declared = db::Domains::declare(QStringLiteral("warehouse_requests"),
                                           db::Domains::stampDays(QStringLiteral("tDarkhastXKala_")));

} // namespace

} // namespace warehouse_requests
