// Commercial and staff contracts below their screens, on both engines: the
// locks of a void or final contract on its header, goods-group and brand
// rows whoever writes; "موقت" by the super user only; the proposed end of
// the year; the prints' row with its groups and brands; the staff view; the
// sales by supplier and day; and the documents filled from the real
// templates, read back.

#include "support/DocxRead.h"
#include "support/GuardCheck.h"
#include "support/TestDb.h"

#include "db/Procedures.h"
#include "db/WriteGuards.h"
#include "suppliers/ContractDocuments.h"
#include "suppliers/Contracts.h"
#include "suppliers/SalesOutline.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
namespace contracts = suppliers::contracts;

namespace {

// Turns text such as 9.101 into a Key wrapped for use as a query parameter. The text must parse as
// a key: the result is unwrapped with no fallback.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Compared character by character with the refusal that comes back, so the Arabic forms of yeh and
// kaf in it matter.
const QString kLocked = QStringLiteral("اين قرارداد نهايي يا باطل شده است و قابل تغيير نمي باشد");

} // namespace

// Qt Test runs the slots in the order declared, each _data slot filling the table for the slot of
// its name. They share one database and there is no cleanup between cases, so a case that changes
// a contract makes its own through addContract(), and salesOutline() brings its own supplier. The
// print and document cases read the demo's rows instead, which the others must therefore leave as
// they are.
class TestContracts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void locks_data();
    void locks();
    void rowsNameWhatTheirListsOffer_data();
    void rowsNameWhatTheirListsOffer();
    void deletingTakesItsRows();
    void backToTemporary_data();
    void backToTemporary();
    void proposedEnd_data();
    void proposedEnd();
    void printRow();
    void typeBoxes_data();
    void typeBoxes();
    void salesBySupplierAndDay();
    void salesOutline();
    void contractDocument();
    void staffDocument();

private:
    Database &d() { return m_db->main(); }
    // A contract of the case's own with one group row and one brand row;
    // its key.
    QString addContract(int status);

    // Made in initTestCase() and released in cleanupTestCase(), so d() may be called only between
    // the two.
    std::unique_ptr<testsupport::TestDb> m_db;
    QTemporaryDir m_templates;
    // Counts up and is never reset, so contracts made by different rows of a data table cannot
    // collide on their keys.
    int m_serial = 0;
};

// Runs once before the cases. The templates are written before the folder is pointed at them; if
// writing fails, QVERIFY leaves here and the setting is not touched.
void TestContracts::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY(contracts::writeContractTemplates(m_templates.path()));
    contracts::setTemplateFolder(m_templates.path());
}

void TestContracts::cleanupTestCase()
{
    // The folder setting outlives this object, while the temporary directory goes with it, so the
    // setting is cleared first.
    contracts::setTemplateFolder({});
    m_db.reset();
}

// The three rows share a serial and differ in the second part of the key: the first call makes
// contract 7001.999 with group row 7001.998 and brand row 7001.997. Other cases rebuild the row
// keys from the contract's serial, so these endings must change together with them. The rows go in
// by plain SQL and not as a GuardedWrite, which lets a void or final contract start out with rows.
QString TestContracts::addContract(int status)
{
    const int serial = 7000 + ++m_serial;
    const QString sn = QStringLiteral("%1.999").arg(serial);
    d().exec(
        QStringLiteral("INSERT INTO tContract (ContractID, Tarafegharardadid, NoeGharardadid, SDate, EDate, Status)"
                       " VALUES (?, ?, ?, '14030101', '14031230', ?)"),
        {kv(sn), kv(QStringLiteral("9.101")), kv(QStringLiteral("1.111")), status});
    d().exec(QStringLiteral("INSERT INTO tContractHa (ContractHaID, ContractID, GorooheKalaID) VALUES (?, ?, ?)"),
             {kv(QStringLiteral("%1.998").arg(serial)), kv(sn), kv(QStringLiteral("31.101"))});
    d().exec(QStringLiteral("INSERT INTO tContractHaBrand (ContractHaBrandID, ContractID, BrandId) VALUES (?, ?, ?)"),
             {kv(QStringLiteral("%1.997").arg(serial)), kv(sn), kv(QStringLiteral("56001.101"))});
    return sn;
}

// Crosses three states, eight writes and two people into 48 rows, then adds three special ones.
// The status is that of the contract before the write.
void TestContracts::locks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("moveToFinal");
    QTest::addColumn<QString>("error");

    // Kept as int so that the column needs no meta-type of its own; locks() casts it back to
    // GuardedWrite::Op.
    const int ins = GuardedWrite::Insert, upd = GuardedWrite::Update, del = GuardedWrite::Delete;
    const QString header = QStringLiteral("tContract"), group = QStringLiteral("tContractHa"),
                  brand = QStringLiteral("tContractHaBrand");
    struct Who {
        const char *name;
        int user;
    };
    const Who people[] = {{"expert", 104}, {"super user", 55}};
    const struct {
        const char *name;
        int status;
    } states[] = {{"void", 0}, {"temporary", 1}, {"final", 2}};
    const struct {
        const char *name;
        QString table;
        int op;
    } writes[] = {{"header changed", header, upd}, {"header deleted", header, del}, {"group added", group, ins},
                  {"group changed", group, upd},   {"group deleted", group, del},   {"brand added", brand, ins},
                  {"brand changed", brand, upd},   {"brand deleted", brand, del}};
    // The expected result hangs on the status alone. The super user is refused on a void or final
    // contract just as the expert is, and has to set it back to temporary first.
    for (const auto &s : states)
        for (const auto &w : writes)
            for (const Who &p : people)
                QTest::addRow("%s, %s by the %s", w.name, s.name, p.name)
                    << w.table << w.op << s.status << p.user << false << (s.status == 1 ? QString() : kLocked);
    // Inserting a header with status 2 passes, since there is no earlier state to lock it. The
    // contract that locks() makes for this row plays no part in the write.
    QTest::newRow("a new contract, saved final at once") << header << ins << 2 << 104 << false << QString();
    // The row starts in a temporary contract, so its present contract would allow the change; the
    // refusal has to come from the contract it is moved to. The brand row shows this holds for the
    // super user too.
    QTest::newRow("group moved into a final contract") << group << upd << 1 << 104 << true << kLocked;
    QTest::newRow("brand moved into a final contract") << brand << upd << 1 << 55 << true << kLocked;
}

// Describes one write as the screens would hand it over and compares the guard's answer. An insert
// carries its values and no key, a delete its key alone, an update both.
void TestContracts::locks()
{
    QFETCH(QString, table);
    QFETCH(int, op);
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, moveToFinal);
    QFETCH(QString, error);

    const QString contract = addContract(status);
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = table;
    // The part before the dot, 7001 of 7001.999, from which the keys of the group and brand rows
    // are built.
    const QString serial = contract.section(u'.', 0, 0);
    if (table == QLatin1String("tContract")) {
        w.keyColumn = QStringLiteral("ContractID");
        if (w.op == GuardedWrite::Insert)
            w.values = {{QStringLiteral("Status"), status},
                        {QStringLiteral("Tarafegharardadid"), kv(QStringLiteral("9.101"))}};
        else
            w.key = kv(contract);
        // One changed column is enough to make it an update; the lock does not depend on which.
        if (w.op == GuardedWrite::Update)
            w.values.insert(QStringLiteral("Margin"), 12);
    } else {
        const bool groups = table == QLatin1String("tContractHa");
        w.keyColumn = groups ? QStringLiteral("ContractHaID") : QStringLiteral("ContractHaBrandID");
        // A new row names its contract among its values. A change or deletion gives just the row's
        // key, so the contract has to be found from the stored row.
        if (w.op == GuardedWrite::Insert)
            w.values.insert(QStringLiteral("ContractID"), kv(contract));
        else
            w.key = kv(serial + (groups ? QStringLiteral(".998") : QStringLiteral(".997")));
        // The group's free-goods percentage; the brand: another of the stores'.
        if (w.op == GuardedWrite::Update)
            w.values.insert(groups ? QStringLiteral("EshPercent") : QStringLiteral("BrandId"),
                            groups ? QVariant(3) : d().scalar(QStringLiteral("SELECT MAX(BrandId) FROM vw_Brand")));
        // A second contract, this one final, becomes the row's new owner. The first stays
        // temporary, so both ends of the move differ in status.
        if (moveToFinal)
            w.values.insert(QStringLiteral("ContractID"), kv(addContract(2)));
    }

    // An empty string means the write was let through, which is why the allowed rows expect
    // QString().
    QCOMPARE(testsupport::guardRefusal(*m_db, user, w), error);
}

// A temporary contract deleted: its goods groups and brands go with it.
// A goods-group row names a goods group of the warehouse and a brand row a
// brand of the stores, as their lists offer them.
void TestContracts::rowsNameWhatTheirListsOffer_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // a query giving it
    QTest::addColumn<QString>("error");

    const QString noGroup = QStringLiteral("اين گروه كالا در اطلاعات انبار وجود ندارد");
    const QString noBrand = QStringLiteral("اين برند در اطلاعات فروشگاهها وجود ندارد");
    QTest::newRow("a goods group of the warehouse") << "tContractHa"
                                                    << "GorooheKalaID"
                                                    << "SELECT MIN(GorooheKalaSN) FROM vw_aGorooheKala" << QString();
    // 99999.101 has the form of a key but belongs to no goods group, so the refusal is about the
    // name and not about the format.
    QTest::newRow("a goods group of none") << "tContractHa"
                                           << "GorooheKalaID"
                                           << "SELECT 99999.101" << noGroup;
    QTest::newRow("a brand of the stores") << "tContractHaBrand"
                                           << "BrandId"
                                           << "SELECT MIN(BrandId) FROM vw_Brand" << QString();
    QTest::newRow("a brand of none") << "tContractHaBrand"
                                     << "BrandId"
                                     << "SELECT 99999.101" << noBrand;
}

void TestContracts::rowsNameWhatTheirListsOffer()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, error);

    // The contract is temporary so that the lock cannot be what refuses the write; any error then
    // comes from the group or brand itself.
    const QString contract = addContract(1);
    // The same value is tried both in a new row and in the row addContract() made, as either way
    // could bring in an unknown group or brand.
    for (const GuardedWrite::Op op : {GuardedWrite::Insert, GuardedWrite::Update}) {
        GuardedWrite w;
        w.op = op;
        w.table = table;
        const bool groups = table == QLatin1String("tContractHa");
        w.keyColumn = groups ? QStringLiteral("ContractHaID") : QStringLiteral("ContractHaBrandID");
        if (op == GuardedWrite::Insert)
            w.values.insert(QStringLiteral("ContractID"), kv(contract));
        else
            w.key = kv(contract.section(u'.', 0, 0) + (groups ? QStringLiteral(".998") : QStringLiteral(".997")));
        // The column holds a query, run here, so the valid rows take whatever group or brand the
        // database has and do not depend on fixed keys.
        w.values.insert(column, d().scalar(value));
        QCOMPARE(testsupport::guardRefusal(*m_db, 104, w), error);
    }
}

// Deletes the header alone and then counts what is left under its key. addContract() gave each of
// the two tables one row, so a zero count means the row was removed along with the header.
void TestContracts::deletingTakesItsRows()
{
    const QString contract = addContract(1);
    d().exec(QStringLiteral("DELETE FROM tContract WHERE ContractID = ?"), {kv(contract)});
    // A table name cannot be a bound parameter, so it is put into the text; the contract's key
    // stays bound.
    for (const char *table : {"tContractHa", "tContractHaBrand"})
        QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ContractID = ?").arg(QLatin1String(table)),
                            {kv(contract)})
                     .toInt(),
                 0);
}

// User 55 is the super user; 104 and 109 are refused for who they are, whatever their rights. Even
// the super user gets an error for a contract that is already temporary. In the last row the
// status is not used.
void TestContracts::backToTemporary_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("error");

    const QString onlySuper = QStringLiteral("فقط مدير سيستم قرارداد را به حالت موقت بر مي گرداند");
    QTest::newRow("final, by the super user") << 55 << 2 << true << QString();
    QTest::newRow("void, by the super user") << 55 << 0 << true << QString();
    QTest::newRow("already temporary") << 55 << 1 << true << QStringLiteral("اين قرارداد موقت است");
    QTest::newRow("final, by an expert with every right") << 104 << 2 << true << onlySuper;
    QTest::newRow("void, by another procurement expert") << 109 << 0 << true << onlySuper;
    QTest::newRow("a contract that is gone") << 55 << 2 << false << QStringLiteral("اين قرارداد پيدا نشد");
}

void TestContracts::backToTemporary()
{
    QFETCH(int, user);
    QFETCH(int, status);
    QFETCH(bool, exists);
    QFETCH(QString, error);

    // addContract() numbers from 7001 upward, so 6999.999 can never become the key of a contract
    // made here.
    const QString contract = exists ? addContract(status) : QStringLiteral("6999.999");
    // The procedure gets just the contract as its argument; who is calling comes from the session.
    d().setSession({user, 23, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::call(d(), QStringLiteral("__SP_tContract_Temporary"),
                                               {{QStringLiteral("ContractId"), kv(contract)}});
    // Cleared before the first comparison, because a failing QCOMPARE returns at once and would
    // leave this user in the session for the cases that follow.
    d().setSession({});
    QCOMPARE(r.error, error);
    QCOMPARE(r.ok, error.isEmpty());
    if (!exists)
        return;
    const RecordSet rs =
        d().query(QStringLiteral("SELECT Status, uUserid FROM tContract WHERE ContractID = ?"), {kv(contract)});
    // A refused call must leave the status as it was, so the stored row is checked and not just
    // the answer. After success it is 1.
    QCOMPARE(int(rs.integer(0, u"Status")), error.isEmpty() ? 1 : status);
    // The change is stamped with the caller; 55 is the user in both rows that succeed.
    if (error.isEmpty())
        QCOMPARE(int(rs.integer(0, u"uUserid")), 55);
}

// The end proposed is the last day of the date's own Jalali year. Esfand has 30 days in a leap
// year and 29 otherwise, so 1403 and 1408 end on 1230 and 1404 on 1229.
void TestContracts::proposedEnd_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("end");
    QTest::newRow("1403, a leap year") << "14030105"
                                       << "14031230";
    // On the last day itself the proposal is still that day and does not roll over to the next
    // year.
    QTest::newRow("1403, its last day") << "14031230"
                                        << "14031230";
    QTest::newRow("1404") << "14040105"
                          << "14041229";
    QTest::newRow("1404 in Esfand") << "14041201"
                                    << "14041229";
    QTest::newRow("1408, leap") << "14080601"
                                << "14081230";
    // Six digits do not make a yyyyMMdd date; the answer is then empty rather than a guess.
    QTest::newRow("not a date") << "140313"
                                << "";
}

void TestContracts::proposedEnd()
{
    QFETCH(QString, today);
    QFETCH(QString, end);
    QCOMPARE(contracts::proposedEndDate(today), end);
}

void TestContracts::printRow()
{
    // The demo's final contract with supplier 9: two groups, two brands.
    const RecordSet rs = contracts::printRow(d(), kv(QStringLiteral("56001.101")));
    // Two groups and two brands must not multiply the contract into four rows; each list is joined
    // into one text with the Persian comma.
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.text(0, u"Sharh"), QStringLiteral("بازرگاني آريا تجارت"));
    QCOMPARE(rs.text(0, u"GorooheKala"), QStringLiteral("كارتن و جعبه، نايلون و ملزومات بسته بندي"));
    QCOMPARE(rs.text(0, u"Brand"), QStringLiteral("مهرام، كاله"));
    QCOMPARE(rs.text(0, u"BankName"), QStringLiteral("بانك ملت"));
    QCOMPARE(rs.text(0, u"NoeGharardad"), QStringLiteral("خريد قطعي"));
    QCOMPARE(rs.text(0, u"sDate"), QStringLiteral("1403/01/01"));
    QCOMPARE(rs.text(0, u"EDate"), QStringLiteral("1403/12/30"));
    QCOMPARE(rs.integer(0, u"DaysTasvieh"), 45);
    QCOMPARE(rs.text(0, u"SabtNo"), QString());
    // A contract without groups or brands lists none.
    const QString bare = addContract(1);
    d().exec(QStringLiteral("DELETE FROM tContractHa WHERE ContractID = ?"), {kv(bare)});
    d().exec(QStringLiteral("DELETE FROM tContractHaBrand WHERE ContractID = ?"), {kv(bare)});
    const RecordSet none = contracts::printRow(d(), kv(bare));
    QCOMPARE(none.text(0, u"GorooheKala"), QString());
    QCOMPARE(none.text(0, u"Brand"), QString());
    // An unknown key gives an empty record set, not a row of blanks; callers can tell the two
    // apart by isEmpty().
    QVERIFY(contracts::printRow(d(), kv(QStringLiteral("6998.999"))).isEmpty());
}

// The box is an index from 0, and -1 means that none is ticked. Key 1.111 is outright purchase by
// itself, while 7.111 gets the same box through its name, so both the key and the name have to be
// passed.
void TestContracts::typeBoxes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("box");
    QTest::newRow("outright purchase by its key") << "1.111"
                                                  << "خريد قطعي" << 0;
    QTest::newRow("a type named so") << "7.111"
                                     << "قطعي" << 0;
    QTest::newRow("trust") << "2.111"
                           << "اماني" << 1;
    QTest::newRow("booth") << "3.111"
                           << "غرفه اي" << 2;
    QTest::newRow("another name") << "8.111"
                                  << "توليدي" << -1;
}

void TestContracts::typeBoxes()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(int, box);
    QCOMPARE(contracts::typeBox(kv(key), name), box);
}

void TestContracts::salesBySupplierAndDay()
{
    // Two stores' rows of one day make one row; the year and month are cut
    // from the day.
    const RecordSet rs = d().query(QStringLiteral("SELECT * FROM Vw_RptGharardad WHERE SupplierCode = ? AND Date3 = ?"),
                                   {1009, QStringLiteral("14031003")});
    // The view knows the supplier by its number, 1009, and the daily sales by the key 9.101; both
    // stand for the same supplier.
    QCOMPARE(rs.rowCount(), 1);
    const RecordSet stores = d().query(
        QStringLiteral("SELECT NetPrice, BuyPrice FROM Pos.SupplierDailySale WHERE TarafeSanadId = ? AND SaleDate = ?"),
        {kv(QStringLiteral("9.101")), QStringLiteral("14031003")});
    // Exactly two store rows are needed for the sums below to show that the view adds them up;
    // with one row they would prove nothing.
    QCOMPARE(stores.rowCount(), 2);
    QCOMPARE(rs.decimal(0, u"NetPrice"), stores.decimal(0, u"NetPrice") + stores.decimal(1, u"NetPrice"));
    QCOMPARE(rs.decimal(0, u"BuyPrice"), stores.decimal(0, u"BuyPrice") + stores.decimal(1, u"BuyPrice"));
    // Date1 is the year alone and Date2 the year and month with a slash, both taken from 14031003.
    QCOMPARE(rs.text(0, u"Date1"), QStringLiteral("1403"));
    QCOMPARE(rs.text(0, u"Date2"), QStringLiteral("1403/10"));
    QCOMPARE(rs.text(0, u"Peymankar"), QStringLiteral("بازرگاني آريا تجارت"));
    QCOMPARE(d().scalar(QStringLiteral("SELECT BrandName FROM vw_Brand WHERE BrandId = ?"),
                        {kv(QStringLiteral("56003.101"))})
                 .toString(),
             QStringLiteral("سن ايچ"));
}

// A supplier of its own, last by number: a day in 1404 and three in 1405, one
// of them without sales. Each outline row sums its days and averages their
// margins, the day without sales left out.
void TestContracts::salesOutline()
{
    // Number 99990 puts this supplier after the demo's, which the check on the last row relies on,
    // and gives the label 99990 and name by which its rows are picked out below.
    d().exec(
        QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (?, ?, ?, ?)"),
        {kv(QStringLiteral("9990.999")), 99990, QStringLiteral("فروشنده آزمايشي"), kv(QStringLiteral("9990.999"))});
    // Two stores sell on 14041228, so that day becomes one row: sales 2000, purchases 1600, margin
    // 400 of 2000, or 20. On 14050105 there are purchases but no sales, so no margin can be worked
    // out.
    const struct {
        const char *store, *date;
        int sales, purchases;
    } days[] = {{"0.401", "14041228", 1000, 700},
                {"0.402", "14041228", 1000, 900},
                {"0.401", "14050105", 0, 100},
                {"0.401", "14050110", 4000, 3000},
                {"0.402", "14050201", 1000, 1000}};
    for (const auto &day : days)
        d().exec(
            QStringLiteral("INSERT INTO Pos.SupplierDailySale (Identifier, SaleDate, TarafeSanadId, NetPrice, BuyPrice)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {kv(QString::fromLatin1(day.store)), QString::fromLatin1(day.date), kv(QStringLiteral("9990.999")),
             day.sales, day.purchases});

    const QList<suppliers::sales::OutlineRow> rows = suppliers::sales::salesOutline(d());
    QStringList mine;
    Decimal daysSales;
    for (const suppliers::sales::OutlineRow &r : rows) {
        // Must come before the supplier check: the grand total covers all suppliers, so every day
        // row is added up, not just those of this supplier.
        if (r.level == suppliers::sales::Day)
            daysSales = daysSales + r.sales;
        if (r.supplier != QStringLiteral("99990 - فروشنده آزمايشي"))
            continue;
        // Each level is named by its own field; a supplier row has no date part and gets a fixed
        // word.
        const QString key = r.level == suppliers::sales::Day ? r.date
            : r.level == suppliers::sales::Month             ? r.month
            : r.level == suppliers::sales::Year              ? r.year
                                                             : QStringLiteral("supplier");
        // The margin is optional and shown as a dash where there is none, which keeps a day
        // without sales apart from a day with margin 0, such as 14050201.
        mine << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(int(r.level))
                    .arg(key, r.sales.toString(), r.purchases.toString(),
                         r.margin ? r.margin->toString() : QStringLiteral("-"));
    }
    // Each parent comes before its children. The margins are means of the days' margins, not
    // worked out from the sums: the supplier's 15 is the mean of 20, 25 and 0, where the sums
    // would give 1300 of 7000, about 18.6, and the mean of its two years 16.25. For 1405 the mean
    // of 25 and 0 is 12.5, the day without sales not counted.
    const QStringList expected = {"1 supplier 7000 5700 15", "2 1404 2000 1600 20",     "3 1404/12 2000 1600 20",
                                  "4 14041228 2000 1600 20", "2 1405 5000 4100 12.5",   "3 1405/01 4000 3100 25",
                                  "4 14050105 0 100 -",      "4 14050110 4000 3000 25", "3 1405/02 1000 1000 0",
                                  "4 14050201 1000 1000 0"};
    QCOMPARE(mine, expected);
    // The grand total first, over every supplier's days; the fixture last.
    QCOMPARE(int(rows.first().level), int(suppliers::sales::GrandTotal));
    QCOMPARE(rows.first().sales, daysSales);
    QCOMPARE(rows.last().date, QStringLiteral("14050201"));
}

// Fills the template for the demo's final contract, the one printRow() checks, and reads the text
// back from the file written. Labels are matched together with their values, so a value in the
// wrong place fails.
void TestContracts::contractDocument()
{
    const office::DocxFill fill = contracts::fillContractDocument(d(), kv(QStringLiteral("56001.101")));
    QVERIFY2(fill.ok(), qPrintable(fill.error));
    const QString text = testsupport::docxText(fill.path);
    QVERIFY(text.contains(QStringLiteral("نام تامين كننده: بازرگاني آريا تجارت")));
    QVERIFY(text.contains(QStringLiteral("تاريخ خاتمه: 1403/12/30")));
    QVERIFY(text.contains(QStringLiteral("نام بانك: بانك ملت")));
    // The space after the number is part of the check: it makes sure the value ends there, so 25
    // or 2.5 would not pass.
    QVERIFY(text.contains(QStringLiteral("درصد اشانتيون: 2 ")));
    // The registration number and the managers are kept nowhere: gone.
    QVERIFY(text.contains(QStringLiteral("شماره ثبت:     ")));
    // The supplier has no economic code (NULL): its placeholder stays, and
    // it is the only one.
    QVERIFY(text.contains(QStringLiteral("كد اقتصادي: [ECode]")));
    // Placeholders open with a square bracket, so counting brackets shows that every other one in
    // the template was replaced.
    QCOMPARE(text.count(u'['), 1);
    // The filled document is a file of its own outside the database, so the case removes it once
    // it has been read.
    QVERIFY(QFile::remove(fill.path));

    // A key with no contract gives an error text in the result.
    const office::DocxFill gone = contracts::fillContractDocument(d(), kv(QStringLiteral("6997.999")));
    QCOMPARE(gone.error, QStringLiteral("اين قرارداد پيدا نشد"));
}

// A staff contract is found by a plain number, not by a Key. Here every placeholder has a value,
// so unlike in contractDocument() no bracket may be left.
void TestContracts::staffDocument()
{
    const office::DocxFill fill = contracts::fillStaffDocument(d(), 1104);
    QVERIFY2(fill.ok(), qPrintable(fill.error));
    const QString text = testsupport::docxText(fill.path);
    QVERIFY(text.contains(QStringLiteral("كارگر: زهرا")));
    QVERIFY(text.contains(QStringLiteral("فرزند: محمود")));
    QVERIFY(text.contains(QStringLiteral("از تاريخ: 1404/01/01")));
    QVERIFY(text.contains(QStringLiteral("مزد روزانه: 4800000 ")));
    QVERIFY(text.contains(QStringLiteral("نوع استخدام: 1 ")));
    // On failure the whole text is printed, which shows which placeholder was left over.
    QVERIFY2(!text.contains(u'['), qPrintable(text));
    QVERIFY(QFile::remove(fill.path));
}

// Supplies a main() without a GUI application. The moc output is included after it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestContracts)
#include "tst_contracts.moc"
