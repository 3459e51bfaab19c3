// The request procedures on both engines: the roles of a user on a kind and
// department, the status moves and their refusals, the numbering of new
// requests (also from two workstations at once), the row numbers and the
// closing of rows.

#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/Workstation.h"

#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "requests/RequestRules.h"

#include <QThread>
#include <QtTest>

using namespace db;

namespace {

// Turns a key literal such as u"9001.111" into a QVariant holding a Key, the form in which keys
// are bound to the queries and handed to the procedures here.
QVariant k(const char16_t *text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Fixture kinds, departments and users no demo row uses.
const QVariant kKindX = k(u"9001.111"), kKindY = k(u"9002.111");
// Department A goes with kind X and department B with kind Y in the user's rights. The crossed
// pairs (A, Y) and (B, X) exist too, but only in a disabled row and in another company, so a test
// can tell pairs from single values.
const QVariant kDepA = k(u"9001.101"), kDepB = k(u"9002.101");
// kUser holds the roles, kOtherUser has an account but no row of rights, and kOtherDrafter may
// only draft for (A, X). A refusal test picks the one who fails for exactly the reason it is
// about.
constexpr int kUser = 9001, kOtherUser = 9002, kOtherDrafter = 9005;
// Their sum, 25, is used as a company number that belongs to no row of rights.
constexpr int kCompany = 23, kOtherCompany = 2;
// A key with nothing before the point. It is handed in as the key of a new record, and numbering()
// checks that the key given back has it as its fraction.
const Key kSite = Key::parse(u"0.101").value();
// The year 1391 of this date gives the year part 91 of the number bases. Another year here would
// move every request saved without a number to a different base than the tests expect.
const QString kToday = QStringLiteral("13910105");
// Base of type-1 requests of department A (code "91") in year 91.
const qint64 kBaseA = requests::numberBase(91, 1, 91);

// Data rows name kinds and departments by a letter. Whatever is not "X" means kind Y, so a
// misspelt letter in a row quietly tests the other kind.
QVariant kindOf(const QString &name)
{
    return name == QLatin1String("X") ? kKindX : kKindY;
}
QVariant depOf(const QString &name)
{
    return name == QLatin1String("A") ? kDepA : kDepB;
}

// The flags stand in the order draft, confirm, approve, fourth, the same order in which rights()
// collects the outputs. A list shorter than four is allowed, because QList::value() gives 0 past
// the end. Each call writes a row of its own, so calling twice for one pair makes two rows that
// the procedure has to combine.
void addRights(Database &d, int user, const QVariant &dep, const QVariant &kind, int type, int company,
               QList<int> flags, int disabled = 0)
{
    Keys::insert(d, QStringLiteral("tDastresiDarkhast"), QStringLiteral("DastresiDarkhastSN"), kSite,
                 {{QStringLiteral("UserID"), user},
                  {QStringLiteral("DepID"), dep},
                  {QStringLiteral("TKhadamatID"), kind},
                  {QStringLiteral("DarkhastType"), type},
                  {QStringLiteral("Res4f"), company},
                  {QStringLiteral("DarkhastKonandeh"), flags.value(0)},
                  {QStringLiteral("TaeedKonandeh"), flags.value(1)},
                  {QStringLiteral("TasvibKonandeh"), flags.value(2)},
                  {QStringLiteral("res1f"), flags.value(3)},
                  {QStringLiteral("Disabled"), disabled}});
}

// One place for the name, so that the item looked up and the item created by accessItem() are the
// same.
QString rowClosingItem()
{
    return QStringLiteral("cmdCloseDarkhastHa_1");
}

// The access item's key, made when the demo rows do not have it.
QVariant accessItem(Database &d, const QString &name, int serial)
{
    // An item that the demo rows already have is reused, so the rights are granted on that one and
    // no second item gets the same name.
    const QVariant found = d.scalar(QStringLiteral("SELECT AccessSN FROM Common.uAccess WHERE Name = ?"), {name});
    if (found.isValid())
        return found;
    // The serial is joined with the fraction 0.111 and also serves as the item's AccessNO, so
    // callers must pass a serial no other item uses.
    const QVariant key = QVariant::fromValue(Key::compose(serial, Key::parse(u"0.111").value()));
    d.exec(QStringLiteral("INSERT INTO Common.uAccess (AccessSN, SystemID, AccessNO, Name) VALUES (?, ?, ?, ?)"),
           {key, k(u"1.111"), serial, name});
    return key;
}

// User 9003 may close rows at location 1 of company 23 (item enabled,
// update on the rows); user 9004 is enabled on the item but only views the
// rows.
void addRowClosers(Database &d)
{
    const QVariant close = accessItem(d, rowClosingItem(), 9001);
    const QVariant rows = accessItem(d, QStringLiteral("tDarkhastHa"), 9002);
    const QVariant location = k(u"1.111");
    // The digit n gives the user, his group and the group's number alike: 3 makes user 9003 in
    // group 9003, 4 makes user 9004 in group 9004.
    for (int n : {3, 4}) {
        const int user = 9000 + n;
        const QVariant group = QVariant::fromValue(Key::compose(9000 + n, Key::parse(u"0.111").value()));
        d.exec(QStringLiteral("INSERT INTO Common.tUsers (UserID, UserName) VALUES (?, ?)"),
               {user, QStringLiteral("كاربر %1").arg(user)});
        d.exec(QStringLiteral(
                   "INSERT INTO Common.uUserGroup (UserGroupSN, SystemID, UserGroupNO, Sharh) VALUES (?, ?, ?, ?)"),
               {group, k(u"1.111"), 9000 + n, QStringLiteral("گروه %1").arg(n)});
        // The group's key is used again as the key of the membership. That works only while each
        // group has a single member. The membership holds at location 1.111 alone, which is why
        // closeRow() can refuse the same user at location 2.111.
        d.exec(QStringLiteral("INSERT INTO Common.uGroupUser (GroupUserSN, SystemLocationID, UserGroupID, UserID)"
                              " VALUES (?, ?, ?, ?)"),
               {group, location, group, user});
        const QString access = QStringLiteral("INSERT INTO Common.uGroupAccess (GroupAccessSN, UserGroupID, AccessID,"
                                              " Enable, Ins, Upd, Del) VALUES (?, ?, ?, ?, 0, ?, 0)");
        // Two grants per user need four different serials: 9000 + 2n and 9001 + 2n give 9006 and
        // 9007 for n = 3, and 9008 and 9009 for n = 4. Here the item is enabled and its update
        // flag is 0 for both users.
        d.exec(access,
               {QVariant::fromValue(Key::compose(9000 + 2 * n, Key::parse(u"0.111").value())), group, close, 1, 0});
        // The update flag on the rows is the only difference between the two groups: 1 for user
        // 9003, 0 for user 9004.
        d.exec(access,
               {QVariant::fromValue(Key::compose(9001 + 2 * n, Key::parse(u"0.111").value())), group, rows, 1,
                n == 3 ? 1 : 0});
    }
}

// Shared by addRequest() and addKindRequest() and only counted up, so directly written requests
// never share a number. The values must stay outside the number bases tested below, because
// numbering() expects to find its base unused although many such requests were written before it.
qint64 g_nextNumber = 99000001;

// A request of the fixture drafted by kUser, written directly, with `rows`
// rows.
Key addRequest(Database &d, const QVariant &kind, const QVariant &dep, int status, int rows)
{
    // The record is written without the insert procedure, so none of its checks apply and a
    // request can start in a status or a state that procedure would refuse, such as approved or
    // sent without rows. No signer is filled in, even for a confirmed request; statusMoves()
    // relies on that when it expects the other signatures to be empty.
    const Key key = Keys::insert(d, QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), kSite,
                                 {{QStringLiteral("DarkhastNO"), g_nextNumber++},
                                  {QStringLiteral("DarkhastKonandehID"), kUser},
                                  {QStringLiteral("DarkhastType"), 1},
                                  {QStringLiteral("TKhadamatID"), kind},
                                  {QStringLiteral("DepID"), dep},
                                  {QStringLiteral("Date"), kToday},
                                  {QStringLiteral("Vaziat"), status}});
    // Rows are numbered from 1 and carry neither goods nor group. With rows = 0 the loop writes
    // nothing, which gives the requests for the "without rows" cases.
    for (int r = 1; r <= rows; ++r)
        Keys::insert(d, QStringLiteral("tDarkhastHa"), QStringLiteral("DarkhastHaSN"), kSite,
                     {{QStringLiteral("DarkhastID"), QVariant::fromValue(key)}, {QStringLiteral("Radif"), r}});
    return key;
}

// Reads the stored record anew, so a test compares what the database holds and not what a
// procedure reports.
RecordSet header(Database &d, Key key)
{
    return d.query(QStringLiteral("SELECT * FROM tDarkhast WHERE DarkhastSN = ?"), {QVariant::fromValue(key)});
}

// Values as a caller hands them to tDarkhast_Insert: a draft (status 5) of kUser for kind X. A
// proposed number of 0 means none is proposed. DarkhastSN holds only the fraction for the new key,
// and the empty TaeedKonandehID is expected to be stored as null.
QVariantMap newHeader(qint64 proposed, const QVariant &dep = kDepA)
{
    return {{QStringLiteral("DarkhastSN"), QVariant::fromValue(kSite)},
            {QStringLiteral("DarkhastNO"), proposed},
            {QStringLiteral("DarkhastType"), 1},
            {QStringLiteral("TKhadamatID"), kKindX},
            {QStringLiteral("DepID"), dep},
            {QStringLiteral("Date"), kToday},
            {QStringLiteral("DarkhastKonandehID"), kUser},
            {QStringLiteral("Vaziat"), 5},
            {QStringLiteral("Tozih"), QString()},
            {QStringLiteral("TaeedKonandehID"), QString()}};
}

// Takes the new key from the procedure's output but the number from the table, since the saved
// number may differ from the proposed one.
qint64 numberOf(Database &d, const ProcedureResult &r)
{
    return d
        .scalar(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"),
                {QVariant::fromValue(r.output(u"DarkhastSN").value<Key>())})
        .toLongLong();
}

// A goods put on the list of demo kind 2.111 by the test: for type 1 the
// goods the kind carries (tTKhadamatXKala), for type 2 the goods allowed for
// it (tDarkhastXKala_); one the kind's lists did not hold before.
struct Listed {
    // entry is the key of the list row written by the test. Its table depends on the type, so it
    // means something only together with the type given to listGoods().
    QVariant goods, group, entry;
    // The goods' description without surrounding blanks, as the refusal message is expected to
    // quote it.
    QString name;
};
const QVariant kDemoKind = k(u"2.111");

// Picks goods, puts them on the list that belongs to the type and returns what is needed to write
// a request for them, to remove them again and to check the message. A later call finds other
// goods if an earlier entry was left in place.
Listed listGoods(Database &d, int type)
{
    // The goods must be on neither list of the kind, whatever the type. Otherwise taking the
    // test's entry away could leave another entry that still allows them, and the refusal would
    // not come. The order makes the choice the same on both engines.
    const RecordSet g =
        d.query(QStringLiteral("SELECT KalaSN, GorooheKalaID, Dsc FROM vw_aKala WHERE IsActive = 1"
                               " AND NOT EXISTS (SELECT 1 FROM tDarkhastXKala_ x WHERE x.KalaID = vw_aKala.KalaSN"
                               " AND x.TKhadamatID = ?)"
                               " AND NOT EXISTS (SELECT 1 FROM tTKhadamatXKala c WHERE c.KalaID = vw_aKala.KalaSN"
                               " AND c.TKhadamatID = ?) ORDER BY KalaSN LIMIT 1"),
                {kDemoKind, kDemoKind});
    // The entry stays empty here because its key is known only after the insert below.
    Listed l{g.value(0, u"KalaSN"), g.value(0, u"GorooheKalaID"), {}, g.text(0, u"Dsc").trimmed()};
    // Type 2 writes to tDarkhastXKala_, any other type to tTKhadamatXKala, which takes the group
    // as well. unlist() has to split on the type in the same way.
    const Key entry = type == 2
        ? Keys::insert(d, QStringLiteral("tDarkhastXKala_"), QStringLiteral("DarkhastKalaSN"), kSite,
                       {{QStringLiteral("TKhadamatID"), kDemoKind}, {QStringLiteral("KalaID"), l.goods}})
        : Keys::insert(d, QStringLiteral("tTKhadamatXKala"), QStringLiteral("TKhadamatXKalaSN"), kSite,
                       {{QStringLiteral("TKhadamatID"), kDemoKind},
                        {QStringLiteral("GorooheKalaID"), l.group},
                        {QStringLiteral("KalaID"), l.goods}});
    l.entry = QVariant::fromValue(entry);
    return l;
}

// Removes exactly the row that listGoods() added. The type must be the one used there: the same
// key would be looked for in the wrong table otherwise, and the goods would stay listed.
void unlist(Database &d, int type, const Listed &l)
{
    if (type == 2)
        d.exec(QStringLiteral("DELETE FROM tDarkhastXKala_ WHERE DarkhastKalaSN = ?"), {l.entry});
    else
        d.exec(QStringLiteral("DELETE FROM tTKhadamatXKala WHERE TKhadamatXKalaSN = ?"), {l.entry});
}

// A request of demo kind 2.111 and department 1.101, drafted by 101, with
// one row of the listed goods.
Key addKindRequest(Database &d, int type, int status, const Listed &l)
{
    // User 101 has to be the drafter, because the cases that send the request or take it back are
    // run as him, and a purchase request accepts those moves from its drafter only.
    const Key key = Keys::insert(d, QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), kSite,
                                 {{QStringLiteral("DarkhastNO"), g_nextNumber++},
                                  {QStringLiteral("DarkhastKonandehID"), 101},
                                  {QStringLiteral("DarkhastType"), type},
                                  {QStringLiteral("TKhadamatID"), kDemoKind},
                                  {QStringLiteral("DepID"), k(u"1.101")},
                                  {QStringLiteral("Date"), kToday},
                                  {QStringLiteral("Vaziat"), status}});
    // Unlike the rows of addRequest(), this one names goods and their group, so there is something
    // to judge against the lists. Its row number 1 is the one the refusal message quotes.
    Keys::insert(d, QStringLiteral("tDarkhastHa"), QStringLiteral("DarkhastHaSN"), kSite,
                 {{QStringLiteral("DarkhastID"), QVariant::fromValue(key)},
                  {QStringLiteral("Radif"), 1},
                  {QStringLiteral("GorooheKalaID"), l.group},
                  {QStringLiteral("KalaID"), l.goods},
                  {QStringLiteral("Tedad"), 5},
                  {QStringLiteral("TedadTasvib"), 5}});
    return key;
}

// A workstation saving new requests of one base, every one proposing the
// same number.
void saveProposingTheFirstNumber(Database &d, int, QString &error)
{
    // Each workstation works on a Database of its own, which needs its own login: the insert
    // refuses a save when nobody is logged in or when the drafter named is somebody else.
    d.setSession(Session{kUser, kCompany, Key::parse(u"1.111").value()});
    // The number comes from the base after kBaseA, which the other tests leave alone, while the
    // header still says department A. The count taken afterwards expects the saved numbers in this
    // base, so the proposed number decides the base, not the department.
    QVariantMap h = newHeader(requests::firstNumber(kBaseA + 1));
    h.insert(QStringLiteral("DepID"), kDepA);
    const ProcedureResult r = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), h);
    // The error text is the only result. Left empty, it counts as success.
    if (!r.ok)
        error = r.error;
}

} // namespace

// The tests share one database, filled once in initTestCase(), and run in the order in which they
// are declared. Nothing is rolled back between them: requests, list entries and numbers of one
// test are still there in the next. Each test therefore makes its own requests and logs in whom it
// needs. Most cases come from a _data() slot whose columns the slot of the same name fetches.
class TestRequestProcedures : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;

    // The session set on this Database stays until the next setSession(), so a test whose outcome
    // depends on the user or the company sets it before the call and does not count on the test
    // before it.
    Database &db() { return m_db->main(); }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        Database &d = db();
        d.exec(QStringLiteral("INSERT INTO tTKhadamat (TKhadamatSN, Sharh) VALUES (?, 'X'), (?, 'Y')"),
               {kKindX, kKindY});
        // The codes are chosen for the numbering: '91' is a number and becomes the department part
        // of a base, while 'AB' is not one and counts as 0.
        d.exec(QStringLiteral("INSERT INTO tDeparteman (DepID, DepName, DepCode) VALUES (?, ?, '91'), (?, ?, 'AB')"),
               {kDepA, QStringLiteral("واحد الف"), kDepB, QStringLiteral("واحد ب")});
        // (A, X): drafter and approver in one row, confirmer in another.
        addRights(d, kUser, kDepA, kKindX, 1, kCompany, {1, 0, 1, 0});
        // Split from the row above on purpose: {1, 0, 1, 0} and {0, 1, 0, 0} must combine to {1,
        // 1, 1, 0} in the rights test.
        addRights(d, kUser, kDepA, kKindX, 1, kCompany, {0, 1, 0, 0});
        // (B, Y): approver and deliverer.
        addRights(d, kUser, kDepB, kKindY, 1, kCompany, {0, 0, 1, 1});
        // (A, Y) only in a disabled row; (B, X) only in the other company.
        addRights(d, kUser, kDepA, kKindY, 1, kCompany, {1, 1, 1, 1}, 1);
        // Every flag is set, so if this row ever counted for company 23, the cases for (B, X)
        // would show it at once. The same holds for the disabled row above.
        addRights(d, kUser, kDepB, kKindX, 1, kOtherCompany, {1, 1, 1, 1});
        // (A, X) of another type: drafter only.
        addRights(d, kUser, kDepA, kKindX, 2, kCompany, {1, 0, 0, 0});
        // Another drafter of (A, X).
        addRights(d, kOtherDrafter, kDepA, kKindX, 1, kCompany, {1, 0, 0, 0});
        // Needed before the rights on requests mean anything for closing a row: closeRow() expects
        // both the group's grants at the location and an approver row for the request's kind and
        // department.
        addRowClosers(d);
        // 9003 approves (A, X): his approval screen lists its requests.
        addRights(d, 9003, kDepA, kKindX, 1, kCompany, {0, 0, 1, 0});
        // Their accounts; the closers' rights on the rows are their groups'.
        for (int user : {kUser, kOtherUser, kOtherDrafter})
            testsupport::addAccount(d, user, {"tDarkhast", "tDarkhastHa"});
        for (int user : {9003, 9004})
            testsupport::addAccount(d, user);
    }
    // Dropping the fixture here ends the database while the test run is still going, not when the
    // test object is destroyed.
    void cleanupTestCase() { m_db.reset(); }

    void rights_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("company");
        // The expected roles in the order draft, confirm, approve, fourth.
        QTest::addColumn<QList<int>>("flags");
        // The sum of two rows of one pair, {1, 0, 1, 0} and {0, 1, 0, 0}.
        QTest::newRow("rows of one pair combine") << kUser << "A"
                                                  << "X" << 1 << kCompany << QList<int>{1, 1, 1, 0};
        QTest::newRow("approver and deliverer") << kUser << "B"
                                                << "Y" << 1 << kCompany << QList<int>{0, 0, 1, 1};
        // The user has roles for department A and for kind Y, but in different rows. Roles
        // gathered by department and by kind separately would wrongly appear here, and so would
        // those of the disabled row.
        QTest::newRow("crossed pair: nothing") << kUser << "A"
                                               << "Y" << 1 << kCompany << QList<int>{0, 0, 0, 0};
        QTest::newRow("other company's row: nothing") << kUser << "B"
                                                      << "X" << 1 << kCompany << QList<int>{0, 0, 0, 0};
        // The same user and pair as the case before; only the company differs, which proves that
        // the row exists and that the company kept it out there.
        QTest::newRow("in that company") << kUser << "B"
                                         << "X" << 1 << kOtherCompany << QList<int>{1, 1, 1, 1};
        // The type 2 row gives drafting only. Flags of the two type 1 rows must not be mixed in.
        QTest::newRow("other type") << kUser << "A"
                                    << "X" << 2 << kCompany << QList<int>{1, 0, 0, 0};
        QTest::newRow("other user") << kOtherUser << "A"
                                    << "X" << 1 << kCompany << QList<int>{0, 0, 0, 0};
    }
    void rights()
    {
        QFETCH(int, user);
        QFETCH(QString, dep);
        QFETCH(QString, kind);
        QFETCH(int, type);
        QFETCH(int, company);
        QFETCH(QList<int>, flags);
        // The arguments go by position with the kind before the department, the reverse of the
        // data columns. The company is an argument here, unlike in the status moves, where the
        // login decides it.
        const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_GetDastresiDarkhast2"),
                                                             {user, kindOf(kind), depOf(dep), type, company});
        QVERIFY2(r.ok, qPrintable(r.error));
        // toInt() makes 0 of a missing or null output, so a user without any row compares equal to
        // four zeros.
        const QList<int> got{r.output(u"MayDraft").toInt(), r.output(u"MayConfirm").toInt(),
                             r.output(u"MayApprove").toInt(), r.output(u"Fourth").toInt()};
        QCOMPARE(got, flags);
    }

    void statusMoves_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("dep");
        QTest::addColumn<QString>("kind");
        // The status in the database when the move is asked for. The codes are 5 drafting, 1 sent,
        // 2 confirmed, 4 approved and 6 cancelled.
        QTest::addColumn<int>("stored");
        // The status the caller believes the request has. If it differs from the stored one,
        // someone else has moved the request meanwhile and the move is refused.
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("company");         // the login's company
        QTest::addColumn<QVariant>("passedUser"); // the user number the caller passes; invalid: his own
        QTest::addColumn<QString>("error");
        const QString stale = QStringLiteral("وضعيت اين درخواست در اين فاصله تغيير كرده است");
        const QString notAMove = QStringLiteral("اين تغيير وضعيت مجاز نيست");
        const QString noRole = QStringLiteral("شما مجاز به اين تغيير وضعيت نيستيد");
        const QString noRows = QStringLiteral("اين درخواست رديف ندارد");
        const QString notHim = QStringLiteral("اين كار فقط به نام كاربري كه وارد سيستم شده است انجام مي شود");
        // An invalid QVariant passes no user number at all, and the logged-in user then counts.
        const QVariant own;
        // Read as: kUser on department A and kind X, stored 5, shown 5, moved to 1, with 2 rows.
        QTest::newRow("send") << kUser << "A"
                              << "X" << 5 << 5 << 1 << 2 << kCompany << own << QString();
        // Rows are asked for only when a request moves on; going from 1 back to 5 works with none.
        QTest::newRow("take back without rows") << kUser << "A"
                                                << "X" << 1 << 1 << 5 << 0 << kCompany << own << QString();
        QTest::newRow("confirm") << kUser << "A"
                                 << "X" << 1 << 1 << 2 << 1 << kCompany << QVariant(kUser) << QString();
        // Confirmation may be skipped: 1 goes straight to 4 when the user may approve.
        QTest::newRow("approve unconfirmed") << kUser << "A"
                                             << "X" << 1 << 1 << 4 << 1 << kCompany << own << QString();
        QTest::newRow("approve confirmed") << kUser << "A"
                                           << "X" << 2 << 2 << 4 << 1 << kCompany << own << QString();
        QTest::newRow("cancel unconfirmed") << kUser << "A"
                                            << "X" << 1 << 1 << 6 << 1 << kCompany << own << QString();
        // In company 2 the user holds every role for (B, X). The same move in company 23 is
        // refused further down.
        QTest::newRow("approve in the other company") << kUser << "B"
                                                      << "X" << 2 << 2 << 4 << 1 << kOtherCompany << own << QString();
        // Both 1 to 4 and 2 to 4 are moves this user may make, so the mismatch of stored 2 and
        // shown 1 is the only ground for refusing.
        QTest::newRow("stale status") << kUser << "A"
                                      << "X" << 2 << 1 << 4 << 1 << kCompany << own << stale;
        // The request was already sent. Without the comparison with the shown status 5, the caller
        // would send it a second time.
        QTest::newRow("stale: shown drafting, now sent") << kUser << "A"
                                                         << "X" << 1 << 5 << 1 << 1 << kCompany << own << stale;
        QTest::newRow("send without rows") << kUser << "A"
                                           << "X" << 5 << 5 << 1 << 0 << kCompany << own << noRows;
        // Stored without rows by the fixture. The check is made again on approval and does not
        // rely on the one made on sending.
        QTest::newRow("approve without rows") << kUser << "A"
                                              << "X" << 2 << 2 << 4 << 0 << kCompany << own << noRows;
        // The user holds the approver's role here, so the refusal is about the move itself.
        // Approved and cancelled are final.
        QTest::newRow("nothing leaves approved") << kUser << "A"
                                                 << "X" << 4 << 4 << 6 << 1 << kCompany << own << notAMove;
        QTest::newRow("nothing leaves cancelled") << kUser << "A"
                                                  << "X" << 6 << 6 << 1 << 1 << kCompany << own << notAMove;
        // A draft has to be sent first: 5 to 4 is no move, although 5 to 1 and 1 to 4 both are.
        QTest::newRow("drafting cannot be approved") << kUser << "A"
                                                     << "X" << 5 << 5 << 4 << 1 << kCompany << own << notAMove;
        QTest::newRow("user without roles") << kOtherUser << "A"
                                            << "X" << 1 << 1 << 2 << 1 << kCompany << own << noRole;
        // His only row for (A, Y) is disabled, and roles for (A, X) and (B, Y) do not add up to
        // one.
        QTest::newRow("crossed pair") << kUser << "A"
                                      << "Y" << 1 << 1 << 4 << 1 << kCompany << own << noRole;
        // His row for (B, Y) gives approval and the fourth right but no drafting, and sending
        // takes the drafter's role.
        QTest::newRow("approver cannot send") << kUser << "B"
                                              << "Y" << 5 << 5 << 1 << 1 << kCompany << own << noRole;
        // A purchase request is its drafter's: another drafter of its kind
        // and department neither sends it nor takes it back.
        const QString notHis =
            QStringLiteral("اين درخواست را فقط درخواست كننده آن ارسال مي كند يا به حالت تنظيم برمي گرداند");
        // User 9005 does have the drafter's role for (A, X), so the role check passes and the
        // refusal comes from the request naming kUser as its drafter.
        QTest::newRow("another drafter sends it") << kOtherDrafter << "A"
                                                  << "X" << 5 << 5 << 1 << 1 << kCompany << own << notHis;
        QTest::newRow("another drafter takes it back") << kOtherDrafter << "A"
                                                       << "X" << 1 << 1 << 5 << 1 << kCompany << own << notHis;
        // The move that succeeds in company 2 above, now with a login in company 23.
        QTest::newRow("role only in another company") << kUser << "B"
                                                      << "X" << 2 << 2 << 4 << 1 << kCompany << own << noRole;
        // The caller cannot act in another user's name, nor in another company.
        QTest::newRow("another user's number") << kOtherUser << "A"
                                               << "X" << 1 << 1 << 2 << 1 << kCompany << QVariant(kUser) << notHim;
        // User 0 is an empty login. Passing kUser, who could confirm this request, does not stand
        // in for one.
        QTest::newRow("nobody logged in")
            << 0 << "A"
            << "X" << 1 << 1 << 2 << 1 << kCompany << QVariant(kUser) << QStringLiteral("كاربري وارد سيستم نشده است");
    }
    void statusMoves()
    {
        QFETCH(int, user);
        QFETCH(QString, dep);
        QFETCH(QString, kind);
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, target);
        QFETCH(int, rows);
        QFETCH(int, company);
        QFETCH(QVariant, passedUser);
        QFETCH(QString, error);
        Database &d = db();
        // Every case gets a new request, written directly in the stored status, so no case depends
        // on the moves of another.
        const Key key = addRequest(d, kindOf(kind), depOf(dep), stored, rows);
        // Read before the call, so that a refused move can be compared with the complete earlier
        // record.
        const RecordSet before = header(d, key);
        // Differs from the day the request was drafted and is handed in only to show that it is
        // not used: the stored dates are compared with the server's day.
        const QString date = QStringLiteral("13910110");
        const QString reason = QStringLiteral("تكراري");
        // Here the user and the company are decided. The call below passes company 2 + 23 = 25,
        // for which nobody has rights, so each success shows that the session's company was used.
        d.setSession(Session{user, company, Key::parse(u"1.111").value()});
        // The company the caller passes is not the one that counts.
        const ProcedureResult r = Procedures::callPositional(
            d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
            {QVariant::fromValue(key), passedUser, date, target, shown, reason, kOtherCompany + kCompany});
        const RecordSet after = header(d, key);
        if (!error.isEmpty()) {
            QVERIFY(!r.ok);
            QCOMPARE(r.error, error);
            // A refusal must leave every column as it was, including the user and date of the last
            // change, not only the status.
            QCOMPARE(after.row(0), before.row(0));
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.error));
        // Signed and changed on the server's day, not on the date passed.
        const QString today = db::clockToday();
        QCOMPARE(after.integer(0, u"Vaziat"), qint64(target));
        QCOMPARE(after.integer(0, u"UUserid"), qint64(user));
        QCOMPARE(after.text(0, u"UDate"), today);
        // Each move fills the signature of its own step and no other. For target 4, the sending
        // date stays empty, the confirmer stays null, and the approver and his date are set.
        // Targets 5 and 6 fill none of them. This holds because addRequest() leaves all these
        // columns unfilled, even for a request that starts as confirmed.
        QCOMPARE(after.text(0, u"DarkhastKonandehDate"), target == 1 ? today : QString());
        QCOMPARE(after.value(0, u"TaeedKonandehID").isNull(), target != 2);
        QCOMPARE(after.text(0, u"TaeedKonandehDate"), target == 2 ? today : QString());
        QCOMPARE(after.value(0, u"TasvibKonandehID").isNull(), target != 4);
        QCOMPARE(after.text(0, u"TasvibKonandehDate"), target == 4 ? today : QString());
        if (target == 2)
            QCOMPARE(after.integer(0, u"TaeedKonandehID"), qint64(user));
        if (target == 4)
            QCOMPARE(after.integer(0, u"TasvibKonandehID"), qint64(user));
        // The reason is passed with each move but kept only when the request is cancelled.
        QCOMPARE(after.text(0, u"DalilEbtal"), target == 6 ? reason : QString());
    }

    void cancellationWithoutReason()
    {
        Database &d = db();
        const Key key = addRequest(d, kKindX, kDepA, 2, 1);
        d.setSession(Session{kUser, kCompany, Key::parse(u"1.111").value()});
        // The company is left out at the end of the arguments here, which the procedure accepts.
        const ProcedureResult r =
            Procedures::callPositional(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                       {QVariant::fromValue(key), kUser, kToday, 6, 2, QString()});
        QVERIFY2(r.ok, qPrintable(r.error));
        const RecordSet after = header(d, key);
        QCOMPARE(after.integer(0, u"Vaziat"), qint64(6));
        // The reason passed is a null QString, yet the column must hold an empty text and not
        // null. Comparing the text alone would not tell the two apart reliably, so both are
        // checked.
        QVERIFY(!after.value(0, u"DalilEbtal").isNull());
        QCOMPARE(after.text(0, u"DalilEbtal"), QString());
    }

    void departmentInfo_data()
    {
        QTest::addColumn<QVariant>("dep");
        QTest::addColumn<QString>("name");
        // The department part of a number base: the code as a number, or 0 when it is not one.
        QTest::addColumn<int>("part");
        QTest::newRow("numeric code") << kDepA << QStringLiteral("واحد الف") << 91;
        QTest::newRow("code not a number") << kDepB << QStringLiteral("واحد ب") << 0;
        // No department has this key. The call still succeeds and gives an empty name and 0, so a
        // caller cannot take success as proof that the department exists.
        QTest::newRow("unknown department") << k(u"9999.101") << QString() << 0;
    }
    void departmentInfo()
    {
        QFETCH(QVariant, dep);
        QFETCH(QString, name);
        QFETCH(int, part);
        const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_GetDepInfo"), {dep});
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.output(u"DepName").toString(), name);
        QCOMPARE(r.output(u"DepPart").toInt(), part);
    }

    // One base per step, so the steps do not see each other's numbers.
    void numbering()
    {
        Database &d = db();
        d.setSession(Session{kUser, kCompany, Key::parse(u"1.111").value()});
        const qint64 base = kBaseA;
        const qint64 first = requests::firstNumber(base);
        // Asks for the next free number of the base. A failed call becomes -1, which equals no
        // expected number, so the comparison fails instead of passing by chance.
        const auto peek = [&] {
            const ProcedureResult r =
                Procedures::callPositional(d, QStringLiteral("_sp_GetLastShomarehDarkhast"), {base});
            return r.ok ? r.output(u"DarkhastNO").toLongLong() : -1;
        };
        // True only while no earlier test has saved a request in this base. The inserts of
        // headerInsertAsItsDrafter() go into the same base and therefore have to stay declared
        // after this test.
        QCOMPARE(peek(), first);
        QCOMPARE(peek(), first); // a peek reserves nothing

        // The proposed number is kept while free; a taken one is replaced by
        // the next free number of its base.
        const ProcedureResult a = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), newHeader(first));
        QVERIFY2(a.ok, qPrintable(a.error));
        QCOMPARE(numberOf(d, a), first);
        // Only the fraction was handed in; the procedure adds the serial and keeps the fraction.
        QCOMPARE(a.output(u"DarkhastSN").value<Key>().fraction(), kSite);
        // Proposes the number that was just taken. The save does not fail but moves on to first +
        // 1, which is why a caller must read the number back.
        const ProcedureResult b = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), newHeader(first));
        QVERIFY2(b.ok, qPrintable(b.error));
        QCOMPARE(numberOf(d, b), first + 1);
        QCOMPARE(peek(), first + 2);

        // No number: the base of the header's year, type and department.
        const ProcedureResult c = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), newHeader(0));
        // The base is worked out from the header: year 91 of 13910105, type 1 and code 91 of
        // department A, which is kBaseA. With first and first + 1 taken, the result is first + 2.
        QVERIFY2(c.ok, qPrintable(c.error));
        QCOMPARE(numberOf(d, c), first + 2);
        // The user drafts no request of department B: the super user saves it.
        d.setSession(Session{db::kSuperUserId, kCompany, Key::parse(u"1.111").value()});
        // The header still names kUser as the drafter. Another user would be refused for that, but
        // not the super user.
        const ProcedureResult e = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), newHeader(0, kDepB));
        QVERIFY2(e.ok, qPrintable(e.error));
        // The code 'AB' is no number, so the department part of the base is 0. Nothing was saved
        // in that base before, hence its first number.
        QCOMPARE(numberOf(d, e), requests::firstNumber(requests::numberBase(91, 1, 0)));
        const RecordSet saved = header(d, c.output(u"DarkhastSN").value<Key>());
        QCOMPARE(saved.integer(0, u"Vaziat"), qint64(5));
        QCOMPARE(saved.integer(0, u"DarkhastKonandehID"), qint64(kUser));
        // The header passed an empty text for the confirmer, which must arrive as null and not as
        // an empty key.
        QVERIFY(saved.value(0, u"TaeedKonandehID").isNull());
    }

    void headerInsertAsItsDrafter_data()
    {
        QTest::addColumn<int>("user");
        // Columns that replace those of newHeader(0); an empty map leaves the header as it is.
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("error");
        const auto m = [](const char *column, const QVariant &v) {
            return QVariantMap{{QString::fromLatin1(column), v}};
        };
        QTest::newRow("his own request") << kUser << QVariantMap() << QString();
        QTest::newRow("nobody logged in") << 0 << QVariantMap() << QStringLiteral("كاربري وارد سيستم نشده است");
        // User 9005 may draft for (A, X) himself, so the refusal can only come from his name not
        // being that of the logged-in user.
        QTest::newRow("in another drafter's name")
            << kUser << m("DarkhastKonandehID", kOtherDrafter)
            << QStringLiteral("درخواست به نام درخواست كننده اي كه آن را ثبت مي كند ثبت مي شود");
        // The header names the same user who is logged in, so the check of the name passes and the
        // missing right is what stops him.
        QTest::newRow("a user who drafts nothing there")
            << kOtherUser << m("DarkhastKonandehID", kOtherUser)
            << QStringLiteral("شما مجاز به ثبت درخواست از اين نوع براي اين واحد نيستيد");
        // Status 1 instead of 5: a request cannot skip drafting on its way in.
        QTest::newRow("sent at once") << kUser << m("Vaziat", 1)
                                      << QStringLiteral(
                                             "درخواست جديد از اين نوع فقط در وضعيت «درحال تنظيم» ثبت مي شود");
    }
    // The header's insert procedure saves only what the logged-in user may
    // save as its drafter, whoever calls it.
    void headerInsertAsItsDrafter()
    {
        QFETCH(int, user);
        QFETCH(QVariantMap, values);
        QFETCH(QString, error);
        Database &d = db();
        d.setSession(Session{user, kCompany, Key::parse(u"1.111").value()});
        // The local variable hides the helper header() within this method.
        QVariantMap header = newHeader(0);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            header.insert(it.key(), it.value());
        // Counted before and after the call, so a refusal that had already written a record would
        // be noticed.
        const int before = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhast")).toInt();
        const ProcedureResult r = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), header);
        const int after = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhast")).toInt();
        if (error.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(after, before + 1);
            return;
        }
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
        QCOMPARE(after, before);
    }

    void exhaustedBase()
    {
        Database &d = db();
        d.setSession(Session{kUser, kCompany, Key::parse(u"1.111").value()});
        // Type 3 gives a base no other test uses; filling it up does not get in their way.
        const qint64 base = requests::numberBase(91, 3, 91);
        // The highest number of the base. A base holds kSerialsPerBase - 1 numbers, counted from
        // firstNumber(): the first is at offset 0, the last at kSerialsPerBase - 2.
        const qint64 last = requests::firstNumber(base) + requests::kSerialsPerBase - 2;
        // One record at the top is enough to use up the base. The numbers below it are free but
        // are not given out, since the next number follows the highest one taken.
        Keys::insert(d, QStringLiteral("tDarkhast"), QStringLiteral("DarkhastSN"), kSite,
                     {{QStringLiteral("DarkhastNO"), last},
                      {QStringLiteral("DarkhastType"), 3},
                      {QStringLiteral("Date"), kToday}});
        const ProcedureResult peek =
            Procedures::callPositional(d, QStringLiteral("_sp_GetLastShomarehDarkhast"), {base});
        QVERIFY(!peek.ok);
        const int before = d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhast")).toInt();
        // The proposed number is taken and its base has no number left. The header itself is of
        // type 1, whose base still has room, so the refusal also shows that the search does not
        // change over to the header's base.
        const ProcedureResult insert = Procedures::call(d, QStringLiteral("tDarkhast_Insert"), newHeader(last));
        QVERIFY(!insert.ok);
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhast")).toInt(), before);
    }

    void twoWorkstationsNumberOneBase()
    {
        if (!m_db->isPostgres())
            QSKIP("SQLite writes one transaction at a time");
        constexpr int perWorkstation = 15;
        // Two workstations save 15 requests each, and every save proposes the same first number.
        // The error text collects what went wrong in any of them.
        const QString error = testsupport::runTogether(m_db->server(), 2, perWorkstation, saveProposingTheFirstNumber);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const qint64 first = requests::firstNumber(kBaseA + 1);
        // Counts different numbers in the whole range of the base, up to the same last offset as
        // in exhaustedBase().
        const RecordSet rs = db().query(QStringLiteral("SELECT COUNT(DISTINCT DarkhastNO) AS n, MAX(DarkhastNO) AS top"
                                                       " FROM tDarkhast WHERE DarkhastNO BETWEEN ? AND ?"),
                                        {first, first + requests::kSerialsPerBase - 2});
        // Together the two comparisons prove the run of numbers: 30 different ones from first on,
        // the highest being first + 29, leave room for neither a gap nor a double.
        QCOMPARE(rs.integer(0, u"n"), qint64(2 * perWorkstation));
        QCOMPARE(rs.integer(0, u"top"), first + 2 * perWorkstation - 1);
    }

    void rowNumbersAndValues()
    {
        Database &d = db();
        // Two requests without rows, so the test can show that row numbers are counted for each
        // request on its own.
        const Key first = addRequest(d, kKindX, kDepA, 5, 0);
        const Key second = addRequest(d, kKindX, kDepA, 5, 0);
        // Rows of a group that kind X carries, without goods: with a unit.
        Keys::insert(d, QStringLiteral("tTKhadamatXKala"), QStringLiteral("TKhadamatXKalaSN"), kSite,
                     {{QStringLiteral("TKhadamatID"), kKindX},
                      {QStringLiteral("GorooheKalaID"), k(u"11.101")},
                      {QStringLiteral("Disabled"), 0}});
        // Any existing unit will do; the smallest key only makes the choice repeatable.
        const QVariant unit = d.scalar(QStringLiteral("SELECT MIN(VahedeSanjeshSN) FROM Anbar.aVahedeSanjesh"));
        for (const Key request : {first, second})
            d.exec(QStringLiteral("UPDATE tDarkhast SET DarkhastKonandehID = ? WHERE DarkhastSN = ?"),
                   {kUser, QVariant::fromValue(request)});
        d.setSession(Session{kUser, kCompany, Key::parse(u"1.111").value()});
        // Calls the insert with a proposed row number and a quantity that may be a number or a
        // text. It uses the session of the moment, so logging in someone else later changes who
        // adds the row.
        const auto addRow = [&](Key request, const QVariant &radif, const QVariant &tedad) {
            return Procedures::call(d, QStringLiteral("tDarkhastHa_Insert"),
                                    {{QStringLiteral("DarkhastHaSN"), QVariant::fromValue(kSite)},
                                     {QStringLiteral("DarkhastID"), QVariant::fromValue(request)},
                                     {QStringLiteral("Radif"), radif},
                                     {QStringLiteral("GorooheKalaID"), k(u"11.101")},
                                     {QStringLiteral("VahedeSanjeshID"), unit},
                                     {QStringLiteral("Tedad"), tedad},
                                     {QStringLiteral("TedadTasvib"), tedad},
                                     {QStringLiteral("KalaID"), QString()},
                                     {QStringLiteral("Description"), QStringLiteral("شرح")}});
        };
        // Reads the row number that was stored, not the one proposed.
        const auto radifOf = [&](const ProcedureResult &r) {
            return d
                .scalar(QStringLiteral("SELECT Radif FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                        {QVariant::fromValue(r.output(u"DarkhastHaSN").value<Key>())})
                .toInt();
        };
        // The proposed row number has no effect. The first request gets 1 for a proposed 7, then 2
        // for none, and later 3 for a proposed 1, while the second request starts again at 1.
        const ProcedureResult r1 = addRow(first, 7, QStringLiteral("2.5"));
        QVERIFY2(r1.ok, qPrintable(r1.error));
        QCOMPARE(radifOf(r1), 1);
        QCOMPARE(radifOf(addRow(first, QVariant(), 3)), 2);
        QCOMPARE(radifOf(addRow(second, 1, 1)), 1);
        QCOMPARE(radifOf(addRow(first, 1, 1)), 3);

        const RecordSet row = d.query(QStringLiteral("SELECT * FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                                      {QVariant::fromValue(r1.output(u"DarkhastHaSN").value<Key>())});
        // The quantity was passed as the text "2.5" and is compared as a Decimal, so the fraction
        // must be stored exactly.
        QCOMPARE(row.decimal(0, u"Tedad"), Decimal::parse(u"2.5").value());
        // Goods are optional on a row that has a group; the empty text passed for them is stored
        // as null.
        QVERIFY(row.value(0, u"KalaID").isNull());
        // Not passed by the caller, a new row starts as not closed. closeRow() looks for the
        // change from 0 to 1 in this column.
        QCOMPARE(row.integer(0, u"TavaghofeSefaresh"), qint64(0));

        // No request has this key, so the row would belong to nothing.
        QVERIFY(!addRow(Key::parse(u"999999.101").value(), 1, 1).ok);
        // A quantity written as a word is refused and not saved as 0.
        QVERIFY(!addRow(first, 1, QStringLiteral("دو")).ok);
        // Called directly, the insert is judged as the rows view's write is:
        // a row without a group, or by someone who does not draft it, is
        // refused.
        const ProcedureResult noGroup = Procedures::call(d, QStringLiteral("tDarkhastHa_Insert"),
                                                         {{QStringLiteral("DarkhastHaSN"), QVariant::fromValue(kSite)},
                                                          {QStringLiteral("DarkhastID"), QVariant::fromValue(first)},
                                                          {QStringLiteral("Tedad"), 1},
                                                          {QStringLiteral("TedadTasvib"), 1}});
        QCOMPARE(noGroup.error, QStringLiteral("گروه كالا انتخاب نشده است"));
        // The lambda works on the same Database, so this login applies to the next addRow() call.
        // The row itself is one that kUser was allowed to add.
        d.setSession(Session{kOtherUser, kCompany, Key::parse(u"1.111").value()});
        QVERIFY(!addRow(first, 1, 1).ok);
    }

    void closeRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("user");         // who is logged in (0: nobody)
        QTest::addColumn<QString>("location"); // where he logged in
        QTest::addColumn<QVariant>("passedUser");
        QTest::addColumn<QVariant>("kind"); // of the request
        QTest::addColumn<QVariant>("dep");
        QTest::addColumn<QString>("error");
        const QString notApproved = QStringLiteral("اين درخواست هنوز تصويب نشده است");
        const QString noRight = QStringLiteral("شما مجاز به بستن رديف درخواست نيستيد");
        // Invalid, as in the status moves: no user number is passed and the login counts.
        const QVariant own;
        QTest::newRow("super user") << 4 << 55 << "" << own << kKindX << kDepA << QString();
        // User 9003 meets every condition here: status 4, item enabled and update right at
        // location 1.111, and an approver row for (A, X).
        QTest::newRow("holder at his location")
            << 4 << 9003 << "1.111" << QVariant(9003) << kKindX << kDepA << QString();
        // The same user and request, but his group membership holds at location 1.111 only.
        QTest::newRow("holder at another location") << 4 << 9003 << "2.111" << own << kKindX << kDepA << noRight;
        QTest::newRow("views the rows only") << 4 << 9004 << "1.111" << own << kKindX << kDepA << noRight;
        // User 9005 is the other drafter of (A, X); drafting a request does not include closing
        // its rows.
        QTest::newRow("no rights at all") << 4 << 9005 << "1.111" << own << kKindX << kDepA << noRight;
        // The right is the logged-in user's, whatever number the caller passes.
        QTest::newRow("another user's number")
            << 4 << 9004 << "1.111" << QVariant(9003) << kKindX << kDepA
            << QStringLiteral("اين كار فقط به نام كاربري كه وارد سيستم شده است انجام مي شود");
        QTest::newRow("nobody logged in")
            << 4 << 0 << "" << QVariant(9003) << kKindX << kDepA << QStringLiteral("كاربري وارد سيستم نشده است");
        // The next three cases run as the super user, who closes the row of an approved request,
        // so the status alone can be the reason for refusing.
        QTest::newRow("confirmed") << 2 << 55 << "" << own << kKindX << kDepA << notApproved;
        QTest::newRow("sent") << 1 << 55 << "" << own << kKindX << kDepA << notApproved;
        QTest::newRow("cancelled") << 6 << 55 << "" << own << kKindX << kDepA << notApproved;
        // A row is closed only on a request the closer's approval screen
        // lists: its department and its kind among his approver rows.
        QTest::newRow("holder, a department he does not approve")
            << 4 << 9003 << "1.111" << own << kKindX << kDepB << noRight;
        // His approver row is for kind X in department A. Kind and department must both fit, as
        // the case before shows for the department.
        QTest::newRow("holder, a kind he does not approve")
            << 4 << 9003 << "1.111" << own << kKindY << kDepA << noRight;
        // The demo's approver 103 approves kinds 1.111 and 2.111 of
        // departments 1.101 and 2.101.
        QTest::newRow("demo approver, his department")
            << 4 << 103 << "1.111" << own << k(u"1.111") << k(u"2.101") << QString();
        // Same user, location and kind as the case above, with only the department changed to one
        // he does not approve.
        QTest::newRow("demo approver, department 3.101")
            << 4 << 103 << "1.111" << own << k(u"1.111") << k(u"3.101") << noRight;
    }
    void closeRow()
    {
        QFETCH(int, status);
        QFETCH(int, user);
        QFETCH(QString, location);
        QFETCH(QVariant, passedUser);
        QFETCH(QVariant, kind);
        QFETCH(QVariant, dep);
        QFETCH(QString, error);
        Database &d = db();
        const Key request = addRequest(d, kind, dep, status, 1);
        // The request has exactly one row, so the lookup by request finds the one to close.
        const QVariant row = d.scalar(QStringLiteral("SELECT DarkhastHaSN FROM tDarkhastHa WHERE DarkhastID = ?"),
                                      {QVariant::fromValue(request)});
        // An empty location stands for a login without one and becomes the zero key.
        d.setSession(Session{user, kCompany, location.isEmpty() ? Key() : Key::parse(location).value()});
        const ProcedureResult r =
            Procedures::callPositional(d, QStringLiteral("_sp_Close_DarkhastHa"), {row, 1, passedUser, kCompany});
        // Read before the outcome is judged, because both branches need it: 1 after a success,
        // still 0 after a refusal.
        const int closed =
            d.scalar(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt();
        if (error.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(closed, 1);
        } else {
            QVERIFY(!r.ok);
            QCOMPARE(r.error, error);
            QCOMPARE(closed, 0);
        }
    }

    // A request's rows are judged again against its kind when it moves on
    // (sent, confirmed, approved): goods taken off the kind's list while it
    // waited stop it; a cancellation or the way back to drafting is not
    // stopped. Demo kind 2.111 of department 1.101: 101 drafts, 102
    // confirms, 103 approves requests of both types.
    void movesJudgeRowsAgain_data()
    {
        QTest::addColumn<int>("type"); // 1: the goods the kind carries; 2: the goods allowed for it
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("user");
        // When false, the goods are taken off after the request has been written, as if the list
        // had changed while it waited.
        QTest::addColumn<bool>("listed"); // the goods still on the kind's list
        QTest::addColumn<bool>("moved");
        // Read as: type 2, from confirmed to approved, by approver 103, goods still listed, so it
        // moves.
        QTest::newRow("from the warehouse, approved") << 2 << 2 << 4 << 103 << true << true;
        QTest::newRow("from the warehouse, approved after the goods left the list")
            << 2 << 2 << 4 << 103 << false << false;
        // The rows are judged on each step forward, not only on approval. Here the confirmer 102
        // is stopped.
        QTest::newRow("from the warehouse, confirmed after") << 2 << 1 << 2 << 102 << false << false;
        QTest::newRow("from the warehouse, sent after") << 2 << 5 << 1 << 101 << false << false;
        // Cancelling works although the goods are gone; a request that can no longer be approved
        // must still have a way to end.
        QTest::newRow("from the warehouse, cancelled after") << 2 << 2 << 6 << 103 << false << true;
        QTest::newRow("purchase, approved") << 1 << 1 << 4 << 103 << true << true;
        QTest::newRow("purchase, approved after the goods left the kind") << 1 << 1 << 4 << 103 << false << false;
        // Back to drafting works as well, so the drafter can change the row that stopped the
        // request.
        QTest::newRow("purchase, back to drafting after") << 1 << 1 << 5 << 101 << false << true;
    }
    void movesJudgeRowsAgain()
    {
        QFETCH(int, type);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, user);
        QFETCH(bool, listed);
        QFETCH(bool, moved);
        Database &d = db();
        // The list entry and the request are written under the super user's login; the user of the
        // case logs in only for the move itself.
        d.setSession(Session{kSuperUserId, kCompany, Key::parse(u"1.111").value()});
        // New goods for each case, on no list but the one entered here, so that removing this
        // entry really leaves them without permission.
        const Listed goods = listGoods(d, type);
        const Key request = addKindRequest(d, type, from, goods);
        if (!listed)
            unlist(d, type, goods);
        d.setSession(Session{user, kCompany, Key::parse(u"1.111").value()});
        const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                                             {QVariant::fromValue(request), user, kToday, to, from});
        const int status = int(header(d, request).integer(0, u"Vaziat"));
        if (moved) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(status, to);
        } else {
            QVERIFY(!r.ok);
            // The message must name the row and the goods, which ties it to row number 1 in
            // addKindRequest() and to the trimmed description in listGoods().
            QCOMPARE(r.error, QStringLiteral("رديف 1: كالاي «%1» ديگر براي اين نوع درخواست مجاز نيست").arg(goods.name));
            QCOMPARE(status, from);
        }
    }

    // Goods taken off the list by another workstation while the approval
    // runs: the approval waits for it and refuses (PostgreSQL; SQLite's
    // writers run one after the other).
    void removalWhileApprovingIsSeen()
    {
        Database &d = db();
        if (d.engine() != Engine::PostgreSQL)
            QSKIP("SQLite writes one transaction at a time");
        d.setSession(Session{kSuperUserId, kCompany, Key::parse(u"1.111").value()});
        const Listed goods = listGoods(d, 2);
        // Type 2 in status 2, so approval is the next move and only the list of allowed goods
        // matters.
        const Key request = addKindRequest(d, 2, 2, goods);
        // The first function takes the goods off through one connection, the second approves
        // through another. The text of the second comes back. An approval that missed the removal
        // would return an empty text and fail the comparison below.
        const QString refused = testsupport::writeWhileHeld(
            d, m_db->server(), [&](Database &held) { unlist(held, 2, goods); },
            [&](Database &other) {
                // The second connection starts with its own session, so the approver has to be
                // logged in on it; the login on the main one does not carry over.
                other.setSession(Session{103, kCompany, Key::parse(u"1.111").value()});
                const ProcedureResult r =
                    Procedures::callPositional(other, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                               {QVariant::fromValue(request), 103, kToday, 4, 2});
                return r.ok ? QString() : r.error;
            });
        QCOMPARE(refused, QStringLiteral("رديف 1: كالاي «%1» ديگر براي اين نوع درخواست مجاز نيست").arg(goods.name));
        // Checked through the main connection: the refused approval left the request confirmed.
        QCOMPARE(header(d, request).integer(0, u"Vaziat"), qint64(2));
    }

    void unitOfGoods()
    {
        Database &d = db();
        const RecordSet goods =
            d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
        // The goods are read from row 0 below, so an empty table must stop the test here.
        QVERIFY(!goods.isEmpty());
        // A failed call gives a key of -1 units, different from the zero key that stands for "no
        // unit". Without this, the two cases below would also pass if the procedure failed.
        const auto unitOf = [&](const QVariant &kala) {
            const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("_sp_GetVahedeSanjesh"), {kala});
            return r.ok ? Key::fromVariantOrZero(r.output(u"VahedeSanjeshID")) : Key::fromUnits(-1);
        };
        QCOMPARE(unitOf(QVariant::fromValue(goods.key(0, u"KalaSN"))), goods.key(0, u"VahedeSanjeshID"));
        // Goods that do not exist are no error: the call succeeds and gives no unit.
        QCOMPARE(unitOf(k(u"987654.111")), Key());
        // The same for a row on which no goods have been chosen yet.
        QCOMPARE(unitOf(QVariant()), Key());
    }
};

// Runs the tests without a GUI application, so no display is needed. The include that follows
// brings in the moc code, which a Q_OBJECT class declared in a source file needs to link.
QTEST_GUILESS_MAIN(TestRequestProcedures)
#include "tst_requestprocedures.moc"
