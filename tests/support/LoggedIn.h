#pragma once
// What a screen test program sets up around its screens: settings of its
// own, one test site (the demo's, or empty tables) with the start file
// pointing the login at it, and a demo user logged in at his main window.
// A test logs in as the user it needs; the window, with the screens left
// open on it, goes after the test; the site at the end of the program.
//
//   void initTestCase() { m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_x")); }
//   void cleanupTestCase() { m_site.reset(); }
//   void cleanup() { m_site->closeWindow(); }
//   ... QVERIFY(m_site->loginAs(104)); m_site->open(QStringLiteral("mnuX")) ...

#include "support/TestDb.h"

#include <QString>
#include <QVariant>
#include <memory>

class QWidget;
class mdiMain;

namespace testsupport {

// Closes every screen of `main` and every other top-level window left open;
// a question about unsaved rows gets the box's dismiss answer.
void closeScreensOf(mdiMain &main);

class LoggedIn {
public:
    // From the test's initTestCase: `testName` names its settings.
    explicit LoggedIn(const QString &testName, bool withDemoData = true);
    // From its cleanupTestCase: the window, the main connection, the start
    // file and the site go.
    ~LoggedIn();
    LoggedIn(const LoggedIn &) = delete;
    LoggedIn &operator=(const LoggedIn &) = delete;

    // A real login of the demo user with the demo password and his main
    // window, shown, in place of the window before (its screens closed
    // first). False (the test failed with the reason) when the login fails.
    bool loginAs(int user);
    // Closes the screens left open on the window and the other top-level
    // windows; the window stays.
    void closeScreens();
    // From the test's cleanup(): the screens, then the window close.
    void closeWindow();

    // The window of the last login; nullptr before it or after closeWindow().
    mdiMain *main() const { return m_main.get(); }
    TestDb &db() const { return *m_db; }
    // A value read from the main database, as the tests check stored rows.
    QVariant value(const QString &sql, const QVariantList &params = {}) const;
    // The screen the menu item of the window brings forward; nullptr when the
    // item is missing or disabled, or no one is logged in.
    QWidget *open(const QString &item) const;

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
};

} // namespace testsupport
