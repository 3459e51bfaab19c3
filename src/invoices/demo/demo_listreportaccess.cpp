// Demo rights on the store-invoice lists 02, 03 and 21: the system managers
// keep everything; the procurement experts (104, 109) and the accountants
// (106) open them.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 6801;
constexpr int kFirstRight = 68000;

const demo::AccessItem kItems[] = {
    {"mnuR40CompareFactorWithSanad", u"02-گزارش مقايسه فاكتور با رسيد", "Mnu"},
    {"mnuR03Factor", u"03- گزارش فاكتورهاي انبارها", "Mnu"},
    {"mnuR21FactorView", u"21-گزارش فاکتورهاي کلوندار", "Mnu"},
};

void fill(db::Database &d)
{
    // 1 the system managers, 5 the procurement experts, 7 the accountants.
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, E}, {7, E}}));
}

const bool registered = db::DemoData::add({380, QStringLiteral("invoice list report rights"), fill});

} // namespace
