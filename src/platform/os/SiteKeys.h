#pragma once
// The site's secret keys: the coding key of stored passwords ("Coding") and
// the login component's key ("Auth"). No key ships with the program.
//
// A key is read, in this order, from
//   1. "[<section>] Key" of the site settings file beside the program
//      (SiteSettings::path()), when the installation set one there: a site
//      whose workstations share enciphered values sets the same keys on all
//      of them;
//   2. the workstation user's own key file, "Kelvandar.keys.ini" in the
//      user's settings folder, the folder of the StartInfo.ini the first
//      start writes.
// When neither has the key, a new random one is made into the user's key
// file, which only that user may read or write (0600). A key once there is
// kept: it is never made again while the file holds it.
//
// Key texts: "Coding" 64 upper-case hexadecimal digits (32 random bytes),
// "Auth" 42 (21 bytes), the length the login component expects.

#include <QString>

namespace os::SiteKeys {

// The key of `section` ("Coding" or "Auth") as described above; empty only
// when none is configured and the user's key file cannot be written.
QString key(const QString &section);

// Makes every key that neither file holds. False, with the reason in
// `error`, when the user's key file cannot be written.
bool ensure(QString *error = nullptr);

// "<user's settings folder>/Kelvandar.keys.ini"; tests may point it
// elsewhere (an empty path restores it).
QString path();
void setPath(const QString &path);

} // namespace os::SiteKeys
