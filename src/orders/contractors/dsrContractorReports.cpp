/*
 * Gathers the main database and the login from the global state for a layout, and opens a layout
 * as a window over a parameterised query.
 */
#include "orders/contractors/dsrContractorReports.h"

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

reports::ReportWindow *showContractorReport(reporting::Layout layout, const QString &sql, const QVariantList &params)
{
    if (!gMainConnection)
        return nullptr;
    auto *window = new reports::ReportWindow(std::move(layout));
    reportsetting::SetupReport(*window, 0);
    // The data control gets its connection, query and values before Show, so the window has its
    // data when it runs.
    window->DataControl1.connection = &gMainConnection->db();
    window->DataControl1.source = sql;
    window->DataControl1.parameters = params;
    window->Show();
    return window;
}

} // namespace contractors
