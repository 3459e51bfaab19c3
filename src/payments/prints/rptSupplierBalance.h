#pragma once
// The printed supplier statement ("گزارش صورت وضعيت تامين كنندگان") over the
// rows of SP_SupplierBalance_5: per supplier party its documents with the
// balance running down the rows in two columns (a debit balance under
// "مانده بدهكار", otherwise its size under "مانده بستانكار"), each row's
// background by its kind, the totals and the final balance under the
// party, and under them the stock the stores hold of the supplier's goods
// (rptSubMjd, over vw_RptMjd matched on the supplier number).

#include "db/RecordSet.h"
#include "platform/reporting/Layout.h"

#include <QColor>

namespace reports {
struct ReportContext;
class ReportWindow;
} // namespace reports

namespace payments {

// The background of a row of that kind.
QColor statementRowColor(const QString &type);

reporting::Layout RptSupplierBalance(const reports::ReportContext &context);
// The stock part: one row per store and contract type.
reporting::Layout rptSubMjd();

// Shows the statement's rows in a report window of the main connection, the
// stock part hidden unless `withStock`; nullptr without a connection.
reports::ReportWindow *showSupplierBalance(db::RecordSet rows, bool withStock);

} // namespace payments
