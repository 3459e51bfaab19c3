// A data view's grid as it reads: amounts grouped with their decimals and
// drawn left to right inside the right-to-left grid, codes plain, editors
// holding the plain value; columns sized to their content with the spare
// width on the widest text, kept while rows are edited; unnamed internal
// columns hidden; Tab over the visible (and, while edited, the editable)
// cells only.

#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Key.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

using rowkit::CDataView;
using rowkit::Grid;
using testsupport::ScriptedPrompts;

namespace {

// Drives a CDataView over one small table and checks how its grid shows numbers, sizes and hides
// columns, and moves with Tab. The database and the connection serve the whole run, while init()
// restores the two rows and builds a fresh host and view for each case, which cleanup() drops. A
// case adds fields, shows the host, refreshes the view and reads the grid; show() does this for
// the usual columns. col() yields grid column numbers, which modelColOf() turns into the model
// numbers that Qt's own view calls take. The table name is declared here during static
// initialisation, ahead of the tests.
const bool testTables = testsupport::declareTestTables({"tLook"});

// Wrapped in a QVariant so that it can serve both as an SQL parameter and as a field's default
// value. Rows are sorted by key, so this is the first data row and kSecondRow the second.
const QVariant kRow = QVariant::fromValue(Key::parse(u"1.111").value());
const QVariant kSecondRow = QVariant::fromValue(Key::parse(u"2.111").value());
// Longer than any other value in the table, which the width tests rely on.
const QString kLongDescription = QStringLiteral("گرانول پلي اتيلن سنگين تزريقي براي بدنه بطري");

// Builds the value from text, so no binary floating point gets between the literal and the
// Decimal. The text must be one that Decimal::parse accepts.
QVariant decimal(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

} // namespace

class TestGridReading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>(false);
        // Four decimals in the NUMERIC columns leave room for the "0.1234" case without rounding.
        m_db->main().exec(QStringLiteral("CREATE TABLE tLook (LookSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                                         " Mablagh NUMERIC(19,4), Darsad NUMERIC(19,4), Code INTEGER,"
                                         " Ref VARCHAR(20), Sharh VARCHAR(200), NoeID NUMERIC(19,4))"));
        // Amount, rate, code and reference stay null here; init() fills them before each case.
        const QString insert = QStringLiteral("INSERT INTO tLook (LookSN, Sharh, NoeID) VALUES (?, ?, 3.101)");
        m_db->main().exec(insert, {kRow, kLongDescription});
        m_db->main().exec(insert, {kSecondRow, QStringLiteral("درب")});
        // The view reads through this connection, while the tests prepare rows through
        // m_db->main().
        m_connection = m_db->connection();
        testsupport::logInSuperUser(*m_connection);
    }
    // Goes backwards through initTestCase(): the connection is released before the database it
    // came from.
    void cleanupTestCase()
    {
        m_connection.reset();
        m_db.reset();
        mdlTemplate::DoneTemplate();
    }
    // Runs before each test function and each data row. The DELETE removes rows that a case added,
    // such as key 3.111 from widthsStayWhileEditing(), so the table is back to two rows.
    void init()
    {
        // The first row as every case starts from; a case changes one value.
        m_db->main().exec(QStringLiteral("DELETE FROM tLook WHERE LookSN <> ? AND LookSN <> ?"), {kRow, kSecondRow});
        m_db->main().exec(QStringLiteral("UPDATE tLook SET Mablagh = 1234567.25, Darsad = 0.5, Code = 1405001,"
                                         " Ref = '0012', Sharh = ? WHERE LookSN = ?"),
                          {kLongDescription, kRow});
        // Short values on purpose: the first row alone then decides how wide the amount and
        // reference columns must be.
        m_db->main().exec(QStringLiteral("UPDATE tLook SET Mablagh = 10, Darsad = 0, Code = 7, Ref = 'A'"
                                         " WHERE LookSN = ?"),
                          {kSecondRow});
        m_host = std::make_unique<QWidget>();
        // The width tests start from these 900 pixels and resize the host from there.
        m_host->resize(900, 300);
        m_gridHost = new QWidget(m_host.get());
        (new QVBoxLayout(m_host.get()))->addWidget(m_gridHost);
        m_view = std::make_unique<CDataView>(m_connection.get());
        m_view->Init(m_gridHost, nullptr, nullptr, nullptr, 127);
        m_view->SetTableName(QStringLiteral("tLook"));
        m_view->SetAccessRight(15);
        // Fixes the row order, so that kRow is the row at FixedRows().
        m_view->SetSQLOrderBy(QStringLiteral("LookSN"));
    }
    // The view goes first, because it works on a widget that the host owns. init() replaces the
    // host before the view, so without this reset the old view would outlive its widget.
    void cleanup()
    {
        m_view.reset();
        m_host.reset();
    }

    void numbersReadAsNumbers_data();
    void numbersReadAsNumbers();
    void editorHoldsThePlainValue();
    void columnsFitTheirContent();
    void widthsTheScreenSetAreKept();
    void widthsStayWhileEditing();
    void unnamedInternalColumnsAreHidden_data();
    void unnamedInternalColumnsAreHidden();
    void tabPassesHiddenAndReadOnlyCells_data();
    void tabPassesHiddenAndReadOnlyCells();

private:
    // The view with the usual columns; the amount column's picture `format`.
    Grid *show(const QString &format = {}, bool editInGrid = false);
    // Finds a column by its field name. The tests treat a negative result as not found.
    int col(const QString &key) const { return m_view->Grid()->ColIndex(key); }

    // Members are destroyed from last to first: the view, the host, the connection and then the
    // database, which is the order they need.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host through its parent, so valid only between init() and cleanup().
    QWidget *m_gridHost = nullptr;
    std::unique_ptr<CDataView> m_view;
};

// Adds the fields in the order the columns appear, then shows the host and reads the rows. The
// caller gets the grid after pending events were handled, so its layout is settled and widths can
// be measured.
Grid *TestGridReading::show(const QString &format, bool editInGrid)
{
    m_view->SetEditInGrid(editInGrid);
    // The key is part of the view but not of the visible grid; tabPassesHiddenAndReadOnlyCells()
    // checks that a field added this way is a hidden column.
    m_view->Fields().Add(QStringLiteral("LookSN"), QString(), rowkit::fmNoGrid)->SetDefaultValue(kRow);
    m_view->Fields().Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مبلغ"));
    rowkit::Field *rate = m_view->Fields().Add(QStringLiteral("Darsad"), QStringLiteral("TextBox"));
    rate->SetCaption(QStringLiteral("درصد"));
    // The picture goes to Darsad. Mablagh gets none and shows the default grouping.
    rate->SetFormat(format);
    m_view->Fields().Add(QStringLiteral("Code"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره"));
    m_view->Fields().Add(QStringLiteral("Ref"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد"));
    m_view->Fields().Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح"));
    m_host->show();
    m_view->Refresh();
    QCoreApplication::processEvents();
    return m_view->Grid();
}

// One value per row with the text it must show. The last column says whether the cell counts as a
// number, which decides its reading direction.
void TestGridReading::numbersReadAsNumbers_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("number");

    QTest::newRow("zero") << "Mablagh"
                          << "" << decimal("0") << "0" << true;
    // The zero before the point stays, and the decimals are not padded to the four the column
    // stores.
    QTest::newRow("half") << "Mablagh"
                          << "" << decimal("0.5") << "0.5" << true;
    QTest::newRow("thousand") << "Mablagh"
                              << "" << decimal("1000") << "1,000" << true;
    QTest::newRow("fraction") << "Mablagh"
                              << "" << decimal("1234567.25") << "1,234,567.25" << true;
    QTest::newRow("four decimals") << "Mablagh"
                                   << "" << decimal("0.1234") << "0.1234" << true;
    QTest::newRow("negative") << "Mablagh"
                              << "" << decimal("-1234.5") << "-1,234.5" << true;
    QTest::newRow("negative half") << "Mablagh"
                                   << "" << decimal("-0.5") << "-0.5" << true;
    // A null shows as empty text and is laid out as text, not as a number.
    QTest::newRow("null") << "Mablagh"
                          << "" << QVariant() << "" << false;
    // The picture has no digit that forces a zero, yet 0 must appear as "0" and not as an empty
    // cell.
    QTest::newRow("picture, zero") << "Darsad"
                                   << "#,#.#" << decimal("0") << "0" << true;
    QTest::newRow("picture, half") << "Darsad"
                                   << "#,#.#" << decimal("0.5") << "0.5" << true;
    // One decimal is left, so .25 becomes .3: a half is rounded up here, where rounding to even
    // would give .2.
    QTest::newRow("picture, rounded") << "Darsad"
                                      << "#,#.#" << decimal("1234567.25") << "1,234,567.3" << true;
    // Integers are not grouped, so this does not become 1,405,001, but they still read left to
    // right.
    QTest::newRow("whole number") << "Code"
                                  << "" << QVariant(qint64(1405001)) << "1405001" << true;
    // Leading zeros survive because the value is text, and so it keeps the right-to-left
    // direction.
    QTest::newRow("code text") << "Ref"
                               << "" << QVariant(QStringLiteral("0012345")) << "0012345" << false;
}

// Writes the value into the first row before the view reads it. A column name cannot be a bound
// parameter, so it is inserted into the statement, while value and key are bound.
void TestGridReading::numbersReadAsNumbers()
{
    QFETCH(QString, column);
    QFETCH(QString, format);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(bool, number);
    // The column names come from the table above.
    m_db->main().exec(QStringLiteral("UPDATE tLook SET %1 = ? WHERE LookSN = ?").arg(column), {value, kRow});
    Grid *g = show(format);
    const int c = col(column);
    QVERIFY(c >= 0);
    QCOMPARE(g->TextDisplay(g->FixedRows(), c), shown);
    // The option holds what the cell is drawn with. Its alignment needs AlignAbsolute, since Qt
    // otherwise swaps left and right in a right-to-left layout.
    const QStyleOptionViewItem option = g->CellStyleOption(g->FixedRows(), c);
    QCOMPARE(option.text, shown);
    // Numbers and text both sit at the right; a number reads left to right
    // so that "-0.5" does not show as "0.5-" (nor "0.5" as "5.0").
    QCOMPARE(option.displayAlignment & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    QCOMPARE(option.direction, number ? Qt::LeftToRight : Qt::RightToLeft);
}

// Opens the editor on a column with default grouping and on one with a picture, and takes the
// value back unchanged. "1,234,567.25" in the cell must be "1234567.25" in the editor.
void TestGridReading::editorHoldsThePlainValue()
{
    ScriptedPrompts prompts;
    Grid *g = show(QStringLiteral("#,#.#"), true);
    for (const QString &column : {QStringLiteral("Mablagh"), QStringLiteral("Darsad")}) {
        // Model rows do not count the header, so row 0 here is the row that grid calls address as
        // FixedRows().
        const QModelIndex cell = g->model()->index(0, g->modelColOf(col(column)));
        g->setCurrentIndex(cell);
        g->edit(cell);
        // The cast gives null both when no editor is open and when it is not a line edit, so one
        // check covers both.
        auto *editor = qobject_cast<QLineEdit *>(g->activeEditor());
        QVERIFY(editor);
        const QString plain = column == u"Mablagh" ? QStringLiteral("1234567.25") : QStringLiteral("0.5");
        QCOMPARE(editor->text(), plain);
        // Taken back as it stands: the same value, no cell in error.
        g->commitEdit();
        QVERIFY(!g->HasCellError(0, cell.column()));
        // Compared as Decimal, so the number counts and not the way it is written.
        QCOMPARE(m_view->Fields()(column)->Value().value<Decimal>(), Decimal::parse(plain).value());
    }
    // Ends the row edit without saving. The check after it requires that no step raised a prompt.
    m_view->RunCommand(rowkit::cmdAbort);
    QCOMPARE(prompts.texts(), QStringList());
}

// Compares widths with measured text rather than fixed pixels, so the test does not depend on the
// font.
void TestGridReading::columnsFitTheirContent()
{
    Grid *g = show();
    QHeaderView *h = g->horizontalHeader();
    // columnWidth() and the header calls take model column numbers, hence the conversion.
    const int description = g->modelColOf(col(QStringLiteral("Sharh")));
    const int code = g->modelColOf(col(QStringLiteral("Ref")));
    const int amount = g->modelColOf(col(QStringLiteral("Mablagh")));
    // Each column holds its widest shown text and its caption.
    const QString amountText = g->TextDisplay(g->FixedRows(), col(QStringLiteral("Mablagh")));
    QVERIFY(g->columnWidth(amount) >= g->fontMetrics().horizontalAdvance(amountText));
    // The header's size hint covers the caption, which may be wider than a short value such as
    // "0012".
    QVERIFY(g->columnWidth(code) >= h->sectionSizeHint(code));
    // Shows that the spare width is not shared out evenly among the columns.
    QVERIFY(g->columnWidth(code) < g->columnWidth(amount));
    // The long description is the widest text: it takes what is left over.
    QVERIFY(g->columnWidth(description)
            > g->fontMetrics().horizontalAdvance(g->TextDisplay(g->FixedRows(), col(QStringLiteral("Sharh")))));
    // The visible columns together must fill the viewport exactly, with neither a gap nor an
    // overflow.
    int used = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        used += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
    QCOMPARE(used, g->viewport()->width());

    // A narrower window: the description gives the room back, the rest stay.
    const int codeWidth = g->columnWidth(code);
    const int descriptionWidth = g->columnWidth(description);
    // The host shrinks by 200 pixels; only the description may give way. The resize reaches the
    // grid once events are processed.
    m_host->resize(700, 300);
    QCoreApplication::processEvents();
    QCOMPARE(g->columnWidth(code), codeWidth);
    QVERIFY(g->columnWidth(description) < descriptionWidth);
}

// A width set from outside must survive both occasions on which columns could be fitted again: a
// refresh and a resize.
void TestGridReading::widthsTheScreenSetAreKept()
{
    Grid *g = show();
    const int code = col(QStringLiteral("Ref"));
    // Grid widths are not in pixels: 3000 for 200 pixels makes 15 units a pixel.
    g->SetColWidth(code, 3000); // 200 pixels
    m_view->Refresh();
    m_host->resize(800, 300);
    QCoreApplication::processEvents();
    QCOMPARE(g->ColWidth(code), 3000);
}

// Editing a row, adding one or starting an edit and leaving it never moves
// a column: the widths read with the rows stay until the rows are read again.
void TestGridReading::widthsStayWhileEditing()
{
    ScriptedPrompts prompts;
    Grid *g = show(QString(), true);
    // Hidden columns are recorded as -1, so a column that appears or disappears also shows up as a
    // difference.
    const auto widths = [g] {
        QList<int> w;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            w << (g->isColumnHidden(c) ? -1 : g->columnWidth(c));
        return w;
    };
    const QList<int> read = widths();
    // The widest amount and description made shorter.
    QVERIFY(m_view->Edit());
    // Both values had set their column's width, so fitting the columns again now would visibly
    // narrow them.
    m_view->Fields()(QStringLiteral("Mablagh"))->SetValue(decimal("1"));
    m_view->Fields()(QStringLiteral("Sharh"))->SetText(QStringLiteral("درب"));
    QCoreApplication::processEvents();
    QCOMPARE(widths(), read);
    // Saving is checked separately from typing, because it is another point at which the widths
    // could be recomputed.
    QVERIFY(m_view->Save());
    QCoreApplication::processEvents();
    QCOMPARE(widths(), read);
    // A new row, saved, and one begun and abandoned.
    QVERIFY(m_view->AddNew());
    // A key the table does not hold yet, as LookSN is the primary key.
    m_view->Fields()(QStringLiteral("LookSN"))->SetValue(QVariant::fromValue(Key::parse(u"3.111").value()));
    m_view->Fields()(QStringLiteral("Sharh"))->SetText(QStringLiteral("ب"));
    QVERIFY(m_view->Save());
    QCoreApplication::processEvents();
    QCOMPARE(widths(), read);
    QVERIFY(m_view->AddNew());
    // Lets the grid react to the new row before it is abandoned, so a width change caused by
    // either step would come to light.
    QCoreApplication::processEvents();
    m_view->RunCommand(rowkit::cmdAbort);
    QCoreApplication::processEvents();
    QCOMPARE(widths(), read);
    QCOMPARE(prompts.texts(), QStringList());
}

// Each row adds one field, given by its definition, and states whether its column shows and under
// which header. For a hidden column the header is expected to be empty.
void TestGridReading::unnamedInternalColumnsAreHidden_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("kind");
    const QString text = QStringLiteral("TextBox");
    QTest::newRow("link without caption") << "NoeID"
                                          << "" << false << "" << text;
    // The alias decides, not the column behind it: Code itself is an ordinary column.
    QTest::newRow("reserve column") << "Code as res7f"
                                    << "" << false << "" << text;
    // The same column as in the first row; the caption alone makes it visible.
    QTest::newRow("link with a caption") << "NoeID"
                                         << "نوع" << true << "نوع" << text;
    // Ends in a lower-case "id" like an ordinary word, so it must not be taken for a link. Without
    // a caption it is headed by its name.
    QTest::newRow("word ending in id") << "Ref as Kharid"
                                       << "" << true << "Kharid" << text;
    // Where the screen shows the table's key (the super user's key mode) it
    // stays, headed "شماره سيستم" rather than by its name.
    QTest::newRow("key shown by the screen") << "LookSN"
                                             << "" << true << "شماره سيستم" << text;
    // A check box captioned by its kind is headed by that caption.
    QTest::newRow("check box with its caption") << "Ref as Kharid"
                                                << "" << true << "خريد شده" << QStringLiteral("CheckBox (خريد شده)");
}

void TestGridReading::unnamedInternalColumnsAreHidden()
{
    QFETCH(QString, definition);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    QFETCH(QString, header);
    QFETCH(QString, kind);
    m_view->Fields().Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح"));
    rowkit::Field *f = m_view->Fields().Add(definition, kind);
    // Without a caption in the data row SetCaption() is not called at all, so the field keeps the
    // state in which it was added.
    if (!caption.isEmpty())
        f->SetCaption(caption);
    m_host->show();
    m_view->Refresh();
    Grid *g = m_view->Grid();
    // Looked up by FieldName(), since a definition such as "Ref as Kharid" is not itself a column
    // key.
    const int c = col(f->FieldName());
    QVERIFY(c >= 0);
    QCOMPARE(!g->ColHidden(c), shown);
    // Row 0 of the grid is the header.
    QCOMPARE(g->TextMatrix(0, c), header);
    // Guards against a rule that hides too much: the captioned neighbour must remain visible.
    QVERIFY(!g->ColHidden(col(QStringLiteral("Sharh"))));
}

void TestGridReading::tabPassesHiddenAndReadOnlyCells_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QStringList>("order");
    // Reading order: amount, (key, hidden), rate, number (read only), code.
    QTest::newRow("edited grid") << true << QStringList{"Mablagh", "Darsad", "Ref", "Sharh"};
    // Nothing is edited here, so the disabled Code column is a stop as well; only the hidden key
    // is passed over.
    QTest::newRow("browsed grid") << false << QStringList{"Mablagh", "Darsad", "Code", "Ref", "Sharh"};
}

// Walks one row forwards with Tab and backwards with Shift+Tab, then, for the edited grid, repeats
// one step from inside an open editor.
void TestGridReading::tabPassesHiddenAndReadOnlyCells()
{
    QFETCH(bool, edited);
    QFETCH(QStringList, order);
    m_view->SetEditInGrid(edited);
    m_view->Fields().Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مبلغ"));
    // Placed between amount and rate, so the very first Tab already has to jump over a hidden
    // column.
    m_view->Fields().Add(QStringLiteral("LookSN"), QString(), rowkit::fmNoGrid)->SetDefaultValue(kRow);
    m_view->Fields().Add(QStringLiteral("Darsad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("درصد"));
    m_view->Fields()
        .Add(QStringLiteral("Code"), QStringLiteral("TextBox<Disabled>"))
        ->SetCaption(QStringLiteral("شماره"));
    m_view->Fields().Add(QStringLiteral("Ref"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد"));
    m_view->Fields().Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح"));
    m_host->show();
    m_view->Refresh();
    Grid *g = m_view->Grid();
    QVERIFY(g->ColHidden(col(QStringLiteral("LookSN"))));
    g->setFocus();
    g->SetRow(g->FixedRows());
    g->SetCol(col(order.first()));
    // The starting column counts as visited, so the loops press the key once less than there are
    // columns.
    QStringList walked{g->ColKey(g->Col())};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(g, Qt::Key_Tab);
        walked << g->ColKey(g->Col());
    }
    QCOMPARE(walked, order);
    // Starts where the forward walk ended. Prepending turns the backward walk round, so the same
    // expected list serves both directions.
    QStringList back{walked.last()};
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(g, Qt::Key_Backtab);
        back.prepend(g->ColKey(g->Col()));
    }
    QCOMPARE(back, order);
    if (!edited)
        return;
    // Tab in an open editor takes the value and opens the next editable cell.
    ScriptedPrompts prompts;
    // The column after Darsad is the disabled Code, so Tab has to skip it and land on Ref.
    g->SetCol(col(QStringLiteral("Darsad")));
    g->edit(g->currentIndex());
    QVERIFY(g->activeEditor());
    // Sent to the editor and not to the grid, because the editor has the keyboard while a cell is
    // being edited.
    QTest::keyClick(g->activeEditor(), Qt::Key_Tab);
    QCOMPARE(g->ColKey(g->Col()), QStringLiteral("Ref"));
    // Moving the current cell is not enough: the next cell must be open for typing as well.
    QVERIFY(g->activeEditor());
    // Closes the open editor first and then abandons the row, so the view is not taken down in the
    // middle of an edit.
    g->cancelEdit();
    m_view->RunCommand(rowkit::cmdAbort);
}

// Supplies main() with the application object. The moc file follows because the test class is
// declared in this source file.
QTEST_MAIN(TestGridReading)
#include "tst_gridreading.moc"
