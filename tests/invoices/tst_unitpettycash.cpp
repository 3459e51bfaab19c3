// Unit petty-cash invoices (family 2) and unit expense petty-cash invoices
// (family 3) below the screens, on a small fixture of invoice types in the
// Tehran unit: making an invoice final with its holder (the type in the
// unit, lines, receipt links, the allocation, the holder, a stale screen,
// the family of the procedure), going back to temporary while nothing pays
// it, the lines each family needs, one allocation row per line in every
// status, and the header's locks.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "invoices/UnitPettyCash.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;

namespace {

// Takes a string view, so both u"" literals and QString constants can be passed.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
const QVariant kNoKey = QVariant(QMetaType::fromType<Key>());

// Rows written through the write path take keys of their own fraction.
const Key kFraction = Key::parse(u"0.996").value();
// Sets only the table, its key column and the fraction for new keys; the other members stay empty.
// Rows from the write path thus end in .996 and cannot collide with the fixture's rows, which end
// in .997.
rowkit::RowWriter::Target target(const char *table, const char *key)
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, {}, {}, kFraction};
}
const auto kInvoices = target("tFactor", "FactorSN");
const auto kLines = target("tFactorHa", "FactorHaSN");
const auto kAllocation = target("tReceiver", "ReceiverID");

// 106 the petty-cash user; 104 keeps the invoices but not the command
// back to temporary; 107 holds no right.
constexpr int kAccountant = 106, kBuyer = 104, kClerk = 107, kSuper = 55;

// The fixture's types in the Tehran unit: receipts required, lines only,
// disabled, and one the unit has no row for.
const QString kWithReceipts = QStringLiteral("971.997"), kLinesOnly = QStringLiteral("972.997"),
              kDisabled = QStringLiteral("973.997"), kNotInUnit = QStringLiteral("974.997");
// The two units differ in their rules for lines: a family 2 line needs an asset type and a
// location in Qazvin but not in Tehran.
const QString kTehran = QStringLiteral("1.101"), kQazvin = QStringLiteral("2.101");

} // namespace

// All tests share one database and nothing is cleaned up between them. They stay independent
// because each case builds its own invoice under fresh keys and queries by those keys only.
// Fixture rows go in by plain SQL; the step under test goes through a procedure or RowWriter,
// after actAs has named the user.
class TestUnitPettyCash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void makingFinal_data();
    void makingFinal();
    void backToTemporary_data();
    void backToTemporary();
    void purchaseProcedureLeavesThemAlone();
    void lineWrites_data();
    void lineWrites();
    void allocationWrites_data();
    void allocationWrites();
    void finalAllocationKept_data();
    void finalAllocationKept();
    void headerWrites_data();
    void headerWrites();
    void pettyCashStatusKeepsToItsScale_data();
    void pettyCashStatusKeepsToItsScale();
    void finalWhileALineIsAdded();

private:
    // The session stays on the connection until the next call. Each test calls this after building
    // its fixture, just before the step whose rights it checks.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // An invoice of `family` ("2", "3") keyed serial.997 at `status`, stored
    // directly, with `lines` lines of quantity 2, each linked to a receipt
    // and allocated 2 unless told otherwise.
    QVariant addInvoice(const QString &family, int status, const QString &type = kLinesOnly, int lines = 1,
                        const QString &unit = kTehran);
    QVariant addLine(const QVariant &invoice, bool linked = true, const char *allocated = "2");
    // Returns trimmed text, so padding in a column does not disturb a comparison; a null reads as
    // an empty text.
    QString stored(const QString &sql, const QVariantList &params = {})
    {
        return m_db->main().scalar(sql, params).toString().trimmed();
    }
    // Counts up before use, so the first key is 9701.997. All fixture tables draw on the same
    // counter, which means a key is never repeated, not even between two tables.
    QVariant next() { return kv(QStringLiteral("%1.997").arg(++m_serial)); }
    QVariantList linesOf(const QVariant &invoice);

    std::unique_ptr<testsupport::TestDb> m_db;
    // Read from the demo data in initTestCase. The Qazvin fund exists to be the wrong holder for a
    // Tehran invoice.
    QVariant m_costCentre, m_fundTehran, m_fundQazvin;
    QString m_today;
    int m_serial = 9700;
};

void TestUnitPettyCash::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    m_today = db::serverToday(d);
    struct Type {
        const QString &key;
        int receipts;
        int disabled; // -1: no row in the unit
    };
    // The second figure says whether the type requires receipts, the third whether it is disabled
    // in the units. kNotInUnit has -1, so it gets its general row but none for a unit.
    const Type types[] = {{kWithReceipts, 1, 0}, {kLinesOnly, 0, 0}, {kDisabled, 0, 1}, {kNotInUnit, 0, -1}};
    int row = 0;
    for (const Type &t : types) {
        d.exec(
            QStringLiteral(
                "INSERT INTO tNoeFactor (NoeFactorSN, Code, Sharh, FactorHa, Sanad, Amaliat, Sefaresh, KalaText, Res2f)"
                " VALUES (?, ?, ?, 1, ?, 0, 0, 0, '2')"),
            {kv(t.key), QStringLiteral("9%1").arg(++row), QStringLiteral("نوع آزمون %1").arg(row), t.receipts});
        // Both units get the row, because the line tests also enter invoices in Qazvin. Leaving it
        // out altogether is what makes a type "not defined in this unit".
        if (t.disabled >= 0)
            for (const QString &unit : {kTehran, kQazvin})
                d.exec(
                    QStringLiteral(
                        "INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID, FactorHa, Sanad,"
                        " Amaliat, Sefaresh, KalaText, Disabled) VALUES (?, ?, ?, 1, ?, 0, 0, 0, ?)"),
                    {next(), kv(t.key), kv(unit), t.receipts, t.disabled});
    }
    // The receipt the lines are linked to: a row of the lines' goods of the
    // supplier's party.
    d.exec(
        QStringLiteral(
            "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID, Vaziyat)"
            " SELECT 97.997, 99797, ?, ?, 1, MIN(a.AnbarSN), (SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = 2.101),"
            " 4 FROM Anbar.aAnbar a"),
        {m_today, m_today});
    // The quantity of 100000 is far above what the tests link to this row, 2 for each line, so the
    // many invoices sharing it do not use it up.
    d.exec(QStringLiteral(
        "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (97.997, 97.997, 1.101, 100000)"));
    m_costCentre = d.scalar(QStringLiteral("SELECT MIN(CostID) FROM vw_Cost"));
    m_fundTehran = d.scalar(QStringLiteral("SELECT MIN(FundId) FROM vwFundKelvandar WHERE KelvandarID = 1.101"));
    m_fundQazvin = d.scalar(QStringLiteral("SELECT MIN(FundId) FROM vwFundKelvandar WHERE KelvandarID = 2.101"));
    // Checked here because a missing cost centre or fund would otherwise show up much later, as a
    // puzzling refusal in some other test.
    QVERIFY(!m_costCentre.isNull() && !m_fundTehran.isNull() && !m_fundQazvin.isNull());
}

// Inserts directly and not through RowWriter, because the write path refuses a new invoice that is
// entered as final, and many tests need one at status 4 to start from.
QVariant TestUnitPettyCash::addInvoice(const QString &family, int status, const QString &type, int lines,
                                       const QString &unit)
{
    // The key is taken first, since m_serial then holds its number: invoice 9701.997 gets the
    // number U9701.
    const QVariant invoice = next();
    m_db->main().exec(
        QStringLiteral(
            "INSERT INTO tFactor (FactorSN, FactorNO, KelvandarID, NoeFactorID, SaderKonandehID, Date, Res2f,"
            " Res4f) VALUES (?, ?, ?, ?, 2.101, ?, ?, ?)"),
        {invoice, QStringLiteral("U%1").arg(m_serial), kv(unit), kv(type), m_today, family, QString::number(status)});
    // The default arguments make complete lines, each with a receipt link and a whole allocation.
    // A test that needs a flaw removes or changes something afterwards.
    for (int i = 0; i < lines; ++i)
        addLine(invoice);
    // The total typed from the supplier's invoice: its lines' 2000 each.
    m_db->main().exec(QStringLiteral("UPDATE tFactor SET JameKol = ?, TotalPrice = ? WHERE FactorSN = ?"),
                      {2000 * lines, 2000 * lines, invoice});
    return invoice;
}

// Each line is 2 pieces at 1000, so its amount is 2000. Location and asset type are both filled,
// which satisfies either unit. The invoice's totals are not touched here: a test that adds lines
// itself has to see to them.
QVariant TestUnitPettyCash::addLine(const QVariant &invoice, bool linked, const char *allocated)
{
    Database &d = m_db->main();
    const QVariant line = next();
    d.exec(
        QStringLiteral(
            "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, Fee, GheymateVahed, res2f, Res4f)"
            " VALUES (?, ?, 1.101, 1.101, 2, 1000, 2000, 'L01', 'A01')"),
        {line, invoice});
    // The link takes the line's whole quantity of 2 from the receipt row made in initTestCase.
    if (linked)
        d.exec(QStringLiteral(
                   "INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Shomareh, Meghdar)"
                   " VALUES (?, ?, 97.997, 'R1', 2)"),
               {next(), line});
    // A null pointer means no allocation row at all, which is different from an allocation of "0".
    // The text is parsed as a decimal to keep it exact.
    if (allocated)
        d.exec(
            QStringLiteral("INSERT INTO tReceiver (ReceiverID, FactorHaID, CostCenterID, qnty) VALUES (?, ?, ?, ?)"),
            {next(), line, m_costCentre, QVariant::fromValue(Decimal::parse(QString::fromLatin1(allocated)).value())});
    return line;
}

// Ordered by key, and keys count up, so index 0 is the line added first. makingFinal relies on
// this to spoil a particular line.
QVariantList TestUnitPettyCash::linesOf(const QVariant &invoice)
{
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ? ORDER BY FactorHaSN"), {invoice});
    QVariantList lines;
    for (int r = 0; r < rs.rowCount(); ++r)
        lines << rs.value(r, u"FactorHaSN");
    return lines;
}

// The change column is a small vocabulary that makingFinal reads: a plain word such as "unlinked",
// or a word and an amount such as "allocated 1.5". An empty refusal means the invoice must become
// final.
void TestUnitPettyCash::makingFinal_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("change"); // what differs from a complete invoice
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("refusal"); // a part of the message; empty: final
    // Both families go through the same checks of the type, though by different procedures, so
    // these three cases run once for each.
    for (const char *family : {"2", "3"}) {
        QTest::addRow("%s: complete, with the unit's holder", family)
            << family << kWithReceipts << "" << kAccountant << "";
        QTest::addRow("%s: type not in the unit", family)
            << family << kNotInUnit << "" << kAccountant << "اين نوع فاكتور در اين كلوندار تعريف نشده است";
        QTest::addRow("%s: type disabled", family)
            << family << kDisabled << "" << kAccountant << "اين نوع فاكتور غير فعال شده است";
    }
    QTest::newRow("no line") << "2" << kLinesOnly << "no lines" << kAccountant << "اين فاكتور بايد رديف داشته باشد";
    // Two of the three lines keep their link, so a check that was content with any linked line
    // would let this invoice through.
    QTest::newRow("one of three lines unlinked")
        << "2" << kWithReceipts << "unlinked" << kAccountant << "تمام رديفهاي اين فاكتور بايد سند انبار داشته باشند";
    // The same missing link does no harm when the type does not require receipts.
    QTest::newRow("unlinked line, type without receipts") << "2" << kLinesOnly << "unlinked" << kAccountant << "";
    QTest::newRow("allocation differs from the line")
        << "2" << kLinesOnly << "allocated 1.5" << kAccountant << "مركز ارزش وارد نشده";
    // 2.0001 against a line of 2: the quantities must be equal, and comparing them with a rounding
    // tolerance would wrongly accept this.
    QTest::newRow("allocation a fraction above the line")
        << "3" << kLinesOnly << "allocated 2.0001" << kAccountant << "مركز ارزش وارد نشده";
    QTest::newRow("a line without allocation")
        << "3" << kLinesOnly << "unallocated" << kAccountant << "مركز ارزش وارد نشده";
    // Three lines of 2000 make 6000. A discount of exactly 6000 is accepted and 6000.01 in the
    // next row is refused, which fixes the limit at the sum of the lines.
    QTest::newRow("2: a discount of all the lines") << "2" << kLinesOnly << "discount 6000" << kAccountant << "";
    QTest::newRow("2: a discount above the lines")
        << "2" << kLinesOnly << "discount 6000.01" << kAccountant << "تخفيف فاكتور";
    QTest::newRow("3: a discount above the lines")
        << "3" << kLinesOnly << "discount 10000000" << kAccountant << "تخفيف فاكتور";
    QTest::newRow("3: a discount below zero")
        << "3" << kLinesOnly << "discount -1" << kAccountant << "مبلغ تخفيف نمي تواند منفي باشد";
    // Closing the holder dialog reaches the procedure as an empty key, and this must be refused
    // and not stored as a holder.
    QTest::newRow("holder dialog closed")
        << "2" << kLinesOnly << "no holder" << kAccountant << "تنخواه دار انتخاب نشده است";
    QTest::newRow("holder of another unit")
        << "2" << kLinesOnly << "other holder" << kAccountant << "تنخواه داران اين كلوندار";
    QTest::newRow("stale screen") << "2" << kLinesOnly << "stale" << kAccountant << "در اين فاصله تغيير كرده است";
    QTest::newRow("already final") << "2" << kLinesOnly << "final" << kAccountant << "فقط فاكتور موقت";
    // The invoice is of family 2 but goes to the procedure of family 3, which has to notice the
    // difference itself.
    QTest::newRow("the other family's procedure")
        << "2" << kLinesOnly << "other procedure" << kAccountant << "از فاكتورهاي تنخواه هزينه اي";
    QTest::newRow("user without the update right") << "2" << kLinesOnly << "" << kClerk << "اجازه";
}

// Builds a complete invoice of three lines, spoils it as the change column says, then calls the
// family's procedure as the given user. A success must store both status and holder, a refusal
// neither. Last, the screen's own check is held against the same expectation.
void TestUnitPettyCash::makingFinal()
{
    QFETCH(QString, family);
    QFETCH(QString, type);
    QFETCH(QString, change);
    QFETCH(int, user);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    // Only "final" starts at status 4 and only "no lines" starts empty. The other cases begin as
    // temporary invoices with three complete lines.
    const QVariant invoice = addInvoice(family, change == u"final" ? 4 : 1, type, change == u"no lines" ? 0 : 3);
    const QVariantList lines = linesOf(invoice);
    if (change == u"unlinked")
        d.exec(QStringLiteral("DELETE FROM tFactorHaXSanad WHERE FactorHaID = ?"), {lines.at(1)});
    // section(' ', 1) takes what follows the space, so "allocated 1.5" gives 1.5. Only the third
    // line is changed; the other two stay whole.
    if (change.startsWith(u"allocated "))
        d.exec(QStringLiteral("UPDATE tReceiver SET qnty = ? WHERE FactorHaID = ?"),
               {QVariant::fromValue(Decimal::parse(change.section(u' ', 1)).value()), lines.at(2)});
    if (change == u"unallocated")
        d.exec(QStringLiteral("DELETE FROM tReceiver WHERE FactorHaID = ?"), {lines.at(0)});
    if (change.startsWith(u"discount ")) { // family 2 keeps its discount in Discount
        // A discount below zero is past its column's domain: never stored,
        // whatever writes it.
        try {
            // The families keep their discount in different columns, Discount for 2 and Takhfif
            // for 3, so the column name is put into the statement.
            d.exec(QStringLiteral("UPDATE tFactor SET %1 = ? WHERE FactorSN = ?")
                       .arg(family == u"2" ? QStringLiteral("Discount") : QStringLiteral("Takhfif")),
                   {QVariant::fromValue(Decimal::parse(change.section(u' ', 1)).value()), invoice});
        } catch (const DbError &e) {
            // Only a negative amount may fail here, and only with the message about the discount;
            // any other database error fails the test. Nothing was stored, so the case ends. If
            // the update is accepted, the test goes on and expects the procedure to refuse.
            QVERIFY2(change.contains(u'-') && e.message().contains(QStringLiteral("تخفيف")), qPrintable(e.message()));
            return;
        }
    }
    const bool expense = family == u"3";
    // Each family has its own procedure, and the names differ by little more than underscores.
    // Keep them exactly as they are: backToTemporary calls two others with very similar names.
    QString procedure = expense ? QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1__")
                                : QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_new_");
    if (change == u"other procedure")
        procedure = QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1__");
    const QVariant fund = change == u"no holder" ? QVariant::fromValue(Key())
        : change == u"other holder"              ? m_fundQazvin
                                                 : m_fundTehran;
    actAs(user);
    // The Status argument is the status the screen last saw, for the procedure to compare with the
    // stored one. The "stale" case passes 4 while 1 is stored; the others pass the true value.
    const ProcedureResult r = Procedures::call(
        d, procedure,
        {{QStringLiteral("FactorSN"), invoice},
         {QStringLiteral("Vaziyat"), 4},
         {QStringLiteral("FundID"), fund},
         {QStringLiteral("Status"),
          change == u"stale" ? QStringLiteral("4")
                             : stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice})}});
    const QString now = stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice});
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(now, QStringLiteral("4"));
        QCOMPARE(Key::fromVariantOrZero(
                     d.scalar(QStringLiteral("SELECT FundId FROM tFactor WHERE FactorSN = ?"), {invoice})),
                 Key::fromVariantOrZero(m_fundTehran));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // A refusal must leave nothing half done: the status is as before and no holder is stored.
        // The "final" case still has 4, because its fixture stored that status directly, without a
        // fund.
        QCOMPARE(now, change == u"final" ? QStringLiteral("4") : QStringLiteral("1"));
        QVERIFY(d.scalar(QStringLiteral("SELECT FundId FROM tFactor WHERE FactorSN = ?"), {invoice}).isNull());
    }
    // The screen's own check says the same before the holder is asked for.
    if (change.startsWith(u"allocated") || change.startsWith(u"discount") || change == u"unallocated"
        || change == u"unlinked" || change == u"no lines" || (type != kLinesOnly && type != kWithReceipts)) {
        // This check is given only the database and the invoice. It cannot know the user, the
        // chosen holder, the procedure or the status a screen has seen, so cases that turn on
        // those are left out of the condition above.
        const auto screenRefusal = invoices::unitcash::finalisingRefusal(d, Key::fromVariantOrZero(invoice));
        QCOMPARE(screenRefusal.has_value(), !refusal.isEmpty());
        if (screenRefusal)
            QVERIFY(screenRefusal->contains(refusal));
    }
}

// The two numbers describe what might be paying the invoice. A cheque request blocks the way back
// at status 1 but not at 6, void; a settlement blocks it at status 4 and not while it is temporary
// (1) or void (6).
void TestUnitPettyCash::backToTemporary_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("cheque");     // status of a cheque request paying it; 0 none
    QTest::addColumn<int>("settlement"); // status of a settlement naming it; 0 none
    QTest::addColumn<QString>("refusal");
    for (const char *family : {"2", "3"}) {
        QTest::addRow("%s: free", family) << family << 4 << kAccountant << 0 << 0 << "";
        QTest::addRow("%s: a live cheque request", family) << family << 4 << kAccountant << 1 << 0 << "درخواست چك";
        QTest::addRow("%s: a final settlement", family)
            << family << 4 << kAccountant << 0 << 4 << "در تنخواه نهايي شماره";
    }
    QTest::newRow("a void cheque request") << "2" << 4 << kAccountant << 6 << 0 << "";
    QTest::newRow("a temporary settlement") << "2" << 4 << kAccountant << 0 << 1 << "";
    QTest::newRow("a void settlement") << "3" << 4 << kAccountant << 0 << 6 << "";
    QTest::newRow("already temporary") << "2" << 1 << kAccountant << 0 << 0 << "اين فاكتور موقت است";
    // This user may keep invoices but does not hold the command right, so the refusal must come
    // from the right and not from the invoice's state.
    QTest::newRow("without cmdMovaghatFactorTankhah") << "2" << 4 << kBuyer << 0 << 0 << "اجازه موقت كردن";
}

void TestUnitPettyCash::backToTemporary()
{
    QFETCH(QString, family);
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(int, cheque);
    QFETCH(int, settlement);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(family, status);
    // The status is on the request and the link to the invoice on its line, so both rows are
    // needed. The line asks for 1000 of the invoice's 2000: a request for part of the amount is
    // enough to block.
    if (cheque) {
        const QVariant request = next();
        d.exec(
            QStringLiteral(
                "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, Vaziyat) VALUES (?, ?, '14050101', ?)"),
            {request, QStringLiteral("C%1").arg(m_serial), cheque});
        d.exec(
            QStringLiteral(
                "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh) VALUES (?, ?, ?, 1000)"),
            {next(), request, invoice});
    }
    // The settlement names the invoice in a line of its own, without an amount; being named is
    // what counts.
    if (settlement) {
        const QVariant s = next();
        d.exec(
            QStringLiteral(
                "INSERT INTO tTankhah (TankhahSN, TankhahNo, TankhahDate, KelvandarID, Vaziyat) VALUES (?, ?, ?, 1.101, ?)"),
            {s, QStringLiteral("T%1").arg(m_serial), m_today, settlement});
        d.exec(QStringLiteral("INSERT INTO tTankhahHa (TankhahHaSN, TankhahID, FactorID) VALUES (?, ?, ?)"),
               {next(), s, invoice});
    }
    actAs(user);
    // These are not the procedures that make an invoice final: the names end in a single
    // underscore for family 3 and in _New for family 2. No holder is passed, since none is chosen
    // on the way back.
    const ProcedureResult r = Procedures::call(d,
                                               family == u"3" ? QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1_")
                                                              : QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_New"),
                                               {{QStringLiteral("FactorSN"), invoice},
                                                {QStringLiteral("Vaziyat"), 1},
                                                {QStringLiteral("Status"), QString::number(status)}});
    const QString now = stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice});
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(now, QStringLiteral("1"));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // After a refusal the invoice keeps the status it came with, 4 in most rows and 1 where it
        // was temporary already.
        QCOMPARE(now, QString::number(status));
    }
}

// The purchase invoices' status command does not move the two families: it
// would skip the holder.
void TestUnitPettyCash::purchaseProcedureLeavesThemAlone()
{
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(QStringLiteral("2"), 1);
    // The super user is chosen so that a missing right cannot be the reason for the refusal.
    actAs(kSuper);
    const ProcedureResult r =
        Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_Factor"),
                         {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("NewStatus"), 4}});
    QVERIFY(!r.ok);
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}), QStringLiteral("1"));
}

// The line column lists what is left out of an otherwise complete line, so "res2f,Res4f" drops
// both and "-" drops nothing.
void TestUnitPettyCash::lineWrites_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("line"); // the columns left empty, "-" none
    QTest::addColumn<QString>("refusal");
    QTest::newRow("2, Tehran, without asset type and location") << "2" << kTehran << 1 << kAccountant << "res2f,Res4f"
                                                                << "";
    QTest::newRow("2, Qazvin, complete") << "2" << kQazvin << 1 << kAccountant << "-"
                                         << "";
    QTest::newRow("2, Qazvin, without location") << "2" << kQazvin << 1 << kAccountant << "res2f"
                                                 << "انتخاب محل استقرار اجباري است.";
    QTest::newRow("2, Qazvin, without asset type") << "2" << kQazvin << 1 << kAccountant << "Res4f"
                                                   << "انتخاب نوع اموال اجباري است.";
    // Family 2 must have its unit price, Fee, while family 3 must have the amount, GheymateVahed.
    // The message is the same for both.
    QTest::newRow("2, without a unit price") << "2" << kTehran << 1 << kAccountant << "Fee"
                                             << "رديف فاكتور بايد قيمت کل داشته باشد.";
    QTest::newRow("2, without goods") << "2" << kTehran << 1 << kAccountant << "KalaID"
                                      << "نام كالا  خالي ميباشد";
    QTest::newRow("3, without the amount") << "3" << kTehran << 1 << kAccountant << "GheymateVahed"
                                           << "رديف فاكتور بايد قيمت کل داشته باشد.";
    // The column res2f has two meanings: a location for family 2, needed only in Qazvin, and the
    // expense detail for family 3, needed in both units.
    QTest::newRow("3, Tehran, without an expense detail") << "3" << kTehran << 1 << kAccountant << "res2f"
                                                          << "انتخاب مممشخصات هزينه اجباري است.";
    QTest::newRow("3, Qazvin, without an expense detail") << "3" << kQazvin << 1 << kAccountant << "res2f"
                                                          << "انتخاب مممشخصات هزينه اجباري است.";
    QTest::newRow("3, Qazvin, without asset type") << "3" << kQazvin << 1 << kAccountant << "Res4f"
                                                   << "";
    QTest::newRow("2, final invoice") << "2" << kTehran << 4 << kAccountant << "-"
                                      << "فقط توسط مدير سيستم";
    // A new line of a final invoice would stand without its allocation.
    QTest::newRow("2, final invoice, the super user") << "2" << kTehran << 4 << kSuper << "-"
                                                      << "مركز ارزش وارد نشده";
    QTest::newRow("2, user without the right") << "2" << kTehran << 1 << kClerk << "-"
                                               << "اجازه";
}

void TestUnitPettyCash::lineWrites()
{
    QFETCH(QString, family);
    QFETCH(QString, unit);
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, line);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    // The invoice starts without lines, so the count after the insert is 1 when the line was taken
    // and 0 when it was refused.
    const QVariant invoice = addInvoice(family, status, kLinesOnly, 0, unit);
    // A complete line of 2 at 1000. The key holds only the fraction .996, from which the write
    // path makes the full key.
    QVariantMap values{{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                       {QStringLiteral("FactorID"), invoice},
                       {QStringLiteral("KalaID"), kv(u"1.101")},
                       {QStringLiteral("VahedeSanjeshID"), kv(u"1.101")},
                       {QStringLiteral("Tedad"), 2},
                       {QStringLiteral("Fee"), 1000},
                       {QStringLiteral("GheymateVahed"), 2000},
                       {QStringLiteral("res2f"), QStringLiteral("L01")},
                       {QStringLiteral("Res4f"), QStringLiteral("A01")}};
    // A column that is left out is removed from the map altogether and not sent as an empty value.
    for (const QString &column : line.split(u',', Qt::SkipEmptyParts))
        if (column != u"-")
            values.remove(column);
    actAs(user);
    const auto r = rowkit::RowWriter::insert(d, kLines, values);
    const int held = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {invoice}).toInt();
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(held, 1);
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        QCOMPARE(held, 0);
    }
    // The same rule in the screen's order.
    if (status == 1 && user == kAccountant) {
        // lineMessages is given the family, the unit and the values, but neither status nor user.
        // It is therefore compared only for temporary invoices entered by the accountant, and the
        // key, which no user types, is taken out first.
        values.remove(QStringLiteral("FactorHaSN"));
        const QStringList messages = invoices::unitcash::lineMessages(family, Key::parse(unit).value(), values);
        QCOMPARE(messages.isEmpty(), refusal.isEmpty());
    }
}

// A line takes one allocation row, and this holds for the super user too. A final invoice may
// still receive a first row, since that completes the line and does not disturb it.
void TestUnitPettyCash::allocationWrites_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("second");      // the line already has its row
    QTest::addColumn<bool>("typedCentre"); // a cost centre no list holds
    QTest::addColumn<QString>("refusal");
    QTest::newRow("first row of a temporary invoice") << 1 << kAccountant << false << false << "";
    QTest::newRow("a second row") << 1 << kAccountant << true << false << "فقط يك مركز ارزش";
    QTest::newRow("a second row, the super user") << 1 << kSuper << true << false << "فقط يك مركز ارزش";
    QTest::newRow("first row of a final invoice: the lines' rights hold") << 4 << kAccountant << false << false << "";
    QTest::newRow("user without the lines' right") << 1 << kClerk << false << false << "اجازه";
    QTest::newRow("a cost centre the accounting side does not hold")
        << 1 << kAccountant << false << true << "اين مركز ارزش در مراكز ارزش حسابداري نيست";
}

void TestUnitPettyCash::allocationWrites()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, second);
    QFETCH(bool, typedCentre);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(QStringLiteral("2"), status, kLinesOnly, 0);
    // No receipt link is needed, because the type is kLinesOnly. With second set, the line already
    // has a row of 1, so the insert of 2 below would be its second.
    const QVariant line = addLine(invoice, false, second ? "1" : nullptr);
    actAs(user);
    const auto r =
        rowkit::RowWriter::insert(d, kAllocation,
                                  {{QStringLiteral("FactorHaID"), line},
                                   {QStringLiteral("CostCenterID"), typedCentre ? kv(u"999999.111") : m_costCentre},
                                   {QStringLiteral("qnty"), 2}});
    const int rows = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tReceiver WHERE FactorHaID = ?"), {line}).toInt();
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(rows, 1);
        // The new row's 2 equals the line's quantity of 2, so the invoice now counts as allocated.
        QVERIFY(invoices::unitcash::allocated(d, Key::fromVariantOrZero(invoice)));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // A refused insert leaves the earlier row, if there was one, and adds nothing.
        QCOMPARE(rows, second ? 1 : 0);
    }
}

void TestUnitPettyCash::finalAllocationKept_data()
{
    // A line of 2 allocated whole; the write: "delete", "qnty=<n>" or
    // "centre" on its allocation, "Tedad=<n>" on the line.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("allowed");
    // A final invoice must keep each line allocated in full, whoever writes. Quantities may not
    // part from each other on either side, but the cost centre may change, since the sum stays the
    // same. A temporary invoice is free, because making it final checks the allocation again.
    QTest::newRow("final: deleted by the accountant") << 4 << kAccountant << "delete" << false;
    QTest::newRow("final: deleted by the super user") << 4 << kSuper << "delete" << false;
    QTest::newRow("final: 5 on a line of 2") << 4 << kAccountant << "qnty=5" << false;
    QTest::newRow("final: the line's quantity by the super user") << 4 << kSuper << "Tedad=5" << false;
    QTest::newRow("final: another cost centre") << 4 << kAccountant << "centre" << true;
    QTest::newRow("final: the same quantity again") << 4 << kAccountant << "qnty=2" << true;
    QTest::newRow("temporary: deleted") << 1 << kAccountant << "delete" << true;
    QTest::newRow("temporary: 5 on a line of 2") << 1 << kAccountant << "qnty=5" << true;
}

void TestUnitPettyCash::finalAllocationKept()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    Database &d = m_db->main();
    const QVariant invoice = addInvoice(QStringLiteral("2"), status, kLinesOnly, 0);
    const QVariant line = addLine(invoice, false, "2");
    // addInvoice was asked for no lines and so wrote totals of 0. The line added afterwards is
    // worth 2000, and a final invoice also has a holder; both are put right here, so the only open
    // question is the allocation.
    d.exec(QStringLiteral("UPDATE tFactor SET JameKol = 2000, TotalPrice = 2000, FundId = 2.101 WHERE FactorSN = ?"),
           {invoice});
    const QVariant allocation =
        d.scalar(QStringLiteral("SELECT ReceiverID FROM tReceiver WHERE FactorHaID = ?"), {line});
    // m_costCentre is the lowest centre in the view, so taking the highest gives another one as
    // long as the view holds more than one.
    const QVariant otherCentre = d.scalar(QStringLiteral("SELECT MAX(CostID) FROM vw_Cost"));
    actAs(user);
    rowkit::RowWriter::Result r;
    // The write column picks the call. "qnty=5" and "Tedad=5" are split at the equals sign, the
    // first going to the allocation and the second to the line itself.
    if (write == u"delete")
        r = rowkit::RowWriter::remove(d, kAllocation, allocation, {});
    else if (write == u"centre")
        r = rowkit::RowWriter::update(d, kAllocation, allocation, {{QStringLiteral("CostCenterID"), otherCentre}}, {},
                                      {});
    else if (write.startsWith(u"qnty="))
        r = rowkit::RowWriter::update(d, kAllocation, allocation,
                                      {{QStringLiteral("qnty"), write.section(u'=', 1).toInt()}}, {}, {});
    else
        r = rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("Tedad"), write.section(u'=', 1).toInt()}}, {},
                                      {});
    QVERIFY2(r.ok == allowed, qPrintable(r.error));
    if (!allowed) {
        QVERIFY2(r.error.contains(QStringLiteral("مركز ارزش وارد نشده")), qPrintable(r.error));
        // Still one allocation of the line's whole quantity.
        QVERIFY(invoices::unitcash::allocated(d, Key::fromVariantOrZero(invoice)));
    }
}

// Each row is a single write to the header, given as Column=value. New invoices can only be
// temporary, status 4 is reached only through the commands, and a final header is open to the
// super user alone.
void TestUnitPettyCash::headerWrites_data()
{
    QTest::addColumn<int>("stored"); // 0: a new invoice
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write"); // Column=value; "delete"
    QTest::addColumn<QString>("refusal");
    QTest::newRow("new, temporary") << 0 << kAccountant << "Res4f=1"
                                    << "";
    QTest::newRow("new, entered final") << 0 << kAccountant << "Res4f=4"
                                        << "موقت ثبت مي شود";
    QTest::newRow("new, a type not in the unit")
        << 0 << kAccountant << "NoeFactorID=" + kNotInUnit << "در اين كلوندار تعريف نشده است";
    QTest::newRow("temporary, set final by hand") << 1 << kAccountant << "Res4f=4"
                                                  << "فقط با دستورهاي نهايي و موقت";
    // The fixture invoice has one line, and that is what ties it to its type: the lines were
    // entered under that type's rules.
    QTest::newRow("temporary, type changed while it has a line")
        << 1 << kAccountant << "NoeFactorID=" + kWithReceipts << "نوع فاكتوري كه رديف دارد تغيير نمي كند";
    QTest::newRow("temporary, moved to the other family") << 1 << kAccountant << "Res2f=3"
                                                          << "خانواده آن تغيير نمي كند";
    QTest::newRow("temporary, renumbered") << 1 << kAccountant << "FactorNO=X1"
                                           << "";
    QTest::newRow("final, renumbered") << 4 << kAccountant << "FactorNO=X1"
                                       << "فقط توسط مدير سيستم";
    QTest::newRow("final, deleted") << 4 << kAccountant << "delete"
                                    << "فقط توسط مدير سيستم";
    QTest::newRow("final, renumbered by the super user") << 4 << kSuper << "FactorNO=X1"
                                                         << "";
}

void TestUnitPettyCash::headerWrites()
{
    // This local variable hides the member function of the same name, which is why the last check
    // calls this->stored.
    QFETCH(int, stored);
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    // "Res4f=4" splits into the column Res4f and the text 4. For "delete" the value is empty and
    // is not used.
    const QString column = write.section(u'=', 0, 0);
    const QString typed = write.section(u'=', 1);
    // The type column holds a key, so its value has to be parsed into one; the other columns take
    // the text as typed.
    const QVariant value = column == u"NoeFactorID" ? kv(typed) : QVariant(typed);
    QVariant invoice;
    if (stored)
        invoice = addInvoice(QStringLiteral("2"), stored);
    actAs(user);
    rowkit::RowWriter::Result r;
    if (!stored) {
        QVariantMap values{{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
                           {QStringLiteral("KelvandarID"), kv(kTehran)},
                           {QStringLiteral("NoeFactorID"), kv(kLinesOnly)},
                           {QStringLiteral("FactorNO"), QStringLiteral("N1")},
                           {QStringLiteral("Date"), m_today},
                           {QStringLiteral("SaderKonandehID"), kv(u"2.101")},
                           {QStringLiteral("Res2f"), QStringLiteral("2")}};
        // Inserting into the map replaces an entry of the same name, so "NoeFactorID=..."
        // overrides the valid type above it and the rest of the invoice stays good.
        values.insert(column, value);
        r = rowkit::RowWriter::insert(d, kInvoices, values);
    } else if (write == u"delete") {
        r = rowkit::RowWriter::remove(d, kInvoices, invoice, {});
    } else {
        // The second map gives the column's value before the change. It is read from the table
        // just now, so the write cannot be refused as based on an old screen.
        r = rowkit::RowWriter::update(
            d, kInvoices, invoice, {{column, value}},
            {{column, d.scalar(QStringLiteral("SELECT %1 FROM tFactor WHERE FactorSN = ?").arg(column), {invoice})}},
            {});
    }
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // Only an invoice that existed beforehand can be checked for an unchanged status; a
        // refused new one has no key to look up.
        if (stored)
            QCOMPARE(this->stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}),
                     QString::number(stored));
    }
}

// A petty-cash invoice's status, typed on the header, stays on its family's
// scale (1 to 6; 4, final, with its own checks).
void TestUnitPettyCash::pettyCashStatusKeepsToItsScale_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("refusal"); // empty: taken
    const QString notOnTheScale = QStringLiteral("وضعيت فاكتور مشخص نشده است");
    // 2 and 6 are taken, while 0 and 7, the nearest values outside the scale, are refused. An
    // empty status is refused with the same message.
    QTest::newRow("to 2") << "2" << QString();
    QTest::newRow("to 6") << "6" << QString();
    QTest::newRow("to 0, a store invoice's status") << "0" << notOnTheScale;
    QTest::newRow("to 7") << "7" << notOnTheScale;
    QTest::newRow("to nothing") << "" << notOnTheScale;
}

void TestUnitPettyCash::pettyCashStatusKeepsToItsScale()
{
    QFETCH(QString, status);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    // This invoice is of family 1, unlike the others here, and it starts at status 1, which is
    // also passed below as the value before the change.
    const QVariant invoice = addInvoice(QStringLiteral("1"), 1);
    actAs(kAccountant);
    const rowkit::RowWriter::Result r =
        rowkit::RowWriter::update(d, kInvoices, invoice, {{QStringLiteral("Res4f"), status}},
                                  {{QStringLiteral("Res4f"), QStringLiteral("1")}}, {});
    // The whole error text is compared. An empty expectation therefore also proves that the write
    // went through without any complaint.
    QCOMPARE(r.error, refusal);
    if (!refusal.isEmpty())
        QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}),
                 QStringLiteral("1"));
}

// Two workstations race for the same invoice, one making it final, the other adding a line without
// allocation. Either may come first, but if both succeeded a final invoice would hold an
// unallocated line, which each operation on its own forbids.
void TestUnitPettyCash::finalWhileALineIsAdded()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of a temporary invoice with one allocated line: one workstation
    // makes it final while the other adds a line without allocation. One of
    // them wins; a final invoice never holds an unallocated line.
    constexpr int rounds = 6;
    // All invoices are made before the threads start, and afterwards the threads only read this
    // list.
    QVariantList invoices;
    for (int i = 0; i < rounds; ++i)
        invoices << addInvoice(QStringLiteral("2"), 1);
    // Counts successes over both workstations and all rounds. It is atomic because the two threads
    // add to it at the same time.
    QAtomicInt done;
    static QAtomicInt threads;
    // The counter is static, so it is set back to zero to give the first thread number 0 on every
    // run of the test.
    threads.storeRelaxed(0);
    const QVariant fund = m_fundTehran;
    const auto work = [&](Database &w, int round, QString &error) {
        // Each workstation has its own connection, so the session has to be set on that one; the
        // session of the main database does not apply here.
        w.setSession(Session{kAccountant, 23, Key::parse(u"1.111").value()});
        // Set once for each thread, so a workstation keeps its role: consecutive numbers modulo 2
        // give one that makes the invoice final (0) and one that adds the line (1).
        thread_local const int station = threads.fetchAndAddRelaxed(1) % 2;
        bool ok = false;
        QString refusal;
        if (station == 0) {
            const ProcedureResult r = Procedures::call(w, QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_new_"),
                                                       {{QStringLiteral("FactorSN"), invoices.at(round)},
                                                        {QStringLiteral("Vaziyat"), 4},
                                                        {QStringLiteral("FundID"), fund},
                                                        {QStringLiteral("Status"), QStringLiteral("1")}});
            ok = r.ok;
            refusal = r.error;
        } else {
            // The line is valid in all but its missing allocation, so on a temporary invoice it is
            // accepted and then keeps the invoice from becoming final.
            const auto r = rowkit::RowWriter::insert(w, kLines,
                                                     {{QStringLiteral("FactorHaSN"), QVariant::fromValue(kFraction)},
                                                      {QStringLiteral("FactorID"), invoices.at(round)},
                                                      {QStringLiteral("KalaID"), kv(u"1.101")},
                                                      {QStringLiteral("VahedeSanjeshID"), kv(u"1.101")},
                                                      {QStringLiteral("Tedad"), 1},
                                                      {QStringLiteral("Fee"), 1000}});
            ok = r.ok;
            refusal = r.error;
        }
        // The loser may give one of two reasons. If the line came first, the other side is told of
        // the missing allocation; if the invoice became final first, the line meets its lock. Any
        // other text, such as a database error from the collision, is reported as a failure.
        if (ok)
            done.fetchAndAddRelaxed(1);
        else if (!refusal.contains(QStringLiteral("مركز ارزش"))
                 && !refusal.contains(QStringLiteral("فقط توسط مدير سيستم")))
            error = refusal;
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Six rounds must give six successes, one winner in each. Two winners in a round would raise
    // the count, and two losers would lower it.
    QCOMPARE(done.loadRelaxed(), rounds);
    // Where the line won, the invoice is still temporary and may hold an unallocated line, so only
    // the invoices that became final are checked.
    for (const QVariant &invoice : invoices)
        if (stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}) == u"4")
            QVERIFY(invoices::unitcash::allocated(m_db->main(), Key::fromVariantOrZero(invoice)));
}

QTEST_MAIN(TestUnitPettyCash)
#include "tst_unitpettycash.moc"
