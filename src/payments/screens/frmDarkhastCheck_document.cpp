// The cheque request screen's payment document: "صدور سند حسابداري" sends
// the confirmed request's document through the accounting-document channel
// and shows the problem list of the sending; "مشاهده سند " prints the lines
// CheckFinDoc gives, at any status.

#include "payments/screens/frmDarkhastCheck.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "payments/ChequeRequestDocument.h"
#include "platform/accounting/CSanadChannel.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "reports/FinSanadRpt.h"
#include "reports/FinanceDocExportModule.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace rowkit::Prompts;

// Both buttons become children of the page and go into the row handed in. The public pointers to
// them are null until this has run.
void frmDarkhastCheck::buildDocumentCommands(QWidget *page, QBoxLayout *row)
{
    cmdSanad = new QPushButton(QStringLiteral("صدور سند حسابداري"), page);
    cmdSanad->setObjectName(QStringLiteral("cmdSanad"));
    cmdShowSanad = new QPushButton(QStringLiteral("مشاهده سند "), page);
    cmdShowSanad->setObjectName(QStringLiteral("cmdShowSanad"));
    row->addWidget(cmdSanad);
    row->addWidget(cmdShowSanad);
    connect(cmdSanad, &QPushButton::clicked, this, &frmDarkhastCheck::cmdSanad_Click);
    connect(cmdShowSanad, &QPushButton::clicked, this, &frmDarkhastCheck::cmdShowSanad_Click);
}

// The request's key and status go to issue(), which answers with a refusal text or with nothing. A
// refusal ends in afterMove(false, ...); without one, the outcome of the sending is shown.
void frmDarkhastCheck::cmdSanad_Click()
{
    // Status 0 ends the click silently, before the question is put.
    if (shownStatus() == 0)
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("آيا براي صدور سند حسابداري مطمئن هستيد؟"),
                            Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return;
    db::Database &db = gMainConnection->db();
    std::optional<QString> refusal;
    try {
        refusal = payments::cheques::document::issue(
            db, Key::fromVariantOrZero(DataViewDarkhastCheck->CurrentRecord().value(u"DarkhastCheckSN")),
            shownStatus());
    } catch (const accounting::ChannelError &e) {
        // Channel and database errors become the same kind of text as an ordinary refusal, so the
        // single exit below serves all three.
        refusal = e.message();
    } catch (const db::DbError &e) {
        refusal = e.message();
    }
    if (refusal)
        return afterMove(false, *refusal);
    reports::ShowSendingOutcome(db, window(), QStringLiteral("گزارش ارسال سند"));
}

// Works in three steps that must keep their order: CreatePrintSanad prepares, InsertPrintSanad
// fills from previewSelect() with the request's key as its one parameter, and the report is then
// opened for the current user.
void frmDarkhastCheck::cmdShowSanad_Click()
{
    if (shownStatus() == 0)
        return;
    // Taken once, so that the date and the key passed on below belong to the same request.
    const rowkit::Record row = DataViewDarkhastCheck->CurrentRecord();
    db::Database &db = gMainConnection->db();
    try {
        FinanceDocExportModule::CreatePrintSanad(db);
    } catch (const db::DbError &e) {
        mdlTemplate::MsgBox(e.message(), Information | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("اخطار"));
        // When the preparation fails, nothing is inserted and no report is opened.
        return;
    }
    FinanceDocExportModule::InsertPrintSanad(row.text(u"DarkhastCheckDate"),
                                             payments::cheques::document::previewSelect(),
                                             {row.value(u"DarkhastCheckSN")}, db);
    reports::ShowFinSanadRpt(db, gUserID);
}
