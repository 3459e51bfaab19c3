/*
 * Builds a one-grid editor for tPKhadamat, where a row has a key and the text Sharh. The host
 * widgets come first, then the view bound to them, its table, rights and fields, and last the
 * load.
 */
#include "suppliers/screens/frmPKhadamat.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QVBoxLayout>

frmPKhadamat::frmPKhadamat(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmPKhadamat"));
    setWindowTitle(QStringLiteral(" خدمات ارائه شده توسط پيمانكاران"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    // GridBox fills the three host pointers. They have no initial value, so this must run before
    // Init uses them.
    QWidget *frame =
        GridBox(this, &picGrid, &picCommands, &picNavigation, QStringLiteral(" خدمات ارائه شده توسط پيمانكاران "));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);

    DataViewPKhadamat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewPKhadamat;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 159);
    dv->SetTableName(QStringLiteral("tPKhadamat"));
    dv->SetEditInGrid(true);
    // Like every other view: the user's rights on the table.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tPKhadamat")));
    dv->Fields()
        .Add(QStringLiteral("PKhadamatSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    dv->Fields().Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"));
    dv->Refresh();
    // The command number is ignored: the same framework call follows whichever command was run.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewPKhadamat});
}

KEL_REGISTER_SCREEN(frmPKhadamat);
