/*
 * Builds an editable grid over the table tDastresiDarkhast, where each row ties a user to a
 * request kind, department, type and company and ticks the roles held. All the work is in the
 * constructor: the panels are laid out, the data view is bound to them, joins and fields are
 * described, and only then is the view refreshed. After that the view handles the editing, and the
 * screen only restyles its controls after each command.
 */
#include "requests/screens/frmDastresiDarkhast.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>

frmDastresiDarkhast::frmDastresiDarkhast(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Dastresi DarkhastKonnandeh.htm"))
{
    setObjectName(QStringLiteral("frmDastresiDarkhast"));
    setWindowTitle(QStringLiteral("فرم دسترسي درخواست كنندگان"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing the screen deletes it, so it must be created on the heap and no pointer to it may be
    // kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);

    // Gives the three panels their values. They have no initial value in the class, so this must
    // come before Init uses them.
    LayOutGridBox(this, &PicG, &PicC, &PicN);

    DataViewDas = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDas;
    dv->Init(PicG, nullptr, PicC, PicN, 223);
    dv->SetTableName(QStringLiteral("tDastresiDarkhast"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tDastresiDarkhast")));
    // A field written as "column->view.text" shows text from another view. The joins give the keys
    // for the company, request type and request kind views, so a change to one of those fields
    // must be matched here.
    dv->AddJoin(QStringLiteral("tDastresiDarkhast"), 1, QStringLiteral("vw_Company"), QStringLiteral("res4f"),
                QStringLiteral("CompanyID"));
    dv->AddJoin(QStringLiteral("tDastresiDarkhast"), 1, QStringLiteral("_vw_DarkhastType"),
                QStringLiteral("DarkhastType"), QStringLiteral("DarkhastType"));
    dv->AddJoin(QStringLiteral("tDastresiDarkhast"), 1, QStringLiteral("__vw_DastresiDarkhastType"),
                QStringLiteral("TKhadamatID"), QStringLiteral("TKhadamatSN"));

    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DastresiDarkhastSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // The users, through the main database's view of them, as "number - name"
    // in the order of their numbers.
    rowkit::Field *user = f.Add(QStringLiteral("UserID->vw_Users.UserText"), QStringLiteral("DataCombo"));
    user->SetCaption(QStringLiteral("كاربر"));
    user->SetComboOrderBy(QStringLiteral("UserId"));
    f.Add(QStringLiteral("TKhadamatID->__vw_DastresiDarkhastType.Sharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع درخواست"));
    f.Add(QStringLiteral("DepID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("واحد درخواست كننده"));
    f.Add(QStringLiteral("DarkhastKonandeh"), QStringLiteral("CheckBox(درخواست كننده)"))
        ->SetCaption(QStringLiteral("درخواست كننده"));
    f.Add(QStringLiteral("TaeedKonandeh"), QStringLiteral("CheckBox(تاييد كننده)"))
        ->SetCaption(QStringLiteral("تاييد كننده"));
    f.Add(QStringLiteral("TasvibKonandeh"), QStringLiteral("CheckBox(تصويب كننده)"))
        ->SetCaption(QStringLiteral("تصويب كننده"));
    // The deliverer and orderer boxes get an explicit 0 for a new row; the other check boxes are
    // given no default here.
    rowkit::Field *deliverer = f.Add(QStringLiteral("res1f"), QStringLiteral("CheckBox(تحويل دهنده)"));
    deliverer->SetCaption(QStringLiteral("تحويل دهنده"));
    deliverer->SetDefaultValue(0);
    rowkit::Field *orderer = f.Add(QStringLiteral("res3f"), QStringLiteral("CheckBox(سفارش دهنده)"));
    orderer->SetCaption(QStringLiteral("سفارش دهنده"));
    orderer->SetDefaultValue(0);
    f.Add(QStringLiteral("DarkhastType->_vw_DarkhastType.DarkhastTypeSharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع درخواست"));
    f.Add(QStringLiteral("Res4f->vw_Company.Name"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("شركت"));
    f.Add(QStringLiteral("Disabled"), QStringLiteral("CheckBox(غير فعال)"))->SetCaption(QStringLiteral("غير فعال"));
    rowkit::Field *groups = f.Add(QStringLiteral("res2f"), QStringLiteral("Frame(هيچ,همه)"));
    groups->SetCaption(QStringLiteral("دسترسي گروه كالا"));
    // The choices are numbered from 0, so هيچ (none) is 0 and همه (all) is 1. The default of 0
    // therefore starts a new row with no goods groups.
    groups->SetOptionBase(0);
    groups->SetDefaultValue(0);

    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    dv->Refresh(false, false);

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewDas});
}

KEL_REGISTER_SCREEN(frmDastresiDarkhast);
