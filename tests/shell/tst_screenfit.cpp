// Every screen of the main menu, opened by the super user on the demo site at
// a small (1366×768) and a large (1920×1080) main window, is fit to work in:
// the whole screen stands inside the work area (the area never has to be
// scrolled to reach it), no smaller than its content's minimum; every
// button outside a panel that scrolls (the command bars, "تاييد") is wholly
// in sight; each grid it shows has at least five rows in sight; no column
// cuts its header or a number, and its texts read as users expect
// (ScreenTextChecks.h). A fault names the screen and the widget.

#include "support/LoggedIn.h"
#include "support/ScreenTextChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "platform/rowkit/Grid.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace testsupport;

namespace {

constexpr int kSuperUser = 55;

// "name (Class)" of a widget, with the named widgets above it inside the
// window, so that a fault points at one widget.
QString widgetName(const QWidget *w, const QWidget *window)
{
    QStringList path;
    for (const QWidget *p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path.prepend(p->objectName());
    return QStringLiteral("%1 (%2)").arg(path.join(u'/'), QString::fromLatin1(w->metaObject()->className()));
}

// The lists the window shows (not the lists of combo boxes and popups).
QList<QAbstractItemView *> shownLists(QWidget *window)
{
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *v : window->findChildren<QAbstractItemView *>())
        if (v->isVisible() && v->window() == window->window() && !qobject_cast<QHeaderView *>(v))
            lists << v;
    return lists;
}

// --- the checks run on every opened window: each gives its faults as
// --- "widget: what is wrong".
using WindowCheck = std::function<QStringList(QWidget *window)>;

// The part of `w` (in its own coordinates) that is in sight: inside every
// widget above it, up to the work area's viewport.
QRect inSight(const QWidget *w, const QMdiArea *area)
{
    QRect seen = w->rect();
    QPoint offset(0, 0); // from w to the widget walked
    for (const QWidget *p = w; p && p != area->viewport(); p = p->parentWidget()) {
        seen &= p->rect().translated(-offset);
        offset += p->pos();
        if (p->isWindow())
            return {};
    }
    seen &= area->viewport()->rect().translated(-offset);
    return seen;
}

// Whether `w` sits inside the viewport of a scrolling panel or a list of the
// window (a control the panel scrolls to, a cell's editor).
bool insideScrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *scroll = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
            scroll && scroll->viewport() == p)
            return true;
    return false;
}

// The whole window stands inside the work area, which never has to be
// scrolled to it, no smaller than its content needs.
QStringList placeFaults(QWidget *window)
{
    QMdiSubWindow *sub = SubWindows::of(window);
    if (!sub)
        return {QStringLiteral("window: not in a sub-window")};
    QStringList faults;
    QMdiArea *area = sub->mdiArea();
    const QRect room = area->viewport()->rect();
    const QRect at = sub->geometry();
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (!room.contains(at) || area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
        faults << QStringLiteral("window: %1×%2 at (%3,%4) leaves the work area %5×%6 (its content needs %7×%8)")
                      .arg(at.width())
                      .arg(at.height())
                      .arg(at.x())
                      .arg(at.y())
                      .arg(room.width())
                      .arg(room.height())
                      .arg(least.width())
                      .arg(least.height());
    if (window->width() < least.width() || window->height() < least.height())
        faults << QStringLiteral("window: content %1×%2 is smaller than its minimum %3×%4")
                      .arg(window->width())
                      .arg(window->height())
                      .arg(least.width())
                      .arg(least.height());
    return faults;
}

// Every shown button that no panel scrolls to (the command bars, the run
// button "تاييد", the screen's own buttons) is wholly in sight.
QStringList buttonFaults(QWidget *window)
{
    QMdiSubWindow *sub = SubWindows::of(window);
    if (!sub)
        return {};
    QStringList faults;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // A grid's corner button belongs to the grid.
        if (!b->isVisible() || b->window() != window->window() || insideScrolled(b, window)
            || qobject_cast<QAbstractItemView *>(b->parentWidget()))
            continue;
        if (inSight(b, sub->mdiArea()) != b->rect())
            faults << QStringLiteral("%1 \"%2\": out of sight")
                          .arg(widgetName(b, window), b->text().isEmpty() ? b->toolTip() : b->text());
    }
    return faults;
}

int rowHeightOf(const QAbstractItemView *v)
{
    if (auto *t = qobject_cast<const QTableView *>(v))
        return t->verticalHeader()->defaultSectionSize();
    const int h = (v->model() && v->model()->rowCount() > 0) ? v->sizeHintForRow(0) : 0;
    return h > 0 ? h : v->fontMetrics().height() + 8;
}

// The rows every grid shows at least.
constexpr int kLeastRows = 5;

// Each grid shown has at least kLeastRows rows in sight, under its header.
QStringList rowFaults(QWidget *window)
{
    QMdiSubWindow *sub = SubWindows::of(window);
    if (!sub)
        return {};
    QStringList faults;
    for (QAbstractItemView *v : shownLists(window)) {
        auto *t = qobject_cast<QTableView *>(v);
        if (!t)
            continue;
        const int rows = inSight(t->viewport(), sub->mdiArea()).height() / std::max(1, rowHeightOf(t));
        if (rows < kLeastRows)
            faults << QStringLiteral("%1: shows %2 rows").arg(widgetName(t, window)).arg(rows);
        if (!t->horizontalHeader()->isHidden()
            && inSight(t->horizontalHeader(), sub->mdiArea()).height() < t->horizontalHeader()->height())
            faults << QStringLiteral("%1: its header is out of sight").arg(widgetName(t, window));
    }
    return faults;
}

// A number, an amount or a date as a cell shows it.
bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9٠-٩۰-۹][0-9٠-٩۰-۹,٬./:]*$"));
    return figure.match(text.trimmed()).hasMatch();
}

// No shown column is narrower than its header or a number in its shown rows.
QStringList columnFaults(QWidget *window)
{
    QStringList faults;
    for (QAbstractItemView *v : shownLists(window)) {
        auto *t = qobject_cast<QTableView *>(v);
        QAbstractItemModel *m = t ? t->model() : nullptr;
        if (!m)
            continue;
        QHeaderView *header = t->horizontalHeader();
        QStyleOptionViewItem option;
        option.initFrom(t);
        option.font = t->font();
        const int top = std::max(0, t->rowAt(0));
        int bottom = t->rowAt(t->viewport()->height() - 1);
        bottom = bottom < 0 ? m->rowCount() - 1 : bottom;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (t->isColumnHidden(c) || t->columnWidth(c) <= 0)
                continue;
            const QString caption = m->headerData(c, Qt::Horizontal).toString();
            const int width = t->columnWidth(c);
            if (!header->isHidden() && header->sectionSizeHint(c) > width)
                faults << QStringLiteral("%1: column \"%2\" cuts its header (%3 of %4 px)")
                              .arg(widgetName(t, window), caption)
                              .arg(width)
                              .arg(header->sectionSizeHint(c));
            for (int r = top; r <= bottom; ++r) {
                if (t->isRowHidden(r))
                    continue;
                const QModelIndex i = m->index(r, c);
                const QString text = i.data(Qt::DisplayRole).toString();
                if (!isFigure(text))
                    continue;
                const int needed = t->itemDelegateForIndex(i)->sizeHint(option, i).width();
                if (needed > width) {
                    faults << QStringLiteral("%1: column \"%2\" cuts \"%3\" (%4 of %5 px)")
                                  .arg(widgetName(t, window), caption, text)
                                  .arg(width)
                                  .arg(needed);
                    break;
                }
            }
        }
    }
    return faults;
}

// Texts the text check takes for faults that read right on their screen,
// each with its reason; `fault` is a pattern the whole fault matches.
struct TextException {
    const char *form;
    const char *fault;
    const char *reason;
};
const char kSiteIdentifier[] = "a site identifier (0.101) is a value users type and read, not a record's key";
const TextException kTextExceptions[] = {
    {"frmKelvandar", R"(rowkit::Grid in \S+ row \d+ column "كد مشخصه": shows the key ".*")", kSiteIdentifier},
    {"frmLogs", R"re(.*: (window title "Logs"|button "(Insert|Update|Delete|Other)") is an English identifier)re",
     "the administrator's log screen is captioned \"Logs\" and its actions \"Insert\" to \"Other\""},
    {"frmLogs", R"(rowkit::Grid in frmLogs row \d+ column "كد رديف تغيير يافته": shows the key ".*")",
     "the log names the changed row by its key"},
};

// The text check, without the faults excepted above.
QStringList readFaults(QWidget *window)
{
    QStringList faults = screenchecks::textFaults(window);
    faults.removeIf([form = window->objectName()](const QString &fault) {
        for (const TextException &e : kTextExceptions) {
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(QString::fromUtf8(e.fault)));
            if (form == QLatin1String(e.form) && pattern.match(fault).hasMatch())
                return true;
        }
        return false;
    });
    return faults;
}

const QList<WindowCheck> &windowChecks()
{
    static const QList<WindowCheck> checks = {
        placeFaults, buttonFaults, rowFaults, columnFaults, readFaults,
    };
    return checks;
}

// Faults allowed on one screen's widget, each with its reason. The widget
// is matched by the start of the fault ("" matches every widget).
struct Exception {
    const char *form;
    const char *widget;
    const char *reason;
};
const QList<Exception> kExceptions = {};

bool excepted(const QString &form, const QString &fault)
{
    for (const Exception &e : kExceptions)
        if (form == QLatin1String(e.form) && fault.startsWith(QString::fromUtf8(e.widget)))
            return true;
    return false;
}

struct ScreenSize {
    const char *name;
    QSize size;
};
const ScreenSize kSizes[] = {{"1366x768", QSize(1366, 768)}, {"1920x1080", QSize(1920, 1080)}};

// On a desktop (not the offscreen platform) the main window stands on a
// screen of its own size, framed by the window manager.
bool onDesktop()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void everyScreenFits_data();
    void everyScreenFits();
    void aScreenReopensAsItsUserLeftIt();
    void aMaximizedScreenReopensMaximizedAndRestoresToItsSize();
    void aWideFilterPanelScrolls_data();
    void aWideFilterPanelScrolls();
    void theAlertShowsEveryColumnWhole();

private:
    // The main window at `size`: resized to it offscreen; on a desktop,
    // whose screen has that size, maximized as users keep it there.
    void placeMainWindow(QSize size);
    // The screen of `item` opened from the menu of a 1366×768 main window,
    // at its first size: nothing kept from an earlier opening.
    QWidget *openAtFirstSize(const QString &item);

    std::unique_ptr<testsupport::LoggedIn> m_site;
    mdiMain *m_main = nullptr;
};

void TestScreenFit::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_screenfit"));
    QVERIFY(m_site->loginAs(kSuperUser));
    m_main = m_site->main();
    // The screens are read as every user but the super user reads them:
    // the key columns the super user alone is shown stay hidden.
    gKeyFieldMode = 1;
}

void TestScreenFit::cleanupTestCase()
{
    m_site.reset();
}

void TestScreenFit::cleanup()
{
    m_site->closeScreens();
}

void TestScreenFit::placeMainWindow(QSize size)
{
    if (!onDesktop()) {
        if (m_main->size() != size) {
            m_main->resize(size);
            QCoreApplication::processEvents();
        }
        QCOMPARE(m_main->size(), size);
        return;
    }
    const QRect desk = m_main->screen()->availableGeometry();
    QVERIFY2(desk.width() <= size.width() && desk.height() <= size.height(),
             qPrintable(QStringLiteral("a desktop of %1×%2").arg(desk.width()).arg(desk.height())));
    if (!m_main->isMaximized())
        m_main->showMaximized();
    // The window manager answers late on a loaded machine: waited for, as
    // long as it takes within the limit.
    constexpr int kLongWait = 20000;
    QVERIFY(QTest::qWaitForWindowExposed(m_main, kLongWait));
    // The window manager gives it the desktop, less its own frame.
    QTRY_VERIFY_WITH_TIMEOUT(m_main->isMaximized() && m_main->frameGeometry().width() >= desk.width() - 2
                                 && m_main->frameGeometry().height() >= desk.height() - 2,
                             kLongWait);
}

QWidget *TestScreenFit::openAtFirstSize(const QString &item)
{
    placeMainWindow(QSize(1366, 768));
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSize"));
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSplit"));
    return openMenuItem(*m_main, item);
}

void TestScreenFit::everyScreenFits_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("size");
    for (const ScreenSize &s : kSizes) {
        // A desktop shows the main window at its own size alone.
        if (onDesktop() && s.size != QGuiApplication::primaryScreen()->size())
            continue;
        for (const MainMenu::Entry &e : MainMenu::Entries()) {
            QAction *a = m_main ? m_main->menuControl(e.name) : nullptr;
            if (e.form.isEmpty() || !ScreenRegistry::has(e.name) || !a || !a->isVisible() || !a->isEnabled())
                continue;
            QTest::addRow("%s %s at %s", qPrintable(e.name), qPrintable(e.form), s.name) << e.name << s.size;
        }
    }
}

void TestScreenFit::everyScreenFits()
{
    QFETCH(QString, item);
    QFETCH(QSize, size);
    QVERIFY(m_main);
    placeMainWindow(size);
    if (QTest::currentTestFailed())
        return;
    // Each screen opens at its working size, not at one kept from before.
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSize"));

    // A dialog the screen puts up while it opens is closed and named.
    QStringList dialogs;
    QTimer dismiss;
    dismiss.setInterval(50);
    connect(&dismiss, &QTimer::timeout, this, [&dialogs] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogs << QString::fromLatin1(modal->metaObject()->className()) + u' ' + modal->windowTitle();
            modal->close();
        }
    });
    dismiss.start();
    ScriptedPrompts prompts;
    QWidget *screen = openMenuItem(*m_main, item);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    dismiss.stop();
    prompts.acknowledgeUnexpected();
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(QStringLiteral("; "))));
    QVERIFY2(screen, qPrintable(item + QStringLiteral(" opened no screen: ") + prompts.texts().join(u" / ")));

    const QString form = screen->objectName();
    QStringList faults;
    for (const WindowCheck &check : windowChecks())
        for (const QString &fault : check(screen))
            if (!excepted(form, fault))
                faults << fault;
    // A failing screen is kept as a picture for the one looking into it.
    if (!faults.isEmpty())
        keepPicture(m_main, QStringLiteral("%1-%2x%3").arg(form).arg(size.width()).arg(size.height()));
    QVERIFY2(faults.isEmpty(),
             qPrintable(form + QStringLiteral(" \"") + screen->windowTitle() + QStringLiteral("\": ")
                        + faults.join(QStringLiteral("; "))));
}

namespace {

// The window narrowed by `by` pixels, dragged by its edge: the pointer comes
// to the edge, where the frame takes the resizing.
void dragEdge(QMdiSubWindow *sub, int by)
{
    const QPoint edge(1, sub->height() / 2);
    QTest::mouseMove(sub, edge + QPoint(2, 0));
    QTest::mouseMove(sub, edge);
    QTest::mousePress(sub, Qt::LeftButton, {}, edge);
    QTest::mouseMove(sub, edge + QPoint(by, 0));
    QTest::mouseRelease(sub, Qt::LeftButton, {}, edge + QPoint(by, 0));
}

// Clicks the button `control` among the buttons a maximized screen puts on
// the main window's menu bar.
bool clickMenuBarControl(mdiMain *main, QStyle::SubControl control)
{
    for (QWidget *w : main->menuBar()->findChildren<QWidget *>()) {
        if (!w->isVisible() || QLatin1String(w->metaObject()->className()) != QLatin1String("QMdi::ControllerWidget"))
            continue;
        QStyleOptionComplex option;
        option.initFrom(w);
        option.subControls = QStyle::SC_All;
        const QRect button = w->style()->subControlRect(QStyle::CC_MdiControls, &option, control, w);
        if (button.isEmpty())
            return false;
        QTest::mouseClick(w, Qt::LeftButton, {}, button.center());
        return true;
    }
    return false;
}

} // namespace

// The user moves the splitter between a purchase request's header and its
// rows and narrows the window with the mouse; closed with Ctrl+F4 and opened
// again from the menu, the screen stands as he left it. Another user's
// opens at its own first size.
void TestScreenFit::aScreenReopensAsItsUserLeftIt()
{
    ScriptedPrompts prompts;
    QPointer<QWidget> screen = openAtFirstSize(QStringLiteral("mnuDarkhastMake"));
    QVERIFY(screen);
    QMdiSubWindow *sub = SubWindows::of(screen);
    auto *split = screen->findChild<QSplitter *>(QStringLiteral("splHeaderGrid"));
    QVERIFY2(split, "no splitter between the request and its rows");
    const QList<int> first = split->sizes();
    const QSize firstSize = sub->size();

    // The header 50 pixels shorter, the rows taller.
    QSplitterHandle *handle = split->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, 50));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 50));
    QTRY_COMPARE(split->sizes().at(0), first.at(0) - 50);
    const QList<int> moved = split->sizes();
    // The window 120 pixels narrower, dragged by its edge.
    dragEdge(sub, 120);
    QTRY_COMPARE(sub->width(), firstSize.width() - 120);
    const QSize narrowed = sub->size();

    QTest::keyClick(screen, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(screen.isNull());
    screen = openMenuItem(*m_main, QStringLiteral("mnuDarkhastMake"));
    QVERIFY(screen);
    QCOMPARE(SubWindows::of(screen)->size(), narrowed);
    QCOMPARE(screen->findChild<QSplitter *>(QStringLiteral("splHeaderGrid"))->sizes(), moved);
    QTest::keyClick(screen, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(screen.isNull());

    // Another user starts from the first size.
    actAs(101);
    screen = openMenuItem(*m_main, QStringLiteral("mnuDarkhastMake"));
    actAs(kSuperUser);
    QVERIFY(screen);
    QCOMPARE(SubWindows::of(screen)->size(), firstSize);
    // (His lists hold other rows: the first place of the splitter follows them.)
    QVERIFY(screen->findChild<QSplitter *>(QStringLiteral("splHeaderGrid"))->sizes() != moved);
}

// The user narrows a purchase request's window, maximizes it by a double
// click on its title and closes it maximized; opened again from the menu it
// is maximized, and the menu bar's restore button brings it back to the size
// he narrowed it to.
void TestScreenFit::aMaximizedScreenReopensMaximizedAndRestoresToItsSize()
{
    ScriptedPrompts prompts;
    QPointer<QWidget> screen = openAtFirstSize(QStringLiteral("mnuDarkhastMake"));
    QVERIFY(screen);
    QMdiSubWindow *sub = SubWindows::of(screen);
    const int first = sub->width();
    dragEdge(sub, 150);
    QTRY_COMPARE(sub->width(), first - 150);
    const QSize narrowed = sub->size();
    const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QPoint title(sub->width() / 2, titleHeight / 2);
    QTest::mouseMove(sub, title + QPoint(0, 1));
    QTest::mouseMove(sub, title);
    QTest::mouseDClick(sub, Qt::LeftButton, {}, title);
    QTRY_VERIFY(sub->isMaximized());

    QTest::keyClick(screen, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(screen.isNull());
    screen = openMenuItem(*m_main, QStringLiteral("mnuDarkhastMake"));
    QVERIFY(screen);
    sub = SubWindows::of(screen);
    QTRY_VERIFY(sub->isMaximized());
    QVERIFY(clickMenuBarControl(m_main, QStyle::SC_MdiNormalButton));
    QTRY_VERIFY(!sub->isMaximized());
    QCOMPARE(sub->size(), narrowed);
    QVERIFY(m_main->mdiArea()->viewport()->rect().contains(sub->geometry()));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));
}

void TestScreenFit::aWideFilterPanelScrolls_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("15 receipts") << "mnuR21ResidKharid";
    QTest::newRow("16 trust permits") << "mnuR22MojavezAmani";
    QTest::newRow("18 staged orders") << "mnuR29SefareshM";
}

// A report whose filters are wider than the small screen's work area opens
// inside it: the date range and "تاييد" in sight, the filters scrolled to
// across, "تاييد" running the report.
void TestScreenFit::aWideFilterPanelScrolls()
{
    QFETCH(QString, item);
    ScriptedPrompts prompts;
    QWidget *screen = openAtFirstSize(item);
    QVERIFY(screen);
    QMdiArea *area = m_main->mdiArea();
    QVERIFY(area->viewport()->rect().contains(SubWindows::of(screen)->geometry()));
    for (const char *name : {"txtFDate", "txtTDate", "cmdOk"}) {
        auto *w = screen->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(w && w->isVisible() && inSight(w, area) == w->rect(), name);
    }
    // The filters scroll: the last of them comes into sight.
    auto *filters = screen->findChild<QWidget *>(QStringLiteral("picFilters"));
    QVERIFY(filters);
    auto *scroll = qobject_cast<QAbstractScrollArea *>(filters->parentWidget()->parentWidget());
    QVERIFY(scroll && scroll->horizontalScrollBar()->isVisible());
    QWidget *last = nullptr;
    for (QWidget *w : filters->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (!last || w->x() < last->x()))
            last = w; // right to left: the last filter stands leftmost
    QVERIFY(last);
    QVERIFY(inSight(last, area) != last->rect());
    QTest::keyClick(scroll->horizontalScrollBar(), Qt::Key_End);
    QCoreApplication::processEvents();
    QCOMPARE(inSight(last, area), last->rect());
    QVERIFY(testsupport::click(screen, QStringLiteral("تاييد")));
    auto *grid = screen->findChild<rowkit::Grid *>();
    QVERIFY(grid && grid->model() && grid->model()->columnCount() > 0);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));
}

// The confirmer clicks the status bar's alert panel: the alert of the
// requests waiting for him ("آيا ميدانيد درخواست از انبارهاي زير ...")
// opens inside the work area with every column of its list whole and in
// sight, none cut at the window's edge.
void TestScreenFit::theAlertShowsEveryColumnWhole()
{
    QVERIFY(m_site->loginAs(102));
    m_main = m_site->main();
    gKeyFieldMode = 1;
    placeMainWindow(QSize(1366, 768));
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSize"));
    ScriptedPrompts prompts;
    QTest::mouseClick(m_main->panel(QStringLiteral("Alert")), Qt::LeftButton);
    QWidget *alert = nullptr;
    QTRY_VERIFY((alert = m_main->findChild<QWidget *>(QStringLiteral("frmAlert_"))) && alert->isVisible());
    auto *grid = alert->findChild<rowkit::Grid *>();
    QVERIFY(grid && grid->model());
    QTRY_VERIFY(grid->model()->rowCount() > 0);
    QCoreApplication::processEvents();
    QMdiArea *area = m_main->mdiArea();
    QStringList faults;
    for (const WindowCheck &check : windowChecks())
        faults << check(alert);
    int shown = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
            continue;
        ++shown;
        const QRect cell(grid->columnViewportPosition(c), 0, grid->columnWidth(c), 1);
        const QRect seen = cell & inSight(grid->viewport(), area);
        if (seen.width() < cell.width())
            faults << QStringLiteral("column %1 \"%2\": %3 of %4 px in sight")
                          .arg(shown)
                          .arg(grid->model()->headerData(c, Qt::Horizontal).toString())
                          .arg(seen.width())
                          .arg(cell.width());
    }
    QVERIFY(shown >= 3);
    if (!faults.isEmpty())
        keepPicture(m_main, QStringLiteral("frmAlert_"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
