#pragma once
// Ending a server session from another connection, as an administrator or a
// lost network would, for the tests of what a connection does afterwards.

namespace db {
class Database;
}

namespace testsupport {

// Ends the PostgreSQL session `pid` through `admin` and waits (at most 30 s)
// until the server no longer lists it; false when it is still there.
bool endServerSession(db::Database &admin, int pid);

} // namespace testsupport
