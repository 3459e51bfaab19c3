// Receipt links of invoice lines and contract rows on one small fixture: a
// final receipt row of 100 of which another line of the sum group took 60,
// a row a contract row took whole, a receipt not yet final, a row out of
// force, another party's receipt. What the two pickers' lists leave of each
// row for whom, what a link save accepts under the lock, the picker driven
// as the invoice screen and as the contract screen drive it, and two
// workstations tying the last of one row at once. A store invoice takes its
// receipt's rows whole: while it is not void nothing is left of them for a
// line or a contract row, and a receipt any row of which a line or a
// contract row took is offered to no store invoice; two workstations, one
// storing an invoice on a receipt and the other tying one of its rows,
// never both.

#include "support/Session.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "framework/CXViewer.h"
#include "invoices/StoreInvoices.h"
#include "suppliers/screens/frmSelectResidFactor.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/RowWriter.h"

#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

using namespace db;

namespace {

// Wraps a key text as a query parameter. The text has to parse, since value() is taken without a
// check, so these helpers suit only well-formed keys such as the literals and the "%1.999" texts
// built here.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
Key k(QStringView text) { return Key::parse(text).value(); }
// Builds the quantity as a Decimal from its text rather than from a double, so limits such as 40
// or 100 are compared as exact numbers.
QVariant dec(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }

// Goes in as the key value of rows saved through the writer or a procedure. The key a row really
// got is then read back from the result (r.key, or the FactorSN output), and later statements must
// use that one.
const Key kFraction = Key::parse(u"0.999").value();
// The table and key column of invoice line links. Inserts and updates of links both go through
// this one target, so the tests meet the same save rules on either path.
const rowkit::RowWriter::Target kLinks{QStringLiteral("tFactorHaXSanad"), QStringLiteral("FactorHaXSanadSN"), {}, {}, {},
                                       kFraction};

// The fixture's keys: party and supplier 931, goods 931 and 932, invoice
// lines 931 (the one being linked), 932 (holds 60 of row 9311), 933 (an
// invoice of another sum group), contract row 931.
const QString kParty = QStringLiteral("931.999"), kOtherParty = QStringLiteral("932.999");
// The goods share their key texts with the parties above. They live in different tables, so
// "931.999" means whatever the column it is bound to refers to.
const QString kGoods = QStringLiteral("931.999"), kOtherGoods = QStringLiteral("932.999");
// Receipt rows: 9311 final 100 (60 taken by line 932), 9312 final 50 (taken
// whole by the contract row), 9321 not final, 9331 out of force, 9341 of
// the other party, 9351 final of the other goods.
const QString kRow100 = QStringLiteral("9311.999"), kRowContract = QStringLiteral("9312.999");

} // namespace

// All tests share one database, and Qt Test runs the slots in the order declared here. Tests that
// compare whole lists come first, because the later ones leave receipts behind: receipt 954, whose
// invoice is void, keeps 1200 free for group 7 and would turn up as a second row in the pickers. A
// new test placed before them must put back what it changes.
class TestReceiptLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void remainders_data();
    void remainders();
    void linkSaves_data();
    void linkSaves();
    void linkEditedKeepsItsOwnQuantity();
    void linkCountsInItsTypesGroup();
    void groupHeldByItsLinks_data();
    void groupHeldByItsLinks();
    void pickerForAnInvoiceLine();
    void pickerLeavesOutTheLinesOwnRow();
    void pickerForAContractRow();
    void pickerWithoutRows();
    void twoWorkstationsOnTheLastOfARow();
    void storeInvoiceTakesItsReceiptWhole_data();
    void storeInvoiceTakesItsReceiptWhole();
    void takenReceiptNotForAStoreInvoice_data();
    void takenReceiptNotForAStoreInvoice();
    void twoWorkstationsStoreInvoiceAndLink();

private:
    // A store invoice of supplier 931 on the receipt, through its insert
    // procedure as the store invoice screen saves it.
    ProcedureResult storeInvoice(int receipt);
    QString today() const;
    // Each tuple is the row's number within the receipt, its goods and its quantity.
    void addReceipt(int serial, const QString &party, int vaziyat, const QList<std::tuple<int, QString, const char *>> &rows);
    void addInvoiceLine(int serial, const QVariant &type, const QString &goods);
    // Ties a receipt row to an invoice line and hands back the writer's result, so a caller can
    // check the refusal text or delete the saved link by its key.
    rowkit::RowWriter::Result link(const QString &line, const QString &row, const char *quantity);

    // Made in initTestCase and released in cleanupTestCase, so it outlives each test and carries
    // its leftovers to the next one.
    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestReceiptLinks::initTestCase()
{
    testsupport::isolateSettings(QStringLiteral("tst_receiptlinks"));
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    // The session has to be on the connection before rows are saved through it. Worker connections
    // in the two-workstation tests set the same session for themselves.
    db.setSession(Session{104, 23, Key::parse(u"1.111").value()});
    db.exec(QStringLiteral("INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, Identifier) VALUES (931.999, 9931, 'انبار مواد', 0.999)"));
    // The code is the whole part of the key plus 9000, so 931.999 gets 9931 and 932.999 gets 9932,
    // which keeps the two parties' codes apart.
    for (const QString &p : {kParty, kOtherParty})
        db.exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (?, ?, 'طرف آزمون')"),
                {kv(p), p.section(u'.', 0, 0).toInt() + 9000});
    db.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (931.999, 9931, 'تامين كننده آزمون', ?)"),
            {kv(kParty)});
    // Unit, group and kind are borrowed from the first goods row already in the test database, so
    // the new goods refer to existing rows without the fixture making its own. The database must
    // therefore hold at least one goods row.
    const RecordSet any = db.query(QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    for (const QString &g : {kGoods, kOtherGoods})
        db.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                               " VALUES (?, ?, 'كالاي آزمون', ?, ?, ?)"),
                {kv(g), g.section(u'.', 0, 0).toInt() + 99000, any.value(0, u"VahedeSanjeshID"),
                 any.value(0, u"GorooheKalaID"), any.value(0, u"NoeKalaID")});
    // Gives rows 9311 (100) and 9312 (50), the two rows most tests work on. Receipts 932 to 935
    // each differ from this one in a single respect, so a refusal or a missing list entry points
    // to one cause.
    addReceipt(931, kParty, 4, {{1, kGoods, "100"}, {2, kGoods, "50"}});
    addReceipt(932, kParty, 1, {{1, kGoods, "70"}});
    addReceipt(933, kParty, 4, {{1, kGoods, "80"}});
    // addReceipt does not write the row's own status, so it is set afterwards. Receipt 933 itself
    // keeps status 4 like the final ones, which makes the row's flag the only reason row 9331 is
    // left out.
    db.exec(QStringLiteral("UPDATE Anbar.aRadifeSanad SET ESVaziyat = 1 WHERE RadifeSanadSN = 9331.999"));
    addReceipt(934, kOtherParty, 4, {{1, kGoods, "90"}});
    addReceipt(935, kParty, 4, {{1, kOtherGoods, "10"}});

    // Types of the sum groups 7 and 8; lines 931 and 932 of group 7, 933 of 8.
    db.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (931.999, 'خريد مواد', '7')"));
    db.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh, Res2f) VALUES (932.999, 'خريد خدمات', '8')"));
    addInvoiceLine(931, kv(u"931.999"), kGoods);
    addInvoiceLine(932, kv(u"931.999"), kGoods);
    addInvoiceLine(933, kv(u"932.999"), kGoods);
    addInvoiceLine(934, kv(u"931.999"), kGoods);
    // Written directly, not through the writer, so the sum group '7' has to be given by hand. With
    // these 60 taken, 100 - 60 = 40 is what group 7 still has on row 9311, the figure most
    // expectations below rest on.
    db.exec(QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar, Res2f)"
                           " VALUES (932.999, 932.999, ?, 60, '7')"),
            {kv(kRow100)});
    // A contract row of group 7 (its contract's type's) took row 9312 whole.
    db.exec(QStringLiteral("INSERT INTO tNoeGharardad (NoeGharardadSN, Sharh, Res2f) VALUES (931.999, 'قرارداد مواد', '7')"));
    db.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, Vaziyat,"
                           " NoeGharardadID) VALUES (931.999, 99931, 931.999, '14050101', '14051229', 1, 931.999)"));
    // The contract row is of the same goods as the receipt rows, so it can hold row 9312 and be
    // offered row 9311.
    db.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID) VALUES (931.999, 931.999, ?)"), {kv(kGoods)});
    db.exec(QStringLiteral("INSERT INTO tGharardadHaXSanad (GharardadHaXSanadSN, GharardadHaID, RadifeSanadID, Meghdar, Res2f)"
                           " VALUES (931.999, 931.999, ?, 50, '7')"),
            {kv(kRowContract)});
    // The pickers and offeredReceipts are handed no database by the tests, so the main connection
    // is opened here, after the fixture is in place and before any of them is used.
    QVERIFY(testsupport::openMainConnection(*m_db, 104, kFraction));
}

void TestReceiptLinks::cleanupTestCase()
{
    // The connection is closed before the database under it is released.
    testsupport::closeMainConnection();
    m_db.reset();
}

// Keys follow from the serial: receipt 931 is 931.999 with number 88931, and its row n = 2 is 931
// * 10 + 2, that is 9312.999. Row numbers must stay between 1 and 9, since row 11 of receipt 931
// would get 9321, the key of the first row of receipt 932. Every receipt has the date 14050310,
// which the lists show as 1405/03/10.
void TestReceiptLinks::addReceipt(int serial, const QString &party, int vaziyat,
                                  const QList<std::tuple<int, QString, const char *>> &rows)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID,"
                           " Vaziyat) VALUES (?, ?, '14050310', '14050310', 1, 931.999, ?, ?)"),
            {kv(QStringLiteral("%1.999").arg(serial)), 88000 + serial, kv(party), vaziyat});
    for (const auto &[n, goods, quantity] : rows)
        db.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, ?)"),
                {kv(QStringLiteral("%1.999").arg(serial * 10 + n)), kv(QStringLiteral("%1.999").arg(serial)), kv(goods),
                 dec(quantity)});
}

// Adds an invoice with a single line, both under the same serial, so "931.999" names the invoice
// in tFactor and its line in tFactorHa. The supplier is always 931, and the sum group comes only
// through the type that is passed.
void TestReceiptLinks::addInvoiceLine(int serial, const QVariant &type, const QString &goods)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res4f)"
                           " VALUES (?, 1.101, ?, 931.999, '14050312', '1')"),
            {kv(QStringLiteral("%1.999").arg(serial)), type});
    db.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, Tedad) VALUES (?, ?, ?, 100)"),
            {kv(QStringLiteral("%1.999").arg(serial)), kv(QStringLiteral("%1.999").arg(serial)), kv(goods)});
}

// The sum group is left out on purpose of the values sent: linkSaves checks that the stored link
// carries the group of its invoice's type although no caller gave one.
rowkit::RowWriter::Result TestReceiptLinks::link(const QString &line, const QString &row, const char *quantity)
{
    return rowkit::RowWriter::insert(m_db->main(), kLinks,
                                     {{QStringLiteral("FactorHaXSanadSN"), QVariant::fromValue(kFraction)},
                                      {QStringLiteral("FactorHaID"), kv(line)},
                                      {QStringLiteral("RadifeSanadID"), kv(row)},
                                      {QStringLiteral("Meghdar"), dec(quantity)}});
}

// Each case lists the complete answer, in the order the procedure returns it, so a row too many
// fails as much as a missing one. Rows 9321, 9331 and 9341 appear in no expectation, being not
// final, out of force and of the other party.
void TestReceiptLinks::remainders_data()
{
    QTest::addColumn<QString>("procedure");
    // An invoice line for _sp_ResidhayeKelvandar and a contract row for _sp_ResidhayeGharardad;
    // the same text 931.999 names one of each.
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("expected");   // receipt row: left, whole, used
    QTest::newRow("100 received, 60 linked: 40 offered; the contract's row taken whole")
        << "_sp_ResidhayeKelvandar" << "931.999" << 7 << kGoods << "9311.999:40/100/60";
    // The 60 on row 9311 and the 50 on row 9312 were both taken in group 7. For group 8 nothing is
    // used, so both rows come back whole, 100 and 50.
    QTest::newRow("another sum group is independent of both")
        << "_sp_ResidhayeKelvandar" << "933.999" << 8 << kGoods << "9311.999:100/100/0 9312.999:50/50/0";
    // A holder names a receipt row once: the row it is tied to already is
    // not offered to it again (its save would refuse it).
    QTest::newRow("the row a line is tied to is not offered to it again")
        << "_sp_ResidhayeKelvandar" << "932.999" << 7 << kGoods << "";
    // Only the quantity left is expected here, because the whole and used quantities are compared
    // for the invoice line's procedure alone.
    QTest::newRow("the contract row sees the invoice's link, not its own row")
        << "_sp_ResidhayeGharardad" << "931.999" << 7 << kGoods << "9311.999:40";
    QTest::newRow("other goods") << "_sp_ResidhayeKelvandar" << "931.999" << 7 << kOtherGoods << "9351.999:10/10/0";
}

void TestReceiptLinks::remainders()
{
    QFETCH(QString, procedure);
    QFETCH(QString, holder);
    QFETCH(int, group);
    QFETCH(QString, goods);
    QFETCH(QString, expected);
    // Arguments are bound by position: holder, party, goods, sum group. Party stays the same in
    // all cases, so row 9341 of the other party must never show.
    const ProcedureResult r = Procedures::callPositional(m_db->main(), procedure, {kv(holder), kv(kParty), kv(goods), group});
    QVERIFY2(r.ok, qPrintable(r.error));
    const bool line = procedure == u"_sp_ResidhayeKelvandar";
    QStringList got;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QString text = r.rows.key(i, u"RadifeSanadSN").toString() + u':' + r.rows.decimal(i, u"MegdareMandeh").toString();
        if (line)
            text += u'/' + r.rows.decimal(i, u"MeghdareKol").toString() + u'/' + r.rows.decimal(i, u"MeghdareEstefadeh").toString();
        QCOMPARE(r.rows.text(i, u"Date_Text"), QStringLiteral("1405/03/10"));
        got << text;
    }
    // For a case expecting no rows, the list stays empty and joins to an empty text, so any
    // returned row fails the comparison.
    QCOMPARE(got.join(u' '), expected);
}

// Every case starts from the untouched fixture, since linkSaves deletes what it managed to save.
// "All 40 left" can therefore follow "25 of the 40 left" without finding only 15.
void TestReceiptLinks::linkSaves_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("refusal");   // a part of the message; empty: saved
    QTest::newRow("25 of the 40 left") << "931.999" << kRow100 << "25" << "";
    QTest::newRow("all 40 left") << "931.999" << kRow100 << "40" << "";
    QTest::newRow("45: over the 40 left, named") << "931.999" << kRow100 << "45" << "مانده قابل تخصيص اين رديف رسيد: 40";
    QTest::newRow("0") << "931.999" << kRow100 << "0" << "بزرگتر از صفر";
    QTest::newRow("below 0") << "931.999" << kRow100 << "-5" << "بزرگتر از صفر";
    QTest::newRow("another group takes the whole 100") << "933.999" << kRow100 << "100" << "";
    // The contract row's 50 count against the invoice line too, both being group 7: 50 - 50 = 0,
    // and even a quantity of 1 is refused.
    QTest::newRow("the row a contract took whole") << "931.999" << kRowContract << "1" << "مانده قابل تخصيص اين رديف رسيد: 0";
    QTest::newRow("a receipt not yet final") << "931.999" << "9321.999" << "1" << "اسناد نهايي انبار";
    QTest::newRow("a row out of force") << "931.999" << "9331.999" << "1" << "اسناد نهايي انبار";
    QTest::newRow("another party's receipt") << "931.999" << "9341.999" << "1" << "تامين كننده فاكتور نيست";
    QTest::newRow("a receipt of other goods") << "931.999" << "9351.999" << "1" << "تامين كننده فاكتور نيست";
    // 10 would fit into the 40 left, so this refusal comes from the repeated pair of line and row
    // and not from the quantity.
    QTest::newRow("the same row twice on one line") << "932.999" << kRow100 << "10" << "قبلا به اين رديف فاكتور متصل";
}

void TestReceiptLinks::linkSaves()
{
    QFETCH(QString, line);
    QFETCH(QString, row);
    QFETCH(QString, quantity);
    QFETCH(QString, refusal);
    Database &db = m_db->main();
    // The temporary made by toLatin1() lives until the end of this statement, which covers the
    // call. Keeping only its constData() in a variable for later use would leave a dangling
    // pointer.
    const auto r = link(line, row, quantity.toLatin1().constData());
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        // The link carries its invoice type's sum group.
        const QString group = line == u"933.999" ? QStringLiteral("8") : QStringLiteral("7");
        QCOMPARE(db.scalar(QStringLiteral("SELECT Res2f FROM tFactorHaXSanad WHERE FactorHaXSanadSN = ?"), {r.key}).toString(), group);
        // Frees the quantity again for the next case and for the later tests that count on 40
        // being left.
        db.exec(QStringLiteral("DELETE FROM tFactorHaXSanad WHERE FactorHaXSanadSN = ?"), {r.key});
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    }
    // Holds after both outcomes: a saved link has just been deleted, and a refused save must not
    // have left a row behind. Link 932.999 is the fixture's own and is not counted.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHaXSanad WHERE FactorHaXSanadSN <> 932.999 AND RadifeSanadID IN (?, ?)"),
                       {kv(kRow100), kv(kRowContract)})
                 .toInt(),
             0);
}

void TestReceiptLinks::linkCountsInItsTypesGroup()
{
    // A link saved without its group (written before the group was
    // stamped, or by another path) still counts in its invoice type's: line
    // 934 of group 7 holds the 40 left of row 9311, nothing is left for
    // line 931 of the same group.
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar) VALUES (939.999, 934.999, ?, 40)"),
            {kv(kRow100)});
    const auto r = link(QStringLiteral("931.999"), kRow100, "1");
    // Cleaned up before the checks, because a failing QVERIFY returns from the test at once and
    // would leave the 40 tied for every test after it. The same goes for a link that was accepted
    // against expectation.
    db.exec(QStringLiteral("DELETE FROM tFactorHaXSanad WHERE FactorHaXSanadSN = 939.999"));
    if (r.ok)
        db.exec(QStringLiteral("DELETE FROM tFactorHaXSanad WHERE FactorHaXSanadSN = ?"), {r.key});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("مانده قابل تخصيص اين رديف رسيد: 0")), qPrintable(r.error));
}

void TestReceiptLinks::groupHeldByItsLinks_data()
{
    // An empty group stands for none and is sent as a null value. Setting the same group again
    // must pass, as it moves no link to another group.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("allowed");
    // Type 931's line 932 holds 60 of row 9311; type 932's line 933 holds
    // nothing.
    QTest::newRow("a type whose lines are linked, to another group") << "931.999" << "8" << false;
    QTest::newRow("a type whose lines are linked, its own group again") << "931.999" << "7" << true;
    QTest::newRow("a type whose lines are linked, no group") << "931.999" << "" << false;
    QTest::newRow("a type without links") << "932.999" << "9" << true;
}

void TestReceiptLinks::groupHeldByItsLinks()
{
    QFETCH(QString, type);
    QFETCH(QString, group);
    QFETCH(bool, allowed);
    Database &db = m_db->main();
    // The group is kept as read from the database, so it can be put back exactly, whatever the
    // update did.
    const QVariant before = db.scalar(QStringLiteral("SELECT Res2f FROM tNoeFactor WHERE NoeFactorSN = ?"), {kv(type)});
    // This update runs under another session than the link saves. The usual one is put back
    // straight after it, before anything can end the test early.
    db.setSession(Session{55, 23, Key::parse(u"1.111").value()});
    const auto r = rowkit::RowWriter::update(db, {QStringLiteral("tNoeFactor"), QStringLiteral("NoeFactorSN"), {}, {}, {}, kFraction},
                                             kv(type), {{QStringLiteral("Res2f"), group.isEmpty() ? QVariant() : QVariant(group)}}, {}, {});
    db.setSession(Session{104, 23, Key::parse(u"1.111").value()});
    // Restored ahead of the checks for the same reason: a type left in group 8 or 9 would change
    // which links count together in the tests that follow.
    db.exec(QStringLiteral("UPDATE tNoeFactor SET Res2f = ? WHERE NoeFactorSN = ?"), {before, kv(type)});
    QVERIFY2(r.ok == allowed, qPrintable(r.error));
    if (!allowed)
        QVERIFY2(r.error.contains(QStringLiteral("گروه سرجمع")), qPrintable(r.error));
}

void TestReceiptLinks::linkEditedKeepsItsOwnQuantity()
{
    // Line 932's link of 60 may grow to the whole 100, its own 60 not
    // counted against it, but not beyond.
    Database &db = m_db->main();
    // Changes the link's quantity through the writer, passing along 60, the quantity the link
    // holds before the change.
    const auto update = [&](const char *quantity) {
        return rowkit::RowWriter::update(db, kLinks, kv(u"932.999"), {{QStringLiteral("Meghdar"), dec(quantity)}},
                                         {{QStringLiteral("Meghdar"), dec("60")}}, {});
    };
    // No other link of group 7 is on the row, so the limit is the full 100, not the 40 offered to
    // other lines. 101 is refused and the message names 100.
    const auto refused = update("101");
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.contains(QStringLiteral(": 100")), qPrintable(refused.error));
    const auto saved = update("100");
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // Back to 60, without which nothing would be left of row 9311 for the picker tests that expect
    // 40.
    db.exec(QStringLiteral("UPDATE tFactorHaXSanad SET Meghdar = 60 WHERE FactorHaXSanadSN = 932.999"));
}

void TestReceiptLinks::pickerForAnInvoiceLine()
{
    frmSelectResidFactor picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("انتخاب رسيد فاكتور"));
    // Only row 9311 can come up: row 9312 is used up in group 7, and the rest fail on status,
    // party or goods.
    picker.SelectRadifeSanad(k(u"931.999"), k(kParty), k(kGoods), 7);
    picker.show();
    rowkit::Grid *g = picker.Viewer->Grid();
    // The list is captioned for what it holds.
    QGroupBox *frame = nullptr;
    // Climbs from the grid to the nearest enclosing group box, so the test does not depend on how
    // many widgets lie between them.
    for (QWidget *w = g->parentWidget(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<QGroupBox *>(w);
    QVERIFY(frame);
    QCOMPARE(frame->title(), QStringLiteral("ليست رسيدهاي باز"));
    QStringList shown;
    // Collects the captions of visible columns in display order, reading them from row 0. Hidden
    // or uncaptioned columns are skipped, so the comparison covers exactly what a user sees.
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c) && !g->TextMatrix(0, c).isEmpty())
            shown << g->TextMatrix(0, c);
    QCOMPARE(shown, (QStringList{QStringLiteral("انبار"), QStringLiteral("شماره رسيد"), QStringLiteral("تاريخ"),
                                 QStringLiteral("مقدار تخصيص نيافته"), QStringLiteral("مقدار كل رسيد"),
                                 QStringLiteral("مقدار استفاده شده")}));
    // Hidden but still present: the row's key is what the picker hands back as SelectedSN, and
    // AnbarID is read from the chosen row below.
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("RadifeSanadSN"))));
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("AnbarID"))));
    QCOMPARE(picker.Viewer->DataRows(), 1);
    // No row was picked by hand. With a row in the list the button is already enabled, and a click
    // takes that row.
    QVERIFY(picker.cmdSelect->isEnabled());
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    QCOMPARE(picker.SelectedSN, k(kRow100));
    QVERIFY(!picker.isVisible());
    // Read after the picker has closed, as a calling screen would: the chosen row must still give
    // its values then. The number is 88000 + 931 = 88931.
    const rowkit::Record row = picker.CurrentRow();
    QCOMPARE(Decimal::fromVariantOrZero(row.value(QStringLiteral("MegdareMandeh"))).toString(), QStringLiteral("40"));
    QCOMPARE(row.value(QStringLiteral("Shomareh")).toString(), QStringLiteral("88931"));
    QCOMPARE(row.value(QStringLiteral("Date_Text")).toString(), QStringLiteral("1405/03/10"));
    QCOMPARE(Key::fromVariantOrZero(row.value(QStringLiteral("AnbarID"))), k(u"931.999"));
}

void TestReceiptLinks::pickerLeavesOutTheLinesOwnRow()
{
    // Line 932 holds 60 of the row of 100, 40 of it still free for other
    // lines: its own picker does not offer it (the save would refuse a
    // second link to it), so the list is empty and "انتخاب" stays off.
    frmSelectResidFactor picker;
    picker.SelectRadifeSanad(k(u"932.999"), k(kParty), k(kGoods), 7);
    picker.show();
    QCOMPARE(picker.Viewer->DataRows(), 0);
    QVERIFY(!picker.cmdSelect->isEnabled());
    // Ties list and save together: the row missing from the picker is one the save refuses as
    // well, though 10 is within the 40 left.
    QCOMPARE(link(QStringLiteral("932.999"), kRow100, "10").ok, false);
}

void TestReceiptLinks::pickerForAContractRow()
{
    // As the contract screen drives it: its own caption, the contract row's
    // key, the party of the contract's supplier and the type's group.
    frmSelectResidFactor picker;
    picker.setWindowTitle(QStringLiteral("انتخاب رسيد انبار"));
    // The party is looked up from supplier 931 rather than written in. The fixture ties that
    // supplier to party 931.999, so the receipts of the invoice line's tests apply here too.
    const ProcedureResult party = Procedures::callPositional(m_db->main(), QStringLiteral("_sp_GetTarafeSanadePeymankar"),
                                                             {kv(u"931.999")});
    QVERIFY2(party.ok, qPrintable(party.error));
    picker.SelectRadifeSanadForGharardad(k(u"931.999"), Key::fromVariantOrZero(party.output(u"TarafeSanadID")), k(kGoods), 7);
    picker.show();
    rowkit::Grid *g = picker.Viewer->Grid();
    QStringList shown;
    for (int c = 0; c < g->Cols(); ++c)
        if (!g->ColHidden(c) && !g->TextMatrix(0, c).isEmpty())
            shown << g->TextMatrix(0, c);
    // Compared exactly, including the trailing space in two of the captions. The columns differ
    // from the invoice line's list, with no whole or used quantity.
    QCOMPARE(shown, (QStringList{QStringLiteral("انبار"), QStringLiteral("شماره رسيد "), QStringLiteral("مقدار تخصيص نيافته"),
                                 QStringLiteral("تاريخ رسيد ")}));
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("Date"))));
    // Its own row (taken whole) is not offered again; what the invoice line
    // left of the other is.
    QCOMPARE(picker.Viewer->DataRows(), 1);
    // The first data row comes right after the fixed heading rows, so the index is taken from
    // FixedRows() instead of a number.
    g->SetRow(g->FixedRows());
    QTest::mouseClick(picker.cmdSelect, Qt::LeftButton);
    QCOMPARE(picker.SelectedSN, k(kRow100));
    QCOMPARE(Decimal::fromVariantOrZero(picker.CurrentRow().value(QStringLiteral("MegdareMandeh"))).toString(), QStringLiteral("40"));
}

void TestReceiptLinks::pickerWithoutRows()
{
    frmSelectResidFactor picker;
    // Each half exists, but not together: the other party's receipt 934 is of the first goods, and
    // the other goods came only on receipt 935 of party 931. The list is empty because of the
    // combination.
    picker.SelectRadifeSanad(k(u"931.999"), k(kOtherParty), k(kOtherGoods), 7);
    picker.show();
    QCOMPARE(picker.Viewer->DataRows(), 0);
    QVERIFY(!picker.cmdSelect->isEnabled());
    QTest::mouseClick(picker.cmdCancel, Qt::LeftButton);
    // A caller can tell a cancelled picker by the zero key, so cancelling must not leave any row
    // selected.
    QVERIFY(picker.SelectedSN.isZero());
    QVERIFY(!picker.isVisible());
}

void TestReceiptLinks::twoWorkstationsOnTheLastOfARow()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of one new receipt row of 40: lines 931 and 934 tie all 40 of
    // it at once; one is refused, the row is never taken twice.
    constexpr int rounds = 6;
    // One fresh receipt per round, made before the threads start: receipts 940 to 945 with rows
    // 9401 to 9451. A round never meets what an earlier one took.
    for (int i = 0; i < rounds; ++i)
        addReceipt(940 + i, kParty, 4, {{1, kGoods, "40"}});
    QAtomicInt refused;
    const auto work = [&](Database &w, int round, QString &error) {
        w.setSession(Session{104, 23, Key::parse(u"1.111").value()});
        // Each workstation's thread ties its own line.
        static QAtomicInt threads;
        thread_local const QString line =
            threads.fetchAndAddRelaxed(1) == 0 ? QStringLiteral("931.999") : QStringLiteral("934.999");
        const QString row = QStringLiteral("%1.999").arg((940 + round) * 10 + 1);
        const auto r = rowkit::RowWriter::insert(w, kLinks,
                                                 {{QStringLiteral("FactorHaXSanadSN"), QVariant::fromValue(kFraction)},
                                                  {QStringLiteral("FactorHaID"), kv(line)},
                                                  {QStringLiteral("RadifeSanadID"), kv(row)},
                                                  {QStringLiteral("Meghdar"), dec("40")}});
        if (!r.ok) {
            // Only a refusal for the remainder or for an existing tie counts as the expected loss.
            // Anything else, such as a database error, is reported through error and fails the
            // test instead of passing as a refusal.
            if (r.error.contains(QStringLiteral("مانده")) || r.error.contains(QStringLiteral("قبلا")))
                refused.fetchAndAddRelaxed(1);
            else
                error = r.error;
        }
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Two attempts a round make 12 in all. Each asks for the full 40, so one must lose in every
    // round, giving 6 refusals.
    QCOMPARE(refused.loadRelaxed(), rounds);
    // Checks the stored rows as well as the answers: exactly one link on each round's receipt row.
    for (int i = 0; i < rounds; ++i)
        QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHaXSanad WHERE RadifeSanadID = ?"),
                                     {kv(QStringLiteral("%1.999").arg((940 + i) * 10 + 1))})
                     .toInt(),
                 1);
}

QString TestReceiptLinks::today() const
{
    // Taken from the database server, so the invoice date does not depend on the clock of the
    // machine running the tests.
    return db::serverToday(m_db->main());
}

// Returns the result unchecked, since some callers expect a refusal. The receipt's serial is also
// given as the invoice number, so a later refusal can be recognised by it: an invoice on receipt
// 951 is named as number 951. The new invoice's key is in the FactorSN output.
ProcedureResult TestReceiptLinks::storeInvoice(int receipt)
{
    return Procedures::call(m_db->main(), QStringLiteral("SP_tFactor_Insert"),
                            {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
                             {QStringLiteral("KelvandarID"), kv(u"1.101")},
                             {QStringLiteral("NoeFactorID"), kv(u"1.842")},
                             {QStringLiteral("FactorNO"), QString::number(receipt)},
                             {QStringLiteral("SaderKonandehID"), kv(u"931.999")},
                             {QStringLiteral("Date"), today()},
                             {QStringLiteral("SanadId"), kv(QStringLiteral("%1.999").arg(receipt))},
                             {QStringLiteral("vDiscount"), dec("0")}});
}

// Each case has a receipt of its own, as the store invoice and its receipt stay in the database
// afterwards.
void TestReceiptLinks::storeInvoiceTakesItsReceiptWhole_data()
{
    QTest::addColumn<int>("receipt");
    QTest::addColumn<int>("status");   // of the store invoice on it
    QTest::addColumn<bool>("free");
    QTest::newRow("temporary store invoice") << 951 << 1 << false;
    QTest::newRow("final store invoice") << 952 << 2 << false;
    QTest::newRow("document issued") << 953 << 4 << false;
    QTest::newRow("void: its receipt is free again") << 954 << 0 << true;
}

void TestReceiptLinks::storeInvoiceTakesItsReceiptWhole()
{
    QFETCH(int, receipt);
    QFETCH(int, status);
    QFETCH(bool, free);
    Database &db = m_db->main();
    // A single row of 1200, which makes the row's key receipt * 10 + 1, for example 9511 for
    // receipt 951.
    addReceipt(receipt, kParty, 4, {{1, kGoods, "1200"}});
    const ProcedureResult stored = storeInvoice(receipt);
    QVERIFY2(stored.ok, qPrintable(stored.error));
    // The status is written directly onto the stored invoice, so one insert serves every case and
    // only the status differs between them.
    db.exec(QStringLiteral("UPDATE tFactor SET Res4f = ? WHERE FactorSN = ?"), {QString::number(status), stored.output(u"FactorSN")});
    const QString row = QStringLiteral("%1.999").arg(receipt * 10 + 1);
    // Neither picker offers the row while the invoice takes it.
    for (const char *procedure : {"_sp_ResidhayeKelvandar", "_sp_ResidhayeGharardad"}) {
        // 931.999 serves both procedures as the holder, being an invoice line for one and a
        // contract row for the other.
        const ProcedureResult r = Procedures::callPositional(db, QString::fromLatin1(procedure), {kv(u"931.999"), kv(kParty), kv(kGoods), 7});
        QVERIFY2(r.ok, qPrintable(r.error));
        bool offered = false;
        for (int i = 0; i < r.rows.rowCount(); ++i)
            if (r.rows.key(i, u"RadifeSanadSN") == k(row)) {
                offered = true;
                QCOMPARE(r.rows.decimal(i, u"MegdareMandeh").toString(), QStringLiteral("1200"));
            }
        // For a void invoice the row must be offered with its full 1200; for the other statuses it
        // must be missing altogether, not listed with 0 left.
        QCOMPARE(offered, free);
    }
    // Nor does a line's link or a contract row's, whatever the sum group.
    for (const char *line : {"931.999", "933.999"}) {
        const auto r = link(QString::fromLatin1(line), row, "1200");
        QCOMPARE(r.ok, free);
        if (r.ok)
            db.exec(QStringLiteral("DELETE FROM tFactorHaXSanad WHERE FactorHaXSanadSN = ?"), {r.key});
        else
            QVERIFY2(r.error.contains(QStringLiteral("فاكتور فروشگاه شماره %1").arg(receipt)), qPrintable(r.error));
    }
    // Asks for just 1 of the 1200, so a refusal can only come from the store invoice and not from
    // too large a quantity.
    const auto contract = rowkit::RowWriter::insert(
        db, {QStringLiteral("tGharardadHaXSanad"), QStringLiteral("GharardadHaXSanadSN"), {}, {}, {}, kFraction},
        {{QStringLiteral("GharardadHaXSanadSN"), QVariant::fromValue(kFraction)}, {QStringLiteral("GharardadHaID"), kv(u"931.999")},
         {QStringLiteral("RadifeSanadID"), kv(row)}, {QStringLiteral("Meghdar"), dec("1")}});
    QCOMPARE(contract.ok, free);
    if (contract.ok)
        db.exec(QStringLiteral("DELETE FROM tGharardadHaXSanad WHERE GharardadHaXSanadSN = ?"), {contract.key});
}

void TestReceiptLinks::takenReceiptNotForAStoreInvoice_data()
{
    QTest::addColumn<int>("receipt");
    QTest::addColumn<QString>("takenBy");   // "line", "contract" or "" (untouched)
    QTest::newRow("one row tied to a purchase line") << 961 << "line";
    QTest::newRow("one row tied to a contract row") << 962 << "contract";
    QTest::newRow("untouched") << 963 << "";
}

void TestReceiptLinks::takenReceiptNotForAStoreInvoice()
{
    QFETCH(int, receipt);
    QFETCH(QString, takenBy);
    Database &db = m_db->main();
    // Two rows, of which only the second is touched, and with 5 of its 20. The first row stays
    // free, which shows that a partly taken receipt is closed to store invoices as a whole.
    addReceipt(receipt, kParty, 4, {{1, kGoods, "10"}, {2, kGoods, "20"}});
    const QVariant row = kv(QStringLiteral("%1.999").arg(receipt * 10 + 2));
    // Inserted directly, reusing the receipt row's key as the link's key, so the link of receipt
    // 961 is 9612.999 and cannot clash with links from other cases.
    if (takenBy == u"line")
        db.exec(QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar, Res2f)"
                               " VALUES (?, 934.999, ?, 5, '7')"),
                {row, row});
    else if (takenBy == u"contract")
        db.exec(QStringLiteral("INSERT INTO tGharardadHaXSanad (GharardadHaXSanadSN, GharardadHaID, RadifeSanadID, Meghdar, Res2f)"
                               " VALUES (?, 931.999, ?, 5, '7')"),
                {row, row});
    // Returns a condition in SQL with its parameters. The condition is placed after the receipt's
    // own placeholder, so the receipt key must come first in the list and offered.params after it;
    // the view's alias s must stay as the condition is spliced into this query.
    const invoices::Fragment offered = invoices::store::offeredReceipts(k(u"0.999"), k(u"931.999"));
    const bool listed = !db.query(QStringLiteral("SELECT 1 FROM vw_Sanad s WHERE s.SanadId = ? AND %1").arg(offered.text),
                                  QVariantList{kv(QStringLiteral("%1.999").arg(receipt))} + offered.params)
                             .isEmpty();
    QCOMPARE(listed, takenBy.isEmpty());
    // The insert is tried even when the receipt was not listed, so the procedure has to refuse by
    // itself and not rely on the screen's list. Receipt 963 is listed, accepted and ends with one
    // invoice; 961 and 962 end with none.
    const ProcedureResult r = storeInvoice(receipt);
    QCOMPARE(r.ok, takenBy.isEmpty());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE SanadId = ?"), {kv(QStringLiteral("%1.999").arg(receipt))}).toInt(),
             takenBy.isEmpty() ? 1 : 0);
}

void TestReceiptLinks::twoWorkstationsStoreInvoiceAndLink()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of a new receipt of one row of 40: one workstation stores a
    // store invoice on it while the other ties the row to line 934. One of
    // them wins; the row is never paid twice.
    constexpr int rounds = 6;
    // Receipts 970 to 975, each with one row, 9701 to 9751, prepared ahead so both workstations
    // find them in every round.
    for (int i = 0; i < rounds; ++i)
        addReceipt(970 + i, kParty, 4, {{1, kGoods, "40"}});
    // Read once here, because today() goes through the main connection, while each worker should
    // use only the connection it is given.
    const QString date = today();
    QAtomicInt won;
    static QAtomicInt threads;
    // The counter is static and so outlives a call; starting from zero gives the first thread
    // station 0 again.
    threads.storeRelaxed(0);
    const auto work = [&](Database &w, int round, QString &error) {
        w.setSession(Session{104, 23, Key::parse(u"1.111").value()});
        // Fixed per thread at its first round: one thread stores invoices in all rounds and the
        // other ties links.
        thread_local const int station = threads.fetchAndAddRelaxed(1) % 2;
        const QVariant receipt = kv(QStringLiteral("%1.999").arg(970 + round));
        QString refusal;
        bool ok = false;
        if (station == 0) {
            // Calls the procedure on the worker's own connection w; storeInvoice() would run it on
            // the main one, and the two sides would not meet as separate workstations.
            const ProcedureResult r = Procedures::call(w, QStringLiteral("SP_tFactor_Insert"),
                                                       {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
                                                        {QStringLiteral("KelvandarID"), kv(u"1.101")},
                                                        {QStringLiteral("NoeFactorID"), kv(u"1.842")},
                                                        {QStringLiteral("SaderKonandehID"), kv(u"931.999")},
                                                        {QStringLiteral("Date"), date},
                                                        {QStringLiteral("SanadId"), receipt},
                                                        {QStringLiteral("vDiscount"), dec("0")}});
            ok = r.ok;
            refusal = r.error;
        } else {
            // Asks for all 40 of the row, on the worker's connection as well, so the two writes
            // compete in separate sessions.
            const auto r = rowkit::RowWriter::insert(w, kLinks,
                                                     {{QStringLiteral("FactorHaXSanadSN"), QVariant::fromValue(kFraction)},
                                                      {QStringLiteral("FactorHaID"), kv(u"934.999")},
                                                      {QStringLiteral("RadifeSanadID"), kv(QStringLiteral("%1.999").arg((970 + round) * 10 + 1))},
                                                      {QStringLiteral("Meghdar"), dec("40")}});
            ok = r.ok;
            refusal = r.error;
        }
        // The loser must be turned away for the rival's sake: the link because of the store
        // invoice, or the invoice because another one has the receipt's row. Any other message is
        // passed on as an error.
        if (ok)
            won.fetchAndAddRelaxed(1);
        else if (!refusal.contains(QStringLiteral("فاكتور ديگري")) && !refusal.contains(QStringLiteral("فاكتور فروشگاه")))
            error = refusal;
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // 12 attempts over 6 rounds must give 6 successes.
    QCOMPARE(won.loadRelaxed(), rounds);
    for (int i = 0; i < rounds; ++i) {
        const QVariant receipt = kv(QStringLiteral("%1.999").arg(970 + i));
        const int invoices = m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE SanadId = ?"), {receipt}).toInt();
        const int links = m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHaXSanad WHERE RadifeSanadID = ?"),
                                              {kv(QStringLiteral("%1.999").arg((970 + i) * 10 + 1))})
                              .toInt();
        // Checked round by round, since a total of 6 could also come from one round in which both
        // succeeded and another in which neither did.
        QCOMPARE(invoices + links, 1);
    }
}

// The pickers are widgets, so the tests need the application object this main creates. The moc
// include below is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestReceiptLinks)
#include "tst_receiptlinks.moc"
