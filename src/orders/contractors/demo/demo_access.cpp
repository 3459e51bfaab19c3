// Demo rights on contractor documents: the system managers keep everything;
// the procurement experts (104, 109) write send-and-receive documents with
// their lines and notices, make them final and cancel them, see the
// registration date of a document, keep the stock counts held at
// contractors and run the lines report; the approvers (103) look at all of
// them.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5801;
constexpr int kFirstRight = 58000;

const demo::AccessItem kItems[] = {
    {"mnuErsalDaryaft", u"ارسال/دريافت پيمانكاران", "Mnu"},
    {"tErsalDaryaft", u"ارسال / دريافت مستقيم", "Tbl"},
    {"tErsalDaryaftHa", u"كالاهاي ارسالي / دريافتي", "Tbl"},
    {"tElameErsalDaryaft", u"اعلام ارسال / دريافت", "Tbl"},
    {"cmdEbtalED", u"ابطال ارسال/دريافت", "Spc"},
    {"AccessViewField", u"نمايش تاريخ ثبت", "Spc"},
    {"mnuMojoodiePeymankar", u"موجودي نزد پيمانكار", "Mnu"},
    {"tMojoodiePeymankar", u"موجودي نزد پيمانكاران", "Tbl"},
    {"tMojoodiePeymankarHa", u"رديفهاي موجودي", "Tbl"},
    {"mnuVErsalDaryaft", u"گزارش ارسال /دريافت مستقيم", "Mnu"},
};

// Groups: 1 system managers, 4 approvers, 5 procurement experts.
const demo::GroupRight kRights[] = {
    {1, 0, All}, {1, 1, All}, {1, 2, All}, {1, 3, All}, {1, 4, All}, {1, 5, All}, {1, 6, All},
    {1, 7, All}, {1, 8, All}, {5, 0, E},   {5, 1, All}, {5, 2, All}, {5, 3, All}, {5, 4, E},
    {5, 5, E},   {5, 6, E},   {5, 7, All}, {5, 8, All}, {4, 0, E},   {4, 1, E},   {4, 2, E},
    {4, 3, E},   {4, 6, E},   {4, 7, E},   {4, 8, E},   {1, 9, All}, {5, 9, E},   {4, 9, E},
};

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, kRights);
}

const bool registered = db::DemoData::add({330, QStringLiteral("tErsalDaryaft rights"), fill});

} // namespace
