/*
 * Reads single values from the site's INI file, whose path is the override when one is set and
 * otherwise lies in the program's folder.
 */
#include "platform/os/SiteSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace os::SiteSettings {

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Kelvandar.site.ini"));
}

void setPath(const QString &p)
{
    overridePath() = p;
}

QString value(const QString &section, const QString &key, const QString &fallback)
{
    // Opened at every call, so a path given to setPath() counts from the next read.
    QSettings s(path(), QSettings::IniFormat);
    return s.value(section + u'/' + key, fallback).toString();
}

} // namespace os::SiteSettings
