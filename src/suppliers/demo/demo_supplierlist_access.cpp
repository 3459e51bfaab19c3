// Demo rights on the list of the unit's suppliers: the system managers keep
// everything, the procurement experts open it.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kItem = 5401;
const demo::AccessItem kItems[] = {{"mnuRPeymankar", u"ليست تامين كنندگان", "Mnu"}};

void fill(db::Database &d)
{
    // 1 system managers, 5 procurement experts.
    demo::insertAccessRights(d, kItem, kItems, 54000, demo::rightsOnEach(1, {{1, All}, {5, E}}));
}

const bool registered = db::DemoData::add({310, QStringLiteral("supplier list rights"), fill});

} // namespace
