// The printed requests from the warehouse, transfer and production
// requests: the document query (open rows alone in row order, the free goods
// name, status texts, the source warehouse and the factory) and the layout
// each report name and company gets through the report manager: title,
// company label, status colour, lines numbered 1..n, the transfer form's
// report parameters, the sheet; each rendered to PDF and to an image.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Renderer.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"
#include "warehouse_requests/WarehousePrintQuery.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace testsupport;
using warehouse_requests::warehousePrintSql;

namespace {

// Parses a key for binding to a query or a write. value() is taken with no test first, so the text
// has to be a well-formed key such as 9201.101.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Requests of the fixture (keys and numbers no demo request uses).
const QString kConfirmed = QStringLiteral("9201.101");  // type 2 at 2: two open rows, two closed
const QString kApproved = QStringLiteral("9202.101");   // type 2 at 4, three signers
const QString kTransfer = QStringLiteral("9203.101");   // type 3 at 4, from the first warehouse
const QString kProduction = QStringLiteral("9204.101"); // type 4 at 1, for the first factory
const QString kFreeName = QStringLiteral("پيچ مخصوص قالب");

} // namespace

// All cases share one database, one report manager and the four requests that initTestCase
// inserts. A case that changes a request has to put it back, because later cases read the same
// rows.
class TestWarehousePrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void openRowsInRowOrder();
    void statusTexts_data();
    void statusTexts();
    void warehouseAndFactory();
    void printsTheLayout_data();
    void printsTheLayout();

private:
    db::RecordSet print(int type, const QString &request);
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<db::Database> m_security;
    // Its callbacks capture this and read m_db and m_security, so it has to be destroyed before
    // both.
    std::unique_ptr<CReportMan> m_man;
    // Goods 0 to 2 are the first three descriptions by key, and the fixture rows name them by that
    // index. Users 0 to 2 are the names of 101, 102 and 103.
    QStringList m_goods, m_users;
    // m_company is the name stored in the preferences, a different text from the login's
    // gCompanyName. The layout cases tell the two apart by which one is printed.
    QString m_store, m_factory, m_company;
};

void TestWarehousePrint::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    m_security = m_db->open(QStringLiteral("SornikaSecurity"));
    db::Database &d = m_db->main();
    const db::RecordSet goods = d.query(
        QStringLiteral("SELECT KalaSN, GorooheKalaID, VahedeSanjeshID, Dsc FROM vw_aKala ORDER BY KalaSN LIMIT 3"));
    // Stops the whole run when there are fewer than three goods, since m_goods.at(2) is read
    // further down.
    QCOMPARE(goods.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        m_goods << goods.text(r, u"Dsc");
    // The first warehouse by key, which is the one the inserts below choose with MIN(AnbarSN), so
    // this name can be compared with what the query returns.
    m_store = d.scalar(QStringLiteral("SELECT Dsc FROM vw_aAnbar ORDER BY AnbarSN LIMIT 1")).toString();
    m_factory = d.scalar(QStringLiteral("SELECT Name FROM vw_pFactory ORDER BY FactorySN LIMIT 1")).toString();
    m_company = d.scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"),
                         {QStringLiteral("ReportCompName")})
                    .toString();
    for (int user : {101, 102, 103})
        m_users << d.scalar(QStringLiteral("SELECT UserName FROM vw_Users WHERE UserId = ?"), {user}).toString();

    const QString header = QStringLiteral(
        "INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date, DarkhastKonandehID,"
        " TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, FAnbarID, FactoryID)"
        " VALUES (?, ?, ?, ?, '1.101', '14030502', 101, ?, ?, ?, ?, (SELECT MIN(AnbarSN) FROM vw_aAnbar), ?)");
    // A null that still carries the type int, bound for a confirmer or approver who has not signed
    // yet.
    const QVariant none(QMetaType::fromType<int>());
    const QVariant factory = d.scalar(QStringLiteral("SELECT MIN(FactorySN) FROM vw_pFactory"));
    // The sn members are references, which is sound here because they are bound to the constants
    // at the top and those outlive the array.
    const struct {
        const QString &sn;
        qint64 number;
        int type;
        const char16_t *kind;
        QVariant confirmer, approver;
        int status;
        QVariant factory;
    } requests[] = {
        {kConfirmed, 9999029201, 2, u"1.111", 102, none, 2, QVariant()},
        {kApproved, 9999029202, 2, u"1.111", 102, 103, 4, QVariant()},
        {kTransfer, 9999029203, 3, u"3.111", 102, 103, 4, QVariant()},
        {kProduction, 9999029204, 4, u"4.111", none, none, 1, factory},
    };
    for (const auto &r : requests)
        d.exec(header,
               {kv(r.sn), r.number, r.type, kv(r.kind), r.confirmer, r.approver, QStringLiteral("براي تعميرات"),
                r.status, r.factory});
    // The insert wrote the department as literal text. This writes it again as a bound Key, the
    // form in which the other keys of the fixture are bound.
    d.exec(QStringLiteral("UPDATE tDarkhast SET DepID = ? WHERE DarkhastSN IN (?, ?, ?, ?)"),
           {kv(u"1.101"), kv(kConfirmed), kv(kApproved), kv(kTransfer), kv(kProduction)});

    // The goods are found by description, and their group and unit are copied from the same
    // record. With the fourth parameter at 1 the goods key stays NULL and the row has only its
    // free name.
    const QString row = QStringLiteral(
        "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, VahedeSanjeshID, KalaName,"
        " Tedad, TedadTasvib, NiazDate, AnbarID, TavaghofeSefaresh)"
        " SELECT ?, ?, ?, GorooheKalaID, CASE WHEN ? = 1 THEN NULL ELSE KalaSN END, VahedeSanjeshID, ?, ?, ?,"
        " '14030601', (SELECT MIN(AnbarSN) FROM vw_aAnbar), ? FROM vw_aKala WHERE Dsc = ?");
    // Stored out of order; the closed ones never print.
    const struct {
        const char16_t *sn;
        const QString &request;
        int radif, goods;
        bool free;
        const char *tasvib;
        int closed;
    } rows[] = {
        {u"92011.101", kConfirmed, 3, 1, false, "7", 1}, {u"92012.101", kConfirmed, 1, 0, false, "1250.5", 0},
        {u"92013.101", kConfirmed, 2, 2, true, "40", 0}, {u"92014.101", kConfirmed, 4, 1, false, "9", 1},
        {u"92021.101", kApproved, 2, 1, false, "3", 0},  {u"92022.101", kApproved, 1, 0, false, "12", 0},
        {u"92031.101", kTransfer, 1, 0, false, "5", 0},  {u"92041.101", kProduction, 1, 1, false, "8", 0},
    };
    for (const auto &r : rows) {
        // One value is bound as both the requested and the approved quantity, so the two are equal
        // in each fixture row.
        const QVariant quantity = QVariant::fromValue(*Decimal::parse(QString::fromLatin1(r.tasvib)));
        // INSERT ... SELECT adds a row per matching description, so a result of exactly 1 shows
        // that the description exists and is unique. Zero or two would spoil the row counts
        // checked later.
        QCOMPARE(d.exec(row,
                        {kv(r.sn), kv(r.request), r.radif, int(r.free), r.free ? kFreeName : QString(), quantity,
                         quantity, r.closed, m_goods.at(r.goods)}),
                 1);
    }

    m_man = std::make_unique<CReportMan>();
    m_man->mainDatabase = [this] { return &m_db->main(); };
    m_man->openSecurity = [this] { return m_security.get(); };
    // Does nothing because the fixture owns the security database and keeps it open for all the
    // cases until cleanupTestCase.
    m_man->closeSecurity = [] {};
    gKelvandarSN = Key::parse(u"1.101").value();
    gCompanyName = QStringLiteral("شركت آزمايشي سپهر");
    // Fixes the time so the print stamp can be compared as text: 14030510 at 9:45 has to appear as
    // 1403/05/10 with 09:45.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate(*jalali::parse8(QStringLiteral("14030510"))), QTime(9, 45)));
}

// Releases in the reverse order of creation: the manager first, as its callbacks reach into the
// two databases, then the security connection, then the test database it was opened from.
void TestWarehousePrint::cleanupTestCase()
{
    m_man.reset();
    m_security.reset();
    m_db.reset();
    os::Clock::setFakeNow(QDateTime());
}

// Qt Test runs this after each data row, also after a failed one, so a report window left by an
// early return does not reach the next row.
void TestWarehousePrint::cleanup()
{
    // Windows are gathered first and deleted afterwards, so the widget list is not walked while it
    // shrinks. If deleting one window destroys another, its QPointer turns null and the delete
    // does nothing.
    QList<QPointer<ReportWindow>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w))
            windows.append(r);
    qDeleteAll(windows);
}

db::RecordSet TestWarehousePrint::print(int type, const QString &request)
{
    return m_db->main().query(warehousePrintSql(type), {kv(request)});
}

// The request has rows stored in the order 3, 1, 2, 4, of which 3 and 4 are closed. Two rows must
// come back, as 1 and 2.
void TestWarehousePrint::openRowsInRowOrder()
{
    const db::RecordSet rs = print(requests::FromWarehouse, kConfirmed);
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(rs.integer(0, u"Radif"), 1);
    QCOMPARE(rs.text(0, u"Kala"), m_goods.at(0));
    QCOMPARE(rs.decimal(0, u"TedadTasvib").toString(), QStringLiteral("1250.5"));
    QCOMPARE(rs.text(0, u"Anbar"), m_store);
    QVERIFY(!rs.text(0, u"KalaCode").isEmpty());
    // A row without coded goods prints its free name and no code.
    QCOMPARE(rs.integer(1, u"Radif"), 2);
    QCOMPARE(rs.text(1, u"Kala"), kFreeName);
    QCOMPARE(rs.text(1, u"KalaCode"), QString());
    // Dates are stored as eight digits and come out of the query with slashes: 14030502 becomes
    // 1403/05/02.
    QCOMPARE(rs.text(0, u"Date"), QStringLiteral("1403/05/02"));
    QCOMPARE(rs.text(0, u"NiazDate"), QStringLiteral("1403/06/01"));
    QCOMPARE(rs.text(0, u"DarkhastKonandeh"), m_users.at(0));
    // The request stands at 2 with a null approver, and the query has to keep the request and give
    // an empty name.
    QCOMPARE(rs.text(0, u"TasvibKonandeh"), QString());
    QCOMPARE(rs.text(0, u"Depname"), QStringLiteral("واحد تداركات"));
}

void TestWarehousePrint::statusTexts_data()
{
    QTest::addColumn<int>("vaziat");
    QTest::addColumn<QString>("text");
    QTest::newRow("sent") << 1 << "تاييد نشده";
    QTest::newRow("confirmed: not yet approved") << 2 << "تصويب نشده";
    QTest::newRow("reserved: none") << 3 << "";
    QTest::newRow("approved") << 4 << "تصويب شده";
    QTest::newRow("being drafted: none") << 5 << "";
    QTest::newRow("cancelled") << 6 << "باطل شده";
}

void TestWarehousePrint::statusTexts()
{
    QFETCH(int, vaziat);
    QFETCH(QString, text);
    db::Database &d = m_db->main();
    // A plain update sets the status directly, so the case can reach each status without going
    // through the permitted moves.
    const QString set = QStringLiteral("UPDATE tDarkhast SET Vaziat = ? WHERE DarkhastSN = ?");
    d.exec(set, {vaziat, kv(kApproved)});
    const db::RecordSet rs = print(requests::FromWarehouse, kApproved);
    // Status 4 is restored before the first comparison, because a failing QCOMPARE returns at once
    // and printsTheLayout needs this request approved.
    d.exec(set, {4, kv(kApproved)});
    // Two columns differ by one letter: Vaziyat is the status number and Vaziat is its printed
    // text.
    QCOMPARE(rs.integer(0, u"Vaziyat"), vaziat);
    // Statuses without a text must give NULL. Comparing text alone could not tell NULL from an
    // empty string.
    QCOMPARE(rs.value(0, u"Vaziat").isNull(), text.isEmpty());
    QCOMPARE(rs.text(0, u"Vaziat"), text);
}

void TestWarehousePrint::warehouseAndFactory()
{
    const db::RecordSet transfer = print(requests::Transfer, kTransfer);
    QCOMPARE(transfer.rowCount(), 1);
    QCOMPARE(transfer.text(0, u"FAnbar"), m_store);
    const db::RecordSet production = print(requests::Production, kProduction);
    QCOMPARE(production.rowCount(), 1);
    QCOMPARE(production.text(0, u"Factory"), m_factory);
    // Two empty names would also compare equal above, so the factory name has to be non-empty for
    // that check to mean anything.
    QVERIFY(!m_factory.isEmpty());
}

void TestWarehousePrint::printsTheLayout_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("a4"); // else 24 x 28 cm
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("statusColor");
    QTest::addColumn<QStringList>("quantities"); // in print order
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    const QString kalaForm = QStringLiteral("فرم درخواست كالا از انبار");
    const QStringList confirmedQty{QStringLiteral("1,250.5"), QStringLiteral("40")};
    const QStringList closed{m_goods.at(1)};                     // only on closed rows of that request
    const QString company = QStringLiteral("شركت آزمايشي سپهر"); // the login's
    // The login's company name is expected here and the one from the preferences must be absent.
    // The request date 1403/05/02 is also ruled out, while the date needed, 1403/06/01, is
    // printed.
    QTest::newRow("from the warehouse, company 23")
        << "DarkhastKala" << kConfirmed << 23 << "dsrDarkhastKala_"
        << "درخواست از انبار" << true << "تصويب نشده" << QColor(Qt::red) << confirmedQty
        << QStringList{company, QStringLiteral("1403/05/10 - 09:45"), m_store, kFreeName, QStringLiteral("1403/06/01")}
        << closed + QStringList{QStringLiteral("1403/05/02"), m_company};
    // Row 2 (quantity 3) was stored before row 1 (quantity 12), so the expected order 12, 3 proves
    // sorting by row number. The stamp has an underscore where the company 23 layout has a hyphen.
    QTest::newRow("from the warehouse, company 2")
        << "DarkhastKala" << kApproved << 2 << "dsrDarkhastKala_Co2" << kalaForm << true << "تصويب شده"
        << QColor(Qt::black) << QStringList{QStringLiteral("12"), QStringLiteral("3")}
        << QStringList{company, QStringLiteral("1403/05/10 _ 09:45"), QStringLiteral("1403/05/02"), m_users.at(2)}
        << QStringList{m_company};
    // Company 7 gets the layout name without a suffix and the 24 x 28 cm sheet, for the same
    // request that company 23 prints on A4.
    QTest::newRow("from the warehouse, another company")
        << "DarkhastKala" << kConfirmed << 7 << "dsrDarkhastKala" << kalaForm << false << "تصويب نشده"
        << QColor(Qt::red) << confirmedQty << QStringList{company, kFreeName, QStringLiteral("براي تعميرات")} << closed;
    // This form and the production one print the company name from the preferences, and the
    // login's name must not appear.
    QTest::newRow("transfer") << "DarkhastEnteghal" << kTransfer << 23 << "dsrDarkhastEnteghal"
                              << "درخواست انتقال" << false << "تصويب شده" << QColor(Qt::black)
                              << QStringList{QStringLiteral("5")}
                              << QStringList{m_company, m_store, QStringLiteral("درخواست انتقال كالا بين انبارها"),
                                             QStringLiteral("QF-AN-07/02")}
                              << QStringList{company};
    QTest::newRow("production") << "DarkhastTFA" << kProduction << 23 << "dsrDarkhastTFA"
                                << "درخواست توليد از انبار" << false << "تاييد نشده" << QColor(Qt::red)
                                << QStringList{QStringLiteral("8")} << QStringList{m_company, m_factory}
                                << QStringList{company};
}

void TestWarehousePrint::printsTheLayout()
{
    QFETCH(QString, report);
    QFETCH(QString, request);
    QFETCH(int, company);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(bool, a4);
    QFETCH(QString, status);
    QFETCH(QColor, statusColor);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    // Has to be set before ShowReport, since the same report name leads to a different layout for
    // companies 23, 2 and 7.
    gCompanyID = company;

    testsupport::ScriptedPrompts prompts;
    ReportWindow *w = m_man->ShowReport(report, QStringLiteral("spr_ResidOrHavaleh"), {request});
    QVERIFY(w);
    // The report must open without putting a question or message to the user.
    QCOMPARE(prompts.prompts().size(), 0);
    // The report runs while the event loop turns, so the test waits for it to stop before reading
    // its error, pages or layout.
    QTRY_VERIFY(!w->isRunning());
    QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
    const reporting::Document &doc = w->Pages();
    QCOMPARE(w->layout().name, layout);
    // Columns that the layout asks for and the query does not supply are collected here; the
    // message lists them.
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(w->layout().rightToLeft);
    if (a4) {
        QCOMPARE(doc.page.paperSize, reporting::PageSetup::A4);
    } else {
        const QSizeF sheet = doc.sheetTwips();
        // At 567 twips to the centimetre, 24 cm gives 13608 and 28 cm gives 15876.
        QCOMPARE(qRound(sheet.width()), 13608);
        QCOMPARE(qRound(sheet.height()), 15876);
    }

    // contains() compares whole items, so a title or name must be the full text of an item, and
    // notPrinted rules out only items with exactly that text.
    const QStringList texts = pageTexts(doc);
    QVERIFY(texts.contains(title));
    for (const QString &t : printed)
        QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : notPrinted)
        QVERIFY2(!texts.contains(t), qPrintable(t));
    const reporting::PageItem *label = itemWithText(doc, status);
    QVERIFY(label);
    QCOMPARE(label->style.color, statusColor);
    // The open rows alone, numbered 1, 2, ... in row order.
    for (int i = 0; i < quantities.size(); ++i)
        QCOMPARE(leadingCellBeside(doc, quantities.at(i)), QString::number(i + 1));

    QTemporaryDir dir;
    QString text, error;
    QVERIFY2(pdfText(doc, dir.filePath(QStringLiteral("request.pdf")), &text, &error), qPrintable(error));
    // An empty extracted text is accepted, so the quantities are looked for only when the PDF gave
    // some text back.
    for (const QString &q : quantities)
        QVERIFY2(text.isEmpty() || text.contains(q), qPrintable(q));
    const QImage image = pageImage(doc);
    QVERIFY(image.save(dir.filePath(QStringLiteral("request.png"))));
    // Holds in both directions: a red status must leave red pixels in the image, and a page with a
    // black status may have none at all.
    QCOMPARE(redPixels(image) > 0, statusColor == QColor(Qt::red));
}

QTEST_MAIN(TestWarehousePrint)
#include "tst_warehouseprint.moc"
