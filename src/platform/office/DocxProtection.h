#pragma once
// Protection of a .docx document so that readers may only add comments,
// with a password that Word asks for before the protection is lifted. Word
// keeps the password as a salted, iterated SHA-1 hash of its legacy 32-bit
// key (written as eight hexadecimal digits of its bytes in reverse order).

#include <QByteArray>
#include <QList>
#include <QString>

namespace office {

struct PackagePart;

// The legacy key of a password as Word hashes it ("7EEDCE64"); empty for an
// empty password.
QString legacyPasswordKey(const QString &password);

// The hash Word stores for `password` with this salt and spin count.
QByteArray protectionHash(const QString &password, const QByteArray &salt, int spinCount);

// The settings part with its editing restriction replaced by comments-only
// protection under `password` (a new random salt).
QString protectedSettings(const QString &settingsXml, const QString &password);

// Protects a package's document: its settings part gets the restriction; a
// package without one gets a settings part, its content type and its
// relationship. False when the package lacks the parts that say where the
// document is.
bool protectPackage(QList<PackagePart> &parts, const QString &password);

} // namespace office
