/*
 * Composes SQL text and runs none of it. Each small builder yields rows (n, d) for one kind of
 * number, source picks or unites them, and requestNumbers groups, orders and hands them to
 * db::textListOf. The request is spliced into the text as an SQL expression, not bound as a
 * parameter, so it has to be a column the outer query can see.
 */
#include "payments/RequestNumbers.h"

#include "db/TextList.h"

namespace payments::cheques {

namespace {

// Rows (n, d): a number and its date, of the lines of the request.
QString invoicesOf(const QString &request)
{
    // The inner join drops lines that name no invoice. The cast to text lets this query be united
    // with the contracts and lets LENGTH measure the number.
    return QStringLiteral("SELECT CAST(f.FactorNO AS VARCHAR(50)) AS n, f.Date AS d FROM tDarkhastCheckHa h"
                          " INNER JOIN tFactor f ON f.FactorSN = h.FactorID WHERE h.DarkhastCheckID = %1")
        .arg(request);
}

QString contractsOf(const QString &request)
{
    // Same column names, order and text type as invoicesOf, since the two are joined by UNION ALL.
    return QStringLiteral("SELECT CAST(g.GharardadNO AS VARCHAR(50)) AS n, g.AzDate AS d FROM tDarkhastCheckHa h"
                          " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadID WHERE h.DarkhastCheckID = %1")
        .arg(request);
}

// A store invoice names its receipt itself; the lines of the other
// invoices are tied to receipt rows.
QString invoiceReceiptsOf(const QString &request)
{
    // A receipt reached both ways may come out twice here; the grouping in requestNumbers folds
    // it. One arg call fills both %1 marks.
    return QStringLiteral("SELECT CAST(x.Shomareh AS VARCHAR(50)) AS n, x.Date AS d FROM tDarkhastCheckHa h"
                          " INNER JOIN tFactorHa r ON r.FactorID = h.FactorID"
                          " INNER JOIN tFactorHaXSanad x ON x.FactorHaID = r.FactorHaSN"
                          " WHERE h.DarkhastCheckID = %1"
                          " UNION ALL"
                          " SELECT CAST(s.Shomareh AS VARCHAR(50)), s.Date FROM tDarkhastCheckHa h"
                          " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                          " INNER JOIN Anbar.aSanad s ON s.SanadSN = f.SanadId"
                          " WHERE h.DarkhastCheckID = %1")
        .arg(request);
}

QString contractReceiptsOf(const QString &request)
{
    return QStringLiteral("SELECT CAST(x.Shomareh AS VARCHAR(50)) AS n, x.Date AS d FROM tDarkhastCheckHa h"
                          " INNER JOIN tGharardadHa r ON r.GharardadId = h.GharardadID"
                          " INNER JOIN tGharardadHaXSanad x ON x.GharardadHaID = r.GharardadHaSN"
                          " WHERE h.DarkhastCheckID = %1")
        .arg(request);
}

QString source(NumbersOf what, const QString &request)
{
    switch (what) {
    case NumbersOf::Invoices: return invoicesOf(request);
    case NumbersOf::InvoiceReceipts: return invoiceReceiptsOf(request);
    case NumbersOf::Contracts: return contractsOf(request);
    case NumbersOf::ContractReceipts: return contractReceiptsOf(request);
    case NumbersOf::InvoicesAndContracts:
        // An invoice and a contract that share a number, say 12, become a single "12" at the
        // earlier of the two dates.
        return invoicesOf(request) + QStringLiteral(" UNION ALL ") + contractsOf(request);
    }
    return {};
}

} // namespace

QString requestNumbers(db::Engine engine, NumbersOf what, const QString &requestKey)
{
    // A number met twice (two lines, two receipt rows) counts once, at its
    // earliest date.
    const QString numbers = QStringLiteral("SELECT n, MIN(d) AS d, LENGTH(n) AS w FROM (%1) u WHERE n IS NOT NULL"
                                           " GROUP BY n ORDER BY MIN(d), LENGTH(n), n")
                                .arg(source(what, requestKey));
    // The order is repeated on the alias tl, which is why d and w are selected beside n. With 9
    // and 10 both on 14030105, and 10 again on 14030110, the text is "9 - 10"; plain text order
    // would put 10 first.
    return db::textListOf(engine, QStringLiteral("tl.n"), QStringLiteral(" - "), numbers,
                          QStringLiteral("tl.d, tl.w, tl.n"));
}

} // namespace payments::cheques
