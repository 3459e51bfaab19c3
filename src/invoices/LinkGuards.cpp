// The write guards of receipt links, of invoice lines (tFactorHaXSanad) and
// of contract rows (tGharardadHaXSanad): whatever the picker offered a
// moment ago, the link is decided again under a lock on the receipt row. The
// row must be in force on a final receipt of the document's party for the
// holder's goods, the holder may name it once, and the quantity must be
// above 0 and within what other links of the same sum group leave of it. The
// link carries its document type's sum group (written after every save).

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "invoices/ReceiptRemainder.h"

namespace {

using namespace db;
using namespace invoices::receipts;

// One kind of link: its table and holder column, the holder's goods, party
// (TarafeSanadID) and type group (Res2f) by the holder's key, and what the
// refusals say.
struct LinkTable {
    QString table, keyColumn, holderColumn;
    Holder::Kind kind;
    QString holderQuery;   // KalaID, TarafeSanadID, Res2f WHERE holder = ?
    QString gone, moved, holderGone, twice, notTheirs;
};

const LinkTable kInvoiceLinks{
    QStringLiteral("tFactorHaXSanad"),
    QStringLiteral("FactorHaXSanadSN"),
    QStringLiteral("FactorHaID"),
    Holder::InvoiceLine,
    QStringLiteral("SELECT h.KalaID, p.TarafeSanadID, t.Res2f FROM tFactorHa h"
                   " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                   " LEFT JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                   " LEFT JOIN tNoeFactor t ON t.NoeFactorSN = f.NoeFactorID WHERE h.FactorHaSN = ?"),
    QStringLiteral("اين رسيد رديف فاكتور ديگر وجود ندارد"),
    QStringLiteral("رسيد به رديف فاكتور ديگري منتقل نمي شود"),
    QStringLiteral("اين رديف فاكتور ديگر وجود ندارد"),
    QStringLiteral("اين رديف رسيد قبلا به اين رديف فاكتور متصل شده است"),
    QStringLiteral("اين رسيد انبار از رسيدهاي كالاي اين رديف و تامين كننده فاكتور نيست")};

const LinkTable kContractLinks{
    QStringLiteral("tGharardadHaXSanad"),
    QStringLiteral("GharardadHaXSanadSN"),
    QStringLiteral("GharardadHaID"),
    Holder::ContractRow,
    QStringLiteral("SELECT h.KalaID, p.TarafeSanadID, t.Res2f FROM tGharardadHa h"
                   " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                   " LEFT JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID"
                   " LEFT JOIN tNoeGharardad t ON t.NoeGharardadSN = g.NoeGharardadID WHERE h.GharardadHaSN = ?"),
    QStringLiteral("اين رسيد رديف قرارداد ديگر وجود ندارد"),
    QStringLiteral("رسيد به رديف قرارداد ديگري منتقل نمي شود"),
    QStringLiteral("اين رديف قرارداد ديگر وجود ندارد"),
    QStringLiteral("اين رديف رسيد قبلا به اين رديف قرارداد متصل شده است"),
    QStringLiteral("اين رسيد انبار از رسيدهاي كالاي اين رديف و طرف قرارداد نيست")};

struct Link {
    QVariant holder, receiptRow, quantity;
};

Link linkAfter(Database &db, const LinkTable &t, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert)
        return {w.value(t.holderColumn), w.value(u"RadifeSanadID"), w.value(u"Meghdar")};
    const RecordSet rs = db.query(QStringLiteral("SELECT %1 AS Holder, RadifeSanadID, Meghdar FROM %2 WHERE %3 = ?")
                                      .arg(t.holderColumn, t.table, t.keyColumn),
                                  {w.key});
    if (rs.isEmpty())
        WriteGuards::refuse(t.gone);
    if (w.changes(t.holderColumn))
        WriteGuards::refuse(t.moved);
    Link l{rs.value(0, u"Holder"), rs.value(0, u"RadifeSanadID"), rs.value(0, u"Meghdar")};
    if (w.changes(u"RadifeSanadID"))
        l.receiptRow = w.value(u"RadifeSanadID");
    if (w.changes(u"Meghdar"))
        l.quantity = w.value(u"Meghdar");
    return l;
}

void guardLink(Database &db, const LinkTable &t, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete)
        return;
    const Link l = linkAfter(db, t, w);
    const RecordSet holder = db.query(t.holderQuery, {l.holder});
    if (holder.isEmpty())
        WriteGuards::refuse(t.holderGone);
    const auto receiptRow = Key::fromVariant(l.receiptRow);
    if (!receiptRow || receiptRow->isZero())
        WriteGuards::refuse(QStringLiteral("رسيد انبار انتخاب نشده است"));
    if (rowsTied(db, Holder{t.kind, Key::fromVariantOrZero(l.holder)}, w.op == GuardedWrite::Insert ? QVariant() : w.key)
            .contains(receiptRow->units()))
        WriteGuards::refuse(t.twice);
    if (const auto refusal = tieRefusal(db, *receiptRow, holder.value(0, u"TarafeSanadID"), holder.value(0, u"KalaID"),
                                        sumGroup(holder.value(0, u"Res2f")),
                                        Holder{t.kind, Key::fromVariantOrZero(l.holder)},
                                        Decimal::fromVariantOrZero(l.quantity), t.notTheirs))
        WriteGuards::refuse(*refusal);
}

// The link carries the sum group of its document's type, as a whole number.
void stampGroup(Database &db, const LinkTable &t, const GuardedWrite &w)
{
    const QVariant holder =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.holderColumn, t.table, t.keyColumn), {w.key});
    const RecordSet rs = db.query(t.holderQuery, {holder});
    const QVariant group = rs.isEmpty() || rs.value(0, u"Res2f").isNull()
                               ? QVariant()
                               : QVariant(QString::number(sumGroup(rs.value(0, u"Res2f"))));
    db.exec(QStringLiteral("UPDATE %1 SET Res2f = ? WHERE %2 = ?").arg(t.table, t.keyColumn), {group, w.key});
}

const bool g1 = WriteGuards::add(kInvoiceLinks.table, [](Database &db, const GuardedWrite &w) {
    guardLink(db, kInvoiceLinks, w);
});
const bool f1 = WriteGuards::addFollowUp(kInvoiceLinks.table, [](Database &db, const GuardedWrite &w) {
    stampGroup(db, kInvoiceLinks, w);
});
const bool g2 = WriteGuards::add(kContractLinks.table, [](Database &db, const GuardedWrite &w) {
    guardLink(db, kContractLinks, w);
});
const bool f2 = WriteGuards::addFollowUp(kContractLinks.table, [](Database &db, const GuardedWrite &w) {
    stampGroup(db, kContractLinks, w);
});

} // namespace
