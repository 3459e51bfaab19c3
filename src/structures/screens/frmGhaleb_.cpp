/*
 * Runs the mould screen: one main data view on tGhaleb, shown as a form and as a list, and four
 * grids below it that hang on the current mould. The constructor builds the main view first, then
 * the child views and their fields, ties the children to the main view, connects the signals and
 * finally loads the moulds. Later work starts from signals: commands on the main view lead to the
 * plate number and the locking of the stroke fields, a change of lower tab may be refused, and two
 * buttons store and show the picture. Database calls go through the shared gMainConnection.
 */
#include "structures/screens/frmGhaleb_.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ScreenPanes.h"
#include "framework/GridBox.h"
#include "framework/OptionBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "structures/MouldRules.h"
#include "structures/screens/frmGhaleb_image.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// An option frame whose options take the values 0, 1, ... in order; the grid
// column's list of options only: a hidden child of the screen, which it goes
// with.
QGroupBox *optionFrame(QWidget *screen, const QString &name, const QStringList &captions,
                       QList<QRadioButton *> *options = nullptr)
{
    // The order of the captions fixes the stored values: of the two status captions the first
    // means 0 and the second 1. The options list is filled only for callers that need the buttons
    // themselves, as the technology frame does; the status frame leaves it null.
    QGroupBox *box = OptionBox(screen, captions, options);
    box->setObjectName(name);
    box->hide();
    return box;
}

// Shared by the refusals of a picture and the errors of the stored procedures, so both look the
// same to the user.
void warn(const QString &text)
{
    mdlTemplate::MsgBox(text, Exclamation | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("اخطار"));
}

} // namespace

// The order of the steps matters here: option frames, main view, child views, their fields, parent
// links, signals, first load. Each step uses objects made by an earlier one.
frmGhaleb_::frmGhaleb_(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGhaleb_"));
    setWindowTitle(QStringLiteral("اطلاعات قالبها"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    // Tab 0 is the form and tab 1 the list. Both are faces of the same data view, not two views
    // that need to be kept in step.
    sstUp = new QTabWidget(this);
    sstUp->setObjectName(QStringLiteral("sstUp"));
    // The mould's form under its command bar, scrolling when short of room,
    // its file buttons below.
    auto *detailPage = new QWidget;
    // The page stacks the command bar, the scrolling form and the file buttons. The form gets the
    // stretch of 1, so spare height goes to it and the two bars keep their own size.
    auto *detailLayout = new QVBoxLayout(detailPage);
    QWidget *commands = new QWidget(detailPage);
    detailLayout->addWidget(commands);
    QWidget *details = new QWidget;
    details->setObjectName(QStringLiteral("picDetails"));
    detailLayout->addWidget(screenpanes::scrolling(details, Qt::Vertical, detailPage), 1);
    auto *fileBar = new QHBoxLayout;
    cmdAttach = new QPushButton(QStringLiteral("معرفي فايل"), detailPage);
    cmdAttach->setObjectName(QStringLiteral("cmdAttach"));
    cmdView = new QPushButton(QStringLiteral("مشاهده فايل"), detailPage);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    fileBar->addWidget(cmdAttach);
    fileBar->addWidget(cmdView);
    fileBar->addStretch(1);
    detailLayout->addLayout(fileBar);
    QWidget *grid, *navigation;
    // The list tab asks for no command bar of its own: the one on the form page serves the view,
    // and the list contributes only the grid and the navigation area.
    QWidget *listTab = GridBox(nullptr, &grid, nullptr, &navigation);
    sstUp->addTab(detailPage, QStringLiteral("مشخصات قالب"));
    sstUp->addTab(listTab, QStringLiteral("ليست قالبها"));

    QList<QRadioButton *> technology;
    // The buttons are kept besides the frame because their clicks drive lockStroke and because
    // editing reads optBadi to choose the lock. Index 0 is optBadi and index 1 optTazriqi,
    // matching the stored 0 and 1.
    fraTechnology = optionFrame(this, QStringLiteral("fraTechnology"),
                                {QStringLiteral("بادي"), QStringLiteral("تزريقي")}, &technology);
    optBadi = technology.at(0);
    optTazriqi = technology.at(1);
    fraStatus = optionFrame(this, QStringLiteral("fraStatus"), {QStringLiteral("موقت"), QStringLiteral("نهايي")});
    // Must come after both option frames, which become the controls of the Technology and Status
    // fields, and before the child views are given DataViewGhaleb as parent.
    buildMould(grid, details, commands, navigation);

    sstDown = new QTabWidget(this);
    sstDown->setObjectName(QStringLiteral("sstDown"));
    // These three pointers are reused for every lower page. Each GridBox call overwrites them, so
    // childView has to take them before the next page is made.
    QWidget *g, *c, *n;
    QWidget *page = GridBox(nullptr, &g, &c, &n);
    // The order of the addTab calls is a contract: lowerTabClicked knows contractor periods as 0
    // and goods as 2, and the constructor opens tab 3, the feature rows. Moving or inserting a tab
    // means changing those numbers too.
    sstDown->addTab(page, QStringLiteral("سوابق انتقال بين پيمانكاران"));
    DataViewGhalebXPeymankar = childView(g, c, n, QStringLiteral("tGhalebXPeymankar"), 223);
    page = GridBox(nullptr, &g, &c, &n);
    sstDown->addTab(page, QStringLiteral("شرايط كاري قالب"));
    DataViewGhalebSituation = childView(g, c, n, QStringLiteral("tGhalebXSituation"), 223);
    page = GridBox(nullptr, &g, &c, &n);
    sstDown->addTab(page, QStringLiteral("مشخصات محصول توليدي"));
    DataViewTolidateGhaleb = childView(g, c, n, QStringLiteral("tTolidateGhaleb"), 223);
    page = GridBox(nullptr, &g, &c, &n);
    sstDown->addTab(page, QStringLiteral("مشخصات قالب"));
    DataViewGhalebSpec = childView(g, c, n, QStringLiteral("tGhalebXSpec"), 95);
    // The mould above, what belongs to it below, taking what is left.
    layout->addWidget(screenpanes::headerOverGrid(sstUp, sstDown, this), 1);

    // The lists under the mould, in the order the tables are described.
    {
        // In all four lists the key column takes gIdentifier as its default and GhalebID names the
        // mould the row belongs to. GhalebID has no caption and no control, as it is not for the
        // user to fill in.
        rowkit::FieldCollection &f = DataViewGhalebSpec->Fields();
        f.Add(QStringLiteral("GhalebSpecSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("GhalebID"), QString(), 1);
        f.Add(QStringLiteral("GhalebVaziatID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("وضعيت قالب"));
        f.Add(QStringLiteral("CapInDay"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("ظرفيت توليد در روز"));
        f.Add(QStringLiteral("MaxCapInDay"), QStringLiteral("TextBox"))
            ->SetCaption(QStringLiteral("حداكثر ظرفيت توليد"));
        f.Add(QStringLiteral("MergePer"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("درصد استهلاك"));
        f.Add(QStringLiteral("ProNumber"), QStringLiteral("TextBox"))
            ->SetCaption(QStringLiteral("تعداد محصولات توليدي"));
        f.Add(QStringLiteral("ProNumAgree"), QStringLiteral("TextBox"))
            ->SetCaption(QStringLiteral("تعداد محصولات توافق شده"));
        f.Add(QStringLiteral("Description"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    }
    {
        rowkit::FieldCollection &f = DataViewTolidateGhaleb->Fields();
        f.Add(QStringLiteral("TolidateGhalebSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("GhalebID"), QString(), 1);
        // The goods code is read through KalaID and its control is disabled. The user picks the
        // goods in the KalaID combo of the next column, and the code follows from that choice.
        f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"))
            ->SetCaption(QStringLiteral("كد كالا"));
        f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("كالا"));
        f.Add(QStringLiteral("Material"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("جنس كالا"));
        f.Add(QStringLiteral("Weight"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("وزن كالا"));
        f.Add(QStringLiteral("Capacity"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("حجم مايع پرشونده"));
        f.Add(QStringLiteral("Perc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("درصد جم شو"));
        f.Add(QStringLiteral("Usage"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كاربرد"));
        rowkit::Field *capacity = f.Add(QStringLiteral("ZarfiateTolid"), QStringLiteral("TextBox"));
        capacity->SetCaption(QStringLiteral("ظرفيت توليد"));
        // Zero is the lowest capacity accepted; this is the one field of the list with a limit set
        // here.
        capacity->SetMinValue(0);
    }
    {
        rowkit::FieldCollection &f = DataViewGhalebSituation->Fields();
        f.Add(QStringLiteral("SituationSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("GhalebID"), QString(), 1);
        f.Add(QStringLiteral("MacType"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نوع ماشين توليد شده"));
        f.Add(QStringLiteral("MacCap"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("ظرفيت ماشين"));
        f.Add(QStringLiteral("PolCap"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("حجم پليمر تزريقي"));
        f.Add(QStringLiteral("MinCoors"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("حداقل كورس بازشو"));
        f.Add(QStringLiteral("Pressure"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("فشار پرس"));
    }
    {
        CXDataView *dv = DataViewGhalebXPeymankar;
        // A row names two contractors, the giver in PeymankarID and the receiver in TPeymankarID.
        // The receiver gets a join of its own, and the name AddJoin returns is put into the field
        // text: if it were T1, the field would read TPeymankarID->T1.Sharh.
        const QString receiver = dv->AddJoin(QStringLiteral("tGhalebXPeymankar"), 1, QStringLiteral("tPeymankar"),
                                             QStringLiteral("TPeymankarID"), QStringLiteral("PeymankarSN"));
        rowkit::FieldCollection &f = dv->Fields();
        f.Add(QStringLiteral("GhalebXPeymankarSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("GhalebID"), QString(), 1);
        f.Add(QStringLiteral("PeymankarID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("تحويل دهنده"));
        f.Add(QStringLiteral("TPeymankarID->%1.Sharh").arg(receiver), QStringLiteral("DataCombo"))
            ->SetCaption(QStringLiteral("تحويل گيرنده"));
        f.Add(QStringLiteral("AzDate"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ تحويل"));
        f.Add(QStringLiteral("TaDate"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ برگشت"));
        f.Add(QStringLiteral("TedadKavitehFaal"), QStringLiteral("TextBox"))
            ->SetCaption(QStringLiteral("تعداد حفره فعال"));
        rowkit::Field *inactive = f.Add(QStringLiteral("GheyreFaal"), QStringLiteral("CheckBox"));
        inactive->SetCaption(QStringLiteral("غير فعال"));
        // A new period starts with the inactive box unticked.
        inactive->SetDefaultValue(0);
    }
    // The links are made once the fields exist and before the main view is loaded. No child is
    // refreshed here; only the parent is, further down.
    for (CXDataView *child :
         {DataViewGhalebSpec, DataViewTolidateGhaleb, DataViewGhalebSituation, DataViewGhalebXPeymankar}) {
        child->SetParent(DataViewGhaleb);
        connect(child, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    }

    connect(sstDown, &QTabWidget::currentChanged, this, &frmGhaleb_::lowerTabClicked);
    // Qt sends clicked for a user's click but not when code sets the checked state. Loading a
    // record therefore does not pass through here, which is why afterMouldCommand sets the lock
    // itself on New and Edit.
    connect(optBadi, &QRadioButton::clicked, this, [this] { lockStroke(true); });
    connect(optTazriqi, &QRadioButton::clicked, this, [this] { lockStroke(false); });
    connect(cmdAttach, &QPushButton::clicked, this, &frmGhaleb_::cmdAttach_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmGhaleb_::cmdView_Click);

    DataViewGhaleb->Refresh();
    mdlMain::CenterForm(this);
    // Opening on tab 3 makes currentChanged fire, and the slot is already connected. The flag
    // marks the change as the screen's own, and m_lastLowerTab is then set to the same tab, so the
    // first real click is compared with the right one.
    m_puttingBack = true;
    sstDown->setCurrentIndex(3);
    m_puttingBack = false;
    m_lastLowerTab = 3;
    // The screen opens on the list of moulds, not on the form.
    sstUp->setCurrentIndex(1);
    ClsManiFest::ChangeCtlContainer(this, true);
}

// The window deletes itself on close, so this runs then. The views are finished before Qt deletes
// their widgets, which happens in the QWidget destructor after this body.
frmGhaleb_::~frmGhaleb_()
{
    for (CXDataView *view : {DataViewGhaleb, DataViewGhalebSpec, DataViewGhalebXPeymankar, DataViewTolidateGhaleb,
                             DataViewGhalebSituation})
        if (view)
            view->Done();
    ClsManiFest::RollbackTuning(this);
}

// Makes a view with what the four lists share: no detail panel, editing in the grid, and the
// user's rights on that list's own table, so a user may be allowed to change one list and not
// another. The caller still has to add the fields and set the parent. The view is created with the
// screen as its owner.
CXDataView *frmGhaleb_::childView(QWidget *grid, QWidget *commands, QWidget *navigation, const QString &table,
                                  int options)
{
    CXDataView *dv = mdlTemplate::NewXDataView(gMainConnection, this);
    dv->Init(grid, nullptr, commands, navigation, options);
    dv->SetTableName(table);
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(table));
    return dv;
}

// Describes the main view only; it loads nothing, since the constructor refreshes after the child
// views are linked. It reads fraTechnology and fraStatus, which must already exist.
void frmGhaleb_::buildMould(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation)
{
    DataViewGhaleb = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewGhaleb;
    dv->Init(grid, details, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tGhaleb"));
    dv->SetSQLOrderBy(QStringLiteral("tGhaleb.GhalebSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tGhaleb")));
    // Both joins come before the fields because the maker and creator fields carry the returned
    // names in their text. The maker's name comes from tPeymankar and the creator's from vw_Users.
    const QString maker = dv->AddJoin(QStringLiteral("tGhaleb"), 1, QStringLiteral("tPeymankar"),
                                      QStringLiteral("SazandehID"), QStringLiteral("PeymankarSN"));
    const QString creator = dv->AddJoin(QStringLiteral("tGhaleb"), 1, QStringLiteral("vw_Users"),
                                        QStringLiteral("CreatorID"), QStringLiteral("UserId"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("GhalebSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("PlaqueNo"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره پلاك"));
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("كد قالب"));
    rowkit::Field *goods = f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    goods->SetCaption(QStringLiteral("نام قالب"));
    // A mould cannot be saved without its goods; the disabled code field above is read through the
    // same KalaID.
    goods->SetAllowNulls(false);
    f.Add(QStringLiteral("Height"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("H"));
    f.Add(QStringLiteral("Width"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("W"));
    f.Add(QStringLiteral("Length"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("L"));
    rowkit::Field *technology = f.Add(QStringLiteral("Technology"), fraTechnology);
    technology->SetCaption(QStringLiteral("تكنولوژي توليد"));
    // Base 0 makes the first option stand for 0. With the default 0 a new mould starts as optBadi,
    // and afterMouldCommand relies on this when it locks the stroke fields on New.
    technology->SetOptionBase(0);
    technology->SetDefaultValue(0);
    f.Add(QStringLiteral("InjectionSys"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("سيستم تزريق"));
    f.Add(QStringLiteral("Kaviteh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("تعداد كويته ها"));
    f.Add(QStringLiteral("MachineMonaseb"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("علامت كويته"));
    f.Add(QStringLiteral("CoorsPar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كورس پران قالب"));
    f.Add(QStringLiteral("ParSys"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("سيستم پران"));
    rowkit::Field *makerField = f.Add(QStringLiteral("SazandehID->%1.Sharh").arg(maker), QStringLiteral("DataCombo"));
    makerField->SetCaption(QStringLiteral("سازنده"));
    // The condition comes as SQL text with its parameters beside it, and both must be passed on
    // together. It limits the combo to the contractors that structures::mouldMakers admits.
    const suppliers::Condition makers = structures::mouldMakers(QStringLiteral("PeymankarSN"), gKelvandarSN);
    makerField->SetComboWhere(makers.sql, makers.params);
    f.Add(QStringLiteral("SakhtDate"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ ساخت"));
    f.Add(QStringLiteral("ShorooDate"), QStringLiteral("TextBox"), 2)
        ->SetCaption(QStringLiteral("تاريخ شروع بهره برداري"));
    rowkit::Field *creatorField =
        f.Add(QStringLiteral("CreatorID->%1.UserName").arg(creator), QStringLiteral("DataCombo <Disabled>"));
    creatorField->SetCaption(QStringLiteral("نام ثبت كننده"));
    // The creator and the entry date are filled from the session user and today's date, and their
    // controls are disabled, so the user sees them but does not type them.
    creatorField->SetDefaultValue(gUserID);
    rowkit::Field *entered = f.Add(QStringLiteral("CreatorDate"), QStringLiteral("TextBox <Disabled>"), 2);
    entered->SetCaption(QStringLiteral("تاريخ ثبت"));
    entered->SetDefaultValue(Date_Module::TodayShamsi());
    rowkit::Field *status = f.Add(QStringLiteral("Status"), fraStatus);
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(0);
    status->SetDefaultValue(0);
    // Neither column has a control or a caption, so a new mould takes these constants: a single
    // space and 0.
    f.Add(QStringLiteral("Sharh"), QString(), 1)->SetDefaultValue(QStringLiteral(" "));
    f.Add(QStringLiteral("GhalebNO"), QString(), 1)->SetDefaultValue(0);
    // Has no control either; it is listed so that cmdView_Click finds the picture's file name in
    // the current record.
    f.Add(QStringLiteral("GhalebImg"), QString(), 1);

    // Whether the mould is new has to be noted at the click: once the save succeeds the view is
    // back in stBrowse, and a new mould can no longer be told from an edited one.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        if (command == rowkit::cmdSave)
            m_savingNew = DataViewGhaleb->State() == rowkit::stNew;
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) { afterMouldCommand(command); });
}

// Follows up each command of the main view. Saving a new mould goes: State is stNew at the click,
// m_savingNew becomes true, the save ends in stBrowse, and the plate procedure runs once. If the
// save is refused the state is not stBrowse, nothing is called, and the next click on save sets
// the flag afresh. Saving an edited mould leaves the flag false.
void frmGhaleb_::afterMouldCommand(int command)
{
    ClsManiFest::ChangeCtlContainer_DataView(this);
    // The technology of a stored mould stays as it is while it is edited.
    fraTechnology->setEnabled(command != rowkit::cmdEdit);
    if (command == rowkit::cmdSave && m_savingNew && DataViewGhaleb->State() == rowkit::stBrowse) {
        m_savingNew = false;
        // The key is read after the save, from the stored record. A non-zero result means the call
        // failed: the user is warned, but the saved mould is kept.
        const QVariant key = DataViewGhaleb->CurrentRecord().value(u"GhalebSN");
        if (gMainConnection->CallSP(QStringLiteral("__GhalebPalqueNo"), {key}) != 0)
            warn(gMainConnection->LastError());
        // Rereads the row so that the screen shows what the procedure wrote.
        DataViewGhaleb->FetchCurRecord();
    }
    // New locks at once because the default technology is 0. Edit follows the technology of the
    // record on screen. Other commands leave the lock as it was.
    if (command == rowkit::cmdNew)
        lockStroke(true);
    else if (command == rowkit::cmdEdit)
        lockStroke(optBadi->isChecked());
}

// The ejector's stroke and system belong to injection moulds only.
void frmGhaleb_::lockStroke(bool locked)
{
    // The controls are looked up through the fields on each call, and a field without a control is
    // passed over.
    rowkit::FieldCollection &f = DataViewGhaleb->Fields();
    for (const char *column : {"CoorsPar", "ParSys"})
        if (QWidget *w = f(QString::fromLatin1(column))->Component())
            w->setEnabled(!locked);
}

// Qt reports the change when the new tab is already showing, so a refusal has to switch back.
// Example: on tab 0 the user clicks tab 2; if the contractor list cannot lose the focus, tab 0 is
// selected again and m_lastLowerTab stays 0.
void frmGhaleb_::lowerTabClicked(int tab)
{
    if (m_puttingBack || tab == m_lastLowerTab)
        return;
    // Only the goods and contractor lists are asked; leaving tab 1 or 3 gives null and the change
    // is accepted straight away.
    CXDataView *leaving = m_lastLowerTab == 2 ? DataViewTolidateGhaleb
        : m_lastLowerTab == 0                 ? DataViewGhalebXPeymankar
                                              : nullptr;
    if (!leaving || leaving->CanLostFocus()) {
        m_lastLowerTab = tab;
        return;
    }
    // Switching back sends the signal again, and the flag makes that nested call return without
    // asking the list a second time.
    m_puttingBack = true;
    sstDown->setCurrentIndex(m_lastLowerTab);
    m_puttingBack = false;
}

// Each check ends the work before anything is stored: a mould must be current, the user must agree
// to the replacement, a file must be chosen, and its size and then its content must pass.
void frmGhaleb_::cmdAttach_Click()
{
    const auto mould = Key::fromVariant(DataViewGhaleb->CurrentRecord().value(u"GhalebSN"));
    if (!mould || mould->isZero())
        return;
    // No is the default button, so pressing Enter by habit keeps the present picture.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا قصد جايگزيني  را داريد ؟"),
                            YesNo | Question | DefaultButton2 | MsgBoxRtlReading, windowTitle())
        != IdYes)
        return;
    const QString path = openFileName(QString(), QStringLiteral("Pictures (*.jpg *.bmp *.jpeg)"), QString(), this);
    if (path.isEmpty())
        return;
    // The size first: a file over the limit is not even read.
    if (const QString refusal = structures::pictureSizeRefusal(QFileInfo(path).size()); !refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("فايل خوانده نشد"));
        return;
    }
    // The content is judged from the bytes read, not from the file name, and the same bytes are
    // then sent, so what was checked is what is stored.
    const QByteArray bytes = file.readAll();
    if (const QString problem = pictureProblem(bytes); !problem.isEmpty()) {
        warn(problem);
        return;
    }
    if (gMainConnection->CallSP(QStringLiteral("__Ghaleb_StoreFile"), {QVariant::fromValue(*mould), path, bytes}) != 0)
        warn(gMainConnection->LastError());
    // Done after a failure as well as a success, so GhalebImg in the record matches the database
    // before cmdView_Click uses it.
    DataViewGhaleb->FetchCurRecord();
}

// Shows the stored picture by way of a scratch file written from the database; the user's original
// file is not needed. With no stored name or no mould key it does nothing.
void frmGhaleb_::cmdView_Click()
{
    const rowkit::Record row = DataViewGhaleb->CurrentRecord();
    const QString stored = structures::shownFileName(row.text(u"GhalebImg"));
    const auto mould = Key::fromVariant(row.value(u"GhalebSN"));
    if (stored.isEmpty() || !mould)
        return;
    const QString path = structures::writeScratchPicture(gMainConnection->db(), *mould, stored);
    auto *dialog = new dlgImage(this);
    // An empty path means that no scratch file could be written, and the dialog is then not asked
    // to load. Otherwise load answers with an empty text on success or with the problem.
    const QString problem = path.isEmpty() ? QStringLiteral("تصوير اين قالب نمايش داده نمي شود") : dialog->load(path);
    if (!problem.isEmpty()) {
        // The dialog has not been shown yet, so it is deleted here instead of staying with the
        // screen as a hidden child. The message is a separate string and outlives it.
        delete dialog;
        warn(problem);
        return;
    }
    dialog->setWindowTitle(stored);
    dialog->show();
}

void frmGhaleb_::keyPressEvent(QKeyEvent *event)
{
    // F1 ends here and does not reach the parent widget; other keys get the usual QWidget
    // handling.
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Ghaleb Information.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

KEL_REGISTER_SCREEN(frmGhaleb_);
