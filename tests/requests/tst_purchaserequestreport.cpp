// The purchase request report's query on both engines: what became of each
// request row (ordered in two orders, invoiced with a cancelled invoice left
// out, received through purchase permit rows with a void row and a
// temporary document left out, 0.1 + 0.2 ordered against 0.3 requested);
// its conditions (units, kinds, dates, goods and number ranges, open rows,
// "%", "_" and a quote in the description taken literally) in each layout.

#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ReadChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Decimal.h"
#include "db/Key.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowModel.h"
#include "platform/rowkit/Viewer.h"
#include "reports/ReportWindow.h"
#include "requests/PurchaseRequestReport.h"
#include "db/StockAndNeed.h"
#include "db/WarehouseStock.h"
#include "requests/RemainingRequests.h"
#include "requests/RequestCounts.h"
#include "requests/screens/frmRTedadDarkhast.h"
#include "requests/screens/frmViewerDarkhast.h"
#include "requests/screens/frmViewerMandehDarkhast.h"
#include "reports/rptPrintGrid.h"
#include "requests/screens/frmViewerDarkhastSef.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"

#include <QGroupBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

#include <QtTest>

using namespace requests::purchasereport;
using testsupport::clickNamed;
using testsupport::clickNamedQuietly;

// QTest carries each filter through a data column of conditions_data to QFETCH in conditions, and
// both go through QVariant, so Filter has to be a declared metatype. The declaration stands
// outside every namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(requests::purchasereport::Filter)

namespace {

// The text has to be a well-formed key such as "1.553", because the parse result is unwrapped
// without a check. The key is bound as a Key inside the QVariant, not as text, so the database
// layer decides how each engine receives it.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
QVariant dv(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// Fixture (.550 keys): kinds K1 of the Tehran unit (1.101) and K2 of Qazvin
// (2.101), K1 also the only kind of the unit 5.550 (whose counts therefore
// hold the fixture alone); goods G1 (95501) and G2 (95502, a name with Latin
// capitals and digits, "%", "_" and a quote). Need dates: r1 13700120, r2 13700301, r4 13700201.
struct RequestRow {
    // The key and the request are fixture keys as text. A null goods pointer means a row that
    // names only its goods group, which is the case of r4. The quantity is text so that dv can
    // parse it exactly.
    const char *name, *key, *request, *goods, *quantity;
    bool closed;
};
// The status 4 is an approved request and 1 a sent one. The types 1 and 5 are purchase requests,
// while 2 is a request from the warehouse. The kind ties a request to its units through
// tKelvandarXTKhadamat, as a request has no unit of its own here.
struct Request {
    const char *name, *key;
    int type, number, vaziat;
    const char *kind, *date;
};
// The numbers run from 955001 so that lines() can subtract 955000 and get the fixture name back.
// All the dates lie between 13700110 and 13700112, inside the period of baseFilter, so R3, R4 and
// R5 are left out by status, kind and type and not by date.
const Request kRequests[] = {
    {"R1", "1.552", 1, 955001, 4, "1.550", "13700110"}, {"R2", "2.552", 5, 955002, 4, "1.550", "13700112"},
    {"R3", "3.552", 1, 955003, 1, "1.550", "13700110"}, {"R4", "4.552", 1, 955004, 4, "2.550", "13700111"},
    {"R5", "5.552", 2, 955005, 4, "1.550", "13700110"},
};
// r1 to r4 belong to R1, while r5 to r8 are each the single row of another request. G1 is
// therefore requested as 10 + 1 in the approved requests R1 and R2, and r7 adds 1 more only where
// the sent R3 counts too. A change of a quantity here moves the expected figures of several tests.
const RequestRow kRows[] = {
    {"r1", "1.553", "1.552", "1.554", "10", false}, {"r2", "2.553", "1.552", "2.554", "0.3", false},
    {"r3", "3.553", "1.552", "2.554", "5", true},   {"r4", "4.553", "1.552", nullptr, "2", false},
    {"r5", "5.553", "2.552", "1.554", "1", false},  {"r6", "6.553", "4.552", "1.554", "1", false},
    {"r7", "7.553", "3.552", "1.554", "1", false},  {"r8", "8.553", "5.552", "1.554", "1", false},
};

} // namespace

// The fixture is inserted once and shared by all the tests, which QTest runs in the order of their
// declaration. A test that changes rows has to put them back: by a second UPDATE, by a transaction
// that is rolled back, or by a scope guard that deletes what was added. The expected figures are
// exact, so one leftover row would break tests further down.
class TestPurchaseRequestReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rowFigures_data();
    void rowFigures();
    void conditions_data();
    void conditions();
    void openRowsFollowTheApprovedQuantity_data();
    void openRowsFollowTheApprovedQuantity();
    void waitingCounts_data();
    void waitingCounts();
    void cancelledOrdersCountNowhere_data();
    void cancelledOrdersCountNowhere();
    void waitingCountsAsBefore_data();
    void waitingCountsAsBefore();
    void remainingRequests_data();
    void remainingRequests();
    void reportScreen();
    void aLongReportShowsItsFirstRowsOnly();
    void ordersOfRow();
    void ordersOfRowAsCounted();
    void ordersOfRowPrinted();
    void countsScreen();
    void remainingScreen();

private:
    void loginAs(int user);
    // The names of the report's lines now (rows by date), sorted.
    QStringList shownRows(frmViewerDarkhast *form);

    QStringList lines(const Filter &filter);

    // Holds the database and the logged-in main window that the tests work on. It is created in
    // initTestCase and released in cleanupTestCase, and the tests between them use it without
    // checking it for null.
    std::unique_ptr<testsupport::LoggedIn> m_site;
    QHash<QString, QString> m_rowNames; // DarkhastHaSN -> fixture name
};

// Each record is inserted after the ones it names: goods and kinds before requests, requests
// before their rows, orders before their lines, then invoices, permits, documents and receipts.
// New fixture records should keep to that order. Their keys should also stay clear of the
// fractions .550 to .564, which are already shared out by table.
void TestPurchaseRequestReport::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_purchaserequestreport"));
    db::Database &d = m_site->db().main();
    // The measuring unit, goods group and goods type are borrowed from the goods with the lowest
    // key, so the new goods refer to records that exist. The fixture thereby shares that group
    // with goods of the site, and the group line in remainingRequests relies on those adding
    // nothing to its figures.
    const db::RecordSet like = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    const QVariant unit = like.value(0, 0), group = like.value(0, 1);
    const struct {
        const char *key;
        int code;
        const char16_t *name;
    } goods[] = {{"1.554", 95501, u"پيچ آزمايشي"}, {"2.554", 95502, u"مهره PET-A4 5_50% 'آزمايشي'"}};
    // The second name holds "%", "_", quotes, Latin capitals and digits at once. The first has
    // none of them, so a description condition that treated a sign as a pattern would also bring
    // up the rows of G1.
    for (const auto &g : goods)
        d.exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {kv(QString::fromLatin1(g.key)), g.code, QString::fromUtf16(g.name), unit, group, like.value(0, 2)});
    // Each kind is linked to one existing unit: 1.550 to 1.101 and 2.550 to 2.101. This link is
    // what makes R4, of the kind 2.550, invisible to the first unit and visible once the second is
    // chosen as well.
    for (const auto &[kind, link, unitKey] :
         {std::tuple{"1.550", "1.551", "1.101"}, std::tuple{"2.550", "2.551", "2.101"}}) {
        d.exec(QStringLiteral("INSERT INTO tTKhadamat (TKhadamatSN, Sharh) VALUES (?, ?)"),
               {kv(QString::fromLatin1(kind)), QStringLiteral("نوع آزمايشي ") + QString::fromLatin1(kind)});
        d.exec(QStringLiteral("INSERT INTO tKelvandarXTKhadamat (KelvandarXTKhadamatSN, KelvandarID, TKhadamatID)"
                              " VALUES (?, ?, ?)"),
               {kv(QString::fromLatin1(link)), kv(QString::fromLatin1(unitKey)), kv(QString::fromLatin1(kind))});
    }
    // This unit is new and gets the existing kind 1.550 below, so it sees the same requests R1,
    // R2, R3 and R5 as the Tehran unit. No other request of the site can reach it through another
    // kind, which is why exact counts can be expected of it.
    d.exec(QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier) VALUES (?, ?, ?, ?)"),
           {kv(u"5.550"), 955, QStringLiteral("واحد آزمايشي"), kv(u"955")});
    d.exec(QStringLiteral(
               "INSERT INTO tKelvandarXTKhadamat (KelvandarXTKhadamatSN, KelvandarID, TKhadamatID) VALUES (?, ?, ?)"),
           {kv(u"3.551"), kv(u"5.550"), kv(u"1.550")});
    for (const Request &r : kRequests)
        d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, Date, Vaziat)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), r.number, r.type, kv(QString::fromLatin1(r.kind)),
                QString::fromLatin1(r.date), r.vaziat});
    for (const RequestRow &r : kRows) {
        // The name is stored under the text that Key itself writes, not under the literal of the
        // table. Every lookup goes through toString of a key that was read back, so both sides
        // have to be spelled by the same function.
        m_rowNames.insert(Key::parse(QString::fromLatin1(r.key))->toString(), QString::fromLatin1(r.name));
        // The requested and the approved quantity start out equal, and
        // openRowsFollowTheApprovedQuantity is the test that sets them apart. Only r3 gets
        // TavaghofeSefaresh 1, which closes it to ordering. r4 is stored with a null KalaID.
        d.exec(
            QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, VahedeSanjeshID,"
                           " Tedad, TedadTasvib, TavaghofeSefaresh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {kv(QString::fromLatin1(r.key)), kv(QString::fromLatin1(r.request)), group,
             r.goods ? kv(QString::fromLatin1(r.goods)) : QVariant(), unit, dv(r.quantity), dv(r.quantity),
             r.closed ? 1 : 0});
    }

    // The other rows keep no need date, so no comparison with a due date can pick them. In the
    // waiting counts only r4 can fall due as a row not ordered, and only r1 and r2 can make an
    // order fall due.
    for (const auto &[row, date] :
         {std::pair{u"1.553", "13700120"}, std::pair{u"2.553", "13700301"}, std::pair{u"4.553", "13700201"}})
        d.exec(QStringLiteral("UPDATE tDarkhastHa SET NiazDate = ? WHERE DarkhastHaSN = ?"),
               {QString::fromLatin1(date), kv(row)});
    // Orders O1, O2 of the unit 5.550: r1 ordered 4 + 6, r2 0.1 + 0.2.
    for (const auto &[key, no] : {std::pair{"1.555", "955101"}, std::pair{"2.555", "955102"}})
        d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date) VALUES (?, ?, ?, ?)"),
               {kv(QString::fromLatin1(key)), QString::fromLatin1(no), kv(u"5.550"), QStringLiteral("13700115")});
    // Each order holds one line of r1 and one of r2. This makes two orders per row, with 4 + 6 =
    // 10 for r1 and 0.1 + 0.2 = 0.3 for r2, so both are ordered exactly in full.
    const struct {
        const char *key, *order, *row, *quantity;
    } lines[] = {{"1.556", "1.555", "1.553", "4"},
                 {"2.556", "2.555", "1.553", "6"},
                 {"3.556", "1.555", "2.553", "0.1"},
                 {"4.556", "2.555", "2.553", "0.2"}};
    // All four lines name the goods G1, even the two that belong to r2, a row of G2. The 0.3 is
    // still expected under G2 in remainingRequests, so ordered quantities have to follow the
    // request row and not the goods of the order line.
    for (const auto &l : lines)
        d.exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaID, Tedad)"
                              " VALUES (?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(l.key)), kv(QString::fromLatin1(l.order)), kv(QString::fromLatin1(l.row)),
                kv(u"1.554"), dv(l.quantity)});
    // Invoices: 4 on the first line; a cancelled one (6) of 6 on the second.
    for (const auto &[key, status] : {std::pair{"1.557", "4"}, std::pair{"2.557", "6"}})
        d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, Date, Res4f) VALUES (?, ?, ?, ?)"),
               {kv(QString::fromLatin1(key)), kv(u"1.101"), QStringLiteral("13700120"), QString::fromLatin1(status)});
    // The invoice lines hang on order lines, not on request rows. For r1 the first gives 4 and the
    // second 6, and as the second invoice has the status 6 the invoiced figure has to stay 4 and
    // not become 10.
    d.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, SefareshHaID, Tedad) VALUES (?, ?, ?, ?),"
                          " (?, ?, ?, ?)"),
           {kv(u"1.558"), kv(u"1.557"), kv(u"1.556"), dv("4"), kv(u"2.558"), kv(u"2.557"), kv(u"2.556"), dv("6")});
    // Purchase permits of both orders, one row per line of r1; receipts: a
    // final 3 (and a void 1) on the first, a temporary 5 on the first, a
    // final 0.5 on the second, later.
    d.exec(QStringLiteral("INSERT INTO Anbar.aBarnameh (BarnamehSN, SefareshID) VALUES (?, ?), (?, ?)"),
           {kv(u"1.559"), kv(u"1.555"), kv(u"2.559"), kv(u"2.555")});
    // A receipt reaches its request row through a chain: document row, permit row, order line,
    // request row. These two rows connect the two order lines of r1 to permits. The lines of r2
    // get none, so r2 shows nothing received.
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, SefareshHaID) VALUES"
                          " (?, ?, ?), (?, ?, ?)"),
           {kv(u"1.560"), kv(u"1.559"), kv(u"1.556"), kv(u"2.560"), kv(u"2.559"), kv(u"2.556")});
    // A Vaziyat of 4 is a final document and 1 a temporary one. The final ones are dated 13700201
    // and 13700215, and the later of them is the receipt date expected for r1. No warehouse is
    // given here, so these receipts count in total stock but not in the stock at contractors.
    const struct {
        const char *key;
        int number;
        const char *date;
        int vaziyat;
    } documents[] = {
        {"1.561", 955201, "13700201", 4}, {"2.561", 955202, "13700205", 1}, {"3.561", 955203, "13700215", 4}};
    for (const auto &s : documents)
        d.exec(QStringLiteral(
                   "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat) VALUES (?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(s.key)), s.number, QString::fromLatin1(s.date), QString::fromLatin1(s.date),
                s.vaziyat});
    // For r1 the valid final receipts are 3 and 0.5, so 3.5 is received. If the void row were
    // counted the sum would be 4.5, and with the temporary document instead it would be 8.5, so
    // either mistake shows in rowFigures.
    const struct {
        const char *key, *document, *permitRow, *in;
        bool voided;
    } receipts[] = {{"1.562", "1.561", "1.560", "3", false},
                    {"2.562", "1.561", "1.560", "1", true},
                    {"3.562", "2.561", "1.560", "5", false},
                    {"4.562", "3.561", "2.560", "0.5", false}};
    // A valid row has a null ESVaziyat and a void one has 1. The queries have to treat the null as
    // valid, since a plain comparison with a null is never true in SQL and would drop every valid
    // row.
    for (const auto &r : receipts)
        d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh,"
                              " MeghdareSadereh, ESVaziyat, RadifeBarnamehID) VALUES (?, ?, ?, ?, 0, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), kv(QString::fromLatin1(r.document)), kv(u"1.554"), dv(r.in),
                r.voided ? QVariant(1) : QVariant(), kv(QString::fromLatin1(r.permitRow))});

    // The stock of the remaining requests report beside the receipts: a
    // warehouse held at a contractor (1.563) and one of the firm's (2.563);
    // G2 moved in both, final and temporary, before the stock date and after
    // it, with a void row; G3 (95503), of the same group, in no request; the
    // plan's need of G1 in two months of 1370 and one of 1371.
    d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                          " VALUES (?, ?, ?, ?, ?, ?)"),
           {kv(u"3.554"), 95503, QStringLiteral("واشر آزمايشي"), unit, group, like.value(0, 2)});
    d.exec(QStringLiteral("INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, ISPeymankari) VALUES (?, ?, ?, 1),"
                          " (?, ?, ?, 0)"),
           {kv(u"1.563"), 955631, QStringLiteral("انبار پيمانكار آزمايشي"), kv(u"2.563"), 955632,
            QStringLiteral("انبار آزمايشي")});
    // The documents lie around the stock date 13700301 used in remainingRequests: three before it
    // and one, 13700310, after it. That last one also lies past the receipt period, which ends at
    // 13700231. The document of 13700220 is the temporary one.
    const struct {
        const char *key;
        int number;
        const char *date;
        int vaziyat;
        const char *warehouse;
    } stockDocuments[] = {{"4.561", 955204, "13700210", 4, "1.563"},
                          {"5.561", 955205, "13700220", 1, "1.563"},
                          {"6.561", 955206, "13700310", 4, "2.563"},
                          {"7.561", 955207, "13700105", 4, "2.563"}};
    for (const auto &s : stockDocuments)
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat, AnbarID)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(s.key)), s.number, QString::fromLatin1(s.date), QString::fromLatin1(s.date),
                s.vaziyat, kv(QString::fromLatin1(s.warehouse))});
    // For G2 the contractor holds 7 - 2 = 5 by final rows and 4 - 0.25 = 3.75 by temporary ones,
    // and the firm holds 1.5. That gives a stock of 6.5 from final documents and 10.25 from all.
    // The void 50 and the late 100 are large so that either would stand out if it slipped in.
    const struct {
        const char *key, *document, *goods, *in, *out;
        bool voided;
    } stockRows[] = {{"5.562", "4.561", "2.554", "7", "2", false},    {"6.562", "4.561", "2.554", "50", "0", true},
                     {"7.562", "5.561", "2.554", "4", "0.25", false}, {"8.562", "6.561", "2.554", "100", "0", false},
                     {"9.562", "7.561", "2.554", "1.5", "0", false},  {"10.562", "7.561", "3.554", "9", "0", false},
                     {"11.562", "5.561", "3.554", "0", "1", false}};
    for (const auto &r : stockRows)
        d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh,"
                              " MeghdareSadereh, ESVaziyat) VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), kv(QString::fromLatin1(r.document)), kv(QString::fromLatin1(r.goods)),
                dv(r.in), dv(r.out), r.voided ? QVariant(1) : QVariant()});
    d.exec(QStringLiteral("INSERT INTO ProductPlanning.pFactory (FactorySN, FactoryCode, Name) VALUES (?, ?, ?)"),
           {kv(u"1.564"), QStringLiteral("955"), QStringLiteral("كارخانه آزمايشي")});
    // The two months of 1370 make 6 + 1.25 = 7.25 for G1. The 100 of 1371 falls in month 2 as
    // well, so a query that compared months and forgot the year would give 107.25.
    for (const auto &[year, month, need] :
         {std::tuple{1370, 2, "6"}, std::tuple{1370, 5, "1.25"}, std::tuple{1371, 2, "100"}})
        d.exec(QStringLiteral("INSERT INTO ProductPlanning.pPlanKala (PPYear, Mah, FactoryID, KalaSN, Niaz)"
                              " VALUES (?, ?, ?, ?, ?)"),
               {year, month, kv(u"1.564"), kv(u"1.554"), dv(need)});
}

void TestPurchaseRequestReport::cleanupTestCase()
{
    // The site is taken down here, while the QApplication made by QTEST_MAIN still exists, because
    // it owns windows as well as the database.
    m_site.reset();
}

void TestPurchaseRequestReport::loginAs(int user)
{
    // Both steps come before the menu screens are opened, and a test that needs another user calls
    // this again. The user decides what a screen allows: 104 may open orders from the report and
    // 103 may not.
    QVERIFY(m_site->loginAs(user));
    m_site->main()->EnableMenus();
}

QStringList TestPurchaseRequestReport::shownRows(frmViewerDarkhast *form)
{
    QStringList rows;
    // Grid rows are numbered with the heading rows included, while DataRows counts data only, so
    // the first data row stands at FixedRows. A key that is not in the fixture becomes "?" and
    // does not vanish, which lets an exact comparison fail on an unexpected row.
    const int first = form->Viewer->Grid()->FixedRows();
    for (int r = 0; r < form->Viewer->DataRows(); ++r)
        rows << m_rowNames.value(
            Key::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), first + r)).toString(),
            QStringLiteral("?"));
    rows.sort();
    return rows;
}

namespace {

// The period is the first month of 1370 in the Shamsi calendar, written as year, month and day
// without separators, so that dates compare correctly as text. The layout is left at its default,
// which lists single request rows. The tests copy this filter and change one condition at a time.
Filter baseFilter()
{
    Filter f;
    f.fromDate = QStringLiteral("13700101");
    f.toDate = QStringLiteral("13700131");
    f.units = {Key::parse(u"1.101").value()};
    return f;
}

} // namespace

// The lines of the report, sorted: row names (by date), "R1".. (per
// request), or "code:requested:requests:ordered" (per goods).
QStringList TestPurchaseRequestReport::lines(const Filter &filter)
{
    // The query is built for the engine of the open database and run with its own parameters, as
    // the screen's text and bound values belong together. Each layout returns other columns, so a
    // line is written from the columns of the chosen layout only.
    const db::ReportQuery q = query(m_site->db().main(), filter);
    const db::RecordSet rs = m_site->db().main().query(q.sql(), q.params());
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        switch (filter.layout) {
        case Layout::ByDate: out << m_rowNames.value(rs.key(r, u"DarkhastHaSN").toString(), QStringLiteral("?")); break;
        case Layout::PerRequest:
            // The number 955001 becomes "R1". A request from outside the fixture would give some
            // other number after the "R", so it is still seen by the comparison.
            out << QStringLiteral("R%1").arg(rs.value(r, u"DarkhastNO").toLongLong() - 955000);
            break;
        case Layout::PerGoods:
            // One line holds code, requested quantity, number of requests and ordered quantity.
            // "95501:11:2:10" is G1 with 10 of r1 and 1 of r5, in the two requests R1 and R2, and
            // 4 + 6 ordered.
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(rs.value(r, u"KalaCode").toLongLong())
                       .arg(rs.decimal(r, u"DarkhastTedad").toString())
                       .arg(rs.value(r, u"CountDarkhast").toLongLong())
                       .arg(rs.decimal(r, u"SumSef").toString());
            break;
        }
    }
    // Sorting makes the expected lists independent of the order in which the engine returns rows.
    // The tests built on this therefore check which lines appear and how often, but not the
    // report's own order.
    out.sort();
    return out;
}

void TestPurchaseRequestReport::rowFigures_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("orders");
    QTest::addColumn<QString>("ordered");
    QTest::addColumn<QString>("invoiced");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("receivedOn");

    // Two orders carry r1 with 4 + 6 = 10. The 4 invoiced leaves out the cancelled 6, and 3 + 0.5
    // received leaves out the void and the temporary row. The date is that of the last final
    // receipt.
    QTest::newRow("two orders, a cancelled invoice, permit receipts") << "r1" << 2 << "10"
                                                                      << "4"
                                                                      << "3.5"
                                                                      << "13700215";
    // The sum has to read exactly "0.3". Added as binary doubles, 0.1 and 0.2 give slightly more
    // than 0.3, which would show here as a longer text.
    QTest::newRow("0.1 + 0.2 ordered") << "r2" << 2 << "0.3"
                                       << "0"
                                       << "0"
                                       << "";
    // r4 has no order line at all, so its sums come from no rows. They have to be read as 0 and
    // the date as empty, and the row itself has to stay in the report, which joins that demand an
    // order would prevent.
    QTest::newRow("nothing ordered") << "r4" << 0 << "0"
                                     << "0"
                                     << "0"
                                     << "";
}

void TestPurchaseRequestReport::rowFigures()
{
    QFETCH(QString, row);
    QFETCH(int, orders);
    QFETCH(QString, ordered);
    QFETCH(QString, invoiced);
    QFETCH(QString, received);
    QFETCH(QString, receivedOn);
    const db::ReportQuery q = query(m_site->db().main(), baseFilter());
    const db::RecordSet rs = m_site->db().main().query(q.sql(), q.params());
    // The index stays -1 when the row is missing from the report, and the QVERIFY after the loop
    // then stops the test before a figure is read from a row that does not exist.
    int found = -1;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (m_rowNames.value(rs.key(r, u"DarkhastHaSN").toString()) == row)
            found = r;
    QVERIFY(found >= 0);
    // The count is of orders and the sums are decimals compared as text, so trailing digits count
    // as a difference. The date is trimmed first, so that padding of a fixed-width column does not
    // matter and a row without receipts compares as empty.
    QCOMPARE(rs.value(found, u"CountSef").toInt(), orders);
    QCOMPARE(rs.decimal(found, u"SumSef").toString(), ordered);
    QCOMPARE(rs.decimal(found, u"SumFactor").toString(), invoiced);
    QCOMPARE(rs.decimal(found, u"SumAnbar").toString(), received);
    QCOMPARE(rs.text(found, u"DateAnbar").trimmed(), receivedOn);
}

void TestPurchaseRequestReport::conditions_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("lines");

    const Filter all = baseFilter();
    // Approved purchase requests (types 1 and 5) of the unit's kinds: not
    // R3 (sent), R4 (another unit's kind), R5 (from the warehouse).
    QTest::newRow("the unit's approved rows") << all << QStringList{"r1", "r2", "r3", "r4", "r5"};
    // A row is open while it is not closed and its approved quantity is not ordered in full. r4
    // with 2 and r5 with 1 have no orders, so they remain out of the five.
    Filter open = all;
    open.openOnly = true;
    // r1 and r2 ordered in full (0.1 + 0.2 is 0.3), r3 closed.
    QTest::newRow("open rows") << open << QStringList{"r4", "r5"};
    // Adding the second unit brings in r6 through R4, whose kind belongs to it. Chosen kinds
    // narrow the chosen units further, so the next case, built on both units, keeps r6 alone.
    Filter units = all;
    units.units << Key::parse(u"2.101").value();
    QTest::newRow("two units") << units << QStringList{"r1", "r2", "r3", "r4", "r5", "r6"};
    Filter kind = units;
    kind.kinds = {kv(u"2.550")};
    QTest::newRow("a kind") << kind << QStringList{"r6"};
    // A filter without units gives an empty report and not the requests of every unit. Whoever
    // changes how the unit condition is built has to keep this, since leaving the condition out
    // for an empty list would show everything.
    Filter noUnit = all;
    noUnit.units.clear();
    QTest::newRow("no unit") << noUnit << QStringList{};
    // The upper bound includes its day: R1 is dated 13700110 and stays, while R2 of 13700112 goes
    // and takes r5 with it.
    Filter day = all;
    day.toDate = QStringLiteral("13700110");
    QTest::newRow("dates") << day << QStringList{"r1", "r2", "r3", "r4"};
    // Bounds on the goods code compare with the code of the row's goods. r4 names no goods, so it
    // falls out as soon as either bound is set, here and in the case with a lower bound only.
    Filter goods = all;
    goods.fromGoods = goods.toGoods = 95501;
    QTest::newRow("a goods") << goods << QStringList{"r1", "r5"};
    Filter fromGoods = all;
    fromGoods.fromGoods = 95502;
    QTest::newRow("goods from") << fromGoods << QStringList{"r2", "r3"};
    // The bounds are request numbers, not row numbers. 955002 is R2, whose only row is r5.
    Filter number = all;
    number.fromNo = number.toNo = 955002;
    QTest::newRow("a request number") << number << QStringList{"r5"};
    // Each of these texts occurs in the name of G2 and in no other fixture name, so r2 and r3 are
    // expected each time. As a pattern, "%" or "_" alone would match any name and bring r1 and r5
    // as well, and an unescaped quote would break the statement if it were pasted into the text.
    for (const char *text : {"%", "_", "'", "5_50%"}) {
        Filter d = all;
        d.description = QString::fromLatin1(text);
        QTest::addRow("description %s", text) << d << QStringList{"r2", "r3"};
    }
    // The name of G2 contains "5_50", so "5%5" read as a pattern would find it. No name holds
    // these three characters next to each other, hence the empty list.
    Filter wildcard = all;
    wildcard.description = QStringLiteral("5%5");
    QTest::newRow("description not a pattern") << wildcard << QStringList{};
    // However the user types the name: either letter form, either kind of
    // digit, Latin letters of either case.
    for (const auto &[text, rows] : {std::pair{QStringLiteral("پيچ"), QStringList{"r1", "r5"}},
                                     std::pair{QStringLiteral("pet-a4"), QStringList{"r2", "r3"}},
                                     std::pair{QStringLiteral("مهره PET-A4 5_50"), QStringList{"r2", "r3"}}})
        for (const QString &typed : testsupport::spellings(text)) {
            // Every spelling of a text has to find the same rows as the text itself. The typed
            // form is part of the row's name, so a failure tells which spelling was not
            // recognised.
            Filter d = all;
            d.description = typed;
            QTest::addRow("description typed %s", qPrintable(typed)) << d << rows;
        }

    Filter perRequest = open;
    perRequest.layout = Layout::PerRequest;
    QTest::newRow("per request: open has no effect") << perRequest << QStringList{"R1", "R2"};
    // R1 has two rows of the goods 95502, r2 and r3, and is still expected once. R2 holds only
    // goods 95501 and drops out, so in this layout a goods bound picks the requests that have a
    // matching row.
    Filter perRequestGoods = all;
    perRequestGoods.layout = Layout::PerRequest;
    perRequestGoods.fromGoods = perRequestGoods.toGoods = 95502;
    QTest::newRow("per request: goods narrow") << perRequestGoods << QStringList{"R1"};
    Filter perGoods = all;
    perGoods.layout = Layout::PerGoods;
    perGoods.fromGoods = perGoods.toGoods = 95501;
    QTest::newRow("per goods") << perGoods << QStringList{"95501:11:2:10"};
}

void TestPurchaseRequestReport::conditions()
{
    QFETCH(Filter, filter);
    QFETCH(QStringList, lines);
    // The fetched list is a local variable named like the method and hides it, so the method has
    // to be called through this.
    QCOMPARE(this->lines(filter), lines);
}

void TestPurchaseRequestReport::openRowsFollowTheApprovedQuantity_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("approved");
    QTest::addColumn<bool>("open");
    // r1 is ordered 4 + 6.
    QTest::newRow("approved ordered in full, more requested") << "12"
                                                              << "10" << false;
    QTest::newRow("approved above what was ordered") << "12"
                                                     << "11" << true;
    QTest::newRow("approved below what was ordered") << "10"
                                                     << "8" << false;
}

// "درخواستهاي باز" keeps a row while its approved quantity is not ordered
// in full, as the order pickers offer it; what was only requested does not
// keep it open.
void TestPurchaseRequestReport::openRowsFollowTheApprovedQuantity()
{
    QFETCH(QString, requested);
    QFETCH(QString, approved);
    QFETCH(bool, open);
    db::Database &d = m_site->db().main();
    // Writes both quantities of r1 in one statement. The test calls it once for the case and once
    // more with 10 and 10, the values of the fixture, which the other tests count on.
    const auto set = [&d](const char *tedad, const char *tasvib) {
        d.exec(QStringLiteral("UPDATE tDarkhastHa SET Tedad = ?, TedadTasvib = ? WHERE DarkhastHaSN = ?"),
               {dv(tedad), dv(tasvib), kv(u"1.553")});
    };
    set(qPrintable(requested), qPrintable(approved));
    Filter f = baseFilter();
    f.openOnly = true;
    // The answer is kept in a variable and r1 is restored before the comparison. QCOMPARE leaves
    // the function when it fails, so comparing first would pass the changed quantities on to the
    // tests that follow.
    const bool listed = lines(f).contains(QStringLiteral("r1"));
    set("10", "10");
    QCOMPARE(listed, open);
}

// In the unit 5.550: only r4 is open and not ordered (r1 and r2 are
// ordered, r3 closed, r5 of type 5, r7 not approved); O1 and O2 each have
// a line of r2 without invoices (r1's lines are invoiced, one by a cancelled
// invoice: an invoice line takes the order line out all the same).
void TestPurchaseRequestReport::waitingCounts_data()
{
    // Both due dates include their day. Before the needs, r4 of 13700201 is not due at 13700131,
    // and only O2 waits: its line on r1, needed on 13700120, has nothing but a cancelled invoice.
    // On the need dates r4 is due, and r2 of 13700301 brings in O1 as well, which makes two
    // orders.
    QTest::addColumn<QString>("rowsDue");
    QTest::addColumn<QString>("ordersDue");
    QTest::addColumn<qint64>("notOrdered");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("orders");
    // O2's line on r1 was invoiced by a cancelled invoice only: not invoiced.
    QTest::newRow("the day before the needs") << "13700131"
                                              << "13700228" << qint64(1) << qint64(0) << qint64(1);
    QTest::newRow("on the need dates") << "13700201"
                                       << "13700301" << qint64(1) << qint64(1) << qint64(2);
}

void TestPurchaseRequestReport::waitingCounts()
{
    QFETCH(QString, rowsDue);
    QFETCH(QString, ordersDue);
    QFETCH(qint64, notOrdered);
    QFETCH(qint64, due);
    QFETCH(qint64, orders);
    // The two dates are both plain strings and easy to swap: the first limits the request rows not
    // ordered, the second the orders not invoiced. The count of all rows not ordered depends on
    // neither, so it is 1 in both cases.
    const requests::WaitingCounts c =
        requests::waitingCounts(m_site->db().main(), Key::parse(u"5.550").value(), rowsDue, ordersDue);
    QCOMPARE(c.notOrdered, notOrdered);
    QCOMPARE(c.notOrderedDue, due);
    QCOMPARE(c.ordersNotInvoiced, orders);
}

void TestPurchaseRequestReport::cancelledOrdersCountNowhere_data()
{
    QTest::addColumn<QStringList>("cancelled"); // orders
    QTest::addColumn<qint64>("notOrdered");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("orders");
    QTest::newRow("none") << QStringList() << qint64(1) << qint64(1) << qint64(2);
    // O2 no longer waits for an invoice; O1 still orders r1 and r2.
    QTest::newRow("O2") << QStringList{"2.555"} << qint64(1) << qint64(1) << qint64(1);
    // Cancelling both orders leaves no order waiting, but r1 and r2 do not return to the rows not
    // ordered. An order line takes its request row out of that count whatever the state of the
    // order, so the first two figures stay at 1.
    QTest::newRow("both") << QStringList{"1.555", "2.555"} << qint64(1) << qint64(1) << qint64(0);
}

// A cancelled order waits for no invoice.
void TestPurchaseRequestReport::cancelledOrdersCountNowhere()
{
    QFETCH(QStringList, cancelled);
    QFETCH(qint64, notOrdered);
    QFETCH(qint64, due);
    QFETCH(qint64, orders);
    db::Database &d = m_site->db().main();
    db::Transaction t(d); // rolled back
    // A Res2f of 6 marks an order as cancelled. The counts are read through the same database
    // object while the transaction is open, so they see the change, and leaving the function
    // undoes it, also when a comparison fails.
    for (const QString &order : cancelled)
        d.exec(QStringLiteral("UPDATE tSefaresh SET Res2f = 6 WHERE SefareshSN = ?"), {kv(order)});
    const requests::WaitingCounts c = requests::waitingCounts(d, Key::parse(u"5.550").value(),
                                                              QStringLiteral("13700201"), QStringLiteral("13700301"));
    QCOMPARE(c.notOrdered, notOrdered);
    QCOMPARE(c.notOrderedDue, due);
    QCOMPARE(c.ordersNotInvoiced, orders);
}

// The counts as one statement with a distinct count per figure, as they were
// read before the two request-row figures shared one pass: alike in every
// unit of the site, at several dates.
void TestPurchaseRequestReport::waitingCountsAsBefore_data()
{
    // The dates take the due conditions to both ends: in 1300 hardly anything can be due, and at
    // the end of 1499 every row with a need date is. Today's date follows the clock, so that case
    // compares the two ways of counting on a moving boundary.
    QTest::addColumn<QString>("rowsDue");
    QTest::addColumn<QString>("ordersDue");
    QTest::newRow("long ago") << "13000101"
                              << "13000101";
    QTest::newRow("the fixture's needs") << "13700201"
                                         << "13700301";
    const QString today = mdlTemplate::ShamsiDate(os::Clock::today(), 0);
    QTest::newRow("today") << today << today;
    QTest::newRow("far ahead") << "14991229"
                               << "14991229";
}

void TestPurchaseRequestReport::waitingCountsAsBefore()
{
    QFETCH(QString, rowsDue);
    QFETCH(QString, ordersDue);
    db::Database &db = m_site->db().main();
    // This text serves twice in the statement below. Its last condition is left open at the end,
    // so that the second use can add a need date to the same WHERE clause. It contains one
    // placeholder, the unit.
    const QString notOrdered = QStringLiteral(
        "SELECT COUNT(DISTINCT h.DarkhastHaSN) FROM tDarkhastHa h INNER JOIN tDarkhast d ON h.DarkhastID = d.DarkhastSN"
        " WHERE NOT EXISTS (SELECT 1 FROM tSefareshHa s WHERE s.DarkhastHaID = h.DarkhastHaSN)"
        " AND d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"
        " AND d.DarkhastType = 1 AND d.Vaziat = 4 AND COALESCE(h.TavaghofeSefaresh, 0) = 0");
    // Replacing %1 fills both places at once. The placeholders then run in this order: unit for
    // the first count, unit and row date for the second, order date and unit for the third. The
    // parameter list in the loop has to follow exactly that sequence.
    const QString before =
        QStringLiteral("SELECT (%1) AS a, (%1 AND h.NiazDate <= ?) AS b,"
                       " (SELECT COUNT(DISTINCT s.SefareshID) FROM tSefareshHa s"
                       " INNER JOIN tDarkhastHa h ON s.DarkhastHaID = h.DarkhastHaSN"
                       " INNER JOIN tSefaresh o ON s.SefareshID = o.SefareshSN"
                       " WHERE NOT EXISTS (SELECT 1 FROM tFactorHa f INNER JOIN tFactor i ON i.FactorSN = f.FactorID"
                       " WHERE f.SefareshHaID = s.SefareshHaSN AND COALESCE(i.Res4f, '') <> '6')"
                       " AND h.NiazDate <= ? AND o.KelvandarID = ? AND o.Res2f <> 6) AS c")
            .arg(notOrdered);
    const db::RecordSet units = db.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN"));
    QVERIFY(units.rowCount() > 1);
    // Two ways of counting also agree when both find nothing. The sum over all units has to be
    // above 0 at the end, which shows that there was something to compare. The rows that are due
    // are not added, as they are already among the rows not ordered.
    qint64 counted = 0;
    for (int i = 0; i < units.rowCount(); ++i) {
        const Key unit = units.key(i, u"KelvandarSN");
        const QVariant u = QVariant::fromValue(unit);
        const db::RecordSet old = db.query(before, {u, u, rowsDue, ordersDue, u});
        const requests::WaitingCounts c = requests::waitingCounts(db, unit, rowsDue, ordersDue);
        QCOMPARE(c.notOrdered, old.value(0, u"a").toLongLong());
        QCOMPARE(c.notOrderedDue, old.value(0, u"b").toLongLong());
        QCOMPARE(c.ordersNotInvoiced, old.value(0, u"c").toLongLong());
        counted += c.notOrdered + c.ordersNotInvoiced;
    }
    QVERIFY(counted > 0);
}

// Type-1 requests of the unit 5.550 of every status (R1 approved, R3 sent),
// per goods: G1 (r1, r7), G2 (r2, r3) and the group-only row r4; G3 is in
// no request. Receipts from 13700101 to 13700231, stock at 13700301, need
// of 1370. G1 was received 3 and 0.5 by final documents, 5 by a temporary
// one, in no warehouse; G2 7 (2 issued) finally and 4 (0.25 issued)
// temporarily at the contractor, 1.5 at the firm, 100 after the stock date;
// G3 9 at the firm. A line: code, requested, ordered, received, stock,
// stock at contractors, need.
void TestPurchaseRequestReport::remainingRequests_data()
{
    QTest::addColumn<bool>("everyDocument");
    QTest::addColumn<qint64>("fromGoods"); // 0: no bound
    QTest::addColumn<qint64>("toGoods");
    QTest::addColumn<QStringList>("goodsLines");
    // A row without goods takes its group's figures, of every goods of the
    // group (G3 too) and of final documents whatever the choice.
    const QString group = QStringLiteral("group 2 0 21 19 5 7.25");
    // G1 is requested as 10 + 1 because the sent R3 counts here, and G2 as 0.3 + 5 because the
    // closed r3 counts too. G2 received 7 + 1.5 = 8.5, but its stock is 6.5, since the 2 issued
    // are taken off the stock and not off the receipts.
    const QString g1 = QStringLiteral("95501 11 10 3.5 3.5 0 7.25"), g2 = QStringLiteral("95502 5.3 0.3 8.5 6.5 5 0");
    QTest::newRow("final documents") << false << qint64(0) << qint64(0) << QStringList{g1, g2, group};
    // The choice of documents changes stock only. G1 gains the temporary 5 and reaches 8.5, and G2
    // gains 4 - 0.25 and reaches 10.25, of which 8.75 at the contractor. The received figures keep
    // to final documents, and the group line is the same as before.
    QTest::newRow("temporary and final") << true << qint64(0) << qint64(0)
                                         << QStringList{"95501 11 10 3.5 8.5 0 7.25", "95502 5.3 0.3 8.5 10.25 8.75 0",
                                                        group};
    // A goods range leaves the row without goods out.
    QTest::newRow("from the first goods") << false << qint64(95501) << qint64(0) << QStringList{g1, g2};
    // Equal bounds choose a single code, and the next case sets only the upper one. As fixture
    // goods start at 95501, an upper bound there leaves G1 alone.
    QTest::newRow("one goods") << false << qint64(95502) << qint64(95502) << QStringList{g2};
    QTest::newRow("up to the first goods") << false << qint64(0) << qint64(95501) << QStringList{g1};
}

void TestPurchaseRequestReport::remainingRequests()
{
    QFETCH(bool, everyDocument);
    QFETCH(qint64, fromGoods);
    QFETCH(qint64, toGoods);
    QFETCH(QStringList, goodsLines);
    using namespace requests::remaining;
    // A month name may carry spaces after it, and a text that is no month gives 0 instead of an
    // error. The filter below uses that 0 as the first month.
    QCOMPARE(monthNumber(QStringLiteral("اسفند")), 12);
    QCOMPARE(monthNumber(QStringLiteral("مرداد ")), 5);
    QCOMPARE(monthNumber(QStringLiteral("ماه")), 0);
    // Filter is written with its namespaces because the file also uses the namespace of the
    // purchase report, which has a type of the same name. The short name would be ambiguous here.
    requests::remaining::Filter f;
    f.unit = Key::parse(u"5.550").value();
    f.fromDate = QStringLiteral("13700101");
    f.toDate = QStringLiteral("13700131");
    f.receiptFrom = QStringLiteral("13700101");
    f.receiptTo = QStringLiteral("13700231");
    f.stockDate = QStringLiteral("13700301");
    f.documents = everyDocument ? db::stock::Documents::Every : db::stock::Documents::FinalOnly;
    f.year = 1370;
    // With 0 as the lower and 12 as the upper month the whole year counts, so both months 2 and 5
    // add to the need of 7.25. An unknown first month thus widens the range and does not empty it.
    f.fromMonth = 0; // a month name not known
    f.toMonth = 12;
    // The data column uses 0 for no bound, and the filter's own field is then left untouched.
    // Assigning the 0 would turn it into a real bound and drop the row that names no goods.
    if (fromGoods)
        f.fromGoods = fromGoods;
    if (toGoods)
        f.toGoods = toGoods;
    db::Database &main = m_site->db().main();
    const db::ReportQuery q = requests::remaining::query(main, f);
    const db::RecordSet rs = main.query(q.sql(), q.params());
    QStringList lines;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // A missing goods code is what tells a group-only row from a goods row, and its
        // description has to be empty as well. The code cannot be used as a label here, so the
        // word "group" takes its place in the line.
        const bool groupOnly = rs.value(r, u"KalaCode").isNull();
        if (groupOnly)
            QCOMPARE(rs.text(r, u"KalaDsc"), QString());
        QStringList line{groupOnly ? QStringLiteral("group") : rs.text(r, u"KalaCode")};
        // The order of these columns is the order of the figures in the expected lines: requested,
        // ordered, received, stock, stock at contractors, need. Both have to be changed together.
        for (const char16_t *figure : {u"SumDarkhast", u"SumSef", u"SumResid", u"Mojoodi", u"Mojoodi_Vin", u"SumNiaz"})
            line << rs.decimal(r, figure).toString();
        lines << line.join(u' ');
    }
    // By goods code; the group-only row (no code) where the engine puts an
    // empty value: first on SQLite, last on PostgreSQL.
    if (main.engine() != db::Engine::PostgreSQL && goodsLines.constLast().startsWith(u"group"))
        goodsLines.move(goodsLines.size() - 1, 0);
    // Unlike lines(), nothing is sorted here, so this also checks that the query itself returns
    // the rows by goods code.
    QCOMPARE(lines, goodsLines);

    // A goods row's figures, read in one pass over the warehouse rows, are
    // those of the goods' own stock and receipt figures.
    namespace sn = db::stockneed;
    // The figure functions take the goods as an SQL expression, not as a value. This one refers to
    // the alias k of the outer SELECT in the lambda below, so the two names have to stay the same.
    const QString outer = QStringLiteral("k.KalaSN");
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.value(r, u"KalaCode").isNull())
            continue;
        // The report's line carries the goods code while the single figures work on the goods key,
        // so the key is looked up first. Group-only rows were skipped above, as they have no goods
        // to compare with.
        const QVariant goods = main.scalar(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE KalaCode = ?"),
                                           {rs.value(r, u"KalaCode")});
        // The fragment stands in the select list, ahead of the WHERE clause, so its parameters
        // have to come before the goods key. Turned round, the values would be bound to the wrong
        // placeholders.
        const auto figure = [&](const db::stock::Fragment &fragment) {
            return main
                .query(QStringLiteral("SELECT %1 AS V FROM Anbar.aKala k WHERE k.KalaSN = ?").arg(fragment.text),
                       fragment.params + QVariantList{goods})
                .decimal(0, u"V")
                .toString();
        };
        QCOMPARE(rs.decimal(r, u"SumResid").toString(),
                 figure(sn::sumResidAnbarMavad(main, outer, f.receiptFrom, f.receiptTo)));
        QCOMPARE(rs.decimal(r, u"Mojoodi").toString(),
                 figure(sn::mojoodiAnbarVaziyat(main, f.stockDate, outer, f.documents)));
        QCOMPARE(rs.decimal(r, u"Mojoodi_Vin").toString(),
                 figure(sn::mojoodiAnbarVaziyatVintaro(main, f.stockDate, outer, f.documents)));
        // The months 0 and 12 repeat what the filter holds. If the filter above gets other months,
        // this call has to change with it.
        QCOMPARE(rs.decimal(r, u"SumNiaz").toString(), figure(sn::sumPPNiaz(main, outer, f.year, 0, 12)));
    }
}

void TestPurchaseRequestReport::reportScreen()
{
    loginAs(104); // a buyer of the Tehran unit
    testsupport::checkMenuOpensScreen(QStringLiteral("mnuR07Darkhast"), QStringLiteral("frmViewerDarkhast"),
                                      QStringLiteral("گزارش درخواستها"));
    // A failed check inside the helper only leaves the helper. Without this test the function
    // would go on with a screen that did not open properly.
    if (QTest::currentTestFailed())
        return;
    auto *form = qobject_cast<frmViewerDarkhast *>(m_site->main()->OpenScreen(QStringLiteral("mnuR07Darkhast")));
    QVERIFY(form);
    // Gives the window that the click brought up, or null when none came. The test uses it both
    // ways: first to show that printing without a run opens nothing, later to get the report
    // window.
    const auto clickPrint = [form] {
        return testsupport::windowBroughtUpBy([form] { clickNamed(form, QStringLiteral("CmdPrint")); });
    };
    QVERIFY(!clickPrint()); // nothing run yet
    form->FDateCtrl->SetValue(QStringLiteral("13700101"));
    form->TDateCtrl->SetValue(QStringLiteral("13700131"));
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
    // Only the presence of the five rows is asked for here, and the absence of r7 and r8. The
    // screen is run with the user's own choice of units and without narrowing to the fixture, so
    // other rows would not be a mistake.
    const QStringList rows = shownRows(form);
    for (const char *r : {"r1", "r2", "r3", "r4", "r5"})
        QVERIFY2(rows.contains(QString::fromLatin1(r)), r);
    QVERIFY(!rows.contains(QStringLiteral("r7")) && !rows.contains(QStringLiteral("r8")));

    // "%" in the description is a percent sign.
    form->txtKalaDsc->setText(QStringLiteral("%"));
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(shownRows(form), (QStringList{"r2", "r3"}));
    form->txtKalaDsc->clear();

    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        form->txtFShomareh->setText(QStringLiteral("12a"));
        // An unchanged query after the click shows that the bad number stopped the run before a
        // new query was set. Exactly one message may appear. The prompts are scripted only within
        // this block, and the number boxes are emptied so that the following run is not narrowed.
        const QString before = form->Viewer->Sql();
        QVERIFY(clickNamed(form, QStringLiteral("cmdOk")));
        QCOMPARE(form->Viewer->Sql(), before);
        QCOMPARE(prompts.texts().size(), 1);
        form->txtFShomareh->clear();
        form->txtTShomareh->clear();
    }

    // One line per request; its frames disabled.
    form->OptDarkhast->setChecked(true);
    // A line per request has no goods of its own, so the goods frame is disabled as soon as the
    // option is chosen, before any run. The order button depends on a request row and is checked
    // after the run.
    QVERIFY(!form->fraKala->isEnabled());
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(form->ViewMode(), 2);
    QCOMPARE(form->chooserName(), QStringLiteral("frmViewerDarkhast\\2"));
    QVERIFY(!form->cmdSefaresh->isEnabled());
    QStringList numbers;
    // The lines of this layout are told apart by request number, since shownRows reads the key of
    // a request row. 955003 has to be missing because R3 was only sent.
    for (int r = 0; r < form->Viewer->DataRows(); ++r)
        numbers
            << form->Viewer->FieldValue(QStringLiteral("DarkhastNO"), form->Viewer->Grid()->FixedRows() + r).toString();
    QVERIFY(numbers.contains(QStringLiteral("955001")) && numbers.contains(QStringLiteral("955002")));
    QVERIFY(!numbers.contains(QStringLiteral("955003")));

    // The print takes the last run's layout and query, even after the option changed.
    form->optTafkik->setChecked(true);
    auto *print = qobject_cast<reports::ReportWindow *>(clickPrint());
    QVERIFY(print);
    // The report is produced while events run, so the test waits for it to end and for its pages
    // to exist, for 20 seconds at most. The error text is checked afterwards, because an ended run
    // may also be a failed one.
    QVERIFY(QTest::qWaitFor([print] { return !print->isRunning() && print->pages(); }, 20000));
    QVERIFY2(print->lastError().isEmpty(), qPrintable(print->lastError()));
    QVERIFY(testsupport::itemWithText(print->Pages(), QStringLiteral("955002")));
    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(testsupport::pdfText(print->Pages(), dir.filePath(QStringLiteral("list.pdf")), &text, &error),
             qPrintable(error));
    // The PDF helper can succeed and still give no text. The content is then not judged, so this
    // check adds to the search in the pages above and does not replace it.
    if (!text.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("955001")), qPrintable(text));
    print->close();
    form->close();
}

// A period of more rows than a page: the report shows its first rows without
// reading the others (its red requested quantities, its merged cells and its
// order button read none); a row read later is red as the first ones, and
// merged with them.
void TestPurchaseRequestReport::aLongReportShowsItsFirstRowsOnly()
{
    db::Database &d = m_site->db().main();
    const int count = 1500; // more than the first page a server cursor reads
    // The guard is set before the first insert, so the rows are deleted on every way out,
    // including a failed check. The request's rows go first and the request after them. A rollback
    // is not used here because the inserts are committed.
    const auto removeRows = qScopeGuard([&d] {
        d.exec(QStringLiteral("DELETE FROM tDarkhastHa WHERE DarkhastID = ?"), {kv(u"9.552")});
        d.exec(QStringLiteral("DELETE FROM tDarkhast WHERE DarkhastSN = ?"), {kv(u"9.552")});
    });
    // The date lies in 1372, away from the rest of the fixture, so a period of that month shows
    // this request without r1 to r8. The kind 1.550 lets the Tehran buyer see it.
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, Date, Vaziat)"
                          " VALUES (?, 955009, 1, ?, '13720110', 4)"),
           {kv(u"9.552"), kv(u"1.550")});
    const db::RecordSet like = d.query(QStringLiteral("SELECT GorooheKalaID, VahedeSanjeshID FROM tDarkhastHa"
                                                      " WHERE DarkhastHaSN = ?"),
                                       {kv(u"1.553")});
    // The 1500 inserts share one transaction, which saves a commit per row. The keys run from
    // 1.557 to 1500.557, and all rows ask for 1 of G1 with nothing ordered.
    d.begin();
    for (int i = 1; i <= count; ++i)
        d.exec(
            QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID,"
                           " VahedeSanjeshID, Tedad, TedadTasvib, Radif) VALUES (?, ?, ?, ?, ?, 1, 1, ?)"),
            {kv(QStringLiteral("%1.557").arg(i)), kv(u"9.552"), like.value(0, 0), kv(u"1.554"), like.value(0, 1), i});
    d.commit();

    loginAs(104);
    auto *form = qobject_cast<frmViewerDarkhast *>(m_site->main()->OpenScreen(QStringLiteral("mnuR07Darkhast")));
    QVERIFY(form);
    form->optTafkik->setChecked(true);
    form->FDateCtrl->SetValue(QStringLiteral("13720101"));
    form->TDateCtrl->SetValue(QStringLiteral("13720131"));
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
    // Work that the screen has put off until the event loop gets its chance to run first. If any
    // of it read the whole report, the count of rows read below would show it.
    QCoreApplication::processEvents();
    rowkit::Grid *g = form->Viewer->Grid();
    auto *model = qobject_cast<rowkit::RowModel *>(g->model());
    QVERIFY(model);
    // Rows known to the model less those not yet read gives the rows really fetched. The count
    // must lie strictly between 0 and 1500: with 0 the screen would be empty, with 1500 the paging
    // would be lost.
    const int read = model->dataRows() - model->unreadRows();
    QVERIFY2(read > 0 && read < count, qPrintable(QString::number(read)));

    const int quantity = g->ColIndex(QStringLiteral("DarkhastTedad"));
    QVERIFY(quantity >= 0);
    // The last grid row is the heading rows plus 1500 less one. Asking for it forces the rest to
    // be read, so this has to come after the check that they were still unread.
    const int last = g->FixedRows() + count - 1;
    QCOMPARE(g->Rows(), last + 1); // every row read now
    QCOMPARE(g->TextMatrix(last, g->ColIndex(QStringLiteral("DarkhastNO"))), QStringLiteral("955009"));
    QCOMPARE(g->Cell(rowkit::cpForeColor, last, quantity).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(g->Cell(rowkit::cpForeColor, g->FixedRows(), quantity).value<QColor>(), QColor(255, 0, 0));
    // An invalid colour means that none was set for the cell. It shows that the red belongs to the
    // quantity column and does not spill over the whole row.
    QVERIFY(!g->Cell(rowkit::cpForeColor, last, g->ColIndex(QStringLiteral("DarkhastNO"))).value<QColor>().isValid());
    // The request's cells merged over all its rows once they are read.
    QTRY_COMPARE(g->rowSpan(0, model->columnOf(QStringLiteral("DarkhastNO"))), count);

    // One line per request: nothing red.
    form->OptDarkhast->setChecked(true);
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
    for (int c = 0; c < g->Cols(); ++c)
        QVERIFY(!g->ColForeColor(c).isValid());
    // Puts the layout by rows back. The next test opens the same menu item and looks for request
    // row keys without choosing a layout itself.
    form->optTafkik->setChecked(true);
}

void TestPurchaseRequestReport::ordersOfRow()
{
    // Both users see the same report and the same list of orders. They part only at the last step,
    // where the order form opens for 104 and a message appears for 103.
    for (const int user : {104, 103}) {
        loginAs(user); // a buyer; an approver without the right to orders
        auto *form = qobject_cast<frmViewerDarkhast *>(m_site->main()->OpenScreen(QStringLiteral("mnuR07Darkhast")));
        QVERIFY(form);
        form->FDateCtrl->SetValue(QStringLiteral("13700101"));
        form->TDateCtrl->SetValue(QStringLiteral("13700131"));
        QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
        rowkit::Grid *g = form->Viewer->Grid();
        int r1 = -1, r4 = -1;
        // The grid's own row numbers are collected here, heading rows included, because SetRow
        // takes them in that form.
        for (int r = g->FixedRows(); r < g->FixedRows() + form->Viewer->DataRows(); ++r) {
            const QString name = m_rowNames.value(
                Key::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), r)).toString());
            if (name == u"r1")
                r1 = r;
            if (name == u"r4")
                r4 = r;
        }
        QVERIFY(r1 >= 0 && r4 >= 0);
        // The button follows the current row with some delay, hence the repeated checks. r4 comes
        // first, so that the button is seen going off and then on again for r1, which has orders.
        g->SetRow(r4);
        QTRY_VERIFY(!form->cmdSefaresh->isEnabled()); // no orders
        g->SetRow(r1);
        QTRY_VERIFY(form->cmdSefaresh->isEnabled());
        auto *orders = qobject_cast<frmViewerDarkhastSef *>(
            testsupport::windowBroughtUpBy([form] { testsupport::clickNamed(form, QStringLiteral("cmdSefaresh")); }));
        QVERIFY(orders);
        // The list has one line each from O1 and O2, and the request number was handed over by the
        // report. The prompt answer is prepared before the next click, since the refusal would
        // otherwise wait for a user.
        QCOMPARE(orders->Viewer->DataRows(), 2);
        QCOMPARE(orders->txtDarkhastNo->text(), QStringLiteral("955001"));
        QVERIFY(orders->cmdGotoSefaresh->isEnabled());
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QWidget *order = testsupport::windowBroughtUpBy(
            [orders] { testsupport::clickNamed(orders, QStringLiteral("cmdGotoSefaresh")); });
        if (user == 103) {
            QVERIFY(!order);
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("به فرم سفارش دسترسي نداريد")});
        } else {
            QVERIFY(order);
            QCOMPARE(order->objectName(), QStringLiteral("frmSefaresh"));
            prompts.acknowledgeUnexpected();
            order->close();
        }
        orders->close();
        form->close();
    }
}

// The orders of a row print their grid under the row's number; a row
// without orders prints nothing.
// An order line that names no coded goods (taken for a row that names only
// its goods group) is one of the row's orders in the report and in the
// row's order list alike.
void TestPurchaseRequestReport::ordersOfRowAsCounted()
{
    db::Database &d = m_site->db().main();
    db::Transaction t(d); // rolled back: the fixture stays as it is
    // The line is put on r4, which names only its group, and carries a goods name in place of a
    // goods key. A query that joined the goods table strictly would lose it in one place and count
    // it in the other.
    d.exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, KalaName, Tedad)"
                          " VALUES (?, ?, ?, ?, ?)"),
           {kv(u"5.556"), kv(u"1.555"), kv(u"4.553"), QStringLiteral("پيچ گروهي"), dv("2")});
    const db::ReportQuery q = query(d, baseFilter());
    const db::RecordSet rows = d.query(q.sql(), q.params());
    for (const auto &[row, name, orders] : {std::tuple{u"1.553", "r1", 2}, std::tuple{u"4.553", "r4", 1}}) {
        int found = -1;
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.key(r, u"DarkhastHaSN") == Key::parse(row).value())
                found = r;
        QVERIFY2(found >= 0, name);
        const db::ReportQuery list = requests::purchasereport::ordersOfRow(d, Key::parse(row).value());
        const db::RecordSet lines = d.query(list.sql(), list.params());
        // A set of order keys is needed because the list has one row per order line while CountSef
        // counts orders. Several lines of one order would otherwise make the two numbers differ.
        QSet<QString> listed;
        for (int r = 0; r < lines.rowCount(); ++r)
            listed << lines.key(r, u"SefareshID").toString();
        QCOMPARE(rows.value(found, u"CountSef").toInt(), orders);
        QCOMPARE(int(listed.size()), orders);
        // Only r4 has the new line, so its text is checked here: the typed name has to appear as
        // the goods description, together with the quantity 2.
        if (QStringView(row) == u"4.553") {
            QCOMPARE(lines.rowCount(), 1);
            QCOMPARE(lines.text(0, u"SefKalaDsc"), QStringLiteral("پيچ گروهي"));
            QCOMPARE(lines.decimal(0, u"TedadSef").toString(), QStringLiteral("2"));
        }
    }
}

void TestPurchaseRequestReport::ordersOfRowPrinted()
{
    loginAs(104);
    // The window is used directly, without the report that usually opens it. The test therefore
    // sets the row's key itself and, before the second run, also the request number that is to
    // appear on the print.
    frmViewerDarkhastSef *orders = frmViewerDarkhastSef::Instance();
    orders->pDarkhastHaSN = Key::parse(u"4.553").value();
    QVERIFY(clickNamedQuietly(orders, QStringLiteral("cmdOk")));
    QCOMPARE(orders->Viewer->DataRows(), 0);
    // With no lines there is nothing to print, so the click must not bring up any window. This has
    // to be asked before the second run fills the viewer.
    QVERIFY(!testsupport::windowBroughtUpBy([orders] { testsupport::clickNamed(orders, QStringLiteral("cmdPrint")); }));
    orders->pDarkhastHaSN = Key::parse(u"1.553").value();
    orders->txtDarkhastNo->setText(QStringLiteral("955001"));
    QVERIFY(clickNamedQuietly(orders, QStringLiteral("cmdOk")));
    QCOMPARE(orders->Viewer->DataRows(), 2);
    auto *print = qobject_cast<reports::rptPrintGrid *>(
        testsupport::windowBroughtUpBy([orders] { testsupport::clickNamed(orders, QStringLiteral("cmdPrint")); }));
    QVERIFY(print);
    QVERIFY(QTest::qWaitFor([print] { return !print->isRunning() && print->pages(); }, 20000));
    QVERIFY2(print->lastError().isEmpty(), qPrintable(print->lastError()));
    QTemporaryDir dir;
    QString text, error;
    const QString path = dir.filePath(QStringLiteral("orders.pdf"));
    QVERIFY2(testsupport::pdfText(print->Pages(), path, &text, &error), qPrintable(error));
    // The request number and the numbers of both orders have to be in the print. The message names
    // the one that is absent and adds the whole text, as the loop alone would not tell.
    if (!text.isEmpty())
        for (const char *shown : {"955001", "955101", "955102"})
            QVERIFY2(text.contains(QLatin1String(shown)),
                     qPrintable(QLatin1String(shown) + QStringLiteral(" in ") + text));
    // The page image can be missing, and the shape is then not judged. Where there is one, it has
    // to be wider than high.
    const QImage page = testsupport::pdfPageImage(path);
    if (!page.isNull())
        QVERIFY(page.width() > page.height());
    print->close();
    // Closing ends the viewer.
    QSignalSpy ended(orders->Viewer->Viewer(), &rowkit::CViewer::Terminated);
    orders->close();
    QCOMPARE(ended.count(), 1);
}

void TestPurchaseRequestReport::countsScreen()
{
    // The screen works out its dates from today, so the clock is fixed before the screen opens.
    // From 13700112, ten days ahead is 13700122 and five days is 13700117.
    os::Clock::setFakeNow(QDateTime(QDate(1991, 4, 1), QTime(9, 0))); // 1370/01/12
    loginAs(104);
    auto *form = qobject_cast<frmRTedadDarkhast *>(m_site->main()->OpenScreen(QStringLiteral("mnuR08DarkhastVaziyat")));
    QVERIFY(form);
    // Ten and five days ahead, counted at once.
    QCOMPARE(form->DateDarkhast->Value(), QStringLiteral("13700122"));
    QCOMPARE(form->DateDarkhastSef->Value(), QStringLiteral("13700117"));
    // The expected figures are counted afresh for the unit of the logged-in user and not written
    // down as numbers, because that unit also has requests outside the fixture. The test thus
    // checks that the screen passes the right unit and the right dates.
    const requests::WaitingCounts at = requests::waitingCounts(m_site->db().main(), gKelvandarSN,
                                                               QStringLiteral("13700122"), QStringLiteral("13700117"));
    QCOMPARE(form->txtCDarkhast->text(), QString::number(at.notOrdered));
    QCOMPARE(form->txtCSefNazdik->text(), QString::number(at.ordersNotInvoiced));

    // Days: digits only, moving the date; a date moves the days, negative before today.
    const auto leave = [](QWidget *box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    };
    form->txtDayDarkhast->clear();
    // The letter is refused as it is typed and "20" is left. Twenty days after 13700112 run past
    // the end of a month of 31 days, so the date becomes 13700201.
    QTest::keyClicks(form->txtDayDarkhast, QStringLiteral("2x0"));
    QCOMPARE(form->txtDayDarkhast->text(), QStringLiteral("20"));
    leave(form->txtDayDarkhast);
    QCOMPARE(form->DateDarkhast->Value(), QStringLiteral("13700201"));
    // The other direction: a date set by hand moves the days. 13700110 is two days before the
    // fixed today, which has to show as -2 and not be cut to 0.
    form->DateDarkhastSef->SetValue(QStringLiteral("13700110"));
    leave(form->txtDateDarkhastSef);
    QCOMPARE(form->txtDayDarkhastSef->text(), QStringLiteral("-2"));
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdTaeed")));
    const requests::WaitingCounts later = requests::waitingCounts(
        m_site->db().main(), gKelvandarSN, QStringLiteral("13700201"), QStringLiteral("13700110"));
    // The figures are counted again on the click, with the dates as they now stand. The due figure
    // is the one that depends on the first date, so it is compared here.
    QCOMPARE(form->txtCDarkhastNazdik->text(), QString::number(later.notOrderedDue));
    form->close();
    // The clock is shared by the whole program, so the fixed time is taken away again before the
    // next test runs.
    os::Clock::setFakeNow({});
}

void TestPurchaseRequestReport::remainingScreen()
{
    loginAs(104);
    auto *form =
        qobject_cast<frmViewerMandehDarkhast *>(m_site->main()->OpenScreen(QStringLiteral("mnuR085MandehDarkhastHa")));
    QVERIFY(form);
    // The same periods and stock date as in remainingRequests, so the three lines known from there
    // are expected on the screen too.
    form->FDateCtrl->SetValue(QStringLiteral("13700101"));
    form->TDateCtrl->SetValue(QStringLiteral("13700131"));
    form->FDateResidCtrl->SetValue(QStringLiteral("13700101"));
    form->TDateResidCtrl->SetValue(QStringLiteral("13700231"));
    form->DateMojoodiCtrl->SetValue(QStringLiteral("13700301"));
    // Each empty date refuses the run with its own message, in order.
    const struct {
        rowkit::DateCtrl *date;
        const char16_t *message;
    } dates[] = {{form->FDateCtrl, u"از تاريخ مشخص نشده است\n"},
                 {form->TDateCtrl, u"تا تاريخ مشخص نشده است\n"},
                 {form->FDateResidCtrl, u"از تاريخ رسيد مشخص نشده است\n"},
                 {form->TDateResidCtrl, u"تا تاريخ رسيد مشخص نشده است\n"},
                 {form->DateMojoodiCtrl, u"تاريخ موجودي مشخص نشده است\n"}};
    // One date at a time is emptied and then put back, so each run has a single reason to be
    // refused. The list of texts has to hold that one message and nothing else, which also shows
    // that the other dates were accepted.
    for (const auto &d : dates) {
        const QString kept = d.date->Value();
        d.date->SetValue(QString());
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(clickNamed(form, QStringLiteral("cmdOk")));
        QCOMPARE(prompts.texts(), QStringList{QString::fromUtf16(d.message)});
        d.date->SetValue(kept);
    }
    form->opnMovaghatNahaiee->setChecked(true);
    form->cmbMah->setEditText(QStringLiteral("ماه"));
    // The filter is read from the screen before the run: the text that is no month gives 0, and
    // the option for temporary and final documents gives Every. This ties the controls to the
    // values that remainingRequests tests on the query.
    QCOMPARE(form->Filter().fromMonth, 0);
    QCOMPARE(form->Filter().documents, db::stock::Documents::Every);
    QVERIFY(clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(form->Viewer->DataRows(), 3); // G1, G2 and the group-only row
    auto *print = qobject_cast<reports::rptPrintGrid *>(
        testsupport::windowBroughtUpBy([form] { clickNamed(form, QStringLiteral("CmdPrint")); }));
    QVERIFY(print);
    // Waits for the pages as the other print tests do. The goods code 95502 is then looked for in
    // the pages and 95501 in the PDF text, so both goods lines are covered when the PDF gives
    // text.
    QVERIFY(QTest::qWaitFor([print] { return !print->isRunning() && print->pages(); }, 20000));
    QVERIFY(testsupport::itemWithText(print->Pages(), QStringLiteral("95502")));
    QTemporaryDir dir;
    QString text, error;
    const QString path = dir.filePath(QStringLiteral("remaining.pdf"));
    QVERIFY2(testsupport::pdfText(print->Pages(), path, &text, &error), qPrintable(error));
    if (!text.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("95501")), qPrintable(text));
    const QImage page = testsupport::pdfPageImage(path);
    if (!page.isNull())
        QVERIFY(page.width() > page.height());
    print->close();
    form->close();
}

// Creates the QApplication that the screens need and runs the test slots. As the class with
// Q_OBJECT is declared in a source file, its generated meta-object code has to be included below
// it, or the program does not link.
QTEST_MAIN(TestPurchaseRequestReport)
#include "tst_purchaserequestreport.moc"
