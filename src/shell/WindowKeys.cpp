#include "shell/WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace WindowKeys {

namespace {

enum class Move { None, Close, Next, Previous };

Move moveOf(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_F4 && mods == Qt::ControlModifier)
        return Move::Close;
    if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
        return Move::Next;
    // Shift+Tab arrives as Backtab, with or without its Shift.
    if ((key->key() == Qt::Key_Backtab && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier)
        || (key->key() == Qt::Key_Tab && mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        return Move::Previous;
    return Move::None;
}

// Watches the keys pressed anywhere in the program before any widget or
// shortcut takes them, and keeps those above for the area's screens.
class Watcher : public QObject {
public:
    explicit Watcher(QMdiArea *area) : QObject(area), m_area(area) { qApp->installEventFilter(this); }
    ~Watcher() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        if (!watched->isWidgetType() || !m_area)
            return false;
        const Move move = moveOf(static_cast<QKeyEvent *>(event));
        if (move == Move::None)
            return false;
        // Pressed in the main window (its menus and bars, or a screen), not
        // in a window of its own.
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() != m_area->window())
            return false;
        // Taken before the desktop's shortcuts, which may mean another
        // thing by it (or nothing): the key comes here as a key press.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        QMdiSubWindow *current = m_area->activeSubWindow();
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->mdiArea() == m_area) {
                current = sub;
                break;
            }
        switch (move) {
        case Move::Close:
            if (current)
                current->close();
            break;
        case Move::Next: bringForward(current, 1); break;
        case Move::Previous: bringForward(current, -1); break;
        case Move::None: break;
        }
        return true;
    }

private:
    // The screen `step` places after `current` in the order the window menu
    // lists them (the order they were opened in), round the end.
    void bringForward(QMdiSubWindow *current, int step)
    {
        QList<QMdiSubWindow *> screens;
        for (QMdiSubWindow *sub : m_area->subWindowList(QMdiArea::CreationOrder))
            if (sub->isVisible() || sub->isMinimized())
                screens << sub;
        if (screens.isEmpty())
            return;
        const qsizetype at = screens.indexOf(current);
        const qsizetype count = screens.size();
        QMdiSubWindow *next = screens.at(at < 0 ? 0 : ((at + step) % count + count) % count);
        if (next->isMinimized())
            next->showNormal();
        m_area->setActiveSubWindow(next);
    }

    QPointer<QMdiArea> m_area;
};

} // namespace

void watch(QMdiArea *area)
{
    if (area)
        new Watcher(area);
}

} // namespace WindowKeys
