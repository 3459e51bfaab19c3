/*
 * Listens to the whole application's events and takes the caller's timer at the first paint, once
 * armed, of a list viewport whose model has rows, passing over the viewports collected beforehand.
 */
#include "support/FirstPaint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>

namespace bench {

FirstPaint::FirstPaint(const QElapsedTimer &timer) : m_timer(timer)
{
    qApp->installEventFilter(this);
}

FirstPaint::~FirstPaint()
{
    qApp->removeEventFilter(this);
}

void FirstPaint::ignoreListsOf(QWidget *window)
{
    if (!window)
        return;
    for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        m_ignored.insert(view->viewport());
}

bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (m_armed && m_seconds < 0 && event->type() == QEvent::Paint && !m_ignored.contains(watched)) {
        auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
        if (view && view->viewport() == watched && view->model() && view->model()->rowCount() > 0)
            m_seconds = m_timer.nsecsElapsed() / 1e9;
    }
    // False lets the event travel on, so the list still paints itself.
    return false;
}

} // namespace bench
