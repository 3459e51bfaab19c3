// Demo rights on the approved price lists: the procurement experts (104,
// 109) enter lists, keep their rows and stores, toggle the stores' taxable
// flag and act at the first stage; the confirmers (102) and approvers (103)
// act at the later stages through the cartable and may change rows there;
// the approvers issue the amendment permits; the system managers keep the
// stages and who acts at each.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 251, past the items of the supplier screens.
constexpr int kFirstItem = 251;
constexpr int kFirstRight = 2500;

const demo::AccessItem kItems[] = {
    {"mnuGharardad", u"مصوبه ها", "Mnu"},
    {"mnuGharardadKartable", u"كارتابل مصوبه ها", "Mnu"},
    {"mnuMojavezGharardad", u"مجوز اصلاحيه قرارداد", "Mnu"},
    {"mnuStatus", u"مراحل گردش مصوبه ها", "Mnu"},
    {"mnuStatusChanges", u"تخصيص دسترسي مصوبه ها", "Mnu"},
    {"tGharardad", u"قرارداد / مصوبه ها", "Tbl"},
    {"tGharardadHa", u"رديفهاي مصوبه", "Tbl"},
    {"tGharardadKelvandar", u"فروشگاههاي مصوبه", "Tbl"},
    {"Status", u"مراحل گردش مصوبه ها", "Tbl"},
    {"StatusChanges", u"كاربران مراحل گردش مصوبه ها", "Tbl"},
    {"Cycle", u"سابقه ارجاع مصوبه ها", "Tbl"},
    {"AutomaticDemandsEdits", u"مجوزهاي اصلاحيه قرارداد", "Tbl"},
    {"cmdMashmool", u"مشمول ماليات كالاهاي فروشگاه", "Spc"},
};

// Groups: 1 system managers, 3 confirmers, 4 approvers, 5 procurement experts.
const demo::GroupRight kRights[] = {
    {1, "mnuGharardad", All},
    {1, "mnuGharardadKartable", All},
    {1, "mnuMojavezGharardad", All},
    {1, "mnuStatus", All},
    {1, "mnuStatusChanges", All},
    {1, "tGharardad", All},
    {1, "tGharardadHa", All},
    {1, "tGharardadKelvandar", All},
    {1, "Status", All},
    {1, "StatusChanges", All},
    {1, "Cycle", All},
    {1, "AutomaticDemandsEdits", All},
    {1, "cmdMashmool", All},
    {5, "mnuGharardad", E},
    {5, "mnuGharardadKartable", E},
    {5, "tGharardad", All},
    {5, "tGharardadHa", All},
    {5, "tGharardadKelvandar", All},
    {5, "Cycle", E},
    {5, "cmdMashmool", E},
    {3, "mnuOperation", E},
    {3, "mnuGharardadKartable", E},
    {3, "tGharardad", E},
    {3, "tGharardadHa", E | U},
    {3, "Cycle", E},
    {4, "mnuOperation", E},
    {4, "mnuGharardadKartable", E},
    {4, "mnuMojavezGharardad", E},
    {4, "tGharardad", E},
    {4, "tGharardadHa", E | U},
    {4, "Cycle", E},
    {4, "AutomaticDemandsEdits", E | I | U | D},
};

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, kRights);
}

const bool registered = db::DemoData::add({256, QStringLiteral("tGharardad rights"), fill});

} // namespace
