// What an invoice's supplier was taken for, held by a guard of every
// family: a line taken from one of the supplier's order lines was judged
// against the supplier (one tied to rows of its receipts is held by the
// receipt links' guard); while it stands, the supplier stays. A screen that
// writes back what it read passes. What a cheque request that is not void
// took (the supplier's invoice in rials) is its declared consumption
// (payments/PaymentConsumptions.cpp).
//
// Only a store invoice names a warehouse receipt (it takes the receipt
// whole): an invoice of another type written with one is refused, as the
// receipts' remainders, their pickers and the purchase receipts report count
// a receipt named by any invoice that is not void as taken.
//
// The rows of the record an invoice or its line names (its unit, type,
// supplier, party of the economic code, contract, a line's operation type
// and price-list row) exist and are held, so that their delete
// (db::References) waits for the write and finds it.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/RowLock.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceLock.h"
#include "invoices/InvoiceRules.h"

namespace {

using namespace db;
using namespace invoices;

// The stored value differs from the written one (keys as keys).
bool changesStored(Database &db, const GuardedWrite &w, const char *column)
{
    const QString c = QString::fromLatin1(column);
    if (!w.changes(c))
        return false;
    const QVariant stored = db.scalar(QStringLiteral("SELECT %1 FROM tFactor WHERE FactorSN = ?").arg(c), {w.key});
    const auto before = Key::fromVariant(stored), after = Key::fromVariant(w.value(c));
    const bool hadOne = before && !before->isZero(), hasOne = after && !after->isZero();
    return hadOne != hasOne || (hadOne && *before != *after);
}

struct Named {
    const char *column, *table, *key, *message;
};

const Named kHeaderNames[] = {
    {"KelvandarID", "tKelvandar", "KelvandarSN", "اين كلوندار وجود ندارد"},
    {"NoeFactorID", "tNoeFactor", "NoeFactorSN", "اين نوع فاكتور وجود ندارد"},
    {"SaderKonandehID", "tPeymankar", "PeymankarSN", "اين تامين كننده وجود ندارد"},
    {"TahvilGirandehID", "tPeymankar", "PeymankarSN", "صادر كننده كد اقتصادي وجود ندارد"},
    {"GharardadID", "tGharardad", "GharardadSN", "اين قرارداد وجود ندارد"},
};

const Named kLineNames[] = {
    {"NoeAmaliatID", "tNoeAmaliat", "NoeAmaliatSN", "اين نوع عمليات وجود ندارد"},
    {"GharardadHaId", "tGharardadHa", "GharardadHaSN", "اين رديف مصوبه وجود ندارد"},
};

template<std::size_t N>
void holdNamed(Database &db, const GuardedWrite &w, const Named (&names)[N])
{
    if (w.op == GuardedWrite::Delete)
        return;
    for (const Named &n : names) {
        const QString column = QString::fromLatin1(n.column);
        if (!w.changes(column))
            continue;
        const QVariant value = w.value(column);
        if (value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            continue;
        if (!holdReferenced(db, QString::fromLatin1(n.table), QString::fromLatin1(n.key), value))
            WriteGuards::refuse(QString::fromUtf8(n.message));
    }
}

bool filled(const QVariant &v)
{
    return v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

void receiptOnlyOnStoreInvoices(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete || !w.changes(u"SanadId") || !filled(w.value(u"SanadId")))
        return;
    QVariant type = w.value(u"NoeFactorID");
    if (w.op == GuardedWrite::Update && !w.changes(u"NoeFactorID"))
        type = db.scalar(QStringLiteral("SELECT NoeFactorID FROM tFactor WHERE FactorSN = ?"), {w.key});
    if (!isStoreMode(Key::fromVariantOrZero(type)))
        WriteGuards::refuse(QStringLiteral("رسيد انبار تنها براي فاكتور فروشگاه ثبت مي شود"));
}

void guardHeader(Database &db, const GuardedWrite &w)
{
    holdNamed(db, w, kHeaderNames);
    receiptOnlyOnStoreInvoices(db, w);
    if (w.op != GuardedWrite::Update)
        return;
    // What a cheque request took of the invoice (its supplier, its currency)
    // is held by its declared consumption (payments/PaymentConsumptions.cpp).
    if (!changesStored(db, w, "SaderKonandehID"))
        return;
    const Key invoice = Key::fromVariantOrZero(w.key);
    lockInvoice(db, invoice);
    if (!db.query(QStringLiteral("SELECT 1 FROM tFactorHa h WHERE h.FactorID = ? AND h.SefareshHaID IS NOT NULL"),
                  {kv(invoice)})
             .isEmpty())
        WriteGuards::refuse(
            QStringLiteral("رديفهاي اين فاكتور از سفارش تامين كننده آن آمده اند و تامين كننده تغيير نمي كند"));
}

const bool g = WriteGuards::add(QStringLiteral("tFactor"), guardHeader);
const bool l = WriteGuards::add(QStringLiteral("tFactorHa"),
                                [](Database &db, const GuardedWrite &w) { holdNamed(db, w, kLineNames); });

} // namespace
