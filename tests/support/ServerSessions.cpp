/*
 * Kills a PostgreSQL backend by its pid and polls until it is gone.
 */
#include "support/ServerSessions.h"

#include "db/Database.h"

#include <QDeadlineTimer>
#include <QThread>

namespace testsupport {

bool endServerSession(db::Database &admin, int pid)
{
    // This only signals the backend and returns before it has ended, hence the wait below.
    admin.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    QDeadlineTimer deadline(30000);
    while (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace testsupport
