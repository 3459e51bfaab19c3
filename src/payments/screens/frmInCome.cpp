/*
 * Lists and edits the incomes of a period, with the payments and staff rows of the current income
 * and a summary by payment type for the whole period. The constructor only lays out empty boxes;
 * the first show runs load(), which builds the views and fills them through cmdOk_Click. The two
 * date boxes are the shared input of the list, the total and the summary. When the income list
 * fills its details, incomeShown sets the access rights of the three data views by the income's
 * status. moveTo changes that status through a stored procedure and then reads the list again.
 */
#include "payments/screens/frmInCome.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "payments/IncomeRules.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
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

namespace {

// Stacks the parts from top to bottom in a titled group, which takes them over as their parent.
// The number is the stretch: with {picStaffCommands, 0} and {picStaff, 1} the command bar keeps
// its own height and the rows take the rest.
QWidget *box(const QString &title, QWidget *parent, std::initializer_list<std::pair<QWidget *, int>> parts)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    for (const auto &[part, stretch] : parts) {
        part->setParent(group);
        layout->addWidget(part, stretch);
    }
    return group;
}

// The last day of the current Jalali year, "yyyymmdd".
QString yearEnd()
{
    // The first four digits of today's date are the year, so 14030215 asks for the end of 1403.
    // Whether that is day 29 or 30 is left to the calendar.
    return jalali::yearEnd8(db::clockToday().left(4).toInt());
}

} // namespace

frmInCome::frmInCome(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmInCome"));
    setWindowTitle(QStringLiteral("در آمدهاي غيرعملياتي"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing destroys the screen, so the next one is a new object that runs load() again.
    setAttribute(Qt::WA_DeleteOnClose);

    txtFromDate = new ShamsiD(this);
    txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    txtToDate = new ShamsiD(this);
    txtToDate->setObjectName(QStringLiteral("txtToDate"));
    cmdOk = new QPushButton(QStringLiteral("تاييد"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdFinal = new QPushButton(QStringLiteral("نهايي"), this);
    cmdFinal->setObjectName(QStringLiteral("cmdFinal"));
    cmdTemporary = new QPushButton(QStringLiteral("موقت"), this);
    cmdTemporary->setObjectName(QStringLiteral("cmdTemporary"));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("از تاريخ:"), this));
    period->addWidget(txtFromDate);
    period->addWidget(new QLabel(QStringLiteral("تا تاريخ"), this));
    period->addWidget(txtToDate);
    period->addWidget(cmdOk);
    period->addStretch(1);
    period->addWidget(new QLabel(QStringLiteral("مجموع مبالغ:"), this));
    period->addWidget(lblTotal);
    period->addWidget(cmdFinal);
    period->addWidget(cmdTemporary);

    // These widgets stay empty until load() hands them to the Init calls of the views.
    picIncomes = new QWidget(this);
    picIncomeCommands = new QWidget(this);
    picIncomeNavigation = new QWidget(this);
    picPayments = new QWidget(this);
    picPaymentCommands = new QWidget(this);
    picPaymentNavigation = new QWidget(this);
    picStaff = new QWidget(this);
    picStaffCommands = new QWidget(this);
    picSummary = new QWidget(this);

    auto *lower = new QHBoxLayout;
    lower->addWidget(box(QString(), this, {{picPaymentCommands, 0}, {picPayments, 1}, {picPaymentNavigation, 0}}), 3);
    lower->addWidget(box(QString(), this, {{picStaffCommands, 0}, {picStaff, 1}}), 2);
    lower->addWidget(box(QString(), this, {{picSummary, 1}}), 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(picIncomeCommands);
    layout->addWidget(picIncomes, 2);
    layout->addWidget(picIncomeNavigation);
    layout->addLayout(lower, 1);

    connect(cmdOk, &QPushButton::clicked, this, &frmInCome::cmdOk_Click);
    // The two status buttons share moveTo, with its question and its error message, and differ
    // only in the target.
    connect(cmdFinal, &QPushButton::clicked, this, [this] { moveTo(payments::IncomeFinal); });
    connect(cmdTemporary, &QPushButton::clicked, this, [this] { moveTo(payments::IncomeTemporary); });
}

frmInCome::~frmInCome()
{
    // DvSummary is created in load() and is not among the views given to EndsViews, so it is ended
    // here. The test covers a screen that is destroyed without ever having been shown.
    if (DvSummary)
        DvSummary->Done();
}

// The flag is set before load(), so a show event raised while loading cannot build the views
// twice. Showing the screen again later keeps its period and rows.
void frmInCome::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void frmInCome::load()
{
    const QString year = db::clockToday().left(4);
    // The period starts as the whole current year: in 1403, from 14030101 to the last day of that
    // year.
    txtFromDate->SetDateString(year + QStringLiteral("0101"));
    txtToDate->SetDateString(yearEnd());
    // Only a super user is offered the way back to temporary.
    cmdTemporary->setVisible(gIsSuperUser);

    // The income view comes first because the payments and staff views take it as their parent.
    buildIncomes();
    buildPayments();
    buildStaff();
    DvSummary = mdlTemplate::NewXViewer(gMainConnection, this);
    DvSummary->Init(picSummary, nullptr);
    // Fills the screen by the same path as the button. The dates and all four views have to be in
    // place by now, since fillSummary uses DvSummary without a test.
    cmdOk_Click();

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DvOwner, DvInComeD, DvInCome});
}

// Sets up the main list on tInCome. The rights given here are the user's full ones; incomeShown
// narrows them according to the row shown.
void frmInCome::buildIncomes()
{
    DvInCome = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvInCome;
    dv->Init(picIncomes, nullptr, picIncomeCommands, picIncomeNavigation, 207);
    dv->SetTableName(QStringLiteral("tInCome"));
    dv->SetEditInGrid(true);
    // The keys do not end in "SN": new rows are numbered in the site's
    // fraction rather than saved under the bare identifier.
    dv->SetNewKeyFraction(gIdentifier);
    // Brings in the view that the Amount field below reads, matched on the income's key.
    dv->AddJoin(QStringLiteral("tInCome"), 1, QStringLiteral("vw_IncomeAmount"), QStringLiteral("IncomeId"),
                QStringLiteral("InComeId"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tInCome")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("IncomeId"), QStringLiteral("TextBox"), gKeyFieldMode);
    // The combo's text is put together in SQL: number 12 with the description Ali reads "12 -
    // Ali". The number is cast because || joins texts.
    rowkit::Field *supplier =
        f.Add(QStringLiteral("PeymankarId->{CAST(tPeymankar.PeymankarNo AS VARCHAR(10)) || ' - ' || tPeymankar.Sharh}"
                             " AS Peymankar"),
              QStringLiteral("DataCombo"));
    supplier->SetCaption(QStringLiteral("تامين كننده"));
    f.Add(QStringLiteral("InComeTypeId->IncomeType.IncomeTypeDesc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع درآمد"));
    rowkit::Field *from = f.Add(QStringLiteral("fDate"), QStringLiteral("TextBox"), 2);
    from->SetCaption(QStringLiteral("از تاريخ"));
    // The default is worked out once, when the view is built, and not anew for each row.
    from->SetDefaultValue(db::clockToday());
    rowkit::Field *to = f.Add(QStringLiteral("tDate"), QStringLiteral("TextBox"), 2);
    to->SetCaption(QStringLiteral("تا تاريخ"));
    to->SetDefaultValue(yearEnd());
    rowkit::Field *status = f.Add(QStringLiteral("Status"), QStringLiteral("Frame(موقت , نهايي)"));
    status->SetCaption(QStringLiteral("وضعيت"));
    // Options count from 1, so their order has to agree with the IncomeTemporary and IncomeFinal
    // values that the rest of the screen uses.
    status->SetOptionBase(1);
    status->SetDefaultValue(int(payments::IncomeTemporary));
    // New rows start with the same value that cmdOk_Click filters by, so an income entered here
    // belongs to this list, its total and its summary.
    f.Add(QStringLiteral("IsNoneInCome"), QString(), 1)->SetDefaultValue(IsNoneInCome);
    // The sum comes from the joined view under the income's own key. The box is disabled because
    // the figure is read and not entered.
    rowkit::Field *amount =
        f.Add(QStringLiteral("IncomeId->{vw_IncomeAmount.Amount} AS Amount"), QStringLiteral("TextBox <Disabled>"));
    amount->SetCaption(QStringLiteral("مجموع مبالغ"));
    amount->SetFormat(QStringLiteral("#,#"));
    f.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    screenparts::auditFields(f, db::clockToday());
    // Ties the rights to the current income: whenever the list fills its details, the status is
    // looked at again.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { incomeShown(); });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
}

// Sets up the payment rows of the current income. DvInCome must exist already, as it becomes the
// parent.
void frmInCome::buildPayments()
{
    DvInComeD = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvInComeD;
    dv->Init(picPayments, nullptr, picPaymentCommands, picPaymentNavigation, 15);
    dv->SetTableName(QStringLiteral("tInComeD"));
    dv->SetParent(DvInCome);
    // The income's key is not named "..SN": the link is named here.
    dv->DataView()->SetLinkColumn(QStringLiteral("IncomeId"));
    dv->SetEditInGrid(true);
    dv->SetNewKeyFraction(gIdentifier);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tInComeD")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("IncomeDId"), QString(), 1);
    f.Add(QStringLiteral("IncomeId"), QString(), 1);
    f.Add(QStringLiteral("PayTypeId->tPaymentType.PayTypeDesc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع پرداخت"));
    rowkit::Field *amount = f.Add(QStringLiteral("Amount"), QStringLiteral("TextBox"));
    amount->SetCaption(QStringLiteral("مبلغ"));
    amount->SetFormat(QStringLiteral("#,#"));
    amount->SetDefaultValue(0);
    rowkit::Field *date = f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ"));
    date->SetDefaultValue(db::clockToday());
    f.Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    screenparts::auditFields(f, db::clockToday());
}

// Built like the payments, with the same parent and link column, but without a navigation bar,
// hence the null in Init.
void frmInCome::buildStaff()
{
    DvOwner = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvOwner;
    dv->Init(picStaff, nullptr, picStaffCommands, nullptr, 15);
    dv->SetTableName(QStringLiteral("tInComeOwner"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tInComeOwner")));
    dv->SetParent(DvInCome);
    dv->DataView()->SetLinkColumn(QStringLiteral("IncomeId"));
    dv->SetEditInGrid(true);
    dv->SetNewKeyFraction(gIdentifier);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("IncomeOwnerId"), QString(), 1);
    f.Add(QStringLiteral("IncomeId"), QString(), 1);
    f.Add(QStringLiteral("OwnerId->{tOwner.OwnerName || ' - ' || tOwner.OwnerLastName} AS Owner"),
          QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("اختصاص به پرسنل"));
    screenparts::auditFields(f, db::clockToday());
}

// Applies the period to everything shown. The list, the total and the summary are separate queries
// over the same IsNoneInCome value and dates, so a change to the period rule has to reach all
// three.
void frmInCome::cmdOk_Click()
{
    // Before load() there is no list to filter, and the click does nothing.
    if (!DvInCome)
        return;
    const QString from = txtFromDate->DateString(), to = txtToDate->DateString();
    const auto condition = payments::incomeListCondition(IsNoneInCome, from, to);
    // The condition's text and its values travel apart, so the dates are not written into the SQL
    // here. It is set before Refresh so that the list is read with the new period.
    DvInCome->SetWhere(condition.text, condition.params);
    DvInCome->Refresh();
    lblTotal->setText(NumberFormat::formatAmount(payments::periodTotal(gMainConnection->db(), IsNoneInCome, from, to)));
    fillSummary();
}

void frmInCome::fillSummary()
{
    // The dates are read from the boxes again here and not handed over by cmdOk_Click.
    DvSummary->SetDataSource(payments::summaryByPaymentType(gMainConnection->db(), IsNoneInCome,
                                                            txtFromDate->DateString(), txtToDate->DateString()));
    rowkit::Grid *g = DvSummary->Grid();
    // Row 0 holds the headings, and the data columns used are 1 and 2. They are set after the data
    // source on each fill. The format shows 1234567 as 1,234,567.
    g->SetTextMatrix(0, 1, QStringLiteral("نوع درآمد"));
    g->SetTextMatrix(0, 2, QStringLiteral("سرجمع ريال"));
    g->SetColFormat(2, QStringLiteral("#,#"));
}

// A final income takes only new rows beside it and its payments and staff
// rows are only shown; the view bit stays, so the list keeps its rows. The
// write path refuses the rest whatever the screen shows.
void frmInCome::incomeShown()
{
    // An empty list counts as not final, so the user keeps the full rights and can enter the first
    // income.
    const bool final = DvInCome->HasRows()
        && Decimal::fromVariantOrZero(DvInCome->CurrentRecord().value(u"Status")) == Decimal(payments::IncomeFinal);
    const int incomeRight = mdlUserspj::GetAccessRight(QStringLiteral("tInCome"));
    const int paymentRight = mdlUserspj::GetAccessRight(QStringLiteral("tInComeD"));
    // The masks only take bits away: a user without the insert right does not gain it on a final
    // income. As the rights are fetched afresh on each call, going from a final row to a temporary
    // one gives the full set back.
    DvInCome->SetAccessRight(final ? incomeRight & (rowkit::accInsert | rowkit::accView) : incomeRight);
    DvInComeD->SetAccessRight(final ? paymentRight & rowkit::accView : paymentRight);
    const int staffRight = mdlUserspj::GetAccessRight(QStringLiteral("tInComeOwner"));
    if (DvOwner)
        DvOwner->SetAccessRight(final ? staffRight & rowkit::accView : staffRight);
    // cmdTemporary is left alone here; load() has settled who sees it.
    cmdFinal->setEnabled(!final);
}

// Moves the current income to the given status after a confirmation. Without a row, or with any
// answer but yes, nothing is sent.
void frmInCome::moveTo(int status)
{
    if (!DvInCome->HasRows())
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("آيا مطمئن هستيد؟"),
                            rowkit::Prompts::Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != rowkit::Prompts::IdYes)
        return;
    const rowkit::Record row = DvInCome->CurrentRecord();
    // The call carries the status read from the screen's row as well as the wanted one, not the
    // target alone.
    const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("__SP_tInCome_Status"),
                                                                 {{QStringLiteral("IncomeId"), row.value(u"IncomeId")},
                                                                  {QStringLiteral("Status"), row.value(u"Status")},
                                                                  {QStringLiteral("NewStatus"), status}});
    // A refusal is shown but does not end the method: the list is read again either way, so the
    // screen returns to what is stored.
    if (!r.ok)
        mdlTemplate::MsgBox(r.error, rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
    // The key is kept across Refresh to put the user back on the same income.
    const QString current = DvInCome->CurrentKey();
    DvInCome->Refresh();
    DvInCome->SetCurrentKey(current);
    // Applies the rights and the button state for the status just read.
    incomeShown();
}

KEL_REGISTER_SCREEN(frmInCome);
