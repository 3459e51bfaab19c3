// The permit button "درج مجوز انتقال از انبار به انبار" of the transfer
// approval screen and the approved transfer list, driven offscreen as demo
// users: who may press it when (also right after approving on the screen),
// the success message or the refusal, the request's permit mark after it,
// and a second press refused.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/CXDataView.h"
#include "platform/rowkit/Grid.h"
#include "warehouse_requests/screens/frmDarkhastEnteghalEjra.h"
#include "warehouse_requests/screens/frmDarkhastEnteghalTasvib.h"

#include <QPushButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

const QString kDone = QStringLiteral("درج مجوزهاي انتقال از انبار به انبار با موفقيت انجام شد");
const QString kAgain = QStringLiteral("براي اين درخواست قبلا مجوز انتقال ثبت شده است");

} // namespace

class TestPermitRegistrationScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void approvalScreenEnablesAtApprovedForApprover();
    void pressingTheButton_data();
    void pressingTheButton();

private:
    // The demo's approved transfer request of the department that no
    // permit names.
    QString freeRequest(const QString &department);
    frmTransferPermitStage *open(bool list, const QString &request);
    int permitsOf(const QString &request);
    testsupport::RequestStageFixture f;
};

void TestPermitRegistrationScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_permitregistrationscreens"));
    f.init();
}

void TestPermitRegistrationScreens::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

QString TestPermitRegistrationScreens::freeRequest(const QString &department)
{
    return Key::fromVariantOrZero(
               f.value(QStringLiteral("SELECT MIN(d.DarkhastSN) FROM tDarkhast d WHERE d.DarkhastType = 3"
                                      " AND d.Vaziat = 4 AND d.DepID = ? AND NOT EXISTS (SELECT 1 FROM tMojavez m"
                                      " WHERE m.DarkhastID = d.DarkhastSN)"),
                       {f.keyValue(department)}))
        .toString();
}

frmTransferPermitStage *TestPermitRegistrationScreens::open(bool list, const QString &request)
{
    if (list)
        return f.open<frmDarkhastEnteghalEjra>(request);
    return f.open<frmDarkhastEnteghalTasvib>(request);
}

int TestPermitRegistrationScreens::permitsOf(const QString &request)
{
    return f.value(QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE DarkhastID = ?"), {f.keyValue(request)}).toInt();
}

void TestPermitRegistrationScreens::approvalScreenEnablesAtApprovedForApprover()
{
    f.loginAs(103);
    const QString confirmed =
        Key::fromVariantOrZero(f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 3"
                                                      " AND Vaziat = 2")))
            .toString();
    frmTransferPermitStage *form = open(false, confirmed);
    QVERIFY(form);
    QVERIFY(!form->cmdDarjMojavezEnteghal->isHidden());
    QVERIFY(!form->cmdDarjMojavezEnteghal->isEnabled());
    // Approved on the screen, the request may have its permit.
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes);
    form->StatusButtonClick(requests::StatusButton::Tasvib);
    QCOMPARE(
        f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {f.keyValue(confirmed)}).toInt(),
        4);
    QVERIFY(form->cmdDarjMojavezEnteghal->isEnabled());
    QVERIFY(f.makeCurrent(form, freeRequest(QStringLiteral("2.101"))));
    QVERIFY(form->cmdDarjMojavezEnteghal->isEnabled());
    // The confirmer does not approve: disabled at 4 as well.
    f.loginAs(102);
    form = open(false, freeRequest(QStringLiteral("2.101")));
    QVERIFY(!form || !form->cmdDarjMojavezEnteghal->isEnabled());
}

void TestPermitRegistrationScreens::pressingTheButton_data()
{
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("registers");
    // In this order: the buyer's refusal leaves the request free.
    QTest::newRow("approved list, a buyer: refused") << true << 104 << "1.101" << false;
    QTest::newRow("approval screen, the approver") << false << 103 << "2.101" << true;
    QTest::newRow("approved list, the approver") << true << 103 << "1.101" << true;
}

void TestPermitRegistrationScreens::pressingTheButton()
{
    QFETCH(bool, list);
    QFETCH(int, user);
    QFETCH(QString, department);
    QFETCH(bool, registers);
    f.loginAs(user);
    const QString request = freeRequest(department);
    QVERIFY(!request.isEmpty() && request != QStringLiteral("0"));
    frmTransferPermitStage *form = open(list, request);
    QVERIFY(form);
    QVERIFY(form->cmdDarjMojavezEnteghal->isEnabled());

    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjMojavezEnteghal->click();
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.texts().at(0) == kDone, registers);
    QVERIFY(!prompts.texts().at(0).isEmpty());
    QCOMPARE(permitsOf(request), registers ? 1 : 0);
    const QString mark =
        f.value(QStringLiteral("SELECT COALESCE(Res3f, '') FROM tDarkhast WHERE DarkhastSN = ?"), {f.keyValue(request)})
            .toString();
    QCOMPARE(mark.isEmpty(), !registers);
    if (!registers)
        return;
    // The screen shows the mark the database holds now.
    rowkit::Grid *grid = form->DataViewDarkhast->FlexGrid();
    const int column = grid->ColIndex(list ? QStringLiteral("Res3f") : QStringLiteral("Mojavez"));
    QVERIFY(column >= 0);
    QCOMPARE(grid->TextMatrix(grid->Row(), column), list ? mark : QStringLiteral("صادر شده"));

    // A second press is refused with its reason.
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjMojavezEnteghal->click();
    QCOMPARE(prompts.texts(), QStringList{kAgain});
    QCOMPARE(permitsOf(request), 1);
}

QTEST_MAIN(TestPermitRegistrationScreens)
#include "tst_permitregistrationscreens.moc"
