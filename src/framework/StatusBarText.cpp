/*
 * Shows passing messages in the status bar of the first main window among the top-level widgets,
 * looked up on each call; without one, told() returns an empty string.
 */
#include "framework/StatusBarText.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace statusbar {

namespace {

// In milliseconds: the bar drops the message by itself after 15 seconds.
constexpr int ShownMs = 15000;

QStatusBar *mainStatusBar()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w))
            return main->statusBar();
    return nullptr;
}

} // namespace

void tell(const QString &text)
{
    if (QStatusBar *bar = mainStatusBar())
        bar->showMessage(text, ShownMs);
}

QString told()
{
    QStatusBar *bar = mainStatusBar();
    return bar ? bar->currentMessage() : QString();
}

} // namespace statusbar
