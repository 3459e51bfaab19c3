#pragma once
// The numbers of what a cheque request covers as one text: its invoices,
// the receipts of those invoices, its contracts, the receipts of those
// contracts, or its invoices and contracts together. Each number once, in
// date order (an invoice by its date, a contract by its AzDate, a receipt by
// its date; equal dates by number), joined by " - "; '' when there is none.

#include "db/ServerInfo.h"

#include <QString>

namespace payments::reports {

enum class NumbersOf { Invoices, InvoiceReceipts, Contracts, ContractReceipts, InvoicesAndContracts };

// An SQL expression for the request `requestKey` names: a column of the
// outer query, such as "d.DarkhastCheckSN" (it may appear more than once).
QString requestNumbers(db::Engine engine, NumbersOf what, const QString &requestKey);

} // namespace payments::reports
