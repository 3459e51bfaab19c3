// The payable of the purchase and petty-cash families follows every write
// that changes it (InvoiceAmounts.h): a line, an operation of a line or a
// duty written or deleted, a new header, and the typed total, the discount
// or the payable itself written on the header. Inserts and updates store it again after the statement;
// a delete before it, leaving the row out. The family guards decide first
// whether the write is allowed at all; a refusal undoes this too.

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceAmounts.h"

namespace {

using namespace db;
using namespace invoices;

using Child = amounts::ChildTable;
const Child kChildren[] = {
    {"tFactorHa", "FactorHaSN", false, &amounts::Leaving::line},
    {"tFactorHaAmaliat", "FactorHaAmaliatSN", true, &amounts::Leaving::operation},
    {"tAvarezeFactor", "AvarezeFactorSN", false, &amounts::Leaving::duty},
};

// The invoice of the row written, as stored (or as inserted).
Key invoiceOf(Database &db, const GuardedWrite &w, const Child &child)
{
    return amounts::invoiceOfChild(
        db, child, w.key, w.value(child.underLine ? QStringLiteral("FactorHaID") : QStringLiteral("FactorID")));
}

void followChild(Database &db, const GuardedWrite &w, const Child &child)
{
    const Key invoice = invoiceOf(db, w, child);
    if (!invoice.isZero())
        amounts::refreshPayable(db, invoice);
}

void beforeChildDelete(Database &db, const GuardedWrite &w, const Child &child)
{
    if (w.op != GuardedWrite::Delete)
        return;
    const Key invoice = invoiceOf(db, w, child);
    if (invoice.isZero())
        return;
    amounts::Leaving leaving;
    leaving.*child.leaving = Key::fromVariantOrZero(w.key);
    amounts::refreshPayable(db, invoice, leaving);
}

// A new header, or one whose typed total, discount or payable was written
// (the payable is never typed: what was written is computed over).
void followHeader(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert) {
        amounts::refreshPayable(db, Key::fromVariantOrZero(w.key));
        return;
    }
    if (w.op != GuardedWrite::Update)
        return;
    for (const char *column : {"JameKol", "Takhfif", "TotalPrice", "Discount", "Mablagh", "Price"})
        if (w.changes(QString::fromLatin1(column))) {
            amounts::refreshPayable(db, Key::fromVariantOrZero(w.key));
            return;
        }
}

const bool registered = [] {
    for (const Child &child : kChildren) {
        const QString table = QString::fromLatin1(child.table);
        WriteGuards::add(table, [child](Database &db, const GuardedWrite &w) { beforeChildDelete(db, w, child); });
        WriteGuards::addFollowUp(table, [child](Database &db, const GuardedWrite &w) { followChild(db, w, child); });
    }
    WriteGuards::addFollowUp(QStringLiteral("tFactor"), followHeader);
    return true;
}();

} // namespace
