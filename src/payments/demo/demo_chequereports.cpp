// Demo cheque requests of the Tehran unit for the cheque request reports,
// with the treasury's pay orders of their numbers:
//   420 confirmed for the resin supplier (12) over two final invoices
//       (76001, 76002), each on a receipt of the supplier's party (76011,
//       76012), needed 94 days ago and still without a cheque: report 19
//       warns of it;
//   421 confirmed for the injection-moulding contractor (8) over his
//       production contract, its cheque written and ready to hand over since
//       78 days ago (report 06);
//   422 a draft of the resin supplier (never listed by 08 and 19);
//   423 void, its pay order cancelled.
// The resin supplier sells on a final price list of this year, as the
// supplier box of a request asks. Dated from days before today, within this
// year. Keys from 7601; invoice numbers from 76001.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/Khazaneh/DemoPayOrders.h"
#include "invoices/demo/demo_parts.h"

namespace {

using demo::decimal;
using demo::insert;
using demo::key;
using invoices::demoparts::daysAgo;

constexpr int kResin = 12, kContractor = 8;

struct Request {
    int serial, number, status, supplier;
    int date, confirmed, needed; // days before today; confirmed -1: a draft
    const char *amount;
};

const Request kRequests[] = {
    {7601, 420, 2, kResin, 102, 100, 94, "75000000"},
    {7602, 421, 2, kContractor, 82, 81, 73, "50000000"},
    {7603, 422, 1, kResin, 52, -1, 22, "12000000"},
    {7604, 423, 6, kResin, 99, 98, 89, "9000000"},
};
// 423 and its pay order were voided on this day.
constexpr int kVoided = 96;

void fill(db::Database &d)
{
    // daysAgo never goes before the year's first day.
    const QString yearStart = daysAgo(366);
    insert(d, QStringLiteral("tGharardad"),
           {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"),
            QStringLiteral("NoeGharardadID"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
            QStringLiteral("TaDate"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"),
            QStringLiteral("DaysTasvieh"), QStringLiteral("IsProduction"), QStringLiteral("StatusId"),
            QStringLiteral("iUserid"), QStringLiteral("iDate")},
           // Numbered in its year's series, made final at the end stage.
           {key(7605, 101), qint64(yearStart.left(4).toInt() % 100) * 1000000 + 100502,
            QStringLiteral("مصوبه رنگ و رزين آذر"), key(1, 111), key(kResin, 101), yearStart,
            jalali::yearEnd8(yearStart.left(4).toInt()), 2, key(1, 101), 30, 0, key(3, 101), 104, yearStart});
    // The resin the list prices, as the supplier's invoices below bill it.
    const db::RecordSet resinGoods =
        d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaCode LIMIT 1"));
    insert(d, QStringLiteral("tGharardadHa"),
           {QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
            QStringLiteral("Price"), QStringLiteral("Discount"), QStringLiteral("Vat"), QStringLiteral("SalePrice"),
            QStringLiteral("PricePercent"), QStringLiteral("AdsPercent"), QStringLiteral("KasrPercent"),
            QStringLiteral("iUserid"), QStringLiteral("idate")},
           {key(7605, 101), key(7605, 101), resinGoods.value(0, u"KalaSN"), decimal("30000000"), decimal("1500000"),
            decimal("2700000"), decimal("36000000"), 0, 0, 0, 104, yearStart});
    // The resin supplier's final invoices the first request covers.
    const struct {
        int serial;
        const char *number;
        int date; // days before today
        const char *amount;
    } invoices[] = {{7601, "76001", 125, "30000000"}, {7602, "76002", 104, "45000000"}};
    for (const auto &f : invoices)
        insert(d, QStringLiteral("tFactor"),
               {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"),
                QStringLiteral("JameKol"), QStringLiteral("Takhfif"), QStringLiteral("Mablagh"),
                QStringLiteral("Res4f"), QStringLiteral("Res5f"), QStringLiteral("DateSabt")},
               {key(f.serial, 101), key(1, 101), key(52001, 101), QString::fromLatin1(f.number), daysAgo(f.date),
                key(kResin, 101), decimal(f.amount), decimal("0"), decimal(f.amount), QStringLiteral("4"),
                QStringLiteral("104_زهرا محمدي"), daysAgo(f.date)});
    // Each invoice holds one line of the resin, worth its amount.
    for (const auto &f : invoices)
        insert(d, QStringLiteral("tFactorHa"),
               {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("GheymateVahed"),
                QStringLiteral("res2f"), QStringLiteral("Row")},
               {key(f.serial, 101), key(f.serial, 101), resinGoods.value(0, u"KalaSN"),
                resinGoods.value(0, u"VahedeSanjeshID"), decimal("1"), decimal(f.amount), QStringLiteral("1"), 1});
    // The receipt each line came in on, two days before its invoice, its one
    // row taken whole.
    const QVariant party =
        d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {key(kResin, 101)});
    const QVariant warehouse = key(1, 101);
    for (const auto &f : invoices) {
        const QString day = daysAgo(f.date + 2);
        const int number = QString::fromLatin1(f.number).toInt() + 10;
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                QStringLiteral("MoaserDate"), QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"),
                QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
               {key(f.serial, 101), number, day, day, 1, key(1, 101), warehouse, party, 4});
        insert(d, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("MeghdareVaredeh")},
               {key(f.serial, 101), key(f.serial, 101), resinGoods.value(0, u"KalaSN"), decimal("1")});
        insert(d, QStringLiteral("tFactorHaXSanad"),
               {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"),
                QStringLiteral("Meghdar"), QStringLiteral("Res2f")},
               {key(f.serial, 101), key(f.serial, 101), key(f.serial, 101), warehouse, QString::number(number), day,
                decimal("1"), QStringLiteral("1")});
    }

    for (const Request &r : kRequests)
        insert(d, QStringLiteral("tDarkhastCheck"),
               {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"),
                QStringLiteral("DarkhastCheckDate"), QStringLiteral("TaeedDate"), QStringLiteral("NiazDate"),
                QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"), QStringLiteral("PeymankarID"),
                QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("Babat"), QStringLiteral("Vaziyat"),
                QStringLiteral("KelvandarID"), QStringLiteral("res3f"), QStringLiteral("res5f")},
               {key(r.serial, 101), QString::number(r.number), daysAgo(r.date),
                r.confirmed < 0 ? QStringLiteral("") : daysAgo(r.confirmed), daysAgo(r.needed), decimal(r.amount),
                key(1, 111), key(r.supplier, 101),
                r.status == 1 ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(QStringLiteral("PO%1").arg(r.serial, 6, 10, QLatin1Char('0'))),
                QStringLiteral("1"), QStringLiteral("تسويه خريد"), r.status, key(1, 101),
                r.status == 6 ? QVariant(QStringLiteral("درخواست تكراري")) : QVariant(QMetaType::fromType<QString>()),
                r.status == 6 ? daysAgo(kVoided) : QStringLiteral("")});

    const QStringList lineCols = {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"),
                                  QStringLiteral("FactorID"), QStringLiteral("GharardadID"), QStringLiteral("Mablagh")};
    const QVariant none;
    insert(d, QStringLiteral("tDarkhastCheckHa"), lineCols,
           {key(7601, 101), key(7601, 101), key(7601, 101), none, decimal("30000000")});
    insert(d, QStringLiteral("tDarkhastCheckHa"), lineCols,
           {key(7602, 101), key(7601, 101), key(7602, 101), none, decimal("45000000")});
    insert(d, QStringLiteral("tDarkhastCheckHa"), lineCols,
           {key(7603, 101), key(7602, 101), none, key(64001, 101), decimal("50000000")});

    using namespace demo::khazaneh;
    const QString resin = QStringLiteral("شركت رنگ و رزين آذر"), purpose = QStringLiteral("تسويه خريد");
    const auto amount = [](const char *t) { return Decimal::parse(QString::fromLatin1(t)).value(); };
    const Request &covered = kRequests[0], &contract = kRequests[1], &voided = kRequests[3];
    insertPayOrder(
        d, {7601, 420, daysAgo(covered.confirmed), QStringLiteral("1014"), resin, amount("75000000"), purpose, 2, 2});
    insertPayOrder(d,
                   {7602, 421, daysAgo(contract.confirmed), QStringLiteral("1008"),
                    QStringLiteral("شركت تزريق پلاستيك نگين"), amount("50000000"), purpose, 4, 3});
    insertPayOrder(d,
                   {7604, 423, daysAgo(voided.confirmed), QStringLiteral("1014"), resin, amount("9000000"), purpose, 1,
                    1, QStringLiteral("درخواست تكراري"), daysAgo(kVoided)});
    // 421's cheque: dated 52 days ago, entered 79 and ready 78 days ago.
    insertCheque(d,
                 {7601, 7602, QStringLiteral("776001"), daysAgo(52), amount("50000000"), 2, daysAgo(78), daysAgo(79)});
}

// After the cheque requests and their treasury rows (365).
const bool registered = db::DemoData::add({421, QStringLiteral("cheque request reports"), fill});

} // namespace
