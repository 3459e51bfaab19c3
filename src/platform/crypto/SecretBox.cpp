/*
 * Derives purpose-bound keys from a site key and encrypts and authenticates byte arrays with
 * libsodium. deriveKey returns keys of the length that seal and open insist on, and its empty
 * result for an empty site key is refused by both. The random nonce travels in front of the box,
 * so open needs nothing but the sealed bytes and the key.
 */
#include "platform/crypto/SecretBox.h"

#include <sodium.h>

#include <cstdlib>

namespace crypto {

namespace {

// Eight characters, as libsodium's key derivation wants its context.
constexpr char kContext[crypto_kdf_CONTEXTBYTES + 1] = "KelvSite";

void initialise()
{
    // sodium_init is safe to call again and from several threads; below 0
    // the library cannot give secure random numbers, and nothing here may
    // go on without them.
    static const int ready = sodium_init();
    if (ready < 0)
        std::abort();
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

} // namespace

QByteArray deriveKey(const QByteArray &siteKey, Purpose purpose)
{
    if (siteKey.isEmpty())
        return {};
    initialise();
    QByteArray master(crypto_kdf_KEYBYTES, Qt::Uninitialized);
    // Hashing brings a site key of any length to the fixed size that the derivation requires. The
    // purpose then serves as the subkey number, so different purposes get different keys from one
    // site key.
    crypto_generichash(bytes(master), size_t(master.size()), bytes(siteKey), size_t(siteKey.size()), nullptr, 0);
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_kdf_derive_from_key(bytes(key), size_t(key.size()), quint64(purpose), kContext, bytes(master));
    // The master could derive the key of every purpose, so it is wiped before its memory is
    // released.
    sodium_memzero(master.data(), size_t(master.size()));
    return key;
}

QByteArray seal(const QByteArray &plain, const QByteArray &key)
{
    if (key.size() != crypto_secretbox_KEYBYTES)
        return {};
    initialise();
    // Nonce, tag and cipher text lie one after another: 10 plain bytes give 24 + 16 + 10 = 50.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    unsigned char *nonce = bytes(sealed);
    // A nonce must not repeat under the same key, so each call draws a new one.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(plain), quint64(plain.size()), nonce, bytes(key));
    return sealed;
}

std::optional<QByteArray> open(const QByteArray &sealed, const QByteArray &key)
{
    if (key.size() != crypto_secretbox_KEYBYTES
        || sealed.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    initialise();
    const unsigned char *nonce = bytes(sealed);
    const unsigned char *box = nonce + crypto_secretbox_NONCEBYTES;
    // The box includes the tag: of 50 sealed bytes 26 remain here, and taking off the 16 of the
    // tag leaves 10 plain ones. The size check above keeps this from going negative.
    const qsizetype boxSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(boxSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // Fails for another key or any changed byte. The buffer then holds no valid plain text and is
    // dropped.
    if (crypto_secretbox_open_easy(bytes(plain), box, quint64(boxSize), nonce, bytes(key)) != 0)
        return std::nullopt;
    return plain;
}

QByteArray randomBytes(qsizetype size)
{
    initialise();
    QByteArray data(size, Qt::Uninitialized);
    randombytes_buf(data.data(), size_t(size));
    return data;
}

} // namespace crypto
