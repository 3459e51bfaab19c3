// Demo rights on the departments screen: the system managers and the
// procurement experts (104, 109) keep the firm's departments.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 201, past the items of the users database and the requests.
constexpr int kFirstItem = 201;
const demo::AccessItem kItems[] = {
    {"mnuBaseInfo", u"اطلاعات پايه", "Mnu"},
    {"mnuDeparteman", u"واحدها", "Mnu"},
    {"tDeparteman", u"واحدها", "Tbl"},
};

struct Right {
    int group;   // 1 the system managers, 5 the procurement experts
    int item;    // index in kItems
    int bits;
};

const Right kRights[] = {
    {1, 0, All}, {1, 1, All}, {1, 2, All},
    {5, 0, E},   {5, 1, E},   {5, 2, All},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    // Numbered from 2001, past the rights of the users database and the requests.
    int serial = 2000;
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, kFirstItem + r.item, r.bits);
}

const bool registered = db::DemoData::add({240, QStringLiteral("tDeparteman rights"), fill});

} // namespace
