// Who belongs to which group at which location is managed only by holders
// of "mgAccess" (the rights screen shows its locations and people to them
// alone), as stored at the moment of the write, on top of the right on the
// table itself.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"

namespace {

void guardMembership(db::Database &db, const db::GuardedWrite &)
{
    if (!db::Rights::holds(db, db.session(), QStringLiteral("mgAccess"), db::Rights::Enabled))
        db::WriteGuards::refuseRight(QStringLiteral("شما اجازه تعيين گروه دسترسي افراد در محلها را نداريد"));
}

const bool guarded = db::WriteGuards::add(QStringLiteral("uGroupUser"), guardMembership);

} // namespace
