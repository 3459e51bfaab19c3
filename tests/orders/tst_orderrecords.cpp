// Order records below the screens: the over-order rule of request rows (on
// the checks a save shows, through a data view's writes and through the line
// insert), the header checks of a save, status moves by rights and shown
// status, the write guard of a final order, the group insert, the delivery
// plan copied from the request row, the purchase permits, the delete rules,
// the invoiceable lines with what is left of them, the weight of a bottle
// or cap by its structure, order numbers per unit, and two buyers at once;
// the demo's orders as they stand pass the same rules. Staged orders: the
// checks of a master's and a send-and-receive order's saves, their writes,
// the masters offered to each kind, a stage's proposed duration, and the two
// writes that pass whatever the status: management's decision (on flagged
// orders only) and the date correction. The writes again: a line takes only
// a request row the pickers offer (and a buyer waits for a row being
// withdrawn), a plain order's lines all from requests or all under a master,
// purchase permits keep the order final and its supplier and lines as they
// copied them, invoices keep the order's supplier and their lines' goods,
// a stage that orders name stays in its master's plan, the invoiceable
// lines of send-and-receive orders and masters, and what the screens check
// before a save.

#include "support/Invariants.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Bind.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "orders/GroupInsert.h"
#include "orders/Invoiced.h"
#include "orders/OrderRules.h"
#include "orders/StagedOrdersReport.h"
#include "requests/RequestPick.h"
#include "platform/rowkit/RowWriter.h"
#include "requests/RequestPick.h"

#include <QtTest>

using namespace db;
using namespace orders;

namespace {

// Wraps a key literal for binding. value() needs a text that parses, so only well-formed literals
// are passed; keys already at hand go through the Key's own overload.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Exact decimals from text. The limits tested here turn on half units, such as 110 against 110.5,
// so no quantity passes through a double.
Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}
QVariant dv(const char *text)
{
    return QVariant::fromValue(dec(text));
}
// A typed null, bound as SQL NULL. It also stands for a column that was empty when it was read, in
// the maps of original values handed to an update.
QVariant null()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Passed as the key of a row to be inserted, this is the fraction alone. The writer gives out the
// full key and returns it in the result, which is why the tests read r.key and not the value they
// sent.
const Key kFraction = Key::parse(u"0.998").value();
const Key kUnit = Key::parse(u"1.101").value();
const Key kOtherUnit = Key::parse(u"2.101").value();
// The company in the sessions that actAs and the second workstations open.
constexpr int kCompany = 23;
constexpr int kSuper = 55, kBuyer = 104;
// A member of a group of this test's own: all rights on order headers and
// lines, none of the order items.
constexpr int kPlainBuyer = 107;
// Management decides (103, an approver); 106 (an accountant) is given the
// date correction alone.
constexpr int kManager = 103, kDateClerk = 106;
const QString kRequestDate = QStringLiteral("14050110");
// Five days after kRequestDate, so an order staged without a date of its own passes the rule that
// it may not precede its request. Cases that break the rule move one of the two dates.
const QString kOrderDate = QStringLiteral("14050115");

// Targets name the table and its key column for the writer; the remaining fields stay empty, as
// these writes need none of them.
const rowkit::RowWriter::Target kHeaders{QStringLiteral("tSefaresh"), QStringLiteral("SefareshSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kLines{QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kPlans{
    QStringLiteral("tZamanBandieErsal"), QStringLiteral("ZamanBandieErsalSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kStagePlans{
    QStringLiteral("tSefareshXMarahel"), QStringLiteral("SefareshXMarahelSN"), {}, {}, {}, {}};

} // namespace

// The cases share one database that is not reset between them. Each stages rows of its own through
// the add helpers, which mostly use plain SQL and so pass the guards, then acts as a user and
// writes through RowWriter or a stored procedure, and last compares the answer with what is
// stored. Fresh keys from next() keep the cases apart. Qt Test runs the slots in the order
// declared, which is what keeps demoOrders ahead of the staged orders.
class TestOrderRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // First, before the other cases add orders of their own.
    void demoOrders();
    void overOrder_data();
    void overOrder();
    void headerChecks_data();
    void headerChecks();
    void lineChecks_data();
    void lineChecks();
    void statusMoves_data();
    void statusMoves();
    void finalOrderGuard_data();
    void finalOrderGuard();
    void groupInsert();
    void planCopy();
    void purchasePermits_data();
    void purchasePermits();
    void deleteRules_data();
    void deleteRules();
    void invoiceable_data();
    void invoiceable();
    void structureWeight_data();
    void structureWeight();
    void numbers();
    void twoBuyersAtOnce();
    void orderedKeptOnRow_data();
    void orderedKeptOnRow();
    void stagedChecks_data();
    void stagedChecks();
    void pickerOffersWhatTheLineAccepts_data();
    void pickerOffersWhatTheLineAccepts();
    void stagedWrites_data();
    void stagedWrites();
    void mastersOffered_data();
    void mastersOffered();
    void stageDuration_data();
    void stageDuration();
    void managementDecision_data();
    void managementDecision();
    void dateCorrection_data();
    void dateCorrection();
    void exceptionsBesideTheOrder_data();
    void exceptionsBesideTheOrder();
    void stagedOrdersReport_data();
    void stagedOrdersReport();
    void offeredRowsOnly_data();
    void offeredRowsOnly();
    void rowWithdrawnMeanwhile_data();
    void rowWithdrawnMeanwhile();
    void linesOfPlainOrders_data();
    void linesOfPlainOrders();
    void permitsKeepTheOrder_data();
    void permitsKeepTheOrder();
    void namedStagesStayPlanned_data();
    void namedStagesStayPlanned();
    void namedStageMeanwhile();
    void invoiceableKinds();
    void savedAsTheScreensCheck_data();
    void savedAsTheScreensCheck();
    void lineNamesWhatItsRowOffers_data();
    void lineNamesWhatItsRowOffers();
    void invoicedLineKept_data();
    void invoicedLineKept();
    void stageCatalogueWritten();
    void lineWritesHoldTheOrder_data();
    void lineWritesHoldTheOrder();
    void finalOrderKeepsALine_data();
    void finalOrderKeepsALine();
    void invoiceTakesWhatIsLeft_data();
    void invoiceTakesWhatIsLeft();
    void twoInvoicesOnOneLine();

private:
    Database &db() { return m_db->main(); }
    // Sets the session on the main connection, where it stays until the next call. A case calls it
    // after staging and before the write it judges. Other connections do not share it, so the
    // concurrent cases set a session on each one they are handed.
    void actAs(int user) { db().setSession(Session{user, kCompany, Key::parse(u"1.111").value()}); }
    // Counts m_serial up and joins it to the test's fraction, so the key differs from those handed
    // out before. Helpers read m_serial straight afterwards to build numbers and names that differ
    // as well.
    Key next() { return Key::compose(++m_serial, kFraction); }
    // An approved purchase request row of the given approved quantity.
    Key addRequestRow(const char *approved, const QString &date = kRequestDate);
    // An order stored past the guards.
    Key addOrder(int kind = Plain, int status = Temporary, std::optional<Key> master = {},
                 std::optional<Key> stage = {}, Key unit = kUnit);
    Key addLine(Key order, std::optional<Key> requestRow, const char *quantity);
    Key addStage(Key master);
    // The quantity and the status come as text because the data rows write them as one string,
    // such as "2.5:1".
    Key addInvoiceLine(Key line, const char *quantity, const QString &status);
    Key addGoods(const QString &type);
    // A goods of `group` in `unit`.
    Key addGoodsIn(Key group, Key unit);
    // An approved purchase request row of `group` and `goods`, either of
    // them empty, in `unit`.
    Key addRowOf(const char *approved, std::optional<Key> group, std::optional<Key> goods, std::optional<Key> unit);
    // A temporary purchase invoice of `supplier`, of a type that takes order
    // lines, saved as the invoice screen saves it.
    Key addPurchaseInvoice(Key supplier);
    // A line of `invoice` on an order line, saved as the invoice screen's
    // line is; empty when written.
    QString writeInvoiceLine(Database &on, Key invoice, Key orderLine, const Decimal &quantity);
    // The keys of a list of the warehouse, in order.
    QList<Key> keysOf(const QString &key, const QString &table)
    {
        const RecordSet rs = db().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(key, table));
        QList<Key> keys;
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.key(r, key);
        return keys;
    }
    // Reads the unit stored for the goods, for lines that must name goods and unit together.
    QVariant unitOf(Key goods)
    {
        return db().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {kv(goods)});
    }
    // The request of a request row.
    QVariant requestOf(Key row)
    {
        return db().scalar(QStringLiteral("SELECT DarkhastID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {kv(row)});
    }
    // A line written through the lines' write guard as `user`; empty when written.
    QString writeLine(Database &on, const QVariantMap &values);
    // Reads the first value as an int. It serves for single columns such as Res2f as well as for
    // counts; NULL reads as 0, so it cannot tell an empty column from a zero.
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }
    // What the request row keeps of what its order lines order.
    Decimal orderedKept(Key row)
    {
        return Decimal::fromVariantOrZero(
            db().scalar(QStringLiteral("SELECT SumSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {kv(row)}));
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    qint64 m_serial = 0;
    // Counted up before use, so the first goods made here get code 990001.
    qint64 m_code = 990000;
    // The supplier and the goods that the helpers put on an order or a line unless a case changes
    // them.
    Key m_supplier, m_goods;
};

namespace {

// Request kinds: one the central unit handles, one only another unit does.
const Key kKind = Key::parse(u"1.111").value();
const Key kForeignKind = Key::parse(u"4.111").value();

} // namespace

// Gives the plain buyer a group with rights on three tables and nothing else, then picks the
// supplier and the goods the cases share. The right for the date correction goes to another group,
// so that the plain buyer does not gain it.
void TestOrderRecords::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // The plain buyer's own group at the central unit.
    demo::insert(db(), QStringLiteral("Common.uUserGroup"),
                 {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
                  QStringLiteral("Sharh")},
                 {demo::key(9801, 111), demo::key(1, 111), 9801, QStringLiteral("test")});
    demo::insert(
        db(), QStringLiteral("Common.uSystemLocationGroup"),
        {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID")},
        {demo::key(9801, 111), demo::key(1, 111), demo::key(9801, 111)});
    demo::insert(db(), QStringLiteral("Common.uGroupUser"),
                 {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                  QStringLiteral("UserID")},
                 {demo::key(9801, 111), demo::key(1, 111), demo::key(9801, 111), kPlainBuyer});
    int serial = 98000;
    // The access numbers are looked up by name, and the check stops the test if a name is missing:
    // a right on number 0 would leave the plain buyer without rights, and his refusals would then
    // prove nothing.
    for (const char *item : {"tSefaresh", "tSefareshHa", "tZamanBandieErsal"}) {
        const int no = db().scalar(QStringLiteral("SELECT AccessNO FROM Common.uAccess WHERE Name = ?"),
                                   {QString::fromLatin1(item)})
                           .toInt();
        QVERIFY(no > 0);
        demo::insertGroupRight(db(), ++serial, 9801, no, demo::All);
    }
    // Goes to the existing group 7 and not to the test's own group 9801, so kPlainBuyer can still
    // stand for a user without the order items.
    demo::insertGroupRight(db(), ++serial, 7, demo::accessItemNo(db(), "mnuEditSefaresh"), demo::E | demo::U);
    // A supplier with Res2f = 1 for the unit, because a plain order written through the guard is
    // refused for a supplier that is not active there. Cases that change the supplier look for
    // another one under the same condition.
    m_supplier =
        db().query(QStringLiteral("SELECT MIN(PeymankarID) AS P FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                                  " AND Res2f = 1"),
                   {kv(kUnit)})
            .key(0, u"P");
    m_goods = addGoods(QStringLiteral("1.101"));
}

// Makes goods of the given type, borrowing unit and group from whatever goods come first. Cases
// that depend on a particular group or unit use addGoodsIn instead.
Key TestOrderRecords::addGoods(const QString &type)
{
    const Key k = next();
    const RecordSet any = db().query(QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID FROM Anbar.aKala LIMIT 1"));
    // A braced list is evaluated from left to right, so the code is counted up before the name is
    // built and both carry the same number.
    db().exec(
        QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {kv(k), ++m_code, QStringLiteral("كالاي آزمايشي %1").arg(m_code), any.value(0, u"VahedeSanjeshID"),
         any.value(0, u"GorooheKalaID"), kv(type)});
    return k;
}

// Stages a request and its single row in the state the order pickers offer: type 1, status 4, not
// closed, and of a kind the unit handles. The approved quantity equals the requested one.
// offeredRowsOnly starts from this row and spoils one of these conditions at a time.
Key TestOrderRecords::addRequestRow(const char *approved, const QString &date)
{
    const Key request = next();
    // next() has just raised m_serial, so the request number is new along with the key.
    db().exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, Date,"
                             " DarkhastKonandehID, Vaziat) VALUES (?, ?, 1, ?, ?, 101, 4)"),
              {kv(request), 98000000 + m_serial, kv(kKind), date});
    // The row gets a key of its own. This is the key returned; requestOf finds the request again
    // from it.
    const Key row = next();
    db().exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, KalaID, Tedad, TedadTasvib,"
                             " TavaghofeSefaresh) VALUES (?, ?, 1, ?, ?, ?, 0)"),
              {kv(row), kv(request), kv(m_goods), dv(approved), dv(approved)});
    return row;
}

// Stores a header by plain SQL, so a case can start from a state that the guard would refuse or
// that needs several steps, such as a final order without lines. Nothing checks that a stage
// belongs to the master given, so callers pass the two together.
Key TestOrderRecords::addOrder(int kind, int status, std::optional<Key> master, std::optional<Key> stage, Key unit)
{
    const Key k = next();
    db().exec(
        QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID,"
                       " MarjaSefareshID, MarahelSefareshID, NoeSefaresh, Res2f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {kv(k), QStringLiteral("T%1").arg(m_serial), kv(unit), kOrderDate, kv(m_supplier),
         master ? kv(*master) : null(), stage ? kv(*stage) : null(), kind, status});
    return k;
}

// Stores a line of the shared goods without a unit and past the guard. A missing request row is
// stored as NULL, which is how a line under a master or a send-and-receive line stands.
Key TestOrderRecords::addLine(Key order, std::optional<Key> requestRow, const char *quantity)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaID, Tedad)"
                             " VALUES (?, ?, ?, ?, ?)"),
              {kv(k), kv(order), requestRow ? kv(*requestRow) : null(), kv(m_goods), dv(quantity)});
    return k;
}

// Makes a new stage and plans it under the master in one go, so the pair can be named by an order
// at once. Calling it twice for one master gives two stages, both at position 1.
Key TestOrderRecords::addStage(Key master)
{
    const Key stage = next();
    db().exec(
        QStringLiteral("INSERT INTO tMarahelSefaresh (MarahelSefareshSN, MarahelSefareshCode, Sharh) VALUES (?, ?, ?)"),
        {kv(stage), QString::number(m_serial), QStringLiteral("مرحله")});
    db().exec(QStringLiteral("INSERT INTO tSefareshXMarahel (SefareshXMarahelSN, SefareshID, MarahelSefareshID, Tartib)"
                             " VALUES (?, ?, ?, 1)"),
              {kv(next()), kv(master), kv(stage)});
    return stage;
}

// Puts the line on an invoice of its own, dated kOrderDate. The date matters to invoicedLineKept:
// an order dated on the 15th can be moved to the 20th only if no invoice counts against it.
Key TestOrderRecords::addInvoiceLine(Key line, const char *quantity, const QString &status)
{
    const Key invoice = next();
    db().exec(QStringLiteral(
                  "INSERT INTO tFactor (FactorSN, KelvandarID, Date, SaderKonandehID, Res4f) VALUES (?, ?, ?, ?, ?)"),
              {kv(invoice), kv(kUnit), kOrderDate, kv(m_supplier), status});
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, SefareshHaID, Tedad) VALUES (?, ?, ?, ?)"),
              {kv(k), kv(invoice), kv(line), dv(quantity)});
    return k;
}

// ---------------------------------------------------------------------------

void TestOrderRecords::overOrder_data()
{
    // A request row approved 100 with 50 ordered on another order; a line of
    // `quantity` is then written by `path`.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("editOwn"); // the 50 line itself becomes `quantity`
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("passes");
    for (const char *path : {"data view", "line insert"}) {
        // The limit is 110 percent of the approved quantity: 100 gives 110, and the 50 ordered
        // elsewhere leave 60. So 60 passes and 60.5 does not, by either path.
        const auto row = [&](const char *name, bool own, const char *q, bool passes) {
            QTest::addRow("%s: %s", path, name) << QString::fromLatin1(path) << own << QString::fromLatin1(q) << passes;
        };
        row("60 makes exactly 110", false, "60", true);
        row("60.5 is over", false, "60.5", false);
    }
    // Editing a line leaves it out of what is already ordered.
    QTest::addRow("data view: own line of 50 becomes 105")
        << QStringLiteral("data view") << true << QStringLiteral("105") << true;
    // The line's own 50 does not count against it, so it is measured against the whole 110: 105
    // passes, 110.5 is over.
    QTest::addRow("data view: own line of 50 becomes 110.5")
        << QStringLiteral("data view") << true << QStringLiteral("110.5") << false;
}

// Judges one quantity three times: by the messages a save would show, by the write itself, and by
// the total stored afterwards. The three have to agree, since a screen that lets through what the
// write refuses would surprise the user, and the reverse would hide an order that is allowed.
void TestOrderRecords::overOrder()
{
    QFETCH(QString, path);
    QFETCH(bool, editOwn);
    QFETCH(QString, quantity);
    QFETCH(bool, passes);
    const Key row = addRequestRow("100");
    // The 50 already ordered stands on an order of its own, so the rule must add up lines across
    // orders. When editOwn is set, this same line is the one changed.
    const Key elsewhere = addLine(addOrder(), row, "50");
    const Key order = editOwn ? Key() : addOrder();
    const Decimal q = Decimal::parse(quantity).value();

    // What the save of the line shows.
    const QStringList shown = lineRefusals(
        db(), {kOrderDate, QStringLiteral("14061229"), false, row, editOwn ? kv(elsewhere) : QVariant(), q});
    // The list of messages is empty exactly when the write is expected to go through.
    QCOMPARE(shown.isEmpty(), passes);
    if (!passes)
        QVERIFY(shown.first().endsWith(QStringLiteral("حداكثر سفارش ممكن : 60")) || editOwn);

    actAs(kBuyer);
    QString error;
    // An edit sends the new quantity with the 50 it replaces as the original value, as a screen
    // that had read the line would.
    if (editOwn) {
        const auto w =
            rowkit::RowWriter::update(db(), kLines, kv(elsewhere), {{QStringLiteral("Tedad"), QVariant::fromValue(q)}},
                                      {{QStringLiteral("Tedad"), dv("50")}}, {});
        error = w.ok ? QString() : w.error;
    } else if (path == QStringLiteral("data view")) {
        const auto w = rowkit::RowWriter::insert(db(), kLines,
                                                 {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                                  {QStringLiteral("SefareshID"), kv(order)},
                                                  {QStringLiteral("DarkhastHaID"), kv(row)},
                                                  {QStringLiteral("KalaID"), kv(m_goods)},
                                                  {QStringLiteral("Tedad"), QVariant::fromValue(q)}});
        error = w.ok ? QString() : w.error;
    } else {
        // The procedure is told the user as a parameter, besides the session set above.
        const ProcedureResult r = Procedures::call(db(), QStringLiteral("tSefareshHa_Insert"),
                                                   {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                                    {QStringLiteral("SefareshID"), kv(order)},
                                                    {QStringLiteral("DarkhastHaID"), kv(row)},
                                                    {QStringLiteral("KalaID"), kv(m_goods)},
                                                    {QStringLiteral("Tedad"), QVariant::fromValue(q)},
                                                    {QStringLiteral("UserID"), kBuyer}});
        error = r.ok ? QString() : r.error;
    }
    QVERIFY2(error.isEmpty() == passes, qPrintable(error));
    // For a new line the refusal has to name what may still be ordered, 110 - 50 = 60. An edited
    // line is measured differently, so its text is not compared.
    if (!passes && !editOwn)
        QVERIFY2(error.contains(QStringLiteral("حداكثر سفارش ممكن : 60")), qPrintable(error));
    const Decimal total = Decimal::fromVariantOrZero(
        db().scalar(QStringLiteral("SELECT SUM(Tedad) FROM tSefareshHa WHERE DarkhastHaID = ?"), {kv(row)}));
    // After a pass the total is the new quantity alone for an edit and the quantity plus 50 for a
    // new line: 60 gives 110. A refusal leaves the 50.
    QCOMPARE(total, passes ? (editOwn ? q : q + dec("50")) : dec("50"));
}

// The messages are compared as a list, so their order counts: remove the lines first, then choose
// both master and stage, then the date against the request.
void TestOrderRecords::headerChecks_data()
{
    QTest::addColumn<bool>("withLine");        // the order has a saved line
    QTest::addColumn<bool>("lineFromRequest"); // which refers to a request row
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("stage");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("shown");
    const QString removeLines = QStringLiteral(" ابتدا کل رديفهاي سفارش حذف شود.");
    const QString both = QStringLiteral("هر دو سفارش مرجع و مرحله سفارش بايد انتخاب شود");
    const QString beforeRequest = QStringLiteral(" تاريخ سفارش قبل از تاريخ درخواست ميباشد.");
    // Without a saved line neither the request rule nor the request's date has anything to judge.
    QTest::newRow("no lines, nothing chosen") << false << false << false << false << kOrderDate << QStringList();
    QTest::newRow("lines from requests") << true << true << false << false << kOrderDate << QStringList();
    QTest::newRow("lines from requests, same day") << true << true << false << false << kRequestDate << QStringList();
    QTest::newRow("lines from requests, before the request")
        << true << true << false << false << QStringLiteral("14050109") << QStringList{beforeRequest};
    // Lines taken from requests and a master exclude each other, so the lines have to go before
    // the order can stand under a master.
    QTest::newRow("lines from requests, master and stage")
        << true << true << true << true << kOrderDate << QStringList{removeLines};
    // Free lines are the kind that belongs under a master, so the same header passes here.
    QTest::newRow("free lines, master and stage") << true << false << true << true << kOrderDate << QStringList();
    QTest::newRow("free lines, master only: two messages")
        << true << false << true << false << kOrderDate << QStringList{removeLines, both};
    // 14050101 is before the request's 14050110, so the date message joins the other two. A save
    // reports what is wrong in one go and does not stop at the first message.
    QTest::newRow("requests, stage only, too early: three messages")
        << true << true << false << true << QStringLiteral("14050101") << QStringList{removeLines, both, beforeRequest};
    // Half a pair is refused even when no line exists yet.
    QTest::newRow("no lines, stage only") << false << false << false << true << kOrderDate << QStringList{both};
    // The saved line counts, whether the lines grid shows it or not (no
    // entry line for a user without the insert right on lines).
    QTest::newRow("a saved line from requests, stage only")
        << true << true << false << true << kOrderDate << QStringList{removeLines, both};
}

// The stored order is a plain one without a master; the choices under test are only in the draft.
// This is the moment before a save, when the rules weigh what the user has chosen against the
// lines already stored.
void TestOrderRecords::headerChecks()
{
    QFETCH(bool, withLine);
    QFETCH(bool, lineFromRequest);
    QFETCH(bool, master);
    QFETCH(bool, stage);
    QFETCH(QString, date);
    QFETCH(QStringList, shown);
    const Key order = addOrder();
    if (withLine)
        addLine(order, lineFromRequest ? std::optional<Key>(addRequestRow("10")) : std::nullopt, "1");
    QCOMPARE(headerRefusals(db(), {kv(order), date, master, stage}), shown);
}

// The rules a single line meets: not after today, from a request row unless the order stands under
// a master, and not before the request. "Today" is passed in by the test as 14061229, so these
// results do not move with the clock.
void TestOrderRecords::lineChecks_data()
{
    QTest::addColumn<QString>("orderDate");
    QTest::addColumn<bool>("underMaster");
    QTest::addColumn<bool>("withRequest");
    QTest::addColumn<QStringList>("shown");
    const QString later = QStringLiteral("تاريخ سفارش از تاريخ روز جلوتر است.");
    const QString byRequest = QStringLiteral(" سفارش خريد بايد طبق درخواست باشد.");
    const QString beforeRequest = QStringLiteral(" تاريخ سفارش قبل از تاريخ درخواست ميباشد.");
    QTest::newRow("by a request") << kOrderDate << false << true << QStringList();
    QTest::newRow("on the request's day") << kRequestDate << false << true << QStringList();
    QTest::newRow("before the request") << QStringLiteral("14050109") << false << true << QStringList{beforeRequest};
    QTest::newRow("no request row") << kOrderDate << false << false << QStringList{byRequest};
    // Under a master the line needs no request row, and the next data row shows that the request's
    // date is not compared there either.
    QTest::newRow("under a master, no request row") << kOrderDate << true << false << QStringList();
    QTest::newRow("under a master, before the request") << QStringLiteral("14050109") << true << true << QStringList();
    QTest::newRow("after today, no request row")
        << QStringLiteral("14070101") << false << false << QStringList{later, byRequest};
}

// Only the draft is judged and nothing is written, so each quantity is 1 of 10 approved and the
// over-order rule stays silent.
void TestOrderRecords::lineChecks()
{
    QFETCH(QString, orderDate);
    QFETCH(bool, underMaster);
    QFETCH(bool, withRequest);
    QFETCH(QStringList, shown);
    const std::optional<Key> row = withRequest ? std::optional<Key>(addRequestRow("10")) : std::nullopt;
    QCOMPARE(lineRefusals(db(), {orderDate, QStringLiteral("14061229"), underMaster, row, QVariant(), dec("1")}),
             shown);
}

// Each move names the stored status, the one asked for and the one the screen still showed.
// Reopening from 4 to 1 and making final from 1 to 4 are the only moves that succeed, and only for
// a user with the right to them, on an order with a line, from the status that was shown.
void TestOrderRecords::statusMoves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // What the user saw when pressing the button. If the order has changed since, as in the row
    // with 1 stored and 4 shown, the move is refused.
    QTest::addColumn<int>("shownStatus");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<bool>("moves");
    struct Case {
        const char *name;
        int kind, from, to, shown, user;
        bool withLine, moves;
    };
    // The plain buyer shows how the rights differ: he makes a plain order final but does not
    // reopen it, and he does not finalise a master. The buyer does all three.
    const Case cases[] = {
        {"buyer makes final", Plain, 1, 4, 1, kBuyer, true, true},
        {"no line, not final", Plain, 1, 4, 1, kBuyer, false, false},
        {"buyer reopens", Plain, 4, 1, 4, kBuyer, true, true},
        {"plain buyer makes final", Plain, 1, 4, 1, kPlainBuyer, true, true},
        {"plain buyer does not reopen", Plain, 4, 1, 4, kPlainBuyer, true, false},
        {"super user reopens", Plain, 4, 1, 4, kSuper, true, true},
        {"stale shown status", Plain, 1, 4, 4, kBuyer, true, false},
        {"final is not made final again", Plain, 4, 4, 4, kBuyer, true, false},
        {"never to 6", Plain, 1, 6, 1, kSuper, true, false},
        {"never from 2", Plain, 2, 4, 2, kSuper, true, false},
        {"never from 6 back to 1", Plain, 6, 1, 6, kSuper, true, false},
        {"master: buyer holds JariNahaiee", Master, 1, 4, 1, kBuyer, true, true},
        {"master: buyer reopens", Master, 4, 1, 4, kBuyer, true, true},
        {"master: plain buyer does not finalise", Master, 1, 4, 1, kPlainBuyer, true, false},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.kind << c.from << c.to << c.shown << c.user << c.withLine << c.moves;
}

// Stores the order straight at its starting status, since states such as 2 and 6 cannot be reached
// through the moves under test, and then asks the procedure for one move.
void TestOrderRecords::statusMoves()
{
    QFETCH(int, kind);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, shownStatus);
    QFETCH(int, user);
    QFETCH(bool, withLine);
    QFETCH(bool, moves);
    const Key order = addOrder(kind, from);
    if (withLine)
        addLine(order, addRequestRow("10"), "5");
    actAs(user);
    // The arguments go by position: the order, the status asked for, the status shown. Swapping
    // the last two would still be a valid call.
    const ProcedureResult r =
        Procedures::callPositional(db(), QStringLiteral("_sp_Change_Vaziyat_Sefaresh"), {kv(order), to, shownStatus});
    QVERIFY2(r.ok == moves, qPrintable(r.error));
    // Reads the status back, so that a refusal which had already changed the row would be noticed.
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)}), moves ? to : from);
    // The one refusal whose text is fixed here: an order without a line is not made final.
    if (!withLine)
        QCOMPARE(r.error, QStringLiteral("اين سفارش بايد رديف داشته باشد"));
}

// Three statuses by two users by five kinds of write. At status 1 the buyer writes freely; at 4
// and 2 only the super user does.
void TestOrderRecords::finalOrderGuard_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    for (const int status : {1, 4, 2}) {
        for (const int user : {kBuyer, kSuper}) {
            // The plan of stages is left out of this rule: the buyer may add a stage to a master
            // whatever its status, so that kind of write is expected to pass in each combination.
            const bool open = status == 1 || user == kSuper;
            for (const char *write : {"header", "new line", "line", "plan", "stage plan"})
                QTest::addRow("status %d, user %d, %s", status, user, write)
                    << status << user << QString::fromLatin1(write) << (open || qstrcmp(write, "stage plan") == 0);
        }
    }
    // No write moves the status: the status buttons do.
    QTest::newRow("status by a data view") << 1 << kSuper << QStringLiteral("status") << false;
    // A user with work elsewhere in the system has no right on orders, and an open order makes no
    // difference to that.
    QTest::newRow("a confirmer of requests") << 1 << 102 << QStringLiteral("header") << false;
}

// Stages an order with a line and a delivery plan at the given status, then makes one single write
// as the user. The write is valid in itself, so the status and the rights are what decide.
void TestOrderRecords::finalOrderGuard()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, written);
    // A plan of stages belongs to a master; on a plain order the row would be refused for that
    // reason, and the status would not be tested.
    const Key order = addOrder(write == QStringLiteral("stage plan") ? Master : Plain, status);
    const Key line = addLine(order, addRequestRow("10"), "5");
    const Key plan = next();
    db().exec(QStringLiteral("INSERT INTO tZamanBandieErsal (ZamanBandieErsalSN, SefareshHaID, fDate, tDate, Meghdar)"
                             " VALUES (?, ?, '14050120', '14050120', 5)"),
              {kv(plan), kv(line)});
    // Set after the staging, so the session under test begins with the write itself.
    actAs(user);
    rowkit::RowWriter::Result r;
    if (write == QStringLiteral("header"))
        r = rowkit::RowWriter::update(db(), kHeaders, kv(order),
                                      {{QStringLiteral("MamooreKharidName"), QStringLiteral("x")}},
                                      {{QStringLiteral("MamooreKharidName"), null()}}, {});
    else if (write == QStringLiteral("status"))
        r = rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("Res2f"), 4}},
                                      {{QStringLiteral("Res2f"), 1}}, {});
    else if (write == QStringLiteral("new line"))
        r = rowkit::RowWriter::insert(db(), kLines,
                                      {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                       {QStringLiteral("SefareshID"), kv(order)},
                                       {QStringLiteral("DarkhastHaID"), kv(addRequestRow("10"))},
                                       {QStringLiteral("KalaID"), kv(m_goods)},
                                       {QStringLiteral("Tedad"), dv("1")}});
    else if (write == QStringLiteral("line"))
        r = rowkit::RowWriter::update(db(), kLines, kv(line), {{QStringLiteral("Gheymat"), dv("12")}},
                                      {{QStringLiteral("Gheymat"), null()}}, {});
    else if (write == QStringLiteral("plan"))
        r = rowkit::RowWriter::update(db(), kPlans, kv(plan), {{QStringLiteral("Meghdar"), dv("4")}},
                                      {{QStringLiteral("Meghdar"), dv("5")}}, {});
    else
        r = rowkit::RowWriter::insert(db(), kStagePlans,
                                      {{QStringLiteral("SefareshXMarahelSN"), kv(kFraction)},
                                       {QStringLiteral("SefareshID"), kv(order)},
                                       {QStringLiteral("Tartib"), 2}});
    // The five branches share this one check; the error text is printed when the result is not the
    // expected one.
    QVERIFY2(r.ok == written, qPrintable(r.error));
}

// The group insert turns rows ticked in the picker into order lines in one step. The case covers
// an unsaved order, a batch with one row over its limit, an empty batch, a good batch and a final
// order.
void TestOrderRecords::groupInsert()
{
    actAs(kBuyer);
    const Key a = addRequestRow("10"), b = addRequestRow("10");
    const Key order = addOrder();
    // 11 is exactly 110 percent of the 10 approved, and the 11.5 of the other row is just over it.
    const PickedRow ok{a, m_goods, QStringLiteral("كالا"), std::nullopt, dec("11"), QStringLiteral("شرح")};
    const PickedRow over{b, m_goods, QStringLiteral("كالا"), std::nullopt, dec("11.5"), QString()};

    // Refused until the order is saved.
    QVERIFY(!insertLines(db(), kv(kFraction), kFraction, {ok}).isEmpty());
    // All or nothing: the second row is over its limit.
    const QString refused = insertLines(db(), kv(order), kFraction, {ok, over});
    QVERIFY(refused.contains(QStringLiteral("حداكثر سفارش ممكن : 11")));
    // The first row was within its limit, yet it must not stay behind when the second is refused.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ?"), {kv(order)}), 0);
    // Both within their limits; nothing ticked changes nothing.
    QVERIFY(insertLines(db(), kv(order), kFraction, {}).isEmpty());
    // Row a goes in with the same 11 that the refused batch held. If that batch had left anything
    // behind, this one would now be over the limit.
    QCOMPARE(insertLines(db(), kv(order), kFraction, {ok, {b, m_goods, QString(), std::nullopt, dec("3"), QString()}}),
             QString());
    const RecordSet lines = db().query(QStringLiteral("SELECT Res1f, Res3f, Res5f, Tedad FROM tSefareshHa"
                                                      " WHERE SefareshID = ? AND DarkhastHaID = ?"),
                                       {kv(order), kv(a)});
    QCOMPARE(lines.rowCount(), 1);
    QCOMPARE(lines.text(0, u"Res1f"), QStringLiteral("شرح"));
    // The line is stamped with the user, whose number comes first in the text, and with the
    // server's date, not the workstation's.
    QVERIFY(lines.text(0, u"Res3f").startsWith(QStringLiteral("104_")));
    QCOMPARE(lines.text(0, u"Res5f"), db::serverToday(db()));
    // A final order takes no more lines.
    const Key final = addOrder(Plain, Final);
    // The quantity is within the limit of the row, so only the order's status can refuse it.
    QVERIFY(!insertLines(db(), kv(final), kFraction, {{addRequestRow("5"), {}, {}, {}, dec("1"), {}}}).isEmpty());
}

// A request row may carry deliveries of its own. The procedure copies them to an order line of
// that row as its delivery plan, once.
void TestOrderRecords::planCopy()
{
    actAs(kBuyer);
    const Key row = addRequestRow("10");
    const Key anbar = db().query(QStringLiteral("SELECT AnbarSN FROM vw_aAnbar LIMIT 1")).key(0, u"AnbarSN");
    // Two deliveries of 4 and 6 in different months, so that the copy can be checked row by row
    // after sorting by date.
    for (const auto &[date, quantity] : {std::pair{"14050201", "4"}, std::pair{"14050301", "6"}})
        db().exec(
            QStringLiteral("INSERT INTO tDarkhastHaHaml (DarkhastHaHamlSN, DarkhastHaID, HamlDate, HamlTedad, AnbarID)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {kv(next()), kv(row), QString::fromLatin1(date), dv(quantity), kv(anbar)});
    const Key order = addOrder();
    const Key line = addLine(order, row, "10");
    // The procedure is told the line and the user by position.
    const auto copy = [&](Key l) {
        return Procedures::callPositional(db(), QStringLiteral("_sp_Darj_DarkhastHamlInSefareshErsal"),
                                          {kv(l), kBuyer});
    };
    const ProcedureResult first = copy(line);
    QVERIFY2(first.ok, qPrintable(first.error));
    const RecordSet plan = db().query(QStringLiteral("SELECT fDate, tDate, Meghdar, AnbarID FROM tZamanBandieErsal"
                                                     " WHERE SefareshHaID = ? ORDER BY fDate"),
                                      {kv(line)});
    QCOMPARE(plan.rowCount(), 2);
    // Ordered by date, the second row is the delivery of 6. A request has one date for a delivery
    // and an order plan has a span, so that date becomes both ends of it.
    QCOMPARE(plan.text(1, u"fDate"), QStringLiteral("14050301"));
    QCOMPARE(plan.text(1, u"tDate"), QStringLiteral("14050301"));
    QCOMPARE(plan.decimal(1, u"Meghdar"), dec("6"));
    QCOMPARE(plan.key(1, u"AnbarID"), anbar);
    // Again, and on a line without a request row: refused, nothing added.
    QVERIFY(!copy(line).ok);
    // A line under a master has no request row and so nothing to copy from.
    const Key master = addOrder(Master);
    const Key free = addLine(addOrder(Plain, Temporary, master, addStage(master)), std::nullopt, "3");
    QVERIFY(!copy(free).ok);
    // Counted over both lines together: the two rows of the first copy, and nothing from the two
    // refused calls.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tZamanBandieErsal WHERE SefareshHaID IN (?, ?)"),
                   {kv(line), kv(free)}),
             2);
}

// Permits are registered for final orders that are not masters, by a user who has the item for it,
// and once per order.
void TestOrderRecords::purchasePermits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("again");
    QTest::addColumn<bool>("registered");
    QTest::newRow("final order") << int(Plain) << 4 << kBuyer << false << true;
    QTest::newRow("temporary order") << int(Plain) << 1 << kBuyer << false << false;
    QTest::newRow("second call") << int(Plain) << 4 << kBuyer << true << false;
    // The plain buyer has full rights on headers and lines, so his refusal shows that those do not
    // include this step.
    QTest::newRow("without the item") << int(Plain) << 4 << kPlainBuyer << false << false;
    // A master is a frame, bought through the orders under it.
    QTest::newRow("final master") << int(Master) << 4 << kSuper << false << false;
}

// Calls the procedure once, or twice when a repeat is tested, and looks at what it stored: one
// permit for the order and a row under it for the order line.
void TestOrderRecords::purchasePermits()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, again);
    QFETCH(bool, registered);
    const Key order = addOrder(kind, status);
    // The two lines differ in quantity, so the 7 expected below can only have come from this one.
    const Key a = addLine(order, addRequestRow("10"), "7");
    addLine(order, addRequestRow("10"), "3");
    actAs(user);
    const auto call = [&] {
        return Procedures::callPositional(db(), QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
                                          {kv(order), user});
    };
    // The first call has to succeed, or the refusal of the second would say nothing about
    // repeating it.
    if (again)
        QVERIFY(call().ok);
    const ProcedureResult r = call();
    QVERIFY2(r.ok == registered, qPrintable(r.error));
    const int plans = count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aBarnameh WHERE SefareshID = ?"), {kv(order)});
    // After a repeat there is still one permit: the refused call neither adds a second nor removes
    // the first.
    QCOMPARE(plans, registered || again ? 1 : 0);
    const RecordSet rows =
        db().query(QStringLiteral("SELECT r.Tedad, r.KalaID, b.PeymankarID FROM Anbar.aRadifeBarnameh r"
                                  " INNER JOIN Anbar.aBarnameh b ON b.BarnamehSN = r.BarnamehID"
                                  " WHERE r.SefareshHaID = ?"),
                   {kv(a)});
    // One row for the line when a permit exists and none otherwise, so a refused call leaves no
    // loose rows.
    QCOMPARE(rows.rowCount(), plans);
    if (plans) {
        // The permit copies the quantity, goods and supplier of the order. permitsKeepTheOrder
        // relies on this copy when it forbids the order to drift from it.
        QCOMPARE(rows.decimal(0, u"Tedad"), dec("7"));
        QCOMPARE(rows.key(0, u"KalaID"), m_goods);
        QCOMPARE(rows.key(0, u"PeymankarID"), m_supplier);
    }
}

// An order can be deleted until something outside it refers to it. Its own lines and their
// delivery plans are part of it and go along.
void TestOrderRecords::deleteRules_data()
{
    QTest::addColumn<QString>("namedBy");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("nothing: lines and plans go with it") << QString() << true;
    QTest::newRow("an invoice line") << QStringLiteral("invoice") << false;
    QTest::newRow("purchase permits") << QStringLiteral("permits") << false;
    QTest::newRow("an order under it") << QStringLiteral("master") << false;
}

// Stages an order with a line and a plan, adds at most one reference to it, and deletes it as the
// buyer. The order is at status 1 in each row, so the reference is what decides.
void TestOrderRecords::deleteRules()
{
    QFETCH(QString, namedBy);
    QFETCH(bool, deleted);
    const Key order = addOrder(namedBy == QStringLiteral("master") ? Master : Plain);
    const Key line = addLine(order, addRequestRow("10"), "5");
    db().exec(QStringLiteral("INSERT INTO tZamanBandieErsal (ZamanBandieErsalSN, SefareshHaID, fDate, tDate, Meghdar)"
                             " VALUES (?, ?, '14050120', '14050120', 5)"),
              {kv(next()), kv(line)});
    if (namedBy == QStringLiteral("invoice"))
        addInvoiceLine(line, "1", QStringLiteral("1"));
    else if (namedBy == QStringLiteral("master"))
        addOrder(Plain, Temporary, order, addStage(order));
    else if (namedBy == QStringLiteral("permits")) {
        // Permits are only registered on a final order, so the status is lifted for the call and
        // lowered again by plain SQL. The procedure would refuse to reopen an order with permits,
        // and a final order would be refused for its status and not for the permits.
        db().exec(QStringLiteral("UPDATE tSefaresh SET Res2f = 4 WHERE SefareshSN = ?"), {kv(order)});
        actAs(kBuyer);
        QVERIFY(Procedures::callPositional(db(), QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
                                           {kv(order), kBuyer})
                    .ok);
        db().exec(QStringLiteral("UPDATE tSefaresh SET Res2f = 1 WHERE SefareshSN = ?"), {kv(order)});
    }
    actAs(kBuyer);
    const auto r = rowkit::RowWriter::remove(db(), kHeaders, kv(order), {});
    QVERIFY2(r.ok == deleted, qPrintable(r.error));
    // Either the line and its plan are gone with the order or both are still there; a refusal may
    // not take half of them.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshHaSN = ?"), {kv(line)}),
             deleted ? 0 : 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tZamanBandieErsal WHERE SefareshHaID = ?"), {kv(line)}),
             deleted ? 0 : 1);
    if (!deleted) {
        // Nor does its line go alone, where an invoice or permit names it.
        const auto l = rowkit::RowWriter::remove(db(), kLines, kv(line), {});
        // An order under the master refers to the header, not to the line, so there the line can
        // be deleted alone. The invoice and the permit refer to the line itself.
        QCOMPARE(l.ok, namedBy == QStringLiteral("master"));
    }
}

// What is left is the ordered quantity less what invoices took, and cancelled invoices, status 6,
// are not counted: 10 - 2.5 - 3 = 4.5. A line with nothing left is not listed, nor is a line of an
// order that is not final.
void TestOrderRecords::invoiceable_data()
{
    // A final order line of 10 and invoice lines against it.
    QTest::addColumn<QStringList>("invoices"); // "quantity:status"
    QTest::addColumn<int>("orderStatus");
    QTest::addColumn<QString>("left"); // empty: not listed
    QTest::newRow("no invoice") << QStringList() << 4 << QStringLiteral("10");
    QTest::newRow("a cancelled invoice counts for nothing")
        << QStringList{QStringLiteral("10:6")} << 4 << QStringLiteral("10");
    QTest::newRow("partly invoiced") << QStringList{QStringLiteral("2.5:1"), QStringLiteral("3:4")} << 4
                                     << QStringLiteral("4.5");
    QTest::newRow("fully invoiced") << QStringList{QStringLiteral("4:1"), QStringLiteral("6:4")} << 4 << QString();
    QTest::newRow("temporary order") << QStringList() << 1 << QString();
}

// Stages one order line with invoices against it and asks the procedure that feeds the invoice
// screen's picker, first without an invoice date and then with one. The line, what remains and
// both prices are checked.
void TestOrderRecords::invoiceable()
{
    QFETCH(QStringList, invoices);
    QFETCH(int, orderStatus);
    QFETCH(QString, left);
    // A supplier of its own, with one final price list in force on the order
    // date (net price 1000 - 50 + 9% of 1000 = 1040) and a later one.
    const Key supplier = next();
    db().exec(
        QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, KelvandarID) VALUES (?, ?, ?, ?)"),
        {kv(supplier), 98000 + int(m_serial), QStringLiteral("تامين كننده آزمايشي %1").arg(m_serial), kv(kUnit)});
    // Two lists that do not overlap: 1000 for the first month and 2000 for the rest of the year.
    // Which price comes back tells which date was used to find the list.
    for (const auto &[from, to, price] :
         {std::tuple{"14050101", "14050131", "1000"}, std::tuple{"14050201", "14051229", "2000"}}) {
        const Key list = next();
        db().exec(QStringLiteral(
                      "INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, Vaziyat)"
                      " VALUES (?, ?, ?, ?, ?, 2)"),
                  {kv(list), 9800000 + m_serial, kv(supplier), QString::fromLatin1(from), QString::fromLatin1(to)});
        db().exec(
            QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, Discount, VatPercent)"
                           " VALUES (?, ?, ?, ?, 50, 9)"),
            {kv(next()), kv(list), kv(m_goods), dv(price)});
    }
    const Key order = addOrder(Plain, orderStatus);
    // addOrder uses the shared supplier, so the order is handed to the new one before the
    // procedure is asked.
    db().exec(QStringLiteral("UPDATE tSefaresh SET PeymankarID = ? WHERE SefareshSN = ?"), {kv(supplier), kv(order)});
    const Key line = addLine(order, addRequestRow("10"), "10");
    // Splits "2.5:1" at the colon into quantity and status. The temporary byte array lasts until
    // the call ends, so the pointer is good for as long as it is needed.
    for (const QString &i : invoices)
        addInvoiceLine(line, i.section(u':', 0, 0).toLatin1().constData(), i.section(u':', 1, 1));
    actAs(kBuyer);
    // The second date falls in the later list. There the price by the invoice date is 2000 - 50 +
    // 9% of 2000 = 2130, while the price by the order date stays at 1040.
    for (const QString &invoiceDate : {QString(), QStringLiteral("14050210")}) {
        const ProcedureResult r =
            Procedures::callPositional(db(), QStringLiteral("_sp_GhabeleFactor"),
                                       {kv(kUnit), 0, QString(), QString(), QString(), QString(), QString(), QString(),
                                        QString(), QString(), kv(supplier), invoiceDate});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows.rowCount(), left.isEmpty() ? 0 : 1);
        if (left.isEmpty())
            continue;
        QCOMPARE(r.rows.key(0, u"SefareshHaSN"), line);
        QCOMPARE(r.rows.key(0, u"KalaID"), m_goods);
        QCOMPARE(r.rows.decimal(0, u"Mandeh"), Decimal::parse(left).value());
        QCOMPARE(r.rows.decimal(0, u"FeeSefaresh"), dec("1040"));
        // Without an invoice date there is no list to look in, so the column is empty and not
        // zero.
        QCOMPARE(r.rows.value(0, u"FeeFactor").isNull(), invoiceDate.isEmpty());
        if (!invoiceDate.isEmpty())
            QCOMPARE(r.rows.decimal(0, u"FeeFactor"), dec("2130"));
    }
}

// Two procedures weigh the goods: one at a given date for bottles and caps, one as of today for
// goods of any type tried here. Only versions with status 4 count, and without one the first
// answers -1 and the second 0.
void TestOrderRecords::structureWeight_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("versions"); // "date:status:weight"
    QTest::addColumn<QString>("weight");       // at 14050615; empty: left untouched
    QTest::addColumn<QString>("todayWeight");  // the weight today
    QTest::newRow("bottle without structure")
        << QStringLiteral("7.101") << QStringList() << QStringLiteral("-1") << QStringLiteral("0");
    QTest::newRow("cap with a temporary version only")
        << QStringLiteral("8.101") << QStringList{QStringLiteral("14050101:1:30")} << QStringLiteral("-1")
        << QStringLiteral("0");
    // The version of the asked day itself counts, so at 14050615 the weight is 32. The one dated a
    // day later is not yet in force then, but it is the latest one today: 35.
    QTest::newRow("versions either side of the date")
        << QStringLiteral("7.101")
        << QStringList{QStringLiteral("14050101:4:30"), QStringLiteral("14050615:4:32"),
                       QStringLiteral("14050616:4:35")}
        << QStringLiteral("32") << QStringLiteral("35");
    // The dated procedure leaves the weight alone for other types, while the one for today still
    // reads the structure.
    QTest::newRow("another type") << QStringLiteral("1.101") << QStringList{QStringLiteral("14050101:4:30")}
                                  << QString() << QStringLiteral("30");
}

// Makes goods of the type, stores the versions and asks both procedures, which return their
// results as output values.
void TestOrderRecords::structureWeight()
{
    QFETCH(QString, type);
    QFETCH(QStringList, versions);
    QFETCH(QString, weight);
    QFETCH(QString, todayWeight);
    const Key goods = addGoods(type);
    int noskheh = 0;
    // The text holds date, status and weight in this order, while the statement wants the weight
    // before the status, so the sections are read as 0, 2, 1.
    for (const QString &v : versions)
        db().exec(QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vazn, Taghrib, Vaziat)"
                                 " VALUES (?, ?, ?, ?, ?, 2, ?)"),
                  {kv(next()), kv(goods), ++noskheh, v.section(u':', 0, 0),
                   QVariant::fromValue(Decimal::parse(v.section(u':', 2, 2)).value()), v.section(u':', 1, 1).toInt()});
    actAs(kBuyer);
    const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_Get_KalaSakhtar"),
                                                         {kv(goods), QStringLiteral("14050615")});
    QVERIFY2(r.ok, qPrintable(r.error));
    // The type is returned whatever the weight is, so a caller can tell goods without a weight
    // because of their type from goods that lack a structure.
    QCOMPARE(Key::fromVariant(r.output(u"NoeKalaID")), Key::parse(type));
    if (weight.isEmpty()) {
        QVERIFY(r.output(u"Vazn").isNull());
    } else {
        QCOMPARE(Decimal::fromVariantOrZero(r.output(u"Vazn")), Decimal::parse(weight).value());
        // The second output, Taghrib, is filled together with a weight that was found and stays
        // empty beside the -1.
        QCOMPARE(r.output(u"Taghrib").isNull(), weight == QStringLiteral("-1"));
    }
    const ProcedureResult t =
        Procedures::callPositional(db(), QStringLiteral("_sp_Get_VaznKala_FromSakhtar"), {kv(goods)});
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(Decimal::fromVariantOrZero(t.output(u"Vazn")), Decimal::parse(todayWeight).value());
}

// An order saved without a number gets the next one of its unit. The orders are dated in 1408, a
// year no other case here uses, so the series is seen from its first number.
void TestOrderRecords::numbers()
{
    actAs(kBuyer);
    // Saves a header with no supplier or lines, since only the number matters here. An empty
    // number asks the write to give one.
    const auto save = [&](Key unit, const QString &number, const QString &date) {
        return rowkit::RowWriter::insert(db(), kHeaders,
                                         {{QStringLiteral("SefareshSN"), kv(kFraction)},
                                          {QStringLiteral("SefareshNO"), number},
                                          {QStringLiteral("KelvandarID"), kv(unit)},
                                          {QStringLiteral("Date"), date},
                                          {QStringLiteral("NoeSefaresh"), 0}});
    };
    // Reads the number back by the key that the writer returned, because the number given out is
    // not known before.
    const auto numberOf = [&](const rowkit::RowWriter::Result &r) {
        return db().scalar(QStringLiteral("SELECT SefareshNO FROM tSefaresh WHERE SefareshSN = ?"), {r.key}).toString();
    };
    const auto first = save(kUnit, QString(), QStringLiteral("14080110"));
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(numberOf(first), QStringLiteral("1080001"));
    // A typed number is kept, and does not move the series.
    const auto typed = save(kUnit, QStringLiteral("55"), QStringLiteral("14080111"));
    // The typed 55 stands between two numbers given out, which are still 1080001 and 1080002.
    QCOMPARE(numberOf(typed), QStringLiteral("55"));
    QCOMPARE(numberOf(save(kUnit, QString(), QStringLiteral("14080112"))), QStringLiteral("1080002"));
    // Another unit runs its own series; the same typed number twice in one
    // unit is refused.
    QCOMPARE(numberOf(save(kOtherUnit, QString(), QStringLiteral("14080112"))), QStringLiteral("1080001"));
    // The year and the unit are those of the first 55, and only the repetition can be at fault.
    // The other unit then takes the same number without trouble.
    QVERIFY(!save(kUnit, QStringLiteral("55"), QStringLiteral("14080113")).ok);
    QVERIFY(save(kOtherUnit, QStringLiteral("55"), QStringLiteral("14080113")).ok);
}

// Two connections compete for the same row and for the next number. Both rules read a total before
// they write, so without a lock two writers could each see the old total and both pass.
void TestOrderRecords::twoBuyersAtOnce()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of one request row approved 100: each buyer orders 60 of it on
    // an order of his own, both at once; and each saves an order without a
    // number for the same unit and year.
    constexpr int rounds = 8;
    // The rows and orders are staged beforehand on the main connection, so the two workers compete
    // only over the writes under test.
    QList<Key> rows, ordersA, ordersB;
    for (int i = 0; i < rounds; ++i) {
        rows << addRequestRow("100");
        ordersA << addOrder();
        ordersB << addOrder();
    }
    // One counter for each round. The worker that raises it first gets order A and the other order
    // B, so in no round do both write to one order.
    QAtomicInt turn[rounds];
    QAtomicInt refused;
    // Runs once per worker and round. A problem is reported through `error`, because the checking
    // macros belong to the test's own thread.
    const auto work = [&](Database &w, int round, QString &error) {
        w.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
        const bool first = turn[round].fetchAndAddRelaxed(1) == 0;
        const auto r =
            rowkit::RowWriter::insert(w, kLines,
                                      {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                       {QStringLiteral("SefareshID"), kv(first ? ordersA[round] : ordersB[round])},
                                       {QStringLiteral("DarkhastHaID"), kv(rows[round])},
                                       {QStringLiteral("KalaID"), kv(m_goods)},
                                       {QStringLiteral("Tedad"), dv("60")}});
        if (!r.ok) {
            // The worker that comes second finds 60 ordered of a limit of 110, so it is told 50.
            // This refusal is expected and counted, and a different one is an error. A 60 in the
            // message would mean it had not seen the other's line.
            if (r.error.contains(QStringLiteral("حداكثر سفارش ممكن : 50")))
                refused.fetchAndAddRelaxed(1);
            else
                error = r.error;
        }
        // Done by winner and loser alike, so each round also makes two orders that compete for
        // numbers.
        const auto n = rowkit::RowWriter::insert(w, kHeaders,
                                                 {{QStringLiteral("SefareshSN"), kv(kFraction)},
                                                  {QStringLiteral("KelvandarID"), kv(kUnit)},
                                                  {QStringLiteral("Date"), QStringLiteral("14090101")},
                                                  {QStringLiteral("NoeSefaresh"), 0}});
        if (!n.ok)
            error = n.error;
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Exactly one refusal in each round: fewer would mean that both lines went in, more that
    // neither did.
    QCOMPARE(refused.loadRelaxed(), rounds);
    // For each request row the lines add up to one order of 60, and the total kept on the row says
    // the same.
    for (const Key &row : std::as_const(rows)) {
        QCOMPARE(Decimal::fromVariantOrZero(db().scalar(
                     QStringLiteral("SELECT SUM(Tedad) FROM tSefareshHa WHERE DarkhastHaID = ?"), {kv(row)})),
                 dec("60"));
        QCOMPARE(orderedKept(row), dec("60"));
    }
    // Two orders in each of 8 rounds must have 16 different numbers. The date is used by this case
    // alone, so no other orders are counted.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(DISTINCT SefareshNO) FROM tSefaresh WHERE KelvandarID = ? AND Date = ?"),
              {kv(kUnit), QStringLiteral("14090101")}),
        2 * rounds);
}

void TestOrderRecords::orderedKeptOnRow_data()
{
    // Steps on two request rows a and b of one goods, as the order screen
    // writes its lines: "a 30" a new line of 30 on row a, "3=45" line 3 (the
    // third written) to 45, "3>b" line 3 moved to row b, "-3" line 3 deleted,
    // "-order" the order deleted with its lines.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("keptA");
    QTest::addColumn<QString>("keptB");
    QTest::newRow("no line") << QString() << "0"
                             << "0";
    // 30 + 12.5 on row a, and 7 on row b, which must not be mixed into a's total.
    QTest::newRow("lines added") << "a 30, a 12.5, b 7"
                                 << "42.5"
                                 << "7";
    QTest::newRow("a quantity changed") << "a 30, a 12.5, 1=45.25"
                                        << "57.75"
                                        << "0";
    // The 12.5 has to leave the total of row a and appear in that of row b, so a move touches two
    // rows.
    QTest::newRow("a line moved to another row") << "a 30, a 12.5, 2>b"
                                                 << "30"
                                                 << "12.5";
    QTest::newRow("a line deleted") << "a 30, a 12.5, b 7, -1"
                                    << "12.5"
                                    << "7";
    // The lines go with their header and are not deleted one by one by the caller, and still both
    // totals return to 0.
    QTest::newRow("the order deleted") << "a 30, b 7, -order"
                                       << "0"
                                       << "0";
}

// A small interpreter: it runs the steps in order through the writer as the buyer, requires each
// to succeed, and then reads the totals kept on the two request rows.
void TestOrderRecords::orderedKeptOnRow()
{
    QFETCH(QString, steps);
    QFETCH(QString, keptA);
    QFETCH(QString, keptB);
    const Key a = addRequestRow("100"), b = addRequestRow("100");
    const Key order = addOrder();
    // Keys of the lines as written. Steps count from 1 and the list from 0. A deleted line stays
    // in the list, so the numbers of the later ones do not shift.
    QList<QVariant> lines;
    actAs(kBuyer);
    for (const QString &step : steps.split(u',', Qt::SkipEmptyParts)) {
        const QString t = step.trimmed();
        rowkit::RowWriter::Result r;
        // Tested before the single dash, which "-order" begins with too; otherwise it would be
        // read as the deletion of a line number.
        if (t == QStringLiteral("-order")) {
            r = rowkit::RowWriter::remove(db(), kHeaders, kv(order), {});
        } else if (t.startsWith(u'-')) {
            r = rowkit::RowWriter::remove(db(), kLines, lines.at(t.mid(1).toInt() - 1), {});
        } else if (t.contains(u'=')) {
            const QStringList p = t.split(u'=');
            // No original values are passed in these updates: the steps follow each other on one
            // connection and a stale screen is not the subject.
            r = rowkit::RowWriter::update(
                db(), kLines, lines.at(p[0].toInt() - 1),
                {{QStringLiteral("Tedad"), QVariant::fromValue(Decimal::parse(p[1]).value())}}, {}, {});
        } else if (t.contains(u'>')) {
            const QStringList p = t.split(u'>');
            r = rowkit::RowWriter::update(db(), kLines, lines.at(p[0].toInt() - 1),
                                          {{QStringLiteral("DarkhastHaID"), kv(p[1] == u"a" ? a : b)}}, {}, {});
        } else {
            const QStringList p = t.split(u' ');
            r = rowkit::RowWriter::insert(
                db(), kLines,
                {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                 {QStringLiteral("SefareshID"), kv(order)},
                 {QStringLiteral("DarkhastHaID"), kv(p[0] == u"a" ? a : b)},
                 {QStringLiteral("KalaID"), kv(m_goods)},
                 {QStringLiteral("Tedad"), QVariant::fromValue(Decimal::parse(p[1]).value())}});
            // Keeps the key that the writer gave out, since the one sent held only the fraction.
            lines << r.key;
        }
        QVERIFY2(r.ok, qPrintable(t + QStringLiteral(": ") + r.error));
    }
    QCOMPARE(orderedKept(a), Decimal::parse(keptA).value());
    QCOMPARE(orderedKept(b), Decimal::parse(keptB).value());
}

// Runs the rules over the stored demo data, so a rule made stricter, or demo rows that break one,
// show up here. It also requires that the demo contains the cases worth showing, such as rows at
// their limit and lines invoiced in part.
void TestOrderRecords::demoOrders()
{
    // The demo's orders (keys of fraction 0.101, unit 1.101): every kind at
    // both statuses, and each as the save of its header and lines would
    // judge it today.
    const QString today = db::serverToday(db());
    // Orders without lines are left out: the rules of lines would have nothing to say about them.
    const RecordSet stored = db().query(QStringLiteral("SELECT SefareshSN, NoeSefaresh, Res2f, Date, MarjaSefareshID,"
                                                       " MarahelSefareshID, TaeedShavad, VaziateTaeed FROM tSefaresh"
                                                       " WHERE KelvandarID = ? AND SefareshSN IN"
                                                       " (SELECT SefareshID FROM tSefareshHa)"),
                                        {kv(kUnit)});
    // Collects the pairs of kind and status met, to be compared with the full set after the loop.
    QSet<QPair<int, int>> kinds;
    int flagged = 0, decided = 0;
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QVariant key = stored.value(r, u"SefareshSN");
        const int kind = int(stored.integer(r, u"NoeSefaresh"));
        kinds.insert({kind, int(stored.integer(r, u"Res2f"))});
        const QString date = stored.text(r, u"Date");
        QVERIFY(date <= today);
        const bool master = !stored.value(r, u"MarjaSefareshID").isNull();
        const bool stage = !stored.value(r, u"MarahelSefareshID").isNull();
        QCOMPARE(master, stage);
        // Says that a send-and-receive order has a master; for the other kinds both sides are
        // false and the check passes.
        QCOMPARE(kind == SendReceive, kind == SendReceive && master);
        // Rebuilds the draft that a screen would hold for the stored header, so the save's own
        // check can judge it.
        HeaderDraft header{key, date, master, stage};
        header.kind = kind;
        header.today = today;
        const QStringList refused = headerRefusals(db(), header);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
        if (stored.integer(r, u"TaeedShavad") == 1) {
            ++flagged;
            decided += stored.value(r, u"VaziateTaeed").isNull() ? 0 : 1;
        }
        const RecordSet lines = db().query(QStringLiteral("SELECT SefareshHaSN, DarkhastHaID, Tedad FROM tSefareshHa"
                                                          " WHERE SefareshID = ?"),
                                           {key});
        for (int l = 0; l < lines.rowCount(); ++l) {
            const auto row = Key::fromVariant(lines.value(l, u"DarkhastHaID"));
            // A line has a request row exactly when its order is neither of the send-and-receive
            // kind nor under a master. A master's own lines do come from requests.
            QCOMPARE(bool(row), kind != SendReceive && !master);
            // The draft names the line's own key, so its quantity is not counted a second time on
            // top of what is already ordered.
            LineDraft draft{date, today, master, row, kv(lines.key(l, u"SefareshHaSN")), lines.decimal(l, u"Tedad")};
            draft.kind = kind;
            const QStringList why = lineRefusals(db(), draft);
            QVERIFY2(why.isEmpty(), qPrintable(why.join(u'\n')));
        }
    }
    for (const int kind : {Plain, Master, SendReceive})
        for (const int status : {Temporary, Final})
            QVERIFY2(kinds.contains({kind, status}), qPrintable(QStringLiteral("%1 at %2").arg(kind).arg(status)));
    // At least one flagged order is decided and at least one still waits, so the demo has both to
    // show.
    QVERIFY(flagged >= 2 && decided >= 1 && decided < flagged);

    // A request row ordered to exactly its limit, and one with little room.
    const RecordSet rows = db().query(QStringLiteral("SELECT DISTINCT DarkhastHaID FROM tSefareshHa s"
                                                     " INNER JOIN tSefaresh o ON o.SefareshSN = s.SefareshID"
                                                     " WHERE o.KelvandarID = ? AND s.DarkhastHaID IS NOT NULL"),
                                      {kv(kUnit)});
    bool atLimit = false, nearLimit = false;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Asked with a quantity of zero and no line to leave out, the rule reports just what is
        // ordered now, which may not be over the limit.
        const auto o = orders::overOrder(db(), rows.key(r, u"DarkhastHaID"), QVariant(), Decimal(), false);
        QVERIFY(o && !o->exceeds());
        atLimit |= o->ordered == o->limit();
        // Little room means less than the limit by no more than one percent of the approved
        // quantity: for 100 approved, a total from 109 up to but not including 110.
        nearLimit |= o->ordered < o->limit() && o->limit() - o->ordered <= o->approved.percent(Decimal::fromWhole(1));
    }
    QVERIFY(atLimit && nearLimit);

    // Every line of a request row orders a row of an approved purchase
    // request of a kind its unit handles (closed since, perhaps); no invoice
    // line names a master's line; every order under a master names a stage
    // of the master's plan.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa s INNER JOIN tSefaresh o ON o.SefareshSN = s.SefareshID"
                             " INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = s.DarkhastHaID"
                             " INNER JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                             " WHERE d.Vaziat <> 4 OR d.DarkhastType NOT IN (1, 5) OR NOT EXISTS"
                             " (SELECT 1 FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = o.KelvandarID"
                             " AND x.TKhadamatID = d.TKhadamatID)")),
        0);
    // A master is a frame and is bought through the orders under it, so invoices refer to the
    // lines of those.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM tFactorHa f INNER JOIN tSefareshHa s ON s.SefareshHaSN = f.SefareshHaID"
                 " INNER JOIN tSefaresh o ON o.SefareshSN = s.SefareshID WHERE o.NoeSefaresh = 1")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefaresh o WHERE o.MarjaSefareshID IS NOT NULL AND NOT EXISTS"
                                  " (SELECT 1 FROM tSefareshXMarahel x WHERE x.SefareshID = o.MarjaSefareshID"
                                  " AND x.MarahelSefareshID = o.MarahelSefareshID)")),
             0);

    // Masters plan their stages; one stage has no standard duration.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshXMarahel x INNER JOIN tSefaresh o"
                                 " ON o.SefareshSN = x.SefareshID WHERE o.NoeSefaresh = 1"))
            >= 4);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tMarahelSefaresh WHERE ModatStandard IS NULL")) >= 1);
    // Permits of final orders only, the goods received on send-and-receive
    // lines.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aBarnameh b INNER JOIN tSefaresh o"
                                  " ON o.SefareshSN = b.SefareshID WHERE o.Res2f <> 4")),
             0);
    QVERIFY(
        count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aRadifeBarnameh r INNER JOIN tSefareshHa s"
                             " ON s.SefareshHaSN = r.SefareshHaID INNER JOIN tSefaresh o ON o.SefareshSN = s.SefareshID"
                             " WHERE o.NoeSefaresh = 2 AND r.KalaID1 = s.KalaID1 AND r.Tedad1 IS NOT NULL"))
        >= 1);
    // A bottle weighed by its structure and one without a structure.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa s INNER JOIN vw_aKala k ON k.KalaSN = s.KalaID"
                                 " WHERE k.NoeKalaID = ? AND s.Vazn > 0"),
                  {kv(u"7.101")})
            >= 1);
    QVERIFY(count(QStringLiteral(
                      "SELECT COUNT(*) FROM tSefareshHa s INNER JOIN vw_aKala k ON k.KalaSN = s.KalaID"
                      " WHERE k.NoeKalaID = ? AND NOT EXISTS (SELECT 1 FROM tSakhtar t WHERE t.KalaID = s.KalaID)"),
                  {kv(u"7.101")})
            >= 1);
    // Invoice lines: never more than ordered, a line invoiced in full and one
    // partly, a cancelled invoice counting for nothing.
    const RecordSet invoiced = db().query(QStringLiteral("SELECT s.Tedad, %1 AS Invoiced FROM tSefareshHa s"
                                                         " WHERE EXISTS (SELECT 1 FROM tFactorHa f WHERE f.SefareshHaID"
                                                         " = s.SefareshHaSN)")
                                              .arg(invoicedSql(QStringLiteral("s.SefareshHaSN"))));
    // Both kinds have to turn up: a line with nothing left, and one with something taken and
    // something left.
    bool full = false, partly = false;
    for (int r = 0; r < invoiced.rowCount(); ++r) {
        const Decimal ordered = invoiced.decimal(r, u"Tedad"), taken = invoiced.decimal(r, u"Invoiced");
        QVERIFY(taken <= ordered);
        full |= taken == ordered;
        partly |= taken > Decimal() && taken < ordered;
    }
    QVERIFY(full && partly);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                 " WHERE f.Res4f = '6' AND h.SefareshHaID IS NOT NULL"))
            >= 1);
}

// Masters and send-and-receive orders are judged by other rules than plain ones: both kinds are
// held to today's date in the header, and a master's line always needs a request row.
void TestOrderRecords::stagedChecks_data()
{
    // The save of a header (`line` false) or of a line of an order of
    // `kind`, today being 14061229.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("line");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("masterAndStage");
    QTest::addColumn<bool>("withRequest");
    QTest::addColumn<QStringList>("shown");
    const QString later = QStringLiteral("تاريخ سفارش از تاريخ روز جلوتر است.");
    const QString beforeRequest = QStringLiteral(" تاريخ سفارش قبل از تاريخ درخواست ميباشد.");
    const QString both = QStringLiteral("هر دو سفارش مرجع و مرحله سفارش بايد انتخاب شود");
    const QString future = QStringLiteral("14070101");
    QTest::newRow("master") << int(Master) << false << kOrderDate << false << true << QStringList();
    QTest::newRow("master, after today and before its request")
        << int(Master) << false << QStringLiteral("14050109") << false << true << QStringList{beforeRequest};
    QTest::newRow("master, after today") << int(Master) << false << future << false << true << QStringList{later};
    QTest::newRow("master line") << int(Master) << true << kOrderDate << false << true << QStringList();
    // Two messages at once: the date after today and the missing request row.
    QTest::newRow("master line without a request row")
        << int(Master) << true << future << false << false << QStringList{later, kMasterByRequest};
    QTest::newRow("master line before its request")
        << int(Master) << true << QStringLiteral("14050109") << false << true << QStringList{beforeRequest};
    QTest::newRow("send-and-receive") << int(SendReceive) << false << kOrderDate << true << false << QStringList();
    QTest::newRow("send-and-receive without master")
        << int(SendReceive) << false << kOrderDate << false << false << QStringList{both};
    // Without a master this order would also lack the pair, but the date is reported alone, unlike
    // the plain header's checks, which add their messages up.
    QTest::newRow("send-and-receive after today: the date only")
        << int(SendReceive) << false << future << false << false << QStringList{later};
    // The line of a send-and-receive order passes even with a date after today; that date was
    // already held against the header.
    QTest::newRow("send-and-receive line, nothing checked")
        << int(SendReceive) << true << future << true << false << QStringList();
}

// Builds the draft of a header or of a line from the same columns and compares the messages in
// order.
void TestOrderRecords::stagedChecks()
{
    QFETCH(int, kind);
    QFETCH(bool, line);
    QFETCH(QString, date);
    QFETCH(bool, masterAndStage);
    QFETCH(bool, withRequest);
    QFETCH(QStringList, shown);
    const std::optional<Key> row = withRequest ? std::optional<Key>(addRequestRow("10")) : std::nullopt;
    const Key order = addOrder(kind);
    // A header finds its requests through the saved lines, so the row must be on one. For a line's
    // draft the 4 stored and the 1 drafted stay well below the limit of 11 and add no message.
    if (row)
        addLine(order, row, "4");
    const QString today = QStringLiteral("14061229");
    if (line) {
        LineDraft d{date, today, masterAndStage, row, QVariant(), dec("1")};
        d.kind = kind;
        QCOMPARE(lineRefusals(db(), d), shown);
    } else {
        HeaderDraft d{kv(order), date, masterAndStage, masterAndStage};
        d.kind = kind;
        d.today = today;
        QCOMPARE(headerRefusals(db(), d), shown);
    }
}

// The picker of an order line's request row offers a row exactly when the
// line's save would take it: never a row of a request dated after the
// order.
void TestOrderRecords::pickerOffersWhatTheLineAccepts_data()
{
    // The day of the order itself is still in time; only a later request is kept out.
    QTest::addColumn<QString>("requestDate");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("request before the order") << kRequestDate << true;
    QTest::newRow("request of the order's day") << kOrderDate << true;
    QTest::newRow("request after the order") << QStringLiteral("14050120") << false;
}

// Asks the picker and the save's check about the same row and expects the same answer from both.
void TestOrderRecords::pickerOffersWhatTheLineAccepts()
{
    QFETCH(QString, requestDate);
    QFETCH(bool, accepted);
    const Key row = addRequestRow("10", requestDate);
    // Of a kind the order's unit handles.
    const QVariant kind = db().scalar(
        QStringLiteral("SELECT MIN(TKhadamatID) FROM tKelvandarXTKhadamat WHERE KelvandarID = ?"), {kv(kUnit)});
    // If the unit handled no kind at all, MIN would give NULL, the picker would offer nothing, and
    // the refused row would pass for the wrong reason.
    QVERIFY(!kind.isNull());
    db().exec(
        QStringLiteral("UPDATE tDarkhast SET TKhadamatID = ? WHERE DarkhastSN = (SELECT DarkhastID FROM tDarkhastHa"
                       " WHERE DarkhastHaSN = ?)"),
        {kind, kv(row)});
    const Key order = addOrder();
    // Only the unit is filtered. The order is passed to openRows separately, and it is its date
    // that the request's date is held against.
    requests::PickFilter filter;
    filter.unit = kUnit;
    const RecordSet offered = requests::openRows(db(), requests::PickSource::OrderRows, filter, order);
    // The list may hold rows of other cases and of the demo, so the row is looked for by key and
    // the list is not counted.
    bool listed = false;
    for (int r = 0; r < offered.rowCount(); ++r)
        listed = listed || offered.key(r, u"DarkhastHaSN") == row;
    QCOMPARE(listed, accepted);
    LineDraft d{kOrderDate, QStringLiteral("14061229"), false, row, QVariant(), dec("1")};
    // Looks for the one message and not for an exact list, since the date is the only thing
    // compared with the picker here.
    QCOMPARE(lineRefusals(db(), d).contains(QStringLiteral(" تاريخ سفارش قبل از تاريخ درخواست ميباشد.")), !accepted);
}

// The rules of staged orders as the write enforces them, and the rule that a stage of the
// catalogue stays for as long as a plan or an order names it.
void TestOrderRecords::stagedWrites_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    QTest::newRow("master line from a request row") << QStringLiteral("master line") << true;
    QTest::newRow("master line without a request row") << QStringLiteral("master line, free") << false;
    // 110 percent of the 100 approved is 110, which the first row writes in full; this one asks
    // for 110.5.
    QTest::newRow("master line over 110 percent") << QStringLiteral("master line, over") << false;
    QTest::newRow("send-and-receive line") << QStringLiteral("sr line") << true;
    QTest::newRow("send-and-receive line of a request row") << QStringLiteral("sr line, request") << false;
    QTest::newRow("send-and-receive line, nothing received") << QStringLiteral("sr line, received 0") << false;
    QTest::newRow("send-and-receive line, negative loss") << QStringLiteral("sr line, loss -1") << false;
    QTest::newRow("send-and-receive order under a current master") << QStringLiteral("sr order") << true;
    QTest::newRow("send-and-receive order without a stage") << QStringLiteral("sr order, no stage") << false;
    QTest::newRow("send-and-receive order under a final master") << QStringLiteral("sr order, final master") << false;
    QTest::newRow("a stage in a master's plan is kept") << QStringLiteral("delete planned stage") << false;
    QTest::newRow("a stage an order names is kept") << QStringLiteral("delete named stage") << false;
    QTest::newRow("a stage nothing names goes") << QStringLiteral("delete free stage") << true;
}

// Stages a master with one planned stage, makes one write as the buyer and compares only whether
// it went through.
void TestOrderRecords::stagedWrites()
{
    QFETCH(QString, write);
    QFETCH(bool, written);
    // One data row needs the master to be final; for the others it is current, as a
    // send-and-receive order requires.
    const Key master = addOrder(Master, write.contains(u"final master") ? Final : Temporary);
    const Key stage = addStage(master);
    actAs(kBuyer);
    const rowkit::RowWriter::Target kStages{
        QStringLiteral("tMarahelSefaresh"), QStringLiteral("MarahelSefareshSN"), {}, {}, {}, {}};
    // Fills in the columns each line needs over the extra ones passed. The map is a copy, so the
    // caller's set can be used again.
    const auto line = [&](Key order, std::optional<Key> row, const char *quantity, QVariantMap more = {}) {
        more.insert(QStringLiteral("SefareshHaSN"), kv(kFraction));
        more.insert(QStringLiteral("SefareshID"), kv(order));
        more.insert(QStringLiteral("KalaID"), kv(m_goods));
        more.insert(QStringLiteral("Tedad"), dv(quantity));
        if (row)
            more.insert(QStringLiteral("DarkhastHaID"), kv(*row));
        return rowkit::RowWriter::insert(db(), kLines, more);
    };
    // A complete set that is accepted. The refused rows below change one value of it each, so the
    // refusal can be traced to that value.
    const QVariantMap received{{QStringLiteral("KalaID1"), kv(m_goods)},
                               {QStringLiteral("Tedad1"), dv("300")},
                               {QStringLiteral("LossFactor"), dv("2")},
                               {QStringLiteral("SndRcvFactor"), dv("0")}};
    const auto sendReceive = [&](std::optional<Key> m, std::optional<Key> st) {
        return addOrder(SendReceive, Temporary, m, st);
    };
    rowkit::RowWriter::Result r;
    if (write == QStringLiteral("master line"))
        r = line(master, addRequestRow("100"), "110");
    else if (write == QStringLiteral("master line, free"))
        r = line(master, std::nullopt, "1");
    else if (write == QStringLiteral("master line, over"))
        r = line(master, addRequestRow("100"), "110.5");
    else if (write == QStringLiteral("sr line"))
        r = line(sendReceive(master, stage), std::nullopt, "1.5", received);
    else if (write == QStringLiteral("sr line, request"))
        r = line(sendReceive(master, stage), addRequestRow("10"), "1", received);
    else if (write == QStringLiteral("sr line, received 0")) {
        QVariantMap none = received;
        none.insert(QStringLiteral("Tedad1"), dv("0"));
        r = line(sendReceive(master, stage), std::nullopt, "1", none);
    } else if (write == QStringLiteral("sr line, loss -1")) {
        QVariantMap loss = received;
        loss.insert(QStringLiteral("LossFactor"), dv("-1"));
        r = line(sendReceive(master, stage), std::nullopt, "1", loss);
    } else if (write.startsWith(u"sr order")) {
        QVariantMap header{{QStringLiteral("SefareshSN"), kv(kFraction)},
                           {QStringLiteral("SefareshNO"), QStringLiteral("SR%1").arg(m_serial)},
                           {QStringLiteral("KelvandarID"), kv(kUnit)},
                           {QStringLiteral("Date"), kOrderDate},
                           {QStringLiteral("NoeSefaresh"), int(SendReceive)},
                           {QStringLiteral("MarjaSefareshID"), kv(master)}};
        // Leaves the stage out of the header, so the order names a master alone.
        if (!write.contains(u"no stage"))
            header.insert(QStringLiteral("MarahelSefareshID"), kv(stage));
        r = rowkit::RowWriter::insert(db(), kHeaders, header);
    } else if (write == QStringLiteral("delete planned stage")) {
        r = rowkit::RowWriter::remove(db(), kStages, kv(stage), {});
    } else if (write == QStringLiteral("delete named stage")) {
        // The order names the stage first and then the plan rows are removed by plain SQL, so the
        // order is the only thing left that holds the stage.
        addOrder(Plain, Temporary, master, stage);
        db().exec(QStringLiteral("DELETE FROM tSefareshXMarahel WHERE MarahelSefareshID = ?"), {kv(stage)});
        r = rowkit::RowWriter::remove(db(), kStages, kv(stage), {});
    } else {
        // With its plan row gone and no order naming it, nothing holds the stage and the delete
        // goes through.
        db().exec(QStringLiteral("DELETE FROM tSefareshXMarahel WHERE MarahelSefareshID = ?"), {kv(stage)});
        r = rowkit::RowWriter::remove(db(), kStages, kv(stage), {});
    }
    QVERIFY2(r.ok == written, qPrintable(r.error));
}

// A send-and-receive order may choose a current master only, while a plain order is also offered
// final and cancelled ones. A master of another unit and an order that is not a master are offered
// to neither.
void TestOrderRecords::mastersOffered_data()
{
    QTest::addColumn<int>("kind");      // of the order choosing
    QTest::addColumn<int>("candidate"); // the kind of the order offered
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("otherUnit");
    QTest::addColumn<bool>("offered");
    for (const int kind : {int(Plain), int(SendReceive)}) {
        const bool toSendReceive = kind == SendReceive;
        QTest::addRow("kind %d: a current master", kind) << kind << int(Master) << int(Temporary) << false << true;
        QTest::addRow("kind %d: a final master", kind) << kind << int(Master) << int(Final) << false << !toSendReceive;
        QTest::addRow("kind %d: a cancelled master", kind) << kind << int(Master) << 6 << false << !toSendReceive;
        QTest::addRow("kind %d: another unit's master", kind) << kind << int(Master) << int(Temporary) << true << false;
        QTest::addRow("kind %d: a plain order", kind) << kind << int(Plain) << int(Temporary) << false << false;
    }
}

// Stores one candidate and asks whether the condition behind the list lets it through.
void TestOrderRecords::mastersOffered()
{
    QFETCH(int, kind);
    QFETCH(int, candidate);
    QFETCH(int, status);
    QFETCH(bool, otherUnit);
    QFETCH(bool, offered);
    const Key order = addOrder(candidate, status, {}, {}, otherUnit ? kOtherUnit : kUnit);
    // The rule comes as an SQL condition with its parameters, so the same text can be put into a
    // screen's list and into this test.
    const Condition c = orders::mastersOffered(kind, kUnit);
    // The key's placeholder stands first in the statement, so its value has to come before the
    // condition's own parameters.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefaresh WHERE SefareshSN = ? AND ") + c.sql,
                   QVariantList{kv(order)} + c.params),
             offered ? 1 : 0);
}

// A stage without a standard duration proposes 0 days and not an empty value.
void TestOrderRecords::stageDuration_data()
{
    QTest::addColumn<QVariant>("standard");
    QTest::addColumn<int>("planned");
    QTest::newRow("standard duration") << QVariant(30) << 30;
    QTest::newRow("none: 0") << QVariant(QMetaType::fromType<int>()) << 0;
}

// The stage is stored without a plan row, since the proposal is read from the catalogue alone.
void TestOrderRecords::stageDuration()
{
    QFETCH(QVariant, standard);
    QFETCH(int, planned);
    const Key stage = next();
    db().exec(QStringLiteral("INSERT INTO tMarahelSefaresh (MarahelSefareshSN, Sharh, ModatStandard) VALUES (?, ?, ?)"),
              {kv(stage), QStringLiteral("مرحله"), standard});
    QCOMPARE(standardDuration(db(), kv(stage)), planned);
}

void TestOrderRecords::managementDecision_data()
{
    // An order of `kind` at `status`, flagged for management or not, decided
    // before or not; `user` changes `column` (and the buyer's name with it
    // when `more`).
    QTest::addColumn<int>("kind");
    // The status is varied because the decision is one of the two writes that a final order still
    // takes.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<bool>("decidedBefore");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("more");
    QTest::addColumn<bool>("written");
    const QString decision = QStringLiteral("VaziateTaeed"), flag = QStringLiteral("TaeedShavad");
    // The value is an int here and is turned into a QVariant when the row is added, so decisions
    // and flag values fit one column.
    struct Case {
        const char *name;
        int kind, status;
        bool flagged, decidedBefore;
        int user;
        QString column;
        int value;
        bool more, written;
    };
    // The rules shown: a decision needs the flag, the item and a known value, and on a final order
    // it has to come alone. The flag can be taken back until a decision has been made.
    const Case cases[] = {
        {"a decision on a final master", Master, Final, true, false, kManager, decision, Buy, false, true},
        {"a decision on a temporary plain order", Plain, Temporary, true, false, kManager, decision, Reject, false,
         true},
        {"a decision changed", Master, Final, true, true, kManager, decision, Negotiate, false, true},
        {"a decision by the buyer, without the item", Master, Temporary, true, false, kBuyer, decision, Buy, false,
         false},
        {"a decision with another column on a final order", Master, Final, true, false, kManager, decision, Buy, true,
         false},
        {"no such decision", Master, Final, true, false, kManager, decision, 7, false, false},
        {"the flag taken back before a decision", Master, Temporary, true, false, kBuyer, flag, 0, false, true},
        {"the flag taken back after a decision", Master, Temporary, true, true, kBuyer, flag, 0, false, false},
        // Only flagged orders take a decision, whoever writes it.
        {"unflagged: a decision on a final master", Master, Final, false, false, kManager, decision, Buy, false, false},
        {"unflagged: a decision on a final plain order", Plain, Final, false, false, kManager, decision, Buy, false,
         false},
        {"unflagged: the super user's decision with the buyer's name", Master, Temporary, false, false, kSuper,
         decision, Negotiate, true, false},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.kind << c.status << c.flagged << c.decidedBefore << c.user << c.column
                              << QVariant(c.value) << c.more << c.written;
}

// Stages the flag and an earlier decision by plain SQL, writes one column as the user, and reads
// that column back.
void TestOrderRecords::managementDecision()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, flagged);
    QFETCH(bool, decidedBefore);
    QFETCH(int, user);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, more);
    QFETCH(bool, written);
    const Key order = addOrder(kind, status);
    db().exec(
        QStringLiteral("UPDATE tSefaresh SET TaeedShavad = ?, VaziateTaeed = ? WHERE SefareshSN = ?"),
        {flagged ? 1 : 0, decidedBefore ? QVariant(int(Reject)) : QVariant(QMetaType::fromType<int>()), kv(order)});
    actAs(user);
    QVariantMap changed{{column, value}};
    // The original value must be what the order really holds, or the write could be refused as
    // stale and not by the rule under test. For the decision that is Reject when one was made
    // before and an empty int otherwise.
    QVariantMap original{{column,
                          column == QStringLiteral("TaeedShavad") ? QVariant(flagged ? 1 : 0)
                              : decidedBefore                     ? QVariant(int(Reject))
                                                                  : QVariant(QMetaType::fromType<int>())}};
    // The second column is an ordinary one of the header. It turns the decision into an edit of
    // the order, to which the usual guard applies.
    if (more) {
        changed.insert(QStringLiteral("MamooreKharidName"), QStringLiteral("x"));
        original.insert(QStringLiteral("MamooreKharidName"), null());
    }
    const auto r = rowkit::RowWriter::update(db(), kHeaders, kv(order), changed, original, {});
    QVERIFY2(r.ok == written, qPrintable(r.error));
    // After a refusal the column reads as it did before. An empty decision reads as 0 on both
    // sides of the comparison.
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT %1 FROM tSefaresh WHERE SefareshSN = ?").arg(column), {kv(order)}).toInt(),
        written ? value.toInt() : original.value(column).toInt());
}

void TestOrderRecords::dateCorrection_data()
{
    // `user` changes the date of an order of `kind` at `status` as the list
    // showed it, the buyer's name with it when `more`.
    QTest::addColumn<int>("kind");
    // Only a temporary order takes the correction, so the list's user is refused once the order
    // has been made final.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("more");
    QTest::addColumn<bool>("written");
    QTest::newRow("plain, temporary") << int(Plain) << int(Temporary) << kDateClerk << QStringLiteral("14050112")
                                      << false << true;
    // The correction does not compare the date with today, but it does want a date that exists:
    // the next row's month 13 is refused.
    QTest::newRow("a date after today") << int(Plain) << int(Temporary) << kDateClerk << QStringLiteral("14101229")
                                        << false << true;
    QTest::newRow("no such date") << int(Plain) << int(Temporary) << kDateClerk << QStringLiteral("14051331") << false
                                  << false;
    QTest::newRow("final meanwhile: a stale list")
        << int(Plain) << int(Final) << kDateClerk << QStringLiteral("14050112") << false << false;
    QTest::newRow("a master") << int(Master) << int(Temporary) << kDateClerk << QStringLiteral("14050112") << false
                              << false;
    // The exception covers the date alone. With another column in the same write it becomes an
    // edit, for which this user has no right.
    QTest::newRow("with another column") << int(Plain) << int(Temporary) << kDateClerk << QStringLiteral("14050112")
                                         << true << false;
    QTest::newRow("without the item (a confirmer of requests)")
        << int(Plain) << int(Temporary) << 102 << QStringLiteral("14050112") << false << false;
}

// Writes the date with the order's stored date as the original, so a refusal comes from the rule
// and not from a mismatch.
void TestOrderRecords::dateCorrection()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, date);
    QFETCH(bool, more);
    QFETCH(bool, written);
    const Key order = addOrder(kind, status);
    actAs(user);
    QVariantMap changed{{QStringLiteral("Date"), date}};
    QVariantMap original{{QStringLiteral("Date"), kOrderDate}};
    if (more) {
        changed.insert(QStringLiteral("MamooreKharidName"), QStringLiteral("x"));
        original.insert(QStringLiteral("MamooreKharidName"), null());
    }
    const auto r = rowkit::RowWriter::update(db(), kHeaders, kv(order), changed, original, {});
    QVERIFY2(r.ok == written, qPrintable(r.error));
    // A refused write leaves the order at the date it was staged with.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Date FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)}).toString(),
             written ? date : kOrderDate);
}

void TestOrderRecords::exceptionsBesideTheOrder_data()
{
    // A temporary order flagged for management, with a line; the first
    // workstation writes and holds its transaction while the second writes
    // (on SQLite the two writes follow each other). The date correction
    // takes temporary orders only; management decides flagged ones only.
    QTest::addColumn<int>("kind");
    // The two names select the branches of the write function below: "final", "date corrected",
    // "decided" and, for the rest, the flag taken back.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondDone");
    // The second writer has to see the status that the first left behind. If it judged by the old
    // one, a final order would get a new date.
    QTest::newRow("made final while its date is corrected") << int(Plain) << "final"
                                                            << "date corrected" << false;
    QTest::newRow("its date corrected while it is made final") << int(Plain) << "date corrected"
                                                               << "final" << true;
    // The flag and the decision exclude each other in both orders: once one write is through, the
    // condition of the other no longer holds.
    QTest::newRow("its flag taken back while management decides") << int(Master) << "flag taken back"
                                                                  << "decided" << false;
    QTest::newRow("decided while its flag is taken back") << int(Master) << "decided"
                                                          << "flag taken back" << false;
}

// Runs two writes of different users side by side on one order and then checks the stored row
// against both rules, whatever each writer was told.
void TestOrderRecords::exceptionsBesideTheOrder()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondDone);
    const Key order = addOrder(kind);
    // An order without a line cannot be made final, so the order gets one although the other
    // writes do not need it.
    addLine(order, addRequestRow("10"), "5");
    db().exec(QStringLiteral("UPDATE tSefaresh SET TaeedShavad = 1 WHERE SefareshSN = ?"), {kv(order)});
    // Works on the connection it is given and sets the session there, as the two writes belong to
    // different users. It returns the error text, empty when written.
    const auto write = [&](Database &d, const QString &what) {
        const auto as = [&](int user) { d.setSession(Session{user, kCompany, Key::parse(u"1.111").value()}); };
        if (what == u"final") {
            as(kind == Master ? kSuper : kBuyer);
            const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
                                                                 {kv(order), int(Final), int(Temporary)});
            return r.ok ? QString() : r.error;
        }
        rowkit::RowWriter::Result r;
        if (what == u"date corrected") {
            as(kDateClerk);
            r = rowkit::RowWriter::update(d, kHeaders, kv(order),
                                          {{QStringLiteral("Date"), QStringLiteral("14050112")}},
                                          {{QStringLiteral("Date"), kOrderDate}}, {});
        } else if (what == u"decided") {
            as(kManager);
            r = rowkit::RowWriter::update(d, kHeaders, kv(order), {{QStringLiteral("VaziateTaeed"), int(Buy)}},
                                          {{QStringLiteral("VaziateTaeed"), QVariant(QMetaType::fromType<int>())}}, {});
        } else {
            as(kBuyer);
            r = rowkit::RowWriter::update(d, kHeaders, kv(order), {{QStringLiteral("TaeedShavad"), 0}},
                                          {{QStringLiteral("TaeedShavad"), 1}}, {});
        }
        return r.ok ? QString() : r.error;
    };
    const auto told = testsupport::writeBeside(db(), m_db->server(), write, first, second);
    // The first writer finds the order as it was staged and has to succeed; only then does the
    // result of the second mean anything.
    QVERIFY2(told.first.isEmpty(), qPrintable(told.first));
    QVERIFY2(told.second.isEmpty() == secondDone, qPrintable(told.second));
    // What the two rules keep: a corrected date only on a temporary order,
    // a decision only on a flagged one.
    const RecordSet stored =
        db().query(QStringLiteral("SELECT Res2f, Date, TaeedShavad, VaziateTaeed FROM tSefaresh WHERE SefareshSN = ?"),
                   {kv(order)});
    // When the order was made final first, the late correction must not have reached it. In the
    // reverse order both writes are kept and the new date stands.
    if (stored.integer(0, u"Res2f") == Final && first == u"final")
        QCOMPARE(stored.text(0, u"Date"), kOrderDate);
    if (!stored.value(0, u"VaziateTaeed").isNull())
        QCOMPARE(stored.integer(0, u"TaeedShavad"), 1);
}

void TestOrderRecords::stagedOrdersReport_data()
{
    // Under one master of the other unit: order 1 at stage A with a line of
    // goods coded 97 (100 ordered, 99.5 invoiced) and one coded 100 (100
    // ordered and invoiced); order 2 at stage B with a line coded 97 (50).
    // A plain order of the same unit outside any master is never listed.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("every line") << QString() << QStringList{"1/97", "1/100", "2/97"};
    // The first line has 100 - 99.5 = 0.5 left and stays; the second was taken by two invoices, 60
    // + 40 = 100, and goes.
    QTest::newRow("not invoiced in full: 99.5 stays, 100 goes") << "open" << QStringList{"1/97", "2/97"};
    QTest::newRow("one stage") << "stage A" << QStringList{"1/97", "1/100"};
    QTest::newRow("two stages") << "stages A B" << QStringList{"1/97", "1/100", "2/97"};
    // Codes are compared as text: "97" comes after "9", but "100" begins with a 1 and comes before
    // it.
    QTest::newRow("goods from 9, as text: 97 but not 100") << "from 9" << QStringList{"1/97", "2/97"};
    // As text both "97" and "100" come before "98", so both stay, although 100 is the larger
    // number.
    QTest::newRow("goods up to 98, as text: 100 and 97") << "to 98" << QStringList{"1/97", "1/100", "2/97"};
    QTest::newRow("the contractor") << "contractor" << QStringList{"1/97", "1/100", "2/97"};
    QTest::newRow("another contractor") << "other contractor" << QStringList();
    QTest::newRow("another master") << "other master" << QStringList();
    // The range ends on 14050114, a day before the date that the staged orders carry.
    QTest::newRow("dates before the orders") << "early" << QStringList();
}

// Stages the orders once, turns each data row into a filter, runs the report's query and compares
// the lines found by short names such as "1/97".
void TestOrderRecords::stagedOrdersReport()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, lines);
    // Static, because the function runs once for each data row: the first run stages the orders
    // and the later ones find the map filled. Staging again would double the lines under the other
    // unit.
    static QHash<QString, QString> orderNames; // by the order key's text
    static Key master, stageA, stageB, otherMaster;
    if (orderNames.isEmpty()) {
        master = addOrder(Master, Temporary, {}, {}, kOtherUnit);
        stageA = addStage(master);
        stageB = addStage(master);
        otherMaster = addOrder(Master, Temporary, {}, {}, kOtherUnit);
        // Makes goods and then gives them the fixed code, because the comparison of codes as text
        // needs 97 and 100.
        const auto goods = [&](int code) {
            const Key k = addGoods(QStringLiteral("1.101"));
            db().exec(QStringLiteral("UPDATE Anbar.aKala SET KalaCode = ? WHERE KalaSN = ?"), {code, kv(k)});
            return k;
        };
        const Key g97 = goods(97), g100 = goods(100);
        // A line of its own and not addLine, since these lines need goods other than the shared
        // ones.
        const auto line = [&](Key order, Key g, const char *quantity) {
            const Key k = next();
            db().exec(
                QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, Tedad) VALUES (?, ?, ?, ?)"),
                {kv(k), kv(order), kv(g), dv(quantity)});
            return k;
        };
        // The two orders differ in kind and status as well as in stage, so the report is seen to
        // list staged orders of both kinds, final or not.
        const Key one = addOrder(Plain, Final, master, stageA, kOtherUnit);
        const Key two = addOrder(SendReceive, Temporary, master, stageB, kOtherUnit);
        orderNames.insert(one.toString(), QStringLiteral("1"));
        orderNames.insert(two.toString(), QStringLiteral("2"));
        const Key l97 = line(one, g97, "100"), l100 = line(one, g100, "100");
        line(two, g97, "50");
        addInvoiceLine(l97, "99.5", QStringLiteral("4"));
        addInvoiceLine(l100, "60", QStringLiteral("1"));
        addInvoiceLine(l100, "40", QStringLiteral("4"));
        // An order outside any master, of goods that are listed elsewhere. It would show up as
        // "?/97" if the report took it in.
        line(addOrder(Plain, Final, {}, {}, kOtherUnit), g97, "7");
    }
    // The unit and a range covering the year are set for all data rows; each then narrows one
    // thing.
    StagedOrdersFilter f;
    f.unit = kOtherUnit;
    f.fromDate = QStringLiteral("14050101");
    f.toDate = QStringLiteral("14051229");
    if (filter == QStringLiteral("open"))
        f.openOnly = true;
    else if (filter == QStringLiteral("stage A"))
        f.stages = {kv(stageA)};
    else if (filter == QStringLiteral("stages A B"))
        f.stages = {kv(stageA), kv(stageB)};
    else if (filter == QStringLiteral("from 9"))
        f.fromGoodsCode = QStringLiteral("9");
    else if (filter == QStringLiteral("to 98"))
        f.toGoodsCode = QStringLiteral("98");
    else if (filter == QStringLiteral("contractor"))
        f.contractor = m_supplier;
    else if (filter == QStringLiteral("other contractor"))
        f.contractor = next();
    else if (filter == QStringLiteral("other master"))
        f.master = otherMaster;
    else if (filter == QStringLiteral("early"))
        f.toDate = QStringLiteral("14050114");
    // The rows that do not test the master ask for the staged one. value_or fills it only where
    // the filter has not set it.
    if (filter != QStringLiteral("other master"))
        f.master = f.master.value_or(master);
    // The report hands over its statement and parameters together, and the test runs them as they
    // are.
    const db::ReportQuery q = stagedOrdersQuery(f);
    const RecordSet rs = db().query(q.sql(), q.params());
    QStringList listed;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // An order that was not staged for this list gets the name "?", so it makes the comparison
        // fail and is not passed over.
        const QString name =
            orderNames.value(rs.key(r, u"SefareshSN").toString(), QStringLiteral("?")) + u'/' + rs.text(r, u"KalaCode");
        listed << name;
        // What invoices took, as listed.
        if (name == QStringLiteral("1/97"))
            QCOMPARE(rs.decimal(r, u"SumFactor"), dec("99.5"));
    }
    // Both lists are sorted, because what is tested is which lines are listed and not in what
    // order.
    listed.sort();
    lines.sort();
    QCOMPARE(listed, lines);
}

// Writes a line as the current session of the given connection and returns the refusal, or an
// empty text. Callers leave the goods out where the shared goods will do; a line without a request
// row is written just as it was passed.
QString TestOrderRecords::writeLine(Database &on, const QVariantMap &values)
{
    QVariantMap line = values;
    line.insert(QStringLiteral("SefareshHaSN"), kv(kFraction));
    // The picker fills a line with its row's goods.
    if (line.contains(QStringLiteral("DarkhastHaID")) && !line.contains(QStringLiteral("KalaID")))
        line.insert(QStringLiteral("KalaID"), kv(m_goods));
    const auto r = rowkit::RowWriter::insert(on, kLines, line);
    return r.ok ? QString() : r.error;
}

// Each of eight states of a row is tried by four paths, so a path that skipped the rule would
// stand out. The three rows after that concern lines that exist already.
void TestOrderRecords::offeredRowsOnly_data()
{
    // A request row approved 10, then made as `state` says; a line of 5 of
    // it is written by `path`. The order pickers offer it exactly when the
    // write takes it.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("written");
    const struct {
        const char *state;
        // One answer for the four paths and for the picker alike.
        bool offered;
    } states[] = {
        {"approved", true},
        {"made from warehouse rows (type 5), approved", true},
        {"closed by the approver", false},
        {"request cancelled", false},
        {"request confirmed, not yet approved", false},
        {"request being drafted", false},
        {"request from the warehouse (type 2)", false},
        {"a kind the unit does not handle", false},
    };
    for (const auto &st : states)
        for (const char *path : {"data view", "line insert", "line moved to it", "master line"})
            QTest::addRow("%s: %s", st.state, path)
                << QString::fromLatin1(st.state) << QString::fromLatin1(path) << st.offered;
    // A line already on a row that is then closed keeps what it has, and
    // may be lowered; it is not raised.
    QTest::newRow("closed after ordering: lowered")
        << QStringLiteral("closed by the approver") << QStringLiteral("lowered") << true;
    // Closing stops further ordering. What was ordered before stays and may be reduced, but 5 may
    // not become 6.
    QTest::newRow("closed after ordering: raised")
        << QStringLiteral("closed by the approver") << QStringLiteral("raised") << false;
    QTest::newRow("approved: raised") << QStringLiteral("approved") << QStringLiteral("raised") << true;
}

// Stages an approved row, brings it into the named state by plain SQL, writes one line by the
// named path, and compares the result with what the picker offers.
void TestOrderRecords::offeredRowsOnly()
{
    QFETCH(QString, state);
    QFETCH(QString, path);
    QFETCH(bool, written);
    const Key row = addRequestRow("10");
    const bool existing = path == QStringLiteral("lowered") || path == QStringLiteral("raised");
    const Key order = addOrder(path == QStringLiteral("master line") ? Master : Plain);
    // Stored while the row is still approved, so that it stands for a line ordered before the row
    // was closed.
    const Key line = existing ? addLine(order, row, "5") : Key();
    const QVariant request = requestOf(row);
    // Each branch changes one condition of a row that is otherwise fit to be ordered. "approved"
    // has no branch, because the row is staged that way.
    if (state == QStringLiteral("made from warehouse rows (type 5), approved"))
        db().exec(QStringLiteral("UPDATE tDarkhast SET DarkhastType = 5 WHERE DarkhastSN = ?"), {request});
    else if (state == QStringLiteral("closed by the approver"))
        db().exec(QStringLiteral("UPDATE tDarkhastHa SET TavaghofeSefaresh = 1 WHERE DarkhastHaSN = ?"), {kv(row)});
    else if (state == QStringLiteral("request cancelled"))
        db().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 6 WHERE DarkhastSN = ?"), {request});
    else if (state == QStringLiteral("request confirmed, not yet approved"))
        db().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 2 WHERE DarkhastSN = ?"), {request});
    else if (state == QStringLiteral("request being drafted"))
        db().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 5 WHERE DarkhastSN = ?"), {request});
    else if (state == QStringLiteral("request from the warehouse (type 2)"))
        db().exec(QStringLiteral("UPDATE tDarkhast SET DarkhastType = 2 WHERE DarkhastSN = ?"), {request});
    else if (state == QStringLiteral("a kind the unit does not handle"))
        db().exec(QStringLiteral("UPDATE tDarkhast SET TKhadamatID = ? WHERE DarkhastSN = ?"),
                  {kv(kForeignKind), request});

    actAs(kBuyer);
    QString error;
    if (path == QStringLiteral("line insert")) {
        const ProcedureResult r = Procedures::call(db(), QStringLiteral("tSefareshHa_Insert"),
                                                   {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                                    {QStringLiteral("SefareshID"), kv(order)},
                                                    {QStringLiteral("DarkhastHaID"), kv(row)},
                                                    {QStringLiteral("KalaID"), kv(m_goods)},
                                                    {QStringLiteral("Tedad"), dv("5")},
                                                    {QStringLiteral("UserID"), kBuyer}});
        error = r.ok ? QString() : r.error;
    } else if (path == QStringLiteral("line moved to it")) {
        // The line starts on a second row that is in order, so only the row it is moved to can be
        // the cause of a refusal.
        const Key otherRow = addRequestRow("10");
        const Key other = addLine(order, otherRow, "5");
        const auto r = rowkit::RowWriter::update(db(), kLines, kv(other), {{QStringLiteral("DarkhastHaID"), kv(row)}},
                                                 {{QStringLiteral("DarkhastHaID"), kv(otherRow)}}, {});
        error = r.ok ? QString() : r.error;
    } else if (existing) {
        // Both quantities are below the limit of 11, so a refusal of the 6 comes from the closed
        // row and not from the over-order rule.
        const auto r = rowkit::RowWriter::update(
            db(), kLines, kv(line), {{QStringLiteral("Tedad"), dv(path == QStringLiteral("lowered") ? "4" : "6")}},
            {{QStringLiteral("Tedad"), dv("5")}}, {});
        error = r.ok ? QString() : r.error;
    } else {
        error = writeLine(db(),
                          {{QStringLiteral("SefareshID"), kv(order)},
                           {QStringLiteral("DarkhastHaID"), kv(row)},
                           {QStringLiteral("KalaID"), kv(m_goods)},
                           {QStringLiteral("Tedad"), dv("5")}});
    }
    QVERIFY2(error.isEmpty() == written, qPrintable(error));
    if (!written)
        QCOMPARE(error, kNotOrderable);
    // A line that was refused, or refused to move, leaves nothing ordered on the row; one that was
    // accepted leaves its 5.
    const Decimal onOrder = Decimal::fromVariantOrZero(
        db().scalar(QStringLiteral("SELECT SUM(Tedad) FROM tSefareshHa WHERE DarkhastHaID = ?"), {kv(row)}));
    if (!existing)
        QCOMPARE(onOrder, written ? dec("5") : Decimal());
    // One predicate: the picker offers the row to a new order exactly when
    // the write takes it.
    if (!existing) {
        // Narrowed to this one row, so the picker answers with one row or none. A new plain order
        // asks, also where the line was written to a master.
        requests::PickFilter filter;
        filter.unit = kUnit;
        filter.requestRow = row;
        QCOMPARE(requests::openRows(db(), requests::PickSource::OrderRows, filter, addOrder()).rowCount(),
                 written ? 1 : 0);
    }
}

void TestOrderRecords::rowWithdrawnMeanwhile_data()
{
    // The statement is run as it stands, with the request row's key as its one parameter.
    QTest::addColumn<QString>("withdrawal");
    QTest::newRow("the approver closes the row") << QStringLiteral("UPDATE tDarkhastHa SET TavaghofeSefaresh = 1"
                                                                   " WHERE DarkhastHaSN = ?");
    QTest::newRow("the request is cancelled")
        << QStringLiteral("UPDATE tDarkhast SET Vaziat = 6 WHERE DarkhastSN ="
                          " (SELECT DarkhastID FROM tDarkhastHa WHERE DarkhastHaSN = ?)");
}

// Without the wait, the buyer's write could read the row as still open and order something that is
// withdrawn a moment later.
void TestOrderRecords::rowWithdrawnMeanwhile()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // One workstation withdraws the row and commits while a buyer's line of
    // it waits for the row: the line is judged by what was committed.
    QFETCH(QString, withdrawal);
    const Key row = addRequestRow("10");
    const Key order = addOrder();
    // The first function changes the row and its transaction is held; the second writes the line
    // from another connection. What is returned is the second one's answer.
    const QString told = testsupport::writeWhileHeld(
        db(), m_db->server(), [&](Database &d) { d.exec(withdrawal, {kv(row)}); },
        [&](Database &w) {
            w.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
            return writeLine(w,
                             {{QStringLiteral("SefareshID"), kv(order)},
                              {QStringLiteral("DarkhastHaID"), kv(row)},
                              {QStringLiteral("Tedad"), dv("5")}});
        });
    // The 5 is within the limit, so the withdrawal is the only ground for refusing it, and the
    // line must not have been stored.
    QCOMPARE(told, kNotOrderable);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE DarkhastHaID = ?"), {kv(row)}), 0);
}

void TestOrderRecords::linesOfPlainOrders_data()
{
    // A plain order's lines all order request rows, or the order stands under
    // a master and its stage and no line does.
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("refusal"); // empty: written
    // The refusal expected on three paths: the writer, the line insert and the group insert have
    // to apply one rule.
    const QString fromRequests = QStringLiteral("رديف سفارش طبق سفارش مرحله دار به درخواست متصل نمي شود");
    QTest::newRow("a request row under a master: data view") << "under master, row" << fromRequests;
    QTest::newRow("a request row under a master: line insert") << "under master, insert" << fromRequests;
    QTest::newRow("a request row under a master: group insert") << "under master, group" << fromRequests;
    // Under a master a free line is the right kind, while the next row shows the same line refused
    // without one.
    QTest::newRow("a line without a request row under a master") << "under master, free" << QString();
    QTest::newRow("a line without a request row, no master") << "free" << kPlainByRequest;
    // Changing the header would leave lines of the wrong kind, so it is refused in both directions
    // until the lines are gone.
    QTest::newRow("an order of request lines put under a master") << "lines, then master" << kRemoveLinesFirst;
    QTest::newRow("an order of free lines taken from its master") << "free lines, master off" << kRemoveLinesFirst;
    QTest::newRow("a master without a stage") << "master only" << kMasterAndStage;
    QTest::newRow("an empty order put under a master") << "empty, then master" << QString();
}

// Stages the order in the state that the name describes, makes the one write, and compares the
// exact text. A write that succeeds gives an empty text, as the data rows expect.
void TestOrderRecords::linesOfPlainOrders()
{
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    const Key master = addOrder(Master);
    const Key stage = addStage(master);
    // The names starting this way describe an order that already stands under the master; the
    // others begin without one.
    const bool under = write.startsWith(u"under master") || write.startsWith(u"free lines");
    const Key order = under ? addOrder(Plain, Temporary, master, stage) : addOrder();
    if (write == QStringLiteral("lines, then master"))
        addLine(order, addRequestRow("10"), "5");
    if (write == QStringLiteral("free lines, master off"))
        addLine(order, std::nullopt, "5");
    actAs(kBuyer);
    // The goods are left out here: writeLine adds the shared goods when a request row is named.
    const QVariantMap withRow{{QStringLiteral("SefareshID"), kv(order)},
                              {QStringLiteral("DarkhastHaID"), kv(addRequestRow("10"))},
                              {QStringLiteral("Tedad"), dv("5")}};
    const QVariantMap free{{QStringLiteral("SefareshID"), kv(order)},
                           {QStringLiteral("KalaID"), kv(m_goods)},
                           {QStringLiteral("Tedad"), dv("5")}};
    const auto header = [&](const QVariantMap &changed, const QVariantMap &original) {
        const auto r = rowkit::RowWriter::update(db(), kHeaders, kv(order), changed, original, {});
        return r.ok ? QString() : r.error;
    };
    // The two maps serve as new and as original values, in either direction: to put the order
    // under the master the first is the original, to take it out the second is.
    const QVariantMap noMaster{{QStringLiteral("MarjaSefareshID"), null()},
                               {QStringLiteral("MarahelSefareshID"), null()}};
    const QVariantMap underMaster{{QStringLiteral("MarjaSefareshID"), kv(master)},
                                  {QStringLiteral("MarahelSefareshID"), kv(stage)}};
    QString error;
    if (write == QStringLiteral("under master, row"))
        error = writeLine(db(), withRow);
    else if (write == QStringLiteral("under master, insert")) {
        const ProcedureResult r =
            Procedures::call(db(), QStringLiteral("tSefareshHa_Insert"),
                             {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                              {QStringLiteral("SefareshID"), kv(order)},
                              {QStringLiteral("DarkhastHaID"), withRow.value(QStringLiteral("DarkhastHaID"))},
                              {QStringLiteral("Tedad"), dv("5")},
                              {QStringLiteral("UserID"), kBuyer}});
        error = r.ok ? QString() : r.error;
    } else if (write == QStringLiteral("under master, group")) {
        error = insertLines(db(), kv(order), kFraction,
                            {{Key::fromVariantOrZero(withRow.value(QStringLiteral("DarkhastHaID"))), m_goods, QString(),
                              std::nullopt, dec("5"), QString()}});
    } else if (write == QStringLiteral("under master, free") || write == QStringLiteral("free")) {
        error = writeLine(db(), free);
    } else if (write == QStringLiteral("lines, then master") || write == QStringLiteral("empty, then master")) {
        error = header(underMaster, noMaster);
    } else if (write == QStringLiteral("free lines, master off")) {
        error = header(noMaster, underMaster);
    } else if (write == QStringLiteral("master only")) {
        // Only the master is sent, so the header would end with half of the pair.
        error =
            header({{QStringLiteral("MarjaSefareshID"), kv(master)}}, {{QStringLiteral("MarjaSefareshID"), null()}});
    }
    QCOMPARE(error, refusal);
}

void TestOrderRecords::permitsKeepTheOrder_data()
{
    // A final plain order of two lines, its purchase permits registered; then
    // `user` does `write`.
    QTest::addColumn<int>("user");
    // The name also says whether permits are registered: only the row ending in "no permits" goes
    // without.
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    QTest::newRow("the buyer reopens it") << kBuyer << "reopen" << false;
    QTest::newRow("the super user reopens it") << kSuper << "reopen" << false;
    QTest::newRow("the super user lowers a line") << kSuper << "Tedad" << false;
    QTest::newRow("the super user changes a line's goods") << kSuper << "KalaID" << false;
    QTest::newRow("the super user adds a line") << kSuper << "new line" << false;
    // The price is not part of what the permits copied, so it may still change.
    QTest::newRow("the super user changes a line's price") << kSuper << "Gheymat" << true;
    QTest::newRow("the super user gives it another supplier") << kSuper << "supplier" << false;
    QTest::newRow("without permits: the buyer reopens it") << kBuyer << "reopen, no permits" << true;
}

// Registers the permits as the buyer, lets the user try one change, and then compares the permit
// with the order. Most changes are tried as the super user, whom a final order alone would not
// stop.
void TestOrderRecords::permitsKeepTheOrder()
{
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, written);
    const Key order = addOrder(Plain, Final);
    // Two lines, so the order is an ordinary one of several. The first is ordered to its approved
    // quantity, which leaves room for the new line's own request row only.
    const Key line = addLine(order, addRequestRow("3500"), "3500");
    addLine(order, addRequestRow("10"), "10");
    // The procedure has to succeed here, as the refusals below depend on the permits being there.
    if (!write.endsWith(u"no permits")) {
        actAs(kBuyer);
        QVERIFY(Procedures::callPositional(db(), QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
                                           {kv(order), kBuyer})
                    .ok);
    }
    actAs(user);
    QString error;
    if (write.startsWith(u"reopen")) {
        const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
                                                             {kv(order), int(Temporary), int(Final)});
        error = r.ok ? QString() : r.error;
    } else if (write == QStringLiteral("supplier")) {
        // The other supplier is active for the unit too, so a refusal is not the one for an
        // inactive supplier.
        const QVariant other =
            db().scalar(QStringLiteral("SELECT MIN(PeymankarID) FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                                       " AND Res2f = 1 AND PeymankarID <> ?"),
                        {kv(kUnit), kv(m_supplier)});
        const auto r = rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("PeymankarID"), other}},
                                                 {{QStringLiteral("PeymankarID"), kv(m_supplier)}}, {});
        error = r.ok ? QString() : r.error;
        // The permits name the order's supplier.
        QCOMPARE(Key::fromVariantOrZero(db().scalar(
                     QStringLiteral("SELECT PeymankarID FROM Anbar.aBarnameh WHERE SefareshID = ?"), {kv(order)})),
                 Key::fromVariantOrZero(db().scalar(
                     QStringLiteral("SELECT PeymankarID FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)})));
    } else if (write == QStringLiteral("new line")) {
        error = writeLine(db(),
                          {{QStringLiteral("SefareshID"), kv(order)},
                           {QStringLiteral("DarkhastHaID"), kv(addRequestRow("10"))},
                           {QStringLiteral("Tedad"), dv("1")}});
    } else {
        // Picks the new value by the column's name: one less than the 3500 ordered, new goods, or
        // a price.
        const QVariant value = write == QStringLiteral("Tedad") ? dv("3499")
            : write == QStringLiteral("KalaID")                 ? kv(addGoods(QStringLiteral("1.101")))
                                                                : dv("12");
        // The value is read just before the write, so the original matches and the write is judged
        // by the permits alone.
        const QVariant before =
            db().scalar(QStringLiteral("SELECT %1 FROM tSefareshHa WHERE SefareshHaSN = ?").arg(write), {kv(line)});
        const auto r = rowkit::RowWriter::update(db(), kLines, kv(line), {{write, value}}, {{write, before}}, {});
        error = r.ok ? QString() : r.error;
    }
    QVERIFY2(error.isEmpty() == written, qPrintable(error));
    // What the permits say is what the order says.
    if (!write.endsWith(u"no permits"))
        QCOMPARE(Decimal::fromVariantOrZero(db().scalar(
                     QStringLiteral("SELECT Tedad FROM Anbar.aRadifeBarnameh WHERE SefareshHaID = ?"), {kv(line)})),
                 Decimal::fromVariantOrZero(
                     db().scalar(QStringLiteral("SELECT Tedad FROM tSefareshHa WHERE SefareshHaSN = ?"), {kv(line)})));
    // Only the reopening that was allowed may change the status; after anything else the order is
    // still final.
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)}),
             write.startsWith(u"reopen") && written ? int(Temporary) : int(Final));
}

void TestOrderRecords::namedStagesStayPlanned_data()
{
    // A master's plan row of a stage that an order under the master names
    // (`named`), or names no more; `twice`: the stage is planned in a second
    // row too.
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    // Deleting the plan row and turning it to another stage come to the same for an order that
    // names the stage, so both are tried with the same three situations.
    for (const char *write : {"delete", "another stage"}) {
        QTest::addRow("%s: named", write) << true << false << QString::fromLatin1(write) << false;
        // A second row still plans the stage, so the order keeps its place in the plan when the
        // first one goes.
        QTest::addRow("%s: named, planned twice", write) << true << true << QString::fromLatin1(write) << true;
        QTest::addRow("%s: named by no order", write) << false << false << QString::fromLatin1(write) << true;
    }
    // The duration does not touch what the order refers to, so it can be changed while the stage
    // is named.
    QTest::newRow("its duration") << true << false << QStringLiteral("duration") << true;
    QTest::newRow("a plan row of a plain order") << false << false << QStringLiteral("plain order") << false;
}

// Stages a master with one planned stage, optionally a second row and an order that names the
// stage, and then writes to the first plan row as the buyer.
void TestOrderRecords::namedStagesStayPlanned()
{
    QFETCH(bool, named);
    QFETCH(bool, twice);
    QFETCH(QString, write);
    QFETCH(bool, written);
    const Key master = addOrder(Master);
    const Key stage = addStage(master);
    // Read while the master has one plan row, so it is clear which one is meant after a second is
    // added.
    const Key planRow =
        db().query(QStringLiteral("SELECT SefareshXMarahelSN FROM tSefareshXMarahel WHERE SefareshID = ?"),
                   {kv(master)})
            .key(0, u"SefareshXMarahelSN");
    if (twice)
        db().exec(
            QStringLiteral("INSERT INTO tSefareshXMarahel (SefareshXMarahelSN, SefareshID, MarahelSefareshID, Tartib)"
                           " VALUES (?, ?, ?, 2)"),
            {kv(next()), kv(master), kv(stage)});
    // The order that names the stage is a send-and-receive one, stored past the guard.
    if (named)
        addOrder(SendReceive, Temporary, master, stage);
    actAs(kBuyer);
    rowkit::RowWriter::Result r;
    if (write == QStringLiteral("delete")) {
        r = rowkit::RowWriter::remove(db(), kStagePlans, kv(planRow), {});
    } else if (write == QStringLiteral("another stage")) {
        // A stage from the plan of a different master: it exists, so only its effect on this plan
        // can be refused.
        const Key other = addStage(addOrder(Master));
        r = rowkit::RowWriter::update(db(), kStagePlans, kv(planRow),
                                      {{QStringLiteral("MarahelSefareshID"), kv(other)}},
                                      {{QStringLiteral("MarahelSefareshID"), kv(stage)}}, {});
    } else if (write == QStringLiteral("duration")) {
        r = rowkit::RowWriter::update(db(), kStagePlans, kv(planRow), {{QStringLiteral("Modat"), 12}},
                                      {{QStringLiteral("Modat"), QVariant(QMetaType::fromType<int>())}}, {});
    } else {
        // The stage named is a real one, so the refusal can only come from the order, which is not
        // a master.
        r = rowkit::RowWriter::insert(db(), kStagePlans,
                                      {{QStringLiteral("SefareshXMarahelSN"), kv(kFraction)},
                                       {QStringLiteral("SefareshID"), kv(addOrder())},
                                       {QStringLiteral("MarahelSefareshID"), kv(stage)}});
    }
    QVERIFY2(r.ok == written, qPrintable(r.error));
    // Every order under the master names a stage of its plan.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefaresh o WHERE o.MarjaSefareshID = ? AND NOT EXISTS"
                                  " (SELECT 1 FROM tSefareshXMarahel x WHERE x.SefareshID = o.MarjaSefareshID"
                                  " AND x.MarahelSefareshID = o.MarahelSefareshID)"),
                   {kv(master)}),
             0);
}

// Two writes that are each allowed alone but together would leave an order naming a stage that its
// master no longer plans.
void TestOrderRecords::namedStageMeanwhile()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // A buyer places an order under a master's stage while another takes the
    // stage out of the master's plan: the second waits and is refused.
    const Key master = addOrder(Master);
    const Key stage = addStage(master);
    const QVariant planRow = db().scalar(
        QStringLiteral("SELECT SefareshXMarahelSN FROM tSefareshXMarahel WHERE SefareshID = ?"), {kv(master)});
    actAs(kBuyer);
    // The order is inserted first and its transaction held, while another connection tries to
    // delete the plan row. The second must wait for the first and then see the new order.
    const QString told = testsupport::writeWhileHeld(
        db(), m_db->server(),
        [&](Database &d) {
            // Runs on the connection that is held. A failed check in here leaves only this
            // function, but it is still recorded as a failure of the case.
            const auto r = rowkit::RowWriter::insert(d, kHeaders,
                                                     {{QStringLiteral("SefareshSN"), kv(kFraction)},
                                                      {QStringLiteral("KelvandarID"), kv(kUnit)},
                                                      {QStringLiteral("Date"), kOrderDate},
                                                      {QStringLiteral("NoeSefaresh"), int(SendReceive)},
                                                      {QStringLiteral("MarjaSefareshID"), kv(master)},
                                                      {QStringLiteral("MarahelSefareshID"), kv(stage)}});
            QVERIFY2(r.ok, qPrintable(r.error));
        },
        [&](Database &w) {
            w.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
            const auto r = rowkit::RowWriter::remove(w, kStagePlans, planRow, {});
            return r.ok ? QString() : r.error;
        });
    // Only that there was a refusal is checked, not its wording; the next line makes sure that the
    // plan row is still there.
    QVERIFY(!told.isEmpty());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshXMarahel WHERE SefareshID = ?"), {kv(master)}), 1);
}

void TestOrderRecords::invoiceableKinds()
{
    // A supplier of its own: a final send-and-receive order that sends 760 of
    // a raw material and receives 30,000 bottles; a final master of 1500
    // cartons with a final order of 500 under it.
    const Key supplier = next();
    db().exec(
        QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, KelvandarID) VALUES (?, ?, ?, ?)"),
        {kv(supplier), 98000 + int(m_serial), QStringLiteral("پيمانكار آزمايشي %1").arg(m_serial), kv(kUnit)});
    // The bottle is of type 7.101 and the carton of 1.101, two goods that can be told apart in the
    // list from the raw material sent.
    const Key bottle = addGoods(QStringLiteral("7.101")), carton = addGoods(QStringLiteral("1.101"));
    const QVariant bottleUnit =
        db().scalar(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {kv(bottle)});
    const Key master = addOrder(Master, Final);
    const Key stage = addStage(master);
    // Stored with a master and a stage, as its kind requires, although that master is also a final
    // one here: the guard on new orders is not the subject.
    const Key sendReceive = addOrder(SendReceive, Final, master, stage);
    const Key sentLine = next();
    // The line holds two sides: the goods sent with their quantity, and in the columns ending in 1
    // the goods received, their unit and their quantity.
    db().exec(QStringLiteral(
                  "INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, Tedad, KalaID1, VahedeSanjeshID1, Tedad1)"
                  " VALUES (?, ?, ?, 760, ?, ?, 30000)"),
              {kv(sentLine), kv(sendReceive), kv(m_goods), kv(bottle), bottleUnit});
    const Key masterLine = addLine(master, addRequestRow("1500"), "1500");
    const Key underMaster = addOrder(Plain, Final, master, stage);
    const Key calledOff = addLine(underMaster, std::nullopt, "500");
    // addLine writes the shared goods, so both lines are turned to the carton afterwards.
    for (const Key &l : {masterLine, calledOff})
        db().exec(QStringLiteral("UPDATE tSefareshHa SET KalaID = ? WHERE SefareshHaSN = ?"), {kv(carton), kv(l)});
    // The three orders go to the new supplier, so the list asked for by supplier holds nothing but
    // their lines.
    db().exec(QStringLiteral("UPDATE tSefaresh SET PeymankarID = ? WHERE SefareshSN IN (?, ?, ?)"),
              {kv(supplier), kv(master), kv(sendReceive), kv(underMaster)});
    // More than the 760 sent, so it could only fit the 30,000 received, which is the side that
    // invoices are measured against.
    addInvoiceLine(sentLine, "1000", QStringLiteral("4"));
    actAs(kBuyer);
    const ProcedureResult r =
        Procedures::callPositional(db(), QStringLiteral("_sp_GhabeleFactor"),
                                   {kv(kUnit), 0, QString(), QString(), QString(), QString(), QString(), QString(),
                                    QString(), QString(), kv(supplier), QString()});
    QVERIFY2(r.ok, qPrintable(r.error));
    // Finds the rows by the line's key, as the order of the list is not part of the rule.
    QHash<Key, int> rowOf;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        rowOf.insert(r.rows.key(i, u"SefareshHaSN"), i);
    // The master's line is not offered; the order under it is.
    QCOMPARE(rowOf.size(), 2);
    QVERIFY(!rowOf.contains(masterLine));
    QVERIFY(rowOf.contains(calledOff));
    // The order under the master is measured by its own 500, and the master's 1500 plays no part
    // in it.
    QCOMPARE(r.rows.decimal(rowOf.value(calledOff), u"Mandeh"), dec("500"));
    // The send-and-receive line offers the bottles received, less what
    // invoices took of them.
    QVERIFY(rowOf.contains(sentLine));
    const int s = rowOf.value(sentLine);
    // Goods, quantity, code and unit all have to come from the received side; 30,000 - 1,000 =
    // 29,000 are left.
    QCOMPARE(r.rows.key(s, u"KalaID"), bottle);
    QCOMPARE(r.rows.decimal(s, u"Tedad"), dec("30000"));
    QCOMPARE(r.rows.decimal(s, u"Mandeh"), dec("29000"));
    QCOMPARE(r.rows.text(s, u"KalaCode"),
             db().scalar(QStringLiteral("SELECT KalaCode FROM Anbar.aKala WHERE KalaSN = ?"), {kv(bottle)}).toString());
    // The unit's name is looked up from the bottle's unit, which was stored on the received side
    // of the line.
    QCOMPARE(r.rows.text(s, u"VahedeSanjesh"),
             db().scalar(QStringLiteral("SELECT Dsc FROM vw_aVahedeSanjesh WHERE VahedeSanjeshSN = ?"), {bottleUnit})
                 .toString());
}

void TestOrderRecords::savedAsTheScreensCheck_data()
{
    // What a save of a header or a line checks on the screens, written past
    // them: `write` is refused with `refusal` (empty: written).
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("refusal");
    const QString inactive = QStringLiteral("تامين كننده سفارش براي اين واحد فعال نيست");
    QTest::newRow("a plain order of a supplier active for the unit") << "plain, active supplier" << QString();
    // The supplier is judged for plain orders, when they are made and when they are changed; a
    // master may name one that is not active for the unit.
    QTest::newRow("a plain order of an inactive supplier") << "plain, inactive supplier" << inactive;
    QTest::newRow("a plain order's supplier changed to another unit's") << "plain, other unit's supplier" << inactive;
    QTest::newRow("a master of any supplier") << "master, inactive supplier" << QString();
    QTest::newRow("a master dated after today") << "master after today" << kLaterThanToday;
    QTest::newRow("a send-and-receive order dated after today") << "sr after today" << kLaterThanToday;
    // A plain order's header may lie after today, but a line on it is refused for the same date.
    // For the other two kinds the header is already refused.
    QTest::newRow("a plain order dated after today") << "plain after today" << QString();
    QTest::newRow("an order dated before its lines' requests") << "header before request" << kBeforeRequest;
    // Zero and negative quantities get the same answer, so the rule is "more than nothing" and not
    // just "not zero".
    QTest::newRow("a line of 0") << "line of 0" << kNoQuantity;
    QTest::newRow("a line of -50") << "line of -50" << kNoQuantity;
    QTest::newRow("a line on an order dated after today") << "line, order after today" << kLaterThanToday;
    QTest::newRow("a line of a request dated after the order") << "line before request" << kBeforeRequest;
    QTest::newRow("a line of a request of the order's day") << "line on request day" << QString();
}

// Makes each write past the screens and compares the text with the one that the screens show.
// Where the rule is about a line, the order and the request row are staged by the helpers.
void TestOrderRecords::savedAsTheScreensCheck()
{
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    // Not the buyer: he also corrects dates, a write that passes unchecked.
    actAs(kPlainBuyer);
    // Far ahead on purpose: these writes are compared with the server's own day, not with one the
    // test passes in.
    const QString future = QStringLiteral("14991229");
    // A supplier without an active entry for the unit, the opposite of the condition by which the
    // shared supplier was chosen.
    const Key inactive =
        db().query(QStringLiteral("SELECT MIN(PeymankarSN) AS P FROM tPeymankar WHERE PeymankarSN NOT IN"
                                  " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                                  " AND Res2f = 1)"),
                   {kv(kUnit)})
            .key(0, u"P");
    QVERIFY(!inactive.isZero());
    // Saves a header of the kind, supplier and date asked for. A send-and-receive order also gets
    // a master and a stage of its own, so the missing pair is not what it is refused for.
    const auto newOrder = [&](int kind, const Key &supplier, const QString &date) {
        QVariantMap h{{QStringLiteral("SefareshSN"), kv(kFraction)},
                      {QStringLiteral("KelvandarID"), kv(kUnit)},
                      {QStringLiteral("Date"), date},
                      {QStringLiteral("NoeSefaresh"), kind},
                      {QStringLiteral("PeymankarID"), kv(supplier)}};
        if (kind == SendReceive) {
            const Key master = addOrder(Master);
            h.insert(QStringLiteral("MarjaSefareshID"), kv(master));
            h.insert(QStringLiteral("MarahelSefareshID"), kv(addStage(master)));
        }
        const auto r = rowkit::RowWriter::insert(db(), kHeaders, h);
        return r.ok ? QString() : r.error;
    };
    const auto line = [&](const Key &order, const Key &row, const char *quantity) {
        return writeLine(db(),
                         {{QStringLiteral("SefareshID"), kv(order)},
                          {QStringLiteral("DarkhastHaID"), kv(row)},
                          {QStringLiteral("Tedad"), dv(quantity)}});
    };
    QString error;
    if (write == QStringLiteral("plain, active supplier"))
        error = newOrder(Plain, m_supplier, kOrderDate);
    else if (write == QStringLiteral("plain, inactive supplier"))
        error = newOrder(Plain, inactive, kOrderDate);
    else if (write == QStringLiteral("plain, other unit's supplier")) {
        // The order begins with the active supplier and is changed to the other, since the rule
        // has to hold for an edit as well as for a new order.
        const auto r =
            rowkit::RowWriter::update(db(), kHeaders, kv(addOrder()), {{QStringLiteral("PeymankarID"), kv(inactive)}},
                                      {{QStringLiteral("PeymankarID"), kv(m_supplier)}}, {});
        error = r.ok ? QString() : r.error;
    } else if (write == QStringLiteral("master, inactive supplier"))
        error = newOrder(Master, inactive, kOrderDate);
    else if (write == QStringLiteral("master after today"))
        error = newOrder(Master, m_supplier, future);
    else if (write == QStringLiteral("sr after today"))
        error = newOrder(SendReceive, m_supplier, future);
    else if (write == QStringLiteral("plain after today"))
        error = newOrder(Plain, m_supplier, future);
    else if (write == QStringLiteral("header before request")) {
        // The line's request is dated 14050110, and the order is moved to five days before it.
        const Key order = addOrder();
        addLine(order, addRequestRow("10"), "5");
        const auto r =
            rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("Date"), QStringLiteral("14050105")}},
                                      {{QStringLiteral("Date"), kOrderDate}}, {});
        error = r.ok ? QString() : r.error;
    } else if (write == QStringLiteral("line of 0"))
        error = line(addOrder(), addRequestRow("10"), "0");
    else if (write == QStringLiteral("line of -50"))
        error = line(addOrder(), addRequestRow("10"), "-50");
    else if (write == QStringLiteral("line, order after today")) {
        // The date is set by plain SQL, past the guard, because it is the line's own check of the
        // order's date that is under test.
        const Key order = addOrder();
        db().exec(QStringLiteral("UPDATE tSefaresh SET Date = ? WHERE SefareshSN = ?"), {future, kv(order)});
        error = line(order, addRequestRow("10"), "5");
    } else if (write == QStringLiteral("line before request"))
        error = line(addOrder(), addRequestRow("10", QStringLiteral("14050120")), "5");
    else if (write == QStringLiteral("line on request day"))
        error = line(addOrder(), addRequestRow("10", kOrderDate), "5");
    QCOMPARE(error, refusal);
}

// Like addGoods, but with the group and the unit given, for the rules that compare them with those
// of a request row.
Key TestOrderRecords::addGoodsIn(Key group, Key unit)
{
    const Key k = next();
    db().exec(
        QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {kv(k), ++m_code, QStringLiteral("كالاي آزمايشي %1").arg(m_code), kv(unit), kv(group), kv(u"1.101")});
    return k;
}

// Builds an approved row and then overwrites its goods, group and unit, storing NULL for what is
// not given. A row may so name goods, a group or both.
Key TestOrderRecords::addRowOf(const char *approved, std::optional<Key> group, std::optional<Key> goods,
                               std::optional<Key> unit)
{
    // The columns are set in either case: a value left out has to clear what addRequestRow stored,
    // such as the shared goods.
    const auto optional = [](const std::optional<Key> &k) { return k ? kv(*k) : null(); };
    const Key row = addRequestRow(approved);
    db().exec(QStringLiteral(
                  "UPDATE tDarkhastHa SET GorooheKalaID = ?, KalaID = ?, VahedeSanjeshID = ? WHERE DarkhastHaSN = ?"),
              {optional(group), optional(goods), optional(unit), kv(row)});
    return row;
}

// Goes through the writer and not plain SQL, so the invoice is one that its own guard accepts. It
// acts as the buyer and leaves that session set for what follows.
Key TestOrderRecords::addPurchaseInvoice(Key supplier)
{
    // The invoice type has to be enabled for the unit and one that takes order lines, or lines
    // that refer to an order would have no place on it.
    const QVariant type =
        db().scalar(QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ?"
                                   " AND Disabled = 0 AND Sefaresh = 1"),
                    {kv(kUnit)});
    actAs(kBuyer);
    const auto r =
        rowkit::RowWriter::insert(db(), {QStringLiteral("tFactor"), QStringLiteral("FactorSN"), {}, {}, {}, {}},
                                  {{QStringLiteral("FactorSN"), kv(kFraction)},
                                   {QStringLiteral("KelvandarID"), kv(kUnit)},
                                   {QStringLiteral("NoeFactorID"), type},
                                   {QStringLiteral("SaderKonandehID"), kv(supplier)},
                                   {QStringLiteral("Date"), db::serverToday(db())},
                                   {QStringLiteral("Res3f"), db::serverToday(db())},
                                   {QStringLiteral("darsadehazineh"), 0},
                                   {QStringLiteral("Res4f"), QStringLiteral("1")}});
    // The checking macros return nothing and cannot be used in a function that returns a key, so a
    // refused fixture ends the run with the reason.
    if (!r.ok)
        qFatal("the fixture's purchase invoice was refused: %s", qPrintable(r.error));
    return Key::fromVariantOrZero(r.key);
}

// Writes an invoice line that names the goods and unit of the order line, so what remains to be
// judged is the quantity and the order line itself. An empty text means it was written.
QString TestOrderRecords::writeInvoiceLine(Database &on, Key invoice, Key orderLine, const Decimal &quantity)
{
    const QVariant goods =
        db().scalar(QStringLiteral("SELECT KalaID FROM tSefareshHa WHERE SefareshHaSN = ?"), {kv(orderLine)});
    const auto r = rowkit::RowWriter::insert(
        on, {QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), {}, {}, {}, {}},
        {{QStringLiteral("FactorHaSN"), kv(kFraction)},
         {QStringLiteral("FactorID"), kv(invoice)},
         {QStringLiteral("SefareshHaID"), kv(orderLine)},
         {QStringLiteral("KalaID"), goods},
         {QStringLiteral("VahedeSanjeshID"), unitOf(Key::fromVariantOrZero(goods))},
         {QStringLiteral("Tedad"), QVariant::fromValue(quantity)},
         {QStringLiteral("res2f"), QStringLiteral("1")},
         {QStringLiteral("Fee"), dv("1000")},
         {QStringLiteral("GheymateVahed"), dv("1000")},
         {QStringLiteral("NoeAmaliatID"),
          db().scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"))}});
    return r.ok ? QString() : r.error;
}

// The rule in short: a plain line may take the row's goods or others of the row's group, in the
// unit that belongs to them. A master's line keeps the goods when the row names some. A row that
// names goods without a group offers only those, and a row of a group alone also accepts a line
// without goods.
void TestOrderRecords::lineNamesWhatItsRowOffers_data()
{
    // A request row of goods A (unit 1) in group 1, of A without a group, or
    // of group 1 alone (unit 3); goods B of group 1 (unit 2), C of group 2
    // (unit 3). A line names goods and a unit on it through `write`.
    QTest::addColumn<QString>("row"); // "coded, grouped", "coded", "group only"
    // Masters are tried beside plain orders because only the plain one may pick another of the
    // group when the row names goods.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("write"); // "insert", "group insert", "goods changed", "unit changed", "moved to the row"
    QTest::addColumn<QString>("goods"); // "the row's", "another of its group", "of another group", "none"
    QTest::addColumn<QString>("unit");  // "the row's", "the goods'", "another"
    QTest::addColumn<bool>("accepted");
    // The cases hold literals only; the keys are made by the test itself, which reads the words in
    // these columns.
    const struct {
        const char *name, *row;
        int kind;
        const char *write, *goods, *unit;
        bool accepted;
    } cases[] = {
        {"the row's goods in its unit", "coded, grouped", Plain, "insert", "the row's", "the row's", true},
        {"a plain order picks another of the group", "coded, grouped", Plain, "insert", "another of its group",
         "the goods'", true},
        {"goods of another group", "coded, grouped", Plain, "insert", "of another group", "the goods'", false},
        {"the row's goods in another unit", "coded, grouped", Plain, "insert", "the row's", "another", false},
        {"no goods on a row with goods", "coded, grouped", Plain, "insert", "none", "the row's", false},
        {"a master keeps the row's goods", "coded, grouped", Master, "insert", "another of its group", "the goods'",
         false},
        {"a master line of the row's goods", "coded, grouped", Master, "insert", "the row's", "the row's", true},
        {"a row of goods without a group", "coded", Plain, "insert", "another of its group", "the goods'", false},
        {"a row of goods without a group: its goods", "coded", Plain, "insert", "the row's", "the goods'", true},
        {"group only: goods of the group", "group only", Plain, "insert", "another of its group", "the goods'", true},
        {"group only: goods of another group", "group only", Plain, "insert", "of another group", "the goods'", false},
        {"group only: no goods", "group only", Plain, "insert", "none", "the row's", true},
        {"group only: goods of the group in another unit", "group only", Plain, "insert", "another of its group",
         "another", false},
        {"group only, master: goods of the group", "group only", Master, "insert", "another of its group", "the goods'",
         true},
        {"group only, master: goods of another group", "group only", Master, "insert", "of another group", "the goods'",
         false},
        {"changed to goods of another group", "group only", Plain, "goods changed", "of another group", "the goods'",
         false},
        {"changed to goods of the group", "group only", Plain, "goods changed", "another of its group", "the goods'",
         true},
        {"the unit changed", "coded, grouped", Plain, "unit changed", "the row's", "another", false},
        {"a master line's goods changed", "coded, grouped", Master, "goods changed", "another of its group",
         "the goods'", false},
        {"group insert of goods of another group", "coded, grouped", Plain, "group insert", "of another group",
         "the goods'", false},
        {"group insert of the row's goods", "coded, grouped", Plain, "group insert", "the row's", "the row's", true},
        {"moved to a row of another group", "group only", Plain, "moved to the row", "of another group", "the goods'",
         false},
        {"moved to a row of its group", "group only", Plain, "moved to the row", "another of its group", "the goods'",
         true},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << QString::fromLatin1(c.row) << c.kind << QString::fromLatin1(c.write)
                              << QString::fromLatin1(c.goods) << QString::fromLatin1(c.unit) << c.accepted;
}

// Makes three goods and a request row, turns the words of the data row into keys, writes the line
// by the path named, and checks the answer, its text and the invariant.
void TestOrderRecords::lineNamesWhatItsRowOffers()
{
    QFETCH(QString, row);
    QFETCH(int, kind);
    QFETCH(QString, write);
    QFETCH(QString, goods);
    QFETCH(QString, unit);
    QFETCH(bool, accepted);
    const QList<Key> groups = keysOf(QStringLiteral("GorooheKalaSN"), QStringLiteral("Anbar.aGorooheKala"));
    const QList<Key> units = keysOf(QStringLiteral("VahedeSanjeshSN"), QStringLiteral("Anbar.aVahedeSanjesh"));
    // Two groups and three units are the least that lets each goods have a unit of its own and one
    // goods lie outside the group.
    QVERIFY(groups.size() >= 2 && units.size() >= 3);
    const Key g1 = groups[0], g2 = groups[1];
    const Key u1 = units[0], u2 = units[1], u3 = units[2];
    // Each of the three has a different unit, so a line with the wrong unit cannot be right by
    // chance.
    const Key a = addGoodsIn(g1, u1), b = addGoodsIn(g1, u2), c = addGoodsIn(g2, u3);
    const bool coded = row != QStringLiteral("group only");
    // A row of goods counts in their unit; a row of a group alone is given the third unit, which
    // belongs to neither goods of that group.
    const Key rowUnit = coded ? u1 : u3;
    const Key requestRow = addRowOf("100", row == QStringLiteral("coded") ? std::nullopt : std::optional<Key>(g1),
                                    coded ? std::optional<Key>(a) : std::nullopt, rowUnit);
    const std::optional<Key> named = goods == QStringLiteral("the row's") ? std::optional<Key>(a)
        : goods == QStringLiteral("another of its group")                 ? std::optional<Key>(b)
        : goods == QStringLiteral("of another group")                     ? std::optional<Key>(c)
                                                                          : std::nullopt;
    // Without goods there is no unit to look up, and the row's own is used.
    const Key goodsUnit = named ? Key::fromVariantOrZero(unitOf(*named)) : rowUnit;
    Key in = unit == QStringLiteral("the row's") ? rowUnit : goodsUnit;
    // Looks for a unit that is neither the row's nor the goods', and the last match stays. For
    // goods A on their own row it is the third unit; for goods B on the row of the group, whose
    // unit is the third, it is the first.
    if (unit == QStringLiteral("another"))
        for (const Key &u : {u1, u2, u3})
            if (u != rowUnit && u != goodsUnit)
                in = u;
    const auto optional = [](const std::optional<Key> &k) { return k ? kv(*k) : null(); };
    const Key order = addOrder(kind);
    actAs(kBuyer);
    QString error;
    Key line;
    if (write == QStringLiteral("insert")) {
        error = writeLine(db(),
                          {{QStringLiteral("SefareshID"), kv(order)},
                           {QStringLiteral("DarkhastHaID"), kv(requestRow)},
                           {QStringLiteral("KalaID"), optional(named)},
                           {QStringLiteral("VahedeSanjeshID"), kv(in)},
                           {QStringLiteral("Tedad"), dv("5")}});
    } else if (write == QStringLiteral("group insert")) {
        // The group insert takes goods and unit from the picked row that it is handed, so a caller
        // can name goods there that the request row does not offer.
        error = insertLines(db(), kv(order), kFraction,
                            {{requestRow, named, QStringLiteral("كالا"), in, dec("5"), QString()}});
    } else {
        // A line as the picker made it: on the row with its goods and unit,
        // or, to be moved, on a row of the goods' own group.
        const bool moved = write == QStringLiteral("moved to the row");
        // A line about to be moved starts on a row of its goods' own group, where it is valid.
        // Only the row it goes to can then be refused.
        const Key from = moved ? addRowOf("100",
                                          Key::fromVariantOrZero(db().scalar(
                                              QStringLiteral("SELECT GorooheKalaID FROM Anbar.aKala WHERE KalaSN = ?"),
                                              {optional(named)})),
                                          std::nullopt, goodsUnit)
                               : requestRow;
        line = addLine(order, from, "5");
        // addLine stores the shared goods without a unit, so both are put right here before the
        // change under test.
        db().exec(QStringLiteral("UPDATE tSefareshHa SET KalaID = ?, VahedeSanjeshID = ? WHERE SefareshHaSN = ?"),
                  {moved       ? optional(named)
                       : coded ? kv(a)
                               : null(),
                   kv(moved ? goodsUnit : rowUnit), kv(line)});
        // Only the columns that the case changes are sent. A move keeps the goods and unit, so the
        // write has to judge the stored ones against the new row.
        QVariantMap changed;
        if (moved)
            changed.insert(QStringLiteral("DarkhastHaID"), kv(requestRow));
        if (write == QStringLiteral("goods changed"))
            changed.insert(QStringLiteral("KalaID"), optional(named));
        if (write != QStringLiteral("moved to the row"))
            changed.insert(QStringLiteral("VahedeSanjeshID"), kv(in));
        const auto r = rowkit::RowWriter::update(db(), kLines, kv(line), changed, {}, {});
        error = r.ok ? QString() : r.error;
    }
    QVERIFY2(error.isEmpty() == accepted, qPrintable(error));
    // One text for wrong goods, a wrong unit and missing goods, on all the paths.
    if (!accepted)
        QCOMPARE(error, QStringLiteral("كالا و واحد اين رديف سفارش از آنچه رديف درخواست آن مي دهد نيست"));
    // What the write accepts keeps the invariant; what it refuses left the
    // line as it was.
    const QList<testsupport::Violation> broken = testsupport::brokenInvariant(db(), [] {
        for (const testsupport::Invariant &i : testsupport::orderInvariants())
            if (i.name == QStringLiteral("order-line-goods-of-its-row"))
                return i;
        return testsupport::Invariant{};
    }());
    // Lines that other cases stored past the guards may break the invariant as well, so only
    // violations on this order's lines count.
    for (const testsupport::Violation &v : broken)
        for (int r = 0; r < v.rows.rowCount(); ++r)
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshHaSN = ? AND SefareshID = ?"),
                           {v.rows.value(r, 0), kv(order)})
                         == 0,
                     qPrintable(v.text()));
}

void TestOrderRecords::invoicedLineKept_data()
{
    // A final order's line of 50 (a send-and-receive line receives 50 of B
    // for 10 of A sent), invoice lines against it ("quantity:status"), the
    // order reopened or not; then the line is changed.
    QTest::addColumn<int>("kind");
    // Each text is quantity and status, as for invoiceable; status 6 is a cancelled invoice.
    QTest::addColumn<QStringList>("invoices");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QString>("change"); // "column=value" (B: the other goods), "delete", "supplier", "date"
    QTest::addColumn<bool>("accepted");
    // The split adds up to the same 50 as the single invoice, so the rule has to add up invoices
    // and not look at one of them.
    const QStringList all{QStringLiteral("50:1")}, split{QStringLiteral("30:1"), QStringLiteral("20:4")},
        some{QStringLiteral("10:1")}, cancelled{QStringLiteral("50:6")};
    QTest::newRow("lowered below what invoices took") << int(Plain) << all << true << "Tedad=20" << false;
    QTest::newRow("lowered to what two invoices took") << int(Plain) << split << true << "Tedad=50" << true;
    // 30 + 20 = 50 were taken, so 50 is the least the line may hold and 49.5 is refused.
    QTest::newRow("lowered just below what two invoices took") << int(Plain) << split << true << "Tedad=49.5" << false;
    QTest::newRow("a cancelled invoice takes nothing") << int(Plain) << cancelled << true << "Tedad=20" << true;
    QTest::newRow("raised") << int(Plain) << all << true << "Tedad=55" << true;
    QTest::newRow("its goods changed under an invoice") << int(Plain) << some << true << "KalaID=B" << false;
    QTest::newRow("its goods changed, nothing invoiced") << int(Plain) << QStringList() << true << "KalaID=B" << true;
    QTest::newRow("deleted under an invoice") << int(Plain) << some << true << "delete" << false;
    // The super user may write to a final order, so it is the invoice that stops him and not the
    // status.
    QTest::newRow("the super user lowers a final order's line") << int(Plain) << all << false << "Tedad=20" << false;
    QTest::newRow("send-and-receive: fewer received than invoiced")
        << int(SendReceive) << all << true << "Tedad1=20" << false;
    // Invoices take the goods received, so the quantity sent may fall while the 50 received stay.
    QTest::newRow("send-and-receive: fewer sent") << int(SendReceive) << all << true << "Tedad=5" << true;
    // On such a line the goods received are tied to the invoice and the goods sent are not, as the
    // next row shows.
    QTest::newRow("send-and-receive: other goods received") << int(SendReceive) << some << true << "KalaID1=A" << false;
    QTest::newRow("send-and-receive: other goods sent") << int(SendReceive) << some << true << "KalaID=B" << true;
    // The invoices pay the order's supplier for what was ordered from it.
    QTest::newRow("reopened and another supplier under an invoice")
        << int(Plain) << some << true << "supplier" << false;
    // Even a cancelled invoice still names the supplier, so it holds the supplier in place,
    // although it takes no quantity and does not hold the date.
    QTest::newRow("another supplier under a cancelled invoice")
        << int(Plain) << cancelled << true << "supplier" << false;
    QTest::newRow("another supplier, nothing invoiced") << int(Plain) << QStringList() << true << "supplier" << true;
    QTest::newRow("the super user gives a final order another supplier under an invoice")
        << int(Plain) << some << false << "supplier" << false;
    QTest::newRow("send-and-receive: another supplier under an invoice")
        << int(SendReceive) << all << true << "supplier" << false;
    // An invoice is dated not before its order.
    QTest::newRow("reopened and dated after its invoice") << int(Plain) << some << true << "date" << false;
    QTest::newRow("the super user dates a final order after its invoice")
        << int(Plain) << some << false << "date" << false;
    QTest::newRow("dated again under a cancelled invoice") << int(Plain) << cancelled << true << "date" << true;
}

// Stages a final order with one line and its invoices, opens it again or takes the super user,
// makes one change, and after a refusal compares the line and header with what they were.
void TestOrderRecords::invoicedLineKept()
{
    QFETCH(int, kind);
    QFETCH(QStringList, invoices);
    QFETCH(bool, reopened);
    QFETCH(QString, change);
    QFETCH(bool, accepted);
    const QList<Key> units = keysOf(QStringLiteral("VahedeSanjeshSN"), QStringLiteral("Anbar.aVahedeSanjesh"));
    const Key group = keysOf(QStringLiteral("GorooheKalaSN"), QStringLiteral("Anbar.aGorooheKala")).value(0);
    // Two goods of one group, each with its own unit, so the goods of a line can be changed
    // without leaving what its request row offers.
    const Key a = addGoodsIn(group, units.value(0)), b = addGoodsIn(group, units.value(1));
    Key order, line = next();
    if (kind == SendReceive) {
        const Key master = addOrder(Master, Final);
        order = addOrder(SendReceive, Final, master, addStage(master));
        // 10 of A go out and 50 of B come back; only the 50 is what the invoices below are
        // measured against.
        db().exec(
            QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, VahedeSanjeshID, Tedad, KalaID1,"
                           " VahedeSanjeshID1, Tedad1) VALUES (?, ?, ?, ?, 10, ?, ?, 50)"),
            {kv(line), kv(order), kv(a), unitOf(a), kv(b), unitOf(b)});
    } else {
        // A row of the group alone: the line may take any goods of it.
        order = addOrder(Plain, Final);
        // The row is approved for 100, which lets the line be raised from 50 to 55 without meeting
        // the over-order rule.
        db().exec(QStringLiteral(
                      "INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaID, VahedeSanjeshID, Tedad)"
                      " VALUES (?, ?, ?, ?, ?, 50)"),
                  {kv(line), kv(order), kv(addRowOf("100", group, std::nullopt, std::nullopt)), kv(a), unitOf(a)});
    }
    for (const QString &i : invoices)
        addInvoiceLine(line, i.section(u':', 0, 0).toLatin1().constData(), i.section(u':', 1, 1));
    // A reopened order can be edited by the buyer. Reopening is itself allowed under an invoice,
    // unlike under a purchase permit. For an order left final, the super user makes the change.
    if (reopened) {
        actAs(kBuyer);
        const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
                                                             {kv(order), int(Temporary), int(Final)});
        QVERIFY2(r.ok, qPrintable(r.error));
    } else {
        actAs(kSuper);
    }
    const QStringList columns{QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"),
                              QStringLiteral("KalaID1"), QStringLiteral("Tedad1")};
    // The columns as they stand before the change, to be compared one by one after a refusal.
    const RecordSet before = db().query(
        QStringLiteral("SELECT %1 FROM tSefareshHa WHERE SefareshHaSN = ?").arg(columns.join(u", ")), {kv(line)});
    const QVariant supplier =
        db().scalar(QStringLiteral("SELECT PeymankarID FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)});
    rowkit::RowWriter::Result r;
    if (change == QStringLiteral("delete")) {
        r = rowkit::RowWriter::remove(db(), kLines, kv(line), {});
    } else if (change == QStringLiteral("date")) {
        // Five days after the order and its invoices.
        r = rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("Date"), QStringLiteral("14050120")}},
                                      {{QStringLiteral("Date"), kOrderDate}}, {});
    } else if (change == QStringLiteral("supplier")) {
        // Another supplier that is active for the unit, so the only ground for a refusal is the
        // invoice.
        const QVariant other =
            db().scalar(QStringLiteral("SELECT MIN(PeymankarID) FROM tKelvandarXPeymankar WHERE KelvandarID = ?"
                                       " AND Res2f = 1 AND PeymankarID <> ?"),
                        {kv(kUnit), supplier});
        QVERIFY(!other.isNull());
        r = rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("PeymankarID"), other}},
                                      {{QStringLiteral("PeymankarID"), supplier}}, {});
    } else {
        // A change such as "Tedad=49.5" is split at the equals sign; A and B stand for the two
        // goods, and anything else is read as a decimal.
        const QString column = change.section(u'=', 0, 0), value = change.section(u'=', 1);
        QVariantMap changed;
        if (value == QStringLiteral("A") || value == QStringLiteral("B")) {
            // Other goods come with their unit.
            const Key goods = value == QStringLiteral("A") ? a : b;
            changed.insert(column, kv(goods));
            // The columns ending in 1 belong to the goods received, so the unit changed is the one
            // on the same side as the goods.
            changed.insert(column == QStringLiteral("KalaID1") ? QStringLiteral("VahedeSanjeshID1")
                                                               : QStringLiteral("VahedeSanjeshID"),
                           unitOf(goods));
        } else {
            changed.insert(column, QVariant::fromValue(Decimal::parse(value).value()));
        }
        r = rowkit::RowWriter::update(db(), kLines, kv(line), changed, {}, {});
    }
    QVERIFY2(r.ok == accepted, qPrintable(r.error));
    // The checks below are about what a refusal leaves behind, so an accepted change is finished
    // here.
    if (accepted)
        return;
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(Key::fromVariantOrZero(
                 db().scalar(QStringLiteral("SELECT PeymankarID FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)})),
             Key::fromVariantOrZero(supplier));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Date FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)}).toString(),
             kOrderDate);
    const RecordSet after = db().query(
        QStringLiteral("SELECT %1 FROM tSefareshHa WHERE SefareshHaSN = ?").arg(columns.join(u", ")), {kv(line)});
    QCOMPARE(after.rowCount(), 1);
    // Goods, unit and quantity on either side are untouched, so no part of a refused write stayed.
    for (const QString &column : columns)
        QCOMPARE(after.value(0, column), before.value(0, column));
}

void TestOrderRecords::stageCatalogueWritten()
{
    // The stage catalogue's screen adds, edits and deletes stages under the
    // table's rights alone.
    const rowkit::RowWriter::Target stages{
        QStringLiteral("tMarahelSefaresh"), QStringLiteral("MarahelSefareshSN"), {}, {}, {}, kFraction};
    // The key sent is the fraction alone; the real one is taken from the result below.
    const QVariantMap stage{{QStringLiteral("MarahelSefareshSN"), kv(kFraction)},
                            {QStringLiteral("MarahelSefareshCode"), QStringLiteral("901")},
                            {QStringLiteral("Sharh"), QStringLiteral("رنگ آميزي")},
                            {QStringLiteral("ModatStandard"), 12}};
    // The plain buyer's group has rights on orders, lines and delivery plans but not on this
    // table, so his insert is refused although the row is a valid one.
    actAs(kPlainBuyer);
    QVERIFY(!rowkit::RowWriter::insert(db(), stages, stage).ok);
    actAs(kBuyer);
    const auto added = rowkit::RowWriter::insert(db(), stages, stage);
    QVERIFY2(added.ok, qPrintable(added.error));
    const QVariant key = added.key;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMarahelSefaresh WHERE MarahelSefareshSN = ? AND"
                                  " ModatStandard = 12"),
                   {key}),
             1);
    // The original 12 is the duration just stored, so the edit is made from a current view of the
    // row.
    const auto edited = rowkit::RowWriter::update(db(), stages, key, {{QStringLiteral("ModatStandard"), 15}},
                                                  {{QStringLiteral("ModatStandard"), 12}}, {});
    QVERIFY2(edited.ok, qPrintable(edited.error));
    QCOMPARE(count(QStringLiteral("SELECT ModatStandard FROM tMarahelSefaresh WHERE MarahelSefareshSN = ?"), {key}),
             15);
    // No plan and no order names the new stage, so nothing holds it and it can be deleted.
    const auto removed = rowkit::RowWriter::remove(db(), stages, key, {});
    QVERIFY2(removed.ok, qPrintable(removed.error));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMarahelSefaresh WHERE MarahelSefareshSN = ?"), {key}), 0);
}

void TestOrderRecords::lineWritesHoldTheOrder_data()
{
    // A temporary order with one line; the first workstation writes and
    // holds its transaction while the second writes (on SQLite the two
    // writes follow each other).
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondDone");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    // The order may not become final without a line. The second writer therefore has to see the
    // deletion, and the order stays temporary with no lines.
    QTest::newRow("the only line deleted while the order is made final") << "delete the line"
                                                                         << "final" << false << int(Temporary) << 0;
    // The late line meets an order that has just become final, so the one line it had is all it
    // keeps.
    QTest::newRow("made final while a line is added") << "final"
                                                      << "add a line" << false << int(Final) << 1;
    // Both succeed, as the order is still open when the line comes and has two lines when it is
    // made final.
    QTest::newRow("a line added while the order is made final") << "add a line"
                                                                << "final" << true << int(Final) << 2;
    // The order does not pass through a state that is forbidden: while it is temporary it may be
    // empty.
    QTest::newRow("a line deleted while another is added") << "delete the line"
                                                           << "add a line" << true << int(Temporary) << 1;
}

// Two writes of the same buyer from two connections on one order. What counts is the status and
// the number of lines at the end, which show whether the second judged the order as the first had
// left it.
void TestOrderRecords::lineWritesHoldTheOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondDone);
    QFETCH(int, status);
    QFETCH(int, lines);
    const Key order = addOrder();
    const Key line = addLine(order, addRequestRow("100"), "5");
    // A row of its own for the added line, so the two writes meet at the order and not at a
    // request row.
    const Key row = addRequestRow("100");
    // Works on whichever connection it is given and sets the session there first. It returns the
    // refusal, or an empty text when written.
    const auto write = [&](Database &d, const QString &what) {
        d.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
        if (what == QStringLiteral("final")) {
            const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
                                                                 {kv(order), int(Final), int(Temporary)});
            return r.ok ? QString() : r.error;
        }
        if (what == QStringLiteral("delete the line")) {
            const auto r = rowkit::RowWriter::remove(d, kLines, kv(line), {});
            return r.ok ? QString() : r.error;
        }
        return writeLine(d,
                         {{QStringLiteral("SefareshID"), kv(order)},
                          {QStringLiteral("DarkhastHaID"), kv(row)},
                          {QStringLiteral("Tedad"), dv("3")}});
    };
    const auto told = testsupport::writeBeside(db(), m_db->server(), write, first, second);
    QVERIFY2(told.first.isEmpty(), qPrintable(told.first));
    QVERIFY2(told.second.isEmpty() == secondDone, qPrintable(told.second));
    // A final order with 0 lines would be the sign that the two had passed each other by.
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)}), status);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ?"), {kv(order)}), lines);
}

void TestOrderRecords::finalOrderKeepsALine_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("deleted");
    // The super user may edit a final order, but he may not empty it: such an order needs a line
    // to be made final and keeps at least one.
    QTest::newRow("the super user deletes a final order's last line") << int(Final) << 1 << kSuper << false;
    QTest::newRow("the super user deletes one of a final order's lines") << int(Final) << 2 << kSuper << true;
    QTest::newRow("a temporary order's last line") << int(Temporary) << 1 << kBuyer << true;
}

// Stores the order at its status with the number of lines asked for and deletes the one added
// last.
void TestOrderRecords::finalOrderKeepsALine()
{
    QFETCH(int, status);
    QFETCH(int, lines);
    QFETCH(int, user);
    QFETCH(bool, deleted);
    const Key order = addOrder(Plain, status);
    Key line;
    // Each line gets a request row of its own, and `line` ends up holding the last of them.
    for (int i = 0; i < lines; ++i)
        line = addLine(order, addRequestRow("10"), "5");
    actAs(user);
    const auto r = rowkit::RowWriter::remove(db(), kLines, kv(line), {});
    QVERIFY2(r.ok == deleted, qPrintable(r.error));
    // The count shows that exactly the one line went, or none after a refusal.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ?"), {kv(order)}),
             deleted ? lines - 1 : lines);
}

void TestOrderRecords::invoiceTakesWhatIsLeft_data()
{
    // An order line of 10, what other invoices took of it ("quantity:status"),
    // and a line of a temporary purchase invoice: a new one of a quantity,
    // or one of 2 already on it changed ("own:quantity").
    QTest::addColumn<int>("kind");
    // The status and the kind are there for the last two rows: only lines of final orders that are
    // not masters can be invoiced.
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("refusal"); // empty: written
    // The three refusals, compared word for word: nothing left on the line, a line that may not be
    // invoiced here, and a quantity that is not above zero.
    const QString whole = QStringLiteral("همه اين رديف سفارش فاكتور شده است");
    const QString notOffered = QStringLiteral("اين رديف سفارش از سفارشهاي نهايي اين كلوندار و تامين كننده فاكتور نيست");
    const QString nothing = QStringLiteral("مقدار رديف فاكتور بايد بيشتر از صفر باشد");
    const int p = Plain, f = Final;
    QTest::newRow("another invoice took it whole")
        << p << f << QStringList{QStringLiteral("10:1")} << "new:10" << whole;
    QTest::newRow("two invoices took it whole")
        << p << f << QStringList{QStringLiteral("4:1"), QStringLiteral("6:4")} << "new:1" << whole;
    QTest::newRow("a cancelled invoice took it")
        << p << f << QStringList{QStringLiteral("10:6")} << "new:10" << QString();
    QTest::newRow("what is left") << p << f << QStringList{QStringLiteral("4:1")} << "new:6" << QString();
    // 4 of the 10 are taken, so 6 are left, and 8 is still accepted: the rule asks whether
    // anything is left, not whether the quantity fits.
    QTest::newRow("the line that takes the rest may be raised beyond it")
        << p << f << QStringList{QStringLiteral("4:1")} << "new:8" << QString();
    // 4 + 8 = 12 is more than the 10 ordered, so nothing is left and even a quantity of 1 is
    // refused.
    QTest::newRow("nothing left after a line raised beyond it")
        << p << f << QStringList{QStringLiteral("4:1"), QStringLiteral("8:1")} << "new:1" << whole;
    // The others took all 10, so the 2 already on this invoice may not grow to 3. The next row
    // shows that they may shrink to 1.
    QTest::newRow("raised while the others took it whole")
        << p << f << QStringList{QStringLiteral("10:1")} << "own:3" << whole;
    QTest::newRow("lowered while the others took it whole")
        << p << f << QStringList{QStringLiteral("10:1")} << "own:1" << QString();
    QTest::newRow("a quantity of 0") << p << f << QStringList() << "new:0" << nothing;
    QTest::newRow("a line of a temporary order") << p << int(Temporary) << QStringList() << "new:1" << notOffered;
    QTest::newRow("a line of a master") << int(Master) << f << QStringList() << "new:1" << notOffered;
}

// Stores the order line and what others took of it, makes a purchase invoice of the order's
// supplier, and then writes one line on it, a new one or a change to its own.
void TestOrderRecords::invoiceTakesWhatIsLeft()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QStringList, others);
    QFETCH(QString, write);
    QFETCH(QString, refusal);
    const Key order = addOrder(kind, status);
    // The request row is approved for 100, far above the 10 ordered, so the request side has no
    // say in these results.
    const Key line = addLine(order, addRequestRow("100"), "10");
    for (const QString &i : others)
        addInvoiceLine(line, i.section(u':', 0, 0).toLatin1().constData(), i.section(u':', 1, 1));
    const Key invoice = addPurchaseInvoice(m_supplier);
    // Reads the quantity behind the colon; the part before it chooses between a new line and the
    // invoice's own.
    const Decimal quantity = Decimal::parse(write.section(u':', 1)).value();
    QString error;
    if (write.startsWith(u"own")) {
        // The invoice's own line of 2 is stored by plain SQL, because with the others having taken
        // everything the guard would not let it in.
        const Key own = next();
        db().exec(
            QStringLiteral(
                "INSERT INTO tFactorHa (FactorHaSN, FactorID, SefareshHaID, KalaID, VahedeSanjeshID, Tedad, res2f,"
                " GheymateVahed, NoeAmaliatID) VALUES (?, ?, ?, ?, ?, 2, '1', 2000, ?)"),
            {kv(own), kv(invoice), kv(line), kv(m_goods), unitOf(m_goods),
             db().scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"))});
        // No original values are sent, so the change is judged only by what the others have taken.
        const auto r =
            rowkit::RowWriter::update(db(), {QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), {}, {}, {}, {}},
                                      kv(own), {{QStringLiteral("Tedad"), QVariant::fromValue(quantity)}}, {}, {});
        error = r.ok ? QString() : r.error;
    } else {
        error = writeInvoiceLine(db(), invoice, line, quantity);
    }
    QCOMPARE(error, refusal);
}

// The quantity left is read before the line is written, so two invoices at once could each find
// the 10 free if neither waited for the other.
void TestOrderRecords::twoInvoicesOnOneLine()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time: invoiceTakesWhatIsLeft judges the writes one after the other");
    // Two invoices each take the whole of an order line of 10 at once: the
    // second waits for the first and finds nothing left.
    const Key line = addLine(addOrder(Plain, Final), addRequestRow("100"), "10");
    // Both invoices exist before the race starts, and both are of the order's own supplier, so
    // each could take the line if it were alone.
    const Key first = addPurchaseInvoice(m_supplier), second = addPurchaseInvoice(m_supplier);
    QString firstTold;
    // The first line is written and its transaction held while the second is tried from another
    // connection. The answer of the first is carried out in firstTold, since only that of the
    // second is returned.
    const QString told = testsupport::writeWhileHeld(
        db(), m_db->server(),
        [&](Database &d) {
            d.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
            firstTold = writeInvoiceLine(d, first, line, dec("10"));
        },
        [&](Database &w) {
            w.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
            return writeInvoiceLine(w, second, line, dec("10"));
        });
    // The first writer has to succeed, or the refusal of the second would have another cause.
    QVERIFY2(firstTold.isEmpty(), qPrintable(firstTold));
    QCOMPARE(told, QStringLiteral("همه اين رديف سفارش فاكتور شده است"));
    // Only one of the two lines was stored: 10 and not 20 were taken of the order line.
    QCOMPARE(Decimal::fromVariantOrZero(
                 db().scalar(QStringLiteral("SELECT SUM(Tedad) FROM tFactorHa WHERE SefareshHaID = ?"), {kv(line)})),
             dec("10"));
}

QTEST_GUILESS_MAIN(TestOrderRecords)
#include "tst_orderrecords.moc"
