/*
 * Builds the menu of open MDI windows each time it is about to show, and returns the front to the
 * previously used window when the front one closes. The menu and the full list number the windows
 * alike, by the order they were opened in, so a window has the same number in both. Closing relies
 * on the area's activation history instead: a window is watched from its first activation, and its
 * close event picks the successor. Windows can vanish while a menu or dialog is open, so the later
 * steps hold them by QPointer.
 */
#include "shell/WindowMenu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

WindowMenu::WindowMenu(QMdiArea *area, QMenu *menu, QObject *parent) : QObject(parent), m_area(area), m_menu(menu)
{
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // The signal also comes with null, when no window is active any more.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (window)
            watch(window);
    });
    // The menu may be null, and then only the closing logic works; fill itself needs a menu.
    if (m_menu)
        connect(m_menu, &QMenu::aboutToShow, this, &WindowMenu::fill);
}

QString WindowMenu::moreCaption()
{
    return QStringLiteral("فرم هاي ديگر ...");
}

namespace {

// Characters of a title an entry shows at most: a long one is cut with "…".
constexpr int kTitleChars = 60;

// The limit is a width in pixels, not a count: at an average of 7 pixels a character it is 420, so
// a title of narrow letters can show more than 60 of them. Line breaks and runs of spaces are
// folded first, to keep the entry on one line.
QString entryText(int number, const QMdiSubWindow *window)
{
    const QString title = window->windowTitle().simplified();
    const QFontMetrics metrics(window->font());
    return QStringLiteral("%1 %2").arg(number).arg(
        metrics.elidedText(title, Qt::ElideRight, metrics.averageCharWidth() * kTitleChars));
}

} // namespace

// A closed window that was not deleted stays in the area's list, hidden; the test leaves it out.
QList<QMdiSubWindow *> WindowMenu::openScreens() const
{
    QList<QMdiSubWindow *> screens;
    for (QMdiSubWindow *w : m_area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() || w->isMinimized())
            screens << w;
    return screens;
}

// Null arrives here when the window was destroyed after its entry or row was made.
void WindowMenu::bringForward(QMdiSubWindow *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    m_area->setActiveSubWindow(window);
}

void WindowMenu::fill()
{
    m_menu->clear();
    connect(m_menu->addAction(QStringLiteral("آبشاري")), &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    connect(m_menu->addAction(QStringLiteral("كاشي")), &QAction::triggered, m_area, &QMdiArea::tileSubWindows);
    connect(m_menu->addAction(QStringLiteral("بستن همه")), &QAction::triggered, m_area, &QMdiArea::closeAllSubWindows);
    const QList<QMdiSubWindow *> screens = openScreens();
    if (screens.isEmpty())
        return;
    m_menu->addSeparator();
    // The first ones opened; the one in front takes the last place when it
    // is not among them.
    QList<int> listed;
    for (int i = 0; i < screens.size() && i < kListed; ++i)
        listed << i;
    // Without an active window this is -1, which leaves the list as it is. With 12 screens and
    // index 10 in front, the entries are indexes 0 to 7 and then 10, and the last one reads number
    // 11.
    const int front = int(screens.indexOf(m_area->activeSubWindow()));
    if (front >= kListed)
        listed.last() = front;
    for (int i : std::as_const(listed)) {
        QMdiSubWindow *w = screens.at(i);
        QAction *entry = m_menu->addAction(entryText(i + 1, w));
        entry->setCheckable(true);
        entry->setChecked(w == m_area->activeSubWindow());
        // The entry outlives this call until the next fill, so it must not hold a bare pointer to
        // a window that may be gone when it is chosen.
        connect(entry, &QAction::triggered, this,
                [this, window = QPointer<QMdiSubWindow>(w)] { bringForward(window); });
    }
    if (screens.size() > kListed)
        connect(m_menu->addAction(moreCaption()), &QAction::triggered, this, &WindowMenu::chooseFromAll);
}

void WindowMenu::chooseFromAll()
{
    const QList<QMdiSubWindow *> screens = openScreens();
    QDialog dialog(m_area->window());
    dialog.setObjectName(QStringLiteral("frmOpenWindows"));
    dialog.setWindowTitle(QStringLiteral("فرم هاي باز"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstWindows"));
    // Row i stands for screens.at(i); the choice below depends on the two staying aligned, so the
    // list must not be sorted or filtered.
    for (int i = 0; i < screens.size(); ++i) {
        list->addItem(entryText(i + 1, screens.at(i)));
        if (screens.at(i) == m_area->activeSubWindow())
            list->setCurrentRow(i);
    }
    if (list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *choose = buttons->addButton(QStringLiteral("انتخاب"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("بازگشت"), QDialogButtonBox::RejectRole);
    choose->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // As tall as the main window lets it, a list longer than that scrolls.
    const QSize room = m_area->window()->size();
    // The height stops at three quarters of the main window. In one 800 high, 20 rows of 18 pixels
    // ask for 480 and get it, while 40 rows ask for 840 and get 600.
    dialog.resize(std::min(room.width(), list->sizeHintForColumn(0) + 80),
                  std::min(room.height() * 3 / 4, list->sizeHintForRow(0) * int(screens.size()) + 120));
    // The dialog runs its own event loop, in which windows may be destroyed. Their pointers turn
    // null but keep their places, so row numbers still match.
    QList<QPointer<QMdiSubWindow>> kept(screens.cbegin(), screens.cend());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int row = list->currentRow();
    if (row >= 0 && row < kept.size())
        bringForward(kept.at(row));
}

// Called on every activation, so the set keeps a window from being connected again. Its address is
// dropped on destruction, or a later window at the same address would go unwatched.
void WindowMenu::watch(QMdiSubWindow *window)
{
    if (m_watched.contains(window))
        return;
    m_watched.insert(window);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
}

// The history runs from the least to the most recently active, so it is searched from the end:
// with A, B, C and C closing the result is B, or A when B is hidden.
QMdiSubWindow *WindowMenu::previous(QMdiSubWindow *closing) const
{
    const QList<QMdiSubWindow *> history = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        if (*it != closing && (*it)->isVisible())
            return *it;
    return nullptr;
}

bool WindowMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A screen in front that is closed hands the front to the one used
    // before it, once the area has settled; a screen that refused to close
    // keeps it.
    if (event->type() == QEvent::Close) {
        auto *closing = qobject_cast<QMdiSubWindow *>(watched);
        const QList<QMdiSubWindow *> history = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (closing && !history.isEmpty() && history.last() == closing) {
            QPointer<QMdiSubWindow> gone = closing;
            // Chosen now, while the history still shows the order before the close; by the time
            // the timer fires the area may have activated another window.
            QPointer<QMdiSubWindow> back = previous(closing);
            QTimer::singleShot(0, this, [this, gone, back] {
                if ((!gone || !gone->isVisible()) && back && back->isVisible())
                    m_area->setActiveSubWindow(back);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
