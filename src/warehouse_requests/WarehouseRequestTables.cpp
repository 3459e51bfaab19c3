// Who writes the tables of warehouse requests.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

const bool declared =
    declare(QStringLiteral("warehouse_requests"),
            {
                viewTable("Kelvandar", "tDarkhastXKala_", "tDarkhastXKala_", "IUD", "IUD", Guard::Rules),
            });

} // namespace
