#pragma once
// The main window: the frame every screen opens in (a QMdiArea), the menu
// bar with the whole menu tree (MainMenu), the status bar, the two file
// dialogs the screens borrow and the timers. Right to left.
//
// Before login only three menu controls are visible: "مديريت سيستم"
// (mnuSystemManage) with its item "ورود كاربر" (mnuLogin), and "خروج"
// (mnuExit). Every menu control carries its access-item name as its object
// name; DisableMenus hides every other one. An item whose screen is not
// registered (ScreenRegistry) stays disabled whatever the rights say.
//
// Login is not part of this window. Two hooks, filled in by the login, say
// what happens; with no hook nothing happens:
//  - ShowLoginFormHook: called by ShowLoginForm, which the one-shot timer
//    tmrFirstForm calls on the event loop's first pass (as soon as the shown
//    window is up) when the command line has fewer than two words.
//  - DirectLoginHook: called by Load with the command-line words (user
//    number, password, company word, an ignored word, server) when there are
//    two or more; it logs in and, on success, does the after-login work
//    (site identifier, menus, status bar). Returns whether the login
//    succeeded. The login form is then never shown.
//
// The clock: the workstation's clock is never set. The date check keeps the
// offset of the program's clock (os::Clock) to the database server's time,
// so the program's today and time of day follow the server.

#include "db/Key.h"
#include "framework/Globals.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QMenu;

class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    static std::function<void(mdiMain &)> ShowLoginFormHook;
    static std::function<bool(mdiMain &, const QStringList &words)> DirectLoginHook;
    // Ends the program at once, without the orderly unload (the date check
    // and an unreadable server clock). By default the process exits; tests
    // replace it. An empty function restores the default.
    static std::function<void()> EndProgramHook;

    explicit mdiMain(QWidget *parent = nullptr);
    ~mdiMain() override;

    // The main window of the process, or nullptr.
    static mdiMain *instance();

    // The window's loading: hide the menus, keep today's date, read the
    // command line and log in directly when it has two or more words, set
    // the library's settings.
    void Load(const QString &commandLine);
    // Shows the window as the user left it when the program last ended
    // (its place and size, maximized or not); maximized the first time.
    void ShowAsLeft();
    void ShowLoginForm();
    void DisableMenus();
    // Refills the status bar and the caption.
    void NewUserInfo();

    // Login side (defined with the login): the current procurement unit from
    // the site identifier, the after-login work, the menus by the user's
    // rights, the re-selection of the unit ("انتخاب كلوندار"), the refresh of
    // the rights ("بازخواني دسترسي", also the handler of tmrRefreshAccess)
    // and the item "ورود كاربر".
    Key GetSystemSN();
    void After_Login();
    void EnableMenus();
    void SelectKelvandar();
    void ReloadAccess();
    void mnuLoginClicked();

    // Disables every menu item whose screen is not registered (visibility is
    // left to the rights). Run when the menus are built and by DisableMenus.
    void ApplyScreenRegistry();
    // A menu control by its name (a menu's action for a menu), or nullptr.
    QAction *menuControl(const QString &name) const;
    // Opens the screen of a menu item, as its click does.
    QWidget *OpenScreen(const QString &menuItem);

    // Alerts: loads every registered alert screen (at login); one that finds
    // nothing is unloaded again.
    void LoadAlerts();
    // A click on a status-bar panel, by the panel's key: "Alert" shows the
    // alert screens again (an open one is brought forward); others nothing.
    void StatusBarPanelClick(const QString &key);

    // The server clock. Init_Rst_DateTime checks that the server's time can
    // be read on the main connection; when it cannot, it shows
    // "خطا در تنظيم اوليه تاريخ و ساعت" and ends the program. Run by
    // After_Login before the date check is enabled.
    void Init_Rst_DateTime();
    // The date check (the handler of tmrCheckDate; After_Login also runs it
    // once right after enabling the timer).
    void tmrCheckDate_Timer();

    // The two file dialogs the screens borrow. The filter is the Windows form
    // ("Excel (*.xls)|*.xls|All (*.*)|*.*") or Qt's; the default extension is
    // added to a name given without one. Open dialog when `open`, save
    // dialog otherwise. Empty when cancelled.
    QString GetFileName_PJ(const QString &filter, const QString &defaultExt, bool open);
    QString GetFileName_MM(const QString &filter, const QString &defaultExt, bool open, const QString &fileName);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    // A status-bar panel by its key ("CurrentUser", "CurrentStation",
    // "Alert", "Date", "Version").
    QLabel *panel(const QString &key) const;

    // The workstation's date at login (the date check compares against it).
    QDate LoginDate() const { return m_loginDate; }
    void SetLoginDate(const QDate &date) { m_loginDate = date; }

    QTimer tmrFirstForm;
    // The date check, every 16 s; enabled at login.
    QTimer tmrCheckDate;
    // The rights refresh, every 30 s; starts disabled.
    QTimer tmrRefreshAccess;
    // The alert timers; both start disabled. The request alert's, every
    // second from login, reads the open alert lists again (AlertHost::Refresh).
    QTimer TimerAlertGharardad;
    QTimer tmrDarkhastAlert;

    QMenu *mnuSystemManage = nullptr;
    QAction *mnuLogin = nullptr;
    QAction *mnuExit = nullptr;

signals:
    // The orderly unload has run (the window was closed): the process ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectMenus();
    void setUpTimers();
    void addPanel(const QString &key);
    // The items that do nothing for now ("تغيير رمز ورود", and "حداكثر
    // مبلغ قابل خريد از تامين كننده", which has no screen) say so.
    void tellItemDisabled();
    void mnuMakeiniClicked();
    void endProgram(const QString &message, const QString &title);
    // The server's time now, or nothing when it cannot be read.
    std::optional<QDateTime> serverTime() const;
    // Makes the program's clock show `server` now.
    void followServer(const QDateTime &server);

    QMdiArea *m_mdiArea = nullptr;
    // The menu bar's controls by name, found once when the menus are built.
    QHash<QString, QPointer<QAction>> m_menuControls;
    QList<QLabel *> m_panels;
    QDate m_loginDate;
    QString m_fileNamePJ; // what the first dialog showed last
    bool m_unloaded = false;
};
