// Purchase requests made from warehouse-request rows and the request-row
// pickers, below the screens, on both engines: the number base of type 5,
// what each picker list offers of a row (requested, ordered, what is left),
// the approval of a type-5 request with its purchase step, and the write
// guard of a purchase row: the warehouse row it takes is one the picker
// offers, and what is left of it is judged under a lock, by two
// workstations at once too.

#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/Workstation.h"

#include "db/Decimal.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/WriteConsents.h"
#include "db/WriteGuards.h"
#include "platform/rowkit/RowWriter.h"
#include "requests/RequestRules.h"
#include "requests/WarehouseRowsTaken.h"

#include <QtTest>

using namespace db;
using namespace requests;
using testsupport::TestDb;

namespace {

QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
QVariant dec(int whole)
{
    return QVariant::fromValue(Decimal::fromWhole(whole));
}
// The key "<serial>.101" of a case's header, and "<serial><row>.101" of its rows.
QString header(int serial)
{
    return QString::number(serial) + QStringLiteral(".101");
}
QString rowOf(int serial, int row)
{
    return QString::number(qint64(serial) * 10 + row) + QStringLiteral(".101");
}

const QString kToday = QStringLiteral("14050110");
constexpr int kApprover = 9001, kStranger = 9002, kDrafter = 9003, kDeliverer = 9004, kCompany = 23;
const QVariant kUnit = k(u"1.101"), kKind = k(u"1.111"), kDep = k(u"1.101");

} // namespace

class TestPurchaseFromRows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void numberBaseOfANewRequest_data();
    void numberBaseOfANewRequest();
    void warehouseRowsOffered_data();
    void warehouseRowsOffered();
    void orderRowsOffered_data();
    void orderRowsOffered();
    void filtersNarrowTheList_data();
    void filtersNarrowTheList();
    void approvalTakesThePurchaseStep();
    void purchaseStepRefusals_data();
    void purchaseStepRefusals();
    void purchaseStepTakesOnlyOpenWarehouseRows_data();
    void purchaseStepTakesOnlyOpenWarehouseRows();
    void rowTakesOnlyWhatThePickerOffers_data();
    void rowTakesOnlyWhatThePickerOffers();
    void moreThanIsLeftNeedsTheUsersAgreement_data();
    void moreThanIsLeftNeedsTheUsersAgreement();
    void twoWorkstationsTakeOneWarehouseRow();
    void warehouseRowWithdrawnWhileTaken_data();
    void warehouseRowWithdrawnWhileTaken();

private:
    // A request header and its rows (approved quantity, requested quantity).
    void request(const QString &sn, qint64 number, int type, int status, const QString &res4f = {}, int drafter = 101);
    void row(const QString &sn, const QString &request, int approved, const QString &source = {}, int requested = -1,
             bool closed = false);
    void orderLine(const QString &sn, const QString &order, const QString &row, int quantity);
    RecordSet list(const QString &procedure, const QVariantList &args);
    // A purchase row of `request` taking `quantity` of `source`, written as
    // the drafting screen's rows view writes it, by `user` on `conn`: the
    // refusal, empty when it was saved.
    QString takeRow(Database &conn, int user, const QString &request, const QString &source, int quantity);
    // The source rows of the refusal cases: one approved warehouse row per
    // case, with the state the case names.
    QString sourceRow(const QString &state);
    // An approved request from the warehouse numbered after `serial` with one
    // open row of 100: the row's key.
    QString openWarehouseRow(int serial);
    std::unique_ptr<TestDb> m_db;
    int m_serial = 0;
    Database *d = nullptr;
};

void TestPurchaseFromRows::request(const QString &sn, qint64 number, int type, int status, const QString &res4f,
                                   int drafter)
{
    d->exec(
        QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                       " DarkhastKonandehID, Vaziat, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {k(sn), number, type, kKind, kDep, kToday, drafter, status, res4f.isEmpty() ? QVariant() : QVariant(res4f)});
}

void TestPurchaseFromRows::row(const QString &sn, const QString &request, int approved, const QString &source,
                               int requested, bool closed)
{
    // The goods of group 11.101 that kind 1.111 carries with the group.
    const QVariant goods =
        d->scalar(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE GorooheKalaID = ?"), {k(u"11.101")});
    d->exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, Tedad,"
                           " TedadTasvib, DarkhastHaID, TavaghofeSefaresh) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?)"),
            {k(sn), k(request), k(u"11.101"), QVariant::fromValue(Key::fromVariantOrZero(goods)),
             dec(requested < 0 ? approved : requested), dec(approved), source.isEmpty() ? QVariant() : k(source),
             closed ? 1 : 0});
}

void TestPurchaseFromRows::orderLine(const QString &sn, const QString &order, const QString &row, int quantity)
{
    if (!d->scalar(QStringLiteral("SELECT 1 FROM tSefaresh WHERE SefareshSN = ?"), {k(order)}).isValid())
        d->exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, KelvandarID, Date) VALUES (?, ?, ?)"),
                {k(order), kUnit, kToday});
    d->exec(
        QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, Tedad) VALUES (?, ?, ?, ?)"),
        {k(sn), k(order), k(row), dec(quantity)});
}

RecordSet TestPurchaseFromRows::list(const QString &procedure, const QVariantList &args)
{
    const ProcedureResult r = Procedures::callPositional(*d, procedure, args);
    if (!r.ok)
        qWarning() << procedure << r.error;
    return r.rows;
}

void TestPurchaseFromRows::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    d = &m_db->main();
    // Every one of them may write requests; their roles decide the rest.
    for (int user : {kApprover, kStranger, kDrafter, kDeliverer})
        testsupport::addAccount(*d, user, {"tDarkhast", "tDarkhastHa"});
    d->setSession(Session{kApprover, kCompany, Key::parse(u"1.111").value()});
    Keys::insert(*d, QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN"),
                 Key::parse(u"0.101").value(),
                 {{QStringLiteral("UserID"), kApprover},
                  {QStringLiteral("DepID"), kDep},
                  {QStringLiteral("TKhadamatID"), kKind},
                  {QStringLiteral("DarkhastType"), 5},
                  {QStringLiteral("Res4f"), kCompany},
                  {QStringLiteral("TasvibKonandeh"), 1}});
    Keys::insert(*d, QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN"),
                 Key::parse(u"0.101").value(),
                 {{QStringLiteral("UserID"), kDrafter},
                  {QStringLiteral("DepID"), kDep},
                  {QStringLiteral("TKhadamatID"), kKind},
                  {QStringLiteral("DarkhastType"), 5},
                  {QStringLiteral("Res4f"), kCompany},
                  {QStringLiteral("DarkhastKonandeh"), 1}});

    // The storekeeper who marks requests from the warehouse of the kind delivered.
    Keys::insert(*d, QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN"),
                 Key::parse(u"0.101").value(),
                 {{QStringLiteral("UserID"), kDeliverer},
                  {QStringLiteral("DepID"), kDep},
                  {QStringLiteral("TKhadamatID"), kKind},
                  {QStringLiteral("DarkhastType"), int(FromWarehouse)},
                  {QStringLiteral("Res4f"), kCompany},
                  {QStringLiteral("res1f"), 1}});

    // Approved warehouse requests: W1 open, W2 delivered.
    request(QStringLiteral("9101.101"), 91010001, FromWarehouse, Approved);
    row(QStringLiteral("91011.101"), QStringLiteral("9101.101"), 100);               // 30 requested, one cancelled
    row(QStringLiteral("91012.101"), QStringLiteral("9101.101"), 100);               // approval lowered to 20
    row(QStringLiteral("91013.101"), QStringLiteral("9101.101"), 100, {}, -1, true); // closed
    row(QStringLiteral("91014.101"), QStringLiteral("9101.101"), 100);               // all of it requested
    row(QStringLiteral("91015.101"), QStringLiteral("9101.101"), 40);                // 10 requested
    request(QStringLiteral("9102.101"), 91020001, FromWarehouse, Approved, QStringLiteral("5"));
    row(QStringLiteral("91021.101"), QStringLiteral("9102.101"), 100);
    request(QStringLiteral("9103.101"), 91030001, FromWarehouse, Confirmed);
    row(QStringLiteral("91031.101"), QStringLiteral("9103.101"), 100);

    // Purchase requests made from those rows.
    request(QStringLiteral("9201.101"), 92010001, PurchaseFromRows, Sent);
    row(QStringLiteral("92011.101"), QStringLiteral("9201.101"), 30, QStringLiteral("91011.101"));
    request(QStringLiteral("9202.101"), 92020001, PurchaseFromRows, Cancelled);
    row(QStringLiteral("92021.101"), QStringLiteral("9202.101"), 50, QStringLiteral("91011.101"));
    request(QStringLiteral("9203.101"), 92030001, PurchaseFromRows, Approved);
    row(QStringLiteral("92031.101"), QStringLiteral("9203.101"), 20, QStringLiteral("91012.101"), 40);
    row(QStringLiteral("92032.101"), QStringLiteral("9203.101"), 100, QStringLiteral("91014.101"));
    // Confirmed, to be approved by the test.
    request(QStringLiteral("9204.101"), 92040001, PurchaseFromRows, Confirmed);
    row(QStringLiteral("92041.101"), QStringLiteral("9204.101"), 10, QStringLiteral("91015.101"));
    // Confirmed, but a row names no source.
    request(QStringLiteral("9205.101"), 92050001, PurchaseFromRows, Confirmed);
    row(QStringLiteral("92051.101"), QStringLiteral("9205.101"), 10);

    // Approved plain purchase requests and their order lines.
    request(QStringLiteral("9301.101"), 93010001, Purchase, Approved);
    row(QStringLiteral("93011.101"), QStringLiteral("9301.101"), 100); // 50 ordered on two orders
    row(QStringLiteral("93012.101"), QStringLiteral("9301.101"), 100, {}, -1, true);
    row(QStringLiteral("93013.101"), QStringLiteral("9301.101"), 100); // all of it ordered
    request(QStringLiteral("9302.101"), 93020001, Purchase, Sent);
    row(QStringLiteral("93021.101"), QStringLiteral("9302.101"), 100);
    orderLine(QStringLiteral("9401.101"), QStringLiteral("9400.101"), QStringLiteral("93011.101"), 20);
    orderLine(QStringLiteral("9402.101"), QStringLiteral("9410.101"), QStringLiteral("93011.101"), 30);
    orderLine(QStringLiteral("9403.101"), QStringLiteral("9410.101"), QStringLiteral("93013.101"), 100);
}

void TestPurchaseFromRows::cleanupTestCase()
{
    m_db.reset();
}

void TestPurchaseFromRows::numberBaseOfANewRequest_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("dep");
    QTest::addColumn<qint64>("base");
    // Department codes 110 and 120: parts 10 and 20; year 1405.
    QTest::newRow("from rows, 110") << 5 << "1.101" << qint64(5510);
    QTest::newRow("from rows, 120") << 5 << "2.101" << qint64(5520);
    QTest::newRow("plain purchase") << 1 << "1.101" << qint64(5110);
}

void TestPurchaseFromRows::numberBaseOfANewRequest()
{
    QFETCH(int, type);
    QFETCH(QString, dep);
    QFETCH(qint64, base);
    d->setSession(Session{55, kCompany, Key::parse(u"1.111").value()});
    QVariantMap args{{QStringLiteral("DarkhastSN"), k(u"0.101")}, {QStringLiteral("DarkhastNO"), 0},
                     {QStringLiteral("DarkhastType"), type},      {QStringLiteral("TKhadamatID"), kKind},
                     {QStringLiteral("DepID"), k(dep)},           {QStringLiteral("Date"), kToday},
                     {QStringLiteral("Vaziat"), int(Drafting)}};
    const ProcedureResult r = Procedures::call(*d, QStringLiteral("tDarkhast_Insert"), args);
    d->setSession(Session{kApprover, kCompany, Key::parse(u"1.111").value()});
    QVERIFY2(r.ok, qPrintable(r.error));
    const qint64 number =
        d->scalar(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"), {r.output(u"DarkhastSN")})
            .toLongLong();
    QCOMPARE(baseOfNumber(number), base);
    d->exec(QStringLiteral("DELETE FROM tDarkhast WHERE DarkhastSN = ?"), {r.output(u"DarkhastSN")});
}

void TestPurchaseFromRows::warehouseRowsOffered_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("requested"); // -1: not offered
    QTest::addColumn<int>("left");
    QTest::newRow("30 requested, a cancelled request ignored") << "91011.101" << 30 << 70;
    QTest::newRow("approval lowered to 20") << "91012.101" << 20 << 80;
    QTest::newRow("10 on a request not yet approved") << "91015.101" << 10 << 30;
    QTest::newRow("closed row") << "91013.101" << -1 << 0;
    QTest::newRow("all of it requested") << "91014.101" << -1 << 0;
    QTest::newRow("delivered request") << "91021.101" << -1 << 0;
    QTest::newRow("request not approved") << "91031.101" << -1 << 0;
    QTest::newRow("plain purchase row") << "93011.101" << -1 << 0;
}

void TestPurchaseFromRows::warehouseRowsOffered()
{
    QFETCH(QString, row);
    QFETCH(int, requested);
    QFETCH(int, left);
    const RecordSet rs =
        list(QStringLiteral("__sp_GhabeleDarkhast"),
             {kUnit, QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0, kKind});
    QCOMPARE(rs.columns().value(14), QStringLiteral("DarkhastJadid"));
    int found = -1;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.key(r, u"DarkhastHaSN") == Key::fromVariantOrZero(k(row)))
            found = r;
    if (requested < 0) {
        QCOMPARE(found, -1);
        return;
    }
    QVERIFY(found >= 0);
    QCOMPARE(rs.decimal(found, u"GhablanDarkhast"), Decimal::fromWhole(requested));
    QCOMPARE(rs.decimal(found, u"DarkhastJadid"), Decimal::fromWhole(left));
    QCOMPARE(rs.integer(found, u"DarkhastNo"), 91010001);
}

void TestPurchaseFromRows::orderRowsOffered_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("ordered"); // -1: not offered
    QTest::addColumn<int>("left");
    QTest::newRow("50 of 100 ordered") << "_sp_GhabeleSefaresh"
                                       << "0"
                                       << "93011.101" << 50 << 50;
    QTest::newRow("group mode") << "_sp_GhabeleSefareshGrp"
                                << "0"
                                << "93011.101" << 50 << 50;
    QTest::newRow("already on this order") << "_sp_GhabeleSefaresh"
                                           << "9400.101"
                                           << "93011.101" << -1 << 0;
    QTest::newRow("on another order only") << "_sp_GhabeleSefaresh"
                                           << "9420.101"
                                           << "93011.101" << 50 << 50;
    QTest::newRow("closed row") << "_sp_GhabeleSefaresh"
                                << "0"
                                << "93012.101" << -1 << 0;
    QTest::newRow("fully ordered") << "_sp_GhabeleSefaresh"
                                   << "0"
                                   << "93013.101" << -1 << 0;
    QTest::newRow("request not approved") << "_sp_GhabeleSefaresh"
                                          << "0"
                                          << "93021.101" << -1 << 0;
    QTest::newRow("approved type-5 row") << "_sp_GhabeleSefaresh"
                                         << "0"
                                         << "92031.101" << 0 << 20;
    QTest::newRow("warehouse row") << "_sp_GhabeleSefaresh"
                                   << "0"
                                   << "91011.101" << -1 << 0;
}

void TestPurchaseFromRows::orderRowsOffered()
{
    QFETCH(QString, procedure);
    QFETCH(QString, order);
    QFETCH(QString, row);
    QFETCH(int, ordered);
    QFETCH(int, left);
    const RecordSet rs = list(procedure,
                              {kUnit, k(order), QString(), QString(), QString(), QString(), QString(), QString(),
                               QString(), QString(), 0, 0});
    const bool group = procedure.endsWith(u"Grp");
    QCOMPARE(rs.columns().value(0), group ? QStringLiteral("Sel") : QStringLiteral("DarkhastHaSN"));
    for (const char16_t *column :
         {u"DarkhastNo", u"SefaresheJadid", u"Tedad", u"GorooheKalaID", u"KalaID", u"Kala", u"KalaName",
          u"VahedeSanjeshID", u"VahedeSanjesh", u"Description", u"TavaghofeSefaresh"})
        QVERIFY2(rs.hasColumn(column), qPrintable(QString::fromUtf16(column)));
    int found = -1;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.key(r, u"DarkhastHaSN") == Key::fromVariantOrZero(k(row)))
            found = r;
    if (ordered < 0) {
        QCOMPARE(found, -1);
        return;
    }
    QVERIFY(found >= 0);
    QCOMPARE(rs.decimal(found, u"GhablanSefaresh"), Decimal::fromWhole(ordered));
    QCOMPARE(rs.decimal(found, u"SefaresheJadid"), Decimal::fromWhole(left));
    if (group)
        QCOMPARE(rs.integer(found, u"Sel"), 0);
}

void TestPurchaseFromRows::filtersNarrowTheList_data()
{
    QTest::addColumn<QVariantList>("ranges"); // numbers, group codes, goods codes
    QTest::addColumn<QVariant>("dep");
    QTest::addColumn<bool>("listed");
    QTest::newRow("no filter") << QVariantList{"", "", "", "", "", ""} << QVariant(0) << true;
    QTest::newRow("its number") << QVariantList{"93010001", "93010001", "", "", "", ""} << QVariant(0) << true;
    QTest::newRow("numbers above") << QVariantList{"93010002", "", "", "", "", ""} << QVariant(0) << false;
    QTest::newRow("from-number that is no number") << QVariantList{"abc", "", "", "", "", ""} << QVariant(0) << false;
    QTest::newRow("to-number that is no whole number")
        << QVariantList{"", "5510A", "", "", "", ""} << QVariant(0) << false;
    QTest::newRow("its group") << QVariantList{"", "", "11", "11", "", ""} << QVariant(0) << true;
    // Codes compare as numbers: 9 < 11 < 100, though "9" > "11" as text.
    QTest::newRow("groups 9 to 100") << QVariantList{"", "", "9", "100", "", ""} << QVariant(0) << true;
    QTest::newRow("groups 12 up") << QVariantList{"", "", "12", "", "", ""} << QVariant(0) << false;
    QTest::newRow("its department") << QVariantList{"", "", "", "", "", ""} << kDep << true;
    QTest::newRow("other department") << QVariantList{"", "", "", "", "", ""} << k(u"2.101") << false;
}

void TestPurchaseFromRows::filtersNarrowTheList()
{
    QFETCH(QVariantList, ranges);
    QFETCH(QVariant, dep);
    QFETCH(bool, listed);
    QVariantList args{kUnit, 0, QString(), QString()};
    args += ranges;
    args << dep << 0;
    // A number box holding what is no whole number is refused, as the
    // reports refuse it, not taken as no filter; both pickers alike.
    const QString typed = ranges.value(0).toString() + ranges.value(1).toString();
    const bool badNumber = typed.contains(u'a') || typed.contains(u'A');
    for (const char16_t *procedure : {u"_sp_GhabeleSefaresh", u"__sp_GhabeleDarkhast"}) {
        QVariantList pickerArgs = args;
        if (procedure == QStringView(u"__sp_GhabeleDarkhast")) {
            pickerArgs.removeAt(1);
            pickerArgs.last() = kKind;
        }
        const ProcedureResult r = Procedures::callPositional(*d, QString::fromUtf16(procedure), pickerArgs);
        QCOMPARE(r.ok, !badNumber);
        if (badNumber)
            QCOMPARE(r.error,
                     ranges.value(0).toString().isEmpty() ? QStringLiteral("«تا شماره درخواست» بايد عدد صحيح باشد")
                                                          : QStringLiteral("«از شماره درخواست» بايد عدد صحيح باشد"));
    }
    const RecordSet rs = list(QStringLiteral("_sp_GhabeleSefaresh"), args);
    bool found = false;
    for (int r = 0; r < rs.rowCount(); ++r)
        found = found || rs.key(r, u"DarkhastHaSN") == Key::fromVariantOrZero(k(u"93011.101"));
    QCOMPARE(found, listed);
}

void TestPurchaseFromRows::approvalTakesThePurchaseStep()
{
    const auto mark = [this](const char16_t *row) {
        return d->scalar(QStringLiteral("SELECT COALESCE(Res4f, '') FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {k(row)})
            .toString();
    };
    const auto status = [this](const char16_t *request) {
        return d->scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {k(request)}).toInt();
    };
    QCOMPARE(mark(u"91015.101"), QString());

    // Approval marks the source row in the same call.
    ProcedureResult r = Procedures::callPositional(
        *d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
        {k(u"9204.101"), kApprover, kToday, int(Approved), int(Confirmed), QString(), kCompany});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(status(u"9204.101"), int(Approved));
    QCOMPARE(mark(u"91015.101"), QStringLiteral("1"));
    // The screen's own call afterwards changes nothing.
    r = Procedures::callPositional(*d, QStringLiteral("_sp_Purchase"), {k(u"9204.101")});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(mark(u"91015.101"), QStringLiteral("1"));
    QCOMPARE(mark(u"91011.101"), QString());

    // When the purchase step fails, the approval is not kept either.
    r = Procedures::callPositional(
        *d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
        {k(u"9205.101"), kApprover, kToday, int(Approved), int(Confirmed), QString(), kCompany});
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("رديفي از اين درخواست به درخواست انبار متصل نيست"));
    QCOMPARE(status(u"9205.101"), int(Confirmed));
    QVERIFY(d->scalar(QStringLiteral("SELECT TasvibKonandehID FROM tDarkhast WHERE DarkhastSN = ?"), {k(u"9205.101")})
                .isNull());
}

void TestPurchaseFromRows::purchaseStepRefusals_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("error");
    QTest::newRow("plain purchase request")
        << "9301.101" << kApprover << "اين درخواست از روي درخواستهاي انبار تنظيم نشده است";
    QTest::newRow("not approved") << "9201.101" << kApprover << "اين درخواست هنوز تصويب نشده است";
    QTest::newRow("not an approver") << "9203.101" << kStranger << "شما مجاز به تصويب اين درخواست نيستيد";
    QTest::newRow("super user") << "9203.101" << 55 << "";
}

void TestPurchaseFromRows::purchaseStepRefusals()
{
    QFETCH(QString, request);
    QFETCH(int, user);
    QFETCH(QString, error);
    d->setSession(Session{user, kCompany, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::callPositional(*d, QStringLiteral("_sp_Purchase"), {k(request)});
    d->setSession(Session{kApprover, kCompany, Key::parse(u"1.111").value()});
    QCOMPARE(r.error, error);
    QCOMPARE(r.ok, error.isEmpty());
}

QString TestPurchaseFromRows::sourceRow(const QString &state)
{
    if (state == u"plain purchase row")
        return QStringLiteral("93011.101");
    if (state == u"row of another purchase request from rows")
        return QStringLiteral("92011.101");
    const int n = ++m_serial;
    const QString warehouse = header(9500 + n);
    const QString sn = rowOf(9500 + n, 1);
    const int status = state == u"cancelled request" ? int(Cancelled)
        : state == u"unconfirmed request"            ? int(Sent)
                                                     : int(Approved);
    request(warehouse, 95000000 + n, FromWarehouse, status,
            state == u"delivered request" ? QStringLiteral("5") : QString());
    row(sn, warehouse, 100, {}, -1, state == u"closed row");
    // Goods of group 13.101, which kind 1.111 does not carry.
    if (state == u"goods the kind does not carry")
        d->exec(QStringLiteral("UPDATE tDarkhastHa SET GorooheKalaID = ?, KalaID = (SELECT MIN(KalaSN) FROM Anbar.aKala"
                               " WHERE GorooheKalaID = ?) WHERE DarkhastHaSN = ?"),
                {k(u"13.101"), k(u"13.101"), k(sn)});
    return sn;
}

QString TestPurchaseFromRows::openWarehouseRow(int serial)
{
    const QString warehouse = header(serial);
    const QString source = rowOf(serial, 1);
    request(warehouse, qint64(serial) * 10000, FromWarehouse, Approved);
    row(source, warehouse, 100);
    return source;
}

QString TestPurchaseFromRows::takeRow(Database &conn, int user, const QString &request, const QString &source,
                                      int quantity)
{
    conn.setSession(Session{user, kCompany, Key::parse(u"1.111").value()});
    const db::RecordSet from = conn.query(QStringLiteral("SELECT GorooheKalaID, KalaID FROM tDarkhastHa"
                                                         " WHERE DarkhastHaSN = ?"),
                                          {k(source)});
    const rowkit::RowWriter::Target rows{QStringLiteral("tDarkhastHa"),
                                         QStringLiteral("DarkhastHaSN"),
                                         QStringLiteral("tDarkhastHa_Insert"),
                                         {},
                                         {},
                                         {}};
    const rowkit::RowWriter::Result r =
        rowkit::RowWriter::insert(conn, rows,
                                  {{QStringLiteral("DarkhastHaSN"), k(u"0.101")},
                                   {QStringLiteral("DarkhastID"), k(request)},
                                   {QStringLiteral("DarkhastHaID"), k(source)},
                                   {QStringLiteral("GorooheKalaID"), from.value(0, u"GorooheKalaID")},
                                   {QStringLiteral("KalaID"), from.value(0, u"KalaID")},
                                   {QStringLiteral("Tedad"), dec(quantity)},
                                   {QStringLiteral("TedadTasvib"), dec(quantity)}});
    return r.ok ? QString() : r.error;
}

void TestPurchaseFromRows::purchaseStepTakesOnlyOpenWarehouseRows_data()
{
    QTest::addColumn<QString>("source");
    for (const char *state :
         {"cancelled request", "unconfirmed request", "delivered request", "closed row", "plain purchase row",
          "row of another purchase request from rows", "goods the kind does not carry", "open row"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

// A confirmed request made from rows whose row names the source: approving
// it takes the purchase step only when the source is one the picker offers,
// and marks nothing otherwise.
void TestPurchaseFromRows::purchaseStepTakesOnlyOpenWarehouseRows()
{
    QFETCH(QString, source);
    const QString from = sourceRow(source);
    const int n = ++m_serial;
    const QString purchase = header(9600 + n);
    request(purchase, 96000000 + n, PurchaseFromRows, Confirmed);
    row(rowOf(9600 + n, 1), purchase, 10, from);
    const QString markBefore =
        d->scalar(QStringLiteral("SELECT COALESCE(Res4f, '') FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {k(from)})
            .toString();
    d->setSession(Session{kApprover, kCompany, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::callPositional(
        *d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
        {k(purchase), kApprover, kToday, int(Approved), int(Confirmed), QString(), kCompany});
    const bool open = source == u"open row";
    QVERIFY2(r.ok == open, qPrintable(r.error));
    if (!open)
        QCOMPARE(r.error,
                 QStringLiteral("رديف انتخاب شده از رديفهاي باز درخواستهاي تصويب شده كالا از انبار براي اين نوع"
                                " درخواست نيست"));
    QCOMPARE(d->scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {k(purchase)}).toInt(),
             open ? int(Approved) : int(Confirmed));
    QCOMPARE(d->scalar(QStringLiteral("SELECT COALESCE(Res4f, '') FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {k(from)})
                 .toString(),
             open ? QStringLiteral("1") : markBefore);
}

void TestPurchaseFromRows::rowTakesOnlyWhatThePickerOffers_data()
{
    purchaseStepTakesOnlyOpenWarehouseRows_data();
}

// The drafter's row of a request made from rows names its source as the
// picker lists it: the guard refuses what the picker would not offer.
void TestPurchaseFromRows::rowTakesOnlyWhatThePickerOffers()
{
    QFETCH(QString, source);
    const QString from = sourceRow(source);
    const int n = ++m_serial;
    const QString purchase = header(9700 + n);
    request(purchase, 97000000 + n, PurchaseFromRows, Drafting, {}, kDrafter);
    const RecordSet offered =
        list(QStringLiteral("__sp_GhabeleDarkhast"),
             {kUnit, QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), 0, kKind});
    bool listed = false;
    for (int r = 0; r < offered.rowCount(); ++r)
        listed = listed || offered.key(r, u"DarkhastHaSN") == Key::fromVariantOrZero(k(from));
    const QString refusal = takeRow(*d, kDrafter, purchase, from, 1);
    QCOMPARE(refusal.isEmpty(), listed);
    QCOMPARE(listed, source == u"open row");
}

void TestPurchaseFromRows::moreThanIsLeftNeedsTheUsersAgreement_data()
{
    QTest::addColumn<int>("quantity");
    QTest::addColumn<int>("agreedLeft"); // -1: no agreement
    QTest::addColumn<int>("takenMeanwhile");
    QTest::addColumn<QString>("error");
    const QString above = QStringLiteral("مقدار اين رديف از مانده رديف درخواست انبار بيشتر است. مانده : %1");
    const QString meanwhile =
        QStringLiteral("از رديف درخواست انبار در اين فاصله در جاي ديگري درخواست خريد ثبت شد. مانده : %1");
    // The warehouse row: 100 approved, 40 taken by a request not cancelled.
    QTest::newRow("all that is left") << 60 << -1 << 0 << QString();
    QTest::newRow("above what is left, not agreed") << 61 << -1 << 0 << above.arg(60);
    QTest::newRow("above what is left, agreed") << 80 << 60 << 0 << QString();
    QTest::newRow("agreed, then another took 5") << 80 << 60 << 5 << meanwhile.arg(55);
    QTest::newRow("agreed, another took but it still fits") << 50 << 60 << 5 << QString();
}

// The purchase row takes up to what is left of its warehouse row; more only
// with the user's agreement on what he was shown, and never what another
// workstation took since.
void TestPurchaseFromRows::moreThanIsLeftNeedsTheUsersAgreement()
{
    QFETCH(int, quantity);
    QFETCH(int, agreedLeft);
    QFETCH(int, takenMeanwhile);
    QFETCH(QString, error);
    const int n = ++m_serial;
    const QString source = openWarehouseRow(9800 + n);
    const QString other = header(9900 + n);
    request(other, 99000000 + n, PurchaseFromRows, Sent);
    row(rowOf(9900 + n, 1), other, 40, source);
    const QString mine = header(9950 + n);
    request(mine, 99500000 + n, PurchaseFromRows, Drafting, {}, kDrafter);

    const auto left = rowstaken::remainderOf(*d, k(source), {}, false);
    QVERIFY(left);
    QCOMPARE(left->left(), Decimal::fromWhole(60));
    auto conn = m_db->open();
    if (agreedLeft >= 0)
        WriteConsents::give(*conn, rowstaken::kMoreThanLeft, k(source), dec(agreedLeft));
    if (takenMeanwhile > 0)
        row(rowOf(9900 + n, 2), other, takenMeanwhile, source);
    QCOMPARE(takeRow(*conn, kDrafter, mine, source, quantity), error);
    WriteConsents::withdraw(*conn, rowstaken::kMoreThanLeft, k(source));
}

// Two workstations each saw 60 left of a warehouse row and each save a
// purchase row of 60 on requests of their own: one is saved, the other is
// refused, and the row is never taken beyond its approved quantity.
void TestPurchaseFromRows::twoWorkstationsTakeOneWarehouseRow()
{
    constexpr int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        const QString source = openWarehouseRow(8800 + round);
        const QString taken = header(8700 + round);
        request(taken, 87000000 + round, PurchaseFromRows, Sent);
        row(rowOf(8700 + round, 1), taken, 40, source);
        for (int w = 0; w < 2; ++w) {
            const QString mine = header(8600 + round * 10 + w);
            request(mine, 86000000 + round * 10 + w, PurchaseFromRows, Drafting, {}, kDrafter);
        }
    }
    QAtomicInt refused;
    const QString error = testsupport::runRacing(
        m_db->server(), 2, rounds,
        [this](Database &conn, int round, int workstation) {
            return takeRow(conn, kDrafter, header(8600 + round * 10 + workstation), rowOf(8800 + round, 1), 60);
        },
        QStringLiteral("مانده : 0"), refused);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(refused.loadRelaxed(), rounds);
    for (int round = 0; round < rounds; ++round) {
        const auto left = rowstaken::remainderOf(*d, k(rowOf(8800 + round, 1)), {}, false);
        QVERIFY(left);
        QCOMPARE(left->left(), Decimal());
    }
}

void TestPurchaseFromRows::warehouseRowWithdrawnWhileTaken_data()
{
    QTest::addColumn<QString>("withdrawal"); // "delivered" or "closed"
    QTest::addColumn<QString>("write");      // "row" or "approval"
    for (const char *withdrawal : {"delivered", "closed"})
        for (const char *write : {"row", "approval"})
            QTest::addRow("%s while a purchase %s takes it", withdrawal, write)
                << QString::fromLatin1(withdrawal) << QString::fromLatin1(write);
}

// One workstation marks the warehouse request delivered (or closes its row)
// and keeps its transaction open while another saves a purchase row taking
// that row, or approves a purchase request that takes it: the other waits,
// reads the request as the first committed it, and is refused. (SQLite
// writes one transaction at a time: there the two follow each other.)
void TestPurchaseFromRows::warehouseRowWithdrawnWhileTaken()
{
    QFETCH(QString, withdrawal);
    QFETCH(QString, write);
    const int n = ++m_serial;
    const QString warehouse = header(8500 + n);
    const QString source = openWarehouseRow(8500 + n);
    const QString purchase = header(8400 + n);
    const bool approval = write == u"approval";
    request(purchase, 84000000 + n, PurchaseFromRows, approval ? Confirmed : Drafting, {}, kDrafter);
    if (approval)
        row(rowOf(8400 + n, 1), purchase, 10, source);

    const auto hold = [&](Database &main) {
        ProcedureResult r;
        if (withdrawal == u"delivered") {
            main.setSession(Session{kDeliverer, kCompany, Key::parse(u"1.111").value()});
            r = Procedures::call(main, QStringLiteral("_sp_Tahvil_Darkhast"),
                                 {{QStringLiteral("DarkhastSN"), k(warehouse)}, {QStringLiteral("Tahvil"), 5}});
        } else {
            main.setSession(Session{db::kSuperUserId, kCompany, Key::parse(u"1.111").value()});
            r = Procedures::call(main, QStringLiteral("_sp_Close_DarkhastHa"),
                                 {{QStringLiteral("DarkhastHaSN"), k(source)}, {QStringLiteral("Close"), 1}});
        }
        main.setSession(Session{kApprover, kCompany, Key::parse(u"1.111").value()});
        if (!r.ok)
            throw DbError(r.error);
    };
    const auto take = [&](Database &other) {
        if (!approval)
            return takeRow(other, kDrafter, purchase, source, 10);
        other.setSession(Session{kApprover, kCompany, Key::parse(u"1.111").value()});
        const ProcedureResult r = Procedures::callPositional(
            other, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
            {k(purchase), kApprover, kToday, int(Approved), int(Confirmed), QString(), kCompany});
        return r.ok ? QString() : r.error;
    };
    QString told;
    if (m_db->isPostgres()) {
        told = testsupport::writeWhileHeld(*d, m_db->server(), hold, take);
    } else {
        {
            Transaction t(*d);
            hold(*d);
            t.commit();
        }
        auto other = m_db->open();
        told = take(*other);
    }
    QCOMPARE(told,
             QStringLiteral("رديف انتخاب شده از رديفهاي باز درخواستهاي تصويب شده كالا از انبار براي اين نوع"
                            " درخواست نيست"));
    QCOMPARE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastHaID = ?"), {k(source)}).toInt(),
             approval ? 1 : 0);
    QCOMPARE(d->scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {k(purchase)}).toInt(),
             approval ? int(Confirmed) : int(Drafting));
}

QTEST_GUILESS_MAIN(TestPurchaseFromRows)
#include "tst_purchasefromrows.moc"
