// What the columns of the activity log may hold (db/Domains.h).

#include "db/Domains.h"

namespace {

using namespace db::Domains;

// The action of a log record: 1 insert, 2 update, 3 delete, 4 other. The
// program alone writes it, with the record: nobody types it (the log's screen
// adds and changes no record).
Domain action()
{
    Domain d = codes(QStringLiteral("Logs"), QStringLiteral("Status"), QStringLiteral("وضعيت"), {1, 2, 3, 4});
    d.stamp = true;
    return d;
}

const bool declared = declare(QStringLiteral("shell"), {action()});

} // namespace
