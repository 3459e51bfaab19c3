#pragma once
// What the invoices' queries know of the cheque requests that pay invoices:
// their statuses and the order number by which the treasury knows a request.
// It lives here, below the cheque requests, so that the invoice reports that
// follow an invoice to its requests need nothing of the payments subsystem;
// the cheque requests take these codes from here.

#include <QString>

namespace payments::cheques {

// tDarkhastCheck.Vaziyat.
enum Status { Draft = 1, Confirmed = 2, Void = 6 };

// The order number of the request of table alias `alias` ("d"): its serial
// number when set, otherwise its receipt number. The one expression every
// link to the treasury and every test for a missing number uses.
inline QString orderNumberSql(const QString &alias)
{
    return QStringLiteral("COALESCE(%1.Shomareh, %1.DarkhastCheckNO)").arg(alias);
}

// The pay order of alias `order` (a row of _vw_Khazaneh_PayOrder) is the one
// its order number shows: the live one, or the latest when none is live. A
// request taken back to draft and confirmed again after the treasury
// cancelled its first pay order has two under one number; every report that
// shows a request with its pay order shows it once, with this one.
inline QString shownPayOrderSql(const QString &order)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM Khazaneh.PayOrder n WHERE n.OrderNo = %1.OrderNo"
                          " AND (n.Ebtaled < %1.Ebtaled OR (n.Ebtaled = %1.Ebtaled AND n.OrderID > %1.OrderID)))")
        .arg(order);
}

} // namespace payments::cheques
