// Connection passwords kept enciphered: the server password of StartInfo.ini
// and the passwords of the users database's connection descriptions are read
// in the current form and in the old one; the program's own StartInfo.ini is
// written again in the current form once an old-form password has opened a
// connection; a changed value gives no password rather than a wrong one.

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/IniFile.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/CSystem.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlUserspj.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The coding key sites were given before they had keys of their own, and two
// passwords the earlier coding wrote under it: "kelvandar-pass" and
// "main-db-pass".
const QByteArray kEarlierKey = "Kelvandar-Site-Coding-Key";
const QString kOldServerPassword = QStringLiteral("F3A9CAB6457134995430D7FE597A");
const QString kOldMainPassword = QStringLiteral("F5ADCFAE097B32D5567CD4EC");
const Key kTehran = Key::parse(u"1.111").value();

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The code with a character in its middle changed.
QString changed(QString code)
{
    QChar &c = code[code.size() / 2];
    c = c == u'A' ? u'B' : u'A';
    return code;
}

} // namespace

class TestStoredPasswords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        testsupport::isolateSettings(QStringLiteral("tst_storedpasswords"));
        QVERIFY(m_dir.isValid());
        QFile site(m_dir.filePath(QStringLiteral("Kelvandar.site.ini")));
        QVERIFY(site.open(QIODevice::WriteOnly));
        site.write("[Coding]\nKey=" + kEarlierKey + "\n");
        site.close();
        os::SiteSettings::setPath(site.fileName());
        os::SiteKeys::setPath(m_dir.filePath(QStringLiteral("Kelvandar.keys.ini")));
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>();
    }
    void cleanupTestCase()
    {
        m_db.reset();
        mdlTemplate::DoneTemplate();
        testsupport::removeStartInfo();
        os::SiteSettings::setPath({});
        os::SiteKeys::setPath({});
    }
    void cleanup()
    {
        mdlKelvandar::CloseConnection(gCommonConnection);
        mdlKelvandar::CloseConnection(gSecurityConnection);
    }

    void serverPasswordOfStartInfo_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password"); // what the connections are given
        QTest::addColumn<bool>("rewritten");

        const QString current = mdlTemplate::EncodeStr(QStringLiteral("kelvandar-pass"));
        QTest::newRow("old form: read, then written in the current form")
            << kOldServerPassword << QStringLiteral("kelvandar-pass") << true;
        QTest::newRow("current form: read and left") << current << QStringLiteral("kelvandar-pass") << false;
        QTest::newRow("changed current form: no password, left") << changed(current) << QString() << false;
        QTest::newRow("none") << QString() << QString() << false;
    }
    void serverPasswordOfStartInfo()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QFETCH(bool, rewritten);

        const QString ini = mdlKelvandar::StartInfoPath();
        QDir().mkpath(QFileInfo(ini).absolutePath());
        const QString before = QStringLiteral("; written at the first start\r\n[Kelvandar]\r\nServerIP=%1\r\n"
                                              "ServerPassword=%2\r\nOther=kept\r\n")
                                   .arg(m_db->server().serverText(), stored);
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(before.toUtf8());
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }

        QVERIFY(mdlKelvandar::OpenCommonConnection());
        QCOMPARE(gCommonConnection->SQLPassword(), password);
        const QString after = os::IniFile::read(ini, QStringLiteral("Kelvandar"), QStringLiteral("ServerPassword"));
        if (!rewritten) {
            QCOMPARE(readAll(ini), before.toUtf8());
            return;
        }
        QVERIFY2(after.startsWith(QStringLiteral("kv1:")), qPrintable(after));
        QCOMPARE(mdlTemplate::DecodeStr(after), password);
        // Only the value changed; the file stays the user's alone.
        QCOMPARE(readAll(ini), QString(before).replace(stored, after).toUtf8());
        QCOMPARE(QFile::permissions(ini) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // The next connection reads the current form and writes nothing.
        QVERIFY(mdlKelvandar::OpenSecurityConnection());
        QCOMPARE(gSecurityConnection->SQLPassword(), password);
        QCOMPARE(os::IniFile::read(ini, QStringLiteral("Kelvandar"), QStringLiteral("ServerPassword")), after);
    }

    // The users database is shared by every workstation of the site: its
    // values are read in either form and never written by a workstation.
    void passwordOfAConnectionDescription_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        const QString current = mdlTemplate::EncodeStr(QStringLiteral("main-db-pass"));
        QTest::newRow("old form") << kOldMainPassword << QStringLiteral("main-db-pass");
        QTest::newRow("current form") << current << QStringLiteral("main-db-pass");
        QTest::newRow("changed current form: no password") << changed(current) << QString();
    }
    void passwordOfAConnectionDescription()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QVERIFY(testsupport::writeStartInfo(*m_db));
        QVERIFY(mdlKelvandar::OpenCommonConnection());
        const QString description = QStringLiteral("SystemLocationID = ? AND ConnectionName = 'Main'");
        gCommonConnection->db().exec(QStringLiteral("UPDATE uConnection SET Password = ? WHERE ") + description,
                                     {stored, QVariant::fromValue(kTehran)});

        gSystemLocationSN = kTehran;
        rowkit::Connection *main = nullptr;
        bool ok = false;
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(mdlUserspj::MakeConnection(main, QStringLiteral("Main"), ok));
        std::unique_ptr<rowkit::Connection> owned(main);
        QVERIFY(ok);
        QCOMPARE(main->SQLPassword(), password);
        QCOMPARE(gCommonConnection->db()
                     .scalar(QStringLiteral("SELECT Password FROM uConnection WHERE ") + description,
                             {QVariant::fromValue(kTehran)})
                     .toString(),
                 stored);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::TestDb> m_db;
};

QTEST_MAIN(TestStoredPasswords)
#include "tst_storedpasswords.moc"
