// Demo rights on the transfer requests report: the system managers keep
// everything; the approvers, the procurement experts and the storekeepers
// open it.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kItem = 5402;
const demo::AccessItem kItems[] = {{"mnuViewRpt", u"گزارش درخواستهاي انتقال", "Mnu"}};

void fill(db::Database &d)
{
    // 1 system managers, 4 approvers, 5 procurement experts, 6 storekeepers.
    demo::insertAccessRights(d, kItem, kItems, 54010, demo::rightsOnEach(1, {{1, All}, {4, E}, {5, E}, {6, E}}));
}

const bool registered = db::DemoData::add({311, QStringLiteral("transfer requests report rights"), fill});

} // namespace
