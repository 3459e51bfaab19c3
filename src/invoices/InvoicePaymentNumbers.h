#pragma once
// What an invoice was paid through, as one text for the lists that show it:
// the order numbers of its cheque requests, or the numbers of the petty-cash
// settlements it stands on. Void requests and settlements do not count;
// the numbers come in date order (then in the order they were entered),
// joined by " - "; NULL when there is none.

#include "db/ServerInfo.h"

#include <QString>

namespace invoices::reports {

// `invoiceKey` names the invoice's key in the calling query ("f.FactorSN").
// A request with several lines on the invoice counts once.
QString chequeRequestNumbersSql(db::Engine engine, const QString &invoiceKey);
QString settlementNumbersSql(db::Engine engine, const QString &invoiceKey);

} // namespace invoices::reports
