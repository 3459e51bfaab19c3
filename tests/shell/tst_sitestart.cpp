// The program's start on its site, driven through mdlMain::Run as the
// program runs it: its messages answered by the script, the user's steps at
// the login taken while it runs. A site made before is never made again: a
// file of it missing, empty or damaged, or the folder the settings name not
// there, ends the start with a message naming it and leaves every file as it
// was. An empty place becomes a site only when the user says so, with its
// first administrator (who sets his own password at his first login) or,
// when asked for, the demo data; a server set up as the README says gives
// such a site. A second program on one embedded site is refused while the
// first runs.

#include "support/PgCluster.h"
#include "support/ProgramHome.h"
#include "support/ProgramProcess.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/DemoData.h"
#include "db/PasswordHash.h"
#include "db/SchemaLoader.h"
#include "db/SiteInUse.h"
#include "framework/Globals.h"
#include "platform/auth/CLoginAuth.h"
#include "shell/DemoSite.h"
#include "shell/frmChgPassword.h"
#include "shell/frmXLogin.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using rowkit::Prompts::IdNo;
using rowkit::Prompts::IdOk;
using rowkit::Prompts::IdYes;
using testsupport::ScriptedPrompts;

namespace {

const QString kWrongPassword = QStringLiteral("كلمه رمز اشتباه است");

// Every file of a folder as a start may leave it: its length, time and
// bytes.
struct FileState {
    qint64 size = 0;
    QDateTime modified;
    QByteArray sum;
    bool operator==(const FileState &o) const { return size == o.size && modified == o.modified && sum == o.sum; }
};
using FolderState = QMap<QString, FileState>;

FolderState folderState(const QString &folder)
{
    FolderState state;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(info.filePath());
        FileState s;
        s.size = info.size();
        s.modified = info.lastModified();
        if (f.open(QIODevice::ReadOnly))
            s.sum = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        state.insert(info.fileName(), s);
    }
    return state;
}

// What a user does while the program runs: each step is tried every few
// milliseconds until it says it is done. A button a step presses is pressed
// from the event loop, as a click would be: a window it opens runs its own
// loop, in which the next steps go on. A step that waits too long ends the
// program (exit code 99).
class UserSteps : public QObject {
public:
    using Step = std::function<bool()>;

    explicit UserSteps(int timeoutMs = 120000)
    {
        connect(&m_poll, &QTimer::timeout, this, &UserSteps::poll);
        m_poll.start(10);
        m_clock.start();
        m_timeoutMs = timeoutMs;
    }
    UserSteps &then(const QString &what, Step step)
    {
        m_steps.append({what, std::move(step)});
        return *this;
    }
    bool done() const { return m_next >= m_steps.size(); }
    QString waitingFor() const { return done() ? QString() : m_steps.at(m_next).first; }

    static void press(QPushButton *button)
    {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    static void type(QLineEdit *box, const QString &text)
    {
        box->clear();
        QTest::keyClicks(box, text);
    }

private:
    void poll()
    {
        if (done())
            return;
        if (m_steps.at(m_next).second()) {
            ++m_next;
            m_clock.restart();
        } else if (m_clock.elapsed() > m_timeoutMs) {
            m_poll.stop();
            QCoreApplication::exit(99);
        }
    }

    QTimer m_poll;
    QElapsedTimer m_clock;
    int m_timeoutMs = 0;
    QList<std::pair<QString, Step>> m_steps;
    qsizetype m_next = 0;
};

// The shown login form, the change form over it.
frmXLogin *shownLoginForm()
{
    mdiMain *main = mdiMain::instance();
    frmXLogin *form = main ? main->findChild<frmXLogin *>() : nullptr;
    return form && form->isVisible() ? form : nullptr;
}

frmChgPassword *shownChangeForm()
{
    return qobject_cast<frmChgPassword *>(QApplication::activeModalWidget());
}

// Logged in as `user`: his session and the menus of his rights.
bool loggedInAs(int user)
{
    mdiMain *main = mdiMain::instance();
    QAction *refresh = main ? main->menuControl(QStringLiteral("mnuRefreshAccess")) : nullptr;
    return gUserID == user && refresh && refresh->isVisible() && !shownLoginForm();
}

void leaveProgram()
{
    QTimer::singleShot(0, qApp, [] {
        if (mdiMain *main = mdiMain::instance())
            main->mnuExit->trigger();
    });
}

// The login form's step, once `ready`: user 55 and `password` typed, OK
// pressed.
UserSteps::Step logIn(
    const QString &password, std::function<bool()> ready = [] { return true; })
{
    return [password, ready] {
        frmXLogin *form = shownLoginForm();
        if (!form || !ready())
            return false;
        UserSteps::type(form->txtUserID, QStringLiteral("55"));
        UserSteps::type(form->txtPassword, password);
        UserSteps::press(form->cmdOK);
        return true;
    };
}

// The password change's step, once `ready`: the present password, the new
// one and its repetition typed, OK pressed.
UserSteps::Step changePassword(
    const QString &present, const QString &chosen, const QString &repeated,
    std::function<bool()> ready = [] { return true; })
{
    return [present, chosen, repeated, ready] {
        frmChgPassword *form = shownChangeForm();
        if (!form || !ready())
            return false;
        UserSteps::type(form->txtPassword, present);
        UserSteps::type(form->txtNewPassword, chosen);
        UserSteps::type(form->txtNewPassword2, repeated);
        UserSteps::press(form->cmdOK);
        return true;
    };
}

// A form filled from the keyboard alone, once it is shown: each text
// typed where the focus is, then Enter, which moves to the next box or, in
// the last, ends the form. Posted as a click would be (the window the last
// Enter opens runs its own loop); a box that does not have the focus when
// its turn comes ends the program, named in `fault`.
template<typename Form>
UserSteps::Step typeWithEnter(std::function<Form *()> shown,
                              std::function<QList<std::pair<QLineEdit *, QString>>(Form *)> boxes, QString *fault)
{
    return [shown, boxes, fault] {
        Form *form = shown();
        // Typed once the window is active, as a user sees it: on a desktop
        // the window manager activates a new window a moment after it shows.
        if (!form || !form->isActiveWindow())
            return false;
        QTimer::singleShot(0, form, [list = boxes(form), fault] {
            for (const auto &[box, text] : list) {
                if (QApplication::focusWidget() != box) {
                    *fault = QStringLiteral("the focus is not in %1").arg(box->objectName());
                    QCoreApplication::exit(98);
                    return;
                }
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        return true;
    };
}

// Once the administrator is in (and no change form is up): he leaves.
bool leaveOnceIn()
{
    if (shownChangeForm() || !loggedInAs(55))
        return false;
    leaveProgram();
    return true;
}

// The one-time password of the first administrator as the start shows it.
QString oneTimePasswordIn(const QStringList &texts)
{
    static const QRegularExpression re(QStringLiteral("\\n\\n([A-Za-z0-9]{12})\\n\\n"));
    for (const QString &t : texts)
        if (const auto m = re.match(t); m.hasMatch())
            return m.captured(1);
    return {};
}

} // namespace

class TestSiteStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void siteMadeBeforeIsNeverMadeAgain_data();
    void siteMadeBeforeIsNeverMadeAgain();
    void emptyPlaceBecomesASiteOnlyWhenAsked_data();
    void emptyPlaceBecomesASiteOnlyWhenAsked();
    void deletedDemoFolderIsMadeAgain();
    void administratorSetsHisOwnPasswordAtFirstLogin();
    void siteWithoutUsersGetsItsAdministrator();
    void serverSetUpAsTheReadmeSaysTakesItsAdministrator();
    void secondProgramOnOneSiteIsRefused();

private:
    // Starts the program; with `quitOnLogin` it ends as soon as its login
    // form is painted. The exit code.
    int start(bool quitOnLogin = true);
    // An empty place on the engine of this run, named in StartInfo.ini:
    // a folder on SQLite, a database on the PostgreSQL server.
    db::ServerInfo emptyPlace();
    // The first login of the administrator with the one-time password,
    // and the password he sets; false with the step it stopped at.
    bool firstLogin(const QString &oneTime, const QString &chosen);
    db::ServerInfo withAdministrativeLogin(db::ServerInfo server) const;

    bool m_postgres = false;
    db::ServerInfo m_pg; // the test server's settings (user postgres)
    QStringList m_pgDatabases;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_stuck;
};

void TestSiteStart::initTestCase()
{
    testsupport::isolateSettings(QStringLiteral("tst_sitestart"));
    QCoreApplication::setApplicationVersion(mdlMain::ProgramVersion);
    m_pg = testsupport::TestDb::postgresFromEnvironment(&m_postgres);
    if (m_postgres)
        testsupport::TestDb::adminStatement(
            m_pg,
            QStringLiteral("DO $$ BEGIN CREATE ROLE kelvandar LOGIN SUPERUSER;"
                           " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
}

void TestSiteStart::init()
{
    testsupport::removeStartInfo();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    gUserID = 0;
    m_stuck.clear();
}

void TestSiteStart::cleanup()
{
    qunsetenv("KELVANDAR_QUIT_ON_LOGIN");
    testsupport::endProgramProcess();
    testsupport::removeStartInfo();
    for (const QString &name : std::as_const(m_pgDatabases))
        testsupport::TestDb::adminStatement(m_pg, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    m_pgDatabases.clear();
    m_dir.reset();
}

int TestSiteStart::start(bool quitOnLogin)
{
    if (quitOnLogin)
        qputenv("KELVANDAR_QUIT_ON_LOGIN", "1");
    else
        qunsetenv("KELVANDAR_QUIT_ON_LOGIN");
    const int code = mdlMain::Run(QString());
    testsupport::endProgramProcess();
    return code;
}

db::ServerInfo TestSiteStart::emptyPlace()
{
    db::ServerInfo place;
    if (m_postgres) {
        place = m_pg;
        place.database =
            QStringLiteral("kel_site_%1_%2").arg(QCoreApplication::applicationPid()).arg(m_pgDatabases.size());
        testsupport::TestDb::adminStatement(m_pg, QStringLiteral("CREATE DATABASE %1").arg(place.database));
        m_pgDatabases << place.database;
    } else {
        place.engine = db::Engine::SQLite;
        place.folder = m_dir->filePath(QStringLiteral("site"));
        QDir().mkpath(place.folder);
    }
    testsupport::writeStartInfo(place);
    return place;
}

db::ServerInfo TestSiteStart::withAdministrativeLogin(db::ServerInfo server) const
{
    if (server.engine == db::Engine::PostgreSQL) {
        server.user = m_pg.user;
        server.password = m_pg.password;
    }
    return server;
}

bool TestSiteStart::firstLogin(const QString &oneTime, const QString &chosen)
{
    // From the keyboard, as he would: the number, Enter, the password,
    // Enter; the present password, Enter, the new one, Enter, again, Enter.
    ScriptedPrompts prompts;
    UserSteps steps;
    QString fault;
    steps
        .then(QStringLiteral("the login form"),
              typeWithEnter<frmXLogin>(
                  shownLoginForm,
                  [&](frmXLogin *form) {
                      return QList<std::pair<QLineEdit *, QString>>{{form->txtUserID, QStringLiteral("55")},
                                                                    {form->txtPassword, oneTime}};
                  },
                  &fault))
        .then(QStringLiteral("the password change"),
              typeWithEnter<frmChgPassword>(
                  shownChangeForm,
                  [&](frmChgPassword *form) {
                      return QList<std::pair<QLineEdit *, QString>>{{form->txtPassword, oneTime},
                                                                    {form->txtNewPassword, chosen},
                                                                    {form->txtNewPassword2, chosen}};
                  },
                  &fault))
        .then(QStringLiteral("the administrator's menus"), leaveOnceIn);
    const int code = start(false);
    m_stuck = fault.isEmpty() ? steps.waitingFor() : fault;
    return code == 0 && steps.done() && fault.isEmpty() && prompts.prompts().isEmpty();
}

void TestSiteStart::siteMadeBeforeIsNeverMadeAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("ownDemo"); // the workstation's own demo folder, no StartInfo.ini
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");

    const QString missing = QStringLiteral("پيدا نشد");
    const QString empty = QStringLiteral("خالي است (صفر بايت)");
    const QString damaged = QStringLiteral("آسيب ديده است");
    QTest::newRow("main database missing") << "remove" << false << "Kelvandar.sqlite" << missing;
    QTest::newRow("main database of zero bytes") << "empty" << false << "Kelvandar.sqlite" << empty;
    QTest::newRow("users database of zero bytes") << "empty" << false << "Common.sqlite" << empty;
    QTest::newRow("main database cut inside a page") << "cut" << false << "Kelvandar.sqlite" << damaged;
    QTest::newRow("main database cut at a page's end") << "cut to pages" << false << "Kelvandar.sqlite" << damaged;
    QTest::newRow("security database not a database") << "overwrite" << false << "SornikaSecurity.sqlite" << damaged;
    QTest::newRow("warehouse database the site had, missing") << "remove" << false << "Anbar.sqlite" << missing;
    QTest::newRow("demo folder's main database of zero bytes") << "empty" << true << "Kelvandar.sqlite" << empty;
    QTest::newRow("demo folder's users database missing") << "remove" << true << "Common.sqlite" << missing;
    QTest::newRow("folder named that is not there") << "no folder" << false << QString() << missing;
}

void TestSiteStart::siteMadeBeforeIsNeverMadeAgain()
{
    QFETCH(QString, damage);
    QFETCH(bool, ownDemo);
    QFETCH(QString, file);
    QFETCH(QString, says);
    if (m_postgres)
        QSKIP("the files of an embedded site: the SQLite run covers them");

    testsupport::TestDb db; // a demo site, as a start leaves it
    db::ServerInfo site = db.server();
    if (ownDemo) {
        site.folder = DemoSite::dataFolder();
        QDir().mkpath(site.folder);
        const QDir from(db.server().folder);
        for (const QString &name : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(name), QDir(site.folder).filePath(name)));
    } else if (damage == QLatin1String("no folder")) {
        // A share not mounted: the folder the settings name is not there.
        site.folder = m_dir->filePath(QStringLiteral("share/kelvandar"));
        QVERIFY(testsupport::writeStartInfo(site));
    } else {
        QVERIFY(testsupport::writeStartInfo(site));
    }

    const QString path = QDir(site.folder).filePath(file);
    QFile f(path);
    if (damage == QLatin1String("remove")) {
        QVERIFY(f.remove());
    } else if (damage == QLatin1String("empty")) {
        QVERIFY(f.resize(0));
    } else if (damage == QLatin1String("cut")) {
        QVERIFY(f.resize(f.size() / 2 + 100));
    } else if (damage == QLatin1String("cut to pages")) {
        QVERIFY(f.resize(f.size() / 2 / 4096 * 4096));
    } else if (damage == QLatin1String("overwrite")) {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("Kelvandar security database, kept as text by a mistaken copy\n").repeated(200));
        f.close();
    }
    const FolderState before = folderState(site.folder);

    ScriptedPrompts prompts;
    prompts.answerButton(IdOk);
    QCOMPARE(start(), 1);
    QCOMPARE(prompts.prompts().size(), 1);
    const QString told = prompts.prompts().at(0).text;
    QVERIFY2(told.contains(says), qPrintable(told));
    QVERIFY2(told.contains(QDir::toNativeSeparators(file.isEmpty() ? site.folder : path)), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("چيزي")), qPrintable(told)); // nothing was written or made
    QCOMPARE(prompts.prompts().at(0).flags & 0xF0, int(rowkit::Prompts::Critical));

    // Not a byte of the site written, nothing made beside it.
    QCOMPARE(folderState(site.folder), before);
    QVERIFY(QFileInfo::exists(site.folder) == (damage != QLatin1String("no folder")));
    if (ownDemo) // the workstation's StartInfo.ini is not written either
        QVERIFY(!QFileInfo::exists(mdlKelvandar::StartInfoPath()));
}

void TestSiteStart::emptyPlaceBecomesASiteOnlyWhenAsked_data()
{
    QTest::addColumn<QList<int>>("answers"); // make it here?, the demo instead?
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("made"); // "", "administrator", "demo"
    QTest::newRow("the user says no") << QList<int>{IdNo} << 1 << QString();
    QTest::newRow("an empty site with its administrator")
        << QList<int>{IdYes, IdNo, IdOk} << 0 << QStringLiteral("administrator");
    QTest::newRow("the demo data instead") << QList<int>{IdYes, IdYes} << 0 << QStringLiteral("demo");
}

void TestSiteStart::emptyPlaceBecomesASiteOnlyWhenAsked()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, code);
    QFETCH(QString, made);

    const db::ServerInfo place = emptyPlace();
    const FolderState before = m_postgres ? FolderState() : folderState(place.folder);
    {
        ScriptedPrompts prompts;
        for (int a : answers)
            prompts.answerButton(a);
        QCOMPARE(start(), code);
        QCOMPARE(prompts.prompts().size(), answers.size());
        // The place is named before anything is made there.
        const QString where = m_postgres ? place.database : QDir::toNativeSeparators(place.folder);
        QVERIFY2(prompts.prompts().at(0).text.contains(where), qPrintable(prompts.prompts().at(0).text));
        QCOMPARE(prompts.prompts().at(0).flags & 0xF0, int(rowkit::Prompts::Question));
        if (made == QLatin1String("administrator")) {
            const QString oneTime = oneTimePasswordIn(prompts.texts());
            QVERIFY2(!oneTime.isEmpty(), qPrintable(prompts.texts().join(u'\n')));
            auto d = db::Database::open(withAdministrativeLogin(place), QStringLiteral("Kelvandar"));
            const db::RecordSet users =
                d->query(QStringLiteral("SELECT u.UserId, p.PasswordHash, p.MustChange FROM SornikaSecurity.Users u"
                                        " JOIN SornikaSecurity.UserPasswords p ON p.UserId = u.UserId"));
            QCOMPARE(users.rowCount(), 1);
            QCOMPARE(users.integer(0, u"UserId"), 55);
            QCOMPARE(users.integer(0, u"MustChange"), 1);
            // Kept as a salted hash only.
            QVERIFY(!users.text(0, u"PasswordHash").contains(oneTime));
            QVERIFY(PasswordHash::verify(oneTime, users.text(0, u"PasswordHash")));
            QVERIFY(!db::DemoData::isDemoSite(*d));
            QCOMPARE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Common.tUsers")).toInt(), 1);
        }
    }
    if (made.isEmpty()) {
        // Nothing made: the folder as it was, the server's database without tables.
        if (m_postgres) {
            auto d = db::Database::open(withAdministrativeLogin(place), QStringLiteral("Kelvandar"), false);
            QCOMPARE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                                              " WHERE table_schema NOT IN ('pg_catalog', 'information_schema')"))
                         .toInt(),
                     0);
        } else {
            QCOMPARE(folderState(place.folder), before);
        }
        return;
    }
    if (made == QLatin1String("demo")) {
        auto d = db::Database::open(withAdministrativeLogin(place), QStringLiteral("Kelvandar"));
        QVERIFY(db::DemoData::isDemoSite(*d));
        QCOMPARE(testsupport::loginDemoUser(101), QString());
        testsupport::endProgramProcess();
    }
    // The next start finds the site made: nothing asked, nothing made again.
    ScriptedPrompts again;
    QCOMPARE(start(), 0);
    QCOMPARE(again.texts(), QStringList());
}

// README: deleting the workstation's demo folder makes the next start make
// the demo again, without a question, though StartInfo.ini names it.
void TestSiteStart::deletedDemoFolderIsMadeAgain()
{
    if (m_postgres)
        QSKIP("the workstation's demo folder is embedded: the SQLite run covers it");
    {
        ScriptedPrompts prompts;
        QCOMPARE(start(), 0); // the first start
        QCOMPARE(prompts.texts(), QStringList());
    }
    QVERIFY(QFileInfo::exists(mdlKelvandar::StartInfoPath()));
    QVERIFY(QDir(DemoSite::dataFolder()).removeRecursively());
    ScriptedPrompts prompts;
    QCOMPARE(start(), 0);
    QCOMPARE(prompts.texts(), QStringList());
    db::ServerInfo demo;
    demo.folder = DemoSite::dataFolder();
    QVERIFY(db::DemoData::isDemoSite(*db::Database::open(demo, QStringLiteral("Kelvandar"))));
}

void TestSiteStart::administratorSetsHisOwnPasswordAtFirstLogin()
{
    const db::ServerInfo place = emptyPlace();
    QString oneTime;
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdNo).answerButton(IdOk);
        QCOMPARE(start(), 0);
        oneTime = oneTimePasswordIn(prompts.texts());
        QVERIFY(!oneTime.isEmpty());
    }
    const auto mustChange = [&] {
        auto d = db::Database::open(withAdministrativeLogin(place), QStringLiteral("Kelvandar"));
        return d->scalar(QStringLiteral("SELECT MustChange FROM SornikaSecurity.UserPasswords WHERE UserId = 55"))
            .toInt();
    };
    const QString chosen = QStringLiteral("Saveh-1405!");

    // He leaves the change: no login, the one-time password still to change.
    {
        QString shownAs;
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        UserSteps steps;
        steps.then(QStringLiteral("the login form"), logIn(oneTime))
            .then(QStringLiteral("the password change"),
                  [&] {
                      frmChgPassword *form = shownChangeForm();
                      if (!form)
                          return false;
                      shownAs = form->windowTitle() + u'/' + form->txtUserID->text();
                      UserSteps::press(form->cmdCancel);
                      return true;
                  })
            .then(QStringLiteral("the login form again"), [&] {
                frmXLogin *form = shownLoginForm();
                if (!form || prompts.prompts().isEmpty())
                    return false;
                UserSteps::press(form->cmdCancel);
                leaveProgram();
                return true;
            });
        QCOMPARE(start(false), 0);
        QVERIFY2(steps.done(), qPrintable(steps.waitingFor()));
        QCOMPARE(shownAs, QStringLiteral("تغيير رمز ورود/55"));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تا رمزي از خود نگذاريد، ورود ممكن نيست")});
        QCOMPARE(gUserID, 0);
        QCOMPARE(mustChange(), 1);
    }

    // Two new passwords that differ, then a present one that is not his,
    // are refused on the form; then his own is stored and he is in.
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk).answerButton(IdOk);
        UserSteps steps;
        const auto told = [&prompts](int count) {
            return [&prompts, count] { return prompts.prompts().size() == count; };
        };
        steps.then(QStringLiteral("the login form"), logIn(oneTime))
            .then(QStringLiteral("the change, repeated wrong"), changePassword(oneTime, chosen, chosen + u'x'))
            .then(QStringLiteral("the change, a present password not his"),
                  changePassword(QStringLiteral("1234"), chosen, chosen, told(1)))
            .then(QStringLiteral("the change"), changePassword(oneTime, chosen, chosen, told(2)))
            .then(QStringLiteral("the administrator's menus"), leaveOnceIn);
        QCOMPARE(start(false), 0);
        QVERIFY2(steps.done(), qPrintable(steps.waitingFor()));
        QCOMPARE(prompts.texts(),
                 (QStringList{QStringLiteral("رمزهاي جديد يكسان نيستند"),
                              QStringLiteral("شماره كاربر يا رمز ورود اشتباه ميباشد")}));
        QCOMPARE(mustChange(), 0);
        // The unit re-selection logs in again with what the login kept: his
        // own password.
        QCOMPARE(gPassword.isEmpty(), false);
    }
    {
        auto d = db::Database::open(withAdministrativeLogin(place), QStringLiteral("Kelvandar"));
        const QString stored =
            d->scalar(QStringLiteral("SELECT PasswordHash FROM SornikaSecurity.UserPasswords WHERE UserId = 55"))
                .toString();
        QVERIFY(PasswordHash::verify(chosen, stored));
        QVERIFY(!PasswordHash::verify(oneTime, stored));
    }

    // The one-time password is worth nothing now; his own logs him in with
    // no change asked.
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        UserSteps steps;
        steps.then(QStringLiteral("the login form"), logIn(oneTime))
            .then(QStringLiteral("the login form again"),
                  logIn(chosen, [&prompts] { return prompts.prompts().size() == 1; }))
            .then(QStringLiteral("the administrator's menus"), leaveOnceIn);
        QCOMPARE(start(false), 0);
        QVERIFY2(steps.done(), qPrintable(steps.waitingFor()));
        QCOMPARE(prompts.texts(), QStringList{kWrongPassword});
    }
}

void TestSiteStart::siteWithoutUsersGetsItsAdministrator()
{
    // A site an earlier program made on an empty server: every table, no user.
    const db::ServerInfo place = emptyPlace();
    db::SchemaLoader::upgrade(withAdministrativeLogin(place));

    QString oneTime;
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QCOMPARE(start(), 0);
        QCOMPARE(prompts.prompts().size(), 1);
        QVERIFY(prompts.texts().at(0).startsWith(QStringLiteral("اين سايت هنوز هيچ كاربري نداشت.")));
        oneTime = oneTimePasswordIn(prompts.texts());
        QVERIFY(!oneTime.isEmpty());
    }
    QVERIFY2(firstLogin(oneTime, QStringLiteral("Qazvin-1405")), qPrintable(m_stuck));
    // Once, not at every start.
    ScriptedPrompts again;
    QCOMPARE(start(), 0);
    QCOMPARE(again.texts(), QStringList());
}

// README "Using a PostgreSQL server", on a server of this test's own: the
// role and the database made by the README's statements (a role that owns
// its database, no superuser), StartInfo.ini naming it, a first start and the
// administrator's first login.
void TestSiteStart::serverSetUpAsTheReadmeSaysTakesItsAdministrator()
{
    if (m_postgres)
        QSKIP("a server of its own: the run without KELVANDAR_TEST_PG covers it");
    QString why;
    if (!testsupport::PgCluster::programsInstalled(&why))
        QSKIP(qPrintable(why));
    testsupport::PgCluster cluster;
    QVERIFY2(cluster.started(), qPrintable(cluster.error()));
    db::ServerInfo admin;
    admin.engine = db::Engine::PostgreSQL;
    admin.host = QStringLiteral("127.0.0.1");
    admin.port = cluster.port();
    admin.user = QStringLiteral("postgres");
    // README: the role, then its database.
    testsupport::TestDb::adminStatement(
        admin, QStringLiteral("CREATE ROLE kelvandar LOGIN PASSWORD 'a-password-of-the-site'"));
    testsupport::TestDb::adminStatement(admin, QStringLiteral("CREATE DATABASE kelvandar OWNER kelvandar"));

    db::ServerInfo site = db::ServerInfo::fromServerText(QStringLiteral("pg:127.0.0.1:%1").arg(cluster.port()));
    QCOMPARE(site.database, QStringLiteral("kelvandar"));
    QVERIFY(testsupport::writeStartInfo(site));
    QString oneTime;
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdYes).answerButton(IdNo).answerButton(IdOk);
        QCOMPARE(start(), 0);
        oneTime = oneTimePasswordIn(prompts.texts());
        QVERIFY2(!oneTime.isEmpty(), qPrintable(prompts.texts().join(u'\n')));
    }
    QVERIFY2(firstLogin(oneTime, QStringLiteral("Tehran-1405")), qPrintable(m_stuck));
}

// Two programs on one embedded site: the program itself runs on it, at its
// login form; a second start on the same folder (another user of the
// computer, with settings of his own) is told who works on it and writes
// nothing; once the first program is gone, however it ended, the site opens.
void TestSiteStart::secondProgramOnOneSiteIsRefused()
{
    if (m_postgres)
        QSKIP("one program per embedded site: the SQLite run covers it");
    testsupport::TestDb db;
    const QString folder = db.server().folder;
    QVERIFY(testsupport::writeStartInfo(db));

    // The first program, with a home of its own.
    QTemporaryDir home;
    const QProcessEnvironment env = testsupport::programEnvironmentIn(home.path());
    const QDir h(home.path());
    QVERIFY(h.mkpath(QStringLiteral("config/kelvandar")));
    {
        QFile ini(h.filePath(QStringLiteral("config/kelvandar/StartInfo.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[kelvandar]\nServerIP=%1\nServerPassword=\n").arg(folder).toUtf8());
    }
    const FolderState untouched = folderState(folder);
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(KELVANDAR_PROGRAM), {});
    QVERIFY2(first.waitForStarted(30000), qPrintable(first.errorString()));
    // It takes the site and makes it ready (the marks of a start that found
    // it current), then shows its login form and writes nothing more.
    QTRY_VERIFY_WITH_TIMEOUT(folderState(folder) != untouched || first.state() != QProcess::Running, 120000);
    QVERIFY2(first.state() == QProcess::Running, first.readAll().constData());
    FolderState before = folderState(folder);
    QElapsedTimer settling;
    settling.start();
    for (;;) {
        QTest::qWait(1000);
        const FolderState now = folderState(folder);
        if (now == before)
            break;
        before = now;
        QVERIFY(settling.elapsed() < 120000);
    }
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QCOMPARE(start(), 1);
        QCOMPARE(prompts.texts(),
                 QStringList{db::SiteInUse::refusalMessage(folder, mdlPublic::GetWindowsUserName(),
                                                           QSysInfo::machineHostName())});
    }
    QCOMPARE(folderState(folder), before);
    QCOMPARE(first.state(), QProcess::Running); // it works on, undisturbed

    // The first program ends without a word (killed): the site opens.
    first.kill();
    QVERIFY(first.waitForFinished(30000));
    ScriptedPrompts prompts;
    QCOMPARE(start(), 0);
    QCOMPARE(prompts.texts(), QStringList());
}

QTEST_MAIN(TestSiteStart)
#include "tst_sitestart.moc"
