/*
 * Runs one order screen in three kinds, plain, master and send/receive, chosen by the Config that
 * the constructor receives. The constructor lays out the widgets for the kind, builds the header
 * view and the views under it, and then fetches the list. From there the header row drives the
 * screen: headerShown() notes whether the order follows a master, calls linesShown() and sets the
 * buttons by status and rights. Saving passes through headerSave(), which can cancel it. Status
 * changes go through a stored procedure, after which the row is read again. Focus events on some
 * of the inputs start the work that depends on them.
 */
#include "orders/screens/frmSefaresh.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ScreenPanes.h"
#include "framework/OptionBox.h"
#include "framework/TabGuard.h"
#include "framework/mdlTemplate.h"
#include "orders/OrderRules.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/SupplierLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QSplitter>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// The parent owns the new button, so callers need not delete it.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Shows a critical message laid out right to left; without a title of its own it carries the word
// for error.
void error(const QString &text, const QString &title = QStringLiteral("خطا"))
{
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, title);
}

} // namespace

// The four values are the kind, the form name, the window title and the help page. The form name
// also becomes the object name and the key under which the filter's lower date is looked up, so
// changing it loses the date already stored.
frmSefaresh::Config frmSefaresh::plainOrders()
{
    return {orders::Plain, QStringLiteral("frmSefaresh"), QStringLiteral("سفارش خريد"),
            QStringLiteral("Html\\Sefareshat Kharid.htm")};
}

// This kind gets a plan of stages in place of the delivery plan, and its own wording for status 1.
frmSefaresh::Config frmSefaresh::masterOrders()
{
    return {orders::Master, QStringLiteral("frmSefareshMarhaledar"), QStringLiteral("سفارش مرحله دار"),
            QStringLiteral("Html\\Sefareshat Marhaledar.htm")};
}

// Shares the help page of the plain orders, but has the tabbed header of the masters and, like
// them, edits in a panel instead of the grid.
frmSefaresh::Config frmSefaresh::sendReceiveOrders()
{
    return {orders::SendReceive, QStringLiteral("frmSefareshEt"), QStringLiteral("سفارش خريد مرحله دار"),
            QStringLiteral("Html\\Sefareshat Kharid.htm")};
}

// Lays the screen out by kind and then binds it to the database. Widgets that a kind does not use
// are not created, so code shared by the kinds tests such pointers first. The window deletes
// itself on close, so no caller may keep a pointer to it past that.
frmSefaresh::frmSefaresh(const Config &config, QWidget *parent) : ViewScreen(parent, config.help), m_config(config)
{
    setObjectName(config.formName);
    setWindowTitle(config.caption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    const bool plain = isKind(orders::Plain), master = isKind(orders::Master);
    auto *layout = new QVBoxLayout(this);

    auto *filter = new QHBoxLayout;
    auto *lblFilter = new QLabel(QStringLiteral("از تاريخ"), this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    cmdFilter = button(QStringLiteral("cmdFilter"), QStringLiteral("انتخاب"), this);
    filter->addWidget(lblFilter);
    filter->addWidget(txtFilter);
    filter->addWidget(cmdFilter);
    filter->addStretch(1);

    auto *picNavigation = new QWidget(this);
    picNavigation->setObjectName(QStringLiteral("picNavigation"));
    auto *statusBar = new QHBoxLayout(picNavigation);
    // A master's status 1 is "جاري", and its buttons are named so.
    cmdMovaghatSefaresh = button(master ? QStringLiteral("cmdJari") : QStringLiteral("cmdMovaghatSefaresh"),
                                 master ? QStringLiteral("جاري") : QStringLiteral("موقت "), picNavigation);
    cmdNahaieeSefaresh = button(master ? QStringLiteral("cmdNahaiee") : QStringLiteral("cmdNahaieeSefaresh"),
                                QStringLiteral("نهايي "), picNavigation);
    if (!master)
        cmdDarjMojavezKharid =
            button(QStringLiteral("cmdDarjMojavezKharid"), QStringLiteral("درج مجوز خريد"), picNavigation);
    QList<QRadioButton *> statuses;
    // OptionBox() also hands back its buttons in statuses. Their order carries the stored value:
    // buildHeader() sets an option base of 1 on Res2f, so the first button is 1 and the fourth 4.
    fraVaziat = OptionBox(picNavigation,
                          {master ? QStringLiteral("جاري") : QStringLiteral("موقت"), QStringLiteral("تاييد شده"),
                           QStringLiteral("رزرو3"), QStringLiteral("نهايي"), QStringLiteral("رزرو2"),
                           QStringLiteral("باطل شده")},
                          &statuses, QStringLiteral("وضعيت"));
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    // The status moves only by the buttons.
    for (QRadioButton *option : statuses)
        option->setEnabled(false);
    statusBar->addWidget(fraVaziat);
    statusBar->addWidget(cmdNahaieeSefaresh);
    statusBar->addWidget(cmdMovaghatSefaresh);
    if (cmdDarjMojavezKharid)
        statusBar->addWidget(cmdDarjMojavezKharid);
    statusBar->addStretch(1);

    // The branches below fill these through out-parameters. details stays null for plain orders,
    // where buildHeader() turns on editing in the grid instead.
    QWidget *grid, *commands, *details = nullptr, *linesGrid, *linesCommands, *linesNavigation, *planGrid,
                              *planCommands, *planNavigation;
    // The header above, its lines below taking what is left.
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    if (plain) {
        headerLayout->addLayout(filter);
        headerLayout->addWidget(viewFrame(QString(), QString(), &grid, &commands, nullptr, header), 1);
        headerLayout->addWidget(picNavigation);
    } else {
        // The list on the first tab, the panel that edits it on the second.
        sstParent = new QTabWidget(this);
        sstParent->setObjectName(QStringLiteral("sstParent"));
        auto *list = new QWidget(sstParent);
        // The date filter goes in at index 0, above the grid. The two null arguments ask for no
        // command or navigation pane, because the command bar sits on the second tab.
        LayOutGridBox(list, &grid, nullptr, nullptr)->insertLayout(0, filter);
        grid->setObjectName(QStringLiteral("picGrid"));
        // The order's form under its command bar, scrolling when short of
        // room, its status line below.
        auto *panel = new QWidget(sstParent);
        auto *panelLayout = new QVBoxLayout(panel);
        commands = new QWidget(panel);
        commands->setObjectName(QStringLiteral("picCommands"));
        panelLayout->addWidget(commands);
        details = new QWidget;
        details->setObjectName(QStringLiteral("picDetails"));
        panelLayout->addWidget(screenpanes::scrolling(details, Qt::Vertical, panel), 1);
        panelLayout->addWidget(picNavigation);
        sstParent->addTab(list, QStringLiteral("فهرست سفارشات"));
        sstParent->addTab(panel, QStringLiteral("مشخصات سفارش"));
        headerLayout->addWidget(sstParent, 1);
    }

    // Not placed yet: the lines go into a tab for a master and beside the delivery plan for the
    // other kinds.
    auto *lines =
        viewFrame(QString(), QStringLiteral(" رديفهاي سفارش "), &linesGrid, &linesCommands, &linesNavigation, this);
    auto *lineButtons = new QHBoxLayout;
    if (plain) {
        cmdGroupInsert = button(QStringLiteral("cmdGroupInsert"), QStringLiteral("درج گروهي"), lines);
        lineButtons->addWidget(cmdGroupInsert);
    }
    // Send/receive orders get the check box in place of the request button; eventFilter() later
    // tests chkKala to tell this kind from the others.
    if (!isKind(orders::SendReceive)) {
        cmdViewDarkhast = button(QStringLiteral("cmdViewDarkhast"), QStringLiteral("نمايش درخواست"), lines);
        lineButtons->addWidget(cmdViewDarkhast);
    } else {
        chkKala = new QCheckBox(QStringLiteral("فيلتر بر حسب كالاي سفارش مرحله دار"), lines);
        chkKala->setObjectName(QStringLiteral("chkKala"));
        lineButtons->addWidget(chkKala);
    }
    lineButtons->addStretch(1);
    // Index 0 puts the buttons above the grid. The cast is not checked at run time, so viewFrame()
    // has to give its frame a QVBoxLayout.
    static_cast<QVBoxLayout *>(lines->layout())->insertLayout(0, lineButtons);

    if (master) {
        // Lines and the plan of stages on two tabs.
        SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        SSTab1->addTab(lines, QStringLiteral("رديفهاي سفارش"));
        SSTab1->addTab(viewFrame(QString(), QString(), &planGrid, &planCommands, &planNavigation, SSTab1),
                       QStringLiteral("مراحل سفارش"));
        layout->addWidget(screenpanes::headerOverGrid(header, SSTab1, this), 1);
    } else {
        // The delivery plan of the current line beside the lines.
        auto *lower = new QWidget(this);
        auto *lowerLayout = new QHBoxLayout(lower);
        lowerLayout->setContentsMargins(0, 0, 0, 0);
        lowerLayout->addWidget(lines, 3);
        auto *plan = viewFrame(QString(), QStringLiteral("زمانبندي ارسال كالا"), &planGrid, &planCommands,
                               &planNavigation, lower);
        cmdDarjHaml = button(QStringLiteral("cmdDarjHaml"), QStringLiteral("درج طبق برنامه حمل"), plan);
        plan->layout()->addWidget(cmdDarjHaml);
        // With stretch 3 for the lines and 2 for the plan, a width of 1000 is shared at about 600
        // to 400, as far as the size hints allow.
        lowerLayout->addWidget(plan, 2);
        layout->addWidget(screenpanes::headerOverGrid(header, lower, this), 1);
    }

    // Without a connection the screen is laid out and nothing more: no views, no date control and
    // no connected clicks. That is why cmdFilter_Click() and closeEvent() test m_dateCtrl.
    if (!gMainConnection)
        return;
    m_dateCtrl = gTemplate->NewDateCtrl(txtFilter, this);
    QString lower = FromDateSetting(m_config.formName);
    m_dateCtrl->SetValue(lower);
    // An empty or invalid stored date cannot serve as a bound, so the query then starts from
    // FirstDayOfYear().
    if (!m_dateCtrl->IsValid() || m_dateCtrl->Value().isEmpty())
        lower = FirstDayOfYear();

    // The header and lines views must both exist before a row is shown, since headerShown() uses
    // them without a null test.
    buildHeader(grid, details, commands);
    buildLines(linesGrid, linesCommands, linesNavigation);
    if (master)
        buildStagePlan(planGrid, planCommands, planNavigation);
    else
        buildPlan(planGrid, planCommands, planNavigation);
    // The header view is named last, after the views of its lines and plans.
    EndsViews({DataViewZamanErsal, DataViewSefareshXMarahel, DataViewSefareshHa, DataViewSefaresh});

    // Kept without the date part, so that cmdFilter_Click() can supply a new one. The values stand
    // in the order of the question marks: unit, kind, sub-unit values if there are any, and then
    // the date added below.
    m_headerBase = QStringLiteral("tSefaresh.KelvandarID = ? AND tSefaresh.NoeSefaresh = ?");
    m_headerParams = {QVariant::fromValue(gKelvandarSN), m_config.kind};
    QVariantList subUnitParams;
    const QString subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("tSefaresh.Res1f"), subUnitParams);
    if (!subUnits.isEmpty()) {
        m_headerBase += QStringLiteral(" AND ") + subUnits;
        m_headerParams += subUnitParams;
    }
    DataViewSefaresh->SetWhere(m_headerBase + QStringLiteral(" AND tSefaresh.Date >= ?"),
                               m_headerParams + QVariantList{lower});

    // Skips the buttons that this kind did not create; connect() with a null sender would make no
    // connection and print a warning.
    const auto onClick = [this](QPushButton *b, void (frmSefaresh::*slot)()) {
        if (b)
            connect(b, &QPushButton::clicked, this, slot);
    };
    onClick(cmdFilter, &frmSefaresh::cmdFilter_Click);
    onClick(cmdNahaieeSefaresh, &frmSefaresh::cmdNahaieeSefaresh_Click);
    onClick(cmdMovaghatSefaresh, &frmSefaresh::cmdMovaghatSefaresh_Click);
    onClick(cmdDarjMojavezKharid, &frmSefaresh::cmdDarjMojavezKharid_Click);
    onClick(cmdGroupInsert, &frmSefaresh::cmdGroupInsert_Click);
    onClick(cmdViewDarkhast, &frmSefaresh::cmdViewDarkhast_Click);
    onClick(cmdDarjHaml, &frmSefaresh::cmdDarjHaml_Click);

    // Fetched this late because filling a row can call headerShown(), which needs the lines view
    // and the buttons in place.
    DataViewSefaresh->Refresh();
    // Called directly as well, so that an empty list also leaves the status buttons switched off.
    headerShown(DataViewSefaresh->HasRows());
    if (sstParent) {
        // Index 1 is the panel with the order's form, so the tabbed kinds open on it and not on
        // the list.
        sstParent->setCurrentIndex(1);
        GuardTabs(sstParent, DataViewSefaresh);
    }
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmSefaresh::~frmSefaresh() = default;

// Sets up the tSefaresh view: first the fields with defaults and captions that vary by kind, then
// the handlers that tie its events to headerSave() and headerShown(). The constructor must have
// made fraVaziat before this runs, as it becomes the control of Res2f.
void frmSefaresh::buildHeader(QWidget *grid, QWidget *details, QWidget *commands)
{
    const bool plain = isKind(orders::Plain), master = isKind(orders::Master);
    DataViewSefaresh = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSefaresh;
    dv->Init(grid, details, commands, nullptr, 207);
    dv->SetTableName(QStringLiteral("tSefaresh"));
    dv->SetEditInGrid(plain);
    dv->SetSQLOrderBy(QStringLiteral("tSefaresh.SefareshNO"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(orders::kHeaderItem));
    const QString today = Date_Module::TodayShamsi();
    // Gives the field back whether or not it set a caption, so that a call can go on with
    // SetDefaultValue().
    const auto caption = [plain](rowkit::Field *field, const QString &text) {
        // The staged screens' panel labels.
        if (!plain)
            field->SetCaption(text);
        return field;
    };
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SefareshSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    caption(f.Add(QStringLiteral("SefareshNO"), QStringLiteral("TextBox")),
            master ? QStringLiteral("شماره سفارش مرحله دار") : QStringLiteral("شماره سفارش"));
    // New orders take the same unit that the list is filtered by; with another one they would be
    // missing from the list after a fetch.
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    caption(f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2), QStringLiteral("تاريخ"))
        ->SetDefaultValue(today);
    rowkit::Field *supplier =
        caption(f.Add(QStringLiteral("PeymankarID"), QStringLiteral("DataCombo")), QStringLiteral("پيمانكار"));
    // A master may name any supplier; the others one active for the unit.
    if (!master) {
        // The condition brings its SQL and its values together, and both go to the combo so that
        // the placeholders find their values.
        const suppliers::Condition active =
            suppliers::activeInUnit(QStringLiteral("tPeymankar.PeymankarSN"), gKelvandarSN);
        supplier->SetComboWhere(active.sql, active.params);
    }
    if (!master)
        caption(f.Add(QStringLiteral("PeymankarID->Telephone as Telephone"), QStringLiteral("TextBox <Disabled>")),
                QStringLiteral("شماره تلفن"));
    // Plain orders get Fax here, send/receive orders get it after GheymateBaravordi, and a master
    // does not have it.
    if (plain)
        f.Add(QStringLiteral("PeymankarID->Fax as Fax"), QStringLiteral("TextBox <Disabled>"));
    rowkit::Field *buyer = f.Add(QStringLiteral("MamooreKharidName"), QStringLiteral("TextBox"));
    buyer->SetCaption(plain ? QStringLiteral("مسئول خريد") : QStringLiteral("مامور خريد"));
    if (!master)
        buyer->SetDefaultValue(gUserName);
    f.Add(QStringLiteral("GheymateBaravordi"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("قيمت برآوردي"));
    if (isKind(orders::SendReceive))
        caption(f.Add(QStringLiteral("PeymankarID->Fax as Fax"), QStringLiteral("TextBox <Disabled>")),
                QStringLiteral("شماره فكس"));
    if (master) {
        // The cast gives null if the component is not a check box, so the handlers below test the
        // pointer before they use it.
        chkTaeedShavad = qobject_cast<QCheckBox *>(
            f.Add(QStringLiteral("TaeedShavad"), QStringLiteral("CheckBox (احتياج به تاييد مديريت دارد)"))
                ->Component());
        // The decision is management's: shown on their screen, not here.
        QGroupBox *fraVaziateTaeed =
            OptionBox(this, {QStringLiteral("رد "), QStringLiteral("مذاكره شود"), QStringLiteral("خريداري شود")});
        fraVaziateTaeed->setObjectName(QStringLiteral("fraVaziateTaeed"));
        // Loaded although it is hidden, because the edit handler below reads VaziateTaeed to
        // decide whether the flag may still be changed.
        f.Add(QStringLiteral("VaziateTaeed"), fraVaziateTaeed, 1)->SetOptionBase(1);
        fraVaziateTaeed->setEnabled(false);
        fraVaziateTaeed->hide();
    }
    rowkit::Field *masterOrder = caption(
        f.Add(QStringLiteral("MarjaSefareshID->tSefaresh2.SefareshNO as MarjaSefareshNO"), QStringLiteral("DataCombo")),
        master ? QStringLiteral("طبق شماره سفارش") : QStringLiteral("طبق سفارش مرحله دار"));
    // The kind counts as well as the unit in deciding which masters can be picked, so the
    // condition is asked for with both.
    const orders::Condition offered = orders::mastersOffered(m_config.kind, gKelvandarSN);
    masterOrder->SetComboWhere(offered.sql, offered.params);
    rowkit::Field *stage =
        caption(f.Add(QStringLiteral("MarahelSefareshID"), QStringLiteral("DataCombo")), QStringLiteral("مرحله سفارش"));
    // Stored with each new row, since the list's condition on NoeSefaresh would not find the order
    // again without it.
    f.Add(QStringLiteral("NoeSefaresh"), QString(), 1)->SetDefaultValue(m_config.kind);
    rowkit::Field *subUnit = f.Add(QStringLiteral("Res1f"), QString(), 1);
    const QStringList codes = mdlUserspj::VisibleSubUnitCodes();
    // With exactly one visible sub-unit the choice is clear and is filled in. With two codes, or
    // with none, Res1f gets no default.
    if (codes.size() == 1)
        subUnit->SetDefaultValue(codes.first());
    rowkit::Field *status = f.Add(QStringLiteral("Res2f"), fraVaziat);
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(1);
    status->SetDefaultValue(int(orders::Temporary));
    addRegistration(f);

    dbcMarjaSefareshID = qobject_cast<QComboBox *>(masterOrder->Component());
    dbcMarahelSefareshID = qobject_cast<QComboBox *>(stage->Component());
    // Leaving this combo has to reload the stages; eventFilter() sees the lost focus and calls
    // bindStages().
    if (dbcMarjaSefareshID)
        dbcMarjaSefareshID->installEventFilter(this);

    // cancel is a reference that belongs to the signal, so what headerSave() writes to it reaches
    // the view and stops the save.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            headerSave(cancel);
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        ClsManiFest::ChangeCtlContainer_DataView(this);
        // The flag for management is the buyer's until management decides.
        if (chkTaeedShavad && command == rowkit::cmdNew)
            chkTaeedShavad->setEnabled(true);
        if (chkTaeedShavad && command == rowkit::cmdEdit)
            chkTaeedShavad->setEnabled(rowkit::isEmptyValue(DataViewSefaresh->CurrentRecord().value(u"VaziateTaeed")));
    });
    // Keeps the rest of the screen in step with the current row: a fill of the details, with or
    // without a fetched row, ends in headerShown().
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { headerShown(fetched); });
}

// The result can be empty when no order is current, so callers test it with isEmptyValue() before
// they pass it on.
QVariant frmSefaresh::currentOrder() const
{
    return DataViewSefaresh->CurrentRecord().value(u"SefareshSN");
}

// Answers from the flag that headerShown() last set from a fetched row, so picks made in the two
// combos since then do not count yet.
bool frmSefaresh::underMaster() const
{
    return m_underMaster;
}

// Brings the screen in line with the header row: the master flag first, then the lines, then
// buttons and commands by status and rights. With fetched false the flag keeps its last value, and
// the function returns once the four buttons below are switched off.
void frmSefaresh::headerShown(bool fetched)
{
    const rowkit::Record row = DataViewSefaresh->CurrentRecord();
    if (fetched)
        m_underMaster = !rowkit::isEmptyValue(row.value(u"MarjaSefareshID"))
            && !rowkit::isEmptyValue(row.value(u"MarahelSefareshID"));
    linesShown();
    // Switched off before the test, so that the early return cannot leave them enabled from the
    // previous order.
    for (QPushButton *b : {cmdMovaghatSefaresh, cmdNahaieeSefaresh, cmdDarjHaml, cmdDarjMojavezKharid})
        if (b)
            b->setEnabled(false);
    if (!fetched || rowkit::isEmptyValue(row.value(u"SefareshSN")))
        return;
    const int status = int(row.value(u"Res2f").toLongLong());
    // An empty Res2f converts to 0 and so counts as open, like status 1; a status of 2 or more
    // counts as closed.
    const bool open = status <= orders::Temporary;
    const auto enable = [](QPushButton *b, bool on) {
        if (b)
            b->setEnabled(on);
    };
    if (isKind(orders::Master)) {
        // "نهايي " and "جاري" by one item.
        const bool moves = mdlUserspj::HasAccess(orders::kMasterStatusItem, 8);
        enable(cmdNahaieeSefaresh, open && moves);
        enable(cmdMovaghatSefaresh, !open && moves);
    } else {
        // Reopening has a menu item of its own, asked with mask 8, while making an order final
        // needs the edit right, mask 2, on the header item.
        enable(cmdMovaghatSefaresh, !open && mdlUserspj::HasAccess(orders::kReopenItem, 8));
        enable(cmdNahaieeSefaresh, open && mdlUserspj::HasAccess(orders::kHeaderItem, 2));
    }
    enable(cmdDarjMojavezKharid, !open && mdlUserspj::HasAccess(orders::kPermitsItem, 8));
    enable(cmdGroupInsert, open);
    // An open order follows the user's rights: mask 1 for new, 2 for edit, 4 for delete. A closed
    // one does not look at them: at status 4 a user holding all three masks still gets false, and
    // a super user gets true.
    const auto right = [open](const QString &item, int mask) {
        return open ? mdlUserspj::HasAccess(item, mask) : gIsSuperUser;
    };
    DataViewSefaresh->SetCommandEnabled(rowkit::cmdEdit, right(orders::kHeaderItem, 2));
    DataViewSefaresh->SetCommandEnabled(rowkit::cmdDelete, right(orders::kHeaderItem, 4));
    DataViewSefareshHa->SetCommandEnabled(rowkit::cmdNew, right(orders::kLinesItem, 1));
    DataViewSefareshHa->SetCommandEnabled(rowkit::cmdEdit, right(orders::kLinesItem, 2));
    DataViewSefareshHa->SetCommandEnabled(rowkit::cmdDelete, right(orders::kLinesItem, 4));
    enable(cmdDarjHaml, right(orders::kPlanItem, 1));
    // Null for a master, which has the plan of stages instead.
    if (DataViewZamanErsal) {
        DataViewZamanErsal->SetCommandEnabled(rowkit::cmdNew, right(orders::kPlanItem, 1));
        DataViewZamanErsal->SetCommandEnabled(rowkit::cmdEdit, right(orders::kPlanItem, 2));
        DataViewZamanErsal->SetCommandEnabled(rowkit::cmdDelete, right(orders::kPlanItem, 4));
    }
}

// Gathers what the rules need from the row being saved and lets orders::headerRefusals() judge it.
// The database handle goes along with the draft, and refuse() turns the answers into messages and
// a cancelled save.
void frmSefaresh::headerSave(bool &cancel)
{
    const rowkit::Record row = DataViewSefaresh->CurrentRecord();
    // The braces fill the draft by position: key, date, has a master, has a stage. The last two
    // are both bool, so swapping them would still compile and mix up the checks.
    orders::HeaderDraft draft{row.value(u"SefareshSN"), row.text(u"Date").trimmed(),
                              !rowkit::isEmptyValue(row.value(u"MarjaSefareshID")),
                              !rowkit::isEmptyValue(row.value(u"MarahelSefareshID"))};
    draft.kind = m_config.kind;
    // The date to judge by is asked of ServerShamsiDate(), whereas the default in the Date field
    // came from TodayShamsi() when the screen was built.
    draft.today = Date_Module::ServerShamsiDate(QStringLiteral("LONG"));
    refuse(orders::headerRefusals(gMainConnection->db(), draft), cancel);
}

void frmSefaresh::addRegistration(rowkit::FieldCollection &f)
{
    // Who registered the row, and when.
    rowkit::Field *user = f.Add(QStringLiteral("Res3f"), QStringLiteral("TextBox <Disabled>"));
    user->SetCaption(QStringLiteral("ثبت كننده"));
    // User number and name are joined by an underscore: number 7 with the name buyer gives
    // 7_buyer. Both are read when the field is added, not when the row is saved.
    user->SetDefaultValue(QStringLiteral("%1_%2").arg(gUserID).arg(gUserName));
    user->SetShowsName(true);
    rowkit::Field *entered = f.Add(QStringLiteral("Res5f"), QStringLiteral("TextBox <Disabled>"), 2);
    entered->SetCaption(QStringLiteral("تاريخ ثبت"));
    entered->SetDefaultValue(Date_Module::TodayShamsi());
}

// Sets cancel to true but does not set it back to false, so a refusal that another handler has
// already made stays in force.
void frmSefaresh::refuse(const QStringList &refusals, bool &cancel)
{
    // Every check ran: each refusal is told, and the save waits.
    for (const QString &why : refusals)
        error(why);
    if (!refusals.isEmpty())
        cancel = true;
}

// Refills the stage combo with the stages planned for the master order now in the combo above it.
// Called from eventFilter() when that combo loses focus; it does nothing if one of the two combos
// is missing.
void frmSefaresh::bindStages()
{
    if (!dbcMarjaSefareshID || !dbcMarahelSefareshID)
        return;
    const int i = dbcMarjaSefareshID->currentIndex();
    // In an editable combo the index can stay on the old item while the user types. If item 3
    // reads 120 and the box now reads 12, the texts differ, and a default Key() is bound in place
    // of item 3's master.
    const bool matches = i >= 0 && dbcMarjaSefareshID->currentText() == dbcMarjaSefareshID->itemText(i);
    const QVariant master = matches ? dbcMarjaSefareshID->currentData() : QVariant::fromValue(Key());
    gMainConnection->BindComponent(
        dbcMarahelSefareshID,
        QStringLiteral("SELECT MarahelSefareshSN, Sharh, MarahelSefareshCode FROM tMarahelSefaresh"
                       " WHERE MarahelSefareshSN IN (SELECT MarahelSefareshID FROM tSefareshXMarahel"
                       " WHERE SefareshID = ?)"),
        QStringLiteral("MarahelSefareshSN"), QStringLiteral("Sharh"), {master});
    // Field value, selection and typed text are all cleared, so that a stage of the former master
    // cannot be saved with a new one.
    DataViewSefaresh->Fields()(QStringLiteral("MarahelSefareshID"))->SetValue(QVariant());
    dbcMarahelSefareshID->setCurrentIndex(-1);
    dbcMarahelSefareshID->setEditText(QString());
}

// Passes the same form name that the constructor read the date with, and the condition without its
// date part. Does nothing on a screen that was built without a connection.
void frmSefaresh::cmdFilter_Click()
{
    if (m_dateCtrl)
        SetFromDateFilter(*DataViewSefaresh, *m_dateCtrl, QStringLiteral("Date"), m_headerBase, m_config.formName,
                          m_headerParams);
}

// Moves the current order to the target status through the stored procedure, which is also given
// the status now on the screen. A result other than 0 means failure, and the connection's last
// error is then shown.
void frmSefaresh::changeStatus(int target)
{
    const QVariant order = currentOrder();
    if (rowkit::isEmptyValue(order))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int shown = int(DataViewSefaresh->CurrentRecord().value(u"Res2f").toLongLong());
    if (gMainConnection->CallSP(QStringLiteral("_sp_Change_Vaziyat_Sefaresh"), {order, target, shown}) != 0) {
        // The wait cursor is lifted while the message is open and set again after it. Override
        // cursors form a stack: set, restore, set and the final restore come out even, so a cursor
        // set by a caller is not removed.
        QApplication::restoreOverrideCursor();
        error(gMainConnection->LastError());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Read again after a failure too, so that the row and the buttons show the status the database
    // really holds.
    DataViewSefaresh->FetchCurRecord();
    headerShown(true);
    QApplication::restoreOverrideCursor();
}

// An order without lines is turned away here, before the procedure is called. The test looks at
// the lines view, so it depends on that view showing the current order.
void frmSefaresh::cmdNahaieeSefaresh_Click()
{
    if (!DataViewSefareshHa->HasRows()) {
        mdlTemplate::MsgBox(QStringLiteral("اين سفارش بايد رديف داشته باشد"), Critical,
                            QStringLiteral("خطا در نهايي كردن"));
        return;
    }
    changeStatus(orders::Final);
}

// Serves both captions of the button: status 1 is the temporary state of an order and the running
// state of a master.
void frmSefaresh::cmdMovaghatSefaresh_Click()
{
    changeStatus(orders::Temporary);
}

// Has the database enter the purchase permits for the current order, on behalf of the user.
// Without an order, or while the view's State() is other than 0, it does nothing.
void frmSefaresh::cmdDarjMojavezKharid_Click()
{
    const QVariant order = currentOrder();
    if (rowkit::isEmptyValue(order) || DataViewSefaresh->State() != 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r =
        gMainConnection->CallSP(QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"), {order, gUserID});
    // Restored before the result is tested, so that neither message opens under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (r == 0)
        mdlTemplate::MsgBox(QStringLiteral("درج مجوزهاي خريد طبق سفارش با موفقيت انجام شد"),
                            OkOnly | MsgBoxRight | MsgBoxRtlReading);
    else
        error(gMainConnection->LastError());
}

// Moves the list to the order whose key stands in pSearchSefareshSN, which the caller has to set
// beforehand. The search runs over the key column, not the order number that the user sees.
void frmSefaresh::SearchSefaresh()
{
    rowkit::Grid *grid = DataViewSefaresh->Grid();
    const int col = grid ? grid->ColIndex(QStringLiteral("SefareshSN")) : -1;
    // FindRow() is given text. A value that can be read as a Key is put into the form
    // Key::toString() writes; another value is searched for as it stands.
    const QString wanted = Key::fromVariant(pSearchSefareshSN) ? Key::fromVariant(pSearchSefareshSN)->toString()
                                                               : pSearchSefareshSN.toString();
    // Every row of the list, not only those fetched so far.
    const int row = col >= 0 ? grid->FindRow(wanted, -1, col, false, true) : -1;
    // A hit on a heading row counts as no hit, just as -1 does. With one fixed row, -1 and 0 give
    // the message, and 1 is the first row that can be selected.
    if (row < grid->FixedRows()) {
        mdlTemplate::MsgBox(QStringLiteral("سفارش پيدا نشد."), Information, QStringLiteral("توجه"));
        return;
    }
    grid->SetRow(row);
}

// Starts the work that hangs on entering or leaving an input, telling the inputs apart by pointer.
// A filter runs before the widget handles the event itself, so a list refilled on FocusIn is ready
// by then. The event is passed on in the end and not swallowed, so the widgets still see their
// focus changes.
bool frmSefaresh::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == dbcMarjaSefareshID)
        bindStages();
    if (event->type() == QEvent::FocusOut && watched == dbcKalaID)
        goodsLeft();
    // The test of chkKala limits this to send/receive orders, the one kind that has the check box.
    if (event->type() == QEvent::FocusIn && watched == dbcKalaID && chkKala)
        sentGoodsEntered();
    if (event->type() == QEvent::FocusIn && watched == dbcKalaID1)
        receivedGoodsEntered();
    if (event->type() == QEvent::FocusOut && watched == dbcKalaID1)
        unitOf(dbcKalaID1, QStringLiteral("VahedeSanjeshID1"), dbcVahedeSanjeshID1);
    if (event->type() == QEvent::FocusIn && watched == txtVaznKala)
        weightEntered();
    return QWidget::eventFilter(watched, event);
}

// The test is needed for a screen built without a connection, which has no date control to end.
void frmSefaresh::closeEvent(QCloseEvent *event)
{
    // The filter's date control gives its box back; the views end after it.
    if (m_dateCtrl)
        m_dateCtrl->Done();
    ViewScreen::closeEvent(event);
}

// The variable exists so that its initialiser runs at program start and registers the screen. The
// lambda is a factory: a window is created when it is called, and it deletes itself on close.
static const bool kPlainOrders =
    ScreenRegistry::addScreen(QStringLiteral("frmSefaresh"), [] { return static_cast<QWidget *>(new frmSefaresh); });
// The name is written out here and again as formName in masterOrders(), so the two have to be
// changed together.
static const bool kMasterOrders = ScreenRegistry::addScreen(QStringLiteral("frmSefareshMarhaledar"), [] {
    return static_cast<QWidget *>(new frmSefaresh(frmSefaresh::masterOrders()));
});
// Registers the same class under a further name; the Config passed in makes the difference, and a
// new kind would need its own registration like this one.
static const bool kSendReceiveOrders = ScreenRegistry::addScreen(QStringLiteral("frmSefareshEt"), [] {
    return static_cast<QWidget *>(new frmSefaresh(frmSefaresh::sendReceiveOrders()));
});
