// A lost database server is survived. On a PostgreSQL cluster of this test's
// own, ten workstations work through what the request screens do (a header
// and a row saved through the data views' write path, the header changed,
// the status moved by its procedure) while the server restarts, and again
// while every session of the database is ended: afterwards every
// workstation works again on the connection it had, nothing is saved twice
// or in part, and every failure a user met was one Persian message. Logging
// in again replaces the dead main connection; a screen opened while the
// server is down tells so and the program goes on; a failure that reaches
// the event loop is shown and logged instead of ending the program.

#include "support/PgCluster.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/Workstation.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/Procedures.h"
#include "db/SchemaLoader.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/RowWriter.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastStage.h"
#include "shell/Application.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QTimer>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// The text must be a well-formed key, because the parsed result is unwrapped with no fallback. It
// goes into a QVariant so that it fits the field maps and query parameters.
QVariant key(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Looks for ASCII letters alone, so digits, punctuation and spaces in a message do not count as
// Latin.
bool hasLatin(const QString &text)
{
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

// One letter of the block U+0600 to U+06FF is enough. The isLetter() test leaves out the digits
// and punctuation marks of that block, so a message of Persian digits alone does not pass.
bool hasPersian(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF && c.isLetter())
            return true;
    return false;
}

// What the server is doing while an operation runs.
enum Phase { Up, Restarting, Restarted, Ending, Ended };

// The steps of one round of a workstation, as the drafting screen does them.
enum Step { HeaderInsert, RowInsert, HeaderUpdate, StatusMove };

// began and ended hold Phase values as int, since they are read from the atomic m_phase. Phases
// move forward through the enum, so equal values mean that no disruption was announced between the
// start and the end of the step.
struct Op {
    int round = 0;
    Step step = HeaderInsert;
    int began = Up, ended = Up;
    bool ok = false;
    bool outcomeUnknown = false;
    QString message;
};

// One workstation's operations, read by the test while it runs.
struct Journal {
    // Taken by the workstation in record() and by the test in cleanRounds() and state(). The final
    // check reads ops without it, which is allowed because the workstations have ended by then.
    QMutex lock;
    QList<Op> ops;

    // Rounds of which every step began and ended in `phase`, all saved.
    int cleanRounds(int phase)
    {
        QMutexLocker l(&lock);
        int rounds = 0;
        // Looking at StatusMove is enough to know that the round was saved: round() returns at the
        // first step that fails, so a successful last step means the three before it succeeded as
        // well.
        for (const Op &op : std::as_const(ops))
            if (op.step == StatusMove && op.ok && op.began == phase && op.ended == phase)
                ++rounds;
        return rounds;
    }
};

// Workstation 3 in its round 7 writes ws3r7 as the description of its header, and ws3r7+ after the
// update. The marker is unique to a round, so the final check can match each stored header to the
// operations that made it.
const QString kMarker = QStringLiteral("ws%1r%2");

} // namespace

// Qt Test runs the cases in the order they are declared, and that order matters here: the login
// case leaves gMainConnection set, and the case with the server down needs it.
class TestServerLoss : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void workstationsWorkOnAfterTheServerReturns();
    void loggingInAgainReplacesADeadMainConnection();
    void screenOpenedWhileTheServerIsDown();
    void failureReachingTheEventLoopIsShown_data();
    void failureReachingTheEventLoopIsShown();

private:
    void round(int workstation, db::Database &d, int round);
    void record(int workstation, Op op);
    bool waitForCleanRounds(int phase, int rounds);
    int logLines(const QString &text);
    QString state();
    QWidget *openDraftingScreen(QMdiArea &area);

    std::unique_ptr<testsupport::PgCluster> m_cluster;
    db::ServerInfo m_server;
    QString m_today;
    QVariant m_goods; // a goods of group 11.101 that kind 1.111 carries
    // Written by the test around each disruption and read by the workstations at the start and the
    // end of every step, hence the release stores and acquire loads.
    QAtomicInt m_phase;
    // Indexed by workstation number. Every journal is added before the first workstation starts,
    // so the vector itself does not change while the threads use it.
    std::vector<std::unique_ptr<Journal>> m_journals;
    QMutex m_logLock;
    // Lines from the failure log callback, gathered over all cases and not cleared in between. A
    // check of one disruption therefore has to compare with a count taken earlier.
    QStringList m_log;
    QTemporaryDir m_logDir;
};

void TestServerLoss::initTestCase()
{
    QString why;
    // Without the PostgreSQL programs the whole test is skipped rather than failed.
    if (!testsupport::PgCluster::programsInstalled(&why))
        QSKIP(qPrintable(why));
    testsupport::isolateSettings(QStringLiteral("tst_serverloss"));
    m_cluster = std::make_unique<testsupport::PgCluster>();
    QVERIFY2(m_cluster->started(), qPrintable(m_cluster->error()));
    m_server = m_cluster->createDatabase(QStringLiteral("kelvandar_serverloss"));
    QVERIFY2(!m_server.database.isEmpty(), qPrintable(m_cluster->error()));
    try {
        db::SchemaLoader::upgrade(m_server);
        db::DemoData::apply(*db::Database::open(m_server, QStringLiteral("Kelvandar")), true);
    } catch (const db::DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    }
    QVERIFY(mdlTemplate::CreateTemplate());
    mdlTemplate::SetLogFileName(m_logDir.filePath(QStringLiteral("Kelvandar.log")));
    QVERIFY(testsupport::writeStartInfo(m_server));
    m_today = mdlTemplate::ShamsiDate(os::Clock::today(), 0);
    // MIN gives the same goods each time and yields NULL when no goods fits the pair, which the
    // check below reports. round() saves its row with the same kind 1.111 and group 11.101, so
    // these values must be changed together.
    m_goods = db::Database::open(m_server, QStringLiteral("Kelvandar"))
                  ->scalar(QStringLiteral("SELECT MIN(KalaID) FROM tTKhadamatXKala WHERE TKhadamatID = ?"
                                          " AND GorooheKalaID = ?"),
                           {key(u"1.111"), key(u"11.101")});
    QVERIFY(!m_goods.isNull());
    // Hooked in after the schema and demo data are loaded, so lines logged during that work are
    // not counted. The callback holds this, and cleanupTestCase() takes it out again.
    db::Database::setFailureLog([this](const QString &line) {
        QMutexLocker l(&m_logLock);
        m_log << line;
    });
}

void TestServerLoss::cleanupTestCase()
{
    // The callback goes first, so that closing the connections no longer writes into this object.
    // The cluster goes last, after the connections to it are closed.
    db::Database::setFailureLog({});
    mdlKelvandar::CloseConnection(gMainConnection);
    mdlKelvandar::CloseConnection(gCommonConnection);
    mdlKelvandar::CloseConnection(gSecurityConnection);
    testsupport::removeStartInfo();
    mdlTemplate::DoneTemplate();
    m_cluster.reset();
}

void TestServerLoss::record(int workstation, Op op)
{
    // The phase is read once the operation has returned. A header insert that starts in Up and
    // returns after Restarting was stored has began 0 and ended 1, so the final check allows it to
    // fail.
    op.ended = m_phase.loadAcquire();
    Journal &j = *m_journals.at(workstation);
    QMutexLocker l(&j.lock);
    j.ops << op;
}

// One round: drafter 101 saves a header and a row through the data views'
// write path, changes the header's description and sends the request.
void TestServerLoss::round(int workstation, db::Database &d, int round)
{
    const QString marker = kMarker.arg(workstation).arg(round);
    const auto step = [&](Step s) {
        Op op;
        op.round = round;
        op.step = s;
        // Read before the database call. A phase read later could hide a disruption that had
        // already begun when the step started.
        op.began = m_phase.loadAcquire();
        return op;
    };
    // Records how the step went; true when it was saved.
    const auto finish = [&](Op &op, bool ok, const QString &error, const std::optional<db::DbError> &failure) {
        // Returns ok so that the caller can leave the round at once. A failed round is not tried
        // again: the next one has a new marker, so a header found twice under one marker was
        // doubled below this code, not by a retry here.
        op.ok = ok;
        if (!ok) {
            op.message = error;
            op.outcomeUnknown = failure && failure->isOutcomeUnknown();
        }
        record(workstation, op);
        return ok;
    };

    Op op = step(HeaderInsert);
    const rowkit::RowWriter::Target header{
        QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), QStringLiteral("tDarkhast_Insert"), {}, {}, {}};
    const rowkit::RowWriter::Result inserted =
        rowkit::RowWriter::insert(d, header,
                                  {{QStringLiteral("DarkhastSN"), key(u"0.101")},
                                   {QStringLiteral("DarkhastType"), 1},
                                   {QStringLiteral("TKhadamatID"), key(u"1.111")},
                                   {QStringLiteral("DepID"), key(u"1.101")},
                                   {QStringLiteral("Date"), m_today},
                                   {QStringLiteral("DarkhastKonandehID"), 101},
                                   {QStringLiteral("Vaziat"), int(requests::Drafting)},
                                   {QStringLiteral("Tozih"), marker}});
    if (!finish(op, inserted.ok, inserted.error, inserted.failure))
        return;
    // From here on the request is known by the key the insert returned. The 0.101 passed in is the
    // same in every round and identifies nothing.
    const QVariant request = inserted.key;

    op = step(RowInsert);
    const rowkit::RowWriter::Target rows{QStringLiteral("tDarkhastHa"),
                                         QStringLiteral("DarkhastHaSN"),
                                         QStringLiteral("tDarkhastHa_Insert"),
                                         {},
                                         {},
                                         {}};
    // The row hangs on the header just saved and uses the goods that initTestCase() found for this
    // group, so the row matches the header's kind.
    const rowkit::RowWriter::Result row =
        rowkit::RowWriter::insert(d, rows,
                                  {{QStringLiteral("DarkhastHaSN"), key(u"0.101")},
                                   {QStringLiteral("DarkhastID"), request},
                                   {QStringLiteral("GorooheKalaID"), key(u"11.101")},
                                   {QStringLiteral("KalaID"), m_goods},
                                   {QStringLiteral("Tedad"), QVariant::fromValue(Decimal::fromWhole(5))},
                                   {QStringLiteral("TedadTasvib"), QVariant::fromValue(Decimal::fromWhole(5))}});
    if (!finish(op, row.ok, row.error, row.failure))
        return;

    op = step(HeaderUpdate);
    const rowkit::RowWriter::Target own{QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), {}, {}, {}, {}};
    // The added plus sign lets the final check tell a header that was updated from one that was
    // merely inserted. The marker without it is handed over as the old value.
    const QVariantMap changed{{QStringLiteral("Tozih"), marker + u'+'}};
    const rowkit::RowWriter::Result updated =
        rowkit::RowWriter::update(d, own, request, changed, {{QStringLiteral("Tozih"), marker}}, changed);
    if (!finish(op, updated.ok, updated.error, updated.failure))
        return;

    op = step(StatusMove);
    // A successful move has to leave two traces, the new status and the sending date. The final
    // check reads both, so a move saved by half is noticed.
    const db::ProcedureResult moved = db::Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                                           {{QStringLiteral("DarkhastSN"), request},
                                                            {QStringLiteral("Date"), m_today},
                                                            {QStringLiteral("Vaziat"), int(requests::Sent)},
                                                            {QStringLiteral("OldVaziat"), int(requests::Drafting)}});
    // This is the last step, so nothing depends on the returned value. A failure is still
    // recorded.
    finish(op, moved.ok, moved.error, moved.failure);
    // A workstation's user takes a moment between two requests.
    QThread::msleep(5);
}

// Waits until every workstation, not just the group as a whole, has the wanted number of clean
// rounds in the phase. One that stays stuck makes this return false after 60 seconds.
bool TestServerLoss::waitForCleanRounds(int phase, int rounds)
{
    QDeadlineTimer deadline(60000);
    const auto done = [&] {
        for (const auto &j : m_journals)
            if (j->cleanRounds(phase) < rounds)
                return false;
        return true;
    };
    while (!done() && !deadline.hasExpired())
        QThread::msleep(20);
    // Asked once more, so that a round finished between the last look and the deadline still
    // counts.
    return done();
}

// Where each workstation is: its clean rounds since the last disruption and
// its last operation.
QString TestServerLoss::state()
{
    QStringList lines;
    for (size_t w = 0; w < m_journals.size(); ++w) {
        Journal &j = *m_journals.at(w);
        // Must come before the lock below: cleanRounds() takes the same mutex, which is not
        // recursive, and would otherwise wait for itself.
        const int clean = j.cleanRounds(m_phase.loadAcquire());
        QMutexLocker l(&j.lock);
        // A workstation that has recorded nothing yet is shown with the defaults of Op: round 0,
        // step 0, failed, no message.
        const Op last = j.ops.isEmpty() ? Op() : j.ops.last();
        lines << QStringLiteral("ws%1: %2 clean, %3 ops, last round %4 step %5 phases %6-%7 %8 %9")
                     .arg(w)
                     .arg(clean)
                     .arg(j.ops.size())
                     .arg(last.round)
                     .arg(int(last.step))
                     .arg(last.began)
                     .arg(last.ended)
                     .arg(last.ok ? QStringLiteral("ok") : QStringLiteral("failed"), last.message);
    }
    return lines.join(u'\n');
}

// Counts the lines gathered in m_log since initTestCase(), not those of the log file on disk.
int TestServerLoss::logLines(const QString &text)
{
    QMutexLocker l(&m_logLock);
    int n = 0;
    for (const QString &line : std::as_const(m_log))
        if (line.contains(text))
            ++n;
    return n;
}

void TestServerLoss::workstationsWorkOnAfterTheServerReturns()
{
    constexpr int kWorkstations = 10;
    const db::Session drafter{101, 23, Key::parse(u"1.111").value()};
    std::vector<std::unique_ptr<testsupport::Workstation>> stations;
    for (int w = 0; w < kWorkstations; ++w) {
        m_journals.push_back(std::make_unique<Journal>());
        stations.push_back(std::make_unique<testsupport::Workstation>(
            m_server, 1000000, [this, w, drafter](db::Database &d, int r, QString &) {
                // The session is set in round 0 and not again, so the rounds after a lost
                // connection run without the test logging the workstation in anew.
                if (r == 0)
                    d.setSession(drafter);
                round(w, d, r);
            }));
    }
    // Whatever the outcome, the workstations end before the test does.
    struct Stopper {
        // A failed QVERIFY returns from the function, and this destructor then ends the threads.
        // All are told to stop before the first wait, so they wind down together. It is declared
        // after stations and so runs before they are destroyed.
        std::vector<std::unique_ptr<testsupport::Workstation>> &stations;
        ~Stopper()
        {
            for (auto &s : stations)
                s->stop();
            for (auto &s : stations)
                s->wait(120000);
        }
    } stopper{stations};
    m_phase.storeRelease(Up);
    for (auto &s : stations)
        s->start();
    // Two full rounds each make sure that every workstation has a working connection to lose.
    QVERIFY2(waitForCleanRounds(Up, 2), qPrintable(state()));

    // The server restarts under them.
    m_phase.storeRelease(Restarting);
    QVERIFY2(m_cluster->restart(), qPrintable(m_cluster->error()));
    // Stored after restart() has returned. From now on a step must succeed even when it is the
    // first to use a connection that the restart broke, so the reopening has to happen within the
    // step.
    m_phase.storeRelease(Restarted);
    QVERIFY2(waitForCleanRounds(Restarted, 3),
             qPrintable(QStringLiteral("a workstation did not work again after the restart:\n") + state()));
    // Kept as the baseline for the second disruption. With 12 lines here, for example, at least 22
    // are needed after the sessions are ended.
    const int lostAtRestart = logLines(QStringLiteral("connection lost"));
    QVERIFY2(lostAtRestart >= kWorkstations, qPrintable(QString::number(lostAtRestart)));

    // Every session of the database is ended.
    m_phase.storeRelease(Ending);
    // Fewer ended sessions than workstations would mean that some connection was left untouched
    // and its recovery untested.
    QVERIFY(m_cluster->terminateSessions(m_server.database) >= kWorkstations);
    m_phase.storeRelease(Ended);
    QVERIFY2(waitForCleanRounds(Ended, 3),
             qPrintable(QStringLiteral("a workstation did not work again after its session was ended:\n") + state()));
    QVERIFY(logLines(QStringLiteral("connection lost")) >= lostAtRestart + kWorkstations);
    QVERIFY(logLines(QStringLiteral("connection reopened")) >= 2 * kWorkstations);

    for (auto &s : stations)
        s->stop();
    // Once every wait has succeeded no thread writes to the journals, and the database holds the
    // final state of each round.
    for (auto &s : stations) {
        QVERIFY(s->wait(120000));
        QVERIFY2(s->error.isEmpty(), qPrintable(s->error));
    }

    // What each operation left in the database.
    auto d = db::Database::open(m_server, QStringLiteral("Kelvandar"));
    // Grouping by DarkhastSN keeps two headers with one marker as two result rows, so a double
    // save stays visible. The LEFT JOIN keeps a header without rows, and COUNT of the joined key
    // gives 0 for it.
    const db::RecordSet stored = d->query(
        QStringLiteral("SELECT h.Tozih, h.Vaziat, h.DarkhastKonandehDate, COUNT(r.DarkhastHaSN) AS Rows"
                       " FROM tDarkhast h LEFT JOIN tDarkhastHa r ON r.DarkhastID = h.DarkhastSN"
                       " WHERE h.Tozih LIKE 'ws%' GROUP BY h.DarkhastSN, h.Tozih, h.Vaziat, h.DarkhastKonandehDate"));
    struct Stored {
        int headers = 0;
        qint64 rows = 0;
        bool described = false;
        int status = 0;
        QString sentDate;
    };
    QHash<QString, Stored> byMarker;
    for (int i = 0; i < stored.rowCount(); ++i) {
        // The plus sign is cut off, so ws3r7 and ws3r7+ fall under one marker. If a header were
        // saved twice and one copy updated, headers would be 2 and the check below would fail.
        QString tozih = stored.text(i, u"Tozih");
        const bool described = tozih.endsWith(u'+');
        if (described)
            tozih.chop(1);
        Stored &s = byMarker[tozih];
        ++s.headers;
        s.rows = stored.integer(i, u"Rows");
        s.described = described;
        s.status = int(stored.integer(i, u"Vaziat"));
        s.sentDate = stored.text(i, u"DarkhastKonandehDate");
    }

    int failures = 0;
    for (int w = 0; w < kWorkstations; ++w) {
        for (const Op &op : std::as_const(m_journals.at(w)->ops)) {
            const QString marker = kMarker.arg(w).arg(op.round);
            // A marker not found in the database gives a default Stored, with no headers and no
            // rows, which is what a failed header insert must leave behind.
            const Stored s = byMarker.value(marker);
            const QString where = QStringLiteral("%1 step %2: %3").arg(marker).arg(int(op.step)).arg(op.message);
            // Nothing saved twice.
            QVERIFY2(s.headers <= 1 && s.rows <= 1, qPrintable(where));
            if (!op.ok) {
                ++failures;
                // One clear Persian message, never the driver's words.
                QVERIFY2(hasPersian(op.message) && !hasLatin(op.message), qPrintable(where));
            }
            // A step that began and ended with the server there was saved.
            if ((op.began == Up || op.began == Restarted || op.began == Ended) && op.ended == op.began)
                QVERIFY2(op.ok, qPrintable(where));
            // When the connection broke so that nobody can tell whether the step was saved, either
            // state is right. The checks above, against double saves and for the Persian message,
            // have still been made.
            if (op.outcomeUnknown)
                continue;
            // Saved whole when it said so, not at all when it failed.
            switch (op.step) {
            // Comparing with the final state works for each step because no later step of the
            // round undoes what it saved: the update touches the description, the move the status
            // and date.
            case HeaderInsert: QVERIFY2(s.headers == (op.ok ? 1 : 0), qPrintable(where)); break;
            case RowInsert: QVERIFY2(s.rows == (op.ok ? 1 : 0), qPrintable(where)); break;
            case HeaderUpdate: QVERIFY2(s.described == op.ok, qPrintable(where)); break;
            case StatusMove:
                // Status and date are each compared with op.ok, so a failed move must have changed
                // neither.
                QVERIFY2((s.status == requests::Sent) == op.ok, qPrintable(where));
                QVERIFY2((s.sentDate == m_today) == op.ok, qPrintable(where));
                break;
            }
        }
    }
    // Reported but not checked: how many steps fall into a disruption depends on timing.
    qInfo("%d operations failed while the server was away", failures);
}

void TestServerLoss::loggingInAgainReplacesADeadMainConnection()
{
    ScriptedPrompts prompts;
    const QString password = testsupport::encodedPassword(QStringLiteral("101"), QStringLiteral("1234"));
    QVERIFY(mdlUserspj::Login(mdlUserspj::ApplicationNo, QStringLiteral("101"), password));
    QVERIFY(gMainConnection);
    // The name marks this connection object. A replacement does not carry it, while comparing
    // pointers could be misled by a reused address.
    gMainConnection->setObjectName(QStringLiteral("before the restart"));

    // Alive: logging in again keeps it.
    QVERIFY(mdlUserspj::Login(mdlUserspj::ApplicationNo, QStringLiteral("101"), password));
    QCOMPARE(gMainConnection->objectName(), QStringLiteral("before the restart"));

    QVERIFY2(m_cluster->restart(), qPrintable(m_cluster->error()));
    // The restart ended the server side of the connection while the object still exists, so a set
    // gMainConnection does not prove that it works. The login has to notice this and build a new
    // one.
    QVERIFY(mdlUserspj::Login(mdlUserspj::ApplicationNo, QStringLiteral("101"), password));
    QVERIFY(gMainConnection);
    QVERIFY(gMainConnection->objectName() != QStringLiteral("before the restart"));
    QVERIFY(gMainConnection->IsAlive());
    QCOMPARE(gMainConnection->Session().userId, 101);
    // The user sees nothing of the replacement: no prompt may have appeared in any of the three
    // logins.
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));
}

QWidget *TestServerLoss::openDraftingScreen(QMdiArea &area)
{
    // Opened as the menu opens it: from the event loop.
    QPointer<QWidget> screen;
    bool done = false;
    QTimer::singleShot(0, &area, [&] { screen = ScreenRegistry::open(QStringLiteral("mnuDarkhastMake"), &area); });
    // A timer of its own sets done, so the wait also ends when opening the screen leaves by an
    // exception. The result is then null, as it is when the screen has been deleted meanwhile.
    QTimer::singleShot(0, &area, [&] { done = true; });
    QDeadlineTimer deadline(30000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return screen.data();
}

void TestServerLoss::screenOpenedWhileTheServerIsDown()
{
    if (!gMainConnection)
        QSKIP("needs the login of the previous case");
    QMdiArea area;
    area.show();
    QVERIFY2(m_cluster->stop(), qPrintable(m_cluster->error()));
    {
        ScriptedPrompts prompts;
        // More answers than the one message expected. Further messages would be answered as well
        // and then fail the comparison of the texts, instead of leaving a prompt without an
        // answer.
        for (int i = 0; i < 10; ++i)
            prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!openDraftingScreen(area));
        // The user is told once, in Persian, that the server is not there.
        QVERIFY2(prompts.texts() == QStringList{db::DbError::noConnectionMessage(db::Engine::PostgreSQL)},
                 qPrintable(prompts.texts().join(QStringLiteral(" / "))));
        QVERIFY(logLines(QStringLiteral("not reopened")) > 0);
    }
    // The program goes on: the event loop still delivers.
    bool delivered = false;
    QTimer::singleShot(0, &area, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
    // The screen is not left half loaded.
    QTRY_VERIFY(area.subWindowList().isEmpty());

    // The same area and the same program go on with the server back. No new login is made, so
    // opening the screen has to recover the connection by itself and without a prompt.
    QVERIFY2(m_cluster->start(), qPrintable(m_cluster->error()));
    ScriptedPrompts prompts;
    auto *screen = qobject_cast<frmDarkhastStage *>(openDraftingScreen(area));
    QVERIFY(screen);
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u" / ")));
    // Rows in the view show that the screen really read from the database and did not merely open.
    QVERIFY(screen->DataViewTKhadamat->DataRows() > 0);
}

void TestServerLoss::failureReachingTheEventLoopIsShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    const QString unexpected = QStringLiteral("خطاي پيش بيني نشده اي رخ داد و اين كار ناتمام ماند");
    QTest::newRow("database error") << 0 << db::DbError::noConnectionMessage(db::Engine::PostgreSQL)
                                    << db::DbError::noConnectionMessage(db::Engine::PostgreSQL);
    // The user gets the general sentence, while the exception's own text goes to the log. The
    // expected text is how libstdc++ words the error of vector::at(), so this row depends on that
    // library.
    QTest::newRow("other exception") << 1 << unexpected << QStringLiteral("vector::_M_range_check");
}

void TestServerLoss::failureReachingTheEventLoopIsShown()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QObject host;
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    bool after = false;
    // Thrown from a timer, the exception leaves through the event delivery and not through this
    // function, so it is the application object that must catch it.
    QTimer::singleShot(0, &host, [kind] {
        if (kind == 0)
            throw db::DbError::connectionLost(db::Engine::PostgreSQL);
        std::vector<int> none;
        (void)none.at(3);
    });
    // Queued behind the throwing timer: it can set after only if the event loop outlived the
    // exception.
    QTimer::singleShot(0, &host, [&] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(prompts.texts(), QStringList{shown});
    QFile log(mdlTemplate::LogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(logged));
}

// The program's own application object delivers the events, as in the program.
int main(int argc, char **argv)
{
    // Takes the place of QTEST_MAIN, which would create a plain QApplication without the handling
    // that the last case checks. The two settings below are ones that QTEST_MAIN would make.
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestServerLoss test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_serverloss.moc"
