/*
 * Takes the user number and password, logs in and hands control to the main window. cmdOK_Click
 * hides the form, encodes the password and calls the login; success runs the main window's steps
 * in a fixed order, while failure shows the form again and counts the attempt. Success, the last
 * permitted failure and cancelling all end in unload, which deletes the form later, so it must be
 * created with new.
 */
#include "shell/frmXLogin.h"

#include "framework/Globals.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/rowkit/EnterKey.h"
#include "shell/OpenFormsGuard.h"
#include "shell/ScreenParts.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// Forms that may stay open while a user logs in.
const QStringList kAllowedAtLogin = {QStringLiteral("frmXLogin"), QStringLiteral("frmAccess"),
                                     QStringLiteral("frmFilter"), QStringLiteral("frmAlert")};

// Finds the splash by its type among the top-level windows; when it has already gone, nothing
// happens.
void closeSplash()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *splash = qobject_cast<frmSplash *>(w))
            splash->close();
}

} // namespace

frmXLogin::frmXLogin(mdiMain &main)
    : QDialog(&main), txtUserID(new QLineEdit(this)), txtPassword(new QLineEdit(this)), cmdOK(new QPushButton(this)),
      cmdCancel(new QPushButton(this)), m_main(main)
{
    setObjectName(QStringLiteral("frmXLogin"));
    setWindowTitle(QStringLiteral("ورود كاربر"));
    setLayoutDirection(Qt::RightToLeft);

    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Enter in the user number box moves on to the password (eventFilter);
    // Enter in the password box and on the OK button logs in.
    cmdOK->setDefault(true);

    screenparts::formOverButtons(this,
                                 {{new QLabel(QStringLiteral("كد كاربر "), this), txtUserID},
                                  {new QLabel(QStringLiteral(" رمز عبور  "), this), txtPassword}},
                                 cmdOK, cmdCancel);

    // Both boxes report to eventFilter, for Enter and for selecting their text on focus.
    txtUserID->installEventFilter(this);
    txtPassword->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmXLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmXLogin::cmdCancel_Click);

    adjustSize();
    mdlMain::CenterForm(this);
    mdlPJ::SelectAllText(txtUserID);
}

// A repeated show after a failed login comes through here too, so cmdOK_Click moves the focus to
// the password only after calling show().
void frmXLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtUserID->setFocus();
}

bool frmXLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Enter: user number -> password, which logs in.
    if (rowkit::moveOnEnterOrPress(qobject_cast<QWidget *>(watched), event, txtPassword, cmdOK))
        return true;
    if (event->type() == QEvent::FocusIn) {
        // Delayed until the event loop runs again, because a mouse press that gives the focus
        // would otherwise clear the selection as it places the cursor. With the box as context,
        // the call is dropped if the box is deleted first.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, [box] { mdlPJ::SelectAllText(box); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmXLogin::cmdOK_Click()
{
    // Stops with the form still visible when the guard refuses because of other open forms.
    if (!OpenFormsGuard::Check(kAllowedAtLogin))
        return;
    hide();

    // Nothing is encoded for an empty user number or password: the login
    // routine refuses an empty password text before any check.
    const QString user = txtUserID->text().trimmed();
    QString passwordText;
    if (!user.isEmpty() && !txtPassword->text().isEmpty()) {
        auth::CLoginAuth component;
        component.SetKey(auth::CLoginAuth::SiteKey());
        // The user number is part of the encoded text: user 12 with password ab encodes "12ab".
        // The number is trimmed, the password is not.
        passwordText = component.EncodePassword(user + txtPassword->text());
    }

    // gUserID is read only after Login has succeeded, and the form is unloaded after the main
    // window has finished its steps.
    if (mdlUserspj::Login(mdlUserspj::ApplicationNo, user, passwordText)) {
        m_main.GetSystemSN();
        mdlTemplate::SetUserID(gUserID);
        m_main.EnableMenus();
        m_main.NewUserInfo();
        m_main.After_Login();
        unload();
        return;
    }

    show();
    // The globals are reset before NewUserInfo, which copies gUserName into the status bar.
    gIsSuperUser = false;
    ++m_failedAttempts;
    txtPassword->setFocus();
    mdlPJ::SelectAllText(txtPassword);
    gUserName.clear();
    m_main.DisableMenus();
    m_main.NewUserInfo();
    // Failures one and two leave the form open, the third unloads it. The count belongs to this
    // form object, so a new form starts from zero.
    if (m_failedAttempts >= MaxFailedAttempts)
        unload();
}

void frmXLogin::cmdCancel_Click()
{
    // Cancelling a later login keeps the menus of the user who logged in earlier in this run.
    if (!mdlUserspj::LoginSucceededThisRun())
        m_main.DisableMenus();
    unload();
}

// Does not call QDialog::reject; hiding and deleting are left to unload. The flag keeps a close
// that arrives during unloading from cancelling a second time.
void frmXLogin::reject()
{
    if (!m_unloading)
        cmdCancel_Click();
}

void frmXLogin::unload()
{
    m_unloading = true;
    closeSplash();
    hide();
    // Deletion waits for the event loop, since this runs inside a slot of the form itself and
    // m_main is still used below.
    deleteLater();
    m_main.activateWindow();
    m_main.setFocus();
}
