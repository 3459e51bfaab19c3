// Demo supplier balances and a supplier with a full statement this year:
// "شركت لبنيات دشت سبز" (supplier and party 8401, number 8401) with a final
// price list of three goods the stores hold, store invoices final,
// approved, with a document and one void, a return, a shortage and a sale
// in the warehouse, and two cheques of the treasury on his confirmed cheque
// requests paid on account (cost type 2.111, no lines; a third request
// void). Balances: his final opening balance at the start of the year and
// a temporary one this month, a final one of supplier 1 and a temporary one
// of supplier 2. Keys 8401 to 8599 (.101), document numbers from 84001.
// Dates never fall after today.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/StoreInvoices.h"
#include "payments/SupplierBalanceRules.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::key;
using demo::decimal;

constexpr int kFraction = 101;
constexpr int kSupplier = 8401;
constexpr int kAccountant = 106;

// This year's day `dayOfYear`, never after today.
QString thisYear(int dayOfYear)
{
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    const int day = std::min(jalali::dayNumber(today), jalali::dayNumber(today.year, 1, 1) + dayOfYear - 1);
    return jalali::compose8(jalali::fromDayNumber(day));
}

struct Goods {
    int serial, goods;
    const char *price, *salePrice;   // the consumer price the entry screen requires
};
const Goods kListRows[] = {{8401, 31, "185000", "230000"}, {8402, 32, "240000", "295000"},
                           {8403, 33, "96000", "120000"}};

struct Invoice {
    int serial, unit, day;
    const char *status, *price;
    const char *quantities[3];   // of the list's goods on its receipt, priced to `price`
};
// Of the Qazvin unit (2.101), whose store invoices the Tehran screens' tests
// do not count; status 0 void, 2 final, 3 approved, 4 its document issued.
// Each on a final receipt of its own (keys 8461 to 8465).
const Invoice kInvoices[] = {
    {8411, 2, 20, "4", "420000000", {"816", "801", "800"}}, {8412, 2, 55, "3", "365500000", {"716", "693", "695"}},
    {8413, 2, 95, "2", "512750000", {"1006", "973", "970"}}, {8414, 2, 120, "0", "99000000", {"168", "201", "205"}},
    {8415, 2, 150, "2", "274300000", {"524", "527", "530"}},
};

struct Document {
    int serial, kind, warehouse, day;
    const char *quantity, *fee;
};
const Document kDocuments[] = {
    {8421, warehouse::SupplierReturn, 2, 60, "120", "185000"},
    {8422, warehouse::ReceiptShortage, 2, 100, "40", "240000"},
    {8423, warehouse::SaleToSupplier, 4, 130, "300", "96000"},
};

struct Request {
    int serial, status, day;
    const char *amount;
    int cheque;   // 0: none (void)
    const char *chequeNo;
};
const Request kRequests[] = {
    {8431, 2, 70, "400000000", 8441, "812301"},
    {8432, 2, 140, "300000000", 8442, "812377"},
    {8433, 6, 145, "50000000", 0, nullptr},
};

struct Balance {
    int serial, supplier;
    bool monthStart;   // the first of this month, otherwise the year's first day
    const char *amount;
    int status;
};
const Balance kBalances[] = {
    {8451, kSupplier, false, "150000000", payments::balances::BalanceFinal},
    {8452, kSupplier, true, "310000000", payments::balances::BalanceTemporary},
    {8453, 1, false, "42000000", payments::balances::BalanceFinal},
    {8454, 2, true, "18500000", payments::balances::BalanceTemporary},
};

void fill(db::Database &d)
{
    const QVariant supplier = key(kSupplier, kFraction);
    const QString name = QStringLiteral("شركت لبنيات دشت سبز");
    insert(d, QStringLiteral("Anbar.aTarafeSanad"),
           {QStringLiteral("TarafeSanadSN"), QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"),
            QStringLiteral("IsForooshandeh")},
           {supplier, kSupplier, name, 1});
    insert(d, QStringLiteral("tPeymankar"),
           {QStringLiteral("PeymankarSN"), QStringLiteral("PeymankarNo"), QStringLiteral("Sharh"),
            QStringLiteral("KelvandarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("IsForooshandeh"),
            QStringLiteral("IUserid"), QStringLiteral("IDate")},
           {supplier, kSupplier, name, key(1, kFraction), supplier, 1, 55, thisYear(1)});

    const int year = jalali::fromQDate(os::Clock::today()).year;
    insert(d, QStringLiteral("tGharardad"),
           {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"),
            QStringLiteral("NoeGharardadID"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
            QStringLiteral("TaDate"), QStringLiteral("LimitId"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"),
            QStringLiteral("DaysTasvieh"), QStringLiteral("IsProduction"), QStringLiteral("StatusId"), QStringLiteral("iUserid"),
            QStringLiteral("iDate")},
           // Numbered in its year's series, made final at the end stage.
           {supplier, qint64(year % 100) * 1000000 + 100501, QStringLiteral("مصوبه لبنيات دشت سبز"), key(1, 111), supplier,
            thisYear(1), jalali::yearEnd8(year), key(1, kFraction), 2, key(1, kFraction), 45, 0, key(3, kFraction), 104,
            thisYear(1)});
    for (const Goods &g : kListRows)
        insert(d, QStringLiteral("tGharardadHa"),
               {QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
                QStringLiteral("Price"), QStringLiteral("SalePrice"), QStringLiteral("iUserid"), QStringLiteral("idate")},
               {key(g.serial, kFraction), supplier, key(g.goods, kFraction), decimal(g.price), decimal(g.salePrice), 104,
                thisYear(1)});

    int number = 84000;
    int receiptNo = 84100;
    for (const Invoice &i : kInvoices) {
        // The final receipt the invoice pays for: the list's three goods in
        // the quantities that make its amount.
        const QVariant receipt = key(i.serial + 50, kFraction);
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                QStringLiteral("Vaziyat")},
               {receipt, ++receiptNo, thisYear(i.day), thisYear(i.day), warehouse::PurchaseReceipt, key(2, kFraction), supplier, 4});
        for (int g = 0; g < 3; ++g)
            insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                   {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                    QStringLiteral("MeghdareVaredeh")},
                   {key((i.serial + 50) * 10 + g, kFraction), receipt, key(kListRows[g].goods, kFraction),
                    decimal(i.quantities[g])});
        const Key invoice = Key::fromVariant(key(i.serial, kFraction)).value();
        insert(d, QStringLiteral("tFactor"),
               {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"), QStringLiteral("SanadId"),
                QStringLiteral("Price"), QStringLiteral("Res4f"), QStringLiteral("IUserid"), QStringLiteral("IDate")},
               {key(i.serial, kFraction), key(i.unit, kFraction), key(1, 842), QString::number(++number),
                thisYear(i.day), supplier, receipt, decimal(i.price), QString::fromLatin1(i.status), kAccountant, thisYear(i.day)});
        invoices::store::writeReceiptLines(d, invoice, Key::fromVariant(receipt).value(), Key::parse(u"0.101").value(), kAccountant,
                                           thisYear(i.day));
        invoices::store::price(d, invoice);
    }

    for (const Document &doc : kDocuments) {
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                QStringLiteral("Vaziyat")},
               {key(doc.serial, kFraction), ++number, thisYear(doc.day), thisYear(doc.day), doc.kind,
                key(doc.warehouse, kFraction), supplier, 4});
        insert(d, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("MeghdareSadereh"), QStringLiteral("FeeRiali")},
               {key(doc.serial, kFraction), key(doc.serial, kFraction), key(31, kFraction), decimal(doc.quantity),
                decimal(doc.fee)});
    }

    for (const Request &r : kRequests) {
        const QString orderNo = QString::number(++number);
        // Paid on account, without lines: cost type 2.111.
        insert(d, QStringLiteral("tDarkhastCheck"),
               {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
                QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"),
                QStringLiteral("PeymankarID"), QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("DarVajh"),
                QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("res3f"),
                QStringLiteral("res5f")},
               {key(r.serial, kFraction), orderNo, thisYear(r.day), thisYear(r.day), decimal(r.amount), key(2, 111),
                supplier, QStringLiteral("PO0") + orderNo, QStringLiteral("1"), name,
                QStringLiteral("تسويه فاكتورهاي لبنيات"), r.status, key(1, kFraction),
                // A void request keeps the reason and the day it was voided.
                r.status == 6 ? QVariant(QStringLiteral("انصراف تامين كننده")) : QVariant(QMetaType::fromType<QString>()),
                r.status == 6 ? thisYear(r.day + 1) : QStringLiteral("")});
        insert(d, QStringLiteral("Khazaneh.PayOrder"),
               {QStringLiteral("OrderID"), QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("PayeeCode"),
                QStringLiteral("ExportFor"), QStringLiteral("Payamount"), QStringLiteral("TypeID"), QStringLiteral("PayCode"),
                QStringLiteral("CurrentStepID"), QStringLiteral("CurrentLocationID"), QStringLiteral("Ebtaled"),
                QStringLiteral("InsertDate")},
               {r.serial, orderNo.toLongLong(), thisYear(r.day), QString::number(kSupplier), name, decimal(r.amount), 1,
                QStringLiteral("PO0") + orderNo, r.cheque ? 4 : 1, r.cheque ? 3 : 1, r.status == 6 ? 1 : 0,
                thisYear(r.day)});
        if (r.cheque)
            insert(d, QStringLiteral("Khazaneh.Cheque"),
                   {QStringLiteral("ChequeID"), QStringLiteral("OrderID"), QStringLiteral("ChequeNumber"),
                    QStringLiteral("ChequeDate"), QStringLiteral("ChequeAmount"), QStringLiteral("StatusID"),
                    QStringLiteral("StepDate"), QStringLiteral("InsertDate")},
                   {r.cheque, r.serial, QString::fromLatin1(r.chequeNo), thisYear(r.day + 5), decimal(r.amount), 3,
                    thisYear(r.day + 5), thisYear(r.day + 5)});
    }

    const QString monthStart = thisYear(366).left(6) + QStringLiteral("01");
    for (const Balance &b : kBalances)
        insert(d, QStringLiteral("tSupplierBalance"),
               {QStringLiteral("BalanceId"), QStringLiteral("SupplierId"), QStringLiteral("BalanceDate"),
                QStringLiteral("BalanceAmount"), QStringLiteral("BalanceStatus"), QStringLiteral("iUserid"),
                QStringLiteral("iDate")},
               {key(b.serial, kFraction), key(b.supplier, kFraction), b.monthStart ? monthStart : thisYear(1),
                decimal(b.amount), b.status, kAccountant, thisYear(1)});
}

// After the suppliers, price lists, stores, invoices and cheque requests.
const bool registered = db::DemoData::add({460, QStringLiteral("supplier balances"), fill});

} // namespace
