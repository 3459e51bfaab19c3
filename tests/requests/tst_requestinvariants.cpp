// Random sequences of the writes of purchase requests and purchase requests
// made from warehouse-request rows, as the drafters, confirmers, approvers,
// the storekeeper who marks the requests from the warehouse delivered, the
// super user and users without rights make them; every invariant of the
// requests is checked after every step.

#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/TestDb.h"
#include "support/reads/RequestReads.h"
#include "support/writes/RequestHistory.h"
#include "support/writes/RequestWrites.h"

#include <QtTest>

using namespace testsupport;

namespace {

RandomRun requestRun()
{
    using namespace requestwrites;
    RandomRun run;
    run.subsystem = QStringLiteral("purchase requests");
    run.invariants = requestInvariants() + requestHistoryInvariants();
    run.writes = requestWrites({1, 5});
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("requests"))
               << testsupport::writes::edgeSweep(QStringLiteral("requests"), 2);
    run.writes << rowClosing({1, 2, 5}) << delivery() << purchaseStep() << rightsEdit({1, 5}) << followUp()
               << schedules() << exitPermits() << detailDeletes() << kindGoodsEdit() << allowedGoodsEdit();
    run.prepare = recordRequestHistory;
    run.reads = requestReads();
    return run;
}

} // namespace

class TestRequestInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(3, 60); }
    void randomWrites() { runRandomWritesRow(requestRun()); }
};

QTEST_GUILESS_MAIN(TestRequestInvariants)
#include "tst_requestinvariants.moc"
