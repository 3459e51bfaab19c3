// Demo rights on the purchase request reports: the system managers keep
// everything; the approvers and the procurement experts open them.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5403;
const demo::AccessItem kItems[] = {
    {"mnuR07Darkhast", u"07- گزارش درخواستهاي خريد", "Mnu"},
    {"mnuR08DarkhastVaziyat", u"07- وضعيت درخواستها و سفارشات", "Mnu"},
    {"mnuR085MandehDarkhastHa", u"07.5- گزارش مانده درخواستها", "Mnu"},
};

void fill(db::Database &d)
{
    int serial = 54020;
    for (int i = 0; i < int(std::size(kItems)); ++i) {
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
        // 1 system managers, 4 approvers, 5 procurement experts.
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
        for (int group : {4, 5})
            demo::insertGroupRight(d, ++serial, group, kFirstItem + i, E);
    }
}

const bool registered = db::DemoData::add({312, QStringLiteral("purchase request report rights"), fill});

} // namespace
