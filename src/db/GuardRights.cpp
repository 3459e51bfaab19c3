/*
 * Maps a guarded write to its right bit and tests that bit, with Enabled, for the connection's
 * user; a failed test ends in refuseRight.
 */
#include "db/GuardRights.h"

#include "db/Database.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"

namespace db::GuardRights {

const Session &loggedIn(Database &db)
{
    if (!db.session().loggedIn())
        WriteGuards::refuseRight(QStringLiteral("كاربري وارد سيستم نشده است"));
    return db.session();
}

int bitOf(const GuardedWrite &w)
{
    // An op that is neither Insert nor Update asks for the delete right.
    return w.op == GuardedWrite::Insert ? Rights::Insert : w.op == GuardedWrite::Update ? Rights::Update : Rights::Delete;
}

const Session &requireTableRight(Database &db, const QString &item, const GuardedWrite &w, const QString &refusal)
{
    const Session &session = loggedIn(db);
    if (!Rights::holds(db, session, item, Rights::Enabled | bitOf(w)))
        WriteGuards::refuseRight(refusal);
    return session;
}

} // namespace db::GuardRights
