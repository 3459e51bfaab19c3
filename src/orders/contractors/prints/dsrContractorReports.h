#pragma once
// The report windows of the contractor and order reports: what a layout may
// read (the main database and the login), and a layout shown over a query
// of the main connection.

#include "db/RecordSet.h"
#include "platform/reporting/Layout.h"
#include "reports/ReportRegistry.h"

#include <QString>
#include <QVariantList>

namespace reports {
class ReportWindow;
}

namespace contractors {

reports::ReportContext contractorReportContext();
// The window, shown and running; nullptr without a connection.
reports::ReportWindow *showContractorReport(reporting::Layout layout, const QString &sql, const QVariantList &params);
// The same over rows already read.
reports::ReportWindow *showContractorRecords(reporting::Layout layout, db::RecordSet rows);

} // namespace contractors
