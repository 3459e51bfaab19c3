// What the database says about its tables (columns, foreign keys), how a
// refused statement is classified and completed from it, and adding a
// constraint to a table that holds rows, on both engines.

#include "support/TestDb.h"

#include "db/FailureDetails.h"
#include "db/References.h"
#include "db/SchemaInfo.h"
#include "db/SchemaLoader.h"

#include <QRegularExpression>
#include <QtTest>

using namespace db;

namespace {

// The text must parse as a key, since the result of Key::parse is unwrapped without a check. The
// key is wrapped as a Key, not as text or a double, so it is bound to a statement in its own type.
QVariant k(const char *text)
{
    return QVariant::fromValue(Key::parse(QString::fromLatin1(text)).value());
}

// Flattens a column into one line, so a test compares every attribute at once and a mismatch shows
// all of them. The order is name, type, length, precision, scale, then the flags that are set,
// always as notnull, default, pk. NUMERIC(19,4) NOT NULL PRIMARY KEY named DarkhastSN becomes
// "DarkhastSN decimal 0 19 4 notnull pk".
QString describe(const ColumnInfo &c)
{
    // Indexed by the numeric value of the column type, so the order must follow the enum's. An
    // enumerator added to the enum needs an entry here too, or the lookup reads past the end of
    // the array.
    static const char *const types[] = {"text", "integer", "decimal", "other"};
    QStringList parts{c.name, QString::fromLatin1(types[int(c.type)]), QString::number(c.length),
                      QString::number(c.precision), QString::number(c.scale)};
    if (c.notNull)
        parts << QStringLiteral("notnull");
    if (c.hasDefault)
        parts << QStringLiteral("default");
    if (c.primaryKey)
        parts << QStringLiteral("pk");
    return parts.join(u' ');
}

// Writes a reference as "table.column -> refTable.refColumn action", the form in which the
// expected lists below spell it. The names go in as SchemaInfo returns them, so their spelling and
// any database prefix are tested along with the link itself.
QString describe(const ForeignKey &f)
{
    // Indexed by the value of onDelete; the same rule on order and size holds as for the column
    // types above.
    static const char *const actions[] = {"no action", "restrict", "cascade", "set null", "set default"};
    return QStringLiteral("%1.%2 -> %3.%4 %5")
        .arg(f.table, f.column, f.refTable, f.refColumn, QLatin1String(actions[int(f.onDelete)]));
}

// Tells the two texts of a failure apart: the message must have no Latin letter, the engine's own
// text must have one. Digits and punctuation do not count, so a message may still carry numbers.
bool hasLatinLetter(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

} // namespace

// One database serves all the tests and is not reset between them. Qt Test runs the slots in the
// order of their declaration, so a test that leaves rows or tables behind affects those declared
// after it. The refused statements must therefore change nothing, and the test that creates tables
// of its own comes last.
class TestSchemaInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;

private slots:
    // Adds the few rows the later tests refer to by key. The order matters: a department goes in
    // before the request that names it, a request before its rows, and the row bought from before
    // the one that points to it.
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        Database &d = m_db->main();
        // A department only request A uses; request B's row was bought from A's row.
        d.exec(QStringLiteral("INSERT INTO tDeparteman (DepID, DepName) VALUES (?, ?)"),
               {k("91.101"), QStringLiteral("واحد آزمايش")});
        // The keys 1.111 and 1.101 bound to this statement are not inserted here; the test
        // database must already hold them, because TKhadamatID and DepID are foreign keys.
        const QString request =
            QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date)"
                           " VALUES (?, ?, ?, ?, ?, '14030115')");
        d.exec(request, {k("91.101"), 9100001, 2, k("1.111"), k("91.101")});
        // Request B names another department, so request A alone stands in the way of deleting
        // department 91.101.
        d.exec(request, {k("92.101"), 9100002, 5, k("1.111"), k("1.101")});
        const QString row = QStringLiteral(
            "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, DarkhastHaID) VALUES (?, ?, 1, ?)");
        // The null DarkhastHaID makes this the start of the chain; row 92.101 below points back to
        // it. That one link is what keeps request A from being deleted in the tests that follow.
        d.exec(row, {k("91.101"), k("91.101"), QVariant()});
        d.exec(row, {k("92.101"), k("92.101"), k("91.101")});
        // Nothing refers to this warehouse, so it may be deleted. Its code 99101 is the one that
        // the "warehouse code" refusal tries to insert a second time.
        d.exec(QStringLiteral("INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc) VALUES (?, ?, ?)"),
               {k("991.101"), 99101, QStringLiteral("انبار آزمايش")});
    }
    void cleanupTestCase() { m_db.reset(); }

    // The asked-for names differ in case from the schema in several rows, while the expected text
    // has the schema's spelling. A lookup must therefore ignore case and return the declared name,
    // not echo the one it was given.
    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected"); // empty: not found

        QTest::newRow("decimal key") << "tDarkhast"
                                     << "darkhastsn"
                                     << "DarkhastSN decimal 0 19 4 notnull pk";
        QTest::newRow("integer with default") << "TDARKHAST"
                                              << "Vaziat"
                                              << "Vaziat integer 0 0 0 notnull default";
        QTest::newRow("text that may be null") << "tDarkhast"
                                               << "Tozih"
                                               << "Tozih text 500 0 0";
        // Here the schema itself has the lower-case name, so returning the name as asked, or in
        // some uniform style, would fail.
        QTest::newRow("spelled as the script writes it") << "tDarkhastHa"
                                                         << "RES1F"
                                                         << "res1f text 200 0 0";
        QTest::newRow("percentage") << "tNoeAvarez"
                                    << "Darsad"
                                    << "Darsad decimal 0 9 4 notnull default";
        QTest::newRow("warehouse table") << "Anbar.aKala"
                                         << "dsc"
                                         << "Dsc text 200 0 0 notnull";
        // Both parts of a qualified name, the database and the table, are matched without regard
        // to case.
        QTest::newRow("warehouse integer") << "anbar.akala"
                                           << "KalaCode"
                                           << "KalaCode integer 0 0 0 notnull";
        QTest::newRow("users database") << "Common.uAccess"
                                        << "DefaultValue"
                                        << "DefaultValue text 1000 0 0 notnull default";
        QTest::newRow("unknown column") << "tDarkhast"
                                        << "NoSuch"
                                        << "";
        QTest::newRow("unknown table") << "tNoSuch"
                                       << "Tozih"
                                       << "";
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        // A column that is not found gives a null string, which QString compares as equal to the
        // empty expected text.
        const auto c = SchemaInfo::of(m_db->main()).column(table, column);
        QCOMPARE(c ? describe(*c) : QString(), expected);
    }

    // A connection reads a table when it is first asked for, alone; what it
    // reads so is what reading every table gives.
    void aTableReadAloneAsInTheWhole_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("request") << "tDarkhast";
        QTest::newRow("rows, another spelling") << "TDARKHASTHA";
        QTest::newRow("a reference declared later") << "tKelvandar";
        QTest::newRow("another database's, bare") << "aKala";
        QTest::newRow("another database's, named") << "anbar.akala";
        QTest::newRow("users database") << "Common.uGroupUser";
        QTest::newRow("none") << "tNoSuch";
    }
    // Asks the same three questions of two readers, one that has loaded only what it was asked for
    // and one that has loaded everything. The lists keep the order in which SchemaInfo gives them,
    // so a difference in order fails as well as a difference in content.
    void aTableReadAloneAsInTheWhole()
    {
        QFETCH(QString, table);
        // Both are built anew rather than taken from SchemaInfo::of(), so tables that earlier
        // tests asked about cannot already be loaded in them.
        SchemaInfo alone(m_db->main());
        SchemaInfo whole(m_db->main());
        // The result is dropped, as the call is made only for the reading it causes. It has to
        // come before the comparisons, or this object too would read the table by itself.
        whole.referencesTo(QStringLiteral("tDarkhast")); // reads every table
        auto columnsOf = [&](SchemaInfo &s) {
            QStringList out;
            for (const ColumnInfo &c : s.columns(table))
                out << describe(c);
            return out;
        };
        auto referencesOf = [&](SchemaInfo &s) {
            QStringList out;
            for (const ForeignKey &f : s.foreignKeysOf(table))
                out << describe(f);
            return out;
        };
        QCOMPARE(columnsOf(alone), columnsOf(whole));
        QCOMPARE(alone.tableName(table), whole.tableName(table));
        QCOMPARE(referencesOf(alone), referencesOf(whole));
        // Two empty lists compare equal, so without this check a reader that found nothing at all
        // would pass every row. Only the table that does not exist may be without columns.
        QCOMPARE(alone.columns(table).isEmpty(), table == u"tNoSuch");
    }

    // The rule under test: a table of the database opened as home is named bare, one of another
    // database with its prefix, both in the schema's spelling. The answer does not depend on how
    // the caller wrote it: "aKala" gains the prefix Anbar, "Kelvandar.tDeparteman" loses its own,
    // and an unknown table gives an empty name.
    void tablesAreNamedAsTheSchemaSpellsThem()
    {
        SchemaInfo &s = SchemaInfo::of(m_db->main());
        QCOMPARE(s.tableName(QStringLiteral("TDARKHASTHA")), QStringLiteral("tDarkhastHa"));
        QCOMPARE(s.tableName(QStringLiteral("anbar.akala")), QStringLiteral("Anbar.aKala"));
        QCOMPARE(s.tableName(QStringLiteral("aKala")), QStringLiteral("Anbar.aKala"));
        QCOMPARE(s.tableName(QStringLiteral("Kelvandar.tDeparteman")), QStringLiteral("tDeparteman"));
        QCOMPARE(s.tableName(QStringLiteral("tNoSuch")), QString());
        QCOMPARE(s.columns(QStringLiteral("tDeparteman")).first().name, QStringLiteral("DepID"));
        // A neighbour opened as home names its own tables bare.
        auto common = m_db->open(QStringLiteral("Common"));
        // The view is now turned round: uAccess is a home table and stays bare, while tDarkhast,
        // bare in the checks above, gets the prefix Kelvandar.
        QCOMPARE(SchemaInfo::of(*common).tableName(QStringLiteral("uaccess")), QStringLiteral("uAccess"));
        QCOMPARE(SchemaInfo::of(*common).tableName(QStringLiteral("tDarkhast")), QStringLiteral("Kelvandar.tDarkhast"));
    }

    // Both directions of a reference are covered, and the texts include the delete action, on
    // which References::blocking and the classifying of refused deletes depend.
    void foreignKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("own");             // true: the table's own references; false: references to it
        QTest::addColumn<QStringList>("expected"); // each must be among them

        QTest::newRow("request") << "tDarkhast" << true
                                 << QStringList{"tDarkhast.TKhadamatID -> tTKhadamat.TKhadamatSN no action",
                                                "tDarkhast.DepID -> tDeparteman.DepID no action"};
        // The two references of this table differ in their action: rows go with their request, but
        // a row bought from holds its referrer's source in place. Later tests are built on this
        // pair.
        QTest::newRow("request rows") << "tdarkhastha" << true
                                      << QStringList{"tDarkhastHa.DarkhastID -> tDarkhast.DarkhastSN cascade",
                                                     "tDarkhastHa.DarkhastHaID -> tDarkhastHa.DarkhastHaSN no action"};
        QTest::newRow("unit's department, declared later")
            << "tKelvandar" << true << QStringList{"tKelvandar.Res2f -> tDeparteman.DepID no action"};
        QTest::newRow("to departments") << "tDeparteman" << false
                                        << QStringList{"tDarkhast.DepID -> tDeparteman.DepID no action",
                                                       "tDastresiDarkhast.DepID -> tDeparteman.DepID no action",
                                                       "tKelvandar.Res2f -> tDeparteman.DepID no action"};
        // DarkhastHaID refers to its own table, so the same reference must turn up here as well as
        // among the table's own references above.
        QTest::newRow("to request rows") << "tDarkhastHa" << false
                                         << QStringList{
                                                "tDarkhastHaHaml.DarkhastHaID -> tDarkhastHa.DarkhastHaSN cascade",
                                                "tDarkhastHa.DarkhastHaID -> tDarkhastHa.DarkhastHaSN no action"};
        // Seen from the main database, both ends of a reference inside Anbar carry the prefix.
        QTest::newRow("warehouse goods")
            << "Anbar.aKala" << true
            << QStringList{"Anbar.aKala.GorooheKalaID -> Anbar.aGorooheKala.GorooheKalaSN no action",
                           "Anbar.aKala.VahedeSanjeshID -> Anbar.aVahedeSanjesh.VahedeSanjeshSN no action"};
        QTest::newRow("to users") << "Common.tUsers" << false
                                  << QStringList{"Common.uGroupUser.UserID -> Common.tUsers.UserID no action"};
    }
    // Looks only for the expected references among those found, so a new foreign key in the schema
    // does not break the test, while a lost or changed one does. On failure the whole found list
    // is printed.
    void foreignKeys()
    {
        QFETCH(QString, table);
        QFETCH(bool, own);
        QFETCH(QStringList, expected);
        SchemaInfo &s = SchemaInfo::of(m_db->main());
        QStringList found;
        for (const ForeignKey &f : own ? s.foreignKeysOf(table) : s.referencesTo(table))
            found << describe(f);
        for (const QString &e : expected)
            QVERIFY2(found.contains(e),
                     qPrintable(e + QStringLiteral("\n  found: ") + found.join(QStringLiteral("\n         "))));
    }

    // A refused statement, as the engine reports it and completed from the
    // schema after the rollback.
    void refusalsAreClassified_data()
    {
        // The statement and its parameters are what the engine refuses. The table written and the
        // values are what the caller knows of the write and hands to FailureDetails::complete.
        // Kind, table and column are the expected answer, and that table need not be the one
        // written.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("postgresOnly");

        using K = DbError::Kind;
        // Number 9100002 already belongs to request B, so giving it to request A breaks the unique
        // index.
        QTest::newRow("unique index") << "UPDATE tDarkhast SET DarkhastNO = ? WHERE DarkhastSN = ?"
                                      << QVariantList{9100002, k("91.101")} << "tDarkhast"
                                      << QVariantMap{{"DarkhastNO", 9100002}} << int(K::Unique) << "tDarkhast"
                                      << "DarkhastNO" << false;
        QTest::newRow("primary key") << "INSERT INTO tDeparteman (DepID, DepName) VALUES (?, 'x')"
                                     << QVariantList{k("91.101")} << "tDeparteman"
                                     << QVariantMap{{"DepID", k("91.101")}} << int(K::Unique) << "tDeparteman"
                                     << "DepID" << false;
        QTest::newRow("not null") << "INSERT INTO tDeparteman (DepID) VALUES (?)" << QVariantList{k("93.101")}
                                  << "tDeparteman" << QVariantMap{{"DepID", k("93.101")}} << int(K::NotNull)
                                  << "tDeparteman"
                                  << "DepName" << false;
        // There is no request 99999.101. The failure is placed on the side that refers, so the
        // column is DarkhastID of the inserted row and not the key of tDarkhast.
        QTest::newRow("names a missing row")
            << "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID) VALUES (?, ?)"
            << QVariantList{k("93.101"), k("99999.101")} << "tDarkhastHa"
            << QVariantMap{{"DarkhastHaSN", k("93.101")}, {"DarkhastID", k("99999.101")}} << int(K::ForeignKey)
            << "tDarkhastHa"
            << "DarkhastID" << false;
        // The table expected is not the one deleted from but the one whose row still refers to it:
        // request A names department 91.101.
        QTest::newRow("row still referred to")
            << "DELETE FROM tDeparteman WHERE DepID = ?" << QVariantList{k("91.101")} << "tDeparteman"
            << QVariantMap{{"DepID", k("91.101")}} << int(K::Referenced) << "tDarkhast"
            << "DepID" << false;
        // Deleting request A would take its row 91.101 along by the cascade, but row 92.101 of
        // request B refers to that row without a cascade. The refusal thus arises one table
        // further on, and completing it means following the cascade instead of looking only at
        // direct references to tDarkhast.
        QTest::newRow("referred to past a cascade")
            << "DELETE FROM tDarkhast WHERE DarkhastSN = ?" << QVariantList{k("91.101")} << "tDarkhast"
            << QVariantMap{{"DarkhastSN", k("91.101")}} << int(K::Referenced) << "tDarkhastHa"
            << "DarkhastHaID" << false;
        // Tozih holds 500 characters, so 501 is the shortest text that must be refused.
        QTest::newRow("text too long") << "UPDATE tDarkhast SET Tozih = ? WHERE DarkhastSN = ?"
                                       << QVariantList{QString(501, u'ب'), k("91.101")} << "tDarkhast"
                                       << QVariantMap{{"Tozih", QString(501, u'ب')}} << int(K::TooLong) << "tDarkhast"
                                       << "Tozih" << true;
        // No values are passed on, so the column has to be found without them. The table keeps its
        // prefix in the answer.
        QTest::newRow("warehouse code") << "INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc) VALUES (?, 99101, 'x')"
                                        << QVariantList{k("992.101")} << "Anbar.aAnbar" << QVariantMap{}
                                        << int(K::Unique) << "Anbar.aAnbar"
                                        << "AnbarCode" << false;
        // An unknown column in a query breaks no constraint: the kind is Other, and table and
        // column stay empty even though the caller names a table.
        QTest::newRow("not a constraint") << "SELECT NoSuchColumn FROM tDarkhast" << QVariantList{} << "tDarkhast"
                                          << QVariantMap{} << int(K::Other) << ""
                                          << "" << false;
    }
    // Runs the statement, keeps the error it throws, and lets FailureDetails fill in table and
    // column in place. Afterwards it checks the texts and that the fixture's rows are as they
    // were.
    void refusalsAreClassified()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, written);
        QFETCH(QVariantMap, values);
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, postgresOnly);
        if (postgresOnly && !m_db->isPostgres())
            QSKIP("SQLite does not enforce text lengths");
        Database &d = m_db->main();
        // The error is copied out of the handler, because completing it queries the same
        // connection and the checks after it need the object to outlive the catch block.
        std::optional<DbError> failure;
        try {
            d.exec(sql, params);
        } catch (const DbError &e) {
            failure = e;
        }
        // A statement that went through ends the test here, before the empty optional is
        // dereferenced.
        QVERIFY(failure);
        FailureDetails::complete(d, *failure, written, values);
        QCOMPARE(int(failure->kind()), kind);
        QCOMPARE(failure->table(), table);
        QCOMPARE(failure->column(), column);
        QVERIFY(failure->isEngineFailure());
        // The message is the text meant for showing and may not let any of the engine's wording
        // through; that stays available in engineText(), checked below.
        QVERIFY2(!hasLatinLetter(failure->message()), qPrintable(failure->message()));
        QCOMPARE(QString::fromUtf8(failure->what()), failure->message());
        QVERIFY(hasLatinLetter(failure->engineText()));
        // Nothing was written.
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastHaSN IN (?, ?)"),
                          {k("91.101"), k("92.101")})
                     .toInt(),
                 2);
        // The count above would show a delete or a cascade that took effect; this number would
        // show an update that did. Later rows of the table rely on both being unchanged.
        QCOMPARE(d.scalar(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"), {k("91.101")})
                     .toLongLong(),
                 9100001);
    }

    // The expected referrer is the reference that stops a delete, not just one that exists.
    // References that cascade do not stop it, but the rows they would take along may themselves be
    // held.
    void referencesKeepRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("referrer"); // "table.column", empty when the row may go

        QTest::newRow("department of a request") << "tDeparteman"
                                                 << "DepID"
                                                 << "91.101"
                                                 << "tDarkhast.DepID";
        // tDarkhastHa.DarkhastID refers to the request directly, yet it is not the answer, because
        // it cascades. What blocks is row 92.101, which refers to the row that would go along.
        QTest::newRow("request bought from") << "tDarkhast"
                                             << "DarkhastSN"
                                             << "91.101"
                                             << "tDarkhastHa.DarkhastHaID";
        QTest::newRow("row bought from") << "tDarkhastHa"
                                         << "DarkhastHaSN"
                                         << "91.101"
                                         << "tDarkhastHa.DarkhastHaID";
        // Request B's only row is 92.101, and nothing refers to that row, so the cascade meets no
        // obstacle and the request may go.
        QTest::newRow("the buying request goes with its rows") << "tDarkhast"
                                                               << "DarkhastSN"
                                                               << "92.101"
                                                               << "";
        QTest::newRow("warehouse with nothing") << "Anbar.aAnbar"
                                                << "AnbarSN"
                                                << "991.101"
                                                << "";
    }
    void referencesKeepRows()
    {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(QString, referrer);
        // Only asks and deletes nothing, so the data rows do not influence each other. An empty
        // result means that nothing blocks, and compares equal to an empty referrer.
        const auto found =
            References::blocking(m_db->main(), table, keyColumn, QVariant::fromValue(Key::parse(key).value()));
        QCOMPARE(found ? found->table + u'.' + found->column : QString(), referrer);
    }

    // A constraint added to tables that hold rows: the rows, the indexes and
    // the rows of tables that refer to it stay; rows that break it refuse it.
    void addingAConstraintKeepsTheRows()
    {
        // Four tables play a part: a parent, a child that gets the constraint, a grandchild that
        // already refers to the child, and an orphan whose row would break the same constraint.
        // SQLite's own ALTER TABLE cannot add a foreign key, so the checks cover what a table
        // could lose if it were built again: rows, defaults, indexes and references to it.
        Database &d = m_db->main();
        d.exec(
            QStringLiteral("CREATE TABLE tTestParent (ParentSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Dsc VARCHAR(20))"));
        d.exec(QStringLiteral("CREATE TABLE tTestChild (ChildSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                              " ParentID NUMERIC(19,4), Note VARCHAR(20) NOT NULL DEFAULT '')"));
        d.exec(QStringLiteral("CREATE INDEX ix_tTestChild_Parent ON tTestChild (ParentID)"));
        d.exec(QStringLiteral("CREATE TABLE tTestGrandChild (GrandChildSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                              " ChildID NUMERIC(19,4) NOT NULL REFERENCES tTestChild (ChildSN))"));
        d.exec(QStringLiteral(
            "CREATE TABLE tTestOrphan (OrphanSN NUMERIC(19,4) NOT NULL PRIMARY KEY, ParentID NUMERIC(19,4))"));
        d.exec(QStringLiteral("INSERT INTO tTestParent (ParentSN, Dsc) VALUES (?, 'p')"), {k("1.101")});
        // The note 'n' differs from the column's default '', so counting the rows by it later
        // proves that the values were kept and not just the number of rows.
        for (const char *child : {"1.101", "2.101"})
            d.exec(QStringLiteral("INSERT INTO tTestChild (ChildSN, ParentID, Note) VALUES (?, ?, 'n')"),
                   {k(child), k("1.101")});
        d.exec(QStringLiteral("INSERT INTO tTestGrandChild (GrandChildSN, ChildID) VALUES (?, ?)"),
               {k("1.101"), k("2.101")});
        // No parent 7.101 exists. The row is accepted because the table has no constraint yet, and
        // it is what makes the second script fail.
        d.exec(QStringLiteral("INSERT INTO tTestOrphan (OrphanSN, ParentID) VALUES (?, ?)"), {k("1.101"), k("7.101")});
        // Besides stating the starting point, this makes the connection's SchemaInfo read
        // tTestChild before the change, so the checks after the script would notice an answer left
        // over from then.
        QVERIFY(SchemaInfo::of(d).foreignKeysOf(QStringLiteral("tTestChild")).isEmpty());

        SchemaLoader::runScript(d,
                                {QStringLiteral("ALTER TABLE tTestChild ADD CONSTRAINT fk_tTestChild_Parent"
                                                " FOREIGN KEY (ParentID) REFERENCES tTestParent (ParentSN)")});
        // The script's own connection reads the changed schema again by itself.
        SchemaInfo &s = SchemaInfo::of(d);
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestChild WHERE Note = 'n'")).toInt(), 2);
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGrandChild")).toInt(), 1);
        // An index is found by name through constraint() too. The check comes first because the
        // next line dereferences the result.
        QVERIFY(s.constraint(QStringLiteral("ix_tTestChild_Parent")));
        QCOMPARE(s.constraint(QStringLiteral("ix_tTestChild_Parent"))->table.toLower(), QStringLiteral("ttestchild"));
        QCOMPARE(s.column(QStringLiteral("tTestChild"), QStringLiteral("Note"))->hasDefault, true);
        // Names are compared in lower case, as PostgreSQL folds unquoted names while SQLite keeps
        // them as written.
        QStringList found;
        for (const ForeignKey &f : s.foreignKeysOf(QStringLiteral("tTestChild")))
            found << f.column.toLower() + QStringLiteral("->") + f.refTable.toLower();
        // Compares the complete list, so a constraint that was added twice would fail as well as
        // one that is missing.
        QCOMPARE(found, QStringList{QStringLiteral("parentid->ttestparent")});
        QVERIFY(References::blocking(d, QStringLiteral("tTestParent"), QStringLiteral("ParentSN"), k("1.101")));
        // The constraint holds from now on; the foreign keys are on again.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 d.exec(QStringLiteral("INSERT INTO tTestChild (ChildSN, ParentID) VALUES (?, ?)"),
                                        {k("3.101"), k("9.101")}));
        // Child 2.101 is the one the grandchild refers to. The delete is refused only if that
        // older reference still leads to tTestChild after the change; child 1.101 has no such row
        // and would prove nothing.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 d.exec(QStringLiteral("DELETE FROM tTestChild WHERE ChildSN = ?"), {k("2.101")}));

        // A row the constraint would break refuses it, and the table stays as it was.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            SchemaLoader::runScript(
                d,
                {QStringLiteral(
                    "ALTER TABLE tTestOrphan ADD CONSTRAINT fk_tTestOrphan_Parent FOREIGN KEY (ParentID) REFERENCES tTestParent (ParentSN)")}));
        // The failed script must close every transaction it opened, or the statements that follow
        // would run inside one left over.
        QCOMPARE(d.transactionDepth(), 0);
        // Drops what was read earlier, so the next check asks the database itself whether the
        // refused constraint left a trace.
        s.reload();
        QVERIFY(s.foreignKeysOf(QStringLiteral("tTestOrphan")).isEmpty());
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestOrphan")).toInt(), 1);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below has to stay,
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSchemaInfo)
#include "tst_schemainfo.moc"
