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

// Group 7, the accountants.
const demo::GroupRight kRights[] = {
    {7, "tTankhah", All},       {7, "tTankhahHa", All},     {7, "mnuTankhah", E},
    {7, "mnuFactorTankhah", E}, {7, "tHazinehFactor", All}, {7, "tAvarezeFactor", All},
};

void fill(db::Database &d)
{
    // The system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 62000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({350, QStringLiteral("petty-cash rights"), fill});

} // namespace
