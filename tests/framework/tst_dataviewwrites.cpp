// What a data view writes when the database or the screen moved on while the
// user worked: another workstation changed or deleted the row being edited,
// the list was reloaded while a delete question was open, the master was
// moved or the screen closed while a row was left unsaved, or the screen
// used a view that had already ended.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "framework/CXDataView.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowModel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

using rowkit::CDataView;
using rowkit::Prompts::IdCancel;
using rowkit::Prompts::IdNo;
using rowkit::Prompts::IdYes;
using testsupport::ScriptedPrompts;

namespace {

// Namespace-scope initialisers run before main(), so the two table names are declared before
// QtTest starts any test. The bool exists only to give the call a place to run.
const bool testTables = testsupport::declareTestTables({"tTestGorooh", "tTestKala"});

// Shared by the keys made here: db::Keys::insert and Key::compose take it, and the views give it
// to their key field as the default.
const Key kFraction = Key::parse(u"0.111").value();

using db::kv;

} // namespace

// QtTest runs initTestCase() once, then init(), one test and cleanup() for each data row. The
// database and the two connections last for the whole run, while table contents and widgets are
// fresh each time. Views are locals of the tests, so they are gone before cleanup() deletes the
// widgets they were initialised with.
class TestDataViewWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Comes first so that standard paths looked up by later setup point to Qt's test locations
        // and not to the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>(false);
        db::Database &db = m_db->main();
        // Four decimals leave room for the .111 part of the keys.
        db.exec(QStringLiteral("CREATE TABLE tTestGorooh ("
                               " TestGoroohSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Code INTEGER NOT NULL,"
                               " Dsc VARCHAR(100) NOT NULL DEFAULT '')"));
        // TestGoroohID holds the key of the master row. There is no foreign key constraint, so the
        // schema itself does not tie the two tables together.
        db.exec(QStringLiteral("CREATE TABLE tTestKala ("
                               " TestKalaSN NUMERIC(19,4) NOT NULL PRIMARY KEY, TestGoroohID NUMERIC(19,4) NOT NULL,"
                               " Tedad NUMERIC(19,4) NOT NULL DEFAULT 0)"));
        m_connection = m_db->connection();
        testsupport::logInSuperUser(*m_connection);
        // The other workstation.
        m_other = m_db->open();
    }
    // m_other and m_connection were both obtained from m_db, so they are released before it.
    void cleanupTestCase()
    {
        m_other.reset();
        m_connection.reset();
        m_db.reset();
        mdlTemplate::DoneTemplate();
    }

    // Runs before each data row, not just once per test function, so row counts and codes in the
    // tests can start from empty tables.
    void init()
    {
        m_db->main().exec(QStringLiteral("DELETE FROM tTestKala"));
        m_db->main().exec(QStringLiteral("DELETE FROM tTestGorooh"));
        m_screen = std::make_unique<QWidget>();
        // The three inner widgets are children of m_screen, which owns them; the members are plain
        // pointers to them.
        m_grid = new QWidget(m_screen.get());
        m_details = new QWidget(m_screen.get());
        m_detailGrid = new QWidget(m_screen.get());
        auto *l = new QVBoxLayout(m_screen.get());
        for (QWidget *w : {m_grid, m_details, m_detailGrid})
            l->addWidget(w);
    }
    // Deletes the inner widgets too. When a test has released m_screen to another owner, this does
    // nothing.
    void cleanup() { m_screen.reset(); }

    // ------------------------------------------------- stale rows

    void staleRowIsNotWrittenOver_data()
    {
        // An empty otherWorkstation runs no statement, and an empty message goes with a save that
        // succeeds.
        QTest::addColumn<QString>("otherWorkstation");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dscAfter");
        // 0 means the row is gone from the table; the rows themselves use codes 1, 2 and 5.
        QTest::addColumn<int>("codeAfter");
        QTest::addColumn<int>("rowsShown");

        // The view loaded 'b', the user typed 'mine' and the table now says 'other'. Save must
        // refuse, and 'other' must survive.
        QTest::newRow("the same column changed meanwhile")
            << "UPDATE tTestGorooh SET Dsc = 'other' WHERE Code = 2" << false << "تغيير كرده است"
            << "other" << 2 << 2;
        // Both changes must survive: Dsc becomes 'mine' and Code stays 5. A save that wrote back
        // the whole row as loaded would put Code back to 2.
        QTest::newRow("another column changed meanwhile")
            << "UPDATE tTestGorooh SET Code = 5 WHERE Code = 2" << true << ""
            << "mine" << 5 << 2;
        QTest::newRow("deleted meanwhile") << "DELETE FROM tTestGorooh WHERE Code = 2" << false << "حذف شده است"
                                           << "" << 0 << 1;
        QTest::newRow("nothing changed") << "" << true << ""
                                         << "mine" << 2 << 2;
    }
    // The other workstation writes between Edit() and Save(), after the view has loaded the row
    // and the user has changed it. The outcome is then checked twice, in the table and in the
    // view.
    void staleRowIsNotWrittenOver()
    {
        QFETCH(QString, otherWorkstation);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        QFETCH(QString, dscAfter);
        QFETCH(int, codeAfter);
        QFETCH(int, rowsShown);
        add(1, QStringLiteral("a"));
        // The key is kept because Code cannot identify the row later: one case changes it from 2
        // to 5.
        const Key row = add(2, QStringLiteral("b"));
        CDataView v(m_connection.get());
        build(v);
        // Row indexes start at 0 and build() orders by Code, so index 1 is the row with Code 2.
        v.SetCurrentRow(1);
        QVERIFY(v.Edit());
        v.Fields()(QStringLiteral("Dsc"))->SetValue(QStringLiteral("mine"));
        if (!otherWorkstation.isEmpty())
            m_other->exec(otherWorkstation);

        ScriptedPrompts prompts;
        // An answer is scripted only where Save() is expected to show a message.
        if (!saved)
            prompts.answerButton(rowkit::Prompts::IdOk);
        QCOMPARE(v.Save(), saved);
        if (!saved) {
            QCOMPARE(prompts.prompts().size(), 1);
            QVERIFY2(prompts.prompts().at(0).text.contains(message), qPrintable(prompts.prompts().at(0).text));
        }
        // The view shows what the database holds, and browses.
        QCOMPARE(v.State(), 0);
        QCOMPARE(v.DataRows(), rowsShown);
        // Read through the database and not the view, so this checks what was really stored.
        const db::RecordSet rs =
            m_db->main().query(QStringLiteral("SELECT Dsc, Code FROM tTestGorooh WHERE TestGoroohSN = ?"), {kv(row)});
        // With the row deleted the view stands on some other row, so the field checks below would
        // not apply.
        if (codeAfter == 0) {
            QVERIFY(rs.isEmpty());
            return;
        }
        QCOMPARE(rs.text(0, u"Dsc"), dscAfter);
        QCOMPARE(int(rs.integer(0, u"Code")), codeAfter);
        // After a refused save the field must have dropped the typed 'mine' and show 'other'.
        QCOMPARE(v.Fields()(QStringLiteral("Dsc"))->Value().toString(), dscAfter);
    }

    // ------------------------------------------------- delete

    void deleteActsOnTheChosenRow_data()
    {
        QTest::addColumn<QString>("whileAsked");
        QTest::addColumn<QStringList>("codesAfter");
        // Counts the delete question itself, so 2 means the question plus one notice.
        QTest::addColumn<int>("messages");

        // The list is reloaded while the question is open: a new first row
        // moves every row down; the answer still deletes row 2.
        QTest::newRow("list reloaded with a new first row") << "insert 0" << QStringList{"0", "1", "3"} << 1;
        // Another workstation deleted the chosen row: nothing else goes.
        QTest::newRow("chosen row deleted meanwhile") << "delete 2" << QStringList{"1", "3"} << 2;
        QTest::newRow("nothing happened meanwhile") << "" << QStringList{"1", "3"} << 1;
    }
    void deleteActsOnTheChosenRow()
    {
        QFETCH(QString, whileAsked);
        QFETCH(QStringList, codesAfter);
        QFETCH(int, messages);
        add(1, QStringLiteral("a"));
        add(2, QStringLiteral("b"));
        add(3, QStringLiteral("c"));
        CDataView v(m_connection.get());
        build(v);
        v.SetCurrentRow(1);
        ScriptedPrompts prompts;
        // The callback runs while the question is open. With "insert 0" the codes become 0, 1, 2,
        // 3, so the chosen row moves from index 1 to index 2. Deleting by the old index would
        // remove Code 1 and leave 0, 2, 3 instead of the expected 0, 1, 3.
        prompts.answerButtonAfter(IdYes, [&]() {
            if (whileAsked == QLatin1String("insert 0")) {
                db::Keys::insert(*m_other, QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohSN"), kFraction,
                                 {{QStringLiteral("Code"), 0}, {QStringLiteral("Dsc"), QStringLiteral("new")}});
                v.Refresh();
            } else if (whileAsked == QLatin1String("delete 2")) {
                // No Refresh() here: the view still lists the row when the Yes arrives and has to
                // find out for itself that it is gone.
                m_other->exec(QStringLiteral("DELETE FROM tTestGorooh WHERE Code = 2"));
            }
        });
        // Answers the notice about the row already deleted. The other cases show only the question
        // and leave this answer unused.
        prompts.answerButton(rowkit::Prompts::IdOk);
        v.RunCommand(rowkit::cmdDelete);
        QCOMPARE(prompts.prompts().size(), messages);
        QCOMPARE(codes(), codesAfter);
        prompts.clear();
    }

    // ------------------------------------------------- unsaved rows

    void movingTheMasterAsksAboutAnEditedDetail_data()
    {
        // True moves the master with the Next command, false sets its current row directly. Both
        // ways must ask the same question.
        QTest::addColumn<bool>("navigationBar");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("tedadStored");

        QTest::newRow("navigation bar, save") << true << int(IdYes) << true << "7";
        QTest::newRow("navigation bar, discard") << true << int(IdNo) << true << "1";
        QTest::newRow("navigation bar, stay") << true << int(IdCancel) << false << "1";
        QTest::newRow("master row clicked, save") << false << int(IdYes) << true << "7";
        QTest::newRow("master row clicked, stay") << false << int(IdCancel) << false << "1";
    }
    // The detail row is changed from 1 to 7 but not saved, then the master is moved from its first
    // row to its second. The answer decides both whether the master moves and which value is
    // stored.
    void movingTheMasterAsksAboutAnEditedDetail()
    {
        QFETCH(bool, navigationBar);
        QFETCH(int, answer);
        QFETCH(bool, moved);
        QFETCH(QString, tedadStored);
        const Key g1 = add(1, QStringLiteral("a"));
        add(2, QStringLiteral("b"));
        db::Keys::insert(m_db->main(), QStringLiteral("tTestKala"), QStringLiteral("TestKalaSN"), kFraction,
                         {{QStringLiteral("TestGoroohID"), kv(g1)}, {QStringLiteral("Tedad"), 1}});
        CDataView master(m_connection.get());
        // Declared after the master, so it is destroyed first, while its parent still exists.
        CDataView detail(m_connection.get());
        build(master);
        detail.Init(m_detailGrid, nullptr, nullptr, nullptr, 95);
        detail.SetTableName(QStringLiteral("tTestKala"));
        detail.SetAccessRight(15);
        detail.Fields().Add(QStringLiteral("TestKalaSN"))->SetDefaultValue(kv(kFraction));
        detail.Fields().Add(QStringLiteral("TestGoroohID"), QString(), 1);
        detail.Fields().Add(QStringLiteral("Tedad"));
        detail.SetParent(&master);
        // The detail is never refreshed directly. Refreshing the master after SetParent() is what
        // fills it, as the row count of 1 confirms.
        master.Refresh();
        QCOMPARE(detail.DataRows(), 1);
        QVERIFY(detail.Edit());
        detail.Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal(7)));

        ScriptedPrompts prompts;
        prompts.answerButton(answer);
        if (navigationBar)
            master.RunCommand(rowkit::cmdNext);
        else
            master.SetCurrentRow(1);
        QCOMPARE(prompts.prompts().size(), 1);
        // Only the low four bits, which hold the set of buttons, are compared; higher flag bits do
        // not matter here.
        QCOMPARE(prompts.prompts().at(0).flags & 0x0F, int(rowkit::Prompts::YesNoCancel));
        QCOMPARE(master.CurrentRow(), moved ? 1 : 0);
        // State 2 is what Edit() leaves and 0 is browsing, so staying must keep the edit open.
        QCOMPARE(detail.State(), moved ? 0 : 2);
        // Compared as decimals and not as text, because a NUMERIC(19,4) value may read as 7.0000
        // where the table above says 7.
        QCOMPARE(Decimal::fromVariantOrZero(m_db->main().scalar(QStringLiteral("SELECT Tedad FROM tTestKala"))),
                 Decimal::parse(tedadStored).value());
        // Staying left the row in edit, so it is abandoned before the views are destroyed.
        if (!moved)
            QVERIFY(detail.Abort());
    }

    void closingTheScreenAsksAboutAnUnsavedRow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("rowsStored");

        QTest::newRow("save") << int(IdYes) << true << 1;
        QTest::newRow("discard") << int(IdNo) << true << 0;
        QTest::newRow("stay") << int(IdCancel) << false << 0;
    }
    // The screen is put in an MDI sub-window, because the question must come from closing the
    // window and not from a call on the view.
    void closingTheScreenAsksAboutAnUnsavedRow()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, rowsStored);
        QMdiArea area;
        // The sub-window takes ownership of the screen. Keeping it in m_screen as well would
        // delete it twice.
        QWidget *screen = m_screen.release();
        QMdiSubWindow *sub = area.addSubWindow(screen);
        // addSubWindow() normally makes the window delete itself on close. It is turned off
        // because the window and the view are examined after close().
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        CDataView v(m_connection.get());
        build(v);
        // isVisible() is true only when the parents are shown too, so without this the "stay" case
        // could not see its window still open.
        area.show();
        sub->show();
        QVERIFY(v.AddNew());
        v.Fields()(QStringLiteral("Code"))->SetValue(9);

        ScriptedPrompts prompts;
        prompts.answerButton(answer);
        sub->close();
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(sub->isVisible(), !closed);
        // State 1 is what AddNew() leaves, so after Cancel the new row must still be open.
        QCOMPARE(v.State(), closed ? 0 : 1);
        QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt(), rowsStored);

        // Nothing unsaved: closing asks nothing.
        if (!closed) {
            // Once the row is abandoned the second close must go through, and the prompt count
            // must stay at 1.
            QVERIFY(v.Abort());
            sub->close();
            QCOMPARE(prompts.prompts().size(), 1);
            QVERIFY(!sub->isVisible());
        }
        // Ends the view while its widgets still exist; the area deletes them when the test
        // returns.
        v.Done();
    }

    // A new row in a long list: nothing else is loaded for it, it stays the
    // last row while rows are read in before it, and it saves.
    void aNewRowNeedsNoOtherRowLoaded()
    {
        {
            // The block commits the 1200 rows together and ends the transaction before the view
            // opens.
            db::Transaction t(m_db->main());
            for (int i = 1; i <= 1200; ++i)
                m_db->main().exec(
                    QStringLiteral("INSERT INTO tTestGorooh (TestGoroohSN, Code, Dsc) VALUES (?, ?, 'x')"),
                    {kv(Key::compose(i, kFraction)), i});
            t.commit();
        }
        CDataView v(m_connection.get());
        build(v);
        // Rows not read yet: still to come, or counted at the open and read
        // as they are shown.
        const int loaded = v.model()->dataRows();
        // Rows counted but not read are subtracted. For example, 1200 counted with 1000 unread and
        // 200 counted with none unread both mean 200 read. If all were read already, the test
        // would prove nothing about a long list.
        QVERIFY(loaded - v.model()->unreadRows() < 1200);
        QVERIFY(v.AddNew());
        QCOMPARE(v.model()->dataRows(), loaded + 1);
        // Indexes start at 0, so the old row count is the index of the added last row.
        QCOMPARE(v.CurrentRow(), loaded);
        // Lies above the codes 1 to 1200, so it identifies the new row in the checks below.
        v.Fields()(QStringLiteral("Code"))->SetValue(5000);
        // Only possible when the list did not count all its rows at the open, hence the condition.
        if (v.model()->canFetchMore()) {
            v.model()->fetchMore();
            QVERIFY(v.model()->dataRows() > loaded + 1);
        }
        // Fetched rows go in before the new one, so its index grows and the current row must
        // follow. The value 5000 shows that it is still the same row.
        QCOMPARE(v.CurrentRow(), v.model()->dataRows() - 1);
        QCOMPARE(v.Fields()(QStringLiteral("Code"))->Value().toInt(), 5000);
        QVERIFY(v.Save());
        QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh WHERE Code = 5000")).toInt(), 1);
        // Abandoned, a new row leaves the list as it was.
        const int before = v.model()->dataRows();
        QVERIFY(v.AddNew());
        QVERIFY(v.Abort());
        QCOMPARE(v.model()->dataRows(), before);
    }

    // The entry line ("*") of a grid-edited view is there only while the
    // user may add a row.
    void theEntryLineOnlyWhereRowsMayBeAdded_data()
    {
        // Bit 1 is the right to add, as the last check of the test uses it. 15 contains it; 8 | 2
        // does not.
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("newEnabled");
        QTest::addColumn<bool>("line");
        QTest::newRow("every right") << 15 << true << true;
        QTest::newRow("view and update") << (8 | 2) << true << false;
        QTest::newRow("New switched off by the screen") << 15 << false << false;
    }
    // Sets up its own view instead of calling build(), since it needs editing in the grid and no
    // details area. One stored row makes the entry line, if present, row 1.
    void theEntryLineOnlyWhereRowsMayBeAdded()
    {
        QFETCH(int, mask);
        QFETCH(bool, newEnabled);
        QFETCH(bool, line);
        add(1, QStringLiteral("a"));
        CDataView v(m_connection.get());
        v.Init(m_grid, nullptr, nullptr, nullptr, 95);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        v.SetEditInGrid(true);
        v.SetAccessRight(mask);
        v.Fields().Add(QStringLiteral("TestGoroohSN"))->SetDefaultValue(kv(kFraction));
        v.Fields().Add(QStringLiteral("Code"));
        v.Refresh();
        // Switched after Refresh(), so the line has to appear or vanish in a list already loaded.
        v.SetCommandEnabled(rowkit::cmdNew, newEnabled);
        QCOMPARE(v.model()->trailingLine(), line);
        // rowCount() includes the entry line: 1 stored row plus the line gives 2.
        QCOMPARE(v.model()->rowCount(), line ? 2 : 1);
        // Without the line, row 1 does not exist and its header is expected to be empty.
        QCOMPARE(v.model()->headerData(1, Qt::Vertical).toString(), line ? QStringLiteral("*") : QString());
        // The screen turns New back on: the line comes back where the mask allows it.
        v.SetCommandEnabled(rowkit::cmdNew, true);
        // Enabling New cannot replace the right: 15 & 1 gives the line, 10 & 1 gives none.
        QCOMPARE(v.model()->trailingLine(), bool(mask & 1));
    }

    // ------------------------------------------------- ended views

    void aWrapperUsedAfterItsViewEndedReportsIt()
    {
        CXDataView *wrapper = mdlTemplate::NewXDataView(m_connection.get(), m_screen.get());
        wrapper->Init(m_grid, nullptr, nullptr, nullptr, 127);
        wrapper->SetTableName(QStringLiteral("tTestGorooh"));
        wrapper->Done();
        // Objects passed to deleteLater() are normally deleted by the event loop, which does not
        // run inside a test function. This forces those deletions now, before the wrapper is asked
        // for its view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(wrapper->DataView() == nullptr);

        ScriptedPrompts prompts;
        // One answer serves all the calls below, since together they may show only one message.
        prompts.answerButton(rowkit::Prompts::IdOk);
        wrapper->SetSqlWhere(QStringLiteral("Code = 1"));
        wrapper->Refresh(false, false);
        // Calls on an ended view must still return harmless values: false, state 0 and no rows.
        QVERIFY(!wrapper->AddNew());
        QCOMPARE(wrapper->State(), 0);
        QCOMPARE(wrapper->DataRows(), 0);
        // Reported once, in Persian.
        QCOMPARE(prompts.prompts().size(), 1);
        QVERIFY(prompts.prompts().at(0).text.contains(QStringLiteral("در دسترس نيست")));
        delete wrapper;
    }

private:
    // Inserts straight into the database, past any view, and returns the new key so a test can
    // find the row even after its Code changes.
    Key add(int code, const QString &dsc)
    {
        return db::Keys::insert(m_db->main(), QStringLiteral("tTestGorooh"), QStringLiteral("TestGoroohSN"), kFraction,
                                {{QStringLiteral("Code"), code}, {QStringLiteral("Dsc"), dsc}});
    }
    // Ordering by Code makes row indexes predictable, and the tests rely on that. Refresh() comes
    // last because the table, the order and the fields must be set before rows are loaded.
    void build(CDataView &v)
    {
        v.Init(m_grid, m_details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestGorooh"));
        v.SetAccessRight(15);
        v.SetSQLOrderBy(QStringLiteral("Code"));
        v.Fields().Add(QStringLiteral("TestGoroohSN"))->SetDefaultValue(kv(kFraction));
        v.Fields().Add(QStringLiteral("Code"), QStringLiteral("TextBox"));
        v.Fields().Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));
        v.Refresh();
    }
    // Returns text so the result compares directly with the lists in the test data. Sorting makes
    // it independent of insertion order.
    QStringList codes()
    {
        const db::RecordSet rs = m_db->main().query(QStringLiteral("SELECT Code FROM tTestGorooh ORDER BY Code"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, u"Code");
        return out;
    }

    // Declared before the connections taken from it, so it would also be destroyed after them.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<db::Database> m_other;
    std::unique_ptr<QWidget> m_screen;
    // Owned by the screen and replaced in each init(), so they must not be used after the screen
    // is deleted.
    QWidget *m_grid = nullptr, *m_details = nullptr, *m_detailGrid = nullptr;
};

// Creates the application object that the widgets need. The include below is required because a
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDataViewWrites)
#include "tst_dataviewwrites.moc"
