// The warehouse and permit report screens driven offscreen as demo users:
// the menu items open them for the users with rights and for no one else;
// each report, in each layout and with open rows only or all, lists what
// the stored requests, permits and issue rows say (worked out here in exact
// decimals, not by the report's query); the delivery state and colours of
// report 20 and its unit's kinds; the issue notes a row opens; the column
// choice kept per layout; a request number that is no whole number; and
// every "EXCEL" read back.

#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "db/Decimal.h"
#include "db/Key.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/frmShowHideCols.h"
#include "permits/screens/frmVMojavezAmani.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowModel.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "warehouse_requests/screens/frmVDarkhastKala.h"
#include "warehouse_requests/screens/frmVDarkhastKalaHavaleh.h"
#include "warehouse_requests/screens/frmvDarkhastAnbar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// What a list shows per line: a key of the line and its issued sum.
using Lines = QMap<QString, QString>;

// Gives a cell's key the same text that Key::toString gives for the stored rows, so that shown and
// expected lines can be compared as plain map keys.
QString keyText(const QVariant &v)
{
    return Key::fromVariantOrZero(v).toString();
}

// Reads the list back from the viewer as key and issued sum. A key met twice leaves one line with
// the later sum, because QMap::insert replaces.
Lines shown(QueryScreen *form, const QString &keyColumn)
{
    Lines lines;
    // The heading rows of the grid come first, and FieldValue is asked by grid row, so data row r
    // is read at first + r.
    const int first = form->Viewer->Grid()->FixedRows();
    for (int r = 0; r < form->Viewer->DataRows(); ++r)
        lines.insert(
            keyText(form->Viewer->FieldValue(keyColumn, first + r)),
            Decimal::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("SumHavaleh"), first + r)).toString());
    return lines;
}

} // namespace

// Each test signs in on the one shared site, presses a screen's own buttons and compares the grid
// with a plain query of the tables. For the request and permit reports, stored() reads the
// document rows, issued() adds up what was issued against them, and expected() applies the open
// filter and the grouping in C++. The report's own SQL thus never supplies the expected figures.
class TestRequestReportScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void menuItems_data();
    void menuItems();
    void kindsOffered_data();
    void kindsOffered();
    void requestReports_data();
    void requestReports();
    void permitReport_data();
    void permitReport();
    void warehouseRequestsOfTheUnit();
    void rowsOpenTheirIssueNotes_data();
    void rowsOpenTheirIssueNotes();
    void columnChoicePerLayout();
    void requestNumberMustBeWhole();
    void excel_data();
    void excel();
    void aLongListShowsWithoutBeingReadToItsEnd();

private:
    // Rows of the stored documents: key, group key, goods key, approved,
    // closed; and what rows in force issued against each.
    struct Stored {
        // The line's key when the list is per row, and when it is per goods. A row that names no
        // goods carries its group here instead, marked by a prefix.
        QString key, goods;
        Decimal approved;
        bool closed;
    };
    // The query passed in must return the columns RowKey, GroupKey, Goods, Approved and Closed
    // under these names, whatever table they come from.
    QList<Stored> stored(const QString &sql, const QVariantList &params);
    // The name goes into the SQL text itself and not into a bound parameter, so it must be a
    // column of Anbar.aRadifeSanad, given as a literal.
    QMap<QString, Decimal> issued(const char *referenceColumn);
    Lines expected(const QList<Stored> &rows, const QMap<QString, Decimal> &issued, bool open, bool summed);

    // Lives from initTestCase to cleanupTestCase. All tests use the same database, so whatever a
    // test writes there stays for the next one unless the test removes it.
    std::unique_ptr<testsupport::LoggedIn> m_site;
};

// Builds the site once for the whole run. The tests only change the signed-in user, through
// loginAs.
void TestRequestReportScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_requestreportscreens"));
}

// Takes the site down while the test run is still going on, and does not leave it to the
// destructor of the test object.
void TestRequestReportScreens::cleanupTestCase()
{
    m_site.reset();
}

// Qt Test calls this after each data row, also when a failed check made the test return early, so
// that the window of one login does not stay for the next.
void TestRequestReportScreens::cleanup()
{
    m_site->closeWindow();
}

// Turns the query's rows into Stored values. Where Goods is null, the goods text becomes "group "
// and the group key; the prefix keeps a group from falling together with goods that have an equal
// key.
QList<TestRequestReportScreens::Stored> TestRequestReportScreens::stored(const QString &sql, const QVariantList &params)
{
    QList<Stored> rows;
    const db::RecordSet rs = m_site->db().main().query(sql, params);
    for (int i = 0; i < rs.rowCount(); ++i)
        rows << Stored{rs.key(i, u"RowKey").toString(),
                       rs.value(i, u"Goods").isNull() ? QStringLiteral("group ") + rs.key(i, u"GroupKey").toString()
                                                      : rs.key(i, u"Goods").toString(),
                       rs.decimal(i, u"Approved"), rs.integer(i, u"Closed") == 1};
    return rows;
}

// Adds up the issued quantities per referenced row in Decimal, not with SQL's SUM, so no rounding
// by the database engine gets into the expected figures. Rows with ESVaziyat set do not count.
// Both %1 marks are filled by the single arg call.
QMap<QString, Decimal> TestRequestReportScreens::issued(const char *referenceColumn)
{
    QMap<QString, Decimal> sums;
    const db::RecordSet rs = m_site->db().main().query(
        QStringLiteral(
            "SELECT %1 AS Served, MeghdareSadereh FROM Anbar.aRadifeSanad WHERE ESVaziyat IS NULL AND %1 IS NOT NULL")
            .arg(QLatin1String(referenceColumn)));
    // The first row of a key starts from a default Decimal, and later ones add to it: rows of 2
    // and 3 against one key leave 5. There is no date limit here.
    for (int i = 0; i < rs.rowCount(); ++i)
        sums[rs.key(i, u"Served").toString()] += rs.decimal(i, u"MeghdareSadereh");
    return sums;
}

// Works out the lines a report should show. The open filter judges each row before any summing.
// Take two open-ended rows of the same goods, one approved 10 and issued 3, the other approved 5
// and issued 5: with open rows only, the goods line says 3, and with all rows it says 8.
Lines TestRequestReportScreens::expected(const QList<Stored> &rows, const QMap<QString, Decimal> &issued, bool open,
                                         bool summed)
{
    QMap<QString, Decimal> lines;
    for (const Stored &r : rows) {
        // A row with nothing issued against it is missing from the map and gets a default Decimal,
        // so it still takes part in the filter and makes a line.
        const Decimal out = issued.value(r.key);
        // Open means not closed and approved for more than was issued. The comparison is strict:
        // 10 approved and 10 issued is finished, and so is a row issued beyond its approval.
        if (open && (r.closed || !(r.approved > out)))
            continue;
        // Adding creates the line even when nothing was issued, so goods without any issue are
        // expected in the list with a zero sum.
        lines[summed ? r.goods : r.key] += out;
    }
    // The sums become text only after all adding is done, by the same Decimal::toString that is
    // used on the grid's values.
    Lines texts;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

// Crosses three users with four menu items, twelve rows in all. Only the rows of user 101 expect a
// refusal.
void TestRequestReportScreens::menuItems_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("allowed");
    const struct {
        const char *item, *form;
        const char16_t *caption;
    } items[] = {
        {"mnuR17DarkhastKala", "frmVDarkhastKala", u"گزارش درخواستهاي از انبار"},
        {"mnuVDarkhastTFA", "frmVDarkhastTFA", u"گزارش درخواستهاي توليد از انبار"},
        // No caption of its own: titled by its menu item.
        {"mnuR38Darkhast", "frmvDarkhastAnbar", u"20-گزارش درخواست از انبار"},
        {"mnuR22MojavezAmani", "frmVMojavezAmani", u"گزارش مجوزهاي تحويل اماني"},
    };
    // 104 a procurement expert, 105 a storekeeper; 101 drafts requests only.
    for (int user : {104, 105, 101})
        for (const auto &i : items)
            QTest::addRow("%d %s", user, i.item) << user << QString::fromLatin1(i.item) << QString::fromLatin1(i.form)
                                                 << QString::fromUtf16(i.caption) << (user != 101);
}

// For a user with rights the menu item is really used and the screen's name and caption are
// checked. For the other one only the access bits are read, and no menu item is pressed.
void TestRequestReportScreens::menuItems()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(bool, allowed);
    QVERIFY(m_site->loginAs(user));
    // The lowest access bit decides here: it must be clear for the user who may not open the
    // screen.
    if (allowed)
        testsupport::checkMenuOpensScreen(item, form, caption);
    else
        QVERIFY(!(mdlUserspj::GetAccessBits(item) & 1));
}

// The number is the stored DarkhastType, and the tests also choose the screen by it: 2 takes
// frmVDarkhastKala, 4 takes frmVDarkhastTFA.
void TestRequestReportScreens::kindsOffered_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("administrative") << 2;
    QTest::newRow("production") << 4;
}

// The screen should offer just the kinds that at least one request of its type uses, whatever that
// request's date or state, and in the order of their text.
void TestRequestReportScreens::kindsOffered()
{
    QFETCH(int, type);
    QVERIFY(m_site->loginAs(104));
    // The production screen derives from the administrative one, so a single pointer type and test
    // body serve both.
    std::unique_ptr<frmVDarkhastKala> form(type == 2 ? new frmVDarkhastKala : new frmVDarkhastTFA);
    const db::RecordSet kinds = m_site->db().main().query(
        QStringLiteral("SELECT Sharh FROM tTKhadamat WHERE TKhadamatSN IN"
                       " (SELECT TKhadamatID FROM tDarkhast WHERE DarkhastType = ?) ORDER BY Sharh"),
        {type});
    QStringList offered, want;
    for (int i = 0; i < form->lstAnbar->count(); ++i)
        offered << form->lstAnbar->item(i)->text();
    for (int i = 0; i < kinds.rowCount(); ++i)
        want << kinds.text(i, u"Sharh");
    // Two empty lists would compare equal, so the demo data must first be shown to contain such
    // kinds.
    QVERIFY(!want.isEmpty());
    QCOMPARE(offered, want);
    // Only the administrative report asks for request numbers.
    QCOMPARE(form->txtFShomareh != nullptr, type == 2);
}

// Two request types, two filters and two layouts give eight rows, since each filter has to hold in
// each layout.
void TestRequestReportScreens::requestReports_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("summed");
    for (int type : {2, 4})
        for (bool open : {false, true})
            for (bool summed : {false, true})
                QTest::addRow("%s, %s, %s", type == 2 ? "administrative" : "production", open ? "open" : "all",
                              summed ? "per goods" : "by date")
                    << type << open << summed;
}

// Sets the filter and layout buttons, presses cmdOk and compares the list with expected(). The
// dates are taken from the form, so the stored rows cover the same period as the report whatever
// dates the screen starts with.
void TestRequestReportScreens::requestReports()
{
    QFETCH(int, type);
    QFETCH(bool, open);
    QFETCH(bool, summed);
    QVERIFY(m_site->loginAs(104));
    std::unique_ptr<frmVDarkhastKala> form(type == 2 ? new frmVDarkhastKala : new frmVDarkhastTFA);
    form->show();
    (open ? form->optOpenDarkhast : form->optAllDarkhast)->setChecked(true);
    (summed ? form->optSarjam : form->optTafkik)->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(form.get(), QStringLiteral("cmdOk")));
    // The view mode is 1 for the totals per goods and 0 for the list by date. The same digit ends
    // the chooser name checked at the end of this test.
    QCOMPARE(form->ViewMode(), summed ? 1 : 0);

    // A production request has no closed rows: a closed one stays open.
    const QList<Stored> rows = stored(
        QStringLiteral("SELECT h.DarkhastHaSN AS RowKey, h.GorooheKalaID AS GroupKey, h.KalaID AS Goods,"
                       " h.TedadTasvib AS Approved, CASE WHEN ? = 2 THEN h.TavaghofeSefaresh ELSE 0 END AS Closed"
                       " FROM tDarkhast d INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                       " WHERE d.DarkhastType = ? AND d.Vaziat = 4 AND d.Date BETWEEN ? AND ?"),
        {type, type, form->FromDate(), form->ToDate()});
    // Issue rows are summed whatever the date of their document; the report's period limits the
    // requests, not what was issued against them.
    const QMap<QString, Decimal> out = issued("DarkhastHaID");
    const Lines want = expected(rows, out, open, summed);
    // The demo gives the filter something to leave out, and something to keep.
    QVERIFY(!want.isEmpty());
    // With open rows only, the list must be strictly shorter than the full one. Otherwise a report
    // that ignored the filter would pass as well.
    if (open)
        QVERIFY(want.size() < expected(rows, out, false, summed).size());
    if (summed) {
        // The totals have no request row key, so the lines are keyed as stored() does it: by
        // goods, or by "group " and the group key where the goods cell is null. Both sides need
        // the same spelling.
        Lines got;
        const int first = form->Viewer->Grid()->FixedRows();
        for (int r = 0; r < form->Viewer->DataRows(); ++r) {
            const QVariant goods = form->Viewer->FieldValue(QStringLiteral("KalaID"), first + r);
            got.insert(goods.isNull() ? QStringLiteral("group ")
                               + keyText(form->Viewer->FieldValue(QStringLiteral("GorooheKalaID"), first + r))
                                      : keyText(goods),
                       Decimal::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("SumHavaleh"), first + r))
                           .toString());
        }
        QCOMPARE(got, want);
    } else {
        QCOMPARE(shown(form.get(), QStringLiteral("DarkhastHaSN")), want);
    }
    // The name under which the column choice is kept ends in a backslash and the view mode, which
    // gives each layout a choice of its own.
    QCOMPARE(form->chooserName(), form->objectName() + (summed ? QStringLiteral("\\1") : QStringLiteral("\\0")));
}

// Four rows: open or all, each per permit row and per goods.
void TestRequestReportScreens::permitReport_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("summed");
    for (bool open : {false, true})
        for (bool summed : {false, true})
            QTest::addRow("%s, %s", open ? "open" : "all", summed ? "per goods" : "per row") << open << summed;
}

// Follows the same path as requestReports(), but over permits of type 8 in state 4. Res1f plays
// the part of the closed mark, and the issue rows are matched by MojavezHaID.
void TestRequestReportScreens::permitReport()
{
    QFETCH(bool, open);
    QFETCH(bool, summed);
    QVERIFY(m_site->loginAs(104));
    frmVMojavezAmani form;
    form.show();
    (open ? form.optOpenDarkhast : form.optAllDarkhast)->setChecked(true);
    (summed ? form.optSarjam : form.optTafkik)->setChecked(true);
    // The issue-note numbers are asked for in both layouts. Without the tick, their absence from
    // the totals further down would prove nothing about the layout.
    form.chkHavalehNo->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    const QList<Stored> rows =
        stored(QStringLiteral("SELECT h.MojavezHaSN AS RowKey, h.GorooheKalaID AS GroupKey, h.KalaID AS Goods,"
                              " h.TedadTasvib AS Approved, h.Res1f AS Closed"
                              " FROM tMojavez m INNER JOIN tMojavezHa h ON h.MojavezID = m.MojavezSN"
                              " WHERE m.MojavezType = 8 AND m.Vaziat = 4 AND m.Date BETWEEN ? AND ?"),
               {form.FromDate(), form.ToDate()});
    const QMap<QString, Decimal> out = issued("MojavezHaID");
    const Lines want = expected(rows, out, open, summed);
    QVERIFY(!want.isEmpty());
    if (open)
        QVERIFY(want.size() < expected(rows, out, false, summed).size());
    rowkit::Grid *g = form.Viewer->Grid();
    if (summed) {
        // The lines are keyed by goods alone, which agrees with expected() as long as each permit
        // row of the period names its goods. A row with only a group would be expected under a
        // "group " key.
        Lines got;
        for (int r = 0; r < form.Viewer->DataRows(); ++r)
            got.insert(
                keyText(form.Viewer->FieldValue(QStringLiteral("KalaID"), g->FixedRows() + r)),
                Decimal::fromVariantOrZero(form.Viewer->FieldValue(QStringLiteral("SumHavaleh"), g->FixedRows() + r))
                    .toString());
        QCOMPARE(got, want);
        // The totals leave the issue-note numbers out; the group code is hidden.
        QCOMPARE(g->ColIndex(QStringLiteral("HavalehNo")), -1);
        QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("GorooheKalaCode"))));
    } else {
        QCOMPARE(shown(&form, QStringLiteral("MojavezHaSN")), want);
        QVERIFY(g->ColIndex(QStringLiteral("HavalehNo")) >= 0);
    }
}

// Checks that report 20 keeps to the current unit, gKelvandarSN: first the kinds it offers, then
// the rows it lists, and last the delivery texts and colours of those rows.
void TestRequestReportScreens::warehouseRequestsOfTheUnit()
{
    QVERIFY(m_site->loginAs(104));
    frmvDarkhastAnbar form;
    form.show();
    // The kinds come from the table linking units and kinds, not from the requests, so a linked
    // kind is expected even if no request uses it.
    const db::RecordSet kinds = m_site->db().main().query(
        QStringLiteral("SELECT k.Sharh FROM tTKhadamat k WHERE k.TKhadamatSN IN"
                       " (SELECT TKhadamatID FROM tKelvandarXTKhadamat WHERE KelvandarID = ?) ORDER BY k.Sharh"),
        {QVariant::fromValue(gKelvandarSN)});
    QStringList offered, linked;
    for (int i = 0; i < form.lstAnbar->count(); ++i)
        offered << form.lstAnbar->item(i)->text();
    for (int i = 0; i < kinds.rowCount(); ++i)
        linked << kinds.text(i, u"Sharh");
    QCOMPARE(offered, linked);

    QVERIFY(testsupport::clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    const Lines listed = shown(&form, QStringLiteral("DarkhastHaSN"));
    // The expected rows are approved requests of type 2 in the form's period whose kind is linked
    // to the unit. Their sums are not compared in this test.
    const db::RecordSet rows = m_site->db().main().query(
        QStringLiteral("SELECT h.DarkhastHaSN FROM tDarkhast d INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                       " WHERE d.DarkhastType = 2 AND d.Vaziat = 4 AND d.Date BETWEEN ? AND ? AND d.TKhadamatID IN"
                       " (SELECT TKhadamatID FROM tKelvandarXTKhadamat WHERE KelvandarID = ?)"),
        {form.FromDate(), form.ToDate(), QVariant::fromValue(gKelvandarSN)});
    QStringList want;
    for (int i = 0; i < rows.rowCount(); ++i)
        want << rows.key(i, u"DarkhastHaSN").toString();
    // QMap::keys() comes back in ascending text order, so the wanted keys must be sorted as text
    // too and not by their number.
    want.sort();
    QVERIFY(!want.isEmpty());
    QCOMPARE(listed.keys(), want);

    // The demo's request issued in full is delivered; the laboratory's,
    // issued in part, is not. Requested red, approved green.
    rowkit::Grid *g = form.Viewer->Grid();
    const int remark = g->ColIndex(QStringLiteral("TozihDarkhast")), state = g->ColIndex(QStringLiteral("Tahvil"));
    // Pairs each row's remark with its delivery text, so that the checks find a request by its
    // remark and do not depend on the row order. If two rows share a remark, the lower one counts.
    QMap<QString, QString> states;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        states.insert(g->TextMatrix(r, remark), g->TextMatrix(r, state));
    QCOMPARE(states.value(QStringLiteral("مواد شوينده خط پركن")), QStringLiteral("تحويل شد"));
    QCOMPARE(states.value(QStringLiteral("ملزومات آزمايشگاه كنترل كيفيت")), QStringLiteral("تحويل نشد"));
    // The colours are read on the last row, which shows that the colouring reaches the end of the
    // list and not just its top.
    const int last = g->Rows() - 1;
    QCOMPARE(g->Cell(rowkit::cpForeColor, last, g->ColIndex(QStringLiteral("DarkhastTedad"))).value<QColor>(),
             QColor(255, 0, 0));
    QCOMPARE(g->Cell(rowkit::cpForeColor, last, g->ColIndex(QStringLiteral("TedadTasvib"))).value<QColor>(),
             QColor(0, 192, 0));
}

void TestRequestReportScreens::rowsOpenTheirIssueNotes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("notesForm");
    QTest::newRow("administrative") << 2 << "frmVDarkhastKalaHavaleh";
    QTest::newRow("production") << 4 << "frmVDarkhastTFAHavaleh";
}

// Picks one row with issue notes and one without, and checks that cmdSefaresh follows the current
// row, that the notes form opens for that row's key, and that it lists as many notes as the row's
// CountHavaleh says.
void TestRequestReportScreens::rowsOpenTheirIssueNotes()
{
    QFETCH(int, type);
    QFETCH(QString, notesForm);
    QVERIFY(m_site->loginAs(104));
    std::unique_ptr<frmVDarkhastKala> form(type == 2 ? new frmVDarkhastKala : new frmVDarkhastTFA);
    form->show();
    QVERIFY(testsupport::clickNamedQuietly(form.get(), QStringLiteral("cmdOk")));
    rowkit::Grid *g = form->Viewer->Grid();
    // The loop keeps the last row of either sort. A value still at -1 means that the demo has no
    // such row, and the test then stops before using it as a row number.
    int withNotes = -1, without = -1;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        (form->Viewer->FieldValue(QStringLiteral("CountHavaleh"), r).toInt() > 0 ? withNotes : without) = r;
    QVERIFY(withNotes >= 0 && without >= 0);

    // The row without notes comes first, so the button has to change from disabled to enabled when
    // the current row moves.
    g->SetRow(without);
    QVERIFY(!form->cmdSefaresh->isEnabled());
    g->SetRow(withNotes);
    QVERIFY(form->cmdSefaresh->isEnabled());
    QVERIFY(testsupport::clickNamed(form.get(), QStringLiteral("cmdSefaresh")));
    // The form opened by the click is looked up by its name, which also shows that each request
    // type opens its own notes form.
    frmVDarkhastKalaHavaleh *notes = frmVDarkhastKalaHavaleh::OpenInstance(notesForm);
    QVERIFY(notes);
    QCOMPARE(notes->pDarkhastHaSN,
             Key::fromVariantOrZero(form->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), withNotes)));
    QCOMPARE(notes->Viewer->DataRows(), form->Viewer->FieldValue(QStringLiteral("CountHavaleh"), withNotes).toInt());
    notes->close();

    // The totals per goods name no request row.
    form->optSarjam->setChecked(true);
    // The layout button alone is not enough for this check: cmdOk has to run the report again
    // before the grid holds totals.
    QVERIFY(testsupport::clickNamedQuietly(form.get(), QStringLiteral("cmdOk")));
    QVERIFY(!form->cmdSefaresh->isEnabled());
}

// Hides a column in one layout, saves the choice, and looks at both layouts in a new screen. The
// column must be hidden in the list by date and visible in the totals.
void TestRequestReportScreens::columnChoicePerLayout()
{
    QVERIFY(m_site->loginAs(104));
    const QString column = QStringLiteral("KalaCode");
    {
        // This screen lives only inside the block. It is gone before the second one is made, which
        // therefore can know the choice only from what was saved.
        frmVDarkhastKala form;
        form.show();
        QVERIFY(testsupport::clickNamedQuietly(&form, QStringLiteral("cmdOk")));
        rowkit::Grid *g = form.Viewer->Grid();
        g->SetColHidden(g->ColIndex(column), true);
        // No layout button was set, so this saves for the layout the screen starts with; the check
        // below counts on that being the list by date.
        frmShowHideCols::SaveColsSetting(g, form.chooserName());
    }
    frmVDarkhastKala form;
    form.show();
    // The totals come first and the list by date second, so one and the same screen has to apply
    // the saved choice when its layout changes.
    for (bool summed : {true, false}) {
        (summed ? form.optSarjam : form.optTafkik)->setChecked(true);
        QVERIFY(testsupport::clickNamedQuietly(&form, QStringLiteral("cmdOk")));
        rowkit::Grid *g = form.Viewer->Grid();
        QCOMPARE(g->ColHidden(g->ColIndex(column)), !summed);
    }
}

// A wrong number must be refused with a message naming the field, and the list from the earlier
// run must stay as it was.
void TestRequestReportScreens::requestNumberMustBeWhole()
{
    QVERIFY(m_site->loginAs(104));
    frmVDarkhastKala form;
    form.show();
    QVERIFY(testsupport::clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    const int before = form.Viewer->DataRows();
    // The text begins with digits on purpose: a conversion that stops at the first other character
    // would read 12 and let it through.
    form.txtTShomareh->setText(QStringLiteral("12 OR 1=1"));
    ScriptedPrompts prompts;
    // The answer has to be waiting before the click, because the message appears while the click
    // is still being handled.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(&form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("«تا شماره درخواست» بايد عدد صحيح باشد")});
    QCOMPARE(form.Viewer->DataRows(), before);
}

// Each row pairs a screen with a heading that must be found in the first line of its exported
// sheet.
void TestRequestReportScreens::excel_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("13") << "frmVDarkhastKala"
                        << "تعداد درخواستي";
    QTest::newRow("production") << "frmVDarkhastTFA"
                                << "تعداد درخواستي";
    QTest::newRow("20") << "frmvDarkhastAnbar"
                        << "وضعيت تحويل";
    QTest::newRow("16") << "frmVMojavezAmani"
                        << "طرف سند";
}

// Runs each report with the settings it starts with, exports it and reads the file back, comparing
// it with the grid still on the screen.
void TestRequestReportScreens::excel()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QVERIFY(m_site->loginAs(104));
    std::unique_ptr<QueryScreen> screen;
    if (form == QLatin1String("frmVDarkhastKala"))
        screen.reset(new frmVDarkhastKala);
    else if (form == QLatin1String("frmVDarkhastTFA"))
        screen.reset(new frmVDarkhastTFA);
    else if (form == QLatin1String("frmvDarkhastAnbar"))
        screen.reset(new frmvDarkhastAnbar);
    else
        screen.reset(new frmVMojavezAmani);
    screen->show();
    QVERIFY(testsupport::clickNamedQuietly(screen.get(), QStringLiteral("cmdOk")));
    // An empty report would leave no data line to read at index 1 below.
    QVERIFY(screen->Viewer->DataRows() > 0);
    // The folder is removed with everything in it when the test function ends, also after a failed
    // check.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    ScriptedPrompts prompts;
    // Two prompts are answered: one takes the path as text, the other is closed with OK.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(screen.get(), QStringLiteral("cmdExcel")));
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    // One heading line and one line per data row: a list of 5 rows must give 6 lines.
    QCOMPARE(rows.size(), screen->Viewer->DataRows() + 1);
    QVERIFY(rows.at(0).join(u'|').contains(caption));
    // The first line's kind reads as the grid shows it, Persian intact.
    rowkit::Grid *g = screen->Viewer->Grid();
    // The search is for a whole cell equal to the grid's text; a cell that merely includes it does
    // not match.
    QVERIFY(rows.at(1).contains(g->TextMatrix(g->FixedRows(), g->ColIndex(QStringLiteral("Sharh")))));
}

QTEST_MAIN(TestRequestReportScreens)
// Report 20 over many rows shows its first page from its first rows: its
// colours, merged cells and print command read no further, and every row is
// there once the list is read to its end.
void TestRequestReportScreens::aLongListShowsWithoutBeingReadToItsEnd()
{
    QVERIFY(m_site->loginAs(104));
    frmvDarkhastAnbar form;
    form.show();
    db::Database &db = m_site->db().main();
    // Counted before the copies go in, with the form's own period and unit, so the number is what
    // the report would list without them.
    const db::RecordSet rows = db.query(
        QStringLiteral("SELECT h.DarkhastHaSN FROM tDarkhast d INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                       " WHERE d.DarkhastType = 2 AND d.Vaziat = 4 AND d.Date BETWEEN ? AND ? AND d.TKhadamatID IN"
                       " (SELECT TKhadamatID FROM tKelvandarXTKhadamat WHERE KelvandarID = ?)"),
        {form.FromDate(), form.ToDate(), QVariant::fromValue(gKelvandarSN)});
    QVERIFY(rows.rowCount() > 0);
    constexpr int kMore = 2000;
    // Copies of a listed row on its request, keys of their own.
    const QString copies =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                       " INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                       " VahedeSanjeshID, Tedad, TedadTasvib)"
                       " SELECT 9000000 + i + 0.777, h.DarkhastID, 1000 + i, h.GorooheKalaID, h.KalaID,"
                       " h.VahedeSanjeshID, h.Tedad, h.TedadTasvib FROM n, tDarkhastHa h WHERE h.DarkhastHaSN = ?");
    // Copy i gets the key 9000000 + i + 0.777, so the 2000 copies run from 9000001.777 to
    // 9002000.777. Being on the same request as a listed row, they are all listed too.
    db.exec(copies, {kMore, QVariant::fromValue(rows.key(0, u"DarkhastHaSN"))});
    // Runs on each way out of the function, failed checks included, because the database is
    // shared. The key range has room for 99999 copies; a larger kMore would need a wider one.
    const auto removeCopies = qScopeGuard([&db] {
        db.exec(QStringLiteral("DELETE FROM tDarkhastHa WHERE DarkhastHaSN > 9000000 AND DarkhastHaSN < 9100000"));
    });
    const int total = rows.rowCount() + kMore;

    QVERIFY(testsupport::clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    // Lets the event loop run three times, so that painting and other delayed work happen before
    // the rows read are counted.
    for (int i = 0; i < 3; ++i)
        QTest::qWait(20);
    rowkit::Grid *g = form.Viewer->Grid();
    auto *model = qobject_cast<rowkit::RowModel *>(g->model());
    QVERIFY(model);
    // What has been read is the difference of all rows and the unread ones. It is kept to show
    // below that looking at a colour does not raise it.
    const int read = model->dataRows() - model->unreadRows();
    QVERIFY2(read < total, qPrintable(QStringLiteral("%1 of %2 rows read").arg(read).arg(total)));
    QVERIFY(form.CmdPrint->isEnabled());
    // LoadedRows() is the end of what was read so far, so the colour asked for belongs to a row
    // that is already there.
    const int last = g->LoadedRows() - 1;
    QCOMPARE(g->Cell(rowkit::cpForeColor, last, g->ColIndex(QStringLiteral("DarkhastTedad"))).value<QColor>(),
             QColor(255, 0, 0));
    QCOMPARE(model->dataRows() - model->unreadRows(), read);

    // From here on the whole list is asked for, so the checks on partial reading have to stand
    // before this line.
    QCOMPARE(g->Rows() - g->FixedRows(), total);
    QCOMPARE(g->Cell(rowkit::cpForeColor, g->Rows() - 1, g->ColIndex(QStringLiteral("TedadTasvib"))).value<QColor>(),
             QColor(0, 192, 0));
    form.close();
}

#include "tst_requestreportscreens.moc"
