#pragma once
// What became of a purchase request row and of an order line, as scalar
// subqueries over a key column of the outer query (program text, never user
// text), for the lists that show them per row:
//  - an order line: what invoices not cancelled took of it (fnc_SumFactor),
//    and what final receipt documents received for it through its purchase
//    permit rows, on rows in force (fnc_SumResid_SefareshHa);
//  - a request row: the orders that took lines from it, the quantity of
//    those order lines (fnc_SumSefaresh), and over those lines what was invoiced
//    (fnc_SumFactor_DarkhastHa), received (fnc_SumResid_DarkhastHa) and the
//    date of the latest such receipt (fnc_DateResid_DarkhastHa, '' when none).
// Sums are rounded to the quantity scale (SQLite adds them as REALs).

#include <QString>

namespace db {
class Database;
}

namespace db::purchase {

QString lineInvoicedSql(const QString &lineColumn);
// The same without one invoice line (program text naming it, "?" for a
// bound key): what the others took.
QString lineInvoicedSql(const QString &lineColumn, const QString &exceptInvoiceLine);
// The quantities of those invoice lines, one row each (column Tedad), for a
// sum taken in exact decimals.
QString lineInvoicedRowsSql(const QString &lineColumn);
QString lineReceivedSql(const Database &db, const QString &lineColumn);

QString rowOrderCountSql(const QString &rowColumn);
// What the order lines of a request row order: kept on the row by the
// lines' writes (tDarkhastHa.SumSefaresh), rounded to the quantity scale;
// of the row keyed by `rowColumn`, or of the row read as `rowAlias`.
QString rowOrderedSql(const QString &rowColumn);
QString orderedOnRowSql(const QString &rowAlias);
QString rowInvoicedSql(const QString &rowColumn);
QString rowReceivedSql(const Database &db, const QString &rowColumn);
QString rowLastReceiptSql(const Database &db, const QString &rowColumn);

} // namespace db::purchase
