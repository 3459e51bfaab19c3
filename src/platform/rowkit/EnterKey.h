#pragma once
// Enter moves to the next field, as Tab does, where users of this system
// expect it: the detail panels and the login form.

class QAbstractButton;
class QEvent;
class QWidget;

namespace rowkit {

// Called from an event filter on `field`: when `event` is Enter (either key)
// in a field that does not take Enter itself (a multi-line box keeps its new
// lines, an open list takes its pick), moves on as Tab would and returns true
// (the event is used up).
bool moveOnEnter(QWidget *field, QEvent *event);
// The same in a form whose last field ends it (the login form, the password
// change): Enter in `last` clicks `button`; in another field it moves on.
bool moveOnEnterOrPress(QWidget *field, QEvent *event, QWidget *last, QAbstractButton *button);

} // namespace rowkit
