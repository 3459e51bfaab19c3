// What a petty-cash settlement takes from the invoices it gathers
// (db/Consumptions.h): final invoices of its unit in the purchase and
// petty-cash families. While a settlement that is not void names the
// invoice, the invoice stays in its unit, its family and its mode, and is
// not deleted. Its return to temporary is the settlement's own rule: a
// temporary settlement lets it go (its final step judges its invoices
// again), a final one holds it (settlements::reopeningRefusal).

#include "db/Consumptions.h"

namespace invoices {

namespace {

const bool declared = db::Consumptions::declare({
    {QStringLiteral("tFactor"),
     QStringLiteral("FactorSN"),
     QStringLiteral("tTankhahHa"),
     QStringLiteral("SELECT 1 FROM tTankhahHa h INNER JOIN tTankhah t ON t.TankhahSN = h.TankhahID"
                    " WHERE h.FactorID = ? AND t.Vaziyat <> 6"),
     {QStringLiteral("KelvandarID"), QStringLiteral("Res2f"), QStringLiteral("NoeFactorID")},
     QStringLiteral("اين فاكتور در تنخواه آمده است و تا آن تنخواه باطل نشود، فاكتور حذف نمي شود و كلوندار، نوع و"
                    " خانواده آن تغيير نمي كند")},
});

} // namespace

} // namespace invoices
