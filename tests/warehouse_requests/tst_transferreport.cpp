// The transfer requests report by date, on both engines: a row's stock in
// its request's delivering warehouse (final documents in force, up to the
// date) and what was issued against it; the date rule; the screen offscreen
// as a procurement expert: the menu item, a missing date refused, the rows
// following the current request, no print without rows, and the print with
// the request's boxes to PDF.

#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Decimal.h"
#include "db/Key.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/rptPrintGrid.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "warehouse_requests/TransferReport.h"
#include "warehouse_requests/screens/frmViewRpt.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text must parse as a key. The tests pass nothing but the fixture literals of this file.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The letters and digits of a text, presentation forms folded.
QString letters(const QString &text)
{
    // Text taken from a PDF can hold Arabic letters in their presentation forms, with spaces and
    // signs in other places. NFKC brings the letters back to the plain ones, and dropping
    // everything but letters and numbers removes the rest: "1370/01/10" becomes "13700110".
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.isLetterOrNumber())
            out += c;
    return out;
}

// Fixture keys (.540): goods 1.540; requests 1.540 (two rows), 2.540 (none),
// 3.540 (a request from the warehouse, type 2); rows 1.541 (the goods) and
// 2.541 (a group only).
const QString kGoods = QStringLiteral("1.540");
const QString kRowGoods = QStringLiteral("1.541"), kRowGroup = QStringLiteral("2.541");

} // namespace

// The fixtures are written once in initTestCase and only read afterwards. rowFigures() asks the
// report's select directly, rangeGiven() checks the date rule alone, and screen() signs in and
// follows the same fixtures through the form to the printed page.
class TestTransferReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rowFigures_data();
    void rowFigures();
    void rangeGiven_data();
    void rangeGiven();
    void screen();

private:
    // Declared before the window, so that the window would also be destroyed first if
    // cleanupTestCase had not released both.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
    QString m_delivering, m_other; // warehouse names
};

// Adds goods, requests and stock documents of its own to the demo data, with figures chosen so
// that each rule of the stock and issued sums changes a result if it is missed.
void TestTransferReport::initTestCase()
{
    // The test signs in by itself in screen(), so both login hooks are left empty.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_transferreport"));
    m_db = std::make_unique<testsupport::TestDb>();
    db::Database &d = m_db->main();
    // Unit, group and kind are borrowed from an existing goods row, so the new rows refer to
    // values that exist. The columns are used by position: 0, 1 and 2 in the order of this SELECT.
    const db::RecordSet like = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                          " VALUES (?, ?, ?, ?, ?, ?)"),
           {kv(kGoods), 95401, QStringLiteral("كالاي انتقالي آزمايشي"), like.value(0, 0), like.value(0, 1),
            like.value(0, 2)});
    // The demo must hold at least two warehouses, since the second one is needed to show that its
    // stock is left out.
    const db::RecordSet warehouses =
        d.query(QStringLiteral("SELECT AnbarSN, Dsc FROM Anbar.aAnbar ORDER BY AnbarSN LIMIT 2"));
    const QVariant delivering = warehouses.value(0, 0), other = warehouses.value(1, 0);
    m_delivering = warehouses.text(0, u"Dsc");
    m_other = warehouses.text(1, u"Dsc");
    const QVariant kind = d.scalar(QStringLiteral("SELECT MIN(TKhadamatSN) FROM tTKhadamat"));
    const QVariant dep = d.scalar(QStringLiteral("SELECT MIN(DepID) FROM tDeparteman"));

    // The dates put 1.540 before 2.540, an order screen() relies on. Request 3.540 lies between
    // them, so only its type can keep it off the list. The differing vaziat values show that the
    // list takes requests in either state.
    const struct {
        const char *key;
        int type, number, vaziat;
        const char *date;
    } requests[] = {
        {"1.540", 3, 954001, 4, "13700110"}, {"2.540", 3, 954002, 1, "13700120"}, {"3.540", 2, 954003, 4, "13700115"}};
    // The delivering warehouse goes into TAnbarID and the other into FAnbarID; the stock figure
    // has to follow TAnbarID.
    for (const auto &r : requests)
        d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                              " Vaziat, FAnbarID, TAnbarID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), r.number, r.type, kind, dep, QString::fromLatin1(r.date), r.vaziat,
                other, delivering});
    d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, KalaID, VahedeSanjeshID,"
                          " Tedad, TedadTasvib, NiazDate) VALUES (?, ?, ?, ?, ?, 12, 10, '13700201')"),
           {kv(kRowGoods), kv(u"1.540"), like.value(0, 1), kv(kGoods), like.value(0, 0)});
    // KalaID is left out and so stays null, which makes this the row that names only a group.
    d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, VahedeSanjeshID, Tedad,"
                          " TedadTasvib, NiazDate) VALUES (?, ?, ?, ?, 4, 4, '13700201')"),
           {kv(kRowGroup), kv(u"1.540"), like.value(0, 1), like.value(0, 0)});

    // Documents: final receipts of 10 in the delivering warehouse and of 50
    // in the other; a final issue of 3 against the goods row; a temporary
    // document receiving 100 and issuing 2 against the row; a void receipt.
    const struct {
        const char *key;
        int number;
        const char *date;
        // A reference to one of the two locals above, which outlive the array.
        const QVariant &warehouse;
        int vaziyat;
    } documents[] = {{"1.542", 954101, "13691210", delivering, 4},
                     {"2.542", 954102, "13691210", other, 4},
                     {"3.542", 954103, "13700112", delivering, 4},
                     {"4.542", 954104, "13700113", delivering, 1}};
    // Both date columns get the same day, so the expected figures do not depend on which of them
    // the report compares.
    for (const auto &s : documents)
        d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, AnbarID, Vaziyat)"
                              " VALUES (?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(s.key)), s.number, QString::fromLatin1(s.date), QString::fromLatin1(s.date),
                s.warehouse, s.vaziyat});
    // The quantities are kept as text and parsed into Decimal, so no binary fraction comes in
    // between. requestRow ties the line to the goods row of request 1.540, and voided sets
    // ESVaziyat, which otherwise stays null.
    const struct {
        const char *key, *document;
        const char *in, *out;
        bool requestRow, voided;
    } rows[] = {{"1.543", "1.542", "10", "0", false, false}, {"2.543", "2.542", "50", "0", false, false},
                {"3.543", "3.542", "0", "3", true, false},   {"4.543", "4.542", "100", "0", false, false},
                {"5.543", "4.542", "0", "2", true, false},   {"6.543", "1.542", "7", "0", false, true}};
    for (const auto &r : rows)
        d.exec(QStringLiteral(
                   "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                   " MeghdareVaredeh, MeghdareSadereh, ESVaziyat, DarkhastHaID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.key)), kv(QString::fromLatin1(r.document)), kv(kGoods), like.value(0, 1),
                QVariant::fromValue(Decimal::parse(QString::fromLatin1(r.in)).value()),
                QVariant::fromValue(Decimal::parse(QString::fromLatin1(r.out)).value()),
                r.voided ? QVariant(1) : QVariant(), r.requestRow ? kv(kRowGoods) : QVariant()});
    // A failure here fails initTestCase, and Qt Test then runs none of the tests.
    QVERIFY(testsupport::writeStartInfo(*m_db));
}

// The order matters: the window goes before the connection it works on, and the test database goes
// last, after the connection to it is closed.
void TestTransferReport::cleanupTestCase()
{
    m_main.reset();
    os::Clock::setFakeNow({});
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

void TestTransferReport::rowFigures_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("issued");

    // 10 received less 3 issued in the delivering warehouse; the other
    // warehouse, the temporary document and the void row do not count. The
    // issued sum takes every document's rows in force.
    QTest::newRow("after the documents") << kRowGoods << QStringLiteral("13700201") << QStringLiteral("7")
                                         << QStringLiteral("5");
    // One day before the issue of 13700112, so only the receipt of 10 counts. The issued sum stays
    // 3 + 2 = 5, because it is not limited by the date.
    QTest::newRow("before the issue") << kRowGoods << QStringLiteral("13700111") << QStringLiteral("10")
                                      << QStringLiteral("5");
    // One day before the first receipt of 13691210: the stock is 0, but the row must still be
    // listed.
    QTest::newRow("before every document")
        << kRowGoods << QStringLiteral("13691209") << QStringLiteral("0") << QStringLiteral("5");
    QTest::newRow("a row naming only a group")
        << kRowGroup << QStringLiteral("13700201") << QStringLiteral("0") << QStringLiteral("0");
}

// Wraps the report's select as a subquery to pick out a single row. The placeholders are filled by
// position, so the select's own parameters must come before the row key.
void TestTransferReport::rowFigures()
{
    QFETCH(QString, row);
    QFETCH(QString, date);
    QFETCH(QString, stock);
    QFETCH(QString, issued);
    const db::stock::Fragment select = warehouse_requests::transferreport::rowsSelect(m_db->main(), date);
    const db::RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT * FROM (%1) x WHERE x.DarkhastHaSN = ?").arg(select.text),
                           select.params + QVariantList{kv(row)});
    // Exactly one row: the several documents behind the figures must neither multiply the request
    // row nor drop it.
    QCOMPARE(rs.rowCount(), 1);
    // A null sum is read as zero, so the row without goods may give either.
    QCOMPARE(Decimal::fromVariantOrZero(rs.value(0, u"Mojoodi")).toString(), stock);
    QCOMPARE(Decimal::fromVariantOrZero(rs.value(0, u"TededTahvil")).toString(), issued);
}

// Each refused case breaks the rule in one way. "700101" has only six digits, while "1370/1/1" has
// the full eight characters and fails only because of its slashes.
void TestTransferReport::rangeGiven_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("given");
    QTest::newRow("both") << QStringLiteral("13700101") << QStringLiteral("13700131") << true;
    QTest::newRow("a short from") << QStringLiteral("700101") << QStringLiteral("13700131") << false;
    QTest::newRow("an empty to") << QStringLiteral("13700101") << QString() << false;
    QTest::newRow("not digits") << QStringLiteral("1370/1/1") << QStringLiteral("13700131") << false;
}

void TestTransferReport::rangeGiven()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, given);
    QCOMPARE(warehouse_requests::transferreport::rangeGiven(from, to), given);
}

// Goes through the form as a user would. The steps build on each other: the refused run leaves the
// end date empty, the next one sets both dates, and the print takes the request that is current at
// that moment.
void TestTransferReport::screen()
{
    // Access rows kept from an earlier sign-in would otherwise stand beside those of user 104.
    mdlUserspj::ClearAccessRows();
    const QString failure = testsupport::loginDemoUser(104); // a procurement expert
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_main = std::make_unique<mdiMain>();
    // Stopped before any events are handled, so the timer cannot act on the window in the middle
    // of the test.
    m_main->tmrFirstForm.stop();
    m_main->GetSystemSN();
    m_main->show();
    testsupport::checkMenuOpensScreen(QStringLiteral("mnuViewRpt"), QStringLiteral("frmViewRpt"),
                                      QStringLiteral("گزارش درخواستهاي انتقال"));
    // A failed check inside the helper returns only from the helper, so the test has to ask for
    // the failure and stop by itself.
    if (QTest::currentTestFailed())
        return;
    // The screen opened by the menu check is used again if it is still open; otherwise it is
    // opened anew through its menu item.
    auto *form = qobject_cast<frmViewRpt *>(ScreenRegistry::openInstance(QStringLiteral("frmViewRpt")));
    if (!form)
        form = qobject_cast<frmViewRpt *>(m_main->OpenScreen(QStringLiteral("mnuViewRpt")));
    QVERIFY(form);
    QVERIFY(!form->dvDarkhast->CommandVisible(rowkit::cmdNew));
    QVERIFY(!form->dvDarkhast->CommandVisible(rowkit::cmdEdit));
    QVERIFY(!form->dvDarkhast->CommandVisible(rowkit::cmdDelete));

    {
        // The scripted answers end with this block, so the clicks that follow run without them.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        form->TDateCtrl->SetValue(QString());
        QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdOk")));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تاريخ وارد نشده است")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("پيام سيستم"));
    }
    form->FDateCtrl->SetValue(QStringLiteral("13700101"));
    form->TDateCtrl->SetValue(QStringLiteral("13700131"));
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    rowkit::Grid *requests = form->dvDarkhast->Grid();
    rowkit::Grid *rows = form->dvDarkhastHa->Grid();
    // The two transfer requests of the dates, by date; not the request from the warehouse.
    QCOMPARE(requests->Rows() - requests->FixedRows(), 2);
    // Counts afresh at each call, because the rows are filled again whenever the current request
    // changes.
    const auto rowCount = [rows] { return rows->Rows() - rows->FixedRows(); };
    // The second request by date is 2.540, which has no rows. Going there first makes the later
    // move to 1.540 a visible change from 0 rows to 2.
    requests->SetRow(requests->FixedRows() + 1);
    // The rows may follow the current request only after some events are handled, so the check is
    // repeated until it holds or times out.
    QTRY_COMPARE(rowCount(), 0);
    QVERIFY(!form->Print()); // nothing to print
    requests->SetRow(requests->FixedRows());
    QTRY_COMPARE(rowCount(), 2);
    // The row count alone could be a coincidence; the request key carried in the rows shows that
    // they belong to 1.540.
    QCOMPARE(
        Key::fromVariantOrZero(form->dvDarkhastHa->FieldValue(QStringLiteral("DarkhastSNHidden"), rows->FixedRows())),
        Key::parse(u"1.540").value());

    reports::rptPrintGrid *print = form->Print();
    QVERIFY(print);
    // The print runs on after Print() returns, so both its end and its pages are awaited, for at
    // most 20 seconds. Only then does lastError() tell the outcome.
    QVERIFY(QTest::qWaitFor([print] { return !print->isRunning() && print->pages(); }, 20000));
    QVERIFY2(print->lastError().isEmpty(), qPrintable(print->lastError()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("transfer.pdf"));
    QString text, error;
    QVERIFY2(testsupport::pdfText(print->Pages(), path, &text, &error), qPrintable(error));
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    // The page text and each wanted text pass through letters(), so the date is found with or
    // without its slashes and the names whatever their letter forms.
    const QString flat = letters(text);
    for (const QString &t : {QStringLiteral("954001"), QStringLiteral("1370/01/10"), m_delivering, m_other,
                             QStringLiteral("انبار تحويل دهنده"), QStringLiteral("95401"), QStringLiteral("موجودي")})
        QVERIFY2(flat.contains(letters(t)), qPrintable(t + QStringLiteral(" in ") + text));
    const QImage page = testsupport::pdfPageImage(path);
    if (page.isNull())
        QSKIP("pdftoppm is not installed");
    QVERIFY(page.width() > page.height()); // A4 landscape
    print->close();
    form->close();
}

QTEST_MAIN(TestTransferReport)
#include "tst_transferreport.moc"
