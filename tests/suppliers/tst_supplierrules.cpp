// The supplier rules below the screens, on both engines: which suppliers a
// unit's lists offer (active links) and report (any link); the contact
// procedure with and without a party, without the right and for another
// user; the supplier that service and capacity rows copy from their link; a
// supplier that orders, invoices, mould links or a mould's maker name is not
// deleted, nor an operation type that order and invoice lines name; who
// writes suppliers and their unit links; one supplier per number and per
// document party; a declared capacity names a goods of the warehouse; the
// unit of the user's location.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"
#include "suppliers/SupplierLists.h"

#include <QtTest>

using namespace db;

namespace {

// Wraps a key literal as a bound value. The text must parse, since value() is taken without a
// check; the file-level constants below already call this before main starts.
QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Fixture keys no demo row uses. Units: A the Tehran unit, B the Qazvin one.
const QVariant kUnitA = k(u"1.101"), kUnitB = k(u"2.101");
// The party has the same number as the active supplier, 12345.101, but lives in another table. The
// two are connected only through the supplier's TarafeSanadID.
const QVariant kParty = k(u"12345.101");
// Locations of the demo users: 104 (procurement expert) and 107 (no rights)
// at Tehran.
const Key kTehran = Key::parse(u"1.111").value();
// The company given to each signed-in Session below.
constexpr int kCompany = 23;

} // namespace

// All cases work on one database and its few suppliers, in the order declared here. A case that
// changes shared rows puts them back or resets them at its start, and one that signs a user in
// returns to an empty Session afterwards. New cases have to do the same, or later ones see their
// changes.
class TestSupplierRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void unitSupplierLists_data();
    void unitSupplierLists();
    void contactProcedure_data();
    void contactProcedure();
    void linkedRowsNameTheLinksSupplier_data();
    void linkedRowsNameTheLinksSupplier();
    void aSupplierInUseStays_data();
    void aSupplierInUseStays();
    void anOperationTypeInUseStays_data();
    void anOperationTypeInUseStays();
    void capacityOfAGoods_data();
    void capacityOfAGoods();
    void unitOfTheSession_data();
    void unitOfTheSession();
    void whoWritesSuppliers_data();
    void whoWritesSuppliers();
    void oneSupplierPerNumberAndParty_data();
    void oneSupplierPerNumberAndParty();

private:
    void addSupplier(const QVariant &key, const QVariant &party, const QString &name);
    // The status goes to Res2f: a link with 1 is offered to new documents, a link with 2 is kept
    // for reports only.
    void addLink(const QVariant &key, const QVariant &unit, const QVariant &supplier, int status);
    // Usable only between initTestCase and cleanupTestCase, while m_db holds a database.
    Database &d() { return m_db->main(); }

    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestSupplierRules::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // The party goes in first because the supplier added next refers to it.
    d().exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (?, ?, ?)"),
             {kParty, 91001, QStringLiteral("طرف آزمايشي")});
    // A key with a three-digit site fraction, kept at full precision.
    addSupplier(k(u"12345.101"), kParty, QStringLiteral("فعال در واحد"));
    addSupplier(k(u"12346.101"), QVariant(), QStringLiteral("غير فعال در واحد"));
    addSupplier(k(u"12347.101"), QVariant(), QStringLiteral("فقط در واحد ديگر"));
    addSupplier(k(u"12348.101"), QVariant(), QStringLiteral("بدون واحد"));
    // Each link carries the same key as its supplier, so 12345.101 can mean either, depending on
    // the table. Supplier 12348.101 is left without a link on purpose.
    addLink(k(u"12345.101"), kUnitA, k(u"12345.101"), 1);
    addLink(k(u"12346.101"), kUnitA, k(u"12346.101"), 2);
    addLink(k(u"12347.101"), kUnitB, k(u"12347.101"), 1);
    // 12345.1 differs from the active supplier only in its third decimal.
    addSupplier(k(u"12345.1"), QVariant(), QStringLiteral("كليد نزديك"));
}

void TestSupplierRules::cleanupTestCase()
{
    m_db.reset();
}

void TestSupplierRules::addSupplier(const QVariant &key, const QVariant &party, const QString &name)
{
    // The columns are in another order than the parameters: name comes before party here.
    // PeymankarNo is left out, so the fixture suppliers have no number, and an empty party is
    // stored as NULL.
    d().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, Sharh, TarafeSanadID) VALUES (?, ?, ?)"),
             {key, name, party});
}

void TestSupplierRules::addLink(const QVariant &key, const QVariant &unit, const QVariant &supplier, int status)
{
    d().exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                            " VALUES (?, ?, ?, ?)"),
             {key, unit, supplier, status});
}

void TestSupplierRules::unitSupplierLists_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<bool>("offered");  // active in unit A: new documents offer it
    QTest::addColumn<bool>("reported"); // linked to unit A at all: its reports list it

    // The link decides each case: status 1 in unit A gives both, status 2 gives the report only,
    // and a link to unit B or none at all gives neither.
    QTest::newRow("active link") << "12345.101" << true << true;
    QTest::newRow("inactive link") << "12346.101" << false << true;
    QTest::newRow("other unit only") << "12347.101" << false << false;
    QTest::newRow("no link") << "12348.101" << false << false;
    // No link names 12345.1. It would show up only if keys were rounded or compared loosely, so
    // that it passed for 12345.101.
    QTest::newRow("key 0.001 away") << "12345.1" << false << false;
}

void TestSupplierRules::unitSupplierLists()
{
    QFETCH(QString, supplier);
    QFETCH(bool, offered);
    QFETCH(bool, reported);

    const Key unit = Key::parse(u"1.101").value();
    const Key wanted = Key::parse(supplier).value();
    // Runs the condition over the whole supplier table and searches the result in C++, where Key
    // decides equality. That way the test does not rely on the very SQL key comparison it is
    // checking.
    auto lists = [&](const suppliers::Condition &c) {
        const RecordSet rs = d().query(QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE ") + c.sql, c.params);
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.key(r, u"PeymankarSN") == wanted)
                return true;
        return false;
    };
    // The column is passed with its table name, matching the table that the lambda selects from.
    QCOMPARE(lists(suppliers::activeInUnit(QStringLiteral("tPeymankar.PeymankarSN"), unit)), offered);
    QCOMPARE(lists(suppliers::linkedToUnit(QStringLiteral("tPeymankar.PeymankarSN"), unit)), reported);
}

void TestSupplierRules::contactProcedure_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QVariant>("givenUser"); // the UserID the caller passes
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("refusal");     // empty: saved
    QTest::addColumn<QString>("partyMasool"); // the party's contact name after the call

    QTest::newRow("with a party") << 104 << QVariant(104) << "12345.101"
                                  << "نيما"
                                  << "صالحي"
                                  << ""
                                  << "نيما صالحي";
    // Name and family are joined with a space before the call, so two empty parts reach the party
    // as a single space, while the supplier's own name column becomes NULL.
    QTest::newRow("empty contact name") << 104 << QVariant(104) << "12345.101"
                                        << ""
                                        << ""
                                        << ""
                                        << " ";
    // Supplier 12346.101 has no party, so the last column is not compared; the test ends after
    // checking that the fixture's party was left alone.
    QTest::newRow("without a party") << 104 << QVariant(104) << "12346.101"
                                     << "مينا"
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("without update right") << 107 << QVariant(107) << "12345.101"
                                          << "نيما"
                                          << "صالحي"
                                          << "شما اجازه تغيير مشخصات تامين كنندگان را نداريد"
                                          << "";
    // User 104 may change suppliers, as the first row shows. The refusal comes solely from the
    // passed number 55, which is not the user of the session.
    QTest::newRow("another user's number") << 104 << QVariant(55) << "12345.101"
                                           << "نيما"
                                           << "صالحي"
                                           << "اين كار فقط به نام كاربري كه وارد سيستم شده است انجام مي شود"
                                           << "";
}

void TestSupplierRules::contactProcedure()
{
    QFETCH(int, user);
    QFETCH(QVariant, givenUser);
    QFETCH(QString, supplier);
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(QString, refusal);
    QFETCH(QString, partyMasool);

    // The row's tag serves as telephone and as part of the addresses. As it differs from row to
    // row, a value left by an earlier row cannot pass for a fresh one.
    const QString stamp = QString::fromLatin1(QTest::currentDataTag());
    // Supplier and party are reset to known values first, since several rows use the same ones;
    // the refused rows rely on finding "old" again.
    d().exec(QStringLiteral("UPDATE tPeymankar SET Telephone = ? WHERE PeymankarSN = ?"),
             {QStringLiteral("old"), k(supplier)});
    d().exec(QStringLiteral("UPDATE Anbar.aTarafeSanad SET Telephone = ?, Masool = NULL WHERE TarafeSanadSN = ?"),
             {QStringLiteral("old"), kParty});
    // NULL for a supplier without a party. It is handed to the procedure as it is and later
    // decides which checks apply.
    const QVariant party =
        d().scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {k(supplier)});
    d().setSession(Session{user, kCompany, kTehran});
    const ProcedureResult r = Procedures::call(d(), QStringLiteral("__aTarafeSanad_Update_ForPeymankar"),
                                               {{QStringLiteral("TarafeSanadID"), party},
                                                {QStringLiteral("UserID"), givenUser},
                                                {QStringLiteral("Daftar"), QStringLiteral("دفتر ") + stamp},
                                                {QStringLiteral("Karkhaneh"), QStringLiteral("كارخانه ") + stamp},
                                                {QStringLiteral("Masool"), name + u' ' + family},
                                                {QStringLiteral("Telephone"), stamp},
                                                {QStringLiteral("Fax"), QStringLiteral("021-1")},
                                                {QStringLiteral("Mobile"), QStringLiteral("0912")},
                                                {QStringLiteral("PeymankarSN"), k(supplier)},
                                                {QStringLiteral("MasoolName"), name},
                                                {QStringLiteral("MasoolFamily"), family}});
    // The session is cleared before the first comparison, because a failing QCOMPARE leaves the
    // function at once and the next row would otherwise start with this user.
    d().setSession(Session{});

    // Compared ahead of the ok flag, so that an unexpected refusal shows its message in the test
    // output.
    QCOMPARE(r.error, refusal);
    QCOMPARE(r.ok, refusal.isEmpty());
    const RecordSet s = d().query(QStringLiteral("SELECT Telephone, Daftar, MasoolName, MasoolFamily, UUserid"
                                                 " FROM tPeymankar WHERE PeymankarSN = ?"),
                                  {k(supplier)});
    // Reads the fixture's party in each case, also when the supplier has none, to see that the
    // procedure did not touch somebody else's party.
    const RecordSet p = d().query(QStringLiteral("SELECT Telephone, AddressKarkhaneh, Masool FROM Anbar.aTarafeSanad"
                                                 " WHERE TarafeSanadSN = ?"),
                                  {kParty});
    if (!refusal.isEmpty()) {
        // Nothing written, in either database.
        QCOMPARE(s.text(0, u"Telephone"), QStringLiteral("old"));
        QCOMPARE(p.text(0, u"Telephone"), QStringLiteral("old"));
        return;
    }
    QCOMPARE(s.text(0, u"Telephone"), stamp);
    QCOMPARE(s.text(0, u"Daftar"), QStringLiteral("دفتر ") + stamp);
    // An empty contact name must be stored as NULL, not as an empty text; text() alone, checked on
    // the next line, could not tell the two apart.
    QCOMPARE(s.value(0, u"MasoolName").isNull(), name.isEmpty());
    QCOMPARE(s.text(0, u"MasoolName"), name);
    QCOMPARE(s.text(0, u"MasoolFamily"), family);
    // The row records the user of the session as its last writer.
    QCOMPARE(int(s.integer(0, u"UUserid")), user);
    if (party.isNull()) {
        // The party of another supplier is left alone.
        QCOMPARE(p.text(0, u"Telephone"), QStringLiteral("old"));
        return;
    }
    QCOMPARE(p.text(0, u"Telephone"), stamp);
    // The factory address reaches the party under another name: the Karkhaneh argument ends up in
    // AddressKarkhaneh.
    QCOMPARE(p.text(0, u"AddressKarkhaneh"), QStringLiteral("كارخانه ") + stamp);
    QCOMPARE(p.value(0, u"Masool").toString(), partyMasool);
}

void TestSupplierRules::linkedRowsNameTheLinksSupplier_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    // The columns that the table needs besides its key, its link and its supplier, which the test
    // adds itself.
    QTest::addColumn<QVariantMap>("values");

    QTest::newRow("service") << "tPeymankarXPKhadamat"
                             << "PeymankarXPKhadamatSN" << QVariantMap{{QStringLiteral("PKhadamatID"), k(u"1.111")}};
    QTest::newRow("capacity") << "tZarfiateTolid"
                              << "ZarfiateTolidSN"
                              << QVariantMap{{QStringLiteral("KalaID"), k(u"1.101")},
                                             {QStringLiteral("Zarfiat"), 100},
                                             {QStringLiteral("StartDate"), QStringLiteral("14030101")}};
}

void TestSupplierRules::linkedRowsNameTheLinksSupplier()
{
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QVariantMap, values);

    d().setSession(Session{55, kCompany, kTehran});
    const rowkit::RowWriter::Target target{table, keyColumn, {}, {}, {}, {}};
    QVariantMap row = values;
    // The key sent along is not assumed to be the one stored; everything after the insert goes by
    // the key in the result.
    row.insert(keyColumn, k(u"0.101"));
    row.insert(QStringLiteral("KelvandarXPeymankarID"), k(u"12345.101"));
    // A wrong supplier given by the writer is corrected too.
    row.insert(QStringLiteral("PeymankarID"), k(u"12348.101"));
    const rowkit::RowWriter::Result inserted = rowkit::RowWriter::insert(d(), target, row);
    QVERIFY2(inserted.ok, qPrintable(inserted.error));
    const QString supplierOf = QStringLiteral("SELECT PeymankarID FROM %1 WHERE %2 = ?").arg(table, keyColumn);
    // The row was sent with supplier 12348.101 but hangs on link 12345.101, whose supplier has
    // that same number, so the link wins.
    QCOMPARE(d().query(supplierOf, {inserted.key}).key(0, u"PeymankarID"), Key::parse(u"12345.101").value());

    // Moved to another link: the row names that link's supplier.
    const rowkit::RowWriter::Result moved = rowkit::RowWriter::update(
        d(), target, inserted.key, {{QStringLiteral("KelvandarXPeymankarID"), k(u"12347.101")}}, {}, {});
    QVERIFY2(moved.ok, qPrintable(moved.error));
    // Only the link was changed in this update. The supplier must have followed from 12345.101 to
    // 12347.101 without being named.
    QCOMPARE(d().query(supplierOf, {inserted.key}).key(0, u"PeymankarID"), Key::parse(u"12347.101").value());

    // The link given to another supplier takes its rows along.
    const rowkit::RowWriter::Target links{
        QStringLiteral("tKelvandarXPeymankar"), QStringLiteral("KelvandarXPeymankarSN"), {}, {}, {}, {}};
    // Now the link itself changes hands, from supplier 12347.101 to 12348.101, and the row is not
    // written at all. It must still name 12348.101 afterwards.
    const rowkit::RowWriter::Result relinked = rowkit::RowWriter::update(
        d(), links, k(u"12347.101"), {{QStringLiteral("PeymankarID"), k(u"12348.101")}}, {}, {});
    QVERIFY2(relinked.ok, qPrintable(relinked.error));
    QCOMPARE(d().query(supplierOf, {inserted.key}).key(0, u"PeymankarID"), Key::parse(u"12348.101").value());
    // Gives link 12347.101 its own supplier back and then removes the row, so that the second
    // table starts from the same state as the first.
    d().exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET PeymankarID = ? WHERE KelvandarXPeymankarSN = ?"),
             {k(u"12347.101"), k(u"12347.101")});
    d().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {inserted.key});
    d().setSession(Session{});
}

// The delete of the supplier screen (the data view's own statement and its
// delete check), with the supplier's unit links gone, while one document
// names it and after that document is gone.
void TestSupplierRules::aSupplierInUseStays_data()
{
    QTest::addColumn<QString>("table");
    // The supplier's column leads in each statement, so the same two values can be bound whatever
    // column the document uses to name the supplier.
    QTest::addColumn<QString>("insert"); // '?' the supplier, then the row's key

    QTest::newRow("an order")
        << "tSefaresh"
        << "INSERT INTO tSefaresh (PeymankarID, SefareshSN, SefareshNO, Res2f, Date) VALUES (?, ?, '77001', 4, '14030115')";
    QTest::newRow("an invoice it issued")
        << "tFactor"
        << "INSERT INTO tFactor (SaderKonandehID, FactorSN, FactorNO, Date) VALUES (?, ?, 'F-77002', '14030115')";
    // Names the supplier as the receiver, so both ends of an invoice are covered: SaderKonandehID
    // above and TahvilGirandehID here.
    QTest::newRow("an invoice holding its economic code")
        << "tFactor"
        << "INSERT INTO tFactor (TahvilGirandehID, FactorSN, FactorNO, Date) VALUES (?, ?, 'F-77003', '14030115')";
    // Together with the next row this covers both supplier columns of the table, PeymankarID and
    // TPeymankarID. The mould is simply the one with the smallest key, so the demo data must
    // contain one.
    QTest::newRow("a mould at the contractor")
        << "tGhalebXPeymankar"
        << "INSERT INTO tGhalebXPeymankar (PeymankarID, GhalebXPeymankarSN, GhalebID) VALUES (?, ?, (SELECT MIN(GhalebSN) FROM tGhaleb))";
    QTest::newRow("a mould sent on to it")
        << "tGhalebXPeymankar"
        << "INSERT INTO tGhalebXPeymankar (TPeymankarID, GhalebXPeymankarSN, GhalebID) VALUES (?, ?, (SELECT MIN(GhalebSN) FROM tGhaleb))";
    QTest::newRow("a mould it made") << "tGhaleb"
                                     << "INSERT INTO tGhaleb (SazandehID, GhalebSN, KalaID) VALUES (?, ?,"
                                        " (SELECT MIN(KalaSN) FROM Anbar.aKala))";
}

void TestSupplierRules::aSupplierInUseStays()
{
    QFETCH(QString, table);
    QFETCH(QString, insert);

    // The same two keys serve all rows of the data, which works because the test ends by deleting
    // both the document and the supplier.
    const QVariant supplier = k(u"12399.101"), row = k(u"77099.999");
    addSupplier(supplier, QVariant(), QStringLiteral("طرف اسناد"));
    addLink(k(u"12399.101"), kUnitA, supplier, 1);
    d().exec(insert, {supplier, row});
    // The unit link goes first, as the screen lets it.
    d().exec(QStringLiteral("DELETE FROM tKelvandarXPeymankar WHERE PeymankarID = ?"), {supplier});

    d().setSession(Session{55, kCompany, kTehran});
    const rowkit::RowWriter::Target suppliers{
        QStringLiteral("tPeymankar"), QStringLiteral("PeymankarSN"), {}, {}, {}, {}};
    const rowkit::RowWriter::Result refused = rowkit::RowWriter::remove(d(), suppliers, supplier, {});
    QVERIFY(!refused.ok);
    // Checked before it is dereferenced in the next lines.
    QVERIFY(refused.failure);
    // The refusal has to be classified as a reference from another table, not as some other error
    // or a missing right; user 55 may write suppliers.
    QCOMPARE(int(refused.failure->kind()), int(DbError::Kind::Referenced));
    // The error names the table that still refers to the supplier. Case is ignored, so it does not
    // matter how the engine spells the name.
    QCOMPARE(refused.failure->table().compare(table, Qt::CaseInsensitive), 0);
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ?"), {supplier}).toInt(),
             1);

    // Derived from the table of the data row. The last branch is the fallback and serves both
    // tGhalebXPeymankar rows, so a new table in the data needs a branch of its own.
    const QString key = table == u"tSefaresh" ? QStringLiteral("SefareshSN")
        : table == u"tFactor"                 ? QStringLiteral("FactorSN")
        : table == u"tGhaleb"                 ? QStringLiteral("GhalebSN")
                                              : QStringLiteral("GhalebXPeymankarSN");
    d().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {row});
    // The same call as before, now expected to succeed: this shows that the document was the sole
    // obstacle, and it clears the supplier away for the next row.
    const rowkit::RowWriter::Result removed = rowkit::RowWriter::remove(d(), suppliers, supplier, {});
    d().setSession(Session{});
    QVERIFY2(removed.ok, qPrintable(removed.error));
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ?"), {supplier}).toInt(),
             0);
}

// An operation type of the base-data screen, deleted there (its own
// statement) while an order line or an invoice line names it, and after
// that line is gone.
void TestSupplierRules::anOperationTypeInUseStays_data()
{
    QTest::addColumn<QString>("table");
    // As with the suppliers, the type's column comes first, so that one pair of bound values fits
    // both statements. The line is attached to the order or invoice with the smallest key.
    QTest::addColumn<QString>("insert"); // '?' the operation type, then the line's key

    QTest::newRow("an order line") << "tSefareshHa"
                                   << "INSERT INTO tSefareshHa (NoeAmaliatID, SefareshHaSN, SefareshID) VALUES (?, ?,"
                                      " (SELECT MIN(SefareshSN) FROM tSefaresh))";
    QTest::newRow("an invoice line") << "tFactorHa"
                                     << "INSERT INTO tFactorHa (NoeAmaliatID, FactorHaSN, FactorID) VALUES (?, ?,"
                                        " (SELECT MIN(FactorSN) FROM tFactor))";
}

void TestSupplierRules::anOperationTypeInUseStays()
{
    QFETCH(QString, table);
    QFETCH(QString, insert);

    const QVariant type = k(u"77091.101"), line = k(u"77092.999");
    // Inserted anew for each row and removed by the successful delete at the end, so the key
    // 77091.101 is free again.
    d().exec(QStringLiteral(
                 "INSERT INTO tNoeAmaliat (NoeAmaliatSN, NoeAmaliatCode, Sharh) VALUES (?, '91', 'عمليات آزمايشي')"),
             {type});
    d().exec(insert, {type, line});

    d().setSession(Session{55, kCompany, kTehran});
    const rowkit::RowWriter::Target types{
        QStringLiteral("tNoeAmaliat"), QStringLiteral("NoeAmaliatSN"), {}, {}, {}, {}};
    const rowkit::RowWriter::Result refused = rowkit::RowWriter::remove(d(), types, type, {});
    QVERIFY(!refused.ok);
    QVERIFY(refused.failure);
    QCOMPARE(int(refused.failure->kind()), int(DbError::Kind::Referenced));
    // Confirms that the refusal comes from the line just inserted and not from some other table
    // that names operation types.
    QCOMPARE(refused.failure->table().compare(table, Qt::CaseInsensitive), 0);

    d().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                 .arg(table, table == u"tSefareshHa" ? QStringLiteral("SefareshHaSN") : QStringLiteral("FactorHaSN")),
             {line});
    // With the line gone nothing names the type any more, and the delete that was refused before
    // must go through.
    const rowkit::RowWriter::Result removed = rowkit::RowWriter::remove(d(), types, type, {});
    d().setSession(Session{});
    QVERIFY2(removed.ok, qPrintable(removed.error));
}

// A supplier's capacity in a unit, as the buyer saves it on the supplier
// screen, for a goods of the warehouse or a key of none.
void TestSupplierRules::capacityOfAGoods_data()
{
    QTest::addColumn<bool>("known");
    QTest::newRow("a goods of the warehouse") << true;
    QTest::newRow("a key of no goods") << false;
}

void TestSupplierRules::capacityOfAGoods()
{
    QFETCH(bool, known);
    // The known goods is taken from the same view that a user of the warehouse data sees, so no
    // fixed demo key is needed; 99999.101 stands for a goods that does not exist.
    const QVariant goods = known ? d().scalar(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala")) : k(u"99999.101");
    d().setSession(Session{104, kCompany, kTehran});
    const rowkit::RowWriter::Target capacities{
        QStringLiteral("tZarfiateTolid"), QStringLiteral("ZarfiateTolidSN"), {}, {}, {}, {}};
    // PeymankarID is left out on purpose: the row gets its supplier from the link, as
    // linkedRowsNameTheLinksSupplier shows.
    const rowkit::RowWriter::Result r =
        rowkit::RowWriter::insert(d(), capacities,
                                  {{QStringLiteral("ZarfiateTolidSN"), k(u"0.101")},
                                   {QStringLiteral("KelvandarXPeymankarID"), k(u"12345.101")},
                                   {QStringLiteral("KalaID"), goods},
                                   {QStringLiteral("Zarfiat"), 1000}});
    d().setSession(Session{});
    // Success is turned into an empty text, so one comparison covers both cases and a wrong
    // message is printed. The unknown goods must be refused with this wording, not merely fail.
    QCOMPARE(r.ok ? QString() : r.error, known ? QString() : QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد"));
}

// The unit a session works for: the one of its location's site identifier;
// none for a location without a unit (the view-only one, identifier 0).
void TestSupplierRules::unitOfTheSession_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("unit"); // empty: none
    QTest::newRow("Tehran") << "1.111"
                            << "1.101";
    QTest::newRow("Qazvin") << "2.111"
                            << "2.101";
    // The unit's key cannot be derived from the location's: 3.111 belongs to 19.101, while the
    // first two happen to share their leading number. The lookup has to go through the data.
    QTest::newRow("Saveh") << "3.111"
                           << "19.101";
    QTest::newRow("view only") << "4.111" << QString();
}

void TestSupplierRules::unitOfTheSession()
{
    QFETCH(QString, location);
    QFETCH(QString, unit);
    d().setSession(Session{55, kCompany, Key::parse(location).value()});
    // Gets no location of its own; it works from the session set on the connection just before, so
    // that session must still be in place here.
    const std::optional<Key> found = suppliers::sessionUnit(d());
    d().setSession(Session{});
    // The expected unit is parsed and written out again, so both sides have the form that
    // Key::toString gives. No unit is an empty text on both sides, and an empty expectation is not
    // parsed.
    QCOMPARE(found ? found->toString() : QString(), unit.isEmpty() ? QString() : Key::parse(unit)->toString());
}

// A new supplier on the supplier screen (the data view's own insert); the
// demo's first supplier holds number 1001 and its party.
// Who writes a supplier and its unit links by their own statements: the
// super user a supplier; a unit link whoever holds the right for the write
// (107 holds none).
void TestSupplierRules::whoWritesSuppliers_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("written");

    QTest::newRow("a supplier by the super user") << 55 << "tPeymankar" << true;
    // User 104 changed this kind of data through the contact procedure above, yet may not write
    // the supplier row directly: the right to use the procedure does not extend to the table.
    QTest::newRow("a supplier by a buyer") << 104 << "tPeymankar" << false;
    QTest::newRow("a unit link by the super user") << 55 << "tKelvandarXPeymankar" << true;
    QTest::newRow("a unit link by a user without rights") << 107 << "tKelvandarXPeymankar" << false;
}

void TestSupplierRules::whoWritesSuppliers()
{
    QFETCH(int, user);
    QFETCH(QString, table);
    QFETCH(bool, written);

    // Chooses everything that depends on the table: the key column, the row to write and a plain
    // text column of it.
    const bool links = table == u"tKelvandarXPeymankar";
    const rowkit::RowWriter::Target target{
        table, links ? QStringLiteral("KelvandarXPeymankarSN") : QStringLiteral("PeymankarSN"), {}, {}, {}, {}};
    const QVariant key = links ? k(u"12345.101") : k(u"12348.101");
    const QString column = links ? QStringLiteral("Tozih") : QStringLiteral("Telephone");
    const QString stored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, target.keyColumn);
    // Done outside the user's session, so it succeeds for each row and gives the update a known
    // starting value even after an earlier row wrote "new".
    d().exec(QStringLiteral("UPDATE %1 SET %2 = 'old' WHERE %3 = ?").arg(table, column, target.keyColumn), {key});
    d().setSession(Session{user, kCompany, kTehran});
    // The second map repeats the value stored just above as the one the writer believes it is
    // replacing.
    const rowkit::RowWriter::Result r = rowkit::RowWriter::update(d(), target, key, {{column, QStringLiteral("new")}},
                                                                  {{column, QStringLiteral("old")}}, {});
    d().setSession(Session{});
    QCOMPARE(r.ok, written);
    if (!written)
        QCOMPARE(r.error, QStringLiteral("شما مجاز به اين كار نيستيد"));
    // Reads the row again instead of trusting the result: a refused write must have left "old"
    // behind.
    QCOMPARE(d().scalar(stored, {key}).toString(), written ? QStringLiteral("new") : QStringLiteral("old"));
}

void TestSupplierRules::oneSupplierPerNumberAndParty_data()
{
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<bool>("sameParty");
    QTest::addColumn<bool>("saved");

    QTest::newRow("a number taken") << QVariant(1001) << false << false;
    // The number 99001 is chosen so that it does not clash, which leaves the party as the one
    // possible cause of the refusal.
    QTest::newRow("a party taken") << QVariant(99001) << true << false;
    QTest::newRow("a new number, no party") << QVariant(99002) << false << true;
    // A missing number or party does not count as a duplicate. The fixture's own suppliers have no
    // number and most have no party, and another such row must still be accepted.
    QTest::newRow("no number, no party") << QVariant() << false << true;
}

void TestSupplierRules::oneSupplierPerNumberAndParty()
{
    QFETCH(QVariant, number);
    QFETCH(bool, sameParty);
    QFETCH(bool, saved);

    const RecordSet first = d().query(QStringLiteral("SELECT PeymankarSN, TarafeSanadID FROM tPeymankar"
                                                     " WHERE PeymankarNo = 1001"));
    QCOMPARE(first.rowCount(), 1);
    // If this party were NULL, the row that repeats it would insert no party at all and could not
    // be refused.
    QVERIFY(!first.value(0, u"TarafeSanadID").isNull());
    const int before = d().scalar(QStringLiteral("SELECT COUNT(*) FROM tPeymankar")).toInt();

    d().setSession(Session{55, kCompany, kTehran});
    const rowkit::RowWriter::Target suppliers{
        QStringLiteral("tPeymankar"), QStringLiteral("PeymankarSN"), {}, {}, {}, {}};
    QVariantMap row{{QStringLiteral("PeymankarSN"), k(u"0.101")},
                    {QStringLiteral("PeymankarNo"), number},
                    {QStringLiteral("Sharh"), QStringLiteral("تامين كننده تكراري")},
                    {QStringLiteral("TarafeSanadID"), sameParty ? first.value(0, u"TarafeSanadID") : QVariant()}};
    // User 55 does the insert, so a refusal cannot be a matter of rights and has to come from the
    // number or the party.
    const rowkit::RowWriter::Result r = rowkit::RowWriter::insert(d(), suppliers, row);
    d().setSession(Session{});
    QCOMPARE(r.ok, saved);
    if (!saved) {
        QVERIFY(r.failure);
        // The kind must be Unique; a refusal of any other kind would not prove the rule.
        QCOMPARE(int(r.failure->kind()), int(DbError::Kind::Unique));
    }
    // The count stays the same after a refusal and grows by exactly one after a save, for example
    // from 40 to 41.
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tPeymankar")).toInt(), before + int(saved));
    // Deletes by the key from the result, not by the 0.101 sent with the row, and so leaves the
    // table as it was for the next case.
    if (saved)
        d().exec(QStringLiteral("DELETE FROM tPeymankar WHERE PeymankarSN = ?"), {r.key});
}

// Nothing here opens a window, so an application object without a GUI is enough, unlike for the
// report screens.
QTEST_GUILESS_MAIN(TestSupplierRules)
#include "tst_supplierrules.moc"
