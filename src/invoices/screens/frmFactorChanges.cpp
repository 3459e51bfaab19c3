/*
 * Edits authorisations to change an invoice's status and makes them final. Choosing an invoice
 * depends on the store and supplier: focus on the invoice combo reaches eventFilter, which calls
 * invoiceEntered to filter the list by both. Each row shown passes through rowShown, which adjusts
 * the access right to its status. cmdFinal_Click asks for confirmation, calls a stored procedure
 * for the current row and reloads. The stamp fields are added by addEntryStamps, which
 * frmCashPayment2 uses too.
 */
#include "invoices/screens/frmFactorChanges.h"

#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "invoices/FactorChanges.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

using namespace rowkit::Prompts;

void addEntryStamps(rowkit::FieldCollection &f)
{
    const QString today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    // Only the entry user and date have defaults, so a new row starts with them filled and the two
    // update fields empty. All four are disabled, so the user cannot type over them.
    f.Add(QStringLiteral("iUserid"), QStringLiteral("TextBox <Disabled>"))->SetDefaultValue(gUserID);
    f.Add(QStringLiteral("iDate"), QStringLiteral("TextBox <Disabled>"), 2)->SetDefaultValue(today);
    f.Add(QStringLiteral("uUserid"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("uDate"), QStringLiteral("TextBox <Disabled>"), 2);
}

frmFactorChanges::frmFactorChanges(QWidget *parent) : ViewScreen(parent)
{
    dvFactor = makeTableGrid(QStringLiteral("frmFactorChanges"), QStringLiteral("تغيير وضعيت فاكتورها"), 207,
                             QStringLiteral("tFactorChanges"), QStringLiteral("tFactorChanges"), picGrid, picCommands,
                             picNavigation);
    cmdFinal = new QPushButton(QStringLiteral("نهايي"), this);
    cmdFinal->setObjectName(QStringLiteral("cmdFinal"));
    // The button is placed only when the layout is a box layout; otherwise it remains a child of
    // the screen without a place in the layout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(cmdFinal, 0, Qt::AlignLeading);
    connect(cmdFinal, &QPushButton::clicked, this, &frmFactorChanges::cmdFinal_Click);

    CXDataView *dv = dvFactor;
    dv->SetNewKeyFraction(gIdentifier);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("FactorChangeId"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("KelvandarId->tKelvandar.Sharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("فروشگاه"));
    // The combos show a column of the referred row (what the view writes
    // back is its key).
    f.Add(QStringLiteral("PeymankarId->tPeymankar.Sharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("تامين كننده"));
    rowkit::Field *invoice = f.Add(QStringLiteral("FactorId->tFactor.FactorNO"), QStringLiteral("DataCombo"));
    invoice->SetCaption(QStringLiteral("فاكتور"));
    // Until a store and a supplier are chosen the list offers nothing.
    invoice->SetComboWhere(QStringLiteral("1 = 0"), {});
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2)
        ->SetDefaultValue(Date_Module::TodayShamsi(QStringLiteral("LONG")));
    rowkit::Field *status = f.Add(QStringLiteral("Status"), QStringLiteral("Frame(موقت , نهايي)"));
    status->SetCaption(QStringLiteral("وضعيت"));
    // The options count from 1 to agree with the values in invoices::changes, where Temporary is
    // the default for a new row.
    status->SetOptionBase(1);
    status->SetDefaultValue(int(invoices::changes::Temporary));
    addEntryStamps(f);
    // The combo exists only once the field has been added. If the component is not a QComboBox the
    // pointer is null, no filter is installed and the list keeps its empty condition.
    dbcFactorId = qobject_cast<QComboBox *>(invoice->Component());
    if (dbcFactorId)
        dbcFactorId->installEventFilter(this);
    // Connected before showTableGrid so that rows filled in during the first display also set the
    // rights.
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &record, bool) { rowShown(record.value(u"Status")); });
    showTableGrid(dv);
}

// A temporary authorisation carries the user's rights; a final one only
// lets new rows be added.
void frmFactorChanges::rowShown(const QVariant &status)
{
    const int rights = mdlUserspj::GetAccessRight(QStringLiteral("tFactorChanges"));
    // A null status, as on a row not yet saved, counts as temporary and keeps the full rights.
    const bool temporary = status.isNull() || status.toInt() == invoices::changes::Temporary;
    // Keeps just the lowest bit, the one for adding: rights of 7 become 1, and rights of 6 become
    // 0, so a user who may not add gains nothing. The right is read afresh for each row, so a
    // temporary row after a final one gets the full set back.
    dvFactor->SetAccessRight(temporary ? rights : (rights & 1));
}

void frmFactorChanges::invoiceEntered()
{
    rowkit::FieldCollection &f = dvFactor->Fields();
    const QVariant store = f(QStringLiteral("KelvandarId"))->Value();
    const QVariant supplier = f(QStringLiteral("PeymankarId"))->Value();
    // The store is asked for first and the method stops at the first missing value, so the user
    // sees one message at a time and the list keeps its previous condition.
    if (rowkit::isEmptyValue(store)) {
        mdlTemplate::MsgBox(QStringLiteral("فروشگاه را انتخاب نماييد"), Information | MsgBoxRight | MsgBoxRtlReading);
        return;
    }
    if (rowkit::isEmptyValue(supplier)) {
        mdlTemplate::MsgBox(QStringLiteral("تامين كننده را انتخاب نماييد"),
                            Information | MsgBoxRight | MsgBoxRtlReading);
        return;
    }
    rowkit::Field *invoice = f(QStringLiteral("FactorId"));
    // The values follow the order of the question marks, supplier before store: supplier 12 and
    // store 3 give SaderKonandehID = 12 and KelvandarID = 3. Swapping them would still run but
    // list the wrong invoices.
    invoice->SetComboWhere(QStringLiteral("tFactor.SaderKonandehID = ? AND tFactor.KelvandarID = ?"),
                           {supplier, store});
    // The list is reloaded only after the new condition is set, otherwise it would still offer the
    // old choice.
    invoice->RefreshCombo();
    invoice->Refresh();
}

void frmFactorChanges::cmdFinal_Click()
{
    const int row = dvFactor->CurrentRow();
    if (row < 0 || !dvFactor->HasRows())
        return;
    // Anything but an explicit yes, including closing the box, leaves the row untouched.
    if (mdlTemplate::MsgBox(QStringLiteral("آيا مطمئن هستيد؟"),
                            Irreversible | Exclamation | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return;
    const rowkit::Record record = dvFactor->CurrentRecord();
    // The status sent is the one in the current record, so unsaved edits are not read from the
    // fields here.
    const auto result =
        gMainConnection->CallProcedure(QStringLiteral("SP_MakeFactorChangesFinal"),
                                       {{QStringLiteral("FactorChangeId"), record.value(u"FactorChangeId")},
                                        {QStringLiteral("Status"), record.value(u"Status")}});
    if (!result.ok)
        mdlTemplate::MsgBox(result.error, Critical | MsgBoxRight | MsgBoxRtlReading);
    // Reloaded after a failure as well, so the grid shows what the database holds in either case.
    dvFactor->Refresh();
}

bool frmFactorChanges::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only reacts to the event and does not consume it: the base class still decides
    // the result, so the combo receives its focus normally.
    if (event->type() == QEvent::FocusIn && watched == dbcFactorId)
        invoiceEntered();
    return ViewScreen::eventFilter(watched, event);
}

KEL_REGISTER_SCREEN(frmFactorChanges);
