#pragma once
// Statements sent to the PostgreSQL server together and answered together:
// in one round trip where the client library pipelines them (libpq 14 and
// later), one after another where it cannot. The server runs them in the
// order they were added; once it refuses one, it runs none of the rest (a
// pipelined statement skipped answers PGRES_PIPELINE_ABORTED, one never sent
// has no answer). Their values are bound as PQsendQueryParams binds them,
// from arrays the caller keeps while the batch runs.
//
// While the server works, `keepReading` is asked now and then; once it says
// no, the statement at work is cancelled on the server (and the rest of the
// batch with it).

#include <QByteArray>
#include <QList>
#include <functional>
#include <libpq-fe.h>

namespace db::libpq {

// Waits until what the server answers to the statement sent on `conn` can
// be read without waiting, asking `keepReading` meanwhile and cancelling the
// statement on the server when it says no (`cancelled` then set). False when
// the connection went.
bool awaitAnswer(PGconn *conn, const std::function<bool()> &keepReading, bool &cancelled);

// Values bound to a statement, arrays of `count` each.
struct BoundValues {
    int count = 0;
    const Oid *types = nullptr;
    const char *const *texts = nullptr;
    const int *lengths = nullptr;
    const int *formats = nullptr;
};

class StatementBatch {
public:
    StatementBatch() = default;
    ~StatementBatch();
    StatementBatch(const StatementBatch &) = delete;
    StatementBatch &operator=(const StatementBatch &) = delete;

    // Adds a statement; returns its place among the batch's answers.
    int add(const QByteArray &sql, const BoundValues &values = {});
    // Adds the description of a cursor declared before it (its columns).
    int describe(const QByteArray &cursor);
    // Sends the statements and reads their answers; false when the
    // connection went before the last answer came.
    bool run(PGconn *conn, const std::function<bool()> &keepReading);
    // The answer to statement `at`, kept by the batch; nullptr when it was
    // never sent.
    PGresult *result(int at) const;
    // Whether statement `at` ran and the server accepted it.
    bool ok(int at) const;

private:
    struct Step {
        QByteArray text;
        BoundValues values;
        bool describe = false;
    };
    void clearResults();
    int send(PGconn *conn, const Step &step) const;
    // The answer to the statement sent before, the last of its results.
    PGresult *answer(PGconn *conn, const std::function<bool()> &keepReading, bool &cancelled) const;

    QList<Step> m_steps;
    QList<PGresult *> m_results;
};

} // namespace db::libpq
