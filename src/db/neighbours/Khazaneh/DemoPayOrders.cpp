/*
 * Turns the PayOrder and Cheque structs into one INSERT each through demo::insert, which pairs
 * columns and values by position. Nothing is kept between calls, and the ids come from the caller.
 */
#include "db/neighbours/Khazaneh/DemoPayOrders.h"

#include "db/neighbours/DemoRows.h"

namespace demo::khazaneh {

void insertPayOrder(db::Database &d, const PayOrder &o)
{
    // The reason alone decides: a cancelDate given without a reason is not written.
    const bool cancelled = !o.cancelReason.isEmpty();
    // Order 3 gets PayCode PO000003. A live order has NULL in EbtalDesc but an empty text, not
    // NULL, in EbtalDate.
    demo::insert(d, QStringLiteral("Khazaneh.PayOrder"),
                 {QStringLiteral("OrderID"), QStringLiteral("OrderNo"), QStringLiteral("OrderDate"),
                  QStringLiteral("PayeeCode"), QStringLiteral("ExportFor"), QStringLiteral("Payamount"),
                  QStringLiteral("Babat"), QStringLiteral("TypeID"), QStringLiteral("PayCode"),
                  QStringLiteral("CurrentStepID"), QStringLiteral("CurrentLocationID"), QStringLiteral("Ebtaled"),
                  QStringLiteral("EbtalDesc"), QStringLiteral("EbtalDate"), QStringLiteral("InsertUser"),
                  QStringLiteral("InsertDate")},
                 {o.id, o.orderNo, o.date, o.payeeCode, o.payee, QVariant::fromValue(o.amount), o.purpose, 1,
                  QStringLiteral("PO%1").arg(o.id, 6, 10, QLatin1Char('0')), o.step, o.location, cancelled ? 1 : 0,
                  cancelled ? QVariant(o.cancelReason) : QVariant(QMetaType::fromType<QString>()),
                  cancelled ? o.cancelDate : QStringLiteral(""), 106, o.date});
}

// orderId is the pay order's id, not its orderNo: the demo cheque for order number 362 carries 2.
void insertCheque(db::Database &d, const Cheque &c)
{
    demo::insert(
        d, QStringLiteral("Khazaneh.Cheque"),
        {QStringLiteral("ChequeID"), QStringLiteral("OrderID"), QStringLiteral("ChequeNumber"),
         QStringLiteral("ChequeDate"), QStringLiteral("ChequeAmount"), QStringLiteral("StatusID"),
         QStringLiteral("StepDate"), QStringLiteral("InsertDate")},
        {c.id, c.orderId, c.number, c.date, QVariant::fromValue(c.amount), c.status, c.stepDate, c.insertDate});
}

} // namespace demo::khazaneh
