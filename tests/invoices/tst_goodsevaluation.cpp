// The goods evaluation's rows and its year, below the screens. A small
// fixture in 1379/1380 (far from the demo's invoices) of unit 1.101: the
// invoice to evaluate, 1380/05/10 (temporary, so it does not count itself),
// with goods G1, G2 and G3 (G3 has no history), the unit's earlier invoices
// of suppliers A and B and of none, and warehouse receipts with rial unit
// values; around them what must not count: a day before the year, a day
// after the invoice, a temporary invoice, another unit's invoice, rows not
// in force or without a value, a temporary receipt, another site's
// warehouse, an issue note. Two cheque requests ask for the invoice, one
// confirmed on its day, one not confirmed, dated 1380/03/01.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "db/Session.h"
#include "invoices/GoodsEvaluation.h"

#include <QtTest>
#include <tuple>

using namespace db;
using namespace invoices::evaluation;
using testsupport::TestDb;

namespace {

// Unwraps the parse result untested: for literals and for keys built from a serial number, which
// are known to parse.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Goes from text straight to Decimal, so no amount passes through a binary floating-point number.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// The invoice and the confirmed request have the same key text. They lie in different tables, and
// the tests pass each to its own procedure.
const QString kInvoice = QStringLiteral("73001.101");
const QString kConfirmed = QStringLiteral("73001.101");   // request, confirmed 1380/05/10
const QString kUnconfirmed = QStringLiteral("73002.101"); // request of 1380/03/01

// A cell as the tests compare it: decimals without trailing zeros, null "".
QString cell(const RecordSet &rs, int row, QStringView column)
{
    // Null is tested first, so that a missing figure gives "" and stays distinct from a real 0.
    const QVariant v = rs.value(row, column);
    if (v.isNull() || !v.isValid())
        return {};
    // The exact type is asked for as well, because canConvert alone would also accept other types
    // that can be turned into a Decimal.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

// Finds the first row of a goods, narrowed by a key column if one is named. Null and zero keys
// compare as equal, so a source without a party is found with an empty Key. Gives -1 if nothing
// matches.
int rowOf(const RecordSet &rs, const QString &goods, QStringView keyColumn = {}, const QVariant &key = {})
{
    for (int r = 0; r < rs.rowCount(); ++r)
        if (rs.text(r, u"KalaCode") == goods
            && (keyColumn.isEmpty() || Key::fromVariantOrZero(rs.value(r, keyColumn)) == Key::fromVariantOrZero(key)))
            return r;
    return -1;
}

} // namespace

// The tests share the fixture that initTestCase writes. Two of them change it for a moment, by
// making the invoice final or adding one in dollars, and undo that before they compare, because
// the tests after them count on the same figures.
class TestGoodsEvaluation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void period_data();
    void period();
    void requestPeriodEnd_data();
    void requestPeriodEnd();
    void bySource_data();
    void bySource();
    void evaluatedInvoiceNeverCountsItself();
    void foreignInvoiceIsNoRialPrice();
    void lastHighestLowest_data();
    void lastHighestLowest();
    void refusals_data();
    void refusals();

private:
    ProcedureResult call(const QString &procedure, const QString &param, const QVariant &key)
    {
        return Procedures::call(m_db->main(), procedure, {{param, key}});
    }

    std::unique_ptr<TestDb> m_db;
    // Codes of G1, G2 and G3 at index 0, 1 and 2, in ascending order of code.
    QString m_goods[3];
    // Receipts name a party and invoices name a supplier. These are the parties of the two
    // suppliers, under which the evaluation brings both kinds of document together.
    QVariant m_partyA, m_partyB;
    QString m_nameA, m_nameB, m_supplierNameA;
};

void TestGoodsEvaluation::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    Database &d = m_db->main();
    d.setSession(Session{55, 23, Key::parse(u"1.111").value()});

    // The order matters: lastHighestLowest expects the result rows in the same sequence as these
    // goods.
    const RecordSet goods = d.query(QStringLiteral("SELECT KalaSN, KalaCode FROM vw_aKala ORDER BY KalaCode LIMIT 3"));
    QCOMPARE(goods.rowCount(), 3);
    for (int i = 0; i < 3; ++i)
        m_goods[i] = goods.text(i, u"KalaCode");
    // The inner join leaves out suppliers without a party, since receipts could not be written for
    // them.
    const RecordSet suppliers =
        d.query(QStringLiteral("SELECT p.PeymankarSN, p.Sharh, p.TarafeSanadID, t.Dsc FROM tPeymankar p"
                               " INNER JOIN vw_aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID"
                               " WHERE p.PeymankarSN > 4 ORDER BY p.PeymankarSN LIMIT 2"));
    QCOMPARE(suppliers.rowCount(), 2);
    const QVariant supplierA = suppliers.value(0, u"PeymankarSN"), supplierB = suppliers.value(1, u"PeymankarSN");
    m_partyA = suppliers.value(0, u"TarafeSanadID");
    m_partyB = suppliers.value(1, u"TarafeSanadID");
    m_nameA = suppliers.text(0, u"Dsc");
    m_nameB = suppliers.text(1, u"Dsc");
    const QVariant unit = kv(u"1.101");
    // A warehouse belongs to the unit's site if both have the same Identifier. The query after
    // this one takes a warehouse with a different Identifier, for the receipt that must not count.
    const QVariant warehouse =
        d.scalar(QStringLiteral(
                     "SELECT MIN(a.AnbarSN) FROM Anbar.aAnbar a INNER JOIN tKelvandar u ON u.Identifier = a.Identifier"
                     " WHERE u.KelvandarSN = ?"),
                 {unit});
    const QVariant elsewhere = d.scalar(
        QStringLiteral(
            "SELECT MIN(a.AnbarSN) FROM Anbar.aAnbar a WHERE a.Identifier <> (SELECT Identifier FROM tKelvandar"
            " WHERE KelvandarSN = ?)"),
        {unit});
    // MIN over no rows gives NULL. Without both warehouses the receipts below would prove nothing,
    // so the setup stops here.
    QVERIFY(!warehouse.isNull() && !elsewhere.isNull());

    const QVariant none;
    // Runs on across all invoices, so that line keys stay unique: the first line is 73101.101, the
    // next 73102.101.
    int line = 0;
    // Each line is goods index, quantity and unit price. Status "1" makes a temporary invoice and
    // "4" a final one.
    const auto invoice = [&](int serial, const QVariant &owner, const char *date, const QVariant &supplier,
                             const char *status,
                             std::initializer_list<std::tuple<int, const char *, const char *>> lines) {
        const QVariant key = kv(QStringLiteral("%1.101").arg(serial));
        d.exec(
            QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, FactorNO, Date, SaderKonandehID, Res2f, Res4f)"
                           " VALUES (?, ?, ?, ?, ?, NULL, ?)"),
            {key, owner, QStringLiteral("E-%1").arg(serial), QString::fromLatin1(date), supplier,
             QString::fromLatin1(status)});
        for (const auto &[g, quantity, price] : lines) {
            const Decimal q = Decimal::parse(QString::fromLatin1(quantity)).value();
            const Decimal p = Decimal::parse(QString::fromLatin1(price)).value();
            // GheymateVahed receives the amount of the whole line, not the price of one unit: 5
            // pieces at 120 are stored as 600. The goods' key and unit of measure are looked up by
            // its code.
            d.exec(QStringLiteral(
                       "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed)"
                       " SELECT ?, ?, KalaSN, VahedeSanjeshID, ?, ? FROM vw_aKala WHERE KalaCode = ?"),
                   {kv(QStringLiteral("%1.101").arg(73100 + ++line)), key, QVariant::fromValue(q),
                    QVariant::fromValue(q * p), goods.value(g, u"KalaCode")});
        }
    };
    // The invoice under evaluation. Its own prices 130, 70 and 10 are in none of the expected
    // prices.
    invoice(73001, unit, "13800510", supplierA, "1", {{0, "2", "130"}, {1, "1", "70"}, {2, "1", "10"}});
    invoice(73011, unit, "13790510", supplierA, "4", {{0, "10", "100"}}); // the year's first day
    invoice(73012, unit, "13800301", supplierA, "4", {{0, "5", "120"}});
    invoice(73013, unit, "13800101", supplierB, "4", {{0, "4", "150"}, {1, "2", "50"}});
    // Outside the year that ends on 1380/05/10, but inside the one of the unconfirmed request,
    // which begins on 1379/03/01. There its price of 999 is expected as the highest.
    invoice(73014, unit, "13790509", supplierA, "4", {{0, "1", "999"}});       // a day too early
    // The invoices that must not count have prices far below G1's lowest of 100: 1 here, 7 in the
    // next and 5 in 73018. Counting one by mistake would show up as a wrong lowest price.
    invoice(73015, unit, "13800401", supplierB, "1", {{0, "1", "1"}});         // temporary
    invoice(73016, unit, "13800511", supplierA, "4", {{0, "1", "7"}});         // after the invoice
    invoice(73017, unit, "13800201", none, "4", {{1, "3", "60"}});             // no supplier
    invoice(73018, kv(u"2.101"), "13800301", supplierA, "4", {{0, "1", "5"}}); // another unit
    invoice(73019, unit, "13800202", supplierB, "4", {{1, "1", "60"}});        // as high as 73017

    // The same running number for receipt lines, starting from 73201.101 so that it keeps clear of
    // the invoice lines' numbers.
    int row = 0;
    // Each row is goods index, quantity, rial unit value and state. An empty value and a state of
    // 0 are both stored as NULL. The one date given is written to Date and MoaserDate alike.
    const auto receipt = [&](int serial, const QVariant &store, const char *date, int kind, int status,
                             const QVariant &party,
                             std::initializer_list<std::tuple<int, const char *, const char *, int>> rows) {
        const QVariant key = kv(QStringLiteral("%1.101").arg(serial));
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                              " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {key, serial, QString::fromLatin1(date), QString::fromLatin1(date), kind, store, party, status});
        for (const auto &[g, quantity, fee, state] : rows)
            d.exec(QStringLiteral(
                       "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, FeeRiali,"
                       " ESVaziyat) SELECT ?, ?, KalaSN, ?, ?, ? FROM vw_aKala WHERE KalaCode = ?"),
                   {kv(QStringLiteral("%1.101").arg(73200 + ++row)), key, dec(quantity), *fee ? dec(fee) : QVariant(),
                    state ? QVariant(state) : QVariant(), goods.value(g, u"KalaCode")});
    };
    receipt(73021, warehouse, "13790601", 1, 4, m_partyA, {{0, "10", "105", 0}, {1, "2", "55", 0}});
    receipt(73022, warehouse, "13800105", 1, 4, m_partyB, {{0, "4", "160", 0}});
    // Only the first of these three lines counts. The second has a state set and the third has no
    // value, and neither may add to the quantity: A's total for G1 stays 10 + 5 = 15.
    receipt(73023, warehouse, "13800305", 1, 4, m_partyA, {{0, "5", "125", 0}, {0, "1", "999", 1}, {0, "1", "", 0}});
    // This receipt and the ones marked as another site, before the year and an issue have values
    // from 1 to 4, below G1's real lowest of 105, so a wrongly counted one would become the
    // lowest.
    receipt(73024, warehouse, "13800306", 1, 1, m_partyA, {{0, "1", "1", 0}});   // temporary
    receipt(73025, elsewhere, "13800306", 1, 4, m_partyA, {{0, "1", "2", 0}});   // another site
    receipt(73026, warehouse, "13790501", 1, 4, m_partyA, {{0, "1", "3", 0}});   // before the year
    receipt(73027, warehouse, "13800201", 1, 4, none, {{0, "3", "140", 0}});     // no party
    receipt(73028, warehouse, "13800202", 101, 4, m_partyA, {{0, "1", "4", 0}}); // an issue

    const QString request = QStringLiteral(
        "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, TaeedDate, PeymankarID, Vaziyat,"
        " KelvandarID) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The request date, 1380/05/05, differs from the confirmation date on purpose. A year ending
    // on the request date would begin on 1379/05/05 and take in invoice 73014 with its 999.
    d.exec(request,
           {kv(kConfirmed), QStringLiteral("73001"), QStringLiteral("13800505"), QStringLiteral("13800510"), supplierA,
            2, unit});
    // An empty confirmation date, so the year has to end on the request's own date, 1380/03/01.
    d.exec(request,
           {kv(kUnconfirmed), QStringLiteral("73002"), QStringLiteral("13800301"), QStringLiteral(""), supplierA, 1,
            unit});
    const QString requestLine = QStringLiteral(
        "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh) VALUES (?, ?, ?, 1)");
    // Both requests pay the same invoice, so they ask about the same goods and their results
    // differ only through the end of the year.
    d.exec(requestLine, {kv(u"73001.101"), kv(kConfirmed), kv(kInvoice)});
    d.exec(requestLine, {kv(u"73002.101"), kv(kUnconfirmed), kv(kInvoice)});
}

void TestGoodsEvaluation::cleanupTestCase()
{
    m_db.reset();
}

// An empty "from" means that no period is expected for that end date.
void TestGoodsEvaluation::period_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("note");
    // The expected notes are built on the program's own footnote text, so what is tested is the
    // range added to it and the leading right-to-left mark, 0x202B.
    const QString design = footnoteText();
    QTest::newRow("first day of a year") << "14000101"
                                         << "13990101"
                                         << QChar(0x202B) + design
            + QStringLiteral("(از تاريخ 1399/01/01 تا تاريخ1400/01/01)");
    QTest::newRow("fourth of the fifth month")
        << "14040504"
        << "14030504" << QChar(0x202B) + design + QStringLiteral("(از تاريخ 1403/05/04 تا تاريخ1404/05/04)");
    // 1402 has no Esfand 30, so the start falls back to the 29th.
    QTest::newRow("Esfand 30 of a leap year")
        << "14031230"
        << "14021229" << QChar(0x202B) + design + QStringLiteral("(از تاريخ 1402/12/29 تا تاريخ1403/12/30)");
    // The start keeps the same day, the 29th, and does not move to the 30th that the leap year
    // 1403 has.
    QTest::newRow("last day of a common year")
        << "14041229"
        << "14031229" << QChar(0x202B) + design + QStringLiteral("(از تاريخ 1403/12/29 تا تاريخ1404/12/29)");
    QTest::newRow("no date") << ""
                             << ""
                             << "";
    // Eight digits alone are not enough: month 13 must be refused.
    QTest::newRow("not a date") << "14041330"
                                << ""
                                << "";
}

void TestGoodsEvaluation::period()
{
    QFETCH(QString, end);
    QFETCH(QString, from);
    QFETCH(QString, note);
    const std::optional<Period> p = periodEndingOn(end);
    // Without a period there is nothing further to compare, which is why the test returns right
    // after this check.
    QCOMPARE(p.has_value(), !from.isEmpty());
    if (!p)
        return;
    QCOMPARE(p->from, from);
    QCOMPARE(p->to, end);
    QCOMPARE(footnote(*p), note);
}

void TestGoodsEvaluation::requestPeriodEnd_data()
{
    QTest::addColumn<QString>("confirmed");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("end");
    QTest::newRow("confirmed") << "14040504"
                               << "14040501"
                               << "14040504";
    QTest::newRow("not confirmed") << ""
                                   << "14040501"
                                   << "14040501";
    // Eight blanks, the width of a date, count as no confirmation just as an empty text does.
    QTest::newRow("blank confirmation") << "        "
                                        << "14040501"
                                        << "14040501";
}

void TestGoodsEvaluation::requestPeriodEnd()
{
    QFETCH(QString, confirmed);
    QFETCH(QString, requested);
    QFETCH(QString, end);
    // The full name is needed because the test method of the same name would otherwise hide the
    // function.
    QCOMPARE(invoices::evaluation::requestPeriodEnd(confirmed, requested), end);
}

void TestGoodsEvaluation::bySource_data()
{
    QTest::addColumn<int>("goods");
    QTest::addColumn<QString>("party"); // "A", "B" or "" (none)
    // Receipts: max, avg, min, last, quantity; invoices: the same.
    QTest::addColumn<QStringList>("figures");
    // Receipts of 10 at 105 and 5 at 125 give an average of (105 + 125) / 2 = 115. It is the plain
    // mean of the unit values; weighted by quantity it would be about 111.67. Likewise the
    // invoices' 100 and 120 give 110.
    QTest::newRow("G1 from A") << 0 << "A"
                               << QStringList{"125", "115", "105", "125", "15", "120", "110", "100", "120", "15"};
    QTest::newRow("G1 from B") << 0 << "B"
                               << QStringList{"160", "160", "160", "160", "4", "150", "150", "150", "150", "4"};
    // Comes from receipt 73027 alone. No invoice without a supplier has G1, so the invoice half
    // stays empty and not zero.
    QTest::newRow("G1 without a party") << 0 << "" << QStringList{"140", "140", "140", "140", "3", "", "", "", "", ""};
    // The only other document of A with G2 is the evaluated invoice itself, which must not fill
    // the invoice half.
    QTest::newRow("G2 received from A only")
        << 1 << "A" << QStringList{"55", "55", "55", "55", "2", "", "", "", "", ""};
    // Invoices 73013 and 73019: 2 at 50 and 1 at 60, so the average is 55 and the quantity 3.
    QTest::newRow("G2 bought from B only") << 1 << "B" << QStringList{"", "", "", "", "", "60", "55", "50", "60", "3"};
    QTest::newRow("G2 bought from no supplier")
        << 1 << "" << QStringList{"", "", "", "", "", "60", "60", "60", "60", "3"};
    // Goods of the invoice without any history still get one row, with all figures empty.
    QTest::newRow("G3 without history") << 2 << "" << QStringList{"", "", "", "", "", "", "", "", "", ""};
}

// Looks up one source of one goods in the evaluation of the invoice and compares its name and its
// ten figures.
void TestGoodsEvaluation::bySource()
{
    QFETCH(int, goods);
    QFETCH(QString, party);
    QFETCH(QStringList, figures);
    const ProcedureResult r =
        call(QStringLiteral("_SP_DarkhastCheck_Arzaibi_Factor"), QStringLiteral("FactorSN"), kv(kInvoice));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Three sources of G1, three of G2, one row of G3; each goods' sources
    // together, the one without a party last.
    QCOMPARE(r.rows.rowCount(), 7);
    // A source without a party is searched for with an empty Key, which rowOf takes as equal to a
    // null in the column.
    const QVariant partyKey = party == u"A" ? m_partyA : party == u"B" ? m_partyB : QVariant::fromValue(Key());
    const int row = rowOf(r.rows, m_goods[goods], u"TarafeSanadSN", partyKey);
    QVERIFY(row >= 0);
    QCOMPARE(cell(r.rows, row, u"TarafeSanadDsc"), party == u"A" ? m_nameA : party == u"B" ? m_nameB : QString());
    // The row without a party must be the last of its goods: after it comes either the end or
    // another goods.
    if (party.isEmpty())
        QVERIFY(row + 1 == r.rows.rowCount() || r.rows.text(row + 1, u"KalaCode") != m_goods[goods]);
    // The same order as the expected figures: five of the receipts, then five of the invoices.
    const QStringList columns = {"MAXGheymateVaredeh", "AVGGheymateVaredeh", "MINGheymateVaredeh", "LastGheymatAnbar",
                                 "SUMMeghdareVaredeh", "MAXGheymatF",        "AVGGheymatF",        "MINGheymatF",
                                 "LastGheymat",        "SUMFactor"};
    QStringList got;
    for (const QString &c : columns)
        got << cell(r.rows, row, c);
    QCOMPARE(got, figures);
}

void TestGoodsEvaluation::evaluatedInvoiceNeverCountsItself()
{
    // Made final, the invoice is still set against the earlier ones only,
    // on its own form and on the form of the cheque request paying it (its
    // last invoice, highest, lowest and average): their rows are those they
    // had while it was temporary.
    const auto rows = [this](const QString &procedure, const QString &param, const QString &key) {
        // Turns a whole result into text, one string per row with each column in it, so that a
        // change in any figure or in the order of rows is noticed.
        const ProcedureResult r = call(procedure, param, kv(key));
        QStringList all;
        for (int i = 0; i < r.rows.rowCount(); ++i) {
            QStringList cells;
            for (const QString &c : r.rows.columns())
                cells << cell(r.rows, i, c);
            all << cells.join(u'|');
        }
        return all;
    };
    // Taken once before and once after the change, this covers both procedures that evaluate the
    // same invoice.
    const auto both = [&] {
        return rows(QStringLiteral("_SP_DarkhastCheck_Arzaibi_Factor"), QStringLiteral("FactorSN"), kInvoice)
            + rows(QStringLiteral("_SP_DarkhastCheck_Arzaibi2"), QStringLiteral("DarkhastCheckSN"), kConfirmed);
    };
    const QStringList temporary = both();
    m_db->main().exec(QStringLiteral("UPDATE tFactor SET Res4f = '4' WHERE FactorSN = ?"), {kv(kInvoice)});
    const QStringList final = both();
    // Set back before the comparison, because QCOMPARE leaves the function when it fails and the
    // later tests would then find a final invoice.
    m_db->main().exec(QStringLiteral("UPDATE tFactor SET Res4f = '1' WHERE FactorSN = ?"), {kv(kInvoice)});
    QCOMPARE(final, temporary);
}

// A final invoice in dollars of the same goods, supplier and year is no
// purchase at a rial price: both evaluations are as without it.
void TestGoodsEvaluation::foreignInvoiceIsNoRialPrice()
{
    // Works by the same before-and-after comparison as the test above, this time with an extra
    // invoice.
    Database &d = m_db->main();
    const auto rows = [&](const QString &procedure, const QString &param, const QString &key) {
        const ProcedureResult r = call(procedure, param, kv(key));
        QStringList all;
        for (int i = 0; i < r.rows.rowCount(); ++i) {
            QStringList cells;
            for (const QString &c : r.rows.columns())
                cells << cell(r.rows, i, c);
            all << cells.join(u'|');
        }
        return all;
    };
    const auto both = [&] {
        return rows(QStringLiteral("_SP_DarkhastCheck_Arzaibi_Factor"), QStringLiteral("FactorSN"), kInvoice)
            + rows(QStringLiteral("_SP_DarkhastCheck_Arzaibi2"), QStringLiteral("DarkhastCheckSN"), kConfirmed);
    };
    const QStringList inRials = both();
    // Read from the evaluated invoice, so that the new one falls under a source already in the
    // result.
    const QVariant supplier =
        d.scalar(QStringLiteral("SELECT SaderKonandehID FROM tFactor WHERE FactorSN = ?"), {kv(kInvoice)});
    const QVariant dollars = kv(u"73030.101");
    // Final, of the same unit and dated 1380/04/20, within the year: but for its currency and rate
    // this invoice would count.
    d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, FactorNO, Date, SaderKonandehID, CurrencyID,"
                          " NerkhArz, Res4f) VALUES (?, ?, 'E-73030', '13800420', ?, 2.111, 500000, '4')"),
           {dollars, kv(u"1.101"), supplier});
    // 301000 for 70 pieces is 4300 each, far above G1's highest rial price of 150, and the date is
    // later than G1's last purchase. If it counted, the highest, the last and the average would
    // all change.
    d.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed)"
                          " SELECT 73199.101, ?, KalaSN, VahedeSanjeshID, 70, 301000 FROM vw_aKala WHERE KalaCode = ?"),
           {dollars, m_goods[0]});
    const QStringList withDollars = both();
    // Deleted before the comparison, so that a failure does not leave the invoice behind for the
    // tests that follow.
    d.exec(QStringLiteral("DELETE FROM tFactor WHERE FactorSN = ?"), {dollars});
    QCOMPARE(withDollars, inRials);
}

// The expected figures follow from the invoices in initTestCase. Receipts play no part in them.
void TestGoodsEvaluation::lastHighestLowest_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("goods");
    // Last, highest, lowest: supplier|unit price|amount|quantity|number|date;
    // then quantity, amount, average.
    QTest::addColumn<QStringList>("purchases");
    QTest::addColumn<QStringList>("totals");
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    // The average here is weighted by quantity, unlike in bySource: 10 at 100, 5 at 120 and 4 at
    // 150 make 1000 + 600 + 600 = 2200, and 2200 / 19 = 115.7895. The lowest lies on 1379/05/10,
    // so the first day of the year counts.
    QTest::newRow("G1, confirmed: the later of two, the highest, the first day's")
        << kConfirmed << 0
        << QStringList{"A|120|600|5|E-73012|1380/03/01", "B|150|600|4|E-73013|1380/01/01",
                       "A|100|1000|10|E-73011|1379/05/10"}
        << QStringList{"19", "2200", "115.7895"};
    // 73017 and 73019 both charge 60, one day apart, and the later wins. The one without a
    // supplier still counts in the totals: 100 + 180 + 60 = 340 for 6 pieces.
    QTest::newRow("G2, confirmed: equal highest prices go to the later")
        << kConfirmed << 1
        << QStringList{"B|60|60|1|E-73019|1380/02/02", "B|60|60|1|E-73019|1380/02/02", "B|50|100|2|E-73013|1380/01/01"}
        << QStringList{"6", "340", "56.6667"};
    QTest::newRow("G3 without purchases") << kConfirmed << 2 << QStringList{"", "", ""} << QStringList{"", "", ""};
    // The year runs from 1379/03/01 to 1380/03/01. It takes in 73014, so the totals become 2200 +
    // 999 = 3199 and 19 + 1 = 20. The last purchase falls on the closing day itself, which
    // therefore counts too.
    QTest::newRow("G1, not confirmed: the year ends on the request's date")
        << kUnconfirmed << 0
        << QStringList{"A|120|600|5|E-73012|1380/03/01", "A|999|999|1|E-73014|1379/05/09",
                       "A|100|1000|10|E-73011|1379/05/10"}
        << QStringList{"20", "3199", "159.95"};
}

// Evaluates a cheque request and rebuilds the purchases of one goods in the short form used by the
// data rows.
void TestGoodsEvaluation::lastHighestLowest()
{
    QFETCH(QString, request);
    QFETCH(int, goods);
    QFETCH(QStringList, purchases);
    QFETCH(QStringList, totals);
    const ProcedureResult r =
        call(QStringLiteral("_SP_DarkhastCheck_Arzaibi2"), QStringLiteral("DarkhastCheckSN"), kv(request));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.rowCount(), 3);
    const int row = rowOf(r.rows, m_goods[goods]);
    // There is one row for each goods of the invoice, in order of code, so the row number equals
    // the goods index.
    QCOMPARE(row, goods);
    QStringList got;
    // These are the beginnings of the column names. Joined with the endings in the inner loop they
    // give, for example, LastGheymat and minTedad, and their case has to stay as it is.
    for (const QString &which : {QStringLiteral("Last"), QStringLiteral("max"), QStringLiteral("min")}) {
        QStringList parts;
        for (const char *c : {"TarafeSanadDsc", "Gheymat", "MablaghKol", "Tedad", "FactorNo", "FactorDate"})
            parts << cell(r.rows, row, which + QString::fromLatin1(c));
        QString text = parts.join(u'|');
        // Supplier names come from the database, so they are replaced by the letters A and B that
        // the expected texts use. A name that is neither stays and makes the comparison fail.
        if (parts.first() == m_nameA)
            text.replace(0, m_nameA.size(), QStringLiteral("A"));
        else if (parts.first() == m_nameB)
            text.replace(0, m_nameB.size(), QStringLiteral("B"));
        // Six empty cells joined give five bars, which means that there was no such purchase.
        got << (text == QStringLiteral("|||||") ? QString() : text);
    }
    QCOMPARE(got, purchases);
    // The extra parentheses keep the macro from reading the commas of the list as further
    // arguments.
    QCOMPARE((QStringList{cell(r.rows, row, u"SumFactor"), cell(r.rows, row, u"SumMablaghKol"),
                          cell(r.rows, row, u"AvgGheymat")}),
             totals);
}

// The fixture uses no key 73999.101, so it stands for a record that has gone. A key that was not
// given at all has a message of its own.
void TestGoodsEvaluation::refusals_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("invoice gone") << "_SP_DarkhastCheck_Arzaibi_Factor"
                                  << "FactorSN" << kv(u"73999.101") << "اين فاكتور ديگر وجود ندارد";
    QTest::newRow("request gone") << "_SP_DarkhastCheck_Arzaibi2"
                                  << "DarkhastCheckSN" << kv(u"73999.101") << "اين درخواست چك ديگر وجود ندارد";
    QTest::newRow("no invoice key") << "_SP_DarkhastCheck_Arzaibi_Factor"
                                    << "FactorSN" << QVariant() << "فاكتور داده نشده است";
}

void TestGoodsEvaluation::refusals()
{
    QFETCH(QString, procedure);
    QFETCH(QString, param);
    QFETCH(QVariant, key);
    QFETCH(QString, message);
    const ProcedureResult r = call(procedure, param, key);
    // The refusal must arrive as a result with its message, compared to the letter.
    QVERIFY(!r.ok);
    QCOMPARE(r.error, message);
}

QTEST_MAIN(TestGoodsEvaluation)
#include "tst_goodsevaluation.moc"
