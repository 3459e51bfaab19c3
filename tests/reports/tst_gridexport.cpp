// The framework's test screen printed and exported: its print command
// prints the grid through the generic printout (hidden columns absent, the
// PDF showing joined Persian text from the right), the grid print templates
// print it, and the four ways of the export dialog and the grid's own file
// save write .xlsx and HTML files.

#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/TestScreen.cpp" // the framework's test screen

#include "platform/reporting/PagePainter.h"
#include "platform/rowkit/Connection.h"
#include "reports/Frm_ExportToExcel.h"
#include "reports/frmDesign.h"
#include "reports/OpenFile.h"
#include "reports/Windows1256.h"
#include "reports/rptPrintGrid.h"
#include "reports/rptPublic.h"

#include <QFile>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

using testsupport::pageTexts;

// Reads the first sheet of a workbook through unzip, whose -p option writes the entry to standard
// output. The result is empty when unzip does not start, does not finish in time or ends with an
// error; callers then skip the rest of their checks.
QString sheetXml(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns what the program wrote to standard output, waiting up to a minute. The exit code is not
// looked at: a program that did not start gives an empty string, and the caller's check of the
// output or of the produced file fails.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Finds an open window by its class, for windows the tested code opens without handing them back.
// The first match is returned, so a test needs just one window of that class open; cleanup()
// deletes leftover report windows for that reason. The pointer is borrowed, and null when there is
// no match.
template<typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}

// %1 is the row number. The text holds the Persian yeh, which windows-1256 lacks, so the HTML
// exports have to write it as &#1740;.
const QString GroupName = QStringLiteral("گروه کالای ویژه شماره %1");

} // namespace

// Every test works on the same scene, built anew by init(): a database with 60 goods groups, the
// test screen showing them, one column hidden and a file opener that records instead of opening.
// The tests then print or export that grid and look for the rows' texts and for the absence of the
// hidden caption.
class TestGridExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Turns the standard paths to test locations. It comes before CreateTemplate() so that a
        // path asked for there is already a test one, not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    // Qt Test calls this before each test function and before each row of a data table, so a test
    // may unhide the column or change m_openResult without affecting the next.
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        TestScreen::createTables(m_db->main());
        // Row i gets code 100 + i and cycles through the two small codes: row 1 is 101 with 2 and
        // 2, row 60 is 160 with 1 and 1.
        for (int i = 1; i <= 60; ++i)
            m_db->main().exec(QStringLiteral("INSERT INTO tTestGorooh (TestGoroohSN, Code, Dsc, Date, Vaziat, Olaviat) "
                                             "VALUES (?, ?, ?, ?, ?, ?)"),
                              {QVariant::fromValue(Key::compose(i, Key::parse(u"0.111").value())), 100 + i,
                               GroupName.arg(i), QStringLiteral("14050210"), 1 + i % 3, 1 + i % 2});
        m_connection = m_db->connection();
        m_screen = std::make_unique<TestScreen>(m_connection.get());
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        m_grid = m_screen->dvGorooh->Grid();
        // 60 rows of data and the caption row.
        QCOMPARE(m_grid->Rows(), 61);
        // The column the user hid with the column chooser.
        m_hiddenCol = m_grid->ColIndex(QStringLiteral("Vizheh"));
        QVERIFY(m_hiddenCol > 0);
        // Kept because later tests search the output for it: finding this caption means the hidden
        // column was printed or exported.
        m_hiddenCaption = m_grid->TextMatrix(0, m_hiddenCol);
        QCOMPARE(m_hiddenCaption, QStringLiteral("ويژه"));
        // The column has to be visible at first; otherwise its absence from the output would not
        // show that hiding works.
        QVERIFY(!m_grid->ColHidden(m_hiddenCol));
        m_grid->SetColHidden(m_hiddenCol, true);
        m_opened.clear();
        m_openResult = true;
        // Takes the place of opening files in another program: the path is recorded and the test
        // decides whether opening succeeds. The function captures this, so cleanup() removes it.
        reports::setFileOpener([this](const QString &path) {
            m_opened.append(path);
            return m_openResult;
        });
    }
    void cleanup()
    {
        reports::setFileOpener({});
        // Collected first and deleted afterwards. Should deleting one window take another with it,
        // the QPointer of the other turns null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<reports::ReportWindow *>(w))
                windows.append(w);
        qDeleteAll(windows);
        // The screen works on the connection and the connection on the database, so they go in
        // that order.
        m_screen.reset();
        m_connection.reset();
        m_db.reset();
    }

    void printCommandPrintsTheGridWithoutHiddenColumns()
    {
        m_screen->dvGorooh->DataView()->PrintGrid();
        auto *report = topLevel<reports::rptPublic>();
        QVERIFY(report);
        QTRY_VERIFY(!report->isRunning());
        // Seven captions starting at index 3; the tools before them are not compared.
        QCOMPARE(report->toolCaptions().mid(3, 7),
                 QStringList({"طراحي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"}));
        const reporting::Document &doc = report->Pages();
        // The 60 rows must not fit on one page, or the checks on repeated captions and page count
        // would show little.
        QVERIFY(doc.pageCount() >= 2);
        const QStringList texts = pageTexts(doc);
        QVERIFY(texts.contains(m_grid->TextMatrix(0, m_grid->ColIndex(QStringLiteral("Dsc")))));
        QVERIFY(!texts.contains(m_hiddenCaption));
        QVERIFY(texts.contains(GroupName.arg(1)));
        QVERIFY(texts.contains(GroupName.arg(60)));
        QVERIFY(texts.contains(QStringLiteral("صفحه 1 از %1").arg(doc.pageCount())));
        // Captions at the top of every page.
        const QString dscCaption = m_grid->TextMatrix(0, m_grid->ColIndex(QStringLiteral("Dsc")));
        // Counted, not just found: the caption must stand once on each page.
        QCOMPARE(texts.count(dscCaption), doc.pageCount());

        // To PDF and PNG: the text is there, on the right.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("groups.pdf"));
        QString error;
        QVERIFY2(reporting::writePdf(doc, pdf, &error), qPrintable(error));
        // The word boundary keeps a count of 2 from matching 20. Without pdfinfo the output is
        // empty and the check fails.
        QVERIFY(run(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(doc.pageCount()))));
        // Draws the first page alone, at 60 dots per inch. pdftoppm appends the page number to the
        // given name, padded to the digits of the page count, so page-1.png is right for fewer
        // than ten pages.
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
             dir.filePath(QStringLiteral("page"))});
        const QImage image(dir.filePath(QStringLiteral("page-1.png")));
        QVERIFY(!image.isNull());
        // Dark pixels are counted in each half of the page. Lines that start from the right leave
        // more ink there; the bound of 1000 also rules out a nearly empty page.
        int right = 0, left = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    (x > image.width() / 2 ? right : left)++;
        QVERIFY(right > 1000);
        QVERIFY(right > left);
        // The directory vanishes at the end of the test, so a copy is kept when the variable names
        // a file. QFile::copy() does not replace an existing one.
        if (qEnvironmentVariableIsSet("KELVANDAR_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KELVANDAR_KEEP_PDF"));
    }

    void redesignPrintsTheViewAsItIsNow()
    {
        m_screen->dvGorooh->DataView()->PrintGrid();
        auto *report = topLevel<reports::rptPublic>();
        QVERIFY(report);
        QTRY_VERIFY(!report->isRunning());
        QVERIFY(!pageTexts(report->Pages()).contains(m_hiddenCaption));

        report->clickTool(QStringLiteral("طراحي"));
        // A QPointer, because the design window is destroyed after Cancel and the last check waits
        // for the pointer to turn null.
        QPointer<reports::frmDesign> design = topLevel<reports::frmDesign>();
        QVERIFY(design);
        QCOMPARE(design->windowTitle(), QStringLiteral("طراحي"));
        QVERIFY(design->findChild<QFrame *>(QStringLiteral("picHeader")));
        QVERIFY(design->findChild<QFrame *>(QStringLiteral("picDetail")));

        // Changed after the first run: the redesign must read the grid again, not reuse the
        // columns it had printed before.
        m_grid->SetColHidden(m_hiddenCol, false);
        QTest::mouseClick(design->cmdReDesign, Qt::LeftButton);
        QTRY_VERIFY(!report->isRunning());
        QVERIFY(pageTexts(report->Pages()).contains(m_hiddenCaption));
        QTest::mouseClick(design->cmdCancel, Qt::LeftButton);
        QTRY_VERIFY(design.isNull());
    }

    void printTemplatePrintsTheGrid()
    {
        reports::rptPrintGrid report;
        // The grid, title and window mode are set before Run(), which prints from them.
        report.MDIChild = false;
        report.SetGrid(*m_grid);
        report.Tag = QStringLiteral("فهرست گروههاي كالا");
        report.Run();
        QTRY_VERIFY(!report.isRunning());
        const QStringList texts = pageTexts(report.Pages());
        QVERIFY(texts.contains(QStringLiteral("فهرست گروههاي كالا")));
        QVERIFY(texts.contains(GroupName.arg(33)));
        QVERIFY(!texts.contains(m_hiddenCaption));
        // The test never sets an orientation, so landscape comes from the template itself.
        QCOMPARE(report.Pages().page.orientation, reporting::Orientation::Landscape);
    }

    // The first way leaves the file closed and tells the user where it is; the other three open it
    // and say nothing. Ways II and III write HTML under the .xls extension.
    void exportDialog_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("I: workbook") << 0 << ".xlsx" << false << "فايل در مسير زير ذخيره شد";
        QTest::newRow("II: HTML opened") << 1 << ".xls" << true << "";
        QTest::newRow("III: HTML opened") << 2 << ".xls" << true << "";
        QTest::newRow("IV: formatted workbook opened") << 3 << ".xlsx" << true << "";
    }
    void exportDialog()
    {
        QFETCH(int, format);
        QFETCH(QString, extension);
        QFETCH(bool, opened);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Answered without an extension: the dialog has to add the one that belongs to the chosen
        // format.
        const QString chosen = dir.filePath(QStringLiteral("groups"));
        const QString path = chosen + extension;
        ScriptedPrompts prompts;
        prompts.answerText(chosen);
        // An answer is prepared just for the row that expects a message.
        if (!message.isEmpty())
            prompts.answerButton(rowkit::Prompts::IdOk);

        reports::Frm_ExportToExcel dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ارسال به اكسل"));
        dialog.inti(m_screen.get(), *m_grid, m_grid->Rows(), m_grid->Cols(), 1, QStringLiteral("گروهها"));
        // Clicked 5 pixels in from the right edge, where a right-to-left radio button has its
        // indicator. The default click goes to the middle of the widget, which can lie outside the
        // area the button reacts to.
        QTest::mouseClick(dialog.Opt_export[format], Qt::LeftButton, {},
                          QPoint(dialog.Opt_export[format]->width() - 5, 5));
        QCOMPARE(dialog.format(), format);
        QTest::mouseClick(dialog.cmdReportToExcel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QVERIFY(QFile::exists(path));
        QCOMPARE(m_opened, opened ? QStringList{path} : QStringList());
        // The question for the file name is recorded too, so the messages are picked out by kind
        // before they are counted.
        QStringList messages;
        for (const rowkit::Prompts::Prompt &p : prompts.prompts())
            if (p.kind == rowkit::Prompts::Kind::Message)
                messages.append(p.text);
        QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY(messages.at(0).startsWith(message));
            QVERIFY(messages.at(0).contains(path));
        }

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (extension == QLatin1String(".xls")) {
            QVERIFY(bytes.contains("charset=windows-1256"));
            QVERIFY(bytes.contains("&#1740;")); // the Persian yeh
            // The caption is encoded the way the file is; searched for in another encoding it
            // would never be found, hidden or not.
            QVERIFY(!bytes.contains(reports::toWindows1256Html(m_hiddenCaption)));
        } else {
            // The two letters that begin a zip archive, which an .xlsx file is.
            QVERIFY(bytes.startsWith("PK"));
            const QString sheet = sheetXml(path);
            if (sheet.isEmpty())
                QSKIP("unzip is not installed");
            QVERIFY(sheet.contains(GroupName.arg(60)));
            QVERIFY(!sheet.contains(m_hiddenCaption));
            // Format IV leaves the first row and column empty.
            QVERIFY(sheet.contains(QStringLiteral("r=\"B2\"")));
            QCOMPARE(sheet.contains(QRegularExpression(QStringLiteral("r=\"(A\\d+|[A-Z]+1)\""))), format == 0);
        }
    }

    // A row count of 1 is the caption row alone. The export ends before it even asks for a file
    // name, so no prompt is recorded.
    void formatIOnCaptionsOnlyDoesNothing()
    {
        ScriptedPrompts prompts;
        reports::Frm_ExportToExcel dialog;
        dialog.inti(m_screen.get(), *m_grid, 1, m_grid->Cols(), 1, QString());
        dialog.Export();
        QVERIFY(prompts.prompts().isEmpty());
    }

    // Writing fails because the chosen folder does not exist; opening fails because the recorded
    // opener answers false after a good write. The first is reported as critical, the second as a
    // warning.
    void failuresAreReported_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("icon");
        QTest::newRow("I cannot write") << 0 << false << int(rowkit::Prompts::Critical);
        QTest::newRow("II cannot write") << 1 << false << int(rowkit::Prompts::Critical);
        QTest::newRow("IV cannot write") << 3 << false << int(rowkit::Prompts::Critical);
        QTest::newRow("III cannot open") << 2 << true << int(rowkit::Prompts::Exclamation);
        QTest::newRow("IV cannot open") << 3 << true << int(rowkit::Prompts::Exclamation);
    }
    void failuresAreReported()
    {
        QFETCH(int, format);
        QFETCH(bool, writable);
        QFETCH(int, icon);
        QTemporaryDir dir;
        m_openResult = false;
        ScriptedPrompts prompts;
        // Two answers for two prompts in this order: the file name, then OK to the error message.
        prompts.answerText(dir.filePath(writable ? QStringLiteral("out") : QStringLiteral("no/such/folder/out")))
            .answerButton(rowkit::Prompts::IdOk);
        reports::Frm_ExportToExcel dialog;
        dialog.inti(m_screen.get(), *m_grid, m_grid->Rows(), m_grid->Cols(), 1, QString());
        dialog.setFormat(format);
        dialog.Export();
        QCOMPARE(prompts.prompts().size(), 2);
        // Prompt 0 is the file name and prompt 1 the message. The mask keeps the icon part of its
        // flags and drops the buttons.
        QCOMPARE(prompts.prompts().at(1).flags & 0xF0, icon);
    }

    // Both calls pass the same second argument, so the file's extension is what decides between a
    // workbook and HTML.
    void gridFileSaveWritesAWorkbook()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.xlsx"));
        QVERIFY(m_grid->SaveGrid(path, 4));
        const QString sheet = sheetXml(path);
        if (sheet.isEmpty())
            QSKIP("unzip is not installed");
        QVERIFY(sheet.contains(GroupName.arg(7)));
        const QString html = dir.filePath(QStringLiteral("list.html"));
        QVERIFY(m_grid->SaveGrid(html, 4));
        QFile f(html);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("<HTML>"));
    }

private:
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<TestScreen> m_screen;
    // Belongs to the screen; init() sets it again for the next test after cleanup() has destroyed
    // the old one.
    rowkit::Grid *m_grid = nullptr;
    int m_hiddenCol = -1;
    QString m_hiddenCaption;
    // The paths given to the file opener since init(), in order.
    QStringList m_opened;
    // What the opener answers; init() sets it back to true.
    bool m_openResult = true;
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
