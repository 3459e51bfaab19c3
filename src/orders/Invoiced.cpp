#include "orders/Invoiced.h"

namespace orders {

QString invoicedSql(const QString &lineColumn)
{
    return QStringLiteral("(SELECT COALESCE(SUM(fh.Tedad), 0) FROM tFactorHa fh"
                          " INNER JOIN tFactor f ON f.FactorSN = fh.FactorID"
                          " WHERE fh.SefareshHaID = %1 AND COALESCE(f.Res4f, '') <> '6')")
        .arg(lineColumn);
}

} // namespace orders
