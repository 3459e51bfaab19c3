// The payment documents of cheque requests below their screen, on the
// demo's requests of the injection-moulding contractor: the lines
// CheckFinDoc gives and the preview reads at any status; the sending by
// status shown and stored, right, channel class, a second sending, an
// account the accounting side does not know; a channel that fails in its
// set-up or half-way through a posting, leaving nothing behind; and two
// workstations sending the document and moving the request at once.

#include "support/AccountingSite.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "payments/ChequeRequestDocument.h"
#include "payments/ChequeTreasury.h"
#include "platform/accounting/ChannelSetup.h"
#include "reports/FinanceDocExportModule.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
namespace document = payments::cheques::document;

namespace {

QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
Session sessionOf(int user)
{
    return Session{user, 23, Key::parse(u"1.111").value()};
}

// The demo's requests: 410 confirmed, not yet posted; 360 a draft with a
// deduction; 363 void.
const QString kReady = QStringLiteral("7401.101"), kDraft = QStringLiteral("64001.101"),
              kVoid = QStringLiteral("64004.101");
const QString kSupplier = QStringLiteral("8.101");

} // namespace

class TestChequeDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void documentLines_data();
    void documentLines();
    void issue_data();
    void issue();
    void channelFails_data();
    void channelFails();
    void racesStatusMoves_data();
    void racesStatusMoves();

private:
    void issueCase();
    Database &db() { return m_db->main(); }
    void unpost(const QString &request);
    int documentsOf(const QString &request);
    int allDocuments()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad")).toInt();
    }
    QStringList problems();
    QString supplierName()
    {
        return db()
            .scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {kv(kSupplier)})
            .toString()
            .trimmed();
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    QTemporaryDir m_dir;
};

void TestChequeDocuments::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(testsupport::useAccountingSite(m_dir.path()));
    m_db = std::make_unique<testsupport::TestDb>();
}

void TestChequeDocuments::cleanupTestCase()
{
    m_db.reset();
    testsupport::leaveAccountingSite();
}

void TestChequeDocuments::unpost(const QString &request)
{
    const QString ofRequest = QStringLiteral(
        " WHERE SanadID IN (SELECT SanadID FROM SornikaFinanceDataBase.SanadSource WHERE DarkhastCheckSn = ?)");
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.SanadRow") + ofRequest, {kv(request)});
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.Sanad") + ofRequest, {kv(request)});
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.SanadSource WHERE DarkhastCheckSn = ?"),
              {kv(request)});
}

int TestChequeDocuments::documentsOf(const QString &request)
{
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadSource WHERE DarkhastCheckSn = ?"),
                {kv(request)})
        .toInt();
}

QStringList TestChequeDocuments::problems()
{
    QStringList list;
    const RecordSet rs = db().query(QStringLiteral("SELECT * FROM importerror ORDER BY 2"));
    for (int r = 0; r < rs.rowCount(); ++r)
        list << rs.text(r, u"message");
    return list;
}

void TestChequeDocuments::documentLines_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("amount"); // the request's amount, lines less deductions
    QTest::newRow("confirmed") << kReady << "410"
                               << "45000000";
    QTest::newRow("draft with a deduction") << kDraft << "360"
                                            << "59699200";
    QTest::newRow("void") << kVoid << "363"
                          << "40000000";
}

void TestChequeDocuments::documentLines()
{
    QFETCH(QString, request);
    QFETCH(QString, number);
    QFETCH(QString, amount);
    const Decimal value = Decimal::parse(amount).value();
    const RecordSet rs =
        db().query(QStringLiteral("SELECT * FROM CheckFinDoc WHERE DarkhastCheckSn = ? ORDER BY row"), {kv(request)});
    QCOMPARE(rs.rowCount(), 2);
    QStringList columns = rs.columns().mid(0, 9);
    for (QString &c : columns)
        c = c.toLower();
    QCOMPARE(columns,
             (QStringList{QStringLiteral("row"), QStringLiteral("moin"), QStringLiteral("tafzili"),
                          QStringLiteral("markazcode"), QStringLiteral("sharh"), QStringLiteral("bed"),
                          QStringLiteral("bes"), QStringLiteral("amount"), QStringLiteral("darkhastchecksn")}));
    const QString partyCode =
        db().scalar(QStringLiteral("SELECT CAST(t.TarafeSanadCode AS VARCHAR(20)) FROM tPeymankar p INNER JOIN"
                                   " Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID"
                                   " WHERE p.PeymankarSN = ?"),
                    {kv(kSupplier)})
            .toString();
    QVERIFY(!partyCode.isEmpty());
    const QString centre = db().scalar(QStringLiteral("SELECT MarkazCode FROM tFactorSanadAccount WHERE AccountKind = 4"
                                                      " AND RefID = 1.101"))
                               .toString();
    QVERIFY(!centre.isEmpty());
    // Debit the supplier's payables under his party code, credit cheques
    // payable; both the request's amount, in the Tehran unit's centre.
    const struct {
        const char *moin;
        QString tafzili;
        Decimal bed, bes;
    } expected[] = {{"21101", partyCode, value, Decimal()}, {"21201", QString(), Decimal(), value}};
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(rs.integer(r, u"row"), qint64(r + 1));
        QCOMPARE(rs.text(r, u"Moin"), QString::fromLatin1(expected[r].moin));
        QCOMPARE(rs.text(r, u"Tafzili"), expected[r].tafzili);
        QCOMPARE(rs.text(r, u"MarkazCode"), centre);
        QCOMPARE(rs.decimal(r, u"Bed"), expected[r].bed);
        QCOMPARE(rs.decimal(r, u"Bes"), expected[r].bes);
        QCOMPARE(rs.decimal(r, u"Amount"), Decimal());
        QCOMPARE(rs.text(r, u"Sharh"), QStringLiteral("درخواست چك ") + number + QStringLiteral(" - ") + supplierName());
    }

    // The preview reads the same lines at any status.
    FinanceDocExportModule::CreatePrintSanad(db());
    QVERIFY(FinanceDocExportModule::InsertPrintSanad(QString(), document::previewSelect(), {kv(request)}, db()));
    const RecordSet shown =
        db().query(QStringLiteral("SELECT SanadDesc, SUM(Bed) AS Bed, SUM(Bes) AS Bes, COUNT(*) AS Lines"
                                  " FROM PrintSanad GROUP BY SanadDesc"));
    QCOMPARE(shown.rowCount(), 1);
    QCOMPARE(shown.text(0, u"SanadDesc"), QStringLiteral("اسناد پرداختني"));
    QCOMPARE(shown.integer(0, u"Lines"), qint64(2));
    QCOMPARE(shown.decimal(0, u"Bed"), value);
    QCOMPARE(shown.decimal(0, u"Bes"), value);
}

void TestChequeDocuments::issue_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("stored"); // the request's status
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("channel"); // ErsalSanadType
    QTest::addColumn<bool>("sentBefore");
    QTest::addColumn<bool>("unknownAccount"); // cheques payable mapped to a code the accounting side lacks
    QTest::addColumn<QString>("refusal");     // part of it; empty: none
    QTest::addColumn<int>("documents");       // of the request after
    QTest::addColumn<QString>("problem");     // part of the one problem; empty: none

    QTest::newRow("confirmed: posted") << 106 << 2 << 2 << "" << false << false << QString() << 1 << QString();
    QTest::newRow("confirmed, class T") << 104 << 2 << 2 << "T" << false << false << QString() << 1 << QString();
    QTest::newRow("second sending refused, nothing posted")
        << 106 << 2 << 2 << "" << true << false << document::alreadyPostedMessage() << 1 << QString();
    QTest::newRow("draft refused") << 106 << 1 << 1 << "" << false << false << QStringLiteral("تاييد شده") << 0
                                   << QString();
    QTest::newRow("void refused") << 106 << 6 << 6 << "" << false << false << QStringLiteral("تاييد شده") << 0
                                  << QString();
    QTest::newRow("back to draft meanwhile")
        << 106 << 1 << 2 << "" << false << false << QStringLiteral("تغيير كرده") << 0 << QString();
    QTest::newRow("without the right to send documents")
        << 101 << 2 << 2 << "" << false << false << QStringLiteral("اجازه") << 0 << QString();
    QTest::newRow("unknown account: a problem, nothing posted")
        << 106 << 2 << 2 << "" << false << true << QString() << 0 << QStringLiteral("21299");
}

void TestChequeDocuments::issue()
{
    try {
        issueCase();
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    } catch (const accounting::ChannelError &e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TestChequeDocuments::issueCase()
{
    QFETCH(int, user);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(QString, channel);
    QFETCH(bool, sentBefore);
    QFETCH(bool, unknownAccount);
    QFETCH(QString, refusal);
    QFETCH(int, documents);
    QFETCH(QString, problem);

    const Key request = Key::parse(kReady).value();
    unpost(kReady);
    db().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 2 WHERE DarkhastCheckSN = ?"), {kv(kReady)});
    db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'ErsalSanadType'"),
              {channel});
    db().setSession(sessionOf(106));
    if (sentBefore) {
        QCOMPARE(document::issue(db(), request, 2), std::optional<QString>());
        QCOMPARE(documentsOf(kReady), 1);
    }
    db().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = ? WHERE DarkhastCheckSN = ?"), {stored, kv(kReady)});
    if (unknownAccount)
        db().exec(QStringLiteral("UPDATE tFactorSanadAccount SET Moin = '21299' WHERE AccountKind = 6"));
    db().setSession(sessionOf(user));
    const int before = allDocuments();
    const auto result = document::issue(db(), request, shown);
    if (unknownAccount)
        db().exec(QStringLiteral("UPDATE tFactorSanadAccount SET Moin = '21201' WHERE AccountKind = 6"));

    QCOMPARE(result.has_value(), !refusal.isEmpty());
    if (result)
        QVERIFY2(result->contains(refusal), qPrintable(*result));
    QCOMPARE(documentsOf(kReady), documents);
    QCOMPARE(allDocuments() - before, sentBefore || !refusal.isEmpty() ? 0 : documents);
    // Issuing leaves the request as it was.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Vaziyat FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(kReady)})
                 .toInt(),
             stored);
    if (!refusal.isEmpty())
        return;
    const QStringList found = problems();
    if (problem.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    else
        QVERIFY2(found.size() == 1 && found.first().contains(problem), qPrintable(found.join(u'\n')));
    if (!documents)
        return;
    // One balanced document of the two lines, dated the request's date,
    // described by its supplier, of kind 25.
    const RecordSet s =
        db().query(QStringLiteral("SELECT s.SanadDate, s.Sharh, s.Kind, r.RowNo, r.Moin, r.Tafzili, r.Bed, r.Bes"
                                  " FROM SornikaFinanceDataBase.Sanad s"
                                  " INNER JOIN SornikaFinanceDataBase.SanadSource o ON o.SanadID = s.SanadID"
                                  " INNER JOIN SornikaFinanceDataBase.SanadRow r ON r.SanadID = s.SanadID"
                                  " WHERE o.DarkhastCheckSn = ? ORDER BY r.RowNo"),
                   {kv(kReady)});
    QCOMPARE(s.rowCount(), 2);
    QCOMPARE(s.text(0, u"SanadDate"),
             db().scalar(QStringLiteral("SELECT DarkhastCheckDate FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"),
                         {kv(kReady)})
                 .toString());
    QCOMPARE(s.text(0, u"Sharh"), document::description(supplierName()));
    QCOMPARE(s.integer(0, u"Kind"), qint64(25));
    QCOMPARE(s.text(0, u"Moin"), QStringLiteral("21101"));
    QVERIFY(!s.text(0, u"Tafzili").isEmpty());
    QCOMPARE(s.text(1, u"Moin"), QStringLiteral("21201"));
    QCOMPARE(s.decimal(0, u"Bed"), Decimal::fromWhole(45000000));
    QCOMPARE(s.decimal(1, u"Bes"), Decimal::fromWhole(45000000));
}

void TestChequeDocuments::channelFails_data()
{
    QTest::addColumn<QString>("preference"); // left empty: the set-up fails; none: half-way through
    QTest::newRow("set-up: no accounting server") << "AccountinServerIP";
    QTest::newRow("set-up: no accounting database") << "AccountinServerDB";
    QTest::newRow("half-way through the posting") << "";
}

void TestChequeDocuments::channelFails()
{
    QFETCH(QString, preference);
    const bool halfWay = preference.isEmpty();
    unpost(kReady);
    db().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 2 WHERE DarkhastCheckSN = ?"), {kv(kReady)});
    db().setSession(sessionOf(106));
    const int before = allDocuments();
    const QString kept =
        db().scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"), {preference})
            .toString();
    // The lines go in after their document: without their table the
    // document is written, then the first line fails.
    const QString rename = QStringLiteral("ALTER TABLE SornikaFinanceDataBase.%1 RENAME TO %2");
    if (halfWay)
        db().exec(rename.arg(QStringLiteral("SanadRow"), QStringLiteral("SanadRowKept")));
    else
        db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = '' WHERE PreferenceKey = ?"), {preference});
    QString failure;
    try {
        document::issue(db(), Key::parse(kReady).value(), 2);
    } catch (const accounting::ChannelError &e) {
        failure = e.message();
    } catch (const DbError &e) {
        failure = e.message();
    }
    if (halfWay)
        db().exec(rename.arg(QStringLiteral("SanadRowKept"), QStringLiteral("SanadRow")));
    else
        db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = ?"),
                  {kept, preference});
    QVERIFY(!failure.isEmpty());
    if (!halfWay)
        QVERIFY2(failure.contains(preference), qPrintable(failure));
    QCOMPARE(allDocuments(), before);
    QCOMPARE(documentsOf(kReady), 0);
    // Nothing held it: the next sending posts it.
    QCOMPARE(document::issue(db(), Key::parse(kReady).value(), 2), std::optional<QString>());
    QCOMPARE(documentsOf(kReady), 1);
}

void TestChequeDocuments::racesStatusMoves_data()
{
    QTest::addColumn<QString>("held");  // done by one workstation, its transaction still open
    QTest::addColumn<QString>("other"); // asked meanwhile on another
    QTest::newRow("back to draft, then the document") << "draft"
                                                      << "issue";
    QTest::newRow("void, then the document") << "void"
                                             << "issue";
    QTest::newRow("the document, then back to draft") << "issue"
                                                      << "draft";
    QTest::newRow("the document, then void") << "issue"
                                             << "void";
}

// A confirmed request whose document one workstation sends while another
// takes it back to draft or voids it: the second waits for the first and
// is refused, so the request is either confirmed with its document or
// moved without one.
void TestChequeDocuments::racesStatusMoves()
{
    QFETCH(QString, held);
    QFETCH(QString, other);
    unpost(kReady);
    db().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 2 WHERE DarkhastCheckSN = ?"), {kv(kReady)});
    const Key request = Key::parse(kReady).value();
    const payments::cheques::RemoteOpener none = []() -> std::unique_ptr<Database> {
        throw DbError(QStringLiteral("local"));
    };
    auto act = [&](Database &d, const QString &what) -> QString {
        d.setSession(sessionOf(106));
        if (what == QLatin1String("issue")) {
            try {
                return document::issue(d, request, 2).value_or(QString());
            } catch (const accounting::ChannelError &e) {
                return e.message();
            }
        }
        const payments::cheques::Outcome o = what == QLatin1String("draft")
            ? payments::cheques::toDraft(d, request, 2, none)
            : payments::cheques::toVoid(d, request, 2, QStringLiteral("انصراف"), none);
        return o.ok ? QString() : o.message;
    };
    QString first;
    const QString second = testsupport::writeWhileHeld(
        db(), m_db->server(), [&](Database &d) { first = act(d, held); }, [&](Database &w) { return act(w, other); });
    QVERIFY2(first.isEmpty(), qPrintable(first));
    QVERIFY2(!second.isEmpty(), "the second workstation's write went through too");
    const int status =
        db().scalar(QStringLiteral("SELECT Vaziyat FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {kv(kReady)})
            .toInt();
    QCOMPARE(status, held == QLatin1String("issue") ? 2 : held == QLatin1String("draft") ? 1 : 6);
    QCOMPARE(documentsOf(kReady), held == QLatin1String("issue") ? 1 : 0);
}

QTEST_MAIN(TestChequeDocuments)
#include "tst_chequedocuments.moc"
