#pragma once
// What an action did, said in the main window's status bar for a while
// without stopping the user (a message box would have to be dismissed).

#include <QString>

namespace statusbar {

// Shows `text`; nothing shows without a main window.
void tell(const QString &text);
// What the status bar says at the moment (empty once it has gone).
QString told();

} // namespace statusbar
