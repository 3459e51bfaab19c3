#pragma once
// Screens as sub-windows of the main window's frame.

#include <QString>

class QAbstractItemView;
class QMdiArea;
class QMdiSubWindow;
class QTableView;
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

// The rows every grid of a screen keeps in sight, whatever its size.
inline constexpr int kLeastRows = 5;
// The rows a list shows at a screen's working size, when the area has room.
inline constexpr int kWorkingRows = 8;
// The height a list needs to show `rows` rows under its header.
int heightForRows(const QAbstractItemView *view, int rows);
// The width a table needs to show every shown column whole at the width it
// has now, beside its row header, inside its frame, with room for its
// vertical scroll bar.
int widthForColumns(const QTableView *view);
// Whether the screen holds a list (a grid): such a screen opens maximized
// while the others are; a form of fields opens at its own size.
bool holdsList(const QWidget *screen);

// A screen's first size, measured after it first showed. Its grids keep
// kLeastRows rows in sight from then on. The size is the one the user left
// it at (per user, with its maximized state and the places of its
// splitters), else a working size: its layout's size hint with each list
// showing kWorkingRows rows, at least two thirds of the area when it holds
// a list; never larger than the area, never smaller than its content needs.
// A screen whose content does not fit the area so has the margins and
// spacing of its layouts drawn in first.
// A splitter gives each of its panes the room its grids need, then the
// header pane up to its whole size, and the grid pane what is left. Size,
// state and splitters are remembered when the screen closes.
void sizeForWork(QMdiArea *area, QMdiSubWindow *sub, QWidget *screen, const QString &userKey);

} // namespace SubWindows
