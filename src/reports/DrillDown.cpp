#include "reports/DrillDown.h"

#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"

#include "db/Database.h"

#include <QList>

namespace reports {

namespace {

QList<DrillDown> &registry()
{
    static QList<DrillDown> list;
    return list;
}

// The connection of the report window that holds `owner`, else the main one.
db::Database *connectionOf(QWidget *owner)
{
    for (QWidget *w = owner; w; w = w->parentWidget())
        if (auto *report = qobject_cast<ReportWindow *>(w))
            if (report->DataControl1.connection)
                return report->DataControl1.connection;
    return gMainConnection ? &gMainConnection->db() : nullptr;
}

} // namespace

bool DrillDowns::add(DrillDown drillDown)
{
    QList<DrillDown> &list = registry();
    for (DrillDown &d : list)
        if (d.layoutName == drillDown.layoutName) {
            d = std::move(drillDown);
            return true;
        }
    list.append(std::move(drillDown));
    return true;
}

const DrillDown *DrillDowns::find(const QString &layoutName)
{
    for (const DrillDown &d : registry())
        if (d.layoutName == layoutName)
            return &d;
    return nullptr;
}

ReportWindow *DrillDowns::open(const QString &layoutName, QWidget *owner, const QString &link)
{
    const DrillDown *drillDown = find(layoutName);
    const std::optional<Key> key = Key::parse(link.trimmed());
    db::Database *connection = connectionOf(owner);
    if (!drillDown || !drillDown->make || !key || !connection)
        return nullptr;

    ReportContext context;
    context.database = connection;
    context.unit = gKelvandarSN;
    context.unitName = gKelvandarName;
    context.company = gCompanyID;
    context.companyName = gCompanyName;
    context.userName = gUserName;
    reporting::Layout layout;
    try {
        layout = drillDown->make(context);
    } catch (const db::DbError &e) {
        rowkit::Prompts::messageBox(e.message(), rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"), owner);
        return nullptr;
    }

    // A window of its own over the clicked one, which waits until it closes.
    auto *window = new ReportWindow(std::move(layout), owner ? owner->window() : nullptr);
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::WindowModal);
    window->MDIChild = false;
    reportsetting::SetupReport(*window, 0);
    window->Tag = drillDown->tag;
    window->DataControl1.connection = connection;
    window->DataControl1.source = drillDown->sql;
    window->DataControl1.parameters = QVariantList(drillDown->sql.count(u'?'), QVariant::fromValue(*key));
    if (drillDown->prepare)
        drillDown->prepare(*window, *key);
    window->Show();
    return window;
}

reporting::LinkHandler opensDrillDown(const QString &layoutName)
{
    return [layoutName](QWidget *owner, const QString &link) { DrillDowns::open(layoutName, owner, link); };
}

} // namespace reports
