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

// Groups: 5 the procurement experts, 7 the accountants.
const demo::GroupRight kRights[] = {
    // Both groups open the three screens; the tables' rights say what they
    // may do there.
    {5, "mnuIncomeType", E}, {5, "mnuInCome", E},     {5, "mnuNoneInCome", E}, {7, "mnuIncomeType", E},
    {7, "mnuInCome", E},     {7, "mnuNoneInCome", E}, {7, "mnuBaseInfo", E},   {7, "mnuOperation", E},
    {7, "tIncomeType", All}, {7, "tInCome", All},     {7, "tInComeD", All},    {7, "tInComeOwner", All},
    {5, "tIncomeType", E},   {5, "tInCome", E},       {5, "tInComeD", E},      {5, "tInComeOwner", E},
};

void fill(db::Database &d)
{
    // Numbered from 39001, past the rights of the other demo fillers; the
    // system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 39000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({262, QStringLiteral("income rights"), fill});

} // namespace
