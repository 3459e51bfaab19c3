// Demo rights on the cheque request reports 06, 08 and 19: the system
// managers keep everything; the procurement experts (104, 109) and the
// accountants (106) open them, as they open the invoice reports.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 7601;
constexpr int kFirstRight = 76000;

const demo::AccessItem kItems[] = {
    {"mnuRptChequePay", u"06 - گزارش ليست چكهاي آماده براي تحويل", "Mnu"},
    {"mnuR11DarkhastCheck", u"08- گزارش درخواستهاي چك", "Mnu"},
    {"mnuR30AlertDarkhastCheck", u"19- هشدار درخواستهاي چك", "Mnu"},
};

void fill(db::Database &d)
{
    // 1 the system managers, 5 the procurement experts, 7 the accountants.
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, E}, {7, E}}));
}

// After the invoice report rights (341), which give the accountants the
// reports menu.
const bool registered = db::DemoData::add({420, QStringLiteral("cheque report rights"), fill});

} // namespace
