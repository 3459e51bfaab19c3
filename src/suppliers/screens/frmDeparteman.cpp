/*
 * Shows the departments in one editable grid, each with its accounting party, and sets everything
 * up in the constructor. The layout comes first, since it supplies the widgets the data view is
 * initialised with; then table, rights, join and fields are set, and only then are rows read.
 * Afterwards two connections keep the controls in step with commands and open the column chooser.
 */
#include "suppliers/screens/frmDeparteman.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QPushButton>
#include <QVBoxLayout>

frmDeparteman::frmDeparteman(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Vaheds.htm"))
{
    setObjectName(QStringLiteral("frmDeparteman"));
    setWindowTitle(QStringLiteral("فرم واحدها"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    // Fills in the three container pointers, which Init needs below.
    QVBoxLayout *layout = LayOutGridBox(this, &picGrid, &picCommands, &picNavigation);
    cmdShowHideCols = new QPushButton(QStringLiteral("نمايش ستونها"), this);
    layout->addWidget(cmdShowHideCols, 0, Qt::AlignLeft);

    DataViewDeparteman = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDeparteman;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 207);
    dv->SetTableName(QStringLiteral("tDeparteman"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tDeparteman")));
    // Matches the department's res1f with the party's TarafeSanadSN. The combo field further down
    // shows that party's Dsc under the name TarafeSanad while res1f holds the key.
    dv->AddJoin(QStringLiteral("tDeparteman"), 1, QStringLiteral("vw_aTarafeSanad"), QStringLiteral("res1f"),
                QStringLiteral("TarafeSanadSN"));
    // No key is proposed for a new department: one left empty (always, for
    // users who do not see the key) takes the next key of the departments'
    // fraction; the super user may still type one.
    dv->SetNewKeyFraction(*Key::parse(u"0.101"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DepID"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("Depname"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام واحد"));
    f.Add(QStringLiteral("DepCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("\u06A9د واحد"));
    f.Add(QStringLiteral("res1f->Dsc as TarafeSanad"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("طرف سند"));
    // Comes after the last field, so the first read already covers every column.
    dv->Refresh();

    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    connect(cmdShowHideCols, &QPushButton::clicked, this,
            [this] { frmShowHideCols::Choose(DataViewDeparteman->Grid(), objectName(), this); });

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewDeparteman});
}

KEL_REGISTER_SCREEN(frmDeparteman);
