// A refused save carries its kind beside its message, set by the layer that
// refused it: a guard's or procedure's rule, a right the user lacks (or
// nobody logged in), a row or status changed since the screen read it, data
// another workstation holds. The header edit and the status move of a draft
// purchase request, as the request screen makes them.

#include "support/TestDb.h"

#include "db/Bind.h"
#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"
#include "db/ServerToday.h"

#include <QtTest>

using namespace db;

Q_DECLARE_METATYPE(db::RefusalKind)

namespace {

const int kNobody = 0, kDrafter = 101, kWithoutRights = 107, kSuperUser = 55;
const Key kLocation = Key::parse(u"1.111").value();

using db::kv;

struct Refused {
    bool ok = false;
    QString error;
    RefusalKind kind = RefusalKind::Rule;
};

enum class Save {
    HeaderEdit,         // Tozih, as read
    HeaderEditStale,    // Tozih, read before another workstation changed it
    TypeChanged,        // DarkhastType of a saved request
    Send,               // 5 -> 1, shown at 5
    SendShownAt1,       // 5 -> 1, shown at 1
    UnknownStatus,      // 5 -> 99
    SendAsAnother,      // 5 -> 1, passing another user's number
};

Refused save(Database &d, Save what, Key request)
{
    const rowkit::RowWriter::Target header{QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), {}, {}, {}, {}};
    const QVariant tozih = d.scalar(QStringLiteral("SELECT Tozih FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)});
    const auto written = [](const rowkit::RowWriter::Result &r) { return Refused{r.ok, r.error, r.kind}; };
    const auto called = [](const ProcedureResult &r) { return Refused{r.ok, r.error, r.kind}; };
    const auto move = [&](int user, int to, int shown) {
        return called(Procedures::callPositional(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                                 {kv(request), user, db::clockToday(), to, shown, QString()}));
    };
    const int user = d.session().userId;
    switch (what) {
    case Save::HeaderEdit:
    case Save::HeaderEditStale:
        return written(rowkit::RowWriter::update(
            d, header, kv(request), {{QStringLiteral("Tozih"), QStringLiteral("فوري")}},
            {{QStringLiteral("Tozih"), what == Save::HeaderEdit ? tozih : QVariant(QStringLiteral("خوانده پيش از اين"))}},
            {}));
    case Save::TypeChanged: {
        const QVariant type = d.scalar(QStringLiteral("SELECT DarkhastType FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)});
        return written(rowkit::RowWriter::update(d, header, kv(request), {{QStringLiteral("DarkhastType"), 9}},
                                                 {{QStringLiteral("DarkhastType"), type}}, {}));
    }
    case Save::Send: return move(user, 1, 5);
    case Save::SendShownAt1: return move(user, 1, 1);
    case Save::UnknownStatus: return move(user, 99, 5);
    case Save::SendAsAnother: return move(kWithoutRights, 1, 5);
    }
    return {};
}

} // namespace

class TestRefusalKinds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_site = std::make_unique<testsupport::TestDb>();
        Database &main = m_site->main();
        // A draft of the drafter's with rows, as the demo has them.
        const RecordSet draft = main.query(QStringLiteral(
            "SELECT d.DarkhastSN FROM tDarkhast d WHERE d.Vaziat = 5 AND d.DarkhastType = 1 AND d.IUserid = ?"
            " AND EXISTS (SELECT 1 FROM tDarkhastHa h WHERE h.DarkhastID = d.DarkhastSN) ORDER BY d.DarkhastSN"),
            {kDrafter});
        QVERIFY(!draft.isEmpty());
        m_request = draft.key(0, u"DarkhastSN");
    }

    void kindOfTheRefusal_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("held");            // another workstation holds the request meanwhile
        QTest::addColumn<RefusalKind>("kind");

        const auto row = [](const char *name, Save what, int user, bool held, RefusalKind kind) {
            QTest::newRow(name) << int(what) << user << held << kind;
        };
        // The guard's and the procedure's rules.
        row("header guard: the type of a saved request", Save::TypeChanged, kDrafter, false, RefusalKind::Rule);
        row("status procedure: a move the table has not", Save::UnknownStatus, kDrafter, false, RefusalKind::Rule);
        // Rights.
        row("header guard: nobody logged in", Save::HeaderEdit, kNobody, false, RefusalKind::Right);
        row("status procedure: nobody logged in", Save::Send, kNobody, false, RefusalKind::Right);
        row("status procedure: a user without the role", Save::Send, kWithoutRights, false, RefusalKind::Right);
        row("status procedure: another user's number", Save::SendAsAnother, kDrafter, false, RefusalKind::Right);
        // What the screen read is no longer stored.
        row("row writer: the header changed since read", Save::HeaderEditStale, kDrafter, false, RefusalKind::Stale);
        row("status procedure: the status shown is not stored", Save::SendShownAt1, kDrafter, false, RefusalKind::Stale);
        // Held by another workstation past the wait.
        row("row writer: the header held elsewhere", Save::HeaderEdit, kDrafter, true, RefusalKind::Lock);
        row("status procedure: the header held elsewhere", Save::Send, kDrafter, true, RefusalKind::Lock);
    }

    void kindOfTheRefusal()
    {
        QFETCH(int, what);
        QFETCH(int, user);
        QFETCH(bool, held);
        QFETCH(RefusalKind, kind);
        // The drafter's workstation waits one second for what others hold.
        ServerInfo patient = m_site->server();
        patient.lockWaitSeconds = 1;
        auto d = Database::open(patient, QStringLiteral("Kelvandar"));
        d->setSession(user == kNobody ? Session{} : Session{user, 23, kLocation});
        auto holder = m_site->open();
        if (held) {
            holder->setSession(Session{kSuperUser, 23, kLocation});
            holder->begin();
            holder->exec(QStringLiteral("UPDATE tDarkhast SET Sharh = Sharh WHERE DarkhastSN = ?"), {kv(m_request)});
        }
        const Refused r = save(*d, Save(what), m_request);
        if (held)
            holder->rollback();
        QVERIFY2(!r.ok, "the save was made");
        QVERIFY(!r.error.trimmed().isEmpty());
        QCOMPARE(int(r.kind), int(kind));
        // Nothing of it stored: still the drafter's draft.
        QCOMPARE(m_site->main().scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {kv(m_request)}).toInt(), 5);
    }

private:
    std::unique_ptr<testsupport::TestDb> m_site;
    Key m_request;
};

QTEST_GUILESS_MAIN(TestRefusalKinds)
#include "tst_refusalkinds.moc"
