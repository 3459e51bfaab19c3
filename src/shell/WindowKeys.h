#pragma once
// The keys that move among the screens of the main window, as users of
// desktop programs know them, whatever the keyboard scheme of the desktop
// the program runs on (some close a window only with Ctrl+W, and take
// Ctrl+F4 for nothing):
//   Ctrl+F4         closes the screen the user is in, as its close box does
//                   (a screen holding a row being typed asks first);
//   Ctrl+Tab        brings forward the next screen;
//   Ctrl+Shift+Tab  brings forward the one before.
// A key pressed in a window of its own (a picker, a message) is that
// window's, never the screens'.

class QMdiArea;

namespace WindowKeys {

// Makes the keys work for the screens of `area` while it lives.
void watch(QMdiArea *area);

} // namespace WindowKeys
