/*
 * Turns a request's type and status into a menu item and opens its screen in the main window's
 * work area, handing over the request's keys as mode values.
 */
#include "warehouse_requests/screens/frmAlertRouting.h"

#include "db/Key.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "warehouse_requests/AlertRules.h"

namespace alertrouting {

QWidget *openStageScreen(int type, int status, const QVariant &request, const QVariant &kind,
                         const QVariant &department)
{
    namespace alerts = warehouse_requests::alerts;
    const std::optional<QString> item = alerts::stageMenuItem(type, status);
    mdiMain *main = mdiMain::instance();
    // Leaves before the wait cursor is shown.
    if (!item || !main)
        return nullptr;
    screenparts::WaitCursor wait;
    QList<MainMenu::ModeValue> values{{"curDrakhastSN", QVariant::fromValue(Key::fromVariantOrZero(request))},
                                      {"curTKhadamatSN", QVariant::fromValue(Key::fromVariantOrZero(kind))}};
    // The department is added only for stages that take one; the others get just the request and
    // the kind.
    if (alerts::stageTakesDepartment(type, status))
        values.append({"intDepID", QVariant::fromValue(Key::fromVariantOrZero(department))});
    return ScreenRegistry::openAt(*item, main->mdiArea(), values);
}

} // namespace alertrouting
