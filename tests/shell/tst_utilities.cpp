// Small shared routines of the shell: amounts, path tails, row colours by
// status, the workstation address, INI reading, help pages, screen fonts and
// centring.

#include "framework/mdlPJ.h"
#include "shell/HelpWindow.h"
#include "shell/clsIP.h"
#include "shell/mdiMain.h"
#include "shell/mdlFonts.h"
#include "shell/mdlIP.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "platform/rowkit/Grid.h"

#include <QHostInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives an invalid colour when the cell has no background of its own. This keeps "not coloured"
// apart from white, which is a real status colour.
QColor backgroundOf(const QStandardItemModel &m, int row, int column)
{
    const QVariant v = m.index(row, column).data(Qt::BackgroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

} // namespace

// The routines under test need no database. Most are called with fixed values; the address test
// depends on the machine it runs on, and the centring test needs a real main window.
class TestUtilities : public QObject {
    Q_OBJECT

private slots:
    void formatAmount_data();
    void formatAmount();
    void pathTail_data();
    void pathTail();

    void rowColours_data();
    void rowColours();
    void twoColumnGridIsNotColoured();
    void gridRowsTakeTheirStatusColourAsTheyArePainted();

    void pickAddress_data();
    void pickAddress();
    void workstationAddressIsConsistent();

    void readIni_data();
    void readIni();

    void helpTopicNamesAPageOfTheHelpFolder();
    void missingHelpPageShowsNotFound();

    void formFontsAndGridColours();
    void centerFormCentresTheSubWindow();
};

void TestUtilities::formatAmount_data()
{
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("millions") << Decimal(1234567) << QStringLiteral("1,234,567");
    QTest::newRow("zero") << Decimal(0) << QStringLiteral("0");
    QTest::newRow("negative") << Decimal(-1500) << QStringLiteral("-1,500");
}

void TestUtilities::formatAmount()
{
    QFETCH(Decimal, value);
    QFETCH(QString, text);
    QCOMPARE(mdlPublic::FormatAmount(value), text);
}

// Either separator counts and the last one in the text decides, so "C:\a/b\c.txt" gives "c.txt".
// With nothing after the last separator the tail is empty.
void TestUtilities::pathTail_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tail");
    QTest::newRow("windows path") << QStringLiteral("C:\\a\\b.exe") << QStringLiteral("b.exe");
    QTest::newRow("unix path") << QStringLiteral("/usr/bin/kelvandar") << QStringLiteral("kelvandar");
    QTest::newRow("mixed separators") << QStringLiteral("C:\\a/b\\c.txt") << QStringLiteral("c.txt");
    QTest::newRow("no separator") << QStringLiteral("b.exe") << QStringLiteral("b.exe");
    QTest::newRow("ends in separator") << QStringLiteral("C:\\a\\") << QString();
}

void TestUtilities::pathTail()
{
    QFETCH(QString, path);
    QFETCH(QString, tail);
    QCOMPARE(mdlPublic::GetPathTail(path), tail);
    // GetPathTail() takes its argument by reference and leaves it empty, so a caller that still
    // needs the full path must keep a copy.
    QVERIFY(path.isEmpty());
}

void TestUtilities::rowColours_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QColor>("colour"); // invalid: the row keeps its own colour
    QTest::newRow("5 being drafted") << QVariant(QStringLiteral("5")) << QColor(254, 251, 199);
    // White is set like any other colour: the row's own background is replaced, unlike the rows
    // below that expect an invalid colour.
    QTest::newRow("1 sent") << QVariant(QStringLiteral("1")) << QColor(255, 255, 255);
    QTest::newRow("2 confirmed") << QVariant(QStringLiteral("2")) << QColor(200, 230, 253);
    QTest::newRow("4 approved") << QVariant(QStringLiteral("4")) << QColor(199, 254, 226);
    QTest::newRow("6 cancelled") << QVariant(QStringLiteral("6")) << QColor(255, 100, 96);
    // A model may hold the status as a number or as text, and both must give the same colour.
    QTest::newRow("4 as a number") << QVariant(4) << QColor(199, 254, 226);
    QTest::newRow("3 never set") << QVariant(QStringLiteral("3")) << QColor();
    QTest::newRow("empty") << QVariant(QString()) << QColor();
    QTest::newRow("other text") << QVariant(QStringLiteral("x")) << QColor();
}

void TestUtilities::rowColours()
{
    QFETCH(QVariant, status);
    QFETCH(QColor, colour);

    const QColor own(10, 20, 30);
    QStandardItemModel m(2, 4);
    // The first row starts with a colour outside the status set. A status without a colour must
    // leave exactly this one, which shows that the row was skipped and not cleared.
    for (int c = 0; c < 4; ++c)
        m.setData(m.index(0, c), QBrush(own), Qt::BackgroundRole);
    m.setData(m.index(0, 2), status);
    m.setData(m.index(1, 2), QStringLiteral("6"));

    mdlMain::ColorGridRowsByStatus(&m, 2);

    for (int c = 0; c < 4; ++c)
        QCOMPARE(backgroundOf(m, 0, c), colour.isValid() ? colour : own);
    QCOMPARE(backgroundOf(m, 1, 0), QColor(255, 100, 96)); // each row by its own status
}

// Status 6 would turn a wider row red, as rowColours() shows. With just two columns the same call
// leaves every cell without a background.
void TestUtilities::twoColumnGridIsNotColoured()
{
    QStandardItemModel m(1, 2);
    m.setData(m.index(0, 1), QStringLiteral("6"));
    mdlMain::ColorGridRowsByStatus(&m, 1);
    QVERIFY(!m.index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!m.index(0, 1).data(Qt::BackgroundRole).isValid());
}

// On a grid the colours follow the rows: rows added later and a status
// changed in place take their colour without another call, a cell's own
// colour wins, and printing reads the rule's colour through Cell().
void TestUtilities::gridRowsTakeTheirStatusColourAsTheyArePainted()
{
    rowkit::Grid g;
    g.SetCols(4);
    // One row remains for the captions, so the items added below become rows 1, 2 and 3.
    g.SetRows(1);
    // Tabs separate the cells. The leading tab leaves column 0 empty, which puts the status 5 in
    // column 2, the column given to the colouring call.
    g.AddItem(QStringLiteral("\ta\t5\tx"));
    g.AddItem(QStringLiteral("\tb\t4\tx"));
    mdlMain::ColorGridRowsByStatus(&g, 2);
    const auto back = [&g](int row, int col) { return g.Cell(rowkit::cpBackColor, row, col).value<QColor>(); };
    QCOMPARE(back(1, 1), QColor(254, 251, 199));
    QCOMPARE(back(1, 3), QColor(254, 251, 199));
    QCOMPARE(back(2, 1), QColor(199, 254, 226));

    g.AddItem(QStringLiteral("\tc\t6\tx"));
    QCOMPARE(back(3, 2), QColor(255, 100, 96));
    // Status 5 becomes 2 in place, so the row must turn from yellow to blue although the colouring
    // call is not repeated.
    g.SetTextMatrix(1, 2, QStringLiteral("2"));
    QCOMPARE(back(1, 1), QColor(200, 230, 253));
    g.SetTextMatrix(1, 2, QStringLiteral("9"));
    QCOMPARE(back(1, 1), QColor()); // a status without a colour keeps the grid's own
    // The range covers the single cell (2, 1). It takes its own colour, while its neighbour in
    // column 2 still follows status 4.
    g.SetCell(rowkit::cpBackColor, 2, 1, 2, 1, QColor(1, 2, 3));
    QCOMPARE(back(2, 1), QColor(1, 2, 3));
    QCOMPARE(back(2, 2), QColor(199, 254, 226));
}

void TestUtilities::pickAddress_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("loopback only") << QStringList{"127.0.0.1", "::1", "127.0.1.1"} << QString();
    // "10.0.0" has three parts and "host" is a name. Both are passed over, although they come
    // after the usable address.
    QTest::newRow("not an address") << QStringList{"10.0.0.5", "10.0.0", "host"} << QStringLiteral("10.0.0.5");
    QTest::newRow("two addresses: the last") << QStringList{"10.0.0.5", "192.168.1.7"} << QStringLiteral("192.168.1.7");
    QTest::newRow("IPv6 and loopback after it")
        << QStringList{"10.0.0.5", "fe80::1", "127.0.0.1", "::1"} << QStringLiteral("10.0.0.5");
}

void TestUtilities::pickAddress()
{
    QFETCH(QStringList, addresses);
    QFETCH(QString, chosen);
    QCOMPARE(clsIP::PickAddress(addresses), chosen);
}

// The real address differs from machine to machine and may be missing. The test therefore compares
// the answers with each other: the class, its four parts and the GetIPAddress() wrapper must
// agree.
void TestUtilities::workstationAddressIsConsistent()
{
    const clsIP ip;
    QCOMPARE(ip.hostname(), QHostInfo::localHostName());
    QCOMPARE(ip.IPValid(), !ip.IPAddress().isEmpty());
    // These are left unset on purpose of the call that fills them, and are read further down just
    // when the address is valid.
    int o1, o2, o3, o4;
    QString host, address;
    QCOMPARE(mdlIP::GetIPAddress(o1, o2, o3, o4, host, address), ip.IPValid());
    QCOMPARE(host, ip.hostname());
    QCOMPARE(address, ip.IPAddress());
    if (ip.IPValid()) {
        QCOMPARE(QStringList({ip.IP1(), ip.IP2(), ip.IP3(), ip.IP4()}).join(u'.'), ip.IPAddress());
        QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(o1).arg(o2).arg(o3).arg(o4), ip.IPAddress());
    } else {
        QVERIFY(ip.IP1().isEmpty() && ip.IP2().isEmpty() && ip.IP3().isEmpty() && ip.IP4().isEmpty());
    }
}

void TestUtilities::readIni_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("value") << QStringLiteral("Kelvandar") << QStringLiteral("ServerIP")
                           << QStringLiteral("10.1.2.3,1433");
    QTest::newRow("any case") << QStringLiteral("KELVANDAR") << QStringLiteral("serverip")
                              << QStringLiteral("10.1.2.3,1433");
    // The quotes are removed but the spaces inside them stay, which is how a value can begin or
    // end with a space.
    QTest::newRow("quoted") << QStringLiteral("Kelvandar") << QStringLiteral("Name") << QStringLiteral(" سرور مركزي ");
    // A key that is present with nothing after the equals sign gives an empty text, not the
    // caller's default.
    QTest::newRow("empty value") << QStringLiteral("Kelvandar") << QStringLiteral("Empty") << QString();
    // The key exists, but under [Second]. The search must stop at the end of the section asked
    // for.
    QTest::newRow("key of another section")
        << QStringLiteral("Kelvandar") << QStringLiteral("Other") << QStringLiteral("default");
    QTest::newRow("missing key") << QStringLiteral("Kelvandar") << QStringLiteral("Missing")
                                 << QStringLiteral("default");
    QTest::newRow("missing section") << QStringLiteral("Nothing") << QStringLiteral("ServerIP")
                                     << QStringLiteral("default");
    QTest::newRow("commented key") << QStringLiteral("Kelvandar") << QStringLiteral("Old") << QStringLiteral("default");
}

void TestUtilities::readIni()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("StartInfo.ini"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file begins with a byte order mark, directly before the first section header. If the
    // mark were taken as part of that line, [Kelvandar] would not be found. ServerIP has spaces
    // around its equals sign, which must not reach the value.
    f.write(QStringLiteral("\xFEFF[Kelvandar]\r\nServerIP = 10.1.2.3,1433\r\nName=\" سرور مركزي \"\r\nEmpty=\r\n"
                           ";Old=1\r\n[Second]\r\nOther=2\r\n")
                .toUtf8());
    // Closed before reading, because ReadIni() opens the file by its path and would otherwise miss
    // text still in the buffer.
    f.close();

    QCOMPARE(mdlPJ::ReadIni(file, section, key, QStringLiteral("default")), value);
    // A missing file is no error: the default comes back whichever section and key are asked for.
    QCOMPARE(mdlPJ::ReadIni(dir.filePath(QStringLiteral("none.ini")), section, key, QStringLiteral("default")),
             QStringLiteral("default"));
}

// Topics are written with a folder and a backslash. The folder part is dropped and the file name
// is looked for in the Help folder beside the program, so "Html\Search Kala.htm" becomes "Search
// Kala.htm" there.
void TestUtilities::helpTopicNamesAPageOfTheHelpFolder()
{
    QCOMPARE(mdlPublic::HelpPagePath(QStringLiteral("Html\\Search Kala.htm")),
             QDir(mdlPublic::HelpFolder()).filePath(QStringLiteral("Search Kala.htm")));
    QCOMPARE(mdlPublic::HelpFolder(), QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help")));
}

// A missing page still opens the window, with the not-found text at its start, so the user gets an
// answer instead of nothing.
void TestUtilities::missingHelpPageShowsNotFound()
{
    QWidget owner;
    HelpWindow *help = mdlPublic::ShowHelp(&owner, QStringLiteral("Html\\No Such Page.htm"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->layoutDirection(), Qt::RightToLeft);
    QVERIFY(help->plainText().startsWith(HelpWindow::notFoundText()));

    // A page that exists is shown in the same window.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("Search Kala.htm"));
    QFile f(page);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><body><p>جستجوي كالا</p></body></html>").toUtf8());
    f.close();
    QVERIFY(help->showPage(page));
    QCOMPARE(help->plainText().trimmed(), QStringLiteral("جستجوي كالا"));
}

void TestUtilities::formFontsAndGridColours()
{
    QWidget form;
    // The grid is made as a child before the call, because SetFormFonts() is given just the form
    // and has to reach the grid through it.
    auto *grid = new QTableWidget(2, 2, &form);
    mdlFonts::SetFormFonts(&form, QStringLiteral("Tahoma"));
    // Tahoma is what the caller asks for, yet another family comes first in the form's font.
    QCOMPARE(form.font().families().value(0), QStringLiteral("Noto Sans Arabic UI"));
    QCOMPARE(grid->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(grid->palette().color(QPalette::AlternateBase), QColor(230, 238, 251));
    QVERIFY(grid->alternatingRowColors());
}

void TestUtilities::centerFormCentresTheSubWindow()
{
    mdiMain w;
    // Stopped before the window is shown, so the start-up step cannot run while the layout is
    // being tested.
    w.tmrFirstForm.stop();
    w.resize(1000, 800);
    w.show();
    auto *form = new QWidget;
    form->resize(300, 200);
    // The MDI area wraps the form in a subwindow and takes ownership, so neither is deleted here.
    QMdiSubWindow *sub = w.mdiArea()->addSubWindow(form);
    sub->show();

    // The caller passes the inner form, but it is the surrounding subwindow that has to move.
    mdlMain::CenterForm(form);

    // The viewport is measured, not the whole MDI area, since subwindow positions are relative to
    // it.
    const QSize area = w.mdiArea()->viewport()->size();
    const QRect g = sub->frameGeometry();
    // Halving may round either way, so one pixel is allowed. With a viewport of 1000 and a frame
    // of 311 the exact place is 344.5; the expression gives 344, and 345 passes too.
    QVERIFY(qAbs(g.left() - (area.width() - g.width()) / 2) <= 1);
    QVERIFY(qAbs(g.top() - (area.height() - g.height()) / 2) <= 1);
    // SetFormFonts() is not called in this test, so the form has received its font on the way
    // through CenterForm().
    QCOMPARE(form->font().families().value(0), QStringLiteral("Noto Sans Arabic UI"));
}

QTEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
