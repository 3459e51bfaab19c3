/*
 * Keeps dated supplier balances in an editable grid and makes single rows final through a
 * procedure. The constructor only lays out the widgets; the first show runs load(), which creates
 * the grid, describes its fields and fills it through cmdOk_Click. After each refresh, and when
 * the grid shows a record, balanceShown() fits the access right to the status of the current row.
 * DVBalance is null until load() has run, so the two click handlers test it first.
 */
#include "payments/screens/frmSupplierBalance.h"

#include "db/Decimal.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "payments/SupplierBalanceRules.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;
using namespace payments::balances;

frmSupplierBalance::frmSupplierBalance(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmSupplierBalance"));
    setWindowTitle(QStringLiteral("مانده حساب تامين كنندگان"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraDate"));
    txtDate = new ShamsiD(frame);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    cmdOk = new QPushButton(QStringLiteral("تاييد"), frame);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    auto *row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("نمايش از تاريخ:"), frame));
    row->addWidget(txtDate);
    row->addWidget(cmdOk);
    cmdFinal = new QPushButton(QStringLiteral("نهايي"), this);
    cmdFinal->setObjectName(QStringLiteral("cmdFinal"));

    auto *top = new QHBoxLayout;
    top->addWidget(frame);
    top->addStretch(1);
    top->addWidget(cmdFinal);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GridBox(this, &picGrid, &picCommands, &picNavigation), 1);

    connect(cmdOk, &QPushButton::clicked, this, &frmSupplierBalance::cmdOk_Click);
    connect(cmdFinal, &QPushButton::clicked, this, &frmSupplierBalance::cmdFinal_Click);
}

// A window can be shown more than once, but the grid may be built only once. The flag is set
// before load(), so a show event that arrives while load() is running does not start it again.
void frmSupplierBalance::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void frmSupplierBalance::load()
{
    // Year and month are kept and the day becomes 01: 14030517 gives 14030501, so the list opens
    // at the start of the current month. It must be set before cmdOk_Click() at the end of load(),
    // which reads the box.
    txtDate->SetDateString(db::clockToday().left(6) + QStringLiteral("01"));

    DVBalance = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVBalance;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 143);
    dv->SetTableName(QStringLiteral("tSupplierBalance"));
    dv->SetEditInGrid(true);
    // The key does not end in "SN": new rows are numbered in the site's
    // fraction rather than saved under the bare identifier.
    dv->SetNewKeyFraction(gIdentifier);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSupplierBalance")));
    // The supplier column does not name its table: the suppliers as
    // "000123 - name".
    const QString supplier = dv->AddJoin(QStringLiteral("tSupplierBalance"), 1, QStringLiteral("vw_PeymankarLabel"),
                                         QStringLiteral("SupplierId"), QStringLiteral("PeymankarSN"));
    // The name returned by AddJoin is used here and in the supplier field below, so the join has
    // to be added before both. Rows of one supplier stay together, in date order.
    dv->SetSQLOrderBy(supplier + QStringLiteral(".PeymankarNo, tSupplierBalance.BalanceDate"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("BalanceId"), QString(), gKeyFieldMode);
    // The row stores SupplierId, while the text shown is the Supplier column of the joined view.
    f.Add(QStringLiteral("SupplierId->%1.Supplier AS Supplier").arg(supplier), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("تامين كننده"));
    rowkit::Field *date = f.Add(QStringLiteral("BalanceDate"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ"));
    // The default is a value taken once when the screen loads; it is not worked out again for each
    // new row.
    date->SetDefaultValue(db::clockToday());
    rowkit::Field *amount = f.Add(QStringLiteral("BalanceAmount"), QStringLiteral("TextBox"));
    amount->SetCaption(QStringLiteral("مانده بدهي به تامين كننده"));
    amount->SetDefaultValue(0);
    amount->SetFormat(QStringLiteral("#,#"));
    // The options count from 1, so موقت stands for 1 and نهايي for 2. The frame is disabled
    // because the status is not chosen by hand: a new row starts as temporary, and cmdFinal_Click
    // asks the procedure to change it.
    rowkit::Field *status = f.Add(QStringLiteral("BalanceStatus"), QStringLiteral("Frame(موقت , نهايي) <Disabled>"));
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(1);
    status->SetDefaultValue(int(BalanceTemporary));
    screenparts::auditFields(f, db::clockToday());
    // Connected before the first fill below, so that the records of that fill are covered too.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { balanceShown(); });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    cmdOk_Click();

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DVBalance});
}

// Lists the rows dated on or after the box's date, that day included. Dates are year-first digits,
// so comparing them follows the calendar. balanceShown() is called directly as well, so the access
// right is also set when the list comes back empty.
void frmSupplierBalance::cmdOk_Click()
{
    if (!DVBalance)
        return;
    DVBalance->SetWhere(QStringLiteral("tSupplierBalance.BalanceDate >= ?"), {txtDate->DateString()});
    DVBalance->Refresh();
    balanceShown();
}

// A final row stands only beside new ones; the write path refuses its
// changes whatever the screen shows.
void frmSupplierBalance::balanceShown()
{
    // The right is read anew from the user's rights, not from the grid, which may still hold the
    // reduced one of the row before. Otherwise editing would stay off after the first final row.
    const int right = mdlUserspj::GetAccessRight(QStringLiteral("tSupplierBalance"));
    // Without rows nothing counts as final, so the user keeps the full right and can enter the
    // first balance. With a row, every status other than temporary counts as final.
    const bool final = DVBalance->HasRows()
        && Decimal::fromVariantOrZero(DVBalance->CurrentRecord().value(u"BalanceStatus")) != Decimal(BalanceTemporary);
    // The mask only takes rights away: on a final row at most insert and view remain, and a user
    // who lacks the insert right does not gain it here.
    DVBalance->SetAccessRight(final ? right & (rowkit::accInsert | rowkit::accView) : right);
}

// Makes the current row final once the user has answered yes; any other answer leaves it as it is.
// The status is changed by the procedure and not through the grid, so the grid has to be read
// again afterwards.
void frmSupplierBalance::cmdFinal_Click()
{
    if (!DVBalance || !DVBalance->HasRows())
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("آيا مطمئن هستيد؟"),
                            rowkit::Prompts::Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != rowkit::Prompts::IdYes)
        return;
    // Remembered before the refresh, which reloads the rows, so that the same balance can be made
    // current again.
    const QString current = DVBalance->CurrentKey();
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("SP_MakeBalanceFinal"),
                                       {{QStringLiteral("BalanceId"), DVBalance->CurrentRecord().value(u"BalanceId")},
                                        {QStringLiteral("UserID"), gUserID}});
    // A failure is shown but does not end the method: the refresh below runs either way, so the
    // grid shows what is stored. The closing balanceShown() then withdraws editing if the row has
    // become final.
    if (!r.ok)
        mdlTemplate::MsgBox(r.error, rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
    DVBalance->Refresh();
    DVBalance->SetCurrentKey(current);
    balanceShown();
}

KEL_REGISTER_SCREEN(frmSupplierBalance);
