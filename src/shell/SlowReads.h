#pragma once
// What the user sees while a list or report reads long: after a short while
// a small window says that the program is reading and offers "انصراف"; the
// read then stops and the screen stays as it was. The program installs it
// at start-up (db::Database::setSlowReadWatcher), for the reads of the
// window's own thread.

class QWidget;

namespace SlowReads {

// The delay before the window shows, in milliseconds: the site's
// [Database] SlowReadMilliseconds (Kelvandar.site.ini), 700 by default.
int delayMs();
// Installs the watcher; `parent` (the main window) centres the window.
void install(QWidget *parent = nullptr);
void uninstall();

// The window's object name, for whoever looks for it on screen.
inline constexpr const char *kObjectName = "frmSlowRead";

} // namespace SlowReads
