#include "platform/rowkit/ScreenKeys.h"

#include "platform/rowkit/CloseGuard.h"
#include "platform/rowkit/CommandBar.h"
#include "platform/rowkit/CommandKeys.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DataViewPrivate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace rowkit {

namespace {

// The views whose command keys are watched, in the order they were drawn.
class KeyWatch : public QObject {
public:
    static KeyWatch &instance()
    {
        static KeyWatch *watch = [] {
            auto *w = new KeyWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    void add(CDataView *view)
    {
        m_views.removeAll(nullptr);
        if (!m_views.contains(view))
            m_views.append(view);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    bool dispatch(QWidget *screen, int command);

    QList<QPointer<CDataView>> m_views;
};

// A combo searches its list with whatever is typed into it; the command
// keys are not its own, save Delete in the text of a combo that takes
// typing.
bool leavesKeyToScreen(const QWidget *widget, int command)
{
    const QComboBox *combo = qobject_cast<const QComboBox *>(widget);
    if (!combo && widget && qobject_cast<const QLineEdit *>(widget))
        combo = qobject_cast<const QComboBox *>(widget->parentWidget());
    if (!combo)
        return false;
    return !(combo->isEditable() && command == cmdDelete);
}

// How many steps above `widget` the host stands; -1 when it does not hold it.
int depthBelow(const QWidget *host, const QWidget *widget)
{
    int depth = 0;
    for (const QWidget *w = widget; w; w = w->parentWidget(), ++depth)
        if (w == host)
            return depth;
    return -1;
}

// Whether the widget stands in that screen (not in a screen inside it).
bool inScreen(QWidget *widget, const QWidget *screen)
{
    return widget && CloseGuard::screenOf(widget) == screen;
}

// Whether the view offers the command now, as its button shows it.
bool offers(CDataView *view, int command, const QWidget *screen)
{
    if (!view || view->IsDone())
        return false;
    CDataView::Private *d = view->d_func();
    return d->bar && d->bar->offers(command, screen) && d->userAllowed(command);
}

bool KeyWatch::dispatch(QWidget *screen, int command)
{
    QWidget *focus = QApplication::focusWidget();
    QList<CDataView *> views;
    CDataView *owner = nullptr;
    int ownerDepth = -1;
    for (const QPointer<CDataView> &v : std::as_const(m_views)) {
        if (!v || v->IsDone())
            continue;
        CDataView::Private *d = v->d_func();
        bool here = false;
        for (QWidget *host : {d->gridHost.data(), d->detailHost.data(), d->commandHost.data()}) {
            if (!host || !inScreen(host, screen))
                continue;
            here = true;
            const int depth = depthBelow(host, focus);
            if (depth >= 0 && (ownerDepth < 0 || depth < ownerDepth)) {
                owner = v;
                ownerDepth = depth;
            }
        }
        if (here)
            views.append(v);
    }
    if (views.isEmpty())
        return false;
    QList<CDataView *> order;
    if (owner)
        order << owner;
    if (command != cmdDelete || !owner) {
        for (CDataView *v : std::as_const(views))
            if (v != owner && (v->State() == stNew || v->State() == stEdit))
                order << v;
        if (!owner)
            for (CDataView *v : std::as_const(views))
                if (!order.contains(v))
                    order << v;
    }
    for (CDataView *v : std::as_const(order)) {
        if (offers(v, command, screen)) {
            v->RunCommand(command);
            return true;
        }
    }
    return false;
}

bool KeyWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const int command = commandOfKey(static_cast<QKeyEvent *>(event));
    if (command < 0)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *screen = CloseGuard::screenOf(widget);
    // The key reaches the screen of the focus unused, or stands in a
    // control that would take it for something else.
    if (!screen || !inScreen(QApplication::focusWidget(), screen))
        return false;
    if (widget != screen && !leavesKeyToScreen(widget, command))
        return false;
    return dispatch(screen, command);
}

} // namespace

namespace ScreenKeys {

void watch(CDataView *view)
{
    if (view)
        KeyWatch::instance().add(view);
}

} // namespace ScreenKeys

} // namespace rowkit
