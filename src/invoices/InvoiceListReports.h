#pragma once
// Reports 02, 03 and 21 that list store invoices on paper: the options of
// each window become one query over its view, every value bound. Invoice
// numbers compare as text, receipt numbers as numbers, dates as eight-digit
// texts; a "from" alone asks for that value, an empty "from" asks for
// nothing.

#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>

namespace invoices::reports {

// A group of "همه" and a combo: `all`, or the combo's value (null when the
// combo was left empty).
struct Choice {
    bool all = true;
    QVariant value;
};

// A "from"/"to" pair of boxes.
struct Range {
    QString from, to;
};

// The options window that reads the result: which combo takes the focus when
// the query is refused.
enum class OptionField { None, Warehouse, Supplier, Numbers };

struct ListReportQuery {
    db::ReportQuery query;
    QString message;                 // empty: the query may run
    OptionField focus = OptionField::None;
    bool ok() const { return message.isEmpty(); }
};

// Report 02, receipts against their invoices.
enum class ReceiptReportStatus { All, Void, Temporary, Final };
struct ReceiptInvoiceOptions {
    Choice warehouse{};              // Anbar.aAnbar key
    bool withoutInvoiceOnly = false;
    Choice supplier{};               // tPeymankar key
    Range invoiceNumbers{}, invoiceDates{}, receiptDates{};
    ReceiptReportStatus status = ReceiptReportStatus::All;
};
ListReportQuery receiptInvoiceQuery(const ReceiptInvoiceOptions &options);

// Report 03, invoices with amounts, tax and settlement.
enum class InvoiceReportStatus { All, Void, Temporary, Final, Approved, FinalOrApproved };
struct InvoiceListOptions {
    Choice warehouse{};
    Choice supplier{};
    Range receiptNumbers{}, invoiceDates{};
    InvoiceReportStatus status = InvoiceReportStatus::All;
    bool cashPaid = false;           // "نقدي تنخواهي"
    bool notCashPaid = false;        // "غير نقدي"
    bool unsettledOnly = false;      // on no cheque request yet
};
ListReportQuery invoiceListQuery(const InvoiceListOptions &options);

// Report 21, the invoices of the stores.
enum class StoreReportStatus { All, Void, Temporary, Final, Approved, DocumentIssued };
struct StoreInvoiceOptions {
    Choice store{};                  // tKelvandar key
    Choice supplier{};               // the supplier's number
    Range invoiceNumbers{}, invoiceDates{};
    StoreReportStatus status = StoreReportStatus::All;
};
ListReportQuery storeInvoiceQuery(const StoreInvoiceOptions &options);

} // namespace invoices::reports
