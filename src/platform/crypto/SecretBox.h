#pragma once
// Authenticated encryption of small secrets (stored connection passwords, the
// login's password text) with libsodium's crypto_secretbox: XSalsa20 with a
// Poly1305 tag, a fresh random nonce for every value. A sealed value that was
// made under another key, or changed in any byte, does not open: it is
// refused, never turned into wrong plain text.
//
// The keys are derived from a site key text (any length, as the site's
// settings give it) with BLAKE2b and libsodium's key derivation, one subkey
// per purpose, so that a value sealed for one use never opens for another.

#include <QByteArray>
#include <optional>

namespace crypto {

enum class Purpose : quint64 {
    StoredSecret = 1, // passwords kept in settings files and the users database
    LoginText = 2,    // the login component's password text
};

// 32 bytes for `purpose`, derived from the site key text; empty when the
// site key is empty.
QByteArray deriveKey(const QByteArray &siteKey, Purpose purpose);

// nonce || tag || cipher text; empty when `key` is not a derived key.
QByteArray seal(const QByteArray &plain, const QByteArray &key);

// The plain text of a sealed value; nothing when it was not sealed under
// `key` or was changed.
std::optional<QByteArray> open(const QByteArray &sealed, const QByteArray &key);

// `size` bytes from the system's secure random source.
QByteArray randomBytes(qsizetype size);

} // namespace crypto
