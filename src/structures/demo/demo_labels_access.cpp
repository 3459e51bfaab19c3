// Demo rights on raw-material formulas and label structures: the system
// managers keep everything; the structure clerk (126) enters formulas,
// label parameters, papers, by-products and parameter values and makes a
// label final; the quality inspector (127) only looks at them.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5101, kFirstRight = 51000;
const demo::AccessItem kItems[] = {
    {"mnuAmaliatMavad", u"عمليات مواد اوليه", "Mnu"},
    {"mnuSakhtareMavad", u"ساختار مواد اوليه", "Mnu"},
    {"mnuAmaliatChap", u"عمليات چاپ", "Mnu"},
    {"mnuLabelParam", u"پارامترهاي اتيكت", "Mnu"},
    {"mnuSakhtareLabel", u"ساختار اتيكت", "Mnu"},
    {"tSakhtarMavad", u"فرمولهاي مواد اوليه", "Tbl"},
    {"tSakhtarMavadHa", u"مواد فرمولهاي مواد اوليه", "Tbl"},
    {"tLabelParam", u"پارامترهاي اتيكت", "Tbl"},
    {"tLabelParamHa", u"مشخصه هاي پارامترهاي اتيكت", "Tbl"},
    {"tSakhtarLabel", u"كاغذهاي اتيكت", "Tbl"},
    {"tSakhtarLabelHa", u"اتيكتهاي توليد فرعي كاغذ", "Tbl"},
    {"tLabelXParam", u"مشخصات اتيكت", "Tbl"},
};
constexpr int kMenus = 5;

// The groups of the structure rights filler.
constexpr int kManagers = 1, kClerks = 126, kViewers = 127;

void fill(db::Database &d)
{
    std::vector<demo::GroupRight> rights =
        demo::rightsOnEach(int(std::size(kItems)), {{kManagers, All}, {kClerks, All}, {kViewers, E}});
    // The clerk keeps the tables but deletes no formula; the inspector looks.
    for (demo::GroupRight &r : rights) {
        if (r.group != kClerks)
            continue;
        if (r.item.index < kMenus)
            r.bits = E;
        else if (QByteArray(kItems[r.item.index].name) == "tSakhtarMavad")
            r.bits = E | I | U;
    }
    // The first right is keyed kFirstRight itself.
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight - 1, rights);
}

const bool registered = db::DemoData::add({290, QStringLiteral("formula and label rights"), fill});

} // namespace
