// The activity log of a data view's changes: the framework's test screen,
// watched by mdlLog::WatchDataView, saves, edits, deletes and aborts through
// its command bar, and Logs holds exactly the rows the log promises.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "../framework/TestScreen.cpp" // the framework's test screen

#include "db/Database.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlLog.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// QTest::keyClicks works through Latin-1 characters, which Persian letters are not. So each
// character is sent as a key event of its own, with no known key code and the letter as its text,
// which a line edit inserts.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Returns false when the button is missing, hidden or disabled, so the caller's QVERIFY fails at
// the click itself and not at a later check on Logs.
bool click(QWidget *bar, const char *name)
{
    auto *b = bar->findChild<QToolButton *>(QString::fromLatin1(name));
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Two different texts, so that the logged value tells whether it was read before the edit (kOld)
// or after it (kNew).
const QString kOld = QStringLiteral("گروه اول");
const QString kNew = QStringLiteral("گروه دوم");

} // namespace

class TestLogDataView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    // User 101, the user name and company 3 set here are the values expected later in the Logs
    // row. The test tables are created before the account that names them is added.
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        TestScreen::createTables(m_db->main());
        testsupport::addAccount(m_db->main(), 101, {"tTestGorooh", "tTestKala"});
        m_connection = m_db->connection();
        gMainConnection = m_connection.get();
        gUserID = 101;
        gUserName = QStringLiteral("كاربر آزمايشي");
        gCompanyID = 3;
        m_connection->SetSession(db::Session{gUserID, gCompanyID, Key::parse(u"1.111").value()});
        gIdentifier = Key::parse(u"0.111").value();
    }
    // gMainConnection is a plain pointer to what m_connection owns, so it is cleared before that
    // object goes, and the connection goes before the database it is open on.
    void cleanup()
    {
        gMainConnection = nullptr;
        m_connection.reset();
        m_db.reset();
    }

    void writesOneRowPerChange_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status"); // 0: nothing written
        QTest::addColumn<QString>("loggedValue");

        // Status 1 is expected for a new row, 2 for an edit and 3 for a delete.
        QTest::newRow("save of a new row: its new key and value") << "new" << 1 << kOld;
        QTest::newRow("edit: key and value read before the edit") << "edit" << 2 << kOld;
        QTest::newRow("delete: key and value read before the delete") << "delete" << 3 << kOld;
        QTest::newRow("aborted edit writes nothing") << "abortEdit" << 0 << QString();
        QTest::newRow("aborted new row writes nothing") << "abortNew" << 0 << QString();
        QTest::newRow("refused delete writes nothing") << "refuseDelete" << 0 << QString();
    }
    void writesOneRowPerChange()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(QString, loggedValue);

        ScriptedPrompts prompts;
        TestScreen s(m_connection.get());
        // Names the key column and a single field to log, which is why Field1Name is Dsc below and
        // the Field2 columns stay empty.
        mdlLog::WatchDataView(s.dvGorooh, QStringLiteral("TestGoroohSN"), QStringLiteral("Dsc"));
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        db::Database &db = m_connection->db();

        // Edit and delete need a row to act on, so one is saved through the screen first. That
        // save is logged as well; if Logs were not cleared, the edit would leave two rows where
        // one is expected.
        if (action != QLatin1String("new") && action != QLatin1String("abortNew")) {
            enterRow(s, QStringLiteral("7"), kOld);
            QVERIFY(click(s.picCommands, "cmdSave"));
            QCOMPARE(s.dvGorooh->State(), 0);
            db.exec(QStringLiteral("DELETE FROM Logs"));
        }
        // Read before the action, because after a delete the table can no longer tell the key. In
        // the two cases for a new row the table is still empty here, and this value is not used.
        const QVariant existingKey = db.scalar(QStringLiteral("SELECT TestGoroohSN FROM tTestGorooh"));

        if (action == QLatin1String("new")) {
            enterRow(s, QStringLiteral("7"), kOld);
            QVERIFY(click(s.picCommands, "cmdSave"));
        } else if (action == QLatin1String("abortNew")) {
            enterRow(s, QStringLiteral("7"), kOld);
            QVERIFY(click(s.picCommands, "cmdAbort"));
        } else if (action == QLatin1String("edit") || action == QLatin1String("abortEdit")) {
            QVERIFY(click(s.picCommands, "cmdEdit"));
            s.txtDsc->clear();
            typeText(s.txtDsc, kNew);
            QVERIFY(click(s.picCommands, action == QLatin1String("edit") ? "cmdSave" : "cmdAbort"));
        } else if (action == QLatin1String("delete") || action == QLatin1String("refuseDelete")) {
            // The question comes up during the click, so its answer is queued first. Yes leads to
            // status 3, No to no log row.
            prompts.answerButton(action == QLatin1String("delete") ? rowkit::Prompts::IdYes : rowkit::Prompts::IdNo);
            QVERIFY(click(s.picCommands, "cmdDelete"));
        }
        QCOMPARE(s.dvGorooh->State(), 0);
        QVERIFY(!prompts.hadUnexpected());

        const db::RecordSet logs = db.query(
            QStringLiteral("SELECT TableName, PrimaryKey, Status, Field1Name, Field1Value, Field2Name, Field2Value,"
                           " UserID, UserName, CompanyID, HostName FROM Logs"));
        if (status == 0) {
            QCOMPARE(logs.rowCount(), 0);
            return;
        }
        QCOMPARE(logs.rowCount(), 1);
        const QString key = action == QLatin1String("new")
            ? Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT TestGoroohSN FROM tTestGorooh"))).toString()
            : Key::fromVariantOrZero(existingKey).toString();
        // fromVariantOrZero gives a zero key when there is no value. Ruling out 0 keeps the next
        // comparison from being made against a key that was not found.
        QVERIFY(!key.isEmpty() && key != QLatin1String("0"));
        QCOMPARE(logs.text(0, u"TableName"), QStringLiteral("tTestGorooh"));
        QCOMPARE(logs.text(0, u"PrimaryKey"), key);
        QCOMPARE(int(logs.integer(0, u"Status")), status);
        QCOMPARE(logs.text(0, u"Field1Name"), QStringLiteral("Dsc"));
        QCOMPARE(logs.text(0, u"Field1Value"), loggedValue);
        QCOMPARE(logs.text(0, u"Field2Name"), QString());
        QCOMPARE(logs.text(0, u"Field2Value"), QString());
        QCOMPARE(int(logs.integer(0, u"UserID")), 101);
        QCOMPARE(logs.text(0, u"UserName"), gUserName);
        QCOMPARE(int(logs.integer(0, u"CompanyID")), 3);
    }

    // A write of the log that fails is told once and the user's work goes on.
    void aFailingLogWriteKeepsTheChange()
    {
        ScriptedPrompts prompts;
        TestScreen s(m_connection.get());
        mdlLog::WatchDataView(s.dvGorooh, QStringLiteral("TestGoroohSN"), QStringLiteral("Dsc"));
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        db::Database &db = m_connection->db();
        // Dropped after the watch is attached and before the save, so the row itself can be
        // written while the log's insert meets a missing table.
        db.exec(QStringLiteral("DROP TABLE Logs"));
        prompts.answerButton(rowkit::Prompts::IdOk);
        enterRow(s, QStringLiteral("7"), kOld);
        QVERIFY(click(s.picCommands, "cmdSave"));
        QCOMPARE(s.dvGorooh->State(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt(), 1);
        // Told (once in the run), and the row stays saved.
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
        QVERIFY(!prompts.hadUnexpected());
    }

private:
    // Leaves the new row typed but unsaved, and the caller chooses between cmdSave and cmdAbort.
    // The screen must be shown already, because click() refuses a hidden button.
    static void enterRow(TestScreen &s, const QString &code, const QString &dsc)
    {
        QVERIFY(click(s.picCommands, "cmdNew"));
        auto *codeBox = s.picDetails->findChild<QLineEdit *>(QStringLiteral("Code"));
        QVERIFY(codeBox);
        QTest::keyClicks(codeBox, code.toLatin1().constData());
        typeText(s.txtDsc, dsc);
    }

    // Members are destroyed in reverse order, so m_connection has to stay declared after m_db in
    // order to go first.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
};

QTEST_MAIN(TestLogDataView)
#include "tst_logdataview.moc"
