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
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    int serial = 56500;
    for (int i = 0; i < int(std::size(kItems)); ++i) {
        // 1 system managers, 5 procurement experts.
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
        demo::insertGroupRight(d, ++serial, 5, kFirstItem + i, All);
    }
}

const bool registered = db::DemoData::add({325, QStringLiteral("contract rights"), fill});

} // namespace
