// Demo rights on the reports of what paid the invoices: the system managers
// keep everything; the procurement experts (104, 109) and the accountants
// (106) open the cheque status of invoices (09) and the invoice report (12).

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 8201;
constexpr int kFirstRight = 8210;

const demo::AccessItem kItems[] = {
    {"mnuR115DarkhastCheck", u"09-وضعيت درخواست چك فاكتورها", "Mnu"},
    {"mnuRFactors", u"12- گزارش فاكتورها ", "Mnu"},
};

void fill(db::Database &d)
{
    // 1 the system managers, 5 the procurement experts, 7 the accountants.
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, E}, {7, E}}));
}

// After the other invoice report rights (341).
const bool registered = db::DemoData::add({382, QStringLiteral("invoice payment report rights"), fill});

} // namespace
