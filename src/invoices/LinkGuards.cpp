// The write guard of an invoice line's receipt links (tFactorHaXSanad):
// whatever the picker offered a moment ago, the link is decided again under
// a lock on the receipt row. The row must be in force on a final receipt of
// the invoice supplier's party for the line's goods, the line may name it
// once, and the quantity must be above 0 and within what other links of the
// same sum group leave of it. The link carries its invoice type's sum group
// (written after every save).

#include "db/Database.h"
#include "db/WriteGuards.h"
#include "invoices/ReceiptRemainder.h"

namespace {

using namespace db;
using namespace invoices::receipts;

const QString kLinkGone = QStringLiteral("اين رسيد رديف فاكتور ديگر وجود ندارد");

struct Link {
    QVariant line, receiptRow, quantity;
};

Link linkAfter(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Insert)
        return {w.value(u"FactorHaID"), w.value(u"RadifeSanadID"), w.value(u"Meghdar")};
    const RecordSet rs = db.query(QStringLiteral("SELECT FactorHaID, RadifeSanadID, Meghdar FROM tFactorHaXSanad"
                                                 " WHERE FactorHaXSanadSN = ?"),
                                  {w.key});
    if (rs.isEmpty())
        WriteGuards::refuse(kLinkGone);
    if (w.changes(u"FactorHaID"))
        WriteGuards::refuse(QStringLiteral("رسيد به رديف فاكتور ديگري منتقل نمي شود"));
    Link l{rs.value(0, u"FactorHaID"), rs.value(0, u"RadifeSanadID"), rs.value(0, u"Meghdar")};
    if (w.changes(u"RadifeSanadID"))
        l.receiptRow = w.value(u"RadifeSanadID");
    if (w.changes(u"Meghdar"))
        l.quantity = w.value(u"Meghdar");
    return l;
}

void guardLink(Database &db, const GuardedWrite &w)
{
    if (w.op == GuardedWrite::Delete)
        return;
    const Link l = linkAfter(db, w);
    const RecordSet line = db.query(QStringLiteral("SELECT h.KalaID, p.TarafeSanadID, t.Res2f FROM tFactorHa h"
                                                   " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                                   " LEFT JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                                                   " LEFT JOIN tNoeFactor t ON t.NoeFactorSN = f.NoeFactorID"
                                                   " WHERE h.FactorHaSN = ?"),
                                    {l.line});
    if (line.isEmpty())
        WriteGuards::refuse(QStringLiteral("اين رديف فاكتور ديگر وجود ندارد"));
    const auto receiptRow = Key::fromVariant(l.receiptRow);
    if (!receiptRow || receiptRow->isZero())
        WriteGuards::refuse(QStringLiteral("رسيد انبار انتخاب نشده است"));
    const Key lineKey = Key::fromVariantOrZero(l.line);
    if (!db.query(QStringLiteral("SELECT 1 FROM tFactorHaXSanad WHERE FactorHaID = ? AND RadifeSanadID = ?"
                                 " AND FactorHaXSanadSN <> ?"),
                  {l.line, QVariant::fromValue(*receiptRow), w.op == GuardedWrite::Insert ? QVariant(0) : w.key})
             .isEmpty())
        WriteGuards::refuse(QStringLiteral("اين رديف رسيد قبلا به اين رديف فاكتور متصل شده است"));
    const std::optional<ReceiptRow> row =
        one(db, *receiptRow, sumGroup(line.value(0, u"Res2f")), Holder{Holder::InvoiceLine, lineKey}, true);
    if (row && db.query(QStringLiteral("SELECT 1 FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
                                       " WHERE r.RadifeSanadSN = ? AND r.KalaID = ? AND s.TarafeSanadId = ?"),
                        {QVariant::fromValue(*receiptRow), line.value(0, u"KalaID"), line.value(0, u"TarafeSanadID")})
                   .isEmpty())
        WriteGuards::refuse(QStringLiteral("اين رسيد انبار از رسيدهاي كالاي اين رديف و تامين كننده فاكتور نيست"));
    // A link saved once with a larger quantity is decided again as a whole:
    // its own old quantity is left out with the line's other links.
    if (const auto refusal = linkRefusal(row, Decimal::fromVariantOrZero(l.quantity)))
        WriteGuards::refuse(*refusal);
}

// The link carries the sum group of its invoice's type.
void stampGroup(Database &db, const GuardedWrite &w)
{
    db.exec(QStringLiteral("UPDATE tFactorHaXSanad SET Res2f = (SELECT t.Res2f FROM tFactorHa h"
                           " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                           " INNER JOIN tNoeFactor t ON t.NoeFactorSN = f.NoeFactorID"
                           " WHERE h.FactorHaSN = tFactorHaXSanad.FactorHaID) WHERE FactorHaXSanadSN = ?"),
            {w.key});
}

const bool g1 = WriteGuards::add(QStringLiteral("tFactorHaXSanad"), guardLink);
const bool f1 = WriteGuards::addFollowUp(QStringLiteral("tFactorHaXSanad"), stampGroup);

} // namespace
