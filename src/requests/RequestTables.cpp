// Who writes the tables of purchase requests.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// Initialising this constant is what makes the call, so the declarations need no caller of their
// own. The number-base table is declared without "D", while the five view tables carry it together
// with Guard::Rules.
const bool declared =
    declare(QStringLiteral("requests"),
            {
                programTable("Kelvandar", "tDarkhastNumberBase", "IU"),
                viewTable("Kelvandar", "tDarkhast", "tDarkhast", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tDarkhastHa", "tDarkhastHa", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tDarkhastHaHaml", "tDarkhastHaHaml", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tDarkhastHaMojavez", "tDarkhastHaMojavez", "IUD", "IUD", Guard::Rules),
                viewTable("Kelvandar", "tDastresiDarkhast", "tDastresiDarkhast", "IUD", "IUD", Guard::Rules),
            });

} // namespace
