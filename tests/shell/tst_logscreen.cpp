// The log screen: "Delete All" by right and answer, the refresh interval's
// floor, log rows offered for reading only, and the current-activities view.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/frmLogs.h"
#include "shell/mdlLog.h"
#include "shell/mdlUserspj.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

using testsupport::ScriptedPrompts;

// Drives the log screen and the log's server procedures through a new TestDb and Connection per
// test row. The globals the application reads (gMainConnection, gUserID, gIsSuperUser and others)
// are the shared state: init() fills them and cleanup() takes them down again. logInAs() switches
// user by changing the globals, the database session and the access rows together, so a test calls
// it before building the form whose buttons depend on rights. Questions are answered by a
// ScriptedPrompts queue, which has to be filled before the click or command that asks.
class TestLogScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before the template is created, so that standard paths asked for from here on lead
        // to Qt's test locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    void init()
    {
        // Qt Test calls init() before each data row too, so rows written or deleted by one case
        // are not carried over in these objects to the next.
        m_db = std::make_unique<testsupport::TestDb>();
        m_connection = m_db->connection();
        // The global is a plain pointer and owns nothing; m_connection keeps the object alive
        // until cleanup().
        gMainConnection = m_connection.get();
        gCompanyID = 23;
        gIdentifier = Key::parse(u"0.101").value();
        gSystemLocationSN = Key::parse(u"1.111").value();
        // Comes last because logInAs() reads gCompanyID and gSystemLocationSN and queries through
        // m_connection.
        logInAs(55);
    }
    void cleanup()
    {
        mdlUserspj::ClearAccessRows();
        gIsSuperUser = false;
        // Cleared before the connection is destroyed, so the global never points at a dead object.
        // The connection then goes before the TestDb it was made from.
        gMainConnection = nullptr;
        m_connection.reset();
        m_db.reset();
    }

    void deleteAll_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("emptied");

        // User 106 may read the log but holds no delete right on it.
        QTest::newRow("refused without the delete right") << 106 << 0 << false;
        QTest::newRow("answered No deletes nothing") << 55 << int(rowkit::Prompts::IdNo) << false;
        QTest::newRow("answered Yes leaves one row") << 55 << int(rowkit::Prompts::IdYes) << true;
    }
    void deleteAll()
    {
        QFETCH(int, user);
        QFETCH(int, answer);
        QFETCH(bool, emptied);
        // The rows are written while user 55 from init() is still logged in; the user under test
        // takes over only after the count is known.
        writeSomeRows();
        db::Database &db = m_connection->db();
        const int before = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs")).toInt();
        QVERIFY(before >= 3);

        logInAs(user);
        ScriptedPrompts prompts;
        // Built after logInAs(), since the next check expects the button's state to follow the
        // rights of that user.
        frmLogs f;
        // An answer of 0 marks the refused case, so this reads: the button is enabled exactly when
        // a question is expected.
        QCOMPARE(f.cmdDelAll->isEnabled(), answer != 0);
        if (answer != 0)
            prompts.answerButton(answer);
        else
            prompts.answerButton(rowkit::Prompts::IdOk); // the refusal
        if (answer != 0) {
            f.show();
            QVERIFY(testsupport::clickNamed(&f, QStringLiteral("cmdDelAll")));
        } else {
            // No click reaches a disabled command: the screen's own check
            // behind it refuses a call made anyway.
            f.cmdDelAll_Click();
        }
        QVERIFY(!prompts.hadUnexpected());
        // An empty queue shows that the question or the refusal really came up; without this a
        // silent return would pass as well.
        QCOMPARE(prompts.pendingAnswers(), 0);
        if (answer != 0) {
            const rowkit::Prompts::Prompt &q = prompts.prompts().at(0);
            QCOMPARE(q.text, QStringLiteral("آيا تمام اطلاعات حذف شوند؟"));
            QCOMPARE(q.title, QStringLiteral("تاييد"));
            // The low four bits of the flags carry the button set, so the mask leaves out the icon
            // and default-button bits before comparing.
            QCOMPARE(q.flags & 0xF, int(rowkit::Prompts::YesNo));
            // The second button of a Yes/No box is No, so pressing Enter without reading deletes
            // nothing.
            QVERIFY(q.flags & rowkit::Prompts::DefaultButton2);
        } else {
            QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
        }

        const db::RecordSet rows =
            db.query(QStringLiteral("SELECT TableName, Status, UserID, UserName, Field1Name FROM Logs"));
        if (!emptied) {
            QCOMPARE(rows.rowCount(), before);
            return;
        }
        // The log does not end up empty: the one row left is the record of the emptying itself,
        // under the name of the user who did it.
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, u"TableName"), QStringLiteral("Logs"));
        QCOMPARE(int(rows.integer(0, u"Status")), 3);
        QCOMPARE(int(rows.integer(0, u"UserID")), 55);
        QCOMPARE(rows.text(0, u"UserName"), gUserName);
        QCOMPARE(rows.text(0, u"Field1Name"), QStringLiteral("Delete All"));
        // The test asks for no reload here, so the grid must have refreshed itself after the
        // deletion.
        QCOMPARE(f.dvLogs->DataRows(), 1);
    }

    // The server checks the logged-in user's right itself, whatever the
    // screen offered and whatever user number it passed.
    void logChangesAreRefusedByTheServerWithoutTheRight_data()
    {
        QTest::addColumn<int>("user"); // logged in
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariant>("passedUser");
        QTest::addColumn<QString>("error");
        const QString noDelete = QStringLiteral("شما اجازه حذف رويدادها را نداريد");
        const QString notHim = QStringLiteral("اين كار فقط به نام كاربري كه وارد سيستم شده است انجام مي شود");
        QTest::newRow("empty without the right") << 106 << "_Logs_DeleteAll" << QVariant(106) << noDelete;
        // User 106 fails on two counts here, lacking the right and passing 55. The expected error
        // is the one about the name, so that check has to win over the one about the right.
        QTest::newRow("empty in the super user's name") << 106 << "_Logs_DeleteAll" << QVariant(55) << notHim;
        // An empty variant, because the single-row procedures are called below without a UserID
        // argument.
        QTest::newRow("delete one without the right") << 106 << "_Logs_Delete" << QVariant() << noDelete;
        QTest::newRow("change one without the right")
            << 106 << "_Logs_Update" << QVariant() << QStringLiteral("شما اجازه تغيير رويدادها را نداريد");
        QTest::newRow("write in another user's name") << 106 << "_Logs_Insert" << QVariant(55) << notHim;
    }
    void logChangesAreRefusedByTheServerWithoutTheRight()
    {
        QFETCH(int, user);
        QFETCH(QString, procedure);
        QFETCH(QVariant, passedUser);
        QFETCH(QString, error);
        writeSomeRows();
        db::Database &db = m_connection->db();
        const QString before = snapshot(db);
        // A row that exists, so a refusal of the delete or the change cannot come from a key that
        // is not found.
        const QVariant someRow = db.scalar(QStringLiteral("SELECT MAX(LogSN) FROM Logs"));
        logInAs(user);
        QVariantMap args;
        if (procedure == QLatin1String("_Logs_DeleteAll"))
            args = {{QStringLiteral("Identifier"), QVariant::fromValue(gIdentifier)},
                    {QStringLiteral("UserID"), passedUser}};
        else if (procedure == QLatin1String("_Logs_Insert"))
            args = {{QStringLiteral("LogSN"), QVariant::fromValue(gIdentifier)},
                    {QStringLiteral("UserID"), passedUser},
                    {QStringLiteral("TableName"), QStringLiteral("Form")},
                    {QStringLiteral("Status"), 4}};
        else
            args = {{QStringLiteral("LogSN"), someRow}, {QStringLiteral("Status"), 2}};
        // Called on the connection directly, with no form involved, so the refusal can only come
        // from behind the screen.
        const db::ProcedureResult r = m_connection->CallProcedure(procedure, args);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
        // A refused call must also leave no trace row: an extra record would lengthen the snapshot
        // just as a deleted one would shorten it.
        QCOMPARE(snapshot(db), before);
    }

    // The delete question is about one row: an automatic refresh waits while
    // it is open, and the answer deletes that row, or nothing when another
    // workstation removed it meanwhile. A deleted row leaves a trace.
    void deleteDuringAutoRefreshRemovesTheChosenRow_data()
    {
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::newRow("new rows arrive while asked") << false;
        QTest::newRow("the chosen row removed meanwhile") << true;
    }
    void deleteDuringAutoRefreshRemovesTheChosenRow()
    {
        QFETCH(bool, goneMeanwhile);
        writeSomeRows();
        db::Database &db = m_connection->db();
        ScriptedPrompts prompts;
        frmLogs f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.dvLogs->DataView()->SetCurrentRow(1);
        // The row is remembered by key and not by position, because the record inserted below may
        // shift the rows.
        const QString chosen = f.dvLogs->CurrentKey();
        QVERIFY(!chosen.isEmpty());
        // The parsed key is bound where LogSN is compared; the text form in chosen is used for the
        // trace's PrimaryKey further down.
        const QVariant chosenKey = QVariant::fromValue(Key::parse(chosen).value());
        const int before = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs")).toInt();

        // A second database handle with a session of its own plays the other workstation.
        std::unique_ptr<db::Database> other = m_db->open();
        // The lambda runs while the delete question is open, and Yes is given afterwards. A
        // QVERIFY failing inside it leaves just the lambda, not the test function.
        prompts.answerButtonAfter(rowkit::Prompts::IdYes, [&]() {
            // Another workstation writes a record; the timer ticks.
            other->setSession(db::Session{55, 23, Key()});
            QVERIFY(db::Procedures::call(*other, QStringLiteral("_Logs_Insert"),
                                         {{QStringLiteral("LogSN"), QVariant::fromValue(gIdentifier)},
                                          {QStringLiteral("TableName"), QStringLiteral("Form")},
                                          {QStringLiteral("Status"), 4}})
                        .ok);
            if (goneMeanwhile)
                other->exec(QStringLiteral("DELETE FROM Logs WHERE LogSN = ?"), {chosenKey});
            // Calling the slot directly makes the tick happen at this exact moment, without
            // waiting for a real timer.
            f.tmrRefresh_Timer();
            QCOMPARE(f.dvLogs->CurrentKey(), chosen);
        });
        // With the row already gone a second box follows the Yes, and it needs an answer of its
        // own.
        if (goneMeanwhile)
            prompts.answerButton(rowkit::Prompts::IdOk);
        // Returns once the question has been answered, so the script above must be complete by
        // now.
        f.dvLogs->RunCommand(rowkit::cmdDelete);
        QVERIFY(!prompts.hadUnexpected());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE LogSN = ?"), {chosenKey}).toInt(), 0);
        // One record came from the other workstation; the chosen one went and
        // left its trace, or the other workstation had removed it.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs")).toInt(), before + (goneMeanwhile ? 0 : 1));
        const db::RecordSet trace = db.query(QStringLiteral("SELECT UserID, Status, Field1Name FROM Logs"
                                                            " WHERE TableName = 'Logs' AND PrimaryKey = ?"),
                                             {chosen});
        // The trace belongs to a deletion made from this screen; a row that was already gone must
        // not be reported as deleted by this user.
        QCOMPARE(trace.rowCount(), goneMeanwhile ? 0 : 1);
        if (!goneMeanwhile) {
            QCOMPARE(int(trace.integer(0, u"UserID")), 55);
            QCOMPARE(int(trace.integer(0, u"Status")), 3);
            QCOMPARE(trace.text(0, u"Field1Name"), QStringLiteral("Delete"));
        }
    }

    void refreshIntervalNeverBelowOneSecond_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<int>("interval");
        // Text that gives no usable number and numbers below one fall back to the floor of 1000
        // ms. Above it the seconds are multiplied, so "5" gives 5000.
        QTest::newRow("empty") << "" << 1000;
        QTest::newRow("zero") << "0" << 1000;
        QTest::newRow("negative") << "-4" << 1000;
        QTest::newRow("not a number") << "x" << 1000;
        QTest::newRow("one") << "1" << 1000;
        QTest::newRow("five") << "5" << 5000;
    }
    void refreshIntervalNeverBelowOneSecond()
    {
        QFETCH(QString, seconds);
        QFETCH(int, interval);
        frmLogs f;
        f.txtSecond->setText(seconds);
        QCOMPARE(f.RefreshInterval(), interval);
        f.show();
        // Confirms the starting state, because the click toggles: the first one must start the
        // timer and the second must stop it.
        QVERIFY(!f.chkRefresh->isChecked());
        QVERIFY(testsupport::clickNamed(&f, QStringLiteral("chkRefresh")));
        QVERIFY(f.chkRefresh->isChecked());
        QVERIFY(f.tmrRefresh.isActive());
        // The running timer has to use the same floored value that RefreshInterval() returned
        // before the box was ticked.
        QCOMPARE(f.tmrRefresh.interval(), interval);
        QVERIFY(testsupport::clickNamed(&f, QStringLiteral("chkRefresh")));
        QVERIFY(!f.chkRefresh->isChecked());
        QVERIFY(!f.tmrRefresh.isActive());
    }

    void rowLimitAndReadOnlyRows()
    {
        writeSomeRows();
        frmLogs f;
        QCOMPARE(f.dvLogs->SQLRows(), QStringLiteral("Top 15"));
        // At least three rows were written, so a limit of 2 really cuts the list. The new limit
        // takes effect at the next refresh, which the timer slot performs.
        f.txtTop->setText(QStringLiteral("2"));
        f.tmrRefresh_Timer();
        QCOMPARE(f.dvLogs->DataRows(), 2);
        // Rows are never entered or edited here, even by the super user.
        QVERIFY(!f.dvLogs->DataView()->CommandAllowed(rowkit::cmdNew));
        QVERIFY(!f.dvLogs->DataView()->CommandAllowed(rowkit::cmdEdit));
        // The commands are refused when called directly as well, not merely shown as unavailable.
        QVERIFY(!f.dvLogs->AddNew());
        QVERIFY(!f.dvLogs->Edit());
    }

    void currentActivities()
    {
        ScriptedPrompts prompts;
        frmLogs f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // An answer is queued only where a message is due. On PostgreSQL none is, so a box there
        // counts as unexpected and fails the test.
        if (!m_db->isPostgres())
            prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!f.chkCurrentActivity->isChecked());
        QVERIFY(testsupport::clickNamed(&f, QStringLiteral("chkCurrentActivity")));
        QVERIFY(!prompts.hadUnexpected());
        if (!m_db->isPostgres()) {
            // SQLite keeps no sessions: the screen says so and unticks.
            QCOMPARE(prompts.prompts().size(), 1);
            QVERIFY(!f.chkCurrentActivity->isChecked());
            QVERIFY(!f.flxActivity->isVisible());
            return;
        }
        QVERIFY(f.flxActivity->isVisible());
        // At least one row, since the test's own connection is open while the activities are read;
        // the exact number depends on the server.
        QVERIFY(f.m_activity->rowCount() >= 1);
        QCOMPARE(f.m_activity->columnCount(), 14);
        QCOMPARE(f.m_activity->headerData(0, Qt::Horizontal).toString(), QStringLiteral("spID"));
        // Columns count from 0, so 13 is the last of the 14; checking both ends catches a shifted
        // set of headings.
        QCOMPARE(f.m_activity->headerData(13, Qt::Horizontal).toString(), QStringLiteral("DBname"));
        QVERIFY(testsupport::clickNamed(&f, QStringLiteral("chkCurrentActivity")));
        QVERIFY(!f.chkCurrentActivity->isChecked());
        QVERIFY(!f.flxActivity->isVisible());
    }

private:
    void logInAs(int user)
    {
        // The globals, the session and the access rows must name the same user, because the screen
        // and the server judge rights separately. User 55 is the one treated as super user.
        gUserID = user;
        gIsSuperUser = user == 55;
        gKeyFieldMode = gIsSuperUser ? 0 : 1;
        gUserName = m_connection->db()
                        .scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = ?"), {user})
                        .toString();
        // The server side learns the user from this session, which is what a passed UserID is held
        // against in the refusal tests.
        m_connection->SetSession(db::Session{user, gCompanyID, gSystemLocationSN});
        // Replaces the rows of the previous user, so a second login within a test does not keep
        // the first one's rights.
        mdlUserspj::SetAccessRows(
            m_connection->SPRecordset(QStringLiteral("_spv_SystemUserAccess"),
                                      {mdlUserspj::ApplicationNo, user, QVariant::fromValue(gSystemLocationSN)}));
    }
    static QString snapshot(db::Database &db)
    {
        // The fixed order makes two snapshots comparable as plain text. Each row becomes
        // LogSN/Status/UserID, with blanks between rows.
        const db::RecordSet rs = db.query(QStringLiteral("SELECT LogSN, Status, UserID FROM Logs ORDER BY LogSN"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, u"LogSN") + u'/' + rs.text(r, u"Status") + u'/' + rs.text(r, u"UserID");
        return out.join(u' ');
    }
    void writeSomeRows()
    {
        // Writes frmTest0 to frmTest2. A failing QVERIFY returns from this helper alone, and the
        // calling test continues although it is already marked as failed.
        for (int i = 0; i < 3; ++i)
            QVERIFY(mdlLog::WriteLog(QStringLiteral("Form"), 0, -1, QStringLiteral("frmTest%1").arg(i),
                                     QStringLiteral("x")));
    }

    // Declared before the connection, so that it is destroyed after it if cleanup() has not
    // released both.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
};

// Supplies main(). The .moc include below it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestLogScreen)
#include "tst_logscreen.moc"
