// Demo rights on the production contracts: the report's menu item and the
// contracts' child tables. The system managers keep everything; the
// procurement experts (who keep tGharardad and tGharardadHa already) keep
// the contracts with all their children and open the report.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5901;
constexpr int kFirstRight = 58500;

const demo::AccessItem kItems[] = {
    {"mnuR28Gharardad", u"17- گزارش قراردادها", "Mnu"},
    {"tGharardadXParam", u"پارامترهاي قرارداد", "Tbl"},
    {"tGharardadHaXParam", u"پارامترهاي رديف قرارداد", "Tbl"},
    {"tZamanbandiePardakht", u"زمانبندي پرداخت قرارداد", "Tbl"},
    {"tAvarezeGharardad", u"عوارض قرارداد", "Tbl"},
    {"tZamanbandieTahvil", u"زمانبندي تحويل رديف قرارداد", "Tbl"},
    {"tGharardadHaXSanad", u"رسيدهاي انبار رديف قرارداد", "Tbl"},
};

void fill(db::Database &d)
{
    // 1 system managers, 5 procurement experts; these only open the report.
    std::vector<demo::GroupRight> rights = demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, All}});
    rights[1].bits = E;
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight, rights);
}

const bool registered = db::DemoData::add({335, QStringLiteral("production contract rights"), fill});

} // namespace
