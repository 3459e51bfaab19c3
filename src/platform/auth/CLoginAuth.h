#pragma once
// The login authentication component. It turns what a user typed into the
// password text the program carries, and checks a user number and password
// text against the security database.
//
// Password text (the "encoded form"): a keyed, reversible wrap of the user
// number followed directly by the typed password,
//     upper-case hex of  nonce (8 random bytes) || (UTF-8 text XOR key stream)
//     key stream = SHA-256(key || nonce || block counter, 4 bytes big-endian)
//                  for the counters 0, 1, 2, ...
// Equal passwords give different texts (the nonce). The wrap only keeps the
// typed password out of sight while the program holds it (gPassword, for the
// re-selection of the unit) or receives it on the command line ("already
// transformed"); it carries no integrity check: a changed text unwraps to a
// wrong password and fails the check. Whoever holds the key can unwrap it,
// so the key is the site's ("Auth" of SiteKeys: the site settings file's, or
// the one made for the workstation user), never in code, and the text is
// never logged, shown or stored.
//
// CheckUser unwraps the text, requires it to start with the user number it
// is given, and verifies the rest with PasswordHash::verify against the
// user's salted PBKDF2 hash in SornikaSecurity.UserPasswords; only an active
// user (SornikaSecurity.Users.IsActive = 1) passes. Passwords are stored only
// as those hashes.
//
// Without a key (SetKey never called, or with an empty text) nothing can be
// encoded and every check fails.

#include <QByteArray>
#include <QString>

namespace auth {

class CLoginAuth {
public:
    // The site's key (SiteKeys "Auth"): the site settings file's, or the
    // workstation user's own, made at first need.
    static QString SiteKey();

    void SetKey(const QString &key);
    bool HasKey() const { return !m_key.isEmpty(); }

    // The password text of `userAndPassword` (the user number followed
    // directly by the typed password); empty without a key or for an empty
    // text.
    QString EncodePassword(const QString &userAndPassword) const;

    // True when `passwordText` is the encoded form of `userText` followed by
    // the user's password. The security database is reached on `server`
    // (a server text, see db::ServerInfo) with the given login.
    bool CheckUser(const QString &server, const QString &sqlLogin, const QString &sqlPassword,
                   const QString &userText, const QString &passwordText) const;

private:
    // The text the password text wraps; empty when it is not one of ours.
    QString unwrap(const QString &passwordText) const;

    QByteArray m_key;
};

} // namespace auth
