// Order records below the screens: the over-order rule of request rows (on
// the checks a save shows, through a data view's writes and through the line
// insert), the header checks of a save, status moves by rights and shown
// status, the write guard of a final order, the group insert, the delivery
// plan copied from the request row, the purchase permits, the delete rules,
// the invoiceable lines with what is left of them, the weight of a bottle
// or cap by its structure, order numbers per unit, and two buyers at once.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/neighbours/DemoRows.h"
#include "orders/GroupInsert.h"
#include "orders/OrderRules.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace orders;

namespace {

QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
QVariant kv(Key k) { return QVariant::fromValue(k); }
Decimal dec(const char *text) { return Decimal::parse(QString::fromLatin1(text)).value(); }
QVariant dv(const char *text) { return QVariant::fromValue(dec(text)); }
QVariant null() { return QVariant(QMetaType::fromType<QString>()); }

const Key kFraction = Key::parse(u"0.998").value();
const Key kUnit = Key::parse(u"1.101").value();
const Key kOtherUnit = Key::parse(u"2.101").value();
constexpr int kCompany = 23;
constexpr int kSuper = 55, kBuyer = 104;
// A member of a group of this test's own: all rights on order headers and
// lines, none of the order items.
constexpr int kPlainBuyer = 107;
const QString kRequestDate = QStringLiteral("14050110");
const QString kOrderDate = QStringLiteral("14050115");

const rowkit::RowWriter::Target kHeaders{QStringLiteral("tSefaresh"), QStringLiteral("SefareshSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kLines{QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaSN"), {}, {}, {}, {}};
const rowkit::RowWriter::Target kPlans{QStringLiteral("tZamanBandieErsal"), QStringLiteral("ZamanBandieErsalSN"),
                                       {}, {}, {}, {}};
const rowkit::RowWriter::Target kStagePlans{QStringLiteral("tSefareshXMarahel"), QStringLiteral("SefareshXMarahelSN"),
                                            {}, {}, {}, {}};

} // namespace

class TestOrderRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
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

private:
    Database &db() { return m_db->main(); }
    void actAs(int user) { db().setSession(Session{user, kCompany, Key::parse(u"1.111").value()}); }
    Key next() { return Key::compose(++m_serial, kFraction); }
    // An approved purchase request row of the given approved quantity.
    Key addRequestRow(const char *approved, const QString &date = kRequestDate);
    // An order stored past the guards.
    Key addOrder(int kind = Plain, int status = Temporary, std::optional<Key> master = {},
                 std::optional<Key> stage = {}, Key unit = kUnit);
    Key addLine(Key order, std::optional<Key> requestRow, const char *quantity);
    Key addStage(Key master);
    Key addInvoiceLine(Key line, const char *quantity, const QString &status);
    Key addGoods(const QString &type);
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    std::unique_ptr<testsupport::TestDb> m_db;
    qint64 m_serial = 0;
    qint64 m_code = 990000;
    Key m_supplier, m_goods;
};

void TestOrderRecords::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // The plain buyer's own group at the central unit.
    demo::insert(db(), QStringLiteral("Common.uUserGroup"),
                 {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
                  QStringLiteral("Sharh")},
                 {demo::key(9801, 111), demo::key(1, 111), 9801, QStringLiteral("test")});
    demo::insert(db(), QStringLiteral("Common.uSystemLocationGroup"),
                 {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID")},
                 {demo::key(9801, 111), demo::key(1, 111), demo::key(9801, 111)});
    demo::insert(db(), QStringLiteral("Common.uGroupUser"),
                 {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                  QStringLiteral("UserID")},
                 {demo::key(9801, 111), demo::key(1, 111), demo::key(9801, 111), kPlainBuyer});
    int serial = 98000;
    for (const char *item : {"tSefaresh", "tSefareshHa", "tZamanBandieErsal"}) {
        const int no = db().scalar(QStringLiteral("SELECT AccessNO FROM Common.uAccess WHERE Name = ?"),
                                   {QString::fromLatin1(item)})
                           .toInt();
        QVERIFY(no > 0);
        demo::insertGroupRight(db(), ++serial, 9801, no, demo::All);
    }
    m_supplier = db().query(QStringLiteral("SELECT PeymankarSN FROM tPeymankar ORDER BY PeymankarSN LIMIT 1")).key(0, u"PeymankarSN");
    m_goods = addGoods(QStringLiteral("1.101"));
}

Key TestOrderRecords::addGoods(const QString &type)
{
    const Key k = next();
    const RecordSet any = db().query(QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID FROM Anbar.aKala LIMIT 1"));
    db().exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              {kv(k), ++m_code, QStringLiteral("كالاي آزمايشي %1").arg(m_code), any.value(0, u"VahedeSanjeshID"),
               any.value(0, u"GorooheKalaID"), kv(type)});
    return k;
}

Key TestOrderRecords::addRequestRow(const char *approved, const QString &date)
{
    const Key request = next();
    db().exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, Date, DarkhastKonandehID, Vaziat)"
                             " VALUES (?, ?, 1, ?, 101, 4)"),
              {kv(request), 98000000 + m_serial, date});
    const Key row = next();
    db().exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, KalaID, Tedad, TedadTasvib,"
                             " TavaghofeSefaresh) VALUES (?, ?, 1, ?, ?, ?, 0)"),
              {kv(row), kv(request), kv(m_goods), dv(approved), dv(approved)});
    return row;
}

Key TestOrderRecords::addOrder(int kind, int status, std::optional<Key> master, std::optional<Key> stage, Key unit)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, PeymankarID,"
                             " MarjaSefareshID, MarahelSefareshID, NoeSefaresh, Res2f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {kv(k), QStringLiteral("T%1").arg(m_serial), kv(unit), kOrderDate, kv(m_supplier),
               master ? kv(*master) : null(), stage ? kv(*stage) : null(), kind, status});
    return k;
}

Key TestOrderRecords::addLine(Key order, std::optional<Key> requestRow, const char *quantity)
{
    const Key k = next();
    db().exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaID, Tedad)"
                             " VALUES (?, ?, ?, ?, ?)"),
              {kv(k), kv(order), requestRow ? kv(*requestRow) : null(), kv(m_goods), dv(quantity)});
    return k;
}

Key TestOrderRecords::addStage(Key master)
{
    const Key stage = next();
    db().exec(QStringLiteral("INSERT INTO tMarahelSefaresh (MarahelSefareshSN, MarahelSefareshCode, Sharh) VALUES (?, ?, ?)"),
              {kv(stage), QString::number(m_serial), QStringLiteral("مرحله")});
    db().exec(QStringLiteral("INSERT INTO tSefareshXMarahel (SefareshXMarahelSN, SefareshID, MarahelSefareshID, Tartib)"
                             " VALUES (?, ?, ?, 1)"),
              {kv(next()), kv(master), kv(stage)});
    return stage;
}

Key TestOrderRecords::addInvoiceLine(Key line, const char *quantity, const QString &status)
{
    const Key invoice = next();
    db().exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, Date, SaderKonandehID, Res4f) VALUES (?, ?, ?, ?, ?)"),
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
    QTest::addColumn<bool>("underMaster");
    QTest::addColumn<bool>("editOwn");   // the 50 line itself becomes `quantity`
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("passes");
    for (const char *path : {"data view", "line insert"}) {
        const auto row = [&](const char *name, bool master, bool own, const char *q, bool passes) {
            QTest::addRow("%s: %s", path, name) << QString::fromLatin1(path) << master << own << QString::fromLatin1(q)
                                                << passes;
        };
        row("60 makes exactly 110", false, false, "60", true);
        row("60.5 is over", false, false, "60.5", false);
        row("under a master, 60.5 is still over", true, false, "60.5", false);
        row("under a master, 60 passes", true, false, "60", true);
    }
    // Editing a line leaves it out of what is already ordered.
    QTest::addRow("data view: own line of 50 becomes 105") << QStringLiteral("data view") << false << true
                                                            << QStringLiteral("105") << true;
    QTest::addRow("data view: own line of 50 becomes 110.5") << QStringLiteral("data view") << false << true
                                                              << QStringLiteral("110.5") << false;
}

void TestOrderRecords::overOrder()
{
    QFETCH(QString, path);
    QFETCH(bool, underMaster);
    QFETCH(bool, editOwn);
    QFETCH(QString, quantity);
    QFETCH(bool, passes);
    const Key row = addRequestRow("100");
    const Key elsewhere = addLine(addOrder(), row, "50");
    Key order;
    if (underMaster) {
        const Key master = addOrder(Master);
        order = addOrder(Plain, Temporary, master, addStage(master));
    } else {
        order = editOwn ? Key() : addOrder();
    }
    const Decimal q = Decimal::parse(quantity).value();

    // What the save of the line shows.
    const QStringList shown = lineRefusals(db(), {kOrderDate, QStringLiteral("14061229"), underMaster, row,
                                                  editOwn ? kv(elsewhere) : QVariant(), q});
    QCOMPARE(shown.isEmpty(), passes);
    if (!passes)
        QVERIFY(shown.first().endsWith(QStringLiteral("حداكثر سفارش ممكن : 60")) || editOwn);

    actAs(kBuyer);
    QString error;
    if (editOwn) {
        const auto w = rowkit::RowWriter::update(db(), kLines, kv(elsewhere),
                                                 {{QStringLiteral("Tedad"), QVariant::fromValue(q)}},
                                                 {{QStringLiteral("Tedad"), dv("50")}}, {});
        error = w.ok ? QString() : w.error;
    } else if (path == QStringLiteral("data view")) {
        const auto w = rowkit::RowWriter::insert(db(), kLines,
                                                 {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                                  {QStringLiteral("SefareshID"), kv(order)},
                                                  {QStringLiteral("DarkhastHaID"), kv(row)},
                                                  {QStringLiteral("Tedad"), QVariant::fromValue(q)}});
        error = w.ok ? QString() : w.error;
    } else {
        const ProcedureResult r = Procedures::call(
            db(), QStringLiteral("tSefareshHa_Insert"),
            {{QStringLiteral("SefareshHaSN"), kv(kFraction)}, {QStringLiteral("SefareshID"), kv(order)},
             {QStringLiteral("DarkhastHaID"), kv(row)}, {QStringLiteral("Tedad"), QVariant::fromValue(q)},
             {QStringLiteral("UserID"), kBuyer}});
        error = r.ok ? QString() : r.error;
    }
    QVERIFY2(error.isEmpty() == passes, qPrintable(error));
    if (!passes && !editOwn)
        QVERIFY2(error.contains(QStringLiteral("حداكثر سفارش ممكن : 60")), qPrintable(error));
    const Decimal total = Decimal::fromVariantOrZero(
        db().scalar(QStringLiteral("SELECT SUM(Tedad) FROM tSefareshHa WHERE DarkhastHaID = ?"), {kv(row)}));
    QCOMPARE(total, passes ? (editOwn ? q : q + dec("50")) : dec("50"));
}

void TestOrderRecords::headerChecks_data()
{
    QTest::addColumn<bool>("linesShown");
    QTest::addColumn<bool>("lineFromRequest");   // the saved line refers to a request row
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("stage");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("shown");
    const QString removeLines = QStringLiteral(" ابتدا کل رديفهاي سفارش حذف شود.");
    const QString both = QStringLiteral("هر دو سفارش مرجع و مرحله سفارش بايد انتخاب شود");
    const QString beforeRequest = QStringLiteral(" تاريخ سفارش قبل از تاريخ درخواست ميباشد.");
    QTest::newRow("no lines, nothing chosen") << false << false << false << false << kOrderDate << QStringList();
    QTest::newRow("lines from requests") << true << true << false << false << kOrderDate << QStringList();
    QTest::newRow("lines from requests, same day") << true << true << false << false << kRequestDate << QStringList();
    QTest::newRow("lines from requests, before the request") << true << true << false << false
                                                             << QStringLiteral("14050109") << QStringList{beforeRequest};
    QTest::newRow("lines from requests, master and stage") << true << true << true << true << kOrderDate
                                                           << QStringList{removeLines};
    QTest::newRow("free lines, master and stage") << true << false << true << true << kOrderDate << QStringList();
    QTest::newRow("free lines, master only: two messages") << true << false << true << false << kOrderDate
                                                           << QStringList{removeLines, both};
    QTest::newRow("requests, stage only, too early: three messages")
        << true << true << false << true << QStringLiteral("14050101") << QStringList{removeLines, both, beforeRequest};
    QTest::newRow("no lines shown, stage only") << false << true << false << true << kOrderDate << QStringList{both};
}

void TestOrderRecords::headerChecks()
{
    QFETCH(bool, linesShown);
    QFETCH(bool, lineFromRequest);
    QFETCH(bool, master);
    QFETCH(bool, stage);
    QFETCH(QString, date);
    QFETCH(QStringList, shown);
    const Key order = addOrder();
    addLine(order, lineFromRequest ? std::optional<Key>(addRequestRow("10")) : std::nullopt, "1");
    QCOMPARE(headerRefusals(db(), {kv(order), date, master, stage, linesShown}), shown);
}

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
    QTest::newRow("under a master, no request row") << kOrderDate << true << false << QStringList();
    QTest::newRow("under a master, before the request") << QStringLiteral("14050109") << true << true << QStringList();
    QTest::newRow("after today, no request row") << QStringLiteral("14070101") << false << false
                                                 << QStringList{later, byRequest};
}

void TestOrderRecords::lineChecks()
{
    QFETCH(QString, orderDate);
    QFETCH(bool, underMaster);
    QFETCH(bool, withRequest);
    QFETCH(QStringList, shown);
    const std::optional<Key> row = withRequest ? std::optional<Key>(addRequestRow("10")) : std::nullopt;
    QCOMPARE(lineRefusals(db(), {orderDate, QStringLiteral("14061229"), underMaster, row, QVariant(), dec("1")}), shown);
}

void TestOrderRecords::statusMoves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("shownStatus");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<bool>("moves");
    struct Case {
        const char *name;
        int kind, from, to, shown, user;
        bool withLine, moves;
    };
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
    const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_Change_Vaziyat_Sefaresh"),
                                                         {kv(order), to, shownStatus});
    QVERIFY2(r.ok == moves, qPrintable(r.error));
    QCOMPARE(count(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {kv(order)}), moves ? to : from);
    if (!withLine)
        QCOMPARE(r.error, QStringLiteral("اين سفارش بايد رديف داشته باشد"));
}

void TestOrderRecords::finalOrderGuard_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("written");
    for (const int status : {1, 4, 2}) {
        for (const int user : {kBuyer, kSuper}) {
            const bool open = status == 1 || user == kSuper;
            for (const char *write : {"header", "new line", "line", "plan", "stage plan"})
                QTest::addRow("status %d, user %d, %s", status, user, write)
                    << status << user << QString::fromLatin1(write) << (open || qstrcmp(write, "stage plan") == 0);
        }
    }
    // No write moves the status: the status buttons do.
    QTest::newRow("status by a data view") << 1 << kSuper << QStringLiteral("status") << false;
    QTest::newRow("a confirmer of requests") << 1 << 102 << QStringLiteral("header") << false;
}

void TestOrderRecords::finalOrderGuard()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, write);
    QFETCH(bool, written);
    const Key order = addOrder(write == QStringLiteral("stage plan") ? Master : Plain, status);
    const Key line = addLine(order, addRequestRow("10"), "5");
    const Key plan = next();
    db().exec(QStringLiteral("INSERT INTO tZamanBandieErsal (ZamanBandieErsalSN, SefareshHaID, fDate, tDate, Meghdar)"
                             " VALUES (?, ?, '14050120', '14050120', 5)"),
              {kv(plan), kv(line)});
    actAs(user);
    rowkit::RowWriter::Result r;
    if (write == QStringLiteral("header"))
        r = rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("MamooreKharidName"), QStringLiteral("x")}},
                                      {{QStringLiteral("MamooreKharidName"), null()}}, {});
    else if (write == QStringLiteral("status"))
        r = rowkit::RowWriter::update(db(), kHeaders, kv(order), {{QStringLiteral("Res2f"), 4}},
                                      {{QStringLiteral("Res2f"), 1}}, {});
    else if (write == QStringLiteral("new line"))
        r = rowkit::RowWriter::insert(db(), kLines,
                                      {{QStringLiteral("SefareshHaSN"), kv(kFraction)}, {QStringLiteral("SefareshID"), kv(order)},
                                       {QStringLiteral("DarkhastHaID"), kv(addRequestRow("10"))},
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
                                       {QStringLiteral("SefareshID"), kv(order)}, {QStringLiteral("Tartib"), 2}});
    QVERIFY2(r.ok == written, qPrintable(r.error));
}

void TestOrderRecords::groupInsert()
{
    actAs(kBuyer);
    const Key a = addRequestRow("10"), b = addRequestRow("10");
    const Key order = addOrder();
    const PickedRow ok{a, m_goods, QStringLiteral("كالا"), std::nullopt, dec("11"), QStringLiteral("شرح")};
    const PickedRow over{b, m_goods, QStringLiteral("كالا"), std::nullopt, dec("11.5"), QString()};

    // Refused until the order is saved.
    QVERIFY(!insertLines(db(), kv(kFraction), kFraction, {ok}).isEmpty());
    // All or nothing: the second row is over its limit.
    const QString refused = insertLines(db(), kv(order), kFraction, {ok, over});
    QVERIFY(refused.contains(QStringLiteral("حداكثر سفارش ممكن : 11")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ?"), {kv(order)}), 0);
    // Both within their limits; nothing ticked changes nothing.
    QVERIFY(insertLines(db(), kv(order), kFraction, {}).isEmpty());
    QCOMPARE(insertLines(db(), kv(order), kFraction, {ok, {b, m_goods, QString(), std::nullopt, dec("3"), QString()}}),
             QString());
    const RecordSet lines = db().query(QStringLiteral("SELECT Res1f, Res3f, Res5f, Tedad FROM tSefareshHa"
                                                      " WHERE SefareshID = ? AND DarkhastHaID = ?"),
                                       {kv(order), kv(a)});
    QCOMPARE(lines.rowCount(), 1);
    QCOMPARE(lines.text(0, u"Res1f"), QStringLiteral("شرح"));
    QVERIFY(lines.text(0, u"Res3f").startsWith(QStringLiteral("104_")));
    QCOMPARE(lines.text(0, u"Res5f"), orders::today(db()));
    // A final order takes no more lines.
    const Key final = addOrder(Plain, Final);
    QVERIFY(!insertLines(db(), kv(final), kFraction, {{addRequestRow("5"), {}, {}, {}, dec("1"), {}}}).isEmpty());
}

void TestOrderRecords::planCopy()
{
    actAs(kBuyer);
    const Key row = addRequestRow("10");
    const Key anbar = db().query(QStringLiteral("SELECT AnbarSN FROM vw_aAnbar LIMIT 1")).key(0, u"AnbarSN");
    for (const auto &[date, quantity] : {std::pair{"14050201", "4"}, std::pair{"14050301", "6"}})
        db().exec(QStringLiteral("INSERT INTO tDarkhastHaHaml (DarkhastHaHamlSN, DarkhastHaID, HamlDate, HamlTedad, AnbarID)"
                                 " VALUES (?, ?, ?, ?, ?)"),
                  {kv(next()), kv(row), QString::fromLatin1(date), dv(quantity), kv(anbar)});
    const Key order = addOrder();
    const Key line = addLine(order, row, "10");
    const auto copy = [&](Key l) {
        return Procedures::callPositional(db(), QStringLiteral("_sp_Darj_DarkhastHamlInSefareshErsal"), {kv(l), kBuyer});
    };
    const ProcedureResult first = copy(line);
    QVERIFY2(first.ok, qPrintable(first.error));
    const RecordSet plan = db().query(QStringLiteral("SELECT fDate, tDate, Meghdar, AnbarID FROM tZamanBandieErsal"
                                                     " WHERE SefareshHaID = ? ORDER BY fDate"),
                                      {kv(line)});
    QCOMPARE(plan.rowCount(), 2);
    QCOMPARE(plan.text(1, u"fDate"), QStringLiteral("14050301"));
    QCOMPARE(plan.text(1, u"tDate"), QStringLiteral("14050301"));
    QCOMPARE(plan.decimal(1, u"Meghdar"), dec("6"));
    QCOMPARE(plan.key(1, u"AnbarID"), anbar);
    // Again, and on a line without a request row: refused, nothing added.
    QVERIFY(!copy(line).ok);
    const Key master = addOrder(Master);
    const Key free = addLine(addOrder(Plain, Temporary, master, addStage(master)), std::nullopt, "3");
    QVERIFY(!copy(free).ok);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tZamanBandieErsal WHERE SefareshHaID IN (?, ?)"), {kv(line), kv(free)}),
             2);
}

void TestOrderRecords::purchasePermits_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("again");
    QTest::addColumn<bool>("registered");
    QTest::newRow("final order") << 4 << kBuyer << false << true;
    QTest::newRow("temporary order") << 1 << kBuyer << false << false;
    QTest::newRow("second call") << 4 << kBuyer << true << false;
    QTest::newRow("without the item") << 4 << kPlainBuyer << false << false;
}

void TestOrderRecords::purchasePermits()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, again);
    QFETCH(bool, registered);
    const Key order = addOrder(Plain, status);
    const Key a = addLine(order, addRequestRow("10"), "7");
    addLine(order, addRequestRow("10"), "3");
    actAs(user);
    const auto call = [&] {
        return Procedures::callPositional(db(), QStringLiteral("_sp_Darj_SefareshInMojavezKharid_BaranamehRizi"),
                                          {kv(order), user});
    };
    if (again)
        QVERIFY(call().ok);
    const ProcedureResult r = call();
    QVERIFY2(r.ok == registered, qPrintable(r.error));
    const int plans = count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aBarnameh WHERE SefareshID = ?"), {kv(order)});
    QCOMPARE(plans, registered || again ? 1 : 0);
    const RecordSet rows = db().query(QStringLiteral("SELECT r.Tedad, r.KalaID, b.PeymankarID FROM Anbar.aRadifeBarnameh r"
                                                     " INNER JOIN Anbar.aBarnameh b ON b.BarnamehSN = r.BarnamehID"
                                                     " WHERE r.SefareshHaID = ?"),
                                      {kv(a)});
    QCOMPARE(rows.rowCount(), plans);
    if (plans) {
        QCOMPARE(rows.decimal(0, u"Tedad"), dec("7"));
        QCOMPARE(rows.key(0, u"KalaID"), m_goods);
        QCOMPARE(rows.key(0, u"PeymankarID"), m_supplier);
    }
}

void TestOrderRecords::deleteRules_data()
{
    QTest::addColumn<QString>("namedBy");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("nothing: lines and plans go with it") << QString() << true;
    QTest::newRow("an invoice line") << QStringLiteral("invoice") << false;
    QTest::newRow("purchase permits") << QStringLiteral("permits") << false;
    QTest::newRow("an order under it") << QStringLiteral("master") << false;
}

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
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshHaSN = ?"), {kv(line)}), deleted ? 0 : 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tZamanBandieErsal WHERE SefareshHaID = ?"), {kv(line)}),
             deleted ? 0 : 1);
    if (!deleted) {
        // Nor does its line go alone, where an invoice or permit names it.
        const auto l = rowkit::RowWriter::remove(db(), kLines, kv(line), {});
        QCOMPARE(l.ok, namedBy == QStringLiteral("master"));
    }
}

void TestOrderRecords::invoiceable_data()
{
    // A final order line of 10 and invoice lines against it.
    QTest::addColumn<QStringList>("invoices");   // "quantity:status"
    QTest::addColumn<int>("orderStatus");
    QTest::addColumn<QString>("left");           // empty: not listed
    QTest::newRow("no invoice") << QStringList() << 4 << QStringLiteral("10");
    QTest::newRow("a cancelled invoice counts for nothing") << QStringList{QStringLiteral("10:6")} << 4 << QStringLiteral("10");
    QTest::newRow("partly invoiced") << QStringList{QStringLiteral("2.5:1"), QStringLiteral("3:4")} << 4
                                     << QStringLiteral("4.5");
    QTest::newRow("fully invoiced") << QStringList{QStringLiteral("4:1"), QStringLiteral("6:4")} << 4 << QString();
    QTest::newRow("temporary order") << QStringList() << 1 << QString();
}

void TestOrderRecords::invoiceable()
{
    QFETCH(QStringList, invoices);
    QFETCH(int, orderStatus);
    QFETCH(QString, left);
    // A supplier of its own, with one final price list in force on the order
    // date (net price 1000 - 50 + 9% of 1000 = 1040) and a later one.
    const Key supplier = next();
    db().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, KelvandarID) VALUES (?, ?, ?, ?)"),
              {kv(supplier), 98000 + int(m_serial), QStringLiteral("تامين كننده آزمايشي %1").arg(m_serial), kv(kUnit)});
    for (const auto &[from, to, price] :
         {std::tuple{"14050101", "14050131", "1000"}, std::tuple{"14050201", "14051229", "2000"}}) {
        const Key list = next();
        db().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, Vaziyat)"
                                 " VALUES (?, ?, ?, ?, ?, 2)"),
                  {kv(list), 9800000 + m_serial, kv(supplier), QString::fromLatin1(from), QString::fromLatin1(to)});
        db().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, Discount, VatPercent)"
                                 " VALUES (?, ?, ?, ?, 50, 9)"),
                  {kv(next()), kv(list), kv(m_goods), dv(price)});
    }
    const Key order = addOrder(Plain, orderStatus);
    db().exec(QStringLiteral("UPDATE tSefaresh SET PeymankarID = ? WHERE SefareshSN = ?"), {kv(supplier), kv(order)});
    const Key line = addLine(order, addRequestRow("10"), "10");
    for (const QString &i : invoices)
        addInvoiceLine(line, i.section(u':', 0, 0).toLatin1().constData(), i.section(u':', 1, 1));
    actAs(kBuyer);
    for (const QString &invoiceDate : {QString(), QStringLiteral("14050210")}) {
        const ProcedureResult r = Procedures::callPositional(
            db(), QStringLiteral("_sp_GhabeleFactor"),
            {kv(kUnit), 0, QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
             kv(supplier), invoiceDate});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows.rowCount(), left.isEmpty() ? 0 : 1);
        if (left.isEmpty())
            continue;
        QCOMPARE(r.rows.key(0, u"SefareshHaSN"), line);
        QCOMPARE(r.rows.key(0, u"KalaID"), m_goods);
        QCOMPARE(r.rows.decimal(0, u"Mandeh"), Decimal::parse(left).value());
        QCOMPARE(r.rows.decimal(0, u"FeeSefaresh"), dec("1040"));
        QCOMPARE(r.rows.value(0, u"FeeFactor").isNull(), invoiceDate.isEmpty());
        if (!invoiceDate.isEmpty())
            QCOMPARE(r.rows.decimal(0, u"FeeFactor"), dec("2130"));
    }
}

void TestOrderRecords::structureWeight_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("versions");   // "date:status:weight"
    QTest::addColumn<QString>("weight");          // at 14050615; empty: left untouched
    QTest::addColumn<QString>("todayWeight");     // the weight today
    QTest::newRow("bottle without structure") << QStringLiteral("7.101") << QStringList() << QStringLiteral("-1")
                                              << QStringLiteral("0");
    QTest::newRow("cap with a temporary version only") << QStringLiteral("8.101")
                                                       << QStringList{QStringLiteral("14050101:1:30")}
                                                       << QStringLiteral("-1") << QStringLiteral("0");
    QTest::newRow("versions either side of the date")
        << QStringLiteral("7.101")
        << QStringList{QStringLiteral("14050101:4:30"), QStringLiteral("14050615:4:32"), QStringLiteral("14050616:4:35")}
        << QStringLiteral("32") << QStringLiteral("35");
    QTest::newRow("another type") << QStringLiteral("1.101") << QStringList{QStringLiteral("14050101:4:30")} << QString()
                                  << QStringLiteral("30");
}

void TestOrderRecords::structureWeight()
{
    QFETCH(QString, type);
    QFETCH(QStringList, versions);
    QFETCH(QString, weight);
    QFETCH(QString, todayWeight);
    const Key goods = addGoods(type);
    int noskheh = 0;
    for (const QString &v : versions)
        db().exec(QStringLiteral("INSERT INTO tSakhtar (SakhtarSN, KalaID, Noskheh, EjraDate, Vazn, Taghrib, Vaziat)"
                                 " VALUES (?, ?, ?, ?, ?, 2, ?)"),
                  {kv(next()), kv(goods), ++noskheh, v.section(u':', 0, 0),
                   QVariant::fromValue(Decimal::parse(v.section(u':', 2, 2)).value()), v.section(u':', 1, 1).toInt()});
    actAs(kBuyer);
    const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_Get_KalaSakhtar"),
                                                         {kv(goods), QStringLiteral("14050615")});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(Key::fromVariant(r.output(u"NoeKalaID")), Key::parse(type));
    if (weight.isEmpty()) {
        QVERIFY(r.output(u"Vazn").isNull());
    } else {
        QCOMPARE(Decimal::fromVariantOrZero(r.output(u"Vazn")), Decimal::parse(weight).value());
        QCOMPARE(r.output(u"Taghrib").isNull(), weight == QStringLiteral("-1"));
    }
    const ProcedureResult t = Procedures::callPositional(db(), QStringLiteral("_sp_Get_VaznKala_FromSakhtar"), {kv(goods)});
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(Decimal::fromVariantOrZero(t.output(u"Vazn")), Decimal::parse(todayWeight).value());
}

void TestOrderRecords::numbers()
{
    actAs(kBuyer);
    const auto save = [&](Key unit, const QString &number, const QString &date) {
        return rowkit::RowWriter::insert(db(), kHeaders,
                                         {{QStringLiteral("SefareshSN"), kv(kFraction)},
                                          {QStringLiteral("SefareshNO"), number},
                                          {QStringLiteral("KelvandarID"), kv(unit)},
                                          {QStringLiteral("Date"), date},
                                          {QStringLiteral("NoeSefaresh"), 0}});
    };
    const auto numberOf = [&](const rowkit::RowWriter::Result &r) {
        return db().scalar(QStringLiteral("SELECT SefareshNO FROM tSefaresh WHERE SefareshSN = ?"), {r.key}).toString();
    };
    const auto first = save(kUnit, QString(), QStringLiteral("14080110"));
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(numberOf(first), QStringLiteral("1080001"));
    // A typed number is kept, and does not move the series.
    const auto typed = save(kUnit, QStringLiteral("55"), QStringLiteral("14080111"));
    QCOMPARE(numberOf(typed), QStringLiteral("55"));
    QCOMPARE(numberOf(save(kUnit, QString(), QStringLiteral("14080112"))), QStringLiteral("1080002"));
    // Another unit runs its own series; the same typed number twice in one
    // unit is refused.
    QCOMPARE(numberOf(save(kOtherUnit, QString(), QStringLiteral("14080112"))), QStringLiteral("1080001"));
    QVERIFY(!save(kUnit, QStringLiteral("55"), QStringLiteral("14080113")).ok);
    QVERIFY(save(kOtherUnit, QStringLiteral("55"), QStringLiteral("14080113")).ok);
}

void TestOrderRecords::twoBuyersAtOnce()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of one request row approved 100: each buyer orders 60 of it on
    // an order of his own, both at once; and each saves an order without a
    // number for the same unit and year.
    constexpr int rounds = 8;
    QList<Key> rows, ordersA, ordersB;
    for (int i = 0; i < rounds; ++i) {
        rows << addRequestRow("100");
        ordersA << addOrder();
        ordersB << addOrder();
    }
    QAtomicInt turn[rounds];
    QAtomicInt refused;
    const auto work = [&](Database &w, int round, QString &error) {
        w.setSession(Session{kBuyer, kCompany, Key::parse(u"1.111").value()});
        const bool first = turn[round].fetchAndAddRelaxed(1) == 0;
        const auto r = rowkit::RowWriter::insert(w, kLines,
                                                 {{QStringLiteral("SefareshHaSN"), kv(kFraction)},
                                                  {QStringLiteral("SefareshID"), kv(first ? ordersA[round] : ordersB[round])},
                                                  {QStringLiteral("DarkhastHaID"), kv(rows[round])},
                                                  {QStringLiteral("Tedad"), dv("60")}});
        if (!r.ok) {
            if (r.error.contains(QStringLiteral("حداكثر سفارش ممكن : 50")))
                refused.fetchAndAddRelaxed(1);
            else
                error = r.error;
        }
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
    QCOMPARE(refused.loadRelaxed(), rounds);
    for (const Key &row : std::as_const(rows))
        QCOMPARE(Decimal::fromVariantOrZero(
                     db().scalar(QStringLiteral("SELECT SUM(Tedad) FROM tSefareshHa WHERE DarkhastHaID = ?"), {kv(row)})),
                 dec("60"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT SefareshNO) FROM tSefaresh WHERE KelvandarID = ? AND Date = ?"),
                   {kv(kUnit), QStringLiteral("14090101")}),
             2 * rounds);
}

QTEST_GUILESS_MAIN(TestOrderRecords)
#include "tst_orderrecords.moc"
