/*
 * Puts date, message, secret and log services behind one object that mostly forwards to other
 * modules. Date texts are parsed by readJalali() first, and a text that fails gives 0 or comes
 * back unchanged. EncodeStr() produces only the sealed form, while DecodeStr() tries that form
 * first and then the older hex coding, which the helpers at the top undo. The object's own state
 * is the settings and the last error, which ShowError() uses up.
 */
#include "platform/rowkit/CSystem.h"

#include "db/JalaliCalendar.h"
#include "platform/os/Clock.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/StoredSecret.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

namespace rowkit {

namespace {

std::optional<jalali::JDate> readJalali(const QString &text)
{
    return jalali::parseSlashOrCompact(text);
}

// Key stream of the old coding: SHA-256(key + counter) blocks, as long as
// `size`.
QByteArray keyStream(const QByteArray &key, qsizetype size)
{
    QByteArray stream;
    // The last block may run up to 31 bytes past the size, so there is room for one whole block
    // more.
    stream.reserve(size + 32);
    // For 40 bytes, counters 0 and 1 give 64 bytes, which are then cut to 40.
    for (quint32 counter = 0; stream.size() < size; ++counter) {
        char be[4];
        // The byte order is fixed so that a stored code reads the same on any machine.
        qToBigEndian(counter, be);
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(key);
        h.addData(QByteArrayView(be, 4));
        stream += h.result();
    }
    stream.truncate(size);
    return stream;
}

// XOR undoes itself, so the same stream that coded the bytes decodes them. The stream must be at
// least as long as the data.
QByteArray xorWith(QByteArray data, const QByteArray &stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ stream[i]);
    return data;
}

QByteArray siteKey()
{
    return os::SiteKeys::key(QStringLiteral("Coding")).toUtf8();
}

// UTF-8 text, or nothing for bytes that are not UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of something kept for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // The conversion runs when its result becomes a QString, so the error can only be asked for
    // after that.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString decodeOld(const QString &code)
{
    // fromHex() skips characters that are not hex digits, so the caller has to check the text with
    // IsOldCode() first.
    const QByteArray coded = QByteArray::fromHex(code.toLatin1());
    return utf8Text(xorWith(coded, keyStream(siteKey(), coded.size()))).value_or(QString());
}

// True for an empty text as well; IsOldCode() rules that out itself.
bool isHex(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

CSystem::CSystem() = default;

CSystem::~CSystem() = default;

int CSystem::MsgBox(const QString &prompt, int buttons, const QString &title, const QString &, int)
{
    return Prompts::messageBox(prompt, buttons, title);
}

QString CSystem::ShamsiDate(const QDate &date, int format) const
{
    if (!date.isValid())
        return {};
    const QString compact = jalali::compose8(jalali::fromQDate(date));
    // Any format below 2 gives the compact form.
    return format >= 2 ? jalali::toSlash(compact) : compact;
}

QDate CSystem::DateOf(int year, int month, int day, int) const
{
    return jalali::toQDate({year, month, day});
}

int CSystem::YearOf(const QString &jalaliText) const
{
    const auto d = readJalali(jalaliText);
    return d ? d->year : 0;
}

int CSystem::MonthOf(const QString &jalaliText) const
{
    const auto d = readJalali(jalaliText);
    return d ? d->month : 0;
}

int CSystem::DayOf(const QString &jalaliText) const
{
    const auto d = readJalali(jalaliText);
    return d ? d->day : 0;
}

int CSystem::DateDifference(const QString &first, const QString &second) const
{
    const auto a = readJalali(first);
    const auto b = readJalali(second);
    if (!a || !b)
        return 0;
    // From 1405/09/22 to 1405/10/01 is 9 days, as month 9 has 30.
    return jalali::dayNumber(*b) - jalali::dayNumber(*a);
}

QString CSystem::FormatDate(const QVariant &value, int format) const
{
    // The date types are tested before any text is made: a QDate's own text is Gregorian and must
    // not be read as a Jalali one.
    if (value.metaType().id() == QMetaType::QDate)
        return ShamsiDate(value.toDate(), format);
    if (value.metaType().id() == QMetaType::QDateTime)
        return ShamsiDate(value.toDateTime().date(), format);
    const QString text = value.toString();
    if (const auto d = readJalali(text))
        return ShamsiDate(jalali::toQDate(*d), format);
    return text;
}

QString CSystem::EncodeStr(const QString &text) const
{
    return os::StoredSecret::seal(text);
}

QString CSystem::DecodeStr(const QString &code) const
{
    const QString trimmed = code.trimmed();
    // A sealed code that does not open gives an empty text and is not tried as the old form.
    if (os::StoredSecret::isSealed(trimmed))
        return os::StoredSecret::open(trimmed).value_or(QString());
    return IsOldCode(trimmed) ? decodeOld(trimmed) : QString();
}

bool CSystem::IsOldCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    // Two digits make a byte, so an odd length cannot be a code. Only the shape is tested: "1234"
    // passes.
    return !trimmed.isEmpty() && trimmed.size() % 2 == 0 && isHex(trimmed);
}

Connection *CSystem::NewConnection(const QString &server, const QString &database, const QString &login,
                                   const QString &password) const
{
    return new Connection(server, database, login, password);
}

DateCtrl *CSystem::NewDateCtrl(QLineEdit *textBox, QObject *parent) const
{
    return new DateCtrl(textBox, parent);
}

bool CSystem::ShowError()
{
    if (m_lastError.isEmpty())
        return false;
    // Copied and cleared before the box is shown, so an error set while it is open is not wiped
    // afterwards.
    const QString text = m_lastError;
    m_lastError.clear();
    MsgBox(text, Prompts::Critical | Prompts::MsgBoxRtlReading, QStringLiteral("خطا"));
    return true;
}

void CSystem::LogStr(const QString &text)
{
    if (LogFileName.isEmpty())
        return;
    // Opened for each line and closed on return, so a line does not wait in a buffer. A file that
    // cannot be opened drops the line silently.
    QFile f(LogFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QString line = os::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + text + u'\n';
    f.write(line.toUtf8());
}

void CSystem::Done()
{
    m_lastError.clear();
}

} // namespace rowkit
