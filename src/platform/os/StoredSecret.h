#pragma once
// Secrets kept in settings files in the enciphered form "kv1:…": sealed
// (crypto::seal) under the key derived from the site's coding key, in
// base64url. A value sealed under another key, changed in any byte or not
// UTF-8 opens to nothing.

#include <QString>
#include <optional>

namespace os::StoredSecret {

// "kv1:" followed by the sealed text; empty when `plain` is empty or no
// coding key is at hand.
QString seal(const QString &plain);

// Whether `code` has the enciphered form (after trimming).
bool isSealed(const QString &code);

// The plain text of an enciphered value; nothing when it does not open.
std::optional<QString> open(const QString &code);

} // namespace os::StoredSecret
