#include "shell/SubWindows.h"

#include "framework/RegistrySettings.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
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
        ? 0
        : view->horizontalScrollBar()->sizeHint().height();
    // What a shown list draws around its rows (a totals row too) takes room
    // from them.
    const int around =
        std::max(header + scrollBar + 2 * view->frameWidth(), view->height() - view->viewport()->height());
    return rows * row + around;
}

int widthForColumns(const QTableView *view)
{
    int width = 0;
    const QAbstractItemModel *model = view->model();
    for (int c = 0; model && c < model->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            width += view->columnWidth(c);
    if (!view->verticalHeader()->isHidden())
        width += view->verticalHeader()->width();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += view->verticalScrollBar()->sizeHint().width();
    return width + 2 * view->frameWidth();
}

bool holdsList(const QWidget *screen)
{
    const QList<QAbstractItemView *> views = screen->findChildren<QAbstractItemView *>();
    return std::any_of(views.cbegin(), views.cend(),
                       [](QAbstractItemView *v) { return !qobject_cast<QHeaderView *>(v); });
}

bool othersMaximized(QMdiArea *area, QMdiSubWindow *sub)
{
    for (QMdiSubWindow *other : area->subWindowList()) {
        if (other != sub && other->isVisible() && other->isMaximized())
            return true;
    }
    return false;
}

namespace {

const QString kSection = QStringLiteral("ScreenSize");
// The margins and spacing, in pixels, of a screen drawn in to fit.
constexpr int kTightSpacing = 2;
const QString kSplitSection = QStringLiteral("ScreenSplit");

// The layouts inside the screen pass a changed size up level by level, by
// posted requests: handled now, the screen's hints are current.
void settleLayouts(QWidget *screen)
{
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout *l = screen->layout())
        l->activate();
}

// The lists of the screen (not those of its combo boxes and popups); only
// the shown ones when `shown`.
QList<QAbstractItemView *> listsOf(QWidget *screen, bool shown)
{
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>())
        if (!qobject_cast<QHeaderView *>(view) && view->window() == screen->window() && (!shown || view->isVisible()))
            lists << view;
    return lists;
}

// Every grid of the screen, shown now or on another tab, keeps kLeastRows
// rows: no size of the window and no splitter takes them away.
void keepLeastRows(QWidget *screen)
{
    for (QAbstractItemView *view : listsOf(screen, false))
        if (qobject_cast<QTableView *>(view))
            view->setMinimumHeight(std::max(view->minimumHeight(), heightForRows(view, kLeastRows)));
    settleLayouts(screen);
}

// The least size of the screen's content.
QSize leastSize(const QWidget *screen)
{
    return screen->minimumSizeHint().expandedTo(screen->minimumSize());
}

// The room `rows` rows still lack in the tallest-needing list shown.
int missingHeight(QWidget *screen, int rows)
{
    int missing = 0;
    for (QAbstractItemView *view : listsOf(screen, true))
        missing = std::max(missing, heightForRows(view, rows) - view->height());
    return missing;
}

// The measure above counts what the layouts ask for; how they share the
// window out (tab bars, splitter handles and panes, frames that take their
// stretch) shows only once laid out. The window grows, as far as the area
// lets it, by what its lists still lack, scaled by the share of a growth
// that reached them, while growing gives them room.
void growForRows(QMdiSubWindow *sub, QWidget *screen, int rows, int tallest)
{
    settleLayouts(screen);
    int missing = missingHeight(screen, rows);
    int step = std::min(missing, tallest - sub->height());
    for (int round = 0; round < 8 && missing > 0 && step > 0; ++round) {
        sub->resize(sub->width(), sub->height() + step);
        settleLayouts(screen);
        const int left = missingHeight(screen, rows);
        const int gained = missing - left;
        if (gained <= 0) {
            sub->resize(sub->width(), sub->height() - step);
            settleLayouts(screen);
            break;
        }
        step = std::min((left * step + gained - 1) / gained, tallest - sub->height());
        missing = left;
    }
}

// The splitters of the screen, each with the name its place is kept under.
QList<QPair<QSplitter *, QString>> splittersOf(QWidget *screen)
{
    QList<QPair<QSplitter *, QString>> found;
    int index = 0;
    for (QSplitter *s : screen->findChildren<QSplitter *>()) {
        if (s->window() != screen->window())
            continue;
        found.append({s, s->objectName().isEmpty() ? QStringLiteral("splitter%1").arg(index) : s->objectName()});
        ++index;
    }
    return found;
}

// Raises the minimum height of every list of the screen to `rows` rows
// while it lives; the lists keep their own minimum heights afterwards.
class RaisedLists {
public:
    RaisedLists(QWidget *screen, int rows) : m_screen(screen)
    {
        for (QAbstractItemView *view : listsOf(screen, false)) {
            const int needed = heightForRows(view, rows);
            if (view->minimumHeight() < needed) {
                m_raised.append({view, view->minimumHeight()});
                view->setMinimumHeight(needed);
            }
        }
        settleLayouts(screen);
    }
    ~RaisedLists()
    {
        for (const auto &[view, height] : std::as_const(m_raised))
            view->setMinimumHeight(height);
        settleLayouts(m_screen);
    }

private:
    QWidget *m_screen;
    QList<QPair<QAbstractItemView *, int>> m_raised;
};

int leastHeight(const QWidget *pane)
{
    return std::max(pane->minimumSizeHint().height(), pane->minimumHeight());
}

// Shares `total` out among panes by tiers: each pane first gets its least
// height; then, while there is room, the panes that take no stretch (a
// header panel) get the height that shows their lists their working rows,
// then their whole height; what is left goes to the panes that stretch
// (the grid), or to the last pane when none does.
QList<int> shareOut(int total, const QList<int> &least, const QList<int> &working, const QList<int> &whole,
                    const QList<int> &stretch, const QList<bool> &shown)
{
    QList<int> sizes(least.size(), 0);
    int spare = total;
    for (int i = 0; i < sizes.size(); ++i)
        if (shown.at(i)) {
            sizes[i] = least.at(i);
            spare -= least.at(i);
        }
    int stretching = 0;
    for (int i = 0; i < sizes.size(); ++i)
        if (shown.at(i))
            stretching += stretch.at(i);
    const auto raiseTo = [&](const QList<int> &target) {
        for (int i = 0; i < sizes.size() && spare > 0; ++i) {
            if (!shown.at(i) || (stretching > 0 && stretch.at(i) > 0))
                continue;
            const int more = std::clamp(target.at(i) - sizes.at(i), 0, spare);
            sizes[i] += more;
            spare -= more;
        }
    };
    raiseTo(working);
    raiseTo(whole);
    QList<int> takers;
    for (int i = 0; i < sizes.size(); ++i)
        if (shown.at(i) && (stretching == 0 || stretch.at(i) > 0))
            takers << i;
    if (stretching == 0 && !takers.isEmpty())
        takers = {takers.last()};
    const int shared = spare;
    for (int t = 0; t < takers.size() && spare > 0; ++t) {
        const int weight = stretching > 0 ? stretch.at(takers.at(t)) : 1;
        const int share = t + 1 == takers.size() ? spare : shared * weight / std::max(1, stretching);
        sizes[takers.at(t)] += share;
        spare -= share;
    }
    return sizes;
}

// Each shown splitter across the height shares its height out among its
// panes (shareOut); one below the least its panes need keeps its own
// sharing.
void shareSplitters(QWidget *screen)
{
    struct Split {
        QSplitter *split;
        int total = 0;
        QList<int> least{}, working{}, whole{}, stretch{};
        QList<bool> shown{};
    };
    QList<Split> splits;
    for (const auto &[split, name] : splittersOf(screen)) {
        Q_UNUSED(name);
        if (split->orientation() != Qt::Vertical || !split->isVisible())
            continue;
        Split s{split};
        const QList<int> sizes = split->sizes();
        for (int i = 0; i < split->count(); ++i) {
            QWidget *pane = split->widget(i);
            const bool shown = pane->isVisibleTo(split);
            s.shown << shown;
            s.total += shown ? sizes.value(i) : 0;
            s.least << leastHeight(pane);
            s.whole << std::max(leastHeight(pane), pane->sizeHint().height());
            s.stretch << pane->sizePolicy().verticalStretch();
        }
        splits << s;
    }
    if (splits.isEmpty())
        return;
    {
        const RaisedLists working(screen, kWorkingRows);
        for (Split &s : splits)
            for (int i = 0; i < s.split->count(); ++i)
                s.working << leastHeight(s.split->widget(i));
    }
    for (const Split &s : std::as_const(splits)) {
        int needed = 0;
        for (int i = 0; i < s.least.size(); ++i)
            needed += s.shown.at(i) ? s.least.at(i) : 0;
        if (s.total > 0 && needed <= s.total)
            s.split->setSizes(shareOut(s.total, s.least, s.working, s.whole, s.stretch, s.shown));
    }
    settleLayouts(screen);
}

// Whether a splitter of the screen shares out the room of `w`.
bool inSplitter(const QWidget *w, const QWidget *screen)
{
    for (const QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<const QSplitter *>(p))
            return true;
    return false;
}

// A shown list that the window's growth does not reach (beside a frame
// that takes the stretch, in a panel of filters) keeps its working rows
// from now on, as long as the screen's least size still fits the area. A
// list in a splitter gets its room from the splitter instead.
void keepWorkingRows(QMdiSubWindow *sub, QWidget *screen, QSize frame, QSize room)
{
    bool kept = false;
    for (QAbstractItemView *view : listsOf(screen, true)) {
        const int needed = heightForRows(view, kWorkingRows);
        if (view->height() >= needed || view->minimumHeight() >= needed || inSplitter(view, screen))
            continue;
        const int before = view->minimumHeight();
        view->setMinimumHeight(needed);
        settleLayouts(screen);
        if (leastSize(screen).height() + frame.height() > room.height()) {
            view->setMinimumHeight(before);
            settleLayouts(screen);
            continue;
        }
        kept = true;
    }
    if (kept) {
        sub->resize(sub->size().expandedTo(leastSize(screen) + frame).boundedTo(room.expandedTo(sub->size())));
        settleLayouts(screen);
    }
}

QString splitterSetting(const QList<int> &sizes)
{
    QStringList parts;
    for (int size : sizes)
        parts << QString::number(size);
    return parts.join(u',');
}

// The places the user left the screen's splitters at; false when none kept.
bool restoreSplitters(QWidget *screen, const QString &key)
{
    bool restored = false;
    for (const auto &[split, name] : splittersOf(screen)) {
        const QStringList parts = RegistrySettings::GetSetting(kSplitSection, key + u'/' + name).split(u',');
        if (parts.size() != split->count())
            continue;
        QList<int> sizes;
        for (const QString &p : parts)
            sizes << std::max(0, p.toInt());
        split->setSizes(sizes);
        restored = true;
    }
    if (restored)
        settleLayouts(screen);
    return restored;
}

// The margins and spacing of the screen's layouts, drawn in to `most`
// pixels: a screen whose content, with every list at its least rows, is
// taller or wider than the work area (a desktop's is smaller by its
// window frame than a bare screen) gets the room its layouts keep around
// the controls.
void drawInLayouts(QWidget *screen, int most)
{
    QList<QLayout *> layouts = screen->findChildren<QLayout *>();
    if (screen->layout() && !layouts.contains(screen->layout()))
        layouts << screen->layout();
    for (QLayout *l : std::as_const(layouts)) {
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(std::min(m.left(), most), std::min(m.top(), most), std::min(m.right(), most),
                              std::min(m.bottom(), most));
        if (l->spacing() > most)
            l->setSpacing(most);
        if (auto *grid = qobject_cast<QGridLayout *>(l)) {
            if (grid->horizontalSpacing() > most)
                grid->setHorizontalSpacing(most);
            if (grid->verticalSpacing() > most)
                grid->setVerticalSpacing(most);
        }
    }
    settleLayouts(screen);
}

// Moves the sub-window as far as it must to stand inside the area's `room`.
void keepInside(QMdiSubWindow *sub, QSize room)
{
    const QPoint at(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
                    std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
    if (at != sub->pos())
        sub->move(at);
}

// Remembers a screen's size, state and splitters when it closes (by its
// frame's close box or by itself).
class SizeKeeper : public QObject {
public:
    // `normal` is the size the sub-window takes when it is not maximized.
    SizeKeeper(QWidget *screen, QMdiSubWindow *sub, QString key, QSize normal)
        : QObject(screen), m_key(std::move(key)), m_sub(sub), m_normal(normal)
    {
        screen->installEventFilter(this);
        sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A sub-window's own size is its size while it is neither maximized
        // nor minimized (a child window keeps no normal geometry of its own).
        if (watched == m_sub) {
            if (event->type() == QEvent::Resize && !m_sub->isMaximized() && !m_sub->isMinimized() && !m_sub->isShaded())
                m_normal = m_sub->size();
            return false;
        }
        auto *screen = static_cast<QWidget *>(watched);
        auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        // Content that grows as the screen fills (rows, tabs, totals) never
        // leaves the screen squeezed below what it needs, nor the area.
        if (event->type() == QEvent::LayoutRequest && sub && sub->isVisible() && !sub->isMaximized()
            && !sub->isMinimized() && sub->mdiArea()) {
            const QSize least = leastSize(screen);
            if (least.isValid() && (screen->width() < least.width() || screen->height() < least.height())) {
                const QSize room = sub->mdiArea()->viewport()->size();
                const QSize grown = (sub->size() + (least.expandedTo(screen->size()) - screen->size())).boundedTo(room);
                sub->resize(grown.expandedTo(sub->size()));
                keepInside(sub, room);
            }
        }
        if (event->type() == QEvent::Close && sub) {
            const QSize size = sub->isMaximized() || sub->isMinimized() ? m_normal : sub->size();
            RegistrySettings::SaveSetting(
                kSection, m_key,
                QStringLiteral("%1,%2,%3").arg(size.width()).arg(size.height()).arg(sub->isMaximized() ? 1 : 0));
            for (const auto &[split, name] : splittersOf(screen))
                RegistrySettings::SaveSetting(kSplitSection, m_key + u'/' + name, splitterSetting(split->sizes()));
        }
        return false;
    }

private:
    QString m_key;
    QPointer<QMdiSubWindow> m_sub;
    QSize m_normal;
};

} // namespace

void sizeForWork(QMdiArea *area, QMdiSubWindow *sub, QWidget *screen, const QString &userKey)
{
    const QString key = userKey + u'/' + screen->objectName();
    const QSize room = area->viewport()->size();
    // Measured once the screen has shown: its lists are made as it loads.
    // Widgets a screen adds to its layouts as it shows are shown by calls
    // queued to them: made now, they are laid out and measured.
    for (QWidget *w : screen->findChildren<QWidget *>())
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    keepLeastRows(screen);
    // The sub-window's title bar and borders around the screen.
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    // (The sub-window asks for the screen's hint held to the screen's least
    // size.)
    const QSize frame = QSize(2 * border, title + border)
                            .expandedTo(sub->sizeHint() - screen->sizeHint().expandedTo(leastSize(screen)))
                            .expandedTo(sub->size() - screen->size());
    if (leastSize(screen).height() + frame.height() > room.height()
        || leastSize(screen).width() + frame.width() > room.width())
        drawInLayouts(screen, kTightSpacing);
    const QSize least = (leastSize(screen) + frame).expandedTo(sub->minimumSizeHint());

    const QStringList saved = RegistrySettings::GetSetting(kSection, key).split(u',');
    if (saved.size() == 3) {
        const QSize size(saved.at(0).toInt(), saved.at(1).toInt());
        const QSize normal = size.isEmpty() ? sub->size() : size.boundedTo(room).expandedTo(least);
        sub->resize(normal);
        // (Where a maximized screen comes back to when it is restored.)
        keepInside(sub, room);
        settleLayouts(screen);
        if (!restoreSplitters(screen, key))
            shareSplitters(screen);
        if (saved.at(2) == QLatin1String("1"))
            sub->showMaximized();
        new SizeKeeper(screen, sub, key, normal);
        return;
    }
    QSize size;
    {
        const RaisedLists working(screen, kWorkingRows);
        size = screen->sizeHint().expandedTo(screen->minimumSizeHint()) + frame;
    }
    // A screen with a list gets room to show it.
    if (holdsList(screen))
        size = size.expandedTo(room * 2 / 3);
    // Inside the area, at no less than its content needs.
    const QSize first = size.boundedTo(room).expandedTo(least);
    sub->resize(first);
    settleLayouts(screen);
    shareSplitters(screen);
    if (!sub->isMaximized()) {
        growForRows(sub, screen, kWorkingRows, std::max(sub->height(), room.height()));
        keepWorkingRows(sub, screen, frame, room);
        shareSplitters(screen);
    }
    // Watched from now on: the measuring above is no growth of the content.
    new SizeKeeper(screen, sub, key, sub->isMaximized() ? first : sub->size());
}

} // namespace SubWindows
