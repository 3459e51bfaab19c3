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

} // namespace payments::cheques
