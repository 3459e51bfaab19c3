/*
 * Sets up one editable grid over tAlertSakhtarAccess_, with a user, a department and an active
 * flag in each row. The constructor does all the work: it lays out the panels, configures the data
 * view and its fields, connects two handlers and only then refreshes. Rows are read and saved by
 * CXDataView; this code adds only its own binding of the user list.
 */
#include "structures/screens/frmUserAlertSakhtar.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QKeyEvent>

frmUserAlertSakhtar::frmUserAlertSakhtar(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Dastresi Alarm Sakhtar Zoroof.htm"))
{
    setObjectName(QStringLiteral("frmUserAlertSakhtar"));
    setWindowTitle(QStringLiteral("دسترسي كاربران به هشدار تغيير ساختار ظروف"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *grid, *commands, *navigation;
    LayOutGridBox(this, &grid, &commands, &navigation);

    DataViewDas = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDas;
    dv->Init(grid, nullptr, commands, navigation, 223);
    dv->SetTableName(QStringLiteral("tAlertSakhtarAccess_"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tAlertSakhtarAccess_")));
    // The join on DepID is what lets the "DepID->DepName" field below show the department's name
    // in place of its number.
    dv->AddJoin(QStringLiteral("tAlertSakhtarAccess_"), 1, QStringLiteral("vw_Departeman"), QStringLiteral("DepID"),
                QStringLiteral("DepID"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("AlertSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    rowkit::Field *user = f.Add(QStringLiteral("UserID"), QStringLiteral("DataCombo"));
    user->SetCaption(QStringLiteral("كاربر"));
    f.Add(QStringLiteral("DepID->DepName"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("واحد"));
    rowkit::Field *active = f.Add(QStringLiteral("Active"), QStringLiteral("CheckBox"));
    active->SetCaption(QStringLiteral("فعال/غيرفعال"));
    // A new row starts unchecked, so a user added to the list is inactive until someone ticks the
    // box.
    active->SetDefaultValue(0);
    // Each user as his number, " - " and his name.
    connect(dv, &CXDataView::BindDBComponent, this, [dv, user](QWidget *component) {
        auto *combo = qobject_cast<QComboBox *>(component);
        // The signal also comes for other components. Only the user field's own combo goes on, so
        // the department combo keeps the view's default binding.
        if (!combo || component != user->Component() || !gMainConnection)
            return;
        dv->IgnoreDefaultAction();
        gMainConnection->BindComponent(
            combo,
            QStringLiteral("SELECT UserId, CAST(UserId AS VARCHAR(20)) || ' - ' || UserName AS UserText FROM %1"
                           " ORDER BY UserId")
                .arg(gMainConnection->QualifiedTable(QStringLiteral("Users"))),
            QStringLiteral("UserId"), QStringLiteral("UserText"));
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    EndsViews({DataViewDas});
    // The refresh waits until the join, the fields and both handlers are in place, so that the
    // first load already uses them.
    dv->Refresh();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

KEL_REGISTER_SCREEN(frmUserAlertSakhtar);
