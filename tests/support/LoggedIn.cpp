/*
 * Drives one test site through a whole test program: the constructor makes the database and its
 * start file, loginAs swaps in a main window for a user, and the destructor takes it all down.
 * Each window is dropped through closeWindow, so its screens close before it does.
 */
#include "support/LoggedIn.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"

#include "shell/mdiMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

namespace testsupport {

void closeScreensOf(mdiMain &main)
{
    ScriptedPrompts prompts;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) {
        sub->close();
        // close() can be refused or merely hide the sub-window, so it is deleted outright.
        delete sub;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            w->close();
    // Widgets that delete themselves on close are only queued for it; the queue is emptied here so
    // that none outlives this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompts.acknowledgeUnexpected();
}

LoggedIn::LoggedIn(const QString &testName, bool withDemoData)
{
    // The login is the tests' own: no login form, no command line login.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    isolateSettings(testName);
    m_db = std::make_unique<TestDb>(withDemoData);
    if (!writeStartInfo(*m_db))
        QTest::qFail("the start file could not be written", __FILE__, __LINE__);
}

LoggedIn::~LoggedIn()
{
    // The window goes while its connection and database still exist; the database goes last.
    closeWindow();
    closeMainConnection();
    removeStartInfo();
    m_db.reset();
}

bool LoggedIn::loginAs(int user)
{
    // Dropped before the attempt, so a failed login leaves no window rather than the previous
    // user's.
    closeWindow();
    QString failure;
    // A question the login or the window's start puts is not the test's.
    ScriptedPrompts prompts;
    m_main = openMainWindowAs(*m_db, user, &failure);
    prompts.acknowledgeUnexpected();
    if (!m_main) {
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void LoggedIn::closeScreens()
{
    if (m_main)
        closeScreensOf(*m_main);
}

void LoggedIn::closeWindow()
{
    closeScreens();
    m_main.reset();
}

QVariant LoggedIn::value(const QString &sql, const QVariantList &params) const
{
    return m_db->main().scalar(sql, params);
}

QWidget *LoggedIn::open(const QString &item) const
{
    return m_main ? openMenuItem(*m_main, item) : nullptr;
}

} // namespace testsupport
