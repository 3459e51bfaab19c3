/*
 * Decides which road of payment an invoice belongs to and guards the amount cheque requests
 * already ask of it. pettyCash and onChequeRequest return SQL conditions for a caller's query,
 * while the other functions read the database for one invoice. Throughout, a request or settlement
 * counts through its rows and just while its Vaziyat is not void.
 */
#include "invoices/InvoicePayer.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/WriteGuards.h"
#include "invoices/ChequeRequestCodes.h"
#include "invoices/InvoiceLock.h"
#include "invoices/Settlements.h"

namespace invoices::payer {

namespace {

using db::kv;

} // namespace

// A NULL result would stay NULL when negated and drop the invoice from both sides; COALESCE makes
// it false instead. The values follow the order of the placeholders: three families, the cash-paid
// mode, the void status.
Fragment pettyCash(const QString &alias)
{
    // Never NULL: the caller negates it.
    return {QStringLiteral("(COALESCE(%1.Res2f, '') IN (?, ?, ?) OR COALESCE(%1.NoeFactorID, 0) = ?"
                           " OR EXISTS (SELECT 1 FROM tTankhahHa th INNER JOIN tTankhah t ON t.TankhahSN = th.TankhahID"
                           " WHERE th.FactorID = %1.FactorSN AND t.Vaziyat <> ?))")
                .arg(alias),
            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), kv(kCashPaidMode), int(settlements::Void)}};
}

Fragment onChequeRequest(const QString &alias)
{
    return {
        QStringLiteral("EXISTS (SELECT 1 FROM tDarkhastCheckHa ch INNER JOIN tDarkhastCheck c"
                       " ON c.DarkhastCheckSN = ch.DarkhastCheckID WHERE ch.FactorID = %1.FactorSN AND c.Vaziyat <> ?)")
            .arg(alias),
        {int(payments::cheques::Void)}};
}

std::optional<QString> settlementRefusal(db::Database &db, Key invoice)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT c.DarkhastCheckNO, c.Shomareh FROM tDarkhastCheckHa ch"
                                " INNER JOIN tDarkhastCheck c ON c.DarkhastCheckSN = ch.DarkhastCheckID"
                                " WHERE ch.FactorID = ? AND c.Vaziyat <> ?"
                                " ORDER BY c.DarkhastCheckSN"),
                 {kv(invoice), int(payments::cheques::Void)});
    if (rs.isEmpty())
        return std::nullopt;
    // Shomareh names the request, or DarkhastCheckNO when it is blank. Of several requests, the
    // one with the lowest key is named.
    const QString serial = rs.text(0, u"Shomareh").trimmed();
    return QStringLiteral("اين فاكتور در درخواست چك شماره %1 آمده است و با تنخواه پرداخت نمي شود")
        .arg(serial.isEmpty() ? rs.text(0, u"DarkhastCheckNO").trimmed() : serial);
}

Decimal requested(db::Database &db, Key invoice)
{
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT h.Mablagh FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d"
                                " ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE h.FactorID = ? AND d.Vaziyat <> ?"),
                 {kv(invoice), int(payments::cheques::Void)});
    // Stays zero without requests; two requests asking 300 and 200 give 500.
    Decimal total;
    for (int r = 0; r < rs.rowCount(); ++r)
        total += rs.decimal(r, u"Mablagh");
    return total;
}

void requireCoversRequests(db::Database &db, Key invoice, Decimal payable)
{
    // Locked before the reads, so the amounts compared cannot change under another writer that
    // takes this lock.
    lockInvoice(db, invoice);
    const db::RecordSet stored =
        db.query(QStringLiteral("SELECT CASE WHEN NoeFactorID IN (?, ?) THEN Price ELSE Mablagh END AS Payable"
                                " FROM tFactor WHERE FactorSN = ?"),
                 {kv(kStoreMode), kv(kCashPaidMode), kv(invoice)});
    // Only a lowering is checked. With 1000 stored and 600 asked, 1000 or more returns here, 700
    // passes the next test and 500 is refused.
    if (stored.isEmpty() || !(payable < stored.decimal(0, u"Payable")))
        return;
    const Decimal asked = requested(db, invoice);
    if (!(payable < asked))
        return;
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT COALESCE(c.Shomareh, c.DarkhastCheckNO) AS OrderNo FROM tDarkhastCheckHa ch"
                                " INNER JOIN tDarkhastCheck c ON c.DarkhastCheckSN = ch.DarkhastCheckID"
                                " WHERE ch.FactorID = ? AND c.Vaziyat <> ? ORDER BY c.DarkhastCheckSN"),
                 {kv(invoice), int(payments::cheques::Void)});
    // Without requests the sum is zero, so just a negative payable gets this far, and there is no
    // request to name.
    if (rs.isEmpty())
        return;
    // The message names the first request, but the amount in it is the sum over all of them.
    db::WriteGuards::refuse(QStringLiteral("درخواست چك شماره %1 از اين فاكتور %2 ريال مي خواهد و مبلغ قابل پرداخت آن"
                                           " به %3 ريال كم نمي شود")
                                .arg(rs.text(0, u"OrderNo").trimmed(), asked.toString(), payable.toString()));
}

} // namespace invoices::payer
