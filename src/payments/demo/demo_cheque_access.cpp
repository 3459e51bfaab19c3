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

// Groups: 5 the procurement experts, 7 the accountants.
const demo::GroupRight kRights[] = {
    {7, "tDarkhastCheck", All},      {7, "tDarkhastCheckHa", All},       {7, "tDarkhastCheckHaBes", All},
    {7, "cmdDarkhastCheckTaeed", E}, {7, "cmdDarkhastCheckMovaghat", E}, {7, "cmdDarkhastCheckEbtal", E},
    {7, "mnuDarkhastCheck", E},      {5, "tDarkhastCheck", E},           {5, "tDarkhastCheckHa", E},
    {5, "tDarkhastCheckHaBes", E},   {5, "mnuDarkhastCheck", E},
};

void fill(db::Database &d)
{
    // The system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 64000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({364, QStringLiteral("cheque request rights"), fill});

} // namespace
