#pragma once
// fnc_SumFactor: what invoices took of an order line, the quantities of the
// invoice lines that name it in invoices not cancelled (Res4f 6). One SQL
// fragment for every list that shows it or leaves out lines fully invoiced.

#include "db/Key.h"

#include <QString>
#include <QVariantList>

namespace orders {

// A scalar subquery over the order-line key given as program text (a column
// of the outer query, "h.SefareshHaSN"); 0 when no invoice names the line.
QString invoicedSql(const QString &lineColumn);

// The orders whose lines invoices take, over tSefaresh s: final orders of
// the unit and the supplier; masters are frames, the orders placed under
// them are invoiced. The order pickers of the invoice screens list these,
// and an invoice line is saved on nothing else.
QString invoiceableOrderWhere();
QVariantList invoiceableOrderParams(Key unit, Key supplier);

} // namespace orders
