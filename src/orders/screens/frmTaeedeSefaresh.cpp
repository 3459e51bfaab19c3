/*
 * Builds the form on which flagged orders get their decision, from two data views over one
 * connection. The constructor lays out the order tabs above a grid of lines, then buildHeader
 * binds tSefaresh to the tabs and buildLines binds tSefareshHa as its child view. Of the order's
 * fields, only the option box behind VaziateTaeed is open to input. Both views withdraw commands
 * in handlers that run again after a command and after the details are filled, so the limits hold
 * as rows change. The header has to be built before the lines, and both before the first refresh.
 */
#include "orders/screens/frmTaeedeSefaresh.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/OptionBox.h"
#include "framework/TabGuard.h"
#include "framework/mdlTemplate.h"
#include "orders/OrderRules.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

frmTaeedeSefaresh::frmTaeedeSefaresh(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmTaeedeSefaresh"));
    setWindowTitle(QStringLiteral("تاييد سفارش خريد"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing destroys the form, so it has to live on the heap, and no pointer to it or to its
    // public widgets may be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);

    sstParent = new QTabWidget(this);
    sstParent->setObjectName(QStringLiteral("sstParent"));
    QWidget *picGrid, *picNavigation;
    QWidget *list = GridBox(sstParent, &picGrid, nullptr, &picNavigation);
    // The order's form under its command bar, the decision below.
    auto *panel = new QWidget(sstParent);
    QWidget *picDetails, *picCommands;
    // This tab gets no navigation bar of its own (nullptr): buildHeader joins the list tab's grid
    // and navigation with this tab's details and commands into a single view.
    QVBoxLayout *panelLayout = LayOutGridBox(panel, &picDetails, &picCommands, nullptr);
    picDetails->setObjectName(QStringLiteral("picDetails"));
    // Has to exist before buildHeader runs, which hands this box over as the editor of
    // VaziateTaeed.
    fraVaziateTaeed =
        OptionBox(panel, {QStringLiteral("رد "), QStringLiteral("مذاكره شود"), QStringLiteral("خريداري شود")});
    fraVaziateTaeed->setObjectName(QStringLiteral("fraVaziateTaeed"));
    panelLayout->addWidget(fraVaziateTaeed);
    sstParent->addTab(list, QStringLiteral("فهرست سفارشات"));
    sstParent->addTab(panel, QStringLiteral("مشخصات سفارش"));

    QWidget *picGrid1, *picCommands1, *picNavigation1;
    QWidget *lines = GridBox(this, &picGrid1, &picCommands1, &picNavigation1, QStringLiteral(" رديفهاي سفارش "));

    auto *layout = new QVBoxLayout(this);
    // Stretch 2 to 1: the order tabs take about two thirds of the height, the lines one third.
    layout->addWidget(sstParent, 2);
    layout->addWidget(lines, 1);

    // The header comes first because buildLines passes DataViewSefaresh to SetParent, and until
    // buildHeader assigns it that pointer is null.
    buildHeader(picGrid, picDetails, picCommands, picNavigation);
    buildLines(picGrid1, picCommands1, picNavigation1);
    // The braces copy the two pointers as they stand now, so this cannot move above the build
    // calls, where both are still null.
    EndsViews({DataViewSefareshHa, DataViewSefaresh});
    DataViewSefaresh->Refresh();
    // Index 1 is the order's form, the second tab added; the list is index 0.
    sstParent->setCurrentIndex(1);
    GuardTabs(sstParent, DataViewSefaresh);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

void frmTaeedeSefaresh::buildHeader(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation)
{
    DataViewSefaresh = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSefaresh;
    dv->Init(grid, details, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tSefaresh"));
    dv->SetEditInGrid(false);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kHeaderItem));
    // Every kind, no sub-unit and no date bound; undecided ones first.
    dv->SetWhere(QStringLiteral("tSefaresh.KelvandarID = ? AND tSefaresh.TaeedShavad = 1"),
                 {QVariant::fromValue(gKelvandarSN)});
    // COALESCE puts an order with no decision (NULL) level with one stored as 0, ahead of positive
    // codes: NULL, 2, 1 come out as NULL, 1, 2. Orders with the same decision follow by date.
    dv->SetSQLOrderBy(QStringLiteral("COALESCE(tSefaresh.VaziateTaeed, 0), tSefaresh.Date"));
    // Only the decision is edited here.
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SefareshSN"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("SefareshNO"), QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("شماره سفارش"));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1);
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox <Disabled>"), 2)->SetCaption(QStringLiteral("تاريخ"));
    f.Add(QStringLiteral("PeymankarID"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("پيمانكار"));
    f.Add(QStringLiteral("MamooreKharidName"), QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("مامور خريد"));
    f.Add(QStringLiteral("GheymateBaravordi"), QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("قيمت برآوردي"));
    // The cast yields null if the field's component is not a QCheckBox, hence the test before the
    // pointer is used below.
    chkTaeedShavad = qobject_cast<QCheckBox *>(
        f.Add(QStringLiteral("TaeedShavad"), QStringLiteral("CheckBox (احتياج به تاييد مديريت دارد) <Disabled>"))
            ->Component());
    rowkit::Field *decision = f.Add(QStringLiteral("VaziateTaeed"), fraVaziateTaeed);
    decision->SetCaption(QStringLiteral("وضعيت تاييد"));
    // Choices are counted from orders::Reject, so the order of the captions in the constructor
    // matters: "رد " has to stay first.
    decision->SetOptionBase(int(orders::Reject));
    dv->SetCommandEnabled(rowkit::cmdNew, false);
    dv->SetCommandEnabled(rowkit::cmdDelete, false);
    // The locks come after the container pass, so that they have the last word on the check box
    // and the two commands whatever that pass sets.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) {
        ClsManiFest::ChangeCtlContainer_DataView(this);
        if (chkTaeedShavad)
            chkTaeedShavad->setEnabled(false);
        DataViewSefaresh->SetCommandEnabled(rowkit::cmdNew, false);
        DataViewSefaresh->SetCommandEnabled(rowkit::cmdDelete, false);
    });
    // Filling the details for another row raises no command, so the two commands are withdrawn
    // here as well.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) {
        DataViewSefaresh->SetCommandEnabled(rowkit::cmdNew, false);
        DataViewSefaresh->SetCommandEnabled(rowkit::cmdDelete, false);
    });
}

void frmTaeedeSefaresh::buildLines(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSefareshHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSefareshHa;
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tSefareshHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kLinesItem));
    // Ties each line to its request row (DarkhastHaID to DarkhastHaSN); the fields below that
    // start with tDarkhastHa read from this join.
    dv->AddJoin(QStringLiteral("tSefareshHa"), 1, QStringLiteral("tDarkhastHa"), QStringLiteral("DarkhastHaID"),
                QStringLiteral("DarkhastHaSN"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SefareshHaSN"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("SefareshID"), QString(), 1);
    // The request row is shown by its request's number and goods, never by
    // its key.
    f.Add(QStringLiteral("DarkhastHaID"), QString(), 1)->SetCaption(QStringLiteral("انتخاب درخواست"));
    f.Add(QStringLiteral("tDarkhastHa.DarkhastID->DarkhastNo AS DarkhastNo"), QStringLiteral("DataCombo <Disabled>"));
    f.Add(QStringLiteral("tDarkhastHa.KalaID->Dsc AS DKalaID"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("كالاي كد شده"));
    f.Add(QStringLiteral("{tDarkhastHa.KalaName} AS DKalaName"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("tDarkhastHa.VahedeSanjeshID->Dsc AS DVahedeSanjeshID"),
          QStringLiteral("DataCombo <Disabled>"));
    // The alias keeps the request row's Tedad apart from the order line's own Tedad, added next.
    f.Add(QStringLiteral("{tDarkhastHa.Tedad} AS DTedad"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
    dv->SetParent(DataViewSefaresh);
    // Captures only this and looks the view up when called, so the copies held by the two
    // connections stay usable after this function returns.
    const auto closed = [this] {
        // The lines are only shown here.
        for (const int command : {rowkit::cmdNew, rowkit::cmdEdit, rowkit::cmdDelete})
            DataViewSefareshHa->SetCommandEnabled(command, false);
    };
    // Called once by hand, since neither signal was connected before this point.
    closed();
    connect(dv, &CXDataView::FillDetailsWithData, this, closed);
    connect(dv, &CXDataView::AfterCommandClick, this, [this, closed](int) {
        ClsManiFest::ChangeCtlContainer_DataView(this);
        closed();
    });
}

KEL_REGISTER_SCREEN(frmTaeedeSefaresh);
