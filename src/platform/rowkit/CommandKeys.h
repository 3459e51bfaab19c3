#pragma once
// The keys of the command-bar buttons: New Ctrl+N, Edit F2, Save Ctrl+S,
// Delete Delete, Abort Esc, Refresh F5, Filter Ctrl+F, Print Ctrl+P. Which
// view a key pressed in a screen reaches: ScreenKeys.h.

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
