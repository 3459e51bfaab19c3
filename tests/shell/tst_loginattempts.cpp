// Failed logins: an unknown user, an inactive one and a wrong password give
// the same message in the same time; failures are counted per typed user
// number in the users database and too many refuse the number for a while,
// on every workstation and after a restart; every refusal is in the activity
// log under the typed number, also before any main connection exists, and
// never with the password. One demo site for the whole program (password
// 1234 for every demo user).

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Keys.h"
#include "db/PasswordHash.h"
#include "db/Procedures.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QtTest>
#include <algorithm>

using testsupport::ScriptedPrompts;

namespace {

const QString kWrongPassword = QStringLiteral("كلمه رمز اشتباه است");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString lockedOut(int minutes)
{
    return QStringLiteral("به علت چند بار ورود نادرست، ورود با اين كد كاربر تا %1 دقيقه ديگر ممكن نيست").arg(minutes);
}

struct Outcome {
    bool loggedIn = false;
    QStringList messages;
    QStringList titles;
};

} // namespace

class TestLoginAttempts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void refusalsLookTheSame_data();
    void refusalsLookTheSame();
    void refusalsCostTheSameWork();
    void lockOutRule_data();
    void lockOutRule();
    void sixthFailureIsRefusedEvenWithTheRightPassword_data();
    void sixthFailureIsRefusedEvenWithTheRightPassword();
    void successAfterTheLockOutTimeResets();
    void successResetsTheCount();
    void refusedReloginIsLoggedUnderTheTypedNumber();
    void loggedInUserCannotWriteLoginRecords_data();
    void loggedInUserCannotWriteLoginRecords();

private:
    // The login routine as the login form calls it, with the typed password
    // in the login component's encoded form (empty stays empty).
    Outcome logIn(const QString &user, const QString &password);
    void failTimes(const QString &user, int times);
    // What the program holds after a login is given up, as after a restart.
    void forgetLogin();
    int failures(int user);
    // Moves every failure of `user` `seconds` into the past.
    void ageFailures(int user, int seconds);
    db::RecordSet failedLoginRecords(int user);

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<db::Database> m_common;
};

void TestLoginAttempts::initTestCase()
{
    testsupport::isolateSettings(QStringLiteral("tst_loginattempts"));
    QVERIFY(mdlTemplate::CreateTemplate());
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY(testsupport::writeStartInfo(*m_db));
    m_common = m_db->open(QStringLiteral("Common"));
}

void TestLoginAttempts::cleanupTestCase()
{
    m_common.reset();
    m_db.reset();
    mdlTemplate::DoneTemplate();
    testsupport::removeStartInfo();
}

void TestLoginAttempts::init()
{
    m_common->exec(QStringLiteral("DELETE FROM uLoginFailure"));
    forgetLogin();
}

void TestLoginAttempts::cleanup()
{
    forgetLogin();
}

void TestLoginAttempts::forgetLogin()
{
    testsupport::closeMainConnection();
    mdlKelvandar::CloseConnection(gCommonConnection);
    mdlKelvandar::CloseConnection(gSecurityConnection);
    gUserName.clear();
    gPassword.clear();
    gSystemLocationSN = Key();
}

Outcome TestLoginAttempts::logIn(const QString &user, const QString &password)
{
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk).answerButton(rowkit::Prompts::IdOk);
    const QString text = password.isEmpty() ? QString() : testsupport::encodedPassword(user, password);
    Outcome o;
    o.loggedIn = mdlUserspj::Login(mdlUserspj::ApplicationNo, user, text);
    o.messages = prompts.texts();
    for (const auto &p : prompts.prompts())
        o.titles << p.title;
    return o;
}

void TestLoginAttempts::failTimes(const QString &user, int times)
{
    for (int i = 0; i < times; ++i)
        QCOMPARE(logIn(user, QStringLiteral("wrong-%1").arg(i)).messages, QStringList{kWrongPassword});
}

int TestLoginAttempts::failures(int user)
{
    return m_common->scalar(QStringLiteral("SELECT COUNT(*) FROM uLoginFailure WHERE UserID = ?"), {user}).toInt();
}

void TestLoginAttempts::ageFailures(int user, int seconds)
{
    const db::RecordSet rs =
        m_common->query(QStringLiteral("SELECT LoginFailureSN, FailTime FROM uLoginFailure WHERE UserID = ?"), {user});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QDateTime t = QDateTime::fromString(rs.text(r, u"FailTime"), kTimeFormat).addSecs(-seconds);
        m_common->exec(QStringLiteral("UPDATE uLoginFailure SET FailTime = ? WHERE LoginFailureSN = ?"),
                       {t.toString(kTimeFormat), QVariant::fromValue(rs.key(r, u"LoginFailureSN"))});
    }
}

db::RecordSet TestLoginAttempts::failedLoginRecords(int user)
{
    return m_db->main().query(QStringLiteral("SELECT * FROM Logs WHERE TableName = 'Login'"
                                             " AND Field1Name = 'LoginFailed' AND Field1Value = ?"
                                             " ORDER BY LogSN"),
                              {QString::number(user)});
}

void TestLoginAttempts::refusalsLookTheSame_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("counted"); // as a failure of the typed number, and logged

    QTest::newRow("unknown user") << "999"
                                  << "Xq7-9876" << true;
    QTest::newRow("inactive user, his right password") << "112"
                                                       << "1234" << true;
    QTest::newRow("wrong password") << "101"
                                    << "Xq7-9876" << true;
    QTest::newRow("empty password") << "102"
                                    << "" << true;
    QTest::newRow("super user, wrong password") << "55"
                                                << "Xq7-9876" << true;
    // Not a user number: perhaps a password typed into the wrong box.
    QTest::newRow("not a number") << "Xq7-9876"
                                  << "1234" << false;
}

void TestLoginAttempts::refusalsLookTheSame()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, counted);
    const int number = user.toInt();
    const int recordsBefore = failedLoginRecords(number).rowCount();

    // Nobody has logged in yet: there is no main connection.
    QVERIFY(!gMainConnection);
    const Outcome o = logIn(user, password);

    QVERIFY(!o.loggedIn);
    QCOMPARE(o.messages, QStringList{kWrongPassword});
    QCOMPARE(o.titles, QStringList{QStringLiteral("خطا")});
    QVERIFY(gUserName.isEmpty());
    QCOMPARE(failures(number), counted ? 1 : 0);
    const db::RecordSet records = failedLoginRecords(number);
    QCOMPARE(records.rowCount(), recordsBefore + (counted ? 1 : 0));
    if (counted) {
        const int last = records.rowCount() - 1;
        QCOMPARE(records.integer(last, u"UserID"), number);
        QCOMPARE(records.integer(last, u"Status"), 4);
        QCOMPARE(records.text(last, u"Field2Name"), QStringLiteral("Reason"));
        QCOMPARE(records.text(last, u"Field2Value"), kWrongPassword);
    }
    // Nothing of the typed password anywhere in the log or the count.
    if (!password.isEmpty()) {
        for (const QString &table : {QStringLiteral("Logs"), QStringLiteral("Common.uLoginFailure")}) {
            const db::RecordSet all = m_db->main().query(QStringLiteral("SELECT * FROM %1").arg(table));
            for (int r = 0; r < all.rowCount(); ++r)
                for (int c = 0; c < all.columnCount(); ++c)
                    QVERIFY2(!all.value(r, c).toString().contains(QStringLiteral("Xq7")), qPrintable(table));
        }
    }
}

void TestLoginAttempts::refusalsCostTheSameWork()
{
    // The time a refusal takes is the password hashing's: an unknown or
    // inactive user costs the same hashing work as a wrong password, so the
    // time tells nothing about which users exist.
    struct Case {
        const char *name;
        QString user, password;
    };
    const QList<Case> cases = {{"unknown user", QStringLiteral("999"), QStringLiteral("1234")},
                               {"inactive user", QStringLiteral("112"), QStringLiteral("1234")},
                               {"wrong password", QStringLiteral("101"), QStringLiteral("4321")}};
    for (const Case &c : cases) {
        m_common->exec(QStringLiteral("DELETE FROM uLoginFailure"));
        const QString text = testsupport::encodedPassword(c.user, c.password);
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        const quint64 before = PasswordHash::iterationsDone();
        QVERIFY(!mdlUserspj::Login(mdlUserspj::ApplicationNo, c.user, text));
        QCOMPARE(prompts.texts(), QStringList{kWrongPassword});
        QVERIFY2(PasswordHash::iterationsDone() - before == quint64(PasswordHash::Iterations), c.name);
    }
}

void TestLoginAttempts::lockOutRule_data()
{
    QTest::addColumn<QList<int>>("minutesAgo"); // the failures, before the server's time now
    QTest::addColumn<int>("minutesLeft");       // 0: not locked

    QTest::newRow("five in the last five minutes") << QList<int>{5, 4, 3, 2, 1} << 14;
    QTest::newRow("four are not enough") << QList<int>{4, 3, 2, 1} << 0;
    QTest::newRow("five, but spread over more than 15 minutes") << QList<int>{20, 4, 3, 2, 1} << 0;
    QTest::newRow("five within 15 minutes, the last 10 minutes ago") << QList<int>{24, 23, 22, 21, 10} << 5;
    QTest::newRow("the lock ran out") << QList<int>{20, 19, 18, 17, 16} << 0;
    QTest::newRow("older failures do not matter") << QList<int>{40, 35, 14, 13, 12, 11, 1} << 14;
    QTest::newRow("an older one does not make four a count") << QList<int>{30, 12, 11, 10, 1} << 0;
}

void TestLoginAttempts::lockOutRule()
{
    QFETCH(QList<int>, minutesAgo);
    QFETCH(int, minutesLeft);
    constexpr int user = 103;
    // The rows as another workstation wrote them, at the server's time.
    const QDateTime now = m_common->serverNow();
    for (int ago : minutesAgo)
        db::Keys::insert(*m_common, QStringLiteral("uLoginFailure"), QStringLiteral("LoginFailureSN"), Key(),
                         {{QStringLiteral("UserID"), user},
                          {QStringLiteral("FailTime"), now.addSecs(-60 * ago).toString(kTimeFormat)},
                          {QStringLiteral("HostName"), QStringLiteral("another")}});
    // Another number's failures are its own.
    const db::ProcedureResult other =
        db::Procedures::callPositional(*m_common, QStringLiteral("_sp_LoginLockout"), {104});
    QVERIFY2(other.ok, qPrintable(other.error));
    QCOMPARE(other.output(u"Locked").toInt(), 0);

    const db::ProcedureResult r = db::Procedures::callPositional(*m_common, QStringLiteral("_sp_LoginLockout"), {user});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.output(u"Locked").toInt(), minutesLeft > 0 ? 1 : 0);
    QCOMPARE(r.output(u"Minutes").toInt(), minutesLeft);

    const Outcome o = logIn(QString::number(user), QStringLiteral("1234"));
    QCOMPARE(o.loggedIn, minutesLeft == 0);
    QCOMPARE(o.messages, minutesLeft > 0 ? QStringList{lockedOut(minutesLeft)} : QStringList{});
}

void TestLoginAttempts::sixthFailureIsRefusedEvenWithTheRightPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("drafter") << "101";
    QTest::newRow("super user") << "55";
}

void TestLoginAttempts::sixthFailureIsRefusedEvenWithTheRightPassword()
{
    QFETCH(QString, user);
    const int number = user.toInt();
    failTimes(user, 5);
    QCOMPARE(failures(number), 5);
    const QString lastFailure = m_common->scalar(QStringLiteral("SELECT MAX(FailTime) FROM uLoginFailure")).toString();

    // No password is even looked at, the right one neither, and a refusal
    // neither counts nor lengthens the wait.
    Outcome o;
    for (const QString &password : {QStringLiteral("1234"), QStringLiteral("wrong"), QString()}) {
        o = logIn(user, password);
        QVERIFY(!o.loggedIn);
        QCOMPARE(o.messages, QStringList{lockedOut(15)});
        QCOMPARE(failures(number), 5);
        QCOMPARE(m_common->scalar(QStringLiteral("SELECT MAX(FailTime) FROM uLoginFailure")).toString(), lastFailure);
        const db::RecordSet records = failedLoginRecords(number);
        QCOMPARE(records.text(records.rowCount() - 1, u"Field2Value"), lockedOut(15));
        QCOMPARE(records.integer(records.rowCount() - 1, u"UserID"), number);
    }

    // After a restart: nothing of the program's state is left, the count is
    // the users database's.
    forgetLogin();
    mdlTemplate::DoneTemplate();
    QVERIFY(mdlTemplate::CreateTemplate());
    o = logIn(user, QStringLiteral("1234"));
    QVERIFY(!o.loggedIn);
    QCOMPARE(o.messages, QStringList{lockedOut(15)});

    // Another workstation asks the same database and is refused too.
    const auto elsewhere = m_db->connection(QStringLiteral("Common"));
    QVariantList out;
    QCOMPARE(elsewhere->CallSP(QStringLiteral("_sp_LoginLockout"), {number}, out), 0);
    QCOMPARE(out.value(0).toInt(), 1);

    // Other numbers are not touched.
    QVERIFY(logIn(QStringLiteral("102"), QStringLiteral("1234")).loggedIn);
}

void TestLoginAttempts::successAfterTheLockOutTimeResets()
{
    failTimes(QStringLiteral("101"), 5);
    QCOMPARE(logIn(QStringLiteral("101"), QStringLiteral("1234")).messages, QStringList{lockedOut(15)});

    // Fifteen minutes later by the server's clock.
    ageFailures(101, 15 * 60 + 5);
    const Outcome o = logIn(QStringLiteral("101"), QStringLiteral("1234"));
    QVERIFY(o.loggedIn);
    QCOMPARE(o.messages, QStringList{});
    QCOMPARE(gUserID, 101);
    QCOMPARE(failures(101), 0);
}

void TestLoginAttempts::successResetsTheCount()
{
    failTimes(QStringLiteral("104"), 4);
    QVERIFY(logIn(QStringLiteral("104"), QStringLiteral("1234")).loggedIn);
    QCOMPARE(failures(104), 0);
    forgetLogin();
    // Four more would be the ninth failure without the reset.
    failTimes(QStringLiteral("104"), 4);
    QVERIFY(logIn(QStringLiteral("104"), QStringLiteral("1234")).loggedIn);
}

void TestLoginAttempts::refusedReloginIsLoggedUnderTheTypedNumber()
{
    QVERIFY(logIn(QStringLiteral("104"), QStringLiteral("1234")).loggedIn);
    QVERIFY(gMainConnection);
    QCOMPARE(gMainConnection->Session().userId, 104);
    const auto underUser = [this](int user) {
        return m_db->main()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE UserID = ? AND Field1Name = 'LoginFailed'"), {user})
            .toInt();
    };
    const int recordsUnder104 = underUser(104);
    const int recordsOf104 = failedLoginRecords(104).rowCount();
    const int recordsOf103 = failedLoginRecords(103).rowCount();

    // Someone else tries at the same workstation.
    QCOMPARE(logIn(QStringLiteral("103"), QStringLiteral("Xq7-9876")).messages, QStringList{kWrongPassword});

    const db::RecordSet records = failedLoginRecords(103);
    QCOMPARE(records.rowCount(), recordsOf103 + 1);
    QCOMPARE(records.integer(recordsOf103, u"UserID"), 103);
    QCOMPARE(records.text(recordsOf103, u"UserName"), QStringLiteral("حسين كريمي"));
    QCOMPARE(failedLoginRecords(104).rowCount(), recordsOf104);
    QCOMPARE(underUser(104), recordsUnder104);
}

void TestLoginAttempts::loggedInUserCannotWriteLoginRecords_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("a failed login in the log")
        << "_Logs_InsertFailedLogin" << QVariantList{103, QStringLiteral("host"), QStringLiteral("forged")};
    QTest::newRow("a failure of another number") << "_sp_LoginFailed" << QVariantList{103, QStringLiteral("host")};
    QTest::newRow("forgetting a number's failures") << "_sp_LoginSucceeded" << QVariantList{103};
}

void TestLoginAttempts::loggedInUserCannotWriteLoginRecords()
{
    QFETCH(QString, procedure);
    QFETCH(QVariantList, arguments);
    failTimes(QStringLiteral("103"), 2);
    const int logRows = m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM Logs")).toInt();

    // A logged-in user's connections, to the main and to the users database.
    for (const QString &home : {QStringLiteral("Kelvandar"), QStringLiteral("Common")}) {
        const auto d = m_db->open(home);
        d->setSession(db::Session{101, 23, Key()});
        const db::ProcedureResult r = db::Procedures::callPositional(*d, procedure, arguments);
        QVERIFY2(!r.ok, qPrintable(home));
        QCOMPARE(r.error, QStringLiteral("اين كار فقط هنگام ورود به سيستم انجام مي شود"));
    }
    QCOMPARE(failures(103), 2);
    QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM Logs")).toInt(), logRows);
}

QTEST_MAIN(TestLoginAttempts)
#include "tst_loginattempts.moc"
