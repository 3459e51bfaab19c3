#include "orders/Invoiced.h"

#include "db/PurchaseFigures.h"
#include "orders/OrderRules.h"

namespace orders {

QString invoicedSql(const QString &lineColumn)
{
    return db::purchase::lineInvoicedSql(lineColumn);
}

QString invoiceableOrderWhere()
{
    return QStringLiteral("s.KelvandarID = ? AND s.PeymankarID = ? AND s.Res2f = ? AND s.NoeSefaresh <> ?");
}

QVariantList invoiceableOrderParams(Key unit, Key supplier)
{
    return {QVariant::fromValue(unit), QVariant::fromValue(supplier), int(Final), int(Master)};
}

} // namespace orders
