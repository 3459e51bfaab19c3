/*
 * Builds the window in which the catalogue of order stages is edited, with one data view on
 * tMarahelSefaresh whose rows are changed directly in the grid. The constructor does all the work:
 * it lays out the command, grid and navigation areas, hands them to the view, declares the fields
 * and then loads the rows.
 */
#include "orders/frmMarahelSefaresh.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "orders/OrderRules.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QVBoxLayout>

frmMarahelSefaresh::frmMarahelSefaresh(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Marahel Sefaresh.htm"))
{
    setObjectName(QStringLiteral("frmMarahelSefaresh"));
    setWindowTitle(QStringLiteral("فرم مراحل سفارش"));
    setLayoutDirection(Qt::RightToLeft);
    // The window deletes itself when closed, so it has to be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);

    picCommands = new QWidget(this);
    picGrid = new QWidget(this);
    picNavigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picCommands);
    layout->addWidget(picGrid, 1);
    layout->addWidget(picNavigation);

    DataViewMarahelSefaresh = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewMarahelSefaresh;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 207);
    dv->SetTableName(QStringLiteral("tMarahelSefaresh"));
    dv->SetEditInGrid(true);
    // The user's right to the stages item governs this view.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kStagesItem));
    rowkit::FieldCollection &f = dv->Fields();
    // The key field has no caption or text box.
    f.Add(QStringLiteral("MarahelSefareshSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("MarahelSefareshCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد مراحل"));
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مراحل سفارش"));
    f.Add(QStringLiteral("ModatStandard"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مدت زمان(روز)"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // Comes after the table and fields are set, since it loads by them.
    dv->Refresh();
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewMarahelSefaresh});
}

KEL_REGISTER_SCREEN(frmMarahelSefaresh);
