// Demo rights on the invoice corrections, the status-change authorisations
// and the cash-payment suppliers: the system managers keep everything; the
// procurement experts (104) keep correction notes and the cash-payment
// suppliers; the accountants (106) keep the authorisations (so they also
// send a final store invoice back to temporary) and look at the notes. Two
// of the accountant's authorisations on the Tehran invoices: a binding one
// for the final store invoice and one still temporary for the final
// cash-paid one.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using enum demo::RightBits;

constexpr int kFirstItem = 5602;
const demo::AccessItem kItems[] = {
    {"tFactorHaEdited", u"اصلاحات فاكتور", "Tbl"},           {"tCashPayment", u"تامين كنندگان پرداخت نقدي", "Tbl"},
    {"mnuFactorEdited", u"اصلاحات فاكتور", "Mnu"},           {"mnuFactorChanges", u"تغيير وضعيت فاكتورها", "Mnu"},
    {"mnucashpayment", u"تامين كنندگان پرداخت نقدي", "Mnu"},
};

// Groups: 5 the procurement experts, 7 the accountants.
const demo::GroupRight kRights[] = {
    {5, "mnuFactorEdited", E}, {5, "tFactorHaEdited", All}, {5, "mnucashpayment", E},   {5, "tCashPayment", All},
    {7, "mnuFactorEdited", E}, {7, "tFactorHaEdited", E},   {7, "mnuFactorChanges", E}, {7, "tFactorChanges", All},
};

void fill(db::Database &d)
{
    // The system managers keep every item.
    demo::insertAccessRights(d, kFirstItem, kItems, 56010,
                             demo::rightsOnEach(int(std::size(kItems)), {{1, All}}, kRights));
    // Authorisations: store invoice 8003 (binding), cash-paid 8008 (temporary).
    const struct {
        int serial, invoice, status;
    } kAuthorisations[] = {{52001, 8003, 2}, {52002, 8008, 1}};
    for (const auto &a : kAuthorisations)
        d.exec(
            QStringLiteral(
                "INSERT INTO tFactorChanges (FactorChangeId, KelvandarId, PeymankarId, FactorId, Date, Status, iUserid,"
                " iDate) SELECT ?, KelvandarID, SaderKonandehID, FactorSN, Date, ?, 106, Date FROM tFactor"
                " WHERE FactorSN = ?"),
            {demo::key(a.serial, 101), a.status, demo::key(a.invoice, 101)});
}

const bool registered = db::DemoData::add({321, QStringLiteral("invoice correction rights"), fill});

} // namespace
