#pragma once
// The keys of the command-bar buttons: New Ctrl+N, Edit F2, Save Ctrl+S,
// Delete Delete, Abort Esc, Refresh F5, Filter Ctrl+F, Print Ctrl+P. A key
// reaches a bar when the widget that has the focus inside the view's panels
// (its grid, detail panel or the bar itself) leaves it unused: a cell being
// typed keeps its Delete, an editable grid cell keeps F2 for its editor.

#include <QKeySequence>
#include <QString>

class QKeyEvent;

namespace rowkit {

// The key of a command; empty for the commands that have none.
QKeySequence commandKey(int command);
// The command a key press asks for, -1 when none.
int commandOfKey(const QKeyEvent *event);
// A button's tooltip with its key: "جديد (Ctrl+N)".
QString withKey(const QString &toolTip, int command);

} // namespace rowkit
