#pragma once
// Who holds what a PostgreSQL connection waits for. Once the statement has
// waited most of its lock wait, the server is asked, on a short connection
// of its own and while the statement still waits, which sessions block it
// (pg_blocking_pids): once the wait has ended the server no longer tells.
// The program's connections carry the application name "kelvandar u<user>";
// a blocking session of another program names nobody.

#include "db/ServerInfo.h"

#include <QString>

#include <memory>

namespace db {

struct Holder {
    QString user;        // the user's name, or "كاربر <number>"; empty: not the program's, or not told
    QString workstation; // the address the holder's workstation reaches the server from
};

// Watches the statements a connection runs while it lives; asks at most
// once.
class HolderWatch {
public:
    HolderWatch(const ServerInfo &server, qint64 waitingPid, int lockWaitMs);
    ~HolderWatch();
    HolderWatch(const HolderWatch &) = delete;
    HolderWatch &operator=(const HolderWatch &) = delete;

    // What the server answered; waits a moment for an answer under way.
    Holder holder() const;

    struct Ask;

private:
    std::shared_ptr<Ask> m_ask;
};

// The holder the last statement of this thread that failed as held
// elsewhere was told of (Database names him in its message).
Holder lastHolder();
void setLastHolder(const Holder &holder);

// The Persian texts of a read of a list or report that waited past the lock
// wait (`user` empty when the server cannot tell who holds it), and of a
// start whose upgrade of the databases did.
QString heldWhileReadingMessage(const QString &user = {});
QString heldWhileUpgradingMessage(const QString &user = {}, const QString &workstation = {});

} // namespace db
