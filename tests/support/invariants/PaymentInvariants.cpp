// What the stored data of cheque requests, pay orders and supplier balances
// always keeps.

#include "support/Invariants.h"

namespace testsupport {

namespace {

// The lines of requests whose pay order is live at the treasury: what the
// treasury is asked to pay for each invoice or contract.
const QString kLiveLines = QStringLiteral(
    "SELECT h.FactorID, h.GharardadID, h.Mablagh FROM tDarkhastCheckHa h"
    " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
    " WHERE EXISTS (SELECT 1 FROM Khazaneh.PayOrder o WHERE o.Ebtaled = 0"
    " AND o.OrderNo = CAST(COALESCE(d.Shomareh, d.DarkhastCheckNO) AS BIGINT))");

} // namespace

QList<Invariant> paymentInvariants()
{
    return {
        {QStringLiteral("paid-within-invoice"),
         QStringLiteral("What live pay orders ask of an invoice is never more than the invoice's amount."),
         QStringLiteral("SELECT f.FactorSN, f.Mablagh, f.Price, SUM(l.Mablagh) AS Asked FROM tFactor f"
                        " INNER JOIN (%1) l ON l.FactorID = f.FactorSN"
                        " GROUP BY f.FactorSN, f.Mablagh, f.Price, f.NoeFactorID"
                        " HAVING ROUND(SUM(l.Mablagh), 4) > ROUND(CASE WHEN f.NoeFactorID IN (1.842, 2.842)"
                        " THEN f.Price ELSE f.Mablagh END, 4)")
             .arg(kLiveLines)},
        {QStringLiteral("paid-within-contract"),
         QStringLiteral("What live pay orders ask of a contract is never more than the contract's amount."),
         QStringLiteral("SELECT g.GharardadSN, g.Mablagh, SUM(l.Mablagh) AS Asked FROM tGharardad g"
                        " INNER JOIN (%1) l ON l.GharardadID = g.GharardadSN"
                        " GROUP BY g.GharardadSN, g.Mablagh HAVING ROUND(SUM(l.Mablagh), 4) > ROUND(g.Mablagh, 4)")
             .arg(kLiveLines)},
    };
}

} // namespace testsupport
