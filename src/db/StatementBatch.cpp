/*
 * Runs a list of prepared steps on one connection and keeps one answer per step. add and describe
 * only queue; run sends the steps and fills m_results at the same positions, which result and ok
 * then read. With pipeline mode the steps are all sent before the first answer is read, without it
 * each waits for the one before. Both ways read through awaitAnswer, which can cancel the work,
 * and share one cancelled flag per run.
 */
#include "db/StatementBatch.h"

#include "db/Libpq.h"

#include <poll.h>

namespace db::libpq {

bool awaitAnswer(PGconn *conn, const std::function<bool()> &keepReading, bool &cancelled)
{
    const Functions &lib = functions();
    for (;;) {
        if (!lib.consumeInput(conn))
            return false;
        if (!lib.isBusy(conn))
            return true;
        // The wait ends after 50 ms at the latest, so keepReading is asked even while the server
        // stays silent.
        pollfd fd{lib.socket(conn), POLLIN, 0};
        ::poll(&fd, 1, 50);
        // The cancel request goes out once. The loop then reads on, because the server still
        // answers the cancelled statement and that answer has to be taken off the connection.
        if (!cancelled && keepReading && !keepReading()) {
            cancelled = true;
            if (PGcancel *c = lib.getCancel(conn)) {
                char reason[256];
                lib.cancel(c, reason, int(sizeof reason));
                lib.freeCancel(c);
            }
        }
    }
}

StatementBatch::~StatementBatch()
{
    clearResults();
}

int StatementBatch::add(const QByteArray &sql, const BoundValues &values)
{
    m_steps.append({sql, values, false});
    return int(m_steps.size() - 1);
}

int StatementBatch::describe(const QByteArray &cursor)
{
    m_steps.append({cursor, {}, true});
    return int(m_steps.size() - 1);
}

PGresult *StatementBatch::result(int at) const
{
    return at >= 0 && at < m_results.size() ? m_results.at(at) : nullptr;
}

bool StatementBatch::ok(int at) const
{
    const PGresult *r = result(at);
    if (!r)
        return false;
    const ExecStatusType status = functions().resultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

void StatementBatch::clearResults()
{
    for (PGresult *r : std::as_const(m_results))
        if (r)
            functions().clear(r);
    m_results.clear();
}

int StatementBatch::send(PGconn *conn, const Step &step) const
{
    const Functions &lib = functions();
    if (step.describe)
        return lib.sendDescribePortal(conn, step.text.constData());
    const BoundValues &v = step.values;
    return lib.sendQueryParams(conn, step.text.constData(), v.count, v.types, v.texts, v.lengths, v.formats, 0);
}

PGresult *StatementBatch::answer(PGconn *conn, const std::function<bool()> &keepReading, bool &cancelled) const
{
    const Functions &lib = functions();
    PGresult *last = nullptr;
    // libpq marks the end of a statement's results with a null result. Reading up to it is
    // required before the next statement's answer can be fetched; earlier results are freed on the
    // way.
    while (awaitAnswer(conn, keepReading, cancelled)) {
        PGresult *r = lib.getResult(conn);
        if (!r)
            break;
        if (last)
            lib.clear(last);
        last = r;
    }
    return last;
}

bool StatementBatch::run(PGconn *conn, const std::function<bool()> &keepReading)
{
    const Functions &lib = functions();
    clearResults();
    // Steps that are never reached keep nullptr, which ok reports as false.
    m_results.fill(nullptr, m_steps.size());
    bool cancelled = false;
    bool answered = true;
    if (lib.enterPipelineMode && lib.enterPipelineMode(conn)) {
        qsizetype sent = 0;
        while (sent < m_steps.size() && send(conn, m_steps.at(sent)))
            ++sent;
        // The sync ends the batch and makes the server send its answers, so it is sent even when a
        // step could not be.
        const bool synced = lib.pipelineSync(conn);
        answered = synced && sent == m_steps.size();
        for (qsizetype i = 0; synced && i < sent; ++i) {
            m_results[i] = answer(conn, keepReading, cancelled);
            if (!m_results.at(i)) {
                answered = false;
                break;
            }
        }
        // The server's answer to the batch's end, after which the
        // connection takes statements one at a time again.
        if (answered && awaitAnswer(conn, keepReading, cancelled)) {
            PGresult *end = lib.getResult(conn);
            answered = end && lib.resultStatus(end) == PGRES_PIPELINE_SYNC;
            if (end)
                lib.clear(end);
        }
        // libpq refuses to leave pipeline mode while results are unread. One more result is then
        // taken off and the exit tried again.
        if (!lib.exitPipelineMode(conn)) {
            if (awaitAnswer(conn, keepReading, cancelled))
                if (PGresult *rest = lib.getResult(conn))
                    lib.clear(rest);
            answered = lib.exitPipelineMode(conn) && answered;
        }
        return answered && lib.status(conn) == CONNECTION_OK;
    }
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        if (!send(conn, m_steps.at(i))) {
            answered = false;
            break;
        }
        m_results[i] = answer(conn, keepReading, cancelled);
        if (!ok(int(i))) {
            // A statement the server refused still counts as answered: the loop stops, but run
            // returns true while the connection stands. Callers must ask ok for each step.
            answered = m_results.at(i) != nullptr;
            break;
        }
    }
    return answered && lib.status(conn) == CONNECTION_OK;
}

} // namespace db::libpq
