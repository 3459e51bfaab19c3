/*
 * Asks for the present password and a new one typed twice, and has the security database make the
 * change. The boxes are compared here first, so a mistyped repeat never reaches the database. A
 * refusal keeps the dialog open with the box to correct focused and selected; success stores the
 * new password for the caller and accepts the dialog.
 */
#include "shell/frmChgPassword.h"

#include "framework/Globals.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/EnterKey.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenParts.h"
#include "shell/mdlMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace rowkit::Prompts;

const QString kTitle = QStringLiteral("تغيير رمز ورود");

} // namespace

frmChgPassword::frmChgPassword(QWidget *parent, const QString &userText)
    : QDialog(parent), txtUserID(new QLineEdit(userText, this)), txtPassword(new QLineEdit(this)),
      txtNewPassword(new QLineEdit(this)), txtNewPassword2(new QLineEdit(this)), cmdOK(new QPushButton(this)),
      cmdCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmChgPassword"));
    setWindowTitle(kTitle);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setReadOnly(true);
    // Tab and the mouse pass this box by, so the focus stays among the three password boxes.
    txtUserID->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit *box : {txtPassword, txtNewPassword, txtNewPassword2}) {
        box->setEchoMode(QLineEdit::Password);
        // Without the filter, Enter in any of these boxes would go on to the dialog and press its
        // default button, cmdOK, before the rest is filled in.
        box->installEventFilter(this);
    }
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtNewPassword->setObjectName(QStringLiteral("txtNewPassword"));
    txtNewPassword2->setObjectName(QStringLiteral("txtNewPassword2"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setText(QStringLiteral("تاييد"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setText(QStringLiteral("لغو"));

    auto *present = new QLabel(QStringLiteral("&رمز ورود"), this);
    // Makes the letter marked with & in the label a shortcut that puts the focus in the present
    // password box.
    present->setBuddy(txtPassword);
    screenparts::formOverButtons(this,
                                 {{new QLabel(QStringLiteral("كد كاربر"), this), txtUserID},
                                  {present, txtPassword},
                                  {new QLabel(QStringLiteral("رمز جديد"), this), txtNewPassword},
                                  {new QLabel(QStringLiteral("ورود مجدد رمز"), this), txtNewPassword2}},
                                 cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmChgPassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    mdlMain::CenterForm(this);
    txtPassword->setFocus();
}

bool frmChgPassword::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the last box presses OK; in the others it moves on.
    if (rowkit::moveOnEnterOrPress(qobject_cast<QWidget *>(watched), event, txtNewPassword2, cmdOK))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmChgPassword::cmdOK_Click()
{
    if (txtNewPassword->text() != txtNewPassword2->text()) {
        mdlTemplate::MsgBox(QStringLiteral("رمزهاي جديد يكسان نيستند"), Exclamation | MsgBoxRtlReading, kTitle);
        txtNewPassword->setFocus();
        mdlPJ::SelectAllText(txtNewPassword);
        return;
    }
    // The missing connection is tested first, so the call is never made on null. Any result other
    // than 0 counts as a refusal, and both cases share the branch below.
    if (!gSecurityConnection
        || gSecurityConnection->CallSP(QStringLiteral("_sp_ChangePassword"),
                                       {txtUserID->text(), txtPassword->text(), txtNewPassword->text()})
            != 0) {
        // LastError is read straight after the failed call; without a connection there is nothing
        // to ask, so a fixed text stands in.
        mdlTemplate::MsgBox(gSecurityConnection ? gSecurityConnection->LastError() : QStringLiteral("خطا در اتصال"),
                            Critical | MsgBoxRtlReading, kTitle);
        txtPassword->setFocus();
        mdlPJ::SelectAllText(txtPassword);
        return;
    }
    // Set before accept, so NewPassword already has its value when the caller's exec returns. On
    // cancel, or after refused attempts alone, it stays empty.
    m_changed = txtNewPassword->text();
    accept();
}
