/*
 * Builds the two rows of tool buttons of a data view and keeps them in step with the view's state.
 * The constructor walks the order tables, asks drawn() about each command and lets add() make the
 * button, wire its click and record it in m_buttons. Later update() shows and enables the recorded
 * buttons, and offers() tells whether one of them can be used at the moment.
 */
#include "platform/rowkit/CommandBar.h"

#include "platform/rowkit/CommandKeys.h"
#include "platform/rowkit/CommandStyle.h"
#include "platform/rowkit/Commands.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

namespace rowkit {

namespace {

// Buttons are added in this order, so in the right-to-left hosts the first command stands at the
// right end.
const int kCommandOrder[] = {cmdNew, cmdEdit, cmdDelete, cmdSave, cmdAbort, cmdRefresh, cmdFind, cmdFilter, cmdPrint};
const int kNavigationOrder[] = {cmdFirst, cmdPrev, cmdNext, cmdLast};

// Called for each button and again for the stretch. A host without a layout gets one on the first
// call, and later calls find it by the cast, so the buttons share one row.
QHBoxLayout *rowLayout(QWidget *host)
{
    if (auto *l = qobject_cast<QHBoxLayout *>(host->layout()))
        return l;
    if (host->layout()) {
        // The host has a layout of another kind: the bar goes into a row of its own.
        auto *row = new QWidget(host);
        host->layout()->addWidget(row);
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        return l;
    }
    auto *l = new QHBoxLayout(host);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    return l;
}

} // namespace

bool CommandBar::drawn(int options, int command, bool hasCommandHost, bool hasNavigationHost)
{
    switch (command) {
    case cmdNew: return hasCommandHost && (options & optNew);
    case cmdEdit: return hasCommandHost && (options & optEdit);
    case cmdDelete: return hasCommandHost && (options & optDelete);
    // Save and Abort have no option bit of their own. With options 2 (Edit only), 2 & (1 | 2) is 2
    // and both are drawn; with options 8 (Refresh only) the result is 0 and neither is.
    case cmdSave:
    case cmdAbort: return hasCommandHost && (options & (optNew | optEdit));
    case cmdRefresh: return hasCommandHost && (options & optRefresh);
    case cmdFind: return hasCommandHost && (options & optFind);
    case cmdFilter: return hasCommandHost && (options & optFilter);
    case cmdPrint: return hasCommandHost && (options & optPrint);
    case cmdFirst:
    case cmdPrev:
    case cmdNext:
    case cmdLast: return hasNavigationHost && (options & optNavigation);
    default: return false;
    }
}

CommandBar::CommandBar(QWidget *commandHost, QWidget *navigationHost, int options, QObject *owner) : QObject(owner)
{
    if (commandHost) {
        commandHost->setLayoutDirection(Qt::RightToLeft);
        for (int c : kCommandOrder) {
            if (drawn(options, c, true, navigationHost))
                add(commandHost, c);
        }
        // Added after the buttons, the stretch takes the spare width at the left end and keeps the
        // buttons packed to the right.
        rowLayout(commandHost)->addStretch(1);
    }
    if (navigationHost) {
        navigationHost->setLayoutDirection(Qt::RightToLeft);
        for (int c : kNavigationOrder) {
            if (drawn(options, c, commandHost, true))
                add(navigationHost, c);
        }
        rowLayout(navigationHost)->addStretch(1);
    }
}

void CommandBar::add(QWidget *host, int command)
{
    auto *b = new QToolButton(host);
    b->setObjectName(QStringLiteral("cmd") + commandName(command));
    const QString caption = commandCaption(command);
    b->setText(caption);
    QString tip;
    if (CommandStyle *style = commandStyle()) {
        const QIcon icon = style->icon(command);
        // A tool button without an icon paints its text, so a null icon needs no button style set
        // here.
        if (!icon.isNull()) {
            b->setIcon(icon);
            b->setToolButtonStyle(style->keepsCaption(command) ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        }
        tip = style->toolTip(command);
    }
    b->setToolTip(withKey(tip.isEmpty() ? caption : tip, command));
    // The callback is read at click time, so it may be assigned after construction, and a click
    // before that does nothing. With this bar as the context object the connection ends when the
    // bar is destroyed.
    connect(b, &QToolButton::clicked, this, [this, command]() {
        if (clicked)
            clicked(command);
    });
    rowLayout(host)->addWidget(b);
    m_buttons.insert(command, b);
}

QToolButton *CommandBar::button(int command) const
{
    return m_buttons.value(command);
}

void CommandBar::update(const std::function<bool(int)> &visible, const std::function<bool(int)> &enabled)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        // The hosts own the buttons and may be destroyed before the bar; the QPointer is then
        // null.
        if (!it.value())
            continue;
        it.value()->setVisible(visible(it.key()));
        // While the bar is disabled the enabled callback is not asked at all.
        it.value()->setEnabled(m_enabled && enabled(it.key()));
    }
}

bool CommandBar::offers(int command, const QWidget *screen) const
{
    const QToolButton *b = m_buttons.value(command).data();
    if (!b || !b->isEnabled())
        return false;
    // isHidden() reads a widget's own flag, so each parent is checked in turn up to the screen,
    // whose own state does not count. This also works before the screen is first shown, when
    // isVisible() would be false for everything in it.
    for (const QWidget *w = b; w && w != screen; w = w->parentWidget()) {
        // A page of a tab control (or any stack) is hidden while another is
        // in front; whatever else is hidden was hidden on purpose.
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    }
    return true;
}

void CommandBar::setEnabled(bool enabled)
{
    // Only stored here: the buttons change at the next update().
    m_enabled = enabled;
}

} // namespace rowkit
