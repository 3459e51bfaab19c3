// The data view and viewer over a real database: the events around each
// command, access masks, master and detail, editing in the grid, the
// controls made from kind texts, the save path through the table and through
// procedures, incremental loading and the viewer.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/RowModel.h"
#include "platform/rowkit/TableCatalog.h"
#include "platform/rowkit/Values.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QPointer>
#include <QtTest>

using rowkit::CDataView;
using testsupport::ScriptedPrompts;

namespace {

// Declaring at namespace scope makes this run during static initialisation, before main() and so
// before any database is opened; the constant exists to give the call a place to run. The list
// holds each table this program creates: two come from createTables(), and tTestLater,
// tTestMablagh and tTestRoydad from the one test that needs each. A test that creates a further
// table should add its name here.
const bool testTables =
    testsupport::declareTestTables({"tTestGorooh", "tTestKala", "tTestLater", "tTestMablagh", "tTestRoydad"});

// A key with a fraction and no serial. Inserts take the fraction from it and supply the serial
// themselves, so the first row of a table becomes 1.111 and the second 2.111. The views get the
// same value as the default of their key field, which is why a new row starts with serial 0 and
// has a real key after its save.
const Key kCodeFraction = Key::parse(u"0.111").value();

// Run by init() for each test, so a test starts with both tables empty. The column names carry
// meaning: a key is named after its table plus SN, and a link to it ends in ID, which is how
// TestGoroohID is matched to TestGoroohSN by the views and the catalogue. Renaming one side breaks
// the master and detail tests.
void createTables(db::Database &db)
{
    // Code is the one column besides the key that is NOT NULL without a default.
    // largeListsLoadAsTheyAreRead() counts on that: its insert with no columns has to fail in the
    // engine. The defaults on the others let addGorooh() give just Code and Dsc. The seven columns
    // are counted by allFieldsCaptionsAndFetchingTheCurrentRow().
    db.exec(QStringLiteral("CREATE TABLE tTestGorooh ("
                           " TestGoroohSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Code INTEGER NOT NULL,"
                           " Dsc VARCHAR(100) NOT NULL DEFAULT '', Date VARCHAR(8) NOT NULL DEFAULT '',"
                           " Vaziat SMALLINT NOT NULL DEFAULT 1, IsActive SMALLINT NOT NULL DEFAULT 0,"
                           " NoeKalaID NUMERIC(19,4))"));
    // No foreign key is declared, so the link to the group rests on the naming alone. KalaID may
    // be null because most rows here have no goods; the catalogue test fills it to look up a name
    // in another database.
    db.exec(QStringLiteral("CREATE TABLE tTestKala ("
                           " TestKalaSN NUMERIC(19,4) NOT NULL PRIMARY KEY, TestGoroohID NUMERIC(19,4) NOT NULL,"
                           " KalaID NUMERIC(19,4), Tedad NUMERIC(19,4) NOT NULL DEFAULT 0)"));
}

// Returns the whole key the insert settled on, serial included, which callers need for linking
// rows and for WHERE clauses.
Key addGorooh(db::Database &db, int code, const QString &dsc)
{
    // Only the fraction is handed over; the serial is chosen inside the insert, so calls in
    // sequence give keys in sequence and tests can rely on 1.111 before 2.111.
    return db::Keys::insert(db, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohSN"), kCodeFraction,
                            {{QStringLiteral("Code"), code}, {QStringLiteral("Dsc"), dsc}});
}

// The quantity comes as text and is parsed straight to a Decimal, so a value such as
// 123456789.1234 reaches the database without passing through a double and losing digits.
Key addKala(db::Database &db, Key gorooh, const QString &tedad)
{
    return db::Keys::insert(db, QStringLiteral("tTestKala"), QStringLiteral("TestKalaSN"), kCodeFraction,
                            {{QStringLiteral("TestGoroohID"), QVariant::fromValue(gorooh)},
                             {QStringLiteral("Tedad"), QVariant::fromValue(Decimal::parse(tedad).value())}});
}

// The save path through procedures: a record whose insert takes the key's
// fraction and gives back the whole key, an update of the columns given that
// refuses a status outside 1 to 4, and a delete.
void requireStatus(db::ProcedureContext &c)
{
    // A call that carries no Status passes. That matters for updates, which are given just the
    // columns that changed: an edit of Dsc alone must not be refused for a missing status. With a
    // status given, 4 passes and 9 fails.
    if (c.has(u"Status") && (c.integer(u"Status") < 1 || c.integer(u"Status") > 4))
        c.fail(QStringLiteral("نوع عمل نادرست است"));
}

// A lambda called on the spot, so the three procedures are registered during static initialisation
// and stand ready before a view names one of them. It returns true merely to have a value for the
// constant.
const bool testProcedures = [] {
    // Shared by the insert and the update, so both accept the same parameters; the delete takes
    // the key alone.
    const QStringList columns{QStringLiteral("TestRoydadSN"), QStringLiteral("Kind"), QStringLiteral("Status"),
                              QStringLiteral("Dsc")};
    // The entry is a name, the parameters accepted, the outputs and the body. Listing the key
    // among the outputs is what pairs with setOutput() below; the update and the delete have an
    // empty output list since their key is known beforehand.
    db::Procedures::add({QStringLiteral("_sp_TestRoydad_Insert"),
                         columns,
                         {QStringLiteral("TestRoydadSN")},
                         [](db::ProcedureContext &c) {
                             // Checked before the key is drawn and the row written, so a refused
                             // status leaves the table as it was.
                             requireStatus(c);
                             // The incoming key is the view's default, for example 0.842, of which
                             // only the fraction counts. The insert supplies the serial, so the
                             // first row is stored under 1.842.
                             const Key key =
                                 db::Keys::insert(c.db(), QStringLiteral("tTestRoydad"), QStringLiteral("TestRoydadSN"),
                                                  c.key(u"TestRoydadSN").fraction(),
                                                  {{QStringLiteral("Kind"), c.text(u"Kind")},
                                                   {QStringLiteral("Status"), c.integer(u"Status")},
                                                   {QStringLiteral("Dsc"), c.param(u"Dsc")}});
                             // Hands the finished key back to the caller. Without it the view
                             // would still hold the bare fraction and could not find the row it
                             // has just written.
                             c.setOutput(QStringLiteral("TestRoydadSN"), QVariant::fromValue(key));
                         }});
    // Builds its statement from the parameters present, so a column that was not sent keeps
    // whatever the table holds, including a value written by somebody else meanwhile.
    db::Procedures::add(
        {QStringLiteral("_sp_TestRoydad_Update"), columns, {}, [](db::ProcedureContext &c) {
             requireStatus(c);
             // The two lists grow together in the loop: the n-th placeholder in the SET text
             // belongs to the n-th parameter. Sending Dsc alone gives "Dsc = ?" with one value,
             // sending Kind and Dsc gives "Kind = ?, Dsc = ?" with two in that order.
             QStringList sets;
             QVariantList params;
             // The names that go into the SQL text come from this fixed list; what the caller
             // sends is bound as a parameter. A column added to the table has to be added here as
             // well as to the shared parameter list, or its changes are dropped silently.
             for (const char *column : {"Kind", "Status", "Dsc"})
                 if (c.has(QString::fromLatin1(column))) {
                     sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
                     params << c.param(QString::fromLatin1(column));
                 }
             // With nothing to set, the statement would read "SET  WHERE", which is no valid SQL,
             // so an update without changes ends here as a success.
             if (sets.isEmpty())
                 return;
             // Appended after the loop because the key's placeholder stands last, in the WHERE
             // clause.
             params << QVariant::fromValue(c.key(u"TestRoydadSN"));
             c.db().exec(QStringLiteral("UPDATE tTestRoydad SET %1 WHERE TestRoydadSN = ?").arg(sets.join(u", ")),
                         params);
         }});
    // Needs the key and nothing else. A key that matches no row deletes nothing and raises no
    // error here.
    db::Procedures::add(
        {QStringLiteral("_sp_TestRoydad_Delete"), {QStringLiteral("TestRoydadSN")}, {}, [](db::ProcedureContext &c) {
             c.db().exec(QStringLiteral("DELETE FROM tTestRoydad WHERE TestRoydadSN = ?"),
                         {QVariant::fromValue(c.key(u"TestRoydadSN"))});
         }});
    return true;
}();

// Records every event of a view as one line with the state it was raised in.
struct EventLog {
    // Lines in the order raised; eventSequence() compares the whole list, so an additional event
    // fails a case just as a missing one does.
    QStringList lines;
    QSet<int> cancel; // commands whose CommandClick sets cancel
    QString refuse;   // field GetDataValidation refuses
    // Connects to five events of one view. The handlers keep a pointer to this log, so it has to
    // stay at its address for as long as the view may raise events. The view is the context object
    // of each connection, which ends them with the view.
    void watch(CDataView *v)
    {
        // Reads the state when an event is raised, not when it is connected, which is the point of
        // the log: it shows whether the view had already changed state by then. Each handler holds
        // its own copy of the lambda, since this local is gone once watch() returns.
        auto st = [v]() { return QStringLiteral(" state=%1").arg(v->State()); };
        // The line is written before the answer is given, so a cancelled command still leaves its
        // CommandClick in the log. The flag is assigned either way, true for a listed command and
        // false for the others.
        QObject::connect(v, &CDataView::CommandClick, v, [this, st](int c, bool &cancelIt) {
            lines << QStringLiteral("CommandClick %1").arg(c) + st();
            cancelIt = cancel.contains(c);
        });
        // For a save the line also tells whether the key field already holds the finished key.
        // With the default 0.111 the serial is 0, giving "nokey"; after the insert it is 3.111 in
        // the "new, save" case, giving "key". Screens that save further rows under the new one
        // need the key at this moment.
        QObject::connect(v, &CDataView::AfterCommandClick, v, [this, v, st](int c) {
            QString key;
            if (c == rowkit::cmdSave) {
                const Key k = Key::fromVariantOrZero(v->Fields()(QStringLiteral("TestGoroohSN"))->Value());
                key =
                    k.serial() > 0 && k.fraction() == kCodeFraction ? QStringLiteral(" key") : QStringLiteral(" nokey");
            }
            lines << QStringLiteral("AfterCommandClick %1").arg(c) + st() + key;
        });
        // The flag prints as 0 or 1: 0 where the details are filled for a row being entered, 1
        // where they are filled from a row read from the database.
        QObject::connect(v, &CDataView::FillDetailsWithData, v, [this, st](const rowkit::Record &, bool fetched) {
            lines << QStringLiteral("FillDetailsWithData %1").arg(fetched) + st();
        });
        // A refusal is made by putting a message under the field's name; leaving the map as it
        // came lets the save go on. The event is logged in both cases.
        QObject::connect(v, &CDataView::GetDataValidation, v,
                         [this, st](const rowkit::Record &, rowkit::ValidationMessages &m) {
                             lines << QStringLiteral("GetDataValidation") + st();
                             if (!refuse.isEmpty())
                                 m[refuse] = QStringLiteral("نادرست");
                         });
        // The kind is 1 for an insert, 2 for an update and 3 for a delete, as the expected lists
        // below show. The event comes for plain table writes too: eventSequence() names no
        // procedure and still expects it.
        QObject::connect(v, &CDataView::AfterSPExecute, v, [this, st](int kind, const rowkit::WriteCommand &) {
            lines << QStringLiteral("AfterSPExecute %1").arg(kind) + st();
        });
    }
};

} // namespace

// Qt Test runs the private slots in order, calling init() and cleanup() around each test, and
// around each row of a test that has a _data() slot. So the data rows share nothing either: each
// gets its own database, connection and widgets. A failed QCOMPARE or QVERIFY returns from the
// function it stands in, which is why cleanup() and not the end of a test has to be able to tear
// things down.
class TestDataView : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; if the template cannot be made, the QVERIFY fails and Qt Test
    // skips the rest.
    void initTestCase()
    {
        // Set before anything else so that a standard path asked for from here on lies in Qt's
        // test locations and not among the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    // Builds the fixture from the bottom up: database, tables, connection, logged-in user, then
    // the widgets the views draw into.
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        createTables(m_db->main());
        m_connection = m_db->connection();
        testsupport::logInSuperUser(*m_connection);
        // A plain host that stays hidden unless a test shows it. Tests that depend on painting or
        // on the list counting its rows call show() themselves; the others check states without a
        // paint.
        m_host = std::make_unique<QWidget>();
        m_host->resize(600, 400);
        // The four panes are children of the host and are deleted with it, so the raw pointers
        // need no cleanup of their own. Views receive the panes they need and nullptr for those
        // they do without.
        m_grid = new QWidget(m_host.get());
        m_details = new QWidget(m_host.get());
        m_commands = new QWidget(m_host.get());
        m_navigation = new QWidget(m_host.get());
        auto *l = new QVBoxLayout(m_host.get());
        for (QWidget *w : {m_commands, m_grid, m_navigation, m_details})
            l->addWidget(w);
    }
    // The reverse of init(): widgets first, since what hangs on them may still use the connection,
    // then the connection, then the database beneath it. The pane pointers are stale from here
    // until the next init() sets them.
    void cleanup()
    {
        m_host.reset();
        m_connection.reset();
        m_db.reset();
    }

    // ---------------------------------------------------------------- events

    void eventSequence_data()
    {
        // A small script, its steps parted by semicolons and run in order by eventSequence(). The
        // verbs new, edit, delete, save and abort call the view; set, cancel, refuse and answer
        // prepare what the next command meets. Answers are queued, so they stand before the
        // command that asks.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("events");
        // The view's state as it shows in these cases: 0 browsing, 1 entering a new row, 2
        // editing, 3 deleting. Each case starts with two rows, so rowsAfter is 3 after an insert,
        // 1 after a delete and 2 otherwise.
        QTest::addColumn<int>("stateAfter");
        QTest::addColumn<int>("rowsAfter");

        // The view still reports state 1 in AfterCommandClick for the save, although the row is
        // written by then; it falls back to 0 with the fill that follows, which shows the row as
        // read again. Commands 0 and 4 are new and save.
        QTest::newRow("new, save") << "new;set Code=9;set Dsc=x;save"
                                   << QStringList{"CommandClick 0 state=0",          "FillDetailsWithData 0 state=1",
                                                  "AfterCommandClick 0 state=1",     "CommandClick 4 state=1",
                                                  "GetDataValidation state=1",       "AfterSPExecute 1 state=1",
                                                  "AfterCommandClick 4 state=1 key", "FillDetailsWithData 1 state=0"}
                                   << 0 << 3;
        // Unlike a new row, starting an edit raises no FillDetailsWithData: the details already
        // show the row. The write is reported as kind 2 and the count of rows stays at 2.
        QTest::newRow("edit, save") << "edit;set Dsc=y;save"
                                    << QStringList{"CommandClick 1 state=0",       "AfterCommandClick 1 state=2",
                                                   "CommandClick 4 state=2",       "GetDataValidation state=2",
                                                   "AfterSPExecute 2 state=2",     "AfterCommandClick 4 state=2 key",
                                                   "FillDetailsWithData 1 state=0"}
                                    << 0 << 2;
        // State 3 exists just for the length of the command: CommandClick still sees 0, the write
        // and AfterCommandClick see 3, and the fill for the row that is now current sees 0 again.
        QTest::newRow("delete, yes") << "answer yes;delete"
                                     << QStringList{"CommandClick 2 state=0", "AfterSPExecute 3 state=3",
                                                    "AfterCommandClick 2 state=3", "FillDetailsWithData 1 state=0"}
                                     << 0 << 1;
        // The question comes after CommandClick, so a "no" leaves that one event and no
        // AfterCommandClick.
        QTest::newRow("delete, no") << "answer no;delete" << QStringList{"CommandClick 2 state=0"} << 0 << 2;
        // Both events of the abort, command 5, still see state 1. The details are then filled from
        // a stored row, hence the flag 1 and state 0.
        QTest::newRow("new, abort") << "new;set Code=9;abort"
                                    << QStringList{"CommandClick 0 state=0",      "FillDetailsWithData 0 state=1",
                                                   "AfterCommandClick 0 state=1", "CommandClick 5 state=1",
                                                   "AfterCommandClick 5 state=1", "FillDetailsWithData 1 state=0"}
                                    << 0 << 2;
        // The typed Dsc is dropped; the comparison of grid and table at the end of eventSequence()
        // would notice a "z" left in the grid.
        QTest::newRow("edit, abort") << "edit;set Dsc=z;abort"
                                     << QStringList{"CommandClick 1 state=0", "AfterCommandClick 1 state=2",
                                                    "CommandClick 5 state=2", "AfterCommandClick 5 state=2",
                                                    "FillDetailsWithData 1 state=0"}
                                     << 0 << 2;
        QTest::newRow("new cancelled") << "cancel 0;new" << QStringList{"CommandClick 0 state=0"} << 0 << 2;
        QTest::newRow("edit cancelled") << "cancel 1;edit" << QStringList{"CommandClick 1 state=0"} << 0 << 2;
        // A cancel takes effect before the question is asked, so no answer is scripted.
        QTest::newRow("delete cancelled") << "cancel 2;delete" << QStringList{"CommandClick 2 state=0"} << 0 << 2;
        // Cancelling the save leaves the row in entry, state 1, with validation not even begun.
        QTest::newRow("save cancelled") << "new;set Code=9;cancel 4;save"
                                        << QStringList{"CommandClick 0 state=0", "FillDetailsWithData 0 state=1",
                                                       "AfterCommandClick 0 state=1", "CommandClick 4 state=1"}
                                        << 1 << 2;
        // The screen's own check runs inside the save: the message is shown and answered, nothing
        // is written, and the row stays in entry so that the user can correct it.
        QTest::newRow("save refused by the screen")
            << "new;set Code=9;refuse Code;answer ok;save"
            << QStringList{"CommandClick 0 state=0", "FillDetailsWithData 0 state=1", "AfterCommandClick 0 state=1",
                           "CommandClick 4 state=1", "GetDataValidation state=1"}
            << 1 << 2;
        // Code is never set and does not allow nulls. GetDataValidation is raised all the same, so
        // a screen's handler has to cope with fields that are still empty.
        QTest::newRow("required field missing")
            << "new;answer ok;save"
            << QStringList{"CommandClick 0 state=0", "FillDetailsWithData 0 state=1", "AfterCommandClick 0 state=1",
                           "CommandClick 4 state=1", "GetDataValidation state=1"}
            << 1 << 2;
    }
    // Runs one script and then checks from four sides: the events, the state, the table and, when
    // browsing, the grid against the table. The return values of the commands are not looked at
    // here, since a refused command shows in its events and state.
    void eventSequence()
    {
        QFETCH(QString, steps);
        db::Database &db = m_connection->db();
        addGorooh(db, 1, QStringLiteral("a"));
        addGorooh(db, 2, QStringLiteral("b"));
        // Declared before the view, so it is still there to answer while the view lives and is
        // destroyed after it.
        ScriptedPrompts prompts;
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        // The mask adds 1 for insert, 2 for update, 4 for delete and 8 for view, as the cases of
        // accessMasks_data() spell out; 15 grants the four together.
        v.SetAccessRight(15);
        v.SetSQLOrderBy(QStringLiteral("Code"));
        // Without this default a new row would have no fraction to build its key from, and the
        // save would not end in the "key" the log looks for.
        v.Fields().Add(QStringLiteral("TestGoroohSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        // This is what the case "required field missing" runs into; the column in the table is NOT
        // NULL as well, but the view has to stop the save before the engine does.
        v.Fields().Add(QStringLiteral("Code"), QStringLiteral("TextBox"))->SetAllowNulls(false);
        v.Fields().Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));
        // Refreshed before the log is attached, so the events of the first load stay out of the
        // expected lists.
        v.Refresh();
        EventLog log;
        log.watch(&v);
        // The verb is the text up to the first space and the argument is all that follows. "set
        // Dsc=x" gives the verb "set" and the argument "Dsc=x", which is split once more at the
        // equals sign into field and text.
        for (const QString &step : steps.split(u';')) {
            const QString verb = step.section(u' ', 0, 0);
            const QString arg = step.section(u' ', 1);
            if (verb == QLatin1String("new"))
                v.AddNew();
            else if (verb == QLatin1String("edit"))
                v.Edit();
            else if (verb == QLatin1String("delete"))
                v.Delete();
            else if (verb == QLatin1String("save"))
                v.Save();
            else if (verb == QLatin1String("abort"))
                v.Abort();
            else if (verb == QLatin1String("set"))
                v.Fields()(arg.section(u'=', 0, 0))->SetText(arg.section(u'=', 1));
            else if (verb == QLatin1String("cancel"))
                log.cancel.insert(arg.toInt());
            else if (verb == QLatin1String("refuse"))
                log.refuse = arg;
            else if (verb == QLatin1String("answer"))
                prompts.answerButton(arg == QLatin1String("yes")      ? rowkit::Prompts::IdYes
                                         : arg == QLatin1String("no") ? rowkit::Prompts::IdNo
                                                                      : rowkit::Prompts::IdOk);
        }
        QTEST(log.lines, "events");
        QTEST(v.State(), "stateAfter");
        QTEST(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt(), "rowsAfter");
        // Proves that each scripted question was really asked. An answer left over means that a
        // prompt the case counts on did not appear.
        QCOMPARE(prompts.pendingAnswers(), 0);
        // The grid shows what the table holds (the row being entered aside).
        if (v.State() == 0) {
            // One grid row is the header. In a state other than 0 the grid also holds an
            // unfinished row, so the comparison is made while browsing only.
            QCOMPARE(v.Grid()->Rows() - 1, db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt());
            const db::RecordSet rs = db.query(QStringLiteral("SELECT Code, Dsc FROM tTestGorooh ORDER BY Code"));
            for (int r = 0; r < rs.rowCount(); ++r) {
                // The record set counts its rows from 0 and the view's FieldText() and
                // FieldValue() from 1, hence r + 1.
                QCOMPARE(v.FieldText(QStringLiteral("Dsc"), r + 1), rs.text(r, u"Dsc"));
                QCOMPARE(v.FieldValue(QStringLiteral("Code"), r + 1).toLongLong(), rs.integer(r, u"Code"));
            }
        }
    }

    // Changes a column behind the view's back between its read and its write. Were the whole row
    // written, the stale Code 1 held by the view would overwrite the 5.
    void editedRowWritesOnlyItsChangedColumns()
    {
        db::Database &db = m_connection->db();
        const Key k = addGorooh(db, 1, QStringLiteral("a"));
        CDataView v(m_connection.get());
        v.Init(m_grid, nullptr, nullptr, nullptr, 127);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        v.SetAccessRight(15);
        v.Fields().Add(QStringLiteral("TestGoroohSN"));
        v.Fields().Add(QStringLiteral("Code"));
        v.Fields().Add(QStringLiteral("Dsc"));
        v.Refresh();
        // Another workstation changes Code meanwhile.
        db.exec(QStringLiteral("UPDATE tTestGorooh SET Code = 5 WHERE TestGoroohSN = ?"), {QVariant::fromValue(k)});
        // Receives a copy of the command, since the reference given to the handler is good for the
        // call alone.
        rowkit::WriteCommand written;
        connect(&v, &CDataView::AfterSPExecute, this, [&](int, const rowkit::WriteCommand &c) { written = c; });
        QVERIFY(v.Edit());
        v.Fields()(QStringLiteral("Dsc"))->SetValue(QStringLiteral("b"));
        QVERIFY(v.Save());
        // Neither the untouched Code nor the key counts among the written parameters.
        QCOMPARE(written.parameters.keys(), QStringList{QStringLiteral("Dsc")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT Code FROM tTestGorooh")).toInt(), 5);
        // The row was read again after the write.
        QCOMPARE(v.Fields()(QStringLiteral("Code"))->Value().toInt(), 5);
    }

    // ------------------------------------------------------------ access mask

    void accessMasks_data()
    {
        // The view's mask and the connection's are both applied, and a right holds only where both
        // grant it: 15 with 9 leaves 9, view and insert; 15 with 8 leaves viewing alone.
        QTest::addColumn<int>("viewMask"); // -1: never set
        QTest::addColumn<int>("siteMask");
        QTest::addColumn<QString>("offered");  // buttons drawn and shown
        QTest::addColumn<QString>("executed"); // commands the view runs when called
        QTest::addColumn<int>("rowsShown");

        // A view whose screen forgot to set its rights shows its two rows and offers no command,
        // the same result as mask 8.
        QTest::newRow("never set: view only") << -1 << 15 << ""
                                              << "" << 2;
        QTest::newRow("all") << 15 << 15 << "New Edit Delete"
                             << "New Edit Delete" << 2;
        QTest::newRow("view and insert") << 9 << 15 << "New"
                                         << "New" << 2;
        QTest::newRow("view and update") << 10 << 15 << "Edit"
                                         << "Edit" << 2;
        QTest::newRow("view and delete") << 12 << 15 << "Delete"
                                         << "Delete" << 2;
        QTest::newRow("view only") << 8 << 15 << ""
                                   << "" << 2;
        QTest::newRow("a view-only site") << 15 << 8 << ""
                                          << "" << 2;
        QTest::newRow("site allows insert") << 15 << 9 << "New"
                                            << "New" << 2;
        // 7 is insert, update and delete without view. The three buttons are drawn because the
        // rights are there, but with no row shown Edit and Delete find nothing to work on, so New
        // is the one command that runs.
        QTest::newRow("no view right shows nothing") << 7 << 15 << "New Edit Delete"
                                                     << "New" << 0;
    }
    // Checks the buttons and the calls separately, because a button can be offered while its
    // command has no row to act on.
    void accessMasks()
    {
        QFETCH(int, viewMask);
        QFETCH(int, siteMask);
        QFETCH(QString, offered);
        QFETCH(QString, executed);
        db::Database &db = m_connection->db();
        addGorooh(db, 1, QStringLiteral("a"));
        addGorooh(db, 2, QStringLiteral("b"));
        // Set before the view is made, so the view meets the site's mask from its first use on.
        m_connection->AccessRight = siteMask;
        ScriptedPrompts prompts;
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, m_commands, m_navigation, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        // -1 stands for a screen that makes no call at all, which is a different case from passing
        // 0.
        if (viewMask >= 0)
            v.SetAccessRight(viewMask);
        // This test scripts no answers, so a permitted delete has to go through without asking.
        v.SetDeleteQuestion(QString());
        v.Fields().Add(QStringLiteral("TestGoroohSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        v.Fields().Add(QStringLiteral("Code"), QStringLiteral("TextBox"));
        v.Refresh();
        QTEST(v.DataRows(), "rowsShown");

        QStringList shown, ran;
        for (const char *name : {"New", "Edit", "Delete"}) {
            // The view names its buttons "cmd" plus the command, and the lookup goes by that
            // object name. QVERIFY demands that the button exists even when the right is missing:
            // it is hidden, not left out.
            auto *b = m_commands->findChild<QToolButton *>(QStringLiteral("cmd") + QLatin1String(name));
            QVERIFY(b);
            // isHidden() asks whether the button itself was hidden. The host is not shown in this
            // test, so isVisible() would be false for each button and tell nothing.
            if (!b->isHidden())
                shown << QLatin1String(name);
        }
        // A command that starts is aborted at once, so that the next one begins from browsing;
        // without the abort, Edit would be refused for the open row and not for a missing right.
        if (v.AddNew()) {
            ran << QStringLiteral("New");
            QVERIFY(v.Abort());
        }
        if (v.Edit()) {
            ran << QStringLiteral("Edit");
            QVERIFY(v.Abort());
        }
        // Counted after the aborted commands, so the comparison below concerns the delete alone,
        // and an abort that left a row behind does not blur it.
        const int before = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt();
        if (v.Delete())
            ran << QStringLiteral("Delete");
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt(),
                 before - (ran.contains("Delete") ? 1 : 0));
        QCOMPARE(shown.join(u' '), offered);
        QCOMPARE(ran.join(u' '), executed);
        // With no row in entry or edit there is nothing to save, whatever the rights say.
        QVERIFY(!v.RunCommand(rowkit::cmdSave));
        m_connection->AccessRight = 15;
    }

    // Two doors into the same command: RunCommand() stands for the user and obeys the enabled
    // flag, as the button does; AddNew() is the screen's own call and goes through although the
    // command is disabled.
    void commandEnabledStopsTheUserNotTheScreen()
    {
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, m_commands, m_navigation, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        v.SetAccessRight(15);
        v.Fields().Add(QStringLiteral("TestGoroohSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        v.Fields().Add(QStringLiteral("Code"), QStringLiteral("TextBox"));
        v.Refresh();
        v.SetCommandEnabled(rowkit::cmdNew, false);
        QVERIFY(!m_commands->findChild<QToolButton *>(QStringLiteral("cmdNew"))->isEnabled());
        QVERIFY(!v.RunCommand(rowkit::cmdNew));
        QVERIFY(v.AddNew());
        QVERIFY(v.Abort());
    }

    // ------------------------------------------------------- master / detail

    void detailFollowsItsMaster()
    {
        // Group a has two goods and group b one, so the detail's row count alone tells which
        // master row it follows.
        db::Database &db = m_connection->db();
        const Key g1 = addGorooh(db, 1, QStringLiteral("a"));
        const Key g2 = addGorooh(db, 2, QStringLiteral("b"));
        addKala(db, g1, QStringLiteral("1"));
        addKala(db, g1, QStringLiteral("2"));
        addKala(db, g2, QStringLiteral("3.5"));
        // On the stack though it has a parent: it is destroyed at the end of this function, before
        // the host, and takes itself off the host's list of children then. The wrappers that draw
        // into it are deleted before that.
        QWidget detailGrid(m_host.get());
        CXDataView *master = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        CXDataView *detail = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        master->Init(m_grid, nullptr, nullptr, nullptr, 127);
        master->SetTableName(QStringLiteral("tTestGorooh"));
        master->SetAccessRight(15);
        master->SetSQLOrderBy(QStringLiteral("Code"));
        master->Fields().Add(QStringLiteral("TestGoroohSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        master->Fields().Add(QStringLiteral("Code"));
        detail->Init(&detailGrid, nullptr, nullptr, nullptr, 95);
        detail->SetTableName(QStringLiteral("tTestKala"));
        detail->SetAccessRight(15);
        detail->SetSQLOrderBy(QStringLiteral("Tedad"));
        detail->Fields().Add(QStringLiteral("TestKalaSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        // The detail carries the link as a field, which lets a new row receive the master's key
        // through it.
        detail->Fields().Add(QStringLiteral("TestGoroohID"), QString(), 1);
        detail->Fields().Add(QStringLiteral("Tedad"));
        detail->SetParent(master);
        // Parent() gives the inner view, not the wrapper that was passed in, so the comparison has
        // to unwrap the master.
        QCOMPARE(detail->Parent(), master->DataView());
        QCOMPARE(detail->DataView()->LinkColumn(), QStringLiteral("TestGoroohID"));
        QVERIFY(!detail->Refreshed()); // a detail waits for its master
        // Refreshing the master is what loads the detail. The first master row is Code 1, and its
        // two goods are the 2 expected next.
        master->Refresh(false, false);

        QCOMPARE(detail->DataRows(), 2);
        // Master rows are counted from 0 here, so 1 is the second group; FieldValue() just below
        // counts from 1.
        master->DataView()->SetCurrentRow(1);
        QCOMPARE(detail->DataRows(), 1);
        QCOMPARE(detail->FieldValue(QStringLiteral("Tedad"), 1).value<Decimal>(), Decimal::parse(u"3.5").value());
        // The link is a bound parameter in the detail's own SQL, so moving the master needs a new
        // value and not a new statement text.
        QVERIFY(detail->Sql().contains(QStringLiteral("tTestKala.TestGoroohID = ?")));

        // A new detail row takes the master's key.
        QVERIFY(detail->AddNew());
        // Filled in by the view as soon as the row is begun, before the screen sets anything.
        QCOMPARE(detail->Fields()(QStringLiteral("TestGoroohID"))->Value().value<Key>(), g2);
        detail->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal(7)));
        QVERIFY(detail->Save());
        // The one row group b started with and the one just saved.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestKala WHERE TestGoroohID = ?"),
                           {QVariant::fromValue(g2)})
                     .toInt(),
                 2);

        // A new master row has no details, and none can be added to it.
        QVERIFY(master->AddNew());
        // The unsaved master row has no key in the table yet, so the detail is emptied, and a
        // detail row begun now would have nothing to link to. Aborting brings group b and its two
        // rows back.
        QCOMPARE(detail->DataRows(), 0);
        QVERIFY(!detail->AddNew());
        // A master in entry does not let the focus go by itself; below, the same answer comes from
        // a detail in edit while the master is browsing.
        QVERIFY(!master->CanLostFocus());
        QVERIFY(master->Abort());
        QCOMPARE(detail->DataRows(), 2);
        QVERIFY(master->CanLostFocus());

        // An unfinished detail row keeps the master where it is.
        QVERIFY(detail->Edit());
        QVERIFY(!master->CanLostFocus());
        QVERIFY(detail->Abort());

        // Done on the wrapper ends the inner view; later calls do nothing.
        detail->Done();
        // Objects given to deleteLater() go when their DeferredDelete event is delivered, which
        // would not happen by itself inside this function. Sending these events now lets the test
        // see the wrapper after its inner view has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(detail->DataView() == nullptr);
        detail->Done();
        // Moves the master once more with the detail's view ended: the master must no longer reach
        // for it.
        master->DataView()->SetCurrentRow(0);
        delete detail;
        delete master;
    }

    // The same master and detail idea with viewers, which take a whole SELECT and not a table with
    // fields. The link is found from the names: the detail's select holds TestGoroohID and the
    // master's TestGoroohSN.
    void viewersFollowTheirMaster()
    {
        db::Database &db = m_connection->db();
        const Key g1 = addGorooh(db, 1, QStringLiteral("a"));
        const Key g2 = addGorooh(db, 2, QStringLiteral("b"));
        addKala(db, g1, QStringLiteral("1"));
        addKala(db, g2, QStringLiteral("2"));
        addKala(db, g2, QStringLiteral("3"));
        QWidget nav(m_host.get()), grid2(m_host.get());
        CXViewer *master = mdlTemplate::NewXViewer(m_connection.get(), m_host.get());
        CXViewer *detail = mdlTemplate::NewXViewer(m_connection.get(), m_host.get());
        // Counts how often the master asks the screen to set up its grid; one Refresh() has to
        // make it exactly one.
        int gridProperties = 0;
        connect(master, &CXViewer::GetGridProperties, this, [&]() { ++gridProperties; });
        master->Init(m_grid, &nav);
        master->SetSQLSelect(QStringLiteral("SELECT TestGoroohSN, Code, Dsc FROM tTestGorooh"));
        // The condition keeps its placeholder, and the value travels beside it, which is what
        // SqlParams() gives back further down.
        master->SetWhere(QStringLiteral("Code >= ?"), {1});
        master->SetSQLOrderBy(QStringLiteral("Code DESC"));
        detail->Init(&grid2, nullptr);
        detail->SetSQLSelect(QStringLiteral("SELECT TestKalaSN, TestGoroohID, Tedad FROM tTestKala"));
        detail->SetParent(master);
        QCOMPARE(detail->Parent(), master->Viewer());
        master->Refresh();
        QCOMPARE(gridProperties, 1);
        QCOMPARE(master->DataRows(), 2);
        QCOMPARE(master->FieldValue(QStringLiteral("Code"), 1).toInt(), 2); // sorted descending
        QCOMPARE(master->SqlParams(), QVariantList{1});
        // The key column is read, since the detail needs it, but hidden from the user.
        QVERIFY(master->Grid()->ColHidden(master->Grid()->ColIndex(QStringLiteral("TestGoroohSN"))));
        QCOMPARE(detail->DataRows(), 2); // the lines of code 2
        // The navigation bar moves the master, and the detail follows.
        auto *next = nav.findChild<QToolButton *>(QStringLiteral("cmdNext"));
        QVERIFY(next);
        // A real click on the navigation bar, so the whole way from button to master row to detail
        // is covered. The order is descending, so next goes from code 2 to code 1, which has one
        // line.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(detail->DataRows(), 1);
        QCOMPARE(detail->FieldValue(QStringLiteral("Tedad"), 1).value<Decimal>(), Decimal(1));

        // A record set shown after it was dropped keeps its columns.
        {
            // The inner block ends the record set's life before the grid is looked at, so the
            // viewer has to stand on its own. This query sorts ascending, so "b" is now in row 2
            // where the viewer's own select had it in row 1.
            db::RecordSet rs = db.query(QStringLiteral("SELECT Code, Dsc FROM tTestGorooh ORDER BY Code"));
            master->SetDataSource(rs);
        }
        QCOMPARE(master->DataRows(), 2);
        QCOMPARE(master->Grid()->TextMatrix(2, master->Grid()->ColIndex(QStringLiteral("Dsc"))), QStringLiteral("b"));
        delete detail;
        delete master;
    }

    // ------------------------------------------------------- editing in grid

    void editingInTheGridAndHasDataRows()
    {
        db::Database &db = m_connection->db();
        const Key g = addGorooh(db, 1, QStringLiteral("a"));
        CXDataView *master = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        // The master draws its grid in the details pane, because the view under test takes the
        // grid pane.
        master->Init(m_details, nullptr, nullptr, nullptr, 127);
        master->SetTableName(QStringLiteral("tTestGorooh"));
        master->SetAccessRight(15);
        master->Fields().Add(QStringLiteral("TestGoroohSN"));
        CXDataView *v = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        v->Init(m_grid, nullptr, m_commands, m_navigation, 95);
        v->SetTableName(QStringLiteral("tTestKala"));
        v->SetEditInGrid(true);
        v->SetAccessRight(15);
        v->Fields().Add(QStringLiteral("TestKalaSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        v->Fields().Add(QStringLiteral("TestGoroohID"), QString(), 1);
        v->Fields().Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        v->SetParent(master);
        // The detail was attached before this, so the refresh loads it as well and gives it a
        // master row to link new rows to.
        master->Refresh();
        rowkit::Grid *grid = v->Grid();
        // An empty table gives the header rows and the entry line. HasDataRows() must see through
        // that and say there is no data.
        QCOMPARE(grid->Rows(), grid->FixedRows() + 1);
        QVERIFY(!mdlPJ::HasDataRows(v));

        // Typing into the entry line starts a new row.
        const int tedad = grid->modelColOf(grid->ColIndex(QStringLiteral("Tedad")));
        QVERIFY(grid->model()->setData(grid->model()->index(0, tedad), QStringLiteral("4.25")));
        QCOMPARE(v->State(), 1);
        // The row being typed and a fresh entry line below it.
        QCOMPARE(grid->Rows(), grid->FixedRows() + 2);
        QVERIFY(v->Save());
        QVERIFY(mdlPJ::HasDataRows(v));
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestKala WHERE TestGoroohID = ?"), {QVariant::fromValue(g)})
                .toInt(),
            1);

        // Typing into a row starts its edit; Escape puts it back.
        QVERIFY(grid->model()->setData(grid->model()->index(0, tedad), QStringLiteral("9")));
        QCOMPARE(v->State(), 2);
        // Sent to the grid, as a user would press it. The state returns to 0 and the cell to 4.25,
        // with nothing written in between.
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(v->State(), 0);
        QCOMPARE(v->FieldValue(QStringLiteral("Tedad"), 1).value<Decimal>(), Decimal::parse(u"4.25").value());
        // Text that is not a number stays in the cell, marked, and the row
        // is not saved until it is corrected or abandoned.
        QVERIFY(grid->model()->setData(grid->model()->index(0, tedad), QStringLiteral("abc")));
        QCOMPARE(v->State(), 2);
        QVERIFY(grid->HasCellError(0, tedad));
        {
            ScriptedPrompts prompts;
            // Scoped with its prompts object, so the scripted OK answers this one message and no
            // later one.
            prompts.answerButton(rowkit::Prompts::IdOk);
            QVERIFY(!v->Save());
            // The message quotes the text as typed, which tells the user which cell is meant.
            QVERIFY(prompts.prompts().at(0).text.contains(QStringLiteral("«abc»")));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestKala WHERE Tedad = 4.25")).toInt(), 1);
        QVERIFY(v->Abort());
        QVERIFY(!grid->HasCellError(0, tedad));
        // An entry line begun and abandoned leaves only the saved row.
        QVERIFY(grid->model()->setData(grid->model()->index(1, tedad), QStringLiteral("1")));
        QVERIFY(v->Abort());
        QCOMPARE(grid->Rows(), grid->FixedRows() + 2);
        delete v;
        delete master;
    }

    // A list over a key expression ("key->{expression} AS name" with a data
    // combo, on a join the view makes itself): the list shows the expression
    // of the rows its condition keeps, the row writes the key picked, and its
    // cell shows the expression of the row as written.
    void keyExpressionListWritesItsKey_data()
    {
        // The same saves are made twice, once through the grid cell with the shown text and once
        // from code with the key; both ways must store and show the same.
        QTest::addColumn<bool>("typedInCell");
        QTest::newRow("picked in the grid cell") << true;
        QTest::newRow("set by the screen") << false;
    }
    void keyExpressionListWritesItsKey()
    {
        QFETCH(bool, typedInCell);
        db::Database &db = m_connection->db();
        const Key a = addGorooh(db, 1, QStringLiteral("a"));
        const Key b = addGorooh(db, 2, QStringLiteral("b"));
        addGorooh(db, 3, QStringLiteral("c"));
        // Leaves group c inactive, so a list that ignored its condition would offer three items
        // and not two.
        db.exec(QStringLiteral("UPDATE tTestGorooh SET IsActive = 1 WHERE Code <> 3"));
        CXDataView *v = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        v->Init(m_grid, nullptr, m_commands, m_navigation, 95);
        v->SetTableName(QStringLiteral("tTestKala"));
        v->SetEditInGrid(true);
        v->SetAccessRight(15);
        // The expression below names tTestGorooh, so the table has to be joined before the field
        // can read from it.
        v->AddJoin(QStringLiteral("tTestKala"), 1, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohID"),
                   QStringLiteral("TestGoroohSN"));
        v->Fields().Add(QStringLiteral("TestKalaSN"))->SetDefaultValue(QVariant::fromValue(kCodeFraction));
        rowkit::Field *gorooh = v->Fields().Add(
            QStringLiteral(
                "TestGoroohID->{CAST(tTestGorooh.Code AS VARCHAR(20)) || ' - ' || tTestGorooh.Dsc} AS Gorooh"),
            QStringLiteral("DataCombo"));
        gorooh->SetCaption(QStringLiteral("گروه"));
        gorooh->SetComboWhereCondition(QStringLiteral("IsActive = 1"));
        v->Fields().Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        v->Refresh();

        auto *combo = qobject_cast<QComboBox *>(gorooh->Component());
        QVERIFY(combo);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList{QStringLiteral("1 - a"), QStringLiteral("2 - b")}));

        rowkit::Grid *grid = v->Grid();
        // The column goes by the alias after AS and not by the link column's name.
        const int column = grid->ColIndex(QStringLiteral("Gorooh"));
        QVERIFY(column >= 0);
        // Typing hands the cell the expression's text, and the view has to find the key behind it;
        // the screen's way hands over the key. The model row is the current one, whether newly
        // begun or being edited.
        const auto pick = [&](const QString &text, const Key &key) {
            if (typedInCell)
                return grid->model()->setData(grid->model()->index(v->CurrentRow(), grid->modelColOf(column)), text);
            gorooh->SetValue(QVariant::fromValue(key));
            return true;
        };
        // The table holds a single row throughout this test, so the query needs no WHERE.
        const auto stored = [&]() {
            return Key::fromVariantOrZero(db.scalar(QStringLiteral("SELECT TestGoroohID FROM tTestKala")));
        };
        // Reads the cell as the grid shows it. CurrentRow() counts from 0 without the header, so
        // it is turned into a grid row first.
        const auto shown = [&]() { return grid->TextMatrix(grid->gridRowOf(v->CurrentRow()), column); };

        QVERIFY(v->AddNew());
        QVERIFY(pick(QStringLiteral("2 - b"), b));
        v->Fields()(QStringLiteral("Tedad"))->SetText(QStringLiteral("3"));
        QVERIFY(v->Save());
        // The key is stored and the text is shown, so a save that wrote "2 - b" into the column,
        // or a cell that kept the bare key, fails here.
        QCOMPARE(stored(), b);
        QCOMPARE(shown(), QStringLiteral("2 - b"));

        // The second round goes through an update, where the cell already has an old text that
        // must give way to the new one.
        QVERIFY(v->Edit());
        QVERIFY(pick(QStringLiteral("1 - a"), a));
        QVERIFY(v->Save());
        QCOMPARE(stored(), a);
        QCOMPARE(shown(), QStringLiteral("1 - a"));
        delete v;
    }

    // A field that takes by typing only what a check allows (a pick column:
    // what its picker offers): a refused value stays, as typed, in the cell
    // or box, marked, the row's cell showing it as typed either way, and
    // the row is not saved; a value the screen sets is not checked.
    void typedValueCheck_data()
    {
        QTest::addColumn<bool>("inCell");       // typed into the grid cell, else into the box
        QTest::addColumn<QStringList>("typed"); // one after the other
        QTest::addColumn<bool>("taken");
        // Crosses the two ways of typing with three cases, six rows in all. The third shows that a
        // refusal is not final: typing 7 after 8 clears the mark and lets the save through.
        for (const bool cell : {true, false}) {
            const char *where = cell ? "cell" : "box";
            QTest::addRow("%s: a value it takes", where) << cell << QStringList{QStringLiteral("7")} << true;
            QTest::addRow("%s: a value it refuses", where) << cell << QStringList{QStringLiteral("8")} << false;
            QTest::addRow("%s: refused, then corrected", where)
                << cell << QStringList{QStringLiteral("8"), QStringLiteral("7")} << true;
        }
    }
    void typedValueCheck()
    {
        QFETCH(bool, inCell);
        QFETCH(QStringList, typed);
        QFETCH(bool, taken);
        db::Database &db = m_connection->db();
        // The stored quantity starts at 1, so after a refused save the table must still say 1.
        addKala(db, addGorooh(db, 1, QStringLiteral("a")), QStringLiteral("1"));
        CXDataView *v = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        v->Init(m_grid, nullptr, nullptr, nullptr, 127);
        v->SetTableName(QStringLiteral("tTestKala"));
        v->SetEditInGrid(true);
        v->SetAccessRight(15);
        v->Fields().Add(QStringLiteral("TestKalaSN"));
        rowkit::Field *tedad = v->Fields().Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        tedad->SetCaption(QStringLiteral("تعداد"));
        // Anything but 8.
        tedad->SetTypedValueCheck(
            [](const QVariant &value) { return Decimal::fromVariantOrZero(value) != Decimal::fromWhole(8); });
        v->Refresh();
        rowkit::Grid *grid = v->Grid();
        const int col = grid->modelColOf(grid->ColIndex(QStringLiteral("Tedad")));
        QVERIFY(v->Edit());
        for (const QString &text : typed) {
            if (inCell)
                QVERIFY(grid->model()->setData(grid->model()->index(0, col), text));
            else
                tedad->SetText(text);
        }
        // Looked at in the cell even when the text went into the box, since both show the same
        // field and a refusal marks both.
        QCOMPARE(grid->HasCellError(0, col), !taken);
        ScriptedPrompts prompts;
        // Scripted for each case, but used only where the save is refused; the comparison of the
        // shown texts below tells the two apart.
        prompts.answerButton(rowkit::Prompts::IdOk);
        QCOMPARE(v->Save(), taken);
        // The message names the field by its caption, quotes the text and says it is not in the
        // list. A save that goes through must show no message at all.
        QCOMPARE(prompts.texts(), taken ? QStringList() : QStringList{QStringLiteral("«تعداد»: «8» در فهرست نيست")});
        const auto stored = [&db] {
            return Decimal::fromVariantOrZero(db.scalar(QStringLiteral("SELECT Tedad FROM tTestKala")));
        };
        QCOMPARE(stored(), Decimal::fromWhole(taken ? 7 : 1));
        // What the screen sets is its own choice.
        if (!taken) {
            // The row is still in edit after the refusal. Setting the very value that was refused
            // now works, because it comes from code, and it also clears the mark that would have
            // held up the save.
            tedad->SetValue(QVariant::fromValue(Decimal::fromWhole(8)));
            QVERIFY(v->Save());
            QCOMPARE(stored(), Decimal::fromWhole(8));
        }
        delete v;
    }

    // Covers a cell with a pick button: the screen may refuse the edit beforehand, and the handler
    // of the click may close the editor while the click is still being worked off.
    void pickCellRaisesItsEvents()
    {
        db::Database &db = m_connection->db();
        addKala(db, addGorooh(db, 1, QStringLiteral("a")), QStringLiteral("1"));
        CXDataView *v = mdlTemplate::NewXDataView(m_connection.get(), m_host.get());
        v->Init(m_grid, nullptr, nullptr, nullptr, 127);
        v->SetTableName(QStringLiteral("tTestKala"));
        v->SetAccessRight(15);
        v->Fields().Add(QStringLiteral("TestKalaSN"));
        v->Fields().Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        v->Refresh();
        rowkit::Grid *grid = v->Grid();
        grid->SetEditable(rowkit::edKeyboardMouse);
        const int col = grid->ColIndex(QStringLiteral("Tedad"));
        // The three dots make the cell's editor carry a button in place of a list.
        grid->SetColComboList(col, QStringLiteral("..."));
        QList<int> before;
        int clicks = 0;
        // Captured by reference, so changing it later turns the refusing handler into a permitting
        // one without a new connection.
        bool refuse = true;
        connect(grid, &rowkit::Grid::PickBeforeEdit, this, [&](int row, int c, bool &cancel) {
            before << row << c;
            cancel = refuse;
        });
        // The pick closes the cell's editor, as its window of its own does
        // when it takes the focus: the editor goes, its button with it.
        connect(grid, &rowkit::Grid::PickButtonClick, this, [&](int, int) {
            ++clicks;
            grid->cancelEdit();
            // Forces the editor and its button to be destroyed inside the handler, the hardest
            // moment for the grid: whatever it does after raising the event must not touch them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const QModelIndex cell = grid->model()->index(0, grid->modelColOf(col));
        QVERIFY(v->Edit());
        // Qt prints this warning when edit() gets no editor, which is what the refusal brings
        // about. Announcing it keeps it out of the log, and the test fails if it does not come, so
        // it also confirms the refusal.
        QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
        grid->edit(cell);
        // Grid numbers, not model numbers: the first data row is 1, below the header.
        QCOMPARE(before, (QList<int>{1, col}));
        QVERIFY(!grid->activeEditor()); // the screen refused
        refuse = false;
        grid->edit(cell);
        QWidget *editor = grid->activeEditor();
        QVERIFY(editor);
        auto *button = editor->findChild<QToolButton *>();
        QVERIFY(button);
        // Turns null by itself when the button is destroyed, which lets the test ask about it
        // afterwards without touching freed memory.
        const QPointer<QToolButton> clicked = button;
        QTest::mouseClick(button, Qt::LeftButton);
        // Waits for the count while running the event loop, so the test holds whether the event is
        // raised during the click or shortly after it.
        QTRY_COMPARE(clicks, 1);
        QVERIFY(!clicked);
        QVERIFY(!grid->activeEditor());
        QVERIFY(v->Abort());
        delete v;
    }

    // --------------------------------------------------------- kind texts

    void kindTextsMakeControls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text"); // a check box's caption, or the frame's option captions

        QTest::newRow("TextBox") << "TextBox"
                                 << "QLineEdit" << true << "";
        QTest::newRow("DataCombo") << "DataCombo"
                                   << "QComboBox" << true << "";
        QTest::newRow("CheckBox") << "CheckBox"
                                  << "QCheckBox" << true << "";
        QTest::newRow("CheckBox (caption)") << "CheckBox (فعال)"
                                            << "QCheckBox" << true << "فعال";
        // The captions are split at the comma and stripped of their spaces; the test joins them
        // with a bar to compare them in one text.
        QTest::newRow("Frame") << "Frame (خير , بلي )"
                               << "QGroupBox" << true << "خير|بلي";
        QTest::newRow("TextBox <Disabled>") << "TextBox <Disabled>"
                                            << "QLineEdit" << false << "";
        QTest::newRow("DataCombo<Disabled>") << "DataCombo<Disabled>"
                                             << "QComboBox" << false << "";
        QTest::newRow("<Disabled> alone") << "<Disabled>"
                                          << "QLineEdit" << false << "";
        QTest::newRow("TextBox <> Disabled") << "TextBox <> Disabled"
                                             << "QLineEdit" << false << "";
        QTest::newRow("nothing") << ""
                                 << "" << true << "";
    }
    void kindTextsMakeControls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, widget);
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        rowkit::Field *f = v.Fields().Add(QStringLiteral("Vaziat"), kind);
        QVERIFY(f);
        QWidget *c = f->Component();
        // A field without a control is still a field, for the grid alone, so there is nothing
        // further to check in this case.
        if (widget.isEmpty()) {
            QVERIFY(!c);
            return;
        }
        QVERIFY(c);
        // Compares the class name itself and not by qobject_cast, so a subclass with its own
        // Q_OBJECT in place of the plain widget would fail.
        QCOMPARE(QString::fromLatin1(c->metaObject()->className()), widget);
        QTEST(c->isEnabled(), "enabled");
        // The view places the control in the details pane, or in something lying within it; the
        // screen gave no position.
        QVERIFY(m_details->isAncestorOf(c));
        QCOMPARE(c->layoutDirection(), Qt::RightToLeft);
        QString text;
        if (auto *b = qobject_cast<QCheckBox *>(c))
            text = b->text();
        else if (qobject_cast<QGroupBox *>(c))
            text = f->optionCaptions().join(u'|');
        QTEST(text, "text");
    }

    // The screen's own controls show the current row and edit it.
    void screenControlsShowAndEditTheRow()
    {
        db::Database &db = m_connection->db();
        // Row 1 is the second kind in the list, taken so that the combo has to stand away from its
        // first item. Choosing index 0 later is then a real change.
        const Key noe =
            db.query(QStringLiteral("SELECT NoeKalaSN FROM Anbar.aNoeKala ORDER BY NoeKalaCode")).key(1, u"NoeKalaSN");
        db::Keys::insert(db, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohSN"), kCodeFraction,
                         {{QStringLiteral("Code"), 1},
                          {QStringLiteral("Dsc"), QStringLiteral("الف")},
                          {QStringLiteral("Date"), QStringLiteral("14050210")},
                          {QStringLiteral("Vaziat"), 3},
                          {QStringLiteral("IsActive"), 1},
                          {QStringLiteral("NoeKalaID"), QVariant::fromValue(noe)}});
        auto *txtDsc = new QLineEdit(m_details);
        auto *txtDate = new QLineEdit(m_details);
        auto *fra = new QGroupBox(m_details);
        auto *fl = new QHBoxLayout(fra);
        // The buttons carry the captions 0, 1 and 2. Which value each stands for follows from
        // their order in the frame and the option base, not from the caption.
        QRadioButton *opn[3];
        for (int i = 0; i < 3; ++i)
            fl->addWidget(opn[i] = new QRadioButton(QString::number(i), fra));
        auto *chk = new QCheckBox(m_details);
        auto *dbc = new QComboBox(m_details);
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        v.SetAccessRight(15);
        v.Fields().Add(QStringLiteral("TestGoroohSN"));
        v.Fields().Add(QStringLiteral("Dsc"), txtDsc);
        v.Fields().Add(QStringLiteral("Date"), txtDate, 2);
        // With base 1 the first button stands for 1, so the stored 3 checks opn[2], and checking
        // opn[0] later stores 1.
        v.Fields().Add(QStringLiteral("Vaziat"), fra)->SetOptionBase(1);
        v.Fields().Add(QStringLiteral("IsActive"), chk);
        v.Fields().Add(QStringLiteral("NoeKalaID"), dbc);
        v.Refresh();
        QCOMPARE(txtDsc->text(), QStringLiteral("الف"));
        // The column holds eight digits, 14050210; mode 2 makes the field show them as a date with
        // slashes.
        QCOMPARE(txtDate->text(), QStringLiteral("1405/02/10"));
        QVERIFY(opn[2]->isChecked());
        QVERIFY(chk->isChecked());
        QVERIFY(dbc->count() > 2); // the list of the table the key refers to
        QCOMPARE(dbc->currentData().value<Key>(), noe);
        // Besides the value, the grid has a column with the option's caption. Vaziat 3 is the
        // third button, whose caption happens to be "2", so value and caption cannot be mistaken
        // for one another.
        QCOMPARE(v.Grid()->TextMatrix(1, v.Grid()->ColIndex(QStringLiteral("Vaziat_Text"))), QStringLiteral("2"));
        // The text of a linked table has a column named after the table and the link; it must read
        // the same as the combo.
        QCOMPARE(v.Grid()->TextMatrix(1, v.Grid()->ColIndex(QStringLiteral("aNoeKala_NoeKalaID"))), dbc->currentText());
        // Browsing: the controls do not change the row.
        QVERIFY(txtDsc->isReadOnly());
        QVERIFY(v.Edit());
        QVERIFY(!txtDsc->isReadOnly());
        txtDsc->setText(QStringLiteral("ب"));
        // Typed short on purpose: the two-digit year is completed to 1405 and month and day are
        // padded, so 05/3/1 is stored as 14050301.
        txtDate->setText(QStringLiteral("05/3/1"));
        opn[0]->setChecked(true);
        chk->setChecked(false);
        // The item's data and not its text is the key written, which the last comparison checks.
        dbc->setCurrentIndex(0);
        QVERIFY(v.Save());
        const db::RecordSet rs = db.query(QStringLiteral("SELECT * FROM tTestGorooh"));
        QCOMPARE(rs.text(0, u"Dsc"), QStringLiteral("ب"));
        QCOMPARE(rs.text(0, u"Date"), QStringLiteral("14050301"));
        QCOMPARE(rs.integer(0, u"Vaziat"), 1);
        QCOMPARE(rs.integer(0, u"IsActive"), 0);
        QCOMPARE(rs.key(0, u"NoeKalaID"), dbc->itemData(0).value<Key>());
    }

    // Three sources of captions meet here: the dictionary for Code, the screen's own SetCaption()
    // for Dsc, and the fixed caption of a key column. After that the current row is read again
    // without a refresh of the list.
    void allFieldsCaptionsAndFetchingTheCurrentRow()
    {
        db::Database &db = m_connection->db();
        const Key k = addGorooh(db, 1, QStringLiteral("a"));
        m_connection->DefineField(QStringLiteral("tTestGorooh.Code"), QStringLiteral("كد"));
        // Defined with no caption on purpose, as the dictionary does for keys
        // and links: the key column, where the super user sees it, is headed
        // "شماره سيستم", never by its name.
        m_connection->DefineField(QStringLiteral("tTestGorooh.TestGoroohSN"), QString());
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        v.Fields().AddAllFields(1);
        // One field for each column of tTestGorooh; a column added to createTables() changes this
        // number.
        QCOMPARE(v.Fields().Count(), 7);
        QCOMPARE(v.Fields().Item(0)->Mode(), 1); // the key column takes the key-field mode
        QVERIFY(v.Fields()(QStringLiteral("Dsc"))->Component());
        v.Fields()(QStringLiteral("Dsc"))->SetCaption(QStringLiteral("شرح"));
        v.Refresh();
        rowkit::Grid *g = v.Grid();
        QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("Code"))), QStringLiteral("كد"));
        QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("Dsc"))), QStringLiteral("شرح"));
        QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("TestGoroohSN"))));
        QCOMPARE(v.Fields()(QStringLiteral("TestGoroohSN"))->Caption(), QStringLiteral("شماره سيستم"));

        // A procedure changed the row: FetchCurRecord shows it again.
        db.exec(QStringLiteral("UPDATE tTestGorooh SET Dsc = 'b' WHERE TestGoroohSN = ?"), {QVariant::fromValue(k)});
        int fills = 0;
        connect(&v, &CDataView::FillDetailsWithData, this, [&](const rowkit::Record &r, bool fetched) {
            // A QVERIFY inside a lambda leaves the lambda only. The counter is then not raised, so
            // the comparison after the fetch fails as well and the test cannot pass over it.
            QVERIFY(fetched);
            QCOMPARE(r.text(u"Dsc"), QStringLiteral("b"));
            ++fills;
        });
        v.FetchCurRecord();
        // One fetch fills the details once. Grid cell and text box are checked separately below,
        // since both have to be brought up to date.
        QCOMPARE(fills, 1);
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("Dsc"))), QStringLiteral("b"));
        QCOMPARE(qobject_cast<QLineEdit *>(v.Fields()(QStringLiteral("Dsc"))->Component())->text(),
                 QStringLiteral("b"));
    }

    // The boxes of the detail panel read as the grid does: a joined column
    // under its own table's caption, amounts grouped (also once typed and
    // left), a typed date with its slashes, the row's key not at all.
    void panelBoxesReadAsUsersExpect()
    {
        // The group's code and the amount are chosen to show the formatting: 120000000 has to come
        // out in groups of three.
        db::Database &db = m_connection->db();
        const Key g = addGorooh(db, 7, QStringLiteral("گروه الف"));
        addKala(db, g, QStringLiteral("120000000"));
        m_connection->DefineField(QStringLiteral("tTestGorooh.Dsc"), QStringLiteral("شرح گروه"));
        m_connection->DefineField(QStringLiteral("tTestGorooh.Code"), QStringLiteral("كد گروه"));
        m_host->show();
        CDataView v(m_connection.get());
        v.Init(m_grid, m_details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestKala"));
        v.SetAccessRight(15);
        v.AddJoin(QStringLiteral("tTestKala"), 1, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohID"),
                  QStringLiteral("TestGoroohSN"));
        rowkit::FieldCollection &f = v.Fields();
        f.Add(QStringLiteral("TestKalaSN"), QStringLiteral("TextBox"), 0);
        f.Add(QStringLiteral("TestGoroohID"), QString(), 1);
        // Two ways of reaching the joined table: through the link with an arrow, and by a plain
        // expression in braces. Both have to find the caption defined for the column they end in.
        f.Add(QStringLiteral("TestGoroohID->Dsc AS GDsc"), QStringLiteral("TextBox <Disabled>"));
        f.Add(QStringLiteral("{tTestGorooh.Code} AS GCode"), QStringLiteral("TextBox <Disabled>"));
        f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        v.Refresh();
        QCOMPARE(f(QStringLiteral("GDsc"))->Caption(), QStringLiteral("شرح گروه"));
        QCOMPARE(f(QStringLiteral("GCode"))->Caption(), QStringLiteral("كد گروه"));
        QCOMPARE(v.Grid()->TextMatrix(0, v.Grid()->ColIndex(QStringLiteral("GDsc"))), QStringLiteral("شرح گروه"));
        // The key was added with a text box, so a control exists, but the view keeps it hidden.
        QVERIFY(f(QStringLiteral("TestKalaSN"))->Component()->isHidden());
        auto *amount = qobject_cast<QLineEdit *>(f(QStringLiteral("Tedad"))->Component());
        QCOMPARE(amount->text(), QStringLiteral("120,000,000"));

        QVERIFY(v.Edit());
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("2500000.5"));
        // The grouping of typed digits happens when the box loses the focus. The event is sent
        // directly, so the test does not depend on the window being active on the machine it runs
        // on.
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(amount, &left);
        QCOMPARE(amount->text(), QStringLiteral("2,500,000.5"));
        QVERIFY(v.Save());
        // The separators belong to the display: the stored value is the plain number, with its
        // fraction intact.
        QCOMPARE(Decimal::fromVariantOrZero(db.scalar(QStringLiteral("SELECT Tedad FROM tTestKala"))),
                 Decimal::parse(u"2500000.5").value());

        // A second view with panes of its own, since the first one still occupies the shared ones.
        // The host deletes the new panes.
        CDataView groups(m_connection.get());
        groups.Init(new QWidget(m_host.get()), new QWidget(m_host.get()), nullptr, nullptr, 207);
        groups.SetTableName(QStringLiteral("tTestGorooh"));
        groups.SetAccessRight(15);
        groups.Fields().Add(QStringLiteral("TestGoroohSN"));
        groups.Fields().Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
        groups.Refresh();
        auto *date = qobject_cast<QLineEdit *>(groups.Fields()(QStringLiteral("Date"))->Component());
        QVERIFY(groups.Edit());
        date->clear();
        // Digits alone go in, the slashes appear once the box is left, and the stored text is the
        // eight digits again.
        QTest::keyClicks(date, QStringLiteral("14050923"));
        QApplication::sendEvent(date, &left);
        QCOMPARE(date->text(), QStringLiteral("1405/09/23"));
        QVERIFY(groups.Save());
        QCOMPARE(db.scalar(QStringLiteral("SELECT Date FROM tTestGorooh")).toString(), QStringLiteral("14050923"));
    }

    // ------------------------------------------------------------ save path

    void procedureSavePathReturnsTheNewKey()
    {
        // Drives insert, update and delete through the three procedures registered at the top of
        // the file, and follows the new key back to the view.
        db::Database &db = m_connection->db();
        db.exec(QStringLiteral("CREATE TABLE tTestRoydad (TestRoydadSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                               " Kind VARCHAR(100) NOT NULL, Status INTEGER NOT NULL, Dsc VARCHAR(100))"));
        CDataView v(m_connection.get());
        v.Init(m_grid, nullptr, nullptr, nullptr, 127);
        v.SetTableName(QStringLiteral("tTestRoydad"));
        v.SetInsertSPName(QStringLiteral("_sp_TestRoydad_Insert"));
        v.SetUpdateSPName(QStringLiteral("_sp_TestRoydad_Update"));
        v.SetDeleteSPName(QStringLiteral("_sp_TestRoydad_Delete"));
        v.SetDeleteQuestion(QString());
        v.SetAccessRight(15);
        v.SetSQLRows(QStringLiteral("Top 5"));
        // A fraction other than kCodeFraction, so a key ending in .842 proves that the default
        // travelled through the procedure and was not taken from somewhere else.
        const Key site = Key::parse(u"0.842").value();
        v.Fields().Add(QStringLiteral("TestRoydadSN"))->SetDefaultValue(QVariant::fromValue(site));
        v.Fields().Add(QStringLiteral("Kind"));
        v.Fields().Add(QStringLiteral("Status"));
        v.Fields().Add(QStringLiteral("Dsc"));
        v.Refresh();
        QVariant keySeen;
        rowkit::WriteCommand command;
        // The key is noted at the moment a screen would use it, right after the save's command,
        // and not after the test function has gone on.
        connect(&v, &CDataView::AfterCommandClick, this, [&](int c) {
            if (c == rowkit::cmdSave)
                keySeen = v.Fields()(QStringLiteral("TestRoydadSN"))->Value();
        });
        // Keeps the last command only; each step below looks at it right after its own write.
        connect(&v, &CDataView::AfterSPExecute, this, [&](int, const rowkit::WriteCommand &c) { command = c; });
        QVERIFY(v.AddNew());
        v.Fields()(QStringLiteral("Kind"))->SetValue(QStringLiteral("Form"));
        v.Fields()(QStringLiteral("Status"))->SetValue(4);
        QVERIFY(v.Save());
        // The command names the procedure, which shows that the write did not go to the table
        // directly.
        QCOMPARE(command.procedure, QStringLiteral("_sp_TestRoydad_Insert"));
        const Key key = keySeen.value<Key>();
        QVERIFY(key.serial() > 0);
        QCOMPARE(key.fraction(), site);
        const auto stored = [&](const char *column) {
            return db
                .scalar(QStringLiteral("SELECT %1 FROM tTestRoydad WHERE TestRoydadSN = ?").arg(QLatin1String(column)),
                        {QVariant::fromValue(key)})
                .toString();
        };
        QCOMPARE(stored("Kind"), QStringLiteral("Form"));
        // After the save the view stands on the row it has written, found again by the returned
        // key.
        QCOMPARE(v.CurrentKey(), key.toString());

        QVERIFY(v.Edit());
        // A single changed column, so the update's procedure receives no Status and its check has
        // to let that pass.
        v.Fields()(QStringLiteral("Dsc"))->SetValue(QStringLiteral("Dsc"));
        QVERIFY(v.Save());
        QCOMPARE(command.procedure, QStringLiteral("_sp_TestRoydad_Update"));
        QCOMPARE(stored("Dsc"), QStringLiteral("Dsc"));

        // A procedure's refusal keeps the row in edit and writes nothing.
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(v.Edit());
        // Outside 1 to 4, so requireStatus() fails the procedure before its UPDATE is run.
        v.Fields()(QStringLiteral("Status"))->SetValue(9);
        QVERIFY(!v.Save());
        QCOMPARE(v.State(), 2);
        // The procedure's own words reach the user unchanged.
        QCOMPARE(prompts.prompts().last().text, QStringLiteral("نوع عمل نادرست است"));
        // Needed before the delete: the refused row is still in edit, and aborting also puts the 4
        // back.
        QVERIFY(v.Abort());
        QCOMPARE(stored("Status"), QStringLiteral("4"));

        QVERIFY(v.Delete());
        QCOMPARE(command.procedure, QStringLiteral("_sp_TestRoydad_Delete"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestRoydad WHERE TestRoydadSN = ?"),
                           {QVariant::fromValue(key)})
                     .toInt(),
                 0);
    }

    // ------------------------------------------------- values and loading

    void numbersAndKeysAreExact()
    {
        // One quantity has no exact binary form and the other uses the full four decimals, so a
        // detour through a double would show in a value or its text.
        db::Database &db = m_connection->db();
        const Key g = addGorooh(db, 1, QStringLiteral("a"));
        addKala(db, g, QStringLiteral("0.1"));
        addKala(db, g, QStringLiteral("123456789.1234"));
        CDataView v(m_connection.get());
        v.Init(m_grid, nullptr, nullptr, nullptr, 127);
        v.SetTableName(QStringLiteral("tTestKala"));
        v.SetSQLOrderBy(QStringLiteral("Tedad"));
        v.Fields().Add(QStringLiteral("TestKalaSN"));
        v.Fields().Add(QStringLiteral("TestGoroohID"));
        v.Fields().Add(QStringLiteral("Tedad"))->SetFormat(QStringLiteral("#,#.####"));
        v.Refresh();
        // The type is checked along with the value: a key delivered as a double or a text could
        // still compare equal after a conversion.
        QCOMPARE(v.FieldValue(QStringLiteral("TestGoroohID"), 1).metaType(), QMetaType::fromType<Key>());
        QCOMPARE(v.FieldValue(QStringLiteral("TestGoroohID"), 1).value<Key>(), g);
        QCOMPARE(v.FieldValue(QStringLiteral("Tedad"), 2).metaType(), QMetaType::fromType<Decimal>());
        QCOMPARE(v.FieldValue(QStringLiteral("Tedad"), 2).value<Decimal>(), Decimal::parse(u"123456789.1234").value());
        QCOMPARE(v.FieldText(QStringLiteral("Tedad"), 2), QStringLiteral("123,456,789.1234"));
        QCOMPARE(v.Grid()->TextMatrix(1, v.Grid()->ColIndex(QStringLiteral("Tedad"))), QStringLiteral("0.1"));
        // A key that is not in the list gives -1. A key may also be asked for as text, as the next
        // line does; 2.111 was inserted second and also sorts second by quantity, so its row is 2.
        QCOMPARE(v.GetKeyRow(QVariant::fromValue(Key::compose(999, kCodeFraction))), -1);
        QCOMPARE(v.GetKeyRow(QStringLiteral("2.111")), 2);
        // Column names are found whatever their case, and the grid gives back the spelling of the
        // field.
        QCOMPARE(v.Grid()->ColKey(v.Grid()->ColIndex(QStringLiteral("tedad"))), QStringLiteral("Tedad"));
        QCOMPARE(v.Grid()
                     ->model()
                     ->headerData(v.Grid()->modelColOf(v.Grid()->ColIndex(QStringLiteral("Tedad"))), Qt::Horizontal,
                                  Qt::UserRole)
                     .toString(),
                 QStringLiteral("Tedad"));
    }

    // Loads part of a long list, then disturbs the connection with other statements before asking
    // for rows far down. Key, quantity and row number agree by construction, so a lost or repeated
    // row shifts the results that follow.
    void largeListsLoadAsTheyAreRead()
    {
        ScriptedPrompts prompts;
        db::Database &db = m_connection->db();
        const Key g = addGorooh(db, 1, QStringLiteral("a"));
        {
            // One transaction for the 1500 inserts, which spares a commit for each of them.
            db::Transaction t(db);
            for (int i = 1; i <= 1500; ++i)
                db.exec(QStringLiteral("INSERT INTO tTestKala (TestKalaSN, TestGoroohID, Tedad) VALUES (?, ?, ?)"),
                        {QVariant::fromValue(Key::compose(i, kCodeFraction)), QVariant::fromValue(g), i});
            t.commit();
        }
        CDataView v(m_connection.get());
        showKalaByTedad(v);
        rowkit::Grid *grid = v.Grid();
        // Rows are there right after the refresh, yet not all 1500 of them have been read: the
        // list is filled in portions.
        QVERIFY(grid->LoadedRows() > 1);
        QVERIFY(rowsRead(v) < 1500);
        // A missing view counts as one without rows, so callers need no check of their own.
        QVERIFY(!mdlPJ::HasDataRows(nullptr));
        // Other statements run between two reads of the list, one of them
        // failing and rolled back.
        db::Keys::insert(db, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohSN"), kCodeFraction,
                         {{QStringLiteral("Code"), 2}});
        QVERIFY(rowsRead(v) < 1000);
        v.model()->fetchMore();
        // Fails because Code has neither a value nor a default. The error and its rollback must
        // not end the reading of the list, which the lookups below carry on with.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            db::Keys::insert(db, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohSN"), kCodeFraction, {}));
        // Row 1400 lies beyond what was read so far, so the lookup has to read on until it meets
        // the key. A lookup in the loaded rows alone would give -1.
        QCOMPARE(v.GetKeyRow(QVariant::fromValue(Key::compose(1400, kCodeFraction))), 1400);
        QCOMPARE(grid->FindRow(QStringLiteral("1499"), -1, grid->ColIndex(QStringLiteral("Tedad"))), 1499);
        // The 1500 rows and the header.
        QCOMPARE(grid->Rows(), 1501);
        QCOMPARE(v.FilterRows(QStringLiteral("149"), QStringLiteral("Tedad")), 12); // 149, 1149 and 1490..1499
        // Without a column the search covers the keys too: 49.1 is found in 49.111 and in
        // 1449.111, once in each hundred from 0 to 14, which makes 15.
        QCOMPARE(v.FilterRows(QStringLiteral("49.1")), 15); // the keys 49.111, 149.111, ..., 1449.111
        QCOMPARE(v.FilterRows(QString()), 1500);
    }

    // Scrolling a long list to its end: every row arrives, once and in
    // order. On a server that hands rows over in pages, each read takes as
    // many rows as are loaded, so the end is a handful of reads away rather
    // than one read per 256 rows.
    // A computed column has no declared type: SQLite names the type of its
    // first value. A whole first value must not cut the fractions of the
    // rows after it.
    void aComputedColumnKeepsFractionsAfterAWholeFirstValue()
    {
        db::Database &db = m_connection->db();
        const Key g = addGorooh(db, 1, QStringLiteral("a"));
        // The order by Vazn puts 25 before 148.5, so the whole number is the first value met, the
        // situation the test is about.
        addKala(db, g, QStringLiteral("25"));
        addKala(db, g, QStringLiteral("148.5"));
        QWidget nav(m_host.get());
        CXViewer *viewer = mdlTemplate::NewXViewer(m_connection.get(), m_host.get());
        viewer->Init(m_grid, &nav);
        viewer->SetSQLSelect(QStringLiteral("SELECT TestKalaSN, COALESCE(Tedad, 0) AS Vazn FROM tTestKala"));
        viewer->SetSQLOrderBy(QStringLiteral("Vazn"));
        viewer->Refresh();
        QCOMPARE(viewer->DataRows(), 2);
        // fromVariant() and parse() are compared as they come, without taking the value out, so a
        // failed conversion shows as a difference and not as a zero.
        QCOMPARE(Decimal::fromVariant(viewer->FieldValue(QStringLiteral("Vazn"), 1)),
                 Decimal::parse(QStringLiteral("25")));
        QCOMPARE(Decimal::fromVariant(viewer->FieldValue(QStringLiteral("Vazn"), 2)),
                 Decimal::parse(QStringLiteral("148.5")));
        // The text is checked besides the value, because a column taken for whole numbers could
        // still be cut in the formatting.
        QVERIFY2(viewer->FieldText(QStringLiteral("Vazn"), 2).contains(QStringLiteral("148.5")),
                 qPrintable(viewer->FieldText(QStringLiteral("Vazn"), 2)));
    }

    void scrollingToTheEndReadsEveryRowInAFewSteps()
    {
        // Long enough that reading in equal small portions and reading in growing ones give
        // clearly different counts.
        constexpr int kRows = 5000;
        addNumberedKala(kRows, "i");
        CDataView v(m_connection.get());
        showKalaByTedad(v);
        rowkit::RowModel *model = v.model();
        QVERIFY(rowsRead(v) < kRows);
        int reads = 0;
        // The second condition is a guard: a model that keeps promising more rows would otherwise
        // loop for ever.
        while (model->canFetchMore() && reads <= kRows) {
            model->fetchMore();
            ++reads;
        }
        QCOMPARE(model->dataRows(), kRows);
        // Slots address the values of a row as read, which model->value() takes; they are looked
        // up by name once and not for each of the 5000 rows.
        const int tedad = model->slotOf(QStringLiteral("Tedad"));
        const int key = model->slotOf(QStringLiteral("TestKalaSN"));
        for (int r = 0; r < kRows; ++r) {
            // The i-th row has quantity i and key i.111, so one comparison with r + 1 proves both
            // place and content.
            QCOMPARE(model->value(r, tedad).value<Decimal>(), Decimal(r + 1));
            QCOMPARE(model->value(r, key).value<Key>(), Key::compose(r + 1, kCodeFraction));
        }
        // Starting from 256 rows, doubling goes 512, 1024, 2048, 4096 and then the rest: five
        // reads for 5000 rows. The bound of 6 leaves one to spare, while portions of 256 would
        // take about twenty.
        if (m_db->isPostgres())
            QVERIFY2(reads <= 6, qPrintable(QStringLiteral("%1 reads").arg(reads)));
    }

    // The "last" command on a long list, then the rows read back to the
    // first, one at a time: every row in its place. From a server that counts
    // the rows at the open, the jump reads the first rows and a run at the
    // end, not the rows between; the rows between are read as they are asked
    // for, from the end backwards too.
    void theLastRowIsOneReadAway()
    {
        constexpr int kRows = 3000;
        addNumberedKala(kRows, "i");
        CDataView v(m_connection.get());
        showKalaByTedad(v);
        // Shown, because a visible list also paints and counts its rows, which the jump has to get
        // along with.
        m_host->show();
        rowkit::RowModel *model = v.model();
        QVERIFY(v.RunCommand(rowkit::cmdLast));
        QCoreApplication::processEvents();
        // Counted from 0, so the last of 3000 rows is 2999; in the grid, with its header, the same
        // row is 3000.
        QCOMPARE(v.CurrentRow(), kRows - 1);
        QCOMPARE(v.CurrentKey(), Key::compose(kRows, kCodeFraction).toString());
        rowkit::Grid *grid = v.Grid();
        QCOMPARE(grid->TextMatrix(kRows, grid->ColIndex(QStringLiteral("Tedad"))), Decimal(kRows).toString());
        // At most 2000 of the 3000 rows may have been read, so a jump that simply reads through to
        // the end fails here.
        if (m_db->isPostgres())
            QVERIFY2(rowsRead(v) <= 2000, qPrintable(QStringLiteral("%1 rows read").arg(rowsRead(v))));
        const int tedad = model->slotOf(QStringLiteral("Tedad"));
        const int key = model->slotOf(QStringLiteral("TestKalaSN"));
        // Walking backwards is the awkward order for a list that is read forwards; asking for a
        // value is what brings the row in.
        for (int r = kRows - 1; r >= 0; --r) {
            QCOMPARE(model->value(r, tedad).value<Decimal>(), Decimal(r + 1));
            QCOMPARE(model->value(r, key).value<Key>(), Key::compose(r + 1, kCodeFraction));
        }
        QCOMPARE(model->dataRows(), kRows);
        // Once each row was asked for, none may be left counted but unread.
        QCOMPARE(rowsRead(v), kRows);
        QVERIFY(model->atEnd());
    }

    // "last" on a long list another workstation changed since the list was
    // shown: the list's own rows, as many as it reads, its last row in its
    // place, none missing and none made up.
    void theLastRowIsTheListsOwn()
    {
        // The rows deleted below are the last ones of the list, exactly where the jump goes.
        constexpr int kRows = 3000;
        addNumberedKala(kRows, "i");
        CDataView v(m_connection.get());
        showKalaByTedad(v);
        {
            // A second connection to the same database, closed at the end of the block, plays the
            // other workstation; its delete is finished before the jump begins.
            const std::unique_ptr<db::Database> other = m_db->open();
            // Removes the quantities 2501 to 3000, 500 rows. The list was opened before that, so
            // it still has to show 3000.
            other->exec(QStringLiteral("DELETE FROM tTestKala WHERE Tedad > ?"), {kRows - 500});
        }
        // Nothing is scripted, since no message is expected; the last line of the test prints the
        // texts if one came up.
        ScriptedPrompts prompts;
        m_host->show();
        QVERIFY(v.RunCommand(rowkit::cmdLast));
        QCoreApplication::processEvents();
        QCOMPARE(v.CurrentRow(), kRows - 1);
        QCOMPARE(v.CurrentKey(), Key::compose(kRows, kCodeFraction).toString());
        rowkit::RowModel *model = v.model();
        QCOMPARE(model->dataRows(), kRows);
        model->fetchAll();
        const int key = model->slotOf(QStringLiteral("TestKalaSN"));
        // Covers the whole length, the deleted part included: a row missing there would shift the
        // keys and one made up would not fit them.
        for (int r = 0; r < kRows; ++r)
            QCOMPARE(model->value(r, key).value<Key>(), Key::compose(r + 1, kCodeFraction));
        QVERIFY2(prompts.prompts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
    }

    // A long list shows its first rows before the server made the rest: a
    // row further on that the server cannot make (a division by zero) stops
    // nothing while the first rows show. Once they are painted the list
    // counts its rows: it has its whole length, and its last row reads.
    void aLongListShowsItsFirstRowsBeforeTheRestIsMade()
    {
        if (!m_db->isPostgres())
            QSKIP("SQLite steps its statement as rows are asked for");
        ScriptedPrompts prompts;
        QWidget nav(m_host.get());
        CXViewer *viewer = mdlTemplate::NewXViewer(m_connection.get(), m_host.get());
        viewer->Init(m_grid, &nav);
        // Row 20000 divides by zero. For g = 1 the division is 100 / 19999 between whole numbers,
        // which gives the 0 expected below.
        viewer->SetSQLSelect(
            QStringLiteral("SELECT g AS Radif, 100 / (20000 - g) AS Sahm FROM generate_series(1, 30000) AS g"));
        viewer->Refresh();
        // The rows the list holds now (the grid's; the viewer's DataRows
        // would read the list to its end).
        rowkit::Grid *grid = viewer->Grid();
        auto held = [grid] { return grid->LoadedRows() - grid->FixedRows(); };
        QVERIFY(held() > 0);
        // Fewer than 20000 rows held means that the failing row has not been reached.
        QVERIFY(held() < 20000);
        QCOMPARE(viewer->FieldValue(QStringLiteral("Radif"), 1).toInt(), 1);
        QCOMPARE(viewer->FieldValue(QStringLiteral("Sahm"), 1).toInt(), 0);
        QVERIFY2(prompts.prompts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));

        // A query without the failing row, since counting the list makes the server produce each
        // row.
        viewer->SetSQLSelect(QStringLiteral("SELECT g AS Radif FROM generate_series(1, 30000) AS g"));
        viewer->Refresh();
        // Before the window is shown nothing has been painted, so the list does not know its
        // length yet; after show() and one pass of the events it does.
        QVERIFY(held() < 30000);
        m_host->show();
        QCoreApplication::processEvents();
        QCOMPARE(held(), 30000);
        QCOMPARE(viewer->FieldValue(QStringLiteral("Radif"), 30000).toInt(), 30000);
        // Back near the top after reading the last row: both ends have to be readable in either
        // order.
        QCOMPARE(viewer->FieldValue(QStringLiteral("Radif"), 2).toInt(), 2);
        QVERIFY2(prompts.prompts().isEmpty(), qPrintable(prompts.texts().join(u'\n')));
    }

    // A long list's first page reads no further than its first rows: once
    // they are painted (and, from a server that counts its rows, counted),
    // whether it has a row, its merged cells and a column's colours read no
    // more. The cells merge over the rows read, and over every row once all
    // are read (at once, for a print or an export that reads them all); the
    // colours hold for rows not read yet. A cell's own background wins over
    // its column's, and a column's over a row rule's.
    void aLongListMergesAndColoursWithoutReadingFurther()
    {
        constexpr int kRows = 3000;
        // The goods belong to one group, so each cell of the first column is equal and the merge
        // spans as far as it is allowed to.
        addNumberedKala(kRows, "i");
        QWidget nav(m_host.get());
        CXViewer *viewer = mdlTemplate::NewXViewer(m_connection.get(), m_host.get());
        viewer->Init(m_grid, &nav);
        // The merged column first: the view reads on when the last row's
        // first cell shows.
        viewer->SetSQLSelect(QStringLiteral("SELECT TestGoroohID, TestKalaSN, Tedad FROM tTestKala"));
        viewer->SetSQLOrderBy(QStringLiteral("Tedad"));
        viewer->Refresh();
        rowkit::Grid *grid = viewer->Grid();
        const int group = grid->ColIndex(QStringLiteral("TestGoroohID"));
        const int tedad = grid->ColIndex(QStringLiteral("Tedad"));
        grid->SetMergeCells(rowkit::mcRestrictAll);
        grid->SetMergeCol(group, true);
        grid->SetColForeColor(tedad, QColor(255, 0, 0));
        const QColor columnBack(245, 170, 141), ruleBack(0, 0, 255), cellBack(255, 255, 0);
        grid->SetColBackColor(tedad, columnBack);
        // The rule gives its colour for any value, so a cell that shows another one must have got
        // it from its column or from itself.
        grid->SetRowColorRule(group, [ruleBack](const QVariant &) { return ruleBack; });
        m_host->show();
        // Lets the paint, the count and any short timers run before the number of rows read is
        // taken as the baseline.
        for (int i = 0; i < 3; ++i)
            QTest::qWait(20);
        auto *model = qobject_cast<rowkit::RowModel *>(grid->model());
        QVERIFY(model);
        // Rows the server has counted but not sent are left out, as in rowsRead().
        auto read = [model] { return model->dataRows() - model->unreadRows(); };
        const int first = read();
        QVERIFY2(first < kRows, qPrintable(QStringLiteral("%1 rows read").arg(first)));
        QVERIFY(viewer->HasRows());
        // The last row the grid knows, which on a counting server is one that has not been read.
        // The column's colours must answer for it without fetching it.
        const int last = grid->LoadedRows() - 1;
        QCOMPARE(grid->Cell(rowkit::cpForeColor, last, tedad).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(grid->Cell(rowkit::cpBackColor, last, tedad).value<QColor>(), columnBack);
        // A row rule reads its row's value: asked of rows read.
        const int top = grid->FixedRows();
        QCOMPARE(grid->Cell(rowkit::cpBackColor, top, group).value<QColor>(), ruleBack);
        // Colours a single cell, so the three levels can be compared side by side: this cell, the
        // one below it with the column's colour, and the group column with the rule's.
        grid->SetCell(rowkit::cpBackColor, top, tedad, top, tedad, cellBack);
        QCOMPARE(grid->Cell(rowkit::cpBackColor, top, tedad).value<QColor>(), cellBack);
        // The same precedence once more, this time in what is handed to the painter and not in
        // what the property reports.
        QCOMPARE(grid->CellStyleOption(top, tedad).backgroundBrush.color(), cellBack);
        QCOMPARE(grid->CellStyleOption(top + 1, tedad).backgroundBrush.color(), columnBack);
        QCOMPARE(grid->CellStyleOption(top + 1, group).backgroundBrush.color(), ruleBack);
        // After all these questions the count of rows read is the same as before them.
        QCOMPARE(read(), first);
        // The last row read stands alone while more can be read in order
        // (a counted list's unread rows part it from the rest already).
        const int alone = model->canFetchMore(QModelIndex()) ? 1 : 0;
        QCOMPARE(grid->rowSpan(0, grid->modelColOf(group)), first - alone);

        // Read to the end (as a print or an export reads), merged at once.
        grid->fetchAll();
        QCOMPARE(read(), kRows);
        // One span over the whole list, there at once: the test waits for no timer after
        // fetchAll().
        QCOMPARE(grid->rowSpan(0, grid->modelColOf(group)), kRows);
        QCOMPARE(grid->Cell(rowkit::cpForeColor, grid->FixedRows() + kRows - 1, tedad).value<QColor>(),
                 QColor(255, 0, 0));
        QCOMPARE(grid->Cell(rowkit::cpBackColor, grid->FixedRows() + kRows - 1, tedad).value<QColor>(), columnBack);

        // Quantities start at 1, so the condition matches nothing and HasRows() has to answer
        // false for a list that is truly empty.
        viewer->SetSQLSelect(QStringLiteral("SELECT TestKalaSN, TestGoroohID, Tedad FROM tTestKala WHERE Tedad < 0"));
        viewer->Refresh();
        QVERIFY(!viewer->HasRows());
    }

    // A list whose rows are all read at its open holds no cursor on the
    // server: none is left open for an empty list or a short one.
    void aListReadWholeAtItsOpenHoldsNoCursor_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no row") << 0;
        QTest::newRow("fewer than the first batch") << 5;
    }
    // Both sizes have to be at the end straight after the refresh, with nothing left to fetch.
    void aListReadWholeAtItsOpenHoldsNoCursor()
    {
        QFETCH(int, rows);
        // The call has to be skipped for 0: the recursive query in addNumberedKala() starts from a
        // fixed first row, so it would insert one row even then.
        if (rows > 0)
            addNumberedKala(rows, "i");
        CDataView v(m_connection.get());
        showKalaByTedad(v);
        QCOMPARE(v.model()->dataRows(), rows);
        QVERIFY(v.model()->atEnd());
        QVERIFY(!v.model()->canFetchMore());
    }

    // Every cell of a long list read as the grid shows it: each cell gives
    // its text and value; the rows stay as the engine gave them (in the
    // pages of a server that hands rows over in pages), with no converted
    // copy kept beside them. A row whose whole values are asked for is
    // converted alone.
    void readingEveryCellKeepsNoSecondCopyOfTheRows()
    {
        constexpr int kRows = 3000;
        // Gives quantities with up to two decimals, from 1.25 to 3750, so that texts and values
        // have a fraction to lose.
        addNumberedKala(kRows, "i * 1.25");
        CDataView v(m_connection.get());
        showKalaByTedad(v);
        rowkit::RowModel *model = v.model();
        model->fetchAll();
        QCOMPARE(model->dataRows(), kRows);
        // Columns of the model here, for index(); rowValues() further down is addressed by slots,
        // hence the second lookup there.
        const int tedad = model->columnOf(QStringLiteral("Tedad"));
        const int key = model->columnOf(QStringLiteral("TestKalaSN"));
        for (int r = 0; r < kRows; ++r) {
            // Units are ten-thousandths: 1.25 is 12500 of them, and row r holds r + 1 times that,
            // worked out in whole numbers.
            const Decimal quantity = Decimal::fromUnits(qint64(r + 1) * 12500);
            QCOMPARE(model->index(r, tedad).data().toString(), quantity.toString());
            // Text and value are asked for in different roles, and both have to come straight from
            // the stored row.
            QCOMPARE(model->index(r, tedad).data(rowkit::RowModel::ValueRole).value<Decimal>(), quantity);
            QCOMPARE(model->index(r, key).data().toString(), Key::compose(r + 1, kCodeFraction).toString());
        }
        // Six thousand cells were read by now, their values and texts among them, and no row has
        // been converted as a whole.
        QCOMPARE(model->convertedRows(), 0);
        const QVariantList last = model->rowValues(kRows - 1);
        // 3000 times 1.25 is 3750. Asking for the whole row converts that row, so the count goes
        // from 0 to 1.
        QCOMPARE(last.value(model->slotOf(QStringLiteral("Tedad"))).value<Decimal>(), Decimal(3750));
        QCOMPARE(model->convertedRows(), 1);
    }

    // A click on a column's header sorts the list by the column's exact
    // values, empty ones first, though its rows were read and not looked at;
    // the next click turns the order round. A sum SQLite keeps as
    // 0.30000000000000004 is 0.3, equal to a 0.3 written as such (the two
    // keep their order), and the values read after the sort are exact.
    void aHeaderClickSortsByExactValues()
    {
        // A table of its own, as the test needs a quantity column that may be null.
        db::Database &db = m_connection->db();
        db.exec(QStringLiteral("CREATE TABLE tTestMablagh (TestMablaghSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                               " Mablagh NUMERIC(19,4))"));
        // Five rows: an empty one, a computed 0.3, a written 0.3, 12.5 and -1. The serials 1 to 5
        // identify them after sorting.
        db.exec(QStringLiteral("INSERT INTO tTestMablagh VALUES (1.111, NULL), (2.111, 0.1 + 0.2), (3.111, 0.3),"
                               " (4.111, 12.5), (5.111, -1)"));
        CDataView v(m_connection.get());
        v.Init(m_grid, nullptr, nullptr, nullptr, 127);
        v.SetTableName(QStringLiteral("tTestMablagh"));
        v.SetSQLOrderBy(QStringLiteral("TestMablaghSN"));
        v.Fields().Add(QStringLiteral("TestMablaghSN"));
        v.Fields().Add(QStringLiteral("Mablagh"));
        m_host->show();
        v.Refresh();
        rowkit::Grid *grid = v.Grid();
        // Clicks on the header sort only once this is switched on.
        grid->SetExplorerBar(rowkit::ebSort);
        QCoreApplication::processEvents();
        QHeaderView *header = grid->horizontalHeader();
        const int section = grid->modelColOf(grid->ColIndex(QStringLiteral("Mablagh")));
        // Two clicks a little apart: not one double click.
        auto within = [&](int click) {
            // The first click lands at a third of the section's width and the second at two
            // thirds, so Qt does not take the pair for a double click, which would sort once less.
            return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) * (click + 1) / 3,
                          header->height() / 2);
        };
        // Ascending is the empty row, -1, the two 0.3 and 12.5. Descending is no plain reversal: 2
        // still comes before 3, because equal values keep their order. Comparing doubles would put
        // 3 before 2 in the ascending case.
        const QMap<Qt::SortOrder, QList<int>> serials{{Qt::AscendingOrder, {1, 5, 2, 3, 4}},
                                                      {Qt::DescendingOrder, {4, 2, 3, 5, 1}}};
        QList<Qt::SortOrder> orders;
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, within(click));
            // The indicator has to stand on the clicked column; its direction then picks the
            // expected order, so the test does not prescribe which direction comes first.
            QCOMPARE(header->sortIndicatorSection(), section);
            const Qt::SortOrder order = header->sortIndicatorOrder();
            orders << order;
            QList<int> shown;
            for (int r = 1; r <= 5; ++r)
                shown << int(v.FieldValue(QStringLiteral("TestMablaghSN"), r).value<Key>().serial());
            QCOMPARE(shown, serials.value(order));
            // Finds the row where key 2 went in this order, counted from 1 for FieldValue().
            const int sum = int(shown.indexOf(2)) + 1;
            QCOMPARE(v.FieldValue(QStringLiteral("Mablagh"), sum).value<Decimal>(), Decimal::parse(u"0.3").value());
            // The empty amount sorts like the smallest value but must still read as null, not as
            // 0.
            QVERIFY(v.FieldValue(QStringLiteral("Mablagh"), int(shown.indexOf(1)) + 1).isNull());
        }
        // Without this a second click that changed nothing would pass, as the same direction would
        // meet the same list twice.
        QVERIFY(orders.at(0) != orders.at(1));
    }

    // ------------------------------------------------------------- catalogue

    void theNamingRuleFindsTablesOfEveryDatabase()
    {
        // The catalogue belongs to the connection; the names are compared in lower case because
        // engines differ in the case they report.
        rowkit::DatabaseCatalog &c = rowkit::DatabaseCatalog::of(*m_connection);
        // Asked by key name alone, the search has to go beyond the main database: KalaSN is the
        // key of a table in Anbar, and sqlName comes back with that prefix.
        const auto kala = c.tableKeyedBy(QStringLiteral("KalaSN"));
        QVERIFY(kala.has_value());
        QCOMPARE(kala->database, QStringLiteral("Anbar"));
        QCOMPARE(kala->sqlName.toLower(), QStringLiteral("anbar.akala"));
        const auto own = c.table(QStringLiteral("tTestGorooh"));
        QVERIFY(own.has_value());
        QCOMPARE(own->key.toLower(), QStringLiteral("testgoroohsn"));
        QCOMPARE(own->sqlName.toLower(), QStringLiteral("ttestgorooh"));
        // An unknown name gives an empty result and not an error.
        QVERIFY(!c.table(QStringLiteral("tNothingHere")).has_value());
        QVERIFY(c.columns(QStringLiteral("Anbar.aKala")).contains(QStringLiteral("dsc"), Qt::CaseInsensitive));
        // A table made after its database was read: a name not found reads
        // the catalogue again.
        m_connection->db().exec(
            QStringLiteral("CREATE TABLE tTestLater (TestLaterSN NUMERIC(19,4) NOT NULL PRIMARY KEY)"));
        // The fallback to an empty TableInfo turns a table not found into a failed comparison and
        // not into an exception.
        QCOMPARE(c.table(QStringLiteral("tTestLater")).value_or(rowkit::TableInfo()).key.toLower(),
                 QStringLiteral("testlatersn"));
        QCOMPARE(c.tableKeyedBy(QStringLiteral("TestLaterSN")).value_or(rowkit::TableInfo()).name.toLower(),
                 QStringLiteral("ttestlater"));

        // A lookup through the naming rule, read over two databases.
        const Key g = addGorooh(m_connection->db(), 1, QStringLiteral("a"));
        const db::RecordSet goods =
            m_connection->db().query(QStringLiteral("SELECT KalaSN, Dsc FROM Anbar.aKala ORDER BY KalaCode"));
        // Written as plain SQL with a composed key, 1.111, since addKala() does not fill KalaID.
        m_connection->db().exec(
            QStringLiteral("INSERT INTO tTestKala (TestKalaSN, TestGoroohID, KalaID) VALUES (?, ?, ?)"),
            {QVariant::fromValue(Key::compose(1, kCodeFraction)), QVariant::fromValue(g),
             QVariant::fromValue(goods.key(0, u"KalaSN"))});
        CDataView v(m_connection.get());
        v.Init(m_grid, nullptr, nullptr, nullptr, 127);
        v.SetTableName(QStringLiteral("tTestKala"));
        // No join is declared: the view has to work out from KalaID alone which table is meant,
        // that it lives in Anbar, and how to join it.
        v.Fields().Add(QStringLiteral("KalaID->Dsc as Kala"));
        v.Refresh();
        QCOMPARE(v.FieldText(QStringLiteral("Kala"), 1), goods.text(0, u"Dsc"));
    }

private:
    // The rows a view read from its list so far (rows counted at the open
    // and not read yet left out).
    static int rowsRead(CDataView &v) { return v.model()->dataRows() - v.model()->unreadRows(); }

    // `rows` goods of one new group, keyed 1.111, 2.111, ... in order, the
    // quantity of the i-th given by `quantity` (an expression of i).
    void addNumberedKala(int rows, const char *quantity)
    {
        // Leaves the rows in the database before a view is opened on them; one statement makes
        // them, so even 5000 take a single round trip.
        db::Database &db = m_connection->db();
        const Key g = addGorooh(db, 1, QStringLiteral("a"));
        // The recursion counts from 1 to `rows`, and i + 0.111 builds the key in SQL with the same
        // fraction as kCodeFraction. The quantity is set into the text as an expression, "i" or "i
        // * 1.25", while the limit and the group are bound.
        db.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                           " INSERT INTO tTestKala (TestKalaSN, TestGoroohID, Tedad) SELECT i + 0.111, ?, %1 FROM n")
                .arg(QLatin1String(quantity)),
            {rows, QVariant::fromValue(g)});
    }

    // Declared from the bottom up, so even without cleanup() the host would be destroyed first and
    // the database last.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<QWidget> m_host;
    // The goods' keys and quantities listed by quantity.
    void showKalaByTedad(CDataView &v)
    {
        // Shared by the tests of long lists. With quantities rising along with the keys, ordering
        // by quantity makes row n hold key n.111, which those tests use to tell whether a row is
        // in its place. No access right is set, so the view only shows.
        v.Init(m_grid, nullptr, nullptr, nullptr, 127);
        v.SetTableName(QStringLiteral("tTestKala"));
        v.SetSQLOrderBy(QStringLiteral("Tedad"));
        v.Fields().Add(QStringLiteral("TestKalaSN"));
        v.Fields().Add(QStringLiteral("Tedad"));
        v.Refresh();
    }

    // Owned by m_host and set anew by init(); valid between init() and cleanup().
    QWidget *m_grid = nullptr, *m_details = nullptr, *m_commands = nullptr, *m_navigation = nullptr;
};

// Makes a QApplication, which the widgets need, and runs the class. The include after it is needed
// because the class with Q_OBJECT is declared in a source file, so moc's output has to be compiled
// in here.
QTEST_MAIN(TestDataView)
#include "tst_dataview.moc"
