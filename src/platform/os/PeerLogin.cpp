/*
 * Finds the user name and password for a peer and stores passwords enciphered. read() looks up the
 * two values separately, so the user name may come from the site settings and the password from
 * the user's file; the first step that fails fills the refusal and ends the search.
 * storePassword() writes to the user's file only, so a password in the site settings still takes
 * precedence over the one it stores.
 */
#include "platform/os/PeerLogin.h"

#include "platform/os/IniFile.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/os/StoredSecret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace os::PeerLogin {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

struct Found {
    QString value;
    // Lets read() name the settings source whose password could not be opened.
    bool fromSite = false;
};

// The site's value when set, else the user's own.
Found lookUp(const QString &section, const QString &key)
{
    const QString site = SiteSettings::value(section, key).trimmed();
    if (!site.isEmpty())
        return {site, true};
    return {IniFile::read(path(), section, key).trimmed(), false};
}

QString missing(const QString &name)
{
    return QStringLiteral(
               "%1 در تنظيمات سايت (Kelvandar.site.ini) يا تنظيمات كاربر (Kelvandar.logins.ini) داده نشده است")
        .arg(name);
}

// A new file, owner-only from its first byte.
bool create(const QString &file)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile out(file);
    // NewOnly makes the open fail when the file is already there; that counts as success and
    // leaves its content untouched.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return QFileInfo::exists(file);
    const QByteArray text =
        QByteArrayLiteral("; Logins of this workstation user towards the program's peers, used where\n"
                          "; Kelvandar.site.ini gives none. Passwords are enciphered with this user's\n"
                          "; coding key (Kelvandar.keys.ini). Readable by this user only.\n");
    return out.write(text) == text.size() && out.flush();
}

} // namespace

QString path()
{
    return QFileInfo(SiteKeys::path()).dir().filePath(QStringLiteral("Kelvandar.logins.ini"));
}

QString settingName(const QString &section, const QString &key)
{
    return QStringLiteral("[%1] %2").arg(section, key);
}

// On a refusal over the password, the user name is already filled in, so callers must check ok()
// rather than the fields.
Login read(const QString &section, const QString &userKey, const QString &passwordKey)
{
    Login login;
    login.user = lookUp(section, userKey).value;
    if (login.user.isEmpty()) {
        login.refusal = missing(settingName(section, userKey));
        return login;
    }
    const Found sealed = lookUp(section, passwordKey);
    if (sealed.value.isEmpty()) {
        login.refusal = missing(settingName(section, passwordKey));
        return login;
    }
    const auto plain = StoredSecret::open(sealed.value);
    // A password that deciphers to an empty text is refused like one that can't be deciphered.
    if (!plain || plain->isEmpty()) {
        login.refusal = sealed.fromSite
            ? QStringLiteral("%1 در تنظيمات سايت با كليد اين سايت رمز نشده است").arg(settingName(section, passwordKey))
            : QStringLiteral("%1 در تنظيمات كاربر (Kelvandar.logins.ini) با كليد اين ايستگاه رمز نشده است")
                  .arg(settingName(section, passwordKey));
        return login;
    }
    login.password = *plain;
    return login;
}

bool storePassword(const QString &section, const QString &key, const QString &plain)
{
    const QString sealed = StoredSecret::seal(plain);
    if (sealed.isEmpty())
        return false;
    const QString file = path();
    if (!create(file))
        return false;
    // A file that existed before may be open to group or others; it is narrowed to its owner
    // before the password goes in.
    if ((QFile::permissions(file) & kOthers) && !QFile::setPermissions(file, kOwnerOnly))
        return false;
    if (IniFile::replace(file, section, key, sealed))
        return true;
    // A key the file does not hold yet: its line is added, then filled.
    QFile out(file);
    if (!out.open(QIODevice::Append))
        return false;
    // The leading line break ends a last line that has none. The section header is written even if
    // the section already exists, for example "[Accounting]" a second time; IniFile accepts keys
    // under a repeated header.
    const QByteArray line = QStringLiteral("\n[%1]\n%2=\n").arg(section, key).toUtf8();
    if (out.write(line) != line.size() || !out.flush())
        return false;
    out.close();
    // If this fails, the key stays with an empty value, which read() reports as missing and a
    // later call can fill.
    return IniFile::replace(file, section, key, sealed);
}

} // namespace os::PeerLogin
