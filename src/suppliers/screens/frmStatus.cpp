/*
 * Shows the Status table in a single grid that is edited in place, as far as the user's rights on
 * that table allow. The constructor does all the work: it builds the frame, sets up the data view
 * with its fields and save hook, loads it, and hands it to EndsViews.
 */
#include "suppliers/screens/frmStatus.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmGharardadShared.h"

#include <QGroupBox>
#include <QVBoxLayout>

frmStatus::frmStatus(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("مراحل گردش مصوبه ها"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing the window also destroys it, so a pointer kept to the screen must not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *grid, *commands, *navigation;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(viewFrame(QString(), QString(), &grid, &commands, &navigation, this));

    dvStatus = mdlTemplate::NewXDataView(gMainConnection, this);
    dvStatus->Init(grid, nullptr, commands, navigation, 15);
    dvStatus->SetTableName(QStringLiteral("Status"));
    dvStatus->SetEditInGrid(true);
    dvStatus->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("Status")));
    gharardadscreens::addStageFields(dvStatus);
    gharardadscreens::stampOnSave(dvStatus);
    dvStatus->Refresh();
    // The command's number is ignored: the controls are gone over again after whichever command
    // was run.
    connect(dvStatus, &CXDataView::AfterCommandClick, this,
            [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({dvStatus});
}

KEL_REGISTER_SCREEN(frmStatus);
