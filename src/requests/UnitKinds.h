#pragma once
// The request kinds (tTKhadamat) a unit offers (tKelvandarXTKhadamat): the
// list the request reports and pickers choose a kind from.

#include "db/Key.h"
#include "db/WarehouseStock.h"

namespace requests {

// The query of that list, ordered by description: its columns TKhadamatSN
// (the key) and Sharh (the text).
db::stock::Fragment unitKinds(Key unit);

} // namespace requests
