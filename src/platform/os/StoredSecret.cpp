/*
 * Turns a secret into a prefixed base64url text and back, with a key derived afresh from the
 * site's coding key at each call. Asking for that key can make it, so a first seal() or open() may
 * write the user's key file.
 */
#include "platform/os/StoredSecret.h"

#include "platform/crypto/SecretBox.h"
#include "platform/os/SiteKeys.h"

#include <QStringDecoder>

namespace os::StoredSecret {

namespace {

const QString kPrefix = QStringLiteral("kv1:");

QByteArray storedKey()
{
    return crypto::deriveKey(SiteKeys::key(QStringLiteral("Coding")).toUtf8(), crypto::Purpose::StoredSecret);
}

} // namespace

QString seal(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    const QByteArray sealed = crypto::seal(plain.toUtf8(), storedKey());
    if (sealed.isEmpty())
        return {};
    return kPrefix
        + QString::fromLatin1(sealed.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isSealed(const QString &code)
{
    return code.trimmed().startsWith(kPrefix);
}

std::optional<QString> open(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (!trimmed.startsWith(kPrefix))
        return std::nullopt;
    // Without the abort flag, characters outside the alphabet would be skipped and a damaged text
    // could still decode.
    const auto sealed =
        QByteArray::fromBase64Encoding(trimmed.mid(kPrefix.size()).toLatin1(),
                                       QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!sealed)
        return std::nullopt;
    const auto plain = crypto::open(*sealed, storedKey());
    if (!plain)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens as the QString is made, so hasError() has to be asked after it. Being
    // stateless, the decoder counts a sequence cut off at the end as an error.
    const QString text = utf8(*plain);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace os::StoredSecret
