/*
 * Keeps text settings per user: each call opens the QSettings store afresh, joins section and key
 * into one path with slashes, and reads, writes or removes there.
 */
#include "framework/RegistrySettings.h"

#include "framework/Globals.h"

#include <QCoreApplication>
#include <QSettings>

namespace RegistrySettings {

namespace {

// Tries gExeName, then the application name, then a fixed name, so the store's name is never
// empty.
QString programName()
{
    if (!gExeName.isEmpty())
        return gExeName;
    const QString app = QCoreApplication::applicationName();
    return app.isEmpty() ? QStringLiteral("Kelvandar") : app;
}

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, programName(), programName());
}

// Section "ViewerSettings\55" with key "Width" gives "ViewerSettings/55/Width"; without a key the
// path names the whole section, as DeleteSection() needs. Backslashes in the key are not turned.
QString path(const QString &section, const QString &key = {})
{
    QString p = section;
    p.replace(u'\\', u'/');
    if (!key.isEmpty())
        p += u'/' + key;
    return p;
}

} // namespace

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return store().value(path(section, key), defaultValue).toString();
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    QSettings s = store();
    s.setValue(path(section, key), value);
}

void DeleteSection(const QString &section)
{
    QSettings s = store();
    s.remove(path(section));
}

} // namespace RegistrySettings
