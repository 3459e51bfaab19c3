#pragma once
// For tests of the locks that order two workstations (PostgreSQL): whether
// a workstation's write, started while another workstation's transaction
// holds a row it needs, waits for that transaction instead of going ahead.

#include "db/Database.h"

#include <QThread>

namespace testsupport {

// Watches the server from `observer` until `worker` waits for a lock
// (true) or has finished without waiting (false), at most `timeoutMs`.
bool waitsForALock(db::Database &observer, const QThread &worker, int timeoutMs = 20000);

} // namespace testsupport
