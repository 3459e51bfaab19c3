/*
 * Formats the application version for display. Parts absent from the version text count as 0, so
 * "1.2" gives "1/20".
 */
#include "reports/mdlKelvandarReports.h"

#include <QCoreApplication>
#include <QVersionNumber>

namespace mdlKelvandarReports {

QString VersionText(const QString &version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QStringLiteral("%1/%2%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString GetVersionText()
{
    return VersionText(QCoreApplication::applicationVersion());
}

} // namespace mdlKelvandarReports
