/*
 * Shows the suppliers linked to the current unit beside the fields of the current one, with the
 * unit links, services and production capacity below. The four views form a tree: the links hang
 * under the supplier, and services and capacity both hang under the link. The constructor lays out
 * the widgets, builds the views from parent to child, and calls Refresh on the supplier view
 * alone. Saving a supplier replaces the view's own write with a server procedure called in
 * saveContact.
 */
#include "suppliers/screens/frmPeymankar.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/SupplierLists.h"
#include "suppliers/screens/frmGridExcel.h"
#include "suppliers/screens/frmPeymankarShared.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using peymankarscreens::Hosts;

// The layout has to come first, because the build functions bind their views to hosts that
// viewFrame fills in. Those functions then run in parent-to-child order, since SetParent is given
// a view that must already exist. Refresh follows when the whole tree is attached.
frmPeymankar::frmPeymankar(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Paymankaran.htm"))
{
    setObjectName(QStringLiteral("frmPeymankar"));
    setWindowTitle(QStringLiteral("مشخصات تامين كنندگان/ فروشندگان"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    Hosts suppliers, links, services, capacity;
    QGroupBox *supplierFrame =
        viewFrame(QString(), QString(), &suppliers.grid, &suppliers.commands, &suppliers.navigation, this);
    // Created without a parent and handed to the scrolling pane further down. It is later the
    // details host that Init gets for the supplier fields.
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("picDetails"));
    cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    // Asks for a grid and no bars, so the commands and navigation members of this Hosts stay null.
    // The link view is view-only and is given no bars in buildLinks.
    QGroupBox *linkFrame = viewFrame(QString(), QString(), &links.grid, nullptr, nullptr, this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Takes the Hosts by reference, so the pointers viewFrame writes are still there for
    // buildServices and buildCapacity. A tab must therefore be made before the view that lives in
    // it.
    auto tab = [this](Hosts &hosts, const QString &caption) {
        auto *page = new QWidget;
        auto *l = new QVBoxLayout(page);
        l->addWidget(viewFrame(QString(), QString(), &hosts.grid, &hosts.commands, &hosts.navigation, page));
        SSTab1->addTab(page, caption);
    };
    tab(services, QStringLiteral("خدمات"));
    tab(capacity, QStringLiteral("ظرفيت توليد"));

    // The suppliers beside the current one's fields (scrolling when short of
    // room) above; its units, services and capacity below, taking what is
    // left.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *supplier = new QHBoxLayout;
    // The stretch factors 3 and 2 share the width: of 1000 pixels the grid gets about 600 and the
    // fields about 400, as far as minimum sizes allow.
    supplier->addWidget(supplierFrame, 3);
    supplier->addWidget(screenpanes::scrolling(details, Qt::Vertical, upper), 2);
    upperLayout->addLayout(supplier, 1);
    upperLayout->addWidget(cmdExcel, 0, Qt::AlignLeft);
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(new QLabel(QStringLiteral("خدمات و ظرفيت توليد تامين كننده در واحد کلونداري "), lower));
    auto *units = new QHBoxLayout;
    units->addWidget(linkFrame, 1);
    units->addWidget(SSTab1, 2);
    lowerLayout->addLayout(units, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(screenpanes::headerOverGrid(upper, lower, this), 1);

    buildSuppliers(suppliers.grid, details, suppliers.commands, suppliers.navigation);
    buildLinks(links.grid);
    buildServices(services.grid, services.commands, services.navigation);
    buildCapacity(capacity.grid, capacity.commands, capacity.navigation);
    DataViewPeymankar->Refresh();

    peymankarscreens::printCardOnCommand8(DataViewPeymankar, this);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { frmGridExcel::Export(DataViewPeymankar, this); });
    for (CXDataView *view :
         {DataViewPeymankar, DataViewKelvandarXPeymankar, DataViewPeymankarXPKhadamat, DataViewZarfiateTolid})
        connect(view, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    SSTab1->setCurrentIndex(0);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    // Listed from the detail views up to the supplier view that is their root.
    EndsViews({DataViewZarfiateTolid, DataViewPeymankarXPKhadamat, DataViewKelvandarXPeymankar, DataViewPeymankar});
}

// Sets up the root view: a supplier list narrowed to the current unit, with editing in the details
// pane instead of the grid. It must run before buildLinks, which attaches to this view.
void frmPeymankar::buildSuppliers(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation)
{
    DataViewPeymankar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewPeymankar;
    dv->Init(grid, details, commands, navigation, 223);
    dv->SetTableName(QStringLiteral("tPeymankar"));
    dv->SetEditInGrid(false);
    // Suppliers are made and removed on the base-data screen only.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tPeymankar"))
                       & ~(rowkit::accInsert | rowkit::accDelete));
    peymankarscreens::addSupplierFields(dv, false);
    // The condition comes as SQL text and separate parameters, and both must reach SetWhere
    // together. gKelvandarSN is read here once; nothing on this screen renews the filter if the
    // unit changes while it is open.
    const suppliers::Condition linked = suppliers::linkedToUnit(QStringLiteral("tPeymankar.PeymankarSN"), gKelvandarSN);
    dv->SetWhere(linked.sql, linked.params);
    // Save is the one command this handler takes over; for others it returns early and leaves the
    // default action alone. The bool argument stays untouched, because IgnoreDefaultAction is what
    // stops the view's own write.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        if (command != rowkit::cmdSave)
            return;
        // The view reads the row again whatever the procedure answered.
        DataViewPeymankar->IgnoreDefaultAction();
        saveContact();
    });
}

// The right is fixed to viewing, whatever the user holds on the table, so here a link serves to be
// looked at and to select the services and capacity below it.
void frmPeymankar::buildLinks(QWidget *grid)
{
    DataViewKelvandarXPeymankar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *lv = DataViewKelvandarXPeymankar;
    lv->Init(grid, nullptr, nullptr, nullptr, 127);
    lv->SetTableName(QStringLiteral("tKelvandarXPeymankar"));
    lv->SetAccessRight(rowkit::accView);
    peymankarscreens::addLinkFields(lv, QVariant::fromValue(gIdentifier));
    lv->Fields().Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    lv->SetParent(DataViewPeymankar);
}

// Services belong to the link between a supplier and a unit, not to the supplier:
// KelvandarXPeymankarID ties a row to the link view. The same supplier can thus have different
// services in two units. buildLinks must have run before.
void frmPeymankar::buildServices(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewPeymankarXPKhadamat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *v = DataViewPeymankarXPKhadamat;
    v->Init(grid, nullptr, commands, navigation, 79);
    v->SetTableName(QStringLiteral("tPeymankarXPKhadamat"));
    v->SetEditInGrid(true);
    v->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tPeymankarXPKhadamat")));
    rowkit::FieldCollection &f = v->Fields();
    f.Add(QStringLiteral("PeymankarXPKhadamatSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("KelvandarXPeymankarID"), QString(), 1);
    f.Add(QStringLiteral("PKhadamatID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("خدمات پيمانكاران"));
    v->SetParent(DataViewKelvandarXPeymankar);
}

// A second child of the link view, next to the services, so capacity too is kept per supplier and
// unit. It depends on buildLinks but not on buildServices.
void frmPeymankar::buildCapacity(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewZarfiateTolid = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *v = DataViewZarfiateTolid;
    v->Init(grid, nullptr, commands, navigation, 79);
    v->SetTableName(QStringLiteral("tZarfiateTolid"));
    // The Kala field below takes its Dsc text through this join, which matches KalaID to KalaSN.
    v->AddJoin(QStringLiteral("tZarfiateTolid"), 1, QStringLiteral("vw_aKala"), QStringLiteral("KalaID"),
               QStringLiteral("KalaSN"));
    v->SetEditInGrid(true);
    v->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tZarfiateTolid")));
    rowkit::FieldCollection &f = v->Fields();
    f.Add(QStringLiteral("ZarfiateTolidSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("KelvandarXPeymankarID"), QString(), 1);
    f.Add(QStringLiteral("KalaID->Dsc as Kala"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("كالا"));
    f.Add(QStringLiteral("Zarfiat"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("ظرفيت توليد"));
    f.Add(QStringLiteral("StartDate"), QStringLiteral("TextBox"), 2)->SetDefaultValue(peymankarscreens::today8());
    v->SetParent(DataViewKelvandarXPeymankar);
}

// Sends the current field values to the server procedure in place of an ordinary row update. The
// number, title, flags and economic code are left out, in line with their being disabled on this
// screen. A contact field added to the view is not saved until it is also added to these
// arguments.
void frmPeymankar::saveContact()
{
    rowkit::FieldCollection &f = DataViewPeymankar->Fields();
    // Reads a field as text without outer blanks, so " 12 " is sent as "12". The two keys skip
    // this helper and go with their values as the fields hold them.
    auto text = [&f](const char *name) { return f(QString::fromLatin1(name))->Value().toString().trimmed(); };
    const QVariantMap args{
        {QStringLiteral("TarafeSanadID"), f(QStringLiteral("TarafeSanadID"))->Value()},
        {QStringLiteral("UserID"), gUserID},
        {QStringLiteral("Daftar"), text("Daftar")},
        {QStringLiteral("Karkhaneh"), text("Karkhaneh")},
        {QStringLiteral("Masool"),
         f(QStringLiteral("MasoolName"))->Value().toString() + u' '
             + f(QStringLiteral("MasoolFamily"))->Value().toString()},
        {QStringLiteral("Telephone"), text("Telephone")},
        {QStringLiteral("Fax"), text("Fax")},
        {QStringLiteral("Mobile"), text("Mobile")},
        {QStringLiteral("PeymankarSN"), f(QStringLiteral("PeymankarSN"))->Value()},
        {QStringLiteral("MasoolName"), text("MasoolName")},
        {QStringLiteral("MasoolFamily"), text("MasoolFamily")},
    };
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("__aTarafeSanad_Update_ForPeymankar"), args);
    // Success is silent. A failure shows the server's error text, and the caller is not told of
    // it.
    if (!r.ok)
        mdlTemplate::MsgBox(
            r.error, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
            QStringLiteral("خطا"));
}

KEL_REGISTER_SCREEN(frmPeymankar);
