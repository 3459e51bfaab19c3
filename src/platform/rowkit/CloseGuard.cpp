/*
 * Gives a screen one guard, its child and event filter, which holds weak pointers to the views
 * registered by watch(). When the screen gets a close event, each view with unsaved edits and no
 * Parent() is asked to settle them. The first that does not settle stops the close.
 */
#include "platform/rowkit/CloseGuard.h"

#include "platform/rowkit/DataView.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace rowkit {

namespace {

const char *const kGuardName = "rowkitCloseGuard";

} // namespace

CloseGuard::CloseGuard(QWidget *screen) : QObject(screen)
{
    setObjectName(QLatin1String(kGuardName));
    screen->installEventFilter(this);
}

QWidget *CloseGuard::screenOf(QWidget *widget)
{
    QWidget *w = widget;
    // Stops at a window, at a widget without parent or at the content of an MDI sub-window.
    while (w && !w->isWindow() && w->parentWidget() && !qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

void CloseGuard::watch(CDataView *view, QWidget *host)
{
    QWidget *screen = screenOf(host);
    if (!view || !screen)
        return;
    // Direct children only, so the guard of a nested widget is not taken.
    auto *guard = screen->findChild<CloseGuard *>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly);
    if (!guard)
        guard = new CloseGuard(screen);
    for (const QPointer<CDataView> &v : std::as_const(guard->m_views)) {
        if (v == view)
            return;
    }
    guard->m_views.append(view);
}

bool CloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close || watched != parent())
        return false;
    for (const QPointer<CDataView> &v : std::as_const(m_views)) {
        if (!v || v->Parent() || !v->HasUnsavedEdits())
            continue;
        if (!v->SettleEdits()) {
            // An ignored close event leaves the window open; returning true keeps it from the
            // screen's own handler.
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace rowkit
