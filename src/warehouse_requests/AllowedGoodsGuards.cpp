// The write guard of the goods allowed per request kind: whatever the screen
// offered, a data view writes tDarkhastXKala_ only for a logged-in user who
// holds the right on its access item for what he does (the super user holds
// every right), as the bulk commands already require.

#include "db/Database.h"
#include "db/GuardRights.h"
#include "db/WriteGuards.h"

namespace {

using namespace db;

const bool g1 = WriteGuards::add(QStringLiteral("tDarkhastXKala_"), [](Database &db, const GuardedWrite &w) {
    GuardRights::requireTableRight(db, QStringLiteral("tDarkhastXKala_"), w,
                                   QStringLiteral("شما مجاز به اين تغيير در كالاهاي مجاز درخواست نيستيد"));
});

} // namespace
