// Demo store invoices of the Tehran unit: this year's final purchase
// receipts of several suppliers in the Tehran warehouse (some not yet
// invoiced), two return documents, the price lists in force this year (one
// national ones and one for the Tehran unit), the cash-payment suppliers of Tehran,
// and invoices in every status in both modes: the buyer's (104) store
// invoices and the accountant's (106) cash-paid ones, each on its own
// receipt but for a void one whose receipt a later invoice took again.

#include "db/Bind.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/StoreInvoices.h"
#include "invoices/StoreTotals.h"
#include "suppliers/PriceLists.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using demo::decimal;

// Site part of the keys this demo writes for Tehran's own rows; it is also passed as
// Key::fromUnits(kSite * 10), that is 1010 units, when receipt lines are copied to an invoice.
constexpr int kSite = 101;       // Tehran: site identifier 0.101, unit 1.101
constexpr int kWarehouse = 4;    // the Tehran packaging warehouse (code 104)

// The site of each warehouse code.
const std::pair<int, int> kWarehouseSites[] = {{101, 842}, {102, 842}, {103, 315}, {104, 101}, {105, 842}};

// The quantity stays text until decimal() takes it, so a value such as 45.5 is never held here as
// a binary fraction.
struct ReceiptRow {
    int goods;          // aKala serial (.101)
    const char *quantity;
};

// The rows member only points at its elements. They live as long as the table because the table is
// a namespace-scope constant initialised with braces; a Receipt built elsewhere from a temporary
// list would be left pointing at nothing.
struct Receipt {
    int serial;          // aSanad serial (.101), from 4101
    int supplier;        // tPeymankar serial (.101)
    // Counted from 1, the first day of the year; Days::day turns it into a date no later than
    // today.
    int day;             // day of this year
    // Stored as TarakoneshID, and any value but 1 also moves the quantities to the outgoing
    // column.
    int kind;            // 1 purchase receipt, 105 / 106 documents going back
    std::initializer_list<ReceiptRow> rows;
};

// The invoices refer to these rows by serial. 4108, 4109 and 4111 are purchase receipts that no
// invoice takes, and 4112 is the return document attached to invoice 8008, whose receipt 4104 is
// of the same supplier 6.
const Receipt kReceipts[] = {
    {4101, 1, 20, 1, {{1, "1200"}, {2, "300"}, {3, "45.5"}}},
    {4102, 1, 35, 1, {{1, "800"}, {2, "150"}}},
    {4103, 1, 50, 1, {{3, "60"}}},
    {4104, 6, 28, 1, {{3, "25"}, {4, "40"}, {5, "12"}}},
    {4105, 6, 44, 1, {{4, "18"}}},
    {4106, 9, 31, 1, {{6, "500"}, {7, "250"}}},
    {4107, 1, 60, 1, {{2, "90"}, {3, "30"}}},
    {4108, 6, 62, 1, {{5, "70"}}},
    {4109, 9, 64, 1, {{6, "120"}}},
    {4110, 9, 66, 1, {{7, "90"}}},
    {4111, 6, 68, 1, {{3, "15"}, {4, "10"}}},
    {4112, 6, 45, 105, {{4, "2"}}},
    {4113, 6, 47, 106, {{3, "1"}}},
};

// The price lists in force this year: goods serial, price, discount and
// tax per unit, discount and tax percents.
struct ListRow {
    int goods;
    // The tax amount comes before the discount percent here, while finalPrice takes the discount
    // percent first. All five are plain ints, so a swapped pair would still compile.
    int price, discount, vat, discountPercent, vatPercent;
};

struct PriceList {
    int serial, supplier;
    // Decides three things together in priceLists: the title, the scope (LimitId 2 against 1) and
    // whether a row ties the list to the unit.
    bool forTehran;      // store scope with the Tehran unit; else national
    std::initializer_list<ListRow> rows;
};

// Each goods on a supplier's receipts has a row in that supplier's list; keep this when adding
// receipts. Goods 3 is on two lists, at 800 from supplier 1 and 850 from supplier 6.
const PriceList kLists[] = {
    {41, 1, false, {{1, 1000, 50, 0, 0, 9}, {2, 2500, 0, 225, 2, 0}, {3, 800, 0, 0, 5, 9}}},
    {42, 6, true, {{3, 850, 0, 0, 0, 9}, {4, 12000, 500, 0, 0, 9}, {5, 4300, 0, 0, 3, 9}}},
    {43, 9, false, {{6, 350, 0, 0, 0, 9}, {7, 1800, 100, 0, 0, 9}}},
};

struct Invoice {
    int serial;          // tFactor serial (.101)
    int receipt;
    bool cashPaid;
    // Written as text to Res4f. It also steers the later steps: whether supplier prices are filled
    // in, whether a second user is recorded and whether a payment request goes out.
    int status;
    int day;
    const char *number;
    // Applied to the first line read and to no other, so the rest of the invoice still agrees with
    // its net.
    int supplierDeparture;   // percent the typed supplier prices differ by
};

// Each mode runs through statuses 0 to 4. The void invoices 1 and 6 stand before 2 and 7, which
// take the same receipts 4107 and 4106 again. Each invoice is dated after its receipt, and the
// cash-paid ones rest on receipts of suppliers 6 and 9, the two entered in tCashPayment.
const Invoice kInvoices[] = {
    {1, 4107, false, 0, 61, "7801", 0},
    {2, 4107, false, 1, 63, "7802", 0},
    {3, 4103, false, 2, 52, "7715", 0},
    {4, 4102, false, 3, 37, "7690", 5},
    {5, 4101, false, 4, 22, "7655", 0},
    {6, 4106, true, 0, 33, "3301", 0},
    {7, 4106, true, 1, 34, "3302", 0},
    {8, 4104, true, 2, 30, "3298", 2},
    {9, 4105, true, 3, 46, "3310", 0},
    {10, 4110, true, 4, 67, "3322", 0},
};

// Reads the server's clock once, so that all rows of one fill agree on the year and on today even
// if midnight passes meanwhile.
class Days {
public:
    explicit Days(db::Database &d)
    {
        const jalali::JDate today = jalali::fromQDate(d.serverNow().date());
        m_today = jalali::dayNumber(today);
        m_year = today.year;
    }
    int year() const { return m_year; }
    QString day(int dayOfYear) const
    {
        // Day 1 must give the first day itself, hence the minus one. The minimum keeps demo
        // documents out of the future: if today is day 40 of the year, day(60) gives day 40, so
        // early in the year several documents share today's date.
        return jalali::compose8(jalali::fromDayNumber(std::min(m_today, jalali::dayNumber(m_year, 1, 1) + dayOfYear - 1)));
    }
    QString today() const { return jalali::compose8(jalali::fromDayNumber(m_today)); }

private:
    // m_today is a running day number, not a day of the month or year, which is why it can be
    // compared and added to across months.
    int m_today = 0, m_year = 0;
};

using db::dv;

void receipts(db::Database &d, const Days &days)
{
    // These are updates of existing warehouses; a code without a row in Anbar.aAnbar changes
    // nothing.
    for (const auto &[code, site] : kWarehouseSites)
        d.exec(QStringLiteral("UPDATE Anbar.aAnbar SET Identifier = ? WHERE AnbarCode = ?"), {demo::identifier(site), code});
    // Runs on across all receipts and is raised before use, so the 21 lines get serials 41011 to
    // 41031 without a clash between receipts.
    int row = 41010;
    for (const Receipt &r : kReceipts) {
        const QVariant sn = key(r.serial, kSite);
        const QString date = days.day(r.day);
        // The document stores the supplier's party, not the supplier. invoices() later goes the
        // other way, from the party back to a supplier.
        const QVariant party = d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                        {key(r.supplier, 101)});
        // The document number follows from the serial: 4101 gives 41001 and 4113 gives 41013. The
        // head goes in before its lines, which refer to it through SanadID.
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                QStringLiteral("Vaziyat")},
               {sn, 41000 + r.serial - 4100, date, date, r.kind, key(kWarehouse, 101), party, 4});
        for (const ReceiptRow &g : r.rows) {
            // Both return kinds, 105 and 106, are treated alike: the quantity goes to
            // MeghdareSadereh and the incoming column gets 0. Document 4112 thus writes 0 in and 2
            // out.
            const bool goingBack = r.kind != 1;
            insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                   {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                    QStringLiteral("GoroohekalaID"), QStringLiteral("MeghdareVaredeh"), QStringLiteral("MeghdareSadereh")},
                   {key(++row, kSite), sn, key(g.goods, 101),
                    d.scalar(QStringLiteral("SELECT GorooheKalaID FROM Anbar.aKala WHERE KalaSN = ?"), {key(g.goods, 101)}),
                    goingBack ? decimal("0") : decimal(g.quantity), goingBack ? decimal(g.quantity) : decimal("0")});
        }
    }
}

void priceLists(db::Database &d, const Days &days)
{
    // Shared by the three lists, giving their eight rows serials 4101 to 4108.
    int row = 4100;
    for (const PriceList &l : kLists) {
        // The number joins the last two digits of the year to the serial: list 41 in 1404 gets 4 *
        // 1000000 + 100100 + 41 = 4100141. The list covers the whole year; the length of month 12
        // is looked up because it has 29 or 30 days.
        insert(d, QStringLiteral("tGharardad"),
               {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"),
                QStringLiteral("NoeGharardadID"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
                QStringLiteral("TaDate"), QStringLiteral("LimitId"), QStringLiteral("StatusId"), QStringLiteral("Vaziyat"),
                QStringLiteral("KelvandarID"), QStringLiteral("DaysTasvieh"), QStringLiteral("iUserid"),
                QStringLiteral("iDate")},
               {key(l.serial, 101), qint64(days.year() % 100) * 1000000 + 100100 + l.serial,
                l.forTehran ? QStringLiteral("مصوبه فروشگاهي كلوندار مركزي تهران") : QStringLiteral("مصوبه ملي امسال"),
                key(1, 111), key(l.supplier, 101), jalali::compose8(days.year(), 1, 1),
                jalali::compose8(days.year(), 12, jalali::monthLength(days.year(), 12)), key(l.forTehran ? 2 : 1, 101),
                key(3, 101), 2, key(1, 101), 30, 104, jalali::compose8(days.year(), 1, 1)});
        for (const ListRow &r : l.rows) {
            // The consumer price a quarter above the net price, in whole rials,
            // as the entry screen requires one.
            const Decimal net = suppliers::pricelists::finalPrice(
                {Decimal::fromWhole(r.price), Decimal::fromWhole(r.discount), Decimal::fromWhole(r.discountPercent),
                 Decimal::fromWhole(r.vat), Decimal::fromWhole(r.vatPercent), Decimal(), Decimal()});
            // Rounded after the multiplication, not before: a net of 1035.5 gives 1294.375 and is
            // stored as 1294.
            const Decimal sale = (net * Decimal::parse(u"1.25").value()).rounded(0);
            insert(d, QStringLiteral("tGharardadHa"),
                   {QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
                    QStringLiteral("Price"), QStringLiteral("Discount"), QStringLiteral("Vat"),
                    QStringLiteral("DiscountPercent"), QStringLiteral("VatPercent"), QStringLiteral("SalePrice"),
                    QStringLiteral("iUserid"), QStringLiteral("idate")},
                   {key(++row, 101), key(l.serial, 101), key(r.goods, 101), r.price, r.discount, r.vat, r.discountPercent,
                    r.vatPercent, dv(sale), 104, jalali::compose8(days.year(), 1, 1)});
        }
        // A national list gets no unit row. The key 41 is fixed, so a second list for the unit
        // would need a key of its own here.
        if (l.forTehran)
            insert(d, QStringLiteral("tGharardadKelvandar"),
                   {QStringLiteral("GharardadKelvandarSN"), QStringLiteral("KelvandarID"), QStringLiteral("GharardadID")},
                   {key(41, 101), key(1, 101), key(l.serial, 101)});
    }
}

// Builds each invoice in the order head, lines, prices, supplier prices, second user, payment
// request; each step works on rows that the earlier ones left in the database. The receipts must
// already be there.
void invoices(db::Database &d, const Days &days)
{
    // The suppliers Tehran pays in cash.
    int serial = 0;
    for (int supplier : {6, 9})
        insert(d, QStringLiteral("tCashPayment"),
               {QStringLiteral("CashPaymentId"), QStringLiteral("PeymankarId"), QStringLiteral("KelvandarId"),
                QStringLiteral("iUserid"), QStringLiteral("iDate")},
               {key(++serial, kSite), key(supplier, 101), key(1, 101), 55, days.day(1)});
    for (const Invoice &i : kInvoices) {
        // Past the invoices that the orders' demo writes before.
        const Key invoice = Key::fromVariant(key(8000 + i.serial, kSite)).value();
        const Key receipt = Key::fromVariant(key(i.receipt, kSite)).value();
        // The mode alone decides the user, who is then stored both as a number and, in Res5f, as
        // number and name joined by an underscore.
        const int user = i.cashPaid ? 106 : 104;
        const QString date = days.day(i.day);
        // Finds the supplier through the receipt's party. Several suppliers may share a party, so
        // the lowest PeymankarSN is taken to keep the result the same on each run.
        const QVariant supplier = d.scalar(QStringLiteral("SELECT p.PeymankarSN FROM tPeymankar p INNER JOIN Anbar.aSanad s"
                                                          " ON s.TarafeSanadID = p.TarafeSanadID WHERE s.SanadSN = ?"
                                                          " ORDER BY p.PeymankarSN LIMIT 1"),
                                           {QVariant::fromValue(receipt)});
        const QString name = d.scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = ?"), {user}).toString();
        // Price starts at 0 and is read back from the table for the payment request. A fund is set
        // on cash-paid invoices only, and invoice 4 alone carries a discount of 10000 on its head.
        insert(d, QStringLiteral("tFactor"),
               {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                QStringLiteral("FactorNO"), QStringLiteral("SaderKonandehID"), QStringLiteral("Date"),
                QStringLiteral("SanadId"), QStringLiteral("FundId"), QStringLiteral("vDiscount"), QStringLiteral("Price"),
                QStringLiteral("Res4f"), QStringLiteral("Res5f"), QStringLiteral("DateSabt"), QStringLiteral("IUserid"),
                QStringLiteral("IDate")},
               {QVariant::fromValue(invoice), key(1, 101),
                QVariant::fromValue(i.cashPaid ? invoices::kCashPaidMode : invoices::kStoreMode),
                QString::fromLatin1(i.number), supplier, date, QVariant::fromValue(receipt),
                i.cashPaid ? key(2, 101) : QVariant(), decimal(i.serial == 4 ? "10000" : "0"), decimal("0"),
                QString::number(i.status), QStringLiteral("%1_%2").arg(user).arg(name), date, user, date});
        // Must come before the pricing and the loop over tFactorHa, which work on the lines of
        // this invoice.
        invoices::store::writeReceiptLines(d, invoice, receipt, Key::fromUnits(kSite * 10), user, date);
        // True for all but invoice 2: the temporary store invoice stays without supplier prices,
        // while invoice 7, also of status 1, is let in by its serial.
        if (i.status == 0 || i.status >= 2 || i.serial == 7) {
            // Before the query, so that the nets are worked out from the lines as pricing leaves
            // them.
            invoices::store::price(d, invoice);
            // The supplier's own invoice: each line's net, or off by the
            // invoice's departure.
            const db::RecordSet lines = d.query(QStringLiteral("SELECT FactorHaSN, Tedad, Fee, DisCount, vDisCount, Vat"
                                                               " FROM tFactorHa WHERE FactorID = ?"),
                                                {QVariant::fromValue(invoice)});
            Decimal total;
            for (int r = 0; r < lines.rowCount(); ++r) {
                const Decimal net = invoices::lineNet(lines.decimal(r, u"Tedad"), lines.decimal(r, u"Fee"),
                                                      lines.decimal(r, u"DisCount"), lines.decimal(r, u"vDisCount"),
                                                      lines.decimal(r, u"Vat"));
                // With a departure of 5, a first line of net 1000 is typed as 1050. Each line is
                // rounded before it is added, so the head's total equals the sum of the stored
                // line prices exactly.
                const Decimal typed = (net + net.percent(Decimal::fromWhole(r == 0 ? i.supplierDeparture : 0))).rounded(0);
                total += typed;
                d.exec(QStringLiteral("UPDATE tFactorHa SET SupplierPrice = ? WHERE FactorHaSN = ?"),
                       {dv(typed), lines.value(r, u"FactorHaSN")});
            }
            d.exec(QStringLiteral("UPDATE tFactor SET SupplierPrice = ?, SupplierGrassPrice = ? WHERE FactorSN = ?"),
                   {dv(total), dv(total), QVariant::fromValue(invoice)});
        }
        // User 106 is recorded in both modes. The three days are added before the cap at today, so
        // invoice 4 of day 37 gets day 40 or today, whichever is earlier.
        if (i.status >= 3)
            d.exec(QStringLiteral("UPDATE tFactor SET UUserid = 106, UDate = ? WHERE FactorSN = ?"),
                   {days.day(i.day + 3), QVariant::fromValue(invoice)});
        // A cash-paid invoice made final went to the payment system with
        // its payable.
        if (i.cashPaid && i.status >= invoices::StoreFinal)
            invoices::store::issuePayRequest(
                d, invoice, Key::fromVariant(key(2, 101)).value(),
                Decimal::fromVariantOrZero(d.scalar(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"),
                                                    {QVariant::fromValue(invoice)})),
                user, date);
    }
    // The cash-paid final invoice carries one of its supplier's two return
    // documents.
    insert(d, QStringLiteral("tFactorReject"),
           {QStringLiteral("FactorRejectSN"), QStringLiteral("FactorID"), QStringLiteral("SanadId"), QStringLiteral("IUserId"),
            QStringLiteral("IDate")},
           {key(1, kSite), key(8008, kSite), key(4112, kSite), 106, days.day(46)});
}

void fill(db::Database &d)
{
    // Shared by the three steps so that their dates come from one reading of the clock.
    const Days days(d);
    // Before invoices(), which looks up each supplier through the receipt's document row.
    receipts(d, days);
    priceLists(d, days);
    invoices(d, days);
}

// The initialiser does the work: it hands fill to DemoData while the program's static objects are
// set up, so nothing has to call this code by name.
const bool registered = db::DemoData::add({280, QStringLiteral("store invoices"), fill});

} // namespace
