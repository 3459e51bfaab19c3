#pragma once
// Typing into a box as a user does: the box emptied, every character its own
// key press (Persian letters and digits included; QTest::keyClicks sends
// ASCII only), then the focus leaves the box.

#include <QString>

class QWidget;

namespace testsupport {

void typeInto(QWidget *box, const QString &text);
// The keys alone: the box keeps what it holds and keeps the focus.
void typeKeys(QWidget *box, const QString &text);

} // namespace testsupport
