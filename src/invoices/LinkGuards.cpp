// The write guards of receipt links, of invoice lines (tFactorHaXSanad) and
// of contract rows (tGharardadHaXSanad): whatever the picker offered a
// moment ago, the link is decided again under a lock on the receipt row. The
// row must be in force on a final receipt of the document's party for the
// holder's goods, the holder may name it once, and the quantity must be
// above 0 and within what every other consumer leaves of it
// (ReceiptRemainder.h). The link carries its document type's sum group
// (written after every save). Once a line or row has links, its goods stay
// those of its receipt rows, its document's party stays theirs, and neither
// its document's type nor that type's sum group changes: the links count
// in that group (ReceiptRemainder.h).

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
    QString holderQuery; // KalaID, TarafeSanadID, Res2f WHERE holder = ?
    QString gone, moved, holderGone, twice, notTheirs;
    // The holder's table and key, its document's column, the document's
    // table, key and party column.
    QString holderTable, holderKey, documentColumn, documentTable, documentKey, partyColumn;
    // The document's type column, the types' table and key, and what the
    // refusal of a type change says.
    QString typeColumn, typeTable, typeKey, typeHeld;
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
    QStringLiteral("اين رسيد انبار از رسيدهاي كالاي اين رديف و تامين كننده فاكتور نيست"),
    QStringLiteral("tFactorHa"),
    QStringLiteral("FactorHaSN"),
    QStringLiteral("FactorID"),
    QStringLiteral("tFactor"),
    QStringLiteral("FactorSN"),
    QStringLiteral("SaderKonandehID"),
    QStringLiteral("NoeFactorID"),
    QStringLiteral("tNoeFactor"),
    QStringLiteral("NoeFactorSN"),
    QStringLiteral("نوع فاكتوري كه رديف دارد تغيير نمي كند")};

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
    QStringLiteral("اين رسيد انبار از رسيدهاي كالاي اين رديف و طرف قرارداد نيست"),
    QStringLiteral("tGharardadHa"),
    QStringLiteral("GharardadHaSN"),
    QStringLiteral("GharardadId"),
    QStringLiteral("tGharardad"),
    QStringLiteral("GharardadSN"),
    QStringLiteral("TarafeGharardadID"),
    QStringLiteral("NoeGharardadID"),
    QStringLiteral("tNoeGharardad"),
    QStringLiteral("NoeGharardadSN"),
    QStringLiteral("نوع قراردادي كه رديفهاي آن به رسيد انبار متصل است تغيير نمي كند؛ ابتدا رسيدهاي آن را حذف كنيد")};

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
    if (rowsTied(db, Holder{t.kind, Key::fromVariantOrZero(l.holder)},
                 w.op == GuardedWrite::Insert ? QVariant() : w.key)
            .contains(receiptRow->units()))
        WriteGuards::refuse(t.twice);
    if (const auto refusal =
            tieRefusal(db, *receiptRow, holder.value(0, u"TarafeSanadID"), holder.value(0, u"KalaID"),
                       sumGroup(holder.value(0, u"Res2f")), Holder{t.kind, Key::fromVariantOrZero(l.holder)},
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

// A holder with links keeps the goods of its receipt rows.
void guardHolder(Database &db, const LinkTable &t, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update || !w.changes(u"KalaID"))
        return;
    const QVariant goods =
        db.scalar(QStringLiteral("SELECT KalaID FROM %1 WHERE %2 = ?").arg(t.holderTable, t.holderKey), {w.key});
    if (Key::fromVariant(goods) == Key::fromVariant(w.value(u"KalaID")))
        return;
    if (db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(t.table, t.holderColumn), {w.key})
            .isEmpty())
        return;
    WriteGuards::refuse(
        QStringLiteral("كالاي رديفي كه به رسيد انبار متصل است تغيير نمي كند؛ ابتدا رسيدهاي آن را حذف كنيد"));
}

// Whether rows of the document `document` have links.
bool documentLinked(Database &db, const LinkTable &t, const QVariant &document)
{
    return !db.query(QStringLiteral("SELECT 1 FROM %1 x INNER JOIN %2 h ON h.%3 = x.%4 WHERE h.%5 = ? LIMIT 1")
                         .arg(t.table, t.holderTable, t.holderKey, t.holderColumn, t.documentColumn),
                     {document})
                .isEmpty();
}

// A document whose holders have links keeps the party of their receipts,
// and its type: the links count in the type's sum group.
void guardDocument(Database &db, const LinkTable &t, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update)
        return;
    if (w.changes(t.partyColumn)) {
        const QVariant party = db.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.partyColumn, t.documentTable, t.documentKey),
            {w.key});
        if (Key::fromVariant(party) != Key::fromVariant(w.value(t.partyColumn)) && documentLinked(db, t, w.key))
            WriteGuards::refuse(QStringLiteral(
                "طرف سندي كه رديفهاي آن به رسيد انبار متصل است تغيير نمي كند؛ ابتدا رسيدهاي آن را حذف كنيد"));
    }
    if (w.changes(t.typeColumn)) {
        const QVariant type = db.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.typeColumn, t.documentTable, t.documentKey),
            {w.key});
        if (Key::fromVariant(type) != Key::fromVariant(w.value(t.typeColumn)) && documentLinked(db, t, w.key))
            WriteGuards::refuse(t.typeHeld);
    }
}

// A type whose documents' rows have links keeps its sum group.
void guardType(Database &db, const LinkTable &t, const GuardedWrite &w)
{
    if (w.op != GuardedWrite::Update || !w.changes(u"Res2f"))
        return;
    const QVariant group =
        db.scalar(QStringLiteral("SELECT Res2f FROM %1 WHERE %2 = ?").arg(t.typeTable, t.typeKey), {w.key});
    if (sumGroup(group) == sumGroup(w.value(u"Res2f")))
        return;
    if (db.query(QStringLiteral("SELECT 1 FROM %1 x INNER JOIN %2 h ON h.%3 = x.%4 INNER JOIN %5 d ON d.%6 = h.%7"
                                " WHERE d.%8 = ? LIMIT 1")
                     .arg(t.table, t.holderTable, t.holderKey, t.holderColumn, t.documentTable, t.documentKey,
                          t.documentColumn, t.typeColumn),
                 {w.key})
            .isEmpty())
        return;
    WriteGuards::refuse(QStringLiteral(
        "گروه سرجمع نوعي كه رديفهاي اسناد آن به رسيد انبار متصل است تغيير نمي كند؛ رسيدهاي آنها به اين گروه شمرده شده اند"));
}

const bool registered = [] {
    for (const LinkTable *t : {&kInvoiceLinks, &kContractLinks}) {
        WriteGuards::add(t->holderTable, [t](Database &db, const GuardedWrite &w) { guardHolder(db, *t, w); });
        WriteGuards::add(t->documentTable, [t](Database &db, const GuardedWrite &w) { guardDocument(db, *t, w); });
        WriteGuards::add(t->typeTable, [t](Database &db, const GuardedWrite &w) { guardType(db, *t, w); });
    }
    return true;
}();

const bool g1 =
    WriteGuards::add(kInvoiceLinks.table, [](Database &db, const GuardedWrite &w) { guardLink(db, kInvoiceLinks, w); });
const bool f1 = WriteGuards::addFollowUp(kInvoiceLinks.table,
                                         [](Database &db, const GuardedWrite &w) { stampGroup(db, kInvoiceLinks, w); });
const bool g2 = WriteGuards::add(kContractLinks.table,
                                 [](Database &db, const GuardedWrite &w) { guardLink(db, kContractLinks, w); });
const bool f2 = WriteGuards::addFollowUp(
    kContractLinks.table, [](Database &db, const GuardedWrite &w) { stampGroup(db, kContractLinks, w); });

} // namespace
