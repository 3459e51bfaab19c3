#pragma once
// The embedded default: the workstation's demo site, which the first start
// of a workstation without "StartInfo.ini" makes in a data folder beside the
// user's settings (SiteStart), with the demo's own logins.

#include <QString>

namespace DemoSite {

// The folder of the demo databases.
QString dataFolder();
// Writes the demo's accounting password, enciphered under this
// workstation's coding key, into the user's own logins file
// (os::PeerLogin), as the first start does; false when it cannot.
bool storeDemoLogins();

} // namespace DemoSite
