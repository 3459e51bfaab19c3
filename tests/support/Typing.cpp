/*
 * Sends key events straight to one box, with no click and no check that it has the focus.
 */
#include "support/Typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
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
    // The event is sent by hand, so handlers of leaving run although the application's focus does
    // not move.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

void typeKeys(QWidget *box, const QString &text)
{
    // Key_unknown stands in for a key code; the character travels as the event's text.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, c, Qt::NoModifier);
}

QStringList offered(QComboBox *box)
{
    QStringList out;
    // Only an editable box has a line edit, and with it a completer.
    QCompleter *c = box->lineEdit() ? box->lineEdit()->completer() : nullptr;
    if (!c || !c->popup()->isVisible())
        return out;
    QAbstractItemModel *m = c->popup()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

} // namespace testsupport
