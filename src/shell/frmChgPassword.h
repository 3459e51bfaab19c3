#pragma once
// The password change ("تغيير رمز ورود"): the user number, the user's
// present password and the new one twice. The login opens it when the
// user's password is one he must replace (a new site's first administrator's
// one-time password) and goes on only once it is replaced. OK refuses two
// different new passwords; otherwise the security database checks the
// present password and stores the new one as a salted hash
// (_sp_ChangePassword on the security connection): a present password that
// is not his is refused and nothing is changed. Enter moves to the next box
// and, from the last, presses OK; Escape cancels.

#include <QDialog>

class QLineEdit;
class QPushButton;

class frmChgPassword : public QDialog {
    Q_OBJECT
public:
    // For the user numbered `userText`, which the form shows and keeps.
    frmChgPassword(QWidget *parent, const QString &userText);

    // The new password once it is stored (the dialog accepted); empty before.
    QString NewPassword() const { return m_changed; }

    QLineEdit *txtUserID;
    QLineEdit *txtPassword;
    QLineEdit *txtNewPassword;
    QLineEdit *txtNewPassword2;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdOK_Click();

    QString m_changed;
};
