/*
 * Shows access items, groups, locations and users of the users database in nine lists on four
 * tabs, three of the lists writable. The constructor takes over a connection, looks up this
 * application's key and then has buildViews() create the lists through makeView(). On the last two
 * tabs a chosen row passes its keys on: FillDetailsWithData handlers give the next list its
 * condition and reload it. The rights of a group are attached to the group list with SetParent()
 * instead. Without a connection buildViews() and showCurrentGroupName() return at once, and the
 * view pointers stay null.
 */
#include "shell/frmProgramsAccess.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmProgramsAccess);

namespace {

constexpr int kOptions = 127;
// Bound to the SystemNo placeholders in the conditions below, which confines those lists to this
// application.
const int kApp = mdlUserspj::ApplicationNo;

using db::kv;

// The fraction of new keys in the users database (as its code tables).
QVariant newKey()
{
    // value() takes the parse as successful, so the literal must remain valid key text.
    return QVariant::fromValue(Key::parse(u"0.111").value());
}

// Prepares a check box column: with the default 0 a new row starts unticked rather than without a
// value.
void check(rowkit::Field *f, const QString &caption)
{
    f->SetCaption(caption);
    f->SetDefaultValue(0);
}

} // namespace

frmProgramsAccess::frmProgramsAccess(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmProgramsAccess"));
    setWindowTitle(QStringLiteral("دسترسيها و گروههاي دسترسي"));
    setLayoutDirection(Qt::RightToLeft);
    resize(1000, 650);

    auto *v = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("نام گروه دسترسي كاربر فعال در اين برنامه :"), this);
    lblGroup = new QLabel(this);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(lblGroup, 1);
    v->addLayout(top);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(SSTab1, 1);

    // The screen keeps its own connection: the rights refresh closes the
    // shared one while this screen may still be open.
    if (mdlKelvandar::OpenCommonConnectionForScreen()) {
        // Ownership moves here: clearing the global keeps other code from using or closing this
        // connection. As a child of the screen it is deleted by the QObject base class, after the
        // destructor body has closed it.
        m_common = gCommonConnection;
        gCommonConnection = nullptr;
        m_common->setParent(this);
        // Translates the application's number into its key SystemSN. This must precede
        // buildViews(), which uses the key as the default of new access items and as the filter of
        // the item combo. The table name is inserted with arg() because an identifier cannot be
        // bound to a placeholder.
        m_systemSN = Key::fromVariantOrZero(m_common->db().scalar(
            QStringLiteral("SELECT SystemSN FROM %1 WHERE SystemNO = ?")
                .arg(db::ProcedureArgs::table(m_common->db(), QStringLiteral("Common"), QStringLiteral("uSystem"))),
            {kApp}));
    }
    buildViews();

    // Locations and people are managed only with "mgAccess".
    const bool manager = mdlUserspj::GetAccessRight(QStringLiteral("mgAccess")) != 0;
    // The indices follow the order of the page() calls in buildViews(), so the tabs must exist by
    // now and a reordering there must be repeated here. Hiding a tab affects its display only; its
    // lists are still created and loaded.
    SSTab1->setTabVisible(2, manager);
    SSTab1->setTabVisible(3, manager);
    SSTab1->setCurrentIndex(1);

    mdlMain::CenterForm(this);
    showCurrentGroupName();
}

frmProgramsAccess::~frmProgramsAccess()
{
    // The views work on m_common, so they are finished before it is closed. The null test covers
    // the case in which no connection was opened and no view was made.
    for (CXDataView *dv : {dvUserGroup, dvGroupAccess, dvAccess, dvSystemLocation, dvSysLocGrp, dvUserAccUser, dvUsers,
                           dvGrpUser, dvUAccessSysLoc})
        if (dv)
            dv->Done();
    if (m_common)
        m_common->Close();
}

// Builds the grid box inside page and binds a new view on m_common to it; the caller adds fields
// and conditions and then loads it. page must already have a layout, which pane() provides. An
// empty view name skips SetViewName(), as for the lists whose table argument is itself a _vw_
// name.
CXDataView *frmProgramsAccess::makeView(QWidget *page, const QString &table, const QString &view, bool writable)
{
    // Left uninitialised because GridBox() fills them through their addresses before Init() uses
    // them.
    QWidget *grid, *commands, *navigation;
    QWidget *box = GridBox(page, &grid, &commands, &navigation);
    box->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->addWidget(box);

    CXDataView *dv = mdlTemplate::NewXDataView(m_common, this);
    dv->Init(grid, nullptr, commands, navigation, kOptions);
    dv->SetTableName(table);
    if (!view.isEmpty())
        dv->SetViewName(view);
    dv->SetEditInGrid(writable);
    // The mask is the user's right on the table the rows are written to;
    // lists that are only views of several tables are read only.
    const int right = mdlUserspj::GetAccessRight(table);
    // Masking with accView leaves at most the viewing bit, so a read-only list offers no changes
    // even to a user with full rights on the table.
    dv->SetAccessRight(writable ? right : (right & rowkit::accView));
    return dv;
}

// Works in a fixed order: pages and panes, then the views with their fields, then the handlers
// that link them, and last the loading of the linked lists.
void frmProgramsAccess::buildViews()
{
    if (!m_common)
        return;
    // Adds a tab and returns the splitter inside it. The call order decides the tab index, on
    // which the constructor relies.
    auto page = [this](const QString &caption, Qt::Orientation o) {
        auto *p = new QSplitter(o);
        auto *holder = new QWidget;
        auto *l = new QVBoxLayout(holder);
        l->addWidget(p);
        SSTab1->addTab(holder, caption);
        return p;
    };
    auto pane = [](QSplitter *s) {
        auto *w = new QWidget(s);
        // The layout installs itself on w when constructed with it, so the pointer need not be
        // kept; makeView() later reaches it through page->layout().
        new QVBoxLayout(w);
        s->addWidget(w);
        return w;
    };
    QSplitter *tab0 = page(QStringLiteral("گرههاي دسترسي و دسترسي هر گروه"), Qt::Horizontal);
    QSplitter *tab1 = page(QStringLiteral("دسترسيها"), Qt::Horizontal);
    QSplitter *tab2 = page(QStringLiteral("محلها و دسترسي افراد "), Qt::Horizontal);
    QSplitter *tab3 = page(QStringLiteral(" افراد و گروه دسترسي آنها در هر محلها"), Qt::Horizontal);
    // The declarators are evaluated from left to right, so the panes enter their splitter in the
    // order written.
    QWidget *picGrid2 = pane(tab0), *picGrid3 = pane(tab0);
    QWidget *picGrid1 = pane(tab1);
    QWidget *picGrid4 = pane(tab2), *picGrid5 = pane(tab2), *picGrid6 = pane(tab2);
    QWidget *picGrid7 = pane(tab3), *picGrid8 = pane(tab3), *picGrid9 = pane(tab3);
    const int keyMode = gKeyFieldMode;
    const QString sharh = QStringLiteral("شرح");
    const QString number = QStringLiteral("شماره");
    // Key columns the super user is shown are captioned as well.
    const QString companyNo = QStringLiteral("شماره شركت");
    const QString userName = QStringLiteral("نام خانوادگي و نام");

    // ---- access items
    dvAccess = makeView(picGrid1, QStringLiteral("uAccess"), QStringLiteral("_vw_uAccess"), true);
    {
        rowkit::FieldCollection &f = dvAccess->Fields();
        f.Add(QStringLiteral("AccessSN"), QStringLiteral("TextBox"), keyMode)->SetDefaultValue(newKey());
        // New items are tied to the application by key, while the list is filtered by number. Both
        // mean the same application, since m_systemSN was read from the uSystem row whose SystemNO
        // is kApp.
        f.Add(QStringLiteral("SystemID"), QStringLiteral("TextBox"), keyMode)->SetDefaultValue(kv(m_systemSN));
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(sharh);
        f.Add(QStringLiteral("AccessNO"), QStringLiteral("TextBox"))->SetCaption(number);
        f.Add(QStringLiteral("Name"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام"));
        check(f.Add(QStringLiteral("DefaultEnable"), QStringLiteral("CheckBox")), QStringLiteral("فعال پيش فرض"));
        check(f.Add(QStringLiteral("DefaultIns"), QStringLiteral("CheckBox")), QStringLiteral("ايجاد پيش فرض"));
        check(f.Add(QStringLiteral("DefaultUpd"), QStringLiteral("CheckBox")), QStringLiteral("تغيير پيش فرض"));
        check(f.Add(QStringLiteral("DefaultDel"), QStringLiteral("CheckBox")), QStringLiteral("حذف پيش فرض"));
        f.Add(QStringLiteral("DefaultValue"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار پيش فرض"));
        dvAccess->SetWhere(QStringLiteral("uAccess.SystemNo = ?"), {kApp});
        dvAccess->Refresh(false, false);
    }

    // ---- groups at this location, and the rights of the current group
    dvUserGroup = makeView(picGrid2, QStringLiteral("uUserGroup"), QStringLiteral("_vw_uUserGroup"), false);
    {
        rowkit::FieldCollection &f = dvUserGroup->Fields();
        f.Add(QStringLiteral("UserGroupSN"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("SystemID"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام گروه"));
        f.Add(QStringLiteral("UserGroupNO"), QStringLiteral("TextBox"))->SetCaption(number);
        // The values are bound by position: application, location, company. The list thus holds
        // the groups of the location and company in use now.
        dvUserGroup->SetWhere(QStringLiteral("uUserGroup.SystemNo = ? AND uUserGroup.SystemLocationSN = ?"
                                             " AND uUserGroup.CompanyNO = ?"),
                              {kApp, kv(gSystemLocationSN), gCompanyID});
    }
    dvGroupAccess = makeView(picGrid3, QStringLiteral("uGroupAccess"), QStringLiteral("_vw_uGroupAccess"), true);
    {
        rowkit::FieldCollection &f = dvGroupAccess->Fields();
        f.Add(QStringLiteral("GroupAccessSN"), QStringLiteral("TextBox"), keyMode)->SetDefaultValue(newKey());
        f.Add(QStringLiteral("UserGroupID"), QString(), 1);
        rowkit::Field *item = f.Add(QStringLiteral("AccessID"), QStringLiteral("DataCombo"));
        item->SetCaption(sharh);
        // Offers the access items of this application alone; without the condition a group could
        // be given items that belong to another one.
        item->SetComboWhere(QStringLiteral("SystemID = ?"), {kv(m_systemSN)});
        item->SetComboOrderBy(QStringLiteral("Sharh"));
        check(f.Add(QStringLiteral("Enable"), QStringLiteral("CheckBox")), QStringLiteral("فعال پيش فرض"));
        check(f.Add(QStringLiteral("Ins"), QStringLiteral("CheckBox")), QStringLiteral("ايجاد پيش فرض"));
        check(f.Add(QStringLiteral("Upd"), QStringLiteral("CheckBox")), QStringLiteral("تغيير پيش فرض"));
        check(f.Add(QStringLiteral("Del"), QStringLiteral("CheckBox")), QStringLiteral("حذف پيش فرض"));
        f.Add(QStringLiteral("Value"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار پيش فرض"));
        dvGroupAccess->SetParent(dvUserGroup);
    }
    // Loaded after dvGroupAccess has been attached, so the detail list is already in place when
    // the first groups arrive.
    dvUserGroup->Refresh(false, false);

    // ---- locations, the groups offered there, the users of such a group
    dvSystemLocation =
        makeView(picGrid4, QStringLiteral("uSystemLocation"), QStringLiteral("_vw_SystemLocation"), false);
    {
        rowkit::FieldCollection &f = dvSystemLocation->Fields();
        // The key is added as a field because the handler below reads SystemLocationSN from the
        // chosen record to select the groups.
        f.Add(QStringLiteral("SystemLocationSN"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام محل"));
        f.Add(QStringLiteral("SystemLocationNO"), QStringLiteral("TextBox"))->SetCaption(number);
        dvSystemLocation->SetWhere(QStringLiteral("uSystemLocation.SystemNo = ? AND uSystemLocation.CompanyNO = ?"),
                                   {kApp, gCompanyID});
    }
    dvSysLocGrp = makeView(picGrid5, QStringLiteral("_vw_SysLocGrp"), QString(), false);
    {
        rowkit::FieldCollection &f = dvSysLocGrp->Fields();
        // SystemLocationSN and UserGroupSN are both needed by this list's own handler, which
        // passes them on to the list of users.
        f.Add(QStringLiteral("SystemLocationSN"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("CompanyNO"), QStringLiteral("TextBox"), keyMode)->SetCaption(companyNo);
        f.Add(QStringLiteral("UserGroupSN"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح گروه"));
        f.Add(QStringLiteral("UserGroupNO"), QStringLiteral("TextBox"))->SetCaption(number);
        // False for any row, so the list stays empty until a location has been chosen.
        dvSysLocGrp->SetWhere(QStringLiteral("1 = 2"), {});
    }
    dvUserAccUser = makeView(picGrid6, QStringLiteral("uGroupUser"), QStringLiteral("_vw_UserAccUser"), true);
    {
        rowkit::FieldCollection &f = dvUserAccUser->Fields();
        f.Add(QStringLiteral("GroupUserSN"), QStringLiteral("TextBox"), keyMode)->SetDefaultValue(newKey());
        f.Add(QStringLiteral("SystemLocationID"), QString(), 1);
        f.Add(QStringLiteral("UserGroupID"), QString(), 1);
        // Must run before the UserName field is added, because the returned name becomes part of
        // its specification: if it were "T1", the text would read "UserID->T1.UserName as
        // UserName". The row stores the UserID; the name is shown from the joined table.
        const QString users = dvUserAccUser->AddJoin(dvUserAccUser->TableName(), 1, QStringLiteral("tUsers"),
                                                     QStringLiteral("UserID"), QStringLiteral("UserID"));
        f.Add(QStringLiteral("UserID"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("UserID->") + users + QStringLiteral(".UserName as UserName"),
              QStringLiteral("<Disabled>"))
            ->SetCaption(userName);
        dvUserAccUser->SetWhere(QStringLiteral("1 = 2"), {});
    }

    // ---- users, a user's groups, the locations where he has that group
    dvUsers = makeView(picGrid7, QStringLiteral("tUsers"), QStringLiteral("_vw_uUsers"), false);
    {
        rowkit::FieldCollection &f = dvUsers->Fields();
        f.Add(QStringLiteral("UserID"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("Personelid"), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("UserName"), QStringLiteral("TextBox"))->SetCaption(userName);
    }
    dvGrpUser = makeView(picGrid8, QStringLiteral("_vw_GrpUser"), QString(), false);
    {
        rowkit::FieldCollection &f = dvGrpUser->Fields();
        // UserID and UserGroupSN have to be among the fields, since the handler of this list takes
        // them from the chosen record.
        for (const char *k : {"UserID", "CompanyNO", "UserGroupSN", "SystemNo"})
            f.Add(QString::fromLatin1(k), QStringLiteral("TextBox"), keyMode);
        // Looks up fields by name that the loop has just added, so it has to follow the loop.
        f(QStringLiteral("CompanyNO"))->SetCaption(companyNo);
        f(QStringLiteral("SystemNo"))->SetCaption(QStringLiteral("شماره سيستم"));
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح گروه"));
        f.Add(QStringLiteral("UserGroupNO"), QStringLiteral("TextBox"))->SetCaption(number);
        dvGrpUser->SetWhere(QStringLiteral("1 = 2"), {});
    }
    dvUAccessSysLoc = makeView(picGrid9, QStringLiteral("_vw_UAccessSysLoc"), QString(), false);
    {
        rowkit::FieldCollection &f = dvUAccessSysLoc->Fields();
        for (const char *k : {"SystemLocationSN", "UserID", "UserGroupID"})
            f.Add(QString::fromLatin1(k), QStringLiteral("TextBox"), keyMode);
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام محل"));
        f.Add(QStringLiteral("SystemLocationNO"), QStringLiteral("TextBox"))->SetCaption(number);
        dvUAccessSysLoc->SetWhere(QStringLiteral("1 = 2"), {});
    }

    // Chained lists: each follows the row chosen in the list before it.
    connect(dvSystemLocation, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &r, bool fetched) {
        // Without a fetched record there are no keys to pass on, so the dependent lists keep their
        // contents.
        if (!fetched)
            return;
        // The users shown belong to a group of the previous location, so they are cleared first.
        // Clearing them after the group list is reloaded could wipe what that list's own handler
        // has just filled in.
        dvUserAccUser->SetWhere(QStringLiteral("1 = 2"), {});
        dvUserAccUser->Refresh(false, false);
        // First link of the chain: the location key selects the groups there, and the group row
        // chosen next selects the users.
        dvSysLocGrp->SetWhere(QStringLiteral("_vw_SysLocGrp.SystemNo = ? AND _vw_SysLocGrp.CompanyNO = ?"
                                             " AND _vw_SysLocGrp.SystemLocationSN = ?"),
                              {kApp, gCompanyID, r.value(u"SystemLocationSN")});
        dvSysLocGrp->Refresh(false, false);
    });
    connect(dvSysLocGrp, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &r, bool fetched) {
        if (!fetched)
            return;
        const QVariant location = r.value(u"SystemLocationSN"), group = r.value(u"UserGroupSN");
        // A row added by the user gets the same location and group that the condition below
        // filters on. Without these defaults it would not belong to the chosen group and would be
        // missing from the list after a reload.
        dvUserAccUser->Fields()(QStringLiteral("SystemLocationID"))->SetDefaultValue(location);
        dvUserAccUser->Fields()(QStringLiteral("UserGroupID"))->SetDefaultValue(group);
        dvUserAccUser->SetWhere(QStringLiteral("uGroupUser.SystemLocationID = ? AND uGroupUser.UserGroupID = ?"),
                                {location, group});
        dvUserAccUser->Refresh(false, false);
    });
    connect(dvUsers, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &r, bool fetched) {
        if (!fetched)
            return;
        // Same order as for locations: the last list is emptied before the middle one is reloaded,
        // so that no locations of the previous user remain beside the new user's groups.
        dvUAccessSysLoc->SetWhere(QStringLiteral("1 = 2"), {});
        dvUAccessSysLoc->Refresh(false, false);
        dvGrpUser->SetWhere(QStringLiteral("_vw_GrpUser.SystemNo = ? AND _vw_GrpUser.CompanyNO = ?"
                                           " AND _vw_GrpUser.UserID = ?"),
                            {kApp, gCompanyID, r.value(u"UserID")});
        dvGrpUser->Refresh(false, false);
    });
    connect(dvGrpUser, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &r, bool fetched) {
        if (!fetched)
            return;
        // The group's key is called UserGroupSN in the group list and UserGroupID in the list of
        // locations, so the two names differ on purpose when the value is handed over.
        dvUAccessSysLoc->SetWhere(QStringLiteral("_vw_UAccessSysLoc.UserID = ? AND _vw_UAccessSysLoc.UserGroupID = ?"),
                                  {r.value(u"UserID"), r.value(u"UserGroupSN")});
        dvUAccessSysLoc->Refresh(false, false);
    });
    // The dependent lists are loaded first, still under 1 = 2, and the two leading lists after
    // them. Loading the leading lists can run the handlers, which set real conditions; in the
    // reverse order the dependent lists would then be queried a second time.
    for (CXDataView *dv : {dvSysLocGrp, dvUserAccUser, dvGrpUser, dvUAccessSysLoc})
        dv->Refresh(false, false);
    dvSystemLocation->Refresh(false, false);
    dvUsers->Refresh(false, false);
}

void frmProgramsAccess::showCurrentGroupName()
{
    if (!m_common)
        return;
    // A user may have several groups at the location. Sorting by name makes the choice of one row
    // repeatable: of "A" and "B" it is "A".
    const db::RecordSet rs = m_common->db().query(
        QStringLiteral("SELECT Sharh FROM %1 WHERE UserID = ? AND SystemLocationID = ? ORDER BY Sharh LIMIT 1")
            .arg(db::ProcedureArgs::table(m_common->db(), QStringLiteral("Common"),
                                          QStringLiteral("_vw_uUserGroupName"))),
        {gUserID, kv(gSystemLocationSN)});
    // Without a matching group the label is cleared; testing isEmpty() first avoids reading row 0
    // of an empty result.
    lblGroup->setText(rs.isEmpty() ? QString() : rs.text(0, u"Sharh"));
}

void frmProgramsAccess::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Dastresiha.htm"));
        // Returning here leaves F1 handled, so it does not travel on to the parent; other keys go
        // to the base class for their usual treatment.
        return;
    }
    QWidget::keyPressEvent(event);
}
