// Demo rights on the list of the unit's suppliers: the system managers keep
// everything, the procurement experts open it.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kItem = 5401;

void fill(db::Database &d)
{
    demo::insertAccessItem(d, kItem, {"mnuRPeymankar", u"ليست تامين كنندگان", "Mnu"});
    // 1 system managers, 5 procurement experts.
    demo::insertGroupRight(d, 54001, 1, kItem, All);
    demo::insertGroupRight(d, 54002, 5, kItem, E);
}

const bool registered = db::DemoData::add({310, QStringLiteral("supplier list rights"), fill});

} // namespace
