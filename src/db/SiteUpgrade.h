#pragma once
// The database step of every start: the schema upgrade and the demo data,
// run only when the site needs them. A site whose databases are current and
// whose demo data is complete is left untouched, so a start costs a few reads
// (on SQLite, of the marks a start that found it current left: SiteStamp).

#include "db/ServerInfo.h"

namespace db::SiteUpgrade {

// Brings the site's databases up to date (SchemaLoader::upgrade) and writes
// the demo data it lacks (DemoData::apply; `newDemoSite` marks the site as a
// demo site first). Returns whether it did so, false when everything was
// current already. Throws DbError.
bool bringUpToDate(const ServerInfo &server, bool newDemoSite);

} // namespace db::SiteUpgrade
