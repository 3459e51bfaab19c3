// The queries of the request and permit reports on both engines: which rows
// count as open (issued against approved, closed rows, void notes, decimal
// sums), the per-goods totals, the delivery state of a request, the kinds of
// the procurement unit, the goods-name part, request numbers typed as text,
// permit numbers compared as text, and goods codes compared as the numbers
// they are.

#include "support/GoodsCodes.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/RecordSet.h"
#include "permits/PermitReportQuery.h"
#include "warehouse_requests/RequestReports.h"

#include <QtTest>

using namespace warehouse_requests;

namespace {

Key key(const QString &text)
{
    return Key::parse(text).value();
}
QVariant kv(const QString &text)
{
    return QVariant::fromValue(key(text));
}
// Takes the number as text so that a value such as 0.3 never passes through a binary double on its
// way to the database.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// An issue-note row of a case: issued quantity, document state, void.
struct Note {
    const char *qty;
    // In openRows, notes in state 1 count towards the issued sum just as those in state 4 do; in
    // delivery, a row in state 1 is expected to be ignored.
    int vaziyat = 4;
    bool voided = false;
};

// A request row of a delivery case: goods group ("A" or "B"), whether it
// names a goods, approved quantity, closed.
struct Line {
    char group;
    bool goods;
    // Not owned: the text must outlive the Line, which matters when it is not a literal, as in
    // openRows.
    const char *approved;
    bool closed = false;
};
// An issue row of a delivery case: group, quantity, document state, void.
struct Issue {
    char group;
    const char *qty;
    int vaziyat = 4;
    bool voided = false;
};

// The dates of this program's own rows: far from the demo documents.
const QString kFrom = QStringLiteral("13900101");
const QString kTo = QStringLiteral("13901229");
// The helpers stamp this day on the requests, permits and documents they insert, so it must stay
// between kFrom and kTo for the filters to find them.
const QString kDay = QStringLiteral("13900510");

} // namespace

// Lets QTest::addColumn and QFETCH carry these lists. The macro has to stand outside the
// namespace, after the element types are complete.
Q_DECLARE_METATYPE(QList<Note>)
Q_DECLARE_METATYPE(QList<Line>)
Q_DECLARE_METATYPE(QList<Issue>)

class TestRequestReports : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others and feeds each test from the slot of the same name
    // ending in _data. The database is made once here, so rows added by one test are still there
    // for the next; the tests keep apart by number.
    void initTestCase();
    void requestNumbers_data();
    void requestNumbers();
    void openRows_data();
    void openRows();
    void summedPerGoods();
    void delivery_data();
    void delivery();
    void kindsOfTheUnitAndGoodsName();
    void permitNumbersAsText_data();
    void permitNumbersAsText();
    void goodsCodesAsNumbers_data();
    void goodsCodesAsNumbers();

private:
    db::Database &d() { return m_db->main(); }
    // One counter serves every table: the keys run 1.999, 2.999 and so on, and no two rows made
    // through it share a key.
    QString next() { return QStringLiteral("%1.999").arg(++m_serial); }
    // A request approved on kDay; returns its key. Rows: group, goods or
    // not, approved, closed; the row keys go to `rows`.
    QString addRequest(int type, qint64 number, const QString &kind, const QList<Line> &lines,
                       QStringList *rows = nullptr);
    // A warehouse document with one row per issue; `request` is the
    // document's DarkhastID, `rowColumn` names what each row serves.
    void addDocument(int vaziyat, const QVariant &request, const char *rowColumn, const QVariant &served, char group,
                     const char *qty, bool voided);
    // Returns the key of the permit's row, not of the permit, because the issue notes refer to the
    // row.
    QString addPermit(const QString &number, const char *approved, bool closed);

    // Null until initTestCase fills it, so d() must not be called earlier.
    std::unique_ptr<testsupport::TestDb> m_db;
    int m_serial = 0;
    // Raised before use, so the first number taken is 9100001. A test that filters on its own
    // number sees none of the rows of the others.
    qint64 m_number = 9100000;
    QVariant m_goodsA, m_goodsB, m_groupA, m_groupB;
};

// Chooses the two goods the cases are built from: A is the first by code, and B the first after it
// that belongs to another group. A failed check here keeps the test functions from running.
void TestRequestReports::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    const db::RecordSet goods =
        d().query(QStringLiteral("SELECT KalaSN, GorooheKalaID FROM Anbar.aKala ORDER BY KalaCode"));
    QVERIFY(goods.rowCount() > 1);
    m_goodsA = goods.value(0, u"KalaSN");
    m_groupA = goods.value(0, u"GorooheKalaID");
    // The loop ends as soon as B is set. Groups are compared as keys, not as raw variants.
    for (int i = 1; i < goods.rowCount() && !m_goodsB.isValid(); ++i)
        if (goods.key(i, u"GorooheKalaID") != goods.key(0, u"GorooheKalaID")) {
            m_goodsB = goods.value(i, u"KalaSN");
            m_groupB = goods.value(i, u"GorooheKalaID");
        }
    QVERIFY(m_goodsB.isValid());
}

QString TestRequestReports::addRequest(int type, qint64 number, const QString &kind, const QList<Line> &lines,
                                       QStringList *rows)
{
    const QString sn = next();
    // Vaziat is fixed at 4, and the requester at user 101. The values are bound by position, so
    // their order must follow the column list.
    d().exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                            " DarkhastKonandehID, Vaziat) VALUES (?, ?, ?, ?, ?, ?, 101, 4)"),
             {kv(sn), number, type, kv(kind), kv(QStringLiteral("1.101")), kDay});
    int radif = 0;
    for (const Line &l : lines) {
        const QString row = next();
        // The approved quantity is written to both Tedad and TedadTasvib, so these rows cannot
        // show which of the two a report reads. A line without goods still gets its group, with
        // KalaID left empty.
        d().exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                                " Tedad, TedadTasvib, TavaghofeSefaresh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {kv(row), kv(sn), ++radif, l.group == 'A' ? m_groupA : m_groupB,
                  l.goods ? (l.group == 'A' ? m_goodsA : m_goodsB) : QVariant(), dec(l.approved), dec(l.approved),
                  l.closed ? 1 : 0});
        // Keys are appended in line order, so a caller can find the row of its first line at the
        // front of an empty list it passed in.
        if (rows)
            *rows << row;
    }
    return sn;
}

void TestRequestReports::addDocument(int vaziyat, const QVariant &request, const char *rowColumn,
                                     const QVariant &served, char group, const char *qty, bool voided)
{
    // Must come before the insert, because the document number is built from the counter: after
    // key 12.999 it is 800012.
    const QString sn = next();
    d().exec(
        QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, AnbarID, Vaziyat, DarkhastID)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {kv(sn), 800000 + m_serial, kDay, kDay, kv(QStringLiteral("1.101")), vaziyat, request});
    // The column name is spliced into the text since a name cannot be bound; callers pass fixed
    // literals. The quantity goes to MeghdareSadereh with MeghdareVaredeh at 0, and a void row is
    // marked by ESVaziyat 2, others leaving it empty.
    d().exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                            " MeghdareVaredeh, MeghdareSadereh, ESVaziyat, %1) VALUES (?, ?, ?, ?, 0, ?, ?, ?)")
                 .arg(QLatin1String(rowColumn)),
             {kv(next()), kv(sn), group == 'A' ? m_goodsA : m_goodsB, group == 'A' ? m_groupA : m_groupB, dec(qty),
              voided ? QVariant(2) : QVariant(), served});
}

void TestRequestReports::requestNumbers_data()
{
    // Blank input and rejected input both yield no number, so the `ok` column is what tells "no
    // condition" from "not a number".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("number"); // -1: no condition
    QTest::newRow("empty") << "" << true << qint64(-1);
    QTest::newRow("spaces") << "  " << true << qint64(-1);
    QTest::newRow("number") << " 1402005 " << true << qint64(1402005);
    QTest::newRow("letters after") << "12ab" << false << qint64(-1);
    QTest::newRow("sign") << "-3" << false << qint64(-1);
    QTest::newRow("fraction") << "1.5" << false << qint64(-1);
    QTest::newRow("sql") << "1 OR 1=1" << false << qint64(-1);
}

void TestRequestReports::requestNumbers()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(qint64, number);
    // Starts as false, so the rows that expect true pass only when the call sets it.
    bool isOk = false;
    const std::optional<qint64> n = requestNumber(typed, &isOk);
    QCOMPARE(isOk, ok);
    // An empty optional is turned into -1 to match the data column; no row expects -1 as a number
    // actually typed.
    QCOMPARE(n.value_or(-1), number);
}

void TestRequestReports::openRows_data()
{
    // 2 administrative requests, 4 production requests, 8 trust permits.
    QTest::addColumn<int>("list");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("approved");
    QTest::addColumn<QList<Note>>("notes");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("open");
    // Every case runs against the three lists, and expectations differ only in the closed case at
    // the end.
    for (int list : {2, 4, 8}) {
        const char *name = list == 2 ? "administrative" : list == 4 ? "production" : "trust permit";
        auto row = [&](const char *text) -> QTestData & { return QTest::addRow("%s: %s", name, text); };
        row("nothing issued") << list << false << "5" << QList<Note>{} << "0" << 0 << true;
        // The second note is in state 1 and still counts: 2 + 3 reaches the approved 5, so the row
        // is no longer open.
        row("issued equals approved") << list << false << "5" << QList<Note>{{"2"}, {"3", 1}} << "5" << 2 << false;
        row("issued above") << list << false << "5" << QList<Note>{{"3"}, {"4", 1}} << "7" << 2 << false;
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004, so a sum made in doubles
        // would not read "0.3".
        row("0.1 + 0.2 against 0.3") << list << false << "0.3" << QList<Note>{{"0.1"}, {"0.2"}} << "0.3" << 2 << false;
        row("only void notes") << list << false << "5" << QList<Note>{{"5", 4, true}} << "0" << 0 << true;
        // Counting the void 3 would bring the sum to 5 and close the row; without it 2 of 5 are
        // issued and the row stays open.
        row("partly, a void note besides")
            << list << false << "5" << QList<Note>{{"2"}, {"3", 4, true}} << "2" << 1 << true;
        // A closed row is never open; a production request has no closed
        // rows: one not fully issued stays open.
        row("closed, partly issued") << list << true << "5" << QList<Note>{{"1"}} << "1" << 1 << (list == 4);
    }
}

// Builds one request or permit row with its notes, then runs the report twice: once for
// everything, to check the sums, and once for open rows, where the row must appear or vanish.
void TestRequestReports::openRows()
{
    QFETCH(int, list);
    QFETCH(bool, closed);
    QFETCH(QString, approved);
    QFETCH(QList<Note>, notes);
    QFETCH(QString, sum);
    QFETCH(int, count);
    QFETCH(bool, open);
    const qint64 number = ++m_number;
    // Held in a local because Line and addPermit take a bare pointer into it; a temporary would be
    // gone before the insert reads it.
    const QByteArray approvedText = approved.toLatin1();
    const bool permit = list == 8;
    QString row;
    // Stays empty for a permit, whose notes are tied to it through MojavezHaID alone.
    QVariant request;
    if (permit) {
        row = addPermit(QStringLiteral("P%1").arg(number), approvedText.constData(), closed);
    } else {
        QStringList rows;
        request = kv(
            addRequest(list, number, QStringLiteral("1.111"), {{'A', true, approvedText.constData(), closed}}, &rows));
        row = rows.first();
    }
    // Each note becomes a document of its own, so the expected count equals the number of notes
    // that are not void.
    for (const Note &n : notes)
        addDocument(n.vaziyat, request, permit ? "MojavezHaID" : "DarkhastHaID", kv(row), 'A', n.qty, n.voided);

    // The list of this one row: all rows, then open ones only.
    auto query = [&](bool openOnly) {
        if (permit) {
            permits::TrustPermitsFilter f;
            f.fromDate = kFrom;
            f.toDate = kTo;
            f.fromNo = f.toNo = QStringLiteral("P%1").arg(number);
            f.issueNumbers = true;
            f.openOnly = openOnly;
            return permits::trustPermitsQuery(d(), f);
        }
        IssuedRowsFilter f;
        f.fromDate = kFrom;
        f.toDate = kTo;
        f.fromNo = f.toNo = number;
        f.openOnly = openOnly;
        return issuedRowsQuery(d(), list == 2 ? IssuedRows::Administrative : IssuedRows::Production, f);
    };
    // Run without the open condition first: the row must be listed whether open or not, so a
    // missing row in the second run can be put down to that condition.
    const db::ReportQuery all = query(false);
    const db::RecordSet rs = d().query(all.sql(), all.params());
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.decimal(0, u"SumHavaleh").toString(), sum);
    QCOMPARE(rs.integer(0, u"CountHavaleh"), qint64(count));
    QCOMPARE(rs.key(0, permit ? u"MojavezHaSN" : u"DarkhastHaSN"), key(row));
    if (permit) {
        QCOMPARE(rs.text(0, u"ISOpen"), open ? QStringLiteral("باز") : QStringLiteral("بسته"));
        // The note numbers must be empty exactly when no note counts, which includes a permit row
        // that has void notes only.
        QCOMPARE(rs.text(0, u"HavalehNo").isEmpty(), count == 0);
    }
    const db::ReportQuery onlyOpen = query(true);
    QCOMPARE(d().query(onlyOpen.sql(), onlyOpen.params()).rowCount(), open ? 1 : 0);
}

void TestRequestReports::summedPerGoods()
{
    // Goods A in three requests (one with two rows of it), goods B in one;
    // a row of another kind and a row outside the dates stay out.
    const qint64 first = m_number + 1;
    QStringList rows;
    // This call alone collects row keys, so rows.at(0) is its goods A row and rows.at(1) its goods
    // B row.
    addRequest(2, ++m_number, QStringLiteral("2.111"), {{'A', true, "2"}, {'B', true, "1"}}, &rows);
    addRequest(2, ++m_number, QStringLiteral("2.111"), {{'A', true, "3"}, {'A', true, "0.5"}});
    addRequest(2, ++m_number, QStringLiteral("2.111"), {{'A', true, "4"}});
    addRequest(2, ++m_number, QStringLiteral("1.111"), {{'A', true, "100"}});
    // The documents name no request and are tied to it by DarkhastHaID only, so the sums must be
    // found through the row.
    addDocument(4, QVariant(), "DarkhastHaID", kv(rows.at(0)), 'A', "1.5", false);
    addDocument(1, QVariant(), "DarkhastHaID", kv(rows.at(0)), 'A', "0.25", false);
    addDocument(4, QVariant(), "DarkhastHaID", kv(rows.at(1)), 'B', "1", true);

    IssuedRowsFilter f;
    f.fromDate = kFrom;
    f.toDate = kTo;
    f.fromNo = first;
    f.toNo = m_number;
    // The request for 100 has a number inside the range and is kept out by this kind condition
    // alone.
    f.kinds = {kv(QStringLiteral("2.111"))};
    f.summed = true;
    const db::ReportQuery q = issuedRowsQuery(d(), IssuedRows::Administrative, f);
    const db::RecordSet rs = d().query(q.sql(), q.params());
    QCOMPARE(rs.rowCount(), 2);
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i)
        got << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(rs.value(i, u"KalaID") == m_goodsA ? QStringLiteral("A") : QStringLiteral("B"),
                        rs.decimal(i, u"TedadTasvib").toString(), QString::number(rs.integer(i, u"CountDarkhast")),
                        QString::number(rs.integer(i, u"CountHavaleh")), rs.decimal(i, u"SumHavaleh").toString());
    // Sorted here so that the comparison does not rest on the order of the report.
    got.sort();
    // Goods A: 2 + 3 + 0.5 + 4 = 9.5 approved in three requests, the one with two rows counted
    // once, and 1.5 + 0.25 = 1.75 issued by two notes. Goods B: 1 approved in one request, its
    // void note adding neither count nor quantity.
    QCOMPARE(got, (QStringList{QStringLiteral("A 9.5 3 2 1.75"), QStringLiteral("B 1 1 0 0")}));
}

void TestRequestReports::delivery_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QList<Issue>>("issues");
    QTest::addColumn<QString>("state");
    const QString yes = QStringLiteral("تحويل شد");
    const QString no = QStringLiteral("تحويل نشد");
    const QList<Line> twoGroups{{'A', true, "5"}, {'B', true, "3"}};
    // One group issued in full is enough for the whole request: A has 5 of 5 and decides it,
    // though B has 0 of 3.
    QTest::newRow("group A full, B none") << twoGroups << QList<Issue>{{'A', "5"}} << yes;
    QTest::newRow("group A over-issued") << twoGroups << QList<Issue>{{'A', "6"}} << yes;
    // Each group is measured against its own total, 4 of 5 and 2 of 3. The 6 issued together would
    // exceed either total, yet the request is not delivered.
    QTest::newRow("both partly") << twoGroups << QList<Issue>{{'A', "4"}, {'B', "2"}} << no;
    QTest::newRow("0.1 + 0.2 against 0.3")
        << QList<Line>{{'A', true, "0.3"}} << QList<Issue>{{'A', "0.1"}, {'A', "0.2"}} << yes;
    QTest::newRow("temporary document ignored") << twoGroups << QList<Issue>{{'A', "5", 1}} << no;
    QTest::newRow("void row ignored") << twoGroups << QList<Issue>{{'A', "5", 4, true}} << no;
    // The closed row's 4 is not added: 5 issued is compared with 5, not 9.
    QTest::newRow("closed row left out of the approved total")
        << QList<Line>{{'A', true, "5"}, {'A', true, "4", true}} << QList<Issue>{{'A', "5"}} << yes;
    QTest::newRow("a group-only row takes no part") << QList<Line>{{'A', false, "5"}} << QList<Issue>{{'A', "5"}} << no;
    QTest::newRow("nothing issued") << twoGroups << QList<Issue>{} << no;
}

void TestRequestReports::delivery()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QList<Issue>, issues);
    QFETCH(QString, state);
    const qint64 number = ++m_number;
    // The row keys are not asked for, since the documents below point at the request as a whole
    // and leave DarkhastHaID empty.
    const QString request = addRequest(2, number, QStringLiteral("1.111"), lines);
    for (const Issue &i : issues)
        addDocument(i.vaziyat, kv(request), "DarkhastHaID", QVariant(), i.group, i.qty, i.voided);

    WarehouseRequestsFilter f;
    f.unit = key(QStringLiteral("1.101"));
    f.fromDate = kFrom;
    f.toDate = kTo;
    f.fromNo = f.toNo = number;
    const db::ReportQuery q = warehouseRequestsQuery(d(), f);
    const db::RecordSet rs = d().query(q.sql(), q.params());
    // The report gives one line per request row, closed and group-only rows included.
    QCOMPARE(rs.rowCount(), lines.size());
    // The state belongs to the request, so its rows must all show the same text, also the rows of
    // a group with nothing issued.
    for (int i = 0; i < rs.rowCount(); ++i)
        QCOMPARE(rs.text(i, u"Tahvil"), state);
}

void TestRequestReports::kindsOfTheUnitAndGoodsName()
{
    // Unit 1.101 handles kinds 1.111, 2.111 and 5.111, not 3.111.
    const qint64 mine = ++m_number, other = ++m_number;
    // The row is added as closed for the ISClosed check at the end of this test.
    addRequest(2, mine, QStringLiteral("2.111"), {{'A', true, "1", true}});
    addRequest(2, other, QStringLiteral("3.111"), {{'A', true, "1"}});
    const QString goodsName =
        d().scalar(QStringLiteral("SELECT Dsc FROM Anbar.aKala WHERE KalaSN = ?"), {m_goodsA}).toString();

    WarehouseRequestsFilter f;
    f.unit = key(QStringLiteral("1.101"));
    f.fromDate = kFrom;
    f.toDate = kTo;
    // The range takes in both numbers, so the unit's kinds are what must leave the second request
    // out.
    f.fromNo = mine;
    f.toNo = other;
    auto listed = [&](const WarehouseRequestsFilter &filter) {
        const db::ReportQuery q = warehouseRequestsQuery(d(), filter);
        const db::RecordSet rs = d().query(q.sql(), q.params());
        QList<qint64> numbers;
        for (int i = 0; i < rs.rowCount(); ++i)
            numbers << rs.integer(i, u"DarkhastNO");
        return numbers;
    };
    QCOMPARE(listed(f), QList<qint64>{mine});
    // Asking for the foreign kind by name must not widen the list beyond what the unit handles.
    WarehouseRequestsFilter otherKind = f;
    otherKind.kinds = {kv(QStringLiteral("3.111"))};
    QCOMPARE(listed(otherKind), QList<qint64>{});

    // Part of the goods name; "%" and "_" match only themselves.
    WarehouseRequestsFilter named = f;
    // Drops the first and last character, so an exact or prefix match would find nothing.
    named.goodsName = goodsName.mid(1, goodsName.size() - 2);
    QCOMPARE(listed(named), QList<qint64>{mine});
    // Left unescaped, either would act as a LIKE wildcard and list the request.
    for (const char *pattern : {"%", "_"}) {
        named.goodsName = QString::fromLatin1(pattern);
        QCOMPARE(listed(named), QList<qint64>{});
    }
    // Uses the filter without a goods name; row 0 is the unit's own request, the single one it
    // lists.
    const db::ReportQuery q = warehouseRequestsQuery(d(), f);
    QCOMPARE(d().query(q.sql(), q.params()).text(0, u"ISClosed"), QStringLiteral("بسته"));
}

QString TestRequestReports::addPermit(const QString &number, const char *approved, bool closed)
{
    const QString sn = next();
    d().exec(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNO, TKhadamatID, Date, DepID, Vaziat, MojavezType,"
                            " FAnbarID, TarafeSanadID) VALUES (?, ?, ?, ?, ?, 4, 8, ?, ?)"),
             {kv(sn), number, kv(QStringLiteral("5.111")), kDay, kv(QStringLiteral("1.101")),
              kv(QStringLiteral("1.101")), kv(QStringLiteral("1.101"))});
    const QString row = next();
    // A closed permit row carries 1 in Res1f and an open one leaves it empty, whereas request rows
    // store 1 or 0 in TavaghofeSefaresh.
    d().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib,"
                            " Res1f) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {kv(row), kv(sn), m_groupA, m_goodsA, dec(approved), dec(approved), closed ? QVariant(1) : QVariant()});
    return row;
}

void TestRequestReports::permitNumbersAsText_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("listed");
    // As text "T10" sorts before "T9", because "1" comes before "9", so this range is not reversed
    // and holds both. Compared as numbers it would be empty.
    QTest::newRow("10 to 9: both") << "T10"
                                   << "T9" << QStringList{"T10", "T9"};
    QTest::newRow("from 9: not 10") << "T9"
                                    << "" << QStringList{"T9"};
    QTest::newRow("to 10: not 9") << ""
                                  << "T10" << QStringList{"T10"};
}

void TestRequestReports::permitNumbersAsText()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    // The test body runs once per data row on the same database, so the two permits are inserted
    // the first time only.
    if (!d().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE MojavezNO = ?"), {QStringLiteral("T9")})
             .toInt()) {
        addPermit(QStringLiteral("T9"), "1", false);
        addPermit(QStringLiteral("T10"), "1", false);
    }
    permits::TrustPermitsFilter f;
    f.fromDate = kFrom;
    f.toDate = kTo;
    // Only this case's permits: "T" numbers.
    f.fromNo = from.isEmpty() ? QStringLiteral("T") : from;
    // An empty bound is replaced to stay within this test's permits; "T~" has to sort after "T9"
    // for the open-ended case to list it.
    f.toNo = to.isEmpty() ? QStringLiteral("T~") : to;
    const db::ReportQuery q = permits::trustPermitsQuery(d(), f);
    const db::RecordSet rs = d().query(q.sql(), q.params());
    QStringList got;
    for (int i = 0; i < rs.rowCount(); ++i)
        got << rs.text(i, u"MojavezNO");
    got.sort();
    QCOMPARE(got, listed);
}

void TestRequestReports::goodsCodesAsNumbers_data()
{
    // The helper must define the columns `from`, `to` and `listed`, which the test fetches by
    // these names.
    testsupport::addGoodsCodeRangeRows();
}

// A goods-code range of the warehouse-request and trust-permit reports takes
// the goods whose codes lie between the bounds as numbers.
void TestRequestReports::goodsCodesAsNumbers()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, listed);
    // Static, so the counter is raised once and the later data rows reuse the request and permit
    // built for the first.
    static const qint64 number = ++m_number;
    const QString permitNo = QStringLiteral("G%1").arg(number);
    if (!d().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE MojavezNO = ?"), {permitNo}).toInt()) {
        const db::RecordSet like = d().query(
            QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala WHERE KalaSN = ?"),
            {m_goodsA});
        // An empty line list creates the header alone; the rows follow below, because they name
        // goods made for this test rather than A or B.
        const QString request = addRequest(2, number, QStringLiteral("1.111"), {});
        const QString permit = next();
        d().exec(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNO, TKhadamatID, Date, DepID, Vaziat,"
                                " MojavezType, FAnbarID, TarafeSanadID) VALUES (?, ?, ?, ?, ?, 4, 8, ?, ?)"),
                 {kv(permit), permitNo, kv(QStringLiteral("5.111")), kDay, kv(QStringLiteral("1.101")),
                  kv(QStringLiteral("1.101")), kv(QStringLiteral("1.101"))});
        int radif = 0;
        // Each code gets its own goods and is put on both the request and the permit, so one
        // expected list fits both reports.
        for (const qint64 code : testsupport::kFarApartCodes) {
            const QString goods = next();
            testsupport::addCodedGoods(d(), kv(goods), code, m_goodsA);
            d().exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                                    " Tedad, TedadTasvib) VALUES (?, ?, ?, ?, ?, 1, 1)"),
                     {kv(next()), kv(request), ++radif, like.value(0, 1), kv(goods)});
            d().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad,"
                                    " TedadTasvib) VALUES (?, ?, ?, ?, 1, 1)"),
                     {kv(next()), kv(permit), like.value(0, 1), kv(goods)});
        }
    }
    const auto codes = [this](const db::ReportQuery &q) {
        const db::RecordSet rs = d().query(q.sql(), q.params());
        QStringList got;
        for (int i = 0; i < rs.rowCount(); ++i)
            got << QString::number(rs.integer(i, u"KalaCode"));
        // Sorted as strings, so `listed` must be in text order too, with "10" before "9".
        got.sort();
        return got;
    };
    IssuedRowsFilter r;
    r.fromDate = kFrom;
    r.toDate = kTo;
    r.fromNo = r.toNo = number;
    r.fromGoods = from;
    r.toGoods = to;
    QCOMPARE(codes(issuedRowsQuery(d(), IssuedRows::Administrative, r)), listed);
    permits::TrustPermitsFilter p;
    p.fromDate = kFrom;
    p.toDate = kTo;
    p.fromNo = p.toNo = permitNo;
    p.fromGoods = from;
    p.toGoods = to;
    QCOMPARE(codes(permits::trustPermitsQuery(d(), p)), listed);
}

// Runs the tests under a QCoreApplication, without a display. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRequestReports)
#include "tst_requestreports.moc"
