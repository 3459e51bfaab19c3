#pragma once
// The one instance of a screen that no menu item opens but other screens
// bring forward (a report's "back to the document"): the open one in the
// area, made active and given the focus, or a new one shown there.

#include <QMdiArea>
#include <QMdiSubWindow>

template<class Screen>
Screen *mdiInstance(QMdiArea *area)
{
    for (QMdiSubWindow *window : area->subWindowList())
        if (auto *open = qobject_cast<Screen *>(window->widget())) {
            area->setActiveSubWindow(window);
            open->setFocus();
            return open;
        }
    auto *screen = new Screen;
    QMdiSubWindow *window = area->addSubWindow(screen);
    window->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    area->setActiveSubWindow(window);
    screen->setFocus();
    return screen;
}
