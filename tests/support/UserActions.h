#pragma once
// Driving the program as a user does, for the tests that walk the firm's
// roads from end to end. The program is started and logged into through its
// login form; a menu item is chosen by its captions from the menu bar down;
// a command, a field, a tab or a grid is found by what the user reads on or
// beside it; text is typed key by key (Persian letters too), a combo's list
// is opened and an entry clicked, a grid's cell is clicked, typed into and
// its "..." pressed; the window a command brings up (a picker) is worked
// before it closes. Nothing here calls a screen's own functions: every step
// is a click or a key press on a control the user sees and may use.
//
// A step that cannot be done (the control missing, hidden, disabled, or
// more than one of its caption) fails the running test with what was looked
// for and returns false or nullptr: the caller returns when
// QTest::currentTestFailed() (or uses the ROAD_STEP macro below).
//
// Message boxes are not windows here: the scripted answerer
// (ScriptedPrompts) answers them, as the user's answers to the questions.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QToolButton;
class mdiMain;

namespace rowkit {
class Grid;
}

namespace testsupport {

class TestDb;

// Fails the running test with `message` unless `step` holds, and returns
// from the test function.
#define ROAD_STEP(step)                                                                                                \
    do {                                                                                                               \
        if (!(step)) {                                                                                                 \
            if (!QTest::currentTestFailed())                                                                           \
                QTest::qFail(#step, __FILE__, __LINE__);                                                               \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

// The program as one workstation runs it: started (the system object, the
// main window with no command line), then logged into through the login
// form that comes up by itself, and closed again as the user closes the
// main window. One at a time per test process.
class Program {
public:
    explicit Program(const TestDb &db);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Starts the program and logs in: the user number typed and Enter, the
    // password typed and Enter. A user of several locations picks the one
    // whose row shows `location` (the first when empty). False (the test
    // failed) when the main window does not show the user's menus after it.
    bool start(int user, const QString &password = QStringLiteral("1234"), const QString &location = {});
    // Closes the main window as the user does; its screens close first.
    void close();

    mdiMain *main() const { return m_main.get(); }
    // The screen in front (the active sub-window's), or nullptr.
    QWidget *activeScreen() const;

private:
    const TestDb &m_db;
    std::unique_ptr<mdiMain> m_main;
};

// ---- menus ----
// Chooses the item reached through `captions` from the menu bar down (each
// caption as the menu shows it, blanks around it not counting); every level
// must be shown and enabled. The screen it brought forward, else nullptr.
QWidget *chooseMenu(mdiMain &main, const QStringList &captions);
// Whether the item reached through `captions` is shown, with every level
// above it.
bool menuShown(mdiMain &main, const QStringList &captions);

// ---- commands, options and tabs ----
// The command button captioned `caption` (its text, '&' and blanks around
// it not counting; a button showing only its picture by its tooltip) among
// the shown controls inside `scope`: exactly one must match. `enabled`: it
// must also be enabled.
QAbstractButton *command(QWidget *scope, const QString &caption, bool enabled = true);
// The one nearest `anchor`: the smallest group of controls around `anchor`
// that holds one such control (the "جديد" beside a grid).
QAbstractButton *commandNear(QWidget *anchor, const QString &caption, bool enabled = true);
// Clicks it with the mouse.
bool click(QWidget *scope, const QString &caption);
bool clickNear(QWidget *anchor, const QString &caption);
bool click(QAbstractButton *button);
// The button, check box or option button whose name (its object name) is
// `name` among the shown controls inside `scope`, for a screen test that
// knows the screen's controls by name: exactly one must match. `enabled`: it
// must also be enabled.
QAbstractButton *commandNamed(QWidget *scope, const QString &name, bool enabled = true);
// Clicks it with the mouse (a check box changes and says so as the user's
// click does).
bool clickNamed(QWidget *scope, const QString &name);
// Clicks it, and the program asks nothing and says nothing in answer: false
// (the test failed) when a message box, input prompt or file dialog came up.
bool clickNamedQuietly(QWidget *scope, const QString &name);
// The window the step brought up: the top-level window shown after it that
// was not shown before, else the screen of the sub-window it made active;
// nullptr when none.
QWidget *windowBroughtUpBy(const std::function<void()> &step);
// Every shown window, top-level or in a work area (in no set order).
QList<QWidget *> shownWindows();
// Those of them that are a Form (a screen brought forward again is one of
// them, not a second).
template<class Form>
QList<Form *> shownWindowsOf()
{
    QList<Form *> out;
    for (QWidget *w : shownWindows())
        if (auto *form = qobject_cast<Form *>(w))
            out << form;
    return out;
}
// The window of kind Form that a click on the command named `name` inside
// `scope` brought up (one not shown before); nullptr when none came up (the
// test failed when the command is not there to click).
template<class Form>
Form *broughtUpByClickOn(QWidget *scope, const QString &name)
{
    const QList<Form *> before = shownWindowsOf<Form>();
    clickNamed(scope, name);
    for (Form *form : shownWindowsOf<Form>())
        if (!before.contains(form))
            return form;
    return nullptr;
}
// The check box or option button captioned `caption` inside `scope`, and a
// click on it.
QAbstractButton *option(QWidget *scope, const QString &caption, bool enabled = true);
bool tick(QWidget *scope, const QString &optionCaption);
// Brings forward the tab captioned `caption` of a tab bar inside `scope`.
bool chooseTab(QWidget *scope, const QString &caption);

// ---- fields ----
// The input control the label `caption` stands beside (its buddy, its form
// row's field, or the control after it in its grid or row), among the shown
// labels inside `scope`.
QWidget *field(QWidget *scope, const QString &caption);
// Clicks into the box, selects what it holds, types `text` key by key and
// leaves the box with Tab.
bool type(QWidget *box, const QString &text);
bool typeInto(QWidget *scope, const QString &caption, const QString &text);
// The focus brought into the box as Tab brings it, and Tab pressed there:
// a user passing through the box without typing (what the box does on
// entering and leaving runs). False (the test failed) when the box cannot
// take the focus or keeps it.
bool tabThrough(QWidget *box);
// Opens the combo's list with a click (and F4 on a combo that takes
// typing) and takes the entry reading `entry` (exactly, else the one entry
// holding it).
bool choose(QComboBox *combo, const QString &entry);

// Keeps a picture of the window around w in the temporary folder of this test
// program (kelvandar-<program>/<name>.png), for a person looking into a
// failed walk.
void keepPicture(QWidget *w, const QString &name);
bool chooseIn(QWidget *scope, const QString &caption, const QString &entry);
// What a control shows: a box's text, a combo's current entry, a label's
// text, a check box's or option's caption when checked ("" when not).
QString shown(QWidget *control);
QString shownIn(QWidget *scope, const QString &caption);

// ---- grids ----
// The shown grid inside `scope` with a shown column headed `caption`.
rowkit::Grid *gridWithColumn(QWidget *scope, const QString &caption);
// The model column headed `caption` (shown), -1 when none.
int columnOf(rowkit::Grid *grid, const QString &caption);
// Data rows of the grid (model numbering), every waiting row loaded; a
// grid edited in place counts its entry line below them too.
int rowCount(rowkit::Grid *grid);
// The row the grid shows as current (a row being added, once "جديد" began
// it); -1 when none.
int currentRow(rowkit::Grid *grid);
// The first data row whose cell under `caption` shows `text`; -1 when none.
int rowWith(rowkit::Grid *grid, const QString &caption, const QString &text);
// What the cell shows.
QString cellText(rowkit::Grid *grid, int row, const QString &caption);
// Every cell of the column, top to bottom.
QStringList columnTexts(rowkit::Grid *grid, const QString &caption);
// Clicks the cell (scrolled into sight first).
bool clickCell(rowkit::Grid *grid, int row, const QString &caption);
bool doubleClickCell(rowkit::Grid *grid, int row, const QString &caption);
// Clicks the cell, types `text` key by key and presses Enter.
bool typeInCell(rowkit::Grid *grid, int row, const QString &caption, const QString &text);
// Clicks the cell and opens it for editing (F2 when the click did not);
// false when no editor opened.
bool openCell(rowkit::Grid *grid, int row, const QString &caption);
// Confirms the open cell with Enter, as the user leaves it: its box gives
// the focus back to the grid. False (the test failed) when no cell is open
// or its box keeps the focus.
bool leaveCell(rowkit::Grid *grid);
// Clicks the cell, opens it (F2 when a click did not) and chooses `entry` in
// the list the cell opens.
bool chooseInCell(rowkit::Grid *grid, int row, const QString &caption, const QString &entry);
// Clicks the cell, opens it (F2 when a click did not) and reads what the
// list it opens offers, entry by entry (the list left open); fails the test
// when the cell opens no list.
QStringList cellListEntries(rowkit::Grid *grid, int row, const QString &caption);
// Clicks the cell, opens it (F2 when a click did not) and presses its
// "..." button; `inPicker` works the window that comes up before it closes.
// False when the cell offers no "...".
bool pickInCell(rowkit::Grid *grid, int row, const QString &caption, std::function<void(QWidget *picker)> inPicker);
// Presses a cell's "..." button (its editor open) and waits while the window
// it brings up is worked by `inPicker` and closed; false (the test failed)
// when no window came up.
bool clickPick(QToolButton *button, std::function<void(QWidget *picker)> inPicker);
// Whether the cell, once clicked and opened, offers "...".
bool cellOffersPick(rowkit::Grid *grid, int row, const QString &caption);
// In a plain list of check boxes (not a data grid): ticks the box under
// `checkCaption` of the row whose cell under `caption` reads `text`, with a
// click on the row's box cell and the space bar when the click alone did
// not; false (the test failed) when no such shown list or row, or the box
// stays unticked.
bool tickRow(QWidget *scope, const QString &checkCaption, const QString &caption, const QString &text);
// Presses a key in the grid (Enter, Escape, F2...).
void pressKey(QWidget *widget, int key);

// Lets the program work (its events handled in order) until `done` holds
// or `ms` pass; false on the time out.
bool waitUntil(const std::function<bool()> &done, int ms);

// ---- windows that come up ----
// Runs `work` on the modal window that the next step brings up, while it is
// open; isDone() says whether it came.
class WhenModalShows {
public:
    explicit WhenModalShows(std::function<void(QWidget *window)> work);
    ~WhenModalShows();
    bool isDone() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The shown top-level or sub-window whose title reads `title` (blanks
// around it not counting); nullptr when none.
QWidget *windowTitled(const QString &title);
// Maximizes the screen's window as the user does, with a double click on
// its title bar; false (the test failed) when it did not grow.
bool maximize(QWidget *screen);
// Closes the screen's window as the user does, with a click on the close box
// of its title bar (on the menu bar while it is maximized); false (the test failed) when the screen is no window of
// the work area. Whether it closed is the caller's to see.
bool closeWindow(QWidget *screen);

} // namespace testsupport
