// What the columns of requests, their rows, delivery schedules and exit
// permits, and the requester rights may hold (db/Domains.h): the write layer
// refuses anything else on every path.

#include "db/Domains.h"

namespace requests {

namespace {

using namespace db::Domains;

// A flag of the rights table or a row's option: 0 or 1.
Domain flag(const QString &table, const QString &column, const QString &caption)
{
    return codes(table, column, caption, {0, 1});
}

QList<Domain> headers()
{
    const QString t = QStringLiteral("tDarkhast");
    return QList<Domain>{
               day(t, QStringLiteral("Date"), QStringLiteral("تاريخ"), false),
               day(t, QStringLiteral("DarkhastKonandehDate"), QStringLiteral("تاريخ تنظيم")),
               day(t, QStringLiteral("TaeedKonandehDate"), QStringLiteral("تاريخ تاييد")),
               day(t, QStringLiteral("TasvibKonandehDate"), QStringLiteral("تاريخ تصويب")),
               codes(t, QStringLiteral("DarkhastType"), QStringLiteral("نوع درخواست"), {1, 2, 3, 4, 5}),
               codes(t, QStringLiteral("Vaziat"), QStringLiteral("وضعيت"), {1, 2, 3, 4, 5, 6}),
               // Procurement's action mark: not acted on, acted on.
               flag(t, QStringLiteral("Res2f"), QStringLiteral("وضعيت اقدام")),
               // The purchase status of procurement's list ("0" none yet, 1 to 4),
               // and "5", the delivery mark of a request from the warehouse.
               codes(t, QStringLiteral("Res4f"), QStringLiteral("وضعيت خريد"),
                     {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                      QStringLiteral("4"), QStringLiteral("5")}),
           }
    + stampDays(t);
}

QList<Domain> rows()
{
    const QString t = QStringLiteral("tDarkhastHa");
    return QList<Domain>{
               amount(t, QStringLiteral("Tedad"), QStringLiteral("مقدار درخواستي"), Sign::NotNegative),
               amount(t, QStringLiteral("TedadTasvib"), QStringLiteral("مقدار تصويبي"), Sign::NotNegative),
               day(t, QStringLiteral("NiazDate"), QStringLiteral("از تاريخ")),
               day(t, QStringLiteral("NiazTDate"), QStringLiteral("تا تاريخ")),
               dayRange(t, QStringLiteral("NiazDate"), QStringLiteral("از تاريخ"), QStringLiteral("NiazTDate"),
                        QStringLiteral("تا تاريخ")),
               flag(t, QStringLiteral("HamlDafaat"), QStringLiteral("حمل به دفعات")),
               flag(t, QStringLiteral("TavaghofeSefaresh"), QStringLiteral("وضعيت رديف")),
               // The purchase status of a row on procurement's list.
               codes(t, QStringLiteral("Res2f"), QStringLiteral("وضعيت اقدام"), {0, 1, 2, 3, 4}),
               // What the order lines taking the row order, kept by their own writes.
               amount(t, QStringLiteral("SumSefaresh"), QStringLiteral("مجموع سفارش"), Sign::NotNegative),
           }
    + stampDays(t);
}

QList<Domain> schedules()
{
    const QString t = QStringLiteral("tDarkhastHaHaml");
    return QList<Domain>{
               day(t, QStringLiteral("HamlDate"), QStringLiteral("تاريخ ارسال")),
               amount(t, QStringLiteral("HamlTedad"), QStringLiteral("تعداد ارسالي"), Sign::NotNegative),
           }
    + stampDays(t);
}

QList<Domain> exitPermits()
{
    const QString t = QStringLiteral("tDarkhastHaMojavez");
    return {
        day(t, QStringLiteral("MojavezDate"), QStringLiteral("تاريخ مجوز"), false),
        amount(t, QStringLiteral("Meghdar"), QStringLiteral("مقدار"), Sign::Positive),
    };
}

QList<Domain> rights()
{
    const QString t = QStringLiteral("tDastresiDarkhast");
    return QList<Domain>{
               flag(t, QStringLiteral("DarkhastKonandeh"), QStringLiteral("درخواست كننده")),
               flag(t, QStringLiteral("TaeedKonandeh"), QStringLiteral("تاييد كننده")),
               flag(t, QStringLiteral("TasvibKonandeh"), QStringLiteral("تصويب كننده")),
               flag(t, QStringLiteral("res1f"), QStringLiteral("تحويل دهنده")),
               flag(t, QStringLiteral("res2f"), QStringLiteral("دسترسي گروه كالا")),
               flag(t, QStringLiteral("res3f"), QStringLiteral("سفارش دهنده")),
               flag(t, QStringLiteral("Disabled"), QStringLiteral("غير فعال")),
               // The request types, and the permit types 8 and 9.
               codes(t, QStringLiteral("DarkhastType"), QStringLiteral("نوع درخواست"), {1, 2, 3, 4, 5, 8, 9}),
           }
    + stampDays(t);
}

const bool declared = declare(QStringLiteral("requests"), headers() + rows() + schedules() + exitPermits() + rights());

} // namespace

} // namespace requests
