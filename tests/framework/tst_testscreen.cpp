// The framework's test screen driven offscreen: rows of a master and of its
// detail are entered, edited and deleted through the command bars, the
// detail panel and the grid, and the database holds exactly what the screen
// shows.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "TestScreen.cpp" // the test screen is part of this test only

#include "db/Database.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/RowModel.h"
#include "platform/rowkit/Values.h"

#include <QComboBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

void typeText(QWidget *w, const QString &text)
{
    // The character travels as the event's text with no key code, so Persian letters reach the
    // widget exactly as given.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void click(QWidget *bar, const char *name)
{
    auto *b = bar->findChild<QToolButton *>(QString::fromLatin1(name));
    // A failed check here returns from this helper only: the failure is recorded, but the calling
    // test runs on to its next line.
    QVERIFY2(b, name);
    // A click on a hidden or disabled button would simply do nothing, and the test would fail
    // later at a place that tells little.
    QVERIFY2(b->isVisible() && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the editor of a grid cell (model numbering) and returns it.
QWidget *editCell(rowkit::Grid *g, int row, const QString &key)
{
    // ColIndex answers in the grid's own column numbering, so it is converted for the model. The
    // row is expected in model numbering already, where 0 is the first row below the header.
    const int col = g->modelColOf(g->ColIndex(key));
    const QModelIndex i = g->model()->index(row, col);
    // Making a cell of another row current also saves a row that is being entered, so the calls
    // for one row belong together.
    g->setCurrentIndex(i);
    g->edit(i);
    return g->activeEditor();
}

bool typeIntoCell(rowkit::Grid *g, int row, const QString &key, const QString &text)
{
    QWidget *e = editCell(g, row, key);
    // A cell without a text editor gives a null pointer here, and the caller sees false.
    auto *line = qobject_cast<QLineEdit *>(e);
    if (!line)
        return false;
    // The new text must replace the cell's old value, not be added to it.
    line->clear();
    typeText(line, text);
    // This hands the text to the row only; the database is not written until the row itself is
    // saved.
    g->commitEdit();
    return true;
}

bool chooseInCell(rowkit::Grid *g, int row, const QString &key, int item)
{
    auto *combo = qobject_cast<QComboBox *>(editCell(g, row, key));
    // The item is a position in the list counted from 0, so a list of two takes 0 and 1 and
    // refuses 2.
    if (!combo || combo->count() <= item)
        return false;
    combo->setCurrentIndex(item);
    g->commitEdit();
    return true;
}

QString text(const db::RecordSet &rs, int row, const char *column)
{
    return rs.text(row, QString::fromLatin1(column));
}

} // namespace

// The template is shared by the whole run, while init and cleanup give each test function, and
// each data row of one, its own TestDb, tables, connection and login. No test can rely on rows
// left by another.
class TestTestScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode sends Qt's standard paths to separate test locations, so it is switched on
        // before anything can ask for one.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
    }
    void cleanupTestCase() { mdlTemplate::DoneTemplate(); }

    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        // The screen's tables have to exist before a TestScreen is built on the connection.
        TestScreen::createTables(m_db->main());
        m_connection = m_db->connection();
        testsupport::logInSuperUser(*m_connection);
    }
    void cleanup()
    {
        // The connection came from the TestDb, so it is let go first.
        m_connection.reset();
        m_db.reset();
    }

    // The stages build on each other: the lines need the saved master, the refused delete needs
    // the lines, and the last delete needs them gone. A stage cannot be moved or taken out alone.
    void insertsEditsAndDeletesMasterAndDetailRows()
    {
        ScriptedPrompts prompts;
        TestScreen s(m_connection.get());
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        db::Database &db = m_connection->db();
        rowkit::Grid *g = s.dvGorooh->Grid();
        rowkit::Grid *g1 = s.dvKala->Grid();
        // Rows counts the header, so 1 means an empty list. The detail grid has 2 because its
        // entry line is counted as well.
        QCOMPARE(g->Rows(), 1);
        QCOMPARE(g1->Rows(), 2); // the entry line only
        QVERIFY(!mdlPJ::HasDataRows(s.dvKala));
        // A line is stored with its master's key, so no line can be started while there is no
        // master.
        QVERIFY(!s.dvKala->DataView()->CommandAllowed(rowkit::cmdNew)); // no master row yet

        // ---- a new master row through the detail panel
        click(s.picCommands, "cmdNew");
        // State is 1 while a new row is entered, 2 while a saved one is edited, and 0 when neither
        // is going on.
        QCOMPARE(s.dvGorooh->State(), 1);
        auto *code = s.picDetails->findChild<QLineEdit *>(QStringLiteral("Code"));
        QVERIFY(code);
        QTest::keyClicks(code, "7");
        typeText(s.txtDsc, QStringLiteral("گروه آزمايشي"));
        s.txtDate->clear();
        QTest::keyClicks(s.txtDate, "1405/02/10");
        // Right to left: the button and its caption are at the right end.
        QTest::mouseClick(s.opnVaziat[1], Qt::LeftButton, {},
                          QPoint(s.opnVaziat[1]->width() - 4, s.opnVaziat[1]->height() / 2));
        QVERIFY(s.opnVaziat[1]->isChecked());
        auto *noeKala = s.picDetails->findChild<QComboBox *>(QStringLiteral("NoeKalaID"));
        QVERIFY(noeKala && noeKala->count() >= 2);
        noeKala->setCurrentIndex(1);
        // Kept now, to be compared with the NoeKalaID that the save writes.
        const Key noeKalaKey = noeKala->currentData().value<Key>();
        // Emptied so that the list compared below holds only what the save itself sets off.
        s.events.clear();
        click(s.picCommands, "cmdSave");
        QCOMPARE(s.dvGorooh->State(), 0);
        QVERIFY(s.armed);
        const Key masterKey = s.keyAfterSave.value<Key>();
        QVERIFY(masterKey.serial() > 0);
        // A key is a whole serial plus a fixed fraction: .111 for the master rows here, .101 for
        // the detail rows further down.
        QCOMPARE(masterKey.fraction(), Key::parse(u"0.111").value());
        // The order matters to the screen's handlers: up to and including AfterCommandClick they
        // still see state 1. Only then is the panel filled again with state 0, and the detail list
        // follows its new master.
        QCOMPARE(s.events,
                 (QStringList{"Gorooh.CommandClick 4 state=1", "Gorooh.GetDataValidation state=1",
                              "Gorooh.AfterSPExecute 1 state=1", "Gorooh.AfterCommandClick 4 state=1",
                              "Gorooh.FillDetailsWithData 1 state=0", "Kala.GetGridProperties",
                              "Kala.FillDetailsWithData 0 state=0"}));

        db::RecordSet m = db.query(QStringLiteral("SELECT * FROM tTestGorooh"));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.key(0, u"TestGoroohSN"), masterKey);
        QCOMPARE(m.integer(0, u"Code"), 7);
        QCOMPARE(text(m, 0, "Dsc"), QStringLiteral("گروه آزمايشي"));
        // The date is typed and shown with slashes but stored as eight digits: 1405/02/10 becomes
        // 14050210.
        QCOMPARE(text(m, 0, "Date"), QStringLiteral("14050210"));
        // The second option button, index 1, is stored as 2.
        QCOMPARE(m.integer(0, u"Vaziat"), 2);
        // The test enters neither IsActive nor Olaviat, so both ones come from the screen's side.
        QCOMPARE(m.integer(0, u"IsActive"), 1);
        QCOMPARE(m.integer(0, u"Olaviat"), 1);
        QCOMPARE(m.key(0, u"NoeKalaID"), noeKalaKey);
        QCOMPARE(m.integer(0, u"IUserid"), 55);
        QCOMPARE(text(m, 0, "IDate"), s.today);
        // What the grid shows of it.
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("Dsc"))), QStringLiteral("گروه آزمايشي"));
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("Date_Text"))), QStringLiteral("1405/02/10"));
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("Vaziat_Text"))), QStringLiteral("معلق"));
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("FaalText"))), QStringLiteral("بله"));
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("IUserName"))),
                 db.scalar(QStringLiteral("SELECT UserName FROM Common.tUsers WHERE UserID = 55")).toString());
        // The same field is in the grid twice: the raw 1 here and its wording in FaalText.
        QCOMPARE(g->TextMatrix(1, g->ColIndex(QStringLiteral("IsActive"))), QStringLiteral("1"));
        QCOMPARE(s.lblCurrent->text(), QStringLiteral("گروه آزمايشي"));

        // ---- two detail rows typed into the grid's entry line
        QVERIFY(s.dvKala->DataView()->CommandAllowed(rowkit::cmdNew));
        // Sorted by KalaCode so that item 1 of the cell's list and row 1 of this result are the
        // same goods; the comparisons below rest on that order.
        const db::RecordSet goods =
            db.query(QStringLiteral("SELECT KalaSN, KalaCode, Dsc, VahedeSanjeshID FROM Anbar.aKala"
                                    " WHERE IsActive = 1 ORDER BY KalaCode"));
        QVERIFY(goods.rowCount() >= 2);
        // With no lines yet, model row 0 is the entry line, and the first value typed into it
        // starts a new row.
        QVERIFY(typeIntoCell(g1, 0, QStringLiteral("Tedad"), QStringLiteral("12.5")));
        QCOMPARE(s.dvKala->State(), 1);
        QVERIFY(chooseInCell(g1, 0, QStringLiteral("aKala_KalaID"), 1));
        QVERIFY(chooseInCell(g1, 0, QStringLiteral("aAnbar_AnbarID"), 0));
        QVERIFY(typeIntoCell(g1, 0, QStringLiteral("NiazDate_Text"), QStringLiteral("1405/03/01")));
        // An option cell offers its options as a list: "عادي", "فوري".
        QVERIFY(chooseInCell(g1, 0, QStringLiteral("Noe_Text"), 1));
        click(s.picCommands1, "cmdSave");
        QCOMPARE(s.dvKala->State(), 0);
        QVERIFY(mdlPJ::HasDataRows(s.dvKala));
        // The saved line took model row 0, so the entry line is now row 1.
        QVERIFY(typeIntoCell(g1, 1, QStringLiteral("Tedad"), QStringLiteral("3")));
        QVERIFY(chooseInCell(g1, 1, QStringLiteral("aKala_KalaID"), 0));
        // Moving to another row saves the row being entered.
        g1->setCurrentIndex(g1->model()->index(0, g1->modelColOf(g1->ColIndex(QStringLiteral("Tedad")))));
        // State 0 without a click on save shows that the move did the saving.
        QCOMPARE(s.dvKala->State(), 0);
        // The header, two saved lines and the entry line.
        QCOMPARE(g1->Rows(), 4);

        // Sorted downwards by Tedad, so row 0 is the line with 12.5 and row 1 the one with 3.
        db::RecordSet k = db.query(QStringLiteral("SELECT * FROM tTestKala ORDER BY Tedad DESC"));
        QCOMPARE(k.rowCount(), 2);
        QCOMPARE(k.key(0, u"TestGoroohID"), masterKey);
        QCOMPARE(k.key(1, u"TestGoroohID"), masterKey);
        QCOMPARE(k.decimal(0, u"Tedad"), Decimal::parse(u"12.5").value());
        QCOMPARE(k.key(0, u"KalaID"), goods.key(1, u"KalaSN"));
        QCOMPARE(text(k, 0, "NiazDate"), QStringLiteral("14050301"));
        // Unlike the master's option buttons, the second choice in this list is stored as 1.
        QCOMPARE(k.integer(0, u"Noe"), 1);
        QCOMPARE(k.integer(0, u"IUserid"), 55);
        QCOMPARE(k.key(0, u"TestKalaSN").fraction(), Key::parse(u"0.101").value());
        QVERIFY(!k.value(0, u"AnbarID").isNull());
        // The grid shows the saved row with its lookups.
        const int row = s.dvKala->GetKeyRow(QVariant::fromValue(k.key(0, u"TestKalaSN")));
        // GetKeyRow counts the header, so the first data row is 1. The row goes through modelRowOf
        // before it is used for typing.
        QVERIFY(row >= 1);
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("aKala_KalaID"))), goods.text(1, u"Dsc"));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("KalaCode"))), goods.text(1, u"KalaCode"));
        // Vahed holds a key's number; the key is turned into a Decimal through its units so that
        // both sides are of one type.
        QCOMPARE(rowkit::toDecimal(s.dvKala->FieldValue(QStringLiteral("Vahed"), row)),
                 Decimal::fromUnits(goods.key(1, u"VahedeSanjeshID").units()));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("KalaTitle"))),
                 goods.text(1, u"KalaCode") + QStringLiteral(" - ") + goods.text(1, u"Dsc"));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("Meghdar"))), QStringLiteral("زياد"));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("GoroohName"))), QStringLiteral("گروه آزمايشي"));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("Tedad"))), QStringLiteral("12.5"));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("NiazDate_Text"))), QStringLiteral("1405/03/01"));
        QCOMPARE(g1->TextMatrix(row, g1->ColIndex(QStringLiteral("Noe_Text"))), QStringLiteral("فوري"));
        QCOMPARE(g1->TextMatrix(0, g1->ColIndex(QStringLiteral("Vahed"))), QStringLiteral("كد واحد"));
        QVERIFY(g1->ColHidden(g1->ColIndex(QStringLiteral("KalaID"))));
        QVERIFY(g1->ColHidden(g1->ColIndex(QStringLiteral("TestGoroohID"))));
        compareWithDatabase(s);

        // ---- the master edited in its panel
        click(s.picCommands, "cmdEdit");
        QCOMPARE(s.dvGorooh->State(), 2);
        s.txtDsc->clear();
        typeText(s.txtDsc, QStringLiteral("گروه اصلاح شده"));
        click(s.picCommands, "cmdSave");
        m = db.query(QStringLiteral("SELECT * FROM tTestGorooh"));
        QCOMPARE(text(m, 0, "Dsc"), QStringLiteral("گروه اصلاح شده"));
        QCOMPARE(m.integer(0, u"UUserid"), 55);
        QCOMPARE(text(m, 0, "UDate"), s.today);
        // Only Dsc was changed, so the save must leave the other fields as they were.
        QCOMPARE(m.integer(0, u"Code"), 7);

        // ---- a detail row edited in the grid
        const int r = g1->modelRowOf(row);
        QVERIFY(typeIntoCell(g1, r, QStringLiteral("Tedad"), QStringLiteral("20")));
        QCOMPARE(s.dvKala->State(), 2);
        // A check refused by the screen keeps the row in edit.
        QVERIFY(typeIntoCell(g1, r, QStringLiteral("Tedad"), QStringLiteral("60000")));
        // The answer is put in before the click because the prompt comes up while the click is
        // still being handled.
        prompts.answerButton(rowkit::Prompts::IdOk);
        click(s.picCommands1, "cmdSave");
        // The refused row stays open with its bad value, so it can be corrected to 20 and saved
        // below.
        QCOMPARE(s.dvKala->State(), 2);
        QVERIFY(prompts.prompts().last().text.contains(QStringLiteral("مقدار را خارج از حد مجاز وارد نموده ايد")));
        QVERIFY(typeIntoCell(g1, r, QStringLiteral("Tedad"), QStringLiteral("20")));
        click(s.picCommands1, "cmdSave");
        QCOMPARE(s.dvKala->State(), 0);
        // Exactly one line may have taken the new amount; the other still has 3.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestKala WHERE Tedad = 20")).toInt(), 1);
        compareWithDatabase(s);

        // ---- print is the screen's own
        click(s.picCommands, "cmdPrint");
        QVERIFY(s.printed);

        // ---- a master with lines cannot go: refused before the question, nothing changes
        prompts.answerButton(rowkit::Prompts::IdOk);
        click(s.picCommands, "cmdDelete");
        QCOMPARE(s.dvGorooh->State(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt(), 1);
        QCOMPARE(prompts.prompts().last().title, QStringLiteral("خطا"));
        // The test tables have no caption: the wording stays neutral.
        QCOMPARE(prompts.prompts().last().text,
                 QStringLiteral("اين رديف در اطلاعات ديگر به كار رفته است و حذف نمي شود"));
        // The header and the master row: the refused delete left the list alone.
        QCOMPARE(g->Rows(), 2);

        // ---- the lines deleted, then the master
        for (int i = 0; i < 2; ++i) {
            // After the first delete the remaining line moves up, so row 0 is right both times.
            s.dvKala->DataView()->SetCurrentRow(0);
            prompts.answerButton(rowkit::Prompts::IdYes);
            click(s.picCommands1, "cmdDelete");
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestKala")).toInt(), 0);
        QVERIFY(!mdlPJ::HasDataRows(s.dvKala));
        prompts.answerButton(rowkit::Prompts::IdYes);
        click(s.picCommands, "cmdDelete");
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestGorooh")).toInt(), 0);
        QCOMPARE(g->Rows(), 1);
        // The detail grid is back to its header and entry line, and with no master left a new line
        // is refused again.
        QCOMPARE(g1->Rows(), 2);
        QVERIFY(!s.dvKala->DataView()->CommandAllowed(rowkit::cmdNew));
        // Each prompt of the whole run must have been one the test had an answer ready for.
        QVERIFY(!prompts.hadUnexpected());
    }

    // What a Persian keyboard types (ی, ک) is stored with the system's
    // letters (ي, ك), from the detail panel's text box and from a grid cell.
    void persianKeyboardTextIsStoredWithTheSystemLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Yeh U+06CC becomes U+064A and keheh U+06A9 becomes U+0643; both look much alike on
        // screen, but a search would not match one with the other.
        QTest::newRow("Persian yeh and keheh") << QStringLiteral("کیک یزدی") << QStringLiteral("كيك يزدي");
        QTest::newRow("system letters") << QStringLiteral("كيك يزدي") << QStringLiteral("كيك يزدي");
        // Only the last letter changes here: gaf, cheh, peh and zheh have no system twin and must
        // stay.
        QTest::newRow("Latin, digits and other letters")
            << QStringLiteral("Pack 12 گچ پژ ی") << QStringLiteral("Pack 12 گچ پژ ي");
    }
    void persianKeyboardTextIsStoredWithTheSystemLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ScriptedPrompts prompts;
        db::Database &db = m_connection->db();
        const QString dscOf = QStringLiteral("SELECT Dsc FROM tTestGorooh WHERE Code = ?");

        TestScreen s(m_connection.get());
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        click(s.picCommands, "cmdNew");
        QTest::keyClicks(s.picDetails->findChild<QLineEdit *>(QStringLiteral("Code")), "1");
        typeText(s.txtDsc, typed);
        click(s.picCommands, "cmdSave");
        // The panel writes Code 1 and the grid below writes Code 2, so each query finds just the
        // row of its own path.
        QCOMPARE(db.scalar(dscOf, {1}).toString(), stored);

        // The same rows edited in a grid.
        QWidget host;
        host.resize(600, 300);
        CXDataView *v = mdlTemplate::NewXDataView(m_connection.get(), &host);
        v->Init(&host, nullptr, nullptr, nullptr, 95);
        v->SetTableName(QStringLiteral("tTestGorooh"));
        v->SetEditInGrid(true);
        v->SetAccessRight(15);
        // This view is built by hand, without the screen, so the key field gets its default here,
        // with the same fraction the screen's master keys have.
        v->Fields()
            .Add(QStringLiteral("TestGoroohSN"))
            ->SetDefaultValue(QVariant::fromValue(Key::parse(u"0.111").value()));
        v->Fields().Add(QStringLiteral("Code"), QStringLiteral("TextBox"));
        v->Fields().Add(QStringLiteral("Dsc"), QStringLiteral("TextBox"));
        v->Refresh();
        host.show();
        rowkit::Grid *g = v->Grid();
        // The number of data rows is also the model row of the entry line: the one row saved above
        // is row 0, so entry is 1. It has to be read after Refresh.
        const int entry = v->DataRows();
        QVERIFY(typeIntoCell(g, entry, QStringLiteral("Code"), QStringLiteral("2")));
        QVERIFY(typeIntoCell(g, entry, QStringLiteral("Dsc"), typed));
        // Saved by a direct call, since this view was given no command bar.
        QVERIFY(v->Save());
        QCOMPARE(db.scalar(dscOf, {2}).toString(), stored);
        QVERIFY(!prompts.hadUnexpected());
    }

private:
    // Every master row and every line of the current master, as the grids
    // show them, against the tables.
    void compareWithDatabase(TestScreen &s)
    {
        db::Database &db = m_connection->db();
        rowkit::Grid *g = s.dvGorooh->Grid();
        const db::RecordSet m = db.query(QStringLiteral("SELECT * FROM tTestGorooh ORDER BY Code"));
        // The header rows are taken off, as Rows counts them.
        QCOMPARE(g->Rows() - g->FixedRows(), m.rowCount());
        for (int i = 0; i < m.rowCount(); ++i) {
            const int row = i + g->FixedRows();
            QCOMPARE(s.dvGorooh->FieldValue(QStringLiteral("TestGoroohSN"), row).value<Key>(),
                     m.key(i, u"TestGoroohSN"));
            QCOMPARE(g->TextMatrix(row, g->ColIndex(QStringLiteral("Code"))), m.text(i, u"Code"));
            QCOMPARE(g->TextMatrix(row, g->ColIndex(QStringLiteral("Dsc"))), m.text(i, u"Dsc"));
        }
        rowkit::Grid *g1 = s.dvKala->Grid();
        const db::RecordSet k =
            db.query(QStringLiteral("SELECT * FROM tTestKala WHERE TestGoroohID = ?"),
                     {QVariant::fromValue(s.dvGorooh->Fields()(QStringLiteral("TestGoroohSN"))->Value().value<Key>())});
        // One more is taken off for the entry line: 4 rows less the header and the entry line are
        // the 2 stored lines.
        QCOMPARE(g1->Rows() - g1->FixedRows() - 1, k.rowCount());
        for (int i = 0; i < k.rowCount(); ++i) {
            // The query has no order, so each line is looked up in the grid by its key and not by
            // its position.
            const int row = s.dvKala->GetKeyRow(QVariant::fromValue(k.key(i, u"TestKalaSN")));
            QVERIFY(row >= g1->FixedRows());
            // Compared as a Decimal, not as shown text, so the way the grid formats a number plays
            // no part.
            QCOMPARE(s.dvKala->FieldValue(QStringLiteral("Tedad"), row).value<Decimal>(), k.decimal(i, u"Tedad"));
            QCOMPARE(s.dvKala->FieldValue(QStringLiteral("KalaID"), row).value<Key>(), k.key(i, u"KalaID"));
            QCOMPARE(s.dvKala->FieldValue(QStringLiteral("NiazDate"), row).toString(), k.text(i, u"NiazDate"));
        }
    }

private:
    // Declared before the connection, so that the connection is also destroyed first if cleanup
    // did not run.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
};

QTEST_MAIN(TestTestScreen)
#include "tst_testscreen.moc"
