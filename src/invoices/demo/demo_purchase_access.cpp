// Demo rights on purchase invoices, their types and the special suppliers:
// the system managers keep everything; the procurement experts (104) keep
// the purchase invoices and their children, see the invoice types and set
// the special suppliers. Taking a final invoice back to temporary stays
// with the system managers (cmdMovaghatFactor).

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

// Numbered from 5201, past the items of the other demo fillers.
constexpr int kFirstItem = 5201;
const demo::AccessItem kItems[] = {
    {"tNoeFactor", u"انواع فاكتور", "Tbl"},
    {"tNoeFactorXKelvandar", u"شرايط نوع فاكتور در كلوندار", "Tbl"},
    {"tFactorHaAmaliat", u"عمليات رديف فاكتور", "Tbl"},
    {"tFactorHaXSanad", u"رسيدهاي انبار رديف فاكتور", "Tbl"},
    {"tHazinehFactor", u"هزينه هاي فاكتور", "Tbl"},
    {"tAvarezeFactor", u"عوارض فاكتور", "Tbl"},
    {"mnuNoeFactor", u"انواع فاکتور", "Mnu"},
    {"mnuPeyFactor", u"تعيين تامين كنندگان خاص", "Mnu"},
};

// Group 5, the procurement experts.
const demo::GroupRight kRights[] = {
    {5, "tNoeFactor", E},        {5, "tNoeFactorXKelvandar", E}, {5, "tFactorHaAmaliat", All},
    {5, "tFactorHaXSanad", All}, {5, "tHazinehFactor", All},     {5, "tAvarezeFactor", All},
    {5, "mnuNoeFactor", E},      {5, "mnuPeyFactor", E},
};

void fill(db::Database &d)
{
    // Rights numbered from 52001, past the rights of the other demo fillers;
    // the system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 52000,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
}

const bool registered = db::DemoData::add({300, QStringLiteral("purchase invoice rights"), fill});

} // namespace
