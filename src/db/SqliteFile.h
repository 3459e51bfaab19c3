#pragma once
// SQLite: where the site keeps each logical database.

#include "db/Catalog.h"
#include "db/ServerInfo.h"

#include <QString>

namespace db {

// The file that holds `ld` in the site's folder.
QString sqliteFile(const ServerInfo &server, const LogicalDatabase &ld);

} // namespace db
