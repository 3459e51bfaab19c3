// Demo rights on the commercial and staff contracts: the system managers
// keep everything; the procurement experts keep the commercial contracts
// with their goods groups and brands and look at the staff contracts.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Past the items and rights an earlier filler numbered from 5601 and 56000.
constexpr int kFirstItem = 5701;
const demo::AccessItem kItems[] = {
    {"tContract", u"قراردادهاي تجاري", "Tbl"},
    {"tContractHa", u"گروههاي كالاي قرارداد تجاري", "Tbl"},
    {"tContractHaBrand", u"برندهاي قرارداد تجاري", "Tbl"},
    {"mnuContract", u"قرارداد ها", "Mnu"},
    {"mnuGharardadPersonel", u"قرارداد كاركنان", "Mnu"},
};

void fill(db::Database &d)
{
    // 1 system managers, 5 procurement experts.
    demo::insertAccessRights(d, kFirstItem, kItems, 56500,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, All}}));
}

const bool registered = db::DemoData::add({325, QStringLiteral("contract rights"), fill});

} // namespace
