#include "support/MorningWorkstation.h"

#include "support/FirstPaint.h"
#include "support/MorningSaves.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ServerToday.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "shell/MainMenu.h"
#include "shell/QueryScreen.h"
#include "shell/mdiMain.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace bench::morning {

namespace {

// Screens a user leaves open while he goes on.
constexpr int kOpenScreens = 3;
// A read still running after this long is stopped, as the user's
// "انصراف" stops it; the morning has failed by far by then.
constexpr qint64 kCapMs = 120000;

// One line of the morning's record; texts with their blanks made single.
void say(const QString &line)
{
    std::printf("%s\n", line.simplified().toUtf8().constData());
    std::fflush(stdout);
}

// The events a command left, handled until none is left, or for at most
// 20 s: a screen whose events never settle (a window that keeps laying
// itself out) is timed at that and the morning goes on.
void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20000);
}

// A command timed from now: its first rows when a list new on the window
// paints them.
class Timing {
public:
    explicit Timing(QWidget *window) : m_painted(m_timer)
    {
        m_timer.start();
        m_painted.ignoreListsOf(window);
        m_painted.arm();
    }
    double elapsed() const { return m_timer.nsecsElapsed() / 1e9; }
    double firstRows() const { return m_painted.seconds(elapsed()); }

private:
    QElapsedTimer m_timer;
    FirstPaint m_painted;
};

QString seconds(double s)
{
    return QString::number(s, 'f', 3);
}

class Morning {
public:
    explicit Morning(const WorkstationPlan &plan) : m_plan(plan), m_random(plan.seed * 7919u + quint32(plan.index)) {}

    int run();

private:
    bool logIn();
    void chooseItems();
    void pause();
    void openScreen();
    void runReport();
    void saveDocument();
    void keepFewOpen();
    // What the user was told (and a dialog that opened) since the watch
    // began; empty when nothing.
    QString told() const;
    void startWatch();

    const WorkstationPlan &m_plan;
    QRandomGenerator m_random;
    testsupport::ScriptedPrompts m_prompts;
    std::unique_ptr<mdiMain> m_main;
    QStringList m_screens, m_reports;
    QString m_save;
    QString m_dialog;
    QTimer m_dialogs;
};

bool Morning::logIn()
{
    testsupport::isolateSettings(QStringLiteral("bench_busymorning_%1").arg(m_plan.index));
    if (!testsupport::writeStartInfo(m_plan.server)) {
        say(QStringLiteral("R refused login StartInfo.ini not written"));
        return false;
    }
    gIdentifier = m_plan.identifier;
    QString failure;
    m_main = testsupport::openMainWindowAs(m_plan.server, m_plan.user, &failure);
    if (!m_main) {
        say(QStringLiteral("R refused login %1").arg(failure));
        return false;
    }
    m_main->resize(1366, 768);
    return true;
}

// The user's screens and reports: the menu items that open a screen and
// that his menus show him; the reports are those of "گزارش ها".
void Morning::chooseItems()
{
    bool inReports = false;
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        if (e.kind == MainMenu::Kind::Menu)
            inReports = e.name == QStringLiteral("mnuGozareshha");
        if (e.kind != MainMenu::Kind::Item || e.form.isEmpty() || !testsupport::menuItemReachable(*m_main, e.name))
            continue;
        (inReports ? m_reports : m_screens) << e.name;
    }
    m_save = saveOf(m_plan.user);
}

void Morning::pause()
{
    const double s = m_plan.pauseMin + (m_plan.pauseMax - m_plan.pauseMin) * m_random.generateDouble();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < qint64(s * 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

void Morning::startWatch()
{
    m_prompts.clear();
    m_dialog.clear();
}

QString Morning::told() const
{
    QStringList all = m_prompts.texts();
    if (!m_dialog.isEmpty())
        all << QStringLiteral("a dialog opened: ") + m_dialog;
    return all.join(QStringLiteral(" / ")).simplified().left(300);
}

void Morning::keepFewOpen()
{
    QList<QMdiSubWindow *> open = m_main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    while (open.size() > kOpenScreens) {
        open.takeFirst()->close();
        settle();
    }
}

void Morning::openScreen()
{
    const QString item = m_screens.at(int(m_random.bounded(int(m_screens.size()))));
    say(QStringLiteral("doing screen %1").arg(item));
    startWatch();
    const Timing timing(m_main.get());
    QWidget *screen = testsupport::openMenuItem(*m_main, item);
    settle();
    const double first = timing.firstRows();
    const QString message = told();
    if (!message.isEmpty() && refusedBySite(message)) {
        say(QStringLiteral("R refused screen:%1 %2").arg(item, message));
    } else if (!screen || !message.isEmpty()) {
        // A screen that asks something or opens a window at once is not a
        // list to time: it is left out of this workstation's morning.
        say(QStringLiteral("R dropped %1 %2").arg(item, screen ? message : QStringLiteral("no screen opened")));
        m_screens.removeAll(item);
    } else {
        say(QStringLiteral("R screen %1 %2").arg(item, seconds(first)));
    }
    keepFewOpen();
}

void Morning::runReport()
{
    const QString item = m_reports.at(int(m_random.bounded(int(m_reports.size()))));
    say(QStringLiteral("doing report %1").arg(item));
    startWatch();
    auto *report = qobject_cast<QueryScreen *>(testsupport::openMenuItem(*m_main, item));
    settle();
    if (!report || !told().isEmpty()) {
        // Not a report of the query-screen frame (an options window of its
        // own): opened as a screen instead from now on.
        const QString message = told();
        if (!message.isEmpty() && refusedBySite(message))
            say(QStringLiteral("R refused report:%1 %2").arg(item, message));
        m_reports.removeAll(item);
        if (report)
            say(QStringLiteral("R dropped %1 %2").arg(item, message));
        else
            m_screens << item;
        keepFewOpen();
        return;
    }
    if (report->FDateCtrl)
        report->FDateCtrl->SetValue(m_plan.yearFirst);
    if (report->TDateCtrl)
        report->TDateCtrl->SetValue(m_plan.yearLast);
    startWatch();
    const Timing timing(m_main.get());
    const bool shown = report->cmdOk_Click();
    settle();
    const double first = timing.firstRows();
    QString message = told();
    int rows = 0;
    if (shown && message.isEmpty() && report->Viewer) {
        report->Viewer->Grid()->fetchAll();
        settle();
        rows = report->Viewer->Grid()->model()->rowCount();
        message = told();
    }
    const double last = timing.elapsed();
    if (!message.isEmpty() && refusedBySite(message)) {
        say(QStringLiteral("R refused report:%1 %2").arg(item, message));
    } else if (!shown || !message.isEmpty()) {
        say(QStringLiteral("R dropped %1 %2").arg(item, message.isEmpty() ? QStringLiteral("not shown") : message));
        m_reports.removeAll(item);
    } else {
        say(QStringLiteral("R report %1 %2 %3 %4").arg(item, seconds(first), seconds(last)).arg(rows));
    }
    keepFewOpen();
}

void Morning::saveDocument()
{
    Desk desk;
    desk.user = m_plan.user;
    desk.unit = gKelvandarSN;
    desk.site = gIdentifier;
    QElapsedTimer t;
    t.start();
    Saved saved;
    try {
        db::Database &d = gMainConnection->db();
        desk.today = db::serverToday(d);
        saved = save(m_save, d, desk, m_random);
    } catch (const db::DbError &e) {
        saved = {false, e.refusal(), e.message(), false};
    }
    const QString what = QString(m_save).replace(u' ', u'_');
    if (saved.nothingToDo)
        say(QStringLiteral("R idle %1 %2").arg(what, saved.message));
    else if (saved.ok)
        say(QStringLiteral("R save %1 %2").arg(what, seconds(t.nsecsElapsed() / 1e9)));
    else if (byTheRules(saved.kind))
        say(QStringLiteral("R ruled %1 %2").arg(what, saved.message));
    else
        say(QStringLiteral("R refused save:%1 %2").arg(what, saved.message));
}

int Morning::run()
{
    if (!logIn()) {
        m_prompts.acknowledgeUnexpected();
        say(QStringLiteral("done"));
        return 0;
    }
    // A read runs on to the cap (the morning measures the wait, it does not
    // give up on it); a dialog a screen opens modally is closed and noted.
    db::Database::setSlowReadWatcher([](qint64 elapsedMs) { return elapsedMs < kCapMs; }, {}, 200);
    QObject::connect(&m_dialogs, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_dialog = modal->objectName().isEmpty() ? modal->windowTitle() : modal->objectName();
            modal->close();
        }
    });
    m_dialogs.start(500);
    chooseItems();
    say(QStringLiteral("ready %1 %2 %3").arg(m_plan.user).arg(m_screens.size()).arg(m_reports.size()));
    std::string go;
    std::getline(std::cin, go);
    if (go != "go") {
        m_prompts.acknowledgeUnexpected();
        say(QStringLiteral("done"));
        return 0;
    }
    for (int action = 0; action < m_plan.actions; ++action) {
        pause();
        const int dice = int(m_random.bounded(100));
        if (!m_save.isEmpty() && dice < 25)
            saveDocument();
        else if (!m_reports.isEmpty() && dice < 50)
            runReport();
        else if (!m_screens.isEmpty())
            openScreen();
    }
    m_dialogs.stop();
    m_main->mdiArea()->closeAllSubWindows();
    settle();
    db::Database::setSlowReadWatcher({}, {});
    m_prompts.acknowledgeUnexpected();
    m_main.reset();
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    say(QStringLiteral("done"));
    return 0;
}

} // namespace

bool refusedBySite(const QString &message)
{
    for (const QString &fragment :
         {QStringLiteral("همين اطلاعات را تغيير مي دهد"), db::DbError::noConnectionMessage(db::Engine::PostgreSQL),
          db::DbError::noConnectionMessage(db::Engine::SQLite), db::DbError::outcomeUnknownMessage(),
          db::DbError::cancelledMessage(), QStringLiteral("در دست كار ديگري"),
          QStringLiteral("عمل در پايگاه داده انجام نشد")})
        if (message.contains(fragment))
            return true;
    return false;
}

int runWorkstation(const WorkstationPlan &plan)
{
    Morning morning(plan);
    return morning.run();
}

} // namespace bench::morning
