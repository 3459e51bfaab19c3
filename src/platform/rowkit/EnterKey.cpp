/*
 * Turns Enter into a Tab press sent to the same field, so the next field follows from Qt's tab
 * order and not from a list kept here. A true result tells the calling filter to swallow the key.
 */
#include "platform/rowkit/EnterKey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace rowkit {

bool moveOnEnter(QWidget *field, QEvent *event)
{
    if (!field || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto *combo = qobject_cast<QComboBox *>(field);
    if (qobject_cast<QPlainTextEdit *>(field) || (combo && combo->view()->isVisible()))
        return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(field, &tab);
    return true;
}

bool moveOnEnterOrPress(QWidget *field, QEvent *event, QWidget *last, QAbstractButton *button)
{
    if (field && field == last && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A disabled button ignores the click, but Enter is used up all the same.
            button->click();
            return true;
        }
    }
    return moveOnEnter(field, event);
}

} // namespace rowkit
