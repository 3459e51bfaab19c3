#pragma once
// What other subsystems' queries need to know of cheque requests: their
// statuses and the order number by which the treasury knows a request. Kept
// in a header of its own so that the invoice reports, which follow requests
// to the treasury, use them without linking the cheque-request code.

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
