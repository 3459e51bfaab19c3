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

struct Right {
    int group;   // 5 the procurement experts, 7 the accountants
    const char *item;
    int bits;
};

const Right kRights[] = {
    {7, "tSupplierBalance", All}, {7, "mnuSupplierBalance", E}, {7, "mnuR04SupplierBalance", E},
    {5, "tSupplierBalance", E},   {5, "mnuSupplierBalance", E}, {5, "mnuR04SupplierBalance", E},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    int serial = 8410;
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, demo::accessItemNo(d, r.item), r.bits);
}

const bool registered = db::DemoData::add({461, QStringLiteral("supplier balance rights"), fill});

} // namespace
