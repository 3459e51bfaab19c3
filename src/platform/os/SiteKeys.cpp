/*
 * Finds a secret key in the site settings or the user's own key file, and makes the ones that
 * neither holds. key() looks in both places first, calls ensure() only when both are empty, and
 * then reads the user's file again. ensure() holds a lock file while it looks and writes, and
 * hands write() the complete list, because the key file is replaced as a whole.
 */
#include "platform/os/SiteKeys.h"

#include "platform/crypto/SecretBox.h"
#include "platform/os/IniFile.h"
#include "platform/os/SiteSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <cstdio>

namespace os::SiteKeys {

namespace {

struct Kind {
    const char *section;
    qsizetype bytes;
};
constexpr Kind kKinds[] = {{"Coding", 32}, {"Auth", 21}};

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Built at the first call, so setPath() works however early it runs; returned by reference so that
// setPath() can assign it.
QString &overridePath()
{
    static QString p;
    return p;
}

QString configured(const QString &section)
{
    // Trimmed, so a Key of blanks counts as unset and the user's own file is asked instead.
    return SiteSettings::value(section, QStringLiteral("Key")).trimmed();
}

QString own(const QString &section)
{
    return IniFile::read(path(), section, QStringLiteral("Key")).trimmed();
}

// The whole key file, written beside it with owner-only permissions from its
// first byte and renamed over it: a reader sees the old file or the new one.
bool write(const QList<std::pair<QString, QString>> &keys, QString *error)
{
    const QString file = path();
    const QString temporary = file + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
    QString text = QStringLiteral("; Keys of this workstation user, made by Kelvandar because the site settings\n"
                                  "; file beside the program sets none. Readable by this user only. A site whose\n"
                                  "; workstations share enciphered values sets its keys in Kelvandar.site.ini.\n");
    for (const auto &[section, value] : keys)
        text += QStringLiteral("\n[%1]\nKey=%2\n").arg(section, value);

    QFile out(temporary);
    // NewOnly refuses an existing file, so one left by an earlier process with the same id has to
    // go first.
    QFile::remove(temporary);
    // The flush brings out a failed buffered write while the old key file is still in place.
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)
        && out.write(text.toUtf8()) == text.toUtf8().size() && out.flush();
    out.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(temporary);
        if (error)
            *error = file;
        return false;
    }
    return true;
}

} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("Kelvandar.keys.ini"));
}

void setPath(const QString &p)
{
    overridePath() = p;
}

bool ensure(QString *error)
{
    const QString file = path();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (error)
            *error = file;
        return false;
    }
    // Two copies starting at once make the keys once.
    QLockFile lock(file + QStringLiteral(".lock"));
    // Waits up to 10 seconds. The lock is held until `lock` leaves scope, thus until write() has
    // finished.
    if (!lock.tryLock(10000)) {
        if (error)
            *error = file;
        return false;
    }
    QList<std::pair<QString, QString>> keys;
    bool made = false;
    for (const Kind &kind : kKinds) {
        const QString section = QString::fromLatin1(kind.section);
        // Read under the lock, so keys that another copy has just made are found and kept.
        QString value = own(section);
        if (value.isEmpty() && configured(section).isEmpty()) {
            value = QString::fromLatin1(crypto::randomBytes(kind.bytes).toHex().toUpper());
            made = true;
        }
        // A key already in the file is listed even when the site sets one too, since write() drops
        // what is not listed. With no own file and only "Coding" set by the site, the list holds
        // just "Auth".
        if (!value.isEmpty())
            keys.append({section, value});
    }
    if (made)
        return write(keys, error);
    // A key file that others could read is closed to them.
    if (QFileInfo::exists(file) && (QFile::permissions(file) & kOthers))
        QFile::setPermissions(file, kOwnerOnly);
    return true;
}

QString key(const QString &section)
{
    QString value = configured(section);
    if (value.isEmpty())
        value = own(section);
    // ensure() makes the sections of kKinds only; another name still gives an empty text.
    if (value.isEmpty() && ensure())
        value = own(section);
    return value;
}

} // namespace os::SiteKeys
