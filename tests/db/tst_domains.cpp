// What the columns may hold: each kind of domain at and past its bounds, every
// declared domain installed and refusing a value past it on any path with its
// own message, every figure and day column of the main database declared, and
// an upgrade that brings the constraints to a site holding older rows.

#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/DomainConstraints.h"
#include "db/Domains.h"
#include "db/SchemaInfo.h"
#include "db/SchemaLoader.h"
#include "db/TableRebuild.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace db;
using db::Domains::Domain;
using db::Domains::Sign;

namespace {

const bool testTables = testsupport::declareTestTables({"dom_probe", "dom_text"});

QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// The tables each subsystem's scripts create, by the subsystem's folder.
QMap<QString, QStringList> tablesBySubsystem()
{
    static const QRegularExpression create(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QStringList> out;
    for (const SchemaLoader::Module &m : SchemaLoader::modules()) {
        if (m.database != QLatin1String("Kelvandar"))
            continue;
        const QString subsystem = m.path.section(u'/', 0, 0);
        for (const QString &script : m.scripts) {
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = create.globalMatch(text); it.hasNext();)
                out[subsystem] << it.next().captured(1);
        }
    }
    return out;
}

// Columns that hold no figure or day of their own although their type would
// say so: a key of another table by another name, a code the program fills.
const QStringList kNotFigures = {
    QStringLiteral("tKelvandar.Identifier"),           // the site identifier: a key fraction
    QStringLiteral("tKelvandar.Res2f"),                // a department key
    QStringLiteral("tDeparteman.Res1f"),               // a unit key
    QStringLiteral("tSefareshHa.KalaID1"),             // a goods key
    QStringLiteral("tSefareshHa.VahedeSanjeshID1"),    // a unit-of-measure key
    QStringLiteral("tDarkhastHa.res5f"),               // a warehouse-kind key (vw_aNoeAnbar)
    QStringLiteral("Logs.Identifier"),                 // the site identifier of the workstation that wrote the record
    QStringLiteral("tReplicationRequest.RequestTime"), // a time of day ("HH:mm:ss"), not a day
};

bool isKeyName(const QString &column)
{
    return column.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)
        || column.endsWith(QLatin1String("ID"), Qt::CaseInsensitive);
}

bool looksLikeDay(const ColumnInfo &c)
{
    return c.type == ColumnInfo::Type::Text && c.length == 8;
}

bool declared(const QString &table, const QString &column)
{
    for (const Domain &d : Domains::ofTable(table))
        if (d.column.compare(column, Qt::CaseInsensitive) == 0 || d.toColumn.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A value past the domain, of the column's own type.
QVariant pastTheDomain(const Domain &d)
{
    switch (d.kind) {
    case Domains::Kind::Day: return QStringLiteral("14051301");
    case Domains::Kind::Amount:
        if (!d.most.isEmpty())
            return QVariant::fromValue(Decimal::parse(d.most).value() + Decimal::fromUnits(1));
        if (d.sign != Sign::Any)
            return QVariant::fromValue(Decimal::fromUnits(-1));
        return QVariant::fromValue(Decimal::parse(Domains::exactLimit(d.scale)).value());
    case Domains::Kind::Whole: return d.most.toLongLong() + 1;
    case Domains::Kind::Codes: {
        if (d.codes.isEmpty() || d.codes.first().typeId() == QMetaType::QString)
            return QStringLiteral("zz");
        // One above the largest code: outside the set, and within a small
        // integer column's range.
        qint64 largest = d.codes.first().toLongLong();
        for (const QVariant &c : d.codes)
            largest = qMax(largest, c.toLongLong());
        return largest + 1;
    }
    case Domains::Kind::DayRange: break;
    }
    return {};
}

} // namespace

class TestDomains : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;

private slots:
    void initTestCase() { m_db = std::make_unique<testsupport::TestDb>(); }

    // Each kind of domain, made a CHECK of a table of its own: what a write
    // of the value does.
    void kindsAtTheirBounds_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        // 0 a day (empty allowed), 1 a day never empty, 2 an amount not below
        // zero, 3 a positive amount, 4 an amount of either sign, 5 a
        // percentage, 6 a whole number 1..5, 7 a text code of 1, 4, 6, 8 a
        // from-to pair of days.
        QTest::newRow("Esfand 30 of a leap year") << 0 << "d" << QVariant("14031230") << true;
        QTest::newRow("Esfand 30 of a common year") << 0 << "d" << QVariant("14041230") << false;
        QTest::newRow("Esfand 29") << 0 << "d" << QVariant("14041229") << true;
        QTest::newRow("day 00") << 0 << "d" << QVariant("14050100") << false;
        QTest::newRow("month 13") << 0 << "d" << QVariant("14051301") << false;
        QTest::newRow("Mehr 31") << 0 << "d" << QVariant("14050731") << false;
        QTest::newRow("Shahrivar 31") << 0 << "d" << QVariant("14050631") << true;
        QTest::newRow("empty where allowed") << 0 << "d" << QVariant("") << true;
        QTest::newRow("empty where not") << 1 << "d" << QVariant("") << false;
        QTest::newRow("seven digits") << 0 << "d" << QVariant("1405010") << false;
        QTest::newRow("slashes") << 0 << "d" << QVariant("1405/1/1") << false;
        QTest::newRow("before the first year") << 0 << "d" << QVariant("12991229") << false;
        QTest::newRow("the first year") << 0 << "d" << QVariant("13000101") << true;
        QTest::newRow("the last year") << 0 << "d" << QVariant("14991229") << true;
        QTest::newRow("after the last year") << 0 << "d" << QVariant("15000101") << false;
        QTest::newRow("no date written") << 0 << "d" << QVariant() << true;
        QTest::newRow("zero") << 2 << "x" << dec("0") << true;
        QTest::newRow("a step below zero") << 2 << "x" << dec("-0.0001") << false;
        QTest::newRow("the largest kept exactly") << 2 << "x" << dec("99999999999.9999") << true;
        QTest::newRow("past the largest") << 2 << "x" << dec("100000000000") << false;
        QTest::newRow("far past the largest") << 2 << "x" << dec("948083188198.0979") << false;
        QTest::newRow("positive: zero") << 3 << "x" << dec("0") << false;
        QTest::newRow("positive: a step") << 3 << "x" << dec("0.0001") << true;
        QTest::newRow("either sign: the smallest") << 4 << "x" << dec("-99999999999.9999") << true;
        QTest::newRow("either sign: past the smallest") << 4 << "x" << dec("-100000000000") << false;
        QTest::newRow("percent 0") << 5 << "x" << dec("0") << true;
        QTest::newRow("percent 100") << 5 << "x" << dec("100") << true;
        QTest::newRow("percent past 100") << 5 << "x" << dec("100.0001") << false;
        QTest::newRow("percent below 0") << 5 << "x" << dec("-0.0001") << false;
        QTest::newRow("whole below") << 6 << "w" << QVariant(0) << false;
        QTest::newRow("whole least") << 6 << "w" << QVariant(1) << true;
        QTest::newRow("whole most") << 6 << "w" << QVariant(5) << true;
        QTest::newRow("whole past") << 6 << "w" << QVariant(6) << false;
        QTest::newRow("a code of the set") << 7 << "c" << QVariant("4") << true;
        QTest::newRow("a code outside the set") << 7 << "c" << QVariant("5") << false;
        QTest::newRow("from before to") << 8 << "e" << QVariant("14050102") << true;
        QTest::newRow("from after to") << 8 << "e" << QVariant("14041229") << false;
        QTest::newRow("to left empty") << 8 << "e" << QVariant("") << true;
    }
    void kindsAtTheirBounds()
    {
        QFETCH(int, which);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        const QString t = QStringLiteral("dom_probe");
        const QList<Domain> kinds = {
            Domains::day(t, QStringLiteral("d"), QStringLiteral("روز")),
            Domains::day(t, QStringLiteral("d"), QStringLiteral("روز"), false),
            Domains::amount(t, QStringLiteral("x"), QStringLiteral("مبلغ"), Sign::NotNegative),
            Domains::amount(t, QStringLiteral("x"), QStringLiteral("مبلغ"), Sign::Positive),
            Domains::amount(t, QStringLiteral("x"), QStringLiteral("مبلغ"), Sign::Any),
            Domains::percent(t, QStringLiteral("x"), QStringLiteral("درصد")),
            Domains::whole(t, QStringLiteral("w"), QStringLiteral("شماره"), 1, 5),
            Domains::codes(t, QStringLiteral("c"), QStringLiteral("وضعيت"),
                           {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("6")}),
            Domains::dayRange(t, QStringLiteral("d"), QStringLiteral("از تاريخ"), QStringLiteral("e"),
                              QStringLiteral("تا تاريخ")),
        };
        Database &d = m_db->main();
        d.exec(QStringLiteral("DROP TABLE IF EXISTS dom_probe"));
        d.exec(QStringLiteral("CREATE TABLE dom_probe (x NUMERIC(19,4), w INTEGER, d VARCHAR(8), e VARCHAR(8),"
                              " c VARCHAR(10), CONSTRAINT kd_probe CHECK (%1))")
                   .arg(kinds.at(which).condition(d.engine())));
        QVariantList row{QVariant(), QVariant(), QStringLiteral("14050101"), QStringLiteral("14050101"),
                         QStringLiteral("1")};
        if (which == 0 || which == 1)
            row[3] = QString();
        const int at = QStringList{"x", "w", "d", "e", "c"}.indexOf(column);
        row[at] = value;
        bool stored = true;
        try {
            d.exec(QStringLiteral("INSERT INTO dom_probe (x, w, d, e, c) VALUES (?, ?, ?, ?, ?)"), row);
        } catch (const DbError &e) {
            stored = false;
            // PostgreSQL refuses a text that is no number before any check.
            QCOMPARE(e.kind(), DbError::Kind::Check);
        }
        d.exec(QStringLiteral("DROP TABLE dom_probe"));
        QCOMPARE(stored, accepted);
    }

    // A text written into an amount column is no amount (SQLite would keep
    // it as text and count it as zero in a sum).
    void textIsNoAmount()
    {
        Database &d = m_db->main();
        if (d.engine() != Engine::SQLite)
            QSKIP("PostgreSQL refuses a text in a NUMERIC column by its type");
        d.exec(
            QStringLiteral("CREATE TABLE dom_text (x NUMERIC(19,4), CONSTRAINT kd_text CHECK (%1))")
                .arg(Domains::amount(QStringLiteral("dom_text"), QStringLiteral("x"), QStringLiteral("مبلغ"), Sign::Any)
                         .condition(d.engine())));
        QVERIFY_THROWS_EXCEPTION(DbError, d.exec(QStringLiteral("INSERT INTO dom_text (x) VALUES ('abc')")));
        QVERIFY_THROWS_EXCEPTION(DbError, d.exec(QStringLiteral("INSERT INTO dom_text (x) VALUES ('')")));
        d.exec(QStringLiteral("INSERT INTO dom_text (x) VALUES ('12.5')"));
        d.exec(QStringLiteral("DROP TABLE dom_text"));
    }

    // Every declared domain names a column the schema has, and is a
    // constraint of its table.
    void declaredDomainsAreInstalled()
    {
        Database &d = m_db->main();
        SchemaInfo &schema = SchemaInfo::of(d);
        QVERIFY(!Domains::all().isEmpty());
        for (const Domain &dom : Domains::all()) {
            QVERIFY2(schema.column(dom.table, dom.column),
                     qPrintable(QStringLiteral("%1.%2 is not a column").arg(dom.table, dom.column)));
            if (dom.kind == Domains::Kind::DayRange)
                QVERIFY2(schema.column(dom.table, dom.toColumn),
                         qPrintable(QStringLiteral("%1.%2 is not a column").arg(dom.table, dom.toColumn)));
            QVERIFY2(!dom.caption.isEmpty(), qPrintable(dom.name()));
            const bool installed = d.engine() == Engine::SQLite
                ? d.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"
                                          " COLLATE NOCASE"),
                           {dom.table})
                      .toString()
                      .contains(dom.name() + QStringLiteral(" CHECK"), Qt::CaseInsensitive)
                : d.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE conname = lower(?)"), {dom.name()})
                        .toInt()
                    == 1;
            QVERIFY2(installed, qPrintable(QStringLiteral("%1 is not a constraint").arg(dom.name())));
        }
    }

    // Every figure and every day column of a subsystem's tables has its
    // domain (keys and links excepted).
    void everyFigureAndDayDeclared_data()
    {
        QTest::addColumn<QStringList>("tables");
        const auto bySubsystem = tablesBySubsystem();
        for (auto it = bySubsystem.cbegin(); it != bySubsystem.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << *it;
    }
    void everyFigureAndDayDeclared()
    {
        QFETCH(QStringList, tables);
        SchemaInfo &schema = SchemaInfo::of(m_db->main());
        QStringList missing;
        for (const QString &table : std::as_const(tables)) {
            for (const ColumnInfo &c : schema.columns(table)) {
                const QString name = schema.tableName(table) + u'.' + c.name;
                if (kNotFigures.contains(name, Qt::CaseInsensitive) || declared(table, c.name))
                    continue;
                const bool figure = c.type == ColumnInfo::Type::Decimal && !isKeyName(c.name);
                if (figure || looksLikeDay(c))
                    missing << name;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no domain: ") + missing.join(QStringLiteral(", "))));
    }

    // A value past a declared domain, written by a plain statement as a
    // procedure writes, is refused with the domain's message naming the
    // field, and nothing is written.
    void pastTheDomainRefusedOnEveryPath()
    {
        Database &d = m_db->main();
        SchemaInfo &schema = SchemaInfo::of(d);
        int tried = 0;
        for (const Domain &dom : Domains::all()) {
            QString key;
            for (const ColumnInfo &c : schema.columns(dom.table))
                if (c.primaryKey)
                    key = c.name;
            if (key.isEmpty())
                continue;
            const RecordSet row =
                d.query(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(key, dom.table)); // any stored row
            if (row.isEmpty())
                continue;
            const QVariant rowKey = row.value(0, 0);
            QString sql;
            QVariantList params;
            if (dom.kind == Domains::Kind::DayRange) {
                sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                          .arg(dom.table, dom.column, dom.toColumn, key);
                params = {QStringLiteral("14991229"), QStringLiteral("13000101"), rowKey};
            } else {
                sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(dom.table, dom.column, key);
                params = {pastTheDomain(dom), rowKey};
            }
            try {
                Transaction t(d);
                d.exec(sql, params);
                t.commit();
                QFAIL(qPrintable(QStringLiteral("%1 took a value past it").arg(dom.name())));
            } catch (const DbError &e) {
                const QString seen = QStringLiteral("%1: %2 (%3)").arg(dom.name(), e.message(), e.engineText());
                QVERIFY2(e.kind() == DbError::Kind::Check, qPrintable(seen));
                QVERIFY2(e.message() == dom.message(), qPrintable(seen));
                QVERIFY(e.message().contains(dom.caption));
            }
            ++tried;
        }
        QVERIFY(tried > 0);
    }

    // An upgrade brings the constraints to a site made before them: rows
    // written earlier stay as they were, a new write past the domain is
    // refused.
    void upgradeKeepsEarlierRows()
    {
        testsupport::TestDb site;
        auto d = site.open();
        const QString name =
            Domains::amount(QStringLiteral("tGharardadHa"), QStringLiteral("Price"), QString(), Sign::Any).name();
        QVERIFY(Domains::byName(name));
        const QVariant row = d->scalar(QStringLiteral("SELECT GharardadHaSN FROM tGharardadHa ORDER BY GharardadHaSN"));
        QVERIFY(row.isValid());
        // As a program without domains left the table.
        if (d->engine() == Engine::SQLite) {
            d->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
            {
                Transaction t(*d);
                TableRebuild::replaceChecks(*d, QStringLiteral("tGharardadHa"), QStringLiteral("kd_"), {});
                t.commit();
            }
            d->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        } else {
            for (const Domain &dom : Domains::ofTable(QStringLiteral("tGharardadHa")))
                d->exec(QStringLiteral("ALTER TABLE tGharardadHa DROP CONSTRAINT %1").arg(dom.name()));
        }
        d->exec(QStringLiteral("DELETE FROM SchemaDomains WHERE TableName = 'tgharardadha'"));
        d->exec(QStringLiteral("UPDATE SchemaVersion SET Checksum = 'older' WHERE Module = ?"),
                {DomainConstraints::moduleName()});
        d->exec(QStringLiteral("UPDATE tGharardadHa SET Price = -1000 WHERE GharardadHaSN = ?"), {row});
        QVERIFY(!SchemaLoader::isCurrent(*d));
        d.reset();

        SchemaLoader::upgrade(site.server());
        d = site.open();
        QVERIFY(SchemaLoader::isCurrent(*d));
        QCOMPARE(Decimal::fromVariantOrZero(
                     d->scalar(QStringLiteral("SELECT Price FROM tGharardadHa WHERE GharardadHaSN = ?"), {row})),
                 Decimal(-1000));
        try {
            d->exec(QStringLiteral("UPDATE tGharardadHa SET Price = -5 WHERE GharardadHaSN = ?"), {row});
            QFAIL("a negative price was written after the upgrade");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), Domains::byName(name)->message());
        }
        // Its other rows and indexes are there.
        QVERIFY(d->scalar(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa")).toInt() > 0);
    }
};

QTEST_GUILESS_MAIN(TestDomains)
#include "tst_domains.moc"
