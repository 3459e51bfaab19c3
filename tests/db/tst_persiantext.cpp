// Persian text: the Persian keyboard's letters become the system's, and a
// searchable text matches whichever letter form and Latin case it was typed
// with, alike on both engines.

#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/PersianText.h"

#include <QtTest>

// Stores a text, searches for it with a typed one and checks whether the two meet. The stored side
// is folded in SQL by searchableSql() and the typed side in C++ by searchableValue(), so a row
// passes only if both fold alike. matching() builds the query for the engine of the shared
// database, which initTestCase() opens and gives the one-column table. systemLetters() tests the
// plain letter conversion and needs no database.
class TestPersianText : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_site;

    int matching(const QString &op, const QVariant &value)
    {
        // The two-argument arg() fills both places in one pass, so a percent sign inside the
        // generated SQL is not taken for a place marker. The value itself is bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM tTestMatn WHERE %1 %2 ?")
                                .arg(persian::searchableSql(QStringLiteral("Matn"), m_site->server().engine), op);
        return m_site->main().scalar(sql, {value}).toInt();
    }

private slots:
    void initTestCase()
    {
        m_site = std::make_unique<testsupport::TestDb>(false);
        m_site->main().exec(QStringLiteral("CREATE TABLE tTestMatn (Matn VARCHAR(100) NOT NULL)"));
    }
    void cleanupTestCase() { m_site.reset(); }

    void systemLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Persian yeh and keheh") << QStringLiteral("کیک یزدی") << QStringLiteral("كيك يزدي");
        QTest::newRow("system letters stay") << QStringLiteral("كيك يزدي") << QStringLiteral("كيك يزدي");
        // Only yeh and keheh have a system form to move to. Letters such as peh and gaf must come
        // through untouched.
        QTest::newRow("other Persian letters stay") << QStringLiteral("گچ پژ") << QStringLiteral("گچ پژ");
        // Digits stay as typed here, whereas searching treats Persian and Latin digits as equal.
        QTest::newRow("Latin and digits stay") << QStringLiteral("Ab-12 ۱۲") << QStringLiteral("Ab-12 ۱۲");
        QTest::newRow("empty") << QString() << QString();
    }
    void systemLetters()
    {
        QFETCH(QString, typed);
        QTEST(persian::toSystemLetters(typed), "kept");
    }

    // A stored text against a typed one: equal, and contained ("%typed%").
    void searchMatches_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("contains");
        QTest::newRow("stored ي/ك, typed ی/ک")
            << QStringLiteral("كيك يزدي") << QStringLiteral("کیک یزدی") << true << true;
        QTest::newRow("stored ی/ک, typed ي/ك")
            << QStringLiteral("کیک یزدی") << QStringLiteral("كيك يزدي") << true << true;
        QTest::newRow("a piece typed ی") << QStringLiteral("كيك يزدي") << QStringLiteral("یزد") << false << true;
        QTest::newRow("ABC stored, abc typed") << QStringLiteral("ABC") << QStringLiteral("abc") << true << true;
        QTest::newRow("abc stored, ABC typed") << QStringLiteral("abc") << QStringLiteral("ABC") << true << true;
        QTest::newRow("Latin inside Persian")
            << QStringLiteral("شركت Kelvandar") << QStringLiteral("kelVANDAR") << false << true;
        QTest::newRow("digits") << QStringLiteral("كد 1234") << QStringLiteral("123") << false << true;
        QTest::newRow("stored Latin digits, typed Persian")
            << QStringLiteral("كارت 1234") << QStringLiteral("کارت ۱۲۳۴") << true << true;
        // The Persian digit is on the stored side, so the SQL has to fold it. In the next row the
        // typed value does.
        QTest::newRow("stored Persian digits, typed Latin")
            << QStringLiteral("PET-A۴") << QStringLiteral("pet-a4") << true << true;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("A4") << QStringLiteral("a٤") << true << true;
        // "124" has all its digits in "1234" but not side by side, so even LIKE must miss.
        QTest::newRow("other digits") << QStringLiteral("1234") << QStringLiteral("124") << false << false;
        QTest::newRow("other letters differ") << QStringLiteral("كيك") << QStringLiteral("گیگ") << false << false;
        // An empty value leaves "%%", which matches any stored text, while "=" does not.
        QTest::newRow("empty typed") << QStringLiteral("كيك") << QString() << false << true;
        // The stored text is empty but not null, as the column is NOT NULL.
        QTest::newRow("empty stored and typed") << QString::fromLatin1("") << QString() << true << true;
        // Letters beyond A-Z keep their case on both engines.
        QTest::newRow("É is not é") << QStringLiteral("CAFÉ") << QStringLiteral("café") << false << false;
    }
    void searchMatches()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        db::Database &db = m_site->main();
        // Leaves the row's text alone in the table, so the count is 0 or 1 and can be compared
        // with 1.
        db.exec(QStringLiteral("DELETE FROM tTestMatn"));
        db.exec(QStringLiteral("INSERT INTO tTestMatn (Matn) VALUES (?)"), {stored});
        // Folded once, then used bare for "=" and wrapped in wildcards for LIKE.
        const QString value = persian::searchableValue(typed);
        QTEST(matching(QStringLiteral("="), value) == 1, "equal");
        QTEST(matching(QStringLiteral("LIKE"), u'%' + value + u'%') == 1, "contains");
    }
};

QTEST_MAIN(TestPersianText)
#include "tst_persiantext.moc"

namespace {
// Initialised before main() runs, so the table name is declared before initTestCase() creates the
// table. The constant exists only to make the call happen.
const bool testTables = testsupport::declareTestTables({"tTestMatn"});
} // namespace
