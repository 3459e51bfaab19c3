#pragma once
// Typing into a box as a user does: the box emptied, every character its own
// key press (Persian letters and digits included; QTest::keyClicks sends
// ASCII only), then the focus leaves the box.

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace testsupport {

void typeInto(QWidget *box, const QString &text);
// The keys alone: the box keeps what it holds and keeps the focus.
void typeKeys(QWidget *box, const QString &text);
// The rows a box's completer offers under it (none while it is hidden).
QStringList offered(QComboBox *box);

} // namespace testsupport
