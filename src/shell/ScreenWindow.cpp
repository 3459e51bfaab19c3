/*
 * Applies the same starting properties to a screen's widget.
 */
#include "shell/ScreenWindow.h"

#include <QWidget>

namespace screenwindow {

void setUp(QWidget *screen, const QString &formName, const QString &caption)
{
    screen->setObjectName(formName);
    screen->setWindowTitle(caption);
    screen->setLayoutDirection(Qt::RightToLeft);
    // Closing then destroys the widget, so plain pointers to it dangle.
    screen->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace screenwindow
