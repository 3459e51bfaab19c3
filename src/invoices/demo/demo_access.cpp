// Demo rights on the invoice record and the store invoices: the system
// managers keep everything; the procurement experts (104) record store
// invoices and price them; the accountants (106) record the cash-paid ones,
// approve invoices financially, void them and change their tax. Only the
// system managers take a final invoice back to temporary.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 4101, past the items of the other demo fillers.
constexpr int kFirstItem = 4101;
const demo::AccessItem kItems[] = {
    {"tFactor", u"فاكتورها", "Tbl"},
    {"tFactorHa", u"رديفهاي فاكتور", "Tbl"},
    {"tFactorReject", u"رسيدهاي داراي سند برگشت فاكتور", "Tbl"},
    {"cmdMovaghatFactor", u"موقت كردن فاكتور خريد نهايي", "Spc"},
    {"CanEditTax", u"تغيير ماليات/عوارض فاكتور فروشگاه", "Spc"},
    {"CanEditFinalFactor", u"تغيير فاكتور فروشگاه نهايي", "Spc"},
    {"cmdTaeedFactor", u"تاييد مالي فاكتور فروشگاه", "Spc"},
    {"cmdEbtal", u"ابطال فاكتور فروشگاه", "Spc"},
    {"CanReRial", u"ريالي مجدد فاكتور نهايي", "Spc"},
    {"tFactorChanges", u"مجوز موقت كردن فاكتور نهايي", "Tbl"},
    {"cmdSanad", u"ارسال سند حسابداري فاكتور", "Spc"},
    {"mnuFactor", u"فاكتورها", "Mnu"},
    {"mnuFunFactor", u"فاكتورهاي تنخواه پرداخت نقدي", "Mnu"},
};

// Groups: 5 the procurement experts, 7 the accountants.
const demo::GroupRight kRights[] = {
    {5, "mnuFactor", E},
    {5, "tFactor", All},
    {5, "tFactorHa", All},
    // The accountants reach the store invoices they approve.
    {7, "mnuFunFactor", E},
    {7, "mnuFactor", E},
    {7, "tFactor", All},
    {7, "tFactorHa", All},
    {7, "tFactorReject", All},
    {7, "cmdTaeedFactor", E},
    {7, "cmdEbtal", All},
    {7, "CanEditTax", All},
};

void fill(db::Database &d)
{
    // Numbered from 41001, past the rights of the other demo fillers.
    // The system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 41000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({275, QStringLiteral("invoice rights"), fill});

} // namespace
