// Demo rights on petty cash: the system managers keep everything; the
// accountants (106) are the petty-cash users: they record petty-cash
// invoices and gather final invoices into settlements.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 6201, past the items of the other demo fillers.
constexpr int kFirstItem = 6201;
const demo::AccessItem kItems[] = {
    {"tTankhah", u"تنخواه", "Tbl"},
    {"tTankhahHa", u"فاكتورهاي تنخواه", "Tbl"},
    {"mnuTankhah", u"ثبت تنخواه", "Mnu"},
    {"mnuFactorTankhah", u"فاکتورهاي تنخواه", "Mnu"},
};

struct Right {
    int group;   // 7 the accountants
    const char *item;
    int bits;
};

const Right kRights[] = {
    {7, "tTankhah", All}, {7, "tTankhahHa", All}, {7, "mnuTankhah", E}, {7, "mnuFactorTankhah", E},
    {7, "tHazinehFactor", All}, {7, "tAvarezeFactor", All},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    int serial = 62000;
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, demo::accessItemNo(d, r.item), r.bits);
}

const bool registered = db::DemoData::add({350, QStringLiteral("petty-cash rights"), fill});

} // namespace
