#include "shell/WindowMenu.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

WindowMenu::WindowMenu(QMdiArea *area, QMenu *menu, QObject *parent) : QObject(parent), m_area(area), m_menu(menu)
{
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window)
            watch(window);
    });
    if (m_menu)
        connect(m_menu, &QMenu::aboutToShow, this, &WindowMenu::fill);
}

void WindowMenu::fill()
{
    m_menu->clear();
    connect(m_menu->addAction(QStringLiteral("آبشاري")), &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    connect(m_menu->addAction(QStringLiteral("كاشي")), &QAction::triggered, m_area, &QMdiArea::tileSubWindows);
    connect(m_menu->addAction(QStringLiteral("بستن همه")), &QAction::triggered, m_area, &QMdiArea::closeAllSubWindows);
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    bool first = true;
    int number = 0;
    for (QMdiSubWindow *w : windows) {
        if (!w->isVisible() && !w->isMinimized())
            continue;
        if (first)
            m_menu->addSeparator();
        first = false;
        QAction *entry = m_menu->addAction(QStringLiteral("%1 %2").arg(++number).arg(w->windowTitle().trimmed()));
        entry->setCheckable(true);
        entry->setChecked(w == m_area->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(w)] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            m_area->setActiveSubWindow(window);
        });
    }
}

void WindowMenu::watch(QMdiSubWindow *window)
{
    if (m_watched.contains(window))
        return;
    m_watched.insert(window);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
}

QMdiSubWindow *WindowMenu::previous(QMdiSubWindow *closing) const
{
    const QList<QMdiSubWindow *> history = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (*it != closing && (*it)->isVisible())
            return *it;
    return nullptr;
}

bool WindowMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A screen in front that is closed hands the front to the one used
    // before it, once the area has settled; a screen that refused to close
    // keeps it.
    if (event->type() == QEvent::Close) {
        auto *closing = qobject_cast<QMdiSubWindow *>(watched);
        const QList<QMdiSubWindow *> history = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (closing && !history.isEmpty() && history.last() == closing) {
            QPointer<QMdiSubWindow> gone = closing;
            QPointer<QMdiSubWindow> back = previous(closing);
            QTimer::singleShot(0, this, [this, gone, back] {
                if ((!gone || !gone->isVisible()) && back && back->isVisible())
                    m_area->setActiveSubWindow(back);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
