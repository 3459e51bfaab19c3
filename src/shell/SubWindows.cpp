#include "shell/SubWindows.h"

#include "framework/RegistrySettings.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>

namespace SubWindows {

QMdiSubWindow *of(QWidget *screen)
{
    return screen ? qobject_cast<QMdiSubWindow *>(screen->parentWidget()) : nullptr;
}

QMdiSubWindow *place(QMdiArea *area, QWidget *screen)
{
    if (QMdiSubWindow *sub = of(screen))
        return sub;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes itself takes its frame with it. The frame is the
    // receiver, never cast: when the frame is the one going, it deletes the
    // screen as its child and is by then no longer a sub-window.
    QObject::connect(screen, &QObject::destroyed, sub, &QObject::deleteLater);
    return sub;
}

namespace {

const QString kSection = QStringLiteral("ScreenSize");

// Remembers a screen's size and state when it closes (by its frame's close
// box or by itself).
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget *screen, QString key) : QObject(screen), m_key(std::move(key))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *screen = static_cast<QWidget *>(watched);
        auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        // Content that grows as the screen fills (rows, tabs, totals) never
        // leaves the screen squeezed below what it needs.
        if (event->type() == QEvent::LayoutRequest && sub && sub->isVisible() && !sub->isMaximized()
            && !sub->isMinimized()) {
            const QSize least = screen->minimumSizeHint();
            if (least.isValid() && (screen->width() < least.width() || screen->height() < least.height()))
                sub->resize(sub->size() + (least.expandedTo(screen->size()) - screen->size()));
        }
        if (event->type() == QEvent::Close && sub) {
            const QSize size = sub->isMaximized() ? sub->normalGeometry().size() : sub->size();
            RegistrySettings::SaveSetting(kSection, m_key,
                                          QStringLiteral("%1,%2,%3").arg(size.width()).arg(size.height())
                                              .arg(sub->isMaximized() ? 1 : 0));
        }
        return false;
    }

private:
    QString m_key;
};

} // namespace

int heightForRows(const QAbstractItemView *view, int rows)
{
    int row = 0, header = 0;
    if (auto *table = qobject_cast<const QTableView *>(view)) {
        row = table->verticalHeader()->defaultSectionSize();
        if (!table->horizontalHeader()->isHidden())
            header = table->horizontalHeader()->sizeHint().height();
    } else if (view->model() && view->model()->rowCount() > 0) {
        row = view->sizeHintForRow(0);
    }
    if (row <= 0)
        row = view->fontMetrics().height() + 8;
    // A wide list keeps its horizontal scroll bar below the rows.
    const int scrollBar = view->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                              ? 0 : view->horizontalScrollBar()->sizeHint().height();
    // What a shown list draws around its rows (a totals row too) takes room
    // from them.
    const int around = std::max(header + scrollBar + 2 * view->frameWidth(),
                                view->height() - view->viewport()->height());
    return rows * row + around;
}

bool holdsList(const QWidget *screen)
{
    const QList<QAbstractItemView *> views = screen->findChildren<QAbstractItemView *>();
    return std::any_of(views.cbegin(), views.cend(), [](QAbstractItemView *v) { return !qobject_cast<QHeaderView *>(v); });
}

namespace {

// The layouts inside the screen pass a changed size up level by level, by
// posted requests: handled now, the screen's hints are current.
void settleLayouts(QWidget *screen)
{
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout *l = screen->layout())
        l->activate();
}

// The size the screen's layout asks for when every list in it shows
// `rows` rows; the lists keep their own minimum heights afterwards.
QSize sizeWithRows(QWidget *screen, int rows)
{
    QList<QPair<QAbstractItemView *, int>> raised;
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>()) {
        // The lists inside a combo box or a picker's popup are not the screen's.
        if (qobject_cast<QHeaderView *>(view) || view->window() != screen->window())
            continue;
        const int needed = heightForRows(view, rows);
        if (view->minimumHeight() < needed) {
            raised.append({view, view->minimumHeight()});
            view->setMinimumHeight(needed);
        }
    }
    settleLayouts(screen);
    const QSize size = screen->sizeHint().expandedTo(screen->minimumSizeHint());
    for (const auto &[view, height] : raised)
        view->setMinimumHeight(height);
    settleLayouts(screen);
    return size;
}

// The lists the screen shows (not those of its combo boxes and popups).
QList<QAbstractItemView *> shownLists(QWidget *screen)
{
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>())
        if (!qobject_cast<QHeaderView *>(view) && view->window() == screen->window() && view->isVisible())
            lists << view;
    return lists;
}

// The room `rows` rows still lack in the tallest-needing list shown.
int missingHeight(QWidget *screen, int rows)
{
    int missing = 0;
    for (QAbstractItemView *view : shownLists(screen))
        missing = std::max(missing, heightForRows(view, rows) - view->height());
    return missing;
}

// The measure above counts what the layouts ask for; how they share the
// window out (tab bars, splitter handles and panes, frames that take their
// stretch) shows only once laid out. The window grows by what its lists
// still lack, scaled by the share of a growth that reached them, while
// growing gives them room. A list the window's growth does not reach (in a
// panel of filters, in a frame the screen fixes) keeps room for its rows.
void growForRows(QMdiSubWindow *sub, QWidget *screen, int rows)
{
    settleLayouts(screen);
    int missing = missingHeight(screen, rows);
    int step = missing;
    for (int round = 0; round < 8 && missing > 0; ++round) {
        sub->resize(sub->width(), sub->height() + step);
        settleLayouts(screen);
        const int left = missingHeight(screen, rows);
        const int gained = missing - left;
        if (gained <= 0) {
            sub->resize(sub->width(), sub->height() - step);
            settleLayouts(screen);
            break;
        }
        step = (left * step + gained - 1) / gained;
        missing = left;
    }
    bool kept = false;
    for (QAbstractItemView *view : shownLists(screen)) {
        const int needed = heightForRows(view, rows);
        if (view->height() < needed) {
            view->setMinimumHeight(needed);
            kept = true;
        }
    }
    if (kept) {
        settleLayouts(screen);
        const QSize frame = sub->size() - screen->size();
        sub->resize(sub->size().expandedTo(screen->minimumSizeHint() + frame));
        settleLayouts(screen);
    }
}

} // namespace

bool othersMaximized(QMdiArea *area, QMdiSubWindow *sub)
{
    for (QMdiSubWindow *other : area->subWindowList()) {
        if (other != sub && other->isVisible() && other->isMaximized())
            return true;
    }
    return false;
}

void sizeForWork(QMdiArea *area, QMdiSubWindow *sub, QWidget *screen, const QString &userKey)
{
    const QString key = userKey + u'/' + screen->objectName();
    const QSize room = area->viewport()->size();
    const QStringList saved = RegistrySettings::GetSetting(kSection, key).split(u',');
    if (saved.size() == 3) {
        const QSize size(saved.at(0).toInt(), saved.at(1).toInt());
        if (size.isValid())
            sub->resize(size.boundedTo(room));
        if (saved.at(2) == QLatin1String("1"))
            sub->showMaximized();
        new SizeKeeper(screen, key);
        return;
    }
    // Measured once the screen has shown: its lists are made as it loads.
    // Widgets a screen adds to its layouts as it shows are shown by calls
    // queued to them: made now, they are laid out and measured.
    for (QWidget *w : screen->findChildren<QWidget *>())
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    // The sub-window's title bar and borders around the screen.
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QSize frame = QSize(2 * border, title + border)
                            .expandedTo(sub->sizeHint() - screen->sizeHint())
                            .expandedTo(sub->size() - screen->size());
    QSize size = sizeWithRows(screen, kWorkingRows) + frame;
    size = size.expandedTo(sub->minimumSizeHint());
    // A screen with a list gets room to show it.
    if (holdsList(screen))
        size = size.expandedTo(room * 2 / 3);
    // As wide as the area at most; as tall as its lists need: a screen
    // taller than the area (or below what its content needs) is scrolled
    // to in the area.
    size.setWidth(std::min(size.width(), room.width()));
    sub->resize(size.expandedTo(screen->minimumSizeHint() + frame));
    if (!sub->isMaximized())
        growForRows(sub, screen, kWorkingRows);
    // Watched from now on: the measuring above is no growth of the content.
    new SizeKeeper(screen, key);
}

} // namespace SubWindows
