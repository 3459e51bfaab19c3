// The screens of requests from the warehouse, transfer and production
// requests past drafting, driven offscreen by the demo users (the menu opens
// them: tst_warehousedraft): the confirmer corrects a row (the approved quantity follows),
// confirms, and on requests from the warehouse cancels with an empty reason;
// drafts and closed requests stay read-only.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/CXDataView.h"
#include "platform/rowkit/Prompts.h"
#include "requests/RequestRules.h"
#include "warehouse_requests/frmDarkhastEnteghalTaeed.h"
#include "warehouse_requests/frmDarkhastKalaTaeed.h"
#include "warehouse_requests/frmDarkhastTFATaeed.h"

#include <QPushButton>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }

} // namespace

class TestWarehouseStageScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void confirmRoad_data();
    void confirmRoad();
    void confirmerCancelsWithoutReason();
    void draftsAndClosedAreReadOnly_data();
    void draftsAndClosedAreReadOnly();

private:
    frmDarkhastStage *openConfirm(int type, const QString &request);
    // The demo request of the type at the status with the lowest key.
    QString demoRequest(int type, int status);
    testsupport::RequestStageFixture f;
};

void TestWarehouseStageScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_warehousestagescreens"));
    f.init();
}

void TestWarehouseStageScreens::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

frmDarkhastStage *TestWarehouseStageScreens::openConfirm(int type, const QString &request)
{
    switch (type) {
    case FromWarehouse: return f.open<frmDarkhastKalaTaeed>(request);
    case Transfer: return f.open<frmDarkhastEnteghalTaeed>(request);
    default: return f.open<frmDarkhastTFATaeed>(request);
    }
}

QString TestWarehouseStageScreens::demoRequest(int type, int status)
{
    return Key::fromVariantOrZero(f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast"
                                                         " WHERE DarkhastType = ? AND Vaziat = ?"),
                                          {type, status}))
        .toString();
}

void TestWarehouseStageScreens::confirmRoad_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("atOne");   // the status buttons enabled at 1
    QTest::addColumn<QStringList>("atTwo");
    QTest::newRow("from the warehouse") << 2 << QStringList{"cmdEbtal", "cmdTaeed"} << QStringList{"cmdEbtal"};
    QTest::newRow("transfer") << 3 << QStringList{"cmdTaeed"} << QStringList();
    QTest::newRow("production") << 4 << QStringList{"cmdTaeed"} << QStringList();
}

void TestWarehouseStageScreens::confirmRoad()
{
    QFETCH(int, type);
    QFETCH(QStringList, atOne);
    QFETCH(QStringList, atTwo);
    f.loginAs(102);
    const QString sn = demoRequest(type, Sent);
    frmDarkhastStage *form = openConfirm(type, sn);
    QVERIFY(form);
    QCOMPARE(f.enabledButtons(form), atOne);
    CXDataView *header = form->DataViewDarkhast;
    CXDataView *rows = form->DataViewDarkhastHa;
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdDelete));

    // The confirmer lowers the first row: the approved quantity follows.
    const QVariant row = rows->CurrentRecord().value(u"DarkhastHaSN");
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(3)));
    ScriptedPrompts prompts;
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(f.value(QStringLiteral("SELECT CAST(Tedad AS INTEGER) || '/' || CAST(TedadTasvib AS INTEGER)"
                                    " FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                     {row})
                 .toString(),
             QStringLiteral("3/3"));

    // Confirmed: signed, and the rows are locked.
    prompts.answerButton(rowkit::Prompts::IdYes);
    form->StatusButtonClick(StatusButton::Taeed);
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || TaeedKonandehID FROM tDarkhast WHERE DarkhastSN = ?"),
                     {kv(sn)})
                 .toString(),
             QStringLiteral("2/102"));
    QCOMPARE(f.enabledButtons(form), atTwo);
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));
}

void TestWarehouseStageScreens::confirmerCancelsWithoutReason()
{
    f.loginAs(102);
    const QString sn = demoRequest(FromWarehouse, Confirmed);
    frmDarkhastStage *form = openConfirm(FromWarehouse, sn);
    QVERIFY(form);
    QCOMPARE(f.enabledButtons(form), QStringList{QStringLiteral("cmdEbtal")});
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes).answerCancel();
    form->StatusButtonClick(StatusButton::Ebtal);
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || COALESCE(DalilEbtal, 'NULL') FROM tDarkhast"
                                    " WHERE DarkhastSN = ?"),
                     {kv(sn)})
                 .toString(),
             QStringLiteral("6/"));
    QCOMPARE(f.enabledButtons(form), QStringList());
}

void TestWarehouseStageScreens::draftsAndClosedAreReadOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::newRow("2 being drafted") << 2 << 5;
    QTest::newRow("2 approved") << 2 << 4;
    QTest::newRow("3 cancelled") << 3 << 6;
    QTest::newRow("4 approved") << 4 << 4;
}

void TestWarehouseStageScreens::draftsAndClosedAreReadOnly()
{
    QFETCH(int, type);
    QFETCH(int, status);
    f.loginAs(102);
    frmDarkhastStage *form = openConfirm(type, demoRequest(type, status));
    QVERIFY(form);
    QCOMPARE(f.enabledButtons(form), QStringList());
    QVERIFY(!form->DataViewDarkhastHa->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!form->DataViewDarkhast->CommandEnabled(rowkit::cmdEdit));
}

QTEST_MAIN(TestWarehouseStageScreens)
#include "tst_warehousestagescreens.moc"
