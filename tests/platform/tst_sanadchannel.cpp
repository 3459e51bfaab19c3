// The accounting-document channel on a small chart of accounts: what one
// document posts or reports as problems (balance, unknown codes, empty
// description, a source posted before, an empty selection); the order in
// which each class takes the lines; the set-up's refusals; the numbers of
// the documents per year; and, on PostgreSQL, two workstations posting at
// once.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Procedures.h"
#include "platform/accounting/ChannelSetup.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/os/StoredSecret.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
using accounting::Selection;

namespace {

// The session the fixture's connection posts under. twoWorkstations gives the same one to each of
// its own connections.
const Session kBuyer{104, 23, Key::parse(u"1.111").value()};
// Goes into the settings file in sealed form, through goodSite and the %1 rows of
// setUpRefusals_data. setUpRefusals also checks that no refusal message repeats it.
const QString kPassword = QStringLiteral("KoPlenz");

// One line of a fixture document; source 0: none (NULL).
struct FixtureLine {
    // Two lines may share a row number, as linesInOrder does with row 1. fillLines gives row 1 an
    // Amount of 3 and every other row 0.
    int row;
    const char *moin, *tafzili, *markaz;
    int bed, bes;
    // A source n becomes the key n.999 and the invoice number 300 + n, so source 1 is the invoice
    // 301 that the expected messages name.
    int source; // 0: none
};

// An invoice key of the fixture's site.
QVariant invoiceKey(int serial)
{
    // Serial 1 gives the key 1.999. The same serial gives the same key on each call, which is how
    // a later sending meets a source posted before.
    return QVariant::fromValue(Key::parse(QStringLiteral("%1.999").arg(serial)).value());
}

// Replaces the whole file, so no setting of an earlier test stays behind. The QFile closes as the
// function returns, so the text is on disk before setUpChannel is called. A failed QVERIFY here
// marks the test as failed but returns from this function only, not from its caller.
void writeSite(const QString &path, const QString &body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(body.toUtf8());
}

} // namespace

// All tests share one database, one key file and one settings file, made in initTestCase. Before
// each test and each data row, init restores the good settings and empties the tables, so a test
// may break either without undoing it. A typical test fills doclines, sets up a channel, sends a
// selection of those lines, then reads back the posted documents and the importerror table.
class TestSanadChannel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void posting_data();
    void posting();
    void linesInOrder_data();
    void linesInOrder();
    void setUpRefusals_data();
    void setUpRefusals();
    void numbersPerYear();
    void problemsStartEmptyEachSending();
    void twoWorkstations();

private:
    // The body of posting, kept apart so that posting can wrap it in one try block.
    void postingCase();
    Database &db() { return m_db->main(); }
    void goodSite();
    void fillLines(const QList<FixtureLine> &lines);
    int documents(const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {});
    QStringList problems();

    // Made in initTestCase and released in cleanupTestCase, so db() is valid only between the two.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Holds the key file and the settings file; the folder is removed with the test object.
    QTemporaryDir m_dir;
};

// The order matters: the key file is in place before init has goodSite seal a password, and the
// session is set before the first statement runs.
void TestSanadChannel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    os::SiteKeys::setPath(m_dir.filePath(QStringLiteral("user/Kelvandar.keys.ini")));
    QVERIFY(os::SiteKeys::ensure());
    // This file lies directly in the temporary folder because writeSite creates no folders of its
    // own.
    os::SiteSettings::setPath(m_dir.filePath(QStringLiteral("Kelvandar.site.ini")));
    m_db = std::make_unique<testsupport::TestDb>();
    db().setSession(kBuyer);
    // The codes the channel will find. A case that wants an unknown code uses one missing here,
    // such as 99999, 95999 or 9799. The values must stand in the order of the columns text.
    const struct {
        const char *table, *columns;
        QVariantList values;
    } codes[] = {
        {"AccMoin", "MoinCode, Title", {QStringLiteral("91101"), QStringLiteral("خريد كالا")}},
        {"AccMoin", "MoinCode, Title", {QStringLiteral("91201"), QStringLiteral("ماليات خريد")}},
        {"AccMoin", "MoinCode, Title", {QStringLiteral("92101"), QStringLiteral("حسابهاي پرداختني")}},
        {"AccTafzili", "TafziliCode, Title", {QStringLiteral("95001"), QStringLiteral("فروشنده نمونه")}},
        {"CostCenter",
         "CostID, MarkazCode, Title",
         {QVariant::fromValue(Key::parse(u"901.999").value()), QStringLiteral("9701"),
          QStringLiteral("فروشگاه نمونه")}},
    };
    // Table and column names cannot be bound as parameters, so they go into the SQL text, while
    // the values are bound. The placeholders follow the number of values: two for the accounts,
    // three for the cost centre with its key.
    for (const auto &c : codes)
        db().exec(QStringLiteral("INSERT INTO SornikaFinanceDataBase.%1 (%2) VALUES (%3)")
                      .arg(QLatin1String(c.table), QLatin1String(c.columns),
                           c.values.size() == 2 ? QStringLiteral("?, ?") : QStringLiteral("?, ?, ?")),
                  c.values);
    // A temporary table is seen only by the connection that made it. That is enough for the tests
    // on one connection, but twoWorkstations needs an ordinary table instead. It is created once
    // and emptied by init.
    db().exec(
        QStringLiteral("CREATE TEMP TABLE doclines (row INTEGER, Moin VARCHAR(20), Tafzili VARCHAR(20),"
                       " MarkazCode VARCHAR(20), Sharh VARCHAR(100), Bed NUMERIC(19,4), Bes NUMERIC(19,4),"
                       " Amount NUMERIC(19,4), factorsn NUMERIC(19,4), FactorNo VARCHAR(20), DocDate VARCHAR(8))"));
}

void TestSanadChannel::init()
{
    // linesInOrder changes the class setting and setUpRefusals the file and the catalog, so all of
    // them are set again before each data row.
    goodSite();
    db().exec(QStringLiteral("DELETE FROM doclines"));
    // Only the document heads are deleted here. linesInOrder then reads the whole of SanadRow and
    // twoWorkstations counts the whole of SanadSource, so both depend on rows and sources going
    // together with their document.
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.Sanad"));
}

// The database is closed before the paths are reset, and the paths are reset before the temporary
// folder they point into is removed.
void TestSanadChannel::cleanupTestCase()
{
    m_db.reset();
    os::SiteSettings::setPath({});
    os::SiteKeys::setPath({});
}

void TestSanadChannel::goodSite()
{
    // The password is sealed anew on each call, with the keys found at the path set in
    // initTestCase.
    writeSite(os::SiteSettings::path(),
              QStringLiteral("[Accounting]\nLogin=Kelvandar\nPassword=%1\n").arg(os::StoredSecret::seal(kPassword)));
    db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'AccountinServerDB'"),
              {QStringLiteral("SornikaFinanceDataBase")});
    // The value T selects the class that orders the lines itself; linesInOrder overrides it.
    db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'ErsalSanadType'"),
              {QStringLiteral("T")});
}

void TestSanadChannel::fillLines(const QList<FixtureLine> &lines)
{
    // Numbers the descriptions from 1 in each call, in the order of insertion and not of row.
    // linesInOrder reads the original position of a line from this number.
    int n = 0;
    // The insert names no columns, so the eleven values must follow the column order of doclines.
    // A line without a source gets NULL in both factorsn and FactorNo. Each line carries the date
    // 14050105, the one postingCase selects by.
    for (const FixtureLine &l : lines)
        db().exec(QStringLiteral("INSERT INTO doclines VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {l.row, QString::fromLatin1(l.moin), QString::fromLatin1(l.tafzili), QString::fromLatin1(l.markaz),
                   QStringLiteral("شرح %1").arg(++n), l.bed, l.bes, l.row == 1 ? 3 : 0,
                   l.source ? invoiceKey(l.source) : QVariant(),
                   l.source ? QVariant(QString::number(300 + l.source)) : QVariant(), QStringLiteral("14050105")});
}

// The condition is joined to the SQL text, so callers pass fixed text and bind their values. The
// default 1 = 1 keeps the WHERE clause complete when all documents are to be counted.
int TestSanadChannel::documents(const QString &where, const QVariantList &values)
{
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad WHERE ") + where, values)
        .toInt();
}

// Reads what the last sending reported on this connection. setUpChannel empties the list, so the
// result must be read before another channel is set up.
QStringList TestSanadChannel::problems()
{
    QStringList list;
    const RecordSet rs = db().query(QStringLiteral("SELECT message FROM importerror ORDER BY ProblemNo"));
    for (int r = 0; r < rs.rowCount(); ++r)
        list << rs.text(r, u"message");
    return list;
}

// Makes the list known to Qt's meta-type system, through which addColumn and QFETCH pass the
// values of a data row.
Q_DECLARE_METATYPE(QList<FixtureLine>)

void TestSanadChannel::posting_data()
{
    QTest::addColumn<QList<FixtureLine>>("lines");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("postedBefore"); // source 1 posted by an earlier sending
    QTest::addColumn<int>("posted");        // documents of this sending
    QTest::addColumn<int>("postedLines");
    QTest::addColumn<QString>("problem"); // part of the one problem; empty: none

    // Debits of 1000 and 90 against a credit of 1090. The first line has a cost centre and the
    // last a Tafzili, so one posting covers each kind of code.
    const QList<FixtureLine> balanced{
        {1, "91101", "", "9701", 1000, 0, 1}, {2, "91201", "", "", 90, 0, 1}, {3, "92101", "95001", "", 0, 1090, 1}};
    const QString desc = QStringLiteral("خريد كالا به شماره فاكتور 301");
    QTest::newRow("balanced") << balanced << desc << false << 1 << 3 << QString();
    // With NULL in factorsn there is no invoice to register, and the document is still posted with
    // its two lines.
    QTest::newRow("without source column")
        << QList<FixtureLine>{{1, "91101", "", "", 5, 0, 0}, {3, "92101", "", "", 0, 5, 0}} << desc << false << 1 << 2
        << QString();
    // A debit of 1000 against a credit of 999: a difference of 1 is enough to refuse the document.
    QTest::newRow("unbalanced by one rial")
        << QList<FixtureLine>{{1, "91101", "", "", 1000, 0, 1}, {3, "92101", "95001", "", 0, 999, 1}} << desc << false
        << 0 << 0 << QStringLiteral("تراز");
    // Here and in the other code cases the amounts balance, 10 against 10, so the code is the only
    // thing to report and the check for exactly one problem holds.
    QTest::newRow("unknown Moin") << QList<FixtureLine>{{1, "99999", "", "", 10, 0, 1},
                                                        {3, "92101", "95001", "", 0, 10, 1}}
                                  << desc << false << 0 << 0 << QStringLiteral("معين \"99999\"");
    QTest::newRow("empty Moin") << QList<FixtureLine>{{1, "", "", "", 10, 0, 1}, {3, "92101", "95001", "", 0, 10, 1}}
                                << desc << false << 0 << 0 << QStringLiteral("معين \"\"");
    QTest::newRow("unknown Tafzili") << QList<FixtureLine>{{1, "91101", "", "", 10, 0, 1},
                                                           {3, "92101", "95999", "", 0, 10, 1}}
                                     << desc << false << 0 << 0 << QStringLiteral("تفصيلي \"95999\"");
    QTest::newRow("unknown cost centre") << QList<FixtureLine>{{1, "91101", "", "9799", 10, 0, 1},
                                                               {3, "92101", "95001", "", 0, 10, 1}}
                                         << desc << false << 0 << 0 << QStringLiteral("مركز هزينه \"9799\"");
    // Blanks alone count as an empty description; the lines themselves are the balanced ones.
    QTest::newRow("empty description") << balanced << QStringLiteral("  ") << false << 0 << 0
                                       << QStringLiteral("شرح سند خالي");
    QTest::newRow("source posted before") << balanced << desc << true << 0 << 0
                                          << QStringLiteral("فاكتور 301: سند حسابداري اين فاكتور قبلاً صادر شده است");
    // An empty selection is no error: nothing is posted and nothing is reported.
    QTest::newRow("empty selection") << QList<FixtureLine>{} << desc << false << 0 << 0 << QString();
    // Of two invoices in one selection, the one posted before is left out
    // and the other posted.
    QTest::newRow("one of two sources posted before")
        << (balanced + QList<FixtureLine>{{1, "91101", "", "", 7, 0, 2}, {3, "92101", "95001", "", 0, 7, 2}}) << desc
        << true << 1 << 2 << QStringLiteral("فاكتور 301");
}

// Turns a DbError into an ordinary test failure that shows the program's message together with the
// engine's own text.
void TestSanadChannel::posting()
{
    try {
        postingCase();
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    }
}

void TestSanadChannel::postingCase()
{
    QFETCH(QList<FixtureLine>, lines);
    QFETCH(QString, description);
    QFETCH(bool, postedBefore);
    QFETCH(int, posted);
    QFETCH(int, postedLines);
    QFETCH(QString, problem);

    // Posts source 1 in a small document of 1 against 1 under another description, so its lines
    // are not counted as those of the sending under test.
    if (postedBefore) {
        fillLines({{1, "91101", "", "", 1, 0, 1}, {3, "92101", "", "", 0, 1, 1}});
        auto earlier = accounting::setUpChannel(db());
        earlier->MakeSanad(QStringLiteral("14050101"), {QStringLiteral("SELECT * FROM doclines"), {}},
                           QStringLiteral("پيشين"), 25, db());
        // Without this check, a case could pass although the earlier document had never been
        // posted.
        QCOMPARE(documents(), 1);
        // The sending under test must see only its own lines, not those of the earlier document.
        db().exec(QStringLiteral("DELETE FROM doclines"));
    }
    // Is 1 after an earlier sending and 0 otherwise, so the difference taken below counts only the
    // documents of the sending under test.
    const int before = documents();
    fillLines(lines);
    auto channel = accounting::setUpChannel(db());
    channel->MakeSanad(QStringLiteral("14050105"),
                       {QStringLiteral("SELECT * FROM doclines WHERE DocDate = ?"), {QStringLiteral("14050105")}},
                       description, 25, db());
    QCOMPARE(documents() - before, posted);
    // Counts the rows through their document's description. When one of two sources was posted
    // before, five lines are sent and two are expected: the pair of 7 against 7 of invoice 2.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadRow r INNER JOIN"
                                        " SornikaFinanceDataBase.Sanad s ON s.SanadID = r.SanadID WHERE s.Sharh = ?"),
                         {description.trimmed()})
                 .toInt(),
             postedLines);
    const QStringList found = problems();
    if (problem.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    } else {
        // Exactly one message is required, so a bad code must not bring further problems with it,
        // nor be reported once per line.
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().contains(problem), qPrintable(found.first()));
    }
    if (posted) {
        // Balanced as posted, and its sources registered to it.
        const RecordSet sums = db().query(QStringLiteral("SELECT SUM(Bed) AS Bed, SUM(Bes) AS Bes FROM"
                                                         " SornikaFinanceDataBase.SanadRow r INNER JOIN"
                                                         " SornikaFinanceDataBase.Sanad s ON s.SanadID = r.SanadID"
                                                         " WHERE s.Sharh = ?"),
                                          {description});
        // Compares the sums as decimals, for instance 1000 + 90 against 1090, with no rounding
        // through floating point.
        QCOMPARE(sums.decimal(0, u"Bed"), sums.decimal(0, u"Bes"));
    }
}

void TestSanadChannel::linesInOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("T: the class orders the lines") << QStringLiteral("T");
    QTest::newRow("other: the selection orders them") << QStringLiteral("S");
    QTest::newRow("lower-case t is the other class") << QStringLiteral("t");
}

void TestSanadChannel::linesInOrder()
{
    QFETCH(QString, type);
    // Replaces the T that init has just set. It must happen before sortedClass and setUpChannel
    // are called.
    db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'ErsalSanadType'"),
              {type});
    // Inserted out of order: credit first, then the debits backwards.
    fillLines({{3, "92101", "95001", "", 0, 30, 0},
               {2, "91201", "", "", 5, 0, 0},
               {1, "91101", "", "", 15, 0, 0},
               {1, "91101", "", "9701", 10, 0, 0}});
    const bool sorted = accounting::sortedClass(db());
    // Only a capital T counts as the sorting class, so the row with t expects false.
    QCOMPARE(sorted, type == u"T");
    // For the class that does not sort, forClass adds the order to the SQL. Its numbers are column
    // positions of the selection: in doclines 7 is Bes, 2 Moin, 5 Sharh and 3 Tafzili. A selection
    // for this class must therefore keep that column order.
    const Selection select = accounting::forClass({QStringLiteral("SELECT * FROM doclines"), {}}, sorted);
    QCOMPARE(select.sql.contains(QStringLiteral("ORDER by row ,7, 2,5,3")), !sorted);
    auto channel = accounting::setUpChannel(db());
    channel->MakeSanad(QStringLiteral("14050105"), select, QStringLiteral("ترتيب"), 25, db());
    QVERIFY2(problems().isEmpty(), qPrintable(problems().join(u'\n')));
    const RecordSet rs =
        db().query(QStringLiteral("SELECT Moin, Sharh FROM SornikaFinanceDataBase.SanadRow ORDER BY RowNo"));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, u"Moin") + u' ' + rs.text(r, u"Sharh");
    // Line order, then credit, account and description.
    QCOMPARE(got,
             (QStringList{QStringLiteral("91101 شرح 3"), QStringLiteral("91101 شرح 4"), QStringLiteral("91201 شرح 2"),
                          QStringLiteral("92101 شرح 1")}));
}

// A %1 in the site text marks where setUpRefusals puts the sealed password. Each row leaves one
// setting missing or wrong and the others good, so the message must name that one.
void TestSanadChannel::setUpRefusals_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("catalog"); // AccountinServerDB
    QTest::addColumn<QString>("named");   // what the message names

    const QString login = QStringLiteral("[Accounting]\nLogin=Kelvandar\n");
    QTest::newRow("no password") << login << QStringLiteral("SornikaFinanceDataBase")
                                 << QStringLiteral("[Accounting] Password");
    QTest::newRow("password in clear") << login + QStringLiteral("Password=KoPlenz\n")
                                       << QStringLiteral("SornikaFinanceDataBase")
                                       << QStringLiteral("[Accounting] Password");
    QTest::newRow("password sealed under another key")
        << login
            + QStringLiteral(
                "Password=kv1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n")
        << QStringLiteral("SornikaFinanceDataBase") << QStringLiteral("[Accounting] Password");
    QTest::newRow("no login") << QStringLiteral("[Accounting]\nPassword=%1\n")
                              << QStringLiteral("SornikaFinanceDataBase") << QStringLiteral("[Accounting] Login");
    // An empty catalog is stored as NULL by setUpRefusals.
    QTest::newRow("no catalog") << QStringLiteral("[Accounting]\nLogin=Kelvandar\nPassword=%1\n") << QString()
                                << QStringLiteral("AccountinServerDB");
    QTest::newRow("catalog not of the site") << QStringLiteral("[Accounting]\nLogin=Kelvandar\nPassword=%1\n")
                                             << QStringLiteral("Other; DROP TABLE tFactor") << QStringLiteral("Other;");
    QTest::newRow("the main database") << QStringLiteral("[Accounting]\nLogin=Kelvandar\nPassword=%1\n")
                                       << QStringLiteral("Kelvandar") << QStringLiteral("Kelvandar");
}

void TestSanadChannel::setUpRefusals()
{
    QFETCH(QString, site);
    QFETCH(QString, catalog);
    QFETCH(QString, named);
    // The password is filled in only where the text has a place for it, since QString::arg warns
    // when there is no marker to replace.
    writeSite(os::SiteSettings::path(), site.contains(u"%1") ? site.arg(os::StoredSecret::seal(kPassword)) : site);
    db().exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'AccountinServerDB'"),
              {catalog.isEmpty() ? QVariant() : QVariant(catalog)});
    // Only a ChannelError counts as a refusal; another exception is not caught here and fails the
    // test.
    try {
        accounting::setUpChannel(db());
        QFAIL("the channel was set up");
    } catch (const accounting::ChannelError &e) {
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        // Matters most for the row with the password in clear, where a message quoting the refused
        // value would show it.
        QVERIFY(!e.message().contains(kPassword));
    }
}

void TestSanadChannel::numbersPerYear()
{
    // The lines have no source, so the same selection can be posted four times without being
    // refused as posted before.
    fillLines({{1, "91101", "", "", 1, 0, 0}, {3, "92101", "", "", 0, 1, 0}});
    auto channel = accounting::setUpChannel(db());
    const Selection all{QStringLiteral("SELECT * FROM doclines"), {}};
    // The last date returns to 1405 after a document of 1406, so 1405 must go on to 3 while 1406
    // starts at 1. One channel sends all four.
    for (const char *date : {"14050105", "14051229", "14060101", "14050301"})
        channel->MakeSanad(QString::fromLatin1(date), all, QString::fromLatin1(date), 25, db());
    const RecordSet rs = db().query(QStringLiteral("SELECT SanadYear, SanadNo FROM SornikaFinanceDataBase.Sanad"
                                                   " ORDER BY SanadYear, SanadNo"));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << QStringLiteral("%1/%2").arg(rs.integer(r, u"SanadYear")).arg(rs.integer(r, u"SanadNo"));
    QCOMPARE(got,
             (QStringList{QStringLiteral("1405/1"), QStringLiteral("1405/2"), QStringLiteral("1405/3"),
                          QStringLiteral("1406/1")}));
}

void TestSanadChannel::problemsStartEmptyEachSending()
{
    fillLines({{1, "99999", "", "", 1, 0, 0}, {3, "92101", "", "", 0, 1, 0}});
    accounting::setUpChannel(db())->MakeSanad(
        QStringLiteral("14050105"), {QStringLiteral("SELECT * FROM doclines"), {}}, QStringLiteral("اول"), 25, db());
    QCOMPARE(problems().size(), 1);
    auto second = accounting::setUpChannel(db());
    // The list is already empty after the set-up, before the second channel sends anything.
    QVERIFY(problems().isEmpty());
    try {
        // Built directly and not by setUpChannel, so it was never opened; MakeSanad must throw and
        // not merely report a problem.
        accounting::CSanadChannelSorted unopened;
        unopened.MakeSanad(QStringLiteral("14050105"), {QStringLiteral("SELECT * FROM doclines"), {}},
                           QStringLiteral("دوم"), 25, db());
        QFAIL("an unopened channel posted");
    } catch (const accounting::ChannelError &) {
    }
    // Neither the unknown account nor the unopened channel may leave a document behind.
    QCOMPARE(documents(), 0);
}

void TestSanadChannel::twoWorkstations()
{
    if (!m_db->isPostgres())
        QSKIP("two workstations at once: PostgreSQL");
    // Lines of invoices 1..6 in a table both workstations read.
    db().exec(QStringLiteral("DROP TABLE IF EXISTS SornikaFinanceDataBase.TestLines"));
    // An ordinary table, since each workstation has its own connection and could not see another's
    // temporary one.
    db().exec(QStringLiteral(
        "CREATE TABLE SornikaFinanceDataBase.TestLines (row INTEGER, Moin VARCHAR(20), Tafzili VARCHAR(20),"
        " MarkazCode VARCHAR(20), Sharh VARCHAR(100), Bed NUMERIC(19,4), Bes NUMERIC(19,4),"
        " Amount NUMERIC(19,4), factorsn NUMERIC(19,4), FactorNo VARCHAR(20))"));
    // Each invoice is a balanced pair of lines, 10 against 10, so only an earlier posting can keep
    // it from being posted.
    for (int i = 1; i <= 6; ++i) {
        const QVariant key = invoiceKey(i);
        db().exec(
            QStringLiteral(
                "INSERT INTO SornikaFinanceDataBase.TestLines VALUES (1, '91101', NULL, NULL, 'a', 10, 0, 1, ?, ?),"
                " (3, '92101', NULL, NULL, 'b', 0, 10, 0, ?, ?)"),
            {key, QString::number(i), key, QString::number(i)});
    }
    // Each workstation sends every invoice in turn, and a document
    // without a source: documents of one year, numbered together.
    const QString error = testsupport::runTogether(m_db->server(), 2, 6, [](Database &d, int round, QString &) {
        d.setSession(kBuyer);
        // Each round sets up its own channel on the connection it was given; the fixture's db() is
        // not used inside the callback.
        auto channel = accounting::setUpChannel(d);
        // Rounds count from 0, so round 0 sends invoice 1 and round 5 invoice 6. Both workstations
        // send the same invoices, and whichever comes second must find the invoice already posted.
        channel->MakeSanad(QStringLiteral("14050110"),
                           {QStringLiteral("SELECT * FROM SornikaFinanceDataBase.TestLines WHERE factorsn = ?"),
                            {invoiceKey(round + 1)}},
                           QStringLiteral("فاكتور"), 25, d);
        // The column list leaves out factorsn and FactorNo, so the lines of invoice 1 count as
        // having no source and can be posted in each round: 2 workstations times 6 rounds gives 12
        // documents.
        channel->MakeSanad(QStringLiteral("14050110"),
                           {QStringLiteral("SELECT row, Moin, Tafzili, MarkazCode, Sharh, Bed, Bes, Amount FROM"
                                           " SornikaFinanceDataBase.TestLines WHERE factorsn = ?"),
                            {invoiceKey(1)}},
                           QStringLiteral("بدون منبع"), 25, d);
    });
    // An invoice refused as already posted is a reported problem and not an error, so the six
    // refused sendings must leave this text empty.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Each invoice posted once; twelve documents without a source.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadSource")).toInt(), 6);
    QCOMPARE(documents(QStringLiteral("Sharh = ?"), {QStringLiteral("فاكتور")}), 6);
    QCOMPARE(documents(QStringLiteral("Sharh = ?"), {QStringLiteral("بدون منبع")}), 12);
    // Distinct numbers 1..18.
    const RecordSet rs =
        db().query(QStringLiteral("SELECT COUNT(DISTINCT SanadNo) AS n, MIN(SanadNo) AS lo, MAX(SanadNo) AS hi"
                                  " FROM SornikaFinanceDataBase.Sanad WHERE SanadYear = 1405"));
    // 6 + 12 documents make 18. With 18 distinct numbers from 1 to 18, none is given twice, and no
    // refused sending has used one up and left a gap.
    QCOMPARE(rs.integer(0, u"n"), 18);
    QCOMPARE(rs.integer(0, u"lo"), 1);
    QCOMPARE(rs.integer(0, u"hi"), 18);
    // A failed check above returns before this line; the DROP TABLE IF EXISTS at the start of the
    // test covers a table left behind that way.
    db().exec(QStringLiteral("DROP TABLE SornikaFinanceDataBase.TestLines"));
}

QTEST_MAIN(TestSanadChannel)
#include "tst_sanadchannel.moc"
