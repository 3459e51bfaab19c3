/*
 * Asks the write guards about a write without performing it.
 */
#include "support/GuardCheck.h"

#include "support/TestDb.h"

namespace testsupport {

QString guardRefusal(const TestDb &db, int user, const db::GuardedWrite &write)
{
    auto conn = db.open();
    conn->setSession({user, 23, Key::parse(u"1.111").value()});
    db::Transaction t(*conn);
    try {
        db::WriteGuards::check(*conn, write);
    } catch (const db::WriteRefusal &e) {
        // Only a refusal becomes text; other exceptions reach the caller.
        return e.message();
    }
    return {};
}

} // namespace testsupport
