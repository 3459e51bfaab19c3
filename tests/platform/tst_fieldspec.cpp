// Field definitions, component kind texts and the SELECT a data view
// builds from them, over an explicit table registry (no database).

#include "db/DbError.h"
#include "platform/rowkit/ComponentKind.h"
#include "platform/rowkit/FieldSpec.h"
#include "platform/rowkit/SelectBuilder.h"
#include "platform/rowkit/TableCatalog.h"

#include <QtTest>

using rowkit::ComponentKind;
using rowkit::FieldSpec;
using rowkit::SelectBuilder;

namespace {

// The third text of an entry is the name written after FROM or JOIN. Where it differs from the
// plain name, the SELECT adds the plain name as alias: "Anbar.aKala aKala", but "tPeymankar"
// alone. The fourth text is the key column that lookups join on.
rowkit::MapCatalog registry()
{
    rowkit::MapCatalog c;
    // The table under test in every SELECT. Its column list is not complete: rows below also use
    // PeymankarID, GharardadId and others on it, and these are accepted without being listed.
    c.add({QStringLiteral("tDarkhastHa"), QStringLiteral("Kelvandar"), QStringLiteral("tDarkhastHa"),
           QStringLiteral("DarkhastHaSN"), false},
          {QStringLiteral("DarkhastHaSN"), QStringLiteral("DarkhastID"), QStringLiteral("KalaID"),
           QStringLiteral("Tedad"), QStringLiteral("AnbarID"), QStringLiteral("res5f")});
    c.add({QStringLiteral("aKala"), QStringLiteral("Anbar"), QStringLiteral("Anbar.aKala"), QStringLiteral("KalaSN"),
           false},
          {QStringLiteral("KalaSN"), QStringLiteral("KalaCode"), QStringLiteral("Dsc"),
           QStringLiteral("VahedeSanjeshID")});
    // Reached only through aKala, whose VahedeSanjeshID refers to it; tDarkhastHa has no such key.
    c.add({QStringLiteral("aVahedeSanjesh"), QStringLiteral("Anbar"), QStringLiteral("Anbar.aVahedeSanjesh"),
           QStringLiteral("VahedeSanjeshSN"), false},
          {QStringLiteral("VahedeSanjeshSN"), QStringLiteral("VahedeSanjeshCode"), QStringLiteral("Dsc")});
    c.add({QStringLiteral("aAnbar"), QStringLiteral("Anbar"), QStringLiteral("Anbar.aAnbar"), QStringLiteral("AnbarSN"),
           false},
          {QStringLiteral("AnbarSN"), QStringLiteral("AnbarCode"), QStringLiteral("Dsc")});
    c.add({QStringLiteral("tPeymankar"), QStringLiteral("Kelvandar"), QStringLiteral("tPeymankar"),
           QStringLiteral("PeymankarSN"), false},
          {QStringLiteral("PeymankarSN"), QStringLiteral("Sharh")});
    c.add({QStringLiteral("tGharardad"), QStringLiteral("Kelvandar"), QStringLiteral("tGharardad"),
           QStringLiteral("GharardadSN"), false},
          {QStringLiteral("GharardadSN"), QStringLiteral("GharardadNo"), QStringLiteral("Azdate")});
    // A view has no key column of its own here, so that text is empty and the last flag is true.
    // The row that uses this view names the column NoeAnbarSN in its explicit join.
    c.add(
        {QStringLiteral("vw_aNoeAnbar"), QStringLiteral("Kelvandar"), QStringLiteral("vw_aNoeAnbar"), QString(), true},
        {QStringLiteral("NoeAnbarSN"), QStringLiteral("Dsc")});
    c.add({QStringLiteral("Users"), QStringLiteral("SornikaSecurity"), QStringLiteral("SornikaSecurity.Users"),
           QStringLiteral("UserID"), false},
          {QStringLiteral("UserID"), QStringLiteral("UserName")});
    // Also without a key column, yet the lookup from DarkhastHaID is expected to join on
    // DarkhastHaSN, which is among the columns listed for it.
    c.add({QStringLiteral("__vw_DarkhastNo"), QStringLiteral("Kelvandar"), QStringLiteral("__vw_DarkhastNo"), QString(),
           true},
          {QStringLiteral("DarkhastHaSN"), QStringLiteral("DarkhastNo")});
    return c;
}

} // namespace

// Works from the inside out: first the parsing of field and kind texts, then the SELECT built from
// parsed fields, then the refusals. Each test that builds SQL makes its own registry and builder,
// so no join or alias carries over from one to the next.
class TestFieldSpec : public QObject {
    Q_OBJECT

private slots:
    // One row per way to write a field. Parts that a form does not use are expected to be empty,
    // so a part put in the wrong place fails the row as well.
    void parsesEveryForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("keyOwner");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("alias");

        QTest::newRow("column") << "Date" << int(FieldSpec::Column) << ""
                                << ""
                                << ""
                                << "Date"
                                << ""
                                << "";
        // The alias is kept apart from the column, so the same column can be listed again under
        // another name.
        QTest::newRow("column as") << "MarkazeArzeshID as MarkazeArzeshID2" << int(FieldSpec::Column) << ""
                                   << ""
                                   << ""
                                   << "MarkazeArzeshID"
                                   << ""
                                   << "MarkazeArzeshID2";
        // Only the key and the wanted column are written. The table stays empty here; finding it
        // is left to SelectBuilder, which knows the registry and the joins.
        QTest::newRow("lookup") << "res5f->Dsc" << int(FieldSpec::Lookup) << ""
                                << "res5f"
                                << ""
                                << "Dsc"
                                << ""
                                << "";
        QTest::newRow("lookup as") << "KalaID->VahedeSanjeshID as Vahed" << int(FieldSpec::Lookup) << ""
                                   << "KalaID"
                                   << ""
                                   << "VahedeSanjeshID"
                                   << ""
                                   << "Vahed";
        // A dot before the arrow names the table that holds the key; a dot after it, as in the
        // next row, names the table that is looked up.
        QTest::newRow("owned key") << "aKala.VahedeSanjeshID->Dsc" << int(FieldSpec::Lookup) << "aKala"
                                   << "VahedeSanjeshID"
                                   << ""
                                   << "Dsc"
                                   << ""
                                   << "";
        QTest::newRow("table lookup AS") << "DarkhastHaID->__vw_DarkhastNo.DarkhastNo AS DarkhastNo"
                                         << int(FieldSpec::TableLookup) << ""
                                         << "DarkhastHaID"
                                         << "__vw_DarkhastNo"
                                         << "DarkhastNo"
                                         << ""
                                         << "DarkhastNo";
        // The trailing 2 stays part of the table name. Parsing does not know the registry;
        // SelectBuilder later turns tPeymankar2 into a second join of tPeymankar.
        QTest::newRow("second reference")
            << "TahvilGirandehID->tPeymankar2.Sharh as TahvilGirandehID" << int(FieldSpec::TableLookup) << ""
            << "TahvilGirandehID"
            << "tPeymankar2"
            << "Sharh"
            << ""
            << "TahvilGirandehID";
        // The text between the braces is kept as written, without the braces. It contains an AS of
        // its own inside CAST, and only the one after the closing brace gives the alias.
        QTest::newRow("key expression")
            << "GharardadId->{'شماره: ' || CAST(tGharardad.GharardadNo AS VARCHAR(20))} As Gharardad"
            << int(FieldSpec::KeyExpression) << ""
            << "GharardadId"
            << ""
            << ""
            << "'شماره: ' || CAST(tGharardad.GharardadNo AS VARCHAR(20))"
            << "Gharardad";
        // Braces with no key before them give an expression over the row itself. The blank before
        // the closing brace is dropped.
        QTest::newRow("expression") << "{Case TavaghofeSefaresh When 1 Then 'بسته' ELSE 'باز' End } as VaziatBaz"
                                    << int(FieldSpec::Expression) << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "Case TavaghofeSefaresh When 1 Then 'بسته' ELSE 'باز' End"
                                    << "VaziatBaz";
        // Blanks around the names, the arrow and the AS carry no meaning, and AS may be written in
        // any case, as the rows above also show.
        QTest::newRow("blanks") << "  KalaID  ->  Dsc   AS  Kala " << int(FieldSpec::Lookup) << ""
                                << "KalaID"
                                << ""
                                << "Dsc"
                                << ""
                                << "Kala";
    }
    void parsesEveryForm()
    {
        QFETCH(QString, text);
        const auto s = FieldSpec::parse(text);
        // Must come before the lines below, which dereference the result.
        QVERIFY(s.has_value());
        // QTEST compares with the named column of the current row. The form is turned into an int
        // because the column was declared as one.
        QTEST(int(s->form), "form");
        QTEST(s->keyOwner, "keyOwner");
        QTEST(s->keyColumn, "keyColumn");
        QTEST(s->table, "table");
        QTEST(s->column, "column");
        QTEST(s->expression, "expression");
        QTEST(s->alias, "alias");
    }

    // Texts that parse() must reject by their form alone, before any table is looked up.
    void refusesMalformedDefinitions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        // Without an AS between them, two words are not read as a column and its alias.
        QTest::newRow("blank inside a name") << "Kala ID";
        // A column can be selected under its own name, but an expression has none, so the alias is
        // required.
        QTest::newRow("expression without alias") << "{1 + 2}";
        QTest::newRow("unclosed brace") << "{CASE WHEN 1 as X";
        // Names end up in the SQL text itself and cannot be bound as values, so a quote in one is
        // refused here.
        QTest::newRow("quote in a column") << "Dsc'--";
        // After the arrow at most a table and a column may stand; a schema before them is refused,
        // as the registry supplies it.
        QTest::newRow("three names after arrow") << "KalaID->Anbar.aKala.Dsc";
        QTest::newRow("missing column") << "KalaID->";
    }
    // A refusal must also fill the error text when the caller passes a string for it.
    void refusesMalformedDefinitions()
    {
        QFETCH(QString, text);
        QString error;
        QVERIFY(!FieldSpec::parse(text, &error).has_value());
        QVERIFY(!error.isEmpty());
    }

    // In rows with valid false the remaining columns are only fillers, since kindTexts() returns
    // before it compares them.
    void kindTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("disabled");

        const QStringList none;
        // An empty text is valid and means no component, which differs from an unknown kind, where
        // parse() returns nothing.
        QTest::newRow("nothing") << "" << true << int(ComponentKind::None) << "" << none << false;
        QTest::newRow("TextBox") << "TextBox" << true << int(ComponentKind::TextBox) << "" << none << false;
        QTest::newRow("DataCombo") << "DataCombo" << true << int(ComponentKind::DataCombo) << "" << none << false;
        QTest::newRow("CheckBox") << "CheckBox" << true << int(ComponentKind::CheckBox) << "" << none << false;
        // The parentheses after a CheckBox hold its caption; the blank before them is optional, as
        // the next row shows.
        QTest::newRow("CheckBox (caption)")
            << "CheckBox (فروشنده)" << true << int(ComponentKind::CheckBox) << "فروشنده" << none << false;
        QTest::newRow("CheckBox(caption)")
            << "CheckBox(تاييد كننده)" << true << int(ComponentKind::CheckBox) << "تاييد كننده" << none << false;
        // For a Frame the parentheses hold options, split at the commas and trimmed, and the
        // caption stays empty.
        QTest::newRow("Frame (a , b )") << "Frame (خير , بلي )" << true << int(ComponentKind::Frame) << ""
                                        << QStringList{"خير", "بلي"} << false;
        QTest::newRow("Frame(a ,b)") << "Frame(فعال ,غير فعال)" << true << int(ComponentKind::Frame) << ""
                                     << QStringList{"فعال", "غير فعال"} << false;
        // Only the outer blanks of an option are removed: the second and third options keep the
        // blanks between their words.
        QTest::newRow("Frame three") << "Frame ( فعال , غير فعال موقت , غير فعال نهايي )" << true
                                     << int(ComponentKind::Frame) << ""
                                     << QStringList{"فعال", "غير فعال موقت", "غير فعال نهايي"} << false;
        QTest::newRow("TextBox <Disabled>")
            << "TextBox <Disabled>" << true << int(ComponentKind::TextBox) << "" << none << true;
        QTest::newRow("TextBox<Disabled>")
            << "TextBox<Disabled>" << true << int(ComponentKind::TextBox) << "" << none << true;
        QTest::newRow("DataCombo<Disabled>")
            << "DataCombo<Disabled>" << true << int(ComponentKind::DataCombo) << "" << none << true;
        QTest::newRow("<disabled>") << "TextBox <disabled>" << true << int(ComponentKind::TextBox) << "" << none
                                    << true;
        // The mark is read in any case and may directly follow the closing parenthesis without
        // becoming part of the caption.
        QTest::newRow("<DISABLED>") << "CheckBox (فعال)<DISABLED>" << true << int(ComponentKind::CheckBox) << "فعال"
                                    << none << true;
        // The word counts even when it stands after the angle brackets instead of inside them.
        QTest::newRow("TextBox <> Disabled")
            << "TextBox <> Disabled" << true << int(ComponentKind::TextBox) << "" << none << true;
        // With the mark alone the kind becomes TextBox, not None as for an empty text.
        QTest::newRow("<Disabled> alone") << "<Disabled>" << true << int(ComponentKind::TextBox) << "" << none << true;
        QTest::newRow("Frame <Disabled>") << "Frame (خير , بلي ) <Disabled>" << true << int(ComponentKind::Frame) << ""
                                          << QStringList{"خير", "بلي"} << true;
        // Another word in the brackets is accepted but leaves the component enabled.
        QTest::newRow("TextBox<enabled>")
            << "TextBox<enabled>" << true << int(ComponentKind::TextBox) << "" << none << false;
        QTest::newRow("TextBox<disabled>")
            << "TextBox<disabled>" << true << int(ComponentKind::TextBox) << "" << none << true;
        // Kinds are not matched by a part of their name: "Combo" is not taken for DataCombo.
        QTest::newRow("unknown kind") << "Combo" << false << 0 << "" << none << false;
        // A CheckBox may stand without parentheses, but a Frame has nothing to offer without its
        // options.
        QTest::newRow("frame without options") << "Frame" << false << 0 << "" << none << false;
    }
    void kindTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto k = ComponentKind::parse(text);
        QCOMPARE(k.has_value(), valid);
        // A refused text has no result to look into, so the test ends here for it.
        if (!valid)
            return;
        QTEST(int(k->type), "type");
        QTEST(k->caption, "caption");
        QTEST(k->options, "options");
        QTEST(k->disabled, "disabled");
    }

    // Each field list is added in order over tDarkhastHa; the SELECT built
    // is compared whole.
    void buildsTheSelect_data()
    {
        // The kind is a number: 1 gives LEFT JOIN and 3 gives INNER JOIN, as the row with two
        // AddJoins to one table shows.
        QTest::addColumn<QStringList>("joins");  // "left|kind|right|leftColumn|rightColumn", in order
        QTest::addColumn<QStringList>("fields"); // a leading '*' asks for a data combo on a key column
        QTest::addColumn<QString>("sql");

        QTest::newRow("column") << QStringList{} << QStringList{"Tedad"}
                                << "SELECT tDarkhastHa.Tedad AS Tedad FROM tDarkhastHa";
        // KalaID leads to aKala and its key KalaSN. Without an alias the text is named after table
        // and key, aKala_KalaID, and the key column itself is selected right after it.
        QTest::newRow("lookup by the naming rule")
            << QStringList{} << QStringList{"KalaID->Dsc"}
            << "SELECT aKala.Dsc AS aKala_KalaID, tDarkhastHa.KalaID AS KalaID FROM tDarkhastHa"
               " LEFT JOIN Anbar.aKala aKala ON tDarkhastHa.KalaID = aKala.KalaSN";
        // The second lookup finds the join made by the first and reuses it; KalaID is likewise not
        // selected a second time.
        QTest::newRow("two lookups share one join")
            << QStringList{} << QStringList{"KalaID->Dsc", "KalaID->VahedeSanjeshID as Vahed"}
            << "SELECT aKala.Dsc AS aKala_KalaID, tDarkhastHa.KalaID AS KalaID, aKala.VahedeSanjeshID AS Vahed"
               " FROM tDarkhastHa LEFT JOIN Anbar.aKala aKala ON tDarkhastHa.KalaID = aKala.KalaSN";
        // The order of the fields matters: aKala is usable as an owner because the first field has
        // joined it. A key held by a joined table is used in the join but not added to the
        // selected columns, unlike a key of the main table.
        QTest::newRow("lookup through a joined table")
            << QStringList{} << QStringList{"KalaID->Dsc", "aKala.VahedeSanjeshID->Dsc as Vahed"}
            << "SELECT aKala.Dsc AS aKala_KalaID, tDarkhastHa.KalaID AS KalaID, aVahedeSanjesh.Dsc AS Vahed"
               " FROM tDarkhastHa LEFT JOIN Anbar.aKala aKala ON tDarkhastHa.KalaID = aKala.KalaSN"
               " LEFT JOIN Anbar.aVahedeSanjesh aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN";
        // The name with a number is not in the registry. It is resolved to tPeymankar and becomes
        // the alias of a second join, so the two keys can point at different rows.
        QTest::newRow("second reference to one table")
            << QStringList{}
            << QStringList{"PeymankarID->tPeymankar.Sharh as Peymankar",
                           "TahvilGirandehID->tPeymankar2.Sharh as TahvilGirandeh"}
            << "SELECT tPeymankar.Sharh AS Peymankar, tDarkhastHa.PeymankarID AS PeymankarID,"
               " tPeymankar2.Sharh AS TahvilGirandeh, tDarkhastHa.TahvilGirandehID AS TahvilGirandehID"
               " FROM tDarkhastHa LEFT JOIN tPeymankar ON tDarkhastHa.PeymankarID = tPeymankar.PeymankarSN"
               " LEFT JOIN tPeymankar tPeymankar2 ON tDarkhastHa.TahvilGirandehID = tPeymankar2.PeymankarSN";
        QTest::newRow("lookup into a view on its key")
            << QStringList{} << QStringList{"DarkhastHaID->__vw_DarkhastNo.DarkhastNo AS DarkhastNo"}
            << "SELECT __vw_DarkhastNo.DarkhastNo AS DarkhastNo, tDarkhastHa.DarkhastHaID AS DarkhastHaID"
               " FROM tDarkhastHa LEFT JOIN __vw_DarkhastNo ON tDarkhastHa.DarkhastHaID = __vw_DarkhastNo.DarkhastHaSN";
        // The name res5f leads to no table by the naming rule. The explicit join already starts
        // from that column, so the lookup takes its table from there and adds no join of its own.
        QTest::newRow("AddJoin alias serves the key")
            << QStringList{"tDarkhastHa|1|vw_aNoeAnbar|res5f|NoeAnbarSN"} << QStringList{"res5f->Dsc"}
            << "SELECT vw_aNoeAnbar.Dsc AS vw_aNoeAnbar_res5f, tDarkhastHa.res5f AS res5f FROM tDarkhastHa"
               " LEFT JOIN vw_aNoeAnbar ON tDarkhastHa.res5f = vw_aNoeAnbar.NoeAnbarSN";
        // The join is written with InsertUserid and the field with InsertUserId: they are matched
        // regardless of case, and each keeps its own spelling in the SQL. The second join to Users
        // gets the alias Users2. The join to tGharardad stays in the SELECT although no field uses
        // it.
        QTest::newRow("two AddJoins to one table")
            << QStringList{"tDarkhastHa|1|Users|InsertUserid|UserID", "tDarkhastHa|1|Users|EditUserId|UserID",
                           "tDarkhastHa|3|tGharardad|GharardadId|GharardadSN"}
            << QStringList{"InsertUserId->Users.UserName as IUser", "EditUserId->Users2.UserName as EUser"}
            << "SELECT Users.UserName AS IUser, tDarkhastHa.InsertUserId AS InsertUserId, Users2.UserName AS EUser,"
               " tDarkhastHa.EditUserId AS EditUserId FROM tDarkhastHa"
               " LEFT JOIN SornikaSecurity.Users Users ON tDarkhastHa.InsertUserid = Users.UserID"
               " LEFT JOIN SornikaSecurity.Users Users2 ON tDarkhastHa.EditUserId = Users2.UserID"
               " INNER JOIN tGharardad ON tDarkhastHa.GharardadId = tGharardad.GharardadSN";
        // The key decides which table is joined, here tGharardad for GharardadId, and the
        // expression may then use that table's columns. It is put in parentheses so that its
        // operators stay together before the AS.
        QTest::newRow("expression over the referred table")
            << QStringList{}
            << QStringList{"GharardadId->{'شماره: ' || CAST(tGharardad.GharardadNo AS VARCHAR(20))} As Gharardad"}
            << "SELECT ('شماره: ' || CAST(tGharardad.GharardadNo AS VARCHAR(20))) AS Gharardad,"
               " tDarkhastHa.GharardadId AS GharardadId FROM tDarkhastHa"
               " LEFT JOIN tGharardad ON tDarkhastHa.GharardadId = tGharardad.GharardadSN";
        // No key is given, so nothing is joined and no further column is selected.
        QTest::newRow("expression over the row")
            << QStringList{} << QStringList{"{CASE WHEN Tedad > 10 THEN 'زياد' ELSE 'كم' END} as Meghdar"}
            << "SELECT (CASE WHEN Tedad > 10 THEN 'زياد' ELSE 'كم' END) AS Meghdar FROM tDarkhastHa";
        // The combo needs both the stored key and the text to show for it. The key comes first
        // here, the reverse of a lookup, and the text is named as a lookup would name it.
        QTest::newRow("data combo on a key column")
            << QStringList{} << QStringList{"*AnbarID"}
            << "SELECT tDarkhastHa.AnbarID AS AnbarID, aAnbar.Dsc AS aAnbar_AnbarID FROM tDarkhastHa"
               " LEFT JOIN Anbar.aAnbar aAnbar ON tDarkhastHa.AnbarID = aAnbar.AnbarSN";
        // The lookup has already selected KalaID for its key, so asking for the column afterwards
        // adds nothing.
        QTest::newRow("column used twice is selected once")
            << QStringList{} << QStringList{"KalaID->Dsc", "KalaID"}
            << "SELECT aKala.Dsc AS aKala_KalaID, tDarkhastHa.KalaID AS KalaID FROM tDarkhastHa"
               " LEFT JOIN Anbar.aKala aKala ON tDarkhastHa.KalaID = aKala.KalaSN";
    }
    void buildsTheSelect()
    {
        QFETCH(QStringList, joins);
        QFETCH(QStringList, fields);
        rowkit::MapCatalog catalog = registry();
        SelectBuilder b(catalog);
        b.setTable(QStringLiteral("tDarkhastHa"));
        // All joins go in before the first field, since a lookup first has to see whether a join
        // already serves its key.
        for (const QString &j : joins) {
            const QStringList p = j.split(u'|');
            b.addJoin(p.at(0), p.at(1).toInt(), p.at(2), p.at(3), p.at(4), QString());
        }
        // Taken by value, because the leading star is cut off the text below.
        for (QString f : fields) {
            const bool combo = f.startsWith(u'*');
            if (combo)
                f.remove(0, 1);
            // The result is dereferenced at once, so each field in the rows must be a definition
            // that parses.
            b.addField(*FieldSpec::parse(f), QString(), combo);
        }
        QTEST(b.sql(), "sql");
    }

    // addJoin() returns the alias under which the joined table can be used from then on. The first
    // join of a table gets its plain name, a further one a number from 2 up.
    void addJoinNamesAliases()
    {
        rowkit::MapCatalog catalog = registry();
        SelectBuilder b(catalog);
        b.setTable(QStringLiteral("tDarkhastHa"));
        QCOMPARE(b.addJoin("tDarkhastHa", 1, "Users", "InsertUserid", "UserID", {}), QStringLiteral("Users"));
        QCOMPARE(b.addJoin("tDarkhastHa", 1, "Users", "EditUserId", "UserID", {}), QStringLiteral("Users2"));
        // The left side may be an alias returned earlier, so joins can be chained.
        QCOMPARE(b.addJoin("Users2", 1, "tPeymankar", "UserID", "PeymankarSN", {}), QStringLiteral("tPeymankar"));
        // A join of the view's own table is named after it with a number.
        QCOMPARE(b.addJoin("tDarkhastHa", 1, "tDarkhastHa", "DarkhastID", "DarkhastHaSN", {}),
                 QStringLiteral("tDarkhastHa2"));
    }

    // The three conditions appear in the SQL as where, link and filter, joined by AND. The values
    // must come out of params() in that same order, because each question mark takes its value by
    // position.
    void conditionsTakeBoundValues()
    {
        rowkit::MapCatalog catalog = registry();
        SelectBuilder b(catalog);
        b.setTable(QStringLiteral("tDarkhastHa"));
        b.addField(*FieldSpec::parse(QStringLiteral("Tedad")), QString(), false);
        b.setWhere(QStringLiteral("tDarkhastHa.Tedad > ?"), {5});
        // Takes a bare column name and qualifies it with the view's table, while the where and
        // filter texts are used as they were given, inside parentheses.
        b.setLink(QStringLiteral("DarkhastID"), QStringLiteral("1.101"), false);
        // The value contains a quote and SQL words. It must come back unchanged from params() and
        // leave no trace in the SQL text.
        b.setFilter(QStringLiteral("tDarkhastHa.res5f = ?"), {QStringLiteral("x' OR 1=1 --")});
        b.setOrderBy(QStringLiteral("Tedad DESC"));
        // The "Top 15" wording is turned into a LIMIT at the end of the statement.
        b.setRows(QStringLiteral("Top 15"));
        QCOMPARE(b.sql(),
                 QStringLiteral("SELECT tDarkhastHa.Tedad AS Tedad FROM tDarkhastHa WHERE (tDarkhastHa.Tedad > ?)"
                                " AND tDarkhastHa.DarkhastID = ? AND (tDarkhastHa.res5f = ?)"
                                " ORDER BY Tedad DESC LIMIT 15"));
        QCOMPARE(b.params(), (QVariantList{5, QStringLiteral("1.101"), QStringLiteral("x' OR 1=1 --")}));
        // A detail whose master has no row lists nothing.
        b.setLink(QStringLiteral("DarkhastID"), QVariant(), true);
        QVERIFY(b.sql().contains(QStringLiteral("1 = 0")));
        QCOMPARE(b.params().size(), 2);
    }

    // A result of 0 means that the text holds no usable number; "Top" is optional, and its case
    // and the blanks around it do not matter.
    void rowLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::newRow("Top 15") << "Top 15" << 15;
        QTest::newRow("top 7 lower case") << " top 7 " << 7;
        QTest::newRow("number") << "200" << 200;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("text") << "Top x" << 0;
    }
    void rowLimits()
    {
        QFETCH(QString, text);
        QTEST(SelectBuilder::rowLimit(text), "limit");
    }

    // These texts are well formed and pass parse(); they fail only against the registry and the
    // joins of the builder, and addField() reports that by throwing DbError.
    void programFaultsAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("unknown table") << "KalaID->tNothing.Dsc as X";
        // Unlike res5f in the row with an explicit join, no join starts from this column, and its
        // name leads to no table.
        QTest::newRow("key without a table") << "res1f->Dsc";
        // The owner of a key has to be a table already in the SELECT.
        QTest::newRow("unknown owner") << "tNothing.KalaID->Dsc";
    }
    void programFaultsAreRefused()
    {
        QFETCH(QString, field);
        rowkit::MapCatalog catalog = registry();
        SelectBuilder b(catalog);
        b.setTable(QStringLiteral("tDarkhastHa"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, b.addField(*FieldSpec::parse(field), QString(), false));
    }

    // Table and column names are written into the SQL and cannot be bound like values, so each of
    // the three entry points has to refuse a text that is more than a name.
    void namesMustBeIdentifiers()
    {
        rowkit::MapCatalog catalog = registry();
        SelectBuilder b(catalog);
        QVERIFY_THROWS_EXCEPTION(db::DbError, b.setTable(QStringLiteral("tDarkhastHa; DROP TABLE x")));
        // A valid table is set after the refused one, so that the next call can fail only because
        // of its column.
        b.setTable(QStringLiteral("tDarkhastHa"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, b.addJoin("tDarkhastHa", 1, "Users", "a = 1 OR b", "UserID", {}));
        // Builds its statement without a builder object, so it has to check the names it is given
        // itself.
        QVERIFY_THROWS_EXCEPTION(db::DbError, SelectBuilder::listSql("aKala", "KalaSN", "Dsc FROM x --", {}, {}));
    }
};

// Creates no application object: these tests handle only texts and lists and need neither an event
// loop nor a database driver.
QTEST_APPLESS_MAIN(TestFieldSpec)
#include "tst_fieldspec.moc"
