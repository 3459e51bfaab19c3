// Demo rights on the departments and supplier screens: the system managers
// and the procurement experts (104, 109) keep the firm's departments and the
// unit's suppliers; only the super user keeps the supplier record itself.
// The accountants (106) keep the document parties; the procurement experts
// may look at them.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 201, past the items of the users database and the requests.
constexpr int kFirstItem = 201;
// Rights numbered from 2001, past those of the users database and the requests.
constexpr int kFirstRight = 2000;
const demo::AccessItem kItems[] = {
    {"mnuBaseInfo", u"اطلاعات پايه", "Mnu"},
    {"mnuDeparteman", u"واحدها", "Mnu"},
    {"tDeparteman", u"واحدها", "Tbl"},
    {"mnuPeymankar2", u"طرف سندهاي مالي و تامين كنندگان", "Mnu"},
    {"mnuOperation", u"عمليات", "Mnu"},
    {"mnuPeymankar", u"تامين كنندگان", "Mnu"},
    {"mnuLogCross", u"گزارش عملكرد كاركنان كلوندار", "Mnu"},
    {"tPeymankar", u"تامين كنندگان", "Tbl"},
    {"tKelvandarXPeymankar", u"تامين كنندگان واحد كلونداري", "Tbl"},
    {"tPeymankarXPKhadamat", u"خدمات تامين كنندگان در واحد", "Tbl"},
    {"tZarfiateTolid", u"ظرفيت توليد تامين كنندگان", "Tbl"},
    {"aTarafeSanad", u"طرف سندهاي انبار", "Tbl"},
};

// Groups: 1 the system managers, 5 the procurement experts, 7 the accountants.
const demo::GroupRight kRights[] = {
    {1, 0, All},
    {1, 1, All},
    {1, 2, All},
    {5, 0, E},
    {5, 1, E},
    {5, 2, All},
    // The suppliers.
    {1, 3, All},
    {1, 4, All},
    {1, 5, All},
    {1, 6, All},
    {1, 7, All},
    {1, 8, All},
    {1, 9, All},
    {1, 10, All},
    {1, 11, All},
    {5, 3, E},
    {5, 4, E},
    {5, 5, E},
    {5, 6, E},
    {5, 7, E | U},
    {5, 8, E | I | U},
    {5, 9, All},
    {5, 10, All},
    {5, 11, E},
    {7, 6, E},
    {7, 11, All},
    // The operations menu holds the change of unit every group may make:
    // the drafters, the storekeepers and the viewers open it too.
    {2, 4, E},
    {6, 4, E},
    {8, 4, E},
};

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, kRights);
}

const bool registered = db::DemoData::add({240, QStringLiteral("tDeparteman rights"), fill});

} // namespace
