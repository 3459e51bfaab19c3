#pragma once
// Screens as sub-windows of the main window's frame.

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace SubWindows {

// The screen's sub-window in `area`, made when it has none. The screen and
// its sub-window go together: closing either unloads the screen and removes
// the sub-window.
QMdiSubWindow *place(QMdiArea *area, QWidget *screen);

// The sub-window a screen stands in, or nullptr.
QMdiSubWindow *of(QWidget *screen);

} // namespace SubWindows
