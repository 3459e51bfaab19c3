#pragma once
// Stored login passwords: salted PBKDF2-SHA256, never the password itself.
// The stored text is "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".

#include <QString>
#include <QtGlobal>

namespace PasswordHash {

inline constexpr int Iterations = 120000;

// A new stored text with a random 16-byte salt.
QString make(const QString &password);

// True when `password` matches the stored text. A malformed or tampered
// stored text never matches; the hashes are compared in constant time.
// An empty or unreadable stored text (a user who does not exist or may not
// log in) costs the same work as a real one: the password is hashed against
// a dummy salt, so the time of a refusal tells nothing about the user.
bool verify(const QString &password, const QString &stored);

// The PBKDF2 iterations this process has run so far: two ways of refusing a
// login cost the same when each adds the same number.
quint64 iterationsDone();

} // namespace PasswordHash
