#pragma once
// The numbers of what a cheque request covers as one text: its invoices,
// the receipts of those invoices (a store invoice's own receipt included),
// its contracts, the receipts of those contracts, or its invoices and
// contracts together. Each number once, at its earliest date, in date order
// (an invoice by its date, a contract by its AzDate, a receipt by its date;
// equal dates shortest number first, so that "9" comes before "10"), joined
// by " - ".

#include "db/ServerInfo.h"

#include <QString>

namespace payments::cheques {

enum class NumbersOf { Invoices, InvoiceReceipts, Contracts, ContractReceipts, InvoicesAndContracts };

// A scalar subquery for the request `requestKey` names, a column of the
// outer query such as "d.DarkhastCheckSN" (it may appear more than once);
// NULL when there is no number.
QString requestNumbers(db::Engine engine, NumbersOf what, const QString &requestKey);

} // namespace payments::cheques
