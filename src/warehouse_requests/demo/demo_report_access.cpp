// Demo rights on the warehouse and permit reports: the system managers keep
// everything; the approvers, the procurement experts and the storekeepers
// open the reports, through the menu "گزارش ها" that they are also granted.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 4701, past the items of the other demo fillers.
constexpr int kFirstItem = 4701;
const demo::AccessItem kItems[] = {
    {"mnuR17DarkhastKala", u"13- گزارش درخواستهاي اداري", "Mnu"},
    {"mnuVDarkhastTFA", u"گزارش درخواستهاي توليد از انبار", "Mnu"},
    {"mnuR38Darkhast", u"20-گزارش درخواست از انبار", "Mnu"},
    {"mnuR22MojavezAmani", u"16- گزارش مجوزهاي تحويل اماني", "Mnu"},
};

void fill(db::Database &d)
{
    // Rights numbered from 47001, past those of the other demo fillers: 1
    // system managers, 4 approvers, 5 procurement experts, 6 storekeepers.
    demo::insertAccessRights(d, kFirstItem, kItems, 47000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {4, E}, {5, E}, {6, E}}));
}

const bool registered = db::DemoData::add({253, QStringLiteral("warehouse and permit report rights"), fill});

} // namespace
