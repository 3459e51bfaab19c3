#pragma once
// The main window: the frame every screen opens in (a QMdiArea), the menu
// bar, the status bar and the first-form timer. Right to left.
//
// Before login only three menu controls are visible: "مديريت سيستم"
// (mnuSystemManage) with its item "ورود كاربر" (mnuLogin), and "خروج"
// (mnuExit). Every menu control carries its access-item name as its object
// name; DisableMenus hides every other one.
//
// Login is not part of this window. Two hooks, filled in by the login, say
// what happens; with no hook nothing happens:
//  - ShowLoginFormHook: called by ShowLoginForm, which the one-shot 100 ms
//    timer tmrFirstForm calls when the command line has fewer than two words.
//  - DirectLoginHook: called by Load with the command-line words (user
//    number, password, company word, an ignored word, server) when there are
//    two or more; it logs in and, on success, does the after-login work
//    (site identifier, menus, status bar). Returns whether the login
//    succeeded. The login form is then never shown.

#include "framework/Globals.h"

#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;

class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    static std::function<void(mdiMain &)> ShowLoginFormHook;
    static std::function<bool(mdiMain &, const QStringList &words)> DirectLoginHook;

    explicit mdiMain(QWidget *parent = nullptr);
    ~mdiMain() override;

    // The main window of the process, or nullptr.
    static mdiMain *instance();

    // The window's loading: hide the menus, keep today's date, read the
    // command line and log in directly when it has two or more words, set
    // the library's settings.
    void Load(const QString &commandLine);
    void ShowLoginForm();
    void DisableMenus();
    // Refills the status bar and the caption.
    void NewUserInfo();

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // A status-bar panel by its key ("CurrentUser", "CurrentStation",
    // "Alert", "Date", "Version").
    QLabel *panel(const QString &key) const;

    // The workstation's date at login (the date check compares against it).
    QDate LoginDate() const { return m_loginDate; }
    void SetLoginDate(const QDate &date) { m_loginDate = date; }

    QTimer tmrFirstForm;
    QMenu *mnuSystemManage = nullptr;
    QAction *mnuLogin = nullptr;
    QAction *mnuExit = nullptr;

signals:
    // The orderly unload has run (the window was closed): the process ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMenu *newMenu(const QString &name, const QString &caption);
    QAction *newItem(QMenu *menu, const QString &name, const QString &caption);
    void addPanel(const QString &key);

    QMdiArea *m_mdiArea = nullptr;
    QList<QLabel *> m_panels;
    QDate m_loginDate;
    bool m_unloaded = false;
};
