/*
 * Opens the purchase invoice screen in an MDI area: frmFactorFrame runs under the purchase
 * configuration, and DefaultInstance activates an open screen before it would make another.
 */
#include "invoices/frmFactor.h"

#include "shell/ScreenRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

frmFactor::frmFactor(QWidget *parent) : frmFactorFrame(invoices::FactorConfig::purchase(), parent) {}

frmFactor *frmFactor::DefaultInstance(QMdiArea *area)
{
    for (QMdiSubWindow *window : area->subWindowList())
        if (auto *open = qobject_cast<frmFactor *>(window->widget())) {
            area->setActiveSubWindow(window);
            open->setFocus();
            return open;
        }
    auto *screen = new frmFactor;
    QMdiSubWindow *window = area->addSubWindow(screen);
    // Closing destroys the window, so the next call finds none and builds a new screen.
    window->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    area->setActiveSubWindow(window);
    screen->setFocus();
    return screen;
}

KEL_REGISTER_SCREEN(frmFactor);
