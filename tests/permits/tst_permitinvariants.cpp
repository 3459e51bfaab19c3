// Random sequences of the writes of transfer and trust-delivery permits, of
// the transfer requests they are drafted from and of the purchase permits
// of orders, as the demo users make them and others try; every invariant of
// the permits and requests is checked after every step.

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

RandomRun permitRun()
{
    using namespace requestwrites;
    RandomRun run;
    run.subsystem = QStringLiteral("warehouse permits");
    run.invariants = permitInvariants() + permitHistoryInvariants() + requestInvariants() + requestHistoryInvariants();
    run.writes = permitwrites::permitWrites();
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("permits"))
               << testsupport::writes::edgeSweep(QStringLiteral("permits"), 2);
    run.writes << requestWrites({3}) << rowClosing({3}) << rightsEdit({3, 8, 9});
    run.prepare = recordRequestHistory;
    run.reads = permitReads() + warehouseRequestReads();
    return run;
}

} // namespace

class TestPermitInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(3, 60); }
    void randomWrites() { runRandomWritesRow(permitRun()); }
};

QTEST_GUILESS_MAIN(TestPermitInvariants)
#include "tst_permitinvariants.moc"
