/*
 * Gives the current time from two process-wide values: an offset in seconds and an optional fake
 * time. A valid fake time wins in both now() and machineNow(), and the offset is not added to it.
 */
#include "platform/os/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>

namespace os {

namespace {
std::atomic<qint64> g_offsetSeconds{0};
// Guards g_fakeNow, which, unlike the atomic offset, can't be read or replaced in one step.
QMutex g_fakeMutex;
QDateTime g_fakeNow; // invalid unless a test set it

QDateTime fakeNow()
{
    QMutexLocker lock(&g_fakeMutex);
    return g_fakeNow;
}
} // namespace

QDateTime Clock::now()
{
    const QDateTime fake = fakeNow();
    return fake.isValid() ? fake : QDateTime::currentDateTime().addSecs(g_offsetSeconds.load());
}

QDateTime Clock::machineNow()
{
    const QDateTime fake = fakeNow();
    return fake.isValid() ? fake : QDateTime::currentDateTime();
}

void Clock::setServerOffsetSeconds(qint64 seconds)
{
    g_offsetSeconds.store(seconds);
}

qint64 Clock::serverOffsetSeconds()
{
    return g_offsetSeconds.load();
}

void Clock::setFakeNow(const QDateTime &t)
{
    QMutexLocker lock(&g_fakeMutex);
    g_fakeNow = t;
}

} // namespace os
