// Who writes the tables of permits.

#include "db/TableAccess.h"

namespace {

using namespace db::TableAccess;

// Static initialisation makes this call, so the tables are declared without anyone calling into
// this code; the constant only gives the call a place to stand.
const bool declared = declare(QStringLiteral("permits"),
                              {
                                  programTable("Kelvandar", "tMojavezNumberBase", "IU"),
                                  viewTable("Kelvandar", "tMojavez", "tMojavez", "IUD", "IUD", Guard::Rules),
                                  viewTable("Kelvandar", "tMojavezHa", "tMojavezHa", "IUD", "IUD", Guard::Rules),
                              });

} // namespace
