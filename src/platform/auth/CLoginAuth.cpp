/*
 * Makes the encrypted, time-stamped password text of a login and checks such texts. SetKey has to
 * come first, since without a key encoding gives an empty text and the checks fail. EncodePassword
 * seals the stamp and text, and the private open undoes this for both IsFresh and CheckUser.
 * CheckUser does not look at the age, so a caller that wants a time limit has to ask IsFresh as
 * well.
 */
#include "platform/auth/CLoginAuth.h"

#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/ProcedureArgs.h"
#include "platform/crypto/SecretBox.h"
#include "platform/os/Clock.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"

#include <QStringDecoder>
#include <QtEndian>

namespace auth {

namespace {

// The width of the qint64 stamp. EncodePassword and open both split the plain bytes here, so a
// change makes existing texts unreadable.
constexpr qsizetype kStampBytes = 8;
constexpr qint64 kFutureSkewSeconds = 60;
constexpr int kDefaultCommandLineMinutes = 5;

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

int CLoginAuth::SiteCommandLineMinutes()
{
    bool whole = false;
    const int minutes =
        os::SiteSettings::value(QStringLiteral("Auth"), QStringLiteral("CommandLineMinutes")).trimmed().toInt(&whole);
    // Text that is not a whole number, and values such as 0 or -3, all give the default of 5.
    return whole && minutes > 0 ? minutes : kDefaultCommandLineMinutes;
}

void CLoginAuth::SetKey(const QString &key)
{
    m_key = crypto::deriveKey(key.trimmed().toUtf8(), crypto::Purpose::LoginText);
}

QString CLoginAuth::EncodePassword(const QString &userAndPassword) const
{
    if (m_key.isEmpty() || userAndPassword.isEmpty())
        return {};
    QByteArray plain(kStampBytes, Qt::Uninitialized);
    qToBigEndian(os::Clock::machineNow().toSecsSinceEpoch(), plain.data());
    plain += userAndPassword.toUtf8();
    // For "12abc" the plain part is 8 + 5 = 13 bytes; nonce and tag add 24 + 16, and hex doubles
    // the 53 bytes to 106 characters.
    return QString::fromLatin1(crypto::seal(plain, m_key).toHex().toUpper());
}

bool CLoginAuth::IsFresh(const QString &passwordText, int minutes) const
{
    const auto opened = open(passwordText);
    if (!opened)
        return false;
    const qint64 age = os::Clock::machineNow().toSecsSinceEpoch() - opened->madeAt;
    // A negative age means a stamp ahead of the clock. With 5 minutes, ages from -60 to 300
    // seconds pass, while -61 and 301 fail.
    return age <= qint64(minutes) * 60 && -age <= kFutureSkewSeconds;
}

std::optional<CLoginAuth::Opened> CLoginAuth::open(const QString &passwordText) const
{
    const QString text = passwordText.trimmed();
    // Checked beforehand because QByteArray::fromHex skips invalid characters instead of failing.
    // An empty text gets through here and is refused by crypto::open as too short.
    if (m_key.isEmpty() || text.size() % 2 != 0 || !isHex(text))
        return std::nullopt;
    const auto plain = crypto::open(QByteArray::fromHex(text.toLatin1()), m_key);
    if (!plain || plain->size() < kStampBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    Opened opened;
    opened.madeAt = qFromBigEndian<qint64>(plain->constData());
    // Assigning to a QString is what runs the decoder, so hasError has to be asked after this
    // line.
    opened.text = utf8(plain->mid(kStampBytes));
    if (utf8.hasError())
        return std::nullopt;
    return opened;
}

QString CLoginAuth::unwrap(const QString &passwordText) const
{
    const auto opened = open(passwordText);
    return opened ? opened->text : QString();
}

bool CLoginAuth::CheckUser(const QString &server, const QString &sqlLogin, const QString &sqlPassword,
                           const QString &userText, const QString &passwordText, bool *unreachable) const
{
    if (unreachable)
        *unreachable = false;
    bool numeric = false;
    const qint64 user = userText.trimmed().toLongLong(&numeric);
    // Surrounding spaces are refused because userText is compared below exactly as given with the
    // start of the unwrapped text.
    if (!numeric || userText.trimmed() != userText)
        return false;
    const QString plain = unwrap(passwordText);
    // For user 12, "12abc" leaves the password "abc", while a bare "12" is refused as having none.
    // A text that could not be opened arrives empty and fails here too, before any connection is
    // made.
    if (!plain.startsWith(userText) || plain.size() == userText.size())
        return false;
    const QString password = plain.mid(userText.size());

    db::ServerInfo info = db::ServerInfo::fromServerText(server);
    info.user = sqlLogin;
    info.password = sqlPassword;
    QString stored;
    try {
        const auto security = db::Database::open(info, QStringLiteral("SornikaSecurity"));
        const QString passwords =
            db::ProcedureArgs::table(*security, QStringLiteral("SornikaSecurity"), QStringLiteral("UserPasswords"));
        const QString users =
            db::ProcedureArgs::table(*security, QStringLiteral("SornikaSecurity"), QStringLiteral("Users"));
        stored = security
                     ->scalar(QStringLiteral("SELECT p.PasswordHash FROM %1 p JOIN %2 u ON u.UserId = p.UserId"
                                             " WHERE p.UserId = ? AND u.IsActive = 1")
                                  .arg(passwords, users),
                              {user})
                     .toString();
    } catch (const db::DbError &) {
        // Nothing was read to check the password against.
        if (unreachable)
            *unreachable = true;
        return false;
    }
    // No hash (an unknown or inactive user) is checked all the same, against
    // a dummy: the refusal takes as long as a wrong password's.
    return PasswordHash::verify(password, stored);
}

} // namespace auth
