/*
 * Works out how much of a warehouse receipt row is still free and refuses links that would take
 * more. rowsWhere does the arithmetic for any set of rows; offered filters its result for a choice
 * list, while one narrows it to a single row, optionally locked. tieRefusal chains the lock, the
 * goods and party check and linkRefusal, so a write should go through it rather than trust an
 * earlier list. The two fragment functions put the store invoice rule into a caller's own query,
 * and mismatchedLinkRefusal judges links already stored.
 */
#include "invoices/ReceiptRemainder.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "invoices/InvoiceLock.h"
#include "invoices/InvoiceRules.h"

#include <QHash>

namespace invoices::receipts {

namespace {

using db::kv;

// Rows in force of final receipts, on vw_aRadifeSanad r and vw_Sanad s.
const QString kRowsInForce = QStringLiteral("FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
                                            " WHERE r.ESVaziyat IS NULL AND ");

// An invoice that is not void names the receipt of `sanad` (only store
// invoices name one; the unique index ux_tFactor_Sanad keeps it to one).
QString liveInvoiceOn(const QString &sanad)
{
    // Leaves one placeholder, which the caller must fill with voidStatus() at the right position.
    // `sanad` has to be qualified with an outer alias other than u: tFactor has a SanadId of its
    // own, so a bare name would resolve to that column and the test would no longer look at the
    // caller's receipt.
    return QStringLiteral("EXISTS (SELECT 1 FROM tFactor u WHERE u.SanadId = %1 AND u.Res4f <> ?)").arg(sanad);
}
// Given as text, the form in which Res4f is compared throughout.
QVariant voidStatus()
{
    return QString::number(StoreVoid);
}

// `condition` is pasted into three statements, so it may use only the aliases r and s, and its
// placeholders must match `params` in order. Nothing is locked here: a caller that goes on to
// write must hold the row's lock before calling. The warehouse is joined from the left, so a row
// with an unknown warehouse is still returned, without a name.
QList<ReceiptRow> rowsWhere(db::Database &db, const QString &condition, const QVariantList &params, int group,
                            const Holder &holder)
{
    const db::RecordSet rows = db.query(QStringLiteral("SELECT r.RadifeSanadSN, s.AnbarID, a.Dsc AS Anbar, s.Shomareh,"
                                                       " s.SanadDate, r.MeghdareVaredeh %1%2"
                                                       " ORDER BY s.SanadDate, s.Shomareh, r.RadifeSanadSN")
                                            .arg(QStringLiteral("FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s"
                                                                " ON s.SanadId = r.SanadID"
                                                                " LEFT JOIN vw_aAnbar a ON a.AnbarSN = s.AnbarID"
                                                                " WHERE r.ESVaziyat IS NULL AND "),
                                                 condition),
                                        params);
    // With no rows there is nothing to net out, so the two further queries are spared.
    if (rows.isEmpty())
        return {};
    // The subselect declares its own r and s, which hide the outer r that stands for tGharardadHa
    // in the contract half of the union. It appears once in each half, hence the doubled
    // parameters below.
    const QString within = QStringLiteral("IN (SELECT r.RadifeSanadSN %1%2)").arg(kRowsInForce, condition);
    // Each link counts in the sum group of its document's type as it is
    // now (what the link's Res2f copies at its save).
    const db::RecordSet links = db.query(
        QStringLiteral(
            "SELECT x.RadifeSanadID, x.Meghdar, t.Res2f, x.FactorHaID AS HolderRow, 0 AS Kind"
            " FROM tFactorHaXSanad x INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID"
            " INNER JOIN tFactor f ON f.FactorSN = h.FactorID LEFT JOIN tNoeFactor t ON t.NoeFactorSN = f.NoeFactorID"
            " WHERE x.RadifeSanadID %1"
            " UNION ALL SELECT g.RadifeSanadID, g.Meghdar, n.Res2f, g.GharardadHaID, 1"
            " FROM tGharardadHaXSanad g INNER JOIN tGharardadHa r ON r.GharardadHaSN = g.GharardadHaID"
            " INNER JOIN tGharardad c ON c.GharardadSN = r.GharardadId"
            " LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = c.NoeGharardadID"
            " WHERE g.RadifeSanadID %1")
            .arg(within),
        params + params);
    // A store invoice that is not void takes every row of its receipt whole.
    const db::RecordSet taken =
        db.query(QStringLiteral("SELECT r.RadifeSanadSN, u.FactorNO FROM vw_aRadifeSanad r"
                                " INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
                                " INNER JOIN tFactor u ON u.SanadId = r.SanadID AND u.Res4f <> ?"
                                " WHERE r.ESVaziyat IS NULL AND %1")
                     .arg(condition),
                 QVariantList{voidStatus()} + params);
    // Being in this hash is what marks a row as taken; the number kept with it may be empty. The
    // void status is bound ahead of `params` because its placeholder sits in the join, before the
    // condition.
    QHash<qint64, QString> storeInvoice;
    for (int t = 0; t < taken.rowCount(); ++t)
        storeInvoice.insert(taken.key(t, u"RadifeSanadSN").units(), taken.text(t, u"FactorNO").trimmed());
    QHash<qint64, Decimal> used;
    for (int l = 0; l < links.rowCount(); ++l) {
        // The kind is compared along with the key because invoice lines and contract rows are
        // numbered in separate tables and may share a key. The constants 0 and 1 in the union must
        // stay equal to Holder::InvoiceLine and Holder::ContractRow.
        const bool own =
            links.value(l, u"Kind").toInt() == int(holder.kind) && links.key(l, u"HolderRow") == holder.row;
        // Groups are kept apart: a link of group 2 takes nothing from what group 1 sees. A
        // document without a type yields a NULL Res2f and so counts in group 0.
        if (own || sumGroup(links.value(l, u"Res2f")) != group)
            continue;
        used[links.key(l, u"RadifeSanadID").units()] += links.decimal(l, u"Meghdar");
    }
    QList<ReceiptRow> result;
    result.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        ReceiptRow row;
        row.receiptRow = rows.key(r, u"RadifeSanadSN");
        row.warehouse = rows.key(r, u"AnbarID");
        row.warehouseName = rows.text(r, u"Anbar");
        row.number = rows.text(r, u"Shomareh");
        row.date = rows.text(r, u"SanadDate");
        row.received = rows.decimal(r, u"MeghdareVaredeh");
        row.used = used.value(row.receiptRow.units());
        // The whole received quantity is added on top of any links, so a row of 10 with links of 4
        // ends with 14 used and a remainder of -4. An unnumbered store invoice gets a substitute
        // text, because linkRefusal recognises a taken row by a storeInvoice that is not empty.
        if (const auto store = storeInvoice.constFind(row.receiptRow.units()); store != storeInvoice.cend()) {
            row.used += row.received;
            row.storeInvoice = store->isEmpty() ? QStringLiteral("بي شماره") : *store;
        }
        // Not cut off at zero: 100 received with links of 30 and 20 leaves 50, while an overdrawn
        // row stays negative for the callers to handle.
        row.remainder = row.received - row.used;
        result << row;
    }
    return result;
}

} // namespace

// Goes through the text form, so a text column and a numeric one give the same group; "2.7" gives
// 2. NULL and unreadable values share group 0 and are therefore summed with each other.
int sumGroup(const QVariant &res2f)
{
    if (!res2f.isValid() || res2f.isNull())
        return 0;
    const auto d = Decimal::parse(res2f.toString().trimmed());
    return d ? int(d->wholePart()) : 0;
}

QSet<qint64> rowsTied(db::Database &db, const Holder &holder, const QVariant &exceptLink)
{
    const bool line = holder.kind == Holder::InvoiceLine;
    // The kind selects among fixed table and column names, and only the values are bound.
    // Comparing with NULL by <> would match no link at all, so a missing exceptLink is replaced by
    // a default key.
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT RadifeSanadID FROM %1 WHERE %2 = ? AND %3 <> ?")
                     .arg(line ? QStringLiteral("tFactorHaXSanad") : QStringLiteral("tGharardadHaXSanad"),
                          line ? QStringLiteral("FactorHaID") : QStringLiteral("GharardadHaID"),
                          line ? QStringLiteral("FactorHaXSanadSN") : QStringLiteral("GharardadHaXSanadSN")),
                 {kv(holder.row), exceptLink.isValid() && !exceptLink.isNull() ? exceptLink : QVariant(kv(Key()))});
    QSet<qint64> tied;
    for (int r = 0; r < rs.rowCount(); ++r)
        tied.insert(rs.key(r, u"RadifeSanadID").units());
    return tied;
}

QList<ReceiptRow> offered(db::Database &db, Key party, Key goods, int group, const Holder &holder)
{
    QList<ReceiptRow> rows =
        rowsWhere(db, QStringLiteral("s.TarafeSanadId = ? AND r.KalaID = ?"), {kv(party), kv(goods)}, group, holder);
    // Needed because the remainder leaves the holder's own links out: a row of 10 of which the
    // holder itself took 6 still shows 10 and would otherwise be offered to it a second time.
    const QSet<qint64> tied = rowsTied(db, holder);
    rows.removeIf(
        [&tied](const ReceiptRow &r) { return !(r.remainder > Decimal()) || tied.contains(r.receiptRow.units()); });
    return rows;
}

std::optional<ReceiptRow> one(db::Database &db, Key receiptRow, int group, const Holder &holder, bool lock)
{
    if (lock)
        lockReceiptRow(db, receiptRow);
    // The condition is on the row's key, so at most one row is expected. An empty result covers a
    // deleted row, one no longer in force and one whose receipt is not in vw_Sanad.
    const QList<ReceiptRow> rows =
        rowsWhere(db, QStringLiteral("r.RadifeSanadSN = ?"), {kv(receiptRow)}, group, holder);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// The missing row is tested first since the later checks read from it, and the store invoice comes
// before the remainder so that the user learns who took the row. With a remainder of 3, a quantity
// of 3 passes and 3.5 is refused. A negative remainder is shown as 0. The row must have been
// computed for the same holder and group as the link.
std::optional<QString> linkRefusal(const std::optional<ReceiptRow> &row, Decimal quantity)
{
    if (!row)
        return QStringLiteral("اين رديف رسيد انبار در اسناد نهايي انبار نيست");
    if (!(quantity > Decimal()))
        return QStringLiteral("مقدار بايد بزرگتر از صفر باشد");
    if (!row->storeInvoice.isEmpty())
        return QStringLiteral("اين رسيد انبار را فاكتور فروشگاه شماره %1 گرفته است").arg(row->storeInvoice);
    if (quantity > row->remainder)
        return QStringLiteral("مقدار از مانده رسيد بيشتر است. مانده قابل تخصيص اين رديف رسيد: %1")
            .arg(row->remainder.isNegative() ? QStringLiteral("0") : row->remainder.toString());
    return std::nullopt;
}

// Any link blocks the receipt, whatever its group or quantity, but only on a row in force. Inside,
// t, x and g are taken as aliases besides u, so the caller's column must be qualified with another
// one.
Fragment untouchedReceipt(const QString &sanad)
{
    return {QStringLiteral("NOT %1 AND NOT EXISTS (SELECT 1 FROM vw_aRadifeSanad t WHERE t.SanadID = %2"
                           " AND t.ESVaziyat IS NULL AND (EXISTS (SELECT 1 FROM tFactorHaXSanad x"
                           " WHERE x.RadifeSanadID = t.RadifeSanadSN) OR EXISTS (SELECT 1 FROM tGharardadHaXSanad g"
                           " WHERE g.RadifeSanadID = t.RadifeSanadSN)))")
                .arg(liveInvoiceOn(sanad), sanad),
            {voidStatus()}};
}

// Not the opposite of untouchedReceipt: a receipt with links but no store invoice satisfies
// neither.
Fragment takenByStoreInvoice(const QString &sanad)
{
    return {liveInvoiceOn(sanad), {voidStatus()}};
}

std::optional<QString> mismatchedLinkRefusal(db::Database &db, Key invoice)
{
    // The left joins keep a link whose receipt row, goods or party is missing, and the IS NULL
    // tests count it as a mismatch, since <> against NULL is never true. The party is read from
    // Anbar.aSanad instead of vw_Sanad and ESVaziyat is not tested, so this judges goods and party
    // only, not whether the receipt is still final. The message names just the first link by
    // Shomareh.
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT x.Shomareh, k.KalaCode FROM tFactorHaXSanad x"
                       " INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID"
                       " INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                       " LEFT JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                       " LEFT JOIN vw_aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID"
                       " LEFT JOIN Anbar.aSanad s ON s.SanadSN = r.SanadID"
                       " LEFT JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                       " WHERE h.FactorID = ? AND (r.RadifeSanadSN IS NULL OR h.KalaID IS NULL OR r.KalaID <> h.KalaID"
                       " OR p.TarafeSanadID IS NULL OR s.TarafeSanadID IS NULL OR s.TarafeSanadID <> p.TarafeSanadID)"
                       " ORDER BY x.Shomareh"),
        {kv(invoice)});
    if (rs.isEmpty())
        return std::nullopt;
    return QStringLiteral("رسيد انبار %1 از رسيدهاي كالاي رديف آن و تامين كننده فاكتور نيست")
        .arg(rs.text(0, u"Shomareh"));
}

std::optional<QString> tieRefusal(db::Database &db, Key receiptRow, const QVariant &party, const QVariant &goods,
                                  int group, const Holder &holder, Decimal quantity, const QString &notTheirs)
{
    // Locks the row before anything is read, so the checks below and the caller's write must share
    // one transaction.
    const std::optional<ReceiptRow> row = one(db, receiptRow, group, holder, true);
    // A missing row skips this query and gets its own message from linkRefusal. A NULL party or
    // goods equals nothing in SQL, so it ends in `notTheirs` too.
    if (row
        && db.query(QStringLiteral("SELECT 1 FROM vw_aRadifeSanad r INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID"
                                   " WHERE r.RadifeSanadSN = ? AND r.KalaID = ? AND s.TarafeSanadId = ?"),
                    {kv(receiptRow), goods, party})
               .isEmpty())
        return notTheirs;
    // A link saved once with a larger quantity is decided again as a whole:
    // its own old quantity is left out with the holder's other links.
    return linkRefusal(row, quantity);
}

} // namespace invoices::receipts
