// The login: a refused password against an accepted one, each through the
// routine the login form calls when its OK is pressed, on the demo site. A
// refusal counts the failure and writes its log record; an acceptance opens
// the location's main connection and reads the user's rights. Nothing in a
// refusal may make it slower than an acceptance: its time tells an attacker
// nothing, and a user who mistyped waits no longer than one who did not.
// After each refusal its failure is forgotten (untimed), so that the user
// number never reaches its lock-out; after each acceptance the user's
// connections are closed as at a relogin (untimed).
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432 user=postgres"
// runs it on PostgreSQL (a database of its own, dropped afterwards).

#include "support/BigList.h"
#include "support/Compare.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kUser = QStringLiteral("101");

struct Site {
    std::unique_ptr<testsupport::TestDb> db;
    std::unique_ptr<db::Database> common;

    Site()
    {
        testsupport::isolateSettings(QStringLiteral("bench_login"));
        if (!mdlTemplate::CreateTemplate())
            qFatal("the system object was not made");
        db = std::make_unique<testsupport::TestDb>();
        if (!testsupport::writeStartInfo(*db))
            qFatal("StartInfo.ini was not written");
        common = db->open(QStringLiteral("Common"));
    }
    ~Site() { testsupport::removeStartInfo(); }
};

// Made on first use; removed before the application object goes.
std::unique_ptr<Site> g_site;

Site &site()
{
    if (!g_site)
        g_site = std::make_unique<Site>();
    return *g_site;
}

// Every connection of the login closed and its user forgotten, as before a
// workstation's next login.
void forgetLogin()
{
    testsupport::closeMainConnection();
    mdlKelvandar::CloseConnection(gCommonConnection);
    mdlKelvandar::CloseConnection(gSecurityConnection);
    gUserName.clear();
    gPassword.clear();
    gSystemLocationSN = Key();
}

void login(benchmark::State &state, const QString &password, bool accepted)
{
    Site &s = site();
    const QString text = testsupport::encodedPassword(kUser, password);
    for (auto _ : state) {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        const bool in = mdlUserspj::Login(mdlUserspj::ApplicationNo, kUser, text);
        state.PauseTiming();
        const QStringList shown = prompts.texts();
        forgetLogin();
        s.common->exec(QStringLiteral("DELETE FROM uLoginFailure"));
        state.ResumeTiming();
        if (in != accepted || shown.size() != (accepted ? 0 : 1)) {
            state.SkipWithError(qPrintable(QStringLiteral("the login did not end as expected: ") + shown.join(u" / ")));
            break;
        }
    }
}

void BM_Login_WrongPassword(benchmark::State &state)
{
    login(state, QStringLiteral("4321"), false);
}
void BM_Login_RightPassword(benchmark::State &state)
{
    login(state, QStringLiteral("1234"), true);
}
BENCHMARK(BM_Login_WrongPassword)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_Login_RightPassword)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::chooseServer();
    QApplication app(argc, argv);
    site();
    const int code = bench::runAndCompare(argc, argv, {{"BM_Login_WrongPassword", "BM_Login_RightPassword", 1.2}});
    g_site.reset();
    return code;
}
