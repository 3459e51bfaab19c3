// Demo rights on the tables of the non-operating income: the system
// managers keep everything; the accountants (106) enter incomes, their
// payments, staff and types; the procurement experts (104) look at them. The
// menu items come with the screens.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 3901, past the items of the other demo fillers.
constexpr int kFirstItem = 3901;
const demo::AccessItem kItems[] = {
    {"tIncomeType", u"انواع درآمد غيرعملياتي", "Tbl"},
    {"tInCome", u"درآمدهاي غيرعملياتي", "Tbl"},
    {"tInComeD", u"پرداختهاي درآمد غيرعملياتي", "Tbl"},
    {"tInComeOwner", u"پرسنل درآمد غيرعملياتي", "Tbl"},
};

struct Right {
    int group;   // 1 the system managers, 5 the procurement experts, 7 the accountants
    int item;    // index in kItems
    int bits;
};

const Right kRights[] = {
    {1, 0, All}, {1, 1, All}, {1, 2, All}, {1, 3, All},
    {7, 0, All}, {7, 1, All}, {7, 2, All}, {7, 3, All},
    {5, 0, E},   {5, 1, E},   {5, 2, E},   {5, 3, E},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    // Numbered from 39001, past the rights of the other demo fillers.
    int serial = 39000;
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, kFirstItem + r.item, r.bits);
}

const bool registered = db::DemoData::add({262, QStringLiteral("income rights"), fill});

} // namespace
