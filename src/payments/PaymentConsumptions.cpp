// What cheque requests take from the documents they pay (db/Consumptions.h):
// a line pays part of a production contract of the request's supplier, or
// of a final invoice of that supplier in rials that the petty cash does not
// pay. While a request that is not void holds a line on the contract, the
// contract keeps its supplier and stays a production contract; it is not
// voided; and its payable amount is judged again against what the live
// requests ask, never left below it. While one holds a line on the invoice,
// the invoice keeps its supplier, its currency, its mode and its family (by
// which the petty cash or the cheque requests pay it) and is not deleted;
// its void and its return to temporary are refused by their procedures, and
// what it owes is judged again against what the requests ask by every write
// that lowers it (invoices::payer::requireCoversRequests).

#include "db/Consumptions.h"
#include "db/Database.h"
#include "db/Key.h"
#include "db/WriteGuards.h"
#include "payments/ChequeRequestRules.h"
#include "suppliers/ProductionContracts.h"

namespace payments {

namespace {

using db::GuardedWrite;

// A line of a request that is not void (6) on the contract.
const QString kLiveContractLines =
    QStringLiteral("SELECT 1 FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                   " ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.GharardadID = ? AND d.Vaziyat <> 6");

const QString kContractHeld = QStringLiteral("براي اين قرارداد درخواست چك ثبت شده است و تا آن درخواست باطل نشود،"
                                             " قرارداد حذف نمي شود و طرف قرارداد و نوع آن تغيير نمي كند");

// A line of a request that is not void on the invoice.
const QString kLiveInvoiceLines =
    QStringLiteral("SELECT 1 FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                   " ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.FactorID = ? AND d.Vaziyat <> 6");

const QString kInvoiceHeld = QStringLiteral("اين فاكتور در درخواست چك آمده است و تا آن درخواست باطل نشود، فاكتور حذف"
                                            " نمي شود و تامين كننده، نوع ارز، نوع و خانواده آن تغيير نمي كند");

const bool declared = db::Consumptions::declare({
    {QStringLiteral("tGharardad"),
     QStringLiteral("GharardadSN"),
     QStringLiteral("tDarkhastCheckHa"),
     kLiveContractLines,
     {QStringLiteral("TarafeGharardadID"), QStringLiteral("IsProduction")},
     kContractHeld},
    {QStringLiteral("tFactor"),
     QStringLiteral("FactorSN"),
     QStringLiteral("tDarkhastCheckHa"),
     kLiveInvoiceLines,
     {QStringLiteral("SaderKonandehID"), QStringLiteral("CurrencyID"), QStringLiteral("NoeFactorID"),
      QStringLiteral("Res2f")},
     kInvoiceHeld},
});

// The production contract's void status.
constexpr int kVoidContract = 2;

QVariant stored(db::Database &db, const GuardedWrite &w, const char *column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM tGharardad WHERE GharardadSN = ?").arg(QLatin1String(column)),
                     {w.key});
}

// A change of a contract's status or payable amount judges the live
// requests on it again: a void contract pays nothing, and what is left never
// falls below what they ask.
void judgeRequestsAgain(db::Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update)
        return;
    const bool status = w.changes(u"Vaziyat") && w.value(u"Vaziyat").toInt() == kVoidContract
        && stored(db, w, "Vaziyat").toInt() != kVoidContract;
    const bool amount = w.changes(u"JameKol") || w.changes(u"Takhfif") || w.changes(u"Mablagh");
    if (!status && !amount)
        return;
    // The contract held first: a line claiming it waits here and sees this.
    const Key contract = Key::fromVariantOrZero(w.key);
    const auto r = cheques::remainderOf(db, {}, contract, {}, true);
    if (!r || db.query(kLiveContractLines, {w.key}).isEmpty())
        return;
    if (status)
        db::WriteGuards::refuse(
            QStringLiteral("براي اين قرارداد درخواست چك ثبت شده است و تا آن درخواست باطل نشود، قرارداد باطل نمي شود"));
    const auto after = [&](const char *column) {
        const QString name = QString::fromLatin1(column);
        return w.changes(name) ? w.value(name) : stored(db, w, column);
    };
    // A production contract's payable amount follows its total and discount
    // whatever is typed into it.
    const Decimal payable = after("IsProduction").toInt() == 1
        ? suppliers::production::payable(after("JameKol"), after("Takhfif"))
        : Decimal::fromVariantOrZero(after("Mablagh"));
    if (payable < r->requested)
        db::WriteGuards::refuse(QStringLiteral("مبلغ قابل پرداخت قرارداد (%1 ريال) از مجموع مبالغ درخواست چك شده"
                                               " (%2 ريال) كمتر مي شود")
                                    .arg(payable.toString(), r->requested.toString()));
}

const bool g1 = db::WriteGuards::add(QStringLiteral("tGharardad"), judgeRequestsAgain);

} // namespace

} // namespace payments
