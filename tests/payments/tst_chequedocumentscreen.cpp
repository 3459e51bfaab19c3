// The cheque request screen's payment document, driven offscreen as the
// accountant (106) on the demo's requests: the confirmed request 410 is
// issued (the question, one document posted, the problem report shown
// empty), a second issue is refused and posts nothing, its document is
// viewed and printed to PDF; drafts and void requests cannot issue but
// preview; an account the accounting side lacks is listed by the problem
// report.

#include "framework/CXDataView.h"
#include "framework/RegistrySettings.h"
#include "payments/ChequeRequestDocument.h"
#include "payments/screens/frmDarkhastCheck.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Document.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/AccountingSite.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintCapture.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace rowkit::Prompts;

namespace {

QVariant kv(const QString &text) { return QVariant::fromValue(Key::parse(text).value()); }

// The demo's requests: 410 confirmed and not yet posted, 361 confirmed, 360
// a draft, 363 void.
const QString kReady = QStringLiteral("7401.101"), kConfirmed = QStringLiteral("64002.101"),
              kDraft = QStringLiteral("64001.101"), kVoid = QStringLiteral("64004.101");

} // namespace

class TestChequeDocumentScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void issueAndView();
    void previewOnly_data();
    void previewOnly();
    void unknownAccountListed();

private:
    void loginAs(int user);
    frmDarkhastCheck *openOn(const QString &request);
    std::unique_ptr<reports::ReportWindow> preview(frmDarkhastCheck *screen);
    int documentsOf(const QString &request)
    {
        return m_site->db().main()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadSource WHERE DarkhastCheckSn = ?"), {kv(request)})
            .toInt();
    }

    std::unique_ptr<testsupport::LoggedIn> m_site;
    QTemporaryDir m_dir;
};

void TestChequeDocumentScreen::initTestCase()
{
    // 23 Azar 1405, after the demo's requests.
    os::Clock::setFakeNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_chequedocumentscreen"));
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastCheck"), QStringLiteral("14050101"));
    QVERIFY(m_dir.isValid());
    QVERIFY(testsupport::useAccountingSite(m_dir.path()));
}

void TestChequeDocumentScreen::cleanupTestCase()
{
    m_site.reset();
    testsupport::leaveAccountingSite();
    os::Clock::setFakeNow(QDateTime());
}

void TestChequeDocumentScreen::cleanup() { m_site->closeWindow(); }

void TestChequeDocumentScreen::loginAs(int user)
{
    QVERIFY(m_site->loginAs(user));
    gKelvandarSN = Key::parse(u"1.101").value();
}

frmDarkhastCheck *TestChequeDocumentScreen::openOn(const QString &request)
{
    auto *screen = qobject_cast<frmDarkhastCheck *>(m_site->open(QStringLiteral("mnuDarkhastCheck")));
    if (!screen)
        return nullptr;
    screen->DataViewDarkhastCheck->SetCurrentKey(request);
    return screen;
}

std::unique_ptr<reports::ReportWindow> TestChequeDocumentScreen::preview(frmDarkhastCheck *screen)
{
    auto window = testsupport::printedWindow(m_site->db().main(), [screen] { QTest::mouseClick(screen->cmdShowSanad, Qt::LeftButton); });
    if (window && window->Tag != QStringLiteral("مشاهده اسناد مالي"))
        return nullptr;
    return window;
}

void TestChequeDocumentScreen::issueAndView()
{
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kReady);
    QVERIFY(screen);
    QCOMPARE(screen->DataViewDarkhastCheck->CurrentRecord().text(u"DarkhastCheckNO"), QStringLiteral("410"));
    QCOMPARE(screen->cmdSanad->text(), QStringLiteral("صدور سند حسابداري"));
    QVERIFY(screen->cmdSanad->isEnabled());
    QVERIFY(screen->cmdShowSanad->isEnabled());

    // "No" sends nothing.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdNo);
        QTest::mouseClick(screen->cmdSanad, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا براي صدور سند حسابداري مطمئن هستيد؟")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("هشدار"));
    }
    QCOMPARE(documentsOf(kReady), 0);

    // Issued: one document, named by its number; no empty problem list.
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        auto report = testsupport::printedWindow(m_site->db().main(), [screen] { QTest::mouseClick(screen->cmdSanad, Qt::LeftButton); });
        QCOMPARE(prompts.texts().size(), 2);
        QVERIFY(prompts.prompts().at(0).flags & DefaultButton2);
        const QString number = m_site->db().main()
                                   .scalar(QStringLiteral("SELECT s.SanadNo FROM SornikaFinanceDataBase.Sanad s"
                                                          " INNER JOIN SornikaFinanceDataBase.SanadSource o"
                                                          " ON o.SanadID = s.SanadID WHERE o.DarkhastCheckSn = ?"),
                                           {kv(kReady)})
                                   .toString();
        QVERIFY(!number.isEmpty());
        QCOMPARE(prompts.texts().at(1), QStringLiteral("سند حسابداري شماره %1 ثبت شد").arg(number));
        QVERIFY(!report);
    }
    QCOMPARE(documentsOf(kReady), 1);
    // The request stays confirmed and may be issued again, which is refused.
    QCOMPARE(screen->DataViewDarkhastCheck->CurrentRecord().text(u"Vaziyat").toInt(), 2);
    QVERIFY(screen->cmdSanad->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        auto report = testsupport::printedWindow(m_site->db().main(), [screen] { QTest::mouseClick(screen->cmdSanad, Qt::LeftButton); });
        QCOMPARE(prompts.texts().value(1), payments::cheques::document::alreadyPostedMessage());
        QVERIFY(!report);
    }
    QCOMPARE(documentsOf(kReady), 1);

    // The document's lines as the print-out shows them, and on paper.
    auto window = preview(screen);
    QVERIFY(window);
    const reporting::Document &d = window->Pages();
    QCOMPARE(d.contents.value(0).text, QStringLiteral("اسناد پرداختني"));
    QCOMPARE(testsupport::columnBelow(d, QStringLiteral("معين")), (QStringList{"21101", "21201"}));
    QCOMPARE(testsupport::columnBelow(d, QStringLiteral("بدهكار")), (QStringList{"45,000,000", "0", "45,000,000"}));
    QCOMPARE(testsupport::columnBelow(d, QStringLiteral("بستانكار")), (QStringList{"0", "45,000,000", "45,000,000"}));
    QString text, error;
    const QString pdf = m_dir.filePath(QStringLiteral("payment.pdf"));
    QVERIFY2(testsupport::pdfText(d, pdf, &text, &error), qPrintable(error));
    for (const char *t : {"45,000,000", "21101", "21201"})
        QVERIFY2(text.contains(QLatin1String(t)), t);
    const QImage drawn = testsupport::pdfPageImage(pdf);
    QVERIFY(!drawn.isNull());
    QVERIFY(testsupport::inkedPixels(drawn) > 300);
}

void TestChequeDocumentScreen::previewOnly_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("amount");
    QTest::newRow("draft") << kDraft << "59,699,200";
    QTest::newRow("void") << kVoid << "40,000,000";
}

void TestChequeDocumentScreen::previewOnly()
{
    QFETCH(QString, request);
    QFETCH(QString, amount);
    loginAs(106);
    frmDarkhastCheck *screen = openOn(request);
    QVERIFY(screen);
    QVERIFY(!screen->cmdSanad->isEnabled());
    QVERIFY(screen->cmdShowSanad->isEnabled());
    auto window = preview(screen);
    QVERIFY(window);
    QCOMPARE(testsupport::columnBelow(window->Pages(), QStringLiteral("بدهكار")), (QStringList{amount, "0", amount}));
    QCOMPARE(documentsOf(request), 0);
}

void TestChequeDocumentScreen::unknownAccountListed()
{
    m_site->db().main().exec(QStringLiteral("UPDATE tFactorSanadAccount SET Moin = '21299' WHERE AccountKind = 6"));
    loginAs(106);
    frmDarkhastCheck *screen = openOn(kConfirmed);
    QVERIFY(screen);
    std::unique_ptr<reports::ReportWindow> report;
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdOk);
        report = testsupport::printedWindow(m_site->db().main(), [screen] { QTest::mouseClick(screen->cmdSanad, Qt::LeftButton); });
        // Nothing posted, said so, and the problem opens in the report.
        QCOMPARE(prompts.texts().value(1),
                 QStringLiteral("سندي ثبت نشد") + u'\n' + QStringLiteral("اشكالات ارسال در گزارش آمده است"));
    }
    m_site->db().main().exec(QStringLiteral("UPDATE tFactorSanadAccount SET Moin = '21201' WHERE AccountKind = 6"));
    QCOMPARE(documentsOf(kConfirmed), 0);
    QVERIFY(report);
    const QStringList problems = testsupport::columnBelow(report->Pages(), QStringLiteral("عنوان اشكال"));
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("21299")), qPrintable(problems.first()));
}

QTEST_MAIN(TestChequeDocumentScreen)
#include "tst_chequedocumentscreen.moc"
