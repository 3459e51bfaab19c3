// The logins towards the program's peers: the site file's value wins, the
// workstation user's own logins file serves where the site sets none, a
// missing value or one that does not open under this workstation's key is
// refused naming the setting (never the password), and storing a password
// leaves it enciphered in a file only its user may read.

#include "platform/os/IniFile.h"
#include "platform/os/PeerLogin.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/os/StoredSecret.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Exercises os::PeerLogin on real files below a temporary directory. init() points the static
// paths of SiteSettings and SiteKeys into it and makes the keys; read() then writes the site file,
// the user's own file or both and compares the login found, while the two store tests go the other
// way and inspect what storePassword() left on disk. The paths are shared by the whole process, so
// cleanup() clears them after each test.
const QString kSitePassword = QStringLiteral("site-secret");
const QString kOwnPassword = QStringLiteral("own-secret");

// Has to return void, because QVERIFY leaves the function with a plain return when it fails.
void writeFile(const QString &path, const QString &text)
{
    // The program and user directories may not exist yet in the new temporary directory, and
    // opening a file does not create its parents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

int mode(const QString &path)
{
    struct stat st {};
    // Masks off the file type so that the result compares directly with 0600; -1 stands for a
    // failed stat and equals no real mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestPeerLogin : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so every row starts with an
    // empty directory and new keys.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A value sealed under another workstation's key.
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("other/Kelvandar.keys.ini")));
        QVERIFY(os::SiteKeys::ensure());
        // Has to be sealed while the key path still points to other/, since the switch to user/
        // below changes the key that sealing uses.
        m_foreign = os::StoredSecret::seal(kOwnPassword);
        QVERIFY(!m_foreign.isEmpty());
        os::SiteSettings::setPath(m_dir->filePath(QStringLiteral("program/Kelvandar.site.ini")));
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("user/Kelvandar.keys.ini")));
        // Creates the second key, the one in force during the test. m_foreign was sealed under the
        // first and so must not open under this one.
        QVERIFY(os::SiteKeys::ensure());
    }
    void cleanup()
    {
        // The paths are cleared before the directory is removed, so neither setting is left
        // pointing at deleted files.
        os::SiteSettings::setPath({});
        os::SiteKeys::setPath({});
        m_dir.reset();
    }

    void read_data()
    {
        // %1: the site password sealed here, %2: the user's own sealed here,
        // %3: the user's own sealed under another key.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("user");     // expected login
        QTest::addColumn<QString>("password"); // expected, empty: refused
        QTest::addColumn<QString>("named");    // what the refusal names

        // The two-argument arg() fills both places in one pass, so a marker handed in as the
        // password survives: with ownuser and %2 the text ends in Login=ownuser, Password=%2, and
        // read() puts the sealed value in later.
        const QString both = QStringLiteral("[Accounting]\nLogin=%1\nPassword=%2\n");
        QTest::newRow("the site's values win")
            << both.arg(QStringLiteral("siteuser"), QStringLiteral("%1"))
            << both.arg(QStringLiteral("ownuser"), QStringLiteral("%2")) << "siteuser" << kSitePassword << "";
        // Login and password are looked up separately: siteuser comes from the site file although
        // the user's file names ownuser, and the empty Password= counts as not set.
        QTest::newRow("the user's own where the site has none")
            << QStringLiteral("[Accounting]\nLogin=siteuser\nPassword=\n")
            << both.arg(QStringLiteral("ownuser"), QStringLiteral("%2")) << "siteuser" << kOwnPassword << "";
        // A null QString means that the file is not written at all, which is a different case from
        // a file without the setting.
        QTest::newRow("no site file at all") << QString() << both.arg(QStringLiteral("ownuser"), QStringLiteral("%2"))
                                             << "ownuser" << kOwnPassword << "";
        QTest::newRow("another section's password is not taken")
            << QStringLiteral("[Khazaneh]\nUser=x\nPassword=%1\n") << QStringLiteral("[Accounting]\nLogin=ownuser\n")
            << "ownuser"
            << ""
            << "[Accounting] Password";
        QTest::newRow("password nowhere") << QStringLiteral("[Accounting]\nLogin=siteuser\n") << QString() << "siteuser"
                                          << ""
                                          << "[Accounting] Password";
        QTest::newRow("login nowhere") << QStringLiteral("[Accounting]\nPassword=%1\n") << QString() << ""
                                       << ""
                                       << "[Accounting] Login";
        QTest::newRow("the user's own sealed under another key")
            << QStringLiteral("[Accounting]\nLogin=siteuser\n") << QStringLiteral("[Accounting]\nPassword=%3\n")
            << "siteuser"
            << ""
            << "[Accounting] Password";
        // The user's own %2 would open here, yet the result is a refusal: falling back depends on
        // the site value being absent, not on its failing to open.
        QTest::newRow("the site's in clear is not passed over for the user's")
            << QStringLiteral("[Accounting]\nLogin=siteuser\nPassword=site-secret\n")
            << QStringLiteral("[Accounting]\nPassword=%2\n") << "siteuser"
            << ""
            << "[Accounting] Password";
        QTest::newRow("the site's sealed under another key")
            << QStringLiteral("[Accounting]\nLogin=siteuser\nPassword=%3\n") << QString() << "siteuser"
            << ""
            << "[Accounting] Password";
    }
    void read()
    {
        QFETCH(QString, site);
        QFETCH(QString, own);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, named);
        // Takes the text by value because replace() changes it in place. Sealing happens here and
        // not in read_data() because init() makes a new key for each row.
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("%1"), os::StoredSecret::seal(kSitePassword))
                .replace(QStringLiteral("%2"), os::StoredSecret::seal(kOwnPassword))
                .replace(QStringLiteral("%3"), m_foreign);
        };
        if (!site.isNull())
            writeFile(os::SiteSettings::path(), fill(site));
        if (!own.isNull())
            writeFile(os::PeerLogin::path(), fill(own));
        const os::PeerLogin::Login login =
            os::PeerLogin::read(QStringLiteral("Accounting"), QStringLiteral("Login"), QStringLiteral("Password"));
        // An empty expected password marks a refusal row; the user column is not compared in that
        // case.
        if (password.isEmpty()) {
            QVERIFY(!login.ok());
            QVERIFY(login.password.isEmpty());
            QVERIFY2(login.refusal.contains(named), qPrintable(login.refusal));
            // The refusal text may reach a screen or a log, so it is searched for both passwords,
            // whichever file the row put them in.
            for (const QString &secret : {kSitePassword, kOwnPassword})
                QVERIFY(!login.refusal.contains(secret));
        } else {
            QVERIFY2(login.ok(), qPrintable(login.refusal));
            QCOMPARE(login.user, user);
            QCOMPARE(login.password, password);
        }
    }

    // Stored twice and beside another peer's: each reads back, the file
    // holds neither in clear and is its user's only, also when it was
    // readable by others before.
    void store()
    {
        // The comment line and the other peer's section are there to show that storing keeps lines
        // it was not asked to change.
        writeFile(os::PeerLogin::path(), QStringLiteral("; mine\n[Khazaneh]\nUser=treasurer\n"));
        // Opens the file to group and others first, so the 0600 found at the end has to come from
        // storePassword().
        QVERIFY(QFile::setPermissions(os::PeerLogin::path(),
                                      QFile::permissions(os::PeerLogin::path()) | QFileDevice::ReadOther
                                          | QFileDevice::ReadGroup));
        QVERIFY(os::PeerLogin::storePassword(QStringLiteral("Accounting"), QStringLiteral("Password"),
                                             QStringLiteral("first")));
        QVERIFY(os::PeerLogin::storePassword(QStringLiteral("Khazaneh"), QStringLiteral("Password"), kSitePassword));
        QVERIFY(os::PeerLogin::storePassword(QStringLiteral("Accounting"), QStringLiteral("Password"), kOwnPassword));
        // The user's file holds no login for Accounting, so this one is read from the site file
        // and joined with the stored password.
        writeFile(os::SiteSettings::path(), QStringLiteral("[Accounting]\nLogin=Kelvandar\n"));

        const auto accounting =
            os::PeerLogin::read(QStringLiteral("Accounting"), QStringLiteral("Login"), QStringLiteral("Password"));
        QVERIFY2(accounting.ok(), qPrintable(accounting.refusal));
        QCOMPARE(accounting.password, kOwnPassword);
        const auto treasury =
            os::PeerLogin::read(QStringLiteral("Khazaneh"), QStringLiteral("User"), QStringLiteral("Password"));
        QVERIFY2(treasury.ok(), qPrintable(treasury.refusal));
        QCOMPARE(treasury.user, QStringLiteral("treasurer"));
        QCOMPARE(treasury.password, kSitePassword);

        QFile f(os::PeerLogin::path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith(QStringLiteral("; mine\n")));
        // Three passwords were stored but two lines are expected, one for each section: the second
        // Accounting password replaces the first instead of being added below it.
        QCOMPARE(text.count(QStringLiteral("Password=kv1:")), 2);
        QVERIFY(!text.contains(kOwnPassword) && !text.contains(kSitePassword)
                && !text.contains(QStringLiteral("first")));
        QCOMPARE(mode(os::PeerLogin::path()), 0600);
    }

    void storeMakesTheFileForItsUserOnly()
    {
        // Makes sure that the file is absent, so the mode checked below is the one it was created
        // with.
        QVERIFY(!QFileInfo::exists(os::PeerLogin::path()));
        QVERIFY(os::PeerLogin::storePassword(QStringLiteral("Accounting"), QStringLiteral("Password"), kOwnPassword));
        QCOMPARE(mode(os::PeerLogin::path()), 0600);
        QCOMPARE(QFileInfo(os::PeerLogin::path()).dir(), QFileInfo(os::SiteKeys::path()).dir());
        // Reads the raw value through IniFile, since PeerLogin::read() would hand back the opened
        // password.
        QVERIFY(os::StoredSecret::isSealed(
            os::IniFile::read(os::PeerLogin::path(), QStringLiteral("Accounting"), QStringLiteral("Password"))));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // kOwnPassword sealed under the key in other/; it takes the place of %3 in the rows.
    QString m_foreign;
};

// The guiless main sets up a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestPeerLogin)
#include "tst_peerlogin.moc"
