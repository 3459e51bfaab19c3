// Demo rights on unit petty-cash invoices: the system managers keep
// everything; the accountants (106), the petty-cash users, open both screens,
// link receipts and take a final invoice back to temporary
// (cmdMovaghatFactorTankhah).

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 7001;
const demo::AccessItem kItems[] = {
    {"mnuFactorTankhahKelvandar", u"فاکتورهاي تنخواه كلوندار", "Mnu"},
    {"mnuFactorTankhahKelvandar1", u"فاکتورهاي تنخواه هزينه اي كلوندار", "Mnu"},
    {"cmdMovaghatFactorTankhah", u"موقت كردن فاكتور تنخواه كلوندار", "Spc"},
};

// Group 7, the accountants.
const demo::GroupRight kRights[] = {
    {7, "mnuFactorTankhahKelvandar", E},
    {7, "mnuFactorTankhahKelvandar1", E},
    {7, "cmdMovaghatFactorTankhah", E},
    {7, "tFactorHaXSanad", All},
};

void fill(db::Database &d)
{
    // The system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 7100,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({390, QStringLiteral("unit petty-cash rights"), fill});

} // namespace
