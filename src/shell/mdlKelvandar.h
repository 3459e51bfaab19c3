#pragma once
// The program's connections: the users database "Common" and the security
// database, opened for a login or a rights refresh and closed after them, and
// the main connection that lives from the first successful login to shut-down.

#include <QString>
#include <functional>

namespace rowkit {
class Connection;
}

namespace mdlKelvandar {

// "StartInfo.ini": beside the program when the installation put one there,
// otherwise the one the first start wrote into the user's settings folder.
QString StartInfoPath();
// Its section is named after the program (gExeName).
QString ReadStartInfo(const QString &key, const QString &defaultValue);

bool OpenCommonConnection();
// The same for a screen that writes the users database's tables: the
// connection writes for the user logged in (the login's own connections
// write for nobody).
bool OpenCommonConnectionForScreen();
bool OpenSecurityConnection();
// Closes the connection and releases the object; the pointer becomes null.
void CloseConnection(rowkit::Connection *&connection);

// After login: opens "Main" for the chosen system location and, when a new
// connection was opened, runs every set-up registered below.
void OpenMainConnection();

// The neighbours' tables the main connection reads by their own names
// ("aKala" is Anbar's); part of every new main connection's set-up.
void DefineNeighbourTables(rowkit::Connection &connection);

// Work that depends on a newly opened main connection (the field dictionary,
// the report manager) registers here; it runs in registration order.
void AddMainConnectionSetup(std::function<void(rowkit::Connection &)> setup);

// Opens another connection to the main database from gConnectionString; the
// password never leaves the program's own connection objects.
rowkit::Connection *OpenConnectionString(const QString &connectionString);

} // namespace mdlKelvandar
