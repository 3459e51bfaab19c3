#pragma once
// Site settings: values an installation sets once for all its workstations
// (the default server password, the host table of the default server, the
// validity of a command-line password text, and, when the site sets them, its
// keys: see SiteKeys for where a key comes from when it does not). They live
// in "Kelvandar.site.ini" beside the program, never in code. A missing file
// or key gives an empty value.

#include <QString>

namespace os::SiteSettings {

// Path of the site file ("<program folder>/Kelvandar.site.ini"); tests may
// point it elsewhere.
QString path();
void setPath(const QString &path);

QString value(const QString &section, const QString &key, const QString &fallback = {});

} // namespace os::SiteSettings
