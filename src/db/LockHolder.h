#pragma once
// Who holds what a PostgreSQL connection waited for: asked of the server on
// a short connection of its own (the waiting connection's transaction has
// failed and answers nothing more). The other workstations' connections
// carry the application name "kelvandar u<user>"; a connection in the
// middle of a transaction that has written or locked rows is a holder.

#include "db/ServerInfo.h"

#include <QString>

namespace db {

// The user's name (or "كاربر <number>") when exactly one other user of the
// program holds such a transaction on the database; empty when the server
// cannot tell.
QString lockHolder(const ServerInfo &server, qint64 waitingPid);

} // namespace db
