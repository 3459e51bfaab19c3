// Combos over big lists, searched as the user types, on screens of a site
// holding more suppliers and goods than a combo holds whole: the purchase
// invoice's supplier (a data-view combo limited to the unit's active
// suppliers) and report 13's goods range and supplier (combos the screen
// fills). Typing part of a name (with the Persian keyboard's letters) or of
// a code offers the matching rows the list's condition lets through; Enter
// or the arrow and Enter take one, and its key is what is saved; a stored
// value shows by its name; F4 opens the list of the rows offered; the other
// end of a range takes the chosen goods. Small lists stay whole.

#include "db/JalaliCalendar.h"
#include "db/Key.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "invoices/reports/frmVFactorNotResid.h"
#include "invoices/screens/frmFactor.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Fields.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/Typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QtTest>

using namespace db;
using rowkit::ComboSearch;
using testsupport::offered;

namespace {

// A temporary invoice of unit 1 without lines, of the demo's supplier 2.
const QString kTemporaryInvoice = QStringLiteral("52010.101");
// The suppliers the search tells apart: active in unit 1, inactive there,
// and of no link to it.
const QString kActive = QStringLiteral("شركت ياقوت سرخ"), kInactive = QStringLiteral("شركت ياقوت زرد"),
              kElsewhere = QStringLiteral("شركت ياقوت سبز");
const Key kActiveKey = Key::parse(u"900701.101").value();
constexpr int kExtra = 600; // more than a combo holds whole

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TestSearchedCombos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { m_main.reset(); }
    void invoiceSupplierTypedChosenAndSaved();
    void reportGoodsRangeByCodeAndByList();
    void reportSupplierOfTheUnitOnly();
    void smallListsStayWhole();
    void listOfNumbersSoughtByText_data();
    void listOfNumbersSoughtByText();

private:
    void loginAs(int user);
    frmFactor *invoiceScreen();
    frmVFactorNotResid *report();
    QVariant stored(const QString &sql) { return m_db->main().scalar(sql); }

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
};

void TestSearchedCombos::initTestCase()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_searchedcombos"));
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY(testsupport::writeStartInfo(*m_db));
    Database &d = m_db->main();
    const QString series =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(kExtra);
    // Suppliers as the supplier register keeps them, each active in unit 1.
    d.exec(series
           + QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) SELECT 900000 + i + 0.101,"
                            " 900000 + i, 'تامين كننده آزمون ' || CAST(i AS VARCHAR(10)) FROM n"));
    d.exec(series
           + QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                            " SELECT 900000 + i + 0.101, 1.101, 900000 + i + 0.101, 1 FROM n"));
    const struct {
        const char *key;
        QString name;
        int link; // 0: none
    } named[] = {{"900701.101", kActive, 1}, {"900702.101", kInactive, 2}, {"900703.101", kElsewhere, 0}};
    for (const auto &s : named) {
        const QVariant key = QVariant::fromValue(Key::parse(QString::fromLatin1(s.key)).value());
        d.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, ?, ?)"),
               {key, QString::fromLatin1(s.key).left(6).toInt(), s.name});
        if (s.link)
            d.exec(QStringLiteral(
                       "INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                       " VALUES (?, 1.101, ?, ?)"),
                   {key, key, s.link});
    }
    const QString today = db::serverToday(d);
    d.exec(QStringLiteral(
               "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res4f,"
               " darsadehazineh) VALUES (52010.101, 1.101, 52001.101, 'SRCH-1', ?, 2.101, '1', 0)"),
           {today});
    // Goods as the warehouse keeps them.
    d.exec(series
           + QStringLiteral(
               "INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID,"
               " IsActive) SELECT 900000 + i + 0.101, 770000000 + i, 'كالاي آزمون ' || CAST(i AS VARCHAR(10)),"
               " g.VahedeSanjeshID, g.GorooheKalaID, g.NoeKalaID, 1 FROM n,"
               " (SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1) g"));
}

void TestSearchedCombos::cleanupTestCase()
{
    m_main.reset();
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

void TestSearchedCombos::loginAs(int user)
{
    m_main.reset();
    QString failure;
    m_main = testsupport::openMainWindowAs(*m_db, user, &failure);
    QVERIFY2(m_main, qPrintable(failure));
}

frmFactor *TestSearchedCombos::invoiceScreen()
{
    frmFactor *screen = frmFactor::DefaultInstance(m_main->mdiArea());
    screen->pSearchFactorSN = QVariant::fromValue(Key::parse(kTemporaryInvoice).value());
    screen->SearchFactor();
    return screen;
}

frmVFactorNotResid *TestSearchedCombos::report()
{
    gKelvandarSN = Key::parse(u"1.101").value();
    return qobject_cast<frmVFactorNotResid *>(
        ScreenRegistry::open(QStringLiteral("mnuR13FactorNotResid"), m_main->mdiArea()));
}

void TestSearchedCombos::invoiceSupplierTypedChosenAndSaved()
{
    loginAs(104);
    frmFactor *screen = invoiceScreen();
    CXDataView *header = screen->DataViewFactor;
    rowkit::Field *supplier = header->Fields()(QStringLiteral("Peymankar"));
    QVERIFY(supplier);
    auto *box = qobject_cast<QComboBox *>(supplier->Component());
    QVERIFY(box);
    QVERIFY(ComboSearch::isSearched(box));
    QVERIFY(box->count() <= ComboSearch::kOffered + 1);
    // The stored supplier shows by its name.
    const QString before =
        stored(QStringLiteral("SELECT p.Sharh FROM tFactor f JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                              " WHERE f.FactorSN = 52010.101"))
            .toString();
    QVERIFY(!before.isEmpty());
    QCOMPARE(box->currentText(), before);

    QVERIFY(header->Edit());
    box->setFocus();
    box->lineEdit()->selectAll();
    // Typed with the Persian keyboard's ی: the unit's active supplier only.
    testsupport::typeKeys(box, QStringLiteral("یاقوت"));
    QCOMPARE(offered(box), QStringList{kActive});
    QCompleter *completer = box->lineEdit()->completer();
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QVERIFY(!completer->popup()->isVisible());
    QCOMPARE(box->currentText(), kActive);
    QCOMPARE(Key::fromVariantOrZero(supplier->Value()), kActiveKey);
    testsupport::ScriptedPrompts unexpected;
    QVERIFY(header->Save());
    QCOMPARE(unexpected.texts(), QStringList());
    QCOMPARE(Key::fromVariantOrZero(
                 stored(QStringLiteral("SELECT SaderKonandehID FROM tFactor WHERE FactorSN = 52010.101"))),
             kActiveKey);

    // Opened again: the chosen supplier shows, though not among the first rows.
    loginAs(104);
    box =
        qobject_cast<QComboBox *>(invoiceScreen()->DataViewFactor->Fields()(QStringLiteral("Peymankar"))->Component());
    QVERIFY(box);
    QCOMPARE(box->currentText(), kActive);
}

void TestSearchedCombos::reportGoodsRangeByCodeAndByList()
{
    loginAs(104);
    frmVFactorNotResid *screen = report();
    QVERIFY(screen);
    QComboBox *from = screen->dbcFKala, *to = screen->dbcTKala;
    QCOMPARE(from->objectName(), QStringLiteral("dbcFKala"));
    QVERIFY(ComboSearch::isSearched(from));
    // By code: the one goods, taken with Enter; the range keeps its code.
    from->setFocus();
    testsupport::typeKeys(from, QStringLiteral("770000123"));
    QCOMPARE(offered(from), QStringList{QStringLiteral("كالاي آزمون 123")});
    QTest::keyClick(from->lineEdit()->completer()->popup(), Qt::Key_Return);
    QCOMPARE(from->currentText(), QStringLiteral("كالاي آزمون 123"));
    QCOMPARE(from->currentData().toLongLong(), 770000123LL);
    // The other end takes it as it gets the focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(to, &in);
    QCOMPARE(to->currentText(), QStringLiteral("كالاي آزمون 123"));

    // By name, then F4: the list holds the goods offered, in code order; the
    // arrow and Enter take one.
    to->setFocus();
    to->lineEdit()->clear();
    testsupport::typeKeys(to, QStringLiteral("آزمون 59"));
    QTest::keyClick(to, Qt::Key_F4);
    QVERIFY(to->view()->isVisible());
    QStringList names{QStringLiteral("كالاي آزمون 59")};
    for (int i = 590; i <= 599; ++i)
        names << QStringLiteral("كالاي آزمون %1").arg(i);
    QCOMPARE(items(to).mid(0, names.size()), names);
    to->view()->setCurrentIndex(to->model()->index(2, 0));
    QTest::keyClick(to->view(), Qt::Key_Return);
    QCOMPARE(to->currentText(), QStringLiteral("كالاي آزمون 591"));
    QCOMPARE(to->currentData().toLongLong(), 770000591LL);
    // The first end keeps its own.
    QCOMPARE(from->currentData().toLongLong(), 770000123LL);
}

void TestSearchedCombos::reportSupplierOfTheUnitOnly()
{
    loginAs(104);
    frmVFactorNotResid *screen = report();
    QVERIFY(screen);
    QComboBox *box = screen->dbcFPeymankar;
    QVERIFY(ComboSearch::isSearched(box));
    box->setFocus();
    testsupport::typeKeys(box, QStringLiteral("ياقوت"));
    // Linked to the unit, active or not; never a supplier of no link to it.
    QStringList both = offered(box);
    both.sort();
    QStringList expected{kInactive, kActive};
    expected.sort();
    QCOMPARE(both, expected);
    // A name typed whole and left is the supplier of that name.
    box->lineEdit()->setText(kActive);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    QCOMPARE(Key::fromVariantOrZero(box->currentData()), kActiveKey);
    // A name the list leaves out is not taken: the box shows its choice again.
    box->setFocus();
    box->lineEdit()->setText(kElsewhere);
    QApplication::sendEvent(box, &out);
    QCOMPARE(box->currentText(), kActive);
    QCOMPARE(Key::fromVariantOrZero(box->currentData()), kActiveKey);
}

void TestSearchedCombos::smallListsStayWhole()
{
    loginAs(104);
    frmFactor *screen = invoiceScreen();
    auto *types =
        qobject_cast<QComboBox *>(screen->DataViewFactor->Fields()(QStringLiteral("NoeFactorID"))->Component());
    QVERIFY(types);
    QVERIFY(!ComboSearch::isSearched(types));
    QVERIFY(!types->isEditable());
    QVERIFY(types->count() > 0);
}

void TestSearchedCombos::listOfNumbersSoughtByText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qlonglong>("taken"); // 0: the box shows its choice again

    QTest::newRow("a code of the list") << QStringLiteral("770000321") << 770000321LL;
    QTest::newRow("the same in Persian digits") << QStringLiteral("۷۷۰۰۰۰۳۲۱") << 770000321LL;
    QTest::newRow("a name") << QStringLiteral("كالاي آزمون 5") << 0LL;
    QTest::newRow("a fraction") << QStringLiteral("770000321.5") << 0LL;
    QTest::newRow("a code of no goods") << QStringLiteral("1") << 0LL;
}

void TestSearchedCombos::listOfNumbersSoughtByText()
{
    QFETCH(QString, typed);
    QFETCH(qlonglong, taken);
    loginAs(104);
    // A list showing the goods' codes, too long to be held whole, with a
    // goods chosen.
    QComboBox box;
    QVERIFY(gMainConnection->BindComponent(&box,
                                           QStringLiteral("SELECT KalaSN, KalaCode FROM vw_aKala ORDER BY KalaCode"),
                                           QStringLiteral("KalaSN"), QStringLiteral("KalaCode")));
    QVERIFY(ComboSearch::isSearched(&box));
    box.setCurrentIndex(ComboSearch::indexOfText(&box, QStringLiteral("770000007")));
    QCOMPARE(box.currentText(), QStringLiteral("770000007"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // Inside a transaction, which a statement refused would end on
    // PostgreSQL.
    Database &d = gMainConnection->db();
    d.begin();
    box.setFocus();
    box.lineEdit()->setText(typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
    QCOMPARE(box.currentText().toLongLong(), taken ? taken : 770000007LL);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_aKala WHERE KalaCode = 770000321")).toInt(), 1);
    d.rollback();
}

QTEST_MAIN(TestSearchedCombos)
#include "tst_searchedcombos.moc"
