// Demo cheque requests of the Tehran unit for the injection-moulding
// contractor (supplier 8.101) and his production contract:
//   360 a draft with a line on the contract and a returned-goods deduction;
//   361 confirmed, its pay order just received by the treasury;
//   362 confirmed, its cheque written and ready to hand over;
//   363 void, its pay order cancelled;
//   364 confirmed under cost type 2.111 without lines, under review.
// The treasury holds their pay orders (order numbers 361 to 364) and 362's
// cheque. Dated from days before today, within this year. Keys from 64001.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/Khazaneh/DemoPayOrders.h"
#include "invoices/demo/demo_parts.h"
#include "platform/os/Clock.h"

namespace {

using demo::insert;
using demo::key;
using demo::decimal;
using demo::nullText;
using invoices::demoparts::daysAgo;

constexpr int kSupplier = 8;

struct Request {
    int serial, number, status;
    int date, confirmed;   // days before today; confirmed -1: a draft
    int costType;          // tHazineh serial (.111)
    const char *amount;    // the lines less the deductions
    int payOrder;          // the treasury's order id, 0 none
    int step, location;    // of the pay order
    const char16_t *reason;
};

const Request kRequests[] = {
    {64001, 360, 1, 206, -1, 1, "59699200", 0, 0, 0, nullptr},
    {64002, 361, 2, 204, 202, 1, "120000000", 1, 1, 1, nullptr},
    {64003, 362, 2, 199, 197, 1, "85000000", 2, 4, 3, nullptr},
    {64004, 363, 6, 196, 195, 1, "40000000", 3, 1, 1, u"درخواست تكراري"},
    {64005, 364, 2, 193, 192, 2, "15000000", 4, 2, 2, nullptr},
};
// 363 and its pay order were voided on this day.
constexpr int kVoided = 193;
// 362's cheque: entered, ready to hand over and dated on these days.
constexpr int kChequeEntered = 190, kChequeReady = 189, kChequeDate = 156;
// The returned-goods document.
constexpr int kReturned = 210;

const QString kPayee = QStringLiteral("شركت تزريق پلاستيك نگين");

// The treasury's side: the pay orders of the confirmed and void requests,
// and the cheque written for 362.
void treasury(db::Database &d)
{
    using namespace demo::khazaneh;
    const Decimal cheque = Decimal::parse(u"85000000").value();
    for (const Request &r : kRequests) {
        if (!r.payOrder)
            continue;
        insertPayOrder(d, {r.payOrder, r.number, daysAgo(r.confirmed), QStringLiteral("1008"), kPayee,
                           Decimal::parse(QString::fromLatin1(r.amount)).value(), QStringLiteral("تسويه قطعات توليدي"),
                           r.step, r.location, r.reason ? QString::fromUtf16(r.reason) : QString(),
                           r.reason ? daysAgo(kVoided) : QString()});
    }
    insertCheque(d, {1, 2, QStringLiteral("745812"), daysAgo(kChequeDate), cheque, 2, daysAgo(kChequeReady),
                     daysAgo(kChequeEntered)});
}

void fill(db::Database &d)
{
    treasury(d);
    // The contractor's production contract of this year, the lines draw on.
    const int year = jalali::fromQDate(os::Clock::today()).year;
    const QString firstDay = jalali::compose8(year, 1, 1);
    insert(d, QStringLiteral("tGharardad"),
           {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
            QStringLiteral("TaDate"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("JameKol"),
            QStringLiteral("Mablagh"), QStringLiteral("IsProduction"), QStringLiteral("iUserid"), QStringLiteral("iDate")},
           {key(64001, 101), 365, QStringLiteral("قرارداد توليد قطعات تزريقي %1").arg(year), key(kSupplier, 101), firstDay,
            jalali::compose8(year, 12, 29), 1, key(1, 101), decimal("500000000"), decimal("500000000"), 1, 106, firstDay});
    // A returned-goods document of the contractor's party, 12 crates.
    insert(d, QStringLiteral("Anbar.aSanad"),
           {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
            QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
           {key(64001, 101), 64001, daysAgo(kReturned), daysAgo(kReturned), 105, key(1, 101), key(kSupplier, 101), 4});
    insert(d, QStringLiteral("Anbar.aRadifeSanad"),
           {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("MeghdareSadereh"), QStringLiteral("FeeRiali")},
           {key(64001, 101), key(64001, 101), decimal("12"), decimal("25066.7")});

    for (const Request &r : kRequests)
        insert(d, QStringLiteral("tDarkhastCheck"),
               {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
                QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"),
                QStringLiteral("PeymankarID"), QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("DarVajh"),
                QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("res3f"),
                QStringLiteral("res5f")},
               {key(r.serial, 101), QString::number(r.number), daysAgo(r.date), r.confirmed < 0 ? QStringLiteral("") : daysAgo(r.confirmed),
                decimal(r.amount), key(r.costType, 111), key(kSupplier, 101),
                r.payOrder ? QVariant(QStringLiteral("PO%1").arg(r.payOrder, 6, 10, QLatin1Char('0'))) : nullText(),
                QStringLiteral("1"), kPayee, QStringLiteral("تسويه قطعات توليدي"), r.status, key(1, 101),
                r.reason ? QVariant(QString::fromUtf16(r.reason)) : nullText(), r.reason ? daysAgo(kVoided) : QStringLiteral("")});
    // The cheque written for 362, as the head office copied it.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET CheckNO = '745812', CheckDate = ?, Mablagh = ?"
                          " WHERE DarkhastCheckSN = ?"),
           {daysAgo(kChequeDate), decimal("85000000"), key(64003, 101)});

    const QStringList lineCols = {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"),
                                  QStringLiteral("GharardadID"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")};
    const struct {
        int serial, request;
        const char *amount;
    } lines[] = {{64001, 64001, "60000000"}, {64002, 64002, "120000000"}, {64003, 64003, "85000000"}, {64004, 64004, "40000000"}};
    for (const auto &l : lines)
        insert(d, QStringLiteral("tDarkhastCheckHa"), lineCols,
               {key(l.serial, 101), key(l.request, 101), key(64001, 101), decimal(l.amount), QStringLiteral("قسط قرارداد توليد")});
    // 12 x 25066.7 = 300800.4: 300800 rials off the draft.
    insert(d, QStringLiteral("tDarkhastCheckHaBes"),
           {QStringLiteral("DarkhastCheckHaBesSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("kosooratID"),
            QStringLiteral("SanadID"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
           {key(64001, 101), key(64001, 101), key(1, 111), key(64001, 101), decimal("300800"), QStringLiteral("برگشت قطعات معيوب")});
    insert(d, QStringLiteral("Preferences"), {QStringLiteral("PreferenceKey"), QStringLiteral("PrefVarCharValue")},
           {QStringLiteral("RemoteKIP"), QStringLiteral("10.10.1.20/khazaneh")});
}

const bool registered = db::DemoData::add({365, QStringLiteral("cheque requests"), fill});

} // namespace
