// Demo cheque requests of the Tehran unit for the injection-moulding
// contractor (supplier 8.101) and his production contract:
//   360 a draft with a line on the contract and a returned-goods deduction;
//   361 confirmed, its pay order just received by the treasury;
//   362 confirmed, its cheque written and ready to hand over;
//   363 void, its pay order cancelled;
//   364 confirmed under cost type 2.111 without lines, under review.
// The treasury's rows are its own demo's (order numbers 361 to 364).
// Keys from 64001.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::insert;
using demo::key;

QVariant money(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }
QVariant none() { return QVariant(QMetaType::fromType<QString>()); }

constexpr int kSupplier = 8;

struct Request {
    int serial, number, status;
    const char *date, *confirmed;
    int costType;          // tHazineh serial (.111)
    const char *amount;    // the lines less the deductions
    const char *payCode;
    const char16_t *reason;
};

const Request kRequests[] = {
    {64001, 360, 1, "14050301", "", 1, "59699200", nullptr, nullptr},
    {64002, 361, 2, "14050303", "14050305", 1, "120000000", "PO000001", nullptr},
    {64003, 362, 2, "14050308", "14050310", 1, "85000000", "PO000002", nullptr},
    {64004, 363, 6, "14050311", "14050312", 1, "40000000", "PO000003", u"درخواست تكراري"},
    {64005, 364, 2, "14050314", "14050315", 2, "15000000", "PO000004", nullptr},
};

void fill(db::Database &d)
{
    // The contractor's production contract the lines draw on.
    insert(d, QStringLiteral("tGharardad"),
           {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
            QStringLiteral("TaDate"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("JameKol"),
            QStringLiteral("Mablagh"), QStringLiteral("IsProduction"), QStringLiteral("iUserid"), QStringLiteral("iDate")},
           {key(64001, 101), 365, QStringLiteral("قرارداد توليد قطعات تزريقي 1405"), key(kSupplier, 101), QStringLiteral("14050101"),
            QStringLiteral("14051229"), 1, key(1, 101), money("500000000"), money("500000000"), 1, 106,
            QStringLiteral("14050101")});
    // A returned-goods document of the contractor's party, 12 crates.
    insert(d, QStringLiteral("Anbar.aSanad"),
           {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
            QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
           {key(64001, 101), 64001, QStringLiteral("14050228"), QStringLiteral("14050228"), 105, key(1, 101), key(kSupplier, 101), 4});
    insert(d, QStringLiteral("Anbar.aRadifeSanad"),
           {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("MeghdareSadereh"), QStringLiteral("FeeRiali")},
           {key(64001, 101), key(64001, 101), money("12"), money("25066.7")});

    for (const Request &r : kRequests)
        insert(d, QStringLiteral("tDarkhastCheck"),
               {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
                QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"),
                QStringLiteral("PeymankarID"), QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("DarVajh"),
                QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"), QStringLiteral("res3f"),
                QStringLiteral("res5f")},
               {key(r.serial, 101), QString::number(r.number), QString::fromLatin1(r.date), *r.confirmed ? QString::fromLatin1(r.confirmed) : QStringLiteral(""),
                money(r.amount), key(r.costType, 111), key(kSupplier, 101),
                r.payCode ? QVariant(QString::fromLatin1(r.payCode)) : none(), QStringLiteral("1"),
                QStringLiteral("شركت تزريق پلاستيك نگين"), QStringLiteral("تسويه قطعات توليدي"), r.status, key(1, 101),
                r.reason ? QVariant(QString::fromUtf16(r.reason)) : none(), r.status == 6 ? QStringLiteral("14050314") : QStringLiteral("")});
    // The cheque written for 362, as the head office copied it.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET CheckNO = '745812', CheckDate = '14050420', Mablagh = ?"
                          " WHERE DarkhastCheckSN = ?"),
           {money("85000000"), key(64003, 101)});

    const QStringList lineCols = {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"),
                                  QStringLiteral("GharardadID"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")};
    const struct {
        int serial, request;
        const char *amount;
    } lines[] = {{64001, 64001, "60000000"}, {64002, 64002, "120000000"}, {64003, 64003, "85000000"}, {64004, 64004, "40000000"}};
    for (const auto &l : lines)
        insert(d, QStringLiteral("tDarkhastCheckHa"), lineCols,
               {key(l.serial, 101), key(l.request, 101), key(64001, 101), money(l.amount), QStringLiteral("قسط قرارداد توليد")});
    // 12 x 25066.7 = 300800.4: 300800 rials off the draft.
    insert(d, QStringLiteral("tDarkhastCheckHaBes"),
           {QStringLiteral("DarkhastCheckHaBesSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("kosooratID"),
            QStringLiteral("SanadID"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
           {key(64001, 101), key(64001, 101), key(1, 111), key(64001, 101), money("300800"), QStringLiteral("برگشت قطعات معيوب")});
    insert(d, QStringLiteral("Preferences"), {QStringLiteral("PreferenceKey"), QStringLiteral("PrefVarCharValue")},
           {QStringLiteral("RemoteKIP"), QStringLiteral("10.10.1.20/khazaneh")});
}

const bool registered = db::DemoData::add({365, QStringLiteral("cheque requests"), fill});

} // namespace
