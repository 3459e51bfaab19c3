// Writes the database refuses, as the user meets them in a data view and in
// procedure calls: a Persian message naming the field's or the table's
// caption, nothing written, and the engine's text in the activity log only.

#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Procedures.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/TableDictionary.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/WriteFailure.h"
#include "suppliers/screens/frmDeparteman.h"
#include "suppliers/screens/frmKelvandar.h"

#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Turns key text such as "91.101" into a variant that can be bound to a statement or given to a
// field. The parse result is unwrapped without a check, so the text must be a well-formed key.
QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Used in both directions: a message shown to the user must contain no letter from A to Z, while
// the text kept in the activity log must contain at least one. That is how the tests tell the
// engine's wording from the Persian one.
bool hasLatinLetter(const QString &text)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return text.contains(latin);
}

QString referenced(const QString &caption)
{
    return QStringLiteral("اين رديف در «%1» به كار رفته است و حذف نمي شود").arg(caption);
}

// A data view over `table` edited in its grid, every command allowed; the
// caller adds the fields and refreshes it.
CXDataView *makeView(QWidget &host, rowkit::Connection *connection, const QString &table)
{
    // The layout is installed on the host, so the three panels added to it become the host's
    // children and are destroyed with it; the caller has no panel to free.
    auto *layout = new QVBoxLayout(&host);
    QWidget *commands = new QWidget, *grid = new QWidget, *navigation = new QWidget;
    for (QWidget *w : {commands, grid, navigation})
        layout->addWidget(w);
    CXDataView *view = mdlTemplate::NewXDataView(connection, &host);
    view->Init(grid, nullptr, commands, navigation, 207);
    view->SetTableName(table);
    view->SetEditInGrid(true);
    view->SetAccessRight(15);
    return view;
}

// Procedures that fail inside: an engine refusal, the same one a call deeper,
// and a refusal of the procedure's own.
const bool registered = [] {
    // Runs while the program's statics are initialised, before main(), so the procedures are
    // already registered when a test calls them by name. The parameter names stand in the order in
    // which CallSP fills them.
    db::Procedures::add({QStringLiteral("_sp_Test_Renumber"),
                         {QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastNO")},
                         {},
                         [](db::ProcedureContext &c) {
                             // The values bind in the order of the question marks: the new number,
                             // then the key of the request. Called with 91.101 and 9100002, it
                             // asks for the number request 92.101 already holds, and the engine
                             // refuses the statement.
                             c.db().exec(QStringLiteral("UPDATE tDarkhast SET DarkhastNO = ? WHERE DarkhastSN = ?"),
                                         {c.param(u"DarkhastNO"), QVariant::fromValue(c.key(u"DarkhastSN"))});
                         }});
    db::Procedures::add({QStringLiteral("_sp_Test_RenumberDeeper"),
                         {QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastNO")},
                         {},
                         [](db::ProcedureContext &c) {
                             // Hands both parameters on by name and does nothing else, so the
                             // error raised in the inner procedure has to pass through this one
                             // before it reaches the connection.
                             c.call(QStringLiteral("_sp_Test_Renumber"),
                                    {{QStringLiteral("DarkhastSN"), c.param(u"DarkhastSN")},
                                     {QStringLiteral("DarkhastNO"), c.param(u"DarkhastNO")}});
                         }});
    // Runs no statement at all: the text given to fail() is what the caller must get, word for
    // word, and there is no engine text to log.
    db::Procedures::add({QStringLiteral("_sp_Test_Refuses"),
                         {QStringLiteral("DarkhastSN"), QStringLiteral("DarkhastNO")},
                         {},
                         [](db::ProcedureContext &c) { c.fail(QStringLiteral("اين درخواست قابل تغيير نيست")); }});
    return true;
}();

} // namespace

// The tests share the one database that initTestCase() fills. That works because the writes they
// try on its rows are refused and must leave the rows as they were. Log entries do pile up from
// test to test, which is why their count is compared before and after instead of with a fixed
// number.
class TestWriteFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void refusedThroughADataView_data();
    void refusedThroughADataView();
    void screensRefuseDeletingUsedRows_data();
    void screensRefuseDeletingUsedRows();
    void engineRefusalOfADeleteIsToldTheSameWay();
    void procedureFailuresNameTheField_data();
    void procedureFailuresNameTheField();
    void failingLogWriteHidesNothing();

private:
    // Status-4 rows of the activity log, and the newest one's kind and text.
    int refusalRows() const;
    QStringList newestRefusal() const;
    QString rowText(const QString &table, const QString &keyColumn, const QVariant &key) const;

    // Owns the database behind both connections, so it must outlive them; cleanupTestCase() closes
    // the two before it resets this.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_common;
};

void TestWriteFailures::initTestCase()
{
    testsupport::isolateSettings(QStringLiteral("tst_writefailures"));
    QVERIFY(mdlTemplate::CreateTemplate());
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, Key::parse(u"0.101").value()),
             qPrintable(gMainConnection->LastError()));
    m_common = m_db->connection(QStringLiteral("Common"));
    m_common->SetSession(gMainConnection->Session());
    DefineTableDictionary(*m_common);

    // Department 91.101 only request A uses; kind 91.111 only a rights row
    // uses; request B's row was bought from request A's row.
    db::Database &d = m_db->main();
    // Rows go in with those they refer to first: department and kind, then the rights row and the
    // requests, then the rows of the requests. In another order the engine's own reference checks
    // would refuse the set-up.
    d.exec(QStringLiteral("INSERT INTO tDeparteman (DepID, DepName) VALUES (?, ?)"),
           {k(u"91.101"), QStringLiteral("واحد آزمايش")});
    d.exec(QStringLiteral("INSERT INTO tTKhadamat (TKhadamatSN, Sharh, Res2f) VALUES (?, ?, 1)"),
           {k(u"91.111"), QStringLiteral("نوع آزمايش")});
    d.exec(QStringLiteral(
               "INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID, DarkhastType, Res4f)"
               " VALUES (?, 101, ?, ?, 1, 1)"),
           {k(u"91.101"), k(u"91.111"), k(u"1.101")});
    const QString request =
        QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Tozih, Date)"
                       " VALUES (?, ?, ?, ?, ?, '', '14030115')");
    d.exec(request, {k(u"91.101"), 9100001, 2, k(u"1.111"), k(u"91.101")});
    d.exec(request, {k(u"92.101"), 9100002, 5, k(u"1.111"), k(u"1.101")});
    // A request without rows, whose kind may still change.
    d.exec(request, {k(u"93.101"), 9100003, 2, k(u"1.111"), k(u"91.101")});
    const QString row =
        QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, KalaName, DarkhastHaID, Tedad)"
                       " VALUES (?, ?, 1, ?, ?, 1)");
    d.exec(row, {k(u"91.101"), k(u"91.101"), QStringLiteral("پيچ"), QVariant()});
    d.exec(row, {k(u"92.101"), k(u"92.101"), QStringLiteral("پيچ"), k(u"91.101")});
}

void TestWriteFailures::cleanupTestCase()
{
    m_common.reset();
    testsupport::closeMainConnection();
    m_db.reset();
    mdlTemplate::DoneTemplate();
}

int TestWriteFailures::refusalRows() const
{
    return m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE Status = 4")).toInt();
}

QStringList TestWriteFailures::newestRefusal() const
{
    const db::RecordSet rs = m_db->main().query(QStringLiteral(
        "SELECT TableName, Field1Name, Field1Value FROM Logs WHERE Status = 4 ORDER BY LogSN DESC LIMIT 1"));
    // Callers read the list with value(n), which yields an empty string for a missing entry, so an
    // empty log fails a comparison instead of reading out of range.
    if (rs.isEmpty())
        return {};
    return {rs.text(0, u"TableName"), rs.text(0, u"Field1Name"), rs.text(0, u"Field1Value")};
}

QString TestWriteFailures::rowText(const QString &table, const QString &keyColumn, const QVariant &key) const
{
    // Reads through the main database directly and not through the view under test. A name such as
    // Common.uAccess is accepted here with its prefix.
    db::Database &d = m_db->main();
    // The count comes first, so a row added or removed shows even when no key is given. A table of
    // 12 rows without a key gives "12"; with a key the columns of that row follow, joined by bars.
    // Names of tables and columns cannot be bound as parameters, so they are put into the text.
    QStringList parts{d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toString()};
    if (key.isValid()) {
        const db::RecordSet rs = d.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
        for (int c = 0; !rs.isEmpty() && c < rs.columnCount(); ++c)
            parts << rs.value(0, c).toString();
    }
    return parts.join(u'|');
}

void TestWriteFailures::refusedThroughADataView_data()
{
    QTest::addColumn<QString>("table"); // "Common.x": on a users-database connection
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("key");         // empty: a new row
    QTest::addColumn<QStringList>("entries"); // "Column=text"; "#n": a text of n letters; "-": delete
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("byTheLayer"); // refused before the statement: nothing of the engine to log

    // Texts longer than their column are refused by the layer on both engines
    // (SQLite does not check lengths itself).
    const QString tooLong = QStringLiteral("بيش از حد طولاني است");
    // A code table.
    QTest::newRow("unit, identifier taken")
        << "tKelvandar"
        << "KelvandarSN"
        << "" << QStringList{"KelvandarNO=9", "Sharh=واحد آزمايش", "Identifier=0.842"} << "«كد مشخصه» تكراري است"
        << false;
    QTest::newRow("kind without a name") << "tTKhadamat"
                                         << "TKhadamatSN"
                                         << "" << QStringList{"Res2f=1"} << "«نوع خدمات كلوندار» وارد نشده است"
                                         << false;
    // Departments: no field of theirs has a caption in the dictionary.
    QTest::newRow("department key taken")
        << "tDeparteman"
        << "DepID"
        << "" << QStringList{"DepID=1.101", "DepName=تكراري"} << "اين رديف در «واحد» تكراري است" << false;
    // The key is typed because DepID gets no default key in the test; the missing name is then
    // what is refused. With no caption for the field, the message falls back on the caption of the
    // table.
    QTest::newRow("department without a name")
        << "tDeparteman"
        << "DepID"
        << "" << QStringList{"DepID=95.101"} << "يكي از اطلاعات لازم «واحد» وارد نشده است" << false;
    QTest::newRow("department name too long")
        << "tDeparteman"
        << "DepID"
        << "91.101" << QStringList{"DepName=#101"} << "يكي از متن هاي «واحد» " + tooLong << true;
    QTest::newRow("department used by a request") << "tDeparteman"
                                                  << "DepID"
                                                  << "91.101" << QStringList{"-"} << referenced("درخواست") << false;
    // Requests.
    // Dated today, so that only the missing type is wrong.
    QTest::newRow("request without a type")
        << "tDarkhast"
        << "DarkhastSN"
        << "" << QStringList{"DarkhastNO=9100009", "Date=" + mdlTemplate::ShamsiDate(os::Clock::today(), 0)}
        << "«نوع درخواست» وارد نشده است" << false;
    QTest::newRow("request number taken")
        << "tDarkhast"
        << "DarkhastSN"
        << "91.101" << QStringList{"DarkhastNO=9100002"} << "«شماره درخواست» تكراري است" << false;
    // Edits 93.101, which has no rows. On 91.101 the layer would refuse the change of kind first,
    // as in the next case, and the missing kind would not reach the engine.
    QTest::newRow("request of a missing kind") << "tDarkhast"
                                               << "DarkhastSN"
                                               << "93.101" << QStringList{"TKhadamatID=99.111"}
                                               << "«نوع درخواست» وارد شده در اطلاعات پايه وجود ندارد" << false;
    // Kind 91.111 exists, so what stands in the way is the row that request 91.101 has. The layer
    // refuses, so no log entry is expected.
    QTest::newRow("request's kind changed under its rows")
        << "tDarkhast"
        << "DarkhastSN"
        << "91.101" << QStringList{"TKhadamatID=91.111"} << "تا اين درخواست رديف دارد، نوع آن تغيير نمي كند" << true;
    QTest::newRow("request of a missing department")
        << "tDarkhast"
        << "DarkhastSN"
        << "91.101" << QStringList{"DepID=99.101"} << "«واحد» وارد شده در اطلاعات پايه وجود ندارد" << false;
    QTest::newRow("request note too long")
        << "tDarkhast"
        << "DarkhastSN"
        << "91.101" << QStringList{"Tozih=#501"} << "«توضيح» بيش از 500 حرف است" << true;
    // Row 92.101 of the other request names row 91.101 as its source, so the refusal captions the
    // table of request rows, although the delete is aimed at the request.
    QTest::newRow("request whose row was bought from")
        << "tDarkhast"
        << "DarkhastSN"
        << "91.101" << QStringList{"-"} << referenced("رديف درخواست") << false;
    // Request rows.
    QTest::newRow("row bought from a missing row")
        << "tDarkhastHa"
        << "DarkhastHaSN"
        << "92.101" << QStringList{"DarkhastHaID=99999.101"} << "رديف درخواست انتخاب شده ديگر وجود ندارد" << true;
    QTest::newRow("row description too long")
        << "tDarkhastHa"
        << "DarkhastHaSN"
        << "91.101" << QStringList{"Description=#501"} << "«توضيحات» بيش از 500 حرف است" << true;
    QTest::newRow("row bought from") << "tDarkhastHa"
                                     << "DarkhastHaSN"
                                     << "91.101" << QStringList{"-"} << referenced("رديف درخواست") << false;
    // A table of the users database, written on its own connection.
    QTest::newRow("access item name taken") << "Common.uAccess"
                                            << "AccessSN"
                                            << "" << QStringList{"SystemID=1.111", "AccessNO=9999", "Name=Logs"}
                                            << "اين رديف در «دسترسي» تكراري است" << false;
}

void TestWriteFailures::refusedThroughADataView()
{
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, key);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    QFETCH(bool, byTheLayer);

    const bool common = table.startsWith(QLatin1String("Common."));
    // "Common.uAccess" gives "uAccess": the view gets the bare name because its own connection is
    // on the users database, while rowText() goes on using the full name.
    const QString viewTable = common ? table.section(u'.', 1) : table;
    const QVariant keyValue = key.isEmpty() ? QVariant() : k(key);
    const QString before = rowText(table, keyColumn, keyValue);
    const int logged = refusalRows();

    QWidget host;
    CXDataView *view = makeView(host, common ? m_common.get() : gMainConnection, viewTable);
    rowkit::FieldCollection &f = view->Fields();
    rowkit::Field *keyField = f.Add(keyColumn, QString(), 0);
    // Tables whose key column ends in SN get a default key for a new row. DepID gets none, which
    // is why the cases that add a department type it themselves.
    if (keyColumn.endsWith(QLatin1String("SN")))
        keyField->SetDefaultValue(k(u"0.101"));
    const bool remove = entries == QStringList{QStringLiteral("-")};
    // The key column is already a field of the view, so an entry for it, such as DepID=1.101, must
    // not add it a second time.
    for (const QString &e : entries)
        if (!remove && e.section(u'=', 0, 0) != keyColumn)
            f.Add(e.section(u'=', 0, 0), QStringLiteral("TextBox"));
    view->Refresh();
    if (!key.isEmpty()) {
        // Without the check that the view really stands on this row, a write refused for want of a
        // current row could pass for the refusal expected.
        view->DataView()->SetCurrentKey(key);
        QCOMPARE(view->DataView()->CurrentKey(), key);
    }

    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    if (remove) {
        QVERIFY(!view->DataView()->RunCommand(rowkit::cmdDelete));
    } else {
        QVERIFY(key.isEmpty() ? view->DataView()->AddNew() : view->DataView()->Edit());
        for (const QString &e : entries) {
            rowkit::Field *field = f(e.section(u'=', 0, 0));
            QVERIFY2(field, qPrintable(e));
            const QString text = e.section(u'=', 1);
            // "#501" becomes a text of 501 letters. Columns ending in ID take a parsed key and the
            // others plain text; the test is on the column's name, so Identifier=0.842 is given as
            // text.
            if (text.startsWith(u'#'))
                field->SetText(QString(text.mid(1).toInt(), u'ب'));
            else if (e.section(u'=', 0, 0).endsWith(QLatin1String("ID")))
                field->SetValue(k(text));
            else
                field->SetText(text);
        }
        QVERIFY(!view->DataView()->Save());
        // A refusal on the stored state ends the edit with the row as stored;
        // any other leaves the typed row to abandon.
        view->DataView()->Abort();
    }

    // The whole list is compared, so a second message fails as much as a wrong one.
    QCOMPARE(prompts.texts(), QStringList{message});
    QVERIFY(!hasLatinLetter(prompts.texts().value(0)));
    QCOMPARE(rowText(table, keyColumn, keyValue), before);
    // The layer stopped the write before any statement ran, so the log count must stand still and
    // there is no entry to look at.
    if (byTheLayer) {
        QCOMPARE(refusalRows(), logged);
        return;
    }
    QCOMPARE(refusalRows(), logged + 1);
    const QStringList log = newestRefusal();
    QCOMPARE(log.value(0), viewTable);
    QCOMPARE(log.value(1), QStringLiteral("Error"));
    QVERIFY2(hasLatinLetter(log.value(2)), qPrintable(log.value(2)));
}

void TestWriteFailures::screensRefuseDeletingUsedRows_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");

    QTest::newRow("department used by a request") << "frmDeparteman"
                                                  << "91.101" << referenced("درخواست");
    QTest::newRow("request kind used by a rights row") << "frmKelvandar"
                                                       << "91.111" << referenced("دسترسي درخواست كنندگان");
}

void TestWriteFailures::screensRefuseDeletingUsedRows()
{
    QFETCH(QString, screen);
    QFETCH(QString, key);
    QFETCH(QString, message);

    std::unique_ptr<QWidget> form;
    CXDataView *view = nullptr;
    if (screen == u"frmDeparteman") {
        auto *s = new frmDeparteman;
        // Ownership passes to form as soon as the screen exists; s is kept for its type, since the
        // data view is a member of the screen class and not of QWidget.
        form.reset(s);
        view = s->DataViewDeparteman;
    } else {
        auto *s = new frmKelvandar;
        form.reset(s);
        view = s->DataViewTKhadamat;
    }
    // Closing the form must not delete it, because the unique_ptr will.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    const QString table = view->TableName();
    const QString keyColumn = view->DataView()->KeyColumn();
    const QString before = rowText(table, keyColumn, k(key));
    view->DataView()->SetCurrentKey(key);
    QCOMPARE(view->DataView()->CurrentKey(), key);

    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!view->DataView()->RunCommand(rowkit::cmdDelete));
    QCOMPARE(prompts.texts(), QStringList{message});
    QCOMPARE(view->State(), int(rowkit::stBrowse));
    QCOMPARE(rowText(table, keyColumn, k(key)), before);
    QCOMPARE(newestRefusal().value(0), table);
}

// A row referred to between the check and the delete: the engine refuses,
// and the user is told the same.
void TestWriteFailures::engineRefusalOfADeleteIsToldTheSameWay()
{
    db::Database &d = gMainConnection->db();
    std::optional<db::DbError> failure;
    try {
        // Goes straight to the database and past the view, so no check of the layer comes first
        // and the engine itself has to refuse.
        d.exec(QStringLiteral("DELETE FROM tDeparteman WHERE DepID = ?"), {k(u"91.101")});
    } catch (const db::DbError &e) {
        failure = e;
    }
    QVERIFY(failure);
    // Counted after the failed statement, so the one entry added below is the one that report()
    // writes.
    const int logged = refusalRows();
    const QString shown = rowkit::WriteFailure::report(gMainConnection, *failure, QStringLiteral("tDeparteman"),
                                                       k(u"91.101"), {{QStringLiteral("DepID"), k(u"91.101")}});
    QCOMPARE(shown, referenced("درخواست"));
    QCOMPARE(refusalRows(), logged + 1);
    QCOMPARE(newestRefusal().value(0), QStringLiteral("tDeparteman"));
    // The log keeps the first 1000 characters of the engine's text; a shorter one is kept whole.
    QCOMPARE(newestRefusal().value(2), failure->engineText().left(1000));
}

void TestWriteFailures::procedureFailuresNameTheField_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logged");

    QTest::newRow("refused by the database") << "_sp_Test_Renumber"
                                             << "«شماره درخواست» تكراري است" << true;
    QTest::newRow("refused in a procedure it calls") << "_sp_Test_RenumberDeeper"
                                                     << "«شماره درخواست» تكراري است" << true;
    QTest::newRow("its own refusal stands") << "_sp_Test_Refuses"
                                            << "اين درخواست قابل تغيير نيست" << false;
}

void TestWriteFailures::procedureFailuresNameTheField()
{
    QFETCH(QString, procedure);
    QFETCH(QString, message);
    QFETCH(bool, logged);
    const int before = refusalRows();
    // The values go in by position: request 91.101, then 9100002, the number of request 92.101. A
    // failed call returns -1 instead of throwing, and LastError() holds the message.
    QCOMPARE(gMainConnection->CallSP(procedure, {k(u"91.101"), 9100002}), -1);
    QCOMPARE(gMainConnection->LastError(), message);
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"), {k(u"91.101")})
                 .toLongLong(),
             9100001);
    QCOMPARE(refusalRows(), before + (logged ? 1 : 0));
    if (logged) {
        // The entry names the table the statement wrote to, also when the failure came up through
        // the outer procedure.
        QCOMPARE(newestRefusal().value(0), QStringLiteral("tDarkhast"));
        QVERIFY(hasLatinLetter(newestRefusal().value(2)));
    }
    // The recordset form tells the same.
    QVERIFY(gMainConnection->SPRecordset(procedure, {k(u"91.101"), 9100002}).isEmpty());
    QCOMPARE(gMainConnection->LastError(), message);
}

// The activity log cannot be written: the user still gets the message of the
// refused write, once, and nothing is thrown.
void TestWriteFailures::failingLogWriteHidesNothing()
{
    db::Database &d = m_db->main();
    // With no table called Logs, the entry for the refusal below cannot be written.
    d.exec(QStringLiteral("ALTER TABLE Logs RENAME TO LogsAway"));
    // Declared outside the block so that the view is gone and the log table is back before the
    // text is compared.
    QString shown;
    {
        QWidget host;
        CXDataView *view = makeView(host, gMainConnection, QStringLiteral("tDarkhast"));
        view->Fields().Add(QStringLiteral("DarkhastSN"), QString(), 0);
        view->Fields().Add(QStringLiteral("DarkhastNO"), QStringLiteral("TextBox"));
        view->Refresh();
        view->DataView()->SetCurrentKey(QStringLiteral("91.101"));
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(view->DataView()->Edit());
        view->Fields()(QStringLiteral("DarkhastNO"))->SetText(QStringLiteral("9100002"));
        QVERIFY(!view->DataView()->Save());
        QVERIFY(view->DataView()->Abort());
        // Joined, so a second message would show up as a second line and fail the comparison.
        shown = prompts.texts().join(u'\n');
    }
    d.exec(QStringLiteral("ALTER TABLE LogsAway RENAME TO Logs"));
    QCOMPARE(shown, QStringLiteral("«شماره درخواست» تكراري است"));
}

// Creates a QApplication, which the widgets and screens of these tests need.
QTEST_MAIN(TestWriteFailures)
#include "tst_writefailures.moc"
