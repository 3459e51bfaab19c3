// A final invoice of the purchase and petty-cash families keeps what it was
// made final with, whatever write touches it afterwards (the super user's
// corrections of its header, lines, operations, duties and receipt links,
// and the allocation of a unit petty-cash line, which keeps the lines'
// rights in every status): its discount and payable within their bounds,
// a purchase invoice's duties within the tolerance of their proposals, a
// petty-cash invoice a line, every unit petty-cash line its one allocation
// of its quantity (PurchaseInvoices.h, UnitPettyCash.h); and none of it
// changes once its accounting document was posted. A write that
// changes what these read is checked after it has run (a delete before,
// leaving its row out) and refused when the invoice would no longer keep
// them: to change more the invoice goes back to temporary. The family
// guards decide first who may write at all.

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "invoices/InvoiceDocuments.h"
#include "invoices/InvoiceLock.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/UnitPettyCash.h"

namespace {

using namespace db;
using namespace invoices;

// What the family's rules read of a written row (inserts and deletes are
// always read).
struct Written {
    amounts::ChildTable child; // without `leaving` (an allocation): its delete is refused on a final unit invoice
    QStringList read;
};

const Written kWritten[] = {
    {{"tFactorHa", "FactorHaSN", false, &amounts::Leaving::line},
     {QStringLiteral("Tedad"), QStringLiteral("Fee"), QStringLiteral("GheymateVahed"), QStringLiteral("res2f"),
      QStringLiteral("KalaID")}},
    {{"tFactorHaAmaliat", "FactorHaAmaliatSN", true, &amounts::Leaving::operation}, {QStringLiteral("Mablagh")}},
    {{"tAvarezeFactor", "AvarezeFactorSN", false, &amounts::Leaving::duty},
     {QStringLiteral("Mablagh"), QStringLiteral("NoeAvarezID")}},
    {{"tFactorHaXSanad", "FactorHaXSanadSN", true, &amounts::Leaving::link},
     {QStringLiteral("Meghdar"), QStringLiteral("RadifeSanadID")}},
    {{"tReceiver", "ReceiverID", true, nullptr}, {QStringLiteral("qnty"), QStringLiteral("CostCenterID")}},
};

const QStringList kHeaderRead = {QStringLiteral("JameKol"),        QStringLiteral("Takhfif"),
                                 QStringLiteral("TotalPrice"),     QStringLiteral("Discount"),
                                 QStringLiteral("NoeFactorID"),    QStringLiteral("KelvandarID"),
                                 QStringLiteral("SaderKonandehID")};

bool readsAny(const GuardedWrite &w, const QStringList &columns)
{
    if (w.op != GuardedWrite::Update)
        return true;
    for (const QString &c : columns)
        if (w.changes(c))
            return true;
    return false;
}

// The invoice of a child row, by its key.
Key invoiceOf(Database &db, const GuardedWrite &w, const Written &t)
{
    return amounts::invoiceOfChild(db, t.child, w.key);
}

// The family of the invoice when it is a final one of the frame's families
// (read under its lock).
std::optional<QString> finalFamily(Database &db, Key invoice)
{
    if (invoice.isZero())
        return std::nullopt;
    lockInvoice(db, invoice);
    const RecordSet rs = db.query(QStringLiteral("SELECT Res2f, Res4f, NoeFactorID FROM tFactor WHERE FactorSN = ?"),
                                  {QVariant::fromValue(invoice)});
    if (rs.isEmpty() || isStoreMode(rs.key(0, u"NoeFactorID"))
        || rs.text(0, u"Res4f").trimmed() != QString::number(FamilyFinal))
        return std::nullopt;
    return rs.text(0, u"Res2f").trimmed();
}

// Why the invoice, when it is a final one of the frame's families, no longer
// passes its family's rules (less `leaving`), or nothing.
std::optional<QString> brokenFinal(Database &db, Key invoice, const amounts::Leaving &leaving)
{
    const auto family = finalFamily(db, invoice);
    if (!family)
        return std::nullopt;
    // The document the accounting side holds carries what it owed then.
    if (documents::postedOrUnknown(db, invoice))
        return documents::postedInvoiceHeldMessage();
    if (family->isEmpty())
        return purchase::finalMoneyRefusal(db, invoice, leaving);
    if (*family == QStringLiteral("1"))
        return purchase::pettyCashFinalRefusal(db, invoice, leaving);
    if (unitcash::isUnitFamily(*family))
        return unitcash::finalRefusal(db, invoice, leaving);
    return std::nullopt;
}

void refuseBroken(const std::optional<QString> &reason)
{
    if (reason)
        WriteGuards::refuse(QStringLiteral("فاكتور نهايي است و اين تغيير آن را ناقص مي كند: ") + reason->trimmed());
}

void beforeDelete(Database &db, const GuardedWrite &w, const Written &t)
{
    if (w.op != GuardedWrite::Delete)
        return;
    const Key invoice = invoiceOf(db, w, t);
    if (!t.child.leaving) {
        // An allocation row gone leaves its line without one.
        if (const auto family = finalFamily(db, invoice); family && unitcash::isUnitFamily(*family))
            refuseBroken(unitcash::notAllocatedMessage());
        return;
    }
    amounts::Leaving leaving;
    leaving.*t.child.leaving = Key::fromVariantOrZero(w.key);
    refuseBroken(brokenFinal(db, invoice, leaving));
}

void afterWrite(Database &db, const GuardedWrite &w, const Written &t)
{
    if (w.op == GuardedWrite::Delete || !readsAny(w, t.read))
        return;
    refuseBroken(brokenFinal(db, invoiceOf(db, w, t), {}));
}

void afterHeader(Database &db, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update || !readsAny(w, kHeaderRead))
        return;
    refuseBroken(brokenFinal(db, Key::fromVariantOrZero(w.key), {}));
}

// A posted invoice is not deleted: its document names it.
void beforeHeaderDelete(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete && documents::postedOrUnknown(db, Key::fromVariantOrZero(w.key)))
        WriteGuards::refuse(documents::postedInvoiceHeldMessage());
}

const bool registered = [] {
    for (const Written &t : kWritten) {
        const QString table = QString::fromLatin1(t.child.table);
        WriteGuards::add(table, [&t](Database &db, const GuardedWrite &w) { beforeDelete(db, w, t); });
        WriteGuards::addFollowUp(table, [&t](Database &db, const GuardedWrite &w) { afterWrite(db, w, t); });
    }
    WriteGuards::addFollowUp(QStringLiteral("tFactor"), afterHeader);
    WriteGuards::add(QStringLiteral("tFactor"), beforeHeaderDelete);
    return true;
}();

} // namespace
