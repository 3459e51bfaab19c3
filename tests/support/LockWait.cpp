/*
 * Asks pg_stat_activity every 20 ms whether a session of the current database waits on a lock; a
 * finished worker and an expired timeout both give false.
 */
#include "support/LockWait.h"

#include <QElapsedTimer>

namespace testsupport {

bool waitsForALock(db::Database &observer, const QThread &worker, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!worker.isFinished() && clock.elapsed() < timeoutMs) {
        if (observer
                .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                       " AND datname = current_database()"))
                .toInt()
            > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace testsupport
