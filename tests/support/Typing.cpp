#include "support/Typing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace testsupport {

void typeInto(QWidget *box, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->clear();
    else if (auto *t = qobject_cast<QPlainTextEdit *>(box))
        t->clear();
    typeKeys(box, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

void typeKeys(QWidget *box, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, c, Qt::NoModifier);
}

} // namespace testsupport
