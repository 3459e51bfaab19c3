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

struct Right {
    int group;   // 7 the accountants
    const char *item;
    int bits;
};

const Right kRights[] = {
    {7, "mnuFactorTankhahKelvandar", E}, {7, "mnuFactorTankhahKelvandar1", E}, {7, "cmdMovaghatFactorTankhah", E},
    {7, "tFactorHaXSanad", All},
};

void fill(db::Database &d)
{
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertAccessItem(d, kFirstItem + i, kItems[i]);
    int serial = 7100;
    for (int i = 0; i < int(std::size(kItems)); ++i)
        demo::insertGroupRight(d, ++serial, 1, kFirstItem + i, All);
    for (const Right &r : kRights)
        demo::insertGroupRight(d, ++serial, r.group, demo::accessItemNo(d, r.item), r.bits);
}

const bool registered = db::DemoData::add({390, QStringLiteral("unit petty-cash rights"), fill});

} // namespace
