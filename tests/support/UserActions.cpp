/*
 * Plays a user at the program's windows: starts the program and logs in, finds menus, buttons,
 * fields and grid cells by the captions on the screen, and works them with mouse and key events. A
 * step looks among the visible controls with a finder such as command() or field(), brings the
 * window forward with activate(), sends its events and lets settle() run what they queued. A
 * finder that misses returns nullptr or -1, which ends a chain of steps early. Problems are
 * reported through fail(), and waits go through waitUntil().
 */
#include "support/UserActions.h"

#include "support/ProgramProcess.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/CXInterface.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/frmFilter.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "shell/frmUserSystemLocation.h"
#include "shell/frmXLogin.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QThread>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <optional>

namespace testsupport {

namespace {

// A caption as it is compared: '&' and the blanks around it left out.
QString plain(const QString &caption)
{
    // simplified() also turns inner runs of blanks into one, so "&Save   all " and "Save all"
    // compare as equal.
    QString t = caption;
    t.remove(u'&');
    return t.simplified();
}

// Records the first problem of a test and drops later ones, which tend to follow from it. It does
// not leave the calling function, so the caller still has to return.
void fail(const QString &what)
{
    if (!QTest::currentTestFailed())
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

} // namespace

// The longest a step waits for the program's answer (a window shown,
// brought forward or maximized, a list opened): every wait ends as soon as
// the answer is there, so a long limit costs nothing on an idle machine and
// keeps a loaded one (the display server and the window manager answer
// late there) from failing a step that only came late.
constexpr int kLongestWait = 20000;

// As time passes for a user: events are handled in the order they came
// (QTest's own wait also deletes the objects left for deletion out of that
// order, before the calls queued ahead of them, which a running program
// never does).
bool waitUntil(const std::function<bool()> &done, int ms)
{
    // The condition is tested before the clock, so an answer that is already there succeeds even
    // with a limit of 0. Running out of time returns false without failing the test; the caller
    // decides what that means.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

namespace {

// A user's next step comes after the program has handled his last one:
// what it queued runs now, in order.
void settle()
{
    QCoreApplication::processEvents();
}

// The user's click or key goes to a window he has brought to the front.
void activate(QWidget *w)
{
    QWidget *window = w->window();
    if (QApplication::activeWindow() == window)
        return;
    // Asking is not enough, since the desktop decides when the window comes forward. The wait
    // below lasts at most 20000 / 4 = 5000 ms, and its result is ignored on purpose.
    window->activateWindow();
    window->raise();
    // A window the desktop never brings forward (a tool window) costs this
    // once; the keys and clicks go to it all the same.
    waitUntil([window] { return QApplication::activeWindow() == window; }, kLongestWait / 4);
}

QString captionOf(const QAbstractButton *b)
{
    // A button that shows an icon without text is known by its tooltip instead.
    const QString text = plain(b->text());
    return text.isEmpty() ? plain(b->toolTip()) : text;
}

// Options are the check boxes and option buttons; commands the others.
bool isOption(const QAbstractButton *b)
{
    return qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b);
}

QList<QAbstractButton *> buttonsCaptioned(QWidget *scope, const QString &caption, bool options = false)
{
    // The whole caption has to match, not a part of it. Disabled buttons are returned too, so that
    // callers can tell a disabled command from a missing one. `options` picks which of the two
    // kinds is looked at, so a check box and a command with the same caption do not get in each
    // other's way.
    QList<QAbstractButton *> out;
    const QString wanted = plain(caption);
    for (QAbstractButton *b : scope->findChildren<QAbstractButton *>())
        if (b->isVisible() && isOption(b) == options && captionOf(b) == wanted)
            out << b;
    return out;
}

// What the user sees in `scope`, for a failing step's message: the shown
// commands, labels or grid headings.
QString shownCommands(QWidget *scope)
{
    QStringList out;
    for (QAbstractButton *b : scope->findChildren<QAbstractButton *>())
        if (b->isVisible() && !captionOf(b).isEmpty())
            out << captionOf(b) + (b->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    return out.join(QStringLiteral(" | "));
}

QString shownLabels(QWidget *scope)
{
    // Frame titles are put in brackets to tell them from labels, since field() accepts both as a
    // caption.
    QStringList out;
    for (QLabel *l : scope->findChildren<QLabel *>())
        if (l->isVisible() && !plain(l->text()).isEmpty())
            out << plain(l->text());
    for (QGroupBox *g : scope->findChildren<QGroupBox *>())
        if (g->isVisible() && !plain(g->title()).isEmpty())
            out << u'[' + plain(g->title()) + u']';
    return out.join(QStringLiteral(" | "));
}

QString shownHeadings(QWidget *scope)
{
    QStringList grids;
    for (rowkit::Grid *g : scope->findChildren<rowkit::Grid *>()) {
        // A grid without a model has no headings to read, and asking it would go through a null
        // pointer.
        if (!g->isVisible() || !g->model())
            continue;
        QStringList headings;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                headings << plain(g->model()->headerData(c, Qt::Horizontal).toString());
        grids << u'{' + headings.join(QStringLiteral(", ")) + u'}';
    }
    return grids.join(QStringLiteral(" "));
}

// The layout inside `layout` (itself included) that holds `w` directly.
QLayout *layoutHolding(QLayout *layout, QWidget *w)
{
    // An item that holds a widget or a spacer has no layout, so the recursion below arrives here
    // with nullptr and ends.
    if (!layout)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layoutHolding(layout->itemAt(i)->layout(), w))
            return inner;
    return nullptr;
}

QWidget *widgetOf(QLayoutItem *item)
{
    // Grid cells and form rows may be empty, which gives a null item. A widget held directly is
    // returned whatever it is; inside a nested layout labels are skipped, so that a box followed
    // by its unit is found as the box.
    if (!item)
        return nullptr;
    if (QWidget *w = item->widget())
        return w;
    if (QLayout *l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (QWidget *w = widgetOf(l->itemAt(i)); w && !qobject_cast<QLabel *>(w))
                return w;
    return nullptr;
}

// The control the label stands beside.
QWidget *besideLabel(QLabel *label)
{
    // A buddy set on the label settles the question. Without one the place in the layout decides,
    // and a label that stands in no layout has no control.
    if (label->buddy())
        return label->buddy();
    QWidget *parent = label->parentWidget();
    QLayout *l = parent ? layoutHolding(parent->layout(), label) : nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(l)) {
        // The row stays -1 when the label is not in the form, and then there is no field to ask
        // for.
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(label, &row, &role);
        return row < 0 ? nullptr : widgetOf(form->itemAt(row, QFormLayout::FieldRole));
    }
    if (auto *grid = qobject_cast<QGridLayout *>(l)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // The search begins behind the label's own span: a label in column 1 that covers two
        // columns starts it at column 3. It stays in the label's row and does not go on to the
        // next one.
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
        for (int c = column + columnSpan; c < grid->columnCount(); ++c)
            if (QWidget *w = widgetOf(grid->itemAtPosition(row, c)); w && w->isVisible())
                return w;
        return nullptr;
    }
    if (l) {
        // In a box layout the control is the first visible widget after the label, in the order of
        // the layout.
        for (int i = l->indexOf(label) + 1; i < l->count(); ++i)
            if (QWidget *w = widgetOf(l->itemAt(i)); w && w->isVisible())
                return w;
    }
    return nullptr;
}

// The cell's model index, when the grid has the shown column and the row.
QModelIndex cellIndex(rowkit::Grid *grid, int row, const QString &caption)
{
    // columnOf() answers -1 for a null grid as well, so such a grid is refused here before it is
    // used below.
    const int c = columnOf(grid, caption);
    if (c < 0) {
        fail(QStringLiteral("the grid has no column headed «%1»").arg(caption));
        return {};
    }
    // The grid may not have loaded its rows to the end; without this a row further down would
    // count as missing.
    grid->fetchAll();
    if (row < 0 || row >= grid->model()->rowCount()) {
        fail(QStringLiteral("the grid has no row %1 (it has %2)").arg(row).arg(grid->model()->rowCount()));
        return {};
    }
    return grid->model()->index(row, c);
}

void sendText(QWidget *to, const QString &text)
{
    // The character goes along as the event's text with no key code, which lets letters through
    // that have no Qt::Key of their own, such as Persian ones.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Where a key typed into the grid goes now: the open editor's box.
QWidget *typingTarget(rowkit::Grid *grid)
{
    // The focus comes first, because an editor made of several widgets takes its keys in an inner
    // one. Where the focus lies outside the grid, the open editor's focus proxy or the editor
    // itself is used; with no editor the grid gets the key.
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == grid || grid->isAncestorOf(focus)))
        return focus;
    if (QWidget *editor = grid->activeEditor())
        return editor->focusProxy() ? editor->focusProxy() : editor;
    return grid;
}

QToolButton *pickButtonOf(rowkit::Grid *grid)
{
    QWidget *editor = grid->activeEditor();
    if (!editor)
        return nullptr;
    for (QToolButton *b : editor->findChildren<QToolButton *>())
        if (b->text() == u"...")
            return b;
    return nullptr;
}

} // namespace

// ---- the program

Program::Program(const TestDb &db) : m_db(db)
{
    writeStartInfo(db);
}

Program::~Program()
{
    // Ended at the end of the test program, after a step that failed while a
    // row was being entered: the question its screen asks on closing gets
    // the box's dismiss answer instead of waiting for a user.
    ScriptedPrompts leftOver;
    close();
    leftOver.acknowledgeUnexpected();
}

bool Program::start(int user, const QString &password, const QString &location)
{
    // A second start() ends the running program first, so that one test can log in as several
    // users in turn.
    close();
    // A new process: no rights read yet, the system object made, the
    // command bars' look and the filter form installed, today's date kept.
    mdlUserspj::ClearAccessRows();
    QString error;
    if (!mdlTemplate::CreateTemplate(&error)) {
        fail(QStringLiteral("the system object: ") + error);
        return false;
    }
    CXInterface::Install();
    frmFilter::Install();
    mdlTemplate::SetDateFormat(0);
    Date_Module::InitDateTables();
    gKeyFieldMode = 1;
    mdlMain::SetToday(os::Clock::today());
    m_main = std::make_unique<mdiMain>();
    m_main->Load(QString());
    m_main->setGeometry(0, 0, 1400, 950);
    m_main->show();
    // fail() returns nothing, so the comma supplies the false that start() has to return. The same
    // form is used in the checks below.
    if (!QTest::qWaitForWindowExposed(m_main.get()))
        return fail(QStringLiteral("the main window does not show")), false;

    // The login form comes up by itself, the user number box in focus.
    QPointer<frmXLogin> form;
    // `form` is a QPointer: it turns null when the form is deleted, which a successful login may
    // do while this function still looks at it.
    if (!waitUntil([&] { return (form = m_main->findChild<frmXLogin *>()) && form->isVisible(); }, kLongestWait))
        return fail(QStringLiteral("the login form does not come up")), false;
    activate(form);
    if (!waitUntil([&] { return form->txtUserID->hasFocus(); }, kLongestWait))
        return fail(QStringLiteral("the user number box has no focus")), false;
    sendText(form->txtUserID, QString::number(user));
    QTest::keyClick(form->txtUserID, Qt::Key_Return);
    // No wait is needed here, as keyClick() delivers the key to the box before it returns.
    if (!form->txtPassword->hasFocus())
        return fail(QStringLiteral("Enter after the user number does not reach the password")), false;
    sendText(form->txtPassword, password);
    // A user of several locations picks one in the list that comes up.
    WhenModalShows picker([&location](QWidget *w) {
        auto *p = qobject_cast<frmUserSystemLocation *>(w);
        if (!p)
            return fail(QStringLiteral("another window than the location list came up: %1 «%2»")
                            .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle()));
        QAbstractItemModel *m = p->picGrid->model();
        // Row 0 is the choice when no location is asked for or none matches. The loops run on
        // after a match, so the last matching row counts.
        int row = 0;
        for (int r = 0; !location.isEmpty() && r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (plain(m->index(r, c).data().toString()) == plain(location))
                    row = r;
        const QModelIndex index = m->index(row, 1);
        QTest::mouseClick(p->picGrid->viewport(), Qt::LeftButton, {}, p->picGrid->visualRect(index).center());
        click(p, QStringLiteral("انتخاب"));
    });
    // The picker has to be set up before this key: a modal location list would hold the key press
    // until someone answers it. For a user who gets no list the picker goes away without having
    // run.
    QTest::keyClick(form->txtPassword, Qt::Key_Return);
    // A form that was left for deletion is deleted now and `form` becomes null. A form that is
    // still there and visible means that the login did not go through.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (form && form->isVisible())
        return fail(QStringLiteral("the login of %1 was refused").arg(user)), false;
    // The closed form alone does not prove a login, so the program's own record of its user is
    // compared too.
    if (gUserID != user)
        return fail(QStringLiteral("%1 is not logged in").arg(user)), false;
    return true;
}

void Program::close()
{
    if (!m_main)
        return;
    {
        // After a step failed half-way (a row still being edited) closing
        // asks its questions with nobody left to answer them: they take
        // the box's dismiss answer and are printed, instead of waiting for
        // ever on a box no one sees.
        std::optional<ScriptedPrompts> unanswered;
        // A script that is already in place keeps answering, so a test can decide itself what
        // happens on closing. One is made here only where there is none.
        if (!rowkit::Prompts::script())
            unanswered.emplace();
        m_main->close();
        if (unanswered)
            unanswered->acknowledgeUnexpected();
    }
    m_main.reset();
    // The process ends: its connections with it.
    endProgramProcess();
    // Without this the check at the end of start() could pass on the user of the run before.
    gUserID = 0;
}

QWidget *Program::activeScreen() const
{
    if (!m_main)
        return nullptr;
    // The current sub window is asked for and not the active one, because the area names no active
    // one while the main window is in the background.
    QMdiSubWindow *sub = m_main->mdiArea()->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

// ---- menus

namespace {

QAction *menuAction(mdiMain &main, const QStringList &captions, bool failing)
{
    // Goes down one menu at a time: `actions` holds the entries of the level being searched and is
    // replaced by those of the submenu found. `failing` decides whether a miss fails the test, as
    // chooseMenu() wants it, or is merely an answer, as for menuShown().
    QList<QAction *> actions = main.menuBar()->actions();
    QAction *found = nullptr;
    for (qsizetype level = 0; level < captions.size(); ++level) {
        found = nullptr;
        for (QAction *a : std::as_const(actions))
            if (a->isVisible() && plain(a->text()) == plain(captions.at(level)))
                found = a;
        // The path up to this level, so that the message names the step that missed: "A > B" when
        // B is not found in the menu A.
        const QString path = captions.mid(0, level + 1).join(QStringLiteral(" > "));
        if (!found) {
            QStringList shown;
            for (QAction *a : std::as_const(actions))
                if (a->isVisible() && !a->isSeparator())
                    shown << plain(a->text());
            if (failing)
                fail(QStringLiteral("the menu shows no «%1»; it shows: %2")
                         .arg(path, shown.join(QStringLiteral(" | "))));
            return nullptr;
        }
        if (!found->isEnabled()) {
            if (failing)
                fail(QStringLiteral("«%1» is disabled").arg(path));
            return nullptr;
        }
        // Only the levels on the way have to open a menu; the last entry is returned whether it
        // has one or not.
        if (level + 1 < captions.size()) {
            if (!found->menu()) {
                if (failing)
                    fail(QStringLiteral("«%1» opens no menu").arg(path));
                return nullptr;
            }
            // Opening a menu fills the menus that are filled as they open.
            emit found->menu()->aboutToShow();
            actions = found->menu()->actions();
        }
    }
    return found;
}

} // namespace

QWidget *chooseMenu(mdiMain &main, const QStringList &captions)
{
    QAction *item = menuAction(main, captions, true);
    if (!item)
        return nullptr;
    activate(&main);
    // The action is triggered directly, without opening the menus on the screen. menuAction() has
    // already made sure that it is visible and enabled, as a user would need it.
    item->trigger();
    QCoreApplication::processEvents();
    // The screen comes forward once the desktop has the main window in
    // front again (after a window of its own closed, the window manager
    // hands it back late on a loaded machine): waited for; until then the
    // area names the screen it will bring forward as its current one.
    waitUntil([&main] { return main.mdiArea()->activeSubWindow() != nullptr; }, kLongestWait / 4);
    // The result of the wait does not matter; the current sub window decides. It tells which
    // screen is in front, not that the screen is new: an entry that brings up nothing returns the
    // screen that was there before.
    QMdiSubWindow *active = main.mdiArea()->currentSubWindow();
    if (!active) {
        fail(QStringLiteral("«%1» brought no screen forward").arg(captions.join(QStringLiteral(" > "))));
        return nullptr;
    }
    return active->widget();
}

bool menuShown(mdiMain &main, const QStringList &captions)
{
    // A disabled entry counts as not shown, because menuAction() returns nullptr for it as well.
    // The menus on the way are still told that they are about to open.
    return menuAction(main, captions, false) != nullptr;
}

// ---- commands, options and tabs

QAbstractButton *command(QWidget *scope, const QString &caption, bool enabled)
{
    // Exactly one match is accepted, since a click on one of two buttons with the same caption
    // would test a random one; commandNear() is for such screens. Passing `enabled` as false lets
    // a test fetch a disabled button and look at it.
    const QList<QAbstractButton *> found = buttonsCaptioned(scope, caption);
    if (found.size() != 1) {
        fail(QStringLiteral("%1 shown controls captioned «%2» in %3; shown: %4")
                 .arg(found.size())
                 .arg(caption, scope->objectName(), shownCommands(scope)));
        return nullptr;
    }
    if (enabled && !found.first()->isEnabled()) {
        fail(QStringLiteral("«%1» is disabled").arg(caption));
        return nullptr;
    }
    return found.first();
}

namespace {

// The gap between two controls on their window, 0 when they touch.
int gapBetween(QWidget *a, QWidget *b)
{
    // Both rectangles are taken to the coordinates of a's window, so `b` has to stand in that
    // window too. An axis on which they overlap adds 0. The result is the square of the distance,
    // which is enough for comparing: offsets of 3 and 4 give 9 + 16 = 25.
    QWidget *window = a->window();
    const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
    const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
    const int dx = std::max({0, ra.left() - rb.right(), rb.left() - ra.right()});
    const int dy = std::max({0, ra.top() - rb.bottom(), rb.top() - ra.bottom()});
    return dx * dx + dy * dy;
}

} // namespace

QAbstractButton *commandNear(QWidget *anchor, const QString &caption, bool enabled)
{
    // Climbs from the anchor through its parents and stops at the first one that contains a match,
    // so a button in the anchor's own group wins over one elsewhere on the screen, whatever their
    // distances.
    for (QWidget *w = anchor; w; w = w->parentWidget()) {
        QList<QAbstractButton *> found = buttonsCaptioned(w, caption);
        if (found.isEmpty())
            continue;
        if (found.size() > 1) {
            // Among controls of one group, the one standing closest.
            std::sort(found.begin(), found.end(), [anchor](QAbstractButton *a, QAbstractButton *b) {
                return gapBetween(anchor, a) < gapBetween(anchor, b);
            });
            // After sorting, a tie for the nearest place shows in the first two entries. The step
            // fails then, as the order of equal ones would be left to chance.
            if (gapBetween(anchor, found.at(0)) == gapBetween(anchor, found.at(1))) {
                fail(QStringLiteral("%1 controls captioned «%2» as near to %3")
                         .arg(found.size())
                         .arg(caption, anchor->objectName()));
                return nullptr;
            }
        }
        if (enabled && !found.first()->isEnabled()) {
            fail(QStringLiteral("«%1» is disabled").arg(caption));
            return nullptr;
        }
        return found.first();
    }
    fail(QStringLiteral("no control captioned «%1» near %2; shown: %3")
             .arg(caption, anchor->objectName(), shownCommands(anchor->window())));
    return nullptr;
}

QAbstractButton *option(QWidget *scope, const QString &caption, bool enabled)
{
    // The last argument restricts the search to check boxes and option buttons; otherwise the same
    // rules as in command() hold.
    const QList<QAbstractButton *> found = buttonsCaptioned(scope, caption, true);
    if (found.size() != 1) {
        fail(QStringLiteral("%1 shown options captioned «%2» in %3")
                 .arg(found.size())
                 .arg(caption, scope->objectName()));
        return nullptr;
    }
    if (enabled && !found.first()->isEnabled()) {
        fail(QStringLiteral("the option «%1» is disabled").arg(caption));
        return nullptr;
    }
    return found.first();
}

bool tick(QWidget *scope, const QString &optionCaption)
{
    // This is a plain click, so it turns a check box over from whatever state it had. Use shown()
    // first where the state before matters.
    return click(option(scope, optionCaption));
}

bool click(QAbstractButton *button)
{
    // A null button is accepted quietly, because the finder that returned it has already reported
    // the reason. That is what lets the calls below pass a finder's result straight on.
    if (!button)
        return false;
    activate(button);
    // `button` is not touched after this line: the click may close the window it stands in.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
    return true;
}

bool click(QWidget *scope, const QString &caption)
{
    return click(command(scope, caption));
}

bool clickNear(QWidget *anchor, const QString &caption)
{
    return click(commandNear(anchor, caption));
}

QAbstractButton *commandNamed(QWidget *scope, const QString &name, bool enabled)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *b : scope->findChildren<QAbstractButton *>(name))
        if (b->isVisible())
            found << b;
    if (found.size() != 1) {
        // Hidden controls do not count as found; they are looked up again just to let the message
        // say that the name exists but is not shown.
        const bool hidden = !scope->findChildren<QAbstractButton *>(name).isEmpty();
        fail(QStringLiteral("%1 shown controls named %2 in %3%4; shown: %5")
                 .arg(found.size())
                 .arg(name, scope->objectName(), hidden ? QStringLiteral(" (one hidden)") : QString(),
                      shownCommands(scope)));
        return nullptr;
    }
    if (enabled && !found.first()->isEnabled()) {
        fail(QStringLiteral("%1 («%2») is disabled").arg(name, captionOf(found.first())));
        return nullptr;
    }
    return found.first();
}

bool clickNamed(QWidget *scope, const QString &name)
{
    return click(commandNamed(scope, name));
}

bool clickNamedQuietly(QWidget *scope, const QString &name)
{
    // The button is looked up before the prompts are silenced, so a missing or disabled one is
    // reported as such.
    QAbstractButton *button = commandNamed(scope, name);
    if (!button)
        return false;
    // No answer queued: whatever comes up is recorded as unexpected.
    auto silence = std::make_unique<ScriptedPrompts>();
    click(button);
    if (silence->hadUnexpected()) {
        // A copy is taken, because the script that holds the prompt is gone before the message is
        // put together.
        const rowkit::Prompts::Prompt said = silence->unexpected().first();
        silence->acknowledgeUnexpected();
        silence.reset();
        fail(QStringLiteral("%1 was answered with «%2» (%3)").arg(name, said.text, said.title));
        return false;
    }
    return true;
}

QList<QWidget *> shownWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->isVisible())
            continue;
        // Popups and tooltips are left out, as they come and go by themselves. A screen in the
        // work area is no window of its own to Qt, so it is recognised by its frame, and the
        // widget inside the frame is returned.
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            out << w;
        else if (auto *sub = qobject_cast<QMdiSubWindow *>(w); sub && sub->widget())
            out << sub->widget();
    }
    return out;
}

QWidget *windowBroughtUpBy(const std::function<void()> &step)
{
    // Remembers what is visible, runs the step and compares. There is no wait afterwards, so the
    // window has to be up when `step` returns; a modal window that holds the step until it closes
    // is a case for WhenModalShows.
    QList<QWidget *> before;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    mdiMain *main = mdiMain::instance();
    QMdiSubWindow *activeBefore = main ? main->mdiArea()->activeSubWindow() : nullptr;
    step();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu *>(w) && w->isWindow()
            && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return w;
    // A new top-level window takes precedence. After that a change of the active sub window
    // counts, which includes a screen that was open before and has been brought forward.
    if (main) {
        QMdiSubWindow *active = main->mdiArea()->activeSubWindow();
        if (active && active != activeBefore)
            return active->widget();
    }
    return nullptr;
}

bool chooseTab(QWidget *scope, const QString &caption)
{
    // The first shown tab bar with the caption is used. A tab that is already in front passes too,
    // since what is checked after the click is the current index.
    for (QTabBar *bar : scope->findChildren<QTabBar *>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (plain(bar->tabText(i)) != plain(caption))
                continue;
            if (!bar->isTabEnabled(i) || !bar->isTabVisible(i)) {
                fail(QStringLiteral("the tab «%1» is disabled").arg(caption));
                return false;
            }
            activate(bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            if (bar->currentIndex() != i) {
                fail(QStringLiteral("the tab «%1» does not come forward").arg(caption));
                return false;
            }
            return true;
        }
    }
    // Reached when no shown bar has the caption; this pass collects the tabs for the message.
    QStringList tabs;
    for (QTabBar *bar : scope->findChildren<QTabBar *>())
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
            tabs << plain(bar->tabText(i));
    fail(QStringLiteral("no tab «%1»; tabs shown: %2").arg(caption, tabs.join(QStringLiteral(" | "))));
    return false;
}

// ---- fields

QWidget *field(QWidget *scope, const QString &caption)
{
    const QString wanted = plain(caption);
    QList<QWidget *> found;
    for (QLabel *label : scope->findChildren<QLabel *>()) {
        if (!label->isVisible() || plain(label->text()) != wanted)
            continue;
        // Two labels with the same text may lead to one control, which then has to count once, or
        // the check for a single field below would refuse it.
        if (QWidget *w = besideLabel(label); w && w->isVisible() && !found.contains(w))
            found << w;
    }
    // A frame is its own field, found by its title; shown() reads the chosen option from it.
    for (QGroupBox *frame : scope->findChildren<QGroupBox *>())
        if (frame->isVisible() && plain(frame->title()) == wanted)
            found << frame;
    if (found.size() != 1) {
        fail(QStringLiteral("%1 fields labelled «%2»; labels shown: %3")
                 .arg(found.size())
                 .arg(caption, shownLabels(scope)));
        return nullptr;
    }
    return found.first();
}

bool type(QWidget *box, const QString &text)
{
    if (!box)
        return false;
    // Refused up front, as keys sent to such a box would change nothing and the step would look as
    // if it had worked.
    if (!box->isEnabled() || (qobject_cast<QLineEdit *>(box) && qobject_cast<QLineEdit *>(box)->isReadOnly())) {
        fail(QStringLiteral("the box %1 takes no typing").arg(box->objectName()));
        return false;
    }
    activate(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The click may put the cursor into an inner widget, such as the line edit of a combo box, so
    // the keys go to the widget that has the focus. A focus anywhere else would send the text into
    // the wrong box.
    QWidget *target = QApplication::focusWidget();
    if (!target || (target != box && !box->isAncestorOf(target))) {
        fail(QStringLiteral("a click does not put the cursor into %1").arg(box->objectName()));
        return false;
    }
    // The old text is selected and deleted with keys, so an empty `text` clears the box. The Tab
    // at the end leaves the box, which lets the program run what it does when a field is left.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    sendText(target, text);
    QTest::keyClick(target, Qt::Key_Tab);
    settle();
    return true;
}

bool tabThrough(QWidget *box)
{
    if (!box)
        return false;
    // The tab the box stands on is brought forward first.
    for (QWidget *page = box; page; page = page->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stack, so it is the page's grandparent.
        // indexOf() gives -1 for a widget that is no page, and the loop moves on to the next
        // parent.
        auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
        const int index = tabs ? tabs->indexOf(page) : -1;
        if (index >= 0 && tabs->currentIndex() != index && !chooseTab(tabs, tabs->tabText(index)))
            return false;
    }
    if (!box->isVisible() || !box->isEnabled()) {
        fail(QStringLiteral("the box %1 is not there to enter").arg(box->objectName()));
        return false;
    }
    activate(box);
    // The focus is set with the reason Tab has, not by a click, so the program sees the box
    // entered from the keyboard.
    box->setFocus(Qt::TabFocusReason);
    settle();
    QWidget *target = QApplication::focusWidget();
    if (!target || (target != box && !box->isAncestorOf(target))) {
        fail(QStringLiteral("the focus does not come into %1").arg(box->objectName()));
        return false;
    }
    QTest::keyClick(target, Qt::Key_Tab);
    settle();
    // The focus can stay when the box's own check refuses to let it go, or when there is no other
    // control to receive it.
    if (box->hasFocus() || box->isAncestorOf(QApplication::focusWidget())) {
        fail(QStringLiteral("Tab does not leave %1").arg(box->objectName()));
        return false;
    }
    return true;
}

bool typeInto(QWidget *scope, const QString &caption, const QString &text)
{
    return type(field(scope, caption), text);
}

void keepPicture(QWidget *w, const QString &name)
{
    if (!w)
        return;
    // The folder is named after the test program: a program called tst_a keeps its pictures in
    // kelvandar-tst_a in the temporary folder. The whole window is taken, not just `w`. A picture
    // of the same name is overwritten, and a save that does not succeed does not fail the test.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString dir = QDir::temp().filePath(QStringLiteral("kelvandar-") + program);
    QDir().mkpath(dir);
    w->window()->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

bool choose(QComboBox *combo, const QString &entry)
{
    if (!combo)
        return false;
    if (!combo->isVisible() || !combo->isEnabled()) {
        fail(QStringLiteral("the list %1 is closed to the user").arg(combo->objectName()));
        return false;
    }
    // The list opened with a click (a list that fills itself as the box
    // takes the focus shows its entries then; on a box that takes typing the
    // click puts the cursor in it, and F4 opens the list); the entry read in
    // it, reached with the arrow keys and taken with Enter.
    activate(combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    // For a box that takes typing, 300 ms decide whether the click has opened the list already; F4
    // is sent after that, as on an open list it could close it again.
    QAbstractItemView *list = combo->view();
    if (combo->isEditable() && !waitUntil([list] { return list->isVisible(); }, 300))
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : combo, Qt::Key_F4);
    if (!waitUntil([list] { return list->isVisible(); }, kLongestWait)) {
        fail(QStringLiteral("the list of %1 does not open").arg(combo->objectName()));
        return false;
    }
    // An entry that matches as a whole is preferred, so "12" finds "12" even when "120" is in the
    // list too.
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (plain(combo->itemText(i)) == plain(entry))
            index = i;
    QString refusal;
    // Otherwise a part is enough if it fits one entry alone: with "12 - A" and "120 - B" in the
    // list, "120" takes the second, while "12" fits both and is refused.
    for (int i = 0; i < combo->count() && index < 0 && refusal.isEmpty(); ++i)
        if (combo->itemText(i).contains(entry)) {
            for (int j = i + 1; j < combo->count(); ++j)
                if (combo->itemText(j).contains(entry))
                    refusal = QStringLiteral("more than one entry of %1 holds «%2»").arg(combo->objectName(), entry);
            if (refusal.isEmpty())
                index = i;
        }
    if (index < 0 && refusal.isEmpty()) {
        QStringList entries;
        for (int i = 0; i < combo->count() && i < 20; ++i)
            entries << combo->itemText(i);
        refusal = QStringLiteral("the list %1 has no «%2»; it has: %3")
                      .arg(combo->objectName(), entry, entries.join(QStringLiteral(" | ")));
    }
    if (!refusal.isEmpty()) {
        // The open list is closed before the failure is reported, so that it does not lie over the
        // screen and catch the input of later steps.
        QTest::keyClick(list, Qt::Key_Escape);
        settle();
        fail(refusal);
        return false;
    }
    // Home gives a known starting point whatever was chosen before; entry 3 is then reached with
    // three presses of Down.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    // The box itself is asked in the end, as the program may refuse the choice or put another in
    // its place.
    if (combo->currentIndex() != index) {
        fail(QStringLiteral("«%1» was not taken in %2").arg(entry, combo->objectName()));
        return false;
    }
    return true;
}

bool chooseIn(QWidget *scope, const QString &caption, const QString &entry)
{
    QWidget *w = field(scope, caption);
    if (!w)
        return false;
    // A field may be found and still be no list, for instance a text box or a frame, and then
    // there are no entries to choose from.
    auto *combo = qobject_cast<QComboBox *>(w);
    if (!combo) {
        fail(QStringLiteral("«%1» is no list").arg(caption));
        return false;
    }
    return choose(combo, entry);
}

QString shown(QWidget *control)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        return e->text();
    if (auto *t = qobject_cast<QPlainTextEdit *>(control))
        return t->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(control))
        return c->currentText();
    if (auto *l = qobject_cast<QLabel *>(control))
        return l->text();
    // An option that is not ticked reads as an empty text, the same as a control of an unknown
    // kind.
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        return b->isChecked() ? plain(b->text()) : QString();
    if (auto *g = qobject_cast<QGroupBox *>(control)) {
        // A frame reads as the caption of its chosen option button, and as empty when none is
        // chosen.
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            if (r->isChecked())
                return plain(r->text());
        return {};
    }
    return {};
}

QString shownIn(QWidget *scope, const QString &caption)
{
    // An empty result can mean an empty box or a missing one; the missing one has already failed
    // the test in field().
    QWidget *w = field(scope, caption);
    return w ? shown(w) : QString();
}

// ---- grids

rowkit::Grid *gridWithColumn(QWidget *scope, const QString &caption)
{
    QList<rowkit::Grid *> found;
    for (rowkit::Grid *g : scope->findChildren<rowkit::Grid *>())
        if (g->isVisible() && columnOf(g, caption) >= 0)
            found << g;
    // Two grids with the same heading are refused instead of guessed between; the message lists
    // the headings of the shown grids, which helps to pick a column that tells them apart.
    if (found.size() != 1) {
        fail(QStringLiteral("%1 shown grids with a column «%2»; grids shown: %3")
                 .arg(found.size())
                 .arg(caption, shownHeadings(scope)));
        return nullptr;
    }
    return found.first();
}

int columnOf(rowkit::Grid *grid, const QString &caption)
{
    // The result is a column of the model. The grid's own methods count differently, which is why
    // callers convert it with gridColOf(). A miss gives -1 without failing the test, since
    // gridWithColumn() tries grid after grid with this.
    if (!grid || !grid->model())
        return -1;
    const QString wanted = plain(caption);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && plain(grid->model()->headerData(c, Qt::Horizontal).toString()) == wanted)
            return c;
    return -1;
}

int currentRow(rowkit::Grid *grid)
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

int rowCount(rowkit::Grid *grid)
{
    // Loads the remaining rows first, so the count covers the whole result and not just the part
    // fetched so far.
    grid->fetchAll();
    return grid->model()->rowCount();
}

int rowWith(rowkit::Grid *grid, const QString &caption, const QString &text)
{
    // Compares the text as the cell displays it, not the value behind it. A missing column and a
    // missing row both give -1 without a failure; passing that on as a row makes cellIndex()
    // report it.
    const int c = columnOf(grid, caption);
    if (c < 0)
        return -1;
    for (int r = 0; r < rowCount(grid); ++r)
        if (plain(grid->TextDisplay(grid->gridRowOf(r), grid->gridColOf(c))) == plain(text))
            return r;
    return -1;
}

QString cellText(rowkit::Grid *grid, int row, const QString &caption)
{
    const QModelIndex index = cellIndex(grid, row, caption);
    if (!index.isValid())
        return {};
    // The row and column of the model are turned into the grid's own numbering before the text is
    // asked for.
    return grid->TextDisplay(grid->gridRowOf(row), grid->gridColOf(index.column()));
}

QStringList columnTexts(rowkit::Grid *grid, const QString &caption)
{
    QStringList out;
    const int c = columnOf(grid, caption);
    // Fails on a missing column, unlike rowWith(), because an empty list would otherwise look like
    // a grid without rows.
    if (c < 0) {
        fail(QStringLiteral("the grid has no column headed «%1»").arg(caption));
        return out;
    }
    for (int r = 0; r < rowCount(grid); ++r)
        out << grid->TextDisplay(grid->gridRowOf(r), grid->gridColOf(c));
    return out;
}

bool clickCell(rowkit::Grid *grid, int row, const QString &caption)
{
    if (!grid)
        return false;
    const QModelIndex index = cellIndex(grid, row, caption);
    if (!index.isValid())
        return false;
    activate(grid);
    // A cell still open is confirmed with Enter first (an open list may lie
    // over the cell next to it).
    if (grid->activeEditor() && grid->currentIndex() != index) {
        QTest::keyClick(typingTarget(grid), Qt::Key_Return);
        settle();
    }
    // A cell outside the visible part has no rectangle to click on, so it is scrolled into view
    // before visualRect() is asked.
    grid->scrollTo(index);
    // A click on the cell already chosen opens it once the time for a
    // double click has passed.
    // (until then the cell takes no key).
    const bool editable =
        (index.flags() & Qt::ItemIsEditable) && grid->editTriggers() != QAbstractItemView::NoEditTriggers;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    settle();
    // On a busy machine the view's timer fires late: wait for the editor,
    // not for the interval alone.
    if (editable && !grid->activeEditor())
        waitUntil([grid] { return grid->activeEditor() != nullptr; },
                  QApplication::doubleClickInterval() + kLongestWait);
    // True means that the click was made. Whether the cell is open now is for the caller to ask,
    // as openCell() and typeInCell() do.
    return true;
}

bool doubleClickCell(rowkit::Grid *grid, int row, const QString &caption)
{
    if (!clickCell(grid, row, caption))
        return false;
    // The place is worked out again, as the first click may have scrolled the grid or changed its
    // rows.
    const QPoint at = grid->visualRect(cellIndex(grid, row, caption)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    return true;
}

bool typeInCell(rowkit::Grid *grid, int row, const QString &caption, const QString &text)
{
    if (!clickCell(grid, row, caption))
        return false;

    // An open editor still holds the old value, which is removed first. With no editor open, the
    // first character typed is expected to open one.
    if (grid->activeEditor()) {
        QWidget *box = typingTarget(grid);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
    }
    // The target is asked for anew with each character: the first may go to the grid and open the
    // editor, and the rest then have to go into that editor.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, typingTarget(grid), Qt::Key_unknown, QString(c), Qt::NoModifier);
    // If typing has opened no editor, the text went nowhere. The message carries the current cell
    // and the flags, which show whether another cell was current or the cell is read-only.
    if (!grid->activeEditor()) {
        const QModelIndex index = cellIndex(grid, row, caption);
        fail(QStringLiteral("the cell «%1» of row %2 takes no typing (current %3,%4, flags %5, visible %6)")
                 .arg(caption)
                 .arg(row)
                 .arg(grid->currentIndex().row())
                 .arg(grid->currentIndex().column())
                 .arg(int(index.flags()))
                 .arg(grid->visualRect(index).isValid()));
        return false;
    }
    QTest::keyClick(typingTarget(grid), Qt::Key_Return);
    settle();
    return true;
}

bool openCell(rowkit::Grid *grid, int row, const QString &caption)
{
    if (!clickCell(grid, row, caption))
        return false;
    // F2 is the keyboard's way to open a cell that the click did not open. A cell that stays
    // closed gives false without a message, so the callers add their own.
    if (!grid->activeEditor())
        QTest::keyClick(grid, Qt::Key_F2);
    return grid->activeEditor() != nullptr;
}

bool leaveCell(rowkit::Grid *grid)
{
    // Asked for before the key is sent, because the wait below needs to know which editor the
    // focus has to leave.
    QWidget *editor = grid->activeEditor();
    if (!editor) {
        fail(QStringLiteral("no cell of the grid is open"));
        return false;
    }
    QTest::keyClick(typingTarget(grid), Qt::Key_Return);
    settle();
    if (!waitUntil([editor] { return !editor->hasFocus() && !editor->isAncestorOf(QApplication::focusWidget()); },
                   kLongestWait)) {
        fail(QStringLiteral("Enter does not leave the open cell"));
        return false;
    }
    return true;
}

bool chooseInCell(rowkit::Grid *grid, int row, const QString &caption, const QString &entry)
{
    if (!openCell(grid, row, caption)) {
        fail(QStringLiteral("the cell «%1» of row %2 does not open").arg(caption).arg(row));
        return false;
    }
    // The cell's editor has to be the list itself; a cell that opens a text box is reported as
    // having no list.
    auto *combo = qobject_cast<QComboBox *>(grid->activeEditor());
    if (!combo) {
        fail(QStringLiteral("the cell «%1» opens no list").arg(caption));
        return false;
    }
    return choose(combo, entry);
}

QStringList cellListEntries(rowkit::Grid *grid, int row, const QString &caption)
{
    QStringList entries;
    auto *combo = openCell(grid, row, caption) ? qobject_cast<QComboBox *>(grid->activeEditor()) : nullptr;
    if (!combo) {
        fail(QStringLiteral("the cell «%1» of row %2 opens no list").arg(caption).arg(row));
        return entries;
    }
    // The cell is left open after reading. A later clickCell() on another cell of the grid
    // confirms it with Enter.
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

bool cellOffersPick(rowkit::Grid *grid, int row, const QString &caption)
{
    // A missing column or row still fails the test here. A cell that merely has no "..." gives
    // false, so a test can check that it is not offered.
    if (!cellIndex(grid, row, caption).isValid())
        return false;
    clickCell(grid, row, caption);
    if (!grid->activeEditor())
        QTest::keyClick(grid, Qt::Key_F2);
    return pickButtonOf(grid) != nullptr;
}

bool pickInCell(rowkit::Grid *grid, int row, const QString &caption, std::function<void(QWidget *)> inPicker)
{
    if (!openCell(grid, row, caption) || !pickButtonOf(grid)) {
        fail(QStringLiteral("the cell «%1» of row %2 offers no \"...\"").arg(caption).arg(row));
        return false;
    }
    if (!clickPick(pickButtonOf(grid), std::move(inPicker))) {
        // clickPick() has usually named the reason by then, and as fail() keeps the first message
        // this one shows only when there was none.
        fail(QStringLiteral("\"...\" of «%1» brought up no window").arg(caption));
        return false;
    }
    // The work in the picker returns nothing, so a failure inside it is noticed through the state
    // of the test. A test that had failed before gives false as well.
    return !QTest::currentTestFailed();
}

bool clickPick(QToolButton *button, std::function<void(QWidget *picker)> inPicker)
{
    if (!button) {
        fail(QStringLiteral("no \"...\" to press"));
        return false;
    }
    // The pick starts once the click is over, as the program has it.
    WhenModalShows picker(std::move(inPicker));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The window may come up while this wait handles events. If it runs a loop of its own, its
    // work is done inside that loop, and the wait goes on after the window has closed.
    if (!waitUntil([&picker] { return picker.isDone(); }, kLongestWait)) {
        fail(QStringLiteral("\"...\" brought up no window"));
        return false;
    }
    return !QTest::currentTestFailed();
}

bool tickRow(QWidget *scope, const QString &checkCaption, const QString &caption, const QString &text)
{
    const auto column = [](QTableView *view, const QString &heading) {
        // A twin of columnOf() for plain table views, which are not of the grid's type.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c)
                && plain(view->model()->headerData(c, Qt::Horizontal).toString()) == plain(heading))
                return c;
        return -1;
    };
    QTableView *list = nullptr;
    // The program's own grids are left out, although they may have the same headings, since their
    // cells are worked with clickCell() and its relatives.
    for (QTableView *v : scope->findChildren<QTableView *>())
        if (!qobject_cast<rowkit::Grid *>(v) && v->isVisible() && v->model() && column(v, checkCaption) >= 0
            && column(v, caption) >= 0)
            list = v;
    if (!list)
        return fail(QStringLiteral("no shown list with the columns «%1» and «%2»").arg(checkCaption, caption)), false;
    const int box = column(list, checkCaption), key = column(list, caption);
    int row = -1;
    for (int r = 0; r < list->model()->rowCount() && row < 0; ++r)
        if (plain(list->model()->index(r, key).data().toString()) == plain(text))
            row = r;
    if (row < 0)
        return fail(QStringLiteral("the list has no row «%1» under «%2»").arg(text, caption)), false;
    const QModelIndex index = list->model()->index(row, box);
    const auto ticked = [&index] { return index.data(Qt::CheckStateRole).toInt() == Qt::Checked; };
    activate(list);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    settle();
    // Where the click only chose the row, Space ticks the box. A box that was ticked before and
    // was cleared by the click is ticked again the same way, so the row ends up ticked in both
    // cases.
    if (!ticked()) {
        QTest::keyClick(list, Qt::Key_Space);
        settle();
    }
    if (!ticked())
        return fail(QStringLiteral("the box of «%1» stays unticked").arg(text)), false;
    return true;
}

void pressKey(QWidget *widget, int key)
{
    activate(widget);
    // With a cell open, the grid's keys belong to the editor; sent to the grid itself they would
    // miss it.
    QWidget *target = widget;
    if (auto *grid = qobject_cast<rowkit::Grid *>(widget))
        target = typingTarget(grid);
    QTest::keyClick(target, Qt::Key(key));
    settle();
}

// ---- windows that come up

struct WhenModalShows::State {
    std::function<void(QWidget *)> work;
    // Set when the window is found, before the work on it begins, so it does not tell that the
    // work has ended.
    bool done = false;
    QTimer poll;
};

WhenModalShows::WhenModalShows(std::function<void(QWidget *window)> work) : m_state(std::make_shared<State>())
{
    m_state->work = std::move(work);
    m_state->poll.setInterval(10);
    State *s = m_state.get();
    // The plain pointer is enough, as the timer is a member of State and cannot fire after State
    // is gone. A shared pointer kept in the connection would hold State, and with it the timer,
    // alive for ever.
    QObject::connect(&s->poll, &QTimer::timeout, [s] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the work starts: the work handles events itself, and another tick in the
        // middle of it would run it a second time on the same window.
        s->poll.stop();
        s->done = true;
        activate(modal);
        s->work(modal);
        // A window the work left open is closed as its close box does, so
        // that a failed step does not hang the test.
        if (modal->isVisible() && QTest::currentTestFailed())
            modal->close();
    });
    m_state->poll.start();
}

WhenModalShows::~WhenModalShows()
{
    // If no window came up, the work is dropped here and does not meet a window of a later step.
    m_state->poll.stop();
}

bool WhenModalShows::isDone() const
{
    return m_state->done;
}

QWidget *windowTitled(const QString &title)
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->isVisible() || plain(w->windowTitle()) != plain(title))
            continue;
        // A screen in the work area is recognised by its parent, the sub window. The sub window
        // itself is passed over even when it bears the same title, so callers get the screen.
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

bool maximize(QWidget *screen)
{
    // The frame with the title bar is the screen's parent. The cast gives nullptr for a screen
    // that stands outside the work area.
    auto *sub = screen ? qobject_cast<QMdiSubWindow *>(screen->parentWidget()) : nullptr;
    if (!sub) {
        fail(QStringLiteral("the screen is no window of the main window's work area"));
        return false;
    }
    // A double click on the title of a maximized window would restore it, so nothing is done here.
    if (sub->isMaximized())
        return true;
    activate(sub);
    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub);
    // The middle of the title bar: a window 600 wide with a bar 24 high is hit at 300, 12. The
    // lower limit of 1 keeps the point off the top edge when the style reports no height.
    const QPoint onTitle(sub->width() / 2, std::max(1, height / 2));
    // The pointer comes over the title bar first, as the user's hand does.
    QMouseEvent over(QEvent::MouseMove, QPointF(onTitle), sub->mapToGlobal(QPointF(onTitle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &over);
    QTest::mouseDClick(sub, Qt::LeftButton, Qt::NoModifier, onTitle);
    settle();
    if (!waitUntil([sub] { return sub->isMaximized(); }, kLongestWait)) {
        fail(QStringLiteral("a double click on the title bar does not maximize «%1»").arg(screen->windowTitle()));
        return false;
    }
    return true;
}

bool closeWindow(QWidget *screen)
{
    auto *sub = screen ? qobject_cast<QMdiSubWindow *>(screen->parentWidget()) : nullptr;
    if (!sub) {
        fail(QStringLiteral("the screen is no window of the main window's work area"));
        return false;
    }
    activate(sub);
    if (sub->isMaximized()) {
        // Its buttons stand in the main window's menu bar.
        auto *menus = sub->window()->findChild<QMenuBar *>();
        QWidget *buttons = nullptr;
        // The widget with these buttons is a private class of Qt with no header to cast to, so it
        // is found by its class name.
        for (QWidget *w : menus ? menus->findChildren<QWidget *>() : QList<QWidget *>())
            if (qstrcmp(w->metaObject()->className(), "QMdi::ControllerWidget") == 0 && w->isVisible())
                buttons = w;
        if (!buttons) {
            fail(QStringLiteral("the menu bar shows no buttons of the maximized «%1»").arg(screen->windowTitle()));
            return false;
        }
        QStyleOptionComplex controls;
        controls.initFrom(buttons);
        // The style places the close button among those named here, so the three of them are given
        // and not just the one that is clicked.
        controls.subControls = QStyle::SC_MdiCloseButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiMinButton;
        const QRect box =
            buttons->style()->subControlRect(QStyle::CC_MdiControls, &controls, QStyle::SC_MdiCloseButton, buttons);
        const QPointF at(box.center());
        QMouseEvent over(QEvent::MouseMove, at, buttons->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(buttons, &over);
        QTest::mouseClick(buttons, Qt::LeftButton, Qt::NoModifier, box.center());
        settle();
        return true;
    }
    // The style works out the close box from this description alone. The window's flags tell which
    // buttons the bar has and its state which form they take, so both have to match the real
    // window for the point to be right.
    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = sub->windowFlags();
    bar.titleBarState = sub->windowState();
    bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
    // An empty rectangle means that the style gives this window no close box; a click would land
    // in the corner of the window instead.
    if (!box.isValid()) {
        fail(QStringLiteral("«%1» has no close box").arg(screen->windowTitle()));
        return false;
    }
    // The pointer comes over the box first, as the user's hand does.
    const QPointF at(box.center());
    QMouseEvent over(QEvent::MouseMove, at, sub->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(sub, &over);
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, box.center());
    settle();
    // True means that the close box was clicked. The screen may still be open, for instance when
    // the program refuses to close it.
    return true;
}

} // namespace testsupport
