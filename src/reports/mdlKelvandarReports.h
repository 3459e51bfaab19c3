#pragma once

#include <QString>

namespace mdlKelvandarReports {

// The program's version as the report windows show it: the major version,
// "/", then the minor version and the revision written together (1.2.15
// gives "1/215").
QString GetVersionText();
QString VersionText(const QString &version);

} // namespace mdlKelvandarReports
