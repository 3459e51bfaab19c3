// The site's keys: a configured key is kept, a site without keys gets random
// ones of its own in the workstation user's key file (readable by him only),
// and the settings files the repository ships hold no key.

#include "platform/os/IniFile.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "support/SourceDir.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Not hexadecimal, so this value cannot be mistaken for a made key.
const QString kSiteCoding = QStringLiteral("coding-key-of-the-site");
const QString kSiteAuth = QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123456789");
// The user's keys, like the site's auth key, consist of upper-case hex digits as made keys do.
// fromWhere therefore compares with the known values before it tries the pattern.
const QString kOwnCoding = QStringLiteral("C0D1A6C0D1A6C0D1A6C0D1A6C0D1A6C0D1A6C0D1A6C0D1A6C0D1A6C0D1A6C0D1");
const QString kOwnAuth = QStringLiteral("A07BA07BA07BA07BA07BA07BA07BA07BA07BA07BA0");

// Where a key must come from.
const QString Site = QStringLiteral("site");
const QString Own = QStringLiteral("own");
// Expected when neither file supplies the key and ensure has to create it.
const QString Made = QStringLiteral("made");

// Creates the folder first, because init only names the program and user folders inside a new
// temporary one. The permissions are set after the text is written and the file closed, so they
// are the last change made to it.
void writeFile(const QString &path, const QString &text, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();
    QVERIFY(f.setPermissions(permissions));
}

// Gives only the permission bits, without the file type. A file that cannot be examined gives -1,
// which no expected mode equals.
int mode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Each test and data row works in its own temporary folder, with the site's settings file in one
// subfolder and the user's key file in another. The tests write either file or leave it out, call
// SiteKeys, then check the keys it returns, the content of the key file and its mode.
class TestSiteKeys : public QObject {
    Q_OBJECT

private slots:
    // A new folder for each data row, so keys made in one row cannot be taken in the next for
    // those of an earlier start.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        os::SiteSettings::setPath(m_dir->filePath(QStringLiteral("program/Kelvandar.site.ini")));
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("user/Kelvandar.keys.ini")));
    }
    // Qt Test also runs this after a failed test. The paths are reset before the folder they point
    // into is removed.
    void cleanup()
    {
        os::SiteSettings::setPath({});
        os::SiteKeys::setPath({});
        m_dir.reset();
    }

    // The two keys are decided separately, so a row may expect one from the site and the other
    // from the user's file or newly made.
    void eachKeyComesFromTheSiteOrTheUser_data()
    {
        QTest::addColumn<QString>("site"); // the site settings file beside the program
        QTest::addColumn<QString>("own");  // the user's key file from an earlier start; empty: none
        QTest::addColumn<QString>("coding");
        QTest::addColumn<QString>("auth");

        // Has an Auth section with another entry but no Key, so a section alone must not count as
        // a key.
        const QString noKeys = QStringLiteral("[Server]\nDefaultPassword=\n[Auth]\nCommandLineMinutes=5\n");
        // Coding takes the first argument and Auth the second, matching the order in fromWhere's
        // calls below.
        const QString ownKeys = QStringLiteral("[Coding]\nKey=%1\n[Auth]\nKey=%2\n").arg(kOwnCoding, kOwnAuth);
        QTest::newRow("new site: both made") << noKeys << QString() << Made << Made;
        QTest::newRow("site sets both: kept")
            << QStringLiteral("[Coding]\nKey=%1\n[Auth]\nKey=%2\n").arg(kSiteCoding, kSiteAuth) << QString() << Site
            << Site;
        QTest::newRow("site sets the auth key only")
            << QStringLiteral("[Auth]\nKey=%1\n").arg(kSiteAuth) << QString() << Made << Site;
        QTest::newRow("a blank site key counts as none")
            << QStringLiteral("[Coding]\nKey=  \n") << QString() << Made << Made;
        QTest::newRow("keys of an earlier start are kept") << noKeys << ownKeys << Own << Own;
        QTest::newRow("the site's key comes before the user's")
            << QStringLiteral("[Auth]\nKey=%1\n").arg(kSiteAuth) << ownKeys << Own << Site;
        // An empty site text means that no file is written at all, not an empty one.
        QTest::newRow("no site file at all") << QString() << QString() << Made << Made;
    }
    void eachKeyComesFromTheSiteOrTheUser()
    {
        QFETCH(QString, site);
        QFETCH(QString, own);
        QFETCH(QString, coding);
        QFETCH(QString, auth);
        if (!site.isEmpty())
            writeFile(os::SiteSettings::path(), site, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // Readable by others, as a careless copy leaves it: closed at start.
        if (!own.isEmpty())
            writeFile(os::SiteKeys::path(), own, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

        // Must come after both files are written, since it decides from them which keys are
        // missing and then makes those.
        QVERIFY(os::SiteKeys::ensure());
        const QString codingKey = os::SiteKeys::key(QStringLiteral("Coding"));
        const QString authKey = os::SiteKeys::key(QStringLiteral("Auth"));

        // A made key is random hex of its length, written in the user's file.
        const auto fromWhere = [](const QString &section, const QString &key, const QString &siteKey,
                                  const QString &ownKey, int digits) {
            if (key == siteKey)
                return Site;
            if (key == ownKey)
                return Own;
            // The digits are 64 for Coding and 42 for Auth, which is 32 and 21 bytes. The key must
            // also read back from the user's file; one held only in memory would not pass.
            const bool made = QRegularExpression(QStringLiteral("^[0-9A-F]{%1}$").arg(digits)).match(key).hasMatch()
                && os::IniFile::read(os::SiteKeys::path(), section, QStringLiteral("Key")) == key;
            // An empty result matches none of the three expected origins, so an unknown key fails
            // the comparison.
            return made ? Made : QString();
        };
        QCOMPARE(fromWhere(QStringLiteral("Coding"), codingKey, kSiteCoding, kOwnCoding, 64), coding);
        QCOMPARE(fromWhere(QStringLiteral("Auth"), authKey, kSiteAuth, kOwnAuth, 42), auth);

        // What was made is kept: asked again, and at the next start, the
        // same keys.
        QVERIFY(os::SiteKeys::ensure());
        QCOMPARE(os::SiteKeys::key(QStringLiteral("Coding")), codingKey);
        QCOMPARE(os::SiteKeys::key(QStringLiteral("Auth")), authKey);

        // With both keys from the site there is nothing to make, so no user file may appear. The
        // checks that follow need that file, hence the return.
        if (coding == Site && auth == Site) {
            QVERIFY(!QFileInfo::exists(os::SiteKeys::path()));
            return;
        }
        // Holds for a new file and for one from an earlier start, which the test wrote with mode
        // 0604: ensure must take the reading right away from others.
        QCOMPARE(mode(os::SiteKeys::path()), 0600);
        // A key the site sets is not copied into the user's file.
        if (auth == Site)
            QCOMPARE(os::IniFile::read(os::SiteKeys::path(), QStringLiteral("Auth"), QStringLiteral("Key")),
                     own.isEmpty() ? QString() : kOwnAuth);
    }

    // init's site file was never written, so no site key can stand in for the made ones. Changing
    // the path of the key file plays the part of a second site.
    void twoFreshSitesGetDifferentKeys()
    {
        // Asked for a key without a start before: made then.
        const QStringList sections = {QStringLiteral("Coding"), QStringLiteral("Auth")};
        QStringList first, second;
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("first/Kelvandar.keys.ini")));
        for (const QString &s : sections)
            first << os::SiteKeys::key(s);
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("second/Kelvandar.keys.ini")));
        for (const QString &s : sections)
            second << os::SiteKeys::key(s);

        for (int i = 0; i < sections.size(); ++i) {
            QVERIFY(!first.at(i).isEmpty());
            // Compares the same section across the two sites; the check after the loop compares
            // the two sections of one site.
            QVERIFY(first.at(i) != second.at(i));
        }
        QVERIFY(first.at(0) != first.at(1));
        // The path still points to the second file here, which was created by key() alone, without
        // a call to ensure.
        QCOMPARE(mode(os::SiteKeys::path()), 0600);
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("first/Kelvandar.keys.ini")));
        // Back at the first path, the first site's key must return, so a key belongs to its file
        // and not to the running program.
        QCOMPARE(os::SiteKeys::key(QStringLiteral("Auth")), first.at(1));
    }

    // The parent of the key file is itself a regular file, so the folder cannot be created. Unlike
    // a withdrawn write permission, this also holds when the tests run as root.
    void aKeyFileThatCannotBeWrittenIsReported()
    {
        writeFile(m_dir->filePath(QStringLiteral("a-file")), QStringLiteral("not a folder"),
                  QFile::ReadOwner | QFile::WriteOwner);
        os::SiteKeys::setPath(m_dir->filePath(QStringLiteral("a-file/Kelvandar.keys.ini")));
        QString error;
        QVERIFY(!os::SiteKeys::ensure(&error));
        // The error text is the path alone, which tells the caller which file could not be
        // written.
        QCOMPARE(error, os::SiteKeys::path());
        // A key that could not be saved must not be handed out, since the next start could not
        // find it again.
        QCOMPARE(os::SiteKeys::key(QStringLiteral("Auth")), QString());
    }

    // The repository's settings files carry no key: a key shipped with the
    // program would be every site's.
    void shippedSettingsHoldNoKey()
    {
        const QDir config(testsupport::sourceDir() + QStringLiteral("/config"));
        const QStringList files = config.entryList({QStringLiteral("*.ini")}, QDir::Files);
        // With no file found the loop below would check nothing and the test would pass.
        QVERIFY(!files.isEmpty());
        // Matches a Key entry with a value, such as "Key = x" in any letter case. A blank "Key="
        // is allowed, and so is a longer name that merely ends in Key, because the pattern starts
        // at the line's beginning.
        const QRegularExpression keyLine(QStringLiteral("^Key\\s*=\\s*\\S"), QRegularExpression::CaseInsensitiveOption);
        for (const QString &name : files) {
            QFile f(config.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
            for (int i = 0; i < lines.size(); ++i) {
                // Trimming lets the pattern find an indented entry as well and removes the
                // carriage return of a Windows line ending.
                const QString line = lines.at(i).trimmed();
                QVERIFY2(line.startsWith(u';') || !keyLine.match(line).hasMatch(),
                         qPrintable(QStringLiteral("%1:%2 holds a key").arg(name).arg(i + 1)));
            }
        }
    }

private:
    // Held by pointer so that init can put a new folder in place for each row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Supplies main. The moc file is included below it because the Q_OBJECT class is declared in a
// .cpp file and not in a header.
QTEST_MAIN(TestSiteKeys)
#include "tst_sitekeys.moc"
