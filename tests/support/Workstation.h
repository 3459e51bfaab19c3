#pragma once
// A second (third, ...) workstation for concurrency tests: a thread with its
// own connection to the test site's main database, running `work` `times`
// times, or until stop() is asked. A database error ends it and is kept in
// `error`.

#include "db/Database.h"

#include <QAtomicInt>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class Workstation : public QThread {
public:
    using Work = std::function<void(db::Database &, int round, QString &error)>;
    Workstation(const db::ServerInfo &server, int times, Work work)
        : m_server(server), m_times(times), m_work(std::move(work))
    {}

    QString error;
    // Ends the run after the round under way.
    void stop() { m_stop.storeRelaxed(1); }

protected:
    void run() override;

private:
    db::ServerInfo m_server;
    int m_times;
    Work m_work;
    QAtomicInt m_stop;
};

// Runs `work` `times` times on each of `count` workstations at once and
// waits for all of them: the first error one of them met, or empty.
QString runTogether(const db::ServerInfo &server, int count, int times, const Workstation::Work &work);

// The same for writes that race for one thing: `write` returns empty when it
// was done, else its message; a message holding `refusal` is counted in
// `refused`, any other is the error returned.
using RacingWrite = std::function<QString(db::Database &, int round, int workstation)>;
QString runRacing(const db::ServerInfo &server, int count, int times, const RacingWrite &write, const QString &refusal,
                  QAtomicInt &refused);

// A lock that matters, in a fixed order: `hold` writes on `main` inside a
// transaction kept open while a second workstation runs `write` (which waits
// for that transaction when it locks what `hold` wrote), then the
// transaction commits. What `write` returned (empty: it was done). A write
// that does not lock reads what was there before `hold` and is done.
// Meaningful on a server only (SQLite writes one transaction at a time).
QString writeWhileHeld(db::Database &main, const db::ServerInfo &server,
                       const std::function<void(db::Database &)> &hold,
                       const std::function<QString(db::Database &)> &write);

// Two workstations' writes, named `first` and `second`, beside each other:
// on a server the first is held by writeWhileHeld while the second runs; on
// SQLite they follow each other. What each told (empty: it was done).
struct WritesTold {
    QString first;
    QString second;
};
WritesTold writeBeside(db::Database &main, const db::ServerInfo &server,
                       const std::function<QString(db::Database &, const QString &)> &write, const QString &first,
                       const QString &second);

} // namespace testsupport
