/*
 * Builds a screen of two grids edited in place, label parameters above and the values they may
 * take below. All the work is in the constructor: the widgets are laid out first, then each
 * CXDataView is set on its grid and command bar and given its table, access right and fields.
 * SetParent ties the values to the parameters, and the first refresh comes after both views are
 * complete.
 */
#include "structures/screens/frmLabelParam.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A grid edited in place with its command bar above and, when asked, its
// navigation bar below, set in `layout` flush with its other items.
void boxes(QVBoxLayout *layout, QWidget *owner, QWidget *&commands, QWidget *&grid, QWidget **navigation)
{
    // The created widgets come back through the pointers. A null `navigation` asks for no
    // navigation bar, and the view set on that grid must then be given a null one too.
    QWidget *box = GridBox(owner, &grid, &commands, navigation);
    box->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
}

// Code, name and remarks of a parameter or of one of its values.
void codeNameRemarks(CXDataView *dv, const QString &codeCaption, const QString &nameCaption)
{
    // Both tables name these three columns alike, so the captions are the one difference between
    // the two uses.
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("Code"), QStringLiteral("TextBox"))->SetCaption(codeCaption);
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(nameCaption);
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
}

} // namespace

frmLabelParam::frmLabelParam(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Parametr Etiket.htm"))
{
    setObjectName(QStringLiteral("frmLabelParam"));
    setWindowTitle(QStringLiteral("پارامترهاي اتيكت"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    // Unset until boxes fills them, so both calls to it must come before the Init calls.
    QWidget *commands, *grid, *navigation, *valueCommands, *valueGrid;
    boxes(layout, this, commands, grid, &navigation);
    layout->addWidget(new QLabel(QStringLiteral("مشخصه هاي هر پارامتر اتيكت"), this));
    boxes(layout, this, valueCommands, valueGrid, nullptr);

    DVLabelParam = mdlTemplate::NewXDataView(gMainConnection, this);
    DVLabelParam->Init(grid, nullptr, commands, navigation, 207);
    DVLabelParam->SetTableName(QStringLiteral("tLabelParam"));
    DVLabelParam->SetEditInGrid(true);
    DVLabelParam->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tLabelParam")));
    DVLabelParam->Fields()
        .Add(QStringLiteral("LabelParamSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    codeNameRemarks(DVLabelParam, QStringLiteral("كد پارامتر"), QStringLiteral("نام پارامتر"));

    DVLabelParamHa = mdlTemplate::NewXDataView(gMainConnection, this);
    DVLabelParamHa->Init(valueGrid, nullptr, valueCommands, nullptr, 15);
    DVLabelParamHa->SetTableName(QStringLiteral("tLabelParamHa"));
    DVLabelParamHa->SetEditInGrid(true);
    DVLabelParamHa->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tLabelParamHa")));
    DVLabelParamHa->Fields()
        .Add(QStringLiteral("LabelParamHaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // Holds the parameter a value belongs to; frmSakhtarLabel filters its value list on this same
    // column.
    DVLabelParamHa->Fields().Add(QStringLiteral("LabelParamID"), QString(), 1);
    codeNameRemarks(DVLabelParamHa, QStringLiteral("كد مشخصه"), QStringLiteral("نام مشخصه"));
    DVLabelParamHa->SetParent(DVLabelParam);

    for (CXDataView *dv : {DVLabelParam, DVLabelParamHa})
        connect(dv, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    EndsViews({DVLabelParamHa, DVLabelParam});
    // The value view is not refreshed here and relies on its link to this parent.
    DVLabelParam->Refresh();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

KEL_REGISTER_SCREEN(frmLabelParam);
