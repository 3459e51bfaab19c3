/*
 * Keeps one list of alert screens for the whole program and opens, refreshes and unloads them.
 * Registration fills the list, Load() makes a screen from its factory or reuses the open one, and
 * openInstance() and Refresh() work on what Load() left open.
 */
#include "shell/AlertHost.h"

#include "framework/Globals.h"
#include "shell/SubWindows.h"
#include "shell/mdlMain.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace AlertHost {

namespace {

struct Registered {
    Alert alert;
    // Becomes null by itself when the screen is deleted, so a screen that is gone counts as not
    // open and the next Load() makes a new one.
    QPointer<QWidget> open;
};

// A static inside the function, because registrations run from static initialisers of other
// sources, whose order is not fixed; the list is made by whichever call comes first.
QList<Registered> &alerts()
{
    static QList<Registered> a;
    return a;
}

Registered *find(const QString &formName)
{
    for (Registered &r : alerts())
        if (r.alert.formName == formName)
            return &r;
    return nullptr;
}

// Deleting the sub-window takes the screen inside along; a screen that was never placed has none
// and is deleted directly.
void unload(QWidget *screen)
{
    if (QMdiSubWindow *sub = SubWindows::of(screen))
        delete sub;
    else
        delete screen;
}

} // namespace

// Replacing an entry leaves its `open` pointer alone, so a screen already shown stays known.
bool add(Alert alert)
{
    if (Registered *r = find(alert.formName))
        r->alert = std::move(alert);
    else
        alerts().append({std::move(alert), {}});
    return true;
}

void remove(const QString &formName)
{
    alerts().removeIf([&](const Registered &r) { return r.alert.formName == formName; });
}

QWidget *openInstance(const QString &formName)
{
    Registered *r = find(formName);
    return r ? r->open.data() : nullptr;
}

void Refresh()
{
    for (Registered &r : alerts())
        if (r.open && r.alert.refresh)
            r.alert.refresh(r.open.data());
}

QList<QWidget *> Load(QMdiArea *area, bool unloadWhenEmpty)
{
    QList<QWidget *> shown;
    if (!area)
        return shown;
    for (Registered &r : alerts()) {
        QWidget *screen = r.open.data();
        const bool isNew = !screen;
        if (isNew) {
            screen = r.alert.factory ? r.alert.factory() : nullptr;
            if (!screen)
                continue;
            if (screen->objectName().isEmpty())
                screen->setObjectName(r.alert.formName);
        }
        // An alert without `dataRows` is never judged empty. The test also covers a screen that
        // was already open, which is unloaded once its rows are gone.
        if ((unloadWhenEmpty || r.alert.onlyWithRows) && r.alert.dataRows && r.alert.dataRows(screen) <= 0) {
            unload(screen);
            continue;
        }
        // Asked before place(), which gives the screen a sub-window; sizing is then done only for
        // a newly placed one and leaves the user's own size alone.
        const bool placed = SubWindows::of(screen) != nullptr;
        QMdiSubWindow *sub = SubWindows::place(area, screen);
        sub->show();
        // Sized as every screen is: its working size, inside the area.
        if (!placed)
            SubWindows::sizeForWork(area, sub, screen, QString::number(gUserID));
        if (isNew)
            mdlMain::CenterForm(screen);
        area->setActiveSubWindow(sub);
        r.open = screen;
        shown << screen;
    }
    return shown;
}

} // namespace AlertHost
