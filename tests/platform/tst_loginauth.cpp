// The login authentication component: the password text it makes from what
// the user typed, and its check against the salted hashes of the security
// database.

#include "support/TestDb.h"

#include "platform/auth/CLoginAuth.h"

#include <QtTest>

namespace {
// Runs auth::CLoginAuth from both ends: EncodePassword makes a text from a user number joined to a
// typed password, and CheckUser decides whether that text fits the user number given beside it.
// The TestDb in m_db is set up once and shared, while the tests make their own CLoginAuth objects
// and set the key before encoding or checking. Apart from the unreachable server test, checks pass
// through the private check(), which supplies server and database login, so a row varies just
// keys, text and user number.
const QString kKey = QStringLiteral("47A0A99AA4E78465103C907280249806583755C38E");
const QString kOtherKey = QStringLiteral("0123456789ABCDEF0123456789ABCDEF0123456789");
} // namespace

class TestLoginAuth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_db = std::make_unique<testsupport::TestDb>(); }
    // Drops the database while Qt Test is still running, rather than leaving it to the destruction
    // of the test object.
    void cleanupTestCase() { m_db.reset(); }

    void passwordTextHidesThePassword()
    {
        auth::CLoginAuth a;
        a.SetKey(kKey);
        const QString first = a.EncodePassword(QStringLiteral("101secret-word"));
        const QString second = a.EncodePassword(QStringLiteral("101secret-word"));
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second); // a fresh nonce every time
        QVERIFY(!first.contains(QStringLiteral("secret")));
        // The password's bytes written as hex would slip past the plain search above, so that form
        // is looked for too. The search ignores case because toHex() gives lower-case digits.
        QVERIFY(!first.contains(QString::fromLatin1(QByteArray("secret-word").toHex()), Qt::CaseInsensitive));
    }

    void nothingIsEncodedWithoutKeyOrText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("no key") << QString() << QStringLiteral("1011234");
        // Blanks must count as no key, just like the null key above; the sign of refusal is an
        // empty text.
        QTest::newRow("blank key") << QStringLiteral("  ") << QStringLiteral("1011234");
        QTest::newRow("empty text") << kKey << QString();
    }
    void nothingIsEncodedWithoutKeyOrText()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        auth::CLoginAuth a;
        a.SetKey(key);
        QVERIFY(a.EncodePassword(text).isEmpty());
    }

    void checkUser_data()
    {
        QTest::addColumn<QString>("encodeKey");
        QTest::addColumn<QString>("encoded"); // user number + typed password, as encoded
        QTest::addColumn<QString>("checkKey");
        QTest::addColumn<QString>("user"); // user number given to the check
        QTest::addColumn<bool>("accepted");

        // Number and password are joined with no separator: 1011234 is user 101 with password
        // 1234.
        QTest::newRow("right password") << kKey << QStringLiteral("1011234") << kKey << QStringLiteral("101") << true;
        QTest::newRow("super user") << kKey << QStringLiteral("551234") << kKey << QStringLiteral("55") << true;
        QTest::newRow("wrong password") << kKey << QStringLiteral("1011235") << kKey << QStringLiteral("101") << false;
        // The text is good for 101, so accepting it for 55 would let one user's password open
        // another account.
        QTest::newRow("password of another user's text")
            << kKey << QStringLiteral("1011234") << kKey << QStringLiteral("55") << false;
        QTest::newRow("user number only") << kKey << QStringLiteral("101") << kKey << QStringLiteral("101") << false;
        QTest::newRow("another key") << kOtherKey << QStringLiteral("1011234") << kKey << QStringLiteral("101")
                                     << false;
        QTest::newRow("no key at the check")
            << kKey << QStringLiteral("1011234") << QString() << QStringLiteral("101") << false;
        QTest::newRow("inactive user") << kKey << QStringLiteral("1121234") << kKey << QStringLiteral("112") << false;
        QTest::newRow("unknown user") << kKey << QStringLiteral("9991234") << kKey << QStringLiteral("999") << false;
        // The text and the given user agree on abc, so the refusal has to come from the user not
        // being a number.
        QTest::newRow("user not a number")
            << kKey << QStringLiteral("abc1234") << kKey << QStringLiteral("abc") << false;
    }
    void checkUser()
    {
        QFETCH(QString, encodeKey);
        QFETCH(QString, encoded);
        QFETCH(QString, checkKey);
        QFETCH(QString, user);
        QFETCH(bool, accepted);

        auth::CLoginAuth encoder;
        encoder.SetKey(encodeKey);
        // A second object does the check, so the encoded text is all that passes from encoder to
        // checker.
        auth::CLoginAuth checker;
        checker.SetKey(checkKey);
        QCOMPARE(check(checker, user, encoder.EncodePassword(encoded)), accepted);
    }

    void malformedPasswordTextsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // 1234 is itself valid hex of even length, so a test of the digits alone would let it
        // through.
        QTest::newRow("the typed password itself") << QStringLiteral("1234");
        QTest::newRow("odd length") << QStringLiteral("ABC");
        QTest::newRow("not hex") << QStringLiteral("ZZZZZZZZZZZZZZZZZZZZZZ");
    }
    void malformedPasswordTextsAreRefused()
    {
        QFETCH(QString, text);
        auth::CLoginAuth a;
        a.SetKey(kKey);
        QVERIFY(!check(a, QStringLiteral("101"), text));
    }

    void changedPasswordTextIsRefused()
    {
        auth::CLoginAuth a;
        a.SetKey(kKey);
        QString text = a.EncodePassword(QStringLiteral("1011234"));
        const qsizetype last = text.size() - 1;
        // Picks a digit that differs from the present one: 0 becomes 1 and anything else becomes
        // 0. Length and hex form stay valid, so the refusal must come from the content.
        text[last] = text.at(last) == u'0' ? u'1' : u'0';
        QVERIFY(!check(a, QStringLiteral("101"), text));
    }

    void unreachableServerRefuses()
    {
        auth::CLoginAuth a;
        a.SetKey(kKey);
        QVERIFY(!a.CheckUser(QStringLiteral("pg:127.0.0.1:1/unreachable"), QStringLiteral("Kelvandar"), QString(),
                             QStringLiteral("101"), a.EncodePassword(QStringLiteral("1011234"))));
    }

private:
    // On PostgreSQL the check connects as Kelvandar instead of the test server's own user, but
    // with the same password.
    bool check(const auth::CLoginAuth &a, const QString &user, const QString &text) const
    {
        const db::ServerInfo &s = m_db->server();
        return a.CheckUser(s.serverText(), s.engine == db::Engine::PostgreSQL ? QStringLiteral("Kelvandar") : s.user,
                           s.password, user, text);
    }

    // Filled from initTestCase() until cleanupTestCase(); check() dereferences it without a null
    // test.
    std::unique_ptr<testsupport::TestDb> m_db;
};

QTEST_MAIN(TestLoginAuth)
#include "tst_loginauth.moc"
