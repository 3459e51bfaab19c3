// A save that meets a document another workstation is changing: it waits
// the site's lock wait at most, then tells the user that another workstation
// (naming its user where the server can tell) is changing the same data,
// with nothing of it saved; once the other workstation is done, the same
// save goes through. The drafter's header edit, status move and new row of
// his draft purchase request, while the super user holds the request, or a
// program outside this one does; a third workstation writing something else
// meanwhile is never named.

#include "support/TestDb.h"
#include "support/Workstation.h"
#include "support/TestTables.h"

#include "db/Bind.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "platform/rowkit/RowWriter.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace db;

namespace {

const bool testTables = testsupport::declareTestTables({"tTestElsewhere"});

const int kDrafter = 101, kConfirmer = 102, kSuperUser = 55;
const Key kLocation = Key::parse(u"1.111").value();

enum class Save { HeaderEdit, StatusMove, NewRow };

// The save as the request screen makes it; empty when it was done.
QString save(Database &d, Save what, Key request, const db::RecordSet &row)
{
    d.setSession(Session{kDrafter, 23, kLocation});
    switch (what) {
    case Save::HeaderEdit: {
        const rowkit::RowWriter::Target header{
            QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), {}, {}, {}, {}};
        const QVariant before =
            d.scalar(QStringLiteral("SELECT Tozih FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)});
        const auto r =
            rowkit::RowWriter::update(d, header, kv(request), {{QStringLiteral("Tozih"), QStringLiteral("فوري")}},
                                      {{QStringLiteral("Tozih"), before}}, {});
        return r.ok ? QString() : r.error;
    }
    case Save::StatusMove: {
        const ProcedureResult r =
            Procedures::callPositional(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                       {kv(request), kDrafter, db::clockToday(), 1, 5, QString()});
        return r.ok ? QString() : r.error;
    }
    case Save::NewRow: {
        const rowkit::RowWriter::Target rows{QStringLiteral("tDarkhastHa"),
                                             QStringLiteral("DarkhastHaSN"),
                                             QStringLiteral("tDarkhastHa_Insert"),
                                             {},
                                             {},
                                             {}};
        const auto r = rowkit::RowWriter::insert(d, rows,
                                                 {{QStringLiteral("DarkhastHaSN"), kv(Key::parse(u"0.101").value())},
                                                  {QStringLiteral("DarkhastID"), kv(request)},
                                                  {QStringLiteral("GorooheKalaID"), row.value(0, u"GorooheKalaID")},
                                                  {QStringLiteral("KalaID"), row.value(0, u"KalaID")},
                                                  {QStringLiteral("Tedad"), QVariant::fromValue(Decimal(7))},
                                                  {QStringLiteral("TedadTasvib"), QVariant::fromValue(Decimal(7))}});
        return r.ok ? QString() : r.error;
    }
    }
    return {};
}

// Whether the save is in the database.
bool saved(Database &d, Save what, Key request)
{
    switch (what) {
    case Save::HeaderEdit:
        return d.scalar(QStringLiteral("SELECT Tozih FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)}).toString()
            == QStringLiteral("فوري");
    case Save::StatusMove:
        return d.scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)}).toInt()
            == 1;
    case Save::NewRow:
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastID = ? AND Tedad = 7"),
                        {kv(request)})
                   .toInt()
            > 0;
    }
    return false;
}

} // namespace

class TestHeldWrites : public QObject {
    Q_OBJECT

private slots:
    void heldDocument_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<bool>("outside"); // the holder is a program outside this one
        QTest::addColumn<bool>("third");   // a third workstation writes something else meanwhile
        const std::pair<const char *, Save> saves[] = {
            {"header edit", Save::HeaderEdit}, {"status move", Save::StatusMove}, {"row added", Save::NewRow}};
        for (const auto &[name, what] : saves) {
            QTest::addRow("%s", name) << int(what) << false << false;
            QTest::addRow("%s, a third workstation writing", name) << int(what) << false << true;
            QTest::addRow("%s, held outside the program, a third workstation writing", name)
                << int(what) << true << true;
        }
    }

    void heldDocument()
    {
        QFETCH(int, what);
        QFETCH(bool, outside);
        QFETCH(bool, third);
        const Save kind = Save(what);
        testsupport::TestDb site;
        Database &main = site.main();
        // A draft of the drafter's with rows, as the demo has them.
        const db::RecordSet draft = main.query(
            QStringLiteral(
                "SELECT d.DarkhastSN FROM tDarkhast d WHERE d.Vaziat = 5 AND d.DarkhastType = 1 AND d.IUserid = ?"
                " AND EXISTS (SELECT 1 FROM tDarkhastHa h WHERE h.DarkhastID = d.DarkhastSN) ORDER BY d.DarkhastSN"),
            {kDrafter});
        QVERIFY(!draft.isEmpty());
        const Key request = draft.key(0, u"DarkhastSN");
        const db::RecordSet row = main.query(
            QStringLiteral("SELECT GorooheKalaID, KalaID FROM tDarkhastHa WHERE DarkhastID = ? ORDER BY DarkhastHaSN"),
            {kv(request)});

        if ((outside || third) && !site.isPostgres())
            QSKIP("SQLite writes one transaction at a time, and knows no program");

        // The drafter's workstation waits one second for what others hold.
        db::ServerInfo patient = site.server();
        patient.lockWaitSeconds = 1;

        // The super user's workstation, or a program outside this one, holds
        // the request in an open transaction.
        auto holder = site.open();
        holder->setSession(Session{kSuperUser, 23, kLocation});
        if (outside)
            holder->exec(QStringLiteral("SELECT set_config('application_name', 'psql', false)"));
        holder->begin();
        holder->exec(QStringLiteral("UPDATE tDarkhast SET Sharh = Sharh WHERE DarkhastSN = ?"), {kv(request)});
        // The confirmer's workstation is saving something else.
        std::unique_ptr<Database> other;
        if (third) {
            main.exec(QStringLiteral("CREATE TABLE tTestElsewhere (Mark INTEGER NOT NULL)"));
            other = site.open();
            other->setSession(Session{kConfirmer, 23, kLocation});
            other->begin();
            other->exec(QStringLiteral("INSERT INTO tTestElsewhere (Mark) VALUES (1)"));
        }

        QString told;
        qint64 waited = -1;
        testsupport::Workstation drafter(patient, 1, [&](Database &d, int, QString &) {
            QElapsedTimer clock;
            clock.start();
            told = save(d, kind, request, row);
            waited = clock.elapsed();
        });
        drafter.start();
        // A save that waits without end is a fault: the holder lets go
        // after a generous while so that the test ends either way.
        const bool ended = drafter.wait(20000);
        holder->rollback();
        if (other)
            other->rollback();
        drafter.wait();
        QVERIFY2(ended, "the save waited without limit for the other workstation");
        QVERIFY2(drafter.error.isEmpty(), qPrintable(drafter.error));
        QVERIFY2(waited >= 900, "the save gave up before its wait");
        // The wait it promises, give or take a loaded machine's while.
        QVERIFY2(waited < 1000 * patient.lockWaitSeconds + 3000, qPrintable(QString::number(waited)));
        // The holder is named when he is a user of the program; a program
        // outside it is nobody's, and the third workstation is not to blame.
        const QString expected = site.isPostgres() && !outside
            ? DbError::heldElsewhereMessage(QStringLiteral("مدير سيستم"))
            : DbError::heldElsewhereMessage();
        QCOMPARE(told, expected);
        QVERIFY(!saved(main, kind, request));

        // The other workstation is done: the same save goes through.
        auto again = Database::open(patient, QStringLiteral("Kelvandar"));
        const QString second = save(*again, kind, request, row);
        QVERIFY2(second.isEmpty(), qPrintable(second));
        QVERIFY(saved(main, kind, request));
    }
};

QTEST_GUILESS_MAIN(TestHeldWrites)
#include "tst_heldwrites.moc"
