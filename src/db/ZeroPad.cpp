// fnc_ZeroPad(number, width): a whole number as text padded on the left with
// zeros to `width` digits ("000123"); a number of more digits comes back
// whole, NULL stays NULL. Supplier numbers are shown this way beside their
// names ("000123 - name") and matched so in the stock of the stores.

#include "db/Decimal.h"
#include "db/SqlFunctions.h"

namespace {

QVariant zeroPad(const QVariantList &a)
{
    const QVariant v = a.value(0);
    if (!v.isValid() || v.isNull())
        return QVariant();
    const QString digits = QString::number(Decimal::fromVariantOrZero(v).wholePart());
    const int width = a.value(1).toInt();
    return digits.size() >= width ? digits : QString(width - digits.size(), u'0') + digits;
}

const QString kPostgres =
    QStringLiteral("CREATE OR REPLACE FUNCTION public.fnc_ZeroPad(n NUMERIC, w INTEGER) RETURNS TEXT AS $$"
                   " SELECT CASE WHEN n IS NULL THEN NULL"
                   " WHEN length(CAST(trunc(n) AS BIGINT)::TEXT) >= w THEN CAST(trunc(n) AS BIGINT)::TEXT"
                   " ELSE lpad(CAST(trunc(n) AS BIGINT)::TEXT, w, '0') END"
                   " $$ LANGUAGE SQL IMMUTABLE");

const bool registered = db::SqlFunctions::add({QStringLiteral("fnc_ZeroPad"), 2, zeroPad, kPostgres});

} // namespace
