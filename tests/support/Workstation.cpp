/*
 * Runs database work on several threads at once, so tests can see how writes behave beside each
 * other. Each thread opens its own connection and leaves its first error in a field that is read
 * after the thread has been waited for. The racing runner builds on the plain one, while the
 * held-lock runner drives a single extra thread against the caller's own connection.
 */
#include "support/Workstation.h"

#include "db/DbError.h"

#include <memory>
#include <vector>

namespace testsupport {

void Workstation::run()
{
    try {
        // Opened here rather than in the constructor, so the connection belongs to the new thread.
        auto d = db::Database::open(m_server, QStringLiteral("Kelvandar"));
        for (int i = 0; i < m_times && error.isEmpty() && !m_stop.loadRelaxed(); ++i)
            m_work(*d, i, error);
    } catch (const db::DbError &e) {
        // A database exception must not leave run(), which would end the whole test process.
        error = e.message();
    }
}

QString runTogether(const db::ServerInfo &server, int count, int times, const Workstation::Work &work)
{
    std::vector<std::unique_ptr<Workstation>> all;
    for (int i = 0; i < count; ++i)
        all.push_back(std::make_unique<Workstation>(server, times, work));
    for (auto &w : all)
        w->start();
    QString error;
    for (auto &w : all) {
        if (!w->wait(120000)) {
            // stop() is looked at between rounds, so the second wait, without a limit, lasts until
            // the current round returns.
            w->stop();
            w->wait();
            error = QStringLiteral("a workstation did not finish");
        }
        if (error.isEmpty())
            error = w->error;
    }
    return error;
}

QString runRacing(const db::ServerInfo &server, int count, int times, const RacingWrite &write, const QString &refusal,
                  QAtomicInt &refused)
{
    QAtomicInt workstations;
    return runTogether(server, count, times, [&](db::Database &d, int round, QString &error) {
        // Each run starts new threads, so this begins at -1 in each; with three workstations they
        // take 0, 1 and 2 in the order they first get here.
        thread_local int workstation = -1;
        if (workstation < 0)
            workstation = workstations.fetchAndAddRelaxed(1);
        const QString message = write(d, round, workstation);
        if (message.isEmpty())
            return;
        if (message.contains(refusal))
            refused.fetchAndAddRelaxed(1);
        else
            error = message;
    });
}

QString writeWhileHeld(db::Database &main, const db::ServerInfo &server,
                       const std::function<void(db::Database &)> &hold,
                       const std::function<QString(db::Database &)> &write)
{
    QString told;
    Workstation other(server, 1, [&](db::Database &d, int, QString &) { told = write(d); });
    try {
        db::Transaction t(main);
        hold(main);
        // Started only after `hold` has written, so the other write cannot get in first.
        other.start();
        // Time for the other workstation to reach what `hold` locked.
        QThread::msleep(400);
        t.commit();
    } catch (...) {
        // The held write failed: the other workstation is not left running.
        other.stop();
        // Unwinding has already destroyed the transaction here, and the thread must end before
        // `told` and `other` go out of scope.
        other.wait();
        throw;
    }
    if (!other.wait(120000)) {
        other.stop();
        other.wait();
        return QStringLiteral("the other workstation did not finish");
    }
    return other.error.isEmpty() ? told : other.error;
}

WritesTold writeBeside(db::Database &main, const db::ServerInfo &server,
                       const std::function<QString(db::Database &, const QString &)> &write, const QString &first,
                       const QString &second)
{
    WritesTold told;
    if (server.engine == db::Engine::PostgreSQL) {
        told.second = writeWhileHeld(
            main, server, [&](db::Database &d) { told.first = write(d, first); },
            [&](db::Database &w) { return write(w, second); });
    } else {
        told.first = write(main, first);
        told.second = write(main, second);
    }
    return told;
}

} // namespace testsupport
