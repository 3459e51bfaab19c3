// Random sequences of the writes of purchase orders and contractor
// documents, as the buyers, management, the super user and users without
// rights make them, with the request side approving rows and purchase
// invoices taking order lines beside them; every invariant of orders is
// checked after every step, and the reports, the order picker and the
// printed documents are held against their oracles on the site each
// sequence leaves.

#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/reads/OrderReads.h"
#include "support/writes/OrderWrites.h"

#include <QtTest>

using namespace testsupport;

namespace {

RandomRun orderRun()
{
    RandomRun run;
    run.subsystem = QStringLiteral("purchase orders");
    run.invariants = orderInvariants();
    run.writes = orderwrites::all();
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("orders"))
               << testsupport::writes::edgeSweep(QStringLiteral("orders"));
    run.prepare = orderwrites::pastTheDemoKeys;
    run.reads = orderreads::all();
    return run;
}

// The same with the rare writes weighed in: the deletes of open rows, rows
// entered by mistake and deleted, an order bought at another site.
RandomRun deletesRun()
{
    RandomRun run = orderRun();
    run.writes << orderwrites::openRowDeletes();
    return run;
}

} // namespace

class TestOrderInvariants : public QObject {
    Q_OBJECT

private slots:
    void randomWrites_data() { addRandomRunRows(6, 100); }
    void randomWrites() { runRandomWritesRow(orderRun()); }
    void openRowsDeleted_data() { addRandomRunRows(2, 100); }
    void openRowsDeleted() { runRandomWritesRow(deletesRun()); }
};

QTEST_GUILESS_MAIN(TestOrderInvariants)
#include "tst_orderinvariants.moc"
