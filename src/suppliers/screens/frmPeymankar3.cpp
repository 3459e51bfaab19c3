/*
 * Edits suppliers as base data, with the grid above and two tabs below, one for the supplier's
 * fields and one for its unit links. The supplier view is the parent and the link view its child.
 * Unlike frmPeymankar, it sets no filter on the suppliers and leaves saving to the view's default
 * action. The constructor does the layout first, then both views, and loads when the child is
 * attached.
 */
#include "suppliers/screens/frmPeymankar3.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmPeymankarShared.h"

#include <QGroupBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using peymankarscreens::Hosts;

frmPeymankar3::frmPeymankar3(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Taraf Sanad Mali Pymankaran.htm"))
{
    setObjectName(QStringLiteral("frmPeymankar3"));
    setWindowTitle(QStringLiteral("مشخصات طرف سندهاي مالي و  تامين كنندگان/ فروشندگان"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    Hosts suppliers, links;
    QGroupBox *supplierFrame =
        viewFrame(QString(), QString(), &suppliers.grid, &suppliers.commands, &suppliers.navigation, this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The supplier's fields scroll when the tab is short of room.
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("picDetails"));
    SSTab1->addTab(screenpanes::scrolling(details, Qt::Vertical, SSTab1), QStringLiteral("مشخصات"));
    auto *linksTab = new QWidget;
    auto *linksLayout = new QVBoxLayout(linksTab);
    linksLayout->addWidget(viewFrame(QString(), QStringLiteral("تخصيص تامين كنندگان به كلوندار"), &links.grid,
                                     &links.commands, &links.navigation, linksTab));
    SSTab1->addTab(linksTab, QStringLiteral("واحدهاي كلونداري"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(screenpanes::headerOverGrid(supplierFrame, SSTab1, this), 1);

    DataViewPeymankar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewPeymankar;
    dv->Init(suppliers.grid, details, suppliers.commands, suppliers.navigation, 223);
    dv->SetTableName(QStringLiteral("tPeymankar"));
    dv->SetEditInGrid(false);
    // Suppliers are base data of every unit: only the super user keeps them,
    // whatever rights a user holds on the table.
    dv->SetAccessRight(gIsSuperUser ? rowkit::accAll : rowkit::accView);
    // With true, number, name, party and flags become editable, and the tax check boxes are added.
    peymankarscreens::addSupplierFields(dv, true);

    DataViewKelvandarXPeymankar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *lv = DataViewKelvandarXPeymankar;
    // The navigation flag is added to the options here, and a navigation host is passed along with
    // it.
    lv->Init(links.grid, nullptr, links.commands, links.navigation, 15 | rowkit::optNavigation);
    lv->SetTableName(QStringLiteral("tKelvandarXPeymankar"));
    lv->SetEditInGrid(true);
    // Independent of the supplier right set above: a user who can merely view suppliers may still
    // edit their links if the link table's rights allow it.
    lv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tKelvandarXPeymankar")));
    // The parse result is dereferenced without a test, so this text must stay a well-formed key.
    peymankarscreens::addLinkFields(lv, QVariant::fromValue(*Key::parse(u"0.101")));
    rowkit::Field *status = lv->Fields().Add(QStringLiteral("Res2f"), QStringLiteral("Frame(فعال , غير فعال)"));
    status->SetCaption(QStringLiteral("وضعيت"));
    // Numbering starts at 1, so the choices stand for 1 and 2, and a new link starts with the
    // first, فعال.
    status->SetOptionBase(1);
    status->SetDefaultValue(1);
    lv->Fields().Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    lv->SetParent(DataViewPeymankar);

    // Comes after SetParent, so the link view is already attached when the suppliers load.
    dv->Refresh();
    peymankarscreens::printCardOnCommand8(dv, this);
    for (CXDataView *view : {DataViewPeymankar, DataViewKelvandarXPeymankar})
        connect(view, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });

    SSTab1->setCurrentIndex(0);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    // The child view is listed before its parent.
    EndsViews({DataViewKelvandarXPeymankar, DataViewPeymankar});
}

KEL_REGISTER_SCREEN(frmPeymankar3);
