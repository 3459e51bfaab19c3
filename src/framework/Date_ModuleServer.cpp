// The server's date and time.

#include "framework/Date_Module.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"

#include <cstdlib>

namespace Date_Module {

namespace {

// The date texts kept for the rest of the run. An empty field means not read yet; each is filled
// by its own query when first asked for, and a run that passes midnight keeps the first date.
struct Cache {
    QString shamsiLong; // "14040921"
    QString miladi;     // "9/12/2025"
};

Cache &cache()
{
    static Cache c;
    return c;
}

std::function<void(const QString &)> &fatalHandler()
{
    static std::function<void(const QString &)> h = [](const QString &message) {
        mdlTemplate::MsgBox(message, 16 | 1048576, QStringLiteral("خطا"));
        // The default handler does not return, so callers see an empty result only with a replaced
        // handler or an invalid server time.
        std::exit(1);
    };
    return h;
}

// The server's clock, or an invalid value after the fatal handler ran.
QDateTime serverNow(const QString &failure)
{
    try {
        // A missing connection and a database error both end at the handler below; other
        // exceptions pass to the caller.
        if (gMainConnection)
            return gMainConnection->db().serverNow();
    } catch (const db::DbError &) {
    }
    fatalHandler()(failure);
    return {};
}

const QString kDateFailure = QStringLiteral("خطا در تهيه تاريخ سيستم");
const QString kTimeFailure = QStringLiteral("خطا در تهيه ساعت سيستم");

} // namespace

QString ServerShamsiDate(const QString &kind)
{
    Cache &c = cache();
    if (c.shamsiLong.isEmpty()) {
        const QDateTime now = serverNow(kDateFailure);
        // Nothing is stored on failure, so the next call asks the server again.
        if (!now.isValid())
            return {};
        const jalali::JDate j = jalali::fromQDate(now.date());
        c.shamsiLong = jalali::compose8(j.year, j.month, j.day);
    }
    const QString k = kind.trimmed().toUpper();
    const QString &t = c.shamsiLong;
    if (k == QLatin1String("FULL"))
        return t.left(4) + u'/' + t.mid(4, 2) + u'/' + t.mid(6, 2);
    if (k == QLatin1String("SYSYEAR"))
        return t.left(4);
    if (k == QLatin1String("LONG"))
        return t;
    // Drops the century: "14040921" becomes "040921".
    return t.mid(2);
}

QString ServerMiladiDate()
{
    Cache &c = cache();
    if (c.miladi.isEmpty()) {
        const QDateTime now = serverNow(kDateFailure);
        if (!now.isValid())
            return {};
        const QDate d = now.date();
        // Plain numbers are inserted without padding, month first.
        c.miladi = QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
    }
    return c.miladi;
}

QString ServerTime(const QString &kind)
{
    // Not cached, so each call queries the server.
    const QDateTime now = serverNow(kTimeFailure);
    if (!now.isValid())
        return {};
    const QString t = now.time().toString(QStringLiteral("HH:mm:ss"));
    // The first five characters are hours and minutes: "14:05:09" becomes "14:05".
    return kind.trimmed().compare(QLatin1String("View"), Qt::CaseInsensitive) == 0 ? t.left(5) : t;
}

void ResetServerDateCache()
{
    cache() = Cache();
}

void SetFatalHandler(std::function<void(const QString &)> handler)
{
    // The handler must not be empty, since calling an empty std::function throws. If it returns,
    // the date and time functions give empty text.
    fatalHandler() = std::move(handler);
}

} // namespace Date_Module
