// What the columns of the activity log may hold (db/Domains.h).

#include "db/Domains.h"

namespace {

using namespace db::Domains;

// The action of a log record: 1 insert, 2 update, 3 delete, 4 other.
const bool declared =
    declare(QStringLiteral("shell"),
            {codes(QStringLiteral("Logs"), QStringLiteral("Status"), QStringLiteral("وضعيت"), {1, 2, 3, 4})});

} // namespace
