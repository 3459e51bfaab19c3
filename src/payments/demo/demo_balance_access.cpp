// Demo rights on supplier balances and the supplier statement: the system
// managers keep everything; the accountants (106) enter balances and make
// them final; the procurement experts (104) look at them. Both groups run
// the statement.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 8401;
const demo::AccessItem kItems[] = {
    {"tSupplierBalance", u"مانده حساب تامين كنندگان", "Tbl"},
    {"mnuSupplierBalance", u"مانده حساب تامين كنندگان", "Mnu"},
    {"mnuR04SupplierBalance", u"04- گزارش صورت وضعيت تامين كنندگان", "Mnu"},
};

// Groups: 5 the procurement experts, 7 the accountants.
const demo::GroupRight kRights[] = {
    {7, "tSupplierBalance", All}, {7, "mnuSupplierBalance", E}, {7, "mnuR04SupplierBalance", E},
    {5, "tSupplierBalance", E},   {5, "mnuSupplierBalance", E}, {5, "mnuR04SupplierBalance", E},
};

void fill(db::Database &d)
{
    // The system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 8410,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({461, QStringLiteral("supplier balance rights"), fill});

} // namespace
