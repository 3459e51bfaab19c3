// Demo rights on the structure screens: the system managers keep
// everything; the structure clerk (126) enters and changes versions and
// their lines; the quality inspector (127) only looks at them. Only the
// system managers keep the alert recipients. The clerk also keeps the
// moulds and their statuses; the inspector looks at them.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;
using enum demo::RightBits;

// Numbered from 2601, past the items of the other demo fillers.
constexpr int kFirstItem = 2601;
const demo::AccessItem kItems[] = {
    {"mnuAmaliatGhaleb", u"عمليات قالبها", "Mnu"},
    {"mnuSakhtareZarf", u"ساختار ظروف", "Mnu"},
    {"mnuSakhtarN", u"ساختار محصول", "Mnu"},
    {"mnuAlertSakhtarAccess", u"دسترسي هشدار ساختار ظروف", "Mnu"},
    {"tSakhtar", u"نسخه هاي ساختار", "Tbl"},
    {"tSakhtarHa", u"مواد نسخه هاي ساختار", "Tbl"},
    {"tAlertSakhtarAccess_", u"دريافت كنندگان هشدار ساختار ظروف", "Tbl"},
    // The moulds.
    {"mnuGhaleb", u"اطلاعات قالبها", "Mnu"},
    {"mnuGhalebVaziat", u"وضعيت هاي قالب", "Mnu"},
    {"mnuTakhsisGhaleb", u"محاسبه تخصيص قالب", "Mnu"},
    {"tGhaleb", u"قالبها", "Tbl"},
    {"tGhalebXSpec", u"مشخصات قالب", "Tbl"},
    {"tTolidateGhaleb", u"محصولات توليدي قالب", "Tbl"},
    {"tGhalebXSituation", u"شرايط كاري قالب", "Tbl"},
    {"tGhalebXPeymankar", u"سوابق انتقال قالب بين پيمانكاران", "Tbl"},
    {"tGhalebVaziat", u"وضعيت هاي قالب", "Tbl"},
};

// The groups of these users, keyed past the users database's own.
constexpr int kClerks = 126, kViewers = 127;

// Groups: 1 the system managers, the clerks and the viewers; items by their
// index in kItems.
const demo::GroupRight kRights[] = {
    {1, 0, All},
    {1, 1, All},
    {1, 2, All},
    {1, 3, All},
    {1, 4, All},
    {1, 5, All},
    {1, 6, All},
    {kClerks, 0, E},
    {kClerks, 1, E},
    {kClerks, 2, E},
    {kClerks, 4, E | I | U},
    {kClerks, 5, All},
    {kViewers, 0, E},
    {kViewers, 1, E},
    {kViewers, 2, E},
    {kViewers, 4, E},
    {kViewers, 5, E},
    // The moulds: the clerk keeps them, the viewer looks at them; both run
    // the allocation.
    {1, 7, All},
    {1, 8, All},
    {1, 9, All},
    {1, 10, All},
    {1, 11, All},
    {1, 12, All},
    {1, 13, All},
    {1, 14, All},
    {1, 15, All},
    {kClerks, 7, E},
    {kClerks, 8, E},
    {kClerks, 9, E},
    {kClerks, 10, All},
    {kClerks, 11, All},
    {kClerks, 12, All},
    {kClerks, 13, All},
    {kClerks, 14, All},
    {kClerks, 15, All},
    {kViewers, 7, E},
    {kViewers, 8, E},
    {kViewers, 9, E},
    {kViewers, 10, E},
    {kViewers, 11, E},
    {kViewers, 12, E},
    {kViewers, 13, E},
    {kViewers, 14, E},
    {kViewers, 15, E},
};

// Every working group may leave, log in again, reload its rights, change
// the unit and move among its open screens; these two also open the
// operations menu.
const char *const kBasicItems[] = {
    "mnuExit",    "mnuLogin",     "mnuSystemManage", "mnuRefreshAccess", "mnuSelectCurrentSystem",
    "mnuWindows", "mnuOperation", "mnuBaseInfo"};

void fill(db::Database &d)
{
    const struct {
        int serial;
        const char16_t *name;
        int user;
    } groups[] = {{kClerks, u"كارشناسان ساختار محصول", 126}, {kViewers, u"مشاهده كنندگان ساختار", 127}};
    std::vector<demo::GroupRight> rights;
    for (const auto &g : groups) {
        insert(d, QStringLiteral("Common.uUserGroup"),
               {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
                QStringLiteral("Sharh")},
               {key(g.serial, 111), key(1, 111), g.serial, QString::fromUtf16(g.name)});
        // The central unit of Tehran.
        insert(d, QStringLiteral("Common.uSystemLocationGroup"),
               {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"),
                QStringLiteral("UserGroupID")},
               {key(g.serial, 111), key(1, 111), key(g.serial, 111)});
        insert(d, QStringLiteral("Common.uGroupUser"),
               {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                QStringLiteral("UserID")},
               {key(g.serial, 111), key(1, 111), key(g.serial, 111), g.user});
        for (const char *item : kBasicItems)
            rights.push_back({g.serial, item, E});
    }
    rights.insert(rights.end(), std::begin(kRights), std::end(kRights));
    demo::insertAccessRights(d, kFirstItem, kItems, 26000, rights);
}

const bool registered = db::DemoData::add({260, QStringLiteral("structure rights"), fill});

} // namespace
