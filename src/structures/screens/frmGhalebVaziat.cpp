/*
 * Shows the tGhalebVaziat table as one editable grid. The constructor lays out the grid, command
 * and navigation areas, hands them to a single data view, describes the table and its columns to
 * it, and only then loads the rows. Closing the window destroys it, and the destructor finishes
 * the view and rolls back the screen tuning.
 */
#include "structures/screens/frmGhalebVaziat.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QKeyEvent>
#include <QVBoxLayout>

frmGhalebVaziat::frmGhalebVaziat(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGhalebVaziat"));
    setWindowTitle(QStringLiteral("فرم انواع وضعيت هاي قالب"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *grid, *commands, *navigation;
    LayOutGridBox(this, &grid, &commands, &navigation);

    DVGhalebVaziat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVGhalebVaziat;
    // The null argument stands where a detail panel would go: this screen has none, so rows are
    // edited in the grid itself.
    dv->Init(grid, nullptr, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tGhalebVaziat"));
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("GhalebVaziatCode"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tGhalebVaziat")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("GhalebVaziatSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("GhalebVaziatCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد وضعيت قالب"));
    f.Add(QStringLiteral("GhalebVaziatDsc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("وضعيت قالب"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Table, order, rights and fields must all be set before this first load.
    dv->Refresh();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmGhalebVaziat::~frmGhalebVaziat()
{
    // Done runs while the grid widgets still exist: Qt deletes the children only after this body,
    // in the QWidget destructor.
    if (DVGhalebVaziat)
        DVGhalebVaziat->Done();
    ClsManiFest::RollbackTuning(this);
}

void frmGhalebVaziat::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Vazyat Ghaleb.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

KEL_REGISTER_SCREEN(frmGhalebVaziat);
