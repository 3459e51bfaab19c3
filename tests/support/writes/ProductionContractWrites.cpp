/*
 * Makes two kinds of random writes on production contracts: a receipt row tied to a contract row,
 * and payment and delivery schedules typed at the limits of the calendar. Each step chooses its
 * user first, then picks stored rows to work on, and sends its inserts through the WriteStep it
 * was given. The tie copies its values from what the receipt picker offers, while the schedules
 * vary one value at a time. The two functions at the end wrap the steps with a name, a weight and
 * a flag for the random run.
 */
#include "support/writes/ProductionContractWrites.h"

#include "support/writes/SupplierWrites.h"

#include "db/Database.h"
#include "invoices/ReceiptRemainder.h"

namespace testsupport::writes {

namespace {

using namespace users;
using Target = rowkit::RowWriter::Target;

// The receipt picker of a contract row: the rows of the final receipts of
// the contract's supplier's party for the row's goods, with what is left of
// them in the contract type's sum group; the row's number as the picker
// fills it, and mostly what is left as the quantity (the screen's own; now
// and then another, which the write path judges).
void tieReceipt(WriteStep &s)
{
    // The buyer stands twice among the four entries, so an even draw gives him half of the turns.
    s.actAsOneOf({kBuyer, kBuyer, kSuper, kConfirmer});
    // Contract rows whose goods their supplier's receipts hold, newest first.
    const auto row = s.pick(
        QStringLiteral("SELECT h.GharardadHaSN, h.KalaID, g.NoeGharardadID, p.TarafeSanadID FROM tGharardadHa h"
                       " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId"
                       " INNER JOIN tPeymankar p ON p.PeymankarSN = g.TarafeGharardadID"
                       " WHERE g.IsProduction = 1 AND h.KalaID IS NOT NULL AND EXISTS (SELECT 1 FROM vw_aRadifeSanad r"
                       " INNER JOIN vw_Sanad d ON d.SanadId = r.SanadID WHERE r.KalaID = h.KalaID"
                       " AND d.TarafeSanadId = p.TarafeSanadID)"
                       " ORDER BY h.GharardadHaSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no contract row whose goods its supplier's receipts hold"));
    db::Database &db = s.db();
    const Key rowKey = row->key(u"GharardadHaSN");
    // The sum group comes from the contract's type, not from its row. The same value limits what
    // the picker offers and is stored in the tie's Res2f, so both must come from this one lookup.
    const int group = invoices::receipts::sumGroup(db.scalar(
        QStringLiteral("SELECT Res2f FROM tNoeGharardad WHERE NoeGharardadSN = ?"), {kv(row->key(u"NoeGharardadID"))}));
    const invoices::receipts::Holder holder{invoices::receipts::Holder::ContractRow, rowKey};
    const QList<invoices::receipts::ReceiptRow> offered =
        invoices::receipts::offered(db, row->key(u"TarafeSanadID"), row->key(u"KalaID"), group, holder);
    // The query above proves only that such a receipt exists, not that anything of it is left, so
    // the offer can still be empty here. The draw below needs at least one entry.
    if (offered.isEmpty())
        return s.skip(QStringLiteral("the picker offers contract row %1 no receipt row").arg(rowKey.toString()));
    const invoices::receipts::ReceiptRow &picked = offered.at(s.below(int(offered.size())));
    // With a remainder of 40, about 85 of 100 ties are made for exactly 40.
    const Decimal quantity = s.chance(85) ? picked.remainder : s.amountNear(picked.remainder);
    s.insertRow(
        QStringLiteral("receipt row %1 tied to contract row %2").arg(picked.receiptRow.toString(), rowKey.toString()),
        plainTarget("tGharardadHaXSanad", "GharardadHaXSanadSN"),
        {{QStringLiteral("GharardadHaXSanadSN"), kv(siteFraction())},
         {QStringLiteral("GharardadHaID"), kv(rowKey)},
         {QStringLiteral("RadifeSanadID"), kv(picked.receiptRow)},
         {QStringLiteral("AnbarID"), kv(picked.warehouse)},
         {QStringLiteral("Shomareh"), picked.number},
         {QStringLiteral("Date"), picked.date},
         {QStringLiteral("Meghdar"), dv(quantity)},
         {QStringLiteral("Res2f"), QString::number(group)}});
}

// The first and last days the calendar takes, and one past each.
const QStringList kDaysAt{QStringLiteral("13000101"), QStringLiteral("14991229")};
// Each day is the direct neighbour of an edge: 12991229 comes just before 13000101, and 15000101
// just after 14991229.
const QStringList kDaysPast{QStringLiteral("12991229"), QStringLiteral("15000101")};

void schedulesAtEdges(WriteStep &s)
{
    s.actAsOneOf({kBuyer, kBuyer, kSuper});
    const auto contract =
        s.pick(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE IsProduction = 1 ORDER BY GharardadSN DESC"));
    if (!contract)
        return s.skip(QStringLiteral("no production contract"));
    const QVariant sn = contract->value(u"GharardadSN");
    const Target payments = plainTarget("tZamanbandiePardakht", "ZamanbandiePardakhtSN");
    // An empty chequeDay means a payment without a cheque: NahvehPardakht is 1 and the cheque
    // columns are left out. Otherwise it is 0 and both the cheque's number and its day are sent.
    // The amount stays at 100000, so only the days differ between the calls.
    const auto payment = [&](const QString &day, const QString &chequeDay) {
        QVariantMap values{{QStringLiteral("ZamanbandiePardakhtSN"), kv(siteFraction())},
                           {QStringLiteral("GharardadID"), sn},
                           {QStringLiteral("Date"), day},
                           {QStringLiteral("NahvehPardakht"), chequeDay.isEmpty() ? 1 : 0},
                           {QStringLiteral("Mablagh"), dv(Decimal(100000))}};
        if (!chequeDay.isEmpty()) {
            // Gives a number of six digits, from 100000 to 999999.
            values.insert(QStringLiteral("ShomarehCheque"), QString::number(100000 + s.below(900000)));
            values.insert(QStringLiteral("ChequeDate"), chequeDay);
        }
        s.insertRow(QStringLiteral("payment due %1%2")
                        .arg(day, chequeDay.isEmpty() ? QString() : QStringLiteral(", cheque of %1").arg(chequeDay)),
                    payments, values);
    };
    // The qualified name is needed, because the new variable already hides the function of the
    // same name inside its own initialiser.
    const QString today = writes::today(s.db());
    payment(s.oneOf(kDaysAt), {});
    payment(s.oneOf(kDaysPast), {});
    // From here the due day is held at today and only the cheque's day moves, so each payment
    // tries one date at a time.
    payment(today, s.oneOf(kDaysAt));
    payment(today, s.oneOf(kDaysPast));

    // Picked apart from the contract above, so the row may belong to another production contract.
    const auto row = s.pick(QStringLiteral("SELECT h.GharardadHaSN FROM tGharardadHa h INNER JOIN tGharardad g"
                                           " ON g.GharardadSN = h.GharardadId WHERE g.IsProduction = 1"
                                           " ORDER BY h.GharardadHaSN DESC"));
    // A plain return rather than a skip, since the payments have already been sent by now.
    if (!row)
        return;
    const Target deliveries = plainTarget("tZamanbandieTahvil", "ZamanbandieTahvilSN");
    const auto delivery = [&](const QString &day, const Decimal &quantity) {
        s.insertRow(QStringLiteral("delivery of %1 on %2").arg(quantity.toString(), day), deliveries,
                    {{QStringLiteral("ZamanbandieTahvilSN"), kv(siteFraction())},
                     {QStringLiteral("GharardadHaID"), kv(row->key(u"GharardadHaSN"))},
                     {QStringLiteral("Dately"), day},
                     {QStringLiteral("Tedad"), dv(quantity)}});
    };
    // Nothing delivered on the last day; a day past the calendar; less
    // than nothing.
    delivery(s.oneOf(kDaysAt), Decimal());
    // An ordinary quantity with a wrong day; the next call turns this round, with a good day and a
    // quantity one unit below zero.
    delivery(s.oneOf(kDaysPast), Decimal(10));
    delivery(today, -Decimal::fromUnits(1));
}

} // namespace

RandomWrite contractRowReceipts(int weight)
{
    return {QStringLiteral("contract row's receipt"), weight, true, tieReceipt};
}

// One draw sends four payments and three deliveries, or the payments alone when no production
// contract has a row.
RandomWrite schedulesAtTheirEdges(int weight)
{
    return {QStringLiteral("schedules at their edges"), weight, false, schedulesAtEdges};
}

} // namespace testsupport::writes
