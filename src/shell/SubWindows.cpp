#include "shell/SubWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace SubWindows {

QMdiSubWindow *of(QWidget *screen)
{
    return screen ? qobject_cast<QMdiSubWindow *>(screen->parentWidget()) : nullptr;
}

QMdiSubWindow *place(QMdiArea *area, QWidget *screen)
{
    if (QMdiSubWindow *sub = of(screen))
        return sub;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes itself takes its frame with it.
    QObject::connect(screen, &QObject::destroyed, area, [frame = QPointer<QMdiSubWindow>(sub)] {
        if (frame)
            frame->deleteLater();
    });
    return sub;
}

} // namespace SubWindows
