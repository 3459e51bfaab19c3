// Random sequences of the writes of invoices, petty cash and their
// documents, as the buyer, the accountant, the super user and a user without
// rights make them, with the warehouse receiving goods, cheque requests
// paying invoices and the accounting sending beside them; every invariant of
// the invoices is checked after every step, and the reports, prints and the
// evaluation are held against their oracles on the site each run leaves.

#include "support/AccountingSite.h"
#include "support/RandomWrites.h"
#include "support/writes/EdgeWrites.h"
#include "support/TestDb.h"
#include "support/reads/InvoiceReads.h"
#include "support/writes/InvoiceWrites.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

RandomRun invoiceRun()
{
    RandomRun run;
    run.subsystem = QStringLiteral("invoices");
    run.invariants = invoiceInvariants();
    using namespace invoicewrites;
    run.writes = purchaseWrites() + childWrites() + storeWrites() + pettyCashWrites() + unitPettyCashWrites()
        + recordWrites() + neighbourWrites() + correctionWrites() + edgeWrites() + rareWrites();
    run.writes << testsupport::writes::edgeWrite(QStringLiteral("invoices"))
               << testsupport::writes::edgeSweep(QStringLiteral("invoices"), 2);
    run.reads = invoiceReads();
    // The duty types whose rate a user changed during the run.
    run.prepare = [](db::Database &db) {
        db.exec(QStringLiteral("CREATE TABLE RunChangedDutyType (NoeAvarezSN NUMERIC(19,4) NOT NULL PRIMARY KEY)"));
    };
    return run;
}

} // namespace

class TestInvoiceInvariants : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The accounting sending logs in with the site's channel login.
        QVERIFY(useAccountingSite(m_dir.path()));
    }
    void cleanupTestCase() { leaveAccountingSite(); }

    void randomWrites_data() { addRandomRunRows(6, 80); }
    void randomWrites() { runRandomWritesRow(invoiceRun()); }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestInvoiceInvariants)
#include "tst_invoiceinvariants.moc"
