// Report windows: the number rule of report fields, the shared set-up (a
// list's asks no paper), the toolbar's answers, and the exports of the
// pages to PDF, Excel, RTF and text (and what happens when one cannot be
// written).

#include "support/ScriptedPrompts.h"

#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include "platform/reporting/ReportViewer.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace reports;
using testsupport::ScriptedPrompts;

namespace {

// Builds the two-column list report that the windows of these tests are opened on. The detail
// fields are bound by name, so "Kala" and "Tedad" must stay equal to the column names goods()
// creates. ranWindow() joins the two and runs the report to its end; tests of a running, shown or
// unrun window build their own. The heading text is also checked, as the window title in
// titleWithoutATag().
reporting::Layout listLayout()
{
    reporting::LayoutBuilder b(QStringLiteral("dsrList"));
    b.paper(reporting::PageSetup::A4).margins(600);
    b.pageHeader(400).label(QStringLiteral("lblTitle"), {0, 0, 5000, 400}, QStringLiteral("فهرست كالاهاي انبار"));
    auto d = b.detail(300);
    d.field(QStringLiteral("txtKala"), {0, 0, 5000, 300}, QStringLiteral("Kala"));
    // The number format belongs to the layout, not the data: the text export shows 1002 as 1,002,
    // while the Excel sheet still holds the bare number.
    d.field(QStringLiteral("txtTedad"), {5000, 0, 2000, 300}, QStringLiteral("Tedad"))
        .format(reporting::FieldFormat::numberField());
    return b.build();
}

// Row i, counted from zero, is named i + 1 and holds 1000 + i, so item 2 has 1001 and item 3 has
// 1002. exports() looks for exactly these pairs.
db::RecordSet goods(int count)
{
    db::RecordSet rs({QStringLiteral("Kala"), QStringLiteral("Tedad")});
    for (int i = 0; i < count; ++i)
        rs.appendRow({QStringLiteral("كالاي %1").arg(i + 1), 1000 + i});
    return rs;
}

// A window that ran its report to the end.
std::unique_ptr<ReportWindow> ranWindow(int rows = 3)
{
    auto w = std::make_unique<ReportWindow>(listLayout());
    // Set before SetupReport, as in the other tests, so that the set-up already sees a window
    // outside a document area.
    w->MDIChild = false;
    reportsetting::SetupReport(*w, 0);
    w->DataControl1.recordset = goods(rows);
    w->Run();
    // Run() can return while the report is still being made, as stopEndsARunningReport() shows, so
    // events are processed until it ends. Callers can then read Pages() at once.
    while (w->isRunning())
        QCoreApplication::processEvents();
    return w;
}

// With -p, unzip writes the member to standard output, so nothing is unpacked to disk. The result
// is empty when the program cannot start, does not finish within the default wait, or exits with
// an error.
QString unzipped(const QString &archive, const QString &member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one that has a _data partner once per
// row. The class keeps no fields; every test builds its own windows and prompts, so none depends
// on another having run.
class TestReportSetting : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the rule: thousands are grouped, at most three decimals are kept, and trailing
    // zeros go together with a bare decimal point. A missing or empty value counts as zero, and
    // text that is no number passes through unchanged.
    void formatNumberField_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QVariant(1234567) << "1,234,567";
        QTest::newRow("half") << QVariant(0.5) << "0.5";
        QTest::newRow("rounded to three places") << QVariant(1234.5678) << "1,234.568";
        QTest::newRow("zero") << QVariant(0) << "0";
        QTest::newRow("negative below one") << QVariant(-0.25) << "-0.25";
        QTest::newRow("negative fraction beyond minus one") << QVariant(-1234.5) << "-1,234.5";
        QTest::newRow("no value") << QVariant() << "0";
        QTest::newRow("empty text") << QVariant(QString()) << "0";
        QTest::newRow("numeric text of a NUMERIC column") << QVariant(QStringLiteral("1200.2500")) << "1,200.25";
        QTest::newRow("whole double") << QVariant(1200.0) << "1,200";
        // Rounded to three places this is 0.000, which must come out as a plain 0.
        QTest::newRow("tiny fraction shows as zero") << QVariant(0.0001) << "0";
        QTest::newRow("text that is no number") << QVariant(QStringLiteral("نامشخص")) << "نامشخص";
    }
    void formatNumberField()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        reporting::BandItem field;
        field.value = value;
        // A text no row expects, so a formatter that leaves the field untouched fails in every
        // row, including the one whose value is no number.
        field.text = QStringLiteral("before");
        reportsetting::FormatNumberField(field);
        QCOMPARE(field.text, expected);
    }

    void formatNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "1200"
                               << "1,200";
        // The commas must be dropped before the text is read as a number, so formatting a field
        // twice gives the same result.
        QTest::newRow("already grouped") << "1,234,567"
                                         << "1,234,567";
        QTest::newRow("fraction below one") << "0.25"
                                            << "0.25";
        QTest::newRow("fraction") << "1234.5678"
                                  << "1,234.568";
        // Persian digits are read as a number, and the result is written with Latin digits.
        QTest::newRow("Persian digits") << "۱۲۰۰"
                                        << "1,200";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("blank") << "  "
                               << "0";
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("no number") << "ندارد"
                                   << "ندارد";
    }
    // Only the text is filled and the value stays unset, so the result has to come from the text;
    // FormatNumberField works from the value instead.
    void formatNumberText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        reporting::BandItem field;
        field.text = text;
        reportsetting::FormatNumberText(field);
        QCOMPARE(field.text, expected);
    }

    // The captions checked first are the short names that exports() clicks by; the texts on the
    // buttons may be longer. At 15 twips to the pixel, the expected position of 15, 600 twips is
    // the point 1, 40.
    void setupAddsTheToolsAndNames()
    {
        ReportWindow w(listLayout());
        w.MDIChild = false;
        reportsetting::SetupReport(w, 0);
        QCOMPARE(w.toolCaptions(),
                 QStringList({"چاپ", "قبلي", "بعدي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"}));
        // What the toolbar shows reads in Persian: the export tools too.
        QStringList shown;
        for (QAction *a : w.Toolbar()->actions())
            if (!a->isSeparator() && !a->text().isEmpty())
                shown << a->text();
        QCOMPARE(shown,
                 QStringList({"چاپ", "قبلي", "بعدي", "ذخيره PDF", "ذخيره RTF", "ارسال به Excel", "ذخيره متني", "توقف",
                              "بازگشت"}));
        QCOMPARE(w.documentName, QStringLiteral("سيستم كلوندار"));
        QCOMPARE(w.Zoom, -1);
        // Not in a document area: placed at 15, 600 twips.
        QCOMPARE(w.pos(), QPoint(1, 40));
    }

    // The paper of a list is chosen in the print dialog, never typed as a
    // code beforehand.
    void listSetupAsksNothing()
    {
        // No answer is queued, and the list of prompts must still be empty after the set-up.
        ScriptedPrompts prompts;
        ReportWindow w(listLayout());
        w.MDIChild = false;
        // Chosen before the set-up, to prove that SetupReport leaves the printer's paper as it
        // was.
        w.Printer().paperSize = 8;
        reportsetting::SetupReport(w, 1);
        QCOMPARE(w.Printer().paperSize, 8);
        QVERIFY(prompts.prompts().isEmpty());
    }

    void exports_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("extension");
        QTest::newRow("PDF") << "PDF"
                             << ".pdf";
        QTest::newRow("Excel") << "Excel"
                               << ".xlsx";
        QTest::newRow("RTF") << "RTF"
                             << ".rtf";
        QTest::newRow("Text") << "Text"
                              << ".txt";
    }
    void exports()
    {
        QFETCH(QString, tool);
        QFETCH(QString, extension);
        auto w = ranWindow();
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("report")); // the extension is added
        ScriptedPrompts prompts;
        // Answers are queued before the click, in the order they are used: the file name for the
        // save dialog, then OK for the closing message.
        prompts.answerText(chosen).answerButton(rowkit::Prompts::IdOk);
        w->clickTool(tool);
        QCOMPARE(prompts.prompts().size(), 2);
        QCOMPARE(prompts.prompts().at(0).kind, rowkit::Prompts::Kind::SaveFile);
        QVERIFY(prompts.prompts().at(0).filter.contains(u'*' + extension));
        const QString path = chosen + extension;
        // The finished export says where the file is.
        QCOMPARE(prompts.prompts().at(1).title, tool);
        QVERIFY(prompts.prompts().at(1).text.contains(path));
        QVERIFY(QFile::exists(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (tool == QLatin1String("PDF")) {
            QVERIFY(bytes.startsWith("%PDF"));
        } else if (tool == QLatin1String("Excel")) {
            // An .xlsx workbook is a zip archive, and those begin with the letters PK.
            QVERIFY(bytes.startsWith("PK"));
            const QString sheet = unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml"));
            // Skips only the Excel row; the other formats are still checked.
            if (sheet.isEmpty())
                QSKIP("unzip is not installed");
            QVERIFY(sheet.contains(QStringLiteral("rightToLeft=\"1\"")));
            QVERIFY(sheet.contains(QStringLiteral("كالاي 2")));
            QVERIFY(sheet.contains(QStringLiteral("<v>1001</v>"))); // a number, not text
        } else if (tool == QLatin1String("RTF")) {
            QVERIFY(bytes.startsWith("{\\rtf1"));
            // The RTF control word for a right-to-left paragraph.
            QVERIFY(bytes.contains("\\rtlpar"));
        } else {
            // The UTF-8 byte order mark, by which programs recognise the encoding of the Persian
            // text.
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            const QString text = QString::fromUtf8(bytes);
            // A tab parts the columns, and the number is written as the report shows it: the third
            // row holds 1000 + 2, so 1,002.
            QVERIFY(text.contains(QStringLiteral("كالاي 3\t1,002")));
        }
    }

    // A cancelled export returns false and stops after the save dialog; the single prompt shows
    // that no message follows.
    void cancelledDialogWritesNothing()
    {
        auto w = ranWindow();
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        prompts.answerCancel();
        QVERIFY(!reportsetting::ExportPDF(*w));
        QCOMPARE(prompts.prompts().size(), 1);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void unwritableFileIsReported_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("PDF") << "PDF";
        QTest::newRow("Excel") << "Excel";
        QTest::newRow("RTF") << "RTF";
        QTest::newRow("Text") << "Text";
    }
    void unwritableFileIsReported()
    {
        QFETCH(QString, tool);
        auto w = ranWindow();
        QTemporaryDir dir;
        // The folders do not exist, so the file cannot be created, whatever the format.
        const QString path = dir.filePath(QStringLiteral("no/such/folder/report.out"));
        ScriptedPrompts prompts;
        prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
        w->clickTool(tool);
        QCOMPARE(prompts.prompts().size(), 2);
        const rowkit::Prompts::Prompt &message = prompts.prompts().at(1);
        QCOMPARE(message.kind, rowkit::Prompts::Kind::Message);
        // The mask keeps bits 4 to 7 of the flags, so any bits outside them do not disturb the
        // comparison with Critical.
        QCOMPARE(message.flags & 0xF0, int(rowkit::Prompts::Critical));
        QVERIFY(message.text.contains(path));
    }

    void pageFileSavesAndLoads()
    {
        // Enough rows for more than one page, so the comparison at the end covers a later page and
        // not just the first.
        auto w = ranWindow(120);
        const int pages = w->Pages().pageCount();
        QVERIFY(pages > 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.rdf"));
        ScriptedPrompts prompts;
        prompts.answerText(path);
        w->clickTool(QStringLiteral("ذخيره"));
        QVERIFY(QFile::exists(path));

        // This window gets no records and is never run, so its pages can only come from the loaded
        // file.
        ReportWindow other(listLayout());
        other.MDIChild = false;
        prompts.answerText(path);
        QVERIFY(reportsetting::LoadLayout(other));
        QCOMPARE(other.Pages().pageCount(), pages);
        QCOMPARE(other.Pages().pages.last().items, w->Pages().pages.last().items);
    }

    void stopEndsARunningReport()
    {
        ReportWindow w(listLayout());
        w.MDIChild = false;
        reportsetting::SetupReport(w, 0);
        // So many rows that the report is still running when Run() returns; the stop is clicked
        // before the test processes any events itself.
        w.DataControl1.recordset = goods(5000);
        w.Run();
        QVERIFY(w.isRunning());
        w.clickTool(QStringLiteral("توقف"));
        QVERIFY(!w.isRunning());
        QVERIFY(w.Pages().stopped);
        // Stopping marks the pages as stopped but keeps those already made.
        QVERIFY(w.Pages().pageCount() >= 1);
    }

    // A window its opener gives no title is called by the report's heading
    // (or "print preview"), never by the layout's name.
    void titleWithoutATag_data()
    {
        QTest::addColumn<bool>("heading");
        QTest::addColumn<QString>("title");
        QTest::newRow("heading") << true << QStringLiteral("فهرست كالاهاي انبار");
        QTest::newRow("no heading") << false << QStringLiteral("پيش نمايش چاپ");
    }
    void titleWithoutATag()
    {
        QFETCH(bool, heading);
        reporting::Layout layout = listLayout();
        // Without its only label the page header offers no heading, which leads to the fallback
        // title.
        if (!heading)
            layout.pageHeader.controls.clear();
        QPointer<ReportWindow> w = new ReportWindow(layout);
        w->MDIChild = false;
        reportsetting::SetupReport(*w, 0);
        w->DataControl1.recordset = goods(1);
        w->Show();
        QTRY_VERIFY(!w->isRunning());
        QTEST(w->windowTitle(), "title");
        w->close();
    }

    void backClosesTheWindow()
    {
        // The window deletes itself once closed, so it is made with new, and the QPointer turns
        // null when it is gone. The last check retries because the deletion may wait for the event
        // loop.
        QPointer<ReportWindow> w = new ReportWindow(listLayout());
        w->MDIChild = false;
        reportsetting::SetupReport(*w, 0);
        w->DataControl1.recordset = goods(2);
        w->Show();
        QTRY_VERIFY(!w->isRunning());
        w->clickTool(QStringLiteral("بازگشت"));
        QTRY_VERIFY(w.isNull());
    }

    // Pages count from zero. With at least three of them, one step forward lands on a middle page;
    // the second step back is made on page 0 and must stay there.
    void pagesAreNavigated()
    {
        auto w = ranWindow(200);
        w->resize(800, 600);
        const int pages = w->Pages().pageCount();
        QVERIFY(pages >= 3);
        QCOMPARE(w->viewer()->currentPage(), 0);
        w->clickTool(QStringLiteral("بعدي"));
        QCOMPARE(w->viewer()->currentPage(), 1);
        w->clickTool(QStringLiteral("قبلي"));
        w->clickTool(QStringLiteral("قبلي"));
        QCOMPARE(w->viewer()->currentPage(), 0);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestReportSetting)
#include "tst_reportsetting.moc"
