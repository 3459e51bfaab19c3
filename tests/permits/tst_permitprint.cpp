// The printed permits through the report manager: the layout of each report
// name on its 24 x 28 cm sheet, the title, the status label's text and
// colour, the rows numbered 1..n with their approved quantity (closed rows
// too), a permit without rows as one line, the places and party, signers
// and department; each rendered to PDF and read back as text and as an
// image.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Renderer.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace testsupport;

namespace {

// Unwraps the parsed key at once, so the text passed must be a well-formed key such as "1.101".
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Permits of the fixture (keys and numbers no demo permit uses).
const QString kTransfer = QStringLiteral("9301.985"); // type 9 at 4: three rows, one lowered, one closed
const QString kDraft = QStringLiteral("9302.985");    // type 9 at 1: one row, drafted only
const QString kTrust = QStringLiteral("9303.985");    // type 8 at 2: two rows, to a party
const QString kEmpty = QStringLiteral("9304.985");    // type 8 at 6: no rows
const QString kRequest = QStringLiteral("9305.985");  // the transfer permits' request

} // namespace

// One set of fixture permits is inserted at the start and printed by the data rows. Each row opens
// a report window, checks the laid-out pages and then the PDF made from them; cleanup removes the
// windows between rows.
class TestPermitPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void printsThePermit_data();
    void printsThePermit();

private:
    // The report manager gets hold of both databases through its callbacks, so m_man has to go
    // before m_security and m_db.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<db::Database> m_security;
    std::unique_ptr<CReportMan> m_man;
    // Filled in a fixed order that the data rows index: users 0, 1 and 2 are the drafter 101, the
    // confirmer 102 and the approver 103; stores 0, 1 and 2 are the warehouses 1.101, 2.101 and
    // 3.101.
    QStringList m_users, m_stores;
    QString m_party, m_company;
};

// The names expected on paper are read from the database and not written out here, so the checks
// follow the demo data. The permits are inserted with plain SQL, which lets them stand in a chosen
// status without passing through the status moves.
void TestPermitPrint::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    m_security = m_db->open(QStringLiteral("SornikaSecurity"));
    db::Database &d = m_db->main();
    for (int user : {101, 102, 103})
        m_users << d.scalar(QStringLiteral("SELECT UserName FROM vw_Users WHERE UserId = ?"), {user}).toString();
    for (const char16_t *store : {u"1.101", u"2.101", u"3.101"})
        m_stores << d.scalar(QStringLiteral("SELECT Dsc FROM vw_aAnbar WHERE AnbarSN = ?"), {kv(store)}).toString();
    m_party = d.scalar(QStringLiteral("SELECT Dsc FROM vw_aTarafeSanad WHERE TarafeSanadCode = 3001")).toString();
    m_company = d.scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"),
                         {QStringLiteral("ReportCompName")})
                    .toString();
    // An empty name among the expected texts would make a check on the printed page say nothing,
    // so the names of the party and the warehouses must be there before a case runs.
    QVERIFY(!m_party.isEmpty() && !m_stores.contains(QString()));

    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat, FAnbarID, TAnbarID) VALUES (?, 9999039305, 3, ?, ?, '14030501',"
                          " 101, 4, ?, ?)"),
           {kv(kRequest), kv(u"3.111"), kv(u"1.101"), kv(u"1.101"), kv(u"3.101")});
    const QString header = QStringLiteral(
        "INSERT INTO tMojavez (MojavezSN, MojavezNO, TKhadamatID, Date, DarkhastID, DepID, TanzimKonandehID,"
        " TaeedKonandehID, TasvibKonandehID, Tozih, Vaziat, MojavezType, FAnbarID, TAnbarID, TarafeSanadID)"
        " VALUES (?, ?, ?, '14030502', ?, ?, 101, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Nulls that carry a type: this one for the signers and the closed mark, the next for the key
    // columns.
    const QVariant none(QMetaType::fromType<int>());
    const QVariant noKey(QMetaType::fromType<QString>());
    const QVariant party =
        d.scalar(QStringLiteral("SELECT TarafeSanadSN FROM vw_aTarafeSanad WHERE TarafeSanadCode = 3001"));
    // The four headers cover an approved and a drafted transfer permit and a confirmed and a
    // cancelled trust permit. The first names a request; the transfers have a delivering warehouse
    // and no party, the trust permits a party and no such warehouse.
    const struct {
        const QString &sn;
        const char *number;
        int type, status;
        QVariant request, confirmer, approver, to, party;
    } permits[] = {
        {kTransfer, "39109301", 9, 4, kv(kRequest), 102, 103, kv(u"3.101"), noKey},
        {kDraft, "39109302", 9, 1, noKey, none, none, kv(u"3.101"), noKey},
        {kTrust, "38109303", 8, 2, noKey, 102, none, noKey, party},
        {kEmpty, "38109304", 8, 6, noKey, 102, none, noKey, party},
    };
    // The sending side depends on the type: 1.101 for a transfer, which prints as the requesting
    // warehouse, and 2.101 for a trust permit, which prints as the sending one. Comparing with 1
    // makes sure that each header was really inserted.
    for (const auto &p : permits)
        QCOMPARE(d.exec(header,
                        {kv(p.sn), QString::fromLatin1(p.number), kv(u"5.111"), p.request, kv(u"1.101"), p.confirmer,
                         p.approver, QStringLiteral("براي تعميرات"), p.status, p.type,
                         kv(p.type == 9 ? u"1.101" : u"2.101"), p.to, p.party}),
                 1);

    // The goods of a row are the lowest key of its group. A group without goods would select
    // nothing and insert no row, which the comparison with 1 below reports.
    const QString row = QStringLiteral(
        "INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib, Tozih, Res1f)"
        " SELECT ?, ?, GorooheKalaID, KalaSN, ?, ?, ?, ? FROM vw_aKala WHERE KalaSN ="
        " (SELECT MIN(KalaSN) FROM vw_aKala WHERE GorooheKalaID = ?)");
    // The second row asks 1234 and has 1200 approved, so the page tells which of the two is
    // printed. The third is closed and must still print, and 2.5 shows a quantity with a fraction.
    const struct {
        const char16_t *sn;
        const QString &permit;
        const char *tedad, *tasvib;
        int closed;
        const char16_t *group;
    } rows[] = {
        {u"93011.985", kTransfer, "12", "12", 0, u"41.101"}, {u"93012.985", kTransfer, "1234", "1200", 0, u"13.101"},
        {u"93013.985", kTransfer, "3", "3", 1, u"31.101"},   {u"93021.985", kDraft, "8", "8", 0, u"41.101"},
        {u"93031.985", kTrust, "5", "5", 0, u"51.101"},      {u"93032.985", kTrust, "2.5", "2.5", 0, u"42.101"},
    };
    for (const auto &r : rows)
        QCOMPARE(d.exec(row,
                        {kv(r.sn), kv(r.permit), QVariant::fromValue(*Decimal::parse(QString::fromLatin1(r.tedad))),
                         QVariant::fromValue(*Decimal::parse(QString::fromLatin1(r.tasvib))), QStringLiteral("فوري"),
                         r.closed ? QVariant(1) : none, kv(r.group)}),
                 1);

    // The manager reaches the databases through callbacks. closeSecurity does nothing because the
    // test owns the security database and uses it again for the next report.
    m_man = std::make_unique<CReportMan>();
    m_man->mainDatabase = [this] { return &m_db->main(); };
    m_man->openSecurity = [this] { return m_security.get(); };
    m_man->closeSecurity = [] {};
    gKelvandarSN = Key::parse(u"1.101").value();
    gCompanyID = 23;
    // The clock is held at 1403/05/10, 09:45, since the data rows expect exactly this moment
    // printed on the page.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate(*jalali::parse8(QStringLiteral("14030510"))), QTime(9, 45)));
}

void TestPermitPrint::cleanupTestCase()
{
    // The manager goes first, as its callbacks point at the two databases; the security database,
    // opened from the test database, goes before it.
    m_man.reset();
    m_security.reset();
    m_db.reset();
    os::Clock::setFakeNow(QDateTime());
}

// Runs after each data row, so the windows of one report cannot be taken for those of the next.
void TestPermitPrint::cleanup()
{
    // The windows are collected first and deleted afterwards, so the list of top-level widgets is
    // not walked while it shrinks. A QPointer turns null if deleting one window takes another with
    // it, and deleting null does nothing.
    QList<QPointer<ReportWindow>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w))
            windows.append(r);
    qDeleteAll(windows);
}

// The texts in "printed" and "notPrinted" are compared with whole text items of the page, so
// colons and trailing spaces count. The fixture names are known only after initTestCase, which Qt
// runs before this.
void TestPermitPrint::printsThePermit_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("permit");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QColor>("statusColor");
    QTest::addColumn<QStringList>("numbers");    // the row-number column, top to bottom
    QTest::addColumn<QStringList>("quantities"); // the quantity column, top to bottom
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    const QString enteghal = QStringLiteral("MojavezEnteghal"), amani = QStringLiteral("MojavezAmani");
    const QString transferTitle = QStringLiteral("مجوز انتقال"), trustTitle = QStringLiteral("مجوز تحويل اماني");
    // Seven texts that each permit prints, at positions 0 to 6. Each data row puts its permit
    // number directly behind them, at position 7, where printsThePermit picks it up for the PDF
    // check; adding a text here moves that position.
    const QStringList common{m_company,
                             QStringLiteral("1403/05/10 _ 09:45"),
                             QStringLiteral("1403/05/02"),
                             QStringLiteral("واحد تداركات"),
                             QStringLiteral(":واحد صادر كننده "),
                             m_users.at(0),
                             QStringLiteral("براي تعميرات")};
    // Shows that the approved 1,200 is printed and the requested 1,234 is not, that the closed
    // third row keeps its line, and that the label of a trust permit's sending warehouse stays off
    // a transfer.
    QTest::newRow("transfer, approved: closed rows print, the approved quantity")
        << enteghal << kTransfer << "dsrMojavezEnteghal" << transferTitle << "تصويب شده" << QColor(Qt::black)
        << QStringList{"1", "2", "3"} << QStringList{"12", "1,200", "3"}
        << common
            + QStringList{QStringLiteral("39109301"),
                          QStringLiteral("9999039305"),
                          QStringLiteral(":انبار متقاضي "),
                          m_stores.at(0),
                          QStringLiteral(":انبار تحويل دهنده"),
                          m_stores.at(2),
                          m_users.at(1),
                          m_users.at(2),
                          QStringLiteral("فوري")}
        << QStringList{QStringLiteral("1,234"), QStringLiteral(":انبار فرستنده "), m_party};
    // Neither a confirmer, an approver nor a request is stored for this permit, so their names and
    // the request's number must be absent from the page.
    QTest::newRow("transfer, drafted: unsigned, no request")
        << enteghal << kDraft << "dsrMojavezEnteghal" << transferTitle << "تاييد نشده" << QColor(Qt::red)
        << QStringList{"1"} << QStringList{"8"} << common + QStringList{QStringLiteral("39109302"), m_stores.at(2)}
        << QStringList{m_users.at(1), m_users.at(2), QStringLiteral("9999039305")};
    // The trust layout names the sending warehouse and the party in place of the requesting and
    // delivering warehouses. It is confirmed but not approved, so the approver's name must be
    // absent.
    QTest::newRow("trust, confirmed: the sending warehouse and the party")
        << amani << kTrust << "dsrMojavezAmani" << trustTitle << "تصويب نشده" << QColor(Qt::red)
        << QStringList{"1", "2"} << QStringList{"5", "2.5"}
        << common
            + QStringList{QStringLiteral("38109303"),
                          QStringLiteral(":انبار فرستنده "),
                          m_stores.at(1),
                          QStringLiteral(":طرف سند انبار"),
                          m_party,
                          m_users.at(1)}
        << QStringList{QStringLiteral(":انبار تحويل دهنده"), QStringLiteral(":انبار متقاضي "), m_users.at(2)};
    // A permit without rows still prints one line numbered 1, with the quantity left blank and no
    // row remark.
    QTest::newRow("trust, cancelled without rows: one line")
        << amani << kEmpty << "dsrMojavezAmani" << trustTitle << "باطل شده" << QColor(Qt::red) << QStringList{"1"}
        << QStringList{} << common + QStringList{QStringLiteral("38109304"), m_party}
        << QStringList{QStringLiteral("فوري")};
}

void TestPermitPrint::printsThePermit()
{
    QFETCH(QString, report);
    QFETCH(QString, permit);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(QString, status);
    QFETCH(QColor, statusColor);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);

    // Created before the report is shown, so that a prompt raised while it opens is recorded; the
    // count below must stay 0.
    testsupport::ScriptedPrompts prompts;
    ReportWindow *w = m_man->ShowReport(report, QString(), {permit});
    QVERIFY(w);
    QCOMPARE(prompts.prompts().size(), 0);
    // The report is still running when ShowReport returns, so its end is awaited with the event
    // loop turning; the pages are read only after that.
    QTRY_VERIFY(!w->isRunning());
    QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
    const reporting::Document &doc = w->Pages();
    QCOMPARE(w->layout().name, layout);
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.pageCount(), 1);
    const QSizeF sheet = doc.sheetTwips();
    // The sheet is measured in twips at 567 to the centimetre: 24 x 567 = 13608 and 28 x 567 =
    // 15876.
    QCOMPARE(qRound(sheet.width()), 13608);
    QCOMPARE(qRound(sheet.height()), 15876);

    const QStringList texts = pageTexts(doc);
    QVERIFY(texts.contains(title));
    for (const QString &t : printed)
        QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString &t : notPrinted)
        QVERIFY2(!texts.contains(t), qPrintable(t));
    const reporting::PageItem *label = itemWithText(doc, status);
    QVERIFY(label);
    QCOMPARE(label->style.color, statusColor);
    // Blank cells are dropped before comparing, so the line of a permit without rows leaves an
    // empty list of quantities.
    QStringList printedQuantities = columnBelow(doc, QStringLiteral("مقدار"));
    printedQuantities.removeAll(QString());
    QCOMPARE(columnBelow(doc, QStringLiteral("رديف")), numbers);
    QCOMPARE(printedQuantities, quantities);

    // The directory is removed with its PDF when the slot ends, whichever check ends it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("permit.pdf"));
    QString text, error;
    // A failed call is an error, but an empty text after a successful one means that the tools to
    // read a PDF are missing. The case is then skipped, though the checks on the laid-out pages
    // have already run.
    QVERIFY2(pdfText(doc, pdf, &text, &error), qPrintable(error));
    if (text.isEmpty())
        QSKIP("poppler-utils are not installed");
    // Only the quantities and the permit number, printed.at(7), are looked for in the text read
    // back from the PDF.
    for (const QString &t : quantities + QStringList{printed.at(7)})
        QVERIFY2(text.contains(t), qPrintable(t));
    // 24 x 28 cm at 72 pixels an inch; red ink only for a red status.
    const QImage image = pdfPageImage(pdf, 1, 72);
    QVERIFY(!image.isNull());
    // 24 cm is 24 / 2.54 x 72 = 680 pixels and 28 cm is 794; two pixels either way allow for
    // rounding.
    QVERIFY2(qAbs(image.width() - 680) <= 2 && qAbs(image.height() - 794) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    // Compares the ink itself and not just the style: a black status must leave no red anywhere on
    // the page.
    QCOMPARE(redPixels(image) > 0, statusColor == QColor(Qt::red));
}

// Report windows are widgets, so a full application is needed here and the guiless main would not
// do.
QTEST_MAIN(TestPermitPrint)
#include "tst_permitprint.moc"
