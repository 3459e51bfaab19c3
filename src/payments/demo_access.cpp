// Demo rights on the screens and tables of the non-operating income: the
// system managers keep everything; the accountants (106) enter incomes,
// their payments, staff and types; the procurement experts (104) look at
// them. The menus above the items ("mnuBaseInfo", "mnuOperation") are the
// supplier screens'; the accountants get them here.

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
    {"mnuIncomeType", u"انواع درآمدهاي غير عملياتي", "Mnu"},
    {"mnuInCome", u"درآمدهاي غيرعملياتي", "Mnu"},
    {"mnuNoneInCome", u"درآمدهاي غيرعملياتي هاي خارج از درآمد", "Mnu"},
};

struct Right {
    int group;   // 1 the system managers, 5 the procurement experts, 7 the accountants
    const char *item;
    int bits;
};

const Right kRights[] = {
    {7, "mnuBaseInfo", E}, {7, "mnuOperation", E},
    {7, "tIncomeType", All}, {7, "tInCome", All}, {7, "tInComeD", All}, {7, "tInComeOwner", All},
    {5, "tIncomeType", E},   {5, "tInCome", E},   {5, "tInComeD", E},   {5, "tInComeOwner", E},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    // Numbered from 39001, past the rights of the other demo fillers.
    int serial = 39000;
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
    // Both groups open the three screens; the tables' rights say what they
    // may do there.
    for (int group : {5, 7})
        for (const char *menu : {"mnuIncomeType", "mnuInCome", "mnuNoneInCome"})
            demo::insertGroupRight(d, ++serial, group, demo::accessItemNo(d, menu), E);
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, demo::accessItemNo(d, r.item), r.bits);
}

const bool registered = db::DemoData::add({262, QStringLiteral("income rights"), fill});

} // namespace
