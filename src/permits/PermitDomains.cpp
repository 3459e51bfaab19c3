// What the columns of permits and their rows may hold (db/Domains.h): the
// write layer refuses anything else on every path.

#include "db/Domains.h"

namespace permits {

namespace {

using namespace db::Domains;

QList<Domain> headers()
{
    const QString t = QStringLiteral("tMojavez");
    return QList<Domain>{
               day(t, QStringLiteral("Date"), QStringLiteral("تاريخ"), false),
               // Trust delivery, transfer between warehouses.
               codes(t, QStringLiteral("MojavezType"), QStringLiteral("نوع مجوز"), {8, 9}),
               codes(t, QStringLiteral("Vaziat"), QStringLiteral("وضعيت"), {1, 2, 3, 4, 5, 6}),
           }
    + stampDays(t);
}

QList<Domain> rows()
{
    const QString t = QStringLiteral("tMojavezHa");
    return QList<Domain>{
               amount(t, QStringLiteral("Tedad"), QStringLiteral("مقدار"), Sign::Positive),
               amount(t, QStringLiteral("TedadTasvib"), QStringLiteral("مقدار تصويبي"), Sign::NotNegative),
               // Closed by its procedure; open otherwise.
               codes(t, QStringLiteral("Res1f"), QStringLiteral("وضعيت رديف"), {0, 1}),
           }
    + stampDays(t);
}

const bool declared = declare(QStringLiteral("permits"), headers() + rows());

} // namespace

} // namespace permits
