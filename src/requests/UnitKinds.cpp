/*
 * Builds one query with the unit's key as its single parameter; DISTINCT lists a kind linked twice
 * to the unit once.
 */
#include "requests/UnitKinds.h"

namespace requests {

db::stock::Fragment unitKinds(Key unit)
{
    return {QStringLiteral("SELECT DISTINCT k.TKhadamatSN, k.Sharh FROM tTKhadamat k"
                           " INNER JOIN tKelvandarXTKhadamat x ON k.TKhadamatSN = x.TKhadamatID"
                           " WHERE x.KelvandarID = ? ORDER BY k.Sharh"),
            {QVariant::fromValue(unit)}};
}

} // namespace requests
