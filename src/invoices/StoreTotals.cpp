/*
 * Keeps the stored money of a store invoice consistent across its lines, its header row and its
 * payment request. A change flows in one direction: spreadWholeDiscount writes each line's share,
 * then totalsFromLines sums the lines, shares included, into the header and passes the new price
 * on to the payment request. The spread has to come first, since the totals read the shares it
 * stored, and a delete must give both calls the same line to leave out. The refusal functions only
 * read: they recompute the same sums and return a message at the first disagreement.
 */
#include "invoices/StoreTotals.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/ServerToday.h"
#include "invoices/InvoicePayer.h"
#include "invoices/InvoiceRules.h"

namespace invoices::store {

namespace {

using db::kv;
using db::dv;

// The invoice's lines in line order, without the one a delete removes.
db::RecordSet linesOf(db::Database &db, Key invoice, std::optional<Key> leavingOut)
{
    // FactorHaSN breaks ties between lines with the same Row, so the order is repeatable and the
    // discount spread meets the lines in the same sequence each time.
    return db.query(QStringLiteral("SELECT FactorHaSN, Row, Tedad, Fee, GheymateVahed, DisCount, vDisCount, Vat FROM tFactorHa"
                                   " WHERE FactorID = ? AND FactorHaSN <> ? ORDER BY Row, FactorHaSN"),
                    {kv(invoice), kv(leavingOut.value_or(Key()))});
}

// Only a null Fee makes a line unpriced; a Fee of zero still counts as priced.
bool priced(const db::RecordSet &lines, int r) { return !lines.value(r, u"Fee").isNull(); }

struct Sums {
    Decimal gross, discount, vat, price, shares;
};

Sums sumsOf(const db::RecordSet &lines)
{
    Sums s;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const Decimal amount = lines.decimal(r, u"GheymateVahed"), discount = lines.decimal(r, u"DisCount"),
                      share = lines.decimal(r, u"vDisCount"), vat = lines.decimal(r, u"Vat");
        s.gross += amount;
        s.discount += discount;
        s.vat += vat;
        s.shares += share;
        // The stored amount already holds quantity x fee, so it goes in with a quantity of one and
        // is not multiplied again. For example, amount 1000, discount 100, share 50 and tax 90 add
        // 940 to the price.
        s.price += lineNet(Decimal::fromWhole(1), amount, discount, share, vat);
    }
    return s;
}

// A cash-paid invoice's live payment request asks for what the invoice now
// pays: a request of another amount is cancelled and a new one issued in
// its place, from the same holder.
void payRequestFollows(db::Database &db, Key invoice, Decimal price)
{
    const db::RecordSet head = db.query(QStringLiteral("SELECT NoeFactorID FROM tFactor WHERE FactorSN = ?"), {kv(invoice)});
    if (head.isEmpty() || head.key(0, u"NoeFactorID") != kCashPaidMode)
        return;
    const db::RecordSet live = db.query(QStringLiteral("SELECT FundID, Amount FROM SornikaFinanceDataBase.FundPayRequest"
                                                       " WHERE FactorSN = ? AND Canceled = 0"),
                                        {kv(invoice)});
    // With no live request nothing is issued here, and a request already at the right amount keeps
    // its number and date.
    if (live.isEmpty() || live.decimal(0, u"Amount") == price)
        return;
    // Cancelling must come first, because it marks every live request of the invoice and would
    // take a newly issued one with it. If request 1 asks for 500 and the price is now 450, request
    // 1 is cancelled and request 2 asks for 450, dated today under the session's user.
    cancelPayRequest(db, invoice);
    issuePayRequest(db, invoice, live.key(0, u"FundID"), price, db.session().userId);
}

} // namespace

// totalsRefusal compares stored amounts with this result exactly, so a change to the rounding here
// would make it refuse lines stored under the old rounding.
Decimal lineAmount(Decimal quantity, Decimal fee)
{
    return quantity * fee;
}

void spreadWholeDiscount(db::Database &db, Key invoice, std::optional<Key> leavingOut)
{
    const Decimal whole = Decimal::fromVariantOrZero(
        db.scalar(QStringLiteral("SELECT vDiscount FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}));
    const db::RecordSet lines = linesOf(db, invoice, leavingOut);
    // pricedRows and nets grow together: entry i of both, and later of shares, belongs to the same
    // line.
    QList<int> pricedRows;
    QList<Decimal> nets;
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!priced(lines, r))
            continue;
        pricedRows << r;
        // The share argument is left at zero so that a share stored by an earlier spread does not
        // influence the new weights.
        nets << lineNet(Decimal::fromWhole(1), lines.decimal(r, u"GheymateVahed"), lines.decimal(r, u"DisCount"), Decimal(),
                        lines.decimal(r, u"Vat"));
    }
    // With a whole discount of 100 and nets of 300 and 100, the shares come to 75 and 25.
    const QList<Decimal> shares = spreadByWeights(whole, nets);
    for (int r = 0; r < lines.rowCount(); ++r) {
        // Maps the row back to its place among the priced lines. If rows 0 and 2 are priced and
        // row 1 is not, row 2 takes shares.at(1), while row 1 gets -1 and is written as zero,
        // which clears any share it held before.
        const qsizetype at = pricedRows.indexOf(r);
        db.exec(QStringLiteral("UPDATE tFactorHa SET vDisCount = ? WHERE FactorHaSN = ?"),
                {dv(at < 0 ? Decimal() : shares.at(at)), lines.value(r, u"FactorHaSN")});
    }
}

void totalsFromLines(db::Database &db, Key invoice, std::optional<Key> leavingOut)
{
    const Sums s = sumsOf(linesOf(db, invoice, leavingOut));
    payer::requireCoversRequests(db, invoice, s.price);
    db.exec(QStringLiteral("UPDATE tFactor SET TotalPrice = ?, Discount = ?, Vat = ?, Price = ? WHERE FactorSN = ?"),
            {dv(s.gross), dv(s.discount), dv(s.vat), dv(s.price), kv(invoice)});
    // Takes the price just written to the header, so the request and tFactor.Price agree.
    payRequestFollows(db, invoice, s.price);
}

std::optional<QString> totalsRefusal(db::Database &db, Key invoice)
{
    const QString reprice = QStringLiteral("؛ فاكتور را دوباره از روي مصوبه ريالي كنيد");
    const db::RecordSet lines = linesOf(db, invoice, std::nullopt);
    // Lines are checked before any sum, so the user is told which row is wrong rather than only
    // that the totals differ.
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString row = lines.text(r, u"Row");
        if (!priced(lines, r))
            return QStringLiteral("رديف %1 فاكتور ريالي نشده است").arg(row) + reprice;
        // A null amount is refused even when quantity x fee is zero. Otherwise the match must be
        // exact: quantity 3 at fee 250 needs 750.
        if (lines.value(r, u"GheymateVahed").isNull()
            || lines.decimal(r, u"GheymateVahed") != lineAmount(lines.decimal(r, u"Tedad"), lines.decimal(r, u"Fee")))
            return QStringLiteral("مبلغ رديف %1 فاكتور با تعداد و قيمت واحد آن نمي خواند").arg(row) + reprice;
    }
    const db::RecordSet head = db.query(QStringLiteral("SELECT vDiscount, TotalPrice, Discount, Vat, Price FROM tFactor"
                                                       " WHERE FactorSN = ?"),
                                        {kv(invoice)});
    if (head.isEmpty())
        return QStringLiteral("اين فاكتور ديگر وجود ندارد");
    const Sums s = sumsOf(lines);
    // Catches a whole discount changed without a new spread: shares of 60 and 40 match a vDiscount
    // of 100 but not one of 120.
    if (s.shares != head.decimal(0, u"vDiscount"))
        return QStringLiteral("تخفيف كلي فاكتور بر رديفهاي آن پخش نشده است") + reprice;
    // Needed even when the shares add up, since a fully spread discount can still exceed what the
    // lines come to.
    if (const auto refusal = wholeDiscountRefusal(db, invoice))
        return refusal;
    if (s.gross != head.decimal(0, u"TotalPrice") || s.discount != head.decimal(0, u"Discount")
        || s.vat != head.decimal(0, u"Vat") || s.price != head.decimal(0, u"Price"))
        return QStringLiteral("مبالغ سرجمع فاكتور با رديفهاي آن نمي خواند") + reprice;
    return std::nullopt;
}

std::optional<QString> wholeDiscountRefusal(db::Database &db, Key invoice)
{
    const Decimal whole = Decimal::fromVariantOrZero(
        db.scalar(QStringLiteral("SELECT vDiscount FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}));
    const db::RecordSet lines = linesOf(db, invoice, std::nullopt);
    Decimal nets;
    // Nets are taken before any share and over all lines, priced or not, so the limit does not
    // depend on whether the discount has been spread yet.
    for (int r = 0; r < lines.rowCount(); ++r)
        nets += lineNet(Decimal::fromWhole(1), lines.decimal(r, u"GheymateVahed"), lines.decimal(r, u"DisCount"), Decimal(),
                        lines.decimal(r, u"Vat"));
    if (whole.isNegative())
        return QStringLiteral("مبلغ تخفيف نمي تواند منفي باشد");
    // Equality is allowed and leaves a payable of zero: with nets of 940, a discount of 940 passes
    // and 941 is refused.
    if (whole > nets)
        return QStringLiteral("تخفيف كلي فاكتور (%1) از مبلغ رديفهاي آن (%2) بيشتر است؛ مبلغ قابل پرداخت منفي مي شود")
            .arg(whole.toString(), nets.toString());
    return std::nullopt;
}

void issuePayRequest(db::Database &db, Key invoice, Key fund, Decimal amount, int user, const QString &day)
{
    // Cancelled requests count towards the maximum, so their numbers are not used again; the first
    // request of an invoice gets 1.
    const int next = db.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNo), 0) + 1 FROM SornikaFinanceDataBase.FundPayRequest"
                                              " WHERE FactorSN = ?"),
                               {kv(invoice)})
                         .toInt();
    // Does not look for an existing live request, so a caller replacing one must cancel it first.
    // Canceled is not set here and takes the column's default.
    db.exec(QStringLiteral("INSERT INTO SornikaFinanceDataBase.FundPayRequest (FactorSN, RequestNo, FundID, Amount, RequestDate,"
                           " UserID) VALUES (?, ?, ?, ?, ?, ?)"),
            {kv(invoice), next, kv(fund), dv(amount), day.isEmpty() ? db::serverToday(db) : day, user});
}

void cancelPayRequest(db::Database &db, Key invoice)
{
    // Rows are marked, not deleted, so earlier requests stay on record, and a call with no live
    // request changes nothing.
    db.exec(QStringLiteral("UPDATE SornikaFinanceDataBase.FundPayRequest SET Canceled = 1 WHERE FactorSN = ? AND Canceled = 0"),
            {kv(invoice)});
}

} // namespace invoices::store
