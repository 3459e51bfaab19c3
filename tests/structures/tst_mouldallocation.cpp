// The mould allocation below its screen: the days a mould works in a plan
// month (in C++ and as the SQL function on the engine), and the allocation
// of the plan's need to the moulds, case by case and on a generated set,
// each time held against the statement-by-statement reference.

#include "support/OlderRows.h"
#include "support/TestDb.h"

#include "support/ReferenceAllocation.h"

#include "db/Bind.h"
#include "db/Keys.h"
#include "platform/rowkit/RowWriter.h"
#include "structures/MouldAllocation.h"
#include "structures/MouldDays.h"

#include <QtTest>

using namespace db;
using namespace structures;

namespace {

// An empty text becomes a null QVariant, so a capacity written "" in a case reaches the table as
// NULL and not as 0. Any other text has to parse as a number.
QVariant dec(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant::fromValue(Decimal::parse(text).value());
}

// Handed to Keys::insert for the rows made here. capacityNeverNegative gives it to RowWriter as
// the new row's key and then works with the key that comes back in the result.
const Key kFraction = Key::parse(u"0.999").value();
// Written as KalaID for goods index -1. addPlan takes its goods from m_goods only, so such a goods
// row has no plan row to match it.
const Key kUnknownGoods = Key::parse(u"987654.999").value();
// The year of every row addPlan writes. The start dates and periods of the cases are texts of the
// same calendar (14050716 is the 16th of month 7), so changing the year means working out those
// dates and the expected amounts again.
constexpr int kYear = 1405;

// A mould of a case: its start date, its goods (index into the fixture's
// goods, -1 a goods the goods list does not hold) with their daily capacity
// ("" none), and its contractor periods (from-date, inactive).
struct M {
    // A null start is stored as empty text, not as NULL; see addMoulds.
    QString start;
    QList<QPair<int, QString>> goods;
    // An empty list is not the same as a list of inactive periods: a mould without periods is
    // allocated, one with only inactive periods gets no row at all.
    QList<QPair<QString, int>> periods;
};
// A plan row: month, goods, need.
struct P {
    // The index has to be a real one into m_goods; -1 is for the goods of a mould only.
    int month;
    int goods;
    QString niaz;
};

} // namespace

// Lets addColumn and QFETCH carry the case lists inside a QVariant. The macro has to stand at
// global scope, after the structs and before the first use of the lists.
Q_DECLARE_METATYPE(QList<M>)
Q_DECLARE_METATYPE(QList<P>)

class TestMouldAllocation : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase first and then the other private slots as tests; a slot ending in
    // _data fills the table for the slot it is named after. Helpers therefore stay out of this
    // section, or they would be run as tests too.
    void initTestCase();
    void ghalebDays_data();
    void ghalebDays();
    void allocation_data();
    void allocation();
    void capacityNeverNegative_data();
    void capacityNeverNegative();
    void mouldNames_data();
    void mouldNames();
    void generatedSetMatchesReference();
    void everyMouldMonthWritten();

private:
    void clear();
    QList<Key> addMoulds(const QList<M> &moulds);
    void addPlan(const QList<P> &plan);
    // The two tables as text, sorted: "month/goods=taken" and
    // "mould month capacity taken" (moulds by their index in `moulds`).
    QStringList planTable(const QList<Key> &goods);
    QStringList mouldTable(const QList<Key> &moulds);

    // One database serves all the tests, so each test that writes moulds or plan rows begins with
    // clear().
    std::unique_ptr<testsupport::TestDb> m_db;
    // The cases name goods by their index here, and planTable translates keys back through the
    // same list. The last entry is kept as the moulds' own goods, and no case plans it.
    QList<Key> m_goods;
    QVariant m_factory;
};

// If a check here fails, Qt Test runs none of the tests, so they can rely on 40 goods and a
// factory being there.
void TestMouldAllocation::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    // The order by code makes an index mean the same goods on each run over the same data.
    const RecordSet rs = d.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala ORDER BY KalaCode"));
    for (int i = 0; i < rs.rowCount() && i < 40; ++i)
        m_goods << rs.key(i, u"KalaSN");
    QVERIFY(m_goods.size() == 40);
    // Any existing factory will do: the results are compared by month and goods, without the
    // factory.
    m_factory = d.scalar(QStringLiteral("SELECT MIN(FactorySN) FROM ProductPlanning.pFactory"));
    QVERIFY(!m_factory.isNull());
}

// A month in which the mould starts counts from the start day, that day included: from the 16th of
// a 30-day month it is 30 - 16 + 1 = 15, and from the 31st of a 31-day month it is 1. A start
// after the month gives 0, never a negative number.
void TestMouldAllocation::ghalebDays_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("no start date: the whole month") << QString() << 1405 << 7 << 30;
    // Two spaces must count as no date, just as the null text above does.
    QTest::newRow("blank start date") << QStringLiteral("  ") << 1405 << 1 << 31;
    QTest::newRow("started in an earlier year") << QStringLiteral("13990520") << 1405 << 2 << 31;
    QTest::newRow("started on the month's first day") << QStringLiteral("14050701") << 1405 << 7 << 30;
    QTest::newRow("started in the middle") << QStringLiteral("14050716") << 1405 << 7 << 15;
    QTest::newRow("started on the last day") << QStringLiteral("14050631") << 1405 << 6 << 1;
    QTest::newRow("starts the next month") << QStringLiteral("14050801") << 1405 << 7 << 0;
    QTest::newRow("starts next year") << QStringLiteral("14060101") << 1405 << 12 << 0;
    QTest::newRow("Esfand of a leap year") << QString() << 1403 << 12 << 30;
    QTest::newRow("Esfand of a common year") << QString() << 1404 << 12 << 29;
    // Both rules at once: the leap Esfand has 30 days, so 30 - 15 + 1 = 16.
    QTest::newRow("from the 15th of a leap Esfand") << QStringLiteral("14031215") << 1403 << 12 << 16;
    QTest::newRow("before 1380 without start date") << QString() << 1379 << 12 << 0;
}

// One table of expected days is held against both implementations, so a change to the C++ function
// or to the SQL function alone shows up here.
void TestMouldAllocation::ghalebDays()
{
    QFETCH(QString, start);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    // The namespace has to be written out, because inside the class the plain name finds this test
    // slot instead.
    QCOMPARE(structures::ghalebDays(start, year, month), days);
    const QVariant sql = m_db->main().scalar(QStringLiteral("SELECT fnc_GhalebDays(?, ?, ?)"), {start, year, month});
    QCOMPARE(sql.toInt(), days);
}

// Also removes the moulds and plan rows the database came with, so that the expected results can
// list every row there is.
void TestMouldAllocation::clear()
{
    Database &d = m_db->main();
    // The rows that name a mould go before tGhaleb itself, so no row is left pointing at a deleted
    // mould.
    for (const char *t : {"tGhalebXPeymankar", "tTolidateGhaleb", "tGhalebXSpec", "tGhalebXSituation", "tGhaleb"})
        d.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    d.exec(QStringLiteral("DELETE FROM ProductPlanning.pPlanKala"));
}

// Returns the keys in the order of the cases, and mouldTable turns them back into M0, M1 and so
// on. The stored numbers start at 1, so M0 is the mould with GhalebNO 1. The moulds are inserted
// in list order, which the cases with "a later mould" build on.
QList<Key> TestMouldAllocation::addMoulds(const QList<M> &moulds)
{
    Database &d = m_db->main();
    QList<Key> keys;
    int no = 0;
    for (const M &m : moulds) {
        // KalaID here is the goods the mould itself is registered under. What it can make stands
        // in its tTolidateGhaleb rows, and the expected amounts follow from those.
        const Key mould =
            Keys::insert(d, QStringLiteral("tGhaleb"), QStringLiteral("GhalebSN"), kFraction,
                         {{QStringLiteral("KalaID"), kv(m_goods.last())},
                          {QStringLiteral("GhalebNO"), ++no},
                          {QStringLiteral("Sharh"), QStringLiteral("قالب %1").arg(no)},
                          {QStringLiteral("ShorooDate"), m.start.isNull() ? QStringLiteral("") : m.start}});
        for (const auto &[goods, capacity] : m.goods) {
            // Kept as a function so that the same insert can run directly or inside
            // writtenBeforeItsDomain. It captures structured bindings, which needs C++20.
            const auto add = [&] {
                Keys::insert(d, QStringLiteral("tTolidateGhaleb"), QStringLiteral("TolidateGhalebSN"), kFraction,
                             {{QStringLiteral("GhalebID"), kv(mould)},
                              {QStringLiteral("KalaID"), kv(goods < 0 ? kUnknownGoods : m_goods.at(goods))},
                              {QStringLiteral("ZarfiateTolid"), dec(capacity)}});
            };
            // A negative or absurd capacity is no longer written: an older
            // site may still hold one.
            const bool outside = capacity.startsWith(u'-') || capacity.size() > 11;
            // The choice is made on the text: "-5" and the 15 characters of "100000000000000" take
            // the older way, "11.1" the normal one. A decimal point counts as a character, so a
            // long but ordinary number in a new case would take the older way too.
            if (outside)
                testsupport::writtenBeforeItsDomain(d, QStringLiteral("tTolidateGhaleb"),
                                                    QStringLiteral("ZarfiateTolid"), add);
            else
                add();
        }
        // Without periods nothing is written, and the mould still takes part in the allocation.
        for (const auto &[from, inactive] : m.periods)
            Keys::insert(d, QStringLiteral("tGhalebXPeymankar"), QStringLiteral("GhalebXPeymankarSN"), kFraction,
                         {{QStringLiteral("GhalebID"), kv(mould)},
                          {QStringLiteral("AzDate"), from},
                          {QStringLiteral("GheyreFaal"), inactive}});
        keys << mould;
    }
    return keys;
}

// Writes one year and one factory for all rows, so month and goods are enough to tell plan rows
// apart in planTable.
void TestMouldAllocation::addPlan(const QList<P> &plan)
{
    for (const P &p : plan)
        m_db->main().exec(QStringLiteral("INSERT INTO ProductPlanning.pPlanKala (PPYear, Mah, FactoryID, KalaSN, Niaz)"
                                         " VALUES (?, ?, ?, ?, ?)"),
                          {kYear, p.month, m_factory, kv(m_goods.at(p.goods)), dec(p.niaz)});
}

// The year is not in the text, which is enough while a case plans only kYear. A goods missing from
// the list would show as -1.
QStringList TestMouldAllocation::planTable(const QList<Key> &goods)
{
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT Mah, KalaSN, TakhsisKala FROM %1").arg(allocation::kPlanTable));
    QStringList rows;
    for (int i = 0; i < rs.rowCount(); ++i)
        rows << QStringLiteral("%1/%2=%3")
                    .arg(rs.integer(i, u"Mah"))
                    .arg(goods.indexOf(rs.key(i, u"KalaSN")))
                    .arg(rs.decimal(i, u"TakhsisKala").toString());
    // The query has no order of its own. The sort is by text, so "10/0" comes before "7/0", and
    // the expected lists have to be written in that order.
    rows.sort();
    return rows;
}

// Reads whatever the last allocation left, either the real one or the reference, which is why both
// can be compared with one expected list.
QStringList TestMouldAllocation::mouldTable(const QList<Key> &moulds)
{
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT GhalebSN, PPYear, Mah, ZarfiatGhaleb, TakhsisGhaleb FROM %1")
                               .arg(allocation::kMouldTable));
    QStringList rows;
    for (int i = 0; i < rs.rowCount(); ++i) {
        // A NULL capacity is shown as "-", to keep a month whose capacity could not be worked out
        // apart from one with capacity 0.
        const auto capacity = Decimal::fromVariant(rs.value(i, u"ZarfiatGhaleb"));
        rows << QStringLiteral("M%1 %2 %3 %4")
                    .arg(moulds.indexOf(rs.key(i, u"GhalebSN")))
                    .arg(rs.integer(i, u"Mah"))
                    .arg(capacity ? capacity->toString() : QStringLiteral("-"))
                    .arg(rs.decimal(i, u"TakhsisGhaleb").toString());
    }
    rows.sort();
    return rows;
}

// The amounts follow one calculation: the average daily capacity of a mould's goods rows times its
// days in the month is its capacity, which is shared among its goods in proportion to what they
// still need, never above that need, and cut to whole numbers. Each expected mould line gives
// month, capacity and amount taken.
void TestMouldAllocation::allocation_data()
{
    QTest::addColumn<QList<M>>("moulds");
    QTest::addColumn<QList<P>>("plan");
    QTest::addColumn<QStringList>("planResult");
    QTest::addColumn<QStringList>("mouldResult");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("planProblems");
    // Mehr (7) has 30 days: a daily capacity of 20 gives 600 in the month.
    const QList<P> twoNeeds{{7, 0, "500"}, {7, 1, "500"}};
    // 600 x 500 / 1000 = 300 for each goods, and the two parts use up the mould.
    QTest::newRow("capacity 600 for needs of 500 and 500: 300 each")
        << QList<M>{{{}, {{0, "20"}, {1, "20"}}, {}}} << twoNeeds << QStringList{"7/0=300", "7/1=300"}
        << QStringList{"M0 7 600 600"} << 0 << 0;
    // The first mould leaves 200 of each need. The second has 600 for a remaining 400, so both
    // needs are met and 200 stays spare.
    QTest::newRow("a later mould takes the 200 left of each")
        << QList<M>{{{}, {{0, "20"}, {1, "20"}}, {}}, {{}, {{0, "20"}, {1, "20"}}, {}}} << twoNeeds
        << QStringList{"7/0=500", "7/1=500"} << QStringList{"M0 7 600 600", "M1 7 600 400"} << 0 << 0;
    // 11.1 x 30 = 333, and half of it is 166.5. The mould line still says 333 taken while the plan
    // rows add up to 332: the mould's total is not the sum of the cut parts.
    QTest::newRow("333 x 1/2 is cut to 166")
        << QList<M>{{{}, {{0, "11.1"}, {1, "11.1"}}, {}}} << QList<P>{{7, 0, "333"}, {7, 1, "333"}}
        << QStringList{"7/0=166", "7/1=166"} << QStringList{"M0 7 333 333"} << 0 << 0;
    // 20.55 x 30 = 616.5. The capacity keeps its fraction, only the amount given is cut.
    QTest::newRow("a capacity with a fraction gives its whole part")
        << QList<M>{{{}, {{0, "20.55"}}, {}}} << QList<P>{{7, 0, "1000"}} << QStringList{"7/0=616"}
        << QStringList{"M0 7 616.5 616"} << 0 << 0;
    // With a total of 0 there is nothing to take a share of, so the case pins that this gives 0
    // and is not reported as skipped.
    QTest::newRow("total need 0, and a goods the plan does not need")
        << QList<M>{{{}, {{0, "20"}, {2, "20"}}, {}}} << QList<P>{{7, 0, "0"}} << QStringList{"7/0=0"}
        << QStringList{"M0 7 600 0"} << 0 << 0;
    // Cutting also applies when the need is the limit: 250.75 is met with 250.
    QTest::newRow("need covered, the capacity left spare")
        << QList<M>{{{}, {{0, "20"}}, {}}} << QList<P>{{7, 0, "250.75"}} << QStringList{"7/0=250"}
        << QStringList{"M0 7 600 250"} << 0 << 0;
    // From the 16th the first mould has 15 days, 15 x 20 = 300. The second has the whole month and
    // covers its 500 out of 600.
    QTest::newRow("started in the middle of the month, and no start date")
        << QList<M>{{QStringLiteral("14050716"), {{0, "20"}}, {}}, {{}, {{1, "20"}}, {}}}
        << QList<P>{{7, 0, "500"}, {7, 1, "500"}} << QStringList{"7/0=300", "7/1=500"}
        << QStringList{"M0 7 300 300", "M1 7 600 500"} << 0 << 0;
    // (10 + 30) / 2 = 20 a day, so 600 in each 30-day month. The average covers all goods rows,
    // also in month 7, where only the goods with 10 a day is needed.
    QTest::newRow("the average capacity of the goods rows, every plan month")
        << QList<M>{{{}, {{0, "10"}, {1, "30"}}, {}}} << QList<P>{{7, 0, "100"}, {8, 1, "700"}}
        << QStringList{"7/0=100", "8/1=600"} << QStringList{"M0 7 600 100", "M0 8 600 600"} << 0 << 0;
    // Here the mould has no result row and nothing is counted as skipped, unlike a mould without
    // capacity, which keeps a row with 0 taken.
    QTest::newRow("only inactive periods: no part")
        << QList<M>{{{}, {{0, "20"}}, {{QStringLiteral("14050101"), 1}, {QStringLiteral("14050301"), 1}}}}
        << QList<P>{{7, 0, "500"}} << QStringList{"7/0=0"} << QStringList{} << 0 << 0;
    // One active period is enough, even though the inactive one starts later and before the plan
    // month.
    QTest::newRow("an active period among inactive ones")
        << QList<M>{{{}, {{0, "20"}}, {{QStringLiteral("14050101"), 0}, {QStringLiteral("14050301"), 1}}}}
        << QList<P>{{7, 0, "500"}} << QStringList{"7/0=500"} << QStringList{"M0 7 600 500"} << 0 << 0;
    // Counted once per contractor, the mould would have two rows and could cover all 900; it may
    // give its 600 only once.
    QTest::newRow("two contractors from the same date: one row")
        << QList<M>{{{}, {{0, "20"}}, {{QStringLiteral("14050301"), 0}, {QStringLiteral("14050301"), 0}}}}
        << QList<P>{{7, 0, "900"}} << QStringList{"7/0=600"} << QStringList{"M0 7 600 600"} << 0 << 0;
    QTest::newRow("a goods listed twice under a mould counts once")
        << QList<M>{{{}, {{0, "20"}, {0, "20"}}, {}}} << QList<P>{{7, 0, "500"}} << QStringList{"7/0=500"}
        << QStringList{"M0 7 600 500"} << 0 << 0;
    // A goods row without a capacity adds nothing to the sum and still
    // counts: 20 and none a day make 10, 300 in Mehr. A negative row
    // counts the same way.
    QTest::newRow("a row without capacity counts in the average")
        << QList<M>{{{}, {{0, "20"}, {1, ""}}, {}}} << QList<P>{{7, 0, "1000"}} << QStringList{"7/0=300"}
        << QStringList{"M0 7 300 300"} << 0 << 0;
    // (20 - 5) / 2 = 7.5 a day, 225 in the month.
    QTest::newRow("a negative row counts in the average")
        << QList<M>{{{}, {{0, "20"}, {1, "-5"}}, {}}} << QList<P>{{7, 0, "1000"}} << QStringList{"7/0=225"}
        << QStringList{"M0 7 225 225"} << 0 << 0;
    // There is no average to take, so the capacity is NULL, shown as "-". The row is still written
    // and the month is reported as skipped.
    QTest::newRow("no capacity on any row: skipped")
        << QList<M>{{{}, {{0, ""}, {1, ""}}, {}}} << QList<P>{{7, 0, "500"}} << QStringList{"7/0=0"}
        << QStringList{"M0 7 - 0"} << 1 << 0;
    // Needs of 500 and -400 against 300: the negative one counts as 0, so
    // the first takes 300 and the second nothing.
    QTest::newRow("a negative need counts as 0")
        << QList<M>{{{}, {{0, "10"}, {1, "10"}}, {}}} << QList<P>{{7, 0, "500"}, {7, 1, "-400"}}
        << QStringList{"7/0=300", "7/1=0"} << QStringList{"M0 7 300 300"} << 0 << 1;
    // The trouble stays with its own mould: M0 keeps a row without capacity, and M1 is allocated
    // as if it were alone.
    QTest::newRow("an absurd capacity: that mould skipped, the next allocates")
        << QList<M>{{{}, {{0, "100000000000000"}}, {}}, {{}, {{0, "20"}}, {}}} << QList<P>{{7, 0, "500"}}
        << QStringList{"7/0=500"} << QStringList{"M0 7 - 0", "M1 7 600 500"} << 1 << 0;
    // Skipped counts mould months: two for M0, whose goods is not in the goods list, and two for
    // M2, whose capacity is -5 x 30 = -150. M1 averages 20 over two rows, so 300 a month: it gives
    // 300 in month 7 and the whole 100 in month 8, and M3 adds the 200 left in month 7.
    QTest::newRow("skipped months; a later mould still allocates")
        << QList<M>{{{}, {{-1, "20"}}, {}},
                    {{}, {{0, ""}, {1, "20"}}, {}},
                    {{}, {{2, "-5"}}, {}},
                    {{}, {{0, "20"}}, {}}}
        << QList<P>{{7, 0, "500"}, {8, 0, "100"}} << QStringList{"7/0=500", "8/0=100"}
        << QStringList{"M0 7 600 0",  "M0 8 600 0",  "M1 7 300 300", "M1 8 300 100",
                       "M2 7 -150 0", "M2 8 -150 0", "M3 7 600 200", "M3 8 600 0"}
        << 4 << 0;
}

// Runs the allocation and then the reference on the same moulds and plan, and holds both to one
// expected result. The checks on the first run have to come before the reference, because both
// leave their results in the same tables.
void TestMouldAllocation::allocation()
{
    QFETCH(QList<M>, moulds);
    QFETCH(QList<P>, plan);
    QFETCH(QStringList, planResult);
    QFETCH(QStringList, mouldResult);
    QFETCH(int, skipped);
    QFETCH(int, planProblems);
    clear();
    const QList<Key> keys = addMoulds(moulds);
    addPlan(plan);
    QList<int> progress;
    // A failed QCOMPARE in here only leaves the callback, so the allocation runs on to its end,
    // but the test is still marked as failed. The total reported has to be the number of mould
    // months written.
    const allocation::Result r = allocation::allocate(m_db->main(), [&](int done, int total) {
        QCOMPARE(total, int(mouldResult.size()));
        progress << done;
    });
    QCOMPARE(planTable(m_goods), planResult);
    QCOMPARE(mouldTable(keys), mouldResult);
    QCOMPARE(int(r.skipped.size()), skipped);
    QCOMPARE(int(r.planProblems.size()), planProblems);
    // The closing message is empty exactly when nothing was skipped and the plan had no problem.
    QCOMPARE(allocation::closingMessage(r).isEmpty(), skipped + planProblems == 0);
    // Without mould months there may be no progress call, and last() on an empty list is not
    // allowed.
    if (!mouldResult.isEmpty())
        QCOMPARE(progress.last(), int(mouldResult.size()));

    bench::referenceAllocation(m_db->main());
    QCOMPARE(planTable(m_goods), planResult);
    QCOMPARE(mouldTable(keys), mouldResult);
}

// Zero and no capacity are both accepted, so the limit lies just below zero; -0.5 shows that a
// fraction under it is refused too.
void TestMouldAllocation::capacityNeverNegative_data()
{
    QTest::addColumn<bool>("update"); // false: a new goods row
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<QString>("refusal");
    const QString negative = QStringLiteral("ظرفيت توليد نبايد كمتر از 0 باشد");
    QTest::newRow("new, negative") << false << "-5" << negative;
    QTest::newRow("new, none") << false << ""
                               << "";
    QTest::newRow("new, zero") << false << "0"
                               << "";
    QTest::newRow("changed to negative") << true << "-0.5" << negative;
    QTest::newRow("changed to a capacity") << true << "12.5"
                                           << "";
}

// Whatever a screen checked, the write keeps a goods row's daily capacity
// from going below zero.
void TestMouldAllocation::capacityNeverNegative()
{
    QFETCH(bool, update);
    QFETCH(QString, capacity);
    QFETCH(QString, refusal);
    clear();
    Database &d = m_db->main();
    // The same user, company and unit that tst_mouldguards uses for its clerk. A viewer is refused
    // this table there, and that refusal would hide the one tested here.
    d.setSession(Session{126, 23, Key::parse(u"1.111").value()});
    // The mould has no goods rows yet, so the query at the end sees only what this test wrote.
    const Key mould = addMoulds({M{}}).first();
    const rowkit::RowWriter::Target goodsRows{
        QStringLiteral("tTolidateGhaleb"), QStringLiteral("TolidateGhalebSN"), {}, {}, {}, {}};
    // For a change the row first goes in with a good 20, and the capacity of the case arrives by
    // the update. For a new row it is in the insert itself.
    QVariantMap values{{QStringLiteral("TolidateGhalebSN"), QVariant::fromValue(kFraction)},
                       {QStringLiteral("GhalebID"), kv(mould)},
                       {QStringLiteral("KalaID"), kv(m_goods.at(0))},
                       {QStringLiteral("ZarfiateTolid"), update ? dec("20") : dec(capacity)}};
    rowkit::RowWriter::Result r = rowkit::RowWriter::insert(d, goodsRows, values);
    if (update) {
        QVERIFY2(r.ok, qPrintable(r.error));
        r = rowkit::RowWriter::update(d, goodsRows, r.key, {{QStringLiteral("ZarfiateTolid"), dec(capacity)}},
                                      {{QStringLiteral("ZarfiateTolid"), dec("20")}}, {});
    }
    QCOMPARE(r.ok ? QString() : r.error, refusal);
    // NULL stands for two outcomes: a refused insert left no row, or the row has no capacity.
    // After a refused update the 20 is still there.
    const QVariant stored =
        d.scalar(QStringLiteral("SELECT MIN(ZarfiateTolid) FROM tTolidateGhaleb WHERE GhalebID = ?"), {kv(mould)});
    QVERIFY(stored.isNull() || !Decimal::fromVariantOrZero(stored).isNegative());
}

// The name and the key are known only once the mould is stored, so the expected texts hold marks
// that the test replaces.
void TestMouldAllocation::mouldNames_data()
{
    QTest::addColumn<int>("ghalebNo");
    QTest::addColumn<QVariant>("plate");
    QTest::addColumn<QString>("sharh");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("description"); // %name: the mould's goods name, %key its key
    // Both numbers are given, and GhalebNO goes before the plate number.
    QTest::newRow("its number and description")
        << 7 << QVariant(3) << QStringLiteral("قالب آبي") << QStringLiteral("7") << QStringLiteral("قالب آبي");
    // A GhalebNO of 0 and a description of blanks count as not given.
    QTest::newRow("entered on screen: the plate number and its name")
        << 0 << QVariant(3) << QStringLiteral(" ") << QStringLiteral("3") << QStringLiteral("%name");
    QTest::newRow("neither number: its name and key")
        << 0 << QVariant() << QString() << QString() << QStringLiteral("%name (%key)");
}

// A mould is named alike in the results and in the closing message.
void TestMouldAllocation::mouldNames()
{
    QFETCH(int, ghalebNo);
    QFETCH(QVariant, plate);
    QFETCH(QString, sharh);
    QFETCH(QString, number);
    QFETCH(QString, description);
    clear();
    Database &d = m_db->main();
    // Inserted here and not by addMoulds, which numbers and describes each mould itself.
    const Key mould = Keys::insert(d, QStringLiteral("tGhaleb"), QStringLiteral("GhalebSN"), kFraction,
                                   {{QStringLiteral("KalaID"), kv(m_goods.last())},
                                    {QStringLiteral("GhalebNO"), ghalebNo},
                                    {QStringLiteral("PlaqueNo"), plate},
                                    {QStringLiteral("Sharh"), sharh}});
    // No capacity: skipped, so that the closing message names it too.
    Keys::insert(d, QStringLiteral("tTolidateGhaleb"), QStringLiteral("TolidateGhalebSN"), kFraction,
                 {{QStringLiteral("GhalebID"), kv(mould)}, {QStringLiteral("KalaID"), kv(m_goods.at(0))}});
    addPlan({{7, 0, "500"}});
    // The name belongs to the mould's own goods, the last of m_goods, and not to goods 0, which it
    // makes.
    const QString name =
        d.scalar(QStringLiteral("SELECT Dsc FROM Anbar.aKala WHERE KalaSN = ?"), {kv(m_goods.last())}).toString();
    description.replace(QStringLiteral("%name"), name).replace(QStringLiteral("%key"), mould.toString());

    const allocation::Result r = allocation::allocate(d);
    const RecordSet rs = d.query(QStringLiteral("SELECT GhalebNO, Sharh FROM %1").arg(allocation::kMouldTable));
    QCOMPARE(rs.rowCount(), 1);
    // A mould with neither number has NULL in the result, which is compared as an empty text.
    QCOMPARE(rs.value(0, u"GhalebNO").isNull() ? QString() : QString::number(rs.integer(0, u"GhalebNO")), number);
    QCOMPARE(rs.text(0, u"Sharh"), description);
    // Passing both texts to one arg() call fills them in a single pass, so a % followed by a digit
    // in a name is not taken for another place.
    QVERIFY2(allocation::closingMessage(r).contains(QStringLiteral("قالب %1 - %2:").arg(number, description)),
             qPrintable(allocation::closingMessage(r)));
}

// No amounts are written down for this set. The reference's result is the expected one, so the set
// aims at combinations the single cases leave out.
void TestMouldAllocation::generatedSetMatchesReference()
{
    clear();
    // 30 moulds of 1 to 4 goods out of 12, over 12 months, goods shared
    // between moulds, some periods inactive, start dates through the year.
    QList<M> moulds;
    // Everything is computed from the index, without random numbers, so a failure comes back on
    // the next run.
    for (int i = 0; i < 30; ++i) {
        M m;
        // The padding keeps the date at eight digits: i = 1 gives 14050208. Days stop at 28, so
        // the date exists in any month.
        if (i % 4 == 1)
            m.start = QStringLiteral("1405%1%2")
                          .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                          .arg(1 + (i * 7) % 28, 2, 10, QLatin1Char('0'));
        // The offsets 0, 3, 6 and 9 never meet within 12, so no goods comes twice under a mould: i
        // = 3 has goods 3, 6, 9 and 0. The .25 makes the cut to whole numbers matter.
        for (int g = 0; g <= i % 4; ++g)
            m.goods << qMakePair((i * 5 + g * 3) % 12,
                                 QString::number(5 + (i * 13 + g * 7) % 40) + QStringLiteral(".25"));
        // The first period is always active and the second is inactive for odd i, so no mould
        // drops out altogether.
        if (i % 5 == 2)
            m.periods << qMakePair(QStringLiteral("14040101"), 0) << qMakePair(QStringLiteral("14050101"), i % 2);
        moulds << m;
    }
    // One goods in three is left out of each month, 8 of 12 staying, so moulds also meet goods
    // without a need. The needs run from 197.5 to 1605.5.
    QList<P> plan;
    for (int month = 1; month <= 12; ++month)
        for (int g = 0; g < 12; ++g)
            if ((month + g) % 3 != 0)
                plan << P{month, g, QString::number(100 + (month * 97 + g * 31) % 2000) + QStringLiteral(".5")};
    const QList<Key> keys = addMoulds(moulds);
    addPlan(plan);

    allocation::allocate(m_db->main());
    // Taken as text now, because the reference overwrites the tables.
    const QStringList fastPlan = planTable(m_goods), fastMoulds = mouldTable(keys);
    // Guards against comparing two nearly empty results. 30 moulds over 12 months make 360; the
    // eight moulds with a start date have 36 months wholly before it, and even without those 324
    // remain.
    QVERIFY(fastMoulds.size() > 300);
    bench::referenceAllocation(m_db->main());
    QCOMPARE(planTable(m_goods), fastPlan);
    QCOMPARE(mouldTable(keys), fastMoulds);
    // Nothing taken beyond a need.
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TakhsisKala > Niaz").arg(allocation::kPlanTable))
                 .toInt(),
             0);
}

// More mould months than the results are written at a time: every one
// arrives once, and the plan takes what the moulds gave.
void TestMouldAllocation::everyMouldMonthWritten()
{
    clear();
    Database &d = m_db->main();
    // 700 moulds over 36 months make 25,200 result rows.
    constexpr int kCount = 700, kYears = 3;
    // Identical moulds on one goods. Together they make at most 700 x 3 x 31 = 65,100 in a month,
    // below the need of 100,000, so each gives its full capacity and the sums are easy to
    // foretell.
    const QList<Key> keys = addMoulds(QList<M>(kCount, M{QString(), {qMakePair(0, QStringLiteral("3"))}, {}}));
    // Written directly because addPlan knows only kYear.
    for (int year = kYear; year < kYear + kYears; ++year)
        for (int month = 1; month <= 12; ++month)
            d.exec(QStringLiteral("INSERT INTO ProductPlanning.pPlanKala (PPYear, Mah, FactoryID, KalaSN, Niaz)"
                                  " VALUES (?, ?, ?, ?, ?)"),
                   {year, month, m_factory, kv(m_goods.at(0)), dec("100000")});

    allocation::allocate(d);
    // The plain count shows that no row is missing, the distinct count below that none came twice
    // in place of another.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(allocation::kMouldTable)).toInt(),
             kCount * kYears * 12);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT GhalebSN, PPYear, Mah FROM %1) m")
                          .arg(allocation::kMouldTable))
                 .toInt(),
             kCount * kYears * 12);
    const RecordSet given =
        d.query(QStringLiteral("SELECT m.PPYear, m.Mah, SUM(m.TakhsisGhaleb) AS Given, COUNT(*) AS Moulds"
                               " FROM %1 m GROUP BY m.PPYear, m.Mah ORDER BY m.PPYear, m.Mah")
                    .arg(allocation::kMouldTable));
    const RecordSet taken = d.query(
        QStringLiteral("SELECT PPYear, Mah, TakhsisKala FROM %1 ORDER BY PPYear, Mah").arg(allocation::kPlanTable));
    QCOMPARE(given.rowCount(), kYears * 12);
    QCOMPARE(taken.rowCount(), kYears * 12);
    // Both queries are ordered by year and month, and there is one goods, so row i is the same
    // month in both.
    for (int i = 0; i < given.rowCount(); ++i) {
        const int year = int(given.integer(i, u"PPYear")), month = int(given.integer(i, u"Mah"));
        QCOMPARE(given.integer(i, u"Moulds"), qint64(kCount));
        // 2,100 a day: 63,000 in a month of 30 days. The daily 3 is whole, so nothing is lost by
        // cutting and the plan must show the same sum.
        QCOMPARE(given.decimal(i, u"Given"), Decimal(kCount * 3 * structures::ghalebDays(0, year, month)));
        QCOMPARE(taken.decimal(i, u"TakhsisKala"), given.decimal(i, u"Given"));
    }
    QCOMPARE(keys.size(), kCount);
}

QTEST_GUILESS_MAIN(TestMouldAllocation)
#include "tst_mouldallocation.moc"
