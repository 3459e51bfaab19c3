// Raw-material formulas and label structures below the screens: a formula
// line's percentage from its amount (also as the database keeps it), the
// commands the label screen enables per status, super user and rights, who
// may change formulas, papers, by-products and parameter values (through a
// data view's writes, stale ones included), the one standard paper of a
// label (its check procedure, the write path, and two workstations at once),
// a parameter value that must be its parameter's, and making a label final.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Bind.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "platform/rowkit/RowWriter.h"
#include "structures/GoodsChoices.h"
#include "structures/LabelRules.h"

#include <QtTest>

using namespace db;
using namespace structures;

namespace {

// Stands beside the kv that takes a Key, so a key can be bound from its text as well. The text
// must be a valid key, since the result is unwrapped at once.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }

// Given to Keys::insert for the set-up rows, and as the key value of some rows written through
// RowWriter.
const Key kFraction = Key::parse(u"0.999").value();
// What the tests expect of the three: the super user also changes final rows, the clerk changes
// temporary ones, and the viewer changes nothing.
constexpr int kSuper = 55, kClerk = 126, kViewer = 127;
// Single flags, joined with | into the rights the command rules are given.
constexpr int E = Rights::Enabled, I = Rights::Insert, U = Rights::Update, D = Rights::Delete;

// Fills in only the table and its key column; the other fields of the target stay empty, as these
// tests need none of them.
rowkit::RowWriter::Target target(const char *table, const char *key)
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), QString(), QString(), QString(), {}};
}
const rowkit::RowWriter::Target kFormulas = target("tSakhtarMavad", "SakhtarMavadSN");
const rowkit::RowWriter::Target kFormulaLines = target("tSakhtarMavadHa", "SakhtarMavadHaSN");
const rowkit::RowWriter::Target kPapers = target("tSakhtarLabel", "SakhtarLabelSN");
const rowkit::RowWriter::Target kByProducts = target("tSakhtarLabelHa", "SakhtarLabelHaSN");
const rowkit::RowWriter::Target kValues = target("tLabelXParam", "LabelXParamSN");
const rowkit::RowWriter::Target kParameters = target("tLabelParam", "LabelParamSN");

} // namespace

class TestLabelRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formulaPercent_data();
    void formulaPercent();
    void amountKeptAsTyped();
    void percentFollowsTheAmount_data();
    void percentFollowsTheAmount();
    void paperCommands_data();
    void paperCommands();
    void whoMayChange_data();
    void whoMayChange();
    void staleDataView();
    void standardPaper_data();
    void standardPaper();
    void valueOfItsParameter_data();
    void valueOfItsParameter();
    void finalising_data();
    void finalising();
    void goodsTheListsOffer_data();
    void goodsTheListsOffer();
    void componentListAndWriteAgree();
    void twoWorkstations();

private:
    // Each call uses up a label, so the papers and values of one data row can't disturb the next.
    // The list must not run out, because takeFirst needs an element.
    Key freshLabel() { return m_labels.takeFirst(); }
    // Sets up rows through Keys::insert and not through RowWriter, so the rules under test don't
    // apply: whoMayChange adds a formula this way even while nobody is logged in.
    Key add(const QString &table, const QString &keyColumn, const QVariantMap &values)
    {
        return Keys::insert(m_db->main(), table, keyColumn, kFraction, values);
    }
    Key addFormula(int vaziyat);
    // Status 1 is temporary and 4 is final; the default gives a paper that the clerk may change.
    Key addPaper(Key label, int standard, int vaziyat = 1);
    Key addValue(Key label, const QVariant &parameter, const QVariant &value, int vaziat = 1);
    // Changes the user of the main connection until the next call, also across tests, so a test
    // has to set its user before the write it checks.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }

    std::unique_ptr<testsupport::TestDb> m_db;
    // Labels without a paper, in code order. freshLabel takes from the front.
    QList<Key> m_labels;
    Key m_material, m_paper;
    // Two parameters, the first with two values, the second with one.
    Key m_size, m_colour;
    Key m_small, m_large, m_red;
};

void TestLabelRules::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    // The labels the label screen lists (not finally inactive).
    const RecordSet labels = d.query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE NoeKalaID = ? AND IsActive <= 2 AND NOT EXISTS"
                                                    " (SELECT 1 FROM tSakhtarLabel p WHERE p.KalaID = KalaSN)"
                                                    " ORDER BY KalaCode"),
                                     {kv(u"9.101")});
    for (int i = 0; i < labels.rowCount(); ++i)
        m_labels << labels.key(i, u"KalaSN");
    // The tests use up labels as they go, so too short a list is reported here and not in the
    // middle of a test.
    QVERIFY(m_labels.size() > 12);
    m_material = d.query(QStringLiteral("SELECT MIN(KalaSN) AS k FROM Anbar.aKala WHERE NoeKalaID = ?"), {kv(u"1.101")})
                     .key(0, u"k");
    // Taken from the same view as the paper that goodsTheListsOffer expects to be accepted.
    m_paper = d.query(QStringLiteral("SELECT MIN(KalaSN) AS k FROM vw_aKalaEtiket")).key(0, u"k");
    m_size = add(QStringLiteral("tLabelParam"), QStringLiteral("LabelParamSN"),
                 {{QStringLiteral("Code"), 901}, {QStringLiteral("Sharh"), QStringLiteral("اندازه")}});
    m_colour = add(QStringLiteral("tLabelParam"), QStringLiteral("LabelParamSN"),
                   {{QStringLiteral("Code"), 902}, {QStringLiteral("Sharh"), QStringLiteral("رنگ زمينه")}});
    // Adds a value under its parameter; this link is what valueOfItsParameter puts to the test.
    const auto value = [&](Key parameter, int code, const QString &name) {
        return add(QStringLiteral("tLabelParamHa"), QStringLiteral("LabelParamHaSN"),
                   {{QStringLiteral("LabelParamID"), kv(parameter)}, {QStringLiteral("Code"), code},
                    {QStringLiteral("Sharh"), name}});
    };
    // Code 1 is used under both parameters, so a code names a value only together with its
    // parameter.
    m_small = value(m_size, 1, QStringLiteral("كوچك"));
    m_large = value(m_size, 2, QStringLiteral("بزرگ"));
    m_red = value(m_colour, 1, QStringLiteral("قرمز"));
}

// Number, date and material are the same for every formula, so the returned key is what tells them
// apart.
Key TestLabelRules::addFormula(int vaziyat)
{
    return add(QStringLiteral("tSakhtarMavad"), QStringLiteral("SakhtarMavadSN"),
               {{QStringLiteral("KalaID"), kv(m_material)}, {QStringLiteral("FormulNo"), 1},
                {QStringLiteral("EjraDate"), QStringLiteral("14050101")}, {QStringLiteral("Vaziyat"), vaziyat}});
}

// The count of 12 matters: tests that update Tedad pass 12 as the value their screen had read.
Key TestLabelRules::addPaper(Key label, int standard, int vaziyat)
{
    return add(QStringLiteral("tSakhtarLabel"), QStringLiteral("SakhtarLabelSN"),
               {{QStringLiteral("KalaID"), kv(label)}, {QStringLiteral("GorooheKalaID"), kv(m_paper)},
                {QStringLiteral("Tedad"), 12}, {QStringLiteral("Standard"), standard},
                {QStringLiteral("Vaziyat"), vaziyat}});
}

// Parameter and value come as variants so that either can be null. The status column is spelled
// Vaziat here, but Vaziyat in the formula and paper tables.
Key TestLabelRules::addValue(Key label, const QVariant &parameter, const QVariant &value, int vaziat)
{
    return add(QStringLiteral("tLabelXParam"), QStringLiteral("LabelXParamSN"),
               {{QStringLiteral("KalaID"), kv(label)}, {QStringLiteral("OptJahat"), 0},
                {QStringLiteral("LabelParamID"), parameter}, {QStringLiteral("LabelParamHaID"), value},
                {QStringLiteral("Vaziat"), vaziat}});
}

// The goods a formula, a formula line, a paper, a by-product and a
// parameter value are written with, as the clerk saves them on their
// screens: those the screens' lists offer, and others typed in.
void TestLabelRules::goodsTheListsOffer_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // The query runs in the test body, so the data table holds no fixed goods key except the two
    // made-up ones.
    QTest::addColumn<QString>("goods");   // a query giving it
    QTest::addColumn<QString>("error");

    // Restricted to active goods because this one must be accepted; the bottle and the cap are
    // refused for their kind whatever their state.
    const QString raw = QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE NoeKalaID = 1.101 AND IsActive = 1");
    const QString bottle = QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE NoeKalaID = 7.101");
    const QString cap = QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE NoeKalaID = 8.101");
    const QString label = QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE NoeKalaID = 9.101 AND IsActive = 1");
    const QString paper = QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKalaEtiket");
    // A key that belongs to no goods. It gets the same message as goods of a wrong kind.
    const QString none = QStringLiteral("SELECT 99999.101");
    const QString notRaw = QStringLiteral("كالاي فرمول و مواد آن بايد از مواد اوليه باشند");
    const QString notLabel = QStringLiteral("اين كالا اتيكت نيست");

    // An empty message means the write is accepted.
    QTest::newRow("a formula of a raw material") << "tSakhtarMavad" << "KalaID" << raw << QString();
    QTest::newRow("a formula of a bottle") << "tSakhtarMavad" << "KalaID" << bottle << notRaw;
    QTest::newRow("a formula of no goods") << "tSakhtarMavad" << "KalaID" << none << notRaw;
    QTest::newRow("a raw material in a formula") << "tSakhtarMavadHa" << "KalaID" << raw << QString();
    QTest::newRow("a bottle in a formula") << "tSakhtarMavadHa" << "KalaID" << bottle << notRaw;
    QTest::newRow("a cap in a formula") << "tSakhtarMavadHa" << "KalaID" << cap << notRaw;
    // This goods is of the raw-material kind, so only its inactive state can cause the refusal.
    // The test body adds it.
    QTest::newRow("a finally inactive raw material in a formula")
        << "tSakhtarMavadHa" << "KalaID" << "SELECT 99998.999" << notRaw;
    QTest::newRow("a paper of a label") << "tSakhtarLabel" << "KalaID" << label << QString();
    QTest::newRow("a paper of a bottle") << "tSakhtarLabel" << "KalaID" << bottle << notLabel;
    QTest::newRow("a label on a label paper") << "tSakhtarLabel" << "GorooheKalaID" << paper << QString();
    QTest::newRow("a label on a bottle as its paper") << "tSakhtarLabel" << "GorooheKalaID" << bottle
                                                      << QStringLiteral("اين كالا از كاغذهاي اتيكت نيست");
    QTest::newRow("a label beside it") << "tSakhtarLabelHa" << "KalaID" << label << QString();
    QTest::newRow("a raw material beside it") << "tSakhtarLabelHa" << "KalaID" << raw << notLabel;
    QTest::newRow("a label's parameter value") << "tLabelXParam" << "KalaID" << label << QString();
    QTest::newRow("a cap's parameter value") << "tLabelXParam" << "KalaID" << cap << notLabel;
}

void TestLabelRules::goodsTheListsOffer()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, goods);
    QFETCH(QString, error);

    // The insert below copies the unit, group and kind of an existing raw material and sets
    // IsActive to 3. The body runs once for each data row, hence its NOT EXISTS.
    Database &d = m_db->main();
    // A raw material of the warehouse made finally inactive.
    d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID, IsActive)"
                          " SELECT 99998.999, 99998999, 'ماده اوليه غير فعال نهايي', VahedeSanjeshID, GorooheKalaID, NoeKalaID, 3"
                          " FROM Anbar.aKala WHERE KalaSN = (SELECT MIN(KalaSN) FROM Anbar.aKala WHERE NoeKalaID = 1.101)"
                          " AND NOT EXISTS (SELECT 1 FROM Anbar.aKala WHERE KalaSN = 99998.999)"));
    // Starts with the one goods column under test. The branches below add what else the table
    // needs, with valid values, so that a refusal can only come from that goods.
    QVariantMap values{{column, d.scalar(goods)}};
    QString key;
    if (table == u"tSakhtarMavad") {
        key = QStringLiteral("SakhtarMavadSN");
        // A formula without an execution date is refused with a message of its own, which would
        // hide the one expected here.
        values.insert(QStringLiteral("EjraDate"), QStringLiteral("14050101"));
    } else if (table == u"tSakhtarMavadHa") {
        key = QStringLiteral("SakhtarMavadHaSN");
        // The line needs a temporary formula to belong to, as the clerk may not add to a final
        // one.
        values.insert(QStringLiteral("SakhtarMavadID"), kv(addFormula(1)));
        values.insert(QStringLiteral("Meghdar"), QStringLiteral("0.25"));
    } else if (table == u"tSakhtarLabel") {
        key = QStringLiteral("SakhtarLabelSN");
        // A paper has two goods columns. The one not under test gets a valid goods: the paper when
        // the label is tested, a fresh label when the paper is.
        values.insert(column == u"KalaID" ? QStringLiteral("GorooheKalaID") : QStringLiteral("KalaID"),
                      column == u"KalaID" ? kv(m_paper) : kv(freshLabel()));
    } else if (table == u"tSakhtarLabelHa") {
        key = QStringLiteral("SakhtarLabelHaSN");
        // The parent paper is temporary and not standard, so neither its status nor the
        // one-standard rule gets in the way.
        values.insert(QStringLiteral("SakhtarLabelID"), kv(addPaper(freshLabel(), 0)));
    } else {
        key = QStringLiteral("LabelXParamSN");
        // The small value belongs to the size parameter, so the rule on values of another
        // parameter is met.
        values.insert(QStringLiteral("LabelParamID"), kv(m_size));
        values.insert(QStringLiteral("LabelParamHaID"), kv(m_small));
    }
    values.insert(key, kv(kFraction));
    // Only the write itself runs as the clerk; the parent rows were added before.
    actAs(kClerk);
    // The byte arrays are temporaries, but target copies them into strings within the same full
    // expression, while they still exist.
    const rowkit::RowWriter::Result r = rowkit::RowWriter::insert(d, target(table.toLatin1().constData(),
                                                                            key.toLatin1().constData()),
                                                                  values);
    // The session is cleared before the comparison, since a failing QCOMPARE leaves the test at
    // once.
    d.setSession(Session{});
    // The full message is compared and not just the outcome, so a refusal for some other reason
    // fails the test.
    QCOMPARE(r.ok ? QString() : r.error, error);
}

// Every goods the formula screen's component list offers is taken as a
// component, and no other.
void TestLabelRules::componentListAndWriteAgree()
{
    Database &d = m_db->main();
    // The condition brings its SQL text and its parameters separately; the two have to go into the
    // query together.
    const suppliers::Condition offered = structures::formulaGoods(true);
    // Reads all goods of the view and marks the offered ones, instead of filtering, so the loop
    // can also try those the list leaves out.
    const RecordSet all = d.query(QStringLiteral("SELECT KalaSN, CASE WHEN %1 THEN 1 ELSE 0 END AS Offered FROM vw_aKala"
                                                 " ORDER BY KalaSN")
                                      .arg(offered.sql),
                                  offered.params);
    // A single temporary formula takes all the lines.
    const Key formula = addFormula(1);
    int taken = 0;
    actAs(kClerk);
    for (int r = 0; r < all.rowCount(); ++r) {
        // The same key value is given in each round, although many lines are stored; the writer
        // has to give each line a key of its own.
        const rowkit::RowWriter::Result w =
            rowkit::RowWriter::insert(d, kFormulaLines,
                                      {{QStringLiteral("SakhtarMavadHaSN"), kv(kFraction)},
                                       {QStringLiteral("SakhtarMavadID"), kv(formula)},
                                       {QStringLiteral("KalaID"), QVariant::fromValue(all.key(r, u"KalaSN"))},
                                       {QStringLiteral("Meghdar"), QStringLiteral("0.1")}});
        const bool listed = all.integer(r, u"Offered") == 1;
        // Fails in both directions: goods that are listed but refused, and goods that are accepted
        // but not listed. The message names the goods and the writer's error.
        QVERIFY2(w.ok == listed, qPrintable(all.key(r, u"KalaSN").toString() + u' ' + w.error));
        taken += listed;
    }
    d.setSession(Session{});
    // Guards against an empty proof: if the list offered nothing, or everything, the loop could
    // agree without having tested both outcomes.
    QVERIFY(taken > 0 && taken < all.rowCount());
}

void TestLabelRules::formulaPercent_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("percent");   // empty: no number
    QTest::newRow("a quarter") << QVariant(QStringLiteral("0.25")) << "25";
    // 0.1234567 x 100 = 12.34567, kept to four decimals as 12.3457.
    QTest::newRow("seven decimals") << QVariant(QStringLiteral("0.1234567")) << "12.3457";
    // 12.34565 lies exactly between 12.3456 and 12.3457, and the even last digit wins. In the next
    // row 12.34575 goes up to 12.3458 for the same reason.
    QTest::newRow("tie at the seventh, even stays") << QVariant(QStringLiteral("0.1234565")) << "12.3456";
    QTest::newRow("tie at the seventh, odd rises") << QVariant(QStringLiteral("0.1234575")) << "12.3458";
    // 12.345650001 is just above the middle, so it is no tie and rises.
    QTest::newRow("past the tie rises") << QVariant(QStringLiteral("0.12345650001")) << "12.3457";
    QTest::newRow("whole") << QVariant(QStringLiteral("2")) << "200";
    // A double here, while the rows above give text. It has to come to the same percentage as
    // "0.1234567".
    QTest::newRow("as SQLite keeps it") << QVariant(0.1234567) << "12.3457";
    QTest::newRow("a decimal") << QVariant::fromValue(Decimal::parse(u"0.5").value()) << "50";
    // Text that is only partly a number gives no percentage at all, not that of its leading
    // digits.
    QTest::newRow("not a number") << QVariant(QStringLiteral("0.1x")) << "";
    QTest::newRow("empty") << QVariant() << "";
}

void TestLabelRules::formulaPercent()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, percent);
    // The namespace is needed: inside the class the plain name finds the test method
    // formulaPercent, which hides the function.
    const std::optional<Decimal> got = structures::formulaPercent(amount);
    // Checked first, so that the value is only read when there is one.
    QCOMPARE(got.has_value(), !percent.isEmpty());
    if (got)
        QCOMPARE(*got, Decimal::parse(percent).value());
}

void TestLabelRules::amountKeptAsTyped()
{
    // The amount is written as typed and read back with every decimal.
    Database &d = m_db->main();
    actAs(kClerk);
    const Key formula = addFormula(1);
    // The amount is passed as text, the way a screen holds it, together with the percentage worked
    // out from it.
    const rowkit::RowWriter::Result line =
        rowkit::RowWriter::insert(d, kFormulaLines,
                                  {{QStringLiteral("SakhtarMavadHaSN"), kv(u"0.101")},
                                   {QStringLiteral("SakhtarMavadID"), kv(formula)},
                                   {QStringLiteral("KalaID"), kv(m_material)},
                                   {QStringLiteral("Meghdar"), QStringLiteral("0.1234567")},
                                   {QStringLiteral("Darsad"), QVariant::fromValue(*structures::formulaPercent(
                                                                  QStringLiteral("0.1234567")))}});
    QVERIFY2(line.ok, qPrintable(line.error));
    const RecordSet rs = d.query(QStringLiteral("SELECT Meghdar, Darsad FROM tSakhtarMavadHa WHERE SakhtarMavadID = ?"),
                                 {kv(formula)});
    // The percentage is worked out again from the stored amount; had decimals been lost in
    // storage, it would no longer come to 12.3457.
    QCOMPARE(*structures::formulaPercent(rs.value(0, u"Meghdar")), Decimal::parse(u"12.3457").value());
    QCOMPARE(Decimal::fromVariantOrZero(rs.value(0, u"Darsad")), Decimal::parse(u"12.3457").value());
}

void TestLabelRules::percentFollowsTheAmount_data()
{
    QTest::addColumn<QString>("amount");     // the new line's
    QTest::addColumn<QString>("percent");    // given with it; "" none
    QTest::addColumn<QString>("column");     // then changed alone; "" none
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");     // the percentage stored at the end
    // Percentage missing on insert: the write works it out from the amount.
    QTest::newRow("a new line without its percentage") << "0.1234567" << "" << "" << "" << "12.3457";
    // 99 does not fit an amount of 0.5, and the write replaces it with 50.
    QTest::newRow("a new line with a wrong percentage") << "0.5" << "99" << "" << "" << "50";
    QTest::newRow("the amount changed, the percentage not") << "0.5" << "50" << "Meghdar" << "0.25" << "25";
    // The change to 7 is not refused, as the update must report ok; the stored value is simply
    // still 50 afterwards.
    QTest::newRow("the percentage changed alone") << "0.5" << "50" << "Darsad" << "7" << "50";
    // Without an amount there is no percentage either: it becomes null, not 0.
    QTest::newRow("the amount emptied") << "0.5" << "50" << "Meghdar" << "" << "-";
}

// Whatever a writer gives for the percentage, the write keeps it the
// amount's.
void TestLabelRules::percentFollowsTheAmount()
{
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    Database &d = m_db->main();
    actAs(kClerk);
    const Key formula = addFormula(1);
    QVariantMap values{{QStringLiteral("SakhtarMavadHaSN"), kv(u"0.101")},
                       {QStringLiteral("SakhtarMavadID"), kv(formula)},
                       {QStringLiteral("KalaID"), kv(m_material)},
                       {QStringLiteral("Meghdar"), amount}};
    // With no percentage given, the column is left out of the write altogether instead of being
    // sent as an empty value.
    if (!percent.isEmpty())
        values.insert(QStringLiteral("Darsad"), percent);
    const rowkit::RowWriter::Result line = rowkit::RowWriter::insert(d, kFormulaLines, values);
    QVERIFY2(line.ok, qPrintable(line.error));
    // Finds the line by the key the insert returned, not by the 0.101 it was given.
    const auto read = [&](const QString &c) {
        return d.scalar(QStringLiteral("SELECT %1 FROM tSakhtarMavadHa WHERE SakhtarMavadHaSN = ?").arg(c), {line.key});
    };
    if (!column.isEmpty()) {
        // The value now stored is passed as the one read before, so the update is not taken for a
        // stale one. An empty text in the data table becomes null.
        const rowkit::RowWriter::Result changed = rowkit::RowWriter::update(
            d, kFormulaLines, line.key, {{column, value.isEmpty() ? QVariant() : QVariant(value)}}, {{column, read(column)}},
            {});
        QVERIFY2(changed.ok, qPrintable(changed.error));
    }
    const auto got = Decimal::fromVariant(read(QStringLiteral("Darsad")));
    QCOMPARE(got ? got->toString() : QStringLiteral("-"), stored);
}

void TestLabelRules::paperCommands_data()
{
    QTest::addColumn<int>("vaziyat");          // 0: no paper fetched
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<int>("paperRights");
    QTest::addColumn<int>("byRights");
    QTest::addColumn<bool>("byRows");
    // paper edit, paper delete, by-product new, edit, delete; then a
    // by-product shown: edit, delete; a parameter value of that status:
    // edit, delete
    QTest::addColumn<QList<bool>>("enabled");
    // With no paper fetched even the super user gets nothing, full rights included.
    QTest::newRow("none fetched") << 0 << true << (E | I | U | D) << (E | I | U | D) << true
                                  << QList<bool>{false, false, false, false, false, false, false};
    QTest::newRow("temporary, all rights") << 1 << false << (E | I | U | D) << (E | I | U | D) << true
                                           << QList<bool>{true, true, true, true, true, true, true};
    // Without the delete right the paper can't be deleted. Without by-product rows the screen's
    // edit and delete go off, while a by-product that is shown keeps both, as byProductCommands is
    // not told about rows.
    QTest::newRow("temporary, no by-product rows")
        << 1 << false << (E | U) << (E | I | U | D) << false << QList<bool>{true, false, true, false, false, true, true};
    // The insert right alone opens the new by-product and nothing else.
    QTest::newRow("temporary, insert only") << 1 << false << (E | I) << (E | I) << true
                                            << QList<bool>{false, false, true, false, false, false, false};
    QTest::newRow("temporary, viewer") << 1 << false << E << E << true
                                       << QList<bool>{false, false, false, false, false, false, false};
    // Final status outweighs every right of an ordinary user.
    QTest::newRow("final, all rights") << 4 << false << (E | I | U | D) << (E | I | U | D) << true
                                       << QList<bool>{false, false, false, false, false, false, false};
    // The super user needs neither rights nor temporary status, nor any by-product rows.
    QTest::newRow("final, super user without rights")
        << 4 << true << 0 << 0 << false << QList<bool>{true, true, true, true, true, true, true};
}

void TestLabelRules::paperCommands()
{
    QFETCH(int, vaziyat);
    QFETCH(bool, superUser);
    QFETCH(int, paperRights);
    QFETCH(int, byRights);
    QFETCH(bool, byRows);
    QFETCH(QList<bool>, enabled);
    // 0 in the data table stands for no paper and is passed on as an empty optional.
    const std::optional<int> shown = vaziyat ? std::optional(vaziyat) : std::nullopt;
    const PaperCommands p = structures::paperCommands(shown, byRows, superUser, paperRights, byRights);
    const RowCommands b = byProductCommands(shown, superUser, byRights);
    // The order must match the enabled column: five commands of the paper, then two of the shown
    // by-product.
    QList<bool> got{p.edit, p.remove, p.byNew, p.byEdit, p.byRemove, b.edit, b.remove};
    QCOMPARE(got, enabled);
    // A parameter value of a status follows the paper's rule; one shown
    // without a status is the super user's.
    const RowCommands v = valueCommands(vaziyat, superUser, paperRights);
    // The two rules part when there is no status: the super user gets no paper command, as in the
    // first data row, but may change the value.
    if (vaziyat)
        QCOMPARE(v.edit, p.edit);
    else
        QCOMPARE(v, (RowCommands{superUser, superUser}));
}

void TestLabelRules::whoMayChange_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("vaziyat");
    // formula edit, formula line new, formula delete, paper edit,
    // by-product new, parameter value edit, parameter value delete
    QTest::addColumn<QList<bool>>("allowed");
    // The clerk may do all of it on temporary rows except delete a formula, though a parameter
    // value can be deleted.
    QTest::newRow("clerk, temporary") << kClerk << 1 << QList<bool>{true, true, false, true, true, true, true};
    QTest::newRow("clerk, final") << kClerk << 4 << QList<bool>{false, false, false, false, false, false, false};
    QTest::newRow("viewer, temporary") << kViewer << 1 << QList<bool>{false, false, false, false, false, false, false};
    QTest::newRow("super user, final") << kSuper << 4 << QList<bool>{true, true, true, true, true, true, true};
    // User 0 is refused even on temporary rows.
    QTest::newRow("nobody logged in") << 0 << 1 << QList<bool>{false, false, false, false, false, false, false};
}

void TestLabelRules::whoMayChange()
{
    QFETCH(int, user);
    QFETCH(int, vaziyat);
    QFETCH(QList<bool>, allowed);
    Database &d = m_db->main();
    // The rows are set up as the super user, whatever user and status the data row asks for.
    actAs(kSuper);
    const Key formula = addFormula(vaziyat), label = freshLabel();
    const Key paper = addPaper(label, 0, vaziyat);
    const Key value = addValue(label, kv(m_size), kv(m_small), vaziyat);
    actAs(user);
    // Only the remark is changed. The rows are added without one, so null is the matching value
    // read before; anything else could make the update stale.
    const QVariantMap remark{{QStringLiteral("Tozih"), QStringLiteral("اصلاح")}};
    const QVariantMap unread{{QStringLiteral("Tozih"), QVariant()}};
    // The results are collected in the order of the allowed column, and later steps build on the
    // rows of earlier ones, so neither order can change alone.
    QList<bool> got;
    got << rowkit::RowWriter::update(d, kFormulas, kv(formula), remark, unread, {}).ok;
    got << rowkit::RowWriter::insert(d, kFormulaLines,
                                     {{QStringLiteral("SakhtarMavadHaSN"), kv(u"0.101")},
                                      {QStringLiteral("SakhtarMavadID"), kv(formula)},
                                      {QStringLiteral("KalaID"), kv(m_material)},
                                      {QStringLiteral("Meghdar"), QStringLiteral("0.5")}})
               .ok;
    // Deletes a newly added formula, because the first one may have gained a line above and its
    // remark is still checked below.
    got << rowkit::RowWriter::remove(d, kFormulas, kv(addFormula(vaziyat)), {}).ok;
    got << rowkit::RowWriter::update(d, kPapers, kv(paper), remark, unread, {}).ok;
    // The by-product's label is only looked at with first(), not taken, so the list needs one
    // label left at this point.
    got << rowkit::RowWriter::insert(d, kByProducts,
                                     {{QStringLiteral("SakhtarLabelHaSN"), kv(u"0.101")},
                                      {QStringLiteral("SakhtarLabelID"), kv(paper)},
                                      {QStringLiteral("KalaID"), kv(m_labels.first())},
                                      {QStringLiteral("Tedad"), 4}})
               .ok;
    got << rowkit::RowWriter::update(d, kValues, kv(value), remark, unread, {}).ok;
    // Comes last, since it removes the value row that the line above updates.
    got << rowkit::RowWriter::remove(d, kValues, kv(value), {}).ok;
    QCOMPARE(got, allowed);
    // What was refused left the rows as they were.
    if (!allowed.first())
        QVERIFY(d.scalar(QStringLiteral("SELECT Tozih FROM tSakhtarMavad WHERE SakhtarMavadSN = ?"), {kv(formula)}).isNull());
    // The row must be gone when the delete was allowed and still there when it was refused.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tLabelXParam WHERE LabelXParamSN = ?"), {kv(value)}).toInt(),
             allowed.last() ? 0 : 1);
}

void TestLabelRules::staleDataView()
{
    // The clerk's screen read a paper and a formula while temporary;
    // meanwhile they were made final elsewhere.
    Database &d = m_db->main();
    actAs(kSuper);
    const Key label = freshLabel();
    // Both are added as temporary, the state in which the clerk's screen is taken to have read
    // them.
    const Key paper = addPaper(label, 0), formula = addFormula(1);
    // Plain SQL plays the part of the other workstation and passes by the writer's rules.
    d.exec(QStringLiteral("UPDATE tSakhtarLabel SET Vaziyat = 4 WHERE SakhtarLabelSN = ?"), {kv(paper)});
    d.exec(QStringLiteral("UPDATE tSakhtarMavad SET Vaziyat = 4 WHERE SakhtarMavadSN = ?"), {kv(formula)});
    actAs(kClerk);
    // The count is still 12 as the clerk read it, so it is the changed status, not the edited
    // column, that makes this write stale.
    const rowkit::RowWriter::Result edit = rowkit::RowWriter::update(
        d, kPapers, kv(paper), {{QStringLiteral("Tedad"), 20}}, {{QStringLiteral("Tedad"), 12}}, {});
    QVERIFY(!edit.ok);
    QVERIFY(edit.stale);
    // A new by-product has no earlier values to compare, so its refusal has to come from the
    // status of its paper, and that of the formula line below from its formula.
    QVERIFY(!rowkit::RowWriter::insert(d, kByProducts,
                                       {{QStringLiteral("SakhtarLabelHaSN"), kv(u"0.101")},
                                        {QStringLiteral("SakhtarLabelID"), kv(paper)},
                                        {QStringLiteral("KalaID"), kv(label)}})
                 .ok);
    QVERIFY(!rowkit::RowWriter::insert(d, kFormulaLines,
                                       {{QStringLiteral("SakhtarMavadHaSN"), kv(u"0.101")},
                                        {QStringLiteral("SakhtarMavadID"), kv(formula)},
                                        {QStringLiteral("KalaID"), kv(m_material)}})
                 .ok);
    // The refused edit to 20 must not have reached the table.
    QCOMPARE(d.scalar(QStringLiteral("SELECT Tedad FROM tSakhtarLabel WHERE SakhtarLabelSN = ?"), {kv(paper)}).toInt(), 12);
    // A formula without execution date is refused, also for the super user.
    actAs(kSuper);
    // The super user is let through by the status rules, so a refusal here shows that the date is
    // required of everybody.
    const rowkit::RowWriter::Result undated = rowkit::RowWriter::insert(
        d, kFormulas,
        {{QStringLiteral("SakhtarMavadSN"), kv(u"0.101")}, {QStringLiteral("KalaID"), kv(m_material)},
         {QStringLiteral("EjraDate"), QString()}});
    QVERIFY(!undated.ok);
    QCOMPARE(undated.error, kMsgFormulaDateRequired);
}

void TestLabelRules::standardPaper_data()
{
    QTest::addColumn<bool>("otherStandard");   // the label already has a standard paper
    QTest::addColumn<int>("write");            // 0 insert a paper, 1 save the standard paper again, 2 mark a paper
    QTest::addColumn<int>("standard");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("first standard") << false << 0 << 1 << true;
    QTest::newRow("second standard") << true << 0 << 1 << false;
    // A label may have further papers beside its standard one, as long as they are not standard.
    QTest::newRow("not standard beside one") << true << 0 << 0 << true;
    // The paper being saved must not be counted against itself.
    QTest::newRow("the standard saved again") << true << 1 << 1 << true;
    QTest::newRow("another marked standard") << true << 2 << 1 << false;
}

void TestLabelRules::standardPaper()
{
    QFETCH(bool, otherStandard);
    QFETCH(int, write);
    QFETCH(int, standard);
    QFETCH(bool, accepted);
    Database &d = m_db->main();
    actAs(kSuper);
    const Key label = freshLabel();
    // Stays an empty key when the label has no standard paper; only the data rows that have one
    // use it.
    const Key existing = otherStandard ? addPaper(label, 1) : Key();
    // Added in each case, so a paper that is not standard is also present when the first standard
    // one is inserted.
    const Key plain = addPaper(label, 0);
    actAs(kClerk);
    // The check the screen asks first.
    const Key asked = write == 1 ? existing : write == 2 ? plain : Key();
    // The procedure is told which paper is being saved, or an empty key for a new one, so that it
    // can tell saving the standard paper again from adding a second.
    const ProcedureResult check = Procedures::call(d, QStringLiteral("_sp_ChckUniqueStd_SakhtarLabel"),
                                                   {{QStringLiteral("KalaID"), kv(label)},
                                                    {QStringLiteral("SakhtarLabelSN"), kv(asked)}});
    // The call succeeds either way; its verdict is in the first cell of the result, where 1 means
    // the label is free for this paper.
    QVERIFY2(check.ok, qPrintable(check.error));
    // Asked only for a standard paper. The procedure is not told the flag, and a paper that is not
    // standard is accepted whatever the answer.
    if (standard == 1)
        QCOMPARE(check.rows.value(0, 0).toInt() == 1, accepted);
    rowkit::RowWriter::Result r;
    if (write == 0)
        r = rowkit::RowWriter::insert(d, kPapers,
                                      {{QStringLiteral("SakhtarLabelSN"), kv(u"0.101")},
                                       {QStringLiteral("KalaID"), kv(label)},
                                       {QStringLiteral("GorooheKalaID"), kv(m_paper)},
                                       {QStringLiteral("Standard"), standard}});
    else
        r = rowkit::RowWriter::update(d, kPapers, kv(asked),
                                      {{QStringLiteral("Standard"), standard}, {QStringLiteral("Tedad"), 24}},
                                      {{QStringLiteral("Standard"), write == 1 ? 1 : 0}, {QStringLiteral("Tedad"), 12}},
                                      {});
    // The write path must come to the same verdict by itself, with or without the check before it.
    QCOMPARE(r.ok, accepted);
    if (!accepted)
        QCOMPARE(r.error, kMsgOneStandardPaper);
    // One standard paper remains if there was one before, as a second is refused, or if the first
    // has just been inserted; otherwise none.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel WHERE KalaID = ? AND Standard = 1"), {kv(label)})
                 .toInt(),
             otherStandard || (write == 0 && standard == 1) ? 1 : 0);
}

void TestLabelRules::valueOfItsParameter_data()
{
    QTest::addColumn<int>("parameter");   // 0 size, 1 colour
    QTest::addColumn<int>("value");       // 0 none, 1 small (size), 2 red (colour)
    QTest::addColumn<bool>("update");     // change a stored row instead of adding one
    QTest::addColumn<bool>("accepted");
    QTest::newRow("its own value") << 0 << 1 << false << true;
    // A value may stay empty for now; the rule concerns only a value that is given.
    QTest::newRow("no value yet") << 1 << 0 << false << true;
    QTest::newRow("another parameter's value") << 0 << 2 << false << false;
    // Only the parameter changes, to colour, while the stored small value stays. The write has to
    // check the pair as it would be stored, not just the changed columns.
    QTest::newRow("parameter changed under its value") << 1 << 0 << true << false;
    // The reverse case: only the value changes, to red, under the stored size parameter.
    QTest::newRow("value changed to another parameter's") << 0 << 2 << true << false;
}

void TestLabelRules::valueOfItsParameter()
{
    QFETCH(int, parameter);
    QFETCH(int, value);
    QFETCH(bool, update);
    QFETCH(bool, accepted);
    Database &d = m_db->main();
    actAs(kClerk);
    const QVariant p = kv(parameter ? m_colour : m_size);
    // A null variant stands for no value on insert.
    const QVariant v = value == 0 ? QVariant() : kv(value == 1 ? m_small : m_red);
    rowkit::RowWriter::Result r;
    if (update) {
        // A stored row of the size parameter and its small value.
        const Key row = addValue(freshLabel(), kv(m_size), kv(m_small));
        // On an update 0 means that the column is left alone, so just one of the two is written in
        // each update case.
        QVariantMap changed;
        if (parameter)
            changed.insert(QStringLiteral("LabelParamID"), p);
        if (value)
            changed.insert(QStringLiteral("LabelParamHaID"), v);
        // Both stored values are passed as read, although only one is changed, and they match the
        // row added above.
        r = rowkit::RowWriter::update(d, kValues, kv(row), changed,
                                      {{QStringLiteral("LabelParamID"), kv(m_size)},
                                       {QStringLiteral("LabelParamHaID"), kv(m_small)}},
                                      {});
    } else {
        r = rowkit::RowWriter::insert(d, kValues,
                                      {{QStringLiteral("LabelXParamSN"), kv(u"0.101")},
                                       {QStringLiteral("KalaID"), kv(freshLabel())},
                                       {QStringLiteral("LabelParamID"), p},
                                       {QStringLiteral("LabelParamHaID"), v}});
    }
    QCOMPARE(r.ok, accepted);
    if (!accepted)
        QCOMPARE(r.error, kMsgValueOfOtherParameter);
    // A parameter with values in use on labels is not deleted.
    QVERIFY(!rowkit::RowWriter::remove(d, kParameters, kv(m_size), {}).ok);
}

void TestLabelRules::finalising_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<bool>("done");
    QTest::newRow("clerk") << kClerk << 4 << true;
    QTest::newRow("viewer") << kViewer << 4 << false;
    // The procedure only leads to final: status 1 is refused even for the super user, who may
    // change final rows.
    QTest::newRow("back to temporary") << kSuper << 1 << false;
}

void TestLabelRules::finalising()
{
    QFETCH(int, user);
    QFETCH(int, vaziyat);
    QFETCH(bool, done);
    Database &d = m_db->main();
    actAs(kSuper);
    // The first label gets two papers and two parameter values, all temporary. The other gets one
    // paper, to show that the change stays within the label asked for.
    const Key label = freshLabel(), other = freshLabel();
    addPaper(label, 1);
    addPaper(label, 0);
    addValue(label, kv(m_size), kv(m_large));
    addValue(label, kv(m_colour), kv(m_red));
    addPaper(other, 0);
    actAs(user);
    // One call covers both tables, papers and parameter values; there is no separate one for the
    // values.
    const ProcedureResult r = Procedures::call(d, QStringLiteral("_sp_Change_Vaziyat_LabelXSakhtar"),
                                               {{QStringLiteral("KalaID"), kv(label)}, {QStringLiteral("Vaziyat"), vaziyat}});
    QCOMPARE(r.ok, done);
    // Adds up the temporary rows of a label in both tables, each with its own spelling of the
    // status column.
    const auto temporary = [&](Key k) {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel WHERE KalaID = ? AND Vaziyat = 1"), {kv(k)}).toInt()
               + d.scalar(QStringLiteral("SELECT COUNT(*) FROM tLabelXParam WHERE KalaID = ? AND Vaziat = 1"), {kv(k)}).toInt();
    };
    // Either all 4 rows became final or none did; a change stopped halfway would leave a number in
    // between.
    QCOMPARE(temporary(label), done ? 0 : 4);
    // Another label's papers stay as they were.
    QCOMPARE(temporary(other), 1);
}

void TestLabelRules::twoWorkstations()
{
    // The race needs a server that runs two transactions at the same time.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Two workstations mark a paper of one label standard at once, round
    // after round: one of each pair is refused with the rule's message.
    constexpr int rounds = 6;
    QList<std::pair<Key, Key>> pairs;
    // The pairs are complete before the workstations start; after that they are only read, through
    // at(), which never detaches the list.
    actAs(kSuper);
    for (int i = 0; i < rounds; ++i) {
        const Key label = freshLabel();
        pairs.append({addPaper(label, 0), addPaper(label, 0)});
    }
    // One counter per round deals out the two papers; all start at 0.
    QAtomicInt taken[rounds];
    QAtomicInt refused;
    const Session clerk{kClerk, 23, Key::parse(u"1.111").value()};
    // Runs on each workstation with that workstation's own connection, which therefore needs its
    // own session.
    const auto mark = [&](Database &w, int round, QString &error) {
        w.setSession(clerk);
        // The atomic add returns the number before it: whoever comes first gets 0 and marks the
        // first paper, the other gets 1 and marks the second. The two therefore never write the
        // same row, and only the rule on the label can stop one of them.
        const bool first = taken[round].fetchAndAddRelaxed(1) == 0;
        const Key paper = first ? pairs.at(round).first : pairs.at(round).second;
        const rowkit::RowWriter::Result r = rowkit::RowWriter::update(
            w, kPapers, kv(paper), {{QStringLiteral("Standard"), 1}}, {{QStringLiteral("Standard"), 0}}, {});
        // A refusal with the rule's message is the expected outcome; any other failure, such as a
        // database error, is handed back and fails the test.
        if (!r.ok && r.error != kMsgOneStandardPaper)
            error = r.error;
        // Counted on whichever workstation it happens, hence an atomic counter.
        if (!r.ok)
            refused.fetchAndAddRelaxed(1);
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, mark);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Exactly one refusal a round, 6 in all: fewer would mean that both marks went through
    // somewhere, more that both were refused.
    QCOMPARE(refused.loadRelaxed(), rounds);
    // The table is checked as well as the answers: of each pair one paper is standard, never both
    // and never none.
    for (const auto &[a, b] : pairs)
        QCOMPARE(m_db->main()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel WHERE SakhtarLabelSN IN (?, ?)"
                                            " AND Standard = 1"),
                             {kv(a), kv(b)})
                     .toInt(),
                 1);
}

// Creates the Qt application object and runs the private slots as tests. The moc output follows
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLabelRules)
#include "tst_labelrules.moc"
