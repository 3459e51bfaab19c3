#pragma once
// Seeded random sequences of the writes users can make, with every invariant
// checked after every step.
//
// A run starts from a fresh demo site (and the run's own fixture). At each
// step it picks one write by weight and lets it choose what to write from
// the site as it stands: through the write guards, procedures and status
// moves the screens call, as a demo user, including what the write path
// accepts but no screen offers. Accepted or refused, every invariant is
// checked afterwards (the run's own and every declared column domain, see
// domainInvariant). On PostgreSQL a step may also be two writes of two
// workstations: the first runs inside a transaction that stays open while
// the second starts (and waits, where it takes a lock the first holds); then
// the first commits and the second ends.
//
// When an invariant breaks, the run replays shorter sequences on fresh sites
// (dropping steps while the same invariant still breaks) and reports the
// seed, the invariant with its rows, and the shortest sequence found, each
// step with what it wrote and whether it was accepted, and a line that
// replays it: INVARIANT_REPLAY="<that line>".
//
// Settings (environment):
//   INVARIANT_SEEDS, INVARIANT_STEPS   how many seeds and steps (the test's own
//                                      defaults otherwise: the CI run)
//   INVARIANT_FIRST_SEED               the first seed (default 1)
//   INVARIANT_REPLAY                   replay one sequence, step by step, verbosely
//   INVARIANT_SHRINK_SECONDS           how long the shortening may take (300)
//   INVARIANT_VERBOSE=1                print every step and each write's tally
//   INVARIANT_CHECK                    only these invariants (names, comma-separated)
// QtTest's watchdog times the test function with all its seeds together
// (QTEST_FUNCTION_TIMEOUT, 300 s unless set): a run of many seeds by hand
// sets it to fit, as scripts/invariants.sh does.

#include "db/Database.h"
#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"
#include "support/Invariants.h"
#include "support/ReadChecks.h"

#include <QRandomGenerator>
#include <functional>
#include <optional>

namespace testsupport {

class TestDb;

// A table a write saves plainly, as its data view does (no procedure), new
// rows keyed at the runs' site (0.101).
rowkit::RowWriter::Target plainTarget(const char *table, const char *keyColumn);

// One row chosen by a write.
class PickedRow {
public:
    PickedRow(db::RecordSet rows, int row) : m_rows(std::move(rows)), m_row(row) {}
    QVariant value(QStringView column) const { return m_rows.value(m_row, column); }
    Key key(QStringView column) const { return m_rows.key(m_row, column); }
    Decimal decimal(QStringView column) const { return m_rows.decimal(m_row, column); }
    qint64 integer(QStringView column) const { return m_rows.integer(m_row, column); }
    QString text(QStringView column) const { return m_rows.text(m_row, column); }

private:
    db::RecordSet m_rows;
    int m_row;
};

// What one write sees while it runs: its workstation's connection, its own
// random numbers, and the record of what it did.
class WriteStep {
public:
    WriteStep(db::Database &db, quint32 seed, int workstation);

    db::Database &db() { return m_db; }
    QRandomGenerator &random() { return m_random; }
    int workstation() const { return m_workstation; }

    // Acts as `user` (a demo user, at the first demo location) on this
    // workstation's connection; the procedures and guards act for him.
    void actAs(int user);
    // The same at another location of the user's (its company number and
    // its key), as a user who works at several sites logs in there.
    void actAs(int user, int company, const Key &location);
    int user() const { return m_user; }
    // One of `users`, at random, acted as.
    int actAsOneOf(std::initializer_list<int> users);

    // 0 .. n-1; true `percent` times in a hundred; one of the items.
    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(n)); }
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    template<class T>
    const T &oneOf(const QList<T> &items)
    {
        return items.at(below(int(items.size())));
    }

    // One row of `sql`, leaning to its first rows (order the query newest
    // first, so that a run keeps coming back to the documents it made);
    // nullopt when it returns none.
    std::optional<PickedRow> pick(const QString &sql, const QVariantList &params = {});
    // An amount a user could type against `near` (what is owed, left or
    // proposed): itself, a little below or above, half, double, zero, one,
    // negative, any, or one at the edge of what a column holds (edgeAmount).
    Decimal amountNear(Decimal near);
    // A value at or just past a bound of what an amount column holds: 0, the
    // smallest step each side of it, the largest amount both engines keep
    // exactly and one step past it, and their negatives.
    Decimal edgeAmount();
    // A percentage at or past its bounds (0, 100, one step past each).
    Decimal edgePercent();
    // A day text at or past the calendar's bounds: Esfand 30 of a leap year
    // and of a common one, day 00, month 13, the 31st of a 30-day month, the
    // first and last years allowed and one past each, a short text, empty.
    QString edgeDay();
    // A day a user could type against `day`: itself, a day before or after
    // (across a month's end), or an edge.
    QString dayNear(const QString &day);

    // The writes as the screens make them; each is recorded with `what`
    // (say which document and what changes) and its outcome.
    rowkit::RowWriter::Result insertRow(const QString &what, const rowkit::RowWriter::Target &target,
                                        const QVariantMap &values);
    // An update as a screen that has just read the row makes it: the
    // changed columns' stored values are what it read.
    rowkit::RowWriter::Result updateRow(const QString &what, const rowkit::RowWriter::Target &target,
                                        const QVariant &key, const QVariantMap &changed);
    rowkit::RowWriter::Result deleteRow(const QString &what, const rowkit::RowWriter::Target &target,
                                        const QVariant &key);
    db::ProcedureResult call(const QString &what, const QString &procedure, const QVariantMap &params);
    // Any other write (a neighbour system's stand-in, a rule's own function):
    // `write` returns empty when accepted, else the refusal. A DbError it
    // throws is a refusal too.
    QString other(const QString &what, const std::function<QString()> &write);

    // Nothing to write at this step (no document to act on).
    void skip(const QString &why);

    // What the step did, one line per write.
    const QStringList &lines() const { return m_lines; }
    bool anyAccepted() const { return m_accepted > 0; }
    int accepted() const { return m_accepted; }
    int refused() const { return m_refused; }

private:
    void record(const QString &what, bool ok, const QString &message);

    db::Database &m_db;
    QRandomGenerator m_random;
    int m_workstation;
    int m_user = 0;
    QStringList m_lines;
    int m_accepted = 0, m_refused = 0;
};

struct RandomWrite {
    QString name;
    int weight = 1;
    // It may run while another workstation holds a transaction open
    // (PostgreSQL): a move or line write the lock rules name.
    bool concurrent = false;
    std::function<void(WriteStep &)> run;
};

struct RandomRun {
    QString subsystem;
    QList<RandomWrite> writes;
    QList<Invariant> invariants;
    // The reads held against their oracles on the site the sequence leaves
    // (after its last step, and after every `readsEvery` steps when above
    // 0), as the super user; a difference breaks the run like an invariant.
    QList<ReadCheck> reads;
    int readsEvery = 0;
    // Run on every fresh site before the first step (as the super user, on
    // the first workstation); optional.
    std::function<void(db::Database &)> prepare;
};

// How many seeds and steps: the environment's, else these defaults.
struct RandomRunSize {
    quint32 firstSeed = 1;
    int seeds = 1;
    int steps = 50;
    static RandomRunSize fromEnvironment(int defaultSeeds, int defaultSteps);
};

// Runs one seed; empty when every invariant held after every step, else the
// report (seed, invariant, rows, shortest sequence, replay line).
QString runRandomWrites(const RandomRun &run, quint32 seed, int steps);

// The data rows of a QtTest function (columns "seed" quint32 and "steps"
// int) for the environment's size, defaulting to the given one; with
// INVARIANT_REPLAY set, one row that replays it.
void addRandomRunRows(int defaultSeeds, int defaultSteps);
// The test function's body: runs the row's seed (or the replay) and fails
// with the report.
void runRandomWritesRow(const RandomRun &run);

} // namespace testsupport
