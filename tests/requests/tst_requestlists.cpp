// The printed request lists over a list screen's own query (the earlier
// requests list, with its bound values), on both engines: lines numbered on
// across pages, columns by name without regard to case and missing ones
// empty, the company line from the settings (empty when it is null), the
// pages as PDF read back with pdftotext and pdftoppm, and the .xlsx export
// of the preview read back.

#include "support/PrintedPages.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"

#include "db/Decimal.h"
#include "platform/reporting/PagePainter.h"
#include "platform/reporting/Renderer.h"
#include "reports/reportsetting.h"
#include "requests/DarkhastOldQuery.h"
#include "requests/prints/dsrDarkhastList.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::TestDb;

namespace {

// Turns a literal such as "12.101" into a bound key value. The text must parse as a key, since
// value() is called without a check.
QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The number of rows inserted, one of which the list leaves out, so the expected count and last
// line number are kRows - 1 = 69. The Excel check spells out "69" and has to change along with
// this.
constexpr int kRows = 70;
const QString kCompany = QStringLiteral("شركت صنايع نمونه");

// Gathers the text of each item on a page as a separate string. Calling contains() on the result
// therefore compares whole items: looking for "69" is not satisfied by "1,069".
QStringList pageTexts(const reporting::Page &page)
{
    QStringList texts;
    for (const reporting::PageItem &i : page.items)
        texts << i.text;
    return texts;
}

} // namespace

// Qt Test calls initTestCase once before the tests and runs each test once per row of its _data
// function. All of them work on the one database in m_db, so data written by one run is still
// there for the next.
class TestRequestLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void listOfTheEarlierRequests_data();
    void listOfTheEarlierRequests();
    void otherDesignersTakeWhatTheQueryHas_data();
    void otherDesignersTakeWhatTheQueryHas();

private:
    // Kept out of the private slots because Qt Test would otherwise run it as a test of its own.
    db::RecordSet earlierRows();
    std::unique_ptr<TestDb> m_db;
};

void TestRequestLists::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Database &d = m_db->main();
    // One request of 70 rows of one goods group, of a department without
    // demo requests: the list of the earlier rows of its first row holds the
    // other 69.
    d.exec(
        QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date, Vaziat)"
                       " VALUES (?, 88880001, 1, ?, ?, '14050110', 4)"),
        {k(u"8801.101"), k(u"1.111"), k(u"4.101")});
    // Row i gets the key 88001.101 to 88070.101, padded to three digits, and the quantity 1000 +
    // i. Quantities of 1001 and up cannot be mistaken for line numbers 1 to 69.
    for (int i = 1; i <= kRows; ++i)
        d.exec(QStringLiteral(
                   "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, Tedad, TedadTasvib)"
                   " VALUES (?, ?, ?, ?, ?, ?)"),
               {QVariant::fromValue(Key::parse(QStringLiteral("88%1.101").arg(i, 3, 10, QLatin1Char('0'))).value()),
                k(u"8801.101"), i, k(u"12.101"), QVariant::fromValue(Decimal::fromWhole(1000 + i)),
                QVariant::fromValue(Decimal::fromWhole(1000 + i))});
}

void TestRequestLists::cleanupTestCase()
{
    m_db.reset();
}

// Queries the rows earlier than the first inserted one. The filter has to keep matching the
// request made in initTestCase: type 1, its department and goods group, and a date of 14050110
// inside the range.
db::RecordSet TestRequestLists::earlierRows()
{
    requests::DarkhastOldFilter filter;
    filter.types = QStringLiteral("1 ,5");
    filter.depID = Key::parse(u"4.101").value();
    filter.tkhadamatSN = Key::parse(u"1.111").value();
    filter.gorooheKalaSN = Key::parse(u"12.101").value();
    // This is the key of the row with i = 1, the one the list leaves out.
    filter.darkhastHaSN = Key::parse(u"88001.101").value();
    filter.fromDate = QStringLiteral("14050101");
    filter.toDate = QStringLiteral("14051229");
    const auto query = requests::darkhastOldQuery(filter);
    return m_db->main().query(query->sql(), query->params());
}

void TestRequestLists::listOfTheEarlierRequests_data()
{
    QTest::addColumn<QVariant>("company");
    QTest::newRow("company named") << QVariant(kCompany);
    // An invalid QVariant is stored as NULL in the setting.
    QTest::newRow("company null") << QVariant();
}

void TestRequestLists::listOfTheEarlierRequests()
{
    QFETCH(QVariant, company);
    db::Database &d = m_db->main();
    // The database outlives each data row, so the setting of the previous run is removed before
    // the new one is inserted.
    d.exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'ReportCompName'"));
    d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('ReportCompName', ?)"),
           {company});

    const db::RecordSet rows = earlierRows();
    QCOMPARE(rows.rowCount(), kRows - 1);
    const reporting::Document doc =
        reporting::Renderer::render(requests::dsrDarkhastList(&d, QStringLiteral("زهرا محمدي")), rows);
    // The numbering checks below compare the first page with the last, which only means something
    // with more than one page.
    QVERIFY(doc.pageCount() > 1);
    QCOMPARE(doc.page.orientation, reporting::Orientation::Landscape);
    // "Sharh", "DepName", "SumSef" and "Tozih" are not in this query.
    QVERIFY(doc.unknownColumns.contains(QStringLiteral("SumSef"), Qt::CaseInsensitive));

    // Every page has the title, the user and the company line; the lines
    // run 1 .. 69 over the pages.
    QStringList all;
    for (const reporting::Page &p : doc.pages) {
        const QStringList texts = pageTexts(p);
        QVERIFY(texts.contains(QStringLiteral("ليست درخواستهاي خريد")));
        QVERIFY(texts.contains(QStringLiteral("زهرا محمدي")));
        // Checks both ways: the company line must be on each page when named and on none when the
        // setting is null.
        QCOMPARE(texts.contains(kCompany), company.isValid());
        all += texts;
    }
    for (int n = 1; n < kRows; ++n)
        QVERIFY2(all.contains(QString::number(n)), qPrintable(QString::number(n)));
    // 69 must be missing from the first page and present on the last, which fails if numbering
    // starts again on each page.
    QVERIFY(!pageTexts(doc.pages.first()).contains(QString::number(kRows - 1)));
    QVERIFY(pageTexts(doc.pages.last()).contains(QString::number(kRows - 1)));
    // Quantities in the number rule of reports.
    QVERIFY(all.contains(QStringLiteral("1,002")));

    // Deletes the PDF and the workbook when the function is left, including the early return of a
    // failed check.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QString error;
    QVERIFY2(reporting::writePdf(doc, pdf, &error), qPrintable(error));
    // The PDF is always written, but its text is read back only where pdftotext is installed. "-l
    // 1" stops after the first page and "-" sends the text to standard output.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString first = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(first.contains(QStringLiteral("88880001")));
        QVERIFY(first.contains(QStringLiteral("1,002")));
    }
    const QImage page = testsupport::pdfPageImage(pdf, 1, 30);
    // Without pdftoppm the image is not checked, so a missing tool does not fail the test.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > page.height()); // landscape
    }

    // The preview's Excel export, read back.
    const QString xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    QVERIFY2(reportsetting::WriteExcel(doc, xlsx, &error), qPrintable(error));
    const QList<QStringList> sheet = testsupport::xlsxRows(xlsx);
    QVERIFY(!sheet.isEmpty());
    bool numbered = false;
    // Both values must be in the same sheet row, which ties line number 69 to its request number.
    for (const QStringList &r : sheet)
        numbered = numbered || (r.contains(QStringLiteral("69")) && r.contains(QStringLiteral("88880001")));
    QVERIFY(numbered);
}

void TestRequestLists::otherDesignersTakeWhatTheQueryHas_data()
{
    // Qt Test converts plain string literals from UTF-8 for a QString column, so the Persian
    // titles need no wrapping.
    QTest::addColumn<QString>("designer");
    QTest::addColumn<QString>("title");
    QTest::newRow("per goods") << "dsrDarkhastList1"
                               << "ليست درخواستهاي خريد";
    QTest::newRow("purchase status") << "dsrDarkhastList_Kharid"
                                     << "ليست وضعيت درخواستهاي خريد";
}

void TestRequestLists::otherDesignersTakeWhatTheQueryHas()
{
    QFETCH(QString, designer);
    QFETCH(QString, title);
    // Columns named in another case still bind: "depname", "KALADSC".
    const db::RecordSet rows = m_db->main().query(QStringLiteral(
        "SELECT 'واحد تداركات' AS depname, 'گرانول' AS KALADSC, 'تصويب شده' AS Vaziyat, 12 AS DarkhastTedad"));
    db::Database &d = m_db->main();
    // Any name other than "dsrDarkhastList1" selects the purchase status layout, so a third data
    // row would need its own branch here and in the checks below.
    const reporting::Layout layout = designer == u"dsrDarkhastList1" ? requests::dsrDarkhastList1(&d, QString())
                                                                     : requests::dsrDarkhastList_Kharid(&d, QString());
    const reporting::Document doc = reporting::Renderer::render(layout, rows);
    QCOMPARE(doc.pageCount(), 1);
    const QStringList texts = pageTexts(doc.pages.first());
    QVERIFY(texts.contains(title));
    // The single row of the query is numbered 1.
    QVERIFY(texts.contains(QStringLiteral("1")));
    // Each layout is checked for values it prints from the query: goods and quantity for the one,
    // department and status for the other.
    if (designer == u"dsrDarkhastList1") {
        QVERIFY(texts.contains(QStringLiteral("گرانول")));
        QVERIFY(texts.contains(QStringLiteral("12")));
    } else {
        QVERIFY(texts.contains(QStringLiteral("واحد تداركات")));
        QVERIFY(texts.contains(QStringLiteral("تصويب شده")));
    }
}

// Painting text needs the fonts of a GUI application object, which QTEST_GUILESS_MAIN would not
// create.
QTEST_MAIN(TestRequestLists)
#include "tst_requestlists.moc"
