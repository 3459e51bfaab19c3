/*
 * Builds a screen for editing the rows of tNoeAmaliat directly in a grid. The constructor does all
 * the work: it stacks the three panels, binds a data view to them, describes the fields, loads the
 * rows, and only then centres the form and adjusts its controls.
 */
#include "suppliers/frmNoeAmaliat.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QVBoxLayout>

frmNoeAmaliat::frmNoeAmaliat(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Noe Amalyat.htm"))
{
    setObjectName(QStringLiteral("frmNoeAmaliat"));
    setWindowTitle(QStringLiteral("فرم انواع عمليات"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing the window deletes it, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    picCommands = new QWidget(this);
    picGrid = new QWidget(this);
    picNavigation = new QWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picCommands);
    // Stretch 1 gives the grid all spare height; the other two panels keep theirs.
    layout->addWidget(picGrid, 1);
    layout->addWidget(picNavigation);

    DataViewNoeAmaliat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewNoeAmaliat;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 207);
    dv->SetTableName(QStringLiteral("tNoeAmaliat"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tNoeAmaliat")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("NoeAmaliatSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("NoeAmaliatCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد عمليات"));
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("عمليات"));
    rowkit::Field *state = f.Add(QStringLiteral("res2f"), QStringLiteral("Frame(فعال,غيرفعال)"));
    state->SetCaption(QStringLiteral("وضعيت"));
    // Options count from 1, so فعال is 1 and غيرفعال is 2; the default below therefore starts a
    // new row as فعال.
    state->SetOptionBase(1);
    state->SetDefaultValue(1);
    f.Add(QStringLiteral("Description"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // The table, rights and fields are set before this call, which loads the rows using them.
    dv->Refresh();
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewNoeAmaliat});
}

KEL_REGISTER_SCREEN(frmNoeAmaliat);
