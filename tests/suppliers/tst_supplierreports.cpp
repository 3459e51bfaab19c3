// The approved-goods and supplier reports on both engines: the conditions of
// the goods-of-lists report (supplier, goods, latest lists, dates), the
// identity card's newest list per goods, the goods of suppliers; their
// printed lists to PDF (row numbers running on across the supplier groups);
// the list of a unit's suppliers with their invoice counts and its print;
// the report screens offscreen as a procurement expert.

#include "db/ReportQuery.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/reporting/Renderer.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "db/Procedures.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/prints/dsrRPeymankar.h"
#include "suppliers/screens/frmSupplierReport.h"
#include "suppliers/screens/frmrptKalaGharardad.h"
#include "suppliers/prints/rptSupplierGoods.h"
#include "support/MainWindowLogin.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace suppliers::supplierreports;

namespace {

// The text must be a well-formed key such as 1.960, because value() is taken without a check; a
// literal that does not parse ends the run here instead of passing on an empty key.
Key key(QStringView text)
{
    return Key::parse(text).value();
}

// The letters and digits of a text, presentation forms folded: how a PDF's
// extracted text compares with what was printed.
QString letters(const QString &text)
{
    // Both sides of a comparison go through this, because a PDF's text may come back in
    // presentation forms or with other spacing. Separators fall away too: 1398/02/10 becomes
    // 13980210 and 10:05 becomes 1005, so a plain contains() finds them in the flattened page.
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}
QVariant kv(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// Fixture suppliers (new ones, .960) and goods with codes 9601.. 9603.
const QString kS1 = QStringLiteral("1.960"), kS2 = QStringLiteral("2.960"), kS3 = QStringLiteral("3.960");

// Lists: name, key, supplier, start, status (1 temporary, 2 final), goods
// codes. L6 starts with L3 and has the larger key.
struct FixtureList {
    const char *name, *key;
    // Bound to one of the kS constants above, which live as long as the program.
    const QString &supplier;
    const char *start;
    int vaziyat;
    // An initializer_list does not own its numbers. They last as long as the array the entry is
    // written in, which is why the lists are read in the same function that declares them; a
    // FixtureList copied out of it would point at numbers that are gone.
    std::initializer_list<int> goods;
    // Written to IsProduction. Just L5 sets it, and no expected result below contains L5, although
    // its supplier, date and final status would otherwise fit.
    bool production = false;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, calling a slot's _data partner
// first and then the slot once per row. The cases share one database filled in initTestCase and
// only query its fixture rows, so their expected values can be worked out from the tables there.
// The screens come last because they also need a main connection and a logged-in window.
class TestSupplierReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void goodsOfLists_data();
    void goodsOfLists();
    void identityCard_data();
    void identityCard();
    void goodsOfSuppliers();
    void printedLists();
    void supplierList_data();
    void supplierList();
    void supplierListPrint();
    void reportScreens();

private:
    // "list:code" per row of a query over the fixture's lists, sorted.
    QStringList rowsOf(const db::ReportQuery &query, const char *listColumn, const char *codeColumn);
    QString listName(const QVariant &list) const;

    // Created in initTestCase after the settings are isolated, and released last in
    // cleanupTestCase, since the window's cleanup still uses it.
    std::unique_ptr<testsupport::TestDb> m_db;
    testsupport::MainWindowLogin m_window;
    // Indexed by the text that Key::toString gives, not by the literal in the fixture, so that a
    // key read back from a query finds its name whatever way the literal was written.
    QHash<QString, QString> m_names; // list key -> fixture name
};

namespace {

// Links of the fixture's suppliers to the Tehran (1.101) and Qazvin (2.101)
// units, and invoices: S1 issued two in Tehran (one posted to an accounting
// document) and one in Qazvin; S2 only received one in Tehran. S1's void
// invoices in Tehran, a purchase invoice (6) and a store invoice (0), both
// posted, count nowhere; his final store invoice in Qazvin counts.
void addSupplierListFixture(db::Database &d)
{
    // S1 is linked to both units and S2 to Tehran alone; S3 gets no link and serves only as the
    // other party of the invoices.
    const struct {
        const char *key, *unit;
        const QString &supplier;
    } links[] = {{"1.962", "1.101", kS1}, {"2.962", "2.101", kS1}, {"3.962", "1.101", kS2}};
    for (const auto &l : links)
        d.exec(QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID)"
                              " VALUES (?, ?, ?)"),
               {kv(QString::fromLatin1(l.key)), kv(QString::fromLatin1(l.unit)), kv(l.supplier)});
    // Counting for S1 in Tehran: 1.963 and 2.963 are issued and the first of them is posted, while
    // 5.963 and 6.963 are void, which gives 2 and 1. In Qazvin 3.963 and 7.963 count and the
    // latter is posted, again 2 and 1.
    const struct {
        const char *key, *unit;
        const QString &issuer, &receiver;
        // They fill SanadId, NoeFactorID and Res4f; nullptr stands for a NULL column. Status has
        // to be read together with type: 6 voids the invoice without a type, 0 the one of type
        // 1.842.
        const char *posted, *type, *status;
    } invoices[] = {{"1.963", "1.101", kS1, kS3, "77.963", nullptr, nullptr},
                    {"2.963", "1.101", kS1, kS3, nullptr, nullptr, nullptr},
                    {"3.963", "2.101", kS1, kS3, nullptr, nullptr, nullptr},
                    {"4.963", "1.101", kS3, kS2, "77.963", nullptr, nullptr},
                    {"5.963", "1.101", kS1, kS3, "78.963", nullptr, "6"},
                    {"6.963", "1.101", kS1, kS3, "79.963", "1.842", "0"},
                    {"7.963", "2.101", kS1, kS3, "80.963", "1.842", "2"}};
    // Turns a missing text into an empty QVariant, which is stored as NULL, a key text into a Key
    // value and the status into plain text. The null test comes first because fromLatin1 and the
    // key parser would otherwise be handed nothing.
    const auto optional = [](const char *text, bool isKey) {
        return !text ? QVariant() : isKey ? kv(QString::fromLatin1(text)) : QVariant(QString::fromLatin1(text));
    };
    for (const auto &f : invoices)
        d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, Date, SaderKonandehID, TahvilGirandehID,"
                              " SanadId, NoeFactorID, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(f.key)), kv(QString::fromLatin1(f.unit)), QStringLiteral("13980505"),
                kv(f.issuer), kv(f.receiver), optional(f.posted, true), optional(f.type, true),
                optional(f.status, false)});
}

} // namespace

void TestSupplierReports::initTestCase()
{
    // Both hooks are static and so shared by the whole process; they are emptied before the main
    // window is used for the first time.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    // Comes before the database and the windows exist, so that nothing created later in this run
    // starts with other settings.
    testsupport::isolateSettings(QStringLiteral("tst_supplierreports"));
    m_db = std::make_unique<testsupport::TestDb>();
    db::Database &d = m_db->main();
    // The new goods borrow the measuring unit, group and kind of the goods with the smallest key,
    // so that these columns refer to rows which exist. The demo data must therefore hold at least
    // one goods.
    const db::RecordSet first = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    for (int code : {9601, 9602, 9603})
        d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                              " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QStringLiteral("%1.960").arg(code)), code, QStringLiteral("كالاي آزمايشي %1").arg(code),
                first.value(0, 0), first.value(0, 1), first.value(0, 2)});
    // Braced arguments are evaluated from left to right, so ++n has taken effect when the name and
    // the economic code use n. S2 thus gets number 9602, name ending in 2 and code 411142, values
    // that the print tests look for.
    int n = 0;
    for (const QString &s : {kS1, kS2, kS3})
        d.exec(QStringLiteral(
                   "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, CodeEghtesadi) VALUES (?, ?, ?, ?)"),
               {kv(s), 9600 + ++n, QStringLiteral("تامين كننده آزمايشي %1").arg(n), QStringLiteral("41114%1").arg(n)});
    // Each list is there for a rule: L2 and L4 are newer than S1's lists for 9601 and 9602, L4
    // starts after the tested dates, L5 is a production contract, L6 ties with L3 on the start
    // date, and L7 is newer than L2 but temporary. Changing a date or status here shifts the
    // expected rows of several tests.
    const FixtureList lists[] = {
        {"L1", "91.960", kS1, "13980110", 2, {9601, 9602}}, {"L2", "92.960", kS2, "13980210", 2, {9601}},
        {"L3", "93.960", kS1, "13980310", 2, {9602, 9603}}, {"L4", "94.960", kS2, "13990110", 2, {9602}},
        {"L5", "95.960", kS1, "13980120", 2, {9601}, true}, {"L6", "96.960", kS1, "13980310", 2, {9603}},
        {"L7", "97.960", kS2, "13980215", 1, {9601}},
    };
    // Runs on across the lists, so that the nine goods rows get the distinct keys 1.961 to 9.961.
    int row = 0;
    for (const FixtureList &l : lists) {
        m_names.insert(key(QString::fromLatin1(l.key)).toString(), QString::fromLatin1(l.name));
        // The list number is 96000000 plus the digits of the name: L3 becomes 96000003.
        // goodsOfSuppliers compares these numbers directly.
        d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID, TarafeGharardadID,"
                              " AzDate, LimitId, Vaziyat, IsProduction) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(l.key)), 96000000 + QString::fromLatin1(l.name).mid(1).toInt(), kv(u"1.111"),
                kv(l.supplier), QString::fromLatin1(l.start), kv(u"1.101"), l.vaziyat, l.production ? 1 : 0});
        for (int code : l.goods)
            d.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, Vat, SalePrice)"
                                  " VALUES (?, ?, ?, 1000, 90, 1200)"),
                   {kv(QStringLiteral("%1.961").arg(++row)), kv(QString::fromLatin1(l.key)),
                    kv(QStringLiteral("%1.960").arg(code))});
    }
    // Goes last because its links and invoices name the suppliers inserted above.
    addSupplierListFixture(d);
}

void TestSupplierReports::cleanupTestCase()
{
    // The order matters: the window is cleaned up while its database is still there, then the
    // clock goes back to real time, the main connection is closed and its start info removed, and
    // the database goes at the very end.
    m_window.cleanup(*m_db, key(u"0.101"));
    os::Clock::setFakeNow({});
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

QString TestSupplierReports::listName(const QVariant &list) const
{
    // A list that the fixture did not add comes out as "?", so a stray row appears as "?:9601" and
    // fails the comparison instead of being dropped.
    return m_names.value(Key::fromVariantOrZero(list).toString(), QStringLiteral("?"));
}

QStringList TestSupplierReports::rowsOf(const db::ReportQuery &query, const char *listColumn, const char *codeColumn)
{
    const db::RecordSet rs = m_db->main().query(query.sql(), query.params());
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << listName(rs.value(r, QString::fromLatin1(listColumn))) + u':'
                + QString::number(rs.value(r, QString::fromLatin1(codeColumn)).toLongLong());
    // Sorted as text, because the reports' own order is not the subject of these comparisons;
    // expected rows have to be written in that order. Duplicates are kept, so a join that doubles
    // a row is noticed.
    rows.sort();
    return rows;
}

// From 1398/01/01 to 1398/12/29.
void TestSupplierReports::goodsOfLists_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<int>("goods"); // 0: none chosen
    QTest::addColumn<bool>("latest");
    QTest::addColumn<QStringList>("rows");

    // Of the nine goods rows two are missing: L4 starts in 1399, after the last date, and L5 is a
    // production contract. L7 is temporary and still belongs here, unlike in the identity card.
    const QStringList all{"L1:9601", "L1:9602", "L2:9601", "L3:9602", "L3:9603", "L6:9603", "L7:9601"};
    QTest::newRow("the dates only: lists of either status") << QString() << 0 << false << all;
    QTest::newRow("a goods") << QString() << 9601 << false << QStringList{"L1:9601", "L2:9601", "L7:9601"};
    QTest::newRow("a supplier") << kS1 << 0 << false
                                << QStringList{"L1:9601", "L1:9602", "L3:9602", "L3:9603", "L6:9603"};
    QTest::newRow("a supplier's goods") << kS1 << 9601 << false << QStringList{"L1:9601"};
    // With a goods chosen, its latest list wins even when another supplier holds it: of L1
    // (01/10), L2 (02/10) and L7 (02/15) the last is S2's, and it is returned although S1 was
    // asked for.
    QTest::newRow("latest list of a goods, whoever's") << kS1 << 9601 << true << QStringList{"L7:9601"};
    // 9601's latest is S2's, 9602's lies after the dates; 9603's is L6 (L3
    // starts the same day with the smaller key).
    QTest::newRow("latest lists of a supplier's goods") << kS1 << 0 << true << QStringList{"L6:9603"};
    // Without a goods or a supplier the latest option has nothing to work on, so the screen query
    // behaves as if it were off. The print refuses the same filter.
    QTest::newRow("latest with neither: the dates only") << QString() << 0 << true << all;
}

void TestSupplierReports::goodsOfLists()
{
    QFETCH(QString, supplier);
    QFETCH(int, goods);
    QFETCH(bool, latest);
    QFETCH(QStringList, rows);

    GoodsOfListsFilter f;
    f.from = QStringLiteral("13980101");
    f.to = QStringLiteral("13981229");
    // An empty supplier and a goods code of 0 leave their filter fields unset, which means no
    // condition, rather than a condition on an empty value.
    if (!supplier.isEmpty())
        f.supplier = key(supplier);
    if (goods)
        f.goodsCode = goods;
    f.latestOnly = latest;
    // Inside the class the bare name means the test slot, so the query function needs its full
    // qualification.
    QCOMPARE(rowsOf(suppliers::supplierreports::goodsOfLists(f), "GharardadSn", "KalaCode"), rows);

    // The printed form takes the same lists, and refuses latest lists of no
    // goods and no supplier.
    const std::optional<db::ReportQuery> print = goodsOfListsPrint(f);
    // The right side is false in one data row alone, the one with latest set, goods 0 and no
    // supplier; the other rows must yield a printable query.
    QCOMPARE(print.has_value(), !(latest && !goods && supplier.isEmpty()));
    if (print)
        QCOMPARE(rowsOf(*print, "GharardadSn", "KalaCode"), rows);
}

// Each goods with the newest final list that carries it, when that is the
// supplier's.
void TestSupplierReports::identityCard_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QStringList>("rows");

    // For 9601 the newest final list is S2's L2, and for 9602 it is S2's L4, so S1 keeps neither.
    // 9603 stands in L3 and L6 with the same start, and the larger key decides for L6.
    QTest::newRow("every goods has a newer list elsewhere but one") << kS1 << QStringList{"L6:9603"};
    // L7 is newer than L2 for 9601 but temporary, so L2 stays. L4 from 1399 counts here because
    // the card has no date range.
    QTest::newRow("a temporary list does not count") << kS2 << QStringList{"L2:9601", "L4:9602"};
    QTest::newRow("no lists") << kS3 << QStringList{};
}

void TestSupplierReports::identityCard()
{
    QFETCH(QString, supplier);
    QFETCH(QStringList, rows);
    QCOMPARE(rowsOf(suppliers::supplierreports::identityCard(key(supplier)), "GharardadSn", "KalaCode"), rows);
}

void TestSupplierReports::goodsOfSuppliers()
{
    // Final lists only, production contracts never.
    db::ReportQuery one = suppliers::supplierreports::goodsOfSuppliers(key(kS1));
    const db::RecordSet rs = m_db->main().query(one.sql(), one.params());
    QStringList rows;
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << rs.text(r, u"gharardadno") + u':' + QString::number(rs.value(r, u"KalaCode").toLongLong());
    // Not sorted by the test, so this also pins the report's order: list number first, then goods
    // code. The gap at 96000005 is the production contract L5. The inner parentheses keep the
    // commas of the list from splitting the macro's arguments.
    QCOMPARE(rows, (QStringList{"96000001:9601", "96000001:9602", "96000003:9602", "96000003:9603", "96000006:9603"}));
    QCOMPARE(rs.text(0, u"SabtNo"), QString());
    QCOMPARE(rs.text(0, u"CodeEghtesadi"), QStringLiteral("411141"));
    // No supplier: every supplier's goods, each supplier's together.
    db::ReportQuery all = suppliers::supplierreports::goodsOfSuppliers(std::nullopt);
    const db::RecordSet every = m_db->main().query(all.sql(), all.params());
    // Suppliers in the order in which their groups begin. When the supplier changes to one that is
    // already in the list, its group was split: S1, S2, S1 would fail on the third row.
    QStringList seen;
    for (int r = 0; r < every.rowCount(); ++r) {
        const QString s = every.key(r, u"PeymankarSN").toString();
        if (seen.isEmpty() || seen.last() != s) {
            QVERIFY2(!seen.contains(s), qPrintable(s));
            seen << s;
        }
    }
    QVERIFY(seen.contains(kS1) && seen.contains(kS2));
}

void TestSupplierReports::printedLists()
{
    os::Clock::setFakeNow(QDateTime(QDate(2041, 4, 10), QTime(10, 5)));
    const reports::ReportContext context{&m_db->main(), Key(), QString(), 0, QString(), QStringLiteral("مدير سيستم")};
    db::ReportQuery two = suppliers::supplierreports::goodsOfSuppliers(std::nullopt);
    // Narrows the report to the two fixture suppliers, so that demo rows do not alter the count:
    // five goods rows of S1 and two of S2 make the seven expected below.
    two.where(QStringLiteral("PeymankarSN IN (?, ?)"), {kv(kS1), kv(kS2)});
    const reporting::Document goods =
        reporting::Renderer::render(suppliers::RptPaymankarKala(context), m_db->main().query(two.sql(), two.params()));
    // Seven rows under two suppliers, numbered 1 to 7 without starting again.
    QStringList numbers;
    // Row numbers are recognised as texts of exactly one digit. Numbering that started again with
    // S2 would give 1 to 5 and then 1 to 2, so 6 and 7 would be missing.
    for (const QString &t : testsupport::pageTexts(goods))
        if (t.size() == 1 && t.at(0).isDigit())
            numbers << t;
    for (const char *n : {"1", "2", "3", "4", "5", "6", "7"})
        QVERIFY2(numbers.count(QString::fromLatin1(n)) >= 1, n);
    QVERIFY(!numbers.contains(QStringLiteral("8")));
    QTemporaryDir dir;
    // Once per supplier's group (the PDF's text loses the lam-alef ligature:
    // the title is looked for on the pages).
    QCOMPARE(testsupport::pageTexts(goods).count(QStringLiteral("کالاي تامين کنندگان")), 2);
    const QStringList expected{QStringLiteral("تامين كننده آزمايشي 1"), QStringLiteral("تامين كننده آزمايشي 2"),
                               QStringLiteral("411142"), QStringLiteral("96000002"), QStringLiteral("واحدسنجش")};
    const db::ReportQuery card = suppliers::supplierreports::identityCard(key(kS2));
    const reporting::Document identity =
        reporting::Renderer::render(suppliers::RptShenasnameh(context), m_db->main().query(card.sql(), card.params()));
    // The documents are passed by pointer to avoid copying them; both outlive the loop. The
    // expected date 1398/02/10 is the start of L2, S2's list for 9601.
    for (const auto &[doc, file, texts] :
         {std::tuple{&goods, "goods.pdf", expected},
          std::tuple{&identity, "card.pdf",
                     QStringList{QStringLiteral("گزارش شناسنامه"), QStringLiteral("9601"), QStringLiteral("9602"),
                                 QStringLiteral("1398/02/10"), QStringLiteral("مدير سيستم")}}}) {
        QString text, error;
        const QString path = dir.filePath(QString::fromLatin1(file));
        QVERIFY2(testsupport::pdfText(*doc, path, &text, &error), qPrintable(error));
        // An empty text after a successful call means the tool is absent, whereas a real failure
        // was caught by the check above. The skip leaves the whole test, so the second document is
        // not looked at either.
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        const QString flat = letters(text);
        for (const QString &t : texts)
            QVERIFY2(flat.contains(letters(t)), qPrintable(t + QStringLiteral(" in ") + text));
        const QImage page = testsupport::pdfPageImage(path);
        if (page.isNull())
            QSKIP("pdftoppm is not installed");
        // Text can be extracted from a page that draws nothing visible, so the rendered image must
        // also carry a fair amount of ink.
        QVERIFY(testsupport::inkedPixels(page) > 500);
    }
}

// One row per supplier and unit: the invoices it issued in that unit, and
// of them those posted; an invoice it only received does not count, nor a
// void one.
void TestSupplierReports::supplierList_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("issued");
    QTest::addColumn<int>("posted");

    QTest::newRow("two in the unit, one posted; the void ones apart") << kS1 << QStringLiteral("1.101") << 2 << 1;
    QTest::newRow("another unit's invoices apart") << kS1 << QStringLiteral("2.101") << 2 << 1;
    // S2's single invoice 4.963 was issued by S3. The supplier must still have its row, with
    // zeros, because the test requires one row in each case.
    QTest::newRow("received only") << kS2 << QStringLiteral("1.101") << 0 << 0;
}

void TestSupplierReports::supplierList()
{
    QFETCH(QString, supplier);
    QFETCH(QString, unit);
    QFETCH(int, issued);
    QFETCH(int, posted);

    db::ReportQuery q = suppliers::suppliersOfUnit(key(unit));
    q.where(QStringLiteral("PeymankarSN = ?"), {kv(supplier)});
    const db::RecordSet rs = m_db->main().query(q.sql(), q.params());
    // Several invoices must not multiply the supplier's row, and a supplier without issued
    // invoices must not lose it.
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.value(0, u"CountFactorSader").toInt(), issued);
    QCOMPARE(rs.value(0, u"CountFactorSaderCode").toInt(), posted);
    // The name the reports' headings take.
    const db::ProcedureResult name =
        db::Procedures::call(m_db->main(), QStringLiteral("_sp_Get_Peymankar_Name"), {{"PeymankarSN", kv(supplier)}});
    QVERIFY2(name.ok, qPrintable(name.error));
    QCOMPARE(name.output(u"Name").toString(), rs.text(0, u"Name"));
}

void TestSupplierReports::supplierListPrint()
{
    os::Clock::setFakeNow(QDateTime(QDate(2041, 4, 10), QTime(10, 5)));
    const reports::ReportContext context{&m_db->main(), Key(), QString(), 0, QString(), QStringLiteral("مدير سيستم")};
    db::ReportQuery q = suppliers::suppliersOfUnit(key(u"1.101"));
    q.where(QStringLiteral("PeymankarSN IN (?, ?)"), {kv(kS1), kv(kS2)});
    const reporting::Document doc =
        reporting::Renderer::render(suppliers::supplierListLayout(context), m_db->main().query(q.sql(), q.params()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suppliers.pdf"));
    QString text, error;
    QVERIFY2(testsupport::pdfText(doc, path, &text, &error), qPrintable(error));
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    const QString flat = letters(text);
    // 9601 is S1's supplier number here, not a goods code, and 1420/01/22 is the Solar Hijri form
    // of the faked 10 April 2041.
    for (const QString &t : {QStringLiteral("شركت صنايع بسته بندي كلوندار"), QStringLiteral("تامين كننده آزمايشي 1"),
                             QStringLiteral("تامين كننده آزمايشي 2"), QStringLiteral("9601"),
                             QStringLiteral("1420/01/22"), QStringLiteral("10:05"), QStringLiteral("مدير سيستم")})
        QVERIFY2(flat.contains(letters(t)), qPrintable(t + QStringLiteral(" in ") + text));
    const QImage page = testsupport::pdfPageImage(path);
    if (page.isNull())
        QSKIP("pdftoppm is not installed");
    QVERIFY(page.height() > page.width()); // A4 portrait
    QVERIFY(testsupport::inkedPixels(page) > 500);
}

void TestSupplierReports::reportScreens()
{
    // The start info is written before the main connection is opened, and the window is
    // initialised and logged in only after that.
    QVERIFY(testsupport::writeStartInfo(*m_db));
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, key(u"0.101")), qPrintable(gMainConnection->LastError()));
    m_window.init();
    m_window.loginAs(104);
    // A failed check inside a helper returns from the helper alone, so the test has to ask for
    // itself whether the login went wrong before it goes on.
    QVERIFY(!QTest::currentTestFailed());

    // Report 01: empty until "تاييد"; a supplier's lists of the dates.
    auto *r01 = qobject_cast<frmrptKalaGharardad *>(m_window.open(QStringLiteral("mnuR01GharardadKala")));
    QVERIFY(r01);
    QCOMPARE(r01->Viewer->DataRows(), 0);
    r01->FDateCtrl->SetValue(QStringLiteral("13980101"));
    r01->TDateCtrl->SetValue(QStringLiteral("13981229"));
    // Looks the supplier up by its key value instead of by position, since demo suppliers share
    // the box. Entry 0 is the one without a choice, which the print check further down returns to.
    r01->dcbSupplier->setCurrentIndex(r01->dcbSupplier->findData(kv(kS1)));
    // The goods offered are the supplier's.
    QCOMPARE(r01->dcbKala->count(), 1 + 3);
    QVERIFY(testsupport::clickNamedQuietly(r01, QStringLiteral("cmdOk")));
    QCOMPARE(r01->Viewer->DataRows(), 5);
    {
        // Latest lists with neither a goods nor a supplier are not printed.
        r01->dcbSupplier->setCurrentIndex(0);
        r01->chkLastGharardad->setChecked(true);
        // The answer has to be queued before the click, because the prompt is shown and answered
        // while click() is still running. Comparing the whole list also proves that no second
        // prompt appeared.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        r01->CmdPrint->click();
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("كالا يا تامين كننده مورد نظر خود را انتخاب نماييد.")});
    }
    r01->close();

    // Report 22: every supplier's goods without a choice.
    auto *r22 = qobject_cast<FrmRepPaymankar *>(m_window.open(QStringLiteral("mnuR21KalaPaymankar")));
    QVERIFY(r22);
    reports::ReportWindow *w = r22->Run();
    QVERIFY(w);
    // The report runs on after Run() has returned its window, so the test keeps the event loop
    // going for up to 20 seconds before it reads errors or pages.
    QVERIFY(QTest::qWaitFor([w] { return !w->isRunning(); }, 20000));
    QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
    QVERIFY(testsupport::itemWithText(w->Pages(), QStringLiteral("تامين كننده آزمايشي 1")));
    w->close();
    r22->close();

    // Report 05 wants a supplier.
    auto *r05 = qobject_cast<frmRptShenasnameh *>(m_window.open(QStringLiteral("mnuRptShenasnameh")));
    QVERIFY(r05);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        // Without a supplier Run() returns no window and tells the user why; the same call
        // succeeds below once S2 is selected.
        QVERIFY(!r05->Run());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تامين كننده مورد نظر را انتخاب نماييد.")});
    }
    r05->supplierCombo->setCurrentIndex(r05->supplierCombo->findData(kv(kS2)));
    w = r05->Run();
    QVERIFY(w);
    QVERIFY(QTest::qWaitFor([w] { return !w->isRunning(); }, 20000));
    QVERIFY(testsupport::itemWithText(w->Pages(), QStringLiteral("1398/02/10")));
    w->close();
    r05->close();

    // The unit's suppliers, from the reports menu.
    auto *list = qobject_cast<suppliers::dsrRPeymankar *>(m_window.open(QStringLiteral("mnuRPeymankar")));
    QVERIFY(list);
    // This window starts its report by itself when opened from the menu, so the wait also asks for
    // finished pages: not running alone would not tell a completed report from one yet to begin.
    QVERIFY(QTest::qWaitFor([list] { return !list->isRunning() && list->pages() && list->pages()->pageCount() > 0; },
                            20000));
    QVERIFY2(list->lastError().isEmpty(), qPrintable(list->lastError()));
    // Takes a name from the view itself for the unit in gKelvandarSN, so the check does not depend
    // on particular demo data. With no suppliers MIN gives NULL, which the next check rejects
    // because an empty text would prove nothing.
    const QVariant anyName =
        m_db->main().scalar(QStringLiteral("SELECT MIN(Name) FROM vw_Peymankar WHERE KelvandarID = ?"),
                            {QVariant::fromValue(gKelvandarSN)});
    QVERIFY(!anyName.toString().isEmpty());
    QVERIFY(testsupport::itemWithText(list->Pages(), anyName.toString()));
    list->close();
}

// The screens are widgets, so this main has to create a full GUI application.
QTEST_MAIN(TestSupplierReports)
#include "tst_supplierreports.moc"
