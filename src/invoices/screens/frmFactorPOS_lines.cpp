// The store invoice screen's lines: the receipt's goods with the supplier's
// price typed per line, their sums, pricing from the approved lists with
// the lines departing beyond the tolerance marked, deleting every line, the
// invoice's print; the receipt search; and the return documents of the
// cash-paid mode.

#include "invoices/screens/frmFactorPOS.h"

#include "db/NumberFormat.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "invoices/StoreInvoices.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "platform/rowkit/Values.h"
#include "reports/CReportMan.h"
#include "shell/ReportManSetup.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace rowkit::Prompts;

namespace {

const QString kSure = QStringLiteral("آيا مطمئن هستيد؟");
const QColor kDeparted(245, 170, 141);

void error(const QString &text)
{
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

// The row is a grid row with the heading rows counted in, not an index of the record, which is why
// markDepartures starts from FixedRows.
Decimal decimalAt(CXDataView *dv, const char *field, int row)
{
    return Decimal::fromVariantOrZero(dv->FieldValue(QString::fromLatin1(field), row));
}

} // namespace

// Sets up the grid of lines as a child of the invoice header. dvFactor must already exist, and the
// field definitions that contain an arrow refer to the views joined here.
void frmFactorPOS::buildLines(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    dvFactorHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvFactorHa;
    dv->Init(grid, nullptr, commands, navigation, 159);
    dv->SetTableName(QStringLiteral("tFactorHa"));
    dv->SetParent(dvFactor);
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("tFactorHa.Row"));
    dv->AddJoin(QStringLiteral("tFactorHa"), 3, QStringLiteral("vw_aKala"), QStringLiteral("KalaID"),
                QStringLiteral("KalaSN"));
    dv->AddJoin(QStringLiteral("tFactorHa"), 3, QStringLiteral("vw_aVahedeSanjesh"), QStringLiteral("VahedeSanjeshID"),
                QStringLiteral("VahedeSanjeshSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tFactorHa")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("FactorHaSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    for (const char *hidden : {"FactorID", "SefareshHaID", "DarkhasthaId"})
        f.Add(QString::fromLatin1(hidden), QString(), 1);
    f.Add(QStringLiteral("Row"), QStringLiteral("TextBox <Disabled>"))->SetCaption(QStringLiteral("رديف فاکتور"));
    f.Add(QStringLiteral("KalaID->{CAST(vw_aKala.KalaCode AS VARCHAR(30)) || ' - ' || vw_aKala.Dsc} AS Kala"),
          QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("كالا"));
    f.Add(QStringLiteral("VahedeSanjeshID->vw_aVahedeSanjesh.Dsc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("واحد سنجش"));
    // Adds one amount column with the shared thousands format. It returns the field so that a
    // caller can still change it, as the quantity and the supplier's price do.
    const auto amount = [&](const QString &definition, const QString &caption, bool editable) {
        rowkit::Field *a =
            f.Add(definition, editable ? QStringLiteral("TextBox") : QStringLiteral("TextBox <Disabled>"));
        a->SetCaption(caption);
        a->SetFormat(QStringLiteral("#,#"));
        return a;
    };
    // The quantity drops the amount format, because that pattern has no decimal places and a
    // quantity need not be a whole number.
    amount(QStringLiteral("Tedad"), QStringLiteral("تعداد"), false)->SetFormat(QString());
    amount(QStringLiteral("Fee"), QStringLiteral("قيمت واحد"), false);
    amount(QStringLiteral("DisCount"), QStringLiteral("تخفيف"), false);
    amount(QStringLiteral("vDisCount"), QStringLiteral("تخفيف كلي"), false);
    amount(QStringLiteral("Vat"), QStringLiteral("ماليات/عوارض"), true);
    // The net price is worked out in the query and not stored by this column. For 10 pieces at 500
    // with discounts of 200 and 100 and 423 of tax it gives 5000 - 200 - 100 + 423 = 5123.
    // COALESCE counts a missing amount as zero, since one null would make the whole sum null.
    amount(
        QStringLiteral("{(COALESCE(tFactorHa.Tedad, 0) * COALESCE(tFactorHa.Fee, 0)) - COALESCE(tFactorHa.DisCount, 0)"
                       " - COALESCE(tFactorHa.vDisCount, 0) + COALESCE(tFactorHa.Vat, 0)} AS Price"),
        QStringLiteral("قيمت خالص قابل پرداخت"), false);
    // Of the amount columns, just the tax and this one can be typed. A new line starts with 0 here
    // until the supplier's price is entered.
    amount(QStringLiteral("SupplierPrice"), QStringLiteral("قيمت تامين كننده"), true)->SetDefaultValue(0);
    f.Add(QStringLiteral("GharardadHaId"), QStringLiteral("TextBox <Disabled>"), gKeyFieldMode);
    for (const char *audit : {"IUserId", "IDate", "UUserId", "UDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    // Only the print command is taken over here; the other commands keep the view's own handling.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        if (command == rowkit::cmdPrint)
            printInvoice();
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // The sums under the grid are worked out again when the view reports its details filled, so
    // they follow a change of invoice.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { linesShown(); });
}

// Sets up the grid of return documents as a second child of the invoice header, each row tying one
// document to the invoice.
void frmFactorPOS::buildReturns(QWidget *grid, QWidget *commands)
{
    DVFactorReject = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DVFactorReject;
    dv->Init(grid, nullptr, commands, nullptr, 15);
    dv->SetTableName(QStringLiteral("tFactorReject"));
    dv->SetParent(dvFactor);
    dv->SetEditInGrid(true);
    dv->AddJoin(QStringLiteral("tFactorReject"), 3, QStringLiteral("VW_Asnad_Reject"), QStringLiteral("SanadId"),
                QStringLiteral("SanadSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tFactorReject")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("FactorRejectSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("FactorID"), QString(), 1);
    rowkit::Field *document =
        f.Add(QStringLiteral("SanadId->VW_Asnad_Reject.Shomareh AS Shomareh"), QStringLiteral("DataCombo"));
    document->SetCaption(QStringLiteral("شماره سند"));
    for (const char *audit : {"IUserId", "IDate", "UUserId", "UDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);
    dv->SetCommandEnabled(rowkit::cmdEdit, false);
    // The combo box is made by the field itself, so it is fetched from there and may turn out to
    // be of another kind. Its events then pass through this screen's event filter.
    dbcSanadID = qobject_cast<QComboBox *>(document->Component());
    if (dbcSanadID)
        dbcSanadID->installEventFilter(this);
}

// Fills the document list with the returns of the supplier on the current header. The list depends
// on that supplier, so it has to be bound again when the supplier changes.
void frmFactorPOS::returnEntered()
{
    const QVariant supplier = dvFactor->CurrentRecord().value(u"SaderKonandehID");
    const invoices::Fragment returns = invoices::store::supplierReturns(Key::fromVariantOrZero(supplier));
    // The condition's text and its parameters come from the same fragment and must be passed
    // together, or the placeholders and values no longer match.
    gMainConnection->BindComponent(dbcSanadID,
                                   QStringLiteral("SELECT r.SanadSN, r.Shomareh FROM VW_Asnad_Reject r WHERE ")
                                       + returns.text + QStringLiteral(" ORDER BY r.Shomareh"),
                                   QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), returns.params);
}

// Shows the four sums of the current invoice. They are asked from the database and not added up
// from the grid, so stored lines count and an edit still open in the grid does not. Without an
// invoice a default LineSums is shown.
void frmFactorPOS::linesShown()
{
    const QVariant invoice = currentInvoice();
    const invoices::LineSums s = invoice.isValid()
        ? invoices::store::sums(gMainConnection->db(), Key::fromVariantOrZero(invoice))
        : invoices::LineSums{};
    lblSumFactor->setText(NumberFormat::formatAmount(s.gross));
    lblSumDiscount->setText(NumberFormat::formatAmount(s.discount));
    lblSumVat->setText(NumberFormat::formatAmount(s.vat));
    lblSumSupplier->setText(NumberFormat::formatAmount(s.supplier));
}

// Prices the current invoice through the stored procedure, reads it again, reports the goods left
// unpriced and marks the departing lines. A failed call ends after the error message, with nothing
// marked.
void frmFactorPOS::cmdRial_Click()
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid())
        return;
    if (mdlTemplate::MsgBox(kSure, YesNo | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار")) != IdYes)
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(
        QStringLiteral("SP_MakeFactorRial_II"),
        {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), currentStatus()}});
    // This must come before markDepartures, which reads the prices from the grid and would
    // otherwise compare the old ones.
    rereadInvoice();
    if (!r.ok) {
        error(r.error);
        return;
    }
    // Unpriced is an output of a successful call. It is only a notice, and marking goes on after
    // it.
    const QString unpriced = r.output(u"Unpriced").toString();
    if (!unpriced.isEmpty())
        mdlTemplate::MsgBox(unpriced, Information | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("توجه"));
    markDepartures();
}

// Compares each line's net amount with the supplier's price and colours the lines beyond the
// tolerance, keeping their grid rows in m_marked. The check stops at the first line that has no
// departure percentage, and lines marked before it stay marked.
void frmFactorPOS::markDepartures()
{
    m_marked.clear();
    rowkit::Grid *g = dvFactorHa->Grid();
    if (!g)
        return;
    // Heading rows come first in the grid. With one fixed row and three data rows the loop runs
    // over rows 1 to 3.
    for (int row = g->FixedRows(); row < g->FixedRows() + dvFactorHa->DataRows(); ++row) {
        const Decimal supplier = decimalAt(dvFactorHa, "SupplierPrice", row);
        // The net is worked out from the same five amounts as the Price column, read from the
        // cells.
        const Decimal net =
            invoices::lineNet(decimalAt(dvFactorHa, "Tedad", row), decimalAt(dvFactorHa, "Fee", row),
                              decimalAt(dvFactorHa, "DisCount", row), decimalAt(dvFactorHa, "vDisCount", row),
                              decimalAt(dvFactorHa, "Vat", row));
        // No percentage means the line cannot be compared, so the user is asked to enter the
        // supplier's price. Returning here shows that message once and not again for every such
        // line.
        if (!invoices::departurePercent(net, supplier)) {
            mdlTemplate::MsgBox(QStringLiteral("قيمت تامين كننده را ثبت نماييد"),
                                Information | MsgBoxRight | MsgBoxRtlReading);
            return;
        }
        if (invoices::departsBeyond(net, supplier, MinConflictPrice)) {
            // The colour runs from column 1 to the last column, leaving column 0 as it is.
            g->SetCell(rowkit::cpBackColor, row, 1, row, g->Cols() - 1, kDeparted);
            m_marked << row;
        }
    }
}

// Deletes all lines of the current invoice in one procedure call, after a question that names the
// consequence. The single lines are not deleted through the grid.
void frmFactorPOS::cmdDeleteAll_Click()
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid())
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("كليه رديفهاي مربوط به اين فاكتور حذف خواهد شد") + QLatin1Char('\n') + kSure,
                            Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("SP_tFactorHa_DeleteAll"),
                                                                 {{QStringLiteral("FactorSN"), invoice}});
    if (!r.ok)
        error(r.error);
    // The screen is brought up to date after a failure as well. Only the current header record is
    // fetched again, where rereadInvoice reads the whole list, and the sums and the header's state
    // follow once the lines are refreshed.
    dvFactor->FetchCurRecord();
    dvFactorHa->Refresh();
    linesShown();
    headerShown();
}

// Asks for a receipt number and shows the message the search gives for it. It changes nothing on
// the screen.
void frmFactorPOS::cmdSearchResid_Click()
{
    const auto number =
        rowkit::Prompts::inputBox(QStringLiteral("شماره رسيد مورد نظر را وارد كنيد"), QStringLiteral("دريافت اطلاعات"));
    // A cancelled box gives no value and a blank entry counts the same. Spaces around the number
    // are dropped, so " 1520 " is searched as "1520".
    if (!number || number->trimmed().isEmpty())
        return;
    mdlTemplate::MsgBox(invoices::store::receiptSearchMessage(gMainConnection->db(), number->trimmed()),
                        Information | MsgBoxRight | MsgBoxRtlReading);
}

// Takes the place of the grid's own print command, which is cancelled first so that the two do not
// both run.
void frmFactorPOS::printInvoice()
{
    // The whole invoice of the current line, not the grid.
    dvFactorHa->IgnoreDefaultAction();
    // The report manager's base data is set up before gReportMan is tested and used. If there is
    // still no manager, nothing is printed.
    mdlKelvandar::InitReportManBaseData();
    if (gReportMan)
        gReportMan->ShowReport(QStringLiteral("Factor_Full"), QString(), {currentInvoice()});
}
