/*
 * Takes a store invoice from a proposed header to priced lines: a column map is read into a
 * header, the header is checked against its receipt and supplier, receipt rows become invoice
 * lines, and price lists fill in their amounts. No state is kept in memory between calls; the
 * functions read and write tFactor and tFactorHa through the database handle they are given.
 * Pricing and tax spreading end by recomputing the header's totals from the lines, whereas writing
 * the receipt's lines leaves the discount and totals to the caller. Refusals come back as message
 * text, with nullopt meaning the check passed. What a status opens on the screen is computed apart
 * from this, from the status, the masks and the date alone.
 */
#include "invoices/StoreInvoices.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/NumberFormat.h"
#include "invoices/InvoiceLock.h"
#include "invoices/ReceiptRemainder.h"
#include "invoices/StoreTotals.h"
#include "suppliers/PriceInForce.h"

namespace invoices::store {

namespace {

using db::dv;
using db::kv;

std::optional<Key> keyOf(const QVariantMap &values, QStringView column)
{
    // Scanned entry by entry because the map's own lookup is case-sensitive, while column names
    // may arrive in any case.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            // A zero key counts as not given, so callers test one condition for a missing,
            // unreadable or zero reference.
            const auto k = Key::fromVariant(it.value());
            return k && !k->isZero() ? k : std::nullopt;
        }
    return std::nullopt;
}

QVariant valueOf(const QVariantMap &values, QStringView column)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

Fragment offeredReceipts(Key site, Key supplier)
{
    // The fragment's parameters must stay in the order of its placeholders: site, supplier, then
    // those of the untouched-receipt condition. The supplier is matched through its document
    // party, since that is what the receipt stores.
    const Fragment untouched = receipts::untouchedReceipt(QStringLiteral("s.SanadId"));
    return {QStringLiteral("s.Identifier = ? AND s.TarafeSanadId IN (SELECT p.TarafeSanadID FROM tPeymankar p"
                           " WHERE p.PeymankarSN = ?) AND ")
                + untouched.text,
            QVariantList{kv(site), kv(supplier)} + untouched.params};
}

Fragment supplierReturns(Key supplier)
{
    return {QStringLiteral("r.PeymankarSN = ?"), {kv(supplier)}};
}

Header headerOf(const QVariantMap &values)
{
    Header h;
    // A missing mode or unit falls back to a default key instead of an optional; newInvoiceRefusal
    // then rejects them through isStoreMode and isZero.
    h.mode = keyOf(values, u"NoeFactorID").value_or(Key());
    h.unit = keyOf(values, u"KelvandarID").value_or(Key());
    h.supplier = keyOf(values, u"SaderKonandehID");
    h.receipt = keyOf(values, u"SanadId");
    h.fund = keyOf(values, u"FundId");
    // Trimmed here because the later checks count the characters of the date and compare it as
    // text.
    h.date = valueOf(values, u"Date").toString().trimmed();
    h.wholeDiscount = Decimal::fromVariantOrZero(valueOf(values, u"vDiscount"));
    return h;
}

QString futureDateMessage()
{
    return QStringLiteral("امكان ثبت فاكتور به تاريخ آينده وجود ندارد");
}
QString negativeDiscountMessage()
{
    return QStringLiteral("مبلغ تخفيف نمي تواند منفي باشد");
}

std::optional<QString> cashPaidRefusal(db::Database &db, const Header &h, int user)
{
    if (h.mode != kCashPaidMode)
        return std::nullopt;
    // A missing fund is refused just like one that is not the user's own master fund; the short
    // circuit also keeps the empty optional from being dereferenced.
    if (!h.fund
        || db.query(QStringLiteral("SELECT 1 FROM vwFundUsers WHERE FundID = ? AND userid = ? AND isMaster = 1"),
                    {kv(*h.fund), user})
               .isEmpty())
        return QStringLiteral("تنخواه دار بايد تنخواه خود شما باشد");
    // Without a supplier this check is skipped. A new invoice cannot get here that way, as
    // newInvoiceRefusal has already demanded one.
    if (h.supplier
        && db.query(QStringLiteral("SELECT 1 FROM tCashPayment WHERE KelvandarId = ? AND PeymankarId = ?"),
                    {kv(h.unit), kv(*h.supplier)})
               .isEmpty())
        return QStringLiteral("اين تامين كننده از تامين كنندگان پرداخت نقدي اين فروشگاه نيست");
    return std::nullopt;
}

// Checks run from those needing no query to those reading the database, and the first failure
// decides the message. The supplier and receipt tests must stay ahead of the lock and the query,
// which dereference both.
std::optional<QString> newInvoiceRefusal(db::Database &db, const Header &h, Key site, int user, const QString &today)
{
    if (!isStoreMode(h.mode))
        return QStringLiteral("نوع فاكتور فروشگاه نادرست است");
    if (h.unit.isZero())
        return QStringLiteral("فروشگاه فاكتور داده نشده است");
    if (!h.supplier)
        return QStringLiteral("لطفا ابتدا تامين كننده را انتخاب نماييد.");
    // Eight characters are required before the comparison with today: year, month and day at fixed
    // width sort as text in date order, so "14021229" is before "14030105".
    if (h.date.size() != 8)
        return QStringLiteral("تاريخ فاكتور را وارد كنيد");
    if (h.date > today)
        return futureDateMessage();
    if (h.wholeDiscount.isNegative())
        return negativeDiscountMessage();
    if (!h.receipt)
        return QStringLiteral("رسيد انبار را انتخاب نماييد");
    // Decided under the lock of the receipt's rows, which every link to one
    // of them takes too.
    lockReceipt(db, *h.receipt);
    const Fragment offered = offeredReceipts(site, *h.supplier);
    // The receipt's own placeholder stands first in the statement, so its key goes in before the
    // offered fragment's parameters.
    QVariantList params{kv(*h.receipt)};
    params += offered.params;
    if (db.query(QStringLiteral("SELECT 1 FROM vw_Sanad s WHERE s.SanadId = ? AND %1").arg(offered.text), params)
            .isEmpty())
        return QStringLiteral(
            "اين رسيد انبار از رسيدهاي اين سايت و اين تامين كننده نيست يا فاكتور ديگري براي آن ثبت شده است");
    return cashPaidRefusal(db, h, user);
}

int writeReceiptLines(db::Database &db, Key invoice, Key receipt, Key fraction, int user, const QString &today)
{
    // The left join keeps a receipt row whose goods are not found in vw_aKala; its line is then
    // written without a unit. The ordering fixes which row gets which line number.
    const db::RecordSet rows =
        db.query(QStringLiteral("SELECT r.KalaID, k.VahedeSanjeshID, r.MeghdareVaredeh, r.DarkhastHaID"
                                " FROM vw_aRadifeSanad r LEFT JOIN vw_aKala k ON k.KalaSN = r.KalaID"
                                " WHERE r.SanadID = ? AND r.ESVaziyat IS NULL ORDER BY r.RadifeSanadSN"),
                 {kv(receipt)});
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantMap line{{QStringLiteral("FactorID"), kv(invoice)},
                         {QStringLiteral("Row"), r + 1},
                         {QStringLiteral("Tedad"), dv(rows.decimal(r, u"MeghdareVaredeh"))},
                         {QStringLiteral("SupplierPrice"), dv(Decimal())},
                         {QStringLiteral("IUserid"), user},
                         {QStringLiteral("IDate"), today}};
        // A null source column is left out of the insert altogether, so no key is made from a null
        // value.
        for (const auto &[from, to] : {std::pair{u"KalaID", QStringLiteral("KalaID")},
                                       std::pair{u"VahedeSanjeshID", QStringLiteral("VahedeSanjeshID")},
                                       std::pair{u"DarkhastHaID", QStringLiteral("DarkhasthaId")}})
            if (!rows.value(r, from).isNull())
                line.insert(to, QVariant::fromValue(rows.key(r, from)));
        db::Keys::insert(db, QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), fraction, line);
    }
    return rows.rowCount();
}

// Each line is priced on its own, and both outcomes overwrite the earlier amounts, so the function
// can be run again on an invoice already priced. SupplierPrice is not touched. An invoice that is
// not found gives an empty result, the same as one with every line priced.
PricingResult price(db::Database &db, Key invoice)
{
    const db::RecordSet head = db.query(
        QStringLiteral("SELECT SaderKonandehID, KelvandarID, Date FROM tFactor WHERE FactorSN = ?"), {kv(invoice)});
    PricingResult result;
    if (head.isEmpty())
        return result;
    const Key supplier = head.key(0, u"SaderKonandehID");
    const Key store = head.key(0, u"KelvandarID");
    const QString date = head.text(0, u"Date");
    const db::RecordSet lines = db.query(QStringLiteral("SELECT FactorHaSN, Row, KalaID, Tedad FROM tFactorHa"
                                                        " WHERE FactorID = ? ORDER BY Row, FactorHaSN"),
                                         {kv(invoice)});
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QVariant line = lines.value(r, u"FactorHaSN");
        std::optional<suppliers::pricelists::PricedRow> row;
        if (!lines.value(r, u"KalaID").isNull())
            row = suppliers::pricelists::storeRowInForce(db, supplier, lines.key(r, u"KalaID"), date, store);
        // A line without a price row is cleared of its price, discounts, tax and list reference,
        // so that nothing from an earlier pricing stays in the totals.
        if (!row) {
            result.unpriced << int(lines.integer(r, u"Row"));
            db.exec(QStringLiteral(
                        "UPDATE tFactorHa SET Fee = NULL, GheymateVahed = NULL, DisCount = 0, vDisCount = 0, Vat = 0,"
                        " GharardadHaId = NULL WHERE FactorHaSN = ?"),
                    {line});
            continue;
        }
        const Decimal quantity = lines.decimal(r, u"Tedad");
        const auto &pr = row->prices;
        // Both the fixed amount and the percentage are per unit, and the tax percentage is taken
        // from the full price, not the discounted one. With quantity 10, price 200, fixed discount
        // 5, discount 10 percent, no fixed tax and tax 9 percent: discount is 10 x (5 + 20) = 250
        // and tax is 10 x (0 + 18) = 180.
        const Decimal discount = quantity * (pr.discount + pr.price.percent(pr.discountPercent));
        const Decimal vat = quantity * (pr.vat + pr.price.percent(pr.vatPercent));
        db.exec(QStringLiteral("UPDATE tFactorHa SET Fee = ?, GheymateVahed = ?, DisCount = ?, vDisCount = 0, Vat = ?,"
                               " GharardadHaId = ? WHERE FactorHaSN = ?"),
                {dv(pr.price), dv(lineAmount(quantity, pr.price)), dv(discount), dv(vat), kv(row->row), line});
    }
    // Must follow the loop, which has just set each line's vDisCount to 0 and changed the amounts
    // the discount is spread over. The totals come last because they are taken from the finished
    // lines.
    spreadWholeDiscount(db, invoice);
    totalsFromLines(db, invoice);
    return result;
}

QString unpricedMessage(const QList<int> &rows)
{
    if (rows.isEmpty())
        return {};
    QStringList numbers;
    for (int r : rows)
        numbers << QString::number(r);
    return QStringLiteral("رديفهاي %1 در مصوبه هاي اين تامين كننده قيمت ندارند و ريالي نشدند")
        .arg(numbers.join(QStringLiteral("، ")));
}

LineSums sums(db::Database &db, Key invoice)
{
    const db::RecordSet rs = db.query(QStringLiteral("SELECT GheymateVahed, DisCount, Vat, SupplierPrice FROM tFactorHa"
                                                     " WHERE FactorID = ?"),
                                      {kv(invoice)});
    LineSums s;
    for (int r = 0; r < rs.rowCount(); ++r) {
        s.gross += rs.decimal(r, u"GheymateVahed");
        s.discount += rs.decimal(r, u"DisCount");
        s.vat += rs.decimal(r, u"Vat");
        s.supplier += rs.decimal(r, u"SupplierPrice");
    }
    return s;
}

QString receiptSearchMessage(db::Database &db, const QString &number)
{
    // DISTINCT names an invoice once even when several of its lines are tied to the receipt. The
    // search uses Latin digits, while the message repeats the number as it was typed.
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT DISTINCT x.Shomareh, f.FactorNO, f.Date FROM tFactorHaXSanad x"
                                " INNER JOIN tFactorHa h ON x.FactorHaID = h.FactorHaSN"
                                " INNER JOIN tFactor f ON h.FactorID = f.FactorSN"
                                " WHERE x.Shomareh = ? ORDER BY f.Date, f.FactorNO"),
                 {NumberFormat::latinDigits(number.trimmed())});
    if (rs.isEmpty())
        return QStringLiteral("رسيد به شماره ") + number + QStringLiteral(" به هيچ فاكتوري متصل نشده است.");
    QString text = QStringLiteral("رسيد به شماره ") + number + QStringLiteral(" به ");
    for (int r = 0; r < rs.rowCount(); ++r)
        text += QStringLiteral("فاكتور ") + rs.text(r, u"FactorNO") + QStringLiteral(" به تاريخ ")
            + jalali::toSlash(rs.text(r, u"Date")) + QLatin1Char(' ');
    return text + QStringLiteral(" متصل مي باشد.");
}

Enabling enablingFor(int status, const Masks &m, const QString &date)
{
    constexpr int View = 8, Insert = 1, Update = 2;
    // Compares whole masks instead of testing the view bit: 8 and 15 pass, but 9 (view and insert)
    // does not.
    const auto viewOrAll = [](int mask) { return mask == View || mask == 15; };
    Enabling e;
    const bool taxEditor = viewOrAll(m.editTax);
    switch (status) {
    case StoreTemporary:
        e.headerMask = m.factor;
        e.linesMask = m.lines;
        e.rejectsMask = m.rejects;
        // These three commands hang on any right over the lines, not on the header's mask.
        e.deleteAll = e.pricing = e.makeFinal = m.lines != 0;
        e.taxFrame = taxEditor;
        break;
    case StoreFinal:
    case StoreApproved:
        // Without a right to edit final invoices the header falls back to the insert bit alone,
        // which carries no update right.
        e.headerMask = m.editFinal != 0 ? m.editFinal : Insert;
        e.linesMask = e.rejectsMask = taxEditor ? Update : View;
        e.approve = status == StoreFinal && m.approve != 0;
        e.voidCommand = viewOrAll(m.voidCommand) || m.superUser;
        e.taxFrame = taxEditor;
        e.backToTemporary = status == StoreFinal && m.changes == 15;
        // Text comparison works because the dates are eight digits wide; 13900631 itself is
        // excluded and 13900701 passes.
        e.rePricing = status == StoreFinal && m.reRial == 15 && date.trimmed() > QLatin1String("13900631");
        break;
    default: // void, document issued
        e.headerMask = Insert;
        e.linesMask = e.rejectsMask = View;
        break;
    }
    // Documents are sent from the approved invoice on (an issued one is
    // refused by the register of posted documents); looked at from final on.
    e.send = (status == StoreApproved || status == StoreDocumentIssued) && m.sanad == 15;
    e.localSend = (status == StoreApproved || status == StoreDocumentIssued) && m.factor != 0;
    // Unlike sending, viewing is open in each status but temporary, a void invoice included.
    e.viewDocument = status != StoreTemporary && m.sanad == 15;
    return e;
}

void spreadTax(db::Database &db, Key invoice, Decimal amount)
{
    const db::RecordSet lines =
        db.query(QStringLiteral("SELECT FactorHaSN, GheymateVahed, DisCount, vDisCount FROM tFactorHa"
                                " WHERE FactorID = ? ORDER BY Row, FactorHaSN"),
                 {kv(invoice)});
    QList<Decimal> nets;
    // GheymateVahed already holds quantity times price, so the quantity passed is 1; the zero tax
    // keeps the old Vat out of the weights. Amount 40 over nets of 300 and 100 gives shares of 30
    // and 10.
    for (int r = 0; r < lines.rowCount(); ++r)
        nets << lineNet(Decimal::fromWhole(1), lines.decimal(r, u"GheymateVahed"), lines.decimal(r, u"DisCount"),
                        lines.decimal(r, u"vDisCount"), Decimal());
    const QList<Decimal> shares = spreadByWeights(amount, nets);
    // Shares are matched to lines by position, so the nets must be gathered in the same order as
    // these rows, with none skipped.
    for (int r = 0; r < lines.rowCount(); ++r)
        db.exec(QStringLiteral("UPDATE tFactorHa SET Vat = ? WHERE FactorHaSN = ?"),
                {dv(shares.at(r)), lines.value(r, u"FactorHaSN")});
    totalsFromLines(db, invoice);
}

} // namespace invoices::store
