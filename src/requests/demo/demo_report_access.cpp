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
    // 1 system managers, 4 approvers, 5 procurement experts.
    demo::insertAccessRights(d, kFirstItem, kItems, 54020,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {4, E}, {5, E}}));
}

const bool registered = db::DemoData::add({312, QStringLiteral("purchase request report rights"), fill});

} // namespace
