// Demo rights on the contractor stock reports and the order reports for
// contractors: the system managers, the procurement experts (104, 109) and
// the approvers (103) run them all.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5501;
constexpr int kFirstRight = 54500;

const demo::AccessItem kItems[] = {
    {"mnuVMojoodiPeymankar", u"گزارش موجودي پيمانکار", "Mnu"},
    {"mnuRepConsume", u"گزارش محاسبه مصرف", "Mnu"},
    {"mnuRepTotalSefareshPaymenkar", u"سفارشات داده شده به هرپيمانكار به تفكيك سرجمه كالا", "Mnu"},
    {"mnuRepDifDarbBotri", u"گزارش مغايرت درب و بطري", "Mnu"},
    {"mnuRepSefaresh2", u"گزارش سفارش و زمان بندي ارسال", "Mnu"},
    {"mnuRepSefareshRoz", u"گزارش سفارشات روزانه", "Mnu"},
};

void fill(db::Database &d)
{
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, E}, {4, E}}));
}

const bool registered = db::DemoData::add({315, QStringLiteral("contractor reports rights"), fill});

} // namespace
