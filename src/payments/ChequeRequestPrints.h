#pragma once
// What the printed cheque request and its two companion prints read: the
// document query of the report name "DarkhastCheck", the lists of the
// numbers a request pays (its invoices, their receipts, its contracts and
// their receipts), and the queries of the summary sheet and of the invoices
// print with their sub-reports. Every query takes its key as a bound
// parameter (one `?`).

#include "db/ServerInfo.h"

#include <QString>

namespace payments::cheques {

// The request as its three printed layouts read it: number, dates shown,
// the amount (in its currency when it has one) and the currency's name,
// the supplier, the need date, the description, the serial number, the
// purpose (`Babat`, else the description) and `FactorsGharardads`, the
// four number lists each after its caption (a list without numbers leaves
// its caption out).
QString chequeRequestPrintSql(db::Engine engine);

// The summary sheet: the request (vw_DCH_Header), its invoices and its
// warehouse documents.
QString summarySql();
QString summaryInvoicesSql();
QString summaryDocumentsSql();

// The invoices print: one row per invoice of the request, the goods of an
// invoice, and the receipts of a goods line with their weights.
QString invoicesPrintSql();
QString invoiceGoodsSql();
QString goodsReceiptsSql();

} // namespace payments::cheques
