/*
 * Edits procurement units, the kinds of service and the kinds each unit handles, in three grids on
 * two tabs. The constructor first lays out the grid boxes, then has one build method per view put
 * a view into each box. The view of a unit's kinds is a child of the units view, so the units must
 * be built first. Saving a unit also queries the database to keep its identifier unique. A command
 * on any of the three views runs the same container update for the whole screen.
 */
#include "suppliers/screens/frmKelvandar.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QVariant keyFraction(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

frmKelvandar::frmKelvandar(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Kelvandar.htm"))
{
    setObjectName(QStringLiteral("frmKelvandar"));
    setWindowTitle(QStringLiteral("تعريف واحدهاي كلونداري و خدمات ارائه دهنده"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);

    // GridBox fills these three at a time: the plain names serve the units, suffix 1 the kinds of
    // a unit and suffix 2 the list of kinds. They must be filled before the build methods receive
    // them.
    QWidget *picGrid, *picCommands, *picNavigation, *picGrid1, *picCommands1, *picNavigation1, *picGrid2, *picCommands2,
        *picNavigation2;

    auto *kindsTab = new QWidget;
    auto *kindsLayout = new QVBoxLayout(kindsTab);
    kindsLayout->addWidget(GridBox(kindsTab, &picGrid2, &picCommands2, &picNavigation2,
                                   QStringLiteral(" انواع خدمات ارائه شده توسط واحدهاي كلونداري ")));
    SSTab1->addTab(kindsTab, QStringLiteral("تعريف انواع خدمات كلوندار"));

    auto *unitsTab = new QWidget;
    auto *unitsLayout = new QVBoxLayout(unitsTab);
    unitsLayout->addWidget(
        GridBox(unitsTab, &picGrid, &picCommands, &picNavigation, QStringLiteral(" واحدهاي كلونداري ")), 1);
    unitsLayout->addWidget(
        GridBox(unitsTab, &picGrid1, &picCommands1, &picNavigation1, QStringLiteral(" خدمات ارائه شده توسط واحد ")), 1);
    SSTab1->addTab(unitsTab, QStringLiteral("واحدهاي كلونداري و خدمات آنها"));

    buildUnits(picGrid, picCommands, picNavigation);
    // Must follow buildUnits, which creates the parent view, and comes before the units are
    // refreshed, so that the child is already attached when the units load.
    buildUnitKinds(picGrid1, picCommands1, picNavigation1);
    DataViewKelvandar->Refresh();
    buildKinds(picGrid2, picCommands2, picNavigation2);
    DataViewTKhadamat->Refresh();

    for (CXDataView *view : {DataViewKelvandar, DataViewKelvandarXTKhadamat, DataViewTKhadamat})
        connect(view, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    mdlMain::CenterForm(this);
    // Tabs count from 0 in the order they were added, so 1 opens the units tab although the kinds
    // tab stands first.
    SSTab1->setCurrentIndex(1);
    ClsManiFest::ChangeCtlContainer(this, true);
    // The views are given in the reverse of the order they were built, which puts the child before
    // its parent.
    EndsViews({DataViewTKhadamat, DataViewKelvandarXTKhadamat, DataViewKelvandar});
}

void frmKelvandar::buildUnits(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewKelvandar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewKelvandar;
    dv->Init(grid, nullptr, commands, navigation, 159);
    dv->SetTableName(QStringLiteral("tKelvandar"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tKelvandar")));
    // Ties res2f of a unit to DepId of tDeparteman, which lets the res2f field below show the
    // department's name instead of its key.
    dv->AddJoin(QStringLiteral("tKelvandar"), 1, QStringLiteral("tDeparteman"), QStringLiteral("res2f"),
                QStringLiteral("DepId"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("KelvandarSN"), QString(), gKeyFieldMode)->SetDefaultValue(keyFraction(u"0.101"));
    f.Add(QStringLiteral("KelvandarNO"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Identifier"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("res2f->tDeparteman.DepName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("دپارتمان"));

    // An identifier names one unit only: the login finds the unit by it.
    connect(
        dv, &CXDataView::GetDataValidation, this,
        [dv](const rowkit::Record &values, rowkit::ValidationMessages &messages) {
            const QVariant identifier = values.value(u"Identifier");
            // A unit without an identifier passes, so any number of units may go without one.
            if (identifier.isNull() || !gMainConnection)
                return;
            // Only a row being edited has to be kept out of the count. If stored unit 7 is saved
            // again with its own identifier, the count is 0 and it passes; a new unit with that
            // identifier counts unit 7, gets 1 and is refused.
            const QVariant self = dv->State() == rowkit::stEdit ? values.value(u"KelvandarSN") : QVariant();
            // Counts in the table itself, so units that the grid does not show are checked too. A
            // new row compares with a default Key instead of NULL, because in SQL a comparison
            // with NULL is never true: the count would be 0 and every duplicate would pass.
            const int others =
                gMainConnection->db()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM tKelvandar WHERE Identifier = ? AND KelvandarSN <> ?"),
                            {identifier, self.isNull() ? QVariant::fromValue(Key()) : self})
                    .toInt();
            if (others > 0)
                messages.Add(QStringLiteral("Identifier"), QStringLiteral("اين كد مشخصه براي واحد ديگري ثبت شده است"));
        });
}

void frmKelvandar::buildUnitKinds(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewKelvandarXTKhadamat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewKelvandarXTKhadamat;
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tKelvandarXTKhadamat"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tKelvandarXTKhadamat")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("KelvandarXTKhadamatSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1);
    f.Add(QStringLiteral("TKhadamatID"), QStringLiteral("DataCombo"));
    // DataViewKelvandar must exist by now. This view gets no Refresh of its own in the
    // constructor, unlike the two views without a parent.
    dv->SetParent(DataViewKelvandar);
}

void frmKelvandar::buildKinds(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewTKhadamat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewTKhadamat;
    dv->Init(grid, nullptr, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tTKhadamat"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tTKhadamat")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TKhadamatSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"));
    rowkit::Field *kind = f.Add(QStringLiteral("Res2f"), QStringLiteral("Frame(درخواست,مجوز)"));
    kind->SetCaption(QStringLiteral("نوع"));
    // Options are numbered from 1, so the first choice (request) is 1 and the second (permit) is
    // 2. The default of 1 below therefore preselects request; changing the base would shift what
    // the numbers mean.
    kind->SetOptionBase(1);
    kind->SetDefaultValue(1);
}

KEL_REGISTER_SCREEN(frmKelvandar);
