/*
 * Edits petty-cash settlements in a header view and the invoices gathered by the current one in a
 * child view. The constructor lays out the widgets, then buildHeader and buildInvoices attach a
 * data view to them, in that order. Whenever a header record is filled in, headerShown works out
 * afresh what may be done with it and with its lines. Saving passes through headerCommand, which
 * can cancel it, while cmdNahaei_Click changes the status by a stored procedure and then reloads
 * the record. bindInvoices refills the invoice combo while keeping its selection.
 */
#include "invoices/screens/frmTankhah.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "invoices/Settlements.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace rowkit::Prompts;
using invoices::settlements::Final;

frmTankhah::frmTankhah(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmTankhah"));
    setWindowTitle(QStringLiteral("اطلاعات تنخواه"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    QWidget *grid = nullptr, *commands = nullptr, *navigation = nullptr;
    auto *top = new QHBoxLayout;
    top->addWidget(GridBox(this, &grid, &commands, &navigation), 3);
    auto *panel = new QVBoxLayout;
    auto *fields = new QWidget(this);
    panel->addWidget(fields, 1);
    fraVaziyat = new QGroupBox(QStringLiteral("وضعيت"), this);
    fraVaziyat->setObjectName(QStringLiteral("fraVaziyat"));
    auto *options = new QHBoxLayout(fraVaziyat);
    // The order of the captions carries meaning: the group is bound to Vaziyat with an option base
    // of 1, so the buttons count from 1 in this order. Inserting or moving a caption would change
    // which status a stored number shows.
    for (const QString &caption : {QStringLiteral("موقت"), QStringLiteral("تاييد شده"), QStringLiteral("رزرو3"),
                                   QStringLiteral("نهايي"), QStringLiteral("رزرو2"), QStringLiteral("باطل شده")})
        options->addWidget(new QRadioButton(caption, fraVaziyat));
    panel->addWidget(fraVaziyat);
    cmdNahaei = new QPushButton(QStringLiteral("نهايي گردد"), this);
    cmdNahaei->setObjectName(QStringLiteral("cmdNahaei"));
    panel->addWidget(cmdNahaei, 0, Qt::AlignLeading);
    top->addLayout(panel, 2);
    layout->addLayout(top, 3);
    QWidget *invoiceGrid = nullptr, *invoiceCommands = nullptr, *invoiceNavigation = nullptr;
    layout->addWidget(viewFrame(QStringLiteral("fraTankhahHa"), QStringLiteral("فاکتورهاي تنخواه"), &invoiceGrid,
                                &invoiceCommands, &invoiceNavigation, this),
                      2);
    // Without a connection the screen keeps its bare layout. The data views stay null, and the
    // button is not connected to the slot that uses them.
    if (!gMainConnection)
        return;
    // The header view must exist first, as buildInvoices hands it to its own view as the parent.
    buildHeader(grid, fields, commands, navigation);
    buildInvoices(invoiceGrid, invoiceCommands, invoiceNavigation);
    connect(cmdNahaei, &QPushButton::clicked, this, &frmTankhah::cmdNahaei_Click);
    DataViewTankhah->Refresh();
    // Called directly as well as from the signal, so the button and the rights are set even if the
    // refresh filled in no record.
    headerShown();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    // The child view is listed ahead of its parent.
    EndsViews({DataViewTankhahHa, DataViewTankhah});
}

void frmTankhah::buildHeader(QWidget *grid, QWidget *fields, QWidget *commands, QWidget *navigation)
{
    DataViewTankhah = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewTankhah;
    dv->Init(grid, fields, commands, navigation, 143);
    dv->SetTableName(QStringLiteral("tTankhah"));
    dv->SetNewKeyFraction(gIdentifier);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tTankhah")));
    // The list is limited to the current unit, and the KelvandarID field below defaults to the
    // same unit, so a newly added settlement falls within the list.
    dv->SetWhere(QStringLiteral("tTankhah.KelvandarID = ?"), {QVariant::fromValue(gKelvandarSN)});
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TankhahSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("TankhahNo"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره تنخواه"));
    f.Add(QStringLiteral("TankhahDate"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ تنخواه"));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    // Bound to the group box built in the constructor rather than to a control named by type, so
    // fraVaziyat has to exist before this runs.
    rowkit::Field *status = f.Add(QStringLiteral("Vaziyat"), fraVaziyat);
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(1);
    status->SetDefaultValue(int(invoices::settlements::Temporary));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // The handler gets cancel by reference, which is how the date check in headerCommand stops a
    // save.
    connect(dv, &CXDataView::CommandClick, this, &frmTankhah::headerCommand);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { headerShown(); });
}

void frmTankhah::buildInvoices(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewTankhahHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewTankhahHa;
    // The list of a final settlement is printed from its command bar.
    dv->Init(grid, nullptr, commands, navigation, 95 | 128);
    dv->SetTableName(QStringLiteral("tTankhahHa"));
    dv->SetParent(DataViewTankhah);
    dv->SetEditInGrid(true);
    dv->SetNewKeyFraction(gIdentifier);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tTankhahHa")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TankhahHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("TankhahID"), QString(), 1);
    rowkit::Field *invoice =
        f.Add(QStringLiteral("FactorID->tFactor.FactorNO AS FactorNO"), QStringLiteral("DataCombo"));
    invoice->SetCaption(QStringLiteral("فاكتور"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // The cast gives null if the field's component is not a combo box, and bindInvoices then
    // returns without doing anything.
    dbcFactorID = qobject_cast<QComboBox *>(invoice->Component());
    // Other components leave early and keep the view's default binding. For the invoice combo the
    // default is switched off first, since its list needs the unit's own condition and a combined
    // caption.
    connect(dv, &CXDataView::BindDBComponent, this, [this](QWidget *component) {
        if (component != dbcFactorID)
            return;
        DataViewTankhahHa->IgnoreDefaultAction();
        bindInvoices();
    });
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { bindInvoices(); });
}

// Every final invoice of the unit in the purchase and petty-cash families,
// as its number, " - " and its supplier's name.
void frmTankhah::bindInvoices()
{
    if (!dbcFactorID)
        return;
    const invoices::Fragment offered = invoices::settlements::offeredInvoices(gKelvandarSN, QStringLiteral("tFactor"));
    // The selected value is taken before the list is replaced and looked up again afterwards,
    // because refilling the combo would otherwise lose the selection. An index would not do, as
    // the same invoice may stand at another position in the new list.
    const QVariant current = dbcFactorID->currentData();
    // The inner join leaves out invoices without a matching supplier row. COALESCE keeps the
    // caption from turning NULL as a whole when the number or the name is missing.
    gMainConnection->BindComponent(
        dbcFactorID,
        QStringLiteral(
            "SELECT tFactor.FactorSN, COALESCE(tFactor.FactorNO, '') || ' - ' || COALESCE(tPeymankar.Sharh, '')"
            " AS FactorNoSharh FROM tFactor INNER JOIN tPeymankar ON tFactor.SaderKonandehID = tPeymankar.PeymankarSN"
            " WHERE %1 ORDER BY tFactor.FactorNO")
            .arg(offered.text),
        QStringLiteral("FactorSN"), QStringLiteral("FactorNoSharh"), offered.params);
    dbcFactorID->setCurrentIndex(rowkit::ComboSearch::indexOfValue(dbcFactorID, current));
}

void frmTankhah::headerCommand(int command, bool &cancel)
{
    if (command != rowkit::cmdSave)
        return;
    const QVariant date = DataViewTankhah->Fields()(QStringLiteral("TankhahDate"))->Value();
    // Dates are compared as text, which works as year, month and day stand in that order with
    // fixed widths: 14030518 is greater than 14030517 and is refused, while today's own date
    // passes. An empty date sorts before any other text and is not stopped here.
    if (date.toString().trimmed() > Date_Module::TodayShamsi(QStringLiteral("LONG"))) {
        mdlTemplate::MsgBox(QStringLiteral("تاريخ تنخواه از تاريخ روز جلوتر است."),
                            Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
        cancel = true;
    }
}

// A final settlement is read only but for the super user, and only then
// are its invoices printed; otherwise the rights on each table decide.
void frmTankhah::headerShown()
{
    // The row test comes first, so that the current record is read only when there is one. An
    // empty list counts as not final.
    const bool any = DataViewTankhah->HasRows();
    const bool final = any && DataViewTankhah->CurrentRecord().value(u"Vaziyat").toInt() == Final;
    // The rights are looked up anew on each call instead of being read back from the views. The
    // views may still hold the reduced set of a final settlement, and masking that again would
    // never bring the lost rights back.
    const int header = mdlUserspj::GetAccessRight(QStringLiteral("tTankhah"));
    const int lines = mdlUserspj::GetAccessRight(QStringLiteral("tTankhahHa"));
    cmdNahaei->setEnabled(false);
    if (final) {
        // For ordinary users a final settlement keeps viewing and inserting, so a new settlement
        // can still be started from it, while its lines keep viewing alone. A user with view,
        // insert and update rights is left with view and insert.
        DataViewTankhah->SetAccessRight(gIsSuperUser ? header : header & (rowkit::accView | rowkit::accInsert));
        DataViewTankhahHa->SetAccessRight(gIsSuperUser ? lines : lines & rowkit::accView);
    } else {
        // Needs a current row and the right to update it. In the final branch the button stays
        // disabled for the super user too.
        cmdNahaei->setEnabled(any && (header & rowkit::accUpdate));
        DataViewTankhah->SetAccessRight(header);
        DataViewTankhahHa->SetAccessRight(lines);
    }
    DataViewTankhahHa->SetCommandEnabled(rowkit::cmdPrint, final);
}

void frmTankhah::cmdNahaei_Click()
{
    if (!DataViewTankhah->HasRows())
        return;
    // The second button is the default, so pressing Enter by reflex does not finalise the
    // settlement.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا نهايي گردد ؟ "),
                            YesNo | Question | DefaultButton2 | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return;
    // The record is copied before the call, and its status as last read goes to the procedure as
    // Status beside the wanted one in Vaziyat.
    const rowkit::Record row = DataViewTankhah->CurrentRecord();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("_sp_Change_Vaziyat_Tankhah"),
                                       {{QStringLiteral("TankhahSN"), row.value(u"TankhahSN")},
                                        {QStringLiteral("Vaziyat"), int(Final)},
                                        {QStringLiteral("Status"), row.value(u"Vaziyat")}});
    // The record is read again whether or not the call succeeded, so the screen shows what is
    // stored, and headerShown then adjusts the rights to it. The error is shown last, once the
    // cursor is back to normal.
    DataViewTankhah->FetchCurRecord();
    headerShown();
    QApplication::restoreOverrideCursor();
    if (!r.ok)
        mdlTemplate::MsgBox(r.error, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

KEL_REGISTER_SCREEN(frmTankhah);
