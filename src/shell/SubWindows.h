#pragma once
// Screens as sub-windows of the main window's frame.

#include <QString>

class QAbstractItemView;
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

// Whether another screen of the area is maximized.
bool othersMaximized(QMdiArea *area, QMdiSubWindow *sub);

// The rows a list shows at a screen's working size.
inline constexpr int kWorkingRows = 8;
// The height a list needs to show `rows` rows under its header.
int heightForRows(const QAbstractItemView *view, int rows);
// Whether the screen holds a list (a grid): such a screen opens maximized
// while the others are; a form of fields opens at its own size.
bool holdsList(const QWidget *screen);

// A screen's first size, measured after it first showed: the one the user left it at (per user, with its
// maximized state), else a working size: its layout's size hint with each
// list showing kWorkingRows rows, at least two thirds of the area when it
// holds a list, never larger than the area.
// Its size and state are remembered when it closes.
void sizeForWork(QMdiArea *area, QMdiSubWindow *sub, QWidget *screen, const QString &userKey);

} // namespace SubWindows
