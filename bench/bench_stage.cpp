// Moving through a long request list: the drafting screen of purchase
// requests, logged in as the drafter of 10,000 requests of one kind with 5
// rows each, its list tab showing. "Next" (the navigation bar's command, which
// shows the next request's header and rows and repaints the list) with every
// request of the list loaded, against the same with only the first screenful
// loaded. Both move over the first requests: after 20 moves the list goes back
// to its first request, untimed. The pair ends with its time ratio.
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432 user=postgres"
// runs it on PostgreSQL (a database of its own, dropped afterwards).

#include "support/BigList.h"
#include "support/Compare.h"

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Key.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/RowModel.h"
#include "requests/screens/frmDarkhastMake.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRequests = 10000;
constexpr int kRowsPerRequest = 5;
constexpr int kMovesBeforeFirst = 20;
constexpr int kDrafter = 101;

QVariant key(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The drafter's requests: drafts of kind 1.111 in department 1.101 dated
// today, keys and numbers clear of the demo data's, and their rows of goods
// group 11.101, each written by one statement.
void addRequests(testsupport::TestDb &site)
{
    db::Database &d = site.main();
    const bool pg = site.isPostgres();
    const QString today = mdlTemplate::ShamsiDate(os::Clock::today(), 0);
    const QString requests =
        pg ? QStringLiteral(" FROM generate_series(1, %1) AS n(i)").arg(kRequests) : QStringLiteral(" FROM n");
    const QString series = pg ? QString()
                              : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                               " WHERE i < %1) ")
                                    .arg(kRequests);
    d.exec(series
               + QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID,"
                                " Date, DarkhastKonandehID, Vaziat) SELECT 500000 + i + 0.101, 9500000 + i, 1, ?, ?,"
                                " ?, ?, 5")
               + requests,
           {key(u"1.111"), key(u"1.101"), today, kDrafter});
    const QString rows = pg
        ? QStringLiteral(" FROM generate_series(1, %1) AS n(i) CROSS JOIN generate_series(1, %2) AS r(j)")
              .arg(kRequests)
              .arg(kRowsPerRequest)
        : QStringLiteral(" FROM n CROSS JOIN r");
    const QString rowSeries = pg ? QString()
                                 : series.chopped(1)
            + QStringLiteral(", r(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM r WHERE j < %1) ").arg(kRowsPerRequest);
    d.exec(rowSeries
               + QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, Tedad,"
                                " TedadTasvib) SELECT (500000 + i) * 10 + j + 0.101, 500000 + i + 0.101, j, ?,"
                                " 10 * j, 10 * j")
               + rows,
           {key(u"11.101")});
}

struct Site {
    std::unique_ptr<testsupport::TestDb> db;

    Site()
    {
        testsupport::isolateSettings(QStringLiteral("bench_stage"));
        if (!mdlTemplate::CreateTemplate())
            qFatal("the system object was not made");
        db = std::make_unique<testsupport::TestDb>();
        if (!testsupport::writeStartInfo(*db))
            qFatal("StartInfo.ini was not written");
        addRequests(*db);
        testsupport::ScriptedPrompts prompts;
        const QString user = QString::number(kDrafter);
        if (!mdlUserspj::Login(mdlUserspj::ApplicationNo, user,
                               testsupport::encodedPassword(user, QStringLiteral("1234"))))
            qFatal("login failed: %s", qPrintable(prompts.texts().join(u" / ")));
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

// The drafting screen at the requests of the benchmark's kind, list tab
// showing, the first request current.
std::unique_ptr<frmDarkhastMake> openScreen()
{
    site();
    auto form = std::make_unique<frmDarkhastMake>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(1400, 900);
    form->show();
    QCoreApplication::processEvents();
    CXDataView *kinds = form->DataViewTKhadamat;
    const int kindRow = kinds->GetKeyRow(key(u"1.111"));
    if (kindRow < 0)
        qFatal("the requests' kind is not listed");
    kinds->Grid()->SetRow(kindRow);
    form->sstParent->setCurrentIndex(1);
    form->DataViewDarkhast->RunCommand(rowkit::cmdFirst);
    QCoreApplication::processEvents();
    return form;
}

void nextRequest(benchmark::State &state, bool allLoaded)
{
    std::unique_ptr<frmDarkhastMake> form = openScreen();
    CXDataView *list = form->DataViewDarkhast;
    if (allLoaded) {
        // Every row read, as after the user went through the whole list.
        list->DataView()->model()->fetchAll();
        list->RunCommand(rowkit::cmdLast);
        list->RunCommand(rowkit::cmdFirst);
        QCoreApplication::processEvents();
    }
    // Rows read from the engine: a list that counts its rows at its open
    // holds them all from the start, unread until shown.
    const rowkit::RowModel *model = list->DataView()->model();
    const auto rowsRead = [model] { return model->dataRows() - model->unreadRows(); };
    const int loaded = rowsRead();
    if (allLoaded ? loaded < kRequests : loaded >= kRequests)
        state.SkipWithError("the list did not load as asked");
    for (auto _ : state) {
        if (list->CurrentRow() >= kMovesBeforeFirst) {
            state.PauseTiming();
            list->RunCommand(rowkit::cmdFirst);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const int before = list->CurrentRow();
        list->RunCommand(rowkit::cmdNext);
        QCoreApplication::processEvents();
        if (list->CurrentRow() != before + 1) {
            state.SkipWithError("the next request did not become current");
            break;
        }
    }
    state.counters["loaded_requests"] = rowsRead();
    form->sstParent->setCurrentIndex(0);
}

void BM_NextRequest_AllLoaded(benchmark::State &state)
{
    nextRequest(state, true);
}
void BM_NextRequest_OneScreenful(benchmark::State &state)
{
    nextRequest(state, false);
}
BENCHMARK(BM_NextRequest_AllLoaded)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);
BENCHMARK(BM_NextRequest_OneScreenful)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.67)
    ->Repetitions(bench::kInterleavedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::chooseServer();
    QApplication app(argc, argv);
    site();
    const int code =
        bench::runAndCompare(argc, argv, {{"BM_NextRequest_AllLoaded", "BM_NextRequest_OneScreenful", 1.5}});
    g_site.reset();
    return code;
}
