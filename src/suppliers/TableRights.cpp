// Whatever a screen showed, the tables of the suppliers' data views whose
// mask comes from the user's rights (the price lists with their rows,
// stores, permits and stages, the local lists and their rows, the
// commercial and production contracts with their rows and schedules, a
// supplier's services and capacity in a unit, the code tables and the
// units) are written only by a user who holds the right of the table's item
// for the write: the insert, update or delete bit. The local lists' stores
// (full rights on a temporary list) and the document parties (every user
// may keep them) are not among them.

#include "db/Database.h"
#include "db/Rights.h"
#include "db/WriteGuards.h"

namespace {

const char *const kTables[] = {
    "tGharardad",         "tGharardadHa",      "tGharardadKelvandar", "AutomaticDemandsEdits", "Status",
    "StatusChanges",      "tGharardadLocal",   "tGharardadHaLocal",   "tContract",             "tContractHa",
    "tContractHaBrand",   "tGharardadXParam",  "tGharardadHaXParam",  "tZamanbandiePardakht",  "tAvarezeGharardad",
    "tZamanbandieTahvil", "tGharardadHaXSanad", "tPeymankarXPKhadamat", "tZarfiateTolid",      "tPKhadamat",
    "tHazineh",           "tNoeAvarez",        "tGharardadParam",     "tNoeGharardad",         "tNoeAmaliat",
    "tDeparteman",        "tKelvandar",        "tTKhadamat",          "tKelvandarXTKhadamat",
};

const bool guarded = [] {
    for (const char *table : kTables)
        db::WriteGuards::add(QString::fromLatin1(table), [](db::Database &db, const db::GuardedWrite &w) {
            if (!db::Rights::holds(db, db.session(), w.table, db::WriteGuards::rightBit(w)))
                db::WriteGuards::refuseRight(QStringLiteral("شما مجاز به اين كار نيستيد"));
        });
    return true;
}();

} // namespace
