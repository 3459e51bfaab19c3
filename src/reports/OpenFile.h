#pragma once
// Opens an exported file with the desktop's default application for it;
// never through a command line built from the file name.

#include <QString>
#include <functional>

namespace reports {

// False when the desktop could not open it.
bool OpenWithDesktop(const QString &path);

// Tests replace the opener (an empty function restores the desktop's).
void setFileOpener(std::function<bool(const QString &path)> opener);

} // namespace reports
