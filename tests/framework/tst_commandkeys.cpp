// The command bar's keys as a user presses them: Ctrl+N, F2, Ctrl+S,
// Delete, Esc and F5 in the grid or a field of a data view run its command
// when the button is there and enabled; a key a field uses for itself
// (Delete in a typed text) stays the field's; every button's tooltip names
// its key.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/Typing.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/CommandKeys.h"
#include "platform/rowkit/Commands.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using rowkit::CDataView;
using testsupport::ScriptedPrompts;

namespace {

// Runs during static initialisation, so the table is declared before initTestCase() builds the
// TestDb.
const bool testTables = testsupport::declareTestTables({"tKeyed"});

// Default for the key field of a row entered through the view. The rows the tests insert
// themselves carry the same fraction, 1.111 and 9.111.
const Key kFraction = Key::parse(u"0.111").value();

// Counts in the database, not in the grid, so it tells whether a command really reached the table.
int rowsIn(testsupport::TestDb &db)
{
    return db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tKeyed")).toInt();
}

} // namespace

// One view with its screen is built once and shared by all tests. Each test sends key presses to
// the grid or the text box, then checks the view's state and the number of rows in tKeyed. init()
// restores a single row and cleanup() leaves any open entry, so the tests do not depend on their
// order.
class TestCommandKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>(false);
        m_db->main().exec(QStringLiteral("CREATE TABLE tKeyed (KeyedSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                                         " Dsc VARCHAR(20) NOT NULL DEFAULT '')"));
        m_connection = m_db->connection();
        testsupport::logInSuperUser(*m_connection);

        m_screen = std::make_unique<QWidget>();
        auto *grid = new QWidget(m_screen.get());
        auto *details = new QWidget(m_screen.get());
        m_commands = new QWidget(m_screen.get());
        m_box = new QLineEdit(details);
        (new QFormLayout(details))->addRow(m_box);
        auto *l = new QVBoxLayout(m_screen.get());
        l->addWidget(m_commands);
        l->addWidget(grid);
        l->addWidget(details);

        m_view = std::make_unique<CDataView>(m_connection.get());
        // Save and cancel have no option of their own in this list, yet tooltipsNameTheKeys()
        // expects their buttons as well. No navigation panel is passed.
        m_view->Init(grid, details, m_commands, nullptr,
                     rowkit::optNew | rowkit::optEdit | rowkit::optDelete | rowkit::optRefresh | rowkit::optFilter
                         | rowkit::optPrint);
        m_view->SetTableName(QStringLiteral("tKeyed"));
        m_view->SetAccessRight(rowkit::accAll);
        m_view->Fields().Add(QStringLiteral("KeyedSN"))->SetDefaultValue(QVariant::fromValue(kFraction));
        m_view->Fields().Add(QStringLiteral("Dsc"), m_box)->SetCaption(QStringLiteral("شرح"));
        // The first read comes after the table name, the access right and the fields have been
        // set.
        m_view->Refresh();
        m_screen->show();
        // The tests depend on focus and key presses, so they start only once the window is really
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }
    // Takes things down in the reverse order of their creation: the view was built on the
    // connection and on the panels of m_screen, and the connection came from m_db.
    void cleanupTestCase()
    {
        m_view.reset();
        m_screen.reset();
        m_connection.reset();
        m_db.reset();
        mdlTemplate::DoneTemplate();
    }
    // Leaves exactly one row, 1.111. The rows are written past the view, so it has to refresh
    // before its grid shows them. The focus goes to the grid, where most key presses start.
    void init()
    {
        m_db->main().exec(QStringLiteral("DELETE FROM tKeyed"));
        m_db->main().exec(QStringLiteral("INSERT INTO tKeyed (KeyedSN, Dsc) VALUES (?, ?)"),
                          {QVariant::fromValue(Key::parse(u"1.111").value()), QStringLiteral("پيچ")});
        m_view->Refresh();
        m_view->Grid()->setFocus();
    }
    // Runs after a failed check too. A row left open by one test would otherwise still be in entry
    // when the next init() empties the table.
    void cleanup()
    {
        if (m_view->State() != rowkit::stBrowse)
            m_view->Abort();
    }

    void tooltipsNameTheKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::newRow("new") << "cmdNew"
                             << "Ctrl+N";
        QTest::newRow("edit") << "cmdEdit"
                              << "F2";
        QTest::newRow("save") << "cmdSave"
                              << "Ctrl+S";
        QTest::newRow("delete") << "cmdDelete"
                                << "Del";
        QTest::newRow("cancel") << "cmdAbort"
                                << "Esc";
        QTest::newRow("refresh") << "cmdRefresh"
                                 << "F5";
        QTest::newRow("filter") << "cmdFilter"
                                << "Ctrl+F";
        QTest::newRow("print") << "cmdPrint"
                               << "Ctrl+P";
    }
    void tooltipsNameTheKeys()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        auto *b = m_commands->findChild<QToolButton *>(button);
        QVERIFY(b);
        // The caption is taken from the button itself, so only the form is fixed: for cmdNew, its
        // text followed by " (Ctrl+N)".
        QCOMPARE(b->toolTip(), b->text() + QStringLiteral(" (") + key + u')');
    }

    // Keys pressed where a user works: in the grid or in a field.
    void keysRunTheirCommands()
    {
        QTest::keyClick(m_view->Grid(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_view->State(), int(rowkit::stNew));
        testsupport::typeInto(m_box, QStringLiteral("مهره"));
        // Sent to the text box, not the grid, so the save key must work from inside a field.
        QTest::keyClick(m_box, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_view->State(), int(rowkit::stBrowse));
        // The row from init() plus the one just saved.
        QCOMPARE(rowsIn(*m_db), 2);

        QTest::keyClick(m_view->Grid(), Qt::Key_F2);
        QCOMPARE(m_view->State(), int(rowkit::stEdit));
        m_box->setFocus();
        m_box->setText(QStringLiteral("واشر"));
        // setText() leaves the cursor at the end, where Delete has nothing to remove. At position
        // 0 it takes the first letter.
        m_box->setCursorPosition(0);
        // Delete in a typed text takes out a letter, not the row.
        QTest::keyClick(m_box, Qt::Key_Delete);
        QCOMPARE(m_box->text(), QStringLiteral("اشر"));
        QCOMPARE(m_view->State(), int(rowkit::stEdit));
        // Esc gives up the edit. The count below stays at 2 because an edit adds no row and Delete
        // removed only a letter.
        QTest::keyClick(m_box, Qt::Key_Escape);
        QCOMPARE(m_view->State(), int(rowkit::stBrowse));
        QCOMPARE(rowsIn(*m_db), 2);

        // F5 reads the rows again: one written by another workstation shows.
        const int shown = m_view->Grid()->model()->rowCount();
        // Written past the view, so its grid keeps the old number of rows until F5 reads the table
        // again.
        m_db->main().exec(QStringLiteral("INSERT INTO tKeyed (KeyedSN, Dsc) VALUES (?, ?)"),
                          {QVariant::fromValue(Key::parse(u"9.111").value()), QStringLiteral("بست")});
        QTest::keyClick(m_view->Grid(), Qt::Key_F5);
        QCOMPARE(m_view->Grid()->model()->rowCount(), shown + 1);

        // Must exist before the key is pressed, because it answers the question the delete asks.
        // Exactly one prompt may appear.
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        m_view->Grid()->setFocus();
        QTest::keyClick(m_view->Grid(), Qt::Key_Delete);
        QCOMPARE(prompts.prompts().size(), 1);
        // Three rows were in the table after the direct insert, and the confirmed delete leaves
        // two.
        QCOMPARE(rowsIn(*m_db), 2);
    }

    // A key whose button is disabled does nothing: Ctrl+S while browsing,
    // Ctrl+N while a row is being entered.
    void disabledCommandsTakeNoKey()
    {
        QTest::keyClick(m_view->Grid(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_view->State(), int(rowkit::stBrowse));
        QTest::keyClick(m_view->Grid(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_view->State(), int(rowkit::stNew));
        testsupport::typeInto(m_box, QStringLiteral("مهره"));
        // If the key started another new row, the typed text would be lost. State and text must
        // both stay as they were.
        QTest::keyClick(m_box, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_view->State(), int(rowkit::stNew));
        QCOMPARE(m_box->text(), QStringLiteral("مهره"));
        // Only the row from init() is stored; the open one is given up in cleanup().
        QCOMPARE(rowsIn(*m_db), 1);
    }

private:
    // The view is declared last and so is destroyed first, the same order as in cleanupTestCase().
    // m_commands and m_box are plain pointers because m_screen owns those widgets.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<QWidget> m_screen;
    QWidget *m_commands = nullptr;
    QLineEdit *m_box = nullptr;
    std::unique_ptr<CDataView> m_view;
};

QTEST_MAIN(TestCommandKeys)
#include "tst_commandkeys.moc"
