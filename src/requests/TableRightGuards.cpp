// The write guards of the request tables that no status governs: the
// requester rights (tDastresiDarkhast) and the delivery schedules of
// request rows (tDarkhastHaHaml). Whatever a screen offered, a data view
// writes them only for a logged-in user who holds the right on the table's
// access item for what he does (insert, update or delete).

#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/WriteGuards.h"

namespace {

using namespace db;

void requireRight(Database &db, const GuardedWrite &w, const QString &item)
{
    GuardRights::requireTableRight(db, item, w, QStringLiteral("شما مجاز به اين تغيير نيستيد"));
}

const bool g1 = WriteGuards::add(QStringLiteral("tDastresiDarkhast"), [](Database &db, const GuardedWrite &w) {
    requireRight(db, w, QStringLiteral("tDastresiDarkhast"));
});
const bool g2 = WriteGuards::add(QStringLiteral("tDarkhastHaHaml"), [](Database &db, const GuardedWrite &w) {
    requireRight(db, w, QStringLiteral("tDarkhastHaHaml"));
});

} // namespace
