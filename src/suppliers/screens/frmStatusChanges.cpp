/*
 * Shows two grids side by side: the stages from Status, for viewing, and the StatusChanges rows of
 * the current stage, for editing. The second view is the child of the first and follows it through
 * StatusId, so moving in the stage grid decides which user rows appear. The child's fields, save
 * hook and link are set up before the parent is loaded.
 */
#include "suppliers/screens/frmStatusChanges.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmGharardadShared.h"

#include <QGroupBox>
#include <QHBoxLayout>

frmStatusChanges::frmStatusChanges(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmStatusChanges"));
    setWindowTitle(QStringLiteral("مراحل گردش مصوبه ها"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *stageGrid, *stageNavigation, *userGrid, *userCommands, *userNavigation;
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(viewFrame(QString(), QString(), &stageGrid, nullptr, &stageNavigation, this), 1);
    layout->addWidget(viewFrame(QString(), QString(), &userGrid, &userCommands, &userNavigation, this), 1);

    dvStatus = mdlTemplate::NewXDataView(gMainConnection, this);
    dvStatus->Init(stageGrid, nullptr, nullptr, stageNavigation, 127);
    dvStatus->SetTableName(QStringLiteral("Status"));
    // Stages get the view right alone, whatever the user holds on Status; this screen changes just
    // the user rows.
    dvStatus->SetAccessRight(rowkit::accView);
    gharardadscreens::addStageFields(dvStatus);

    DVStatusChanges = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVStatusChanges;
    dv->Init(userGrid, nullptr, userCommands, userNavigation, 15);
    dv->SetTableName(QStringLiteral("StatusChanges"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("StatusChanges")));
    // The join brings in vw_Users on the user's key, which the UseridName field below needs to
    // show UserText in place of the bare key.
    dv->AddJoin(QStringLiteral("StatusChanges"), 3, QStringLiteral("vw_Users"), QStringLiteral("Userid"),
                QStringLiteral("UserId"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("StatusChangesId"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("StatusId"), QString(), 1);
    f.Add(QStringLiteral("Userid->vw_Users.UserText AS UseridName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نام كاربر"));
    // The creating user's ID and date are defaults in disabled boxes, so a new row gets them
    // without the user typing.
    f.Add(QStringLiteral("IUserID"), QStringLiteral("TextBox <Disabled>"))->SetDefaultValue(gUserID);
    f.Add(QStringLiteral("IDate"), QStringLiteral("TextBox <Disabled>"), 2)
        ->SetDefaultValue(gharardadscreens::today8());
    f.Add(QStringLiteral("uUserID"), QStringLiteral("TextBox <Disabled>"), 1);
    f.Add(QStringLiteral("uDate"), QStringLiteral("TextBox <Disabled>"), 1);
    gharardadscreens::stampOnSave(dv);
    // The child must have its parent and link column before the Refresh below, which is called on
    // the stage view and not on this one.
    dv->SetParent(dvStatus);
    // The stage key is no ...SN key: the link is named.
    dv->DataView()->SetLinkColumn(QStringLiteral("StatusId"));
    dvStatus->Refresh();

    // Both views need the hook, since a command in either one can change the state of the
    // controls.
    for (CXDataView *view : {dvStatus, DVStatusChanges})
        connect(view, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DVStatusChanges, dvStatus});
}

KEL_REGISTER_SCREEN(frmStatusChanges);
