// The grids of the request screens as a clerk reads them: no column is
// headed by an internal English name, quantities are grouped, and Tab in the
// rows grid moves over the cells that can be edited.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "platform/rowkit/Grid.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastKharidEjra.h"
#include "requests/screens/frmDarkhastMake.h"
#include "requests/screens/frmDarkhastTaeed.h"
#include "requests/screens/frmDarkhastTasvib.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QtTest>

using testsupport::FixtureRequest;
using testsupport::RequestStageFixture;
using namespace requests;

namespace {

// The key of every visible column headed by a name made of Latin letters,
// digits and underscores, or (unless `keysShown`) headed by nothing.
QStringList unreadableHeaders(QWidget *form, bool keysShown)
{
    static const QRegularExpression latinName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList found;
    for (rowkit::Grid *g : form->findChildren<rowkit::Grid *>()) {
        if (!g->model())
            continue;
        for (int c = g->FixedCols(); c < g->Cols(); ++c) {
            const QString caption = g->TextMatrix(0, c).trimmed();
            if (!g->ColHidden(c) && (latinName.match(caption).hasMatch() || (caption.isEmpty() && !keysShown)))
                found << QStringLiteral("%1 \"%2\"").arg(g->ColKey(c), caption);
        }
    }
    return found;
}

} // namespace

class TestRequestGrids : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RequestStageFixture::initTestCase(QStringLiteral("tst_requestgrids"));
        f.init();
        f.add({QStringLiteral("8201.101"), Drafting, 2});
        f.add({QStringLiteral("8202.101"), Sent, 2});
        f.add({QStringLiteral("8203.101"), Confirmed, 2});
        f.add({QStringLiteral("8204.101"), Approved, 2});
        // A large quantity with a fraction on the drafted request's first row.
        f.db().main().exec(
            QStringLiteral("UPDATE tDarkhastHa SET Tedad = ? WHERE DarkhastHaSN = ?"),
            {QVariant::fromValue(Decimal::parse(u"1234567.25").value()), RequestStageFixture::keyValue(u"82011.101")});
    }
    void cleanupTestCase()
    {
        f.cleanup();
        RequestStageFixture::cleanupTestCase();
    }

    void noInternalNameHeadsAColumn_data();
    void noInternalNameHeadsAColumn();
    void quantitiesAreGrouped();
    void tabMovesOverEditableCells();

private:
    frmDarkhastStage *open(const QString &screen, const QString &request);
    RequestStageFixture f;
};

frmDarkhastStage *TestRequestGrids::open(const QString &screen, const QString &request)
{
    if (screen == u"make")
        return f.open<frmDarkhastMake>(request);
    if (screen == u"taeed")
        return f.open<frmDarkhastTaeed>(request);
    if (screen == u"tasvib")
        return f.open<frmDarkhastTasvib>(request);
    return f.open<frmDarkhastKharidEjra>(request);
}

void TestRequestGrids::noInternalNameHeadsAColumn_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("request");
    QTest::newRow("drafter") << 101 << "make"
                             << "8201.101";
    QTest::newRow("confirmer") << 102 << "taeed"
                               << "8202.101";
    QTest::newRow("approver") << 103 << "tasvib"
                              << "8203.101";
    QTest::newRow("buyer, approved list") << 104 << "kharid"
                                          << "8204.101";
    // The super user also sees the keys, under the dictionary's empty caption.
    QTest::newRow("super user, approved list") << 55 << "kharid"
                                               << "8204.101";
}

void TestRequestGrids::noInternalNameHeadsAColumn()
{
    QFETCH(int, user);
    QFETCH(QString, screen);
    QFETCH(QString, request);
    // The super user's login asks for one of his locations: he acts on the
    // buyer's session instead.
    f.loginAs(user == 55 ? 104 : user);
    testsupport::actAs(user);
    frmDarkhastStage *form = open(screen, request);
    QVERIFY(form);
    QCoreApplication::processEvents();
    QCOMPARE(unreadableHeaders(form, user == 55), QStringList());
}

void TestRequestGrids::quantitiesAreGrouped()
{
    f.loginAs(101);
    frmDarkhastStage *form = open(QStringLiteral("make"), QStringLiteral("8201.101"));
    QVERIFY(form);
    rowkit::Grid *g = form->DataViewDarkhastHa->FlexGrid();
    const int tedad = g->ColIndex(QStringLiteral("Tedad"));
    QVERIFY(tedad >= 0);
    QCOMPARE(g->TextDisplay(g->FixedRows(), tedad), QStringLiteral("1,234,567.25"));
    QCOMPARE(g->TextDisplay(g->FixedRows() + 1, tedad), QStringLiteral("20"));
    // What the screens compute with stays the plain value.
    QCOMPARE(g->TextMatrix(g->FixedRows(), tedad), QStringLiteral("1234567.25"));
}

void TestRequestGrids::tabMovesOverEditableCells()
{
    f.loginAs(101);
    testsupport::actAs(101);
    frmDarkhastStage *form = open(QStringLiteral("make"), QStringLiteral("8201.101"));
    QVERIFY(form);
    rowkit::Grid *g = form->DataViewDarkhastHa->FlexGrid();
    QVERIFY(g->Editable() != rowkit::edNone);
    // The visible columns in reading order, and those a row can be edited in.
    QStringList visible, editable;
    const QModelIndex first = g->model()->index(0, 0);
    for (int v = 0; v < g->model()->columnCount(); ++v) {
        const int c = g->horizontalHeader()->logicalIndex(v);
        if (g->isColumnHidden(c))
            continue;
        visible << g->ColKey(g->gridColOf(c));
        if (g->model()->index(first.row(), c).flags() & Qt::ItemIsEditable)
            editable << g->ColKey(g->gridColOf(c));
    }
    QVERIFY(editable.size() >= 2);
    QVERIFY(visible.contains(QStringLiteral("VaziatBaz"))); // the row's status is read only
    QVERIFY(!editable.contains(QStringLiteral("VaziatBaz")));

    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, g->modelColOf(g->ColIndex(editable.first()))));
    QStringList walked{editable.first()};
    for (int i = 1; i < editable.size(); ++i) {
        QTest::keyClick(g, Qt::Key_Tab);
        walked << g->ColKey(g->Col());
    }
    QCOMPARE(walked, editable);
    for (int i = 1; i < editable.size(); ++i) {
        QTest::keyClick(g, Qt::Key_Backtab);
        walked.removeLast();
        QCOMPARE(g->ColKey(g->Col()), walked.last());
    }
    g->cancelEdit();
    form->DataViewDarkhastHa->RunCommand(rowkit::cmdAbort);
}

QTEST_MAIN(TestRequestGrids)
#include "tst_requestgrids.moc"
