#include "invoices/InvoiceLock.h"

#include "db/Database.h"

namespace invoices {

namespace {

// `where` names the rows by one bound key; the statement is program text.
void lockRows(db::Database &db, const QString &table, const QString &keyColumn, const QString &where, const QVariant &key)
{
    if (db.engine() != db::Engine::PostgreSQL || !key.isValid() || key.isNull())
        return;
    db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 FOR UPDATE").arg(keyColumn, table, where), {key});
}

} // namespace

void lockInvoice(db::Database &db, Key invoice)
{
    lockInvoice(db, QVariant::fromValue(invoice));
}

void lockInvoice(db::Database &db, const QVariant &invoice)
{
    lockRows(db, QStringLiteral("tFactor"), QStringLiteral("FactorSN"), QStringLiteral("FactorSN"), invoice);
}

void lockSettlement(db::Database &db, Key settlement)
{
    lockRows(db, QStringLiteral("tTankhah"), QStringLiteral("TankhahSN"), QStringLiteral("TankhahSN"),
             QVariant::fromValue(settlement));
}

void lockReceipt(db::Database &db, Key receipt)
{
    lockRows(db, QStringLiteral("Anbar.aRadifeSanad"), QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"),
             QVariant::fromValue(receipt));
}

void lockReceiptRow(db::Database &db, Key receiptRow)
{
    lockRows(db, QStringLiteral("Anbar.aRadifeSanad"), QStringLiteral("RadifeSanadSN"), QStringLiteral("RadifeSanadSN"),
             QVariant::fromValue(receiptRow));
}

} // namespace invoices
