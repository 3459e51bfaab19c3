// What a user types into a data view's controls is saved only when it is a
// value of its field: dates, whole numbers, decimals with the column's scale,
// quantities above zero, required fields and texts no longer than their
// column. Anything else keeps the field in error and the save is refused
// with a message naming the field; nothing is written.

#include "support/ScriptedPrompts.h"
#include "support/Typing.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Database.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Prompts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QtTest>

using rowkit::CDataView;
using testsupport::ScriptedPrompts;

namespace {

// Evaluated before main() starts, so tTestEntry is already declared when the test database is
// created.
const bool testTables = testsupport::declareTestTables({"tTestEntry"});

const Key kFraction = Key::parse(u"0.111").value();

} // namespace

// A single view on tTestEntry is bound to one control per field and used by all tests.
// typedValues() opens a new row, fills every control, replaces one valid value with the text under
// test and saves. It then checks the error mark, the message and the stored value. cleanup()
// closes an open row and empties the table, so each data row starts with no rows stored.
class TestDataEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(mdlTemplate::CreateTemplate());
        m_db = std::make_unique<testsupport::TestDb>(false);
        // The limits named in the messages match these column definitions: 2 decimals for Mablagh,
        // 8 for Meghdar, 10 characters for Dsc and 20 for Tozih. No field below is given such a
        // limit in code, so changing a column here means changing the test rows too.
        m_db->main().exec(QStringLiteral(
            "CREATE TABLE tTestEntry (TestEntrySN NUMERIC(19,4) NOT NULL PRIMARY KEY, Code INTEGER NOT NULL,"
            " Mablagh NUMERIC(19,2), Tedad NUMERIC(19,4), Meghdar NUMERIC(19,8), Dsc VARCHAR(10) NOT NULL DEFAULT '',"
            " Tarikh VARCHAR(8) NOT NULL DEFAULT '', Tozih VARCHAR(20))"));
        m_connection = m_db->connection();
        testsupport::logInSuperUser(*m_connection);

        m_screen = std::make_unique<QWidget>();
        auto *grid = new QWidget(m_screen.get());
        auto *details = new QWidget(m_screen.get());
        auto *form = new QFormLayout(details);
        // The boxes are stored under their field names, so a data row can name a field and reach
        // its control directly.
        m_boxes.insert(QStringLiteral("Code"), new QLineEdit(details));
        m_boxes.insert(QStringLiteral("Mablagh"), new QLineEdit(details));
        m_boxes.insert(QStringLiteral("Tedad"), new QLineEdit(details));
        m_boxes.insert(QStringLiteral("Meghdar"), new QLineEdit(details));
        m_boxes.insert(QStringLiteral("Dsc"), new QLineEdit(details));
        m_boxes.insert(QStringLiteral("Tarikh"), new ShamsiD(details));
        m_boxes.insert(QStringLiteral("Tozih"), new QPlainTextEdit(details));
        // A QHash has no fixed order, so neither have the rows of this form. No test may rely on
        // which box stands above another.
        for (QWidget *w : std::as_const(m_boxes))
            form->addRow(w);
        auto *l = new QVBoxLayout(m_screen.get());
        l->addWidget(grid);
        l->addWidget(details);

        m_view = std::make_unique<CDataView>(m_connection.get());
        CDataView &v = *m_view;
        // No panel for command buttons is passed, so the tests save through RunCommand() instead
        // of a click.
        v.Init(grid, details, nullptr, nullptr, 207);
        v.SetTableName(QStringLiteral("tTestEntry"));
        v.SetAccessRight(15);
        // The key has no control on the screen; its value starts from this default.
        v.Fields().Add(QStringLiteral("TestEntrySN"))->SetDefaultValue(QVariant::fromValue(kFraction));
        v.Fields().Add(QStringLiteral("Code"), m_boxes.value(QStringLiteral("Code")))->SetCaption(QStringLiteral("كد"));
        v.Fields()
            .Add(QStringLiteral("Mablagh"), m_boxes.value(QStringLiteral("Mablagh")))
            ->SetCaption(QStringLiteral("مبلغ"));
        rowkit::Field *tedad = v.Fields().Add(QStringLiteral("Tedad"), m_boxes.value(QStringLiteral("Tedad")));
        tedad->SetCaption(QStringLiteral("مقدار"));
        // The limit itself is excluded: both 0 and -5 are refused with the message that the value
        // must be above 0.
        tedad->SetMinValue(0, true);
        v.Fields()
            .Add(QStringLiteral("Meghdar"), m_boxes.value(QStringLiteral("Meghdar")))
            ->SetCaption(QStringLiteral("نسبت"));
        v.Fields().Add(QStringLiteral("Dsc"), m_boxes.value(QStringLiteral("Dsc")))->SetCaption(QStringLiteral("شرح"));
        rowkit::Field *date = v.Fields().Add(QStringLiteral("Tarikh"), m_boxes.value(QStringLiteral("Tarikh")), 2);
        date->SetCaption(QStringLiteral("تاريخ سند"));
        // The column has an empty text as its default, so the table alone would accept a missing
        // date. This call makes the field required.
        date->SetAllowNulls(false);
        v.Fields()
            .Add(QStringLiteral("Tozih"), m_boxes.value(QStringLiteral("Tozih")), 1)
            ->SetCaption(QStringLiteral("توضيح"));
        v.Refresh();
        m_screen->show();
    }
    // The view goes first, because it works on both the screen's controls and the connection. The
    // database goes after the connection taken from it.
    void cleanupTestCase()
    {
        m_view.reset();
        m_screen.reset();
        m_connection.reset();
        m_db.reset();
        mdlTemplate::DoneTemplate();
    }
    // An entry may still be open when a check fails halfway, so it is given up before the rows are
    // deleted. typedValues() counts rows from zero and needs the empty table.
    void cleanup()
    {
        if (m_view->State() != 0)
            m_view->Abort();
        m_db->main().exec(QStringLiteral("DELETE FROM tTestEntry"));
    }

    // The last flag separates two kinds of refusal. A text that cannot be read as a value of its
    // field marks the box once it is typed. An empty required field, a quantity that is too small
    // and a text that is too long leave the box unmarked and are refused by the save.
    void typedValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // a fragment; empty: saved
        QTest::addColumn<QString>("stored");  // the column's text after a save
        QTest::addColumn<bool>("marked");     // the box is marked in error

        // Dates: only a real date of the calendar is saved.
        QTest::newRow("day 32") << "Tarikh"
                                << "1405/02/32"
                                << "«تاريخ سند»: تاريخ «1405/02/32» معتبر نيست"
                                << "" << true;
        QTest::newRow("month 13") << "Tarikh"
                                  << "1405/13/01"
                                  << "«تاريخ سند»: تاريخ «1405/13/01» معتبر نيست"
                                  << "" << true;
        // An incomplete date is refused, not filled up with a first month and day.
        QTest::newRow("a year alone") << "Tarikh"
                                      << "1405"
                                      << "«تاريخ سند»: تاريخ «1405» معتبر نيست"
                                      << "" << true;
        // Digits without slashes are read as a date too, so month 13 is found here as well. The
        // message quotes the text as typed, with no slashes added.
        QTest::newRow("eight digits, month 13") << "Tarikh"
                                                << "14051340"
                                                << "تاريخ «14051340» معتبر نيست"
                                                << "" << true;
        // Leaving a required date empty is no wrong date: the box is not marked, and the save
        // reports it as not entered.
        QTest::newRow("emptied required date") << "Tarikh"
                                               << ""
                                               << "تاريخ سند وارد نشده است"
                                               << "" << false;
        // The counterpart of "day 32": the second month of the Persian calendar has 31 days. The
        // date is stored as eight digits without slashes, which fits the column of 8 characters.
        QTest::newRow("last day of Ordibehesht") << "Tarikh"
                                                 << "1405/02/31"
                                                 << ""
                                                 << "14050231" << false;
        // Persian digits are stored as Latin ones, so the column has one form however the date was
        // typed.
        QTest::newRow("Persian digits") << "Tarikh"
                                        << "۱۴۰۵/۰۲/۰۳"
                                        << ""
                                        << "14050203" << false;
        // Whole numbers are never cut or read from a prefix.
        QTest::newRow("letters after the digits") << "Code"
                                                  << "9990777abc"
                                                  << "«كد»: «9990777abc» عدد صحيح معتبر نيست"
                                                  << "" << true;
        // Not rounded or cut to 12; the whole entry is refused.
        QTest::newRow("a fraction for a whole number") << "Code"
                                                       << "12.5"
                                                       << "«كد»: «12.5» عدد صحيح معتبر نيست"
                                                       << "" << true;
        // Nothing in the field's setup makes Code required. The rule comes from the column, which
        // is NOT NULL and has no default.
        QTest::newRow("required by the table") << "Code"
                                               << ""
                                               << "كد وارد نشده است"
                                               << "" << false;
        QTest::newRow("whole number") << "Code"
                                      << "9990777"
                                      << ""
                                      << "9990777" << false;
        // Decimals keep the column's scale.
        QTest::newRow("more decimals than the column") << "Mablagh"
                                                       << "12.345"
                                                       << "«مبلغ»: «12.345» بيش از 2 رقم اعشار دارد"
                                                       << "" << true;
        // The comma is dropped. The check compares decimals, so the typed 1234.50 equals the
        // expected 1234.5.
        QTest::newRow("thousands sign") << "Mablagh"
                                        << "1,234.50"
                                        << ""
                                        << "1234.5" << false;
        // A column with more decimals than a Decimal keeps takes them as typed.
        QTest::newRow("seven decimals, Persian digits") << "Meghdar"
                                                        << "۰٫۱۲۳۴۵۶۷"
                                                        << ""
                                                        << "0.1234567" << false;
        // Nine decimals against a scale of 8: refused instead of rounded.
        QTest::newRow("more decimals than the wide column") << "Meghdar"
                                                            << "0.123456789"
                                                            << "«نسبت»: «0.123456789» بيش از 8 رقم اعشار دارد"
                                                            << "" << true;
        // Quantities are above zero.
        QTest::newRow("negative quantity") << "Tedad"
                                           << "-5"
                                           << "مقدار بايد بيشتر از 0 باشد"
                                           << "" << false;
        QTest::newRow("zero quantity") << "Tedad"
                                       << "0"
                                       << "مقدار بايد بيشتر از 0 باشد"
                                       << "" << false;
        QTest::newRow("quantity") << "Tedad"
                                  << "2.5"
                                  << ""
                                  << "2.5" << false;
        // A text longer than its column is kept as typed, never cut: the
        // save names the field and its length.
        QTest::newRow("longer text") << "Dsc"
                                     << "abcdefghijkl"
                                     << "«شرح» بيش از 10 حرف است"
                                     << "" << false;
        // The text has 23 characters and the column takes 20. This also covers the multi-line box,
        // where "longer text" uses a single-line one.
        QTest::newRow("longer note") << "Tozih"
                                     << "12345678901234567890XYZ"
                                     << "«توضيح» بيش از 20 حرف است"
                                     << "" << false;
    }
    void typedValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        QFETCH(bool, marked);
        QVERIFY(m_view->AddNew());
        // One acceptable value for each field that has a box. Only the field under test gets
        // another text, so a refusal can come from that field alone.
        const QHash<QString, QString> valid{{"Code", "7"}, {"Mablagh", "10"},        {"Tedad", "1"}, {"Meghdar", "0.5"},
                                            {"Dsc", "x"},  {"Tarikh", "1405/01/01"}, {"Tozih", ""}};
        for (auto it = valid.cbegin(); it != valid.cend(); ++it)
            testsupport::typeInto(m_boxes.value(it.key()), it.key() == field ? typed : it.value());
        // Read after all boxes have been filled and before the save, so the mark comes from the
        // typing and not from the refused save.
        QCOMPARE(m_boxes.value(field)->property("rowkitInvalid").toBool(), marked);

        ScriptedPrompts prompts;
        // An answer is prepared only when a message is due. On success no prompt is expected.
        if (!message.isEmpty())
            prompts.answerButton(rowkit::Prompts::IdOk);
        const bool saved = m_view->RunCommand(rowkit::cmdSave);
        const int rows = m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTestEntry")).toInt();
        if (!message.isEmpty()) {
            QVERIFY(!saved);
            // A refused save must write nothing, not even the fields that were valid.
            QCOMPARE(rows, 0);
            QCOMPARE(m_view->State(), 1); // the row stays to be corrected
            QCOMPARE(prompts.prompts().size(), 1);
            // Only a fragment is compared, so the message may hold more text around it.
            QVERIFY2(prompts.prompts().at(0).text.contains(message), qPrintable(prompts.prompts().at(0).text));
            // Corrected, the same row saves.
            testsupport::typeInto(m_boxes.value(field),
                                  valid.value(field).isEmpty() ? QStringLiteral("1") : valid.value(field));
            // Typing a valid value must clear the mark at once, before the next save. Tozih has an
            // empty valid value, so "1" is typed there to replace the text that was too long.
            QVERIFY(!m_boxes.value(field)->property("rowkitInvalid").toBool());
            QVERIFY(m_view->RunCommand(rowkit::cmdSave));
            // One row, not two: the refused attempt left nothing behind and the same entry was
            // saved once corrected.
            QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTestEntry")).toInt(), 1);
            return;
        }
        // On failure, shows the texts of the prompts that appeared, which normally give the reason
        // for the refusal.
        QVERIFY2(saved, qPrintable(prompts.texts().join(u'\n')));
        QCOMPARE(rows, 1);
        // A column name cannot be bound as a parameter, so it is put into the statement itself. It
        // comes from the data rows above.
        const QVariant v = m_db->main().scalar(QStringLiteral("SELECT %1 FROM tTestEntry").arg(field));
        // Compared as numbers, because the database may return the same amount with a different
        // count of trailing zeros, such as 2.5 and 2.5000.
        if (field == QLatin1String("Mablagh") || field == QLatin1String("Tedad"))
            QCOMPARE(Decimal::fromVariantOrZero(v), Decimal::parse(stored).value());
        else if (field == QLatin1String("Meghdar")) // SQLite keeps a double, PostgreSQL the decimal text
            QCOMPARE(QString::number(v.toDouble(), 'f', 7), stored);
        else
            QCOMPARE(v.toString(), stored);
    }

    // Enter in a field moves to the next one, as Tab does.
    void enterMovesToTheNextField()
    {
        QVERIFY(m_view->AddNew());
        QWidget *code = m_boxes.value(QStringLiteral("Code"));
        code->setFocus();
        // Asks the screen and not the application for its focus widget, so the answer does not
        // depend on whether the window is active.
        QCOMPARE(m_screen->focusWidget(), code);
        QTest::keyClick(code, Qt::Key_Return);
        // The next box is taken from the focus chain instead of being named, so the test holds
        // when the order of the controls changes.
        QCOMPARE(m_screen->focusWidget(), code->nextInFocusChain());
        // Nothing was typed to be kept, so the new row is given up and the view is back in its
        // resting state.
        QVERIFY(m_view->Abort());
    }

private:
    // Destroyed from the bottom up if cleanupTestCase() has not already done so: the view goes
    // before the screen, the connection and the database.
    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<rowkit::Connection> m_connection;
    std::unique_ptr<QWidget> m_screen;
    std::unique_ptr<CDataView> m_view;
    // Holds plain pointers. The boxes belong to m_screen and must not be used after it is reset.
    QHash<QString, QWidget *> m_boxes;
};

QTEST_MAIN(TestDataEntry)
#include "tst_dataentry.moc"
