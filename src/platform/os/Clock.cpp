#include "platform/os/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace os {

namespace {
std::atomic<qint64> g_offsetSeconds{0};
QMutex g_fakeMutex;
QDateTime g_fakeNow;   // invalid unless a test set it
}

QDateTime Clock::now()
{
    {
        QMutexLocker lock(&g_fakeMutex);
        if (g_fakeNow.isValid())
            return g_fakeNow;
    }
    return QDateTime::currentDateTime().addSecs(g_offsetSeconds.load());
}

void Clock::setServerOffsetSeconds(qint64 seconds) { g_offsetSeconds.store(seconds); }

qint64 Clock::serverOffsetSeconds() { return g_offsetSeconds.load(); }

void Clock::setFakeNow(const QDateTime &t)
{
    QMutexLocker lock(&g_fakeMutex);
    g_fakeNow = t;
}

} // namespace os
