// The invoice frame's header: the list from the date bound, the panel, its
// save checks, the locks by status, the status buttons and the header's own
// buttons. The child tabs are in frmFactorFrame_children.cpp.

#include "invoices/screens/frmFactorFrame.h"
#include "invoices/prints/dsr_DCH_Arzyabi2.h"

#include "db/NumberFormat.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/UnitPettyCash.h"
#include "invoices/screens/frmFundDlg.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/mdlLog.h"
#include "shell/mdlMain.h"
#include "shell/RowOfKey.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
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

// The object name is taken as Latin-1, so it has to be plain ASCII in practice; the caption comes
// as a QString because it is Persian. The parent owns the button.
QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Tells the user and nothing more: callers have to cancel or return themselves, as headerCommand()
// does by setting its cancel flag.
void error(const QString &text, const QString &title = QStringLiteral("خطا"))
{
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, title);
}

} // namespace

// Makes the widgets for all invoice families and hides those the configuration does not want, so
// later code can use pointers such as cmdSumResid without asking which family is open. No rows are
// read here; that waits for the first showEvent().
frmFactorFrame::frmFactorFrame(const invoices::FactorConfig &config, QWidget *parent)
    : ViewScreen(parent, config.helpPage), m_config(config)
{
    setObjectName(config.formName);
    setWindowTitle(config.caption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    // The date filter and the upper tab above; the lower tab below, taking
    // what is left.
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);

    auto *filter = new QHBoxLayout;
    txtFromDate = new QLineEdit(this);
    txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    cmdFromDate = button("cmdFromDate", QStringLiteral("انتخاب"), this);
    filter->addWidget(new QLabel(QStringLiteral("از تاريخ:"), this));
    filter->addWidget(txtFromDate);
    filter->addWidget(cmdFromDate);
    filter->addStretch(1);
    headerLayout->addLayout(filter);
    // Hides the whole row in view-only mode, where load() picks one invoice by key and no date
    // applies. The stretch at the end is a layout item without a widget, which the inner test
    // skips.
    for (int i = 0; i < filter->count(); ++i)
        if (QWidget *w = filter->itemAt(i)->widget())
            w->setVisible(!config.viewOnly);

    // The upper tab: the list and the header panel.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QWidget *grid = nullptr, *commands = nullptr, *navigation = nullptr;
    QWidget *list = GridBox(SSTab1, &grid, &commands, &navigation);
    auto *panel = new QWidget(SSTab1);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("picFields"));
    panelLayout->addWidget(screenpanes::scrolling(fields, Qt::Vertical, panel), 1);
    auto *statusRow = new QHBoxLayout;
    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), panel);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    auto *options = new QHBoxLayout(fraVaziat);
    // A radio's position, counted from 1, is the status code it stands for: "تاييد شده" is the
    // second caption, hence 2. The Res4f field counts from the same base, so a caption put in the
    // middle or moved would change the meaning of stored codes. Statuses a family does not use are
    // hidden, not left out, to keep the count.
    int option = 0;
    for (const QString &caption : {QStringLiteral("موقت"), QStringLiteral("تاييد شده"), QStringLiteral("رزرو3"),
                                   QStringLiteral("نهايي"), QStringLiteral("رزرو2"), QStringLiteral("باطل شده")}) {
        auto *radio = new QRadioButton(caption, fraVaziat);
        ++option;
        radio->setVisible(!config.temporaryAndFinalOnly || option == invoices::FamilyTemporary
                          || option == invoices::FamilyFinal);
        options->addWidget(radio);
    }
    fraVaziat->setEnabled(config.statusFrame);
    statusRow->addWidget(fraVaziat, 1);
    cmdNahaei = button("cmdNahaei", config.finalCaption, panel);
    cmdMovaghat = button("cmdMovaghat", config.backCaption, panel);
    cmdVaziatDarkhast = button("cmdVaziatDarkhast", QStringLiteral("وضعيت درخواست"), panel);
    cmdPrintArzyabi = button("cmdPrintArzyabi", QStringLiteral("چاپ ارزيابي"), panel);
    for (QPushButton *b : {cmdNahaei, cmdMovaghat, cmdVaziatDarkhast, cmdPrintArzyabi})
        statusRow->addWidget(b);
    // Without a status procedure changeStatus() would have nothing to call, so both buttons go.
    cmdNahaei->setVisible(!config.statusProcedure.isEmpty());
    cmdMovaghat->setVisible(!config.statusProcedure.isEmpty());
    panelLayout->addLayout(statusRow);
    SSTab1->addTab(list, QStringLiteral("ليست فاكتورها"));
    SSTab1->addTab(panel, config.panelTab);
    headerLayout->addWidget(SSTab1, 1);

    // The lower tab: duties, costs, lines.
    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    // The first index of m_tabHosts is the tab's position here: 0 duties, 1 costs, 2 lines. load()
    // opens the lines by that number, so a new tab placed before them shifts it.
    SSTab2->addTab(GridBox(SSTab2, &m_tabHosts[0][0], &m_tabHosts[0][1], &m_tabHosts[0][2]), QStringLiteral("عوارض"));
    SSTab2->addTab(GridBox(SSTab2, &m_tabHosts[1][0], &m_tabHosts[1][1], &m_tabHosts[1][2]), config.costsTab);
    auto *linesPage = new QWidget(SSTab2);
    auto *linesLayout = new QHBoxLayout(linesPage);
    auto *linesColumn = new QVBoxLayout;
    linesColumn->addWidget(GridBox(linesPage, &m_tabHosts[2][0], &m_tabHosts[2][1], &m_tabHosts[2][2]), 1);
    fraAmaliat = new QGroupBox(QStringLiteral("عمليات"), linesPage);
    fraAmaliat->setObjectName(QStringLiteral("fraAmaliat"));
    auto *modes = new QHBoxLayout(fraAmaliat);
    optTak = new QRadioButton(QStringLiteral("تک"), fraAmaliat);
    optTak->setObjectName(QStringLiteral("optTak"));
    optTedad = new QRadioButton(QStringLiteral("تعداد"), fraAmaliat);
    optTedad->setObjectName(QStringLiteral("optTedad"));
    modes->addWidget(optTak);
    modes->addWidget(optTedad);
    linesColumn->addWidget(fraAmaliat);
    linesLayout->addLayout(linesColumn, 3);
    // What belongs to the current line, each on a tab of its own beside the
    // lines, so that every grid keeps its rows in sight.
    auto *beside = new QTabWidget(linesPage);
    beside->setObjectName(QStringLiteral("tabLineParts"));
    QWidget *links = GridBox(beside, &m_linksHosts[0], &m_linksHosts[1], nullptr);
    cmdSumResid = button("cmdSumResid", QStringLiteral("مجموع رسيد"), links);
    cmdSearchResid =
        button("cmdSearchResid", QStringLiteral("جستجوي رسيدهاييكه قبلا به فاكتور اختصاص داده شده اند"), links);
    links->layout()->addWidget(cmdSumResid);
    links->layout()->addWidget(cmdSearchResid);
    const int linksTab = beside->addTab(links, QStringLiteral(" رسيدهاي انبار  هر رديف فاکتور"));
    QWidget *operations = GridBox(beside, &m_operationsHosts[0], &m_operationsHosts[1], nullptr);
    const int operationsTab = beside->addTab(operations, QStringLiteral(" هزينه هاي هر رديف فاکتور "));
    QWidget *allocation = GridBox(beside, &m_costHosts[0], &m_costHosts[1], nullptr);
    const int allocationTab = beside->addTab(allocation, QStringLiteral("تسهيم به مراكز ارزش"));
    // Hiding a tab leaves the positions of the others as they are, which removing it would not.
    // When all three parts are off, the whole tab widget is hidden too and the lines get its
    // space.
    beside->setTabVisible(allocationTab, config.unitLines != invoices::FactorConfig::UnitLines::None);
    beside->setTabVisible(operationsTab, config.operations);
    beside->setTabVisible(linksTab, config.receiptLinks);
    beside->setVisible(config.operations || config.receiptLinks
                       || config.unitLines != invoices::FactorConfig::UnitLines::None);
    linesLayout->addWidget(beside, 2);
    SSTab2->addTab(linesPage, config.linesTab);
    layout->addWidget(screenpanes::headerOverGrid(header, SSTab2, this), 1);
    fraAmaliat->setVisible(config.operations);
    for (QPushButton *b : {cmdVaziatDarkhast, cmdPrintArzyabi, cmdSumResid, cmdSearchResid})
        b->setVisible(!config.viewOnly);
    // Must follow the loop above, which has just shown this button for each family that is not
    // view-only; here it is narrowed to those with a receipt sum. The unit petty-cash loop below
    // likewise takes back what the first loop showed.
    cmdSumResid->setVisible(!config.viewOnly && config.receiptSum);
    // The unit petty-cash families have no request status or evaluation
    // print.
    if (config.unitLines != invoices::FactorConfig::UnitLines::None)
        for (QPushButton *b : {cmdVaziatDarkhast, cmdPrintArzyabi})
            b->setVisible(false);

    // With no connection the screen keeps its bare widgets. The header view is then not made, and
    // showEvent() tests for it before loading.
    if (!gMainConnection)
        return;
    m_dateCtrl = gTemplate->NewDateCtrl(txtFromDate, this);
    buildHeader(grid, fields, commands, navigation);
}

// Loads on the first show and not again, so hiding and showing the screen keeps the user's row and
// filter. m_loaded is set before load(), so a show event arriving while it runs cannot start a
// second one.
void frmFactorFrame::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    if (!m_loaded && DataViewFactor) {
        m_loaded = true;
        load();
    }
}

// Gives the part of the header condition that holds whatever the date, and overwrites params with
// its values. The placeholders are positional: the family's values come first, then those of the
// sub-units, and a caller that adds a condition at the end has to add its value at the end as
// well. An empty sub-unit condition adds nothing.
QString frmFactorFrame::headerBase(QVariantList &params) const
{
    const invoices::Fragment f = invoices::headersCondition(m_config, gKelvandarSN);
    QString base = f.text;
    params = f.params;
    if (m_config.subUnits) {
        QVariantList more;
        const QString subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("tFactor.Res1f"), more);
        if (!subUnits.isEmpty()) {
            base += QStringLiteral(" AND ") + subUnits;
            params += more;
        }
    }
    return base;
}

// Fills the screen in a fixed order: the header rows, then the lines tab that depends on them,
// then the buttons and rights for the current row. The buttons are connected last, when all they
// work on exists.
void frmFactorFrame::load()
{
    QString lower;
    if (!m_config.viewOnly) {
        m_dateCtrl->SetValue(FromDateSetting(m_config.fromDateKey));
        lower = m_dateCtrl->Value();
        // The stored date is read back from the control. If it is invalid or empty, the first day
        // of the year takes its place and is also put in the box, so the user sees the bound that
        // the query uses.
        if (!m_dateCtrl->IsValid() || lower.isEmpty()) {
            lower = FirstDayOfYear();
            m_dateCtrl->SetValue(lower);
        }
    }
    if (m_config.viewOnly) {
        showSearched();
    } else {
        QVariantList params;
        QString where = headerBase(params) + QStringLiteral(" AND tFactor.Date >= ?");
        params << lower;
        if (m_config.yearBound) {
            where += QStringLiteral(" AND tFactor.Date < ?");
            // The bound is the first day of the next year and is itself excluded. If
            // FirstDayOfYear() gives 14030101, the first four characters make 1403, plus one is
            // 1404, and the bound is 14040101, so the last day of 1403 is still listed whatever
            // its number.
            params << QString::number(FirstDayOfYear().left(4).toInt() + 1) + QStringLiteral("0101");
        }
        DataViewFactor->SetWhere(where, params);
        DataViewFactor->Refresh();
    }
    connect(SSTab2, &QTabWidget::currentChanged, this, &frmFactorFrame::buildTab);
    SSTab2->setCurrentIndex(2);
    // Moving to tab 2 from another tab has already called buildTab() through the signal; this call
    // covers the case where the index did not change. buildTab() must therefore bear being called
    // twice for one tab.
    buildTab(2);
    SSTab1->setCurrentIndex(m_config.opensOnList ? 0 : 1);
    // Comes after the lines tab is built, because childRights() passes over views that are still
    // null.
    headerShown(DataViewFactor->HasRows());

    connect(cmdFromDate, &QPushButton::clicked, this, &frmFactorFrame::cmdFromDate_Click);
    connect(cmdNahaei, &QPushButton::clicked, this, &frmFactorFrame::cmdNahaei_Click);
    connect(cmdMovaghat, &QPushButton::clicked, this, &frmFactorFrame::cmdMovaghat_Click);
    connect(cmdVaziatDarkhast, &QPushButton::clicked, this, &frmFactorFrame::cmdVaziatDarkhast_Click);
    connect(cmdPrintArzyabi, &QPushButton::clicked, this, &frmFactorFrame::cmdPrintArzyabi_Click);
    connect(cmdSumResid, &QPushButton::clicked, this, &frmFactorFrame::cmdSumResid_Click);
    connect(cmdSearchResid, &QPushButton::clicked, this, &frmFactorFrame::cmdSearchResid_Click);

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DataViewCost, DataViewXSanad, DataViewAmaliat, DataViewFactorHa, DataViewHazineh, DataViewAvarez,
               DataViewFactor});
}

// Describes the header row to its view, the configuration deciding which fields exist. Code that
// asks for an optional field, such as GharardadID or darsadehazineh, therefore has to expect null,
// as headerCommand() does. The combo boxes are picked up at the end, once their fields have made
// them.
void frmFactorFrame::buildHeader(QWidget *grid, QWidget *fields, QWidget *commands, QWidget *navigation)
{
    DataViewFactor = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewFactor;
    if (m_config.viewOnly)
        dv->Init(grid, fields, nullptr, nullptr, 127);
    else
        dv->Init(grid, fields, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tFactor"));
    dv->SetSQLOrderBy(QStringLiteral("tFactor.FactorNO"));
    // The name of the join is kept because the currency field and the condition on its list are
    // both written with it.
    const QString currency = dv->AddJoin(QStringLiteral("tFactor"), 1, QStringLiteral("vw_Currency"),
                                         QStringLiteral("CurrencyID"), QStringLiteral("CurrencyTypeID"));
    dv->SetAccessRight(viewRight(QStringLiteral("tFactor")));
    const QString unit = QStringLiteral("?");
    const QVariantList unitParam{QVariant::fromValue(gKelvandarSN)};
    rowkit::FieldCollection &f = dv->Fields();
    const auto caption = [](rowkit::Field *field, const QString &text) {
        field->SetCaption(text);
        return field;
    };
    f.Add(QStringLiteral("FactorSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    rowkit::Field *type =
        caption(f.Add(QStringLiteral("NoeFactorID"), QStringLiteral("DataCombo")), QStringLiteral("نوع فاکتور"));
    const invoices::Fragment offered = invoices::offeredTypes(m_config, gKelvandarSN);
    type->SetComboWhere(offered.text, offered.params);
    caption(f.Add(QStringLiteral("FactorNO"), QStringLiteral("TextBox")), QStringLiteral("شماره فاكتور"));
    caption(f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2),
            m_config.typedLineAmounts ? QStringLiteral("تاريخ فاکتور") : QStringLiteral("تاريخ:"));
    // Holds one placeholder for the store, so a combo condition built on it needs unitParam once.
    // The supplier list and the tax party list both start from it, the second adding a condition
    // without a value.
    const QString activeSuppliers = QStringLiteral(" IN ( SELECT PeymankarID From tKelvandarXPeymankar"
                                                   " Where tKelvandarXPeymankar.Res2f = 1 AND KelvandarID = %1 )")
                                        .arg(unit);
    rowkit::Field *supplier =
        caption(f.Add(QStringLiteral("SaderKonandehID->tPeymankar.Sharh AS Peymankar"), QStringLiteral("DataCombo")),
                QStringLiteral("صادر كننده فاكتور"));
    supplier->SetComboWhere(QStringLiteral("tPeymankar.PeymankarSN") + activeSuppliers, unitParam);
    if (m_config.taxParty) {
        rowkit::Field *taxParty =
            caption(f.Add(QStringLiteral("TahvilGirandehID->tPeymankar2.Sharh as TahvilGirandehID"),
                          QStringLiteral("DataCombo")),
                    QStringLiteral("صادر كننده كد اقتصادي"));
        // The list reads the table under its own name.
        taxParty->SetComboWhere(QStringLiteral("tPeymankar.PeymankarSN") + activeSuppliers
                                    + QStringLiteral(" AND tPeymankar.ISECoder = 1 "),
                                unitParam);
    }
    // Stays null in families without contracts; the combo and its event filter are set up below
    // only when it is set.
    rowkit::Field *contract = nullptr;
    if (m_config.contract)
        contract = caption(f.Add(QStringLiteral("GharardadID->GharardadNO"), QStringLiteral("DataCombo")),
                           QStringLiteral("طبق قرارداد"));
    if (m_config.currency) {
        rowkit::Field *cur =
            caption(f.Add(QStringLiteral("CurrencyID->") + currency + QStringLiteral(".CurrencyTypeFr"),
                          QStringLiteral("DataCombo")),
                    QStringLiteral("نوع ارز"));
        cur->SetComboWhereCondition(currency + QStringLiteral(".ISRaiej = 1 "));
        caption(f.Add(QStringLiteral("NerkhArz"), QStringLiteral("TextBox")), QStringLiteral("نرخ ارز"));
    }
    if (!m_config.viewOnly) {
        rowkit::Field *delivery =
            caption(f.Add(QStringLiteral("Res3f"), QStringLiteral("TextBox"), 2), QStringLiteral("تاريخ تحويل فاكتور"));
        delivery->SetDefaultValue(db::clockToday());
    }
    const auto amount = [&](const char *column, const QString &text, const QString &kind = QStringLiteral("TextBox")) {
        rowkit::Field *a = caption(f.Add(QString::fromLatin1(column), kind), text);
        a->SetFormat(QStringLiteral("#,###"));
        return a;
    };
    // Two sets of columns hold the same three amounts: TotalPrice, Discount and Price for unit
    // amounts, JameKol, Takhfif and Mablagh otherwise. showPayable() makes the same choice again
    // to find the payable box, so the two places must change together.
    amount(m_config.unitAmounts ? "TotalPrice" : "JameKol", QStringLiteral("جمع كل رديف"));
    amount(m_config.unitAmounts ? "Discount" : "Takhfif", QStringLiteral("تخفيف"));
    // Disabled because the amount is not typed: showPayable() writes it after a save. It follows
    // payableFormat too, so the box looks the same whether the view or that method filled it.
    rowkit::Field *payable = amount(m_config.unitAmounts ? "Price" : "Mablagh", QStringLiteral("مبلغ پرداختي"),
                                    QStringLiteral("TextBox <Disabled>"));
    if (!m_config.payableFormat)
        payable->SetFormat(QString());
    if (m_config.prepayment)
        amount("PrePayment", QStringLiteral("مبلغ پيش پرداخت"));
    rowkit::Field *status = caption(f.Add(QStringLiteral("Res4f"), fraVaziat), QStringLiteral("وضعيت"));
    // Ties the first radio to the value 1, matching the order in which the constructor made them.
    // With a base of 0 the buttons would show and store the neighbouring status.
    status->SetOptionBase(1);
    status->SetDefaultValue(QString::number(invoices::FamilyTemporary));
    if (m_config.subUnits) {
        rowkit::Field *subUnit = f.Add(QStringLiteral("Res1f"), QString(), 1);
        const QStringList codes = mdlUserspj::VisibleSubUnitCodes();
        // A default is given only if the user sees exactly one sub-unit. With none or several
        // there is no single right choice, so the hidden field gets no default.
        if (codes.size() == 1)
            subUnit->SetDefaultValue(codes.first());
    }
    if (!m_config.viewOnly) {
        rowkit::Field *registrar = caption(f.Add(QStringLiteral("Res5f"), QString(), 1), QStringLiteral("ثبت كننده"));
        // User id and name joined by an underscore: user 12 called Sara gives 12_Sara.
        registrar->SetDefaultValue(QStringLiteral("%1_%2").arg(gUserID).arg(gUserName));
        registrar->SetShowsName(true);
        caption(f.Add(QStringLiteral("DateSabt"), QString(), 2), QStringLiteral("تاريخ ثبت فاكتور"))
            ->SetDefaultValue(db::clockToday());
    }
    if (m_config.costPercent) {
        rowkit::Field *percent = caption(f.Add(QStringLiteral("darsadehazineh"), QStringLiteral("TextBox")),
                                         QStringLiteral("درصد هزينه حمل بعهده خريدار"));
        percent->SetDefaultValue(QStringLiteral("0"));
    }
    // Marks new invoices with the family they were entered under. A configuration with an empty
    // family has no such field.
    if (!m_config.family.isEmpty())
        f.Add(QStringLiteral("Res2f"), QString(), 1)->SetDefaultValue(m_config.family);

    // The casts give null if a field's control is not a combo box, so the methods using these
    // pointers test them or merely compare them.
    dbcNoeFactorID = qobject_cast<QComboBox *>(type->Component());
    dbcSaderKonandehID = qobject_cast<QComboBox *>(supplier->Component());
    if (contract) {
        dbcGharardadID = qobject_cast<QComboBox *>(contract->Component());
        // Lets eventFilter() narrow the contract list to the chosen supplier at the moment the
        // user enters the box.
        if (dbcGharardadID)
            dbcGharardadID->installEventFilter(this);
    }
    // Every header change goes to the activity log by number.
    mdlLog::WatchDataView(dv, QStringLiteral("FactorSN"), QStringLiteral("FactorNO"));
    // headerCommand() can still cancel a command, while afterHeaderCommand() works on its result.
    // The third connection passes on whether a row was fetched, from which headerShown() sets
    // buttons and rights.
    connect(dv, &CXDataView::CommandClick, this, &frmFactorFrame::headerCommand);
    connect(dv, &CXDataView::AfterCommandClick, this, &frmFactorFrame::afterHeaderCommand);
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { headerShown(fetched); });
}

// The one test for "is there an invoice": an invalid QVariant comes back when there is no view, no
// row, an empty key or a key below one whole unit, so 0 and 0.5 both count as none. Callers check
// isValid() before using the key.
QVariant frmFactorFrame::currentInvoice() const
{
    if (!DataViewFactor || !DataViewFactor->HasRows())
        return {};
    const QVariant key = DataViewFactor->CurrentRecord().value(u"FactorSN");
    return rowkit::isEmptyValue(key) || Key::fromVariantOrZero(key).units() < Key::One ? QVariant() : key;
}

// Asks the database for the conditions of the current invoice's type in its store and leaves them
// in Flags, replacing those of the invoice shown before. It reads the current record, so there has
// to be one.
void frmFactorFrame::readFlags()
{
    const rowkit::Record row = DataViewFactor->CurrentRecord();
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("_sp_Get_NoeFactor_Info"),
                                       {{QStringLiteral("NoeFactorID"), row.value(u"NoeFactorID")},
                                        {QStringLiteral("KelvandarID"), row.value(u"KelvandarID")}});
    const auto flag = [&r](const char *name) { return r.output(QString::fromLatin1(name)).toBool(); };
    // A null output turns into false in the flags below, which would look like a type with
    // everything switched off. This field keeps the two apart: it is true only if the call worked
    // and Disabled came back with a value.
    Flags.defined = r.ok && !r.output(u"Disabled").isNull();
    Flags.disabled = flag("Disabled");
    Flags.lines = flag("FactorHa");
    Flags.receipts = flag("Sanad");
    Flags.operations = flag("Amaliat");
    Flags.orders = flag("Sefaresh");
    Flags.freeName = flag("KalaText");
}

// Sets what the user may do in the child grids from the status of the invoice above them. Views
// not made yet are null and are passed over. For an ordinary user on an invoice that is not
// temporary, the mask leaves at most the view right, and nothing if even that was missing.
void frmFactorFrame::childRights(bool temporary)
{
    const struct {
        CXDataView *view;
        const char *table;
    } children[] = {{DataViewFactorHa, "tFactorHa"},
                    {DataViewAvarez, "tAvarezeFactor"},
                    {DataViewHazineh, "tHazinehFactor"},
                    {DataViewXSanad, "tFactorHaXSanad"},
                    {DataViewAmaliat, "tFactorHaAmaliat"}};
    for (const auto &c : children) {
        if (!c.view)
            continue;
        const int right = viewRight(QString::fromLatin1(c.table));
        // A final invoice's children change for the super user only.
        c.view->SetAccessRight(temporary || gIsSuperUser ? right : right & rowkit::accView);
    }
    // Editing a receipt link stays off, also for the super user and whatever right the loop has
    // just given; the other commands follow that right.
    if (DataViewXSanad)
        DataViewXSanad->SetCommandEnabled(rowkit::cmdEdit, false);
    // The allocation keeps the lines' rights whatever the status.
    if (DataViewCost)
        DataViewCost->SetAccessRight(viewRight(QStringLiteral("tFactorHa")));
}

// Brings buttons and rights in line with the current invoice. It runs whenever a row is shown, and
// again after a date filter, a search or a status change. The order goes from the type's flags to
// the header, its children and at last the current line, so the later steps find the earlier ones
// settled.
void frmFactorFrame::headerShown(bool fetched)
{
    const bool any = fetched && currentInvoice().isValid();
    if (any && m_config.typeConditions)
        readFlags();
    // Both go off first, so each branch below has to enable just its own button and the two are
    // not on together.
    cmdNahaei->setEnabled(false);
    cmdMovaghat->setEnabled(false);
    const int right = viewRight(QStringLiteral("tFactor"));
    // No invoice counts as temporary. The user then keeps the full header right and can enter the
    // first invoice in an empty list, and the record is not read when there is none.
    const bool temporary =
        !any || DataViewFactor->CurrentRecord().text(u"Res4f").trimmed() == QString::number(invoices::FamilyTemporary);
    if (any && !temporary) {
        cmdMovaghat->setEnabled(mdlUserspj::HasAccess(m_config.backToTemporaryItem, 8));
        // Taken for each status but temporary, so also for confirmed or cancelled invoices. Insert
        // is kept because it makes a new invoice and leaves this one alone; update and delete fall
        // away for all but the super user.
        DataViewFactor->SetAccessRight(gIsSuperUser ? right : right & (rowkit::accView | rowkit::accInsert));
    } else {
        cmdNahaei->setEnabled(any && (right & rowkit::accUpdate));
        DataViewFactor->SetAccessRight(right);
    }
    childRights(temporary);
    lineShown();
}

// Runs before the command is carried out and can stop it through cancel. Apart from the type box,
// it deals with saving alone.
void frmFactorFrame::headerCommand(int command, bool &cancel)
{
    // The type of an invoice with lines stays where the type decides them.
    if (dbcNoeFactorID && m_config.typeConditions) {
        const QVariant invoice = currentInvoice();
        const bool hasLines = invoice.isValid()
            && invoices::purchase::lineCount(gMainConnection->db(), Key::fromVariantOrZero(invoice)) > 0;
        // Locked only while an invoice with lines is being edited. Any other command opens the box
        // again, so a new invoice after such an edit can be given its type.
        dbcNoeFactorID->setEnabled(!(command == rowkit::cmdEdit && hasLines));
    }
    if (command != rowkit::cmdSave)
        return;
    rowkit::FieldCollection &f = DataViewFactor->Fields();
    // Happens on edits as well as on new rows, so the field takes the day of this save instead of
    // the default set in buildHeader().
    f(QStringLiteral("DateSabt"))->SetValue(db::clockToday());
    const rowkit::Record row = DataViewFactor->CurrentRecord();
    QVariantMap header;
    for (const char *column : {"Date", "darsadehazineh", "Res3f", "Res4f"}) {
        const QString c = QString::fromLatin1(column);
        // Takes what is now in the field, which may not be saved yet, and falls back to the stored
        // row for a column this configuration has no field for.
        header.insert(c, f(c) ? f(c)->Value() : row.value(c));
    }
    // A family without the percent on its panel is checked as if it were 0, whatever the row
    // holds, since the user could not correct it here.
    if (!m_config.costPercent)
        header.insert(QStringLiteral("darsadehazineh"), 0);
    const QVariant invoice = currentInvoice();
    const QStringList messages = invoices::purchase::headerSaveMessages(
        gMainConnection->db(), header,
        invoice.isValid() ? std::optional<Key>(Key::fromVariantOrZero(invoice)) : std::nullopt, db::clockToday());
    // The user sees all the messages, one box each, before the save is cancelled once. The message
    // about a date after today is recognised by its text and replaced by the family's own wording,
    // so the comparison needs the exact string from dateAfterTodayMessage().
    for (const QString &m : messages)
        error(m == invoices::purchase::dateAfterTodayMessage() ? m_config.dateAfterToday : m);
    if (!messages.isEmpty()) {
        cancel = true;
        return;
    }
    // Null in families without contracts, which ends the check. A contract with another party than
    // the supplier brings a warning only: cancel is left alone and the save goes on.
    rowkit::Field *contract = f(QStringLiteral("GharardadID"));
    if (contract && !rowkit::isEmptyValue(contract->Value())) {
        const db::ProcedureResult party = gMainConnection->CallProcedure(
            QStringLiteral("_sp_Get_Gharardad_Peymankar"), {{QStringLiteral("GharardadID"), contract->Value()}});
        if (Key::fromVariantOrZero(party.output(u"PeymankarID"))
            != Key::fromVariantOrZero(f(QStringLiteral("SaderKonandehID"))->Value()))
            mdlTemplate::MsgBox(QStringLiteral("صادركننده فاكتور با طرف قرارداد يكسان نيست"),
                                Exclamation | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("اخطار"));
    }
}

void frmFactorFrame::afterHeaderCommand(int command)
{
    ClsManiFest::ChangeCtlContainer_DataView(this);
    // Waits for the save, because the procedure works from the stored invoice and not from what is
    // in the boxes.
    if (command == rowkit::cmdSave)
        showPayable();
}

// Puts the payable amount worked out by the database into the disabled box. Just the text of the
// box changes here, not the field's value. If there is no invoice or the call fails, the box keeps
// what it shows.
void frmFactorFrame::showPayable()
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid())
        return;
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("_sp_GetSet_MablaghKol_Factor"),
                                       {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Mode"), 1}});
    if (!r.ok)
        return;
    if (QWidget *box =
            DataViewFactor->Fields()(m_config.unitAmounts ? QStringLiteral("Price") : QStringLiteral("Mablagh"))
                ->Component())
        if (auto *edit = qobject_cast<QLineEdit *>(box)) {
            const Decimal payable = Decimal::fromVariantOrZero(r.output(u"Mablagh"));
            edit->setText(m_config.payableFormat ? NumberFormat::formatAmount(payable) : payable.toString());
        }
}

// Does its work beside the event and then hands it to ViewScreen, so the combo boxes still get
// their focus changes. A box this configuration does not have is a null pointer and matches no
// watched object.
bool frmFactorFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == dbcGharardadID) {
        rowkit::Field *contract = DataViewFactor->Fields()(QStringLiteral("GharardadID"));
        const QVariant supplier = DataViewFactor->Fields()(QStringLiteral("SaderKonandehID"))->Value();
        // Contracts are listed by supplier, so without one the user is told and sent to the
        // supplier box.
        if (rowkit::isEmptyValue(supplier)) {
            mdlTemplate::MsgBox(QStringLiteral("طرف قرارداد وارد نشده است"),
                                Exclamation | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("توجه"));
            if (dbcSaderKonandehID)
                dbcSaderKonandehID->setFocus();
        } else {
            // Done on each entry, since the supplier may have changed since the last one. The
            // condition has to be set before RefreshCombo(), or the list would be read with the
            // former supplier.
            contract->SetComboWhere(QStringLiteral("tGharardad.TarafeGharardadID = ?"), {supplier});
            contract->RefreshCombo();
            contract->Refresh();
        }
    }
    if (event->type() == QEvent::FocusOut && watched == dbcKalaID)
        goodsLeft();
    if (event->type() == QEvent::FocusOut && watched == dbcNoeAvarezID)
        dutyProposed();
    return ViewScreen::eventFilter(watched, event);
}

// Hands over the condition without a date, as the new date is to replace the old one. The setting
// key is the one load() reads its first date from. The explicit headerShown() passes on whether
// rows are left, so the buttons also go off for an empty list.
void frmFactorFrame::cmdFromDate_Click()
{
    QVariantList params;
    const QString base = headerBase(params);
    SetFromDateFilter(*DataViewFactor, *m_dateCtrl, QStringLiteral("Date"), base, m_config.fromDateKey, params);
    headerShown(DataViewFactor->HasRows());
}

// The header and child views take their rights from here, so a view-only screen is held to viewing
// in one place, whatever the user may do elsewhere.
int frmFactorFrame::viewRight(const QString &table) const
{
    return m_config.viewOnly ? rowkit::accView : mdlUserspj::GetAccessRight(table);
}

// Selects by key alone: neither the family and store condition nor a date applies. A missing,
// unreadable or non-positive key gives a condition that is false for all rows, so the list is
// empty and not unrestricted.
void frmFactorFrame::showSearched()
{
    const auto key = Key::fromVariant(pSearchFactorSN);
    if (key && key->units() > 0)
        DataViewFactor->SetWhere(QStringLiteral("tFactor.FactorSN = ?"), {QVariant::fromValue(*key)});
    else
        DataViewFactor->SetWhere(QStringLiteral("1 > 1"), {});
    DataViewFactor->Refresh();
}

// Expects pSearchFactorSN to be set beforehand. A view-only screen loads that invoice in place of
// the one shown. The others look for it among the rows already in the grid, so an invoice outside
// the date bound is reported as not found.
void frmFactorFrame::SearchFactor()
{
    if (m_config.viewOnly) {
        // Before the screen loads, the key waits for it.
        if (m_loaded && Key::fromVariantOrZero(pSearchFactorSN).units() > 0) {
            showSearched();
            headerShown(DataViewFactor->HasRows());
        }
        return;
    }
    if (!ShowRowOfKey(DataViewFactor->Grid(), QStringLiteral("FactorSN"), pSearchFactorSN))
        mdlTemplate::MsgBox(QStringLiteral("فاكتور پيدا نشد."), Information | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"));
}

// Both directions of a status change pass through here. A family without a final procedure uses
// one procedure for both; otherwise finalising has its own, and the two calls name the new status
// differently, NewStatus in one and Vaziyat in the other, with the fund added. The status on the
// user's screen goes along as Status in all cases.
void frmFactorFrame::changeStatus(int status, const QString &refusalTitle, Key fund)
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QVariant shown = DataViewFactor->CurrentRecord().value(u"Res4f");
    const db::ProcedureResult r = m_config.finalProcedure.isEmpty()
        ? gMainConnection->CallProcedure(m_config.statusProcedure,
                                         {{QStringLiteral("FactorSN"), invoice},
                                          {QStringLiteral("NewStatus"), status},
                                          {QStringLiteral("Status"), shown}})
        : gMainConnection->CallProcedure(status == invoices::FamilyFinal ? m_config.finalProcedure
                                                                         : m_config.statusProcedure,
                                         {{QStringLiteral("FactorSN"), invoice},
                                          {QStringLiteral("Vaziyat"), status},
                                          {QStringLiteral("FundID"), QVariant::fromValue(fund)},
                                          {QStringLiteral("Status"), shown}});
    // Restored before a message can appear, so the user does not answer it under a wait cursor.
    // Override cursors are stacked, and a return put between the two calls would leave one behind.
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        // A refusal because of quantities carries the window's title; other refusals carry the
        // caller's.
        error(r.error, invoices::purchase::refusedForQuantities(r) ? windowTitle() : refusalTitle);
    }
    // Also done after a refusal: the row is read again, and the buttons and rights follow the
    // status the database now holds, not the one asked for.
    DataViewFactor->FetchCurRecord();
    headerShown(true);
}

void frmFactorFrame::cmdNahaei_Click()
{
    if (!currentInvoice().isValid())
        return;
    // The type's conditions as the unit holds them now, also when refused.
    readFlags();
    const QString title = QStringLiteral("خطا در نهايي كردن");
    // Families without a final procedure need no holder and go straight to the change.
    if (m_config.finalProcedure.isEmpty()) {
        changeStatus(invoices::FamilyFinal, title);
        return;
    }
    // The invoice's content first, then its holder.
    if (const auto refusal =
            invoices::unitcash::finalisingRefusal(gMainConnection->db(), Key::fromVariantOrZero(currentInvoice()))) {
        error(*refusal, title);
        return;
    }
    frmFundDlg holder(this);
    holder.exec();
    // The result of exec() is not looked at: a zero FundID means no holder was chosen, and the
    // invoice keeps its status.
    if (holder.FundID.isZero()) {
        mdlTemplate::MsgBox(invoices::unitcash::noHolderMessage(), Exclamation | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("هشدار"));
        return;
    }
    changeStatus(invoices::FamilyFinal, title, holder.FundID);
}

// Asks and checks nothing itself. headerShown() enables the button only on an invoice that is not
// temporary and for users with the access item, and changeStatus() tests that there is an invoice.
void frmFactorFrame::cmdMovaghat_Click()
{
    changeStatus(invoices::FamilyTemporary, QStringLiteral("خطا"));
}

// Sets the cheque requests made for the invoice against its amount. With an amount of 5,000,000
// and requests of 3,000,000 the difference is 2,000,000; it turns negative once the requests
// exceed the amount. A missing value counts as zero.
void frmFactorFrame::cmdVaziatDarkhast_Click()
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid())
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(
        QStringLiteral("_sp_Get_Factor_DarkhstCheckShodeh_Info"), {{QStringLiteral("FactorSN"), invoice}});
    const Decimal requested = Decimal::fromVariantOrZero(r.output(u"Mablagh"));
    const Decimal amount = Decimal::fromVariantOrZero(DataViewFactor->CurrentRecord().value(u"Mablagh"));
    error(QStringLiteral("مجموع مبالغ درخواست چك شده براي اين فاكتور :\n مبلغ فاكتور : \t\t\t%1\n"
                         " مجموع مبالغ درخواست چك شده : \t%2\n اختلاف : \t\t\t\t%3")
              .arg(NumberFormat::formatAmount(amount), NumberFormat::formatAmount(requested),
                   NumberFormat::formatAmount(amount - requested)));
}

void frmFactorFrame::cmdPrintArzyabi_Click()
{
    // Handed on without a test, so with no current invoice the print gets an invalid QVariant.
    invoices::showInvoiceEvaluation(currentInvoice());
}
