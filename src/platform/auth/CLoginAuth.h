#pragma once
// The login authentication component. It turns what a user typed into the
// password text the program carries, and checks a user number and password
// text against the security database.
//
// Password text (the "encoded form"): upper-case hex of
//     nonce || tag || cipher text        (crypto_secretbox)
// of  the time it was made (seconds since 1970 UTC, 8 bytes big-endian)
//     || the UTF-8 text of the user number followed directly by the typed
//        password,
// under a key derived from the site's authentication key ("Auth" of
// SiteKeys: the site settings file's, or the one generated for the
// workstation user). Equal passwords give different texts (the nonce); a
// text made under another key, or changed in any character, is refused. The
// text keeps the typed password out of sight while the program holds it
// (gPassword, for the re-selection of the unit) or receives it on the
// command line; it is never logged, shown or stored.
//
// A text on the command line can be seen by others in the process list: it
// counts there only while fresh (IsFresh): made no more than a few minutes
// before now ("[Auth] CommandLineMinutes" of the site settings, 5 when not
// set) and not more than a minute after now, by the workstation's own clock
// (os::Clock::machineNow: the program that made the text ran on it too). The
// login form's text is made and checked at once; the text the program keeps
// for the re-selection of the unit is not held to it.
//
// CheckUser unwraps the text, requires it to start with the user number it
// is given, and verifies the rest with PasswordHash::verify against the
// user's salted PBKDF2 hash in SornikaSecurity.UserPasswords; only an active
// user (SornikaSecurity.Users.IsActive = 1) passes; an unknown or inactive
// user's check costs the same hashing as a wrong password's. Passwords are
// stored only as those hashes.
//
// Without a key (SetKey never called, or with an empty text) nothing can be
// encoded and every check fails.

#include <QByteArray>
#include <QString>
#include <optional>

namespace auth {

class CLoginAuth {
public:
    // The site's key (SiteKeys "Auth"): the site settings file's, or the
    // workstation user's own, made at first need.
    static QString SiteKey();
    // Minutes a password text stays fresh: "[Auth] CommandLineMinutes" of
    // the site settings; 5 when it is not set or not a whole number above 0.
    static int SiteCommandLineMinutes();

    void SetKey(const QString &key);
    bool HasKey() const { return !m_key.isEmpty(); }

    // The password text of `userAndPassword` (the user number followed
    // directly by the typed password), made now; empty without a key or for
    // an empty text.
    QString EncodePassword(const QString &userAndPassword) const;

    // True when `passwordText` is a text of this key made no more than
    // `minutes` minutes before os::Clock::machineNow() and not more than a
    // minute after it.
    bool IsFresh(const QString &passwordText, int minutes) const;

    // True when `passwordText` is the encoded form of `userText` followed by
    // the user's password. The security database is reached on `server`
    // (a server text, see db::ServerInfo) with the given login; when it
    // cannot be (the server full or away), the result is false and
    // `unreachable`, when given, is set: the password was not checked.
    bool CheckUser(const QString &server, const QString &sqlLogin, const QString &sqlPassword, const QString &userText,
                   const QString &passwordText, bool *unreachable = nullptr) const;

private:
    struct Opened {
        QString text;
        qint64 madeAt = 0; // seconds since 1970 UTC
    };
    // What the password text holds; nothing when it is not one of ours.
    std::optional<Opened> open(const QString &passwordText) const;
    // The text the password text wraps; empty when it is not one of ours.
    QString unwrap(const QString &passwordText) const;

    QByteArray m_key; // derived from the site key; empty without one
};

} // namespace auth
