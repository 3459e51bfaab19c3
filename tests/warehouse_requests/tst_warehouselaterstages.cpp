// The rules of the confirmation, approval and delivery of requests from the
// warehouse, transfer and production requests, below the screens: the status
// buttons each stage offers, what the write guard lets each stage write on a
// row, row closing of a delivered request, who marks a request delivered,
// and the goods the approved list of requests from the warehouse offers.

#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Procedures.h"
#include "db/WriteGuards.h"
#include "requests/RequestRules.h"
#include "requests/StageGoodsLists.h"
#include "requests/StageRowRules.h"
#include "requests/TypeRules.h"
#include "warehouse_requests/WarehouseStageConfigs.h"

#include <QtTest>

using namespace db;
using namespace requests;

namespace {

// Company number of each setSession in these tests and of the rights rows, except the row of 9106,
// which carries 2 so that a right held in another company can be shown not to count.
constexpr int kCompany = 23;

// Binds key text such as "1.101" as a Key value instead of a plain string. The text has to be a
// well-formed key, because the parse result is taken with no fallback.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Anything that is neither FromWarehouse nor Transfer ends at "4.111". The rights rows of 9101
// rely on these same pairs: 1.111 for type 2 and 3.111 for type 3.
QString kindOf(int type)
{
    return type == FromWarehouse ? QStringLiteral("1.111")
        : type == Transfer       ? QStringLiteral("3.111")
                                 : QStringLiteral("4.111");
}

// Users of this test's own rights rows (company 23 unless said):
//  9101 confirms types 2 and 3 for the type's kind in department 2.101 and
//       another kind in 1.101: a request of the type's kind in 1.101 is in
//       his lists, his flags on it are none;
//  9102 delivers kind 1.111 in 1.101 (no role flag);
//  9103 holds a type-2 row of kind 1.111 in 1.101 without the delivery flag;
//  9104 delivers kind 1.111 in department 2.101 only;
//  9105 delivers kind 1.111 in 1.101 on a disabled row;
//  9106 delivers kind 1.111 in 1.101 in company 2.
struct RightsRow {
    // type is stored in DarkhastType, so a right holds for one type of request at a time.
    int user, type;
    // Key text, turned into Key values by kv() when the rows are inserted.
    const char *kind, *department;
    // confirm is stored in TaeedKonandeh, deliver in res1f and company in Res4f of the rights
    // table. The Res4f of tDarkhast is another column, which holds the delivery mark.
    int confirm, deliver, disabled, company;
};
// The rows of 9103 to 9106 each differ from the row of 9102 in one value besides the user: the
// delivery flag, the department, the disabled flag or the company. A refused delivery therefore
// has a single cause. Keep it so when adding a user.
const RightsRow kRightsRows[] = {
    {9101, 2, "1.111", "2.101", 1, 0, 0, kCompany}, {9101, 2, "2.111", "1.101", 1, 0, 0, kCompany},
    {9101, 3, "3.111", "2.101", 1, 0, 0, kCompany}, {9101, 3, "1.111", "1.101", 1, 0, 0, kCompany},
    {9102, 2, "1.111", "1.101", 0, 1, 0, kCompany}, {9103, 2, "1.111", "1.101", 0, 0, 0, kCompany},
    {9104, 2, "1.111", "2.101", 0, 1, 0, kCompany}, {9105, 2, "1.111", "1.101", 0, 1, 1, kCompany},
    {9106, 2, "1.111", "1.101", 0, 1, 0, 2},
};

} // namespace

// Qt Test calls initTestCase once, then each test slot for every row that its _data partner
// supplies. Most tests build a fresh request with addRequest over the main connection, open
// another connection with the session of the user under test, run one rule or procedure there, and
// compare the answer with the row's expectation. statusButtons needs no database at all, and
// approvedListGoodsByKind works on the goods themselves. The database is shared by the whole run,
// so a test that changes common data affects the ones after it.
class TestWarehouseLaterStages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statusButtons_data();
    void statusButtons();
    void rowWrites_data();
    void rowWrites();
    void closingDeliveredRows_data();
    void closingDeliveredRows();
    void deliveryRight_data();
    void deliveryRight();
    void delivery_data();
    void delivery();
    void approvedListGoodsByKind();

private:
    // A request of the case's own with one row (group 13, its first goods,
    // 10 requested and approved); its key and its row's key.
    QPair<QString, QString> addRequest(int type, int status, const QString &kind = {}, const QString &res4f = {});
    QVariant goods(int group, int nth);
    // Created in initTestCase and kept for the whole run. main() serves for preparing data and
    // reading results, while open() gives the connections that carry a user's session.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Grows with every addRequest and is not reset between tests, which keeps keys and request
    // numbers distinct in the shared database.
    int m_serial = 0;
};

void TestWarehouseLaterStages::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    int serial = 0;
    // The bound values follow the order of the column list, not the order of the struct's fields.
    // The serial is raised before use, so the nine rows get the keys 1.997 to 9.997.
    for (const RightsRow &r : kRightsRows)
        d.exec(
            QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID,"
                           " TaeedKonandeh, res1f, Disabled, DarkhastType, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kv(QStringLiteral("%1.997").arg(++serial)), r.user, kv(QString::fromLatin1(r.kind)),
             kv(QString::fromLatin1(r.department)), r.confirm, r.deliver, r.disabled, r.type, r.company});
    // Listed without may-confirm: the rights to write requests, the list decides.
    for (int user : {9101, 9102, 9103})
        testsupport::addAccount(d, user, {"tDarkhast", "tDarkhastHa"});
}

// Finds the nth active goods of a group, counted from 1 in the order of KalaCode, so the same call
// gives the same goods while the table is unchanged. Group 13 is looked up as key 13.101. nth must
// be at least 1.
QVariant TestWarehouseLaterStages::goods(int group, int nth)
{
    const RecordSet rs = m_db->main().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE GorooheKalaID = ?"
                                                           " AND IsActive = 1 ORDER BY KalaCode"),
                                            {kv(QStringLiteral("%1.101").arg(group))});
    // With nth 2 the group needs two active goods and row index 1 is read. A shorter group gives a
    // null variant instead of reading past the end.
    return rs.rowCount() >= nth ? rs.value(nth - 1, u"KalaSN") : QVariant();
}

// Writes the request first and then its row, over the main connection. An empty kind takes the
// type's own kind from kindOf. The department is 1.101 in every case, which is what the rights
// rows are matched against.
QPair<QString, QString> TestWarehouseLaterStages::addRequest(int type, int status, const QString &kind,
                                                             const QString &res4f)
{
    // The first call gives n = 1, hence request 7801.999, row 7801.998 and request number
    // 87780001.
    const int n = ++m_serial;
    const QString sn = QStringLiteral("%1.999").arg(7800 + n);
    const QString row = QStringLiteral("%1.998").arg(7800 + n);
    Database &d = m_db->main();
    // An empty res4f is passed as a null string variant, not as empty text, so the request starts
    // without any delivery mark.
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat, Res4f) VALUES (?, ?, ?, ?, ?, '14050101', 101, ?, ?)"),
           {kv(sn), 87780000 + n, type, kv(kind.isEmpty() ? kindOf(type) : kind), kv(QStringLiteral("1.101")), status,
            res4f.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(res4f)});
    // The row points to the request through DarkhastID. Both quantities start at 10, and the
    // expectations in rowWrites_data are worked out from that figure.
    d.exec(
        QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, Tedad, TedadTasvib)"
                       " VALUES (?, ?, ?, ?, 10, 10)"),
        {kv(row), kv(sn), kv(QStringLiteral("13.101")), goods(13, 1)});
    // Both keys are returned as text, request first. Callers wrap them with kv() where a Key value
    // is to be bound.
    return {sn, row};
}

// The enabled letters must be written in the order T, S, E, because statusButtons collects them in
// that order and compares whole strings: "ES" would fail where "SE" passes.
void TestWarehouseLaterStages::statusButtons_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("flags");   // c: may-confirm, a: may-approve
    QTest::addColumn<QString>("enabled"); // T "تاييد", S "تصويب", E "ابطال"
    // The stage column holds an int, so the enum is cast here and cast back in statusButtons.
    const int confirm = int(Stage::Confirm), approve = int(Stage::Approve);
    QTest::newRow("confirm 2 at 1, confirmer") << confirm << 2 << 1 << "c"
                                               << "TE";
    // After confirmation the confirmer can no longer confirm, but may still cancel a type 2
    // request.
    QTest::newRow("confirm 2 at 2, confirmer") << confirm << 2 << 2 << "c"
                                               << "E";
    // Differs from the first row only in the type: the confirmer of a type 3 request is not
    // offered cancelling.
    QTest::newRow("confirm 3 at 1, confirmer") << confirm << 3 << 1 << "c"
                                               << "T";
    QTest::newRow("confirm 4 at 2, confirmer") << confirm << 4 << 2 << "c"
                                               << "";
    // The approver can approve straight from status 1 on the confirmation screen, without a
    // separate confirmation before it.
    QTest::newRow("confirm 3 at 1, approver") << confirm << 3 << 1 << "a"
                                              << "SE";
    // Two flags give the union of what each gives alone: "TE" and "SE" make "TSE".
    QTest::newRow("confirm 2 at 1, both") << confirm << 2 << 1 << "ca"
                                          << "TSE";
    // This row and the next two hold both flags, so the empty result comes from the status and not
    // from a lacking role.
    QTest::newRow("confirm 2 at 5") << confirm << 2 << 5 << "ca"
                                    << "";
    QTest::newRow("confirm 4 at 4") << confirm << 4 << 4 << "ca"
                                    << "";
    QTest::newRow("confirm 2 at 6") << confirm << 2 << 6 << "ca"
                                    << "";
    QTest::newRow("confirm 2 at 1, no flags") << confirm << 2 << 1 << ""
                                              << "";
    // The approval screen cancels with the approver's flag only.
    QTest::newRow("approve 2 at 2, confirmer") << approve << 2 << 2 << "c"
                                               << "";
    QTest::newRow("approve 2 at 2, approver") << approve << 2 << 2 << "a"
                                              << "SE";
    QTest::newRow("approve 4 at 2, approver") << approve << 4 << 2 << "a"
                                              << "SE";
    QTest::newRow("approve 3 at 4, approver") << approve << 3 << 4 << "a"
                                              << "";
}

// Collects the letters of the enabled buttons and compares them with the expected string. The
// check against mayMove goes one way: an offered button must be a permitted move, but a permitted
// move without a button does not fail here.
void TestWarehouseLaterStages::statusButtons()
{
    QFETCH(int, stage);
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(QString, flags);
    QFETCH(QString, enabled);
    Roles roles;
    roles.confirm = flags.contains(u'c');
    roles.approve = flags.contains(u'a');
    QString got;
    // This order decides the order of the letters in the result.
    const QPair<StatusButton, QChar> buttons[] = {
        {StatusButton::Taeed, u'T'}, {StatusButton::Tasvib, u'S'}, {StatusButton::Ebtal, u'E'}};
    for (const auto &[button, letter] : buttons) {
        const bool on = stageButtonEnabled(type, Stage(stage), button, status, roles);
        if (on)
            got += letter;
        // The status procedure never refuses what a button offers.
        if (on)
            QVERIFY(mayMove(type, status, rule(button).target, roles));
    }
    QCOMPARE(got, enabled);
}

void TestWarehouseLaterStages::rowWrites_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kind"); // empty: the type's demo kind
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("op");             // GuardedWrite::Op
    QTest::addColumn<QVariantMap>("values"); // "goods:G:N": the Nth active goods of group G
    QTest::addColumn<QString>("refusal");    // empty: written

    // This text and notAllowed are written out and must match the guard's wording character for
    // character. The other three come from stageRowGapMessage and follow any rewording there.
    const QString notNow = QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است و اين تغيير مجاز نيست");
    const QString column = stageRowGapMessage(StageRowGap::Column);
    const QString differs = stageRowGapMessage(StageRowGap::ApprovedDiffers);
    const QString range = stageRowGapMessage(StageRowGap::ApprovedRange);
    const QString notAllowed = QStringLiteral("اين كالا براي اين نوع درخواست مجاز نيست");
    const int update = GuardedWrite::Update, insert = GuardedWrite::Insert, remove = GuardedWrite::Delete;
    // Both quantities go down from 10 to 8 together, which keeps them equal as the confirmation
    // stage demands. The two stamp columns travel in the same write and must not cause a refusal.
    const QVariantMap lowered{{"Tedad", 8}, {"TedadTasvib", 8}, {"UUserid", 102}, {"UDate", "14050102"}};
    // Touches neither quantity nor the goods, so the rule of equal quantities stays satisfied by
    // the stored 10 and 10.
    const QVariantMap texts{{"NiazDate", "14050110"},
                            {"NiazTDate", "14050120"},
                            {"HamlDafaat", 1},
                            {"AnbarID", kv("2.101")},
                            {"Description", "فوري"}};
    // Description is among the columns a confirmer may write, so a refusal of this change comes
    // from the user or the status and not from the column.
    const QVariantMap remark{{"Description", "فوري"}};

    // Confirmation: below 2, the confirmer's quantity is the approved one.
    QTest::newRow("2 at 1, confirmer lowers") << 2 << "" << 1 << 102 << update << lowered << "";
    QTest::newRow("2 at 1, confirmer's texts") << 2 << "" << 1 << 102 << update << texts << "";
    // Only the requested quantity is sent, so 8 would stand against the stored approved 10.
    QTest::newRow("2 at 1, approved left behind")
        << 2 << "" << 1 << 102 << update << QVariantMap{{"Tedad", 8}} << differs;
    // The reverse of the case above: approved 7 against the stored requested 10.
    QTest::newRow("2 at 1, approved alone")
        << 2 << "" << 1 << 102 << update << QVariantMap{{"TedadTasvib", 7}} << differs;
    QTest::newRow("2 at 1, confirmer's goods")
        << 2 << "" << 1 << 102 << update << QVariantMap{{"KalaID", "goods:13:2"}} << column;
    QTest::newRow("2 at 2, confirmer") << 2 << "" << 2 << 102 << update << remark << notNow;
    QTest::newRow("2 at 5, confirmer") << 2 << "" << 5 << 102 << update << remark << notNow;
    QTest::newRow("3 at 1, confirmer lowers") << 3 << "" << 1 << 102 << update << lowered << "";
    QTest::newRow("4 at 1, confirmer's texts") << 4 << "" << 1 << 102 << update << texts << "";
    // Listed but without may-confirm on the request's own kind and department.
    QTest::newRow("2 at 1, listed, no flag") << 2 << "" << 1 << 9101 << update << remark << notNow;
    // The same user and change as for type 2 above, but accepted: for type 3 being listed is
    // enough, for type 2 the flag on the request's own kind and department is needed.
    QTest::newRow("3 at 1, listed, no flag") << 3 << "" << 1 << 9101 << update << remark << "";
    QTest::newRow("2 at 1, approver") << 2 << "" << 1 << 103 << update << remark << notNow;
    // The confirmer may change rows at this status but not add or remove them, hence the same
    // refusal for both operations.
    QTest::newRow("3 at 1, row added by the confirmer") << 3 << "" << 1 << 102 << insert << QVariantMap() << notNow;
    QTest::newRow("3 at 1, row deleted by the confirmer") << 3 << "" << 1 << 102 << remove << QVariantMap() << notNow;

    // Approval: at 2, the approved quantity up to the requested one.
    QTest::newRow("2 at 2, approver lowers")
        << 2 << "" << 2 << 103 << update << QVariantMap{{"TedadTasvib", 6}, {"HamlDafaat", 1}} << "";
    // The upper bound itself is allowed: 10 approved of 10 requested. The next two rows step just
    // outside the range, with 10.5 and -1.
    QTest::newRow("2 at 2, all of it") << 2 << "" << 2 << 103 << update << QVariantMap{{"TedadTasvib", 10}} << "";
    QTest::newRow("2 at 2, above requested")
        << 2 << "" << 2 << 103 << update << QVariantMap{{"TedadTasvib", "10.5"}} << range;
    QTest::newRow("2 at 2, below zero") << 2 << "" << 2 << 103 << update << QVariantMap{{"TedadTasvib", -1}} << range;
    // The quantities agree at 12, so what is refused is the write to the requested quantity
    // itself, hence the column message and not the range one.
    QTest::newRow("2 at 2, requested raised")
        << 2 << "" << 2 << 103 << update << QVariantMap{{"Tedad", 12}, {"TedadTasvib", 12}} << column;
    // The second goods of group 13, while the row was created with the first. The goods may be
    // exchanged within what the request's kind allows.
    QTest::newRow("2 at 2, allowed goods")
        << 2 << "" << 2 << 103 << update << QVariantMap{{"KalaID", "goods:13:2"}} << "";
    QTest::newRow("2 at 2, goods of another group")
        << 2 << "" << 2 << 103 << update << QVariantMap{{"KalaID", "goods:31:1"}} << notAllowed;
    // The goods accepted above are refused once the kind is 2.111, so the answer depends on the
    // request's kind and not only on the goods.
    QTest::newRow("2 at 2, kind allows no goods")
        << 2 << "2.111" << 2 << 103 << update << QVariantMap{{"KalaID", "goods:13:2"}} << notAllowed;
    // Emptying the goods is judged as a choice of goods that is not allowed, not as a forbidden
    // column.
    QTest::newRow("2 at 2, goods emptied")
        << 2 << "" << 2 << 103 << update << QVariantMap{{"KalaID", QVariant()}} << notAllowed;
    // For type 3 the goods column is closed to the approver, so the column message comes even
    // though the goods belong to the row's own group.
    QTest::newRow("3 at 2, approver's goods")
        << 3 << "" << 2 << 103 << update << QVariantMap{{"KalaID", "goods:13:2"}} << column;
    QTest::newRow("4 at 2, approver's instalments")
        << 4 << "" << 2 << 103 << update << QVariantMap{{"HamlDafaat", 1}} << "";
    QTest::newRow("4 at 2, confirmer") << 4 << "" << 2 << 102 << update << QVariantMap{{"TedadTasvib", 5}} << notNow;
    QTest::newRow("2 at 2, row added by the approver") << 2 << "" << 2 << 103 << insert << QVariantMap() << notNow;

    // Approved: only the super user writes.
    QTest::newRow("4 at 4, approver") << 4 << "" << 4 << 103 << update << QVariantMap{{"TedadTasvib", 5}} << notNow;
    // Approved 1 against requested 3 on an approved request: neither the status nor the demand for
    // equal quantities holds the super user back.
    QTest::newRow("2 at 4, super user") << 2 << "" << 4 << 55 << update << QVariantMap{{"Tedad", 3}, {"TedadTasvib", 1}}
                                        << "";
}

// Puts the write to the guard and compares the refusal text, an empty text meaning accepted. Only
// the decision is tested: the change described by w is not carried out here.
void TestWarehouseLaterStages::rowWrites()
{
    QFETCH(int, type);
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(int, op);
    QFETCH(QVariantMap, values);
    QFETCH(QString, refusal);
    const auto [request, row] = addRequest(type, status, kind);
    // Replaces placeholders by real keys: "goods:13:2" splits into three parts and becomes the
    // second active goods of group 13. Values that do not have this form, a null one included,
    // stay as they are.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QStringList parts = it.value().toString().split(u':');
        if (parts.size() == 3 && parts[0] == u"goods")
            it.value() = goods(parts[1].toInt(), parts[2].toInt());
    }
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = QStringLiteral("tDarkhastHa");
    w.keyColumn = QStringLiteral("DarkhastHaSN");
    // A new row has no key yet, so it names its request through DarkhastID. An update or delete
    // names the row alone.
    if (w.op == GuardedWrite::Insert)
        values.insert(QStringLiteral("DarkhastID"), kv(request));
    else
        w.key = kv(row);
    w.values = values;

    // The session goes on a connection of its own, so the guard judges the user of the case and
    // not whoever prepared the data.
    auto d = m_db->open();
    d->setSession({user, kCompany, Key::parse(u"1.111").value()});
    Transaction t(*d);
    // Stays empty unless the guard throws, which is how an accepted write matches an empty
    // refusal. Only WriteRefusal is caught, so another kind of exception is not mistaken for an
    // answer.
    QString why;
    try {
        WriteGuards::check(*d, w);
    } catch (const WriteRefusal &e) {
        why = e.message();
    }
    QCOMPARE(why, refusal);
}

// closed tells whether closing must succeed. Only the mark "5" on a type 2 request prevents it; a
// missing mark and "0" both count as not delivered.
void TestWarehouseLaterStages::closingDeliveredRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("res4f");
    QTest::addColumn<bool>("closed");
    QTest::newRow("2 delivered") << 2 << "5" << false;
    QTest::newRow("2 not delivered") << 2 << "" << true;
    QTest::newRow("2 delivery taken back") << 2 << "0" << true;
    // The mark means nothing on a transfer request.
    QTest::newRow("3 with a mark") << 3 << "5" << true;
}

// Runs as the super user, so the two outcomes differ by the delivery mark and the type, not by the
// user's role.
void TestWarehouseLaterStages::closingDeliveredRows()
{
    QFETCH(int, type);
    QFETCH(QString, res4f);
    QFETCH(bool, closed);
    const auto [request, row] = addRequest(type, Approved, {}, res4f);
    auto d = m_db->open();
    d->setSession({kSuperUserId, kCompany, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::callPositional(*d, QStringLiteral("_sp_Close_DarkhastHa"), {kv(row), 1});
    QVERIFY2(r.ok == closed, qPrintable(r.error));
    if (!closed)
        QCOMPARE(r.error, QStringLiteral("اين درخواست تحويل شده است و رديف آن بسته نمي شود"));
    // Reads the row back, so a refusal must also leave it open. A null flag reads as 0 here.
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {kv(row)})
                 .toInt(),
             closed ? 1 : 0);
}

// Three outcomes appear: shown and unlocked for the deliverer, shown but locked for a user who may
// only look, hidden and locked where no rights row fits. 9102 falls into the last group for type
// 3, as his only row is for type 2.
void TestWarehouseLaterStages::deliveryRight_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("locked");
    QTest::newRow("deliverer") << 9102 << 2 << true << false;
    QTest::newRow("row without the flag") << 9103 << 2 << true << true;
    QTest::newRow("drafter") << 101 << 2 << true << true;
    QTest::newRow("deliverer of another department") << 9104 << 2 << false << true;
    QTest::newRow("disabled row") << 9105 << 2 << false << true;
    QTest::newRow("another company") << 9106 << 2 << false << true;
    QTest::newRow("transfer requests") << 9102 << 3 << false << true;
}

void TestWarehouseLaterStages::deliveryRight()
{
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(bool, shown);
    QFETCH(bool, locked);
    auto d = m_db->open();
    d->setSession({user, kCompany, Key::parse(u"1.111").value()});
    const ProcedureResult r =
        Procedures::callPositional(*d, QStringLiteral("_sp_GetDastresiTahvil"),
                                   {user, QStringLiteral("1.111"), QStringLiteral("1.101"), type, kCompany});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.output(u"Show").toInt() == 1, shown);
    QCOMPARE(r.output(u"Lock").toInt() == 1, locked);
    // Only for himself.
    QVERIFY(!Procedures::callPositional(*d, QStringLiteral("_sp_GetDastresiTahvil"),
                                        {user + 1, QStringLiteral("1.111"), QStringLiteral("1.101"), type, kCompany})
                 .ok);
}

// Mark 5 sets the delivery and 0 takes it back. In the refused cases before is also the expected
// value afterwards.
void TestWarehouseLaterStages::delivery_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("site");   // Tahvilazanbar
    QTest::addColumn<QString>("before"); // Res4f
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("error"); // empty: the mark is set
    const QString noRight = QStringLiteral("شما مجاز به تحويل اين درخواست نيستيد");
    QTest::newRow("deliverer marks") << 9102 << 2 << 4 << "T"
                                     << "" << 5 << "";
    QTest::newRow("deliverer takes it back") << 9102 << 2 << 4 << "T"
                                             << "5" << 0 << "";
    QTest::newRow("row without the flag") << 9103 << 2 << 4 << "T"
                                          << "" << 5 << noRight;
    QTest::newRow("deliverer of another department") << 9104 << 2 << 4 << "T"
                                                     << "" << 5 << noRight;
    QTest::newRow("disabled row") << 9105 << 2 << 4 << "T"
                                  << "" << 5 << noRight;
    QTest::newRow("another company") << 9106 << 2 << 4 << "T"
                                     << "" << 5 << noRight;
    // The super user gets no exemption here: without a delivery right he cannot take the mark
    // back, and "5" has to remain.
    QTest::newRow("super user without the flag") << kSuperUserId << 2 << 4 << "T"
                                                 << "5" << 0 << noRight;
    QTest::newRow("confirmed only") << 9102 << 2 << 2 << "T"
                                    << "" << 5 << QStringLiteral("اين درخواست هنوز تصويب نشده است");
    QTest::newRow("transfer request") << 9102 << 3 << 4 << "T"
                                      << "" << 5 << QStringLiteral("فقط درخواست كالا از انبار تحويل مي شود");
    // Everything but the site setting equals the first case, so the refusal comes from the setting
    // alone.
    QTest::newRow("site without delivery") << 9102 << 2 << 4 << "N"
                                           << "" << 5 << QStringLiteral("تحويل از انبار در اين سيستم به كار نمي رود");
    QTest::newRow("unknown mark") << 9102 << 2 << 4 << "T"
                                  << "" << 3 << QStringLiteral("علامت تحويل نادرست است");
}

// Sets the site preference, creates the request, calls the procedure as the user of the case, and
// only then judges the answer together with the stored mark.
void TestWarehouseLaterStages::delivery()
{
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(QString, site);
    QFETCH(QString, before);
    QFETCH(int, mark);
    QFETCH(QString, error);
    Database &main = m_db->main();
    main.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = ?"),
              {site, QStringLiteral("Tahvilazanbar")});
    // The request of kind 1.111 whatever the type: the users' rights rows name it.
    const auto [request, row] = addRequest(type, status, QStringLiteral("1.111"), before);
    auto d = m_db->open();
    d->setSession({user, kCompany, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::callPositional(*d, QStringLiteral("_sp_Tahvil_Darkhast"), {request, mark});
    // Has to come before the checks: a failing QCOMPARE or QVERIFY returns from the function at
    // once, and the value "N" would then stay for the following cases.
    main.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = ?"),
              {QStringLiteral("T"), QStringLiteral("Tahvilazanbar")});
    const QVariant after =
        main.scalar(QStringLiteral("SELECT Res4f FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)});
    if (error.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(isDelivered(after.toString()), mark == 5);
        // Taking back must clear the column to NULL. Writing "0" would also read as not delivered,
        // so this is checked separately.
        if (mark == 0)
            QVERIFY(after.isNull());
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
        // A refused call must leave the mark untouched. NULL turns into empty text and so matches
        // an empty before.
        QCOMPARE(after.toString(), before);
    }
}

// On the approved list of requests from the warehouse, kind 31.111 takes the
// goods marked St1 (and their groups), every other kind the unmarked ones.
void TestWarehouseLaterStages::approvedListGoodsByKind()
{
    Database &d = m_db->main();
    // The second goods of group 31 gets the mark and the first stays as it is, so one group holds
    // an example for both kinds.
    const QVariant marked = goods(31, 2);
    d.exec(QStringLiteral("UPDATE Anbar.aKala SET St1 = 1 WHERE KalaSN = ?"), {marked});
    const StageConfig list = warehouse_requests::laterStageConfig(FromWarehouse, Stage::ApprovedList);
    // Runs the condition's text as a complete query with its parameters and returns the named key
    // column as text, in the order of the result.
    const auto listed = [&](const Condition &c, const char *column) {
        QStringList keys;
        const RecordSet rs = d.query(c.text, c.params);
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.key(r, QString::fromLatin1(column)).toString();
        return keys;
    };
    const Key st1Kind = Key::parse(u"31.111").value();
    const Key other = Key::parse(u"1.111").value();
    const QVariant group = kv(QStringLiteral("31.101"));
    // Compares the whole list, so the marked goods must be the only one offered to kind 31.111.
    // The test data may hold no other goods marked St1 in group 31.
    QCOMPARE(listed(goodsListOf(list, st1Kind, group), "KalaSN"),
             QStringList{Key::fromVariantOrZero(marked).toString()});
    QVERIFY(!listed(goodsListOf(list, other, group), "KalaSN").contains(Key::fromVariantOrZero(marked).toString()));
    QVERIFY(
        listed(goodsListOf(list, other, group), "KalaSN").contains(Key::fromVariantOrZero(goods(31, 1)).toString()));
    // One marked goods is enough for group 31.101 to be offered to kind 31.111.
    QVERIFY(listed(groupListOf(list, st1Kind), "GorooheKalaSN").contains(QStringLiteral("31.101")));
    QVERIFY(listed(groupListOf(list, other), "GorooheKalaSN").contains(QStringLiteral("13.101")));
    // A group whose goods are all unmarked is not offered to kind 31.111.
    d.exec(QStringLiteral("UPDATE Anbar.aKala SET St1 = 0 WHERE GorooheKalaID = ?"), {kv(QStringLiteral("13.101"))});
    QVERIFY(!listed(groupListOf(list, st1Kind), "GorooheKalaSN").contains(QStringLiteral("13.101")));
    d.exec(QStringLiteral("UPDATE Anbar.aKala SET St1 = NULL WHERE KalaSN = ?"), {marked});
}

// Supplies a main() with a QCoreApplication, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWarehouseLaterStages)
#include "tst_warehouselaterstages.moc"
