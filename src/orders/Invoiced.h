#pragma once
// fnc_SumFactor: what invoices took of an order line, the quantities of the
// invoice lines that name it in invoices not cancelled (Res4f 6). One SQL
// fragment for every list that shows it or leaves out lines fully invoiced.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <QVariantList>

namespace db {
class Database;
}

namespace orders {

// A scalar subquery over the order-line key given as program text (a column
// of the outer query, "h.SefareshHaSN"); 0 when no invoice names the line.
QString invoicedSql(const QString &lineColumn);

// The same summed here in exact decimals, for a rule to decide by.
Decimal invoiced(db::Database &db, const QVariant &line);

// The order lines invoices take, over tSefaresh s and its line h: lines of
// final orders of the unit and the supplier that invoices have not yet
// taken whole (what the invoices not cancelled took of the line, the
// invoice line `exceptInvoiceLine` left out, stays below its quantity; on a
// send-and-receive order the goods received). Masters are frames: the
// orders placed under them are invoiced. The order pickers of the invoice
// screens list these, and an invoice line takes nothing else.
QString invoiceableOrderWhere();
QVariantList invoiceableOrderParams(Key unit, Key supplier, Key exceptInvoiceLine = {});

// What an invoice of `unit` and `supplier` may take of the order line,
// `invoiceLine` being the invoice line saved (empty for a new one): more of
// it, nothing as other invoices took it whole, or nothing as the pickers do
// not offer it. Holds the order's header and the order line until the
// transaction ends, so that two invoices taking one order line, and a
// change of that line or of its order, are judged one after the other.
enum class ForInvoice { Invoiceable, TakenWhole, NotOffered };
ForInvoice forInvoice(db::Database &db, const QVariant &orderLine, Key unit, Key supplier,
                      const QVariant &invoiceLine = {});

} // namespace orders
