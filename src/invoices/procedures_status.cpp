// The status commands of store invoices. Each takes the status the screen
// showed (Vaziyat), locks the invoice's header, re-checks in its transaction
// the stored status, the acting user's right and the content rules, and
// repeats the status in its UPDATE. Final and approved need a header that
// agrees with its lines. Final in the cash-paid mode hands the invoice to
// the payment system (a payment request beside the funds), which follows
// the invoice's payable from then on; void and back-to-temporary cancel
// that request and are refused while a live cheque request pays the
// invoice. Back to temporary uses up its written authorisation.

#include "db/Consumptions.h"
#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "invoices/FactorChanges.h"
#include "invoices/InvoiceDocuments.h"
#include "invoices/InvoiceLock.h"
#include "invoices/StoreInvoices.h"
#include "invoices/StoreTotals.h"
#include "platform/accounting/ChannelSetup.h"

namespace {

using namespace db;
using namespace invoices;

const QString kInvoice = QStringLiteral("فاكتور");

struct Invoice {
    Key key;
    Key mode;
    int status = 0;
    std::optional<Key> fund;
    Decimal price;
};

// The invoice as stored, once its status is the one the screen showed and
// one of `allowed`.
Invoice storedInvoice(ProcedureContext &c, std::initializer_list<int> allowed)
{
    const Key key = ProcedureArgs::requireKey(c, u"FactorSN", kInvoice);
    lockInvoice(c.db(), key);
    const RecordSet rs =
        c.db().query(QStringLiteral("SELECT NoeFactorID, Res4f, FundId, Price FROM tFactor WHERE FactorSN = ?"),
                     {QVariant::fromValue(key)});
    if (rs.isEmpty())
        c.fail(QStringLiteral("اين فاكتور ديگر وجود ندارد"));
    Invoice i{key, rs.key(0, u"NoeFactorID"), rs.text(0, u"Res4f").trimmed().toInt(),
              Key::fromVariant(rs.value(0, u"FundId")), rs.decimal(0, u"Price")};
    if (!isStoreMode(i.mode))
        c.fail(QStringLiteral("اين فاكتور از فاكتورهاي فروشگاه نيست"));
    const bool shownDiffers = c.has(u"Vaziyat") && c.integer(u"Vaziyat") != i.status;
    if (shownDiffers || std::find(allowed.begin(), allowed.end(), i.status) == allowed.end())
        c.fail(QStringLiteral("وضعيت اين فاكتور در همين فاصله تغيير كرده است؛ فاكتور دوباره خوانده مي شود"));
    return i;
}

int mask(ProcedureContext &c, const char *item)
{
    return Rights::mask(c.db(), c.session(), QString::fromLatin1(item));
}
bool viewOrAll(int m)
{
    return m == 8 || m == 15;
}

void requireLines(ProcedureContext &c, const Invoice &i)
{
    if (c.db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {QVariant::fromValue(i.key)})
            .toInt()
        == 0)
        c.fail(QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند."));
}

// A cheque request not void (Vaziyat 6) that pays the invoice, named; then
// whatever else took from the invoice (db::Consumptions): a void or a return
// to temporary leaves nothing under a live document.
void requireNoLiveCheque(ProcedureContext &c, const Invoice &i)
{
    const QVariant cheque = c.db().scalar(
        QStringLiteral("SELECT MIN(d.DarkhastCheckNO) FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                       " ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.FactorID = ? AND d.Vaziyat <> 6"),
        {QVariant::fromValue(i.key)});
    if (cheque.isValid() && !cheque.isNull())
        c.fail(QStringLiteral("درخواست چك %1 اين فاكتور را مي پردازد؛ ابتدا آن درخواست بايد باطل شود")
                   .arg(cheque.toString()));
    db::Consumptions::requireNoConsumers(c.db(), QStringLiteral("tFactor"), QVariant::fromValue(i.key));
}

// Moves the invoice from its status to `to`, stamped; the status is
// repeated in the UPDATE.
void moveTo(ProcedureContext &c, const Invoice &i, int to)
{
    const int written = c.db().exec(
        QStringLiteral("UPDATE tFactor SET Res4f = ?, UUserid = ?, UDate = ? WHERE FactorSN = ? AND Res4f = ?"),
        {QString::number(to), c.actingUser(), db::serverToday(c.db()), QVariant::fromValue(i.key),
         QString::number(i.status)});
    if (written != 1)
        c.fail(QStringLiteral("وضعيت اين فاكتور در همين فاصله تغيير كرده است؛ فاكتور دوباره خوانده مي شود"));
}

// The header's totals are the lines' sums.
void requireTotalsOfLines(ProcedureContext &c, const Invoice &i)
{
    if (const auto refusal = store::totalsRefusal(c.db(), i.key))
        c.fail(*refusal);
}

const QStringList kArgs{QStringLiteral("FactorSN"), QStringLiteral("UserID"), QStringLiteral("Vaziyat")};

// Final: a temporary invoice with lines, by a user with any right on the
// lines. The store mode only.
const bool r1 =
    Procedures::add({QStringLiteral("SP_MakeFactorFinal"), kArgs, {}, [](ProcedureContext &c) {
                         const Invoice i = storedInvoice(c, {StoreTemporary});
                         if (i.mode != kStoreMode)
                             c.fail(QStringLiteral("فاكتور تنخواه پرداخت نقدي با ارسال به سيستم پرداخت نهايي مي شود"));
                         if (mask(c, "tFactorHa") == 0)
                             c.failRight(QStringLiteral("شما اجازه نهايي كردن فاكتور را نداريد"));
                         requireLines(c, i);
                         requireTotalsOfLines(c, i);
                         moveTo(c, i, StoreFinal);
                     }});

// Final in the cash-paid mode: as above, with a holder; the invoice is
// handed to the payment system in the same transaction.
const bool r2 =
    Procedures::add({QStringLiteral("SP_MakeFactorFinalSendFund"), kArgs, {}, [](ProcedureContext &c) {
                         const Invoice i = storedInvoice(c, {StoreTemporary});
                         if (i.mode != kCashPaidMode)
                             c.fail(QStringLiteral("فقط فاكتور تنخواه پرداخت نقدي به سيستم پرداخت ارسال مي شود"));
                         if (mask(c, "tFactorHa") == 0)
                             c.failRight(QStringLiteral("شما اجازه نهايي كردن فاكتور را نداريد"));
                         if (!i.fund)
                             c.fail(QStringLiteral("تنخواه دار فاكتور مشخص نشده است"));
                         requireLines(c, i);
                         requireTotalsOfLines(c, i);
                         moveTo(c, i, StoreFinal);
                         store::issuePayRequest(c.db(), i.key, *i.fund, i.price, c.actingUser());
                     }});

// Financial approval: a final invoice, by any right on cmdTaeedFactor;
// the approving user and day are stamped.
const bool r3 = Procedures::add({QStringLiteral("SP_MakeFactorTaeed"), kArgs, {}, [](ProcedureContext &c) {
                                     const Invoice i = storedInvoice(c, {StoreFinal});
                                     if (mask(c, "cmdTaeedFactor") == 0)
                                         c.failRight(QStringLiteral("شما اجازه تاييد مالي فاكتور را نداريد"));
                                     requireTotalsOfLines(c, i);
                                     moveTo(c, i, StoreApproved);
                                 }});

// Void: a final or approved invoice with lines, by cmdEbtal 8 or 15 or the
// super user, while no live cheque request pays it.
const bool r4 =
    Procedures::add({QStringLiteral("SP_MakeFactorEbtal"), kArgs, {}, [](ProcedureContext &c) {
                         const Invoice i = storedInvoice(c, {StoreFinal, StoreApproved});
                         if (!viewOrAll(mask(c, "cmdEbtal")) && !c.session().superUser())
                             c.failRight(QStringLiteral("شما اجازه ابطال فاكتور را نداريد"));
                         requireLines(c, i);
                         requireNoLiveCheque(c, i);
                         if (documents::isPosted(c.db(), i.key))
                             c.fail(QStringLiteral("سند حسابداري اين فاكتور صادر شده است؛ ابطال آن ممكن نيست"));
                         moveTo(c, i, StoreVoid);
                         store::cancelPayRequest(c.db(), i.key);
                     }});

// Back to temporary: a final invoice, by mask 15 on tFactorChanges, with a
// final authorisation of that invoice, store and supplier not used yet,
// while no live cheque request pays it. The authorisation is used up,
// stamped with the acting user and the day.
const bool r5 =
    Procedures::add({QStringLiteral("SP_SetFactorChanges"), kArgs, {}, [](ProcedureContext &c) {
                         const Invoice i = storedInvoice(c, {StoreFinal});
                         if (mask(c, "tFactorChanges") != 15)
                             c.failRight(QStringLiteral("شما اجازه موقت كردن فاكتور نهايي را نداريد"));
                         requireNoLiveCheque(c, i);
                         if (!changes::useAuthorisation(c.db(), i.key, c.actingUser(), db::serverToday(c.db())))
                             c.fail(QStringLiteral("براي اين فاكتور مجوز نهايي تغيير وضعيت ثبت نشده است"));
                         moveTo(c, i, StoreTemporary);
                         store::cancelPayRequest(c.db(), i.key);
                     }});

// The issue of an approved invoice's document: status 4 once the document
// is posted; nothing again for an invoice already at 4 with its document.
const bool r7 =
    Procedures::add({QStringLiteral("usp_MakeFactorSanad"),
                     {QStringLiteral("FactorSN"), QStringLiteral("UserID")},
                     {},
                     [](ProcedureContext &c) {
                         c.actingUser();
                         const Invoice i = storedInvoice(c, {StoreApproved, StoreDocumentIssued});
                         const auto sanad = accounting::postedDocument(c.db(), QStringLiteral("factorsn"), i.key);
                         if (!sanad)
                             c.fail(QStringLiteral("سند حسابداري اين فاكتور صادر نشد؛ گزارش ارسال سند را ببينيد"));
                         if (i.status == StoreDocumentIssued)
                             return;
                         moveTo(c, i, StoreDocumentIssued);
                     }});

// Tax and duties: at 1 to 3, by CanEditTax 8 or 15, the amount (a decimal
// not below 0) spread over the lines by their nets before tax, the
// remainder on the last line; the header's Vat is the amount and its Price
// the lines' nets.
const bool r6 = Procedures::add(
    {QStringLiteral("usp_k_tfactorhaEditVat"),
     {QStringLiteral("FactorSN"), QStringLiteral("Amount"), QStringLiteral("UserID"), QStringLiteral("Vaziyat")},
     {},
     [](ProcedureContext &c) {
         const Invoice i = storedInvoice(c, {StoreTemporary, StoreFinal, StoreApproved});
         if (!viewOrAll(mask(c, "CanEditTax")))
             c.failRight(QStringLiteral("شما اجازه تغيير ماليات/عوارض را نداريد"));
         const auto amount = Decimal::parse(c.text(u"Amount").trimmed());
         if (!amount || amount->isNegative())
             c.fail(QStringLiteral("مبلغ ماليات/عوارض بايد عددي بزرگتر يا مساوي صفر باشد"));
         requireLines(c, i);
         store::spreadTax(c.db(), i.key, *amount);
         // From final on the whole-invoice discount stays within what it
         // discounts.
         if (i.status != StoreTemporary)
             if (const auto refusal = store::wholeDiscountRefusal(c.db(), i.key))
                 c.fail(*refusal);
     }});

} // namespace
