// What the columns of orders, their lines, stage and delivery plans and the
// stage catalogue may hold (db/Domains.h): the write layer refuses anything
// else on every path. Quantities and prices are not negative, a line orders
// more than nothing, durations are whole days, codes come from their sets.

#include "db/Domains.h"

namespace orders {

namespace {

using namespace db::Domains;

// A procurement sub-unit: NULL for both, or one of the two.
const QVariantList kSubUnits{QStringLiteral("ZURURAZUDURIROZA"), QStringLiteral("REVOVOZIVIROZ")};

// The longest duration a stage is planned for, in days (a hundred years).
constexpr qint64 kLongestDuration = 36500;

QList<Domain> orderDomains()
{
    const QString h = QStringLiteral("tSefaresh");
    QList<Domain> d{
        day(h, QStringLiteral("Date"), QStringLiteral("تاريخ"), false),
        amount(h, QStringLiteral("GheymateBaravordi"), QStringLiteral("قيمت برآوردي"), Sign::NotNegative),
        codes(h, QStringLiteral("TaeedShavad"), QStringLiteral("تاييد شود"), {0, 1}),
        codes(h, QStringLiteral("VaziateTaeed"), QStringLiteral("وضعيت تاييد"), {1, 2, 3}),
        codes(h, QStringLiteral("NoeSefaresh"), QStringLiteral("نوع سفارش"), {0, 1, 2}),
        codes(h, QStringLiteral("Res1f"), QStringLiteral("زير واحد"), kSubUnits),
        codes(h, QStringLiteral("Res2f"), QStringLiteral("وضعيت"), {1, 2, 3, 4, 5, 6}),
        day(h, QStringLiteral("Res5f"), QStringLiteral("تاريخ ثبت")),
    };
    d += stampDays(h);

    const QString l = QStringLiteral("tSefareshHa");
    d += {
        amount(l, QStringLiteral("Tedad"), QStringLiteral("مقدار سفارشي"), Sign::Positive),
        amount(l, QStringLiteral("Gheymat"), QStringLiteral("قيمت واحد"), Sign::NotNegative),
        amount(l, QStringLiteral("Vazn"), QStringLiteral("وزن (گرم)"), Sign::NotNegative),
        amount(l, QStringLiteral("Taghrib"), QStringLiteral("تقريب (گرم)"), Sign::NotNegative),
        day(l, QStringLiteral("Res5f"), QStringLiteral("تاريخ ثبت")),
        amount(l, QStringLiteral("Tedad1"), QStringLiteral("تعداد كالاي دريافتي"), Sign::Positive),
        amount(l, QStringLiteral("LossFactor"), QStringLiteral("ضريب ضايعات مجاز"), Sign::NotNegative),
        amount(l, QStringLiteral("SndRcvFactor"), QStringLiteral("ضريب تبديل كالاي ارسالي به كالاي دريافتي"),
               Sign::NotNegative),
    };
    d += stampDays(l);

    const QString stages = QStringLiteral("tMarahelSefaresh");
    d << whole(stages, QStringLiteral("ModatStandard"), QStringLiteral("مدت زمان(روز)"), 0, kLongestDuration);
    d += stampDays(stages);

    const QString plan = QStringLiteral("tSefareshXMarahel");
    d << whole(plan, QStringLiteral("Tartib"), QStringLiteral("ترتيب"), 0, 9999)
      << whole(plan, QStringLiteral("Modat"), QStringLiteral("مدت زمان(روز)"), 0, kLongestDuration);
    d += stampDays(plan);

    const QString deliveries = QStringLiteral("tZamanBandieErsal");
    d << day(deliveries, QStringLiteral("fDate"), QStringLiteral("از تاريخ"))
      << day(deliveries, QStringLiteral("tDate"), QStringLiteral("تا تاريخ"))
      << dayRange(deliveries, QStringLiteral("fDate"), QStringLiteral("از تاريخ"), QStringLiteral("tDate"),
                  QStringLiteral("تا تاريخ"))
      << amount(deliveries, QStringLiteral("Meghdar"), QStringLiteral("مقدار ارسالي"), Sign::NotNegative);
    d += stampDays(deliveries);
    // What the order lines of a request row order, kept on the row by the
    // lines' own writes, is declared with the request row's other columns.
    return d;
}

const bool declared = declare(QStringLiteral("orders"), orderDomains());

} // namespace

} // namespace orders
