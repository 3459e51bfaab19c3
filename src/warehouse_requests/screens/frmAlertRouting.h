#pragma once
// Opening the stage screen of a waiting request, from the alert lists and
// the tree of referred work: the screen of its type and status, an open
// instance closed first, at that request (its kind, and for the delivery
// screen its department).

#include <QVariant>

class QWidget;

namespace alertrouting {

// The screen opened; nullptr when the request's type and status have none
// or an open instance stayed open.
QWidget *openStageScreen(int type, int status, const QVariant &request, const QVariant &kind,
                         const QVariant &department);

} // namespace alertrouting
