// The authorisations to send a final store invoice back to temporary,
// below their screen: an authorisation names a store invoice of its own
// store and supplier, is born temporary, changes while temporary, is made
// final only by its procedure (right, stored status, stamp) and then no
// longer changes or goes. The correction notes and the cash-payment
// suppliers are written by the holders of their rights only.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "invoices/FactorChanges.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace invoices;

namespace {

// The parse result is unwrapped without a test, so this is for key literals that are known to
// parse.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }

// The same .999 that ends the fixture's keys below and that initTestCase gives the store as its
// Identifier. All three targets pass it as their last field.
const Key kFraction = Key::parse(u"0.999").value();
const rowkit::RowWriter::Target kChanges{QStringLiteral("tFactorChanges"), QStringLiteral("FactorChangeId"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kNotes{QStringLiteral("tFactorHaEdited"), QStringLiteral("FactorHaEditedSn"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kCash{QStringLiteral("tCashPayment"), QStringLiteral("CashPaymentId"), {}, {}, {}, kFraction};

// The fixture: a store, two suppliers, a final store invoice of each and a
// purchase invoice of the first.
const QVariant kStore = kv(u"911.999"), kSupplier = kv(u"911.999"), kOtherSupplier = kv(u"912.999");
// The store, the first supplier and the first invoice share the number 911.999. They are keys of
// different tables, so they do not clash.
const QVariant kInvoice = kv(u"911.999"), kOtherInvoice = kv(u"912.999"), kPurchase = kv(u"913.999");

} // namespace

// Qt Test runs the slots in the order declared here, initTestCase first, and all of them work on
// one database. Authorisations that a test writes stay for the next one, so row counts are
// compared with a count taken just before and not with fixed numbers.
class TestFactorChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void newAuthorisation_data();
    void newAuthorisation();
    void lifecycle();
    void rightsOfTheSmallRegisters_data();
    void rightsOfTheSmallRegisters();

private:
    // The session belongs to the shared connection and stays until the next call, so each test
    // names its user before it writes.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // Leaves out Status on purpose: the caller adds it, because the status a row is born with is
    // itself under test. Store and date are the same for all rows, so only invoice and supplier
    // vary here.
    QVariantMap authorisation(const QVariant &invoice, const QVariant &supplier) const
    {
        return {{QStringLiteral("KelvandarId"), kStore}, {QStringLiteral("PeymankarId"), supplier},
                {QStringLiteral("FactorId"), invoice}, {QStringLiteral("Date"), m_today}};
    }
    // Also used to read single numbers such as Status or uUserid. A NULL there reads as 0, which
    // cannot pass for the expected 2 or 106.
    int count(const QString &sql, const QVariantList &params = {}) { return m_db->main().scalar(sql, params).toInt(); }
    // shownStatus stands for the status the user saw on the screen, not the stored one. Passing it
    // separately lets lifecycle play a screen that is out of date.
    ProcedureResult makeFinal(const QVariant &row, int shownStatus)
    {
        return Procedures::call(m_db->main(), QStringLiteral("SP_MakeFactorChangesFinal"),
                                {{QStringLiteral("FactorChangeId"), row}, {QStringLiteral("Status"), shownStatus}});
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    QString m_today;
};

// The fixture is written with plain SQL and not through RowWriter, so setting it up does not
// depend on the rules and rights that the tests examine.
void TestFactorChanges::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    m_today = db::serverToday(db);
    db.exec(QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier) VALUES (?, 911, 'فروشگاه آزمون', 0.999)"),
            {kStore});
    // The supplier number is the whole part of the key plus 9000: 911.999 gives 9911 and 912.999
    // gives 9912.
    for (const QVariant &s : {kSupplier, kOtherSupplier})
        db.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, ?, 'تامين كننده آزمون')"),
                {s, Key::fromVariant(s)->units() / Key::One + 9000});
    // The purchase invoice has the same store, supplier, date and Res4f as the first store invoice
    // and differs in its NULL mode. When it is refused, the mode must be the reason.
    const struct {
        QVariant invoice, supplier, mode;
    } invoices[] = {{kInvoice, kSupplier, kv(u"1.842")}, {kOtherInvoice, kOtherSupplier, kv(u"1.842")},
                    {kPurchase, kSupplier, QVariant()}};
    for (const auto &i : invoices)
        db.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, SaderKonandehID, Date, Res4f)"
                               " VALUES (?, ?, ?, '77', ?, ?, '2')"),
                {i.invoice, kStore, i.mode, i.supplier, m_today});
}

// Each refused row differs from the accepted first one in a single value, so a wrong result points
// to the one rule it breaks.
void TestFactorChanges::newAuthorisation_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QVariant>("invoice");
    QTest::addColumn<QVariant>("supplier");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("written");
    QTest::newRow("its store's and supplier's invoice") << 106 << kInvoice << kSupplier << 1 << true;
    // The invoice exists and is of the right store, but its SaderKonandehID is the other supplier.
    QTest::newRow("another supplier's invoice") << 106 << kOtherInvoice << kSupplier << 1 << false;
    QTest::newRow("not a store invoice") << 106 << kPurchase << kSupplier << 1 << false;
    QTest::newRow("born final") << 106 << kInvoice << kSupplier << 2 << false;
    // User 104 is refused here yet may write the two small registers further down, where user 106
    // is refused.
    QTest::newRow("without rights") << 104 << kInvoice << kSupplier << 1 << false;
}

// Result and row count are both checked: a refusal that still left a row, or a success that wrote
// none, would fail.
void TestFactorChanges::newAuthorisation()
{
    QFETCH(int, user);
    QFETCH(QVariant, invoice);
    QFETCH(QVariant, supplier);
    QFETCH(int, status);
    QFETCH(bool, written);
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM tFactorChanges");
    const int before = count(rows);
    actAs(user);
    QVariantMap values = authorisation(invoice, supplier);
    values.insert(QStringLiteral("Status"), status);
    const rowkit::RowWriter::Result r = rowkit::RowWriter::insert(m_db->main(), kChanges, values);
    QCOMPARE(r.ok, written);
    QCOMPARE(count(rows), before + (written ? 1 : 0));
}

// Follows one authorisation from birth to final. The steps build on each other: each refused
// attempt must leave the row as it was, or the next step starts from the wrong state.
void TestFactorChanges::lifecycle()
{
    Database &db = m_db->main();
    actAs(106);
    QVariantMap values = authorisation(kInvoice, kSupplier);
    values.insert(QStringLiteral("Status"), 1);
    const rowkit::RowWriter::Result made = rowkit::RowWriter::insert(db, kChanges, values);
    QVERIFY(made.ok);
    const QVariant row = made.key;
    // Only temporary authorisations exist for this invoice so far, and those must not count.
    QVERIFY(!changes::finalAuthorisationFor(db, Key::fromVariant(kInvoice).value()));

    // Temporary: it changes, stamped; only its procedure makes it final.
    const QString date = m_today.left(6) + QStringLiteral("01");
    // The first map holds the new values, the second those the row had before. The date becomes
    // the first of its month, for example 14040517 becomes 14040501, and serves as the old value
    // in the refused update below.
    QVERIFY(rowkit::RowWriter::update(db, kChanges, row, {{QStringLiteral("Date"), date}}, {{QStringLiteral("Date"), m_today}}, {}).ok);
    QCOMPARE(count(QStringLiteral("SELECT uUserid FROM tFactorChanges WHERE FactorChangeId = ?"), {row}), 106);
    // User 106 may make the row final, but not by writing Status directly.
    QVERIFY(!rowkit::RowWriter::update(db, kChanges, row, {{QStringLiteral("Status"), 2}}, {{QStringLiteral("Status"), 1}}, {}).ok);

    // Made final: by the right, from the status the screen showed.
    actAs(104);
    // The status is right here, so the refusal comes from the user's missing right.
    QVERIFY(!makeFinal(row, 1).ok);
    actAs(106);
    // The right is there, but the screen's 2 does not match the stored 1.
    QVERIFY(!makeFinal(row, 2).ok);
    // Wipes the stamp left by the earlier writes, so that the user and date found below can only
    // come from the procedure.
    db.exec(QStringLiteral("UPDATE tFactorChanges SET uUserid = NULL, uDate = '' WHERE FactorChangeId = ?"), {row});
    const ProcedureResult final = makeFinal(row, 1);
    QVERIFY2(final.ok, qPrintable(final.error));
    QCOMPARE(count(QStringLiteral("SELECT Status FROM tFactorChanges WHERE FactorChangeId = ?"), {row}), 2);
    QCOMPARE(count(QStringLiteral("SELECT uUserid FROM tFactorChanges WHERE FactorChangeId = ?"), {row}), 106);
    QCOMPARE(db.scalar(QStringLiteral("SELECT uDate FROM tFactorChanges WHERE FactorChangeId = ?"), {row}).toString(), m_today);
    QVERIFY(changes::finalAuthorisationFor(db, Key::fromVariant(kInvoice).value()));

    // Final: no change, no deletion, no second making final.
    QVERIFY(!rowkit::RowWriter::update(db, kChanges, row, {{QStringLiteral("Date"), m_today}}, {{QStringLiteral("Date"), date}}, {}).ok);
    QVERIFY(!rowkit::RowWriter::remove(db, kChanges, row, {}).ok);
    // The row now holds 2, so a screen still showing 1 is refused.
    QVERIFY(!makeFinal(row, 1).ok);
    // Proves that the three refused attempts left the row in place and still final.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tFactorChanges WHERE FactorChangeId = ? AND Status = 2"), {row}), 1);

    // An invoice whose supplier no longer is the authorisation's is not
    // authorised.
    db.exec(QStringLiteral("UPDATE tFactor SET SaderKonandehID = ? WHERE FactorSN = ?"), {kOtherSupplier, kInvoice});
    // The authorisation itself is unchanged and final. The lookup must therefore compare its
    // supplier with the one the invoice has now.
    QVERIFY(!changes::finalAuthorisationFor(db, Key::fromVariant(kInvoice).value()));
    // Put back because the next test still uses this invoice.
    db.exec(QStringLiteral("UPDATE tFactor SET SaderKonandehID = ? WHERE FactorSN = ?"), {kSupplier, kInvoice});
}

// Both users are tried on both registers, so each right is seen to be granted to one and withheld
// from the other.
void TestFactorChanges::rightsOfTheSmallRegisters_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("written");
    QTest::newRow("notes: procurement expert") << "tFactorHaEdited" << 104 << true;
    QTest::newRow("notes: accountant only looks") << "tFactorHaEdited" << 106 << false;
    QTest::newRow("cash suppliers: procurement expert") << "tCashPayment" << 104 << true;
    QTest::newRow("cash suppliers: accountant") << "tCashPayment" << 106 << false;
}

void TestFactorChanges::rightsOfTheSmallRegisters()
{
    QFETCH(QString, table);
    QFETCH(int, user);
    QFETCH(bool, written);
    const bool notes = table == u"tFactorHaEdited";
    // A table name cannot be bound as a parameter, so it is put into the text. It comes from the
    // data rows above only.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    actAs(user);
    const QVariantMap values = notes ? QVariantMap{{QStringLiteral("FactorId"), kInvoice}, {QStringLiteral("FactorNo"), QStringLiteral("78")},
                                                   {QStringLiteral("Date"), m_today}, {QStringLiteral("Status"), 1}}
                                     : QVariantMap{{QStringLiteral("KelvandarId"), kStore}, {QStringLiteral("PeymankarId"), kOtherSupplier}};
    const rowkit::RowWriter::Result r = rowkit::RowWriter::insert(m_db->main(), notes ? kNotes : kCash, values);
    QCOMPARE(r.ok, written);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before + (written ? 1 : 0));
    // Removing the row as the same user shows that the right covers deletion too, and leaves the
    // register as it was found. The count above has to be taken first.
    if (written)
        QVERIFY(rowkit::RowWriter::remove(m_db->main(), notes ? kNotes : kCash, r.key, {}).ok);
}

// No window is opened, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestFactorChanges)
#include "tst_factorchanges.moc"
