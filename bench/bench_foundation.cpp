// The foundation's heavy paths, each against a reference doing the same work
// more plainly:
//   CreateDemoSite  a new site: the schema loaded and the demo data written,
//                   against the same SQL statements, in the same order and
//                   transactions, replayed straight through SQLite (every
//                   statement the first creation ran, recorded from the
//                   engine; goal: the loader and the demo code cost at most
//                   as much again as the engine's own work);
//   InsertWithKey   a row inserted with its key taken from the counter
//                   table, against a prepared insert of a row whose key the
//                   caller knows (each in its own transaction; goal: the
//                   counter at most doubles an insert);
//   JalaliRoundTrip a Jalali date to its day number and back, against Qt's
//                   Jalali calendar doing the same (goal: not slower).
// Each pair ends with its time ratio.

#include "support/Compare.h"

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/SchemaLoader.h"

#include <QCalendar>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>

namespace {

db::ServerInfo sqliteIn(const QString &folder)
{
    db::ServerInfo s;
    s.engine = db::Engine::SQLite;
    s.folder = folder;
    return s;
}

void createDemoSite(const QString &folder)
{
    const db::ServerInfo s = sqliteIn(folder);
    db::SchemaLoader::upgrade(s);
    auto d = db::Database::open(s, QStringLiteral("Kelvandar"));
    db::DemoData::apply(*d, true);
}

// ------------------------------------------------ the statements recorded

// Every statement any SQLite connection of the process runs while recording
// is on, as the engine ran it (values in place), with the connection's
// number.
struct Statement {
    int connection;
    QByteArray sql;
};

struct Recording {
    QList<Statement> statements;
    QList<QByteArray> mainFiles; // per connection, the file name of its main database
};

QMutex g_recordLock;
bool g_recording = false;
Recording g_recorded;
std::map<sqlite3 *, int> g_connections;

int onStatement(unsigned type, void *, void *p, void *x)
{
    if (type != SQLITE_TRACE_STMT)
        return 0;
    // A trigger's start is told by its name as a comment, with the statement
    // that fired it: its statements run inside that statement's replay.
    if (x && qstrncmp(static_cast<const char *>(x), "--", 2) == 0)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(p);
    QMutexLocker lock(&g_recordLock);
    if (!g_recording)
        return 0;
    char *expanded = sqlite3_expanded_sql(stmt);
    const QByteArray sql = expanded ? QByteArray(expanded) : QByteArray(sqlite3_sql(stmt));
    sqlite3_free(expanded);
    sqlite3 *db = sqlite3_db_handle(stmt);
    auto it = g_connections.find(db);
    if (it == g_connections.end()) {
        it = g_connections.emplace(db, int(g_recorded.mainFiles.size())).first;
        const char *file = sqlite3_db_filename(db, "main");
        g_recorded.mainFiles.append(QFileInfo(QString::fromUtf8(file ? file : "")).fileName().toUtf8());
    }
    g_recorded.statements.append({it->second, sql});
    return 0;
}

int traceNewConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    {
        // A new connection may open at the address of one closed before: it
        // is a connection of its own, numbered at its first statement.
        QMutexLocker lock(&g_recordLock);
        g_connections.erase(db);
    }
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, nullptr);
    return SQLITE_OK;
}

// What making a site ran, from a site made in `folder` with recording on.
Recording recordSiteCreation(const QString &folder)
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
    {
        QMutexLocker lock(&g_recordLock);
        g_recorded = {};
        g_connections.clear();
        g_recording = true;
    }
    createDemoSite(folder);
    QMutexLocker lock(&g_recordLock);
    g_recording = false;
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceNewConnection));
    return g_recorded;
}

// Runs the recorded statements on connections of their own in `folder`,
// each opened on its main database's file; the recorded `fromFolder` in a
// statement (the attached files) becomes `folder`.
bool replay(const Recording &recorded, const QString &fromFolder, const QString &folder, std::string *error)
{
    std::map<int, sqlite3 *> open;
    const QByteArray from = fromFolder.toUtf8();
    const QByteArray to = folder.toUtf8();
    bool ok = true;
    for (const Statement &s : recorded.statements) {
        sqlite3 *&db = open[s.connection];
        const QByteArray main = QDir(folder).filePath(QString::fromUtf8(recorded.mainFiles.at(s.connection))).toUtf8();
        if (!db
            && sqlite3_open_v2(main.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                               nullptr)
                != SQLITE_OK) {
            *error = "a connection did not open";
            ok = false;
            break;
        }
        QByteArray sql = s.sql;
        sql.replace(from, to);
        char *message = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            *error = std::string(message ? message : "?") + ": " + sql.left(200).toStdString();
            sqlite3_free(message);
            ok = false;
            break;
        }
    }
    for (auto &[n, db] : open)
        sqlite3_close_v2(db);
    return ok;
}

void BM_CreateDemoSite(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        createDemoSite(dir.path());
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDemoSite)->Unit(benchmark::kMillisecond)->MinTime(1.67)->Repetitions(bench::kInterleavedRepetitions);

void BM_CreateDemoSite_Replay(benchmark::State &state)
{
    QTemporaryDir recordedIn;
    const Recording recorded = recordSiteCreation(recordedIn.path());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        std::string error;
        if (!replay(recorded, recordedIn.path(), dir.path(), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
    state.counters["statements"] = double(recorded.statements.size());
}
BENCHMARK(BM_CreateDemoSite_Replay)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.67)
    ->Repetitions(bench::kInterleavedRepetitions);

// ------------------------------------------------------ keys on inserts

struct KeySite {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    KeySite()
    {
        const db::ServerInfo s = sqliteIn(dir.path());
        db::SchemaLoader::upgrade(s);
        db = db::Database::open(s, QStringLiteral("Kelvandar"));
        db->exec(QStringLiteral("CREATE TABLE tBench (BenchSN NUMERIC(19,4) PRIMARY KEY, Sharh VARCHAR(50))"));
    }
};

void BM_InsertWithKey(benchmark::State &state)
{
    KeySite site;
    const Key frac = Key::parse(u"0.101").value();
    for (auto _ : state)
        db::Keys::insert(*site.db, QStringLiteral("tBench"), QStringLiteral("BenchSN"), frac,
                         {{QStringLiteral("Sharh"), QStringLiteral("رديف")}});
}
BENCHMARK(BM_InsertWithKey)->MinTime(0.67)->Repetitions(bench::kInterleavedRepetitions);

void BM_InsertWithKey_Plain(benchmark::State &state)
{
    KeySite site;
    db::Database &d = *site.db;
    QSqlQuery q(d.handle());
    q.prepare(QStringLiteral("INSERT INTO tBench (BenchSN, Sharh) VALUES (?, ?)"));
    qint64 serial = 0;
    for (auto _ : state) {
        d.begin();
        q.addBindValue(d.toSqlValue(QVariant::fromValue(Key::compose(++serial, Key::parse(u"0.101").value()))));
        q.addBindValue(QStringLiteral("رديف"));
        if (!q.exec()) {
            state.SkipWithError("insert failed");
            break;
        }
        d.commit();
    }
}
BENCHMARK(BM_InsertWithKey_Plain)->MinTime(0.67)->Repetitions(bench::kInterleavedRepetitions);

// ------------------------------------------------------ Jalali dates

constexpr int kJalaliDays = 73000;

void BM_JalaliRoundTrip(benchmark::State &state)
{
    const int start = jalali::dayNumber(1300, 1, 1);
    int n = start;
    for (auto _ : state) {
        const jalali::JDate j = jalali::fromDayNumber(n);
        benchmark::DoNotOptimize(jalali::dayNumber(j.year, j.month, j.day));
        if (++n > start + kJalaliDays)
            n = start;
    }
}
BENCHMARK(BM_JalaliRoundTrip)->MinTime(0.33)->Repetitions(bench::kInterleavedRepetitions);

void BM_JalaliRoundTrip_QCalendar(benchmark::State &state)
{
    const QCalendar calendar(QCalendar::System::Jalali);
    const qint64 start = calendar.dateFromParts(1300, 1, 1).toJulianDay();
    qint64 n = start;
    for (auto _ : state) {
        const QCalendar::YearMonthDay parts = calendar.partsFromDate(QDate::fromJulianDay(n));
        benchmark::DoNotOptimize(calendar.dateFromParts(parts.year, parts.month, parts.day).toJulianDay());
        if (++n > start + kJalaliDays)
            n = start;
    }
}
BENCHMARK(BM_JalaliRoundTrip_QCalendar)->MinTime(0.33)->Repetitions(bench::kInterleavedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runAndCompare(argc, argv,
                                {{"BM_CreateDemoSite", "BM_CreateDemoSite_Replay", 2.0},
                                 {"BM_InsertWithKey", "BM_InsertWithKey_Plain", 2.0},
                                 {"BM_JalaliRoundTrip", "BM_JalaliRoundTrip_QCalendar", 1.0}});
}
