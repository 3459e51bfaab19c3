#pragma once
// The main window and its user for screen tests that open screens through
// the menus: per test a new main window, shown, at the unit of the site as
// after a login; real logins of demo users with the menus they get; after
// each test the super user again on a connection at the site, also after a
// test that failed as another user. The test opens the main connection for
// the super user in its initTestCase (openMainConnection).

#include "db/Key.h"

#include <QString>
#include <memory>

class QWidget;
class mdiMain;

namespace testsupport {

class TestDb;

class MainWindowLogin {
public:
    MainWindowLogin();
    ~MainWindowLogin();

    // Call from the test's init and cleanup; `site` is the identifier the
    // main connection was opened at.
    void init();
    void cleanup(const TestDb &db, const Key &site);

    // A real login of the demo user with the demo password, as the login
    // form makes it; the window's unit and menus as after it.
    void loginAs(int user);
    // The super user's menus on the connection of initTestCase, no login.
    void superUserMenus();

    mdiMain &main() { return *m_main; }
    // The screen a menu item brings forward; nullptr when the item is
    // missing or disabled.
    QWidget *open(const QString &item);

private:
    std::unique_ptr<mdiMain> m_main;
    bool m_loggedIn = false;
};

} // namespace testsupport
