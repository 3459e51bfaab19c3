/*
 * Ties command codes to keyboard shortcuts in both directions from the one table in commandKey().
 * commandOfKey() searches that table and withKey() prints from it, so a key changed there changes
 * for key presses and tooltips alike.
 */
#include "platform/rowkit/CommandKeys.h"

#include "platform/rowkit/Commands.h"

#include <QKeyEvent>

namespace rowkit {

QKeySequence commandKey(int command)
{
    switch (command) {
    case cmdNew: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case cmdEdit: return QKeySequence(Qt::Key_F2);
    case cmdSave: return QKeySequence(Qt::CTRL | Qt::Key_S);
    case cmdDelete: return QKeySequence(Qt::Key_Delete);
    case cmdAbort: return QKeySequence(Qt::Key_Escape);
    case cmdRefresh: return QKeySequence(Qt::Key_F5);
    case cmdFilter: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case cmdPrint: return QKeySequence(Qt::CTRL | Qt::Key_P);
    default: return {};
    }
}

int commandOfKey(const QKeyEvent *event)
{
    // Qt flags numeric-pad keys with KeypadModifier. Left in, the pad's Delete would not equal the
    // plain Delete of cmdDelete.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(event->key())));
    for (int c = 0; c < CommandCount; ++c) {
        const QKeySequence key = commandKey(c);
        // An empty sequence means the command has no key, so it must not match a press.
        if (!key.isEmpty() && key == pressed)
            return c;
    }
    return -1;
}

QString withKey(const QString &toolTip, int command)
{
    const QKeySequence key = commandKey(command);
    if (key.isEmpty())
        return toolTip;
    return QStringLiteral("%1 (%2)").arg(toolTip, key.toString(QKeySequence::NativeText));
}

} // namespace rowkit
