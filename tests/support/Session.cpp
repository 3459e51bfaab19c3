/*
 * Brings the program's global state to where a login leaves it, without the login form, and takes
 * it down again. Demo users go through mdlUserspj::Login, while user 55 gets a connection opened
 * directly and the globals set by hand. Both ways begin by closing the previous main connection,
 * which also clears the user and the site. The rest drives menus and writes the start-up file that
 * a login reads.
 */
#include "support/Session.h"

#include "support/TestDb.h"

#include "framework/FieldDictionary.h"
#include "framework/Globals.h"
#include "framework/TableDictionary.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/rowkit/Connection.h"
#include "shell/HelpWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

namespace testsupport {

void isolateSettings(const QString &testName)
{
    QStandardPaths::setTestModeEnabled(true);
    // Test "desk" in process 4711 runs as "desk_4711", so parallel runs keep apart whatever is
    // stored under the application name.
    QCoreApplication::setApplicationName(QStringLiteral("%1_%2").arg(testName).arg(QCoreApplication::applicationPid()));
    gExeName = QStringLiteral("Kelvandar");
}

bool openMainConnection(const TestDb &db, int user, Key identifier)
{
    return openMainConnection(db.server(), user, identifier);
}

bool openMainConnection(const db::ServerInfo &server, int user, Key identifier)
{
    // Clears gUserID, gIsSuperUser and gIdentifier too; they stay cleared when the open below
    // fails.
    closeMainConnection();
    gMainConnection =
        new rowkit::Connection(server.serverText(), QStringLiteral("Kelvandar"), server.user, server.password);
    // The failed connection stays in gMainConnection so that the caller can read its LastError.
    if (!gMainConnection->OpenConnection())
        return false;
    DefineFieldDictionary(*gMainConnection);
    DefineTableDictionary(*gMainConnection);
    mdlKelvandar::DefineNeighbourTables(*gMainConnection);
    gUserID = user;
    gIsSuperUser = IsSuperUser(user);
    gKeyFieldMode = gIsSuperUser ? 0 : 1;
    gIdentifier = identifier;
    gMainConnection->SetSession(db::Session{user, gCompanyID, gSystemLocationSN});
    return true;
}

// The program makes its system object before the login form opens.
static bool makeSystemObject()
{
    // An existing system object is kept, so repeated logins in one process share it.
    return gTemplate || mdlTemplate::CreateTemplate();
}

void actAs(int user)
{
    gUserID = user;
    gIsSuperUser = IsSuperUser(user);
    gKeyFieldMode = gIsSuperUser ? 0 : 1;
    if (gMainConnection)
        gMainConnection->SetSession(db::Session{user, gCompanyID, gSystemLocationSN});
}

QString loginDemoUserAtSite(const TestDb &db, int user)
{
    return loginDemoUserAtSite(db.server(), user);
}

QString loginDemoUserAtSite(const db::ServerInfo &server, int user)
{
    if (user != 55)
        return loginDemoUser(user);
    if (!makeSystemObject())
        return QStringLiteral("the system object could not be made");
    // Read first, because openMainConnection resets gIdentifier before setting it to the site it
    // was given.
    const Key site = gIdentifier;
    if (!openMainConnection(server, 55, site))
        return gMainConnection ? gMainConnection->LastError() : QStringLiteral("no connection");
    actAs(55);
    return {};
}

std::unique_ptr<mdiMain> openMainWindowAs(const TestDb &db, int user, QString *failure)
{
    return openMainWindowAs(db.server(), user, failure);
}

std::unique_ptr<mdiMain> openMainWindowAs(const db::ServerInfo &server, int user, QString *failure)
{
    mdlUserspj::ClearAccessRows();
    *failure = loginDemoUserAtSite(server, user);
    // An empty text means success throughout these login functions; `failure` itself must not be
    // null.
    if (!failure->isEmpty())
        return nullptr;
    auto main = std::make_unique<mdiMain>();
    // A timer fires only while events are processed, so it is stopped ahead of the calls below.
    main->tmrFirstForm.stop();
    main->GetSystemSN();
    main->show();
    return main;
}

QString loginDemoUser(int user)
{
    closeMainConnection();
    if (!makeSystemObject())
        return QStringLiteral("the system object could not be made");
    // No answers are queued, so a prompt put by the login is dismissed instead of blocking the
    // test, and its text becomes the reason returned.
    ScriptedPrompts prompts;
    const bool ok = mdlUserspj::Login(mdlUserspj::ApplicationNo, QString::number(user),
                                      encodedPassword(QString::number(user), QStringLiteral("1234")));
    prompts.acknowledgeUnexpected();
    // The user is compared as well, so a login that reports success but leaves another user in
    // gUserID counts as failed.
    if (!ok || gUserID != user)
        return QStringLiteral("login of %1 failed: %2").arg(user).arg(prompts.texts().join(u" / "));
    gKeyFieldMode = gIsSuperUser ? 0 : 1;
    return {};
}

HelpWindow *shownHelpWindow()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *h = qobject_cast<HelpWindow *>(w); h && h->isVisible())
            return h;
    return nullptr;
}

QWidget *openMenuItem(mdiMain &main, const QString &item)
{
    QAction *a = main.menuControl(item);
    if (!a || !a->isEnabled())
        return nullptr;
    // Runs the item's handlers before returning. An item that opens no screen leaves the earlier
    // one active, and that one is returned.
    a->trigger();
    QMdiSubWindow *active = main.mdiArea()->activeSubWindow();
    return active ? active->widget() : nullptr;
}

bool menuItemReachable(mdiMain &main, const QString &item)
{
    // A std::function, because the search calls itself for each submenu. Visibility is tested
    // before the name, so a hidden menu hides everything below it; a disabled item still counts as
    // reachable.
    std::function<bool(const QList<QAction *> &)> find = [&](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (!a->isVisible())
                continue;
            if (a->objectName() == item || (a->menu() && find(a->menu()->actions())))
                return true;
        }
        return false;
    };
    return find(main.menuBar()->actions());
}

void closeMainConnection()
{
    mdlKelvandar::CloseConnection(gMainConnection);
    // gKeyFieldMode is not reset here; the next successful login or openMainConnection sets it.
    gUserID = 0;
    gIsSuperUser = false;
    gIdentifier = Key();
}

bool writeStartInfo(const TestDb &db)
{
    return writeStartInfo(db.server());
}

bool writeStartInfo(const db::ServerInfo &server)
{
    const QString ini = mdlKelvandar::StartInfoPath();
    // QFile does not create missing folders.
    QDir().mkpath(QFileInfo(ini).absolutePath());
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QStringLiteral("[Kelvandar]\nServerIP=%1\nServerPassword=\n").arg(server.serverText()).toUtf8());
    return true;
}

void removeStartInfo()
{
    // Takes everything else in that folder along, so isolateSettings belongs before any use of it.
    QDir(QFileInfo(mdlKelvandar::StartInfoPath()).absolutePath()).removeRecursively();
}

QString encodedPassword(const QString &user, const QString &password)
{
    auth::CLoginAuth component;
    component.SetKey(auth::CLoginAuth::SiteKey());
    // Joined without a separator: user "7" with "abc" encodes "7abc". The user text must therefore
    // be exactly the one handed to the login.
    return component.EncodePassword(user + password);
}

} // namespace testsupport
