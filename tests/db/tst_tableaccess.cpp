// Every table of every database the program writes declares who may write
// it: its access item, the operations of the data views and of the
// procedures, and its guard. The write layer refuses what is not declared,
// and reads the acting account and his rights as they are stored at the
// moment of the write.

#include "support/TestDb.h"

#include "db/Catalog.h"
#include "db/Consumptions.h"
#include "db/TableAccess.h"
#include "db/WriteGuards.h"

#include <QtTest>

using namespace db;
using TableAccess::Guard;

namespace {

// Every base table of the site, qualified by its logical database.
QStringList siteTables(Database &db)
{
    QStringList out;
    for (const LogicalDatabase &ld : catalog::all()) {
        RecordSet rs;
        if (db.engine() == Engine::SQLite)
            rs = db.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'"
                                         " AND name NOT LIKE 'sqlite_%'")
                              .arg(ld.isMain ? QStringLiteral("main") : ld.name));
        else
            rs = db.query(QStringLiteral("SELECT table_name AS name FROM information_schema.tables"
                                         " WHERE table_type = 'BASE TABLE' AND table_schema = ?"),
                          {ld.schema()});
        for (int r = 0; r < rs.rowCount(); ++r)
            out << ld.name + u'.' + rs.text(r, u"name");
    }
    return out;
}

} // namespace

class TestTableAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;

private slots:
    void initTestCase() { m_db = std::make_unique<testsupport::TestDb>(); }

    // The site's tables, each declared once, in the database it lives in;
    // every declaration names a table of the site.
    void everyTableIsDeclared()
    {
        const QStringList tables = siteTables(m_db->main());
        QVERIFY(!tables.isEmpty());
        QStringList undeclared, misplaced;
        QSet<QString> seen;
        for (const QString &qualified : tables) {
            const QString database = qualified.section(u'.', 0, 0), table = qualified.section(u'.', 1);
            seen.insert(table.toLower());
            const TableAccess::Table *t = TableAccess::find(qualified);
            if (!t)
                undeclared << qualified;
            else if (t->database.compare(database, Qt::CaseInsensitive) != 0)
                misplaced << QStringLiteral("%1 (declared in %2)").arg(qualified, t->database);
        }
        QStringList missing;
        for (const TableAccess::Table &t : TableAccess::all())
            if (t.guard != Guard::Scratch && !seen.contains(t.table.toLower()))
                missing << t.qualified();
        for (const QString &t : std::as_const(undeclared))
            qInfo().noquote() << QStringLiteral("declares nothing: %1").arg(t);
        QVERIFY2(undeclared.isEmpty(), "some tables declare nothing: see above");
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(u", ")));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("declared, not on the site: ") + missing.join(u", ")));
    }

    // A table the data views write names the right they need and how its
    // rows are held; a registered guard belongs to a declared table.
    void declarationsHoldTogether()
    {
        QStringList wrong;
        for (const TableAccess::Table &t : TableAccess::all()) {
            const bool guarded = WriteGuards::has(t.table);
            if (t.viewOps != 0) {
                if (t.items.isEmpty() && t.guard != Guard::OwnRows)
                    wrong << t.table + QStringLiteral(": written by the data views without an item");
                if ((t.guard == Guard::Rules || t.guard == Guard::OwnRows) && !guarded)
                    wrong << t.table + QStringLiteral(": its rules, but no guard registered");
                if (t.guard != Guard::Rules && t.guard != Guard::OwnRows && t.guard != Guard::RightAlone)
                    wrong << t.table + QStringLiteral(": written by the data views, guarded as a procedure's");
            } else if (guarded && t.guard != Guard::Procedures) {
                wrong << t.table + QStringLiteral(": a guard registered, but no data view writes it");
            }
            if (t.guard == Guard::None && (t.viewOps | t.programOps) != 0)
                wrong << t.table + QStringLiteral(": read only, but written");
        }
        for (const Consumptions::Consumption &c : Consumptions::all()) {
            if (!TableAccess::find(c.source))
                wrong << c.source + QStringLiteral(": a source that declares nothing");
            if (c.judged.isEmpty())
                wrong << c.source + QStringLiteral(" -> ") + c.consumer + QStringLiteral(": nothing judged");
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The statement parser names the table, the operation and the columns
    // whose values are bound.
    void statements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("op");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("insert") << "INSERT INTO tDarkhast (DarkhastSN, Tarikh, Vaziat) VALUES (?, ?, 1)"
                                << "tDarkhast" << int(TableAccess::Insert) << QStringList{"DarkhastSN", "Tarikh"};
        QTest::newRow("insert with expressions")
            << "INSERT INTO Anbar.aKala (KalaSN, Dsc) VALUES (COALESCE(?, 0) + ?, ?)"
            << "Anbar.aKala" << int(TableAccess::Insert) << QStringList{"", "", "Dsc"};
        QTest::newRow("insert select") << "INSERT INTO tX (A, B) SELECT A, ? FROM tY WHERE C = ?"
                                       << "tX" << int(TableAccess::Insert) << QStringList{};
        QTest::newRow("update") << "UPDATE tSefaresh SET Vaziat = ?, Mablagh = Mablagh + ? WHERE SefareshSN = ?"
                                << "tSefaresh" << int(TableAccess::Update) << QStringList{"Vaziat", ""};
        QTest::newRow("update lower case") << "update common.uAccess set Name = ? where AccessSN = ?"
                                           << "common.uAccess" << int(TableAccess::Update) << QStringList{"Name"};
        QTest::newRow("delete") << "  DELETE FROM Logs WHERE LogSN = ?"
                                << "Logs" << int(TableAccess::Delete) << QStringList{};
        QTest::newRow("insert or replace") << "INSERT OR REPLACE INTO KeySerials (A) VALUES (?)"
                                           << "KeySerials" << int(TableAccess::Insert) << QStringList{"A"};
        QTest::newRow("not a table write") << "CREATE TEMP TABLE tmp (a INT)"
                                           << "" << 0 << QStringList{};
    }
    void statements()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QFETCH(int, op);
        QFETCH(QStringList, columns);
        const TableAccess::Statement s = TableAccess::parse(sql);
        QCOMPARE(s.table, table);
        QCOMPARE(s.op, op);
        if (!columns.isEmpty() || op == TableAccess::Insert)
            QCOMPARE(s.columns, columns);
    }
};

QTEST_GUILESS_MAIN(TestTableAccess)
#include "tst_tableaccess.moc"
