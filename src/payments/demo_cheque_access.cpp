// Demo rights on cheque requests: the system managers keep everything; the
// accountants (106) write requests, their lines and deductions, and confirm,
// return to draft and void them; the procurement experts (104) look at them.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 6401;
const demo::AccessItem kItems[] = {
    {"tDarkhastCheck", u"درخواست چك", "Tbl"},
    {"tDarkhastCheckHa", u"رديفهاي درخواست چك", "Tbl"},
    {"tDarkhastCheckHaBes", u"كسورات درخواست چك", "Tbl"},
    {"cmdDarkhastCheckTaeed", u"تاييد درخواست چك", "Spc"},
    {"cmdDarkhastCheckMovaghat", u"موقت كردن درخواست چك", "Spc"},
    {"cmdDarkhastCheckEbtal", u"ابطال درخواست چك", "Spc"},
    {"mnuDarkhastCheck", u"درخواست چك", "Mnu"},
};

struct Right {
    int group;   // 1 the system managers, 5 the procurement experts, 7 the accountants
    const char *item;
    int bits;
};

const Right kRights[] = {
    {7, "tDarkhastCheck", All},          {7, "tDarkhastCheckHa", All},        {7, "tDarkhastCheckHaBes", All},
    {7, "cmdDarkhastCheckTaeed", E},     {7, "cmdDarkhastCheckMovaghat", E},  {7, "cmdDarkhastCheckEbtal", E},
    {7, "mnuDarkhastCheck", E},
    {5, "tDarkhastCheck", E},            {5, "tDarkhastCheckHa", E},          {5, "tDarkhastCheckHaBes", E},
    {5, "mnuDarkhastCheck", E},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    int serial = 64000;
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, demo::accessItemNo(d, r.item), r.bits);
}

const bool registered = db::DemoData::add({364, QStringLiteral("cheque request rights"), fill});

} // namespace
