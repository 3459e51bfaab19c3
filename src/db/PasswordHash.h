#pragma once
// Stored login passwords: salted PBKDF2-SHA256, never the password itself.
// The stored text is "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".

#include <QString>

namespace PasswordHash {

inline constexpr int Iterations = 120000;

// A new stored text with a random 16-byte salt.
QString make(const QString &password);

// True when `password` matches the stored text. A malformed or tampered
// stored text never matches; the hashes are compared in constant time.
bool verify(const QString &password, const QString &stored);

} // namespace PasswordHash
