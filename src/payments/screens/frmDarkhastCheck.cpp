/*
 * Edits cheque requests with their invoice or contract lines and their deductions, and moves a
 * request between draft, confirmed and void. Three data views share the work: lines and deductions
 * are children of the request view, and the status, supplier and cost type of its current row
 * decide which commands, boxes and pick lists are open. The constructor lays out the panes, while
 * the views are created on the first show, so handlers that use them rely on that having happened.
 * The three status moves ask the user, pass the request's key and shown status to the payment
 * rules, and end in afterMove, which reloads the list.
 */
#include "payments/screens/frmDarkhastCheck.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "db/Preferences.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/DateBoundFilter.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/ChequeTreasury.h"
#include "payments/screens/frmDialog.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlLog.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace payments::cheques;
using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Returns void on purpose of use: a click handler, itself void, can write "return error(...)" to
// report a problem and stop in one statement. The caller chooses only the icon; the right-to-left
// flags and the title are fixed here.
void error(const QString &text, int icon = rowkit::Prompts::Critical)
{
    mdlTemplate::MsgBox(text, icon | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

// The cheque's own data, typed for cost type 6.111 only.
const char *const kChequeBoxes[] = {"CheckNO", "CheckDate", "DarVajh", "Mablagh", "Babat"};

} // namespace

frmDarkhastCheck::frmDarkhastCheck(QWidget *parent) : ViewScreen(parent, QStringLiteral("Darkhast Chek"))
{
    setObjectName(QStringLiteral("frmDarkhastCheck"));
    setWindowTitle(QStringLiteral("درخواست چك"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    // The tab holds the request list and its panel with the status buttons
    // and the date filter; the list's navigation bar, the lines, the
    // deductions and the treasury's buttons stand below it.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget(SSTab1);
    cmdDarkhastCheckTaeed = button(page, "cmdDarkhastCheckTaeed", QStringLiteral("تاييد "));
    cmdDarkhastCheckMovaghat = button(page, "cmdDarkhastCheckMovaghat", QStringLiteral("موقت "));
    cmdDarkhastCheckEbtal = button(page, "cmdDarkhastCheckEbtal", QStringLiteral("ابطال/بستن"));
    cmdFilter = button(page, "cmdFilter", QStringLiteral("انتخاب"));
    auto *filterBox = new QLineEdit(page);
    filterBox->setObjectName(QStringLiteral("txtFromDate"));
    dateFilter = new rowkit::DateCtrl(filterBox, this);
    txtTasviehDays = new QLabel(page);
    txtTasviehDays->setObjectName(QStringLiteral("txtTasviehDays"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("از تاريخ:"), page));
    top->addWidget(filterBox);
    top->addWidget(cmdFilter);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("تعداد روز تسويه"), page));
    top->addWidget(txtTasviehDays);
    top->addWidget(cmdDarkhastCheckTaeed);
    top->addWidget(cmdDarkhastCheckMovaghat);
    top->addWidget(cmdDarkhastCheckEbtal);
    buildDocumentCommands(page, top);
    buildPrintCommands(page, top);
    auto *header = new QHBoxLayout;
    header->addWidget(GridBox(page, &picHeader, &picHeaderCommands, nullptr), 3);
    // The request's fields scroll beside its list when short of room.
    picHeaderDetails = new QWidget;
    picHeaderDetails->setObjectName(QStringLiteral("picHeaderDetails"));
    header->addWidget(screenpanes::scrolling(picHeaderDetails, Qt::Vertical, page), 2);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(top);
    pageLayout->addLayout(header, 1);
    SSTab1->addTab(page, QStringLiteral("درخواست چك"));

    picHeaderNavigation = new QWidget(this);
    cmdVaziatDarkhast = button(this, "cmdVaziatDarkhast", QStringLiteral("وضعيت درخواست"));
    auto *cheques = new QHBoxLayout;
    cheques->addWidget(picHeaderNavigation, 1);
    cheques->addWidget(cmdVaziatDarkhast);
    buildEvaluationCommands(cheques);
    auto *lower = new QHBoxLayout;
    lower->addWidget(viewFrame(QStringLiteral("fraDarkhastCheckHa"), QStringLiteral("تخصيص فاكتورها"), &picLines,
                               &picLineCommands, &picLineNavigation, this),
                     3);
    lower->addWidget(viewFrame(QStringLiteral("fraDarkhastCheckHaBes"), QStringLiteral("تخصيص كسورات"), &picDeductions,
                               &picDeductionCommands, &picDeductionNavigation, this),
                     2);

    // The requests above, the invoices and deductions of the current one
    // below, taking what is left.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(SSTab1, 1);
    upperLayout->addLayout(cheques);
    auto *below = new QWidget(this);
    // The two frames were created as children of the screen. Installing the layout that holds them
    // reparents them to this pane, so they belong to the lower part handed to headerOverGrid.
    below->setLayout(lower);
    lower->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(screenpanes::headerOverGrid(upper, below, this), 1);

    // These handlers read the data views, which do not exist yet. The buttons can be clicked only
    // once the window is shown, and the first show event runs load(), which creates the views.
    connect(cmdDarkhastCheckTaeed, &QPushButton::clicked, this, &frmDarkhastCheck::cmdDarkhastCheckTaeed_Click);
    connect(cmdDarkhastCheckMovaghat, &QPushButton::clicked, this, &frmDarkhastCheck::cmdDarkhastCheckMovaghat_Click);
    connect(cmdDarkhastCheckEbtal, &QPushButton::clicked, this, &frmDarkhastCheck::cmdDarkhastCheckEbtal_Click);
    connect(cmdVaziatDarkhast, &QPushButton::clicked, this, &frmDarkhastCheck::cmdVaziatDarkhast_Click);
    connect(cmdFilter, &QPushButton::clicked, this, &frmDarkhastCheck::cmdFilter_Click);
}

void frmDarkhastCheck::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    // Qt sends a show event again whenever a hidden window reappears, and a second load() would
    // create a second set of views in the same panes. The flag is set before the call, so a show
    // event arriving while loading cannot start it again.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// Builds the part of the filter that stays whatever dates are chosen: the current unit and, where
// the user is limited to some, the sub-units. The list passed in is overwritten, not extended, and
// ends up in the order of the question marks: the unit first, then the sub-unit values. Callers
// must append their own values after these. An empty sub-unit condition adds neither text nor
// values.
QString frmDarkhastCheck::baseCondition(QVariantList &params) const
{
    params = {QVariant::fromValue(gKelvandarSN)};
    QString base = QStringLiteral("tDarkhastCheck.KelvandarID = ?");
    QVariantList more;
    const QString subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("tDarkhastCheck.Res1f"), more);
    if (!subUnits.isEmpty()) {
        base += QStringLiteral(" AND ") + subUnits;
        params += more;
    }
    return base;
}

void frmDarkhastCheck::load()
{
    // The request view comes first because the other two take it as their parent. No view may be
    // refreshed before all three exist, and headerShown, which reads them all, must come last.
    buildHeader();
    buildLines();
    buildDeductions();
    // Seeing the treasury's state of a request takes the right to insert requests, or a super
    // user. applyEnabling does not touch this button, so the choice made here lasts while the
    // screen is open.
    const bool writer = gIsSuperUser || mdlUserspj::HasAccess(QStringLiteral("tDarkhastCheck"), rowkit::accInsert);
    cmdVaziatDarkhast->setEnabled(writer);

    // From the date last chosen (today when none) to the end of this year;
    // "انتخاب" then lifts the upper bound.
    const QString lower = FromDateSetting(objectName(), db::clockToday());
    dateFilter->SetValue(lower);
    QVariantList params;
    const QString base = baseCondition(params);
    // The upper bound is the first day of the next year and is itself excluded, so the length of
    // the last month need not be known. If the year starts at 14030101, left(4) gives 1403 and the
    // bound becomes 14040101; a request dated 14031229 or 14031230 is still listed.
    const QString nextYear = jalali::compose8(FirstDayOfYear().left(4).toInt() + 1, 1, 1);
    // The parentheses keep the unit and sub-unit condition together, so an OR inside it could not
    // let rows escape the date bounds. The values follow the question marks: those of the base
    // condition, then the lower and the upper date.
    DataViewDarkhastCheck->SetWhere(u'(' + base
                                        + QStringLiteral(") AND tDarkhastCheck.DarkhastCheckDate >= ?"
                                                         " AND tDarkhastCheck.DarkhastCheckDate < ?"),
                                    params + QVariantList{lower, nextYear});
    DataViewDarkhastCheck->Refresh();
    headerShown();
    SSTab1->setCurrentIndex(0);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DVDarkhastCheckHaBes, DataViewDarkhastCheckHa, DataViewDarkhastCheck});
}

void frmDarkhastCheck::buildHeader()
{
    DataViewDarkhastCheck = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDarkhastCheck;
    dv->Init(picHeader, picHeaderDetails, picHeaderCommands, picHeaderNavigation, 223);
    dv->SetTableName(QStringLiteral("tDarkhastCheck"));
    dv->AddJoin(QStringLiteral("tDarkhastCheck"), 3, QStringLiteral("__vw_PayOrderType"), QStringLiteral("res2f"),
                QStringLiteral("TypeID"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tDarkhastCheck")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastCheckSN"), QStringLiteral("TextBox <> Disabled"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f("DarkhastCheckSN")->SetCaption(QStringLiteral("شماره سيستم"));
    f.Add(QStringLiteral("DarkhastCheckNO"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("شماره قبض"));
    f.Add(QStringLiteral("Shomareh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره سريال"));
    rowkit::Field *date = f.Add(QStringLiteral("DarkhastCheckDate"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ درخواست چك"));
    date->SetDefaultValue(db::clockToday());
    f.Add(QStringLiteral("TaeedDate"), QStringLiteral("TextBox <> Disabled"), 2);
    // The amount can be typed unless the preference says Y. The setting is trimmed and upper-cased
    // before the comparison, so " y " counts as Y too, while a missing preference becomes an empty
    // text and leaves the box open.
    rowkit::Field *amount = f.Add(QStringLiteral("DarkhastCheckMablagh"),
                                  db::preferences::text(gMainConnection->db(), QStringLiteral("AutoTotalChequePrice"))
                                              .value_or(QString())
                                              .trimmed()
                                              .toUpper()
                                          == QLatin1String("Y")
                                      ? QStringLiteral("TextBox <Disabled>")
                                      : QStringLiteral("TextBox"));
    amount->SetCaption(QStringLiteral("مبلغ ريالي درخواست چك"));
    amount->SetDefaultValue(0);
    amount->SetFormat(QStringLiteral("#,#"));
    rowkit::Field *cost = f.Add(QStringLiteral("HazinehID->tHazineh.Sharh"), QStringLiteral("DataCombo"));
    cost->SetCaption(QStringLiteral("نوع پرداخت"));
    cost->SetComboWhereCondition(costTypeCondition());
    rowkit::Field *supplier = f.Add(QStringLiteral("PeymankarID->tPeymankar.Sharh"), QStringLiteral("DataCombo"));
    supplier->SetCaption(QStringLiteral("جهت تامين كننده"));
    supplier->SetComboWhereCondition(supplierCondition());
    f.Add(QStringLiteral("NiazDate"), QStringLiteral("TextBox"), 3)->SetCaption(QStringLiteral("تاريخ نياز چك"));
    // The cheque's own data is typed for cost type 6.111 only.
    f.Add(QStringLiteral("CheckNO"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره چك"));
    f.Add(QStringLiteral("PayCode"), QStringLiteral("TextBox <Disabled>"), 1);
    f.Add(QStringLiteral("CheckDate"), QStringLiteral("TextBox"), 3)->SetCaption(QStringLiteral("تاريخ چك"));
    rowkit::Field *cheque = f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"), 1);
    cheque->SetCaption(QStringLiteral("مبلغ چك"));
    cheque->SetFormat(QStringLiteral("#,#"));
    f.Add(QStringLiteral("res2f->__vw_PayOrderType.TypeName"), QStringLiteral("DataCombo"), 1)
        ->SetCaption(QStringLiteral("نوع دستور"));
    f.Add(QStringLiteral("DarVajh"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("در وجه"));
    f.Add(QStringLiteral("Babat"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("بابت"));
    rowkit::Field *status = f.Add(QStringLiteral("Vaziyat"),
                                  QStringLiteral("Frame(موقت , تاييد  , رزرو3 , تصويب شده , رزرو2 , باطل )<DISABLED>"));
    status->SetCaption(QStringLiteral("وضعيت"));
    // Options are counted from 1, so the stored status is the position in the caption list: the
    // first caption stands for 1 and the last for 6. The reserved captions hold their places;
    // removing or reordering one would show stored requests under the wrong status.
    status->SetOptionBase(1);
    status->SetDefaultValue(int(Draft));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"), 1)->SetCaption(QStringLiteral("توضيحات"));
    // New requests carry the current unit, the same value baseCondition filters on; without it a
    // request just saved would not belong to the list it was entered in.
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    rowkit::Field *subUnit = f.Add(QStringLiteral("Res1f"), QString(), 1);
    // A sub-unit is filled in only when the user sees exactly one. With none or several there is
    // no single right choice, so the field gets no default.
    if (const QStringList codes = mdlUserspj::VisibleSubUnitCodes(); codes.size() == 1)
        subUnit->SetDefaultValue(codes.first());
    f.Add(QStringLiteral("res3f"), QStringLiteral("TextBox <Disabled>"), 1)
        ->SetCaption(QStringLiteral("دليل ابطال/بستن"));
    f.Add(QStringLiteral("res5f"), QStringLiteral("TextBox <> Disabled"), 2)->SetCaption(QStringLiteral("تاريخ ابطال"));
    // Every write of a request goes to the activity log with its key and
    // cheque number.
    mdlLog::WatchDataView(dv, QStringLiteral("DarkhastCheckSN"), QStringLiteral("CheckNo"));
    // activated is sent for a choice made by the user, not when code sets the box. Moving to
    // another request therefore does not clear its cheque data, whereas choosing a cost type does.
    // The new type is read from the box, since the choice has not been saved to the current record
    // yet.
    if (auto *costBox = qobject_cast<QComboBox *>(cost->Component()))
        connect(costBox, QOverload<int>::of(&QComboBox::activated), this, [this, costBox](int) {
            // A new cost type starts the cheque's own data afresh.
            for (const char *name : kChequeBoxes)
                DataViewDarkhastCheck->Fields()(QString::fromLatin1(name))->SetValue(QVariant());
            chequeBoxesFor(Key::fromVariantOrZero(costBox->currentData()));
        });
    // Leaving the supplier box shows his settlement days at the request's
    // date.
    dbcPeymankarID = qobject_cast<QComboBox *>(supplier->Component());
    // Two events lead to showSettlementDays: a choice from the list updates the label at once, and
    // the event filter updates it when focus leaves the box. A field without a combo box gives
    // null here, and both are skipped.
    if (dbcPeymankarID) {
        dbcPeymankarID->installEventFilter(this);
        connect(dbcPeymankarID, QOverload<int>::of(&QComboBox::activated), this, [this](int) { showSettlementDays(); });
    }
    // headerShown also uses the line and deduction views, which are built after this connection is
    // made. That is why the request view must not be filled before load() has built all three.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { headerShown(); });
    // Printing is taken over here: the view is told to leave out its own action for this click,
    // and printRequest runs in its place. Other commands pass through unchanged.
    connect(dv, &CXDataView::CommandClick, this, [this, dv](int command, bool &) {
        if (command == rowkit::cmdPrint) {
            dv->IgnoreDefaultAction();
            printRequest();
        }
    });
    // A command can switch the view between browsing, adding and editing, so buttons and cheque
    // boxes are worked out again after each one. applyEnabling follows the container call and so
    // has the last word on the buttons it sets. The cost type comes from the current record here;
    // while the user edits, the cost box's own handler passes the new choice.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) {
        ClsManiFest::ChangeCtlContainer_DataView(this);
        applyEnabling();
        chequeBoxesFor(Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"HazinehID")));
    });
}

void frmDarkhastCheck::buildLines()
{
    DataViewDarkhastCheckHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewDarkhastCheckHa;
    // No details pane is given, because lines are typed in the grid itself, as SetEditInGrid
    // states below. The deductions are set up in the same way.
    dv->Init(picLines, nullptr, picLineCommands, picLineNavigation, 79);
    dv->SetTableName(QStringLiteral("tDarkhastCheckHa"));
    dv->SetParent(DataViewDarkhastCheck);
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tDarkhastCheckHa")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("DarkhastCheckID"), QString(), 1);
    rowkit::Field *contract =
        f.Add(QStringLiteral("GharardadID->vw_Gharardads_For_DarkhastCheck.GharardadNoName AS GharardadNoName"),
              QStringLiteral("DataCombo"), 1);
    contract->SetCaption(QStringLiteral("قرارداد"));
    rowkit::Field *invoice = f.Add(QStringLiteral("FactorID->vw_Factors_For_DarkhastCheck.FactorNoName AS Factor"),
                                   QStringLiteral("DataCombo"));
    invoice->SetCaption(QStringLiteral("فاكتور"));
    rowkit::Field *amount = f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"));
    amount->SetCaption(QStringLiteral("مبلغ "));
    amount->SetFormat(QStringLiteral("#,#"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    dbcGharardadID = qobject_cast<QComboBox *>(contract->Component());
    dbcFactorID = qobject_cast<QComboBox *>(invoice->Component());
    // The flag tells documentChosen which of the two boxes was used: true for the invoice, false
    // for the contract.
    if (dbcFactorID)
        connect(dbcFactorID, QOverload<int>::of(&QComboBox::activated), this, [this](int) { documentChosen(true); });
    if (dbcGharardadID)
        connect(dbcGharardadID, QOverload<int>::of(&QComboBox::activated), this,
                [this](int) { documentChosen(false); });
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { bindPickLists(); });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        // A missing supplier brings a message but does not undo the command, which has already run
        // when this handler is called. The pick lists are then built with an empty supplier key.
        if (command == rowkit::cmdNew
            && !Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"PeymankarID")).isValid())
            mdlTemplate::MsgBox(QStringLiteral("نام پيمانكار طرف چك ثبت نشده است"), MsgBoxRight | MsgBoxRtlReading);
        // Both lists depend on the line being worked on, so they are rebuilt when a line is
        // started or opened for editing.
        if (command == rowkit::cmdNew || command == rowkit::cmdEdit)
            bindPickLists();
        // The request's amount follows its lines on the server.
        if (command == rowkit::cmdSave || command == rowkit::cmdDelete)
            DataViewDarkhastCheck->FetchCurRecord();
    });
}

void frmDarkhastCheck::buildDeductions()
{
    DVDarkhastCheckHaBes = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVDarkhastCheckHaBes;
    dv->Init(picDeductions, nullptr, picDeductionCommands, picDeductionNavigation, 79);
    dv->SetTableName(QStringLiteral("tDarkhastCheckHaBes"));
    dv->SetParent(DataViewDarkhastCheck);
    dv->SetEditInGrid(true);
    // New deductions are inserted through this stored procedure; no procedure is named here for
    // updates and deletes.
    dv->SetInsertSPName(QStringLiteral("SP_tDarkhastCheckHaBes_Insert"));
    // Whoever works on the screen sets deductions against a draft.
    dv->SetAccessRight(rowkit::accView | rowkit::accInsert | rowkit::accUpdate | rowkit::accDelete);
    dv->AddJoin(QStringLiteral("tDarkhastCheckHaBes"), 3, QStringLiteral("VW_Asnad_Reject"), QStringLiteral("SanadID"),
                QStringLiteral("SanadSN"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastCheckHaBesSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("DarkhastCheckID"), QString(), 1);
    f.Add(QStringLiteral("kosooratID->tKosooratType.KosooratDesc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع كسورات"));
    rowkit::Field *document =
        f.Add(QStringLiteral("SanadID->VW_Asnad_Reject.Shomareh AS Shomareh"), QStringLiteral("DataCombo"));
    document->SetCaption(QStringLiteral("شماره سند"));
    // The amount cannot be typed. documentPriced fills it in when a document is chosen.
    rowkit::Field *amount = f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox <Disabled>"));
    amount->SetCaption(QStringLiteral("مبلغ"));
    amount->SetFormat(QStringLiteral("#,#"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // The documents are offered once the kind is chosen, and priced on the
    // server when one is.
    dbcSanadID = qobject_cast<QComboBox *>(document->Component());
    if (dbcSanadID) {
        // The filter lets bindDocuments refill the list on entering the box. The list depends on
        // the kind in the same row, which may have changed since the box was last used.
        dbcSanadID->installEventFilter(this);
        connect(dbcSanadID, QOverload<int>::of(&QComboBox::activated), this, [this](int) { documentPriced(); });
    }
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        // The request is read again because a saved or deleted deduction may have changed it on
        // the server, as with the lines.
        if (command == rowkit::cmdSave || command == rowkit::cmdDelete)
            DataViewDarkhastCheck->FetchCurRecord();
    });
}

// Gives the status of the current request, or 0 when the list is empty. A status that is null or
// not a number also ends up as 0, through fromVariantOrZero. The click handlers take 0 as "nothing
// to act on" and stop before asking anything.
int frmDarkhastCheck::shownStatus() const
{
    if (!DataViewDarkhastCheck->HasRows())
        return 0;
    return int(Decimal::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"Vaziyat")).wholePart());
}

// Both cases only add work to a focus change. The event still goes on to the base class, so the
// boxes keep their normal focus behaviour.
bool frmDarkhastCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == dbcSanadID)
        bindDocuments();
    if (event->type() == QEvent::FocusOut && watched == dbcPeymankarID)
        showSettlementDays();
    return ViewScreen::eventFilter(watched, event);
}

// Brings everything that depends on the current request into line with it. It runs when the view
// fills its details and again after loading, filtering and a status move, because those can leave
// another row current, or none, and the buttons must follow in that case too.
void frmDarkhastCheck::headerShown()
{
    applyEnabling();
    chequeBoxesFor(Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"HazinehID")));
    bindPickLists();
    showSettlementDays();
}

// The settlement days of the supplier in the box, at the date in the date
// box: what is being typed, or the row shown.
void frmDarkhastCheck::showSettlementDays()
{
    rowkit::FieldCollection &f = DataViewDarkhastCheck->Fields();
    const Key supplier = Key::fromVariantOrZero(f(QStringLiteral("PeymankarID"))->Value());
    const QString date = f(QStringLiteral("DarkhastCheckDate"))->Value().toString().trimmed();
    // With an empty list there is no row, yet a first request may be under entry, hence the test
    // for the new state. Without a request or a supplier the label is cleared, so the days of the
    // previous supplier do not stay on screen.
    const bool row = DataViewDarkhastCheck->HasRows() || DataViewDarkhastCheck->State() == rowkit::stNew;
    txtTasviehDays->setText(
        row && supplier.isValid() ? QString::number(settlementDays(gMainConnection->db(), supplier, date)) : QString());
}

// Opens or closes the five cheque boxes. The rule lies in chequeBoxes, which takes three facts:
// whether a request is being added or edited, its cost type, and whether this unit is the one
// named in the preference. Its answer has two flags, one for "Babat" and one shared by the other
// four boxes. The cost type is a parameter because it may come from the saved record or from a
// choice not yet saved.
void frmDarkhastCheck::chequeBoxesFor(Key costType)
{
    const bool editing =
        DataViewDarkhastCheck->State() == rowkit::stNew || DataViewDarkhastCheck->State() == rowkit::stEdit;
    const QString purposeUnit =
        db::preferences::text(gMainConnection->db(), QStringLiteral("KelKarpardaziID")).value_or(QString());
    // A preference that is missing or does not parse as a key gives an empty optional, which is
    // unequal to every unit, so the comparison is simply false.
    const ChequeBoxes b = chequeBoxes(editing, costType, Key::parse(purposeUnit.trimmed()) == gKelvandarSN);
    for (const char *name : kChequeBoxes) {
        const bool purpose = qstrcmp(name, "Babat") == 0;
        if (QWidget *box = DataViewDarkhastCheck->Fields()(QString::fromLatin1(name))->Component())
            box->setEnabled(purpose ? b.purpose : b.typed);
    }
}

// Sets the commands from the request's status and the user's rights, which are fetched anew on
// each call. It must run after whatever changes the row or its status, or the buttons would still
// speak for the previous one. The request view's own New command is not touched, so an empty list
// does not close it here.
void frmDarkhastCheck::applyEnabling()
{
    const Enabling e = enablingAt(shownStatus(), rightsOf(gMainConnection->db(), gMainConnection->db().session()));
    // Without a current request each command below is switched off, whatever the rules give for
    // status 0.
    const bool none = !DataViewDarkhastCheck->HasRows();
    DataViewDarkhastCheck->SetCommandEnabled(rowkit::cmdEdit, !none && e.headerEdit);
    DataViewDarkhastCheck->SetCommandEnabled(rowkit::cmdDelete, !none && e.headerDelete);
    DataViewDarkhastCheck->SetCommandEnabled(rowkit::cmdPrint, !none && e.headerPrint);
    DataViewDarkhastCheckHa->SetCommandEnabled(rowkit::cmdNew, !none && e.linesNew);
    DataViewDarkhastCheckHa->SetCommandEnabled(rowkit::cmdEdit, !none && e.linesEdit);
    DataViewDarkhastCheckHa->SetCommandEnabled(rowkit::cmdDelete, !none && e.linesDelete);
    // One flag governs adding, editing and deleting deductions alike, whereas the lines have a
    // separate flag for each.
    for (int command : {int(rowkit::cmdNew), int(rowkit::cmdEdit), int(rowkit::cmdDelete)})
        DVDarkhastCheckHaBes->SetCommandEnabled(command, !none && e.deductionsNew);
    cmdDarkhastCheckTaeed->setEnabled(!none && e.confirm);
    cmdDarkhastCheckMovaghat->setEnabled(!none && e.toDraft);
    cmdDarkhastCheckEbtal->setEnabled(!none && e.toVoid);
    cmdSanad->setEnabled(!none && e.accountingDocument);
    cmdPrintKholase->setEnabled(!none && e.printSummary);
    cmdPrintAllFactors->setEnabled(!none && e.printInvoices);
}

// Rebuilds the invoice and contract lists from the supplier of the current request and the
// documents already on the current line. It is called when either row changes and when a line is
// started or edited. The supplier is taken from the request's record, not from its box, so a
// supplier still being typed has no effect here.
void frmDarkhastCheck::bindPickLists()
{
    const Key supplier = Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"PeymankarID"));
    const rowkit::Record line = DataViewDarkhastCheckHa->CurrentRecord();
    // Each query fills its own parameter list, since the two are bound separately to different
    // boxes.
    QVariantList invoiceParams, contractParams;
    const QString invoices = invoicePickList(supplier, Key::fromVariantOrZero(line.value(u"FactorID")), invoiceParams);
    const QString contracts =
        contractPickList(supplier, Key::fromVariantOrZero(line.value(u"GharardadID")), contractParams);
    if (dbcFactorID)
        gMainConnection->BindComponent(dbcFactorID, invoices, QStringLiteral("FactorSN"),
                                       QStringLiteral("FactorNoName"), invoiceParams);
    if (dbcGharardadID)
        gMainConnection->BindComponent(dbcGharardadID, contracts, QStringLiteral("GharardadSN"),
                                       QStringLiteral("GharardadNoName"), contractParams);
}

// The documents of the row's kind that the request's supplier may have
// deducted: without a kind the list stays as it was.
void frmDarkhastCheck::bindDocuments()
{
    if (!dbcSanadID)
        return;
    const Key kind = Key::fromVariantOrZero(DVDarkhastCheckHaBes->Fields()(QStringLiteral("kosooratID"))->Value());
    if (!kind.isValid()) {
        mdlTemplate::MsgBox(QStringLiteral("نوع كسورات را انتخاب نماييد"), MsgBoxRight | MsgBoxRtlReading);
        return;
    }
    const Key supplier = Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"PeymankarID"));
    // A stored deduction passes its own key, so the query can tell it from the others. A new row
    // has nothing stored yet and passes an empty key instead.
    const Key own = DVDarkhastCheckHaBes->State() == rowkit::stNew
        ? Key()
        : Key::fromVariantOrZero(DVDarkhastCheckHaBes->CurrentRecord().value(u"DarkhastCheckHaBesSN"));
    // Binding refills the box, so the chosen document is remembered first. Its value is kept
    // rather than its index, because the same document may stand at another position in the new
    // list.
    const QVariant current = dbcSanadID->currentData();
    QVariantList params;
    const QString list = documentPickList(kind, supplier, own, params);
    gMainConnection->BindComponent(dbcSanadID, list, QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), params);
    dbcSanadID->setCurrentIndex(rowkit::ComboSearch::indexOfValue(dbcSanadID, current));
}

// A document chosen: its rial value, as the server computes it, is the
// deduction's amount.
void frmDarkhastCheck::documentPriced()
{
    // Without a chosen document there is nothing to price, and the amount stays as it is.
    if (!dbcSanadID || dbcSanadID->currentIndex() < 0)
        return;
    rowkit::FieldCollection &f = DVDarkhastCheckHaBes->Fields();
    const auto value =
        documentRialValue(gMainConnection->db(), Key::fromVariantOrZero(f(QStringLiteral("kosooratID"))->Value()),
                          Key::fromVariantOrZero(dbcSanadID->currentData()));
    // When the server returns no value, the default amount replaces the old one; otherwise the
    // price of the document chosen before would remain beside the new one.
    f(QStringLiteral("Mablagh"))->SetValue(QVariant::fromValue(value.value_or(Decimal())));
}

// An invoice or contract chosen: the other box is left alone and the
// amount proposed is what is still free of it.
void frmDarkhastCheck::documentChosen(bool invoice)
{
    QComboBox *chosen = invoice ? dbcFactorID : dbcGharardadID;
    QComboBox *other = invoice ? dbcGharardadID : dbcFactorID;
    // An index of -1 means nothing is chosen. In that case the other box is opened again and the
    // amount is left alone.
    const bool picked = chosen && chosen->currentIndex() >= 0;
    if (other)
        other->setEnabled(!picked);
    if (!picked)
        return;
    // Exactly one of the two document keys is filled: an invoice goes in as (key, empty) and a
    // contract as (empty, key). The line's own key goes along, so the calculation knows which line
    // is asking.
    const Key key = Key::fromVariantOrZero(chosen->currentData());
    const auto r =
        remainderOf(gMainConnection->db(), invoice ? key : Key(), invoice ? Key() : key,
                    Key::fromVariantOrZero(DataViewDarkhastCheckHa->CurrentRecord().value(u"DarkhastCheckHaSN")));
    // Without a result no amount is proposed, and what is in the box stays. A proposal is only set
    // in the field; saving the line remains up to the user.
    if (r)
        DataViewDarkhastCheckHa->Fields()(QStringLiteral("Mablagh"))->SetValue(QVariant::fromValue(r->remainder));
}

// Common end of the three status moves. A message is shown only for a move that failed and has a
// text to show. The list is reloaded after a failure as well, so the screen shows the stored
// status and not the one the user started from.
void frmDarkhastCheck::afterMove(bool ok, const QString &message)
{
    if (!ok && !message.isEmpty())
        error(message);
    // The key has to be taken before the refresh, which may change the current row, and is then
    // used to return to the same request. headerShown comes last, so the buttons follow the row
    // finally selected.
    const QString current = DataViewDarkhastCheck->CurrentKey();
    DataViewDarkhastCheck->Refresh();
    DataViewDarkhastCheck->SetCurrentKey(current);
    headerShown();
}

void frmDarkhastCheck::cmdDarkhastCheckTaeed_Click()
{
    // No request is shown, so there is nothing to confirm.
    if (shownStatus() == 0)
        return;
    // An edit not yet saved is saved or dropped first.
    for (CXDataView *dv : {DataViewDarkhastCheck, DataViewDarkhastCheckHa, DVDarkhastCheckHaBes})
        if (dv->State() != rowkit::stBrowse)
            return;
    const rowkit::Record row = DataViewDarkhastCheck->CurrentRecord();
    const bool noLines = !DataViewDarkhastCheckHa->HasRows();
    // A request without lines can go on only if its cost type is the one that needs none. Calling
    // value() relies on the constant being a well-formed key; a text that does not parse would
    // throw here.
    if (noLines && Key::fromVariantOrZero(row.value(u"HazinehID")) != Key::parse(kNoLinesCostType).value())
        return error(QStringLiteral("رديفهاي درخواست خالي است !"));
    // Dates written as year, month and day in fixed width compare correctly as text. With today at
    // 14030510, a need date of 14030509 is refused and 14030510 passes, because the test is
    // strict. The second check applies the same rule against the request's date. An empty need
    // date skips both.
    const QString need = row.value(u"NiazDate").toString().trimmed();
    if (!need.isEmpty() && need < db::clockToday())
        return error(QStringLiteral("تاريخ نياز چک از تاريخ روز قديمي تر است"));
    if (!need.isEmpty() && need < row.value(u"DarkhastCheckDate").toString().trimmed())
        return error(QStringLiteral("تاريخ نياز چک از تاريخ درخواست قديمي تر است"));
    // The second button, No, is the default, so pressing Enter by habit does not confirm the
    // request. The other two moves ask in the same way.
    if (mdlTemplate::MsgBox(QStringLiteral("تاييد گردد؟"),
                            rowkit::Prompts::YesNo | rowkit::Prompts::DefaultButton2 | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("تاييد"))
        != rowkit::Prompts::IdYes)
        return;
    db::Database &main = gMainConnection->db();
    // The key comes from the row read before the question was asked, the same row the checks above
    // were made on. The outcome is not judged here; afterMove handles success and failure alike.
    const Outcome o = confirm(main, Key::fromVariantOrZero(row.value(u"DarkhastCheckSN")), shownStatus(),
                              siteOpener(main, mdlUserspj::GetDefaultServer()));
    afterMove(o.ok, o.message);
}

void frmDarkhastCheck::cmdDarkhastCheckMovaghat_Click()
{
    if (shownStatus() == 0)
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("موقت گردد؟"),
                            rowkit::Prompts::YesNo | rowkit::Prompts::DefaultButton2 | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"))
        != rowkit::Prompts::IdYes)
        return;
    // Lines and dates, which are checked before confirming, play no part in this handler: the key
    // and the shown status go straight to toDraft, whose outcome decides what afterMove reports.
    db::Database &main = gMainConnection->db();
    const Outcome o =
        toDraft(main, Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN")),
                shownStatus(), siteOpener(main, mdlUserspj::GetDefaultServer()));
    afterMove(o.ok, o.message);
}

void frmDarkhastCheck::cmdDarkhastCheckEbtal_Click()
{
    if (shownStatus() == 0)
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("آيا مطمئن هستيد كه اين درخواست چك ابطال گردد؟"),
                            rowkit::Prompts::YesNo | rowkit::Prompts::DefaultButton2 | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("تاييد"))
        != rowkit::Prompts::IdYes)
        return;
    db::Database &main = gMainConnection->db();
    frmDialog dialog(this);
    dialog.lblCaption->setText(QStringLiteral("دليل ابطال"));
    dialog.setWindowTitle(QStringLiteral("لطفاً دلايل ابطال اين درخواست چك را وارد نماييد"));
    QStringList reasons;
    // The list of reasons is read afresh for each void and must be handed to the dialog before
    // ask() opens it. Only the descriptions are passed on, so the reason is kept as text, not as a
    // key.
    const db::RecordSet rs =
        main.query(QStringLiteral("SELECT EbtalID, EbtalDesc FROM vw_khazaneh_PayOrderEbtal ORDER BY EbtalDesc"));
    for (int i = 0; i < rs.rowCount(); ++i)
        reasons << rs.text(i, u"EbtalDesc");
    dialog.SetEntries(reasons);
    const QString reason = dialog.ask();
    // A blank reason, spaces included, ends the action before toVoid is called, so the request
    // keeps its status. Trimming serves this test only; toVoid receives the text as it was
    // returned.
    if (reason.trimmed().isEmpty()) {
        mdlTemplate::MsgBox(QStringLiteral("دليل ابطال وارد نشده"),
                            rowkit::Prompts::Exclamation | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("اخطار"));
        return;
    }
    const Outcome o =
        toVoid(main, Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN")),
               shownStatus(), reason, siteOpener(main, mdlUserspj::GetDefaultServer()));
    afterMove(o.ok, o.message);
}

void frmDarkhastCheck::cmdVaziatDarkhast_Click()
{
    if (shownStatus() == 0)
        return;
    // Here the state is only reported, so no reload follows as it does after the status moves. The
    // warning flag chooses between the exclamation and the information icon, while text and title
    // come ready from treasuryState.
    const TreasuryState s =
        treasuryState(gMainConnection->db(),
                      Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN")));
    mdlTemplate::MsgBox(s.text,
                        (s.warning ? rowkit::Prompts::Exclamation : rowkit::Prompts::Information) | MsgBoxRight
                            | MsgBoxRtlReading,
                        s.title);
}

void frmDarkhastCheck::cmdFilter_Click()
{
    QVariantList params;
    // The base condition is built again and passed along, so a new date cannot widen the list
    // beyond the user's unit and sub-units.
    const QString base = baseCondition(params);
    // The object name is also the one load() passes to FromDateSetting, which is how the date
    // chosen here is found when the screen is next opened. The two calls must keep using the same
    // name.
    SetFromDateFilter(*DataViewDarkhastCheck, *dateFilter, QStringLiteral("DarkhastCheckDate"), base, objectName(),
                      params);
    // The filter may leave a different request current or none at all, so buttons, pick lists and
    // settlement days are brought up to date.
    headerShown();
}

KEL_REGISTER_SCREEN(frmDarkhastCheck);
