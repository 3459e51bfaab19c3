#pragma once
// The embedded default: on the first start of a workstation without
// "StartInfo.ini", a data folder beside the user's settings gets the SQLite
// databases with the demo data, and a StartInfo.ini naming that folder.

#include <QString>

namespace DemoSite {

// The folder of the demo databases.
QString dataFolder();
// Creates (or upgrades) the demo site when the program has no StartInfo.ini
// of its own. Prints the data folder. Returns false with `error` set when the
// databases could not be made.
bool prepare(QString *error);
// Writes the demo's accounting password, enciphered under this
// workstation's coding key, into the user's own logins file
// (os::PeerLogin), as the first start does; false when it cannot.
bool storeDemoLogins();

} // namespace DemoSite
