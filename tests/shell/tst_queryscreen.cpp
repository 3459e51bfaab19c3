// The report screens' common frame: a query composed from filters with its
// values bound, and the screen's steps (dates, "تاييد", "بازخواني", total
// row, column choice, Excel) on a small probe report, on both engines.

#include "db/JalaliCalendar.h"
#include "db/ReportQuery.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "shell/QueryFilters.h"
#include "shell/QueryScreen.h"
#include "platform/reporting/DocumentText.h"
#include "reports/rptPrintGrid.h"
#include "shell/mdiMain.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"
#include "support/TestTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::clickNamed;
using testsupport::clickNamedQuietly;
using testsupport::ScriptedPrompts;

namespace {

// Drives a report screen the way a user would and checks what it lists, totals, exports and
// prints. A small report class composes a bound query from its filter boxes; the tests set those
// boxes, click the screen's buttons by name and read the rows back from the viewer's grid. Two
// tests need no form: they check the query text with its values, and the number parsing. The form
// tests share one table filled once at the start and one fixed clock, so a test that adds rows or
// moves the clock puts things back. Saved column choices are shared too, kept by chooser name.
const bool testTables = testsupport::declareTestTables({"tQueryProbe"});

// A report over tQueryProbe: kinds from a list, a code range from two bound
// combo boxes, an amount range from two number boxes.
class ProbeReport : public QueryScreen {
public:
    // The captions split into five texts for the four selected columns: the blank first one stands
    // before the column of Id. They go by position, so they must follow the column order in
    // composeQuery, while the hidden and total columns are given by name.
    static QueryScreenDesign probeDesign(const QString &chooser)
    {
        QueryScreenDesign d;
        d.formName = QStringLiteral("frmProbeReport");
        d.caption = QStringLiteral("گزارش آزمايشي");
        d.columnCaptions = QStringLiteral(" |رديف|كد|مبلغ|كليد").split(u'|');
        // This is the alias given to Kind in composeQuery; the two spellings have to agree for the
        // column to be hidden.
        d.hiddenColumns = {QStringLiteral("KindKey")};
        d.chooserName = chooser;
        d.printOffered = true;
        d.totalColumns = {QStringLiteral("Amount")};
        return d;
    }

    // The filter boxes are filled from the table here, so the main connection must be open and the
    // table filled before a form is built. Rows added later do not show up in the boxes of an open
    // form.
    explicit ProbeReport(const QString &chooser = QStringLiteral("frmProbeReport\\0"))
        : QueryScreen(probeDesign(chooser))
    {
        lstKind = new QListWidget(this);
        // The key of an entry is the bare Kind, and its text is the Kind with a word before it.
        // Tests pick entries by that text, while the query gets the key.
        queryfilters::fillKeyedList(lstKind,
                                    gMainConnection->db().query(QStringLiteral(
                                        "SELECT DISTINCT Kind, 'نوع ' || Kind AS Dsc FROM tQueryProbe ORDER BY Kind")),
                                    QStringLiteral("Kind"), QStringLiteral("Dsc"));
        cboFCode = new QComboBox(this);
        cboTCode = new QComboBox(this);
        for (QComboBox *c : {cboFCode, cboTCode}) {
            c->setEditable(true);
            gMainConnection->BindComponent(c, QStringLiteral("SELECT DISTINCT Code FROM tQueryProbe ORDER BY Code"),
                                           QStringLiteral("Code"), QStringLiteral("Code"));
            // Neither box starts with an entry chosen, so the code range restricts nothing until a
            // test picks or types a code.
            c->setCurrentIndex(-1);
        }
        txtFAmount = new QLineEdit(this);
        txtTAmount = new QLineEdit(this);
        for (QWidget *w : std::initializer_list<QWidget *>{lstKind, cboFCode, cboTCode, txtFAmount, txtTAmount})
            filterPanel()->addWidget(w);
        queryfilters::pairRange(cboFCode, cboTCode);
    }

    // Each filter adds its condition together with its values, so the placeholders and the bound
    // values stay in step. With no filter set, just the date range remains.
    std::optional<db::ReportQuery> composeQuery() override
    {
        db::ReportQuery q;
        q.select = QStringLiteral("Id, Code, Amount, Kind AS KindKey");
        q.from = QStringLiteral("tQueryProbe");
        q.orderBy = QStringLiteral("Id");
        // Dates are eight-digit texts, year first, so comparing them as text gives date order:
        // '14050310' falls between '14050101' and '14050922'.
        q.between(QStringLiteral("Dt"), FromDate(), ToDate());
        // With nothing selected the key list is empty, and inList then adds no condition instead
        // of one that matches no row.
        q.inList(QStringLiteral("Kind"), queryfilters::selectedKeys(lstKind));
        // The value is valid when the box's text names an entry. A text such as "B2", which is no
        // entry, leaves the lower bound out instead of comparing with the typed text.
        if (const QVariant v = queryfilters::listedValue(cboFCode); v.isValid())
            q.where(QStringLiteral("Code >= ?"), {v});
        if (const QVariant v = queryfilters::listedValue(cboTCode); v.isValid())
            q.where(QStringLiteral("Code <= ?"), {v});
        // A blank box has to be skipped here, because leadingNumber turns empty text into 0 and
        // the condition would then drop rows with a negative or null amount.
        if (!txtFAmount->text().trimmed().isEmpty())
            q.where(QStringLiteral("Amount >= ?"), {db::ReportQuery::leadingNumber(txtFAmount->text()).toString()});
        return q;
    }

    void addFilter(QWidget *w) { filterPanel()->addWidget(w); }

    // Twips per column key the report sets after each load.
    QHash<QString, int> widths;

protected:
    // The widths are applied by column key, so they hold wherever the column stands. The map is
    // empty unless a test fills it, and then nothing changes.
    void formatGridMore(rowkit::Grid *g) override
    {
        for (auto w = widths.cbegin(); w != widths.cend(); ++w)
            g->SetColWidth(g->ColIndex(w.key()), w.value());
    }

public:
    QListWidget *lstKind;
    QComboBox *cboFCode, *cboTCode;
    QLineEdit *txtFAmount, *txtTAmount;
};

// The amounts are kept as text and bound as text, so a fraction such as 250.5 never passes through
// a floating-point value.
struct Probe {
    int id;
    const char *date;
    int kind;
    const char *code;
    const char *amount;
};

// Rows 1 to 4 lie within 1405 and up to the fixed today, 14050922. Row 5 shares its kind and code
// with row 1, so the date alone keeps it out, and its 999 is easy to spot in a total or a print.
// The quote in C'30 shows that a code travels as a bound value.
const Probe kProbes[] = {
    {1, "14050105", 1, "A10", "100"}, {2, "14050310", 2, "B20", "250.5"}, {3, "14050601", 1, "C'30", "12"},
    {4, "14050920", 3, "D40", "7"},   {5, "14041220", 1, "A10", "999"}, // last year
};

// Gives the Id texts in the order listed, so a comparison checks the sorting as well as the choice
// of rows.
QStringList ids(CXViewer *viewer)
{
    QStringList out;
    // Grid rows count from the header, so the first data row comes after the fixed rows; DataRows
    // leaves out the header and the total row.
    const int first = viewer->Grid()->FixedRows();
    for (int r = 0; r < viewer->DataRows(); ++r)
        out << viewer->FieldText(QStringLiteral("Id"), first + r);
    return out;
}

// Sets every entry one way or the other, so a second call replaces the earlier selection, and an
// empty list of texts clears it. Two texts can both stay selected only if the list allows multiple
// selection.
void select(QListWidget *list, const QStringList &texts)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(texts.contains(list->item(i)->text()));
}

} // namespace

// Qt Test runs the slots in the order declared here, and some leave a trace:
// columnChoiceKeptPerChooserName saves the Code column as hidden under the default chooser name.
// Later tests that use that name must not count on seeing Code; those that need it take a chooser
// name of their own.
class TestQueryScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void composedQuery_data();
    void composedQuery();
    void leadingNumber_data();
    void leadingNumber();

    void opensOnThisYear_data();
    void opensOnThisYear();
    void filters_data();
    void filters();
    void missingDateKeepsTheList();
    void refreshRunsTheLastQuery();
    void rangeBoxesHelpEachOther();
    void totalRow();
    void columnChoiceKeptPerChooserName();
    void widthsGivenStand();
    void emptyListStillExportsItsHeader();
    void amountsExportAsNumbersWhateverTheFirstRow();
    void printShowsTheListShown();

private:
    // Lives from initTestCase to cleanupTestCase; tests also change rows through it directly,
    // behind the back of an open form.
    std::unique_ptr<testsupport::TestDb> m_db;
};

// The settings are isolated first, so that nothing later reads or writes the user's own. The table
// and its rows come last because they need the open connection, and the forms need them.
void TestQueryScreen::initTestCase()
{
    testsupport::isolateSettings(QStringLiteral("tst_queryscreen"));
    QVERIFY(mdlTemplate::CreateTemplate());
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    // With this today, a new form covers 14050101 to 14050922, which takes in row 4 of 14050920 by
    // two days. An earlier day would change the row counts in most form tests.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate({1405, 9, 22}), QTime(10, 0)));
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, Key()), qPrintable(gMainConnection->LastError()));
    db::Database &d = m_db->main();
    d.exec(QStringLiteral("CREATE TABLE tQueryProbe (Id INTEGER PRIMARY KEY, Dt VARCHAR(8), Kind INTEGER,"
                          " Code VARCHAR(10), Amount NUMERIC(18, 4))"));
    for (const Probe &p : kProbes)
        d.exec(QStringLiteral("INSERT INTO tQueryProbe (Id, Dt, Kind, Code, Amount) VALUES (?, ?, ?, ?, ?)"),
               {p.id, QString::fromLatin1(p.date), p.kind, QString::fromLatin1(p.code), QString::fromLatin1(p.amount)});
}

// The main connection is closed before the database under it is destroyed.
void TestQueryScreen::cleanupTestCase()
{
    testsupport::closeMainConnection();
    m_db.reset();
    os::Clock::setFakeNow(QDateTime());
    mdlTemplate::DoneTemplate();
}

// The expected SQL is compared letter by letter, including the brackets around each row condition,
// which keep an OR inside one condition from reaching into the next.
void TestQueryScreen::composedQuery_data()
{
    QTest::addColumn<QVariantList>("kinds");
    QTest::addColumn<QString>("having");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    const QString head = QStringLiteral("SELECT Kind, SUM(Amount) FROM tQueryProbe WHERE (Dt BETWEEN ? AND ?)");
    QTest::newRow("no kinds: no restriction")
        << QVariantList() << QString() << head + QStringLiteral(" GROUP BY Kind ORDER BY Kind")
        << QVariantList{QStringLiteral("1"), QStringLiteral("2")};
    // Kinds 3 and 1 give two placeholders and stay in the order given, not sorted, and as
    // integers. The dates come first because their condition was added first.
    QTest::newRow("kinds in list order") << QVariantList{3, 1} << QString()
                                         << head + QStringLiteral(" AND (Kind IN (?, ?)) GROUP BY Kind ORDER BY Kind")
                                         << QVariantList{QStringLiteral("1"), QStringLiteral("2"), 3, 1};
    QTest::newRow("group condition after the row conditions")
        << QVariantList{2} << QStringLiteral("SUM(Amount) > ?")
        << head + QStringLiteral(" AND (Kind IN (?)) GROUP BY Kind HAVING SUM(Amount) > ? ORDER BY Kind")
        << QVariantList{QStringLiteral("1"), QStringLiteral("2"), 2, 5};
}

// Works on the query object alone, without running it, so the dates can be the plain texts "1" and
// "2".
void TestQueryScreen::composedQuery()
{
    QFETCH(QVariantList, kinds);
    QFETCH(QString, having);
    db::ReportQuery q;
    q.select = QStringLiteral("Kind, SUM(Amount)");
    q.from = QStringLiteral("tQueryProbe");
    q.groupBy = QStringLiteral("Kind");
    q.orderBy = QStringLiteral("Kind");
    // The group condition is given first: its value still comes last.
    if (!having.isEmpty())
        q.havingAlso(having, {5});
    q.between(QStringLiteral("Dt"), QStringLiteral("1"), QStringLiteral("2"));
    q.inList(QStringLiteral("Kind"), kinds);
    QTEST(q.sql(), "sql");
    QTEST(q.params(), "params");
}

// The number is read from the start of the text up to the first character that cannot belong to
// it: "-3.5x" gives -3.5, and "ab12" gives 0 because nothing numeric comes first.
void TestQueryScreen::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::newRow("plain") << QStringLiteral(" 120 ") << QStringLiteral("120");
    QTest::newRow("letters after") << QStringLiteral("12ab") << QStringLiteral("12");
    QTest::newRow("fraction and sign") << QStringLiteral("-3.5x") << QStringLiteral("-3.5");
    QTest::newRow("leading point") << QStringLiteral(".5") << QStringLiteral("0.5");
    QTest::newRow("letters first") << QStringLiteral("ab12") << QStringLiteral("0");
    QTest::newRow("empty") << QString() << QStringLiteral("0");
    QTest::newRow("an injection is a number or nothing") << QStringLiteral("1 OR 1=1") << QStringLiteral("1");
}

void TestQueryScreen::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    // The comparison is between decimals, not texts, so ".5" and "0.5" count as equal.
    QCOMPARE(db::ReportQuery::leadingNumber(text), Decimal::parse(number).value());
}

void TestQueryScreen::opensOnThisYear_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("late in the year") << jalali::toQDate({1405, 9, 22}) << QStringLiteral("14050101")
                                      << QStringLiteral("14050922");
    QTest::newRow("first day of the year")
        << jalali::toQDate({1405, 1, 1}) << QStringLiteral("14050101") << QStringLiteral("14050101");
}

// The clock is set before the form is built, since the dates are checked right after construction
// with no other step between. On the first day of the year both dates are the same, 14050101.
void TestQueryScreen::opensOnThisYear()
{
    QFETCH(QDate, today);
    os::Clock::setFakeNow(QDateTime(today, QTime(9, 0)));
    ProbeReport form;
    QTEST(form.FromDate(), "from");
    QTEST(form.ToDate(), "to");
    // Nothing is listed before "تاييد"; print offered, enabled once a list
    // shows.
    QCOMPARE(form.Viewer->DataRows(), 0);
    // The form is never shown here, so isVisible would be false for any child; isVisibleTo asks
    // whether the button would show along with the form.
    QVERIFY(form.CmdPrint->isVisibleTo(&form));
    QVERIFY(!form.CmdPrint->isEnabled());
    // Later tests rely on the common today for their default date range.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate({1405, 9, 22}), QTime(10, 0)));
}

void TestQueryScreen::filters_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("fromCode");
    QTest::addColumn<QString>("toCode");
    QTest::addColumn<QString>("fromAmount");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no filter: this year")
        << QStringList() << QString() << QString() << QString()
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // Kind 1 brings rows 1 and 3, kind 3 brings row 4. Row 5 is also of kind 1 but falls outside
    // the dates.
    QTest::newRow("two kinds") << QStringList{QStringLiteral("نوع 1"), QStringLiteral("نوع 3")} << QString()
                               << QString() << QString()
                               << QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")};
    QTest::newRow("code range") << QStringList() << QStringLiteral("B20") << QStringLiteral("C'30") << QString()
                                << QStringList{QStringLiteral("2"), QStringLiteral("3")};
    QTest::newRow("a code matching no entry adds nothing")
        << QStringList() << QStringLiteral("B2") << QStringLiteral("zzz") << QString()
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // "12ab" counts as 12, so 100, 250.5 and 12 itself pass, and the 7 of row 4 is left out.
    QTest::newRow("amount from its leading number")
        << QStringList() << QString() << QString() << QStringLiteral("12ab")
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // The text starts with a letter, so the bound is 0 and all four rows of the year pass.
    QTest::newRow("an amount that is no number is 0")
        << QStringList() << QString() << QString() << QStringLiteral("x' OR '1'='1")
        << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
}

// Fills each filter, an empty one too, so every data row starts from a known state on a fresh
// form.
void TestQueryScreen::filters()
{
    QFETCH(QStringList, kinds);
    QFETCH(QString, fromCode);
    QFETCH(QString, toCode);
    QFETCH(QString, fromAmount);
    ProbeReport form;
    form.show();
    select(form.lstKind, kinds);
    // setEditText changes the text and leaves the current index at -1, so the code must be found
    // from the text and not from a chosen entry.
    form.cboFCode->setEditText(fromCode);
    form.cboTCode->setEditText(toCode);
    form.txtFAmount->setText(fromAmount);
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QTEST(ids(form.Viewer), "listed");
}

// The frame sizes the columns to their contents first; widths the report
// gives stand, also when the list is read again and the grid has settled.
void TestQueryScreen::widthsGivenStand()
{
    // A chooser name of its own keeps column choices saved by other tests out of this one.
    ProbeReport form(QStringLiteral("frmProbeReport\\widths"));
    form.widths = {{QStringLiteral("Id"), 3000}, {QStringLiteral("Code"), 1500}};
    form.show();
    for (int run = 0; run < 2; ++run) {
        QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
        // Lets queued work on the grid run before the widths are read; a late resize to the
        // contents would otherwise go unnoticed.
        QCoreApplication::processEvents();
        rowkit::Grid *g = form.Viewer->Grid();
        QCOMPARE(g->ColWidth(g->ColIndex(QStringLiteral("Id"))), 3000);
        QCOMPARE(g->ColWidth(g->ColIndex(QStringLiteral("Code"))), 1500);
    }
}

void TestQueryScreen::missingDateKeepsTheList()
{
    ProbeReport form;
    form.show();
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    // The SQL of the successful run is kept to show that the refused one leaves the viewer's query
    // alone, not just its rows.
    const QString before = form.Viewer->Sql();
    form.FDateCtrl->SetValue(QString());
    ScriptedPrompts prompts;
    // The answer is queued before the click, because the prompt comes up while the click is being
    // handled.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(clickNamed(&form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().at(0).text, QStringLiteral("از تاريخ مشخص نشده است\n"));
    QCOMPARE(form.Viewer->Sql(), before);
    QCOMPARE(form.Viewer->DataRows(), 4);
}

void TestQueryScreen::refreshRunsTheLastQuery()
{
    ProbeReport form;
    form.show();
    select(form.lstKind, {QStringLiteral("نوع 1")});
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QCOMPARE(ids(form.Viewer), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // The new row is of kind 1 and dated within the default range, so the last query run must find
    // it: 1, 3 and then 9. If refresh composed the query anew, the list would hold row 2 of kind 2
    // instead.
    m_db->main().exec(
        QStringLiteral("INSERT INTO tQueryProbe (Id, Dt, Kind, Code, Amount) VALUES (9, '14050701', 1, 'Z', 1)"));
    // A filter changed since "تاييد" waits for the next "تاييد".
    select(form.lstKind, {QStringLiteral("نوع 2")});
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdRefresh")));
    QCOMPARE(ids(form.Viewer), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("9")}));
    // Later tests expect four rows and a total of 369.5 for the year, so row 9 must not stay.
    m_db->main().exec(QStringLiteral("DELETE FROM tQueryProbe WHERE Id = 9"));
}

void TestQueryScreen::rangeBoxesHelpEachOther()
{
    ProbeReport form;
    form.show();
    // Focus moves are the trigger in this test, and they need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.cboFCode->setCurrentIndex(form.cboFCode->findText(QStringLiteral("B20")));
    // The second box is still empty when it gets the focus, and takes over the first box's value.
    form.cboTCode->setFocus();
    QTRY_COMPARE(form.cboTCode->currentText(), QStringLiteral("B20"));

    // A box that already has a value keeps it.
    form.cboFCode->setFocus();
    form.cboFCode->setCurrentIndex(form.cboFCode->findText(QStringLiteral("A10")));
    form.cboTCode->setFocus();
    // Waiting for the focus first matters: the text is expected not to change, so checking it too
    // early would pass without the pairing having run.
    QTRY_VERIFY(form.cboTCode->hasFocus());
    QCOMPARE(form.cboTCode->currentText(), QStringLiteral("B20"));

    // Strict pairing: a text that names no entry counts as no value.
    QComboBox strictFrom(&form), strictTo(&form);
    for (QComboBox *c : {&strictFrom, &strictTo}) {
        c->setEditable(true);
        c->addItem(QStringLiteral("A10"), QStringLiteral("A10"));
        c->addItem(QStringLiteral("B20"), QStringLiteral("B20"));
        form.addFilter(c);
    }
    queryfilters::pairRange(&strictFrom, &strictTo, queryfilters::Pairing::Strict);
    strictFrom.setCurrentIndex(1);
    strictTo.setCurrentIndex(0);
    // The index stays at 0, the entry A10, while the text names nothing. Strict pairing goes by
    // the text, so the box counts as empty and takes B20.
    strictTo.setEditText(QStringLiteral("nothing"));
    strictTo.setFocus();
    QTRY_COMPARE(strictTo.currentText(), QStringLiteral("B20"));

    queryfilters::pairNumbers(form.txtFAmount, form.txtTAmount);
    form.txtFAmount->setFocus();
    form.txtFAmount->setText(QStringLiteral("15"));
    // The focus goes to the button and not to the second amount box, so that box has to get its 15
    // without being entered.
    form.cmdOk->setFocus();
    QTRY_COMPARE(form.txtTAmount->text(), QStringLiteral("15"));
}

void TestQueryScreen::totalRow()
{
    ProbeReport form;
    form.show();
    QVERIFY(form.chkSum);
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    // The same grid pointer is used after the second click, so reading the list again must refill
    // this grid and not replace it.
    rowkit::Grid *g = form.Viewer->Grid();
    QVERIFY(!g->HasSumRow());
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("KindKey"))));
    form.chkSum->setChecked(true);
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QVERIFY(g->HasSumRow());
    // 100 + 250.5 + 12 + 7 = 369.5; the 999 of last year would show at once if it were counted.
    QCOMPARE(g->SumRowValue(g->ColIndex(QStringLiteral("Amount"))), Decimal::parse(u"369.5").value());
    // The total row is not a data row.
    QCOMPARE(form.Viewer->DataRows(), 4);
}

void TestQueryScreen::columnChoiceKeptPerChooserName()
{
    {
        ProbeReport form(QStringLiteral("frmProbeReport\\0"));
        form.show();
        QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
        rowkit::Grid *g = form.Viewer->Grid();
        // The column is hidden and saved directly, without the chooser window. The inner block
        // then destroys this form, so the next one can know of the choice only through the saved
        // setting.
        g->SetColHidden(g->ColIndex(QStringLiteral("Code")), true);
        frmShowHideCols::SaveColsSetting(g, form.chooserName());
    }
    // The same chooser name brings the hidden column back hidden; a name that differs in its last
    // character still shows it.
    for (const auto &[chooser, hidden] : {std::pair{QStringLiteral("frmProbeReport\\0"), true},
                                          std::pair{QStringLiteral("frmProbeReport\\1"), false}}) {
        ProbeReport form(chooser);
        form.show();
        QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
        rowkit::Grid *g = form.Viewer->Grid();
        QCOMPARE(g->ColHidden(g->ColIndex(QStringLiteral("Code"))), hidden);
    }
}

void TestQueryScreen::emptyListStillExportsItsHeader()
{
    ProbeReport form;
    form.show();
    // No probe row is dated 1399, so the query runs normally and finds nothing.
    form.FDateCtrl->SetValue(QStringLiteral("13990101"));
    form.TDateCtrl->SetValue(QStringLiteral("13990102"));
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QCOMPARE(form.Viewer->DataRows(), 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe.xlsx"));
    ScriptedPrompts prompts;
    // The export asks for a path first and then shows a message to confirm, so the answers are
    // queued in that order.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(clickNamed(&form, QStringLiteral("cmdExcel")));
    QCOMPARE(prompts.pendingAnswers(), 0);
    QVERIFY(!prompts.hadUnexpected());
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    // The one row is the header: an empty list gives a workbook with captions and no data rows.
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.at(0).contains(QStringLiteral("رديف")));
    QVERIFY(rows.at(0).contains(QStringLiteral("مبلغ")));
}

// A list whose first row has no amount: every amount of the column is
// still written to the workbook as a number, the empty one left empty.
void TestQueryScreen::amountsExportAsNumbersWhateverTheFirstRow()
{
    db::Database &d = m_db->main();
    // An invalid QVariant is bound as NULL, which gives the first row its missing amount.
    const QVariant none;
    for (const auto &[id, amount] : {std::pair{20, none}, std::pair{21, QVariant(QStringLiteral("1500.25"))},
                                     std::pair{22, QVariant(QStringLiteral("2000"))}})
        d.exec(
            QStringLiteral("INSERT INTO tQueryProbe (Id, Dt, Kind, Code, Amount) VALUES (?, '13980110', 1, 'Z9', ?)"),
            {id, amount});
    // Runs on every way out, also when a failed check returns early, so these rows do not reach
    // later tests. Their dates in 1398 keep them apart from the rest meanwhile.
    const auto undo = qScopeGuard([&] { d.exec(QStringLiteral("DELETE FROM tQueryProbe WHERE Id >= 20")); });
    ProbeReport form;
    form.show();
    form.FDateCtrl->SetValue(QStringLiteral("13980101"));
    form.TDateCtrl->SetValue(QStringLiteral("13980131"));
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QCOMPARE(form.Viewer->DataRows(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("amounts.xlsx"));
    ScriptedPrompts prompts;
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(clickNamed(&form, QStringLiteral("cmdExcel")));
    const QList<QList<testsupport::XlsxCell>> cells = testsupport::xlsxCells(path);
    // One header row and three data rows, sorted by Id, so the row without an amount stands right
    // under the header.
    QCOMPARE(cells.size(), 4);
    qsizetype amount = -1;
    // The column is looked up by its caption, since its position depends on which columns are
    // hidden and exported.
    for (qsizetype c = 0; c < cells.at(0).size(); ++c)
        if (cells.at(0).at(c).text == u"مبلغ")
            amount = c;
    QVERIFY(amount >= 0);
    // value() gives an empty cell when the row is shorter than the header, so an amount left out
    // of the sheet counts as empty just like a blank one.
    QCOMPARE(cells.at(1).value(amount).text, QString());
    for (int r = 2; r <= 3; ++r) {
        // The text alone would not tell a number from a text that looks like one, so the kind of
        // the cell is checked as well.
        QVERIFY2(cells.at(r).at(amount).number, qPrintable(cells.at(r).at(amount).text));
        QCOMPARE(cells.at(r).at(amount).text, r == 2 ? QStringLiteral("1500.25") : QStringLiteral("2000"));
    }
}

// A report without a print of its own prints the list it shows, as shown:
// "چاپ گزارش" waits for rows, then brings up the grid print of them.
void TestQueryScreen::printShowsTheListShown()
{
    // A chooser of its own: every column shown.
    ProbeReport form(QStringLiteral("frmProbeReport\\print"));
    form.show();
    QVERIFY(form.CmdPrint->isVisible());
    QVERIFY(!form.CmdPrint->isEnabled());
    form.FDateCtrl->SetValue(QStringLiteral("13990101"));
    form.TDateCtrl->SetValue(QStringLiteral("13990102"));
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QVERIFY(!form.CmdPrint->isEnabled()); // an empty list
    // The range now runs almost to the end of 1405, past the fixed today, and still leaves out row
    // 5 of 14041220.
    form.FDateCtrl->SetValue(QStringLiteral("14050101"));
    form.TDateCtrl->SetValue(QStringLiteral("14051228"));
    QVERIFY(clickNamedQuietly(&form, QStringLiteral("cmdOk")));
    QCOMPARE(form.Viewer->DataRows(), 4);
    QVERIFY(form.CmdPrint->isEnabled());
    // The windows open before the click are noted, so that a grid print left over from elsewhere
    // is not taken for the new one.
    const auto printsBefore = QApplication::topLevelWidgets();
    QTest::mouseClick(form.CmdPrint, Qt::LeftButton);
    reports::rptPrintGrid *print = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<reports::rptPrintGrid *>(w); p && !printsBefore.contains(w))
            print = p;
    QVERIFY2(print, "the grid print comes up");
    // The pages are built after the click returns, so the test waits, up to 20 seconds, until the
    // run has ended and pages exist.
    QVERIFY(QTest::qWaitFor([print] { return !print->isRunning() && print->pages(); }, 20000));
    for (const QString &code : {QStringLiteral("B20"), QStringLiteral("D40")})
        QVERIFY2(testsupport::itemWithText(print->Pages(), code), qPrintable(reporting::documentText(print->Pages())));
    // The row of last year, not listed, is not printed either.
    QVERIFY(!testsupport::itemWithText(print->Pages(), QStringLiteral("999")));
    print->close();
    // The print window is a top-level window that this test deletes itself, after closing it.
    delete print;
}

// The test class is declared in a source file and not in a header, so its generated meta-object
// code has to be included at the end.
QTEST_MAIN(TestQueryScreen)
#include "tst_queryscreen.moc"
