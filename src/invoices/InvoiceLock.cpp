/*
 * Names the table and key column to lock for each kind of document and leaves the locking to
 * db::lockRow and db::lockRows.
 */
#include "invoices/InvoiceLock.h"

#include "db/RowLock.h"

namespace invoices {

void lockInvoice(db::Database &db, Key invoice)
{
    // Wrapping the key selects the QVariant overload, so both forms take the same lock.
    lockInvoice(db, QVariant::fromValue(invoice));
}

void lockInvoice(db::Database &db, const QVariant &invoice)
{
    db::lockRow(db, QStringLiteral("tFactor"), QStringLiteral("FactorSN"), invoice);
}

void lockSettlement(db::Database &db, Key settlement)
{
    db::lockRow(db, QStringLiteral("tTankhah"), QStringLiteral("TankhahSN"), QVariant::fromValue(settlement));
}

void lockReceipt(db::Database &db, Key receipt)
{
    // A fixed order keeps two transactions locking the same receipt from deadlocking on its rows.
    db::lockRows(db, QStringLiteral("Anbar.aRadifeSanad"), QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"),
                 QVariant::fromValue(receipt));
}

void lockReceiptRow(db::Database &db, Key receiptRow)
{
    db::lockRow(db, QStringLiteral("Anbar.aRadifeSanad"), QStringLiteral("RadifeSanadSN"),
                QVariant::fromValue(receiptRow));
}

} // namespace invoices
