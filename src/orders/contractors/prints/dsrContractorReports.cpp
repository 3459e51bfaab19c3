/*
 * Opens report windows for the contractor layouts, from a query or from rows already read. Both
 * entry points pass show() a callback that fills the data control, and show() does the shared
 * steps around it.
 */
#include "orders/contractors/prints/dsrContractorReports.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

namespace contractors {

reports::ReportContext contractorReportContext()
{
    reports::ReportContext context;
    context.database = gMainConnection ? &gMainConnection->db() : nullptr;
    context.unit = gKelvandarSN;
    context.userName = gUserName;
    return context;
}

namespace {

reports::ReportWindow *show(reporting::Layout layout,
                            const std::function<void(reports::ReportWindow::DataControl &)> &data)
{
    if (!gMainConnection)
        return nullptr;
    auto *window = new reports::ReportWindow(std::move(layout));
    reportsetting::SetupReport(*window, 0);
    window->DataControl1.connection = &gMainConnection->db();
    // The callback runs before this function returns, so the callers' lambdas can capture their
    // arguments by reference.
    data(window->DataControl1);
    window->Show();
    return window;
}

} // namespace

reports::ReportWindow *showContractorReport(reporting::Layout layout, const QString &sql, const QVariantList &params)
{
    return show(std::move(layout), [&](reports::ReportWindow::DataControl &d) {
        d.source = sql;
        d.parameters = params;
    });
}

reports::ReportWindow *showContractorRecords(reporting::Layout layout, db::RecordSet rows)
{
    // The rows move into the data control; without a connection the callback doesn't run and they
    // are discarded.
    return show(std::move(layout), [&](reports::ReportWindow::DataControl &d) { d.recordset = std::move(rows); });
}

} // namespace contractors
