// The local price lists below the screens, on both engines: their number
// series apart from the main lists' (first of a year, next, a kept
// proposal, two workstations at once), making a list final with each
// refusal, deleting a temporary list with its rows and stores, the write
// guards of a final list, the suppliers, goods and stores a write takes as
// the screen's pickers offer them, and the views of the stores a user may
// give lists to and of a supplier's goods.

#include "support/TestDb.h"
#include "support/Workstation.h"
#include "support/writes/SupplierWrites.h"

#include "db/Procedures.h"
#include "db/WriteGuards.h"
#include "platform/rowkit/RowWriter.h"
#include "suppliers/LocalLists.h"

#include <QtTest>

using namespace db;

namespace {

// Wraps a key written as "number.number" for use as a bound value or procedure parameter. The
// parse result is unwrapped without a check, so each text given here has to be a well-formed key.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The refusal texts are compared whole with what the procedures and guards return, so a change of
// one letter or space in a message on either side fails the cases that use it.
const QString kLocked = QStringLiteral("اين قرارداد نهايي شده است و قابل تغيير نمي باشد");
const QString kStale = QStringLiteral("وضعيت اين قرارداد در اين فاصله تغيير كرده است");
const QString kNoRows = QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.");
const QString kNoRight = QStringLiteral("شما مجاز به اين كار نيستيد");
const QString kGone = QStringLiteral("اين قرارداد پيدا نشد");

// Saves a new list through the insert procedure and returns its result unjudged, so the caller
// checks ok itself. The end date comes from the first four characters of the start: 14070201 gives
// 14071229, so azDate has to be written year first. The stored key and number are read from the
// outputs, since the number proposed here may be replaced.
ProcedureResult insertLocal(Database &d, qint64 proposed, const QString &azDate)
{
    return Procedures::call(d, QStringLiteral("SP_tGharardadLocal_Insert"),
                            {{QStringLiteral("GharardadSN"), kv(QStringLiteral("0.101"))},
                             {QStringLiteral("GharardadNO"), proposed},
                             {QStringLiteral("Sharh"), QStringLiteral("مصوبه محلي آزمايشي")},
                             {QStringLiteral("NoeGharardadID"), kv(QStringLiteral("1.111"))},
                             {QStringLiteral("TarafeGharardadID"), kv(QStringLiteral("1.101"))},
                             {QStringLiteral("AzDate"), azDate},
                             {QStringLiteral("TaDate"), azDate.left(4) + QStringLiteral("1229")},
                             // Set by the procedure, whatever the caller says.
                             {QStringLiteral("Vaziyat"), 2}});
}

// The write that each workstation of runTogether repeats. It sets its own session because it is
// handed its own connection, and it reports a failed save through error, which the test then
// requires to be empty. The int goes unused since no two saves need to differ.
void saveLocalLists(Database &d, int, QString &error)
{
    d.setSession({104, 23, Key::parse(u"1.111").value()});
    // The proposal is read before the insert, so two workstations can hold the same one at the
    // same moment. The procedure then has to give one of them another number. Without a free
    // number the call passes 0, which asks the procedure to choose.
    const std::optional<qint64> proposal = Numbering::nextFree(d, suppliers::locallists::numberSeries(1421));
    const ProcedureResult r = insertLocal(d, proposal.value_or(0), QStringLiteral("14210301"));
    if (!r.ok)
        error = r.error;
}

} // namespace

// Qt Test runs the private slots in their order here, and a function ending in _data fills the
// table for the test of that name. All of them share one database and most leave their lists in
// it, so a new case needs keys, numbers and years that no other case uses.
class TestLocalLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void numbering_data();
    void numbering();
    void twoWorkstationsNumberLocalLists();
    void makingFinal_data();
    void makingFinal();
    void deleting_data();
    void deleting();
    void writeGuards_data();
    void writeGuards();
    void rowWithoutItsPrices_data();
    void rowWithoutItsPrices();
    void finalAndRowsInTurn_data();
    void finalAndRowsInTurn();
    void takenAsThePickersOffer_data();
    void takenAsThePickersOffer();
    void storesOfAUser_data();
    void storesOfAUser();
    void goodsOfASupplier();

private:
    // Dereferences m_db, so it may be called only between initTestCase and cleanupTestCase.
    Database &d() { return m_db->main(); }
    ProcedureResult callAs(int user, const QString &name, const QVariantMap &params);
    // A local list of the case's own, temporary (1) or final (2), with one
    // row and one store or none; its key.
    QString addLocal(int vaziyat, bool withRowAndStore = true);

    std::unique_ptr<testsupport::TestDb> m_db;
    // Counts up over the whole run and is never reset, which keeps the keys of one fixture apart
    // from those of the others.
    int m_serial = 0;
};

void TestLocalLists::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

void TestLocalLists::cleanupTestCase()
{
    m_db.reset();
}

// Runs one procedure as the given user on the shared connection. The session is emptied again
// before the result is returned, so that the plain SQL of the next fixture or check does not run
// under this user.
ProcedureResult TestLocalLists::callAs(int user, const QString &name, const QVariantMap &params)
{
    d().setSession({user, 23, Key::parse(u"1.111").value()});
    ProcedureResult r = Procedures::call(d(), name, params);
    d().setSession({});
    return r;
}

// Writes the fixture with plain SQL, because the insert procedure would store status 1 whatever it
// was given, and a final list with rows is needed too. The list goes in before its row and store,
// which refer to its key.
QString TestLocalLists::addLocal(int vaziyat, bool withRowAndStore)
{
    // The first fixture gets serial 6001: list 6001.999 with number 99906001, row 6001.998 and
    // store 6001.997. These numbers lie far above the yearly series that the numbering cases
    // expect, so fixtures do not disturb them.
    const int serial = 6000 + ++m_serial;
    const QString sn = QStringLiteral("%1.999").arg(serial);
    d().exec(QStringLiteral("INSERT INTO tGharardadLocal (GharardadSN, GharardadNO, Sharh, NoeGharardadID,"
                            " TarafeGharardadID, AzDate, TaDate, Vaziyat) VALUES (?, ?, 'fixture', ?, ?, '13990105',"
                            " '13991229', ?)"),
             {kv(sn), 99900000 + serial, kv(QStringLiteral("1.111")), kv(QStringLiteral("1.101")), vaziyat});
    if (withRowAndStore) {
        // A purchase price of 1000 against a consumer price of 1200 leaves a margin well above the
        // least one, so the guard cases that change something else are not refused for the price.
        d().exec(QStringLiteral("INSERT INTO tGharardadHaLocal (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                                " VALUES (?, ?, ?, 1000, 1200)"),
                 {kv(QStringLiteral("%1.998").arg(serial)), kv(sn), kv(QStringLiteral("1.101"))});
        d().exec(QStringLiteral("INSERT INTO tGharardadKelvandarLocal (GharardadKelvandarSN, KelvandarID, GharardadID)"
                                " VALUES (?, ?, ?)"),
                 {kv(QStringLiteral("%1.997").arg(serial)), kv(QStringLiteral("31.101")), kv(sn)});
    }
    return sn;
}

// Lists stored before ("main:number@date" or "local:number@date", ';'
// between them), then a local list saved with the proposed number and its
// start date. Each case uses years of its own.
void TestLocalLists::numbering_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<qint64>("proposed");
    QTest::addColumn<QString>("azDate");
    QTest::addColumn<qint64>("expected");

    // The expected numbers follow from the start date's year: years after 1400 times 1000000, plus
    // 100001 for the first list. For 1407 that is 7 * 1000000 + 100001 = 7100001. A proposal of 0
    // means that none was made.
    QTest::newRow("first of a year") << QString() << qint64(0) << "14070201" << qint64(7100001);
    // The main lists already hold 8100001 and 8100002, yet the local list still gets 8100001: a
    // number has to be free among the local lists only.
    QTest::newRow("first of a year whatever the main lists hold")
        << "main:8100000@14080101;main:8100001@14080102;main:8100002@14080103" << qint64(0) << "14080301"
        << qint64(8100001);
    QTest::newRow("next of a year") << "local:9100001@14090101;local:9100002@14090201" << qint64(0) << "14090301"
                                    << qint64(9100003);
    QTest::newRow("last year's local lists do not count")
        << "local:10100001@14100101" << qint64(0) << "14110101" << qint64(11100001);
    // The proposal skips 12100002 to 12100004 and is still kept, so a series may have gaps.
    QTest::newRow("a free proposal is kept")
        << "local:12100001@14120101" << qint64(12100005) << "14120301" << qint64(12100005);
    QTest::newRow("a taken proposal gives the next free one")
        << "local:13100001@14130101" << qint64(13100001) << "14130301" << qint64(13100002);
    // 14100000 is taken by no list, but it lies one below the first local number of 1414, so being
    // free is not enough for a proposal to be kept.
    QTest::newRow("the main series' first number is not a local one")
        << QString() << qint64(14100000) << "14140301" << qint64(14100001);
}

void TestLocalLists::numbering()
{
    QFETCH(QString, before);
    QFETCH(qint64, proposed);
    QFETCH(QString, azDate);
    QFETCH(qint64, expected);

    // Counts the stored lists of one case to build their keys from the first two digits of the
    // number and the count: 8100000 becomes 811.994 and 8100001 becomes 812.994. Other cases start
    // with other digits, so the keys do not meet.
    int n = 0;
    for (const QString &row : before.split(u';', Qt::SkipEmptyParts)) {
        const QString table =
            row.startsWith(u"main:") ? QStringLiteral("tGharardad") : QStringLiteral("tGharardadLocal");
        // Cuts off the table prefix and parts the rest, so "main:8100000@14080101" gives the
        // number 8100000 and the date 14080101.
        const QStringList p = row.section(u':', 1).split(u'@');
        d().exec(QStringLiteral("INSERT INTO %1 (GharardadSN, GharardadNO, AzDate) VALUES (?, ?, ?)").arg(table),
                 {kv(QStringLiteral("%1%2.994").arg(p[0].left(2)).arg(++n)), p[0].toLongLong(), p[1]});
    }
    // The insert needs a signed-in user, whose number is looked for in iUserid below.
    d().setSession({104, 23, Key::parse(u"1.111").value()});
    const ProcedureResult r = insertLocal(d(), proposed, azDate);
    d().setSession({});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.output(u"GharardadNO").toLongLong(), expected);
    // Reads the row by the key the procedure gave back, not by the 0.101 that insertLocal sent.
    // Status 1 is expected although insertLocal asked for 2: a list cannot be born final.
    const RecordSet stored = d().query(
        QStringLiteral("SELECT GharardadNO, Vaziyat, Version, iUserid FROM tGharardadLocal WHERE GharardadSN = ?"),
        {r.output(u"GharardadSN")});
    QCOMPARE(stored.integer(0, u"GharardadNO"), expected);
    QCOMPARE(stored.integer(0, u"Vaziyat"), qint64(1));
    QCOMPARE(stored.integer(0, u"Version"), qint64(1));
    QCOMPARE(stored.integer(0, u"iUserid"), qint64(104));
}

void TestLocalLists::twoWorkstationsNumberLocalLists()
{
    // The test is about two open transactions asking for a number at once, which SQLite does not
    // allow, so there is nothing to try on it.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    constexpr int perWorkstation = 12;
    const QString error = testsupport::runTogether(m_db->server(), 2, perWorkstation, saveLocalLists);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const RecordSet after = d().query(QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT GharardadNO) AS d,"
                                                     " MIN(GharardadNO) AS lo, MAX(GharardadNO) AS hi"
                                                     " FROM tGharardadLocal WHERE AzDate LIKE '1421%'"));
    // The four values together prove the series: 24 lists, 24 different numbers, the lowest
    // 21100001 and the highest 21100024. That leaves no room for a lost save, a double number or a
    // gap. It holds only while no other case stores a local list that starts in 1421.
    QCOMPARE(after.integer(0, u"n"), qint64(2 * perWorkstation));
    QCOMPARE(after.integer(0, u"d"), qint64(2 * perWorkstation));
    QCOMPARE(after.integer(0, u"lo"), qint64(21100001));
    QCOMPARE(after.integer(0, u"hi"), qint64(21100000 + 2 * perWorkstation));
}

// A list of the case's own; a user makes it final, saying the status his
// screen showed (0: not said); the refusal and the status after.
void TestLocalLists::makingFinal_data()
{
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("error");

    QTest::newRow("temporary with rows") << 1 << true << 104 << 1 << QString();
    QTest::newRow("no rows") << 1 << false << 104 << 1 << kNoRows;
    // This case and the next have the same final list and differ in what the caller says. Without
    // a shown status the answer is that the list is locked; with a shown status of 1 it is that
    // the status has changed since the screen read it.
    QTest::newRow("already final") << 2 << true << 104 << 0 << kLocked;
    QTest::newRow("made final meanwhile") << 2 << true << 104 << 1 << kStale;
    QTest::newRow("a user without the right to change local lists") << 1 << true << 102 << 1 << kNoRight;
}

void TestLocalLists::makingFinal()
{
    QFETCH(int, vaziyat);
    QFETCH(bool, withRows);
    QFETCH(int, user);
    QFETCH(int, shown);
    QFETCH(QString, error);

    const QString list = addLocal(vaziyat, withRows);
    QVariantMap params{{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), user}};
    // A shown status of 0 leaves the parameter out altogether instead of sending 0, so the
    // procedure has nothing to compare with the stored status.
    if (shown)
        params.insert(QStringLiteral("Vaziyat"), shown);
    const ProcedureResult r = callAs(user, QStringLiteral("SP_MakeGharardadLocalFinal_II"), params);
    QCOMPARE(r.error, error);
    const RecordSet after =
        d().query(QStringLiteral("SELECT Vaziyat, uUserid FROM tGharardadLocal WHERE GharardadSN = ?"), {kv(list)});
    // After a refusal the status must be the one the fixture began with, so a refused call may not
    // leave half its work behind. The user who changed the list is checked only after success, as
    // a refused fixture has no such user to compare.
    QCOMPARE(after.integer(0, u"Vaziyat"), qint64(error.isEmpty() ? 2 : vaziyat));
    if (error.isEmpty())
        QCOMPARE(after.integer(0, u"uUserid"), qint64(user));
}

void TestLocalLists::deleting_data()
{
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("error");

    QTest::newRow("temporary, with its rows and stores") << 1 << 104 << QString();
    QTest::newRow("final") << 2 << 104 << kLocked;
    QTest::newRow("by a user without the right") << 1 << 102 << kNoRight;
}

void TestLocalLists::deleting()
{
    QFETCH(int, vaziyat);
    QFETCH(int, user);
    QFETCH(QString, error);

    const QString list = addLocal(vaziyat);
    const ProcedureResult r =
        callAs(user, QStringLiteral("SP_tGharardadLocal_Delete"), {{QStringLiteral("GharardadSN"), kv(list)}});
    QCOMPARE(r.error, error);
    // Each fixture has exactly one list, one row and one store, so every table must hold 0 of them
    // after a deletion and 1 after a refusal. This also catches a deletion that removes the
    // children and then refuses the list.
    const int left = error.isEmpty() ? 0 : 1;
    for (const char *table : {"tGharardadLocal", "tGharardadHaLocal", "tGharardadKelvandarLocal"}) {
        // The list's own table is searched by its key, the other two by their reference to it. One
        // spelling of that reference serves both, because unquoted column names ignore case on
        // SQLite and PostgreSQL.
        const QString column =
            qstrcmp(table, "tGharardadLocal") == 0 ? QStringLiteral("GharardadSN") : QStringLiteral("GharardadId");
        QCOMPARE(
            d().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(table), column),
                       {kv(list)})
                .toInt(),
            left);
    }
    // A key that no list has must be told apart from a locked or forbidden one. Fixture keys end
    // in .999, so 1.777 cannot meet one of them. The call is made by user 104, who has the right,
    // and is repeated in each case.
    QCOMPARE(callAs(104, QStringLiteral("SP_tGharardadLocal_Delete"),
                    {{QStringLiteral("GharardadSN"), kv(QStringLiteral("1.777"))}})
                 .error,
             kGone);
}

void TestLocalLists::writeGuards_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error");

    const QString byProcedures = QStringLiteral("شماره و وضعيت قرارداد فقط با دستورهاي قرارداد تغيير مي كند");
    // The operations travel through the test table as int and are cast back to GuardedWrite::Op in
    // the test, which spares the enum a declaration as a Qt meta type.
    const int ins = GuardedWrite::Insert, upd = GuardedWrite::Update, del = GuardedWrite::Delete;
    const QVariant title(QStringLiteral("عنوان تازه"));

    QTest::newRow("title of a temporary list") << "tGharardadLocal" << upd << 1 << "Sharh" << title << QString();
    QTest::newRow("title of a final list") << "tGharardadLocal" << upd << 2 << "Sharh" << title << kLocked;
    QTest::newRow("a final list deleted") << "tGharardadLocal" << del << 2 << QString() << QVariant() << kLocked;
    // Status and number belong to the procedures: a direct write is refused even on a temporary
    // list that could otherwise be changed, as the title case shows.
    QTest::newRow("made final by hand") << "tGharardadLocal" << upd << 1 << "Vaziyat" << QVariant(2) << byProcedures;
    QTest::newRow("renumbered by hand") << "tGharardadLocal" << upd << 1 << "GharardadNO" << QVariant(77)
                                        << byProcedures;
    QTest::newRow("a rent on a firm-purchase list") << "tGharardadLocal" << upd << 1 << "HireAmount" << QVariant(5000)
                                                    << QStringLiteral("اجاره بها فقط براي مصوبه هاي غرفه اي مي باشد");
    QTest::newRow("made a booth list under its rows")
        << "tGharardadLocal" << upd << 1 << "NoeGharardadID" << kv(QStringLiteral("3.111"))
        << QStringLiteral("نوع قرارداد پس از ثبت رديفها قابل تغيير نمي باشد");
    // The fixture is temporary here; what is refused is the status 2 among the values of the new
    // list, not the state of a stored one.
    QTest::newRow("inserted final") << "tGharardadLocal" << ins << 1 << "Vaziyat" << QVariant(2) << byProcedures;
    QTest::newRow("a row of a temporary list")
        << "tGharardadHaLocal" << upd << 1 << "SalePrice" << QVariant(1300) << QString();
    QTest::newRow("a row of a final list")
        << "tGharardadHaLocal" << upd << 2 << "SalePrice" << QVariant(1300) << kLocked;
    // The margin on the consumer price as it is (the demo refuses below 5).
    QTest::newRow("a row under the least margin") << "tGharardadHaLocal" << upd << 1 << "SalePrice" << QVariant(1050)
                                                  << QStringLiteral("حاشيه سود اين كالا كمتر از 5 است");
    QTest::newRow("a row added to a final list")
        << "tGharardadHaLocal" << ins << 2 << QString() << QVariant() << kLocked;
    QTest::newRow("a row of a final list deleted")
        << "tGharardadHaLocal" << del << 2 << QString() << QVariant() << kLocked;
    // The value is left empty because the target list does not exist yet; the test puts in the key
    // of a second, final fixture. The row's present list is temporary, so the refusal can come
    // only from the list it would move to.
    QTest::newRow("a row moved into a final list")
        << "tGharardadHaLocal" << upd << 1 << "GharardadId" << QVariant() << kLocked;
    QTest::newRow("a store added to a temporary list")
        << "tGharardadKelvandarLocal" << ins << 1 << QString() << QVariant() << QString();
    QTest::newRow("a store added to a final list")
        << "tGharardadKelvandarLocal" << ins << 2 << QString() << QVariant() << kLocked;
    QTest::newRow("a store of a final list removed")
        << "tGharardadKelvandarLocal" << del << 2 << QString() << QVariant() << kLocked;
}

void TestLocalLists::writeGuards()
{
    QFETCH(QString, table);
    QFETCH(int, op);
    QFETCH(int, vaziyat);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, error);

    // The fixture always has its row and store, so updates and deletes of either table have
    // something to aim at.
    const QString list = addLocal(vaziyat);
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = table;
    QString listColumn = QStringLiteral("GharardadID");
    if (table == QLatin1String("tGharardadLocal")) {
        w.keyColumn = QStringLiteral("GharardadSN");
        w.key = kv(list);
    } else {
        const bool rows = table == QLatin1String("tGharardadHaLocal");
        w.keyColumn = rows ? QStringLiteral("GharardadHaSN") : QStringLiteral("GharardadKelvandarSN");
        // The spelling matters here, since column is compared with listColumn by exact case to
        // recognise the row that is moved. For the rows it has to match the "GharardadId" of the
        // data table.
        listColumn = rows ? QStringLiteral("GharardadId") : QStringLiteral("GharardadID");
        // A new row has no key yet and names its list among the values. For an update or delete
        // the key is looked up by the list, which is unambiguous because the fixture has one row
        // and one store.
        if (w.op == GuardedWrite::Insert)
            w.values.insert(listColumn, kv(list));
        else
            w.key = d().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(w.keyColumn, table, listColumn),
                               {kv(list)});
    }
    // The row moved: from this temporary list into a final one.
    if (column == listColumn)
        value = kv(addLocal(2));
    // Deletions and the plain inserts name no column, and an empty column name must not get into
    // the values.
    if (!column.isEmpty())
        w.values.insert(column, value);

    // A connection of its own carries the user's session, so the shared one stays without a user.
    // The guard is only asked here: the write itself is never made, and refused stays empty when
    // the guard lets it pass. An exception other than WriteRefusal is not caught and fails the
    // case.
    auto conn = m_db->open();
    conn->setSession({104, 23, Key::parse(u"1.111").value()});
    QString refused;
    {
        Transaction t(*conn);
        try {
            WriteGuards::check(*conn, w);
        } catch (const WriteRefusal &e) {
            refused = e.message();
        }
    }
    QCOMPARE(refused, error);
}

// A local row inserted through its procedure with the prices given
// ("column=value;..."): a price left out is the 0 the table keeps.
void TestLocalLists::rowWithoutItsPrices_data()
{
    QTest::addColumn<QString>("prices");
    QTest::addColumn<QString>("error");
    const QString noConsumerPrice = QStringLiteral("قيمت مصرف كننده اين كالا وارد نشده است");
    QTest::newRow("no price at all") << QString() << noConsumerPrice;
    QTest::newRow("the consumer price left out") << QStringLiteral("Price=1000") << noConsumerPrice;
    QTest::newRow("a consumer price of 0") << QStringLiteral("Price=1000;SalePrice=0") << noConsumerPrice;
    QTest::newRow("priced") << QStringLiteral("Price=1000;SalePrice=1200") << QString();
}

void TestLocalLists::rowWithoutItsPrices()
{
    QFETCH(QString, prices);
    QFETCH(QString, error);

    // The list starts without rows, so the count at the end is that of this one insert: 1 if it
    // was accepted, 0 if it was refused.
    const QString list = addLocal(1, false);
    // A goods of the supplier's price lists, as the row's list offers it.
    const QVariant goods =
        d().scalar(QStringLiteral("SELECT MIN(KalaID) FROM vw_KalaPeymankar WHERE TarafeGharardadId = ?"),
                   {kv(QStringLiteral("1.101"))});
    // MIN over no rows gives one null value, not an empty result. Without this check a supplier
    // without goods would show up as a puzzling refusal instead of as a lack in the demo data.
    QVERIFY(!goods.isNull());
    const ProcedureResult r = callAs(104, QStringLiteral("SP_tGharardadHaLocal_Insert"),
                                     testsupport::writes::newListRow(kv(list), goods, prices));
    QCOMPARE(r.ok ? QString() : r.error, error);
    QCOMPARE(
        d().scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardadHaLocal WHERE GharardadId = ?"), {kv(list)}).toInt(),
        error.isEmpty() ? 1 : 0);
}

// Two workstations on one local list with one row (PostgreSQL): the first
// keeps its write open while the second writes the list; the second waits,
// then is judged by what the first committed. A final list keeps its rows.
void TestLocalLists::finalAndRowsInTurn_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("made final, then its row deleted") << "final"
                                                      << "delete row" << kLocked;
    QTest::newRow("its row deleted, then made final") << "delete row"
                                                      << "final" << kNoRows;
    QTest::newRow("made final, then a store") << "final"
                                              << "store" << kLocked;
}

void TestLocalLists::finalAndRowsInTurn()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, refusal);

    const QString list = addLocal(1);
    // The row's key is read before either write, because one of them may be the deletion of that
    // row.
    const QVariant row =
        d().scalar(QStringLiteral("SELECT GharardadHaSN FROM tGharardadHaLocal WHERE GharardadId = ?"), {kv(list)});
    // Makes one of the three writes on whichever connection it is given and returns the refusal,
    // or an empty text on success. It sets the session itself, since both workstations act as the
    // same user.
    const auto write = [&](Database &w, const QString &what) -> QString {
        w.setSession({104, 23, Key::parse(u"1.111").value()});
        if (what == u"final") {
            // The shown status is left out, so the refusal can only come from what the first
            // workstation committed and not from a comparison with a status read earlier.
            const ProcedureResult r =
                Procedures::call(w, QStringLiteral("SP_MakeGharardadLocalFinal_II"),
                                 {{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), 104}});
            return r.ok ? QString() : r.error;
        }
        if (what == u"store") {
            // The fixture already has store 31.101, so 32.101 is added: a store entered twice
            // could be refused for another reason than the final list.
            const rowkit::RowWriter::Target stores{
                QStringLiteral("tGharardadKelvandarLocal"), QStringLiteral("GharardadKelvandarSN"), {}, {}, {}, {}};
            const auto r =
                rowkit::RowWriter::insert(w, stores,
                                          {{QStringLiteral("GharardadKelvandarSN"), kv(QStringLiteral("0.101"))},
                                           {QStringLiteral("GharardadID"), kv(list)},
                                           {QStringLiteral("KelvandarID"), kv(QStringLiteral("32.101"))}});
            return r.ok ? QString() : r.error;
        }
        const rowkit::RowWriter::Target rows{
            QStringLiteral("tGharardadHaLocal"), QStringLiteral("GharardadHaSN"), {}, {}, {}, {}};
        const auto r = rowkit::RowWriter::remove(w, rows, row, {});
        return r.ok ? QString() : r.error;
    };
    QString firstTold;
    // The first write's own refusal is kept aside in firstTold and checked too. If it had failed,
    // the second would have had nothing to wait for and its answer would prove nothing.
    const QString told = testsupport::writeWhileHeld(
        d(), m_db->server(), [&](Database &m) { firstTold = write(m, first); },
        [&](Database &w) { return write(w, second); });
    d().setSession({});
    QCOMPARE(firstTold, QString());
    QCOMPARE(told, refusal);
    // Whatever the order, no final list may be left without rows. When the row is deleted first,
    // the list has no rows but must still be temporary, so this query finds nothing in that case
    // either.
    QCOMPARE(d().query(QStringLiteral(
                           "SELECT 1 FROM tGharardadLocal g WHERE g.GharardadSN = ? AND g.Vaziyat = 2 AND NOT EXISTS"
                           " (SELECT 1 FROM tGharardadHaLocal h WHERE h.GharardadId = g.GharardadSN)"),
                       {kv(list)})
                 .rowCount(),
             0);
}

// The demo stores Vanak (31) and Sadeghieh (32) are locations of the stores'
// system; Qazvin (33) is not. A unit whose store server is forgotten is no
// store unit.
// The header's supplier, a row's goods and a store, offered by the
// screen's pickers or not; the write of the Tehran unit's buyer (104).
void TestLocalLists::takenAsThePickersOffer_data()
{
    QTest::addColumn<QString>("pick"); // supplier, goods or store
    QTest::addColumn<bool>("offered");

    for (const char *pick : {"supplier", "goods", "store"}) {
        QTest::addRow("%s offered", pick) << QString::fromLatin1(pick) << true;
        QTest::addRow("%s not offered", pick) << QString::fromLatin1(pick) << false;
    }
}

void TestLocalLists::takenAsThePickersOffer()
{
    QFETCH(QString, pick);
    QFETCH(bool, offered);

    const Key tehran = Key::parse(u"1.101").value();
    const QString list = addLocal(1, false);
    // The fixture leaves the list's unit unset. It is given the same unit that supplierChoices is
    // asked for below, so the picker's condition and the stored list speak of one unit.
    d().exec(QStringLiteral("UPDATE tGharardadLocal SET KelvandarID = ? WHERE GharardadSN = ?"),
             {QVariant::fromValue(tehran), kv(list)});
    // What each picker offers, and a row of its table that it does not.
    const auto one = [this](const QString &sql, const QVariantList &params) {
        // The queries are ordered by key, so the first row is the same on every run. An empty
        // result becomes a null value, which the check after the branches catches.
        const RecordSet rs = d().query(sql + QStringLiteral(" LIMIT 1"), params);
        return rs.isEmpty() ? QVariant() : QVariant::fromValue(Key::fromVariantOrZero(rs.value(0, 0)));
    };
    GuardedWrite w;
    QString message;
    if (pick == u"supplier") {
        const suppliers::Condition c = suppliers::locallists::supplierChoices(QStringLiteral("PeymankarSN"), tehran);
        // The screen's own condition finds both samples: as it is for an offered row, turned round
        // with NOT for one that is not. The brackets keep NOT over the whole condition, not just
        // its first part. The parameters stay the same either way.
        const QString sql = QStringLiteral("SELECT PeymankarSN FROM tPeymankar WHERE %1 %2 ORDER BY PeymankarSN")
                                .arg(offered ? QString() : QStringLiteral("NOT"), u'(' + c.sql + u')');
        w = {GuardedWrite::Update,
             QStringLiteral("tGharardadLocal"),
             QStringLiteral("GharardadSN"),
             kv(list),
             {{QStringLiteral("TarafeGharardadID"), one(sql, c.params)}}};
        message = QStringLiteral("اين تامين كننده در اين واحد فعال نيست");
    } else if (pick == u"goods") {
        // A supplier with price lists gives the list its goods.
        const QVariant supplier =
            one(QStringLiteral("SELECT TarafeGharardadId FROM vw_KalaPeymankar ORDER BY TarafeGharardadId"), {});
        // The goods are judged against the list's supplier, so the list must first get the
        // supplier whose goods the condition below is built for.
        d().exec(QStringLiteral("UPDATE tGharardadLocal SET TarafeGharardadID = ? WHERE GharardadSN = ?"),
                 {supplier, kv(list)});
        const suppliers::Condition c =
            suppliers::locallists::goodsChoices(QStringLiteral("KalaSN"), Key::fromVariantOrZero(supplier));
        const QString sql = QStringLiteral("SELECT KalaSN FROM vw_aKala WHERE %1 %2 ORDER BY KalaSN")
                                .arg(offered ? QString() : QStringLiteral("NOT"), u'(' + c.sql + u')');
        w = {GuardedWrite::Insert,
             QStringLiteral("tGharardadHaLocal"),
             QStringLiteral("GharardadHaSN"),
             {},
             {{QStringLiteral("GharardadId"), kv(list)}, {QStringLiteral("KalaID"), one(sql, c.params)}}};
        message = QStringLiteral("اين كالا در مصوبه هاي تامين كننده اين قرارداد نيست");
    } else {
        // The user asked about here must be the one of the session set below, 104, or the picker
        // and the guard would answer for different people.
        const suppliers::Condition c = suppliers::locallists::storeChoices(QStringLiteral("KelvandarSN"), 104);
        const QString sql = QStringLiteral("SELECT KelvandarSN FROM tKelvandar WHERE %1 %2 ORDER BY KelvandarSN")
                                .arg(offered ? QString() : QStringLiteral("NOT"), u'(' + c.sql + u')');
        w = {GuardedWrite::Insert,
             QStringLiteral("tGharardadKelvandarLocal"),
             QStringLiteral("GharardadKelvandarSN"),
             {},
             {{QStringLiteral("GharardadID"), kv(list)}, {QStringLiteral("KelvandarID"), one(sql, c.params)}}};
        message = QStringLiteral("اين فروشگاه از فروشگاههاي محل شما نيست");
    }
    // The values are ordered by column name, and KalaID and KelvandarID both come after the list's
    // reference, so the last value is the picked one. If it is null, the demo data has no row of
    // the wanted kind and the case would test nothing.
    QVERIFY(!w.values.last().isNull());

    auto conn = m_db->open();
    conn->setSession({104, 23, Key::parse(u"1.111").value()});
    QString refused;
    {
        Transaction t(*conn);
        try {
            WriteGuards::check(*conn, w);
        } catch (const WriteRefusal &e) {
            refused = e.message();
        }
    }
    QCOMPARE(refused, offered ? QString() : message);
}

void TestLocalLists::storesOfAUser_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("vanakWithoutServer");
    QTest::addColumn<QStringList>("stores");

    const QString vanak = QStringLiteral("31.101"), sadeghieh = QStringLiteral("32.101");
    QTest::newRow("super user") << 55 << false << QStringList{vanak, sadeghieh};
    QTest::newRow("procurement expert of Tehran") << 104 << false << QStringList{vanak, sadeghieh};
    QTest::newRow("procurement expert at Vanak only") << 109 << false << QStringList{vanak};
    QTest::newRow("a confirmer") << 102 << false << QStringList{};
    QTest::newRow("Vanak without its server") << 104 << true << QStringList{sadeghieh};
}

void TestLocalLists::storesOfAUser()
{
    QFETCH(int, user);
    QFETCH(bool, vanakWithoutServer);
    QFETCH(QStringList, stores);

    const QVariant vanak = kv(QStringLiteral("31.101"));
    // Changes the shared demo store itself, so the change has to be undone before the case can
    // end.
    if (vanakWithoutServer)
        d().exec(QStringLiteral("UPDATE tKelvandar SET Res1f = '' WHERE KelvandarSN = ?"), {vanak});
    const RecordSet rs = d().query(
        QStringLiteral("SELECT KelvandarId FROM VW_LocalKelvandar WHERE Userid = ? ORDER BY KelvandarId"), {user});
    // The store's server is put back before the comparison, because a failing QCOMPARE leaves the
    // function at once and the later tests would then run with Vanak changed.
    if (vanakWithoutServer)
        d().exec(QStringLiteral("UPDATE tKelvandar SET Res1f = 'pos-vanak' WHERE KelvandarSN = ?"), {vanak});
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.key(r, u"KelvandarId").toString();
    // Lists are compared in order, so the expected stores in the data table must stand in the
    // order of their keys.
    QCOMPARE(got, stores);
}

// A supplier's goods: of his price lists of either status, once each, never
// of a production contract.
void TestLocalLists::goodsOfASupplier()
{
    const QVariant supplier = kv(QStringLiteral("7.101"));
    int n = 0;
    // Each entry is a status, a production mark and a goods. Goods 1.101 stands in a temporary and
    // a final list and must come back once; 2.101 shows that a final list alone is enough; 3.101
    // stands only in a production contract and must not appear.
    for (const auto &[vaziyat, production, goods] :
         {std::tuple{1, 0, "1.101"}, std::tuple{2, 0, "1.101"}, std::tuple{2, 0, "2.101"}, std::tuple{1, 1, "3.101"}}) {
        const QVariant list = kv(QStringLiteral("%1.993").arg(++n));
        d().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, Vaziyat,"
                                " IsProduction) VALUES (?, ?, ?, '13980101', ?, ?)"),
                 {list, 98900000 + n, supplier, vaziyat, production});
        d().exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID) VALUES (?, ?, ?)"),
                 {kv(QStringLiteral("%1.993").arg(n)), list, kv(QString::fromLatin1(goods))});
    }
    const RecordSet rs = d().query(
        QStringLiteral("SELECT Kalaid FROM vw_KalaPeymankar WHERE TarafeGharardadId = ? ORDER BY Kalaid"), {supplier});
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.key(r, u"Kalaid").toString();
    // The match is exact, so it also relies on supplier 7.101 having no other goods in the demo
    // data. The extra brackets are needed because the commas within the braces would otherwise
    // split the macro's arguments.
    QCOMPARE(got, (QStringList{QStringLiteral("1.101"), QStringLiteral("2.101")}));
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// at the end, after the class is known.
QTEST_MAIN(TestLocalLists)
#include "tst_locallists.moc"
