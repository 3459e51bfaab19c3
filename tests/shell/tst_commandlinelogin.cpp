// The direct login from the command line (`kelvandar USER PASSWORD`): the
// password text counts only while fresh, so that a text read from the process
// list cannot open the program later; the text the program keeps for the
// re-selection of the unit is not held to that window.

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/os/Clock.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Starts mdiMain with a command line of user number and encoded password against a test database,
// then checks whether the main connection opened and which user is logged in. Age is simulated by
// encoding the text under one fake time and logging in under another. The connections, user, clock
// and settings path are global and outlive the window, so cleanup() resets them after each data
// row, while the database and start information serve the whole run.
const QString kWrongPassword = QStringLiteral("كلمه رمز اشتباه است");
// The program's clock during the tests: early in the day, so that an hour
// later is still today for the date check.
const QDateTime kNow(QDate::currentDate(), QTime(1, 0));

} // namespace

class TestCommandLineLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        testsupport::isolateSettings(QStringLiteral("tst_commandlinelogin"));
        // Only notes that the program wanted to end; cleanup() then fails the test if it did.
        mdiMain::EndProgramHook = [this] { m_ended = true; };
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<testsupport::TestDb>();
        QVERIFY(testsupport::writeStartInfo(*m_db));
    }
    void cleanupTestCase()
    {
        m_db.reset();
        testsupport::removeStartInfo();
        mdiMain::EndProgramHook = nullptr;
    }
    void init() { QVERIFY(mdlTemplate::CreateTemplate()); }
    void cleanup()
    {
        // The window goes first, before the connections it works with are closed.
        m_main.reset();
        mdlKelvandar::CloseConnection(gMainConnection);
        mdlKelvandar::CloseConnection(gCommonConnection);
        mdlKelvandar::CloseConnection(gSecurityConnection);
        mdlUserspj::ClearAccessRows();
        Date_Module::ResetServerDateCache();
        os::Clock::setServerOffsetSeconds(0);
        os::Clock::setFakeNow({});
        // Without this, the ten-minute limit of one data row would still hold for the rows after
        // it.
        os::SiteSettings::setPath({});
        gUserID = 0;
        gPassword.clear();
        gIsSuperUser = false;
        gSystemLocationSN = Key();
        mdlTemplate::DoneTemplate();
        // Checked last, because a failed QVERIFY returns at once and would skip the resets above.
        QVERIFY(!m_ended);
    }

    void passwordTextCountsOnlyWhileFresh_data()
    {
        QTest::addColumn<int>("madeSecondsAgo"); // negative: ahead of the program's clock
        QTest::addColumn<int>("siteMinutes");    // 0: the shipped settings (5 minutes)
        QTest::addColumn<bool>("underSiteKey");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("made just now") << 0 << 0 << true << true;
        QTest::newRow("made four minutes ago") << 4 * 60 << 0 << true << true;
        // The limit itself still counts as fresh: exactly 300 seconds is accepted, 360 is refused.
        QTest::newRow("made five minutes ago") << 5 * 60 << 0 << true << true;
        QTest::newRow("made six minutes ago") << 6 * 60 << 0 << true << false;
        QTest::newRow("made yesterday") << 24 * 3600 << 0 << true << false;
        // A text slightly ahead of the clock is accepted, 30 seconds here, but one 600 seconds
        // ahead is refused.
        QTest::newRow("clocks half a minute apart") << -30 << 0 << true << true;
        QTest::newRow("made ten minutes in the future") << -10 * 60 << 0 << true << false;
        QTest::newRow("site allows ten minutes: made six ago") << 6 * 60 << 10 << true << true;
        QTest::newRow("site allows ten minutes: made eleven ago") << 11 * 60 << 10 << true << false;
        // Age 0, so only the differing key can cause the refusal.
        QTest::newRow("made under another site's key") << 0 << 0 << false << false;
    }
    void passwordTextCountsOnlyWhileFresh()
    {
        QFETCH(int, madeSecondsAgo);
        QFETCH(int, siteMinutes);
        QFETCH(bool, underSiteKey);
        QFETCH(bool, accepted);

        if (siteMinutes > 0) {
            const QString site = m_dir.filePath(QStringLiteral("site.ini"));
            QFile f(site);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QStringLiteral("[Auth]\nCommandLineMinutes=%1\n").arg(siteMinutes).toUtf8());
            // Closed before the path is set, so that the settings are complete on disk when they
            // are read.
            f.close();
            os::SiteSettings::setPath(site);
        }
        auth::CLoginAuth component;
        component.SetKey(underSiteKey ? auth::CLoginAuth::SiteKey()
                                      : QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123456789"));
        // The text is encoded at the shifted time, then the clock returns to kNow for the login.
        // For 360 seconds ago that means encoded at 00:54 and used at 01:00.
        os::Clock::setFakeNow(kNow.addSecs(-madeSecondsAgo));
        // The plain text is the user number 104 followed directly by the password 1234.
        const QString text = component.EncodePassword(QStringLiteral("1041234"));
        os::Clock::setFakeNow(kNow);

        // Must exist before start(), which may already put the prompt. An answer is queued only
        // where a refusal is expected.
        ScriptedPrompts prompts;
        if (!accepted)
            prompts.answerButton(rowkit::Prompts::IdOk);
        start(QStringLiteral("104 ") + text);

        QCOMPARE(prompts.texts(), accepted ? QStringList() : QStringList{kWrongPassword});
        QCOMPARE(gMainConnection != nullptr, accepted);
        // A refused login must leave the user number at the 0 it had before.
        QCOMPARE(gUserID, accepted ? 104 : 0);
    }

    // The unit is chosen again long after the login: the kept text still
    // serves, the program's clock notwithstanding.
    void reselectionLaterStillWorks()
    {
        os::Clock::setFakeNow(kNow);
        start(QStringLiteral("104 ") + testsupport::encodedPassword(QStringLiteral("104"), QStringLiteral("1234")));
        QVERIFY(gMainConnection);

        // 3600 seconds is far beyond the 300 a command-line text is allowed, so a second freshness
        // check would refuse the kept text.
        os::Clock::setFakeNow(kNow.addSecs(3600));
        ScriptedPrompts unexpected;
        m_main->SelectKelvandar();
        // No prompt may appear, neither an error nor a new request for the password.
        QVERIFY(unexpected.texts().isEmpty());
        QCOMPARE(gUserID, 104);
        QVERIFY(gMainConnection);
    }

private:
    // Kept in m_main so that the window lives on for later steps, such as the re-selection, until
    // cleanup() destroys it.
    void start(const QString &commandLine)
    {
        m_main = std::make_unique<mdiMain>();
        m_main->Load(commandLine);
        m_main->show();
    }

    // Holds the site.ini written by the rows with their own limit and is deleted together with the
    // test object.
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
    bool m_ended = false;
};

QTEST_MAIN(TestCommandLineLogin)
#include "tst_commandlinelogin.moc"
