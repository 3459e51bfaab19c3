// The earlier-requests list: its query on a small fixture of requests of one
// department, kind and goods group (both engines), and the screen the stage
// screens open for their current row.

#include "db/JalaliCalendar.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "requests/DarkhastOldQuery.h"
#include "reports/ReportWindow.h"
#include "requests/screens/frmVDarkhastOldV.h"
#include "shell/mdiMain.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Unwraps the parse result at once, so it suits fixed, well-formed literals.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
QVariant keyValue(QStringView text)
{
    return QVariant::fromValue(key(text));
}

const Key kKind = key(u"1.111");
const Key kOtherKind = key(u"2.111");
const Key kDep = key(u"1.101");
const Key kOtherDep = key(u"2.101");
// Group and first goods share a number but are keys of different tables. Each fixture row is put
// in this group, so the group never separates the rows; goods, unit, kind, type, date and status
// do.
const Key kGroup = key(u"9001.101");
const Key kGoodsA = key(u"9001.101");
const Key kGoodsB = key(u"9002.101");

// One request of the fixture. The serial gives the key (9001 becomes 9001.101), the number
// (990009001) and the note (R9001), so a listed number leads straight back to its request.
struct Request {
    int serial;
    int type;
    Key kind, dep;
    const char *date;
    // The status texts expected for these codes are in statusTexts: 1, 2, 4 and 5 each have their
    // own.
    int vaziat;
};

// Request serials 9001.. (DarkhastNO 990000000 + serial).
const Request kRequests[] = {
    {9001, 1, kKind, kDep, "14050301", 2},      {9002, 1, kKind, kDep, "14050601", 1},
    {9003, 5, kKind, kDep, "14050701", 4},      {9004, 1, kKind, kDep, "14041220", 4}, // before this year
    {9005, 1, kKind, kOtherDep, "14050501", 2}, {9006, 1, kOtherKind, kDep, "14050801", 2},
    {9007, 1, kKind, kDep, "14050901", 5}, // still drafted
};

// One request row. Its name is stored as the Description and comes back in the column
// TozihDarkhastHa, which is how the tests tell the listed rows apart.
struct Row {
    const char *name; // its Description
    int request;
    Key goods; // zero: a row without goods
};

// The position in this array decides the key of a row, see rowKey. Names must stay unique, since
// lookups stop at the first match.
const Row kRows[] = {
    {"H1", 9001, kGoodsA}, {"H2", 9001, kGoodsB}, {"H3", 9001, Key()},   {"H9", 9001, kGoodsA}, {"H4", 9002, kGoodsA},
    {"H5", 9003, kGoodsA}, {"H6", 9004, kGoodsA}, {"H7", 9005, kGoodsA}, {"H8", 9006, kGoodsA}, {"H10", 9007, kGoodsA},
};

// Keys are numbered by array position, not by the digits in the name: H9 stands at index 3 and
// gets 9004.101, while H4 at index 4 gets 9005.101. An unknown name gives the zero key.
Key rowKey(const QString &name)
{
    for (int i = 0; i < int(std::size(kRows)); ++i)
        if (name == QLatin1String(kRows[i].name))
            return Key::compose(9001 + i, key(u"0.101"));
    return Key();
}

// A zero key is returned for H3, which has no goods, and also for a name that is not in the
// fixture.
Key rowGoods(const QString &name)
{
    for (const Row &r : kRows)
        if (name == QLatin1String(r.name))
            return r.goods;
    return Key();
}

} // namespace

// The database is filled once and the tests only read from it, so their order does not matter for
// the data. What could leak from one test to the next is the single shared screen, and cleanup()
// removes that.
class TestDarkhastOldV : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void typeList_data();
    void typeList();
    void listedRows_data();
    void listedRows();
    void statusTexts();

    void screenStartsWithThisYear();
    void screenListsTheRowsOfTheCaller();
    void secondOpenKeepsDatesAndStatus();
    void opensAsSubWindowOfTheMainWindow();
    void missingDateIsRefused_data();
    void missingDateIsRefused();
    void badTypeTextRunsNothing();
    void excelSavesTheGrid();
    void printPrintsTheRequestList();

private:
    // Builds the filter a caller standing on the named row would pass, with the date range the
    // screen starts with.
    requests::DarkhastOldFilter filterFor(const QString &row, const QString &types) const;
    QStringList run(const requests::DarkhastOldFilter &filter, const QString &column);
    static QStringList column(CXViewer *viewer, const QString &name);

    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestDarkhastOldV::initTestCase()
{
    QVERIFY(mdlTemplate::CreateTemplate());
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    // Fixes today at 1405/09/22 before any screen is built. The default range 14050101 to 14050922
    // follows from it, and request 9004 of 1404/12/20 falls into the year before.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate({1405, 9, 22}), QTime(10, 0)));
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, Key()), qPrintable(gMainConnection->LastError()));

    db::Database &d = m_db->main();
    // The new goods borrow their unit and kind of goods from an existing article, so these
    // references point at real records. The row count check stops the setup if that article is
    // absent.
    const db::RecordSet any = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, NoeKalaID FROM Anbar.aKala WHERE KalaSN = ?"), {keyValue(u"1.101")});
    QCOMPARE(any.rowCount(), 1);
    d.exec(QStringLiteral("INSERT INTO Anbar.aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (?, ?, ?)"),
           {QVariant::fromValue(kGroup), 99001, QStringLiteral("گروه آزمايشي")});
    int code = 990000101;
    for (const Key goods : {kGoodsA, kGoodsB})
        d.exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {QVariant::fromValue(goods), code++, QStringLiteral("كالاي ") + goods.toString(),
             any.value(0, u"VahedeSanjeshID"), QVariant::fromValue(kGroup), any.value(0, u"NoeKalaID")});
    for (const Request &r : kRequests)
        d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date, "
                              "Vaziat, Tozih) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {QVariant::fromValue(Key::compose(r.serial, key(u"0.101"))), 990000000 + r.serial, r.type,
                QVariant::fromValue(r.kind), QVariant::fromValue(r.dep), QString::fromLatin1(r.date), r.vaziat,
                QStringLiteral("R%1").arg(r.serial)});
    // All rows get Radif 1, even the four of request 9001, so Radif cannot identify a row here;
    // the key and the Description do. Rows without goods are stored with a null KalaID rather than
    // a zero key.
    for (const Row &r : kRows)
        d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, Tedad, "
                              "TedadTasvib, Description) VALUES (?, ?, 1, ?, ?, 3, 2, ?)"),
               {QVariant::fromValue(rowKey(QString::fromLatin1(r.name))),
                QVariant::fromValue(Key::compose(r.request, key(u"0.101"))), QVariant::fromValue(kGroup),
                r.goods.isZero() ? QVariant() : QVariant::fromValue(r.goods), QString::fromLatin1(r.name)});
}

void TestDarkhastOldV::cleanupTestCase()
{
    testsupport::closeMainConnection();
    m_db.reset();
    os::Clock::setFakeNow(QDateTime());
    mdlTemplate::DoneTemplate();
}

// Open() reuses an existing screen together with its dates and status, so a screen left over would
// change the next test. Instance() must be null once a form is destroyed elsewhere, as with the
// stack object in screenStartsWithThisYear, or it would be deleted twice.
void TestDarkhastOldV::cleanup()
{
    if (frmVDarkhastOldV *form = frmVDarkhastOldV::Instance())
        delete form;
}

// The status is left at the default of the filter. statusTexts relies on that default listing
// requests of every status, and listedRows sets its own value.
requests::DarkhastOldFilter TestDarkhastOldV::filterFor(const QString &row, const QString &types) const
{
    requests::DarkhastOldFilter f;
    f.types = types;
    f.depID = kDep;
    f.tkhadamatSN = kKind;
    f.gorooheKalaSN = kGroup;
    f.kalaSN = rowGoods(row);
    f.darkhastHaSN = rowKey(row);
    f.fromDate = QStringLiteral("14050101");
    f.toDate = QStringLiteral("14050922");
    return f;
}

QStringList TestDarkhastOldV::run(const requests::DarkhastOldFilter &filter, const QString &column)
{
    const std::optional<requests::DarkhastOldQuery> q = requests::darkhastOldQuery(filter);
    // A refused filter gives a marker instead of an empty list, so a refusal cannot pass for a
    // query that found nothing.
    if (!q)
        return {QStringLiteral("<refused>")};
    const db::RecordSet rows = m_db->main().query(q->sql(), q->params());
    QStringList values;
    for (int r = 0; r < rows.rowCount(); ++r)
        values << rows.value(r, column).toString();
    return values;
}

QStringList TestDarkhastOldV::column(CXViewer *viewer, const QString &name)
{
    QStringList values;
    // Grid row numbers include the heading rows, whereas DataRows() does not count them. The first
    // data row is therefore at FixedRows().
    const int first = viewer->Grid()->FixedRows();
    for (int r = 0; r < viewer->DataRows(); ++r)
        values << viewer->FieldText(name, first + r);
    return values;
}

// Blanks around a number are accepted, but one bad item refuses the whole text: "1,,5" is not read
// as 1 and 5. Signs, decimals and SQL fragments are refused as well.
void TestDarkhastOldV::typeList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("types"); // empty: refused

    QTest::newRow("one") << "1" << QList<int>{1};
    QTest::newRow("procurement's list") << "1 ,5" << QList<int>{1, 5};
    QTest::newRow("blanks around") << " 2, 3 " << QList<int>{2, 3};
    QTest::newRow("empty") << "" << QList<int>{};
    QTest::newRow("empty item") << "1,,5" << QList<int>{};
    QTest::newRow("sql text") << "1) OR (1=1" << QList<int>{};
    QTest::newRow("negative") << "-1" << QList<int>{};
    QTest::newRow("decimal") << "1.5" << QList<int>{};
}

void TestDarkhastOldV::typeList()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, types);
    const std::optional<QList<int>> parsed = requests::parseRequestTypes(text);
    if (types.isEmpty()) {
        QVERIFY(!parsed);
        // The refusal must reach the query builder too: no query may be made from a text the
        // parser rejects.
        QVERIFY(!requests::darkhastOldQuery(filterFor(QStringLiteral("H1"), text)));
    } else {
        QVERIFY(parsed);
        QCOMPARE(*parsed, types);
    }
}

void TestDarkhastOldV::listedRows_data()
{
    QTest::addColumn<QString>("row"); // the caller's current row
    QTest::addColumn<QString>("types");
    QTest::addColumn<int>("vaziat");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("rows");    // listed rows, sorted
    QTest::addColumn<QStringList>("numbers"); // their requests in list order (serials)

    const QString year = QStringLiteral("14050101");
    // For H1 the other goods (H2), no goods (H3), type 5 (H5), the year before (H6), another unit
    // (H7) and another kind (H8) drop out, as does H1 itself. H10, H4 and H9 remain, and their
    // requests run from the newest date, 14050901, to the oldest, 14050301.
    QTest::newRow("goods: its earlier rows and the other rows of its request")
        << "H1"
        << "1" << 0 << year << QStringList{"H10", "H4", "H9"} << QStringList{"9007", "9002", "9001"};
    // Without goods the whole group counts, so H2 with the second goods comes in as well. H3 is
    // left out as the caller's own row, and request 9001 appears three times, once for each of H1,
    // H2 and H9.
    QTest::newRow("no goods: every row of the group") << "H3"
                                                      << "1" << 0 << year << QStringList{"H1", "H10", "H2", "H4", "H9"}
                                                      << QStringList{"9007", "9002", "9001", "9001", "9001"};
    QTest::newRow("sent only") << "H1"
                               << "1" << 1 << year << QStringList{"H4"} << QStringList{"9002"};
    QTest::newRow("not approved: confirmed only") << "H1"
                                                  << "1" << 2 << year << QStringList{"H9"} << QStringList{"9001"};
    QTest::newRow("both purchase types") << "H1"
                                         << "1 ,5" << 0 << year << QStringList{"H10", "H4", "H5", "H9"}
                                         << QStringList{"9007", "9003", "9002", "9001"};
    // Request 9004 has status 4 too, but its date lies before the start of the range, so only H5
    // remains.
    QTest::newRow("approved of both types") << "H1"
                                            << "1 ,5" << 4 << year << QStringList{"H5"} << QStringList{"9003"};
    // Moving the start back to 14040101 lets in H6, whose request of 1404/12/20 is the oldest and
    // so comes last.
    QTest::newRow("from-date moved back") << "H1"
                                          << "1" << 0 << "14040101" << QStringList{"H10", "H4", "H6", "H9"}
                                          << QStringList{"9007", "9002", "9001", "9004"};
    QTest::newRow("cancelled: none") << "H1"
                                     << "1 ,5" << 6 << year << QStringList{} << QStringList{};
}

void TestDarkhastOldV::listedRows()
{
    QFETCH(QString, row);
    QFETCH(QString, types);
    QFETCH(int, vaziat);
    QFETCH(QString, from);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, numbers);

    requests::DarkhastOldFilter f = filterFor(row, types);
    f.vaziat = vaziat;
    f.fromDate = from;
    QStringList listed = run(f, QStringLiteral("TozihDarkhastHa"));
    // Several rows can belong to one request and their order among themselves is not tested. The
    // names are compared sorted, and the list order is checked through the request numbers below.
    listed.sort();
    QCOMPARE(listed, rows);
    QStringList serials;
    // The fixture offset is taken off again, so 990009007 is compared as 9007.
    for (const QString &no : run(f, QStringLiteral("DarkhastNO")))
        serials << QString::number(no.toLongLong() - 990000000);
    QCOMPARE(serials, numbers);
}

void TestDarkhastOldV::statusTexts()
{
    requests::DarkhastOldFilter f = filterFor(QStringLiteral("H1"), QStringLiteral("1 ,5"));
    // The earlier start brings in H6, whose date is needed for the last check.
    f.fromDate = QStringLiteral("14040101");
    const std::optional<requests::DarkhastOldQuery> q = requests::darkhastOldQuery(f);
    QVERIFY(q);
    const db::RecordSet rows = m_db->main().query(q->sql(), q->params());
    QHash<QString, QString> status, date;
    for (int r = 0; r < rows.rowCount(); ++r) {
        status.insert(rows.value(r, u"TozihDarkhastHa").toString(), rows.value(r, u"Vaziat").toString());
        date.insert(rows.value(r, u"TozihDarkhastHa").toString(), rows.value(r, u"DarkhastDate").toString());
    }
    QCOMPARE(status.value(QStringLiteral("H10")), QStringLiteral("نا مشخص"));
    QCOMPARE(status.value(QStringLiteral("H4")), QStringLiteral("تاييد نشده"));
    QCOMPARE(status.value(QStringLiteral("H9")), QStringLiteral("تاييد شده"));
    QCOMPARE(status.value(QStringLiteral("H5")), QStringLiteral("تصويب شده"));
    QCOMPARE(date.value(QStringLiteral("H6")), QStringLiteral("1404/12/20"));
}

void TestDarkhastOldV::screenStartsWithThisYear()
{
    // Built directly and not through Open(), so no caller has supplied a filter and the grid must
    // still be empty.
    frmVDarkhastOldV form;
    QCOMPARE(form.FDateCtrl->Value(), QStringLiteral("14050101"));
    QCOMPARE(form.TDateCtrl->Value(), QStringLiteral("14050922"));
    QVERIFY(form.optAll->isChecked());
    QCOMPARE(form.Viewer->DataRows(), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("ليست درخواست هاي قبلي"));
}

void TestDarkhastOldV::screenListsTheRowsOfTheCaller()
{
    frmVDarkhastOldV *form =
        frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, kGoodsA, rowKey(QStringLiteral("H1")),
                               QStringLiteral("خريد"), QStringLiteral("واحد يك"));
    QVERIFY(form);
    QCOMPARE(form->txtNoeDarkhast->text(), QStringLiteral("خريد"));
    QCOMPARE(form->txtVahed->text(), QStringLiteral("واحد يك"));
    // Compared unsorted: this is the order by date, newest request first (9007, 9002, 9001), which
    // here also happens to be alphabetical.
    QCOMPARE(column(form->Viewer, QStringLiteral("TozihDarkhastHa")), (QStringList{"H10", "H4", "H9"}));
    // The keys of the group, the goods and the caller's row all start with 9001 for H1, so a value
    // written into the SQL text would be found here.
    QVERIFY(!form->Viewer->Sql().contains(QStringLiteral("9001"))); // values are bound
    rowkit::Grid *g = form->Viewer->Grid();
    QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("DarkhastDate"))), QStringLiteral("تاريخ درخواست"));
    QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("ISClosed"))), QStringLiteral("وضعيت مانده گيري"));

    // "تصويب نشده": confirmed requests only.
    form->optNotTasvib->setChecked(true);
    // The new status takes effect when the list is run again with this button. H9 is left because
    // 9001 is the one matching request with status 2.
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(column(form->Viewer, QStringLiteral("TozihDarkhastHa")), QStringList{"H9"});
}

void TestDarkhastOldV::secondOpenKeepsDatesAndStatus()
{
    frmVDarkhastOldV *form = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, kGoodsA,
                                                    rowKey(QStringLiteral("H1")), QString(), QString());
    // Date and status are changed without running the list, so the second Open has to pick them up
    // from the controls and not from the last query.
    form->FDateCtrl->SetValue(QStringLiteral("14040101"));
    form->optTasvib->setChecked(true);
    frmVDarkhastOldV *again = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1 ,5"), kDep, kKind, kGroup, kGoodsA,
                                                     rowKey(QStringLiteral("H4")), QString(), QString());
    QCOMPARE(again, form);
    QCOMPARE(form->pDarkhastHaSN, rowKey(QStringLiteral("H4")));
    QStringList listed = column(form->Viewer, QStringLiteral("TozihDarkhastHa"));
    listed.sort();
    // With approved requests from 14040101 on and both types, 9003 (type 5) and 9004 (type 1)
    // match. Had the second call reset the date, H6 would be absent; had it kept the old type
    // text, H5 would be.
    QCOMPARE(listed, (QStringList{"H5", "H6"}));
}

void TestDarkhastOldV::opensAsSubWindowOfTheMainWindow()
{
    auto main = std::make_unique<mdiMain>();
    // Stopped before the window is shown so that its timeout cannot act during the test, which
    // counts the sub-windows exactly.
    main->tmrFirstForm.stop();
    main->show();
    frmVDarkhastOldV *form = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, Key(),
                                                    rowKey(QStringLiteral("H3")), QString(), QString());
    QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
    QVERIFY(sub);
    QCOMPARE(sub->widget(), form);
    // H3 is passed with a zero goods key, which lists the same five rows as the case without goods
    // in listedRows_data.
    QCOMPARE(form->Viewer->DataRows(), 5);
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, Key(), rowKey(QStringLiteral("H3")),
                           QString(), QString());
    QCOMPARE(main->mdiArea()->subWindowList().size(), 1);
    // Destroying the main window takes its sub-window and the list in it along, so this happens
    // before cleanup() looks for a remaining instance.
    main.reset();
}

// fromEmpty picks the box to change, the first date when true and the second when false. An empty
// text clears that box; any other text is typed into it, and the message must then quote it.
void TestDarkhastOldV::missingDateIsRefused_data()
{
    QTest::addColumn<bool>("fromEmpty");
    QTest::addColumn<QString>("typed"); // empty: the box emptied
    QTest::addColumn<QString>("message");
    QTest::newRow("from") << true << ""
                          << "از تاريخ مشخص نشده است\n";
    QTest::newRow("to") << false << ""
                        << "تا تاريخ مشخص نشده است\n";
    // A date typed wrong is not taken for a missing one.
    QTest::newRow("from: month 13") << true << "1405/13/01"
                                    << "از تاريخ «1405/13/01» معتبر نيست";
    QTest::newRow("to: a year alone") << false << "1405"
                                      << "تا تاريخ «1405» معتبر نيست";
}

void TestDarkhastOldV::missingDateIsRefused()
{
    QFETCH(bool, fromEmpty);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    frmVDarkhastOldV *form = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, kGoodsA,
                                                    rowKey(QStringLiteral("H1")), QString(), QString());
    // Open() has already run the list once. The SQL text is kept so that the end of the test can
    // show that the refused click did not replace it.
    const QString before = form->Viewer->Sql();
    if (typed.isEmpty())
        (fromEmpty ? form->FDateCtrl : form->TDateCtrl)->SetValue(QString());
    else
        (fromEmpty ? form->txtFDate : form->txtTDate)->setText(typed);
    ScriptedPrompts prompts;
    // The answer is queued before the click, because the message appears while the click is still
    // being handled.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().at(0).text, message);
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    QVERIFY(prompts.prompts().at(0).flags & rowkit::Prompts::Critical);
    QCOMPARE(form->Viewer->Sql(), before);
    // A refusal must not leave a wait cursor set for the application.
    QVERIFY(!QApplication::overrideCursor());
}

void TestDarkhastOldV::badTypeTextRunsNothing()
{
    frmVDarkhastOldV *form = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1) OR (1=1"), kDep, kKind, kGroup, kGoodsA,
                                                    rowKey(QStringLiteral("H1")), QString(), QString());
    // No SQL at all may reach the viewer, neither on opening nor after the button. An empty grid
    // alone could also come from a query without results.
    QVERIFY(form->Viewer->Sql().isEmpty());
    QCOMPARE(form->Viewer->DataRows(), 0);
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QVERIFY(form->Viewer->Sql().isEmpty());
    QCOMPARE(form->Viewer->DataRows(), 0);
}

void TestDarkhastOldV::excelSavesTheGrid()
{
    frmVDarkhastOldV *form = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, kGoodsA,
                                                    rowKey(QStringLiteral("H1")), QString(), QString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xlsx"));
    ScriptedPrompts prompts;
    // The answers are used in this order: first the file name, then OK on the message that reports
    // the saved file. The count of pending answers below shows that both were asked for.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    QCOMPARE(prompts.pendingAnswers(), 0);
    QVERIFY(QFileInfo(path).size() > 0);
    QVERIFY(prompts.prompts().last().text.startsWith(QStringLiteral("فايل در مسير زير ذخيره شد")));
    QVERIFY(prompts.prompts().last().text.contains(path));
    QCOMPARE(prompts.prompts().last().title, QStringLiteral("EXCEL"));
}

void TestDarkhastOldV::printPrintsTheRequestList()
{
    frmVDarkhastOldV *form = frmVDarkhastOldV::Open(nullptr, QStringLiteral("1"), kDep, kKind, kGroup, kGoodsA,
                                                    rowKey(QStringLiteral("H1")), QString(), QString());
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("CmdPrint")));
    // The request-list designer over the list's own query.
    reports::ReportWindow *report = nullptr;
    // The report is looked up among the top-level windows because the click hands back no pointer
    // to it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            report = r;
    QVERIFY(report);
    // The report is produced after the click has returned, so its pages are read only once it has
    // stopped running.
    QTRY_VERIFY(!report->isRunning());
    QCOMPARE(report->layout().name, QStringLiteral("dsrDarkhastList"));
    QStringList texts;
    for (const reporting::Page &p : report->Pages().pages)
        for (const reporting::PageItem &i : p.items)
            texts << i.text;
    QVERIFY(texts.contains(QStringLiteral("ليست درخواستهاي خريد")));
    QVERIFY(texts.contains(QStringLiteral("990009002"))); // H4's request
    // cleanup() deletes only the list screen, so the report window is removed here.
    delete report;
}

QTEST_MAIN(TestDarkhastOldV)
#include "tst_darkhastoldv.moc"
