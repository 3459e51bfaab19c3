/*
 * Opens a detail report when a link in a report is clicked. opensDrillDown makes the click
 * handler, and openDrillDown turns the link text into a key, finds the registered drill-down and
 * shows it in a window that blocks the clicked one.
 */
#include "reports/DrillDown.h"

#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"

namespace reports {

namespace {

// The connection of the report window that holds `owner`, else the main one.
db::Database *connectionOf(QWidget *owner)
{
    // Walking up from the clicked widget keeps a nested drill-down on the same database as the
    // report it came from.
    for (QWidget *w = owner; w; w = w->parentWidget())
        if (auto *report = qobject_cast<ReportWindow *>(w))
            if (report->DataControl1.connection)
                return report->DataControl1.connection;
    return gMainConnection ? &gMainConnection->db() : nullptr;
}

} // namespace

ReportWindow *openDrillDown(const QString &layoutName, QWidget *owner, const QString &link)
{
    const DrillDown *drillDown = ReportRegistry::instance().drillDown(layoutName);
    const std::optional<Key> key = Key::parse(link.trimmed());
    db::Database *connection = connectionOf(owner);
    if (!drillDown || !drillDown->make || !key || !connection)
        return nullptr;
    std::optional<reporting::Layout> layout = makeLayout(drillDown->make, loginContext(connection), owner);
    if (!layout)
        return nullptr;

    // A window of its own over the clicked one, which waits until it closes.
    auto *window = new ReportWindow(std::move(*layout), owner ? owner->window() : nullptr);
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::WindowModal);
    window->MDIChild = false;
    reportsetting::SetupReport(*window, 0);
    window->Tag = drillDown->tag;
    window->DataControl1.connection = connection;
    window->DataControl1.source = drillDown->sql;
    // The key is repeated for each question mark: a query with three gets three equal values. A
    // question mark inside a quoted text would be counted too.
    window->DataControl1.parameters = QVariantList(drillDown->sql.count(u'?'), QVariant::fromValue(*key));
    // Runs last before Show, so it can still change the query and parameters set above.
    if (drillDown->prepare)
        drillDown->prepare(*window, *key);
    window->Show();
    return window;
}

reporting::LinkHandler opensDrillDown(const QString &layoutName)
{
    // The name is captured by copy because the handler outlives this call.
    return [layoutName](QWidget *owner, const QString &link) { openDrillDown(layoutName, owner, link); };
}

} // namespace reports
