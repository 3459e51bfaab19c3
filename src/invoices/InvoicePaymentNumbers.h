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

// The same numbers for many invoices at once: a table of FactorID and
// Numbers to join on the invoice's key, made in one grouped pass over the
// documents' rows instead of a look-up per invoice. `invoices` is a
// subquery of the invoice keys wanted (its values bound by the caller).
// PostgreSQL only, which orders inside the aggregate: SQLite's group_concat
// keeps no order within a group, so there the look-up per invoice stays.
QString chequeRequestNumbersByInvoiceSql(const QString &invoices);
QString settlementNumbersByInvoiceSql(const QString &invoices);

} // namespace invoices::reports
