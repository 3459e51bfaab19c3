/*
 * Works out how much of an order line invoices have taken and whether a further invoice may take
 * more. The pickers' condition and forInvoice share the same SQL text, so what is listed and what
 * is accepted cannot drift apart.
 */
#include "orders/Invoiced.h"

#include "db/Database.h"
#include "db/PurchaseFigures.h"
#include "db/RowLock.h"
#include "orders/OrderRules.h"

namespace orders {

QString invoicedSql(const QString &lineColumn)
{
    return db::purchase::lineInvoicedSql(lineColumn);
}

Decimal invoiced(db::Database &db, const QVariant &line)
{
    const db::RecordSet rs = db.query(db::purchase::lineInvoicedRowsSql(QStringLiteral("?")), {line});
    Decimal sum;
    for (int r = 0; r < rs.rowCount(); ++r)
        sum += rs.decimal(r, u"Tedad");
    return sum;
}

namespace {

// Lines of final orders of the unit and the supplier, no master's.
const QString kOffered = QStringLiteral("s.KelvandarID = ? AND s.PeymankarID = ? AND s.Res2f = ? AND s.NoeSefaresh <> ?");

// The values follow the four placeholders of kOffered in order.
QVariantList offeredParams(Key unit, Key supplier)
{
    return {QVariant::fromValue(unit), QVariant::fromValue(supplier), int(Final), int(Master)};
}

bool lineWhere(db::Database &db, const QVariant &orderLine, const QString &where, const QVariantList &params)
{
    return !db.query(QStringLiteral("SELECT h.SefareshHaSN FROM tSefareshHa h INNER JOIN tSefaresh s ON s.SefareshSN = h.SefareshID"
                                    " WHERE h.SefareshHaSN = ? AND ")
                         + where,
                     QVariantList{orderLine} + params)
                .isEmpty();
}

} // namespace

// Ordering 10 with 9.99996 summed up rounds to 10 against 10, so the line counts as taken whole.
// The last placeholder is the invoice line to leave out.
QString invoiceableOrderWhere()
{
    // Both sides rounded to the quantity scale: SQLite adds them as REALs.
    return kOffered
        + QStringLiteral(" AND ROUND(COALESCE(CASE WHEN s.NoeSefaresh = %1 THEN h.Tedad1 ELSE h.Tedad END, 0), 4)"
                         " > ROUND(%2, 4)")
              .arg(int(SendReceive))
              .arg(db::purchase::lineInvoicedSql(QStringLiteral("h.SefareshHaSN"), QStringLiteral("?")));
}

QVariantList invoiceableOrderParams(Key unit, Key supplier, Key exceptInvoiceLine)
{
    // Appended last to match that final placeholder.
    return offeredParams(unit, supplier) << QVariant::fromValue(exceptInvoiceLine);
}

ForInvoice forInvoice(db::Database &db, const QVariant &orderLine, Key unit, Key supplier, const QVariant &invoiceLine)
{
    // The order's header, then its line: the order every write of an
    // order's lines follows.
    const QVariant order = db.scalar(QStringLiteral("SELECT SefareshID FROM tSefareshHa WHERE SefareshHaSN = ?"), {orderLine});
    // No such order line, so there is nothing to lock.
    if (order.isNull() || !order.isValid())
        return ForInvoice::NotOffered;
    storedOrder(db, order, true);
    db::lockRow(db, QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaSN"), orderLine);
    // The full condition is tried first. If it fails, the same test without the quantities tells
    // the reasons apart: a line of 10 with 10 taken gives TakenWhole, while one whose order is not
    // final gives NotOffered.
    if (lineWhere(db, orderLine, invoiceableOrderWhere(),
                  invoiceableOrderParams(unit, supplier, Key::fromVariantOrZero(invoiceLine))))
        return ForInvoice::Invoiceable;
    return lineWhere(db, orderLine, kOffered, offeredParams(unit, supplier)) ? ForInvoice::TakenWhole
                                                                            : ForInvoice::NotOffered;
}

} // namespace orders
