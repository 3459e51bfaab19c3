#pragma once
// What screen tests set up around a test site: settings of their own, the
// main connection as the program opens it, and a real login.

#include "db/Key.h"
#include "db/ServerInfo.h"

#include <QString>
#include <memory>

class HelpWindow;
class mdiMain;
class QWidget;

namespace testsupport {

class TestDb;

// This test process's own per-user settings and start-up file: the settings
// test mode, an application name made unique by the process id, and the
// program's name "Kelvandar".
void isolateSettings(const QString &testName);

// gMainConnection on the site, defined as the program defines a new main
// connection (field dictionary, the neighbours' tables), and the session of
// `user` at the site `identifier` (user 55 is the super user). False with
// the reason in the connection's LastError when it cannot open.
bool openMainConnection(const TestDb &db, int user, Key identifier);
// The same on a site made elsewhere (the benchmarks' kept sites).
bool openMainConnection(const db::ServerInfo &server, int user, Key identifier);
// Closes it and clears the session.
void closeMainConnection();

// The program acts as `user` from now on, as after his login: the globals
// (gUserID, gIsSuperUser, gKeyFieldMode) and the main connection's session,
// which the procedures and write guards act for.
void actAs(int user);

// A real login of a demo user with the demo password, as the login form
// makes it, after closing the main connection; gKeyFieldMode as the main
// window sets it afterwards. Empty when it succeeded, else the prompts it
// put (a user of several locations is asked to choose one: not for him).
QString loginDemoUser(int user);
// As loginDemoUser; the super user (55, three locations) is not asked: the
// main connection opens at the current site and the program acts as him.
QString loginDemoUserAtSite(const TestDb &db, int user);
QString loginDemoUserAtSite(const db::ServerInfo &server, int user);

// A real login of `user` (loginDemoUserAtSite, the rights read afresh) and
// his main window, shown, its first-form timer stopped and the system read
// as after the login. Null with the reason in `failure` when the login fails.
std::unique_ptr<mdiMain> openMainWindowAs(const TestDb &db, int user, QString *failure);
std::unique_ptr<mdiMain> openMainWindowAs(const db::ServerInfo &server, int user, QString *failure);

// Triggers the main window's menu item as a user does and returns the screen
// it brought forward; nullptr when the item is missing or disabled.
QWidget *openMenuItem(mdiMain &main, const QString &item);
// True when the item is visible with every menu above it.
bool menuItemReachable(mdiMain &main, const QString &item);
// The help window that F1 brought up, nullptr when none is shown.
HelpWindow *shownHelpWindow();

// StartInfo.ini pointing the login at the site; removeStartInfo deletes the
// folder it was written in.
bool writeStartInfo(const TestDb &db);
bool writeStartInfo(const db::ServerInfo &server);
void removeStartInfo();

// The login component's encoded form of a typed password, as the command
// line and the login form hand it on; made now by the program's clock, so a
// command line takes it for the next few minutes.
QString encodedPassword(const QString &user, const QString &password);

} // namespace testsupport
