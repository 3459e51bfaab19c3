#pragma once
// Enter moves to the next field, as Tab does, where users of this system
// expect it: the detail panels and the login form.

class QEvent;
class QWidget;

namespace rowkit {

// Called from an event filter on `field`: when `event` is Enter (either key)
// in a field that does not take Enter itself (a multi-line box keeps its new
// lines, an open list takes its pick), moves on as Tab would and returns true
// (the event is used up).
bool moveOnEnter(QWidget *field, QEvent *event);

} // namespace rowkit
