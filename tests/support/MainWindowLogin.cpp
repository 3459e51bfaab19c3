/*
 * Gives each test a fresh main window and afterwards returns to user 55. init comes first, because
 * loginAs, superUserMenus and open use m_main unchecked.
 */
#include "support/MainWindowLogin.h"

#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QtTest>

namespace testsupport {

MainWindowLogin::MainWindowLogin() = default;
// Defined here because unique_ptr needs the complete mdiMain to delete it.
MainWindowLogin::~MainWindowLogin() = default;

void MainWindowLogin::init()
{
    m_main = std::make_unique<mdiMain>();
    m_main->tmrFirstForm.stop();
    m_main->show();
    m_main->GetSystemSN();
}

void MainWindowLogin::cleanup(const TestDb &db, const Key &site)
{
    m_main.reset();
    mdlUserspj::ClearAccessRows();
    if (m_loggedIn) {
        // Cleared before the check, since QVERIFY2 leaves the method on failure.
        m_loggedIn = false;
        QVERIFY2(openMainConnection(db, 55, site), qPrintable(gMainConnection->LastError()));
    }
    actAs(55);
}

void MainWindowLogin::loginAs(int user)
{
    // Set before the login is tried, so that cleanup reopens the main connection after a failed
    // login too.
    m_loggedIn = true;
    const QString failure = loginDemoUser(user);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_main->GetSystemSN();
    mdlTemplate::SetUserID(gUserID);
    m_main->EnableMenus();
}

void MainWindowLogin::superUserMenus()
{
    mdlTemplate::SetUserID(55);
    m_main->EnableMenus();
}

QWidget *MainWindowLogin::open(const QString &item)
{
    return openMenuItem(*m_main, item);
}

} // namespace testsupport
