/*
 * Maintains the goods linked to each request kind, with a read-only list of kinds as parent of a
 * goods list edited in its grid. Single rows are entered in the grid, while the bulk buttons send
 * either a range of goods codes or one goods group, for the current kind, to stored procedures.
 * Both bulk commands first pass bulkReady(), take their arguments from criterion() and refresh the
 * goods list afterwards, since the procedures change the table behind the view. Without a
 * connection the two data views stay null, and the handlers test for that.
 */
#include "warehouse_requests/screens/frmDarkhastXKala_.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "warehouse_requests/AllowedGoods.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// Used for the audit fields of single rows and for the bulk insert alike, so both write the date
// in the same form.
QString today8()
{
    return mdlTemplate::ShamsiDate(os::Clock::today(), 0);
}

QComboBox *groupCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

} // namespace

frmDarkhastXKala_::frmDarkhastXKala_(QWidget *parent) : QWidget(parent)
{
    using namespace screenparts;
    setObjectName(QStringLiteral("frmDarkhastXKala_"));
    setWindowTitle(QStringLiteral("درخواست / كالا"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 640);

    // GridBox() fills the pic pointers that buildViews() later hands to the data views, so the
    // boxes must be made first.
    QWidget *kindsBox = GridBox(this, &picKinds, nullptr, &picKindsNav);
    QWidget *goodsBox = GridBox(this, &picGrid, &picCommands, &picNavigation);
    for (QWidget *box : {kindsBox, goodsBox})
        box->layout()->setContentsMargins(0, 0, 0, 0);
    dcbKalaGroup = groupCombo(this, QStringLiteral("dcbKalaGroup"));
    dcbKalaGroupF = groupCombo(this, QStringLiteral("dcbKalaGroupF"));
    txtFrom = new QLineEdit(this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtTo = new QLineEdit(this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    cmdSel = button(this, QStringLiteral("cmdSel"), QStringLiteral("انتخاب"));
    cmdDeSel = button(this, QStringLiteral("cmdDeSel"), QStringLiteral("حذف"));
    cmdExcel = button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));

    fraSelect = new QGroupBox(QStringLiteral("انتخاب گروهي"), this);
    auto *select = new QGridLayout(fraSelect);
    // Option 0 stands for the code range and option 1 for the goods group; bulkReady() and
    // criterion() rely on these positions. Sharing one parent makes the two buttons exclusive.
    for (int i = 0; i < 2; ++i) {
        optKalaXGroup[i] = new QRadioButton(fraSelect);
        optKalaXGroup[i]->setObjectName(QStringLiteral("optKalaXGroup%1").arg(i));
    }
    select->addWidget(optKalaXGroup[0], 0, 0);
    select->addWidget(new QLabel(QStringLiteral("از كد كالاي :"), fraSelect), 0, 1);
    select->addWidget(txtFrom, 0, 2);
    select->addWidget(new QLabel(QStringLiteral("تا كد كالاي :"), fraSelect), 0, 3);
    select->addWidget(txtTo, 0, 4);
    select->addWidget(optKalaXGroup[1], 1, 0);
    select->addWidget(new QLabel(QStringLiteral("گروه كالا :"), fraSelect), 1, 1);
    select->addWidget(dcbKalaGroupF, 1, 2, 1, 3);
    select->addLayout(buttonRow({cmdSel, cmdDeSel}, nullptr), 2, 0, 1, 5);
    // Set before the toggled handlers are connected, so no input is cleared while the screen is
    // being built.
    optKalaXGroup[0]->setChecked(true);

    auto *goods = new QVBoxLayout;
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("فيلتر كالا براساس گروه كالا :"), this));
    filter->addWidget(dcbKalaGroup, 1);
    goods->addLayout(filter);
    goods->addWidget(goodsBox, 1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(kindsBox, 1);
    lists->addLayout(goods, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(fraSelect);
    layout->addLayout(buttonRow({cmdExcel}, nullptr));

    if (gMainConnection) {
        for (QComboBox *c : {dcbKalaGroup, dcbKalaGroupF})
            gMainConnection->BindComponent(
                c,
                QStringLiteral("SELECT GorooheKalaSN, Dsc, GorooheKalaCode FROM vw_aGorooheKala"
                               " ORDER BY GorooheKalaCode"),
                QStringLiteral("GorooheKalaSN"), QStringLiteral("Dsc"), {});
        // Index -1 means that no group is chosen: dcbKalaGroup_Validate() then lifts its filter,
        // and bulkReady() refuses a bulk command by group.
        for (QComboBox *c : {dcbKalaGroup, dcbKalaGroupF})
            c->setCurrentIndex(-1);
        buildViews();
    }

    // One criterion at a time: choosing one option clears the other's inputs.
    connect(optKalaXGroup[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            dcbKalaGroupF->setCurrentIndex(-1);
    });
    connect(optKalaXGroup[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            txtFrom->clear();
            txtTo->clear();
        }
    });
    // Focus changes have no signal on these widgets, so eventFilter() watches for them.
    dcbKalaGroup->installEventFilter(this);
    txtFrom->installEventFilter(this);
    txtTo->installEventFilter(this);
    connect(cmdSel, &QPushButton::clicked, this, [this] { cmdSel_Click(); });
    connect(cmdDeSel, &QPushButton::clicked, this, [this] { cmdDeSel_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmDarkhastXKala_::~frmDarkhastXKala_()
{
    unload();
}

// Defines the parent view of kinds and the child view of goods, links them, and only then runs the
// first refresh.
void frmDarkhastXKala_::buildViews()
{
    DVDarkhast = mdlTemplate::NewXDataView(gMainConnection, this);
    DVDarkhast->Init(picKinds, nullptr, nullptr, picKindsNav, 127);
    DVDarkhast->SetTableName(QStringLiteral("tTKhadamat"));
    DVDarkhast->SetAccessRight(rowkit::accView);
    // Only the kinds whose Res2f is 1 are listed, so goods can be linked to no others from this
    // screen.
    DVDarkhast->SetWhere(QStringLiteral("tTKhadamat.Res2f = 1"), {});
    DVDarkhast->Fields()
        .Add(QStringLiteral("TKhadamatSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    DVDarkhast->Fields()
        .Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))
        ->SetCaption(QStringLiteral("انواع درخواست"));

    DVDarkhastXKala = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVDarkhastXKala;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 207);
    dv->SetTableName(QStringLiteral("tDarkhastXKala_"));
    dv->SetEditInGrid(true);
    // A super user gets every right; for others the right on the table decides.
    dv->SetAccessRight(gIsSuperUser ? rowkit::accAll : mdlUserspj::GetAccessRight(QStringLiteral("tDarkhastXKala_")));
    dv->SetSQLOrderBy(QStringLiteral("tDarkhastXKala_.DarkhastKalaSN"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastKalaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("TKhadamatID"), QString(), 1);
    // This field and the next read through the same KalaID, one showing the code of the goods and
    // the other their description.
    f.Add(QStringLiteral("KalaID->KalaCode AS KalaCode"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("كد كالا"));
    // dcbKalaGroup_Validate() finds the field by this exact name, so the two texts must change
    // together.
    f.Add(QStringLiteral("KalaID->Dsc"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("كالا"));
    for (const char *audit : {"IUserID", "IDate", "IHost", "UUserID", "UDate", "UHost"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    // Who inserted or last changed a row, when and from which workstation.
    connect(dv, &CXDataView::CommandClick, this, [dv](int command, bool &) {
        if (command != rowkit::cmdSave)
            return;
        rowkit::FieldCollection &fields = dv->Fields();
        // State 1 fills IUserID, IDate and IHost, and state 2 fills UUserID, UDate and UHost. In
        // any other state the save leaves all six fields alone.
        const QString prefix = dv->State() == 1 ? QStringLiteral("I")
            : dv->State() == 2                  ? QStringLiteral("U")
                                                : QString();
        if (prefix.isEmpty())
            return;
        fields(prefix + QStringLiteral("UserID"))->SetValue(gUserID);
        fields(prefix + QStringLiteral("Date"))->SetValue(today8());
        fields(prefix + QStringLiteral("Host"))->SetValue(mdlPublic::GetWindowsUserName());
    });
    for (CXDataView *v : {DVDarkhast, DVDarkhastXKala})
        connect(v, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // The link is set before the first refresh, so the goods view is already attached when the
    // kinds arrive.
    dv->SetParent(DVDarkhast);
    DVDarkhast->Refresh(false, false);
}

// Only observes: the event is passed on to the base class, so the widgets still handle their focus
// changes. Leaving the group combo applies its filter, and entering a code box selects its text so
// that typing replaces it.
bool frmDarkhastXKala_::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == dcbKalaGroup)
        dcbKalaGroup_Validate();
    if (event->type() == QEvent::FocusIn && (watched == txtFrom || watched == txtTo))
        static_cast<QLineEdit *>(watched)->selectAll();
    return QWidget::eventFilter(watched, event);
}

// Narrows the choices offered by the goods description combo, not the rows in the grid. A chosen
// group with key 12 gives the condition GorooheKalaID = ? with the value 12, and no group gives an
// empty condition.
void frmDarkhastXKala_::dcbKalaGroup_Validate()
{
    if (!DVDarkhastXKala)
        return;
    rowkit::Field *goods = DVDarkhastXKala->Fields()(QStringLiteral("KalaID->Dsc"));
    if (!goods)
        return;
    const QVariant group = dcbKalaGroup->currentIndex() >= 0 ? dcbKalaGroup->currentData() : QVariant();
    if (group.isValid() && !group.isNull())
        goods->SetComboWhere(QStringLiteral("GorooheKalaID = ?"), {group});
    else
        goods->SetComboWhereCondition(QString());
    // The combo is filled again so that its choices follow the new condition.
    goods->RefreshCombo();
}

void frmDarkhastXKala_::warn(const QString &text)
{
    mdlTemplate::MsgBox(text, Exclamation | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"));
}

// Checks the kind first, then the criterion of the chosen option, and hands the kind back through
// the argument. It has already shown the warning when it returns false, so the callers simply
// stop.
bool frmDarkhastXKala_::bulkReady(QVariant &kind)
{
    // Without a connection DVDarkhast is null and the kind stays invalid, so the bulk commands end
    // here before they reach gMainConnection.
    kind = DVDarkhast ? DVDarkhast->CurrentRecord().value(u"TKhadamatSN") : QVariant();
    if (!kind.isValid() || kind.isNull()) {
        warn(QStringLiteral("نوع درخواست مشخص نشده"));
        return false;
    }
    if (optKalaXGroup[0]->isChecked()) {
        if (!warehouse_requests::goodsRange(txtFrom->text(), txtTo->text())) {
            warn(QStringLiteral("محدوده كالا درست تعريف نشده"));
            return false;
        }
    } else if (dcbKalaGroupF->currentIndex() < 0) {
        warn(QStringLiteral("گروه كالا مشخص نشده"));
        return false;
    }
    return true;
}

// From code, to code, group: a range with group 0, or a group with codes "0".
QVariantList frmDarkhastXKala_::criterion() const
{
    // Codes 100 and 200 give 100, 200 and an empty key. The three values open the argument list of
    // both procedures, so their order must hold.
    if (optKalaXGroup[0]->isChecked())
        return {txtFrom->text().trimmed(), txtTo->text().trimmed(), QVariant::fromValue(Key())};
    return {QStringLiteral("0"), QStringLiteral("0"), dcbKalaGroupF->currentData()};
}

bool frmDarkhastXKala_::cmdSel_Click()
{
    QVariant kind;
    if (!bulkReady(kind))
        return false;
    QVariantList args = criterion();
    // The arguments carry no names, so their order is what the procedure relies on: eleven in all,
    // the three of the criterion, these five, and three empty values at the end.
    args << QVariant::fromValue(gIdentifier) << kind << gUserID << today8() << mdlPublic::GetWindowsUserName()
         << QVariant() << QVariant() << QVariant();
    int rc = 0;
    {
        // The block ends the wait cursor before an error message can open.
        screenparts::WaitCursor wait;
        rc = gMainConnection->CallSP(QStringLiteral("__SP_GroupInsert_tDarkhastXKala_"), args);
    }
    if (rc != 0) {
        mdlTemplate::MsgBox(gMainConnection->LastError(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        // A failed insert returns without refreshing the goods list, unlike cmdDeSel_Click().
        return false;
    }
    DVDarkhastXKala->Refresh(false, false);
    return true;
}

bool frmDarkhastXKala_::cmdDeSel_Click()
{
    QVariant kind;
    if (!bulkReady(kind))
        return false;
    // Asked after bulkReady(), so the user is not asked to confirm an incomplete choice. No is the
    // default button.
    if (mdlTemplate::MsgBox(QStringLiteral("حذف انجام شود؟"),
                            YesNo | Critical | DefaultButton2 | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return false;
    QVariantList args = criterion();
    // The delete needs only the criterion and the kind, four arguments in all.
    args << kind;
    int rc = 0;
    {
        screenparts::WaitCursor wait;
        rc = gMainConnection->CallSP(QStringLiteral("__SP_GroupDelete_tDarkhastXKala_"), args);
    }
    if (rc != 0)
        mdlTemplate::MsgBox(gMainConnection->LastError(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    // Refreshes after a failure too, so the grid shows what the table holds now; the result still
    // reports the failure.
    DVDarkhastXKala->Refresh(false, false);
    return rc == 0;
}

// Gives false both when there is no goods view and when GridToExcel::Save() returns false.
bool frmDarkhastXKala_::cmdExcel_Click()
{
    return DVDarkhastXKala && GridToExcel::Save(DVDarkhastXKala->Grid(), this);
}

void frmDarkhastXKala_::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        mdlPublic::ShowHelp(this, QStringLiteral("Html\\Darkhast Kala.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// The flag lets closeEvent() and the destructor both call this while the work is done once. The
// goods view finishes before the kinds view it hangs on.
void frmDarkhastXKala_::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    for (CXDataView *v : {DVDarkhastXKala, DVDarkhast})
        if (v)
            v->Done();
    ClsManiFest::RollbackTuning(this);
}

void frmDarkhastXKala_::closeEvent(QCloseEvent *event)
{
    unload();
    QWidget::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmDarkhastXKala_);
