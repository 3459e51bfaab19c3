#pragma once
// How every screen's window starts: named, captioned, right to left, and
// deleted when it closes.

#include <QString>

class QWidget;

namespace screenwindow {

void setUp(QWidget *screen, const QString &formName, const QString &caption);

} // namespace screenwindow
