// The shared pieces of the invoice writes: the targets, the site's unit and
// day, a few pickers; the writes of the invoice record (types, unit
// conditions, special suppliers); and the neighbours' writes: the
// warehouse's receipts, a cheque request paying an invoice, the accounting
// sending.

#include "support/writes/InvoiceWrites.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "invoices/InvoiceDocuments.h"
#include "invoices/InvoiceRules.h"
#include "payments/ChequeRequestRules.h"

namespace testsupport::invoicewrites {

namespace {

using Target = rowkit::RowWriter::Target;

} // namespace

// The one unit these writes work in. It is bound both in queries that look for the unit's
// suppliers, orders and funds of goods and in the rows they insert, so what one write enters
// another can find.
Key tehran()
{
    return Key::parse(u"1.101").value();
}
// Serves two purposes. Inserts through s give it as the value of the new row's key column, and the
// code then takes the row's key from the result, as newType and chequeRequest do. receiveGoods,
// which writes by SQL, composes its keys from a serial and this site.
Key site()
{
    return Key::parse(u"0.101").value();
}
// Asks the clock on each call and keeps nothing, so a function that needs one consistent day
// should read it once, as someDay does. The text is in the eight-digit form that jalali::parse8
// reads.
QString today()
{
    return db::clockToday();
}

// Used for updates and deletions of invoices, and for the inserts meant to go past the procedure.
Target headers()
{
    return plainTarget("tFactor", "FactorSN");
}
// Same table and key as headers(), but inserts go through the invoice procedure. The target is
// built anew in each call, so setting the procedure on it leaves headers() unchanged.
Target storeHeaders()
{
    Target t = plainTarget("tFactor", "FactorSN");
    t.insertProcedure = QStringLiteral("SP_tFactor_Insert");
    return t;
}
// The lines of invoices in general; nothing in the target limits it to store invoices, so the
// caller's query has to do that.
Target lines()
{
    return plainTarget("tFactorHa", "FactorHaSN");
}
Target operations()
{
    return plainTarget("tFactorHaAmaliat", "FactorHaAmaliatSN");
}
Target links()
{
    return plainTarget("tFactorHaXSanad", "FactorHaXSanadSN");
}
Target costs()
{
    return plainTarget("tHazinehFactor", "HazinehFactorSN");
}
Target duties()
{
    return plainTarget("tAvarezeFactor", "AvarezeFactorSN");
}
// The key column is spelt out for each target because it follows no single pattern: this one ends
// in ID, tCashPayment and tFactorChanges end in Id, and many others end in SN.
Target allocations()
{
    return plainTarget("tReceiver", "ReceiverID");
}
Target settlements()
{
    return plainTarget("tTankhah", "TankhahSN");
}
Target settlementLines()
{
    return plainTarget("tTankhahHa", "TankhahHaSN");
}
Target types()
{
    return plainTarget("tNoeFactor", "NoeFactorSN");
}
// One row per type and unit, holding the conditions that changeType switches and newType fills in.
Target typeUnits()
{
    return plainTarget("tNoeFactorXKelvandar", "NoeFactorXKelvandarSN");
}
// The table name says changes, but its rows are the written authorisations that enterAuthorisation
// inserts and SP_MakeFactorChangesFinal makes final.
Target authorisations()
{
    return plainTarget("tFactorChanges", "FactorChangeId");
}
// Rows here are notes with an amount, a day and an invoice of their own; entering one does not
// itself touch the line target.
Target corrections()
{
    return plainTarget("tFactorHaEdited", "FactorHaEditedSn");
}
Target returnDocuments()
{
    return plainTarget("tFactorReject", "FactorRejectSN");
}
Target cashPayments()
{
    return plainTarget("tCashPayment", "CashPaymentId");
}

// Returns a supplier linked to the unit with Res2f = 1, or nothing if there is none, so the caller
// has to check the result. Suppliers with an order at Res2f = 4 in the same unit sort first; the
// rest remain as a fallback when no such order exists.
std::optional<Key> supplierOfUnit(WriteStep &s)
{
    const auto row = s.pick(
        QStringLiteral("SELECT x.PeymankarID FROM tKelvandarXPeymankar x WHERE x.KelvandarID = ? AND x.Res2f = 1"
                       " ORDER BY CASE WHEN EXISTS (SELECT 1 FROM tSefaresh o WHERE o.PeymankarID = x.PeymankarID"
                       " AND o.KelvandarID = x.KelvandarID AND o.Res2f = 4) THEN 0 ELSE 1 END, x.PeymankarID"),
        {kv(tehran())});
    if (!row)
        return std::nullopt;
    return row->key(u"PeymankarID");
}

// Takes the goods and their unit from the same row, so the pair always belongs together. Empty
// when the view has no goods.
std::optional<Goods> someGoods(WriteStep &s)
{
    const auto row = s.pick(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM vw_aKala ORDER BY KalaSN"));
    if (!row)
        return std::nullopt;
    return Goods{row->key(u"KalaSN"), row->key(u"VahedeSanjeshID")};
}

// Gives a price that is always above zero. Four draws in six are multiples of 10000 up to 1000000,
// one is a multiple of 1000 up to 300000, and one is an uneven amount in the smallest steps of
// Decimal.
Decimal somePrice(WriteStep &s)
{
    switch (s.below(6)) {
    case 0: return Decimal(1000 * (1 + s.below(300)));
    // The + 1 keeps zero out: below(50000000) returning 0 gives one step, the smallest price
    // possible. The odd amounts exercise fractions, which the round prices of the other cases do
    // not have.
    case 1: return Decimal::fromUnits(qint64(s.below(50000000)) + 1);
    default: return Decimal(10000 * (1 + s.below(100)));
    }
}

// Mostly today, 17 draws in 20; one draw gives tomorrow and two give a past day. The arithmetic
// runs on day numbers and not on the digits of the date, so it crosses the ends of months and
// years correctly.
QString someDay(WriteStep &s)
{
    // Read once, so the day returned and the day counted from are the same even if midnight passes
    // meanwhile.
    const QString now = today();
    const auto d = jalali::parse8(now);
    // A clock text that does not parse is handed back as it is, without a shift.
    if (!d)
        return now;
    const int n = jalali::dayNumber(*d);
    switch (s.below(20)) {
    case 0: return jalali::compose8(jalali::fromDayNumber(n + 1));
    case 1:
    // With below(40) between 0 and 39 the day lies between n - 1 and n - 40, so yesterday at the
    // latest; today is left to the default case.
    case 2: return jalali::compose8(jalali::fromDayNumber(n - 1 - s.below(40)));
    default: return now;
    }
}

namespace {

// --- The invoice record ----------------------------------------------------

// A type's sum group or one of its unit conditions changed, as the super
// user does on the invoice types screen (others are refused).
void changeType(WriteStep &s)
{
    // The buyer's turn, one in three, is there for the refusal. The user applies to both halves of
    // the function.
    s.actAsOneOf({kSuperUser, kSuperUser, kBuyer});
    // One half changes a type's sum group and returns; the other changes a flag in a type's unit
    // row.
    if (s.chance(50)) {
        // The store invoice screen's two modes now and then (refused).
        const auto type = s.pick(
            QStringLiteral("SELECT NoeFactorSN, Res2f FROM tNoeFactor%1 ORDER BY CASE WHEN EXISTS (SELECT 1"
                           " FROM tFactor f WHERE f.NoeFactorID = NoeFactorSN) THEN 1 ELSE 0 END, NoeFactorSN DESC")
                .arg(s.chance(90) ? QStringLiteral(" WHERE NoeFactorSN NOT IN (1.842, 2.842)") : QString()));
        if (!type)
            return s.skip(QStringLiteral("no invoice type"));
        // A null group is tried now and then; otherwise the group is the text of 1, 2 or 3.
        const QVariant group = s.chance(15) ? QVariant() : QVariant(QString::number(1 + s.below(3)));
        s.updateRow(QStringLiteral("type %1 sum group").arg(type->key(u"NoeFactorSN").toString()), types(),
                    kv(type->key(u"NoeFactorSN")), {{QStringLiteral("Res2f"), group}});
        return;
    }
    // The query is not limited to one unit or to types in use, so any type's unit row may be
    // changed.
    const auto row =
        s.pick(QStringLiteral("SELECT NoeFactorXKelvandarSN FROM tNoeFactorXKelvandar ORDER BY NoeFactorXKelvandarSN"));
    if (!row)
        return s.skip(QStringLiteral("no unit condition"));
    // The drawn text is both the name of the column to update and part of the label, so it must
    // match a column of tNoeFactorXKelvandar exactly.
    const QString flag =
        s.oneOf(QList<QString>{QStringLiteral("Disabled"), QStringLiteral("Sanad"), QStringLiteral("FactorHa"),
                               QStringLiteral("Sefaresh"), QStringLiteral("Amaliat")});
    // The value is 0 or 1 without a look at the present one, so an update may also write what is
    // already there.
    s.updateRow(QStringLiteral("unit condition %1").arg(flag), typeUnits(), kv(row->key(u"NoeFactorXKelvandarSN")),
                {{flag, s.below(2)}});
}

// A type's unit row deleted by the super user (the type itself: typeDeleted).
void deleteType(WriteStep &s)
{
    // The same weights as in changeType, so a deletion by the buyer is tried as well.
    s.actAsOneOf({kSuperUser, kSuperUser, kBuyer});
    // Starts from the highest key, while changeType lists the same rows from the lowest, so the
    // two tend to work at opposite ends of the table.
    const auto row = s.pick(
        QStringLiteral("SELECT NoeFactorXKelvandarSN FROM tNoeFactorXKelvandar ORDER BY NoeFactorXKelvandarSN DESC"));
    if (!row)
        return s.skip(QStringLiteral("no unit condition"));
    s.deleteRow(QStringLiteral("unit condition"), typeUnits(), kv(row->key(u"NoeFactorXKelvandarSN")));
}

// A new type enabled in the unit with its own conditions.
void newType(WriteStep &s)
{
    // Two inserts that depend on each other: the type first, then the unit row that refers to it
    // by its new key.
    s.actAsOneOf({kSuperUser, kSuperUser, kBuyer});
    // One number serves the code and the description: 37 gives the code 137 and the same 37 in the
    // text. Codes run from 101 to 1000 and are not compared with existing ones, so a repeated code
    // is possible.
    const int n = 1 + s.below(900);
    const auto type = s.insertRow(QStringLiteral("new invoice type"), types(),
                                  {{QStringLiteral("NoeFactorSN"), kv(site())},
                                   {QStringLiteral("Code"), QString::number(100 + n)},
                                   {QStringLiteral("Sharh"), QStringLiteral("نوع %1").arg(n)},
                                   {QStringLiteral("Res2f"), QString::number(1 + s.below(3))}});
    // Without an accepted type there is no key for the unit row to refer to, so the second insert
    // is left out.
    if (!type.ok)
        return;
    // type.key is the key the first insert returned, not the site value passed to it. Each
    // condition is drawn separately, so all combinations occur; Disabled is not given a value.
    s.insertRow(QStringLiteral("its unit row"), typeUnits(),
                {{QStringLiteral("NoeFactorXKelvandarSN"), kv(site())},
                 {QStringLiteral("NoeFactorID"), type.key},
                 {QStringLiteral("KelvandarID"), kv(tehran())},
                 {QStringLiteral("FactorHa"), s.below(2)},
                 {QStringLiteral("Sanad"), s.below(2)},
                 {QStringLiteral("Amaliat"), s.below(2)},
                 {QStringLiteral("Sefaresh"), s.below(2)},
                 {QStringLiteral("KalaText"), s.below(2)}});
}

// A supplier made special in the unit (not compared with the receipts), or
// compared again, on the special-suppliers screen.
void specialSupplier(WriteStep &s)
{
    // Either role acts with the same weight.
    s.actAsOneOf({kSuperUser, kBuyer});
    // All links between the unit and its suppliers qualify, whether or not the supplier is active
    // in orders or invoices.
    const auto row =
        s.pick(QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                              " ORDER BY PeymankarID"),
               {kv(tehran())});
    if (!row)
        return s.skip(QStringLiteral("no supplier of the unit"));
    // Built here and not among the shared targets, because the update procedure belongs to this
    // comparison flag alone. Another write that updated the same table through this target would
    // go through that procedure too.
    Target t = plainTarget("tKelvandarXPeymankar", "KelvandarXPeymankarSN");
    t.updateProcedure = QStringLiteral("SP_tKelvandarXPeymankar_Update_Compare");
    // res3f becomes 0 or 1 by the draw, so both directions come up, and sometimes the value it
    // already has.
    s.updateRow(QStringLiteral("supplier's receipt comparison"), t, kv(row->key(u"KelvandarXPeymankarSN")),
                {{QStringLiteral("res3f"), s.below(2)}});
}

// The super user deletes a supplier (of the suppliers' screen): refused
// while documents name him.
void deleteSupplier(WriteStep &s)
{
    // The buyer is included at a third of the draws, so the deletion is also tried without the
    // super user.
    s.actAsOneOf({kSuperUser, kSuperUser, kBuyer});
    // Suppliers that some invoice names come first, so most deletions meet documents; a supplier
    // without invoices is reached only further down the list.
    const auto supplier =
        s.pick(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY CASE WHEN EXISTS (SELECT 1 FROM tFactor f"
                              " WHERE f.SaderKonandehID = PeymankarSN) THEN 0 ELSE 1 END, PeymankarSN DESC"));
    if (!supplier)
        return s.skip(QStringLiteral("no supplier"));
    s.deleteRow(QStringLiteral("supplier"), plainTarget("tPeymankar", "PeymankarSN"),
                kv(supplier->key(u"PeymankarSN")));
}

// --- Neighbours --------------------------------------------------------------

// The stores' warehouse receives goods (its own system; SQL here): a final
// purchase receipt in the Tehran packaging warehouse, of a supplier's party,
// of goods an open order of the supplier names (for purchase invoices) or
// goods the supplier delivered before (for store invoices).
void receiveGoods(WriteStep &s)
{
    // Writes one receipt in one of two ways: the quantity a temporary invoice line still lacks, or
    // goods from an order or an earlier receipt. If the first way finds no such line, control
    // falls through to the second, so a draw is not lost.
    s.actAs(kSuperUser);
    if (s.chance(40)) {
        // What a temporary invoice's line still lacks arrives.
        const auto line = s.pick(
            QStringLiteral("SELECT p.PeymankarSN, p.TarafeSanadID, h.KalaID, h.Tedad - COALESCE((SELECT SUM(x.Meghdar)"
                           " FROM tFactorHaXSanad x WHERE x.FactorHaID = h.FactorHaSN), 0) AS Quantity"
                           " FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                           " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                           " WHERE f.Res4f = '1' AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))"
                           " AND h.KalaID IS NOT NULL AND p.TarafeSanadID IS NOT NULL AND h.Tedad > COALESCE("
                           "(SELECT SUM(x.Meghdar) FROM tFactorHaXSanad x WHERE x.FactorHaID = h.FactorHaSN), 0)"
                           " ORDER BY f.DateSabt DESC, h.FactorHaSN DESC"));
        if (line) {
            // The work is handed over as a function because it bypasses the row writer. It
            // captures line and s by reference, so it must run before receiveGoods returns.
            s.other(
                QStringLiteral("the warehouse receives %1 of goods %2 (its own system)")
                    .arg(line->decimal(u"Quantity").toString(), line->key(u"KalaID").toString()),
                [&] {
                    db::Database &db = s.db();
                    // Takes the next serial after the highest one, but not below 90001. An empty
                    // table gives 0 + 1 and so 90001; a highest serial of 90005 gives 90006.
                    const qint64 serial = qMax<qint64>(
                        Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT MAX(SanadSN) FROM Anbar.aSanad")))
                                .serial()
                            + 1,
                        90001);
                    const Key receipt = Key::compose(serial, site());
                    // The receipt goes in before its row, which refers to it. The warehouse is
                    // found by its code 104, so no warehouse key is fixed in the code, and the
                    // party is the one of the invoice's supplier.
                    db.exec(QStringLiteral(
                                "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                                " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, 1, (SELECT AnbarSN FROM Anbar.aAnbar"
                                " WHERE AnbarCode = 104), ?, 4)"),
                            {kv(receipt), serial, today(), today(), kv(line->key(u"TarafeSanadID"))});
                    // This is the last serial used, not the next, so the floor is 90000 and the +
                    // 1 in the insert makes the first row 90001.
                    const qint64 row =
                        qMax<qint64>(Key::fromVariantOrZero(
                                         db.scalar(QStringLiteral("SELECT MAX(RadifeSanadSN) FROM Anbar.aRadifeSanad")))
                                         .serial(),
                                     90000);
                    // Selecting from aKala fills in the goods' group along with the key. Should
                    // the goods not exist there, the statement inserts no row instead of one
                    // without a group.
                    db.exec(
                        QStringLiteral(
                            "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID, MeghdareVaredeh,"
                            " MeghdareSadereh) SELECT ?, ?, KalaSN, GorooheKalaID, ?, 0 FROM Anbar.aKala WHERE KalaSN = ?"),
                        {kv(Key::compose(row + 1, site())), kv(receipt), dv(line->decimal(u"Quantity")),
                         kv(line->key(u"KalaID"))});
                    return QString();
                });
            // One receipt per call: the second way is only for calls that found no line to
            // complete.
            return;
        }
    }
    const bool ordered = s.chance(60);
    // The two queries must keep the same four column names and a single placeholder for the unit,
    // because the code below reads either one without knowing which, and also embeds it as a
    // subquery.
    const QString goodsQuery = ordered
        ? QStringLiteral(
            "SELECT p.PeymankarSN, p.TarafeSanadID, h.KalaID, h.Tedad AS Quantity FROM tSefareshHa h"
            " INNER JOIN tSefaresh o ON o.SefareshSN = h.SefareshID"
            " INNER JOIN tPeymankar p ON p.PeymankarSN = o.PeymankarID"
            " WHERE o.KelvandarID = ? AND o.Res2f = 4 AND h.KalaID IS NOT NULL AND p.TarafeSanadID IS NOT NULL"
            " ORDER BY h.SefareshHaSN DESC")
        : QStringLiteral("SELECT p.PeymankarSN, p.TarafeSanadID, r.KalaID, r.MeghdareVaredeh AS Quantity"
                         " FROM Anbar.aRadifeSanad r INNER JOIN Anbar.aSanad a ON a.SanadSN = r.SanadID"
                         " INNER JOIN tPeymankar p ON p.TarafeSanadID = a.TarafeSanadID"
                         " INNER JOIN tFactor f ON f.SanadId = a.SanadSN AND f.KelvandarID = ?"
                         " WHERE r.KalaID IS NOT NULL ORDER BY r.RadifeSanadSN DESC");
    // This row fixes the supplier, the party and the first goods of the receipt; further goods are
    // sought for the same supplier.
    const auto first = s.pick(goodsQuery, {kv(tehran())});
    if (!first)
        return s.skip(QStringLiteral("nothing to receive"));
    s.other(
        QStringLiteral("the warehouse receives goods of supplier %1 (its own system)")
            .arg(first->key(u"PeymankarSN").toString()),
        [&] {
            db::Database &db = s.db();
            // One past the highest serial; the floor of 90001 is applied on the next step, with
            // the same result as in the first way.
            const qint64 serial =
                Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT MAX(SanadSN) FROM Anbar.aSanad"))).serial() + 1;
            const Key receipt = Key::compose(qMax<qint64>(serial, 90001), site());
            // Shomareh takes the serial after the floor, so the receipt's number and its key
            // always agree.
            db.exec(
                QStringLiteral(
                    "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID,"
                    " Vaziyat) VALUES (?, ?, ?, ?, 1, (SELECT AnbarSN FROM Anbar.aAnbar WHERE AnbarCode = 104), ?, 4)"),
                {kv(receipt), receipt.serial(), today(), today(), kv(first->key(u"TarafeSanadID"))});
            // One to three goods of the same supplier.
            const db::RecordSet more = db.query(
                QStringLiteral("SELECT DISTINCT KalaID, Quantity FROM (%1) g WHERE g.PeymankarSN = ?").arg(goodsQuery),
                {kv(tehran()), kv(first->key(u"PeymankarSN"))});
            // Between one and three, but no more than the supplier has to offer. The subquery
            // takes the unit as its own parameter first and the supplier second, in the order of
            // the placeholders.
            const int rows = qMin(int(more.rowCount()), 1 + s.below(3));
            qint64 row = qMax<qint64>(
                Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT MAX(RadifeSanadSN) FROM Anbar.aRadifeSanad")))
                    .serial(),
                90000);
            // DISTINCT works on goods and quantity together, so the same goods can appear with
            // several quantities, and a random index can also repeat. The set keeps each of the
            // goods to one row per receipt.
            QSet<qint64> taken;
            for (int i = 0; i < rows; ++i) {
                // The first round always uses the goods picked above, so the receipt contains what
                // led to it; later rounds draw from the supplier's other rows.
                const int r = i == 0 ? 0 : s.below(int(more.rowCount()));
                const Key goods = i == 0 ? first->key(u"KalaID") : more.key(r, u"KalaID");
                // A repeated choice is dropped and not drawn again, so a receipt may end with
                // fewer rows than planned.
                if (taken.contains(goods.units()))
                    continue;
                taken.insert(goods.units());
                // Mostly the quantity of the source row, so that the receipt matches the order;
                // otherwise between 1 and 500, which makes deliveries that are short or in excess.
                const Decimal quantity = s.chance(70)
                    ? (i == 0 ? first->decimal(u"Quantity") : more.decimal(r, u"Quantity"))
                    : Decimal(1 + s.below(500));
                // ++row runs only for goods that are not skipped, so the serials of the rows
                // follow each other without gaps.
                db.exec(
                    QStringLiteral(
                        "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID, MeghdareVaredeh,"
                        " MeghdareSadereh) SELECT ?, ?, KalaSN, GorooheKalaID, ?, 0 FROM Anbar.aKala WHERE KalaSN = ?"),
                    {kv(Key::compose(++row, site())), kv(receipt), dv(quantity), kv(goods)});
            }
            return QString();
        });
}

// Filled in member by member, unlike the targets from plainTarget, and built once at program
// start. The last member is the same key text as in site(); the two should be changed together.
const Target kChequeHeaders{QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), {}, {}, {},
                            Key::parse(u"0.101").value()};
const Target kChequeLines{QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), {}, {}, {},
                          Key::parse(u"0.101").value()};

// The accountant asks the treasury to pay a final invoice: a cheque request
// of its supplier with a line on it, as the cheque request screen writes
// them; now and then confirmed at once.
void chequeRequest(WriteStep &s)
{
    // Up to three steps, each resting on the one before: the request, its line on the invoice, and
    // the confirmation.
    s.actAsOneOf({kAccountant, kSuperUser});
    // An invoice without a supplier is left out because the request needs one as its PeymankarID.
    const auto invoice =
        s.pick(QStringLiteral("SELECT f.FactorSN, f.SaderKonandehID FROM tFactor f WHERE f.Res4f IN ('2', '3', '4')"
                              " AND f.SaderKonandehID IS NOT NULL ORDER BY f.DateSabt DESC, f.FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no final invoice"));
    const Key supplier = invoice->key(u"SaderKonandehID");
    const auto header =
        s.insertRow(QStringLiteral("cheque request of supplier %1").arg(supplier.toString()), kChequeHeaders,
                    {{QStringLiteral("DarkhastCheckSN"), kv(site())},
                     {QStringLiteral("DarkhastCheckDate"), today()},
                     {QStringLiteral("NiazDate"), today()},
                     {QStringLiteral("HazinehID"), kv(Key::parse(u"1.111").value())},
                     {QStringLiteral("PeymankarID"), kv(supplier)},
                     {QStringLiteral("res2f"), QStringLiteral("1")}});
    // A refused header has no key for the line to refer to, so nothing more is tried.
    if (!header.ok)
        return;
    const Key invoiceKey = invoice->key(u"FactorSN");
    // Asked before the line is written, so the amount of this new line is not yet part of the
    // remainder.
    const auto left = payments::cheques::remainderOf(s.db(), invoiceKey, Key(), Key());
    // The line asks for the whole remainder of the invoice, or for 1000 when no remainder could be
    // determined.
    const auto line = s.insertRow(QStringLiteral("its line on invoice %1").arg(invoiceKey.toString()), kChequeLines,
                                  {{QStringLiteral("DarkhastCheckHaSN"), kv(site())},
                                   {QStringLiteral("DarkhastCheckID"), header.key},
                                   {QStringLiteral("FactorID"), kv(invoiceKey)},
                                   {QStringLiteral("Mablagh"), dv(left ? left->remainder : Decimal(1000))}});
    // Only a request whose line was accepted goes on to confirmation. Vaziyat is the status to
    // reach and Status the one it leaves, the same pair that chequeRequestMove sends.
    if (line.ok && s.chance(40))
        s.call(QStringLiteral("confirmed"), QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
               {{QStringLiteral("DarkhastCheckSN"), header.key},
                {QStringLiteral("Vaziyat"), 2},
                {QStringLiteral("Status"), 1}});
}

// A cheque request voided or taken back to draft, as the treasury's
// screens allow.
void chequeRequestMove(WriteStep &s)
{
    // The same two roles as in chequeRequest, so a request may be moved by a user other than the
    // one who entered it.
    s.actAsOneOf({kAccountant, kSuperUser});
    // Only requests at 1 or 2 are taken, since the choice of the next status below knows no other
    // starting point.
    const auto request =
        s.pick(QStringLiteral("SELECT DarkhastCheckSN, Vaziyat FROM tDarkhastCheck WHERE Vaziyat IN (1, 2)"
                              " ORDER BY DarkhastCheckSN DESC"));
    if (!request)
        return s.skip(QStringLiteral("no live cheque request"));
    const int status = int(request->integer(u"Vaziyat"));
    // From 1 the only move is to 2, so a draft is also confirmed here. From 2 it goes back to 1 or
    // on to 6 with equal chance.
    const int to = status == 1 ? 2 : (s.chance(50) ? 1 : 6);
    // Status carries the status read with the row, so the procedure learns which one the caller
    // started from.
    QVariantMap params{{QStringLiteral("DarkhastCheckSN"), kv(request->key(u"DarkhastCheckSN"))},
                       {QStringLiteral("Vaziyat"), to},
                       {QStringLiteral("Status"), status}};
    // The reason is sent only with a move to 6; the other two moves go without one.
    if (to == 6)
        params.insert(QStringLiteral("Reason"), QStringLiteral("تكراري"));
    s.call(QStringLiteral("cheque request to %1").arg(to), QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"), params);
}

// A store invoice's document sent from its screen ("ارسال سند" by the
// holder of cmdSanad, "ارسال سند محلي" by a user with rights on invoices).
void sendInvoice(WriteStep &s)
{
    // Drawn apart from the user, so each role tries both ways of sending.
    const bool local = s.chance(50);
    s.actAsOneOf({kSuperUser, kAccountant, kBuyer});
    // Invoices at '3' come first, the others behind them, so sending is also tried at statuses
    // where it may be refused.
    const auto invoice =
        s.pick(QStringLiteral("SELECT FactorSN, Res4f FROM tFactor WHERE NoeFactorID IN (1.842, 2.842)"
                              " ORDER BY CASE WHEN Res4f = '3' THEN 0 ELSE 1 END, DateSabt DESC, FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no store invoice"));
    const Key key = invoice->key(u"FactorSN");
    // The status as it stood when the row was picked, passed on as what the screen displays;
    // sendInvoice receives it next to the key.
    const int shown = invoice->text(u"Res4f").trimmed().toInt();
    // sendInvoice returns an optional text. Without one an empty string is returned, the same
    // result the functions in receiveGoods give when they finish.
    s.other(
        QStringLiteral("store invoice %1 sent%2").arg(key.toString(), local ? QStringLiteral(" locally") : QString()),
        [&] { return invoices::documents::sendInvoice(s.db(), key, shown, local).value_or(QString()); });
}

// The invoice-document screen sends the day of an invoice for its supplier.
void sendParties(WriteStep &s)
{
    s.actAsOneOf({kAccountant, kSuperUser});
    // The inner join gives the supplier's name, which the party needs, and leaves out invoices
    // that have no supplier row.
    const auto invoice =
        s.pick(QStringLiteral("SELECT f.FactorSN, f.Date, f.SaderKonandehID, p.Sharh FROM tFactor f"
                              " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                              " WHERE f.Res4f IN ('3', '4') ORDER BY f.DateSabt DESC, f.FactorSN DESC"));
    if (!invoice)
        return s.skip(QStringLiteral("no invoice to send"));
    // Passed below as both the first and the last day, so the sending covers this single day.
    const QString day = invoice->text(u"Date");
    // Key and name come from the same row, so the party sent is the one the invoice names.
    const invoices::documents::Party party{invoice->key(u"SaderKonandehID"), invoice->text(u"Sharh")};
    s.other(QStringLiteral("documents of supplier %1 on %2 sent").arg(party.key.toString(), day),
            [&] { return invoices::documents::sendParties(s.db(), day, day, {party}).value_or(QString()); });
}

} // namespace

// The writes on types, unit conditions and suppliers. deleteType is listed as a deleted unit
// condition, which is what it deletes; the type itself stays.
QList<RandomWrite> recordWrites()
{
    return {
        {QStringLiteral("type changed"), 3, false, changeType},
        {QStringLiteral("unit condition deleted"), 1, false, deleteType},
        {QStringLiteral("new type"), 1, false, newType},
        {QStringLiteral("special supplier"), 1, false, specialSupplier},
        {QStringLiteral("supplier deleted"), 1, false, deleteSupplier},
    };
}

// The writes that other parts of the system make around the invoices. They feed each other through
// the tables: goods received give newStore its receipts, and final invoices give the cheque
// requests something to pay.
QList<RandomWrite> neighbourWrites()
{
    return {
        {QStringLiteral("goods received"), 4, false, receiveGoods},
        {QStringLiteral("cheque request"), 2, false, chequeRequest},
        {QStringLiteral("cheque request move"), 1, false, chequeRequestMove},
        {QStringLiteral("store invoice sent"), 2, false, sendInvoice},
        {QStringLiteral("documents of a day sent"), 2, false, sendParties},
    };
}

} // namespace testsupport::invoicewrites
