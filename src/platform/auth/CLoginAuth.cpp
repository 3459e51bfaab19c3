#include "platform/auth/CLoginAuth.h"

#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/ProcedureArgs.h"
#include "platform/os/SiteKeys.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtEndian>

namespace auth {

namespace {

constexpr int kNonceBytes = 8;

QByteArray keyStream(const QByteArray &key, const QByteArray &nonce, qsizetype size)
{
    QByteArray stream;
    for (quint32 counter = 0; stream.size() < size; ++counter) {
        char block[4];
        qToBigEndian(counter, block);
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(key);
        h.addData(nonce);
        h.addData(QByteArrayView(block, 4));
        stream += h.result();
    }
    stream.truncate(size);
    return stream;
}

QByteArray xorWith(QByteArray data, const QByteArray &stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data.at(i) ^ stream.at(i));
    return data;
}

bool isHex(const QString &text)
{
    for (QChar c : text)
        if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
            return false;
    return true;
}

} // namespace

QString CLoginAuth::SiteKey()
{
    return os::SiteKeys::key(QStringLiteral("Auth"));
}

void CLoginAuth::SetKey(const QString &key)
{
    m_key = key.trimmed().toUtf8();
}

QString CLoginAuth::EncodePassword(const QString &userAndPassword) const
{
    if (m_key.isEmpty() || userAndPassword.isEmpty())
        return {};
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(nonce.data()),
                                          kNonceBytes / int(sizeof(quint32)));
    const QByteArray plain = userAndPassword.toUtf8();
    return QString::fromLatin1((nonce + xorWith(plain, keyStream(m_key, nonce, plain.size()))).toHex().toUpper());
}

QString CLoginAuth::unwrap(const QString &passwordText) const
{
    const QString text = passwordText.trimmed();
    if (m_key.isEmpty() || text.size() % 2 != 0 || text.size() <= 2 * kNonceBytes || !isHex(text))
        return {};
    const QByteArray coded = QByteArray::fromHex(text.toLatin1());
    const QByteArray nonce = coded.left(kNonceBytes);
    const QByteArray body = coded.mid(kNonceBytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString plain = utf8(xorWith(body, keyStream(m_key, nonce, body.size())));
    return utf8.hasError() ? QString() : plain;
}

bool CLoginAuth::CheckUser(const QString &server, const QString &sqlLogin, const QString &sqlPassword,
                           const QString &userText, const QString &passwordText) const
{
    bool numeric = false;
    const qint64 user = userText.trimmed().toLongLong(&numeric);
    if (!numeric || userText.trimmed() != userText)
        return false;
    const QString plain = unwrap(passwordText);
    if (!plain.startsWith(userText) || plain.size() == userText.size())
        return false;
    const QString password = plain.mid(userText.size());

    db::ServerInfo info = db::ServerInfo::fromServerText(server);
    info.user = sqlLogin;
    info.password = sqlPassword;
    QString stored;
    try {
        const auto security = db::Database::open(info, QStringLiteral("SornikaSecurity"));
        const QString passwords = db::ProcedureArgs::table(*security, QStringLiteral("SornikaSecurity"),
                                                           QStringLiteral("UserPasswords"));
        const QString users = db::ProcedureArgs::table(*security, QStringLiteral("SornikaSecurity"),
                                                       QStringLiteral("Users"));
        stored = security
                     ->scalar(QStringLiteral("SELECT p.PasswordHash FROM %1 p JOIN %2 u ON u.UserId = p.UserId"
                                             " WHERE p.UserId = ? AND u.IsActive = 1")
                                  .arg(passwords, users),
                              {user})
                     .toString();
    } catch (const db::DbError &) {
        return false;
    }
    return !stored.isEmpty() && PasswordHash::verify(password, stored);
}

} // namespace auth
