// Demo rights on the invoice and receipt reports: the system managers keep
// everything; the procurement experts (104, 109) and the accountants (106)
// open the reports of invoices without receipts, of invoice and receipt
// differences, of goods prices and of purchase receipts.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 6001;
constexpr int kFirstRight = 60000;

const demo::AccessItem kItems[] = {
    {"mnuR13FactorNotResid", u"10- گزارش فاكتورهاي رسيد نشده", "Mnu"},
    {"mnuR14MoghaieratFactorResid", u"11- گزارش مغايرت بين فاكتور و رسيد", "Mnu"},
    {"mnuR20GheymatKala", u"14- گزارش قيمت كالا", "Mnu"},
    {"mnuR21ResidKharid", u"15- گزارش رسيدهاي خريد", "Mnu"},
};

// The accountants reach them through the reports menu.
const demo::GroupRight kMenu[] = {{7, "mnuGozareshha", E}};

void fill(db::Database &d)
{
    // 1 the system managers, 5 the procurement experts, 7 the accountants.
    demo::insertAccessRights(d, kFirstItem, kItems, kFirstRight,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}, {5, E}, {7, E}}, kMenu));
}

const bool registered = db::DemoData::add({341, QStringLiteral("invoice report rights"), fill});

} // namespace
