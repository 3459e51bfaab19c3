#pragma once
// The goods evaluation of an invoice ("چاپ ارزيابي" of the store and
// purchase invoice screens): per goods, each source's warehouse cost prices
// and invoice prices of the last year, the source without a party on grey.

#include "platform/reporting/Layout.h"

#include <QVariant>

namespace reports {
class ReportWindow;
}

namespace invoices {

reporting::Layout dsr_DCH_Arzyabi2(const QString &userName);

// The evaluation of the invoice, shown maximised; nothing without a key,
// and a refusal is shown instead (nullptr then).
reports::ReportWindow *showInvoiceEvaluation(const QVariant &invoice);

} // namespace invoices
