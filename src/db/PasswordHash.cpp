/*
 * Turns a password into a salted, deliberately slow hash and checks a password against such a
 * stored text. make and verify share derive, which does the hashing and counts its work. verify
 * takes salt and iteration count from the stored text, so texts made with another count still
 * verify; a text it cannot read goes through a dummy derivation and is refused.
 */
#include "db/PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>

namespace PasswordHash {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// A stored text asking for more work than this is not ours: refuse it
// rather than spend minutes on it.
constexpr int kMaxIterations = 10'000'000;

// Shared by all threads, hence atomic; derive adds the full count before it starts hashing.
std::atomic<quint64> g_iterations{0};

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    g_iterations += quint64(iterations);
    // PBKDF2-HMAC-SHA256 of one block (the hash is one SHA-256 long):
    // U1 = HMAC(password, salt || 1), Un = HMAC(password, Un-1), the hash
    // their XOR.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    // The block number as four big-endian bytes. The length is given because the literal starts
    // with zero bytes, which would end it as a C string.
    mac.addData("\x00\x00\x00\x01", 4);
    QByteArray u = mac.result();
    QByteArray hash = u;
    // Starts at 1 because U1 is already in the hash: a count of 3 runs the loop twice.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < hash.size(); ++k)
            hash[k] = char(hash.at(k) ^ u.at(k));
    }
    static_assert(kHashBytes == 32, "one SHA-256 block");
    return hash;
}

bool decode(const QString &text, QByteArray *out)
{
    const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty())
        return false;
    *out = r.decoded;
    return true;
}

// The work a real check costs, spent where there is nothing to check.
bool refuseAfterEqualWork(const QString &password)
{
    static const QByteArray dummySalt(kSaltBytes, '\x5a');
    derive(password, dummySalt, Iterations);
    return false;
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differences of all bytes instead of stopping at the first, so the time does not
    // show where they differ.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

QString make(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 16 / 4 = 4 words fill the salt. kSaltBytes must
    // stay a multiple of four or the tail stays uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / int(sizeof(quint32)));
    const QByteArray hash = derive(password, salt, Iterations);
    // "$" is not in the Base64 alphabet, so verify's split gives exactly these four parts.
    return QStringList{kScheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(u'$');
}

bool verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return refuseAfterEqualWork(password);
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // Checked before derive, since the count sets how long the loop runs.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return refuseAfterEqualWork(password);
    QByteArray salt, expected;
    if (!decode(parts.at(2), &salt) || !decode(parts.at(3), &expected) || expected.size() != kHashBytes)
        return refuseAfterEqualWork(password);
    return equalInConstantTime(derive(password, salt, iterations), expected);
}

quint64 iterationsDone()
{
    return g_iterations.load();
}

} // namespace PasswordHash
