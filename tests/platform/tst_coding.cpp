// The system object's coding of stored secrets: codes of the current form,
// codes of the old form that settings written before still hold, and codes
// that were changed or made under another key.

#include "framework/mdlTemplate.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/CSystem.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using rowkit::CSystem;

namespace {

// The coding key sites were given before they had keys of their own; the
// old-form codes below were written under it by the earlier coding.
const QByteArray kEarlierKey = "Kelvandar-Site-Coding-Key";

const QString kPrefix = QStringLiteral("kv1:");

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The code with one bit of its byte `index` turned (negative: from the end).
QString withByteChanged(const QString &code, qsizetype index)
{
    QByteArray sealed = QByteArray::fromBase64(code.mid(kPrefix.size()).toLatin1(), QByteArray::Base64UrlEncoding);
    const qsizetype at = index < 0 ? sealed.size() + index : index;
    sealed[at] = char(sealed.at(at) ^ 0x01);
    return kPrefix
        + QString::fromLatin1(sealed.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

class TestCoding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFile(m_dir.filePath(QStringLiteral("site.ini")), "[Coding]\nKey=" + kEarlierKey + "\n");
        os::SiteSettings::setPath(m_dir.filePath(QStringLiteral("site.ini")));
        os::SiteKeys::setPath(m_dir.filePath(QStringLiteral("user/Kelvandar.keys.ini")));
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase()
    {
        mdlTemplate::DoneTemplate();
        os::SiteSettings::setPath({});
        os::SiteKeys::setPath({});
    }

    void codesRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("Secret-123");
        QTest::newRow("company number") << QStringLiteral("7");
        QTest::newRow("persian") << QStringLiteral("رمز عبور كلوندار ۱۴۰۵");
        QTest::newRow("blanks and tabs") << QStringLiteral(" a\tb ");
        QTest::newRow("long") << QStringLiteral("ب").repeated(300);
    }
    void codesRoundTrip()
    {
        QFETCH(QString, text);
        CSystem system;
        const QString code = system.EncodeStr(text);
        // One word of letters, digits, '-' and '_' after the prefix: it travels
        // on the command line (the company word) and in INI files.
        QVERIFY2(QRegularExpression(QStringLiteral("^kv1:[A-Za-z0-9_-]+$")).match(code).hasMatch(), qPrintable(code));
        QVERIFY(!CSystem::IsOldCode(code));
        if (text.size() > 3) {
            QVERIFY(!code.contains(text));
            QVERIFY(!code.contains(QString::fromLatin1(text.toUtf8().toHex()), Qt::CaseInsensitive));
        }
        QVERIFY(system.EncodeStr(text) != code); // a new nonce every time
        QCOMPARE(system.DecodeStr(code), text);
        QCOMPARE(mdlTemplate::DecodeStr(mdlTemplate::EncodeStr(text)), text);
    }

    void emptyTextHasAnEmptyCode()
    {
        CSystem system;
        QCOMPARE(system.EncodeStr(QString()), QString());
        QCOMPARE(system.DecodeStr(QString()), QString());
    }

    void oldFormIsStillRead_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << QStringLiteral("CBA9C5B2416B7DC9142E") << QStringLiteral("Secret-123");
        QTest::newRow("company number") << QStringLiteral("AF") << QStringLiteral("7");
        QTest::newRow("persian") << QStringLiteral(
            "407D7F45FCAD70209FC50F46A2D10D2BE2637E40C5ABEE11C4A6F5A43766EC27A81A1FE19EE921")
                                 << QStringLiteral("رمز عبور كلوندار ۱۴۰۵");
        QTest::newRow("lower-case hex") << QStringLiteral("cba9c5b2416b7dc9142e") << QStringLiteral("Secret-123");
        QTest::newRow("blanks around") << QStringLiteral("  AF ") << QStringLiteral("7");
    }
    void oldFormIsStillRead()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QVERIFY(CSystem::IsOldCode(code));
        QCOMPARE(CSystem().DecodeStr(code), text);
    }

    // Nothing that is not an intact code of this site decodes to a text: a
    // changed code is refused, never read as a wrong password.
    void changedOrForeignCodesDecodeToNothing_data()
    {
        QTest::addColumn<QString>("code");
        const QString valid = CSystem().EncodeStr(QStringLiteral("main-db-pass"));

        QTest::newRow("nonce changed") << withByteChanged(valid, 0);
        QTest::newRow("tag changed") << withByteChanged(valid, 24);
        QTest::newRow("cipher text changed") << withByteChanged(valid, -1);
        QTest::newRow("cut short") << valid.chopped(2);
        QTest::newRow("prefix only") << kPrefix;
        QTest::newRow("not base64") << kPrefix + QStringLiteral("%%%%%%%%");

        const QString other = m_dir.filePath(QStringLiteral("other.ini"));
        writeFile(other, "[Coding]\nKey=another-site\n");
        os::SiteSettings::setPath(other);
        QTest::newRow("made under another site's key") << CSystem().EncodeStr(QStringLiteral("main-db-pass"));
        os::SiteSettings::setPath(m_dir.filePath(QStringLiteral("site.ini")));

        QTest::newRow("old form of odd length") << QStringLiteral("ABC");
        QTest::newRow("old form, not hex") << QStringLiteral("ZZ");
        QTest::newRow("persian letters") << QStringLiteral("رمز");
        QTest::newRow("blank inside") << QStringLiteral("A BC");
        // "AF" is "7" (0x37): "67" is the byte 0xFF, never part of UTF-8.
        QTest::newRow("old form that is not UTF-8") << QStringLiteral("67");
    }
    void changedOrForeignCodesDecodeToNothing()
    {
        QFETCH(QString, code);
        QCOMPARE(CSystem().DecodeStr(code), QString());
    }

    // Without a key of the site or of the user nothing is coded, rather than
    // coded under an empty key.
    void noKeyNoCode()
    {
        writeFile(m_dir.filePath(QStringLiteral("nokeys.ini")), "[Server]\nDefaultPassword=\n");
        writeFile(m_dir.filePath(QStringLiteral("a-file")), "not a folder");
        os::SiteSettings::setPath(m_dir.filePath(QStringLiteral("nokeys.ini")));
        os::SiteKeys::setPath(m_dir.filePath(QStringLiteral("a-file/Kelvandar.keys.ini")));
        const QString code = CSystem().EncodeStr(QStringLiteral("main-db-pass"));
        os::SiteSettings::setPath(m_dir.filePath(QStringLiteral("site.ini")));
        os::SiteKeys::setPath(m_dir.filePath(QStringLiteral("user/Kelvandar.keys.ini")));
        QCOMPARE(code, QString());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestCoding)
#include "tst_coding.moc"
