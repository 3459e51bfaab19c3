#pragma once
// The materials account card of the contractors ("كارت حساب مواد اماني نزد
// پيمانكار"), over the stock report's detail rows by material group: per
// contractor and group, the opening stock, the materials sent in trust and
// the materials in products sent for recycling and returned coming in, the
// materials returned and the materials consumed in product receipts going
// out, and under each group the totals in, out and the balance (in - out,
// the contractor's stock of the group).

#include "platform/reporting/Layout.h"

#include <QString>
#include <QVariantList>

namespace reports {
struct ReportContext;
class ReportWindow;
} // namespace reports

namespace contractors {

reporting::Layout dsrPeymankarKardex(const reports::ReportContext &context, const QString &fromDate,
                                     const QString &toDate);

// Shows the card over `sql` on the main connection, with the date texts
// the report screen shows; nullptr without a connection.
reports::ReportWindow *showPeymankarKardex(const QString &sql, const QVariantList &params, const QString &fromDate,
                                           const QString &toDate);

} // namespace contractors
