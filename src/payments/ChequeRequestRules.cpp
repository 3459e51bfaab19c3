/*
 * Holds the rules on what a cheque request may pay and deduct, and on the amount it comes to. The
 * condition builders return SQL text and append their values to the caller's list, and the pick
 * lists and the matching checks share them, so a box offers by the same rule a write is judged by.
 * Text and values must keep the same order, as the parameters are positional. The request's amount
 * is summed from its stored rows, so followRows and writeTotal belong after a row's write. The
 * treasury's pay order is found through the request's order number.
 */
#include "payments/ChequeRequestRules.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Preferences.h"
#include "db/RecordSet.h"
#include "db/RowLock.h"
#include "invoices/InvoicePayer.h"
#include "payments/PayOrders.h"
#include "suppliers/PriceInForce.h"

namespace payments::cheques {

using db::Database;

namespace {

using db::kv;

Decimal sumOf(const db::RecordSet &rs, QStringView column)
{
    Decimal total;
    for (int i = 0; i < rs.rowCount(); ++i)
        total += rs.decimal(i, column);
    return total;
}

} // namespace

QString invoiceAmountSql(const QString &alias)
{
    // Two invoice kinds count with Price and the others, including those without a kind, with
    // Mablagh. The alias is pasted into the text, so it has to come from code and not from input.
    return QStringLiteral("CASE WHEN %1.NoeFactorID IN (1.842, 2.842) THEN %1.Price ELSE %1.Mablagh END").arg(alias);
}

StoredNumber storedNumber(const QVariant &value)
{
    StoredNumber n;
    // An empty or null value comes back as the default result with no digits; it is not marked
    // invalid.
    if (!value.isValid() || value.isNull())
        return n;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return n;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Zero and negative numbers also come this way and fail the decimal test below, so "0", "-3",
    // "12.5" and "abc" all end as invalid.
    if (!ok || number <= 0) {
        // "12.0" from a numeric box is still the whole number 12.
        const auto d = Decimal::parse(text);
        if (!d || d->isNegative() || d->isZero() || !(d->rounded(0) == *d)) {
            n.valid = false;
            return n;
        }
        n.digits = QString::number(d->wholePart());
        return n;
    }
    // Writing the parsed number back drops leading zeros: "007" is kept as "7".
    n.digits = QString::number(number);
    return n;
}

std::optional<Remainder> remainderOf(Database &db, Key invoice, Key contract, Key exceptLine, bool lock)
{
    // The invoice wins when both keys are given; the contract is not looked at then.
    const bool isInvoice = invoice.isValid();
    const Key document = isInvoice ? invoice : contract;
    // The document's row is read, and locked on request, before the claims on it are summed. The
    // other way round, a claim added in between would be missed.
    const db::RecordSet head = isInvoice
        ? db.query(QStringLiteral("SELECT %1 AS Amount FROM tFactor f WHERE f.FactorSN = ?%2")
                       .arg(invoiceAmountSql(QStringLiteral("f")), db::forUpdate(db, lock)),
                   {kv(document)})
        : db.query(QStringLiteral("SELECT g.Mablagh AS Amount FROM tGharardad g WHERE g.GharardadSN = ?%1")
                       .arg(db::forUpdate(db, lock)),
                   {kv(document)});
    if (head.isEmpty())
        return std::nullopt;
    Remainder r;
    r.total = head.decimal(0, u"Amount");
    // Lines of void requests (status 6) no longer claim anything. For an invoice of 1000 with 400
    // on a live request, 300 on a void one and 200 on the excepted line, 400 is requested and 600
    // remains. The column name is one of two literals; the keys are bound.
    r.requested = sumOf(db.query(QStringLiteral("SELECT h.Mablagh FROM tDarkhastCheckHa h"
                                                " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
                                                " WHERE h.%1 = ? AND d.Vaziyat <> 6 AND h.DarkhastCheckHaSN <> ?")
                                     .arg(isInvoice ? QStringLiteral("FactorID") : QStringLiteral("GharardadID")),
                                 {kv(document), kv(exceptLine)}),
                        u"Mablagh");
    // This can be negative, when the document's amount was lowered after requests were made on it.
    r.remainder = r.total - r.requested;
    return r;
}

QString offeredInvoicesCondition(Key supplier, Key ownInvoice, QVariantList &params)
{
    const auto pettyCash = invoices::payer::pettyCash(QStringLiteral("f"));
    const auto claimed = invoices::payer::onChequeRequest(QStringLiteral("f"));
    // The values follow the order of the ? marks: supplier, petty cash, claimed, own invoice. The
    // rials condition stands before the last three in the text but adds no values, so it must not
    // contain a ? of its own.
    params << kv(supplier) << pettyCash.params << claimed.params << kv(ownInvoice);
    // Res4f holds the status as text: 2 and above (the store invoices' 2 to
    // 4 and the purchase invoices' final 4), never 6 (cancelled). An
    // invoice in a currency owes no rial amount: a request does not pay it.
    return QStringLiteral("((f.SaderKonandehID = ? AND COALESCE(f.Res4f, '') IN ('2', '3', '4') AND f.Date > '13910101'"
                          " AND %3 AND NOT %1 AND NOT %2) OR f.FactorSN = ?)")
        .arg(pettyCash.text, claimed.text, invoices::inRials(QStringLiteral("f")));
}

QString offeredContractsCondition(Key supplier, QVariantList &params)
{
    params << kv(supplier);
    // Unlike the invoices' condition, this has no exception for a contract the line already holds.
    // A null Vaziyat does not pass the <> test, so such a contract is not offered.
    return QStringLiteral("(g.TarafeGharardadID = ? AND g.IsProduction = 1 AND g.Vaziyat <> 2)");
}

bool invoiceOffered(Database &db, Key invoice, Key supplier, Key ownInvoice)
{
    QVariantList params{kv(invoice)};
    // Built in a statement of its own, so that params is complete before the query receives it.
    // The document's key goes in first to match its ? at the front.
    const QString cond = offeredInvoicesCondition(supplier, ownInvoice, params);
    return !db.query(QStringLiteral("SELECT 1 FROM tFactor f WHERE f.FactorSN = ? AND ") + cond, params).isEmpty();
}

bool contractOffered(Database &db, Key contract, Key supplier)
{
    QVariantList params{kv(contract)};
    // The builder fills params as a side effect, so this too has to come before the query.
    const QString cond = offeredContractsCondition(supplier, params);
    return !db.query(QStringLiteral("SELECT 1 FROM tGharardad g WHERE g.GharardadSN = ? AND ") + cond, params)
                .isEmpty();
}

QString invoicePickList(Key supplier, Key ownInvoice, QVariantList &params)
{
    // The condition reads columns of tFactor under the alias f, which is why the view is joined
    // back to its table. The own invoice passes whatever its status or supplier; a zero key
    // matches none.
    const QString offered = offeredInvoicesCondition(supplier, ownInvoice, params);
    return QStringLiteral("SELECT v.FactorSN, v.FactorNoName, v.FactorNo FROM vw_Factors_For_DarkhastCheck v"
                          " INNER JOIN tFactor f ON f.FactorSN = v.FactorSN WHERE ")
        + offered + QStringLiteral(" ORDER BY f.Date, v.FactorSN");
}

QString contractPickList(Key supplier, Key ownContract, QVariantList &params)
{
    const QString offered = offeredContractsCondition(supplier, params);
    // The held contract stays visible in its own list. Its value follows the condition's, and the
    // outer brackets keep the OR together. The exception belongs to the list alone, as
    // contractOffered tests the plain condition.
    params << kv(ownContract);
    return QStringLiteral(
               "SELECT v.GharardadSN, v.GharardadNoName, v.GharardadNo FROM vw_Gharardads_For_DarkhastCheck v"
               " INNER JOIN tGharardad g ON g.GharardadSN = v.GharardadSN WHERE (")
        + offered + QStringLiteral(" OR g.GharardadSN = ?) ORDER BY v.GharardadNo, v.GharardadSN");
}

QString supplierCondition()
{
    // The text names tPeymankar itself, so the query around it must use that table without an
    // alias. One fitting contract is enough.
    return QStringLiteral("EXISTS (SELECT 1 FROM tGharardad g WHERE g.TarafeGharardadID = tPeymankar.PeymankarSN"
                          " AND ((g.IsProduction = 0 AND g.Vaziyat = 2) OR (g.IsProduction = 1 AND g.Vaziyat <> 2)))");
}

QString offeredDocumentsCondition(Key kind, Key supplier, Key ownDeduction, QVariantList &params)
{
    // A deduction on a void request frees its document again. The row being edited is left out of
    // the search, otherwise its own document would look taken; a zero key leaves out nothing.
    params << kv(kind) << kv(supplier) << kv(ownDeduction);
    return QStringLiteral("(r.KosooratId = ? AND r.PeymankarSN = ?"
                          " AND NOT EXISTS (SELECT 1 FROM tDarkhastCheckHaBes b INNER JOIN tDarkhastCheck d"
                          " ON d.DarkhastCheckSN = b.DarkhastCheckID WHERE b.SanadID = r.SanadSN AND d.Vaziyat <> 6"
                          " AND b.DarkhastCheckHaBesSN <> ?))");
}

QString documentPickList(Key kind, Key supplier, Key ownDeduction, QVariantList &params)
{
    return QStringLiteral("SELECT r.SanadSN, r.Shomareh FROM VW_Asnad_Reject r WHERE ")
        + offeredDocumentsCondition(kind, supplier, ownDeduction, params)
        + QStringLiteral(" ORDER BY r.Shomareh, r.SanadSN");
}

bool supplierOffered(Database &db, Key supplier)
{
    return !db.query(QStringLiteral("SELECT 1 FROM tPeymankar WHERE PeymankarSN = ? AND ") + supplierCondition(),
                     {kv(supplier)})
                .isEmpty();
}

QString costTypeCondition()
{
    // As with the suppliers' condition, the table is named in full and must not be aliased in the
    // query around it.
    return QStringLiteral("tHazineh.res2f = 1 AND tHazineh.IN_DarkhastCheck = 1");
}

bool costTypeOffered(Database &db, Key costType)
{
    // An empty cost type is refused without a query.
    return costType.isValid()
        && !db.query(QStringLiteral("SELECT 1 FROM tHazineh WHERE HazinehSN = ? AND ") + costTypeCondition(),
                     {kv(costType)})
                .isEmpty();
}

std::optional<Decimal> documentRialValue(Database &db, Key kind, Key document)
{
    // Nothing is returned when the document is not of this kind, which a caller can tell from a
    // document of the right kind whose rows have no price and sum to zero.
    if (db.query(QStringLiteral("SELECT 1 FROM VW_Asnad_Reject WHERE SanadSN = ? AND KosooratId = ?"),
                 {kv(document), kv(kind)})
            .isEmpty())
        return std::nullopt;
    return rialValue(db, document);
}

Decimal rialValue(Database &db, Key document)
{
    // Rows with any ESVaziyat set are left out of the value.
    const db::RecordSet rows =
        db.query(QStringLiteral("SELECT MeghdareVaredeh, MeghdareSadereh, FeeRiali"
                                " FROM Anbar.aRadifeSanad WHERE SanadID = ? AND ESVaziyat IS NULL"),
                 {kv(document)});
    Decimal total;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // Incoming and outgoing quantities are added, so a document of either direction gets a
        // positive value when its quantities and prices are positive.
        const Decimal quantity = rows.decimal(i, u"MeghdareSadereh") + rows.decimal(i, u"MeghdareVaredeh");
        total += quantity * rows.decimal(i, u"FeeRiali");
    }
    // Rounding comes once, after the sum. Three rows of 400.4 make 1201.2 and give 1201; rounded
    // row by row they would give 1200.
    return total.rounded(0);
}

Covered covered(Database &db, Key request, Key exceptLine, Key exceptDeduction)
{
    // The excepted keys let a caller ask what the request comes to without a certain line or
    // deduction while it is still stored. A zero key leaves out nothing.
    const db::RecordSet lines = db.query(QStringLiteral("SELECT Mablagh FROM tDarkhastCheckHa"
                                                        " WHERE DarkhastCheckID = ? AND DarkhastCheckHaSN <> ?"),
                                         {kv(request), kv(exceptLine)});
    Covered c;
    // Kept apart from the sum, so that followRows can tell a request without rows from one whose
    // rows add up to zero.
    c.hasLines = !lines.isEmpty();
    c.lines = sumOf(lines, u"Mablagh");
    const db::RecordSet deductions =
        db.query(QStringLiteral("SELECT Mablagh FROM tDarkhastCheckHaBes"
                                " WHERE DarkhastCheckID = ? AND DarkhastCheckHaBesSN <> ?"),
                 {kv(request), kv(exceptDeduction)});
    c.hasDeductions = !deductions.isEmpty();
    c.deductions = sumOf(deductions, u"Mablagh");
    return c;
}

void followRows(Database &db, Key request)
{
    // With the preference off, the amount on the request stays as it was entered.
    if (!db::preferences::autoTotalChequePrice(db))
        return;
    const Covered c = covered(db, request);
    // A request without lines and deductions keeps its amount and is not set to zero.
    if (c.hasLines || c.hasDeductions)
        db.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = ? WHERE DarkhastCheckSN = ?"),
                {QVariant::fromValue(c.amount()), kv(request)});
}

Decimal writeTotal(Database &db, Key request, Key exceptLine, Key exceptDeduction)
{
    // Unlike followRows, this asks no preference and writes even when no rows are left, so it
    // overwrites an amount entered by hand. The total written is returned.
    const Decimal total = covered(db, request, exceptLine, exceptDeduction).amount();
    db.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = ? WHERE DarkhastCheckSN = ?"),
            {QVariant::fromValue(total), kv(request)});
    return total;
}

QString shownPayOrderJoin()
{
    // The order number is cast because OrderNo is compared as a number. The choice of the shown
    // order belongs in the ON part: in a WHERE it would drop requests without an order. The query
    // around it must name the request d and reads the order as o.
    return QStringLiteral("LEFT JOIN _vw_Khazaneh_PayOrder o ON CAST(%1 AS BIGINT) = o.OrderNo AND %2")
        .arg(orderNumberSql(QStringLiteral("d")), shownPayOrderSql(QStringLiteral("o")));
}

qint64 orderNumber(Database &db, Key request)
{
    // A request that is gone or has no number gives 0, which payOrderHeld takes as no order.
    return db
        .scalar(QStringLiteral("SELECT CAST(%1 AS BIGINT) FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = ?")
                    .arg(orderNumberSql(QStringLiteral("d"))),
                {kv(request)})
        .toLongLong();
}

std::optional<QString> heldDeductionRefusal(Database &db, Key request)
{
    if (!payOrderHeld(db, request))
        return std::nullopt;
    return QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است: كسورات آن اضافه، تغيير يا حذف نمي شود");
}

bool payOrderHeld(Database &db, Key request)
{
    // With a remote treasury the stored PayCode decides: anything but blanks means the order is
    // held there. Otherwise a live order is looked up by the request's number.
    if (db::preferences::remoteTreasury(db))
        return !db.scalar(QStringLiteral("SELECT PayCode FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(request)})
                    .toString()
                    .trimmed()
                    .isEmpty();
    const qint64 number = orderNumber(db, request);
    return number > 0 && payorders::live(db, number).has_value();
}

QStringList headerRefusals(const QString &payOrderType, const QString &date, const QString &needDate,
                           const QString &today)
{
    // All the messages are collected, so the user sees every fault of the header at once; an empty
    // list means it may be saved.
    QStringList out;
    if (payOrderType.trimmed().isEmpty())
        out << QStringLiteral("نوع دستور پرداخت انتخاب نشده است");
    // The dates are compared as text, which is right only while all three have the same
    // fixed-width form with the year first, such as 14030215. The same day passes both tests, and
    // an empty need date is not tested.
    if (date > today)
        out << QStringLiteral("تاريخ درخواست چک از تاريخ روز جلوتر است");
    if (!needDate.isEmpty() && needDate < date)
        out << QStringLiteral("تاريخ نياز چک از تاريخ درخواست چک قديمي تر است");
    return out;
}

int settlementDays(Database &db, Key supplier, const QString &date)
{
    // The price list in force is itself a tGharardad row, whose key is used to read the days. No
    // list on that date and a list without days both give 0.
    const auto list = suppliers::pricelists::listInForce(db, supplier, date);
    if (!list)
        return 0;
    return int(db.scalar(QStringLiteral("SELECT DaysTasvieh FROM tGharardad WHERE GharardadSN = ?"), {kv(*list)})
                   .toLongLong());
}

} // namespace payments::cheques
