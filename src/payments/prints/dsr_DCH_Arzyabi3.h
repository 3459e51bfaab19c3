#pragma once
// The goods evaluation of a cheque request ("چاپ ارزيابي" of the cheque
// request screen): per goods of its invoices, the last, the highest and the
// lowest purchase of the year, with the year's quantity, amount and average
// unit price.

#include "platform/reporting/Layout.h"

#include <QVariant>

namespace reports {
class ReportWindow;
}

namespace invoices::evaluationprint {
struct Print;
}

namespace payments {

reporting::Layout dsr_DCH_Arzyabi3(const QString &userName);
// The procedure, form and captions of the print.
const invoices::evaluationprint::Print &requestEvaluation();

// The evaluation of the request, shown maximised; nothing without a key,
// and a refusal is shown instead (nullptr then).
reports::ReportWindow *showRequestEvaluation(const QVariant &request);

} // namespace payments
