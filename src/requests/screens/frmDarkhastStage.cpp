/*
 * Builds one request screen whose fields, buttons, rights and lists follow from a StageConfig, so
 * the stages share this code and differ by configuration. The constructor creates the widgets; the
 * first show runs load, which reads the user, builds the data views for kinds, requests and rows,
 * and binds the request view to the widgets made earlier. The views are chained as parent and
 * child, and load refreshes just the top one after the events are connected. Widgets and fields
 * that depend on a configuration flag are made under the same flag, so the two halves must be
 * changed together.
 */
#include "requests/screens/frmDarkhastStage.h"
#include "db/Preferences.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ScreenPanes.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdlLog.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QShowEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace requests;

namespace {

// A screen's status buttons in the one order every stage bar shows them,
// from the right: "تنظيم", "تنظيم شد", "تاييد", "تصويب", "ابطال" (the road
// a request takes, cancelling last).
QList<StatusButton> inBarOrder(const QList<StatusButton> &buttons)
{
    // The result follows the fixed list and not the configuration: {Ebtal, Taeed} comes out as
    // Taeed, Ebtal. A button named twice appears once, and one missing from the fixed list would
    // not be shown.
    QList<StatusButton> ordered;
    for (StatusButton b : {StatusButton::Ret, StatusButton::Tanzim, StatusButton::Taeed, StatusButton::Tasvib,
                           StatusButton::Ebtal})
        if (buttons.contains(b))
            ordered.append(b);
    return ordered;
}

} // namespace

// The configuration is moved into m_config, so the code below reads the member; the parameter is
// spent by then. No data is read here, which lets the screen be constructed before it is shown.
frmDarkhastStage::frmDarkhastStage(StageConfig config, QWidget *parent)
    : ViewScreen(parent), m_config(std::move(config))
{
    setObjectName(m_config.formName);
    setWindowTitle(m_config.caption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(980, 720);
    SetHelpPage(m_config.helpPage);
    buildLayout();
}

// Covers a screen destroyed without a close event; after a normal close the date control has
// already ended and this does nothing.
frmDarkhastStage::~frmDarkhastStage()
{
    endDateCtrl();
}

// Creates every host the data views are later initialised with. The detail panel comes after
// picDetails exists, and the signals are connected at the end, when all widgets are in place.
void frmDarkhastStage::buildLayout()
{
    auto *outer = new QVBoxLayout(this);

    sstParent = new QTabWidget;
    auto *tab0 = new QWidget;
    auto *tab1 = new QWidget;
    const StageDocument &doc = m_config.doc;
    // The order fixes the tab numbers used elsewhere: 0 is the single request, 1 the lists. load
    // opens tab 1 and tabClicked treats 0 as the tab that may always be entered.
    sstParent->addTab(tab0, doc.text(QStringLiteral("ايجاد و تغيير يك درخواست")));
    sstParent->addTab(tab1, doc.text(QStringLiteral("ليست درخواستها")));

    // Tab 0: the header, its commands and the status buttons.
    auto *t0 = new QVBoxLayout(tab0);
    picCommands = new QWidget(tab0);
    picDetails = new QWidget;
    picDetails->setObjectName(QStringLiteral("picDetails"));
    t0->addWidget(picCommands);
    // The header's fields scroll between its commands and its status buttons.
    t0->addWidget(screenpanes::scrolling(picDetails, Qt::Vertical, tab0), 1);
    auto *buttons = new QHBoxLayout;
    for (StatusButton b : inBarOrder(m_config.buttons)) {
        auto *button = new QPushButton(rule(b).caption, tab0);
        button->setObjectName(QString::fromLatin1(rule(b).name));
        // A status button starts disabled, as no request is current while the layout is being
        // built.
        button->setEnabled(false);
        statusButtons.insert(b, button);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, b] { StatusButtonClick(b); });
    }
    buttons->addStretch(1);
    t0->addLayout(buttons);
    // The lookup gives null for a button this stage does not have, so code using these pointers
    // has to test them.
    cmdTanzim = statusButtons.value(StatusButton::Tanzim);
    cmdRet = statusButtons.value(StatusButton::Ret);
    cmdTaeed = statusButtons.value(StatusButton::Taeed);
    cmdTasvib = statusButtons.value(StatusButton::Tasvib);
    cmdEbtal = statusButtons.value(StatusButton::Ebtal);
    buildDetailPanel();

    // Tab 1: kinds, requests and the lower date bound.
    auto *t1 = new QVBoxLayout(tab1);
    auto *lists = new QHBoxLayout;
    picGrid_1 = new QWidget(tab1);
    picGrid = new QWidget(tab1);
    // The kinds list gets one part of the width and the requests list four.
    lists->addWidget(picGrid_1, 1);
    lists->addWidget(picGrid, 4);
    t1->addLayout(lists, 1);
    picFilter = new QWidget(tab1);
    auto *filter = new QHBoxLayout(picFilter);
    lblFilter = new QLabel(QStringLiteral("از تاريخ"), picFilter);
    txtFilter = new QLineEdit(picFilter);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    cmdFilter = new QPushButton(QStringLiteral("انتخاب"), picFilter);
    cmdFilter->setObjectName(QStringLiteral("cmdFilter"));
    filter->addWidget(lblFilter);
    filter->addWidget(txtFilter);
    filter->addWidget(cmdFilter);
    filter->addStretch(1);
    t1->addWidget(picFilter);

    // The header (its tabs and navigation) above, the rows below taking
    // what is left.
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(sstParent, 1);
    picNavigation = new QWidget(header);
    headerLayout->addWidget(picNavigation);

    // The rows of the current request.
    Frame1 = new QGroupBox(m_config.rowsCaption, this);
    // The navigation bar shares its line with the rows' buttons.
    QVBoxLayout *rows = LayOutGridBox(Frame1, &picGrid1, &picCommands1, nullptr);
    picNavigation1 = new QWidget(Frame1);
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(picNavigation1, 1);
    cmdDarkhastHaHaml = new QPushButton(QStringLiteral("برنامه حمل"), Frame1);
    cmdDarkhastHaHaml->setObjectName(QStringLiteral("cmdDarkhastHaHaml"));
    cmdOldDarkhast = new QPushButton(doc.text(QStringLiteral("درخواستهاي قديم")), Frame1);
    cmdOldDarkhast->setObjectName(doc.earlierButton);
    // The button is created in either case and merely hidden when the stage has no shipment plan,
    // so its pointer and its connection below stay valid.
    if (m_config.shipmentPlan)
        rowButtons->addWidget(cmdDarkhastHaHaml);
    else
        cmdDarkhastHaHaml->hide();
    rowButtons->addWidget(cmdOldDarkhast);
    for (const RowButton &b : m_config.rowButtons) {
        auto *button = new QPushButton(b.caption, Frame1);
        button->setObjectName(b.name);
        rowButtons->addWidget(button);
        extraRowButtons.append(button);
        // The handler is copied into the lambda, so it does not depend on the loop variable; a
        // button configured without a handler does nothing when pressed.
        connect(button, &QPushButton::clicked, this, [this, click = b.click] {
            if (click)
                click(this);
        });
    }
    cmdOldDarkhast->setVisible(m_config.oldRequestsButton);
    // Unlike the two buttons above, this one does not exist at all on stages that close no rows;
    // its pointer has to be tested before use.
    if (m_config.closesRows) {
        cmdCloseDarkhastHa = new QPushButton(doc.text(QStringLiteral("بستن درخواست")), Frame1);
        cmdCloseDarkhastHa->setObjectName(doc.closeButton);
        cmdCloseDarkhastHa->setEnabled(false);
        rowButtons->addWidget(cmdCloseDarkhastHa);
        connect(cmdCloseDarkhastHa, &QPushButton::clicked, this, &frmDarkhastStage::cmdCloseDarkhastHa_Click);
    }
    rows->addLayout(rowButtons);
    outer->addWidget(screenpanes::headerOverGrid(header, Frame1, this), 1);

    connect(cmdFilter, &QPushButton::clicked, this, &frmDarkhastStage::cmdFilter_Click);
    connect(cmdDarkhastHaHaml, &QPushButton::clicked, this, &frmDarkhastStage::cmdDarkhastHaHaml_Click);
    connect(cmdOldDarkhast, &QPushButton::clicked, this, &frmDarkhastStage::cmdOldDarkhast_Click);
    // Connected after both tabs were added, because QTabWidget already reports a change when it
    // receives its first tab and tabClicked should not see that one.
    connect(sstParent, &QTabWidget::currentChanged, this, &frmDarkhastStage::tabClicked);
}

// Fills the panel from top to bottom with a running row number. The control names set here are
// object names; the binding to columns happens later, in addLeadingHeaderFields and
// addHeaderFields, through the member pointers.
void frmDarkhastStage::buildDetailPanel()
{
    auto *grid = new QGridLayout(picDetails);
    int row = 0;
    const auto add = [&](const QString &label, QWidget *control, const QString &name) {
        control->setObjectName(name);
        grid->addWidget(new QLabel(label, picDetails), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    txtDarkhastSN = new QLineEdit(picDetails);
    txtDarkhastSN->setObjectName(QStringLiteral("txtDarkhastSN"));
    // Holds the key of the current request: it is bound to the key field but stays hidden and
    // takes no row in the grid.
    txtDarkhastSN->hide();
    txtDarkhastNO = new QLineEdit(picDetails);
    add(m_config.doc.text(QStringLiteral("شماره درخواست")), txtDarkhastNO, QStringLiteral("txtDarkhastNO"));
    txtDate = new ShamsiD(picDetails);
    add(QStringLiteral("تاريخ"), txtDate, QStringLiteral("txtDate"));
    dbcDepID = new QComboBox(picDetails);
    add(m_config.depCaption, dbcDepID, QStringLiteral("dbcDepID"));
    dbcDarkhastKonandeh = new QComboBox(picDetails);
    add(m_config.doc.drafterCaption, dbcDarkhastKonandeh, QStringLiteral("dbcDarkhastKonandeh"));
    dbcTaeedKonandeh = new QComboBox(picDetails);
    add(QStringLiteral("تائيد كننده"), dbcTaeedKonandeh, QStringLiteral("dbcTaeedKonandeh"));
    dbcTasvibKonandeh = new QComboBox(picDetails);
    add(QStringLiteral("تصويب كننده"), dbcTasvibKonandeh, QStringLiteral("dbcTasvibKonandeh"));
    for (const HeaderExtra &e : m_config.headerExtras) {
        auto *box = new QComboBox(picDetails);
        add(e.caption, box, e.box);
        // Stored under the column name, by which addLeadingHeaderFields finds the box again. Two
        // extras with the same column would leave the first box unbound.
        headerExtraBoxes.insert(e.column, box);
    }
    txtTozih = new QLineEdit(picDetails);
    add(QStringLiteral("توضيحات"), txtTozih, QStringLiteral("txtTozih"));
    txtDalilEbtal = new QLineEdit(picDetails);
    add(QStringLiteral("دلايل ابطال"), txtDalilEbtal, QStringLiteral("txtDalilEbtal"));

    // The status options stand in value order 1 to 6.
    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), picDetails);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    auto *options = new QHBoxLayout(fraVaziat);
    const QString captions[6] = {statusCaption(1), statusCaption(2), statusCaption(3),
                                 statusCaption(4), m_config.option5Caption, statusCaption(6)};
    for (int i = 0; i < 6; ++i) {
        opnVaziyat[i] = new QRadioButton(captions[i], fraVaziat);
        opnVaziyat[i]->setObjectName(QStringLiteral("opnVaziyat%1").arg(i + 1));
        // The stored status is the array index plus one: opnVaziyat[4], the one with the
        // configurable caption, stands for status 5. The status field is given option base 1 to
        // match.
        opnVaziyat[i]->setProperty("optionValue", i + 1);
        options->addWidget(opnVaziyat[i]);
    }
    // The reserved statuses of permits are never set: their options stay hidden.
    if (m_config.doc.permit)
        for (const int reserved : {2, 4})
            opnVaziyat[reserved]->hide();
    grid->addWidget(fraVaziat, row, 0, 1, 2);
    // The two frames take the two rows under the status box, and the counter moves on so the
    // stretch falls below them. Without extras the status box is in row 8: the frames go to 9 and
    // 10 and the stretch to 11, or to 9 when there are no frames.
    if (m_config.followUpMarks) {
        buildFollowUpFrames(grid, row + 1);
        row += 2;
    }
    grid->setRowStretch(row + 1, 1);
}

void frmDarkhastStage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        // Set first, so that a show event arriving during load does not start it again.
        m_loaded = true;
        load();
    }
}

// The order matters: the user and the warehouse-kind choice are read by the builders, the captions
// need the finished fields, and the events have to be connected before the first refresh brings
// rows.
void frmDarkhastStage::load()
{
    // Without a connection no view is built and the pointers stay null; tabClicked allows for
    // that.
    if (!gMainConnection)
        return;
    // Filled before the views are built, since the conditions for kinds, departments and requests
    // are made from it.
    m_user = {gUserID, gCompanyID, gIsSuperUser, gKelvandarSN};

    // The list's date window: the current Jalali year, or from the bound
    // the user chose last time.
    m_dateCtrl = gTemplate->NewDateCtrl(txtFilter, this);
    // The year is the first four characters of the date. With 14030101 the year is 1403, the upper
    // bound becomes 14040101 and the default lower bound 14030101.
    const int year = FirstDayOfYear().left(4).toInt();
    const QString upper = QString::number(year + 1) + QStringLiteral("0101");
    QString lower = FromDateSetting(m_config.formName);
    // The remembered bound is put through the date control to have it checked; an empty or invalid
    // one gives way to the first day of the year.
    m_dateCtrl->SetValue(lower);
    if (!m_dateCtrl->IsValid() || m_dateCtrl->Value().isEmpty())
        lower = QString::number(year) + QStringLiteral("0101");

    txtDarkhastNO->setEnabled(gIsSuperUser);
    // Decides whether the rows show the warehouse kind: not without the purchase columns, always
    // on the approved list, and otherwise as the stored preference says. addRowFields reads the
    // result, so this has to precede buildRowsView.
    if (!m_config.purchaseRowColumns) {
        m_showNoeAnbar = false;
    } else if (m_config.stage != Stage::ApprovedList) {
        m_showNoeAnbar = db::preferences::requestsShowWarehouseKind(gMainConnection->db());
    } else {
        m_showNoeAnbar = true;
    }

    buildKindsView();
    buildHeaderView();
    buildRowsView();
    // Runs after the views are built, so a configured caption replaces the one set there. Each
    // caption goes to whichever of the two views has the column, possibly both; a column found in
    // neither is ignored.
    for (const auto &[column, caption] : m_config.captions)
        for (CXDataView *dv : {DataViewDarkhast, DataViewDarkhastHa})
            if (rowkit::Field *field = dv->Fields()(column))
                field->SetCaption(caption);

    // The base condition is kept without the date window, which is added to a copy, so another
    // window can be combined with the same base.
    m_headerBase = headersCondition(m_config, m_user, curDrakhastSN);
    Condition where = m_headerBase;
    where += dateWindow(m_config.doc, lower, upper);
    DataViewDarkhast->SetWhere(where.text, where.params);

    // Links the chain from kinds to requests to rows. The parents are set before the refresh of
    // the top view below.
    DataViewDarkhast->SetParent(DataViewTKhadamat);
    DataViewDarkhastHa->SetParent(DataViewDarkhast);
    connectHeaderEvents();
    connectRowEvents();
    // Listed from the rows up to the kinds, each child before its parent.
    EndsViews({DataViewDarkhastHa, DataViewDarkhast, DataViewTKhadamat});
    // Picking source rows belongs to drafting; later stages of the same kind of request show the
    // picked rows without this hook.
    if (m_config.rowsByPicking && m_config.stage == Stage::Draft)
        connectRowPicking();
    DataViewTKhadamat->Refresh(false, false);

    // Set ahead of the switch, so tabClicked finds nothing changed and does not ask the request
    // view whether it may be left.
    m_lastTab = 1;
    sstParent->setCurrentIndex(1);
    mdlMain::CenterForm(this);
    colorRequestGrid();
    ClsManiFest::ChangeCtlContainer(this, true);
}

// Lists the kinds this user may see, as the top of the chain. It gets a grid host but no detail,
// command or navigation host, so it serves for choosing and not for editing in place.
void frmDarkhastStage::buildKindsView()
{
    DataViewTKhadamat = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewTKhadamat;
    dv->Init(picGrid_1, nullptr, nullptr, nullptr, 127);
    dv->SetTableName(QStringLiteral("tTKhadamat"));
    dv->SetEditInGrid(false);
    // The kinds of the approved permits are only shown.
    dv->SetAccessRight(m_config.stage == Stage::ApprovedList ? (gIsSuperUser && !m_config.doc.permit ? 15 : 8)
                                                             : mdlUserspj::GetAccessRight(QStringLiteral("tTKhadamat")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TKhadamatSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("Sharh"))->SetCaption(m_config.doc.text(QStringLiteral("نوع درخواست")));
    const Condition where = kindsCondition(m_config, m_user, curTKhadamatSN);
    dv->SetWhere(where.text, where.params);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    connect(dv, &CXDataView::GetGridProperties, this, [dv] {
        if (rowkit::Grid *g = dv->FlexGrid())
            g->AutoSize(g->FixedCols(), g->Cols() - 1);
    });
}

// Binds the request to both the list grid and the detail panel. Rights depend on the stage:
// drafting and approval take the user's rights on the table, confirmation is fixed at 8 (view),
// and the approved list gives 15 to the super user and 8 to others, unless follow-up marks are in
// use and their own mask applies.
void frmDarkhastStage::buildHeaderView()
{
    DataViewDarkhast = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDarkhast;
    dv->Init(picGrid, picDetails, picCommands, picNavigation, 207);
    const QString table = m_config.doc.header;
    dv->SetTableName(table);
    dv->SetInsertSPName(table + QStringLiteral("_Insert"));
    switch (m_config.stage) {
    case Stage::Draft: dv->SetAccessRight(mdlUserspj::GetAccessRight(table)); break;
    case Stage::Confirm: dv->SetAccessRight(8); break;
    case Stage::Approve: dv->SetAccessRight(mdlUserspj::GetAccessRight(table)); break;
    case Stage::ApprovedList:
        dv->SetAccessRight(m_config.followUpMarks ? followUpMaskOfUser() : gIsSuperUser ? 15 : 8);
        break;
    }
    // Requests are added on the drafting screen (and by the super user on the
    // approved list): elsewhere New stays off, whatever the rights.
    if (!m_config.addsHeaders())
        dv->SetCommandEnabled(rowkit::cmdNew, false);
    // The fields come last, because their joins refer to the table name set above.
    addHeaderFields();
}

// Adds the key, number, department, date and signer fields that open the request. Joins are made
// before the fields that use them, since a field's text contains the alias its join returned.
void frmDarkhastStage::addLeadingHeaderFields()
{
    CXDataView *dv = DataViewDarkhast;
    const StageDocument &doc = m_config.doc;
    // The users view is joined once per signer, and each join has its own alias; without that the
    // drafter, confirmer and approver names could not be told apart. The result reads
    // column->alias.UserName.
    const auto signer = [dv, &doc](const QString &column) {
        const QString alias = dv->AddJoin(doc.header, 1, QStringLiteral("vw_Users"), column, QStringLiteral("UserId"));
        return QStringLiteral("%1->%2.UserName").arg(column, alias);
    };
    const QString drafterField = signer(doc.drafter);
    const QString confirmerField = signer(QStringLiteral("TaeedKonandehID"));
    const QString approverField = signer(QStringLiteral("TasvibKonandehID"));

    const bool draft = m_config.stage == Stage::Draft;
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(doc.key, txtDarkhastSN, gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(doc.number, txtDarkhastNO)->SetAllowNulls(false);
    f.Add(QStringLiteral("TKhadamatID"), QString(), 1);
    rowkit::Field *dep = f.Add(QStringLiteral("DepID"), dbcDepID);
    dep->SetCaption(m_config.depCaption);
    const Condition deps = departmentsCondition(m_config, m_user);
    // An empty condition means no limit, so the department box then keeps its full list.
    if (!deps.text.isEmpty())
        dep->SetComboWhere(deps.text, deps.params);
    rowkit::Field *date = f.Add(QStringLiteral("Date"), txtDate, 2);
    // A document without a date would drop out of every list.
    date->SetAllowNulls(false);
    // Today's date and the current user as drafter are proposed on the drafting screen alone; a
    // request added on the approved list has to be given its own.
    if (draft)
        date->SetDefaultValue(mdlTemplate::ShamsiDate(os::Clock::today(), 0));
    rowkit::Field *drafter = f.Add(drafterField, dbcDarkhastKonandeh, 1);
    drafter->SetCaption(doc.drafterCaption);
    if (draft)
        drafter->SetDefaultValue(gUserID);
    f.Add(confirmerField, dbcTaeedKonandeh, 1)->SetCaption(QStringLiteral(" تاييد كننده"));
    f.Add(approverField, dbcTasvibKonandeh, 1)->SetCaption(QStringLiteral(" تصويب كننده"));
    // The box is found by the same column name under which buildDetailPanel stored it, which ties
    // the two loops over headerExtras together.
    for (const HeaderExtra &e : m_config.headerExtras) {
        const QString alias = dv->AddJoin(doc.header, 1, e.view, e.column, e.viewKey);
        f.Add(QStringLiteral("%1->%2.%3").arg(e.column, alias, e.viewText), headerExtraBoxes.value(e.column))
            ->SetCaption(e.caption);
    }
}

// Completes the request's fields and then sets which controls can be edited. The switches at the
// end depend on the stage and on whether the user is the super user, and they come on top of the
// access rights of the view.
void frmDarkhastStage::addHeaderFields()
{
    CXDataView *dv = DataViewDarkhast;
    dv->SetSQLOrderBy(QStringLiteral("tDarkhast.Date, tDarkhast.DarkhastNO"));
    const bool approvedList = m_config.stage == Stage::ApprovedList;
    addLeadingHeaderFields();
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("DalilEbtal"), txtDalilEbtal, 1);
    rowkit::Field *status = f.Add(QStringLiteral("Vaziat"), fraVaziat);
    // The option buttons carry the values 1 to 6, so the field counts from 1; the follow-up frames
    // below count from 0.
    status->SetOptionBase(1);
    status->SetDefaultValue(m_config.newStatus);
    // The permit mark: as stored on the approved list, issued or not on
    // the approval screen.
    if (m_config.permitColumn)
        f.Add(approvedList ? QStringLiteral("Res3f")
                           : QStringLiteral("{CASE WHEN COALESCE(TRIM(tDarkhast.Res3f), '') <> '' THEN 'صادر شده'"
                                            " ELSE 'صادر نشده' END} as Mojavez"))
            ->SetCaption(QStringLiteral("مجوز"));
    if (m_config.keepsDeliveredRows)
        f.Add(QStringLiteral("Res4f"), QString(), 1);
    // Not shown, but its default stamps new requests with the type of this screen.
    f.Add(QStringLiteral("DarkhastType"), QString(), 1)->SetDefaultValue(m_config.type);
    // fraVaz and fraKha exist only under this same flag, as buildDetailPanel creates them.
    if (m_config.followUpMarks) {
        rowkit::Field *acted = f.Add(QStringLiteral("Res2f"), fraVaz);
        acted->SetOptionBase(0);
        acted->SetDefaultValue(0);
        f.Add(QStringLiteral("Res4f"), fraKha)->SetOptionBase(0);
    }
    f.Add(QStringLiteral("IUserid"), QString(), 1);
    f.Add(QStringLiteral("IDate"), QString(), 1);
    f.Add(QStringLiteral("UUserid"), QString(), 1);
    f.Add(QStringLiteral("UDate"), QString(), 1);

    // The signers are recorded by the status changes; only the super user
    // may correct them by hand, on the approved list.
    const bool signersByHand = approvedList && gIsSuperUser;
    dbcDarkhastKonandeh->setEnabled(signersByHand);
    dbcTaeedKonandeh->setEnabled(signersByHand);
    dbcTasvibKonandeh->setEnabled(signersByHand);
    // The status changes only through the status buttons, except for the
    // super user's correction on the approved list.
    fraVaziat->setEnabled(signersByHand);
    // The reason for cancelling can be typed at every stage before the approved list; there it is
    // left to the super user.
    txtDalilEbtal->setEnabled(!approvedList || gIsSuperUser);
    // On the approved lists the request itself is the super user's to
    // correct; a holder of the follow-up marks edits only those.
    if (approvedList)
        for (QWidget *w : std::initializer_list<QWidget *>{dbcDepID, txtDate, txtTozih})
            w->setEnabled(gIsSuperUser);
}

// Builds the grid of the current request's rows, edited in place and without a detail panel.
void frmDarkhastStage::buildRowsView()
{
    DataViewDarkhastHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDarkhastHa;
    // The rows bar also prints the request.
    dv->Init(picGrid1, nullptr, picCommands1, picNavigation1, m_config.rowOptions);
    dv->SetTableName(m_config.doc.rows);
    dv->SetEditInGrid(true);
    // Confirm and Approve cut these rights down with a mask, so the user's own limits still count:
    // 15 & 10 gives 10 (view and update), while a user with 8 stays at 8. Adding and deleting rows
    // drop out in both cases.
    const int rights = mdlUserspj::GetAccessRight(m_config.doc.rows);
    switch (m_config.stage) {
    case Stage::Draft: dv->SetAccessRight(rights); break;
    case Stage::Confirm:
    case Stage::Approve: dv->SetAccessRight(rights & (8 | 2)); break;   // view and update only
    case Stage::ApprovedList:
        dv->SetAccessRight(m_config.followUpMarks ? followUpMaskOfUser() : gIsSuperUser ? 15 : 8);
        break;
    }
    addRowFields();
}

// Chooses the row columns and whether each can be edited, from the stage, the picking of source
// rows and the follow-up marks. "<Disabled>" in a control's text marks a column that is shown but
// not edited.
void frmDarkhastStage::addRowFields()
{
    CXDataView *dv = DataViewDarkhastHa;
    dv->AddJoin(QStringLiteral("tDarkhastHa"), 1, QStringLiteral("vw_aNoeAnbar"), QStringLiteral("res5f"),
                QStringLiteral("NoeAnbarSN"));
    // The alias has to be stored before the fields are added, as the column with the source
    // request's number is built from it. The number column exists under the same flag.
    if (m_config.rowsByPicking)
        m_sourceNumberJoin = dv->AddJoin(QStringLiteral("tDarkhastHa"), 1, QStringLiteral("__vw_DarkhastNo"),
                                         QStringLiteral("DarkhastHaID"), QStringLiteral("DarkhastHaSN"));
    dv->SetInsertSPName(QStringLiteral("tDarkhastHa_Insert"));
    dv->SetSQLOrderBy(QStringLiteral("tDarkhastHa.Radif"));
    rowkit::FieldCollection &f = dv->Fields();
    const RowFields kind = m_config.rowFields();
    // From confirmation on, the goods and the unit are fixed, apart from the exception for the
    // approver below.
    const bool fixedGoods = kind == RowFields::Confirm || kind == RowFields::Approve;
    const bool approve = kind == RowFields::Approve;
    const bool laterStage = kind == RowFields::Approve || kind == RowFields::ApprovedList;
    // On procurement's list only the follow-up mark of a row is edited.
    const bool marksOnly = m_config.followUpMarks;
    // Two texts are prepared here: one for the choice columns, fixed at confirmation and approval,
    // and one for typed columns, which the confirmer may still change and the approver may not.
    // Follow-up lists disable both.
    const QString combo =
        fixedGoods || marksOnly ? QStringLiteral("DataCombo<Disabled>") : QStringLiteral("DataCombo");
    const QString text = approve || marksOnly ? QStringLiteral("TextBox <Disabled>") : QStringLiteral("TextBox");

    f.Add(QStringLiteral("DarkhastHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("DarkhastID"), QString(), 1);
    const bool picked = m_config.rowsByPicking;
    if (picked) {
        // The warehouse-request row it was taken from, and that request's number.
        const bool picks = kind == RowFields::Draft;
        // The source row can be chosen while drafting; on the approved list the column is added
        // with mode 1, like the link and audit columns, and at the other stages it is left out.
        if (picks || kind == RowFields::ApprovedList)
            f.Add(QStringLiteral("DarkhastHaID"), QStringLiteral("TextBox"), picks ? 0 : 1)
                ->SetCaption(QStringLiteral("انتخاب درخواست"));
        f.Add(QStringLiteral("DarkhastHaID->%1.DarkhastNo as DarkhastNo").arg(m_sourceNumberJoin),
              QStringLiteral("TextBox<Disabled>"))
            ->SetCaption(QStringLiteral("شماره"));
    }
    f.Add(QStringLiteral("GorooheKalaID"), picked ? QStringLiteral("DataCombo<Disabled>") : combo)
        ->SetCaption(laterStage ? QStringLiteral("گروه كالاي كد شده") : QStringLiteral("گروه كالا"));
    // When the configuration lets the approver choose the goods, this one combo is opened again,
    // while the goods group stays disabled.
    f.Add(QStringLiteral("KalaID"), approve && m_config.approverChoosesGoods ? QStringLiteral("DataCombo") : combo)
        ->SetCaption(laterStage ? QStringLiteral("كالاي كد شده") : QStringLiteral("كالا"));
    f.Add(QStringLiteral("VahedeSanjeshID"), picked ? QStringLiteral("DataCombo<Disabled>") : combo);
    // Quantities are above zero; the requested one is always given.
    rowkit::Field *requested = f.Add(QStringLiteral("Tedad"), text);
    requested->SetAllowNulls(false);
    // The lower limit itself is excluded: 0 is refused.
    requested->SetMinValue(0, true);
    // Until approval the approved quantity follows the requested one.
    f.Add(QStringLiteral("TedadTasvib"), marksOnly ? text : QStringLiteral("TextBox"), laterStage ? 0 : 1)
        ->SetMinValue(0, true);
    f.Add(QStringLiteral("NiazDate"), text, 2);
    f.Add(QStringLiteral("NiazTDate"), text, 2);
    rowkit::Field *haml = f.Add(QStringLiteral("HamlDafaat"), marksOnly ? QStringLiteral("Frame (خير , بلي ) <Disabled>")
                                                                        : QStringLiteral("Frame (خير , بلي )"));
    haml->SetOptionBase(0);
    haml->SetDefaultValue(0);
    // The confirmer still corrects the ship-to warehouse; the approver does not.
    f.Add(QStringLiteral("AnbarID"), approve || marksOnly ? QStringLiteral("DataCombo<Disabled>") : QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("محل ارسال"));
    // Depends on the choice made in load; the join it reads through is added above in either case.
    if (m_showNoeAnbar)
        f.Add(QStringLiteral("res5f->Dsc"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("انبار"));
    // Computed from the stop mark and not editable. The value 1 reads as closed; anything else, a
    // missing value included, falls to the ELSE branch and reads as open.
    f.Add(QStringLiteral("{CASE WHEN tDarkhastHa.TavaghofeSefaresh = 1 THEN 'بسته' ELSE 'باز' END} as VaziatBaz"),
          QStringLiteral("TextBox<Disabled>"))
        ->SetCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Description"), text);
    if (m_config.purchaseRowColumns && !picked)
        f.Add(QStringLiteral("res1f"), marksOnly ? text : QStringLiteral("TextBox"))->SetCaption(QStringLiteral("محل مصرف"));
    if (marksOnly) {
        // A mask other than 8 means the user may set the marks; others see the same options
        // disabled. Options are stored by position from 0, so the third in the list is kept as 2.
        const bool holder = followUpMaskOfUser() != 8;
        const QString options = QStringLiteral("Frame (اقدام نشده,خريداري شده,عدم خريد,صرف نظر كردن,مغايرت خريد)");
        rowkit::Field *mark = f.Add(QStringLiteral("Res2f"), holder ? options : options + QStringLiteral(" <Disabled>"));
        mark->SetCaption(QStringLiteral("وضعيت اقدام"));
        mark->SetOptionBase(0);
        mark->SetDefaultValue(0);
    }
    f.Add(QStringLiteral("Radif"), QString(), 1);
    for (const char *audit : {"IUserid", "IDate", "UUserid", "UDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    // The cast gives null when a field's component is not a combo box, so these pointers are
    // tested before the filter is installed below.
    dbcGKalaID = qobject_cast<QComboBox *>(f(QStringLiteral("GorooheKalaID"))->Component());
    dbcKalaID = qobject_cast<QComboBox *>(f(QStringLiteral("KalaID"))->Component());
    dbcVahedeSanjeshID = qobject_cast<QComboBox *>(f(QStringLiteral("VahedeSanjeshID"))->Component());
    // The event filter goes on the goods combos when drafting or on the approved list, and not for
    // picked rows or the two stages in between.
    if (!picked && (kind == RowFields::Draft || kind == RowFields::ApprovedList)) {
        for (QComboBox *c : {dbcGKalaID, dbcKalaID})
            if (c)
                c->installEventFilter(this);
    }
}

// The signal arrives when the tab has already changed, so a refusal means switching back. Going
// from tab 0 to 1 with a request that cannot be left calls setCurrentIndex(0); the change this
// raises is ignored through m_puttingBack, and m_lastTab stays 0.
void frmDarkhastStage::tabClicked(int tab)
{
    if (m_puttingBack || tab == m_lastTab)
        return;
    // Entering tab 0 is free. Leaving it asks the request view first, if that view was built.
    if (tab == 0 || !DataViewDarkhast || DataViewDarkhast->CanLostFocus()) {
        m_lastTab = tab;
        return;
    }
    m_puttingBack = true;
    sstParent->setCurrentIndex(m_lastTab);
    m_puttingBack = false;
}

// Ends the date control while its text field surely still exists: the window deletes itself on
// close.
void frmDarkhastStage::closeEvent(QCloseEvent *event)
{
    endDateCtrl();
    ViewScreen::closeEvent(event);
}

// Called from both the close event and the destructor, and ends the control once. The pointer is
// null when load has not run or stopped early, and the flag is set before Done so a nested call
// finds it.
void frmDarkhastStage::endDateCtrl()
{
    if (m_dateCtrl && !m_dateEnded) {
        m_dateEnded = true;
        m_dateCtrl->Done();
    }
}

void frmDarkhastStage::showError(const QString &text)
{
    mdlTemplate::MsgBox(text, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
                        QStringLiteral("خطا"));
}

// The result is used both as an access mask for the views and, compared with 8, as the test
// whether this user may set the marks.
int frmDarkhastStage::followUpMaskOfUser() const
{
    return followUpMask(gIsSuperUser, mdlUserspj::HasAccess(QStringLiteral("AccessSetDoItDarkhast"), 8));
}

// Runs during construction, unlike the other rights checks, which wait for load; the user has to
// be known by the time the screen is created. Takes two grid rows, the given one and the next.
void frmDarkhastStage::buildFollowUpFrames(QGridLayout *grid, int row)
{
    const auto frame = [this](const QString &caption, const char *name, const QStringList &options) {
        auto *box = new QGroupBox(caption, picDetails);
        box->setObjectName(QString::fromLatin1(name));
        auto *layout = new QHBoxLayout(box);
        for (int i = 0; i < options.size(); ++i) {
            auto *option = new QRadioButton(options[i], box);
            option->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
            // The position is the stored value, counted from 0 as the fields expect: in fraKha the
            // fourth option stands for 3.
            option->setProperty("optionValue", i);
            layout->addWidget(option);
        }
        // Only a holder of "AccessSetDoItDarkhast" sets the marks.
        box->setEnabled(followUpMaskOfUser() != 8);
        return box;
    };
    fraVaz = frame(QStringLiteral("وضعيت اقدام"), "fraVaz", {QStringLiteral("اقدام نشده"), QStringLiteral("اقدام شده")});
    // The first option has no text and stands for 0, no purchase result yet. Options 1 to 4 carry
    // the same texts and values as the mark of a single row in addRowFields, so the two lists
    // should be changed together.
    fraKha = frame(QStringLiteral("وضعيت خريد"), "fraKha",
                   {QString(), QStringLiteral("خريداري شده"), QStringLiteral("عدم خريد"), QStringLiteral("صرف نظر كردن"),
                    QStringLiteral("مغايرت خريد")});
    grid->addWidget(fraVaz, row, 0, 1, 2);
    grid->addWidget(fraKha, row + 1, 0, 1, 2);
}
