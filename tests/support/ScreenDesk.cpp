/*
 * Ties a test database, a logged-in main window and the global main connection into one lifetime.
 * The desk must outlive the pointers it hands out.
 */
#include "support/ScreenDesk.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "shell/mdiMain.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace testsupport {

ScreenDesk::ScreenDesk() = default;

ScreenDesk::~ScreenDesk()
{
    close();
}

bool ScreenDesk::open(const QString &testName, int user, QString *failure)
{
    isolateSettings(testName);
    m_db = std::make_unique<TestDb>();
    ScriptedPrompts prompts;
    m_main = openMainWindowAs(*m_db, user, failure);
    prompts.acknowledgeUnexpected();
    return m_main != nullptr;
}

void closeScreensOf(mdiMain &main)
{
    ScriptedPrompts prompts;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) {
        sub->close();
        // close() may be refused or merely hide the sub-window, so it is deleted outright;
        // subWindowList() returned a copy.
        delete sub;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible())
            w->close();
    // Widgets deleted on close wait for the event loop; this destroys them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompts.acknowledgeUnexpected();
}

void ScreenDesk::closeScreens()
{
    if (m_main)
        closeScreensOf(*m_main);
}

void ScreenDesk::close()
{
    // Lets the destructor follow an explicit close().
    if (!m_db)
        return;
    m_main.reset();
    closeMainConnection();
    m_db.reset();
}

} // namespace testsupport
