#pragma once
// The login form ("ورود كاربر"): user number and password. Enter moves to
// the next field (user number, password, the OK button, which it then
// presses), Escape cancels. The form shows centred on the main window. OK logs
// in through mdlUserspj::Login with the password in the authentication
// component's encoded form; the typed password goes nowhere else. A failed
// login shows the form again with the password selected; the third failure
// closes it, and the program then offers only its start-up menus.

#include <QDialog>

class QLineEdit;
class QPushButton;
class mdiMain;

class frmXLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxFailedAttempts = 3;

    explicit frmXLogin(mdiMain &main);

    int FailedAttempts() const { return m_failedAttempts; }

    QLineEdit *txtUserID;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    // Escape and the window's close button: cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    // Closes the login form (and the splash screen) for good and gives the
    // main window the focus.
    void unload();

    mdiMain &m_main;
    int m_failedAttempts = 0;
    bool m_unloading = false;
};
