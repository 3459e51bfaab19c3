#pragma once
// The main window a screen test works at: a fresh test database, settings
// of the test program's own, a demo user logged in. The screens a test
// leaves open are closed after it (a question about unsaved rows gets the
// box's dismiss answer), the window and the database at the end.

#include <QString>

#include <memory>

class mdiMain;

namespace testsupport {

class TestDb;

// Closes every screen of `main` and every other top-level window left open;
// a question about unsaved rows gets the box's dismiss answer.
void closeScreensOf(mdiMain &main);

class ScreenDesk {
public:
    ScreenDesk();
    ~ScreenDesk();

    // Opens the main window as `user`; false with `failure` set when the
    // login fails.
    bool open(const QString &testName, int user, QString *failure);
    // Closes every screen and top-level window left open.
    void closeScreens();
    // Closes the window, then the database.
    void close();

    mdiMain *main() const { return m_main.get(); }
    TestDb &db() const { return *m_db; }

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
};

} // namespace testsupport
