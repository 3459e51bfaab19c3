#pragma once
// INI files as the program's settings files are written by hand: sections in
// brackets, "key=value" lines, ";" comments. Sections and keys are compared
// without regard to case; the first matching line counts.

#include <QString>

namespace os::IniFile {

// The value of `key` in `section`; `defaultValue` when the file, the section
// or the key is missing. The value is trimmed, and one pair of surrounding
// quotes is removed.
QString read(const QString &file, const QString &section, const QString &key, const QString &defaultValue = {});

// Replaces the value of the line `read` finds with `value`, leaving every
// other line, the line endings and the file's permissions as they were; the
// file is replaced at once, never left half-written. False when the key is
// not in the file or the file cannot be written.
bool replace(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace os::IniFile
