#pragma once
// The site file of an installation that sends accounting documents: its
// channel login ([Accounting] Login and Password, the password sealed with
// the site's key), in a folder of the test's own, for the test process.

#include <QString>

namespace testsupport {

// Points the site's key file and settings file into `folder` and writes the
// channel login there; false when the files cannot be made.
bool useAccountingSite(const QString &folder);
// Points them back to their usual places.
void leaveAccountingSite();

} // namespace testsupport
