// fnc_Product4(a, b): a figure times another as the program multiplies them
// (Decimal's product): exact, then rounded half away from zero to four
// places; NULL when either is NULL. SQLite keeps figures as binary floating
// point, where a product that ends on a half at the fifth place may fall just
// below it and round the other way: a view that multiplies money calls this.

#include "db/Decimal.h"
#include "db/SqlFunctions.h"

namespace {

QVariant product(const QVariantList &a)
{
    const auto left = Decimal::fromVariant(a.value(0));
    const auto right = Decimal::fromVariant(a.value(1));
    if (!left || !right)
        return QVariant();
    // A number again, as the columns' own values are: the nearest to the
    // four places, which every reader rounds back to them.
    return (*left * *right).toDouble();
}

const QString kPostgres = QStringLiteral("CREATE OR REPLACE FUNCTION public.fnc_Product4(a NUMERIC, b NUMERIC) RETURNS"
                                         " NUMERIC AS $$ SELECT ROUND(a * b, 4) $$ LANGUAGE SQL IMMUTABLE");

const bool registered = db::SqlFunctions::add({QStringLiteral("fnc_Product4"), 2, product, kPostgres});

} // namespace
