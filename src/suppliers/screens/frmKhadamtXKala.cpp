/*
 * Shows which goods groups and goods belong to each request kind, in one grid that a single user
 * may edit and the others may only view. The constructor does all the work: it lays out the grid
 * box, describes the view over tTKhadamatXKala, loads it and then connects the export and command
 * handlers.
 */
#include "suppliers/screens/frmKhadamtXKala.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/screens/frmGridExcel.h"
#include "shell/mdlMain.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Only the super user changes which goods a request kind carries.
constexpr int kSuperUser = 55;
} // namespace

frmKhadamtXKala::frmKhadamtXKala(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Noe Darkhast Har Kala.htm"))
{
    setObjectName(QStringLiteral("frmKhadamtXKala"));
    setWindowTitle(QStringLiteral("نوع درخواست هر \u06A9الا"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    // Sets PicG, PicC and PicN, so it has to come before Init.
    QVBoxLayout *layout = LayOutGridBox(this, &PicG, &PicC, &PicN);
    cmdExcel = new QPushButton(QStringLiteral("EXCEL"), this);
    layout->addWidget(cmdExcel, 0, Qt::AlignLeft);

    DataViewDas = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDas;
    dv->Init(PicG, nullptr, PicC, PicN, 207);
    dv->SetTableName(QStringLiteral("tTKhadamatXKala"));
    // Sorting by group, then goods, then kind keeps all the request kinds of one goods on
    // neighbouring rows.
    dv->SetSQLOrderBy(QStringLiteral("GorooheKalaID,KalaID,TKhadamatID"));
    dv->SetEditInGrid(true);
    // Editing in the grid is switched on for everybody, so this right alone decides who can change
    // rows. It is set once, from the user at the time the screen opens.
    dv->SetAccessRight(gUserID == kSuperUser ? rowkit::accAll : rowkit::accView);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TKhadamatXKalaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("GorooheKalaId->Dsc"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("گروه كالا"));
    // This field and the description below both go through KalaID, so they show the code and the
    // name of the same goods.
    f.Add(QStringLiteral("KalaID->KalaCode AS KalaCode"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("كد كالا"));
    f.Add(QStringLiteral("KalaID->Dsc"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("شرح كالا"));
    f.Add(QStringLiteral("TKhadamatID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("Disabled"), QStringLiteral("CheckBox(غير فعال)"))->SetCaption(QStringLiteral("غير فعال"));
    dv->Refresh();
    connect(cmdExcel, &QPushButton::clicked, this, [this] { frmGridExcel::Export(DataViewDas, this); });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewDas});
}

KEL_REGISTER_SCREEN(frmKhadamtXKala);
