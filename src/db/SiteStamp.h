#pragma once
// SQLite: the mark each file of a site carries once a start found the site
// current, kept in the file's header (its user version). A later start of
// the same program reads the marks alone instead of opening the site with
// every database attached and reading their version tables: straight from
// the files' headers when no log beside a file holds newer pages (as a
// closed site leaves them), else through SQLite.
//
// A mark is a checksum of what the program brings (SchemaLoader::fingerprint
// and the demo fillers) and of whether the site is a demo site: a file left
// by another program, or put back from an older copy, carries another mark
// (or none), and the start checks the whole site again.

#include "db/ServerInfo.h"

namespace db {

class Database;

namespace SiteStamp {

// Whether every file of the site carries this program's mark (that of a
// demo site when `demoSite`). Always false on PostgreSQL, and when a file is
// missing or cannot be read.
bool isCurrent(const ServerInfo &server, bool demoSite);

// Marks every file of the site as current, through `main`, a connection to
// the main database with the others attached. Only on SQLite. A mark that
// cannot be written is left out: the next start checks the site again.
void mark(Database &main);

} // namespace SiteStamp

} // namespace db
