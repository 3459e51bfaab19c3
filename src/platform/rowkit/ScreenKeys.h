#pragma once
// The command keys (CommandKeys.h) of a screen's data views work wherever
// the focus is inside that screen: in a box, a combo, a grid, on a tab of
// the screen or one of its buttons. A key goes first to the control that
// has the focus; what the control uses for itself stays its own (Delete in
// a typed text, F2 opening an editable cell). A combo, which would take any
// key for a search of its list, leaves the command keys to the screen. A
// key left unused reaches the screen, which hands it to one of its views:
//   1. the view whose grid, detail panel or command bar holds the focus;
//   2. else (and when that view offers no such command) a view holding a
//      row being entered or edited;
//   3. else, with the focus outside every view, the first view drawn into
//      the screen.
// A view takes the key when it offers the command now: its button is
// drawn, neither hidden nor disabled (a button on a tab page not in front
// counts as shown). Delete acts only on the view the focus is in.
// The screen is the window, or the widget standing in a sub-window of the
// main window, that holds the focus.

namespace rowkit {

class CDataView;

namespace ScreenKeys {

// Makes the view's command keys work in the screen it is drawn into; a
// view leaves by itself when it ends.
void watch(CDataView *view);

} // namespace ScreenKeys

} // namespace rowkit
