/*
 * Shows store invoices in a list and edit panel over a second tab set with their lines. The
 * constructor only lays out widgets and host panels; the first show event runs load(), which
 * builds the data views in those hosts, sets the base condition and reads the list. Moving to
 * another invoice leads to headerShown(), which turns the invoice's status and the user's rights
 * into enabled or hidden commands. headerCommand() can veto a save, and eventFilter() reads the
 * combo lists again on entry. NoeFactorId decides which joins, fields and tabs exist, so it has to
 * be set before the window is first shown.
 */
#include "invoices/screens/frmFactorPOS.h"
#include "invoices/prints/dsr_DCH_Arzyabi2.h"

#include "db/Database.h"
#include "db/Preferences.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ScreenPanes.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "invoices/StoreInvoices.h"
#include "invoices/screens/frmInvoiceFilter.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// The parent owns the button, so callers keep a plain pointer and never delete it.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Touches no database view: dvFactor stays null until load(), so whatever can run earlier, such as
// currentInvoice(), has to allow for that.
frmFactorPOS::frmFactorPOS(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Factor.htm"))
{
    setObjectName(QStringLiteral("frmFactorPOS"));
    setWindowTitle(QStringLiteral("فاكتورها"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing deletes the window, so it must live on the heap and no pointer to it may be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the starting mode. load() reads the value when it builds the views and m_base, so a
    // change after the first show would not alter the joins, fields or condition already set up.
    NoeFactorId = invoices::kStoreMode;
    auto *layout = new QVBoxLayout(this);
    // The filter row, the header and its commands above; the lines below,
    // taking what is left.
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);

    // The filter row.
    auto *filter = new QHBoxLayout;
    // m_filter keeps these widgets too; the four members below point to the same objects, not to
    // copies.
    m_filter = invoices::ui::FilterRow::make(this, filter);
    cboKelvandar = m_filter.cboKelvandar;
    cboPeymankar = m_filter.cboPeymankar;
    txtFromDate = m_filter.txtFromDate;
    cmdShow = m_filter.cmdShow;
    headerLayout->addLayout(filter);

    // Tab set one: the header panel and the list.
    tabHeader = new QTabWidget(this);
    tabHeader->setObjectName(QStringLiteral("tabHeader"));
    m_detail = new QWidget(tabHeader);
    // GridBox hands back the grid, command and navigation hosts through the pointers; load() later
    // passes them to buildHeader().
    auto *list = GridBox(tabHeader, &m_grid, &m_commands, &m_navigation);
    // headerPanel() also sets m_panelFrames, fraVaziat and cmdPrintArzyabi. The widget it returns
    // is the inner field area, not the whole tab page.
    m_fields = headerPanel(m_detail);
    tabHeader->addTab(m_detail, QStringLiteral("ايجاد / اصلاح"));
    tabHeader->addTab(list, QStringLiteral("ليست فاكتورها"));
    headerLayout->addWidget(tabHeader, 1);

    auto *commandsRow = new QHBoxLayout;
    cmdRial = button(QStringLiteral("cmdRial"), QStringLiteral("ريالي كردن فاكتور از روي مصوبه"), this);
    commandsRow->addWidget(cmdRial);
    // headerShown() uses the status and document buttons without a null check, so both rows of
    // commands have to be built here, before load() can run.
    buildStatusCommands(commandsRow);
    buildDocumentCommands(commandsRow);
    commandsRow->addStretch(1);
    headerLayout->addLayout(commandsRow);

    // Tab set two: the lines with their sums, and the return documents.
    tabLines = new QTabWidget(this);
    tabLines->setObjectName(QStringLiteral("tabLines"));
    auto *linesPage = new QWidget(tabLines);
    auto *linesLayout = new QVBoxLayout(linesPage);
    linesLayout->addWidget(GridBox(linesPage, &m_linesGrid, &m_linesCommands, &m_linesNavigation), 1);
    auto *sums = new QHBoxLayout;
    // Adds a caption and a value label to the row and returns only the value label, which reads
    // "0" until it is given a sum.
    const auto sumLabel = [&](const QString &name, const QString &caption) {
        sums->addWidget(new QLabel(caption, linesPage));
        auto *l = new QLabel(QStringLiteral("0"), linesPage);
        l->setObjectName(name);
        sums->addWidget(l);
        return l;
    };
    lblSumFactor = sumLabel(QStringLiteral("lblSumFactor"), QStringLiteral("سرجمع فاكتور:"));
    lblSumDiscount = sumLabel(QStringLiteral("lblSumDiscount"), QStringLiteral("سرجمع تخفيف:"));
    lblSumVat = sumLabel(QStringLiteral("lblSumVat"), QStringLiteral("سرجمع عوارض:"));
    lblSumSupplier = sumLabel(QStringLiteral("lblSumSupplier"), QStringLiteral("سرجمع قيمت تامين كننده:"));
    sums->addStretch(1);
    cmdDeleteAll = button(QStringLiteral("cmdDeleteAll"), QStringLiteral("حذف كليه رديفها"), linesPage);
    sums->addWidget(cmdDeleteAll);
    // The receipts of each line on the same row, leaving the lines their room.
    auto *receipts = new QGroupBox(QStringLiteral(" رسيدهاي انبار  هر رديف فاکتور"), linesPage);
    auto *receiptsLayout = new QHBoxLayout(receipts);
    cmdSearchResid = button(QStringLiteral("cmdSearchResid"),
                            QStringLiteral("جستجوي رسيدهاييكه قبلا به فاكتور اختصاص داده شده اند"), receipts);
    receiptsLayout->addWidget(cmdSearchResid);
    sums->addWidget(receipts);
    linesLayout->addLayout(sums);
    tabLines->addTab(linesPage, QStringLiteral("رديف فاکتور"));
    // No navigation host is asked for here. The page must stay second in the tab set, because
    // load() shows or hides it by index 1.
    QWidget *returnsPage = GridBox(tabLines, &m_returnsGrid, &m_returnsCommands, nullptr);
    tabLines->addTab(returnsPage, QStringLiteral("رسيدهاي داراي سند برگشت "));
    layout->addWidget(screenpanes::headerOverGrid(header, tabLines, this), 1);
}

frmFactorPOS::~frmFactorPOS() = default;

// The single test for the mode. Joins, fields, base condition and tab visibility all depend on it,
// so they agree as long as NoeFactorId does not change between the calls.
bool frmFactorPOS::cashPaid() const
{
    return NoeFactorId == invoices::kCashPaidMode;
}

// A window can be shown many times, but the views and connections must be made once. The flag is
// set before load() so that a show event arriving while load() is still running does not start it
// again.
void frmFactorPOS::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// The order matters: the filter is loaded before its from-date is read, and the views are built
// before the condition is set and headerShown() uses them.
void frmFactorPOS::load()
{
    // The filter combos, the site's tolerance, the mode's caption.
    m_filter.load(gKelvandarSN);
    MinConflictPrice = db::preferences::minConflictPrice(gMainConnection->db());
    if (cashPaid())
        setWindowTitle(QStringLiteral("فاكتورهاي تنخواه پرداخت نقدي"));
    // Index 1 is the page of return documents. In store mode it is hidden and buildReturns() is
    // not called.
    tabLines->setTabVisible(1, cashPaid());

    buildHeader(m_grid, m_detail, m_commands, m_navigation);
    buildLines(m_linesGrid, m_linesCommands, m_linesNavigation);
    if (cashPaid())
        buildReturns(m_returnsGrid, m_returnsCommands);

    // m_base and m_baseParams grow together, since each "?" takes the value at the same position.
    // In cash-paid mode they hold two marks and two values, NoeFactorId and then gUserID; the
    // first list below adds the from-date and the unit, making four of each.
    m_base = QStringLiteral("tFactor.NoeFactorID = ?");
    m_baseParams = {QVariant::fromValue(NoeFactorId)};
    if (cashPaid()) {
        m_base += QStringLiteral(" AND vwFundUsers.userid = ?");
        m_baseParams << gUserID;
    }
    // These two extra conditions serve the first list only. They are not stored in m_base, so
    // cmdShow_Click() starts again without them.
    dvFactor->SetWhere(m_base + QStringLiteral(" AND tFactor.Date >= ? AND tFactor.KelvandarID = ?"),
                       m_baseParams + QVariantList{txtFromDate->DateString(), QVariant::fromValue(gKelvandarSN)});
    dvFactor->Refresh();
    headerShown();

    connect(cmdShow, &QPushButton::clicked, this, &frmFactorPOS::cmdShow_Click);
    connect(cmdRial, &QPushButton::clicked, this, &frmFactorPOS::cmdRial_Click);
    connect(cmdDeleteAll, &QPushButton::clicked, this, &frmFactorPOS::cmdDeleteAll_Click);
    connect(cmdSearchResid, &QPushButton::clicked, this, &frmFactorPOS::cmdSearchResid_Click);

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DVFactorReject, dvFactorHa, dvFactor});
}

// Returns the empty field area that the view fills with its controls. The frames sit beside it in
// the same scrolling content, so they are not part of what the view lays out.
QWidget *frmFactorPOS::headerPanel(QWidget *detail)
{
    // The fields the view lays out go above; the status, the tax frame and
    // the evaluation print below them; all of it scrolls when the tab is
    // short of room.
    auto *layout = new QVBoxLayout(detail);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("picHeaderPanel"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *fields = new QWidget(content);
    contentLayout->addWidget(fields, 1);
    // Kept as a member so that other builders can add frames to this row after the method returns.
    auto *frames = m_panelFrames = new QHBoxLayout;
    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), content);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    auto *options = new QHBoxLayout(fraVaziat);
    // The order of the captions carries meaning: buildHeader() ties this frame to Res4f with
    // option base 0, so they stand for 0 to 4 in turn, and a status of 2 selects the third button.
    // A caption inserted in the middle would shift the meaning of stored values.
    for (const QString &caption : {QStringLiteral("ابطال"), QStringLiteral("موقت"), QStringLiteral("نهايي"),
                                   QStringLiteral("تاييد مالي"), QStringLiteral("صدور سند حسابداري")}) {
        // The status moves only by its commands.
        auto *option = new QRadioButton(caption, fraVaziat);
        option->setEnabled(false);
        options->addWidget(option);
    }
    frames->addWidget(fraVaziat);
    cmdPrintArzyabi = button(QStringLiteral("cmdPrintArzyabi"), QStringLiteral("چاپ ارزيابي"), content);
    frames->addWidget(cmdPrintArzyabi);
    // The invoice is looked up at the click, not now. dvFactor does not exist yet when this
    // connection is made, and the key may be invalid if the list is empty.
    connect(cmdPrintArzyabi, &QPushButton::clicked, this,
            [this] { invoices::showInvoiceEvaluation(currentInvoice()); });
    contentLayout->addLayout(frames);
    layout->addWidget(screenpanes::scrolling(content, Qt::Vertical, detail), 1);
    return fields;
}

// Sets up the header view: its table, joins, rights and fields first, then the combos and signals
// that depend on the fields. The mode is read while building, so the set of fields is fixed from
// here on.
void frmFactorPOS::buildHeader(QWidget *grid, QWidget *detail, QWidget *commands, QWidget *navigation)
{
    // The view gets the inner field area instead of the tab page, which keeps its controls above
    // the status frame.
    QWidget *fields = m_fields;
    Q_UNUSED(detail);
    dvFactor = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvFactor;
    dv->Init(grid, fields, commands, navigation, 135);
    dv->SetTableName(QStringLiteral("tFactor"));
    dv->SetInsertSPName(QStringLiteral("SP_tFactor_Insert"));
    dv->SetSQLOrderBy(QStringLiteral("tFactor.FactorNO DESC"));
    // The joined names have to match those used in the field expressions below, such as
    // "SaderKonandehID->tPeymankar.Sharh" and "SanadId->vw_Sanad.Shomareh".
    dv->AddJoin(QStringLiteral("tFactor"), 1, QStringLiteral("tPeymankar"), QStringLiteral("SaderKonandehID"),
                QStringLiteral("PeymankarSN"));
    dv->AddJoin(QStringLiteral("tFactor"), 1, QStringLiteral("vw_Sanad"), QStringLiteral("SanadId"),
                QStringLiteral("SanadId"));
    // load() puts vwFundUsers.userid into the condition in this mode, and the Fund field shows a
    // column of the same view; without the join both would name a table the query does not have.
    if (cashPaid())
        dv->AddJoin(QStringLiteral("tFactor"), 3, QStringLiteral("vwFundUsers"), QStringLiteral("FundId"),
                    QStringLiteral("FundID"));
    // A starting value only; headerShown() sets the rights again for each invoice from its status.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tFactor")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("FactorSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    // The default gives a new invoice the site's unit, as the one on NoeFactorID below gives it
    // this screen's mode. The first list filters on both columns, so a new row meets those two
    // conditions.
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    f.Add(QStringLiteral("FactorNO"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره فاكتور"));
    // The combos name their referred column: a lookup with a combo is what
    // the view writes back (an expression over the referred row is shown
    // only).
    rowkit::Field *supplier =
        f.Add(QStringLiteral("SaderKonandehID->tPeymankar.Sharh AS Peymankar"), QStringLiteral("DataCombo"));
    supplier->SetCaption(QStringLiteral("تامين كننده"));
    // Limits the choice to suppliers that have a tCashPayment row for this unit; in store mode the
    // combo has no such condition.
    if (cashPaid())
        supplier->SetComboWhere(QStringLiteral("tPeymankar.PeymankarSN IN (SELECT PeymankarId FROM tCashPayment"
                                               " WHERE KelvandarId = ?)"),
                                {QVariant::fromValue(gKelvandarSN)});
    rowkit::Field *date = f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ"));
    date->SetDefaultValue(db::clockToday());
    f.Add(QStringLiteral("NoeFactorID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(NoeFactorId));
    rowkit::Field *receipt = f.Add(QStringLiteral("SanadId->vw_Sanad.Shomareh AS Sanad"), QStringLiteral("DataCombo"));
    receipt->SetCaption(QStringLiteral("رسيد انبار"));
    // The holder can be picked only in cash-paid mode, from the master rows of vwFundUsers that
    // belong to the current user. In store mode FundId is still a field of the view but gets no
    // combo, and dbcFundId stays null.
    if (cashPaid()) {
        rowkit::Field *fund =
            f.Add(QStringLiteral("FundId->vwFundUsers.FundUser AS Fund"), QStringLiteral("DataCombo"));
        fund->SetCaption(QStringLiteral("تنخواه دار"));
        fund->SetComboWhere(QStringLiteral("vwFundUsers.isMaster = 1 AND vwFundUsers.userid = ?"), {gUserID});
        dbcFundId = qobject_cast<QComboBox *>(fund->Component());
    } else {
        f.Add(QStringLiteral("FundId"), QString(), 1);
    }
    // Gives the amount fields one format with grouped thousands, so 1234567 reads 1,234,567. A
    // field that is not editable becomes a disabled text box.
    const auto amount = [&](const char *column, const QString &caption, bool editable) {
        rowkit::Field *a = f.Add(QString::fromLatin1(column),
                                 editable ? QStringLiteral("TextBox") : QStringLiteral("TextBox <Disabled>"));
        a->SetCaption(caption);
        a->SetFormat(QStringLiteral("#,#"));
        return a;
    };
    // The gross, discount, tax and net figures are shown only. The five amounts added as editable
    // are the same five that headerCommand() locks on a final invoice, so the two lists have to be
    // kept in step.
    amount("TotalPrice", QStringLiteral("قيمت ناخالص"), false);
    amount("Discount", QStringLiteral("تخفيف"), false);
    amount("vDiscount", QStringLiteral("تخفيف كلي"), true)->SetDefaultValue(0);
    amount("Vat", QStringLiteral("ماليات"), false);
    amount("Price", QStringLiteral("قيمت خالص"), false)->SetDefaultValue(0);
    amount("SupplierPrice", QStringLiteral("قيمت تامين كننده"), true)->SetDefaultValue(0);
    amount("SupplierDisCount", QStringLiteral("تخفيف تامين كننده"), true)->SetDefaultValue(0);
    amount("SupplierVat", QStringLiteral("ماليات تامين كننده"), true)->SetDefaultValue(0);
    amount("SupplierGrassPrice", QStringLiteral("قابل پرداخت تامين كننده"), true)->SetDefaultValue(0);
    // Takes the existing frame of radio buttons as its control instead of a new one. The buttons
    // are disabled, so the user sees the status but cannot change it here.
    rowkit::Field *status = f.Add(QStringLiteral("Res4f"), fraVaziat);
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(0);
    status->SetDefaultValue(QString::number(invoices::StoreTemporary));
    rowkit::Field *registrar = f.Add(QStringLiteral("Res5f"), QStringLiteral("TextBox <Disabled>"));
    registrar->SetCaption(QStringLiteral("ثبت كننده"));
    registrar->SetShowsName(true);
    rowkit::Field *entered = f.Add(QStringLiteral("DateSabt"), QStringLiteral("TextBox <Disabled>"), 2);
    entered->SetCaption(QStringLiteral("تاريخ ثبت فاكتور"));
    entered->SetDefaultValue(db::clockToday());
    for (const char *audit : {"IUserId", "IDate", "UUserId", "UDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    // The combos exist only once their fields have been added. The cast gives null if a field has
    // another kind of control, hence the checks before use.
    dbcSaderKonandehID = qobject_cast<QComboBox *>(supplier->Component());
    dbcSanadId = qobject_cast<QComboBox *>(receipt->Component());
    if (dbcSanadId)
        dbcSanadId->installEventFilter(this);
    // The store's cash-payment suppliers are read again each time the list
    // is entered.
    if (cashPaid() && dbcSaderKonandehID)
        dbcSaderKonandehID->installEventFilter(this);

    // headerCommand() answers through its bool reference, so it must run directly inside the
    // signal, as it does with both objects in one thread; a queued call could not stop the
    // command.
    connect(dv, &CXDataView::CommandClick, this, &frmFactorPOS::headerCommand);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Keeps the commands in step with the row: each time the panel is filled, the status and
    // rights are worked out again.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { headerShown(); });
}

// Gives an invalid QVariant when the view is not built, the list is empty or the row has no key
// yet. Callers test isValid() instead of comparing the key with zero.
QVariant frmFactorPOS::currentInvoice() const
{
    if (!dvFactor || !dvFactor->HasRows())
        return {};
    const QVariant key = dvFactor->CurrentRecord().value(u"FactorSN");
    return rowkit::isEmptyValue(key) ? QVariant() : key;
}

// Blank or non-numeric text reads as 0, which is also a status value, so a caller has to know
// there is a current invoice before trusting the result. headerShown() checks that first.
int frmFactorPOS::currentStatus() const
{
    return dvFactor->CurrentRecord().text(u"Res4f").trimmed().toInt();
}

// Runs before the view carries out the command. It sets which controls may be changed for any
// command, then checks the values for a save only; setting cancel stops that save.
void frmFactorPOS::headerCommand(int command, bool &cancel)
{
    // A saved invoice keeps its receipt and the receipt's supplier; a final
    // one the amounts of the supplier's invoice.
    if (dbcSanadId)
        dbcSanadId->setEnabled(command != rowkit::cmdEdit);
    if (dbcSaderKonandehID)
        dbcSaderKonandehID->setEnabled(command != rowkit::cmdEdit);
    // Editing a temporary invoice leaves the amounts open, while editing one at StoreFinal or
    // above locks them. Any other command gives false and opens them again, so a lock does not
    // carry over to the next new invoice.
    const bool locked = command == rowkit::cmdEdit && currentStatus() >= invoices::StoreFinal;
    rowkit::FieldCollection &f = dvFactor->Fields();
    for (const char *column : {"vDiscount", "SupplierPrice", "SupplierDisCount", "SupplierVat", "SupplierGrassPrice"})
        if (QWidget *w = f(QString::fromLatin1(column))->Component())
            w->setEnabled(!locked);
    if (command != rowkit::cmdSave)
        return;
    const rowkit::Record row = dvFactor->CurrentRecord();
    // A comparison of text, which follows the calendar only while both dates have the same
    // zero-padded, year-first form: 1402/12/29 then sorts before 1403/01/01. An empty date is not
    // greater than today and passes this test.
    if (row.text(u"Date").trimmed() > db::clockToday()) {
        mdlTemplate::MsgBox(invoices::store::futureDateMessage(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        cancel = true;
    } else if (Decimal::fromVariantOrZero(row.value(u"vDiscount")).isNegative()) {
        // Reached only when the date was accepted, so at most one message appears per save. An
        // empty discount counts as zero and passes.
        mdlTemplate::MsgBox(invoices::store::negativeDiscountMessage(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        cancel = true;
    }
}

// Gathers the user's rights, lets enablingFor() apply the status rules and copies the result to
// views and buttons. It can be called at any time after load() has built the views, and repeated
// calls do no harm since it sets every state afresh.
void frmFactorPOS::headerShown()
{
    const bool any = currentInvoice().isValid();
    // With no invoice, enablingFor() still needs a status, so it gets the temporary one and an
    // empty date. The "any" tests below then keep the commands that act on an invoice off.
    const int status = any ? currentStatus() : invoices::StoreTemporary;
    invoices::store::Masks m;
    m.factor = mdlUserspj::GetAccessRight(QStringLiteral("tFactor"));
    m.lines = mdlUserspj::GetAccessRight(QStringLiteral("tFactorHa"));
    m.rejects = mdlUserspj::GetAccessRight(QStringLiteral("tFactorReject"));
    m.editTax = mdlUserspj::GetAccessRight(QStringLiteral("CanEditTax"));
    m.editFinal = mdlUserspj::GetAccessRight(QStringLiteral("CanEditFinalFactor"));
    m.approve = mdlUserspj::GetAccessRight(QStringLiteral("cmdTaeedFactor"));
    m.voidCommand = mdlUserspj::GetAccessRight(QStringLiteral("cmdEbtal"));
    m.changes = mdlUserspj::GetAccessRight(QStringLiteral("tFactorChanges"));
    m.reRial = mdlUserspj::GetAccessRight(QStringLiteral("CanReRial"));
    m.sanad = mdlUserspj::GetAccessRight(QStringLiteral("cmdSanad"));
    m.superUser = gIsSuperUser;
    const invoices::store::Enabling e =
        invoices::store::enablingFor(status, m, any ? dvFactor->CurrentRecord().text(u"Date") : QString());
    // The list stays in view whatever the current invoice opens (a view
    // without its view bit would list nothing at the next "نمايش").
    dvFactor->SetAccessRight(e.headerMask | int(rowkit::accView));
    // Lines come from the receipt only: never added by hand.
    dvFactorHa->SetAccessRight(e.linesMask & ~int(rowkit::accInsert));
    // The returns view belongs to the cash-paid mode, so the pointer may be null. Edit is switched
    // off after the rights are set, whatever the mask grants.
    if (DVFactorReject) {
        DVFactorReject->SetAccessRight(e.rejectsMask);
        DVFactorReject->SetCommandEnabled(rowkit::cmdEdit, false);
    }
    cmdRial->setEnabled(any && e.pricing);
    cmdDeleteAll->setEnabled(any && e.deleteAll);
    cmdFinal->setEnabled(any && e.makeFinal);
    cmdTaeed->setEnabled(any && e.approve);
    cmdEbtal->setEnabled(any && e.voidCommand);
    // These two commands disappear when they do not apply, while the ones above stay visible but
    // disabled.
    cmdMovaghat->setVisible(any && e.backToTemporary);
    cmdReRial->setVisible(any && e.rePricing);
    fraTax->setEnabled(any && e.taxFrame);
    // Only this exact mask shows the two buttons; a partial right hides them. cmdSanadLocal is not
    // hidden here, only enabled or disabled.
    cmdSanad->setVisible(m.sanad == 15);
    cmdViewSanad->setVisible(m.sanad == 15);
    cmdSanad->setEnabled(any && e.send);
    cmdSanadLocal->setEnabled(any && e.localSend);
    cmdViewSanad->setEnabled(any && e.viewDocument);
}

void frmFactorPOS::cmdShow_Click()
{
    // Works on copies, so that pressing the button again replaces the former criteria instead of
    // adding to them. The mode, and in cash-paid mode the user, stay in force because they come
    // from m_base.
    QString condition = m_base;
    QVariantList params = m_baseParams;
    // Extends the text and the values together; they must stay matched, mark for value, with those
    // from m_base in front.
    m_filter.appendTo(condition, params);
    dvFactor->SetWhere(condition, params);
    dvFactor->Refresh();
    headerShown();
}

// Only looks at the events: every path ends in the base class, so the combos still receive their
// focus as usual.
bool frmFactorPOS::eventFilter(QObject *watched, QEvent *event)
{
    // The focus coming back from a box's own list is no entry into the box:
    // the lists are read again only when the user enters them, so that the
    // entry just chosen is not lost to a list read afresh.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
        return ViewScreen::eventFilter(watched, event);
    // dbcSanadId is the header's receipt combo; dbcSanadID, tested further down, is the return
    // document's. The names differ only in the case of the last letter.
    if (event->type() == QEvent::FocusIn && watched == dbcSanadId)
        receiptEntered();
    if (event->type() == QEvent::FocusIn && watched == dbcSaderKonandehID && cashPaid()) {
        // The field was added as "SaderKonandehID->tPeymankar.Sharh AS Peymankar" but is looked up
        // by the column before the arrow.
        rowkit::Field *supplier = dvFactor->Fields()(QStringLiteral("SaderKonandehID"));
        supplier->RefreshCombo();
        supplier->Refresh();
    }
    if (event->type() == QEvent::FocusIn && watched == dbcSanadID)
        returnEntered();
    return ViewScreen::eventFilter(watched, event);
}

// Refills the receipt combo for the supplier now chosen in the header, keeping the current choice.
// The supplier has to come first, since the receipts on offer depend on it.
void frmFactorPOS::receiptEntered()
{
    const QVariant supplier = dvFactor->Fields()(QStringLiteral("SaderKonandehID"))->Value();
    // The old list is left as it is and the focus goes to the supplier. In cash-paid mode that
    // move passes through eventFilter() and reads the supplier list again.
    if (rowkit::isEmptyValue(supplier)) {
        mdlTemplate::MsgBox(QStringLiteral("لطفا ابتدا تامين كننده را انتخاب نماييد."),
                            Information | MsgBoxRight | MsgBoxRtlReading);
        if (dbcSaderKonandehID)
            dbcSaderKonandehID->setFocus();
        return;
    }
    const invoices::Fragment offered = invoices::store::offeredReceipts(gIdentifier, Key::fromVariantOrZero(supplier));
    // Read before the list is bound again, because refilling the combo can lose its selection; the
    // last statement puts it back.
    const QVariant chosen = dvFactor->Fields()(QStringLiteral("SanadId"))->Value();
    // The user sees the number and the date in one text, so receipt 57 appears as "57 - تاريخ : "
    // and its date, while SanadId is the value behind it. The values in offered.params belong to
    // the marks inside offered.text, so the two must be passed together.
    gMainConnection->BindComponent(dbcSanadId,
                                   QStringLiteral("SELECT s.SanadId, CAST(s.Shomareh AS VARCHAR(20)) || ' - تاريخ : '"
                                                  " || fnc_ShowDate(s.SanadDate) AS Sanad FROM vw_Sanad s WHERE ")
                                       + offered.text + QStringLiteral(" ORDER BY s.SanadDate, s.Shomareh"),
                                   QStringLiteral("SanadId"), QStringLiteral("Sanad"), offered.params);
    // Index -1 leaves the combo with nothing selected, so a new invoice does not silently take the
    // first receipt on the list.
    dbcSanadId->setCurrentIndex(rowkit::isEmptyValue(chosen) ? -1
                                                             : rowkit::ComboSearch::indexOfValue(dbcSanadId, chosen));
}

KEL_REGISTER_SCREEN(frmFactorPOS);
