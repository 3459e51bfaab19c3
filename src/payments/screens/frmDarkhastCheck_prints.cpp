// The cheque request screen's prints: the request itself (the header's
// Print, confirmed requests only), its summary sheet and its invoices.

#include "payments/screens/frmDarkhastCheck.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "payments/ChequeRequestRows.h"
#include "payments/ChequeRequestRules.h"
#include "platform/rowkit/Connection.h"
#include "payments/prints/dsrDCH_Factors_4.h"
#include "payments/prints/dsrDCh_List_FactorAsnad.h"
#include "platform/rowkit/Prompts.h"
#include "reports/CReportMan.h"
#include "shell/ReportManSetup.h"

#include <QHBoxLayout>
#include <QPushButton>

void frmDarkhastCheck::buildPrintCommands(QWidget *page, QHBoxLayout *row)
{
    cmdPrintKholase = new QPushButton(QStringLiteral("چاپ خلاصه"), page);
    cmdPrintKholase->setObjectName(QStringLiteral("cmdPrintKholase"));
    cmdPrintAllFactors = new QPushButton(QStringLiteral("چاپ فاكتورها"), page);
    cmdPrintAllFactors->setObjectName(QStringLiteral("cmdPrintAllFactors"));
    row->addWidget(cmdPrintKholase);
    row->addWidget(cmdPrintAllFactors);
    connect(cmdPrintKholase, &QPushButton::clicked, this, &frmDarkhastCheck::cmdPrintKholase_Click);
    connect(cmdPrintAllFactors, &QPushButton::clicked, this, &frmDarkhastCheck::cmdPrintAllFactors_Click);
}

// The confirmed status is tested twice: first as the screen shows it, which ends silently, then as
// the database holds it, which is answered with a message. The paper question comes only after
// both.
void frmDarkhastCheck::printRequest()
{
    const Key request = Key::fromVariantOrZero(shownRequest());
    if (!request.isValid() || shownStatus() != payments::cheques::Confirmed)
        return;
    // The form asks for a cheque: a request another workstation took back
    // or voided meanwhile is not printed.
    if (payments::cheques::requestStatus(gMainConnection->db(), QVariant::fromValue(request))
        != payments::cheques::Confirmed)
        return afterMove(false, QStringLiteral("وضعيت اين درخواست چك در اين فاصله تغيير كرده است"));
    const int answer = mdlTemplate::MsgBox(
        QStringLiteral("چاپ بدون فرم؟"),
        rowkit::Prompts::YesNo | rowkit::Prompts::Question | rowkit::Prompts::MsgBoxRight, QStringLiteral("پيغام"));
    // Has to run before gReportMan is tested and used; if that is still null afterwards, nothing
    // is printed.
    mdlKelvandar::InitReportManBaseData();
    if (!gReportMan)
        return;
    // Yes to printing without the form gives 0, plain paper; any other answer gives 1, the issue
    // form. It is set before each ShowReport because the report manager is global and would
    // otherwise keep the choice of an earlier print.
    gReportMan->bytRepType = answer == rowkit::Prompts::IdYes ? 0 : 1;
    gReportMan->ShowReport(QStringLiteral("DarkhastCheck"), QString(), {QVariant::fromValue(request)});
}

// Unlike printRequest, this does not look at the status, so a draft can be summarised too. Without
// a valid key the click does nothing.
void frmDarkhastCheck::cmdPrintKholase_Click()
{
    if (const Key request = Key::fromVariantOrZero(shownRequest()); request.isValid())
        payments::printSummary(request);
}

// Follows the same rule as the summary: a valid key is enough, whatever the status.
void frmDarkhastCheck::cmdPrintAllFactors_Click()
{
    if (const Key request = Key::fromVariantOrZero(shownRequest()); request.isValid())
        payments::printInvoices(request);
}
