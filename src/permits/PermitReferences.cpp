// The columns of permits that name a row of another database without a
// foreign key of the schema: the receiving party a trust-delivery permit
// names (a warehouse party) is kept by the delete check (db::References) as
// a foreign key would keep it.

#include "db/References.h"

namespace {

const bool declared =
    db::References::declareAcrossDatabases(QStringLiteral("tMojavez"), QStringLiteral("TarafeSanadID"),
                                           QStringLiteral("Anbar.aTarafeSanad"), QStringLiteral("TarafeSanadSN"));

} // namespace
