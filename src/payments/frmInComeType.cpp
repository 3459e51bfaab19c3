/*
 * Sets up the screen on which income types are listed and edited directly in the grid. The
 * constructor does all the work: it stacks the command, grid and navigation panels, gives them to
 * a data view on tIncomeType, and registers that view with EndsViews. Table, key rule, access
 * right and fields are set before Refresh, so the first load already has them.
 */
#include "payments/frmInComeType.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QVBoxLayout>

frmInComeType::frmInComeType(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmInComeType"));
    setWindowTitle(QStringLiteral("انواع در آمد هاي غير عملياتي"));
    setLayoutDirection(Qt::RightToLeft);
    // Qt deletes the screen when it closes, so a pointer kept elsewhere is dangling after that.
    setAttribute(Qt::WA_DeleteOnClose);

    picCommands = new QWidget(this);
    picGrid = new QWidget(this);
    picNavigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picCommands);
    layout->addWidget(picGrid, 1);
    layout->addWidget(picNavigation);

    DvInComeType = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvInComeType;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 15);
    dv->SetTableName(QStringLiteral("tIncomeType"));
    dv->SetEditInGrid(true);
    // The key does not end in "SN": a new type is numbered in the site's
    // fraction rather than saved under the bare identifier.
    dv->SetNewKeyFraction(gIdentifier);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tIncomeType")));
    rowkit::FieldCollection &f = dv->Fields();
    // The key field gets no control type of its own, just the shared key field mode; the two text
    // boxes below are what the user fills in.
    f.Add(QStringLiteral("InComeTypeId"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("InComeTypeCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد نوع درآمد"));
    f.Add(QStringLiteral("InComeTypeDesc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح"));
    dv->Refresh();
    // Having this as the context object ends the connection with the screen, so the lambda can't
    // run on a deleted one.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DvInComeType});
}

KEL_REGISTER_SCREEN(frmInComeType);
