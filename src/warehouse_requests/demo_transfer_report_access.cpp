// Demo rights on the transfer requests report: the system managers keep
// everything; the approvers, the procurement experts and the storekeepers
// open it.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kItem = 5402;

void fill(db::Database &d)
{
    demo::insertAccessItem(d, kItem, {"mnuViewRpt", u"گزارش درخواستهاي انتقال", "Mnu"});
    int serial = 54010;
    // 1 system managers, 4 approvers, 5 procurement experts, 6 storekeepers.
    demo::insertGroupRight(d, ++serial, 1, kItem, All);
    for (int group : {4, 5, 6})
        demo::insertGroupRight(d, ++serial, group, kItem, E);
}

const bool registered = db::DemoData::add({311, QStringLiteral("transfer requests report rights"), fill});

} // namespace
