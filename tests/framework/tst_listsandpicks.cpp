// A data view's lists and pick cells as a user works them: an entry chosen in
// a combo is stored as its list's own value (a text column keeps "1" as
// "1", a key column takes the key), in the detail panel and in a grid's
// cell alike; a pick cell over a joined value, which it does not write,
// opens its "..." on a new row (the entry line under the rows or a row
// begun with "جديد"), takes no typing, and the picker's row is what the
// save stores. In a grid edited in place, a list over a joined row (the
// group of the line's kind) opens in its cell and keeps the row chosen
// without writing it, and an option column opens the options the user may
// choose, by caption, and stores the option's value.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/PickColumn.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>
#include <tuple>

using namespace testsupport;

namespace {

// Initialised before main(), so the table names are declared before any test builds its database.
// The bool is there just to give the call a place at namespace scope.
const bool testTables =
    testsupport::declareTestTables({"tTestGroup", "tTestKind", "tTestPay", "tTestPayHa", "tTestPayType"});

// Turns a key written as text, such as "2.111", into a QVariant holding a Key, ready to be bound
// to a statement or set as a field's value.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

// All tests share one database and one screen, built once in initTestCase: a header view with a
// detail panel, and a lines view that is its child. A test works through the widgets, then looks
// at the stored row and at what the screen shows. Tests that look a line up by its amount delete
// the lines and refresh the view at the end, so the next data row finds its own line and not an
// old one.
class TestListsAndPicks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void chosenEntryIsStoredAsTheListHasIt_data();
    void chosenEntryIsStoredAsTheListHasIt();
    void chosenEntryInAGridCell();
    void pickCellOverAJoinedValue_data();
    void pickCellOverAJoinedValue();
    void listOverAJoinedRowInAGridCell();
    void optionChosenInAGridCell_data();
    void optionChosenInAGridCell();

private:
    // Gives one column of the newest row of a table; without a table name it reads the header's.
    QVariant stored(const QString &column, const QString &table = QStringLiteral("tTestPay"));

    // Members are destroyed in reverse order, so the screen goes before the connection and the
    // connection before the database. cleanupTestCase releases them in that same order.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<QWidget> m_screen;
    // Plain pointers that are not deleted here. Both views get Done() in cleanupTestCase, while
    // the screen and the connection they were made with still exist.
    CXDataView *m_header = nullptr, *m_lines = nullptr;
    QWidget *m_details = nullptr, *m_linesHost = nullptr;
    // Counts how often the picker has been opened, so a test can tell one opening from none or
    // two.
    int m_picks = 0;
};

// The order matters: template and database first, then tables and rows, then the connection and
// the login, then the widgets, and last the views that are placed on them. Refresh() comes when
// fields, joins and the picker are all in place.
void TestListsAndPicks::initTestCase()
{
    // Sends QStandardPaths to its test locations, so a run does not read or write the user's own
    // settings. It comes first so that the calls after it already get those paths.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mdlTemplate::CreateTemplate());
    m_db = std::make_unique<TestDb>(false);
    db::Database &d = m_db->main();
    // The pay-order types as the treasury keeps them (whole numbers) and the
    // list the program reads them through (as text); a table of keyed kinds.
    d.exec(QStringLiteral(
        "CREATE TABLE tTestPayType (TypeID INTEGER NOT NULL PRIMARY KEY, TypeName VARCHAR(50) NOT NULL)"));
    // The cast gives the list text keys over a table of whole numbers. PayType and Noe are text
    // columns, so a chosen entry has to arrive there as "1".
    d.exec(QStringLiteral(
        "CREATE VIEW vwTestPayType AS SELECT CAST(TypeID AS VARCHAR(10)) AS TypeID, TypeName FROM tTestPayType"));
    d.exec(QStringLiteral(
        "CREATE TABLE tTestGroup (GroupSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Name VARCHAR(50) NOT NULL)"));
    d.exec(
        QStringLiteral("CREATE TABLE tTestKind (KindSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Name VARCHAR(50) NOT NULL,"
                       " GroupID NUMERIC(19,4) REFERENCES tTestGroup (GroupSN))"));
    // KindID refers to its table, while PayType is plain text without a reference. The join from
    // PayType to the list therefore has to be spelled out with AddJoin further down.
    d.exec(QStringLiteral("CREATE TABLE tTestPay (TestPaySN NUMERIC(19,4) NOT NULL PRIMARY KEY, PayType VARCHAR(100),"
                          " KindID NUMERIC(19,4) REFERENCES tTestKind (KindSN), Tozih VARCHAR(50))"));
    d.exec(QStringLiteral(
        "CREATE TABLE tTestPayHa (TestPayHaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
        " TestPayID NUMERIC(19,4) NOT NULL REFERENCES tTestPay (TestPaySN),"
        " KindID NUMERIC(19,4) REFERENCES tTestKind (KindSN), Noe VARCHAR(10), Mablagh NUMERIC(19,2), Vaziat INTEGER)"));
    for (const auto &[id, name] : {std::pair{1, u"چك"}, {2, u"حواله"}, {3, u"نقد"}})
        d.exec(QStringLiteral("INSERT INTO tTestPayType (TypeID, TypeName) VALUES (?, ?)"),
               {id, QString::fromUtf16(name)});
    for (const auto &[sn, name] : {std::pair{u"1.121", u"كالايي"}, {u"2.121", u"غير كالايي"}})
        d.exec(QStringLiteral("INSERT INTO tTestGroup (GroupSN, Name) VALUES (?, ?)"),
               {kv(sn), QString::fromUtf16(name)});
    // The first two kinds belong to group 1.121 and the third to 2.121.
    // listOverAJoinedRowInAGridCell needs this: it chooses group 2.121 and then picks kind 2.111,
    // which belongs to the other one.
    for (const auto &[sn, name, group] : {std::tuple{u"1.111", u"مواد اوليه", u"1.121"},
                                          {u"2.111", u"قطعات", u"1.121"},
                                          {u"3.111", u"خدمات", u"2.121"}})
        d.exec(QStringLiteral("INSERT INTO tTestKind (KindSN, Name, GroupID) VALUES (?, ?, ?)"),
               {kv(sn), QString::fromUtf16(name), kv(group)});
    // One header row has to exist from the start, because the lines need a TestPayID to hang on.
    d.exec(QStringLiteral("INSERT INTO tTestPay (TestPaySN, PayType, KindID, Tozih) VALUES (?, '2', ?, 'نخست')"),
           {kv(u"1.101"), kv(u"3.111")});
    m_connection = m_db->connection();
    testsupport::logInSuperUser(*m_connection);

    // A header with its detail panel and a lines grid edited in place.
    m_screen = std::make_unique<QWidget>();
    m_screen->setObjectName(QStringLiteral("frmTestPay"));
    m_screen->setLayoutDirection(Qt::RightToLeft);
    m_screen->resize(900, 700);
    // Empty widgets that mark the places for grid, detail panel and buttons; Init() of each view
    // receives them.
    auto *grid = new QWidget(m_screen.get());
    m_details = new QWidget(m_screen.get());
    auto *commands = new QWidget(m_screen.get());
    m_linesHost = new QWidget(m_screen.get());
    auto *lineGrid = new QWidget(m_linesHost);
    auto *lineCommands = new QWidget(m_linesHost);
    // The lines' grid and buttons share a host of their own, so a test can look for a column of
    // the lines without meeting the header's columns.
    auto *inner = new QVBoxLayout(m_linesHost);
    inner->addWidget(lineGrid);
    inner->addWidget(lineCommands);
    auto *l = new QVBoxLayout(m_screen.get());
    for (QWidget *w : {grid, commands, m_details, m_linesHost})
        l->addWidget(w);

    m_header = mdlTemplate::NewXDataView(m_connection.get(), m_screen.get());
    m_header->Init(grid, m_details, commands, nullptr, 207);
    m_header->SetTableName(QStringLiteral("tTestPay"));
    m_header->SetAccessRight(15);
    // Joins PayType to the list by its text key TypeID. The field
    // "PayType->vwTestPayType.TypeName" then shows the name, while the column itself keeps the
    // key.
    m_header->AddJoin(QStringLiteral("tTestPay"), 1, QStringLiteral("vwTestPayType"), QStringLiteral("PayType"),
                      QStringLiteral("TypeID"));
    rowkit::FieldCollection &f = m_header->Fields();
    f.Add(QStringLiteral("TestPaySN"), QString(), 1)->SetDefaultValue(kv(u"0.101"));
    f.Add(QStringLiteral("PayType->vwTestPayType.TypeName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع دستور"));
    f.Add(QStringLiteral("KindID->tTestKind.Name"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("نوع"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));

    m_lines = mdlTemplate::NewXDataView(m_connection.get(), m_screen.get());
    // The lines get no detail panel, hence the nullptr. They are edited in the cells, which
    // SetEditInGrid turns on.
    m_lines->Init(lineGrid, nullptr, lineCommands, nullptr, 95);
    m_lines->SetTableName(QStringLiteral("tTestPayHa"));
    m_lines->SetEditInGrid(true);
    m_lines->SetAccessRight(15);
    m_lines->AddJoin(QStringLiteral("tTestPayHa"), 1, QStringLiteral("vwTestPayType"), QStringLiteral("Noe"),
                     QStringLiteral("TypeID"));
    m_lines->AddJoin(QStringLiteral("tTestPayHa"), 1, QStringLiteral("tTestKind"), QStringLiteral("KindID"),
                     QStringLiteral("KindSN"));
    rowkit::FieldCollection &g = m_lines->Fields();
    g.Add(QStringLiteral("TestPayHaSN"), QString(), 1)->SetDefaultValue(kv(u"0.101"));
    g.Add(QStringLiteral("TestPayID"), QString(), 1);
    // The key is a field of its own beside the joined name. The picker sets KindID, and KindName
    // below shows the matching name.
    g.Add(QStringLiteral("KindID"), QString(), 1);
    g.Add(QStringLiteral("KindID->tTestKind.Name AS KindName"), QStringLiteral("TextBox"))
        ->SetCaption(QStringLiteral("نوع رديف"));
    g.Add(QStringLiteral("Noe->vwTestPayType.TypeName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("نوع پرداخت"));
    // The group is two steps away: the line's kind, then that kind's group. tTestPayHa has no
    // column for it, so a group chosen in the cell has nowhere to be stored.
    g.Add(QStringLiteral("tTestKind.GroupID->Name as GroupName"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("گروه"));
    g.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مبلغ"));
    // A status frame of four codes from 1; the reserved two cannot be chosen.
    auto *status = new QGroupBox(m_linesHost);
    // The frame is hidden because the user meets its options as a list in the grid cell. It just
    // supplies the captions, the order and which options are enabled.
    status->hide();
    auto *options = new QHBoxLayout(status);
    for (const QString &caption :
         {QStringLiteral("موقت"), QStringLiteral("رزرو2"), QStringLiteral("رزرو3"), QStringLiteral("نهايي")}) {
        auto *option = new QRadioButton(caption, status);
        // The two options whose caption begins with "رزرو" are disabled but stay in the frame, so
        // they keep their places in the numbering.
        option->setEnabled(!caption.startsWith(u"رزرو"));
        options->addWidget(option);
    }
    rowkit::Field *vaziat = g.Add(QStringLiteral("Vaziat"), status);
    vaziat->SetCaption(QStringLiteral("وضعيت"));
    // Options count from 1 and disabled ones count too, so "موقت" is 1 and "نهايي" is 4, although
    // it is the second entry the user can choose.
    vaziat->SetOptionBase(1);
    vaziat->SetDefaultValue(1);
    m_lines->SetParent(m_header);
    // The row's kind comes from a picker: its list's "انتخاب" takes the
    // second kind.
    ConnectPickColumn(
        m_lines, m_screen.get(), QStringLiteral("KindName"),
        [this] { return m_lines->State() == 1 || m_lines->State() == 2; },
        [this] {
            // The dialog lives on the stack and exec() blocks until it is closed. A test therefore
            // has to click inside it from the callback given to pickInCell, not after that call.
            QDialog picker(m_screen.get());
            picker.setWindowTitle(QStringLiteral("انتخاب نوع"));
            auto *take = new QPushButton(QStringLiteral("انتخاب"), &picker);
            (new QVBoxLayout(&picker))->addWidget(take);
            connect(take, &QPushButton::clicked, &picker, &QDialog::accept);
            // Counted when the picker opens, before anything is chosen, so a dialog that is
            // cancelled counts as well.
            ++m_picks;
            if (picker.exec() == QDialog::Accepted)
                m_lines->Fields()(QStringLiteral("KindID"))->SetValue(kv(u"2.111"));
        });
    m_header->Refresh();
    m_screen->show();
    // Mouse and key events are sent to real widgets, so the tests wait until the window is on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
}

// Takes everything down in the reverse order of building: the child view before its parent, both
// before the screen that holds their widgets, then the connection, the database and finally the
// template.
void TestListsAndPicks::cleanupTestCase()
{
    m_lines->Done();
    m_header->Done();
    m_screen.reset();
    m_connection.reset();
    m_db.reset();
    mdlTemplate::DoneTemplate();
}

// A test that fails midway can leave a row open for editing, and the next one would then start in
// the wrong state. The lines are aborted before the header they belong to.
void TestListsAndPicks::cleanup()
{
    for (CXDataView *v : {m_lines, m_header})
        if (v->State() != 0)
            v->RunCommand(rowkit::cmdAbort);
}

// The key column is named after the table without its first letter: tTestPayHa gives TestPayHa and
// so TestPayHaSN. Names cannot be bound as parameters, so they are put into the statement text and
// must come from the tests' own literals.
QVariant TestListsAndPicks::stored(const QString &column, const QString &table)
{
    // The row written last: the keys grow.
    return m_db->main().scalar(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3SN DESC LIMIT 1").arg(column, table, table.mid(1)));
}

void TestListsAndPicks::chosenEntryIsStoredAsTheListHasIt_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("column");
    // The type of this value also chooses the comparison in the test: a Key is compared as a key,
    // anything else as text.
    QTest::addColumn<QVariant>("value"); // as the database holds it
    QTest::newRow("a text column keeps the list's text") << "نوع دستور"
                                                         << "چك"
                                                         << "PayType" << QVariant(QStringLiteral("1"));
    QTest::newRow("another entry") << "نوع دستور"
                                   << "نقد"
                                   << "PayType" << QVariant(QStringLiteral("3"));
    // The same kind of combo over a numeric key column: here the key 2.111 must arrive, not the
    // name shown and not a position in the list.
    QTest::newRow("a key column takes the key") << "نوع"
                                                << "قطعات"
                                                << "KindID" << kv(u"2.111");
}

// Goes the whole way through the detail panel: new row, entry chosen, remark typed, saved. The
// result is then checked twice, in the database and on the screen, because a combo can show the
// right name over a wrongly stored value.
void TestListsAndPicks::chosenEntryIsStoredAsTheListHasIt()
{
    QFETCH(QString, field);
    QFETCH(QString, entry);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    ScriptedPrompts prompts;
    ROAD_STEP(clickNear(m_details, QStringLiteral("جديد")));
    ROAD_STEP(chooseIn(m_details, field, entry));
    ROAD_STEP(typeInto(m_details, QStringLiteral("توضيحات"), QStringLiteral("دستور تازه")));
    ROAD_STEP(clickNear(m_details, QStringLiteral("ذخيره")));
    // The prompts object collects the messages shown during the test. An empty list means the save
    // went through without a warning or a question.
    QCOMPARE(prompts.texts(), QStringList());
    // State 0 means that no edit is open any more, so the save really closed the row.
    QCOMPARE(m_header->State(), 0);
    const QVariant got = stored(column);
    // A numeric column may come back from the database in another type than it was written in, so
    // keys are compared as Key. The other values are compared as text, where "1" and "1.0000"
    // would differ.
    if (value.metaType() == QMetaType::fromType<Key>())
        QCOMPARE(Key::fromVariantOrZero(got), value.value<Key>());
    else
        QCOMPARE(got.toString(), value.toString());
    // Read again, the row shows the entry chosen.
    QCOMPARE(shownIn(m_details, field), entry);
}

// The same rule in a grid cell: choosing "حواله" must store the text "2", its TypeID in the list,
// while the cell goes on showing the name.
void TestListsAndPicks::chosenEntryInAGridCell()
{
    ScriptedPrompts prompts;
    rowkit::Grid *grid = gridWithColumn(m_linesHost, QStringLiteral("نوع پرداخت"));
    ROAD_STEP(grid);
    ROAD_STEP(clickNear(grid, QStringLiteral("جديد")));
    // Asked for after "جديد", when the new row has become the current one.
    const int row = currentRow(grid);
    ROAD_STEP(chooseInCell(grid, row, QStringLiteral("نوع پرداخت"), QStringLiteral("حواله")));
    ROAD_STEP(typeInCell(grid, row, QStringLiteral("مبلغ"), QStringLiteral("1500")));
    ROAD_STEP(clickNear(grid, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(stored(QStringLiteral("Noe"), QStringLiteral("tTestPayHa")).toString(), QStringLiteral("2"));
    QCOMPARE(cellText(grid, row, QStringLiteral("نوع پرداخت")), QStringLiteral("حواله"));
}

void TestListsAndPicks::pickCellOverAJoinedValue_data()
{
    // There are two ways to begin a line, and the pick cell has to work on both: straight on the
    // empty line at the bottom, or after pressing "جديد".
    QTest::addColumn<bool>("entryLine"); // else a row begun with "جديد"
    QTest::newRow("on the entry line") << true;
    QTest::newRow("on a new row") << false;
}

// Checks that the cell refuses typing but still opens its picker, that the picker opens exactly
// once, and that the key it chose is what gets saved. The cell shows a joined name, so the stored
// KindID is the proof and the name is just its picture.
void TestListsAndPicks::pickCellOverAJoinedValue()
{
    QFETCH(bool, entryLine);
    ScriptedPrompts prompts;
    rowkit::Grid *grid = gridWithColumn(m_linesHost, QStringLiteral("نوع رديف"));
    ROAD_STEP(grid);
    // The count is taken first because lines of an earlier test may still be there;
    // chosenEntryInAGridCell leaves its own. The check at the end is for one more row, not for a
    // fixed number.
    const int before = m_lines->DataRows();
    if (!entryLine)
        ROAD_STEP(clickNear(grid, QStringLiteral("جديد")));
    // The entry line is the last row of the grid, so its index is the row count minus one.
    const int row = entryLine ? rowCount(grid) - 1 : currentRow(grid);
    // The cell takes no typing.
    ROAD_STEP(clickCell(grid, row, QStringLiteral("نوع رديف")));
    // If the click has only selected the cell, F2 opens its editor. An editor that is already open
    // is left alone.
    if (!grid->activeEditor())
        pressKey(grid, Qt::Key_F2);
    QVERIFY(grid->activeEditor());
    const QList<QLineEdit *> boxes = grid->activeEditor()->findChildren<QLineEdit *>();
    QVERIFY(!boxes.isEmpty());
    QVERIFY(boxes.first()->isReadOnly());
    // Its "..." brings the picker up; "انتخاب" there fills the row.
    const int picks = m_picks;
    // The callback runs while the picker's exec() is waiting, and its click on "انتخاب" lets the
    // dialog return.
    ROAD_STEP(pickInCell(grid, row, QStringLiteral("نوع رديف"),
                         [](QWidget *picker) { click(picker, QStringLiteral("انتخاب")); }));
    QCOMPARE(m_picks, picks + 1);
    // The current row is asked for again and the old index is not reused, since picking on the
    // entry line can begin a new row.
    ROAD_STEP(typeInCell(grid, currentRow(grid), QStringLiteral("مبلغ"), QStringLiteral("250")));
    ROAD_STEP(clickNear(grid, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(m_lines->DataRows(), before + 1);
    QCOMPARE(Key::fromVariantOrZero(stored(QStringLiteral("KindID"), QStringLiteral("tTestPayHa"))),
             Key::parse(u"2.111").value());
    // Looks the line up by its amount, so the test does not depend on where the grid puts a row
    // after saving.
    const int saved = rowWith(grid, QStringLiteral("مبلغ"), QStringLiteral("250"));
    QVERIFY(saved >= 0);
    QCOMPARE(cellText(grid, saved, QStringLiteral("نوع رديف")), QStringLiteral("قطعات"));
    // Deletes behind the view's back, so the Refresh() that follows is needed to make the grid
    // match the empty table. The next data row types 250 again and must find just its own line.
    m_db->main().exec(QStringLiteral("DELETE FROM tTestPayHa"));
    m_lines->Refresh();
}

// Chooses a group that conflicts with the kind picked afterwards. On the open row the cell shows
// the chosen group, but after saving and reading again the kind decides: kind 2.111 belongs to
// 1.121, so "كالايي" replaces "غير كالايي".
void TestListsAndPicks::listOverAJoinedRowInAGridCell()
{
    ScriptedPrompts prompts;
    rowkit::Grid *grid = gridWithColumn(m_linesHost, QStringLiteral("گروه"));
    ROAD_STEP(grid);
    ROAD_STEP(clickNear(grid, QStringLiteral("جديد")));
    const int row = currentRow(grid);
    // The cell opens the groups; the one chosen shows and is the row's.
    ROAD_STEP(chooseInCell(grid, row, QStringLiteral("گروه"), QStringLiteral("غير كالايي")));
    QCOMPARE(cellText(grid, row, QStringLiteral("گروه")), QStringLiteral("غير كالايي"));
    // The cell shows a name, but the field holds the key of the chosen group. Both are checked, as
    // either could be wrong alone.
    QCOMPARE(Key::fromVariantOrZero(m_lines->Fields()(QStringLiteral("GroupName"))->Value()),
             Key::parse(u"2.121").value());
    // The line's kind from its picker (قطعات, of the other group); the group
    // is written nowhere, and read again it is the kind's.
    ROAD_STEP(pickInCell(grid, row, QStringLiteral("نوع رديف"),
                         [](QWidget *picker) { click(picker, QStringLiteral("انتخاب")); }));
    ROAD_STEP(typeInCell(grid, currentRow(grid), QStringLiteral("مبلغ"), QStringLiteral("700")));
    ROAD_STEP(clickNear(grid, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(m_lines->State(), 0);
    QCOMPARE(Key::fromVariantOrZero(stored(QStringLiteral("KindID"), QStringLiteral("tTestPayHa"))),
             Key::parse(u"2.111").value());
    // Reads the rows again from the database. Without it the check below could still see the group
    // left in the cell by the edit.
    m_lines->Refresh();
    const int saved = rowWith(grid, QStringLiteral("مبلغ"), QStringLiteral("700"));
    QVERIFY(saved >= 0);
    QCOMPARE(cellText(grid, saved, QStringLiteral("گروه")), QStringLiteral("كالايي"));
    // Edited, the row's group is the entry its list shows.
    ROAD_STEP(clickCell(grid, saved, QStringLiteral("گروه")));
    if (!grid->activeEditor())
        pressKey(grid, Qt::Key_F2);
    // The cast gives null for any other kind of editor, so the next line also proves that the cell
    // opens a combo and not a text box.
    auto *list = qobject_cast<QComboBox *>(grid->activeEditor());
    QVERIFY(list);
    QCOMPARE(list->currentText(), QStringLiteral("كالايي"));
    // Leaves the list without choosing anything, so no editor is open when the line is deleted and
    // the grid refreshed.
    pressKey(grid, Qt::Key_Escape);
    m_db->main().exec(QStringLiteral("DELETE FROM tTestPayHa"));
    m_lines->Refresh();
}

void TestListsAndPicks::optionChosenInAGridCell_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("changedTo"); // on the saved row, edited; empty: not edited
    QTest::addColumn<int>("value");         // stored at the end
    QTest::newRow("the first option") << "موقت" << QString() << 1;
    // Base 1 plus position 3 in the frame gives 4. Storing the position in the offered list would
    // give 2, so this row tells the two apart.
    QTest::newRow("the last option, after the reserved") << "نهايي" << QString() << 4;
    QTest::newRow("changed on the saved row") << "موقت"
                                              << "نهايي" << 4;
}

// Chooses an option on a new line, saves it and, where the row asks for it, changes it on the
// saved line and saves again. The value in the database and the caption in the cell are both
// checked at the end.
void TestListsAndPicks::optionChosenInAGridCell()
{
    QFETCH(QString, entry);
    QFETCH(QString, changedTo);
    QFETCH(int, value);
    ScriptedPrompts prompts;
    rowkit::Grid *grid = gridWithColumn(m_linesHost, QStringLiteral("وضعيت"));
    ROAD_STEP(grid);
    ROAD_STEP(clickNear(grid, QStringLiteral("جديد")));
    int row = currentRow(grid);
    // The list offers the options that can be chosen, by caption.
    ROAD_STEP(clickCell(grid, row, QStringLiteral("وضعيت")));
    if (!grid->activeEditor())
        pressKey(grid, Qt::Key_F2);
    auto *list = qobject_cast<QComboBox *>(grid->activeEditor());
    QVERIFY2(list, "the cell opens a list");
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    // Compared as a whole list, so a reserved option that slips in, a missing one or a changed
    // order all fail here.
    QCOMPARE(offered, (QStringList{QStringLiteral("موقت"), QStringLiteral("نهايي")}));
    ROAD_STEP(chooseInCell(grid, row, QStringLiteral("وضعيت"), entry));
    ROAD_STEP(typeInCell(grid, row, QStringLiteral("مبلغ"), QStringLiteral("900")));
    ROAD_STEP(clickNear(grid, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    if (!changedTo.isEmpty()) {
        // The line is found again by its amount after saving, because its index may no longer be
        // the one it had as a new row.
        row = rowWith(grid, QStringLiteral("مبلغ"), QStringLiteral("900"));
        QVERIFY(row >= 0);
        ROAD_STEP(chooseInCell(grid, row, QStringLiteral("وضعيت"), changedTo));
        ROAD_STEP(clickNear(grid, QStringLiteral("ذخيره")));
        QCOMPARE(prompts.texts(), QStringList());
    }
    QCOMPARE(m_lines->State(), 0);
    QCOMPARE(stored(QStringLiteral("Vaziat"), QStringLiteral("tTestPayHa")).toInt(), value);
    // The caption is checked after a fresh read, so it has to come from the stored number and not
    // from what the edit left in the cell.
    m_lines->Refresh();
    row = rowWith(grid, QStringLiteral("مبلغ"), QStringLiteral("900"));
    QVERIFY(row >= 0);
    QCOMPARE(cellText(grid, row, QStringLiteral("وضعيت")), changedTo.isEmpty() ? entry : changedTo);
    m_db->main().exec(QStringLiteral("DELETE FROM tTestPayHa"));
    m_lines->Refresh();
}

// These tests need real widgets, so the main function creates a full application, unlike the
// GUI-less one that suits plain calculations.
QTEST_MAIN(TestListsAndPicks)
#include "tst_listsandpicks.moc"
