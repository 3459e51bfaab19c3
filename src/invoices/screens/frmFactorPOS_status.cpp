// The store invoice screen's status commands: "نهايي ", "تاييد مالي",
// "ابطال", "موقت كردن فاكتور", "ريالي مجدد فاكتور نهايي" and the tax
// change. Each asks first ("خير" the default); the procedure decides from
// the status shown, and the header is read again afterwards, whatever the
// outcome; the status bar says what was done.

#include "invoices/screens/frmFactorPOS.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/StatusBarText.h"
#include "framework/mdlTemplate.h"
#include "invoices/InvoiceRules.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace rowkit::Prompts;

namespace {

const QString kSure = QStringLiteral("آيا مطمئن هستيد؟");
const QString kNoLines = QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.");

// Parent and layout are passed separately because the tax button belongs to the tax frame while
// the others belong to the screen.
QPushButton *command(QBoxLayout *row, QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

} // namespace

// Makes the status buttons and the tax frame and ties each to its procedure. Except for the final
// command, which has its own method, the handlers call statusCommand directly. m_panelFrames must
// exist before this runs, since the tax frame is inserted into it.
void frmFactorPOS::buildStatusCommands(QBoxLayout *row)
{
    cmdFinal = command(row, this, "cmdFinal", QStringLiteral("نهايي "));
    cmdTaeed = command(row, this, "cmdTaeed", QStringLiteral("تاييد مالي"));
    cmdEbtal = command(row, this, "cmdEbtal", QStringLiteral("ابطال"));
    cmdMovaghat = command(row, this, "cmdMovaghat", QStringLiteral("موقت كردن فاكتور"));
    cmdReRial = command(row, this, "cmdReRial", QStringLiteral("ريالي مجدد فاكتور نهايي"));
    fraTax = new QGroupBox(QStringLiteral("تغيير ماليات/عوارض"), this);
    fraTax->setObjectName(QStringLiteral("fraTax"));
    auto *tax = new QHBoxLayout(fraTax);
    tax->addWidget(new QLabel(QStringLiteral("ماليات/عوارض"), fraTax));
    txtTax = new QLineEdit(QStringLiteral("0"), fraTax);
    txtTax->setObjectName(QStringLiteral("txtTax"));
    tax->addWidget(txtTax);
    cmdTax = command(tax, fraTax, "cmdTax", QStringLiteral("ثبت"));
    // The tax frame stands in the header panel, beside the status.
    m_panelFrames->insertWidget(1, fraTax);
    connect(cmdFinal, &QPushButton::clicked, this, &frmFactorPOS::cmdFinal_Click);
    // The %1 in the closing text is filled by statusCommand with the invoice number.
    connect(cmdTaeed, &QPushButton::clicked, this, [this] {
        statusCommand(QStringLiteral("SP_MakeFactorTaeed"), kSure, QStringLiteral("فاكتور %1 تاييد مالي شد"));
    });
    // An invoice without lines is turned away before the question, so the user is not asked to
    // confirm a command that will not run.
    connect(cmdEbtal, &QPushButton::clicked, this, [this] {
        if (!dvFactorHa->HasRows()) {
            mdlTemplate::MsgBox(kNoLines, Information | MsgBoxRight | MsgBoxRtlReading);
            return;
        }
        statusCommand(QStringLiteral("SP_MakeFactorEbtal"), kSure, QStringLiteral("فاكتور %1 باطل شد"));
    });
    connect(cmdMovaghat, &QPushButton::clicked, this, [this] {
        statusCommand(QStringLiteral("SP_SetFactorChanges"), kSure, QStringLiteral("فاكتور %1 موقت شد"));
    });
    // This calls the same procedure as cmdRial_Click, but with a stronger warning and through
    // statusCommand, so departing lines are not marked and the unpriced goods are not reported.
    connect(cmdReRial, &QPushButton::clicked, this, [this] {
        statusCommand(
            QStringLiteral("SP_MakeFactorRial_II"),
            QStringLiteral(
                "ريالي مجدد فاكتوري كه قبلاً نهايي شده است خطرناك بوده و ممكن است باعث تغيير ريال فاكتور گردد.")
                + QLatin1Char('\n') + QStringLiteral(" اين كار حتما بايد در فروشگاه انجام گيرد") + kSure,
            QStringLiteral("ريال فاكتور %1 دوباره محاسبه شد"));
    });
    // The amount goes to the procedure as the trimmed text of the box, beside the invoice key and
    // status that statusCommand adds.
    connect(cmdTax, &QPushButton::clicked, this, [this] {
        statusCommand(QStringLiteral("usp_k_tfactorhaEditVat"), QStringLiteral("ماليات/عوارض تغيير كند؟"),
                      QStringLiteral("ماليات/عوارض فاكتور %1 ثبت شد"),
                      {{QStringLiteral("Amount"), txtTax->text().trimmed()}});
    });
}

// Makes the invoice final. Whether it is cash-paid chooses both the warning and the procedure, and
// the two choices must stay in step: the cash-paid warning announces the sending to the payment
// system that goes with SP_MakeFactorFinalSendFund.
void frmFactorPOS::cmdFinal_Click()
{
    if (!dvFactorHa->HasRows()) {
        mdlTemplate::MsgBox(kNoLines, Information | MsgBoxRight | MsgBoxRtlReading);
        return;
    }
    const QString warning = cashPaid()
        ? QStringLiteral("فاكتور بعد از نهايي كردن قابل تغيير نبوده و به سيستم پرداخت ارسال خواهد شد.")
        : QStringLiteral("فاكتور بعد از نهايي كردن قابل تغيير نمي باشد.");
    statusCommand(cashPaid() ? QStringLiteral("SP_MakeFactorFinalSendFund") : QStringLiteral("SP_MakeFactorFinal"),
                  warning + QLatin1Char('\n') + kSure, QStringLiteral("فاكتور %1 نهايي شد"));
}

void frmFactorPOS::rereadInvoice()
{
    // The header as stored now (the list read again, the same invoice
    // current), its enabling, and the lines.
    const QString key = dvFactor->CurrentKey();
    // The current key was taken just before, because reading the list again can leave another
    // invoice current. The lines and sums depend on the current invoice, so they are refreshed
    // after the key is set back.
    dvFactor->Refresh();
    dvFactor->SetCurrentKey(key);
    dvFactorHa->Refresh();
    linesShown();
    headerShown();
}

// The common path of the status commands: ask, call the procedure, read the invoice again, then
// report. It gives no value when there is no invoice or the user declines. Otherwise it returns
// the procedure's result, a failed one included, with the error already shown.
std::optional<db::ProcedureResult> frmFactorPOS::statusCommand(const QString &procedure, const QString &question,
                                                               const QString &done, const QVariantMap &more)
{
    const QVariant invoice = currentInvoice();
    if (!invoice.isValid())
        return std::nullopt;
    // The number is kept before the call, so the closing message names the invoice the command ran
    // on whatever the reread shows.
    const QString number = dvFactor->CurrentRecord().text(u"FactorNO");
    if (mdlTemplate::MsgBox(question, Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار")) != IdYes)
        return std::nullopt;
    // The caller's arguments go in first, and insert replaces an equal name, so the invoice and
    // status are always those on the screen. The tax change thus sends three arguments.
    QVariantMap args = more;
    args.insert(QStringLiteral("FactorSN"), invoice);
    args.insert(QStringLiteral("Vaziyat"), currentStatus());
    const db::ProcedureResult r = gMainConnection->CallProcedure(procedure, args);
    // Reading again before testing the result shows the stored state after a refusal too.
    rereadInvoice();
    if (!r.ok)
        mdlTemplate::MsgBox(r.error, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
    else
        statusbar::tell(done.arg(number));
    return r;
}
