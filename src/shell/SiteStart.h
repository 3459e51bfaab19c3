#pragma once
// The site a start works on, made ready before the login.
//
// Which site: the one StartInfo.ini names (ServerIP); without a
// StartInfo.ini of its own, the workstation's demo site in its data folder
// (DemoSite), which the first start makes and names in a new StartInfo.ini.
//
// A site is made only where none is: an empty folder or server database the
// settings name (the user is asked first, and whether he wants the demo data
// instead of an empty site with its first administrator), or the
// workstation's own data folder at its first start (the demo). A site made
// before is brought up to date and never made again: a SQLite folder the
// settings name that is not there, or a file of the site that is missing,
// empty or damaged, ends the start with a message naming it, and nothing of
// the site is written.
//
// An embedded site serves one program at a time: a second program on the
// same folder is told who works on it (db::SiteInUse).
//
// A site without any user gets its first administrator; the one-time
// password he logs in with is shown once, there and then (in a box and on
// the terminal the program was started from).

#include <QString>
#include <memory>

namespace db {
class SiteInUse;
}

namespace SiteStart {

// Makes the site ready. False when the start must end: `error` then holds
// the message to show, empty when the user chose not to make a site.
// `held` keeps an embedded site's folder for this program until it is
// released.
bool prepare(QString *error, std::unique_ptr<db::SiteInUse> *held);

} // namespace SiteStart
