#pragma once
// The per-user settings of the program (what the registry held under the
// program's name): lower date bounds of lists, visible columns of viewers,
// saved picker filters. A QSettings store named after the program (gExeName)
// in the user's settings folder. Sections may be nested with "\" or "/":
// "ViewerSettings\55\frmReport".
//
// Tests isolate the store with QStandardPaths::setTestModeEnabled(true)
// before the first use.

#include <QString>
#include <QVariant>

namespace RegistrySettings {

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = {});
void SaveSetting(const QString &section, const QString &key, const QString &value);
// Removes a whole section (with its sub-sections).
void DeleteSection(const QString &section);

} // namespace RegistrySettings
