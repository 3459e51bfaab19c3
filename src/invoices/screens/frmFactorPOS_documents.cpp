// The store invoice screen's accounting document: "ارسال سند" (through
// FactorFinDoc), "ارسال سند محلي" (through FactorFinDocLocal, the store's
// cost centre) and "مشاهده سند" (the print-out of the lines FactorFinDoc
// gives, whichever way the invoice was sent).

#include "invoices/screens/frmFactorPOS.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "invoices/InvoiceDocuments.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "reports/FinSanadRpt.h"
#include "reports/FinanceDocExportModule.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>

using namespace rowkit::Prompts;

void frmFactorPOS::buildDocumentCommands(QBoxLayout *row)
{
    const auto command = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        return b;
    };
    cmdSanad = command("cmdSanad", QStringLiteral("ارسال سند"));
    cmdSanadLocal = command("cmdSanadLocal", QStringLiteral("ارسال سند محلي"));
    cmdViewSanad = command("cmdViewSanad", QStringLiteral("مشاهده سند"));
    // Both send buttons run the same method. The flag is passed on to sendInvoice and decides
    // between the ordinary document and the local one.
    connect(cmdSanad, &QPushButton::clicked, this, [this] { sendDocument(false); });
    connect(cmdSanadLocal, &QPushButton::clicked, this, [this] { sendDocument(true); });
    connect(cmdViewSanad, &QPushButton::clicked, this, &frmFactorPOS::viewDocument);
}

// Sends the current invoice to accounting after a confirmation, then shows either the refusal or
// the report of the sending. Without a current invoice or a connection it does nothing, and any
// answer but yes leaves before anything is sent.
void frmFactorPOS::sendDocument(bool local)
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid() || !gMainConnection)
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟"),
                            Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return;
    db::Database &db = gMainConnection->db();
    // A refusal can be returned by sendInvoice or thrown as a channel or database error. All three
    // end up here as text, so one message box below serves them, and an empty value means the
    // invoice was sent.
    std::optional<QString> refusal;
    try {
        refusal = invoices::documents::sendInvoice(db, Key::fromVariantOrZero(invoice), currentStatus(), local);
    } catch (const accounting::ChannelError &e) {
        refusal = e.message();
    } catch (const db::DbError &e) {
        refusal = e.message();
    }
    QCoreApplication::processEvents();
    // The reread comes before the refusal is looked at, so the screen shows the stored status
    // after a failed sending too.
    rereadInvoice();
    if (refusal) {
        mdlTemplate::MsgBox(*refusal, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
        return;
    }
    reports::ShowSendingOutcome(db, window(), QStringLiteral("گزارش ارسال سند"));
}

void frmFactorPOS::viewDocument()
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid() || !gMainConnection)
        return;
    db::Database &db = gMainConnection->db();
    try {
        // The print data is prepared before the lines are put in. If that fails with a database
        // error, the message is shown and no report opens.
        FinanceDocExportModule::CreatePrintSanad(db);
    } catch (const db::DbError &e) {
        mdlTemplate::MsgBox(e.message(), Information | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("اخطار"));
        return;
    }
    // The single placeholder takes the invoice key. The join to tFactor only supplies the number
    // for the description, so each line of invoice 1205 has its text end in 1205. Lines are
    // ordered by their row first.
    FinanceDocExportModule::InsertPrintSanad(
        dvFactor->CurrentRecord().text(u"Date"),
        QStringLiteral(
            "SELECT 'خريد كالا به شماره فاكتور ' || f.FactorNO AS SanadDesc, ff.Moin, ff.Tafzili, ff.MarkazCode,"
            " ff.Sharh, ff.Bed, ff.Bes, ff.Amount FROM FactorFinDoc ff INNER JOIN tFactor f ON f.FactorSN = ff.factorsn"
            " WHERE ff.factorsn = ? ORDER BY ff.row, ff.Bes, ff.Moin, ff.Sharh, ff.Tafzili"),
        {invoice}, db);
    reports::ShowFinSanadRpt(db, gUserID);
}
