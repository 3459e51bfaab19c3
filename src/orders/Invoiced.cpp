#include "orders/Invoiced.h"

#include "db/PurchaseFigures.h"

namespace orders {

QString invoicedSql(const QString &lineColumn)
{
    return db::purchase::lineInvoicedSql(lineColumn);
}

} // namespace orders
