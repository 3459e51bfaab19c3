// Demo rights on the permit screens: the system managers keep everything;
// the drafters (group 2) draft permits and their rows, the confirmers (3)
// correct rows of unconfirmed permits, the approvers (4) read permits,
// change approved quantities and close rows of approved permits; every
// role reads the approved lists.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 2181, past the items of the other demo fillers.
constexpr int kFirstItem = 2181;
const demo::AccessItem kItems[] = {
    {"mnuMojavezHa", u"مجوز", "Mnu"},
    {"mnuMojavezEnteghal", u"مجوز انتقال از انبار به انبار", "Mnu"},
    {"mnuMojavezEnteghalTanzim", u"تنظيم مجوز انتقال از انبار به انبار", "Mnu"},
    {"mnuMojavezEnteghalTaeed", u"تاييد مجوز انتقال از انبار به انبار", "Mnu"},
    {"mnuMojavezEnteghalTasvib", u"تصويب مجوز انتقال از انبار به انبار", "Mnu"},
    {"mnuMojavezEnteghalEjra", u"مجوزهاي انتقال تصويب شده", "Mnu"},
    {"mnuMojavezTahvilAmani", u"مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniTanzim", u"تنظيم مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniTaeed", u"تاييد مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniTasvib", u"تصويب مجوز تحويل اماني", "Mnu"},
    {"mnuMojavezTahvilAmaniEjra", u"مجوزهاي تحويل اماني تصويب شده", "Mnu"},
    {"tMojavez", u"مجوزها", "Tbl"},
    {"tMojavezHa", u"رديفهاي مجوز", "Tbl"},
    {"cmdCloseMojavezHa_9", u"بستن رديف مجوز انتقال", "Spc"},
    {"cmdCloseMojavezHa_8", u"بستن رديف مجوز تحويل اماني", "Spc"},
};

struct Right {
    int group;   // 1 system managers, 2 drafters, 3 confirmers, 4 approvers
    const char *item;
    int bits;
};

const Right kRights[] = {
    {2, "mnuMojavezHa", E},           {2, "mnuMojavezEnteghal", E},         {2, "mnuMojavezTahvilAmani", E},
    {2, "mnuMojavezEnteghalTanzim", E}, {2, "mnuMojavezTahvilAmaniTanzim", E}, {2, "mnuMojavezEnteghalEjra", E},
    {2, "mnuMojavezTahvilAmaniEjra", E}, {2, "tMojavez", All},                {2, "tMojavezHa", All},
    {3, "mnuMojavezHa", E},           {3, "mnuMojavezEnteghal", E},         {3, "mnuMojavezTahvilAmani", E},
    {3, "mnuMojavezEnteghalTaeed", E}, {3, "mnuMojavezTahvilAmaniTaeed", E}, {3, "mnuMojavezEnteghalEjra", E},
    {3, "mnuMojavezTahvilAmaniEjra", E}, {3, "tMojavezHa", E | U},
    {4, "mnuMojavezHa", E},           {4, "mnuMojavezEnteghal", E},         {4, "mnuMojavezTahvilAmani", E},
    {4, "mnuMojavezEnteghalTasvib", E}, {4, "mnuMojavezTahvilAmaniTasvib", E}, {4, "mnuMojavezEnteghalEjra", E},
    {4, "mnuMojavezTahvilAmaniEjra", E}, {4, "tMojavez", E},                  {4, "tMojavezHa", E | U},
    {4, "cmdCloseMojavezHa_9", E},    {4, "cmdCloseMojavezHa_8", E},
};

int itemNo(const char *name)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        if (qstrcmp(kItems[i].name, name) == 0)
            return kFirstItem + i;
    qFatal("demo access item %s", name);
}

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    int serial = 21800;
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, itemNo(r.item), r.bits);
}

const bool registered = db::DemoData::add({262, QStringLiteral("permit rights"), fill});

} // namespace
