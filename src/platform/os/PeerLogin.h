#pragma once
// The logins this program uses towards its peers (the accounting-document
// channel, the remote treasury): a user name and an enciphered password
// ("kv1:…", see StoredSecret). Each value is read, in this order, from
//   1. "[<section>] <key>" of the site settings file beside the program,
//      when the installation set it there (its password enciphered with a
//      coding key the site shares, [Coding] Key);
//   2. the workstation user's own logins file, "Kelvandar.logins.ini" in the
//      folder of his key file (SiteKeys::path()), readable by him only, its
//      passwords enciphered with his own coding key.
// The password is never part of a message.

#include <QString>

namespace os::PeerLogin {

struct Login {
    QString user;
    QString password; // plain
    // Empty when both values were found; otherwise why not, naming the
    // setting ("[Accounting] Password").
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// The login of `section` from the keys `userKey` and `passwordKey`.
Login read(const QString &section, const QString &userKey, const QString &passwordKey);

// "[<section>] <key>", the setting as messages name it.
QString settingName(const QString &section, const QString &key);

// Writes `plain` enciphered under this workstation's coding key as
// "[<section>] <key>" of the user's logins file, made readable by him only.
// False when it cannot be enciphered or written.
bool storePassword(const QString &section, const QString &key, const QString &plain);

// "<folder of SiteKeys::path()>/Kelvandar.logins.ini".
QString path();

} // namespace os::PeerLogin
