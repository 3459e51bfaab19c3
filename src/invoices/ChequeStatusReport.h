#pragma once
// Report 09, the follow-up of the cheque requests sent to the treasury: one
// row per line of a confirmed cheque request, of every unit, with the
// invoice the line pays and the treasury's pay order of the request
// (matched by the request's order number; of several under one number the
// live one, else the latest): its step, desk, cancellation reason, cheque and
// cheque status. A request the treasury holds no pay order for is not
// listed.

#include "db/ReportQuery.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace invoices::reports {

struct ChequeStatusFilter {
    // The date the request range applies to: the pay order's cheque date,
    // the request's confirmation date or its need date.
    enum class DateOf { Cheque, Confirmed, Needed };

    QString fromDate, toDate; // eight digits; both required
    DateOf dateOf = DateOf::Cheque;
    QString fromInvoiceDate, toInvoiceDate; // both or neither
    QVariant status;                        // the cheque's StatusID; invalid: any
    bool withoutCheque = false;             // pay orders without a cheque number only
};

// Why the filter cannot run, as the screen says it; nothing when it can.
std::optional<QString> chequeStatusRefusal(const ChequeStatusFilter &filter);

// Columns: OrderNo, NiazDate, FactorDate, FactorNO, Peymankar, Mablagh,
// Babat, CurrentStepName, CurrentLocationName, EbtalDesc, ChequeNumber,
// ChequeDate, ChequeAmount, ChequeStatusName, ExportFor, chequeno; dates as
// shown. With invoice dates, lines paying a contract are left out.
db::ReportQuery chequeStatusQuery(const ChequeStatusFilter &filter);

} // namespace invoices::reports
