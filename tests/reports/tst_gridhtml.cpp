// Grids saved as HTML (windows-1256, merged cells, empty cells, alignment of
// numeric texts, colours), the text helpers of the writer, the columns the
// grid print templates print, and a grid written as a workbook.

#include "reports/GridPrint.h"
#include "reports/GridSource.h"
#include "reports/GridXlsx.h"
#include "reports/MdlFlexGridHtml.h"
#include "reports/Windows1256.h"
#include "reports/mdlKelvandarReports.h"
#include "reports/rptMSFlexTemplate.h"
#include "reports/rptPublic.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"

#include "framework/Globals.h"
#include "platform/reporting/PagePainter.h"
#include "reports/GridPrintWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;
using namespace MdlFlexGridHtml;
using testsupport::pageTexts;

namespace {

// A grid held in tables, as the tests set it up.
class TableGrid : public GridSource {
public:
    // Includes the fixed rows. The number of columns is taken from the first row, so the other
    // rows must be as long.
    QList<QStringList> cells; // [row][col]
    // May be shorter than the row: a column without a key has an empty one.
    QStringList keys;
    QList<int> widths; // twips; 1440 when not given
    QSet<int> hiddenCols;
    QSet<int> hiddenRows;
    QHash<int, int> alignments; // col -> flex alignment
    QHash<int, int> types;      // col -> data type
    QList<Range> merges;
    // The point is x = column, y = row, the reverse of the (row, column) order of the methods.
    QHash<QPoint, CellStyle> styles; // (col, row)
    // One caption row unless a test says otherwise; tests that check plain cells alone set it to
    // 0.
    int fixed = 1;
    int fixedColumns = 0;

    int rows() const override { return int(cells.size()); }
    int cols() const override { return cells.isEmpty() ? 0 : int(cells.first().size()); }
    int fixedRows() const override { return fixed; }
    int fixedCols() const override { return fixedColumns; }
    QString text(int r, int c) const override { return cells.at(r).at(c); }
    QString colKey(int c) const override { return keys.value(c); }
    bool colHidden(int c) const override { return hiddenCols.contains(c); }
    int colWidth(int c) const override { return widths.value(c, 1440); }
    bool rowHidden(int r) const override { return hiddenRows.contains(r); }
    // Without an entry the alignment is 9, which leaves it to the text: cells() expects 1,250.75
    // on the right and a word without an ALIGN.
    int colAlignment(int c) const override { return alignments.value(c, 9); }
    // Columns are of type 8 unless set. Type 11 is the boolean one, written as Y in
    // emptyHiddenAndBooleanCells().
    int colDataType(int c) const override { return types.value(c, 8); }
    // The bounds are inclusive. A cell outside the merges is a range of its own, so the caller can
    // treat single and merged cells alike: with {0, 0, 2, 1}, cell (2, 1) gives that range and
    // cell (2, 2) gives {2, 2, 2, 2}.
    Range mergedRange(int r, int c) const override
    {
        for (const Range &m : merges)
            if (r >= m.row1 && r <= m.row2 && c >= m.col1 && c <= m.col2)
                return m;
        return {r, c, r, c};
    }
    CellStyle cellStyle(int r, int c) const override { return styles.value(QPoint(c, r)); }
    QString fontName() const override { return QStringLiteral("Tahoma"); }
    QColor backColor() const override { return Qt::white; }
    QColor gridColor() const override { return QColor(192, 192, 192); }
};

// The <TD ...> lines of the page, in order.
QStringList cellLines(const QString &html)
{
    QStringList out;
    // Relies on the writer putting a cell on a line of its own. Hidden cells and those covered by
    // a merge leave no line, so an index into the result counts written cells, not grid positions.
    for (const QString &line : html.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("<TD")))
            out.append(line);
    return out;
}

// A caption row and two rows of goods. The widths 1000, 3000 and 1000 make 20, 60 and 20 percent,
// which cells() expects in the markup.
TableGrid goodsGrid()
{
    TableGrid g;
    g.cells = {{QStringLiteral("كد"), QStringLiteral("شرح كالا"), QStringLiteral("مقدار")},
               {QStringLiteral("101"), QStringLiteral("ميلگرد"), QStringLiteral("1,250.75")},
               {QStringLiteral("102"), QStringLiteral("سيمان"), QStringLiteral("-12.5")}};
    g.widths = {1000, 3000, 1000};
    return g;
}

// The report control of a view that is not there: a table name and a grid.
class FakeControl : public ReportControl {
public:
    FakeControl(QString table, TableGrid grid) : m_table(std::move(table)), m_grid(std::move(grid)) {}
    QString TableName() const override { return m_table; }
    // A new copy for each call, since the report takes ownership of what it gets; m_grid itself
    // stays as it was built.
    std::unique_ptr<GridSource> grid() const override { return std::make_unique<TableGrid>(m_grid); }
    // Counts instead of opening a form, so that a test can tell that the design tool reached the
    // control.
    void ShowDesignForm() override { ++designs; }
    void Restart() override {}
    int designs = 0;

private:
    QString m_table;
    TableGrid m_grid;
};

} // namespace

// Works on grids held in memory, without a database. The small text helpers come first, then the
// whole HTML page, the choice and scaling of printed columns, the print-out windows and last the
// workbook. A slot ending in _data fills the table for the slot of the same name, which runs once
// per row.
class TestGridHtml : public QObject {
    Q_OBJECT

private slots:
    void htmlEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The ampersand has to be replaced before the angle brackets; the other way round &lt;
        // would turn into &amp;lt;.
        QTest::newRow("markup") << "A&B<C>"
                                << "A&amp;B&lt;C&gt;";
        QTest::newRow("ampersands only once") << "&&"
                                              << "&amp;&amp;";
        // An empty text becomes a non-breaking space, so the cell of an empty value is not left
        // without content.
        QTest::newRow("empty") << ""
                               << "&nbsp;";
        // Letters pass unchanged here: fitting them to the code page is the later work of
        // toWindows1256Html().
        QTest::newRow("Persian") << "آب و برق"
                                 << "آب و برق";
    }
    void htmlEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(HtmlEncode(text), expected);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        // The search must go on behind the inserted text. Looking at &amp; again would find its
        // ampersand and never come to an end.
        QTest::newRow("replacement holds the text") << "a&b&c"
                                                    << "&"
                                                    << "&amp;"
                                                    << "a&amp;b&amp;c";
        // An empty search text matches everywhere, so it has to leave the text alone.
        QTest::newRow("empty find") << "abc"
                                    << ""
                                    << "x"
                                    << "abc";
        // Matches are taken from the left and do not overlap: the first two letters become b and
        // the third stays.
        QTest::newRow("overlapping") << "aaa"
                                     << "aa"
                                     << "b"
                                     << "ba";
        QTest::newRow("to nothing") << "1,234,5"
                                    << ","
                                    << ""
                                    << "12345";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        // Works in place on the fetched copy of the text.
        ReplaceAll(text, find, replacement);
        QCOMPARE(text, expected);
    }

    void isNumericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("grouped with fraction") << "1,250.75" << true;
        // A minus sign is not accepted, so negative numbers get no right alignment in the HTML;
        // cells() expects the same for -12.5.
        QTest::newRow("negative") << "-12.5" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        // Empty counts as numeric, which is why an empty cell is written with ALIGN=RIGHT.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks around") << "  42 " << true;
        QTest::newRow("date") << "1405/09/22" << false;
        // Digits outside ASCII do not count, although QChar::isDigit() would take them.
        QTest::newRow("Persian digits") << "۱۲" << false;
        QTest::newRow("text") << "كالا" << false;
    }
    void isNumericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumericText(text), numeric);
    }

    void colorToHtml_data()
    {
        QTest::addColumn<quint32>("windows");
        QTest::addColumn<QString>("expected");
        // A Windows colour keeps red in its lowest byte, while HTML writes red first.
        QTest::newRow("red") << quint32(0x0000FF) << "\"#FF0000\"";
        // From the top byte down 80 is blue, 40 green and 20 red, so the HTML order gives 204080.
        QTest::newRow("blue-green order") << quint32(0x804020) << "\"#204080\"";
        QTest::newRow("black") << quint32(0) << "\"#000000\"";
        const QColor face = QApplication::palette().color(QPalette::Button);
        // The high bit marks a system colour, and the low part, 0x0F, is the button face. The
        // expected value comes from the running palette, as it differs between styles.
        QTest::newRow("button face") << quint32(0x8000000F) << ColorToHtml(face);
    }
    void colorToHtml()
    {
        QFETCH(quint32, windows);
        QFETCH(QString, expected);
        QCOMPARE(ColorToHtml(windows), expected);
    }

    // A character of the code page becomes one byte, another one a decimal reference. The sources
    // use both the Arabic and the Persian forms of yeh and kaf, and they part here: the Arabic yeh
    // has a byte, the Persian one has not.
    void windows1256_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << "A<1>" << QByteArray("A<1>");
        QTest::newRow("Arabic yeh and kaf") << "يك" << QByteArray("\xED\xDF");
        QTest::newRow("Persian letters of the code page") << "پچژگ" << QByteArray("\x81\x8D\x8E\x90");
        QTest::newRow("Persian kaf") << "ک" << QByteArray("\x98");
        // U+06CC is 1740 in decimal.
        QTest::newRow("Persian yeh is outside") << "ی" << QByteArray("&#1740;");
        QTest::newRow("Persian digit is outside") << "۱" << QByteArray("&#1777;");
        QTest::newRow("embedding mark") << QString(QChar(0x202B)) << QByteArray("&#8235;");
        // Unlike the embedding mark above, this invisible character has a place in the code page.
        QTest::newRow("zero-width non-joiner") << QString(QChar(0x200C)) << QByteArray("\x9D");
        // Two UTF-16 units must give one reference for the whole character, 0x1F600 = 128512, and
        // not one for each surrogate.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U0001F600") << QByteArray("&#128512;");
    }
    void windows1256()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWindows1256Html(text), bytes);
    }

    void pageHeadAndTable()
    {
        const TableGrid g = goodsGrid();
        const QString html = GridHtml(g);
        // Compared exactly up to the table's WIDTH; its value is left out of the comparison.
        QVERIFY(html.startsWith(QStringLiteral(
            "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1256\">\r\n"
            "<META NAME=\"Generator\" CONTENT=\"VSFlexGrid Pro\">\r\n<TITLE>VSFlexGrid Pro</TITLE>\r\n</HEAD>\r\n"
            "<BODY dir = rtl>\r\n\r\n\r\n<FONT FACE=\"Tahoma\" SIZE=1>\r\n"
            "<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER BGCOLOR=\"#FFFFFF\" BORDERCOLOR=\"#C0C0C0\" WIDTH=")));
        QVERIFY(html.endsWith(QStringLiteral("</TABLE>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n")));
        // The caption row and two rows of data.
        QCOMPARE(html.count(QStringLiteral("<TR>")), 3);
    }

    void cells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("line");
        // Built from the palette with the same function, so the expected text follows the style
        // the test runs under.
        const QString fixedBack = ColorToHtml(QApplication::palette().color(QPalette::Button));
        const QString fixedFore = ColorToHtml(QApplication::palette().color(QPalette::ButtonText));
        QTest::newRow("caption cell: fixed colours")
            << 0 << 0
            << QStringLiteral("<TD WIDTH=\"20%\" BGCOLOR=%1 BORDERCOLOR=\"#808080\"><FONT COLOR=%2>كد</FONT></TD>")
                   .arg(fixedBack, fixedFore);
        QTest::newRow("numeric text is right-aligned") << 1 << 2 << "<TD WIDTH=\"20%\" ALIGN=RIGHT>1,250.75</TD>";
        QTest::newRow("negative number is not") << 2 << 2 << "<TD WIDTH=\"20%\">-12.5</TD>";
        QTest::newRow("text is not") << 1 << 1 << "<TD WIDTH=\"60%\">ميلگرد</TD>";
    }
    void cells()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, line);
        const TableGrid g = goodsGrid();
        const QStringList lines = cellLines(GridHtml(g));
        QCOMPARE(lines.at(row * 3 + col), line);
    }

    void mergedCellsSpanAndTheCoveredCellsGo()
    {
        TableGrid g;
        // Without fixed rows the first row is written as plain cells, without the caption colours.
        g.fixed = 0;
        g.cells = {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}, {"j", "k", "l"}};
        g.merges = {{0, 0, 2, 1}}; // two columns, three rows
        const QStringList lines = cellLines(GridHtml(g));
        // The merge covers 2 x 3 = 6 cells and is written as one, so five of the twelve lines are
        // gone.
        QCOMPARE(lines.size(), 12 - 5);
        QVERIFY(lines.at(0).contains(QLatin1String(" COLSPAN=2 ROWSPAN=3>")));
        // Two of three equal columns, rounded to whole percent.
        QVERIFY(lines.at(0).startsWith(QLatin1String("<TD WIDTH=\"67%\"")));
        QVERIFY(lines.at(0).endsWith(QLatin1String(">a</TD>")));
        // In the three rows of the merge the third column is what remains: c, f and i follow a
        // directly, and j opens the first row below.
        QVERIFY(lines.at(1).endsWith(QLatin1String(">c</TD>")));
        QVERIFY(lines.at(2).endsWith(QLatin1String(">f</TD>")));
        QVERIFY(lines.at(3).endsWith(QLatin1String(">i</TD>")));
        QVERIFY(lines.at(4).endsWith(QLatin1String(">j</TD>")));
    }

    void emptyHiddenAndBooleanCells()
    {
        TableGrid g;
        g.cells = {{"نام", "كليد", "فعال"}, {"", "7", "1"}, {"x", "8", "0"}, {"y", "9", "-1"}};
        // Column 1 and row 2 drop out. The remaining lines are 0 and 1 for the captions, 2 and 3
        // for the row with the empty name, 4 and 5 for the last row.
        g.hiddenCols = {1};
        g.hiddenRows = {2};
        g.types = {{2, 11}};
        const QStringList lines = cellLines(GridHtml(g));
        QCOMPARE(lines.size(), 6);                                                // three shown rows, two shown columns
        QVERIFY(lines.at(2).endsWith(QLatin1String(" ALIGN=RIGHT>&nbsp;</TD>"))); // empty counts as numeric
        QVERIFY(lines.at(3).endsWith(QLatin1String(" ALIGN=CENTER>Y</TD>")));
        // -1 is true as well as 1.
        QVERIFY(lines.at(5).endsWith(QLatin1String(" ALIGN=CENTER>Y</TD>")));
        QVERIFY(!GridHtml(g).contains(QLatin1String(">x<")));
    }

    void alignmentsAndStyles()
    {
        TableGrid g;
        g.fixed = 0;
        g.cells = {{"a", "b", "c", "d"}};
        // Left and vertically centred are the defaults and write no attribute. So 0 gives just
        // VALIGN=TOP, 4 just ALIGN=CENTER, 7 just ALIGN=RIGHT, and 8 both ALIGN=RIGHT and
        // VALIGN=BOTTOM.
        g.alignments = {{0, 0}, {1, 4}, {2, 8}, {3, 7}};
        g.styles.insert(QPoint(3, 0),
                        {QColor(255, 255, 0), QColor(255, 0, 0), QStringLiteral("Arial"), true, true, true});
        const QStringList lines = cellLines(GridHtml(g));
        QCOMPARE(lines.at(0), QStringLiteral("<TD WIDTH=\"25%\" VALIGN=TOP>a</TD>"));
        QCOMPARE(lines.at(1), QStringLiteral("<TD WIDTH=\"25%\" ALIGN=CENTER>b</TD>"));
        QCOMPARE(lines.at(2), QStringLiteral("<TD WIDTH=\"25%\" ALIGN=RIGHT VALIGN=BOTTOM>c</TD>"));
        QCOMPARE(lines.at(3),
                 QStringLiteral("<TD WIDTH=\"25%\" BGCOLOR=\"#FFFF00\" ALIGN=RIGHT><FONT FACE=\"Arial\" "
                                "COLOR=\"#FF0000\"><B><I><U>d</B></I></U></FONT></TD>"));
    }

    void fileKeepsWindows1256()
    {
        TableGrid g;
        g.cells = {{QStringLiteral("گروه"), QStringLiteral("توضيحات")},
                   {QStringLiteral("كالای ویژه"), QStringLiteral("A&B")}};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.xls"));
        QVERIFY(SaveGridAsHtml(g, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("charset=windows-1256"));
        // گروه is in the code page; the Persian yeh (U+06CC) is not and
        // becomes a reference.
        QVERIFY(bytes.contains(QByteArray("\x90\xD1\xE6\xE5")));
        // The first word mixes an Arabic kaf, one byte, with a Persian yeh, a reference; both
        // forms must survive side by side in the file.
        QVERIFY(bytes.contains(QByteArray("\xDF\xC7\xE1\xC7&#1740; \xE6&#1740;\x8E\xE5")));
        QVERIFY(bytes.contains("A&amp;B"));
        // A zero byte would mean that the text was written as UTF-16 instead of one byte per
        // character.
        for (char c : bytes)
            QVERIFY(c != 0);
        // A missing folder is not created; the failure comes back as false.
        QVERIFY(!SaveGridAsHtml(g, dir.filePath(QStringLiteral("no/such/folder/grid.xls"))));
    }

    void printedColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("columns");
        // Of the seven columns, 0 is fixed, 2 has a key ending in _HIDDEN, 4 is hidden and 6 has
        // no width, which leaves 1, 3 and 5.
        QTest::newRow("rptPrintGrid") << int(GridTemplate::PrintGrid) << QList<int>{1, 3, 5};
        // This template also leaves out the columns keyed ppyear and BarnameTitleSN, so 1 alone
        // remains.
        QTest::newRow("dsrGridPrint") << int(GridTemplate::GridPrint) << QList<int>{1};
        QTest::newRow("rptMSFlexTemplate") << int(GridTemplate::FlexTemplate) << QList<int>{1, 3, 5};
    }
    void printedColumns()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, columns);
        TableGrid g;
        g.fixedColumns = 1;
        g.cells = {{"", "كالا", "كد", "سال", "پنهان", "برنامه", "عرض صفر"}};
        g.keys = {"", "Kala", "Code_HIDDEN", "ppyear", "Secret", "BarnameTitleSN", "Zero"};
        g.hiddenCols = {4};
        // The zero belongs to the last column, which is not marked hidden and must still be left
        // out.
        g.widths = {300, 2000, 1000, 1000, 1000, 1000, 0};
        QCOMPARE(reports::printedColumns(g, GridTemplate(kind)), columns);
    }

    void wideGridsAreScaledToThePaper()
    {
        TableGrid g;
        g.cells = {QStringList(20, QStringLiteral("ستون"))};
        // 20 columns of 3000 twips ask for 60000, far more than the sheet offers, so they have to
        // shrink.
        g.widths = QList<int>(20, 3000);
        reporting::PageSetup page;
        page.orientation = reporting::Orientation::Landscape;
        page.setMargins(720);
        const GridPrintJob job = makeGridPrint(g, GridTemplate::PrintGrid, page);
        double right = 0;
        for (const reporting::Control &c : job.layout.detail.controls)
            right = qMax(right, c.rect.right());
        // One twip is allowed for rounding the scaled widths.
        QVERIFY(right <= page.printWidth() + 1);
        // Scaling must keep the columns: none may be dropped to make the rest fit.
        QCOMPARE(job.layout.detail.controls.size(), 20);
        // The grid's one row is its caption row, and this template is expected to carry it among
        // the printed rows.
        QCOMPARE(job.rows.rowCount(), 1);
    }

    void flexTemplateFitsTheGrid()
    {
        // No answers are prepared; the object is there to record a question, should one be asked.
        testsupport::ScriptedPrompts prompts;
        rptMSFlexTemplate report;
        QCOMPARE(report.Printer().paperSize, int(reporting::PageSetup::A4));
        TableGrid g = goodsGrid();
        report.SetGrid(g);
        // Columns as wide as on the screen, scaled to the paper: the first
        // column at the right edge, the last at the left.
        const reporting::Layout &layout = report.layout();
        QCOMPARE(layout.detail.controls.size(), 3);
        // Positions run in reading order, so x = 0 is where the first column starts, at the right
        // of the sheet.
        QCOMPARE(layout.detail.controls.first().rect.x(), 0.0);
        const double right = layout.detail.controls.last().rect.right();
        QVERIFY(qAbs(right - layout.printWidth()) < 1);
        // No paper code is asked: the print dialog chooses the paper.
        QVERIFY(prompts.prompts().isEmpty());
    }

    // An upright list turns landscape when its columns do not fit the
    // page; either way the columns fill the print width.
    void listOrientation_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("landscape");
        // The columns ask for 6000, 18000, 24000 and 12000 twips in turn. For the template, 12000
        // stays upright and 24000 turns the page.
        QTest::newRow("narrow list") << int(GridTemplate::Public) << 4 << 1500 << false;
        QTest::newRow("wide list") << int(GridTemplate::Public) << 12 << 1500 << true;
        QTest::newRow("wide template") << int(GridTemplate::FlexTemplate) << 16 << 1500 << true;
        QTest::newRow("narrow template") << int(GridTemplate::FlexTemplate) << 4 << 3000 << false;
    }
    void listOrientation()
    {
        QFETCH(int, kind);
        QFETCH(int, columns);
        QFETCH(int, width);
        QFETCH(bool, landscape);
        TableGrid g;
        g.cells = {QStringList(columns, QStringLiteral("مبلغ ناخالص فاكتور")),
                   QStringList(columns, QStringLiteral("12,345,678"))};
        // The screen width is equal for the columns, so the number of columns is what makes the
        // list wide.
        g.widths = QList<int>(columns, width);
        g.types.insert(0, 5);
        reporting::PageSetup page;
        page.setMargins(720);
        const GridPrintJob job = makeGridPrint(g, GridTemplate(kind), page);
        // Read from the job's layout: the turned page is there, while the page passed in is the
        // caller's own setup.
        QCOMPARE(job.layout.page.orientation == reporting::Orientation::Landscape, landscape);
        double right = 0;
        for (const reporting::Control &c : job.layout.detail.controls)
            right = qMax(right, c.rect.right());
        // The absolute difference fails on columns that stop short of the print width as well as
        // on ones that run past it.
        QVERIFY2(qAbs(right - job.layout.printWidth()) < 1, qPrintable(QString::number(right)));
    }

    // A number narrower on the screen than its value prints whole on one
    // line; a long caption wraps between its words, never inside one.
    void numbersAndCaptionsAreNotSplit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("generic printout") << int(GridTemplate::Public);
        QTest::newRow("grid template") << int(GridTemplate::PrintGrid);
    }
    void numbersAndCaptionsAreNotSplit()
    {
        QFETCH(int, kind);
        const QString caption = QStringLiteral("مبلغ كل فاكتور به ريال پس از كسر تخفيف");
        const QString amount = QStringLiteral("1,250,000,000.75");
        TableGrid g;
        g.cells = {{QStringLiteral("كد"), QStringLiteral("شرح كالا"), caption},
                   {QStringLiteral("101"), QStringLiteral("ميلگرد"), amount}};
        // The amount has 300 twips, about a fifth of an inch, beside a column of 20000. Scaling in
        // proportion would make it narrower still, so the print-out has to widen it to fit the
        // value.
        g.widths = {600, 20000, 300};
        g.types = {{2, 5}};
        GridPrintWindow report(GridTemplate(kind), reporting::PageSetup{});
        report.MDIChild = false;
        report.SetGrid(g);
        report.Run();
        QTRY_VERIFY(!report.isRunning());
        const reporting::Document &doc = report.Pages();
        const reporting::PageItem *number = testsupport::itemWithText(doc, amount);
        QVERIFY(number);
        QVERIFY(!number->style.wrap);
        const QFontMetricsF plain(reporting::printFont(number->style));
        // Measured in the font used for printing, against the cell without the padding on its two
        // sides.
        QVERIFY(plain.horizontalAdvance(amount) <= number->rect.width() - 2 * reporting::CellPadding);
        const reporting::PageItem *head = testsupport::itemWithText(doc, caption);
        QVERIFY(head);
        const QFontMetricsF bold(reporting::printFont(head->style));
        // Words are measured one by one: a caption may break at its spaces, so the widest word
        // sets the least width of the column.
        for (const QString &word : caption.split(u' '))
            QVERIFY2(bold.horizontalAdvance(word) <= head->rect.width() - 2 * reporting::CellPadding, qPrintable(word));
        // The caption's lines are whole words: it is taller than one line.
        QVERIFY(head->rect.height() > 330);
    }

    // The page head names the report, the company and the day in full;
    // the foot counts the pages.
    void listHeadAndFoot()
    {
        // A global shared with the other tests, so its value is kept and put back below.
        const QString company = gCompanyName;
        gCompanyName = QStringLiteral("شركت آزمايشي");
        TableGrid g = goodsGrid();
        // 120 more rows push the list over one page, which the checks on page heads and page
        // numbers need.
        for (int i = 0; i < 120; ++i)
            g.cells.append({QString::number(200 + i), QStringLiteral("كالا %1").arg(i), QStringLiteral("1")});
        rptPublic report;
        report.MDIChild = false;
        report.Tag = QStringLiteral("فهرست كالاها");
        report.SetReportCtrl(std::make_unique<FakeControl>(QStringLiteral("vw_Kala"), g));
        report.Run();
        QTRY_VERIFY(!report.isRunning());
        // Put back once the run is over and before the checks that follow, because a failing check
        // leaves the function at once.
        gCompanyName = company;
        const reporting::Document &doc = report.Pages();
        QVERIFY(doc.pageCount() >= 2);
        const QStringList texts = pageTexts(doc);
        QCOMPARE(texts.count(QStringLiteral("فهرست كالاها")), doc.pageCount());
        QCOMPARE(texts.count(QStringLiteral("شركت آزمايشي")), doc.pageCount());
        QVERIFY(texts.contains(QStringLiteral("صفحه 2 از %1").arg(doc.pageCount())));
        // The whole text must be a Jalali day such as 1405/02/10; a day inside a longer text does
        // not count. One per page is expected.
        const QRegularExpression day(QStringLiteral("^1[34]\\d\\d/\\d\\d/\\d\\d$"));
        QCOMPARE(texts.filter(day).size(), doc.pageCount());
    }

    // The paper chosen in the print dialog lays the list out again on it
    // before it prints: the A4 and the 80-column (8.5 x 11 inch) sheets.
    void paperFromThePrintDialog_data()
    {
        QTest::addColumn<int>("size"); // QPageSize::PageSizeId
        QTest::addColumn<bool>("landscape");
        QTest::newRow("A4 upright") << int(QPageSize::A4) << false;
        QTest::newRow("80-column paper") << int(QPageSize::Letter) << false;
        QTest::newRow("A4 landscape") << int(QPageSize::A4) << true;
    }
    void paperFromThePrintDialog()
    {
        QFETCH(int, size);
        QFETCH(bool, landscape);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        // The dialog is a replaceable function shared by the report windows; the original is kept
        // to be put back.
        const auto dialog = ReportWindow::printDialog;
        int asked = 0;
        // Stands in for the user: sends the output to a PDF file, chooses the sheet and accepts.
        // It refers to locals of this test, so it must not stay in place after the test ends.
        ReportWindow::printDialog = [&](QPrinter &printer, int, QWidget *) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            return true;
        };
        rptMSFlexTemplate report;
        report.MDIChild = false;
        // The list is first laid out on A5, a size none of the rows choose, so matching the sheet
        // at the end proves a new layout.
        report.Printer().paperSize = reporting::PageSetup::A5;
        report.SetGrid(goodsGrid());
        report.Run();
        QTRY_VERIFY(!report.isRunning());
        report.clickTool(QStringLiteral("چاپ"));
        // Restored straight after the click and before the comparisons, which would return early
        // on a failure.
        ReportWindow::printDialog = dialog;
        QCOMPARE(asked, 1);
        // Points times 20 give twips: Letter, 612 x 792 points, becomes 12240 x 15840.
        const QSizeF sheet = QPageSize(QPageSize::PageSizeId(size)).size(QPageSize::Point) * reporting::TwipsPerPoint;
        const QSizeF printed = report.Pages().page.paperTwips();
        // A landscape sheet has its sides swapped. The margin of 60 twips is three points, room
        // for rounding in the paper sizes.
        QVERIFY(qAbs(printed.width() - (landscape ? sheet.height() : sheet.width())) < 60);
        QVERIFY(qAbs(printed.height() - (landscape ? sheet.width() : sheet.height())) < 60);
        // The columns fill the chosen sheet's width.
        QVERIFY(qAbs(report.layout().detail.controls.last().rect.right() - report.layout().printWidth()) < 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void genericPrintoutHeader_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("header");
        QTest::newRow("production view") << "vw_Production"
                                         << "گزارش مقايسه توليد و فروش";
        // The table's name is compared without regard to case.
        QTest::newRow("any case") << "VW_PRODUCTION"
                                  << "گزارش مقايسه توليد و فروش";
        // A table without a heading of its own leaves the label empty.
        QTest::newRow("another view") << "vw_Sales"
                                      << "";
    }
    void genericPrintoutHeader()
    {
        QFETCH(QString, table);
        QFETCH(QString, header);
        rptPublic report;
        auto control = std::make_unique<FakeControl>(table, goodsGrid());
        // Taken before the control is moved into the report, which owns it from then on; the
        // pointer stays good as long as the report keeps the control.
        FakeControl *fake = control.get();
        report.SetReportCtrl(std::move(control));
        QCOMPARE(report.layout().control(u"Label1")->text, header);
        // The captions head every page; the data rows are the details.
        QVERIFY(report.layout().control(u"lblCaption1"));
        // The grid has three rows; the caption row goes into the page head, not into the data.
        QCOMPARE(report.DataControl1.recordset->rowCount(), 2);
        report.clickTool(QStringLiteral("طراحي"));
        QCOMPARE(fake->designs, 1);
    }

    // The first part is followed by a slash, then the other two parts run together without a
    // separator: 1.2.15 gives 1/215. A missing third part counts as 0, so 3.4 gives 3/40.
    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.2.15") << "1.2.15"
                                << "1/215";
        QTest::newRow("5.1.87") << "5.1.87"
                                << "5/187";
        QTest::newRow("no revision") << "3.4"
                                     << "3/40";
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QCOMPARE(mdlKelvandarReports::VersionText(version), text);
    }

    void workbookOfAGrid()
    {
        TableGrid g = goodsGrid();
        // Marks the last column as numeric, so its texts are expected in the sheet as number
        // values.
        g.types = {{2, 5}};
        // Written without the thousands separator of goodsGrid(), so that the text and the
        // expected cell value are the same digits.
        g.cells[1][2] = QStringLiteral("1250.75");
        g.cells[2][2] = QStringLiteral("-12.5");
        g.hiddenCols = {0};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.xlsx"));
        QString error;
        QVERIFY2(WriteGridXlsx(g, path, {}, &error), qPrintable(error));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        if (!unzip.waitForFinished() || unzip.exitCode() != 0)
            QSKIP("unzip is not installed");
        const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY(sheet.contains(QStringLiteral("rightToLeft=\"1\"")));
        QVERIFY(sheet.contains(QStringLiteral("ميلگرد")));
        // The brackets tie the search to a complete cell content, so 101 inside a longer number
        // would not count.
        QVERIFY(!sheet.contains(QStringLiteral(">101<"))); // the hidden column
        QVERIFY(sheet.contains(QStringLiteral("<v>1250.75</v>")));
        QVERIFY(sheet.contains(QStringLiteral("<v>-12.5</v>")));

        // Failure is reported twice over, by the result and by a text in error for the caller to
        // show.
        QVERIFY(!WriteGridXlsx(g, dir.filePath(QStringLiteral("no/such/folder/grid.xlsx")), {}, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestGridHtml)
#include "tst_gridhtml.moc"
