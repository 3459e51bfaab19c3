/*
 * Builds the report's row query by splicing two stock fragments into a select over the view, and
 * tests whether two typed dates are complete enough for a run.
 */
#include "warehouse_requests/TransferReport.h"

#include <algorithm>

namespace warehouse_requests::transferreport {

db::stock::Fragment rowsSelect(const db::Database &db, const QString &date)
{
    const db::stock::Fragment stock =
        db::stock::goodsStockInWarehouseSql(db, QStringLiteral("v.KalaID"), QStringLiteral("v.TAnbarID"), date);
    const db::stock::Fragment issued = db::stock::requestRowIssuedSql(db, QStringLiteral("v.DarkhastHaSN"));
    // The parameters follow the order of the fragments in the text, stock before issued; swapping
    // one without the other binds values to the wrong placeholders.
    return {QStringLiteral("SELECT v.*, %1 AS Mojoodi, %2 AS TededTahvil FROM _vw_RptDarkhastHa v")
                .arg(stock.text, issued.text),
            stock.params + issued.params};
}

bool rangeGiven(const QString &from, const QString &to)
{
    const auto eightDigits = [](const QString &d) {
        const QString t = d.trimmed();
        return t.size() == 8 && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
    };
    return eightDigits(from) && eightDigits(to);
}

} // namespace warehouse_requests::transferreport
