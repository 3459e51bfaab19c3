/*
 * Drives a run's writes in random order against a fresh test database and checks the run's
 * invariants after each step. A seed becomes a plan of steps, each naming a write and a seed of
 * its own; play() applies the plan through WriteStep objects, which do the writes and keep their
 * lines and counts. On PostgreSQL a step may pair two writes, the second on another thread while
 * the first's transaction is open. When an invariant breaks, shorten() plays smaller plans on new
 * sites, and report() prints the sequence with the text that replays it.
 */
#include "support/RandomWrites.h"

#include "support/TestDb.h"
#include "support/WriteReach.h"

#include "db/DbError.h"
#include "db/JalaliCalendar.h"
#include "db/WriteGuards.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QtTest>

#include <memory>

namespace testsupport {

rowkit::RowWriter::Target plainTarget(const char *table, const char *keyColumn)
{
    return {QString::fromLatin1(table), QString::fromLatin1(keyColumn), {}, {}, {}, Key::parse(u"0.101").value()};
}

namespace {

const Key kLocation = Key::parse(u"1.111").value();
constexpr int kCompany = 23;

QString shown(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    // Key and Decimal are unpacked by hand, because QVariant::toString() gives an empty text for a
    // type it knows no conversion for.
    if (v.metaType() == QMetaType::fromType<Key>())
        return v.value<Key>().toString();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

QString shown(const QVariantMap &values)
{
    QStringList parts;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key(), shown(it.value()));
    return parts.join(QStringLiteral(", "));
}

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    // ok is false for an unset variable and for one that is not a number; a variable set to 0
    // gives 0, not the fallback.
    return ok ? v : fallback;
}

bool verbose()
{
    return qEnvironmentVariableIntValue("INVARIANT_VERBOSE") == 1;
}

// INVARIANT_CHECK: the names of the invariants checked (comma-separated);
// all when empty. A fault behind one that breaks earlier is found so.
QStringList checkedNames()
{
    return qEnvironmentVariable("INVARIANT_CHECK").split(u',', Qt::SkipEmptyParts);
}

} // namespace

// --- WriteStep ---------------------------------------------------------------

WriteStep::WriteStep(db::Database &db, quint32 seed, int workstation)
    : m_db(db), m_random(seed), m_workstation(workstation)
{}

void WriteStep::actAs(int user)
{
    actAs(user, kCompany, kLocation);
}

void WriteStep::actAs(int user, int company, const Key &location)
{
    m_user = user;
    m_db.setSession(db::Session{user, company, location});
}

// The user is drawn from the step's own random numbers, so a replay acts as the same one. The list
// must not be empty.
int WriteStep::actAsOneOf(std::initializer_list<int> users)
{
    const QList<int> all(users);
    const int user = all.at(below(int(all.size())));
    actAs(user);
    return user;
}

// Gives nothing when the query finds no row, so a write has to handle that case, for instance with
// skip(). Which rows come first is up to the order the query asks for.
std::optional<PickedRow> WriteStep::pick(const QString &sql, const QVariantList &params)
{
    db::RecordSet rows = m_db.query(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    const int n = rows.rowCount();
    // Mostly one of the first three rows: a run keeps working on the
    // documents it has just made.
    const int row = chance(60) ? below(qMin(n, 3)) : below(n);
    return PickedRow(std::move(rows), row);
}

// Stays close to a limit the write is tested against. For 100 the cases give 100 (three of the
// ten), 99, 101, 50, 200, 0 or 1, and -100; the last case leaves the limit behind for any whole
// number below a million or an edge amount.
Decimal WriteStep::amountNear(Decimal near)
{
    switch (below(10)) {
    case 0:
    case 1:
    case 2: return near;
    case 3: return near - Decimal(1);
    case 4: return near + Decimal(1);
    case 5: return Decimal::mulDiv(near, Decimal(1), Decimal(2), Rounding::Down);
    case 6: return near + near;
    case 7: return chance(50) ? Decimal(0) : Decimal(1);
    case 8: return -near;
    default: return chance(70) ? Decimal(below(1000000)) : edgeAmount();
    }
}

Decimal WriteStep::edgeAmount()
{
    static const QList<Decimal> edges = {
        Decimal(0),
        Decimal::fromUnits(1),
        Decimal::fromUnits(-1),
        Decimal(-1),
        *Decimal::parse(u"99999999999.9999"),
        *Decimal::parse(u"100000000000"),
        *Decimal::parse(u"948083188198.0979"),
        *Decimal::parse(u"-99999999999.9999"),
        *Decimal::parse(u"-100000000000"),
    };
    return oneOf(edges);
}

// Both ends of the range 0 to 100, and values one unit or a whole one past them.
Decimal WriteStep::edgePercent()
{
    static const QList<Decimal> edges = {Decimal(0), Decimal(100), Decimal::fromUnits(-1), *Decimal::parse(u"100.0001"),
                                         Decimal(101)};
    return oneOf(edges);
}

// Real days at the ends of months, years and centuries are mixed with texts that are no day:
// 14050100 has day 0, 14051301 has month 13, 1405010 is a digit short and 1405/01/01 carries
// separators.
QString WriteStep::edgeDay()
{
    static const QStringList edges = {
        QStringLiteral("14031230"), // Esfand 30 of a leap year
        QStringLiteral("14041230"), // ... of a common year
        QStringLiteral("14041229"),   QStringLiteral("14050100"),
        QStringLiteral("14051301"),
        QStringLiteral("14050731"), // Mehr has 30 days
        QStringLiteral("14050631"),   QStringLiteral("13000101"),
        QStringLiteral("12991229"),   QStringLiteral("14991229"),
        QStringLiteral("15000101"),   QStringLiteral("1405010"),
        QStringLiteral("1405/01/01"), QString(),
    };
    return oneOf(edges);
}

// Of the ten cases five keep the day, one takes the day before, one the day after, one a day up to
// 40 days away, and two an edge day.
QString WriteStep::dayNear(const QString &day)
{
    const int n = below(10);
    if (n >= 8)
        return edgeDay();
    const int y = day.left(4).toInt(), m = day.mid(4, 2).toInt(), d = day.mid(6, 2).toInt();
    // A text that is not a valid day of eight digits has no day number to shift, so it comes back
    // as it is.
    if (n < 5 || day.size() != 8 || !jalali::isValid(y, m, d))
        return day;
    // 40 - below(81) runs from 40 down to -40, so the day itself can come out too.
    const int shift = n == 5 ? -1 : n == 6 ? 1 : 40 - below(81);
    // Shifting the day number rather than the digits carries over month and year ends: 14050631
    // and a shift of 1 give 14050701.
    const jalali::JDate j = jalali::fromDayNumber(jalali::dayNumber(y, m, d) + shift);
    return QStringLiteral("%1%2%3")
        .arg(j.year, 4, 10, QLatin1Char('0'))
        .arg(j.month, 2, 10, QLatin1Char('0'))
        .arg(j.day, 2, 10, QLatin1Char('0'));
}

void WriteStep::record(const QString &what, bool ok, const QString &message)
{
    // The free text goes in last, so a percent sign followed by a digit inside it is not taken for
    // a place to fill.
    QString line = QStringLiteral("[ws%1 u%2] %3 -> ").arg(m_workstation).arg(m_user).arg(what);
    line += ok ? QStringLiteral("accepted") : QStringLiteral("refused: %1").arg(message);
    m_lines << line;
    (ok ? m_accepted : m_refused)++;
}

// A refusal comes back in the result and is recorded. A DbError thrown on the way is not caught
// here: it reaches runWrite(), which ends the run. The same holds for the writes of updateRow()
// and deleteRow() and for call().
rowkit::RowWriter::Result WriteStep::insertRow(const QString &what, const rowkit::RowWriter::Target &target,
                                               const QVariantMap &values)
{
    const rowkit::RowWriter::Result r = rowkit::RowWriter::insert(m_db, target, values);
    record(QStringLiteral("%1: insert %2 (%3)%4")
               .arg(what, target.table, shown(values), r.ok ? QStringLiteral(" as %1").arg(shown(r.key)) : QString()),
           r.ok, r.error);
    return r;
}

// Reads the row as it stands just before the update and hands the writer two pictures of it: the
// old values of the changed columns, and the whole row with the changes laid over it.
rowkit::RowWriter::Result WriteStep::updateRow(const QString &what, const rowkit::RowWriter::Target &target,
                                               const QVariant &key, const QVariantMap &changed)
{
    QVariantMap original, whole;
    // When the read fails or finds no row, both maps keep no old values and the update is still
    // tried, so that the writer's answer to such a key is tested as well.
    try {
        const db::RecordSet row =
            m_db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(target.table, target.keyColumn), {key});
        if (!row.isEmpty()) {
            for (int c = 0; c < row.columnCount(); ++c)
                whole.insert(row.columns().at(c), row.value(0, c));
            for (auto it = changed.cbegin(); it != changed.cend(); ++it)
                original.insert(it.key(), row.value(0, it.key()));
        }
    } catch (const db::DbError &) {
    }
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // The whole row under the written names, the changes over it.
        for (auto w = whole.begin(); w != whole.end();) {
            // Map keys differ by case, while the write may spell a column otherwise than the
            // database does: with "amount" changed and "Amount" read, the row would hold both the
            // old and the new value unless the old one went first.
            if (w.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                w = whole.erase(w);
            else
                ++w;
        }
        whole.insert(it.key(), it.value());
    }
    const rowkit::RowWriter::Result r = rowkit::RowWriter::update(m_db, target, key, changed, original, whole);
    record(QStringLiteral("%1: update %2 %3 (%4)").arg(what, target.table, shown(key), shown(changed)), r.ok, r.error);
    return r;
}

rowkit::RowWriter::Result WriteStep::deleteRow(const QString &what, const rowkit::RowWriter::Target &target,
                                               const QVariant &key)
{
    // The writer gets the row as it was read just before; for a missing row or a failed read the
    // map stays empty and the removal is tried all the same.
    QVariantMap whole;
    try {
        const db::RecordSet row =
            m_db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(target.table, target.keyColumn), {key});
        if (!row.isEmpty()) {
            for (int c = 0; c < row.columnCount(); ++c)
                whole.insert(row.columns().at(c), row.value(0, c));
        }
    } catch (const db::DbError &) {
    }
    const rowkit::RowWriter::Result r = rowkit::RowWriter::remove(m_db, target, key, whole);
    record(QStringLiteral("%1: delete %2 %3").arg(what, target.table, shown(key)), r.ok, r.error);
    return r;
}

db::ProcedureResult WriteStep::call(const QString &what, const QString &procedure, const QVariantMap &params)
{
    const db::ProcedureResult r = db::Procedures::call(m_db, procedure, params);
    record(QStringLiteral("%1: %2(%3)").arg(what, procedure, shown(params)), r.ok, r.error);
    return r;
}

// For writes that go through neither a row nor a procedure call: `write` returns an empty text
// when it succeeded and the reason when it was refused. A DbError it throws counts as a refusal
// here, unlike in the other writes.
QString WriteStep::other(const QString &what, const std::function<QString()> &write)
{
    QString refusal;
    try {
        refusal = write();
    } catch (const db::DbError &e) {
        refusal = e.message().isEmpty() ? e.engineText() : e.message();
        // An empty refusal means accepted, so an error without any text needs words of its own or
        // it would be recorded as a success.
        if (refusal.isEmpty())
            refusal = QStringLiteral("(a database error without text)");
    }
    record(what, refusal.isEmpty(), refusal);
    return refusal;
}

// Adds a line but raises neither count; a write that only skips is therefore tallied as idle.
void WriteStep::skip(const QString &why)
{
    m_lines << QStringLiteral("[ws%1 u%2] nothing written: %3").arg(m_workstation).arg(m_user).arg(why);
}

// --- Size and rows ------------------------------------------------------------

RandomRunSize RandomRunSize::fromEnvironment(int defaultSeeds, int defaultSteps)
{
    RandomRunSize s;
    s.firstSeed = quint32(envInt("INVARIANT_FIRST_SEED", 1));
    s.seeds = envInt("INVARIANT_SEEDS", defaultSeeds);
    s.steps = envInt("INVARIANT_STEPS", defaultSteps);
    return s;
}

namespace {

// A planned step: which write with which seed, and, on PostgreSQL, maybe a
// second workstation's write run against the first's open transaction.
struct PlannedStep {
    // The index into the run's list of writes. A replay text holds these indexes, so it fits only
    // while the list keeps its order.
    int write = 0;
    // Each step draws from a seed of its own, not from a stream shared by the run. Leaving out one
    // step thus does not change the random numbers of the others, which shorten() depends on.
    quint32 seed = 0;
    // The index of the second workstation's write; -1 when the step has a single write.
    int other = -1;
    quint32 otherSeed = 0;
};

// Steps are parted by semicolons, as write:seed, with the second write after a plus sign:
// "3:17+5:99;0:4" is write 3 against write 5, then write 0 alone. parseReplay() reads the same
// form.
QString replayLine(const QList<PlannedStep> &plan)
{
    QStringList parts;
    for (const PlannedStep &s : plan) {
        QString p = QStringLiteral("%1:%2").arg(s.write).arg(s.seed);
        if (s.other >= 0)
            p += QStringLiteral("+%1:%2").arg(s.other).arg(s.otherSeed);
        parts << p;
    }
    return parts.join(u';');
}

std::optional<QList<PlannedStep>> parseReplay(const QString &text, int writes)
{
    QList<PlannedStep> plan;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList both = part.split(u'+');
        PlannedStep s;
        // Both numbers must parse and the index must lie within the run's writes, since apply()
        // uses it with at() and no further check.
        auto read = [&](const QString &t, int &w, quint32 &seed) {
            const QStringList ws = t.split(u':');
            bool ok1 = false, ok2 = false;
            if (ws.size() != 2)
                return false;
            w = ws[0].toInt(&ok1);
            seed = ws[1].toUInt(&ok2);
            return ok1 && ok2 && w >= 0 && w < writes;
        };
        if (!read(both[0], s.write, s.seed))
            return std::nullopt;
        if (both.size() > 1 && !read(both[1], s.other, s.otherSeed))
            return std::nullopt;
        plan << s;
    }
    return plan;
}

// Takes a write with a chance in proportion to its weight. With weights 5, 0 and 3 the total is 8:
// a draw of 0 to 4 falls below zero at the first, 5 to 7 at the third, and the second is never
// taken. Negative weights count as 0.
int pickByWeight(const QList<RandomWrite> &writes, const QList<int> &among, QRandomGenerator &random)
{
    int total = 0;
    for (int i : among)
        total += qMax(0, writes.at(i).weight);
    // With no weight above 0 there is nothing to draw from, since bounded() needs a positive
    // limit; the first is taken. `among` must therefore hold at least one index.
    if (total <= 0)
        return among.first();
    int r = int(random.bounded(total));
    for (int i : among) {
        r -= qMax(0, writes.at(i).weight);
        if (r < 0)
            return i;
    }
    return among.last();
}

// The same seed, step count and list of writes give the same plan, but only for the same kind of
// engine: the draws for a second workstation shift what follows them.
QList<PlannedStep> plan(const RandomRun &run, quint32 seed, int steps, bool twoWorkstations)
{
    QRandomGenerator random(seed);
    QList<int> all, concurrent;
    for (int i = 0; i < run.writes.size(); ++i) {
        all << i;
        if (run.writes.at(i).concurrent)
            concurrent << i;
    }
    QList<PlannedStep> out;
    for (int n = 0; n < steps; ++n) {
        PlannedStep s;
        s.write = pickByWeight(run.writes, all, random);
        s.seed = random.generate();
        // The 35 in 100 draw is made only when the first two conditions hold. `concurrent` cannot
        // be empty below, because the write just chosen is in it.
        if (twoWorkstations && run.writes.at(s.write).concurrent && random.bounded(100) < 35) {
            s.other = pickByWeight(run.writes, concurrent, random);
            s.otherSeed = random.generate();
        }
        out << s;
    }
    return out;
}

// The second workstation: a thread with a connection of its own (a
// connection is used by the thread that opened it), running one write at a
// time.
class SecondWorkstation : public QThread {
public:
    explicit SecondWorkstation(const db::ServerInfo &server) : m_server(server) {}
    // The thread has to end before the mutex, the conditions and the task it uses are destroyed. A
    // task already running is finished first.
    ~SecondWorkstation() override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_quit = true;
            m_wake.wakeAll();
        }
        // Waits outside the lock: the thread needs the mutex to see m_quit, and holding it here
        // would block both for good.
        wait();
    }

    // Starts `task` on the thread; done() tells when it ended.
    void post(std::function<void(db::Database &)> task)
    {
        QMutexLocker lock(&m_mutex);
        // There is room for one task only, so the one before must be done before the next is
        // posted.
        m_task = std::move(task);
        m_done = false;
        m_wake.wakeAll();
    }
    bool done()
    {
        QMutexLocker lock(&m_mutex);
        return m_done;
    }
    bool waitDone(int ms)
    {
        QMutexLocker lock(&m_mutex);
        // One deadline serves all the waits, so waking up early does not start the time afresh.
        QDeadlineTimer deadline(ms);
        while (!m_done) {
            if (!m_finished.wait(&m_mutex, deadline))
                return m_done;
        }
        return true;
    }
    QString openError;

protected:
    void run() override
    {
        std::unique_ptr<db::Database> d;
        try {
            d = db::Database::open(m_server, QStringLiteral("Kelvandar"));
        } catch (const db::DbError &e) {
            openError = e.message();
        }
        QMutexLocker lock(&m_mutex);
        for (;;) {
            // The task is looked at before waiting, so one posted while the connection was still
            // being opened is not missed.
            while (!m_quit && !m_task)
                m_wake.wait(&m_mutex);
            if (m_quit)
                break;
            auto task = std::move(m_task);
            // A std::function that was moved from is in no stated condition; clearing it makes the
            // loop above wait for the next post instead of running something twice.
            m_task = nullptr;
            // The task runs without the lock, so that done() can be asked meanwhile; apply() polls
            // it while the write waits for a database lock.
            lock.unlock();
            if (d)
                task(*d);
            lock.relock();
            m_done = true;
            m_finished.wakeAll();
        }
        lock.unlock();
        // Closes the connection on the thread that opened it, before that thread ends.
        d.reset();
    }

private:
    db::ServerInfo m_server;
    QMutex m_mutex;
    QWaitCondition m_wake, m_finished;
    std::function<void(db::Database &)> m_task;
    // True before the first post: with no task there is nothing to wait for.
    bool m_done = true;
    bool m_quit = false;
};

// A fresh site with its workstations.
struct Site {
    // Members are destroyed from the last to the first: the second workstation's thread ends, then
    // the connections close, and the database they belong to goes last. Keep this order.
    std::unique_ptr<TestDb> db;
    std::unique_ptr<db::Database> first, observer;
    std::unique_ptr<SecondWorkstation> second;

    explicit Site(const RandomRun &run)
    {
        db = std::make_unique<TestDb>();
        first = db->open();
        if (run.prepare) {
            first->setSession(db::Session{db::kSuperUserId, kCompany, kLocation});
            run.prepare(*first);
        }
        if (db->isPostgres()) {
            // A connection outside the first one's transaction, because PostgreSQL keeps showing
            // the same pg_stat_activity snapshot within a transaction and the polling in apply()
            // needs a new one each time.
            observer = db->open();
            second = std::make_unique<SecondWorkstation>(db->server());
            second->start();
        }
    }
};

// The exception a write let out that is not a refusal: the run stops.
struct Escaped {
    QString what;
};

void runWrite(const RandomWrite &w, WriteStep &step)
{
    try {
        w.run(step);
    } catch (const DecimalOverflow &) {
        // The write's own figures (an edge amount times a price) are past
        // what an amount can be before anything is written: nothing to write.
        step.skip(QStringLiteral("its figures overflow before anything is written"));
    } catch (const db::DbError &e) {
        // A read of the write's own choosing failed: a fault of the run
        // or of the schema, not a refusal.
        throw Escaped{
            QStringLiteral("%1: database error outside a write: %2 %3").arg(w.name, e.message(), e.engineText())};
    } catch (const std::exception &e) {
        throw Escaped{QStringLiteral("%1: %2").arg(w.name, QString::fromLocal8Bit(e.what()))};
    }
}

// accepted and refused count single writes, of which one run may make several; idle counts runs
// that recorded neither.
struct Tally {
    int runs = 0, accepted = 0, refused = 0, idle = 0;
};

// Applies one planned step; returns its lines.
QStringList apply(const RandomRun &run, Site &site, const PlannedStep &s, QMap<QString, Tally> *tally)
{
    QStringList lines;
    const RandomWrite &a = run.writes.at(s.write);
    auto count = [&](const RandomWrite &w, const WriteStep &step) {
        if (!tally)
            return;
        Tally &t = (*tally)[w.name];
        ++t.runs;
        t.accepted += step.accepted();
        t.refused += step.refused();
        if (step.accepted() + step.refused() == 0)
            ++t.idle;
    };
    // Also taken by a step with two writes when the site has no second workstation, such as a
    // sequence from PostgreSQL replayed on SQLite. Both writes then use the first connection.
    if (s.other < 0 || !site.second) {
        WriteStep step(*site.first, s.seed, 1);
        runWrite(a, step);
        count(a, step);
        lines << QStringLiteral("%1: ").arg(a.name) + step.lines().join(QStringLiteral("; "));
        if (s.other >= 0) {
            // Without a server the two writes follow each other.
            const RandomWrite &b = run.writes.at(s.other);
            WriteStep second(*site.first, s.otherSeed, 1);
            runWrite(b, second);
            count(b, second);
            lines << QStringLiteral("then %1: ").arg(b.name) + second.lines().join(QStringLiteral("; "));
        }
        return lines;
    }
    const RandomWrite &b = run.writes.at(s.other);
    lines << QStringLiteral("two workstations: %1 holds its transaction open while %2 runs").arg(a.name, b.name);
    WriteStep first(*site.first, s.seed, 1);
    std::optional<Escaped> escaped;
    QStringList otherLines;
    int otherAccepted = 0, otherRefused = 0;
    // What A writes stays uncommitted until the commit below, so B meets A's locks and cannot see
    // its rows.
    site.first->begin();
    try {
        runWrite(a, first);
    } catch (const Escaped &) {
        site.first->rollback();
        throw;
    }
    lines << QStringLiteral("  A %1").arg(first.lines().join(QStringLiteral("; ")));
    // The task fills this function's own variables by reference. They are read only after
    // waitDone() has said the task ended; the mutex it shares with the thread makes the values
    // visible here.
    site.second->post([&](db::Database &d) {
        WriteStep step(d, s.otherSeed, 2);
        try {
            // An exception that left a QThread's run() would end the whole program, so it is
            // carried over and thrown again at the end of this function.
            runWrite(b, step);
        } catch (const Escaped &e) {
            if (!escaped)
                escaped = e;
        }
        otherLines = step.lines();
        otherAccepted = step.accepted();
        otherRefused = step.refused();
    });
    // Until the other write ends or waits for a lock.
    bool waited = false;
    QElapsedTimer clock;
    clock.start();
    // Once B waits for a lock it cannot end before A commits, so waiting for done() alone would
    // get stuck. After 20 seconds with neither, A commits anyway.
    while (!site.second->done() && clock.elapsed() < 20000) {
        // A is idle between its last write and its commit, so a session of this database waiting
        // for a lock is taken to be B.
        if (site.observer
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                        " AND datname = current_database()"))
                .toInt()
            > 0) {
            waited = true;
            break;
        }
        QThread::msleep(5);
    }
    QString commit = QStringLiteral("committed");
    // A commit that fails is an outcome to note, not the end of the run: it frees B as well, and
    // the invariants are checked afterwards either way.
    try {
        site.first->commit();
    } catch (const db::DbError &e) {
        commit = QStringLiteral("rolled back (%1)").arg(e.message());
    }
    if (!site.second->waitDone(120000))
        throw Escaped{QStringLiteral("the second workstation's write did not end")};
    lines << QStringLiteral("  A's transaction %1").arg(commit);
    lines << QStringLiteral("  B %1%2")
                 .arg(waited ? QStringLiteral("(waited for A) ") : QString(), otherLines.join(QStringLiteral("; ")));
    // B's WriteStep lived on the other thread, so its counts come from the copies made there
    // instead of through count().
    if (tally) {
        count(a, first);
        Tally &t = (*tally)[b.name];
        ++t.runs;
        t.accepted += otherAccepted;
        t.refused += otherRefused;
        if (otherAccepted + otherRefused == 0)
            ++t.idle;
    }
    if (escaped)
        throw *escaped;
    return lines;
}

// The reads that disagree with their oracles, as violations (the read's
// name and sentence, its differences as the rows); only the one named when
// `only` is given.
QList<Violation> brokenReads(db::Database &db, const QList<ReadCheck> &reads, const QString &only)
{
    QList<Violation> out;
    const QStringList named = checkedNames();
    for (const ReadCheck &r : reads) {
        if ((!only.isEmpty() && r.name != only) || (!named.isEmpty() && !named.contains(r.name)))
            continue;
        // Set before each read, so that a session changed by one read does not carry over to the
        // next.
        db.setSession(db::Session{db::kSuperUserId, kCompany, kLocation});
        QString differs;
        // A read that fails counts as differing, with the error as the difference, and does not
        // stop the other reads.
        try {
            differs = r.differences(db);
        } catch (const db::DbError &e) {
            differs = QStringLiteral("the read failed: %1 %2").arg(e.message(), e.engineText());
        }
        if (differs.isEmpty())
            continue;
        db::RecordSet rows({QStringLiteral("difference")});
        rows.appendRow({differs});
        out << Violation{Invariant{r.name, r.holds, QString()}, rows};
    }
    return out;
}

// An escaped exception fills `error` and leaves `broken` false; the two are handled apart, as only
// a broken invariant has a name to shorten by.
struct Outcome {
    bool broken = false;
    QString error;               // an escaped exception
    QList<Violation> violations; // at the last step run
    // Counts the failing step too, so the first stepsRun steps of the plan are the sequence to
    // report; 0 when the site was broken before any step.
    int stepsRun = 0;
    QStringList lines; // numbered
};

// Runs `steps` on a fresh site, checking `invariants` (all of them, or the
// one named) after each; stops at the first break.
Outcome play(const RandomRun &run, const QList<PlannedStep> &steps, const QString &only, bool print,
             QMap<QString, Tally> *tally)
{
    Outcome out;
    Site site(run);
    QList<Invariant> checked, domains;
    const QStringList named = checkedNames();
    const auto wanted = [&](const Invariant &i) {
        return (only.isEmpty() || i.name == only) && (named.isEmpty() || named.contains(i.name));
    };
    for (const Invariant &i : run.invariants)
        if (wanted(i))
            checked << i;
    // The domains are the tables' own constraints: no write gets past them,
    // so only rows the site held before them can break one. They are read
    // before the first step and after the last (one statement over every
    // table, the dearest check of all on a server).
    if (const Invariant d = domainInvariant(site.first->engine()); wanted(d))
        domains << d;
    // A violation that is there before the first step comes from the demo data or the fixture and
    // must not be blamed on a write.
    out.violations = brokenInvariants(*site.first, checked + domains);
    if (!out.violations.isEmpty()) {
        out.broken = true;
        out.lines << QStringLiteral("  (before any step: the site as the demo and the run's fixture leave it)");
        return out;
    }
    for (int n = 0; n < steps.size(); ++n) {
        QStringList lines;
        try {
            // Switched on for the step alone, so that the fixture and the checks are left out; the
            // path of an escaped exception has to switch it off as well.
            recordWriteReach(true);
            lines = apply(run, site, steps.at(n), tally);
            recordWriteReach(false);
        } catch (const Escaped &e) {
            recordWriteReach(false);
            out.error = e.what;
            out.stepsRun = n + 1;
            out.lines << QStringLiteral("%1. %2").arg(n + 1, 3).arg(e.what);
            return out;
        }
        out.stepsRun = n + 1;
        out.lines << QStringLiteral("%1. %2").arg(n + 1, 3).arg(lines.join(QStringLiteral("\n      ")));
        if (print)
            qInfo().noquote() << out.lines.last();
        // The connection acts as the super user for the checks (some read
        // through views that ask nothing, but keep it plain).
        const bool last = n + 1 == steps.size();
        out.violations = brokenInvariants(*site.first, last ? checked + domains : checked);
        // With readsEvery 5 and 12 steps the reads are compared after steps 5, 10 and 12; with 0
        // only after the last.
        const bool readNow = last || (run.readsEvery > 0 && (n + 1) % run.readsEvery == 0);
        // Skipped when an invariant is already broken, or the result of the reads would replace
        // the violations found.
        if (out.violations.isEmpty() && readNow)
            out.violations = brokenReads(*site.first, run.reads, only);
        if (!out.violations.isEmpty()) {
            out.broken = true;
            return out;
        }
    }
    return out;
}

// Drops steps while the invariant still breaks (delta debugging), within
// the time allowed.
QList<PlannedStep> shorten(const RandomRun &run, QList<PlannedStep> steps, const QString &invariant, Outcome &last)
{
    QElapsedTimer clock;
    clock.start();
    // The time is looked at between plays, not during one, so the last play may run past it.
    const qint64 allowed = 1000LL * envInt("INVARIANT_SHRINK_SECONDS", 300);
    int parts = 2;
    while (steps.size() >= 2 && clock.elapsed() < allowed) {
        // Rounded up, so the pieces cover the whole sequence: 10 steps in 2 parts are dropped 5 at
        // a time, and in 4 parts as pieces of 3, 3, 3 and 1.
        const int chunk = int((steps.size() + parts - 1) / parts);
        bool dropped = false;
        for (int start = 0; start < steps.size() && clock.elapsed() < allowed; start += chunk) {
            QList<PlannedStep> candidate = steps.mid(0, start) + steps.mid(start + chunk);
            if (candidate.isEmpty())
                continue;
            Outcome o = play(run, candidate, invariant, false, nullptr);
            // play() checked only the named invariant, so a candidate that breaks another one, or
            // ends with an escaped exception, does not count as the same failure.
            if (o.broken) {
                // Steps behind the break were never run and go as well. `last` is set along with
                // `steps`, so that the lines reported belong to the sequence returned.
                steps = candidate.mid(0, o.stepsRun);
                last = o;
                parts = qMax(parts - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            // The pieces were single steps already and none could be left out; finer parts do not
            // exist.
            if (parts >= steps.size())
                break;
            parts = qMin(parts * 2, int(steps.size()));
        }
    }
    return steps;
}

QString report(const RandomRun &run, const QString &engine, const QString &head, const Outcome &o,
               const QList<PlannedStep> &steps)
{
    QString out = QStringLiteral("%1 (%2, %3)\n").arg(head, run.subsystem, engine);
    for (const Violation &v : o.violations)
        out += v.text();
    if (!o.error.isEmpty())
        out += QStringLiteral("a write let out an error that is not a refusal: %1\n").arg(o.error);
    out += QStringLiteral("the sequence (%1 step(s)):\n").arg(steps.size());
    for (const QString &l : o.lines)
        out += QStringLiteral("  %1\n").arg(l);
    // The sequence in the form parseReplay() reads, to be given back through the environment.
    out += QStringLiteral("replay: INVARIANT_REPLAY=\"%1\"\n").arg(replayLine(steps));
    return out;
}

} // namespace

QString runRandomWrites(const RandomRun &run, quint32 seed, int steps)
{
    bool pg = false;
    // Asked only for the engine in use: it decides whether the plan may pair writes, and it is
    // named in the report.
    TestDb::postgresFromEnvironment(&pg);
    const QString engine = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    const QList<PlannedStep> planned = plan(run, seed, steps, pg);
    QMap<QString, Tally> tally;
    Outcome o = play(run, planned, {}, verbose(), &tally);
    if (verbose()) {
        for (auto it = tally.cbegin(); it != tally.cend(); ++it)
            qInfo().noquote() << QStringLiteral("  %1: run %2, accepted %3, refused %4, nothing to write %5")
                                     .arg(it.key())
                                     .arg(it->runs)
                                     .arg(it->accepted)
                                     .arg(it->refused)
                                     .arg(it->idle);
    }
    if (!o.broken && o.error.isEmpty())
        return {};
    const QString head = QStringLiteral("seed %1, step %2 of %3").arg(seed).arg(o.stepsRun).arg(steps);
    // Neither case is shortened: a site broken from the start has no steps to drop, and an escaped
    // exception has no invariant to look for. The steps are reported as they ran.
    if (o.stepsRun == 0 || !o.error.isEmpty())
        return report(run, engine, head, o, planned.mid(0, o.stepsRun));
    // Only the first violation is followed; others broken by the same step may be missing from the
    // shortened report.
    const QString invariant = o.violations.first().invariant.name;
    // Starts as the full run's outcome and stays so when shorten() can drop nothing.
    Outcome last = o;
    const QList<PlannedStep> shortest = shorten(run, planned.mid(0, o.stepsRun), invariant, last);
    return report(run, engine, head + QStringLiteral("; shortest sequence found"), last, shortest);
}

void addRandomRunRows(int defaultSeeds, int defaultSteps)
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    if (!qEnvironmentVariableIsEmpty("INVARIANT_REPLAY")) {
        // The -1 marks the replay row for runRandomWritesRow(), which then reads the steps from
        // the variable and ignores the seed.
        QTest::newRow("replay") << quint32(0) << -1;
        return;
    }
    const RandomRunSize size = RandomRunSize::fromEnvironment(defaultSeeds, defaultSteps);
    for (int i = 0; i < size.seeds; ++i) {
        // Seeds follow each other: a first seed of 7 and three seeds give the rows "seed 7", "seed
        // 8" and "seed 9".
        const quint32 seed = size.firstSeed + quint32(i);
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << size.steps;
    }
}

void runRandomWritesRow(const RandomRun &run)
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    if (steps < 0) {
        const auto replay = parseReplay(qEnvironmentVariable("INVARIANT_REPLAY"), int(run.writes.size()));
        if (!replay)
            QFAIL("INVARIANT_REPLAY is not a sequence of this run's writes");
        // A replay plays the given steps as they are, prints each one and is not shortened.
        const Outcome o = play(run, *replay, {}, true, nullptr);
        if (o.broken || !o.error.isEmpty()) {
            bool pg = false;
            TestDb::postgresFromEnvironment(&pg);
            QFAIL(qPrintable(report(run, pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
                                    QStringLiteral("replay"), o, replay->mid(0, o.stepsRun))));
        }
        return;
    }
    const QString failure = runRandomWrites(run, seed, steps);
    // Comes before the check, because QFAIL returns from this function and a failed run's reach
    // would not be saved.
    saveWriteReach();
    if (!failure.isEmpty())
        QFAIL(qPrintable(failure));
}

} // namespace testsupport
