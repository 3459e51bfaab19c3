#pragma once
// A new site's first administrator: the super user (55), the only one who
// can log in to a site that has no user yet, at the site's one location and
// procurement unit. He is given a one-time password, random, stored as a
// salted hash only; at his first login he sets his own before anything else
// (the login's password change), and the one-time password is worth nothing
// from then on. No password is built into the program.
//
// Rows written, each only where the site has none of its kind yet: this
// program in the users database (number 29), a company, the location with
// its main connection (the users database's own server and database) and
// site identifier 0.101, its group of administrators; the user there and in
// the security database; the procurement unit of that identifier.

#include <QString>

namespace db {

class Database;

namespace FirstAdministrator {

inline constexpr int UserId = 55;

// Whether the site needs one: no demo site, and no user in the users or
// the security database.
bool isNeeded(Database &main);

// Writes him, in one transaction, when the site still needs him then;
// returns his one-time password, empty when another workstation made him
// meanwhile. Throws DbError.
QString make(Database &main);

} // namespace FirstAdministrator
} // namespace db
