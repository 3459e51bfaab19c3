#pragma once
// The database step of every start: the schema upgrade and the demo data,
// run only when the site needs them. A site whose databases are current and
// whose demo data is complete is left untouched, so a start costs a few reads
// (on SQLite, of the marks a start that found it current left: SiteStamp).
//
// A site is made only by `create`, which the start calls on a place that
// holds no site (isNew) and only when it was told to. A site that was made
// before is never made again: on SQLite a file of it missing, empty or
// damaged refuses the start before anything is opened (SiteFiles), and
// nothing of it is written.

#include "db/ServerInfo.h"

#include <QString>

namespace db::SiteUpgrade {

// Whether the place holds no site yet: on SQLite no file of one in its
// folder (or no folder); on PostgreSQL a database without the program's
// tables. Only reads. Throws DbError (a server that cannot be reached).
bool isNew(const ServerInfo &server);

// Makes a new site: every database with its tables, then the demo data
// (`demo`) or the first administrator (FirstAdministrator). Returns his
// one-time password; empty for a demo site. Throws DbError.
QString create(const ServerInfo &server, bool demo);

// Brings an existing site's databases up to date (SchemaLoader::upgrade)
// and writes the demo data it lacks (DemoData::apply; `newDemoSite` marks
// the site as a demo site first). Returns whether it did so, false when
// everything was current already. When `oneTimePassword` is given, a site
// that is no demo site and has no user yet (made by an earlier program that
// gave it none) gets its first administrator, his password set there.
// Throws DbError; on SQLite, before anything is opened, the message of a
// file missing, empty or damaged (SiteFiles).
bool bringUpToDate(const ServerInfo &server, bool newDemoSite, QString *oneTimePassword = nullptr);

} // namespace db::SiteUpgrade
