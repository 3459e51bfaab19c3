// Random sequences of the writes of requests from the warehouse, transfer
// and production requests, their delivery marks, row closing and the
// registration of transfer permits, as the demo users make them and others
// try; every invariant of the requests and of the permits registered from
// them is checked after every step.

#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/TestDb.h"
#include "support/reads/RequestReads.h"
#include "support/writes/PermitWrites.h"
#include "support/writes/RequestHistory.h"
#include "support/writes/RequestWrites.h"

#include <QtTest>

using namespace testsupport;

namespace {

RandomRun warehouseRequestRun()
{
    using namespace requestwrites;
    RandomRun run;
    run.subsystem = QStringLiteral("warehouse, transfer and production requests");
    run.invariants = requestInvariants() + requestHistoryInvariants() + warehouseRequestInvariants()
        + warehouseRequestHistoryInvariants() + permitInvariants() + permitHistoryInvariants();
    run.writes = requestWrites({2, 3, 4});
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("warehouse_requests"))
               << testsupport::writes::edgeSweep(QStringLiteral("warehouse_requests"), 2);
    run.writes << rowClosing({2, 3, 4}) << delivery() << rightsEdit({2, 3, 4}) << permitwrites::transferRegistration()
               << allowedGoodsEdit() << exitPermits();
    run.prepare = recordRequestHistory;
    run.reads = warehouseRequestReads() + permitReads();
    return run;
}

} // namespace

class TestWarehouseRequestInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(3, 60); }
    void randomWrites() { runRandomWritesRow(warehouseRequestRun()); }
};

QTEST_GUILESS_MAIN(TestWarehouseRequestInvariants)
#include "tst_warehouserequestinvariants.moc"
