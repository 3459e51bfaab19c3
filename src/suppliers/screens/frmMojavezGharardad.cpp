/*
 * Builds a screen with one grid over AutomaticDemandsEdits, edited in place. The constructor makes
 * the view, binds it to its host widgets, declares table, rights, joins and fields, connects the
 * handlers, and then loads the rows. A row holds a contract with the permit's date and issuer, and
 * the date and user of the later amendment. A filled EditDate marks the permit as used, and the
 * row handler narrows the view's rights while such a row is current.
 */
#include "suppliers/screens/frmMojavezGharardad.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmGharardadShared.h"

#include <QGroupBox>
#include <QVBoxLayout>

frmMojavezGharardad::frmMojavezGharardad(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmMojavezGharardad"));
    setWindowTitle(QStringLiteral("صدور مجوز جهت اصلاحيه قرارداد"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    QWidget *grid, *commands, *navigation;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(viewFrame(QString(), QString(), &grid, &commands, &navigation, this));

    dvMojavez = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvMojavez;
    dv->Init(grid, nullptr, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("AutomaticDemandsEdits"));
    dv->SetEditInGrid(true);
    // Kept in a local because the row handler below captures it by value and puts it back for
    // unused permits.
    const int rights = mdlUserspj::GetAccessRight(QStringLiteral("AutomaticDemandsEdits"));
    dv->SetAccessRight(rights);
    dv->AddJoin(QStringLiteral("AutomaticDemandsEdits"), 3, QStringLiteral("vw_GharardadNumber"),
                QStringLiteral("GharardadId"), QStringLiteral("GharardadSN"));
    // vw_Users is joined twice, so the name AddJoin returns is kept for both joins. The InsertUser
    // and EditUser fields put it in place of %1 to read UserName from the right join.
    const QString issuer = dv->AddJoin(QStringLiteral("AutomaticDemandsEdits"), 1, QStringLiteral("vw_Users"),
                                       QStringLiteral("InsertUserid"), QStringLiteral("UserId"));
    const QString editor = dv->AddJoin(QStringLiteral("AutomaticDemandsEdits"), 1, QStringLiteral("vw_Users"),
                                       QStringLiteral("EditUserId"), QStringLiteral("UserId"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TableId"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    rowkit::Field *list =
        f.Add(QStringLiteral("GharardadId->vw_GharardadNumber.Gharardad AS Gharardad"), QStringLiteral("DataCombo"));
    list->SetCaption(QStringLiteral("قرارداد"));
    // Only a final list is amended.
    list->SetComboWhere(QStringLiteral("Vaziyat = ?"), {2});
    rowkit::Field *date = f.Add(QStringLiteral("Mojavezdate"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ مجوز"));
    date->SetDefaultValue(gharardadscreens::today8());
    // Disabled and given no default, like the editor below: this screen displays the two values
    // but does not let the user type them.
    f.Add(QStringLiteral("EditDate"), QStringLiteral("TextBox <Disabled>"), 2)
        ->SetCaption(QStringLiteral("تاريخ اصلاحيه"));
    rowkit::Field *issued = f.Add(QStringLiteral("InsertUserid->%1.UserName AS InsertUser").arg(issuer),
                                  QStringLiteral("DataCombo <Disabled>"));
    issued->SetCaption(QStringLiteral("ثبت كننده مجوز"));
    // The field is disabled, so a new permit gets its issuer from this default, the current user.
    issued->SetDefaultValue(gUserID);
    f.Add(QStringLiteral("EditUserId->%1.UserName AS EditUser").arg(editor), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("اصلاح كننده"));

    // A used permit stays in view read-only; new ones can still be added.
    connect(dv, &CXDataView::FillDetailsWithData, this, [dv, rights](const rowkit::Record &row, bool fetched) {
        // A fetched row with EditDate 14020115 counts as used; one holding blanks trims to empty
        // and does not. The right belongs to the view and not to the row, so it has to be set
        // again on both outcomes.
        const bool used = fetched && !rowkit::valueText(row.value(u"EditDate")).trimmed().isEmpty();
        dv->SetAccessRight(used ? int(rowkit::accInsert | rowkit::accView) : rights);
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    dv->Refresh();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({dvMojavez});
}

KEL_REGISTER_SCREEN(frmMojavezGharardad);
